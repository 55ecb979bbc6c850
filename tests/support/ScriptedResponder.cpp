#include "support/ScriptedResponder.h"

ScriptedResponder::ScriptedResponder()
{
    setMessageResponder([this](MessageKind kind, const QString &text) {
        m_messages.append({kind, text});
        if (kind != MessageKind::Confirmation)
            return false;
        return m_answers.isEmpty() ? false : m_answers.dequeue();
    });
    setFileNameResponder([this](const QString &) {
        return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
    });
}

ScriptedResponder::~ScriptedResponder()
{
    setMessageResponder({});
    setFileNameResponder({});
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
