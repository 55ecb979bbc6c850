#include "app/UVisual.h"

#include "app/GeneralErrorHandler.h"
#include "app/ReportDialogRouting.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"

#include <QAction>
#include <QCloseEvent>
#include <QToolButton>

#include <algorithm>

TfrmVestamar::TfrmVestamar(TDataModule2 *dataModule, QWidget *parent)
    : QMainWindow(parent), dm(dataModule)
{
    ui.setupUi(this);
    routeReportDialogs();
    setupPages();
    setupMenus();
    FormCreate();
}

TfrmVestamar::~TfrmVestamar() = default;

void TfrmVestamar::FormCreate()
{
    GoEmpresaExecute();
    setWindowTitle(QStringLiteral("Vestamar v2.1"));
}

QAction *TfrmVestamar::makeAction(const QString &name, const QString &text, Handler handler,
                                  QToolButton *button)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    addAction(action);
    if (handler)
        connectHandler(action, handler);
    if (button)
        button->setDefaultAction(action);
    return action;
}

void TfrmVestamar::connectHandler(QAction *action, Handler handler)
{
    connect(action, &QAction::triggered, this, [this, handler] {
        runGuarded([this, handler] { (this->*handler)(); });
    });
}

// Leaving the window is leaving its page: a pending change gets its question.
// When the user chose to save and the save failed, the window stays open with
// the change still there, rather than losing it.
void TfrmVestamar::closeEvent(QCloseEvent *event)
{
    if (m_shownPage < 0 || !m_pages[m_shownPage].hide) {
        event->accept();
        return;
    }
    const PageEntry &page = m_pages[m_shownPage];
    runGuarded([this, &page] { (this->*page.hide)(); });
    const bool stillPending = std::any_of(page.guarded.begin(), page.guarded.end(),
                                          [](DataSource *source) { return source->dataset()->isEditing(); });
    if (stillPending)
        event->ignore();
    else
        event->accept();
}
