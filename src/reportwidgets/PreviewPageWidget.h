#pragma once

#include "report/PreparedPage.h"

#include <QWidget>

// Shows one prepared page at a zoom, painting it only when it is on screen,
// so that a report of any length opens at once. A zoom of 1 shows the page
// at its real size.
class PreviewPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewPageWidget(QWidget *parent = nullptr);

    void setPage(const PreparedPage *page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Screen dots for one millimetre of paper at the current zoom.
    double dotsPerMm() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateSize();

    const PreparedPage *m_page = nullptr;
    double m_zoom = 1;
};
