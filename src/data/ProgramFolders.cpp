/*
 * Works out where the database and the templates live, deciding once at construction whether the
 * program runs installed. It runs installed when design.rtm sits in the share folder next to the
 * executable's folder. The constructor stores the executable folder and that shared folder, which
 * is empty when the check fails. databasePath and templatePath then branch on isInstalled at each
 * call.
 */
#include "data/ProgramFolders.h"

#include "data/DatabaseFile.h"
#include "dataset/DatabaseError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The templates are what an installation puts in share/vestamar; a folder
// without them is no installation of this program.
QString installedSharedFolder(const QString &executableFolder)
{
    // The relative path is resolved against the executable folder. cleanPath later turns, for
    // example, /usr/bin/../share/... into /usr/share/.... Only design.rtm counts as proof of an
    // installation.
    const QDir shared(QDir(executableFolder).filePath(QStringLiteral("../share/vestamar")));
    if (!QFileInfo::exists(shared.filePath(QStringLiteral("design.rtm"))))
        return {};
    return QDir::cleanPath(shared.absolutePath());
}

} // namespace

ProgramFolders::ProgramFolders()
    : ProgramFolders(QCoreApplication::applicationDirPath())
{
}

ProgramFolders::ProgramFolders(const QString &executableFolder)
    : m_executableFolder(executableFolder)
    , m_sharedFolder(installedSharedFolder(executableFolder))
{
}

QString ProgramFolders::userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString ProgramFolders::databasePath() const
{
    if (!isInstalled())
        return DatabaseFile::defaultPath();
    const QString folder = userDataFolder();
    // mkpath also succeeds when the folder already exists, so the throw means the folder could not
    // be created.
    if (!QDir().mkpath(folder))
        throw DatabaseError(QStringLiteral("No se pudo crear la carpeta de datos %1.").arg(QDir::toNativeSeparators(folder)));
    return QDir(folder).filePath(QString::fromLatin1(DatabaseFile::FileName));
}

QString ProgramFolders::templatePath(const QString &fileName) const
{
    if (!isInstalled())
        return QDir(m_executableFolder).filePath(fileName);
    const QString own = QDir(userDataFolder()).filePath(fileName);
    // A user's file of the same name shadows the shared one. Existence is checked on every call,
    // so a copy made while the program runs is picked up.
    if (QFileInfo::exists(own))
        return own;
    return QDir(m_sharedFolder).filePath(fileName);
}
