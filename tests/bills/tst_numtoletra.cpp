/*
 * Checks the conversion of money amounts into Spanish and Catalan words in both genders. One data
 * table pairs each amount, written with comma thousand separators, with the exact masculine and
 * feminine words. Another table lists amounts and language or gender codes that must raise
 * OperationAborted. A randomised test converts thousands of amounts in all four language and
 * gender combinations. It reads the words back with readNumber, a separate parser, so the words
 * must be well formed and must also mean the amount rounded to hundredths.
 */
#include "dataset/OperationAborted.h"
#include "bills/UNumToLetra.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <optional>

namespace {

using namespace AmountWords;

// Amounts are written as on paper, "1,234,567.89": commas group thousands.
Money amount(const QString &text)
{
    // The commas are stripped first, so "1,234,567.89" reaches Money::parse as "1234567.89".
    // value() takes the parsed amount without checking it, so every table entry must be parseable.
    return Money::parse(QString(text).remove(QLatin1Char(','))).value();
}

// Reads words back into a number, knowing nothing of how they were chosen:
// each word adds its value, MIL multiplies what stands before it in the
// thousands, MILLON(ES) everything before it, and the Catalan "-CENTS" turns
// the digit before it into hundreds.
std::optional<qint64> readNumber(const QStringList &words)
{
    // Built once on the first call, this maps every recognised word in either language to its
    // value.
    static const QHash<QString, qint64> values = [] {
        QHash<QString, qint64> v;
        const QList<QStringList> names = {
            {"CERO", "ZERO"},
            {"UNO", "UNA", "UN"},
            {"DOS", "DUES"},
            {"TRES"},
            {"CUATRO", "QUATRE"},
            {"CINCO", "CINC"},
            {"SEIS", "SIS"},
            {"SIETE", "SET"},
            {"OCHO", "VUIT"},
            {"NUEVE", "NOU"},
            {"DIEZ", "DEU"},
            {"ONCE", "ONZE"},
            {"DOCE", "DOTZE"},
            {"TRECE", "TRETZE"},
            {"CATORCE", "CATORZE"},
            {"QUINCE", "QUINZE"},
            {"DIECISEIS", "SETZE"},
            {"DIECISIETE", "DISSET"},
            {"DIECIOCHO", "DIVUIT"},
            {"DIECINUEVE", "DINOU"},
        };
        // A word's position in names is its value: CERO and ZERO are 0, DIEZ and DEU are 10, and
        // so on up to DIECINUEVE and DINOU at 19.
        for (qint64 n = 0; n < names.size(); ++n)
            for (const QString &name : names[n])
                v.insert(name, n);
        const QList<QStringList> tens = {
            {"VEINTE", "VINT"},         {"TREINTA", "TRENTA"},   {"CUARENTA", "QUARANTA"},
            {"CINCUENTA", "CINQUANTA"}, {"SESENTA", "SEIXANTA"}, {"SETENTA", "SETANTA"},
            {"OCHENTA", "VUITANTA"},    {"NOVENTA", "NORANTA"},
        };
        // Tens start at twenty, so index n maps to (n + 2) * 10: VEINTE and VINT are 20, NOVENTA
        // and NORANTA are 90.
        for (qint64 n = 0; n < tens.size(); ++n)
            for (const QString &name : tens[n])
                v.insert(name, (n + 2) * 10);
        const QStringList hundreds = {"DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS", "QUINIENTOS",
                                      "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS",   "NOVECIENTOS"};
        // Only Spanish hundreds from 200 to 900 get whole words here. Catalan writes them as a
        // digit word plus CENTS or CENTES, which the loop below handles.
        for (qint64 n = 0; n < hundreds.size(); ++n) {
            v.insert(hundreds[n], (n + 2) * 100);
            // The feminine form swaps the final OS for AS: DOSCIENTOS.chopped(2) is DOSCIENT,
            // which gives DOSCIENTAS, also worth 200.
            v.insert(hundreds[n].chopped(2) + "AS", (n + 2) * 100);
        }
        // One hundred has its own words: CIEN alone or before MIL, CIENTO before a smaller number,
        // and CENT in Catalan.
        v.insert("CIEN", 100);
        v.insert("CIENTO", 100);
        v.insert("CENT", 100);
        return v;
    }();

    // total holds whole millions, belowMillion holds the thousands already closed by MIL, and
    // belowThousand holds the group still being read.
    qint64 total = 0;
    qint64 belowMillion = 0;
    qint64 belowThousand = 0;
    for (const QString &word : words) {
        if (word == "Y" || word == "I")
            continue;
        if (word == "MIL") {
            // A bare MIL means one thousand, so an empty group counts as 1. For "DOS MILLONES
            // MIL": DOS gives 2, MILLONES makes total 2,000,000, then MIL adds 1 * 1000, giving
            // 2,001,000.
            belowMillion += (belowThousand == 0 ? 1 : belowThousand) * 1000;
            belowThousand = 0;
        } else if (word == "MILLON" || word == "MILLONES" || word == "MILIO" || word == "MILIONS") {
            // Everything read so far is scaled by a million, so MIL before MILLONES works: "MIL
            // MILLONES" puts 1000 in belowMillion, and MILLONES turns it into 1,000,000,000.
            total += (belowMillion + belowThousand) * 1'000'000;
            belowMillion = belowThousand = 0;
        } else if (word == "CENTS" || word == "CENTES") {
            // With the words split at hyphens, "DOS-CENTS" arrives as DOS then CENTS, so 2 becomes
            // 200.
            belowThousand *= 100;
        } else if (word.startsWith("VEINTI") && values.contains(word.mid(6))) {
            // Spanish twenties are single words. VEINTIUNO leaves UNO after the six letters of
            // VEINTI and reads as 20 + 1; VEINTIUN and VEINTIUNA work the same way.
            belowThousand += 20 + values.value(word.mid(6));
        } else if (values.contains(word)) {
            belowThousand += values.value(word);
        } else {
            // An unknown word makes the whole reading fail, so an unexpected word fails the
            // comparison in manyAmounts instead of being skipped.
            return std::nullopt;
        }
    }
    return total + belowMillion + belowThousand;
}

// Adds two rows for one amount, tagged by language prefix and gender suffix, such as "es 21 m" and
// "es 21 f". Each row carries the language, gender, amount text and expected words.
void addRows(qint16 language, const QString &text, const QString &masculine, const QString &feminine)
{
    const QString tag = (language == Spanish ? QString("es ") : QString("ca ")) + text;
    QTest::newRow(qPrintable(tag + " m")) << language << Masculine << text << masculine;
    QTest::newRow(qPrintable(tag + " f")) << language << Feminine << text << feminine;
}

} // namespace

class TestNumToLetra : public QObject
{
    Q_OBJECT

private slots:
    void words_data()
    {
        QTest::addColumn<qint16>("language");
        QTest::addColumn<qint16>("gender");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");

        addRows(Spanish, "0", "CERO", "CERO");
        addRows(Spanish, "1", "UNO", "UNA");
        addRows(Spanish, "15", "QUINCE", "QUINCE");
        addRows(Spanish, "16", "DIECISEIS", "DIECISEIS");
        addRows(Spanish, "21", "VEINTIUNO", "VEINTIUNA");
        addRows(Spanish, "22", "VEINTIDOS", "VEINTIDOS");
        addRows(Spanish, "30", "TREINTA", "TREINTA");
        addRows(Spanish, "31", "TREINTA Y UNO", "TREINTA Y UNA");
        addRows(Spanish, "100", "CIEN", "CIEN");
        addRows(Spanish, "101", "CIENTO UNO", "CIENTO UNA");
        addRows(Spanish, "115", "CIENTO QUINCE", "CIENTO QUINCE");
        addRows(Spanish, "500", "QUINIENTOS", "QUINIENTAS");
        addRows(Spanish, "999", "NOVECIENTOS NOVENTA Y NUEVE", "NOVECIENTAS NOVENTA Y NUEVE");
        addRows(Spanish, "1,000", "MIL", "MIL");
        addRows(Spanish, "1,001", "MIL UNO", "MIL UNA");
        addRows(Spanish, "2,000", "DOS MIL", "DOS MIL");
        addRows(Spanish, "100,000", "CIEN MIL", "CIEN MIL");
        // Millions take UN rather than UNO in both genders, and MILLONES is used only from two
        // millions on.
        addRows(Spanish, "1,000,000", "UN MILLON", "UN MILLON");
        addRows(Spanish, "1,000,001", "UN MILLON UNO", "UN MILLON UNA");
        addRows(Spanish, "2,000,000", "DOS MILLONES", "DOS MILLONES");
        // A single thousand after the millions is a bare MIL, with no UN before it.
        addRows(Spanish, "2,001,000", "DOS MILLONES MIL", "DOS MILLONES MIL");
        addRows(Spanish, "21,000,000", "VEINTIUN MILLONES", "VEINTIUN MILLONES");
        addRows(Spanish, "1,000,000,000", "MIL MILLONES", "MIL MILLONES");
        // MIL UN MILLONES is 1,001 millions: thousands of millions are written with MIL before
        // MILLONES, with no separate word.
        addRows(Spanish, "1,001,000,000", "MIL UN MILLONES", "MIL UN MILLONES");
        addRows(Spanish, "5,000,000,000", "CINCO MIL MILLONES", "CINCO MIL MILLONES");
        addRows(Spanish, "21,000,000,000", "VEINTIUN MIL MILLONES", "VEINTIUN MIL MILLONES");
        addRows(Spanish, "200,000,000", "DOSCIENTOS MILLONES", "DOSCIENTOS MILLONES");
        // Cents follow CON and agree with the gender just like the whole part: one cent is UNO or
        // UNA.
        addRows(Spanish, "0.01", "CERO CON UNO", "CERO CON UNA");
        addRows(Spanish, "0.50", "CERO CON CINCUENTA", "CERO CON CINCUENTA");
        addRows(Spanish, "1.50", "UNO CON CINCUENTA", "UNA CON CINCUENTA");
        addRows(Spanish, "1,234.50", "MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA",
                "MIL DOSCIENTAS TREINTA Y CUATRO CON CINCUENTA");
        addRows(Spanish, "1,234,567.89",
                "UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE CON OCHENTA Y NUEVE",
                "UN MILLON DOSCIENTAS TREINTA Y CUATRO MIL QUINIENTAS SESENTA Y SIETE CON OCHENTA Y NUEVE");
        // This is the largest accepted amount. Only the groups below a million take the feminine,
        // so the hundreds of millions stay NOVECIENTOS in both genders.
        addRows(Spanish, "999,999,999,999.99",
                "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y "
                "NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE CON NOVENTA Y NUEVE",
                "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTAS NOVENTA Y "
                "NUEVE MIL NOVECIENTAS NOVENTA Y NUEVE CON NOVENTA Y NUEVE");

        // Before MIL the masculine "one" is UN; the feminine keeps UNA, and the
        // units group keeps the gender's own word.
        addRows(Spanish, "21,000", "VEINTIUN MIL", "VEINTIUNA MIL");
        addRows(Spanish, "31,000", "TREINTA Y UN MIL", "TREINTA Y UNA MIL");
        addRows(Spanish, "101,000", "CIENTO UN MIL", "CIENTO UNA MIL");
        addRows(Spanish, "1,021,000", "UN MILLON VEINTIUN MIL", "UN MILLON VEINTIUNA MIL");
        addRows(Spanish, "221,021", "DOSCIENTOS VEINTIUN MIL VEINTIUNO", "DOSCIENTAS VEINTIUNA MIL VEINTIUNA");

        // The fraction is rounded half up to hundredths; a full hundred is a unit.
        addRows(Spanish, "0.0049", "CERO", "CERO");
        addRows(Spanish, "0.005", "CERO CON UNO", "CERO CON UNA");
        addRows(Spanish, "1.005", "UNO CON UNO", "UNA CON UNA");
        addRows(Spanish, "0.9949", "CERO CON NOVENTA Y NUEVE", "CERO CON NOVENTA Y NUEVE");
        // 0.995 rounds to 100 hundredths, which carries into the units, so the amount reads as one
        // with no cents part.
        addRows(Spanish, "0.995", "UNO", "UNA");
        addRows(Spanish, "1.999", "DOS", "DOS");
        // 999.9951 carries through every digit: the hundredths round to 100, which makes 1000
        // whole units, read as MIL.
        addRows(Spanish, "999.9951", "MIL", "MIL");

        // Catalan uses UN for the masculine one and DOS or DUES for two. It joins tens and units
        // with hyphens: VINT-I- for the twenties, and a plain hyphen from thirty on.
        addRows(Catalan, "1", "UN", "UNA");
        addRows(Catalan, "2", "DOS", "DUES");
        addRows(Catalan, "16", "SETZE", "SETZE");
        addRows(Catalan, "21", "VINT-I-UN", "VINT-I-UNA");
        addRows(Catalan, "22", "VINT-I-DOS", "VINT-I-DUES");
        addRows(Catalan, "31", "TRENTA-UN", "TRENTA-UNA");
        // Catalan hundreds join the digit word to CENTS or CENTES. Unlike Spanish, the feminine
        // DUES also appears before MIL and MILIONS.
        addRows(Catalan, "200", "DOS-CENTS", "DOS-CENTES");
        addRows(Catalan, "2,000", "DOS MIL", "DUES MIL");
        addRows(Catalan, "21,000", "VINT-I-UN MIL", "VINT-I-UNA MIL");
        addRows(Catalan, "2,000,000", "DOS MILIONS", "DUES MILIONS");
        // The Catalan word before the cents is AMB.
        addRows(Catalan, "0.50", "ZERO AMB CINQUANTA", "ZERO AMB CINQUANTA");
        addRows(Catalan, "12.35", "DOTZE AMB TRENTA-CINC", "DOTZE AMB TRENTA-CINC");
        addRows(Catalan, "0.995", "UN", "UNA");
        addRows(Catalan, "1,234,567.89",
                "UN MILIO DOS-CENTS TRENTA-QUATRE MIL CINC-CENTS SEIXANTA-SET AMB VUITANTA-NOU",
                "UN MILIO DOS-CENTES TRENTA-QUATRE MIL CINC-CENTES SEIXANTA-SET AMB VUITANTA-NOU");
    }

    void words()
    {
        QFETCH(qint16, language);
        QFETCH(qint16, gender);
        QFETCH(QString, amount);
        QFETCH(QString, words);
        // ::amount names the helper at namespace scope, because the local QString amount fetched
        // above hides it.
        QCOMPARE(NumToLetra(language, gender, ::amount(amount)), words);
    }

    void rejected_data()
    {
        QTest::addColumn<qint16>("language");
        QTest::addColumn<qint16>("gender");
        QTest::addColumn<qint64>("tenThousandths");

        // Negative amounts are rejected, all the way down to the smallest qint64.
        QTest::newRow("below zero") << Spanish << Masculine << qint64(-1);
        QTest::newRow("far below zero") << Spanish << Feminine << std::numeric_limits<qint64>::min();
        // This is one ten-thousandth above 9'999'999'999'999'900, the amount largestAccepted
        // converts successfully, which is 999,999,999,999.99.
        QTest::newRow("above the largest") << Spanish << Masculine << qint64(9'999'999'999'999'901);
        QTest::newRow("far above") << Catalan << Feminine << std::numeric_limits<qint64>::max();
        // Language and gender codes other than the named constants are rejected even with a valid
        // amount.
        QTest::newRow("language 0") << qint16(0) << Masculine << qint64(10000);
        QTest::newRow("language 3") << qint16(3) << Masculine << qint64(10000);
        QTest::newRow("gender 0") << Spanish << qint16(0) << qint64(10000);
        QTest::newRow("gender 3") << Catalan << qint16(3) << qint64(10000);
        QTest::newRow("gender -1") << Spanish << qint16(-1) << qint64(0);
    }

    void rejected()
    {
        QFETCH(qint16, language);
        QFETCH(qint16, gender);
        QFETCH(qint64, tenThousandths);
        try {
            // The result is discarded; reaching QFAIL means that no exception was raised.
            NumToLetra(language, gender, Money::fromTenThousandths(tenThousandths));
            QFAIL("the arguments were accepted");
        } catch (const std::exception &error) {
            // Any other exception type fails here, and the message must be exactly "Operation
            // aborted". QCOMPARE on two C strings compares their text.
            QVERIFY(dynamic_cast<const OperationAborted *>(&error));
            QCOMPARE(error.what(), "Operation aborted");
        }
    }

    void largestAccepted()
    {
        // The boundary amount itself must still produce words; together with the "above the
        // largest" row, this pins the limit from both sides.
        QVERIFY(!NumToLetra(Catalan, Feminine, Money::fromTenThousandths(9'999'999'999'999'900)).isEmpty());
    }

    // Amounts of every size, both languages and genders: the words are well
    // formed and read back to the amount rounded to hundredths.
    void manyAmounts()
    {
        // A fixed seed makes every run draw the same amounts, so a failure can be reproduced.
        QRandomGenerator random(20240601);
        QList<qint64> amounts;
        // Every whole amount from 0 to 1100 exactly, covering all the hundreds and the first
        // thousands.
        for (qint64 units = 0; units <= 1100; ++units)
            amounts << units * Money::Scale;
        for (int i = 0; i < 20000; ++i) {
            // Draws 1 to 12 digits. A digit is forced to zero one time in four before the normal
            // draw, so each digit is zero with chance 1/4 + 3/4 * 1/10 = 13/40, and groups of
            // zeros appear often.
            const int digits = random.bounded(1, 13);
            qint64 whole = 0;
            for (int d = 0; d < digits; ++d)
                whole = whole * 10 + (random.bounded(4) == 0 ? 0 : random.bounded(10));
            // A random fraction from 0 to Scale - 1 exercises the rounding of hundredths.
            amounts << whole * Money::Scale + random.bounded(Money::Scale);
        }

        // Capital letters and hyphens, with words separated by single spaces and no leading,
        // trailing or doubled space.
        static const QRegularExpression wellFormed("^[A-Z-]+( [A-Z-]+)*$");
        for (qint64 tenThousandths : std::as_const(amounts)) {
            qint64 whole = tenThousandths / Money::Scale;
            // Rounds half up to hundredths, as the words should: a remainder of 9950 gives (9950 +
            // 50) / 100 = 100 cents, which then carries into whole.
            qint64 cents = (tenThousandths % Money::Scale + 50) / 100;
            if (cents == 100) {
                ++whole;
                cents = 0;
            }
            for (qint16 language : {Spanish, Catalan}) {
                for (qint16 gender : {Masculine, Feminine}) {
                    const QString words =
                        NumToLetra(language, gender, Money::fromTenThousandths(tenThousandths));
                    const QString context = QString("%1 (%2/%3): %4")
                                                .arg(tenThousandths).arg(language).arg(gender).arg(words);
                    QVERIFY2(wellFormed.match(words).hasMatch(), qPrintable(context));
                    // A hyphen may only join words and never follows a space. In Spanish, UN must
                    // replace UNO before MIL.
                    if (language == Catalan)
                        QVERIFY2(!words.contains(" -"), qPrintable(context));
                    else
                        QVERIFY2(!words.contains("UNO MIL"), qPrintable(context));

                    const QString connector = language == Spanish ? " CON " : " AMB ";
                    // Splitting at the connector gives one part when there are no cents and two
                    // otherwise.
                    const QStringList parts = words.split(connector);
                    QCOMPARE(parts.size(), cents == 0 ? 1 : 2);
                    // Catalan is also split at hyphens, so VINT-I-UN reaches readNumber as VINT,
                    // I, UN.
                    const QRegularExpression separator(language == Spanish ? "[ ]" : "[ -]");
                    QVERIFY2(readNumber(parts[0].split(separator)) == whole, qPrintable(context));
                    if (cents != 0)
                        QVERIFY2(readNumber(parts[1].split(separator)) == cents, qPrintable(context));
                }
            }
        }
    }
};

// Runs with a non-GUI application object, since these tests create no widgets.
QTEST_GUILESS_MAIN(TestNumToLetra)
#include "tst_numtoletra.moc"
