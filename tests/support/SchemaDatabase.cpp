/*
 * Gives tests a database holding the program's schema on either engine. openSchemaDatabase builds
 * a SQLite file. openEngineSchemaDatabase chooses that file or a server database by the engine row
 * that addEngineRows supplies. closeEngineSchemaDatabase undoes either one and drops a server
 * database. execOrFail runs statements on these connections inside a test.
 */
#include "support/SchemaDatabase.h"

#include "dataset/DatabaseError.h"
#include "dataset/JetDialect.h"
#include "support/PostgresTestServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QVariant>

#include <sqlite3.h>

QSqlDatabase openSchemaDatabase(const QString &connectionName, const QString &filePath)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(filePath);
    if (!db.open())
        qFatal("cannot open %s", qPrintable(filePath));
    QFile schema(sourceTreePath(QStringLiteral("src/data/schema.sql")));
    if (!schema.open(QIODevice::ReadOnly))
        qFatal("cannot read the schema");
    // The schema goes straight to sqlite3_exec because it runs every statement in the text, while
    // a QSqlQuery runs only the first. The driver's handle is a QVariant holding the sqlite3
    // pointer.
    sqlite3 *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
    if (sqlite3_exec(handle, schema.readAll().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("the schema does not run");
    registerJetFunctions(db);
    return db;
}

void addEngineRows()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

QSqlDatabase openEngineSchemaDatabase(const QString &engine, const QString &connectionName, const QString &folder)
{
    // Any engine other than "postgresql" gets the SQLite file folder/vestamar.db.
    if (engine != u"postgresql")
        return openSchemaDatabase(connectionName, folder + QStringLiteral("/vestamar.db"));
    const QString missing = PostgresTestServer::missingReason();
    if (!missing.isEmpty())
        qFatal("%s", qPrintable(missing));
    try {
        return PostgresTestServer::schemaDatabase(connectionName);
    } catch (const DatabaseError &error) {
        qFatal("%s", qPrintable(error.message()));
    }
}

void closeEngineSchemaDatabase(const QString &connectionName)
{
    QString serverDatabase;
    {
        // Fetched without opening. The name is read before removeDatabase, and the block ends db
        // so that removal finds no live handle. A SQLite connection leaves the name empty, so its
        // file is kept.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.driverName() == u"QPSQL")
            serverDatabase = db.databaseName();
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!serverDatabase.isEmpty())
        PostgresTestServer::dropDatabase(serverDatabase);
}

void execOrFail(const QSqlDatabase &connection, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(connection);
    bool done = false;
    if (values.isEmpty()) {
        done = query.exec(statement);
    } else {
        // If prepare fails, the values are still bound but exec is skipped, and the error comes
        // from prepare.
        done = query.prepare(statement);
        for (const QVariant &value : values)
            query.addBindValue(value);
        done = done && query.exec();
    }
    // QVERIFY2 returns only from this function, so the caller carries on after a failure.
    QVERIFY2(done, qPrintable(statement + u' ' + query.lastError().text()));
}
