/*
 * Draws one report element in the designer scene and turns mouse gestures on it into undoable
 * edits. The item's scene position is its band's scene corner plus the element's band-relative
 * geometry, both in millimetres, and syncFromModel reapplies that. A left press records where
 * every selected element item starts; moves only preview; release snaps the result and pushes one
 * GeometryCommand, or resyncs the items when nothing changed.
 */
#include "reportwidgets/DesignerElementItem.h"

#include "report/DataTextElement.h"
#include "report/ElementItem.h"
#include "report/LabelElement.h"
#include "report/Millimetres.h"
#include "report/ReportBand.h"
#include "report/ReportRenderer.h"
#include "reportwidgets/DesignerScene.h"
#include "reportwidgets/GeometryCommand.h"
#include "reportwidgets/LayoutEditor.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

// Painting through the renderer at ten dots per millimetre keeps fonts at
// ordinary sizes while the scene counts in millimetres.
constexpr double PaintDotsPerMm = 10;
// Side of a resize handle in screen pixels; handleSize turns it into millimetres at the current
// zoom.
constexpr double HandlePixels = 7;

// Edges that a gesture moved land on the scene's grid (or on whole
// hundredths of a millimetre, the precision positions are stored with); the
// others stay exactly as they were.
QRectF roundMovedEdges(const DesignerScene &scene, const QRectF &before, const QRectF &after)
{
    // An edge equal before and after is kept exactly: dragging the right handle changes only the
    // right edge, so only that edge is snapped.
    auto edge = [&scene](double was, double now) { return was == now ? now : scene.snapped(now); };
    return QRectF(QPointF(edge(before.left(), after.left()), edge(before.top(), after.top())),
                  QPointF(edge(before.right(), after.right()), edge(before.bottom(), after.bottom())));
}

// Snapping the top-left and keeping the size means a move never changes width or height; an axis
// with zero delta is not snapped, so a purely horizontal drag leaves an off-grid top alone.
QRectF movedRect(const DesignerScene &scene, const QRectF &before, const QPointF &delta)
{
    QRectF after = before;
    after.moveTo(delta.x() != 0 ? scene.snapped(before.left() + delta.x()) : before.left(),
                 delta.y() != 0 ? scene.snapped(before.top() + delta.y()) : before.top());
    return after;
}

// The element as the renderer draws it, with its field name standing in for
// data; a data field with a caption reads "caption (field)".
PreparedItem designItem(const ReportElement &element, const QString &caption)
{
    QString text;
    switch (element.kind()) {
    case ReportElement::Kind::Label: {
        const auto &label = static_cast<const LabelElement &>(element);
        text = label.text().isEmpty() ? label.userName() : label.text();
        break;
    }
    case ReportElement::Kind::DataText: {
        const auto &data = static_cast<const DataTextElement &>(element);
        text = data.fieldName().isEmpty() ? data.userName() : data.fieldName();
        // With caption "Total" and field "amount" the text reads "Total (amount)".
        if (!caption.isEmpty())
            text = QStringLiteral("%1 (%2)").arg(caption, text);
        break;
    }
    case ReportElement::Kind::SubReport:
        text = QStringLiteral("Subinforme: %1").arg(element.userName());
        break;
    default:
        break;
    }
    // The box starts at the origin because the item's own coordinates begin at the element's
    // top-left; kinds not listed pass an empty text.
    return elementItem(element, QRectF(QPointF(0, 0), element.geometry().size()), text);
}

} // namespace

DesignerElementItem::DesignerElementItem(ReportElement *element, DesignerScene *scene)
    : m_element(element), m_scene(scene)
{
    setFlag(ItemIsSelectable);
    // Hover events let hoverMoveEvent set the resize or move cursor.
    setAcceptHoverEvents(true);
}

void DesignerElementItem::syncFromModel()
{
    const QRectF band = m_scene->bandRect(m_element->band());
    // Must come before m_size changes, because boundingRect is derived from it.
    prepareGeometryChange();
    m_size = m_element->geometry().size();
    setPos(band.topLeft() + m_element->geometry().topLeft());
    const QString caption = m_scene->captionOf(*m_element);
    setToolTip(caption.isEmpty() ? m_element->userName()
                                 : QStringLiteral("%1 (%2)").arg(caption, m_element->userName()));
    update();
}

double DesignerElementItem::handleSize() const
{
    // Keeps handles a constant size on screen, but at most 1.5 mm: at 2 pixels per mm, 3.5 mm is
    // capped to 1.5; at 10 pixels per mm it is 0.7 mm.
    return qMin(HandlePixels / m_scene->pixelsPerMm(), 1.5);
}

QRectF DesignerElementItem::boundingRect() const
{
    // The margin covers handles centred on the edges, which reach at most 0.75 mm outside the box.
    const double margin = 1.5;
    return QRectF(QPointF(0, 0), m_size).normalized().adjusted(-margin, -margin, margin, margin);
}

void DesignerElementItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box(QPointF(0, 0), m_size);
    const PreparedItem item = designItem(*m_element, m_scene->captionOf(*m_element));
    painter->save();
    // Scaling by 1/10 makes the renderer's ten dots per millimetre match the scene's millimetres;
    // an image item without an image is skipped.
    painter->scale(1 / PaintDotsPerMm, 1 / PaintDotsPerMm);
    if (item.kind != PreparedItem::Kind::Image || !item.image.isNull())
        ReportRenderer::paintItem(*painter, item, PaintDotsPerMm);
    painter->restore();

    if (isSelected()) {
        // Width 0 is Qt's cosmetic pen: one pixel wide at every zoom.
        painter->setPen(QPen(QColor(30, 100, 220), 0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
        if (resizable()) {
            const double size = handleSize();
            painter->setBrush(QColor(30, 100, 220));
            for (const auto &handle : handlePoints())
                painter->drawRect(QRectF(handle.second - QPointF(size / 2, size / 2), QSizeF(size, size)));
        }
    } else {
        painter->setPen(QPen(QColor(150, 150, 150), 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
    }
}

bool DesignerElementItem::resizable() const
{
    // With several items selected, no handles show and a press drags them all.
    return isSelected() && m_scene->selectedItems().size() == 1;
}

QList<QPair<DesignerElementItem::Handle, QPointF>> DesignerElementItem::handlePoints() const
{
    const double w = m_size.width();
    const double h = m_size.height();
    return {
        {Handle::TopLeft, {0, 0}},
        {Handle::Top, {w / 2, 0}},
        {Handle::TopRight, {w, 0}},
        {Handle::Right, {w, h / 2}},
        {Handle::BottomRight, {w, h}},
        {Handle::Bottom, {w / 2, h}},
        {Handle::BottomLeft, {0, h}},
        {Handle::Left, {0, h / 2}},
    };
}

DesignerElementItem::Handle DesignerElementItem::handleAt(const QPointF &localPos) const
{
    if (!resizable())
        return Handle::None;
    // A hit counts within 0.75 of the handle size from its centre, wider than the drawn half-size;
    // on small elements where areas overlap, the first handle in handlePoints order wins.
    const double reach = handleSize() * 0.75;
    for (const auto &handle : handlePoints()) {
        const QPointF offset = localPos - handle.second;
        if (qAbs(offset.x()) <= reach && qAbs(offset.y()) <= reach)
            return handle.first;
    }
    return Handle::None;
}

QRectF DesignerElementItem::resized(const QRectF &rect, Handle handle, const QPointF &delta)
{
    double left = rect.left();
    double top = rect.top();
    double right = rect.right();
    double bottom = rect.bottom();
    switch (handle) {
    case Handle::TopLeft:
        left += delta.x();
        top += delta.y();
        break;
    case Handle::Top:
        top += delta.y();
        break;
    case Handle::TopRight:
        right += delta.x();
        top += delta.y();
        break;
    case Handle::Right:
        right += delta.x();
        break;
    case Handle::BottomRight:
        right += delta.x();
        bottom += delta.y();
        break;
    case Handle::Bottom:
        bottom += delta.y();
        break;
    case Handle::BottomLeft:
        left += delta.x();
        bottom += delta.y();
        break;
    case Handle::Left:
        left += delta.x();
        break;
    case Handle::None:
        break;
    }
    // A handle dragged past the opposite side stops there: sizes never go negative.
    left = qMin(left, right);
    // E.g. (10,10)-(30,20) dragged 25 mm right by the left handle gives left 35, clamped to 30:
    // width 0.
    top = qMin(top, bottom);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void DesignerElementItem::showGeometry(const QRectF &geometry)
{
    // Previews a geometry during a drag without touching the model; syncFromModel restores the
    // model's geometry.
    prepareGeometryChange();
    m_size = geometry.size();
    setPos(m_scene->bandRect(m_element->band()).topLeft() + geometry.topLeft());
}

void DesignerElementItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Ctrl or Shift only toggles this item's selection and starts no drag.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        setSelected(!isSelected());
        m_dragging = false;
        return;
    }
    // Looked up before selecting: handleAt needs this item to be the sole selection already, so a
    // press on an unselected item moves rather than resizes.
    m_handle = handleAt(event->pos());
    // A press on an already selected item keeps the others selected, so they move together.
    if (!isSelected()) {
        m_scene->clearSelection();
        setSelected(true);
    }
    m_dragging = true;
    m_dragStart.clear();
    for (QGraphicsItem *selected : m_scene->selectedItems()) {
        if (auto *item = dynamic_cast<DesignerElementItem *>(selected))
            m_dragStart.insert(item, item->pos());
    }
}

void DesignerElementItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Measured from the press, not from the last move, so repeated moves do not add up rounding.
    const QPointF delta = event->scenePos() - event->buttonDownScenePos(Qt::LeftButton);
    if (m_handle != Handle::None) {
        // The model geometry is still the one from the press, so each preview resizes from it.
        showGeometry(resized(m_element->geometry(), m_handle, delta));
        return;
    }
    for (auto it = m_dragStart.cbegin(); it != m_dragStart.cend(); ++it)
        it.key()->setPos(it.value() + delta);
}

void DesignerElementItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    const QPointF delta = event->scenePos() - event->buttonDownScenePos(Qt::LeftButton);
    QList<GeometryCommand::Change> changes;
    if (m_handle != Handle::None) {
        const QRectF before = m_element->geometry();
        changes.append({m_element, before, roundMovedEdges(*m_scene, before, resized(before, m_handle, delta))});
    } else {
        for (auto it = m_dragStart.cbegin(); it != m_dragStart.cend(); ++it) {
            ReportElement *element = it.key()->element();
            const QRectF before = element->geometry();
            // Each change starts from the model geometry, not the previewed position, and snapping
            // is applied only now.
            changes.append({element, before, movedRect(*m_scene, before, delta)});
        }
    }
    m_dragStart.clear();
    const bool changed = std::any_of(changes.cbegin(), changes.cend(),
                                     [](const GeometryCommand::Change &c) { return c.before != c.after; });
    // A click without motion, or a drag that snaps back to the same place, adds no undo step;
    // resyncing removes any preview offset.
    if (!changed) {
        for (const GeometryCommand::Change &change : changes)
            m_scene->itemFor(change.element)->syncFromModel();
        return;
    }
    const QString text = m_handle != Handle::None ? QStringLiteral("Cambiar tamaño") : QStringLiteral("Mover");
    // QUndoStack::push runs the command's redo at once; the text names the step as a resize or a
    // move.
    m_scene->editor()->undoStack()->push(new GeometryCommand(m_scene->editor(), changes, text));
}

void DesignerElementItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // Corners get diagonal cursors and mid-edges straight ones; anywhere else, including when the
    // item is not resizable, shows the move cursor.
    switch (handleAt(event->pos())) {
    case Handle::TopLeft:
    case Handle::BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case Handle::TopRight:
    case Handle::BottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case Handle::Top:
    case Handle::Bottom:
        setCursor(Qt::SizeVerCursor);
        break;
    case Handle::Left:
    case Handle::Right:
        setCursor(Qt::SizeHorCursor);
        break;
    case Handle::None:
        setCursor(Qt::SizeAllCursor);
        break;
    }
}
