#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The program's message boxes and its file-name questions. Every handler
// informs, asks and reports through these, so that tests can answer them.

void ShowInfoMessage(const QString &text);
// True only when the user chose Yes; closing the box in any other way is No.
bool ConfirmMessage(const QString &text);
void ShowErrorMessage(const QString &text);
// A plain box with an OK button and no icon, under the application's title.
void ShowPlainMessage(const QString &text);

// A question with buttons of its own (the first is the default, the last
// cancels); gives the index of the button chosen, the last one when the box is
// closed otherwise.
int AskChoice(const QString &text, const QStringList &buttons);

// Asks where to save a file; empty when the user cancels.
QString AskSaveFileName(const QString &caption, const QString &proposedName, const QString &filter);
// Asks for an existing file to open, starting in folder; empty when the user cancels.
QString AskOpenFileName(const QString &caption, const QString &folder, const QString &filter);

enum class MessageKind { Information, Confirmation, Error, Plain, Choice };

// Replaces the real boxes: the responder gets every box instead of the user and
// returns the answer (only confirmations read it). An empty function puts the
// real boxes back.
using MessageResponder = std::function<bool(MessageKind kind, const QString &text)>;
void setMessageResponder(MessageResponder responder);

// Replaces the real save and open dialogs: gets the proposed name (the folder
// for an open dialog), returns the chosen one (empty for a cancelled dialog).
// An empty function puts the dialogs back.
using FileNameResponder = std::function<QString(const QString &proposedName)>;
void setFileNameResponder(FileNameResponder responder);

// Replaces the choice box: gets its text and buttons, returns the index chosen.
using ChoiceResponder = std::function<int(const QString &text, const QStringList &buttons)>;
void setChoiceResponder(ChoiceResponder responder);
