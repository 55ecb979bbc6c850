/*
 * Stores two vencimientos rows in a new database and opens the data module's print query on them.
 * It then generates a report whose detail band has one data text per selected column and starts a
 * new page for each row. The expected texts show the formatting the report applies: dates as
 * day/month/year and the amount in importe with a decimal comma and thousands dots (12345000 gives
 * "1.234,50", 5000 gives "0,50"). After clearDataSource the pipeline reads as empty.
 */
#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/Query.h"
#include "report/DataSourcePipeline.h"
#include "report/DataTextElement.h"
#include "report/Report.h"
#include "report/ReportGenerator.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// A report fed from a query of the data module: one page per row, each
// value written as the report's data texts ask.
class TestDataSourcePipeline : public QObject
{
    Q_OBJECT

private:
    static QStringList textsOf(const PreparedPage &page)
    {
        QStringList texts;
        for (const PreparedItem &item : page.items)
            texts << item.text;
        return texts;
    }

private slots:
    void reportReadsTheQueryRows()
    {
        QTemporaryDir dir;
        // Declared after dir, so the data module is destroyed before the temporary directory and
        // its database file are removed.
        TDataModule2 dm(dir.filePath("vestamar.db"));
        QSqlQuery insert(dm.connection());
        QVERIFY(insert.exec("INSERT INTO vencimientos (letra, linea, fecha_venc, imp_venc, imprimir) VALUES "
                            "(7, 1, '2008-03-05 00:00:00', 12345000, 1), (7, 2, '2008-04-05 00:00:00', 5000, 1)"));
        Query *query = dm.ADOQueryVencimientosToPrint;
        // The alias importe is the field name the third data text asks for.
        query->setSql("SELECT linea, fecha_venc, imp_venc AS importe FROM vencimientos WHERE letra = 7 ORDER BY linea");
        query->open();

        Report report;
        ReportBand *detail = report.detailBand();
        detail->setHeight(20);
        detail->setNewPagePerRow(true);
        int left = 10;
        // Each element's user name and field name are its column, and each is placed 50 units to
        // the right of the one before.
        for (const char *field : {"linea", "fecha_venc", "importe"}) {
            auto element = std::make_unique<DataTextElement>();
            element->setUserName(QString::fromLatin1(field));
            element->setFieldName(QString::fromLatin1(field));
            element->setGeometry(left, 5, 40, 6);
            detail->addElement(std::move(element));
            left += 50;
        }
        DataSourcePipeline pipeline;
        pipeline.setDataSource(dm.DataSourceVencimientosToPrint);
        report.setPipeline(&pipeline);

        const QList<PreparedPage> pages = ReportGenerator::generate(report);
        // Two rows with a new page for each row give two pages.
        QCOMPARE(pages.size(), 2);
        QCOMPARE(textsOf(pages[0]), QStringList({"1", "05/03/2008", "1.234,50"}));
        QCOMPARE(textsOf(pages[1]), QStringList({"2", "05/04/2008", "0,50"}));

        pipeline.clearDataSource();
        // Once cleared, the pipeline is expected to report no rows, to be at its end, and to
        // return an invalid value for any field.
        QCOMPARE(pipeline.rowCount(), 0);
        QVERIFY(pipeline.eof());
        QVERIFY(!pipeline.fieldValue("linea").isValid());
    }
};

QTEST_MAIN(TestDataSourcePipeline)
#include "tst_datasourcepipeline.moc"
