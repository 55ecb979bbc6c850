/*
 * Checks what start-up does before any window: it makes the executable's folder current, installs
 * Qt's own Spanish translations, and ends runVestamar with status 1 when the database file is
 * damaged. The tests create vestamar.db beside the executable, so init and cleanup remove it
 * together with its -wal and -shm companions, giving each test the same empty start.
 */
#include "app/StartUp.h"
#include "data/UdataModule.h"
#include "support/ScriptedResponder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Start-up works in the executable's folder, whatever folder it was started from.
class TestStartUp : public QObject
{
    Q_OBJECT

private:
    QString databaseBesideExecutable() const
    {
        return QDir(QApplication::applicationDirPath()).filePath("vestamar.db");
    }

    void removeDatabase()
    {
        // The write-ahead log and shared-memory files go too, so a log left by one test is never
        // applied to the next test's file.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(databaseBesideExecutable() + QLatin1String(suffix));
    }

private slots:
    void init() { removeDatabase(); }
    void cleanup() { removeDatabase(); }

    void findsTheDatabaseBesideTheExecutable()
    {
        QTemporaryDir elsewhere;
        // The run first moves to an unrelated folder, so the test proves the path does not come
        // from where the program was started; no database may appear in that folder.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        makeExecutableFolderCurrent();
        TDataModule2 dataModule;
        QCOMPARE(QFileInfo(dataModule.databasePath()).canonicalFilePath(),
                 QFileInfo(databaseBesideExecutable()).canonicalFilePath());
        QVERIFY(!QFile::exists(QDir(elsewhere.path()).filePath("vestamar.db")));
    }

    // Qt's own buttons and dialogs speak Spanish once Qt's translations are in.
    void qtDialogsShowSpanishTexts()
    {
        QApplication *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        // Returns false when the qtbase_es translation cannot be loaded.
        QVERIFY2(installQtSpanishTranslations(*app), "qtbase_es is missing: scripts/install-deps installs it");
        QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
        // The '&' mnemonic markers are removed before comparing.
        QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Sí"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
    }

    // A database the program cannot use stops the start-up with an error box
    // and a failure status, before any window shows.
    void anUnusableDatabaseEndsTheStartUp()
    {
        QFile damaged(databaseBesideExecutable());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' carry no valid SQLite header, so the program cannot use the file.
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();

        ScriptedResponder responder;
        QApplication *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        // The responder catches the error box, so exactly one Error message is expected; the last
        // check passes when no top-level widget exists or none is visible.
        QCOMPARE(runVestamar(*app), 1);
        QCOMPARE(responder.messages().size(), 1);
        QCOMPARE(responder.messages().first().kind, MessageKind::Error);
        QVERIFY(QApplication::topLevelWidgets().isEmpty()
                || std::none_of(QApplication::topLevelWidgets().begin(),
                                QApplication::topLevelWidgets().end(),
                                [](QWidget *w) { return w->isVisible(); }));
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
