/*
 * Keeps blocks of up to BlockSize rows keyed by block number (row / BlockSize), with m_recent
 * listing block numbers from least to most recently used. For example, row 37 lives in block 2 at
 * offset 5.
 */
#include "dataset/RowCache.h"

const RowCache::Row *RowCache::find(int row)
{
    const int block = row / BlockSize;
    const auto it = m_blocks.constFind(block);
    // A block shorter than BlockSize, such as the last one of a table, has no entry past its end.
    if (it == m_blocks.constEnd() || row % BlockSize >= it->size())
        return nullptr;
    if (m_recent.last() != block) {
        m_recent.removeOne(block);
        m_recent.append(block);
    }
    return &it->at(row % BlockSize);
}

void RowCache::storeBlock(int block, QVector<Row> rows)
{
    m_recent.removeOne(block);
    m_recent.append(block);
    m_blocks.insert(block, std::move(rows));
    // Least recently used blocks go first until at most MaxBlocks remain.
    while (m_recent.size() > MaxBlocks)
        m_blocks.remove(m_recent.takeFirst());
}

void RowCache::dropFrom(int row)
{
    // The block that holds row goes too: from row 20, blocks 1 and up (rows 16 onward) are
    // dropped.
    const int first = row / BlockSize;
    for (auto it = m_recent.begin(); it != m_recent.end();) {
        if (*it >= first) {
            m_blocks.remove(*it);
            it = m_recent.erase(it);
        } else {
            ++it;
        }
    }
}

void RowCache::clear()
{
    m_blocks.clear();
    m_recent.clear();
}
