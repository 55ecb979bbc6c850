#pragma once

#include "bills/StampDuty.h"

#include <QList>
#include <QString>

// Which stamped forms the clerk must load before printing, in the order the
// bills will come out: runs of forms of one stamp value, and the duty that
// is paid in cash.
struct StampLoadList
{
    struct Run
    {
        // False for instalments whose stamp is not computed.
        bool computed = false;
        Money stamp;
        int count = 0;
    };

    QList<Run> runs;
    // The duty above the highest class, over all instalments.
    Money cashTotal;
    // The duty of every instalment whose stamp is computed, cash included.
    Money totalDuty;
    // "Cargue en la impresora, en este orden: 5 efectos de 8,41 €, después
    // 7 efectos de 16,83 €".
    QString sentence;
    // "Además, hay que pagar en metálico 0,04 €"; empty when nothing is.
    QString cashSentence;

    // The instalments' stamps in print order.
    static StampLoadList forInstalments(const QList<InstalmentStamp> &inPrintOrder);
};
