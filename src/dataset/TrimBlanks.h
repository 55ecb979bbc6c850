#pragma once

#include <QString>

// The text without the blanks and control characters at either end, the way
// typed or pasted codes and names may carry them.
QString trimBlanksAndControls(const QString &text);
