#pragma once

#include <QString>

#include <stdexcept>

// Every failing dataset operation throws this, carrying the database's own
// message; the page handler that called the operation decides what to show.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    QString message() const { return m_message; }

private:
    QString m_message;
};
