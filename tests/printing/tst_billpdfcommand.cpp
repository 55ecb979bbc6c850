/*
 * Calls printBillToPdf, the function behind the command-line bill print, against a fixture
 * database and checks its exit code and what it leaves on disk. The suite first places the two
 * templates beside the test executable, where the command reads them, and later removes only the
 * copies it placed. Each test first writes an earlier letra.pdf, so the checks show whether the
 * function replaced that file or kept it.
 */
#include "BillFixture.h"

#include "app/BillPdfCommand.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QDir>
#include <QTest>

// vestamar --print-bill N --pdf FILE: the bill's marked instalments in the
// PDF, and FILE left alone when nothing is printed.
class TestBillPdfCommand : public QObject
{
    Q_OBJECT

private:
    // Run from a build folder, the program reads its templates beside itself.
    QStringList m_placedTemplates;

    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, which never equals the earlier content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        for (const char *name : {"design.rtm", "formato.rtm"}) {
            const QString target = QDir(QApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
            // A template already in place is left as it is and not recorded, so cleanupTestCase
            // never deletes it.
            if (QFile::exists(target))
                continue;
            QVERIFY(QFile::copy(sourceTreePath(QStringLiteral("src/printing/templates/") + QString::fromLatin1(name)),
                                target));
            m_placedTemplates << target;
        }
    }
    void cleanupTestCase()
    {
        for (const QString &path : std::as_const(m_placedTemplates))
            QFile::remove(path);
    }

    void printsTheMarkedInstalmentsOverAnEarlierFile()
    {
        BillFixture app;
        app.addBill();
        const QString pdf = app.templates.filePath("letra.pdf");
        {
            QFile earlier(pdf);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        // Returns 0 when forms were written; the two pages are the two marked instalments, and
        // 999,00 must not appear.
        QCOMPARE(printBillToPdf(app.dm(), 5, pdf), 0);
        const PdfText text = PdfText::read(pdf);
        QCOMPARE(text.pageSizes.size(), 2);
        QVERIFY(text.texts().contains("Madrid"));
        QVERIFY(text.texts().contains("1.234,50"));
        QVERIFY(!text.texts().contains("999,00"));
        // Hidden files are listed too, so a temporary file left beside the PDF would fail the
        // comparison.
        QCOMPARE(QDir(app.templates.path()).entryList({"*.pdf"}, QDir::Files | QDir::Hidden), QStringList({"letra.pdf"}));
    }

    void nothingToPrintLeavesTheFileAlone_data()
    {
        QTest::addColumn<qint64>("bill");
        QTest::addColumn<QString>("marked");
        // Setting imprimir to itself keeps the marks, so here only the missing bill 99 leaves
        // nothing to print.
        QTest::newRow("no such bill") << qint64(99) << "imprimir";
        QTest::newRow("no instalment marked") << qint64(5) << "0";
    }
    void nothingToPrintLeavesTheFileAlone()
    {
        QFETCH(qint64, bill);
        QFETCH(QString, marked);
        BillFixture app;
        app.addBill();
        app.exec("UPDATE vencimientos SET imprimir = " + marked);
        const QString pdf = app.templates.filePath("letra.pdf");
        {
            QFile earlier(pdf);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        // Returns 1 when nothing is printed, and the earlier file keeps its bytes.
        QCOMPARE(printBillToPdf(app.dm(), bill, pdf), 1);
        QCOMPARE(contentOf(pdf), QByteArray("earlier"));
        QCOMPARE(QDir(app.templates.path()).entryList({"*.pdf"}, QDir::Files | QDir::Hidden), QStringList({"letra.pdf"}));
    }
};

QTEST_MAIN(TestBillPdfCommand)
#include "tst_billpdfcommand.moc"
