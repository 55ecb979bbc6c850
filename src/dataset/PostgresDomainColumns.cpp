#include "dataset/PostgresDomainColumns.h"

#include "dataset/DatabaseError.h"
#include "dataset/PostgresEngine.h"
#include "dataset/SqlErrorText.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <libpq-fe.h>

namespace {

struct Catalogue {
    const QSqlDriver *driver = nullptr;
    // Every relation known when the map was read: a result column of any
    // other one comes from a table made since, and the map is read again.
    QSet<Oid> relations;
    QHash<QPair<Oid, int>, QString> declared;
};

// By connection name; everything runs on the GUI thread.
QHash<QString, Catalogue> &catalogues()
{
    static QHash<QString, Catalogue> byConnection;
    return byConnection;
}

const char *const CatalogueStatement =
    "SELECT c.oid::bigint, a.attnum, t.typname "
    "FROM pg_class c "
    "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
    "     AND a.atttypid IN (SELECT oid FROM pg_type "
    "                        WHERE typname IN ('vestamar_money', 'vestamar_datetime', 'vestamar_boolean')) "
    "LEFT JOIN pg_type t ON t.oid = a.atttypid "
    "WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f')";

void read(const QSqlDatabase &connection, Catalogue &catalogue)
{
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.exec(QString::fromLatin1(CatalogueStatement)))
        throw DatabaseError(sqlErrorText(query.lastError()));
    catalogue.relations.clear();
    catalogue.declared.clear();
    while (query.next()) {
        const Oid relation = Oid(query.value(0).toLongLong());
        catalogue.relations.insert(relation);
        if (!query.isNull(1))
            catalogue.declared.insert({relation, query.value(1).toInt()},
                                      PostgresEngine::declaredTypeOfDomain(query.value(2).toString()));
    }
}

// While a forward-only result is still being read, a second statement on
// its connection would discard the rest of it: the catalogue is then read
// through a connection of its own, made for the moment.
void readAside(const QString &connectionName, Catalogue &catalogue)
{
    const QString aside = connectionName + QStringLiteral("-catalogo");
    QString failure;
    {
        QSqlDatabase connection = QSqlDatabase::cloneDatabase(connectionName, aside);
        if (connection.open()) {
            try {
                read(connection, catalogue);
            } catch (const DatabaseError &error) {
                failure = error.message();
            }
            connection.close();
        } else {
            failure = sqlErrorText(connection.lastError());
        }
    }
    QSqlDatabase::removeDatabase(aside);
    if (!failure.isEmpty())
        throw DatabaseError(failure);
}

void load(const QString &connectionName, const QSqlQuery &query, Catalogue &catalogue)
{
    catalogue.driver = nullptr;
    if (query.isForwardOnly())
        readAside(connectionName, catalogue);
    else
        read(QSqlDatabase::database(connectionName, false), catalogue);
    catalogue.driver = query.driver();
}

QString connectionOf(const QSqlDriver *driver)
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (QSqlDatabase::database(name, false).driver() == driver)
            return name;
    }
    return {};
}

} // namespace

QStringList PostgresDomainColumns::declaredTypes(const QSqlQuery &query, int count)
{
    QStringList types(count);
    const QVariant handle = query.result()->handle();
    // PGresult is libpq's name for struct pg_result, the name Qt registered.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_result*") != 0 && qstrcmp(handle.typeName(), "PGresult*") != 0))
        return types;
    const PGresult *result = *static_cast<PGresult *const *>(handle.constData());
    if (!result)
        return types;

    QString connectionName;
    Catalogue *catalogue = nullptr;
    for (int i = 0; i < count; ++i) {
        const Oid relation = PQftable(result, i);
        const int attribute = PQftablecol(result, i);
        if (relation == InvalidOid || attribute <= 0)
            continue;
        if (!catalogue) {
            connectionName = connectionOf(query.driver());
            if (connectionName.isEmpty())
                return types;
            catalogue = &catalogues()[connectionName];
            if (catalogue->driver != query.driver())
                load(connectionName, query, *catalogue);
        }
        if (!catalogue->relations.contains(relation)) {
            load(connectionName, query, *catalogue);
            // A table the map still lacks is one this connection made and
            // has not committed: its columns read as their base types.
            catalogue->relations.insert(relation);
        }
        types[i] = catalogue->declared.value({relation, attribute});
    }
    return types;
}
