// Prints the speed figures of the two database engines side by side, each
// against a floor measured in the same run on the same machine:
//   - opening the data module's tables on 100,000 bills and 300,000
//     instalments against an empty database, and the server against SQLite;
//   - the bills page shown on the large database against the empty one;
//   - moving to another bill with its instalments read again;
//   - the print statement of one bill, the server against SQLite;
//   - a schedule of 1,200 instalments written through the dataset against
//     1,200 plain inserts in one transaction;
//   - a new bill saved through the dataset among 100,000 just opened,
//     against the same row written by a plain insert.
// The server is the one scripts/with-postgres starts (VESTAMAR_TEST_PG);
// scripts/bench-engines builds this program and runs it beside one. Run it
// with QT_QPA_PLATFORM=offscreen on a machine without a display.
//
// The start-up is measured whole on both engines (the data module, the
// window and the bills page shown); its data part alone is measured too, the
// same Table objects the module holds opened in its order and with its
// master-detail links.

#include "app/UVisual.h"
#include "bills/BillInstalments.h"
#include "bills/InstalmentSchedule.h"
#include "data/DatabaseLocation.h"
#include "data/PostgresSchema.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/DatabaseEngine.h"
#include "dataset/DatabaseError.h"
#include "dataset/Query.h"
#include "dataset/Table.h"
#include "dataset/WriteTransaction.h"
#include "dbwidgets/DBGrid.h"
#include "pagekit/Utils.h"
#include "printing/PrintQuery.h"
#include "support/PostgresTestServer.h"
#include "support/TestServerSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int Bills = 100000;
constexpr int InstalmentsPerBill = 3;
constexpr int ScheduleLength = 1200;
constexpr int Runs = 15;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median wall-clock time of a few runs, in milliseconds: the server works
// in its own process, so the time of this thread alone would miss its part.
double timed(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// Two pieces of work timed in turns, so that the load of a shared machine
// falls on both alike; the median of each.
std::pair<double, double> timedInTurns(int runs, const std::function<void()> &first,
                                       const std::function<void()> &second)
{
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    for (int i = 0; i < runs; ++i) {
        firstTimes.push_back(timed(1, first));
        secondTimes.push_back(timed(1, second));
    }
    return {median(firstTimes), median(secondTimes)};
}

void report(const char *figure, double value, const char *floor, double floorValue, const char *aim)
{
    std::printf("%-62s %9.3f ms | floor %-44s %9.3f ms | ratio %6.2f (aim %s)\n", figure, value, floor, floorValue,
                value / floorValue, aim);
    std::fflush(stdout);
}

void run(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw DatabaseError(query.lastError().text() + QStringLiteral(" in ") + statement.left(80));
}

// The bills and their instalments, written by the database itself from a
// series of numbers so that filling takes seconds on either engine.
void fill(const QSqlDatabase &db, const QString &numbers)
{
    run(db, QStringLiteral("BEGIN"));
    run(db, QStringLiteral(
        "INSERT INTO vestamar (codigo, cod_cliente, nombre_cliente, domicilio_cliente, poblacion_cliente,"
        " codpostal_cliente, provincia_cliente, cod_banco_cliente, nombre_banco_cliente, cod_sucursal_cliente,"
        " nombre_sucursal_cliente, dc_cliente, numero_cuenta_cliente, poblacion_sucursal_cliente, cod_empresa,"
        " nombre_empresa, domicilio_empresa, pp, lugar_lib, cod_moneda, moneda, periodic, n_venc, fecha_lib,"
        " fecha_venc, fecha_acepto, imp_venc, imp_venc_enletras, expresadoa, clausulas)"
        " SELECT g, g % 500 + 1, 'Cliente ' || g, 'Calle Príncipe ' || g, 'Vigo', '36201', 'Pontevedra', '0049',"
        " 'Banco Atlántico', '1234', 'Oficina Puerto', '56', '0123456789', 'Cangas', g % 20 + 1, 'Talleres Miño',"
        " 'Rúa Nova 1', 'P.P', 'Vigo', 'EUR', 'EUROS', 1, %2, '2025-01-15 00:00:00', '2025-01-31 00:00:00',"
        " '2025-01-15 00:00:00', g * 1234567, 'MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA', 'euros',"
        " 'Sin gastos' FROM %1").arg(numbers).arg(InstalmentsPerBill));
    for (int line = 1; line <= InstalmentsPerBill; ++line) {
        run(db, QStringLiteral("INSERT INTO vencimientos (letra, linea, f_acepto, fecha_venc, imp_venc, imprimir,"
                               " m180dias) SELECT g, %2, '2025-01-15 00:00:00', '2025-0%2-28 00:00:00',"
                               " g * 1234567, 1, 0 FROM %1").arg(numbers).arg(line));
    }
    run(db, QStringLiteral("COMMIT"));
}

// The data module's tables, opened on any connection as the module opens
// them: masters before their details.
class ModuleTables
{
public:
    explicit ModuleTables(const QSqlDatabase &db)
    {
        for (const char *name : {"empresas", "clientes", "bancos", "sucursales", "monedas", "generos", "vestamar",
                                 "vencimientos", "periodicidades", "clausulas", "formatos"})
            m_tables.push_back(std::make_unique<Table>(db, QString::fromLatin1(name)));
        bills()->setObjectName(QStringLiteral("ADOTableLetra"));
        instalments()->setObjectName(QStringLiteral("ADOTableLineaLetra"));
        instalments()->setMasterLink(bills(), QStringLiteral("codigo"), QStringLiteral("letra"));
        m_tables[3]->setMasterLink(m_tables[2].get(), QStringLiteral("codigo"), QStringLiteral("banco"));
    }
    ~ModuleTables()
    {
        for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it)
            (*it)->close();
    }

    void open()
    {
        for (const auto &table : m_tables)
            table->open();
    }
    Table *bills() const { return m_tables[6].get(); }
    Table *instalments() const { return m_tables[7].get(); }

private:
    std::vector<std::unique_ptr<Table>> m_tables;
};

struct Engine {
    QString name;
    QSqlDatabase empty;
    QSqlDatabase large;
    QString emptyFile;
    QString largeFile;

    DatabaseLocation location(const QSqlDatabase &db, const QString &file) const
    {
        return file.isEmpty() ? DatabaseLocation::server(TestServerSettings::socket(db.databaseName()))
                              : DatabaseLocation::file(file);
    }
    DatabaseLocation emptyLocation() const { return location(empty, emptyFile); }
    DatabaseLocation largeLocation() const { return location(large, largeFile); }
};

std::function<void()> openingTables(const QSqlDatabase &db)
{
    return [db] {
        ModuleTables tables(db);
        tables.open();
    };
}

// A start-up on the server: a new connection, its set-up, the schema's
// version read and the module's tables opened.
double serverStartup(const QSqlDatabase &db)
{
    int round = 0;
    return timed(Runs, [&] {
        const QString name = QStringLiteral("startup%1").arg(++round);
        {
            QSqlDatabase connection = QSqlDatabase::cloneDatabase(db, name);
            if (!connection.open())
                throw DatabaseError(connection.lastError().text());
            DatabaseEngine::of(connection).prepareConnection(connection);
            if (PostgresSchema::storedVersion(connection) <= 0)
                throw DatabaseError(QStringLiteral("the server database has no schema version"));
            ModuleTables tables(connection);
            tables.open();
        }
        QSqlDatabase::removeDatabase(name);
    });
}

// What the bills page asks of its data when it is shown: the tables open,
// whether there is any bill (the page's edit mode), the bill's fields and its
// instalments in a grid; then the count a grid of the bills would ask for.
std::function<void()> showingBillsPageData(const QSqlDatabase &db)
{
    return [db] {
        ModuleTables tables(db);
        tables.open();
        DataSource source(tables.instalments());
        DBGrid grid;
        for (const char *field : {"linea", "m180dias", "f_acepto", "fecha_venc", "imp_venc", "imprimir"})
            grid.addColumn(QString(), QString::fromLatin1(field), QString::fromLatin1(field));
        grid.setDataSource(&source);
        grid.show();
        int seen = tables.bills()->isEmpty() ? 0 : 1;
        for (const QString &field : tables.bills()->fieldNames())
            seen += tables.bills()->fieldValue(field).isNull() ? 0 : 1;
        QApplication::processEvents();
        if (seen < 0)
            std::printf("\n");
    };
}

// The bills opened and counted, as a grid of them asks, against the same
// opening followed by every key read, which is what counting cost before.
std::pair<double, double> openAndCount(const QSqlDatabase &db)
{
    return timedInTurns(Runs, [&] {
        Table bills(db, QStringLiteral("vestamar"));
        bills.open();
        if (bills.recordCount() < 0)
            std::printf("\n");
    }, [&] {
        Table bills(db, QStringLiteral("vestamar"));
        bills.open();
        QSqlQuery keys(db);
        keys.setForwardOnly(true);
        keys.exec(QStringLiteral("SELECT codigo FROM vestamar ORDER BY codigo"));
        qint64 read = 0;
        while (keys.next())
            read += keys.value(0).toLongLong() > 0 ? 1 : 0;
        if (read < 0)
            std::printf("\n");
    });
}

// The real window on either engine: the data module created, the bills page
// shown and painted.
std::function<void()> showingBillsPageWindow(const DatabaseLocation &location)
{
    return [location] {
        TDataModule2 dm(location);
        TfrmVestamar window(&dm);
        window.show();
        window.GoVestamarExecute();
        QApplication::processEvents();
    };
}

void readBill(Table *bills, Table *instalments, qint64 &seen)
{
    for (const QString &field : bills->fieldNames())
        seen += bills->fieldValue(field).isNull() ? 0 : 1;
    for (int row = 0; row < instalments->recordCount(); ++row) {
        for (const QString &field : instalments->fieldNames())
            seen += instalments->value(row, field).isNull() ? 0 : 1;
    }
}

// Moving to a random bill through the datasets, against the two plain
// statements that read the same bill and its instalments.
std::pair<double, double> moves(const QSqlDatabase &db)
{
    constexpr int Steps = 2000;
    ModuleTables tables(db);
    tables.open();
    Table *bills = tables.bills();
    const int count = bills->recordCount();
    qint64 seen = 0;
    QRandomGenerator random(42);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Steps; ++i) {
        bills->moveTo(int(random.bounded(count)));
        readBill(bills, tables.instalments(), seen);
    }
    const double datasetMs = timer.nsecsElapsed() / 1e6 / Steps;

    QSqlQuery bill(db);
    bill.prepare(QStringLiteral("SELECT * FROM vestamar WHERE codigo = ?"));
    QSqlQuery lines(db);
    lines.prepare(QStringLiteral("SELECT * FROM vencimientos WHERE letra = ? ORDER BY linea"));
    timer.restart();
    for (int i = 0; i < Steps; ++i) {
        const qint64 code = random.bounded(count) + 1;
        bill.addBindValue(code);
        bill.exec();
        while (bill.next())
            seen += bill.value(1).isNull() ? 0 : 1;
        lines.addBindValue(code);
        lines.exec();
        while (lines.next())
            seen += lines.value(1).isNull() ? 0 : 1;
    }
    const double plainMs = timer.nsecsElapsed() / 1e6 / Steps;
    if (seen < Steps * 2 * (InstalmentsPerBill + 1))
        std::printf("(moving read fewer values than there are: %lld)\n", static_cast<long long>(seen));
    return {datasetMs, plainMs};
}

// The print statement of bills spread over the table, each run through a
// Query and every value read.
double printStatement(const QSqlDatabase &db)
{
    Query query(db);
    QRandomGenerator random(7);
    qint64 seen = 0;
    const double ms = timed(101, [&] {
        query.setSql(PrintQuery::statement(QString::number(random.bounded(Bills) + 1)));
        query.open();
        for (int row = 0; row < query.recordCount(); ++row) {
            for (const QString &field : query.fieldNames())
                seen += query.value(row, field).isNull() ? 0 : 1;
        }
        query.close();
    });
    if (seen == 0)
        std::printf("(the print statement read no rows)\n");
    return ms;
}

// A bill's schedule of 1,200 instalments written through the instalments
// dataset as the bills page writes it, against 1,200 plain inserts of the
// same rows, each in one transaction that is then rolled back.
std::pair<double, double> schedule(const QSqlDatabase &db)
{
    run(db, QStringLiteral("INSERT INTO vestamar (codigo, periodic, n_venc, fecha_venc, fecha_acepto, imp_venc) "
                           "VALUES (900001, 1, %1, '2025-01-31 00:00:00', '2025-01-15 00:00:00', 10000000)")
                .arg(ScheduleLength));
    const QDateTime acceptance(QDate(2025, 1, 15), QTime(0, 0));
    const QList<InstalmentSchedule::Instalment> rows =
        InstalmentSchedule::instalments(acceptance, QDateTime(QDate(2025, 1, 31), QTime(0, 0)), 1, ScheduleLength);

    ModuleTables tables(db);
    tables.open();
    Table *bills = tables.bills();
    Table *lines = tables.instalments();
    if (!bills->locateKey(900001))
        throw DatabaseError(QStringLiteral("the schedule's bill is missing"));
    const QVariant amount = bills->fieldValue(QStringLiteral("imp_venc"));
    const auto times = timedInTurns(Runs, [&] {
        WriteTransaction transaction(db);
        lines->close();
        lines->open();
        BillInstalments::write(*lines, 900001, amount, rows, acceptance);
    }, [&] {
        WriteTransaction transaction(db);
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO vencimientos (letra, linea, f_acepto, fecha_venc, imp_venc, "
                                      "imprimir, m180dias) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const InstalmentSchedule::Instalment &row : rows) {
            insert.addBindValue(900001);
            insert.addBindValue(row.linea);
            insert.addBindValue(acceptance.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            insert.addBindValue(row.fechaVenc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            insert.addBindValue(qint64(10000000));
            insert.addBindValue(1);
            insert.addBindValue(row.m180dias ? 1 : 0);
            if (!insert.exec())
                throw DatabaseError(insert.lastError().text());
        }
    });
    lines->close();
    run(db, QStringLiteral("DELETE FROM vestamar WHERE codigo = 900001"));
    return times;
}

// A new bill posted through the bills dataset just opened on the large
// database, as the bills page saves one, against a plain insert of the same
// row; each removed again before the next run.
std::pair<double, double> newBill(const QSqlDatabase &db)
{
    constexpr qint64 Code = 900002;
    const QString remove = QStringLiteral("DELETE FROM vestamar WHERE codigo = %1").arg(Code);
    std::vector<double> datasetTimes;
    std::vector<double> plainTimes;
    for (int i = 0; i < Runs; ++i) {
        {
            Table bills(db, QStringLiteral("vestamar"));
            bills.open();
            QElapsedTimer timer;
            timer.start();
            bills.insert();
            bills.setFieldValue(QStringLiteral("codigo"), Code);
            bills.setFieldValue(QStringLiteral("nombre_cliente"), QStringLiteral("Cliente nuevo"));
            bills.setFieldValue(QStringLiteral("imp_venc"), qint64(12345000));
            bills.post();
            datasetTimes.push_back(timer.nsecsElapsed() / 1e6);
            if (bills.fieldValue(QStringLiteral("codigo")).toLongLong() != Code)
                std::printf("(the new bill is not the current row)\n");
        }
        run(db, remove);
        QElapsedTimer timer;
        timer.start();
        run(db, QStringLiteral("INSERT INTO vestamar (codigo, nombre_cliente, imp_venc) VALUES (%1, 'Cliente nuevo',"
                               " 12345000)").arg(Code));
        plainTimes.push_back(timer.nsecsElapsed() / 1e6);
        run(db, remove);
    }
    return {median(datasetTimes), median(plainTimes)};
}

QSqlDatabase sqliteConnection(const QString &name, const QString &path)
{
    { TDataModule2 create(path); }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (!db.open())
        throw DatabaseError(db.lastError().text());
    DatabaseEngine::of(db).prepareConnection(db);
    return db;
}

QSqlDatabase serverConnection(const QString &name)
{
    QSqlDatabase db = PostgresTestServer::schemaDatabase(name);
    DatabaseEngine::of(db).prepareConnection(db);
    return db;
}

int benchmark()
{
    const QString missing = PostgresTestServer::missingReason();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 1;
    }
    QTemporaryDir dir;
    Engine sqlite{QStringLiteral("SQLite"), {}, {}, dir.filePath(QStringLiteral("empty.db")),
                  dir.filePath(QStringLiteral("large.db"))};
    sqlite.empty = sqliteConnection(QStringLiteral("sqlite_empty"), sqlite.emptyFile);
    sqlite.large = sqliteConnection(QStringLiteral("sqlite_large"), sqlite.largeFile);
    Engine server{QStringLiteral("PostgreSQL"), serverConnection(QStringLiteral("empty")),
                  serverConnection(QStringLiteral("large")), {}, {}};

    QElapsedTimer filling;
    filling.start();
    fill(sqlite.large, QStringLiteral("(WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < %1) "
                                      "SELECT g FROM n)").arg(Bills));
    std::printf("SQLite: %d bills and %d instalments written in %.1f s\n", Bills, Bills * InstalmentsPerBill,
                filling.elapsed() / 1000.0);
    filling.restart();
    fill(server.large, QStringLiteral("generate_series(1::bigint, %1) AS n(g)").arg(Bills));
    run(server.large, QStringLiteral("ANALYZE"));
    run(server.empty, QStringLiteral("ANALYZE"));
    std::printf("PostgreSQL: %d bills and %d instalments written in %.1f s\n\n", Bills, Bills * InstalmentsPerBill,
                filling.elapsed() / 1000.0);

    const auto [sqliteModuleLarge, sqliteModuleEmpty] = timedInTurns(
        Runs, [&] { TDataModule2 dm(sqlite.largeFile); }, [&] { TDataModule2 dm(sqlite.emptyFile); });
    report("SQLite: TDataModule2 created, large database", sqliteModuleLarge, "the same, empty database",
           sqliteModuleEmpty, "at most 1.5");

    double openLarge[2] = {};
    double moveMs[2] = {};
    double printMs[2] = {};
    int index = 0;
    for (const Engine *engine : {&sqlite, &server}) {
        const QByteArray name = engine->name.toUtf8();
        const auto [tablesLarge, tablesEmpty] =
            timedInTurns(Runs, openingTables(engine->large), openingTables(engine->empty));
        openLarge[index] = tablesLarge;
        report(QByteArray(name + ": the module's tables opened, large database").constData(), openLarge[index],
               "the same, empty database", tablesEmpty, "at most 1.5");

        const auto [pageLarge, pageEmpty] =
            timedInTurns(Runs, showingBillsPageData(engine->large), showingBillsPageData(engine->empty));
        report(QByteArray(name + ": the bills page's data shown, large database").constData(), pageLarge,
               "the same, empty database", pageEmpty, "at most 1.5");
        const auto [counted, everyKey] = openAndCount(engine->large);
        report(QByteArray(name + ": 100,000 bills opened and counted (a grid's count)").constData(), counted,
               "the same opening and every key read", everyKey, "below 1");
        const auto [windowLarge, windowEmpty] = timedInTurns(Runs, showingBillsPageWindow(engine->largeLocation()),
                                                             showingBillsPageWindow(engine->emptyLocation()));
        report(QByteArray(name + ": module, window and bills page shown, large database").constData(), windowLarge,
               "the same, empty database", windowEmpty, "at most 1.5");

        const auto [datasetMove, plainMove] = moves(engine->large);
        moveMs[index] = datasetMove;
        report(QByteArray(name + ": moving to a random bill, its instalments re-read").constData(), datasetMove,
               "the two plain statements that read them", plainMove, "the move under 5 ms");

        printMs[index] = printStatement(engine->large);
        const auto [datasetSchedule, plainSchedule] = schedule(engine->empty);
        report(QByteArray(name + ": a schedule of 1,200 instalments written").constData(), datasetSchedule,
               "1,200 plain inserts in one transaction", plainSchedule, "at most 3");
        const auto [datasetBill, plainBill] = newBill(engine->large);
        report(QByteArray(name + ": a new bill saved among 100,000").constData(), datasetBill,
               "the same row by a plain insert", plainBill, "none set");
        ++index;
    }
    report("PostgreSQL against SQLite: the module's tables opened, large", openLarge[1], "SQLite", openLarge[0],
           "at most 2");
    const double serverData = serverStartup(server.large);
    report("Start-up: connection, version, tables on the server, large", serverData,
           "TDataModule2 created on SQLite, large", sqliteModuleLarge, "at most 2");
    const auto [serverWindow, sqliteWindow] = timedInTurns(Runs, showingBillsPageWindow(server.largeLocation()),
                                                           showingBillsPageWindow(sqlite.largeLocation()));
    report("Start-up: module, window and bills page on the server, large", serverWindow,
           "the same on SQLite", sqliteWindow, "at most 2");
    report("PostgreSQL against SQLite: moving to a random bill", moveMs[1], "SQLite", moveMs[0], "under 5 ms");
    report("PostgreSQL against SQLite: the print statement of one bill", printMs[1], "SQLite", printMs[0],
           "at most 2");

    for (Engine *engine : {&server}) {
        const QString emptyName = engine->empty.databaseName();
        const QString largeName = engine->large.databaseName();
        engine->empty.close();
        engine->large.close();
        PostgresTestServer::dropDatabase(emptyName);
        PostgresTestServer::dropDatabase(largeName);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The offscreen platform says at every window shown that it cannot pass
    // size hints on; the figures are easier to read without it.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.startsWith(u"This plugin does not support"))
            previous(type, context, message);
    });
    setMessageResponder([](MessageKind, const QString &) { return true; });
    int status = 0;
    try {
        status = benchmark();
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    }
    setMessageResponder({});
    return status;
}
