#pragma once

#include "bills/PortfolioModel.h"

#include <QList>
#include <QString>

// The portfolio as a CSV file that Spanish spreadsheet programs open as it
// is: UTF-8 with a byte-order mark, semicolons between fields, dates
// dd/mm/aaaa and amounts with a decimal comma and no thousands separator.
class PortfolioCsv
{
public:
    static QByteArray text(const QList<PortfolioModel::Row> &rows);
    // Whole or not at all. Throws DatabaseError when it cannot be written.
    static void write(const QString &fileName, const QList<PortfolioModel::Row> &rows);
};
