#pragma once
// Calls back whenever a window is shown: a test reads or works a modal
// window the prompt script is about to answer, as its user would.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace zarn::test {

class WindowWatcher : public QObject {
public:
    explicit WindowWatcher(std::function<void(QWidget *)> shown) : shown_(std::move(shown))
    {
        qApp->installEventFilter(this);
    }
    ~WindowWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            shown_(static_cast<QWidget *>(watched));
        return false;
    }

private:
    std::function<void(QWidget *)> shown_;
};

} // namespace zarn::test
