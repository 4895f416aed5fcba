#pragma once
// The "Select Batch" dialog: the open batches of one batch type (BATCHTTL),
// with a find box, a choice of find and sort column, descending order and
// an optional New button. Built on the pick-form base, which owns the find
// box, the Find By / Order By groups, the descending box and the grid.
// Shared by the ledger programs (Create, on the program's connection) and
// the posting library, which opens it on its own connection
// (CreateOnConnection).
//
// Contract: the list is read with bound values only; a find the database
// refuses shows the list without it; a total to find that is no number
// raises 6097 and keeps the list; OK is enabled exactly while the list holds
// a row; GetBatch answers the current row's batch, empty for an empty list.
// New closes the dialog with the result NewResult. The dialog runs through
// the prompt service, and a script can `pick <batch>`.

#include "zarn/db/Connection.h"
#include "zarn/picklists/DocPickBase.h"

#include <memory>

class QPushButton;

namespace zarn::picklists {

class TfrmBatchDlg : public TDocPickBase {
    Q_OBJECT
public:
    enum Column { ByBatch = 0, ByDescription = 1, ByTotal = 2 };
    // The modal result of the New button (the old "Yes").
    static constexpr int NewResult = 6;

    // On the program's connection (dmSys()->MainCon()).
    static std::unique_ptr<TfrmBatchDlg> Create(const QString &batchType, bool journalPrintedOnly, bool printedOnly,
                                                bool showNew, int helpContext = 0);
    // On `con`: the batches of `batchType`, only journal-printed ones and
    // only printed ones as asked; New shown when `showNew`.
    static std::unique_ptr<TfrmBatchDlg> CreateOnConnection(const QString &batchType, bool journalPrintedOnly,
                                                            bool printedOnly, bool showNew, db::ConnectionPtr con,
                                                            int helpContext = 0);

    TfrmBatchDlg(const QString &batchType, bool journalPrintedOnly, bool printedOnly, bool showNew, int helpContext,
                 db::ConnectionPtr con);
    ~TfrmBatchDlg() override;

    // Fills the list again (6097 for a total to find that is no number).
    void RefreshBatches();
    QString GetBatch() const;

    QPushButton *OkButton() const { return bbnOK; }
    QPushButton *NewButton() const { return bbnNew; }
    QPushButton *HelpButton() const { return bbnHelp; }
    QLineEdit *FindEdit() const { return edFind; }
    void SetFindBy(Column c);
    void SetOrderBy(Column c);

    QPushButton *bbnNew;
    QPushButton *bbnHelp;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString batchType_;
    bool journalPrintedOnly_, printedOnly_;
};

} // namespace zarn::picklists
