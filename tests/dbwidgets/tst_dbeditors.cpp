/*
 * Drives the data-bound editors against a new database that DataModuleFixture makes for every test
 * and data row. Small helpers make an editor by kind, call its own bind(), read the text it shows,
 * send it a focus-out, and replace its text by selecting and typing as a user would. Each test
 * binds an editor to one of the module's DataSources and then moves or changes the dataset with
 * add, edit, post, cancel, bookmarks, close and open. It checks the text on screen and the value
 * in the row, and for text that reads as no value, hasInvalidText() and the EntryMark.
 */
#include "DataModuleFixture.h"

#include "dataset/Field.h"
#include "dataset/Money.h"
#include "dataset/Table.h"
#include "dbwidgets/DBCheckBox.h"
#include "dbwidgets/DBDateEdit.h"
#include "dbwidgets/DBMaskEdit.h"
#include "dbwidgets/DBSpinEdit.h"
#include "dbwidgets/DBTextEdit.h"
#include "dbwidgets/EntryMark.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>

using State = Dataset::State;

// The bound editors against the real data module: what they show as the
// dataset moves and changes, and what reaches the row as the user types.
class TestDbEditors : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init() before every test function and every data row, so each starts from a new
    // temporary database.
    std::unique_ptr<DataModuleFixture> m_data;

    // Any kind not listed, such as check, gives a DBCheckBox; the caller owns the widget returned.
    static QWidget *makeEditor(const QString &kind)
    {
        if (kind == u"text")
            return new DBTextEdit;
        if (kind == u"mask")
            return new DBMaskEdit;
        if (kind == u"date")
            return new DBDateEdit;
        if (kind == u"spin")
            return new DBSpinEdit;
        return new DBCheckBox;
    }

    // The first cast that matches picks which bind() runs; a widget matching none of them is left
    // unbound.
    static void bindEditor(QWidget *editor, DataSource *source, const QString &field)
    {
        if (auto *text = qobject_cast<DBTextEdit *>(editor))
            text->bind(source, field);
        else if (auto *date = qobject_cast<DBDateEdit *>(editor))
            date->bind(source, field);
        else if (auto *spin = qobject_cast<DBSpinEdit *>(editor))
            spin->bind(source, field);
        else if (auto *check = qobject_cast<DBCheckBox *>(editor))
            check->bind(source, field);
    }

    // An editor of no known type gives a marker text rather than an empty string, so it can never
    // match an expected empty text.
    static QString shownText(QWidget *editor)
    {
        if (auto *text = qobject_cast<DBTextEdit *>(editor))
            return text->displayText();
        if (auto *date = qobject_cast<DBDateEdit *>(editor))
            return date->displayText();
        if (auto *spin = qobject_cast<DBSpinEdit *>(editor))
            return spin->displayText();
        if (auto *check = qobject_cast<DBCheckBox *>(editor))
            return check->displayText();
        return QStringLiteral("<unknown editor>");
    }

    // Sends the focus-out straight to the editor, so its leaving step runs without a shown window
    // or a real focus change; sendEvent delivers it before returning.
    static void leave(QWidget *editor)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(editor, &out);
    }

    // Replaces the whole text as a user does: select it, then type over it
    // (an empty entry deletes it).
    static void typeOver(QWidget *editor, const QString &typed)
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor))
            spin->selectAll();
        // Delete with everything selected clears the box; keyClicks types one key at a time, so
        // the editor sees each text in between.
        if (typed.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, typed);
    }

    // The bills table; the tests bind editors through DataSourceLetra and read its fields here
    // directly.
    Table *bills() const { return m_data->module()->ADOTableLetra; }

    // A stored bill with the given amount, being edited.
    void editBillWithAmount(const QVariant &amount)
    {
        // addRow leaves the table on the posted row, so edit() puts this new bill into Edit state,
        // not an older one.
        DataModuleFixture::addRow(bills(), {{QStringLiteral("imp_venc"), amount}});
        bills()->edit();
    }

private slots:
    void init()
    {
        m_data = std::make_unique<DataModuleFixture>();
    }

    void cleanup()
    {
        // Runs after the test's local editors have been destroyed, so no editor outlives the
        // module its source belongs to.
        m_data.reset();
    }

    // Each row names an editor kind, the DataSource it binds to, a field, two rows to add and the
    // text the editor must show for each.
    void editorShowsCurrentRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariantMap>("firstRow");
        QTest::addColumn<QVariantMap>("secondRow");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("secondText");

        QTest::newRow("text")
            << "text" << "DataSourceEmpresa" << "nombre"
            << QVariantMap{{"nombre", "Alfa S.L."}} << QVariantMap{{"nombre", "Beta S.A."}}
            << "Alfa S.L." << "Beta S.A.";
        QTest::newRow("whole number in a text editor")
            << "text" << "DataSourceLetra" << "n_venc"
            << QVariantMap{{"n_venc", 3}} << QVariantMap{{"n_venc", QVariant()}}
            << "3" << "";
        // While browsing, 1234.5 units (12345000 ten-thousandths) show grouped with two decimals,
        // and 7 units show as 7,00.
        QTest::newRow("amount in the masked editor, as the grid shows it")
            << "mask" << "DataSourceLetra" << "imp_venc"
            << QVariantMap{{"imp_venc", QVariant::fromValue(Money::fromTenThousandths(12345000))}}
            << QVariantMap{{"imp_venc", QVariant::fromValue(Money::fromUnits(7))}}
            << "1.234,50" << "7,00";
        // Only the date part shows, as dd/MM/yyyy, and a null date shows empty.
        QTest::newRow("date with a time, and none")
            << "date" << "DataSourceLetra" << "fecha_lib"
            << QVariantMap{{"fecha_lib", QDateTime(QDate(2025, 1, 31), QTime(10, 30))}}
            << QVariantMap{{"fecha_lib", QVariant()}}
            << "31/01/2025" << "";
        // The spin editor shows the margin with a decimal comma and two decimals.
        QTest::newRow("margin")
            << "spin" << "DataSourceFormat" << "mleft"
            << QVariantMap{{"mleft", 12.5}} << QVariantMap{{"mleft", QVariant()}}
            << "12,50" << "";
        // Each currency row gets its own codigo; true and false show as Sí and No.
        QTest::newRow("yes and no")
            << "check" << "DataSourceMoneda" << "decimales"
            << QVariantMap{{"codigo", "AAA"}, {"decimales", true}}
            << QVariantMap{{"codigo", "BBB"}, {"decimales", false}}
            << "Sí" << "No";
    }

    void editorShowsCurrentRow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, source);
        QFETCH(QString, field);
        QFETCH(QVariantMap, firstRow);
        QFETCH(QVariantMap, secondRow);
        QFETCH(QString, firstText);
        QFETCH(QString, secondText);

        DataSource *bound = m_data->source(source);
        QVERIFY(bound);
        Dataset *dataset = bound->dataset();
        // Bound before any row exists, so every text it shows comes from following the dataset's
        // inserts and moves.
        std::unique_ptr<QWidget> editor(makeEditor(kind));
        bindEditor(editor.get(), bound, field);

        DataModuleFixture::addRow(dataset, firstRow);
        // addRow leaves the dataset on the posted row, so this bookmark marks that row.
        const QVariant first = dataset->bookmark();
        QCOMPARE(shownText(editor.get()), firstText);
        DataModuleFixture::addRow(dataset, secondRow);
        const QVariant second = dataset->bookmark();
        QCOMPARE(shownText(editor.get()), secondText);

        // Moving by bookmark in both directions checks that the editor follows navigation, not
        // only inserts.
        dataset->gotoBookmark(first);
        QCOMPARE(shownText(editor.get()), firstText);
        dataset->gotoBookmark(second);
        QCOMPARE(shownText(editor.get()), secondText);

        // A closed dataset has no current row, so every kind of editor must show empty text.
        dataset->close();
        QCOMPARE(shownText(editor.get()), QString());
    }

    // The bill's amount as a Spanish clerk types it. Text that is no amount
    // leaves the amount as it was, and the editor keeps it on screen, marked,
    // after it is left, so that the old amount is never saved unnoticed.
    void amountTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shownAfterLeaving");
        QTest::addColumn<bool>("invalid");

        const QVariant twelveAndAHalf = QVariant::fromValue(Money::fromTenThousandths(125000));
        const QVariant seven = QVariant::fromValue(Money::fromUnits(7));
        // A point followed by two digits is a decimal point: 12.50 stores 125000 ten-thousandths,
        // and after leaving it shows in the editing form 12,5, with no grouping and no trailing
        // zero.
        QTest::newRow("point") << "12.50" << twelveAndAHalf << "12,5" << false;
        QTest::newRow("comma") << "12,50" << twelveAndAHalf << "12,5" << false;
        // Deleting all the text stores a null amount, not zero.
        QTest::newRow("empty") << "" << QVariant() << "" << false;
        QTest::newRow("thousands point and comma")
            << "1.234,5" << QVariant::fromValue(Money::fromTenThousandths(12345000)) << "1234,5" << false;
        // With three digits after it the point groups thousands, so 1.000 stores 1000 units and
        // shows 1000 once left.
        QTest::newRow("thousands point alone") << "1.000" << QVariant::fromValue(Money::fromUnits(1000)) << "1000" << false;
        QTest::newRow("negative")
            << "-1.000,25" << QVariant::fromValue(Money::fromTenThousandths(-10002500)) << "-1000,25" << false;
        // In the rows marked invalid, the bill keeps its earlier 7 units while the typed text
        // stays on screen.
        QTest::newRow("not a number") << "abc" << seven << "abc" << true;
        QTest::newRow("a letter after digits") << "12a" << seven << "12a" << true;
        QTest::newRow("two commas") << "1,2,3" << seven << "1,2,3" << true;
    }

    void amountTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QString, shownAfterLeaving);
        QFETCH(bool, invalid);

        // Bound before the bill is added, so the editor picks it up through the dataset.
        DBMaskEdit editor;
        editor.bind(m_data->source(QStringLiteral("DataSourceLetra")), QStringLiteral("imp_venc"));
        editBillWithAmount(QVariant::fromValue(Money::fromUnits(7)));
        // In Edit state the amount shows in its editing form: 7, not the browsing 7,00.
        QCOMPARE(editor.displayText(), QStringLiteral("7"));

        typeOver(&editor, typed);
        // In the row at once, before anything leaves the editor.
        QCOMPARE(bills()->fieldValue(QStringLiteral("imp_venc")), stored);
        // While the editor still has focus the text stays exactly as typed, even when it reads as
        // an amount.
        QCOMPARE(editor.displayText(), typed);
        QCOMPARE(editor.hasInvalidText(), invalid);
        QCOMPARE(EntryMark::isSet(&editor), invalid);

        leave(&editor);
        QCOMPARE(editor.displayText(), shownAfterLeaving);
        QCOMPARE(editor.hasInvalidText(), invalid);
        QCOMPARE(EntryMark::isSet(&editor), invalid);
        // For the invalid rows, post saves the 7 units still in the row, since the typed text
        // never reached it.
        bills()->post();
        QCOMPARE(bills()->fieldValue(QStringLiteral("imp_venc")), stored);
        // The row shows what it holds again, unmarked.
        QVERIFY(!editor.hasInvalidText());
        QVERIFY(!EntryMark::isSet(&editor));
    }

    // The mark goes as soon as the text reads as an amount, or the row is
    // left, or its change dropped.
    void invalidAmountMarkClears()
    {
        DBMaskEdit editor;
        editor.bind(m_data->source(QStringLiteral("DataSourceLetra")), QStringLiteral("imp_venc"));
        DataModuleFixture::addRow(bills(), {{QStringLiteral("imp_venc"), QVariant::fromValue(Money::fromUnits(3))}});
        const QVariant other = bills()->bookmark();
        editBillWithAmount(QVariant::fromValue(Money::fromUnits(7)));

        typeOver(&editor, QStringLiteral("12a"));
        QVERIFY(editor.hasInvalidText());
        // The mark carries a reason that shows the expected form of an amount.
        QCOMPARE(EntryMark::reason(&editor),
                 QStringLiteral("El importe no es válido; escríbalo, por ejemplo, como 1.234,56"));
        // Backspace removes the a; 12 now reads, so the mark goes and 12 units reach the row
        // without leaving the editor.
        QTest::keyClick(&editor, Qt::Key_Backspace);
        QVERIFY(!editor.hasInvalidText());
        QVERIFY(!EntryMark::isSet(&editor));
        QCOMPARE(bills()->fieldValue(QStringLiteral("imp_venc")).value<Money>(), Money::fromUnits(12));

        typeOver(&editor, QStringLiteral("1.2.3"));
        leave(&editor);
        QVERIFY(EntryMark::isSet(&editor));
        // Cancel drops the change and returns to browsing, so the editor shows the stored 7 in the
        // grid form 7,00.
        bills()->cancel();
        QVERIFY(!editor.hasInvalidText());
        QVERIFY(!EntryMark::isSet(&editor));
        QCOMPARE(editor.displayText(), QStringLiteral("7,00"));

        bills()->edit();
        typeOver(&editor, QStringLiteral("x"));
        QVERIFY(editor.hasInvalidText());
        // Going to the 3-unit bill added first replaces the marked text with that row's amount.
        bills()->gotoBookmark(other);
        QVERIFY(!editor.hasInvalidText());
        QVERIFY(!EntryMark::isSet(&editor));
        QCOMPARE(editor.displayText(), QStringLiteral("3,00"));
        QCOMPARE(bills()->fieldValue(QStringLiteral("imp_venc")).value<Money>(), Money::fromUnits(3));
    }

    // A stored amount reads as the grid writes it; editing shows it as typed.
    void amountShownAsTheGridWhileBrowsing()
    {
        DBMaskEdit editor;
        editor.bind(m_data->source(QStringLiteral("DataSourceLetra")), QStringLiteral("imp_venc"));
        DataModuleFixture::addRow(bills(), {{QStringLiteral("imp_venc"), QVariant::fromValue(Money::fromTenThousandths(12345000))}});
        QCOMPARE(editor.displayText(), QStringLiteral("1.234,50"));
        bills()->edit();
        // Editing switches the same value to its editing form 1234,5, and cancelling switches it
        // back.
        QCOMPARE(editor.displayText(), QStringLiteral("1234,5"));
        bills()->cancel();
        QCOMPARE(editor.displayText(), QStringLiteral("1.234,50"));

        // Typing into the browsing row starts editing it, and what is typed
        // stays as typed until the editor is left.
        typeOver(&editor, QStringLiteral("2.000"));
        QCOMPARE(bills()->state(), State::Edit);
        // Typed text is not rewritten while the editor has focus; leaving turns 2.000 into 2000,
        // and posting shows the grid form 2.000,00.
        QCOMPARE(editor.displayText(), QStringLiteral("2.000"));
        leave(&editor);
        QCOMPARE(editor.displayText(), QStringLiteral("2000"));
        bills()->post();
        QCOMPARE(editor.displayText(), QStringLiteral("2.000,00"));
        // 2.000 was read as two thousand units, not as two with a decimal point.
        QCOMPARE(bills()->fieldValue(QStringLiteral("imp_venc")).value<Money>(), Money::fromUnits(2000));
    }

    // An amount entered by the program reads as one typed; text that is no
    // amount stays on screen, marked.
    void amountEnteredByTheProgram()
    {
        DBMaskEdit editor;
        editor.bind(m_data->source(QStringLiteral("DataSourceLetra")), QStringLiteral("imp_venc"));
        editBillWithAmount(QVariant::fromValue(Money::fromUnits(7)));

        // setTypedText stores as typing does, but rewrites the text at once into the editing form:
        // 1.000 becomes 1000 without leaving the editor.
        editor.setTypedText(QStringLiteral("1.000"));
        QCOMPARE(bills()->fieldValue(QStringLiteral("imp_venc")).value<Money>(), Money::fromUnits(1000));
        QCOMPARE(editor.displayText(), QStringLiteral("1000"));
        // Text that reads as no amount leaves the row at 1000 and stays on screen, marked invalid.
        editor.setTypedText(QStringLiteral("mil"));
        QCOMPARE(bills()->fieldValue(QStringLiteral("imp_venc")).value<Money>(), Money::fromUnits(1000));
        QCOMPARE(editor.displayText(), QStringLiteral("mil"));
        QVERIFY(editor.hasInvalidText());
    }

    void typingIntoBrowsingRowStartsEditing()
    {
        Table *companies = m_data->module()->ADOTableEmpresa;
        DataModuleFixture::addRow(companies, {{QStringLiteral("nombre"), QStringLiteral("Alfa")}});
        DBTextEdit editor;
        editor.bind(m_data->source(QStringLiteral("DataSourceEmpresa")), QStringLiteral("nombre"));
        QCOMPARE(companies->state(), State::Browse);

        // Typing into a browsing row puts the table into Edit and stores the text as it is typed.
        typeOver(&editor, QStringLiteral("Gamma"));
        QCOMPARE(companies->state(), State::Edit);
        QCOMPARE(companies->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Gamma"));

        companies->cancel();
        // Cancel brings the stored Alfa back into the editor.
        QCOMPARE(editor.displayText(), QStringLiteral("Alfa"));

        companies->edit();
        // Changes made through the table rather than the editor show at once.
        companies->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Delta"));
        QCOMPARE(editor.displayText(), QStringLiteral("Delta"));
        companies->post();

        // Closing empties the editor, and reopening shows the posted Delta, so the value outlived
        // the close.
        companies->close();
        QCOMPARE(editor.displayText(), QString());
        companies->open();
        QCOMPARE(editor.displayText(), QStringLiteral("Delta"));
    }

    // A value picked in a dialog reaches the row through the editor, and
    // cancelling drops it with the rest of the change.
    void textEnteredByTheProgramIsStored()
    {
        Table *clients = m_data->module()->ADOTableCliente;
        DataModuleFixture::addRow(clients, {{QStringLiteral("nombre"), QStringLiteral("Luis")}});
        DBTextEdit bank;
        bank.bind(m_data->source(QStringLiteral("DataSourceCliente")), QStringLiteral("entidad"));
        DBTextEdit number;
        number.bind(m_data->source(QStringLiteral("DataSourceLetra")), QStringLiteral("n_venc"));
        DataModuleFixture::addRow(bills(), {{QStringLiteral("n_venc"), 2}});
        clients->edit();

        // The bank code is stored as text, leading zeros and all.
        bank.setTypedText(QStringLiteral("0049"));
        QCOMPARE(clients->fieldValue(QStringLiteral("entidad")).toString(), QStringLiteral("0049"));
        QCOMPARE(bank.displayText(), QStringLiteral("0049"));
        // Cancel restores the client's empty bank field: null in the row and blank on screen.
        clients->cancel();
        QCOMPARE(clients->fieldValue(QStringLiteral("entidad")), QVariant());
        QCOMPARE(bank.displayText(), QString());

        // For a whole-number field, text that reads as no number keeps 2 in the row, and the
        // editor shows 2 again at once; the amount editor instead keeps such text on screen.
        number.setTypedText(QStringLiteral("seis"));
        QCOMPARE(bills()->fieldValue(QStringLiteral("n_venc")).toLongLong(), 2);
        QCOMPARE(number.displayText(), QStringLiteral("2"));
    }

    void typingWithoutRowStoresNothing_data()
    {
        // An open but empty company table and a closed one; neither has a row to type into.
        QTest::addColumn<bool>("closed");
        QTest::newRow("empty table") << false;
        QTest::newRow("closed table") << true;
    }

    void typingWithoutRowStoresNothing()
    {
        QFETCH(bool, closed);
        Table *companies = m_data->module()->ADOTableEmpresa;
        // Closed before binding, so the editor starts on an inactive dataset.
        if (closed)
            companies->close();
        DBTextEdit editor;
        editor.bind(m_data->source(QStringLiteral("DataSourceEmpresa")), QStringLiteral("nombre"));

        // Typed into the empty editor without selecting first.
        QTest::keyClicks(&editor, QStringLiteral("Nadie"));
        // Typing neither opens the table nor inserts a row: the state is unchanged and no row
        // appears.
        QCOMPARE(companies->state(), closed ? State::Inactive : State::Browse);
        QCOMPARE(companies->recordCount(), 0);
        leave(&editor);
        // Leaving clears what was typed.
        QCOMPARE(editor.displayText(), QString());
    }

    void wholeNumberThatDoesNotReadKeepsValue()
    {
        DataModuleFixture::addRow(bills(), {{QStringLiteral("n_venc"), 4}});
        DBTextEdit editor;
        editor.bind(m_data->source(QStringLiteral("DataSourceLetra")), QStringLiteral("n_venc"));

        // When the user types it, the unreadable x stays on screen while the row keeps 4; the next
        // readable text, 12, is stored.
        typeOver(&editor, QStringLiteral("x"));
        QCOMPARE(editor.displayText(), QStringLiteral("x"));
        QCOMPARE(bills()->fieldValue(QStringLiteral("n_venc")).toLongLong(), 4);
        typeOver(&editor, QStringLiteral("12"));
        QCOMPARE(bills()->fieldValue(QStringLiteral("n_venc")).toLongLong(), 12);
    }

    void editorFollowsAnotherDatasetOfItsSource()
    {
        DataModuleFixture::addRow(m_data->module()->ADOTableEmpresa, {{QStringLiteral("nombre"), QStringLiteral("Empresa")}});
        DataModuleFixture::addRow(m_data->module()->ADOTableCliente, {{QStringLiteral("nombre"), QStringLiteral("Cliente")}});
        // A DataSource made by the test itself, declared before the editor so that the editor is
        // destroyed first when the function returns.
        DataSource source(m_data->module()->ADOTableEmpresa);
        DBTextEdit editor;
        editor.bind(&source, QStringLiteral("nombre"));
        QCOMPARE(editor.displayText(), QStringLiteral("Empresa"));

        // Switching the source's dataset moves the editor over to the client row.
        source.setDataset(m_data->module()->ADOTableCliente);
        QCOMPARE(editor.displayText(), QStringLiteral("Cliente"));
        m_data->module()->ADOTableEmpresa->edit();
        m_data->module()->ADOTableEmpresa->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Otra"));
        // Once its source has left the company table, edits there no longer reach the editor.
        QCOMPARE(editor.displayText(), QStringLiteral("Cliente"));
    }

    void dateTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QDate>("stored");

        const QDate before(2024, 3, 15);
        // Day, month and year may have one or two digits and may be split by slashes, hyphens or
        // points, the same one throughout; a two-digit year such as 25 reads as 2025.
        QTest::newRow("whole date") << "31/01/2025" << 0 << QDate(2025, 1, 31);
        QTest::newRow("one-digit day and month") << "1/2/2025" << 0 << QDate(2025, 2, 1);
        QTest::newRow("emptied") << "" << 0 << QDate();
        // Rows whose text is no date keep the stored 15/03/2024.
        QTest::newRow("no such day") << "31/02/2025" << 0 << before;
        QTest::newRow("unfinished") << "12/0" << 0 << before;
        QTest::newRow("two-digit year") << "12/05/25" << 0 << QDate(2025, 5, 12);
        // One backspace turns 01/02/2025 into 01/02/202, which is no date, so the row must hold
        // 15/03/2024 again, not the date it held a key earlier.
        QTest::newRow("whole date cut short again") << "01/02/2025" << 1 << before;
        // Eight digits read as ddMMyyyy and six as ddMMyy, both giving 15/02/2026.
        QTest::newRow("digits only") << "15022026" << 0 << QDate(2026, 2, 15);
        QTest::newRow("six digits") << "150226" << 0 << QDate(2026, 2, 15);
        QTest::newRow("short day, month and year") << "15/2/26" << 0 << QDate(2026, 2, 15);
        QTest::newRow("hyphens") << "15-02-2026" << 0 << QDate(2026, 2, 15);
        QTest::newRow("points") << "5.2.2026" << 0 << QDate(2026, 2, 5);
        QTest::newRow("mixed separators") << "15-02/2026" << 0 << before;
    }

    void dateTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, backspaces);
        QFETCH(QDate, stored);

        DBDateEdit editor;
        editor.bind(m_data->source(QStringLiteral("DataSourceLetra")), QStringLiteral("fecha_acepto"));
        // A date stored with no time, which the editor shows as 15/03/2024.
        DataModuleFixture::addRow(bills(), {{QStringLiteral("fecha_acepto"), QDateTime(QDate(2024, 3, 15), QTime())}});
        bills()->edit();
        QCOMPARE(editor.displayText(), QStringLiteral("15/03/2024"));

        // Keys go to the date editor's line edit, which holds the text.
        typeOver(editor.lineEdit(), typed);
        for (int count = 0; count < backspaces; ++count)
            QTest::keyClick(editor.lineEdit(), Qt::Key_Backspace);
        // The text left on screen is the typed text less one character per backspace; for example,
        // 01/02/2025 with one backspace leaves 01/02/202.
        const QString shown = typed.left(typed.size() - backspaces);
        const QVariant value = bills()->fieldValue(QStringLiteral("fecha_acepto"));
        // Null is checked on its own: an emptied entry must store null, and toDate() alone would
        // give only an invalid date.
        QCOMPARE(value.isNull(), !stored.isValid());
        QCOMPARE(value.toDate(), stored);
        QCOMPARE(editor.displayText(), shown);
        // date() follows the text on screen and is an invalid QDate while that text reads as no
        // date.
        QCOMPARE(editor.date(), DBDateEdit::readDate(shown));

        // Leaving shows the date stored; a text that is no date stays for
        // correction, marked, and never passes for the date stored.
        leave(editor.lineEdit());
        // Text counts as read if it is empty or a valid date; leaving then shows the stored value
        // as dd/MM/yyyy, so 1/2/2025 becomes 01/02/2025, or nothing for an empty field.
        const bool read = shown.isEmpty() || DBDateEdit::readDate(shown).isValid();
        QCOMPARE(editor.displayText(), read ? (stored.isValid() ? stored.toString(QStringLiteral("dd/MM/yyyy")) : QString())
                                            : shown);
        QCOMPARE(editor.hasInvalidText(), !read);
        QCOMPARE(EntryMark::isSet(editor.lineEdit()), !read);
        // The mark's reason must equal problem() in every row, marked or not.
        QCOMPARE(EntryMark::reason(editor.lineEdit()), editor.problem());
    }

    void dateProblem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no such day") << "31/02/2026" << "La fecha 31/02/2026 no existe.";
        // The message writes the text out as dd/mm/yyyy even when no such date exists: 1-13-26
        // becomes 01/13/2026.
        QTest::newRow("no such month") << "1-13-26" << "La fecha 01/13/2026 no existe.";
        QTest::newRow("unfinished") << "12/0" << "«12/0» no es una fecha: escríbala como dd/mm/aaaa.";
        // Text that reads as a date, and empty text, give no problem.
        QTest::newRow("a date") << "15022026" << "";
        QTest::newRow("empty") << "" << "";
    }
    void dateProblem()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        // problemWith is static, so it is checked on plain text with no editor or row.
        QCOMPARE(DBDateEdit::problemWith(text), problem);
    }

    // Correcting a marked date stores it and takes the mark away; going to
    // the stored value (Cancel) does too.
    void correctedDateLosesItsMark()
    {
        DBDateEdit editor;
        editor.bind(m_data->source(QStringLiteral("DataSourceLetra")), QStringLiteral("fecha_acepto"));
        DataModuleFixture::addRow(bills(), {{QStringLiteral("fecha_acepto"), QDateTime(QDate(2024, 3, 15), QTime())}});
        bills()->edit();
        typeOver(editor.lineEdit(), QStringLiteral("31/02/2026"));
        leave(editor.lineEdit());
        QVERIFY(EntryMark::isSet(editor.lineEdit()));
        // Backspace and then 6 rebuild the same impossible 31/02/2026, so the mark stays.
        QTest::keyClick(editor.lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(editor.lineEdit(), QStringLiteral("6"));
        QVERIFY(EntryMark::isSet(editor.lineEdit()));
        // A real date clears the mark and is stored at once, without leaving the editor.
        typeOver(editor.lineEdit(), QStringLiteral("28/02/2026"));
        QVERIFY(!EntryMark::isSet(editor.lineEdit()));
        QCOMPARE(bills()->fieldValue(QStringLiteral("fecha_acepto")).toDate(), QDate(2026, 2, 28));

        typeOver(editor.lineEdit(), QStringLiteral("30/02/2026"));
        leave(editor.lineEdit());
        QVERIFY(EntryMark::isSet(editor.lineEdit()));
        // Cancel shows the stored date again, and the mark goes with the dropped change.
        bills()->cancel();
        QCOMPARE(editor.displayText(), QStringLiteral("15/03/2024"));
        QVERIFY(!EntryMark::isSet(editor.lineEdit()));
    }

    void datePickedFromCalendar()
    {
        DBDateEdit editor;
        editor.bind(m_data->source(QStringLiteral("DataSourceLetra")), QStringLiteral("fecha_venc"));
        // A bill with no fields given, so fecha_venc starts empty.
        DataModuleFixture::addRow(bills(), {});
        bills()->edit();
        QCOMPARE(editor.displayText(), QString());

        editor.showCalendar();
        // QTRY_VERIFY keeps the event loop running until the popup shows, and fails if it does not
        // show before its timeout.
        QTRY_VERIFY(editor.calendar()->isVisible());
        QCOMPARE(editor.calendar()->locale().language(), QLocale::Spanish);
        editor.calendar()->setSelectedDate(QDate(2025, 6, 10));
        // The day grid inside QCalendarWidget is a QAbstractItemView; Return there accepts the
        // selected date.
        auto *days = editor.calendar()->findChild<QAbstractItemView *>();
        QVERIFY(days);
        QTest::keyClick(days, Qt::Key_Return);

        // Accepting closes the popup, stores the date and shows it as dd/MM/yyyy.
        QVERIFY(!editor.calendar()->isVisible());
        QCOMPARE(editor.displayText(), QStringLiteral("10/06/2025"));
        QCOMPARE(bills()->fieldValue(QStringLiteral("fecha_venc")).toDate(), QDate(2025, 6, 10));
    }

    void marginTyped_data()
    {
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shownAfterLeaving");

        // 12,5 with a decimal comma stores 12.5 and shows 12,50 once left.
        QTest::newRow("decimal comma") << QVariant(0.0) << "12,5" << QVariant(12.5) << "12,50";
        QTest::newRow("into an empty box") << QVariant() << "7" << QVariant(7.0) << "7,00";
        // Zero typed into an empty box stores 0.0, not null.
        QTest::newRow("zero into an empty box") << QVariant() << "0" << QVariant(0.0) << "0,00";
        // Unlike the amount editor, emptying the margin box keeps the earlier 3.0 in the row.
        QTest::newRow("emptied keeps the margin") << QVariant(3.0) << "" << QVariant(3.0) << "3,00";
    }

    void marginTyped()
    {
        QFETCH(QVariant, before);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QString, shownAfterLeaving);

        Table *formats = m_data->module()->ADOTableFormat;
        DBSpinEdit editor;
        editor.bind(m_data->source(QStringLiteral("DataSourceFormat")), QStringLiteral("mleft"));
        // No format row is added; the test relies on the first row a new database already holds.
        formats->first();
        formats->edit();
        // The starting margin is set through the table, so the spin editor starts from it.
        formats->setFieldValue(QStringLiteral("mleft"), before);

        typeOver(&editor, typed);
        const QVariant value = formats->fieldValue(QStringLiteral("mleft"));
        QCOMPARE(value.isNull(), stored.isNull());
        QCOMPARE(value.toDouble(), stored.toDouble());
        leave(&editor);
        QCOMPARE(editor.displayText(), shownAfterLeaving);
    }

    void checkBoxClickStores()
    {
        Table *currencies = m_data->module()->ADOTableMoneda;
        DBCheckBox box;
        box.setText(QStringLiteral("Con decimales"));
        // Sized to its hint, so the click QTest sends to the widget's centre falls within the box
        // and its label.
        box.resize(box.sizeHint());
        box.bind(m_data->source(QStringLiteral("DataSourceMoneda")), QStringLiteral("decimales"));
        currencies->first();
        // The test relies on the first currency of a new database having decimales set.
        QVERIFY(box.isChecked());

        // A click on a browsing row starts editing and stores the new state at once; Space then
        // toggles it back.
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(currencies->state(), State::Edit);
        QCOMPARE(currencies->fieldValue(QStringLiteral("decimales")), QVariant(false));
        QVERIFY(!box.isChecked());
        QTest::keyClick(&box, Qt::Key_Space);
        QCOMPARE(currencies->fieldValue(QStringLiteral("decimales")), QVariant(true));

        // A null value shows unchecked with no text, neither Sí nor No.
        currencies->setFieldValue(QStringLiteral("decimales"), QVariant());
        QVERIFY(!box.isChecked());
        QCOMPARE(box.displayText(), QString());
        // Cancel restores the stored true.
        currencies->cancel();
        QVERIFY(box.isChecked());
        QCOMPARE(box.displayText(), QStringLiteral("Sí"));
    }
};

// Unlike the GUI-less main of the other tests, QTEST_MAIN creates the QApplication that the
// widgets need.
QTEST_MAIN(TestDbEditors)
#include "tst_dbeditors.moc"
