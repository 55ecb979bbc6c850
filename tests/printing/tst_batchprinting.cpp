/*
 * Drives the portfolio page's batch print to PDF and the one-bill PDF print. Every dialog is
 * answered in advance through the fixture's responder, and afterwards the test reads back the PDF
 * and the vencimientos rows. Each test queues its answers before the trigger, in the order the run
 * asks its questions. The printed and amountsByPage helpers reduce the database and the PDF to
 * short lists for QCOMPARE. On the portfolio data, a run that writes nothing leaves the printed
 * list at 11/2 alone.
 */
#include "bills/PortfolioFixture.h"

#include "support/PdfText.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

// Matched as a whole text: finding it among the recorded messages shows the run got as far as
// asking whether the forms printed.
const QString PrintedQuestion = QStringLiteral("¿Se imprimieron correctamente todos los efectos?");

} // namespace

// Many bills' forms in one run, and the printed mark the clerk confirms after
// a run, of many bills or of one.
class TestBatchPrinting : public QObject
{
    Q_OBJECT

    // "10/1" for each instalment with a printed date.
    static QStringList printed(MainWindowFixture &app)
    {
        QSqlQuery query(app.dm().connection());
        // Ordered by bill, then line, so the list compares equal whatever order the rows were
        // written in.
        query.exec(QStringLiteral("SELECT letra, linea FROM vencimientos WHERE impreso IS NOT NULL ORDER BY letra, linea"));
        QStringList keys;
        while (query.next())
            keys << QStringLiteral("%1/%2").arg(query.value(0).toInt()).arg(query.value(1).toInt());
        return keys;
    }

    // The amounts printed on each page, page by page.
    static QStringList amountsByPage(const PdfText &pdf)
    {
        // One entry per page, so a page with no amount stays an empty string and the page count
        // still takes part in the comparison.
        QStringList pages(pdf.pageSizes.size());
        for (const PdfText::Word &word : pdf.words) {
            // A word counts as an amount when it starts with a digit and holds a decimal comma:
            // 1.234,50 does, while 01/02/2026 or CIEN does not.
            if (word.text.contains(u',') && word.text.at(0).isDigit())
                pages[word.page] += (pages[word.page].isEmpty() ? QString() : QStringLiteral(" ")) + word.text;
        }
        return pages;
    }

private slots:
    void formsOfThreeBillsInOnePdf_data()
    {
        QTest::addColumn<bool>("allPrinted");
        QTest::newRow("Yes: marked as printed") << true;
        QTest::newRow("No: left as they were") << false;
    }
    void formsOfThreeBillsInOnePdf()
    {
        QFETCH(bool, allPrinted);
        PortfolioFixture app;
        app.showDecember();
        QVERIFY(app.trigger("MarcarTodosCartera"));
        const QString pdf = app.templates.filePath(QStringLiteral("cartera.pdf"));
        app.responder().answerChoice(0);
        app.responder().nextFileName(pdf);
        // The yes or no decides whether the run records the forms as printed, which the two
        // branches below compare.
        if (allPrinted)
            app.responder().answerYes();
        else
            app.responder().answerNo();
        app.responder().clear();
        QVERIFY(app.trigger("PrintCarteraPdf"));

        QVERIFY(app.responder().texts().contains(PrintedQuestion));
        const PdfText text = PdfText::read(pdf);
        QCOMPARE(text.pageSizes.size(), 4);
        // Due-date order, then bill and line; each form as its bill prints it.
        QCOMPARE(amountsByPage(text), (QStringList{"100,00", "250,00", "1.234,50", "250,00"}));
        const QStringList words = text.texts();
        QCOMPARE(words.count(QStringLiteral("CIEN")), 1);
        QCOMPARE(words.count(QStringLiteral("CINCUENTA")), 3);
        QCOMPARE(words.count(QStringLiteral("diciembre")), 4);

        if (allPrinted) {
            // All four instalments in the run now carry a printed date, 11/2 included.
            QCOMPARE(printed(app), (QStringList{"10/1", "11/1", "11/2", "12/1"}));
            // What is left to print.
            app.find<QRadioButton>("radioNoImpresos")->setChecked(true);
            // With everything marked as printed, the not-printed filter shows no rows and leaves
            // no row chosen.
            QCOMPARE(app.shownKeys(), QStringList());
            QCOMPARE(app.model().chosenCount(), 0);
        } else {
            QCOMPARE(printed(app), QStringList{"11/2"});
        }
    }

    void cancellingTheRunWritesNothing()
    {
        PortfolioFixture app;
        app.showDecember();
        QVERIFY(app.trigger("MarcarTodosCartera"));
        const QString pdf = app.templates.filePath(QStringLiteral("cancelada.pdf"));
        app.responder().answerChoice(0);
        app.responder().nextFileName(pdf);
        app.responder().answerYes();
        app.responder().clear();

        bool cancelled = false;
        QTimer poll;
        // The print runs inside trigger, so this zero-interval timer acts while the progress
        // window is open; the flag limits it to one click.
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() != u"batchProgress" || !widget->isVisible() || cancelled)
                    continue;
                // The progress window's push button is found by type and confirmed by its Cancelar
                // text before it is clicked.
                auto *cancel = widget->findChild<QPushButton *>();
                QVERIFY(cancel);
                QCOMPARE(cancel->text(), QStringLiteral("Cancelar"));
                cancel->click();
                cancelled = true;
            }
        });
        poll.start(0);
        QVERIFY(app.trigger("PrintCarteraPdf"));
        QVERIFY(cancelled);
        // A cancelled run leaves no PDF, never asks the printed question and writes no printed
        // date.
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!app.responder().texts().contains(PrintedQuestion));
        QCOMPARE(printed(app), QStringList{"11/2"});
    }

    // A text cut on a form is asked about before anything prints.
    void aCutTextIsAskedAbout()
    {
        PortfolioFixture app;
        // Six repeats of a long name make bill 11's client name too long for its box on the form.
        app.exec(QStringLiteral("UPDATE vestamar SET nombre_cliente = '%1' WHERE codigo = 11")
                     .arg(QStringLiteral("Sociedad Cooperativa Industrial de Maquinaria Agrícola ").repeated(6)));
        app.showDecember();
        QVERIFY(app.trigger("MarcarTodosCartera"));
        const QString pdf = app.templates.filePath(QStringLiteral("cortada.pdf"));
        app.responder().answerChoice(0);
        app.responder().nextFileName(pdf);
        app.responder().answerNo();
        app.responder().clear();
        QVERIFY(app.trigger("PrintCarteraPdf"));
        const QStringList texts = app.responder().texts();
        QCOMPARE(texts.size(), 2);
        // The warning lists each cut text as its field name followed by the start of its value in
        // quotes.
        QVERIFY2(texts.last().startsWith(QStringLiteral("En algunos efectos no caben en su recuadro")), qPrintable(texts.last()));
        QVERIFY(texts.last().contains(QStringLiteral("- nombre_cli: «Sociedad Cooperativa")));
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(printed(app), QStringList{"11/2"});
    }

    void nothingChosenPrintsNothing()
    {
        PortfolioFixture app;
        app.showDecember();
        QVERIFY(app.trigger("PrintCarteraPdf"));
        // Without MarcarTodosCartera no instalment is chosen, and this one message is all the run
        // shows.
        QCOMPARE(app.responder().takeTexts(), QStringList{"No hay ningún efecto seleccionado para imprimir."});
    }

    // One bill printed from the bills page is recorded the same way.
    void oneBillIsMarkedAsPrinted_data()
    {
        QTest::addColumn<bool>("allPrinted");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("Yes") << true << QStringList{"5/1", "5/3"};
        QTest::newRow("No") << false << QStringList{};
    }
    void oneBillIsMarkedAsPrinted()
    {
        QFETCH(bool, allPrinted);
        QFETCH(QStringList, marked);
        BillFixture app;
        app.addBill();
        app.responder().nextFileName(app.templates.filePath(QStringLiteral("letra.pdf")));
        app.responder().answerYes();
        // The extra yes is queued only for the Yes row; without it the marked list stays empty.
        if (allPrinted)
            app.responder().answerYes();
        app.window().GoVestamarExecute();
        QVERIFY(app.trigger("PDF1"));
        QVERIFY(app.responder().texts().contains(PrintedQuestion));
        QCOMPARE(printed(app), marked);
    }
};

QTEST_MAIN(TestBatchPrinting)
#include "tst_batchprinting.moc"
