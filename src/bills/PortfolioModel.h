#pragma once

#include "bills/PortfolioFilter.h"
#include "dataset/Money.h"
#include "printing/InstalmentKey.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>

class QSqlQuery;

// The instalments a portfolio filter selects, joined with their bills, read
// from the database a block at a time as the grid asks for them: the row
// count is one COUNT and only the rows shown are fetched, so a range of
// thousands of instalments opens as fast as a handful. The check column holds
// the clerk's choice of instalments to print, kept by instalment, so it
// survives sorting and refiltering.
class PortfolioModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Chosen, DueDate, Bill, Line, Client, Company, Amount, IssueDate, Printed, ColumnCount };

    struct Row
    {
        InstalmentKey key;
        QDate dueDate;
        QString client;
        QString company;
        Money amount;
        QString currency;
        QString symbol;
        QDate issueDate;
        QDateTime printed;
    };

    // Count and sum of one currency's instalments.
    struct CurrencyTotal
    {
        QString currency;
        QString symbol;
        int count = 0;
        Money sum;
    };

    explicit PortfolioModel(const QSqlDatabase &connection, QObject *parent = nullptr);

    void setFilter(const PortfolioFilter &filter);
    const PortfolioFilter &filter() const { return m_filter; }
    // Reads the rows again (after they were printed, for instance).
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The row shown at `row`; throws DatabaseError when it cannot be read.
    Row rowAt(int row) const;
    // Every row shown, in the order shown.
    QList<Row> allRows() const;

    // Chooses every instalment shown, or forgets every choice.
    void chooseAll(bool chosen);
    // The chosen instalments, in no particular order.
    QList<InstalmentKey> chosen() const;
    int chosenCount() const { return int(m_chosen.size()); }

    // By currency code: of what is shown (one query) and of what is chosen.
    QList<CurrencyTotal> shownTotals() const;
    QList<CurrencyTotal> chosenTotals() const;

    // "1.234,50 €": the amount with its currency's symbol (or its code).
    static QString amountText(Money amount, const QString &symbol);

signals:
    void chosenChanged();

private:
    struct ChosenAmount
    {
        QString currency;
        QString symbol;
        Money amount;
    };

    void reset();
    QString fromClause() const;
    QString orderClause() const;
    const QList<Row> &block(int number) const;
    static Row readRow(const QSqlQuery &query);

    QSqlDatabase m_connection;
    PortfolioFilter m_filter;
    int m_sortColumn = DueDate;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_rowCount = 0;
    mutable QHash<int, QList<Row>> m_blocks;
    QHash<InstalmentKey, ChosenAmount> m_chosen;
};
