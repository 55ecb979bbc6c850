#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Which instalments the portfolio shows: due between two dates (both
// included; an invalid date leaves that side open), of one company, client
// or currency when one is given, and only those never printed when asked.
struct PortfolioFilter
{
    QDate from;
    QDate to;
    QVariant company;
    QVariant client;
    QString currency;
    bool onlyUnprinted = false;

    // The WHERE clause over vencimientos AS v and vestamar AS l, with a "?"
    // for each of values, appended in order; empty when nothing is filtered.
    QString whereClause(QVariantList &values) const;
};
