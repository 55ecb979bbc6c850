/*
 * Checks the report model on its own, with no page generation. It covers the ordering of bands,
 * the lazy creation of the detail band, element lookup and reordering inside a band, how
 * sub-reports are found, and how orientation affects the page size. Elements are made through two
 * helpers that hand each one to a band, which takes ownership and returns the stored pointer.
 */
#include "report/LabelElement.h"
#include "report/Report.h"
#include "report/SubReportElement.h"

#include <QTest>

namespace {

ReportElement *addLabel(ReportBand *band, const QString &userName)
{
    auto label = std::make_unique<LabelElement>();
    label->setUserName(userName);
    return band->addElement(std::move(label));
}

SubReportElement *addSubReport(ReportBand *band, const QString &userName)
{
    auto sub = std::make_unique<SubReportElement>();
    sub->setUserName(userName);
    return static_cast<SubReportElement *>(band->addElement(std::move(sub)));
}

} // namespace

class TestReportModel : public QObject
{
    Q_OBJECT

private slots:
    // Bands are kept in print order, not in the order they were added: after adding Summary,
    // PageHeader and Title, the first band is Title and the last is Summary. An empty report has
    // no bands.
    void bandsComeInPrintOrder()
    {
        Report report;
        QCOMPARE(report.firstBand(), nullptr);
        QCOMPARE(report.pageHeaderBand(), nullptr);
        report.addBand(ReportBand::Type::Summary);
        report.addBand(ReportBand::Type::PageHeader);
        QCOMPARE(report.firstBand()->type(), ReportBand::Type::PageHeader);
        report.addBand(ReportBand::Type::Title);
        QCOMPARE(report.firstBand()->type(), ReportBand::Type::Title);
        QCOMPARE(report.bands().size(), 3);
        QCOMPARE(report.bands().last()->type(), ReportBand::Type::Summary);
    }

    // band() only looks a band up. detailBand() creates an empty detail band owned by this report
    // on its first call and returns that same band afterwards.
    void detailBandIsCreatedWhenMissing()
    {
        Report report;
        QCOMPARE(report.band(ReportBand::Type::Detail), nullptr);
        ReportBand *detail = report.detailBand();
        QVERIFY(detail);
        QCOMPARE(detail->elementCount(), 0);
        QCOMPARE(detail->report(), &report);
        QCOMPARE(report.detailBand(), detail);
    }

    // Lookup matches user names without regard to case, across every band of this report.
    void findElementSearchesEveryBandIgnoringCase()
    {
        Report report;
        addLabel(report.addBand(ReportBand::Type::PageHeader), QStringLiteral("Label1"));
        ReportElement *inFooter = addLabel(report.addBand(ReportBand::Type::PageFooter), QStringLiteral("Importe"));
        ReportElement *inDetail = addLabel(report.detailBand(), QStringLiteral("fecha_VENC"));

        QCOMPARE(report.findElement(QStringLiteral("IMPORTE")), inFooter);
        QCOMPARE(report.findElement(QStringLiteral("Fecha_Venc")), inDetail);
        QCOMPARE(report.findElement(QStringLiteral("nada")), nullptr);
        // Elements of a sub-report belong to the child report, not to this one.
        addLabel(addSubReport(report.detailBand(), QStringLiteral("Sub"))->report()->detailBand(),
                 QStringLiteral("hijo"));
        // findElement does not descend into the reports of sub-report elements.
        QCOMPARE(report.findElement(QStringLiteral("hijo")), nullptr);
    }

    void elementsByIndexAndGeometry()
    {
        Report report;
        ReportBand *band = report.detailBand();
        ReportElement *a = addLabel(band, QStringLiteral("a"));
        ReportElement *b = addLabel(band, QStringLiteral("b"));
        QCOMPARE(band->elementCount(), 2);
        QCOMPARE(band->element(1), b);
        // element() returns nullptr for any index outside 0 to count - 1, on either side.
        QCOMPARE(band->element(2), nullptr);
        QCOMPARE(band->element(-1), nullptr);
        a->setGeometry(1.5, 2.5, 30, 4);
        QCOMPARE(a->geometry(), QRectF(1.5, 2.5, 30, 4));

        // takeElement hands ownership back, clears the element's link to its band and shifts later
        // elements down; insertElement attaches the element again at the given index.
        std::unique_ptr<ReportElement> taken = band->takeElement(0);
        QCOMPARE(taken.get(), a);
        QCOMPARE(taken->band(), nullptr);
        QCOMPARE(band->element(0), b);
        band->insertElement(0, std::move(taken));
        QCOMPARE(band->indexOf(a), 0);
        QCOMPARE(a->band(), band);
    }

    // subReports() walks the bands in print order and each band's elements in order, visiting a
    // sub-report's own report right after that sub-report; plain labels are skipped.
    void subReportsAreListedDepthFirst()
    {
        Report report;
        SubReportElement *title = addSubReport(report.addBand(ReportBand::Type::Title), QStringLiteral("T"));
        SubReportElement *d1 = addSubReport(report.detailBand(), QStringLiteral("D1"));
        SubReportElement *nested = addSubReport(d1->report()->detailBand(), QStringLiteral("N"));
        SubReportElement *d2 = addSubReport(report.detailBand(), QStringLiteral("D2"));
        addLabel(report.detailBand(), QStringLiteral("no es sub-informe"));

        const QList<SubReportElement *> expected{title, d1, nested, d2};
        QCOMPARE(report.subReports(), expected);
        // A child report points back to the element that owns it.
        QCOMPARE(nested->report()->owner(), nested);
    }

    // Landscape swaps the paper width and height returned by pageSize().
    void orientationTurnsThePage()
    {
        Report report;
        report.setPaperSize(210, 101.6);
        QCOMPARE(report.pageSize(), QSizeF(210, 101.6));
        report.setOrientation(Report::PageOrientation::poLandscape);
        QCOMPARE(report.pageSize(), QSizeF(101.6, 210));
    }
};

QTEST_GUILESS_MAIN(TestReportModel)
#include "tst_reportmodel.moc"
