#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QToolButton;

// One page of the main window. The window shows it through browse(), asks it
// to settle a pending change through leave() when the user goes elsewhere or
// closes the window, and keeps the window open while hasPendingChange() says
// a change survived that (a save the user chose and that failed).
class Page : public QWidget
{
public:
    using QWidget::QWidget;

    // Puts the page in browsing mode; the window then makes it the shown page.
    virtual void browse() = 0;
    // A page that asks nothing when left keeps these defaults.
    virtual void leave() {}
    virtual bool hasPendingChange() const { return false; }

protected:
    // Creates the page's action `name`: run through the general error handler
    // when it fires, and shown and run by `button` (if any), whose Alt key is
    // the letter after "&" in the text.
    QAction *addPageAction(const QString &name, const QString &text, const std::function<void()> &handler,
                           QToolButton *button = nullptr);
};
