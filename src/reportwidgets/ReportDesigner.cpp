/*
 * Runs the designer window modally over the attached report, with the stored caption, icon and
 * element captions.
 */
#include "reportwidgets/ReportDesigner.h"

#include "reportwidgets/DesignerWindow.h"
#include "report/ReportError.h"

#include <QApplication>

ReportDesigner::ReportDesigner(QObject *parent) : QObject(parent) {}

void ReportDesigner::showModal()
{
    if (!m_report)
        throw ReportError(QStringLiteral("El diseñador no tiene ningún informe que mostrar."));
    DesignerWindow window(m_report, QApplication::activeWindow());
    window.setWindowTitle(m_caption);
    if (!m_icon.isNull())
        window.setWindowIcon(m_icon);
    window.setElementCaptions(m_captions);
    // Set before exec so window() answers while the dialog runs; the QPointer clears itself once
    // the window is destroyed on return.
    m_window = &window;
    window.exec();
}

DesignerWindow *ReportDesigner::window() const
{
    return m_window;
}
