#include "bills/UNumToLetra.h"

#include "dataset/OperationAborted.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

using namespace AmountWords;

// 999.999.999.999,99: twelve whole digits at most.
constexpr qint64 LargestAmount = 9'999'999'999'999'900;
constexpr int DigitCount = 12;

using Word = std::string_view;
using WordRow = std::array<Word, 10>;
using WordTable = std::array<WordRow, 6>;

// Rows of a word table. A digit d is found in column d - 1.
enum Row {
    Units,              // one to nine (feminine "one"); last column: the "one" before a million
    Teens,              // eleven to nineteen
    Tens,               // ten to ninety; last column: the prefix joining twenty to its units
    Hundreds,           // the gender's hundreds; first column: one hundred exactly,
                        // last column: one hundred followed by more
    MasculineHundreds,
    Scales,
};

// Columns of the Scales row.
enum ScaleColumn {
    Thousand,
    Million,
    Millions,
    Zero,
    TensConnector,
    MasculineOne,
    MasculineTwo,
    CentsConnector,
};

constexpr int LastColumn = 9;

// Every word carries its own trailing blank, except the twenty- prefix and the
// Catalan tens connector, which join the following word directly.
constexpr WordTable SpanishWords = {{
    {"UNA ", "DOS ", "TRES ", "CUATRO ", "CINCO ", "SEIS ", "SIETE ", "OCHO ", "NUEVE ", "UN "},
    {"ONCE ", "DOCE ", "TRECE ", "CATORCE ", "QUINCE ", "DIECISEIS ", "DIECISIETE ", "DIECIOCHO ",
     "DIECINUEVE ", ""},
    {"DIEZ ", "VEINTE ", "TREINTA ", "CUARENTA ", "CINCUENTA ", "SESENTA ", "SETENTA ", "OCHENTA ",
     "NOVENTA ", "VEINTI"},
    {"CIEN ", "DOSCIENTAS ", "TRESCIENTAS ", "CUATROCIENTAS ", "QUINIENTAS ", "SEISCIENTAS ",
     "SETECIENTAS ", "OCHOCIENTAS ", "NOVECIENTAS ", "CIENTO "},
    {"CIEN ", "DOSCIENTOS ", "TRESCIENTOS ", "CUATROCIENTOS ", "QUINIENTOS ", "SEISCIENTOS ",
     "SETECIENTOS ", "OCHOCIENTOS ", "NOVECIENTOS ", "CIENTO "},
    {"MIL ", "MILLON ", "MILLONES ", "CERO ", "Y ", "UNO ", "DOS ", "CON ", "", ""},
}};

constexpr WordTable CatalanWords = {{
    {"UNA ", "DUES ", "TRES ", "QUATRE ", "CINC ", "SIS ", "SET ", "VUIT ", "NOU ", "UN "},
    {"ONZE ", "DOTZE ", "TRETZE ", "CATORZE ", "QUINZE ", "SETZE ", "DISSET ", "DIVUIT ", "DINOU ", ""},
    {"DEU ", "VINT ", "TRENTA ", "QUARANTA ", "CINQUANTA ", "SEIXANTA ", "SETANTA ", "VUITANTA ",
     "NORANTA ", "VINT-I-"},
    {"CENT ", "DOS-CENTES ", "TRES-CENTES ", "QUATRE-CENTES ", "CINC-CENTES ", "SIS-CENTES ",
     "SET-CENTES ", "VUIT-CENTES ", "NOU-CENTES ", "CENT "},
    {"CENT ", "DOS-CENTS ", "TRES-CENTS ", "QUATRE-CENTS ", "CINC-CENTS ", "SIS-CENTS ", "SET-CENTS ",
     "VUIT-CENTS ", "NOU-CENTS ", "CENT "},
    {"MIL ", "MILIO ", "MILIONS ", "ZERO ", "-", "UN ", "DOS ", "AMB ", "", ""},
}};

// The stored tables hold the feminine words; the masculine ones are put into a
// copy, so the stored tables never change.
constexpr WordTable withGender(WordTable words, qint16 gender)
{
    if (gender == Masculine) {
        words[Units][0] = words[Scales][MasculineOne];
        words[Units][1] = words[Scales][MasculineTwo];
        words[Hundreds] = words[MasculineHundreds];
    }
    return words;
}

// The four working tables are made once, by the compiler: a call copies
// nothing and, holding only constants, calls from several threads share
// nothing that changes.
constexpr std::array<WordTable, 4> WorkingTables = {
    withGender(SpanishWords, Masculine),
    withGender(SpanishWords, Feminine),
    withGender(CatalanWords, Masculine),
    withGender(CatalanWords, Feminine),
};

const WordTable &workingTable(qint16 language, qint16 gender)
{
    return WorkingTables[(language - Spanish) * 2 + (gender - Masculine)];
}

constexpr std::size_t longestWord()
{
    std::size_t longest = 0;
    for (const WordTable &table : {SpanishWords, CatalanWords})
        for (const WordRow &row : table)
            for (Word word : row)
                longest = std::max(longest, word.size());
    return longest;
}

// A group of three digits writes at most five words (hundreds, tens, connector,
// units, scale); there are four groups and the cents, plus the zero word and
// the cents connector.
constexpr std::size_t MostWords = 5 * 5 + 2;

// The words are built in a fixed buffer that cannot overflow, and turned into a
// QString once at the end.
class Output
{
public:
    void append(Word word)
    {
        std::memcpy(m_text.data() + m_length, word.data(), word.size());
        m_length += word.size();
    }

    bool isEmpty() const { return m_length == 0; }

    // A blank standing before a hyphen is dropped, however many there are.
    void joinHyphens()
    {
        std::size_t at = 0;
        while ((at = Word(m_text.data(), m_length).find(" -", at)) != Word::npos) {
            std::memmove(m_text.data() + at, m_text.data() + at + 1, m_length - at - 1);
            --m_length;
            if (at > 0)
                --at;
        }
    }

    QString trimmed() const
    {
        std::size_t begin = 0;
        std::size_t end = m_length;
        while (begin < end && m_text[begin] == ' ')
            ++begin;
        while (end > begin && m_text[end - 1] == ' ')
            --end;
        return QString::fromLatin1(m_text.data() + begin, qsizetype(end - begin));
    }

private:
    std::array<char, MostWords * longestWord()> m_text;
    std::size_t m_length = 0;
};

// The number as twelve digits, left-padded with zeros: thousands of millions,
// millions, thousands and units, each group hundreds, tens, units.
using Digits = std::array<int, DigitCount>;

Digits digitsOf(qint64 number)
{
    Digits digits{};
    for (int p = DigitCount - 1; p >= 0; --p) {
        digits[p] = int(number % 10);
        number /= 10;
    }
    return digits;
}

class NumberWriter
{
public:
    NumberWriter(const WordTable &words, qint16 gender, Output &output)
        : m_words(words), m_masculine(gender == Masculine), m_output(output) {}

    // Nothing is written before the first digit that is not zero; from there on
    // every place writes, so an all-zero millions group still brings MILLONES.
    void write(const Digits &digits)
    {
        bool started = false;
        for (int p = 0; p < DigitCount; ++p) {
            if (!started && digits[p] == 0)
                continue;
            started = true;
            switch (p % 3) {
            case 0:
                writeHundreds(digits, p);
                break;
            case 1:
                writeTens(digits, p);
                break;
            default:
                writeUnits(digits, p);
                break;
            }
        }
    }

private:
    void append(int row, int column) { m_output.append(m_words[row][column]); }

    void writeHundreds(const Digits &digits, int p)
    {
        const int d = digits[p];
        if (d == 0)
            return;
        // Hundreds of millions count millions, a masculine noun, whatever the currency.
        const int row = p < 6 ? MasculineHundreds : Hundreds;
        if (d == 1 && (digits[p + 1] != 0 || digits[p + 2] != 0))
            append(row, LastColumn);
        else
            append(row, d - 1);
    }

    void writeTens(const Digits &digits, int p)
    {
        const int t = digits[p];
        const int u = digits[p + 1];
        if (t == 0)
            return;
        if (u == 0) {
            append(Tens, t - 1);
        } else if (t == 1) {
            append(Teens, u - 1);
        } else if (t == 2) {
            append(Tens, LastColumn);
        } else {
            append(Tens, t - 1);
            append(Scales, TensConnector);
        }
    }

    void writeUnits(const Digits &digits, int p)
    {
        const int u = digits[p];
        const int t = digits[p - 1];
        const int h = digits[p - 2];
        const bool groupIsOne = h == 0 && t == 0 && u == 1;
        const bool groupIsZero = h == 0 && t == 0 && u == 0;
        const bool beforeThousand = p == 2 || p == 8;

        // One thousand and one thousand million are MIL and MIL MILLONES alone.
        if (u != 0 && t != 1 && !(groupIsOne && beforeThousand)) {
            // The "one" before a million is UN; so is the masculine "one"
            // before MIL (VEINTIUN MIL, CIENTO UN MIL).
            if (u == 1 && (p == 2 || p == 5 || (p == 8 && m_masculine)))
                append(Units, LastColumn);
            else
                append(Units, u - 1);
        }

        if (beforeThousand) {
            if (!groupIsZero)
                append(Scales, Thousand);
        } else if (p == 5) {
            const bool oneMillion = std::all_of(digits.begin(), digits.begin() + 5,
                                                [](int digit) { return digit == 0; })
                                    && u == 1;
            append(Scales, oneMillion ? Million : Millions);
        }
    }

    const WordTable &m_words;
    bool m_masculine;
    Output &m_output;
};

} // namespace

QString NumToLetra(qint16 language, qint16 gender, Money amount)
{
    const qint64 value = amount.tenThousandths();
    if (value < 0 || value > LargestAmount || (language != Spanish && language != Catalan)
        || (gender != Masculine && gender != Feminine))
        throw OperationAborted();

    const WordTable &words = workingTable(language, gender);

    // The fraction is rounded half up to whole hundredths on the exact value;
    // a full hundred hundredths is one more unit, not "CON CIEN".
    qint64 whole = amount.wholeUnits();
    qint64 cents = (amount.fractionTenThousandths() + 50) / 100;
    if (cents == 100) {
        ++whole;
        cents = 0;
    }

    Output output;
    NumberWriter writer(words, gender, output);
    writer.write(digitsOf(whole));
    if (output.isEmpty())
        output.append(words[Scales][Zero]);
    if (cents != 0) {
        output.append(words[Scales][CentsConnector]);
        writer.write(digitsOf(cents));
    }
    if (language == Catalan)
        output.joinHyphens();
    return output.trimmed();
}
