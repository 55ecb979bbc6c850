#pragma once

#include "dataset/FieldKind.h"

#include <QString>
#include <QVariant>

// How values move between a field's kind, what the database stores and what
// the user types. Reading is lenient (a file may hold what another program
// wrote): a stored value that does not read in the field's kind is given back
// as stored, and the dataset refuses to pass a date on that way. Writing is
// strict and throws DatabaseError naming the field.
namespace FieldConversion {

// The kind of a column from its declared type ("MONEY", "VARCHAR(20)", ...).
FieldKind kindOfDeclaredType(const QString &declaredType, bool integerPrimaryKey);

// A value as the database gave it, in the field's kind; null stays null, and
// a value that does not read in that kind stays as it came.
QVariant fromStorage(FieldKind kind, const QVariant &stored);
// A value of the field's kind as the database stores it.
QVariant toStorage(FieldKind kind, const QVariant &value);

// Any value written to a field, converted to the field's kind.
QVariant convert(FieldKind kind, const QVariant &value, const QString &fieldName);
// Typed text read in the field's kind; an empty text is null.
QVariant fromText(FieldKind kind, const QString &text, const QString &fieldName);

// The value as the grid and the bound editors show it while browsing:
// "1.234,50", "31/01/2025", "Sí".
QString displayText(FieldKind kind, const QVariant &value);
QString editText(FieldKind kind, const QVariant &value);

} // namespace FieldConversion
