/*
 * Tests the main window's portfolio page on both SQLite and PostgreSQL through PortfolioFixture.
 * Each test with a _data twin runs once per engine, so both databases must give the same keys and
 * totals. The tests cover the filter combos and date, sorting, check-box choices and the bulk
 * choose actions, a double-click to a bill, the CSV export and the PDF listing. Results are read
 * through the model, label texts, the exported file and the PDF text. cellsOf and totalsText turn
 * a CSV line and the per-currency totals into comparable values.
 */
#include "PortfolioFixture.h"

#include "bills/PortfolioCsv.h"
#include "bills/PortfolioListing.h"
#include "dataset/Money.h"
#include "dataset/Table.h"
#include "support/PdfText.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QFile>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

namespace {

using Engine = MainWindowFixture::Engine;

// Each engine with the row tag the data tables use; every engine-parametrised test loops over this
// list.
const QList<std::pair<const char *, Engine>> Engines{{"sqlite", Engine::Sqlite}, {"postgresql", Engine::Postgres}};

// A data row per engine, for the tests that need nothing else.
void addEngineRows()
{
    QTest::addColumn<Engine>("engine");
    for (const auto &[name, engine] : Engines)
        QTest::newRow(name) << engine;
}

QString totalsText(const QList<PortfolioModel::CurrencyTotal> &totals)
{
    QStringList parts;
    for (const PortfolioModel::CurrencyTotal &total : totals)
        parts << QStringLiteral("%1 %2 %3").arg(total.currency).arg(total.count).arg(total.sum.toString(2));
    return parts.join(QStringLiteral("; "));
}

// One line of a CSV file as a spreadsheet reads it: fields between
// semicolons, a quoted field taking semicolons and doubled quotes.
QStringList cellsOf(const QString &line)
{
    // Starts with one empty cell, so an empty line yields one empty field and a trailing semicolon
    // yields a final empty one.
    QStringList cells{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // Inside quotes, a doubled quote stands for one quote and both characters are consumed:
        // "a; ""b""" gives the single cell a; "b".
        if (quoted && c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
            cells.last() += c;
            ++i;
        } else if (c == u'"') {
            // The quote characters themselves never reach the cell; they only switch whether
            // semicolons split.
            quoted = !quoted;
        } else if (c == u';' && !quoted) {
            cells.append(QString());
        } else {
            cells.last() += c;
        }
    }
    return cells;
}

} // namespace

// The portfolio page: its filters and totals, the grid that reads on demand,
// the choice of instalments, the way to a bill, the listing and the CSV.
class TestPortfolio : public QObject
{
    Q_OBJECT

private slots:
    void filtersAndTotals_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("onlyUnprinted");
        QTest::addColumn<bool>("toJanuary");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("totals");
        for (const auto &[name, engine] : Engines) {
            const auto row = [name, engine](const char *caseName) -> QTestData & {
                return QTest::addRow("%s: %s", name, caseName) << engine;
            };
            // December shows four instalments in two currencies. The euro total is 100,00 for 10/1
            // plus 1.234,50 for 12/1.
            row("December") << "" << "" << "" << false << false << QStringList{"10/1", "11/1", "12/1", "11/2"}
                             << "EUR 2 1.334,50; USD 2 500,00";
            // Moving the end date to 31 January 2027 adds 10/2, a further 100,00 euro, which gives
            // three euro instalments totalling 1.434,50.
            row("to January") << "" << "" << "" << false << true
                              << QStringList{"10/1", "11/1", "12/1", "11/2", "10/2"} << "EUR 3 1.434,50; USD 2 500,00";
            row("one company") << "Norte SA" << "" << "" << false << false << QStringList{"11/1", "12/1", "11/2"}
                               << "EUR 1 1.234,50; USD 2 500,00";
            row("one client") << "" << "Talleres Ruiz" << "" << false << false << QStringList{"10/1", "12/1"}
                              << "EUR 2 1.334,50";
            row("one currency") << "" << "" << "USD" << false << false << QStringList{"11/1", "11/2"}
                                << "USD 2 500,00";
            // Only 11/2 has a printed date, so showing only unprinted instalments drops it and
            // leaves one dollar instalment.
            row("never printed") << "" << "" << "" << true << false << QStringList{"10/1", "11/1", "12/1"}
                                 << "EUR 2 1.334,50; USD 1 250,00";
            // A company and a client with no instalment in common give no keys and an empty totals
            // text.
            row("nothing") << "Vestamar SL" << "Hierros Soto" << "" << false << false << QStringList{} << "";
        }
    }
    void filtersAndTotals()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, company);
        QFETCH(QString, client);
        QFETCH(QString, currency);
        QFETCH(bool, onlyUnprinted);
        QFETCH(bool, toJanuary);
        QFETCH(QStringList, keys);
        QFETCH(QString, totals);
        PortfolioFixture app(engine);
        app.showDecember();
        // An empty text keeps the combo's current entry. Otherwise the entry must exist past index
        // 0, so a missing entry (-1) or the first entry fails.
        const auto choose = [&app](const char *name, const QString &text) {
            auto *combo = app.find<QComboBox>(QString::fromLatin1(name));
            QVERIFY(combo);
            if (!text.isEmpty()) {
                const int index = combo->findText(text);
                QVERIFY2(index > 0, qPrintable(text));
                combo->setCurrentIndex(index);
            }
        };
        choose("comboEmpresa", company);
        choose("comboCliente", client);
        choose("comboMoneda", currency);
        if (onlyUnprinted)
            app.find<QRadioButton>("radioNoImpresos")->setChecked(true);
        if (toJanuary)
            app.find<QDateEdit>("dateHasta")->setDate(QDate(2027, 1, 31));

        QCOMPARE(app.shownKeys(), keys);
        QCOMPARE(totalsText(app.model().shownTotals()), totals);
        // Only the prefix is checked, and "efecto" also matches the plural "efectos", so one check
        // covers any count.
        QCOMPARE(app.find<QLabel>("labelTotalMostrado")->text().startsWith(
                     QStringLiteral("Mostrados: %1 efecto").arg(keys.size())),
                 true);
    }

    void rowsShowTheirValues_data() { addEngineRows(); }
    void rowsShowTheirValues()
    {
        QFETCH(Engine, engine);
        PortfolioFixture app(engine);
        app.showDecember();
        const QAbstractItemModel &model = app.model();
        QCOMPARE(model.rowCount(), 4);
        QStringList row;
        // Column 0 is skipped. The remaining columns of row 3, which is 11/2, hold its due date,
        // bill, line, client, company, amount with symbol, and the two dates the CSV lists under
        // Libramiento and Impreso.
        for (int column = 1; column < model.columnCount(); ++column)
            row << model.index(3, column).data().toString();
        QCOMPARE(row, (QStringList{"20/12/2026", "11", "2", "Hierros Soto", "Norte SA", "250,00 $", "15/11/2026",
                                   "30/11/2026"}));
        QCOMPARE(model.index(2, PortfolioModel::Amount).data().toString(), QStringLiteral("1.234,50 €"));
        // Row 2 is 12/1, which has no printed date, so its printed column reads No.
        QCOMPARE(model.index(2, PortfolioModel::Printed).data().toString(), QStringLiteral("No"));
    }

    void choicesAndTheirTotals_data() { addEngineRows(); }
    void choicesAndTheirTotals()
    {
        QFETCH(Engine, engine);
        PortfolioFixture app(engine);
        app.showDecember();
        PortfolioModel &model = app.model();
        QVERIFY(model.setData(model.index(0, PortfolioModel::Chosen), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(model.setData(model.index(2, PortfolioModel::Chosen), Qt::Checked, Qt::CheckStateRole));
        // Rows 0 and 2 are 10/1 and 12/1, both in euro: 100,00 + 1.234,50 = 1.334,50.
        QCOMPARE(totalsText(model.chosenTotals()), QStringLiteral("EUR 2 1.334,50"));
        QCOMPARE(app.find<QLabel>("labelTotalSeleccionado")->text(),
                 QStringLiteral("Seleccionados: 2 efectos · 1.334,50 €"));

        // A choice belongs to the instalment: it survives another order.
        model.sort(PortfolioModel::Amount, Qt::DescendingOrder);
        // The sort uses the amount alone, regardless of currency: 1.234,50 euro, then the two
        // 250,00 dollar instalments in their earlier order, then 100,00 euro.
        QCOMPARE(app.shownKeys(), (QStringList{"12/1", "11/1", "11/2", "10/1"}));
        // 12/1 moved from row 2 to row 0 and stays checked; 11/1, now at row 1, stays unchecked.
        QCOMPARE(model.index(0, PortfolioModel::Chosen).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        QCOMPARE(model.index(1, PortfolioModel::Chosen).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);

        // Choosing all adds the two dollar instalments as a second per-currency total.
        QVERIFY(app.trigger("MarcarTodosCartera"));
        QCOMPARE(totalsText(model.chosenTotals()), QStringLiteral("EUR 2 1.334,50; USD 2 500,00"));
        QVERIFY(app.trigger("DesmarcarTodosCartera"));
        QCOMPARE(model.chosenCount(), 0);
        // With nothing chosen, the label shows only the count and no amount.
        QCOMPARE(app.find<QLabel>("labelTotalSeleccionado")->text(), QStringLiteral("Seleccionados: 0 efectos"));
    }

    // Ties and empty dates come in the file's order on every engine: never
    // printed before printed going up, after it going down; names by their
    // bytes, so "Álvarez" after "Talleres", in the grid and in the choices.
    void ordersAsTheFileDoes_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("keys");
        for (const auto &[name, engine] : Engines) {
            const auto row = [name, engine](const char *caseName) -> QTestData & {
                return QTest::addRow("%s: %s", name, caseName) << engine;
            };
            row("printed, up") << int(PortfolioModel::Printed) << true << QStringList{"10/1", "11/1", "12/1", "11/2"};
            row("printed, down") << int(PortfolioModel::Printed) << false
                                 << QStringList{"11/2", "10/1", "11/1", "12/1"};
            row("client, up") << int(PortfolioModel::Client) << true << QStringList{"11/1", "11/2", "10/1", "12/1"};
            row("client, down") << int(PortfolioModel::Client) << false
                                << QStringList{"12/1", "10/1", "11/1", "11/2"};
        }
    }
    void ordersAsTheFileDoes()
    {
        QFETCH(Engine, engine);
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(QStringList, keys);
        PortfolioFixture app(engine);
        // Renames the client of bill 12, and the client record with code 1, to a name starting
        // with an accented capital. Its first UTF-8 byte sorts after every ASCII letter.
        app.exec(QStringLiteral("UPDATE vestamar SET nombre_cliente = 'Álvarez' WHERE codigo = 12"));
        app.exec(QStringLiteral("UPDATE clientes SET nombre = 'Álvarez', apellidos = NULL WHERE codigo = 1"));
        app.showDecember();
        app.model().sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        QCOMPARE(app.shownKeys(), keys);

        const auto *clients = app.find<QComboBox>("comboCliente");
        QStringList offered;
        for (int i = 0; i < clients->count(); ++i)
            offered << clients->itemText(i);
        // The client choices also expect byte order. Only two clients follow the all entry, and
        // the renamed one comes last.
        QCOMPARE(offered, (QStringList{"(todos)", "Hierros Soto", "Álvarez"}));
    }

    // Enough instalments for several blocks, in every order the grid offers.
    void theGridReadsOnDemand_data() { addEngineRows(); }
    void theGridReadsOnDemand()
    {
        QFETCH(Engine, engine);
        PortfolioFixture app(engine);
        QSqlQuery query(app.dm().connection());
        QVERIFY2(query.exec(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
                     " INSERT INTO vencimientos (letra, linea, fecha_venc, imp_venc, imprimir)"
                     " SELECT 10 + i % 3, 100 + i, '2026-12-' || CASE WHEN i % 28 < 9 THEN '0' ELSE '' END"
                     " || CAST(1 + i % 28 AS TEXT) || ' 00:00:00', i * 10000, 0 FROM n")),
                 qPrintable(query.lastError().text()));
        app.showDecember();
        PortfolioModel &model = app.model();
        // The tester checks the model's consistency on every change the model signals during the
        // sorts below.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The four December instalments plus the 1000 new ones.
        QCOMPARE(model.rowCount(), 1004);
        // For every column and direction, walking all rows must give 1004 distinct keys; a row
        // lost or repeated between blocks would shrink the set.
        for (int column = 0; column < PortfolioModel::ColumnCount; ++column) {
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                model.sort(column, order);
                QSet<QString> seen;
                for (int row = 0; row < model.rowCount(); ++row) {
                    const PortfolioModel::Row shown = model.rowAt(row);
                    seen.insert(QStringLiteral("%1/%2").arg(shown.key.bill).arg(shown.key.line));
                }
                QCOMPARE(seen.size(), 1004);
            }
        }
        model.sort(PortfolioModel::DueDate, Qt::AscendingOrder);
        QDate previous;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QDate due = model.rowAt(row).dueDate;
            // Due dates must never decrease in ascending order; an invalid previous date marks the
            // first row.
            QVERIFY(!previous.isValid() || previous <= due);
            previous = due;
        }
        model.chooseAll(true);
        // Choosing all must count every one of the 1004 rows.
        QCOMPARE(model.chosenCount(), 1004);
    }

    void doubleClickOpensTheBill_data() { addEngineRows(); }
    void doubleClickOpensTheBill()
    {
        QFETCH(Engine, engine);
        PortfolioFixture app(engine);
        app.showDecember();
        auto *grid = app.find<QTableView>("gridCartera");
        QVERIFY(grid);
        // Row 2 in December order is 12/1, so the double-click must move the bill table to code 12
        // and switch to the bills page.
        emit grid->doubleClicked(app.model().index(2, PortfolioModel::Client));
        QCOMPARE(app.dm().ADOTableLetra->fieldValue(QStringLiteral("codigo")).toInt(), 12);
        QCOMPARE(app.find<QTabWidget>("MyPageControl")->currentWidget()->objectName(), QStringLiteral("pageLetras"));
    }

    void csvOpensBackCellByCell_data() { addEngineRows(); }
    void csvOpensBackCellByCell()
    {
        QFETCH(Engine, engine);
        PortfolioFixture app(engine);
        app.showDecember();
        // A client name containing a semicolon and double quotes forces the export to quote the
        // field and double the quotes. browse() re-reads the page so the new name is shown.
        app.exec(QStringLiteral("UPDATE vestamar SET nombre_cliente = 'Ruiz; \"el Viejo\"' WHERE codigo = 10"));
        app.page().browse();
        const QString file = app.templates.filePath(QStringLiteral("cartera.csv"));
        // The responder answers the next file dialog with this path and records the name the
        // application proposed.
        app.responder().nextFileName(file);
        QVERIFY(app.trigger("ExportarCartera"));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The proposed name sits in the documents folder and carries the shown year and month.
        QCOMPARE(app.responder().proposedFileNames(), QStringList({QDir(documents).filePath("cartera-2026-12.csv")}));

        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        // The file must begin with the UTF-8 byte order mark, which is skipped before decoding;
        // lines end in CR LF.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // A header plus the four December instalments.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(cellsOf(lines.takeFirst()), (QStringList{"Vencimiento", "Nº letra", "Línea", "Cliente", "Empresa", "Importe",
                                                   "Moneda", "Libramiento", "Impreso"}));
        // Amounts use a decimal comma with no thousands dot and no symbol, the currency has its
        // own column, and an unprinted instalment has an empty last cell.
        const QList<QStringList> expected{
            {"05/12/2026", "10", "1", "Ruiz; \"el Viejo\"", "Vestamar SL", "100,00", "EUR", "15/11/2026", ""},
            {"10/12/2026", "11", "1", "Hierros Soto", "Norte SA", "250,00", "USD", "15/11/2026", ""},
            {"10/12/2026", "12", "1", "Talleres Ruiz", "Norte SA", "1234,50", "EUR", "15/11/2026", ""},
            {"20/12/2026", "11", "2", "Hierros Soto", "Norte SA", "250,00", "USD", "15/11/2026", "30/11/2026"},
        };
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(cellsOf(lines.at(row)), expected.at(row));
    }

    void listingShowsItsTotals_data() { addEngineRows(); }
    void listingShowsItsTotals()
    {
        QFETCH(Engine, engine);
        PortfolioFixture app(engine);
        app.showDecember();
        app.find<QDateEdit>("dateHasta")->setDate(QDate(2027, 1, 31));
        const QString file = app.templates.filePath(QStringLiteral("listado.pdf"));
        app.responder().nextFileName(file);
        QVERIFY(app.trigger("ListadoCarteraPdf"));
        const PdfText pdf = PdfText::read(file);
        QVERIFY(!pdf.pageSizes.isEmpty());
        // The page is A4, 210 by 297 millimetres, within half a millimetre.
        QVERIFY(qAbs(pdf.pageSizes.first().width() - 210) < 0.5);
        QVERIFY(qAbs(pdf.pageSizes.first().height() - 297) < 0.5);
        const QString text = pdf.texts().join(u' ');
        QVERIFY2(text.contains(QStringLiteral("Todas las empresas")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Vencimientos del 01/12/2026 al 31/01/2027")), qPrintable(text));
        // Totals are given per month and per currency, then overall per currency. With the end
        // date in January, December and January each get their own lines.
        QVERIFY2(text.contains(QStringLiteral("Total Diciembre de 2026 (2 efectos): 1.334,50 €")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Total Diciembre de 2026 (2 efectos): 500,00 $")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Total Enero de 2027 (1 efecto): 100,00 €")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Total general (3 efectos): 1.434,50 €")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Total general (2 efectos): 500,00 $")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Página 1 de 1")), qPrintable(text));
    }

    void longListingsNumberTheirPages()
    {
        // Builds 150 rows of 10 units each directly, without a database, with due days cycling
        // through 1 to 28 of December.
        QList<PortfolioModel::Row> rows;
        for (int i = 0; i < 150; ++i) {
            PortfolioModel::Row row;
            row.key = InstalmentKey{i + 1, 1};
            row.dueDate = QDate(2026, 12, 1 + i % 28);
            row.client = QStringLiteral("Cliente %1").arg(i);
            row.amount = Money::fromUnits(10);
            row.currency = QStringLiteral("EUR");
            row.symbol = QStringLiteral("€");
            rows.append(row);
        }
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("largo.pdf"));
        PortfolioListing(QStringLiteral("Vestamar SL"), QStringLiteral("Diciembre"), rows).writePdf(file);
        const PdfText pdf = PdfText::read(file);
        const int pages = int(pdf.pageSizes.size());
        QVERIFY(pages > 1);
        const QString text = pdf.texts().join(u' ');
        // Every page from 1 to the page count must carry its own "Página n de N" text.
        for (int page = 1; page <= pages; ++page)
            QVERIFY2(text.contains(QStringLiteral("Página %1 de %2").arg(page).arg(pages)), qPrintable(text));
        // 150 instalments of 10 units each give 1.500,00 euro.
        QVERIFY(text.contains(QStringLiteral("Total general (150 efectos): 1.500,00 €")));
    }
};

// QTEST_MAIN creates a full application object, which the widgets the fixture opens need.
QTEST_MAIN(TestPortfolio)
#include "tst_portfolio.moc"
