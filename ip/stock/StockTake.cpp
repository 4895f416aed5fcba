/*
 * Counts stock against one batch: the list shows items or their locations, and each typed count
 * that differs from the stock on hand is kept as an IPAdjust line holding the difference. The
 * counted row on Item or ItemDet is marked with the batch in IPBatch, and that mark is how the
 * list recognises a variance. OpenList must come before Set, which works on the list's current
 * row. Adjust then hands the lines on by changing the batch's type, Restore discards the counts
 * but keeps the batch, and Kill removes both. On hand itself is not changed here.
 */
#include "zarn/ip/StockTake.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/AdjustRules.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/ui/Prompt.h"

namespace zarn::ip {

namespace {

QString ts(const char *s)
{
    return QString::fromLatin1(s);
}

Money moneyValue(const QVariant &v)
{
    // SUM over no rows gives NULL, which counts as zero here.
    return v.isNull() ? Money() : VariantToMoney(v);
}

// The list's filters, in their order; `mark` is the row's mark.
QString filterLines(const TStockTakeFilter &f, const QString &mark)
{
    // Only SQL text is made here. The placeholders :Cls, :Sub and :Batch appear under the same
    // conditions under which OpenList binds them, so a new filter has to be added in both places.
    QString s;
    if (!f.Class.isEmpty())
        s += ts("\nAND I.Class = :Cls");
    if (!f.SubClass.isEmpty())
        s += ts("\nAND I.SubClass = :Sub");
    if (f.HideZero)
        s += ts("\nAND I.OnHand <> 0");
    if (f.OnlyVariances)
        s += ts("\nAND %1 = :Batch").arg(mark);
    return s;
}

} // namespace

QString StockTakeListSQL(bool multiLoc, const TStockTakeFilter &filter)
{
    // The item file's index of the list's order serves it (nulls first, as
    // the index keeps them), a page at a time.
    const QString order = ts("\nORDER BY I.Class NULLS FIRST, I.\"Desc\" NULLS FIRST, I.Item NULLS FIRST");
    if (!multiLoc)
        // Item keys are unique: the item ends the order.
        return ts("SELECT I.Class, I.Item, I.\"Desc\", I.UOfMSales, I.OnHand, I.BinLocation, I.SupplyLot, I.LocalRefNo, "
                  "I.Type, 0 ItemLoc, I.IPBatch Mark FROM Item I WHERE 0=0\nAND I.Type IN (%1)")
                   .arg(ITsToString(TItemTypes{itRollStock, itSample, itStockItem, itShortEnd}))
               + filterLines(filter, ts("I.IPBatch")) + order;
    // With stock per location, roll stock and stock items are counted at
    // each of their locations, the rest as items; one statement, so that the
    // order is still the index's and only an item's own locations are put in
    // order. Roll stock or a stock item with no location row is counted as
    // an item too, on its own stock, bin and mark, as Set then counts it.
    const QString perLoc = ts("I.Type IN (%1)").arg(ITsToString(TItemTypes{itRollStock, itStockItem}));
    // The test is on the joined key, not on the wanted column. A location row whose on hand is
    // NULL thus shows its own NULL and not the item's total; the item's column is used only when
    // no location row was joined.
    const auto ofRow = [](const char *located, const char *item) {
        return ts("CASE WHEN D.Item IS NULL THEN %1 ELSE %2 END").arg(QLatin1String(item), QLatin1String(located));
    };
    // The type test sits in the join condition, not in WHERE, so that samples and short ends keep
    // their one row with ItemLoc 0. A stock item with rows at locations 1 and 2 is listed twice,
    // once for each, with that location's on hand, bin and mark.
    return ts("SELECT I.Class, I.Item, I.\"Desc\", I.UOfMSales, %1 OnHand, %2 BinLocation, I.SupplyLot, I.LocalRefNo, "
              "I.Type, %3 ItemLoc, %4 Mark\nFROM Item I LEFT OUTER JOIN ItemDet D ON I.Item = D.Item AND %5\n"
              "WHERE 0=0\nAND I.Type IN (%6)")
               .arg(ofRow("D.OnHand", "I.OnHand"), ofRow("D.BinLocation", "I.BinLocation"), ofRow("D.ItemLoc", "0"),
                    ofRow("D.IPBatch", "I.IPBatch"), perLoc,
                    ITsToString(TItemTypes{itRollStock, itSample, itStockItem, itShortEnd}))
           + filterLines(filter, ofRow("D.IPBatch", "I.IPBatch")) + order + ts(", ITEMLOC NULLS FIRST");
}

TStockTake::TStockTake(TdmSys &sys, const QString &batch, const QString &userName)
    : sys_(sys), batch_(batch), userName_(userName), list_(std::make_unique<db::Query>(sys.MainCon()))
{
}

TStockTake::~TStockTake() = default;

void TStockTake::OpenList(const TStockTakeFilter &filter)
{
    // Parameters of the previous filter are cleared before the new text is set, since the new
    // statement may lack their placeholders.
    list_->close();
    list_->clearParams();
    list_->setSql(StockTakeListSQL(sys_.MultiLoc(), filter));
    if (!filter.Class.isEmpty())
        list_->setParam(ts("Cls"), filter.Class);
    if (!filter.SubClass.isEmpty())
        list_->setParam(ts("Sub"), filter.SubClass);
    if (filter.OnlyVariances)
        list_->setParam(ts("Batch"), batch_);
    list_->setReadOnly(true);
    list_->open();
    // Reopening the list withdraws the permission to adjust, as Set and Restore do after changing
    // counts.
    adjustAllowed_ = false;
}

bool TStockTake::perLocation() const
{
    // Location 0 means a row counted as an item, even for a type normally kept per location. Count
    // and Set both rely on this answer to choose between Item and ItemDet, so they address the
    // same row.
    return sys_.MultiLoc() && (*list_)[ts("ItemLoc")].asInteger() != 0 &&
           StockPerLocation(true, (*list_)[ts("Type")].asInteger());
}

bool TStockTake::HasVariance() const
{
    // A row marked by a different batch is no variance here, because the mark must equal this
    // batch.
    return !list_->isEmpty() && (*list_)[ts("Mark")].asString() == batch_;
}

Money TStockTake::OnHand() const
{
    return (*list_)[ts("OnHand")].asMoney();
}

Money TStockTake::Count() const
{
    // The count is derived, not stored: on hand plus the batch's adjustment. With 10 on hand and a
    // line of -3 it is 7; a row without a variance counts as its on hand, and no query is run.
    Money count = OnHand();
    if (HasVariance()) {
        QString sql = ts("SELECT SUM(QTY) FROM IPAdjust WHERE BATCH = :B AND ITEM = :K");
        db::Params p{{ts("B"), batch_}, {ts("K"), (*list_)[ts("Item")].asString()}};
        if (perLocation()) {
            sql += ts(" AND ItemLoc = :N");
            p.insert(ts("N"), (*list_)[ts("ItemLoc")].asInteger());
        }
        count += moneyValue(sys_.MainCon()->scalar(sql, p));
    }
    return count;
}

void TStockTake::Set(Money typed)
{
    if (list_->isEmpty())
        return;
    if (typed < Money())
        throw EZarnException(6503);
    const Money q = RoundTo2DP(typed);
    // An unchanged count writes nothing. This also means that a row without a variance gets no
    // line when the typed figure equals its on hand.
    if (q == Count())
        return;
    db::Connection &con = *sys_.MainCon();
    const QString item = (*list_)[ts("Item")].asString();
    const bool perLoc = perLocation();
    const int loc = perLoc ? (*list_)[ts("ItemLoc")].asInteger() : 0;
    const Money onHand = RoundTo2DP(OnHand());
    const QString where = perLoc ? ts(" WHERE Item = :K AND ItemLoc = :N") : ts(" WHERE Item = :K");
    // The same key serves both the mark and, with the batch added, the adjustment line, so the two
    // stay on the same item or location.
    const db::Params key = perLoc ? db::Params{{ts("K"), item}, {ts("N"), loc}} : db::Params{{ts("K"), item}};
    const QString markTable = perLoc ? ts("ItemDet") : ts("Item");
    const bool variance = HasVariance();
    // Line and mark change within one transaction, because a mark without a line, or a line
    // without a mark, would make HasVariance and Count disagree with the batch.
    db::Transaction tx(con);
    if (variance) {
        db::Params line = key;
        line.insert(ts("B"), batch_);
        const QString lineWhere = ts(" WHERE BATCH = :B AND ITEM = :K") + (perLoc ? ts(" AND ItemLoc = :N") : QString());
        if (q != onHand) {
            // The stored quantity is the difference from on hand, not the count. With 10 on hand,
            // changing a count from 7 to 8 turns the line from -3 into -2.
            line.insert(ts("Q"), QVariant::fromValue(q - onHand));
            con.execute(ts("UPDATE IPAdjust SET QTY = :Q") + lineWhere, line);
        } else {
            // A count back at the on hand figure is no longer a variance, so the line is removed
            // and the mark cleared.
            con.execute(ts("DELETE FROM IPAdjust") + lineWhere, line);
            con.execute(ts("UPDATE %1 SET IPBatch = NULL").arg(markTable) + where, key);
        }
    } else {
        const QVariantList it = con.row(ts("SELECT INVACCT, ENTITY FROM ITEM WHERE ITEM = :K"), {{ts("K"), item}});
        const QString shrink = sys_.Sys()[ts("INVSRKACCT")].asString();
        // The shrinkage account takes cost centre and account from INVSRKACCT, but its entity from
        // the item's inventory account. With multiple accounts in use, an entity on the item
        // itself takes precedence.
        QString acct = BuildFullAccount(EntityOfAccount(it.value(0).toString()), CostCentreOfAccount(shrink), AccountOfAccount(shrink));
        const QString entity = it.value(1).toString().trimmed();
        if (sys_.MultiAcct() && !entity.isEmpty())
            acct = BuildFullAccount(entity, CostCentreOfAccount(shrink), AccountOfAccount(shrink));
        posting::TIPAdjustInsertValues v;
        v.Batch = batch_;
        v.Item = item;
        v.TransCode = ts("A");
        v.Desc = ts("Shrinkage");
        v.Acct = acct;
        v.UserName = userName_;
        // Missing stock is negative: 10 on hand and 7 counted gives -3.
        v.Qty = q - onHand;
        // The line carries the date of the batch's BATCHTTL row, not the day of typing.
        v.Date = con.scalar(ts("SELECT \"DATE\" FROM BATCHTTL WHERE BATCH = :B"), {{ts("B"), batch_}}).toDate();
        v.ItemLoc = loc;
        sqlstatements::TSQLStatement s;
        posting::IPAdjustInsertSQL(v, s);
        con.execute(s.Text, s.Params);
        db::Params mark = key;
        mark.insert(ts("B"), batch_);
        con.execute(ts("UPDATE %1 SET IPBatch = :B").arg(markTable) + where, mark);
    }
    tx.commit();
    // The mark was changed by direct SQL, so the list must be read again before HasVariance and
    // Count can see it.
    list_->refresh();
    adjustAllowed_ = false;
}

bool TStockTake::HasLines() const
{
    // Looks at the whole batch, including lines on rows that the current filter hides.
    return sys_.MainCon()->scalar(ts("SELECT COUNT(*) FROM IPAdjust WHERE BATCH = :B"), {{ts("B"), batch_}}).toInt() > 0;
}

void TStockTake::clearMarks()
{
    // Marks may stand on either table, depending on how each row was counted, so both are cleared.
    // No transaction is opened here; Restore, Adjust and Kill each call this inside their own.
    db::Connection &con = *sys_.MainCon();
    con.execute(ts("UPDATE Item Set IPBatch = NULL WHERE IPBatch = :B"), {{ts("B"), batch_}});
    con.execute(ts("UPDATE ItemDet Set IPBatch = NULL WHERE IPBatch = :B"), {{ts("B"), batch_}});
}

void TStockTake::Restore()
{
    {
        db::Transaction tx(*sys_.MainCon());
        clearMarks();
        sys_.MainCon()->execute(ts("DELETE FROM IPAdjust WHERE Batch = :B"), {{ts("B"), batch_}});
        tx.commit();
    }
    list_->refresh();
    adjustAllowed_ = false;
}

void TStockTake::Adjust()
{
    if (!HasLines())
        throw EZarnException(6308);
    db::Transaction tx(*sys_.MainCon());
    clearMarks();
    if (header_ && header_->state() != db::DataSetState::Browse) {
        (*header_)[ts("BATCHTYPE")].setAsString(ts("IP"));
        header_->post();
    } else {
        sys_.MainCon()->execute(ts("UPDATE BATCHTTL SET BATCHTYPE = 'IP' WHERE BATCH = :B"), {{ts("B"), batch_}});
    }
    tx.commit();
}

bool TStockTake::Kill()
{
    if (!ui::confirm(5183, LoadZarnResString(5183, {324})))
        return false;
    if (ui::showMessage(ui::MessageKind::Warning, 5184, LoadZarnResString(5184, {324}), ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return false;
    if (header_ && header_->state() != db::DataSetState::Browse)
        header_->cancel();
    db::Transaction tx(*sys_.MainCon());
    clearMarks();
    // The count's lines go with it: none stays pending for the posting.
    sys_.MainCon()->execute(ts("DELETE FROM IPAdjust WHERE BATCH = :B"), {{ts("B"), batch_}});
    sys_.MainCon()->execute(ts("DELETE FROM BATCHTTL WHERE BATCH = :B"), {{ts("B"), batch_}});
    tx.commit();
    return true;
}

} // namespace zarn::ip
