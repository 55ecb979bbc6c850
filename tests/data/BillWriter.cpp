// A copy of the program's data layer that does nothing but save bills and
// generate their schedules, as fast as it can, until it is killed. The crash
// check starts a few at once on one file and kills them at random moments.
//
//   billwriter <database> <seed>
//
// Each line it prints is written once the fact is on the disk:
//   ready                    the file is open
//   committed <bill> <k>     a new bill with k instalments
//   regenerated <bill> <k>   an existing bill's schedule written afresh
//   failed <message>         a change that did not happen (rolled back)
//   refused <message>        the file could not be opened
//
// What a bill holds is a function of its number (BillPlan), so whoever reads
// the file afterwards knows what every bill and schedule must look like.

#include "data/BillPlan.h"
#include "bills/InstalmentSchedule.h"
#include "data/UdataModule.h"
#include "dataset/DatabaseError.h"
#include "dataset/Query.h"
#include "dataset/Table.h"
#include "dataset/WriteTransaction.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

QVariant scalar(Query &query, const QString &statement)
{
    query.close();
    query.setSql(statement);
    query.open();
    const QVariant value = query.fieldValue(query.fieldNames().first());
    query.close();
    return value;
}

void writeSchedule(Dataset &lines, qint64 bill, const BillPlan &plan, bool setLink)
{
    const auto schedule = InstalmentSchedule::instalments(plan.acceptance, plan.firstDue, plan.months, plan.count);
    for (const InstalmentSchedule::Instalment &row : schedule) {
        lines.insert();
        if (setLink)
            lines.setFieldValue(QStringLiteral("letra"), bill);
        lines.setFieldValue(QStringLiteral("linea"), row.linea);
        lines.setFieldValue(QStringLiteral("f_acepto"), plan.acceptance);
        lines.setFieldValue(QStringLiteral("fecha_venc"), row.fechaVenc);
        lines.setFieldValue(QStringLiteral("imp_venc"), QVariant::fromValue(plan.amount));
        lines.setFieldValue(QStringLiteral("imprimir"), true);
        lines.setFieldValue(QStringLiteral("m180dias"), row.m180dias);
        lines.post();
    }
}

// The number is read inside the transaction: a read before the write, as
// in the program's own schedule generation.
void addBill(TDataModule2 &module)
{
    WriteTransaction transaction(module.connection());
    const qint64 bill = scalar(*module.TempQueries, QStringLiteral("SELECT max(codigo) AS ultima FROM vestamar"))
                            .toLongLong() + 1;
    const BillPlan plan = BillPlan::forBill(bill);
    Dataset *bills = module.ADOTableLetra;
    bills->insert();
    bills->setFieldValue(QStringLiteral("codigo"), bill);
    for (const auto &[column, value] : plan.snapshot())
        bills->setFieldValue(column, value);
    bills->post();
    writeSchedule(*module.ADOTableLineaLetra, bill, plan, false);
    transaction.commit();
    say(QStringLiteral("committed %1 %2").arg(bill).arg(plan.count));
}

void regenerate(TDataModule2 &module, Table &lines, QRandomGenerator &random)
{
    WriteTransaction transaction(module.connection());
    const qint64 last = scalar(*module.TempQueries, QStringLiteral("SELECT max(codigo) AS ultima FROM vestamar"))
                            .toLongLong();
    if (last == 0)
        return;
    const qint64 bill = 1 + qint64(random.bounded(quint64(last)));
    const BillPlan plan = BillPlan::forBill(bill).withSchedule(random.bounded(1, 13), BillPlan::Months[random.bounded(6)]);
    module.TempQueries->setSql(QStringLiteral("DELETE * FROM vencimientos WHERE letra = %1").arg(bill));
    module.TempQueries->execute();
    module.TempQueries->setSql(QStringLiteral("UPDATE vestamar SET n_venc = %1, periodic = %2 WHERE codigo = %3")
                                   .arg(plan.count)
                                   .arg(plan.months)
                                   .arg(bill));
    module.TempQueries->execute();
    writeSchedule(lines, bill, plan, true);
    transaction.commit();
    say(QStringLiteral("regenerated %1 %2").arg(bill).arg(plan.count));
}

// After a rollback the datasets may hold rows that are gone.
void startAfresh(std::initializer_list<Dataset *> datasets)
{
    for (Dataset *dataset : datasets) {
        dataset->close();
        dataset->open();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("billwriter <database> <seed>\n", stderr);
        return 2;
    }
    QRandomGenerator random(QByteArray(argv[2]).toUInt());
    try {
        TDataModule2 module(QString::fromLocal8Bit(argv[1]));
        Table lines(module.connection(), QStringLiteral("vencimientos"));
        lines.open();
        say(QStringLiteral("ready"));
        for (;;) {
            try {
                if (random.bounded(4) == 0)
                    regenerate(module, lines, random);
                else
                    addBill(module);
            } catch (const DatabaseError &error) {
                say(QStringLiteral("failed ") + error.message());
                module.ADOTableLetra->cancel();
                module.ADOTableLineaLetra->cancel();
                lines.cancel();
                startAfresh({module.ADOTableLetra, &lines});
            }
        }
    } catch (const DatabaseError &error) {
        say(QStringLiteral("refused ") + error.message());
        return 1;
    }
}
