/*
 * Sets an element's band-relative place and size in millimetres.
 */
#include "report/ReportElement.h"

void ReportElement::setGeometry(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}
