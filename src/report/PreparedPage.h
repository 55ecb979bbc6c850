#pragma once

#include "report/TextStyle.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// One line of a laid-out text: its characters, its width and its baseline
// below the box's top, in millimetres.
struct PreparedLine
{
    QString text;
    double width = 0;
    double baseline = 0;
};

// One thing to paint on a page, with its final text and its place in
// millimetres from the paper's top-left corner.
struct PreparedItem
{
    enum class Kind { Text, Line, Rectangle, Image };

    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    TextStyle style;
    // A text's lines as every device writes them, at style.pointSize; empty
    // when the painter lays the text out itself (the designer's captions).
    QList<PreparedLine> lines;
    // The data field a text comes from, and whether it had to be cut to
    // stay in its box.
    QString fieldName;
    bool cut = false;
    double penWidth = 0;
    QImage image;
};

// A generated page: its size in millimetres, orientation applied, and what lies on it.
struct PreparedPage
{
    QSizeF size;
    QList<PreparedItem> items;
};
