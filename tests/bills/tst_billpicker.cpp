/*
 * Drives the bill picker dialog, `TfrmSelectLetra`, which opens from the "SelectLetra" action, on
 * a fresh `MainWindowFixture` in each test. The picker is modal and the trigger returns only once
 * it closes. So each test queues a zero-delay timer that runs while the dialog is open, reads its
 * list, moves its current row and closes it. Afterwards the tests check the current bill of
 * `DataSourceLetra`, the instalment grid and dataset, and that no picker window is left. Cases
 * cover search, accepting versus cancelling, closing or pressing Escape, repeated use, an empty
 * table, the list's columns, and the action being disabled while a bill is edited.
 */
#include "support/MainWindowFixture.h"

#include "bills/UFrmLetras.h"
#include "dataset/DataSource.h"
#include "dbwidgets/DBGrid.h"
#include "dbwidgets/DBGridColumn.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// An earlier bill is reached through the picker, which moves the bills
// dataset itself; only its accept button keeps the bill reached.
class TestBillPicker : public QObject
{
    Q_OBJECT

private:
    // Of these ways of closing, only `Accept` is expected to keep the bill reached in the list.
    enum class Close { Accept, Cancel, CloseBox, Escape };

    // Three bills: the first with two instalments, the second with one, the
    // third with none.
    static void seed(MainWindowFixture &app)
    {
        // Periodicity values 1, 3 and 12 are used; `listShowsTheBillColumns` expects bill 2's
        // value 3 to show as "Trimestral".
        app.exec("INSERT INTO vestamar (codigo, nombre_cliente, provincia_cliente, periodic, cod_moneda) "
                 "VALUES (1, 'Ana', 'Madrid', 1, 'EUR'), (2, 'Benito', 'Toledo', 3, 'EUR'), "
                 "(3, 'Carla', 'Lugo', 12, 'EUR')");
        app.exec("INSERT INTO vencimientos (letra, linea) VALUES (1, 1), (1, 2), (2, 1)");
        // A failed check here returns from `seed` only, not from the calling test.
        QVERIFY(app.trigger("GoVestamar"));
    }

    static qint64 currentBill(MainWindowFixture &app)
    {
        // Reads `codigo` from whichever record the bills dataset currently stands on.
        return app.dm().DataSourceLetra->dataset()->fieldValue("codigo").toLongLong();
    }

    static int instalmentRows(MainWindowFixture &app)
    {
        return app.find<DBGrid>("cxGridVencimientos")->model()->rowCount();
    }

    // Opens the picker with the page's button, focuses the given row of its
    // list (none for -1) and closes it as asked. Gives what the list showed.
    static QStringList pick(MainWindowFixture &app, int row, Close how)
    {
        // Marker strings stand in for the list, so callers can compare a single `QStringList`
        // whatever happened.
        if (!app.find<QAction>("SelectLetra")->isEnabled())
            return {"action disabled"};
        QStringList shown;
        bool seen = false;
        // The timer fires inside the picker's modal event loop. The captured locals outlive it,
        // because they are read only after `trigger` returns.
        QTimer::singleShot(0, [&] {
            auto *picker = qobject_cast<TfrmSelectLetra *>(QApplication::activeModalWidget());
            // With no modal picker active, `seen` stays false and `pick` returns "no picker".
            if (!picker)
                return;
            seen = true;
            auto *grid = picker->findChild<DBGrid *>("cxGridLetras");
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                shown << grid->model()->index(r, 1).data().toString();
            if (row >= 0)
                grid->setCurrentIndex(grid->model()->index(row, 0));
            switch (how) {
            case Close::Accept:
                picker->findChild<QPushButton *>("cxButtonSaveCliente")->click();
                break;
            case Close::Cancel:
                picker->findChild<QPushButton *>("cxButtonCancelCliente")->click();
                break;
            case Close::CloseBox:
                picker->close();
                break;
            case Close::Escape:
                // Escape is sent to the grid, which holds the focus inside the dialog.
                QTest::keyClick(grid, Qt::Key_Escape);
                break;
            }
        });
        app.trigger("SelectLetra");
        if (!seen)
            return {"no picker"};
        return shown;
    }

    static bool pickerLeftBehind()
    {
        // `topLevelWidgets` includes hidden windows, so a picker that was closed but not deleted
        // still counts as left behind.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TfrmSelectLetra *>(w))
                return true;
        }
        return false;
    }

private slots:
    // The search box keeps the bills whose number, client, amount or dates
    // hold every typed word; Enter right after typing takes the first of them.
    void searchNarrowsTheList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<qint64>("picked"); // after Enter; 1 (the bill shown before) when none is left
        QTest::newRow("nothing typed") << "" << QStringList{"Ana García", "Benito Ruiz", "Carla Gómez"} << qint64(1);
        QTest::newRow("client, without accents") << "garcia" << QStringList{"Ana García"} << qint64(1);
        QTest::newRow("number") << "7" << QStringList{"Carla Gómez"} << qint64(7);
        // Benito's `imp_venc` of 12345600 ten-thousandths is 1.234,56, so both this spelling and
        // the next find him.
        QTest::newRow("amount with points") << "1.234,56" << QStringList{"Benito Ruiz"} << qint64(2);
        QTest::newRow("amount as typed") << "1234,56" << QStringList{"Benito Ruiz"} << qint64(2);
        // 15/02/2026 is Ana's issue date and Carla's due date, so both rows match. Adding "gomez"
        // in the next row keeps Carla alone.
        QTest::newRow("date") << "15/02/2026" << QStringList{"Ana García", "Carla Gómez"} << qint64(1);
        QTest::newRow("date and client") << "15/02/2026 gomez" << QStringList{"Carla Gómez"} << qint64(7);
        // With no row left, the accept button is disabled and Enter keeps bill 1.
        QTest::newRow("nothing found") << "Zoe" << QStringList() << qint64(1);
    }
    void searchNarrowsTheList()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(qint64, picked);
        MainWindowFixture app;
        app.exec("INSERT INTO vestamar (codigo, nombre_cliente, imp_venc, fecha_lib, fecha_venc, periodic, cod_moneda) "
                 "VALUES (1, 'Ana García', 10000000, '2026-02-15 00:00:00', '2026-05-15 00:00:00', 1, 'EUR'), "
                 "(2, 'Benito Ruiz', 12345600, '2026-01-10 00:00:00', '2026-04-10 00:00:00', 1, 'EUR'), "
                 "(7, 'Carla Gómez', 5000000, '2025-12-01 00:00:00', '2026-02-15 00:00:00', 1, 'EUR')");
        QVERIFY(app.trigger("GoVestamar"));
        QStringList seen;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto *picker = qobject_cast<TfrmSelectLetra *>(QApplication::activeModalWidget());
            if (!picker)
                return;
            opened = true;
            auto *search = picker->findChild<QLineEdit *>("editBuscarLetra");
            search->setFocus();
            QTest::keyClicks(search, typed);
            auto *grid = picker->findChild<DBGrid *>("cxGridLetras");
            // The list follows the typing once the clerk pauses.
            QTRY_VERIFY(picker->findChild<QPushButton *>("cxButtonSaveCliente")->isEnabled() == !shown.isEmpty());
            // The extra 200 ms lets the filtering finish before the visible rows are read.
            QTest::qWait(200);
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                // Filtering hides rows rather than removing them from the model, so only rows that
                // are not hidden count.
                if (!grid->isRowHidden(r))
                    seen << grid->model()->index(r, 1).data().toString();
            }
            QTest::keyClick(search, Qt::Key_Return);
            // When Enter leaves the picker open, as with an empty list, Cancel closes it so that
            // `trigger` can return.
            if (picker->isVisible())
                picker->findChild<QPushButton *>("cxButtonCancelCliente")->click();
        });
        QVERIFY(app.trigger("SelectLetra"));
        QVERIFY(opened);
        QCOMPARE(seen, shown);
        QCOMPARE(currentBill(app), picked);
        QVERIFY(!pickerLeftBehind());
    }

    void acceptedBillBecomesCurrent_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<qint64>("bill");
        QTest::addColumn<int>("instalments");
        QTest::newRow("second bill") << 1 << qint64(2) << 1;
        QTest::newRow("bill without instalments") << 2 << qint64(3) << 0;
        // Accepting without moving the row keeps bill 1 and its two instalments.
        QTest::newRow("no move") << -1 << qint64(1) << 2;
    }
    void acceptedBillBecomesCurrent()
    {
        QFETCH(int, row);
        QFETCH(qint64, bill);
        QFETCH(int, instalments);
        MainWindowFixture app;
        seed(app);
        QCOMPARE(pick(app, row, Close::Accept), QStringList({"Ana", "Benito", "Carla"}));
        QCOMPARE(currentBill(app), bill);
        QCOMPARE(instalmentRows(app), instalments);
        // Both the grid and the instalments dataset must follow the accepted bill.
        QCOMPARE(app.dm().DataSourceVencimiento->dataset()->recordCount(), instalments);
        QVERIFY(app.find<QAction>("EditLetra")->isEnabled());
        QVERIFY(!pickerLeftBehind());
        QVERIFY(app.responder().texts().isEmpty());
    }

    void notAcceptedGoesBack_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("cancel button") << int(Close::Cancel);
        QTest::newRow("close box") << int(Close::CloseBox);
        QTest::newRow("escape key") << int(Close::Escape);
    }
    void notAcceptedGoesBack()
    {
        QFETCH(int, how);
        MainWindowFixture app;
        seed(app);
        // Row 1 makes bill 2 current before the picker opens. The picker then moves the dataset to
        // row 2, bill 3, and not accepting must bring it back to bill 2 with its one instalment.
        app.dm().DataSourceLetra->dataset()->moveTo(1);
        QCOMPARE(pick(app, 2, Close(how)).size(), 3);
        QCOMPARE(currentBill(app), qint64(2));
        QCOMPARE(instalmentRows(app), 1);
        QVERIFY(!pickerLeftBehind());
    }

    // Each use starts afresh: a cancel after an accept goes back to the
    // accepted bill, not to the first one.
    void everyPickStartsFromTheCurrentBill()
    {
        MainWindowFixture app;
        seed(app);
        // Accepting row 2 makes bill 3 current; the cancel that follows must return to bill 3, not
        // to bill 1.
        pick(app, 2, Close::Accept);
        pick(app, 0, Close::Cancel);
        QCOMPARE(currentBill(app), qint64(3));
        pick(app, 1, Close::Accept);
        QCOMPARE(currentBill(app), qint64(2));
    }

    void emptyListLeavesThePage_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("accept") << int(Close::Accept);
        QTest::newRow("cancel") << int(Close::Cancel);
    }
    void emptyListLeavesThePage()
    {
        QFETCH(int, how);
        MainWindowFixture app;
        QVERIFY(app.trigger("GoVestamar"));
        // With no bills at all, the picker still opens, with an empty list. Both closings leave
        // the dataset empty, in `Browse` state, and show no message.
        QCOMPARE(pick(app, -1, Close(how)), QStringList());
        Dataset *bills = app.dm().DataSourceLetra->dataset();
        QVERIFY(bills->isEmpty());
        QCOMPARE(bills->state(), Dataset::State::Browse);
        QVERIFY(app.responder().texts().isEmpty());
    }

    void listShowsTheBillColumns()
    {
        MainWindowFixture app;
        seed(app);
        QStringList names;
        QString province;
        QString periodicity;
        bool framed = false;
        QTimer::singleShot(0, [&] {
            auto *picker = qobject_cast<TfrmSelectLetra *>(QApplication::activeModalWidget());
            if (!picker)
                return;
            auto *grid = picker->findChild<DBGrid *>("cxGridLetras");
            // Both group boxes must be present in the dialog.
            framed = picker->findChild<QWidget *>("cxGroupBox1") && picker->findChild<QWidget *>("cxGroupBox2");
            for (DBGridColumn *column : grid->columns())
                names << column->objectName();
            const int provinceColumn = names.indexOf("cxGridLetrasDBTableViewProvinciaCliente");
            const int periodicColumn = names.indexOf("cxGridLetrasDBTableViewperiodic");
            // Row 1 is Benito's bill: province Toledo, with periodicity 3 shown as text.
            province = grid->model()->index(1, provinceColumn).data().toString();
            periodicity = grid->model()->index(1, periodicColumn).data().toString();
            // `reject` closes the picker without accepting, so the current bill is unchanged.
            picker->reject();
        });
        QVERIFY(app.trigger("SelectLetra"));
        QVERIFY(framed);
        QCOMPARE(names.size(), 22);
        QVERIFY(names.contains("cxGridLetrasDBTableViewcodigo"));
        QVERIFY(names.contains("cxGridLetrasDBTableViewclausulas"));
        QCOMPARE(province, QString("Toledo"));
        QCOMPARE(periodicity, QString("Trimestral"));
    }

    void closedWhileEditing()
    {
        MainWindowFixture app;
        seed(app);
        // Editing the dataset and switching the window into edit mode disables the picker button
        // and its action. So `pick` returns "action disabled" and bill 1 stays current.
        app.dm().DataSourceLetra->dataset()->edit();
        app.window().SetLetraEditMode(true);
        QVERIFY(!app.find<QWidget>("cxButtonLetrasAnteriores")->isEnabled());
        QCOMPARE(pick(app, 1, Close::Accept), QStringList{"action disabled"});
        QCOMPARE(currentBill(app), qint64(1));
    }
};

QTEST_MAIN(TestBillPicker)
#include "tst_billpicker.moc"
