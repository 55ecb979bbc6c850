#pragma once

#include <QString>

// What a new bill proposes: the company and currency of the last bill saved,
// kept in the per-user settings under these names.
namespace BillDefaults {
inline const QString LastCompanySetting = QStringLiteral("LASTEMPRESA");
inline const QString LastCurrencySetting = QStringLiteral("LASTCODMONEDA");
} // namespace BillDefaults
