/*
 * Holds the dataset a source serves and signals datasetChanged only when a different dataset is
 * set.
 */
#include "dataset/DataSource.h"

DataSource::DataSource(Dataset *dataset, QObject *parent)
    : QObject(parent), m_dataset(dataset)
{
}

Dataset *DataSource::dataset() const
{
    return m_dataset;
}

void DataSource::setDataset(Dataset *dataset)
{
    if (m_dataset == dataset)
        return;
    m_dataset = dataset;
    emit datasetChanged(dataset);
}
