/*
 * Matches an invoice in an AP batch to purchase order lines and extras, then rewrites the
 * invoice's detail rows from what was ticked. The rules object reads the invoice, gathers the open
 * lines and extras into lists mirrored in two work tables, and keeps running totals as rows are
 * ticked. The dialog keeps no copy of the data: its grid actions call the rules and then redraw
 * both grids from them. Ok() writes the details, tax, discount and customer order links in one
 * transaction, with new invoice numbers drawn before it begins.
 */
#include "InvText.h"
#include "zarn/ap/ManagePO.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"

#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::ap {

namespace {

using invtext::cents;
using invtext::moneyOf;
using invtext::rs;
// Label numbers passed to EZarnException, naming the field a message is about.
constexpr int kPOAcctLabel = 82;
constexpr int kPOInvLabel = 7;

// A null flag counts as false.
bool poFlag(const QVariant &v) { return !v.isNull() && v.toBool(); }

// The list of order numbers as bound names (:P0, :P1, ...) and their values.
QString poBoundList(const QStringList &numbers, db::Params &params)
{
    // For the numbers A1 and B2 this returns ':P0, :P1' and adds P0 = A1 and P1 = B2 to params. An
    // empty list gives an empty text, so the caller must leave out the IN clause in that case.
    QStringList names;
    for (int i = 0; i < numbers.size(); ++i) {
        const QString name = rs("P") + QString::number(i);
        names << rs(":") + name;
        params.insert(name, numbers[i]);
    }
    return names.join(rs(", "));
}

} // namespace

TManagePORules::TManagePORules(TdmSys &sys, const QString &reference, const QString &poNumber, bool hasTax,
                               const QString &userName)
    : sys_(sys), reference_(reference), userName_(userName), hasTax_(hasTax)
{
    db::Connection &con = *sys_.MainCon();
    // The columns are read by position below, so the SELECT order and the indexes 0 to 8 must
    // change together. The LEFT JOIN lets an invoice load even when its vendor row is missing.
    const QVariantList inv = con.row(
        rs("SELECT A.ID, A.INVNO, A.\"DATE\", A.BATCH, A.ENTITY, A.DISCOUNT, A.BAL, A.AMT, V.COMPANY "
           "FROM APBATCH A LEFT JOIN VEND V ON V.ID = A.ID WHERE A.REFERENCE = :R"),
        {{rs("R"), reference}});
    if (inv.isEmpty())
        throw EZarnException(6006, {kPOInvLabel});
    vendorText_ = inv.value(0).toString().trimmed() + rs(" - ") + inv.value(8).toString().trimmed();
    invNo_ = inv.value(1).toString();
    date_ = inv.value(2).toDate();
    batch_ = inv.value(3).toString();
    entity_ = inv.value(4).toString();
    discount_ = moneyOf(inv.value(5));
    bal_ = moneyOf(inv.value(6));
    amt_ = moneyOf(inv.value(7));
    // The discount includes tax, so the tax share is taken out of it: 10.50 at 5 percent gives
    // 10.50 * 5 / 105 = 0.50 tax and 10.00 net. Taking the net by subtraction makes both parts add
    // up to the discount exactly.
    if (!discount_.isZero()) {
        const double gst = sys_.Sys()[rs("FEDTAX")].asFloat();
        discTax_ = cents(discount_.multipliedBy(gst).dividedBy(100.0 + gst));
        discNet_ = cents(discount_ - discTax_);
    }
    if (!poNumber.trimmed().isEmpty())
        poNumbers_ << poNumber;
    // Orders already named on the invoice's detail rows join the given one, without blanks or
    // repeats. If the list still ends up empty, load() applies no order filter and offers the open
    // lines of every order.
    db::Query q(sys_.MainCon(), rs("SELECT DISTINCT STOCKPO FROM APBtchDT WHERE REFERENCE = :R AND STOCKPO IS NOT NULL"));
    q.setParam(rs("R"), reference);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString po = q[rs("STOCKPO")].asString();
        if (!po.trimmed().isEmpty() && !poNumbers_.contains(po))
            poNumbers_ << po;
    }
    // The destructor does not run for an object whose constructor throws, so the work tables have
    // to be dropped here.
    try {
        load();
    } catch (...) {
        dropWorkTables();
        throw;
    }
}

// Reduces an account to its account segment, so that the checks compare it without regard to
// entity or cost centre.
QString TManagePORules::natural(const QString &acct) const
{
    return AccountOfAccount(AccountLayout::Of(sys_), acct).trimmed();
}

// Cached per source account. The cache cannot go stale because entity_ is set once, in the
// constructor, before load() makes the first call.
QString TManagePORules::substituted(const QString &acct) const
{
    auto found = substituted_.find(acct);
    if (found == substituted_.end())
        found = substituted_.insert(acct, SubstituteEntity(AccountLayout::Of(sys_), acct, entity_));
    return *found;
}

// With MULTIACCT off the text is used as it stands. Otherwise the full account is rebuilt from its
// cost centre and account segments with the invoice's own entity, whatever entity was typed.
QString TManagePORules::typed(const QString &text) const
{
    if (!sys_.Sys()[rs("MULTIACCT")].asBoolean())
        return text;
    const AccountLayout layout = AccountLayout::Of(sys_);
    return BuildFullAccount(layout, entity_, CostCentreOfAccount(layout, text), AccountOfAccount(layout, text));
}

// Throws when the account is not on file, and with another message when it is a header account.
// Case is ignored by raising both sides to upper case.
void TManagePORules::checkExists(const QString &acct)
{
    const QVariantList row =
        sys_.MainCon()->row(rs("SELECT ACCT, HEADER FROM ACCT WHERE UPPER(ACCT) = :A"), {{rs("A"), acct.toUpper()}});
    if (row.isEmpty())
        throw EZarnException(6006, {kPOAcctLabel});
    if (poFlag(row.value(1)))
        throw EZarnException(6062, {kPOAcctLabel});
}

// Refuses accounts that an order line may not post to. A blank account passes, because a line may
// stay without one until it is ticked and Ok() is run.
void TManagePORules::checkLineAcct(const QString &acct, int itemType)
{
    if (acct.trimmed().isEmpty())
        return;
    // Checked once per account and kind: a large order repeats a few.
    const QString key = QString::number(itemType == itNonInventory || itemType == itExpenseItem) + acct;
    if (checkedLineAccts_.contains(key))
        return;
    checkExists(acct);
    const QString nat = natural(acct);
    const auto sysNatural = [this](const char *field) { return natural(sys_.Sys()[QLatin1String(field)].asString()); };
    const struct {
        const char *field;
        int label;
    } system[] = {{"APACCT", 35}, {"APDiscountAcct", 536}, {"FEDTXACCT", 256}, {"FEDTXACCTI", 256}, {"WHOLDTAXGL", 257}};
    // A system account that is not set up is skipped, so an empty setting cannot match.
    for (const auto &s : system)
        if (!sysNatural(s.field).isEmpty() && nat == sysNatural(s.field))
            throw EZarnException(6202, {kPOAcctLabel, s.label});
    // Only these two kinds are kept off the hold account; load() gives that very account to the
    // remaining kinds, so they have to pass.
    if ((itemType == itNonInventory || itemType == itExpenseItem) && !sysNatural("APHoldAcct").isEmpty() &&
        nat == sysNatural("APHoldAcct"))
        throw EZarnException(6202, {kPOAcctLabel, 513});
    // Reached only when all checks pass, so a refused account is checked afresh the next time.
    checkedLineAccts_.insert(key);
}

// Extras have stricter rules than lines: inventory accounts and control accounts are refused
// outright. As with lines, a blank account passes until Ok().
void TManagePORules::checkExtraAcct(const QString &acct)
{
    if (acct.trimmed().isEmpty() || checkedExtraAccts_.contains(acct))
        return;
    checkExists(acct);
    if (sys_.IsInventoryAccount(acct))
        throw EZarnException(6576, {kPOAcctLabel});
    // Filled in by IsControlAcct() and shown in the message.
    QString label;
    if (sys_.IsControlAcct(acct, {}, label))
        throw EZarnException(6202, {kPOAcctLabel}, {label});
    checkedExtraAccts_.insert(acct);
}

// Returns the tax to be added to an amount that does not include it: 200.00 at a rate of 5 gives
// 10.00. A blank code, or one without a rate, gives zero.
db::Money TManagePORules::taxOf(const QString &code, db::Money amount)
{
    if (code.trimmed().isEmpty())
        return {};
    // Read once per code: a large order repeats one or two.
    auto found = rates_.find(code.trimmed());
    // A missing rate is stored too, as a null, so an unknown code is also looked up only once.
    if (found == rates_.end())
        found = rates_.insert(code.trimmed(), sys_.MainCon()->scalar(rs("SELECT RATE FROM GSTRATES WHERE ID = :I"),
                                                                      {{rs("I"), code.trimmed()}}));
    const QVariant rate = *found;
    if (rate.isNull())
        return {};
    return cents(amount.multipliedBy(rate.toDouble() * 0.01));
}

TManagePORules::~TManagePORules() { dropWorkTables(); }

// Can be called repeatedly, since a dropped table's name is cleared. Errors are ignored because
// this runs in the destructor and while another exception is being handled, where a new one would
// end the program or hide the first.
void TManagePORules::dropWorkTables()
{
    for (QString *t : {&linesTable_, &extrasTable_})
        if (!t->isEmpty()) {
            sys_.MainCon()->executeIgnoringError(rs("DROP TABLE %1").arg(*t));
            t->clear();
        }
}

void TManagePORules::makeWorkTables()
{
    db::Connection &con = *sys_.MainCon();
    // Each name is stored before its table is created, so that dropWorkTables() also covers a
    // CREATE that fails halfway.
    linesTable_ = sys_.NextTempTableName();
    con.execute(rs("CREATE TABLE %1 ([Type] Char(1), [Number] Char(10), [Item] Char(15), [Extend] Money, [Cost] Money, "
                   "[Desc] Char(35), [Qty] Double, [FedTax] Money, [Taxable] Char(3), [Acct] Char(40), [RecID] Integer, "
                   "[POType] Char(1), [PONumber] Char(8), [Selected] Logical)")
                    .arg(linesTable_));
    extrasTable_ = sys_.NextTempTableName();
    con.execute(rs("CREATE TABLE %1 ([Number] Char(10), [Descript] Char(32), [Cost] Money, [Taxable] Char(3), "
                   "[Acct] Char(40), [RecID] Integer, [Selected] Logical)")
                    .arg(extrasTable_));
}

// Mirrors the loaded lists in the work tables with no row selected. Texts are cut to the column
// widths chosen in makeWorkTables(): 35 for the line's description, 8 for the order number and 32
// for an extra's description.
void TManagePORules::storeRows()
{
    // One statement, bound anew for each row.
    const QString sql = rs("INSERT INTO %1 ([Type], [Number], [Item], [Extend], [Cost], [Desc], [Qty], [FedTax], [Taxable], "
                           "[Acct], [RecID], [POType], [PONumber], [Selected]) "
                           "VALUES (:T, :N, :I, :E, :C, :D, :Q, :F, :X, :A, :R, :PT, :PN, FALSE)")
                            .arg(linesTable_);
    for (const TLine &l : lines_)
        sys_.MainCon()->execute(sql, {{rs("T"), l.type}, {rs("N"), l.number}, {rs("I"), l.item},
                                      {rs("E"), QVariant::fromValue(l.extend)}, {rs("C"), QVariant::fromValue(l.cost)},
                                      {rs("D"), l.desc.left(35)}, {rs("Q"), l.qty}, {rs("F"), QVariant::fromValue(l.exFed)},
                                      {rs("X"), l.taxable}, {rs("A"), l.acct}, {rs("R"), l.recId}, {rs("PT"), l.poType},
                                      {rs("PN"), l.poNumber.left(8)}});
    for (const TExtra &x : extras_)
        storeRow(x);
}

void TManagePORules::storeRow(const TExtra &x)
{
    sys_.MainCon()->execute(rs("INSERT INTO %1 ([Number], [Descript], [Cost], [Taxable], [Acct], [RecID], [Selected]) "
                               "VALUES (:N, :D, :C, :X, :A, :R, FALSE)")
                                .arg(extrasTable_),
                            {{rs("N"), x.number}, {rs("D"), x.descript.left(32)}, {rs("C"), QVariant::fromValue(x.cost)},
                             {rs("X"), x.taxable}, {rs("A"), x.acct}, {rs("R"), x.recId}});
}

// Changes one column of one work row, found by RecID rather than by grid position. Table and
// column names cannot be bound as parameters, so they are put into the text, while the values are
// bound.
void TManagePORules::markRow(const QString &table, qint64 recId, const char *field, const QVariant &value)
{
    sys_.MainCon()->execute(rs("UPDATE %1 SET [%2] = :V WHERE [RecID] = :R").arg(table, QLatin1String(field)),
                            {{rs("V"), value}, {rs("R"), recId}});
}

// Gathers what can still be invoiced: lines and extras neither paid for nor cancelled and not yet
// linked to an invoice detail row; lines must also have no QtyRec. An account that fails its check
// throws and ends the whole load, and the constructor then drops the tables.
void TManagePORules::load()
{
    makeWorkTables();
    // The rows go in as one unit: a large order's thousand rows at once.
    db::Transaction fill(*sys_.MainCon());
    db::Params p;
    // The same placeholders and values serve both the line query and the extras query.
    const QString list = poNumbers_.isEmpty() ? QString() : poBoundList(poNumbers_, p);
    // Empty flags count as false: such a line is open, as the order's state
    // rule reads it.
    db::Query q(sys_.MainCon(),
                rs("SELECT D.TYPE, D.NUMBER, D.ITEM, D.COST, D.[DESC], D.RecID, D.FEDTAX, D.QtyArrived, D.Taxable, "
                   "CASE WHEN D.TYPE = 'M' THEN D.PONumber ELSE I.PONUMBER END AS PONUMBER, "
                   "CASE WHEN D.TYPE = 'M' THEN D.POType ELSE I.POTYPE END AS POTYPE, T.TYPE AS ITEMTYPE, "
                   "T.COSACCT "
                   "FROM IPDet D INNER JOIN IP I ON D.NUMBER = I.NUMBER LEFT JOIN ITEM T ON T.ITEM = D.ITEM "
                   "WHERE COALESCE(D.PaidFor, FALSE) = FALSE AND COALESCE(D.CANCELLED, FALSE) = FALSE "
                   "AND D.QtyRec IS NULL "
                   "AND NOT EXISTS (SELECT 1 FROM APBtchDT A WHERE A.IPDetID = D.RecID)") +
                    (list.isEmpty() ? QString() : rs(" AND D.NUMBER IN (") + list + rs(")")) + rs(" ORDER BY D.RecID"));
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    const QString holdAcct = sys_.Sys()[rs("APHoldAcct")].asString();
    for (; !q.eof(); q.next()) {
        TLine l;
        l.type = q[rs("TYPE")].asString();
        l.number = q[rs("NUMBER")].asString();
        l.item = q[rs("ITEM")].asString();
        l.desc = q[rs("DESC")].asString();
        l.recId = q[rs("RecID")].asInteger();
        l.taxable = q[rs("Taxable")].asString();
        l.poNumber = q[rs("PONUMBER")].asString();
        l.poType = q[rs("POTYPE")].asString();
        l.cost = q[rs("COST")].asMoney();
        l.qty = q[rs("QtyArrived")].asFloat();
        // The amount is for the quantity that arrived: a cost of 1.25 and 3 arrived give 3.75.
        l.extend = cents(l.cost.multipliedBy(l.qty));
        l.itemType = int(GetItemType(q[rs("ITEMTYPE")].asInteger()));
        // Expense items take the item's COSACCT and stocked kinds the hold account, both moved to
        // the invoice's entity. A non-inventory line starts without an account, and the user must
        // supply it before Ok() accepts the line.
        if (l.itemType == itExpenseItem)
            l.acct = substituted(q[rs("COSACCT")].asString());
        else if (l.itemType != itNonInventory)
            l.acct = substituted(holdAcct);
        checkLineAcct(l.acct, l.itemType);
        l.exFed = taxOf(l.taxable, l.extend);
        lines_ << l;
    }
    db::Query e(sys_.MainCon(),
                rs("SELECT E.Number, E.Descript, E.Cost, E.Taxable, E.Acct, E.RecID FROM IPDetExtra E "
                   "WHERE COALESCE(E.PaidFor, FALSE) = FALSE AND COALESCE(E.Cancelled, FALSE) = FALSE "
                   "AND NOT EXISTS (SELECT 1 FROM APBtchDT A WHERE A.IPDetExtraID = E.RecID)") +
                    (list.isEmpty() ? QString() : rs(" AND E.Number IN (") + list + rs(")")) + rs(" ORDER BY E.RecID"));
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        e.setParam(it.key(), it.value());
    e.open();
    for (; !e.eof(); e.next()) {
        TExtra x;
        x.number = e[rs("Number")].asString();
        x.descript = e[rs("Descript")].asString();
        x.cost = e[rs("Cost")].asMoney();
        x.taxable = e[rs("Taxable")].asString();
        x.acct = substituted(e[rs("Acct")].asString());
        x.recId = e[rs("RecID")].asInteger();
        checkExtraAcct(x.acct);
        x.exFed = taxOf(x.taxable, x.cost);
        extras_ << x;
    }
    // Both lists are complete by now; the work rows are written from them and committed together.
    storeRows();
    fill.commit();
}

// Flips one tick and keeps the totals in step. The row must be a valid index into lines_.
void TManagePORules::ToggleLine(int row)
{
    TLine &l = lines_[row];
    // The work table goes first: if its update throws, the tick and the totals in memory are still
    // unchanged.
    markRow(linesTable_, l.recId, "Selected", !l.selected);
    l.selected = !l.selected;
    // Tax counts towards the allocated sum but not towards the ticked extension. A line of 100.00
    // with 5.00 tax adds 105.00 to the one and 100.00 to the other.
    const db::Money amount = l.extend + l.exFed;
    if (l.selected) {
        // Remembers the order of ticking, which is the order in which Ok() writes the detail rows.
        lineOrder_ << row;
        allocated_ += amount;
        tickedQty_ += l.qty;
        tickedExtend_ += l.extend;
    } else {
        lineOrder_.removeAll(row);
        allocated_ -= amount;
        tickedQty_ -= l.qty;
        tickedExtend_ -= l.extend;
    }
}

// Works like ToggleLine(), but extras have no quantity and add only to the allocated sum.
void TManagePORules::ToggleExtra(int row)
{
    TExtra &x = extras_[row];
    markRow(extrasTable_, x.recId, "Selected", !x.selected);
    x.selected = !x.selected;
    if (x.selected) {
        extraOrder_ << row;
        allocated_ += x.cost + x.exFed;
    } else {
        extraOrder_.removeAll(row);
        allocated_ -= x.cost + x.exFed;
    }
}

// Ticked rows are skipped because a toggle would clear them. The rest go through ToggleLine() one
// by one, which keeps the work table, the order and the totals right.
void TManagePORules::AllLines()
{
    for (int i = 0; i < lines_.size(); ++i)
        if (!lines_[i].selected)
            ToggleLine(i);
}

void TManagePORules::NoLines()
{
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].selected)
            ToggleLine(i);
    // Adding and subtracting floating-point quantities can leave a tiny remainder, as 0.1 + 0.2 -
    // 0.1 - 0.2 does, so the totals are set to zero outright.
    tickedQty_ = 0;
    tickedExtend_ = {};
}

void TManagePORules::AllExtras()
{
    for (int i = 0; i < extras_.size(); ++i)
        if (!extras_[i].selected)
            ToggleExtra(i);
}

void TManagePORules::NoExtras()
{
    for (int i = 0; i < extras_.size(); ++i)
        if (extras_[i].selected)
            ToggleExtra(i);
}

// Only a non-inventory line takes its account from the user; the others got theirs in load().
// value() returns a default line for a row outside the list instead of reading past its end.
bool TManagePORules::LineAcctEditable(int row) const
{
    return lines_.value(row).itemType == itNonInventory;
}

// Checks first, then updates the work table, then the list, so a refused account or a failed
// update leaves the old one in memory. Blank text clears the account.
void TManagePORules::SetLineAcct(int row, const QString &text)
{
    const QString acct = text.trimmed().isEmpty() ? QString() : typed(text);
    checkLineAcct(acct, lines_[row].itemType);
    markRow(linesTable_, lines_[row].recId, "Acct", acct);
    lines_[row].acct = acct;
}

// Follows the same order as SetLineAcct(), under the rules for extras. The account of any extra
// may be changed.
void TManagePORules::SetExtraAcct(int row, const QString &text)
{
    const QString acct = text.trimmed().isEmpty() ? QString() : typed(text);
    checkExtraAcct(acct);
    markRow(extrasTable_, extras_[row].recId, "Acct", acct);
    extras_[row].acct = acct;
}

// Replaces the invoice's detail rows with the ticked lines and extras plus their tax and discount
// rows. Any refusal is thrown before the commit, and the dialog then stays open.
void TManagePORules::Ok()
{
    // Missing accounts are found first, before invoice numbers are drawn or anything is written.
    for (int row : lineOrder_)
        if (lines_[row].acct.trimmed().isEmpty())
            throw EZarnException(6105, {kPOAcctLabel});
    for (int row : extraOrder_)
        if (extras_[row].acct.trimmed().isEmpty())
            throw EZarnException(6105, {kPOAcctLabel});

    db::Connection &con = *sys_.MainCon();
    // The invoice numbers of new links are taken before the unit begins: the
    // counter keeps its own lock and may ask the user for a number.
    QList<QVariantList> pending;
    // pending gets one entry per ticked line, even an empty one, because the write loop below
    // reads it with the same index as lineOrder_.
    for (int row : lineOrder_) {
        const QVariantList r = con.row(rs("SELECT NumberFrom, TypeFrom, Item, Descript, QtyShip, Cost, ItemLoc "
                                          "FROM APBtchDtExtra WHERE DetailID = :D"),
                                       {{rs("D"), lines_[row].recId}});
        pending << r;
    }
    QHash<QString, QString> linkNumbers; // NumberFrom + TypeFrom -> an existing or new link's Number
    for (const QVariantList &r : pending) {
        if (r.isEmpty())
            continue;
        // The separator keeps pairs apart that would otherwise join to the same text, such as '12'
        // with '3' and '1' with '23'. The write loop must build the key in the same way.
        const QString key = r.value(0).toString() + QLatin1Char('\x1f') + r.value(1).toString();
        if (linkNumbers.contains(key))
            continue;
        // A link this invoice already has keeps its number; an empty text marks one that still
        // needs a new number.
        const QVariant have = con.scalar(rs("SELECT Number FROM APBtchDtOE WHERE NumberFrom = :N AND TypeFrom = :T "
                                            "AND APBatchRef = :R"),
                                         {{rs("N"), r.value(0)}, {rs("T"), r.value(1)}, {rs("R"), reference_}});
        linkNumbers.insert(key, have.isNull() ? QString() : have.toString());
    }
    // One number is drawn per distinct source document, so several lines from the same one share a
    // link.
    for (auto it = linkNumbers.begin(); it != linkNumbers.end(); ++it)
        if (it.value().isEmpty())
            it.value() = TSysNumbers(sys_).NextInvoiceNumber(8);

    // The tax per code, in order of first use.
    QStringList codes;
    QList<db::Money> amounts;
    // Adds up tax in two parallel lists. Lines with 5.00 under G and 2.00 under P, then an extra
    // with 1.00 under G, give the codes G, P and the amounts 6.00, 2.00.
    const auto addTax = [&](const QString &code, db::Money amount) {
        const int i = codes.indexOf(code);
        if (i < 0) {
            codes << code;
            amounts << amount;
        } else {
            amounts[i] += amount;
        }
    };
    for (int row : lineOrder_)
        addTax(lines_[row].taxable, lines_[row].exFed);
    for (int row : extraOrder_)
        addTax(extras_[row].taxable, extras_[row].exFed);

    // Optional hook, called while no transaction of this method is open yet.
    if (beforeUnit)
        beforeUnit();
    db::Transaction tx(con);
    // Removing the invoice's own rows first means that the counts below find only links held by
    // other invoices.
    con.execute(rs("DELETE FROM APBtchDT WHERE REFERENCE = :R"), {{rs("R"), reference_}});
    // What the window offered is checked again: each ticked order line and
    // extra is locked, and one another invoice took meanwhile is refused.
    const auto stillFree = [&](const char *table, const char *link, qint64 recId, const QString &what) {
        // Sets a column to itself: no data changes, but the row is locked until the transaction
        // ends. The lock must come before the count, or another session could link the row between
        // the two.
        con.execute(rs("UPDATE %1 SET PaidFor = PaidFor WHERE RecID = :D").arg(QLatin1String(table)), {{rs("D"), recId}});
        if (con.scalar(rs("SELECT COUNT(*) FROM APBtchDT WHERE %1 = :D").arg(QLatin1String(link)), {{rs("D"), recId}})
                .toInt() > 0)
            throw EZarnException(8081, {}, {what});
    };
    for (int row : lineOrder_)
        stillFree("IPDet", "IPDetID", lines_[row].recId, rs("Purchase order line ") + lines_[row].item.trimmed());
    for (int row : extraOrder_)
        stillFree("IPDetExtra", "IPDetExtraID", extras_[row].recId,
                  rs("Purchase order extra ") + extras_[row].descript.trimmed());
    db::Table t(sys_.MainCon(), rs("APBtchDT"));
    t.open();
    // Appends one detail row and returns its DetailID, which the customer order rows refer to.
    // Every row is a debit, so a reduction is passed as a negative amount. Empty texts and zero
    // IDs leave their fields unset instead of storing a blank or a 0 that looks like a link.
    const auto write = [&](const QString &acct, const QString &desc, db::Money amount, const QString &taxCode,
                           const QString &stockPO, qint64 ipDet, qint64 ipExtra) {
        t.append();
        t[rs("DATE")].setAsDate(date_);
        t[rs("REFERENCE")].setAsString(reference_);
        t[rs("BATCH")].setAsString(batch_);
        t[rs("DRCR")].setAsString(rs("D"));
        t[rs("SOURCE")].setAsString(rs("AP"));
        t[rs("USERNAME")].setAsString(userName_.left(10));
        t[rs("ACCT")].setAsString(acct);
        t[rs("DESC")].setAsString(desc.left(40));
        t[rs("AMOUNT")].setAsMoney(amount);
        if (!taxCode.isEmpty())
            t[rs("TAXCODE")].setAsString(taxCode);
        if (!stockPO.isEmpty())
            t[rs("STOCKPO")].setAsString(stockPO);
        if (ipDet)
            t[rs("IPDetID")].setAsInteger(ipDet);
        if (ipExtra)
            t[rs("IPDetExtraID")].setAsInteger(ipExtra);
        t.post();
        return t[rs("DetailID")].asInteger();
    };
    const QString taxAcct = substituted(sys_.Sys()[rs("FEDTXACCTI")].asString());
    const QString taxDesc = rs("GST for : ") + EntityOfAccount(AccountLayout::Of(sys_), taxAcct) + rs(" for Inv : ") +
                            invNo_.trimmed();
    // The user's right decides where the tax comes from. With it, one row holds the tax contained
    // in the whole invoice amount, and only if the invoice has tax: 210.00 at 5 percent gives
    // 210.00 * 5 / 105 = 10.00. Without it, the tax of the ticked rows is written, one row per
    // code.
    if (CheckRights(userName_, invtext::kRightTaxTreatment, con)) {
        if (hasTax_) {
            const double gst = sys_.Sys()[rs("FEDTAX")].asFloat();
            write(taxAcct, taxDesc, cents(amt_.multipliedBy(gst).dividedBy(100.0 + gst)), sys_.DefaultGSTCode(), {},
                  0, 0);
        }
    } else {
        // Codes whose tax comes to zero get no row.
        for (int i = 0; i < codes.size(); ++i)
            if (!amounts[i].isZero())
                write(taxAcct, taxDesc, amounts[i], codes[i], {}, 0, 0);
    }
    // The discount goes in as two negative debits: 10.50 at 5 percent becomes -10.00 on the
    // discount account and -0.50 on the tax account.
    if (!discNet_.isZero()) {
        const QString desc = rs("Prompt Payment Discount for Inv : ") + invNo_.trimmed();
        write(substituted(sys_.Sys()[rs("APDiscountAcct")].asString()), desc, -discNet_, sys_.DefaultGSTCode(), {}, 0,
              0);
        write(taxAcct, desc, -discTax_, sys_.DefaultGSTCode(), {}, 0, 0);
    }
    for (int i = 0; i < lineOrder_.size(); ++i) {
        const TLine &l = lines_[lineOrder_[i]];
        const qint64 detailId = write(l.acct, l.desc, l.extend, l.taxable, l.number, l.recId, 0);
        const QVariantList &r = pending[i];
        // Most of the rest of this loop concerns lines with a pending customer order row; a line
        // without one is finished once its detail row is written.
        if (r.isEmpty())
            continue;
        const QString number = linkNumbers.value(r.value(0).toString() + QLatin1Char('\x1f') + r.value(1).toString());
        // Several lines can share one link number, so the header row is inserted only if it is not
        // there yet.
        if (con.scalar(rs("SELECT COUNT(*) FROM APBtchDtOE WHERE Number = :N AND Type = 'I' AND APBatchRef = :R"),
                       {{rs("N"), number}, {rs("R"), reference_}})
                .toInt() == 0)
            con.execute(rs("INSERT INTO APBtchDtOE (Number, Type, NumberFrom, TypeFrom, Batch, APBatchRef) "
                           "VALUES (:N, 'I', :F, :T, :B, :R)"),
                        {{rs("N"), number}, {rs("F"), r.value(0)}, {rs("T"), r.value(1)}, {rs("B"), batch_},
                         {rs("R"), reference_}});
        con.execute(rs("INSERT INTO APBtchDtOEDet (Number, Type, Item, ItemDesc, Ship, Cost, Batch, ItemLoc, APBatchDetID) "
                       "VALUES (:N, 'I', :I, :D, :S, :C, :B, :L, :A)"),
                    {{rs("N"), number}, {rs("I"), r.value(2)}, {rs("D"), r.value(3)}, {rs("S"), r.value(4)},
                     {rs("C"), r.value(5)}, {rs("B"), batch_}, {rs("L"), r.value(6)}, {rs("A"), detailId}});
        // Taken once: a pending row another session already carried over
        // leaves nothing to delete, and this unit must not write it twice.
        if (con.execute(rs("DELETE FROM APBtchDtExtra WHERE DetailID = :D"), {{rs("D"), l.recId}}) != 1)
            throw EZarnException(8081, {}, {rs("The cost correction of ") + l.item.trimmed()});
    }
    // Extras carry their order number and their own link column, and the line link stays unset.
    for (int row : extraOrder_) {
        const TExtra &x = extras_[row];
        write(x.acct, x.descript, x.cost, x.taxable, x.number, 0, x.recId);
    }
    // The batch's flag is cleared in the same unit, so it changes only together with the new
    // detail rows.
    con.execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
    // Optional hook, called with all rows written but still inside the transaction; an exception
    // from it prevents the commit.
    if (beforeCommit)
        beforeCommit();
    tx.commit();
}


// ---- the dialog -----------------------------------------------------------------------

namespace {

// Window over TManagePORules. It refers to the caller's rules object, which must outlive it.
// Ticks, accounts and totals live there, and refresh() shows them again after each change.
class TfrmInvBatchManagePO : public QDialog {
public:
    TfrmInvBatchManagePO(TManagePORules &rules, QWidget *parent) : QDialog(parent), rules_(rules)
    {
        setObjectName(rs("frmInvBatchManagePO"));
        setWindowTitle(rs("Manage P.O.s"));
        auto *top = new QVBoxLayout(this);
        auto *info = new QFormLayout;
        remaining_ = new QLabel;
        remaining_->setObjectName(rs("lblRemaining"));
        info->addRow(rs("Vendor :"), new QLabel(rules.VendorText()));
        info->addRow(rs("Invoice :"), new QLabel(rules.InvNo()));
        info->addRow(rs("Available :"), new QLabel(rules.Amount().toString()));
        info->addRow(rs("Discount :"), new QLabel(rules.Discount().toString()));
        info->addRow(rs("Remaining :"), remaining_);
        top->addWidget(new QLabel(rs("Invoice Details")));
        top->addLayout(info);
        // The handlers and refresh() use fixed column numbers: here 3 is the account and 6 the
        // tick, in the extras grid 2 and 4. Reordering the titles means changing those numbers as
        // well.
        lines_ = grid(rs("grdLines"), {3035, 3008, 3007, 3050, 3038, 3040, 3202});
        top->addWidget(ui::buddyLabel(rs("PO Details"), lines_));
        top->addWidget(lines_);
        totals_ = new QLabel;
        totals_->setObjectName(rs("lblTotals"));
        top->addWidget(totals_);
        extras_ = grid(rs("grdExtras"), {3035, 3007, 3050, 3039, 3202});
        top->addWidget(ui::buddyLabel(rs("PO Extras"), extras_));
        top->addWidget(extras_);
        auto *buttons = new QDialogButtonBox;
        ok_ = buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
        ok_->setObjectName(rs("btnOK"));
        auto *cancel = buttons->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole);
        cancel->setObjectName(rs("btnCancel"));
        pick_ = buttons->addButton(LoadZarnResString(2002), QDialogButtonBox::ActionRole);
        pick_->setObjectName(rs("btnPick"));
        // Keeps Enter from pressing Pick as the default button.
        pick_->setAutoDefault(false);
        connect(pick_, &QPushButton::clicked, this, [this] { pick(); });
        for (QTableWidget *g : {lines_, extras_})
            connect(g, &QTableWidget::currentCellChanged, this, [this] { updatePick(); });
        // Whether Pick is allowed depends on which grid has the focus, so it is worked out again
        // on each focus change. A move onto the button itself is left out, as neither grid has the
        // focus then and the button would switch itself off.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now != pick_)
                updatePick();
        });
        // Details shows the customer order's lines: its dialog is not in this
        // program yet, so the button stays off.
        auto *details = buttons->addButton(LoadZarnResString(2129), QDialogButtonBox::ActionRole);
        details->setObjectName(rs("btnDetails"));
        details->setEnabled(false);
        top->addWidget(buttons);
        connect(ok_, &QPushButton::clicked, this, [this] {
            // If Ok() throws, accept() is not reached and the dialog stays open with the ticks as
            // they were.
            ui::runGuarded([this] {
                rules_.Ok();
                accept();
            });
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        menu(lines_, "mniLines", [this] { rules_.AllLines(); }, [this] { rules_.NoLines(); });
        menu(extras_, "mniExtras", [this] { rules_.AllExtras(); }, [this] { rules_.NoExtras(); });
        // A double click on the tick toggles it, elsewhere it runs Pick.
        connect(lines_, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
            if (c == 6)
                rules_.ToggleLine(r);
            else if (pickable())
                pick();
            refresh();
        });
        connect(extras_, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
            if (c == 4)
                rules_.ToggleExtra(r);
            else if (pickable())
                pick();
            refresh();
        });
        connect(lines_, &QTableWidget::cellChanged, this, [this](int r, int c) {
            // refresh() also raises this signal while it fills the cells; filling_ keeps those
            // changes from being taken as the user's input.
            if (filling_ || c != 3)
                return;
            ui::runGuarded([&] { rules_.SetLineAcct(r, lines_->item(r, c)->text()); });
            // Redrawn whether or not the account was taken: a refused text gives way to the stored
            // account, and an accepted one appears in its completed form.
            refresh();
        });
        connect(extras_, &QTableWidget::cellChanged, this, [this](int r, int c) {
            if (filling_ || c != 2)
                return;
            ui::runGuarded([&] { rules_.SetExtraAcct(r, extras_->item(r, c)->text()); });
            refresh();
        });
        refresh();
        resize(760, 520);
    }

    // Rebuilds both grids, the totals and the button states from the rules. filling_ must be set
    // before the first cell is touched and cleared after the last, or each cell would come back
    // through the cellChanged handlers.
    void refresh()
    {
        filling_ = true;
        const auto cell = [](const QString &t, bool editable) {
            auto *i = new QTableWidgetItem(t);
            if (!editable)
                i->setFlags(i->flags() & ~Qt::ItemIsEditable);
            return i;
        };
        const auto &ls = rules_.Lines();
        lines_->setRowCount(int(ls.size()));
        for (int r = 0; r < ls.size(); ++r) {
            const auto &l = ls[r];
            const QStringList t{l.number.trimmed(), l.item.trimmed(), l.desc.trimmed(), l.acct,
                                QString::number(l.qty), l.extend.toString(), l.selected ? QString(QChar(0x2714)) : QString()};
            // Only the account cell can be typed in, and only on lines whose account is the user's
            // to give.
            for (int c = 0; c < t.size(); ++c)
                lines_->setItem(r, c, cell(t[c], c == 3 && rules_.LineAcctEditable(r)));
        }
        const auto &xs = rules_.Extras();
        extras_->setRowCount(int(xs.size()));
        for (int r = 0; r < xs.size(); ++r) {
            const auto &x = xs[r];
            const QStringList t{x.number.trimmed(), x.descript.trimmed(), x.acct, x.cost.toString(),
                                x.selected ? QString(QChar(0x2714)) : QString()};
            for (int c = 0; c < t.size(); ++c)
                extras_->setItem(r, c, cell(t[c], c == 2));
        }
        remaining_->setText(rules_.Remaining().toString());
        totals_->setText(QString::number(rules_.TickedQty()) + rs("   ") + rules_.TickedExtend().toString());
        ok_->setEnabled(rules_.CanOk());
        filling_ = false;
        // Comes last, since an account change or a new row set can alter what Pick may act on.
        updatePick();
    }

    // Pick: on the account cell of a line whose account is the user's to
    // give, or of any extra, in the grid that has the focus.
    bool pickable() const
    {
        if (lines_->hasFocus() && lines_->currentColumn() == 3)
            return lines_->currentRow() >= 0 && rules_.LineAcctEditable(lines_->currentRow());
        return extras_->hasFocus() && extras_->currentColumn() == 2 && extras_->currentRow() >= 0;
    }
    void updatePick()
    {
        if (pick_)
            pick_->setEnabled(pickable());
    }

private:
    void pick()
    {
        const bool line = lines_->hasFocus();
        QTableWidget *g = line ? lines_ : extras_;
        const int row = g->currentRow();
        if (row < 0)
            return;
        const QString now = line ? rules_.Lines()[row].acct : rules_.Extras()[row].acct;
        QString acct;
        acctpick::PickPostingAcct(now, rules_.Entity(), acct);
        // An empty result means that no account was chosen, and the old one stays.
        if (acct.isEmpty())
            return;
        ui::runGuarded([&] {
            if (line)
                rules_.SetLineAcct(row, acct);
            else
                rules_.SetExtraAcct(row, acct);
        });
        refresh();
        // Puts the focus and the current cell back on the account just picked, so that keyboard
        // work can go on from there.
        g->setFocus();
        g->setCurrentCell(row, line ? 3 : 2);
    }

    // Builds an empty grid with one column per title number. The titles must include 3007, the
    // description, because its position is looked up to choose the column that stretches.
    QTableWidget *grid(const QString &name, const QList<int> &titles)
    {
        auto *g = new QTableWidget(0, int(titles.size()));
        g->setObjectName(name);
        QStringList captions;
        for (int t : titles)
            captions << LoadZarnResString(t);
        g->setHorizontalHeaderLabels(captions);
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        // The description takes what the other columns leave.
        g->horizontalHeader()->setSectionResizeMode(titles.indexOf(3007), QHeaderView::Stretch);
        return g;
    }
    // The grid's pop-up "All" and "None": actions of the grid, named
    // `prefix` + All / None, so that the keyboard and scripts reach them too.
    void menu(QTableWidget *g, const char *prefix, std::function<void()> all, std::function<void()> none)
    {
        auto *allAct = new QAction(rs("All"), g);
        allAct->setObjectName(QLatin1String(prefix) + rs("All"));
        auto *noneAct = new QAction(rs("None"), g);
        noneAct->setObjectName(QLatin1String(prefix) + rs("None"));
        // The callback is captured by value, because the action can fire long after menu() has
        // returned.
        connect(allAct, &QAction::triggered, this, [this, all] {
            all();
            refresh();
        });
        connect(noneAct, &QAction::triggered, this, [this, none] {
            none();
            refresh();
        });
        g->addAction(allAct);
        g->addAction(noneAct);
        // The position arrives in viewport coordinates, so it is mapped from the viewport and not
        // from the grid. The menu is temporary and only borrows the two actions, which belong to
        // the grid.
        connect(g, &QWidget::customContextMenuRequested, this, [g, allAct, noneAct](const QPoint &at) {
            QMenu m;
            m.addAction(allAct);
            m.addAction(noneAct);
            m.exec(g->viewport()->mapToGlobal(at));
        });
    }

    TManagePORules &rules_;
    QTableWidget *lines_ = nullptr, *extras_ = nullptr;
    QLabel *remaining_ = nullptr, *totals_ = nullptr;
    QPushButton *ok_ = nullptr, *pick_ = nullptr;
    // True while refresh() writes cells, so that the cellChanged handlers ignore them.
    bool filling_ = false;
};

} // namespace

// Gives out the window as a plain QDialog, since its class is local to this source. The rules must
// live longer than the returned dialog.
std::unique_ptr<QDialog> MakeManagePODialog(TManagePORules &rules, QWidget *parent)
{
    return std::make_unique<TfrmInvBatchManagePO>(rules, parent);
}

// Returns true only when the dialog was accepted, which happens after Ok() has committed. dmSys()
// must not be null here. Loading the rules is not guarded, so an unknown invoice or a refused
// account throws to the caller.
bool ManageInvoicePOs(const QString &reference, const QString &poNumber, bool hasTax)
{
    TdmSys &sys = *dmSys();
    // Declared before the dialog so that it is destroyed after it; its destructor then drops the
    // work tables.
    TManagePORules rules(sys, reference, poNumber, hasTax, CurrentModuleUser().userName);
    const auto dialog = MakeManagePODialog(rules, ui::dialogOwner());
    return ui::prompter().runModal(*dialog) == QDialog::Accepted;
}

} // namespace zarn::ap
