// Report engine speed: a thousand one-page bills of 48 fields each to a PDF,
// against a bare QPdfWriter loop drawing the same texts, and the time the
// preview takes to show the first page of that report.
#include "dataset/Money.h"
#include "report/DataTextElement.h"
#include "report/MemoryPipeline.h"
#include "reportwidgets/PdfDevice.h"
#include "report/Report.h"
#include "report/ReportGenerator.h"
#include "reportwidgets/ReportPreview.h"
#include "report/ReportRenderer.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Process CPU time in milliseconds: other programs sharing the machine
// disturb it far less than the wall clock.
class CpuTimer
{
public:
    // The start is read once, at construction. Every call to elapsed measures from that same
    // point, so two reads of one timer give cumulative times.
    CpuTimer() : m_start(std::clock()) {}
    // Ticks are scaled to milliseconds and truncated. For example, on a platform where
    // CLOCKS_PER_SEC is 1000000, 2500400 ticks give 2500 ms.
    qint64 elapsed() const { return qint64((std::clock() - m_start) * 1000.0 / CLOCKS_PER_SEC); }

private:
    std::clock_t m_start;
};

// One page is printed per row, so this is also the number of pages each run produces.
constexpr int Rows = 1000;
// This is six columns of eight lines, the grid that fieldBox lays out.
constexpr int Fields = 48;
// The count is odd, so median takes the single middle result, the fourth of seven.
constexpr int Runs = 7;
// The size is in millimetres, as bareLoop's QPageSize::Millimeter reads it. The detail band of 95
// fits inside the height of 101.6.
const QSizeF Paper(210, 101.6);

QString fieldName(int i)
{
    // The same name serves as the pipeline's column name and as each element's field name, which
    // is how an element finds its value.
    return QStringLiteral("campo%1").arg(i);
}

QRectF fieldBox(int i)
{
    // Six columns of eight lines, as the boxes of a bill form spread.
    return QRectF(5 + (i % 6) * 33.0, 5 + (i / 6) * 11.0, 30, 5);
}

// Each row cycles through three value types by field index: i % 8 == 0 is Money, i % 8 == 1 is a
// date, and the rest are text.
void fillPipeline(MemoryPipeline &pipeline)
{
    QStringList names;
    for (int i = 0; i < Fields; ++i)
        names << fieldName(i);
    pipeline.setFieldNames(names);
    for (int row = 0; row < Rows; ++row) {
        QVariantList values;
        for (int i = 0; i < Fields; ++i) {
            // For example, row 2, field 16 gets 123456789 * 3 + 16 = 370370383. This is the same i
            // % 8 == 0 test that buildReport uses to format these fields.
            if (i % 8 == 0)
                values << QVariant::fromValue(Money::fromTenThousandths(123456789LL * (row + 1) + i));
            else if (i % 8 == 1)
                values << QDate(2024, 1, 1).addDays(row + i);
            else
                values << QStringLiteral("Texto %1-%2").arg(row).arg(i);
        }
        // The row's values are in the order of the names set above.
        pipeline.addRow(values);
    }
}

// The band is taller than the rows of fields and starts a new page per row, so generation yields
// Rows pages.
void buildReport(Report &report, MemoryPipeline &pipeline)
{
    report.setPaperSize(Paper.width(), Paper.height());
    // The report keeps a pointer to the pipeline. In main the pipeline is declared first, so it
    // outlives the report.
    report.setPipeline(&pipeline);
    ReportBand *detail = report.detailBand();
    detail->setHeight(95);
    detail->setNewPagePerRow(true);
    for (int i = 0; i < Fields; ++i) {
        auto field = std::make_unique<DataTextElement>();
        field->setUserName(fieldName(i));
        field->setFieldName(fieldName(i));
        field->setGeometry(fieldBox(i));
        // Only the Money columns get a number format. Dates and texts keep the element's default.
        if (i % 8 == 0)
            field->setDisplayFormat(QStringLiteral("#,0.00"));
        detail->addElement(std::move(field));
    }
}

// The floor: the same texts drawn straight onto a QPdfWriter.
qint64 bareLoop(const QString &fileName, const QList<PreparedPage> &pages)
{
    // The timer starts before the writer exists, so file creation is counted here just as
    // PdfDevice::write counts it for the engine.
    CpuTimer timer;
    QPdfWriter writer(fileName);
    // An exact page size with zero margins lets millimetre positions map straight onto the page.
    writer.setPageLayout(QPageLayout(QPageSize(Paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    // This converts millimetres to device dots. For example, a logical DPI of 1200 gives about
    // 47.24 dots per mm.
    const double dotsPerMm = writer.logicalDpiX() / 25.4;
    // A single font from a default TextStyle is set once and used for every item.
    painter.setFont(ReportRenderer::font(TextStyle(), dotsPerMm, writer));
    // drawText at a point places the baseline, while item.rect.top() is the top of the box, so the
    // ascent moves the text down into it.
    const double ascent = painter.fontMetrics().ascent();
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // A new page is started before every page except the first, so the file has exactly
        // pages.size() pages.
        if (p > 0)
            writer.newPage();
        for (const PreparedItem &item : pages.at(p).items) {
            painter.drawText(QPointF(item.rect.left() * dotsPerMm, item.rect.top() * dotsPerMm + ascent), item.text);
        }
    }
    // Ending the painter finishes the file before the timer is read, so the writing is included in
    // the time.
    painter.end();
    return timer.elapsed();
}

// The list is taken by value, so sorting leaves the caller's list as it was. With 7 values, index
// 7 / 2 = 3 is the middle one.
qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    // The preview window below needs a QApplication.
    QApplication app(argc, argv);
    // The temporary folder and both PDFs in it are deleted when dir goes out of scope.
    QTemporaryDir dir;
    MemoryPipeline pipeline;
    fillPipeline(pipeline);
    Report report;
    buildReport(report, pipeline);

    QList<qint64> generation, engine, bare;
    qint64 engineSize = 0;
    qint64 bareSize = 0;
    QList<PreparedPage> pages;
    for (int run = 0; run < Runs; ++run) {
        // A single timer covers both steps, so the engine figure includes generation rather than
        // only the PDF writing.
        CpuTimer timer;
        pages = ReportGenerator::generate(report);
        generation << timer.elapsed();
        const QString engineFile = dir.filePath(QStringLiteral("engine.pdf"));
        PdfDevice::write(pages, engineFile, QStringLiteral("bench"));
        engine << timer.elapsed();
        // Only the last run's file size is kept and printed.
        engineSize = QFileInfo(engineFile).size();

        const QString bareFile = dir.filePath(QStringLiteral("bare.pdf"));
        // The bare loop draws the pages this run just generated, so its time leaves generation
        // out.
        bare << bareLoop(bareFile, pages);
        bareSize = QFileInfo(bareFile).size();
    }

    QList<qint64> preview;
    for (int run = 0; run < Runs; ++run) {
        // This is wall-clock time, unlike the CPU times above, and it covers generation, window
        // creation and painting.
        QElapsedTimer timer;
        timer.start();
        const QList<PreparedPage> shown = ReportGenerator::generate(report);
        ReportPreview window(shown, QStringLiteral("bench"), QString());
        window.resize(1000, 700);
        window.show();
        // repaint() paints right away instead of queuing, so the first page has been drawn before
        // the timer is read.
        window.repaint();
        preview << timer.elapsed();
    }

    // The page count is taken from the last run's generation.
    std::printf("Report engine: %d rows x %d fields, one page per row (%lld pages), median of %d runs, CPU time\n", Rows, Fields,
                static_cast<long long>(pages.size()), Runs);
    std::printf("  generation into prepared pages: %6lld ms\n", static_cast<long long>(median(generation)));
    // Dividing by Rows gives a per-page time because each row makes one page.
    std::printf("  engine, generation + PDF:       %6lld ms  (%.2f ms a page)  %8lld bytes\n",
                static_cast<long long>(median(engine)), median(engine) / double(Rows),
                static_cast<long long>(engineSize));
    std::printf("  bare QPdfWriter loop:           %6lld ms  (%.2f ms a page)  %8lld bytes\n",
                static_cast<long long>(median(bare)), median(bare) / double(Rows), static_cast<long long>(bareSize));
    // qMax keeps the divisor at least 1 when the bare median truncates to 0 ms.
    std::printf("  engine / bare:                  %6.2f  (aim: at most 1.5)\n",
                median(engine) / double(qMax<qint64>(1, median(bare))));
    std::printf("  preview, first page shown:      %6lld ms  wall clock, generation included (aim: under 200 ms)\n",
                static_cast<long long>(median(preview)));
    return 0;
}
