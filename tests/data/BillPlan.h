#pragma once

#include "dataset/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// What the crash check's writers put in a bill, as a function of the bill's
// number alone, so that whoever reads the file afterwards can tell a whole
// bill and a whole schedule from a torn one.
struct BillPlan
{
    static constexpr int Months[6] = {1, 2, 3, 4, 6, 12};

    qint64 bill = 0;
    Money amount;
    QDateTime acceptance;
    QDateTime firstDue;
    int months = 1;
    int count = 1;

    static BillPlan forBill(qint64 bill)
    {
        const QDateTime acceptance(QDate(2025, 1, 1).addDays(bill % 365), QTime(0, 0));
        return {bill, Money::fromTenThousandths(bill * 12345), acceptance, acceptance.addDays(30 + bill % 200),
                Months[bill % 6], int(1 + bill % 12)};
    }

    // A schedule generated afresh: another count and periodicity.
    BillPlan withSchedule(int newCount, int newMonths) const
    {
        BillPlan plan = *this;
        plan.count = newCount;
        plan.months = newMonths;
        return plan;
    }

    // The bill's columns: its client's and company's data as saved with it,
    // the amount, the dates, and the schedule's shape.
    QList<std::pair<QString, QVariant>> snapshot() const
    {
        const QString n = QString::number(bill);
        return {
            {QStringLiteral("cod_cliente"), int(bill % 50 + 1)},
            {QStringLiteral("nombre_cliente"), QStringLiteral("Cliente ") + n},
            {QStringLiteral("domicilio_cliente"), QStringLiteral("Calle ") + n + QStringLiteral(", \"bajo\" 'B'")},
            {QStringLiteral("poblacion_cliente"), QStringLiteral("Población ") + n},
            {QStringLiteral("numero_cuenta_cliente"), n.rightJustified(10, u'0')},
            {QStringLiteral("nombre_empresa"), QStringLiteral("Empresa ") + n},
            {QStringLiteral("cod_moneda"), QStringLiteral("EUR")},
            {QStringLiteral("moneda"), QStringLiteral("EUROS")},
            {QStringLiteral("imp_venc"), QVariant::fromValue(amount)},
            {QStringLiteral("fecha_acepto"), acceptance},
            {QStringLiteral("fecha_venc"), firstDue},
            {QStringLiteral("periodic"), months},
            {QStringLiteral("n_venc"), count},
        };
    }
};
