#pragma once

#include "report/DataSourcePipeline.h"
#include "report/PreparedPage.h"
#include "report/Report.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class StampSummaryDocument;
struct InstalmentKey;
struct InstalmentStamp;
class ReportBand;
class ReportDesigner;
class TDataModule2;

// Everything that puts a bill on paper: the bill report and the format's test
// page over the instalments to print, the print format's element positions,
// and the designer where the user places them. Every run starts from the
// template file and ends, however it ends, with no report, pipeline or
// designer left set up for the next one.
class FormPrinting : public QObject
{
    Q_OBJECT

public:
    // The window lends the designer its icon.
    FormPrinting(TDataModule2 *dataModule, QWidget *window);
    ~FormPrinting() override;

    enum Destination { Printer = 0, Screen = 1, PdfFile = 2 };
    // Any destination other than the three keeps the template's own device.
    // A PDF goes to pdfFileName, or where the user says when that is empty.
    void PrintLetras(int destination, const QString &billCode, const QString &pdfFileName = QString());
    void LoadVencimientosToPrint(const QString &billCode);
    // One page of the bill on the current format's layout, with all of the
    // format's settings, so that the user can hold it against the blank form.
    void PrintFormato(const QString &billCode);
    // The designer over the format's layout; the positions are stored only
    // when the user says so.
    void ConfigFormato();

    // Moves the elements of the band's report to the current format's
    // positions; does nothing without a band.
    void ApplyFormatPositions(ReportBand *band);
    void DeleteFormatPositions();
    // Stores the elements of the designer's first band as the current
    // format's positions; a failed row is reported in an error box.
    void SaveFormatPositions();
    void ApplyFormatPageSetup(Report &report);

    // The folder holding design.rtm and formato.rtm; empty means where
    // ProgramFolders finds them.
    QString templateFolder() const { return m_templateFolder; }
    void setTemplateFolder(const QString &folder) { m_templateFolder = folder; }

    Report ReportLetras;
    Report ReportFormato;
    DataSourcePipeline ppDBPipeline1;
    ReportDesigner *ppDesigner1;

    // The stamp each loaded instalment's form must carry, in the order the
    // forms come out.
    QList<InstalmentStamp> stampsInPrintOrder() const;
    // The data texts cut on the forms, each named once ("- campo: «texto»").
    static QStringList cutTexts(const QList<PreparedPage> &pages);

    // Before forms print, the clerk confirms which stamped forms to load, in
    // which order; the summary can be printed or saved (offered as
    // summaryFileName in the documents folder) first. Cancelling aborts the
    // print silently.
    void confirmStampLoad(const StampSummaryDocument &summary, const QString &summaryFileName);
    // The path of a template file in the template folder.
    QString templatePath(const QString &fileName) const;

private:
    class Run;

    void confirmStampLoad(const QString &billCode);
    // Shows an error box and aborts when an instalment marked for printing
    // has an amount other than its bill's.
    void refuseAmountsOutOfStep() const;
    // Asks before printing forms on which a data text had to be cut;
    // aborts silently on No.
    void confirmCutTexts(const QString &billCode, const QList<PreparedPage> &pages) const;
    void printSummary(const StampSummaryDocument &summary);
    void saveSummary(const StampSummaryDocument &summary, const QString &fileName);
    // The instalments of the loaded print query, as printed.
    QList<InstalmentKey> loadedInstalments(const QString &billCode) const;
    QString currentFormatCode() const;

    TDataModule2 *const dm;
    QWidget *const m_window;
    QString m_templateFolder;
};
