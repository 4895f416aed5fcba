#pragma once
// Stand-alone recalculation of one saved order document's totals: the
// document's header (OE) is summed from its lines (OEDet) by the totals rule
// the document editor uses, and sub-total, tax, costs, installation and
// commissionable figures, purchase tax, commission and finance charge are
// written back in one unit of work.
//
// RecalcDocumentTotalsOn works on the caller's connection and joins its
// transaction: a rollback of the caller leaves the stored totals as they were.
// A walk that fails part-way writes nothing and passes the error on.

#include "zarn/db/Table.h"

#include <QString>
#include <memory>

namespace zarn::orders {

class TdmCommCalcBase;

class TdmOEUtil {
public:
    // On the program's connection (TdmSys::MainCon).
    TdmOEUtil(const QString &docNumber, const QString &docType);
    // On `con`; with keepSubTotal, SUBTOTAL and FEDTAX are left as stored.
    TdmOEUtil(db::ConnectionPtr con, const QString &docNumber, const QString &docType, bool keepSubTotal);
    ~TdmOEUtil();
    TdmOEUtil(const TdmOEUtil &) = delete;
    TdmOEUtil &operator=(const TdmOEUtil &) = delete;

    // Recomputes and posts the header's totals.
    void RecalcTotals();

private:
    void open(const QString &docNumber, const QString &docType);

    db::ConnectionPtr con_;
    db::Table tblOE_, tblOEDet_, tblKitsCalc_, tblItem_, tblGSTRates_, tblFinanceRates_;
    std::unique_ptr<TdmCommCalcBase> calc_;
    bool keepSubTotal_ = false;
};

// The document's totals recalculated on the program's connection. A missing
// document raises EZarnException 6006 (with text 26).
void RecalcDocumentTotals(const QString &docNumber, const QString &docType);
// The same on `con`, inside whatever transaction it holds.
void RecalcDocumentTotalsOn(db::ConnectionPtr con, const QString &docNumber, const QString &docType,
                            bool keepSubTotal);

} // namespace zarn::orders
