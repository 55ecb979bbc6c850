#include "printing/BillFixture.h"

#include "dataset/Table.h"
#include "printing/PrintedMark.h"

#include <QTest>

// The printed date is written behind the instalments' dataset: the clerk's
// next change of an instalment must not be refused as if another user had
// stamped it.
class TestPrintedMark : public QObject
{
    Q_OBJECT

private slots:
    void tickAfterThePrintedDate()
    {
        BillFixture app;
        app.addBill();
        QVERIFY(app.trigger(QStringLiteral("GoVestamar")));
        QVERIFY(app.dm().ADOTableLetra->locateKey(5));
        Dataset &lines = *app.dm().ADOTableLineaLetra;
        QCOMPARE(lines.recordCount(), 3);
        QVERIFY(lines.value(0, QStringLiteral("impreso")).isNull());

        app.responder().answerYes();
        QVERIFY(PrintedMark::confirmAndRecord(app.dm().connection(), {InstalmentKey{5, 1}, InstalmentKey{5, 3}}, &lines));
        QVERIFY(!lines.value(0, QStringLiteral("impreso")).isNull());

        lines.moveTo(0);
        lines.edit();
        lines.setFieldValue(QStringLiteral("imprimir"), false);
        lines.post();
        QCOMPARE(lines.value(0, QStringLiteral("imprimir")), QVariant(false));
        QCOMPARE(app.responder().texts(), QStringList{QStringLiteral("¿Se imprimieron correctamente todos los efectos?")});
    }
};

QTEST_MAIN(TestPrintedMark)
#include "tst_printedmark.moc"
