/*
 * Lays out and fits texts against a one-pixel image whose resolution is UnitsPerMm dots per
 * millimetre. QTextLayout therefore measures in design units, and results are divided by
 * UnitsPerMm to give millimetres. fit calls layout and lineHeightMm repeatedly, shrinking the size
 * by half points until fits accepts the lines or the minimum size is reached.
 */
#include "report/DesignText.h"

#include <QImage>
#include <QTextLayout>

#include <cmath>

namespace {

// A device of the design resolution for the layout's font metrics.
const QImage &designDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        // 100 units per millimetre gives 100000 dots per metre, which is 2540 dpi.
        const int dotsPerMetre = int(DesignText::UnitsPerMm * 1000);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

bool fits(const QList<PreparedLine> &lines, double lineHeight, const QSizeF &box)
{
    // A 0.01 mm tolerance, so rounding does not shrink a text that exactly fills its box.
    const double slack = 0.01;
    for (const PreparedLine &line : lines) {
        if (line.width > box.width() + slack)
            return false;
    }
    // The height is checked as line count times one line's height, not from the layout's own line
    // positions.
    return lines.size() * lineHeight <= box.height() + slack;
}

double lineHeightMm(const TextStyle &style, double pointSize)
{
    // One character on a very wide line measures the height of a single line at this font.
    QTextLayout probe(QStringLiteral("X"), DesignText::font(style, pointSize, designDevice()), &designDevice());
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLineWidth(1e6);
    const double height = line.height();
    probe.endLayout();
    return height / DesignText::UnitsPerMm;
}

} // namespace

QFont DesignText::font(const TextStyle &style, double pointSize, const QPaintDevice &device)
{
    QFont font(style.family);
    font.setBold(style.bold);
    // Unhinted glyphs keep the same proportions at every size.
    font.setHintingPreference(QFont::PreferNoHinting);
    // On the design device (2540 dpi) the size is unchanged. On a 96 dpi device, 10 points become
    // about 264.6, which makes one device pixel equal one design unit under the painter's scale.
    font.setPointSizeF(pointSize * UnitsPerMm * 25.4 / device.logicalDpiY());
    return font;
}

QList<PreparedLine> DesignText::layout(const QString &text, const TextStyle &style, double pointSize, double widthMm)
{
    QTextLayout layout(text, font(style, pointSize, designDevice()), &designDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<PreparedLine> lines;
    double top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthMm * UnitsPerMm);
        line.setPosition(QPointF(0, top));
        QString part = text.mid(line.textStart(), line.textLength());
        // Trailing blanks and line separators are dropped from each line's characters; the width
        // comes from naturalTextWidth.
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        // The baseline is the line's top plus its ascent, turned into millimetres from the box's
        // top.
        lines.append(PreparedLine{part, line.naturalTextWidth() / UnitsPerMm, (top + line.ascent()) / UnitsPerMm});
        top += line.height();
    }
    layout.endLayout();
    return lines;
}

DesignText::Fit DesignText::fit(const QString &text, const TextStyle &style, const QSizeF &boxMm)
{
    // A style already below the minimum keeps its own size, so a text is never enlarged.
    const double smallest = std::min(style.pointSize, MinimumPointSize);
    double size = style.pointSize;
    for (;;) {
        const QList<PreparedLine> lines = layout(text, style, size, boxMm.width());
        const double lineHeight = lineHeightMm(style, size);
        if (fits(lines, lineHeight, boxMm))
            return Fit{size, lines, true};
        if (size <= smallest) {
            // The lines that fit the box's height, at least the first; the
            // painter cuts what still runs past the box's edges.
            const int kept = std::max(1, int(std::floor((boxMm.height() + 0.01) / lineHeight)));
            return Fit{size, lines.mid(0, kept), false};
        }
        // std::max makes the last step land on the minimum exactly: 6.8 goes to 6.3 and then 6,
        // not 5.8.
        size = std::max(smallest, size - 0.5);
    }
}
