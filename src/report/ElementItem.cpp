/*
 * Maps a report element to a PreparedItem by its kind(). It copies the part that belongs to that
 * kind (text style, pen width or picture) through a static_cast that relies on kind() matching the
 * element's class. The rectangle and text always come from the arguments.
 */
#include "report/ElementItem.h"

#include "report/ImageElement.h"
#include "report/LineElement.h"
#include "report/RectangleElement.h"
#include "report/TextElement.h"

PreparedItem elementItem(const ReportElement &element, const QRectF &rect, const QString &text)
{
    PreparedItem item;
    item.rect = rect;
    item.text = text;
    switch (element.kind()) {
    // Labels and data texts keep the default Text kind and take only the style here.
    case ReportElement::Kind::Label:
    case ReportElement::Kind::DataText:
        item.style = static_cast<const TextElement &>(element).style();
        break;
    case ReportElement::Kind::Line:
        item.kind = PreparedItem::Kind::Line;
        item.penWidth = static_cast<const LineElement &>(element).penWidth();
        break;
    case ReportElement::Kind::Rectangle:
        item.kind = PreparedItem::Kind::Rectangle;
        item.penWidth = static_cast<const RectangleElement &>(element).penWidth();
        break;
    case ReportElement::Kind::Image:
        item.kind = PreparedItem::Kind::Image;
        item.image = static_cast<const ImageElement &>(element).image();
        break;
    // A sub-report gives a Text item with only the given rectangle and text and a default style.
    case ReportElement::Kind::SubReport:
        break;
    }
    return item;
}
