/*
 * Holds rows as lists of values, with a cursor index into them. Field names are lower-cased into a
 * column map when they are set. fieldValue looks up the lower-cased name and reads that column of
 * the current row.
 */
#include "report/MemoryPipeline.h"

MemoryPipeline::MemoryPipeline(const QStringList &fieldNames)
{
    setFieldNames(fieldNames);
}

void MemoryPipeline::setFieldNames(const QStringList &fieldNames)
{
    m_fieldNames = fieldNames;
    // The map is rebuilt from scratch; when two names differ only in case, the later column wins.
    m_columnByName.clear();
    for (int i = 0; i < fieldNames.size(); ++i)
        m_columnByName.insert(fieldNames.at(i).toLower(), i);
}

void MemoryPipeline::addRow(const QVariantList &values)
{
    m_rows.append(values);
}

int MemoryPipeline::rowCount() const
{
    return int(m_rows.size());
}

void MemoryPipeline::first()
{
    m_current = 0;
}

void MemoryPipeline::next()
{
    // The cursor stops at rowCount, which is the end-of-data position.
    if (m_current < m_rows.size())
        ++m_current;
}

void MemoryPipeline::moveTo(int row)
{
    // The row is clamped to 0..rowCount: with 3 rows, moveTo(7) gives 3, which is end of data.
    m_current = qBound(0, row, int(m_rows.size()));
}

bool MemoryPipeline::eof() const
{
    return m_current >= m_rows.size();
}

QVariant MemoryPipeline::fieldValue(const QString &name) const
{
    if (eof())
        return {};
    const int column = m_columnByName.value(name.toLower(), -1);
    const QVariantList &row = m_rows.at(m_current);
    // Unknown names and rows too short for the column read as null.
    if (column < 0 || column >= row.size())
        return {};
    return row.at(column);
}

QStringList MemoryPipeline::fieldNames() const
{
    return m_fieldNames;
}
