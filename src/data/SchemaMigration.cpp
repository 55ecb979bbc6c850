#include "data/SchemaMigration.h"

#include "dataset/DatabaseError.h"
#include "dataset/SqlErrorText.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>

const QList<SchemaMigration> &SchemaMigration::programSteps()
{
    static const QList<SchemaMigration> steps{
        // When each instalment's form was last printed, as the clerk confirmed
        // it; the portfolio reads instalments by due date. A file written by
        // a build that already had them is taken as it is.
        {2, QStringLiteral("añadir la columna «impreso» y el índice por fecha de vencimiento a los vencimientos"),
         [](const QSqlDatabase &db) {
             if (!db.record(QStringLiteral("vencimientos")).contains(QStringLiteral("impreso")))
                 SchemaMigration::execute(db, QStringLiteral("ALTER TABLE vencimientos ADD COLUMN impreso DATETIME"));
             SchemaMigration::execute(db, QStringLiteral("CREATE INDEX IF NOT EXISTS idx_vencimientos_fecha_venc"
                                                         " ON vencimientos (fecha_venc)"));
         }},
    };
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
