#pragma once

#include "report/PreparedPage.h"

#include <QFont>
#include <QSizeF>
#include <QString>

class QPaintDevice;

// A text broken into lines once, in a fixed design space of a hundredth of a
// millimetre with unhinted glyphs, whatever the device: the preview, the PDF
// and the printer then write the same words on the same lines at the same
// size. Painting draws those lines under a scale from design units to the
// device's dots, so no device lays the text out again its own way.
class DesignText
{
public:
    static constexpr double UnitsPerMm = 100;
    // Data texts are made smaller down to this size before they are cut.
    static constexpr double MinimumPointSize = 6;

    // The lines of the text in a box of that width at that size, breaking at
    // word boundaries; a line may run past the width or the lines past the
    // box's bottom.
    static QList<PreparedLine> layout(const QString &text, const TextStyle &style, double pointSize, double widthMm);

    struct Fit
    {
        double pointSize = 0;
        QList<PreparedLine> lines;
        // False when even the minimum size did not fit and the lines were
        // cut at the box's edges.
        bool complete = true;
    };
    // The largest size from the style's down to the minimum, in half points,
    // whose lines fit the box; at the minimum, the lines that fit.
    static Fit fit(const QString &text, const TextStyle &style, const QSizeF &boxMm);

    // The font that has the size in design units on that device, for a
    // painter scaled from design units to the device's dots.
    static QFont font(const TextStyle &style, double pointSize, const QPaintDevice &device);
};
