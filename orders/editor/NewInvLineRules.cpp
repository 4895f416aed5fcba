/*
 * Holds the rules for moving a document's lines, marking them with a PO status, handing them to
 * another installer and checking a proposed total. Apart from NewTotalAccepted, which only
 * computes, the functions work on the open document in tblOE_ and its lines in qryOEDet_. The
 * moves go through runMove, which runs the updates in a transaction and returns to the same record
 * afterwards. TogglePOMark instead edits the line in the dataset and leaves it unposted, while
 * ReassignInstallerLines writes by SQL and refreshes at the end.
 */
#include "zarn/orders/NewInvLineRules.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/NewInv.h"
#include "zarn/ui/Prompt.h"

#include <cmath>

namespace zarn::orders {

namespace {

const QString kN = QStringLiteral("N"), kT = QStringLiteral("T");

QString ruleText(const db::DataSet &ds, const char *field)
{
    return ds.fieldByName(QLatin1String(field)).asString();
}

// The open document's number and type, bound as :N and :T, with `more`.
db::Params docParams(TdmNewInv &dm, db::Params more = {})
{
    more.insert(kN, ruleText(dm.tblOE_, "NUMBER"));
    more.insert(kT, ruleText(dm.tblOE_, "TYPE"));
    return more;
}

int listOrder(TdmNewInv &dm)
{
    return dm.qryOEDet_[QStringLiteral("ListOrder")].asInteger();
}

QVariant recordNo(TdmNewInv &dm)
{
    return dm.qryOEDet_[QStringLiteral("RecordNo")].value();
}

// The line must be in Browse state, because a move is written by SQL and followed by a refresh, so
// no edit may be pending.
bool canMove(TdmNewInv &dm)
{
    const db::Query &l = dm.qryOEDet_;
    return dm.tblOE_.isActive() && !dm.tblOE_.isEmpty() && !dm.tblOE_[QStringLiteral("POSTED")].asBoolean()
        && l.isActive() && !l.isEmpty() && l.state() == db::DataSetState::Browse;
}

// Runs the statements as one unit of work, then reads the lines again
// (also after a failure, so the grid shows what is stored).
void runMove(TdmNewInv &dm, const std::function<void(db::Connection &)> &work)
{
    db::Query &l = dm.qryOEDet_;
    db::Connection &con = l.connection();
    // The key is taken before the work runs; after the refresh it finds the same line again,
    // wherever its new ListOrder puts it.
    const QVariantList line{l[QStringLiteral("Number")].value(), l[QStringLiteral("Type")].value(),
                            l[QStringLiteral("RecordNo")].value()};
    const auto reread = [&] {
        l.refresh();
        l.locate(QStringLiteral("Number;Type;RecordNo"), line);
    };
    try {
        // The transaction ends with this block, so after an exception it is already gone when the
        // lines are reread.
        db::Transaction tx(con);
        work(con);
        tx.commit();
    } catch (...) {
        reread();
        throw;
    }
    reread();
}

// The ListOrder of the line next to the current one (-1 before, +1 after),
// leaving the query where it was.
int neighbourListOrder(TdmNewInv &dm, int step)
{
    db::Query &l = dm.qryOEDet_;
    const db::Bookmark here = l.bookmark();
    // A result of 0 means there is no line on that side; it becomes -1 and makes swapWith do
    // nothing. The order must be read before the bookmark takes the query back.
    const int moved = l.moveBy(step);
    const int order = listOrder(dm);
    l.gotoBookmark(here);
    return moved == 0 ? -1 : order;
}

// Kit components stand at their kit's place: they move with it.
void swapWith(TdmNewInv &dm, int other)
{
    const int current = listOrder(dm);
    if (other < 0)
        return;
    const db::Params p = docParams(dm, {{QStringLiteral("C"), current}, {QStringLiteral("P"), other},
                                        {QStringLiteral("R"), recordNo(dm)}});
    runMove(dm, [&](db::Connection &con) {
        // The neighbour moves first. With C = 3 and P = 2, rows at 2 take 3, then the current
        // record and its components, found by record number, take 2. In reverse, the current line
        // would already stand at 2 and be sent back to 3 with its neighbour.
        con.execute(QStringLiteral("UPDATE OEDet SET [ListOrder] = :C WHERE [Number] = :N AND [Type] = :T "
                                   "AND [ListOrder] = :P"),
                    p);
        con.execute(QStringLiteral("UPDATE OEDet SET [ListOrder] = :P WHERE [Number] = :N AND [Type] = :T "
                                   "AND ([RecordNo] = :R OR ParentRec = :R)"),
                    p);
    });
}

// The line goes to `target`; the lines on the `side` of it ("<" before, ">"
// after) take `shifted` as their place.
void moveToEnd(TdmNewInv &dm, const QString &shifted, const QString &side, int target)
{
    const db::Params p = docParams(
        dm, {{QStringLiteral("C"), listOrder(dm)}, {QStringLiteral("M"), target}, {QStringLiteral("R"), recordNo(dm)}});
    runMove(dm, [&](db::Connection &con) {
        // With the line at 4 and a move to the top, orders 1 to 3 become 2 to 4, then the line and
        // its components take 1. In reverse, the line would already stand at 1, match "< 4" and be
        // pushed to 2.
        con.execute(QStringLiteral("UPDATE OEDet SET ListOrder = %1 WHERE [Number] = :N AND [Type] = :T "
                                   "AND [ListOrder] %2 :C")
                        .arg(shifted, side),
                    p);
        con.execute(QStringLiteral("UPDATE OEDet SET ListOrder = :M WHERE [Number] = :N AND [Type] = :T "
                                   "AND (RecordNo = :R OR ParentRec = :R)"),
                    p);
    });
}

} // namespace

bool CanMoveLineUp(TdmNewInv &dm)
{
    return canMove(dm) && listOrder(dm) != 1;
}

bool CanMoveLineDown(TdmNewInv &dm)
{
    return canMove(dm) && listOrder(dm) != dm.MaxListOrder();
}

void MoveLineToTop(TdmNewInv &dm)
{
    moveToEnd(dm, QStringLiteral("ListOrder + 1"), QStringLiteral("<"), 1);
}

void MoveLineUp(TdmNewInv &dm)
{
    swapWith(dm, neighbourListOrder(dm, -1));
}

void MoveLineDown(TdmNewInv &dm)
{
    const int last = dm.GetMaxListOrder();
    if (last < 0 || listOrder(dm) == last)
        return;
    swapWith(dm, neighbourListOrder(dm, 1));
}

void MoveLineToBottom(TdmNewInv &dm)
{
    const int last = dm.GetMaxListOrder();
    if (last < 0 || listOrder(dm) == last)
        return;
    moveToEnd(dm, QStringLiteral("ListOrder - 1"), QStringLiteral(">"), last);
}

// Switches the mark T on or off. A line marked T is cleared without further checks, and one with
// another status is left as it is. For a blank status the refusals come before setMark, so an
// exception leaves the line unchanged.
void TogglePOMark(TdmNewInv &dm)
{
    db::Query &line = dm.qryOEDet_;
    db::Field &mark = line[QStringLiteral("POStatus")];
    const QString status = mark.asString().trimmed();
    const auto setMark = [&](const QString &value) {
        // Opens the field for this one write and then puts its readOnly flag back. A line in
        // Browse state has to enter edit first; the edit is not posted here.
        const bool wasReadOnly = mark.readOnly;
        mark.readOnly = false;
        if (line.state() == db::DataSetState::Browse)
            line.edit();
        mark.setAsString(value);
        mark.readOnly = wasReadOnly;
    };
    if (status == QLatin1String("T")) {
        setMark(QString());
        return;
    }
    if (!status.isEmpty())
        return;
    const db::Table &oe = dm.tblOE_;
    if (ruleText(oe, "TYPE") == QLatin1String("I") && oe[QStringLiteral("COMPLETE")].asBoolean())
        throw EZarnException(6519);
    const QString item = ruleText(line, "Item");
    if (item.trimmed().isEmpty())
        throw EZarnException(6105, {139});
    db::Query row(line.connectionPtr(), QStringLiteral("SELECT TYPE, NoOrdering FROM ITEM WHERE ITEM = :I"));
    row.setParam(QStringLiteral("I"), item);
    row.open();
    const int type = row.isEmpty() ? -1 : row[QStringLiteral("TYPE")].asInteger();
    if (IsStock(type))
        throw EZarnException(6310, {139, 143});
    if (IsKit(type))
        throw EZarnException(6310, {139, 387});
    if (IsShortEnd(type))
        throw EZarnException(6310, {139, 576});
    if (!row.isEmpty() && row[QStringLiteral("NoOrdering")].asBoolean())
        throw EZarnException(6579);
    setMark(QStringLiteral("T"));
    // Only a notice, as the mark is already set. It appears when the line is not on sale but its
    // item is found in the open sales list, ignoring case.
    db::Query &sales = dm.qrySales_;
    if (!line[QStringLiteral("OnSale")].asBoolean() && sales.isActive()
        && sales.locate(QStringLiteral("ITEM"), {item}, {.caseInsensitive = true}))
        ui::showMessage(ui::MessageKind::Info, 5246, LoadZarnResString(5246));
}

// Moves the top-level lines of oldInstaller to newInstaller with the new lay date and time, in one
// transaction. Codes are compared trimmed, so stored padding does not matter, and a blank
// oldInstaller picks lines whose ParentVend reads as blank.
void ReassignInstallerLines(TdmNewInv &dm, const QString &oldInstaller, const QString &newInstaller,
                            const QDate &layDate, int layTime)
{
    db::Connection &con = dm.qryOEDet_.connection();
    const db::ConnectionPtr conPtr = dm.qryOEDet_.connectionPtr();
    const QString from = oldInstaller.trimmed();
    // Installer codes are stored right-justified.
    const QString stored = newInstaller.trimmed().isEmpty() ? QString() : RightJustify(newInstaller.trimmed(), 6);
    struct Line {
        QString item;
        QVariant recordNo;
        int type;
    };
    // Copies the rows into a list, so this query is finished before moveLine updates the same
    // table. The inner join leaves out lines without an Item row.
    const auto readLines = [&](const QString &where, const db::Params &p) {
        db::Query q(conPtr, QStringLiteral("SELECT d.Item, d.RecordNo, d.ParentVend, i.Type FROM OEDet d INNER JOIN Item i "
                                           "ON d.Item = i.Item WHERE d.Number = :N AND d.Type = :T AND ")
                                + where);
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        QList<std::pair<Line, QString>> out;
        for (q.first(); !q.eof(); q.next())
            out.append({Line{q[QStringLiteral("Item")].asString(), q[QStringLiteral("RecordNo")].value(),
                             q[QStringLiteral("Type")].asInteger()},
                        q[QStringLiteral("ParentVend")].asString().trimmed()});
        return out;
    };
    // Writes installer, lay date and lay time to one line; labour lines can also get the cost for
    // the new installer. The cost level picks the columns: level B reads COST_B and BUFFCOST_B.
    const auto moveLine = [&](const Line &l) {
        const db::Params key = docParams(dm, {{QStringLiteral("R"), l.recordNo}});
        db::Params p = key;
        p.insert(QStringLiteral("V"), stored);
        p.insert(QStringLiteral("D"), layDate);
        p.insert(QStringLiteral("M"), layTime);
        con.execute(QStringLiteral("UPDATE OEDet SET ParentVend = :V, LayDate = :D, LayTime = :M "
                                   "WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                    p);
        if (!IsLabour(l.type))
            return;
        db::Query item(conPtr, QStringLiteral("SELECT * FROM ITEM WHERE ITEM = :I"));
        item.setParam(QStringLiteral("I"), l.item);
        item.open();
        // Items with POPUP or USEXL set, or not found in ITEM, keep the cost already on the line.
        if (item.isEmpty() || item[QStringLiteral("POPUP")].asBoolean() || item[QStringLiteral("USEXL")].asBoolean())
            return;
        const QChar level = dm.GetCostLevel(l.item, newInstaller).toUpper();
        db::Params c = key;
        c.insert(QStringLiteral("C"), QVariant::fromValue(item[QStringLiteral("COST_") + level].asMoney()));
        c.insert(QStringLiteral("B"), QVariant::fromValue(item[QStringLiteral("BUFFCOST_") + level].asMoney()));
        con.execute(QStringLiteral("UPDATE OEDet SET Cost = :C, SalesCost = :B WHERE Number = :N AND Type = :T "
                                   "AND RecordNo = :R"),
                    c);
    };
    {
        db::Transaction tx(con);
        for (const auto &[line, installer] : readLines(QStringLiteral("d.ParentRec IS NULL"), docParams(dm))) {
            if (installer != from)
                continue;
            moveLine(line);
            // The components of a moved kit follow it whatever installer they carry, as only
            // component.first is used.
            if (IsKit(line.type))
                for (const auto &component : readLines(QStringLiteral("d.ParentRec = :R"),
                                                       docParams(dm, {{QStringLiteral("R"), line.recordNo}})))
                    moveLine(component.first);
        }
        tx.commit();
    }
    dm.qryOEDet_.refresh();
}

// True when proposed lies from a tenth to ten times current, both ends included. For 100.00, a
// proposal of 10.00 gives 10 * 10 - 100 = 0 and passes, while 9.99 gives -0.10 and fails. A zero
// current is replaced by Money(1), since a range around 0 would hold only 0.
bool NewTotalAccepted(db::Money current, db::Money proposed)
{
    // N / T from a tenth to ten times, compared exactly in money units: a
    // rounded ratio would let 99,999.99 of 1,000,000.00 pass as a tenth.
    const __int128 t = current.isZero() ? db::Money(1).raw() : current.raw();
    const __int128 n = proposed.raw();
    // A negative current flips both comparisons: for -100.00, proposals from -10.00 to -1,000.00
    // pass. Zero or an amount of the opposite sign fails.
    const int sign = t < 0 ? -1 : 1;
    return sign * (10 * n - t) >= 0 && sign * (10 * t - n) >= 0;
}

} // namespace zarn::orders
