#pragma once

#include <QStringList>
#include <QVariant>

// The rows a report reads. The dataset layer implements it over a query; the
// report only walks the rows in order and reads fields by name. Money arrives
// as a Money in the variant, dates as QDate or QDateTime.
class ReportPipeline
{
public:
    virtual ~ReportPipeline() = default;

    virtual int rowCount() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual void moveTo(int row) = 0;
    virtual bool eof() const = 0;
    // An invalid variant when there is no current row or no such field.
    virtual QVariant fieldValue(const QString &name) const = 0;
    virtual QStringList fieldNames() const = 0;
};
