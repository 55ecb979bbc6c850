/*
 * Checks DBLookupComboBox bound to a field of one dataset, with its list drawn from another data
 * source or from fixed items. Each test function gets a fresh DataModuleFixture whose companies
 * table init fills with Alfa and Beta, and the asserts rely on these taking codes 1 and 2. A
 * lookup is bound with bind and given its list with setListSource or setListItems. Rows are then
 * added, moved, edited, cancelled and removed on either side while displayText, count and the
 * bound field's value are checked. Key presses and popup clicks stand in for a user's choice.
 */
#include "DataModuleFixture.h"

#include "dataset/Money.h"
#include "dataset/Table.h"
#include "dbwidgets/DBLookupComboBox.h"

#include <QAbstractItemView>
#include <QTest>

#include <memory>

using State = Dataset::State;

// The lookup editor against the real data module: the text shown for the
// bound key, the key stored by a choice, and a list that follows its dataset.
class TestDbLookupComboBox : public QObject
{
    Q_OBJECT

private:
    // Recreated per test function, so each test starts with only the two companies added in init.
    std::unique_ptr<DataModuleFixture> m_data;

    Table *bills() const { return m_data->module()->ADOTableLetra; }
    Table *companies() const { return m_data->module()->ADOTableEmpresa; }

    void bindToCompanies(DBLookupComboBox &lookup)
    {
        // The bill's cod_empresa holds the key; it is matched against company codigo and the
        // company's nombre is shown.
        lookup.bind(m_data->source(QStringLiteral("DataSourceLetra")), QStringLiteral("cod_empresa"));
        lookup.setListSource(m_data->source(QStringLiteral("DataSourceEmpresa")), QStringLiteral("codigo"),
                             QStringLiteral("nombre"));
    }

private slots:
    void init()
    {
        m_data = std::make_unique<DataModuleFixture>();
        // Alfa and Beta are expected to get codes 1 and 2 in that order, which the tests below
        // rely on.
        DataModuleFixture::addRow(companies(), {{QStringLiteral("nombre"), QStringLiteral("Alfa")}});
        DataModuleFixture::addRow(companies(), {{QStringLiteral("nombre"), QStringLiteral("Beta")}});
    }

    void cleanup()
    {
        m_data.reset();
    }

    void showsTextOfBoundKey_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<QString>("listField");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("shown");

        const QString currency = QStringLiteral("DataSourceMoneda");
        const QString genders = QStringLiteral("DataSourceGenero");
        // Gender F resolves to its description.
        QTest::newRow("text key") << currency << "genero" << genders << "codigo" << "descripcion"
                                  << QVariantMap{{"codigo", "USD"}, {"genero", "F"}} << "Femenino";
        // A key with no matching list row and a missing key both show nothing.
        QTest::newRow("unknown key") << currency << "genero" << genders << "codigo" << "descripcion"
                                     << QVariantMap{{"codigo", "USD"}, {"genero", "X"}} << "";
        QTest::newRow("null key") << currency << "genero" << genders << "codigo" << "descripcion"
                                  << QVariantMap{{"codigo", "USD"}} << "";
        // Periodicity rows are keyed by meses; 3 is expected to match the Trimestral row.
        QTest::newRow("whole-number key")
            << "DataSourceLetra" << "periodic" << "DataSourcePeriodicidad" << "meses" << "descripcion"
            << QVariantMap{{"periodic", 3}} << "Trimestral";
        QTest::newRow("unknown whole-number key")
            << "DataSourceLetra" << "periodic" << "DataSourcePeriodicidad" << "meses" << "descripcion"
            << QVariantMap{{"periodic", 5}} << "";
        // Keys are matched by value across types: an amount of exactly 2 units finds company code
        // 2.
        QTest::newRow("amount key against a whole-number list")
            << "DataSourceLetra" << "cod_empresa" << "DataSourceEmpresa" << "codigo" << "nombre"
            << QVariantMap{{"cod_empresa", QVariant::fromValue(Money::fromUnits(2))}} << "Beta";
        // 20001 ten-thousandths is 2.0001 units, not a whole number, so no code matches.
        QTest::newRow("fractional amount matches no code")
            << "DataSourceLetra" << "cod_empresa" << "DataSourceEmpresa" << "codigo" << "nombre"
            << QVariantMap{{"cod_empresa", QVariant::fromValue(Money::fromTenThousandths(20001))}} << "";
    }

    void showsTextOfBoundKey()
    {
        QFETCH(QString, source);
        QFETCH(QString, field);
        QFETCH(QString, list);
        QFETCH(QString, keyField);
        QFETCH(QString, listField);
        QFETCH(QVariantMap, row);
        QFETCH(QString, shown);

        DBLookupComboBox lookup;
        lookup.bind(m_data->source(source), field);
        lookup.setListSource(m_data->source(list), keyField, listField);
        // The row is added after binding, so the lookup must react to a new current row.
        DataModuleFixture::addRow(m_data->source(source)->dataset(), row);

        QCOMPARE(lookup.displayText(), shown);
        QCOMPARE(lookup.currentText(), shown);
        // keyValue is null exactly when nothing is shown, so an unmatched key gives null rather
        // than the raw value.
        QCOMPARE(lookup.keyValue().isNull(), shown.isEmpty());
    }

    void followsTheBoundRow()
    {
        DBLookupComboBox lookup;
        bindToCompanies(lookup);
        DataModuleFixture::addRow(bills(), {{QStringLiteral("cod_empresa"), 1}});
        // The bookmark lets the test return to the first bill after a second, empty one becomes
        // current.
        const QVariant first = bills()->bookmark();
        DataModuleFixture::addRow(bills(), {});
        QCOMPARE(lookup.displayText(), QString());
        bills()->gotoBookmark(first);
        QCOMPARE(lookup.displayText(), QStringLiteral("Alfa"));

        // A pending edit on the bound row shows at once, and cancel restores the text of the
        // stored key.
        bills()->edit();
        bills()->setFieldValue(QStringLiteral("cod_empresa"), 2);
        QCOMPARE(lookup.displayText(), QStringLiteral("Beta"));
        bills()->cancel();
        QCOMPARE(lookup.displayText(), QStringLiteral("Alfa"));
    }

    void choosingStoresTheKey()
    {
        DBLookupComboBox lookup;
        bindToCompanies(lookup);
        DataModuleFixture::addRow(bills(), {{QStringLiteral("cod_empresa"), 1}});
        QCOMPARE(lookup.count(), 2);

        // Down moves from Alfa to Beta; the choice puts the bill into Edit and stores code 2,
        // which reads back as an amount of 2 units.
        QTest::keyClick(&lookup, Qt::Key_Down);
        QCOMPARE(bills()->state(), State::Edit);
        QCOMPARE(bills()->fieldValue(QStringLiteral("cod_empresa")), QVariant::fromValue(Money::fromUnits(2)));
        QCOMPARE(lookup.displayText(), QStringLiteral("Beta"));

        lookup.showPopup();
        QAbstractItemView *view = lookup.view();
        // QTRY polls until the popup view is visible before the click is aimed at it.
        QTRY_VERIFY(view->isVisible());
        const QRect alfa = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, alfa.center());
        QCOMPARE(bills()->fieldValue(QStringLiteral("cod_empresa")), QVariant::fromValue(Money::fromUnits(1)));
        QCOMPARE(lookup.displayText(), QStringLiteral("Alfa"));
    }

    void choiceWithoutRowStoresNothing()
    {
        DBLookupComboBox lookup;
        bindToCompanies(lookup);
        // With no bill row there is nowhere to store a choice, so the dataset stays in Browse.
        QCOMPARE(bills()->recordCount(), 0);

        QTest::keyClick(&lookup, Qt::Key_Down);
        QCOMPARE(bills()->state(), State::Browse);
        QCOMPARE(lookup.displayText(), QString());
    }

    void listFollowsItsDataset()
    {
        DBLookupComboBox lookup;
        bindToCompanies(lookup);
        DataModuleFixture::addRow(bills(), {{QStringLiteral("cod_empresa"), 2}});
        QCOMPARE(lookup.displayText(), QStringLiteral("Beta"));

        // Edits to the list dataset show before they are posted.
        companies()->last();
        companies()->edit();
        companies()->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Beta Nueva"));
        QCOMPARE(lookup.displayText(), QStringLiteral("Beta Nueva"));
        companies()->post();
        QCOMPARE(lookup.displayText(), QStringLiteral("Beta Nueva"));

        DataModuleFixture::addRow(companies(), {{QStringLiteral("nombre"), QStringLiteral("Gamma")}});
        QCOMPARE(lookup.count(), 3);
        QCOMPARE(lookup.itemText(2), QStringLiteral("Gamma"));

        // The pending insert appears as an item at the dataset's current row, and cancel takes it
        // back out.
        companies()->insert();
        QCOMPARE(lookup.count(), 4);
        companies()->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Delta pendiente"));
        QCOMPARE(lookup.itemText(companies()->currentRow()), QStringLiteral("Delta pendiente"));
        companies()->cancel();
        QCOMPARE(lookup.count(), 3);
        QCOMPARE(lookup.itemText(2), QStringLiteral("Gamma"));

        // Removing Beta, which the bill points at, leaves the bill's key unmatched, so nothing is
        // shown.
        companies()->moveTo(1);
        companies()->remove();
        QCOMPARE(lookup.count(), 2);
        QCOMPARE(lookup.displayText(), QString());

        // Closing empties the list and reopening refills it from the dataset.
        companies()->close();
        QCOMPARE(lookup.count(), 0);
        companies()->open();
        QCOMPARE(lookup.count(), 2);
    }

    void fixedList()
    {
        Table *formats = m_data->module()->ADOTableFormat;
        DBLookupComboBox lookup;
        lookup.bind(m_data->source(QStringLiteral("DataSourceFormat")), QStringLiteral("posicion"));
        // Fixed items replace a list dataset: keys 0 and 1 map to the two texts.
        lookup.setListItems({{0, QStringLiteral("Vertical")}, {1, QStringLiteral("Horizontal")}});
        // The first format row is expected to hold posicion 0.
        formats->first();
        QCOMPARE(lookup.displayText(), QStringLiteral("Vertical"));

        // Down stores 1 in posicion before any post; the explicit post then keeps it.
        QTest::keyClick(&lookup, Qt::Key_Down);
        QCOMPARE(formats->fieldValue(QStringLiteral("posicion")).toLongLong(), 1);
        QCOMPARE(lookup.displayText(), QStringLiteral("Horizontal"));
        formats->post();
        QCOMPARE(lookup.displayText(), QStringLiteral("Horizontal"));
    }
};

QTEST_MAIN(TestDbLookupComboBox)
#include "tst_dblookupcombobox.moc"
