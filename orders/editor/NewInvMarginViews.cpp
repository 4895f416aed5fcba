/*
 * Steps the line grid through its plain, margin, commission and cost views and gives the columns
 * for each; the functions hold no state, so the caller keeps the current caption.
 */
#include "zarn/orders/NewInvMarginViews.h"

namespace zarn::orders {

int PlainMarginCaption(bool useMargins)
{
    return useMargins ? 2101 : 2102;
}

// The current caption decides which view comes next, and the result also carries the caption to
// follow. With both rights and useMargins set, 2101 leads to Margin and 2104, then Commission and
// 2105, Cost and 2106, and back to Plain and 2101. A view whose right is missing is skipped.
TMarginStep MarginStep(int caption, bool commissionRight, bool costRight, bool useMargins)
{
    const int toPlain = useMargins ? 2106 : 2107;
    switch (caption) {
    case 2104: return {TMarginView::Commission, costRight ? 2105 : toPlain};
    case 2105: return {TMarginView::Cost, toPlain};
    case 2106:
    case 2107: return {TMarginView::Plain, PlainMarginCaption(useMargins)};
    default: return {TMarginView::Margin, commissionRight ? 2104 : costRight ? 2105 : toPlain};
    }
}

// Columns that stay keep their place and missing ones are added at the end: Item, Price, Margin
// becomes Item, DispCost, ExtendCost in the Cost view.
QStringList MarginViewColumns(QStringList columns, TMarginView view)
{
    QStringList shown;
    switch (view) {
    case TMarginView::Plain: shown = {QStringLiteral("Price"), QStringLiteral("ExtendCalc")}; break;
    case TMarginView::Margin:
        shown = {QStringLiteral("Price"), QStringLiteral("ExtendCalc"), QStringLiteral("Margin")};
        break;
    case TMarginView::Commission:
        shown = {QStringLiteral("Price"), QStringLiteral("ExtendCalc"), QStringLiteral("Commission")};
        break;
    case TMarginView::Cost: shown = {QStringLiteral("DispCost"), QStringLiteral("ExtendCost")}; break;
    }
    const QStringList viewColumns{QStringLiteral("Price"),      QStringLiteral("ExtendCalc"), QStringLiteral("Margin"),
                                  QStringLiteral("Commission"), QStringLiteral("DispCost"),   QStringLiteral("ExtendCost")};
    for (const QString &c : viewColumns)
        if (!shown.contains(c))
            columns.removeAll(c);
    for (const QString &c : shown)
        if (!columns.contains(c))
            columns.append(c);
    return columns;
}

} // namespace zarn::orders
