#pragma once

#include "report/ReportElement.h"

// A straight line from the box's top-left corner to its bottom-right corner:
// a Height of 0 draws a horizontal line, a Width of 0 a vertical one.
class LineElement : public ReportElement
{
public:
    LineElement() = default;

    Kind kind() const override { return Kind::Line; }

    double penWidth() const { return m_penWidth; }
    void setPenWidth(double millimetres) { m_penWidth = millimetres; }

private:
    double m_penWidth = 0.2;
};
