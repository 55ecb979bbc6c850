#pragma once

#include "dataset/DatabaseError.h"

// A server database that could not be opened, with what went wrong, so that
// the start-up can ask for the password when that is what the server wants.
class DatabaseServerError : public DatabaseError
{
public:
    enum class Reason { Unreachable, PasswordRefused, UserRefused, DatabaseMissing, Other };

    DatabaseServerError(Reason reason, const QString &message) : DatabaseError(message), m_reason(reason) {}

    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};
