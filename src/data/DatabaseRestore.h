#pragma once

#include <QString>

class TDataModule2;

// Putting a copy of the database in place of the program's database.
class DatabaseRestore
{
public:
    // The replaced file is kept beside the database under its name plus this.
    static constexpr const char *KeptSuffix = ".antes-de-restaurar";

    // Throws DatabaseError with a Spanish message unless the file opens as an
    // SQLite database holding the program's bills table, its schema version
    // is one this program knows (an older one is brought up to date when it
    // is opened), and PRAGMA integrity_check finds it sound.
    static void check(const QString &copyPath);

    // Checks the copy, then replaces the data module's database with it
    // (through SQLite's online backup), keeping the replaced file as
    // <database>.antes-de-restaurar, and opens every dataset again. When
    // anything fails the database is as it was, open, and DatabaseError says
    // why.
    static void restore(TDataModule2 &dataModule, const QString &copyPath);
};
