#pragma once

#include <QGraphicsView>

class DesignerRuler;
class DesignerScene;
class ReportBand;

// The designer's drawing area: zoom, rulers, rubber-band selection, and the
// keys that act on the selection (arrows nudge by 0.1 mm, with Shift by 1 mm;
// Delete removes).
class DesignerView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit DesignerView(QWidget *parent = nullptr);

    void setDesignerScene(DesignerScene *scene);
    DesignerScene *designerScene() const { return m_scene; }

    // 1 shows the paper at its real size on the screen.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The zoom at which the whole drawing (every band) fits the visible area.
    void zoomToFit();
    double pixelsPerMm() const;

    // The band last clicked, where new elements go.
    ReportBand *currentBand() const { return m_currentBand; }
    void setCurrentBand(ReportBand *band);

signals:
    void zoomChanged(double zoom);
    void deleteRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // False when nothing is selected.
    bool nudge(double dx, double dy);

    DesignerScene *m_scene = nullptr;
    DesignerRuler *m_topRuler;
    DesignerRuler *m_leftRuler;
    double m_zoom = 1.5;
    ReportBand *m_currentBand = nullptr;
};
