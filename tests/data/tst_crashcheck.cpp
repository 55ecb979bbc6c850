/*
 * Soak test for crash safety. Each round starts several writer processes on one SQLite file, waits
 * a random pause, kills every writer still running, and collects the lines each one printed on
 * standard output. After each round, violationsIn reopens the file and checks it against every
 * bill reported committed so far. The expected columns and schedules are rebuilt from BillPlan and
 * InstalmentSchedule, so the check holds only while those give the values the writers stored.
 * Rounds stop after the first round with violations. Any "failed" or "refused" line from a writer
 * also fails the test.
 */
#include "bills/InstalmentSchedule.h"
#include "data/BillPlan.h"
#include "dataset/FieldConversion.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

int fromEnvironment(const char *name, int fallback)
{
    // An unset, non-numeric, zero or negative value gives the fallback, so a kill count of 0 still
    // runs the default number of rounds.
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// As the database holds it, so that a value compares whatever its type.
QString stored(const QVariant &value)
{
    // Expected values go through the same untyped storage conversion the data layer uses. They are
    // then compared as text with what the query returns, so an expected value of another type is
    // not a mismatch by type alone.
    return FieldConversion::toStorage(FieldKind::Untyped, value).toString();
}

// Totals over all rounds. failures keeps the raw lines writers printed as failed or refused;
// violations keeps the messages from violationsIn.
struct Figures
{
    int kills = 0;
    int committed = 0;
    int regenerated = 0;
    QStringList failures;
    QStringList violations;
};

// Everything a file must satisfy after any number of crashes: SQLite finds
// it sound; every bill reported committed is there; every bill holds what
// its number says; every schedule is whole, numbered 1..k for the k its bill
// says; no instalment is without its bill.
QStringList violationsIn(const QString &path, const QSet<qint64> &committed)
{
    QStringList violations;
    {
        // The connection has a name of its own and lives only in this block. No QSqlDatabase or
        // QSqlQuery still uses it when removeDatabase is called after the block.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (!db.open())
            return {QStringLiteral("the file does not open")};
        QSqlQuery integrity(db);
        if (!integrity.exec(QStringLiteral("PRAGMA integrity_check")) || !integrity.next()
            || integrity.value(0).toString() != u"ok")
            violations.append(QStringLiteral("integrity check: ") + integrity.value(0).toString());

        // The column list comes from the snapshot of an arbitrary bill, so the SELECT asks for
        // exactly the columns BillPlan knows, in snapshot order. Column 0 is the bill number, so
        // snapshot column i sits at i + 1 in the row.
        const QList<std::pair<QString, QVariant>> columns = BillPlan::forBill(1).snapshot();
        QStringList names;
        for (const auto &[name, value] : columns)
            names.append(name);
        QSqlQuery bills(db);
        bills.exec(QStringLiteral("SELECT codigo, %1 FROM vestamar").arg(names.join(u", ")));
        QHash<qint64, BillPlan> present;
        while (bills.next()) {
            const qint64 bill = bills.value(0).toLongLong();
            BillPlan plan = BillPlan::forBill(bill);
            // n_venc and periodic are taken from the stored row rather than from the number. Only
            // the remaining columns, and the schedule checked below, are held to the plan derived
            // from the bill number.
            plan = plan.withSchedule(bills.value(names.indexOf(u"n_venc") + 1).toInt(),
                                     bills.value(names.indexOf(u"periodic") + 1).toInt());
            const auto expected = plan.snapshot();
            for (int i = 0; i < expected.size(); ++i) {
                if (bills.value(i + 1).toString() != stored(expected.at(i).second))
                    violations.append(QStringLiteral("bill %1: %2 is %3").arg(bill).arg(names.at(i), bills.value(i + 1).toString()));
            }
            present.insert(bill, plan);
        }
        // Only one direction is checked. A bill present but never reported committed passes; a
        // reported bill that is missing does not.
        for (const qint64 bill : committed) {
            if (!present.contains(bill))
                violations.append(QStringLiteral("bill %1 was committed and is gone").arg(bill));
        }

        QSqlQuery lines(db);
        // Ordered by bill and line, so each bill's rows are appended in line order and can be
        // compared as one list with the expected schedule.
        lines.exec(QStringLiteral("SELECT letra, linea, f_acepto, fecha_venc, imp_venc, imprimir, m180dias "
                                  "FROM vencimientos ORDER BY letra, linea"));
        QHash<qint64, QList<QStringList>> schedules;
        while (lines.next()) {
            QStringList row;
            // Columns 1 to 6, linea through m180dias. Column 0 is only the key of the hash.
            for (int i = 1; i < 7; ++i)
                row.append(lines.value(i).toString());
            schedules[lines.value(0).toLongLong()].append(row);
        }
        for (auto it = schedules.cbegin(); it != schedules.cend(); ++it) {
            if (!present.contains(it.key()))
                violations.append(QStringLiteral("instalments of bill %1, which is gone").arg(it.key()));
        }
        for (auto it = present.cbegin(); it != present.cend(); ++it) {
            const BillPlan &plan = it.value();
            QList<QStringList> expected;
            // Every expected row carries the bill's acceptance date, its full amount and imprimir
            // 1. Comparing whole lists catches missing, extra, repeated and out-of-order lines at
            // once. A bill with no stored rows compares an empty list with plan.count rows.
            for (const auto &row : InstalmentSchedule::instalments(plan.acceptance, plan.firstDue, plan.months, plan.count))
                expected.append({QString::number(row.linea), stored(plan.acceptance), stored(row.fechaVenc),
                                 stored(QVariant::fromValue(plan.amount)), QStringLiteral("1"),
                                 QString::number(int(row.m180dias))});
            if (schedules.value(it.key()) != expected)
                violations.append(QStringLiteral("bill %1: the schedule is not whole (%2 of %3 instalments)")
                                      .arg(it.key())
                                      .arg(schedules.value(it.key()).size())
                                      .arg(plan.count));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return violations;
}

} // namespace

// Copies of the data layer writing bills and schedules on one file are killed
// (SIGKILL) at random moments, start-up included; after every kill the file
// must hold exactly what was committed, whole. Kills and writers at once come
// from VESTAMAR_CRASH_KILLS and VESTAMAR_CRASH_WRITERS (scripts/soak-database
// raises them); the seed from VESTAMAR_CRASH_SEED.
class TestCrashCheck : public QObject
{
    Q_OBJECT

private slots:
    void killedWritersLeaveTheFileWhole()
    {
        const int rounds = fromEnvironment("VESTAMAR_CRASH_KILLS", 16);
        const int writers = fromEnvironment("VESTAMAR_CRASH_WRITERS", 2);
        // Without a seed in the environment, a random one below 2^30 is drawn, so it fits the
        // positive int that fromEnvironment accepts. It is printed at the end so a run can be
        // repeated with the same writer arguments and pauses.
        const quint32 seed = quint32(fromEnvironment("VESTAMAR_CRASH_SEED", int(QRandomGenerator::global()->bounded(1 << 30))));
        QRandomGenerator random(seed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("vestamar.db"));

        Figures figures;
        QSet<qint64> committed;
        // All rounds use the same file and the same committed set. A bill committed in the first
        // round must still be present after the last kill, and each round meets whatever earlier
        // kills left behind.
        for (int round = 0; round < rounds && figures.violations.isEmpty(); ++round) {
            std::vector<std::unique_ptr<QProcess>> processes;
            for (int i = 0; i < writers; ++i) {
                auto process = std::make_unique<QProcess>();
                process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                // Each writer gets the file path and its own number from the seeded generator.
                process->start(QStringLiteral(BILL_WRITER), {path, QString::number(random.generate())});
                QVERIFY2(process->waitForStarted(), qPrintable(process->errorString()));
                processes.push_back(std::move(process));
            }
            // The pause is between 20 and 299 ms, as the upper bound is exclusive. Kills therefore
            // land anywhere from start-up to the middle of a write.
            QTest::qWait(int(random.bounded(20, 300)));
            for (const auto &process : processes) {
                // A writer that already ended is not counted as a kill, but its output is still
                // read.
                if (process->state() == QProcess::Running) {
                    process->kill();
                    ++figures.kills;
                }
                process->waitForFinished();
                // One line per event. "committed <bill>" adds the bill to the set that must
                // survive; "regenerated" is only counted; "failed" and "refused" lines are
                // failures. Any other line, including the empty piece after the last newline, is
                // ignored.
                for (const QByteArray &line : process->readAllStandardOutput().split('\n')) {
                    const QList<QByteArray> words = line.split(' ');
                    if (words.first() == "committed") {
                        committed.insert(words.at(1).toLongLong());
                        ++figures.committed;
                    } else if (words.first() == "regenerated") {
                        ++figures.regenerated;
                    } else if (words.first() == "failed" || words.first() == "refused") {
                        figures.failures.append(QString::fromUtf8(line));
                    }
                }
            }
            figures.violations += violationsIn(path, committed);
        }
        qInfo("crash check (seed %u): kills %d, writers at once %d, bills committed %d, schedules regenerated %d, "
              "violations %lld, failures %lld",
              seed, figures.kills, writers, figures.committed, figures.regenerated,
              qint64(figures.violations.size()), qint64(figures.failures.size()));
        QCOMPARE(figures.violations, QStringList());
        QCOMPARE(figures.failures, QStringList());
        // At least one bill must have been committed over the whole run, so a run where no writer
        // ever got that far does not pass.
        QVERIFY(figures.committed > 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashCheck)
#include "tst_crashcheck.moc"
