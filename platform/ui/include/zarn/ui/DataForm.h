#pragma once
// Commands of a form: QActions whose work runs guarded (errors go to the
// prompt service) and whose enabled state an update handler decides, looked
// at again once the program is idle after anything that may change it.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;

namespace zarn::db {
class DataSet;
}

namespace zarn::ui {

class CommandList : public QObject {
    Q_OBJECT
public:
    // The actions belong to `owner` and are added to it, so that their
    // shortcuts work while its window is active.
    explicit CommandList(QWidget *owner);

    QAction *add(const QString &objectName, const QString &caption, std::function<void()> run,
                 std::function<bool()> enabled = {});
    QAction *find(const QString &objectName) const;
    // Looks at the update handlers again once the program is idle when the
    // dataset moves, changes state or changes data.
    void watch(db::DataSet *ds);
    void scheduleUpdate();
    void updateNow();

private:
    struct Command {
        QPointer<QAction> action;
        std::function<bool()> enabled;
    };
    QWidget *owner_;
    std::vector<Command> commands_;
    bool pending_ = false;
};

// A form built in code with its commands.
class DataForm : public QWidget {
    Q_OBJECT
public:
    explicit DataForm(QWidget *parent = nullptr);
    CommandList &commands() { return *commands_; }
    QAction *addCommand(const QString &objectName, const QString &caption, std::function<void()> run,
                        std::function<bool()> enabled = {})
    {
        return commands_->add(objectName, caption, std::move(run), std::move(enabled));
    }

protected:
    void showEvent(QShowEvent *e) override;

private:
    CommandList *commands_;
};

} // namespace zarn::ui
