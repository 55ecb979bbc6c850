#pragma once

#include "data/ServerSettings.h"

#include <QString>

#include <optional>

class QSettings;

// The database the program works on: its SQLite file, or a database on a
// PostgreSQL server. Chosen per user in the settings ("Base de datos..."),
// and for one run by --database.
class DatabaseLocation
{
public:
    // The file the program finds by itself (ProgramFolders).
    DatabaseLocation() = default;
    static DatabaseLocation file(const QString &path);
    static DatabaseLocation server(const ServerSettings &settings);

    // "postgresql://user@host:port/database" (or postgres://; the user and
    // the port may be left out) or the path of a database file, made
    // absolute against the current folder. Nothing, with the Spanish reason
    // in error, for a text that is neither.
    static std::optional<DatabaseLocation> parse(const QString &text, QString *error);

    // What the user chose, or the default file when nothing was chosen; a
    // password is never read from nor written to the settings.
    static DatabaseLocation load(QSettings &settings);
    void store(QSettings &settings) const;

    bool isServer() const { return m_server.has_value(); }
    // Empty for the file the program finds by itself.
    QString filePath() const { return m_filePath; }
    ServerSettings serverSettings() const { return m_server.value_or(ServerSettings()); }

    // What the window shows: "Servidor PostgreSQL: vestamar en oficina:5432",
    // or "Archivo local: <path>" for the given path of the file in use.
    QString description(const QString &filePathInUse) const;

    bool operator==(const DatabaseLocation &other) const = default;

private:
    QString m_filePath;
    std::optional<ServerSettings> m_server;
};
