#include "zarn/base/ModuleShell.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/base/WindowState.h"
#include "zarn/common/SecMenu.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"
#include "zarn/ui/Unattended.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace zarn {

namespace {

// Asks every visible window of its own `main` owns (directly or through
// another) to close; false when one stays open.
bool CloseOwnedWindows(QWidget *main)
{
    // The windows of their own it owns, at any depth (the writer with
    // an unsaved letter over the form that opened it): the deepest are asked
    // first, so that none is asked twice through the one that owns it.
    std::vector<std::pair<int, QPointer<QWidget>>> owned;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w == main || !w->isVisible() || (type != Qt::Window && type != Qt::Dialog))
            continue;
        int depth = 0;
        QWidget *up = w->parentWidget();
        while (up && up != main) {
            up = up->parentWidget();
            ++depth;
        }
        if (up)
            owned.emplace_back(depth, w);
    }
    std::stable_sort(owned.begin(), owned.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[depth, w] : owned) {
        if (!w || !w->isVisible())
            continue;
        w->close();
        if (w && w->isVisible())
            return false;
    }
    return true;
}

ShellReportProvider g_reports;
TModuleMainWindow *g_current = nullptr;

constexpr int kPeriodPanelWidth = 58;
constexpr int kStatusReserve = 190;

QString latin(const char *s)
{
    return QString::fromLatin1(s);
}

// The children, the active one first as the user sees them, held so that
// one destroyed on the way is skipped.
QList<QPointer<QMdiSubWindow>> activeFirst(const QMdiArea &area)
{
    QList<QPointer<QMdiSubWindow>> children;
    for (QMdiSubWindow *child : area.subWindowList(QMdiArea::StackingOrder))
        children.prepend(child);
    return children;
}

} // namespace

void SetShellReportProvider(ShellReportProvider provider)
{
    g_reports = std::move(provider);
}

TModuleMainWindow::TModuleMainWindow(const ModuleMenuMap &map, const QString &caption, QWidget *parent)
    : QMainWindow(parent), map_(map)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(caption);
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_);
    // Made before the rights are applied, so that the start-up finds it.
    secMenu_ = new TKvoSecMenu(this);
    connect(secMenu_, &TKvoSecMenu::rightsApplied, this, &TModuleMainWindow::RefreshCommands);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    g_current = this;
    // An unattended script asks the one place that decides enabling before
    // it takes a command as off.
    ui::registerCommandWindow(*this, [this] { RefreshCommands(); });
    RefreshCommands();
    // The application told to quit ends exec without a close: the children
    // still store what they hold, while this window is whole.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TModuleMainWindow::EndChildren);
}

TModuleMainWindow::~TModuleMainWindow()
{
    DestroyChildren();
    // Nothing left reaches this part of the window through the tracking.
    for (const QMetaObject::Connection &c : std::as_const(tracking_))
        disconnect(c);
    tracking_.clear();
    if (g_current == this)
        g_current = nullptr;
}

TModuleMainWindow *TModuleMainWindow::Current()
{
    return g_current;
}

void TModuleMainWindow::buildMenus()
{
    for (const MenuItemDef &item : map_.items) {
        const QString name = latin(item.name);
        QMenu *parentMenu = menus_.value(latin(item.parent));
        if ((item.flags & (mfSeparator | mfColumnBreak)) && parentMenu)
            parentMenu->addSeparator();
        QAction *action = nullptr;
        if (item.kind == MenuKind::Menu) {
            auto *menu = new QMenu(QString::fromUtf8(item.caption), this);
            menu->setObjectName(name);
            if (parentMenu)
                parentMenu->addMenu(menu);
            else
                menuBar()->addMenu(menu);
            menus_.insert(name, menu);
            action = menu->menuAction();
        } else {
            action = new QAction(QString::fromUtf8(item.caption), this);
            if (parentMenu)
                parentMenu->addAction(action);
            else
                menuBar()->addAction(action);
            if (item.kind == MenuKind::Check || (item.flags & mfChecked)) {
                action->setCheckable(true);
                action->setChecked(item.flags & mfChecked);
            }
            connect(action, &QAction::triggered, this, [this, &item] { run(item); });
        }
        action->setObjectName(name);
        if (item.flags & mfHidden)
            action->setVisible(false);
        if (item.number != 0)
            SetMenuNumber(action, item.number);
        actions_.insert(name, action);
    }
}

void TModuleMainWindow::buildToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Toolbar"));
    toolbar_->setObjectName(QStringLiteral("pnlToolbar"));
    toolbar_->setMovable(false);
    // The button that lists the buttons a narrow window cannot show has no
    // caption of its own: a screen reader would read nothing.
    if (auto *more = toolbar_->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More buttons"));
    for (const ToolButtonDef &button : map_.buttons) {
        auto *action = new QAction(QString::fromUtf8(button.hint), this);
        action->setObjectName(latin(button.name));
        action->setToolTip(QString::fromUtf8(button.hint));
        toolbar_->addAction(action);
        actions_.insert(action->objectName(), action);
        const QString runs = latin(button.runs);
        // A button without a hint is named for a screen reader by the menu
        // item it runs; its tool tip stays empty.
        if (action->text().isEmpty())
            if (const MenuItemDef *item = map_.item(runs))
                if (QWidget *shown = toolbar_->widgetForAction(action))
                    shown->setAccessibleName(ui::plainCaption(QString::fromUtf8(item->caption)));
        const QString kind = latin(button.windowKind);
        connect(action, &QAction::triggered, this, [this, runs, kind] {
            if (!kind.isEmpty() && trackedWindow(kind))
                return;
            if (const MenuItemDef *item = map_.item(runs))
                run(*item);
        });
    }
}

void TModuleMainWindow::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("sbMain"));
    statusBar()->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(statusBar());
        panel->setObjectName(QStringLiteral("sbMainPanel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // 58 pixels, or what a period needs in this machine's font.
        if (i < 3)
            panel->setFixedWidth(qMax(kPeriodPanelWidth, panel->fontMetrics().horizontalAdvance(QStringLiteral(" GL : 0000 ")) +
                                                             2 * panel->frameWidth()));
        statusBar()->addWidget(panel);
        panels_.append(panel);
    }
    layoutStatusPanels();
}

QAction *TModuleMainWindow::action(const QString &name) const
{
    return actions_.value(name);
}

QMenu *TModuleMainWindow::menu(const QString &name) const
{
    return menus_.value(name);
}

QString TModuleMainWindow::UserName() const
{
    return CurrentModuleUser().userName;
}

void TModuleMainWindow::setHandler(const QString &name, std::function<void()> handler)
{
    handlers_.insert(name, std::move(handler));
    RefreshCommands();
}

void TModuleMainWindow::setCondition(const QString &name, std::function<bool()> condition)
{
    conditions_.insert(name, std::move(condition));
    RefreshCommands();
}

void TModuleMainWindow::ApplyRights()
{
    TdmSys *dm = dmSys();
    secMenu_->setConnection(dm ? dm->MainCon() : nullptr);
    secMenu_->setModule(map_.module);
    try {
        secMenu_->ApplyRights(UserName());
    } catch (const std::exception &) {
        // every secured item stays withheld
        RefreshCommands();
    }
}

bool TModuleMainWindow::itemAllowed(const MenuItemDef &item) const
{
    return map_.allows(item, [this](int menuNumber) { return secMenu_->IsGranted(menuNumber); });
}

bool TModuleMainWindow::itemAvailable(const MenuItemDef &item) const
{
    const QString target = latin(item.target);
    bool available = true;
    switch (item.kind) {
    case MenuKind::Menu:
        break;
    case MenuKind::Command:
        available = target.isEmpty() ? handlers_.contains(latin(item.name)) : ShellRoutineRegistered(target);
        break;
    case MenuKind::Report:
        available = !target.isEmpty() && g_reports.available && g_reports.available(target);
        break;
    case MenuKind::Check:
        available = !(item.flags & mfDisabled);
        break;
    case MenuKind::Window:
        available = target != QLatin1String(kWindowHelpFile);
        break;
    }
    if (!available)
        return false;
    if (*item.windowKind && trackedWindow(latin(item.windowKind)))
        return false;
    const auto condition = conditions_.constFind(latin(item.name));
    return condition == conditions_.constEnd() || (*condition)();
}

bool TModuleMainWindow::itemEnabled(const MenuItemDef &item) const
{
    for (const MenuItemDef *i = &item; i; i = map_.item(latin(i->parent)))
        if (!itemAvailable(*i))
            return false;
    return itemAllowed(item);
}

void TModuleMainWindow::RefreshCommands()
{
    for (const MenuItemDef &item : map_.items)
        if (QAction *a = action(latin(item.name)))
            a->setEnabled(itemEnabled(item));
    for (const ToolButtonDef &button : map_.buttons) {
        const MenuItemDef *follows = map_.item(latin(button.follows));
        const MenuItemDef *runs = map_.item(latin(button.runs));
        if (QAction *a = action(latin(button.name)))
            a->setEnabled(follows && runs && itemEnabled(*follows) && itemEnabled(*runs) &&
                          !(*button.windowKind && trackedWindow(latin(button.windowKind))));
    }
    emit commandsRefreshed();
}

void TModuleMainWindow::run(const MenuItemDef &item)
{
    // A command is run only while it may be (a shortcut or a script may ask
    // for a disabled one).
    if (!itemEnabled(item))
        return;
    const QString name = latin(item.name);
    ui::runGuarded([&] {
        if (const auto handler = handlers_.constFind(name); handler != handlers_.constEnd()) {
            const std::function<void()> work = *handler; // the handler may replace itself
            work();
            return;
        }
        switch (item.kind) {
        case MenuKind::Command:
            CallShellRoutine<void>(latin(item.target));
            break;
        case MenuKind::Report:
            g_reports.run(latin(item.target), this, UserName());
            break;
        case MenuKind::Window:
            runWindowCommand(latin(item.target));
            break;
        case MenuKind::Menu:
        case MenuKind::Check:
            break;
        }
    });
}

void TModuleMainWindow::runWindowCommand(const QString &command)
{
    if (command == QLatin1String(kWindowTile)) {
        mdi_->tileSubWindows();
    } else if (command == QLatin1String(kWindowCascade)) {
        mdi_->cascadeSubWindows();
    } else if (command == QLatin1String(kWindowArrange)) {
        // The minimised child windows line up along the bottom of the work area.
        int x = 0;
        for (QMdiSubWindow *w : mdi_->subWindowList())
            if (w->isMinimized()) {
                w->move(x, mdi_->viewport()->height() - w->height());
                x += w->width();
            }
    } else if (command == QLatin1String(kWindowToolbar)) {
        for (const MenuItemDef &item : map_.items)
            if (item.kind == MenuKind::Window && command == QLatin1String(item.target))
                toolbar_->setVisible(action(latin(item.name))->isChecked());
    } else if (command == QLatin1String(kWindowSize640)) {
        SetStartSize(this, 0);
    } else if (command == QLatin1String(kWindowSize800)) {
        SetStartSize(this, 1);
    } else if (command == QLatin1String(kWindowSize1024)) {
        SetStartSize(this, 2);
    } else if (command == QLatin1String(kWindowMainMenu)) {
        BringLauncherToFront();
    } else if (command == QLatin1String(kWindowAbout)) {
        ShowModuleAbout();
    } else if (command == QLatin1String(kWindowExit)) {
        close();
    }
}

void TModuleMainWindow::trackWindow(const QString &kind, QWidget *window)
{
    windows_.insert(kind, window);
    if (window)
        tracking_ << connect(window, &QObject::destroyed, this, [this, kind] {
            windows_.remove(kind);
            RefreshCommands();
        });
    RefreshCommands();
}

QMdiSubWindow *TModuleMainWindow::AddChildWindow(QWidget *form)
{
    QMdiSubWindow *child = mdi_->addSubWindow(form);
    child->setAttribute(Qt::WA_DeleteOnClose);
    // A form closed by its own command (OK) takes its frame with it; the
    // frame alone would stay as an empty window.
    connect(form, &QObject::destroyed, child, &QObject::deleteLater);
    return child;
}

QMdiSubWindow *TModuleMainWindow::ShowChildCentred(QWidget *form)
{
    QMdiSubWindow *child = AddChildWindow(form);
    child->show();
    const QSize area = mdi_->viewport()->size();
    child->move(std::max(0, (area.width() - child->width()) / 2), std::max(0, (area.height() - child->height()) / 2));
    return child;
}

bool TModuleMainWindow::CloseChildren()
{
    const QList<QPointer<QMdiSubWindow>> children = activeFirst(*mdi_);
    for (const QPointer<QMdiSubWindow> &child : std::as_const(children)) {
        if (child && !child->close())
            return false;
        delete child.data();
    }
    return true;
}

void TModuleMainWindow::EndChildren()
{
    // A refusal cannot keep a program that is ending: the others are still
    // asked, then all go.
    const QList<QPointer<QMdiSubWindow>> children = activeFirst(*mdi_);
    for (const QPointer<QMdiSubWindow> &child : std::as_const(children))
        if (child)
            child->close();
    DestroyChildren();
}

void TModuleMainWindow::DestroyChildren()
{
    const QList<QPointer<QMdiSubWindow>> children = activeFirst(*mdi_);
    for (const QPointer<QMdiSubWindow> &child : std::as_const(children))
        delete child.data();
}

QWidget *TModuleMainWindow::trackedWindow(const QString &kind) const
{
    return windows_.value(kind).data();
}

TModuleMainWindow::PostingGuard::PostingGuard(TModuleMainWindow &window)
    : window_(&window)
{
    ++window.postingCalls_;
}

TModuleMainWindow::PostingGuard::~PostingGuard()
{
    if (window_)
        --window_->postingCalls_;
}

QString TModuleMainWindow::statusText(int panel) const
{
    return panels_.value(panel) ? panels_.value(panel)->text() : QString();
}

int TModuleMainWindow::statusWidth(int panel) const
{
    return panels_.value(panel) ? panels_.value(panel)->width() : 0;
}

void TModuleMainWindow::RefreshStatus()
{
    TdmSys *dm = dmSys();
    if (!dm || !dm->SysOpen())
        return;
    ui::runGuarded([&] {
        dm->Sys().refresh();
        panels_[0]->setText(QStringLiteral(" AP : ") + dm->Sys()[QStringLiteral("APPERIOD")].asString());
        panels_[1]->setText(QStringLiteral(" AR : ") + dm->Sys()[QStringLiteral("ARPERIOD")].asString());
        panels_[2]->setText(QStringLiteral(" GL : ") + dm->Sys()[QStringLiteral("GLPERIOD")].asString());
    });
}

void TModuleMainWindow::layoutStatusPanels()
{
    if (panels_.size() < 4)
        return;
    const int used = panels_[0]->width() + panels_[1]->width() + panels_[2]->width();
    panels_[3]->setFixedWidth(qMax(0, width() - used - kStatusReserve));
}

void TModuleMainWindow::closeEvent(QCloseEvent *event)
{
    // A modal window open over this one is asked first, through its own
    // close rule; one that stays open keeps the program.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (modal == this)
            break;
        const QPointer<QWidget> asked(modal);
        modal->close();
        if (asked && asked->isVisible()) {
            event->ignore();
            return;
        }
    }
    if (!CloseOwnedWindows(this)) {
        event->ignore();
        return;
    }
    if (!CanClose() || !CloseChildren()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TModuleMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutStatusPanels();
}

bool TModuleMainWindow::toolbarShown() const
{
    // Before the window is first shown only an explicit hide counts.
    return !(toolbar_->isHidden() && toolbar_->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void TModuleMainWindow::showEvent(QShowEvent *event)
{
    // The toolbar's saved state was applied before the window was shown.
    for (const MenuItemDef &item : map_.items)
        if (item.kind == MenuKind::Window && QLatin1String(item.target) == QLatin1String(kWindowToolbar))
            action(latin(item.name))->setChecked(toolbarShown());
    QMainWindow::showEvent(event);
    RefreshStatus();
}

bool TModuleMainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        RefreshStatus();
    return QMainWindow::event(event);
}

} // namespace zarn
