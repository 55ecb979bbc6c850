/*
 * Builds the element's own child report and sets itself as owner.
 */
#include "report/SubReportElement.h"

#include "report/Report.h"

SubReportElement::SubReportElement() : m_report(std::make_unique<Report>())
{
    m_report->setOwner(this);
}

SubReportElement::~SubReportElement() = default;
