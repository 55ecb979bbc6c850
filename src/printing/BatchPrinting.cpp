/*
 * Prints many bills' instalments in one run. print() reads the selected instalments and sorts
 * them, refuses any whose amount differs from its bill's, and asks the clerk to confirm the stamp
 * load. It then builds all forms through pages() in chunks under a cancellable progress dialog,
 * asks about texts cut on them, and sends them to the printer, a PDF file or a preview. Refusals
 * and declined questions throw OperationAborted; an empty selection or a cancelled progress dialog
 * returns false instead. Only a printer or PDF run can end with the instalments recorded as
 * printed.
 */
#include "printing/BatchPrinting.h"

#include "bills/StampDuty.h"
#include "bills/StampLoadList.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/DatabaseError.h"
#include "dataset/Money.h"
#include "dataset/OperationAborted.h"
#include "dataset/Query.h"
#include "dataset/SqlErrorText.h"
#include "dataset/StoredDateTime.h"
#include "dataset/Table.h"
#include "pagekit/Utils.h"
#include "printing/FormPrinting.h"
#include "printing/PrintQuery.h"
#include "printing/PrintedMark.h"
#include "printing/StampSummaryDocument.h"
#include "report/DataSourcePipeline.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/ReportGenerator.h"
#include "report/SubReportElement.h"
#include "reportwidgets/ReportOutput.h"
#include "reportwidgets/ReportPreview.h"

#include <QApplication>
#include <algorithm>
#include <tuple>
#include <QDate>
#include <QDir>
#include <QProgressDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

// Forms generated between two looks at the progress dialog's Cancel.
constexpr int FormsPerStep = 25;

// Only the first ten characters are parsed, so a stored value with a time after its date still
// gives that date; text in any other layout gives an invalid QDate.
QDate dateOf(const QVariant &stored)
{
    return QDate::fromString(stored.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// One instalment as read for the run: its own amount beside its bill's amount, which
// refuseAmountsOutOfStep compares, plus the currency and dates the stamp duty needs and the client
// the summary names.
struct BatchPrinting::Instalment
{
    InstalmentKey key;
    Money amount;
    Money billAmount;
    QString currency;
    QDate drawnOn;
    QDate dueDate;
    QString client;
};

BatchPrinting::BatchPrinting(TDataModule2 *dataModule, FormPrinting &printing)
    : dm(dataModule)
    , m_printing(printing)
{
}

// The instalments that still exist, in print order.
QList<BatchPrinting::Instalment> BatchPrinting::readInstalments(const QList<InstalmentKey> &instalments) const
{
    QList<Instalment> found;
    QSqlQuery query(dm->connection());
    // The statement is prepared once and only rebound for each key; a failed prepare or exec
    // throws DatabaseError with the SQL error's text.
    if (!query.prepare(QStringLiteral(
            "SELECT v.letra, v.linea, v.imp_venc, l.imp_venc, l.cod_moneda, l.fecha_lib, v.fecha_venc, l.nombre_cliente"
            " FROM vencimientos AS v JOIN vestamar AS l ON l.codigo = v.letra"
            " WHERE v.letra = ? AND v.linea = ?")))
        throw DatabaseError(sqlErrorText(query.lastError()));
    for (const InstalmentKey &key : instalments) {
        query.bindValue(0, key.bill);
        query.bindValue(1, key.line);
        if (!query.exec())
            throw DatabaseError(sqlErrorText(query.lastError()));
        // A key whose rows are gone is skipped without a word, and a key passed twice is read
        // twice.
        if (!query.next())
            continue;
        // Column 2 is the instalment's own amount and column 3 the bill's; both are stored as
        // whole ten-thousandths.
        found.append(Instalment{key, Money::fromTenThousandths(query.value(2).toLongLong()),
                                Money::fromTenThousandths(query.value(3).toLongLong()), query.value(4).toString(),
                                dateOf(query.value(5)), dateOf(query.value(6)), query.value(7).toString()});
    }
    // Sorting after reading makes the print order independent of the order the keys arrived in;
    // the stable sort keeps equal entries, such as a key passed twice, in reading order.
    std::stable_sort(found.begin(), found.end(), [](const Instalment &a, const Instalment &b) {
        return std::tie(a.dueDate, a.key.bill, a.key.line) < std::tie(b.dueDate, b.key.bill, b.key.line);
    });
    return found;
}

// As for one bill: two amounts on one legal document are never printed.
void BatchPrinting::refuseAmountsOutOfStep(const QList<Instalment> &instalments) const
{
    for (const Instalment &instalment : instalments) {
        if (instalment.amount == instalment.billAmount)
            continue;
        ShowErrorMessage(QStringLiteral("El importe del vencimiento %1 de la letra %2 (%3) no coincide con el de la letra (%4). "
                                        "Genere de nuevo los vencimientos de la letra antes de imprimirla.")
                             .arg(QString::number(instalment.key.line), QString::number(instalment.key.bill),
                                  instalment.amount.toString(2), instalment.billAmount.toString(2)));
        throw OperationAborted();
    }
}

// One stamp per instalment in print order, but each bill number and each client only once, in
// first-seen order, joined with commas for the summary's heading. The question itself, with its
// loop and its Cancel that throws OperationAborted, is FormPrinting's.
void BatchPrinting::confirmStampLoad(const QList<Instalment> &instalments)
{
    QList<InstalmentStamp> stamps;
    QStringList bills;
    QStringList clients;
    for (const Instalment &instalment : instalments) {
        stamps.append(StampDuty::forInstalment(instalment.amount, instalment.currency, instalment.drawnOn,
                                               instalment.dueDate));
        const QString bill = QString::number(instalment.key.bill);
        if (!bills.contains(bill))
            bills.append(bill);
        if (!clients.contains(instalment.client))
            clients.append(instalment.client);
    }
    const StampSummaryDocument summary(bills.join(QStringLiteral(", ")), clients.join(QStringLiteral(", ")),
                                       StampLoadList::forInstalments(stamps));
    m_printing.confirmStampLoad(summary, QStringLiteral("timbres-cartera.pdf"));
}

// As for one bill, a text cut on a form is named once before anything prints.
void BatchPrinting::confirmCutTexts(const QList<PreparedPage> &forms) const
{
    const QStringList cut = FormPrinting::cutTexts(forms);
    if (cut.isEmpty())
        return;
    if (!ConfirmMessage(QStringLiteral("En algunos efectos no caben en su recuadro, ni con la letra más pequeña, "
                                       "estos textos, que saldrán cortados:\n%1\n¿Desea imprimirlos de todos modos?")
                            .arg(cut.join(u'\n'))))
        throw OperationAborted();
}

// Builds its own query, data source, pipeline and report, so a batch shares no report state with
// single-bill printing; only the template path and the current format's positions come from
// m_printing.
QList<PreparedPage> BatchPrinting::pages(const QList<InstalmentKey> &inPrintOrder)
{
    Query forms(dm->connection());
    DataSource source(&forms);
    DataSourcePipeline pipeline;
    pipeline.setDataSource(&source);
    Report report;
    report.setPipeline(&pipeline);
    report.setTemplateFileName(m_printing.templatePath(QStringLiteral("design.rtm")));
    report.loadTemplate();
    const QList<SubReportElement *> subReports = report.subReports();
    // The format's positions go to the first sub-report's detail band, so a template without
    // sub-reports throws ReportError naming the template file.
    if (subReports.isEmpty())
        throw ReportError(QStringLiteral("La plantilla de letras \"%1\" no tiene ningún subinforme con los elementos de la letra.")
                              .arg(QDir::toNativeSeparators(report.templateFileName())));
    m_printing.ApplyFormatPositions(subReports.first()->report()->detailBand());

    QProgressDialog progress(QStringLiteral("Preparando los efectos..."), QStringLiteral("Cancelar"), 0,
                             int(inPrintOrder.size()), QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("batchProgress"));
    progress.setWindowTitle(QStringLiteral("Imprimir seleccionados"));
    progress.setWindowModality(Qt::ApplicationModal);
    // Reaching the end must not forget a Cancel pressed on the way there.
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.show();
    QList<PreparedPage> pages;
    // Each step opens the print statement for at most FormsPerStep keys and appends their
    // generated pages. With 60 keys the steps start at 0, 25 and 50, and the last takes the
    // remaining 10.
    for (qsizetype done = 0; done < inPrintOrder.size(); done += FormsPerStep) {
        progress.setValue(int(done));
        // The Cancel button is heard between steps, however short the run.
        QCoreApplication::processEvents();
        // A Cancel drops every page made so far.
        if (progress.wasCanceled())
            return {};
        forms.setSql(PrintQuery::statement(inPrintOrder.mid(done, FormsPerStep)));
        forms.open();
        pages += ReportGenerator::generate(report);
        forms.close();
    }
    // Set to the maximum after the loop so the bar shows completion; a Cancel pressed during the
    // last step is still caught by the check that follows.
    progress.setValue(int(inPrintOrder.size()));
    if (progress.wasCanceled())
        return {};
    return pages;
}

bool BatchPrinting::print(int destination, const QList<InstalmentKey> &instalments)
{
    const QList<Instalment> found = readInstalments(instalments);
    // Only when none of the selected keys still matches a row is the clerk told; any other missing
    // key is left out quietly.
    if (found.isEmpty()) {
        ShowInfoMessage(QStringLiteral("No hay ningún efecto seleccionado para imprimir."));
        return false;
    }
    // Both checks run before any form is generated; a refusal or a Cancel throws OperationAborted
    // out of print.
    refuseAmountsOutOfStep(found);
    confirmStampLoad(found);

    // The keys are taken from the sorted instalments, so the forms come out in due-date order,
    // then bill and line.
    QList<InstalmentKey> inPrintOrder;
    for (const Instalment &instalment : found)
        inPrintOrder.append(instalment.key);
    const QList<PreparedPage> forms = pages(inPrintOrder);
    // Empty means the progress dialog was cancelled or no page came out; nothing has been sent.
    if (forms.isEmpty())
        return false;
    confirmCutTexts(forms);

    // The count in the title is of instalments found, not of keys passed in.
    const QString title = QStringLiteral("Cartera: %1 efectos").arg(found.size());
    const QString proposed = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .filePath(QStringLiteral("cartera.pdf"));
    // A preview leaves sent false, so this call records nothing after a preview.
    bool sent = false;
    if (destination == FormPrinting::Printer) {
        sent = ReportOutput::printPages(forms, title);
    } else if (destination == FormPrinting::PdfFile) {
        sent = ReportOutput::savePdf(forms, QString(), proposed, title);
    } else {
        ReportPreview preview(forms, title, proposed, QApplication::activeWindow());
        preview.exec();
    }
    // The clerk is asked about the printed marks only when the forms were sent; the keys recorded
    // are the sorted ones.
    return sent && PrintedMark::confirmAndRecord(dm->connection(), inPrintOrder, dm->ADOTableLineaLetra);
}
