/*
 * Writes off small remainders of stock by way of an adjustment batch. A typed limit is checked and
 * turned into money, a query lists what is on hand above zero and up to that limit, and after a
 * confirmation each listed row becomes one adjustment of minus its quantity. The caller's query
 * object carries the rows from RunCleanUp to MakeCleanUpBatch, so the listing has to run first.
 * Bad input and an empty list raise numbered exceptions, while a declined question just returns an
 * empty batch number.
 */
#include "zarn/ip/StockCleanUp.h"

#include "StockForms.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/AdjustRules.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/sqlstatements/SQLLines.h"
#include "zarn/ui/Prompt.h"

namespace zarn::ip {

namespace {

QString cs(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

// Blank text, unreadable text and an amount of zero or less each have their own refusal. Zero is
// refused because the list asks for stock above 0 and up to the limit, which no row could meet.
db::Money CleanUpLimit(const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        throw EZarnException(6068, {217, 302});
    const auto m = db::typedMoney(t);
    if (!m)
        throw EZarnException(6097);
    if (*m <= db::Money())
        throw EZarnException(6013, {}, {cs("0")});
    return *m;
}

QString CleanUpListSQL(bool multiLoc, TCleanUpKind kind, bool withClass)
{
    const QString classLine = withClass ? cs("\nAND I.Class = :Cls ") : QString();
    QString sql;
    if (multiLoc) {
        // The test on D.OnHand drops items without an ItemDet row, although the join is an outer
        // one.
        sql = cs("SELECT I.Item, I.[Desc], d.OnHand, D.ItemLoc\nFROM Item I LEFT OUTER JOIN ItemDet D ON I.Item=D.Item\n"
                 "WHERE D.OnHand > 0 \nAND D.OnHand <= :Limit");
        if (kind == TCleanUpKind::RollStock)
            sql += cs("\nAND I.Type IN (%1)").arg(ITsToString(TItemTypes{itRollStock}));
        else if (kind == TCleanUpKind::StockItems)
            sql += cs("\nAND I.Type IN (%1)").arg(ITsToString(TItemTypes{itStockItem}));
        sql += classLine;
        if (kind == TCleanUpKind::AllItems)
            sql += cs("\nUNION ALL\nSELECT I.Item, I.[Desc], I.OnHand, 0 ItemLoc\nFROM Item I\nWHERE I.OnHand > 0 \n"
                      "AND I.OnHand <= :Limit\nAND I.Type IN (%1)")
                       .arg(ITsToString(TItemTypes{itShortEnd}))
                   + classLine;
    } else {
        const TItemTypes types = kind == TCleanUpKind::AllItems    ? TItemTypes{itRollStock, itStockItem, itShortEnd}
                                 : kind == TCleanUpKind::RollStock ? TItemTypes{itRollStock, itShortEnd}
                                                                   : TItemTypes{itStockItem};
        sql = cs("SELECT I.Item, I.[Desc], I.OnHand, 0 ItemLoc\nFROM Item I\nWHERE I.OnHand > 0 \nAND I.OnHand <= :Limit\n"
                 "AND I.Type IN (%1)")
                  .arg(ITsToString(types))
              + classLine;
    }
    // The sort goes by position (description, item, location) because it has to serve the UNION
    // too, so each SELECT above must keep these four columns in this order.
    return sql + cs("\nORDER BY 2, 1, 4");
}

void RunCleanUp(db::Query &list, TdmSys &sys, TCleanUpKind kind, const QString &classKey, db::Money limit)
{
    list.close();
    list.clearParams();
    // The class line is added under the same test that binds :Cls below, so text and parameters
    // agree.
    list.setSql(CleanUpListSQL(sys.MultiLoc(), kind, !classKey.isEmpty()));
    list.setParam(cs("Limit"), QVariant::fromValue(limit));
    if (!classKey.isEmpty())
        list.setParam(cs("Cls"), classKey);
    list.setReadOnly(true);
    list.open();
    if (list.isEmpty())
        throw EZarnException(6002);
}

QString MakeCleanUpBatch(db::Query &list, TdmSys &sys, const QString &userName)
{
    const qint64 rows = list.recordCount();
    if (!ui::confirm(14022, FormatZarnMessage(14022, {rows})))
        return {};
    db::Connection &con = *sys.MainCon();
    const QString period = sys.Sys()[cs("GLPERIOD")].asString();
    // The number first, on its own: a batch that fails leaves a gap.
    const QString batch = TSysNumbers(sys).NextBatchNumber(8);
    const QDate date = NewBatchDate(sys, period);
    sqlstatements::TSQLLines lines;
    posting::TBatchTTLInsertValues h;
    h.Batch = batch;
    h.BatchType = cs("IP");
    h.Period = period;
    h.Date = date;
    sqlstatements::TSQLStatement s;
    posting::BatchTTLInsertSQL(h, s);
    lines.AddSQL(s);
    const QString shrink = sys.Sys()[cs("INVSRKACCT")].asString();
    const bool multiLoc = sys.MultiLoc();
    for (list.first(); !list.eof(); list.next()) {
        const QString item = list[cs("Item")].asString();
        const QVariantList it = con.row(cs("SELECT INVACCT, TYPE FROM ITEM WHERE ITEM = :K"), {{cs("K"), item}});
        posting::TIPAdjustInsertValues v;
        v.Batch = batch;
        v.Date = date;
        v.UserName = userName;
        v.TransCode = cs("A");
        v.Desc = cs("Write Off Roll");
        v.Item = item;
        // The adjustment is the negated stock: 2.50 on hand is posted as -2.50.
        v.Qty = -list[cs("OnHand")].asMoney();
        if (StockPerLocation(multiLoc, it.value(1).toInt()))
            v.ItemLoc = list[cs("ItemLoc")].asInteger();
        // The entity comes from the item's own inventory account, the cost centre and account
        // number from the INVSRKACCT setting.
        AssignAcctNo(v.Acct, EntityOfAccount(it.value(0).toString()), CostCentreOfAccount(shrink), AccountOfAccount(shrink));
        posting::IPAdjustInsertSQL(v, s);
        lines.AddSQL(s);
    }
    // Header and lines were only collected so far; they are run together here, after the whole
    // list was read.
    sqlstatements::RunSQLLines(lines, con);
    return batch;
}

} // namespace zarn::ip
