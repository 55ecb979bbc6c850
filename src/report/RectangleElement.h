/*
 * Declares the report element drawn as the outline of its box, with a pen width in millimetres
 * that defaults to 0.2.
 */
#pragma once

#include "report/ReportElement.h"

// The outline of the element's box.
class RectangleElement : public ReportElement
{
public:
    RectangleElement() = default;

    Kind kind() const override { return Kind::Rectangle; }

    double penWidth() const { return m_penWidth; }
    void setPenWidth(double millimetres) { m_penWidth = millimetres; }

private:
    double m_penWidth = 0.2;
};
