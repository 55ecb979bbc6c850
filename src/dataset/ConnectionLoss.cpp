#include "dataset/ConnectionLoss.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

bool isConnectionLossError(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // Class 08 is a connection exception; 57P01 to 57P03 a server shutting
    // down or restarting.
    if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")))
        return true;
    const QString text = error.databaseText();
    for (const char *lost : {"server closed the connection unexpectedly", "no connection to the server",
                             "terminating connection due to administrator command", "could not receive data from server",
                             "could not send data to server", "connection not open"}) {
        if (text.contains(QLatin1String(lost), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool isConnectionLost(const QSqlDatabase &connection)
{
    if (connection.driverName() != QLatin1String("QPSQL"))
        return false;
    if (!connection.isOpen())
        return true;
    QSqlQuery probe(connection);
    if (probe.exec(QStringLiteral("SELECT 1")))
        return false;
    // A transaction that failed refuses every statement on a live connection.
    return !probe.lastError().nativeErrorCode().startsWith(QLatin1String("25"));
}

QString connectionLostMessage()
{
    return QStringLiteral("Se ha perdido la conexión con el servidor. Los cambios siguen en pantalla; vuelva a guardar "
                          "cuando el servidor esté disponible.");
}
