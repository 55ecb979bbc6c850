// Prints how fast the portfolio answers on a large database (100,000 bills
// with 300,000 instalments over five years): the page opening on a month and
// showing its first screen, the totals of a year, and 500 forms printed to
// PDF in one run against the same 500 forms printed one bill at a time
// through the bills page's path, in the same run.

#include "app/UVisual.h"
#include "bills/PortfolioModel.h"
#include "bills/PortfolioPage.h"
#include "data/UdataModule.h"
#include "dataset/Table.h"
#include "pagekit/Utils.h"
#include "printing/BatchPrinting.h"
#include "printing/FormPrinting.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The first 500 bills are the ones marked for printing. Rounds is odd, so the median is one
// measured value.
constexpr int Bills = 100000;
constexpr int InstalmentsPerBill = 3;
constexpr int Forms = 500;
constexpr int Rounds = 5;

// On failure it aborts through qFatal, showing both the statement and the driver's error text.
void run(QSqlQuery &query, const QString &statement)
{
    if (!query.exec(statement))
        qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
}

// Bills drawn on days spread over 2024-2028; their instalments fall due one,
// two and three months later. The first Forms bills have their first
// instalment marked for printing.
void fill(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // All rows go in under one transaction and are committed together at the end.
    run(query, QStringLiteral("BEGIN"));
    run(query, QStringLiteral("INSERT INTO empresas (codigo, nombre) VALUES (1, 'Talleres Miño'), (2, 'Norte SA')"));
    // Every tenth bill uses this currency (i % 10 = 0), so the totals span more than one currency.
    run(query, QStringLiteral("INSERT INTO monedas (codigo, concepto, genero, simbolo, decimales)"
                              " VALUES ('USD', 'DÓLARES', 'M', '$', 1)"));
    // The recursive CTE yields i from 1 to Bills in one statement. The issue date is 2024-01-01
    // plus i % 1826 days: bill 1 is drawn on 2024-01-02 and bill 1826 on 2024-01-01. Client codes
    // take 5000 values, and printf('%010d', i) pads the account to ten digits, so bill 42 gets
    // 0000000042.
    run(query, QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        " INSERT INTO vestamar (codigo, cod_cliente, nombre_cliente, domicilio_cliente, poblacion_cliente,"
        " codpostal_cliente, provincia_cliente, cod_banco_cliente, nombre_banco_cliente, cod_sucursal_cliente,"
        " nombre_sucursal_cliente, dc_cliente, numero_cuenta_cliente, poblacion_sucursal_cliente, cod_empresa,"
        " nombre_empresa, domicilio_empresa, pp, lugar_lib, cod_moneda, moneda, fecha_lib, fecha_acepto, imp_venc,"
        " imp_venc_enletras, expresadoa, clausulas)"
        " SELECT i, i % 5000, 'Cliente ' || (i % 5000), 'Calle Príncipe 3', 'Vigo', '36201', 'Pontevedra', '0049',"
        " 'Banco Atlántico', '1234', 'Oficina Puerto', '56', printf('%010d', i), 'Cangas', (1 + i % 2) * 10000,"
        " CASE i % 2 WHEN 0 THEN 'Talleres Miño' ELSE 'Norte SA' END, 'Rúa Nova 1', 'P.P', 'Vigo',"
        " CASE WHEN i % 10 = 0 THEN 'USD' ELSE 'EUR' END, 'EUROS',"
        " datetime('2024-01-01', '+' || (i % 1826) || ' days'), datetime('2024-01-01', '+' || (i % 1826) || ' days'),"
        " 12345000, 'MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA', 'euros', 'Sin gastos' FROM n").arg(Bills));
    run(query, QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        " INSERT INTO vencimientos (letra, linea, f_acepto, fecha_venc, imp_venc, imprimir, m180dias)"
        " SELECT l.codigo, n.i, l.fecha_acepto, datetime(l.fecha_lib, '+' || n.i || ' months'), l.imp_venc,"
        " CASE WHEN n.i = 1 AND l.codigo <= %2 THEN 1 ELSE 0 END, 0 FROM vestamar AS l, n").arg(InstalmentsPerBill).arg(Forms));
    run(query, QStringLiteral("COMMIT"));
}

// Takes a copy and sorts it. For an even count it returns the upper of the two middle values.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Wall-clock milliseconds since the timer last started.
double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, because the platform is chosen when the application is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vestamar.db"));
    { TDataModule2 module(path); fill(module.connection()); }

    // The filling module lived only inside its braces, so it is gone before this one opens the
    // same file.
    TDataModule2 dm(path);
    TfrmVestamar window(&dm);
    // Form templates are looked up one folder above the executable's folder.
    window.printing().setTemplateFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("..")));
    auto *page = window.findChild<PortfolioPage *>(QStringLiteral("pageCartera"));
    auto *grid = window.findChild<QTableView *>(QStringLiteral("gridCartera"));
    // Gives the grid a definite size, as it would have on screen.
    grid->resize(1000, 700);

    std::printf("%d bills, %d instalments\n", Bills, Bills * InstalmentsPerBill);

    QList<double> opening;
    QList<double> yearTotals;
    for (int round = 0; round < Rounds; ++round) {
        // Rounds 0 to 4 open January to May 2026, so each round asks for a different month.
        const QDate month(2026, 1 + round, 1);
        QElapsedTimer timer;
        timer.start();
        window.GoCarteraExecute();
        page->showMonth(month);
        // The first screen: what the grid paints.
        for (int row = 0; row < 40 && row < page->model().rowCount(); ++row) {
            // Reads every column of at most the first 40 rows, standing in for what the grid
            // paints.
            for (int column = 0; column < PortfolioModel::ColumnCount; ++column)
                page->model().index(row, column).data();
        }
        opening.append(msSince(timer));

        // A fresh model separate from the page's, so the year totals do not reuse the page's
        // state.
        PortfolioModel model(dm.connection());
        PortfolioFilter year;
        // The year cycles through 2025, 2026, 2027, 2025 and 2026 over the five rounds.
        year.from = QDate(2025 + round % 3, 1, 1);
        year.to = QDate(2025 + round % 3, 12, 31);
        model.setFilter(year);
        timer.restart();
        const QList<PortfolioModel::CurrencyTotal> totals = model.shownTotals();
        yearTotals.append(msSince(timer));
        // Counts are printed once, for January 2026 and the year 2025.
        if (round == 0) {
            std::printf("a month: %d instalments; a year: %d instalments in %lld currencies\n",
                        page->model().rowCount(), model.rowCount(), qlonglong(totals.size()));
        }
    }
    std::printf("page opened on a month, first screen shown: median %.1f ms (goal under 100 ms)\n", median(opening));
    std::printf("totals of a year's range: median %.1f ms (goal under 200 ms)\n", median(yearTotals));

    // Forms to PDF: every question answered as a clerk who goes on would.
    int fileNumber = 0;
    // Every message is answered yes and every choice takes its first option. Each file name asked
    // for gets the next number, starting at forms-1.pdf in the temporary folder.
    setMessageResponder([](MessageKind, const QString &) { return true; });
    setChoiceResponder([](const QString &, const QStringList &) { return 0; });
    setFileNameResponder([&dir, &fileNumber](const QString &) {
        return dir.filePath(QStringLiteral("forms-%1.pdf").arg(++fileNumber));
    });

    QElapsedTimer timer;
    timer.start();
    for (int bill = 1; bill <= Forms; ++bill) {
        // The bills table is moved to the bill before each print, so each print works on that
        // bill.
        dm.ADOTableLetra->locateKey(bill);
        window.printing().PrintLetras(FormPrinting::PdfFile, QString::number(bill));
    }
    const double oneByOne = msSince(timer);

    QList<InstalmentKey> keys;
    for (int bill = 1; bill <= Forms; ++bill)
        keys.append(InstalmentKey{bill, 1});
    timer.restart();
    BatchPrinting(&dm, window.printing()).print(FormPrinting::PdfFile, keys);
    const double inOneRun = msSince(timer);
    // The batch run's file is taken to be the last name handed out. The one-at-a-time count
    // printed below is every number before it.
    const QString batchFile = dir.filePath(QStringLiteral("forms-%1.pdf").arg(fileNumber));

    std::printf("%d forms one bill at a time: %.0f ms (%d files)\n", Forms, oneByOne, fileNumber - 1);
    std::printf("%d forms in one run: %.0f ms (one file of %lld kB)\n", Forms, inOneRun,
                QFileInfo(batchFile).size() / 1024);
    // Below 1 means the single run was faster than printing bill by bill.
    std::printf("one run / one at a time: %.2f (goal at most 1.5)\n", inOneRun / oneByOne);
    return 0;
}
