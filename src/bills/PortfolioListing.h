#pragma once

#include "bills/PortfolioModel.h"

#include <QDate>
#include <QList>
#include <QString>

class QPagedPaintDevice;

// The portfolio on A4: the grid's columns grouped by due month, with the
// subtotals of each month and currency and the grand totals, under a header
// naming the company, the filter and the day it was made, and "Página 1 de 3"
// at the foot of each page.
class PortfolioListing
{
public:
    PortfolioListing(const QString &company, const QString &filterText, const QList<PortfolioModel::Row> &rows,
                     const QDate &madeOn = QDate::currentDate());

    QString html() const;
    void paint(QPagedPaintDevice &device) const;
    // Throws DatabaseError when the file cannot be written.
    void writePdf(const QString &fileName) const;

private:
    QString m_company;
    QString m_filterText;
    QList<PortfolioModel::Row> m_rows;
    QDate m_madeOn;
};
