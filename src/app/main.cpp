/*
 * Turns argv into a CommandLine and lets it answer console-only requests before any QApplication
 * exists; otherwise creates the application and runs start-up.
 */
#include "app/CommandLine.h"
#include "app/StartUp.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = CommandLine::parse(arguments);
    if (const std::optional<int> status = line.answerOnConsole())
        return *status;
    QApplication app(argc, argv);
    return runVestamar(app, line);
}
