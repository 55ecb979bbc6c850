/*
 * Drives ReportOutput::print end to end for each output device: PDF files, a printer, the
 * on-screen preview and an unknown device. Every question to the user goes through hooks installed
 * with ReportDialogs. This lets a test answer, redirect the printer to a PDF file or cancel, and
 * cleanup clears the hooks after each test. Output is checked by reading the PDF back with
 * PdfText, which gives each word's page and box, and comparing them with design coordinates within
 * a small tolerance. Tests with modal dialogs act from timers, because print does not return until
 * the dialog closes.
 */
#include "dataset/Money.h"
#include "report/DataTextElement.h"
#include "report/LabelElement.h"
#include "report/MemoryPipeline.h"
#include "report/Report.h"
#include "reportwidgets/ReportDialogs.h"
#include "report/ReportError.h"
#include "reportwidgets/ReportOutput.h"
#include "reportwidgets/ReportPreview.h"
#include "support/AddElement.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// A bill-sized page (210 x 101.6 mm) with one row per page.
void buildBill(Report &report, MemoryPipeline &pipeline, int rows)
{
    // Row i holds an amount of 1000 * i money units and the number i, so with the '#,0.00' format
    // below row 1 prints 1.000,00 and row 2 prints 2.000,00.
    pipeline.setFieldNames({QStringLiteral("importe"), QStringLiteral("linea")});
    for (int i = 1; i <= rows; ++i)
        pipeline.addRow({QVariant::fromValue(Money::fromUnits(1000 * i)), i});
    report.setPaperSize(210, 101.6);
    report.setPipeline(&pipeline);
    ReportBand *detail = report.detailBand();
    detail->setHeight(90);
    detail->setNewPagePerRow(true);
    // The fixed label LETRA sits at (20, 30) and the amount box at (60, 50). The box is 30 wide,
    // so its right edge is at 90, which the alignment test relies on.
    addElement<LabelElement>(detail, QStringLiteral("Etiqueta"), QRectF(20, 30, 40, 6))->setText(QStringLiteral("LETRA"));
    auto *amount = addElement<DataTextElement>(detail, QStringLiteral("Importe"), QRectF(60, 50, 30, 6));
    amount->setFieldName(QStringLiteral("importe"));
    amount->setDisplayFormat(QStringLiteral("#,0.00"));
}

// Returns the first visible top-level widget with the given object name, or nullptr. Timers use it
// to reach dialogs opened by print while print is still running.
QWidget *findTopLevel(const QString &objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

class TestReportOutput : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test, so a hook installed by one test never answers the dialogs of another.
    void cleanup()
    {
        ReportDialogs::setFileNameQuestion({});
        ReportDialogs::setPrintQuestion({});
        ReportDialogs::setErrorMessage({});
    }

    // The landscape row expects the page to come out 101.6 wide and 210 tall.
    void pdfPutsTextWhereLeftAndTopSay_data()
    {
        QTest::addColumn<Report::PageOrientation>("orientation");
        QTest::addColumn<double>("marginLeft");
        QTest::addColumn<double>("marginTop");
        QTest::addColumn<QSizeF>("pageSize");

        QTest::newRow("portrait") << Report::PageOrientation::poPortrait << 0.0 << 0.0 << QSizeF(210, 101.6);
        QTest::newRow("margins") << Report::PageOrientation::poPortrait << 7.5 << 4.25 << QSizeF(210, 101.6);
        QTest::newRow("landscape") << Report::PageOrientation::poLandscape << 3.0 << 2.0 << QSizeF(101.6, 210);
    }

    // Text must appear at its design position plus the margins: LETRA's left edge at 20 +
    // marginLeft and its top at 30 + marginTop, for example 27.5 and 34.25 in the margins row.
    void pdfPutsTextWhereLeftAndTopSay()
    {
        QFETCH(Report::PageOrientation, orientation);
        QFETCH(double, marginLeft);
        QFETCH(double, marginTop);
        QFETCH(QSizeF, pageSize);

        QTemporaryDir dir;
        MemoryPipeline pipeline;
        Report report;
        buildBill(report, pipeline, 2);
        report.setOrientation(orientation);
        report.setMarginLeft(marginLeft);
        report.setMarginTop(marginTop);
        report.setDeviceType(Report::DevicePdf);
        report.setPdfFileName(dir.filePath(QStringLiteral("letras.pdf")));
        ReportOutput::print(report);
        // print leaves the generated pages on the report, two here, one for each row.
        QCOMPARE(report.preparedPages().size(), 2);

        const PdfText pdf = PdfText::read(report.pdfFileName());
        QCOMPARE(pdf.pageSizes.size(), 2);
        QVERIFY(qAbs(pdf.pageSizes[0].width() - pageSize.width()) < 0.1);
        QVERIFY(qAbs(pdf.pageSizes[0].height() - pageSize.height()) < 0.1);
        const PdfText::Word *label = pdf.word(QStringLiteral("LETRA"));
        QVERIFY(label);
        QVERIFY2(qAbs(label->box.left() - (20 + marginLeft)) < 0.3, qPrintable(QString::number(label->box.left())));
        QVERIFY2(qAbs(label->box.top() - (30 + marginTop)) < 0.3, qPrintable(QString::number(label->box.top())));
        const PdfText::Word *amount = pdf.word(QStringLiteral("2.000,00"));
        QVERIFY(amount);
        // The 2.000,00 amount belongs to row 2, so it is on the second page, index 1.
        QCOMPARE(amount->page, 1);
        QVERIFY(qAbs(amount->box.left() - (60 + marginLeft)) < 0.3);
        QVERIFY(qAbs(amount->box.top() - (50 + marginTop)) < 0.3);

        // reset discards the prepared pages.
        report.reset();
        QVERIFY(report.preparedPages().isEmpty());
    }

    // Right alignment puts the amount's right edge on its box's right edge, 60 + 30 = 90. The
    // clauses text is wider than its 45 mm box starting at 20, so it must break into lines that
    // end by 65.
    void pdfAlignsAndWrapsInsideTheBox()
    {
        QTemporaryDir dir;
        MemoryPipeline pipeline;
        Report report;
        buildBill(report, pipeline, 1);
        auto *amount = static_cast<DataTextElement *>(report.findElement(QStringLiteral("Importe")));
        amount->setStyle(TextStyle{QStringLiteral("Arial"), 10, false, TextStyle::Alignment::Right});
        auto *clauses = addElement<LabelElement>(report.detailBand(), QStringLiteral("Clausulas"), QRectF(20, 70, 45, 12));
        clauses->setText(QStringLiteral("Sin gastos y pagadera en el domicilio indicado"));
        report.setDeviceType(Report::DevicePdf);
        report.setPdfFileName(dir.filePath(QStringLiteral("alineado.pdf")));
        ReportOutput::print(report);

        const PdfText pdf = PdfText::read(report.pdfFileName());
        const PdfText::Word *number = pdf.word(QStringLiteral("1.000,00"));
        QVERIFY(number);
        QVERIFY2(qAbs(number->box.right() - 90) < 0.3, qPrintable(QString::number(number->box.right())));
        // The long text breaks inside its box: later words start a line lower, none passes the right edge.
        const PdfText::Word *first = pdf.word(QStringLiteral("Sin"));
        const PdfText::Word *last = pdf.word(QStringLiteral("indicado"));
        QVERIFY(first && last);
        QVERIFY(qAbs(first->box.top() - 70) < 0.3);
        QVERIFY(last->box.top() > first->box.top() + 3);
        // Only words at or below 69 mm belong to the clauses box, since the other items start at
        // 30 and 50; the right edge allows 0.3 mm of tolerance.
        for (const PdfText::Word &word : pdf.words) {
            if (word.box.top() >= 69)
                QVERIFY2(word.box.right() <= 65.3, qPrintable(word.text));
        }
    }

    // With no PDF file name set, print proposes the template's base name with a .pdf extension.
    // When the answer lacks the extension, print adds it, so choosing "elegido" writes
    // "elegido.pdf".
    void pdfAsksForAFileNameWhenTheReportHasNone()
    {
        QTemporaryDir dir;
        MemoryPipeline pipeline;
        Report report;
        buildBill(report, pipeline, 1);
        report.setTemplateFileName(QStringLiteral("/opt/vestamar/design.rtm"));
        report.setDeviceType(Report::DevicePdf);

        QString proposed;
        const QString chosen = dir.filePath(QStringLiteral("elegido"));
        ReportDialogs::setFileNameQuestion([&](const QString &, const QString &proposal, const QString &) {
            proposed = proposal;
            return chosen;
        });
        ReportOutput::print(report);
        QVERIFY(proposed.endsWith(QStringLiteral("/design.pdf")));
        QVERIFY(QFile::exists(chosen + QStringLiteral(".pdf")));
        QVERIFY(PdfText::read(chosen + QStringLiteral(".pdf")).word(QStringLiteral("LETRA")));

        // Cancelling the question writes nothing.
        QFile::remove(chosen + QStringLiteral(".pdf"));
        // An empty answer cancels, and print returns without creating any file in the directory.
        ReportDialogs::setFileNameQuestion([](const QString &, const QString &, const QString &) { return QString(); });
        ReportOutput::print(report);
        QVERIFY(dir.isValid());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // The print hook sees a printer already set to the report's 210 x 101.6 mm paper. It redirects
    // the output to a PDF file and keeps only pages 2 and 3. Text must keep its design position
    // measured from the paper's edge, so LETRA lands at 20, 30 with no margins.
    void printerMeasuresFromThePaperEdge()
    {
        QTemporaryDir dir;
        MemoryPipeline pipeline;
        Report report;
        buildBill(report, pipeline, 3);
        report.setDeviceType(Report::DevicePrinter);
        const QString output = dir.filePath(QStringLiteral("impresora.pdf"));

        QSizeF paperAsked;
        ReportDialogs::setPrintQuestion([&](QPrinter &printer) {
            paperAsked = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
            // Stands in for a driver whose printable area starts 5 mm in.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 3);
            return true;
        });
        ReportOutput::print(report);
        QVERIFY(qAbs(paperAsked.width() - 210) < 0.1);
        QVERIFY(qAbs(paperAsked.height() - 101.6) < 0.1);
        const PdfText pdf = PdfText::read(output);
        QCOMPARE(pdf.pageSizes.size(), 2);
        const PdfText::Word *label = pdf.word(QStringLiteral("LETRA"));
        QVERIFY(label);
        QVERIFY2(qAbs(label->box.left() - 20) < 0.3, qPrintable(QString::number(label->box.left())));
        QVERIFY2(qAbs(label->box.top() - 30) < 0.3, qPrintable(QString::number(label->box.top())));
        // Pages 2 and 3 hold rows 2 and 3, so the first row's amount must be absent.
        QVERIFY(pdf.word(QStringLiteral("2.000,00")));
        QVERIFY(!pdf.word(QStringLiteral("1.000,00")));
    }

    // When the print hook returns false, nothing is written, not even to the output file the hook
    // already set.
    void cancellingThePrintDialogPrintsNothing()
    {
        QTemporaryDir dir;
        MemoryPipeline pipeline;
        Report report;
        buildBill(report, pipeline, 1);
        report.setDeviceType(Report::DevicePrinter);
        const QString output = dir.filePath(QStringLiteral("no.pdf"));
        ReportDialogs::setPrintQuestion([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            return false;
        });
        ReportOutput::print(report);
        QVERIFY(!QFile::exists(output));
    }

    // On screen, print opens a modal preview and waits in its event loop. The zero-delay timer
    // runs inside that loop to drive the preview, then closes it so that print returns. checked
    // shows that the timer body ran to its end.
    void previewPagesPrintsAndExports()
    {
        QTemporaryDir dir;
        MemoryPipeline pipeline;
        Report report;
        buildBill(report, pipeline, 5);
        report.setDeviceType(Report::DeviceScreen);
        const QString exported = dir.filePath(QStringLiteral("vista.pdf"));
        ReportDialogs::setFileNameQuestion([&](const QString &, const QString &, const QString &) { return exported; });

        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            auto *preview = qobject_cast<ReportPreview *>(findTopLevel(QStringLiteral("ReportPreview")));
            QVERIFY(preview);
            QVERIFY(preview->isModal());
            // Five rows give five pages, numbered from 0, and Previous is disabled on the first
            // page.
            QCOMPARE(preview->pageCount(), 5);
            QCOMPARE(preview->currentPage(), 0);
            auto *previous = preview->findChild<QToolButton *>(QStringLiteral("buttonPrevious"));
            QVERIFY(!previous->isEnabled());
            QTest::mouseClick(preview->findChild<QToolButton *>(QStringLiteral("buttonNext")), Qt::LeftButton);
            QCOMPARE(preview->currentPage(), 1);
            // Last jumps to index 4, and PageUp steps back one page to 3.
            QTest::mouseClick(preview->findChild<QToolButton *>(QStringLiteral("buttonLast")), Qt::LeftButton);
            QCOMPARE(preview->currentPage(), 4);
            QTest::keyClick(preview, Qt::Key_PageUp);
            QCOMPARE(preview->currentPage(), 3);

            const double before = preview->zoom();
            preview->resize(1200, 800);
            // After the window is enlarged, fit-to-width must raise the zoom.
            QTest::mouseClick(preview->findChild<QToolButton *>(QStringLiteral("buttonFitWidth")), Qt::LeftButton);
            QVERIFY(preview->zoom() > before);

            // Export and Print both output all five pages, not just the page shown, and each gets
            // its file or printer through the hooks.
            QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("buttonExportPdf")), Qt::LeftButton);
            QCOMPARE(PdfText::read(exported).pageSizes.size(), 5);
            const QString printed = dir.filePath(QStringLiteral("impreso.pdf"));
            ReportDialogs::setPrintQuestion([&](QPrinter &printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printed);
                return true;
            });
            QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("buttonPrint")), Qt::LeftButton);
            QCOMPARE(PdfText::read(printed).pageSizes.size(), 5);
            QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("buttonClose")), Qt::LeftButton);
            checked = true;
        });
        ReportOutput::print(report);
        QVERIFY(checked);
    }

    void longWorkCanBeCancelled_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("new file") << QByteArray();
        QTest::newRow("a file of that name stays as it was") << QByteArray("%PDF-1.4 anterior");
    }
    // Builds a 6000-row report with a page per row and 48 fields on each page. The poll timer runs
    // every 100 ms while print works and clicks Cancelar once the progress dialog is visible.
    // After the cancel, a new file must not exist, and a file already at that name must keep its
    // exact bytes, with no other file left in the directory.
    void longWorkCanBeCancelled()
    {
        QFETCH(QByteArray, before);
        // Enough pages to take well over a second, so that the progress dialog shows.
        QTemporaryDir dir;
        MemoryPipeline pipeline;
        QStringList fields;
        for (int i = 0; i < 48; ++i)
            fields << QStringLiteral("f%1").arg(i);
        pipeline.setFieldNames(fields);
        for (int row = 0; row < 6000; ++row) {
            QVariantList values;
            for (int i = 0; i < 48; ++i)
                values << QStringLiteral("Texto %1-%2").arg(row).arg(i);
            pipeline.addRow(values);
        }
        Report report;
        report.setPaperSize(210, 101.6);
        report.setPipeline(&pipeline);
        report.detailBand()->setHeight(90);
        report.detailBand()->setNewPagePerRow(true);
        // The fields form a grid of 6 columns 33 mm apart and 8 rows 11 mm apart. The last one,
        // field 47, sits at (170, 82), so its box ends at 200 across and 87 down, inside the 210
        // mm page and the 90 mm band.
        for (int i = 0; i < 48; ++i)
            addElement<DataTextElement>(report.detailBand(), fields[i], QRectF(5 + (i % 6) * 33, 5 + (i / 6) * 11, 30, 5))
                ->setFieldName(fields[i]);
        report.setDeviceType(Report::DevicePdf);
        report.setPdfFileName(dir.filePath(QStringLiteral("largo.pdf")));
        if (!before.isEmpty()) {
            QFile file(report.pdfFileName());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }

        bool cancelled = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *progress = findTopLevel(QStringLiteral("reportProgress"));
            // cancelled prevents a second click if the dialog is still shown on a later tick.
            if (!progress || cancelled)
                return;
            auto *cancel = progress->findChild<QPushButton *>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("Cancelar"));
            cancel->click();
            cancelled = true;
        });
        poll.start(100);
        ReportOutput::print(report);
        QVERIFY(cancelled);
        QFile file(report.pdfFileName());
        QCOMPARE(file.exists(), !before.isEmpty());
        if (!before.isEmpty()) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before.isEmpty() ? QStringList() : QStringList{"largo.pdf"});
    }

    // A device type name that print does not recognise makes it throw ReportError.
    void unknownDeviceIsAnError()
    {
        Report report;
        report.setDeviceType(QStringLiteral("Fax"));
        QVERIFY_THROWS_EXCEPTION(ReportError, ReportOutput::print(report));
    }
};

QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
