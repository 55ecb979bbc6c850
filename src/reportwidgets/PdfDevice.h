#pragma once

#include "report/PreparedPage.h"

#include <QList>
#include <QString>

// Writes pages to a PDF file whose pages have the pages' exact size.
class PdfDevice
{
public:
    // False when the user cancelled the progress dialog; the unfinished file
    // is then removed. Throws ReportError when the file cannot be written.
    static bool write(const QList<PreparedPage> &pages, const QString &fileName, const QString &title);
};
