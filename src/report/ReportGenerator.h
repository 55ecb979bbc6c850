#pragma once

#include "report/PreparedPage.h"

#include <QList>

class Report;

// Lays a report out over the rows of its pipeline and gives the pages ready
// to paint. Bands stack from the top margin down: the title on the first page,
// then the page header on every page, the detail once per row (once in all
// when the report has no pipeline), the summary after the last row; the page
// footer sits on the bottom margin of every page. A row whose detail does not
// fit above the footer goes to the next page. A pipeline without rows gives
// no page at all. The pipeline is left past its last row.
class ReportGenerator
{
public:
    static QList<PreparedPage> generate(Report &report);
};
