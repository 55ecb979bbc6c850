#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class DataSource;
class Dataset;
class LookupList;

// One column of a DBGrid: the field it shows and its heading. Found by its
// objectName. With a lookup it shows the list's text for the key the field
// holds instead of the key itself.
class DBGridColumn : public QObject
{
    Q_OBJECT

public:
    DBGridColumn(const QString &objectName, const QString &fieldName, const QString &title,
                 QObject *parent = nullptr);

    QString fieldName() const { return m_fieldName; }
    QString title() const { return m_title; }
    void setTitle(const QString &title);

    void setLookup(DataSource *list, const QString &keyField, const QString &listField);
    void setLookupItems(const QList<QPair<QVariant, QString>> &items);
    bool hasLookup() const { return m_lookup != nullptr; }
    QString lookupText(const QVariant &key) const;

    // A yes/no column the user ticks and unticks in the grid; each change is
    // stored at once.
    void setCheckable(bool checkable) { m_checkable = checkable; }
    bool isCheckable() const { return m_checkable; }

    // A column that shows what its row works out to (a figure computed from
    // several fields) rather than one stored field; right-aligned.
    using RowText = std::function<QString(const Dataset &dataset, int row)>;
    void setRowText(RowText text) { m_rowText = std::move(text); }
    bool hasRowText() const { return bool(m_rowText); }
    QString rowText(const Dataset &dataset, int row) const { return m_rowText(dataset, row); }

signals:
    // The heading or the lookup's texts changed: the column must be drawn again.
    void changed();

private:
    LookupList *lookup();

    QString m_fieldName;
    QString m_title;
    LookupList *m_lookup = nullptr;
    RowText m_rowText;
    bool m_checkable = false;
};
