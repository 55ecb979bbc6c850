/*
 * Tests the command that copies a local SQLite file into a server database, driving it through a
 * ScriptedResponder that supplies the chosen file name and the answers and records every message
 * the command shows. One local file of 700 clients and one bill is built once in initTestCase and
 * shared by all tests. Each test gets a fresh server database and two open tables over it, made in
 * init and dropped in cleanup. A new command is built for each run from that connection and those
 * tables, so after run returns a test can check both the messages and the rows the tables hold.
 */
#include "app/ServerCopyCommand.h"
#include "data/DatabaseFile.h"
#include "dataset/Table.h"
#include "support/MainWindowFixture.h"
#include "support/PostgresTestServer.h"
#include "support/ScriptedResponder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Fails the current test with the statement and the driver's error text. QVERIFY2 returns only
// from this helper, so the calling test goes on, already marked failed.
void exec(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery query(connection);
    QVERIFY2(query.exec(statement), qPrintable(statement + u' ' + query.lastError().text()));
}

// Returns -1 when the query fails or yields no row, so a missing table never passes for an empty
// one. The table name is spliced into the SQL as it is, so it must be a plain identifier.
qint64 count(const QSqlDatabase &connection, const QString &table)
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table)) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

} // namespace

// Fichero → "Copiar datos locales al servidor...": offered only on a server,
// and on one it asks for the file, confirms, copies with a progress dialog
// that can cancel, tells the rows copied per table and shows them. The main
// window does not open on a server yet, so the command runs here over a
// server connection and tables of its own.
class TestServerCopyCommand : public QObject
{
    Q_OBJECT

private:
    // Holds the shared local file and the older copy made from it, for the whole test case.
    QTemporaryDir m_dir;
    QString m_localPath;
    // Kept so cleanup can drop this test's database after its connection is gone, and so the
    // confirmation text can be checked against it.
    QString m_serverDatabase;
    // The command gets raw pointers to these two tables, so they must stay alive through each run;
    // the tests read the copied rows back through them.
    std::unique_ptr<Table> m_clients;
    std::unique_ptr<Table> m_bills;

    // Looks up the connection that PostgresTestServer::schemaDatabase registers under this name in
    // init; outside init and cleanup it finds no valid connection.
    static QSqlDatabase server() { return QSqlDatabase::database(QStringLiteral("server")); }

    // A fresh command for each call, over the current server connection and the two open tables.
    ServerCopyCommand command() { return ServerCopyCommand(server(), {m_clients.get(), m_bills.get()}, nullptr); }

private slots:
    void initTestCase()
    {
        // Stops the whole test case at once if there is no temporary folder or no test server;
        // missingReason is empty only when the server can be used.
        QVERIFY(m_dir.isValid());
        const QString missing = PostgresTestServer::missingReason();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        // The clerk's own file, made and filled as the program would.
        m_localPath = m_dir.filePath(QStringLiteral("vestamar.db"));
        const QString local = DatabaseFile::addConnection(m_localPath);
        DatabaseFile::open(local);
        // Codes 1 to 700, each named 'Cliente N', which is where the summary line "clientes: 700
        // de 700" comes from.
        for (int code = 1; code <= 700; ++code)
            exec(QSqlDatabase::database(local), QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES (%1, 'Cliente %1')").arg(code));
        // The single bill, whose nombre_cliente is read back from the server in
        // copiesAndShowsTheRows.
        exec(QSqlDatabase::database(local), QStringLiteral("INSERT INTO vestamar (codigo, nombre_cliente) VALUES (9, 'Cliente 1')"));
        // The connection is removed so the file is no longer held open when the command opens it.
        DatabaseFile::removeConnection(local);
    }

    void init()
    {
        m_serverDatabase = PostgresTestServer::schemaDatabase(QStringLiteral("server")).databaseName();
        m_clients = std::make_unique<Table>(server(), QStringLiteral("clientes"));
        m_bills = std::make_unique<Table>(server(), QStringLiteral("vestamar"));
        m_clients->open();
        m_bills->open();
    }

    void cleanup()
    {
        // The tables hold queries on the connection, so they go first; Qt warns when a connection
        // still in use is removed.
        m_clients.reset();
        m_bills.reset();
        // Passing false looks the connection up without opening it again just to close it.
        QSqlDatabase::database(QStringLiteral("server"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("server"));
        // Dropped last, because PostgreSQL refuses to drop a database that still has open
        // connections.
        PostgresTestServer::dropDatabase(m_serverDatabase);
    }

    void offeredOnlyOnAServer()
    {
        MainWindowFixture app;
        auto *action = app.window().findChild<QAction *>(QStringLiteral("CopiarDatosServidor1"));
        QVERIFY(action);
        // The fixture's window runs on a local file, so its action is disabled, matching
        // isAvailable being false for that connection and true for the server.
        QVERIFY(!action->isEnabled());
        QVERIFY(ServerCopyCommand::isAvailable(server()));
        QVERIFY(!ServerCopyCommand::isAvailable(app.dm().connection()));
    }

    void copiesAndShowsTheRows()
    {
        ScriptedResponder responder;
        responder.nextFileName(m_localPath);
        responder.answerYes();
        command().run();
        // The file dialog proposes the program's default path, not the file that was finally
        // chosen.
        QCOMPARE(responder.proposedFileNames(), QStringList{DatabaseFile::defaultPath()});
        // Exactly two messages: the question before copying and the summary after it.
        QCOMPARE(responder.messages().size(), 2);
        QCOMPARE(responder.messages()[0].kind, MessageKind::Confirmation);
        // Native separators make the expected path match on Windows too; startsWith leaves room
        // for the rest of the question.
        QVERIFY2(responder.messages()[0].text.startsWith(QStringLiteral("¿Desea copiar los datos del archivo %1 a la "
                                                                        "base de datos %2 del servidor")
                                                             .arg(QDir::toNativeSeparators(m_localPath), m_serverDatabase)),
                 qPrintable(responder.messages()[0].text));
        QCOMPARE(responder.messages()[1].kind, MessageKind::Information);
        const QString summary = responder.messages()[1].text;
        // Each table gets a "name: copied de total" line of its own. Tables with nothing to copy
        // are listed too, as "empresas: 0 de 0"; the test inserts no periodicidades, so the six
        // copied must come with the file as DatabaseFile::open made it.
        for (const QString &line : {QStringLiteral("\nclientes: 700 de 700"), QStringLiteral("\nvestamar: 1 de 1"),
                                    QStringLiteral("\nempresas: 0 de 0"), QStringLiteral("\nperiodicidades: 6 de 6")})
            QVERIFY2(summary.contains(line), qPrintable(summary));
        // The tables are read again after the copy: the server's 700 clients show, and the bill
        // shows its client's name.
        QCOMPARE(m_clients->recordCount(), 700);
        QCOMPARE(m_bills->fieldValue(QStringLiteral("nombre_cliente")), QVariant(QStringLiteral("Cliente 1")));
    }

    void cancelInTheDialogLeavesTheServerEmpty()
    {
        ScriptedResponder responder;
        responder.nextFileName(m_localPath);
        responder.answerYes();
        // A zero-delay timer can fire only once run lets events be processed, so it looks for the
        // named progress dialog while the copy is under way and cancels it. If no such dialog is
        // shown by then, it cancels nothing and the checks below fail.
        QTimer::singleShot(0, [] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QProgressDialog *>(widget);
                    dialog && dialog->objectName() == u"ServerCopyProgress")
                    dialog->cancel();
            }
        });
        command().run();
        QCOMPARE(responder.texts().last(),
                 QStringLiteral("Se ha cancelado la copia. La base de datos del servidor no se ha modificado."));
        // Zero rows both in the server table and in the table as read again, matching the message
        // that the server was not modified.
        QCOMPARE(count(server(), QStringLiteral("clientes")), 0);
        QCOMPARE(m_clients->recordCount(), 0);
    }

    // Nothing reaches the server unless the clerk confirms, and a server
    // database with work of its own is refused with the reason.
    void declinedOrRefused_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("serverHasRows");
        QTest::addColumn<QString>("lastMessage");
        // Without answerYes the responder declines the question, so the run should end after that
        // one message.
        QTest::newRow("declined") << false << false << "";
        // A row already on the server makes the command refuse; the error text names the first
        // table found with data.
        QTest::newRow("not empty") << true << true << "ya tiene datos (en la tabla clientes)";
    }

    void declinedOrRefused()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, serverHasRows);
        QFETCH(QString, lastMessage);
        if (serverHasRows)
            exec(server(), QStringLiteral("INSERT INTO clientes (nombre) VALUES ('Del servidor')"));
        // Counted after seeding, so the comparison holds in both rows: 0 when declined, 1 when
        // refused.
        const qint64 before = count(server(), QStringLiteral("clientes"));
        ScriptedResponder responder;
        responder.nextFileName(m_localPath);
        if (confirm)
            responder.answerYes();
        command().run();
        QCOMPARE(count(server(), QStringLiteral("clientes")), before);
        QCOMPARE(count(server(), QStringLiteral("vestamar")), 0);
        // An empty expected message marks the declined row: only the question was shown.
        if (lastMessage.isEmpty()) {
            QCOMPARE(responder.messages().size(), 1);
        } else {
            QCOMPARE(responder.messages().last().kind, MessageKind::Error);
            QVERIFY2(responder.messages().last().text.contains(lastMessage), qPrintable(responder.texts().last()));
        }
    }

    // A change being typed is never dropped by the tables being read again:
    // the clerk settles it first, before any question.
    void pendingChangeComesFirst()
    {
        // Leaves the clients table in insert mode. The command must stop before asking for a file,
        // which shows as no proposed file name, one message, and the table still editing.
        m_clients->insert();
        ScriptedResponder responder;
        responder.nextFileName(m_localPath);
        responder.answerYes();
        command().run();
        QVERIFY(responder.proposedFileNames().isEmpty());
        QCOMPARE(responder.texts(), QStringList{QStringLiteral("Guarde o cancele el cambio pendiente antes de copiar los "
                                                               "datos locales al servidor.")});
        QVERIFY(m_clients->isEditing());
        QCOMPARE(count(server(), QStringLiteral("clientes")), 0);
    }

    // A file written before its version was recorded is brought up to date
    // as the program does on opening it (keeping its copy), then copied.
    void olderFileUpgradedFirst()
    {
        const QString older = m_dir.filePath(QStringLiteral("antiguo.db"));
        // A copy, so the shared file keeps its current version for the other tests.
        QVERIFY(QFile::copy(m_localPath, older));
        {
            QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            file.setDatabaseName(older);
            QVERIFY(file.open());
            exec(file, QStringLiteral("ALTER TABLE vencimientos DROP COLUMN impreso"));
            // A dropped column together with a zero user_version makes the file look as it did
            // before its version was recorded.
            exec(file, QStringLiteral("PRAGMA user_version = 0"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        ScriptedResponder responder;
        responder.nextFileName(older);
        responder.answerYes();
        command().run();
        QCOMPARE(responder.messages().last().kind, MessageKind::Information);
        QVERIFY2(responder.messages().last().text.contains(QStringLiteral("\nclientes: 700 de 700")),
                 qPrintable(responder.texts().last()));
        // The copy kept by the upgrade sits beside the file, under the name with ".v1.bak" added.
        QVERIFY(QFileInfo::exists(older + QStringLiteral(".v1.bak")));
    }

    void missingFileRefused()
    {
        ScriptedResponder responder;
        const QString missing = m_dir.filePath(QStringLiteral("no-existe.db"));
        responder.nextFileName(missing);
        responder.answerYes();
        command().run();
        // The only message is the missing-file text, with the path in native separators.
        QCOMPARE(responder.texts(), QStringList{QStringLiteral("No existe el archivo %1.").arg(QDir::toNativeSeparators(missing))});
        // The command does not create the file it was given, which a plain SQLite open would have
        // done.
        QVERIFY(!QFileInfo::exists(missing));
    }
};

QTEST_MAIN(TestServerCopyCommand)
#include "tst_servercopycommand.moc"
