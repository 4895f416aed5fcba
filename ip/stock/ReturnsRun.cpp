// "Request RMA": the return run, from the ticked lines to one unit of work.
#include "zarn/ip/Returns.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/StockSQL.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/IPInsertSQL.h"
#include "zarn/sqlstatements/SQLBuilders.h"
#include "zarn/ui/Prompt.h"

#include <map>

namespace zarn::ip {

namespace {

using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

QString rr(const char *s)
{
    return QString::fromLatin1(s);
}

// RMA numbers are padded on the left to this width before they are compared or stored, whether
// typed or taken from the counter.
constexpr int kIPNumberSize = 10;
constexpr int kOENumberSize = 8;
// Shared by the batch header and its adjustment rows, so both carry the same description.
const QString kRMADesc = QStringLiteral("RMA Returned Stock");

// Reads a null amount as zero, so an unfilled cost or quantity can go straight into the
// arithmetic.
Money fieldMoney(const db::Field &f)
{
    return f.isNull() ? Money() : f.asMoney();
}

// The customer order a return's documents copy.
struct TCustomerOrder {
    QString Number, Type, ID, JobNo, SalesMan, Terms, Entity, CostCenter;
    QString ShipTo[6];
    bool TaxIncl = false;
};

// Reads the order whose terms, ship-to address and accounts the new documents take over. It throws
// when the order does not exist, so callers can use the result without testing it.
TCustomerOrder findCustomerOrder(db::Connection &con, const QString &number, const QString &type)
{
    const QVariantList r = con.row(rr("SELECT ID, JOBNO, SALESMAN, TERMS, Entity, CostCenter, TAXINCL, SHIPTO1, SHIPTO2, "
                                      "SHIPTO3, SHIPTO4, SHIPTO5, SHIPTO6 FROM OE WHERE NUMBER = :N AND \"TYPE\" = :T"),
                                   {{rr("N"), number}, {rr("T"), type}});
    if (r.isEmpty())
        throw EZarnException(6006, {382});
    TCustomerOrder o;
    o.Number = number;
    o.Type = type;
    o.ID = r.value(0).toString();
    o.JobNo = r.value(1).toString();
    o.SalesMan = r.value(2).toString();
    o.Terms = r.value(3).toString();
    o.Entity = r.value(4).toString();
    o.CostCenter = r.value(5).toString();
    o.TaxIncl = r.value(6).toBool();
    // The select list and these positions must stay in step: ID is 0, TAXINCL is 6, and the
    // address lines follow at 7 to 12.
    for (int i = 0; i < 6; ++i)
        o.ShipTo[i] = r.value(7 + i).toString();
    return o;
}

// The invoice and the credit of a return: empty documents of the
// customer's order, on account, the credit complete.
void addDocumentHeaders(TSQLLines &lines, const TCustomerOrder &o, const QString &customer, const QString &invoice,
                        const QString &credit, const QDate &today)
{
    // Pass 0 builds the invoice, type I, and pass 1 the credit, type C. They differ in number,
    // type and the Complete flag; no amounts are set here, because costTotals adds them line by
    // line later.
    for (int i = 0; i < 2; ++i) {
        sqlstatements::TOEInsertValues v;
        v.Number = i == 0 ? invoice : credit;
        v.Type = i == 0 ? rr("I") : rr("C");
        v.ID = customer;
        v.JobNo = o.JobNo;
        v.SalesMan = o.SalesMan;
        v.ShipTo1 = o.ShipTo[0];
        v.ShipTo2 = o.ShipTo[1];
        v.ShipTo3 = o.ShipTo[2];
        v.ShipTo4 = o.ShipTo[3];
        v.ShipTo5 = o.ShipTo[4];
        v.ShipTo6 = o.ShipTo[5];
        v.Terms = o.Terms;
        v.Entity = o.Entity;
        v.CostCenter = o.CostCenter;
        v.TaxIncl = o.TaxIncl;
        v.Date = today;
        v.Closed = true;
        v.OnAccount = true;
        v.Complete = i == 1;
        TSQLStatement s;
        sqlstatements::OEInsertSQL(v, s);
        lines.AddSQL(s);
    }
    // The credit's one commission row; its cost follows the credit's totals.
    posting::TCommissnInsertValues c;
    c.SalesMan = o.SalesMan;
    c.ID = o.ID;
    c.Number = credit;
    c.DocType = rr("C");
    TSQLStatement s;
    posting::CommissnInsertSQL(c, s);
    lines.AddSQL(s);
}

} // namespace

// Turns the user's entry into a usable RMA number, or returns an empty string after an error
// message if it is taken. A blank entry draws the next number from the purchase order counter. A
// typed one is trimmed, upper-cased and padded: " ab12 " becomes AB12 behind six spaces.
QString TReturnsRules::TakeRMANumber(const QString &typed)
{
    QString number;
    if (typed.trimmed().isEmpty()) {
        TSysNumbers numbers(sys_);
        number = NumberText(numbers.TakeSysNumber(QLatin1String(counters::PurchaseOrder.field), counters::PurchaseOrder.limit),
                            kIPNumberSize);
    } else {
        number = RightJustify(typed.trimmed().toUpper(), kIPNumberSize);
    }
    // RMAs share the IP table with purchase orders, so a number used by either is refused. The
    // test needs the padded form, as the comparison is on the full text.
    if (sys_.MainCon()->scalar(rr("SELECT COUNT(*) FROM IP WHERE NUMBER = :N"), {{rr("N"), number}}).toInt() > 0) {
        ui::showMessage(ui::MessageKind::Error, 6004, FormatZarnMessage(6004, QList<int>{570}, {}));
        return {};
    }
    return number;
}

// Builds one list of statements from the ticked lines and runs it at the end in a single
// transaction. Numbers are taken and customer orders read while the list is built, but its
// statements wait, so their order in the list is the order in which they take effect.
TReturnResult TReturnsRules::Run(const TReturnDispatch &dispatch, const QString &rma)
{
    db::Table &l = *lines_;
    // Settles a line still in edit before the cursor moves, so the loop reads finished values even
    // if the caller has not done this.
    l.checkBrowseMode();
    db::Connection &con = *sys_.MainCon();
    TSysNumbers numbers(sys_);
    const QDate today = QDate::currentDate();
    const QString period = sys_.Sys()[rr("GLPERIOD")].asString();
    // The batch and its adjustments are dated within the current ledger period, while the RMA and
    // the customer documents carry today's date.
    const QDate batchDate = sys_.DateInPeriod(period);
    const QString shrink = sys_.Sys()[rr("INVSRKACCT")].asString();
    const bool multiLoc = sys_.MultiLoc();
    // Kinds P and M also produce an invoice and a credit. P takes them from the one order the
    // rules hold, M from the order named on each line; other kinds take the shorter branch in the
    // loop.
    const bool customer = kind_ == QLatin1String("P") || kind_ == QLatin1String("M");

    TReturnResult result;
    result.RMA = rma;
    TSQLLines lines;
    // The returned order first: a second return of it waits here, then finds
    // it as it stands.
    lines.AddClaim(rr("UPDATE IP SET PORECEIPT = PORECEIPT WHERE NUMBER = :N AND PORECEIPT = TRUE "
                      "AND COALESCE(CANCELED, FALSE) = FALSE"),
                   {{rr("N"), poNumber_}}, FormatZarnMessage(8081, {}, {LoadZarnResString(9) + rr(" # : ") + poNumber_.trimmed()}));

    // Captures by reference and reads result when called, so for kind P it must run after the
    // invoice number is in the list. For M the header names no invoice, since there can be
    // several; the detail lines name theirs instead.
    const auto rmaHeader = [&] {
        sqlstatements::TIPInsertValues h;
        h.ID = vendor_;
        h.Type = kind_;
        h.Number = rma;
        if (kind_ == QLatin1String("P")) {
            h.PONumber = result.Invoices.value(0);
            h.POType = rr("I");
            h.CustID = custID_;
        }
        h.RaisedBy = userName_;
        h.RMAPONo = poNumber_;
        h.Date = today;
        h.RequiredDate = dispatch.RequiredDate;
        h.DispatchDate = dispatch.DispatchDate;
        h.ExactDispatchDate = dispatch.Exact;
        h.DispatchMethod = dispatch.MethodID;
        h.ShipMode = dispatch.ShipMode;
        h.WarehouseID = dispatch.WarehouseID;
        h.GrpCuts = true;
        h.RMA = true;
        TSQLStatement s;
        sqlstatements::IPInsertSQL(h, s);
        lines.AddSQL(s);
    };
    // Needs result.Batch, so it is called once the batch number has been taken.
    const auto batchHeader = [&] {
        posting::TBatchTTLInsertValues b;
        b.Batch = result.Batch;
        b.BatchType = rr("IP");
        b.Period = period;
        b.Desc = kRMADesc;
        b.Date = batchDate;
        b.PrnJrnl = true;
        TSQLStatement s;
        posting::BatchTTLInsertSQL(b, s);
        lines.AddSQL(s);
    };

    // A customer order's documents are made before anything else is numbered.
    TCustomerOrder single;
    if (kind_ == QLatin1String("P")) {
        // Looked up before the numbers below are taken, so a missing order throws without using
        // any of them up.
        single = findCustomerOrder(con, orderNumber_, orderType_);
        result.Invoices << numbers.NextInvoiceNumber(kOENumberSize);
        result.Credits << numbers.NextCreditNumber(kOENumberSize);
        result.Batch = numbers.NextBatchNumber(8);
        addDocumentHeaders(lines, single, custID_, result.Invoices.first(), result.Credits.first(), today);
    } else {
        result.Batch = numbers.NextBatchNumber(8);
    }
    // The header insert has to come before the loop's statements, because orderTotal updates this
    // row by its number.
    rmaHeader();
    batchHeader();

    // Used by kind M, so that ticked lines from the same order share one invoice and one credit.
    // Three lines, two from order A and one from order B, give two pairs of documents.
    std::map<QString, std::pair<QString, QString>> documents; // order key -> invoice, credit
    int n = 0;
    for (l.first(); !l.eof(); l.next()) {
        if (!l[rr("Tick")].asBoolean())
            continue;
        const QString item = l[rr("Item")].asString();
        const TItemRow it = itemRow(item);
        const double factor = l[rr("Factor")].asFloat();
        // ReturnQty and Cost are in the line's own unit; q, u and b below are in the stock unit.
        // Returning 3 at a cost of 24.00 with a factor of 12 gives q = 36 and u = 2.00, and a
        // BuffCost of 30.00 gives b = 2.50.
        const Money returnQty = fieldMoney(l[rr("ReturnQty")]);
        const Money cost = fieldMoney(l[rr("Cost")]);
        const Money buff = fieldMoney(l[rr("BuffCost")]);
        // A factor of 0 counts as 1 here as where the line was made.
        const Money q = RoundTo2DP(returnQty.multipliedBy(DivideOK(factor)));
        const Money u = RoundTo2DP(cost.dividedBy(DivideOK(factor)));
        const Money b = RoundTo2DP(buff.dividedBy(DivideOK(factor)));
        // Multiplied in the line's own unit, so the rounding of u does not enter the RMA's total:
        // 3 at 24.00 is 72.00.
        const Money x = RoundTo2DP(returnQty.multipliedBy(cost.toDouble()));
        const double r = taxRate(it.taxableBuy);
        // Tax on the whole line, for the header, while lineTax is the tax on one unit, for the
        // detail row. At a rate of 0.1 the example gives t = 7.20 and lineTax = 2.40.
        const Money t = RoundTo2DP(x.multipliedBy(r));
        const Money lineTax = it.taxableBuy.trimmed().isEmpty() ? Money() : RoundTo2DP(cost.multipliedBy(r));
        const qint32 loc = l[rr("ItemLoc")].isNull() ? 0 : l[rr("ItemLoc")].asInteger();
        QString acct;
        // The adjustment goes to the shrinkage account and its cost centre, but under the entity
        // of the item's own inventory account.
        AssignAcctNo(acct, EntityOfAccount(it.invAcct), CostCentreOfAccount(shrink), AccountOfAccount(shrink));

        posting::TIPAdjustInsertValues adj;
        adj.Batch = result.Batch;
        adj.Item = item;
        adj.TransCode = rr("A");
        adj.Desc = kRMADesc;
        adj.Acct = acct;
        adj.UserName = userName_;
        // Negative because the goods leave stock, and in stock units, unlike the detail row below,
        // which keeps the quantity and cost in the line's unit.
        adj.Qty = -q;
        adj.Date = batchDate;
        adj.ItemLoc = loc;

        sqlstatements::TIPDetInsertValues det;
        det.Number = rma;
        det.Desc = l[rr("Desc")].asString();
        det.UofM = l[rr("UofM")].asString();
        det.Taxable = it.taxableBuy;
        det.Qty = returnQty.toDouble();
        det.Extend = x;
        det.Cost = cost;
        det.FedTax = lineTax;
        det.BuffCost = buff;
        det.Factor = factor;

        // Adds this line to the RMA header. The header is inserted without Cost or FedTax, so
        // IFNULL is what lets the first line add to an empty column.
        const auto orderTotal = [&] {
            lines.AddSQL(rr("UPDATE IP SET Cost = IFNULL(Cost, 0) + :X, FedTax = IFNULL(FedTax, 0) + :T WHERE Number = :N"),
                         {{rr("X"), QVariant::fromValue(x)}, {rr("T"), QVariant::fromValue(t)}, {rr("N"), rma}});
        };

        if (!customer) {
            // What is still there to send back, checked again as the unit runs.
            const QString refusal = FormatZarnMessage(6345, {}, {item.trimmed()});
            // A line without a stock key is tested against the item's quantity on hand; one with a
            // key is tested against that single ItemCost row.
            if (l[rr("StockID")].isNull() || l[rr("StockID")].asInteger() == 0) {
                // These updates set a column to itself, so they change no figure; the WHERE clause
                // carries the test. The place decides whether the quantity is kept per location in
                // ItemDet or on the item itself.
                const TStockPlace place{item, loc, multiLoc};
                if (place.perLocation())
                    lines.AddClaim(rr("UPDATE ItemDet SET OnHand = OnHand WHERE Item = :K AND ItemLoc = :L "
                                      "AND IFNULL(OnHand, 0) >= :Q"),
                                   {{rr("K"), item}, {rr("L"), loc}, {rr("Q"), QVariant::fromValue(q)}}, refusal);
                else
                    lines.AddClaim(rr("UPDATE Item SET OnHand = OnHand WHERE Item = :K AND IFNULL(OnHand, 0) >= :Q"),
                                   {{rr("K"), item}, {rr("Q"), QVariant::fromValue(q)}}, refusal);
            } else {
                // Set just in this branch, so the adjustment is tied to a particular stock row
                // when the line names one.
                adj.StockKey = l[rr("StockID")].asInteger();
                lines.AddClaim(rr("UPDATE ItemCost SET Qty = Qty WHERE [Key] = :K AND Qty >= :Q"),
                               {{rr("K"), adj.StockKey}, {rr("Q"), q.toDouble()}}, refusal);
            }
            TSQLStatement s;
            posting::IPAdjustInsertSQL(adj, s);
            lines.AddSQL(s);
            const TItemType type = GetItemType(it.type);
            if (type == itRollStock || type == itStockItem) {
                // A roll is returned on the RMA under its parent item, with the roll itself kept
                // in RMARoll; a plain stock item goes under its own code. The on-order figure
                // follows the same item as the detail row.
                det.Item = type == itRollStock ? it.parentItem : item;
                if (type == itRollStock)
                    det.RMARoll = item;
                sqlstatements::IPDetInsertSQL(det, s);
                lines.AddSQL(s);
                AddOnOrderSQL(lines, det.Item, q, true);
            }
            orderTotal();
            continue;
        }

        ++n;
        QString invoice, credit;
        if (kind_ == QLatin1String("M")) {
            const QString number = l[rr("Number")].asString(), type = l[rr("Type")].asString();
            const QString key = number + rr(";") + type;
            auto found = documents.find(key);
            if (found == documents.end()) {
                // Throws before the pair of numbers for this order is taken, should the order be
                // gone.
                const TCustomerOrder o = findCustomerOrder(con, number, type);
                invoice = numbers.NextInvoiceNumber(kOENumberSize);
                credit = numbers.NextCreditNumber(kOENumberSize);
                result.Invoices << invoice;
                result.Credits << credit;
                // Remembered before the next line is read, so a later line of the same order finds
                // this pair and adds no second set of headers.
                documents[key] = {invoice, credit};
                addDocumentHeaders(lines, o, o.ID, invoice, credit, today);
            } else {
                invoice = found->second.first;
                credit = found->second.second;
            }
        } else {
            invoice = result.Invoices.first();
            credit = result.Credits.first();
        }
        // Written to both the cut row and the RMA detail row, which is what links the two.
        const double cut = numbers.NextCutNumber();

        // Writes one line of the invoice or the credit. The quantity and cost are in stock units,
        // hence the display factor of 1. The invoice line points to the RMA through PONumber; the
        // credit line carries the stock location.
        const auto docLine = [&](const QString &number, const QString &type, const QString &lineItem, Money qty) {
            sqlstatements::TOEDetInsertValues d;
            d.Number = number;
            d.Type = type;
            d.Item = lineItem;
            d.Desc = l[rr("Desc")].asString();
            d.Taxable = it.taxable;
            d.TaxableBuy = it.taxableBuy;
            d.DspUnitOfM = it.uofmSales;
            d.QtyShip = qty.toDouble();
            d.Cost = u;
            d.SalesCost = u;
            d.RecordNo = n;
            d.DspFactor = 1;
            if (type == QLatin1String("I")) {
                d.POStatus = rr("U");
                d.PONumber = rma;
            } else {
                d.ItemLoc = loc;
            }
            TSQLStatement s;
            sqlstatements::OEDetInsertSQL(d, s);
            lines.AddSQL(s);
        };
        // Adds one line's cost to a document header, at cost and at BuffCost, each with its tax.
        // With q = 36, u = 2.00, b = 2.50 and a rate of 0.1 that is 72.00, 90.00, 7.20 and 9.00.
        // The credit passes -q and gets the same figures negated. An item that pays no commission
        // adds zero to the Comm columns.
        const auto costTotals = [&](const QString &number, const QString &type, Money qty) {
            const Money tc = RoundTo2DP(qty.multipliedBy(u.toDouble()));
            const Money bc = RoundTo2DP(qty.multipliedBy(b.toDouble()));
            const Money ct = RoundTo2DP(qty.multipliedBy(u.toDouble()).multipliedBy(r));
            const Money bt = RoundTo2DP(qty.multipliedBy(b.toDouble()).multipliedBy(r));
            const Money commTC = it.payComm ? tc : Money(), commBC = it.payComm ? bc : Money();
            const auto m = [](Money v) { return QVariant::fromValue(v); };
            lines.AddSQL(rr("UPDATE OE SET Cost = IFNULL(Cost, 0) + :TC, SalesCost = IFNULL(SalesCost, 0) + :BC, "
                            "Install_TC = IFNULL(Install_TC, 0) + :TC, Install_BC = IFNULL(Install_BC, 0) + :BC, "
                            "Comm_TC = IFNULL(Comm_TC, 0) + :CTC, Comm_BC = IFNULL(Comm_BC, 0) + :CBC, "
                            "CostFedTax = IFNULL(CostFedTax, 0) + :CT, BuffFedTax = IFNULL(BuffFedTax, 0) + :BT "
                            "WHERE \"TYPE\" = :T AND NUMBER = :N"),
                         {{rr("TC"), m(tc)},
                          {rr("BC"), m(bc)},
                          {rr("CTC"), m(commTC)},
                          {rr("CBC"), m(commBC)},
                          {rr("CT"), m(ct)},
                          {rr("BT"), m(bt)},
                          {rr("T"), type},
                          {rr("N"), number}});
        };

        // The invoice carries the parent item with a positive quantity, and the credit the
        // returned item itself with a negative one. The two stock issues follow the same pattern,
        // the parent without a location and the item at its own.
        docLine(invoice, rr("I"), it.parentItem, q);
        AddIssueSQL(lines, TStockPlace{it.parentItem, 0, false}, q);
        costTotals(invoice, rr("I"), q);
        docLine(credit, rr("C"), item, -q);
        AddIssueSQL(lines, TStockPlace{item, loc, multiLoc}, -q);
        costTotals(credit, rr("C"), -q);
        // Must come after the credit's costTotals, because it copies the Comm_BC total that call
        // has just raised. It is a fresh copy, not an addition, so repeating it for further lines
        // of the same credit does not count anything twice.
        lines.AddSQL(rr("UPDATE Commissn SET Cost = (SELECT SUM(Comm_BC) FROM OE WHERE NUMBER = :N AND \"TYPE\" = 'C') "
                        "WHERE Number = :N AND DocType = 'C'"),
                     {{rr("N"), credit}});
        TSQLStatement s;
        posting::IPAdjustInsertSQL(adj, s);
        lines.AddSQL(s);
        sqlstatements::TItemCutInsertValues c;
        c.Type = rr("I");
        c.Number = invoice;
        c.Item = it.parentItem;
        c.LocnDesc = rr("Unknown");
        c.Vendor = vendor_;
        c.Quantity = q.toDouble();
        c.CutID = cut;
        // The same number as RecordNo on the invoice line, so the cut can be traced to that line.
        c.ParentRec = n;
        sqlstatements::AddItemCutsInsertSQL(c, s);
        lines.AddSQL(s);
        det.Type = kind_;
        det.Item = it.parentItem;
        det.RMARoll = item;
        det.CutID = cut;
        // With several invoices possible, the detail row names the one it belongs to, and the
        // record on it; for P the header already does.
        if (kind_ == QLatin1String("M")) {
            det.PONumber = invoice;
            det.POType = rr("I");
            det.PORecordNo = n;
        }
        sqlstatements::IPDetInsertSQL(det, s);
        lines.AddSQL(s);
        AddOnOrderSQL(lines, it.parentItem, q, true);
        orderTotal();
    }
    // Runs after the loop because it finds the invoice lines by the RMA number they were inserted
    // with, moving them on from the status U that docLine gave them.
    if (customer)
        lines.AddSQL(rr("UPDATE OEDet SET POStatus = 'P' WHERE PONumber = :N"), {{rr("N"), rma}});
    lines.AddSQL(rr("UPDATE IP SET Posted = TRUE WHERE Number = :N"), {{rr("N"), rma}});
    // A hook that receives the finished list before any of it runs; an exception thrown here
    // leaves the list unexecuted.
    if (onListBuilt)
        onListBuilt(lines);

    // One unit of work on a connection of the form's own.
    auto run = con.clone();
    run->setUserName(rr("Program"));
    try {
        db::Transaction tx(*run);
        sqlstatements::RunSQLLines(lines, *run);
        // Reached after the last statement has succeeded, so a refused claim or a failed insert
        // never gets as far as the commit.
        tx.commit();
    } catch (const EZarnException &) {
        // Passed on unchanged so that a claim's own message, such as the refusal naming the item,
        // reaches the user. Other failures are wrapped below, with the original exception kept
        // inside.
        throw;
    } catch (const std::exception &) {
        throw EZarnException(rr("SQL Failed"), std::current_exception());
    }

    // The stored numbers are padded on the left, so they are trimmed for display; several become
    // one text such as "101, 102".
    const auto trimmed = [](const QStringList &list) {
        QStringList out;
        for (const QString &s : list)
            out << s.trimmed();
        return out.join(rr(", "));
    };
    // The wording follows the kind: one invoice and credit for P, lists of them for M, and none
    // for the rest. The form shows this text as a yes/no question, so it has to end by asking
    // about the print.
    if (kind_ == QLatin1String("P"))
        result.Confirmation = rr("RMA # : %1\rInvoice # : %2\rCredit # : %3\rIP Adjustment batch # : %4\rHave been made.\r\r"
                                 "Do you wish to print the RMA?")
                                  .arg(rma.trimmed(), trimmed(result.Invoices), trimmed(result.Credits), result.Batch.trimmed());
    else if (kind_ == QLatin1String("M"))
        result.Confirmation = rr("RMA # : %1\rInvoices # : %2\rCredits # : %3\rIP Adjustment batch # : %4\rHave been made.\r\r"
                                 "Do you wish to print the RMA?")
                                  .arg(rma.trimmed(), trimmed(result.Invoices), trimmed(result.Credits), result.Batch.trimmed());
    else
        result.Confirmation = rr("RMA # : %1\rIP Adjustment batch # : %2\rHave been made.\r\rDo you wish to print the RMA?")
                                  .arg(rma.trimmed(), result.Batch.trimmed());
    return result;
}

} // namespace zarn::ip
