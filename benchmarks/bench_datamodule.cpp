// Prints how the data module scales with the size of the database: the time
// to create it and the memory it holds on a database of 100,000 bills and
// 300,000 instalments against an empty one, and the time to move from one
// bill to another with its instalments read again.
//
// Each creation is measured in a fresh process of this same program, so that
// one measurement's memory does not hide in the next one's figures.

#include "data/UdataModule.h"
#include "dataset/Money.h"
#include "dataset/Table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each bill gets InstalmentsPerBill rows, so the large database holds 100,000 × 3 = 300,000
// instalments.
constexpr int Bills = 100000;
constexpr int InstalmentsPerBill = 3;
// An odd count gives a true middle value: after sorting 21 times, median() picks index 21 / 2 =
// 10, the 11th.
constexpr int TimedCreations = 21;
// The machine is shared: children for the two databases take turns.
constexpr int Rounds = 5;

// Reads the VmRSS line of /proc/self/status, which is given in kB, and divides it by 1024. For
// "VmRSS:   20480 kB", mid(6) and trimmed() give "20480 kB", the first word is 20480, and the
// result is 20.0 MiB. It returns 0 when the file cannot be opened or has no such line.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Takes the vector by value, so sorting leaves the caller's figures in their order. For an even
// count it picks the upper of the two middle values. The vector must not be empty, since values[0]
// is read at least.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A module is created and destroyed on the path before the separate connection "fill" opens the
// same file and inserts straight into vestamar and vencimientos.
void fillDatabase(const QString &path)
{
    { TDataModule2 create(path); }
    {
        // A named connection, so it does not touch the default connection; it is removed only
        // after this block ends, once db and both queries are destroyed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        db.open();
        // All 400,000 inserts go into one transaction and are committed together at the end.
        db.transaction();
        QSqlQuery bill(db);
        // columns and marks grow in step, so the statement has one "?" per column: 1 + 27 text
        // columns + 9 others = 37.
        QStringList columns{QStringLiteral("codigo")};
        QStringList marks{QStringLiteral("?")};
        const QStringList textColumns{
            "nombre_cliente", "domicilio_cliente", "poblacion_cliente", "codpostal_cliente", "provincia_cliente",
            "cod_banco_cliente", "nombre_banco_cliente", "cod_sucursal_cliente", "nombre_sucursal_cliente",
            "dc_cliente", "numero_cuenta_cliente", "poblacion_sucursal_cliente", "nombre_empresa",
            "domicilio_empresa", "poblacion_empresa", "cod_pos_empresa", "provincia_empresa", "cif_empresa", "pp",
            "lugar_lib", "cod_moneda", "moneda", "imp_venc_enletras", "expresadoa", "clausulas", "imp_domi", "emitido"};
        for (const QString &column : textColumns) {
            columns.append(column);
            marks.append(QStringLiteral("?"));
        }
        // The bind values in the loop below must follow this exact order, after the key and the 27
        // text values.
        for (const char *column : {"cod_cliente", "cod_empresa", "periodic", "n_venc", "fecha_lib", "fecha_venc",
                                   "fecha_acepto", "imp_venc", "f_emision"}) {
            columns.append(QString::fromLatin1(column));
            marks.append(QStringLiteral("?"));
        }
        bill.prepare(QStringLiteral("INSERT INTO vestamar (%1) VALUES (%2)").arg(columns.join(u','), marks.join(u',')));
        QSqlQuery line(db);
        line.prepare(QStringLiteral("INSERT INTO vencimientos (letra, linea, f_acepto, fecha_venc, imp_venc, imprimir, "
                                    "m180dias) VALUES (?, ?, ?, ?, ?, 1, 0)"));
        // For b = 2 each text column gets, for example, "nombre_cliente de la letra 2", and
        // cod_cliente gets 2 % 500 + 1 = 3.
        for (int b = 1; b <= Bills; ++b) {
            bill.addBindValue(b);
            for (const QString &column : textColumns)
                bill.addBindValue(QStringLiteral("%1 de la letra %2").arg(column).arg(b));
            bill.addBindValue(b % 500 + 1);
            bill.addBindValue(qint64(b % 20 + 1) * Money::Scale);
            bill.addBindValue(1);
            bill.addBindValue(InstalmentsPerBill);
            bill.addBindValue(QStringLiteral("2025-01-15 00:00:00"));
            bill.addBindValue(QStringLiteral("2025-01-31 00:00:00"));
            bill.addBindValue(QStringLiteral("2025-01-15 00:00:00"));
            // This is qint64 because the largest amount, 100,000 × 1,234,567 = 123,456,700,000,
            // does not fit in an int.
            bill.addBindValue(qint64(b) * 1234567);
            bill.addBindValue(QStringLiteral("2025-01-15 10:30:00"));
            bill.exec();
            for (int l = 1; l <= InstalmentsPerBill; ++l) {
                line.addBindValue(b);
                line.addBindValue(l);
                line.addBindValue(QStringLiteral("2025-01-15 00:00:00"));
                // The month comes from the instalment number: l = 1 gives "2025-01-28" and l = 3
                // gives "2025-03-28". This holds only while InstalmentsPerBill stays a single
                // digit.
                line.addBindValue(QStringLiteral("2025-0%1-28 00:00:00").arg(l));
                line.addBindValue(qint64(b) * 1234567);
                line.exec();
            }
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

// In a child process: the median time to create the module, and the memory
// held once it is created, over what the process held before.
int measureCreation(const QString &path)
{
    { TDataModule2 warmUp(path); }
    // A first creation outside the timing loop, so its extra cost does not enter the 21 timed
    // figures.
    std::vector<double> times;
    for (int i = 0; i < TimedCreations; ++i) {
        QElapsedTimer timer;
        timer.start();
        TDataModule2 module(path);
        // The timer is read before the module's destructor runs at the end of the iteration, so
        // only construction is timed. Each creation also starts with no other module alive.
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    // One more module is kept alive until return, so its memory is still held when `after` is
    // read.
    const double before = residentMiB();
    TDataModule2 module(path);
    const double after = residentMiB();
    // Three figures separated by spaces: median ms, resident MiB after creation, and its increase.
    // creationIn expects exactly three.
    std::printf("%.3f %.2f %.2f\n", median(times), after, after - before);
    return 0;
}

// In a child process: the memory held after walking every bill from the
// first to the last, as a grid scrolled to the end would.
int measureWalk(const QString &path)
{
    TDataModule2 module(path);
    const double before = residentMiB();
    // Only the bills table is walked; its current row moves from the first to past the last.
    Table *bills = module.ADOTableLetra;
    int walked = 0;
    // One field is read per row, so each row is reached. The non-null count is printed, so the
    // reads are not without effect.
    for (bills->first(); !bills->eof(); bills->next())
        walked += bills->fieldValue(QStringLiteral("nombre_cliente")).isNull() ? 0 : 1;
    // Two figures, the rows walked and the MiB gained, which main parses.
    std::printf("%d %.2f\n", walked, residentMiB() - before);
    return 0;
}

struct Creation {
    double milliseconds = 0;
    double residentMiB = 0;
};

// Starts this same program with "--creation path" and waits with no time limit. It parses the
// child's standard output; if it does not get three figures, it prints the child's standard error
// and returns zeros, which then enter the medians.
Creation creationIn(const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--creation"), path});
    child.waitForFinished(-1);
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 3) {
        std::fprintf(stderr, "the measuring process failed: %s\n", child.readAllStandardError().constData());
        return {};
    }
    // It keeps figures[1], the resident size after creation, not the increase in figures[2]; main
    // takes the difference between the two databases.
    return {figures[0].toDouble(), figures[1].toDouble()};
}

void measureMoves(const QString &path)
{
    TDataModule2 module(path);
    Table *bills = module.ADOTableLetra;
    Table *instalments = module.ADOTableLineaLetra;
    qint64 seen = 0;
    // What the bills page shows after a move: every field of the bill and the
    // instalment grid.
    const QStringList billFields = bills->fieldNames();
    const QStringList instalmentFields = instalments->fieldNames();
    // Reads every field of the current bill and every cell of the instalment rows. seen is printed
    // at the end, so no read is dropped.
    const auto readInstalments = [&] {
        for (const QString &field : billFields)
            seen += bills->fieldValue(field).isNull() ? 0 : 1;
        for (int row = 0; row < instalments->recordCount(); ++row) {
            for (const QString &field : instalmentFields)
                seen += instalments->value(row, field).isNull() ? 0 : 1;
        }
    };

    constexpr int Steps = 5000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Steps; ++i) {
        // No eof check is made: 5,000 steps stay well within the 100,000 bills of the large
        // database this is run on.
        bills->next();
        readInstalments();
    }
    // The total is divided by the number of steps, so the figure is per move.
    const double nextMs = timer.nsecsElapsed() / 1e6 / Steps;

    // The fixed seed gives the same jumps on every run. bounded(count) yields a row index from 0
    // to count − 1.
    QRandomGenerator random(42);
    const int count = bills->recordCount();
    timer.restart();
    for (int i = 0; i < Steps; ++i) {
        bills->moveTo(int(random.bounded(count)));
        readInstalments();
    }
    const double jumpMs = timer.nsecsElapsed() / 1e6 / Steps;

    std::printf("Moving to the next bill, reading its fields and its 3 instalments: %.3f ms per move (aim: under 2 ms)\n", nextMs);
    std::printf("Jumping to a random bill among %d, reading its fields and its instalments: %.3f ms per move (aim: under 2 ms)\n",
                count, jumpMs);
    std::printf("(values read: %lld)\n", static_cast<long long>(seen));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Exactly two arguments select a child mode; any other call runs the whole measurement as the
    // parent.
    if (arguments.size() == 3 && arguments.at(1) == u"--creation")
        return measureCreation(arguments.at(2));
    if (arguments.size() == 3 && arguments.at(1) == u"--walk")
        return measureWalk(arguments.at(2));

    // The directory and both databases are removed when dir goes out of scope at the end of main.
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    const QString large = dir.filePath(QStringLiteral("large.db"));
    { TDataModule2 create(empty); }
    QElapsedTimer filling;
    filling.start();
    fillDatabase(large);
    // The file size is divided by 1048576 = 1024 × 1024 to give MiB.
    std::printf("Built a database of %d bills and %d instalments in %.1f s (%.1f MiB)\n", Bills,
                Bills * InstalmentsPerBill, filling.elapsed() / 1000.0, QFile(large).size() / 1048576.0);

    std::vector<double> emptyTimes, largeTimes, emptyMemory, largeMemory;
    // Each round runs one child on the empty database and then one on the large one, so a shared
    // machine's load falls on both alike.
    for (int round = 0; round < Rounds; ++round) {
        const Creation onEmpty = creationIn(empty);
        const Creation onLarge = creationIn(large);
        emptyTimes.push_back(onEmpty.milliseconds);
        largeTimes.push_back(onLarge.milliseconds);
        emptyMemory.push_back(onEmpty.residentMiB);
        largeMemory.push_back(onLarge.residentMiB);
    }
    // The median of the five per-child medians, for both time and memory.
    const Creation onEmpty{median(emptyTimes), median(emptyMemory)};
    const Creation onLarge{median(largeTimes), median(largeMemory)};
    std::printf("Creating TDataModule2: %.2f ms on the empty database, %.2f ms on the large one: %.2f times "
                "(aim: at most 1.5)\n",
                onEmpty.milliseconds, onLarge.milliseconds, onLarge.milliseconds / onEmpty.milliseconds);
    std::printf("Resident memory once created: %.1f MiB on the empty database, %.1f MiB on the large one: "
                "%.1f MiB more (aim: at most 20)\n",
                onEmpty.residentMiB, onLarge.residentMiB, onLarge.residentMiB - onEmpty.residentMiB);
    QProcess walk;
    walk.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--walk"), large});
    walk.waitForFinished(-1);
    const QList<QByteArray> walked = walk.readAllStandardOutput().trimmed().split(' ');
    // When the walk child prints anything other than two figures, the line is skipped without a
    // message.
    if (walked.size() == 2) {
        std::printf("Walking all %s bills with first/next: %.1f MiB more resident memory\n", walked[0].constData(),
                    walked[1].toDouble());
    }
    // Moves are timed in this process, after all the children have finished.
    measureMoves(large);
    return 0;
}
