#pragma once

#include <QGraphicsItem>
#include <QHash>

class DesignerScene;
class ReportElement;

// Shows one element at its place and turns the mouse into undo commands: a
// drag moves every selected element by the distance dragged, a handle of a
// lone selected element resizes it. Nothing changes in the report until the
// button is released, so that one drag is one command.
class DesignerElementItem : public QGraphicsItem
{
public:
    DesignerElementItem(ReportElement *element, DesignerScene *scene);

    ReportElement *element() const { return m_element; }
    // Takes place and size from the element.
    void syncFromModel();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    enum class Handle { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

    Handle handleAt(const QPointF &localPos) const;
    QList<QPair<Handle, QPointF>> handlePoints() const;
    double handleSize() const;
    bool resizable() const;
    static QRectF resized(const QRectF &rect, Handle handle, const QPointF &delta);
    void showGeometry(const QRectF &geometry);

    ReportElement *m_element;
    DesignerScene *m_scene;
    QSizeF m_size;
    bool m_dragging = false;
    Handle m_handle = Handle::None;
    QHash<DesignerElementItem *, QPointF> m_dragStart;
};
