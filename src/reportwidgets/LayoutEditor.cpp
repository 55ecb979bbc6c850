/*
 * Carries out each change the designer makes to a report's model and announces it by a signal, so
 * views need only listen. Property reads and writes depend on the element's kind: a property that
 * does not fit the kind reads as empty and is left unchanged on write, though elementChanged is
 * still emitted. Insertion and removal pass ownership of an element between its band and the
 * caller through unique_ptr.
 */
#include "reportwidgets/LayoutEditor.h"

#include "report/DataTextElement.h"
#include "report/LabelElement.h"
#include "report/ReportBand.h"

LayoutEditor::LayoutEditor(Report *report, QObject *parent) : QObject(parent), m_report(report)
{
    m_undoStack.setObjectName(QStringLiteral("undoStack"));
}

QString LayoutEditor::property(const ReportElement *element, Property property)
{
    switch (property) {
    case Property::UserName:
        return element->userName();
    case Property::Text:
        if (element->kind() == ReportElement::Kind::Label)
            return static_cast<const LabelElement *>(element)->text();
        return {};
    case Property::FieldName:
        if (element->kind() == ReportElement::Kind::DataText)
            return static_cast<const DataTextElement *>(element)->fieldName();
        return {};
    }
    return {};
}

void LayoutEditor::setGeometry(ReportElement *element, const QRectF &geometry)
{
    element->setGeometry(geometry);
    emit elementChanged(element);
}

void LayoutEditor::setProperty(ReportElement *element, Property property, const QString &value)
{
    switch (property) {
    case Property::UserName:
        element->setUserName(value);
        break;
    case Property::Text:
        if (element->kind() == ReportElement::Kind::Label)
            static_cast<LabelElement *>(element)->setText(value);
        break;
    case Property::FieldName:
        if (element->kind() == ReportElement::Kind::DataText)
            static_cast<DataTextElement *>(element)->setFieldName(value);
        break;
    }
    emit elementChanged(element);
}

ReportElement *LayoutEditor::insertElement(ReportBand *band, int index, std::unique_ptr<ReportElement> element)
{
    ReportElement *inserted = band->insertElement(index, std::move(element));
    emit elementInserted(inserted);
    return inserted;
}

// The signal goes out before the band gives the element up, so listeners can still reach the
// element and its band while dropping their views of it.
std::unique_ptr<ReportElement> LayoutEditor::takeElement(ReportElement *element)
{
    ReportBand *band = element->band();
    emit elementRemoved(element);
    return band->takeElement(band->indexOf(element));
}

void LayoutEditor::setBackgroundImage(ReportBand *band, const QByteArray &imageData)
{
    band->setBackgroundImageData(imageData);
    emit bandChanged(band);
}
