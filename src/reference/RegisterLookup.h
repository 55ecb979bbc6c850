#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// What the banks and branches registers hold, read straight from the
// database: the pages check typed codes and new codes against it, whatever
// rows their own datasets show at that moment.
class RegisterLookup
{
public:
    explicit RegisterLookup(const QSqlDatabase &connection);

    // The bank's name; nothing when no bank has that code.
    std::optional<QString> bankName(const QString &code) const;
    // The branch's name within its bank; nothing when the bank has no such branch.
    std::optional<QString> branchName(const QString &bank, const QString &code) const;

    int banksWithCode(const QString &code) const;
    int branchesWithCode(const QString &bank, const QString &code) const;

private:
    // The rows' first column for a Jet statement; empty when none.
    QList<QVariant> firstColumn(const QString &statement) const;

    QSqlDatabase m_connection;
};
