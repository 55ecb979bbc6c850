/*
 * Tests the print format screen's record actions by driving the main window fixture: actions are
 * triggered by object name, and the checks read both the format dataset and the formatos table. A
 * new format must start with its orientation and four margins at zero, both while it is being
 * edited and after it is saved. Removing a format asks a yes/no question, and the scripted answer
 * decides whether the record stays.
 */
#include "support/MainWindowFixture.h"

#include "dataset/DataSource.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

// The print formats' own record actions.
class TestFormatActions : public QObject
{
    Q_OBJECT

private slots:
    void aNewFormatStartsPortraitWithoutMargins()
    {
        MainWindowFixture app;
        QVERIFY(QTest::qWaitForWindowActive(&app.window()));
        QVERIFY(app.trigger("GoConfiguracionLetras"));
        QVERIFY(app.trigger("AddFormato"));
        Dataset *formats = app.dm().DataSourceFormat->dataset();
        for (const char *column : {"posicion", "mleft", "mtop", "mbottom", "mright"})
            QCOMPARE(formats->fieldValue(column).toDouble(), 0.0);
        // The name editor must have focus before the keys are typed, or they would go elsewhere;
        // QTRY_COMPARE waits for the event loop to move focus there.
        QTRY_COMPARE(QApplication::focusWidget(), app.find("DBTextNombreDelFormato"));
        QTest::keyClicks(app.find<QLineEdit>("DBTextNombreDelFormato"), "Letra BBVA");
        QVERIFY(app.trigger("SaveFormato"));
        QSqlQuery q(app.dm().connection());
        q.exec("SELECT posicion, mleft, mtop, mbottom, mright FROM formatos WHERE concepto = 'Letra BBVA'");
        QVERIFY(q.next());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(q.value(i).toDouble(), 0.0);
    }

    void removeAsksItsQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("formatsLeft");
        QTest::newRow("yes") << true << 0;
        QTest::newRow("no") << false << 1;
    }
    void removeAsksItsQuestion()
    {
        QFETCH(bool, yes);
        QFETCH(int, formatsLeft);
        MainWindowFixture app;
        QVERIFY(app.trigger("GoConfiguracionLetras"));
        // The answer is queued before the trigger because the question is asked while the action
        // runs.
        yes ? app.responder().answerYes() : app.responder().answerNo();
        QVERIFY(app.trigger("RemoveFormato"));
        QCOMPARE(app.responder().takeTexts(), QStringList({"¿Desea eliminar el formato seleccionado?"}));
        // The fixture starts with one format, so yes leaves 0 records and no leaves 1.
        QCOMPARE(app.dm().DataSourceFormat->dataset()->recordCount(), formatsLeft);
    }
};

QTEST_MAIN(TestFormatActions)
#include "tst_formatactions.moc"
