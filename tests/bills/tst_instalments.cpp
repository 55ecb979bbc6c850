/*
 * Tests the instalment schedule at two levels: InstalmentSchedule's date arithmetic on its own
 * (month steps that clip to a month's end, the 180-day rule, whole schedules), and the
 * GenerateVencimientos action run through the real main window. Each window test builds a fresh
 * MainWindowFixture, inserts one bill with seedBill, which also opens the bills page, and then
 * triggers the action. It then reads vencimientos straight from the database with storedRows and
 * compares the result with the grid, the instalment dataset and the messages the responder
 * collected. Answers to questions are set on the responder before the trigger that asks them.
 * initTestCase fixes the process time zone before any case runs.
 */
#include "support/MainWindowFixture.h"

#include "bills/InstalmentSchedule.h"
#include "dataset/DataSource.h"
#include "dataset/Money.h"
#include "dataset/Table.h"
#include "dbwidgets/DBGrid.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

#include <ctime>

// The due dates of a schedule, and its generation for the current bill of the
// bills page through the real main window.
class TestInstalments : public QObject
{
    Q_OBJECT

private:
    // Text longer than ten characters carries a time to the minute; shorter text is a date only,
    // at midnight. For example, "2025-01-31 10:30" takes the longer format.
    static QDateTime at(const QString &text)
    {
        return QDateTime::fromString(text, text.size() > 10 ? "yyyy-MM-dd HH:mm" : "yyyy-MM-dd");
    }

    // One stored row of vencimientos, as text that reads at a glance.
    static QString rowText(const QSqlQuery &q)
    {
        // The stored datetimes themselves contain a space, so a row reads "1 2025-01-15 00:00:00
        // 2025-01-31 00:00:00 10000000 1 0". In that text, section 0 is linea, sections 1–2 are
        // f_acepto, 3–4 are fecha_venc, 5 is imp_venc, 6 is imprimir and 7 is m180dias.
        return QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}
            .join(' ');
    }

    // Reads through the connection rather than any dataset, so it sees exactly what was committed,
    // ordered by linea. The default letra 1 is the bill that seedBill inserts.
    static QStringList storedRows(MainWindowFixture &app, int letra = 1)
    {
        QSqlQuery q(app.dm().connection());
        q.exec(QStringLiteral("SELECT linea, f_acepto, fecha_venc, imp_venc, imprimir, m180dias "
                              "FROM vencimientos WHERE letra = %1 ORDER BY linea").arg(letra));
        QStringList rows;
        while (q.next())
            rows << rowText(q);
        return rows;
    }

    static QStringList storedDueDates(MainWindowFixture &app)
    {
        QStringList dates;
        // Sections 3 and 4 are the due date's day and time, because f_acepto fills sections 1 and
        // 2.
        for (const QString &row : storedRows(app))
            dates << row.section(' ', 3, 4);
        return dates;
    }

    // A bill of 1.000,00 on the bills page, browsing; a null text leaves the
    // column empty.
    static void seedBill(MainWindowFixture &app, const QString &periodic, const QString &count,
                         const QString &firstDue, const QString &acceptance, const QString &amount = "10000000")
    {
        // A null QString becomes the SQL keyword NULL. Any other text is wrapped in single quotes
        // with no escaping, so the values passed here contain no single quote.
        const auto sqlValue = [](const QString &v) { return v.isNull() ? QStringLiteral("NULL") : "'" + v + "'"; };
        // The bill is always codigo 1, which is the letra that storedRows looks up by default.
        app.exec(QStringLiteral("INSERT INTO vestamar (codigo, nombre_cliente, periodic, n_venc, fecha_venc, "
                                "fecha_acepto, imp_venc) VALUES (1, 'Cliente', %1, %2, %3, %4, %5)")
                     .arg(sqlValue(periodic), sqlValue(count), sqlValue(firstDue), sqlValue(acceptance),
                          sqlValue(amount)));
        // The page is opened after the insert so that it shows this row, browsing. A failing
        // QVERIFY here returns from the helper only, and the calling test goes on.
        QVERIFY(app.trigger("GoVestamar"));
    }

    static int gridRows(MainWindowFixture &app)
    {
        // The number of rows in the instalment grid's model. Comparing it with the stored rows
        // shows that the view was reloaded after the write.
        return app.find<DBGrid>("cxGridVencimientos")->model()->rowCount();
    }

    // The confirmation shown when the current bill already has instalments; tests compare it word
    // for word.
    static const inline QString Question = QStringLiteral(
        "Usted ya generó previamente vencimientos para la letra seleccionada. Si elige generarlos nuevamente "
        "los anteriores serán eliminados. ¿Desea generar los vencimientos?");

private slots:
    // A span across a change to summer time must still count whole days.
    void initTestCase()
    {
        // Europe/Madrid moves to summer time in late March and back in late October. tzset makes
        // the C runtime re-read TZ, so the local times built by at() cross a real change of
        // offset.
        qputenv("TZ", "Europe/Madrid");
        tzset();
    }

    // Each row steps a date by whole months. A day past the end of the target month is clipped to
    // its last day, with leap years honoured. For example, 2025-01-31 plus 1 month gives
    // 2025-02-28, and 2024-01-31 plus 1 month gives 2024-02-29.
    void addMonths_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("31 Jan to February") << at("2025-01-31") << 1 << at("2025-02-28");
        QTest::newRow("31 Jan to leap February") << at("2024-01-31") << 1 << at("2024-02-29");
        // Twelve months after 29 February lands in 2025, which has no 29th, so the result is the
        // 28th. Forty-eight months lands in 2028, a leap year, so it is the 29th again.
        QTest::newRow("29 Feb a year on") << at("2024-02-29") << 12 << at("2025-02-28");
        QTest::newRow("29 Feb four years on") << at("2024-02-29") << 48 << at("2028-02-29");
        QTest::newRow("31 Mar to June") << at("2025-03-31") << 3 << at("2025-06-30");
        QTest::newRow("30 Nov over the year end") << at("2025-11-30") << 3 << at("2026-02-28");
        QTest::newRow("15th keeps its day") << at("2025-01-15") << 7 << at("2025-08-15");
        // Negative counts step backwards with the same clipping: 2025-03-31 minus 1 month is
        // 2025-02-28, and 2025-01-31 minus 2 months is 2024-11-30.
        QTest::newRow("backwards cut") << at("2025-03-31") << -1 << at("2025-02-28");
        QTest::newRow("backwards over the year") << at("2025-01-31") << -2 << at("2024-11-30");
        QTest::newRow("no months") << at("2025-01-31") << 0 << at("2025-01-31");
        QTest::newRow("time of day kept") << at("2025-01-31 10:30") << 1 << at("2025-02-28 10:30");
    }
    void addMonths()
    {
        QFETCH(QDateTime, from);
        QFETCH(int, months);
        QFETCH(QDateTime, expected);
        // Whole QDateTime values are compared, so the time of day must come through unchanged too.
        QCOMPARE(InstalmentSchedule::addMonths(from, months), expected);
    }

    // The limit counts in either direction and includes 180 itself: 179 days is false, while both
    // 180 and -180 are true.
    void beyond180Days_data()
    {
        QTest::addColumn<QDateTime>("acceptance");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("expected");
        const QDateTime a = at("2025-01-01");
        QTest::newRow("179 days") << a << a.addDays(179) << false;
        QTest::newRow("180 days") << a << a.addDays(180) << true;
        QTest::newRow("181 days") << a << a.addDays(181) << true;
        QTest::newRow("same day") << a << a << false;
        QTest::newRow("180 days before") << a << a.addDays(-180) << true;
        QTest::newRow("179 days before") << a << a.addDays(-179) << false;
        // From 2025-01-01 10:00, 2025-06-30 is 180 calendar days on. At 09:59 that is still short
        // of a whole 180th day, so the result is false; at 23:00 it is true.
        QTest::newRow("a minute short of 180 days") << at("2025-01-01 10:00") << at("2025-06-30 09:59") << false;
        QTest::newRow("180 days and hours") << at("2025-01-01 10:00") << at("2025-06-30 23:00") << true;
        // From midnight to midnight across the spring change, only 179 days and 23 hours pass, yet
        // the result is true. Days are therefore counted on the clock time shown, not on elapsed
        // seconds.
        QTest::newRow("over summer time, 180 days") << at("2025-01-01") << at("2025-06-30") << true;
        // 2025-10-01 to 2026-03-29 is 179 days. The extra hour gained in October does not push it
        // to 180.
        QTest::newRow("over winter time, 179 days") << at("2025-10-01") << at("2026-03-29") << false;
        QTest::newRow("89 days") << a << at("2025-03-31") << false;
        QTest::newRow("363 days") << a << at("2025-12-30") << true;
    }
    void beyond180Days()
    {
        QFETCH(QDateTime, acceptance);
        QFETCH(QDateTime, due);
        QFETCH(bool, expected);
        QCOMPARE(InstalmentSchedule::isBeyond180Days(acceptance, due), expected);
    }

    // Every periodicity from one month to a year, from a 31st: each due date
    // is a whole number of periods on, its day the smallest month end met so far.
    void periodicities_data()
    {
        QTest::addColumn<int>("months");
        // Twelve rows, one for each step from 1 to 12 months.
        for (int m = 1; m <= 12; ++m)
            QTest::addRow("%d months", m) << m;
    }
    void periodicities()
    {
        QFETCH(int, months);
        // A time other than midnight, so each expected date also checks that 09:15 is kept.
        const QDateTime first = at("2024-01-31 09:15");
        const int count = 14;
        // Fourteen instalments, so every step size passes at least one year end. The acceptance
        // date plays no part in the expected dates computed below.
        const auto schedule = InstalmentSchedule::instalments(at("2024-01-10"), first, months, count);
        QCOMPARE(schedule.size(), count);
        int day = 31;
        for (int k = 0; k < count; ++k) {
            // Counts months from January 2024 to find each instalment's year and month. For
            // example, with a step of 5 and k = 3, the index is 2024*12+15, which gives April
            // 2025.
            const int monthIndex = 2024 * 12 + k * months;
            const int year = monthIndex / 12;
            const int month = monthIndex % 12 + 1;
            // The day is a running minimum: once a short month has clipped it, later dates keep
            // the smaller day. Monthly from 31 January 2024 gives 29 in February, and March stays
            // on 29.
            day = std::min(day, QDate(year, month, 1).daysInMonth());
            // Lines are numbered from 1 in schedule order.
            QCOMPARE(schedule[k].linea, k + 1);
            QCOMPARE(schedule[k].fechaVenc, QDateTime(QDate(year, month, day), QTime(9, 15)));
        }
    }

    // A count of zero or less gives an empty schedule. A step of zero months repeats the first
    // date. Monthly from 31 January keeps the 28 that February forced, so March gives 28 and not
    // 31.
    void countsAndSteps_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("no instalments") << 1 << 0 << QStringList();
        QTest::newRow("negative count") << 1 << -3 << QStringList();
        QTest::newRow("one") << 1 << 1 << QStringList{"2025-01-31"};
        QTest::newRow("no step") << 0 << 3 << QStringList{"2025-01-31", "2025-01-31", "2025-01-31"};
        QTest::newRow("monthly cut stays") << 1 << 4
                                           << QStringList{"2025-01-31", "2025-02-28", "2025-03-28", "2025-04-28"};
    }
    void countsAndSteps()
    {
        QFETCH(int, months);
        QFETCH(int, count);
        QFETCH(QStringList, dates);
        QStringList got;
        // Only the date part is compared here; the acceptance date is fixed at 2025-01-15.
        for (const auto &row : InstalmentSchedule::instalments(at("2025-01-15"), at("2025-01-31"), months, count))
            got << row.fechaVenc.toString("yyyy-MM-dd");
        QCOMPARE(got, dates);
    }

    // Rows read: linea, f_acepto, fecha_venc, imp_venc (ten-thousandths),
    // imprimir, m180dias.
    void generatesTheSchedule_data()
    {
        QTest::addColumn<QString>("periodic");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("firstDue");
        QTest::addColumn<QString>("acceptance");
        QTest::addColumn<QStringList>("rows");
        // Every line carries the bill's full amount rather than a share of it, and imprimir is 1
        // on every line.
        QTest::newRow("monthly from 31 January")
            << "1" << "3" << "2025-01-31 00:00:00" << "2025-01-15 00:00:00"
            << QStringList{"1 2025-01-15 00:00:00 2025-01-31 00:00:00 10000000 1 0",
                           "2 2025-01-15 00:00:00 2025-02-28 00:00:00 10000000 1 0",
                           "3 2025-01-15 00:00:00 2025-03-28 00:00:00 10000000 1 0"};
        // From acceptance on 2025-01-01, 2025-03-31 is 89 days on, so m180dias is 0. 2025-06-30 is
        // exactly 180 days, so it and every later line get 1.
        QTest::newRow("quarterly across 180 days")
            << "3" << "4" << "2025-03-31 00:00:00" << "2025-01-01 00:00:00"
            << QStringList{"1 2025-01-01 00:00:00 2025-03-31 00:00:00 10000000 1 0",
                           "2 2025-01-01 00:00:00 2025-06-30 00:00:00 10000000 1 1",
                           "3 2025-01-01 00:00:00 2025-09-30 00:00:00 10000000 1 1",
                           "4 2025-01-01 00:00:00 2025-12-30 00:00:00 10000000 1 1"};
        QTest::newRow("leap February")
            << "1" << "4" << "2024-01-31 00:00:00" << "2024-01-31 00:00:00"
            << QStringList{"1 2024-01-31 00:00:00 2024-01-31 00:00:00 10000000 1 0",
                           "2 2024-01-31 00:00:00 2024-02-29 00:00:00 10000000 1 0",
                           "3 2024-01-31 00:00:00 2024-03-29 00:00:00 10000000 1 0",
                           "4 2024-01-31 00:00:00 2024-04-29 00:00:00 10000000 1 0"};
        // A due date 326 days before acceptance (2024-01-10 against 2024-12-01) still counts as
        // beyond 180 days. The next due date, 40 days after acceptance, does not.
        QTest::newRow("due before acceptance is accepted")
            << "12" << "2" << "2024-01-10 00:00:00" << "2024-12-01 00:00:00"
            << QStringList{"1 2024-12-01 00:00:00 2024-01-10 00:00:00 10000000 1 1",
                           "2 2024-12-01 00:00:00 2025-01-10 00:00:00 10000000 1 0"};
    }
    void generatesTheSchedule()
    {
        QFETCH(QString, periodic);
        QFETCH(QString, count);
        QFETCH(QString, firstDue);
        QFETCH(QString, acceptance);
        QFETCH(QStringList, rows);
        // A fresh window and database for each row, so no earlier schedule exists and no question
        // is asked.
        MainWindowFixture app;
        seedBill(app, periodic, count, firstDue, acceptance);
        QVERIFY(app.trigger("GenerateVencimientos"));
        // An empty message list shows that a bill with no schedule yet is generated without the
        // replace question.
        QCOMPARE(app.responder().texts(), QStringList());
        QCOMPARE(storedRows(app), rows);
        QCOMPARE(gridRows(app), rows.size());
        Dataset *lines = app.dm().DataSourceVencimiento->dataset();
        QCOMPARE(lines->recordCount(), rows.size());
        // After the write, the bill itself is left browsing and not in edit.
        QCOMPARE(app.dm().DataSourceLetra->dataset()->state(), Dataset::State::Browse);
    }

    void amountIsCopiedExactly()
    {
        MainWindowFixture app;
        // 12345679 ten-thousandths has four decimal places. It must reach each line unrounded,
        // both in the dataset's Money value and in the stored column.
        seedBill(app, "1", "2", "2025-01-31 00:00:00", "2025-01-15 00:00:00", "12345679");
        QVERIFY(app.trigger("GenerateVencimientos"));
        Dataset *lines = app.dm().DataSourceVencimiento->dataset();
        lines->first();
        QCOMPARE(lines->fieldValue("imp_venc").value<Money>().tenThousandths(), qint64(12345679));
        for (const QString &row : storedRows(app))
            QCOMPARE(row.section(' ', 5, 5), QString("12345679"));
    }

    // A periodicity of no months, when the list offers one, repeats the date.
    void periodicityOfNoMonths()
    {
        MainWindowFixture app;
        // Adds 0 to periodicidades so the bill's periodicity is one the list offers. A code the
        // list lacks is reported as missing, as the "unlisted" row of missingEntry shows.
        app.exec("INSERT INTO periodicidades (meses, descripcion) VALUES (0, 'Única')");
        seedBill(app, "0", "3", "2025-01-31 00:00:00", "2025-01-15 00:00:00");
        QVERIFY(app.trigger("GenerateVencimientos"));
        QCOMPARE(storedDueDates(app),
                 QStringList({"2025-01-31 00:00:00", "2025-01-31 00:00:00", "2025-01-31 00:00:00"}));
    }

    // Only one entry is ever named. The rows show the count is checked before the amount and both
    // dates, and the first due date before the acceptance date.
    void missingEntry_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("message");
        const QString start = QStringLiteral("Usted debe especificar primeramente ");
        QTest::newRow("periodicity") << QStringList{"periodic"} << start + "la periodicidad";
        // A periodicity of 5 is not in the list, so it is reported just like an empty one.
        QTest::newRow("periodicity not in the list") << QStringList{"unlisted"} << start + "la periodicidad";
        QTest::newRow("count") << QStringList{"n_venc"} << start + "el número de vencimientos";
        QTest::newRow("amount") << QStringList{"imp_venc"} << start + "el importe";
        QTest::newRow("first due date") << QStringList{"fecha_venc"}
                                        << start + "la fecha del primer vencimiento";
        QTest::newRow("acceptance date") << QStringList{"fecha_acepto"} << start + "la fecha de aceptación";
        QTest::newRow("all but the periodicity") << QStringList{"fecha_acepto", "fecha_venc", "imp_venc", "n_venc"}
                                                 << start + "el número de vencimientos";
        QTest::newRow("both dates") << QStringList{"fecha_acepto", "fecha_venc"}
                                    << start + "la fecha del primer vencimiento";
    }
    void missingEntry()
    {
        QFETCH(QStringList, missing);
        QFETCH(QString, message);
        MainWindowFixture app;
        // "unlisted" is tested first, so it gives 5 even though the periodicity is otherwise
        // present.
        seedBill(app, missing.contains("unlisted") ? "5" : missing.contains("periodic") ? QString() : "1",
                 missing.contains("n_venc") ? QString() : "2",
                 missing.contains("fecha_venc") ? QString() : "2025-01-31 00:00:00",
                 missing.contains("fecha_acepto") ? QString() : "2025-01-15 00:00:00",
                 missing.contains("imp_venc") ? QString() : "10000000");
        QVERIFY(app.trigger("GenerateVencimientos"));
        // Exactly one Information message, and no rows are written.
        QCOMPARE(app.responder().messages().size(), 1);
        QCOMPARE(app.responder().messages().first().kind, MessageKind::Information);
        QCOMPARE(app.responder().texts(), QStringList{message});
        QCOMPARE(storedRows(app), QStringList());
    }

    // Blanks or control characters alone are no entry.
    void blankCountIsMissing()
    {
        MainWindowFixture app;
        seedBill(app, "1", "2", "2025-01-31 00:00:00", "2025-01-15 00:00:00");
        // The editor is bound to n_venc, so the blanks replace the 2 that seedBill stored. The
        // check then sees text with no digits in it.
        app.find<QLineEdit>("cxDBTextEditNumeroDeVencimientos")->setText(QStringLiteral(" \t\x01 "));
        QVERIFY(app.trigger("GenerateVencimientos"));
        QCOMPARE(app.responder().texts(),
                 QStringList{"Usted debe especificar primeramente el número de vencimientos"});
    }

    void pendingChangeStopsEverything_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::newRow("edit") << false;
        QTest::newRow("insert") << true;
    }
    void pendingChangeStopsEverything()
    {
        QFETCH(bool, inserting);
        MainWindowFixture app;
        // Every field is null, so the refusal can only come from the pending change and not from a
        // missing entry.
        seedBill(app, QString(), QString(), QString(), QString());
        Dataset *bill = app.dm().DataSourceLetra->dataset();
        if (inserting)
            bill->insert();
        else
            bill->edit();
        // The action is disabled while the bill is being edited (see buttonFollowsTheBillsPage),
        // so the handler is called directly.
        app.window().GenerateVencimientosExecute();
        QCOMPARE(app.responder().texts(),
                 QStringList{"Usted debe guardar o cancelar los cambios sobre la letra actual primeramente."});
        // The pending insert or edit is neither posted nor cancelled by the refusal.
        QVERIFY(bill->isEditing());
        QCOMPARE(storedRows(app), QStringList());
    }

    void answeringNoKeepsTheSchedule()
    {
        MainWindowFixture app;
        seedBill(app, "1", "3", "2025-01-31 00:00:00", "2025-01-15 00:00:00");
        QVERIFY(app.trigger("GenerateVencimientos"));
        // Changes the count and the periodicity, so a regeneration would visibly differ from the
        // three stored rows.
        app.exec("UPDATE vestamar SET n_venc = 5, periodic = 2");
        const QStringList before = storedRows(app);
        app.responder().answerNo();
        QVERIFY(app.trigger("GenerateVencimientos"));
        // Only the replace question is shown. Answering No leaves both the table and the grid with
        // the three original lines.
        QCOMPARE(app.responder().messages().size(), 1);
        QCOMPARE(app.responder().messages().first().kind, MessageKind::Confirmation);
        QCOMPARE(app.responder().messages().first().text, Question);
        QCOMPARE(storedRows(app), before);
        QCOMPARE(gridRows(app), 3);
    }

    void answeringYesReplacesTheSchedule()
    {
        MainWindowFixture app;
        seedBill(app, "1", "3", "2025-01-31 00:00:00", "2025-01-15 00:00:00");
        // A second bill with its own instalment, which the replacement of bill 1's schedule must
        // leave alone.
        app.exec("INSERT INTO vestamar (codigo, periodic, n_venc) VALUES (2, 1, 1)");
        app.exec("INSERT INTO vencimientos (letra, linea, fecha_venc) VALUES (2, 1, '2030-01-01 00:00:00')");
        QVERIFY(app.trigger("GenerateVencimientos"));
        app.exec("UPDATE vestamar SET n_venc = 2, periodic = 6 WHERE codigo = 1");
        // Two runs in a row, so a schedule that was itself just regenerated is also deleted before
        // writing, not added to. The answer is set before each run.
        for (int run = 0; run < 2; ++run) {
            app.responder().answerYes();
            QVERIFY(app.trigger("GenerateVencimientos"));
        }
        QCOMPARE(app.responder().texts(), QStringList({Question, Question}));
        // Two lines six months apart: 31 January and 31 July both have 31 days, so nothing is
        // clipped.
        QCOMPARE(storedDueDates(app), QStringList({"2025-01-31 00:00:00", "2025-07-31 00:00:00"}));
        // Numbering starts again at 1 after the replacement.
        QCOMPARE(storedRows(app).first().section(' ', 0, 0), QString("1"));
        QCOMPARE(gridRows(app), 2);
        // Another bill's schedule is not touched.
        QCOMPARE(storedRows(app, 2).size(), 1);
    }

    // A count outside 1 to 360 is refused before the schedule is touched:
    // neither deleted nor written.
    void countOutOfRangeKeepsTheSchedule_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("negative") << -3;
        QTest::newRow("above 360") << 361;
    }
    void countOutOfRangeKeepsTheSchedule()
    {
        QFETCH(int, count);
        MainWindowFixture app;
        seedBill(app, "1", "3", "2025-01-31 00:00:00", "2025-01-15 00:00:00");
        QVERIFY(app.trigger("GenerateVencimientos"));
        const QStringList before = storedRows(app);
        app.exec(QStringLiteral("UPDATE vestamar SET n_venc = %1").arg(count));
        // The answer is Yes, so keeping the old rows cannot come from declining the replace
        // question. The only message shown is the range error, so the question is never reached.
        app.responder().answerYes();
        QVERIFY(app.trigger("GenerateVencimientos"));
        QCOMPARE(app.responder().texts(), QStringList{"El número de vencimientos debe estar entre 1 y 360."});
        QCOMPARE(storedRows(app), before);
        QCOMPARE(gridRows(app), 3);
    }

    // More than 60 instalments are written only once the clerk says so; 60 are
    // written without a question.
    void manyInstalmentsAsk_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("written");
        const QString question = QStringLiteral("Se van a generar %1 vencimientos. ¿Desea continuar?");
        // Sixty is the largest count written without asking; 61 asks, and No writes nothing.
        QTest::newRow("60") << 60 << false << QStringList() << 60;
        QTest::newRow("61, No") << 61 << false << QStringList{question.arg(61)} << 0;
        QTest::newRow("360, Yes") << 360 << true << QStringList{question.arg(360)} << 360;
    }
    void manyInstalmentsAsk()
    {
        QFETCH(int, count);
        QFETCH(bool, answer);
        QFETCH(QStringList, texts);
        QFETCH(int, written);
        MainWindowFixture app;
        seedBill(app, "1", QString::number(count), "2025-01-31 00:00:00", "2025-01-15 00:00:00");
        // An answer is set even for 60, so the empty message list shows that no question was
        // asked.
        if (answer)
            app.responder().answerYes();
        else
            app.responder().answerNo();
        QVERIFY(app.trigger("GenerateVencimientos"));
        QCOMPARE(app.responder().texts(), texts);
        QCOMPARE(storedRows(app).size(), written);
    }

    // The save refuses a count outside 1 to 360 and keeps the bill pending for
    // correction.
    void savingRefusesACountOutOfRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("stored");
        QTest::newRow("-3") << "-3" << QStringList{"El número de vencimientos debe estar entre 1 y 360."} << "3";
        QTest::newRow("500") << "500" << QStringList{"El número de vencimientos debe estar entre 1 y 360."} << "3";
        QTest::newRow("360") << "360" << QStringList() << "360";
    }
    void savingRefusesACountOutOfRange()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, texts);
        QFETCH(QString, stored);
        MainWindowFixture app;
        // A company and a client with code 1 exist, so the save passes its client and company
        // check and only the count decides the outcome.
        app.exec("INSERT INTO empresas (codigo, nombre) VALUES (1, 'Empresa')");
        app.exec("INSERT INTO clientes (codigo, nombre) VALUES (1, 'Cliente')");
        seedBill(app, "1", "3", "2025-01-31 00:00:00", "2025-01-15 00:00:00");
        QVERIFY(app.trigger("EditLetra"));
        app.dm().ADOTableLetra->setFieldValue("cod_cliente", 1);
        app.dm().ADOTableLetra->setFieldValue("cod_empresa", 1);
        auto *editor = app.find<QLineEdit>("cxDBTextEditNumeroDeVencimientos");
        // Selecting all first makes the typed text replace the stored 3 instead of being added to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QVERIFY(app.trigger("SaveLetra"));
        QCOMPARE(app.responder().texts().join(" / "), texts.join(" / "));
        // The bill stays in edit exactly when a message was shown.
        QCOMPARE(app.dm().DataSourceLetra->dataset()->isEditing(), !texts.isEmpty());
        QSqlQuery q(app.dm().connection());
        QVERIFY(q.exec("SELECT n_venc FROM vestamar WHERE codigo = 1") && q.next());
        // A refused save leaves the stored count at 3; 360 is within range and is stored.
        QCOMPARE(q.value(0).toString(), stored);
    }

    // A row that cannot be written leaves the bill with the schedule it had.
    void failedRowWritesNothing()
    {
        MainWindowFixture app;
        seedBill(app, "1", "2", "2025-01-31 00:00:00", "2025-01-15 00:00:00");
        QVERIFY(app.trigger("GenerateVencimientos"));
        const QStringList before = storedRows(app);
        app.exec("UPDATE vestamar SET n_venc = 5, periodic = 2");
        app.exec("CREATE TRIGGER refuse_third BEFORE INSERT ON vencimientos WHEN NEW.linea = 3 "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        app.responder().answerYes();
        QVERIFY(app.trigger("GenerateVencimientos"));
        QCOMPARE(app.responder().texts(), QStringList({Question, "Error generando los vencimientos."}));
        QCOMPARE(app.responder().messages().last().kind, MessageKind::Information);
        QCOMPARE(storedRows(app), before);
        QCOMPARE(gridRows(app), 2);
        // After the failure the instalment dataset is back to browsing, not left mid-insert.
        QCOMPARE(app.dm().DataSourceVencimiento->dataset()->state(), Dataset::State::Browse);
    }

    // Without the old schedule gone a new one would stand beside it.
    void failedDeletionWritesNothing()
    {
        MainWindowFixture app;
        seedBill(app, "1", "2", "2025-01-31 00:00:00", "2025-01-15 00:00:00");
        QVERIFY(app.trigger("GenerateVencimientos"));
        const QStringList before = storedRows(app);
        app.exec("UPDATE vestamar SET n_venc = 4");
        // Every deletion from vencimientos is aborted, so the old lines cannot be removed.
        app.exec("CREATE TRIGGER keep_rows BEFORE DELETE ON vencimientos BEGIN SELECT RAISE(ABORT, 'kept'); END");
        app.responder().answerYes();
        QVERIFY(app.trigger("GenerateVencimientos"));
        QCOMPARE(app.responder().texts(),
                 QStringList({Question, "Los vencimientos existentes no pudieron ser eliminados."}));
        QCOMPARE(app.responder().messages().last().kind, MessageKind::Information);
        QCOMPARE(storedRows(app), before);
        QCOMPARE(gridRows(app), 2);
    }

    void buttonFollowsTheBillsPage()
    {
        MainWindowFixture app;
        // The page is open but no bill exists, so there is nothing to generate for and the action
        // is disabled.
        QVERIFY(app.trigger("GoVestamar"));
        QVERIFY(!app.find<QAction>("GenerateVencimientos")->isEnabled());
        seedBill(app, "1", "1", "2025-01-31 00:00:00", "2025-01-15 00:00:00");
        QVERIFY(app.find<QAction>("GenerateVencimientos")->isEnabled());
        // Entering edit mode disables the action again, even though a bill is current.
        app.window().SetLetraEditMode(true);
        QVERIFY(!app.find<QAction>("GenerateVencimientos")->isEnabled());
    }
};

// QTEST_MAIN provides main() and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestInstalments)
#include "tst_instalments.moc"
