// A product (stock in its rolls) to a stock item (stock and cost layers on
// itself) and back.
// Ledger writes: moves the rolls' stock activity onto the item they become, or
// deletes an item's own with the stock it no longer keeps (ItemAct); the
// conversion's GL rows go through the posting builders.

#include "zarn/ad/ItemConversions.h"

#include "MakingText.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/ui/Prompt.h"

#include <QHash>
#include <QScopeGuard>

namespace zarn::ad {

using db::Money;
using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;

namespace {

// One line of an invoice, order or credit.
struct TDocLine {
    QString item, number, type;
    char16_t kind = 0; // the type's letter, compared without building a text
    double recordNo = 0;
    Money qtyShip;
    int itemLoc = 0;
    bool posted = false, complete = false;
};

// The text ends in AND, so a caller must add at least one condition. The inner join leaves out
// lines that have no OE header, and other document types are not read.
const char *const kDocLines =
    "SELECT D.ITEM, D.NUMBER, D.\"TYPE\", D.RecordNo, D.QTYSHIP, D.ItemLoc, O.POSTED, O.COMPLETE "
    "FROM OEDET D INNER JOIN OE O ON D.NUMBER = O.NUMBER AND D.\"TYPE\" = O.\"TYPE\" "
    "WHERE O.\"TYPE\" IN ('I', 'O', 'C') AND ";

// The condition in `where` goes into the SQL as plain text, so values belong in `params`. Rows
// come back sorted by item, number and record, which fixes the order in which callers report
// problems and build statements.
std::vector<TDocLine> readLines(const db::ConnectionPtr &con, const QString &where, const db::Params &params)
{
    db::Query q(con, s(kDocLines) + where + s(" ORDER BY D.ITEM, D.NUMBER, D.RecordNo"));
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    std::vector<TDocLine> out;
    // The field references are looked up once and read again on each row as the query steps
    // forward.
    db::Field &item = q[s("ITEM")], &number = q[s("NUMBER")], &type = q[s("TYPE")], &recordNo = q[s("RecordNo")],
              &qtyShip = q[s("QTYSHIP")], &itemLoc = q[s("ItemLoc")], &posted = q[s("POSTED")], &complete = q[s("COMPLETE")];
    for (; !q.eof(); q.next()) {
        // A line with a blank type gets kind 0, since at(0) may not be called on an empty string.
        // Such a kind matches neither 'I' nor 'C' in later tests.
        const QString t = type.asString();
        out.push_back({item.asString(), number.asString(), t, t.isEmpty() ? char16_t(0) : t.at(0).unicode(),
                       recordNo.asFloat(), qtyShip.asMoney(), itemLoc.asInteger(), posted.asBoolean(), complete.asBoolean()});
    }
    return out;
}

// The unposted lines of an item's children, read once for the whole pass
// and found by child.
struct TChildLines {
    std::vector<TDocLine> lines;
    // Holds pointers into `lines`, so that vector must not grow or be replaced once the index is
    // built, and a copy of the struct would still point into the original.
    QHash<QString, QList<const TDocLine *>> of;
};

// The item's children (in `rolls`) and the unposted lines of all of them.
std::unique_ptr<TChildLines> readChildren(const db::ConnectionPtr &con, const QString &item, db::Query &rolls)
{
    // The query is left open on its first row for the caller to step through. It returns children
    // of every type, so callers test IsStock themselves.
    rolls.setSql(s("SELECT ITEM, ONHAND, COST, BUFFCOST, \"TYPE\" FROM ITEM WHERE PARENTITEM = :I ORDER BY ITEM"));
    rolls.setParam(s("I"), item);
    rolls.open();
    auto out = std::make_unique<TChildLines>();
    // A header whose POSTED is null counts as unposted.
    out->lines = readLines(
        con, s("D.ITEM IN (SELECT C.ITEM FROM ITEM C WHERE C.PARENTITEM = :I) AND COALESCE(O.POSTED, FALSE) = FALSE"),
        {{s("I"), item}});
    // The index is built only after `lines` is complete, because a growing vector would move its
    // elements. A child without lines has no entry, and value() then gives an empty list.
    for (const TDocLine &l : out->lines)
        out->of[l.item].append(&l);
    return out;
}

} // namespace

// Adds up the month and year totals, but Qty and Date come from the latest dated movement alone.
// With 5 on 1 March followed by 8 on 3 March, the result is 8 on 3 March; in the opposite order it
// is the same. On equal dates the first one added stays, and a row without a valid date still
// counts towards the totals.
void TStatLine::AddMovement(Money mtd, Money ytd, Money qty, const QDate &date)
{
    MTD = MTD + mtd;
    YTD = YTD + ytd;
    if (date.isValid() && (!Date.isValid() || date > Date)) {
        Qty = qty;
        Date = date;
    }
}

struct TDMType5Conversion::Impl {
    TdmSys &sys;
    db::ConnectionPtr con;
    QString item; // right-justified
    QString batch;
    QDate date;
    QString userName;
    // Keyed by upper-case column name, and v() upper-cases what it is asked for, so "Cost_A" finds
    // COST_A. It is not read again, so checks and copied values reflect the item as it was when
    // the object was constructed.
    QVariantMap row; // the item's row as read at the start
    Impl(TdmSys &s) : sys(s), con(s.MainCon()) {}
    QVariant v(const char *c) const { return row.value(QString::fromLatin1(c).toUpper()); }
    QString t(const char *c) const { return v(c).toString(); }
    Money mo(const char *c) const { return moneyOf(v(c)); }
};

// One function shared by all conversions in the process, empty until somebody assigns it. run()
// hands it the finished statement list before the transaction opens, so it can still change what
// will be executed.
std::function<void(TSQLLines &)> &TDMType5Conversion::BeforeRun()
{
    static std::function<void(TSQLLines &)> seam;
    return seam;
}

// Pads the code to the 15-character form used as the key, then loads the whole row. An unknown
// item throws here, so the other methods can rely on `row` being filled.
TDMType5Conversion::TDMType5Conversion(TdmSys &sys, const QString &item) : d(std::make_unique<Impl>(sys))
{
    d->item = RightJustify(item.trimmed().toUpper(), 15);
    db::Query q(d->con, s("SELECT * FROM ITEM WHERE ITEM = :I"));
    q.setParam(s("I"), d->item);
    q.open();
    if (q.eof())
        throw EZarnException(6006, {139});
    for (const auto &f : q.fields())
        d->row.insert(f->name().toUpper(), f->value());
    d->userName = CurrentModuleUser().userName;
    d->date = sys.DateInPeriod(sys.Sys()[s("GLPERIOD")].asString());
}

TDMType5Conversion::~TDMType5Conversion() = default;

// Draws numbers until the padded code has no row in ITEM. The test sees only stored rows, not
// rolls still waiting in a statement list, so keeping those apart rests on the sequence giving a
// new number at each call.
QString TDMType5Conversion::nextFreeCode(const QString &prefix)
{
    TSysNumbers numbers(d->sys);
    QString code;
    do
        code = RightJustify(prefix + numbers.NextSubGroupNumber(15).trimmed(), 15);
    while (d->con->scalar(s("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{s("I"), code}}).toInt() > 0);
    return code;
}

// Makes the conversion's single batch at the first need and reuses it afterwards. The batch insert
// enters the list ahead of the activity rows that carry its number. A conversion that writes no
// activity uses no batch number.
void TDMType5Conversion::ensureBatch(TSQLLines &lines)
{
    if (!d->batch.isEmpty())
        return;
    TSysNumbers numbers(d->sys);
    d->batch = numbers.NextBatchNumber(8);
    posting::PstdGLBatchInsertSQL(lines, *d->con,
                                  {d->batch, s("Item conversion"), s("IP"), d->sys.Sys()[s("GLPERIOD")].asString(), {}});
}

// Queues the insert of a new roll under this item and returns its code in `newItem`. The roll
// starts without an on-hand quantity; the caller must queue its updates after this call, since
// they need the row to exist.
void TDMType5Conversion::AddNewRollSQL(TSQLLines &lines, QString &newItem)
{
    newItem = nextFreeCode(s("R"));
    sqlstatements::TSQLInsert ins(s("ITEM"));
    ins.Add(s("Item"), newItem);
    ins.Add(s("ParentItem"), d->item);
    // The names are quoted because some of them, such as Desc, are SQL keywords.
    for (const char *c : {"Desc", "Taxable", "TaxableBuy", "Category", "Class", "Subclass", "UOFMSales", "UOFMOrders",
                          "Factor", "Vendor"})
        ins.Add(QString::fromLatin1("\"%1\"").arg(QLatin1String(c)), d->v(c));
    // Both cost pairs start from the item's A costs. FromType5 overwrites all four for a roll made
    // from a cost layer; a roll made just to hold document lines keeps these.
    ins.Add(s("Cost"), d->v("Cost_A"));
    ins.Add(s("Cost_A"), d->v("Cost_A"));
    ins.Add(s("BuffCost"), d->v("BuffCost_A"));
    ins.Add(s("BuffCost_A"), d->v("BuffCost_A"));
    for (const char *c : {"RevAcct", "InvAcct", "CosAcct", "Min", "Max", "Price_A", "Price_B", "Price_C", "Price_D",
                          "Price_E", "Price", "Desc_A", "Desc_B", "Desc_C", "Desc_D", "Desc_E"})
        ins.Add(QString::fromLatin1("\"%1\"").arg(QLatin1String(c)), d->v(c));
    // toBool turns a null into false, so the new row gets a definite value.
    ins.Add(s("Debit"), d->v("Debit").toBool());
    for (const char *c : {"AliasName", "AliasLDesc", "AliasNo", "RealName", "RealLDesc", "RealNo"})
        ins.Add(s(c), d->v(c));
    // Blank codes are left out of the insert, so the column takes its table default instead of an
    // empty text.
    for (const char *c : {"TypeCode1", "TypeCode2", "TypeCode3", "ParentVend", "AltVend"})
        if (!d->t(c).trimmed().isEmpty())
            ins.Add(s(c), d->v(c));
    for (const char *c : {"SubCost", "SortKey", "SortColour"})
        ins.Add(s(c), d->v(c));
    ins.Add(s("PayComm"), d->v("PayComm").toBool());
    ins.Add(s("\"Type\""), 1);
    lines.AddSQL(ins.Statement());
    // With several locations the roll needs a stock row for each one now, because FromType5 later
    // adds quantities with UPDATE, which would change nothing if the row were absent.
    if (d->sys.MultiLoc()) {
        db::Query locs(d->con, s("SELECT ID FROM ItemLocations ORDER BY ID"));
        locs.open();
        for (; !locs.eof(); locs.next())
            lines.AddSQL(s("INSERT INTO ItemDet (Item, ItemLoc) VALUES (:I, :L)"),
                         {{s("I"), newItem}, {s("L"), locs[s("ID")].asInteger()}});
    }
}

// Executes the list as one unit on a cloned connection: `first`, then the statements in list
// order, then `last`, then the commit. Either callback may be empty. An exception from any of them
// skips the commit.
void TDMType5Conversion::run(TSQLLines &lines, const std::function<void(db::Connection &)> &first,
                             const std::function<void(db::Connection &)> &last)
{
    if (BeforeRun())
        BeforeRun()(lines);
    // The second connection carries the one transaction; everything read to
    // build the list was read before it began.
    const db::ConnectionPtr trans = d->con->clone();
    try {
        db::Transaction tx(*trans);
        if (first)
            first(*trans);
        for (int i = 0; i < lines.Count(); ++i) {
            const sqlstatements::TSQLLine &l = lines.Line(i);
            // Entries that are not statements have nothing to execute here.
            if (l.Kind() != sqlstatements::TSQLLine::Statement)
                continue;
            // A failure of a NoCheck line is passed over and the run goes on; a failure of any
            // other line ends the conversion.
            if (l.NoCheck())
                trans->executeIgnoringError(l.Text(), l.Params());
            else
                trans->execute(l.Text(), l.Params());
        }
        // Runs before the commit, so `last` can inspect the result and refuse it by throwing.
        if (last)
            last(*trans);
        tx.commit();
    } catch (...) {
        // Callers see this one message whatever failed, including a refusal by `last`; the
        // original exception travels inside it.
        throw EZarnException(s("Error converting Item."), std::current_exception());
    }
    // The writes went through the clone, so the main connection is told of them here. A failed run
    // does not get this far.
    d->con->noteChange();
}

// Only reads, and throws at the first problem found. Stock is counted as on hand plus the
// quantities on unposted lines, where credits carry negative quantities. A roll with 10 on hand, 4
// on an open invoice and -3 on an open credit counts as 11. ToType5 computes each roll's total the
// same way, so the two must be changed together.
void TDMType5Conversion::CheckToType5()
{
    const QString code = d->item;
    if (d->con->row(s("SELECT Item FROM Sale WHERE Item = :I LIMIT 1"), {{s("I"), code}}).size() > 0)
        throw EZarnException(s("This Item is on Special"));
    db::Query rolls(d->con);
    const std::unique_ptr<TChildLines> children = readChildren(d->con, code, rolls);
    db::Field &rollType = rolls[s("TYPE")], &rollItem = rolls[s("ITEM")], &rollOnHand = rolls[s("ONHAND")],
              &rollCost = rolls[s("COST")], &rollBuffCost = rolls[s("BUFFCOST")];
    Money total;
    for (; !rolls.eof(); rolls.next()) {
        if (!IsStock(rollType.asInteger()))
            continue;
        const QString child = rollItem.asString();
        Money qty;
        const auto name = [&] { return child.trimmed(); };
        for (const TDocLine *l : children->of.value(child)) {
            if ((l->kind == u'I' || l->kind == u'C') && l->complete)
                throw EZarnException(s("Roll : ") + name() + s(" is on a completed Invoice or Credit."));
            if (l->kind == u'C' && l->qtyShip > Money())
                throw EZarnException(s("There is a positive quantity of Roll : ") + name() + s(" on a Credit."));
            // Covers orders as well as invoices, as every kind other than a credit lands here.
            if (l->kind != u'C' && l->qtyShip < Money())
                throw EZarnException(s("There is a negative quantity of Roll : ") + name() + s(" on an Invocie or Order."));
            qty = qty + l->qtyShip;
        }
        const Money stock = rollOnHand.asMoney() + qty;
        if (stock < Money())
            throw EZarnException(s("There is a negative amount of stock for Roll : ") + name() + s("."));
        // A roll that nets to zero may lack costs, because ToType5 writes no cost layer for it.
        if (stock != Money()) {
            if (rollCost.asMoney() == Money())
                throw EZarnException(s("Roll : ") + name() + s(" has no Cost set."));
            if (rollBuffCost.asMoney() == Money())
                throw EZarnException(s("Roll : ") + name() + s(" has no Buffered cost set."));
        }
        total = total + stock;
    }
    // Lines that name the item itself, and not one of its rolls, join the same total.
    for (const TDocLine &l : readLines(d->con, s("D.ITEM = :I AND COALESCE(O.POSTED, FALSE) = FALSE"), {{s("I"), code}})) {
        if (l.kind == u'I' && l.complete)
            throw EZarnException(s("This Item is on a Completed but unposted Invoice."));
        if (l.kind == u'C' && l.qtyShip > Money())
            throw EZarnException(s("There is a positive quantity on a Credit."));
        if (l.kind != u'C' && l.qtyShip < Money())
            throw EZarnException(s("There is a negative quantity on an Invocie or Order."));
        total = total + l.qtyShip;
    }
    // The item's own on hand comes from the row read at construction. With 0 there, 11 in rolls
    // and 2 on the item's own open order, the stock is 13.
    const Money stock = d->mo("Onhand") + total;
    if (stock < Money())
        throw EZarnException(s("There is a negative amount of stock for this item."));
    // ToType5 makes the A costs the item's Cost and BuffCost, so an item with stock must have
    // both.
    if (stock != Money()) {
        if (d->mo("Cost_A") == Money())
            throw EZarnException(s("Item has no Cost A set."));
        if (d->mo("BuffCost_A") == Money())
            throw EZarnException(s("Item has no Buffered Cost A set."));
    }
}

// Checks first, then builds the whole list from reads on the main connection, and writes only
// inside run(). It returns true or throws.
bool TDMType5Conversion::ToType5()
{
    if (!IsInvProduct(d->v("Type").toInt()))
        throw EZarnException(6332, {139, 142});
    CheckToType5();
    const QString code = d->item;
    const bool multiLoc = d->sys.MultiLoc();
    TSQLLines lines;
    // SQL takes the right-hand sides from the row as it was, so the S accounts can be copied and
    // cleared in one statement. OnHand drops to 0 here, which is why this must precede the updates
    // that add each roll's total.
    lines.AddSQL(s("UPDATE Item SET [Type] = 5, Cost = Cost_A, BuffCost = BuffCost_A, RevAcct = RevAcctS, "
                   "InvAcct = InvAcctS, CosAcct = CosAcctS, RevAcctS = NULL, InvAcctS = NULL, CosAcctS = NULL, "
                   "ParentItem = NULL, SupplyRFNo = NULL, SupplyLot = NULL, LocalRefNo = NULL, OnHand = 0, PopUp = FALSE, "
                   "UseXL = FALSE, XLDisCount = NULL, XLPriceLst = NULL WHERE Item = :I"),
                 {{s("I"), code}});
    lines.AddSQL(s("DELETE FROM IPHistParents WHERE ParentItem = :I"), {{s("I"), code}}, true);
    std::vector<std::unique_ptr<TItemDet>> itemList;
    db::Query rolls(d->con);
    const std::unique_ptr<TChildLines> children = readChildren(d->con, code, rolls);
    // The stock rows of every child, read once.
    QHash<QString, QList<QVariantMap>> detOf;
    if (multiLoc) {
        db::Query det(d->con, s("SELECT * FROM ItemDet WHERE Item IN (SELECT C.ITEM FROM ITEM C WHERE C.PARENTITEM = :I) "
                                "ORDER BY Item, ItemLoc"));
        det.setParam(s("I"), code);
        det.open();
        for (; !det.eof(); det.next()) {
            QVariantMap r;
            // Upper-case keys match the lookups made by `mv` below.
            for (const auto &f : det.fields())
                r.insert(f->name().toUpper(), f->value());
            detOf[det[s("Item")].asString()].append(r);
        }
    }
    const auto mv = [](const QVariantMap &r, const char *c) { return moneyOf(r.value(s(c).toUpper())); };
    // Whatever names a roll (not a sample, which keeps naming the item) is
    // moved onto the item by one statement per table for all the rolls,
    // before each roll is deleted.
    static const QString stockRolls = s("(SELECT C.ITEM FROM ITEM C WHERE C.PARENTITEM = :To AND C.[Type] = %1)").arg(itRollStock);
    // The subquery finds the rolls by their ITEM rows when each statement runs, so these must come
    // before the deletes of those rows. The rolls' ItemDet rows can go because their figures are
    // already in `detOf`.
    for (const char *sql : {"UPDATE OEDET SET Item = :To WHERE Item IN %1", "UPDATE ItemCuts SET Item = :To WHERE Item IN %1",
                            "UPDATE ItemAct SET Item = :To WHERE Item IN %1", "UPDATE DELSTOCK SET Item = :To WHERE Item IN %1",
                            "UPDATE INVTEMPD SET [Default] = :To WHERE [Default] IN %1",
                            "UPDATE IPADJUST SET Item = :To WHERE Item IN %1", "UPDATE OEDTNote SET Item = :To WHERE Item IN %1",
                            "UPDATE Receipted SET Item = :To WHERE Item IN %1", "DELETE FROM ItemDet WHERE Item IN %1"})
        lines.AddSQL(s(sql).arg(stockRolls), {{s("To"), code}}, true);
    for (; !rolls.eof(); rolls.next()) {
        if (!IsStock(rolls[s("TYPE")].asInteger()))
            continue; // samples keep naming the item
        const QString child = rolls[s("ITEM")].asString();
        // Per-location stock of this one roll, for its cost layers. `itemList` gathers the same
        // figures across all rolls for the item's new stock rows.
        std::vector<std::unique_ptr<TItemDetSimple>> childList;
        for (const QVariantMap &r : detOf.value(child)) {
            const int loc = r.value(s("ITEMLOC")).toInt();
            TItemDet &ie = FindLocationEntry(loc, itemList);
            TItemDetSimple &ce = FindLocationEntry(loc, childList);
            ie.Onhand = ie.Onhand + mv(r, "Onhand");
            ce.Onhand = ce.Onhand + mv(r, "Onhand");
            ie.Rcpts.AddMovement(mv(r, "MTD_Rcpts"), mv(r, "YTD_Rcpts"), mv(r, "InQty"), r.value(s("INDATE")).toDate());
            ie.Adjustments.AddMovement(mv(r, "MTD_Adj"), mv(r, "YTD_Adj"), mv(r, "AdjQty"), r.value(s("ADJDATE")).toDate());
            ie.Issues.AddMovement(mv(r, "MTD_Issue"), mv(r, "YTD_Issue"), mv(r, "OutQty"), r.value(s("OUTDATE")).toDate());
        }
        // Quantities on unposted lines are added back, both to the total and, with several
        // locations, to the location named on the line.
        Money childTotal = rolls[s("ONHAND")].asMoney();
        for (const TDocLine *l : children->of.value(child)) {
            childTotal = childTotal + l->qtyShip;
            if (multiLoc) {
                TItemDet &ie = FindLocationEntry(l->itemLoc, itemList);
                TItemDetSimple &ce = FindLocationEntry(l->itemLoc, childList);
                ie.Onhand = ie.Onhand + l->qtyShip;
                ce.Onhand = ce.Onhand + l->qtyShip;
            }
        }
        // CheckToType5 has refused negative totals and a zero total needs no layer. Take a roll
        // with 6 at location 1 and 4 at location 2, plus an open order line of 3 at location 2:
        // the layers are 6 and 7, and the item's on hand rises by 13. Each layer carries the
        // roll's own costs, so rolls bought at different costs stay distinct.
        if (childTotal > Money()) {
            const auto layer = [&](Money qty, int loc) {
                TSQLStatement st;
                posting::AddToItemCostSQL({code, rolls[s("COST")].asMoney(), rolls[s("BUFFCOST")].asMoney(),
                                           QDate::currentDate(), qty, loc},
                                          st);
                lines.AddSQL(st);
            };
            // Without several locations the whole total becomes one layer at location 0.
            if (multiLoc)
                for (const auto &e : childList)
                    layer(e->Onhand, e->ItemLoc);
            else
                layer(childTotal, 0);
            lines.AddSQL(s("UPDATE Item SET Onhand = COALESCE(OnHand, 0) + :Q WHERE Item = :I"),
                         {{s("Q"), QVariant::fromValue(childTotal)}, {s("I"), code}});
        }
        // A roll with no stock left is deleted too; only its layer and the on-hand update are
        // skipped.
        lines.AddSQL(s("DELETE FROM Item WHERE Item = :I"), {{s("I"), child}});
    }
    rolls.close();

    // The moves took every stock roll there is when the unit runs; a roll
    // another program added since the rolls were read would be left without
    // its lines, so the unit stands only when none is left.
    const auto noRollLeft = [&](db::Connection &trans) {
        if (trans.scalar(s("SELECT COUNT(*) FROM ITEM C WHERE C.PARENTITEM = :I AND C.[Type] = %1").arg(itRollStock),
                         {{s("I"), code}})
                .toInt() > 0)
            throw EZarnException(s("A roll was added to this Item while it was being converted."));
    };
    // The item's stock rows, made from its rolls', written first.
    const auto writeStockRows = [&](db::Connection &trans) {
        // `itemList` is captured by reference and must live until run() returns. It stays empty
        // without several locations, and then no rows are written.
        for (const auto &e : itemList) {
            TSQLStatement st;
            posting::TItemDetInsertValues v;
            v.Item = code;
            v.ItemLoc = e->ItemLoc;
            v.Onhand = e->Onhand;
            v.InQty = e->Rcpts.Qty;
            v.InDate = e->Rcpts.Date;
            v.OutQty = e->Issues.Qty;
            v.OutDate = e->Issues.Date;
            v.AdjQty = e->Adjustments.Qty;
            v.AdjDate = e->Adjustments.Date;
            v.MTD_Rcpts = e->Rcpts.MTD;
            v.YTD_Rcpts = e->Rcpts.YTD;
            v.MTD_Issue = e->Issues.MTD;
            v.YTD_Issue = e->Issues.YTD;
            v.MTD_Adj = e->Adjustments.MTD;
            v.YTD_Adj = e->Adjustments.YTD;
            posting::ItemDetInsertSQL(v, st);
            // A stock row that cannot be inserted does not stop the conversion.
            trans.executeIgnoringError(st.Text, st.Params);
        }
    };
    run(lines, writeStockRows, noRollLeft);
    return true;
}

// Order lines are counted only when no kit names the item, so the number in the message is from
// one source or the other: with no Kits rows and 3 lines that have a ParentRec, it says 3.
void TDMType5Conversion::CheckFromType5()
{
    const db::Params p{{s("I"), d->item}};
    int n = d->con->scalar(s("SELECT COUNT(*) FROM Kits WHERE Item = :I"), p).toInt();
    if (n == 0)
        n = d->con->scalar(s("SELECT COUNT(*) FROM OEDet WHERE Item = :I AND (NOT ParentRec IS NULL)"), p).toInt();
    if (n != 0)
        throw EZarnException(s("Item is used in %1 Kits.").arg(n));
    n = d->con->scalar(s("SELECT COUNT(*) FROM IPAdjust WHERE Item = :I"), p).toInt();
    if (n != 0)
        throw EZarnException(s("Item is on %1 IP Adjustments.").arg(n));
}

// Asks for consent before checking or building anything, and returns false if the user declines.
// Other failures throw. Afterwards each cost layer group is a roll, and document lines sit either
// on the first roll or still on the item.
bool TDMType5Conversion::FromType5()
{
    if (!IsStockItem(d->v("Type").toInt()))
        throw EZarnException(6332, {139, 504});
    if (ui::showMessage(ui::MessageKind::Warning, -1,
                        s("Converting this Item will delete ALL of its History.\rAre you really sure that you want to "
                          "proceed?"),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return false;
    CheckFromType5();
    const QString code = d->item;
    const bool multiLoc = d->sys.MultiLoc();
    const db::Params p{{s("I"), code}};
    TSQLLines lines;
    // Copies the accounts back into the S columns that ToType5 took them from. OnHand starts again
    // at 0 so that the open lines below can be subtracted from it.
    lines.AddSQL(s("UPDATE Item SET OnHand = 0, RevAcctS = RevAcct, InvAcctS = InvAcct, CosAcctS = CosAcct, [Type] = 0, "
                   "InQty = NULL, InDate = NULL, OutQty = NULL, OutDate = NULL, AdjQty = NULL, AdjDate = NULL, "
                   "MTD_Issue = NULL, MTD_Rcpts = NULL, MTD_Adj = NULL, YTD_Issue = NULL, YTD_Rcpts = NULL, "
                   "YTD_Adj = NULL, PONumber = NULL WHERE Item = :I"),
                 p);
    // These remove rows under the item's own code. The activity queued below is written under roll
    // codes and is not touched.
    for (const char *sql : {"DELETE FROM DelStock WHERE Item = :I", "DELETE FROM ipHistItemCost WHERE Item = :I",
                            "DELETE FROM IssuedStock WHERE Item = :I", "DELETE FROM ItemAct WHERE Item = :I",
                            "DELETE FROM Receipted WHERE Item = :I"})
        lines.AddSQL(s(sql), p, true);
    // The roll that takes over document lines: the one from the first cost layer, or one created
    // on demand if the item has no layers.
    QString firstRoll;
    // Queues one adjustment row for a roll. The batch must be ensured first, because the row
    // copies its number.
    const auto itemAct = [&](const QString &roll, int loc, const char *desc, Money qty, Money cost) {
        ensureBatch(lines);
        TSQLStatement st;
        posting::TItemActInsertValues v;
        v.Item = roll;
        v.ItemLoc = loc;
        v.TransCode = s("A");
        v.Desc = s(desc);
        v.Date = d->date;
        v.Qty = qty;
        v.Cost = cost;
        v.UserName = d->userName;
        v.Batch = d->batch;
        posting::ItemActInsertSQL(v, st);
        lines.AddSQL(st);
    };
    // Layers with the same two unit costs and location become one roll. Layers of 5 and 3 at equal
    // costs in one location give a roll of 8, while a layer of 2 at another cost gives a second
    // roll.
    db::Query costs(d->con, s("SELECT SUM(Qty) Qty, UnitCost, UnitBuff, ItemLoc FROM ItemCost WHERE Item = :I "
                              "GROUP BY UnitCost, UnitBuff, ItemLoc ORDER BY ItemLoc, UnitCost, UnitBuff"));
    costs.setParam(s("I"), code);
    costs.open();
    for (; !costs.eof(); costs.next()) {
        QString roll;
        AddNewRollSQL(lines, roll);
        if (firstRoll.isEmpty())
            firstRoll = roll;
        const Money qty = costs[s("Qty")].asMoney();
        const int loc = costs[s("ItemLoc")].asInteger();
        // The new roll has no quantity yet, hence the COALESCE. Its costs are replaced by the
        // layer's, so the value of the stock carries over.
        lines.AddSQL(s("UPDATE Item SET OnHand = COALESCE(Onhand, 0) + :Q, Cost = :C, Cost_A = :C, BuffCost = :B, "
                       "BuffCost_A = :B WHERE Item = :I"),
                     {{s("Q"), QVariant::fromValue(qty)},
                      {s("C"), costs[s("UnitCost")].value()},
                      {s("B"), costs[s("UnitBuff")].value()},
                      {s("I"), roll}});
        if (multiLoc)
            lines.AddSQL(s("UPDATE ItemDet SET OnHand = COALESCE(Onhand, 0) + :Q WHERE Item = :I AND ItemLoc = :L"),
                         {{s("Q"), QVariant::fromValue(qty)}, {s("I"), roll}, {s("L"), loc}});
        itemAct(roll, loc, "Stock from ItemCost", qty, costs[s("UnitCost")].asMoney());
    }
    costs.close();
    lines.AddSQL(s("DELETE FROM ItemCost WHERE Item = :I"), p);
    const auto needFirstRoll = [&] {
        if (firstRoll.isEmpty())
            AddNewRollSQL(lines, firstRoll);
    };
    // Reads posted and unposted lines alike; the branches below decide where each goes and whether
    // it affects stock.
    for (const TDocLine &l : readLines(d->con, s("D.ITEM = :I"), p)) {
        // A line is identified by number, type and record together. Its cuts point to it through
        // ParentRec and must follow to the same roll.
        const auto moveLine = [&] {
            const db::Params k{{s("R"), firstRoll}, {s("N"), l.number}, {s("T"), l.type}, {s("K"), l.recordNo}};
            lines.AddSQL(s("UPDATE OEDet SET Item = :R WHERE Number = :N AND \"TYPE\" = :T AND RecordNo = :K"), k);
            lines.AddSQL(s("UPDATE ItemCuts SET Item = :R WHERE Number = :N AND \"TYPE\" = :T AND ParentRec = :K"), k, true);
        };
        // Posted lines change their item code only; no quantity is adjusted.
        if (l.posted) {
            needFirstRoll();
            moveLine();
        } else if (l.kind == u'I' && l.complete) {
            // The roll gets an activity row for the shipped quantity, at the item's A cost, while
            // its on hand stays as it is.
            needFirstRoll();
            itemAct(firstRoll, l.itemLoc, "Stock from OEDet Lines", l.qtyShip, d->mo("Cost_A"));
            moveLine();
        } else if (l.kind == u'C' && l.complete) {
            // A credit's quantity is normally negative, so subtracting it from zero adds stock: -3
            // raises the roll's on hand by 3.
            needFirstRoll();
            lines.AddSQL(s("UPDATE Item SET OnHand = COALESCE(OnHand, 0) + :Q WHERE Item = :I"),
                         {{s("Q"), QVariant::fromValue(Money() - l.qtyShip)}, {s("I"), firstRoll}});
            if (multiLoc)
                lines.AddSQL(s("UPDATE ItemDet SET OnHand = COALESCE(OnHand, 0) + :Q WHERE Item = :I AND ItemLoc = :L"),
                             {{s("Q"), QVariant::fromValue(Money() - l.qtyShip)}, {s("I"), firstRoll}, {s("L"), l.itemLoc}});
            moveLine();
        } else {
            // Open lines stay on the product and are taken from its on hand. Invoice lines of 4
            // and 3 and a credit of -2 leave it at -5; CheckToType5 adds the same lines back and
            // arrives at 0.
            lines.AddSQL(s("UPDATE Item SET OnHand = COALESCE(OnHand, 0) - :Q WHERE Item = :I"),
                         {{s("Q"), QVariant::fromValue(l.qtyShip)}, {s("I"), code}});
            // The product's own ItemDet rows are deleted below, so its open lines stop naming a
            // location.
            if (multiLoc)
                lines.AddSQL(s("UPDATE OEDet SET ItemLoc = NULL WHERE Number = :N AND \"TYPE\" = :T AND RecordNo = :K"),
                             {{s("N"), l.number}, {s("T"), l.type}, {s("K"), l.recordNo}});
        }
    }
    lines.AddSQL(s("DELETE FROM ItemDet WHERE Item = :I"), p, true);
    run(lines);
    return true;
}

bool ConvertToType5(TdmSys &sys, const QString &item)
{
    TDMType5Conversion c(sys, item);
    return c.ToType5();
}

// False means the user declined and nothing was changed; errors arrive as exceptions.
bool ConvertFromType5(TdmSys &sys, const QString &item)
{
    TDMType5Conversion c(sys, item);
    return c.FromType5();
}

} // namespace zarn::ad
