#include "printing/BillFixture.h"

#include "dataset/DataSource.h"
#include "dataset/Table.h"
#include "dbwidgets/DBGrid.h"
#include "reportwidgets/ReportDialogs.h"
#include "support/PdfText.h"

#include <QDate>
#include <QLabel>
#include <QPrinter>
#include <QTest>

namespace {

// Page by page, the month each printed form falls due in.
QStringList monthsOfForms(const PdfText &text)
{
    static const QStringList months = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                       "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
    QStringList found(text.pageSizes.size());
    for (const PdfText::Word &word : text.words) {
        if (months.contains(word.text) && word.page < found.size() && found[word.page].isEmpty())
            found[word.page] = word.text;
    }
    return found;
}

} // namespace

// The stamp duty a clerk sees on the bills page, and the load list confirmed
// before a bill's forms print.
class TestBillStamps : public QObject
{
    Q_OBJECT

    // 1.600,00 € drawn on 15 January 2025, twelve monthly instalments due on
    // the 1st from 1 February, every one marked for printing: the forms due
    // up to 1 July carry 8,41 €, those from 1 August on the double, 16,83 €.
    struct Scene
    {
        BillFixture app;

        explicit Scene(const QString &currency = "EUR", int daysBetweenFirstTwo = 0)
        {
            app.exec(QStringLiteral("INSERT INTO vestamar (codigo, nombre_cliente, cod_moneda, lugar_lib, fecha_lib,"
                                    " fecha_acepto, imp_venc, imp_venc_enletras) VALUES (7, 'Talleres Ruiz', '%1',"
                                    " 'Madrid', '2025-01-15 00:00:00', '2025-01-15 00:00:00', 16000000, 'MIL SEISCIENTOS')")
                         .arg(currency));
            // The second instalment may be moved close to the first.
            const QDate first(2025, 2, 1);
            for (int line = 1; line <= 12; ++line) {
                const QDate due = line == 2 && daysBetweenFirstTwo > 0 ? first.addDays(daysBetweenFirstTwo)
                                                                       : first.addMonths(line - 1);
                app.exec(QStringLiteral("INSERT INTO vencimientos (letra, linea, f_acepto, fecha_venc, imp_venc, imprimir,"
                                        " m180dias) VALUES (7, %1, '2025-01-15 00:00:00', '%2 00:00:00', 16000000, 1, 0)")
                             .arg(line)
                             .arg(due.toString(Qt::ISODate)));
            }
            app.trigger("GoVestamar");
            app.responder().clear();
        }

        QString gridText(int row, const QString &column)
        {
            auto *grid = app.find<DBGrid>("cxGridVencimientos");
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                if (grid->model()->headerData(c, Qt::Horizontal).toString() == column)
                    return grid->model()->index(row, c).data().toString();
            }
            return QStringLiteral("<no column>");
        }
    };

    static inline const QString LoadList = QStringLiteral(
        "Cargue en la impresora, en este orden: 6 efectos de 8,41 €, después 6 efectos de 16,83 €.\n"
        "Timbre total: 151,44 €.");

private slots:
    void cleanup() { ReportDialogs::setPrintQuestion({}); }

    void gridShowsEachInstalmentsStamp_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("total");
        QTest::newRow("first, within six months") << "EUR" << 0 << "8,41 €" << "Timbre total: 151,44 €";
        QTest::newRow("1 July, not more than six months") << "EUR" << 5 << "8,41 €" << "Timbre total: 151,44 €";
        QTest::newRow("1 August, doubled") << "EUR" << 6 << "16,83 € (doble)" << "Timbre total: 151,44 €";
        QTest::newRow("another currency") << "USD" << 0 << "No calculado"
                                          << "Timbre total: 0,00 € (sin calcular en 12 efectos)";
    }
    void gridShowsEachInstalmentsStamp()
    {
        QFETCH(QString, currency);
        QFETCH(int, row);
        QFETCH(QString, stamp);
        QFETCH(QString, total);
        Scene s(currency);
        QVERIFY2(s.gridText(row, "Timbre").startsWith(stamp), qPrintable(s.gridText(row, "Timbre")));
        QCOMPARE(s.app.find<QLabel>("labelTimbreTotal")->text(), total);
    }

    // The total is worked out once the schedule is written, not at each of
    // its rows: it shows the whole schedule just generated.
    void totalFollowsGeneratedSchedule()
    {
        BillFixture app;
        app.exec(QStringLiteral("INSERT INTO vestamar (codigo, nombre_cliente, cod_moneda, periodic, n_venc, fecha_lib,"
                                " fecha_venc, fecha_acepto, imp_venc) VALUES (7, 'Talleres Ruiz', 'EUR', 1, 12,"
                                " '2025-01-15 00:00:00', '2025-02-01 00:00:00', '2025-01-15 00:00:00', 16000000)"));
        app.trigger("GoVestamar");
        auto *total = app.find<QLabel>("labelTimbreTotal");
        QCOMPARE(total->text(), QString());
        QVERIFY(app.trigger("GenerateVencimientos"));
        QCOMPARE(total->text(), QStringLiteral("Timbre total: 151,44 €"));
    }

    // Two instalments due within 15 days of each other count as one for the
    // duty: the page warns, and only then.
    void closeDueDatesWarn_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("warned");
        QTest::newRow("15 days apart") << 15 << true;
        QTest::newRow("16 days apart") << 16 << false;
    }
    void closeDueDatesWarn()
    {
        QFETCH(int, days);
        QFETCH(bool, warned);
        Scene s("EUR", days);
        auto *warning = s.app.find<QLabel>("labelVencimientosProximos");
        QCOMPARE(warning->isVisibleTo(&s.app.window()), warned);
        QCOMPARE(warning->text().contains("15 días"), warned);
    }

    // The load list names the runs in the order the forms come out of the
    // printer, which the PDF shows.
    void loadListFollowsTheOrderOfTheForms()
    {
        Scene s;
        const QString pdf = s.app.templates.filePath("letras.pdf");
        s.app.responder().nextFileName(pdf);
        s.app.responder().answerChoice(0);
        QVERIFY(s.app.trigger("PDF1"));

        const auto &messages = s.app.responder().messages();
        // The load list, then, the file written, whether every form printed right.
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages[1].kind, MessageKind::Choice);
        QCOMPARE(messages[1].text, LoadList);
        QCOMPARE(messages[2].kind, MessageKind::Confirmation);
        QCOMPARE(monthsOfForms(PdfText::read(pdf)),
                 QStringList({"febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
                              "noviembre", "diciembre", "enero"}));
    }

    // The summary goes on one A4 page to a PDF of its own; the question comes
    // back, and cancelling it prints nothing.
    void summarySavedThenPrintCancelled()
    {
        Scene s;
        const QString summary = s.app.templates.filePath("timbres.pdf");
        const QString pdf = s.app.templates.filePath("letras.pdf");
        s.app.responder().answerChoice(2);
        s.app.responder().nextFileName(summary);
        s.app.responder().answerChoice(3);
        QVERIFY(s.app.trigger("PDF1"));

        QCOMPARE(s.app.responder().texts().mid(1), QStringList({LoadList, LoadList}));
        const PdfText page = PdfText::read(summary);
        QCOMPARE(page.pageSizes.size(), 1);
        QVERIFY(qAbs(page.pageSizes[0].width() - 210) < 0.5 && qAbs(page.pageSizes[0].height() - 297) < 0.5);
        const QString words = page.texts().join(' ');
        QVERIFY2(words.contains("6 efectos de 8,41 €, después 6 efectos de 16,83 €"), qPrintable(words));
        QVERIFY(words.contains("151,44"));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(s.app.window().printing().ReportLetras.preparedPages().isEmpty());
    }

    void summaryPrintedOnA4()
    {
        Scene s;
        const QString output = s.app.templates.filePath("resumen-impreso.pdf");
        ReportDialogs::setPrintQuestion([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            printer.setPageSize(QPageSize(QPageSize::Letter));
            return true;
        });
        s.app.responder().answerChoice(1);
        s.app.responder().answerChoice(3);
        QVERIFY(s.app.trigger("Impresora1"));
        const PdfText page = PdfText::read(output);
        QCOMPARE(page.pageSizes.size(), 1);
        QVERIFY(qAbs(page.pageSizes[0].height() - 297) < 0.5);
        QVERIFY(page.texts().contains("16,83"));
    }
};

QTEST_MAIN(TestBillStamps)
#include "tst_billstamps.moc"
