/*
 * Shows a DesignerScene at a zoom worked out from the screen's logical DPI, keeps two rulers in
 * the margins it reserves around the viewport, and turns arrow keys into undoable geometry
 * commands. In this file setZoom alone sets the transform, and setZoom, resizeEvent and
 * scrollContentsBy each update the rulers, which read the view's transform to paint. A mouse press
 * records the band under the pointer as the current band before the base class handles selection
 * and dragging.
 */
#include "reportwidgets/DesignerView.h"

#include "report/Millimetres.h"
#include "report/ReportElement.h"
#include "reportwidgets/DesignerRuler.h"
#include "reportwidgets/DesignerScene.h"
#include "reportwidgets/GeometryCommand.h"
#include "reportwidgets/LayoutEditor.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

DesignerView::DesignerView(QWidget *parent)
    : QGraphicsView(parent),
      m_topRuler(new DesignerRuler(Qt::Horizontal, this)),
      m_leftRuler(new DesignerRuler(Qt::Vertical, this))
{
    setDragMode(QGraphicsView::RubberBandDrag);
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The margins leave room for the rulers along the top and left, and resizeEvent places the
    // rulers in them.
    setViewportMargins(DesignerRuler::Thickness, DesignerRuler::Thickness, 0, 0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // Puts the starting zoom into the transform, so scene millimetres show at their screen size
    // from the start.
    setZoom(m_zoom);
}

void DesignerView::setDesignerScene(DesignerScene *scene)
{
    m_scene = scene;
    setScene(scene);
    // Designing starts at the top-left corner of the first band.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    const QList<ReportBand *> bands = scene->bands();
    // With no bands there is no current band until one exists and is clicked.
    setCurrentBand(bands.isEmpty() ? nullptr : bands.first());
}

double DesignerView::pixelsPerMm() const
{
    // Example: zoom 1.5 on a 96 dpi screen gives 1.5 * 96 / 25.4, about 5.67 pixels per
    // millimetre.
    return m_zoom * logicalDpiX() / 25.4;
}

void DesignerView::setZoom(double zoom)
{
    // The zoom stays between 0.25 and 8, and the rulers repaint because their scales follow the
    // new transform.
    m_zoom = qBound(0.25, zoom, 8.0);
    setTransform(QTransform::fromScale(pixelsPerMm(), pixelsPerMm()));
    m_topRuler->update();
    m_leftRuler->update();
    emit zoomChanged(m_zoom);
}

void DesignerView::zoomToFit()
{
    // The drawing spans the scene rectangle and also any item lying outside it.
    const QRectF drawing = scene() ? scene()->itemsBoundingRect().united(sceneRect()) : QRectF();
    const QSize area = viewport()->size();
    if (drawing.isEmpty() || area.isEmpty())
        return;
    // Pixels per millimetre at zoom 1, so the result is a zoom. Example: a 300 mm wide drawing on
    // an 850-pixel viewport at 3.78 pixels per millimetre gives 850 / (300 * 3.78), about 0.75,
    // unless the height gives less.
    const double realPixelsPerMm = pixelsPerMm() / m_zoom;
    setZoom(std::min(area.width() / (drawing.width() * realPixelsPerMm),
                     area.height() / (drawing.height() * realPixelsPerMm)));
    ensureVisible(drawing, 0, 0);
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void DesignerView::setCurrentBand(ReportBand *band)
{
    // Setting the band that is already current does nothing.
    if (band == m_currentBand)
        return;
    m_currentBand = band;
}

void DesignerView::keyPressEvent(QKeyEvent *event)
{
    const double step = event->modifiers() & Qt::ShiftModifier ? 1.0 : 0.1;
    bool handled = true;
    switch (event->key()) {
    case Qt::Key_Left:
        handled = nudge(-step, 0);
        break;
    case Qt::Key_Right:
        handled = nudge(step, 0);
        break;
    case Qt::Key_Up:
        handled = nudge(0, -step);
        break;
    case Qt::Key_Down:
        handled = nudge(0, step);
        break;
    // Delete always counts as handled; the window checks whether anything is selected.
    case Qt::Key_Delete:
        emit deleteRequested();
        break;
    default:
        handled = false;
    }
    // Without a selection the arrows scroll, as in any view.
    if (!handled)
        QGraphicsView::keyPressEvent(event);
}

bool DesignerView::nudge(double dx, double dy)
{
    if (!m_scene)
        return false;
    const QList<ReportElement *> elements = m_scene->selectedElements();
    if (elements.isEmpty())
        return false;
    // All selected elements move in one command, so one undo puts them all back.
    QList<GeometryCommand::Change> changes;
    for (ReportElement *element : elements) {
        const QRectF before = element->geometry();
        QRectF after = before;
        // Only the axis that moves is rounded to hundredths; the other keeps its stored value
        // untouched.
        after.moveTo(dx != 0 ? roundToHundredths(before.left() + dx) : before.left(),
                     dy != 0 ? roundToHundredths(before.top() + dy) : before.top());
        changes.append({element, before, after});
    }
    m_scene->editor()->undoStack()->push(
        new GeometryCommand(m_scene->editor(), changes, QStringLiteral("Desplazar")));
    return true;
}

void DesignerView::mousePressEvent(QMouseEvent *event)
{
    if (m_scene) {
        // The band is recorded before the base class starts a selection or drag, so it is already
        // current when that press is handled.
        if (ReportBand *band = m_scene->bandAt(mapToScene(event->position().toPoint())))
            setCurrentBand(band);
    }
    QGraphicsView::mousePressEvent(event);
}

void DesignerView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // With Ctrl each wheel turn zooms by 1.25 in or 0.8 out, factors that undo each other, and
        // the view does not scroll.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void DesignerView::resizeEvent(QResizeEvent *event)
{
    // The base class lays out the viewport first, so its geometry already leaves out the ruler
    // margins.
    QGraphicsView::resizeEvent(event);
    const QRect area = viewport()->geometry();
    // Each ruler also reaches over the corner square, Thickness pixels left of and above the
    // viewport.
    m_topRuler->setGeometry(area.left() - DesignerRuler::Thickness, area.top() - DesignerRuler::Thickness,
                            area.width() + DesignerRuler::Thickness, DesignerRuler::Thickness);
    m_leftRuler->setGeometry(area.left() - DesignerRuler::Thickness, area.top() - DesignerRuler::Thickness,
                             DesignerRuler::Thickness, area.height() + DesignerRuler::Thickness);
}

void DesignerView::scrollContentsBy(int dx, int dy)
{
    // Scrolling moves the scene under the rulers, so they repaint from the new position.
    QGraphicsView::scrollContentsBy(dx, dy);
    m_topRuler->update();
    m_leftRuler->update();
}
