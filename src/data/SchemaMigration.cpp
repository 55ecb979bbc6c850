#include "data/SchemaMigration.h"

#include "dataset/DatabaseError.h"
#include "dataset/SqlErrorText.h"

#include <QSqlError>
#include <QSqlQuery>

const QList<SchemaMigration> &SchemaMigration::programSteps()
{
    static const QList<SchemaMigration> steps;
    return steps;
}

int SchemaMigration::currentVersion(const QList<SchemaMigration> &steps)
{
    return steps.isEmpty() ? 1 : steps.last().version;
}

void SchemaMigration::execute(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery query(connection);
    if (!query.exec(statement))
        throw DatabaseError(sqlErrorText(query.lastError()));
}
