/*
 * Answers questions about the bank and branch registers by running Jet SELECT statements on the
 * held connection. Each public method builds its statement with the typed codes wrapped by quoted.
 * firstColumn runs the statement through a Query and collects the first column of every row. The
 * name lookups return the first row's value, or no value when nothing matched. The counting
 * methods return how many rows matched.
 */
#include "reference/RegisterLookup.h"

#include "dataset/JetDialect.h"
#include "dataset/Query.h"

namespace {

// Puts a code between double quotes after escapeJetText, so that the code enters the statement as
// a Jet string literal.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + escapeJetText(text) + QLatin1Char('"');
}

} // namespace

RegisterLookup::RegisterLookup(const QSqlDatabase &connection) : m_connection(connection) {}

QList<QVariant> RegisterLookup::firstColumn(const QString &statement) const
{
    Query query(m_connection);
    query.setSql(statement);
    query.open();
    QList<QVariant> values;
    for (int row = 0; row < query.recordCount(); ++row)
        values.append(query.value(row, 0));
    return values;
}

std::optional<QString> RegisterLookup::bankName(const QString &code) const
{
    const QList<QVariant> names = firstColumn(QStringLiteral("SELECT nombre FROM bancos WHERE codigo = %1").arg(quoted(code)));
    if (names.isEmpty())
        return std::nullopt;
    // When several rows share the code, the name from the first returned row is used.
    return names.first().toString();
}

std::optional<QString> RegisterLookup::branchName(const QString &bank, const QString &code) const
{
    const QList<QVariant> names = firstColumn(
        QStringLiteral("SELECT nombre FROM sucursales WHERE banco = %1 AND codigo = %2").arg(quoted(bank), quoted(code)));
    if (names.isEmpty())
        return std::nullopt;
    return names.first().toString();
}

int RegisterLookup::banksWithCode(const QString &code) const
{
    // Counts matching rows, not distinct codes: 0 means no bank has the code, and 2 means it
    // appears twice.
    return int(firstColumn(QStringLiteral("SELECT codigo FROM bancos WHERE codigo = %1").arg(quoted(code))).size());
}

int RegisterLookup::branchesWithCode(const QString &bank, const QString &code) const
{
    return int(firstColumn(QStringLiteral("SELECT codigo FROM sucursales WHERE banco = %1 AND codigo = %2")
                               .arg(quoted(bank), quoted(code)))
                   .size());
}
