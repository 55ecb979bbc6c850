#pragma once

#include "data/DatabaseLocation.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the program was asked to do on its command line. Without options it
// opens its window; the other requests are answered on the console, so that
// scripts can use them.
class CommandLine
{
public:
    enum class Request { Window, Help, Version, PrintBill, Invalid };

    // The arguments as main() got them, the program's name first.
    static CommandLine parse(const QStringList &arguments);

    Request request() const { return m_request; }
    // The bill to print and the PDF to write it to (PrintBill).
    qint64 billCode() const { return m_billCode; }
    QString pdfFileName() const { return m_pdfFileName; }
    // The database of --database for this run only; nothing when the
    // user's choice stands.
    std::optional<DatabaseLocation> database() const { return m_database; }
    // Why the arguments were refused (Invalid).
    QString error() const { return m_error; }

    // Help, version and refused arguments are answered on the console before
    // any window system is needed: returns the exit status then, nothing for
    // the requests that need the program.
    std::optional<int> answerOnConsole() const;

    // The Spanish text of --help.
    static QString helpText();
    // The line of --version.
    static QString versionText();

private:
    Request m_request = Request::Window;
    qint64 m_billCode = 0;
    QString m_pdfFileName;
    std::optional<DatabaseLocation> m_database;
    QString m_error;
};
