/*
 * Tests StampDuty::forInstalment: the stamp for each class of the scale, cash owed above the top
 * class, doubling when an instalment falls due more than six months after drawing, and the reasons
 * a stamp is not computed. It then tests StampLoadList, which groups consecutive stamps, in print
 * order, into runs and sentences for loading forms into the printer. It also tests
 * SplitDebtWarning, which pairs instalments due 15 days or less apart. The helpers work in euros
 * and cents, and stampFor uses a due date that never doubles.
 */
#include "bills/InstalmentSchedule.h"
#include "bills/SplitDebtWarning.h"
#include "bills/StampDuty.h"
#include "bills/StampLoadList.h"

#include <QTest>

using ClosePairs = QList<std::pair<int, int>>;

namespace {

// Money counts ten-thousandths, so one cent is 100; for example, cents(841) is 84100, the unit the
// expected totals below use.
Money cents(qint64 value)
{
    return Money::fromTenThousandths(value * 100);
}

const QString Euro = QStringLiteral("EUR");
// Drawn and due within six months: the scale as it stands.
const QDate Drawn(2025, 1, 15);
// One and a half months after Drawn, so stamps from stampFor are never doubled.
const QDate DueSoon(2025, 3, 1);

InstalmentStamp stampFor(Money amount)
{
    return StampDuty::forInstalment(amount, Euro, Drawn, DueSoon);
}

} // namespace

// The stamp each instalment's form must carry, the forms to load before
// printing, and the warning against splitting one debt.
class TestStampDuty : public QObject
{
    Q_OBJECT

private slots:
    // Each class's top amount carries its stamp; one cent more, the next.
    void scaleBoundaries_data()
    {
        QTest::addColumn<qint64>("amountCents");
        QTest::addColumn<qint64>("stampCents");

        // Each pair is the top amount of a class and its stamp, both in cents; for example, up to
        // 24,04 € carries 0,06 €.
        const QList<std::pair<qint64, qint64>> scale = {
            {2404, 6},         {4808, 12},        {9015, 24},         {18030, 48},        {36061, 96},
            {75127, 198},      {150253, 421},     {300506, 841},      {601012, 1683},     {1202024, 3366},
            {2404048, 6731},   {4808097, 13463},  {9616194, 26925},   {19232387, 53851},
        };
        // The smallest positive amount falls into the first class.
        QTest::newRow("one cent") << qint64(1) << qint64(6);
        // Adds a row at each class's top and one a cent above it, which expects the next class's
        // stamp: 2404 gives 6 and 2405 gives 12. The last class has no row above it, because
        // cashExcess covers that case.
        for (qsizetype i = 0; i < scale.size(); ++i) {
            const auto [upTo, stamp] = scale.at(i);
            const QString top = cents(upTo).toString(2);
            QTest::addRow("%s", qPrintable(top)) << upTo << stamp;
            if (i + 1 < scale.size())
                QTest::addRow("%s", qPrintable(cents(upTo + 1).toString(2))) << upTo + 1 << scale.at(i + 1).second;
        }
    }

    void scaleBoundaries()
    {
        QFETCH(qint64, amountCents);
        QFETCH(qint64, stampCents);

        const InstalmentStamp stamp = stampFor(cents(amountCents));
        // Within the scale the stamp is computed, not doubled, and owes nothing in cash.
        QVERIFY(stamp.computed);
        QVERIFY(!stamp.doubled);
        QCOMPARE(stamp.stamp, cents(stampCents));
        QCOMPARE(stamp.cashExcess, Money());
    }

    // Above the top class: the highest form, and 0,018 in cash for each 6,01
    // of the excess or fraction of it.
    void cashExcess_data()
    {
        QTest::addColumn<qint64>("amountCents");
        QTest::addColumn<qint64>("cashTenThousandths");
        QTest::addColumn<QString>("text");

        // The cash figure is in ten-thousandths: 180 is 0,018 €, which the text rounds to 0,02 €.
        QTest::newRow("one cent over") << qint64(19232388) << qint64(180) << "538,51 € + 0,02 € en metálico";
        // An excess of exactly 601 cents is still one step; 602 cents starts a second step, giving
        // 360.
        QTest::newRow("one step exactly") << qint64(19232387 + 601) << qint64(180) << "538,51 € + 0,02 € en metálico";
        QTest::newRow("one cent over one step") << qint64(19232387 + 602) << qint64(360) << "538,51 € + 0,04 € en metálico";
        // An excess of 6011 cents is ten full steps plus one cent, so 11 steps: 1980
        // ten-thousandths, shown as 0,20 €.
        QTest::newRow("one cent over ten steps")
            << qint64(19232387 + 6010 + 1) << qint64(11 * 180) << "538,51 € + 0,20 € en metálico";
        // An excess of 80767613 cents is 601 × 134388 plus 425, so 134389 steps. That is 24190020
        // ten-thousandths, or 2.419,00 €.
        QTest::newRow("a million") << qint64(100000000) << qint64(134389 * 180) << "538,51 € + 2.419,00 € en metálico";
    }

    void cashExcess()
    {
        QFETCH(qint64, amountCents);
        QFETCH(qint64, cashTenThousandths);
        QFETCH(QString, text);

        const InstalmentStamp stamp = stampFor(cents(amountCents));
        QVERIFY(stamp.computed);
        QCOMPARE(stamp.stamp, cents(53851));
        QCOMPARE(stamp.cashExcess, Money::fromTenThousandths(cashTenThousandths));
        // duty() is the stamp plus the cash excess.
        QCOMPARE(stamp.duty(), cents(53851) + Money::fromTenThousandths(cashTenThousandths));
        QCOMPARE(stamp.text(), text);
    }

    // Due more than six calendar months after the bill was drawn: the duty
    // of twice the amount. 1.600,00 alone takes 8,41; doubled, 16,83.
    void sixMonths_data()
    {
        QTest::addColumn<QDate>("drawn");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<bool>("doubled");

        // A due date exactly six months after drawing is not doubled; one day more is.
        QTest::newRow("exactly six months") << QDate(2025, 1, 15) << QDate(2025, 7, 15) << false;
        QTest::newRow("one day more") << QDate(2025, 1, 15) << QDate(2025, 7, 16) << true;
        // A due date before the drawing date never doubles.
        QTest::newRow("due before it was drawn") << QDate(2025, 1, 15) << QDate(2024, 6, 1) << false;
        // Six months from 31 August lands on the last day of February, 28 or 29 in a leap year.
        // That day still counts as within six months; 1 March exceeds it.
        QTest::newRow("31 August to 28 February") << QDate(2024, 8, 31) << QDate(2025, 2, 28) << false;
        QTest::newRow("31 August to 1 March") << QDate(2024, 8, 31) << QDate(2025, 3, 1) << true;
        QTest::newRow("31 August to 29 February, leap year") << QDate(2023, 8, 31) << QDate(2024, 2, 29) << false;
        QTest::newRow("31 August to 1 March, leap year") << QDate(2023, 8, 31) << QDate(2024, 3, 1) << true;
        // Six months from 30 June is 30 December, not the month's end, so 31 December already
        // exceeds it.
        QTest::newRow("30 June to 30 December") << QDate(2025, 6, 30) << QDate(2025, 12, 30) << false;
        QTest::newRow("30 June to 31 December") << QDate(2025, 6, 30) << QDate(2025, 12, 31) << true;
    }

    void sixMonths()
    {
        QFETCH(QDate, drawn);
        QFETCH(QDate, due);
        QFETCH(bool, doubled);

        QCOMPARE(StampDuty::exceedsSixMonths(drawn, due), doubled);
        // 1.600,00 € falls in the class up to 3.005,06 € (8,41 €); doubled, 3.200,00 € falls in
        // the class up to 6.010,12 € (16,83 €).
        const InstalmentStamp stamp = StampDuty::forInstalment(cents(160000), Euro, drawn, due);
        QVERIFY(stamp.computed);
        QCOMPARE(stamp.doubled, doubled);
        QCOMPARE(stamp.stamp, doubled ? cents(1683) : cents(841));
        QCOMPARE(stamp.text(), doubled ? QStringLiteral("16,83 € (doble)") : QStringLiteral("8,41 €"));
    }

    // Doubling can carry an amount past the top class.
    void doubledAboveTheScale()
    {
        // Doubled, 96.161,94 € becomes 192.323,88 €, one cent over the top class, so the stamp is
        // the top one plus one cash step of 180.
        const InstalmentStamp stamp =
            StampDuty::forInstalment(cents(9616194), Euro, QDate(2025, 1, 15), QDate(2025, 8, 1));
        QVERIFY(stamp.doubled);
        QCOMPARE(stamp.stamp, cents(53851));
        QCOMPARE(stamp.cashExcess, Money::fromTenThousandths(180));
    }

    void notComputed_data()
    {
        QTest::addColumn<qint64>("amountCents");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QDate>("drawn");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QString>("reason");

        QTest::newRow("another currency")
            << qint64(160000) << "USD" << Drawn << DueSoon
            << "Moneda distinta del euro: sin cambio guardado no se calcula el timbre";
        // An empty currency code is refused the same way as a foreign one.
        QTest::newRow("no currency")
            << qint64(160000) << "" << Drawn << DueSoon
            << "Moneda distinta del euro: sin cambio guardado no se calcula el timbre";
        QTest::newRow("zero amount") << qint64(0) << "EUR" << Drawn << DueSoon << "Sin importe";
        QTest::newRow("negative amount") << qint64(-100) << "EUR" << Drawn << DueSoon << "Sin importe";
        QTest::newRow("no date of drawing") << qint64(160000) << "EUR" << QDate() << DueSoon << "Falta la fecha de libramiento";
        QTest::newRow("no due date") << qint64(160000) << "EUR" << Drawn << QDate() << "Falta la fecha de vencimiento";
        QTest::newRow("drawn before the scale in euros")
            << qint64(160000) << "EUR" << QDate(2001, 12, 31) << QDate(2002, 3, 1)
            << "No hay escala del timbre para la fecha de libramiento";
    }

    void notComputed()
    {
        QFETCH(qint64, amountCents);
        QFETCH(QString, currency);
        QFETCH(QDate, drawn);
        QFETCH(QDate, due);
        QFETCH(QString, reason);

        const InstalmentStamp stamp = StampDuty::forInstalment(cents(amountCents), currency, drawn, due);
        QVERIFY(!stamp.computed);
        QCOMPARE(stamp.reason, reason);
        // Every uncomputed stamp shows the same text, whatever the reason.
        QCOMPARE(stamp.text(), QStringLiteral("No calculado"));
    }

    void currencyCodeAsStored()
    {
        // A code with spaces and in lower case is still accepted as euros.
        QVERIFY(StampDuty::forInstalment(cents(160000), QStringLiteral(" eur "), Drawn, DueSoon).computed);
    }

    // A bill of 1.600,00 € drawn on 15 January, due monthly on the 1st
    // from March: single duty up to 1 July, double from 1 August on.
    void loadListForTwelveMonthlyInstalments()
    {
        // Twelve monthly instalments starting 1 March 2025, the last due 1 February 2026.
        const QList<InstalmentSchedule::Instalment> schedule = InstalmentSchedule::instalments(
            QDateTime(Drawn, QTime()), QDateTime(QDate(2025, 3, 1), QTime()), 1, 12);
        QList<InstalmentStamp> stamps;
        for (const InstalmentSchedule::Instalment &instalment : schedule) {
            const QDate due = instalment.fechaVenc.date();
            const InstalmentStamp stamp = StampDuty::forInstalment(cents(160000), Euro, Drawn, due);
            // The six-month limit from 15 January is 15 July: March to July give 5 single stamps,
            // and August to February give 7 double ones.
            QCOMPARE(stamp.stamp, due <= QDate(2025, 7, 1) ? cents(841) : cents(1683));
            stamps << stamp;
        }
        QCOMPARE(schedule.constLast().fechaVenc.date(), QDate(2026, 2, 1));

        // Equal consecutive stamps merge into one run, giving one run of 5 and one of 7.
        const StampLoadList list = StampLoadList::forInstalments(stamps);
        QCOMPARE(list.runs.size(), 2);
        QCOMPARE(list.runs.at(0).stamp, cents(841));
        QCOMPARE(list.runs.at(0).count, 5);
        QCOMPARE(list.runs.at(1).stamp, cents(1683));
        QCOMPARE(list.runs.at(1).count, 7);
        QCOMPARE(list.sentence,
                 QStringLiteral("Cargue en la impresora, en este orden: 5 efectos de 8,41 €, después 7 efectos de 16,83 €"));
        QCOMPARE(list.totalDuty, cents(5 * 841 + 7 * 1683));
        QCOMPARE(list.cashTotal, Money());
        QCOMPARE(list.cashSentence, QString());
    }

    // Runs follow the print order as given, even when a value comes back.
    void loadListSentences_data()
    {
        QTest::addColumn<QList<qint64>>("amountsCents");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("cashSentence");
        QTest::addColumn<qint64>("totalDutyTenThousandths");

        // 1.000,00 € falls in the class up to 1.502,53 €, so 4,21 €, which is 42100
        // ten-thousandths.
        QTest::newRow("one form")
            << QList<qint64>{100000} << "EUR" << "Cargue en la impresora, en este orden: 1 efecto de 4,21 €" << ""
            << qint64(42100);
        // A repeated value is not merged with an earlier run that a different stamp interrupted,
        // so 4,21 € appears as two runs.
        QTest::newRow("a value that comes back")
            << QList<qint64>{100000, 100000, 200000, 100000} << "EUR"
            << "Cargue en la impresora, en este orden: 2 efectos de 4,21 €, después 1 efecto de 8,41 €, "
               "después 1 efecto de 4,21 €"
            << "" << qint64(3 * 42100 + 84100);
        // The two cash excesses, 180 and 360, add up to 0,054 €, shown as 0,05 €. The total duty
        // counts both stamps and both cash parts.
        QTest::newRow("duty in cash")
            << QList<qint64>{19232388, 19232387 + 602} << "EUR"
            << "Cargue en la impresora, en este orden: 2 efectos de 538,51 €"
            << "Además, hay que pagar en metálico 0,05 €" << qint64(2 * 5385100 + 180 + 360);
        // Uncomputed stamps still form runs, labelled as not computed, and add nothing to the
        // total.
        QTest::newRow("another currency")
            << QList<qint64>{100000, 100000} << "USD"
            << "Cargue en la impresora, en este orden: 2 efectos de timbre no calculado" << "" << qint64(0);
        QTest::newRow("nothing to print")
            << QList<qint64>{} << "EUR" << "No hay efectos que imprimir" << "" << qint64(0);
    }

    void loadListSentences()
    {
        QFETCH(QList<qint64>, amountsCents);
        QFETCH(QString, currency);
        QFETCH(QString, sentence);
        QFETCH(QString, cashSentence);
        QFETCH(qint64, totalDutyTenThousandths);

        QList<InstalmentStamp> stamps;
        for (const qint64 amount : amountsCents)
            stamps << StampDuty::forInstalment(cents(amount), currency, Drawn, DueSoon);
        const StampLoadList list = StampLoadList::forInstalments(stamps);
        QCOMPARE(list.sentence, sentence);
        QCOMPARE(list.cashSentence, cashSentence);
        QCOMPARE(list.totalDuty, Money::fromTenThousandths(totalDutyTenThousandths));
    }

    void loadListKeepsUncomputedFormsInTheirPlace()
    {
        const InstalmentStamp computed = stampFor(cents(100000));
        // A zero amount yields an uncomputed stamp; it keeps its position between the computed
        // ones, and the total counts only the two computed forms.
        const InstalmentStamp unknown = stampFor(Money());
        const StampLoadList list = StampLoadList::forInstalments({computed, unknown, unknown, computed});
        QCOMPARE(list.sentence, QStringLiteral("Cargue en la impresora, en este orden: 1 efecto de 4,21 €, "
                                               "después 2 efectos de timbre no calculado, después 1 efecto de 4,21 €"));
        QCOMPARE(list.totalDuty, cents(2 * 421));
    }

    // Two instalments due within 15 days of each other: their amounts add up
    // for the duty, and the page warns.
    void splitDebt_data()
    {
        // Each pair holds 1-based positions in the list as given, not in due-date order.
        QTest::addColumn<QList<QDate>>("dueDates");
        QTest::addColumn<ClosePairs>("closePairs");

        const QDate first(2025, 3, 1);
        // 15 days apart is close enough to warn; 16 days is not.
        QTest::newRow("15 days apart") << QList<QDate>{first, first.addDays(15)}
                                       << ClosePairs{{1, 2}};
        QTest::newRow("16 days apart") << QList<QDate>{first, first.addDays(16)} << ClosePairs{};
        QTest::newRow("same day") << QList<QDate>{first, first} << ClosePairs{{1, 2}};
        QTest::newRow("monthly") << QList<QDate>{first, first.addMonths(1), first.addMonths(2)}
                                 << ClosePairs{};
        // The first date, two months later, is close to neither; the second and third, 10 days
        // apart, form the only pair.
        QTest::newRow("out of order, the earlier due first")
            << QList<QDate>{first.addMonths(2), first, first.addDays(10)}
            << ClosePairs{{2, 3}};
        QTest::newRow("two close pairs")
            << QList<QDate>{first, first.addDays(5), first.addMonths(3), first.addMonths(3).addDays(15)}
            << ClosePairs{{1, 2}, {3, 4}};
        // An invalid date is not paired, and its neighbours, a month apart, are not close either.
        QTest::newRow("a missing date is left out")
            << QList<QDate>{first, QDate(), first.addMonths(1)} << ClosePairs{};
        QTest::newRow("one instalment") << QList<QDate>{first} << ClosePairs{};
    }

    void splitDebt()
    {
        QFETCH(QList<QDate>, dueDates);
        QFETCH(ClosePairs, closePairs);

        const SplitDebtWarning warning = SplitDebtWarning::forDueDates(dueDates);
        // The warning flag, the pairs and the presence of a message must agree.
        QCOMPARE(warning.warn, !closePairs.isEmpty());
        QCOMPARE(warning.closePairs, closePairs);
        QCOMPARE(warning.message.isEmpty(), closePairs.isEmpty());
    }

    void splitDebtMessage()
    {
        const QDate first(2025, 3, 1);
        const SplitDebtWarning warning = SplitDebtWarning::forDueDates(
            {first, first.addDays(5), first.addMonths(3), first.addMonths(3).addDays(15)});
        // Pairs are listed in order and joined by commas within one sentence.
        QCOMPARE(warning.message, QStringLiteral("Los vencimientos 1 y 2, 3 y 4 vencen con 15 días o menos de "
                                                 "diferencia: la ley suma sus importes para el timbre"));
    }
};

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestStampDuty)
#include "tst_stampduty.moc"
