/*
 * Lays out the printed quick calculation and runs it over the calculator's own two tables. The
 * layout asks for names such as CustCompany while the tables hold COMPANY, so two alias maps
 * translate when PrintQuickCalc binds each table to its connection name. Price items and cost
 * items share the same places on the page, and the ShowCosts flag decides which of the two prints.
 * Totals come from the header row and are not summed while printing. A line still being typed has
 * to be posted or dropped, and the layout registered, before the run is executed.
 */
#include "zarn/cm/QuickCalcPrint.h"

#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"

namespace zarn::cm {

using namespace zarn::layout;

// The layout's items and the SetConnection calls both take the connection names from here, which
// keeps the two sides equal. Globals of one source file are initialised in order of definition, so
// these must stay above the registration at the end.
const QString kQuickCalcReport = QStringLiteral("CM_QuickCalc");
const QString kQuickCalcHeaderConnection = QStringLiteral("rvdsQuickCalcHeader");
const QString kQuickCalcDetailConnection = QStringLiteral("rvDSQuickCalcDetail");

namespace {

// Used for quantities and percentages as well as money, so a quantity of 2 prints as 2.00 and
// 1234.5 as 1,234.50.
const QString kMoney = QStringLiteral("#,##0.00");
// This is the layout's name for the flag, not the table's SHOWCOSTS. Both alias maps supply it, so
// header items and detail items can test it alike.
const QString kShowCosts = QStringLiteral("ShowCosts");

// Prices or costs: the calculation prints what the window showed.
TLayoutItem onPrices(TLayoutItem item)
{
    // Pairs with onCosts: two items at one position, one wrapped by each helper, never print
    // together, because they test the same flag in opposite ways.
    item.hideWhen = kShowCosts;
    return item;
}

TLayoutItem onCosts(TLayoutItem item)
{
    item.showWhen = kShowCosts;
    return item;
}

// A fixed text has no field of its own, yet onPrices, onCosts and showWhen test a field. The page
// header band is given no connection, so the text has to carry the header's connection for that
// test.
TLayoutItem headerText(double x, double y, const QString &text, double width, TJustify justify, const QString &hdr)
{
    TLayoutItem t = Text(x, y, text, Font(8, true), justify, width);
    t.connection = hdr;
    return t;
}

} // namespace

const TAliasMap &QuickCalcHeaderAliases()
{
    // Table field on the left, layout name on the right. PRICE_CODE has no entry because the
    // layout names that field exactly as the table does. The map is built on the first call and
    // shared afterwards.
    static const TAliasMap aliases{
        {QStringLiteral("ID"), QStringLiteral("CustID")},         {QStringLiteral("COMPANY"), QStringLiteral("CustCompany")},
        {QStringLiteral("TAXINC"), QStringLiteral("GSTInc")},     {QStringLiteral("SUBTOTAL"), QStringLiteral("Subtotal")},
        {QStringLiteral("GST"), QStringLiteral("GST")},           {QStringLiteral("TOTAL"), QStringLiteral("Total")},
        {QStringLiteral("COST"), QStringLiteral("Cost")},         {QStringLiteral("MARGIND"), QStringLiteral("MarginDollar")},
        {QStringLiteral("MARGINP"), QStringLiteral("MarginPercent")}, {QStringLiteral("SHOWCOSTS"), QStringLiteral("ShowCosts")},
        {QStringLiteral("DSPID"), QStringLiteral("DisplayID")},
    };
    return aliases;
}

const TAliasMap &QuickCalcDetailAliases()
{
    // Kept apart from the header's map because the same field name means different things: COST is
    // the calculation's total cost there and one line's unit cost here.
    static const TAliasMap aliases{
        {QStringLiteral("ITEM"), QStringLiteral("ItemNo")},           {QStringLiteral("DESC"), QStringLiteral("ItemDescription")},
        {QStringLiteral("QTY"), QStringLiteral("Quantity")},          {QStringLiteral("PRICE"), QStringLiteral("UnitPrice")},
        {QStringLiteral("EXTEND"), QStringLiteral("ExtendedPrice")},  {QStringLiteral("COST"), QStringLiteral("UnitCost")},
        {QStringLiteral("COSTEXT"), QStringLiteral("ExtendedCost")},  {QStringLiteral("MARGIND"), QStringLiteral("MarginDollar")},
        {QStringLiteral("MARGINP"), QStringLiteral("MarginPercent")}, {QStringLiteral("TAXABLE"), QStringLiteral("GSTType")},
        {QStringLiteral("VENDOR"), QStringLiteral("Layer")},          {QStringLiteral("ID"), QStringLiteral("CustID")},
        {QStringLiteral("SHOWCOSTS"), QStringLiteral("ShowCosts")},
    };
    return aliases;
}

// Reads no data, so it can be built before any calculation exists. A field name used here must be
// an alias on the right-hand side of the matching map, or a plain table field.
TLayout QuickCalcLayout()
{
    const QString sys = QStringLiteral("rvSys");
    const QString hdr = kQuickCalcHeaderConnection;
    const QString det = kQuickCalcDetailConnection;
    TLayout l;
    l.name = kQuickCalcReport;
    l.title = QStringLiteral("Quick Calc");
    l.pageSize = QPageSize(QPageSize::A4);
    // The usable width between the margins. Items that must end at the right margin take w less
    // their own x as width, as the last column does: 6.55 + (w - 6.55) = w.
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;

    // On every page: the shop, the customer the prices are for (blank in
    // price-level mode) and the column heads, prices or costs as the window
    // showed them.
    TLayoutItem level = DataText(1.3, 0.8, 0.5, QStringLiteral("PRICE_CODE"), {}, Font(9), TJustify::Left, hdr);
    // Built through headerText for its header connection, then set back to normal weight. It
    // prints when GSTInc, the header's TAXINC, is true.
    TLayoutItem taxInc = headerText(2.2, 0.8, QStringLiteral("Prices shown include GST"), 3, TJustify::Left, hdr);
    taxInc.font.bold = false;
    taxInc.showWhen = QStringLiteral("GSTInc");
    // The column heads repeat the x and width of the fields in the data band below, and each
    // column starts where the last one ends: 3.55 + 0.65 = 4.2, 4.2 + 0.8 = 5.0. Move a head and
    // its field together.
    l.bands.push_back(Band(TBandKind::PageHeader, 1.45,
                           {DataText(0, 0, 4.5, QStringLiteral("CompanyInfo_CompanyName"), {}, Font(14, true),
                                     TJustify::Left, sys),
                            Text(4.5, 0, QStringLiteral("Quick Calc"), Font(14, true), TJustify::Right, w - 4.5),
                            PageNumber(4.5, 0.3, w - 4.5, QStringLiteral("Page %p of %c"), Font(8)),
                            HLine(0, 0.48, w, 0.02),
                            Text(0, 0.55, QStringLiteral("Customer :"), Font(9, true)),
                            DataText(1.3, 0.55, 0.8, QStringLiteral("DisplayID"), {}, Font(9), TJustify::Left, hdr),
                            DataText(2.2, 0.55, 4, QStringLiteral("CustCompany"), {}, Font(9), TJustify::Left, hdr),
                            Text(0, 0.8, QStringLiteral("Price Level :"), Font(9, true)), level, taxInc,
                            Text(0, 1.1, LoadZarnResString(3008), Font(8, true)),
                            Text(1.35, 1.1, LoadZarnResString(3037), Font(8, true)),
                            Text(3.55, 1.1, LoadZarnResString(3038), Font(8, true), TJustify::Right, 0.65),
                            onPrices(headerText(4.2, 1.1, QStringLiteral("Unit Price"), 0.8, TJustify::Right, hdr)),
                            onCosts(headerText(4.2, 1.1, LoadZarnResString(3188), 0.8, TJustify::Right, hdr)),
                            onPrices(headerText(5.0, 1.1, LoadZarnResString(3040), 0.8, TJustify::Right, hdr)),
                            onCosts(headerText(5.0, 1.1, QStringLiteral("Ext. Cost"), 0.8, TJustify::Right, hdr)),
                            Text(5.8, 1.1, LoadZarnResString(3211), Font(8, true), TJustify::Right, 0.75),
                            Text(6.55, 1.1, LoadZarnResString(3190), Font(8, true), TJustify::Right, w - 6.55),
                            HLine(0, 1.34, w)}));

    // Bound to the lines' connection, so the fields here need none of their own. Unit price and
    // unit cost share 4.2, the two extensions share 5.0, and the margins print in both modes.
    l.bands.push_back(Band(TBandKind::Data, 0.22,
                           {DataText(0, 0, 1.3, QStringLiteral("ItemNo"), {}, Font(9)),
                            DataText(1.35, 0, 2.2, QStringLiteral("ItemDescription"), {}, Font(9)),
                            DataText(3.55, 0, 0.65, QStringLiteral("Quantity"), kMoney, Font(9), TJustify::Right),
                            onPrices(DataText(4.2, 0, 0.8, QStringLiteral("UnitPrice"), kMoney, Font(9), TJustify::Right)),
                            onCosts(DataText(4.2, 0, 0.8, QStringLiteral("UnitCost"), kMoney, Font(9), TJustify::Right)),
                            onPrices(DataText(5.0, 0, 0.8, QStringLiteral("ExtendedPrice"), kMoney, Font(9), TJustify::Right)),
                            onCosts(DataText(5.0, 0, 0.8, QStringLiteral("ExtendedCost"), kMoney, Font(9), TJustify::Right)),
                            DataText(5.8, 0, 0.75, QStringLiteral("MarginDollar"), kMoney, Font(9), TJustify::Right),
                            DataText(6.55, 0, w - 6.55, QStringLiteral("MarginPercent"), kMoney, Font(9), TJustify::Right)},
                           det, QStringLiteral("dbDetail")));

    // Right-aligned so that it ends at 3.6 + 1.35 = 4.95, just left of the amounts at 5.0.
    const auto caption = [&](double y, const QString &text) {
        TLayoutItem t = Text(3.6, y, text, Font(9, true), TJustify::Right, 1.35);
        t.connection = hdr;
        return t;
    };
    // Same x and width as the extended column, so the totals line up under it. The values are read
    // from the header row.
    const auto amount = [&](double y, const QString &field) {
        return DataText(5.0, y, 0.8, field, kMoney, Font(9), TJustify::Right, hdr);
    };
    // With costs shown, Total Cost takes the row at 0.5 that Total has otherwise, and the Sub
    // Total and GST rows stay empty. The two margin rows are not wrapped, so they print in both
    // modes.
    l.bands.push_back(Band(TBandKind::ReportFooter, 1.2,
                           {HLine(3.6, 0.04, w - 3.6),
                            onPrices(caption(0.1, QStringLiteral("Sub Total :"))), onPrices(amount(0.1, QStringLiteral("Subtotal"))),
                            onPrices(caption(0.3, QStringLiteral("GST :"))), onPrices(amount(0.3, QStringLiteral("GST"))),
                            onPrices(caption(0.5, QStringLiteral("Total :"))), onPrices(amount(0.5, QStringLiteral("Total"))),
                            onCosts(caption(0.5, QStringLiteral("Total Cost :"))), onCosts(amount(0.5, QStringLiteral("Cost"))),
                            caption(0.7, QStringLiteral("Margin :")), amount(0.7, QStringLiteral("MarginDollar")),
                            caption(0.9, QStringLiteral("Margin % :")), amount(0.9, QStringLiteral("MarginPercent"))}));
    return l;
}

// Called by the registrar and, when the name is not yet registered, by PrintQuickCalc. The
// registry is given the building function, not a finished layout.
static void declareQuickCalcLayouts(LayoutRegistry &r)
{
    r.add(kQuickCalcReport, QuickCalcLayout);
}

ZARN_REGISTER_LAYOUTS(declareQuickCalcLayouts)

bool PrintQuickCalc(TdmSys &sys, TQuickCalcData &data, TLayoutDestination destination, const QString &file)
{
    // A file needs no printer, but a preview does count as needing one. The check comes before the
    // lines are touched, so a refused print leaves the line being typed as it was.
    if (destination != TLayoutDestination::File && !PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
        return false;
    }
    // An inserted line whose item is blank or only spaces is cancelled. An inserted line with an
    // item, and any line in edit, is posted, even if its item was blanked. A line in neither state
    // is left alone. An exception from post leaves this function before the run is set up.
    db::Table &lines = data.lines();
    // A new line with nothing typed yet is left out, not refused.
    if (lines.state() == db::DataSetState::Insert && lines.fieldByName(QStringLiteral("ITEM")).asString().trimmed().isEmpty())
        lines.cancel();
    else if (lines.state() == db::DataSetState::Edit || lines.state() == db::DataSetState::Insert)
        lines.post();
    // A static library's registrar may be left out of the program.
    if (!LayoutRegistry::instance().has(kQuickCalcReport))
        declareQuickCalcLayouts(LayoutRegistry::instance());
    TLayoutRun run(&sys);
    run.SetConnection(kQuickCalcHeaderConnection, data.header(), QuickCalcHeaderAliases(), true);
    run.SetConnection(kQuickCalcDetailConnection, lines, QuickCalcDetailAliases());
    run.SetDestination(destination);
    run.SetOutputFile(file);
    return run.Execute(kQuickCalcReport);
}

} // namespace zarn::cm
