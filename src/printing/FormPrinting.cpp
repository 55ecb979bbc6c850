/*
 * Prints one bill's instalment forms and the print format's test page, and lets the clerk place
 * the format's elements in the designer. Each printing or design path opens a Run, whose
 * destructor detaches the shared pipeline, the report and the designer even when the path throws.
 * The instalments to print are loaded into the data module's to-print query; the stamp summary and
 * the printed marks read that query and rewind it to its first row after walking it. Element
 * positions are stored per print format, keyed by the code of the format currently selected.
 */
#include "printing/FormPrinting.h"

#include "bills/StampDuty.h"
#include "data/ProgramFolders.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/DatabaseError.h"
#include "dataset/Money.h"
#include "dataset/OperationAborted.h"
#include "dataset/Query.h"
#include "dataset/Table.h"
#include "dataset/TrimBlanks.h"
#include "pagekit/Utils.h"
#include "printing/ElementCaptions.h"
#include "printing/FormatPositions.h"
#include "printing/PrintedMark.h"
#include "printing/PrintQuery.h"
#include "printing/StampSummaryDocument.h"
#include "report/ReportError.h"
#include "report/SubReportElement.h"
#include "reportwidgets/ReportDesigner.h"
#include "reportwidgets/ReportDialogs.h"
#include "reportwidgets/ReportOutput.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QPageLayout>
#include <QPrinter>
#include <QStandardPaths>
#include <QWidget>

// One run of a report: whatever happens inside it, the report, the pipeline
// and the designer are released when it ends.
class FormPrinting::Run
{
public:
    Run(FormPrinting &printing, Report &report)
        : m_printing(printing)
        , m_report(report)
    {
    }
    ~Run()
    {
        m_printing.ppDBPipeline1.clearDataSource();
        m_report.clearPipeline();
        m_report.reset();
        m_printing.ppDesigner1->clearReport();
    }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

private:
    FormPrinting &m_printing;
    Report &m_report;
};

// The object is a child of window and the designer a child of this object, so Qt deletes both
// along with the window.
FormPrinting::FormPrinting(TDataModule2 *dataModule, QWidget *window)
    : QObject(window)
    , ppDesigner1(new ReportDesigner(this))
    , dm(dataModule)
    , m_window(window)
{
    setObjectName(QStringLiteral("FormPrinting"));
    ppDesigner1->setObjectName(QStringLiteral("ppDesigner1"));
}

FormPrinting::~FormPrinting() = default;

QString FormPrinting::templatePath(const QString &fileName) const
{
    // An empty m_templateFolder means the program's standard template folder; otherwise the file
    // is looked up in that folder.
    if (m_templateFolder.isEmpty())
        return ProgramFolders().templatePath(fileName);
    return QDir(m_templateFolder).filePath(fileName);
}

QString FormPrinting::currentFormatCode() const
{
    const Dataset *formats = dm->DataSourceFormat->dataset();
    // No dataset, an inactive or empty one, or a null codigo all throw DatabaseError, so every
    // read or write of positions needs a selected format; the code is rendered as an integer, so a
    // codigo of 7 gives "7".
    const QVariant code = formats && formats->isActive() && !formats->isEmpty()
        ? formats->fieldValue(QStringLiteral("codigo"))
        : QVariant();
    if (code.isNull())
        throw DatabaseError(QStringLiteral("No hay ningún formato de impresión seleccionado."));
    return QString::number(code.toLongLong());
}

void FormPrinting::LoadVencimientosToPrint(const QString &billCode)
{
    Query *query = dm->ADOQueryVencimientosToPrint;
    try {
        query->close();
        query->setSql(PrintQuery::statement(billCode));
        query->open();
        // Each load reports its row count in a plain box, zero included; a failure is caught here
        // and shown, and the caller carries on.
        ShowPlainMessage(QStringLiteral("Se han encontrado %1 para imprimir").arg(QString::number(query->recordCount())));
        if (!query->eof())
            query->first();
    } catch (const std::exception &) {
        ShowErrorMessage(QStringLiteral("No se pudieron cargar los vencimientos a imprimir"));
    }
}

// A failed load of the instalments still prints: the report then shows what
// it shows without data.
void FormPrinting::PrintLetras(int destination, const QString &billCode, const QString &pdfFileName)
{
    // The amount check runs before the Run exists, so a refusal throws before the report or the
    // pipeline is touched.
    refuseAmountsOutOfStep();
    const Run run(*this, ReportLetras);
    ReportLetras.reset();
    LoadVencimientosToPrint(billCode);
    ppDBPipeline1.setDataSource(dm->DataSourceVencimientosToPrint);
    ReportLetras.setPipeline(&ppDBPipeline1);
    ReportLetras.setTemplateFileName(templatePath(QStringLiteral("design.rtm")));
    ReportLetras.loadTemplate();

    const QList<SubReportElement *> subReports = ReportLetras.subReports();
    // Only the first sub-report's detail band takes the format's positions, so a template without
    // sub-reports throws ReportError naming its file.
    if (subReports.isEmpty())
        throw ReportError(QStringLiteral("La plantilla de letras \"%1\" no tiene ningún subinforme con los elementos de la letra.")
                              .arg(QDir::toNativeSeparators(ReportLetras.templateFileName())));
    ApplyFormatPositions(subReports.first()->report()->detailBand());
    // The title and the output's base name use the code trimmed of blanks and control characters.
    const QString number = trimBlanksAndControls(billCode);
    ReportLetras.setDocumentTitle(QStringLiteral("Letra %1").arg(number));
    ReportLetras.setOutputBaseName(QStringLiteral("letra-%1").arg(number));

    // An unknown destination leaves the device type as the loaded template has it.
    switch (destination) {
    case Printer:
        ReportLetras.setDeviceType(Report::DevicePrinter);
        break;
    case Screen:
        ReportLetras.setDeviceType(Report::DeviceScreen);
        break;
    case PdfFile:
        ReportLetras.setDeviceType(Report::DevicePdf);
        if (!pdfFileName.isEmpty())
            ReportLetras.setPdfFileName(pdfFileName);
        break;
    default:
        break;
    }
    // The stamp question comes after the load, so it sees what will print; its Cancel throws
    // OperationAborted before anything is sent.
    confirmStampLoad(billCode);
    // The keys are taken from the loaded query before the report runs, and the query is left on
    // its first row.
    const QList<InstalmentKey> printed = loadedInstalments(billCode);
    // The callback gets the prepared pages and throws OperationAborted when the clerk declines to
    // print cut texts; the marks are asked about and recorded only when print returns true.
    if (ReportOutput::print(ReportLetras, [this, &billCode](const QList<PreparedPage> &pages) { confirmCutTexts(billCode, pages); }))
        PrintedMark::confirmAndRecord(dm->connection(), printed, dm->ADOTableLineaLetra);
}

QList<InstalmentKey> FormPrinting::loadedInstalments(const QString &billCode) const
{
    Query &loaded = *dm->ADOQueryVencimientosToPrint;
    QList<InstalmentKey> keys;
    if (!loaded.isActive())
        return keys;
    // The bill number is the trimmed code as an integer; a code that is not a number gives 0.
    const qint64 bill = trimBlanksAndControls(billCode).toLongLong();
    for (loaded.first(); !loaded.eof(); loaded.next())
        keys.append(InstalmentKey{bill, loaded.fieldValue(QStringLiteral("linea")).toInt()});
    // Rewound so that whoever reads the query next starts on its first row.
    loaded.first();
    return keys;
}

// Each form prints the instalment's amount in figures and the bill's amount in
// words: an instalment left from the bill's former amount would put two
// different amounts on one legal document.
void FormPrinting::refuseAmountsOutOfStep() const
{
    const Dataset &bill = *dm->ADOTableLetra;
    const Dataset &lines = *dm->DataSourceVencimiento->dataset();
    // A bill not loaded or instalment lines not open mean no check at all; only lines marked
    // imprimir are compared, and a null mark counts as unmarked.
    if (!bill.isActive() || bill.isEmpty() || !lines.isActive())
        return;
    const Money amount = bill.fieldValue(QStringLiteral("imp_venc")).value<Money>();
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QVariant marked = lines.value(row, QStringLiteral("imprimir"));
        const Money own = lines.value(row, QStringLiteral("imp_venc")).value<Money>();
        if (marked.isNull() || !marked.toBool() || own == amount)
            continue;
        ShowErrorMessage(QStringLiteral("El importe del vencimiento %1 (%2) no coincide con el de la letra (%3). "
                                        "Genere de nuevo los vencimientos de la letra antes de imprimirla.")
                             .arg(lines.value(row, QStringLiteral("linea")).toString(), own.toString(2),
                                  amount.toString(2)));
        throw OperationAborted();
    }
}

QList<InstalmentStamp> FormPrinting::stampsInPrintOrder() const
{
    const Dataset &bill = *dm->ADOTableLetra;
    const Dataset &lines = *dm->DataSourceVencimiento->dataset();
    // Maps each line number to its row in the instalment lines; a line number that appears twice
    // keeps its last row.
    QHash<int, int> rowOfLine;
    for (int row = 0; row < lines.recordCount(); ++row)
        rowOfLine.insert(lines.value(row, QStringLiteral("linea")).toInt(), row);

    Query &printed = *dm->ADOQueryVencimientosToPrint;
    QList<InstalmentStamp> stamps;
    if (!printed.isActive())
        return stamps;
    for (printed.first(); !printed.eof(); printed.next()) {
        const int row = rowOfLine.value(printed.fieldValue(QStringLiteral("linea")).toInt(), -1);
        // A printed line missing from the loaded lines still gets a placeholder entry, so the
        // summary lists one stamp per printed form.
        if (row < 0) {
            stamps.append(InstalmentStamp{false, QStringLiteral("Vencimiento desconocido"), {}, {}, false});
            continue;
        }
        stamps.append(StampDuty::forInstalmentRow(bill, lines, row));
    }
    printed.first();
    return stamps;
}

void FormPrinting::confirmStampLoad(const QString &billCode)
{
    const Query &printed = *dm->ADOQueryVencimientosToPrint;
    // An inactive query, as after a failed load, or one with no rows asks nothing.
    if (!printed.isActive() || printed.recordCount() == 0)
        return;
    const StampSummaryDocument summary(billCode, dm->ADOTableLetra->fieldValue(QStringLiteral("nombre_cliente")).toString(),
                                       StampLoadList::forInstalments(stampsInPrintOrder()));
    confirmStampLoad(summary, QStringLiteral("timbres-letra-%1.pdf").arg(trimBlanksAndControls(billCode)));
}

void FormPrinting::confirmStampLoad(const StampSummaryDocument &summary, const QString &summaryFileName)
{
    const QStringList buttons = {QStringLiteral("Continuar"), QStringLiteral("Imprimir resumen"),
                                 QStringLiteral("Guardar resumen en PDF..."), QStringLiteral("Cancelar")};
    // Printing or saving the summary comes back to the same question, and only Continuar returns.
    // Cancelar, closing the box (AskChoice then gives 3) or any other index throws
    // OperationAborted.
    for (;;) {
        switch (AskChoice(summary.text(), buttons)) {
        case 0:
            return;
        case 1:
            printSummary(summary);
            break;
        case 2:
            saveSummary(summary, summaryFileName);
            break;
        default:
            throw OperationAborted();
        }
    }
}

// Every form of a bill carries the bill's texts: a text cut on one is named
// once.
QStringList FormPrinting::cutTexts(const QList<PreparedPage> &pages)
{
    QStringList cut;
    // Deduplicates on the whole line, field name and text together: the same field cut with two
    // different texts is listed twice, in order of first appearance.
    for (const PreparedPage &page : pages) {
        for (const PreparedItem &item : page.items) {
            const QString line = QStringLiteral("- %1: «%2»").arg(item.fieldName, item.text);
            if (item.cut && !cut.contains(line))
                cut.append(line);
        }
    }
    return cut;
}

void FormPrinting::confirmCutTexts(const QString &billCode, const QList<PreparedPage> &pages) const
{
    const QStringList cut = cutTexts(pages);
    if (cut.isEmpty())
        return;
    const QString question = QStringLiteral("En la letra %1 no caben en su recuadro, ni con la letra más pequeña, "
                                            "estos textos, que saldrán cortados:\n%2\n¿Desea imprimirla de todos modos?")
                                 .arg(trimBlanksAndControls(billCode), cut.join(u'\n'));
    if (!ConfirmMessage(question))
        throw OperationAborted();
}

// The print dialog may give the printer a paper of its own: the summary is A4.
void FormPrinting::printSummary(const StampSummaryDocument &summary)
{
    QPrinter printer(QPrinter::HighResolution);
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    printer.setPageLayout(a4);
    // A cancelled print dialog prints nothing.
    if (!ReportDialogs::askPrinter(printer))
        return;
    printer.setPageLayout(a4);
    summary.paint(printer);
}

void FormPrinting::saveSummary(const StampSummaryDocument &summary, const QString &fileName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Proposes the file name inside the user's documents folder; an empty answer, as from a
    // cancelled dialog, writes nothing.
    const QString proposed = QDir(folder).filePath(fileName);
    const QString chosen = AskSaveFileName(QStringLiteral("Guardar el resumen de timbres"), proposed,
                                           QStringLiteral("Documentos PDF (*.pdf)"));
    if (!chosen.isEmpty())
        summary.writePdf(chosen);
}

void FormPrinting::PrintFormato(const QString &billCode)
{
    const Run run(*this, ReportFormato);
    LoadVencimientosToPrint(billCode);
    ppDBPipeline1.setDataSource(dm->DataSourceVencimientosToPrint);
    ReportFormato.setPipeline(&ppDBPipeline1);
    ReportFormato.setTemplateFileName(templatePath(QStringLiteral("formato.rtm")));
    ReportFormato.loadTemplate();
    // The test page: one page only, always sent to the printer, with the format's positions on the
    // detail band and its margins and orientation; no amount check, stamp question or printed mark
    // is involved.
    ReportFormato.setPageLimit(1);
    ApplyFormatPositions(ReportFormato.detailBand());
    ReportFormato.setDeviceType(Report::DevicePrinter);
    ApplyFormatPageSetup(ReportFormato);
    ReportOutput::print(ReportFormato);
}

// The designer edits the format's layout without data; only the element
// positions come back from it.
void FormPrinting::ConfigFormato()
{
    const Run run(*this, ReportFormato);
    ppDBPipeline1.clearDataSource();
    ReportFormato.setPipeline(&ppDBPipeline1);
    ReportFormato.setTemplateFileName(templatePath(QStringLiteral("formato.rtm")));
    ReportFormato.loadTemplate();
    ReportFormato.setDeviceType(Report::DeviceScreen);
    ppDesigner1->setReport(&ReportFormato);
    ppDesigner1->setCaption(QStringLiteral("Modificando la disposición de los elementos"));
    ppDesigner1->setElementCaptions(ElementCaptions::all());
    ppDesigner1->setIcon(m_window->windowIcon());
    // Here the positions go to the page-header band, not to the detail band used when printing.
    ApplyFormatPositions(ReportFormato.pageHeaderBand());
    ppDesigner1->showModal();
    // Asked after the designer closes; No leaves the stored positions as they were.
    if (ConfirmMessage(QStringLiteral("¿Desea guardar la configuración de los elementos en el formato seleccionado?")))
        SaveFormatPositions();
}

void FormPrinting::ApplyFormatPositions(ReportBand *band)
{
    // A null band is skipped without reading the format code; otherwise a missing format throws
    // DatabaseError.
    if (band)
        FormatPositions::apply(*dm->TempQueries, currentFormatCode(), band);
}

void FormPrinting::DeleteFormatPositions()
{
    FormatPositions::remove(*dm->TempQueries, currentFormatCode());
}

void FormPrinting::SaveFormatPositions()
{
    const Report *report = ppDesigner1->report();
    const ReportBand *band = report ? report->firstBand() : nullptr;
    // The format code is read before the band check, so a missing format throws first; a designer
    // without a band deletes the format's stored positions and then throws ReportError.
    const QString format = currentFormatCode();
    if (!band) {
        DeleteFormatPositions();
        throw ReportError(QStringLiteral("El informe del diseñador no tiene ninguna banda cuyos elementos guardar."));
    }
    // A database failure while saving is shown and swallowed; any other failure propagates to the
    // caller.
    try {
        FormatPositions::save(*dm->TempQueries, format, *band);
    } catch (const DatabaseError &error) {
        ShowErrorMessage(error.message());
    }
}

// Margins and orientation belong to the format's test page; bills print with
// their template's own page setup.
void FormPrinting::ApplyFormatPageSetup(Report &report)
{
    const Dataset *formats = dm->DataSourceFormat->dataset();
    // With no current format row, all four margins become 0 and the orientation stays as the
    // template has it.
    if (formats->eof()) {
        report.setMarginTop(0);
        report.setMarginLeft(0);
        report.setMarginBottom(0);
        report.setMarginRight(0);
        return;
    }
    report.setMarginTop(formats->fieldValue(QStringLiteral("mtop")).toFloat());
    report.setMarginLeft(formats->fieldValue(QStringLiteral("mleft")).toFloat());
    report.setMarginBottom(formats->fieldValue(QStringLiteral("mbottom")).toFloat());
    report.setMarginRight(formats->fieldValue(QStringLiteral("mright")).toFloat());
    // A posicion of 0 means portrait; any other value means landscape.
    report.setOrientation(formats->fieldValue(QStringLiteral("posicion")).toInt() == 0
                              ? Report::PageOrientation::poPortrait
                              : Report::PageOrientation::poLandscape);
}
