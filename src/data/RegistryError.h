#pragma once

#include <QString>

#include <stdexcept>

// A stored setting holds something other than text. The caller's own failure
// message is what the user sees.
class RegistryError : public std::runtime_error
{
public:
    explicit RegistryError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    QString message() const { return m_message; }

private:
    QString m_message;
};
