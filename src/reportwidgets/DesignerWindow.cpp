/*
 * Builds the designer dialog around one report: a LayoutEditor holding the undo stack, a
 * DesignerScene drawing the report, the view, a toolbar and a property panel. Edits from the
 * toolbar, the property boxes and the view's Delete key are pushed as commands on the editor's
 * undo stack. The property panel follows the selection: showSelection fills it whenever the
 * scene's selection or an element changes. geometryEdited and textEdited turn a finished edit of
 * one box into a command only when the value differs from the element's own.
 */
#include "reportwidgets/DesignerWindow.h"

#include "dataset/SpanishLocale.h"
#include "report/DataTextElement.h"
#include "report/LabelElement.h"
#include "report/Millimetres.h"
#include "report/Report.h"
#include "report/ReportPipeline.h"
#include "reportwidgets/AddElementCommand.h"
#include "reportwidgets/BackgroundImageCommand.h"
#include "reportwidgets/DeleteElementsCommand.h"
#include "reportwidgets/DesignerScene.h"
#include "reportwidgets/DesignerView.h"
#include "reportwidgets/GeometryCommand.h"
#include "reportwidgets/LayoutEditor.h"
#include "reportwidgets/PropertyCommand.h"
#include "reportwidgets/ReportDialogs.h"
#include "ui_DesignerWindow.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include <cmath>

namespace {

// The name shown for each element kind in the property panel; empty for a kind outside the switch.
QString kindName(ReportElement::Kind kind)
{
    switch (kind) {
    case ReportElement::Kind::Label:
        return QStringLiteral("Etiqueta");
    case ReportElement::Kind::DataText:
        return QStringLiteral("Campo de datos");
    case ReportElement::Kind::Line:
        return QStringLiteral("Línea");
    case ReportElement::Kind::Rectangle:
        return QStringLiteral("Rectángulo");
    case ReportElement::Kind::Image:
        return QStringLiteral("Imagen");
    case ReportElement::Kind::SubReport:
        return QStringLiteral("Subinforme");
    }
    return {};
}

} // namespace

DesignerWindow::DesignerWindow(Report *report, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::DesignerWindow>()),
      m_report(report),
      m_editor(new LayoutEditor(report, this)),
      m_scene(new DesignerScene(m_editor, this)),
      m_toolBar(new QToolBar(this))
{
    // setupUi has to run before any m_ui widget is used below.
    m_ui->setupUi(this);
    m_captionLabel = new QLabel(this);
    m_captionLabel->setObjectName(QStringLiteral("labelCaption"));
    m_captionLabel->setWordWrap(true);
    m_ui->layoutProperties->insertRow(1, QStringLiteral("Descripción"), m_captionLabel);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_ui->layoutMain->setMenuBar(m_toolBar);
    // Handing the scene to the view also scrolls to the top-left and makes the first band current.
    m_ui->designerView->setDesignerScene(m_scene);

    // The four geometry boxes share one setup; with keyboard tracking off and editingFinished, a
    // value is acted on only when the user leaves the box or presses Enter, not at each keystroke.
    for (QDoubleSpinBox *spin : {m_ui->editLeft, m_ui->editTop, m_ui->editWidth, m_ui->editHeight}) {
        spin->setLocale(spanishLocale());
        spin->setDecimals(2);
        spin->setRange(-1000, 1000);
        spin->setSingleStep(0.1);
        spin->setSuffix(QStringLiteral(" mm"));
        spin->setKeyboardTracking(false);
        connect(spin, &QAbstractSpinBox::editingFinished, this, [this, spin] { geometryEdited(spin); });
    }
    // Width and height cannot go below zero, while a position may be negative.
    m_ui->editWidth->setMinimum(0);
    m_ui->editHeight->setMinimum(0);
    // The text boxes also act only on editingFinished, giving one command per finished edit.
    for (QLineEdit *edit : {m_ui->editUserName, m_ui->editText, m_ui->editField})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { textEdited(edit); });
    // Field names are completed only when the report has a data pipeline.
    if (report->pipeline()) {
        auto *completer = new QCompleter(report->pipeline()->fieldNames(), m_ui->editField);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        m_ui->editField->setCompleter(completer);
    }

    createActions();
    // Both a selection change and any element change refill the panel, so after an undo or redo
    // the boxes show the element's current values.
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &DesignerWindow::showSelection);
    connect(m_editor, &LayoutEditor::elementChanged, this, &DesignerWindow::showSelection);
    connect(m_ui->designerView, &DesignerView::deleteRequested, this, &DesignerWindow::deleteSelection);
    // Fills the panel once for the empty starting selection, which also disables the delete
    // action.
    showSelection();
}

DesignerWindow::~DesignerWindow()
{
    // Hiding the window takes the focus from a property editor, whose
    // "editing finished" would then act on a scene already gone.
    for (QWidget *editor : findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(editor) || qobject_cast<QAbstractSpinBox *>(editor))
            disconnect(editor, nullptr, this, nullptr);
    }
    // The scene's items point into the report; they go before anything else,
    // and their going is no selection change to show.
    disconnect(m_scene, nullptr, this, nullptr);
    // The view lets go of the scene before the scene is deleted.
    m_ui->designerView->setScene(nullptr);
    delete m_scene;
}

DesignerView *DesignerWindow::view() const
{
    return m_ui->designerView;
}

void DesignerWindow::createActions()
{
    // Makes a toolbar action with an object name and, when given, a shortcut.
    auto add = [this](const QString &name, const QString &text, const QKeySequence &shortcut = {}) {
        auto *action = new QAction(text, this);
        action->setObjectName(name);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        m_toolBar->addAction(action);
        return action;
    };
    connect(add(QStringLiteral("actionAddLabel"), QStringLiteral("Añadir etiqueta")), &QAction::triggered, this,
            &DesignerWindow::addLabel);
    connect(add(QStringLiteral("actionAddDataField"), QStringLiteral("Añadir campo")), &QAction::triggered, this,
            &DesignerWindow::addDataField);
    // Kept so that showSelection can enable it only while something is selected.
    m_deleteAction = add(QStringLiteral("actionDelete"), QStringLiteral("Eliminar"));
    m_deleteAction->setToolTip(QStringLiteral("Eliminar los elementos seleccionados (Supr)"));
    connect(m_deleteAction, &QAction::triggered, this, &DesignerWindow::deleteSelection);
    m_toolBar->addSeparator();
    connect(add(QStringLiteral("actionBackgroundImage"), QStringLiteral("Imagen de fondo...")), &QAction::triggered,
            this, &DesignerWindow::chooseBackgroundImage);
    connect(add(QStringLiteral("actionClearBackground"), QStringLiteral("Quitar imagen de fondo")),
            &QAction::triggered, this, &DesignerWindow::clearBackgroundImage);
    m_toolBar->addSeparator();

    // The undo stack's own actions enable themselves when there is something to undo or redo and
    // carry the command's text.
    QAction *undo = m_editor->undoStack()->createUndoAction(this, QStringLiteral("Deshacer"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_editor->undoStack()->createRedoAction(this, QStringLiteral("Rehacer"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    // Redo answers to Ctrl+Y as well as the platform's standard redo keys.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
    m_toolBar->addAction(undo);
    m_toolBar->addAction(redo);
    m_toolBar->addSeparator();

    DesignerView *view = m_ui->designerView;
    // Zooming in and out uses the same factor of 1.25 as Ctrl with the wheel, and setZoom keeps
    // the result between 0.25 and 8.
    connect(add(QStringLiteral("actionZoomIn"), QStringLiteral("Ampliar"), QKeySequence::ZoomIn), &QAction::triggered,
            this, [view] { view->setZoom(view->zoom() * 1.25); });
    connect(add(QStringLiteral("actionZoomOut"), QStringLiteral("Reducir"), QKeySequence::ZoomOut),
            &QAction::triggered, this, [view] { view->setZoom(view->zoom() / 1.25); });
    connect(add(QStringLiteral("actionZoomReal"), QStringLiteral("Tamaño real")), &QAction::triggered, this,
            [view] { view->setZoom(1); });
    connect(add(QStringLiteral("actionZoomFit"), QStringLiteral("Ajustar a la ventana")), &QAction::triggered, this,
            [view] { view->zoomToFit(); });
    auto *zoomLabel = new QLabel(this);
    zoomLabel->setObjectName(QStringLiteral("labelZoom"));
    m_toolBar->addWidget(zoomLabel);
    // Shown as a whole percentage; example: zoom 1.5 shows 150 %.
    auto showZoom = [zoomLabel](double zoom) { zoomLabel->setText(QStringLiteral("  %1 %").arg(qRound(zoom * 100))); };
    connect(view, &DesignerView::zoomChanged, this, showZoom);
    showZoom(view->zoom());
    m_toolBar->addSeparator();
    QAction *snap = add(QStringLiteral("actionSnapToGrid"), QStringLiteral("Cuadrícula de 0,5 mm"));
    snap->setCheckable(true);
    // The box starts from the scene's step, checked at the default 0.5 mm; unchecking sets the
    // step to 0, which leaves only rounding to hundredths.
    snap->setChecked(m_scene->snapStep() > 0);
    snap->setToolTip(QStringLiteral("Al mover o cambiar de tamaño con el ratón, los bordes se ajustan a una cuadrícula de 0,5 mm"));
    connect(snap, &QAction::toggled, this,
            [this](bool on) { m_scene->setSnapStep(on ? DesignerScene::DefaultSnapStep : 0); });
    m_toolBar->addSeparator();
    connect(add(QStringLiteral("actionClose"), QStringLiteral("Cerrar")), &QAction::triggered, this,
            &QDialog::accept);
}

void DesignerWindow::setElementCaptions(const QHash<QString, QString> &captions)
{
    m_scene->setElementCaptions(captions);
    // Refilled so the selected element's caption shows at once.
    showSelection();
}

void DesignerWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing fits the zoom; later showings keep the zoom the user chose.
    if (m_fittedOnce)
        return;
    m_fittedOnce = true;
    // Activating the layout first gives the viewport its real size, which zoomToFit divides by.
    layout()->activate();
    m_ui->designerView->zoomToFit();
}

ReportElement *DesignerWindow::addLabel()
{
    auto label = std::make_unique<LabelElement>();
    // The first free number is used; example: with Label1 taken and Label2 free, the new label is
    // Label2.
    label->setUserName(freeUserName(QStringLiteral("Label")));
    label->setText(QStringLiteral("Etiqueta"));
    return addElement(std::move(label));
}

ReportElement *DesignerWindow::addDataField()
{
    auto data = std::make_unique<DataTextElement>();
    data->setUserName(freeUserName(QStringLiteral("DBText")));
    return addElement(std::move(data));
}

ReportElement *DesignerWindow::addElement(std::unique_ptr<ReportElement> element)
{
    ReportBand *band = targetBand();
    // Every new element starts 2 mm from its band's top-left corner, 30 mm wide and 5 mm high.
    element->setGeometry(2, 2, 30, 5);
    auto *command = new AddElementCommand(m_editor, band, std::move(element));
    // The pointer is taken before the push because the command holds the element; push runs the
    // command's redo at once, so the element is in the report when it is selected.
    ReportElement *added = command->element();
    m_editor->undoStack()->push(command);
    m_scene->selectElement(added);
    // Focus goes to the view so the arrow keys nudge the new element straight away.
    m_ui->designerView->setFocus();
    return added;
}

// Chooses, in turn, the band of the single selected element, the band last clicked, the report's
// first band, or else the detail band.
ReportBand *DesignerWindow::targetBand() const
{
    if (ReportElement *selected = selectedElement())
        return selected->band();
    if (ReportBand *band = m_ui->designerView->currentBand())
        return band;
    if (ReportBand *first = m_report->firstBand())
        return first;
    // A report without bands gets its detail band; the scene must show it.
    ReportBand *detail = m_report->detailBand();
    m_scene->rebuild();
    return detail;
}

QString DesignerWindow::freeUserName(const QString &stem) const
{
    // Counts from 1 and returns the first name no element of the report has.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!m_report->findElement(name))
            return name;
    }
}

void DesignerWindow::deleteSelection()
{
    const QList<ReportElement *> elements = m_scene->selectedElements();
    if (elements.isEmpty())
        return;
    // All selected elements go in one command, so one undo brings them all back.
    m_editor->undoStack()->push(new DeleteElementsCommand(m_editor, elements));
}

void DesignerWindow::chooseBackgroundImage()
{
    const QString fileName = ReportDialogs::askOpenFileName(
        QStringLiteral("Imagen de fondo"), QString(), QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp *.tif *.tiff)"));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    QByteArray data;
    // A file that cannot be opened leaves the data empty, which fails the image check below and
    // gets the same error.
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    // The bytes are only checked as an image here; the raw file data, not a decoded image, is what
    // the command receives.
    if (QImage::fromData(data).isNull()) {
        ReportDialogs::showError(QStringLiteral("No se pudo usar \"%1\" como imagen de fondo: no es una imagen.")
                                     .arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    // The image goes to the same band a new element would go to.
    m_editor->undoStack()->push(new BackgroundImageCommand(m_editor, targetBand(), data));
}

void DesignerWindow::clearBackgroundImage()
{
    ReportBand *band = targetBand();
    // Nothing is pushed when the band has no image, so the undo stack gets no command that changes
    // nothing.
    if (!band->backgroundImageData().isEmpty())
        m_editor->undoStack()->push(new BackgroundImageCommand(m_editor, band, QByteArray()));
}

ReportElement *DesignerWindow::selectedElement() const
{
    const QList<ReportElement *> selected = m_scene->selectedElements();
    // Null both for no selection and for several, so the panel and targetBand act on a single
    // element only.
    return selected.size() == 1 ? selected.first() : nullptr;
}

void DesignerWindow::showSelection()
{
    ReportElement *element = selectedElement();
    // The panel is enabled only while exactly one element is selected.
    m_ui->groupProperties->setEnabled(element != nullptr);
    // Delete works on any selection, even when several elements leave the panel disabled.
    m_deleteAction->setEnabled(!m_scene->selectedElements().isEmpty());
    const bool isLabel = element && element->kind() == ReportElement::Kind::Label;
    const bool isData = element && element->kind() == ReportElement::Kind::DataText;
    m_ui->editText->setEnabled(isLabel);
    m_ui->editField->setEnabled(isData);
    m_ui->labelKind->setText(element ? kindName(element->kind()) : QString());
    m_captionLabel->setText(element ? m_scene->captionOf(*element) : QString());
    m_ui->editUserName->setText(element ? element->userName() : QString());
    m_ui->editText->setText(element ? LayoutEditor::property(element, LayoutEditor::Property::Text) : QString());
    m_ui->editField->setText(element ? LayoutEditor::property(element, LayoutEditor::Property::FieldName)
                                     : QString());
    const QRectF geometry = element ? element->geometry() : QRectF();
    const QList<QPair<QDoubleSpinBox *, double>> values {{m_ui->editLeft, geometry.left()},
                                                         {m_ui->editTop, geometry.top()},
                                                         {m_ui->editWidth, geometry.width()},
                                                         {m_ui->editHeight, geometry.height()}};
    for (const auto &[spin, value] : values) {
        // Blocking the box's signals keeps the valueChanged from refilling it from reaching
        // anything connected to it.
        const QSignalBlocker blocker(spin);
        spin->setValue(value);
    }
    // With nothing selected the panel still names the current band.
    const ReportBand *band = element ? element->band() : m_ui->designerView->currentBand();
    m_ui->labelBand->setText(band ? QStringLiteral("Banda: %1").arg(DesignerScene::bandCaption(*band)) : QString());
}

void DesignerWindow::geometryEdited(QDoubleSpinBox *editor)
{
    ReportElement *element = selectedElement();
    if (!element)
        return;
    // The box shows hundredths: a value only counts as typed when it differs
    // from the element's own value as shown, so that leaving a box untouched
    // never rounds the element.
    const double shown = roundToHundredths(editor == m_ui->editLeft        ? element->left()
                                               : editor == m_ui->editTop   ? element->top()
                                               : editor == m_ui->editWidth ? element->width()
                                                                           : element->height());
    const double typed = editor->value();
    // qFuzzyCompare is given 1 + value because it cannot compare values at or near zero. Example:
    // left 12.344 shows as 12.34, so leaving the box at 12.34 pushes nothing, while typing 12.35
    // moves the element to 12.35.
    if (qFuzzyCompare(1 + shown, 1 + typed))
        return;
    const QRectF before = element->geometry();
    QRectF after = before;
    // Left and Top move the rectangle and keep its size; Width and Height keep its top-left
    // corner.
    if (editor == m_ui->editLeft)
        after.moveLeft(typed);
    else if (editor == m_ui->editTop)
        after.moveTop(typed);
    else if (editor == m_ui->editWidth)
        after.setWidth(typed);
    else
        after.setHeight(typed);
    m_editor->undoStack()->push(
        new GeometryCommand(m_editor, {{element, before, after}}, QStringLiteral("Cambiar posición")));
}

void DesignerWindow::textEdited(QLineEdit *editor)
{
    ReportElement *element = selectedElement();
    if (!element)
        return;
    // The box that sent the signal tells which property is edited.
    const LayoutEditor::Property property = editor == m_ui->editUserName ? LayoutEditor::Property::UserName
        : editor == m_ui->editText                                       ? LayoutEditor::Property::Text
                                                                         : LayoutEditor::Property::FieldName;
    // Names and field names are trimmed while a label's text keeps its spaces; a value equal to
    // the element's own pushes nothing.
    const QString value = property == LayoutEditor::Property::Text ? editor->text() : editor->text().trimmed();
    if (value == LayoutEditor::property(element, property))
        return;
    // An empty user name is refused and the box goes back to the element's current name.
    if (property == LayoutEditor::Property::UserName && value.isEmpty()) {
        editor->setText(element->userName());
        return;
    }
    // One command per changed property, so each edit undoes on its own.
    m_editor->undoStack()->push(new PropertyCommand(m_editor, element, property, value));
}

void DesignerWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter confirms a typed value; it never closes the designer.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}
