/*
 * Paints the millimetre scales of the view's two rulers from the view's current transform and
 * scroll position, so the view has to repaint the rulers after every zoom, resize or scroll.
 * paintEvent finds where a scene point lands in this widget's pixels and hands drawScale a pixel
 * origin and a pixel span to cover. drawScale turns that span into whole millimetres and draws a
 * tick, and sometimes a label, for each one. The left ruler draws one scale per band, each clipped
 * to its band and starting at zero at the band's top.
 */
#include "reportwidgets/DesignerRuler.h"

#include "reportwidgets/DesignerScene.h"
#include "reportwidgets/DesignerView.h"

#include <QPainter>

#include <cmath>

DesignerRuler::DesignerRuler(Qt::Orientation orientation, DesignerView *view)
    : QWidget(view), m_orientation(orientation), m_view(view)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("rulerTop") : QStringLiteral("rulerLeft"));
}

void DesignerRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(240, 240, 240));
    painter.setPen(QColor(110, 110, 110));
    painter.setFont(QFont(QStringLiteral("Sans Serif"), 7));
    const auto *scene = qobject_cast<DesignerScene *>(m_view->scene());
    if (!scene)
        return;
    // The first Thickness pixels of each ruler lie in the corner square beside the other ruler, so
    // no scale starts there.
    const int shift = Thickness;
    // From scene millimetres to this ruler's pixels, through the view's viewport.
    auto toRuler = [this](const QPointF &scenePos) {
        return QPointF(mapFrom(m_view, m_view->viewport()->mapTo(m_view, m_view->mapFromScene(scenePos))));
    };
    if (m_orientation == Qt::Horizontal) {
        const double origin = toRuler(QPointF(0, 0)).x();
        drawScale(painter, origin, shift, width());
        painter.drawLine(0, height() - 1, width(), height() - 1);
        return;
    }
    for (ReportBand *band : scene->bands()) {
        const QRectF area = scene->bandRect(band);
        const double top = toRuler(area.topLeft()).y();
        const double bottom = toRuler(area.bottomLeft()).y();
        painter.save();
        // Clipping to the band keeps its ticks and labels out of the neighbouring bands' scales,
        // and the clip's top is held below the corner square.
        painter.setClipRect(QRectF(0, qMax(top, double(shift)), width(), bottom - top));
        drawScale(painter, top, top, bottom);
        painter.restore();
    }
    painter.drawLine(width() - 1, 0, width() - 1, height());
}

void DesignerRuler::drawScale(QPainter &painter, double originPixel, double fromPixel, double toPixel)
{
    const double perMm = m_view->pixelsPerMm();
    // Example: origin at pixel 30, 6 pixels per millimetre and a span of 22 to 400 give
    // millimetres floor(-1.33) = -2 through ceil(61.67) = 62.
    const int firstMm = int(std::floor((fromPixel - originPixel) / perMm));
    const int lastMm = int(std::ceil((toPixel - originPixel) / perMm));
    const int labelEvery = perMm >= 2 ? 10 : 50;
    for (int mm = firstMm; mm <= lastMm; ++mm) {
        const bool ten = mm % 10 == 0;
        const bool five = mm % 5 == 0;
        // Below 3 pixels per millimetre only every fifth millimetre gets a tick, so the ticks do
        // not run together.
        if (!five && perMm < 3)
            continue;
        const double at = originPixel + mm * perMm;
        const int length = ten ? Thickness / 2 : (five ? Thickness / 3 : Thickness / 5);
        if (m_orientation == Qt::Horizontal) {
            painter.drawLine(QPointF(at, Thickness - length), QPointF(at, Thickness));
            if (mm % labelEvery == 0)
                painter.drawText(QPointF(at + 2, Thickness / 2.0), QString::number(mm));
        } else {
            painter.drawLine(QPointF(Thickness - length, at), QPointF(Thickness, at));
            if (mm % labelEvery == 0)
                painter.drawText(QPointF(1, at + 9), QString::number(mm));
        }
    }
}
