#include "support/MainWindowFixture.h"

#include "dataset/DatabaseError.h"
#include "dataset/Table.h"

#include <QSqlError>
#include <QSqlQuery>

MainWindowFixture::MainWindowFixture()
    : m_dm(std::make_unique<TDataModule2>(m_dir.filePath(QStringLiteral("vestamar.db"))))
{
    m_window = std::make_unique<TfrmVestamar>(m_dm.get());
    m_window->show();
}

MainWindowFixture::~MainWindowFixture()
{
    m_window.reset();
    m_dm.reset();
}

bool MainWindowFixture::trigger(const QString &actionName)
{
    auto *action = m_window->findChild<QAction *>(actionName);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

void MainWindowFixture::exec(const QString &sql)
{
    QSqlQuery query(m_dm->connection());
    if (!query.exec(sql))
        throw DatabaseError(query.lastError().text());
    reopenTables();
}

void MainWindowFixture::reopenTables()
{
    for (Table *table : m_dm->findChildren<Table *>()) {
        if (table->masterDataset())
            continue;
        table->close();
        table->open();
    }
}
