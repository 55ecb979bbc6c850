#pragma once

#include "report/PreparedPage.h"

class ReportElement;

// How one element is drawn in a box: a text in the element's style, a line or
// rectangle with its pen, or its picture. The text is the caller's, since the
// printed page and the designer write different things in a field's box.
PreparedItem elementItem(const ReportElement &element, const QRectF &rect, const QString &text);
