#include "app/CommandLine.h"

#include <QDir>
#include <QTest>

Q_DECLARE_METATYPE(CommandLine::Request)

// What the command line asks for, and what it refuses before anything starts.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Request>("request");
        QTest::addColumn<qint64>("billCode");
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<QString>("error");

        using R = CommandLine::Request;
        QTest::newRow("no options") << QStringList() << R::Window << 0LL << "" << "";
        QTest::newRow("help") << QStringList({"--help"}) << R::Help << 0LL << "" << "";
        QTest::newRow("short help") << QStringList({"-h"}) << R::Help << 0LL << "" << "";
        QTest::newRow("version") << QStringList({"--version"}) << R::Version << 0LL << "" << "";
        QTest::newRow("print a bill") << QStringList({"--print-bill", "12", "--pdf", "/tmp/letra.pdf"}) << R::PrintBill
                                      << 12LL << "/tmp/letra.pdf" << "";
        QTest::newRow("with equals signs") << QStringList({"--pdf=salida.pdf", "--print-bill=3"}) << R::PrintBill << 3LL
                                           << "salida.pdf" << "";
        QTest::newRow("no PDF") << QStringList({"--print-bill", "12"}) << R::Invalid << 12LL << ""
                                << "--print-bill necesita --pdf con el archivo que se escribe.";
        QTest::newRow("PDF without a bill") << QStringList({"--pdf", "a.pdf"}) << R::Invalid << 0LL << "a.pdf"
                                            << "--print-bill necesita el número de una letra.";
        QTest::newRow("bill is no number") << QStringList({"--print-bill", "doce", "--pdf", "a.pdf"}) << R::Invalid
                                           << 0LL << "a.pdf" << "--print-bill necesita el número de una letra.";
        QTest::newRow("bill below one") << QStringList({"--print-bill", "-3", "--pdf", "a.pdf"}) << R::Invalid << -3LL
                                        << "a.pdf" << "--print-bill necesita el número de una letra.";
        QTest::newRow("value missing") << QStringList({"--print-bill"}) << R::Invalid << 0LL << ""
                                       << "Falta el valor de una opción.";
        QTest::newRow("unknown option") << QStringList({"--imprimir"}) << R::Invalid << 0LL << ""
                                        << "Opción desconocida: imprimir.";
        QTest::newRow("stray argument") << QStringList({"vestamar.db"}) << R::Invalid << 0LL << ""
                                        << "Argumento inesperado: vestamar.db.";
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Request, request);
        QFETCH(qint64, billCode);
        QFETCH(QString, pdf);
        QFETCH(QString, error);
        const CommandLine line = CommandLine::parse(QStringList({"vestamar"}) + arguments);
        QCOMPARE(line.request(), request);
        QCOMPARE(line.error(), error);
        if (request == CommandLine::Request::PrintBill) {
            QCOMPARE(line.billCode(), billCode);
            QCOMPARE(line.pdfFileName(), pdf);
        }
        QCOMPARE(line.answerOnConsole().has_value(),
                 request == CommandLine::Request::Help || request == CommandLine::Request::Version
                     || request == CommandLine::Request::Invalid);
    }

    // --database names a file (made absolute against the folder the program
    // was started from, which the start-up leaves) or a server.
    void database_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Request>("request");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("error");

        using R = CommandLine::Request;
        const QString urlForm = QStringLiteral("escríbala como postgresql://usuario@servidor:5432/base.");
        QTest::newRow("none") << QStringList() << R::Window << "" << "";
        QTest::newRow("server") << QStringList({"--database", "postgresql://ana@oficina:5433/vestamar"}) << R::Window
                                << "ana@oficina:5433/vestamar" << "";
        QTest::newRow("server with its defaults") << QStringList({"--database=postgres://oficina/vestamar"}) << R::Window
                                                  << "@oficina:5432/vestamar" << "";
        QTest::newRow("accented database name") << QStringList({"--database", "postgresql://ana@oficina/contabilidad%20espa%C3%B1a"})
                                                << R::Window << "ana@oficina:5432/contabilidad españa" << "";
        QTest::newRow("absolute file") << QStringList({"--database", "/srv/vestamar/vestamar.db"}) << R::Window
                                       << "/srv/vestamar/vestamar.db" << "";
        QTest::newRow("relative file") << QStringList({"--database", "datos/vestamar.db"}) << R::Window
                                       << QDir::current().absoluteFilePath("datos/vestamar.db") << "";
        QTest::newRow("for printing a bill")
            << QStringList({"--print-bill", "5", "--pdf", "a.pdf", "--database", "postgresql://ana@oficina/vestamar"})
            << R::PrintBill << "ana@oficina:5432/vestamar" << "";
        QTest::newRow("empty") << QStringList({"--database", " "}) << R::Invalid << ""
                               << "--database necesita el archivo de la base de datos o la dirección del servidor.";
        QTest::newRow("password in the address")
            << QStringList({"--database", "postgresql://ana:secreto@oficina/vestamar"}) << R::Invalid << ""
            << "La dirección del servidor no debe llevar la contraseña: guárdela en el archivo de contraseñas de "
               "PostgreSQL (~/.pgpass) o escríbala al iniciar.";
        QTest::newRow("no database") << QStringList({"--database", "postgresql://ana@oficina:5432"}) << R::Invalid << ""
                                     << "Falta el nombre de la base de datos en la dirección postgresql://ana@oficina:5432; "
                                            + urlForm;
        QTest::newRow("no host") << QStringList({"--database", "postgresql:///vestamar"}) << R::Invalid << ""
                                 << "Falta el servidor en la dirección postgresql:///vestamar; " + urlForm;
        QTest::newRow("port is no number") << QStringList({"--database", "postgresql://oficina:cinco/vestamar"}) << R::Invalid
                                           << "" << "La dirección del servidor postgresql://oficina:cinco/vestamar no es "
                                                    "válida; " + urlForm;
        QTest::newRow("port zero") << QStringList({"--database", "postgresql://oficina:0/vestamar"}) << R::Invalid << ""
                                   << "El puerto de la dirección postgresql://oficina:0/vestamar no es válido.";
        QTest::newRow("options") << QStringList({"--database", "postgresql://oficina/vestamar?sslmode=disable"})
                                 << R::Invalid << ""
                                 << "La dirección del servidor postgresql://oficina/vestamar?sslmode=disable no admite "
                                    "opciones; " + urlForm;
        QTest::newRow("another kind of server") << QStringList({"--database", "mysql://oficina/vestamar"}) << R::Invalid << ""
                                                << "No se conoce el tipo de dirección mysql: use "
                                                   "postgresql://usuario@servidor:5432/base o la ruta de un archivo.";
        QTest::newRow("no value") << QStringList({"--database"}) << R::Invalid << "" << "Falta el valor de una opción.";
    }
    void database()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Request, request);
        QFETCH(QString, location);
        QFETCH(QString, error);
        const CommandLine line = CommandLine::parse(QStringList({"vestamar"}) + arguments);
        QCOMPARE(line.error(), error);
        QCOMPARE(line.request(), request);
        QString parsed;
        if (const auto database = line.database()) {
            const ServerSettings server = database->serverSettings();
            parsed = database->isServer()
                ? QStringLiteral("%1@%2:%3/%4").arg(server.user, server.host).arg(server.port).arg(server.database)
                : database->filePath();
        }
        QCOMPARE(parsed, location);
    }

    void helpTellsTheDatabaseOption()
    {
        QVERIFY(CommandLine::helpText().contains(QStringLiteral("--database <archivo o dirección>")));
    }

    // --version says the version the window title and the about box show.
    void versionIsTheProjectVersion()
    {
        QCOMPARE(CommandLine::versionText(), QStringLiteral("Vestamar 2.1"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
