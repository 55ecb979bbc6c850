#include "BillFixture.h"

#include "reportwidgets/ReportDialogs.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

// Printing through the print dialog to a real CUPS queue: the private server
// of scripts/with-cups-queue (which scripts/test starts for the run), whose
// cups-pdf queues write every job they receive to a PDF file. What comes out
// of the queue is read back: the paper and where the texts landed.
class TestCupsPrinting : public QObject
{
    Q_OBJECT

private:
    QString m_queue;
    QString m_fixedQueue;
    QStringList m_outputs;

    // Answers the real print dialog once it shows: the queue is chosen in
    // its list of printers, then the dialog is accepted as with "Imprimir".
    void answerPrintDialog(const QString &queue, bool *answered)
    {
        QTimer::singleShot(50, this, [this, queue, answered] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                answerPrintDialog(queue, answered);
                return;
            }
            for (QComboBox *list : dialog->findChildren<QComboBox *>()) {
                const int index = list->findText(queue);
                if (index >= 0)
                    list->setCurrentIndex(index);
            }
            *answered = true;
            dialog->accept();
        });
    }

    // The one PDF the queue wrote, once it is complete.
    static QString printedFile(const QString &folder)
    {
        QString found;
        for (int wait = 0; wait < 300 && found.isEmpty(); ++wait) {
            const QStringList files = QDir(folder).entryList({"*.pdf"}, QDir::Files);
            if (files.size() == 1 && !PdfText::read(QDir(folder).filePath(files.first())).pageSizes.isEmpty())
                found = QDir(folder).filePath(files.first());
            else
                QTest::qWait(100);
        }
        return found;
    }

    // The queue takes a wide form on paper standing upright, the form turned
    // a quarter anticlockwise on it (landscape as IPP prints it); a driver
    // that hands back the page turned shows it as it is.
    static void verifyFormPaper(const PdfText &text, int pages)
    {
        QCOMPARE(text.pageSizes.size(), pages);
        for (const QSizeF &page : text.pageSizes) {
            const QSizeF form = page.width() >= page.height() ? page : page.transposed();
            QVERIFY2(qAbs(form.width() - 210) < 0.5 && qAbs(form.height() - 101.6) < 0.5,
                     qPrintable(QStringLiteral("%1 x %2 mm").arg(page.width()).arg(page.height())));
        }
    }

    // Where a word starts on the form, in millimetres from its top-left corner.
    static QPointF onForm(const PdfText &text, const PdfText::Word &word)
    {
        const QSizeF page = text.pageSizes.value(word.page);
        if (page.width() >= page.height())
            return word.box.topLeft();
        return QPointF(page.height() - word.box.bottom(), word.box.left());
    }

    // The queue's PostScript stage embeds the fonts again with ascents of
    // their own: a word's box top moves by about a millimetre while its
    // start along the line stays where it was.
    static void verifyPlace(const PdfText &text, const QString &word, QPointF expected)
    {
        const PdfText::Word *found = text.word(word);
        QVERIFY2(found, qPrintable(text.texts().join(' ')));
        const QPointF place = onForm(text, *found);
        QVERIFY2(qAbs(place.x() - expected.x()) < 0.5 && qAbs(place.y() - expected.y()) < 1.5,
                 qPrintable(QStringLiteral("%1 at %2, %3 mm").arg(word).arg(place.x()).arg(place.y())));
    }

private slots:
    // Each test reads the one file its print leaves in the queue's folder.
    void init()
    {
        for (const QString &folder : m_outputs) {
            for (const QString &file : QDir(folder).entryList({"*.pdf"}, QDir::Files))
                QFile::remove(QDir(folder).filePath(file));
        }
    }

    void initTestCase()
    {
        m_queue = qEnvironmentVariable("VESTAMAR_CUPS_QUEUE");
        m_fixedQueue = qEnvironmentVariable("VESTAMAR_CUPS_FIXED_QUEUE");
        m_outputs = qEnvironmentVariable("VESTAMAR_CUPS_OUTPUT").split(u':', Qt::SkipEmptyParts);
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || m_queue.isEmpty() || m_outputs.size() != 2)
            QFAIL("No CUPS server for the tests: run them with scripts/test, or as root through "
                  "scripts/with-cups-queue ctest -R cups");
        ReportDialogs::setPrintQuestion({});
    }

    // The dialog offers the queue's own paper; the forms still come out on
    // the report's 210 x 101,6 mm, each text at its place from the edge.
    void billThroughThePrintDialog()
    {
        BillFixture app;
        app.addBill();
        app.addPosition(1, "lugar_lib", 100.25, 40.5, 60, 6);
        app.responder().answerYes();
        bool answered = false;
        answerPrintDialog(m_queue, &answered);
        QVERIFY(app.trigger("Impresora1"));
        QVERIFY(answered);
        // The count, the stamp load list and, the forms sent, whether they printed right.
        QCOMPARE(app.responder().messages().size(), 3);
        QCOMPARE(app.responder().messages().last().kind, MessageKind::Confirmation);

        const QString file = printedFile(m_outputs[0]);
        QVERIFY2(!file.isEmpty(), "the queue wrote no PDF");
        const PdfText text = PdfText::read(file);
        verifyFormPaper(text, 2);
        verifyPlace(text, "Madrid", QPointF(100.25, 40.5));
        QCOMPARE(text.texts().count("1.234,50"), 2);
    }

    void formatTestPageThroughThePrintDialog()
    {
        BillFixture app;
        app.addBill();
        app.addPosition(1, "lugar_lib", 30, 20, 60, 6);
        QVERIFY(app.trigger("GoConfiguracionLetras"));
        bool answered = false;
        answerPrintDialog(m_queue, &answered);
        QVERIFY(app.trigger("PrintFormato"));
        QVERIFY(answered);

        const QString file = printedFile(m_outputs[0]);
        QVERIFY2(!file.isEmpty(), "the queue wrote no PDF");
        const PdfText text = PdfText::read(file);
        verifyFormPaper(text, 1);
        verifyPlace(text, "Madrid", QPointF(30, 20));
    }

    // A queue without custom paper sizes is not given Letter in silence.
    void queueWithoutTheFormsPaperIsNamed()
    {
        BillFixture app;
        app.addBill();
        app.responder().answerYes();
        bool answered = false;
        answerPrintDialog(m_fixedQueue, &answered);
        QVERIFY(app.trigger("Impresora1"));
        QVERIFY(answered);
        const auto &messages = app.responder().messages();
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages[2].kind, MessageKind::Error);
        QCOMPARE(messages[2].text, QStringLiteral("La impresora \"%1\" no admite el papel de 210 × 101,6 mm que "
                                                  "necesita este documento. Elija otra impresora o defina en ella "
                                                  "ese tamaño de papel.")
                                       .arg(m_fixedQueue));
        QTest::qWait(500);
        QVERIFY(QDir(m_outputs[1]).entryList({"*.pdf"}, QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestCupsPrinting)
#include "tst_cupsprinting.moc"
