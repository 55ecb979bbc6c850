/*
 * Implements, as SQLite scalar functions, the Jet behaviours that translated statements call: the
 * + operator, Mid$ and a date Format. installJetFunctions registers each callback on a connection
 * under its SQL name and argument count; jet_mid is registered twice so both arities reach one
 * callback, which reads the count it is given. Each callback answers null when a checked argument
 * is null, and reports misuse through sqlite3_result_error so the statement fails. The helpers
 * keep no state between calls.
 */
#include "dataset/JetFunctions.h"

#include "dataset/StoredDateTime.h"

#include <QDate>
#include <QtNumeric>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// As Spanish regional settings write them.
constexpr std::array<std::string_view, 12> MonthNames = {
    "enero", "febrero", "marzo", "abril", "mayo", "junio",
    "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre",
};

// Blobs count as text, so two blobs, or a blob and a text, are joined byte by byte just as two
// texts are.
bool isText(int type)
{
    return type == SQLITE_TEXT || type == SQLITE_BLOB;
}

// Each size is read after its text, so it counts the UTF-8 bytes just produced. The joined bytes
// are allocated by SQLite and handed over with sqlite3_free as their destructor.
void joinTexts(sqlite3_context *context, sqlite3_value *left, sqlite3_value *right)
{
    const auto *leftText = sqlite3_value_text(left);
    const sqlite3_uint64 leftSize = sqlite3_uint64(sqlite3_value_bytes(left));
    const auto *rightText = sqlite3_value_text(right);
    const sqlite3_uint64 rightSize = sqlite3_uint64(sqlite3_value_bytes(right));
    // Two empty sides give a static empty text, because sqlite3_malloc64(0) returns null and would
    // otherwise be reported as out of memory.
    if (leftSize + rightSize == 0) {
        sqlite3_result_text(context, "", 0, SQLITE_STATIC);
        return;
    }
    auto *joined = static_cast<char *>(sqlite3_malloc64(leftSize + rightSize));
    if (!joined) {
        sqlite3_result_error_nomem(context);
        return;
    }
    std::memcpy(joined, leftText, leftSize);
    std::memcpy(joined + leftSize, rightText, rightSize);
    sqlite3_result_text64(context, joined, leftSize + rightSize, sqlite3_free, SQLITE_UTF8);
}

void jetPlus(sqlite3_context *context, int, sqlite3_value **arguments)
{
    sqlite3_value *left = arguments[0];
    sqlite3_value *right = arguments[1];
    // 'ab' + 'cd' gives 'abcd'; '3' + 4 reads '3' as the integer 3 and gives 7; 'x' + 4 is
    // refused; 1.5 + 2 gives 3.5.
    int leftType = sqlite3_value_type(left);
    int rightType = sqlite3_value_type(right);
    if (leftType == SQLITE_NULL || rightType == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    if (isText(leftType) && isText(rightType)) {
        joinTexts(context, left, right);
        return;
    }
    // A text beside a number must read as a number, as in Jet; a date held
    // as text plus a number of days is refused rather than joined.
    if (isText(leftType))
        leftType = sqlite3_value_numeric_type(left);
    if (isText(rightType))
        rightType = sqlite3_value_numeric_type(right);
    // sqlite3_value_numeric_type leaves the type as text when the text does not read as a number,
    // so a side that is still text here is unreadable.
    if (isText(leftType) || isText(rightType)) {
        sqlite3_result_error(context, "Data type mismatch in expression: + between a text and a number", -1);
        return;
    }
    // Two integers add exactly; if the 64-bit sum would overflow, as 9223372036854775807 + 1 does,
    // it falls through to the double addition below instead of wrapping.
    if (leftType == SQLITE_INTEGER && rightType == SQLITE_INTEGER) {
        sqlite3_int64 sum = 0;
        if (!qAddOverflow<sqlite3_int64>(sqlite3_value_int64(left), sqlite3_value_int64(right), &sum)) {
            sqlite3_result_int64(context, sum);
            return;
        }
    }
    sqlite3_result_double(context, sqlite3_value_double(left) + sqlite3_value_double(right));
}

// Jet rounds a fractional position half to even, as CLng does. Values far
// beyond any text's length are held at a bound that still means "past the end".
sqlite3_int64 wholeNumber(sqlite3_value *value)
{
    // With the default rounding mode nearbyint gives 2 for 2.5 and 4 for 3.5; 1e300 is held at
    // 1e18.
    if (sqlite3_value_numeric_type(value) == SQLITE_FLOAT) {
        constexpr double Bound = 1e18;
        return sqlite3_int64(std::clamp(std::nearbyint(sqlite3_value_double(value)), -Bound, Bound));
    }
    return sqlite3_value_int64(value);
}

// Moves past `count` UTF-8 characters, stopping at the end.
const unsigned char *skipCharacters(const unsigned char *from, const unsigned char *end, sqlite3_int64 count)
{
    // Each step passes one lead byte and then every continuation byte (10xxxxxx), so a two-byte ñ
    // counts as one character.
    while (count > 0 && from < end) {
        ++from;
        while (from < end && (*from & 0xC0) == 0x80)
            ++from;
        --count;
    }
    return from;
}

void jetMid(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    for (int i = 0; i < count; ++i) {
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    // Mid$('abcdef', 2, 3) skips one character and takes three, giving 'bcd'; a start past the end
    // leaves first at end and gives the empty text. A number as first argument is read as its
    // text.
    const sqlite3_int64 start = wholeNumber(arguments[1]);
    const sqlite3_int64 length = count == 3 ? wholeNumber(arguments[2]) : -1;
    if (start < 1 || (count == 3 && length < 0)) {
        sqlite3_result_error(context, "Invalid procedure call or argument: Mid$ starts at 1 and takes no negative length", -1);
        return;
    }
    const unsigned char *text = sqlite3_value_text(arguments[0]);
    const unsigned char *end = text + sqlite3_value_bytes(arguments[0]);
    const unsigned char *first = skipCharacters(text, end, start - 1);
    const unsigned char *last = count == 3 ? skipCharacters(first, end, length) : end;
    // SQLITE_TRANSIENT makes SQLite copy the slice, which points into the argument's own buffer.
    sqlite3_result_text(context, reinterpret_cast<const char *>(first), int(last - first), SQLITE_TRANSIENT);
}

// Only the date part of a stored date-time counts here, but a text that does
// not read whole as one is no date.
bool readDate(sqlite3_value *value, int &year, int &month, int &day)
{
    // A number or blob is never a date, so Format returns it unchanged.
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return false;
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const QDate date = StoredDateTime::read(QString::fromUtf8(text, sqlite3_value_bytes(value))).date();
    if (!date.isValid())
        return false;
    year = date.year();
    month = date.month();
    day = date.day();
    return true;
}

class SmallText
{
public:
    bool append(std::string_view piece)
    {
        if (m_size + piece.size() > m_buffer.size())
            return false;
        std::memcpy(m_buffer.data() + m_size, piece.data(), piece.size());
        m_size += piece.size();
        return true;
    }

    // Writes exactly `digits` digits from the right, padding with zeros: day 7 with two digits
    // gives 07.
    bool appendNumber(int value, int digits)
    {
        char text[4];
        for (int i = digits - 1; i >= 0; --i) {
            text[i] = char('0' + value % 10);
            value /= 10;
        }
        return append(std::string_view(text, std::size_t(digits)));
    }

    const char *data() const { return m_buffer.data(); }
    int size() const { return int(m_size); }

private:
    std::array<char, 128> m_buffer;
    std::size_t m_size = 0;
};

void jetFormat(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL || sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    int year = 0, month = 0, day = 0;
    if (!readDate(arguments[0], year, month, day)) {
        sqlite3_result_value(context, arguments[0]);
        return;
    }
    const auto *pattern = reinterpret_cast<const char *>(sqlite3_value_text(arguments[1]));
    const int patternSize = sqlite3_value_bytes(arguments[1]);
    SmallText out;
    bool written = true;
    int i = 0;
    while (written && i < patternSize) {
        // OR-ing with 0x20 lowercases ASCII letters, so DD and Mm match too. The pattern is cut
        // into runs of one repeated letter: with day 5 and month 3, ddmm gives 0503 and mmmm gives
        // marzo, while mmm, or any separator such as '/', is refused.
        const char letter = char(pattern[i] | 0x20);
        int run = 1;
        while (i + run < patternSize && char(pattern[i + run] | 0x20) == letter)
            ++run;
        i += run;
        if (letter == 'd' && run == 2)
            written = out.appendNumber(day, 2);
        else if (letter == 'm' && run == 2)
            written = out.appendNumber(month, 2);
        else if (letter == 'm' && run == 4)
            written = out.append(MonthNames[std::size_t(month - 1)]);
        else if (letter == 'y' && run == 4)
            written = out.appendNumber(year, 4);
        else
            written = false;
    }
    if (!written) {
        sqlite3_result_error(context, "Format: the date pattern may only join dd, mm, mmmm and yyyy", -1);
        return;
    }
    sqlite3_result_text(context, out.data(), out.size(), SQLITE_TRANSIENT);
}

} // namespace

int installJetFunctions(sqlite3 *connection)
{
    // Deterministic lets SQLite reuse a result for equal arguments; innocuous lets schema objects
    // such as views call the function.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    struct Function
    {
        const char *name;
        int arguments;
        void (*call)(sqlite3_context *, int, sqlite3_value **);
    };
    constexpr std::array<Function, 4> functions = {{
        {"jet_plus", 2, jetPlus},
        {"jet_mid", 2, jetMid},
        {"jet_mid", 3, jetMid},
        {"jet_format", 2, jetFormat},
    }};
    for (const Function &function : functions) {
        const int result = sqlite3_create_function_v2(connection, function.name, function.arguments, flags,
                                                      nullptr, function.call, nullptr, nullptr, nullptr);
        // Registration stops at the first failure and returns its code; functions already
        // registered stay on the connection.
        if (result != SQLITE_OK)
            return result;
    }
    return SQLITE_OK;
}
