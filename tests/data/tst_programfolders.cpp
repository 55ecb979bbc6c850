/*
 * Checks how ProgramFolders tells a build layout from an installed one, given only the program's
 * folder, and where it then finds the database and the templates. Each test builds a throwaway
 * folder tree with touch, constructs ProgramFolders on it and compares the paths it returns. Test
 * mode of QStandardPaths keeps userDataFolder away from the real user's data. cleanup removes that
 * folder after every test, so a user template left by one test cannot change the next.
 */
#include "data/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Where the program looks for its database and templates: beside itself in a
// build folder, in the user's data folder and share/vestamar when installed.
class TestProgramFolders : public QObject
{
    Q_OBJECT

private:
    // Creates an empty file, making any missing parent folders first. A failed open ends only this
    // helper, not the calling test, though the failure is still recorded.
    static void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        // Test mode makes QStandardPaths return test-only locations, so the user data folder that
        // is written and removed below is never the real one.
        QStandardPaths::setTestModeEnabled(true);
        // The standard per-application locations are built from these names, so they are set
        // before any test asks for a folder.
        QCoreApplication::setOrganizationName("Vestamar");
        QCoreApplication::setApplicationName("Vestamar");
    }
    void cleanup()
    {
        // Runs after every test, passed or not; the second test relies on it when it checks that
        // the user folder is absent.
        QDir(ProgramFolders::userDataFolder()).removeRecursively();
    }

    void aBuildFolderKeepsEverythingBesideTheProgram()
    {
        QTemporaryDir build;
        touch(build.filePath("design.rtm"));
        const ProgramFolders folders(build.path());
        QVERIFY(!folders.isInstalled());
        // In a build layout the template is taken from beside the program folder.
        QCOMPARE(folders.templatePath("design.rtm"), build.filePath("design.rtm"));
        // A user's template counts only for an installed program.
        touch(QDir(ProgramFolders::userDataFolder()).filePath("design.rtm"));
        QCOMPARE(folders.templatePath("design.rtm"), build.filePath("design.rtm"));
    }

    void anInstalledProgramUsesTheSharedAndTheUsersFolders()
    {
        QTemporaryDir prefix;
        // The program folder is prefix/bin, and being installed is judged from
        // prefix/share/vestamar, which must hold the templates, as the last test shows.
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        touch(prefix.filePath("share/vestamar/design.rtm"));
        touch(prefix.filePath("share/vestamar/formato.rtm"));
        const ProgramFolders folders(prefix.filePath("bin"));
        QVERIFY(folders.isInstalled());
        // Compared after cleanPath, so the returned path carries no '..' left over from stepping
        // up out of bin.
        QCOMPARE(folders.sharedFolder(), QDir::cleanPath(prefix.filePath("share/vestamar")));

        const QString userFolder = ProgramFolders::userDataFolder();
        // Asking for the database path must create the user folder, so the folder is checked
        // absent before the call and present after it.
        QVERIFY(!QDir(userFolder).exists());
        QCOMPARE(folders.databasePath(), QDir(userFolder).filePath("vestamar.db"));
        QVERIFY(QDir(userFolder).exists());

        // With no user copy the shared template is used. Once the user has a design.rtm, that copy
        // wins, while formato.rtm, which has no user copy, still comes from the shared folder.
        QCOMPARE(folders.templatePath("design.rtm"), QDir::cleanPath(prefix.filePath("share/vestamar/design.rtm")));
        touch(QDir(userFolder).filePath("design.rtm"));
        QCOMPARE(folders.templatePath("design.rtm"), QDir(userFolder).filePath("design.rtm"));
        QCOMPARE(folders.templatePath("formato.rtm"), QDir::cleanPath(prefix.filePath("share/vestamar/formato.rtm")));
    }

    // A share/vestamar without the templates is not this program's installation.
    void aShareFolderWithoutTemplatesIsNoInstallation()
    {
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        QVERIFY(QDir(prefix.path()).mkpath("share/vestamar"));
        QVERIFY(!ProgramFolders(prefix.filePath("bin")).isInstalled());
    }
};

QTEST_GUILESS_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"
