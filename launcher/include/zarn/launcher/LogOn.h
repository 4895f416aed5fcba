#pragma once
// Log on, passwords and the launcher's own user: the log-on prompt form, the
// check of a typed user name and password against NAMES (Argon2id hashes of
// the upper-cased password), and the change of the user's own password.

#include "zarn/base/KvoUtil.h"
#include "zarn/db/Connection.h"
#include "zarn/db/DataSet.h"

#include <QChar>
#include <QDialog>
#include <QString>
#include <chrono>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zarn::launcher {

// Longest user name the prompt takes; more is dropped. (The password's is
// kPasswordLength of the base kit.)
inline constexpr int kUserNameLength = 10;
inline constexpr int kDisplayNameLength = 30;
// The level of nobody logged on.
inline constexpr QChar kLoggedOff = QLatin1Char('X');
// The log-on's two questions (message numbers), asked in this order under
// the caption kLogOnCaption; a scripted run or a test waits for the first.
inline constexpr int kUserNameQuestion = 16000;
inline constexpr int kPasswordQuestion = 16001;
inline constexpr int kLogOnCaption = 16002;

// The prompt dialog "System Logon": one edit under the prompt, OK and Cancel.
class TfrmLogOn : public QDialog {
    Q_OBJECT
public:
    TfrmLogOn(const QString &prompt, bool password, const QString &caption, QWidget *parent = nullptr);
    QString text() const;

    QGroupBox *gbPrompt;
    QLineEdit *edText;
    QPushButton *bbnOK;
    QPushButton *bbnCancel;
};

// Asks through the prompt service: message `promptNumber` under caption
// `captionNumber`. Empty text when cancelled. A password is the service's
// password question (echo off, never logged); other texts show TfrmLogOn
// over the active window. Scripted runs answer both with `text <value>`.
QString LogOnPrompt(int promptNumber, int captionNumber, bool password);

// The first row of the field's dataset whose field equals `value` (both
// upper-cased when `ignoreCase`); true when found, the dataset standing on it.
bool FindFieldValue(db::Field &field, const QString &value, bool ignoreCase);

// The outcome of a log-on check.
struct LogOnUser {
    QChar level = kLoggedOff; // the first character of ACLEVEL; 'X' when refused
    QString userName;         // as stored, at most 10 characters
    QString displayName;      // at most 30 characters
    // The password was set for one log-on (a new or reset user): a new one
    // must be chosen before anything else.
    bool mustChange = false;
    // Refused because the name is locked: the whole minutes the lock lasts.
    int lockedMinutes = 0;
    bool loggedOn() const { return level != kLoggedOff; }
};

// Failed tries in a row that lock a name, and how long the lock lasts.
inline constexpr int kLogOnLockTries = 5;
inline constexpr std::chrono::minutes kLogOnLockTime{5};
// The shortest password a user may choose; passwords set before keep working.
inline constexpr int kNewPasswordMinLength = 8;
inline bool NewPasswordLongEnough(const QString &password)
{
    return password.size() >= kNewPasswordMinLength;
}

// Checks a typed user name (any case) and password against NAMES: an unknown
// or inactive user, a wrong password or an empty level gives 'X', alike in
// answer and in the work done. Failed tries in a row are counted per typed
// name in LOGONFAILS, in the dataset, so that every program (every launcher,
// on every workstation) counts and honours them alike: after a few, each try
// first waits LogOnDelay of the count; the kLogOnLockTries-th locks the name
// for kLogOnLockTime (the members of group 0 get a message saying so), and
// while it lasts every try is refused unlooked-at with lockedMinutes set. A
// successful log-on clears the count.
LogOnUser CheckLogOn(const db::ConnectionPtr &con, const QString &userName, const QString &password);

// The wait before a try after `failures` failed tries in a row: none for the
// first few, then doubling from one second up to half a minute.
std::chrono::milliseconds LogOnDelay(int failures);
// How the wait is spent (tests record it instead); the default sleeps in
// short steps with the event loop turning. Answers the previous one.
using LogOnWaitFunction = std::function<void(std::chrono::milliseconds)>;
LogOnWaitFunction SetLogOnWait(LogOnWaitFunction wait);

// Stores a new password for the user when `oldPassword` is the stored one,
// the name is not locked, and the new one is no shorter than
// kNewPasswordMinLength and no longer than the log-on takes (kPasswordLength);
// false (nothing stored) otherwise. A stored password is the user's own: a
// one-time password's must-change mark goes with it.
bool StorePassword(const db::ConnectionPtr &con, const QString &userName, const QString &oldPassword,
                   const QString &newPassword);

} // namespace zarn::launcher
