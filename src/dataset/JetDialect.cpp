#include "dataset/JetDialect.h"

#include "dataset/DatabaseError.h"
#include "dataset/JetFunctions.h"
#include "dataset/JetTranslator.h"
#include "dataset/Money.h"

#include <QCache>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace {

// The program sends a few statement shapes, each with changing codes. The
// cache is bounded by the characters it holds (about 2 MB), some hundreds of
// statements, and forgets the least recently used first.
constexpr qsizetype CachedCharacters = 1 << 20;

QString cachedTranslation(QCache<QString, QString> &cache, const QString &jetStatement, JetTranslator::Target target)
{
    if (const QString *translated = cache.object(jetStatement))
        return *translated;
    const QString translated = JetTranslator::translate(jetStatement, target);
    cache.insert(jetStatement, new QString(translated), jetStatement.size() + translated.size());
    return translated;
}

} // namespace

QString translateJetToSqlite(const QString &jetStatement)
{
    static QCache<QString, QString> cache(CachedCharacters);
    return cachedTranslation(cache, jetStatement, JetTranslator::Target::Sqlite);
}

QString translateJetToPostgres(const QString &jetStatement)
{
    static QCache<QString, QString> cache(CachedCharacters);
    return cachedTranslation(cache, jetStatement, JetTranslator::Target::Postgres);
}

void registerJetFunctions(const QSqlDatabase &connection)
{
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("La conexión no es una base de datos SQLite."));
    sqlite3 *database = *static_cast<sqlite3 *const *>(handle.constData());
    if (!database)
        throw DatabaseError(QStringLiteral("La conexión con la base de datos no está abierta."));
    if (installJetFunctions(database) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(database)));
}

QString escapeJetText(const QString &value)
{
    // The driver ends a statement's text at a NUL: whatever followed it
    // would silently be left out.
    if (value.contains(QChar(0))) {
        QString shown = value;
        shown.replace(QChar(0), QStringLiteral("\\0"));
        throw DatabaseError(QStringLiteral("El texto \"%1\" contiene un carácter nulo y no se puede guardar.").arg(shown));
    }
    QString escaped = value;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return escaped;
}

QString jetNumberText(const QVariant &code)
{
    if (code.metaType() == QMetaType::fromType<Money>())
        return code.value<Money>().toEditString().replace(u',', u'.');
    return QString::number(code.toLongLong());
}
