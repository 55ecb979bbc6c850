#pragma once

#include <stdexcept>
#include <string>

#include <QString>

// A failure of the report engine (an unreadable template, a bad file name), with
// a message in Spanish ready to be shown to the user.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromStdString(what()); }
};
