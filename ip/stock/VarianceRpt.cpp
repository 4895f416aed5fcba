/*
 * Prints the stocktake variance of one batch: on-hand stock, count and difference for each line,
 * then totals. The constructor fixes the columns from two switches, stock by location and visible
 * costs, and MakeReport has to add its cells in the same order under the same switches.
 * PrintVarianceReport derives the cost switch from the user's rights and starts the run.
 */
#include "zarn/ip/VarianceRpt.h"

#include "StockForms.h"

#include "zarn/base/KvoRptForm.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/ip/AdjustRules.h"

namespace zarn::ip {

struct TVarianceReport::Columns : TReportColumns {};

TVarianceReport::TVarianceReport(const QString &batch, bool showCosts) : batch_(batch), showCosts_(showCosts)
{
    // Refusing to build without the system module is what lets MakeReport dereference dmSys()
    // untested, so the module has to stay in place until the report has run.
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(6017);
    multiLoc_ = sys->MultiLoc();
    Title = QStringLiteral("Inventory Stocktake Variance Report.");
    using enum TAlignment;
    cols_ = std::make_shared<Columns>();
    const auto col = [this](const char *caption, int width, TAlignment align) { cols_->add(caption, width, align); };
    col("Item #", 10, taRightJustify);
    if (multiLoc_)
        col("Loc.", 5, taLeftJustify);
    col("Description", 25, taLeftJustify);
    col("Roll #", 10, taLeftJustify);
    col("Dye Batch", 25, taLeftJustify);
    col("On Hand", 12, taRightJustify);
    col("Count", 12, taRightJustify);
    col("Variance", 12, taRightJustify);
    if (showCosts_)
        col("Cost", 12, taRightJustify);
    ReportWidth = CalcWidth(cols_->widths);
}

void TVarianceReport::Header()
{
    TKvoReport::Header();
    cols_->addHeadings(*this);
}

bool TVarianceReport::MakeReport()
{
    TdmSys &sys = *dmSys();
    const QString qtyFmt = sys.GetQtyDisplayFormat(), priceFmt = sys.GetPriceDisplayFormat();
    const auto qty = [&](db::Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), qtyFmt); };
    const auto price = [&](db::Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), priceFmt); };
    // Zero-based position of Variance: Item, Description, Roll, Dye Batch, On Hand and Count make
    // it 6, and the location column moves it to 7. Cost, when shown, is the next one.
    const int varianceCol = multiLoc_ ? 7 : 6;
    try {
        db::Query q(sys.MainCon());
        // A line whose item has no ITEM row drops out through the inner join, while one with an
        // unknown location still prints, without a location name.
        q.setSql(QStringLiteral("SELECT a.ITEM, a.ItemLoc, a.QTY, i.\"DESC\" ItemDesc, i.LocalRefNo, i.SupplyLot, i.Cost, i.TYPE, "
                                "l.ShortName FROM IPAdjust a INNER JOIN ITEM i ON a.ITEM = i.ITEM "
                                "LEFT OUTER JOIN ItemLocations l ON a.ItemLoc = l.ID WHERE a.BATCH = :B ORDER BY a.ListOrder"));
        q.setParam(QStringLiteral("B"), batch_);
        q.setReadOnly(true);
        q.open();
        db::Money variance, value;
        for (q.first(); !q.eof(); q.next()) {
            const int loc = q[QStringLiteral("ItemLoc")].asInteger();
            // Stock is read at printing time, not stored with the line. Location 0 falls back to
            // the item's overall stock.
            const db::Money onHand =
                ReadLineStock(*sys.MainCon(), multiLoc_ && loc != 0, q[QStringLiteral("ITEM")].asString(), loc).onHand;
            // QTY is the difference, so the count is worked out: on hand 100 with QTY -4 prints
            // 100, 96 and -4, and a unit cost of 2.50 gives a value of -10.
            const db::Money v = q[QStringLiteral("QTY")].asMoney();
            const db::Money cost = q[QStringLiteral("Cost")].asMoney().multipliedBy(v.toDouble());
            QStringList t{q[QStringLiteral("ITEM")].asString()};
            if (multiLoc_)
                t << q[QStringLiteral("ShortName")].asString();
            t << q[QStringLiteral("ItemDesc")].asString() << q[QStringLiteral("LocalRefNo")].asString()
              << q[QStringLiteral("SupplyLot")].asString() << qty(onHand) << qty(onHand + v) << qty(v);
            if (showCosts_)
                t << price(cost);
            AddCols(cols_->widths, cols_->aligns, t);
            variance += v;
            value += cost;
        }
        // One character for each column, with '=' above a total. With locations and costs that is
        // seven spaces followed by two '='.
        QString rule(cols_->widths.size(), QLatin1Char(' '));
        rule[varianceCol] = QLatin1Char('=');
        if (showCosts_)
            rule[varianceCol + 1] = QLatin1Char('=');
        AddSeparators(cols_->widths, rule);
        QList<std::pair<int, QString>> totals{{varianceCol, qty(variance)}};
        if (showCosts_)
            totals.append({varianceCol + 1, price(value)});
        AddCols(cols_->widths, cols_->aligns, cols_->only(totals));
    } catch (const std::exception &e) {
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
    return true;
}

const QStringList &TVarianceReport::Captions() const
{
    return cols_->captions;
}

void PrintVarianceReport(const QString &batch, TKvoRptForm *form)
{
    const QString user = CurrentModuleUser().userName;
    // An empty user name gets no costs, and the rights check is then not called.
    TVarianceReport report(batch, !user.isEmpty() && CheckRights(user, 3));
    if (form)
        report.SetForm(form);
    else
        report.ShowOptions = false;
    report.RunReportB();
}

} // namespace zarn::ip
