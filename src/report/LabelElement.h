/*
 * Declares the report element that prints a text stored in the element itself, reported as
 * Kind::Label.
 */
#pragma once

#include "report/TextElement.h"

// A fixed text.
class LabelElement : public TextElement
{
public:
    LabelElement() = default;

    Kind kind() const override { return Kind::Label; }

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

private:
    QString m_text;
};
