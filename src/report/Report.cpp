/*
 * Holds one report's page setup, output settings and bands. Bands live in a fixed array indexed by
 * band type, so each type has at most one band and the array order is the print order. The report
 * owns its bands through unique_ptr, and each band points back at the report that holds it.
 * Template loading and saving pass the report to ReportTemplate. Element and sub-report lookups
 * walk the bands in that array order.
 */
#include "report/Report.h"

#include "report/ReportTemplate.h"
#include "report/SubReportElement.h"

Report::Report() = default;

Report::~Report() = default;

void Report::setPaperSize(double width, double height)
{
    m_paperWidth = width;
    m_paperHeight = height;
}

QSizeF Report::pageSize() const
{
    // Landscape swaps the two sides: a 210 × 297 sheet gives a 297 × 210 page.
    if (m_orientation == PageOrientation::poLandscape)
        return QSizeF(m_paperHeight, m_paperWidth);
    return QSizeF(m_paperWidth, m_paperHeight);
}

void Report::loadTemplate()
{
    ReportTemplate::load(m_templateFileName, *this);
}

void Report::saveTemplate() const
{
    ReportTemplate::save(*this, m_templateFileName);
}

QList<ReportBand *> Report::bands() const
{
    QList<ReportBand *> out;
    // Slots for band types never added are null and are skipped, so the list keeps type order
    // without gaps.
    for (const auto &band : m_bands) {
        if (band)
            out.append(band.get());
    }
    return out;
}

ReportBand *Report::band(ReportBand::Type type) const
{
    // Returns null when no band of that type was added.
    return m_bands[size_t(type)].get();
}

ReportBand *Report::addBand(ReportBand::Type type)
{
    auto &slot = m_bands[size_t(type)];
    // Adding an existing type returns the band already there, unchanged, with its elements kept.
    if (!slot)
        slot = std::make_unique<ReportBand>(type, this);
    return slot.get();
}

ReportBand *Report::firstBand() const
{
    const QList<ReportBand *> all = bands();
    return all.isEmpty() ? nullptr : all.first();
}

ReportElement *Report::findElement(const QString &userName) const
{
    // The first match wins, searching bands in type order and elements in band order; nested
    // sub-reports are not searched.
    for (ReportBand *band : bands()) {
        for (int i = 0; i < band->elementCount(); ++i) {
            ReportElement *element = band->element(i);
            if (element->userName().compare(userName, Qt::CaseInsensitive) == 0)
                return element;
        }
    }
    return nullptr;
}

QList<SubReportElement *> Report::subReports() const
{
    QList<SubReportElement *> out;
    for (ReportBand *band : bands()) {
        for (int i = 0; i < band->elementCount(); ++i) {
            ReportElement *element = band->element(i);
            if (element->kind() != ReportElement::Kind::SubReport)
                continue;
            auto *subReport = static_cast<SubReportElement *>(element);
            out.append(subReport);
            // Recursion puts each sub-report right before everything nested inside its own report,
            // depth first.
            out.append(subReport->report()->subReports());
        }
    }
    return out;
}

void Report::reset()
{
    // Only per-print output is cleared; the layout, pipeline and template name stay.
    m_preparedPages.clear();
    m_documentTitle.clear();
    m_outputBaseName.clear();
}

void Report::takeLayoutFrom(Report &other)
{
    // The pipeline, owner, template file name, title and prepared pages are left as they are.
    m_paperWidth = other.m_paperWidth;
    m_paperHeight = other.m_paperHeight;
    m_marginTop = other.m_marginTop;
    m_marginLeft = other.m_marginLeft;
    m_marginBottom = other.m_marginBottom;
    m_marginRight = other.m_marginRight;
    m_orientation = other.m_orientation;
    m_pageLimit = other.m_pageLimit;
    m_deviceType = other.m_deviceType;
    m_pdfFileName = other.m_pdfFileName;
    // Every slot is moved, empty ones too, so a band this report had of a type the other lacks is
    // destroyed. The moved band's report pointer is repointed because the other report may go away
    // right after, as the scratch report in template loading does.
    for (size_t i = 0; i < m_bands.size(); ++i) {
        m_bands[i] = std::move(other.m_bands[i]);
        if (m_bands[i])
            m_bands[i]->m_report = this;
    }
}
