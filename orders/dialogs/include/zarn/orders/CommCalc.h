#pragma once
// Commission calculators of order documents. A document's data module makes
// one with CreateCommissionCalculator over its header, its lines and its kit
// components, and asks it for each line's and component's commission and for
// the document commission stored in the header.
//
// Until the margin-band and flooring calculators are built, the calculator
// made here pays no commission on lines and gives the line total rounded to
// two decimals as the document commission. Tests and later code install
// another factory with SetCommissionCalculatorFactory.

#include "zarn/db/DataSet.h"
#include "zarn/db/Money.h"

#include <QObject>
#include <functional>
#include <memory>

namespace zarn::orders {

class TdmCommCalcBase {
public:
    TdmCommCalcBase(db::ConnectionPtr con, db::DataSet &header, db::DataSet &lines, db::DataSet &kitLines);
    virtual ~TdmCommCalcBase();

    // Commission of the current row of the line dataset given at creation.
    virtual db::Money LineCommission();
    // Commission of the current kit component.
    virtual db::Money KitLineCommission();
    // The document commission for the summed line commissions.
    virtual db::Money DocumentCommission(db::Money lineTotal);

    // Set from the system setting INVTOTCOMM when made.
    bool commissionOnTotals = false;

protected:
    db::ConnectionPtr con_;
    db::DataSet &header_;
    db::DataSet &lines_;
    db::DataSet &kitLines_;
};

// The margin-band calculator (CommMode 0).
class TdmCommCalcNormal : public TdmCommCalcBase {
public:
    using TdmCommCalcBase::TdmCommCalcBase;
};

// CommMode 0 gives the margin-band calculator, 1 the flooring calculator;
// any other value raises EZarnException 6560. The caller owns the result.
std::unique_ptr<TdmCommCalcBase> CreateCommissionCalculator(db::ConnectionPtr con, db::DataSet &header,
                                                            db::DataSet &lines, QObject *owner,
                                                            db::DataSet &kitLines);

using CommissionCalculatorFactory = std::function<std::unique_ptr<TdmCommCalcBase>(
    db::ConnectionPtr, db::DataSet &header, db::DataSet &lines, db::DataSet &kitLines)>;
// Replaces how calculators are made (null restores the default); answers the
// factory it replaces.
CommissionCalculatorFactory SetCommissionCalculatorFactory(CommissionCalculatorFactory factory);

} // namespace zarn::orders
