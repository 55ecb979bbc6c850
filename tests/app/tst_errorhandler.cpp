/*
 * Checks that runGuarded reports an escaped error once, as an error message, through a
 * ScriptedResponder. A database error and any other exception show their own text, while
 * OperationAborted and a clean run show nothing. A second test installs routeReportDialogs and
 * checks that report file-name questions and error messages reach the responder. cleanup clears
 * both ReportDialogs hooks after every test.
 */
#include "pagekit/GeneralErrorHandler.h"
#include "app/ReportDialogRouting.h"
#include "dataset/OperationAborted.h"
#include "dataset/DatabaseError.h"
#include "reportwidgets/ReportDialogs.h"
#include "support/ScriptedResponder.h"

#include <QTest>

// What a handler does not catch itself is shown once, with its message; the
// silent abort shows nothing.
class TestErrorHandler : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Setting the hooks to empty keeps the routing installed by one test from reaching the
        // next.
        ReportDialogs::setFileNameQuestion({});
        ReportDialogs::setErrorMessage({});
    }

    void uncaughtErrors_data()
    {
        // Kinds 0 to 2 pick the exception thrown below; 3 throws nothing.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("database error") << 0 << QStringList({"la tabla no existe"});
        QTest::newRow("other error") << 1 << QStringList({"plantilla dañada"});
        QTest::newRow("silent abort") << 2 << QStringList();
        QTest::newRow("no error") << 3 << QStringList();
    }
    void uncaughtErrors()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, shown);
        ScriptedResponder responder;
        runGuarded([kind] {
            if (kind == 0)
                throw DatabaseError(QStringLiteral("la tabla no existe"));
            if (kind == 1)
                throw std::runtime_error("plantilla dañada");
            if (kind == 2)
                throw OperationAborted();
        });
        QCOMPARE(responder.texts(), shown);
        // Every message shown, when any is shown, must be of error kind.
        for (const auto &message : responder.messages())
            QCOMPARE(message.kind, MessageKind::Error);
    }

    // The report engine's questions reach the program's own dialogs.
    void reportQuestionsGoThroughTheProgramDialogs()
    {
        routeReportDialogs();
        ScriptedResponder responder;
        // Only one file name is scripted, so the second question gets no answer and yields an
        // empty string.
        responder.nextFileName("/tmp/letra.pdf");
        QCOMPARE(ReportDialogs::askFileName("Guardar PDF", "design.pdf", "PDF (*.pdf)"), QString("/tmp/letra.pdf"));
        QCOMPARE(ReportDialogs::askFileName("Guardar PDF", "design.pdf", "PDF (*.pdf)"), QString());
        ReportDialogs::showError("No se pudo escribir el PDF.");
        QCOMPARE(responder.texts(), QStringList({"No se pudo escribir el PDF."}));
    }
};

QTEST_MAIN(TestErrorHandler)
#include "tst_errorhandler.moc"
