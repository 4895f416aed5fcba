#pragma once
// Moving ledger items booked to the wrong customer or vendor over to another:
// what the transfer dialogs list, the rule that lets OK go, the statement
// list a transfer writes and its run in one unit of work on a connection of
// its own. Every value is bound; amounts keep their four decimals.
//
// The journal is made from the lines a transfer stored, and only after the
// commit: a rolled-back transfer leaves no journal of postings that never
// happened.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

class QDialog;

namespace zarn {
class TdmSys;
}

namespace zarn::ad {

using db::Money;

// What the customer transfer moves: chosen by the menu command, and in the
// receivables mode by the "What" choice.
enum class TransferMode { Receivables, Quotes, Orders };
enum class TransferWhat { OEInvoices, ARInvoices, UnAssigned };

struct TransferDoc {
    QString Number, Type, Salesman, ShipTo1;
    QDate Date;
    Money SubTotal, FedTax;
    bool Posted = false;
    Money Total() const { return SubTotal + FedTax; }
};

struct TransferARRow {
    QString InvNo, Type, Desc, Batch, ID, Reference, Entity, OEDT;
    QDate Date, Due;
    Money Bal, Amt;
};

struct TransferGLRow {
    QString InvC, Batch, Desc, Acct, ID, Source, Period;
    QDate Date;
    Money Debit, Credit;
};

// One journal line of the ledger part (receivables or payables).
struct TransferLedgerLine {
    QString ID, InvNo;
    QDate Date;
    QString Desc;
    Money Bal, Amt;
    QString Type;
};
struct TransferGLLine {
    QString ID, InvC;
    QDate Date;
    Money Debit, Credit;
    QString Period, Desc, Acct;
};
struct TransferJournal {
    QString Batch;
    std::vector<TransferLedgerLine> Ledger;
    std::vector<TransferGLLine> GL;
    bool empty() const { return Ledger.empty() && GL.empty(); }
};

// The rows of the From customer the dialog lists for `number` (documents,
// untouched AR items, their GL lines; for "Un-Assigned" the untouched
// unapplied payments, number ignored).
std::vector<TransferDoc> LoadTransferDocs(db::Connection &con, TransferMode mode, const QString &from,
                                          const QString &number);
std::vector<TransferARRow> LoadTransferARRows(db::Connection &con, TransferWhat what, const QString &from,
                                              const QString &number);
std::vector<TransferGLRow> LoadTransferGLRows(db::Connection &con, const QString &from, const QString &number);

// The OK rule of the customer transfer. `currentPosted`: the document under
// the grid's cursor is posted. `balanceLabel` answers 1 to show 5044, 0 to
// empty the label, -1 to leave it as it is.
struct TransferTicks {
    bool fromSet = false, toSet = false, numberNeeded = true, numberSet = false;
    int docs = 0, ar = 0, gl = 0;
    Money docTotal, arTotal, glTotal;
    bool currentPosted = false;
};
struct TransferOK {
    bool ok = false;
    int balanceLabel = -1;
};
TransferOK ARTransferOK(TransferMode mode, TransferWhat what, const TransferTicks &t);

// The statement list of one customer transfer of the ticked rows to `to`.
// Counters (batch, references) are taken as it is built; `journal` gets the
// lines the list will store.
struct ARTransferInput {
    TransferMode mode = TransferMode::Receivables;
    TransferWhat what = TransferWhat::OEInvoices;
    QString from, to, userName;
    std::vector<TransferDoc> docs;
    std::vector<TransferARRow> ar;
    std::vector<TransferGLRow> gl;
};
void BuildARTransfer(TdmSys &dm, const ARTransferInput &in, sqlstatements::TSQLLines &lines, TransferJournal &journal);

// The period that holds `date`, walking the periods from the last; `fallback`
// (the current ledger period) when none does.
QString TransferPeriodOfDate(db::Connection &con, const QDate &date, const QString &fallback);

// Runs the statement lines in order on a connection of its own to the same
// dataset, in one transaction. A statement that changes no row fails with
// "SQL Failed."; any failure rolls everything back and raises
// "There was an error in the Transfer. Changes have been rolled back." with
// the cause inside.
void RunTransferLines(const sqlstatements::TSQLLines &lines, db::Connection &con);

// The vendor invoice transfer: the AP rows of invoice `invNo` (untouched
// ones) and the AP GL lines of it.
struct TransferAPRow {
    QString ID, Reference, InvNo, Desc, Check, Type, InvSeq, Entity, CustID, Batch;
    QDate Date, DueDate, CKDate, DatePD;
    Money Bal, Amt, PDToday, MPDToday, Discount, FullInv;
};
// Refuses an invoice that is not the From vendor's (6091) or whose first row
// is paid in part (6092).
void CheckAPTransferInvoice(db::Connection &con, const QString &from, const QString &invNo);
std::vector<TransferAPRow> LoadTransferAPRows(db::Connection &con, const QString &from, const QString &invNo);
std::vector<TransferGLRow> LoadTransferAPGLRows(db::Connection &con, const QString &from, const QString &invNo);
// OK: all three fields set, AP and GL rows ticked and their totals the same
// (GL total debit less credit).
bool APTransferOK(bool fieldsSet, int apTicked, int glTicked, Money apTotal, Money glTotal);

struct APTransferInput {
    QString from, to, userName;
    std::vector<TransferAPRow> ap;
    std::vector<TransferGLRow> gl;
};
void BuildAPTransfer(TdmSys &dm, const APTransferInput &in, sqlstatements::TSQLLines &lines, TransferJournal &journal);

// The vendor payment transfer: moves payment `payRef` from its invoice to
// the To invoice `toRef`, the three rows held by record locks inside one
// transaction. Refusals: 6006 (283 or 7) when a row is gone, 6534, 6535,
// 6034 (35) when another program holds one of the rows.
void CheckPaymentTransfer(db::Connection &con, const QString &payRef, const QString &toRef);
void RunPaymentTransfer(db::Connection &con, const QString &payRef, const QString &toRef);

// The journals as text reports through the output dialog.
void PrintARTransferJournal(const TransferJournal &journal);
void PrintAPTransferJournal(const TransferJournal &journal);
// The report lines of either journal (title first), for tests and printing.
QStringList TransferJournalLines(const TransferJournal &journal, bool payables);

// The dialogs by name ("AR", "Quotes", "Orders", "AP", "Pay"), made for
// the menu commands and for tests.
std::unique_ptr<QDialog> MakeTransferDialog(const QString &which);

// The menu's entry routines.
void InstallADTransfers();

} // namespace zarn::ad
