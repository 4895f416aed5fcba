/*
 * Runs the launcher's main window: it logs a user on, enables the menus and module buttons that
 * user may use, and starts the module programs. LogOn checks name and password, obtains a ticket
 * and ends in ApplyRights, where the module controls are switched on or off. The session lives in
 * userName_, displayName_, level_, ticket_ and messages_. LogOff ends it and needs the connection
 * the session began on, so it has to run before the dataset changes.
 */
#include "zarn/launcher/MainMenu.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/base/WindowState.h"
#include "zarn/cm/PendEdt.h"
#include "zarn/cm/PendingRules.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/SecMenu.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Table.h"
#include "zarn/launcher/LauncherIcons.h"
#include "zarn/launcher/LogOn.h"
#include "zarn/launcher/MessageHist.h"
#include "zarn/launcher/MessagesWindow.h"
#include "zarn/launcher/ModuleLaunch.h"
#include "zarn/launcher/Notices.h"
#include "zarn/launcher/PickDataSet.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

namespace zarn::launcher {

namespace {

// A log-on ticket outlives any working day.
constexpr std::chrono::hours kTicketValidity{14};
// Menu number of module QX for "Change DataSet".
constexpr int kChangeDataSetRight = 25;

} // namespace

// Fixing the width sets minimum and maximum alike to the present width, so the window must have
// its final size before the lock goes on. Releasing has to undo both limits; QWIDGETSIZE_MAX is
// Qt's value for no upper limit.
void TLimitForm::setLockWidth(bool on)
{
    lockWidth_ = on;
    if (on)
        setFixedWidth(width());
    else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void TLimitForm::setLockHeight(bool on)
{
    lockHeight_ = on;
    if (on)
        setFixedHeight(height());
    else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

TfrmMainMenu::TfrmMainMenu(const QString &programFolder)
    : programFolder_(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
    setObjectName(QStringLiteral("TfrmMainMenu"));
    setWindowTitle(kLauncherTitle);
    // A data module that already exists is used and stays with its owner; only one made here is
    // freed with this window.
    if (!dmSys())
        ownDmSys_ = std::make_unique<TdmSys>();
    // An empty path marks a module that cannot be started: ApplyRights keeps its controls disabled
    // and ModuleClick returns at once.
    for (int i = 0; i < kModuleCount; ++i)
        programs_[size_t(i)] = ModuleProgramPath(i, programFolder_);
    buildMenus();
    buildButtons();
    // Needs the actions and buttons built above, since it switches them all; setStatusText in turn
    // has to wait until lblStatus exists.
    ApplyRights(kLoggedOff);
    statusBar()->setSizeGripEnabled(false);
    lblStatus = new QLabel(statusBar());
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // A permanent widget: a temporary message (a menu's empty hint) is shown
    // beside it, never in its place.
    statusBar()->addPermanentWidget(lblStatus, 1);
    setStatusText(QStringLiteral("Not logged on"));
    adjustSize();
    setLockWidth(true);
    setLockHeight(true);
    LoadFormPosition(this, QStringLiteral("MAIN"));
    CenterFormOnScreen(this);
}

TfrmMainMenu::~TfrmMainMenu()
{
    // Deleted by hand while ownDmSys_ still lives. Left to Qt, a child window goes in the base
    // class destructor, after the members and with them the connection it was given.
    delete messages_.data();
    withdrawTicket();
    SaveFormPosition(this, QStringLiteral("MAIN"));
}

void TfrmMainMenu::buildMenus()
{
    // Slots such as ChangeDataSet throw to report a refusal, and Qt does not support exceptions
    // that leave a slot, so each call is made inside ui::runGuarded.
    auto guarded = [this](QAction *a, void (TfrmMainMenu::*slot)()) {
        connect(a, &QAction::triggered, this, [this, slot] { ui::runGuarded([&] { (this->*slot)(); }); });
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    mniLogOn = file->addAction(QStringLiteral("&Log On"));
    mniLogOff = file->addAction(QStringLiteral("Log &Off"));
    mniChangePassword = file->addAction(QStringLiteral("&Change Password"));
    mniChangeDataSet = file->addAction(QStringLiteral("Change &DataSet"));
    file->addSeparator();
    mniExit = file->addAction(QStringLiteral("E&xit"));
    mniLogOn->setObjectName(QStringLiteral("mniLogOn"));
    mniLogOff->setObjectName(QStringLiteral("mniLogOff"));
    mniChangePassword->setObjectName(QStringLiteral("mniChangePassword"));
    mniChangeDataSet->setObjectName(QStringLiteral("mniChangeDataSet"));
    mniExit->setObjectName(QStringLiteral("mniExit"));
    guarded(mniLogOn, &TfrmMainMenu::LogOn);
    guarded(mniLogOff, &TfrmMainMenu::LogOff);
    guarded(mniChangePassword, &TfrmMainMenu::ChangePassword);
    guarded(mniChangeDataSet, &TfrmMainMenu::ChangeDataSet);
    connect(mniExit, &QAction::triggered, this, &QWidget::close);

    mnuModules = menuBar()->addMenu(QStringLiteral("&Modules"));
    for (int i = 0; i < kModuleCount; ++i) {
        QAction *a = mnuModules->addAction(QString::fromLatin1(ModuleTableEntry(i).menuCaption));
        // Swaps the first three letters of the button's name for mni, so a button named abcFoo
        // would give the action mniFoo.
        a->setObjectName(QStringLiteral("mni") + QString::fromLatin1(ModuleTableEntry(i).buttonName).mid(3));
        a->setData(i);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i, a] {
            a->setChecked(false); // the tick shows a running module only
            ui::runGuarded([&] { ModuleClick(i); });
        });
        moduleActions_[size_t(i)] = a;
    }
    // The ticks are worked out each time the menu opens, so nothing has to watch the programs in
    // between.
    connect(mnuModules, &QMenu::aboutToShow, this, &TfrmMainMenu::CheckModulesRunning);

    mnuSystem = menuBar()->addMenu(QStringLiteral("&System"));
    mniMessageHistory = mnuSystem->addAction(QStringLiteral("Message &History"));
    mniNewMessage = mnuSystem->addAction(QStringLiteral("&New Message"));
    mniShowMessages = mnuSystem->addAction(QStringLiteral("Show &Messages"));
    mniMessageHistory->setObjectName(QStringLiteral("mniMessageHistory"));
    mniNewMessage->setObjectName(QStringLiteral("mniNewMessage"));
    mniShowMessages->setObjectName(QStringLiteral("mniShowMessages"));
    guarded(mniMessageHistory, &TfrmMainMenu::ShowMessageHistory);
    guarded(mniNewMessage, &TfrmMainMenu::NewMessage);
    // Passes true because the user asked: an empty list is then reported, while the call made at
    // log-on stays silent.
    connect(mniShowMessages, &QAction::triggered, this, [this] { ui::runGuarded([this] { ShowMessagesWindow(true); }); });

    // No help file is installed; the items stay for the keyboard's sake.
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Contents"));
    help->addAction(QStringLiteral("&Search for Help On..."));
    help->addAction(QStringLiteral("&How to Use Help"));
    help->addSeparator();
    connect(help->addAction(QStringLiteral("&About...")), &QAction::triggered, this, [] { ui::runGuarded([] { ShowModuleAbout(); }); });
    connect(help->addAction(QStringLiteral("&Build Date")), &QAction::triggered, this, &TfrmMainMenu::showBuildDate);
}

void TfrmMainMenu::buildButtons()
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("pnlModules"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(10);
    const QList<int> &order = ModuleButtonOrder();
    for (int pos = 0; pos < order.size(); ++pos) {
        // The position decides only the place in the grid; the button is stored under its module
        // number. ApplyRights goes through buttons_ by that number, so the order has to name every
        // module once.
        const int i = order.at(pos);
        const ModuleEntry &m = ModuleTableEntry(i);
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(m.buttonName));
        b->setText(QString::fromLatin1(m.label));
        b->setToolTip(QString::fromLatin1(m.label));
        b->setAccessibleName(QString::fromLatin1(m.label));
        b->setIcon(ModuleIcon(i));
        b->setIconSize(QSize(48, 48));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(132, 84);
        b->setProperty("Tag", i);
        connect(b, &QToolButton::clicked, this, [this, i] { ui::runGuarded([&] { ModuleClick(i); }); });
        // Four to a row: position 5 goes to row 1, column 1, both counted from 0.
        grid->addWidget(b, pos / 4, pos % 4);
        buttons_[size_t(i)] = b;
    }
    setCentralWidget(panel);
}

// Opens only the Sys table, and only when it is not open yet; CheckLogOn and StorePassword open
// NAMES themselves. On false the user has already been told, and the caller must not go on to use
// the connection.
bool TfrmMainMenu::OpenSysAndNames()
{
    TdmSys *dm = dmSys();
    try {
        if (dm && dm->MainCon() && !dm->SysOpen())
            dm->Sys().open();
    } catch (const std::exception &) {
        // reported below
    }
    // Asked again after the attempt, so that a missing data module, a missing connection and a
    // failed open all end in the same message.
    if (!dm || !dm->MainCon() || !dm->SysOpen()) {
        ui::showMessage(ui::MessageKind::Error, 6000, LoadZarnResString(6000));
        return false;
    }
    return true;
}

// Moves the launcher to the dataset just picked. The old session is ended first, then the new
// dataset is opened and its version checked, and only then is a new log-on offered.
void TfrmMainMenu::ReInitialise()
{
    TdmSys *dm = dmSys();
    if (dm && dm->MainCon())
        dm->Sys().close();
    // Before OpenIniDataSet, so that the ticket is withdrawn through the connection it was issued
    // on.
    LogOff();
    setWindowTitle(OpenIniDataSet(kLauncherTitle));
    dm = dmSys();
    // A version that does not fit ends here with nobody logged on, as LogOff has already run.
    if (!dm->CheckModuleVersion(QStringLiteral("MN"), kBuiltInVersion)) {
        ui::showMessage(ui::MessageKind::Error, 6583, LoadZarnResString(6583));
        return;
    }
    WriteAutomaticNotices(*dm);
    LogOn();
}

void TfrmMainMenu::withdrawTicket()
{
    if (ticket_.isEmpty())
        return;
    // Emptied before the database is touched, so a later call finds nothing to do. closeEvent and
    // the destructor both come here when the window closes.
    const QString ticket = std::exchange(ticket_, QString());
    TdmSys *dm = dmSys();
    try {
        if (dm && dm->MainCon())
            WithdrawLogonTicket(*dm->MainCon(), ticket);
    } catch (const std::exception &) {
        // it expires by itself
    }
}

void TfrmMainMenu::LogOff()
{
    withdrawTicket();
    userName_.clear();
    displayName_.clear();
    ApplyRights(kLoggedOff);
    // The window belongs to the user and the connection that leave: the next
    // log-on, or the next dataset, gets a window of its own.
    if (TfrmMessages *w = messages_.data()) {
        // Let go before closing, so that ShowMessagesWindow cannot pick up the old user's window
        // again.
        messages_.clear();
        w->close();
    }
    setStatusText(QStringLiteral("Not logged on"));
}

void TfrmMainMenu::setStatusText(const QString &text)
{
    lblStatus->setText(text);
    lblStatus->setAccessibleName(text);
}

void TfrmMainMenu::LogOn()
{
    // Comes before the prompts, so cancelling either of them leaves nobody logged on. It also sets
    // level_ back, without which ApplyRights would skip a second user of the same level.
    LogOff();
    const QString user = LogOnPrompt(kUserNameQuestion, kLogOnCaption, false).left(kUserNameLength);
    if (user.isEmpty())
        return;
    const QString password = LogOnPrompt(kPasswordQuestion, kLogOnCaption, true).left(kPasswordLength);
    if (password.isEmpty())
        return;
    // Stays as constructed when the tables cannot be opened, and so takes the failure branch
    // below.
    LogOnUser result;
    if (OpenSysAndNames())
        result = launcher::CheckLogOn(dmSys()->MainCon(), user, password);
    if (!result.loggedOn()) {
        // Only a lock is named as such. An unknown name, a wrong password, an inactive user and an
        // empty level all come back from CheckLogOn alike and get the same words.
        if (result.lockedMinutes > 0)
            ui::showMessage(ui::MessageKind::Error, 19487,
                            FormatZarnMessage(19487, {user.trimmed().toUpper(), QString::number(result.lockedMinutes)}));
        else
            ui::showMessage(ui::MessageKind::Error, -1, QStringLiteral("Logon failed."));
        ApplyRights(kLoggedOff);
        return;
    }
    // A one-time password opens nothing but the choice of a new one;
    // declining, or a choice that is not stored, leaves nobody logged on.
    if (result.mustChange && !chooseNewPassword(result.userName, password))
        return;
    // The module programs started from here check this ticket.
    if (IsAccessLevel(result.level))
        ticket_ = IssueLogonTicket(*dmSys()->MainCon(), result.userName, QString(result.level), kTicketValidity);
    // Set before ApplyRights, which looks up the rights by userName_ and may open the messages
    // window for that user.
    userName_ = result.userName;
    displayName_ = result.displayName;
    dmSys()->MainCon()->setUserName(userName_);
    setStatusText(QStringLiteral("Logged on as %1").arg(displayName_.isEmpty() ? userName_ : displayName_));
    ApplyRights(result.level);
}

void TfrmMainMenu::ApplyRights(QChar level)
{
    // Rights are read only when the level changes. Two users in a row at level 9 still each get
    // their own, because LogOn passes through kLoggedOff in between.
    if (level == level_)
        return;
    // Set before the work below, since ShowMessagesWindow reads level_ to decide whether it may
    // create a window.
    level_ = level;
    if (IsAccessLevel(level)) {
        // Stays empty when the lookup fails; the error is shown, the user remains logged on, and
        // Change DataSet is disabled.
        QList<int> rights;
        try {
            rights = UserMenuRights(*dmSys()->MainCon(), QStringLiteral("QX"), userName_);
        } catch (const std::exception &e) {
            ui::showError(e);
        }
        mnuSystem->menuAction()->setEnabled(true);
        mnuModules->menuAction()->setEnabled(true);
        mniLogOff->setEnabled(true);
        mniChangePassword->setEnabled(true);
        mniChangeDataSet->setEnabled(rights.contains(kChangeDataSetRight));
        for (int i = 0; i < kModuleCount; ++i) {
            // Takes both a program that was found and the right to it; the button and the menu
            // item always agree.
            const bool on = !programs_[size_t(i)].isEmpty() && HoldsModuleRight(rights, i);
            buttons_[size_t(i)]->setEnabled(on);
            moduleActions_[size_t(i)]->setEnabled(on);
        }
        ShowMessagesWindow(false);
    } else if (level == kLoggedOff) {
        // Exit, Log On and Help are left alone, so a user who is logged off can still log on or
        // leave.
        mnuSystem->menuAction()->setEnabled(false);
        mnuModules->menuAction()->setEnabled(false);
        mniLogOff->setEnabled(false);
        mniChangePassword->setEnabled(false);
        mniChangeDataSet->setEnabled(false);
        for (int i = 0; i < kModuleCount; ++i) {
            buttons_[size_t(i)]->setEnabled(false);
            moduleActions_[size_t(i)]->setEnabled(false);
        }
    }
}

void TfrmMainMenu::ModuleClick(int index)
{
    // Checked again here, although the controls are disabled while nobody is logged on: the index
    // goes straight into programs_, and the level and names go to the program being started.
    if (index < 0 || index >= kModuleCount || !IsAccessLevel(level_))
        return;
    const QString program = programs_[size_t(index)];
    if (program.isEmpty())
        return;
    StartModule(program, ModuleArguments(level_, userName_, displayName_), ticket_);
}

void TfrmMainMenu::CheckModulesRunning()
{
    QStringList list;
    // A module without a program is simply unticked; the empty path is never passed to
    // IsProgramRunning.
    for (int i = 0; i < kModuleCount; ++i)
        moduleActions_[size_t(i)]->setChecked(!programs_[size_t(i)].isEmpty() &&
                                              IsProgramRunning(programs_[size_t(i)], list));
}

// Any empty answer, cancelling included, ends this without a message. Otherwise the user hears of
// success, of a new password that is too short, or gets one general warning for every other
// refusal.
void TfrmMainMenu::ChangePassword()
{
    const QString oldPassword = LogOnPrompt(16004, 16003, true).left(kPasswordLength);
    if (oldPassword.isEmpty())
        return;
    // A new password longer than the log-on takes is refused, not cut.
    const QString newPassword = LogOnPrompt(16005, 16003, true);
    if (newPassword.isEmpty())
        return;
    const QString again = LogOnPrompt(16006, 16003, true);
    if (again.isEmpty())
        return;
    // The length is judged only once both entries agree; abc and abd go on to the general warning
    // instead. The comparison minds upper and lower case although StorePassword stores upper case,
    // so Abc and abc are refused as well.
    if (newPassword == again && !acceptNewPasswordLength(newPassword))
        return;
    bool stored = false;
    // StorePassword checks the old password itself and returns false when it is wrong, when the
    // new one has a length it refuses, or while the name is locked.
    if (newPassword == again && OpenSysAndNames())
        stored = StorePassword(dmSys()->MainCon(), userName_, oldPassword, newPassword);
    if (stored)
        ui::showMessage(ui::MessageKind::Info, 16007, LoadZarnResString(16007));
    else
        ui::showMessage(ui::MessageKind::Warning, 16008, LoadZarnResString(16008));
}

bool TfrmMainMenu::acceptNewPasswordLength(const QString &newPassword)
{
    if (NewPasswordLongEnough(newPassword))
        return true;
    ui::showMessage(ui::MessageKind::Warning, 19486, FormatZarnMessage(19486, {QString::number(kNewPasswordMinLength)}));
    return false;
}

// Called in the middle of LogOn, after the one-time password was accepted but before the ticket is
// issued and userName_ is set, so a false result has no session to undo. The new password is
// compared with the old in upper case, as both are checked and stored that way: going from Start1
// to START1 would change nothing.
bool TfrmMainMenu::chooseNewPassword(const QString &userName, const QString &oneTimePassword)
{
    ui::showMessage(ui::MessageKind::Info, 16016, LoadZarnResString(16016));
    const QString newPassword = LogOnPrompt(16005, 16003, true);
    const QString again = newPassword.isEmpty() ? QString() : LogOnPrompt(16006, 16003, true);
    // The one-time password itself is not a choice.
    const bool chosen = !again.isEmpty() && newPassword == again && newPassword.toUpper() != oneTimePassword.toUpper();
    if (chosen && !acceptNewPasswordLength(newPassword)) {
        ApplyRights(kLoggedOff);
        return false;
    }
    // StorePassword also clears MustChange along with the new password, so the next log-on does
    // not come here again.
    bool stored = false;
    if (chosen && OpenSysAndNames())
        stored = StorePassword(dmSys()->MainCon(), userName, oneTimePassword, newPassword);
    if (stored) {
        ui::showMessage(ui::MessageKind::Info, 16007, LoadZarnResString(16007));
        return true;
    }
    ui::showMessage(ui::MessageKind::Warning, 16017, LoadZarnResString(16017));
    ApplyRights(kLoggedOff);
    return false;
}

// Nothing of the session is touched until a dataset has been picked; declining the question or
// leaving the picker keeps the user logged on.
void TfrmMainMenu::ChangeDataSet()
{
    if (!ui::confirm(16009, LoadZarnResString(16009)))
        return;
    // A running module still works with the present dataset and the ticket that ReInitialise would
    // withdraw, so the change is refused by an exception for ui::runGuarded to handle.
    if (AnyModuleRunning(programFolder_))
        throw EZarnException(6018);
    if (PickDataSet(this))
        ReInitialise();
}

// Keeps at most one messages window: an existing one is refreshed, otherwise one is made if
// somebody is logged on. It comes to the front only when it has rows.
void TfrmMainMenu::ShowMessagesWindow(bool showIfEmpty)
{
    if (messages_) {
        messages_->Refresh();
    } else if (IsAccessLevel(level_)) {
        messages_ = new TfrmMessages(dmSys()->MainCon(), userName_, level_, this);
    }
    if (messages_ && messages_->HasRows()) {
        messages_->show();
        messages_->raise();
        messages_->activateWindow();
        return;
    }
    // Reached with a window that has no rows or with none at all; deleting a null pointer does
    // nothing.
    delete messages_.data();
    if (showIfEmpty)
        ui::showMessage(ui::MessageKind::Info, 16011, LoadZarnResString(16011));
}

void TfrmMainMenu::NewMessage()
{
    if (!IsAccessLevel(level_))
        return;
    cm::TUserNames names;
    // Loaded before AddPendingDisplayFields is given the names. The fields and rules are in turn
    // attached before the table opens, so that they are in place when the new row is appended.
    names.load(*dmSys()->MainCon());
    db::Table pending(dmSys()->MainCon(), QStringLiteral("PENDING"));
    cm::AddPendingDisplayFields(pending, names);
    new cm::TPendingRules(pending);
    pending.open();
    pending.append();
    // The sender is the user who is logged on.
    pending[QStringLiteral("FROM")].setAsString(userName_);
    // Works directly on the row appended above, so pending has to stay open until the dialog has
    // ended.
    cm::TfrmPendEdt editor(pending, level_ == QLatin1Char('9'), this);
    editor.setWindowTitle(QStringLiteral("New Action"));
    CenterFormOnScreen(&editor);
    ui::prompter().runModal(editor);
    // Any state but Browse means that the row was not posted, for instance because the dialog was
    // cancelled; it is dropped before the table closes.
    if (pending.state() != db::DataSetState::Browse)
        pending.cancel();
    pending.close();
}

void TfrmMainMenu::ShowMessageHistory()
{
    if (!IsAccessLevel(level_))
        return;
    TfrmMessageHist hist(dmSys()->MainCon(), userName_, level_, this);
    ui::prompter().runModal(hist);
}

void TfrmMainMenu::showBuildDate()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The version is built in, but the date is when the program file on disk was last modified.
    const QString text = FormatZarnMessage(16010, {int(kBuiltInVersion.major), int(kBuiltInVersion.minor),
                                                               int(kBuiltInVersion.release), int(kBuiltInVersion.update)})
                         + QLatin1Char(' ') + QLocale().toString(program.lastModified().date(), QLocale::LongFormat);
    ui::showMessage(ui::MessageKind::Info, 16010, text);
}

// Exit and the window's own close button both end up here, so this one test covers them.
void TfrmMainMenu::closeEvent(QCloseEvent *e)
{
    // Not while a module program of this session runs; said, so a clerk
    // whose Exit does nothing knows why.
    if (AnyModuleRunning(programFolder_)) {
        e->ignore();
        ui::showMessage(ui::MessageKind::Info, 19492, LoadZarnResString(19492));
        return;
    }
    if (messages_)
        messages_->close();
    // Done while the connection is still there, and only once the close can no longer be refused
    // above; a refused close must leave the session's ticket in force.
    withdrawTicket();
    QMainWindow::closeEvent(e);
}

} // namespace zarn::launcher
