#pragma once

#include "report/ReportElement.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class Report;

// A horizontal strip of a page holding elements. The report prints its bands
// in this order: title, page header, detail (once per row), page footer, summary.
class ReportBand
{
public:
    enum class Type { Title, PageHeader, Detail, PageFooter, Summary };
    static constexpr int TypeCount = 5;

    ReportBand(Type type, Report *report);
    ~ReportBand();
    ReportBand(const ReportBand &) = delete;
    ReportBand &operator=(const ReportBand &) = delete;

    Type type() const { return m_type; }
    Report *report() const { return m_report; }

    double height() const { return m_height; }
    void setHeight(double millimetres) { m_height = millimetres; }

    // Detail bands only: every row after the first starts on a new page.
    bool newPagePerRow() const { return m_newPagePerRow; }
    void setNewPagePerRow(bool on) { m_newPagePerRow = on; }

    int elementCount() const { return int(m_elements.size()); }
    // None when the index is out of range.
    ReportElement *element(int index) const;
    int indexOf(const ReportElement *element) const;
    ReportElement *addElement(std::unique_ptr<ReportElement> element);
    ReportElement *insertElement(int index, std::unique_ptr<ReportElement> element);
    std::unique_ptr<ReportElement> takeElement(int index);

    // A scan of the blank form, shown behind the band while designing and
    // never printed. The encoded bytes are kept as given.
    QByteArray backgroundImageData() const { return m_backgroundData; }
    void setBackgroundImageData(const QByteArray &data);
    QImage backgroundImage() const { return m_backgroundImage; }

private:
    friend class Report;

    Type m_type;
    Report *m_report;
    double m_height = 0;
    bool m_newPagePerRow = false;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
    QByteArray m_backgroundData;
    QImage m_backgroundImage;
};
