#pragma once

#include <QSqlDatabase>

// Changes that belong together: the transaction starts as a writer (BEGIN
// IMMEDIATE on SQLite), so that a read inside it cannot fail later when another copy of
// the program commits in between, and it is rolled back on destruction unless
// commit() ran. Both the start and the commit throw DatabaseError; a database
// kept busy by another program past the busy wait, and a full disk, give a
// Spanish message.
class WriteTransaction
{
public:
    explicit WriteTransaction(const QSqlDatabase &connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    void commit();

private:
    QSqlDatabase m_connection;
    bool m_open = false;
};
