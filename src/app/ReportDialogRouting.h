#pragma once

// The report engine asks its questions (a PDF file name, an error from its own
// windows) through the program's file dialog and message boxes, so they look
// like the rest of the program and tests answer them.
void routeReportDialogs();
