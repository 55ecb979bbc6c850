/*
 * Opens a write transaction with the engine's begin-write statement and ends it with COMMIT.
 * Either statement failing becomes the exception chosen by throwWriteFailure.
 */
#include "dataset/WriteTransaction.h"

#include "dataset/DatabaseEngine.h"
#include "dataset/DatabaseError.h"
#include "dataset/WriteFailure.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

void run(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery query(connection);
    if (!query.exec(statement))
        throwWriteFailure(connection, query.lastError());
}

} // namespace

WriteTransaction::WriteTransaction(const QSqlDatabase &connection) : m_connection(connection)
{
    run(m_connection, DatabaseEngine::of(m_connection).beginWriteStatement());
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
    // Cleared only after COMMIT succeeds, so after a failed commit the destructor still rolls
    // back.
    m_open = false;
}
