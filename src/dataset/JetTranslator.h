#pragma once

#include "dataset/JetTokenizer.h"

#include <QString>
#include <QStringView>

#include <vector>

// Rewrites one Jet statement as SQLite or PostgreSQL text. Only what the two dialects write
// differently is rewritten; every other token is copied as it stands:
//   "text"              -> 'text'
//   [a.b]               -> [a].[b]  ("a"."b" on PostgreSQL, in lower case)
//   DELETE * FROM       -> DELETE FROM
//   TRUE, FALSE         -> 1, 0 (yes/no columns hold 0 and 1)
//   IIf(c, a, b)        -> CASE WHEN c THEN a ELSE b END
//   isNull(x)           -> ((x) IS NULL)
//   Mid$(t, k[, n])     -> jet_mid(t, k[, n])
//   Format(d, p)        -> jet_format(d, p)
//   a + b               -> jet_plus(a, b)   (Jet's + joins texts as well as adding numbers)
// and, for PostgreSQL only, a number where a condition stands (an operand of
// NOT, AND, OR, what follows WHERE, HAVING, ON or WHEN, IIf's condition) is
// compared with 0: imprimir -> imprimir <> 0. The server takes no number as a
// condition; a Null still gives Null, so Jet's three-valued logic holds.
class JetTranslator
{
public:
    enum class Target { Sqlite, Postgres };

    static QString translate(QStringView jet, Target target = Target::Sqlite);

private:
    enum class Role { Space, Operand, Operator, Boundary };

    struct Element
    {
        Role role;
        qsizetype first;  // token range [first, last)
        qsizetype last;
        bool additive;    // + or -
        bool plus;
    };

    // Room for one translation, kept by each thread from one statement to the
    // next so that translating allocates nothing but its result.
    struct Workspace
    {
        std::vector<JetTokenizer::Token> tokens;
        std::vector<qsizetype> match;  // for an opening parenthesis, its closing one (token count if none)
        // The elements of the ranges being rendered, innermost last; never
        // more than the tokens, so references into it stay valid.
        std::vector<Element> elements;
    };

    JetTranslator(QStringView jet, Workspace &workspace, Target target);

    void renderRange(qsizetype begin, qsizetype end, bool condition = false);
    void renderElements(qsizetype from, qsizetype to);
    void renderClauses(qsizetype from, qsizetype to, bool condition);
    void renderCondition(qsizetype from, qsizetype to);
    void renderConjunction(qsizetype from, qsizetype to);
    void renderNegation(qsizetype from, qsizetype to);
    void renderPredicate(qsizetype from, qsizetype to);
    bool endsClause(const Element &element) const;
    bool startsCondition(const Element &element) const;
    bool isLogical(const Element &element) const;
    bool isPredicateWord(qsizetype index) const;
    bool isBooleanPredicate(qsizetype from, qsizetype to) const;
    bool isKeywordElement(const Element &element, QStringView keyword) const;
    void pushElements(qsizetype begin, qsizetype end);
    void classifyName(Element &element, qsizetype end) const;
    qsizetype additiveRun(qsizetype start, qsizetype end, int &plusCount) const;
    void renderJoinedRun(qsizetype start, qsizetype end, int plusCount);
    void renderElement(Element element);
    void renderGroup(qsizetype open, qsizetype last, bool condition = false);
    void renderCall(Element element);
    void renderName(const JetTokenizer::Token &token);
    void putServerName(QStringView part);
    void renderJetString(const JetTokenizer::Token &token);
    void renderOperator(const JetTokenizer::Token &token);

    void copy(QStringView slice);
    void put(QStringView written);
    void put(QChar written);
    void flush();
    bool endsWithMinus() const;

    QStringView text(const JetTokenizer::Token &token) const;
    QStringView text(qsizetype index) const { return text(m_tokens[index]); }
    bool isKeyword(qsizetype index, QStringView keyword) const;

    QStringView m_jet;
    Target m_target;
    std::vector<JetTokenizer::Token> &m_tokens;
    std::vector<qsizetype> &m_match;
    std::vector<Element> &m_elements;
    QString m_out;
    qsizetype m_copyBegin = 0;  // statement text still to be appended to m_out
    qsizetype m_copyEnd = 0;
    int m_depth = 0;  // ranges being rendered, one inside the other
};
