#pragma once

#include "dataset/Money.h"

#include <QString>

// An amount as a Spanish clerk types it into an editor. A comma is always the
// decimal mark, and then every dot groups thousands ("1.234,56"). Without a
// comma a dot is the decimal mark when one or two digits follow it, or more
// than three ("12.5", "1234.5678": the numeric keypad's decimal key), and
// groups thousands when the digits fall in threes ("1.000", "1.000.000"); one
// dot followed by exactly three digits is read as thousands, as a Spanish
// reader reads it. An optional sign leads; blanks around are ignored.
//
// Dots that do not group in threes ("1.23.456", "1234.567", "0.500"), two
// commas, letters or an amount beyond Money's range are no amount: never a
// guess, so that a mistyped amount cannot reach a bill unnoticed.
struct TypedAmount
{
    enum class Reading { Empty, Amount, NotAnAmount };

    Reading reading = Reading::Empty;
    // Only meaningful when reading is Amount.
    Money amount;

    bool isAmount() const { return reading == Reading::Amount; }

    static TypedAmount read(const QString &text);
};
