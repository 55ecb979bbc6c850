#pragma once

#include "app/CommandLine.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QApplication;
class TDataModule2;

// Start-up after the application object: the Spanish locale (decimal comma),
// the title, the executable's folder as the
// current one, the data module on the database of --database or of the
// user's settings (the file ProgramFolders chooses when none; a server's
// password asked while the server refuses it), the main window, the day's copy of the database, then the event loop; or, for
// --print-bill, the bill's PDF instead of the window. A failure before the window shows is
// reported in an error box and ends the program with a non-zero status.
int runVestamar(QApplication &app, const CommandLine &line = CommandLine());

// The database of --database, or else the one the user chose in "Base de
// datos...", or else the file ProgramFolders chooses (given as its path).
DatabaseLocation startUpLocation(const CommandLine &line);

// The password of a server's user, or nothing when the user gives up;
// failure is why the last one was refused (empty the first time).
using PasswordQuestion = std::function<std::optional<QString>(const ServerSettings &settings, const QString &failure)>;

// The data module on location. While the server refuses the password (none
// at first: libpq looks in the user's password file), askPassword is asked
// for one; nothing when it gives none. Throws DatabaseError otherwise.
std::unique_ptr<TDataModule2> openDataModule(const DatabaseLocation &location, const PasswordQuestion &askPassword);

// Makes the executable's folder the current one, so the database beside the
// program is found whatever folder it was started from. Throws DatabaseError
// when the folder cannot be entered.
void makeExecutableFolderCurrent();

// Loads Qt's own Spanish texts (the buttons of message boxes, the file and
// print dialogs) from Qt's translations folder; false when they are not
// installed, and Qt's dialogs then stay in English.
bool installQtSpanishTranslations(QApplication &app);
