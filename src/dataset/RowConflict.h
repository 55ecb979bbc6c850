#pragma once

#include "dataset/DatabaseError.h"

// A save or a removal refused because another user changed or removed the
// row since this program read it. Nothing was written; by the time the
// caller sees this, the dataset has read the row again (or dropped it), so
// the user looks at what is stored now.
class RowConflict : public DatabaseError
{
public:
    enum class Kind { Changed, Removed };

    RowConflict(Kind kind, const QString &message) : DatabaseError(message), m_kind(kind) {}

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
