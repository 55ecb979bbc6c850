#pragma once

#include "dataset/Dataset.h"

#include <QObject>
#include <QPointer>

// What data-bound widgets name: it serves one dataset, and the code reaches a
// dataset through it. Widgets follow the dataset's own signals and re-bind
// when datasetChanged() says the dataset behind the source changed.
class DataSource : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Dataset *dataset READ dataset WRITE setDataset NOTIFY datasetChanged)

public:
    explicit DataSource(Dataset *dataset = nullptr, QObject *parent = nullptr);

    Dataset *dataset() const;
    void setDataset(Dataset *dataset);

signals:
    void datasetChanged(Dataset *dataset);

private:
    QPointer<Dataset> m_dataset;
};
