/*
 * Answers a document's commission questions through a calculator object.
 * CreateCommissionCalculator reads two system settings over the connection, then takes the
 * calculator from a program-wide factory or, when none is installed, builds the default one. That
 * one pays nothing per line or kit line and only rounds the line total.
 */
#include "zarn/orders/CommCalc.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"

namespace zarn::orders {

// The datasets are kept by reference, so they must outlive the calculator.
TdmCommCalcBase::TdmCommCalcBase(db::ConnectionPtr con, db::DataSet &header, db::DataSet &lines,
                                 db::DataSet &kitLines)
    : con_(std::move(con)), header_(header), lines_(lines), kitLines_(kitLines)
{
}

TdmCommCalcBase::~TdmCommCalcBase() = default;

db::Money TdmCommCalcBase::LineCommission()
{
    return {};
}

db::Money TdmCommCalcBase::KitLineCommission()
{
    return {};
}

db::Money TdmCommCalcBase::DocumentCommission(db::Money lineTotal)
{
    return RoundTo2DP(lineTotal);
}

namespace {
CommissionCalculatorFactory &factory()
{
    static CommissionCalculatorFactory f;
    return f;
}
} // namespace

CommissionCalculatorFactory SetCommissionCalculatorFactory(CommissionCalculatorFactory f)
{
    return std::exchange(factory(), std::move(f));
}

std::unique_ptr<TdmCommCalcBase> CreateCommissionCalculator(db::ConnectionPtr con, db::DataSet &header,
                                                            db::DataSet &lines, QObject *,
                                                            db::DataSet &kitLines)
{
    const QVariant mode = con->scalar(QStringLiteral("SELECT CommMode FROM Sys"));
    // A null mode passes; the check comes before the factory, so it binds installed factories too.
    if (!mode.isNull() && mode.toInt() != 0 && mode.toInt() != 1)
        throw EZarnException(6560);
    const bool onTotals = con->scalar(QStringLiteral("SELECT INVTOTCOMM FROM Sys")).toBool();
    std::unique_ptr<TdmCommCalcBase> calc = factory() ? factory()(con, header, lines, kitLines)
                                                      : std::make_unique<TdmCommCalcNormal>(con, header, lines, kitLines);
    // Set after creation: a factory must not answer null, and a value it put here itself is
    // replaced.
    calc->commissionOnTotals = onTotals;
    return calc;
}

} // namespace zarn::orders
