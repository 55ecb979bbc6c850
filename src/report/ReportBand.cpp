/*
 * Keeps a band's elements in an owning vector in print order and keeps each element's band pointer
 * matching the band that holds it. Inserting sets that pointer and taking an element out clears
 * it. The background image is decoded once, when its bytes are set.
 */
#include "report/ReportBand.h"

ReportBand::ReportBand(Type type, Report *report) : m_type(type), m_report(report) {}

ReportBand::~ReportBand() = default;

ReportElement *ReportBand::element(int index) const
{
    // An out-of-range index gives null instead of reading past the vector.
    if (index < 0 || index >= elementCount())
        return nullptr;
    return m_elements[size_t(index)].get();
}

int ReportBand::indexOf(const ReportElement *element) const
{
    // Matches by identity, not by content, and gives -1 when the band does not hold the element.
    for (int i = 0; i < elementCount(); ++i) {
        if (m_elements[size_t(i)].get() == element)
            return i;
    }
    return -1;
}

ReportElement *ReportBand::addElement(std::unique_ptr<ReportElement> element)
{
    return insertElement(elementCount(), std::move(element));
}

ReportElement *ReportBand::insertElement(int index, std::unique_ptr<ReportElement> element)
{
    // The index is clamped: with 3 elements, index 10 appends at 3 and -1 inserts at 0.
    element->m_band = this;
    index = qBound(0, index, elementCount());
    // The band keeps ownership; the returned pointer stays valid until the element is taken or the
    // band is destroyed.
    return m_elements.insert(m_elements.begin() + index, std::move(element))->get();
}

std::unique_ptr<ReportElement> ReportBand::takeElement(int index)
{
    if (index < 0 || index >= elementCount())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the element.
    std::unique_ptr<ReportElement> element = std::move(m_elements[size_t(index)]);
    m_elements.erase(m_elements.begin() + index);
    // A detached element reads as unplaced until it is inserted again.
    element->m_band = nullptr;
    return element;
}

void ReportBand::setBackgroundImageData(const QByteArray &data)
{
    m_backgroundData = data;
    // Empty bytes, and bytes Qt cannot decode, both give a null image, while the raw bytes are
    // kept as given.
    m_backgroundImage = data.isEmpty() ? QImage() : QImage::fromData(data);
}
