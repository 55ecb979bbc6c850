/*
 * Tests printing the current bill's instalments through the three destinations of the print menu:
 * printer, preview and PDF. Each test sets up a BillFixture with a bill and queues answers and
 * file names on its responder. It triggers actions by object name, then checks the recorded
 * message texts in order, the pages and words of the PDF read back with PdfText, and the
 * vencimientos table. A normal run records the count of marked instalments, then the stamp loading
 * note, then, for printer and PDF output, the question whether everything printed correctly.
 * Errors are checked to stop the print before any dialog, file or preview appears. cleanup clears
 * the print question hook, so a test's printer redirection does not carry over.
 */
#include "BillFixture.h"

#include "dataset/DataSource.h"
#include "dataset/Query.h"
#include "dbwidgets/DBGrid.h"
#include "dbwidgets/DBGridColumn.h"
#include "reportwidgets/ReportDialogs.h"
#include "reportwidgets/ReportPreview.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QStandardPaths>
#include <QTest>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

namespace {

// Messages expected from a normal run with the fixture's bill, in the order they are shown; the
// bill has two instalments marked for printing.
const QString CountOfTwo = QStringLiteral("Se han encontrado 2 para imprimir");
const QString PrintedQuestion = QStringLiteral("¿Se imprimieron correctamente todos los efectos?");
// The fixture's bill names no currency: no stamp can be named.
const QString StampsNotComputed =
    QStringLiteral("Cargue en la impresora, en este orden: 2 efectos de timbre no calculado.\nTimbre total: 0,00 €.");

// Returns the visible top-level widget with that object name, or null; it is used to reach the
// preview dialog and to check that none was left open.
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
        // The menu opens through the event loop, so its visibility is polled.
        QTRY_VERIFY(menu->isVisible());
        QStringList items;
        for (QAction *action : menu->actions())
            items << action->objectName();
        // The three destinations, in menu order.
        QCOMPARE(items, QStringList({"Impresora1", "Vistaprevia1", "PDF1"}));
        menu->hide();
        // Opening the menu asks nothing and shows no message.
        QVERIFY(app.responder().texts().isEmpty());
    }

    void countOfMarkedInstalments()
    {
        BillFixture app;
        app.addBill();
        QCOMPARE(app.find<QLineEdit>("cxDBTextEditCodigoLetra")->text(), QStringLiteral("5"));
        // The load trims the blanks around the bill code, so " 5 " finds bill 5, the one shown on
        // screen.
        app.window().printing().LoadVencimientosToPrint(QStringLiteral(" 5 "));
        QCOMPARE(app.responder().messages().size(), 1);
        QCOMPARE(app.responder().messages()[0].kind, MessageKind::Plain);
        QCOMPARE(app.responder().messages()[0].text, CountOfTwo);
        Query *rows = app.dm().ADOQueryVencimientosToPrint;
        QCOMPARE(rows->recordCount(), 2);
        // The query is left on its first row.
        QCOMPARE(rows->currentRow(), 0);
        QSet<int> lines;
        for (rows->first(); !rows->eof(); rows->next())
            lines << rows->fieldValue("linea").toInt();
        QCOMPARE(lines, QSet<int>({1, 3}));

        // The box is shown for a bill with nothing to print too.
        app.exec("UPDATE vencimientos SET imprimir = 0");
        app.responder().clear();
        // The count box is shown even when no instalment is marked.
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
        // Format 1's row, written with blanks and mixed case, places lugar_lib; format 2's row
        // must be ignored, so Madrid is expected at 100.25, 40.5 whatever the format setup.
        app.addPosition(1, "  LUGAR_Lib ", 100.25, 40.5, 60, 6);
        app.addPosition(2, "lugar_lib", 5, 5, 60, 6);
        const QString pdf = app.templates.filePath("letras.pdf");
        // The responder supplies the PDF file name, and the queued yes answers the printed
        // question.
        app.responder().nextFileName(pdf);
        app.responder().answerYes();
        QVERIFY(app.trigger("PDF1"));

        QCOMPARE(app.responder().takeTexts(), QStringList({CountOfTwo, StampsNotComputed, PrintedQuestion}));
        // The file offered is named after the bill, in the user's documents.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(app.responder().proposedFileNames(), QStringList({QDir(documents).filePath("letra-5.pdf")}));
        const PdfText text = PdfText::read(pdf);
        // Two marked instalments give two pages, each with the template's 210 x 101.6 size in both
        // setups.
        QCOMPARE(text.pageSizes.size(), 2);
        for (const QSizeF &page : text.pageSizes) {
            QVERIFY(qAbs(page.width() - 210) < 0.1);
            QVERIFY(qAbs(page.height() - 101.6) < 0.1);
        }
        const PdfText::Word *place = text.word("Madrid");
        QVERIFY(place);
        QVERIFY2(qAbs(place->box.left() - 100.25) < 0.3, qPrintable(QString::number(place->box.left())));
        QVERIFY2(qAbs(place->box.top() - 40.5) < 0.3, qPrintable(QString::number(place->box.top())));
        // One form per marked instalment, with the amount and its own due date.
        const QStringList words = text.texts();
        QCOMPARE(words.count("1.234,50"), 2);
        QCOMPARE(words.count("TREINTA"), 2);
        QVERIFY(words.contains("abril"));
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
        // The hook sends the printer's output to a PDF and accepts the dialog, so the pages can be
        // counted.
        ReportDialogs::setPrintQuestion([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            return true;
        });
        app.responder().answerYes();
        QVERIFY(app.trigger("Impresora1"));
        QCOMPARE(app.responder().takeTexts(), QStringList({CountOfTwo, StampsNotComputed, PrintedQuestion}));
        QCOMPARE(PdfText::read(output).pageSizes.size(), 2);
        // This destination leaves the report's device type set to Printer.
        QCOMPARE(app.window().printing().ReportLetras.deviceType(), QStringLiteral("Printer"));
    }

    void previewShowsTheForms()
    {
        BillFixture app;
        app.addBill();
        int pages = -1;
        QString title;
        // Runs while the preview is open: it reads the page count and title, then closes the
        // dialog; if no preview is visible, pages stays -1 and the checks fail.
        QTimer::singleShot(0, this, [&] {
            auto *preview = qobject_cast<ReportPreview *>(visibleTopLevel("ReportPreview"));
            if (!preview)
                return;
            pages = preview->pageCount();
            title = preview->windowTitle();
            preview->reject();
        });
        app.responder().answerYes();
        QVERIFY(app.trigger("Vistaprevia1"));
        QCOMPARE(pages, 2);
        QCOMPARE(title, QStringLiteral("Vista previa - Letra 5"));
        // The preview does not ask whether the effects printed correctly.
        QCOMPARE(app.responder().takeTexts(), QStringList({CountOfTwo, StampsNotComputed}));
    }

    // Without a bill the query cannot be built; the print goes on with no rows
    // and so produces nothing.
    void withoutABillTheLoadFailsAndNothingIsPrinted()
    {
        BillFixture app;
        const QString pdf = app.templates.filePath("vacio.pdf");
        app.responder().nextFileName(pdf);
        // With no bill, only the load error is recorded (no count and no printed question), and no
        // file is written.
        QVERIFY(app.trigger("PDF1"));
        QCOMPARE(app.responder().messages().size(), 1);
        QCOMPARE(app.responder().messages()[0].kind, MessageKind::Error);
        QCOMPARE(app.responder().messages()[0].text, QStringLiteral("No se pudieron cargar los vencimientos a imprimir"));
        QVERIFY(!QFile::exists(pdf));
    }

    // Figures and words must agree on paper: an instalment marked for
    // printing whose amount is not the bill's stops every destination
    // before anything is shown or written.
    void instalmentAmountOtherThanTheBillsIsRefused_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::newRow("PDF") << "PDF1";
        QTest::newRow("preview") << "Vistaprevia1";
        QTest::newRow("printer") << "Impresora1";
    }
    void instalmentAmountOtherThanTheBillsIsRefused()
    {
        QFETCH(QString, destination);
        BillFixture app;
        app.addBill();
        app.exec("UPDATE vencimientos SET imp_venc = 9990000 WHERE linea = 3");
        bool asked = false;
        // The hook records whether the printer dialog was reached and cancels it if it was.
        ReportDialogs::setPrintQuestion([&](QPrinter &) {
            asked = true;
            return false;
        });
        const QString pdf = app.templates.filePath("letras.pdf");
        app.responder().nextFileName(pdf);
        QVERIFY(app.trigger(destination));
        const auto &messages = app.responder().messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].kind, MessageKind::Error);
        QCOMPARE(messages[0].text, QStringLiteral("El importe del vencimiento 3 (999,00) no coincide con el de la letra "
                                                  "(1.234,50). Genere de nuevo los vencimientos de la letra antes de "
                                                  "imprimirla."));
        // The check stops every destination before the printer dialog, the PDF or the preview.
        QVERIFY(!asked);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!visibleTopLevel("ReportPreview"));

        // An instalment not marked for printing does not stop the others.
        app.exec("UPDATE vencimientos SET imprimir = 0 WHERE linea = 3");
        app.responder().clear();
        app.responder().answerYes();
        QVERIFY(app.trigger("PDF1"));
        QCOMPARE(app.responder().takeTexts().first(), QStringLiteral("Se han encontrado 1 para imprimir"));
        QVERIFY(QFile::exists(pdf));
    }

    // The Imprimir column of the instalment grid is ticked and unticked by
    // the clerk (what a click on its check box sends the model), each change
    // stored at once; "Marcar todos" (action MarcarTodos, button
    // cxButtonMarcarTodos) and "Quitar las marcas" (MarcarNinguno,
    // cxButtonMarcarNinguno) set every instalment of the bill. The forms that
    // come out are the ticked ones.
    void clerkChoosesTheInstalmentsToPrint()
    {
        BillFixture app;
        app.addBill();
        QVERIFY(app.trigger("GoVestamar"));
        auto *grid = app.find<DBGrid>("cxGridVencimientos");
        QAbstractItemModel *model = grid->model();
        // Position of the Imprimir column in the grid, used as the model column for the check
        // states.
        const int marks = int(grid->columns().indexOf(grid->column("cxGridVencimientosDBTableViewimprimir")));
        QVERIFY(marks >= 0);
        QVERIFY(model->flags(model->index(0, marks)) & Qt::ItemIsUserCheckable);
        // Only the Imprimir column is checkable; the first column is not.
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable));
        // Reads the marks straight from the table, one per line in line order.
        const auto stored = [&app] {
            QSqlQuery q(app.dm().connection());
            q.exec("SELECT imprimir FROM vencimientos WHERE letra = 5 ORDER BY linea");
            QList<int> values;
            while (q.next())
                values << q.value(0).toInt();
            return values;
        };
        // Reads the marks as the grid shows them, 1 for checked and 0 otherwise.
        const auto shown = [&] {
            QList<int> values;
            for (int row = 0; row < model->rowCount(); ++row)
                values << (model->index(row, marks).data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0);
            return values;
        };

        // Unchecking row 0 and checking row 1 turns the marks from 1,0,1 into 0,1,1; each change
        // is stored at once and the dataset goes back to browse.
        QVERIFY(model->setData(model->index(0, marks), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(model->setData(model->index(1, marks), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(stored(), QList<int>({0, 1, 1}));
        QCOMPARE(shown(), QList<int>({0, 1, 1}));
        QCOMPARE(app.dm().DataSourceVencimiento->dataset()->state(), Dataset::State::Browse);

        const QString pdf = app.templates.filePath("elegidos.pdf");
        app.responder().nextFileName(pdf);
        app.responder().answerYes();
        QVERIFY(app.trigger("PDF1"));
        QCOMPARE(app.responder().takeTexts().first(), CountOfTwo);
        const QStringList words = PdfText::read(pdf).texts();
        QVERIFY(!words.contains("abril"));
        QVERIFY(words.contains("mayo"));
        QVERIFY(words.contains("junio"));

        QVERIFY(app.trigger("MarcarNinguno"));
        QCOMPARE(stored(), QList<int>({0, 0, 0}));
        QCOMPARE(shown(), QList<int>({0, 0, 0}));
        QVERIFY(app.trigger("MarcarTodos"));
        QCOMPARE(stored(), QList<int>({1, 1, 1}));
        QCOMPARE(shown(), QList<int>({1, 1, 1}));
        // The toolbar button runs the MarcarTodos action itself.
        QCOMPARE(app.find<QToolButton>("cxButtonMarcarTodos")->defaultAction()->objectName(), QString("MarcarTodos"));
        QVERIFY(app.responder().texts().isEmpty());

        // A tick the database refuses is reported and not shown as stored.
        app.exec("CREATE TRIGGER keep_marks BEFORE UPDATE ON vencimientos BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
        QVERIFY(app.trigger("GoVestamar"));
        // The model reports the failure, exactly one message is recorded, and both the table and
        // the grid still show all three marks, with the dataset back in browse.
        QVERIFY(!model->setData(model->index(2, marks), Qt::Unchecked, Qt::CheckStateRole));
        const QStringList texts = app.responder().takeTexts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith("No se pudo guardar la marca de impresión del vencimiento. "), qPrintable(texts[0]));
        QCOMPARE(stored(), QList<int>({1, 1, 1}));
        QCOMPARE(shown(), QList<int>({1, 1, 1}));
        QCOMPARE(app.dm().DataSourceVencimiento->dataset()->state(), Dataset::State::Browse);
    }

    // A client's name longer than its box (92 x 5 mm at 10 points) is made
    // smaller until it fits; one that does not fit even at the smallest size
    // is cut, and the clerk is asked first, told the bill, the field and the
    // text.
    void longNameIsShrunkOrCutWithAQuestion_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("yes");
        // The first name fits once its font is made smaller; the long one does not fit even at the
        // smallest size.
        QTest::newRow("shrunk") << "Talleres y Construcciones Metálicas Hermanos Ruiz de la Fuente de Talavera" << false << true;
        const QString endless = QStringLiteral("Talleres y Construcciones Metálicas Hermanos Ruiz de la Fuente, "
                                               "Sociedad Limitada Unipersonal de Talavera de la Reina y su Comarca, "
                                               "Reparaciones, Montajes, Estructuras, Calderería y Cerrajería, "
                                               "Carpintería Metálica y de Aluminio, Soldadura y Mantenimiento "
                                               "Industrial de Maquinaria Agrícola de las Vegas del Tajo");
        QTest::newRow("cut, printed") << endless << true << true;
        QTest::newRow("cut, not printed") << endless << true << false;
    }
    void longNameIsShrunkOrCutWithAQuestion()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        QFETCH(bool, yes);
        BillFixture app;
        app.addBill();
        // The name goes straight into the statement text, so the names used contain no single
        // quote.
        app.exec("UPDATE vestamar SET nombre_cliente = '" + name + "'");
        const QString pdf = app.templates.filePath("nombre.pdf");
        app.responder().nextFileName(pdf);
        app.responder().answerYes();
        yes ? app.responder().answerYes() : app.responder().answerNo();
        QVERIFY(app.trigger("PDF1"));

        QStringList expected = {CountOfTwo, StampsNotComputed};
        if (cut) {
            expected << QStringLiteral("En la letra 5 no caben en su recuadro, ni con la letra más pequeña, estos "
                                       "textos, que saldrán cortados:\n- nombre_cli: «%1»\n¿Desea imprimirla de "
                                       "todos modos?").arg(name);
        }
        // The printed question comes only when the forms were printed: always when the name fits,
        // and after a yes when it has to be cut.
        if (!cut || yes)
            expected << PrintedQuestion;
        QCOMPARE(app.responder().takeTexts(), expected);
        // The PDF exists exactly when printing went ahead.
        QCOMPARE(QFile::exists(pdf), yes);
        if (!yes)
            return;
        // Both forms carry the name, whole or cut at its end.
        const QStringList words = PdfText::read(pdf).texts();
        // A shrunk name keeps every word on both forms; a cut one loses at least its last word,
        // while its first word still appears twice.
        for (const QString &word : name.split(' ')) {
            if (!cut)
                QVERIFY2(words.count(word) >= 2, qPrintable(word));
        }
        QCOMPARE(words.count("Talleres"), 2);
        QCOMPARE(words.count(name.split(' ').last()), cut ? 0 : 2);
    }

    void stopsWithAnErrorBoxAfterTheCount_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("error");
        // Each setup breaks one thing the print needs, and the error text must name it.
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
            // This template's report has only a detail band and no sub-report.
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
        // The count comes before the error, so these failures are found only after the instalments
        // are loaded.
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
