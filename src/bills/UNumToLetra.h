#pragma once

#include "dataset/Money.h"

#include <QString>

// The amount of a bill written in upper-case words: the whole units and, when
// there are cents, "CON" ("AMB" in Catalan) followed by the cents as a second
// number. No currency name is written. One blank between words, none at the ends.
//
// The gender agrees with the currency's name. The amount must lie between 0 and 999.999.999.999,99;
// its fraction is rounded half up to whole hundredths, and .995 or more is
// carried into the units.
//
// The language and gender selectors.
namespace AmountWords {
constexpr qint16 Spanish = 1;
constexpr qint16 Catalan = 2;
constexpr qint16 Masculine = 1;
constexpr qint16 Feminine = 2;
} // namespace AmountWords

// Throws OperationAborted for an amount out of range or any other selector.
// Keeps no state; safe to call from any thread.
QString NumToLetra(qint16 language, qint16 gender, Money amount);
