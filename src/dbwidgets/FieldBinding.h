#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class DataSource;
class Dataset;
class Field;

// What every data-bound editor shares: it names one field of the dataset
// behind a data source, tells the editor when the field's value must be shown
// again, and stores what the user entered into the current row.
//
// The field object is looked up on every use: a dataset makes new field
// objects each time it opens, and the source may be given another dataset.
class FieldBinding : public QObject
{
    Q_OBJECT

public:
    explicit FieldBinding(QObject *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const;
    QString fieldName() const { return m_fieldName; }
    Dataset *dataset() const;
    // The bound field, or null when the dataset is missing, closed or lacks it.
    Field *field() const;

    // The current row's value of the field; null when there is none.
    QVariant value() const;
    // The value as an editor edits it ("1234,5"); empty when there is none.
    QString text() const;
    // The value as a grid shows it ("1.234,50"); empty when there is none.
    QString displayText() const;
    // The bound field holds an amount (Money).
    bool holdsAmount() const;
    // The dataset is editing or inserting a row.
    bool isEditing() const;

    // What the user is typing: the field takes the text's conversion (the
    // field's own text handler, when it has one), or, when the text does not
    // convert, the value it had before the user began typing, so the row
    // always holds what the whole text means and never a reading of some
    // half-typed text. A browsing dataset is put into editing first. Nothing
    // escapes: without a current row nothing is stored and false is returned.
    // An amount is read as a Spanish clerk types it (TypedAmount), and only
    // then handed to the field's text handler, as "1234,56".
    bool storeTypedText(const QString &text);
    // The text last typed for an amount is no amount at all, and the field
    // holds the value it had before typing. So it stays until the field's
    // value is shown again (another row, a stored or dropped change) or a
    // new entry reads.
    bool hasInvalidAmount() const { return m_invalidAmount; }
    // The typed text is not a whole entry yet: back to the value before typing.
    void restoreTypedValue();
    // Typing is over (the editor was left); the next entry starts afresh.
    void endTyping() { m_typing = false; }

    // A choice (a key, yes or no): stored as a value, converted to the
    // field's kind; false when it could not be.
    bool storeValue(const QVariant &value);

signals:
    // The field may show another value now (another row, a changed value,
    // the dataset opened or closed, another dataset). Not emitted for the
    // change the editor itself is storing.
    void refreshNeeded();
    // The dataset began or ended editing; not emitted for the editing that
    // the editor's own entry starts.
    void editingChanged();

private:
    void attachDataset();
    void onFieldValueChanged(const QString &fieldName);
    void onRowChanged(int row);
    void onStateChanged();
    void notify();
    Field *editableField();
    void beginTyping();
    void writeTypedValue(Field *target);

    QPointer<DataSource> m_source;
    QPointer<Dataset> m_dataset;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_sourceConnection;
    bool m_storing = false;
    bool m_typing = false;
    bool m_invalidAmount = false;
    QVariant m_valueBeforeTyping;
};
