#include "app/CommandLine.h"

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

    // --version says the version the window title and the about box show.
    void versionIsTheProjectVersion()
    {
        QCOMPARE(CommandLine::versionText(), QStringLiteral("Vestamar 2.1"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
