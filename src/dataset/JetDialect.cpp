#include "dataset/JetDialect.h"

#include <QSqlDatabase>

QString translateJetToSqlite(const QString &jetStatement)
{
    return jetStatement;
}

void registerJetFunctions(const QSqlDatabase &)
{
}
