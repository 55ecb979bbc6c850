#pragma once

#include <QLocale>

// The conventions in which the program writes and reads amounts, numbers,
// dates and month names (decimal comma, "." between thousands), whatever the
// machine's own settings.
const QLocale &spanishLocale();

// How a date is written and typed: 31/01/2025.
inline const QString SpanishDateFormat = QStringLiteral("dd/MM/yyyy");
