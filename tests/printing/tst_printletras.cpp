#include "BillFixture.h"

#include "dataset/DataSource.h"
#include "dataset/Query.h"
#include "reportwidgets/ReportDialogs.h"
#include "reportwidgets/ReportPreview.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTest>
#include <QTimer>

namespace {

const QString CountOfTwo = QStringLiteral("Se han encontrado 2 para imprimir");
// The fixture's bill names no currency: no stamp can be named.
const QString StampsNotComputed =
    QStringLiteral("Cargue en la impresora, en este orden: 2 efectos de timbre no calculado.\nTimbre total: 0,00 €.");

QWidget *visibleTopLevel(const QString &objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

// Printing the current bill's instalments on the bill layout, each element
// where the current print format places it.
class TestPrintLetras : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        ReportDialogs::setPrintQuestion({});
    }

    void printButtonOpensTheDestinationMenu()
    {
        BillFixture app;
        app.addBill();
        QVERIFY(app.trigger("GoVestamar"));
        QVERIFY(app.trigger("PrintLetra"));
        auto *menu = app.find<QMenu>("Letraspopprint");
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList items;
        for (QAction *action : menu->actions())
            items << action->objectName();
        QCOMPARE(items, QStringList({"Impresora1", "Vistaprevia1", "PDF1"}));
        menu->hide();
        QVERIFY(app.responder().texts().isEmpty());
    }

    void countOfMarkedInstalments()
    {
        BillFixture app;
        app.addBill();
        QCOMPARE(app.find<QLineEdit>("cxDBTextEditCodigoLetra")->text(), QStringLiteral("5"));
        app.window().printing().LoadVencimientosToPrint(QStringLiteral(" 5 "));
        QCOMPARE(app.responder().messages().size(), 1);
        QCOMPARE(app.responder().messages()[0].kind, MessageKind::Plain);
        QCOMPARE(app.responder().messages()[0].text, CountOfTwo);
        Query *rows = app.dm().ADOQueryVencimientosToPrint;
        QCOMPARE(rows->recordCount(), 2);
        QCOMPARE(rows->currentRow(), 0);
        QSet<int> lines;
        for (rows->first(); !rows->eof(); rows->next())
            lines << rows->fieldValue("linea").toInt();
        QCOMPARE(lines, QSet<int>({1, 3}));

        // The box is shown for a bill with nothing to print too.
        app.exec("UPDATE vencimientos SET imprimir = 0");
        app.responder().clear();
        app.window().printing().LoadVencimientosToPrint(QStringLiteral("5"));
        QCOMPARE(app.responder().takeTexts(), QStringList({"Se han encontrado 0 para imprimir"}));
        QCOMPARE(rows->recordCount(), 0);
    }

    // The format's margins and orientation serve its test page only: the
    // bill prints with its template's page setup.
    void pdfPutsTheValuesWhereTheFormatSays_data()
    {
        QTest::addColumn<QString>("formatSetup");
        QTest::newRow("portrait, no margins") << "posicion = 0, mleft = 0, mtop = 0, mright = 0, mbottom = 0";
        QTest::newRow("landscape with margins") << "posicion = 1, mleft = 20, mtop = 15, mright = 5, mbottom = 5";
    }
    void pdfPutsTheValuesWhereTheFormatSays()
    {
        QFETCH(QString, formatSetup);
        BillFixture app;
        app.addBill();
        app.exec("UPDATE formatos SET " + formatSetup + " WHERE codigo = 1");
        app.addPosition(1, "  LUGAR_Lib ", 100.25, 40.5, 60, 6);
        app.addPosition(2, "lugar_lib", 5, 5, 60, 6);
        const QString pdf = app.templates.filePath("letras.pdf");
        app.responder().nextFileName(pdf);
        app.responder().answerYes();
        QVERIFY(app.trigger("PDF1"));

        QCOMPARE(app.responder().takeTexts(), QStringList({CountOfTwo, StampsNotComputed}));
        const PdfText text = PdfText::read(pdf);
        QCOMPARE(text.pageSizes.size(), 2);
        for (const QSizeF &page : text.pageSizes) {
            QVERIFY(qAbs(page.width() - 210) < 0.1);
            QVERIFY(qAbs(page.height() - 101.6) < 0.1);
        }
        const PdfText::Word *place = text.word("Madrid");
        QVERIFY(place);
        QVERIFY2(qAbs(place->box.left() - 100.25) < 0.3, qPrintable(QString::number(place->box.left())));
        QVERIFY2(qAbs(place->box.top() - 40.5) < 0.3, qPrintable(QString::number(place->box.top())));
        // One form per marked instalment, with its own amount and due date.
        const QStringList words = text.texts();
        QVERIFY(words.contains("1.234,50"));
        QVERIFY(words.contains("2.000,00"));
        QVERIFY(!words.contains("999,00"));
        QVERIFY(words.contains("junio"));
        QVERIFY(!words.contains("mayo"));
        // Nothing of the print stays attached.
        QCOMPARE(app.window().printing().ppDBPipeline1.dataSource(), nullptr);
        QCOMPARE(app.window().printing().ReportLetras.pipeline(), nullptr);
        QVERIFY(app.window().printing().ReportLetras.preparedPages().isEmpty());
    }

    void printerGetsOneFormPerMarkedInstalment()
    {
        BillFixture app;
        app.addBill();
        const QString output = app.templates.filePath("impresora.pdf");
        ReportDialogs::setPrintQuestion([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            return true;
        });
        app.responder().answerYes();
        QVERIFY(app.trigger("Impresora1"));
        QCOMPARE(app.responder().takeTexts(), QStringList({CountOfTwo, StampsNotComputed}));
        QCOMPARE(PdfText::read(output).pageSizes.size(), 2);
        QCOMPARE(app.window().printing().ReportLetras.deviceType(), QStringLiteral("Printer"));
    }

    void previewShowsTheForms()
    {
        BillFixture app;
        app.addBill();
        int pages = -1;
        QTimer::singleShot(0, this, [&] {
            auto *preview = qobject_cast<ReportPreview *>(visibleTopLevel("ReportPreview"));
            if (!preview)
                return;
            pages = preview->pageCount();
            preview->reject();
        });
        app.responder().answerYes();
        QVERIFY(app.trigger("Vistaprevia1"));
        QCOMPARE(pages, 2);
        QCOMPARE(app.responder().takeTexts(), QStringList({CountOfTwo, StampsNotComputed}));
    }

    // Without a bill the query cannot be built; the print goes on with no rows
    // and so produces nothing.
    void withoutABillTheLoadFailsAndNothingIsPrinted()
    {
        BillFixture app;
        const QString pdf = app.templates.filePath("vacio.pdf");
        app.responder().nextFileName(pdf);
        QVERIFY(app.trigger("PDF1"));
        QCOMPARE(app.responder().messages().size(), 1);
        QCOMPARE(app.responder().messages()[0].kind, MessageKind::Error);
        QCOMPARE(app.responder().messages()[0].text, QStringLiteral("No se pudo cargar los vencimientos a imprimir"));
        QVERIFY(!QFile::exists(pdf));
    }

    void stopsWithAnErrorBoxAfterTheCount_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("error");
        QTest::newRow("template without sub-report") << "subreport" << "subinforme";
        QTest::newRow("no print format") << "formats" << "formato";
        QTest::newRow("template missing") << "missing" << "design.rtm";
    }
    void stopsWithAnErrorBoxAfterTheCount()
    {
        QFETCH(QString, setup);
        QFETCH(QString, error);
        BillFixture app;
        app.addBill();
        const QString design = app.templates.filePath("design.rtm");
        if (setup == "subreport") {
            QFile::remove(design);
            QFile file(design);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"format": "vestamar-report", "version": 1, "report": {"paper": {"width": 210, "height": 101.6},)"
                       R"( "bands": [{"type": "detail", "height": 90, "elements": [{"type": "dataText", "userName": "importe",)"
                       R"( "field": "importe", "left": 10, "top": 10, "width": 40, "height": 6}]}]}})");
        } else if (setup == "formats") {
            app.exec("DELETE FROM formatos");
        } else {
            QFile::remove(design);
        }
        const QString pdf = app.templates.filePath("letras.pdf");
        app.responder().nextFileName(pdf);
        QVERIFY(app.trigger("PDF1"));

        const auto &messages = app.responder().messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0].kind, MessageKind::Plain);
        QCOMPARE(messages[0].text, CountOfTwo);
        QCOMPARE(messages[1].kind, MessageKind::Error);
        QVERIFY2(messages[1].text.contains(error), qPrintable(messages[1].text));
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(TestPrintLetras)
#include "tst_printletras.moc"
