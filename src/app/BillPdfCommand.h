#pragma once

#include <QString>

class TDataModule2;

// --print-bill N --pdf FILE: the bill's marked instalments, one form each, on
// the first print format, written to FILE with no window shown. The
// program's boxes become lines on the console (questions are answered No;
// the stamp duty summary is shown and printing goes on).
// Returns the exit status: 0 when FILE was written; otherwise FILE is left
// as it was and the reason is on the standard error.
int printBillToPdf(TDataModule2 &dataModule, qint64 billCode, const QString &pdfFileName);
