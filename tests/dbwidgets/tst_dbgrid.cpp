/*
 * Drives a DBGrid over the tables of a fresh DataModuleFixture and checks it from both sides. The
 * dataset is moved, edited, inserted into, cancelled, closed and unbound, and the grid's model,
 * cells and current index must follow. The grid is clicked and keyed, and the dataset's current
 * row must follow. init builds a new fixture and an unbound grid for each test function, and
 * cleanup destroys them in the opposite order. Most tests go through showInstalments, which fills
 * the rows, adds the four columns, binds the grid and waits until it is shown before any click is
 * simulated.
 */
#include "DataModuleFixture.h"

#include "dataset/Money.h"
#include "dataset/Table.h"
#include "dbwidgets/DBGrid.h"
#include "dbwidgets/DBGridColumn.h"
#include "dbwidgets/DatasetTableModel.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using State = Dataset::State;

// The grid against the real data module: its rows follow the dataset's, its
// focused row and the dataset's current row move together, and its cells
// write amounts, dates and yes/no the Spanish way.
class TestDbGrid : public QObject
{
    Q_OBJECT

private:
    // Recreated in init for each test function, so no rows, columns or bindings carry over from
    // one test to the next.
    std::unique_ptr<DataModuleFixture> m_data;
    std::unique_ptr<DBGrid> m_grid;

    Table *bills() const { return m_data->module()->ADOTableLetra; }
    Table *instalments() const { return m_data->module()->ADOTableLineaLetra; }
    // The model the grid builds over its bound dataset; the tests read cells and headers through
    // it rather than through the view.
    DatasetTableModel *model() const { return m_grid->datasetModel(); }

    QString cell(int row, int column) const
    {
        // Uses the display role, so this is the formatted text as shown, e.g. "1.234,50" for an
        // amount, not the stored value.
        return model()->index(row, column).data().toString();
    }

    // The instalment grid of the bills page over a saved bill with lines
    // 1 to count.
    void showInstalments(int count)
    {
        // The bill goes in first because the instalments follow the current bill; adding another
        // bill later empties the grid, as rowsFollowPendingAndWrittenChanges checks at its end.
        DataModuleFixture::addRow(bills(), {});
        for (int line = 1; line <= count; ++line) {
            DataModuleFixture::addRow(instalments(), {
                {QStringLiteral("linea"), line},
                {QStringLiteral("imp_venc"), QVariant::fromValue(Money::fromUnits(100 * line))},
                {QStringLiteral("fecha_venc"), QDateTime(QDate(2025, line, 10), QTime())},
                {QStringLiteral("imprimir"), true},
            });
        }
        // The order of these calls fixes the model columns used by every test: 0 line, 1 due date,
        // 2 amount, 3 print flag.
        m_grid->addColumn(QStringLiteral("cxGridVencimientosDBTableViewlinea"), QStringLiteral("linea"),
                          QStringLiteral("Línea"));
        m_grid->addColumn(QStringLiteral("cxGridVencimientosDBTableViewfecha_venc"), QStringLiteral("fecha_venc"),
                          QStringLiteral("Vencimiento"));
        m_grid->addColumn(QStringLiteral("cxGridVencimientosDBTableViewimp_venc"), QStringLiteral("imp_venc"),
                          QStringLiteral("Importe"));
        m_grid->addColumn(QStringLiteral("cxGridVencimientosDBTableViewimprimir"), QStringLiteral("imprimir"),
                          QStringLiteral("Imprimir"));
        m_grid->setDataSource(m_data->source(QStringLiteral("DataSourceVencimiento")));
        m_grid->resize(500, 300);
        m_grid->show();
        // Clicks and key presses need a shown, laid-out viewport, so the helper waits for the
        // window to be exposed before any test simulates input.
        QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    }

    void clickRow(int row)
    {
        // A real click on the centre of the row's first cell, so it goes through the view's own
        // selection handling rather than setting the current index directly.
        const QRect rect = m_grid->visualRect(model()->index(row, 0));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, rect.center());
    }

private slots:
    void init()
    {
        m_data = std::make_unique<DataModuleFixture>();
        m_grid = std::make_unique<DBGrid>();
    }

    void cleanup()
    {
        // The grid is released before the fixture, so it goes away while the data source it may be
        // bound to still exists.
        m_grid.reset();
        m_data.reset();
    }

    void modelPassesModelTester()
    {
        // Attached before anything else happens, so the tester checks every structure and data
        // signal the steps below emit, binding included.
        QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        showInstalments(3);
        instalments()->first();
        instalments()->next();
        // Two posted edits on the same row, one to the amount and one to the line number, raise
        // change signals without changing the row count.
        instalments()->edit();
        instalments()->setFieldValue(QStringLiteral("imp_venc"), QVariant::fromValue(Money::fromUnits(5)));
        instalments()->post();
        instalments()->edit();
        instalments()->setFieldValue(QStringLiteral("linea"), 9);
        instalments()->post();
        instalments()->first();
        instalments()->remove();
        // A second bill, then going back to the first, switches which bill's instalments the grid
        // shows.
        DataModuleFixture::addRow(bills(), {});
        bills()->first();
        // Close and reopen take every row away and bring them back under the tester.
        instalments()->close();
        instalments()->open();
        // A column added while bound changes the column count with rows present.
        m_grid->addColumn(QStringLiteral("late"), QStringLiteral("m180dias"), QStringLiteral("180 días"));
        // Unbinding must leave the model empty.
        m_grid->setDataSource(nullptr);
        QCOMPARE(model()->rowCount(), 0);
    }

    // The pending row comes and goes through the insert and remove signals.
    void modelPassesModelTesterThroughPendingInsert()
    {
        QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        showInstalments(3);
        // The insert starts from row 1, so the pending row appears among existing rows rather than
        // only at the end.
        instalments()->moveTo(1);
        instalments()->insert();
        instalments()->setFieldValue(QStringLiteral("linea"), 9);
        instalments()->post();
        instalments()->insert();
        instalments()->setFieldValue(QStringLiteral("linea"), 8);
        instalments()->cancel();
        instalments()->edit();
        instalments()->remove();
        // 3 lines, plus 1 posted, minus 1 removed; the cancelled insert leaves nothing behind.
        QCOMPARE(model()->rowCount(), 3);
    }

    void headersAndColumnsByName()
    {
        showInstalments(1);
        QCOMPARE(model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Importe"));
        // Columns are child objects named by the first addColumn argument, so findChild and
        // column() must return the same object.
        DBGridColumn *amount = m_grid->findChild<DBGridColumn *>(QStringLiteral("cxGridVencimientosDBTableViewimp_venc"));
        QVERIFY(amount);
        QCOMPARE(m_grid->column(QStringLiteral("cxGridVencimientosDBTableViewimp_venc")), amount);
        QCOMPARE(amount->fieldName(), QStringLiteral("imp_venc"));
        // Read through the header view's own model, so this checks the new title reaches what the
        // header shows.
        amount->setTitle(QStringLiteral("Importe (€)"));
        QCOMPARE(m_grid->horizontalHeader()->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Importe (€)"));
        QCOMPARE(m_grid->columns().size(), 4);
    }

    void cellsWriteValuesTheSpanishWay_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("check");

        // An invalid QVariant, the check-state expected from every column that is not yes/no.
        const QVariant noCheck;
        // Amounts are kept in ten-thousandths: 12345000 is 1234.5 units, shown with a dot for
        // thousands and a comma before two decimals.
        QTest::newRow("amount with thousands")
            << "imp_venc" << 2 << QVariant::fromValue(Money::fromTenThousandths(12345000)) << "1.234,50" << noCheck;
        // -500 ten-thousandths is -0.05 units; the sign is kept on a value under one unit.
        QTest::newRow("negative cents")
            << "imp_venc" << 2 << QVariant::fromValue(Money::fromTenThousandths(-500)) << "-0,05" << noCheck;
        QTest::newRow("no amount") << "imp_venc" << 2 << QVariant() << "" << noCheck;
        // The time of day is dropped; only day/month/year is shown.
        QTest::newRow("date with a time")
            << "fecha_venc" << 1 << QVariant(QDateTime(QDate(2025, 1, 31), QTime(10, 30))) << "31/01/2025" << noCheck;
        QTest::newRow("no date") << "fecha_venc" << 1 << QVariant() << "" << noCheck;
        // Yes/no cells show no text and carry the value through the check-state role instead.
        QTest::newRow("yes") << "imprimir" << 3 << QVariant(true) << "" << QVariant(int(Qt::Checked));
        QTest::newRow("no") << "imprimir" << 3 << QVariant(false) << "" << QVariant(int(Qt::Unchecked));
        // Plain whole numbers get no thousands dot, unlike amounts.
        QTest::newRow("whole number") << "linea" << 0 << QVariant(12345) << "12345" << noCheck;
    }

    void cellsWriteValuesTheSpanishWay()
    {
        QFETCH(QString, field);
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QFETCH(QVariant, check);

        showInstalments(1);
        // The value is posted, so the cell reflects the stored row, not a pending edit.
        instalments()->edit();
        instalments()->setFieldValue(field, value);
        instalments()->post();

        const QModelIndex index = model()->index(0, column);
        QCOMPARE(index.data().toString(), shown);
        QCOMPARE(index.data(Qt::CheckStateRole), check);
        // Every cell is read-only in the grid, including the yes/no column that shows a check box.
        QVERIFY(!(model()->flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
    }

    void lookupColumnShowsTheListText()
    {
        // The asserts below expect an EUR row already at row 0, so the added GBP row is row 1.
        Table *currencies = m_data->module()->ADOTableMoneda;
        DataModuleFixture::addRow(currencies, {{QStringLiteral("codigo"), QStringLiteral("GBP")},
                                               {QStringLiteral("genero"), QStringLiteral("F")}});
        m_grid->addColumn(QStringLiteral("cxGridMonedaDBTableViewcodigo"), QStringLiteral("codigo"),
                          QStringLiteral("Código"));
        DBGridColumn *gender = m_grid->addColumn(QStringLiteral("cxGridMonedaDBTableViewgenero"),
                                                 QStringLiteral("genero"), QStringLiteral("Género"));
        // Gender cells show the descripcion of the gender row whose codigo equals the cell's code.
        gender->setLookup(m_data->source(QStringLiteral("DataSourceGenero")), QStringLiteral("codigo"),
                          QStringLiteral("descripcion"));
        m_grid->setDataSource(m_data->source(QStringLiteral("DataSourceMoneda")));

        QCOMPARE(cell(0, 0), QStringLiteral("EUR"));
        QCOMPARE(cell(0, 1), QStringLiteral("Masculino"));
        QCOMPARE(cell(1, 1), QStringLiteral("Femenino"));

        // The first gender row is the one with code F, as the last compare shows; editing the list
        // dataset must refresh the looked-up text already shown.
        Table *genders = m_data->module()->ADOTableGenero;
        genders->first();
        genders->edit();
        genders->setFieldValue(QStringLiteral("descripcion"), QStringLiteral("Femenino plural"));
        genders->post();
        QCOMPARE(cell(1, 1), QStringLiteral("Femenino plural"));
    }

    void gridAndDatasetMoveTogether()
    {
        showInstalments(4);
        QCOMPARE(model()->rowCount(), 4);
        // Whichever row the inserts left current, the grid starts in step with it.
        QCOMPARE(m_grid->currentIndex().row(), instalments()->currentRow());

        instalments()->first();
        QCOMPARE(m_grid->currentIndex().row(), 0);
        // The whole row is selected, not just one cell.
        QVERIFY(m_grid->selectionModel()->isRowSelected(0, QModelIndex()));

        clickRow(2);
        QCOMPARE(instalments()->currentRow(), 2);
        QCOMPARE(instalments()->fieldValue(QStringLiteral("linea")).toLongLong(), 3);

        // Keys go to the viewport so the view's own navigation moves the focus and the dataset
        // follows; Ctrl+End lands on the last row, 3.
        QTest::keyClick(m_grid->viewport(), Qt::Key_Up);
        QCOMPARE(instalments()->currentRow(), 1);
        QTest::keyClick(m_grid->viewport(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(instalments()->currentRow(), 3);

        // The other way round: moves made on the dataset move the grid's current index.
        instalments()->moveTo(1);
        QCOMPARE(m_grid->currentIndex().row(), 1);
        instalments()->prior();
        QCOMPARE(m_grid->currentIndex().row(), 0);
    }

    void rowsFollowPendingAndWrittenChanges()
    {
        showInstalments(2);
        instalments()->first();

        // Insert adds a pending row to the model before any post, and the grid focuses it.
        instalments()->insert();
        QCOMPARE(model()->rowCount(), 3);
        QCOMPARE(m_grid->currentIndex().row(), instalments()->currentRow());
        QCOMPARE(cell(instalments()->currentRow(), 0), QString());
        instalments()->setFieldValue(QStringLiteral("linea"), 7);
        QCOMPARE(cell(instalments()->currentRow(), 0), QStringLiteral("7"));
        // Cancel takes the pending row out again, leaving the two lines.
        instalments()->cancel();
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(cell(0, 0), QStringLiteral("1"));
        QCOMPARE(m_grid->currentIndex().row(), instalments()->currentRow());

        DataModuleFixture::addRow(instalments(), {{QStringLiteral("linea"), 3},
                                                  {QStringLiteral("imp_venc"), QVariant::fromValue(Money::fromUnits(2))}});
        QCOMPARE(model()->rowCount(), 3);
        const int posted = instalments()->currentRow();
        QCOMPARE(m_grid->currentIndex().row(), posted);
        // 2 units shows as 2,00.
        QCOMPARE(cell(posted, 2), QStringLiteral("2,00"));

        // An unposted edit shows 1.500,00 at once; cancel brings back the stored 2,00.
        instalments()->edit();
        instalments()->setFieldValue(QStringLiteral("imp_venc"), QVariant::fromValue(Money::fromUnits(1500)));
        QCOMPARE(cell(posted, 2), QStringLiteral("1.500,00"));
        instalments()->cancel();
        QCOMPARE(cell(posted, 2), QStringLiteral("2,00"));

        instalments()->first();
        instalments()->remove();
        QCOMPARE(model()->rowCount(), 2);
        // The expected text is read from the dataset's row 0, so the check does not rely on which
        // line ends up first after the remove.
        QCOMPARE(cell(0, 0), QString::number(instalments()->value(0, QStringLiteral("linea")).toLongLong()));
        QCOMPARE(m_grid->currentIndex().row(), instalments()->currentRow());

        // The new bill has no instalments, so the grid empties and has no current index.
        DataModuleFixture::addRow(bills(), {});
        QCOMPARE(model()->rowCount(), 0);
        QVERIFY(!m_grid->currentIndex().isValid());
    }

    // Choosing another row saves a pending change first; when that fails the
    // grid stays on the dataset's row and says why.
    void failedMoveKeepsTheGridOnTheDatasetRow()
    {
        showInstalments(3);
        // moveFailed carries the reason as its first argument.
        QSignalSpy failures(m_grid.get(), &DBGrid::moveFailed);
        instalments()->first();
        instalments()->edit();
        instalments()->setFieldValue(QStringLiteral("linea"), 2);

        // Leaving row 0 first tries to post the pending edit.
        clickRow(2);
        QCOMPARE(failures.size(), 1);
        QVERIFY(!failures.at(0).at(0).toString().isEmpty());
        QCOMPARE(instalments()->currentRow(), 0);
        // The edit stays pending and the grid's focus is put back on the dataset's row 0.
        QCOMPARE(instalments()->state(), State::Edit);
        QCOMPARE(m_grid->currentIndex().row(), 0);
    }
};

QTEST_MAIN(TestDbGrid)
#include "tst_dbgrid.moc"
