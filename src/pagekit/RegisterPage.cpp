/*
 * Answers for the page from the dataset behind recordSource(): a change is pending only while that
 * dataset edits, and a missing dataset shows nothing.
 */
#include "pagekit/RegisterPage.h"

#include "dataset/DataSource.h"
#include "dataset/Dataset.h"

bool RegisterPage::hasPendingChange() const
{
    const Dataset *dataset = recordSource()->dataset();
    return dataset && dataset->isEditing();
}

QList<Dataset *> RegisterPage::shownDatasets() const
{
    Dataset *dataset = recordSource()->dataset();
    return dataset ? QList<Dataset *>{dataset} : QList<Dataset *>{};
}
