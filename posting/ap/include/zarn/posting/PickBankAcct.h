#pragma once
// "Select Cheque Account": the bank accounts of BankList, found by bank
// number, cash account or name (the find text matched literally: "%" and "_"
// are no wildcards), ordered by any of them, starting on the name.

#include "zarn/picklists/DocPickBase.h"

namespace zarn::posting {

class TfrmPickBankAcct : public picklists::TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickBankAcct(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}
    QString CashAccount() const { return FieldText(QStringLiteral("CshAcct")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// The cash account of the bank the user picks; empty when cancelled.
QString PickChequeAccount(const db::ConnectionPtr &conn);

} // namespace zarn::posting
