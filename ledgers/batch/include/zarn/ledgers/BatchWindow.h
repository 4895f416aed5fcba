#pragma once
// The window of a ledger program's batch entry form: it can be left only by
// OK or Kill Batch, so its close box and Escape do nothing until one of them
// has allowed the close (a form may answer them with OK instead). A prompt
// script's `text <value>` reaches it as typed input.

#include "zarn/ui/ScriptableInput.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class QCloseEvent;
class QPushButton;

namespace zarn::ui {
class DBGrid;
class LineGridEditor;
} // namespace zarn::ui

namespace zarn::ledgers {

class TBatchEntryWindow : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    bool CanCloseBatch() const { return canClose_; }

protected:
    explicit TBatchEntryWindow(QWidget *parent);

    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    // What the close box and Escape do while the batch may not close yet:
    // nothing, unless the form says otherwise.
    virtual void closeRefused() {}

    // The name of the field under the grid's cursor ("" off the columns).
    static QString currentFieldName(ui::DBGrid *grid);

    // A command of the window: `work` with its error shown, then the
    // totals and the commands brought up to date (nothing, for a window
    // that shows neither).
    void run(const std::function<void()> &work);
    virtual void refreshTotals() {}
    virtual void updateCommands() {}
    // A grid's line end, or Enter on a column, that runs `work` as a
    // command and takes the key.
    std::function<bool(int row)> runsOnEnter(std::function<void()> work);
    // The totals and the commands follow each cell the editors store.
    void followStoredCells(std::initializer_list<ui::LineGridEditor *> editors);
    // Kill Batch: after its two questions (5183, then the warning 5184)
    // about the batch of `rowsLabel`, `kill` deletes it and the window goes.
    void killBatch(int rowsLabel, const std::function<void()> &kill);
    // OK or Kill Batch has done its work: the window may close, and does.
    void leave();

    // Set by OK and Kill Batch once the batch may be left.
    bool canClose_ = false;
};

// A button of a batch window's command row: where it is kept (null for
// Help, which stays off while no help file is installed), its object name
// and its numbered caption.
struct TBatchButton {
    QPushButton **button;
    const char *name;
    int caption;
};
// The row's buttons in order, none a default button.
QList<QPushButton *> BatchButtons(const QList<TBatchButton> &defs);

} // namespace zarn::ledgers
