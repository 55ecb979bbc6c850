/*
 * Turns the argument list into a single request with its values, and answers the requests that
 * need only the console. parse declares its options with empty descriptions, lets
 * QCommandLineParser split the arguments, then sets the request by a fixed precedence: a failed
 * parse, a stray positional argument, help, version, a refused --database, and finally
 * --print-bill with --pdf. Anything else keeps the default Window request. answerOnConsole prints
 * help, the version or the error and returns exit status 0 or 2, or returns nothing when the
 * caller must go on to run the program.
 */
#include "app/CommandLine.h"

#include "app/ProgramVersion.h"

#include <QCommandLineParser>

#include <cstdio>

namespace {

// Stores the message and returns Invalid, so a caller can set both the error and the request in a
// single statement.
CommandLine::Request refuse(QString &error, const QString &text)
{
    error = text;
    return CommandLine::Request::Invalid;
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    // Qt's own help and version options would answer in English.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption printBill(QStringLiteral("print-bill"), QString(), QStringLiteral("letra"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QString(), QStringLiteral("archivo"));
    const QCommandLineOption database(QStringLiteral("database"), QString(), QStringLiteral("base"));
    QCommandLineParser parser;
    // In this mode "-print-bill" is read like "--print-bill", and "-help" like "--help".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({help, version, printBill, pdf, database});

    CommandLine line;
    // Parsing fails on an unknown option or a missing value. When no unknown name is reported, the
    // failure is taken to be a missing value.
    if (!parser.parse(arguments)) {
        const QString unknown = parser.unknownOptionNames().value(0);
        line.m_request = refuse(line.m_error, unknown.isEmpty()
                                                  ? QStringLiteral("Falta el valor de una opción.")
                                                  : QStringLiteral("Opción desconocida: %1.").arg(unknown));
        return line;
    }
    // This check comes first, so "vestamar x --help" is refused rather than showing the help.
    if (!parser.positionalArguments().isEmpty()) {
        line.m_request = refuse(line.m_error, QStringLiteral("Argumento inesperado: %1.")
                                                  .arg(parser.positionalArguments().first()));
    } else if (parser.isSet(help)) {
        line.m_request = Request::Help;
    } else if (parser.isSet(version)) {
        line.m_request = Request::Version;
    } else if (parser.isSet(database)
               && !(line.m_database = DatabaseLocation::parse(parser.value(database), &line.m_error))) {
        line.m_request = Request::Invalid;
    } else if (parser.isSet(printBill) || parser.isSet(pdf)) {
        bool isNumber = false;
        // The value is trimmed before conversion, so " 42 " gives 42. "12a" is not a number, and 0
        // or negative codes are refused on the next line.
        line.m_billCode = parser.value(printBill).trimmed().toLongLong(&isNumber);
        line.m_pdfFileName = parser.value(pdf);
        if (!parser.isSet(printBill) || !isNumber || line.m_billCode <= 0)
            line.m_request = refuse(line.m_error, QStringLiteral("--print-bill necesita el número de una letra."));
        else if (line.m_pdfFileName.isEmpty())
            line.m_request = refuse(line.m_error, QStringLiteral("--print-bill necesita --pdf con el archivo que se escribe."));
        else
            line.m_request = Request::PrintBill;
    }
    // When no option is given, m_request keeps its default of Window.
    return line;
}

// Window and PrintBill fall through to nullopt, which tells the caller to start the program.
std::optional<int> CommandLine::answerOnConsole() const
{
    switch (m_request) {
    case Request::Help:
        // The help text already ends with a newline, while the version line has one added.
        std::fputs(helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case Request::Version:
        std::fputs((versionText() + u'\n').toLocal8Bit().constData(), stdout);
        return 0;
    case Request::Invalid:
        std::fputs((m_error + QStringLiteral("\nvestamar --help muestra las opciones.\n")).toLocal8Bit().constData(), stderr);
        // Status 2 marks refused arguments, apart from the 0 given for help and version.
        return 2;
    case Request::Window:
    case Request::PrintBill:
        break;
    }
    return std::nullopt;
}

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Uso: vestamar [opciones]\n"
        "\n"
        "Prepara e imprime letras de cambio. Sin opciones abre la ventana del programa.\n"
        "\n"
        "Opciones:\n"
        "  -h, --help                      Muestra esta ayuda y termina.\n"
        "  -v, --version                   Muestra la versión del programa y termina.\n"
        "  --database <archivo o dirección>\n"
        "                                  Usa en esta ejecución esa base de datos en lugar de\n"
        "                                  la elegida en Fichero > Base de datos: la ruta de un\n"
        "                                  archivo de Vestamar o un servidor PostgreSQL como\n"
        "                                  postgresql://usuario@servidor:5432/base (la contraseña,\n"
        "                                  en ~/.pgpass o la que se pide al iniciar).\n"
        "  --print-bill <letra> --pdf <archivo>\n"
        "                                  Imprime en el archivo PDF los vencimientos marcados\n"
        "                                  para imprimir de la letra con ese número, con el\n"
        "                                  primer formato de impresión, y termina.\n"
        "\n"
        "La base de datos (vestamar.db) y sus copias de seguridad (carpeta \"copias\")\n"
        "están en la carpeta de datos del usuario cuando el programa está instalado.\n");
}

QString CommandLine::versionText()
{
    return QStringLiteral("Vestamar %1").arg(programVersion());
}
