/*
 * Builds ServerSettings for the run's server from two environment variables of key=value words,
 * one for each way of connecting. It also hands a test database to the TCP user. words parses a
 * variable the way PostgresTestServer does. settingsOf keeps host, port and user and takes the
 * database from the caller.
 */
#include "support/TestServerSettings.h"

#include "dataset/DatabaseError.h"
#include "support/PostgresTestServer.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QHash<QString, QString> words(const char *variable)
{
    QHash<QString, QString> result;
    for (const QString &word : qEnvironmentVariable(variable).split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype equals = word.indexOf(u'=');
        if (equals > 0)
            result.insert(word.left(equals), word.mid(equals + 1));
    }
    return result;
}

ServerSettings settingsOf(const QHash<QString, QString> &words, const QString &database)
{
    ServerSettings settings;
    settings.host = words.value(QStringLiteral("host"));
    // A missing key gives an empty host or user and port 0, so an unset variable yields empty
    // settings.
    settings.port = words.value(QStringLiteral("port")).toInt();
    settings.user = words.value(QStringLiteral("user"));
    settings.database = database;
    return settings;
}

} // namespace

namespace TestServerSettings {

ServerSettings socket(const QString &database)
{
    return settingsOf(words("VESTAMAR_TEST_PG"), database);
}

ServerSettings tcp(const QString &database)
{
    return settingsOf(words("VESTAMAR_TEST_PG_TCP"), database);
}

QString tcpPassword()
{
    return words("VESTAMAR_TEST_PG_TCP").value(QStringLiteral("password"));
}

void giveToTcpUser(const QString &database)
{
    const QString name = QStringLiteral("vestamar-test-owner");
    {
        // Connects as the VESTAMAR_TEST_PG user to the database itself, since ALTER SCHEMA public
        // acts on the current database. The statements run in order and the first refusal throws.
        // An unset TCP variable leaves the user empty, so the first statement is refused.
        QSqlDatabase db = PostgresTestServer::connection(name, database);
        if (!db.open())
            throw DatabaseError(db.lastError().text());
        QSqlQuery query(db);
        for (const QString &statement : {QStringLiteral("ALTER DATABASE \"%1\" OWNER TO %2").arg(database, tcp(database).user),
                                         QStringLiteral("ALTER SCHEMA public OWNER TO %1").arg(tcp(database).user)}) {
            if (!query.exec(statement))
                throw DatabaseError(query.lastError().text());
        }
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace TestServerSettings
