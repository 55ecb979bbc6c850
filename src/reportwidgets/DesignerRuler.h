#pragma once

#include <QWidget>

class DesignerView;

// A millimetre ruler along the top or the left of the designer's view. The top
// ruler counts from the bands' left edge; the left one from the top of each
// band, as an element's Top does.
class DesignerRuler : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Thickness = 22;

    DesignerRuler(Qt::Orientation orientation, DesignerView *view);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawScale(QPainter &painter, double originPixel, double fromPixel, double toPixel);

    Qt::Orientation m_orientation;
    DesignerView *m_view;
};
