#pragma once
// The reconciliation window's print ("Reconciliation Report"): the cleared
// deposits and withdrawals, unless reconciled only the open ones too, and
// the closing lines from the statement balance to the GL balance ("Deduct
// Open Deposits" the open deposits' net, "Add Open WithDrawals" the open
// withdrawals' net, a negative figure). A failure raises 6005.

#include "zarn/base/KvoRept.h"
#include "zarn/gl/ChkRec.h"

#include <vector>

namespace zarn::gl {

class TChkRecReport : public TKvoReport {
public:
    TChkRecReport(db::ConnectionPtr con, QString cashAcct, QDate statementDate, TRecSummary summary,
                  bool reconciledOnly);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    struct Item {
        QDate date;
        QString desc;
        db::Money debit, credit;
    };
    // Prints one list; answers its debits less its credits.
    db::Money PrintSection(const QString &title, const std::vector<Item> &items, bool &printed);

    db::ConnectionPtr con_;
    QString cashAcct_;
    QDate stmtDate_;
    TRecSummary sum_;
    bool reconciledOnly_;
};

} // namespace zarn::gl
