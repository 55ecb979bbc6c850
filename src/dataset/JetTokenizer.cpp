/*
 * Cuts a statement into tokens in one forward pass of a Scanner over a QStringView. Each step
 * classifies the character at the current position, moves past the whole token and records its
 * kind, start and length, and whether a name is one bare identifier. Every step advances, and the
 * tokens cover the text without gaps, so callers can copy original slices by position. No
 * character stops the scan: an unknown one becomes a one-character Other token.
 */
#include "dataset/JetTokenizer.h"

namespace {

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

class Scanner
{
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    void run(std::vector<JetTokenizer::Token> &tokens)
    {
        tokens.clear();
        while (m_pos < m_text.size()) {
            const qsizetype begin = m_pos;
            bool plain = false;
            const JetTokenizer::Kind kind = next(plain);
            tokens.push_back({kind, begin, m_pos - begin, plain});
        }
    }

private:
    // A null QChar past the end matches none of the tests, so lookahead needs no bounds check.
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text[i] : QChar(); }

    JetTokenizer::Kind next(bool &plain)
    {
        using Kind = JetTokenizer::Kind;
        const QChar c = m_text[m_pos];
        if (c.isSpace()) {
            while (m_pos < m_text.size() && m_text[m_pos].isSpace())
                ++m_pos;
            return Kind::Space;
        }
        if (c == u'"' || c == u'\'') {
            // An unterminated literal has already run to the end of the text and becomes one Other
            // token.
            if (!quoted(c))
                return Kind::Other;
            return c == u'"' ? Kind::JetString : Kind::SqlString;
        }
        if (isIdentifierStart(c) || c == u'[') {
            plain = name();
            return Kind::Name;
        }
        // .5 is a number, but a dot inside a dotted name never reaches here, because name() has
        // taken it.
        if (isDigit(c) || (c == u'.' && isDigit(at(m_pos + 1)))) {
            number();
            return Kind::Number;
        }
        ++m_pos;
        switch (c.unicode()) {
        case u'(':
            return Kind::Open;
        case u')':
            return Kind::Close;
        case u',':
            return Kind::Comma;
        case u'<':
            // <>, <= and >= are read as one operator.
            if (at(m_pos) == u'>' || at(m_pos) == u'=')
                ++m_pos;
            return Kind::Operator;
        case u'>':
            if (at(m_pos) == u'=')
                ++m_pos;
            return Kind::Operator;
        case u'+': case u'-': case u'*': case u'/': case u'\\': case u'^':
        case u'=': case u'&': case u';':
            return Kind::Operator;
        default:
            return Kind::Other;
        }
    }

    // A literal runs to its closing quote; a doubled quote stays inside. An
    // unterminated literal takes the rest of the text and is not a literal.
    bool quoted(QChar quote)
    {
        // For "a""b" the doubled quote is skipped as a pair, and the literal ends only at the
        // final quote.
        ++m_pos;
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] == quote) {
                if (at(m_pos + 1) != quote) {
                    ++m_pos;
                    return true;
                }
                ++m_pos;
            }
            ++m_pos;
        }
        return false;
    }

    // Segments joined by dots: identifiers, bracketed names and a final "*".
    // Returns whether the name is one bare identifier.
    bool name()
    {
        int segments = 0;
        bool bracketed = false;
        for (;;) {
            if (m_text[m_pos] == u'[') {
                bracketed = true;
                const qsizetype close = m_text.indexOf(u']', m_pos + 1);
                // An unclosed bracket takes the rest of the text into the name.
                m_pos = close < 0 ? m_text.size() : close + 1;
            } else if (m_text[m_pos] == u'*') {
                ++m_pos;
                return false;
            } else {
                while (m_pos < m_text.size() && isIdentifierPart(m_text[m_pos]))
                    ++m_pos;
                // A trailing $ belongs to the name, so Mid$ is one plain identifier.
                if (at(m_pos) == u'$')
                    ++m_pos;
            }
            ++segments;
            const QChar after = at(m_pos + 1);
            // A dot joins only when a letter, bracket or * follows: letra.[codigo] is one name,
            // while in "letra. x" the dot becomes its own token.
            if (at(m_pos) != u'.' || !(isIdentifierStart(after) || after == u'[' || after == u'*'))
                return segments == 1 && !bracketed;
            ++m_pos;
        }
    }

    void number()
    {
        while (isDigit(at(m_pos)))
            ++m_pos;
        if (at(m_pos) == u'.') {
            ++m_pos;
            while (isDigit(at(m_pos)))
                ++m_pos;
        }
        // 1e5 and 2E-3 take their exponent; in 1end the e has no digits after it, so the number is
        // just 1.
        if (at(m_pos) == u'e' || at(m_pos) == u'E') {
            qsizetype exponent = m_pos + 1;
            if (at(exponent) == u'+' || at(exponent) == u'-')
                ++exponent;
            if (isDigit(at(exponent))) {
                m_pos = exponent;
                while (isDigit(at(m_pos)))
                    ++m_pos;
            }
        }
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace

void JetTokenizer::tokenize(QStringView text, std::vector<Token> &tokens)
{
    Scanner(text).run(tokens);
}
