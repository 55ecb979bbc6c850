/*
 * Checks how report texts are laid out in millimetre design units. fill() builds a one-band page
 * with a data text bound to field nombre and a label, ReportGenerator::generate lays them out, and
 * itemWith finds the prepared items to inspect. A data text too long for its box is expected to go
 * below 10 points but not below DesignText::MinimumPointSize, and to be marked cut when even that
 * is not enough; a label keeps 10 points and is never cut. The last test paints the one prepared
 * page into PDFs at six resolutions and compares where each word lands.
 */
#include "report/DataTextElement.h"
#include "report/DesignText.h"
#include "report/LabelElement.h"
#include "report/MemoryPipeline.h"
#include "report/Report.h"
#include "report/ReportGenerator.h"
#include "report/ReportRenderer.h"
#include "support/PdfText.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Used both as a data value and as a label text; the test rows expect it not to fit on one 92 mm
// line at full size.
const QString LongName = QStringLiteral(
    "Talleres y Construcciones Metálicas Hermanos Ruiz de la Fuente de Talavera de la Reina");

// One page with a data text and a label, each in its own box.
void fill(Report &report, QRectF dataBox, const QString &labelText, QRectF labelBox)
{
    // 210 by 101.6 mm, the same page size the PDF writers use below.
    report.setPaperSize(210, 101.6);
    ReportBand *detail = report.detailBand();
    detail->setHeight(100);
    auto data = std::make_unique<DataTextElement>();
    data->setUserName(QStringLiteral("nombre"));
    data->setFieldName(QStringLiteral("nombre"));
    data->setGeometry(dataBox);
    detail->addElement(std::move(data));
    auto label = std::make_unique<LabelElement>();
    label->setUserName(QStringLiteral("rotulo"));
    label->setText(labelText);
    label->setGeometry(labelBox);
    detail->addElement(std::move(label));
}

// Returns the first item whose text matches exactly, or null, so the data text and the label must
// differ in text to be told apart.
const PreparedItem *itemWith(const PreparedPage &page, const QString &text)
{
    for (const PreparedItem &item : page.items) {
        if (item.text == text)
            return &item;
    }
    return nullptr;
}

} // namespace

// Texts laid out once in design units: a data text too long for its box is
// made smaller down to the minimum size, then cut; a label keeps its size;
// and every device writes the same lines.
class TestDesignText : public QObject
{
    Q_OBJECT

private slots:
    void dataTextFitsItsBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("complete");
        // smaller means below 10 points and complete means not cut; each row's box is width by
        // height in millimetres.
        QTest::newRow("fits as it is") << "Talleres Ruiz" << QSizeF(92, 5) << false << true;
        QTest::newRow("one line made smaller") << LongName << QSizeF(92, 5) << true << true;
        QTest::newRow("two lines made smaller") << LongName + " " + LongName << QSizeF(92, 9) << true << true;
        QTest::newRow("too long even at the minimum") << LongName + " " + LongName + " " + LongName << QSizeF(92, 5)
                                                      << true << false;
        // A single word wider than its 8 mm box cannot be broken, so it ends at the minimum size
        // and cut.
        QTest::newRow("a word wider than the box") << "Electrodomésticos" << QSizeF(8, 5) << true << false;
    }
    void dataTextFitsItsBox()
    {
        QFETCH(QString, text);
        QFETCH(QSizeF, box);
        QFETCH(bool, smaller);
        QFETCH(bool, complete);
        MemoryPipeline rows;
        rows.setFieldNames({QStringLiteral("nombre")});
        rows.addRow({text});
        Report report;
        fill(report, QRectF(QPointF(10, 10), box), QStringLiteral("Librado"), QRectF(10, 50, 30, 5));
        report.setPipeline(&rows);
        const QList<PreparedPage> pages = ReportGenerator::generate(report);
        QCOMPARE(pages.size(), 1);
        const PreparedItem *item = itemWith(pages[0], text);
        QVERIFY(item);
        QCOMPARE(item->text, text);
        QCOMPARE(item->fieldName, QStringLiteral("nombre"));
        // Ten points is the size a text keeps when it fits unchanged.
        QCOMPARE(item->style.pointSize < 10, smaller);
        QVERIFY(item->style.pointSize >= DesignText::MinimumPointSize);
        QCOMPARE(item->cut, !complete);
        QVERIFY(!item->lines.isEmpty());
        if (complete) {
            QStringList words;
            for (const PreparedLine &line : item->lines) {
                // Allows 0.01 mm for rounding in the width measurement.
                QVERIFY2(line.width <= box.width() + 0.01, qPrintable(line.text));
                words << line.text.split(' ', Qt::SkipEmptyParts);
            }
            // Joining the words of all lines again proves that none was lost, split or reordered.
            QCOMPARE(words.join(' '), text);
            // The last baseline must stay above the box's bottom, so every line lies inside the
            // box.
            QVERIFY(item->lines.last().baseline < box.height());
        } else {
            QCOMPARE(item->style.pointSize, DesignText::MinimumPointSize);
        }
        const PreparedItem *label = itemWith(pages[0], QStringLiteral("Librado"));
        QVERIFY(label);
        QVERIFY(!label->cut);
        QVERIFY(label->fieldName.isEmpty());
    }

    // A label is the template's own text: it keeps its size and every word,
    // running past its box's bottom if it must.
    void labelKeepsItsSize()
    {
        Report report;
        fill(report, QRectF(10, 10, 50, 5), LongName, QRectF(10, 30, 40, 5));
        const QList<PreparedPage> pages = ReportGenerator::generate(report);
        const PreparedItem *label = itemWith(pages[0], LongName);
        QVERIFY(label);
        // The label keeps 10 points and wraps over more than two lines even in a 5 mm box.
        QCOMPARE(label->style.pointSize, 10.0);
        QVERIFY(!label->cut);
        QVERIFY(label->lines.size() > 2);
    }

    // The preview paints at the screen's resolution, the PDF at 1200 dots per
    // inch, a printer at its own: the same words land on the same lines at
    // the same places whichever it is.
    void sameLinesAtEveryResolution()
    {
        MemoryPipeline rows;
        rows.setFieldNames({QStringLiteral("nombre")});
        const QString text = LongName + QStringLiteral(", Reparaciones y Montajes Industriales");
        rows.addRow({text});
        Report report;
        fill(report, QRectF(12, 10, 61, 20), LongName, QRectF(100, 10, 47, 30));
        report.setPipeline(&rows);
        const QList<PreparedPage> pages = ReportGenerator::generate(report);
        QCOMPARE(pages.size(), 1);

        QTemporaryDir folder;
        QList<QStringList> placesAt;
        // Covers the screen resolutions, the PDF's 1200 and printer values between them.
        for (const int dpi : {72, 96, 150, 300, 600, 1200}) {
            const QString file = folder.filePath(QStringLiteral("%1.pdf").arg(dpi));
            {
                QPdfWriter writer(file);
                writer.setResolution(dpi);
                writer.setPageLayout(QPageLayout(QPageSize(QSizeF(210, 101.6), QPageSize::Millimeter),
                                                 QPageLayout::Portrait, QMarginsF()));
                QPainter painter(&writer);
                // Converts dots per inch into device pixels per millimetre, for example 300 / 25.4
                // is about 11.81.
                ReportRenderer::paintPage(painter, pages[0], dpi / 25.4);
            }
            QStringList places;
            for (const PdfText::Word &word : PdfText::read(file).words) {
                // Positions are rounded to steps of 0.2 so that tiny differences between
                // resolutions disappear, for example 12.34 * 5 = 61.7, rounded to 62, divided by 5
                // gives 12.4.
                places << QStringLiteral("%1 %2 %3").arg(word.text).arg(std::round(word.box.left() * 5) / 5)
                                                     .arg(std::round(word.box.top() * 5) / 5);
            }
            // More than 20 words makes sure the text was really extracted before the lists are
            // compared.
            QVERIFY(places.size() > 20);
            placesAt << places;
        }
        for (const QStringList &places : placesAt)
            QCOMPARE(places, placesAt.first());
    }
};

QTEST_MAIN(TestDesignText)
#include "tst_designtext.moc"
