/*
 * Checks navigation of the main window: the start page, the tab order, menu and Go actions, and
 * the questions about pending changes when leaving a page or closing. It also covers keyboard
 * cancel and save in the company editor, the about box and the product web page entry. Each test
 * builds its own MainWindowFixture and queues the responder's answers before the action that asks.
 * It then reads the questions back with takeTexts or messages. UrlCatcher is installed as the
 * desktop handler for https, so opening the product page only records the address.
 */
#include "support/MainWindowFixture.h"

#include "app/ProductWebPage.h"
#include "app/UAcercade.h"
#include "dataset/DataSource.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

// Receives the web addresses the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they were opened.
    QList<QUrl> urls;
public slots:
    // The slot name must match the "open" passed to QDesktopServices::setUrlHandler, which calls
    // it by name.
    void open(const QUrl &url) { urls.append(url); }
};

class TestNavigation : public QObject
{
    Q_OBJECT

private:
    static QTabWidget *pages(MainWindowFixture &app) { return app.find<QTabWidget>("MyPageControl"); }

    // Names in codigo order joined by commas; no rows gives an empty string, which the tests read
    // as nothing stored.
    static QString storedCompanyNames(MainWindowFixture &app)
    {
        QSqlQuery q(app.dm().connection());
        q.exec("SELECT nombre FROM empresas ORDER BY codigo");
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        return names.join(',');
    }

private slots:
    void opensOnTheCompaniesPageBrowsing()
    {
        MainWindowFixture app;
        QCOMPARE(pages(app)->currentWidget()->objectName(), QString("PageEmpresas"));
        QCOMPARE(app.window().windowTitle(), QString("Vestamar v2.1"));
        QVERIFY(app.find<QAction>("AddCompany")->isEnabled());
        QVERIFY(!app.find("cxGBEmpresa")->isEnabled());
    }

    void pagesInOrder()
    {
        MainWindowFixture app;
        // Seven pages, in the same order as the tab indexes used elsewhere; index 3 is
        // pageMonedas.
        const QStringList expected = {"PageEmpresas", "PageClientes", "PageBancos",
                                      "pageMonedas", "pageLetras", "PageFormato", "pageCartera"};
        QCOMPARE(pages(app)->count(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(pages(app)->widget(i)->objectName(), expected[i]);
    }

    void menuAndGoActionsShowTheirPage_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("page");
        QTest::newRow("menu clients") << "Clientes1" << "PageClientes";
        QTest::newRow("menu banks") << "Bancos1" << "PageBancos";
        QTest::newRow("menu currencies") << "Monedas1" << "pageMonedas";
        QTest::newRow("menu bills") << "Letras1" << "pageLetras";
        QTest::newRow("menu formats") << "Formatos1" << "PageFormato";
        QTest::newRow("go bills") << "GoVestamar" << "pageLetras";
        QTest::newRow("go formats") << "GoConfiguracionLetras" << "PageFormato";
        QTest::newRow("menu portfolio") << "Cartera1" << "pageCartera";
        QTest::newRow("go portfolio") << "GoCartera" << "pageCartera";
    }
    void menuAndGoActionsShowTheirPage()
    {
        QFETCH(QString, action);
        QFETCH(QString, page);
        MainWindowFixture app;
        QVERIFY(app.trigger(action));
        QCOMPARE(pages(app)->currentWidget()->objectName(), page);
        // Triggering this action must bring back the companies page from any other page.
        QVERIFY(app.trigger("dxBarButton8"));
        QCOMPARE(pages(app)->currentWidget()->objectName(), QString("PageEmpresas"));
    }

    // A tab chosen by the user runs the new page's Go action: its controls
    // are set for browsing.
    void choosingATabSetsItsPageBrowsing()
    {
        MainWindowFixture app;
        // Enabling the group first means the check below proves the tab change switched it off,
        // not that it was already off.
        app.find("cxGBMoneda")->setEnabled(true);
        pages(app)->setCurrentIndex(3);
        QVERIFY(!app.find("cxGBMoneda")->isEnabled());
        QVERIFY(app.find<QAction>("AddCoin")->isEnabled());
    }

    void leavingCompaniesWithAPendingChange_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("stored");
        // Yes saves the typed name; No cancels the insert and leaves the table empty.
        QTest::newRow("yes saves") << true << "Nueva";
        QTest::newRow("no cancels") << false << "";
    }
    void leavingCompaniesWithAPendingChange()
    {
        QFETCH(bool, yes);
        QFETCH(QString, stored);
        MainWindowFixture app;
        QVERIFY(app.trigger("AddCompany"));
        app.dm().DataSourceEmpresa->dataset()->setFieldValue("nombre", "Nueva");
        // The answer is queued first because the question is asked while the menu action runs.
        yes ? app.responder().answerYes() : app.responder().answerNo();
        QVERIFY(app.trigger("Clientes1"));
        QCOMPARE(app.responder().takeTexts(), QStringList({"¿Desea guardar los datos de la empresa?"}));
        // Either answer leaves the company dataset browsing before the clients page is shown.
        QCOMPARE(app.dm().DataSourceEmpresa->dataset()->state(), Dataset::State::Browse);
        QCOMPARE(storedCompanyNames(app), stored);
        QCOMPARE(pages(app)->currentWidget()->objectName(), QString("PageClientes"));
    }

    // Closing the window asks about the shown page's pending change; when the
    // save the user chose fails, the window stays open with the change.
    void closingTheWindowSettlesThePendingChange_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("shown");
        const QString question = "¿Desea guardar los datos de la empresa?";
        QTest::newRow("yes saves") << true << false << true << QStringList({question});
        QTest::newRow("no cancels") << false << false << true << QStringList({question});
        // When the save is refused, the error follows the question and the window stays open.
        QTest::newRow("failed save keeps it open") << true << true << false
                                                   << QStringList({question, "No se pudieron guardar los cambios en la empresa."});
    }
    void closingTheWindowSettlesThePendingChange()
    {
        QFETCH(bool, yes);
        QFETCH(bool, refused);
        QFETCH(bool, closed);
        QFETCH(QStringList, shown);
        MainWindowFixture app;
        if (refused)
            app.exec("CREATE TRIGGER refuse BEFORE INSERT ON empresas BEGIN SELECT RAISE(ABORT, 'no'); END");
        QVERIFY(app.trigger("AddCompany"));
        app.dm().DataSourceEmpresa->dataset()->setFieldValue("nombre", "Nueva");
        yes ? app.responder().answerYes() : app.responder().answerNo();
        // close() returns false when the failed save keeps the window open.
        QCOMPARE(app.window().close(), closed);
        QCOMPARE(app.responder().takeTexts(), shown);
        // The dataset is still editing exactly when the window did not close.
        QCOMPARE(app.dm().DataSourceEmpresa->dataset()->isEditing(), !closed);
    }

    void leavingTheFormatsPageAsksNothing()
    {
        MainWindowFixture app;
        QVERIFY(app.trigger("GoConfiguracionLetras"));
        QVERIFY(app.trigger("EditFormato"));
        // Leaving the formats page neither asks nor changes the dataset, which stays in Edit
        // state.
        QVERIFY(app.trigger("dxBarButton8"));
        QVERIFY(app.responder().messages().isEmpty());
        QCOMPARE(app.dm().DataSourceFormat->dataset()->state(), Dataset::State::Edit);
    }

    // The banks page settles the bank first, then the branch.
    void leavingTheBanksPageAsksAboutTheBankThenTheBranch()
    {
        MainWindowFixture app;
        app.exec("INSERT INTO bancos (codigo, nombre) VALUES ('0049', 'Banco')");
        app.exec("INSERT INTO sucursales (banco, codigo, nombre) VALUES ('0049', '0001', 'Centro')");
        QVERIFY(app.trigger("GoBanco"));
        app.dm().DataSourceBancos->dataset()->edit();
        app.dm().DataSourceSucursales->dataset()->edit();
        // Two answers are queued, one for each question, in the order the page asks them.
        app.responder().answerNo();
        app.responder().answerNo();
        QVERIFY(app.trigger("dxBarButton8"));
        QCOMPARE(app.responder().takeTexts(), QStringList({"¿Desea guardar los datos del banco?",
                                                           "¿Desea guardar los datos de la sucursal?"}));
    }

    // Showing the page being edited again from the menu switches its controls
    // to browsing but keeps the pending change.
    void goToTheActivePageKeepsThePendingChange()
    {
        MainWindowFixture app;
        QVERIFY(app.trigger("AddCompany"));
        // The action targets the page already shown; no question is asked and the insert stays
        // pending.
        QVERIFY(app.trigger("dxBarButton8"));
        QVERIFY(app.responder().messages().isEmpty());
        QVERIFY(!app.find("cxGBEmpresa")->isEnabled());
        QCOMPARE(app.dm().DataSourceEmpresa->dataset()->state(), Dataset::State::Insert);
    }

    // Escape in the editing group cancels; Enter in its last editor saves.
    void keyboardCancelsAndSaves()
    {
        MainWindowFixture app;
        QVERIFY(QTest::qWaitForWindowActive(&app.window()));
        QVERIFY(app.trigger("AddCompany"));
        QTest::keyClicks(app.find("cxDBTextEditNombreEmpresa"), "Descartada");
        // Escape discards the typed name, so no company is stored.
        QTest::keyClick(app.find("cxDBTextEditNombreEmpresa"), Qt::Key_Escape);
        QCOMPARE(app.dm().DataSourceEmpresa->dataset()->state(), Dataset::State::Browse);
        QCOMPARE(storedCompanyNames(app), QString());

        QVERIFY(app.trigger("AddCompany"));
        QTest::keyClicks(app.find("cxDBTextEditNombreEmpresa"), "Guardada");
        // Return in the name editor does not save, since it is not the last editor; the dataset is
        // still inserting.
        QTest::keyClick(app.find("cxDBTextEditNombreEmpresa"), Qt::Key_Return);
        QCOMPARE(app.dm().DataSourceEmpresa->dataset()->state(), Dataset::State::Insert);
        QTest::keyClicks(app.find("cxDBTextEdit19"), "B12345678");
        // Return in cxDBTextEdit19, the last editor, saves the new company and returns to
        // browsing.
        QTest::keyClick(app.find("cxDBTextEdit19"), Qt::Key_Return);
        QCOMPARE(app.dm().DataSourceEmpresa->dataset()->state(), Dataset::State::Browse);
        QCOMPARE(storedCompanyNames(app), QString("Guardada"));
        QVERIFY(app.responder().messages().isEmpty());
    }

    void aboutBoxIsFreshEachTime()
    {
        MainWindowFixture app;
        for (int showing = 0; showing < 2; ++showing) {
            bool seen = false;
            // Queued before the trigger, so it runs from the event loop while the box is shown
            // modally. It records whether the box has AdvPanel1 and clicks Button1 to close it.
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<TfrmAcercade *>(QApplication::activeModalWidget());
                seen = box && box->findChild<QWidget *>("AdvPanel1");
                if (box)
                    box->findChild<QAbstractButton *>("Button1")->click();
            });
            QVERIFY(app.trigger("Acercade1"));
            QVERIFY(seen);
            // No about box stays a child of the window after closing, so each showing creates a
            // new one.
            QVERIFY(app.window().findChildren<TfrmAcercade *>().isEmpty());
        }
    }

    void webPageEntryOpensTheProductPage()
    {
        MainWindowFixture app;
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QVERIFY(app.trigger("dxBarButton11"));
        // The handler is removed right after the trigger, so only this entry's address is caught.
        QDesktopServices::unsetUrlHandler("https");
        // Exactly one address is opened, and it is ProductWebAddress.
        QCOMPARE(catcher.urls, QList<QUrl>({QUrl(ProductWebAddress)}));
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
