#pragma once

#include <QList>
#include <QRectF>
#include <QUndoCommand>

class LayoutEditor;
class ReportElement;

// Moves or resizes one or more elements: one drag, one nudge, one value typed.
class GeometryCommand : public QUndoCommand
{
public:
    struct Change
    {
        ReportElement *element;
        QRectF before;
        QRectF after;
    };

    GeometryCommand(LayoutEditor *editor, const QList<Change> &changes, const QString &text);

    void undo() override;
    void redo() override;

private:
    LayoutEditor *m_editor;
    QList<Change> m_changes;
};
