#pragma once

#include "dataset/Money.h"

class Dataset;

#include <QDate>
#include <QList>
#include <QString>

// The stamp one instalment's form must carry.
struct InstalmentStamp
{
    // False when no stamp can be named (another currency, no amount, a date
    // missing); reason then says why, in Spanish.
    bool computed = false;
    QString reason;
    // The class of stamped form: its printed value. Above the scale's top it
    // is the highest class.
    Money stamp;
    // The duty above the highest class, paid in cash rather than by the form.
    Money cashExcess;
    // The due date lies more than six months after the bill was drawn
    // (fecha_lib), so the duty is that of twice the amount.
    bool doubled = false;

    Money duty() const { return stamp + cashExcess; }
    // As the instalment grid shows it: "16,83 € (doble)", "538,51 € + 0,02 €
    // en metálico", or "No calculado".
    QString text() const;
};

// One class of form: amounts up to upTo carry a form of the stamp value.
struct StampBracket
{
    Money upTo;
    Money stamp;
};

// The stamp duty on bills of exchange in force from a date: a ladder of
// classes and, above the last, a duty per step of the excess, paid in cash.
struct StampScale
{
    QDate effectiveFrom;
    QList<StampBracket> brackets;
    Money excessStep;
    Money excessDutyPerStep;
};

// The stamp duty of a bill's instalments. The base is the instalment's amount
// in euros; with no conversion rate kept, another currency's stamp is not
// computed rather than guessed.
class StampDuty
{
public:
    // The scale in force for a bill drawn on the date; null before the first.
    static const StampScale *scaleFor(const QDate &drawnOn);

    // The due date lies more than six calendar months after the bill was
    // drawn (fecha_lib): drawn 15 January, due after 15 July; drawn 31
    // August, due after the last day of February. Exactly six months is not
    // more.
    static bool exceedsSixMonths(const QDate &drawnOn, const QDate &dueDate);

    // The stamp for an instalment of the amount in the currency (a code such
    // as "EUR"), drawn and due on the dates. An amount of zero or less is no
    // bill and gets no stamp.
    static InstalmentStamp forInstalment(Money amount, const QString &currency, const QDate &drawnOn,
                                         const QDate &dueDate);

    // The stamp the scale gives for a base amount, undoubled.
    // The stamp of row `row` of a bill's instalments (imp_venc, fecha_venc),
    // the bill being the current row of `bill` (cod_moneda, fecha_lib).
    static InstalmentStamp forInstalmentRow(const Dataset &bill, const Dataset &instalments, int row);
    static InstalmentStamp forBase(const StampScale &scale, Money base);
};
