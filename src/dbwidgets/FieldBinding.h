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

    // Store into the current row, through the field's text conversion or as a
    // value. A browsing dataset is put into editing first. Nothing escapes:
    // when the dataset has no current row or the entry does not convert, the
    // field keeps its value and false is returned.
    bool storeText(const QString &text);
    bool storeValue(const QVariant &value);

signals:
    // The field may show another value now (another row, a changed value,
    // the dataset opened or closed, another dataset). Not emitted for the
    // change the editor itself is storing.
    void refreshNeeded();

private:
    void attachDataset();
    void onFieldValueChanged(const QString &fieldName);
    void onRowChanged(int row);
    void notify();
    Field *editableField();

    QPointer<DataSource> m_source;
    QPointer<Dataset> m_dataset;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_sourceConnection;
    bool m_storing = false;
};
