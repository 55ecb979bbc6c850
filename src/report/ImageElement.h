#pragma once

#include "report/ReportElement.h"

#include <QByteArray>
#include <QImage>

// A picture stretched over its box. The encoded bytes (PNG, JPEG) are kept as
// given, so that a template saved again holds the very same picture.
class ImageElement : public ReportElement
{
public:
    ImageElement() = default;

    Kind kind() const override { return Kind::Image; }

    QByteArray imageData() const { return m_data; }
    // Bytes that are no picture leave the element empty, printing nothing.
    void setImageData(const QByteArray &data);
    QImage image() const { return m_image; }

private:
    QByteArray m_data;
    QImage m_image;
};
