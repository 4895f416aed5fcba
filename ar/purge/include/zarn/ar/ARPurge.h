#pragma once
// The receivables purge: settled history removed from the ledger AR, every
// row of each reference whose rows are all settled (balance 0) and all dated
// before a cut-off, after an optional printed list ("Accounts Receivable
// Purge Report.") and a Yes.
//
// Contract: a candidate reference has an invoice, unapplied payment or late
// charge of balance 0 dated before the cut-off and no row dated on or after
// it or carrying a balance; each reference is found, listed and counted
// once. The purge asks the lock service first: while another session holds
// a record of AR it refuses with 6115 (1028) and deletes nothing. Then every
// delete runs in one unit of work that checks each reference again inside
// it, and the space is given back.

#include "zarn/ledgers/PurgeDialog.h"
#include "zarn/base/KvoRept.h"

#include <QDate>
#include <QStringList>


namespace zarn::db {
class Connection;
}

namespace zarn::ar {

QStringList ARPurgeCandidates(db::Connection &con, const QDate &cutOff);
// Deletes the rows of the references still candidates; answers how many
// references went.
int PurgeReferences(db::Connection &con, const QStringList &references, const QDate &cutOff);

// The report, for the print dialog and for tests that read its lines.
class TARPurgeRpt : public TKvoReport {
public:
    TARPurgeRpt(QStringList references, const QDate &cutOff);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    QStringList references_;
    QDate cutOff_;
};

// The purge report of the references; true when an output finished.
bool RunARPurgeReport(const QStringList &references, const QDate &cutOff);

class TfrmARPurge : public ledgers::TPurgeDialog {
    Q_OBJECT
public:
    explicit TfrmARPurge(QWidget *parent = nullptr);

protected:
    QStringList Candidates(db::Connection &con, const QDate &cutOff) override;
    void Report(const QStringList &references, const QDate &cutOff) override;
    void Purge(db::Connection &con, const QStringList &references, const QDate &cutOff) override;
};

void ShowARPurge();

} // namespace zarn::ar
