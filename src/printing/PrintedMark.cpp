/*
 * Records instalments as printed by writing one timestamp into each instalment's impreso column,
 * keyed by bill and line, inside one write transaction. confirmAndRecord is the path the clerk
 * sees: it asks, calls record with the current time, then rereads the shown dataset.
 */
#include "printing/PrintedMark.h"

#include "dataset/DatabaseError.h"
#include "dataset/Dataset.h"
#include "dataset/SqlErrorText.h"
#include "dataset/WriteTransaction.h"
#include "pagekit/Utils.h"

#include <QSqlError>
#include <QSqlQuery>

bool PrintedMark::confirmAndRecord(const QSqlDatabase &connection, const QList<InstalmentKey> &instalments,
                                   Dataset *shownInstalments)
{
    // An empty list returns false before the question is shown.
    if (instalments.isEmpty() || !ConfirmMessage(QStringLiteral("¿Se imprimieron correctamente todos los efectos?")))
        return false;
    record(connection, instalments, QDateTime::currentDateTime());
    if (shownInstalments && shownInstalments->isActive() && !shownInstalments->isEditing())
        shownInstalments->refresh();
    return true;
}

void PrintedMark::record(const QSqlDatabase &connection, const QList<InstalmentKey> &instalments, const QDateTime &when)
{
    WriteTransaction transaction(connection);
    QSqlQuery update(connection);
    if (!update.prepare(QStringLiteral("UPDATE vencimientos SET impreso = ? WHERE letra = ? AND linea = ?")))
        throw DatabaseError(sqlErrorText(update.lastError()));
    // Stored as text, and the same for every row of one call.
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const InstalmentKey &key : instalments) {
        update.bindValue(0, stamp);
        update.bindValue(1, key.bill);
        update.bindValue(2, key.line);
        if (!update.exec())
            throw DatabaseError(sqlErrorText(update.lastError()));
    }
    // An exec failure throws before this line, so commit is reached only when every update ran.
    transaction.commit();
}
