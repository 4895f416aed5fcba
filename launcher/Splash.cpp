/*
 * Draws the launcher's splash in code and keeps at most one in g_splash. ShowSplash creates and
 * paints it, HideSplash keeps events turning until the minimum time has run out, and DropSplash
 * deletes it without waiting. The pointer is a QPointer, which clears itself when the widget dies,
 * so the null tests stay valid and a new splash can be shown afterwards.
 */
#include "zarn/launcher/Splash.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace zarn::launcher {

namespace {

QPointer<TfrmSplash> g_splash;

} // namespace

TfrmSplash::TfrmSplash(int minimumMs)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("TfrmSplash"));
    setWindowTitle(kLauncherTitle);
    setFixedSize(picture().size());
    timer_->setSingleShot(true);
    // A coarse timer may fire up to a twentieth early, which would take the
    // splash down before its minimum.
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->start(minimumMs);
}

bool TfrmSplash::waiting() const
{
    // A single-shot timer turns inactive only when its timeout event is handled, so a caller that
    // waits on this must keep processing events.
    return timer_->isActive();
}

QPixmap TfrmSplash::picture()
{
    QPixmap pm(460, 260);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, pm.height());
    bg.setColorAt(0, QColor(0x2e, 0x4a, 0x6b));
    bg.setColorAt(1, QColor(0x17, 0x26, 0x38));
    p.fillRect(pm.rect(), bg);
    // A stack of floor-covering rolls.
    const QColor rolls[] = {QColor(0xc9, 0x8b, 0x4f), QColor(0x8c, 0xa6, 0x7a), QColor(0xd9, 0xc2, 0x8f)};
    for (int i = 0; i < 3; ++i) {
        // Steps of 34 leave 4 pixels between rolls 30 wide, and the middle one sits 12 lower: tops
        // at (40, 70), (74, 82) and (108, 70).
        const QRectF r(40 + i * 34, 70 + (i % 2) * 12, 30, 120);
        p.setPen(Qt::NoPen);
        p.setBrush(rolls[i]);
        p.drawRoundedRect(r, 10, 10);
        p.setBrush(rolls[i].darker(130));
        p.drawEllipse(QRectF(r.left(), r.top() - 6, r.width(), 14));
    }
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(26);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(170, 70, 280, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tarrowdale"));
    QFont sub = p.font();
    sub.setPointSize(12);
    // The copied font is still the bold title font, so bold has to be switched off.
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(0xd8, 0xe2, 0xee));
    p.drawText(QRect(172, 120, 280, 24), Qt::AlignLeft, QStringLiteral("Version 5"));
    p.drawText(QRect(172, 146, 280, 44), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Floor coverings and window furnishings"));
    p.setPen(QColor(0x9f, 0xb3, 0xc8));
    sub.setPointSize(9);
    p.setFont(sub);
    p.drawText(QRect(0, 226, pm.width() - 16, 20), Qt::AlignRight, QStringLiteral("Starting..."));
    return pm;
}

void TfrmSplash::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(0, 0, picture());
}

void ShowSplash()
{
    if (g_splash)
        return;
    g_splash = new TfrmSplash;
    CenterFormOnScreen(g_splash);
    g_splash->show();
    g_splash->repaint();
    QCoreApplication::processEvents();
}

void HideSplash()
{
    if (!g_splash)
        return;
    // g_splash is tested again on each turn because a handled event may destroy the widget.
    while (g_splash && g_splash->waiting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    DropSplash();
}

void DropSplash()
{
    delete g_splash.data();
}

} // namespace zarn::launcher
