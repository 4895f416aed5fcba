// The receipt of a stock order: the list of statements and its run.

#include "zarn/ip/ReceiptStage4.h"
#include "ReceiptInternal.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/POTotals.h"
#include "zarn/ip/StockSQL.h"
#include "zarn/orders/PurchaseOrderRaise.h"
#include "zarn/posting/GLRowsSQL.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/LedgerSQL.h"

#include <QLocale>

namespace zarn::ip {

using sqlstatements::TSQLLine;
using sqlstatements::TSQLLines;

using namespace receiptdetail;

// The batch key is "IP" and the trimmed period, padded on the left with spaces to eight
// characters: period "202" gives three spaces and then "IP202". rightJustified does not cut here,
// so a period of more than six characters gives a key longer than eight.
QString ReceiptBatchOf(const QString &period)
{
    return (r4("IP") + period.trimmed()).rightJustified(8, QLatin1Char(' '));
}

// The day is read once, when the object is made. Dates, the period and the ledger rows of a run
// therefore agree even if it passes midnight, and a second Run on the same object keeps the first
// day.
TReceiptRun::TReceiptRun(TWizardDM &dm) : dm_(dm), today_(QDate::currentDate()) {}

QString TReceiptRun::OrderState(db::Connection &con, const QString &poNumber)
{
    QStringList parts;
    const QVariantList ip =
        con.row(r4("SELECT PORECEIPT, CLOSED FROM IP WHERE NUMBER = :N"), {{r4("N"), poNumber}});
    if (ip.isEmpty())
        return {};
    parts << QString::number(ip[0].toBool()) + QString::number(ip[1].toBool());
    db::Query q(con.shared_from_this(),
                r4("SELECT RECID, CANCELLED, QTYREC FROM IPDet WHERE NUMBER = :N ORDER BY RECID"));
    q.setParam(r4("N"), poNumber);
    q.setReadOnly(true);
    q.open();
    // The query sorts by RECID because the texts are compared as a whole: the same lines in
    // another order would look like a change. A null QTYREC is written as "-" so that it differs
    // from a received quantity of zero.
    for (q.first(); !q.eof(); q.next())
        parts << QStringLiteral("%1:%2:%3")
                     .arg(q[r4("RECID")].asString(), QString::number(q[r4("CANCELLED")].asBoolean()),
                          q[r4("QTYREC")].isNull() ? r4("-") : q[r4("QTYREC")].asMoney().toString(4));
    return parts.join(QLatin1Char(';'));
}

void TReceiptRun::refuseReceivedMeanwhile(db::Connection &con, const QString &po) const
{
    // Loaded after another receipt committed, the lines stand for what that
    // receipt took: a closed order has nothing left, a received one only its
    // back order.
    const QVariantList ip = con.row(r4("SELECT PORECEIPT, CLOSED FROM IP WHERE NUMBER = :N"), {{r4("N"), po}});
    // value() gives an invalid variant past the end of the list, and that reads as false, so a
    // missing row would count as open and not received. runUnit calls this only after its claim
    // has matched exactly one row.
    const bool closed = ip.value(1).toBool();
    if (closed || ip.value(0).toBool() != dm_.StageOne.BackOrder)
        throw EZarnException(17322, {}, {po.trimmed(), LoadZarnResString(closed ? 17323 : 17324)});
}

// Finds the period whose START and END enclose the date, both days included. Rows with a missing
// or invalid end are passed over. If ranges overlap, the period that sorts highest wins, because
// the query runs in descending order. No match throws, which ends the receipt before any of its
// statements run.
QString TReceiptRun::PeriodOfDate(const QDate &date)
{
    db::Query q(dm_.MainCon().shared_from_this(), r4("SELECT PERIOD, [START], [END] FROM PERIODS ORDER BY PERIOD DESC"));
    q.setReadOnly(true);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QDate start = q[r4("START")].asDate(), end = q[r4("END")].asDate();
        if (start.isValid() && end.isValid() && start <= date && date <= end)
            return q[r4("PERIOD")].asString();
    }
    throw EZarnException(r4("There is no Period set up for the date %s."),
                         QVariantList{QLocale().toString(date, QLocale::ShortFormat)});
}

// Queues the insert of a new item copied from the product and returns its key; the inventory
// account goes back through invAcct. The product and the key are looked up at once on the main
// connection, but the ITEM row exists only after the list has run, so statements that change the
// new item must be queued after this call.
QString TReceiptRun::CreateRollItem(TSQLLines &lines, QString &invAcct, const QString &product, bool sample, int itemLoc,
                                    Money price, Money buffCost, Money cost, const QString &costCentre,
                                    const QString &entity)
{
    TdmSys &sys = dm_.Sys();
    const TReceiptItemRow p = receiptItemRow(dm_.MainCon(), product);
    if (p.v.isEmpty())
        throw EZarnException(6118, {139}, {product.trimmed()});
    // Prices first: a discount of 100 or more leaves no price to make.
    const bool useXL = p.b("UseXL");
    // The discount matters only with UseXL, where it becomes the divisor 100 - disc further down.
    // The test on it comes before a number is drawn, so a refused product uses none up.
    const double disc = p.raw("XLDisCount").toDouble();
    if (useXL && disc >= 100)
        throw EZarnException(6342, {}, {product.trimmed()});
    QString key;
    TSysNumbers numbers(sys);
    // Draws numbers until the key is not in ITEM. A number 1234 becomes "R1234", or "Z1234" for a
    // sample, with ten leading spaces to fill fifteen characters. The lookup sees stored items
    // only, not those still queued, so two new items of one receipt differ only by the number
    // drawn.
    do {
        key = (QLatin1String(sample ? "Z" : "R") + numbers.NextSubGroupNumber(14).trimmed()).rightJustified(15, QLatin1Char(' '));
    } while (dm_.MainCon().row(r4("SELECT ITEM FROM ITEM WHERE ITEM = :I"), {{r4("I"), key}}).size() > 0);

    const bool multiAcct = sys.MultiAcct() && !entity.trimmed().isEmpty();
    // Swaps only the entity segment and keeps the product's cost centre and account. Without
    // multiple accounts, or with a blank entity, the product's account is copied unchanged.
    const auto made = [&](const QString &acct) {
        return multiAcct ? BuildFullAccount(entity, CostCentreOfAccount(acct), AccountOfAccount(acct)) : acct;
    };
    const QString prodInv = p.s("InvAcct");
    // Null and empty differ here: a null cost centre means the product's own, while an empty one
    // that is not null is used as given. It affects the inventory account only; revenue and cost
    // of sales go through made.
    const QString cc = costCentre.isNull() ? CostCentreOfAccount(prodInv) : costCentre;
    invAcct = BuildFullAccount(multiAcct ? entity : EntityOfAccount(prodInv), cc, AccountOfAccount(prodInv));

    sqlstatements::TSQLInsert ins(r4("ITEM"));
    ins.Add(r4("Item"), key);
    ins.Add(r4("ParentItem"), product);
    // Desc is a reserved word in SQL and needs quotes as a column name, while the product row is
    // read by the bare name. The string_view makes the test compare characters, not pointers.
    for (const char *c : {"Desc", "Taxable", "TaxableBuy", "Category", "Class", "Subclass", "UOFMSales", "UOFMOrders"})
        ins.Add(c == std::string_view("Desc") ? r4("\"Desc\"") : r4(c), p.raw(c));
    ins.Add(r4("Factor"), p.raw("Factor").toDouble());
    ins.Add(r4("Vendor"), p.raw("Vendor"));
    ins.Add(r4("Cost"), QVariant::fromValue(cost));
    ins.Add(r4("Cost_A"), QVariant::fromValue(cost));
    ins.Add(r4("BuffCost"), QVariant::fromValue(buffCost));
    ins.Add(r4("BuffCost_A"), QVariant::fromValue(buffCost));
    ins.Add(r4("RevAcct"), made(p.s("RevAcct")));
    ins.Add(r4("InvAcct"), invAcct);
    ins.Add(r4("CosAcct"), made(p.s("CosAcct")));
    ins.Add(r4("\"Min\""), p.raw("Min"));
    ins.Add(r4("\"Max\""), p.raw("Max"));
    const char *prices[] = {"Price_A", "Price_B", "Price_C", "Price_D", "Price_E", "Price"};
    const char *descs[] = {"Desc_A", "Desc_B", "Desc_C", "Desc_D", "Desc_E"};
    // UseXL takes precedence over PopUp, and the price argument counts only for PopUp without
    // UseXL. In both cases one price fills all six price columns; otherwise the product's own
    // prices are copied.
    if (useXL || p.b("PopUp")) {
        // The price is set so that taking the discount off gives the cost again: cost 30 with a
        // discount of 25 gives 30 * 100 / 75 = 40. It is rounded to four places.
        const Money each = useXL ? Money::fromDouble(db::roundHalfAway(cost.toDouble() * 100.0 / (100.0 - disc), 4)) : price;
        for (const char *c : prices)
            ins.Add(r4(c), QVariant::fromValue(each));
        for (const char *c : descs)
            ins.Add(r4(c), useXL ? r4("Excel Pricing") : r4("Special Costing"));
    } else {
        for (const char *c : prices)
            ins.Add(r4(c), p.raw(c));
        for (const char *c : descs)
            ins.Add(r4(c), p.raw(c));
    }
    for (const char *c : {"Debit", "AliasName", "AliasLDesc", "AliasNo", "RealName", "RealLDesc", "RealNo"})
        ins.Add(r4(c), p.raw(c));
    // Blank values are left out of the insert, so these columns take the table's default and not
    // an empty text.
    for (const char *c : {"TypeCode1", "TypeCode2", "TypeCode3", "ParentVend", "AltVend"})
        if (!p.s(c).isEmpty())
            ins.Add(r4(c), p.raw(c));
    for (const char *c : {"SubCost", "SortKey", "SortColour", "PayComm"})
        ins.Add(r4(c), p.raw(c));
    if (p.b("PayComm") && sys.Sys()[r4("CommMode")].asInteger() == 1)
        ins.Add(r4("CommRate"), p.raw("CommRate"));
    ins.Add(r4("\"Type\""), sample ? 2 : 1);
    lines.AddStatus(r4("Adding New Item..."));
    lines.AddSQL(ins.Statement());
    // Queued after the item's own insert, so the item exists when its location row is written.
    // Samples are not kept by location and get none.
    if (!sample && sys.MultiLoc() && itemLoc != 0)
        AddLocationRowSQL(lines, key, itemLoc);
    lines.AddStatusFmt(r4("Added Item # : %s."), {key.trimmed()});
    return key;
}

// Writes the details of one roll to its item. Blank values queue nothing, so what the item already
// holds stays. The item must have been inserted earlier in the same list.
void TReceiptRun::SetRollDetails(TSQLLines &lines, const QString &docket, int itemLoc, const QString &item,
                                 const QString &binLoc, const QString &entity, const QString &roll,
                                 const QString &dyeBatch)
{
    const db::Params k{{r4("K"), item}};
    // The column name is put into the text because a bound parameter cannot stand for an
    // identifier; callers pass literals only. The value itself is bound.
    const auto set = [&](const QString &value, const char *column, int message) {
        if (value.trimmed().isEmpty())
            return;
        db::Params p = k;
        p.insert(r4("V"), value);
        lines.AddSQL(QStringLiteral("UPDATE Item SET %1 = :V WHERE Item = :K").arg(QLatin1String(column)), p);
        lines.AddStatus(FormatZarnMessage(message, {value.trimmed()}));
    };
    set(dyeBatch, "SupplyLot", 14059);
    set(docket, "SupplyRfNo", 14060);
    if (!binLoc.trimmed().isEmpty()) {
        AddBinLocationSQL(lines, TStockPlace{item, itemLoc, dm_.Sys().MultiLoc()}, binLoc);
        lines.AddStatus(FormatZarnMessage(14061, {binLoc.trimmed()}));
    }
    set(roll, "LocalRefNo", 14062);
    if (dm_.Sys().MultiAcct() && !entity.trimmed().isEmpty())
        lines.AddSQL(r4("UPDATE Item SET Entity = :V WHERE Item = :K"), {{r4("V"), entity}, {r4("K"), item}});
}

// Queues two ledger rows for one roll: a debit to the inventory account and a credit of the same
// amount to the hold account from APHoldAcct. Both accounts must exist and not be header accounts;
// otherwise it throws and the whole receipt stops.
void TReceiptRun::AddGLPair(TSQLLines &lines, const QString &invAcct, qint64 intID1, Money unitCost, Money qty,
                            const QString &item, const QString &invC, const QString &entity)
{
    TdmSys &sys = dm_.Sys();
    db::Connection &con = dm_.MainCon();
    const bool multi = sys.MultiAcct() && !entity.trimmed().isEmpty();
    const QString debit =
        multi ? BuildFullAccount(entity, CostCentreOfAccount(invAcct), AccountOfAccount(invAcct)) : invAcct;
    const auto checkAcct = [&](const QString &acct, int label) {
        const QVariantList a = con.row(r4("SELECT HEADER FROM ACCT WHERE ACCT = :A"), {{r4("A"), acct}});
        if (a.isEmpty())
            throw EZarnException(6006, {label});
        if (a[0].toBool())
            throw EZarnException(6062, {label});
    };
    if (AccountOfAccount(debit).trimmed().isEmpty())
        throw EZarnException(6105, {121});
    checkAcct(debit, 121);
    const QString hold = sys.Sys()[r4("APHoldAcct")].asString();
    // Only the account segment is compared, so the two count as the same even when entity or cost
    // centre differ. With one account on both sides the debit and the credit would cancel out.
    if (AccountOfAccount(debit).trimmed() == AccountOfAccount(hold).trimmed())
        throw EZarnException(6202, {121, 513});
    // Period and batch are worked out for the first pair of a run and then reused. The batch row
    // is queued ahead of the ledger rows that name it, and Run clears haveGL_ so that the next run
    // queues its own.
    if (!haveGL_) {
        period_ = PeriodOfDate(today_);
        batch_ = ReceiptBatchOf(period_);
        haveGL_ = true;
        // Inserted only when absent, inside the unit of work: a receipt that
        // opened the period meanwhile has already written it.
        sqlstatements::PstdGLBatchInsertIfAbsentSQL(lines, {batch_, r4("IP Receipting Wizard Batch"), r4("IP"), period_, {}});
    }
    // Rounded once and used for both rows, so the pair balances to the cent: 12.5 at 3.333 is
    // 41.6625, posted as 41.66 on each side.
    const Money amount = RoundTo2DP(qty.multipliedBy(unitCost.toDouble()));
    const QString qtyText =
        db::formatValue(db::FieldType::Money, QVariant::fromValue(qty), sys.GetQtyDisplayFormat());
    // Passing both values to one arg() call keeps a percent sign in the item number from being
    // taken as a place marker. The text is cut to 40 characters, so a long item number can lose
    // its end.
    const QString desc = QStringLiteral("Receipted in %1 of Item # : %2.").arg(qtyText, item.trimmed()).left(40);
    const QString user = con.userName();

    if (AccountOfAccount(hold).trimmed().isEmpty())
        throw EZarnException(6105, {513});
    // A hold account whose entity starts with E gets the receipt's entity, or the inventory
    // account's when that is blank. Any other is used as it stands. The check follows because the
    // account built here is the one posted to.
    QString credit = hold;
    if (sys.MultiAcct() && EntityOfAccount(hold).startsWith(QLatin1Char('E')))
        credit = BuildFullAccount(entity.trimmed().isEmpty() ? EntityOfAccount(invAcct) : entity,
                                  CostCentreOfAccount(hold), AccountOfAccount(hold));
    checkAcct(credit, 513);

    TSysNumbers numbers(sys);
    posting::TGLInsertValues v;
    v.ID = item;
    v.InvC = invC;
    v.Debit = amount;
    v.Desc = desc;
    v.Acct = debit;
    v.Date = today_;
    v.Period = period_;
    v.Batch = batch_;
    v.Source = r4("IP");
    v.UserName = user;
    v.Ref = numbers.NextGLReference();
    // The vector holds a copy of v, so the changes below turn v into the credit row without
    // touching the debit row. The debit has to be cleared, or the second row would carry both
    // sides. Only the credit row carries the order line's id.
    std::vector<posting::TGLInsertValues> rows{v};
    v.Debit = Money();
    v.Credit = amount;
    v.Acct = credit;
    v.Ref = numbers.NextGLReference();
    v.IntID1 = qint32(intID1);
    rows.push_back(v);
    posting::AddGLRowsSQL(lines, con, rows);
}

// Brings the cost of an order line in line with what a roll really cost. A unit cost of 2.50 with
// factor 12 makes 30.00; if the line has another cost and a quantity of 5, Cost becomes 30.00 and
// Extend 150.00. An equal cost queues nothing. With several rolls the last differing cost stands.
void TReceiptRun::costCheck(TSQLLines &lines, qint64 ipDetID, Money unitCost, double factor, QMap<qint64, Money> &current)
{
    db::Connection &con = dm_.MainCon();
    // This reads the stored line, which does not yet show changes queued by earlier rolls. That is
    // why the caller passes the current map along through all rolls of the receipt.
    const QVariantList d = con.row(r4("SELECT COST, QTY, Taxable FROM IPDet WHERE RECID = :R"), {{r4("R"), ipDetID}});
    if (d.isEmpty())
        throw EZarnException(6006, {263});
    const Money newCost = RoundTo2DP(unitCost.multipliedBy(factor == 0 ? 1.0 : factor));
    // What the line costs now: as stored, or as an earlier roll of this
    // receipt set it.
    const bool first = !current.contains(ipDetID);
    if (newCost == (first ? Money::fromDouble(d[0].toDouble()) : current.value(ipDetID)))
        return;
    // Without a rate the tax is zero. With a rate of 5, a cost of 30.00 gives a FedTax of 1.50; it
    // is taken from the line's cost, not from the extended amount.
    const std::optional<double> rate = orders::PurchaseTaxRate(con, d[2].toString());
    lines.AddStatus(r4("Updating PO Details..."));
    // OldCost keeps the cost from before the receipt: only the first change
    // of a line writes it.
    if (first)
        lines.AddSQL(r4("UPDATE IPDet SET OldCost = Cost, CostChange = :D WHERE RecId = :R"),
                     {{r4("D"), today_}, {r4("R"), ipDetID}});
    // The OldCost statement above has to be queued before this update, since it copies Cost as it
    // stands when it runs.
    current[ipDetID] = newCost;
    lines.AddSQL(r4("UPDATE IPDet SET Cost = :C, FedTax = :T, Extend = :E WHERE RecId = :R"),
                 {{r4("C"), QVariant::fromValue(newCost)},
                  {r4("T"), QVariant::fromValue(RoundTo2DP(newCost.multipliedBy(rate.value_or(0) / 100.0)))},
                  {r4("E"), QVariant::fromValue(RoundTo2DP(newCost.multipliedBy(d[1].toDouble())))},
                  {r4("R"), ipDetID}});
}

// Turns the wizard's stock data into the list of statements and status texts, line by line and
// roll by roll. The order itself is not changed here; that happens when runUnit runs the list.
// Lookups therefore see the database as it was before the receipt. A line that stays on order
// clears closePO_, which Run reads afterwards.
void TReceiptRun::ReceiptStockOrder(const TWizardStageTwoStock &data, TSQLLines &lines)
{
    TdmSys &sys = dm_.Sys();
    db::Connection &con = dm_.MainCon();
    const bool multiLoc = sys.MultiLoc();
    const QString qtyFmt = sys.GetQtyDisplayFormat();
    const auto qtyText = [&](Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), qtyFmt); };
    const QString po = data.PONumber;
    const QString user = con.userName();
    QMap<qint64, Money> changed;
    for (const auto &lp : data.Lines) {
        const TWizardStageTwoStock::TIPLine &line = *lp;
        const int t = dm_.ItemTypeOf(line.Item);
        const double factor = line.Factor == 0 ? 1.0 : line.Factor;
        lines.AddStatus(FormatZarnMessage(14032, {line.Item.trimmed()}));
        lines.AddStatus({});
        // For these two actions the line stays open, so the quantity is added to QtyRec and the
        // order may not close. In every other case QtyRec goes back to null, which OrderState
        // shows as "-".
        const bool keep = line.DiffArrived && (line.DiffAction == daKeepOnOrder || line.DiffAction == daNotArrived);
        if (keep) {
            closePO_ = false;
            lines.AddSQL(r4("UPDATE IPDet SET QtyRec = ROUND(IFNULL(QtyRec, 0) + :Q, 2) WHERE RecId = :R"),
                         {{r4("Q"), QVariant::fromValue(line.DiffQty)}, {r4("R"), line.IPDetID}});
        } else {
            lines.AddSQL(r4("UPDATE IPDet SET QtyRec = Null WHERE RecId = :R"), {{r4("R"), line.IPDetID}});
        }
        const TReceiptItemRow product = receiptItemRow(con, line.Item);
        if (product.v.isEmpty())
            throw EZarnException(6118, {139}, {line.Item.trimmed()});
        for (const auto &rp : line.Rolls) {
            const TWizardStageTwoStock::TIPDetRoll &roll = *rp;
            const Money q = roll.RealQty;
            const Money q2 = RoundTo2DP(q);
            QString k, acct, entity;
            bool existing = false;
            // Chooses the item that takes the stock. An assigned item comes first, whatever the
            // type of the ordered one; a stock item takes its own stock; an expense item takes
            // none; anything else gets a new item per roll. The existing flag later decides
            // whether roll details may be written.
            if (line.AssignToItem) {
                const TReceiptItemRow a = receiptItemRow(con, line.AssignItem);
                if (a.v.isEmpty())
                    throw EZarnException(6006, {139});
                k = line.AssignItem;
                acct = a.s("InvAcct");
                entity = a.s("Entity");
                existing = true;
                lines.AddStatus(FormatZarnMessage(14052, {k.trimmed()}));
            } else if (t == itStockItem) {
                k = line.Item;
                acct = product.s("InvAcct");
                entity = product.s("Entity");
                existing = true;
                lines.AddStatus(FormatZarnMessage(14052, {k.trimmed()}));
            } else if (t == itExpenseItem) {
                k = line.Item;
            } else {
                k = CreateRollItem(lines, acct, line.Item, line.ToSample, roll.ItemLoc, Money(), roll.BuffCost,
                                   roll.TrueCost, QString(), roll.Entity);
                if (line.ToSample)
                    lines.AddSQL(r4("UPDATE Item SET Class = :C, Category = :G, CANAPPRO = TRUE, Cost_B = Cost_A, "
                                    "Cost_C = Cost_A, Cost_D = Cost_A, Cost_E = Cost_A, BuffCost_B = BuffCost_A, "
                                    "BuffCost_C = BuffCost_A, BuffCost_D = BuffCost_A, BuffCost_E = BuffCost_A "
                                    "WHERE Item = :K"),
                                 {{r4("C"), roll.SampleClass}, {r4("G"), roll.SampleCat}, {r4("K"), k}});
                lines.AddSQL(r4("UPDATE Item SET Vendor = :V WHERE Item = :K"), {{r4("V"), data.Vendor}, {r4("K"), k}});
                // The accounts set by CreateRollItem are replaced by ones built from the product's
                // RevAcctS, InvAcctS and CosAcctS, with the roll's entity or, if blank, that of
                // InvAcctS. acct is also the debit account for AddGLPair, so the item and the
                // ledger name the same inventory account.
                entity = roll.Entity.trimmed().isEmpty() ? EntityOfAccount(product.s("InvAcctS")) : roll.Entity;
                const auto accountOf = [&](const char *col) {
                    const QString src = product.s(col);
                    QString out;
                    AssignAcctNo(out, entity, CostCentreOfAccount(src), AccountOfAccount(src));
                    return out;
                };
                const QString r = accountOf("RevAcctS"), c = accountOf("CosAcctS");
                acct = accountOf("InvAcctS");
                lines.AddSQL(r4("UPDATE ITEM SET RevAcct = :R, InvAcct = :I, CosAcct = :C WHERE Item = :K"),
                             {{r4("R"), r}, {r4("I"), acct}, {r4("C"), c}, {r4("K"), k}});
            }
            if (t != itExpenseItem) {
                const bool perLoc = multiLoc && (t == itProduct || t == itStockItem) && !line.ToSample;
                // Location 0 is passed when stock is not kept by place, as for samples. The
                // ItemDet lookup below runs while the list is built, so the insert repeats the
                // test itself: an earlier roll in the same list may already have added the row.
                const TStockPlace place{k, perLoc ? roll.ItemLoc : 0, multiLoc};
                // An existing item first stocked at this location gets its
                // row, so the location's update below has a row to change.
                if (existing && place.perLocation()
                    && con.row(r4("SELECT ITEM FROM ItemDet WHERE ITEM = :I AND ITEMLOC = :L"),
                               {{r4("I"), k}, {r4("L"), roll.ItemLoc}})
                           .isEmpty())
                    lines.AddSQL(r4("INSERT INTO ItemDet (Item, ItemLoc) SELECT :I, :L FROM Sys WHERE NOT EXISTS "
                                    "(SELECT Item FROM ItemDet WHERE Item = :I AND ItemLoc = :L)"),
                                 {{r4("I"), k}, {r4("L"), roll.ItemLoc}}, true);
                // Stock on hand and cost layers take the quantity as entered, while the on-order
                // figure, the receipt log and the movement take q2, rounded to two places.
                AddReceiptSQL(lines, place, q, po, today_, true);
                for (const char *text : {"\tIncreased Stock On Hand by : ", "\tIncreased MTD Receipts by : ",
                                         "\tIncreased YTD Receipts by : ", "\tSet In Quantity to : "})
                    lines.AddStatus(QLatin1String(text) + qtyText(q));
                // The type is that of the ordered item, while k may be an assigned one, so cost
                // and layer go to k. Roll details are written only to an item made for this roll;
                // an assigned item keeps its own.
                if (t == itStockItem) {
                    lines.AddSQL(r4("UPDATE Item SET Cost = ROUND(:C, 2) WHERE Item = :K"),
                                 {{r4("C"), QVariant::fromValue(roll.TrueCost)}, {r4("K"), k}});
                    // The layer belongs to the item that took the stock.
                    TCostLayer layer;
                    layer.Place = place;
                    layer.Date = today_;
                    layer.UnitCost = roll.TrueCost;
                    layer.UnitBuff = roll.BuffCost;
                    layer.Qty = q;
                    layer.IPDetID = qint32(line.IPDetID);
                    AddCostLayerSQL(lines, layer);
                } else if (!existing) {
                    SetRollDetails(lines, line.Docket, roll.ItemLoc, k, roll.BinLoc, roll.Entity, roll.Roll,
                                   roll.DyeBatch);
                }
                // The quantity on order belongs to the ordered product, so it is lowered on
                // line.Item even when the stock went to another item.
                AddOnOrderSQL(lines, line.Item, q2);
                lines.AddStatus({});
                lines.AddStatus(QStringLiteral("\tDecreased On Order By : %1.").arg(qtyText(q2)));
                TReceiptLog log;
                log.Place = TStockPlace{k, line.ToSample ? 0 : place.ItemLoc, multiLoc};
                log.PONumber = po;
                log.Qty = q2;
                log.IPDetID = qint32(line.IPDetID);
                log.Date = today_;
                AddReceiptLogSQL(lines, log);
                // This has to come before the movement is built, because the first call fills
                // batch_, which the movement copies.
                AddGLPair(lines, acct, line.IPDetID, roll.TrueCost, q, k, po, entity);
            }
            // Runs for expense items as well: they take no stock, but their order line still gets
            // the real cost.
            costCheck(lines, line.IPDetID, roll.TrueCost, factor, changed);
            if (t != itExpenseItem) {
                const bool perLoc = multiLoc && (t == itProduct || t == itStockItem) && !line.ToSample;
                TStockMovement m;
                m.Place = TStockPlace{k, perLoc ? roll.ItemLoc : 0, multiLoc};
                m.Date = today_;
                m.Qty = q2;
                m.TransCode = r4("R");
                m.Desc = ReceiptMovementText(po);
                m.Cost = RoundTo2DP(roll.TrueCost);
                m.UserName = user;
                m.Batch = batch_;
                AddMovementSQL(lines, m);
            }
        }
        // QtyArrived grows by DiffQty if the quantity differed and by RealQty if it came as
        // expected. A line marked as not arrived adds nothing.
        if (line.DiffArrived && line.DiffAction != daNotArrived)
            lines.AddSQL(r4("UPDATE IPDet Set QtyArrived = IFNULL(QtyArrived, 0) + :Q WHERE RecID = :R"),
                         {{r4("Q"), QVariant::fromValue(line.DiffQty)}, {r4("R"), line.IPDetID}});
        else if (!line.DiffArrived)
            lines.AddSQL(r4("UPDATE IPDet Set QtyArrived = IFNULL(QtyArrived, 0) + :Q WHERE RecID = :R"),
                         {{r4("Q"), QVariant::fromValue(line.RealQty)}, {r4("R"), line.IPDetID}});
        // The test relies on the enum keeping the actions from daCancelKeepCost to
        // daExtraStockChangeCost next to each other. It takes the rest off order, in stock units:
        // RealQty 10, DiffQty 7 and factor 12 give 36. If more arrived than expected, the figure
        // is negative.
        if (line.DiffArrived && line.DiffAction >= daCancelKeepCost && line.DiffAction <= daExtraStockChangeCost
            && t != itExpenseItem)
            AddOnOrderSQL(lines, line.Item, RoundTo2DP((line.RealQty - line.DiffQty).multipliedBy(factor)));
        if (line.DiffArrived && line.DiffAction == daNotArrived) {
            lines.AddStatus(FormatZarnMessage(14037));
            closePO_ = false;
            lines.AddSQL(r4("UPDATE IPDet Set QtyRec = IFNULL(QtyRec,0) + 0 WHERE RecID = :R"), {{r4("R"), line.IPDetID}});
        }
        lines.AddStatus({});
        lines.AddStatus(kReviewSeparator);
        lines.AddStatus({});
    }
}

// Keeps the bare error text in error_ and sends the failure messages to progress, with the text
// inside one of them. Callers return false afterwards.
void TReceiptRun::fail(const QString &text, const std::function<void(const QString &)> &progress)
{
    error_ = text;
    for (const QString &t : {kReviewSeparator, FormatZarnMessage(14069), kReviewSeparator, FormatZarnMessage(14070),
                             FormatZarnMessage(14071, {text}), FormatZarnMessage(14072)})
        progress(t);
}

// Works in two steps: first the whole list is built, then runUnit runs it in one transaction. An
// error in the first step is reported before any listed statement has run. Kinds 1 and 2 are
// handed to runCustomer.
bool TReceiptRun::Run(const std::function<void(const QString &)> &progress)
{
    if (dm_.StageOne.POKind == 1 || dm_.StageOne.POKind == 2)
        return runCustomer(progress);
    const TWizardStageTwoStock &data = dm_.StageTwoStock;
    const QString po = data.PONumber;
    TSQLLines lines;
    // These fields carry over between calls, so they are reset before each stock run. A leftover
    // haveGL_ would keep the batch row out of the new list.
    closePO_ = true;
    haveGL_ = false;
    batch_.clear();
    period_.clear();
    error_.clear();
    try {
        ReceiptStockOrder(data, lines);
        // Queued after ReceiptStockOrder because closePO_ is final only then. POReceipt becomes
        // true even if the order stays open, which is what makes the next receipt a back order for
        // refuseReceivedMeanwhile.
        lines.AddSQL(r4("UPDATE IP SET POReceipt = TRUE, Closed = :C WHERE Number = :N"),
                     {{r4("C"), closePO_}, {r4("N"), po}});
        // This text and the next must stay the last two entries. Run passes Count() - 2 as the
        // place for the totals, so in a list of 50 they are worked out at index 48, when all the
        // statements have run.
        lines.AddStatus(FormatZarnMessage(14066));
        lines.AddStatus(FormatZarnMessage(closePO_ ? 14067 : 14068));
    } catch (const std::exception &e) {
        fail(receiptErrorText(e), progress);
        return false;
    }
    // The unit of work runs on a connection of its own under the name "Program". The ledger rows
    // and movements still name the real user, since that name was read from the main connection
    // while the list was built.
    auto con = dm_.MainCon().clone();
    con->setUserName(r4("Program"));
    // The totals run after the order's own lines.
    return runUnit(con, po, lines, lines.Count() - 2, {}, progress);
}

bool TReceiptRun::runUnit(const db::ConnectionPtr &con, const QString &po, const TSQLLines &lines, int totalsAfter,
                          const std::function<void()> &beforeCommit, const std::function<void(const QString &)> &progress)
{
    // The loop has no end condition and is left by a return: after the commit, or after an error
    // that is not rerun. At most three attempts are made, each replaying the same list with the
    // item keys and ledger references already drawn.
    for (int attempt = 1;; ++attempt) {
        try {
            // Declared inside the try block, so it is destroyed before the handler runs and each
            // attempt starts with a new transaction.
            db::Transaction tx(*con);
            // Claim the order's row first: a second receipt of the same order
            // waits here, then finds the order changed.
            if (con->execute(r4("UPDATE IP SET PORECEIPT = PORECEIPT WHERE NUMBER = :N"), {{r4("N"), po}}) != 1
                || OrderState(*con, po) != dm_.LoadedOrderState)
                throw EZarnException(8081, {}, {r4("Purchase Order # : ") + po.trimmed()});
            refuseReceivedMeanwhile(*con, po);
            sqlstatements::RunSQLLines(lines, *con, [&](int i) {
                if (i == totalsAfter) {
                    // Computed on the same connection inside the transaction, so the totals
                    // include the costs this receipt has just changed.
                    const TPOTotals t = ComputePOTotals(*con, po);
                    con->execute(r4("UPDATE IP SET Cost = :C, FedTax = :T WHERE Number = :N"),
                                 {{r4("C"), QVariant::fromValue(t.subTotal)},
                                  {r4("T"), QVariant::fromValue(t.tax)},
                                  {r4("N"), po}});
                }
                const TSQLLine &l = lines.Line(i);
                if (l.Kind() != TSQLLine::Statement)
                    progress(l.Text());
            });
            // An optional last step within the transaction. If it throws, the commit is not
            // reached and the error is handled like that of a statement.
            if (beforeCommit)
                beforeCommit();
            tx.commit();
            return true;
        } catch (const std::exception &e) {
            if (attempt < 3 && worthRerun(e)) {
                // A null text is sent before a rerun, after which the status texts are sent again
                // from the first.
                progress(QString());
                continue;
            }
            fail(receiptErrorText(e), progress);
            return false;
        }
    }
}

} // namespace zarn::ip
