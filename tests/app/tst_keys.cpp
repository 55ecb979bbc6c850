#include "support/MainWindowFixture.h"

#include "bills/UFrmLetras.h"
#include "dataset/DataSource.h"
#include "reference/UBancos.h"
#include "reportwidgets/ReportPreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMultiHash>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

// Every button can be reached with Alt and its underlined letter, and the
// bills page takes Escape and Enter as the other pages do.
class TestKeys : public QObject
{
    Q_OBJECT

private:
    // A tool bar's buttons stand for actions the menus reach with Alt, and a
    // calendar's month and year buttons are Qt's own.
    static bool isQtsOwn(const QWidget *button)
    {
        for (const QWidget *w = button->parentWidget(); w; w = w->parentWidget()) {
            if (qobject_cast<const QToolBar *>(w) || qobject_cast<const QCalendarWidget *>(w))
                return true;
        }
        return false;
    }

    static QStringList buttonsWithoutMnemonic(const QWidget &top)
    {
        QStringList missing;
        for (const QAbstractButton *button : top.findChildren<QAbstractButton *>()) {
            if (!button->text().isEmpty() && !isQtsOwn(button) && QKeySequence::mnemonic(button->text()).isEmpty())
                missing << button->objectName() + " \"" + button->text() + "\"";
        }
        return missing;
    }

private slots:
    void everyButtonHasAnAltShortcut()
    {
        MainWindowFixture app;
        QCOMPARE(buttonsWithoutMnemonic(app.window()).join(", "), QString());
        TfrmSearchBanco bankPicker(&app.dm());
        QCOMPARE(buttonsWithoutMnemonic(bankPicker), QStringList());
        TfrmSelectLetra billPicker(&app.dm());
        QCOMPARE(buttonsWithoutMnemonic(billPicker), QStringList());
        ReportPreview preview({}, QStringLiteral("Letra 1"), QStringLiteral("letra-1.pdf"));
        QCOMPARE(buttonsWithoutMnemonic(preview), QStringList());
    }

    // On each page an Alt key reaches one control only: a letter shared by two
    // would only move between them and never press the button.
    void altKeysAreUniqueOnEachPage()
    {
        MainWindowFixture app;
        auto *pages = app.find<QTabWidget>("MyPageControl");
        QVERIFY(pages);
        QStringList clashes;
        for (int index = 0; index < pages->count(); ++index) {
            QMultiHash<QKeySequence, QString> owners;
            const QWidget *page = pages->widget(index);
            for (const QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
                if (!isQtsOwn(button) && !QKeySequence::mnemonic(button->text()).isEmpty())
                    owners.insert(QKeySequence::mnemonic(button->text()), button->objectName());
            }
            for (const QLabel *label : page->findChildren<QLabel *>()) {
                if (label->buddy() && !QKeySequence::mnemonic(label->text()).isEmpty())
                    owners.insert(QKeySequence::mnemonic(label->text()), label->objectName());
            }
            for (const QKeySequence &key : owners.uniqueKeys()) {
                if (owners.count(key) > 1)
                    clashes << pages->tabText(index) + " " + key.toString() + ": " + owners.values(key).join('/');
            }
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("; ")));
    }

    // Alt and the underlined letter press the button.
    void altKeyPressesTheButton()
    {
        MainWindowFixture app;
        QVERIFY(QTest::qWaitForWindowActive(&app.window()));
        QVERIFY(app.trigger("GoVestamar"));
        // A button pressed by its key shows itself pressed for a moment first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(app.dm().DataSourceLetra->dataset()->state(), Dataset::State::Insert);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(app.dm().DataSourceLetra->dataset()->state(), Dataset::State::Browse);
    }

    // Whichever of the bill's editors has the focus, Escape cancels the new
    // bill.
    void billsPageEscapeFromEveryEditor_data()
    {
        QTest::addColumn<QString>("editor");
        for (const char *name : {"cxDBLookupComboBoxCliente", "cxDBDateEditLibramiento", "cxDBTextEditImporte",
                                 "cxDBTextEditNumeroDeVencimientos", "cxDBTextEdit5", "cxDBLookupComboBox4"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void billsPageEscapeFromEveryEditor()
    {
        QFETCH(QString, editor);
        MainWindowFixture app;
        QVERIFY(QTest::qWaitForWindowActive(&app.window()));
        QVERIFY(app.trigger("GoVestamar"));
        QVERIFY(app.trigger("AddLetra"));
        app.find(editor)->setFocus(Qt::TabFocusReason);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Escape);
        QCOMPARE(app.dm().DataSourceLetra->dataset()->state(), Dataset::State::Browse);
        QCOMPARE(app.dm().DataSourceLetra->dataset()->recordCount(), 0);
    }
};

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
