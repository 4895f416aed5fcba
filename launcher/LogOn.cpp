#include "zarn/launcher/LogOn.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/cm/PendingRules.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QThread>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::launcher {

namespace {

void closeQuietly(db::DataSet &ds)
{
    try {
        ds.close();
    } catch (...) {
        // only releases
    }
}

// The NAMES table standing on the user's row; false when there is none.
bool openUser(db::Table &names, const QString &userName)
{
    names.open();
    return FindFieldValue(names[QStringLiteral("USERNAME")], userName.trimmed(), true);
}

// Tries that fail before the waits begin.
constexpr int kFreeTries = 3;
constexpr std::chrono::milliseconds kLongestDelay{30000};

void sleepWithEvents(std::chrono::milliseconds delay)
{
    // An unattended run has no window to keep painted, and turning its event
    // loop would let the script's idle driver take the line meant for what
    // comes after the wait (a `quit` taken here ends nothing).
    const bool unattended = dynamic_cast<ui::ScriptedPrompter *>(&ui::prompter()) != nullptr;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < delay.count()) {
        if (!unattended)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(50);
    }
}

LogOnWaitFunction &logOnWait()
{
    static LogOnWaitFunction wait = sleepWithEvents;
    return wait;
}

QString failKey(const QString &userName)
{
    return userName.trimmed().toUpper().left(kUserNameLength);
}

int failedTries(db::Connection &con, const QString &key)
{
    return con.scalar(QStringLiteral("SELECT FAILS FROM LOGONFAILS WHERE USERNAME = :U"), {{QStringLiteral("U"), key}}).toInt();
}

// Times are kept as UTC wall-clock text and compared in the statement, as
// the log-on tickets' are.
QString utcText(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Whether `key` is locked at `moment`: enough failures in a row, the last
// within the lock's time before it.
bool lockedAt(db::Connection &con, const QString &key, const QDateTime &moment)
{
    return con.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGONFAILS WHERE USERNAME = :U AND FAILS >= :N AND LASTFAIL > :Since"),
                      {{QStringLiteral("U"), key},
                       {QStringLiteral("N"), kLogOnLockTries},
                       {QStringLiteral("Since"), utcText(moment.addSecs(-kLogOnLockTime.count() * 60))}})
               .toInt()
           > 0;
}

// The whole minutes the lock on `key` still lasts; 0 when there is none. A
// lock that has run out is taken away, so that the count starts again.
int lockedMinutes(db::Connection &con, const QString &key)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!lockedAt(con, key, now)) {
        con.execute(QStringLiteral("DELETE FROM LOGONFAILS WHERE USERNAME = :U AND FAILS >= :N"),
                    {{QStringLiteral("U"), key}, {QStringLiteral("N"), kLogOnLockTries}});
        return 0;
    }
    int minutes = 1;
    while (minutes < kLogOnLockTime.count() && lockedAt(con, key, now.addSecs(minutes * 60)))
        ++minutes;
    return minutes;
}

// Every member of group 0 gets a message from "Admin" naming the locked
// user.
void tellAdministrators(db::Connection &con, const QString &key)
{
    db::Query q(con.shared_from_this(), QStringLiteral("SELECT USERNAME FROM LEVELS WHERE \"GROUP\" = 0 ORDER BY USERNAME"));
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q[QStringLiteral("USERNAME")].asString().trimmed();
    q.close();
    for (const QString &admin : std::as_const(names)) {
        cm::PendingMessage m;
        m.to = admin;
        m.from = QStringLiteral("Admin");
        m.action = FormatZarnMessage(19488, {key, QString::number(kLogOnLockTries)});
        m.notes = FormatZarnMessage(19489, {key, QString::number(kLogOnLockTime.count())});
        cm::InsertPendingMessage(con, m);
    }
}

void recordFailure(db::Connection &con, const QString &key)
{
    const db::Params p{{QStringLiteral("U"), key}, {QStringLiteral("Now"), utcText(QDateTime::currentDateTimeUtc())}};
    const QString bump = QStringLiteral("UPDATE LOGONFAILS SET FAILS = FAILS + 1, LASTFAIL = :Now WHERE USERNAME = :U");
    // The count read back inside the unit that raised it is this try's own,
    // so that of two programs failing at once exactly one locks the user
    // and tells the administrators.
    db::Transaction tx(con);
    if (con.execute(bump, p) == 0
        // Another try of the same name may insert the row at the same moment.
        && !con.executeIgnoringError(QStringLiteral("INSERT INTO LOGONFAILS (USERNAME, FAILS, LASTFAIL) VALUES (:U, 1, :Now)"), p))
        con.execute(bump, p);
    if (failedTries(con, key) == kLogOnLockTries)
        tellAdministrators(con, key);
    tx.commit();
}

// A hash to check typed passwords against when the user does not exist, so
// that an unknown name costs what a wrong password costs.
const QString &standInHash()
{
    static const QString hash = EncodePassword(QStringLiteral("no such user"));
    return hash;
}

} // namespace

std::chrono::milliseconds LogOnDelay(int failures)
{
    if (failures < kFreeTries)
        return std::chrono::milliseconds(0);
    const int doublings = qMin(failures - kFreeTries, 5);
    return qMin(std::chrono::milliseconds(1000LL << doublings), kLongestDelay);
}

LogOnWaitFunction SetLogOnWait(LogOnWaitFunction wait)
{
    return std::exchange(logOnWait(), wait ? std::move(wait) : LogOnWaitFunction(sleepWithEvents));
}

TfrmLogOn::TfrmLogOn(const QString &prompt, bool password, const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmLogOn"));
    setWindowTitle(caption);
    gbPrompt = new QGroupBox(prompt);
    edText = new QLineEdit;
    edText->setAccessibleName(prompt);
    if (password)
        edText->setEchoMode(QLineEdit::Password);
    (new QVBoxLayout(gbPrompt))->addWidget(edText);
    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnCancel = new QPushButton(LoadZarnResString(2001));
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnOK->setDefault(true);
    bbnOK->setEnabled(false);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(gbPrompt, 1);
    layout->addLayout(buttons);
    setFixedWidth(340);
    connect(edText, &QLineEdit::textChanged, this, [this](const QString &t) { bbnOK->setEnabled(!t.isEmpty()); });
    connect(edText, &QLineEdit::returnPressed, this, [this] {
        if (bbnOK->isEnabled())
            accept();
    });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    CenterFormOnScreen(this);
    edText->setFocus();
}

QString TfrmLogOn::text() const
{
    return edText->text();
}

QString LogOnPrompt(int promptNumber, int captionNumber, bool password)
{
    ui::Prompter &p = ui::prompter();
    if (password)
        return p.inputPassword(promptNumber, LoadZarnResString(captionNumber), LoadZarnResString(promptNumber))
            .value_or(QString());
    if (dynamic_cast<ui::WidgetPrompter *>(&p)) {
        TfrmLogOn form(LoadZarnResString(promptNumber), false, LoadZarnResString(captionNumber),
                       ui::dialogOwner());
        return p.runModal(form) == QDialog::Accepted ? form.text() : QString();
    }
    return p.inputText(promptNumber, LoadZarnResString(captionNumber), LoadZarnResString(promptNumber)).value_or(QString());
}

bool FindFieldValue(db::Field &field, const QString &value, bool ignoreCase)
{
    db::LocateOptions options;
    options.caseInsensitive = ignoreCase;
    return field.dataSet().locate(field.name(), {value}, options);
}

LogOnUser CheckLogOn(const db::ConnectionPtr &con, const QString &userName, const QString &password)
{
    const QString key = failKey(userName);
    // Locked: no password is looked at and nothing is counted until the
    // lock has run out, in whichever program the tries come.
    if (const int minutes = lockedMinutes(*con, key); minutes > 0) {
        LogOnUser locked;
        locked.lockedMinutes = minutes;
        return locked;
    }
    if (const auto delay = LogOnDelay(failedTries(*con, key)); delay.count() > 0)
        logOnWait()(delay);

    db::Table names(con, QStringLiteral("NAMES"));
    LogOnUser user;
    const bool found = openUser(names, userName);
    const QString hash = found ? names[QStringLiteral("PASSWORD")].asString() : standInHash();
    const bool passwordMatches = VerifyPassword(password.toUpper(), hash) && found;
    if (passwordMatches) {
        const QString level = names[QStringLiteral("ACLEVEL")].asString();
        if (!names[QStringLiteral("InActive")].asBoolean() && !level.isEmpty()) {
            user.level = level.at(0);
            user.userName = names[QStringLiteral("USERNAME")].asString().left(kUserNameLength);
            user.displayName = names[QStringLiteral("DISPLAYNM")].asString().left(kDisplayNameLength);
            user.mustChange = names[QStringLiteral("MustChange")].asBoolean();
        }
    }
    closeQuietly(names);
    if (user.loggedOn())
        con->execute(QStringLiteral("DELETE FROM LOGONFAILS WHERE USERNAME = :U"), {{QStringLiteral("U"), key}});
    else
        recordFailure(*con, key);
    return user;
}

bool StorePassword(const db::ConnectionPtr &con, const QString &userName, const QString &oldPassword,
                   const QString &newPassword)
{
    if (!NewPasswordLongEnough(newPassword) || lockedMinutes(*con, failKey(userName)) > 0)
        return false;
    db::Table names(con, QStringLiteral("NAMES"));
    bool stored = false;
    try {
        if (PasswordLengthFits(newPassword) && openUser(names, userName)
            && VerifyPassword(oldPassword.toUpper(), names[QStringLiteral("PASSWORD")].asString())) {
            names.edit();
            names[QStringLiteral("PASSWORD")].setAsString(EncodePassword(newPassword.toUpper()));
            names[QStringLiteral("MustChange")].setAsBoolean(false);
            names.post();
            stored = true;
        }
    } catch (...) {
        closeQuietly(names);
        throw;
    }
    closeQuietly(names);
    return stored;
}

} // namespace zarn::launcher
