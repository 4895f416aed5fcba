/*
 * Keeps the enabled state of a form's actions in step with focus moves, dataset signals and
 * commands that have just run. Those events only ask for an update; the work happens once, later,
 * from the event loop, where each command's predicate decides its action. The form creates the
 * command list and asks for an update whenever it is shown.
 */
#include "zarn/ui/DataForm.h"

#include "zarn/db/DataSet.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace zarn::ui {

CommandList::CommandList(QWidget *owner) : QObject(owner), owner_(owner)
{
    // Focus moves are what most often change what a command may do.
    connect(qApp, &QApplication::focusChanged, this, &CommandList::scheduleUpdate);
}

QAction *CommandList::add(const QString &objectName, const QString &caption, std::function<void()> run,
                          std::function<bool()> enabled)
{
    auto *action = new QAction(caption, owner_);
    action->setObjectName(objectName);
    owner_->addAction(action);
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        runGuarded(run);
        scheduleUpdate();
    });
    commands_.push_back({action, std::move(enabled)});
    scheduleUpdate();
    return action;
}

QAction *CommandList::find(const QString &objectName) const
{
    for (const auto &c : commands_)
        if (c.action && c.action->objectName() == objectName)
            return c.action;
    return nullptr;
}

void CommandList::watch(db::DataSet *ds)
{
    connect(ds, &db::DataSet::scrolled, this, &CommandList::scheduleUpdate);
    connect(ds, &db::DataSet::stateChanged, this, &CommandList::scheduleUpdate);
    connect(ds, &db::DataSet::dataChanged, this, &CommandList::scheduleUpdate);
    connect(ds, &db::DataSet::fieldChanged, this, &CommandList::scheduleUpdate);
}

void CommandList::scheduleUpdate()
{
    // The first request in a burst sets the flag and starts the timer; later ones return here
    // until updateNow clears it, so many signals cost one pass.
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, &CommandList::updateNow);
}

void CommandList::updateNow()
{
    // Cleared before the predicates run, so a change that one of them causes queues another pass
    // instead of being dropped.
    pending_ = false;
    for (const auto &c : commands_) {
        // A command added without a predicate is left alone and keeps whatever enabled state it
        // has.
        if (!c.action || !c.enabled)
            continue;
        bool on = false;
        try {
            on = c.enabled();
        } catch (const std::exception &) {
            on = false; // a handler that cannot tell leaves the command off
        }
        c.action->setEnabled(on);
    }
}

DataForm::DataForm(QWidget *parent) : QWidget(parent), commands_(new CommandList(this)) {}

void DataForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    commands_->scheduleUpdate();
}

} // namespace zarn::ui
