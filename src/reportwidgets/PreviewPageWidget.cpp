/*
 * Paints one prepared page, scaled by the zoom, as white paper with a shadow on a dark backdrop
 * inside a fixed margin, and sizes the widget to fit the page plus that margin.
 */
#include "reportwidgets/PreviewPageWidget.h"

#include "report/ReportRenderer.h"

#include <QPainter>

namespace {
constexpr int PaperMargin = 12;
}

PreviewPageWidget::PreviewPageWidget(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PreviewPageWidget::setPage(const PreparedPage *page)
{
    m_page = page;
    updateSize();
    update();
}

void PreviewPageWidget::setZoom(double zoom)
{
    // Zoom is held between 0.1 and 8; values outside are clamped rather than refused.
    m_zoom = qBound(0.1, zoom, 8.0);
    updateSize();
    update();
}

double PreviewPageWidget::dotsPerMm() const
{
    return m_zoom * logicalDpiX() / 25.4;
}

void PreviewPageWidget::updateSize()
{
    // Without a page the widget keeps an A4 size, 210 by 297 mm.
    const QSizeF paper = m_page ? m_page->size : QSizeF(210, 297);
    // At 96 dpi and zoom 1, 210 mm is about 793.7 dots, truncated to 793, plus 24 for the two
    // margins gives a width of 817.
    resize(int(paper.width() * dotsPerMm()) + 2 * PaperMargin, int(paper.height() * dotsPerMm()) + 2 * PaperMargin);
}

void PreviewPageWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (!m_page) {
        painter.setPen(palette().color(QPalette::BrightText));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("El informe no tiene páginas."));
        return;
    }
    const double scale = dotsPerMm();
    const QRectF paper(PaperMargin, PaperMargin, m_page->size.width() * scale, m_page->size.height() * scale);
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 80));
    painter.fillRect(paper, Qt::white);
    painter.translate(paper.topLeft());
    // The clip keeps page items that reach past the sheet out of the margin.
    painter.setClipRect(QRectF(QPointF(0, 0), paper.size()));
    ReportRenderer::paintPage(painter, *m_page, scale);
}
