/*
 * Opens a real main window over a fresh database for window tests, either a SQLite file in a
 * temporary folder or a newly created database on a PostgreSQL test server. The constructor builds
 * the data module, then the window on top of it. The destructor tears them down in reverse and
 * drops any server database. Tests drive the window through its actions, and they can run raw SQL
 * that then re-reads the top-level tables.
 */
#include "support/MainWindowFixture.h"

#include "dataset/DatabaseError.h"
#include "dataset/Table.h"
#include "support/PostgresTestServer.h"
#include "support/TestServerSettings.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

void MainWindowFixture::addEngineRows()
{
    QTest::addColumn<Engine>("engine");
    QTest::newRow("sqlite") << Engine::Sqlite;
    QTest::newRow("postgresql") << Engine::Postgres;
}

// m_dir and m_serverDatabase are declared before m_dm, so they already exist when openDataModule
// uses the folder path and fills in the database name.
MainWindowFixture::MainWindowFixture(Engine engine)
    : m_engine(engine)
    , m_dm(openDataModule(engine, m_dir.filePath(QStringLiteral("vestamar.db")), m_serverDatabase))
{
    m_window = std::make_unique<TfrmVestamar>(m_dm.get());
    m_window->show();
}

MainWindowFixture::~MainWindowFixture()
{
    // The window was built on the data module, so it goes first. The module goes before the server
    // database is dropped.
    m_window.reset();
    m_dm.reset();
    if (!m_serverDatabase.isEmpty())
        PostgresTestServer::dropDatabase(m_serverDatabase);
}

std::unique_ptr<TDataModule2> MainWindowFixture::openDataModule(Engine engine, const QString &filePath,
                                                                QString &serverDatabase)
{
    if (engine == Engine::Sqlite)
        return std::make_unique<TDataModule2>(filePath);
    // A non-empty reason means no test server is available. The DatabaseError then escapes the
    // constructor.
    const QString missing = PostgresTestServer::missingReason();
    if (!missing.isEmpty())
        throw DatabaseError(missing);
    // Several windows in one test program each get a database of their own.
    static int made = 0;
    serverDatabase = PostgresTestServer::createDatabase(QStringLiteral("window%1").arg(++made));
    return std::make_unique<TDataModule2>(DatabaseLocation::server(TestServerSettings::socket(serverDatabase)));
}

bool MainWindowFixture::trigger(const QString &actionName)
{
    // A disabled action returns false without running, as a user could not have pressed it.
    auto *action = m_window->findChild<QAction *>(actionName);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

void MainWindowFixture::exec(const QString &sql)
{
    QSqlQuery query(m_dm->connection());
    // On failure the driver's error text is thrown and the tables are not re-read.
    if (!query.exec(sql))
        throw DatabaseError(query.lastError().text());
    reopenTables();
}

void MainWindowFixture::reopenTables()
{
    for (Table *table : m_dm->findChildren<Table *>()) {
        // Tables with a master dataset are skipped. Only top-level tables are closed and reopened.
        if (table->masterDataset())
            continue;
        table->close();
        table->open();
    }
}
