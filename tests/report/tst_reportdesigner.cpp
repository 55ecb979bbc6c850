/*
 * Exercises the report designer window with real mouse, keyboard and action events on a small
 * Report built by Fixture. openWindow creates a new Fixture and DesignerWindow for each test, at
 * zoom 2, scrolled to the top-left and with snapping off. cleanup destroys both after every slot
 * and resets the ReportDialogs hooks, so one test's stubs never reach the next. Positions are
 * given in millimetres inside an element and turned into viewport pixels by viewPoint. Expected
 * results come from mapping the dragged pixels back into scene millimetres, so they hold whatever
 * the pixels per millimetre.
 */
#include "report/DataTextElement.h"
#include "reportwidgets/DesignerElementItem.h"
#include "reportwidgets/DesignerScene.h"
#include "reportwidgets/DesignerView.h"
#include "reportwidgets/DesignerWindow.h"
#include "report/LabelElement.h"
#include "reportwidgets/LayoutEditor.h"
#include "report/Report.h"
#include "reportwidgets/ReportDesigner.h"
#include "reportwidgets/ReportDialogs.h"
#include "report/ReportGenerator.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// A header band with Label1 and a detail band with DBText1, as a bill layout has.
struct Fixture
{
    // Owns the bands and elements; label and field point into it and stay valid only while it
    // lives.
    Report report;
    LabelElement *label;
    DataTextElement *field;

    Fixture()
    {
        ReportBand *header = report.addBand(ReportBand::Type::PageHeader);
        header->setHeight(40);
        auto label = std::make_unique<LabelElement>();
        label->setUserName(QStringLiteral("Label1"));
        label->setText(QStringLiteral("Letra"));
        // The top has three decimals, one more than the property panel shows, so the tests can
        // tell when a value was rounded.
        label->setGeometry(10, 20.123, 30, 5);
        // The static_cast holds because the element was just created as a LabelElement; the
        // returned pointer is the element now held by the band.
        this->label = static_cast<LabelElement *>(header->addElement(std::move(label)));
        ReportBand *detail = report.detailBand();
        detail->setHeight(50);
        auto field = std::make_unique<DataTextElement>();
        field->setUserName(QStringLiteral("DBText1"));
        field->setFieldName(QStringLiteral("importe"));
        field->setGeometry(5, 5, 40, 5);
        this->field = static_cast<DataTextElement *>(detail->addElement(std::move(field)));
    }
};

// Adds the band's scene rectangle, the element's geometry and the offset, all in millimetres, then
// maps the sum into viewport pixels.
QPoint viewPoint(DesignerWindow &window, const ReportElement *element, QPointF offsetInElement)
{
    const QRectF band = window.designerScene()->bandRect(element->band());
    return window.view()->mapFromScene(band.topLeft() + element->geometry().topLeft() + offsetInElement);
}

// Drags with the left button held through a few intermediate moves, as a hand does.
void drag(QWidget *viewport, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    // Four moves are sent on the way; QPoint division rounds, so from (100,100) to (157,131) the
    // first move goes to (114,108) and the fourth lands exactly on (157,131).
    QTest::mousePress(viewport, Qt::LeftButton, modifiers, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        // Built directly so that each move carries the held left button in its buttons state.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, to);
}

// Fails when the action is missing or disabled; QVERIFY2 returns only from this helper, so the
// caller goes on.
void trigger(DesignerWindow &window, const char *name)
{
    auto *action = window.findChild<QAction *>(QLatin1String(name));
    QVERIFY2(action, name);
    QVERIFY2(action->isEnabled(), name);
    action->trigger();
}

void typeInto(QWidget *editor, const QString &text)
{
    editor->setFocus();
    // Selecting everything first makes the typed text replace the old value, and Return then
    // commits it; any editor that is not a spin box must be a QLineEdit.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor))
        spin->selectAll();
    else
        qobject_cast<QLineEdit *>(editor)->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace

class TestReportDesigner : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<DesignerWindow> m_window;

    // Replaces any window and fixture from before, and the window is built on the new report.
    DesignerWindow &openWindow()
    {
        m_fixture = std::make_unique<Fixture>();
        m_window = std::make_unique<DesignerWindow>(&m_fixture->report);
        m_window->resize(1100, 750);
        m_window->show();
        // qFatal is used because QVERIFY cannot return from a function that returns a reference.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qFatal("the designer window did not show");
        m_window->view()->setZoom(2);
        // The window opens zoomed to fit; at this zoom the drawing starts at
        // its top-left corner.
        m_window->view()->horizontalScrollBar()->setValue(m_window->view()->horizontalScrollBar()->minimum());
        m_window->view()->verticalScrollBar()->setValue(m_window->view()->verticalScrollBar()->minimum());
        // Exact drags: the half-millimetre grid is looked at on its own.
        m_window->findChild<QAction *>("actionSnapToGrid")->setChecked(false);
        return *m_window;
    }

private slots:
    // Runs after every test slot.
    void cleanup()
    {
        m_window.reset();
        m_fixture.reset();
        // Empty functions remove the stubs that backgroundImageShowsButNeverPrints installs.
        ReportDialogs::setOpenFileNameQuestion({});
        ReportDialogs::setErrorMessage({});
    }

    void dragMovesByTheDraggedDistance()
    {
        DesignerWindow &window = openWindow();
        DesignerView *view = window.view();
        // Pressing at (15, 2.5), the middle of the 30 by 5 mm label, hits the element's body
        // rather than a resize handle.
        const QPoint from = viewPoint(window, m_fixture->label, QPointF(15, 2.5));
        const QPoint to = from + QPoint(57, 31);
        // The expected move comes from the view's own mapping, so it does not depend on how many
        // pixels make a millimetre.
        const QPointF draggedMm = view->mapToScene(to) - view->mapToScene(from);

        drag(view->viewport(), from, to);

        // Within 0.005 mm of the dragged distance, with the width unchanged.
        QVERIFY(qAbs(m_fixture->label->left() - (10 + draggedMm.x())) <= 0.005);
        QVERIFY(qAbs(m_fixture->label->top() - (20.123 + draggedMm.y())) <= 0.005);
        QCOMPARE(m_fixture->label->width(), 30.0);
        // The whole drag is one command, and undoing it restores the place exactly.
        QCOMPARE(window.editor()->undoStack()->count(), 1);
        trigger(window, "actionUndo");
        QCOMPARE(m_fixture->label->geometry(), QRectF(10, 20.123, 30, 5));
        // Undo must also put the scene item back at the band origin plus (10, 20.123).
        QCOMPARE(window.designerScene()->itemFor(m_fixture->label)->pos(),
                 window.designerScene()->bandRect(m_fixture->label->band()).topLeft() + QPointF(10, 20.123));
    }

    // With the grid on, what a drag moves lands on whole half millimetres,
    // the nearest to where the mouse left it.
    void dragSnapsToTheGrid()
    {
        DesignerWindow &window = openWindow();
        DesignerView *view = window.view();
        QAction *snap = window.findChild<QAction *>("actionSnapToGrid");
        snap->setChecked(true);
        const QPoint from = viewPoint(window, m_fixture->label, QPointF(15, 2.5));
        const QPoint to = from + QPoint(57, 31);
        const QPointF draggedMm = view->mapToScene(to) - view->mapToScene(from);
        drag(view->viewport(), from, to);
        // A value is on the half-millimetre grid when twice it is a whole number: 20.5 is, 20.123
        // is not.
        const auto onGrid = [](double mm) { return qAbs(mm * 2 - std::round(mm * 2)) < 1e-9; };
        QVERIFY(onGrid(m_fixture->label->left()));
        QVERIFY(onGrid(m_fixture->label->top()));
        // Snapping may move by at most half a grid step, 0.25 mm, from where the mouse left the
        // element.
        QVERIFY(qAbs(m_fixture->label->left() - (10 + draggedMm.x())) <= 0.25);
        QVERIFY(qAbs(m_fixture->label->top() - (20.123 + draggedMm.y())) <= 0.25);
        QCOMPARE(m_fixture->label->width(), 30.0);

        // Dragging the selected label's bottom-right corner resizes it, and the right and bottom
        // edges then land on the grid.
        window.designerScene()->selectElement(m_fixture->label);
        const QPoint corner = viewPoint(window, m_fixture->label, {30, 5});
        drag(view->viewport(), corner, corner + QPoint(13, 7));
        QVERIFY(onGrid(m_fixture->label->left() + m_fixture->label->width()));
        QVERIFY(onGrid(m_fixture->label->top() + m_fixture->label->height()));
    }

    // The window opens with the whole drawing in view, as large as fits.
    void opensZoomedToFit()
    {
        m_fixture = std::make_unique<Fixture>();
        m_window = std::make_unique<DesignerWindow>(&m_fixture->report);
        m_window->resize(900, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        DesignerView *view = m_window->view();
        // The whole scene rectangle, mapped into viewport pixels.
        const QRect drawing = view->mapFromScene(view->sceneRect()).boundingRect();
        const QRect area = view->viewport()->rect();
        // Two pixels of slack allow for rounding at the edges.
        QVERIFY2(area.adjusted(-2, -2, 2, 2).contains(drawing), qPrintable(QStringLiteral("%1x%2 in %3x%4")
                     .arg(drawing.width()).arg(drawing.height()).arg(area.width()).arg(area.height())));
        // Fitting as large as possible means at least one side fills 90% of the viewport.
        QVERIFY(drawing.width() >= area.width() * 0.9 || drawing.height() >= area.height() * 0.9);
    }

    void dragMovesEverySelectedElement()
    {
        DesignerWindow &window = openWindow();
        DesignerView *view = window.view();
        // A plain click selects the label, and the Ctrl click adds the field to the selection.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, viewPoint(window, m_fixture->label, {5, 2}));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          viewPoint(window, m_fixture->field, {5, 2}));
        QCOMPARE(window.designerScene()->selectedElements().size(), 2);

        const QPoint from = viewPoint(window, m_fixture->field, {5, 2});
        drag(view->viewport(), from, from + QPoint(-30, 0));
        // The expected horizontal move in millimetres applies to both selected elements.
        const double dx = view->mapToScene(from + QPoint(-30, 0)).x() - view->mapToScene(from).x();
        QVERIFY(qAbs(m_fixture->label->left() - (10 + dx)) <= 0.005);
        QVERIFY(qAbs(m_fixture->field->left() - (5 + dx)) <= 0.005);
        // A move along one axis leaves the other coordinate exactly as it was.
        QCOMPARE(m_fixture->label->top(), 20.123);
        // Moving two elements still makes only one undo command.
        QCOMPARE(window.editor()->undoStack()->count(), 1);
    }

    void handleResizes()
    {
        DesignerWindow &window = openWindow();
        DesignerView *view = window.view();
        window.designerScene()->selectElement(m_fixture->label);
        const QPoint corner = viewPoint(window, m_fixture->label, {30, 5});
        const QPoint to = corner + QPoint(40, 20);
        const QPointF grown = view->mapToScene(to) - view->mapToScene(corner);
        drag(view->viewport(), corner, to);
        // Resizing from the bottom-right corner leaves the left and top exactly as they were.
        QCOMPARE(m_fixture->label->left(), 10.0);
        QCOMPARE(m_fixture->label->top(), 20.123);
        QVERIFY(qAbs(m_fixture->label->width() - (30 + grown.x())) <= 0.006);
        QVERIFY(qAbs(m_fixture->label->height() - (5 + grown.y())) <= 0.006);
    }

    void rubberBandSelects()
    {
        DesignerWindow &window = openWindow();
        DesignerView *view = window.view();
        // Starts 5 mm above and left of the label on empty band and ends inside it, so the band
        // covers only part of the label; the label's geometry must stay untouched.
        const QPoint from = viewPoint(window, m_fixture->label, {-5, -5});
        drag(view->viewport(), from, viewPoint(window, m_fixture->label, {10, 3}));
        QCOMPARE(window.designerScene()->selectedElements(), QList<ReportElement *>{m_fixture->label});
        QCOMPARE(m_fixture->label->geometry(), QRectF(10, 20.123, 30, 5));
    }

    void arrowKeysNudgeAndUndoRestores()
    {
        DesignerWindow &window = openWindow();
        window.designerScene()->selectElement(m_fixture->label);
        window.view()->setFocus();
        // A plain arrow moves 0.1 mm, so two presses take the left from 10 to 10.2; Shift moves 1
        // mm, and the top comes out 21.12 rather than 21.123.
        QTest::keyClick(window.view(), Qt::Key_Right);
        QTest::keyClick(window.view(), Qt::Key_Right);
        QCOMPARE(m_fixture->label->left(), 10.2);
        QTest::keyClick(window.view(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(m_fixture->label->top(), 21.12);
        QTest::keyClick(window.view(), Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(m_fixture->label->left(), 9.2);
        QTest::keyClick(window.view(), Qt::Key_Up);
        QCOMPARE(m_fixture->label->top(), 21.02);

        // Each key press is one undo entry, so five undos return to the starting geometry, and one
        // redo replays the first nudge only.
        for (int i = 0; i < 5; ++i)
            trigger(window, "actionUndo");
        QCOMPARE(m_fixture->label->geometry(), QRectF(10, 20.123, 30, 5));
        trigger(window, "actionRedo");
        QCOMPARE(m_fixture->label->left(), 10.1);
    }

    void propertyPanelSetsExactValues()
    {
        DesignerWindow &window = openWindow();
        window.designerScene()->selectElement(m_fixture->label);
        auto *left = window.findChild<QDoubleSpinBox *>(QStringLiteral("editLeft"));
        auto *top = window.findChild<QDoubleSpinBox *>(QStringLiteral("editTop"));
        auto *width = window.findChild<QDoubleSpinBox *>(QStringLiteral("editWidth"));
        auto *height = window.findChild<QDoubleSpinBox *>(QStringLiteral("editHeight"));
        // The spin box shows 20.12 with two decimals while the label keeps 20.123.
        QCOMPARE(left->value(), 10.0);
        QCOMPARE(top->value(), 20.12);

        // Typed with a decimal comma, as these spin boxes expect.
        typeInto(left, QStringLiteral("12,34"));
        QCOMPARE(m_fixture->label->left(), 12.34);
        // A box only passed through leaves its value alone, unrounded.
        typeInto(top, top->text());
        QCOMPARE(m_fixture->label->top(), 20.123);
        typeInto(width, QStringLiteral("45,5"));
        typeInto(height, QStringLiteral("6,25"));
        QCOMPARE(m_fixture->label->geometry(), QRectF(12.34, 20.123, 45.5, 6.25));
        QVERIFY(window.isVisible());

        typeInto(window.findChild<QLineEdit *>(QStringLiteral("editUserName")), QStringLiteral("Importe"));
        // The label renamed "Importe" is found by the lookup "importe", so findElement matches
        // user names here regardless of case.
        QCOMPARE(m_fixture->report.findElement(QStringLiteral("importe")), m_fixture->label);
        typeInto(window.findChild<QLineEdit *>(QStringLiteral("editText")), QStringLiteral("Nuevo texto"));
        QCOMPARE(m_fixture->label->text(), QStringLiteral("Nuevo texto"));

        // Left, width, height, user name and text make five commands; passing through the top box
        // added none.
        QCOMPARE(window.editor()->undoStack()->count(), 5);
        // The two undos revert the text and then the user name, and the panel's editor must show
        // the restored name too.
        trigger(window, "actionUndo");
        trigger(window, "actionUndo");
        QCOMPARE(m_fixture->label->userName(), QStringLiteral("Label1"));
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("editUserName"))->text(), QStringLiteral("Label1"));

        window.designerScene()->selectElement(m_fixture->field);
        // A data field has no text of its own, so the text box is disabled and its field box is
        // used instead.
        QVERIFY(!window.findChild<QLineEdit *>(QStringLiteral("editText"))->isEnabled());
        typeInto(window.findChild<QLineEdit *>(QStringLiteral("editField")), QStringLiteral("fecha_venc"));
        QCOMPARE(m_fixture->field->fieldName(), QStringLiteral("fecha_venc"));
    }

    void deleteAndAddChangeTheBand()
    {
        DesignerWindow &window = openWindow();
        ReportBand *header = m_fixture->report.pageHeaderBand();
        ReportBand *detail = m_fixture->report.detailBand();
        window.designerScene()->selectElement(m_fixture->label);
        window.view()->setFocus();
        QTest::keyClick(window.view(), Qt::Key_Delete);
        // The Delete key removes the selected label from the header band.
        QCOMPARE(header->elementCount(), 0);
        QVERIFY(!m_fixture->report.findElement(QStringLiteral("Label1")));
        trigger(window, "actionUndo");
        // Undo puts back the same element object, at index 0.
        QCOMPARE(header->element(0), m_fixture->label);

        // A click in the detail band makes it the band new elements go to.
        window.designerScene()->clearSelection();
        // The point (100, 40) is empty detail band, away from DBText1's box from (5, 5) to (45,
        // 10).
        const QRectF detailArea = window.designerScene()->bandRect(detail);
        QTest::mouseClick(window.view()->viewport(), Qt::LeftButton, {},
                          window.view()->mapFromScene(detailArea.topLeft() + QPointF(100, 40)));
        QCOMPARE(window.view()->currentBand(), detail);
        trigger(window, "actionAddLabel");
        trigger(window, "actionAddDataField");
        // Names continue after the existing ones: Label2 and DBText2 join DBText1.
        QCOMPARE(detail->elementCount(), 3);
        QCOMPARE(detail->element(1)->userName(), QStringLiteral("Label2"));
        QCOMPARE(detail->element(1)->kind(), ReportElement::Kind::Label);
        QCOMPARE(detail->element(2)->userName(), QStringLiteral("DBText2"));
        // The newest element is left as the only selection, so actionDelete removes DBText2.
        QCOMPARE(window.designerScene()->selectedElements(), QList<ReportElement *>{detail->element(2)});

        trigger(window, "actionDelete");
        QCOMPARE(detail->elementCount(), 2);
        // Three undos revert the delete and both additions, leaving 1 element; the redo adds
        // Label2 again.
        trigger(window, "actionUndo");
        trigger(window, "actionUndo");
        trigger(window, "actionUndo");
        QCOMPARE(detail->elementCount(), 1);
        trigger(window, "actionRedo");
        QCOMPARE(detail->elementCount(), 2);
        QCOMPARE(detail->element(1)->userName(), QStringLiteral("Label2"));
    }

    void zoomKeepsMillimetres()
    {
        DesignerWindow &window = openWindow();
        DesignerView *view = window.view();
        trigger(window, "actionZoomIn");
        // One zoom-in step takes zoom 2 to 2.5.
        QCOMPARE(view->zoom(), 2.5);
        const QPoint a = view->mapFromScene(QPointF(0, 0));
        const QPoint b = view->mapFromScene(QPointF(100, 0));
        // 100 mm must span 100 times pixelsPerMm, within one pixel.
        QVERIFY(qAbs((b.x() - a.x()) - 100 * view->pixelsPerMm()) <= 1);
    }

    void backgroundImageShowsButNeverPrints()
    {
        DesignerWindow &window = openWindow();
        QTemporaryDir dir;
        QImage scan(100, 50, QImage::Format_RGB32);
        scan.fill(Qt::yellow);
        // 10000 dots per metre are 10 per millimetre, so the 100 by 50 pixel scan covers 10 by 5
        // mm.
        scan.setDotsPerMeterX(10000);
        scan.setDotsPerMeterY(10000);
        const QString scanFile = dir.filePath(QStringLiteral("formulario.png"));
        QVERIFY(scan.save(scanFile));
        const QString notAnImage = dir.filePath(QStringLiteral("nota.txt"));
        QFile text(notAnImage);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("hola");
        text.close();

        QString answer = scanFile;
        // answer is captured by reference, so changing it later changes what the stubbed file
        // question returns.
        ReportDialogs::setOpenFileNameQuestion([&](const QString &, const QString &, const QString &) { return answer; });
        QStringList errors;
        ReportDialogs::setErrorMessage([&](const QString &message) { errors << message; });

        ReportBand *header = m_fixture->report.pageHeaderBand();
        window.designerScene()->selectElement(m_fixture->label);
        trigger(window, "actionBackgroundImage");
        QCOMPARE(QImage::fromData(header->backgroundImageData()).size(), QSize(100, 50));
        // The scan shows at its own resolution: 100 pixels at 10 per millimetre are 10 mm.
        const QImage shown = window.view()->grab().toImage();
        // 8.5 mm lies inside the 10 mm wide scan and 11.5 mm lies past it; yellow has no blue,
        // while the band around it is expected to be light.
        const QPoint inside = window.view()->mapFromScene(window.designerScene()->bandRect(header).topLeft()
                                                          + QPointF(8.5, 1.5));
        const QPoint outside = window.view()->mapFromScene(window.designerScene()->bandRect(header).topLeft()
                                                           + QPointF(11.5, 1.5));
        // Moves viewport coordinates into the grabbed view image, which also contains the view's
        // frame.
        const QPoint offset = window.view()->viewport()->mapTo(window.view(), QPoint(0, 0));
        QVERIFY(shown.pixelColor(inside + offset).blue() < 200);
        QVERIFY(shown.pixelColor(outside + offset).blue() > 200);

        const QList<PreparedPage> pages = ReportGenerator::generate(m_fixture->report);
        QCOMPARE(pages.size(), 1);
        // The background appears only in the designer; the generated page must contain no image
        // item.
        for (const PreparedItem &item : pages.first().items)
            QVERIFY(item.kind != PreparedItem::Kind::Image);

        answer = notAnImage;
        trigger(window, "actionBackgroundImage");
        // A file that is not an image produces one error naming it, and the scan loaded before
        // stays in place.
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains(QStringLiteral("nota.txt")));
        QCOMPARE(QImage::fromData(header->backgroundImageData()).size(), QSize(100, 50));

        // Clearing is an undoable command, so undo brings the image back.
        trigger(window, "actionClearBackground");
        QVERIFY(header->backgroundImageData().isEmpty());
        trigger(window, "actionUndo");
        QVERIFY(!header->backgroundImageData().isEmpty());
    }

    void designerShowsModallyAndReturnsTheLayout()
    {
        Fixture fixture;
        ReportDesigner designer;
        designer.setObjectName(QStringLiteral("ppDesigner1"));
        designer.setReport(&fixture.report);
        designer.setCaption(QStringLiteral("Modificando la disposición de los elementos"));
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::blue);
        designer.setIcon(QIcon(pixmap));

        bool checked = false;
        // showModal blocks, so the checks run from a zero-delay timer once its event loop is
        // running; a failing QVERIFY returns only from the lambda, and checked shows whether the
        // lambda ran to its end.
        QTimer::singleShot(0, this, [&] {
            DesignerWindow *window = designer.window();
            QVERIFY(window);
            QVERIFY(window->isModal());
            QCOMPARE(window->windowTitle(), QStringLiteral("Modificando la disposición de los elementos"));
            QVERIFY(!window->windowIcon().isNull());
            window->designerScene()->selectElement(fixture.label);
            typeInto(window->findChild<QDoubleSpinBox *>(QStringLiteral("editTop")), QStringLiteral("3,5"));
            // Closing the window is what lets showModal return.
            trigger(*window, "actionClose");
            checked = true;
        });
        designer.showModal();
        QVERIFY(checked);
        // After closing, the designer no longer holds a window, yet the edit made in it stays on
        // the report.
        QCOMPARE(designer.window(), nullptr);
        QCOMPARE(fixture.label->top(), 3.5);
    }
};

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
