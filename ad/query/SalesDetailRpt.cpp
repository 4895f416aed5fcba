// The sales detail report of one item.
#include "zarn/ad/SalesDetail.h"
#include "zarn/ad/SuperQuery.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QCoreApplication>
#include <cmath>

namespace zarn::ad {

namespace {

// Prints what one stock item has been through: purchase lines in four groups, then order-document
// lines, then a closing summary of its stock figures. TfrmSalesDetailReport holds the queries and
// option texts, while TRpt adopts that form, walks the queries in MakeReport() and lays out the
// lines. The item row is opened once in the form's constructor and stays open, because the factor
// and the closing figures are read from it. The two sides share state that has to move together:
// Stage selects the column heads in Header(), Section selects the caption in the option block, and
// both are set before the lines of a part are written.
QString d(const char *t) { return QString::fromLatin1(t); }

using enum TAlignment;
// Widths, alignments and the cell lists passed to AddColsFixedWidths() match by position, so a
// column added here has to be added to the alignments, the heads in Header(), the separator string
// and the row in MakeReport().
const TWidths kPurchaseWidths{1, 10, 10, 35, 12, 12, 12, 12, 8, 6};
const TAligns kPurchaseAligns{taCenter,       taCenter,       taRightJustify, taLeftJustify,  taRightJustify,
                              taRightJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify};
// The first cell spans the four columns before the quantities: 1 + 10 + 10 + 35 is 56, plus three
// one-character gaps gives 59. The four cells of 12 then stand under both quantities, cost and
// extended. Changing any of those columns means recalculating this.
const TWidths kPurchaseTotalWidths{59, 12, 12, 12, 12};
const TAligns kPurchaseTotalAligns{taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify};
const TWidths kOrderWidths{1, 6, 35, 8, 12, 12, 12, 1};
const TAligns kOrderAligns{taCenter,       taRightJustify, taLeftJustify,  taRightJustify,
                           taRightJustify, taRightJustify, taRightJustify, taCenter};
// Built like the purchase totals: 1 + 6 + 35 + 8 is 50, plus three gaps gives 53, which puts the
// totals under Qty, Price and Extend.
const TWidths kOrderTotalWidths{53, 12, 12, 12};
const TAligns kOrderTotalAligns{taLeftJustify, taRightJustify, taRightJustify, taRightJustify};

// The lines each purchase group adds to the statement.
const char *const kGroupLines[4] = {
    "AND D.TYPE = 'P' AND ((QTYREC IS NULL AND NOT (CLOSED  = FALSE AND PORECEIPT = TRUE)) OR (NOT QTYREC IS NULL))",
    "AND (D.TYPE = 'P')\nAND (QTYREC IS NULL AND (CLOSED = FALSE AND PORECEIPT = TRUE))",
    "AND ((D.TYPE <> 'P') OR (D.TYPE IS NULL)) AND ((QTYREC IS NULL AND NOT (CLOSED  = FALSE AND PORECEIPT = TRUE)) "
    "OR (NOT QTYREC IS NULL))",
    "AND ((D.TYPE <> 'P') OR (D.TYPE IS NULL))\nAND (QTYREC IS NULL AND (CLOSED = FALSE AND PORECEIPT = TRUE))",
};

// Amounts are summed in four decimals, as the products are.
db::Money money4(double v) { return db::Money::fromDouble(v); }

} // namespace

// Looks the item up as given and, if that finds no row, again with blanks trimmed on both sides,
// so an item stored with surrounding blanks is still found. It then creates the two line queries
// without opening them, takes the display formats and registers the option lines.
TfrmSalesDetailReport::TfrmSalesDetailReport(db::ConnectionPtr con, const QString &item, QWidget *parent)
    : TKvoRptForm(parent), con_(std::move(con))
{
    setObjectName(d("frmSalesDetailReport"));
    item_ = std::make_unique<db::Query>(con_);
    item_->setSql(d("SELECT ITEM, [DESC], FACTOR, UOFMSALES, UOFMORDERS, ONHAND, ONORDER, INQTY, INDATE, OUTQTY, "
                    "OUTDATE, ADJQTY, ADJDATE, MTD_ISSUE, MTD_RCPTS, MTD_ADJ, YTD_ISSUE, YTD_RCPTS, YTD_ADJ "
                    "FROM ITEM WHERE ITEM = :ITEM"));
    item_->setParam(d("ITEM"), item);
    item_->open();
    if (item_->eof()) {
        item_->close();
        item_->setSql(d("SELECT ITEM, [DESC], FACTOR, UOFMSALES, UOFMORDERS, ONHAND, ONORDER, INQTY, INDATE, OUTQTY, "
                        "OUTDATE, ADJQTY, ADJDATE, MTD_ISSUE, MTD_RCPTS, MTD_ADJ, YTD_ISSUE, YTD_RCPTS, YTD_ADJ "
                        "FROM ITEM WHERE TRIM(ITEM) = :ITEM"));
        item_->setParam(d("ITEM"), item.trimmed());
        item_->open();
    }
    if (item_->eof())
        throw EZarnException(6006, {139});
    // Takes the spelling from the table, not from the caller; the line queries trim it again
    // before they compare.
    Item = item_->fieldByName(d("ITEM")).asString();
    purchases_ = std::make_unique<db::Query>(con_);
    orders_ = std::make_unique<db::Query>(con_);
    TdmSys *sys = dmSys();
    // Without the system module both formats fall back to two decimals.
    QtyFormat = sys ? sys->GetQtyDisplayFormat() : d("0.00");
    PriceFormat = sys ? sys->GetPriceDisplayFormat() : d("0.00");

    // Each option gets its text through a callback that runs when the footer is requested, not
    // when the option is registered. The item and unit texts are captured as copies.
    const auto option = [this](const char *name, const char *label, std::function<QString()> text) {
        auto *nvc = new reportcontrols::TKvoRptNVC(this);
        nvc->setObjectName(QLatin1String(name));
        nvc->DisplayLabel = QLatin1String(label);
        nvc->OnGetFooter = [text = std::move(text)](QObject *, QString &out) { out = text(); };
    };
    const QString itemText =
        Item.trimmed() + d(" - ") + item_->fieldByName(d("DESC")).asString().trimmed();
    const QString order = item_->fieldByName(d("UOFMORDERS")).asString().trimmed();
    const QString sale = item_->fieldByName(d("UOFMSALES")).asString().trimmed();
    option("rptItem", "Item", [itemText] { return itemText; });
    option("rptUnitOrder", "Unit of Order", [order] { return order; });
    option("rptUnitSale", "Unit of Sale", [sale] { return sale; });
    // Captures the form instead of a finished text, so a reprinted option block names the section
    // current at that moment: 0 gives string 40, 1 gives 43 and anything else 235.
    option("rptSection", "Section", [this] { return LoadZarnResString(Section == 0 ? 40 : Section == 1 ? 43 : 235); });
}

// Defined here because the header only forward-declares db::Query, and the unique_ptr members need
// the complete type to delete it.
TfrmSalesDetailReport::~TfrmSalesDetailReport() = default;

// Reuses one query object for all four groups, so opening a group discards the rows of the one
// before. Groups 0 and 1 take lines of type P, 2 and 3 the other types including null. Within each
// pair, the odd group holds lines with no QTYREC whose document has PORECEIPT set and is not
// closed. A group outside 0 to 3 is clamped to the nearest end.
void TfrmSalesDetailReport::SetPurchaseGroup(int group)
{
    PurchaseGroup = std::clamp(group, 0, 3);
    purchases_->close();
    QStringList sql{d("SELECT D.QTYREC, D.NUMBER, D.QTY, D.EXTEND, D.COST, D.TYPE, I.ID, I.PONUMBER, I.CUSTID, "
                      "I.\"DATE\", I.POSTED, I.CLOSED, I.PORECEIPT, I.CANCELED, I.APDOCKET"),
                    d("FROM IPDET D INNER JOIN IP I ON I.NUMBER = D.NUMBER"), d("WHERE TRIM(D.ITEM) = :ITEM")};
    sql << QLatin1String(kGroupLines[PurchaseGroup]);
    purchases_->setSql(sql);
    purchases_->setParam(d("ITEM"), Item.trimmed());
    purchases_->open();
}

void TfrmSalesDetailReport::OpenOrderLines()
{
    orders_->close();
    // The join needs TYPE as well as NUMBER: with the number alone, a line would also pair with a
    // document of another type that has the same number.
    orders_->setSql(QStringList{d("SELECT D.ITEM, D.NUMBER, D.QTYSHIP, D.QTYORDER, D.EXTEND, D.PRICE, O.\"DATE\", "
                                  "O.ID, O.POSTED, O.TYPE"),
                                d("FROM OEDET D INNER JOIN OE O ON (D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE)"),
                                d("WHERE TRIM(D.ITEM) = :ITEM"), d("ORDER BY D.NUMBER")});
    orders_->setParam(d("ITEM"), Item.trimmed());
    orders_->open();
}

// Runs one lookup per call, and MakeReport() calls it for each purchase line it prints.
QString TfrmSalesDetailReport::VendorName(const QString &id) const
{
    return con_->scalar(d("SELECT COMPANY FROM Vend WHERE ID = :ID"), {{d("ID"), id}}).toString();
}

QString TfrmSalesDetailReport::CustomerName(const QString &id) const
{
    return con_->scalar(d("SELECT COMPANY FROM CUST WHERE ID = :ID"), {{d("ID"), id}}).toString();
}

namespace salesdetail {

TRpt::TRpt(db::ConnectionPtr con, const QString &item)
{
    Title = d("Sales Detail Report.");
    SetOrientation(TKvoReportOrientation::roPortrait);
    auto form = std::make_unique<TfrmSalesDetailReport>(std::move(con), item, ui::dialogOwner());
    // The plain pointer is taken before the move, which empties the unique_ptr. TRpt does not own
    // the form through form_ and must not delete it.
    form_ = form.get();
    AdoptForm(std::move(form));
    // Sized by the purchase table, the wider of the two: its columns add up to 118 characters
    // against 87 for the orders.
    ReportWidth = CalcWidth(kPurchaseWidths);
}

// Chooses the heads by Stage: purchase columns for 0, order columns for 1, and no column heads for
// 2. Stage 0 returns early, so the option block is repeated only in the later stages.
void TRpt::Header()
{
    TKvoReport::Header();
    if (Stage == 0) {
        AddColsFixedWidths(kPurchaseWidths, kPurchaseAligns,
                           {d("S"), d("Date"), d("PO #"), d("Vendor"), d("Qty (Order)"), d("Qty (Sale)"), d("Cost"),
                            d("Extended"), d("OE Doc #"), d(" Customer #")},
                           true);
        AddSeparators(kPurchaseWidths, d("=========="));
        return;
    }
    if (ReprintOptions) {
        AddLine(QString());
        ReportOption();
        // Cleared after one use, so further pages of the same section do not repeat the options.
        ReprintOptions = false;
    }
    if (Stage == 1) {
        AddLine(QString());
        AddColsFixedWidths(kOrderWidths, kOrderAligns,
                           {d("T"), d("Customer #"), d("Customer"), d("Doc #"), d("Qty"), d("Price"), d("Extend"),
                            d("P")},
                           true);
        AddSeparators(kOrderWidths, d("========"));
    }
}

// Writes the three parts in order. Any standard exception on the way ends the report through
// finish() and is raised again as message 6005 carrying the original text.
bool TRpt::MakeReport()
{
    TfrmSalesDetailReport &f = *form_;
    const auto qty = [&f](double v) { return db::formatValue(db::FieldType::Double, v, f.QtyFormat); };
    const auto price = [&f](db::Money m) {
        return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), f.PriceFormat);
    };
    const auto dateText = [](const QDate &dt) { return dt.isValid() ? dt.toString(db::shortDateFormat()) : QString(); };
    PleaseWait(LoadZarnResString(5001));
    // Shared by the normal end and the error path, so the wait message is also taken down when a
    // query fails.
    const auto finish = [&] {
        FillOut();
        PleaseWaitEnd();
    };
    try {
        Stage = 0;
        f.Section = 0;
        bool written = false;
        const double factor = f.ItemRow().fieldByName(d("FACTOR")).asFloat();
        for (int group = 0; group < 4; ++group) {
            f.SetPurchaseGroup(group);
            db::Query &p = f.Purchases();
            // Comes before the empty test, so once a group has been printed each later group adds
            // a blank line, even one without rows.
            if (written)
                AddLine(QString());
            if (p.eof())
                continue;
            // The four group headings are consecutive strings, 5053 for group 0 to 5056 for group
            // 3.
            AddLine(LoadZarnResString(5053 + group));
            written = true;
            db::Money sumQty, sumSale, sumExt;
            double totalQty = 0, totalSale = 0;
            for (; !p.eof(); p.next()) {
                // Lets the window handle pending events during a long run; the order loop does the
                // same.
                QCoreApplication::processEvents();
                const db::Field &rec = p.fieldByName(d("QTYREC"));
                const double received = rec.isNull() ? 0.0 : rec.asFloat();
                const double ordered = p.fieldByName(d("QTY")).asFloat();
                // A null or zero QTYREC leaves the ordered quantity in place. With 10 ordered and
                // 4 received, a line in group 0 or 2 counts 4.
                double calcQty = ordered;
                if (received != 0.0)
                    calcQty = (group == 1 || group == 3) ? ordered - received : received;
                const db::Money cost = p.fieldByName(d("COST")).asMoney();
                // The amount is worked out from the quantity shown instead of taken from EXTEND:
                // at a cost of 2.50, 4 received out of 10 ordered gives 10.00.
                const db::Money ext = cost.multipliedBy(calcQty);
                // Rounded per line before it is summed, so the total adds rounded figures. With a
                // factor of 0.333, two lines of 1 give 0.33 + 0.33 = 0.66, where rounding only the
                // sum would give 0.67.
                const double saleQty = db::roundHalfAway(calcQty * factor, 2);
                const bool posted = p.fieldByName(d("POSTED")).asBoolean();
                const bool receipt = p.fieldByName(d("PORECEIPT")).asBoolean();
                // The first matching test wins, so an unposted line is U even if canceled, and X
                // comes before C. A receipt is R once closed or once QTYREC is filled, and
                // otherwise B. P remains for posted lines that match none of these.
                QString status = d("P");
                if (!posted)
                    status = d("U");
                else if (p.fieldByName(d("CANCELED")).asBoolean())
                    status = d("X");
                else if (p.fieldByName(d("APDOCKET")).asBoolean())
                    status = d("C");
                else if (p.fieldByName(d("CLOSED")).asBoolean() && receipt)
                    status = d("R");
                else if (receipt && !rec.isNull())
                    status = d("R");
                else if (receipt)
                    status = d("B");
                AddColsFixedWidths(kPurchaseWidths, kPurchaseAligns,
                                   {status, dateText(p.fieldByName(d("DATE")).asDate()),
                                    p.fieldByName(d("NUMBER")).asString(),
                                    f.VendorName(p.fieldByName(d("ID")).asString()), qty(calcQty), qty(saleQty),
                                    price(cost), price(ext), p.fieldByName(d("PONUMBER")).asString(),
                                    p.fieldByName(d("CUSTID")).asString()});
                totalQty += calcQty;
                totalSale += saleQty;
                sumExt += ext;
            }
            // The quantities are summed as doubles and go through Money once at the end, which
            // drops binary residue such as 0.1 + 0.2 not being exactly 0.3.
            sumQty = money4(totalQty);
            sumSale = money4(totalSale);
            // One character per column: a blank leaves the column without a rule, here the label
            // and the cost, which has no total.
            AddSeparators(kPurchaseTotalWidths, d(" == ="));
            AddColsFixedWidths(kPurchaseTotalWidths, kPurchaseTotalAligns,
                               {d("Totals"), qty(sumQty.toDouble()), qty(sumSale.toDouble()), QString(), price(sumExt)});
        }
        if (written) {
            AddLine(QString());
            AddLine(LoadZarnResString(5063));
            AddSeparators({15}, d("="));
            // The order is tied to the strings: B takes 5057 and X takes 5062, so a new letter
            // must go in at the place of its text.
            const char *const letters[] = {"B : ", "C : ", "P : ", "R : ", "U : ", "X : "};
            for (int i = 0; i < 6; ++i)
                AddLine(QLatin1String(letters[i]) + LoadZarnResString(5057 + i));
        }

        // These are set before FillOut(), so that a Header() call following it prints the options
        // and the order heads. The page is filled only if purchases were printed and there are
        // order lines. With purchases but no orders, the break is left to the stock summary, which
        // avoids filling out twice.
        ReprintOptions = written;
        Stage = 1;
        f.Section = 1;
        f.OpenOrderLines();
        db::Query &o = f.Orders();
        if (!o.eof() && written)
            FillOut();
        double sumQty = 0;
        db::Money sumExt;
        bool orders = false;
        for (; !o.eof(); o.next()) {
            QCoreApplication::processEvents();
            const QString type = o.fieldByName(d("TYPE")).asString();
            // Types Q and M count the ordered quantity, the others the shipped one: a Q line with
            // QTYORDER 5 and QTYSHIP 0 shows 5. The amount is the stored EXTEND either way.
            const bool quote = type == d("Q") || type == d("M");
            const double q = o.fieldByName(quote ? d("QTYORDER") : d("QTYSHIP")).asFloat();
            const db::Money ext = o.fieldByName(d("EXTEND")).asMoney();
            const QString id = o.fieldByName(d("ID")).asString();
            AddColsFixedWidths(kOrderWidths, kOrderAligns,
                               {type, id, f.CustomerName(id), o.fieldByName(d("NUMBER")).asString(), qty(q),
                                price(o.fieldByName(d("PRICE")).asMoney()), price(ext),
                                o.fieldByName(d("POSTED")).asBoolean() ? d("*") : d(" ")});
            sumQty += q;
            sumExt += ext;
            // Setting written here makes the summary start after a page fill even when the item
            // has no purchase lines.
            orders = written = true;
        }
        if (orders) {
            AddSeparators(kOrderTotalWidths, d(" = ="));
            AddColsFixedWidths(kOrderTotalWidths, kOrderTotalAligns,
                               {d("Totals"), qty(money4(sumQty).toDouble()), QString(), price(sumExt)});
        }

        ReprintOptions = written;
        Stage = 2;
        f.Section = 2;
        if (written)
            FillOut();
        const db::Query &i = f.ItemRow();
        const auto number = [&i](const char *name) { return i.fieldByName(QLatin1String(name)).asFloat(); };
        AddLine(d("Onhand : ") + qty(number("ONHAND")));
        AddLine(d("Onorder : ") + qty(number("ONORDER")));
        AddLine(QString());
        bool any = false;
        // The date decides whether the line appears: without a valid one it is left out, whatever
        // the quantity. The flag any then adds one blank line after the block if something was
        // printed.
        const auto last = [&](const char *label, const char *q, const char *date) {
            const QDate dt = i.fieldByName(QLatin1String(date)).asDate();
            if (!dt.isValid())
                return;
            AddLine(QLatin1String(label) + qty(number(q)) + d(" on ") + dateText(dt));
            any = true;
        };
        last("Last Receipt : ", "INQTY", "INDATE");
        last("Last Issue : ", "OUTQTY", "OUTDATE");
        last("Last Adjustment : ", "ADJQTY", "ADJDATE");
        if (any)
            AddLine(QString());
        // Leaves out figures that are zero and reports whether any line was printed, so the month
        // block is followed by a blank line only when it exists. The year block comes last and
        // needs none.
        const auto figures = [&](std::initializer_list<std::pair<const char *, const char *>> lines) {
            bool shown = false;
            for (const auto &[label, name] : lines)
                if (number(name) != 0.0) {
                    AddLine(QLatin1String(label) + qty(number(name)));
                    shown = true;
                }
            return shown;
        };
        if (figures({{"MTD Receipts : ", "MTD_RCPTS"}, {"MTD Issued : ", "MTD_ISSUE"}, {"MTD Adjustments : ", "MTD_ADJ"}}))
            AddLine(QString());
        figures({{"YTD Receipts : ", "YTD_RCPTS"}, {"YTD Issued : ", "YTD_ISSUE"}, {"YTD Adjustments : ", "YTD_ADJ"}});
        finish();
    } catch (const std::exception &e) {
        finish();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

} // namespace salesdetail

// The item is looked up while the report is being constructed, so an unknown one raises its
// message before RunReportB() is reached.
void RunSalesDetailReportOn(db::ConnectionPtr con, const QString &item)
{
    salesdetail::TRpt report(std::move(con), item);
    report.RunReportB();
}

// Does nothing without the system module, which supplies the connection. The report is built
// inside the guarded call, so exceptions from the lookup arise there too.
void RunSalesDetailReport(const QString &item)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    ui::runGuarded([&] { RunSalesDetailReportOn(sys->MainCon(), item); });
}

} // namespace zarn::ad
