#include "dataset/WriteTransaction.h"

#include "dataset/DatabaseError.h"
#include "dataset/SqlErrorText.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// SQLITE_BUSY and SQLITE_LOCKED, as the driver reports them.
bool isBusy(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == u"5" || code == u"6";
}

void run(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery query(connection);
    if (query.exec(statement))
        return;
    const QSqlError error = query.lastError();
    if (isBusy(error))
        throw DatabaseError(QStringLiteral("La base de datos está ocupada por otro usuario o programa; inténtelo de nuevo."));
    throw DatabaseError(sqlErrorText(error));
}

} // namespace

WriteTransaction::WriteTransaction(const QSqlDatabase &connection) : m_connection(connection)
{
    run(m_connection, QStringLiteral("BEGIN IMMEDIATE"));
    m_open = true;
}

WriteTransaction::~WriteTransaction()
{
    if (m_open)
        QSqlQuery(m_connection).exec(QStringLiteral("ROLLBACK"));
}

void WriteTransaction::commit()
{
    run(m_connection, QStringLiteral("COMMIT"));
    m_open = false;
}
