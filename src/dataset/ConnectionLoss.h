#pragma once

#include <QString>

class QSqlDatabase;
class QSqlError;

// A server connection the server dropped (restarted, or the session ended by
// an administrator): every statement on it fails from then on, until it is
// opened again. A file connection is never lost.

// True when the error says the server connection is gone.
bool isConnectionLossError(const QSqlError &error);

// True once a statement found the server connection dropped; never for a
// connection that is no server's. Nothing is sent to the server.
bool isConnectionLost(const QSqlDatabase &connection);

// What the user is told: the change is still on the screen.
QString connectionLostMessage();
