/*
 * Turns the stamps of a bill's instalments, in print order, into loading instructions. Adjacent
 * instalments with the same stamp merge into one run, the duty of computed stamps is summed, and
 * two Spanish sentences are built from the runs and the cash total.
 */
#include "bills/StampLoadList.h"

#include <QStringList>

namespace {

QString runText(const StampLoadList::Run &run)
{
    const QString forms = run.count == 1 ? QStringLiteral("1 efecto") : QStringLiteral("%1 efectos").arg(run.count);
    if (!run.computed)
        return forms + QStringLiteral(" de timbre no calculado");
    return QStringLiteral("%1 de %2 €").arg(forms, run.stamp.toString(2));
}

} // namespace

StampLoadList StampLoadList::forInstalments(const QList<InstalmentStamp> &inPrintOrder)
{
    StampLoadList list;
    for (const InstalmentStamp &instalment : inPrintOrder) {
        if (instalment.computed) {
            list.cashTotal = list.cashTotal + instalment.cashExcess;
            list.totalDuty = list.totalDuty + instalment.duty();
        }
        // Every uncomputed stamp counts as Money(), so consecutive uncomputed instalments join one
        // run whatever their stamp field holds.
        const Money stamp = instalment.computed ? instalment.stamp : Money();
        // Only the last run can grow. Stamps 8,41, 8,41, 16,83, 8,41 give three runs, because
        // forms are loaded in the order they print.
        if (!list.runs.isEmpty() && list.runs.last().computed == instalment.computed
            && list.runs.last().stamp == stamp) {
            ++list.runs.last().count;
        } else {
            list.runs.append({instalment.computed, stamp, 1});
        }
    }

    if (list.runs.isEmpty()) {
        list.sentence = QStringLiteral("No hay efectos que imprimir");
        return list;
    }
    QStringList parts;
    for (const Run &run : std::as_const(list.runs))
        parts << runText(run);
    list.sentence = QStringLiteral("Cargue en la impresora, en este orden: ") + parts.join(QStringLiteral(", después "));
    if (list.cashTotal > Money())
        list.cashSentence = QStringLiteral("Además, hay que pagar en metálico %1 €").arg(list.cashTotal.toString(2));
    return list;
}
