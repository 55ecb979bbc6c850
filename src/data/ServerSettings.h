#pragma once

#include <QString>

// Where the program's PostgreSQL database is and who connects to it. The
// password is never part of it: libpq reads the user's password file
// (~/.pgpass, or the one PGPASSFILE names) by itself, and one typed at
// start-up lives only in memory (DatabaseServer::addConnection).
struct ServerSettings
{
    static constexpr int DefaultPort = 5432;

    // A name, an address, or the folder of the server's Unix socket.
    QString host;
    int port = DefaultPort;
    QString database;
    // Empty: the user's login name, as libpq chooses it.
    QString user;

    // "vestamar en oficina:5432", as the window shows it.
    QString description() const;

    bool operator==(const ServerSettings &other) const = default;
};
