#pragma once

#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/Dataset.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// A fresh database made by the real data module in a temporary folder, with
// a short way to add rows through the dataset contract.
class DataModuleFixture
{
public:
    DataModuleFixture()
        : m_module(std::make_unique<TDataModule2>(m_dir.filePath(QStringLiteral("vestamar.db"))))
    {
    }

    TDataModule2 *module() const { return m_module.get(); }

    DataSource *source(const QString &name) const
    {
        return m_module->findChild<DataSource *>(name);
    }

    // Inserts and posts one row; the dataset stays on it.
    static void addRow(Dataset *dataset, const QVariantMap &values)
    {
        dataset->insert();
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            dataset->setFieldValue(value.key(), value.value());
        dataset->post();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDataModule2> m_module;
};
