#pragma once

#include "report/PreparedPage.h"

#include <QList>
#include <QString>

// Writes pages to a PDF file whose pages have the pages' exact size.
class PdfDevice
{
public:
    // The file is written whole or not at all: the pages go to a temporary
    // file beside it that takes its name only at the end, so a cancelled or
    // failed run leaves a file of that name as it was. False when the user
    // cancelled the progress dialog. Throws ReportError when the file cannot
    // be written.
    static bool write(const QList<PreparedPage> &pages, const QString &fileName, const QString &title);
};
