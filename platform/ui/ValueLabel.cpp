/*
 * Makes labels whose text becomes selectable by mouse once the pointer first enters them, through
 * an event filter owned by the label that removes itself after that one use.
 */
#include "zarn/ui/ValueLabel.h"

#include <QEvent>
#include <QLabel>

namespace zarn::ui {

namespace {

// Turns on selection when the pointer enters its label, then goes.
class SelectableOnEnter : public QObject {
public:
    explicit SelectableOnEnter(QLabel *label) : QObject(label), label_(label) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == label_ && event->type() == QEvent::Enter) {
            label_->removeEventFilter(this);
            label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // Deletion is deferred because this object's own eventFilter is still running.
            deleteLater();
        }
        // The label still receives the event.
        return false;
    }

private:
    QLabel *label_;
};

} // namespace

QLabel *newValueLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    new SelectableOnEnter(label);
    return label;
}

} // namespace zarn::ui
