#pragma once

#include <QDateTime>
#include <QStringView>

// The one reader of date-times as the database holds them: 'yyyy-MM-dd' or
// 'yyyy-MM-dd HH:mm:ss', the latter also with a 'T' between date and time and
// a fraction of a second, as other programs write it (the fraction is
// dropped). A text is read whole or not at all: a letter for a digit, a
// day that does not exist or anything after the time gives an invalid value.
namespace StoredDateTime {

QDateTime read(QStringView text);

} // namespace StoredDateTime
