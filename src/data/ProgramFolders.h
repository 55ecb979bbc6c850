#pragma once

#include <QString>

// Where the program's files are. Run from its build folder, the templates and
// the database sit beside the executable. Installed (the executable in
// <prefix>/bin and the templates in <prefix>/share/vestamar), the executable's
// folder is not the user's to write in: the database lives in the user's data
// folder, and a template the user edited there is preferred to the installed one.
class ProgramFolders
{
public:
    // The folder of the running executable.
    ProgramFolders();
    explicit ProgramFolders(const QString &executableFolder);

    bool isInstalled() const { return !m_sharedFolder.isEmpty(); }
    // <prefix>/share/vestamar; empty when not installed.
    QString sharedFolder() const { return m_sharedFolder; }
    // The per-user data folder (QStandardPaths::AppDataLocation).
    static QString userDataFolder();

    // Installed: vestamar.db in the user's data folder, which is created when
    // missing. Otherwise the database file of the current folder, as
    // DatabaseFile::defaultPath() chooses it.
    QString databasePath() const;
    // Installed: the user's own copy of the template when there is one,
    // otherwise the installed one. Otherwise the one beside the executable.
    QString templatePath(const QString &fileName) const;

private:
    QString m_executableFolder;
    QString m_sharedFolder;
};
