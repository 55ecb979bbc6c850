#pragma once

#include <QString>

// The product's web page, opened from the help menu and the about box.
inline const QString ProductWebAddress = QStringLiteral("https://www.vestamar.es/");

// Asks the desktop to open the page; a failure is ignored, as nothing depends on it.
void openProductWebPage();
