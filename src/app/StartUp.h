#pragma once

class QApplication;

// Start-up after the application object: the Spanish locale (decimal comma),
// the title, the executable's folder as the current one, the data module, the
// main window, then the event loop. A failure before the window shows is
// reported in an error box and ends the program with a non-zero status.
int runVestamar(QApplication &app);

// Makes the executable's folder the current one, so the database beside the
// program is found whatever folder it was started from. Throws DatabaseError
// when the folder cannot be entered.
void makeExecutableFolderCurrent();

// Loads Qt's own Spanish texts (the buttons of message boxes, the file and
// print dialogs) from Qt's translations folder; false when they are not
// installed, and Qt's dialogs then stay in English.
bool installQtSpanishTranslations(QApplication &app);
