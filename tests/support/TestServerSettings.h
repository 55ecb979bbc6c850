#pragma once

#include "data/ServerSettings.h"

#include <QString>

// The run's PostgreSQL server (scripts/with-postgres) as the program names a
// server database.
namespace TestServerSettings {

// Through the trusted Unix socket, as the server's superuser.
ServerSettings socket(const QString &database);

// Through the loopback TCP port, as the user vestamar_oficina, who must give
// its password (VESTAMAR_TEST_PG_TCP); empty settings when it is not set.
ServerSettings tcp(const QString &database);
QString tcpPassword();

// Makes vestamar_oficina the owner of a database made by
// PostgresTestServer::createDatabase, so that it can make its schema there.
void giveToTcpUser(const QString &database);

} // namespace TestServerSettings
