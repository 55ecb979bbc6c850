#include "app/CommandLine.h"
#include "app/DatabaseDialog.h"
#include "app/StartUp.h"
#include "data/ProgramFolders.h"
#include "dataset/ConnectionLoss.h"
#include "dataset/DataSource.h"
#include "dataset/DatabaseError.h"
#include "dataset/Table.h"
#include "support/MainWindowFixture.h"
#include "support/PostgresTestServer.h"
#include "support/TestServerSettings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QStandardPaths>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// Which database the program uses, chosen once per user (Fichero > "Base de
// datos...") or for one run (--database), shown in the status bar; what does
// not apply on a server; and a connection the server drops while a clerk
// works.
class TestDatabaseChoice : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_settingsDir;

    const QString ServerBackups = QStringLiteral("La base de datos está en un servidor PostgreSQL: se aplican las "
                                                 "copias de seguridad del propio servidor.");

    // Runs work on the dialog once it is open; it must close it.
    static void whenDialogOpens(const std::function<void(DatabaseDialog *)> &work, bool &seen)
    {
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, work, &seen] {
            auto *dialog = qobject_cast<DatabaseDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            seen = true;
            work(dialog);
        });
        timer->start();
    }

    static void fillServer(DatabaseDialog *dialog, const ServerSettings &server)
    {
        dialog->findChild<QRadioButton *>("ServidorPostgreSQL")->click();
        dialog->findChild<QLineEdit *>("Servidor")->setText(server.host);
        dialog->findChild<QSpinBox *>("Puerto")->setValue(server.port);
        dialog->findChild<QLineEdit *>("BaseServidor")->setText(server.database);
        dialog->findChild<QLineEdit *>("Usuario")->setText(server.user);
    }

    static QPushButton *okButton(DatabaseDialog *dialog)
    {
        return dialog->findChild<QDialogButtonBox *>("Botones")->button(QDialogButtonBox::Ok);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setOrganizationName(QStringLiteral("Vestamar"));
        QApplication::setApplicationName(QStringLiteral("Vestamar"));
    }

    void init()
    {
        m_settingsDir = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir->path());
    }

    void cleanup() { m_settingsDir.reset(); }

    void statusBarShowsWhatIsInUse_data() { MainWindowFixture::addEngineRows(); }
    void statusBarShowsWhatIsInUse()
    {
        QFETCH(MainWindowFixture::Engine, engine);
        MainWindowFixture app(engine);
        auto *label = app.find<QLabel>("BaseDatosEnUso");
        QVERIFY(label);
        QVERIFY(label->isVisible());
        if (engine == MainWindowFixture::Engine::Sqlite) {
            QCOMPARE(label->text(), QStringLiteral("Archivo local: %1").arg(QDir::toNativeSeparators(app.dm().databasePath())));
        } else {
            const ServerSettings server = TestServerSettings::socket(app.serverDatabase());
            QCOMPARE(label->text(), QStringLiteral("Servidor PostgreSQL: %1 en %2:%3")
                                        .arg(app.serverDatabase(), server.host)
                                        .arg(server.port));
        }
        // A message in the status bar leaves it in place.
        app.window().statusBar()->showMessage(QStringLiteral("Otro aviso"));
        QVERIFY(label->isVisible());
    }

    // A server's database has the server's own backups: the entries say so
    // and do nothing, and no day's copy is attempted.
    void backupEntriesOnAServer_data() { MainWindowFixture::addEngineRows(); }
    void backupEntriesOnAServer()
    {
        QFETCH(MainWindowFixture::Engine, engine);
        const bool server = engine == MainWindowFixture::Engine::Postgres;
        MainWindowFixture app(engine);
        for (const char *name : {"CopiaSeguridad1", "RestaurarCopia1"}) {
            auto *entry = app.find<QAction>(name);
            QCOMPARE(entry->isEnabled(), !server);
            QCOMPARE(entry->toolTip() == ServerBackups, server);
            QCOMPARE(entry->statusTip() == ServerBackups, server);
        }
        if (!server)
            return;
        app.window().CopiaSeguridad1Click();
        app.window().RestaurarCopia1Click();
        QCOMPARE(app.responder().takeTexts(), QStringList({ServerBackups, ServerBackups}));
        app.window().makeDailyBackup(QDate(2026, 3, 2));
        QCOMPARE(app.window().statusBar()->currentMessage(), ServerBackups);
    }

    // The dialog stores the choice per user, never a password, and shows it
    // again the next time.
    void dialogStoresTheChoice()
    {
        MainWindowFixture app;
        const ServerSettings office{QStringLiteral("oficina"), 5433, QStringLiteral("letras"), QStringLiteral("ana")};
        bool seen = false;
        whenDialogOpens([&](DatabaseDialog *dialog) {
            QVERIFY(dialog->findChild<QRadioButton *>("ArchivoLocal")->isChecked());
            QVERIFY(!dialog->findChild<QLineEdit *>("Servidor")->isEnabled());
            fillServer(dialog, office);
            QVERIFY(!dialog->findChild<QLineEdit *>("RutaArchivo")->isEnabled());
            okButton(dialog)->click();
        }, seen);
        QVERIFY(app.trigger("BaseDatos1"));
        QVERIFY(seen);
        QCOMPARE(app.responder().takeTexts(), QStringList({"El cambio se aplicará la próxima vez que inicie Vestamar."}));
        {
            QSettings settings;
            QCOMPARE(DatabaseLocation::load(settings), DatabaseLocation::server(office));
            for (const QString &key : settings.allKeys())
                QVERIFY2(!key.contains(QStringLiteral("contra")) && !key.contains(QStringLiteral("pass")), qPrintable(key));
        }

        // Shown again as stored; a file chosen with Examinar replaces it.
        const QString chosenFile = QDir(m_settingsDir->path()).filePath(QStringLiteral("otra.db"));
        app.responder().nextFileName(chosenFile);
        seen = false;
        whenDialogOpens([&](DatabaseDialog *dialog) {
            QCOMPARE(dialog->chosen(), DatabaseLocation::server(office));
            QCOMPARE(dialog->findChild<QSpinBox *>("Puerto")->value(), 5433);
            dialog->findChild<QRadioButton *>("ArchivoLocal")->click();
            dialog->findChild<QPushButton *>("Examinar")->click();
            QCOMPARE(dialog->findChild<QLineEdit *>("RutaArchivo")->text(), QDir::toNativeSeparators(chosenFile));
            okButton(dialog)->click();
        }, seen);
        QVERIFY(app.trigger("BaseDatos1"));
        QVERIFY(seen);
        QSettings settings;
        QCOMPARE(DatabaseLocation::load(settings), DatabaseLocation::file(chosenFile));
    }

    // A server without its address or database is not accepted; Cancel
    // stores nothing.
    void dialogRefusesAnIncompleteServer()
    {
        MainWindowFixture app;
        bool seen = false;
        whenDialogOpens([&](DatabaseDialog *dialog) {
            fillServer(dialog, {QStringLiteral("oficina"), 5432, QString(), QString()});
            okButton(dialog)->click();
            QVERIFY(dialog->isVisible());
            dialog->reject();
        }, seen);
        QVERIFY(app.trigger("BaseDatos1"));
        QVERIFY(seen);
        QCOMPARE(app.responder().takeTexts(), QStringList({"Escriba el servidor y el nombre de la base de datos."}));
        QSettings settings;
        QVERIFY(settings.allKeys().isEmpty());
    }

    void dialogTestsTheConnection_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("server running") << true;
        QTest::newRow("no server on the port") << false;
    }
    void dialogTestsTheConnection()
    {
        QFETCH(bool, reachable);
        MainWindowFixture app;
        ServerSettings server = TestServerSettings::socket(QStringLiteral("vestamar"));
        if (!reachable)
            server.port = 1;
        bool seen = false;
        whenDialogOpens([&](DatabaseDialog *dialog) {
            fillServer(dialog, server);
            dialog->findChild<QPushButton *>("ProbarConexion")->click();
            dialog->reject();
        }, seen);
        QVERIFY(app.trigger("BaseDatos1"));
        QVERIFY(seen);
        const QString expected = reachable
            ? QStringLiteral("La conexión con el servidor funciona: %1.").arg(server.description())
            : QStringLiteral("No se puede conectar con el servidor %1:1: compruebe que está en marcha y que la "
                             "dirección y el puerto son correctos.")
                  .arg(server.host);
        QCOMPARE(app.responder().takeTexts(), QStringList({expected}));
    }

    // --database wins over the user's choice for its run; with neither, the
    // file ProgramFolders finds.
    void startUpLocation()
    {
        const DatabaseLocation office = DatabaseLocation::server({QStringLiteral("oficina"), 5432, QStringLiteral("letras"), QString()});
        QCOMPARE(::startUpLocation(CommandLine::parse({"vestamar"})), DatabaseLocation::file(ProgramFolders().databasePath()));
        {
            QSettings settings;
            office.store(settings);
        }
        QCOMPARE(::startUpLocation(CommandLine::parse({"vestamar"})), office);
        QCOMPARE(::startUpLocation(CommandLine::parse({"vestamar", "--database", "/srv/otra.db"})),
                 DatabaseLocation::file(QStringLiteral("/srv/otra.db")));
    }

    // The password is asked for while the server refuses the one given; the
    // second question says why the first answer failed.
    void passwordAskedWhileRefused_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("opened");
        QTest::newRow("right at the second try") << QStringList({"equivocada", "<right>"}) << true;
        QTest::newRow("given up") << QStringList({"<none>"}) << false;
    }
    void passwordAskedWhileRefused()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, opened);
        QTemporaryDir home;
        qputenv("PGPASSFILE", home.filePath(QStringLiteral("no-pgpass")).toLocal8Bit());
        static int made = 0;
        const QString database = PostgresTestServer::createDatabase(QStringLiteral("password%1").arg(++made));
        TestServerSettings::giveToTcpUser(database);
        const ServerSettings server = TestServerSettings::tcp(database);
        QStringList failures;
        std::unique_ptr<TDataModule2> dm;
        try {
            dm = openDataModule(DatabaseLocation::server(server), [&](const ServerSettings &asked, const QString &failure) {
                std::optional<QString> answer;
                if (asked == server && !answers.isEmpty()) {
                    const QString next = answers.takeFirst();
                    if (next != u"<none>")
                        answer = next == u"<right>" ? TestServerSettings::tcpPassword() : next;
                }
                failures.append(failure);
                return answer;
            });
        } catch (const DatabaseError &error) {
            QFAIL(qPrintable(error.message()));
        }
        QCOMPARE(bool(dm), opened);
        QVERIFY(answers.isEmpty());
        const QString refused = QStringLiteral("El servidor 127.0.0.1:%1 no acepta la contraseña del usuario "
                                               "vestamar_oficina: escríbala de nuevo o revise el archivo de "
                                               "contraseñas de PostgreSQL (~/.pgpass).")
                                    .arg(server.port);
        QCOMPARE(failures, opened ? QStringList({QString(), refused}) : QStringList({QString()}));
        if (dm)
            QCOMPARE(dm->ADOTableMoneda->recordCount(), 1);
        dm.reset();
        qunsetenv("PGPASSFILE");
        PostgresTestServer::dropDatabase(database);
    }

    // The server ends the clerk's session between the edit and the save: the
    // save says so in Spanish and the typed text stays. Saving again once
    // the server is back reconnects and stores it; while it is still away
    // (its port refuses), the save says so again.
    // Another window of the process, opened and closed meanwhile, leaves
    // the first one's reconnection in place.
    void connectionLostWhileEditing_data()
    {
        QTest::addColumn<bool>("serverAway");
        QTest::addColumn<bool>("otherWindow");
        QTest::newRow("server back at once") << false << false;
        QTest::newRow("server away at the second save") << true << false;
        QTest::newRow("another window came and went") << false << true;
    }
    void connectionLostWhileEditing()
    {
        QFETCH(bool, serverAway);
        QFETCH(bool, otherWindow);
        MainWindowFixture app(MainWindowFixture::Engine::Postgres);
        if (otherWindow)
            TfrmVestamar other(&app.dm());
        app.exec(QStringLiteral("INSERT INTO clientes (nombre, apellidos) VALUES ('Ana', 'Antes')"));
        QVERIFY(app.trigger("GoCliente"));
        QVERIFY(app.trigger("EditClient"));
        auto *surname = app.find<QLineEdit>("cxDBTextEditNombre2Cliente");
        surname->clear();
        QTest::keyClicks(surname, "Nueva");

        QSqlQuery pid(app.dm().connection());
        QVERIFY(pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next());
        {
            QSqlDatabase other = PostgresTestServer::connection(QStringLiteral("other clerk"), app.serverDatabase());
            QVERIFY(other.open());
            QSqlQuery end(other);
            QVERIFY(end.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.value(0).toLongLong())));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other clerk"));

        Dataset &clients = *app.dm().DataSourceCliente->dataset();
        const auto saveFailsKeepingTheEdit = [&] {
            QVERIFY(app.trigger("SaveClient"));
            QCOMPARE(app.responder().takeTexts(), QStringList({connectionLostMessage()}));
            QCOMPARE(clients.state(), Dataset::State::Edit);
            QCOMPARE(surname->text(), QStringLiteral("Nueva"));
            QVERIFY(app.find<QAction>("SaveClient")->isEnabled());
        };
        saveFailsKeepingTheEdit();
        QSqlDatabase connection = app.dm().connection();
        const int port = connection.port();
        if (serverAway) {
            connection.setPort(1);
            saveFailsKeepingTheEdit();
            connection.setPort(port);
        }
        QVERIFY(app.trigger("SaveClient"));
        QCOMPARE(app.responder().takeTexts(), QStringList());
        QCOMPARE(clients.state(), Dataset::State::Browse);
        QCOMPARE(app.window().statusBar()->currentMessage(), QStringLiteral("Se ha restablecido la conexión con el servidor."));
        QSqlQuery stored(app.dm().connection());
        QVERIFY(stored.exec(QStringLiteral("SELECT apellidos FROM clientes")) && stored.next());
        QCOMPARE(stored.value(0).toString(), QStringLiteral("Nueva"));
    }
};

QTEST_MAIN(TestDatabaseChoice)
#include "tst_databasechoice.moc"
