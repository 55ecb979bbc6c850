#include "dataset/JetTranslator.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>

using Kind = JetTokenizer::Kind;
using Token = JetTokenizer::Token;

namespace {

// Words that end an arithmetic expression: an operand of + never reaches
// past them. LEFT and RIGHT are also the names of functions.
constexpr std::array<QStringView, 43> ReservedWords = {
    u"ALL", u"AND", u"AS", u"ASC", u"BETWEEN", u"BY", u"CASE", u"DELETE", u"DESC",
    u"DISTINCT", u"DISTINCTROW", u"ELSE", u"END", u"EQV", u"EXISTS", u"FROM", u"FULL",
    u"GROUP", u"HAVING", u"IMP", u"IN", u"INNER", u"INSERT", u"INTO", u"IS", u"JOIN",
    u"LEFT", u"LIKE", u"NOT", u"ON", u"OR", u"ORDER", u"OUTER", u"PIVOT", u"RIGHT",
    u"SELECT", u"SET", u"THEN", u"TOP", u"TRANSFORM", u"UNION", u"UPDATE", u"VALUES",
};

bool sameWord(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isReserved(QStringView word)
{
    return std::any_of(ReservedWords.begin(), ReservedWords.end(),
                       [word](QStringView reserved) { return sameWord(word, reserved); });
}

bool isFunctionName(QStringView word)
{
    return !isReserved(word) || sameWord(word, u"LEFT") || sameWord(word, u"RIGHT");
}

} // namespace

QString JetTranslator::translate(QStringView jet)
{
    JetTranslator translator(jet);
    translator.renderRange(0, qsizetype(translator.m_tokens.size()));
    return std::move(translator.m_out);
}

JetTranslator::JetTranslator(QStringView jet)
    : m_jet(jet), m_tokens(JetTokenizer::tokenize(jet))
{
    const qsizetype count = qsizetype(m_tokens.size());
    m_match.assign(m_tokens.size(), count);
    QVarLengthArray<qsizetype, 32> open;
    for (qsizetype i = 0; i < count; ++i) {
        if (m_tokens[i].kind == Kind::Open) {
            open.append(i);
        } else if (m_tokens[i].kind == Kind::Close && !open.isEmpty()) {
            m_match[open.last()] = i;
            open.removeLast();
        }
    }
    m_out.reserve(jet.size() + jet.size() / 4 + 16);
}

QStringView JetTranslator::text(const Token &token) const
{
    return m_jet.sliced(token.begin, token.length);
}

bool JetTranslator::isKeyword(qsizetype index, QStringView keyword) const
{
    return m_tokens[index].plainName && sameWord(text(index), keyword);
}

// Renders the tokens [begin, end). Each run of operands joined by arithmetic
// operators that holds a binary + is rewritten with jet_plus, respecting
// precedence: * / \ ^ MOD bind tighter, and - folds left together with +.
void JetTranslator::renderRange(qsizetype begin, qsizetype end)
{
    const std::vector<Element> list = elements(begin, end);
    const qsizetype count = qsizetype(list.size());
    qsizetype i = 0;
    while (i < count) {
        const Element &element = list[i];
        if (element.role == Role::Operand || (element.role == Role::Operator && element.additive)) {
            int plusCount = 0;
            const qsizetype runEnd = additiveRun(list, i, plusCount);
            if (plusCount > 0) {
                renderJoinedRun(list, i, runEnd, plusCount);
                i = runEnd;
                continue;
            }
        }
        renderElement(element);
        ++i;
        // Jet's "DELETE * FROM t" is SQLite's "DELETE FROM t".
        if (element.role == Role::Boundary && isKeyword(element.first, u"DELETE")) {
            qsizetype k = i;
            if (k < count && list[k].role == Role::Space)
                ++k;
            if (k < count && list[k].role == Role::Operator && text(list[k].first) == u"*") {
                ++k;
                if (k < count && list[k].role == Role::Space)
                    ++k;
                m_out += u' ';
                i = k;
            }
        }
    }
}

std::vector<JetTranslator::Element> JetTranslator::elements(qsizetype begin, qsizetype end) const
{
    std::vector<Element> list;
    list.reserve(std::size_t(end - begin));
    qsizetype i = begin;
    while (i < end) {
        const Token &token = m_tokens[i];
        Element element{Role::Boundary, i, i + 1, false, false};
        switch (token.kind) {
        case Kind::Space:
            element.role = Role::Space;
            break;
        case Kind::Open:
            element.role = Role::Operand;
            element.last = std::min(m_match[i] + 1, end);
            break;
        case Kind::Name:
            element = classifyName(i, end);
            break;
        case Kind::Number:
        case Kind::JetString:
        case Kind::SqlString:
            element.role = Role::Operand;
            break;
        case Kind::Operator: {
            const QChar c = m_jet[token.begin];
            if (token.length == 1 && QStringView(u"+-*/\\^").contains(c)) {
                element.role = Role::Operator;
                element.additive = c == u'+' || c == u'-';
                element.plus = c == u'+';
            }
            break;
        }
        case Kind::Close:
        case Kind::Comma:
        case Kind::Other:
            break;
        }
        list.push_back(element);
        i = element.last;
    }
    return list;
}

JetTranslator::Element JetTranslator::classifyName(qsizetype index, qsizetype end) const
{
    Element element{Role::Operand, index, index + 1, false, false};
    const Token &token = m_tokens[index];
    if (!token.plainName)
        return element;
    const QStringView word = text(token);
    qsizetype next = index + 1;
    if (next < end && m_tokens[next].kind == Kind::Space)
        ++next;
    if (next < end && m_tokens[next].kind == Kind::Open && isFunctionName(word)) {
        element.last = std::min(m_match[next] + 1, end);
        return element;
    }
    if (sameWord(word, u"MOD"))
        element.role = Role::Operator;
    else if (isReserved(word))
        element.role = Role::Boundary;
    return element;
}

// The run that starts at `start`: operands joined by arithmetic operators,
// unary signs included. Returns the element after its last operand and
// counts the binary + signs inside it.
qsizetype JetTranslator::additiveRun(const std::vector<Element> &list, qsizetype start, int &plusCount) const
{
    bool expectOperand = true;
    bool pendingPlus = false;
    qsizetype afterLastOperand = start;
    plusCount = 0;
    for (qsizetype k = start; k < qsizetype(list.size()); ++k) {
        const Element &element = list[k];
        if (element.role == Role::Space)
            continue;
        if (expectOperand) {
            if (element.role == Role::Operand) {
                expectOperand = false;
                afterLastOperand = k + 1;
                plusCount += pendingPlus ? 1 : 0;
                pendingPlus = false;
            } else if (!(element.role == Role::Operator && element.additive)) {
                break;
            }
        } else {
            if (element.role != Role::Operator)
                break;
            expectOperand = true;
            pendingPlus = element.plus;
        }
    }
    return afterLastOperand;
}

// Writes the run left-folded: a - b + c + d becomes
// jet_plus(jet_plus(a - b,c),d). Blanks around each + are dropped.
void JetTranslator::renderJoinedRun(const std::vector<Element> &list, qsizetype start, qsizetype end, int plusCount)
{
    for (int i = 0; i < plusCount; ++i)
        m_out += u"jet_plus(";
    bool expectOperand = true;
    bool rightOfPlus = false;
    bool dropSpace = false;
    const Element *pendingSpace = nullptr;
    for (qsizetype k = start; k < end; ++k) {
        const Element &element = list[k];
        if (element.role == Role::Space) {
            pendingSpace = dropSpace ? nullptr : &element;
            continue;
        }
        dropSpace = false;
        if (!expectOperand && element.role == Role::Operator && element.additive) {
            if (rightOfPlus)
                m_out += u')';
            rightOfPlus = element.plus;
            if (element.plus) {
                m_out += u',';
                pendingSpace = nullptr;
                dropSpace = true;
                expectOperand = true;
                continue;
            }
        }
        if (pendingSpace)
            renderElement(*pendingSpace);
        pendingSpace = nullptr;
        renderElement(element);
        expectOperand = element.role != Role::Operand;
    }
    if (rightOfPlus)
        m_out += u')';
}

void JetTranslator::renderElement(const Element &element)
{
    const Token &token = m_tokens[element.first];
    switch (token.kind) {
    case Kind::Open:
        renderGroup(element.first, element.last);
        return;
    case Kind::Name:
        if (element.last > element.first + 1)
            renderCall(element);
        else
            renderName(token);
        return;
    case Kind::JetString:
        renderJetString(token);
        return;
    case Kind::Operator:
        renderOperator(token);
        return;
    default:
        m_out += text(token);
        return;
    }
}

// An opening parenthesis, its contents and the closing one when there is one.
void JetTranslator::renderGroup(qsizetype open, qsizetype last)
{
    const bool closed = m_match[open] < last;
    m_out += u'(';
    renderRange(open + 1, closed ? last - 1 : last);
    if (closed)
        m_out += u')';
}

void JetTranslator::renderCall(const Element &element)
{
    const qsizetype name = element.first;
    qsizetype open = name + 1;
    if (m_tokens[open].kind == Kind::Space)
        ++open;
    const qsizetype close = element.last - 1;
    const bool closed = m_match[open] == close;

    QVarLengthArray<std::pair<qsizetype, qsizetype>, 4> arguments;
    if (closed) {
        qsizetype argumentBegin = open + 1;
        for (qsizetype i = open + 1; i < close; ++i) {
            if (m_tokens[i].kind == Kind::Open)
                i = m_match[i];
            else if (m_tokens[i].kind == Kind::Comma) {
                arguments.append({argumentBegin, i});
                argumentBegin = i + 1;
            }
        }
        arguments.append({argumentBegin, close});
    }
    const auto argument = [&](qsizetype index) {
        renderRange(arguments[index].first, arguments[index].second);
    };

    const QStringView word = text(name);
    const qsizetype count = arguments.size();
    if (sameWord(word, u"IIf") && count == 3) {
        m_out += u"CASE WHEN ";
        argument(0);
        m_out += u" THEN ";
        argument(1);
        m_out += u" ELSE ";
        argument(2);
        m_out += u" END";
    } else if (sameWord(word, u"isNull") && count == 1) {
        m_out += u"((";
        argument(0);
        m_out += u") IS NULL)";
    } else if ((sameWord(word, u"Mid$") || sameWord(word, u"Mid")) && (count == 2 || count == 3)) {
        m_out += u"jet_mid(";
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                m_out += u',';
            argument(i);
        }
        m_out += u')';
    } else if ((sameWord(word, u"Format") || sameWord(word, u"Format$")) && count == 2) {
        m_out += u"jet_format(";
        argument(0);
        m_out += u',';
        argument(1);
        m_out += u')';
    } else {
        m_out += word;
        if (open > name + 1)
            m_out += text(name + 1);
        renderGroup(open, element.last);
    }
}

void JetTranslator::renderName(const Token &token)
{
    const QStringView name = text(token);
    if (token.plainName) {
        if (sameWord(name, u"TRUE"))
            m_out += u'1';
        else if (sameWord(name, u"FALSE"))
            m_out += u'0';
        else
            m_out += name;
        return;
    }
    // Jet reads [letra.codigo] as the column codigo of letra; SQLite would
    // read one name with a dot in it.
    qsizetype i = 0;
    while (i < name.size()) {
        const qsizetype bracket = name.indexOf(u'[', i);
        if (bracket < 0) {
            m_out += name.sliced(i);
            return;
        }
        m_out += name.sliced(i, bracket - i);
        const qsizetype close = name.indexOf(u']', bracket);
        if (close < 0) {
            m_out += name.sliced(bracket);
            return;
        }
        const QStringView inner = name.sliced(bracket + 1, close - bracket - 1);
        m_out += u'[';
        for (QChar c : inner) {
            if (c == u'.')
                m_out += u"].[";
            else
                m_out += c;
        }
        m_out += u']';
        i = close + 1;
    }
}

// "it's ""fine""" becomes 'it''s "fine"'.
void JetTranslator::renderJetString(const Token &token)
{
    const QStringView literal = text(token);
    m_out += u'\'';
    const QStringView inner = literal.sliced(1, literal.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (c == u'"')
            ++i;
        else if (c == u'\'')
            m_out += u'\'';
        m_out += c;
    }
    m_out += u'\'';
}

void JetTranslator::renderOperator(const Token &token)
{
    // Two minus signs in a row would start an SQLite comment.
    if (m_jet[token.begin] == u'-' && m_out.endsWith(u'-'))
        m_out += u' ';
    m_out += text(token);
}
