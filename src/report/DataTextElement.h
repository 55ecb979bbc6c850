#pragma once

#include "report/TextElement.h"

// The value of one field of the report's pipeline, written through an optional
// display format ("#,0.00" for amounts, "dd/MM/yyyy" for dates).
class DataTextElement : public TextElement
{
public:
    DataTextElement() = default;

    Kind kind() const override { return Kind::DataText; }

    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name) { m_fieldName = name; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

private:
    QString m_fieldName;
    QString m_displayFormat;
};
