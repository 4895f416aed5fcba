#include "zarn/ui/BusyProgress.h"

#include "zarn/db/Connection.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>

namespace zarn::ui {

namespace {

// Shown after the first second only: short waits pass unnoticed.
constexpr int kShowAfterMs = 1000;

bool showWait(int waitedMs, int limitMs)
{
    static QPointer<QProgressDialog> box;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    // A background thread's connection waits without a box: widgets belong
    // to the program's main thread.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return true;
    if (waitedMs < 0) { // the wait is over
        if (box)
            box->hide();
        return true;
    }
    if (waitedMs < kShowAfterMs)
        return true;
    if (!box) {
        box = new QProgressDialog(QStringLiteral("Another program is writing to the dataset. Waiting for it to finish..."),
                                  QStringLiteral("Stop Waiting"), 0, 100);
        box->setObjectName(QStringLiteral("BusyWaitProgress"));
        box->setWindowTitle(QStringLiteral("Please Wait"));
        box->setMinimumDuration(0);
        box->setAutoReset(false);
        box->setAutoClose(false);
    }
    if (!box->isVisible()) {
        box->reset();
        box->show();
    }
    box->setValue(int(qint64(waitedMs) * 100 / qMax(1, limitMs)));
    QCoreApplication::processEvents();
    return !box->wasCanceled();
}

} // namespace

void installBusyWaitProgress()
{
    db::BusyWait wait = db::Connection::busyWait();
    wait.progress = showWait;
    db::Connection::setBusyWait(wait);
}

} // namespace zarn::ui
