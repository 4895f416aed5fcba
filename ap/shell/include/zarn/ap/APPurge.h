#pragma once
// The payables invoice purge: fully paid supplier invoices older than a
// cut-off removed from the posted ledger AP with every row of their
// reference, after an optional printed list ("Accounts Payable Purge
// Report.") and a Yes.
//
// Contract: a candidate is an "IN" row of balance 0 dated before the cut-off
// none of whose rows (same reference) is dated on or after it or carries a
// balance; one statement finds them all. The purge refuses with 6115 (1012)
// while another program is connected to the dataset, then deletes in one
// transaction the references that are still candidates inside it, and gives
// the space back.

#include "zarn/ledgers/PurgeDialog.h"
#include "zarn/base/KvoRept.h"

#include <QDate>
#include <QStringList>


namespace zarn::db {
class Connection;
}

namespace zarn::ap {

QStringList APPurgeCandidates(db::Connection &con, const QDate &cutOff);
// Deletes the rows of the references still candidates; answers how many
// references went.
int PurgeAPInvoices(db::Connection &con, const QStringList &references, const QDate &cutOff);

// The purge report of the references; true when an output finished.
bool RunAPPurgeReport(const QStringList &references, const QDate &cutOff);

// The report itself, for the print dialog and for tests that read its lines.
class TAPPurgeReport : public TKvoReport {
public:
    TAPPurgeReport(QStringList references, const QDate &cutOff);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    QStringList references_;
    QDate cutOff_;
};

class TfrmAPPurge : public ledgers::TPurgeDialog {
    Q_OBJECT
public:
    explicit TfrmAPPurge(QWidget *parent = nullptr);

protected:
    QStringList Candidates(db::Connection &con, const QDate &cutOff) override;
    void Report(const QStringList &references, const QDate &cutOff) override;
    void Purge(db::Connection &con, const QStringList &references, const QDate &cutOff) override;
};

// The main menu's entry: the dialog, modally.
void OpenAPPurge();

} // namespace zarn::ap
