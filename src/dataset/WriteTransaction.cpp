#include "dataset/WriteTransaction.h"

#include "dataset/DatabaseEngine.h"
#include "dataset/DatabaseError.h"
#include "dataset/SqlErrorText.h"
#include "dataset/SqliteFailure.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

void run(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery query(connection);
    if (query.exec(statement))
        return;
    const QSqlError error = query.lastError();
    switch (sqliteFailure(connection, error)) {
    case SqliteFailure::Busy:
        throw DatabaseError(QStringLiteral("La base de datos está ocupada por otro usuario o programa; inténtelo de nuevo."));
    case SqliteFailure::DiskFull:
        throw DatabaseError(QStringLiteral("No queda espacio en el disco para guardar los cambios; libere espacio e inténtelo de nuevo."));
    default:
        throw DatabaseError(sqlErrorText(error));
    }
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
    m_open = false;
}
