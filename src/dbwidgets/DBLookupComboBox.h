#pragma once

#include <QComboBox>
#include <QList>
#include <QPair>
#include <QVariant>

#include <functional>

class DataSource;
class Dataset;
class FieldBinding;
class LookupList;

// A bound choice from a list: the field holds a key, the box shows the list's
// text for the row whose key equals it (nothing when no row has it), and
// choosing an item stores that item's key. The list is a dataset (its key and
// shown fields) followed as its rows change, or a short fixed list.
class DBLookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const;
    QString fieldName() const;

    void setListSource(DataSource *list, const QString &keyField, const QString &listField);
    // A list whose text is made of more than one field of its rows.
    void setListSource(DataSource *list, const QString &keyField, std::function<QString(const Dataset &, int row)> rowText);
    void setListItems(const QList<QPair<QVariant, QString>> &items);

    // The text shown for the bound key; empty when no item has it.
    QString displayText() const;
    // The key of the item shown; null when none is.
    QVariant keyValue() const;

private:
    void rebuildItems();
    void updateItem(int index);
    void showFieldValue();
    void storeChoice(int index);

    FieldBinding *m_binding;
    LookupList *m_list;
};
