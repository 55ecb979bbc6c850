#include "report/ReportRenderer.h"

#include "report/DesignText.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <array>
#include <optional>

namespace {

QRectF toDots(const QRectF &millimetres, double dotsPerMm)
{
    return QRectF(millimetres.x() * dotsPerMm, millimetres.y() * dotsPerMm,
                  millimetres.width() * dotsPerMm, millimetres.height() * dotsPerMm);
}

Qt::Alignment horizontal(TextStyle::Alignment alignment)
{
    switch (alignment) {
    case TextStyle::Alignment::Left:
        return Qt::AlignLeft;
    case TextStyle::Alignment::Center:
        return Qt::AlignHCenter;
    case TextStyle::Alignment::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

} // namespace

// Reports repeat a few text styles many times: the font and its metrics are
// built only when the style changes.
class ReportRenderer::FontCache
{
public:
    FontCache(QPainter &painter, double dotsPerMm) : m_painter(painter), m_dotsPerMm(dotsPerMm) {}

    const QFontMetricsF &use(const TextStyle &style)
    {
        if (!m_style || !(*m_style == style)) {
            m_style = style;
            m_painter.setFont(ReportRenderer::font(style, m_dotsPerMm, *m_painter.device()));
            m_metrics.emplace(m_painter.font(), m_painter.device());
            m_advances.fill(-1);
        }
        return *m_metrics;
    }

    // The width of a Latin-1 text as the sum of its characters' widths, which
    // kerning can only narrow; none for other texts.
    std::optional<double> latinAdvance(const QString &text)
    {
        double total = 0;
        for (QChar c : text) {
            const char16_t code = c.unicode();
            if (code >= m_advances.size())
                return std::nullopt;
            double &advance = m_advances[code];
            if (advance < 0)
                advance = m_metrics->horizontalAdvance(c);
            total += advance;
        }
        return total;
    }

private:
    QPainter &m_painter;
    double m_dotsPerMm;
    std::optional<TextStyle> m_style;
    std::optional<QFontMetricsF> m_metrics;
    std::array<double, 256> m_advances;
};

// The lines as the generator broke them, drawn in design units: every device
// writes the same glyph advances, only the scale to its dots differs.
void ReportRenderer::paintLines(QPainter &painter, const QRectF &rect, const PreparedItem &item, double dotsPerMm)
{
    painter.save();
    painter.setPen(Qt::black);
    if (item.cut)
        painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    const double scale = dotsPerMm / DesignText::UnitsPerMm;
    painter.scale(scale, scale);
    painter.setFont(DesignText::font(item.style, item.style.pointSize, *painter.device()));
    const double width = item.rect.width() * DesignText::UnitsPerMm;
    for (const PreparedLine &line : item.lines) {
        double x = 0;
        const double lineWidth = line.width * DesignText::UnitsPerMm;
        if (item.style.alignment == TextStyle::Alignment::Center)
            x = (width - lineWidth) / 2;
        else if (item.style.alignment == TextStyle::Alignment::Right)
            x = width - lineWidth;
        painter.drawText(QPointF(x, line.baseline * DesignText::UnitsPerMm), line.text);
    }
    painter.restore();
}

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
    FontCache fonts(painter, dotsPerMm);
    for (const PreparedItem &item : page.items)
        paintItem(painter, item, dotsPerMm, fonts);
}

void ReportRenderer::paintItem(QPainter &painter, const PreparedItem &item, double dotsPerMm)
{
    FontCache fonts(painter, dotsPerMm);
    paintItem(painter, item, dotsPerMm, fonts);
}

void ReportRenderer::paintItem(QPainter &painter, const PreparedItem &item, double dotsPerMm, FontCache &fonts)
{
    const QRectF rect = toDots(item.rect, dotsPerMm);
    switch (item.kind) {
    case PreparedItem::Kind::Text:
        if (!item.lines.isEmpty()) {
            paintLines(painter, rect, item, dotsPerMm);
            break;
        }
        fonts.use(item.style);
        paintText(painter, rect, item, fonts);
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

void ReportRenderer::paintText(QPainter &painter, const QRectF &rect, const PreparedItem &item, FontCache &fonts)
{
    painter.setPen(Qt::black);
    const Qt::Alignment alignment = horizontal(item.style.alignment);
    // Most texts are one short line in a box wide enough: written straight
    // from the baseline, which costs far less than laying out a paragraph.
    // Everything else is laid out in the box, breaking at word boundaries.
    if (alignment == Qt::AlignLeft) {
        const std::optional<double> advance = fonts.latinAdvance(item.text);
        if (advance && *advance <= rect.width() && !item.text.contains(u'\n')) {
            painter.drawText(QPointF(rect.left(), rect.top() + fonts.use(item.style).ascent()), item.text);
            return;
        }
    }
    painter.drawText(rect, int(alignment | Qt::AlignTop | Qt::TextWordWrap), item.text);
}
