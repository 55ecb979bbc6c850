#pragma once

#include "dataset/DataSource.h"
#include "report/ReportPipeline.h"

#include <QPointer>

class Dataset;

// The rows of a dataset, as a report reads them: the pipeline is pointed at a
// data source and walks that source's dataset. Without a data source, or with
// its dataset closed, it has no rows.
class DataSourcePipeline : public ReportPipeline
{
public:
    DataSourcePipeline() = default;

    void setDataSource(DataSource *source) { m_source = source; }
    void clearDataSource() { m_source.clear(); }
    DataSource *dataSource() const { return m_source; }

    int rowCount() const override;
    void first() override;
    void next() override;
    void moveTo(int row) override;
    bool eof() const override;
    QVariant fieldValue(const QString &name) const override;
    QStringList fieldNames() const override;

private:
    Dataset *openDataset() const;

    QPointer<DataSource> m_source;
};
