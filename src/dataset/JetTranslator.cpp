#include "dataset/JetTranslator.h"

#include <QVarLengthArray>

#include <algorithm>
#include <initializer_list>

using Kind = JetTokenizer::Kind;
using Token = JetTokenizer::Token;

namespace {

// Compares a name with a word written in ASCII letters (and "$"), ignoring
// case as Jet does.
bool sameWord(QStringView name, QStringView word)
{
    if (name.size() != word.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if ((name[i].unicode() | 0x20) != (word[i].unicode() | 0x20))
            return false;
    }
    return true;
}

// Words that end an arithmetic expression: an operand of + never reaches
// past them. LEFT and RIGHT are also the names of functions.
bool isReserved(QStringView word)
{
    const auto among = [word](std::initializer_list<QStringView> words) {
        return std::any_of(words.begin(), words.end(), [word](QStringView reserved) { return sameWord(word, reserved); });
    };
    switch (word.size()) {
    case 2:
        return among({u"AS", u"BY", u"IN", u"IS", u"ON", u"OR"});
    case 3:
        return among({u"ALL", u"AND", u"ASC", u"END", u"EQV", u"IMP", u"NOT", u"SET", u"TOP"});
    case 4:
        return among({u"CASE", u"DESC", u"ELSE", u"FROM", u"FULL", u"INTO", u"JOIN", u"LEFT", u"LIKE", u"THEN", u"WHEN"});
    case 5:
        return among({u"GROUP", u"INNER", u"ORDER", u"OUTER", u"PIVOT", u"RIGHT", u"UNION", u"WHERE"});
    case 6:
        return among({u"DELETE", u"EXISTS", u"HAVING", u"INSERT", u"SELECT", u"UPDATE", u"VALUES"});
    case 7:
        return sameWord(word, u"BETWEEN");
    case 8:
        return sameWord(word, u"DISTINCT");
    case 9:
        return sameWord(word, u"TRANSFORM");
    case 11:
        return sameWord(word, u"DISTINCTROW");
    default:
        return false;
    }
}

bool isFunctionName(QStringView word)
{
    return !isReserved(word) || sameWord(word, u"LEFT") || sameWord(word, u"RIGHT");
}

} // namespace

QString JetTranslator::translate(QStringView jet, Target target)
{
    thread_local Workspace workspace;
    JetTranslator translator(jet, workspace, target);
    translator.renderRange(0, qsizetype(workspace.tokens.size()));
    translator.flush();
    // An unusually long statement does not keep its room for good.
    constexpr std::size_t KeptTokens = 16384;
    if (workspace.tokens.capacity() > KeptTokens)
        workspace = Workspace();
    return std::move(translator.m_out);
}

JetTranslator::JetTranslator(QStringView jet, Workspace &workspace, Target target)
    : m_jet(jet), m_target(target), m_tokens(workspace.tokens), m_match(workspace.match), m_elements(workspace.elements)
{
    JetTokenizer::tokenize(jet, m_tokens);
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
    m_elements.clear();
    m_elements.reserve(m_tokens.size());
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
void JetTranslator::renderRange(qsizetype begin, qsizetype end, bool condition)
{
    // Each level of parentheses is a level of recursion here. SQLite's parser
    // gives up on about a hundred, so text nested deeper cannot run anyway:
    // it is copied as it stands rather than risk the stack.
    constexpr int DeepestNesting = 256;
    if (m_depth >= DeepestNesting) {
        if (begin < end) {
            const qsizetype from = m_tokens[begin].begin;
            copy(m_jet.sliced(from, m_tokens[end - 1].begin + m_tokens[end - 1].length - from));
        }
        return;
    }
    ++m_depth;
    const qsizetype first = qsizetype(m_elements.size());
    pushElements(begin, end);
    const qsizetype last = qsizetype(m_elements.size());
    if (m_target == Target::Postgres)
        renderClauses(first, last, condition);
    else
        renderElements(first, last);
    m_elements.resize(std::size_t(first));
    --m_depth;
}

void JetTranslator::renderElements(qsizetype from, qsizetype to)
{
    const qsizetype last = to;
    qsizetype i = from;
    while (i < last) {
        const Element element = m_elements[i];
        if (element.role == Role::Operand || (element.role == Role::Operator && element.additive)) {
            int plusCount = 0;
            const qsizetype runEnd = additiveRun(i, last, plusCount);
            if (plusCount > 0) {
                renderJoinedRun(i, runEnd, plusCount);
                i = runEnd;
                continue;
            }
        }
        renderElement(element);
        ++i;
        // Jet's "DELETE * FROM t" is SQLite's "DELETE FROM t".
        if (element.role == Role::Boundary && isKeyword(element.first, u"DELETE")) {
            qsizetype k = i;
            if (k < last && m_elements[k].role == Role::Space)
                ++k;
            if (k < last && m_elements[k].role == Role::Operator && text(m_elements[k].first) == u"*") {
                ++k;
                if (k < last && m_elements[k].role == Role::Space)
                    ++k;
                put(u' ');
                i = k;
            }
        }
    }
}

// On the server, finds where a condition stands among the elements of one
// level. A stretch between two clause words (or commas) is one when it
// follows WHERE, HAVING, ON or WHEN, when the whole range is one (IIf's
// condition, a group inside one), or when it joins operands with AND, OR or
// NOT; everything else is written as on SQLite.
void JetTranslator::renderClauses(qsizetype from, qsizetype to, bool condition)
{
    qsizetype written = from;
    qsizetype start = from;
    bool conditionFollows = condition;
    bool joined = false;  // ON starts a condition after JOIN, not in CREATE INDEX ... ON
    for (qsizetype k = from; k <= to; ++k) {
        if (k < to && !endsClause(m_elements[k]))
            continue;
        bool isCondition = conditionFollows;
        for (qsizetype j = start; !isCondition && j < k; ++j)
            isCondition = isLogical(m_elements[j]);
        if (isCondition && start < k) {
            renderElements(written, start);
            renderCondition(start, k);
            written = k;
        }
        if (k < to) {
            const Element &clause = m_elements[k];
            joined = joined || isKeywordElement(clause, u"JOIN");
            conditionFollows = startsCondition(clause) && (joined || !isKeywordElement(clause, u"ON"));
            start = k + 1;
        }
    }
    renderElements(written, to);
}

// OR binds loosest, then AND, then NOT; a comparison binds tighter than all three.
void JetTranslator::renderCondition(qsizetype from, qsizetype to)
{
    qsizetype part = from;
    for (qsizetype k = from; k < to; ++k) {
        if (isLogical(m_elements[k]) && isKeywordElement(m_elements[k], u"OR")) {
            renderConjunction(part, k);
            renderElements(k, k + 1);
            part = k + 1;
        }
    }
    renderConjunction(part, to);
}

void JetTranslator::renderConjunction(qsizetype from, qsizetype to)
{
    qsizetype part = from;
    bool between = false;  // the next AND belongs to "BETWEEN a AND b"
    for (qsizetype k = from; k < to; ++k) {
        const Element element = m_elements[k];
        if (isKeywordElement(element, u"BETWEEN")) {
            between = true;
        } else if (isLogical(element) && isKeywordElement(element, u"AND")) {
            if (between) {
                between = false;
                continue;
            }
            renderNegation(part, k);
            renderElements(k, k + 1);
            part = k + 1;
        }
    }
    renderNegation(part, to);
}

void JetTranslator::renderNegation(qsizetype from, qsizetype to)
{
    qsizetype k = from;
    for (;;) {
        while (k < to && m_elements[k].role == Role::Space)
            ++k;
        if (k == to || !isKeywordElement(m_elements[k], u"NOT"))
            break;
        ++k;
    }
    renderElements(from, k);
    renderPredicate(k, to);
}

void JetTranslator::renderPredicate(qsizetype from, qsizetype to)
{
    qsizetype first = from;
    qsizetype last = to;
    while (first < last && m_elements[first].role == Role::Space)
        ++first;
    while (last > first && m_elements[last - 1].role == Role::Space)
        --last;
    renderElements(from, first);
    if (first < last) {
        const Element single = m_elements[first];
        const bool group = last == first + 1 && m_tokens[single.first].kind == Kind::Open;
        qsizetype inside = single.first + 1;
        if (group && inside < single.last && m_tokens[inside].kind == Kind::Space)
            ++inside;
        const bool subquery = group && inside < single.last && isKeyword(inside, u"SELECT");
        if (group && !subquery) {
            renderGroup(single.first, single.last, true);
        } else if (isBooleanPredicate(first, last)) {
            renderElements(first, last);
        } else if (last == first + 1) {
            renderElements(first, last);
            put(u" <> 0");
        } else {
            put(u'(');
            renderElements(first, last);
            put(u") <> 0");
        }
    }
    renderElements(last, to);
}

bool JetTranslator::isKeywordElement(const Element &element, QStringView keyword) const
{
    return element.last == element.first + 1 && m_tokens[element.first].kind == Kind::Name
        && isKeyword(element.first, keyword);
}

// What ends a stretch that may be a condition: a comma, a semicolon, an
// unmatched parenthesis or a clause word (LIMIT and OFFSET are SQL's, not Jet's).
bool JetTranslator::endsClause(const Element &element) const
{
    if (isKeywordElement(element, u"LIMIT") || isKeywordElement(element, u"OFFSET"))
        return true;
    if (element.role != Role::Boundary)
        return false;
    const Token &token = m_tokens[element.first];
    switch (token.kind) {
    case Kind::Comma:
    case Kind::Close:
        return true;
    case Kind::Operator:
        return text(token) == u";";
    case Kind::Name:
        return !isLogical(element) && !isPredicateWord(element.first);
    default:
        return false;
    }
}

bool JetTranslator::isPredicateWord(qsizetype index) const
{
    return isKeyword(index, u"IS") || isKeyword(index, u"IN") || isKeyword(index, u"LIKE")
        || isKeyword(index, u"BETWEEN") || isKeyword(index, u"EXISTS");
}

bool JetTranslator::startsCondition(const Element &element) const
{
    return isKeywordElement(element, u"WHERE") || isKeywordElement(element, u"HAVING")
        || isKeywordElement(element, u"ON") || isKeywordElement(element, u"WHEN");
}

bool JetTranslator::isLogical(const Element &element) const
{
    return element.role == Role::Boundary
        && (isKeywordElement(element, u"AND") || isKeywordElement(element, u"OR") || isKeywordElement(element, u"NOT"));
}

// A comparison, IS, IN, LIKE, BETWEEN, EXISTS or isNull gives the server a
// condition already; anything else is a value.
bool JetTranslator::isBooleanPredicate(qsizetype from, qsizetype to) const
{
    for (qsizetype k = from; k < to; ++k) {
        const Element &element = m_elements[k];
        const Token &token = m_tokens[element.first];
        if (token.kind == Kind::Operator) {
            const QStringView op = text(token);
            if (op == u"=" || op == u"<" || op == u">" || op == u"<>" || op == u"<=" || op == u">=")
                return true;
        } else if (token.kind == Kind::Name) {
            if (element.last > element.first + 1) {
                if (sameWord(text(token), u"isNull"))
                    return true;
            } else if (element.role == Role::Boundary && isPredicateWord(element.first)) {
                return true;
            }
        }
    }
    return false;
}

void JetTranslator::pushElements(qsizetype begin, qsizetype end)
{
    qsizetype i = begin;
    while (i < end) {
        const Token &token = m_tokens[i];
        Element &element = m_elements.emplace_back(Element{Role::Boundary, i, i + 1, false, false});
        switch (token.kind) {
        case Kind::Space:
            element.role = Role::Space;
            break;
        case Kind::Open:
            element.role = Role::Operand;
            element.last = std::min(m_match[i] + 1, end);
            break;
        case Kind::Name:
            classifyName(element, end);
            break;
        case Kind::Number:
        case Kind::JetString:
        case Kind::SqlString:
            element.role = Role::Operand;
            break;
        case Kind::Operator:
            if (token.length == 1) {
                switch (m_jet[token.begin].unicode()) {
                case u'+':
                    element.plus = true;
                    Q_FALLTHROUGH();
                case u'-':
                    element.additive = true;
                    Q_FALLTHROUGH();
                case u'*': case u'/': case u'\\': case u'^':
                    element.role = Role::Operator;
                    break;
                default:
                    break;
                }
            }
            break;
        case Kind::Close:
        case Kind::Comma:
        case Kind::Other:
            break;
        }
        i = element.last;
    }
}

void JetTranslator::classifyName(Element &element, qsizetype end) const
{
    element.role = Role::Operand;
    const Token &token = m_tokens[element.first];
    if (!token.plainName)
        return;
    const QStringView word = text(token);
    qsizetype next = element.first + 1;
    if (next < end && m_tokens[next].kind == Kind::Space)
        ++next;
    if (next < end && m_tokens[next].kind == Kind::Open && isFunctionName(word))
        element.last = std::min(m_match[next] + 1, end);
    else if (sameWord(word, u"MOD"))
        element.role = Role::Operator;
    else if (isReserved(word))
        element.role = Role::Boundary;
}

// The run that starts at `start`: operands joined by arithmetic operators,
// unary signs included. Returns the element after its last operand and
// counts the binary + signs inside it.
qsizetype JetTranslator::additiveRun(qsizetype start, qsizetype end, int &plusCount) const
{
    bool expectOperand = true;
    bool pendingPlus = false;
    qsizetype afterLastOperand = start;
    plusCount = 0;
    for (qsizetype k = start; k < end; ++k) {
        const Element &element = m_elements[k];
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
void JetTranslator::renderJoinedRun(qsizetype start, qsizetype end, int plusCount)
{
    for (int i = 0; i < plusCount; ++i)
        put(u"jet_plus(");
    bool expectOperand = true;
    bool rightOfPlus = false;
    bool dropSpace = false;
    qsizetype pendingSpace = -1;
    for (qsizetype k = start; k < end; ++k) {
        const Element element = m_elements[k];
        if (element.role == Role::Space) {
            pendingSpace = dropSpace ? -1 : k;
            continue;
        }
        dropSpace = false;
        if (!expectOperand && element.role == Role::Operator && element.additive) {
            if (rightOfPlus)
                put(u')');
            rightOfPlus = element.plus;
            if (element.plus) {
                put(u',');
                pendingSpace = -1;
                dropSpace = true;
                expectOperand = true;
                continue;
            }
        }
        if (pendingSpace >= 0)
            renderElement(m_elements[pendingSpace]);
        pendingSpace = -1;
        renderElement(element);
        expectOperand = element.role != Role::Operand;
    }
    if (rightOfPlus)
        put(u')');
}

void JetTranslator::renderElement(Element element)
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
        copy(text(token));
        return;
    }
}

// An opening parenthesis, its contents and the closing one when there is one.
void JetTranslator::renderGroup(qsizetype open, qsizetype last, bool condition)
{
    const bool closed = m_match[open] < last;
    copy(text(open));
    renderRange(open + 1, closed ? last - 1 : last, condition);
    if (closed)
        copy(text(last - 1));
}

void JetTranslator::renderCall(Element element)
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
        put(u"CASE WHEN ");
        renderRange(arguments[0].first, arguments[0].second, true);
        put(u" THEN ");
        argument(1);
        put(u" ELSE ");
        argument(2);
        put(u" END");
    } else if (sameWord(word, u"isNull") && count == 1) {
        put(u"((");
        argument(0);
        put(u") IS NULL)");
    } else if ((sameWord(word, u"Mid$") || sameWord(word, u"Mid")) && (count == 2 || count == 3)) {
        put(u"jet_mid(");
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                put(u',');
            argument(i);
        }
        put(u')');
    } else if ((sameWord(word, u"Format") || sameWord(word, u"Format$")) && count == 2) {
        put(u"jet_format(");
        argument(0);
        put(u',');
        argument(1);
        put(u')');
    } else {
        copy(word);
        if (open > name + 1)
            copy(text(name + 1));
        renderGroup(open, element.last);
    }
}

void JetTranslator::renderName(const Token &token)
{
    const QStringView name = text(token);
    if (token.plainName) {
        if (sameWord(name, u"TRUE"))
            put(u'1');
        else if (sameWord(name, u"FALSE"))
            put(u'0');
        else
            copy(name);
        return;
    }
    // Jet reads [letra.codigo] as the column codigo of letra; SQLite would
    // read one name with a dot in it.
    const bool server = m_target == Target::Postgres;
    qsizetype i = 0;
    while (i < name.size()) {
        const qsizetype bracket = name.indexOf(u'[', i);
        if (bracket < 0) {
            copy(name.sliced(i));
            return;
        }
        copy(name.sliced(i, bracket - i));
        const qsizetype close = name.indexOf(u']', bracket);
        if (close < 0) {
            copy(name.sliced(bracket));
            return;
        }
        if (server)
            put(u'"');
        else
            copy(name.sliced(bracket, 1));
        for (qsizetype part = bracket + 1;;) {
            const qsizetype dot = name.indexOf(u'.', part);
            const qsizetype partEnd = dot < 0 || dot > close ? close : dot;
            if (server)
                putServerName(name.sliced(part, partEnd - part));
            else
                copy(name.sliced(part, partEnd - part));
            if (partEnd == close)
                break;
            put(server ? u"\".\"" : u"].[");
            part = dot + 1;
        }
        if (server)
            put(u'"');
        else
            copy(name.sliced(close, 1));
        i = close + 1;
    }
}

// A bracketed name is quoted on the server; it is written as the server
// folds an unquoted one (lower case), since Jet reads names whatever their
// case and the tables were made with unquoted names.
void JetTranslator::putServerName(QStringView part)
{
    const QString folded = part.toString().toLower();
    for (const QChar c : folded) {
        if (c == u'"')
            put(u'"');
        put(c);
    }
}

// "it's ""fine""" becomes 'it''s "fine"'.
void JetTranslator::renderJetString(const Token &token)
{
    const QStringView inner = text(token).sliced(1, token.length - 2);
    put(u'\'');
    qsizetype from = 0;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'"') {
            copy(inner.sliced(from, i - from));
            from = i + 1;  // the first of a doubled quote is dropped
            ++i;
        } else if (inner[i] == u'\'') {
            copy(inner.sliced(from, i - from));
            put(u'\'');
            from = i;      // the quote itself goes out with the next piece
        }
    }
    copy(inner.sliced(from));
    put(u'\'');
}

// Text taken unchanged from the statement is gathered and appended in one
// piece when something else must be written.
void JetTranslator::copy(QStringView slice)
{
    const qsizetype offset = slice.data() - m_jet.data();
    if (offset != m_copyEnd) {
        flush();
        m_copyBegin = offset;
    }
    m_copyEnd = offset + slice.size();
}

void JetTranslator::put(QStringView written)
{
    flush();
    m_out += written;
}

void JetTranslator::put(QChar written)
{
    flush();
    m_out += written;
}

void JetTranslator::flush()
{
    if (m_copyEnd > m_copyBegin)
        m_out += m_jet.sliced(m_copyBegin, m_copyEnd - m_copyBegin);
    m_copyBegin = m_copyEnd;
}

bool JetTranslator::endsWithMinus() const
{
    return m_copyEnd > m_copyBegin ? m_jet[m_copyEnd - 1] == u'-' : m_out.endsWith(u'-');
}

void JetTranslator::renderOperator(const Token &token)
{
    // Two minus signs in a row would start an SQLite comment.
    if (m_jet[token.begin] == u'-' && endsWithMinus())
        put(u' ');
    copy(text(token));
}
