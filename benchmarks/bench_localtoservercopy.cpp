// Copying a local file of 100,000 bills and 300,000 instalments into an
// empty database on a PostgreSQL server (LocalToServerCopy), with the
// figures per table in rows per second. It needs the server of
// scripts/with-postgres:
//   scripts/with-postgres build/benchmarks/bench_localtoservercopy
#include "data/DatabaseFile.h"
#include "data/LocalToServerCopy.h"
#include "dataset/DatabaseError.h"
#include "support/PostgresTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Both counts feed the printed figures: 100,000 bills with three instalments each makes 300,000
// instalment rows.
constexpr int Bills = 100000;
constexpr int InstalmentsPerBill = 3;

// Prints to standard error and ends the process with status 1. On that path nothing later in main
// runs, so the local connection is not removed and the server database is not dropped.
void fail(const QString &what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// Bills filled as the program fills them: the client's, company's and
// currency's data copied in, dates as text, amounts in ten-thousandths.
void fillLocalFile(const QSqlDatabase &db)
{
    // One explicit transaction around every insert, so all 400,000 rows are committed together by
    // the COMMIT at the end.
    QSqlQuery(db).exec(QStringLiteral("BEGIN"));
    QSqlQuery bill(db);
    // Only five values are bound per bill: code, client code, client name, instalment count and
    // amount. The rest are literals, so every bill carries the same accented letters and ampersand
    // through the copy.
    bill.prepare(QStringLiteral(
        "INSERT INTO vestamar (codigo, cod_cliente, nombre_cliente, domicilio_cliente, poblacion_cliente, "
        "codpostal_cliente, provincia_cliente, cod_banco_cliente, nombre_banco_cliente, cod_sucursal_cliente, "
        "dc_cliente, numero_cuenta_cliente, cod_empresa, nombre_empresa, cif_empresa, lugar_lib, cod_moneda, "
        "moneda, periodic, n_venc, fecha_lib, fecha_venc, fecha_acepto, imp_venc, imp_venc_enletras, clausulas) "
        "VALUES (?, ?, ?, 'C/ Mayor, 12', 'Málaga', '29001', 'Málaga', '0049', 'Banco Santander', '1500', '12', "
        "'1234567890', 1, 'Peña & Hijos, S.L.', 'B12345678', 'Málaga', 'EUR', 'EUROS', 1, ?, "
        "'2025-01-15 00:00:00', '2025-02-15 00:00:00', '2025-01-15 00:00:00', ?, "
        "'MIL DOSCIENTOS TREINTA Y CUATRO EUROS CON CINCUENTA Y SEIS CÉNTIMOS', 'Sin gastos')"));
    QSqlQuery instalment(db);
    // impreso is written as NULL, so the copy also carries nulls.
    instalment.prepare(QStringLiteral("INSERT INTO vencimientos (letra, linea, f_acepto, fecha_venc, imp_venc, "
                                      "imprimir, m180dias, impreso) VALUES (?, ?, '2025-01-15 00:00:00', ?, ?, 1, 0, "
                                      "NULL)"));
    for (int code = 1; code <= Bills; ++code) {
        bill.addBindValue(code);
        // Client codes cycle through 1 to 500: bill 1 gets 2, bill 499 gets 500 and bill 500 gets
        // 1.
        bill.addBindValue(code % 500 + 1);
        // The name carries an apostrophe, a character that must be quoted inside SQL text.
        bill.addBindValue(QStringLiteral("Cliente número %1 O'Brien").arg(code % 500 + 1));
        bill.addBindValue(InstalmentsPerBill);
        // The product is taken in qint64 because it leaves int range: bill 100,000 gives
        // 1,234,567,800,000.
        bill.addBindValue(qint64(code) * 12345678);
        if (!bill.exec())
            fail(bill.lastError().text());
        for (int line = 1; line <= InstalmentsPerBill; ++line) {
            instalment.addBindValue(code);
            instalment.addBindValue(line);
            instalment.addBindValue(QStringLiteral("2025-%1-15 00:00:00").arg(line + 1, 2, 10, QLatin1Char('0')));
            // Bill 100,000 gives 411,522,600,000 here, again beyond int range.
            instalment.addBindValue(qint64(code) * 4115226);
            if (!instalment.exec())
                fail(instalment.lastError().text());
        }
    }
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // An empty reason means the server can be used; otherwise the reason is printed and the
    // program stops.
    const QString missing = PostgresTestServer::missingReason();
    if (!missing.isEmpty())
        fail(missing);

    QTemporaryDir dir;
    // The returned connection name is used to open the file, to read from it and to remove it at
    // the end.
    const QString local = DatabaseFile::addConnection(dir.filePath(QStringLiteral("vestamar.db")));
    QString serverDatabase;
    try {
        DatabaseFile::open(local);
        QElapsedTimer filling;
        filling.start();
        fillLocalFile(QSqlDatabase::database(local));
        std::printf("local file: %d bills, %d instalments written in %.1f s\n", Bills, Bills * InstalmentsPerBill,
                    filling.nsecsElapsed() / 1e9);

        // The database name is kept so it can be dropped after the copy. "server" is also the
        // connection name removed at the end.
        const QSqlDatabase server = PostgresTestServer::schemaDatabase(QStringLiteral("server"));
        serverDatabase = server.databaseName();
        QHash<QString, QElapsedTimer> started;
        QHash<QString, double> seconds;
        QElapsedTimer total;
        total.start();
        // std::clock counts this process's processor time, while total counts wall time; the gap
        // between them is time spent outside the program.
        const std::clock_t processorAtStart = std::clock();
        const QList<CopiedTable> counts = LocalToServerCopy::copy(
            QSqlDatabase::database(local), server, [&](const QString &table, qint64 done, qint64 rows) {
                if (done == 0)
                    started[table].start();
                if (done == rows)
                    seconds[table] = started[table].nsecsElapsed() / 1e9;
                return true;
            });
        const double elapsed = total.nsecsElapsed() / 1e9;
        const double processor = double(std::clock() - processorAtStart) / CLOCKS_PER_SEC;
        qint64 rows = 0;
        for (const CopiedTable &count : counts) {
            rows += count.serverRows;
            // Only tables of at least 1000 server rows get a line of their own, but every table
            // counts in the total.
            if (count.serverRows >= 1000) {
                std::printf("%-14s %8lld rows in %6.2f s: %9.0f rows/s\n", qPrintable(count.table),
                            static_cast<long long>(count.serverRows), seconds.value(count.table),
                            count.serverRows / seconds.value(count.table));
            }
        }
        // The rate uses the wall time of the whole copy call, not the sum of the per-table times.
        std::printf("whole copy     %8lld rows in %6.2f s: %9.0f rows/s (checks, counts and commit included)\n",
                    static_cast<long long>(rows), elapsed, rows / elapsed);
        std::printf("processor time of the program itself (reading, checking, sending): %.2f s\n", processor);
    } catch (const DatabaseError &error) {
        fail(error.message());
    }
    DatabaseFile::removeConnection(local);
    // The connection is fetched with open set to false, so it is only closed here and never
    // reopened before removeDatabase.
    QSqlDatabase::database(QStringLiteral("server"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("server"));
    if (!serverDatabase.isEmpty())
        PostgresTestServer::dropDatabase(serverDatabase);
    return 0;
}
