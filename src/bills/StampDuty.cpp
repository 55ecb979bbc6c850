/*
 * Works out the stamp duty of one bill instalment from a dated scale. forInstalment refuses
 * non-euro, empty or undated cases with a reason. It then picks the scale in force on the drawing
 * date, doubles the amount when the due date is more than six months later, and hands the base to
 * forBase. forBase returns the stamp of the first bracket that covers the base. Above the top
 * bracket, it returns that bracket's stamp plus a cash duty for each started step of the excess.
 * text() renders the outcome.
 */
#include "bills/StampDuty.h"

#include "dataset/Dataset.h"

#include <QtNumeric>

namespace {

// A whole number of cents as Money, which counts ten-thousandths: the value is multiplied by Scale
// / 100.
constexpr Money cents(qint64 value)
{
    return Money::fromTenThousandths(value * (Money::Scale / 100));
}

// The scale of the stamp duty on bills of exchange, in euros since the euro
// replaced the peseta. A change in the law is one more entry here, in force
// from its own date.
const QList<StampScale> &scales()
{
    // Entries must stay in ascending date order, since scaleFor keeps the last one in force.
    // Within each entry the brackets ascend by upTo, since forBase takes the first that covers the
    // base.
    static const QList<StampScale> all = {
        {QDate(2002, 1, 1),
         {
             {cents(2404), cents(6)},
             {cents(4808), cents(12)},
             {cents(9015), cents(24)},
             {cents(18030), cents(48)},
             {cents(36061), cents(96)},
             {cents(75127), cents(198)},
             {cents(150253), cents(421)},
             {cents(300506), cents(841)},
             {cents(601012), cents(1683)},
             {cents(1202024), cents(3366)},
             {cents(2404048), cents(6731)},
             {cents(4808097), cents(13463)},
             {cents(9616194), cents(26925)},
             {cents(19232387), cents(53851)},
         },
         cents(601),
         Money::fromTenThousandths(180)},
    };
    return all;
}

InstalmentStamp notComputed(const QString &reason)
{
    InstalmentStamp result;
    result.reason = reason;
    return result;
}

} // namespace

QString InstalmentStamp::text() const
{
    if (!computed)
        return QStringLiteral("No calculado");
    QString out = stamp.toString(2) + QStringLiteral(" €");
    if (doubled)
        out += QStringLiteral(" (doble)");
    if (cashExcess > Money())
        out += QStringLiteral(" + %1 € en metálico").arg(cashExcess.toString(2));
    return out;
}

// A drawing date before the first entry gives null.
const StampScale *StampDuty::scaleFor(const QDate &drawnOn)
{
    const StampScale *inForce = nullptr;
    for (const StampScale &scale : scales()) {
        if (scale.effectiveFrom <= drawnOn)
            inForce = &scale;
    }
    return inForce;
}

// A due date on the same day six months later is not doubled; one day later is.
bool StampDuty::exceedsSixMonths(const QDate &drawnOn, const QDate &dueDate)
{
    // QDate::addMonths cuts 31 August to the last day of February.
    return dueDate > drawnOn.addMonths(6);
}

InstalmentStamp StampDuty::forInstalment(Money amount, const QString &currency, const QDate &drawnOn,
                                         const QDate &dueDate)
{
    // The checks run in this order, and the first that fails gives the reason. The currency code
    // is compared trimmed and in any letter case.
    if (currency.trimmed().compare(u"EUR", Qt::CaseInsensitive) != 0)
        return notComputed(QStringLiteral("Moneda distinta del euro: sin cambio guardado no se calcula el timbre"));
    if (amount <= Money())
        return notComputed(QStringLiteral("Sin importe"));
    if (!drawnOn.isValid())
        return notComputed(QStringLiteral("Falta la fecha de libramiento"));
    if (!dueDate.isValid())
        return notComputed(QStringLiteral("Falta la fecha de vencimiento"));
    const StampScale *scale = scaleFor(drawnOn);
    if (!scale)
        return notComputed(QStringLiteral("No hay escala del timbre para la fecha de libramiento"));

    const bool doubled = exceedsSixMonths(drawnOn, dueDate);
    qint64 base = amount.tenThousandths();
    // Doubling happens before the bracket lookup. An amount too large to double is reported as not
    // computed rather than wrapping.
    if (doubled && qMulOverflow(base, qint64(2), &base))
        return notComputed(QStringLiteral("Importe fuera de la escala"));
    InstalmentStamp result = forBase(*scale, Money::fromTenThousandths(base));
    result.doubled = doubled;
    return result;
}

InstalmentStamp StampDuty::forBase(const StampScale &scale, Money base)
{
    InstalmentStamp result;
    result.computed = true;
    for (const StampBracket &bracket : scale.brackets) {
        if (base <= bracket.upTo) {
            result.stamp = bracket.stamp;
            return result;
        }
    }
    // Each step of the excess, or fraction of one, adds its duty.
    const StampBracket &top = scale.brackets.constLast();
    const qint64 excess = (base - top.upTo).tenThousandths();
    const qint64 step = scale.excessStep.tenThousandths();
    // Steps are rounded up: an excess of 25 with a step of 10 is 3 steps.
    const qint64 steps = excess / step + (excess % step != 0 ? 1 : 0);
    result.stamp = top.stamp;
    result.cashExcess = Money::fromTenThousandths(steps * scale.excessDutyPerStep.tenThousandths());
    return result;
}

InstalmentStamp StampDuty::forInstalmentRow(const Dataset &bill, const Dataset &instalments, int row)
{
    // The amount and due date come from the given instalment row; the currency and drawing date
    // come from the bill's current record.
    return forInstalment(instalments.value(row, QStringLiteral("imp_venc")).value<Money>(),
                         bill.fieldValue(QStringLiteral("cod_moneda")).toString(),
                         bill.fieldValue(QStringLiteral("fecha_lib")).toDate(),
                         instalments.value(row, QStringLiteral("fecha_venc")).toDate());
}
