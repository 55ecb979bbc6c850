/*
 * Turns a report into output on the device it names: generates its pages, stores them on the
 * report, shows them to the caller's check, then prints, writes a PDF or opens a preview. File and
 * document names fall back from the report's own settings to defaults.
 */
#include "reportwidgets/ReportOutput.h"

#include "reportwidgets/PdfDevice.h"
#include "reportwidgets/PrinterDevice.h"
#include "report/Report.h"
#include "reportwidgets/ReportDialogs.h"
#include "report/ReportError.h"
#include "report/ReportGenerator.h"
#include "reportwidgets/ReportPreview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

bool ReportOutput::print(Report &report, const PagesCheck &check)
{
    const QString device = report.deviceType();
    // An unknown device is refused before any pages are generated.
    if (device != Report::DevicePrinter && device != Report::DeviceScreen && device != Report::DevicePdf)
        throw ReportError(QStringLiteral("El dispositivo de salida \"%1\" no es conocido.").arg(device));

    report.setPreparedPages(ReportGenerator::generate(report));
    const QList<PreparedPage> &pages = report.preparedPages();
    // The check sees the pages before any output starts.
    if (check)
        check(pages);
    if (device == Report::DevicePrinter)
        return !pages.isEmpty() && printPages(pages, documentName(report));
    if (device == Report::DevicePdf)
        return !pages.isEmpty() && savePdf(pages, report.pdfFileName(), proposedPdfFileName(report), documentName(report));
    ReportPreview preview(pages, documentName(report), proposedPdfFileName(report), QApplication::activeWindow());
    preview.exec();
    // A preview returns false whatever the user did in it.
    return false;
}

bool ReportOutput::printPages(const QList<PreparedPage> &pages, const QString &documentName)
{
    return PrinterDevice::print(pages, documentName);
}

bool ReportOutput::savePdf(const QList<PreparedPage> &pages, const QString &fileName,
                           const QString &proposedFileName, const QString &documentName)
{
    if (pages.isEmpty())
        return true;
    QString target = fileName;
    if (target.isEmpty()) {
        target = ReportDialogs::askFileName(QStringLiteral("Guardar como PDF"), proposedFileName,
                                            QStringLiteral("Archivos PDF (*.pdf)"));
        if (target.isEmpty())
            return false;
        // A name typed without an extension gets .pdf: "ventas" becomes "ventas.pdf", while
        // "ventas.v2" stays as it is.
        if (QFileInfo(target).suffix().isEmpty())
            target += QStringLiteral(".pdf");
    }
    return PdfDevice::write(pages, target, documentName);
}

QString ReportOutput::documentName(const Report &report)
{
    if (!report.documentTitle().isEmpty())
        return report.documentTitle();
    const QString baseName = QFileInfo(report.templateFileName()).completeBaseName();
    // The title comes first, then the template file's name without its last extension, then a
    // fixed word.
    return baseName.isEmpty() ? QStringLiteral("Informe") : baseName;
}

QString ReportOutput::proposedPdfFileName(const Report &report)
{
    if (!report.pdfFileName().isEmpty())
        return report.pdfFileName();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString baseName = report.outputBaseName().isEmpty() ? documentName(report) : report.outputBaseName();
    // The proposed name is a .pdf in the user's documents folder unless the report names its own
    // PDF file.
    return QDir(folder).filePath(baseName + QStringLiteral(".pdf"));
}
