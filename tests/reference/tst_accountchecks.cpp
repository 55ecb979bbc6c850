/*
 * Drives the clients and companies pages through MainWindowFixture, with rows inserted by SQL and
 * actions fired by name, to check the account and tax number warnings. Scene seeds two clients,
 * one whose D.C. fits its account and one whose stored D.C. does not. It opens the clients page
 * and clears the responder so only later messages are taken. The responder records message texts
 * and gives the answer set before a save, so the save question can be checked for its text, its
 * count and the effect of either answer. Marks are read with EntryMark on the editors, and saved
 * values straight from the database.
 */
#include "support/MainWindowFixture.h"

#include "dataset/DataSource.h"
#include "dbwidgets/EntryMark.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

// What the clients and companies pages say about an account or a tax number
// while it is typed, shown and saved: a mark and a line that warn, an IBAN to
// copy, and one question before an account that fails its check is stored.
class TestAccountChecks : public QObject
{
    Q_OBJECT

private:
    // The exact question shown on saving a client account that fails its check; each save that
    // asks is expected to show it once.
    static inline const QString AccountQuestion =
        QStringLiteral("La cuenta del cliente no es válida. ¿Guardar de todos modos?");
    // The four editors of a client account; when the account fails, all four carry the same reason
    // as the line under them.
    static inline const QStringList AccountEditors = {
        "cxDBTextEditCodigoBancoCliente", "cxDBTextEditCodigoSucursalCliente", "cxDBTextEditDCCliente",
        "cxDBTextEditCuentaCorrienteCliente"};

    // Two clients, the first with the published example's account; the
    // clients page is shown, browsing the first.
    struct Scene
    {
        MainWindowFixture app;

        Scene()
        {
            app.exec("INSERT INTO clientes (codigo, nombre, entidad, oficina, dc, cc, cif) VALUES "
                     "(1, 'Ana', '2100', '0418', '45', '0200051332', '12345678Z'), "
                     "(2, 'Luis', '2100', '0345', '99', '0200012345', '12345678A')");
            app.trigger("GoCliente");
            app.responder().clear();
        }

        Dataset &clients() { return *app.dm().DataSourceCliente->dataset(); }
        QLineEdit *editor(const QString &name) { return app.find<QLineEdit>(name); }
        QString iban() { return editor("cxDBTextEditIBANCliente")->text(); }
        QString line() { return app.find<QLabel>("labelCuentaCliente")->text(); }
        // Clears the editor first, so the typed keys replace its text instead of adding to it.
        void type(const QString &editorName, const QString &text)
        {
            editor(editorName)->clear();
            QTest::keyClicks(editor(editorName), text);
        }
        // Reads the database rather than the dataset, so it tells what a save really wrote; a
        // missing client gives empty text.
        QString storedDc(int code)
        {
            QSqlQuery q(app.dm().connection());
            q.exec(QStringLiteral("SELECT dc FROM clientes WHERE codigo = %1").arg(code));
            return q.next() ? q.value(0).toString() : QString();
        }
        // The reason on every account editor; empty when none is marked.
        QStringList accountMarks()
        {
            QStringList reasons;
            for (const QString &name : AccountEditors)
                reasons << EntryMark::reason(editor(name));
            return reasons;
        }
    };

private slots:
    // The IBAN and the line follow the row shown and what is typed.
    void accountShownAsBrowsedAndTyped_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typedDc"); // empty: nothing typed
        QTest::addColumn<QString>("iban");
        QTest::addColumn<QString>("line");
        QTest::newRow("published example") << 0 << "" << "ES91 2100 0418 4502 0005 1332" << "";
        // Luis is stored with D.C. 99 while 94 is computed for his account, so browsing him shows
        // the warning and no IBAN.
        QTest::newRow("row with wrong check digits") << 1 << "" << ""
                                                     << "El D.C. no corresponde a la cuenta: debería ser 94";
        QTest::newRow("check digits typed right") << 1 << "94" << "ES63 2100 0345 9402 0001 2345" << "";
        QTest::newRow("check digits typed wrong") << 0 << "54" << ""
                                                  << "El D.C. no corresponde a la cuenta: debería ser 45";
        // A single typed digit fails on length before any match is checked, and the line still
        // names the right pair.
        QTest::newRow("check digits half typed") << 0 << "4" << ""
                                                 << "El D.C. debe tener 2 dígitos: debería ser 45";
    }
    void accountShownAsBrowsedAndTyped()
    {
        QFETCH(int, row);
        QFETCH(QString, typedDc);
        QFETCH(QString, iban);
        QFETCH(QString, line);
        Scene s;
        s.clients().moveTo(row);
        // Typing needs the record in edit mode; rows with nothing typed only browse.
        if (!typedDc.isEmpty()) {
            QVERIFY(s.app.trigger("EditClient"));
            s.type("cxDBTextEditDCCliente", typedDc);
        }
        QCOMPARE(s.iban(), iban);
        QCOMPARE(s.line(), line);
        // Each of the four account editors carries the line's text as its reason, and none is
        // marked when the line is empty.
        QCOMPARE(s.accountMarks(), QStringList(AccountEditors.size(), line));
        // Read-only yet enabled, so the IBAN can be selected and copied but not changed.
        QVERIFY(s.editor("cxDBTextEditIBANCliente")->isReadOnly());
        QVERIFY(s.editor("cxDBTextEditIBANCliente")->isEnabled());
    }

    void savingAnInvalidAccountAsksOnce_data()
    {
        QTest::addColumn<QString>("typedDc");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("storedDc");
        QTest::addColumn<Dataset::State>("state");
        // A D.C. of 45 fits client 1's account, so saving asks nothing; 99 does not, and the
        // answer decides whether it is stored or the record stays in edit mode.
        QTest::newRow("valid account asks nothing") << "45" << false << QStringList() << "45" << Dataset::State::Browse;
        QTest::newRow("yes saves") << "99" << true << QStringList{AccountQuestion} << "99" << Dataset::State::Browse;
        QTest::newRow("no stays editing") << "99" << false << QStringList{AccountQuestion} << "45"
                                          << Dataset::State::Edit;
    }
    void savingAnInvalidAccountAsksOnce()
    {
        QFETCH(QString, typedDc);
        QFETCH(bool, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, storedDc);
        QFETCH(Dataset::State, state);
        Scene s;
        QVERIFY(s.app.trigger("EditClient"));
        s.type("cxDBTextEditDCCliente", typedDc);
        // The answer is set before the save because the question comes up while SaveClient runs.
        answer ? s.app.responder().answerYes() : s.app.responder().answerNo();
        QVERIFY(s.app.trigger("SaveClient"));
        QCOMPARE(s.app.responder().takeTexts(), messages);
        QCOMPARE(s.storedDc(1), storedDc);
        QCOMPARE(s.clients().state(), state);
        // The typed digits stay in the editor in every row, including when the save is refused.
        QCOMPARE(s.editor("cxDBTextEditDCCliente")->text(), typedDc);
    }

    // A tax number that fails its check is marked with the reason and stored
    // as typed.
    void taxIdMarkedAndStoredAsTyped_data()
    {
        QTest::addColumn<QString>("go");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason"); // empty: not marked
        // Each page array holds, in order, the action that opens the page, the tax number editor,
        // the edit and save actions and the table; rows are named by table so the two pages' rows
        // stay distinct.
        const QString client[] = {"GoCliente", "cxDBTextEditCIFCliente", "EditClient", "SaveClient", "clientes"};
        const QString company[] = {"GoEmpresa", "cxDBTextEdit19", "EditCompany", "SaveCompany", "empresas"};
        for (const auto &page : {client, company}) {
            const QString name = page[4] + QStringLiteral(": ");
            QTest::newRow(qPrintable(name + "valid NIF as typed"))
                << page[0] << page[1] << page[2] << page[3] << page[4] << "12345678-z" << "";
            QTest::newRow(qPrintable(name + "wrong NIF letter"))
                << page[0] << page[1] << page[2] << page[3] << page[4] << "12345678A"
                << "La letra del NIF no corresponde: debería ser Z";
            QTest::newRow(qPrintable(name + "blank")) << page[0] << page[1] << page[2] << page[3] << page[4] << ""
                                                      << "";
        }
    }
    void taxIdMarkedAndStoredAsTyped()
    {
        QFETCH(QString, go);
        QFETCH(QString, editor);
        QFETCH(QString, edit);
        QFETCH(QString, save);
        QFETCH(QString, table);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        MainWindowFixture app;
        app.exec("INSERT INTO empresas (codigo, nombre) VALUES (1, 'Alfa SL')");
        app.exec("INSERT INTO clientes (codigo, nombre) VALUES (1, 'Ana')");
        QVERIFY(app.trigger(go));
        QVERIFY(app.trigger(edit));
        auto *cif = app.find<QLineEdit>(editor);
        QTest::keyClicks(cif, typed);
        QCOMPARE(EntryMark::reason(cif), reason);
        QVERIFY(app.trigger(save));
        // A tax number that fails only marks the editor: saving asks nothing and the mark stays
        // after it.
        QVERIFY(app.responder().messages().isEmpty());
        QCOMPARE(EntryMark::reason(cif), reason);
        QSqlQuery q(app.dm().connection());
        // Each table holds one row, so the first row read is the one just saved.
        q.exec("SELECT cif FROM " + table);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), typed);
    }

    // The mark goes with the row that earned it.
    void taxIdMarkFollowsTheRow()
    {
        Scene s;
        QCOMPARE(EntryMark::reason(s.editor("cxDBTextEditCIFCliente")), QString());
        // Luis's stored tax number ends in A where Z is expected, so moving to him marks the
        // editor and moving back clears the mark.
        s.clients().moveTo(1);
        QCOMPARE(EntryMark::reason(s.editor("cxDBTextEditCIFCliente")),
                 QString("La letra del NIF no corresponde: debería ser Z"));
        s.clients().moveTo(0);
        QVERIFY(!EntryMark::isSet(s.editor("cxDBTextEditCIFCliente")));
    }
};

QTEST_MAIN(TestAccountChecks)
#include "tst_accountchecks.moc"
