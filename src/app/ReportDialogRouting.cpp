#include "app/ReportDialogRouting.h"

#include "app/Utils.h"
#include "report/ReportDialogs.h"

void routeReportDialogs()
{
    ReportDialogs::setFileNameQuestion(&AskSaveFileName);
    ReportDialogs::setErrorMessage(&ShowErrorMessage);
}
