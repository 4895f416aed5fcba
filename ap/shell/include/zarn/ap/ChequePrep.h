#pragma once
// Cheque preparation: inside one "CK" batch the user gives each open
// supplier invoice ("IN" rows of AP) of one payee, or of every payee, an
// amount To Pay (AP.PDTODAY, the invoice marked by CKBATCH); OK rebuilds
// the batch's prepared cheques (CHECKS, one per payee, a further one after
// every 15 invoices when laser cheques are in use). ChequePreparation runs
// the set-up dialog (TfrmChkPrepSU: the batch, the payee, how the amounts
// start) and the preparation form (TfrmChkPrep) payee after payee.
//
// Units of work: Balance Due, Zero, All and None are one guarded statement
// each; the expiry of a prompt-payment discount and the cheque build are one
// transaction each (GL references taken before); Kill clears the invoices,
// deletes the batch's prepared cheques and its header together. A single
// To Pay edit is one row written under its record lock, in one unit with
// its claim (ClaimChequeInvoice): an invoice another batch took since the
// list was read is refused naming that batch, so no invoice is paid in two
// batches; a Balance Due that finds every invoice taken by another batch
// meanwhile says so (17325) naming that batch. Values reach SQL only bound.

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/ui/DataControls.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace zarn {
class TdmSys;
}

namespace zarn::ledgers {
class TBatchHeaderRules;
}

namespace zarn::ap {

// How the To Pay amounts start; Finished ends the preparation.
enum class TChqStart { Zero = 1, BalanceDue = 2, Unchanged = 3, Finished = 4 };

// Invoices of a cheque batch, as the set-up and the form list them: the
// payee's (`payee` not empty, balance not zero) or every payee's of the kind
// (balance above zero), selected in `batch` or in none.
struct TChqInvoiceFilter {
    QString batch;
    QString payee;
    bool customer = false;
    // The WHERE lines and their bound values.
    QStringList where(db::Params &params) const;
};

// Inside the caller's unit of work, holds the invoice of record `recNo` for
// `batch` while it is free (in no batch, no manual cheque pending) or
// already the batch's: a guarded update, so another batch's claim waits for
// this unit or fails it. Raises 17320 naming the batch that holds it, 6187
// when a manual cheque is pending, 6006 (7) when it is gone.
void ClaimChequeInvoice(db::Connection &con, qint64 recNo, const QString &batch);

// Empties the batch: its invoices lose CKBATCH and PDTODAY, its prepared
// cheques and its header go, all in one transaction.
void KillChequeBatch(db::Connection &con, const QString &batch);

// Rebuilds the batch's prepared cheques from its selected invoices (one
// transaction): the batch's non-manual CHECKS rows are replaced, each paid
// invoice's pending prompt-payment lines go, and the batch's TOTAL becomes
// the cheques' sum, written through `header` when given (the form's row in
// edit) else by a statement. Answers the total.
db::Money BuildChequeRows(db::Connection &con, const QString &batch, bool laser, db::DataSet *header = nullptr);

class TfrmChkPrepSU : public QDialog {
    Q_OBJECT
public:
    // `batch` a batch number or "NEW". Raises 6006 (215) for a missing
    // batch, 6156 for one in use, 6232 (215) when a new one fails.
    TfrmChkPrepSU(TdmSys &sys, const QString &batch, QWidget *parent = nullptr);
    ~TfrmChkPrepSU() override;

    QString Batch() const { return batch_; }
    QString PayeeID() const { return payee_; }
    bool IsCustomer() const;
    TChqStart Start() const { return start_; }

    // The button and field actions, as the user works them; false when
    // refused (the reason shown).
    void SetCustomer(bool customer);
    bool SetID(const QString &typed);
    bool SetDate(const QString &typed);
    bool SetPeriod(const QString &typed);
    bool OKClick();
    void CancelClick();
    bool KillClick();
    int InvoiceCount();

    QLineEdit *edDate, *edPeriod, *edDesc, *edID;
    QLabel *lblID, *lblDateCheck, *lblPerCheck;
    QGroupBox *gbVendCust, *gbAmount;
    QRadioButton *rbVendor, *rbCustomer, *rbUnchanged, *rbBalanceDue, *rbZero;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnHelp, *bbnKill;

private:
    void showChecks();
    void pick();
    TdmSys &sys_;
    std::unique_ptr<db::Table> header_;
    ledgers::TBatchHeaderRules *rules_ = nullptr;
    QString batch_, payee_;
    TChqStart start_ = TChqStart::Finished;
};

// Shows the set-up for `batch` ("NEW" first); answers how the amounts start
// (Finished for Cancel, Kill or any other close) and, unless Finished, the
// payee (empty for all), the customer flag and the batch number.
TChqStart ChequePrepSetup(QString &payee, QString &batch, bool &customer);

class TfrmChkPrep : public QDialog {
    Q_OBJECT
public:
    // Raises 6006 (215) when the batch is missing, 6156 when it is in use.
    TfrmChkPrep(TdmSys &sys, const QString &payee, TChqStart start, bool customer, const QString &batch,
                QWidget *parent = nullptr);
    ~TfrmChkPrep() override;

    db::Query &Invoices() const { return *qryAP_; }
    int Listed() const { return listed_; }
    int Selected() const { return selected_; }
    db::Money Total() const { return total_; }
    // Messages shown while the starting mode was applied (9000, 9001).
    bool OnHold(const QString &reference) const { return held_.contains(reference); }

    // The user's actions. SetToPay edits the current row's To Pay (empty:
    // none) and posts it; false when refused (shown).
    bool SetToPay(std::optional<db::Money> toPay);
    bool Locate(const QString &reference);
    void SelectCurrent(); // double-click
    void SelectAll();
    void SelectNone();
    void HoldClick();
    // Step of the current row: 9006 asked; true when the discount expired.
    bool ExpireDiscount();
    void SetFind(int by, const QString &text); // 0 due date, 1 ID, 2 invoice #, 3 balance
    bool OKClick();
    bool CancelClick();

    ui::DBGrid *dbgInvoices;
    QLabel *lblTotal, *lblToPay, *lblSelected, *lblInvNo, *lblDate, *lblAmt, *lblDesc;
    QLineEdit *edFind;
    QComboBox *cbFindBy = nullptr;
    QAction *mnuAll = nullptr, *mnuNone = nullptr;
    QPushButton *bbnFind, *bbnOK, *bbnCancel, *bbnChgDue, *bbnHold, *bbnEditHold, *bbnHelp;

private:
    void refresh();
    void recount();
    void showCounts();
    void loadNames();
    void loadHolds();
    // Sets To Pay of the listed invoices as `start` asks, before the list
    // is first read (so that it is read once, not again after the marks);
    // answers how many held invoices Balance Due passed over.
    int markStart(TChqStart start);
    // What the marks leave to say: the held invoices passed over, or that
    // another preparation took every invoice first.
    void sayStart(TChqStart start, int skipped);
    // The lowest other cheque batch holding an open invoice of the payee
    // (of every payee of the kind when none); empty when none does.
    QString otherBatchHolding() const;
    // Every listed invoice not on hold: To Pay its balance, or none; one
    // statement.
    void payListed(bool balance);
    void beforeEdit();
    void beforePost();
    bool close(bool ok);
    void editHold(bool append);
    QString userName() const;

    TdmSys &sys_;
    QString batch_, payee_;
    bool customer_ = false;
    bool loading_ = false, all_ = false, bypass_ = false, changed_ = false;
    int listed_ = 0, selected_ = 0;
    db::Money total_, before_;
    int findBy_ = 2;
    QString findText_;
    std::unique_ptr<db::Table> header_;
    std::unique_ptr<db::Query> qryAP_;
    QHash<QString, QString> vendors_, customers_;
    QSet<QString> held_;
};

// The menu entry: the batch pick ("CK", New allowed), then set-up and form
// payee after payee until the set-up says Finished.
void ChequePreparation();

} // namespace zarn::ap
