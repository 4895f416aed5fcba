/*
 * Recalculates the totals of one order document and stores them in its header. A TdmOEUtil object
 * opens its own tables on a connection and places them on the document, after which RecalcTotals()
 * walks the lines and writes the header in one transaction. The commission calculator made in
 * open() is shared by the walk and the storing step. The two free functions at the end wrap
 * construction and recalculation into a single call.
 */
#include "zarn/orders/OEUtil.h"

#include "PricingSupport.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/CommCalc.h"
#include "zarn/orders/DocumentTotals.h"


namespace zarn::orders {

// Throws instead of returning an empty pointer, so callers can use the result without a check.
db::ConnectionPtr programConnection()
{
    TdmSys *sys = dmSys();
    if (!sys || !sys->MainCon())
        throw EZarnException(QStringLiteral("The program is not connected to a dataset."));
    return sys->MainCon();
}

TdmOEUtil::TdmOEUtil(const QString &docNumber, const QString &docType)
    : TdmOEUtil(programConnection(), docNumber, docType, false)
{
}

// The tables are built from con_, because the parameter has already been moved from. This needs
// con_ to be declared ahead of them in the class.
TdmOEUtil::TdmOEUtil(db::ConnectionPtr con, const QString &docNumber, const QString &docType, bool keepSubTotal)
    : con_(std::move(con)),
      tblOE_(con_, QStringLiteral("OE")),
      tblOEDet_(con_, QStringLiteral("OEDet")),
      tblKitsCalc_(con_, QStringLiteral("OEDet")),
      tblItem_(con_, QStringLiteral("ITEM")),
      tblGSTRates_(con_, QStringLiteral("GSTRates")),
      tblFinanceRates_(con_, QStringLiteral("FinanceRates")),
      keepSubTotal_(keepSubTotal)
{
    open(docNumber, docType);
}

TdmOEUtil::~TdmOEUtil()
{
    if (tblOE_.isActive() && tblOE_.state() != db::DataSetState::Browse)
        tblOE_.cancel();
}

void TdmOEUtil::open(const QString &docNumber, const QString &docType)
{
    tblOE_.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
    tblOEDet_.setIndexName(QStringLiteral("FK_NUMBER_TYPE"));
    tblOEDet_.setMasterSource(&tblOE_, QStringLiteral("NUMBER;TYPE"), QStringLiteral("Number;Type"));
    tblKitsCalc_.setIndexName(QStringLiteral("FK_NUMBER_TYPE_PARENTREC"));
    tblItem_.setIndexName(QStringLiteral("PK_ITEM"));
    tblGSTRates_.setIndexName(QStringLiteral("PK_ID"));
    tblFinanceRates_.setIndexName(QStringLiteral("PK_KEY"));
    // The header is the one table left writable; lines, items and rates are only read.
    for (db::Table *t : {&tblOEDet_, &tblKitsCalc_, &tblItem_, &tblGSTRates_, &tblFinanceRates_})
        t->setReadOnly(true);
    // The calculator is given pointers to these tables, so they must stay alive as long as it is
    // used.
    calc_ = CreateCommissionCalculator(con_, &tblOE_, &tblOEDet_, &tblKitsCalc_, nullptr);
    for (db::Table *t : {&tblFinanceRates_, &tblItem_, &tblGSTRates_, &tblOE_})
        t->open();
    // Message 6006 is thrown when the document does not exist. The detail table is opened after
    // this, once its master stands on the right row.
    if (!tblOE_.findKey({docNumber, docType}))
        throw EZarnException(6006, {26});
    tblOEDet_.open();
}

void TdmOEUtil::RecalcTotals()
{
    TDocumentTotalsWalk walk(tblOEDet_, tblKitsCalc_, tblItem_, tblGSTRates_);
    const TDocumentTotals t = walk.Walk(tblOE_[QStringLiteral("TAXINCL")].asBoolean(),
                                        tblOE_[QStringLiteral("TYPE")].asString(), calc_.get());
    db::Transaction work(*con_);
    // Remembers whether the edit was begun here, so that a failure cancels only an edit this
    // method started.
    const bool wasEditing = tblOE_.state() != db::DataSetState::Browse;
    if (!wasEditing)
        tblOE_.edit();
    try {
        StoreDocumentTotals(tblOE_, t, keepSubTotal_, *calc_);
        db::Field &financeTot = tblOE_[QStringLiteral("FINANCETOT")];
        // Cleared first, so a document with no finance key, or with a key that has no rate row,
        // ends with a null FINANCETOT and not an old amount.
        financeTot.clear();
        const db::Field &finance = tblOE_[QStringLiteral("FINANCE")];
        if (!finance.isNull() && tblFinanceRates_.findKey({finance.asFloat()})) {
            const double percent = tblFinanceRates_[QStringLiteral("PERCENT")].asFloat();
            // Must follow StoreDocumentTotals(), because it reads SUBTOTAL as that call left it. A
            // sub-total of 200.00 at 2.5 percent gives 5.00.
            financeTot.setAsMoney(RoundTo2DP(tblOE_[QStringLiteral("SUBTOTAL")].asMoney().multipliedBy(percent / 100)));
        }
        tblOE_.post();
    } catch (...) {
        if (!wasEditing && tblOE_.state() != db::DataSetState::Browse)
            tblOE_.cancel();
        throw;
    }
    work.commit();
}

void RecalcDocumentTotals(const QString &docNumber, const QString &docType)
{
    TdmOEUtil util(docNumber, docType);
    util.RecalcTotals();
}

// Works on the connection passed in and does not need programConnection(). keepSubTotal is handed
// on to StoreDocumentTotals(); the shorter form above passes false.
void RecalcDocumentTotalsOn(db::ConnectionPtr con, const QString &docNumber, const QString &docType,
                            bool keepSubTotal)
{
    TdmOEUtil util(std::move(con), docNumber, docType, keepSubTotal);
    util.RecalcTotals();
}

} // namespace zarn::orders
