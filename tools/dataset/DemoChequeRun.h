#pragma once
// The demo shop's cheque run: the bank account cheques are drawn on (01,
// its next cheque number 1001 and an encoding line whose "CCCCCC" takes each
// cheque's number) and open supplier invoices to pay: two of Aotea Blinds
// and one of Southern Cross Flooring past its due date with its prompt-
// payment discount still open (the pending discount lines beside it), on
// top of the open invoices of the posted history. The ledger is marked in
// use, so that posting the cheques asks for the bank account.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::tools {

inline constexpr const char *DemoChequeBank = "01";
inline constexpr const char *DemoChequeDiscountInvoice = "DCQ003"; // past due, discount open

void AddDemoChequeRun(TdmSys &sys, const QDate &today);

} // namespace zarn::tools
