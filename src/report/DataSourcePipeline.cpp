/*
 * Forwards the report pipeline's cursor moves and field reads to the dataset behind the data
 * source. The dataset is looked up again on every call through openDataset. A source that is
 * changed, cleared or destroyed (the QPointer then reads null) therefore takes effect at once, and
 * every method falls back to having no rows.
 */
#include "report/DataSourcePipeline.h"

#include "dataset/DataSource.h"

Dataset *DataSourcePipeline::openDataset() const
{
    Dataset *dataset = m_source ? m_source->dataset() : nullptr;
    // Null when there is no source, the source has no dataset, or the dataset is not active.
    return dataset && dataset->isActive() ? dataset : nullptr;
}

int DataSourcePipeline::rowCount() const
{
    const Dataset *dataset = openDataset();
    return dataset ? dataset->recordCount() : 0;
}

void DataSourcePipeline::first()
{
    if (Dataset *dataset = openDataset())
        dataset->first();
}

void DataSourcePipeline::next()
{
    if (Dataset *dataset = openDataset())
        dataset->next();
}

void DataSourcePipeline::moveTo(int row)
{
    if (Dataset *dataset = openDataset())
        dataset->moveTo(row);
}

bool DataSourcePipeline::eof() const
{
    const Dataset *dataset = openDataset();
    // No open dataset reads as end of data, so a report's row loop ends at once.
    return !dataset || dataset->eof();
}

QVariant DataSourcePipeline::fieldValue(const QString &name) const
{
    const Dataset *dataset = openDataset();
    // Past the end, or for an unknown field, a null value is returned without asking the dataset.
    if (!dataset || dataset->eof() || !dataset->hasField(name))
        return {};
    return dataset->fieldValue(name);
}

QStringList DataSourcePipeline::fieldNames() const
{
    const Dataset *dataset = openDataset();
    return dataset ? dataset->fieldNames() : QStringList();
}
