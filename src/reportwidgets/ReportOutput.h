#pragma once

#include "report/PreparedPage.h"

#include <QList>
#include <QString>

#include <functional>

class Report;

// Sends a report to its device: "Printer", "Screen" (the preview window) or
// "PDF". Every print generates the pages afresh from the layout and the
// pipeline, and keeps them in the report until it is reset.
class ReportOutput
{
public:
    // Sees the generated pages before they go out; throwing stops the print.
    using PagesCheck = std::function<void(const QList<PreparedPage> &pages)>;
    // Throws ReportError for an unknown device or a PDF that cannot be written.
    // True when the pages reached the printer or the PDF file was written;
    // false when the user cancelled, and for the preview, which prints or
    // saves only if the user chooses so there.
    static bool print(Report &report, const PagesCheck &check = {});

    // False when the user cancelled.
    static bool printPages(const QList<PreparedPage> &pages, const QString &documentName);
    // With an empty file name the user is asked for one, proposedFileName
    // offered; a name without extension gets ".pdf". False when cancelled.
    static bool savePdf(const QList<PreparedPage> &pages, const QString &fileName, const QString &proposedFileName,
                        const QString &documentName);

    // The report's name for print queues, PDF and preview titles: its own
    // title, or else its template's base name.
    static QString documentName(const Report &report);
    // The PDF name offered when the report names none: the report's output
    // base name (or its document name) in the user's documents folder.
    static QString proposedPdfFileName(const Report &report);
};
