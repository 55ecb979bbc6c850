#pragma once

#include "dataset/FieldKind.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Field;
class Table;

// The dataset contract every page relies on: a set of rows with a current
// row, browsed and changed one row at a time.
//
// Rows are numbered from 0 in the dataset's order. While an insert is
// pending, the new row stands at the position where it was started and is
// counted by recordCount(), so a grid shows it; posting moves it to its place
// in the order.
//
// Moving to another row, inserting, or going to a bookmark while a change is
// pending posts that change first, or drops it when nothing in it was changed.
// Every failure throws DatabaseError with the database's message and leaves
// the dataset as it was.
class Dataset : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(int currentRow READ currentRow WRITE moveTo NOTIFY currentRowChanged)

public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    ~Dataset() override;

    QSqlDatabase connection() const { return m_connection; }

    bool isActive() const { return m_state != State::Inactive; }
    // Opening an open dataset does nothing; it stands on its first row.
    void open();
    // Drops a pending change and releases the rows.
    void close();
    void setActive(bool active);

    State state() const { return m_state; }
    // True in the edit and insert states: a change is pending.
    bool isEditing() const;
    // True when the pending row differs from what is stored.
    bool isModified() const { return m_modified; }

    // Rows of the dataset (for a detail, of the current master row), the
    // pending inserted row included; 0 when closed.
    int recordCount() const;
    bool isEmpty() const;
    // True when the dataset is empty or next() was called on its last row.
    bool eof() const;
    // The current row's number, or -1 when there is none.
    int currentRow() const { return m_current; }

    void first();
    void next();
    void prior();
    void last();
    // Throws DatabaseError when the row does not exist.
    void moveTo(int row);

    // A new row before the current one (state insert).
    void insert();
    // Starts changing the current row (state edit); does nothing while a
    // change is pending.
    void edit();
    // Writes the pending row; back to browse. Does nothing in browse.
    void post();
    // Drops the pending change; back to browse. Does nothing in browse.
    void cancel();
    // Deletes the current row from the database. A pending insert is dropped
    // instead; a pending edit is dropped with the row.
    void remove();

    QStringList fieldNames() const { return m_names; }
    bool hasField(const QString &name) const;
    FieldKind fieldKind(const QString &name) const;
    // Throws DatabaseError when the dataset has no such field.
    Field *field(const QString &name) const;
    Field *findField(const QString &name) const;
    QList<Field *> fields() const { return m_fields; }

    // The current row's value (the pending one while editing); null when
    // there is no current row. Throws DatabaseError for an unknown field.
    QVariant fieldValue(const QString &name) const;
    // Sets a field of the pending row, converted to the field's kind; throws
    // DatabaseError when the dataset is not editing or the value does not
    // convert, and then the row is unchanged.
    void setFieldValue(const QString &name, const QVariant &value);
    // Any row's value without moving the current row (what a grid reads).
    // A stored date that does not read as one throws DatabaseError naming
    // the row and the column: it is never passed on as some other date.
    QVariant value(int row, const QString &name) const;
    QVariant value(int row, int column) const;

    // Marks the current row; null when there is no stored current row.
    QVariant bookmark();
    // Goes back to a marked row (a null mark does nothing); throws
    // DatabaseError when the row is gone or the mark was released.
    void gotoBookmark(const QVariant &mark);
    void freeBookmark(const QVariant &mark);
    bool bookmarkValid(const QVariant &mark) const;
    // Moves to the row whose key (the table's primary key) is given, settling
    // a pending change first; false, not moving, when there is no such row.
    bool locateKey(const QVariant &key);

    // Reads the rows again, so that what other users stored shows, staying
    // on the current row (by its key; when it is gone, on the row now in its
    // place). Details read theirs again too. Throws DatabaseError while a
    // change is pending.
    void refresh();

signals:
    void activeChanged(bool active);
    void stateChanged(Dataset::State state);
    // The current row changed, or all of its values did (move, post, cancel,
    // open, close); row is -1 when there is none.
    void currentRowChanged(int row);
    // One field of the current row changed.
    void fieldValueChanged(const QString &fieldName);
    // A stored row's values changed (posted, or being edited).
    void rowChanged(int row);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    // The whole set of rows is re-read (open, close, a post that moves a row,
    // a new master row).
    void rowsAboutToBeReset();
    void rowsReset();
    // The dataset has just entered the edit state.
    void afterEdit();

protected:
    Dataset(const QSqlDatabase &connection, QObject *parent);

    // What a kind of dataset supplies: its columns and its stored rows, by
    // stored row number (the pending inserted row is not among them).
    struct Column {
        QString name;
        FieldKind kind;
    };
    virtual QVector<Column> openRows() = 0;
    virtual void closeRows() = 0;
    virtual bool hasStoredRow(int row) const = 0;
    virtual int storedRowCount() const = 0;
    virtual QVector<QVariant> storedRow(int row) const = 0;
    virtual QVariant storedRowKey(int row) const = 0;
    // -1 when no stored row has that key.
    virtual int storedRowOfKey(const QVariant &key) const = 0;
    // A stored row as a message names it: "la fila 3 de TempQueries".
    virtual QString storedRowName(int row) const;

    // Writing; a dataset that does not override these is read only. Insert
    // and update give the stored row number of the written row afterwards
    // (-1 when it no longer belongs to the dataset).
    virtual bool isReadOnly() const;
    virtual int insertStoredRow(const QVector<QVariant> &values, const QVector<bool> &assigned);
    virtual int updateStoredRow(int row, const QVector<QVariant> &values, const QVector<bool> &changed);
    // Deletes in the database; forgetStoredRow() then drops it from the rows.
    virtual void deleteStoredRow(int row);
    virtual void forgetStoredRow(int row);
    // Values a new row starts with (a detail's link to its master).
    virtual void prepareNewRow(QVector<QVariant> &values) const;

    QString displayName() const;
    int columnIndex(const QString &name) const;
    // The edited row as it was read when the edit started.
    const QVector<QVariant> &originalRow() const { return m_original; }

private:
    friend class Field;
    friend class Table;

    [[noreturn]] void refuseUnreadableDate(int row, int column, const QVariant &stored) const;
    void setState(State state);
    void requireActive() const;
    void requireWritable() const;
    int toStoredRow(int row) const;
    bool rowExists(int row) const;
    QVariant keyOfRow(int row) const;
    int rowOfKey(const QVariant &key) const;
    void moveCurrent(int row);
    void settlePendingChange();
    void dropPendingChange();
    void finishRowRemoval(int row);
    void buildFields(const QVector<Column> &columns);
    void settleDetails();
    void dropDetailChanges();
    void notifyDetails();
    void reread();

    QSqlDatabase m_connection;
    State m_state = State::Inactive;
    QStringList m_names;
    QVector<FieldKind> m_kinds;
    QHash<QString, int> m_columnByName;
    QList<Field *> m_fields;
    QList<Field *> m_declaredFields;
    int m_current = -1;
    bool m_eof = true;
    int m_insertRow = -1;
    QVector<QVariant> m_buffer;
    QVector<QVariant> m_original;
    QVector<bool> m_changed;
    bool m_modified = false;
    QHash<int, QVariant> m_bookmarks;
    int m_nextBookmark = 1;
    QList<Table *> m_details;
};
