/*
 * Reaches the run's PostgreSQL server from the key=value words in VESTAMAR_TEST_PG.
 * connectionWords parses the words and connection turns them into an unopened QPSQL connection.
 * runOnServer uses such a connection on the postgres maintenance database to create and drop the
 * test databases. schemaDatabase chains these: it creates a database, opens it and loads
 * src/data/schema.sql. None of these checks the words; callers ask missingReason first.
 */
#include "support/PostgresTestServer.h"

#include "data/PostgresSchema.h"
#include "data/SchemaMigration.h"
#include "dataset/DatabaseError.h"
#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char *const Variable = "VESTAMAR_TEST_PG";

QHash<QString, QString> connectionWords()
{
    QHash<QString, QString> words;
    const QString text = qEnvironmentVariable(Variable);
    // Words split on spaces, so a value cannot hold one; a word with no '=' or starting with '='
    // is dropped, and a repeated key keeps its last value.
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype equals = word.indexOf(u'=');
        if (equals > 0)
            words.insert(word.left(equals), word.mid(equals + 1));
    }
    return words;
}

// The maintenance database, from which the test databases are made and dropped.
void runOnServer(const QString &statement)
{
    // The inner block ends db and query before removeDatabase, which wants no live handle on the
    // connection. The statements run from postgres because a session cannot drop the database it
    // is connected to.
    const QString name = QStringLiteral("vestamar-test-server");
    {
        QSqlDatabase db = PostgresTestServer::connection(name, QStringLiteral("postgres"));
        if (!db.open())
            throw DatabaseError(db.lastError().text());
        QSqlQuery query(db);
        if (!query.exec(statement))
            throw DatabaseError(query.lastError().text());
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

namespace PostgresTestServer {

QString missingReason()
{
    // The first failing check is returned, so a missing variable hides a missing driver.
    if (qEnvironmentVariableIsEmpty(Variable))
        return QStringLiteral("VESTAMAR_TEST_PG is not set: run the tests through scripts/test "
                              "or scripts/with-postgres, which start a PostgreSQL server for them");
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return QStringLiteral("Qt's QPSQL driver is missing: install libqt6sql6-psql (scripts/install-deps)");
    const QHash<QString, QString> words = connectionWords();
    for (const char *needed : {"host", "port", "dbname", "user"}) {
        if (!words.contains(QLatin1String(needed)))
            return QStringLiteral("VESTAMAR_TEST_PG lacks %1=").arg(QLatin1String(needed));
    }
    return {};
}

QSqlDatabase connection(const QString &connectionName, const QString &databaseName)
{
    const QHash<QString, QString> words = connectionWords();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(words.value(QStringLiteral("host")));
    // A missing port gives toInt 0, and no password is set on the connection.
    db.setPort(words.value(QStringLiteral("port")).toInt());
    db.setDatabaseName(databaseName.isEmpty() ? words.value(QStringLiteral("dbname")) : databaseName);
    db.setUserName(words.value(QStringLiteral("user")));
    return db;
}

QString createDatabase(const QString &purpose, const QString &options)
{
    // Example: application name "Tst-Query" becomes "tst_query"; with purpose "db" and pid 4321,
    // the first arg fills %1 and %2 and the second fills %3, giving "tst_query_db_4321".
    QString program = QCoreApplication::applicationName().toLower();
    program.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    const QString name = QStringLiteral("%1_%2_%3").arg(program, purpose).arg(QCoreApplication::applicationPid());
    runOnServer(QStringLiteral("CREATE DATABASE \"%1\" %2").arg(name, options));
    return name;
}

void dropDatabase(const QString &databaseName)
{
    // FORCE ends other sessions still on the database, so a connection a test left open does not
    // stop the drop.
    runOnServer(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(databaseName));
}

QSqlDatabase schemaDatabase(const QString &connectionName)
{
    // The connection name is also the database's purpose, so two schema databases in one program
    // need different connection names.
    QSqlDatabase db = connection(connectionName, createDatabase(connectionName));
    if (!db.open())
        throw DatabaseError(db.lastError().text());
    QFile schema(sourceTreePath(QStringLiteral("src/data/schema.sql")));
    if (!schema.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("No se encuentra src/data/schema.sql."));
    PostgresSchema::create(db, QString::fromUtf8(schema.readAll()),
                           SchemaMigration::currentVersion(SchemaMigration::programSteps()));
    return db;
}

} // namespace PostgresTestServer
