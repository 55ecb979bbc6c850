#pragma once

#include <QString>

class QLineEdit;

// A mark on a line editor whose entry is wrong: a warning sign inside the
// editor, its tooltip saying why, and the editor's "invalidEntry" property
// set so that a style sheet may draw the editor differently too. The entry
// itself is left as it is: a mark warns, it never blocks.
class EntryMark
{
public:
    static void set(QLineEdit *editor, const QString &reason);
    static void clear(QLineEdit *editor);
    static bool isSet(const QLineEdit *editor);
    // Empty when the editor is not marked.
    static QString reason(const QLineEdit *editor);
};
