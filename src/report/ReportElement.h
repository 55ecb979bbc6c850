#pragma once

#include <QRectF>
#include <QString>

class ReportBand;

// Something placed in a band. Left and Top are millimetres from the band's
// top-left corner; Width and Height are millimetres too.
class ReportElement
{
public:
    enum class Kind { Label, DataText, Line, Rectangle, Image, SubReport };

    virtual ~ReportElement() = default;
    ReportElement(const ReportElement &) = delete;
    ReportElement &operator=(const ReportElement &) = delete;

    virtual Kind kind() const = 0;

    QString userName() const { return m_userName; }
    void setUserName(const QString &name) { m_userName = name; }

    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    void setLeft(double value) { m_left = value; }
    void setTop(double value) { m_top = value; }
    void setWidth(double value) { m_width = value; }
    void setHeight(double value) { m_height = value; }
    void setGeometry(double left, double top, double width, double height);
    QRectF geometry() const { return QRectF(m_left, m_top, m_width, m_height); }
    void setGeometry(const QRectF &rect) { setGeometry(rect.left(), rect.top(), rect.width(), rect.height()); }

    // The band holding the element, or none while it is not placed.
    ReportBand *band() const { return m_band; }

protected:
    ReportElement() = default;

private:
    friend class ReportBand;

    QString m_userName;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    ReportBand *m_band = nullptr;
};
