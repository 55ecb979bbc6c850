/*
 * Opens the program's database on a PostgreSQL server through Qt's QPSQL driver, and turns libpq's
 * failure text into Spanish messages with a reason. addConnection only registers a uniquely named
 * connection with the connect options. open then connects, prepares the connection through
 * DatabaseEngine, makes the schema on a database with no tables, and upgrades an older version
 * under a server-wide advisory lock. Every connection failure goes through connectionFailure,
 * which shortens the text with serverWords and classifies it by the phrases libpq uses. reopen
 * first proves the server is back with a throwaway connection from tryConnection before touching
 * the live one.
 */
#include "data/DatabaseServer.h"

#include "data/PostgresSchema.h"
#include "data/SchemaUpgrade.h"
#include "data/SqlScript.h"
#include "dataset/DatabaseEngine.h"
#include "dataset/SqlErrorText.h"
#include "dataset/WriteTransaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// An unreachable server is told within seconds rather than after the
// system's own TCP time-out; keepalives notice a server gone quiet.
const QString ConnectOptions = QStringLiteral("connect_timeout=10;application_name=vestamar;keepalives=1;"
                                              "keepalives_idle=60");

ServerSettings settingsOf(const QSqlDatabase &connection)
{
    ServerSettings settings;
    settings.host = connection.hostName();
    settings.port = connection.port();
    settings.database = connection.databaseName();
    settings.user = connection.userName();
    return settings;
}

QString shownUser(const ServerSettings &settings)
{
    // An empty user name leaves libpq to use the login of the session, so the message names that
    // instead of an empty string.
    return settings.user.isEmpty() ? QStringLiteral("de la sesión") : settings.user;
}

// The server's own reason: libpq's first line, without the address it
// tried and the severity (the hints after it are for administrators).
QString serverWords(const QString &text)
{
    QString line = text.trimmed().section(u'\n', 0, 0).trimmed();
    // The 9 skipped below is the length of " failed: ", so the line keeps only what follows the
    // address part.
    const qsizetype failed = line.indexOf(QLatin1String(" failed: "));
    if (line.startsWith(QLatin1String("connection to server")) && failed >= 0)
        line = line.mid(failed + 9);
    for (const char *severity : {"FATAL:", "ERROR:"}) {
        if (line.startsWith(QLatin1String(severity)))
            line = line.mid(qstrlen(severity)).trimmed();
    }
    return line;
}

void openConnection(QSqlDatabase &connection)
{
    // A failed open becomes a DatabaseServerError, so the caller can tell a refused password from
    // other failures.
    if (!connection.open())
        throw DatabaseServer::connectionFailure(settingsOf(connection), sqlErrorText(connection.lastError()));
}

QVariant scalar(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery query(connection);
    // The statement must yield a row; only the first column of the first row is returned.
    if (!query.exec(statement) || !query.next())
        throw DatabaseError(sqlErrorText(query.lastError()));
    return query.value(0);
}

int storedVersion(const QSqlDatabase &connection, const QString &shown)
{
    try {
        return PostgresSchema::storedVersion(connection);
    } catch (const DatabaseError &error) {
        // The read failing here means the database has tables but no readable version table, so
        // the message says nothing was changed.
        throw DatabaseError(QStringLiteral("La base de datos %1 del servidor tiene tablas pero no la versión de Vestamar "
                                           "(tabla vestamar_version): %2. No se ha modificado.")
                                .arg(shown, error.message()));
    }
}

void upgrade(const QSqlDatabase &connection, const QString &shown, const QList<SchemaMigration> &steps)
{
    WriteTransaction transaction(connection);
    // Two copies of the program starting on one older database: the second
    // waits here, then finds it up to date.
    scalar(connection, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('vestamar_schema'))"));
    // The version is read again after the lock, because another copy of the program may have
    // upgraded the database while this one waited.
    const int version = storedVersion(connection, shown);
    const int current = SchemaMigration::currentVersion(steps);
    if (version > current)
        throw DatabaseError(SchemaUpgrade::newerVersionMessage(shown, version, current));
    SchemaUpgrade::applyStepsAfter(connection, version, steps, shown);
    // The version is written in the same transaction as the steps, so both commit together or not
    // at all.
    SchemaMigration::execute(connection, QStringLiteral("UPDATE vestamar_version SET version = %1").arg(current));
    transaction.commit();
}

} // namespace

QString DatabaseServer::addConnection(const ServerSettings &settings, const QString &password)
{
    static int opened = 0;
    // The counter makes every registration a new name, for example vestamar_servidor_1 and then
    // vestamar_servidor_2, so a trial connection never replaces a live one.
    const QString name = QStringLiteral("vestamar_servidor_%1").arg(++opened);
    QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    connection.setHostName(settings.host);
    connection.setPort(settings.port);
    connection.setDatabaseName(settings.database);
    connection.setUserName(settings.user);
    connection.setPassword(password);
    connection.setConnectOptions(ConnectOptions);
    return name;
}

void DatabaseServer::open(const QString &connectionName, const QList<SchemaMigration> &steps)
{
    // Passing false only looks the connection up without opening it. An invalid result is taken to
    // mean the QPSQL driver could not be loaded.
    QSqlDatabase connection = QSqlDatabase::database(connectionName, false);
    if (!connection.isValid()) {
        throw DatabaseError(QStringLiteral("Falta el controlador QPSQL de Qt para usar un servidor PostgreSQL: instale "
                                           "el paquete libqt6sql6-psql."));
    }
    // The description is taken before opening, so even a failed connection can be named in the
    // messages.
    const QString shown = settingsOf(connection).description();
    openConnection(connection);
    try {
        DatabaseEngine::of(connection).prepareConnection(connection);
        const int current = SchemaMigration::currentVersion(steps);
        // A database with no tables gets the schema at the current version, so the version read
        // next equals current and no upgrade runs.
        if (PostgresSchema::tableCount(connection) == 0)
            PostgresSchema::create(connection, SqlScript::programSchema(), current);
        const int stored = storedVersion(connection, shown);
        if (stored > current)
            throw DatabaseError(SchemaUpgrade::newerVersionMessage(shown, stored, current));
        if (stored < current)
            upgrade(connection, shown, steps);
    } catch (...) {
        // Any failure after the open closes the connection before rethrowing, so the caller never
        // keeps a half-prepared connection.
        connection.close();
        throw;
    }
}

void DatabaseServer::reopen(const QString &connectionName)
{
    QSqlDatabase connection = QSqlDatabase::database(connectionName, false);
    // While the server is still away the dropped connection stays as it is,
    // so that every statement on it keeps saying that it was lost.
    tryConnection(settingsOf(connection), connection.password());
    // The connection is closed and opened again under the same name, so datasets that use that
    // name find it again.
    connection.close();
    openConnection(connection);
    DatabaseEngine::of(connection).prepareConnection(connection);
}

void DatabaseServer::tryConnection(const ServerSettings &settings, const QString &password)
{
    const QString name = addConnection(settings, password);
    QString failure;
    {
        // The handle lives in its own scope so that it is gone before removeDatabase, which Qt
        // wants for a name that is no longer in use.
        QSqlDatabase connection = QSqlDatabase::database(name, false);
        const bool opened = connection.open();
        failure = opened ? QString() : sqlErrorText(connection.lastError());
        connection.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isNull())
        throw connectionFailure(settings, failure);
}

DatabaseServerError DatabaseServer::connectionFailure(const ServerSettings &settings, const QString &serverText)
{
    using Reason = DatabaseServerError::Reason;
    const QString words = serverWords(serverText);
    // Matching ignores case and looks at the whole of libpq's text, not only the first line that
    // serverWords keeps.
    const auto says = [&serverText](const char *text) { return serverText.contains(QLatin1String(text), Qt::CaseInsensitive); };
    const QString server = QStringLiteral("%1:%2").arg(settings.host).arg(settings.port);
    // The password phrases are tested first, because the broader "authentication failed" below
    // would also match them.
    if (says("password authentication failed") || says("no password supplied")) {
        return {Reason::PasswordRefused,
                QStringLiteral("El servidor %1 no acepta la contraseña del usuario %2: escríbala de nuevo o revise el "
                               "archivo de contraseñas de PostgreSQL (~/.pgpass).")
                    .arg(server, shownUser(settings))};
    }
    if (says("database \"") && says("does not exist")) {
        return {Reason::DatabaseMissing,
                QStringLiteral("La base de datos %1 no existe en el servidor %2: compruebe su nombre o pida al "
                               "administrador que la cree (vacía; el programa crea sus tablas).")
                    .arg(settings.database, server)};
    }
    // Only authentication failures that the password test above did not catch reach this check.
    if ((says("role \"") && says("does not exist")) || says("no pg_hba.conf entry") || says("authentication failed")
        || says("permission denied")) {
        return {Reason::UserRefused,
                QStringLiteral("El servidor %1 no admite al usuario %2 en la base de datos %3: %4")
                    .arg(server, shownUser(settings), settings.database, words)};
    }
    for (const char *unreachable : {"could not connect", "connection refused", "no such file or directory",
                                    "could not translate host name", "timeout expired", "network is unreachable",
                                    "no route to host", "connection timed out", "name or service not known"}) {
        if (says(unreachable)) {
            return {Reason::Unreachable,
                    QStringLiteral("No se puede conectar con el servidor %1: compruebe que está en marcha y que la "
                                   "dirección y el puerto son correctos.")
                        .arg(server)};
        }
    }
    // When no known phrase matches, the user is shown the server's own first line.
    return {Reason::Other, QStringLiteral("No se pudo conectar con la base de datos %1 del servidor %2. El servidor dice: %3")
                               .arg(settings.database, server, words)};
}
