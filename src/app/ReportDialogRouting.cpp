/*
 * Points the report engine's file-name question and error display at the program's own dialogs.
 */
#include "app/ReportDialogRouting.h"

#include "pagekit/Utils.h"
#include "reportwidgets/ReportDialogs.h"

void routeReportDialogs()
{
    ReportDialogs::setFileNameQuestion(&AskSaveFileName);
    ReportDialogs::setErrorMessage(&ShowErrorMessage);
}
