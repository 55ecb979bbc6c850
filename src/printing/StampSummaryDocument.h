#pragma once

#include "bills/StampLoadList.h"

#include <QString>

class QPagedPaintDevice;

// The load list of a bill's stamped forms on one A4 page, to go with the
// forms to the bank: the bill, the runs of forms in the order they come out,
// the duty paid in cash and the total.
class StampSummaryDocument
{
public:
    StampSummaryDocument(const QString &billCode, const QString &client, const StampLoadList &list);

    // What the clerk confirms before printing: the sentence, the cash and the total.
    QString text() const;
    // Paints the page onto a device already set to A4.
    void paint(QPagedPaintDevice &device) const;
    // Writes the page as a PDF file; throws ReportError when it cannot.
    void writePdf(const QString &fileName) const;

private:
    QString html() const;

    QString m_billCode;
    QString m_client;
    StampLoadList m_list;
};
