/*
 * Supplies the PostgreSQL side of the database engine: the statement fragments the data layer runs
 * there, and the mapping between server types and the declared types of the SQLite schema. Money,
 * dates and yes/no values live in the three domains listed in Domains, so tableColumns and
 * resultTypes report a domain's declared type before falling back to the base type's. Tables
 * without a single integer primary key are keyed through the hidden column.
 */
#include "dataset/PostgresEngine.h"

#include "dataset/DatabaseError.h"
#include "dataset/JetDialect.h"
#include "dataset/PostgresDomainColumns.h"
#include "dataset/SqlErrorText.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The declared types of the SQLite schema that PostgreSQL has no name for,
// and the domains that keep them.
constexpr std::array<std::pair<const char16_t *, const char16_t *>, 3> Domains{{
    {u"MONEY", u"vestamar_money"},
    {u"DATETIME", u"vestamar_datetime"},
    {u"BOOLEAN", u"vestamar_boolean"},
}};

QString quoted(const QString &identifier)
{
    // Doubles each inner quote: a"b becomes "a""b".
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// PostgreSQL's names of its own types, in the words of the SQLite schema.
QString declaredTypeOfNative(const QString &type)
{
    if (type == u"bigint" || type == u"integer" || type == u"smallint")
        return QStringLiteral("INTEGER");
    if (type == u"double precision" || type == u"real")
        return QStringLiteral("REAL");
    // format_type writes lengths, as in character varying(20), hence the prefix test; other names,
    // like numeric, pass upper-cased.
    if (type == u"text" || type.startsWith(u"character"))
        return QStringLiteral("TEXT");
    return type.toUpper();
}

} // namespace

const PostgresEngine &PostgresEngine::instance()
{
    static const PostgresEngine engine;
    return engine;
}

QString PostgresEngine::hiddenKeyColumn()
{
    return QStringLiteral("vestamar_fila");
}

QString PostgresEngine::declaredTypeOfDomain(const QString &domain)
{
    for (const auto &[declared, name] : Domains) {
        // Case-insensitive; an unknown name gives an empty text, which tableColumns takes as no
        // domain.
        if (domain.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(declared);
    }
    return {};
}

QString PostgresEngine::domainOfDeclaredType(const QString &declaredType)
{
    for (const auto &[declared, name] : Domains) {
        if (declaredType.trimmed().compare(QStringView(declared), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(name);
    }
    return {};
}

void PostgresEngine::prepareConnection(const QSqlDatabase &connection) const
{
    QSqlQuery query(connection);
    // Dates are kept as text: nothing depends on the server's own style.
    if (!query.exec(QStringLiteral("SET client_encoding = 'UTF8'")))
        throw DatabaseError(sqlErrorText(query.lastError()));
    // Without it a save behind another clerk's open transaction waits for
    // ever, the window frozen; with it the save fails as busy and is kept.
    if (!query.exec(QStringLiteral("SET lock_timeout = %1").arg(LockWaitMilliseconds)))
        throw DatabaseError(sqlErrorText(query.lastError()));
}

QVector<DeclaredColumn> PostgresEngine::tableColumns(const QSqlDatabase &connection, const QString &table) const
{
    QSqlQuery info(connection);
    // Each row gives a column's name, its base type (a domain's base when it is one), the domain's
    // name or an empty text, and its 1-based place in the primary key or 0. The table name is
    // lower-cased and escaped for the E'' literal by doubling backslashes and single quotes.
    info.setForwardOnly(true);
    // The catalog itself: the information_schema views over it take some
    // milliseconds a table, which every dataset's opening would pay. The name
    // goes in as a quoted literal: a statement prepared for one use costs two
    // more round trips.
    const bool ran = info.exec(QStringLiteral(
        "SELECT a.attname, format_type(CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END, NULL), "
        "       CASE WHEN t.typtype = 'd' THEN t.typname ELSE '' END, "
        "       COALESCE((SELECT k.n FROM unnest(i.indkey) WITH ORDINALITY AS k(attnum, n) "
        "                 WHERE k.attnum = a.attnum), 0) "
        "FROM pg_catalog.pg_class c "
        "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
        "LEFT JOIN pg_catalog.pg_index i ON i.indrelid = c.oid AND i.indisprimary "
        "WHERE c.relnamespace = current_schema()::regnamespace AND c.relname = E'%1' "
        "  AND c.relkind IN ('r', 'p', 'v', 'm', 'f') "
        "ORDER BY a.attnum").arg(table.toLower().replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("''"))));
    if (!ran)
        throw DatabaseError(sqlErrorText(info.lastError()));
    QVector<DeclaredColumn> columns;
    while (info.next()) {
        const QString name = info.value(0).toString();
        if (name == hiddenKeyColumn())
            continue;
        QString type = declaredTypeOfDomain(info.value(2).toString());
        if (type.isEmpty())
            type = declaredTypeOfNative(info.value(1).toString());
        columns.append({name, type, info.value(3).toInt()});
    }
    return columns;
}

QString PostgresEngine::rowKey(const QVector<DeclaredColumn> &columns) const
{
    // Only a primary key of exactly one INTEGER column keys rows by its own values; a composite,
    // non-integer or absent key falls back to the hidden column. key is dereferenced only when
    // keys is 1, so it points at that column.
    const auto keys = std::count_if(columns.cbegin(), columns.cend(), [](const DeclaredColumn &c) {
        return c.keyPosition > 0;
    });
    const auto key = std::find_if(columns.cbegin(), columns.cend(), [](const DeclaredColumn &c) {
        return c.keyPosition > 0;
    });
    if (keys == 1 && key->type == u"INTEGER")
        return quoted(key->name);
    return hiddenKeyColumn();
}

QString PostgresEngine::keyedInsert(const QString &insert, const QString &rowKey) const
{
    // RETURNING makes the insert give back one row holding the new key, which insertedKey reads.
    return insert + QStringLiteral(" RETURNING ") + rowKey;
}

qint64 PostgresEngine::insertedKey(QSqlQuery &query) const
{
    if (!query.next())
        throw DatabaseError(QStringLiteral("El servidor no devolvió la clave del registro añadido."));
    return query.value(0).toLongLong();
}

QString PostgresEngine::beginWriteStatement() const
{
    return QStringLiteral("BEGIN");
}

QString PostgresEngine::sameValueCondition(const QString &quotedColumn) const
{
    // IS NOT DISTINCT FROM matches Null with Null, which = never does, so a row holding Null still
    // finds its remembered value.
    return QStringLiteral("%1 IS NOT DISTINCT FROM ?").arg(quotedColumn);
}

QString PostgresEngine::lockingSelect(const QString &select) const
{
    // FOR UPDATE holds the selected rows against other writers until the transaction ends; past
    // lock_timeout the wait fails instead.
    return select + QStringLiteral(" FOR UPDATE");
}

QString PostgresEngine::translateJet(const QString &jetStatement) const
{
    return translateJetToPostgres(jetStatement);
}

QStringList PostgresEngine::resultTypes(const QSqlQuery &query, int count) const
{
    // Columns read from a domain column of a table get its declared type; the rest are named from
    // the Qt type of their field.
    QStringList types = PostgresDomainColumns::declaredTypes(query, count);
    const QSqlRecord record = query.record();
    for (int i = 0; i < count; ++i) {
        if (!types.at(i).isEmpty())
            continue;
        switch (record.field(i).metaType().id()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            types[i] = QStringLiteral("INTEGER");
            break;
        case QMetaType::Double:
            types[i] = QStringLiteral("REAL");
            break;
        case QMetaType::QString:
            types[i] = QStringLiteral("TEXT");
            break;
        // Any other type leaves the column's type empty.
        default:
            break;
        }
    }
    return types;
}
