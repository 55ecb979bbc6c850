#pragma once

#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>

// The rows a table has read lately, in blocks of BlockSize consecutive rows.
// Only the most recently used blocks are kept, so walking a large table holds
// a few hundred rows in memory, not all of them.
class RowCache
{
public:
    static constexpr int BlockSize = 16;
    static constexpr int MaxBlocks = 32;

    using Row = QVector<QVariant>;

    const Row *find(int row);
    void storeBlock(int block, QVector<Row> rows);
    // Forgets every row from row on (their numbers have shifted).
    void dropFrom(int row);
    void clear();

private:
    QHash<int, QVector<Row>> m_blocks;
    QList<int> m_recent;
};
