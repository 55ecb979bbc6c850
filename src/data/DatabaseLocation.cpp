/*
 * Turns a --database text or the stored settings into a DatabaseLocation, and writes one back.
 * parse trims the text, takes anything without "://" as a file path made absolute, accepts only
 * the postgresql and postgres schemes and hands those to parseUrl, which checks the address part
 * by part. Every refusal goes through refuse. load and store share one settings group, where the
 * kind key decides whether the file key or the server keys are read or written.
 */
#include "data/DatabaseLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

// FileKind and FileKey hold the same text but play different parts: the first is a value of
// KindKey, the second is the name of the key that holds the path.
const QString Group = QStringLiteral("BaseDeDatos");
const QString KindKey = QStringLiteral("tipo");
const QString FileKind = QStringLiteral("archivo");
const QString ServerKind = QStringLiteral("servidor");
const QString FileKey = QStringLiteral("archivo");
const QString HostKey = QStringLiteral("servidor");
const QString PortKey = QStringLiteral("puerto");
const QString DatabaseKey = QStringLiteral("base");
const QString UserKey = QStringLiteral("usuario");

// Fills error only when the caller passed a pointer, so a caller that needs only a yes or no can
// pass null; the result is always no location.
std::optional<DatabaseLocation> refuse(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return std::nullopt;
}

std::optional<DatabaseLocation> parseUrl(const QString &text, QString *error)
{
    const QString example = QStringLiteral("postgresql://usuario@servidor:5432/base");
    // Strict parsing makes QUrl refuse a malformed address instead of reading it leniently.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return refuse(error, QStringLiteral("La dirección del servidor %1 no es válida; escríbala como %2.").arg(text, example));
    // A password on the command line is seen by every user of the machine.
    if (!url.password().isEmpty())
        return refuse(error, QStringLiteral("La dirección del servidor no debe llevar la contraseña: guárdela en el "
                                            "archivo de contraseñas de PostgreSQL (~/.pgpass) o escríbala al iniciar."));
    if (url.host().isEmpty())
        return refuse(error, QStringLiteral("Falta el servidor en la dirección %1; escríbala como %2.").arg(text, example));
    if (url.hasQuery() || url.hasFragment())
        return refuse(error, QStringLiteral("La dirección del servidor %1 no admite opciones; escríbala como %2.").arg(text, example));
    // The path keeps its leading slash: "/base" gives "base", "/a/b" gives "a/b" and is refused,
    // and an address with no path gives an empty name and is refused.
    const QString database = url.path().mid(1);
    if (database.isEmpty() || database.contains(u'/'))
        return refuse(error, QStringLiteral("Falta el nombre de la base de datos en la dirección %1; escríbala como %2.")
                                 .arg(text, example));
    ServerSettings settings;
    settings.host = url.host();
    // An address with no port gets the default port; one written with port 0 reaches the check
    // below and is refused.
    settings.port = url.port(ServerSettings::DefaultPort);
    if (settings.port <= 0)
        return refuse(error, QStringLiteral("El puerto de la dirección %1 no es válido.").arg(text));
    settings.database = database;
    settings.user = url.userName();
    return DatabaseLocation::server(settings);
}

} // namespace

DatabaseLocation DatabaseLocation::file(const QString &path)
{
    DatabaseLocation location;
    location.m_filePath = path;
    return location;
}

DatabaseLocation DatabaseLocation::server(const ServerSettings &settings)
{
    DatabaseLocation location;
    location.m_server = settings;
    return location;
}

std::optional<DatabaseLocation> DatabaseLocation::parse(const QString &text, QString *error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return refuse(error, QStringLiteral("--database necesita el archivo de la base de datos o la dirección del servidor."));
    // Only "://" marks a server address, so "C:\datos\vestamar.db" or "postgresql:base" is read as
    // a file path.
    const qsizetype scheme = trimmed.indexOf(QStringLiteral("://"));
    if (scheme < 0)
        return file(QFileInfo(trimmed).absoluteFilePath());
    const QString name = trimmed.left(scheme).toLower();
    if (name != u"postgresql" && name != u"postgres")
        return refuse(error, QStringLiteral("No se conoce el tipo de dirección %1: use postgresql://usuario@servidor:5432/base "
                                            "o la ruta de un archivo.")
                                 .arg(trimmed.left(scheme)));
    return parseUrl(trimmed, error);
}

DatabaseLocation DatabaseLocation::load(QSettings &settings)
{
    settings.beginGroup(Group);
    DatabaseLocation location;
    // Any kind other than the server one, a missing key included, reads as a file; a missing file
    // key gives an empty path, which means the file the program finds by itself.
    if (settings.value(KindKey).toString() == ServerKind) {
        ServerSettings server;
        server.host = settings.value(HostKey).toString();
        server.port = settings.value(PortKey, ServerSettings::DefaultPort).toInt();
        server.database = settings.value(DatabaseKey).toString();
        server.user = settings.value(UserKey).toString();
        location = DatabaseLocation::server(server);
    } else {
        location = DatabaseLocation::file(settings.value(FileKey).toString());
    }
    settings.endGroup();
    return location;
}

void DatabaseLocation::store(QSettings &settings) const
{
    settings.beginGroup(Group);
    // An empty key inside the group removes every key of the group, so a host left from an earlier
    // server choice does not linger once a file is stored, nor a file path once a server is.
    settings.remove(QString());
    if (m_server) {
        settings.setValue(KindKey, ServerKind);
        settings.setValue(HostKey, m_server->host);
        settings.setValue(PortKey, m_server->port);
        settings.setValue(DatabaseKey, m_server->database);
        settings.setValue(UserKey, m_server->user);
    } else {
        settings.setValue(KindKey, FileKind);
        settings.setValue(FileKey, m_filePath);
    }
    settings.endGroup();
}

QString DatabaseLocation::description(const QString &filePathInUse) const
{
    // The file line shows the path passed in rather than m_filePath, which is empty when the
    // program found the file by itself.
    if (m_server)
        return QStringLiteral("Servidor PostgreSQL: %1").arg(m_server->description());
    return QStringLiteral("Archivo local: %1").arg(QDir::toNativeSeparators(filePathInUse));
}
