#pragma once

#include "report/PreparedPage.h"
#include "report/ReportBand.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <array>
#include <memory>

class ReportPipeline;
class SubReportElement;

// A report layout in millimetres: page setup, output settings and its bands.
// It is plain data; generation, rendering and the output devices work on it.
class Report
{
public:
    enum class PageOrientation { poPortrait, poLandscape };

    static inline const QString DevicePrinter = QStringLiteral("Printer");
    static inline const QString DeviceScreen = QStringLiteral("Screen");
    static inline const QString DevicePdf = QStringLiteral("PDF");

    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // Paper as it stands in portrait; landscape turns it.
    double paperWidth() const { return m_paperWidth; }
    double paperHeight() const { return m_paperHeight; }
    void setPaperSize(double width, double height);
    // The page as printed, with the orientation applied.
    QSizeF pageSize() const;

    double marginTop() const { return m_marginTop; }
    double marginLeft() const { return m_marginLeft; }
    double marginBottom() const { return m_marginBottom; }
    double marginRight() const { return m_marginRight; }
    void setMarginTop(double value) { m_marginTop = value; }
    void setMarginLeft(double value) { m_marginLeft = value; }
    void setMarginBottom(double value) { m_marginBottom = value; }
    void setMarginRight(double value) { m_marginRight = value; }

    PageOrientation orientation() const { return m_orientation; }
    void setOrientation(PageOrientation orientation) { m_orientation = orientation; }

    // 0 prints every page.
    int pageLimit() const { return m_pageLimit; }
    void setPageLimit(int pages) { m_pageLimit = pages; }

    // "Printer", "Screen" or "PDF".
    QString deviceType() const { return m_deviceType; }
    void setDeviceType(const QString &device) { m_deviceType = device; }

    // Empty: the PDF device asks for a name.
    QString pdfFileName() const { return m_pdfFileName; }
    void setPdfFileName(const QString &fileName) { m_pdfFileName = fileName; }

    // The name the output carries (print queue, PDF title, preview title)
    // and the base of the PDF name offered; empty: the template's base name.
    // Both belong to one print: reset() clears them.
    QString documentTitle() const { return m_documentTitle; }
    void setDocumentTitle(const QString &title) { m_documentTitle = title; }
    QString outputBaseName() const { return m_outputBaseName; }
    void setOutputBaseName(const QString &baseName) { m_outputBaseName = baseName; }

    // Not owned. Without a pipeline the detail band prints once.
    ReportPipeline *pipeline() const { return m_pipeline; }
    void setPipeline(ReportPipeline *pipeline) { m_pipeline = pipeline; }
    void clearPipeline() { m_pipeline = nullptr; }

    QString templateFileName() const { return m_templateFileName; }
    void setTemplateFileName(const QString &fileName) { m_templateFileName = fileName; }
    // Replaces the whole layout with the template file's. The pipeline, the
    // template file name and the generated pages stay. Throws ReportError.
    void loadTemplate();
    // Writes the layout to the template file. Throws ReportError.
    void saveTemplate() const;

    // The existing bands in print order.
    QList<ReportBand *> bands() const;
    ReportBand *band(ReportBand::Type type) const;
    // The band of that type, created empty when missing.
    ReportBand *addBand(ReportBand::Type type);
    ReportBand *detailBand() { return addBand(ReportBand::Type::Detail); }
    ReportBand *pageHeaderBand() const { return band(ReportBand::Type::PageHeader); }
    // None when the report has no band.
    ReportBand *firstBand() const;

    // The first element of any band whose user name matches, letter case
    // aside; none when there is no such element.
    ReportElement *findElement(const QString &userName) const;

    // The sub-reports, bands in print order and elements in band order, each
    // followed at once by the sub-reports of its own report.
    QList<SubReportElement *> subReports() const;

    // The element holding this report when it is a sub-report's.
    SubReportElement *owner() const { return m_owner; }
    void setOwner(SubReportElement *owner) { m_owner = owner; }

    // The pages of the last print; reset() drops them so that nothing of one
    // print reaches the next.
    const QList<PreparedPage> &preparedPages() const { return m_preparedPages; }
    void setPreparedPages(const QList<PreparedPage> &pages) { m_preparedPages = pages; }
    void reset();

    // Moves the other report's layout (page setup, output settings, bands)
    // into this one, replacing its own.
    void takeLayoutFrom(Report &other);

private:
    double m_paperWidth = 210;
    double m_paperHeight = 297;
    double m_marginTop = 0;
    double m_marginLeft = 0;
    double m_marginBottom = 0;
    double m_marginRight = 0;
    PageOrientation m_orientation = PageOrientation::poPortrait;
    int m_pageLimit = 0;
    QString m_deviceType = DeviceScreen;
    QString m_pdfFileName;
    QString m_documentTitle;
    QString m_outputBaseName;
    ReportPipeline *m_pipeline = nullptr;
    QString m_templateFileName;
    std::array<std::unique_ptr<ReportBand>, ReportBand::TypeCount> m_bands;
    SubReportElement *m_owner = nullptr;
    QList<PreparedPage> m_preparedPages;
};
