/*
 * Checks that ReportGenerator::generate turns a Report's bands, elements and data rows into
 * prepared pages, and that DisplayFormat::apply renders values as text. Each test builds a Report
 * in memory with the helpers below and may feed it rows from a MemoryPipeline. It then inspects
 * the returned PreparedPage list through findText and texts. Item rectangles are compared in the
 * same units as the paper size, with band-relative positions shifted by margins and by the bands
 * printed above. The expected number formats use a comma for decimals and a dot for thousands.
 */
#include "dataset/Money.h"
#include "report/DataTextElement.h"
#include "report/DisplayFormat.h"
#include "report/LabelElement.h"
#include "report/MemoryPipeline.h"
#include "report/Report.h"
#include "report/ReportGenerator.h"
#include "report/SubReportElement.h"

#include <QDate>
#include <QTest>

namespace {

// Gives the label the same string as user name and text, so findText can later locate its printed
// item by that string; addElement takes ownership of the moved element and returns it as a base
// pointer, which is cast back.
LabelElement *addLabel(ReportBand *band, const QString &text, QRectF geometry)
{
    auto label = std::make_unique<LabelElement>();
    label->setUserName(text);
    label->setText(text);
    label->setGeometry(geometry);
    return static_cast<LabelElement *>(band->addElement(std::move(label)));
}

// Uses the field name as the user name too; an empty format leaves the value-type default of
// DisplayFormat, as the displayFormats rows show.
DataTextElement *addField(ReportBand *band, const QString &field, QRectF geometry, const QString &format = {})
{
    auto data = std::make_unique<DataTextElement>();
    data->setUserName(field);
    data->setFieldName(field);
    data->setDisplayFormat(format);
    data->setGeometry(geometry);
    return static_cast<DataTextElement *>(band->addElement(std::move(data)));
}

// Row i, counting from 1, holds linea = i and nombre = "Cliente i", so a test can tell which row
// produced a printed item: fillRows(p, 3) gives (1, Cliente 1) to (3, Cliente 3).
void fillRows(MemoryPipeline &pipeline, int count)
{
    pipeline.setFieldNames({QStringLiteral("linea"), QStringLiteral("nombre")});
    for (int i = 1; i <= count; ++i)
        pipeline.addRow({i, QStringLiteral("Cliente %1").arg(i)});
}

// Returns the first item whose text matches exactly, scanning in page order, or nullptr when none
// does.
const PreparedItem *findText(const PreparedPage &page, const QString &text)
{
    for (const PreparedItem &item : page.items) {
        if (item.text == text)
            return &item;
    }
    return nullptr;
}

// Lists every item's text in page order, so a comparison checks both which items exist and their
// sequence.
QStringList texts(const PreparedPage &page)
{
    QStringList out;
    for (const PreparedItem &item : page.items)
        out << item.text;
    return out;
}

} // namespace

class TestReportGenerator : public QObject
{
    Q_OBJECT

private slots:
    // The expected page size swaps width and height with orientation: 210 x 297 against 297 x 210.
    void elementsLandWithMarginsAndOrientation_data()
    {
        QTest::addColumn<Report::PageOrientation>("orientation");
        QTest::addColumn<QSizeF>("pageSize");

        QTest::newRow("portrait") << Report::PageOrientation::poPortrait << QSizeF(210, 297);
        QTest::newRow("landscape") << Report::PageOrientation::poLandscape << QSizeF(297, 210);
    }

    // Without a pipeline the detail band prints once, so all three bands land on one page. Element
    // positions gain the left and top margins, and the right margin moves nothing here.
    void elementsLandWithMarginsAndOrientation()
    {
        QFETCH(Report::PageOrientation, orientation);
        QFETCH(QSizeF, pageSize);

        Report report;
        report.setOrientation(orientation);
        report.setMarginTop(12.5);
        report.setMarginLeft(20);
        report.setMarginBottom(8);
        report.setMarginRight(5);
        ReportBand *header = report.addBand(ReportBand::Type::PageHeader);
        header->setHeight(15);
        addLabel(header, QStringLiteral("cabecera"), QRectF(3.25, 2, 40, 5));
        report.detailBand()->setHeight(10);
        addLabel(report.detailBand(), QStringLiteral("detalle"), QRectF(1, 1.5, 40, 5));
        ReportBand *footer = report.addBand(ReportBand::Type::PageFooter);
        footer->setHeight(10);
        addLabel(footer, QStringLiteral("pie"), QRectF(0, 4, 40, 5));

        const QList<PreparedPage> pages = ReportGenerator::generate(report);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0].size, pageSize);
        // Header label: 3.25 + 20 left margin = 23.25 and 2 + 12.5 top margin = 14.5. The footer
        // band starts 8 + 10 mm above the page bottom, so in portrait its label's top is 297 - 18
        // + 4 = 283.
        QCOMPARE(findText(pages[0], QStringLiteral("cabecera"))->rect, QRectF(23.25, 14.5, 40, 5));
        // The detail follows the header.
        QCOMPARE(findText(pages[0], QStringLiteral("detalle"))->rect, QRectF(21, 12.5 + 15 + 1.5, 40, 5));
        // The footer sits on the bottom margin.
        QCOMPARE(findText(pages[0], QStringLiteral("pie"))->rect,
                 QRectF(20, pageSize.height() - 8 - 10 + 4, 40, 5));
    }

    // A limit of 0 means no limit: ten rows give ten pages when each row forces a new page.
    void pageLimitStopsTheReport_data()
    {
        QTest::addColumn<bool>("newPagePerRow");
        QTest::addColumn<int>("pageLimit");
        QTest::addColumn<int>("expectedPages");

        QTest::newRow("a page per row") << true << 0 << 10;
        QTest::newRow("a page per row, limit 1") << true << 1 << 1;
        QTest::newRow("a page per row, limit 3") << true << 3 << 3;
        // 60 mm of page below the header hold six rows of 10 mm.
        QTest::newRow("rows flow") << false << 0 << 2;
        // With flowing rows, a limit of 1 cuts the report after the first of the two pages it
        // would otherwise fill.
        QTest::newRow("rows flow, limit 1") << false << 1 << 1;
    }

    // With no margins set, the 20 mm header and 10 mm rows split the ten rows as 1-6 on page one
    // and 7-10 on page two.
    void pageLimitStopsTheReport()
    {
        QFETCH(bool, newPagePerRow);
        QFETCH(int, pageLimit);
        QFETCH(int, expectedPages);

        MemoryPipeline pipeline;
        fillRows(pipeline, 10);
        Report report;
        report.setPaperSize(100, 80);
        report.setPipeline(&pipeline);
        report.setPageLimit(pageLimit);
        ReportBand *header = report.addBand(ReportBand::Type::PageHeader);
        header->setHeight(20);
        addField(header, QStringLiteral("nombre"), QRectF(0, 0, 50, 5));
        ReportBand *detail = report.detailBand();
        detail->setHeight(10);
        detail->setNewPagePerRow(newPagePerRow);
        addField(detail, QStringLiteral("linea"), QRectF(0, 0, 10, 5));

        const QList<PreparedPage> pages = ReportGenerator::generate(report);
        QCOMPARE(pages.size(), expectedPages);
        // Each page's header shows the first row printed on it.
        QCOMPARE(texts(pages[0]).first(), QStringLiteral("Cliente 1"));
        // With a page per row, page i holds only the header's name and the detail's number for row
        // i + 1, with the header item first.
        if (newPagePerRow) {
            for (int i = 0; i < pages.size(); ++i)
                QCOMPARE(texts(pages[i]), QStringList({QStringLiteral("Cliente %1").arg(i + 1), QString::number(i + 1)}));
        } else if (expectedPages == 2) {
            QCOMPARE(texts(pages[1]).first(), QStringLiteral("Cliente 7"));
            // Row 7 is the first row on page two, directly under the 20 mm header; row 10 comes
            // three rows later, at 20 + 3 * 10 = 50.
            QCOMPARE(findText(pages[1], QStringLiteral("7"))->rect.top(), 20.0);
            QCOMPARE(findText(pages[1], QStringLiteral("10"))->rect.top(), 50.0);
        }
    }

    // The sub-report has no pipeline of its own, so its detail prints once for each parent row,
    // using the parent's current row. Positions add the parent margins, the offset of the
    // sub-report element and the child's own band offsets.
    void subReportPrintsForEachRow()
    {
        MemoryPipeline pipeline;
        fillRows(pipeline, 3);
        Report report;
        report.setPipeline(&pipeline);
        report.setMarginLeft(10);
        report.setMarginTop(5);
        ReportBand *detail = report.detailBand();
        detail->setHeight(50);
        detail->setNewPagePerRow(true);
        auto sub = std::make_unique<SubReportElement>();
        sub->setUserName(QStringLiteral("SubReport1"));
        sub->setGeometry(2, 3, 100, 40);
        Report *child = static_cast<SubReportElement *>(detail->addElement(std::move(sub)))->report();
        child->addBand(ReportBand::Type::PageHeader)->setHeight(6);
        addLabel(child->pageHeaderBand(), QStringLiteral("Vencimiento"), QRectF(0, 0, 30, 5));
        child->detailBand()->setHeight(20);
        addField(child->detailBand(), QStringLiteral("nombre"), QRectF(4, 1, 30, 5));

        const QList<PreparedPage> pages = ReportGenerator::generate(report);
        QCOMPARE(pages.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Child header label: 10 margin + 2 element offset + 0 = 12 across and 5 + 3 + 0 = 8
            // down, repeated on each page.
            QCOMPARE(findText(pages[i], QStringLiteral("Vencimiento"))->rect, QRectF(12, 8, 30, 5));
            const PreparedItem *name = findText(pages[i], QStringLiteral("Cliente %1").arg(i + 1));
            QVERIFY(name);
            // Child detail field: 10 + 2 + 4 = 16 across, and 5 + 3 + 6 for the child header + 1 =
            // 15 down.
            QCOMPARE(name->rect, QRectF(16, 15, 30, 5));
        }
    }

    // A child report with its own pipeline runs through all of that pipeline's rows inside the
    // single parent row, stacking its detail bands from the element's top.
    void subReportWithItsOwnPipelinePrintsAllItsRows()
    {
        MemoryPipeline parentRows;
        fillRows(parentRows, 1);
        MemoryPipeline childRows({QStringLiteral("linea")});
        childRows.addRow({7});
        childRows.addRow({8});
        Report report;
        report.setPipeline(&parentRows);
        report.detailBand()->setHeight(50);
        auto sub = std::make_unique<SubReportElement>();
        sub->setGeometry(0, 10, 50, 20);
        Report *child = static_cast<SubReportElement *>(report.detailBand()->addElement(std::move(sub)))->report();
        child->setPipeline(&childRows);
        child->detailBand()->setHeight(6);
        addField(child->detailBand(), QStringLiteral("linea"), QRectF(0, 0, 10, 5));

        const QList<PreparedPage> pages = ReportGenerator::generate(report);
        QCOMPARE(pages.size(), 1);
        // With no margins, row 7 starts at the element's top of 10 and row 8 one 6 mm detail band
        // lower, at 16.
        QCOMPARE(findText(pages[0], QStringLiteral("7"))->rect.top(), 10.0);
        QCOMPARE(findText(pages[0], QStringLiteral("8"))->rect.top(), 16.0);
    }

    // A field with no pipeline to read from adds no item at all, not even an empty one, so only
    // the label's text remains.
    void withoutPipelineTheDetailPrintsOnce()
    {
        Report report;
        report.detailBand()->setHeight(10);
        addLabel(report.detailBand(), QStringLiteral("hola"), QRectF(0, 0, 10, 5));
        addField(report.detailBand(), QStringLiteral("nombre"), QRectF(0, 5, 10, 5));
        const QList<PreparedPage> pages = ReportGenerator::generate(report);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(texts(pages[0]), QStringList{QStringLiteral("hola")});
    }

    // A pipeline with fields but no rows yields an empty page list, and not even the title band
    // prints.
    void anEmptyPipelineGivesNoPage()
    {
        MemoryPipeline pipeline({QStringLiteral("nombre")});
        Report report;
        report.setPipeline(&pipeline);
        addLabel(report.addBand(ReportBand::Type::Title), QStringLiteral("título"), QRectF(0, 0, 10, 5));
        QVERIFY(ReportGenerator::generate(report).isEmpty());
    }

    // Two 20 mm rows take 40 of the 50 mm page and leave 10 mm, less than the 15 mm summary, so
    // the summary opens page two at its top.
    void summaryGoesToANewPageWhenItDoesNotFit()
    {
        MemoryPipeline pipeline;
        fillRows(pipeline, 2);
        Report report;
        report.setPaperSize(100, 50);
        report.setPipeline(&pipeline);
        report.detailBand()->setHeight(20);
        ReportBand *summary = report.addBand(ReportBand::Type::Summary);
        summary->setHeight(15);
        addLabel(summary, QStringLiteral("total"), QRectF(0, 0, 10, 5));
        const QList<PreparedPage> pages = ReportGenerator::generate(report);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(findText(pages[1], QStringLiteral("total"))->rect.top(), 0.0);
    }

    // Money values are built from ten-thousandths: 12345000 is 1234.5, shown with two decimals by
    // default. The pattern '#,0' drops decimals and rounds 1234.5 up to 1.235. Text ignores a
    // numeric pattern, and both an invalid QVariant and a null string print as empty.
    void displayFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");

        const QVariant amount = QVariant::fromValue(Money::fromTenThousandths(12345000));
        QTest::newRow("money default") << amount << QString() << "1.234,50";
        QTest::newRow("money grouped") << amount << "#,0.00" << "1.234,50";
        QTest::newRow("money plain") << amount << "0.00" << "1234,50";
        QTest::newRow("money whole") << amount << "#,0" << "1.235";
        QTest::newRow("money with symbol") << amount << "#,0.00 €" << "1.234,50 €";
        QTest::newRow("negative money") << QVariant::fromValue(Money::fromTenThousandths(-5000)) << "#,0.00"
                                        << "-0,50";
        QTest::newRow("double") << QVariant(1234567.891) << "#,0.00" << "1.234.567,89";
        QTest::newRow("integer") << QVariant(7) << QString() << "7";
        QTest::newRow("date default") << QVariant(QDate(2008, 3, 5)) << QString() << "05/03/2008";
        // MMMM yields the month's name in Spanish, as the expected text shows.
        QTest::newRow("date pattern") << QVariant(QDate(2008, 3, 5)) << "d 'de' MMMM 'de' yyyy"
                                      << "5 de marzo de 2008";
        // A date-time formatted with a date-only pattern keeps only the date.
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 12, 31), QTime(18, 30))) << "dd/MM/yyyy"
                                   << "31/12/2024";
        QTest::newRow("text") << QVariant(QStringLiteral("Madrid")) << "#,0.00" << "Madrid";
        QTest::newRow("null") << QVariant() << QString() << "";
        QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << QString() << "";
    }

    void displayFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(DisplayFormat::apply(value, format), expected);
    }
};

QTEST_MAIN(TestReportGenerator)
#include "tst_reportgenerator.moc"
