/*
 * Tests against a live PostgreSQL server, reached through PostgresTestServer and
 * TestServerSettings. Each test that needs a database takes a fresh one from newDatabase, which
 * records it for cleanupTestCase to drop. TDataModule2 is opened on a server DatabaseLocation, and
 * onServer reads what it wrote through a separate connection, so the checks do not rely on the
 * module. The migration tests hand the module extra SchemaMigration steps numbered above the
 * program's version. The loss test ends the module's server session from outside and follows the
 * failed save and the reconnect.
 */
#include "data/DatabaseServer.h"
#include "data/SchemaMigration.h"
#include "data/UdataModule.h"
#include "dataset/ConnectionLoss.h"
#include "dataset/DatabaseError.h"
#include "dataset/Table.h"
#include "support/PostgresTestServer.h"
#include "support/TestServerSettings.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Registered so the reason can be a column of the test data.
Q_DECLARE_METATYPE(DatabaseServerError::Reason)

// The program's database on a PostgreSQL server: connecting (and telling
// why it cannot), making the schema on an empty database, the schema's
// version, and a connection the server drops in the middle of work.
class TestDatabaseServer : public QObject
{
    Q_OBJECT

private:
    // Every database made here, dropped in cleanupTestCase even when a test failed.
    QStringList m_databases;

    QString newDatabase(const QString &purpose)
    {
        const QString name = PostgresTestServer::createDatabase(purpose);
        m_databases.append(name);
        return name;
    }

    // Runs statements on a database through a connection of the test's own.
    static QVariant onServer(const QString &database, const QStringList &statements)
    {
        // Gives the first column of the last statement's first row, or an invalid QVariant when
        // that statement had no rows. A failed open or statement gives its error text in angle
        // brackets.
        const QString name = QStringLiteral("test-side");
        QVariant last;
        {
            QSqlDatabase db = PostgresTestServer::connection(name, database);
            if (!db.open())
                return QStringLiteral("<%1>").arg(db.lastError().text());
            for (const QString &statement : statements) {
                QSqlQuery query(db);
                if (!query.exec(statement))
                    return QStringLiteral("<%1>").arg(query.lastError().text());
                // An UPDATE or any other statement with no result row leaves an invalid QVariant.
                last = query.next() ? query.value(0) : QVariant();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return last;
    }

    // The version the program's own steps reach. The extra steps below are numbered after it.
    static int currentVersion() { return SchemaMigration::currentVersion(SchemaMigration::programSteps()); }

    // The first step adds a nota column at current + 1. When secondFails, a second step at current
    // + 2 alters a table that does not exist, so it fails after the first has already run.
    static QList<SchemaMigration> stepsAddingNote(bool secondFails)
    {
        QList<SchemaMigration> steps{
            {currentVersion() + 1, QStringLiteral("añadir la columna «nota» a los clientes"),
             [](const QSqlDatabase &db) {
                 SchemaMigration::execute(db, QStringLiteral("ALTER TABLE clientes ADD COLUMN nota TEXT"));
             }},
        };
        if (secondFails) {
            steps.append({currentVersion() + 2, QStringLiteral("un paso que falla"), [](const QSqlDatabase &db) {
                              SchemaMigration::execute(db, QStringLiteral("ALTER TABLE no_existe ADD COLUMN x TEXT"));
                          }});
        }
        return steps;
    }

private slots:
    void initTestCase()
    {
        const QString missing = PostgresTestServer::missingReason();
        // A missing server or TCP password stops the whole run here, with the reason, instead of
        // every test failing on its own.
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY2(!TestServerSettings::tcpPassword().isEmpty(),
                 "VESTAMAR_TEST_PG_TCP is not set: run the tests through scripts/with-postgres");
    }

    void cleanupTestCase()
    {
        for (const QString &database : std::as_const(m_databases))
            PostgresTestServer::dropDatabase(database);
    }

    void connectionRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<DatabaseServerError::Reason>("reason");
        QTest::addColumn<QString>("message");

        using R = DatabaseServerError::Reason;
        // {host} and {port} are filled with the socket settings' host and port when the row runs,
        // so the expected texts hold wherever the test server listens.
        QTest::newRow("no server on the socket's port")
            << "socket port" << R::Unreachable << "No se puede conectar con el servidor {host}:1: compruebe que está en marcha "
                                                  "y que la dirección y el puerto son correctos.";
        QTest::newRow("no server on the TCP port")
            << "tcp port" << R::Unreachable << "No se puede conectar con el servidor 127.0.0.1:1: compruebe que está en "
                                               "marcha y que la dirección y el puerto son correctos.";
        QTest::newRow("unknown host")
            << "host" << R::Unreachable << "No se puede conectar con el servidor servidor-que-no-existe.invalid:5432: "
                                           "compruebe que está en marcha y que la dirección y el puerto son correctos.";
        QTest::newRow("missing database")
            << "database" << R::DatabaseMissing << "La base de datos no_existe no existe en el servidor {host}:{port}: compruebe "
                                                   "su nombre o pida al administrador que la cree (vacía; el programa "
                                                   "crea sus tablas).";
        QTest::newRow("wrong password")
            << "password" << R::PasswordRefused << "El servidor 127.0.0.1:{port} no acepta la contraseña del usuario "
                                                   "vestamar_oficina: escríbala de nuevo o revise el archivo de "
                                                   "contraseñas de PostgreSQL (~/.pgpass).";
        // The no-password row expects the same reason and text as a wrong password.
        QTest::newRow("no password anywhere")
            << "no password" << R::PasswordRefused << "El servidor 127.0.0.1:{port} no acepta la contraseña del usuario "
                                                      "vestamar_oficina: escríbala de nuevo o revise el archivo de "
                                                      "contraseñas de PostgreSQL (~/.pgpass).";
        // This message ends with the server's own error text, passed through unchanged.
        QTest::newRow("unknown user")
            << "user" << R::UserRefused << "El servidor {host}:{port} no admite al usuario nadie en la base de datos vestamar: "
                                           "role \"nadie\" does not exist";
    }
    void connectionRefused()
    {
        QFETCH(QString, kind);
        QFETCH(DatabaseServerError::Reason, reason);
        QFETCH(QString, message);

        const ServerSettings socket = TestServerSettings::socket(QStringLiteral("vestamar"));
        // Only the two password rows use the TCP settings. The socket settings also supply the
        // values for the placeholders in every message.
        ServerSettings settings = kind == u"password" || kind == u"no password" ? TestServerSettings::tcp(QStringLiteral("vestamar"))
                                                                                  : socket;
        QString password;
        QTemporaryDir home;
        // No password file of the user running the tests may answer.
        qputenv("PGPASSFILE", home.filePath(QStringLiteral("no-pgpass")).toLocal8Bit());
        if (kind == u"socket port")
            settings.port = 1;
        else if (kind == u"tcp port")
            settings = {QStringLiteral("127.0.0.1"), 1, QStringLiteral("vestamar"), QStringLiteral("vestamar")};
        else if (kind == u"host")
            settings = {QStringLiteral("servidor-que-no-existe.invalid"), 5432, QStringLiteral("vestamar"), QString()};
        else if (kind == u"database")
            settings.database = QStringLiteral("no_existe");
        else if (kind == u"password")
            password = QStringLiteral("equivocada");
        else if (kind == u"user")
            settings.user = QStringLiteral("nadie");

        try {
            TDataModule2 dm(DatabaseLocation::server(settings), password);
            QFAIL("the connection was accepted");
        } catch (const DatabaseServerError &error) {
            // Both the full text and the reason must match, so callers can rely on either.
            QCOMPARE(error.message(), QString(message).replace(QStringLiteral("{host}"), socket.host)
                                          .replace(QStringLiteral("{port}"), QString::number(socket.port)));
            QCOMPARE(error.reason(), reason);
        }
        qunsetenv("PGPASSFILE");
    }

    // libpq takes the password from the user's password file by itself.
    void passwordFromThePasswordFile()
    {
        const QString database = newDatabase(QStringLiteral("pgpass"));
        // The TCP user is given the new database so it can log in to it.
        TestServerSettings::giveToTcpUser(database);
        const ServerSettings settings = TestServerSettings::tcp(database);
        QTemporaryDir home;
        QFile file(home.filePath(QStringLiteral("pgpass")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One line in the libpq password-file form host:port:database:user:password, matching
        // exactly these settings.
        file.write(QStringLiteral("%1:%2:%3:%4:%5\n")
                       .arg(settings.host)
                       .arg(settings.port)
                       .arg(database, settings.user, TestServerSettings::tcpPassword())
                       .toUtf8());
        // libpq ignores a password file that group or others can read, so it is made owner-only.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.close();
        qputenv("PGPASSFILE", file.fileName().toLocal8Bit());
        try {
            // No password is passed, so a successful open shows it came from the file.
            TDataModule2 dm{DatabaseLocation::server(settings)};
            QVERIFY(dm.ADOTableMoneda->isActive());
            QCOMPARE(dm.ADOTableMoneda->recordCount(), 1);
        } catch (const DatabaseError &error) {
            QFAIL(qPrintable(error.message()));
        }
        qunsetenv("PGPASSFILE");
    }

    // The first start makes the schema with the program's version; the next
    // one opens it as it is, with what the first one wrote.
    void schemaMadeThenOpenedAgain()
    {
        const QString database = newDatabase(QStringLiteral("firststart"));
        const DatabaseLocation location = DatabaseLocation::server(TestServerSettings::socket(database));
        {
            TDataModule2 dm(location);
            QVERIFY(dm.isServer());
            // A server database has no file, so its path is empty.
            QCOMPARE(dm.databasePath(), QString());
            // The six rows of the periodicidad table come with the schema on the first start.
            QCOMPARE(dm.ADOTablePeriodicidad->recordCount(), 6);
            dm.ADOTableCliente->insert();
            // Accented letters and a comma, checked after reopening to come back exactly as
            // written.
            dm.ADOTableCliente->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Núñez y Peña, S.L."));
            dm.ADOTableCliente->post();
        }
        QCOMPARE(onServer(database, {QStringLiteral("SELECT version FROM vestamar_version")}).toInt(), currentVersion());
        TDataModule2 dm(location);
        QCOMPARE(dm.ADOTableCliente->recordCount(), 1);
        QCOMPARE(dm.ADOTableCliente->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Núñez y Peña, S.L."));
        QCOMPARE(dm.ADOTablePeriodicidad->recordCount(), 6);
        // Still one version row after the second start: opening an up-to-date schema adds none.
        QCOMPARE(onServer(database, {QStringLiteral("SELECT count(*) FROM vestamar_version")}).toInt(), 1);
    }

    void newerSchemaRefusedUntouched()
    {
        const QString database = newDatabase(QStringLiteral("newer"));
        const DatabaseLocation location = DatabaseLocation::server(TestServerSettings::socket(database));
        { TDataModule2 dm(location); }
        // The stored version is raised one above what the program knows.
        onServer(database, {QStringLiteral("UPDATE vestamar_version SET version = %1").arg(currentVersion() + 1)});
        try {
            TDataModule2 dm(location);
            QFAIL("a newer schema was opened");
        } catch (const DatabaseError &error) {
            // The refusal gives the stored and known versions and the server's description.
            QVERIFY2(error.message().contains(QStringLiteral("es de la versión %1, más nueva que la que conoce este programa (%2)")
                                                  .arg(currentVersion() + 1)
                                                  .arg(currentVersion())),
                     qPrintable(error.message()));
            QVERIFY(error.message().contains(location.serverSettings().description()));
        }
        // The raised version is still stored, so the refused start wrote nothing to it.
        QCOMPARE(onServer(database, {QStringLiteral("SELECT version FROM vestamar_version")}).toInt(), currentVersion() + 1);
    }

    // The steps and the new version in one transaction: all or nothing.
    void olderSchemaBroughtUpToDate_data()
    {
        QTest::addColumn<bool>("secondFails");
        QTest::newRow("every step runs") << false;
        QTest::newRow("a step fails") << true;
    }
    void olderSchemaBroughtUpToDate()
    {
        QFETCH(bool, secondFails);
        const QString database = newDatabase(secondFails ? QStringLiteral("upfail") : QStringLiteral("up"));
        const DatabaseLocation location = DatabaseLocation::server(TestServerSettings::socket(database));
        {
            TDataModule2 dm(location);
            // A client written before migration, to show a migration keeps existing rows.
            dm.ADOTableCliente->insert();
            dm.ADOTableCliente->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Cliente"));
            dm.ADOTableCliente->post();
        }
        // Counts the nota column through information_schema, so its presence is checked on the
        // server itself.
        const QString noteColumns = QStringLiteral("SELECT count(*) FROM information_schema.columns "
                                                   "WHERE table_name = 'clientes' AND column_name = 'nota'");
        if (secondFails) {
            try {
                TDataModule2 dm(location, stepsAddingNote(true));
                QFAIL("a failing step was taken for done");
            } catch (const DatabaseError &error) {
                // The message names the server, the version of the failing step and that step's
                // description.
                QVERIFY2(error.message().startsWith(QStringLiteral("No se pudo actualizar la base de datos %1 a la versión %2 (un paso que falla)")
                                                        .arg(location.serverSettings().description())
                                                        .arg(currentVersion() + 2)),
                         qPrintable(error.message()));
            }
            QCOMPARE(onServer(database, {QStringLiteral("SELECT version FROM vestamar_version")}).toInt(), currentVersion());
            // The nota column is absent even though its step ran before the failing one.
            QCOMPARE(onServer(database, {noteColumns}).toInt(), 0);
        } else {
            TDataModule2 dm(location, stepsAddingNote(false));
            // After migrating, the module's table sees the new column, keeps the client, and the
            // stored version has moved up one.
            QVERIFY(dm.ADOTableCliente->hasField(QStringLiteral("nota")));
            QCOMPARE(dm.ADOTableCliente->recordCount(), 1);
            QCOMPARE(onServer(database, {QStringLiteral("SELECT version FROM vestamar_version")}).toInt(), currentVersion() + 1);
        }
    }

    void closeAndOpenAgain()
    {
        const QString database = newDatabase(QStringLiteral("reopen"));
        TDataModule2 dm(DatabaseLocation::server(TestServerSettings::socket(database)));
        dm.closeDatabase();
        // closeDatabase deactivates the tables and closes the connection; openDatabase brings both
        // back with their data.
        QVERIFY(!dm.ADOTableMoneda->isActive());
        QVERIFY(!dm.connection().isOpen());
        dm.openDatabase();
        QVERIFY(dm.ADOTableMoneda->isActive());
        QCOMPARE(dm.ADOTableMoneda->fieldValue(QStringLiteral("codigo")).toString(), QStringLiteral("EUR"));
    }

    // Another session ends this one between the edit and the save: the save
    // fails in Spanish with the edit kept; once reconnected it saves.
    void connectionLostBetweenEditAndSave()
    {
        const QString database = newDatabase(QStringLiteral("lost"));
        TDataModule2 dm(DatabaseLocation::server(TestServerSettings::socket(database)));
        // On a working connection, reconnectIfLost does nothing and returns false.
        QVERIFY(!dm.reconnectIfLost());
        Table &clients = *dm.ADOTableCliente;
        clients.insert();
        clients.setFieldValue(QStringLiteral("nombre"), QStringLiteral("Antes"));
        clients.post();
        clients.edit();
        clients.setFieldValue(QStringLiteral("nombre"), QStringLiteral("Después"));

        QSqlQuery pid(dm.connection());
        QVERIFY(pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next());
        // pg_terminate_backend, run from another session, returns true once it has ended the
        // module's backend.
        QCOMPARE(onServer(database, {QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.value(0).toLongLong())}).toBool(),
                 true);
        // Nothing is known before a statement meets the dropped session.
        QVERIFY(!isConnectionLost(dm.connection()));

        try {
            clients.post();
            QFAIL("the save went through a dropped connection");
        } catch (const DatabaseError &error) {
            // The error text is exactly the program's connection-lost message.
            QCOMPARE(error.message(), connectionLostMessage());
        }
        // The failed save leaves the record in Edit with the new name, so the user's change is not
        // lost.
        QCOMPARE(clients.state(), Dataset::State::Edit);
        QCOMPARE(clients.fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Después"));
        QVERIFY(isConnectionLost(dm.connection()));

        // Reconnecting returns true, and the kept edit is then saved through the new connection.
        QVERIFY(dm.reconnectIfLost());
        clients.post();
        QCOMPARE(clients.state(), Dataset::State::Browse);
        // The server holds the edited name, read through the test's own connection.
        QCOMPARE(onServer(database, {QStringLiteral("SELECT nombre FROM clientes")}).toString(), QStringLiteral("Después"));
        // The rows are paged again through the statements made anew.
        clients.insert();
        clients.setFieldValue(QStringLiteral("nombre"), QStringLiteral("Otro"));
        clients.post();
        clients.first();
        // Both rows are counted after moving to the first record. A further reconnectIfLost
        // returns false, as the new connection works.
        QCOMPARE(clients.recordCount(), 2);
        QVERIFY(!dm.reconnectIfLost());
    }
};

QTEST_GUILESS_MAIN(TestDatabaseServer)
#include "tst_databaseserver.moc"
