#pragma once
// The launcher's splash window: shown at start while the dataset is chosen,
// for at least two seconds.

#include <QWidget>

class QTimer;

namespace zarn::launcher {

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(int minimumMs = 2000);
    // Whether the minimum time is still running.
    bool waiting() const;

    static QPixmap picture();

signals:
    // The minimum time is over.
    void shownLongEnough();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QTimer *timer_;
};

// Shows the splash once, for at least `minimumMs`.
void ShowSplash(int minimumMs = 2000);
// Waits (handling events, the processor left idle) until the splash has been
// up for its minimum time, then frees it.
void HideSplash();
// Frees the splash at once (the launcher is ending).
void DropSplash();

} // namespace zarn::launcher
