#pragma once

#include "report/ReportElement.h"
#include "report/TextStyle.h"

// An element that prints a text: a label or a data field.
class TextElement : public ReportElement
{
public:
    TextStyle style() const { return m_style; }
    void setStyle(const TextStyle &style) { m_style = style; }

protected:
    TextElement() = default;

private:
    TextStyle m_style;
};
