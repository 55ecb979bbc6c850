/*
 * Checks TypedAmount::read, which turns typed text into a Reading (Amount, Empty or NotAnAmount)
 * and, for an amount, a value counted in ten-thousandths. read_data lists each typed text with the
 * reading and stored value it must give, and QtTest runs read once for each row.
 */
#include "dataset/TypedAmount.h"

#include <QTest>

#include <limits>

using Reading = TypedAmount::Reading;
// Registers Reading with the meta-type system so that QTest::addColumn<Reading> and QFETCH can
// carry it through the data table.
Q_DECLARE_METATYPE(TypedAmount::Reading)

// Amounts as a Spanish clerk types them, and what each stores.
class TestTypedAmount : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<qint64>("tenThousandths");

        const Reading amount = Reading::Amount;
        const Reading none = Reading::NotAnAmount;
        // The largest qint64, 9223372036854775807, is 922337203685477.5807 in units. So the two
        // largest rows are the top value that fits, and ,5808 is one step past it; the negative
        // row stops at minus this value, one short of the qint64 minimum.
        constexpr qint64 largest = std::numeric_limits<qint64>::max();

        QTest::newRow("decimal comma") << "12,50" << amount << qint64(125000);
        QTest::newRow("comma and thousands") << "1.234,56" << amount << qint64(12345600);
        QTest::newRow("thousands and zero decimals") << "1.000,00" << amount << qint64(10000000);
        QTest::newRow("millions and a decimal") << "1.000.000,5" << amount << qint64(10000005000);
        QTest::newRow("comma without thousands") << "1234,56" << amount << qint64(12345600);
        QTest::newRow("keypad point, one decimal") << "12.5" << amount << qint64(125000);
        QTest::newRow("keypad point, two decimals") << "1234.56" << amount << qint64(12345600);
        QTest::newRow("point and four decimals") << "1234.5678" << amount << qint64(12345678);
        // Five decimals are more than ten-thousandths hold: 1.23456 is 12345.6 ten-thousandths and
        // must round to 12346. With other than three digits after a single point, the point is a
        // decimal point.
        QTest::newRow("point and five decimals rounds") << "1.23456" << amount << qint64(12346);
        // A single point followed by exactly three digits groups thousands, so 1.234 is 1234 units
        // (12340000), not one and a bit.
        QTest::newRow("one point and three digits: thousands") << "1.000" << amount << qint64(10000000);
        QTest::newRow("the ambiguous shape") << "1.234" << amount << qint64(12340000);
        QTest::newRow("millions") << "1.000.000" << amount << qint64(10000000000);
        QTest::newRow("whole") << "1234" << amount << qint64(12340000);
        QTest::newRow("zero") << "0" << amount << qint64(0);
        QTest::newRow("leading comma") << ",5" << amount << qint64(5000);
        QTest::newRow("leading point") << ".5" << amount << qint64(5000);
        QTest::newRow("trailing comma") << "5," << amount << qint64(50000);
        QTest::newRow("trailing point") << "5." << amount << qint64(50000);
        QTest::newRow("negative, grouped") << "-1.234,56" << amount << qint64(-12345600);
        QTest::newRow("negative, keypad") << "-12.5" << amount << qint64(-125000);
        QTest::newRow("negative thousands") << "-1.000" << amount << qint64(-10000000);
        QTest::newRow("plus sign") << "+1.000" << amount << qint64(10000000);
        QTest::newRow("blanks around") << " \t1.234,56  " << amount << qint64(12345600);
        QTest::newRow("largest, grouped") << "922.337.203.685.477,5807" << amount << largest;
        QTest::newRow("largest, keypad") << "922337203685477.5807" << amount << largest;
        QTest::newRow("most negative typed") << "-922.337.203.685.477,5807" << amount << -largest;

        // For these rows and the NotAnAmount rows below, the 0 in the last column is never
        // compared, since read() checks the stored value only for amounts.
        QTest::newRow("empty") << "" << Reading::Empty << qint64(0);
        QTest::newRow("only blanks") << "   " << Reading::Empty << qint64(0);

        QTest::newRow("one past largest") << "922.337.203.685.477,5808" << none << qint64(0);
        QTest::newRow("letter") << "12a" << none << qint64(0);
        QTest::newRow("two commas") << "1,2,3" << none << qint64(0);
        QTest::newRow("points not in threes") << "1.2.3" << none << qint64(0);
        QTest::newRow("a short middle group") << "1.23.456" << none << qint64(0);
        // Three digits after a point make it a thousands point, and the group before it must then
        // be one to three digits: four digits, a lone zero or nothing at all are all rejected.
        QTest::newRow("a long first group") << "1234.567" << none << qint64(0);
        QTest::newRow("zero before thousands") << "0.500" << none << qint64(0);
        QTest::newRow("nothing before thousands") << ".500" << none << qint64(0);
        QTest::newRow("short last group") << "1.234.5" << none << qint64(0);
        QTest::newRow("trailing point after thousands") << "1.000." << none << qint64(0);
        QTest::newRow("misgrouped before a comma") << "12.34,5" << none << qint64(0);
        QTest::newRow("point after the comma") << "1,234.56" << none << qint64(0);
        QTest::newRow("blank inside") << "1 234" << none << qint64(0);
        QTest::newRow("sign then blank") << "- 5" << none << qint64(0);
        QTest::newRow("two signs") << "--5" << none << qint64(0);
        QTest::newRow("sign only") << "-" << none << qint64(0);
        QTest::newRow("comma only") << "," << none << qint64(0);
        QTest::newRow("point only") << "." << none << qint64(0);
        QTest::newRow("exponent") << "1e3" << none << qint64(0);
        // Only ASCII digits count; Arabic-Indic digits are rejected although Unicode classes them
        // as digits.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << none << qint64(0);
    }

    void read()
    {
        QFETCH(QString, typed);
        QFETCH(Reading, reading);
        QFETCH(qint64, tenThousandths);

        const TypedAmount result = TypedAmount::read(typed);
        QCOMPARE(result.reading, reading);
        // isAmount() must agree with the reading, true for Amount and false for Empty and
        // NotAnAmount.
        QCOMPARE(result.isAmount(), reading == Reading::Amount);
        // Only an amount has a stored value worth comparing.
        if (result.isAmount())
            QCOMPARE(result.amount.tenThousandths(), tenThousandths);
    }
};

// A GUI-less main is enough here, as nothing in this test makes a widget.
QTEST_GUILESS_MAIN(TestTypedAmount)
#include "tst_typedamount.moc"
