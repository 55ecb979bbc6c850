#pragma once

#include "printing/InstalmentKey.h"
#include "report/PreparedPage.h"

#include <QList>

class FormPrinting;
class TDataModule2;

// The forms of many bills' instalments in one run: one print dialog, one
// preview or one PDF file, each form exactly as it prints from its own bill
// (the bill template, the current format's positions, the same devices), in
// due-date order, then bill and line.
class BatchPrinting
{
public:
    BatchPrinting(TDataModule2 *dataModule, FormPrinting &printing);

    // Destination as FormPrinting::Destination. Once the forms reached the
    // printer or the PDF file, the clerk is asked whether they all printed
    // right and, on Yes, they are recorded as printed. True when recorded.
    // Cancelling anywhere sends and writes nothing.
    bool print(int destination, const QList<InstalmentKey> &instalments);

    // The forms' pages; empty when the clerk cancelled the progress dialog.
    QList<PreparedPage> pages(const QList<InstalmentKey> &inPrintOrder);

private:
    struct Instalment;
    QList<Instalment> readInstalments(const QList<InstalmentKey> &instalments) const;
    void refuseAmountsOutOfStep(const QList<Instalment> &instalments) const;
    void confirmStampLoad(const QList<Instalment> &instalments);
    void confirmCutTexts(const QList<PreparedPage> &forms) const;

    TDataModule2 *const dm;
    FormPrinting &m_printing;
};
