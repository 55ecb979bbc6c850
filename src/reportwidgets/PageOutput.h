#pragma once

#include "report/PreparedPage.h"

#include <QList>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// Paints pages one after the other onto a paged device (a PDF writer or a
// printer) whose painter is already begun, showing a progress dialog that can
// be cancelled when the work takes more than a second. Returns false when the
// user cancelled.
class PageOutput
{
public:
    static bool paint(QPagedPaintDevice &device, QPainter &painter, const QList<PreparedPage> &pages,
                      const QString &progressText);
};
