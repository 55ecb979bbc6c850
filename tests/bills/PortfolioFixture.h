/*
 * Sets up a main-window test fixture holding a small portfolio of bills. It copies the program's
 * two print templates into a temporary folder and points printing at that folder. It then inserts
 * companies, clients, a second currency, three bills and their instalment rows with plain SQL. The
 * helpers reach the portfolio page and its model, list the shown rows as "bill/line" keys, and
 * open the page on December 2026. Every insert runs in the constructor body, after the base
 * fixture has built the window and its database.
 */
#pragma once

#include "bills/PortfolioModel.h"
#include "bills/PortfolioPage.h"
// Batch printing's tests print from both pages: a bill's and the portfolio.
#include "printing/BillFixture.h"
#include "support/MainWindowFixture.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QTemporaryDir>

// Three bills of two companies, two clients and two currencies, with
// instalments in December 2026 and January 2027:
//   bill 10  Talleres Ruiz, Vestamar SL, EUR 100,00: 05/12/2026, 05/01/2027
//   bill 11  Hierros Soto, Norte SA, USD 250,00:     10/12/2026, 20/12/2026 (printed)
//   bill 12  Talleres Ruiz, Norte SA, EUR 1.234,50:  10/12/2026
// The program's templates sit in a folder of their own, so batch printing
// prints the forms.
class PortfolioFixture : public MainWindowFixture
{
public:
    explicit PortfolioFixture(Engine engine = Engine::Sqlite)
        : MainWindowFixture(engine)
    {
        // `templates` is a member, so its folder exists before this body runs. The copies land
        // there before printing is pointed at the folder.
        for (const char *name : {"design.rtm", "formato.rtm"}) {
            const QString fileName = QString::fromLatin1(name);
            QFile::copy(sourceTreePath(QStringLiteral("src/printing/templates/") + fileName),
                        templates.filePath(fileName));
        }
        window().printing().setTemplateFolder(templates.path());
        // Company codes 1 and 2 here match the `company` argument that `addBill` is given.
        exec(QStringLiteral("INSERT INTO empresas (codigo, nombre) VALUES (1, 'Vestamar SL'), (2, 'Norte SA')"));
        exec(QStringLiteral("INSERT INTO clientes (codigo, nombre, apellidos) VALUES (1, 'Talleres', 'Ruiz'),"
                            " (2, 'Hierros', 'Soto')"));
        exec(QStringLiteral("INSERT INTO monedas (codigo, concepto, genero, simbolo, decimales)"
                            " VALUES ('USD', 'DÓLARES', 'M', '$', 1)"));
        // Amounts are in ten-thousandths of a unit: 1000000 is 100,00 and 12345000 is 1.234,50.
        addBill(10, 1, "Talleres Ruiz", 1, "Vestamar SL", "EUR", 1000000, "CIEN");
        addBill(11, 2, "Hierros Soto", 2, "Norte SA", "USD", 2500000, "DOSCIENTOS CINCUENTA");
        addBill(12, 1, "Talleres Ruiz", 2, "Norte SA", "EUR", 12345000, "MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA");
        addInstalment(10, 1, "2026-12-05", 1000000);
        addInstalment(10, 2, "2027-01-05", 1000000);
        addInstalment(11, 1, "2026-12-10", 2500000);
        // This is the only instalment given an `impreso` timestamp. Every other row keeps the
        // default `NULL`.
        addInstalment(11, 2, "2026-12-20", 2500000, "'2026-11-30 10:00:00'");
        addInstalment(12, 1, "2026-12-10", 12345000);
    }

    void addBill(int code, int client, const char *clientName, int company, const char *companyName,
                 const char *currency, qint64 amount, const char *words)
    {
        // The company code is written multiplied by 10000, so company 2 is stored as 20000.
        // Placeholder `%6` appears twice, so `cod_moneda` and `moneda` both get the currency code.
        // The two-argument `arg` call fills `%5` and `%6` at once.
        exec(QStringLiteral("INSERT INTO vestamar (codigo, cod_cliente, nombre_cliente, cod_empresa, nombre_empresa,"
                            " cod_moneda, moneda, lugar_lib, fecha_lib, fecha_acepto, imp_venc, imp_venc_enletras)"
                            " VALUES (%1, %2, '%3', %4, '%5', '%6', '%6', 'Madrid', '2026-11-15 00:00:00',"
                            " '2026-11-15 00:00:00', %7, '%8')")
                 .arg(code).arg(client).arg(QString::fromUtf8(clientName)).arg(qint64(company) * 10000)
                 .arg(QString::fromUtf8(companyName), QString::fromLatin1(currency)).arg(amount)
                 .arg(QString::fromUtf8(words)));
    }

    // `printed` is spliced into the statement unquoted. Callers pass either a quoted timestamp
    // literal or the default `NULL`.
    void addInstalment(int bill, int line, const char *due, qint64 amount, const char *printed = "NULL")
    {
        exec(QStringLiteral("INSERT INTO vencimientos (letra, linea, f_acepto, fecha_venc, imp_venc, imprimir,"
                            " m180dias, impreso) VALUES (%1, %2, '2026-11-15 00:00:00', '%3 00:00:00', %4, 0, 0, %5)")
                 .arg(bill).arg(line).arg(QString::fromLatin1(due)).arg(amount).arg(QString::fromLatin1(printed)));
    }

    // Finds the page by its object name, "pageCartera", among the window's children.
    PortfolioPage &page() { return *find<PortfolioPage>(QStringLiteral("pageCartera")); }
    PortfolioModel &model() { return page().model(); }

    // "10/1" for each row shown, in order.
    QStringList shownKeys()
    {
        QStringList keys;
        // Keys come out in the model's own row order, so they reflect whatever month, filter and
        // sort the page currently applies.
        for (int row = 0; row < model().rowCount(); ++row) {
            const PortfolioModel::Row shown = model().rowAt(row);
            keys << QStringLiteral("%1/%2").arg(shown.key.bill).arg(shown.key.line);
        }
        return keys;
    }

    // Opens the page on December 2026.
    void showDecember()
    {
        // The window action opens the page first; only then is the month switched to December
        // 2026.
        window().GoCarteraExecute();
        page().showMonth(QDate(2026, 12, 1));
    }

    QTemporaryDir templates;
};
