#pragma once

#include <QDialog>
#include <QHash>

#include <memory>

class DesignerScene;
class DesignerView;
class LayoutEditor;
class QAction;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QToolBar;
class Report;
class ReportBand;
class ReportElement;

namespace Ui {
class DesignerWindow;
}

// The layout designer's window over one report, which it edits in place:
// every change is an undo command on the report itself, so that closing the
// window leaves the report holding the edited layout.
class DesignerWindow : public QDialog
{
    Q_OBJECT

public:
    explicit DesignerWindow(Report *report, QWidget *parent = nullptr);
    ~DesignerWindow() override;

    LayoutEditor *editor() const { return m_editor; }
    DesignerScene *designerScene() const { return m_scene; }
    DesignerView *view() const;

    // New elements go into the band of the selected element, else the band
    // last clicked.
    ReportElement *addLabel();
    ReportElement *addDataField();
    void deleteSelection();
    // Asks for a scan of the blank form to show behind the target band; it is
    // never printed.
    void chooseBackgroundImage();
    void clearBackgroundImage();

    // Readable captions of the elements by technical name, shown on each
    // element and beside its name in the properties.
    void setElementCaptions(const QHash<QString, QString> &captions);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The window opens with the whole form in view.
    void showEvent(QShowEvent *event) override;

private:
    void createActions();
    ReportElement *addElement(std::unique_ptr<ReportElement> element);
    ReportBand *targetBand() const;
    QString freeUserName(const QString &stem) const;
    void showSelection();
    void geometryEdited(QDoubleSpinBox *editor);
    void textEdited(QLineEdit *editor);
    ReportElement *selectedElement() const;

    std::unique_ptr<Ui::DesignerWindow> m_ui;
    QLabel *m_captionLabel;
    bool m_fittedOnce = false;
    Report *m_report;
    LayoutEditor *m_editor;
    DesignerScene *m_scene;
    QToolBar *m_toolBar;
    QAction *m_deleteAction = nullptr;
};
