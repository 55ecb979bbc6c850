#pragma once

#include <QWidget>

#include <functional>

class Dataset;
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
    // Reads again what the page shows, so that what other users stored
    // appears, staying on the current record (by its key) and on what is
    // selected. Refused with a message while a change is pending.
    virtual void refresh();

protected:
    // What refresh() reads again: the page's datasets, masters before their
    // details; none by default.
    virtual QList<Dataset *> shownDatasets() const { return {}; }

    // Creates the page's action `name`: run through the general error handler
    // when it fires, and shown and run by `button` (if any), whose Alt key is
    // the letter after "&" in the text.
    QAction *addPageAction(const QString &name, const QString &text, const std::function<void()> &handler,
                           QToolButton *button = nullptr);
};
