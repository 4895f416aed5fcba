#pragma once
// The window of a ledger program's batch entry form: it can be left only by
// OK or Kill Batch, so its close box and Escape do nothing until one of them
// has allowed the close (a form may answer them with OK instead). A prompt
// script's `text <value>` reaches it as typed input.

#include "zarn/ui/ScriptableInput.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCloseEvent;
class QPushButton;

namespace zarn::ui {
class DBGrid;
}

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
