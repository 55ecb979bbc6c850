/*
 * Builds one report that uses every kind of element and band setting, then checks the template
 * code that turns a report into JSON and back. The round-trip test saves to a temporary file,
 * loads that file into a new report and requires both to give identical JSON. It also probes
 * single values. Other tests check that loading replaces the layout rather than merging into it.
 * Malformed, missing and unwritable files must raise a ReportError naming the file and the
 * problem, and a refused load must leave the existing report untouched.
 */
#include "report/DataTextElement.h"
#include "report/ImageElement.h"
#include "report/LabelElement.h"
#include "report/LineElement.h"
#include "report/RectangleElement.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"
#include "report/SubReportElement.h"
#include "support/AddElement.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Encodes a 4×3 red image as PNG in memory. The round-trip test compares a fresh call's bytes with
// the loaded header image, so it relies on the same image always encoding to the same bytes.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A layout using every kind of element and every band setting.
void buildFullReport(Report &report)
{
    // The fractional paper height and margins check that decimals survive the save, not just whole
    // millimetres.
    report.setPaperSize(210, 101.6);
    report.setMarginTop(1.5);
    report.setMarginLeft(2.25);
    report.setMarginBottom(3);
    report.setMarginRight(4.125);
    report.setOrientation(Report::PageOrientation::poLandscape);
    report.setPageLimit(3);
    report.setDeviceType(Report::DevicePdf);
    report.setPdfFileName(QStringLiteral("/tmp/letras.pdf"));

    ReportBand *header = report.addBand(ReportBand::Type::PageHeader);
    header->setHeight(20.5);
    header->setBackgroundImageData(pngBytes());
    // The names mix accents and case. The round-trip test looks them up as "título", "LOGO" and
    // "DAY1_CFG", so lookup by name must ignore case.
    auto *label = addElement<LabelElement>(header, QStringLiteral("Título"), QRectF(10, 2, 50, 6));
    label->setText(QStringLiteral("Letra de cambio ñ"));
    label->setStyle(TextStyle{QStringLiteral("DejaVu Serif"), 12.5, true, TextStyle::Alignment::Center});
    addElement<LineElement>(header, QStringLiteral("Raya"), QRectF(0, 19, 180, 0))->setPenWidth(0.5);

    ReportBand *detail = report.addBand(ReportBand::Type::Detail);
    detail->setHeight(80);
    detail->setNewPagePerRow(true);
    // A left with five decimals and a negative top check that precise and out-of-band coordinates
    // are stored as given.
    auto *amount = addElement<DataTextElement>(detail, QStringLiteral("importe"), QRectF(3.14159, -0.5, 30, 5));
    amount->setFieldName(QStringLiteral("importe"));
    amount->setDisplayFormat(QStringLiteral("#,0.00"));
    amount->setStyle(TextStyle{QStringLiteral("Arial"), 9, false, TextStyle::Alignment::Right});
    addElement<RectangleElement>(detail, QStringLiteral("Caja"), QRectF(1, 1, 2, 2))->setPenWidth(0.1);
    addElement<ImageElement>(detail, QStringLiteral("Logo"), QRectF(5, 5, 10, 10))->setImageData(pngBytes());
    // The sub-report element carries its own Report with its own detail band, so the round trip
    // also covers a nested layout.
    auto *sub = addElement<SubReportElement>(detail, QStringLiteral("SubReport1"), QRectF(0, 30, 100, 40));
    ReportBand *childDetail = sub->report()->addBand(ReportBand::Type::Detail);
    childDetail->setHeight(40);
    addElement<DataTextElement>(childDetail, QStringLiteral("day1_cfg"), QRectF(7, 8, 4, 5))
        ->setFieldName(QStringLiteral("day1_cfg"));

    // Page header, detail and summary make the three bands that the round-trip test counts.
    report.addBand(ReportBand::Type::Summary)->setHeight(7);
}

} // namespace

class TestReportTemplate : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsTheWholeLayout()
    {
        // The folder and the saved file are deleted when the test ends.
        QTemporaryDir dir;
        Report original;
        buildFullReport(original);
        original.setTemplateFileName(dir.filePath(QStringLiteral("a.rtm")));
        original.saveTemplate();

        // The second report gets only the file name, so everything it ends up with comes from the
        // file.
        Report loaded;
        loaded.setTemplateFileName(original.templateFileName());
        loaded.loadTemplate();

        // Saving what was loaded gives the same file, so nothing was lost or changed.
        QCOMPARE(ReportTemplate::toJson(loaded), ReportTemplate::toJson(original));

        QCOMPARE(loaded.paperWidth(), 210.0);
        QCOMPARE(loaded.paperHeight(), 101.6);
        QCOMPARE(loaded.marginRight(), 4.125);
        QCOMPARE(loaded.orientation(), Report::PageOrientation::poLandscape);
        QCOMPARE(loaded.pageLimit(), 3);
        QCOMPARE(loaded.deviceType(), Report::DevicePdf);
        QCOMPARE(loaded.pdfFileName(), QStringLiteral("/tmp/letras.pdf"));
        QCOMPARE(loaded.bands().size(), 3);
        // The page header was added first, so it must still come first after loading.
        QCOMPARE(loaded.firstBand(), loaded.pageHeaderBand());
        QCOMPARE(loaded.pageHeaderBand()->backgroundImageData(), pngBytes());
        QVERIFY(!loaded.pageHeaderBand()->backgroundImage().isNull());
        QVERIFY(loaded.detailBand()->newPagePerRow());

        auto *label = dynamic_cast<LabelElement *>(loaded.findElement(QStringLiteral("título")));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Letra de cambio ñ"));
        QCOMPARE(label->style(), (TextStyle{QStringLiteral("DejaVu Serif"), 12.5, true, TextStyle::Alignment::Center}));
        QCOMPARE(label->band(), loaded.pageHeaderBand());

        // The amount field was the first element added to the detail band, so it is element 0
        // unless loading reorders elements.
        auto *amount = dynamic_cast<DataTextElement *>(loaded.detailBand()->element(0));
        QVERIFY(amount);
        QCOMPARE(amount->left(), 3.14159);
        QCOMPARE(amount->top(), -0.5);
        QCOMPARE(amount->displayFormat(), QStringLiteral("#,0.00"));
        auto *image = dynamic_cast<ImageElement *>(loaded.findElement(QStringLiteral("LOGO")));
        QVERIFY(image);
        QCOMPARE(image->image().size(), QSize(4, 3));

        const QList<SubReportElement *> subReports = loaded.subReports();
        QCOMPARE(subReports.size(), 1);
        // The loaded sub-report must point back to its element as owner, not only be present.
        QCOMPARE(subReports.first()->report()->owner(), subReports.first());
        QVERIFY(subReports.first()->report()->findElement(QStringLiteral("DAY1_CFG")));
    }

    void theFileIsReadableJson()
    {
        Report report;
        buildFullReport(report);
        const QByteArray json = ReportTemplate::toJson(report);
        // Four spaces after a newline shows the JSON is written indented, one member per line,
        // rather than compact.
        QVERIFY(json.contains("\"version\": 1"));
        QVERIFY(json.contains("\"userName\": \"importe\""));
        QVERIFY(json.contains("\n    "));
    }

    void loadKeepsPipelineAndReplacesLayout()
    {
        Report source;
        source.addBand(ReportBand::Type::Title)->setHeight(5);
        const QByteArray json = ReportTemplate::toJson(source);

        Report target;
        buildFullReport(target);
        // The target starts as the full layout. The source has only a title band and default
        // settings.
        ReportTemplate::fromJson(json, QStringLiteral("x.rtm"), target);
        QCOMPARE(target.bands().size(), 1);
        QCOMPARE(target.firstBand()->type(), ReportBand::Type::Title);
        QCOMPARE(target.firstBand()->report(), &target);
        // The source never set a paper size, so 297 is its default. Loading replaces page settings
        // as well as bands.
        QCOMPARE(target.paperHeight(), 297.0);
        QCOMPARE(target.pageHeaderBand(), nullptr);
        QVERIFY(!target.findElement(QStringLiteral("importe")));
    }

    void badFilesAreRejected_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");

        // A minimal valid template whose band list is the %1 placeholder. Each row below breaks
        // exactly one thing in it, so the expected message points at that one fault.
        const QByteArray good = "{\"format\":\"vestamar-report\",\"version\":1,\"report\":"
                                "{\"paper\":{\"width\":210,\"height\":297},\"bands\":[%1]}}";
        auto withBands = [&](const char *bands) { return QByteArray(good).replace("%1", bands); };
        // With an empty band list this is a complete valid file, used as the base for edits to
        // paper, version and page limit.
        const QByteArray noBands = withBands("");

        // Each expected text is a fragment that the error message must contain. Most fragments
        // also check the path to the bad member, such as report.bands[0].elements[0].
        QTest::newRow("not json") << QByteArray("{ esto no es json") << "no es JSON válido";
        QTest::newRow("empty") << QByteArray() << "no es JSON válido";
        QTest::newRow("array") << QByteArray("[1,2]") << "no es una plantilla de informe";
        QTest::newRow("other format") << QByteArray("{\"format\":\"otro\",\"version\":1}")
                                      << "no es una plantilla de informe";
        QTest::newRow("no version") << QByteArray("{\"format\":\"vestamar-report\"}")
                                    << "falta el miembro \"version\"";
        // Only version 1 is accepted. A higher number is refused rather than read as best it can
        // be.
        QTest::newRow("newer version") << QByteArray(noBands).replace("\"version\":1", "\"version\":2")
                                       << "la versión de formato 2 no es conocida";
        QTest::newRow("no report") << QByteArray("{\"format\":\"vestamar-report\",\"version\":1}")
                                   << "falta el miembro \"report\"";
        QTest::newRow("no paper") << QByteArray(noBands).replace("\"paper\":{\"width\":210,\"height\":297},", "")
                                  << "falta el miembro \"paper\" en report";
        QTest::newRow("paper width text")
            << QByteArray(noBands).replace("\"width\":210", "\"width\":\"210\"")
            << "el miembro \"width\" de report.paper no es un número";
        // A page limit must be a whole number that fits in int. 3e9 exceeds 2147483647,
        // -2147483649 is one below the smallest int, and 2.5 has a fraction.
        const QByteArray integerProblem = "el miembro \"pageLimit\" de report no es un número entero";
        const auto withPageLimit = [&](const char *limit) {
            // Inserts "pageLimit":x just before the "bands" key, so it stays a member of report.
            return QByteArray(noBands).replace("\"bands\"", QByteArray("\"pageLimit\":") + limit + ",\"bands\"");
        };
        QTest::newRow("page limit beyond int") << withPageLimit("3e9") << QString(integerProblem);
        QTest::newRow("page limit below int") << withPageLimit("-2147483649") << QString(integerProblem);
        QTest::newRow("page limit with a fraction") << withPageLimit("2.5") << QString(integerProblem);
        QTest::newRow("band without height") << withBands("{\"type\":\"detail\",\"elements\":[]}")
                                             << "falta el miembro \"height\" en report.bands[0]";
        QTest::newRow("unknown band") << withBands("{\"type\":\"cabecera\",\"height\":1,\"elements\":[]}")
                                      << "el valor \"cabecera\" del miembro \"type\" de report.bands[0] no es válido";
        QTest::newRow("band twice")
            << withBands("{\"type\":\"detail\",\"height\":1,\"elements\":[]},"
                         "{\"type\":\"detail\",\"height\":1,\"elements\":[]}")
            << "la banda \"detail\" aparece más de una vez";
        QTest::newRow("element without left")
            << withBands("{\"type\":\"detail\",\"height\":1,\"elements\":[{\"type\":\"label\",\"userName\":\"a\","
                         "\"text\":\"\",\"top\":0,\"width\":1,\"height\":1}]}")
            << "falta el miembro \"left\" en report.bands[0].elements[0]";
        QTest::newRow("data text without field")
            << withBands("{\"type\":\"detail\",\"height\":1,\"elements\":[{\"type\":\"dataText\",\"userName\":\"a\","
                         "\"left\":0,\"top\":0,\"width\":1,\"height\":1}]}")
            << "falta el miembro \"field\" en report.bands[0].elements[0]";
        // Only the start of the message is checked here, since the element has no other members to
        // report.
        QTest::newRow("unknown element")
            << withBands("{\"type\":\"detail\",\"height\":1,\"elements\":[{\"type\":\"barcode\"}]}")
            << "el valor \"barcode\" del miembro \"type\"";
        QTest::newRow("sub-report without report")
            << withBands("{\"type\":\"detail\",\"height\":1,\"elements\":[{\"type\":\"subReport\",\"userName\":\"s\","
                         "\"left\":0,\"top\":0,\"width\":1,\"height\":1}]}")
            << "falta el miembro \"report\" en report.bands[0].elements[0]";
        // "%%%" contains no base64 characters, so decoding the image data must fail instead of
        // yielding empty bytes.
        QTest::newRow("image not base64")
            << withBands("{\"type\":\"detail\",\"height\":1,\"elements\":[{\"type\":\"image\",\"userName\":\"i\","
                         "\"left\":0,\"top\":0,\"width\":1,\"height\":1,\"data\":\"%%%\"}]}")
            << "no está en base64";
    }

    // Writes each row's bytes to a real file and loads it into a fully built report, so both the
    // file-name part of the message and the untouched layout can be checked.
    void badFilesAreRejected()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);

        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("malo.rtm"));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        Report report;
        buildFullReport(report);
        report.setTemplateFileName(fileName);
        try {
            report.loadTemplate();
            // Reached only if loading did not throw.
            QFAIL("the bad file was loaded");
        } catch (const ReportError &error) {
            QVERIFY2(error.message().contains(fileName), qPrintable(error.message()));
            QVERIFY2(error.message().contains(problem), qPrintable(error.message()));
        }
        // A refused file leaves the report as it was.
        QCOMPARE(report.pageLimit(), 3);
        QVERIFY(report.findElement(QStringLiteral("importe")));
    }

    void pageLimitAtTheEndsOfInt_data()
    {
        QTest::addColumn<int>("limit");
        // Both ends of int fit exactly in a JSON number stored as a double, since they are far
        // below 2^53, so they must come back unchanged.
        QTest::newRow("largest") << std::numeric_limits<int>::max();
        QTest::newRow("smallest") << std::numeric_limits<int>::min();
    }

    void pageLimitAtTheEndsOfInt()
    {
        QFETCH(int, limit);
        Report source;
        source.setPageLimit(limit);
        Report loaded;
        ReportTemplate::fromJson(ReportTemplate::toJson(source), QStringLiteral("x.rtm"), loaded);
        QCOMPARE(loaded.pageLimit(), limit);
    }

    // The folder is new and empty, so the file cannot exist. The message must name the file and
    // say it does not exist.
    void missingFileIsRejected()
    {
        QTemporaryDir dir;
        Report report;
        report.setTemplateFileName(dir.filePath(QStringLiteral("design.rtm")));
        try {
            report.loadTemplate();
            QFAIL("a missing file was loaded");
        } catch (const ReportError &error) {
            QVERIFY(error.message().contains(QStringLiteral("design.rtm")));
            QVERIFY(error.message().contains(QStringLiteral("el archivo no existe")));
        }
    }

    void saveToAnUnwritablePlaceFails()
    {
        Report report;
        report.setTemplateFileName(QStringLiteral("/no/existe/carpeta/a.rtm"));
        // The parent folders do not exist, so the file cannot be created and saving must throw
        // instead of failing quietly.
        QVERIFY_THROWS_EXCEPTION(ReportError, report.saveTemplate());
    }
};

QTEST_GUILESS_MAIN(TestReportTemplate)
#include "tst_reporttemplate.moc"
