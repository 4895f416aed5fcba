// The receipt of a customer order and of a multi order: the cuts of each
// order line received onto a roll (new, reused or assigned) and taken off it
// for the customer, what did not arrive kept on order on a copy of the line,
// the critical-path stages the goods complete and the salespeople's notices;
// then the run with the order documents' totals redone inside its unit of
// work.

#include "zarn/ip/ReceiptStage4.h"
#include "ReceiptInternal.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/cm/PendingRules.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/POTotals.h"
#include "zarn/ip/StockSQL.h"
#include "zarn/orders/CPSystemUpdate.h"
#include "zarn/orders/OEUtil.h"
#include "zarn/posting/SQLHelpers.h"

#include <QDateTime>

namespace zarn::ip {

using namespace receiptdetail;
using sqlstatements::TSQLLine;
using sqlstatements::TSQLLines;

namespace {

// Joins a document's number and type into one key, so number "1234" and type "O" give "1234;O".
// runCustomer cuts the key again at the first semicolon, so the number itself must not hold one.
// Neither part is trimmed: the same document has to be passed with the same padding each time or
// it counts as two.
QString docKeyOf(const QString &number, const QString &type)
{
    return number + QLatin1Char(';') + type;
}

// The order line's QtyShip moved by `qty` (negative takes off), with its
// extension following.
void moveLineQty(TSQLLines &lines, const QString &type, const QString &number, double recordNo, Money qty)
{
    // The key parameters are kept apart from the quantity because the second statement has no :Q;
    // only the copy p gets it.
    const db::Params k{{r4("T"), type}, {r4("N"), number}, {r4("R"), recordNo}};
    db::Params p = k;
    p.insert(r4("Q"), QVariant::fromValue(qty));
    lines.AddSQL(r4("UPDATE OEDet SET QtyShip = ROUND(COALESCE(QtyShip, 0) + :Q, 2) WHERE \"Type\" = :T AND Number = :N "
                    "AND RecordNo = :R"),
                 p);
    // Extend must be queued after the quantity, since it reads the QtyShip the first statement has
    // just stored. With QtyShip 10, Price 3.50 and qty -4 the line ends at QtyShip 6 and Extend
    // 21.00.
    lines.AddSQL(r4("UPDATE OEDet SET Extend = ROUND(QtyShip * Price, 2) WHERE \"Type\" = :T AND Number = :N AND RecordNo = :R"),
                 k);
}

// The location row of `item` made when it is not there yet (guarded, so a
// row another receipt made meanwhile is not inserted twice).
void ensureLocationRow(db::Connection &con, TSQLLines &lines, const QString &item, int itemLoc)
{
    // Looked up while the list is being built, which spares a statement when the row exists. The
    // NOT EXISTS below asks again when the statement runs, because time passes between the two.
    if (!con.row(r4("SELECT ITEM FROM ItemDet WHERE ITEM = :I AND ITEMLOC = :L"), {{r4("I"), item}, {r4("L"), itemLoc}})
             .isEmpty())
        return;
    lines.AddSQL(r4("INSERT INTO ItemDet (Item, ItemLoc) SELECT :I, :L FROM Sys WHERE NOT EXISTS "
                    "(SELECT Item FROM ItemDet WHERE Item = :I AND ItemLoc = :L)"),
                 {{r4("I"), item}, {r4("L"), itemLoc}}, true);
}

// True for null, empty or all-space values. The insert builders use it to leave a column out of
// the statement rather than write an empty text into it.
bool blank(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

// ---- notices -------------------------------------------------------------------

void AddNoticeLine(TMSgInfoList &list, const QString &item, const QString &desc, const QString &number, Money qty,
                   const QString &type)
{
    // Lines are merged by item alone: a second quantity of the same item is added to the first
    // entry, which keeps the number, type and description it was made with. 4 and then 6 of one
    // item give a single entry of 10.
    for (TMSgInfo &m : list)
        if (m.Item == item) {
            m.Qty += qty;
            return;
        }
    list.append(TMSgInfo{number, type, item, desc, qty});
}

// Builds the note as a heading and one sentence per collected item. Breaks are bare carriage
// returns: the heading ends with one and each sentence starts with one, which leaves an empty line
// between heading and list. An empty list gives the heading alone.
QString ReceiptNoticeText(const QString &poNumber, const TMSgInfoList &list, const QString &qtyFormat)
{
    QString text = QStringLiteral("This is an automatic message to inform you that the following Items on PO # %1 have "
                                  "been receipted in.\r")
                       .arg(poNumber.trimmed());
    // The five texts go in through one arg call, which fills the places in a single pass; a
    // percent sign followed by a digit in an item's description is therefore not taken for another
    // place. Chained calls would lose that.
    for (const TMSgInfo &m : list)
        text += QLatin1Char('\r')
                + QStringLiteral("%1 of Item # %2 - %3 for %4 # %5.")
                      .arg(db::formatValue(db::FieldType::Money, QVariant::fromValue(m.Qty), qtyFormat), m.Item.trimmed(),
                           m.Desc, GetDocName(m.Type), m.Number.trimmed());
    return text;
}

// Queues the notice as a row of PENDING, so it is written along with the other statements of the
// receipt and not when this is called. Both user names are cut to 15 characters, and the row
// starts neither complete nor marked for follow-up.
void AddReceiptNotice(TSQLLines &lines, const QString &toUser, const QString &fromUser, const QString &poNumber,
                      const TMSgInfoList &list, const QString &qtyFormat)
{
    // The clock is read once, so date and time belong to the same moment even when the call falls
    // at midnight.
    const QDateTime now = QDateTime::currentDateTime();
    lines.AddSQL(r4("INSERT INTO PENDING (\"TO\", \"FROM\", CREATEDATE, CREATETIME, ACTION, NOTES, COMPLETE, FOLLOWUP) "
                    "VALUES (:To, :From, :D, :T, 'Purchase Order Receipted', :Notes, FALSE, FALSE)"),
                 {{r4("To"), toUser.left(15)},
                  {r4("From"), fromUser.left(15)},
                  {r4("D"), now.date()},
                  {r4("T"), cm::PendingTimeText(now.time())},
                  {r4("Notes"), ReceiptNoticeText(poNumber, list, qtyFormat)}});
}

// ---- the builders ---------------------------------------------------------------

double TReceiptRun::CopyOrderLine(TSQLLines &lines, const QString &number, int &offset, double recordNo,
                                  const QString &type)
{
    // The line is read now, but its copy is only queued. The returned record number lets the
    // caller queue further statements against the copy before it exists in the database.
    db::Connection &con = dm_.MainCon();
    // Takes whatever columns OEDet has into a map under upper-case names. The map stays empty when
    // no line matches, and that is what the check below tests.
    const TReceiptItemRow d = [&] {
        TReceiptItemRow r;
        db::Query q(con.shared_from_this(),
                    r4("SELECT * FROM OEDet WHERE Number = :N AND \"Type\" = :T AND RecordNo = :R"));
        q.setParam(r4("N"), number);
        q.setParam(r4("T"), type);
        q.setParam(r4("R"), recordNo);
        q.setReadOnly(true);
        q.open();
        q.first();
        if (!q.eof())
            for (const auto &f : q.fields())
                r.v.insert(f->name().toUpper(), f->value());
        return r;
    }();
    if (d.v.isEmpty())
        throw EZarnException(r4("OEDet line not found."));
    TSysNumbers numbers(dm_.Sys());
    // Copies queued earlier in this run are not in the database yet, so the next free number does
    // not know of them; offset counts them. If the next number is 5, the first copy gets 5 and the
    // second 6. Without the offset both would get 5.
    const double newRec = numbers.NextLineRecordNo(type, number) + offset;
    ++offset;
    sqlstatements::TSQLInsert ins(r4("OEDet"));
    ins.Add(r4("\"Type\""), type);
    ins.Add(r4("Number"), number);
    ins.Add(r4("Item"), d.raw("Item"));
    // The copy starts with no quantity and no Extend. The caller moves the quantity over with
    // moveLineQty, which also works out Extend from the Price copied below.
    ins.Add(r4("QtyShip"), 0.0);
    // POStatus is copied as the database holds it now, before the queued AssignOrderLine marks the
    // original 'R'. The copy so keeps the status from before this receipt.
    for (const char *c : {"Price", "Cost", "SalesCost", "POStatus"})
        ins.Add(r4(c), d.raw(c));
    // Columns handled this way are left out when null, so the new row gets the column's default
    // instead of an explicit null.
    if (!d.raw("ItemLoc").isNull())
        ins.Add(r4("ItemLoc"), d.raw("ItemLoc"));
    ins.Add(r4("Taxable"), d.raw("Taxable"));
    for (const char *c : {"ParentVend", "TaxableBuy"})
        if (!blank(d.raw(c)))
            ins.Add(r4(c), d.raw(c));
    ins.Add(r4("\"Desc\""), d.raw("Desc"));
    // The purchase order reference goes along, so the quantity still to come stays tied to the
    // order it was bought on.
    for (const char *c : {"PONumber", "PODate", "POCost"})
        ins.Add(r4(c), d.raw(c));
    if (!blank(d.raw("POVendor")))
        ins.Add(r4("POVendor"), d.raw("POVendor"));
    if (!d.raw("LayDate").isNull())
        ins.Add(r4("LayDate"), d.raw("LayDate"));
    ins.Add(r4("LayTime"), d.raw("LayTime"));
    ins.Add(r4("OnSale"), d.raw("OnSale"));
    if (!d.raw("SaleDate").isNull())
        ins.Add(r4("SaleDate"), d.raw("SaleDate"));
    ins.Add(r4("RecordNo"), newRec);
    ins.Add(r4("RRP"), d.raw("RRP"));
    ins.Add(r4("DspFactor"), d.raw("DspFactor"));
    if (!blank(d.raw("DspUnitOfM")))
        ins.Add(r4("DspUnitOfM"), d.raw("DspUnitOfM"));
    // The copy sits beside its line in the document.
    if (!d.raw("ListOrder").isNull())
        ins.Add(r4("ListOrder"), d.raw("ListOrder"));
    lines.AddSQL(ins.Statement());
    return newRec;
}

// Splits one cut and its IPDet row in two: the existing pair shrinks to what arrived, and a new
// pair carries the rest for the copied order line newRecordNo. arrived and rest come in sale
// units, while IPDet holds order units, so both are divided by factor on the way. With factor 12,
// arrived 24 and rest 36, the old row gets Qty 2 and the new one Qty 3.
void TReceiptRun::SplitCutBackOrder(qint64 ipDetID, TSQLLines &lines, double factor, Money rest, Money arrived,
                                    double cutID, double newRecordNo)
{
    db::Connection &con = dm_.MainCon();
    const QVariantList cut = con.row(r4("SELECT \"Type\", Number, Item, CutLocn, LocnDesc, Vendor, TrackID FROM ItemCuts "
                                        "WHERE CutID = :C"),
                                     {{r4("C"), cutID}});
    if (cut.isEmpty())
        throw EZarnException(r4("Cut not found."));
    // This reads the row as it stands before the queued statements run. A cost changed earlier in
    // this receipt is therefore not in pl[1] yet, only in changedCosts_.
    const QVariantList pl = con.row(r4("SELECT Number, Cost, \"Desc\", \"Type\", Item, Taxable, FedTax, SalesTax, PONumber, "
                                       "POType, Factor, UOfM, BuffCost FROM IPDet WHERE RecID = :R"),
                                    {{r4("R"), ipDetID}});
    if (pl.isEmpty())
        throw EZarnException(r4("IPDet not found."));
    AddCutQuantitySQL(lines, cutID, arrived);
    TSysNumbers numbers(dm_.Sys());
    TItemCut c;
    c.Type = cut[0].toString();
    c.Number = cut[1].toString();
    c.Item = cut[2].toString();
    c.CutLocn = cut[3].toString();
    c.LocnDesc = cut[4].toString();
    c.Vendor = cut[5].toString();
    c.TrackID = cut[6].toInt();
    // Ties the new cut to the copy of the order line; the old cut stays with the original line.
    c.ParentRec = newRecordNo;
    c.Quantity = rest;
    c.CutID = numbers.NextCutNumber();
    AddCutInsertSQL(lines, c);
    const double f = DivideOK(factor);
    // The line's cost as this receipt may just have set it.
    const Money cost = changedCosts_.contains(ipDetID) ? changedCosts_.value(ipDetID) : Money::fromDouble(pl[1].toDouble());
    // Back from sale units to order units, the unit that Cost is multiplied with for Extend. At a
    // cost of 10, a Qty of 2 gives Extend 20 here and a rest of 3 gives 30 on the new row.
    const Money nowQty = arrived.dividedBy(f);
    // This has to come after the caller's own QtyRec update for the same row, which has just added
    // the arrived quantity. The null set here replaces it: the old row is now exactly what arrived
    // and has nothing outstanding.
    lines.AddSQL(r4("UPDATE IPDet SET QtyRec = NULL, Qty = :Q, Extend = :E WHERE RecID = :R"),
                 {{r4("Q"), QVariant::fromValue(nowQty)},
                  {r4("E"), QVariant::fromValue(RoundTo2DP(nowQty.multipliedBy(cost.toDouble())))},
                  {r4("R"), ipDetID}});
    const Money restQty = rest.dividedBy(f);
    sqlstatements::TSQLInsert ins(r4("IPDet"));
    ins.Add(r4("Number"), pl[0]);
    ins.Add(r4("Cost"), QVariant::fromValue(cost));
    ins.Add(r4("\"Desc\""), pl[2]);
    ins.Add(r4("\"Type\""), pl[3]);
    ins.Add(r4("Item"), pl[4]);
    ins.Add(r4("Taxable"), pl[5]);
    ins.Add(r4("Extend"), QVariant::fromValue(RoundTo2DP(restQty.multipliedBy(cost.toDouble()))));
    ins.Add(r4("Qty"), QVariant::fromValue(restQty));
    // Outstanding: a back-order receipt offers it.
    ins.Add(r4("QtyRec"), 0.0);
    ins.Add(r4("FedTax"), pl[6]);
    ins.Add(r4("SalesTax"), pl[7]);
    // The new row points at the new cut, so a later receipt of the rest finds its own cut and,
    // through it, the copied order line.
    ins.Add(r4("CutID"), c.CutID);
    if (!blank(pl[8]))
        ins.Add(r4("PONumber"), pl[8]);
    if (!blank(pl[9]))
        ins.Add(r4("POType"), pl[9]);
    // Factor is copied unchanged so that the rest converts between order and sale units just as
    // the original row did.
    ins.Add(r4("Factor"), pl[10]);
    ins.Add(r4("UOfM"), pl[11]);
    ins.Add(r4("BuffCost"), pl[12]);
    ins.Add(r4("Cancelled"), false);
    ins.Add(r4("PaidFor"), false);
    lines.AddSQL(ins.Statement());
}

// Points the order line at the item the goods went onto, with the receipt's cost and its BuffCost
// as SalesCost. Price, QtyShip and Extend are left alone. POStatus 'R' is the mark
// CompleteOrderStages looks for on lines of other purchase orders.
void TReceiptRun::AssignOrderLine(TSQLLines &lines, const TWizardStageTwoCust::TOELine &line, const QString &item,
                                  bool withLocation)
{
    lines.AddStatus({});
    db::Params p{{r4("C"), QVariant::fromValue(RoundTo2DP(line.Cost))},
                 {r4("B"), QVariant::fromValue(RoundTo2DP(line.BuffCost))},
                 {r4("I"), item},
                 {r4("T"), line.Type},
                 {r4("N"), line.Number},
                 {r4("R"), line.RecordNo}};
    QString sql = r4("UPDATE OEDet SET Cost = :C, SalesCost = :B, POStatus = 'R', Item = :I");
    // The location is written only for goods kept by location. Column and parameter are added
    // together, so the statement never has one without the other.
    if (withLocation) {
        sql += r4(", ItemLoc = :L");
        p.insert(r4("L"), line.ItemLoc);
    }
    lines.AddSQL(sql + r4(" WHERE \"Type\" = :T AND Number = :N AND RecordNo = :R"), p);
    lines.AddStatus(FormatZarnMessage(14095));
}

// Decides from the order's lines which of two system events the receipt completes: 5 when no stock
// line still waits on another purchase order, 6 when no line with a purchase order number is for
// something other than stock. Documents of a type other than "O" are left alone.
void TReceiptRun::CompleteOrderStages(const QString &oeNumber, const QString &oeType, TSQLLines &lines)
{
    if (oeType.trimmed() != QLatin1String("O"))
        return;
    db::Connection &con = dm_.MainCon();
    const QString po = dm_.StageTwoCust.PONumber.trimmed();
    // Both begin true and can only be turned off by a line. An order whose lines carry no purchase
    // order number so leaves both true.
    bool stock = true, nonStock = true;
    db::Query q(con.shared_from_this(), r4("SELECT D.PONUMBER, D.POSTATUS, I.TYPE FROM OEDet D LEFT OUTER JOIN ITEM I "
                                           "ON I.ITEM = D.ITEM WHERE D.NUMBER = :N AND D.TYPE = :T"));
    q.setParam(r4("N"), oeNumber);
    q.setParam(r4("T"), oeType);
    q.setReadOnly(true);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString linePO = q[r4("PONUMBER")].asString().trimmed();
        // A line without a purchase order number was not bought in for this order, so it has no
        // say in either stage.
        if (linePO.isEmpty())
            continue;
        const int type = GetItemType(q[r4("TYPE")].asInteger());
        // Every line held in stock counts, rolls or not; one still to come
        // on another order keeps the goods' stage open.
        if (IsInventory(type)) {
            // Lines of this purchase order do not hold the stage back by their status: the
            // statements that set them to 'R' are only queued, so the query still sees the old
            // value. Lines of another purchase order must already be 'R'.
            if (linePO != po && q[r4("POSTATUS")].asString().trimmed() != QLatin1String("R"))
                stock = false;
        } else {
            nonStock = false;
        }
    }
    for (const auto &[event, applies] : {std::pair{5, stock}, std::pair{6, nonStock}}) {
        if (!applies)
            continue;
        const QVariantList s = con.row(r4("SELECT ID, COMPLETE FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T AND "
                                          "SysEvent = :E"),
                                       {{r4("N"), oeNumber}, {r4("T"), oeType}, {r4("E"), event}});
        // An order without such a stage, or with the stage already complete, is passed over, so a
        // second receipt against the same order does not complete it again.
        if (s.isEmpty() || s[1].toBool())
            continue;
        orders::CompleteCPStage(oeNumber, oeType, con.shared_from_this(), con.shared_from_this(), lines, s[0].toInt());
    }
}

void TReceiptRun::ReceiptCustomerOrder(TWizardStageTwoCust &data, TSQLLines &lines)
{
    receiptCuts(data, lines, false);
}

void TReceiptRun::ReceiptMultiOrder(TWizardStageTwoCust &data, TSQLLines &lines)
{
    receiptCuts(data, lines, true);
}

// Queues the statements for each order line and its cuts; stock is not changed here. It also fills
// the state runCustomer reads afterwards: closePO_, documents_, notices_ and collectNotices_.
// Quantities come in two units: DiffQty and QtyOrder are order units as on IPDet, while QtySale
// and all stock figures are sale units, reached by multiplying with Factor.
void TReceiptRun::receiptCuts(TWizardStageTwoCust &data, TSQLLines &lines, bool multi)
{
    TdmSys &sys = dm_.Sys();
    db::Connection &con = dm_.MainCon();
    const bool multiLoc = sys.MultiLoc();
    const QString qtyFmt = sys.GetQtyDisplayFormat();
    const auto qtyText = [&](Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), qtyFmt); };
    const QString po = data.PONumber;
    const QString user = con.userName();
    const QString today = today_.toString(db::shortDateFormat());
    // The postings must be built before the loop, which looks one up for each arrived line and
    // throws when there is none. A posting remembers the roll made for it, so later cuts that find
    // the same posting go onto that roll.
    data.BuildPostings();
    // These members outlive a run, so they are emptied here. Leftovers would recalculate documents
    // of an earlier receipt, send its notices again or number copies too high.
    documents_.clear();
    arrivedRecs_.clear();
    notices_.clear();
    changedCosts_.clear();
    copies_ = 0;
    const bool messages = sys.Sys()[r4("MessageOnPOReceipt")].asBoolean();
    QHash<QString, QString> salesmanOf; // "Number;Type" -> SalesMan
    const auto salesman = [&](const QString &number, const QString &type) {
        const QString key = docKeyOf(number, type);
        if (!salesmanOf.contains(key)) {
            const QVariantList r = con.row(r4("SELECT SALESMAN FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                                           {{r4("N"), number}, {r4("T"), type}});
            // A document that is not found is remembered with an empty salesman, which keeps the
            // query from being repeated for each of its cuts.
            salesmanOf.insert(key, r.isEmpty() ? QString() : r[0].toString());
        }
        return salesmanOf.value(key);
    };
    collectNotices_ = false;
    if (!multi) {
        documents_ << docKeyOf(orderNumber_, orderType_);
        if (messages) {
            const QVariantList u = con.row(r4("SELECT UserName FROM SALESMEN WHERE SALESMAN = :S"),
                                           {{r4("S"), salesman(orderNumber_, orderType_)}});
            // For a single order the one salesman is known beforehand, so nothing is collected
            // when there is no user name to send to.
            collectNotices_ = !u.isEmpty() && !blank(u[0]);
        }
    } else {
        // The lines of a multi order may belong to several salesmen, so everything is collected
        // and runCustomer sorts out later who has a user name.
        collectNotices_ = messages;
    }
    const auto noticeList = [&](const QString &group) -> TMSgInfoList & {
        // Finds the list of a salesman, or starts one at the end. The returned reference holds
        // only until another group is appended, so use it at once, as the call below does. A
        // single order uses one group with an empty name.
        for (auto &n : notices_)
            if (n.first == group)
                return n.second;
        notices_.append({group, {}});
        return notices_.last().second;
    };

    for (const auto &lp : data.Lines) {
        TWizardStageTwoCust::TOELine &line = *lp;
        lines.AddStatus(FormatZarnMessage(14077, {line.Desc.trimmed()}));
        lines.AddStatus({});
        if (!line.Arrived) {
            lines.AddStatus(FormatZarnMessage(14094));
            // Anything still to come keeps the purchase order open. runCustomer sets closePO_ to
            // true at the start and nothing in this loop sets it back.
            closePO_ = false;
            // Adding 0 looks idle but turns a null QtyRec into 0. Null stands for a settled row
            // and a number for an outstanding one, so these rows stay on offer for a later
            // receipt.
            for (const auto &cut : line.Cuts)
                lines.AddSQL(r4("UPDATE IPDet Set QtyRec = COALESCE(QtyRec, 0) + 0 WHERE RecID = :R"),
                             {{r4("R"), cut->IPDetID}});
        } else {
            const TReceiptItemRow product = receiptItemRow(con, line.Item);
            if (product.v.isEmpty())
                throw EZarnException(6006, {139});
            const int K = dm_.ItemTypeOf(line.Item);
            TWizardStageTwoCust::TPosting *posting = data.FindPosting(line);
            if (!posting)
                throw EZarnException(r4("Internal Error."));
            arrivedRecs_ << line.RecordNo;
            // Location rows are used only for rolls and stock items, only when the installation
            // has several locations, and only when the line names one. Otherwise location 0 is
            // passed on and ItemDet is not touched here.
            const bool perLoc = multiLoc && (K == itProduct || K == itStockItem) && line.ItemLoc != 0;
            // A line gets at most one copy, however many of its cuts are late or short. The first
            // such cut makes it and the others add their quantity to it.
            double copy = -1; // the line's copy; none yet
            Money total;      // to take off the roll
            QString r;        // the item the order line points at
            for (const auto &cp : line.Cuts) {
                const TWizardStageTwoCust::TCutLine &cut = *cp;
                // A reason left over on a cut whose DiffArrived is off must not count, so the
                // reason is read only when the flag is set.
                const int code = cut.DiffArrived ? int(cut.DiffReason) : int(daNone);
                if (code == daNotArrived) {
                    lines.AddStatus(FormatZarnMessage(14037));
                    closePO_ = false;
                    lines.AddSQL(r4("UPDATE IPDet Set QtyRec = COALESCE(QtyRec, 0) + 0 WHERE RecID = :R"),
                                 {{r4("R"), cut.IPDetID}});
                    if (copy < 0) {
                        copy = CopyOrderLine(lines, line.Number, copies_, line.RecordNo, line.Type);
                        lines.AddStatus(FormatZarnMessage(14101));
                    }
                    // The whole cut moves to the copy and no stock is touched. A line of 50 with
                    // cuts of 20 and 30, of which the 30 did not come, ends at 20 with 30 on the
                    // copy.
                    moveLineQty(lines, line.Type, line.Number, line.RecordNo, -cut.QtySale);
                    lines.AddStatus(FormatZarnMessage(14103));
                    moveLineQty(lines, line.Type, line.Number, copy, cut.QtySale);
                    lines.AddStatus(FormatZarnMessage(14102));
                    AddCutMoveSQL(lines, cut.CutID, copy);
                    lines.AddStatus(FormatZarnMessage(14110));
                    continue;
                }
                if (multi && !documents_.contains(docKeyOf(line.Number, line.Type)))
                    documents_ << docKeyOf(line.Number, line.Type);
                // The receiving item, its inventory account and entity.
                QString k, acct, entity;
                // There are three ways to the receiving item k: the one the user assigned, the one
                // an earlier cut already made for this posting, or one determined now for the
                // posting. Each way must also set acct and entity, because the ledger pair below
                // needs them.
                if (line.AssignToItem) {
                    const TReceiptItemRow a = receiptItemRow(con, line.AssignItem);
                    if (a.v.isEmpty())
                        throw EZarnException(r4("Not found"));
                    k = line.AssignItem;
                    acct = a.s("InvAcct");
                    entity = a.s("Entity");
                    if (perLoc)
                        ensureLocationRow(con, lines, k, line.ItemLoc);
                    lines.AddStatus(FormatZarnMessage(14052, {k.trimmed()}));
                } else if (posting->Created) {
                    k = posting->NewItem;
                    acct = posting->InvAcct;
                    entity = posting->Entity;
                    if (perLoc && !posting->HasLocation(line.ItemLoc)) {
                        // A second location of the roll: its row first, once.
                        ensureLocationRow(con, lines, k, line.ItemLoc);
                        if (!line.BinLoc.trimmed().isEmpty())
                            lines.AddSQL(r4("UPDATE ItemDet SET BinLocation = :B WHERE Item = :I AND ItemLoc = :L"),
                                         {{r4("B"), line.BinLoc}, {r4("I"), k}, {r4("L"), line.ItemLoc}});
                        posting->AddLocation(line.ItemLoc);
                    }
                    lines.AddStatus({});
                    lines.AddStatus(FormatZarnMessage(14052, {k.trimmed()}));
                } else {
                    // Goods other than rolls are received onto the item itself, whose costs are
                    // overwritten with this receipt's. A product gets a new roll item instead.
                    if (K != itProduct) {
                        k = line.Item;
                        lines.AddSQL(r4("UPDATE Item SET Cost = :C, BuffCost = :B WHERE Item = :K"),
                                     {{r4("C"), QVariant::fromValue(RoundTo2DP(line.Cost))},
                                      {r4("B"), QVariant::fromValue(RoundTo2DP(line.BuffCost))},
                                      {r4("K"), k}});
                        lines.AddStatus(FormatZarnMessage(14052, {k.trimmed()}));
                        acct = product.s("InvAcct");
                        if (perLoc)
                            ensureLocationRow(con, lines, k, line.ItemLoc);
                    } else {
                        // acct is still empty at this point and is handed to CreateRollItem, the
                        // one call on this path that can fill it for the posting and the ledger.
                        k = CreateRollItem(lines, acct, line.Item, false, perLoc ? line.ItemLoc : 0, line.Price,
                                           line.BuffCost, line.Cost,
                                           line.CostCenter.trimmed().isEmpty() ? QString() : line.CostCenter, line.Entity);
                        lines.AddSQL(r4("UPDATE Item SET Vendor = :V WHERE Item = :K"), {{r4("V"), data.Vendor}, {r4("K"), k}});
                    }
                    // From here on, further cuts with this posting take the branch above and reuse
                    // the item. Without the mark each cut of a product would get a roll of its
                    // own.
                    posting->Created = true;
                    posting->NewItem = k;
                    posting->InvAcct = acct;
                    posting->Entity = line.Entity;
                    if (multiLoc)
                        posting->AddLocation(line.ItemLoc);
                    entity = line.Entity;
                    lines.AddSQL(r4("UPDATE Item set InDate = :D WHERE Item = :K"), {{r4("D"), today_}, {r4("K"), k}});
                    if (perLoc)
                        lines.AddSQL(r4("UPDATE ItemDet set InDate = :D WHERE Item = :K AND ItemLoc = :L"),
                                     {{r4("D"), today_}, {r4("K"), k}, {r4("L"), line.ItemLoc}});
                    lines.AddStatus(FormatZarnMessage(14058, {today}));
                    if (K == itProduct)
                        SetRollDetails(lines, line.Docket, perLoc ? line.ItemLoc : 0, k, line.BinLoc, line.Entity, line.Roll,
                                       line.DyeBatch);
                }
                r = k;
                // For a cut that came in different, this is the real quantity in sale units:
                // DiffQty 4 with Factor 12 is 48. For a cut that came as ordered, QtySale is used
                // instead.
                const Money arrived = RoundTo2DP(cut.DiffQty.multipliedBy(cut.Factor));
                // On order: what was ordered is no longer awaited, except
                // the rest that stays on order.
                const Money onOrder = code == daKeepOnOrder ? arrived : cut.QtySale;
                // This goes against the item that was ordered, line.Item, and not the receiving
                // item k. With 50 ordered and 40 arrived, keeping the rest on order takes off 40
                // and leaves 10 awaited; the other reasons take off the full 50.
                AddOnOrderSQL(lines, line.Item, RoundTo2DP(onOrder));
                if (K == itProduct)
                    lines.AddSQL(r4("UPDATE Item SET OnHand = ROUND(COALESCE(OnHand, 0) + :Q, 2) WHERE Item = :I"),
                                 {{r4("Q"), QVariant::fromValue(onOrder)}, {r4("I"), line.Item}});
                // q is what enters stock, and the receipt, log, ledger pair and movement below all
                // use it, so they agree with one another.
                const Money q = cut.DiffArrived ? arrived : cut.QtySale;
                // total is what leaves the roll again for the customer, summed over the line's
                // cuts. With 50 ordered and 60 arrived, extra stock takes off 50 and leaves 10 on
                // the roll, while extra invoice takes off all 60.
                total += (!cut.DiffArrived || code == daExtraStockKeepCost || code == daExtraStockChangeCost) ? cut.QtySale
                                                                                                               : arrived;
                if (collectNotices_)
                    AddNoticeLine(noticeList(multi ? salesman(line.Number, line.Type) : QString()), k, line.Desc,
                                  line.Number, q, line.Type);
                const TStockPlace place{k, perLoc ? line.ItemLoc : 0, multiLoc};
                AddReceiptSQL(lines, place, q, po, today_, true);
                lines.AddStatus(FormatZarnMessage(14098));
                TReceiptLog log;
                log.Place = place;
                log.PONumber = po;
                log.Qty = RoundTo2DP(q);
                log.ForMultiOrder = multi;
                log.OENumber = line.Number;
                log.OEType = line.Type;
                log.OERecordNo = line.RecordNo;
                log.IPDetID = qint32(cut.IPDetID);
                log.Date = today_;
                AddReceiptLogSQL(lines, log);
                AddGLPair(lines, acct, cut.IPDetID, line.Cost, q, k, po, entity);
                TStockMovement m;
                m.Place = place;
                m.Date = today_;
                m.Qty = RoundTo2DP(q);
                m.TransCode = r4("R");
                m.Desc = ReceiptMovementText(po);
                m.Cost = RoundTo2DP(line.Cost);
                m.UserName = user;
                m.Batch = batch_;
                AddMovementSQL(lines, m);
                // Must run before the switch below: changedCosts_ is handed over here, and
                // SplitCutBackOrder looks in it for the cost of the row it splits.
                costCheck(lines, cut.IPDetID, line.Cost, cut.Factor, changedCosts_);
                // A cost layer is added only for a stock item received onto itself. Goods assigned
                // to another item, and rolls, get none here.
                if (K == itStockItem && k == line.Item) {
                    TCostLayer layer;
                    layer.Place = place;
                    layer.Date = today_;
                    layer.UnitCost = line.Cost;
                    layer.UnitBuff = line.BuffCost;
                    layer.Qty = q;
                    layer.IPDetID = qint32(cut.IPDetID);
                    AddCostLayerSQL(lines, layer);
                }
                if (code == daKeepOnOrder) {
                    closePO_ = false;
                    lines.AddSQL(r4("UPDATE IPDet Set QtyRec = ROUND(COALESCE(QtyRec, 0) + :Q, 2) WHERE RecID = :R"),
                                 {{r4("Q"), QVariant::fromValue(cut.DiffQty)}, {r4("R"), cut.IPDetID}});
                } else {
                    // Null settles the row. This holds for a short delivery too when its balance
                    // is cancelled, so such a row does not keep the purchase order open.
                    lines.AddSQL(r4("UPDATE IPDet Set QtyRec = Null WHERE RecID = :R"), {{r4("R"), cut.IPDetID}});
                }
                lines.AddStatus({});
                if (cut.DiffArrived) {
                    lines.AddStatus(FormatZarnMessage(14099, {qtyText(q), qtyText(cut.QtySale)}));
                    // What is missing, in sale units; it is negative when more came than was
                    // ordered. 5 ordered and 6 arrived with Factor 10 give -10.
                    const Money rest = (cut.QtyOrder - cut.DiffQty).multipliedBy(cut.Factor);
                    const auto cancelBalance = [&] {
                        // The line keeps its extended price: the unit price
                        // follows the quantity.
                        const db::Params k{{r4("T"), line.Type}, {r4("N"), line.Number}, {r4("R"), line.RecordNo}};
                        db::Params p = k;
                        p.insert(r4("Q"), QVariant::fromValue(rest));
                        lines.AddSQL(r4("UPDATE OEDet SET QtyShip = ROUND(COALESCE(QtyShip, 0) - :Q, 2) WHERE \"Type\" = :T "
                                        "AND Number = :N AND RecordNo = :R"),
                                     p);
                        // Runs after QtyShip has been changed. Extend 600 on a quantity of 50 is a
                        // price of 12; with a rest of -10 the quantity becomes 60 and the price
                        // 10. A line brought down to 0 is skipped, as it would divide by zero.
                        lines.AddSQL(r4("UPDATE OEDet SET Price = ROUND(Extend / QtyShip, 2) WHERE \"Type\" = :T AND "
                                        "Number = :N AND RecordNo = :R AND QtyShip <> 0"),
                                     k, true);
                        lines.AddStatus(FormatZarnMessage(14105));
                        AddCutQuantitySQL(lines, cut.CutID, arrived);
                        lines.AddStatus(FormatZarnMessage(14106));
                    };
                    switch (code) {
                    case daKeepOnOrder:
                        lines.AddStatus(FormatZarnMessage(14100));
                        if (copy < 0) {
                            copy = CopyOrderLine(lines, line.Number, copies_, line.RecordNo, line.Type);
                            lines.AddStatus(FormatZarnMessage(14101));
                        }
                        // The rest is added to the copy and taken off the original, so the two
                        // lines together keep the ordered quantity. SplitCutBackOrder then does
                        // the same for the cut and its IPDet row.
                        moveLineQty(lines, line.Type, line.Number, copy, rest);
                        lines.AddStatus(FormatZarnMessage(14102));
                        moveLineQty(lines, line.Type, line.Number, line.RecordNo, -rest);
                        lines.AddStatus(FormatZarnMessage(14103));
                        SplitCutBackOrder(cut.IPDetID, lines, cut.Factor, rest, cut.DiffQty.multipliedBy(cut.Factor),
                                          cut.CutID, copy);
                        lines.AddStatus(FormatZarnMessage(14084));
                        break;
                    case daCancelKeepCost:
                    case daCancelChangeCost:
                        lines.AddStatus(FormatZarnMessage(14104));
                        cancelBalance();
                        break;
                    case daExtraStockKeepCost:
                    case daExtraStockChangeCost:
                        // The order line and its cut stay as ordered. The surplus simply remains
                        // on the receiving item, because total took only QtySale for this cut.
                        lines.AddStatus(FormatZarnMessage(14107));
                        break;
                    case daExtraInvoiceKeepCost:
                    case daExtraInvoiceChangeCost:
                        lines.AddStatus(FormatZarnMessage(14108));
                        // Here the rest is negative, so subtracting it raises the line to what
                        // arrived, and the cut is set to the same quantity.
                        cancelBalance();
                        break;
                    default:
                        break;
                    }
                }
                // QtyArrived adds up in order units over successive receipts, whatever the reason,
                // and is kept apart from QtyRec, which may just have been set to null.
                lines.AddSQL(r4("UPDATE IPDet Set QtyArrived = COALESCE(QtyArrived, 0) + :Q WHERE RecID = :R"),
                             {{r4("Q"), QVariant::fromValue(cut.DiffArrived ? cut.DiffQty : cut.QtyOrder)},
                              {r4("R"), cut.IPDetID}});
            }
            if (!r.isEmpty() || line.AssignToItem || posting->Created) {
                const QString onto = line.AssignToItem ? line.AssignItem : posting->NewItem;
                AssignOrderLine(lines, line, onto, perLoc);
                if (K == itProduct) {
                    lines.AddStatus(FormatZarnMessage(14096, {onto.trimmed()}));
                    // Issued once for the line after all its cuts have been received, so the
                    // receipts that fill the roll are queued before the issue that draws on it.
                    AddIssueSQL(lines, TStockPlace{onto, perLoc ? line.ItemLoc : 0, multiLoc}, total);
                    lines.AddStatus(FormatZarnMessage(14097, {onto.trimmed(), qtyText(total)}));
                }
            }
        }
        lines.AddStatus({});
        lines.AddStatus(kReviewSeparator);
        lines.AddStatus({});
    }
}

// ---- the run ---------------------------------------------------------------------

bool TReceiptRun::runCustomer(const std::function<void(const QString &)> &progress)
{
    TWizardStageTwoCust &data = dm_.StageTwoCust;
    const bool multi = data.Multi;
    const QString po = data.PONumber;
    TSQLLines lines;
    // Starts true; receiptCuts clears it for a line or cut that did not come or is kept on order.
    // The value is final only when the builder returns.
    closePO_ = true;
    haveGL_ = false;
    batch_.clear();
    period_.clear();
    error_.clear();
    // A connection of its own holds the order documents and is later passed to runUnit. Its user
    // name is changed to "Program"; the real user's name is still taken from the main connection
    // for movements and notices.
    auto con = dm_.MainCon().clone();
    con->setUserName(r4("Program"));
    // The order documents held in edit while the list is built: no other
    // user changes them meanwhile.
    std::vector<std::unique_ptr<db::Table>> held;
    const auto holdDocument = [&](const QString &number, const QString &type, int refusal) {
        auto t = std::make_unique<db::Table>(con, r4("OE"));
        t->setIndexName(r4("PK_NUMBER_TYPE"));
        t->open();
        if (!t->findKey({number, type}))
            throw EZarnException(6006, {26});
        if (refusal == 0) {
            // With refusal 0 the program's own EditRecord deals with the document. Otherwise a
            // document locked by someone else ends the run with the given message number.
            dm_.Sys().EditRecord(*t);
        } else {
            try {
                t->edit();
            } catch (const db::RecordLockedError &) {
                throw EZarnException(refusal, {26});
            }
        }
        held.push_back(std::move(t));
    };
    const auto letGo = [&] {
        // Cancelling gives up the edit without writing anything. Tables already back in browse
        // state are skipped, so this can be called whatever state building ended in.
        for (auto &t : held)
            if (t->isActive() && t->state() != db::DataSetState::Browse)
                t->cancel();
        held.clear();
    };
    int totalsAt = -1;
    try {
        if (!multi) {
            orderNumber_ = dm_.StageOne.OEDocNo;
            orderType_ = dm_.StageOne.OEDocType;
            // A receipt that was not started from an order has no document number yet; it is then
            // taken from the purchase order's header.
            if (orderNumber_.trimmed().isEmpty()) {
                const QVariantList ip = dm_.MainCon().row(r4("SELECT PONUMBER, POTYPE FROM IP WHERE NUMBER = :N"),
                                                          {{r4("N"), po}});
                if (!ip.isEmpty()) {
                    orderNumber_ = ip[0].toString();
                    orderType_ = ip[1].toString();
                }
            }
            // A single order is held before its statements are built. The documents of a multi
            // order are known only once the builder has filled documents_, so they are held
            // further down.
            holdDocument(orderNumber_, orderType_, 0);
            ReceiptCustomerOrder(data, lines);
        } else {
            ReceiptMultiOrder(data, lines);
        }
        // Queued after the builder because closePO_ is settled only then.
        lines.AddSQL(r4("UPDATE IP SET POReceipt = TRUE, Closed = :C WHERE Number = :N"), {{r4("C"), closePO_}, {r4("N"), po}});
        // Marks the place right after the IP update. runUnit gets this less one, the position of
        // that update, together with the step that redoes the totals, so all line changes come
        // before it.
        totalsAt = lines.Count();
        lines.AddStatus(FormatZarnMessage(data.RMA ? 14169 : 14066));
        lines.AddStatus(FormatZarnMessage(data.RMA ? (closePO_ ? 14170 : 14171) : (closePO_ ? 14067 : 14068)));
        const QString qtyFmt = dm_.Sys().GetQtyDisplayFormat();
        const QString from = dm_.MainCon().userName();
        if (!multi) {
            CompleteOrderStages(orderNumber_, orderType_, lines);
            if (collectNotices_ && !notices_.isEmpty()) {
                const QVariantList u = dm_.MainCon().row(
                    r4("SELECT S.UserName FROM SALESMEN S INNER JOIN OE O ON O.SALESMAN = S.SALESMAN "
                       "WHERE O.NUMBER = :N AND O.TYPE = :T"),
                    {{r4("N"), orderNumber_}, {r4("T"), orderType_}});
                if (!u.isEmpty() && !blank(u[0]))
                    AddReceiptNotice(lines, u[0].toString(), from, po, notices_.first().second, qtyFmt);
            }
        } else {
            for (const QString &doc : documents_) {
                const QString number = doc.section(QLatin1Char(';'), 0, 0), type = doc.section(QLatin1Char(';'), 1);
                CompleteOrderStages(number, type, lines);
                holdDocument(number, type, 6544);
            }
            // Each group is a salesman. One without a user name, or lines without a salesman on
            // file, gets no notice, and the receipt goes on regardless.
            for (const auto &[group, list] : notices_) {
                const QVariantList u = dm_.MainCon().row(r4("SELECT UserName FROM SALESMEN WHERE SALESMAN = :S"),
                                                         {{r4("S"), group}});
                if (!u.isEmpty() && !blank(u[0]))
                    AddReceiptNotice(lines, u[0].toString(), from, po, list, qtyFmt);
            }
        }
    } catch (const std::exception &e) {
        // The held documents are released before the error is reported. The statements queued so
        // far are dropped with the list, so nothing of it has been carried out.
        letGo();
        fail(receiptErrorText(e), progress);
        return false;
    }
    // The documents leave edit mode just before the unit of work, which
    // then writes them itself.
    letGo();
    const QString failedTotals = multi ? r4("Failed to Update OE Document.") : r4("Failed to Update OE Totals.");
    // The documents' totals follow their lines in the same unit: a receipt
    // never stands with stale totals.
    return runUnit(con, po, lines, totalsAt - 1, [&] {
        for (const QString &doc : documents_) {
            try {
                orders::RecalcDocumentTotalsOn(con, doc.section(QLatin1Char(';'), 0, 0), doc.section(QLatin1Char(';'), 1),
                                               false);
            } catch (const std::exception &e) {
                // The error is thrown on with a heading, not swallowed, so that runUnit learns of
                // it and the user sees that the totals were what failed.
                throw EZarnException(failedTotals + QLatin1Char(' ') + receiptErrorText(e));
            }
        }
    }, progress);
}

} // namespace zarn::ip
