#include "data/DatabaseRestore.h"
#include "data/SchemaMigration.h"
#include "dbwidgets/DBGrid.h"
#include "support/MainWindowFixture.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>

namespace {

// Each page's Go action and the grid it shows.
const QList<std::pair<QString, QString>> PageGrids = {
    {"GoEmpresa", "GridEmpresas"},      {"GoCliente", "GridClientes"},
    {"GoBanco", "cxGridBanco"},         {"GoBanco", "cxGridSucursal"},
    {"GoMoneda", "cxGridMoneda"},       {"GoVestamar", "cxGridVencimientos"},
    {"GoConfiguracionLetras", "GridFormato"},
};

const QStringList FixtureRows = {
    "INSERT INTO empresas (codigo, nombre) VALUES (1, 'Copias SA')",
    "INSERT INTO clientes (codigo, nombre) VALUES (1, 'Talleres Ruiz')",
    "INSERT INTO bancos (codigo, nombre) VALUES ('0049', 'Banco de la copia')",
    "INSERT INTO sucursales (banco, codigo, nombre) VALUES ('0049', '1500', 'Centro')",
    "INSERT INTO monedas (codigo, concepto) VALUES ('USD', 'DÓLARES')",
    "INSERT INTO vestamar (codigo, nombre_cliente) VALUES (7, 'Talleres Ruiz')",
    "INSERT INTO vencimientos (letra, linea, fecha_venc, imp_venc, imprimir, m180dias)"
    " VALUES (7, 1, '2027-01-15 00:00:00', 10000, 1, 0), (7, 2, '2027-02-15 00:00:00', 10000, 1, 0)",
    "INSERT INTO formatos (codigo, concepto, posicion) VALUES (2, 'Apaisado', 1)",
};

const QStringList EveryTable = {"empresas", "clientes", "bancos", "sucursales", "monedas",
                                "vestamar", "vencimientos", "formatos"};

} // namespace

// Fichero → "Copia de seguridad..." and "Restaurar copia...", and the day's
// copy at start-up, on the real window.
class TestBackupMenu : public QObject
{
    Q_OBJECT

private:
    // The rows each page shows, page by page as the user would go.
    QList<int> rowsOnEveryPage(MainWindowFixture &app)
    {
        QList<int> rows;
        for (const auto &[go, grid] : PageGrids) {
            if (!app.trigger(go))
                return {};
            rows << app.find<DBGrid>(grid)->model()->rowCount();
        }
        return rows;
    }

    void fill(MainWindowFixture &app)
    {
        for (const QString &row : FixtureRows)
            app.exec(row);
    }

private slots:
    void aCopyRestoredBringsItsRowsBackOnEveryPage()
    {
        MainWindowFixture app;
        fill(app);
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath("copia.db");
        app.responder().nextFileName(copy);
        QVERIFY(app.trigger("CopiaSeguridad1"));
        QCOMPARE(app.responder().takeTexts(),
                 QStringList({"Se ha guardado la copia de seguridad en " + QDir::toNativeSeparators(copy) + "."}));

        const QList<int> before = rowsOnEveryPage(app);
        QCOMPARE(before, QList<int>({1, 1, 1, 1, 2, 2, 2}));

        for (const QString &table : EveryTable)
            app.exec("DELETE FROM " + table);
        app.exec("INSERT INTO empresas (codigo, nombre) VALUES (2, 'Después de la copia')");
        QVERIFY(app.trigger("GoVestamar"));

        app.responder().nextFileName(copy);
        app.responder().answerYes();
        QVERIFY(app.trigger("RestaurarCopia1"));
        const QString kept = app.dm().databasePath() + ".antes-de-restaurar";
        QCOMPARE(app.responder().takeTexts(),
                 QStringList({"¿Desea reemplazar la base de datos por la copia " + QDir::toNativeSeparators(copy)
                                  + "? La base de datos actual se guardará como " + QDir::toNativeSeparators(kept) + ".",
                              "Se ha restaurado la copia " + QDir::toNativeSeparators(copy) + "."}));

        QCOMPARE(app.find<QLineEdit>("cxDBTextEditCodigoLetra")->text(), QStringLiteral("7"));
        QCOMPARE(rowsOnEveryPage(app), before);
        QVERIFY(app.trigger("GoEmpresa"));
        QCOMPARE(app.find<DBGrid>("GridEmpresas")->model()->index(0, 1).data().toString(), QStringLiteral("Copias SA"));

        // The replaced database is kept whole, with what it held.
        QVERIFY(QFile::exists(kept));
        QSqlDatabase keptDb = QSqlDatabase::addDatabase("QSQLITE", "kept");
        keptDb.setDatabaseName(kept);
        QVERIFY(keptDb.open());
        QSqlQuery query(keptDb);
        QVERIFY(query.exec("SELECT nombre FROM empresas"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Después de la copia"));
        QVERIFY(!query.next());
        query = QSqlQuery();
        keptDb.close();
        keptDb = QSqlDatabase();
        QSqlDatabase::removeDatabase("kept");

        // The program goes on writing to the restored file.
        app.exec("INSERT INTO monedas (codigo, concepto) VALUES ('GBP', 'LIBRAS')");
        QVERIFY(app.trigger("GoMoneda"));
        QCOMPARE(app.find<DBGrid>("cxGridMoneda")->model()->rowCount(), 3);
    }

    // A file that is no sound copy is refused before anything is asked or
    // closed: the database, its rows and an earlier kept file stay as they were.
    void aDamagedCopyIsRefusedAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a database") << QByteArray(8192, 'x') << "no es una base de datos o está dañado";
        QTest::newRow("an empty file") << QByteArray() << "no es una base de datos de Vestamar";
        QTest::newRow("cut in half") << QByteArray("half") << "";
        QTest::newRow("of a newer version") << QByteArray("newer") << "es de una versión más nueva de Vestamar";
    }
    void aDamagedCopyIsRefusedAndChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        MainWindowFixture app;
        fill(app);
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath("copia.db");
        if (content == "half") {
            for (int line = 3; line <= 300; ++line) {
                app.exec(QStringLiteral("INSERT INTO vencimientos (letra, linea, imp_venc) VALUES (7, %1, 10000)").arg(line));
            }
            app.responder().nextFileName(copy);
            QVERIFY(app.trigger("CopiaSeguridad1"));
            QFile file(copy);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
        } else if (content == "newer") {
            app.responder().nextFileName(copy);
            QVERIFY(app.trigger("CopiaSeguridad1"));
            {
                QSqlDatabase newer = QSqlDatabase::addDatabase("QSQLITE", "newer");
                newer.setDatabaseName(copy);
                QVERIFY(newer.open());
                QSqlQuery query(newer);
                const int next = SchemaMigration::currentVersion(SchemaMigration::programSteps()) + 1;
                QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = %1").arg(next)));
            }
            QSqlDatabase::removeDatabase("newer");
        } else {
            QFile file(copy);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QString kept = app.dm().databasePath() + ".antes-de-restaurar";
        {
            QFile earlier(kept);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        const QList<int> before = rowsOnEveryPage(app);
        app.responder().clear();

        app.responder().nextFileName(copy);
        app.responder().answerYes();
        QVERIFY(app.trigger("RestaurarCopia1"));
        QCOMPARE(app.responder().messages().size(), 1);
        QCOMPARE(app.responder().messages().first().kind, MessageKind::Error);
        const QString text = app.responder().messages().first().text;
        QVERIFY2(text.contains(QDir::toNativeSeparators(copy)) && text.contains(reason)
                     && text.endsWith("No se ha restaurado nada."),
                 qPrintable(text));

        QCOMPARE(rowsOnEveryPage(app), before);
        QFile earlier(kept);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    }

    void aCancelledQuestionRestoresNothing()
    {
        MainWindowFixture app;
        fill(app);
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath("copia.db");
        app.responder().nextFileName(copy);
        QVERIFY(app.trigger("CopiaSeguridad1"));
        app.exec("DELETE FROM empresas");
        app.responder().clear();

        app.responder().nextFileName(copy);
        app.responder().answerNo();
        QVERIFY(app.trigger("RestaurarCopia1"));
        QCOMPARE(app.responder().messages().size(), 1);
        QCOMPARE(app.responder().messages().first().kind, MessageKind::Confirmation);
        QVERIFY(app.trigger("GoEmpresa"));
        QCOMPARE(app.find<DBGrid>("GridEmpresas")->model()->rowCount(), 0);
        QVERIFY(!QFile::exists(app.dm().databasePath() + ".antes-de-restaurar"));
    }

    // The day's copy is told in the status bar; one that fails is told there
    // too, and the window goes on working.
    void theDaysCopyIsToldInTheStatusBar()
    {
        MainWindowFixture app;
        auto *bar = app.find<QStatusBar>("StatusBar1");
        QVERIFY(bar);
        const QString copies = QFileInfo(app.dm().databasePath()).absoluteDir().filePath("copias");

        app.window().makeDailyBackup(QDate(2026, 12, 12));
        QCOMPARE(bar->currentMessage(), "Copia de seguridad del día guardada en "
                                            + QDir::toNativeSeparators(copies + "/vestamar-2026-12-12.db") + ".");
        QVERIFY(QFile::exists(copies + "/vestamar-2026-12-12.db"));

        QVERIFY(QDir(copies).removeRecursively());
        QFile blocker(copies);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        app.window().makeDailyBackup(QDate(2026, 12, 13));
        QVERIFY2(bar->currentMessage().startsWith("No se pudo hacer la copia de seguridad del día: "),
                 qPrintable(bar->currentMessage()));
        QVERIFY(app.responder().texts().isEmpty());
        QVERIFY(app.window().isVisible());
        fill(app);
        QCOMPARE(rowsOnEveryPage(app), QList<int>({1, 1, 1, 1, 2, 2, 2}));
    }
};

QTEST_MAIN(TestBackupMenu)
#include "tst_backupmenu.moc"
