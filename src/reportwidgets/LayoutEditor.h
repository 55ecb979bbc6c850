/*
 * Declares the editor through which undo commands change a report: it owns the undo stack, holds
 * the report without owning it, and reports each change by a signal so views refresh.
 */
#pragma once

#include <QObject>
#include <QRectF>
#include <QUndoStack>

#include <memory>

class Report;
class ReportBand;
class ReportElement;

// The one way the designer changes a report: undo commands call these
// functions, which change the model and tell the designer's views.
class LayoutEditor : public QObject
{
    Q_OBJECT

public:
    // Text applies only to labels and FieldName only to data-text elements, while UserName applies
    // to every element.
    enum class Property { UserName, Text, FieldName };

    explicit LayoutEditor(Report *report, QObject *parent = nullptr);

    Report *report() const { return m_report; }
    QUndoStack *undoStack() { return &m_undoStack; }

    // Static because it only reads the element; PropertyCommand calls it to capture the old value
    // before a change.
    static QString property(const ReportElement *element, Property property);

    void setGeometry(ReportElement *element, const QRectF &geometry);
    void setProperty(ReportElement *element, Property property, const QString &value);
    ReportElement *insertElement(ReportBand *band, int index, std::unique_ptr<ReportElement> element);
    std::unique_ptr<ReportElement> takeElement(ReportElement *element);
    void setBackgroundImage(ReportBand *band, const QByteArray &imageData);

signals:
    void elementChanged(ReportElement *element);
    void elementInserted(ReportElement *element);
    void elementRemoved(ReportElement *element);
    void bandChanged(ReportBand *band);

private:
    Report *m_report;
    QUndoStack m_undoStack;
};
