#pragma once
// The "Select Batch" dialog: the open batches of one batch type (BATCHTTL),
// with a find box, a choice of find and sort column, descending order and
// an optional New button. Shared by the ledger programs and the posting
// library, which opens it on its own connection (CreateOnConnection).
//
// Contract: the list is read with bound values only; OK is enabled exactly
// while the list holds a row; GetBatch answers the current row's batch, empty
// for an empty list. The dialog runs through the prompt service, and a
// script can `pick <batch>`.

#include "zarn/db/Connection.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QList>
#include <memory>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::ap {

// The "find by" and "order by" choices of the pick dialogs: a group box
// captioned with message `caption`, one radio button per message of `items`
// (ids 0, 1, ...), the first checked unless `checked` says otherwise.
std::pair<QGroupBox *, QButtonGroup *> PickRadioGroup(QWidget *owner, int caption, const QList<int> &items,
                                                      int checked = 0);

class TfrmBatchDlg : public QDialog, public ui::ScriptablePick {
    Q_OBJECT
public:
    enum Column { ByBatch = 0, ByDescription = 1, ByTotal = 2 };

    // On `con`: the batches of `batchType`, only journal-printed ones and
    // only printed ones as asked; New shown when `showNew`.
    static std::unique_ptr<TfrmBatchDlg> CreateOnConnection(const QString &batchType, bool journalPrintedOnly,
                                                            bool printedOnly, bool showNew, db::ConnectionPtr con);
    ~TfrmBatchDlg() override;

    // Fills the list again (6097 for a total to find that is no number).
    void RefreshBatches();
    QString GetBatch() const;
    bool selectKey(const QString &key) override;

    QTableWidget *Grid() const { return grid_; }
    QPushButton *OkButton() const { return ok_; }
    QPushButton *NewButton() const { return new_; }
    QLineEdit *FindEdit() const { return edFind_; }
    void SetFindBy(Column c);
    void SetOrderBy(Column c);

private:
    TfrmBatchDlg(const QString &batchType, bool journalPrintedOnly, bool printedOnly, bool showNew,
                 db::ConnectionPtr con);
    void fill(bool withFind);

    QString batchType_;
    bool journalPrintedOnly_, printedOnly_;
    db::ConnectionPtr con_;
    QTableWidget *grid_;
    QLineEdit *edFind_;
    QPushButton *bbnFind_, *ok_, *cancel_, *new_, *help_;
    QButtonGroup *rgFindBy_, *rgOrderBy_;
    QCheckBox *ckbDesc_;
};

} // namespace zarn::ap
