#include "bills/PortfolioFilter.h"

#include "dataset/Money.h"

#include <QStringList>

namespace {

QString storedDay(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

} // namespace

// Dates are compared as stored text ("yyyy-MM-dd HH:mm:ss"), so the due-date
// index serves the range.
QString PortfolioFilter::whereClause(QVariantList &values) const
{
    QStringList conditions;
    if (from.isValid()) {
        conditions << QStringLiteral("v.fecha_venc >= ?");
        values << storedDay(from);
    }
    if (to.isValid()) {
        conditions << QStringLiteral("v.fecha_venc < ?");
        values << storedDay(to.addDays(1));
    }
    if (!company.isNull()) {
        // The bill keeps its company's code in a MONEY column.
        conditions << QStringLiteral("l.cod_empresa = ?");
        values << Money::fromUnits(company.toLongLong()).tenThousandths();
    }
    if (!client.isNull()) {
        conditions << QStringLiteral("l.cod_cliente = ?");
        values << client.toLongLong();
    }
    if (!currency.isEmpty()) {
        conditions << QStringLiteral("l.cod_moneda = ?");
        values << currency;
    }
    if (onlyUnprinted)
        conditions << QStringLiteral("v.impreso IS NULL");
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}
