#pragma once

#include "report/ReportElement.h"

#include <memory>

class Report;

// A child report printed inside the band, at the element's place, for the
// parent's current row. Without a pipeline of its own the child reads the
// parent's current row once; with its own pipeline it prints all of its rows.
class SubReportElement : public ReportElement
{
public:
    SubReportElement();
    ~SubReportElement() override;

    Kind kind() const override { return Kind::SubReport; }

    Report *report() const { return m_report.get(); }

private:
    std::unique_ptr<Report> m_report;
};
