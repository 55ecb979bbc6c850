#include "reportwidgets/ReportPreview.h"

#include "dataset/SpanishLocale.h"
#include "reportwidgets/ReportDialogs.h"
#include "report/ReportError.h"
#include "reportwidgets/ReportOutput.h"
#include "ui_ReportPreview.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

namespace {
constexpr double ZoomSteps[] = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0};
constexpr int PaperFrame = 24;
}

ReportPreview::ReportPreview(const QList<PreparedPage> &pages, const QString &documentName,
                             const QString &proposedPdfFileName, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::ReportPreview>()),
      m_pages(pages),
      m_documentName(documentName),
      m_proposedPdfFileName(proposedPdfFileName)
{
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Vista previa - %1").arg(documentName));
    for (double step : ZoomSteps)
        m_ui->comboZoom->addItem(QStringLiteral("%1 %").arg(qRound(step * 100)), step);
    m_ui->comboZoom->setCurrentIndex(2);
    m_ui->spinPage->setRange(m_pages.isEmpty() ? 0 : 1, int(m_pages.size()));

    connect(m_ui->buttonFirst, &QAbstractButton::clicked, this, [this] { showPage(0); });
    connect(m_ui->buttonPrevious, &QAbstractButton::clicked, this, [this] { showPage(m_current - 1); });
    connect(m_ui->buttonNext, &QAbstractButton::clicked, this, [this] { showPage(m_current + 1); });
    connect(m_ui->buttonLast, &QAbstractButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(m_ui->spinPage, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
    connect(m_ui->comboZoom, &QComboBox::activated, this, &ReportPreview::zoomChosen);
    connect(m_ui->comboZoom->lineEdit(), &QLineEdit::editingFinished, this, &ReportPreview::zoomTyped);
    connect(m_ui->buttonFitWidth, &QAbstractButton::clicked, this, &ReportPreview::fitWidth);
    connect(m_ui->buttonFitPage, &QAbstractButton::clicked, this, &ReportPreview::fitPage);
    connect(m_ui->buttonPrint, &QAbstractButton::clicked, this, &ReportPreview::printPages);
    connect(m_ui->buttonExportPdf, &QAbstractButton::clicked, this, &ReportPreview::exportPdf);
    connect(m_ui->buttonClose, &QAbstractButton::clicked, this, &QDialog::accept);

    showPage(0);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::showPage(int index)
{
    m_current = m_pages.isEmpty() ? 0 : qBound(0, index, pageCount() - 1);
    m_ui->previewPage->setPage(m_pages.isEmpty() ? nullptr : &m_pages.at(m_current));
    m_ui->scrollArea->verticalScrollBar()->setValue(0);
    updateControls();
}

void ReportPreview::setZoom(double zoom)
{
    m_ui->previewPage->setZoom(zoom);
    m_ui->comboZoom->setEditText(QStringLiteral("%1 %").arg(qRound(m_ui->previewPage->zoom() * 100)));
}

double ReportPreview::zoom() const
{
    return m_ui->previewPage->zoom();
}

void ReportPreview::fitWidth()
{
    const double paperWidth = m_pages.isEmpty() ? 210 : m_pages.at(m_current).size.width();
    const double available = m_ui->scrollArea->viewport()->width() - PaperFrame;
    setZoom(available / (paperWidth * logicalDpiX() / 25.4));
}

void ReportPreview::fitPage()
{
    const QSizeF paper = m_pages.isEmpty() ? QSizeF(210, 297) : m_pages.at(m_current).size;
    const double perMm = logicalDpiX() / 25.4;
    const QSize available = m_ui->scrollArea->viewport()->size() - QSize(PaperFrame, PaperFrame);
    setZoom(qMin(available.width() / (paper.width() * perMm), available.height() / (paper.height() * perMm)));
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_current + 1);
        break;
    case Qt::Key_PageUp:
        showPage(m_current - 1);
        break;
    case Qt::Key_Home:
        showPage(0);
        break;
    case Qt::Key_End:
        showPage(pageCount() - 1);
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ReportPreview::printPages()
{
    try {
        ReportOutput::printPages(m_pages, m_documentName);
    } catch (const ReportError &error) {
        ReportDialogs::showError(error.message());
    }
}

void ReportPreview::exportPdf()
{
    try {
        ReportOutput::savePdf(m_pages, QString(), m_proposedPdfFileName, m_documentName);
    } catch (const ReportError &error) {
        ReportDialogs::showError(error.message());
    }
}

void ReportPreview::zoomChosen(int index)
{
    setZoom(m_ui->comboZoom->itemData(index).toDouble());
}

void ReportPreview::zoomTyped()
{
    QString text = m_ui->comboZoom->currentText();
    text.remove(u'%');
    bool ok = false;
    const double percent = spanishLocale().toDouble(text.trimmed(), &ok);
    if (ok && percent > 0)
        setZoom(percent / 100);
    else
        setZoom(zoom());
}

void ReportPreview::updateControls()
{
    const bool any = !m_pages.isEmpty();
    {
        const QSignalBlocker blocker(m_ui->spinPage);
        m_ui->spinPage->setValue(any ? m_current + 1 : 0);
    }
    m_ui->labelPageCount->setText(QStringLiteral("de %1").arg(pageCount()));
    m_ui->buttonFirst->setEnabled(any && m_current > 0);
    m_ui->buttonPrevious->setEnabled(any && m_current > 0);
    m_ui->buttonNext->setEnabled(any && m_current < pageCount() - 1);
    m_ui->buttonLast->setEnabled(any && m_current < pageCount() - 1);
    m_ui->buttonPrint->setEnabled(any);
    m_ui->buttonExportPdf->setEnabled(any);
}
