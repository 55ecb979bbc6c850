#pragma once

#include "dataset/FieldKind.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class Dataset;

// One column of a dataset, seen through the dataset's current row. Editors
// store what the user typed through setText(), which runs the field's
// text-setting hook when one is installed and the ordinary conversion of the
// field's kind otherwise.
class Field : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fieldName READ fieldName CONSTANT)

public:
    using TextSetter = std::function<void(Field &field, const QString &text)>;

    // A field declared ahead of opening (a typed field): its kind drives
    // conversion whatever the column's declared type. The dataset owns it and
    // keeps it across close and open; the other fields come and go with the
    // columns the dataset finds when it opens.
    Field(Dataset *dataset, const QString &fieldName, FieldKind kind);

    Dataset *dataset() const { return m_dataset; }
    QString fieldName() const { return m_fieldName; }
    FieldKind kind() const { return m_kind; }

    // The current row's value (null when the dataset has no current row).
    QVariant value() const;
    bool isNull() const;
    // Converted to the field's kind; throws DatabaseError when it does not
    // convert or the dataset is not editing, and then nothing changes.
    void setValue(const QVariant &value);
    void clear();

    // The value as a grid shows it: "1.234,50", "31/01/2025", "Sí".
    QString displayText() const;
    // The value as an editor edits it: "1234,5", "31/01/2025 10:30:00".
    QString text() const;
    // What an editor calls with the typed text.
    void setText(const QString &text);
    // The ordinary conversion from text: an empty text makes the value null,
    // anything else is read in the field's kind under Spanish conventions
    // (decimal comma, dd/MM/yyyy). Throws DatabaseError when it does not read.
    void setAsText(const QString &text);

    // Replaces the ordinary conversion of setText(); an empty setter restores it.
    void setTextSetter(TextSetter setter);

private:
    friend class Dataset;
    Field(Dataset *dataset, const QString &fieldName, FieldKind kind, bool declared);

    Dataset *m_dataset;
    QString m_fieldName;
    FieldKind m_kind;
    TextSetter m_textSetter;
};
