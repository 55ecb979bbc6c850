#pragma once

#include <QHashFunctions>
#include <QtGlobal>

// One instalment: its bill's code and its line within the bill.
struct InstalmentKey
{
    qint64 bill = 0;
    int line = 0;

    friend bool operator==(const InstalmentKey &, const InstalmentKey &) = default;
};

inline size_t qHash(const InstalmentKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.bill, key.line);
}
