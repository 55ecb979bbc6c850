#pragma once

#include <QByteArray>
#include <QUndoCommand>

class LayoutEditor;
class ReportBand;

// Puts a scan of the blank form behind a band, or takes it away (empty data).
class BackgroundImageCommand : public QUndoCommand
{
public:
    BackgroundImageCommand(LayoutEditor *editor, ReportBand *band, const QByteArray &imageData);

    void undo() override;
    void redo() override;

private:
    LayoutEditor *m_editor;
    ReportBand *m_band;
    QByteArray m_before;
    QByteArray m_after;
};
