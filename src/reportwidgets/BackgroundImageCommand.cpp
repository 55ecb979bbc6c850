/*
 * Undoable swap of a band's background image bytes. The band's current image is copied when the
 * command is built, so it must be built before the change; empty data is labelled as removal.
 */
#include "reportwidgets/BackgroundImageCommand.h"

#include "reportwidgets/LayoutEditor.h"
#include "report/ReportBand.h"

BackgroundImageCommand::BackgroundImageCommand(LayoutEditor *editor, ReportBand *band, const QByteArray &imageData)
    : QUndoCommand(imageData.isEmpty() ? QStringLiteral("Quitar imagen de fondo") : QStringLiteral("Imagen de fondo")),
      m_editor(editor),
      m_band(band),
      m_before(band->backgroundImageData()),
      m_after(imageData)
{
}

void BackgroundImageCommand::undo()
{
    m_editor->setBackgroundImage(m_band, m_before);
}

void BackgroundImageCommand::redo()
{
    m_editor->setBackgroundImage(m_band, m_after);
}
