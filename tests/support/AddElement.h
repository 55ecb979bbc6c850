#pragma once

#include "report/ReportBand.h"

#include <QRectF>
#include <QString>

#include <memory>

// Puts a new element of kind T into a band, named and placed, and gives it back.
template <typename T>
T *addElement(ReportBand *band, const QString &userName, QRectF geometry)
{
    auto element = std::make_unique<T>();
    element->setUserName(userName);
    element->setGeometry(geometry);
    return static_cast<T *>(band->addElement(std::move(element)));
}
