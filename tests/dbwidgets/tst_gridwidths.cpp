#include "support/MainWindowFixture.h"

#include "dbwidgets/DBGrid.h"
#include "dbwidgets/DBGridColumn.h"
#include "dbwidgets/DBTextEdit.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

// The grids show their headings and values whole, and the editors of codes
// the database numbers look read-only.
class TestGridWidths : public QObject
{
    Q_OBJECT

private slots:
    // Every column of every grid is at least as wide as its heading.
    void headingsFit()
    {
        MainWindowFixture app;
        const QList<DBGrid *> grids = app.window().findChildren<DBGrid *>();
        QVERIFY(!grids.isEmpty());
        for (DBGrid *grid : grids) {
            for (int column = 0; column < grid->model()->columnCount(); ++column) {
                QVERIFY2(grid->columnWidth(column) >= grid->horizontalHeader()->sectionSizeHint(column),
                         qPrintable(grid->objectName() + " " + grid->columns().at(column)->objectName()));
            }
        }
    }

    void samplesFit_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("sample");
        QTest::newRow("gender") << "cxGridMoneda" << "cxGridMonedaDBTableViewgenero" << "Masculino";
        QTest::newRow("instalment number") << "cxGridVencimientos" << "cxGridVencimientosDBTableViewlinea" << "360";
        QTest::newRow("instalment amount") << "cxGridVencimientos" << "cxGridVencimientosDBTableViewimp_venc"
                                           << "9.999.999,99";
    }
    // Measured on the widest value a column may show, whether or not a row
    // holds it yet.
    void samplesFit()
    {
        QFETCH(QString, grid);
        QFETCH(QString, column);
        QFETCH(QString, sample);
        MainWindowFixture app;
        app.exec("INSERT INTO vestamar (codigo, n_venc, periodic) VALUES (1, 1, 1)");
        app.exec("INSERT INTO vencimientos (letra, linea, imp_venc) VALUES (1, 1, 10000)");
        QVERIFY(app.trigger("GoVestamar"));
        auto *shown = app.find<DBGrid>(grid);
        QVERIFY(shown);
        const int index = int(shown->columns().indexOf(shown->column(column)));
        QVERIFY(index >= 0);
        QVERIFY(shown->columnWidth(index) > shown->fontMetrics().horizontalAdvance(sample));
    }

    void codeEditorsLookReadOnly_data()
    {
        QTest::addColumn<QString>("editor");
        for (const char *name : {"cxDBTextEditCodigoEmpresa", "cxDBTextEditCodigoCliente", "cxDBTextEditCodigoLetra",
                                 "DBTextCodigoDelFormato"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void codeEditorsLookReadOnly()
    {
        QFETCH(QString, editor);
        MainWindowFixture app;
        auto *code = app.find<DBTextEdit>(editor);
        QVERIFY(code);
        QVERIFY(code->isReadOnly());
        // As shown while a record is being edited, when the other editors are enabled.
        const auto base = [](const QWidget *w) { return w->palette().color(QPalette::Active, QPalette::Base); };
        const auto window = [](const QWidget *w) { return w->palette().color(QPalette::Active, QPalette::Window); };
        QCOMPARE(base(code), window(code));
        // An editor the clerk types into keeps the ordinary colour.
        auto *name = app.find<DBTextEdit>("cxDBTextEditNombreEmpresa");
        QVERIFY(base(name) != window(name));
    }
};

QTEST_MAIN(TestGridWidths)
#include "tst_gridwidths.moc"
