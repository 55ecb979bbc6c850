#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QSqlDatabase;
class QSqlQuery;

// A column as its table declares it.
struct DeclaredColumn {
    QString name;
    QString type;
    // Its place in the primary key, from 1; 0 when it is no part of it.
    int keyPosition = 0;
};

// What differs between the database engines the dataset layer runs on; the
// datasets, the Jet statements and everything above them are the same code on
// each. One object per engine, without state: every call names its connection.
class DatabaseEngine
{
public:
    virtual ~DatabaseEngine() = default;

    // The engine behind a connection, told by its Qt driver. Throws
    // DatabaseError for a driver the program does not run on.
    static const DatabaseEngine &of(const QSqlDatabase &connection);

    // What every open connection needs before statements run on it (the SQL
    // functions translated statements call). Throws DatabaseError.
    virtual void prepareConnection(const QSqlDatabase &connection) const = 0;

    // The table's columns in their declared order; empty when there is no
    // such table. Throws DatabaseError when they cannot be read.
    virtual QVector<DeclaredColumn> tableColumns(const QSqlDatabase &connection, const QString &table) const = 0;

    // The integer expression a table's rows are paged and addressed by: it
    // is unique, never null and ascends with the rows' insertion.
    virtual QString rowKey(const QVector<DeclaredColumn> &columns) const = 0;

    // The INSERT statement as it must be sent so that insertedKey can read
    // the new row's key afterwards.
    virtual QString keyedInsert(const QString &insert, const QString &rowKey) const = 0;
    // The key of the row the keyed insert that just ran on query added.
    virtual qint64 insertedKey(QSqlQuery &query) const = 0;

    // The statement that starts a transaction as a writer from its first
    // statement on, so that a read inside it cannot fail later when another
    // connection commits in between.
    virtual QString beginWriteStatement() const = 0;

    // The condition that a column holds the value bound to its one
    // placeholder, where two nulls count as equal.
    virtual QString sameValueCondition(const QString &quotedColumn) const = 0;
    // A SELECT that, inside a write transaction, also keeps the rows it reads
    // from other writers until the transaction ends.
    virtual QString lockingSelect(const QString &select) const = 0;

    // The Jet statement as this engine runs it.
    virtual QString translateJet(const QString &jetStatement) const = 0;

    // The declared type of each of the first count columns of a result, or
    // an empty text for a computed one.
    virtual QStringList resultTypes(const QSqlQuery &query, int count) const = 0;
};
