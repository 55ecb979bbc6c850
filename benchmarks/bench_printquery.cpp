// Prints how long the print query takes for one bill on a large database:
// the Jet statement through the translation and its SQL functions, against
// the same query written by hand in native SQLite, on the same data and in
// the same run. Also prints what translating the statement costs.

#include "dataset/JetDialect.h"
#include "dataset/JetTranslator.h"
#include "printing/PrintQuery.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

// The machine is shared with other work, so the time this thread spent on
// the processor is measured rather than the time on the wall clock.
class CpuTimer
{
public:
    // Starts the span at the thread's current processor time.
    void restart() { m_start = now(); }
    qint64 nsecsElapsed() const { return now() - m_start; }

private:
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread's processor time. Seconds and
    // nanoseconds are joined into one nanosecond count.
    static qint64 now()
    {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
    }

    // Zero until restart, so nsecsElapsed before any restart gives the thread's whole processor
    // time.
    qint64 m_start = 0;
};

// 100,000 bills with ten instalments each makes one million instalment rows.
constexpr int Bills = 100000;
constexpr int InstalmentsPerBill = 10;
constexpr int MeasuredBills = 3000;
// 21 batches give a sorted median at index 10 and a best at index 0.
constexpr int TranslationBatches = 21;
constexpr int TranslationsPerBatch = 500;

// For the SQLite driver the handle variant holds a sqlite3 pointer, so constData is read as a
// pointer to that pointer and dereferenced. The connection must be open.
sqlite3 *handleOf(const QSqlDatabase &db)
{
    return *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
}

// sqlite3_step reports success as SQLITE_DONE or SQLITE_ROW, so both pass along with SQLITE_OK.
// Any other result aborts with SQLite's last error message.
void check(int result, sqlite3 *db)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        qFatal("%s", sqlite3_errmsg(db));
}

// Both statements are prepared once and reused through reset. ANALYZE runs after the commit, so
// the planner has statistics on the full tables.
void fill(sqlite3 *db)
{
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *bill = nullptr;
    check(sqlite3_prepare_v2(db,
        "INSERT INTO vestamar (codigo, nombre_cliente, domicilio_cliente, poblacion_cliente, codpostal_cliente,"
        " provincia_cliente, cod_banco_cliente, nombre_banco_cliente, cod_sucursal_cliente, nombre_sucursal_cliente,"
        " dc_cliente, numero_cuenta_cliente, poblacion_sucursal_cliente, nombre_empresa, domicilio_empresa, pp,"
        " lugar_lib, moneda, fecha_lib, fecha_acepto, imp_venc, imp_venc_enletras, expresadoa, clausulas)"
        " VALUES (?1, 'Ana Pérez Souto', 'Calle Príncipe 3', 'Vigo', '36201', 'Pontevedra', ?2, 'Banco Atlántico',"
        " '1234', 'Oficina Puerto', '56', ?3, 'Cangas', 'Talleres Miño', 'Rúa Nova 1', 'P.P', 'Vigo', 'EUROS',"
        " ?4, ?4, 12345000, 'MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA', 'euros', 'Sin gastos')",
        -1, &bill, nullptr), db);
    sqlite3_stmt *instalment = nullptr;
    check(sqlite3_prepare_v2(db,
        "INSERT INTO vencimientos (letra, linea, f_acepto, fecha_venc, imp_venc, imprimir, m180dias)"
        " VALUES (?1, ?2, '2024-01-15 00:00:00', ?3, 12345000, ?4, 0)", -1, &instalment, nullptr), db);
    for (int code = 1; code <= Bills; ++code) {
        // Built from the bill code: year 20 plus code % 25, month code % 12 + 1, day code % 28 +
        // 1. Bill 37 gives 2012-02-10 00:00:00. Days stop at 28, so the date is valid in every
        // month.
        const QByteArray issued = QStringLiteral("20%1-%2-%3 00:00:00")
                                      .arg(code % 25, 2, 10, QLatin1Char('0'))
                                      .arg(code % 12 + 1, 2, 10, QLatin1Char('0'))
                                      .arg(code % 28 + 1, 2, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_int(bill, 1, code);
        // Every tenth bill has no bank code and no issue date: the null paths are measured too.
        if (code % 10 == 0) {
            sqlite3_bind_null(bill, 2);
            sqlite3_bind_null(bill, 4);
        } else {
            sqlite3_bind_text(bill, 2, "0049", -1, SQLITE_STATIC);
            // SQLITE_TRANSIENT makes SQLite take its own copy, because issued is rebuilt on each
            // pass. The literals use SQLITE_STATIC because they last for the whole program. ?4
            // fills both fecha_lib and fecha_acepto.
            sqlite3_bind_text(bill, 4, issued.constData(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_bind_text(bill, 3, "0123456789", -1, SQLITE_STATIC);
        check(sqlite3_step(bill), db);
        // Reset keeps the bindings, but every parameter is bound again on the next pass anyway.
        sqlite3_reset(bill);
        for (int line = 1; line <= InstalmentsPerBill; ++line) {
            const QByteArray due = QStringLiteral("2025-%1-07 00:00:00").arg(line, 2, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_int(instalment, 1, code);
            sqlite3_bind_int(instalment, 2, line);
            sqlite3_bind_text(instalment, 3, due.constData(), -1, SQLITE_TRANSIENT);
            // The last line is not marked for printing, so the native statement, which keeps
            // imprimir = 1, returns nine rows per bill.
            sqlite3_bind_int(instalment, 4, line == InstalmentsPerBill ? 0 : 1);
            check(sqlite3_step(instalment), db);
            sqlite3_reset(instalment);
        }
    }
    sqlite3_finalize(bill);
    sqlite3_finalize(instalment);
    check(sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr), db);
}

// The print query as one would write it for SQLite directly, up to the code.
QString nativeHead()
{
    // strftime('%m') yields '01' to '12', each mapped to a month name. With the day and year
    // added, 2025-03-07 becomes 07 de marzo del 2025.
    QString months = QStringLiteral("CASE strftime('%m',vencimiento.fecha_venc)");
    const char *const names[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                 "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
    for (int m = 1; m <= 12; ++m)
        months += QStringLiteral(" WHEN '%1' THEN '%2'").arg(m, 2, 10, QLatin1Char('0')).arg(QLatin1String(names[m - 1]));
    months += QStringLiteral(" END");

    QStringList items = {
        "letra.lugar_lib AS lugar_lib", "letra.moneda AS moneda", "letra.fecha_acepto AS fecha_acepto",
        "letra.expresadoa AS expresado_a", "vencimiento.imp_venc AS importe",
        "strftime('%d',vencimiento.fecha_venc) || ' de ' || " + months
            + " || ' del ' || strftime('%Y',vencimiento.fecha_venc) AS fecha_venc",
    };
    const char *const dateBoxes[] = {"day1_cfg", "day2_cfg", "month1_cfg", "month2_cfg",
                                     "year1_cfg", "year2_cfg", "year3_cfg", "year4_cfg"};
    // Boxes k = 1 to 8 take character k of the issue date written as ddmmyyyy. 2012-02-10 becomes
    // 10022012, giving 1, 0, 0, 2, 2, 0, 1, 2. A null date gives a space in every box.
    for (int k = 1; k <= 8; ++k)
        items << QStringLiteral("CASE WHEN letra.fecha_lib IS NULL THEN ' ' ELSE substr(strftime('%d%m%Y',letra.fecha_lib),%1,1) END AS %2")
                     .arg(QString::number(k), QLatin1String(dateBoxes[k - 1]));
    // Each bank field is split into one column per character: 4 + 4 + 2 + 10 = 20 columns such as
    // ent1_cfg or cc10_cfg. A null field, as on every tenth bill's bank code, gives spaces.
    const struct { const char *column; const char *alias; int count; } families[] = {
        {"cod_banco_cliente", "ent", 4}, {"cod_sucursal_cliente", "ofic", 4},
        {"dc_cliente", "dc", 2}, {"numero_cuenta_cliente", "cc", 10},
    };
    for (const auto &family : families)
        for (int k = 1; k <= family.count; ++k)
            items << QStringLiteral("CASE WHEN letra.%1 IS NULL THEN ' ' ELSE substr(letra.%1,%2,1) END AS %3%2_cfg")
                         .arg(QLatin1String(family.column), QString::number(k), QLatin1String(family.alias));
    items << "letra.imp_venc_enletras AS importe_letra" << "letra.pp AS pp_txt"
          << "letra.domicilio_empresa AS domicilio_lib" << "letra.nombre_empresa AS empresa"
          << "letra.provincia_cliente AS provincia_cli" << "letra.codpostal_cliente AS cp"
          << "letra.poblacion_cliente AS poblacion_cli" << "letra.domicilio_cliente AS domicilio_cli"
          << "letra.nombre_cliente AS nombre_cli" << "letra.clausulas AS clausulas"
          << "letra.poblacion_sucursal_cliente AS poblacion_oficina"
          << "letra.nombre_banco_cliente AS nombre_oficina" << "letra.nombre_sucursal_cliente AS nombre_entidad"
          << "vencimiento.linea AS linea";
    // The select list has 6 + 8 + 20 + 14 = 48 items, the number both readers fetch. The text
    // stops after "letra.codigo = ", so the caller appends the code and the closing parenthesis.
    return "SELECT " + items.join(u',')
        + " FROM vestamar AS letra, vencimientos AS vencimiento WHERE (letra.codigo = vencimiento.letra)"
          " AND (letra.codigo = ";
}

// Like the Jet statement, the fixed text is built once and the code put in per bill.
QString nativeStatement(const QString &code)
{
    // Built on the first call only; later calls just join the strings.
    static const QString head = nativeHead();
    return head + code + QStringLiteral(") AND (vencimiento.imprimir = 1)");
}

// Opens the query as the program does (statement text set, query opened)
// and reads every column of every row. Returns the number of rows.
int openAndRead(QSqlQuery &query, const QString &sqlite)
{
    // Each call runs new text, so the statement is prepared again for every bill.
    if (!query.exec(sqlite))
        qFatal("%s", qPrintable(query.lastError().text()));
    int rows = 0;
    while (query.next()) {
        // Requests each of the 48 columns, so the conversion to QVariant is part of the measured
        // cost.
        for (int column = 0; column < 48; ++column)
            query.value(column);
        ++rows;
    }
    return rows;
}

// Runs an already prepared statement for one bill through the C interface
// and reads every column: the engine's own cost, without the Qt layer.
int stepAndRead(sqlite3_stmt *statement, int code)
{
    // Only ?1 is bound. Reset after reading lets the same prepared statement serve the next bill.
    sqlite3_bind_int(statement, 1, code);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < 48; ++column)
            sqlite3_column_text(statement, column);
        ++rows;
    }
    sqlite3_reset(statement);
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Makes the resource available before the schema is read from its resource path.
    Q_INIT_RESOURCE(data);

    QTemporaryDir folder;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(folder.filePath(QStringLiteral("vestamar.db")));
    if (!db.open())
        qFatal("cannot open the database");
    QFile schema(QStringLiteral(":/data/schema.sql"));
    schema.open(QIODevice::ReadOnly);
    sqlite3 *handle = handleOf(db);
    // sqlite3_exec runs every statement in the schema text in turn.
    check(sqlite3_exec(handle, schema.readAll().constData(), nullptr, nullptr, nullptr), handle);
    // Registers the functions the translated statements call, before any of them runs.
    registerJetFunctions(db);

    CpuTimer timer;
    timer.restart();
    fill(handle);
    std::printf("database: %d bills, %d instalments, filled in %.1f s (processor time of this thread)\n",
                Bills, Bills * InstalmentsPerBill, timer.nsecsElapsed() / 1e9);

    // Translation of the print statement, each time from scratch, then from
    // the cache. The machine is shared, so batches are timed and the median
    // and the best batch are given.
    const QString statement = PrintQuery::statement(QStringLiteral("12345"));
    // Sizes and row counts add up here and decide the exit status, so the measured results are
    // used.
    qsizetype sink = 0;
    // Returns the median and the best batch as microseconds per call: a batch's nanoseconds / 1000
    // / 500.
    const auto perCall = [&timer, &sink](const auto &translate) {
        QList<double> batches;
        for (int batch = 0; batch < TranslationBatches; ++batch) {
            timer.restart();
            for (int i = 0; i < TranslationsPerBatch; ++i)
                sink += translate().size();
            batches << timer.nsecsElapsed() / 1000.0 / TranslationsPerBatch;
        }
        std::sort(batches.begin(), batches.end());
        return std::pair(batches[TranslationBatches / 2], batches.first());
    };
    const auto [uncached, uncachedBest] = perCall([&statement] { return JetTranslator::translate(statement); });
    const auto [cached, cachedBest] = perCall([&statement] { return translateJetToSqlite(statement); });
    std::printf("translation of the print statement (%lld characters), median (best) per call:\n"
                "  uncached %.1f us (%.1f us), cached %.2f us (%.2f us)\n",
                qlonglong(statement.size()), uncached, uncachedBest, cached, cachedBest);

    // One bill at a time, as printing does: build the text, translate, open, read.
    QList<int> codes;
    // bounded excludes its upper bound, so codes run from 1 to Bills. A code may repeat, and the
    // global generator picks different bills on each run.
    for (int i = 0; i < MeasuredBills; ++i)
        codes << QRandomGenerator::global()->bounded(1, Bills + 1);
    QSqlQuery query(db);
    qint64 jetNanos = 0;
    qint64 nativeNanos = 0;
    int jetRows = 0;
    int nativeRows = 0;
    for (int round = 0; round < 2; ++round) {  // the first round warms the page cache
        // Totals are cleared each round, so only the last round's figures are reported.
        jetNanos = nativeNanos = 0;
        jetRows = nativeRows = 0;
        for (int code : codes) {
            const QString text = QString::number(code);
            timer.restart();
            // Includes building the statement and translating it, unlike the native path, which
            // only builds its text.
            jetRows += openAndRead(query, translateJetToSqlite(PrintQuery::statement(text)));
            jetNanos += timer.nsecsElapsed();
            timer.restart();
            nativeRows += openAndRead(query, nativeStatement(text));
            nativeNanos += timer.nsecsElapsed();
        }
    }
    // Both queries must return the same number of rows, or comparing their times means nothing.
    if (jetRows != nativeRows)
        qFatal("the two queries disagree: %d rows against %d", jetRows, nativeRows);
    const double jetMillis = jetNanos / 1e6 / MeasuredBills;
    const double nativeMillis = nativeNanos / 1e6 / MeasuredBills;
    std::printf("per bill through QSqlQuery (%d bills, %.1f rows each, text built, prepared, read):\n"
                "  Jet statement translated: %.3f ms\n  native SQLite by hand:    %.3f ms\n  ratio: %.2f\n",
                MeasuredBills, double(jetRows) / MeasuredBills, jetMillis, nativeMillis, jetMillis / nativeMillis);

    // The engine alone: both statements prepared once, run per bill.
    const QString placeholder = QStringLiteral("(letra.codigo = ?1)");
    // The code 0 in the text is swapped for ?1, so each statement is prepared once and bound per
    // bill.
    const QString translated = translateJetToSqlite(PrintQuery::statement(QStringLiteral("0")))
                                   .replace(QStringLiteral("(letra.codigo = 0)"), placeholder);
    const QString native = nativeStatement(QStringLiteral("0")).replace(QStringLiteral("(letra.codigo = 0)"), placeholder);
    sqlite3_stmt *jetStatement = nullptr;
    sqlite3_stmt *nativeStatementHandle = nullptr;
    check(sqlite3_prepare_v2(handle, translated.toUtf8().constData(), -1, &jetStatement, nullptr), handle);
    check(sqlite3_prepare_v2(handle, native.toUtf8().constData(), -1, &nativeStatementHandle, nullptr), handle);
    jetNanos = nativeNanos = 0;
    // Same bills in the same order, with the two statements alternating. There is no warm-up
    // round; the page cache was warmed by the rounds above.
    for (int code : codes) {
        timer.restart();
        sink += stepAndRead(jetStatement, code);
        jetNanos += timer.nsecsElapsed();
        timer.restart();
        sink += stepAndRead(nativeStatementHandle, code);
        nativeNanos += timer.nsecsElapsed();
    }
    // Both statements are finalized before the connection is closed.
    sqlite3_finalize(jetStatement);
    sqlite3_finalize(nativeStatementHandle);
    std::printf("per bill, statement prepared once (engine only):\n"
                "  Jet statement translated: %.1f us\n  native SQLite by hand:    %.1f us\n  ratio: %.2f\n",
                jetNanos / 1e3 / MeasuredBills, nativeNanos / 1e3 / MeasuredBills, double(jetNanos) / double(nativeNanos));

    // Releases the query's last statement before the database is closed.
    query.finish();
    db.close();
    // Exits with status 1 only if no work was recorded at all.
    return sink == 0 ? 1 : 0;
}
