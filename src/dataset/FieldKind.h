#pragma once

// The kind of value a column holds, taken from its declared type in the
// database (MONEY, DATETIME, BOOLEAN, INTEGER, REAL, TEXT). It decides what a
// read gives back and what a write accepts.
enum class FieldKind {
    AutoNumber, // INTEGER PRIMARY KEY: assigned by the database on insert; qint64
    Integer,    // 32-bit whole number; qint64 in a QVariant
    Money,      // Money
    DateTime,   // QDateTime, stored as text 'yyyy-MM-dd HH:mm:ss'
    Boolean,    // bool, stored as 0 or 1
    Real,       // double
    Text,       // QString
    Untyped     // a computed query column: the value as the database gives it
};
