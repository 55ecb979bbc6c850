#pragma once

#include "pagekit/Utils.h"

#include <QList>
#include <QQueue>
#include <QString>

// Answers the program's message boxes in tests: records every box shown and
// answers confirmations from a queue (No when the queue is empty, as closing
// the box would). Also answers the save and open dialogs with queued file names.
class ScriptedResponder
{
public:
    struct Message
    {
        MessageKind kind;
        QString text;
    };

    ScriptedResponder();
    ~ScriptedResponder();
    ScriptedResponder(const ScriptedResponder &) = delete;
    ScriptedResponder &operator=(const ScriptedResponder &) = delete;

    void answerYes() { m_answers.enqueue(true); }
    void answerNo() { m_answers.enqueue(false); }
    void nextFileName(const QString &name) { m_fileNames.enqueue(name); }
    // The button a choice box gets; without one queued, a queued Yes takes
    // its first button and a No (or nothing) its last.
    void answerChoice(int button) { m_choices.enqueue(button); }

    const QList<Message> &messages() const { return m_messages; }
    QStringList texts() const;
    // The texts shown since the last call, then forgets them.
    QStringList takeTexts();
    void clear() { m_messages.clear(); }
    // The names the save dialog proposed, in order.
    const QStringList &proposedFileNames() const { return m_proposedFileNames; }

private:
    QList<Message> m_messages;
    QQueue<bool> m_answers;
    QQueue<QString> m_fileNames;
    QStringList m_proposedFileNames;
    QQueue<int> m_choices;
};
