/*
 * Lays the report's bands out as a vertical stack in millimetre scene units, keeps one item per
 * element in step with the layout editor's signals, and paints captions, band areas, background
 * scans and a grid behind the items. rebuild fills m_areas with each band's rectangle below its
 * caption strip and then creates the items. bandRect, bandAt, bands, selectedElements and the
 * background all read m_areas, so the layout they see is the one from the last rebuild. m_items
 * maps each element to its item and is how the editor's signals find the item to update or delete.
 */
#include "reportwidgets/DesignerScene.h"

#include "report/Millimetres.h"

#include "dataset/SpanishLocale.h"
#include "reportwidgets/DesignerElementItem.h"
#include "reportwidgets/LayoutEditor.h"
#include "report/Report.h"

#include <QGraphicsView>
#include <QPainter>

#include <cmath>

// A band type outside the switch falls through to an empty caption.
QString DesignerScene::bandCaption(const ReportBand &band)
{
    switch (band.type()) {
    case ReportBand::Type::Title:
        return QStringLiteral("Título");
    case ReportBand::Type::PageHeader:
        return QStringLiteral("Cabecera de página");
    case ReportBand::Type::Detail:
        return QStringLiteral("Detalle");
    case ReportBand::Type::PageFooter:
        return QStringLiteral("Pie de página");
    case ReportBand::Type::Summary:
        return QStringLiteral("Resumen");
    }
    return {};
}

namespace {

// Draws lines every step millimetres from the area's top-left corner, leaving out the edges,
// darker on every fifth and tenth millimetre. Example: at 3 pixels per millimetre the step is 5,
// so a 40 mm wide band gets vertical lines at 5, 10, ... 35, with 10, 20 and 30 darkest.
void drawGrid(QPainter *painter, const QRectF &area, double pixelsPerMm)
{
    // Fine lines only when they stand far enough apart to be seen.
    const int step = pixelsPerMm >= 4 ? 1 : (pixelsPerMm >= 1 ? 5 : 10);
    for (int mm = step; mm < area.width(); mm += step) {
        const QColor color = mm % 10 == 0 ? QColor(170, 190, 220) : (mm % 5 == 0 ? QColor(205, 215, 235)
                                                                                  : QColor(232, 237, 245));
        // Pen width 0 is a cosmetic pen, one device pixel wide at any zoom.
        painter->setPen(QPen(color, 0));
        painter->drawLine(QPointF(area.left() + mm, area.top()), QPointF(area.left() + mm, area.bottom()));
    }
    for (int mm = step; mm < area.height(); mm += step) {
        const QColor color = mm % 10 == 0 ? QColor(170, 190, 220) : (mm % 5 == 0 ? QColor(205, 215, 235)
                                                                                  : QColor(232, 237, 245));
        painter->setPen(QPen(color, 0));
        painter->drawLine(QPointF(area.left(), area.top() + mm), QPointF(area.right(), area.top() + mm));
    }
}

} // namespace

// After each command the editor's signals keep the items in step: a changed element's item
// re-reads the element, an insertion adds one item and a removal deletes one.
DesignerScene::DesignerScene(LayoutEditor *editor, QObject *parent) : QGraphicsScene(parent), m_editor(editor)
{
    connect(editor, &LayoutEditor::elementChanged, this, [this](ReportElement *element) {
        if (DesignerElementItem *item = itemFor(element))
            item->syncFromModel();
    });
    connect(editor, &LayoutEditor::elementInserted, this, &DesignerScene::addItem);
    connect(editor, &LayoutEditor::elementRemoved, this, &DesignerScene::removeItem);
    // A band change only repaints; band rectangles stay as laid out until rebuild runs.
    connect(editor, &LayoutEditor::bandChanged, this, [this] { update(); });
    rebuild();
}

void DesignerScene::rebuild()
{
    // clear() deletes every item, so the map that points at them is emptied with it.
    m_items.clear();
    clear();
    m_areas.clear();
    Report *report = m_editor->report();
    // Bands are as wide as the printable page, the page width less both margins, and each sits
    // CaptionHeight below the previous one. Example: bands 20 and 50 mm high give areas from y 6
    // to 26 and 32 to 82, ending with y at 82.
    const double width = report->pageSize().width() - report->marginLeft() - report->marginRight();
    double y = 0;
    for (ReportBand *band : report->bands()) {
        y += CaptionHeight;
        m_areas.append(BandArea{band, QRectF(0, y, width, band->height())});
        y += band->height();
    }
    // Leaves 10 mm left of and 5 mm above the bands, and 20 mm right of and below them.
    setSceneRect(QRectF(-10, -5, width + 30, y + 25));
    for (const BandArea &area : m_areas) {
        for (int i = 0; i < area.band->elementCount(); ++i)
            addItem(area.band->element(i));
    }
}

// An empty rectangle for a band that is not in the layout.
QRectF DesignerScene::bandRect(const ReportBand *band) const
{
    for (const BandArea &area : m_areas) {
        if (area.band == band)
            return area.rect;
    }
    return {};
}

ReportBand *DesignerScene::bandAt(const QPointF &scenePos) const
{
    for (const BandArea &area : m_areas) {
        // The caption strip above a band counts as that band; the top is inclusive and the bottom
        // exclusive, so a point on the line between two bands belongs to the lower band's caption.
        const QRectF withCaption = area.rect.adjusted(0, -CaptionHeight, 0, 0);
        if (scenePos.y() >= withCaption.top() && scenePos.y() < withCaption.bottom())
            return area.band;
    }
    return nullptr;
}

QList<ReportBand *> DesignerScene::bands() const
{
    QList<ReportBand *> out;
    for (const BandArea &area : m_areas)
        out.append(area.band);
    return out;
}

DesignerElementItem *DesignerScene::itemFor(const ReportElement *element) const
{
    // Null for an element that has no item.
    return m_items.value(element);
}

QList<ReportElement *> DesignerScene::selectedElements() const
{
    QList<ReportElement *> out;
    // In the report's order, so that commands see a stable order.
    for (const BandArea &area : m_areas) {
        for (int i = 0; i < area.band->elementCount(); ++i) {
            DesignerElementItem *item = itemFor(area.band->element(i));
            if (item && item->isSelected())
                out.append(item->element());
        }
    }
    return out;
}

void DesignerScene::selectElement(ReportElement *element)
{
    // The old selection is dropped even when the element has no item, which leaves nothing
    // selected.
    clearSelection();
    if (DesignerElementItem *item = itemFor(element))
        item->setSelected(true);
}

double DesignerScene::pixelsPerMm() const
{
    const QList<QGraphicsView *> all = views();
    // The horizontal scale of the first view's transform; with no view, 1.0.
    return all.isEmpty() ? 1.0 : all.first()->transform().m11();
}

void DesignerScene::addItem(ReportElement *element)
{
    // The item is entered in m_items first, so itemFor finds it from the moment it exists.
    auto *item = new DesignerElementItem(element, this);
    m_items.insert(element, item);
    QGraphicsScene::addItem(item);
    item->syncFromModel();
}

void DesignerScene::removeItem(ReportElement *element)
{
    // take removes the entry and deleting the item also takes it out of the scene; for an unknown
    // element take gives null and the delete does nothing.
    delete m_items.take(element);
}

void DesignerScene::setElementCaptions(const QHash<QString, QString> &captions)
{
    m_captions = captions;
    // Every item syncs again so that it picks up the new captions.
    for (DesignerElementItem *item : std::as_const(m_items))
        item->syncFromModel();
}

QString DesignerScene::captionOf(const ReportElement &element) const
{
    // Empty when the element's user name has no caption.
    return m_captions.value(element.userName());
}

double DesignerScene::snapped(double position) const
{
    // Example with step 0.5: 12.34 becomes round(24.68) * 0.5 = 12.5; with step 0 a position is
    // only rounded to hundredths.
    if (m_snapStep <= 0)
        return roundToHundredths(position);
    return roundToHundredths(std::round(position / m_snapStep) * m_snapStep);
}

void DesignerScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    // Grey outside the bands; each band is then painted caption first, then its white area,
    // background image and grid.
    painter->fillRect(rect, QColor(200, 200, 200));
    const double scale = pixelsPerMm();
    const QLocale &locale = spanishLocale();
    for (const BandArea &area : m_areas) {
        const QRectF caption(area.rect.left(), area.rect.top() - CaptionHeight, area.rect.width(), CaptionHeight);
        painter->fillRect(caption, QColor(225, 225, 225));
        painter->setPen(QPen(QColor(120, 120, 120), 0));
        painter->drawLine(caption.topLeft(), caption.topRight());
        painter->save();
        painter->translate(caption.topLeft());
        // The caption text is drawn in unscaled pixels so the 8-point font keeps its screen size
        // at every zoom; the text box is scaled up by the same factor to cover the whole strip.
        painter->scale(1 / scale, 1 / scale);
        painter->setPen(Qt::black);
        painter->setFont(QFont(QStringLiteral("Sans Serif"), 8));
        painter->drawText(QRectF(4, 0, caption.width() * scale, caption.height() * scale),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("%1 (%2 mm)").arg(bandCaption(*area.band),
                                                           locale.toString(area.band->height(), 'f', 2)));
        painter->restore();

        painter->fillRect(area.rect, Qt::white);
        const QImage background = area.band->backgroundImage();
        // An image with no stored resolution is skipped, since its size in millimetres cannot be
        // worked out. Example: 1000 pixels wide at 11811 dots per metre is 1000 * 1000 / 11811,
        // about 84.7 mm.
        if (!background.isNull() && background.dotsPerMeterX() > 0 && background.dotsPerMeterY() > 0) {
            // At the scan's own resolution from the band's corner, so that the
            // boxes of the form show at their true place and size.
            const QSizeF size(background.width() * 1000.0 / background.dotsPerMeterX(),
                              background.height() * 1000.0 / background.dotsPerMeterY());
            painter->save();
            painter->setClipRect(area.rect);
            painter->setOpacity(0.45);
            painter->drawImage(QRectF(area.rect.topLeft(), size), background);
            painter->restore();
        }
        // The grid goes on top of the image, so it stays visible over the scan.
        drawGrid(painter, area.rect, scale);
    }
}
