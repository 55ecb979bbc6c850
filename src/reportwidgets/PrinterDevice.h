#pragma once

#include "report/PreparedPage.h"

#include <QList>
#include <QString>

// Prints pages on a printer chosen in the print dialog, on paper of the
// pages' size. The painter starts at the paper's corner whatever the driver's
// printable area, so every item lands its own distance from the paper's edge.
class PrinterDevice
{
public:
    // False when the user cancelled the dialog or the progress. Throws
    // ReportError when the printer cannot start or cannot take the pages' paper.
    static bool print(const QList<PreparedPage> &pages, const QString &documentName);
};
