#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>

class DesignerWindow;
class Report;

// The layout designer as the program keeps it: a report attached to it, a
// caption and an icon for its window, and showModal(), which opens the
// window over the report and returns when the user closes it, the report
// then holding the edited layout.
class ReportDesigner : public QObject
{
    Q_OBJECT

public:
    explicit ReportDesigner(QObject *parent = nullptr);

    Report *report() const { return m_report; }
    void setReport(Report *report) { m_report = report; }
    void clearReport() { m_report = nullptr; }

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon) { m_icon = icon; }
    // Readable captions of the elements by technical name, for the window.
    void setElementCaptions(const QHash<QString, QString> &captions) { m_captions = captions; }

    // Throws ReportError when no report is attached.
    void showModal();
    // The open window while showModal() runs, for whoever drives it.
    DesignerWindow *window() const;

private:
    Report *m_report = nullptr;
    QString m_caption = QStringLiteral("Diseñador de informes");
    QIcon m_icon;
    QHash<QString, QString> m_captions;
    QPointer<DesignerWindow> m_window;
};
