// The program-wide please-wait, progress and status boxes.
#include "zarn/base/SmallDialogs.h"

#include "DialogSupport.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn {

namespace {

// A box that only the program closes: no close button of its own.
constexpr Qt::WindowFlags kBoxFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

QPointer<TfrmPlsWait> g_plsWait;
QPointer<TfrmWorking> g_working;
QPointer<TfrmCancel> g_cancel;
// Since the progress box's gauge last moved; invalid until a run's first step.
QElapsedTimer g_workingServed;
constexpr qint64 kWorkingServeMs = 40;

void showBox(QDialog *box)
{
    box->show();
    box->raise();
}

// Lets the box paint; user input waits for the caller's own loop.
void paintNow()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Lets the box paint and take a click on Cancel.
void serviceNow()
{
    QCoreApplication::processEvents();
}

// Freed once control is back in an event loop: the box may be ending from
// inside its own Cancel handler.
template <typename Box>
void freeBox(QPointer<Box> &box)
{
    if (!box)
        return;
    box->hide();
    box->deleteLater();
    box.clear();
}

} // namespace

// ---- please wait -------------------------------------------------------------

TfrmPlsWait::TfrmPlsWait(QWidget *parent) : QDialog(parent, kBoxFlags)
{
    setObjectName(QStringLiteral("frmPlsWait"));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    gbPleaseWait = new QGroupBox(LoadZarnResString(5003), this);
    gbPleaseWait->setObjectName(QStringLiteral("gbPleaseWait"));
    lblStatus = new QLabel(gbPleaseWait);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setMinimumWidth(256);
    auto *inner = new QVBoxLayout(gbPleaseWait);
    inner->addWidget(lblStatus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(gbPleaseWait);
}

void PleaseWait(const QString &msg)
{
    const bool created = !g_plsWait;
    if (created)
        g_plsWait = new TfrmPlsWait(detail::dialogOwner());
    g_plsWait->lblStatus->setText(msg);
    g_plsWait->adjustSize();
    if (created)
        CenterFormOnScreen(g_plsWait);
    showBox(g_plsWait);
    paintNow();
}

void PleaseWaitEnd()
{
    freeBox(g_plsWait);
}

TfrmPlsWait *PleaseWaitBox()
{
    return g_plsWait;
}

// ---- progress with Cancel ------------------------------------------------------

TfrmWorking::TfrmWorking(QWidget *parent) : QDialog(parent, kBoxFlags)
{
    setObjectName(QStringLiteral("frmWorking"));
    gageWorking = new QProgressBar(this);
    gageWorking->setObjectName(QStringLiteral("gageWorking"));
    gageWorking->setFixedSize(200, 16);
    gageWorking->setTextVisible(false);
    bbnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gageWorking, 0, Qt::AlignHCenter);
    layout->addWidget(bbnCancel, 0, Qt::AlignHCenter);
    connect(bbnCancel, &QPushButton::clicked, this, [this] {
        cancelled = true;
        if (onCancel)
            onCancel();
    });
}

void ShowWorking(const QString &caption, int max)
{
    ShowWorking(caption, max, {});
}

void ShowWorking(const QString &caption, int max, std::function<void()> onCancel)
{
    if (!g_working) {
        g_working = new TfrmWorking(detail::dialogOwner());
        g_working->adjustSize();
        CenterForm(g_working);
    }
    g_working->setWindowTitle(caption);
    g_working->gageWorking->setRange(0, std::clamp(max, 0, 65535));
    g_working->gageWorking->setValue(0);
    g_workingServed.invalidate();
    if (onCancel)
        g_working->onCancel = std::move(onCancel);
    showBox(g_working);
    g_working->repaint();
}

// The gauge moves and the box is served on a run's first step, on its last,
// and between them at most once in kWorkingServeMs: a run of thousands of
// rows would otherwise spend more on painting the gauge than on its rows.
// A Cancel pressed is taken when the box is next served.
bool UpdateWorking(int position)
{
    if (!g_working)
        return false;
    const bool last = position >= g_working->gageWorking->maximum();
    if (!g_workingServed.isValid() || last || g_workingServed.hasExpired(kWorkingServeMs)) {
        g_working->gageWorking->setValue(position);
        serviceNow();
        g_workingServed.start();
    }
    return bCancel();
}

bool bCancel()
{
    return g_working && g_working->cancelled;
}

void WorkingEnd()
{
    freeBox(g_working);
}

TfrmWorking *WorkingBox()
{
    return g_working;
}

// ---- progress of a long statement ------------------------------------------------

TfrmProgress_Package::TfrmProgress_Package(const QString &caption)
{
    setObjectName(QStringLiteral("frmProgress_Package"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Gathering Data...") : caption);
    gbProgress = new QGroupBox(QStringLiteral("Progress"), this);
    guProgress = new QProgressBar(gbProgress);
    guProgress->setRange(0, 100);
    auto *inner = new QVBoxLayout(gbProgress);
    inner->addWidget(guProgress);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(gbProgress);
    setFixedWidth(300);
    adjustSize();
    CenterFormOnScreen(this);
}

void TfrmProgress_Package::UpdateProgress(int pos)
{
    guProgress->setValue(pos);
    guProgress->repaint();
}

// ---- status with Cancel --------------------------------------------------------

TfrmCancel::TfrmCancel(QWidget *parent) : QDialog(parent, kBoxFlags)
{
    setObjectName(QStringLiteral("frmCancel"));
    setWindowTitle(QStringLiteral("Status"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setMinimumWidth(240);
    lblStatus->setWordWrap(true);
    bbnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(bbnCancel, 0, Qt::AlignHCenter);
    connect(bbnCancel, &QPushButton::clicked, this, [this] { cancelled = true; });
}

void Cancel_Run(const QString &msg)
{
    const bool created = !g_cancel;
    if (created)
        g_cancel = new TfrmCancel(detail::dialogOwner());
    g_cancel->lblStatus->setText(msg);
    if (created) {
        g_cancel->adjustSize();
        CenterFormOnScreen(g_cancel);
    }
    showBox(g_cancel);
    if (created)
        paintNow();
    else
        serviceNow();
}

void Cancel_RunCaption(const QString &caption, const QString &msg)
{
    Cancel_Run(msg);
    g_cancel->setWindowTitle(caption);
}

bool Cancel_bIsCanceled()
{
    if (!g_cancel)
        return false;
    serviceNow();
    if (!g_cancel || !g_cancel->cancelled)
        return false;
    freeBox(g_cancel);
    return true;
}

void Cancel_Close()
{
    freeBox(g_cancel);
}

TfrmCancel *CancelBox()
{
    return g_cancel;
}

} // namespace zarn
