#pragma once

#include <QString>

// What a check of a Spanish tax number says, ready to be shown. It warns and
// never blocks; the number is stored as typed.
struct TaxIdCheck
{
    enum class Kind { Unknown, Nif, Nie, Cif };

    // Well formed with the right control character, or left blank.
    bool valid = false;
    bool empty = false;
    // The kind the shape says it is, right or wrong.
    Kind kind = Kind::Unknown;
    // "NIF válido", or what is wrong and what the control should be ("La
    // letra del NIF no corresponde: debería ser Z"); empty when blank.
    QString message;
    // What the control character should be ("Z", "5", "5 o E"); empty when
    // the shape is not recognised.
    QString expectedControl;
    // In capitals, without the blanks and hyphens typed.
    QString normalized;
};

// NIF (8 digits and a letter from the mod-23 table), NIE (X, Y or Z for 0, 1
// or 2, 7 digits and a letter from the same table) and CIF (the
// organisation's letter, 7 digits and a control digit or letter, as the
// organisation letter calls for). Lower case, blanks and hyphens as typed are
// accepted.
class TaxId
{
public:
    static TaxIdCheck check(const QString &typed);

    // The control letter of a NIF number, or of a NIE once its first letter
    // stands as a digit.
    static QChar nifLetter(quint32 number);
};
