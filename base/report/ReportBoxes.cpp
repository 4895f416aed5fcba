/*
 * Opens each feedback box in a constructor and closes it in the destructor, so an exception
 * leaving a page loop closes it too. A per-object timer limits how often Cancel is looked at.
 */
#include "ReportBoxes.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/common/ZarnException.h"

#include <QApplication>
#include <algorithm>

namespace zarn::reportdetail {

namespace {

// Looking at the boxes more often than this only slows long outputs down.
constexpr int kPollMs = 40;

bool due(QElapsedTimer &sincePoll)
{
    // An unstarted timer is invalid, so the first call is due at once.
    if (sincePoll.isValid() && sincePoll.elapsed() < kPollMs)
        return false;
    sincePoll.start();
    return true;
}

} // namespace

PleaseWaitScope::PleaseWaitScope(const QString &message)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PleaseWait(message);
}

PleaseWaitScope::~PleaseWaitScope()
{
    PleaseWaitEnd();
    QApplication::restoreOverrideCursor();
}

StatusBox::StatusBox(const QString &caption)
{
    Cancel_RunCaption(caption, QString());
}

StatusBox::~StatusBox()
{
    Cancel_Close();
}

void StatusBox::setText(const QString &text)
{
    Cancel_Run(text);
}

void StatusBox::throwIfCancelled()
{
    if (due(sincePoll_) && Cancel_bIsCanceled())
        throw EZarnException(3149);
}

// A maximum of at least 1 keeps the division in update from dividing by zero.
WorkingScope::WorkingScope(const QString &caption, int maximum)
    : maximum_(std::max(1, maximum)), scaledMaximum_(std::min(maximum_, 65535))
{
    ShowWorking(caption, scaledMaximum_);
}

WorkingScope::~WorkingScope()
{
    WorkingEnd();
}

bool WorkingScope::update(int position)
{
    // Between polls the gauge stays put and only the cancel state is returned.
    if (!due(sincePoll_))
        return bCancel();
    // The product needs 64 bits; position 50000 of 100000 gives 32767.
    return UpdateWorking(int(qint64(position) * scaledMaximum_ / maximum_));
}

} // namespace zarn::reportdetail
