#pragma once

#include <QString>

#include <functional>

class QPrinter;

// The questions the report engine asks the user: a file name for a PDF or a
// picture to open, the print dialog, and an error message from its own windows. The program may
// route each through its own dialog functions, and tests answer them; an
// empty function brings back the engine's own dialog.
class ReportDialogs
{
public:
    // Returns the chosen file name, or an empty text when the user cancelled.
    using FileNameQuestion =
        std::function<QString(const QString &caption, const QString &proposedFileName, const QString &filter)>;
    // Sets up the printer; false when the user cancelled.
    using PrintQuestion = std::function<bool(QPrinter &printer)>;
    using ErrorMessage = std::function<void(const QString &text)>;

    static void setFileNameQuestion(FileNameQuestion question);
    // The same question for a file to open (a background picture).
    static void setOpenFileNameQuestion(FileNameQuestion question);
    static void setPrintQuestion(PrintQuestion question);
    static void setErrorMessage(ErrorMessage message);

    static QString askFileName(const QString &caption, const QString &proposedFileName, const QString &filter);
    static QString askOpenFileName(const QString &caption, const QString &folder, const QString &filter);
    static bool askPrinter(QPrinter &printer);
    static void showError(const QString &text);
};
