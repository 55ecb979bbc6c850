#include "app/UVisual.h"

#include "app/Utils.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/Dataset.h"
#include "report/DesignerWindow.h"
#include "report/ReportDesigner.h"
#include "report/ReportOutput.h"

// Margins and orientation belong to the format's test page; bills print with
// their template's own page setup.
void TfrmVestamar::ApplyFormatPageSetup(Report &report)
{
    const Dataset *formats = dm->DataSourceFormat->dataset();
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
    report.setOrientation(formats->fieldValue(QStringLiteral("posicion")).toInt() == 0
                              ? Report::PageOrientation::poPortrait
                              : Report::PageOrientation::poLandscape);
}

// One page of the current bill on the format's layout, with all of the
// format's settings, so that the user can hold it against the blank form.
void TfrmVestamar::PrintFormatoExecute()
{
    LoadVencimientosToPrint(pageLetras.cxDBTextEditCodigoLetra->text());
    ppDBPipeline1.setDataSource(dm->DataSourceVencimientosToPrint);
    ReportFormato.setPipeline(&ppDBPipeline1);
    ReportFormato.setTemplateFileName(templatePath(QStringLiteral("formato.rtm")));
    ReportFormato.loadTemplate();
    ReportFormato.setPageLimit(1);
    ApplyFormatPositions(ReportFormato.detailBand());
    ReportFormato.setDeviceType(Report::DevicePrinter);
    ApplyFormatPageSetup(ReportFormato);
    ReportOutput::print(ReportFormato);

    ppDBPipeline1.clearDataSource();
    ReportFormato.clearPipeline();
    ReportFormato.reset();
    ppDesigner1->clearReport();
}

// The designer edits the format's layout without data; only the element
// positions come back from it, and only when the user says so.
void TfrmVestamar::ConfigFormatoExecute()
{
    ppDBPipeline1.clearDataSource();
    ReportFormato.setPipeline(&ppDBPipeline1);
    ReportFormato.setTemplateFileName(templatePath(QStringLiteral("formato.rtm")));
    ReportFormato.loadTemplate();
    ReportFormato.setDeviceType(Report::DeviceScreen);
    ppDesigner1->setReport(&ReportFormato);
    ppDesigner1->setCaption(QStringLiteral("Modificando la disposición de los elementos"));
    ppDesigner1->setIcon(windowIcon());
    ApplyFormatPositions(ReportFormato.pageHeaderBand());
    ppDesigner1->showModal();
    if (ConfirmMessage(QStringLiteral("Desea guardar la configuración de los elementos en el formato seleccionado?")))
        SaveFormatPositions();

    ppDBPipeline1.clearDataSource();
    ReportFormato.clearPipeline();
    ReportFormato.reset();
    ppDesigner1->clearReport();
}
