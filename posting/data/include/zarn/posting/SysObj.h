#pragma once
// The posting library's own system data module: the Sys row, the periods and
// the formats a posting controller reads, on a connection it is given (it
// owns none, takes no numbers and checks no versions). Opening Sys runs the
// same rules as the programs' data module, except that it leaves the
// program's process-wide date format alone and writes MULTIACCT false under
// the edit retry, and only when it is true. The controller fills the account
// layout from its getters and formats money with its price display format.

#include "zarn/db/Connection.h"
#include "zarn/db/Table.h"

#include <QChar>
#include <QString>
#include <memory>

namespace zarn::posting {

class TdmSys {
public:
    // Binds the tables to `con` and opens Sys (running the opening rules);
    // their failures, such as 6034 from the edit retry, pass to the caller.
    explicit TdmSys(db::ConnectionPtr con);
    ~TdmSys();
    TdmSys(const TdmSys &) = delete;
    TdmSys &operator=(const TdmSys &) = delete;

    db::Table &Sys() { return *tblSys_; }
    db::Table &Periods() { return *tblPeriods_; }

    int GetAcctLen() const;
    int GetAcctPos() const;
    int CstCtrLen() const;
    int GetCstCtrPos() const;
    int EntLen() const;
    int EntPos() const;
    bool GetEntity1st() const;
    bool MultiAcct() const;
    bool MultiLoc() const;
    // The first character of MASKCHAR; null when it is empty.
    QChar AcctSeparator() const;
    // "#Temp1", "#Temp2", ... for this module.
    QString NextTempTableName();
    QString GetQtyFormat() const { return qtyFormat_; }
    // ",P;-,P;,P" of the price picture ("0.00" with two price decimals).
    QString GetPriceDisplayFormat() const;

private:
    void tblSys_AfterOpen();
    int number(const char *field) const;
    bool flag(const char *field) const;

    db::ConnectionPtr con_;
    std::unique_ptr<db::Table> tblSys_, tblPeriods_;
    QString qtyFormat_ = QStringLiteral("0");
    QString priceFormat_ = QStringLiteral("0");
};

} // namespace zarn::posting
