#pragma once

#include <QStringView>

#include <vector>

// Cuts a Jet statement into tokens. Literals and bracketed names are single
// tokens, so nothing inside them is ever taken for syntax; tokens keep their
// place in the text so the translation can copy what it does not change.
class JetTokenizer
{
public:
    enum class Kind {
        Space,
        Name,           // identifier or dotted name: letra.codigo, [letra.codigo], Mid$, t.*
        Number,
        JetString,      // "text", a doubled "" inside is one quote
        SqlString,      // 'text', as SQLite writes it
        Open,
        Close,
        Comma,
        Operator,       // + - * / \ ^ = < > <> <= >= & ;
        Other           // anything else, an unterminated literal included
    };

    struct Token
    {
        Kind kind;
        qsizetype begin;
        qsizetype length;
        bool plainName;  // a single identifier, neither bracketed nor dotted
    };

    // Fills `tokens` (emptied first) with the tokens of `text`.
    static void tokenize(QStringView text, std::vector<Token> &tokens);
};
