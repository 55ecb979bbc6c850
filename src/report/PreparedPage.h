#pragma once

#include "report/TextStyle.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// One thing to paint on a page, with its final text and its place in
// millimetres from the paper's top-left corner.
struct PreparedItem
{
    enum class Kind { Text, Line, Rectangle, Image };

    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    TextStyle style;
    double penWidth = 0;
    QImage image;
};

// A generated page: its size in millimetres, orientation applied, and what lies on it.
struct PreparedPage
{
    QSizeF size;
    QList<PreparedItem> items;
};
