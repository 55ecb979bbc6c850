/*
 * Removes the blanks, other Unicode spaces and control characters from both ends, moving inward
 * from each side, and returns the part between.
 */
#include "dataset/TrimBlanks.h"

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= u' ' || c.isSpace() || c.category() == QChar::Other_Control;
}

} // namespace

QString trimBlanksAndControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}
