/*
 * Checks Money, an amount held as a 64-bit count of ten-thousandths: reading it from text, its
 * displayed and edit forms, and carrying it inside a QVariant. format also parses the edit form
 * back, so parse and toEditString must stay exact inverses across the whole qint64 range, the
 * smallest value included.
 */
#include "dataset/Money.h"

#include <QTest>

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    // Comma or point is taken as the decimal separator, four decimals are kept and a fifth is
    // rounded. Example: "-922337203685477,58075" is -9223372036854775807.5 ten-thousandths,
    // rounding to the qint64 minimum, while ",58085" rounds to one below it and is refused.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("tenThousandths");

        QTest::newRow("comma") << "12,50" << true << qint64(125000);
        QTest::newRow("point") << "12.50" << true << qint64(125000);
        QTest::newRow("whole") << "1234" << true << qint64(12340000);
        QTest::newRow("blanks") << "  7 " << true << qint64(70000);
        QTest::newRow("negative") << "-0,0001" << true << qint64(-1);
        QTest::newRow("plus") << "+3" << true << qint64(30000);
        QTest::newRow("leading separator") << ",5" << true << qint64(5000);
        QTest::newRow("trailing separator") << "5," << true << qint64(50000);
        QTest::newRow("fifth decimal rounds up") << "0,00005" << true << qint64(1);
        QTest::newRow("fifth decimal rounds down") << "0,00004" << true << qint64(0);
        // The bounds are those of qint64: ",5807" here is exactly the maximum, and one
        // ten-thousandth more is refused rather than wrapped.
        QTest::newRow("largest") << "922337203685477,5807" << true << std::numeric_limits<qint64>::max();
        QTest::newRow("one past largest") << "922337203685477,5808" << false << qint64(0);
        QTest::newRow("smallest") << "-922337203685477,5808" << true << std::numeric_limits<qint64>::min();
        QTest::newRow("one past smallest") << "-922337203685477,5809" << false << qint64(0);
        QTest::newRow("rounded to smallest") << "-922337203685477,58075" << true << std::numeric_limits<qint64>::min();
        QTest::newRow("rounded past smallest") << "-922337203685477,58085" << false << qint64(0);
        QTest::newRow("overflow") << "99999999999999999999" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("sign only") << "-" << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        // Text holding both a point and a comma is refused instead of one being taken for a
        // thousands mark.
        QTest::newRow("two separators") << "1.234,50" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        // Only ASCII digits are accepted; an Arabic-Indic digit is refused.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661") << false << qint64(0);
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, tenThousandths);
        const std::optional<Money> money = Money::parse(text);
        QCOMPARE(money.has_value(), valid);
        if (valid)
            QCOMPARE(money->tenThousandths(), tenThousandths);
    }

    // shown groups thousands with points, uses a comma and rounds to two decimals away from zero;
    // edited keeps every significant decimal and drops trailing zeros. Example: -50 is -0,005,
    // shown as -0,01, while -1 is -0,0001, which rounds to zero and is shown with no sign.
    void format_data()
    {
        QTest::addColumn<qint64>("tenThousandths");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edited");

        QTest::newRow("zero") << qint64(0) << "0,00" << "0";
        QTest::newRow("grouped") << qint64(12345000) << "1.234,50" << "1234,5";
        QTest::newRow("millions") << qint64(12345678900000) << "1.234.567.890,00" << "1234567890";
        QTest::newRow("rounded to cents") << qint64(12345) << "1,23" << "1,2345";
        QTest::newRow("half cent rounds away") << qint64(-50) << "-0,01" << "-0,005";
        QTest::newRow("tiny negative shows zero") << qint64(-1) << "0,00" << "-0,0001";
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-922.337.203.685.477,58"
                                  << "-922337203685477,5808";
    }

    void format()
    {
        QFETCH(qint64, tenThousandths);
        QFETCH(QString, shown);
        QFETCH(QString, edited);
        const Money money = Money::fromTenThousandths(tenThousandths);
        QCOMPARE(money.toString(), shown);
        QCOMPARE(money.toEditString(), edited);
        QCOMPARE(Money::parse(edited)->tenThousandths(), tenThousandths);
    }

    // The Money taken out of the QVariant must compare equal to the one put in.
    void travelsInVariant()
    {
        const QVariant v = QVariant::fromValue(Money::fromTenThousandths(125000));
        QCOMPARE(v.value<Money>(), Money::fromTenThousandths(125000));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
