#pragma once

#include "report/PreparedPage.h"

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class ReportPreview;
}

// The screen device: a modal window that pages through a generated report,
// zooms, prints it and exports it to PDF.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    ReportPreview(const QList<PreparedPage> &pages, const QString &documentName, const QString &proposedPdfFileName,
                  QWidget *parent = nullptr);
    ~ReportPreview() override;

    int currentPage() const { return m_current; }
    int pageCount() const { return int(m_pages.size()); }
    void showPage(int index);
    void setZoom(double zoom);
    double zoom() const;
    void fitWidth();
    void fitPage();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void printPages();
    void exportPdf();
    void zoomChosen(int index);
    void zoomTyped();
    void updateControls();

    std::unique_ptr<Ui::ReportPreview> m_ui;
    QList<PreparedPage> m_pages;
    QString m_documentName;
    QString m_proposedPdfFileName;
    int m_current = 0;
};
