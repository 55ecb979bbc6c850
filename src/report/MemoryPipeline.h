#pragma once

#include "report/ReportPipeline.h"

#include <QHash>
#include <QList>

// Rows held in memory: sample data for a layout, and data built by the program
// itself. Field names are matched without regard to case, as the database does.
class MemoryPipeline : public ReportPipeline
{
public:
    MemoryPipeline() = default;
    explicit MemoryPipeline(const QStringList &fieldNames);

    void setFieldNames(const QStringList &fieldNames);
    // A row shorter than the field list reads null in the missing fields.
    void addRow(const QVariantList &values);

    int rowCount() const override;
    void first() override;
    void next() override;
    void moveTo(int row) override;
    bool eof() const override;
    QVariant fieldValue(const QString &name) const override;
    QStringList fieldNames() const override;

private:
    QStringList m_fieldNames;
    QHash<QString, int> m_columnByName;
    QList<QVariantList> m_rows;
    int m_current = 0;
};
