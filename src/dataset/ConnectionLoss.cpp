#include "dataset/ConnectionLoss.h"

#include <QSqlDatabase>
#include <QSqlError>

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
    // QPSQL tells its connection open from libpq's status, which turns bad
    // at the first statement the dropped session refuses: no round trip.
    return connection.driverName() == QLatin1String("QPSQL") && !connection.isOpen();
}

QString connectionLostMessage()
{
    return QStringLiteral("Se ha perdido la conexión con el servidor. Los cambios siguen en pantalla; vuelva a guardar "
                          "cuando el servidor esté disponible.");
}
