/*
 * Maintains a bill's rows in the vencimientos table: deleting them, flagging them for printing,
 * and writing a new schedule through a dataset. clearForNewSchedule first reads the bill's row in
 * vestamar with the engine's locking form of the select, and deletes the old rows only when the
 * bill still exists. The SQL statements carry the bill code as text from jetNumberText, while the
 * locking query binds it as a 64-bit integer.
 */
#include "bills/BillInstalments.h"

#include "dataset/DatabaseEngine.h"
#include "dataset/DatabaseError.h"
#include "dataset/JetDialect.h"
#include "dataset/Query.h"
#include "dataset/RowConflict.h"
#include "dataset/WriteFailure.h"

#include <QSqlError>
#include <QSqlQuery>

void BillInstalments::remove(Query &scratch, const QVariant &billCode)
{
    scratch.setSql(QStringLiteral("DELETE * from vencimientos WHERE letra  = %1").arg(jetNumberText(billCode)));
    scratch.execute();
    // The scratch query is closed after each statement so the next caller can reuse it.
    scratch.close();
}

void BillInstalments::clearForNewSchedule(Query &scratch, const QVariant &billCode)
{
    const QSqlDatabase connection = scratch.connection();
    QSqlQuery lock(connection);
    lock.setForwardOnly(true);
    const QString select = QStringLiteral("SELECT codigo FROM vestamar WHERE codigo = ?");
    // A failure to prepare or run the locking select is raised through throwWriteFailure with the
    // driver's error.
    if (!lock.prepare(DatabaseEngine::of(connection).lockingSelect(select)))
        throwWriteFailure(connection, lock.lastError());
    lock.addBindValue(billCode.toLongLong());
    if (!lock.exec())
        throwWriteFailure(connection, lock.lastError());
    // A schedule of a bill another user removed would be left behind with
    // no bill to print it from.
    if (!lock.next()) {
        throw RowConflict(RowConflict::Kind::Removed,
                          QStringLiteral("Otro usuario ha borrado esta letra; no se han generado sus vencimientos."));
    }
    // The locking query's result is finished before the delete runs on the same connection.
    lock.finish();
    remove(scratch, billCode);
}

void BillInstalments::markForPrinting(Query &scratch, const QVariant &billCode, bool marked)
{
    scratch.setSql(QStringLiteral("UPDATE vencimientos SET imprimir = %1 WHERE letra = %2")
                       .arg(marked ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), jetNumberText(billCode)));
    scratch.execute();
    scratch.close();
}

void BillInstalments::write(Dataset &lines, const QVariant &billCode, const QVariant &amount,
                            const QList<InstalmentSchedule::Instalment> &schedule, const QDateTime &acceptance)
{
    // Each instalment is inserted and posted on its own. Every row gets the same amount and
    // acceptance date and is marked for printing; an empty schedule writes nothing.
    for (const InstalmentSchedule::Instalment &row : schedule) {
        lines.insert();
        lines.setFieldValue(QStringLiteral("letra"), billCode);
        lines.setFieldValue(QStringLiteral("linea"), row.linea);
        lines.setFieldValue(QStringLiteral("f_acepto"), acceptance);
        lines.setFieldValue(QStringLiteral("fecha_venc"), row.fechaVenc);
        lines.setFieldValue(QStringLiteral("imp_venc"), amount);
        lines.setFieldValue(QStringLiteral("imprimir"), true);
        lines.setFieldValue(QStringLiteral("m180dias"), row.m180dias);
        lines.post();
    }
}
