#pragma once

#include "report/PreparedPage.h"

#include <QFont>

class QPainter;
class QPaintDevice;

// Paints prepared pages. The painter's units are given as dots per
// millimetre; fonts are sized from the device's logical resolution so that a
// 10-point text is 10 points on paper at any resolution and zoom.
class ReportRenderer
{
public:
    static void paintPage(QPainter &painter, const PreparedPage &page, double dotsPerMm);
    static void paintItem(QPainter &painter, const PreparedItem &item, double dotsPerMm);
    static QFont font(const TextStyle &style, double dotsPerMm, const QPaintDevice &device);

private:
    class FontCache;
    static void paintItem(QPainter &painter, const PreparedItem &item, double dotsPerMm, FontCache &fonts);
    static void paintText(QPainter &painter, const QRectF &rect, const PreparedItem &item, FontCache &fonts);
    static void paintLines(QPainter &painter, const QRectF &rect, const PreparedItem &item, double dotsPerMm);
};
