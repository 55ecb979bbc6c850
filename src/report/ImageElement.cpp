/*
 * Keeps an image element's encoded bytes and the picture decoded from them in step; undecodable
 * bytes decode to a null image.
 */
#include "report/ImageElement.h"

void ImageElement::setImageData(const QByteArray &data)
{
    m_data = data;
    m_image = QImage::fromData(data);
}
