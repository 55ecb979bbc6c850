/*
 * Checks that printing the chosen portfolio instalments, on SQLite and on PostgreSQL, writes one
 * PDF and stores a printed date only for the instalments printed. The test chooses three rows,
 * queues the answers to the dialogs the print action raises, and triggers the action. It then
 * reads the PDF, the stored dates and the page's model again.
 */
#include "PortfolioFixture.h"

#include "support/PdfText.h"

#include <QDateTime>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

using Engine = MainWindowFixture::Engine;

// The printed date each instalment has stored, "10/1 2026-12-13 10:00:00".
QStringList storedPrintedDates(MainWindowFixture &app)
{
    QSqlQuery query(app.dm().connection());
    // Sorting by bill then line fixes the positions: 10/1, 10/2, 11/1, 11/2, 12/1. A null printed
    // date reads as an empty string, leaving "10/2 ". A failed query ends the whole run through
    // qFatal.
    if (!query.exec(QStringLiteral("SELECT letra, linea, impreso FROM vencimientos ORDER BY letra, linea")))
        qFatal("%s", qPrintable(query.lastError().text()));
    QStringList rows;
    while (query.next()) {
        rows << QStringLiteral("%1/%2 %3").arg(query.value(0).toInt()).arg(query.value(1).toInt())
                    .arg(query.value(2).toString());
    }
    return rows;
}

} // namespace

// The portfolio's chosen instalments printed in one run on each engine: the
// forms in due-date order and the printed date the clerk confirms, written
// as the file stores dates and read back by the page.
class TestPortfolioPrinting : public QObject
{
    Q_OBJECT

private slots:
    void aRunIsPrintedAndRecorded_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::newRow("sqlite") << Engine::Sqlite;
        QTest::newRow("postgresql") << Engine::Postgres;
    }
    void aRunIsPrintedAndRecorded()
    {
        QFETCH(Engine, engine);
        PortfolioFixture app(engine);
        app.showDecember();
        PortfolioModel &model = app.model();
        // Rows 0, 2 and 3 of the December order are 10/1, 12/1 and 11/2; 11/2 already has a
        // printed date.
        for (int row : {0, 2, 3})
            QVERIFY(model.setData(model.index(row, PortfolioModel::Chosen), Qt::Checked, Qt::CheckStateRole));
        const QString pdf = app.templates.filePath(QStringLiteral("cartera.pdf"));
        // The answers are queued before the trigger: the first choice, the output path, then yes
        // to confirming the printed date.
        app.responder().answerChoice(0);
        app.responder().nextFileName(pdf);
        app.responder().answerYes();
        // One second of slack on each side, since the stored date keeps only whole seconds.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QVERIFY(app.trigger("PrintCarteraPdf"));
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        const PdfText text = PdfText::read(pdf);
        // One page for each of the three chosen instalments.
        QCOMPARE(text.pageSizes.size(), 3);
        // Of the chosen amounts, only 10/1's 100,00 is written with CIEN, so the word appears
        // exactly once.
        QCOMPARE(text.texts().count(QStringLiteral("CIEN")), 1);

        const QStringList stored = storedPrintedDates(app);
        QCOMPARE(stored.size(), 5);
        // The unchosen 10/2 and 11/1 keep no printed date.
        QCOMPARE(stored.at(1), QStringLiteral("10/2 "));
        QCOMPARE(stored.at(2), QStringLiteral("11/1 "));
        // 10/1, 11/2 and 12/1 sit at positions 0, 3 and 4, and each must have a date inside the
        // window; 11/2's earlier date is replaced.
        for (int row : {0, 3, 4}) {
            const QString when = stored.at(row).section(u' ', 1);
            const QDateTime printed = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            QVERIFY2(printed >= before && printed <= after, qPrintable(stored.at(row)));
        }

        // The page reads the new dates back: only 11/1 is left to print.
        QCOMPARE(model.index(0, PortfolioModel::Printed).data().toString(),
                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Among the unprinted instalments only 11/1 remains, and it must show as not chosen.
        app.find<QRadioButton>("radioNoImpresos")->setChecked(true);
        QCOMPARE(app.shownKeys(), QStringList{"11/1"});
        QCOMPARE(model.chosenCount(), 0);
    }
};

QTEST_MAIN(TestPortfolioPrinting)
#include "tst_portfolioprinting.moc"
