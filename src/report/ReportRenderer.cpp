#include "report/ReportRenderer.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

QRectF toDots(const QRectF &millimetres, double dotsPerMm)
{
    return QRectF(millimetres.x() * dotsPerMm, millimetres.y() * dotsPerMm,
                  millimetres.width() * dotsPerMm, millimetres.height() * dotsPerMm);
}

int textFlags(TextStyle::Alignment alignment)
{
    int flags = Qt::AlignTop | Qt::TextWordWrap;
    switch (alignment) {
    case TextStyle::Alignment::Left:
        return flags | Qt::AlignLeft;
    case TextStyle::Alignment::Center:
        return flags | Qt::AlignHCenter;
    case TextStyle::Alignment::Right:
        return flags | Qt::AlignRight;
    }
    return flags;
}

} // namespace

QFont ReportRenderer::font(const TextStyle &style, double dotsPerMm, const QPaintDevice &device)
{
    QFont font(style.family);
    font.setBold(style.bold);
    // Unhinted glyphs keep the same proportions at every size, so a line
    // breaks alike in the preview and on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSizeF(style.pointSize * dotsPerMm * 25.4 / device.logicalDpiY());
    return font;
}

void ReportRenderer::paintPage(QPainter &painter, const PreparedPage &page, double dotsPerMm)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (const PreparedItem &item : page.items)
        paintItem(painter, item, dotsPerMm);
}

void ReportRenderer::paintItem(QPainter &painter, const PreparedItem &item, double dotsPerMm)
{
    const QRectF rect = toDots(item.rect, dotsPerMm);
    switch (item.kind) {
    case PreparedItem::Kind::Text:
        paintText(painter, item, dotsPerMm);
        break;
    case PreparedItem::Kind::Line:
        painter.setPen(QPen(Qt::black, item.penWidth * dotsPerMm, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        break;
    case PreparedItem::Kind::Rectangle:
        painter.setPen(QPen(Qt::black, item.penWidth * dotsPerMm, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        break;
    case PreparedItem::Kind::Image:
        painter.drawImage(rect, item.image);
        break;
    }
}

void ReportRenderer::paintText(QPainter &painter, const PreparedItem &item, double dotsPerMm)
{
    // Reports repeat a few styles many times; building the font only when it
    // changes keeps long reports fast.
    const QFont wanted = font(item.style, dotsPerMm, *painter.device());
    if (painter.font() != wanted)
        painter.setFont(wanted);
    painter.setPen(Qt::black);
    painter.drawText(toDots(item.rect, dotsPerMm), textFlags(item.style.alignment), item.text);
}
