/*
 * Tests how a print format's stored element positions reach a report layout and how the designer
 * writes them back to the posicionelementos table, one set of rows per format. Each test fills the
 * table through the fixture and builds a report, either from the design template or from labels
 * added by hand. It then calls the printing module directly or through window actions. The checks
 * read the table back with storedPositions, compare geometries with near, and inspect the messages
 * the responder recorded. Tests that hand a local report to the designer clear it again before the
 * report goes out of scope.
 */
#include "BillFixture.h"

#include "dataset/DataSource.h"
#include "dataset/Query.h"
#include "reportwidgets/DesignerElementItem.h"
#include "reportwidgets/DesignerScene.h"
#include "reportwidgets/DesignerWindow.h"
#include "report/LabelElement.h"
#include "report/ReportBand.h"
#include "reportwidgets/ReportDesigner.h"
#include "reportwidgets/ReportDialogs.h"
#include "report/SubReportElement.h"
#include "support/PdfText.h"

#include <QAction>
#include <QLabel>
#include <QPrinter>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

// One stored row; the defaulted equality compares the name and all four numbers exactly, so
// expected values must be written as the database returns them after rounding.
struct Position
{
    QString name;
    double x, y, width, height;

    friend bool operator==(const Position &, const Position &) = default;
};

// Rows come back in rowid order, which lets the save test check the order in which the labels were
// inserted.
QList<Position> storedPositions(TDataModule2 &dm, int format)
{
    QSqlQuery query(dm.connection());
    query.exec(QStringLiteral("SELECT objeto, x, y, width, height FROM posicionelementos WHERE formato = %1"
                              " ORDER BY rowid").arg(format));
    QList<Position> rows;
    while (query.next())
        rows << Position{query.value(0).toString(), query.value(1).toDouble(), query.value(2).toDouble(),
                         query.value(3).toDouble(), query.value(4).toDouble()};
    return rows;
}

// A name that is not found gives an empty rectangle, so a missing element fails the comparison
// instead of being dereferenced.
QRectF geometryOf(const Report &report, const QString &name)
{
    const ReportElement *element = report.findElement(name);
    return element ? element->geometry() : QRectF();
}

// Each edge and size may differ by less than 1e-4, which absorbs floating error but still catches
// any real move.
bool near(const QRectF &a, const QRectF &b)
{
    return qAbs(a.left() - b.left()) < 1e-4 && qAbs(a.top() - b.top()) < 1e-4 && qAbs(a.width() - b.width()) < 1e-4
           && qAbs(a.height() - b.height()) < 1e-4;
}

// The band takes ownership of the label through the moved unique_ptr.
void addLabel(ReportBand *band, const QString &name, QRectF geometry)
{
    auto label = std::make_unique<LabelElement>();
    label->setUserName(name);
    label->setGeometry(geometry);
    band->addElement(std::move(label));
}

} // namespace

// Registration lets Position travel inside QVariant, as QTest data columns and comparisons need.
Q_DECLARE_METATYPE(Position)

// Element positions of the print formats: how they are applied to a layout,
// stored from the designer, and shown on the format's test page.
class TestFormatPositions : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Clears the print question hook that some tests set to send printing to a PDF, so it
        // cannot reach later tests.
        ReportDialogs::setPrintQuestion({});
    }

    // Names match whatever their letter case and the blanks around them, in
    // any band of the report; other names and other formats' rows change nothing.
    void positionsMoveElementsByUserName()
    {
        BillFixture app;
        // Format 1 rows: two match template elements and one matches none; the format 2 row names
        // moneda and must be ignored.
        app.addPosition(1, "  IMPORTE ", 101.5, 41.25, 33, 7);
        app.addPosition(1, "Linea", 5, 6, 7, 8);
        app.addPosition(1, "no_existe", 1, 1, 1, 1);
        app.addPosition(2, "moneda", 1, 2, 3, 4);
        Report report;
        report.setTemplateFileName(app.templates.filePath("design.rtm"));
        report.loadTemplate();
        // Positions apply to the form inside the first sub-report, not to the outer report.
        Report *form = report.subReports().first()->report();
        const QRectF moneda = geometryOf(*form, "moneda");
        // linea sits in the page header, so the call below, which is given only the detail band,
        // must still reach other bands.
        QVERIFY(form->band(ReportBand::Type::PageHeader)->indexOf(form->findElement("linea")) >= 0);

        app.window().printing().ApplyFormatPositions(form->detailBand());

        QVERIFY(near(geometryOf(*form, "importe"), QRectF(101.5, 41.25, 33, 7)));
        QVERIFY(near(geometryOf(*form, "linea"), QRectF(5, 6, 7, 8)));
        // moneda has a row only in format 2, so it must keep exactly the geometry the template
        // gave it.
        QCOMPARE(geometryOf(*form, "moneda"), moneda);
        QVERIFY(app.responder().texts().isEmpty());
        // The helper query used for the lookup must be closed again afterwards.
        QVERIFY(!app.dm().TempQueries->isActive());
    }

    void savingReplacesTheFormatsRows()
    {
        BillFixture app;
        app.addPosition(1, "viejo", 1, 1, 1, 1);
        app.addPosition(2, "otro", 2, 2, 2, 2);
        Report report;
        ReportBand *first = report.addBand(ReportBand::Type::PageHeader);
        // Pi shows the rounding to two decimals on save: 3.14159 becomes 3.14, 12.345 becomes
        // 12.35 and 4.999 becomes 5.0.
        addLabel(first, "Pi", QRectF(3.14159, -0.5, 12.345, 4.999));
        addLabel(first, "Con \"comillas\"", QRectF(1, 2, 3, 4));
        addLabel(first, "Label1", QRectF(10, 20, 30, 5));
        // The detail band's label is absent from the expected rows; only the first band's three
        // labels are stored.
        addLabel(report.detailBand(), "detalle", QRectF(1, 1, 1, 1));
        app.window().printing().ppDesigner1->setReport(&report);

        // Format 1's old row is replaced, while format 2's row is left as it was.
        app.window().printing().SaveFormatPositions();

        QVERIFY(app.responder().texts().isEmpty());
        QCOMPARE(storedPositions(app.dm(), 1),
                 QList<Position>({{"Pi", 3.14, -0.5, 12.35, 5.0},
                                  {"Con \"comillas\"", 1, 2, 3, 4},
                                  {"Label1", 10, 20, 30, 5}}));
        QCOMPARE(storedPositions(app.dm(), 2), QList<Position>({{"otro", 2, 2, 2, 2}}));
        // The last statement shows the column order used: height comes before width, so Label1's
        // 30 x 5 box is written as 5.00,30.00.
        QVERIFY(app.dm().TempQueries->sql().endsWith("VALUES(1,\"Label1\",10.00,20.00,5.00,30.00);"));
        // The designer must let go of the local report before the test returns.
        app.window().printing().ppDesigner1->clearReport();
    }

    // A layout is stored whole or not at all: a refused row, or a name that
    // cannot go into a statement, leaves the format's old layout as it was.
    void aFailedSaveKeepsTheOldLayout_data()
    {
        QTest::addColumn<QString>("refusedName");
        QTest::addColumn<QString>("expectedMessage");
        QTest::newRow("refused insert")
            << "C"
            << "Error al registrar los datos\nSQL string =\nINSERT INTO posicionelementos"
               " (formato,objeto,x,y,height,width) VALUES(1,\"C\",1.00,2.00,4.00,3.00);";
        // An empty refusedName selects the NUL case: the body then installs no trigger and puts
        // the NUL name in third place.
        QTest::newRow("NUL in a name") << QString() << "El texto \"C\\0D\" contiene un carácter nulo y no se puede guardar.";
    }
    void aFailedSaveKeepsTheOldLayout()
    {
        QFETCH(QString, refusedName);
        QFETCH(QString, expectedMessage);
        BillFixture app;
        app.addPosition(1, "viejo", 1, 1, 1, 1);
        // The trigger makes the third of four inserts fail, so the save must also undo the rows
        // already written for A and B.
        if (!refusedName.isEmpty())
            app.exec(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON posicionelementos WHEN NEW.objeto = '%1'"
                                    " BEGIN SELECT RAISE(ABORT, 'rechazado'); END").arg(refusedName));
        Report report;
        ReportBand *first = report.addBand(ReportBand::Type::PageHeader);
        // The message shows the NUL escaped as \0 inside the quoted name.
        const QString withNul = QStringLiteral("C") + QChar(0) + QStringLiteral("D");
        for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), refusedName.isEmpty() ? withNul : refusedName,
                                    QStringLiteral("E")})
            addLabel(first, name, QRectF(1, 2, 3, 4));
        app.window().printing().ppDesigner1->setReport(&report);

        app.window().printing().SaveFormatPositions();

        const auto &messages = app.responder().messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].kind, MessageKind::Error);
        QCOMPARE(messages[0].text, expectedMessage);
        // Either failure leaves only the old row in place.
        QCOMPARE(storedPositions(app.dm(), 1), QList<Position>({{"viejo", 1, 1, 1, 1}}));
        app.window().printing().ppDesigner1->clearReport();
    }

    // The designer opens on the format's layout with its stored positions;
    // the layout is stored only when the user says yes.
    void designerStoresTheLayoutOnYes_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void designerStoresTheLayoutOnYes()
    {
        QFETCH(bool, yes);
        BillFixture app;
        app.addPosition(1, "importe", 77.77, 12, 40, 6);
        QVERIFY(app.trigger("GoConfiguracionLetras"));
        QRectF shown;
        int elements = 0;
        QString caption;
        // The timer fires once the event loop runs inside the ConfigFormato trigger, while the
        // designer is open; if no designer window exists, the lambda does nothing and the caption
        // check below fails.
        QTimer::singleShot(0, this, [&] {
            DesignerWindow *window = app.window().printing().ppDesigner1->window();
            if (!window)
                return;
            caption = window->windowTitle();
            Report &layout = app.window().printing().ReportFormato;
            shown = geometryOf(layout, "importe");
            elements = layout.firstBand()->elementCount();
            // 15.556 is stored as 15.56, the same two-decimal rounding as in the save test.
            layout.findElement("lugar_lib")->setGeometry(15.556, 16, 50, 5);
            // Closing the designer raises the save question answered below.
            window->findChild<QAction *>("actionClose")->trigger();
        });
        // The answer is queued before the trigger because the question comes during it.
        yes ? app.responder().answerYes() : app.responder().answerNo();
        QVERIFY(app.trigger("ConfigFormato"));

        QCOMPARE(caption, QStringLiteral("Modificando la disposición de los elementos"));
        QVERIFY(near(shown, QRectF(77.77, 12, 40, 6)));
        QCOMPARE(app.responder().takeTexts(),
                 QStringList({"¿Desea guardar la configuración de los elementos en el formato seleccionado?"}));
        const QList<Position> stored = storedPositions(app.dm(), 1);
        if (!yes) {
            QCOMPARE(stored, QList<Position>({{"importe", 77.77, 12, 40, 6}}));
        } else {
            // On yes, the first band is stored whole with one row per element, and importe keeps
            // the position that was applied to it when the designer opened.
            QCOMPARE(stored.size(), elements);
            QVERIFY(stored.contains(Position{"lugar_lib", 15.56, 16, 50, 5}));
            QVERIFY(stored.contains(Position{"importe", 77.77, 12, 40, 6}));
        }
        // After closing, neither the designer nor the layout keeps a report or pipeline attached.
        QCOMPARE(app.window().printing().ppDesigner1->report(), nullptr);
        QCOMPARE(app.window().printing().ReportFormato.pipeline(), nullptr);
    }

    // The designer shows what each element of the form prints in the clerk's
    // words, beside its technical name; every element of the form has one.
    void designerShowsReadableCaptions()
    {
        BillFixture app;
        QVERIFY(app.trigger("GoConfiguracionLetras"));
        QStringList missing;
        QString panelCaption;
        QString tooltip;
        bool opened = false;
        QTimer::singleShot(0, this, [&] {
            DesignerWindow *window = app.window().printing().ppDesigner1->window();
            if (!window)
                return;
            opened = true;
            Report &layout = app.window().printing().ReportFormato;
            // Every element in cc1_cfg's band must have a caption; the names of any without one
            // are collected.
            const ReportBand *band = layout.findElement("cc1_cfg")->band();
            for (int i = 0; i < band->elementCount(); ++i) {
                if (window->designerScene()->captionOf(*band->element(i)).isEmpty())
                    missing << band->element(i)->userName();
            }
            // Selecting an element shows its caption in the side panel, while an item's tooltip
            // gives the caption followed by the technical name in parentheses.
            window->designerScene()->selectElement(layout.findElement("cc1_cfg"));
            panelCaption = window->findChild<QLabel *>("labelCaption")->text();
            tooltip = window->designerScene()->itemFor(layout.findElement("lugar_lib"))->toolTip();
            window->findChild<QAction *>("actionClose")->trigger();
        });
        // No is given to the save question, so nothing is stored.
        app.responder().answerNo();
        QVERIFY(app.trigger("ConfigFormato"));
        QVERIFY(opened);
        QCOMPARE(missing, QStringList());
        QCOMPARE(panelCaption, QStringLiteral("Cuenta 1"));
        QCOMPARE(tooltip, QStringLiteral("Lugar de libramiento (lugar_lib)"));
    }

    // One page of the current bill, with the format's positions, margins and
    // orientation.
    void testPageUsesTheWholeFormat_data()
    {
        QTest::addColumn<int>("posicion");
        QTest::addColumn<QSizeF>("page");
        // Orientation 0 gives a 210 x 101.6 page, while 1 and any other value give the turned
        // 101.6 x 210 page.
        QTest::newRow("portrait") << 0 << QSizeF(210, 101.6);
        QTest::newRow("landscape") << 1 << QSizeF(101.6, 210);
        QTest::newRow("any other value") << 2 << QSizeF(101.6, 210);
    }
    void testPageUsesTheWholeFormat()
    {
        QFETCH(int, posicion);
        QFETCH(QSizeF, page);
        BillFixture app;
        app.addBill();
        // The left margin of 10 and top margin of 5.5 shift each element, so lugar_lib at 30, 20
        // is expected at 40, 25.5 on the page.
        app.exec(QStringLiteral("UPDATE formatos SET posicion = %1, mleft = 10, mtop = 5.5 WHERE codigo = 1").arg(posicion));
        app.addPosition(1, "LUGAR_LIB", 30, 20, 50, 6);
        const QString output = app.templates.filePath("prueba.pdf");
        // The hook turns the printer into a PDF writer and accepts, so the page can be read back
        // afterwards.
        ReportDialogs::setPrintQuestion([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            return true;
        });
        QVERIFY(app.trigger("GoConfiguracionLetras"));
        QVERIFY(app.trigger("PrintFormato"));

        // The test page also shows the count of marked instalments.
        QCOMPARE(app.responder().takeTexts(), QStringList({"Se han encontrado 2 para imprimir"}));
        const PdfText text = PdfText::read(output);
        QCOMPARE(text.pageSizes.size(), 1);
        QVERIFY(qAbs(text.pageSizes[0].width() - page.width()) < 0.1);
        QVERIFY(qAbs(text.pageSizes[0].height() - page.height()) < 0.1);
        const PdfText::Word *place = text.word("Madrid");
        QVERIFY(place);
        QVERIFY2(qAbs(place->box.left() - 40) < 0.3, qPrintable(QString::number(place->box.left())));
        QVERIFY2(qAbs(place->box.top() - 25.5) < 0.3, qPrintable(QString::number(place->box.top())));
    }

    // With no format rows, the page setup sets every margin to zero but leaves the report's
    // orientation as it was.
    void withoutFormatsThePageSetupHasNoMargins()
    {
        BillFixture app;
        app.exec("DELETE FROM formatos");
        Report report;
        report.setMarginTop(5);
        report.setMarginLeft(6);
        report.setMarginBottom(7);
        report.setMarginRight(8);
        report.setOrientation(Report::PageOrientation::poLandscape);
        app.window().printing().ApplyFormatPageSetup(report);
        QCOMPARE(report.marginTop(), 0.0);
        QCOMPARE(report.marginLeft(), 0.0);
        QCOMPARE(report.marginBottom(), 0.0);
        QCOMPARE(report.marginRight(), 0.0);
        QCOMPARE(report.orientation(), Report::PageOrientation::poLandscape);
    }
};

QTEST_MAIN(TestFormatPositions)
#include "tst_formatpositions.moc"
