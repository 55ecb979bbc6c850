/*
 * Turns a report and its pipeline rows into prepared pages. A Generation object serves a single
 * run. Its constructor caches the oriented page size, the left margin, the detail band and the
 * footer's fixed top. run() then walks the rows: startPage opens each page with the title, header
 * and footer, printDetail stacks one row and breaks pages, and printSummary finishes. Each element
 * becomes a PreparedItem through elementItem, and empty texts and images are dropped. A sub-report
 * is expanded in place at its element's position.
 */
#include "report/ReportGenerator.h"

#include "report/DataTextElement.h"
#include "report/DesignText.h"
#include "report/DisplayFormat.h"
#include "report/ElementItem.h"
#include "report/LabelElement.h"
#include "report/Report.h"
#include "report/ReportPipeline.h"
#include "report/SubReportElement.h"

namespace {

class Generation
{
public:
    explicit Generation(Report &report)
        : m_report(report),
          m_pipeline(report.pipeline()),
          m_pageSize(report.pageSize()),
          m_left(report.marginLeft()),
          m_detail(report.band(ReportBand::Type::Detail))
    {
        const ReportBand *footer = report.band(ReportBand::Type::PageFooter);
        // The footer's top edge is the oriented page height minus the bottom margin and footer
        // height. For example, 297 − 10 − 15 = 272; with no footer band it is 297 − 10 = 287.
        m_footerTop = m_pageSize.height() - report.marginBottom() - (footer ? footer->height() : 0);
    }

    QList<PreparedPage> run()
    {
        // With a pipeline, an empty result set gives no pages at all, not even a title page.
        if (m_pipeline) {
            m_pipeline->first();
            if (m_pipeline->eof())
                return {};
        }
        // startPage fails only when the page limit is reached.
        if (!startPage())
            return m_pages;
        if (!m_pipeline) {
            printDetail();
        } else {
            // The row advances only after its detail was placed; when the page limit stops
            // printing, the loop ends on that row.
            while (!m_pipeline->eof() && printDetail())
                m_pipeline->next();
        }
        printSummary();
        return m_pages;
    }

private:
    bool startPage()
    {
        const int limit = m_report.pageLimit();
        // With a limit of 2, the third page is refused and m_stopped is set, which also drops the
        // summary.
        if (limit > 0 && m_pages.size() >= limit) {
            m_stopped = true;
            return false;
        }
        m_pages.append(PreparedPage{m_pageSize, {}});
        m_y = m_report.marginTop();
        m_rowsOnPage = 0;
        // The title goes only on the first page, above the page header.
        if (m_pages.size() == 1)
            stackBand(m_report.band(ReportBand::Type::Title));
        stackBand(m_report.band(ReportBand::Type::PageHeader));
        if (const ReportBand *footer = m_report.band(ReportBand::Type::PageFooter))
            placeBand(*footer, QPointF(m_left, m_footerTop), m_pipeline);
        return true;
    }

    void stackBand(const ReportBand *band)
    {
        if (!band)
            return;
        placeBand(*band, QPointF(m_left, m_y), m_pipeline);
        m_y += band->height();
    }

    bool printDetail()
    {
        if (m_detail) {
            // A page breaks only when a row is already on it. A detail taller than the free space
            // therefore still prints on a fresh page instead of asking for page after page.
            // Example: m_y 260 plus a detail of 20 gives 280, which is past a footer top of 272,
            // so a new page starts.
            const bool breakPage = m_rowsOnPage > 0
                                   && (m_detail->newPagePerRow() || m_y + m_detail->height() > m_footerTop);
            if (breakPage && !startPage())
                return false;
            stackBand(m_detail);
        }
        // Rows are counted even without a detail band, so newPagePerRow and overflow checks stay
        // consistent.
        ++m_rowsOnPage;
        return true;
    }

    void printSummary()
    {
        const ReportBand *summary = m_report.band(ReportBand::Type::Summary);
        if (!summary || m_stopped)
            return;
        // A summary that does not fit moves to a new page; if the limit refuses that page, the
        // summary is dropped.
        if (m_y + summary->height() > m_footerTop && !startPage())
            return;
        stackBand(summary);
    }

    void placeBand(const ReportBand &band, QPointF origin, ReportPipeline *rows)
    {
        for (int i = 0; i < band.elementCount(); ++i)
            placeElement(*band.element(i), origin, rows);
    }

    void placeElement(const ReportElement &element, QPointF origin, ReportPipeline *rows)
    {
        // Element geometry is relative to the band; adding the band's origin gives page
        // millimetres.
        const QRectF rect = element.geometry().translated(origin);
        QString text;
        switch (element.kind()) {
        case ReportElement::Kind::Label:
            text = static_cast<const LabelElement &>(element).text();
            break;
        case ReportElement::Kind::DataText: {
            const auto &data = static_cast<const DataTextElement &>(element);
            // Without rows a data text stays empty and is then dropped below.
            if (rows)
                text = DisplayFormat::apply(rows->fieldValue(data.fieldName()), data.displayFormat());
            break;
        }
        case ReportElement::Kind::SubReport:
            // A sub-report adds no item of its own, only its child's elements.
            placeSubReport(*static_cast<const SubReportElement &>(element).report(), rect.topLeft(), rows);
            return;
        default:
            break;
        }
        PreparedItem item = elementItem(element, rect, text);
        // Null images and empty texts produce no item, so nothing blank is painted.
        if (item.kind == PreparedItem::Kind::Image && item.image.isNull())
            return;
        if (item.kind == PreparedItem::Kind::Text && item.text.isEmpty())
            return;
        if (item.kind == PreparedItem::Kind::Text)
            layOut(item, element);
        m_pages.last().items.append(item);
    }

    // A data text too long for its box is made smaller, then cut; a label
    // is the template's own text and keeps its size.
    static void layOut(PreparedItem &item, const ReportElement &element)
    {
        if (element.kind() != ReportElement::Kind::DataText) {
            // A label is broken into lines at its own point size across the box width.
            item.lines = DesignText::layout(item.text, item.style, item.style.pointSize, item.rect.width());
            return;
        }
        // The fitted size and lines replace the style's; cut marks a text that still did not fit,
        // so the renderer clips it.
        const DesignText::Fit fit = DesignText::fit(item.text, item.style, item.rect.size());
        item.style.pointSize = fit.pointSize;
        item.lines = fit.lines;
        item.cut = !fit.complete;
        item.fieldName = static_cast<const DataTextElement &>(element).fieldName();
    }

    // The child's bands stack down from the element's place. A child with a
    // pipeline of its own prints its detail for each of its rows; otherwise it
    // prints it once with the parent's current row.
    void placeSubReport(const Report &child, QPointF origin, ReportPipeline *parentRows)
    {
        // The child's own pipeline wins; otherwise the parent's current row feeds the child.
        ReportPipeline *rows = child.pipeline() ? child.pipeline() : parentRows;
        double y = origin.y();
        auto stack = [&](ReportBand::Type type) {
            if (const ReportBand *band = child.band(type)) {
                placeBand(*band, QPointF(origin.x(), y), rows);
                y += band->height();
            }
        };
        stack(ReportBand::Type::Title);
        stack(ReportBand::Type::PageHeader);
        // A child with its own pipeline is rewound to its first row each time the element is
        // placed, for example once per parent detail row, and is left at its end.
        if (rows != parentRows) {
            for (rows->first(); !rows->eof(); rows->next())
                stack(ReportBand::Type::Detail);
        } else {
            stack(ReportBand::Type::Detail);
        }
        // The child's footer and summary stack right after its detail, not at the page bottom.
        stack(ReportBand::Type::PageFooter);
        stack(ReportBand::Type::Summary);
    }

    Report &m_report;
    ReportPipeline *m_pipeline;
    QSizeF m_pageSize;
    double m_left;
    const ReportBand *m_detail;
    double m_footerTop = 0;
    QList<PreparedPage> m_pages;
    // m_y is the page cursor in millimetres from the page top, where the next stacked band starts.
    double m_y = 0;
    int m_rowsOnPage = 0;
    // m_stopped records that the page limit cut the output short.
    bool m_stopped = false;
};

} // namespace

QList<PreparedPage> ReportGenerator::generate(Report &report)
{
    // A new Generation per call, so no cursor or page state carries from one report to the next.
    return Generation(report).run();
}
