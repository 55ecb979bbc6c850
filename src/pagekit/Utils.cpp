/*
 * Routes every message box, choice box and file dialog through a replaceable responder. Each entry
 * point first calls the responder installed by its setter, if one is set, and only otherwise shows
 * the real Qt dialog over the active window under the application's name. The three responders
 * live in function-local statics, so a replacement holds for every later call until an empty
 * function is set.
 */
#include "pagekit/Utils.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

MessageResponder &messageResponder()
{
    static MessageResponder responder;
    return responder;
}

FileNameResponder &fileNameResponder()
{
    static FileNameResponder responder;
    return responder;
}

ChoiceResponder &choiceResponder()
{
    static ChoiceResponder responder;
    return responder;
}

// The application's name (set at start-up): a display name of its own would
// also be appended to every window title.
QString applicationTitle()
{
    return QApplication::applicationName();
}

} // namespace

void setMessageResponder(MessageResponder responder)
{
    messageResponder() = std::move(responder);
}

void setFileNameResponder(FileNameResponder responder)
{
    fileNameResponder() = std::move(responder);
}

void setChoiceResponder(ChoiceResponder responder)
{
    choiceResponder() = std::move(responder);
}

// The choice responder is separate from the message responder, so a test must set both to answer
// every kind of box.
int AskChoice(const QString &text, const QStringList &buttons)
{
    if (choiceResponder())
        return choiceResponder()(text, buttons);
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QList<QAbstractButton *> added;
    // Every button but the last takes the action role; the last takes the reject role and is also
    // made the Escape button, so pressing Escape or closing the box gives its index.
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const bool last = i == buttons.size() - 1;
        added.append(box.addButton(buttons[i], last ? QMessageBox::RejectRole : QMessageBox::ActionRole));
    }
    if (!added.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton *>(added.first()));
        box.setEscapeButton(added.last());
    }
    box.exec();
    // With buttons {Continuar, Imprimir, Cancelar}, Continuar is the default and closing the box
    // returns 2. A click not on any added button also falls to the last index, which is -1 when no
    // buttons were given.
    const qsizetype chosen = added.indexOf(box.clickedButton());
    return chosen < 0 ? int(buttons.size()) - 1 : int(chosen);
}

void ShowInfoMessage(const QString &text)
{
    if (messageResponder()) {
        messageResponder()(MessageKind::Information, text);
        return;
    }
    QMessageBox::information(QApplication::activeWindow(), applicationTitle(), text);
}

bool ConfirmMessage(const QString &text)
{
    if (messageResponder())
        return messageResponder()(MessageKind::Confirmation, text);
    // Yes is the default button, so Enter answers Yes.
    return QMessageBox::question(QApplication::activeWindow(), applicationTitle(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

void ShowErrorMessage(const QString &text)
{
    if (messageResponder()) {
        messageResponder()(MessageKind::Error, text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), applicationTitle(), text);
}

void ShowPlainMessage(const QString &text)
{
    if (messageResponder()) {
        messageResponder()(MessageKind::Plain, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

QString AskSaveFileName(const QString &caption, const QString &proposedName, const QString &filter)
{
    // The responder sees only the proposed name; the caption and filter matter to the real dialog
    // alone.
    if (fileNameResponder())
        return fileNameResponder()(proposedName);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, proposedName, filter);
}

QString AskOpenFileName(const QString &caption, const QString &folder, const QString &filter)
{
    // The responder gets the starting folder in the place of a proposed name.
    if (fileNameResponder())
        return fileNameResponder()(folder);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}
