#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class DataSource;
class Dataset;

// The choices of a lookup: pairs of a key and the text shown for it, taken
// from the rows of a list dataset (kept up to date as its rows change) or
// given once as a short fixed list.
class LookupList : public QObject
{
    Q_OBJECT

public:
    using Item = QPair<QVariant, QString>;

    explicit LookupList(QObject *parent = nullptr);

    // The text of a row when it is made of more than one field.
    using RowText = std::function<QString(const Dataset &list, int row)>;

    void setSource(DataSource *list, const QString &keyField, const QString &listField);
    void setSource(DataSource *list, const QString &keyField, RowText rowText);
    void setItems(const QList<Item> &items);

    int count() const { return int(m_items.size()); }
    QVariant key(int index) const { return m_items.at(index).first; }
    QString text(int index) const { return m_items.at(index).second; }
    // The first entry whose key equals key, or -1; a null key matches nothing.
    int indexOfKey(const QVariant &key) const;
    // The text shown for key; empty when no entry has it.
    QString textOfKey(const QVariant &key) const;

    // Keys of different kinds that mean the same number are equal: a code
    // kept as an amount (5,0000) finds the whole-number key 5.
    static bool sameKey(const QVariant &a, const QVariant &b);

signals:
    void itemsReset();
    void itemChanged(int index);

private:
    void follow(DataSource *list, const QString &keyField);
    void attachDataset();
    void reload();
    void insertRow(int row);
    void removeRow(int row);
    void reloadRow(int row);
    void reloadCurrentRow();
    Item readRow(int row) const;

    QPointer<DataSource> m_source;
    QPointer<Dataset> m_dataset;
    QString m_keyField;
    QString m_listField;
    RowText m_rowText;
    QVector<Item> m_items;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_sourceConnection;
};
