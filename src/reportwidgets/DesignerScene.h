#pragma once

#include <QGraphicsScene>
#include <QHash>
#include <QList>

class DesignerElementItem;
class LayoutEditor;
class ReportBand;
class ReportElement;

// The designer's drawing of a report: its bands stacked one under the other,
// each under a caption strip, with a millimetre grid; one item per element.
// Scene units are millimetres; an element's Left and Top count from its
// band's top-left corner.
class DesignerScene : public QGraphicsScene
{
    Q_OBJECT

public:
    static constexpr double CaptionHeight = 6;

    explicit DesignerScene(LayoutEditor *editor, QObject *parent = nullptr);

    static QString bandCaption(const ReportBand &band);

    LayoutEditor *editor() const { return m_editor; }

    // Lays the bands out again and makes one item per element.
    void rebuild();

    QRectF bandRect(const ReportBand *band) const;
    // The band whose area or caption holds the point; none outside every band.
    ReportBand *bandAt(const QPointF &scenePos) const;
    QList<ReportBand *> bands() const;

    DesignerElementItem *itemFor(const ReportElement *element) const;
    QList<ReportElement *> selectedElements() const;
    void selectElement(ReportElement *element);

    // Screen pixels for one millimetre in the first view, for sizes that
    // must stay the same on screen at every zoom (handles).
    double pixelsPerMm() const;

    // Readable captions of the elements, by technical (user) name; an
    // element without one shows its name alone.
    void setElementCaptions(const QHash<QString, QString> &captions);
    QString captionOf(const ReportElement &element) const;

    // Edges a mouse gesture moves land on this grid, in millimetres; 0 leaves
    // them on whole hundredths, the precision positions are stored with.
    static constexpr double DefaultSnapStep = 0.5;
    double snapStep() const { return m_snapStep; }
    void setSnapStep(double step) { m_snapStep = step; }
    double snapped(double position) const;

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    void addItem(ReportElement *element);
    void removeItem(ReportElement *element);

    struct BandArea
    {
        ReportBand *band;
        QRectF rect;
    };

    LayoutEditor *m_editor;
    QList<BandArea> m_areas;
    QHash<const ReportElement *, DesignerElementItem *> m_items;
    QHash<QString, QString> m_captions;
    double m_snapStep = DefaultSnapStep;
};
