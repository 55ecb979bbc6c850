#include "dataset/SqlErrorText.h"

#include "dataset/ConnectionLoss.h"

#include <QSqlError>

QString sqlErrorText(const QSqlError &error)
{
    // The driver's words about a dropped connection mean nothing to a clerk.
    if (isConnectionLossError(error))
        return connectionLostMessage();
    const QString text = error.databaseText();
    return text.isEmpty() ? error.text() : text;
}
