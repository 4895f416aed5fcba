#pragma once
// The launcher's main window: the module buttons, log on and log off, the
// change of password and of dataset, the automatic notices and the
// messages.

#include "zarn/launcher/MessagesWindow.h"

#include <QChar>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class QMenu;
class QToolButton;

class QLabel;

namespace zarn {
class TdmSys;
}

namespace zarn::launcher {


// A main window whose width and height can be locked to their current size.
class TLimitForm : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(bool LockWidth READ LockWidth WRITE setLockWidth)
    Q_PROPERTY(bool LockHeight READ LockHeight WRITE setLockHeight)
public:
    using QMainWindow::QMainWindow;
    bool LockWidth() const { return lockWidth_; }
    bool LockHeight() const { return lockHeight_; }
    void setLockWidth(bool on);
    void setLockHeight(bool on);

private:
    bool lockWidth_ = false;
    bool lockHeight_ = false;
};

class TfrmMainMenu : public TLimitForm {
    Q_OBJECT
public:
    // `programFolder`: where the module programs are looked for (the
    // launcher's own folder unless a test says otherwise).
    explicit TfrmMainMenu(const QString &programFolder = {});
    ~TfrmMainMenu() override;

    // Brings the window to the dataset of the settings file: caption,
    // connection, log off, version check, automatic notices and log on.
    void ReInitialise();

    void LogOn();
    void LogOff();
    void ChangePassword();
    void ChangeDataSet();
    void ApplyRights(QChar level);
    void ModuleClick(int index);
    void CheckModulesRunning();
    void ShowMessagesWindow(bool showIfEmpty);
    void NewMessage();
    void ShowMessageHistory();

    const QString &UserName() const { return userName_; }
    const QString &DisplayName() const { return displayName_; }
    QChar AccessLevel() const { return level_; }
    const QString &LogonTicket() const { return ticket_; }
    TfrmMessages *MessagesWindow() const { return messages_; }
    // The program found for a module row; empty when none was.
    QString ModuleProgram(int index) const { return programs_.at(size_t(index)); }

    QToolButton *ModuleButton(int index) const { return buttons_.at(size_t(index)); }
    QAction *ModuleAction(int index) const { return moduleActions_.at(size_t(index)); }
    QMenu *mnuModules;
    QMenu *mnuSystem;
    QAction *mniLogOn;
    QAction *mniLogOff;
    QAction *mniChangePassword;
    QAction *mniChangeDataSet;
    QAction *mniExit;
    QAction *mniMessageHistory;
    QAction *mniNewMessage;
    QAction *mniShowMessages;
    // The status line: who is logged on, kept until log-off (menus' hints
    // and other passing messages do not replace it).
    QLabel *lblStatus;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void buildMenus();
    void buildButtons();
    bool OpenSysAndNames();
    // The prompts of "&Change Password" for a user logging on with a
    // one-time password; false (logged off) when no new password is stored.
    bool chooseNewPassword(const QString &userName, const QString &oneTimePassword);
    // False, having said why (19486), for a new password shorter than the
    // shortest a user may choose.
    bool acceptNewPasswordLength(const QString &newPassword);
    void withdrawTicket();
    void showBuildDate();
    void setStatusText(const QString &text);

    QString programFolder_;
    std::unique_ptr<TdmSys> ownDmSys_;
    std::array<QString, 12> programs_;
    std::array<QToolButton *, 12> buttons_{};
    std::array<QAction *, 12> moduleActions_{};
    QString userName_;
    QString displayName_;
    QChar level_;
    QString ticket_;
    QPointer<TfrmMessages> messages_;
};

} // namespace zarn::launcher
