/*
 * Shows a small message window during long work, with a timer that adds dots to the group box
 * title.
 */
#include "zarn/picklists/PickPlsWait.h"

#include "zarn/picklists/PickListsUtils.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace zarn::picklists {

namespace {
const QString PleaseWait = QStringLiteral("Please Wait");
}

TZarnPickPlsWait::TZarnPickPlsWait(QWidget *owner, const QString &msg, bool showNow)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      gbPleaseWait(new QGroupBox(PleaseWait, this)), lblStatus(new QLabel(msg, gbPleaseWait)),
      tmCapt(new QTimer(this))
{
    setWindowTitle(QApplication::applicationName());
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setMinimumWidth(256);
    auto *inner = new QVBoxLayout(gbPleaseWait);
    inner->addWidget(lblStatus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(gbPleaseWait);
    adjustSize();
    // Centring needs the final size, so it follows adjustSize().
    CenterFormOnScreen(this);
    tmCapt->setInterval(1500);
    connect(tmCapt, &QTimer::timeout, this, &TZarnPickPlsWait::tmCaptTimer);
    if (showNow) {
        show();
        repaint(); // painted now: the work that follows keeps the event loop away
    }
    tmCapt->start();
}

void TZarnPickPlsWait::UpdateForm(const QString &s)
{
    lblStatus->setText(s);
    // Work that keeps the event loop away would hold back the new text and the title timer, so
    // they get their turn here. Other pending events, user input included, are handled too.
    QCoreApplication::processEvents();
}

void TZarnPickPlsWait::tmCaptTimer()
{
    // step_ runs 0, 1, 2, 3 and back to 0, so the title gets no dots up to three, changing every
    // 1.5 seconds while events are handled.
    gbPleaseWait->setTitle(PleaseWait + QString(step_, QLatin1Char('.')));
    step_ = (step_ + 1) % 4;
    QCoreApplication::processEvents();
}

} // namespace zarn::picklists
