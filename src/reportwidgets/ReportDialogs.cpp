/*
 * Routes each user question through a replaceable function, held in a function-local static, and
 * falls back to the standard Qt dialog when that function is empty. Setting a function replaces it
 * for every later call; setting an empty one brings back the built-in dialog.
 */
#include "reportwidgets/ReportDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// A function-local static is built on first use, so a setter works even when called before other
// statics are initialised.
ReportDialogs::FileNameQuestion &fileNameQuestion()
{
    static ReportDialogs::FileNameQuestion question;
    return question;
}

// The open question is kept apart from the save question, so either can be replaced alone.
ReportDialogs::FileNameQuestion &openFileNameQuestion()
{
    static ReportDialogs::FileNameQuestion question;
    return question;
}

ReportDialogs::PrintQuestion &printQuestion()
{
    static ReportDialogs::PrintQuestion question;
    return question;
}

ReportDialogs::ErrorMessage &errorMessage()
{
    static ReportDialogs::ErrorMessage message;
    return message;
}

} // namespace

void ReportDialogs::setFileNameQuestion(FileNameQuestion question)
{
    fileNameQuestion() = std::move(question);
}

void ReportDialogs::setOpenFileNameQuestion(FileNameQuestion question)
{
    openFileNameQuestion() = std::move(question);
}

void ReportDialogs::setPrintQuestion(PrintQuestion question)
{
    printQuestion() = std::move(question);
}

void ReportDialogs::setErrorMessage(ErrorMessage message)
{
    errorMessage() = std::move(message);
}

QString ReportDialogs::askFileName(const QString &caption, const QString &proposedFileName, const QString &filter)
{
    if (fileNameQuestion())
        return fileNameQuestion()(caption, proposedFileName, filter);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, proposedFileName, filter);
}

QString ReportDialogs::askOpenFileName(const QString &caption, const QString &folder, const QString &filter)
{
    if (openFileNameQuestion())
        return openFileNameQuestion()(caption, folder, filter);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

// A set function configures the given printer itself; the built-in dialog edits the same printer
// and counts only Accept as a yes.
bool ReportDialogs::askPrinter(QPrinter &printer)
{
    if (printQuestion())
        return printQuestion()(printer);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    return dialog.exec() == QDialog::Accepted;
}

void ReportDialogs::showError(const QString &text)
{
    if (errorMessage()) {
        errorMessage()(text);
        return;
    }
    // The box takes the application name as its title and the active window, if any, as its
    // parent.
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}
