/*
 * Installs three global responders that record what the program shows and answer from queues the
 * test fills. The destructor clears them, because each one captures this.
 */
#include "support/ScriptedResponder.h"

ScriptedResponder::ScriptedResponder()
{
    setMessageResponder([this](MessageKind kind, const QString &text) {
        m_messages.append({kind, text});
        if (kind != MessageKind::Confirmation)
            return false;
        return m_answers.isEmpty() ? false : m_answers.dequeue();
    });
    setChoiceResponder([this](const QString &text, const QStringList &buttons) {
        m_messages.append({MessageKind::Choice, text});
        if (!m_choices.isEmpty())
            return m_choices.dequeue();
        // Confirmations and choices take from the same m_answers queue in turn. With three buttons
        // and no queued choice, Yes gives 0, and No or an empty queue gives 2.
        const bool yes = !m_answers.isEmpty() && m_answers.dequeue();
        return yes ? 0 : int(buttons.size()) - 1;
    });
    setFileNameResponder([this](const QString &proposedName) {
        m_proposedFileNames.append(proposedName);
        return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
    });
}

ScriptedResponder::~ScriptedResponder()
{
    setMessageResponder({});
    setFileNameResponder({});
    setChoiceResponder({});
}

QStringList ScriptedResponder::texts() const
{
    QStringList out;
    for (const Message &m : m_messages)
        out << m.text;
    return out;
}

QStringList ScriptedResponder::takeTexts()
{
    const QStringList out = texts();
    m_messages.clear();
    return out;
}
