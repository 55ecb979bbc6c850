/*
 * Sets up the bill print menu and runs the main window's template prints. Each menu entry calls
 * PrintLetras with its destination inside runGuarded. PrintLetras loads the current bill's
 * instalments into ADOQueryVencimientosToPrint and feeds them through ppDBPipeline1 to design.rtm.
 * It then places the first subreport's elements at the format's positions, prints, and clears the
 * pipeline, report and designer.
 */
#include "app/UVisual.h"

#include "app/GeneralErrorHandler.h"
#include "app/Utils.h"
#include "data/UdataModule.h"
#include "dataset/Query.h"
#include "printing/PrintQuery.h"
#include "report/DesignerWindow.h"
#include "report/ReportDesigner.h"
#include "report/ReportError.h"
#include "report/ReportOutput.h"
#include "report/SubReportElement.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QMenu>

#include <exception>

void TfrmVestamar::setupPrinting()
{
    ppDesigner1 = new ReportDesigner(this);
    ppDesigner1->setObjectName(QStringLiteral("ppDesigner1"));
    Letraspopprint = new QMenu(this);
    Letraspopprint->setObjectName(QStringLiteral("Letraspopprint"));
    const struct
    {
        const char *name;
        QString text;
        // The values 0, 1 and 2 match the cases of PrintLetras's switch: printer, screen and PDF.
        int destination;
    } items[] = {
        {"Impresora1", QStringLiteral("&Impresora"), 0},
        {"Vistaprevia1", QStringLiteral("&Vista previa"), 1},
        {"PDF1", QStringLiteral("&PDF..."), 2},
    };
    for (const auto &item : items) {
        QAction *action = Letraspopprint->addAction(item.text);
        action->setObjectName(QString::fromLatin1(item.name));
        const int destination = item.destination;
        // The destination is copied into the lambda, so each action keeps its own value after the
        // loop ends.
        connect(action, &QAction::triggered, this, [this, destination] {
            runGuarded([this, destination] { PrintLetras(destination); });
        });
    }
}

QString TfrmVestamar::templatePath(const QString &fileName) const
{
    // An empty folder means the executable's folder, so with no folder set, "design.rtm" resolves
    // to a file next to the program.
    const QString folder = m_templateFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_templateFolder;
    return QDir(folder).filePath(fileName);
}

void TfrmVestamar::PrintLetraExecute()
{
    Letraspopprint->popup(QCursor::pos());
}

void TfrmVestamar::LoadVencimientosToPrint(const QString &billCode)
{
    Query *query = dm->ADOQueryVencimientosToPrint;
    try {
        query->close();
        query->setSql(QString());
        // PrintQuery::statement refuses a code that is not a whole number by throwing
        // DatabaseError.
        query->setSql(PrintQuery::statement(billCode));
        query->open();
        ShowPlainMessage(QStringLiteral("Se han encontrado %1 para imprimir").arg(QString::number(query->recordCount())));
        // The count is shown even when it is zero; first() runs only when there are rows.
        if (!query->eof())
            query->first();
    } catch (const std::exception &) {
        ShowErrorMessage(QStringLiteral("No se pudo cargar los vencimientos a imprimir"));
    }
}

// Every print starts from the template file, so that nothing of one print but
// the device setting reaches the next. A failed load of the instalments still
// prints: the report then shows what it shows without data.
void TfrmVestamar::PrintLetras(int destination)
{
    ReportLetras.reset();
    LoadVencimientosToPrint(pageLetras.cxDBTextEditCodigoLetra->text());
    ppDBPipeline1.setDataSource(dm->DataSourceVencimientosToPrint);
    ReportLetras.setPipeline(&ppDBPipeline1);
    ReportLetras.setTemplateFileName(templatePath(QStringLiteral("design.rtm")));
    ReportLetras.loadTemplate();

    const QList<SubReportElement *> subReports = ReportLetras.subReports();
    if (subReports.isEmpty())
        throw ReportError(QStringLiteral("La plantilla de letras \"%1\" no tiene ningún subinforme con los elementos de la letra.")
                              .arg(QDir::toNativeSeparators(ReportLetras.templateFileName())));
    // Only the first subreport's detail band is passed on, but the names are still looked up in
    // that subreport's whole report.
    ApplyFormatPositions(subReports.first()->report()->detailBand());

    switch (destination) {
    case 0:
        ReportLetras.setDeviceType(Report::DevicePrinter);
        break;
    case 1:
        ReportLetras.setDeviceType(Report::DeviceScreen);
        break;
    case 2:
        ReportLetras.setDeviceType(Report::DevicePdf);
        break;
    // Any other value keeps the device the template was loaded with.
    default:
        break;
    }
    ReportOutput::print(ReportLetras);

    // The pipeline is detached before the report is reset, and the designer drops any report it
    // was given.
    ppDBPipeline1.clearDataSource();
    ReportLetras.clearPipeline();
    ReportLetras.reset();
    ppDesigner1->clearReport();
}
