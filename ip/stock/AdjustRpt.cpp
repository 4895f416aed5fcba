/*
 * Prints the verification listing of one IP adjustment batch, section by section. The constructor
 * refuses a batch that is missing or not of type IP, then fixes the column set. MakeReport queries
 * the lines once per section and writes each row against those columns, so both places must add
 * the optional location and cost cells under the same conditions and in the same order. The caller
 * decides once, from the user's rights, whether costs appear at all.
 */
#include "zarn/ip/AdjustRpt.h"

#include "StockForms.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

namespace zarn::ip {

struct TAdjustmentReport::Columns : TReportColumns {};

namespace {

// Common right of seeing costs.
constexpr int kRightCosts = 3;

// The condition is SQL text joined to the section's WHERE clause. The totals flag decides whether
// the section gets a subtotal and counts in the grand total.
struct Section {
    const char *title, *condition;
    bool totals;
};
// The table order is the print order. Type 5 is split by the sign of the quantity, so one item can
// show up in both New Stock and Stock write offs.
const Section kSections[] = {
    {"Roll Stock", "AND i.Type = 1", true},
    {"Short Ends", "AND i.Type = 8", true},
    {"New Stock", "AND i.Type = 5 AND a.Qty > 0", true},
    {"Stock write offs", "AND i.Type = 5 AND a.Qty < 0", false},
    {"Product Adjustments", "AND i.Type = 0", false},
};

} // namespace

TAdjustmentReport::TAdjustmentReport(const QString &batch, bool showCosts) : batch_(batch), showCosts_(showCosts)
{
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(6017);
    const QVariant type = sys->MainCon()->scalar(QStringLiteral("SELECT BatchType FROM BatchTTL WHERE Batch = :B"),
                                                 {{QStringLiteral("B"), batch}});
    // An invalid result means no row for this batch, which is told apart from a batch of the wrong
    // type below.
    if (!type.isValid())
        throw EZarnException(6006, {215});
    if (type.toString() != QLatin1String("IP"))
        throw EZarnException(6247, {305});
    multiLoc_ = sys->MultiLoc();
    Title = QStringLiteral("IP Adjustment Batch Verification Report");
    ShowOptions = false;
    using enum TAlignment;
    cols_ = std::make_shared<Columns>();
    const auto col = [this](const char *caption, int width, TAlignment align) { cols_->add(caption, width, align); };
    col("Item #", 15, taRightJustify);
    if (multiLoc_)
        col("Loc.", 5, taLeftJustify);
    col("Date", 10, taCenter);
    col("Description", 35, taLeftJustify);
    col("Adjustment", 12, taRightJustify);
    if (showCosts_) {
        col("Cost", 12, taRightJustify);
        col("Value", 12, taRightJustify);
    }
    col("User Name", 25, taLeftJustify);
    // The report width is the sum over the finished column set, so it has to come after the last
    // column is added.
    ReportWidth = CalcWidth(cols_->widths);
}

void TAdjustmentReport::Header()
{
    TKvoReport::Header();
    cols_->addHeadings(*this);
}

bool TAdjustmentReport::MakeReport()
{
    TdmSys &sys = *dmSys();
    const QString qtyFmt = sys.GetQtyDisplayFormat(), priceFmt = sys.GetPriceDisplayFormat();
    // Zero-based index of the Value column: with a location the cells before it are item,
    // location, date, description, adjustment and cost, giving 6, and without one 5. It means
    // something only when costs are shown.
    const int valueCol = multiLoc_ ? 6 : 5;
    const auto valueOnly = [&](const QString &text) { return cols_->only({{valueCol, text}}); };
    // Builds one character per column, blank except under Value. With eight columns and index 6
    // the rule is six blanks, the character and one more blank.
    const auto ruleUnderValue = [&](QChar c) {
        QString rule(cols_->widths.size(), QLatin1Char(' '));
        rule[valueCol] = c;
        AddSeparators(cols_->widths, rule);
    };
    db::Money grand;
    bool printed = false, totalled = false;
    try {
        for (const Section &s : kSections) {
            db::Query q(sys.MainCon());
            q.setSql(QStringList{
                QStringLiteral("SELECT a.Item, a.[Date], a.Qty, a.[desc], n.DisplayNM, i.Cost, i.[Type], l.ShortName, a.ListOrder"),
                QStringLiteral("FROM IPAdjust a INNER JOIN Item i ON a.Item=i.Item"),
                QStringLiteral("  LEFT OUTER JOIN ItemLocations l ON a.ItemLoc=l.ID"),
                QStringLiteral("  INNER JOIN Names n ON a.UserName=n.UserName"), QStringLiteral("WHERE Batch = :Batch"),
                QLatin1String(s.condition), QStringLiteral("ORDER BY a.ListOrder")});
            q.setParam(QStringLiteral("Batch"), batch_);
            q.open();
            if (q.isEmpty())
                continue;
            // The blank line goes between sections, so the first one that has rows gets none
            // before it.
            if (printed)
                AddLine(QString());
            printed = true;
            AddLine(QLatin1String(s.title));
            db::Money total;
            for (q.first(); !q.eof(); q.next()) {
                const int type = q[QStringLiteral("Type")].asInteger();
                const db::Money qty = q[QStringLiteral("Qty")].asMoney();
                // Products and negative type 5 lines show N/A and stay out of the total. They are
                // the lines of the two sections whose totals flag is false, so this test and the
                // table must be changed together.
                const bool na = type == 0 || (type == 5 && qty < db::Money());
                const db::Money cost = q[QStringLiteral("Cost")].asMoney();
                // Each value is rounded before it is summed, so the subtotal is the sum of the
                // rounded row values: a cost of 2.35 and a quantity of -4 add -9.40.
                const db::Money value = cost.multipliedBy(qty.toDouble()).rounded(2);
                // The cells are matched to columns by position, so they follow the constructor's
                // order.
                QStringList t{q[QStringLiteral("Item")].asString().trimmed()};
                if (multiLoc_)
                    t << q[QStringLiteral("ShortName")].asString();
                t << q[QStringLiteral("Date")].asDate().toString(db::shortDateFormat()) << q[QStringLiteral("desc")].asString()
                  << db::formatValue(db::FieldType::Money, QVariant::fromValue(qty), qtyFmt);
                if (showCosts_) {
                    t << (na ? QStringLiteral("N/A") : db::formatValue(db::FieldType::Money, QVariant::fromValue(cost), priceFmt))
                      << (na ? QStringLiteral("N/A") : db::formatValue(db::FieldType::Money, QVariant::fromValue(value), priceFmt));
                    if (!na)
                        total += value;
                }
                t << q[QStringLiteral("DisplayNM")].asString();
                AddColsFixedWidths(cols_->widths, cols_->aligns, t);
            }
            if (showCosts_ && s.totals) {
                ruleUnderValue(QLatin1Char('-'));
                AddCols(cols_->widths, cols_->aligns, valueOnly(db::formatValue(db::FieldType::Money, QVariant::fromValue(total), priceFmt)));
                grand += total;
                totalled = true;
            }
        }
        // Only sections with totals make a grand total: write-offs and
        // products alone print none.
        if (showCosts_ && totalled) {
            AddLine(QString());
            ruleUnderValue(QLatin1Char('='));
            AddCols(cols_->widths, cols_->aligns, valueOnly(db::formatValue(db::FieldType::Money, QVariant::fromValue(grand), priceFmt)));
        }
    } catch (const std::exception &e) {
        // Failures are turned into one report error that carries the message text and the original
        // exception.
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
    return true;
}

const TWidths &TAdjustmentReport::Widths() const
{
    return cols_->widths;
}

void PrintAdjustmentReport(const QString &batch)
{
    const QString user = CurrentModuleUser().userName;
    // Without a user name the rights check is skipped and costs stay hidden.
    TAdjustmentReport report(batch, !user.isEmpty() && CheckRights(user, kRightCosts));
    report.RunReportB();
}

} // namespace zarn::ip
