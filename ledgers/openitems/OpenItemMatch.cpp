// Ledger writes: the mark its caller names (ToApply, UNAPPLAMT, CURREC) on the
// open-item row the clerk ticks; the posting that follows moves the amounts.
#include "zarn/ledgers/OpenItemMatch.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"

namespace zarn::ledgers {

namespace {

QString oi(const char *s) { return QString::fromLatin1(s); }

} // namespace

// Returns the number of rows changed. With a guard field the row is written only while that field
// still equals `guard`, so 0 can mean that someone else changed it. Names go into the statement as
// text and must come from code; the values are bound.
int WriteOnRow(db::Connection &con, const char *table, const char *field, qint64 recNo, const QVariant &value,
               const char *guardField, const QVariant &guard)
{
    db::Params params{{oi("V"), value}, {oi("R"), recNo}};
    QString sql = oi("UPDATE %1 SET %2 = :V WHERE %3 = :R").arg(oi(table), oi(field), oi(db::RecNoColumn));
    if (guardField) {
        sql += oi(" AND %1 = :G").arg(oi(guardField));
        params.insert(oi("G"), guard);
    }
    return con.execute(sql, params);
}

TOpenItemMatch::TOpenItemMatch(TdmSys &sys, TOpenItemLedger ledger) : sys_(sys), ledger_(std::move(ledger)) {}

void TOpenItemMatch::Select(const QString &keyField, const QString &key, const QString &appliedWhere,
                            const QString &appliedToWhere)
{
    keyField_ = keyField;
    key_ = key;
    appliedWhere_ = appliedWhere;
    appliedToWhere_ = appliedToWhere;
    Reload();
}

void TOpenItemMatch::Reload()
{
    applied_.clear();
    appliedTo_.clear();
    // Without a key both lists stay empty and no query runs.
    if (key_.isEmpty())
        return;
    read(appliedWhere_, applied_);
    read(appliedToWhere_, appliedTo_);
}

void TOpenItemMatch::read(const QString &where, std::vector<TOpenItem> &into)
{
    QString texts;
    for (const TOpenItemText &t : ledger_.texts)
        texts += oi(", ") + oi(t.column);
    // The parentheses keep an OR inside `where` from escaping the key condition. The order text
    // has its own %1, filled with the record number column before it is inserted.
    db::Query q(sys_.MainCon(),
                oi("SELECT %1 AS RECNO, \"DATE\", AMT, BAL, INVNO, \"DESC\", REFERENCE%2, %3 FROM %4 "
                   "WHERE (%5) AND %6 = :I ORDER BY %7")
                    .arg(oi(db::RecNoColumn), texts, oi(ledger_.markField), oi(ledger_.table), where, keyField_,
                         oi(ledger_.order).arg(oi(db::RecNoColumn))));
    q.setParam(oi("I"), key_);
    q.open();
    for (; !q.eof(); q.next()) {
        TOpenItem r;
        r.recNo = q[oi("RECNO")].value().toLongLong();
        r.date = q[oi("DATE")].asDate();
        r.amt = q[oi("AMT")].asMoney();
        r.bal = q[oi("BAL")].asMoney();
        r.invNo = q[oi("INVNO")].asString();
        r.desc = q[oi("DESC")].asString();
        r.reference = q[oi("REFERENCE")].asString();
        // A column may be quoted for the SQL, but its result is looked up without the quotes.
        for (const TOpenItemText &t : ledger_.texts)
            r.*t.member = q[oi(t.column).remove(QLatin1Char('"'))].asString();
        // NULL leaves the item unmarked, which is distinct from a mark of zero.
        if (!q[oi(ledger_.markField)].isNull())
            r.mark = q[oi(ledger_.markField)].asMoney();
        into.push_back(r);
    }
}

bool TOpenItemMatch::Negated(TSide side, const TOpenItem &item) const
{
    return side == TSide::Applied && ledger_.appliedNegated && ledger_.appliedNegated(item);
}

// Negating twice gives the first value back, so this also turns a shown amount into the stored
// one: -50.00 is shown as 50.00 and stored again as -50.00.
db::Money TOpenItemMatch::Shown(TSide side, const TOpenItem &item, db::Money stored) const
{
    return Negated(side, item) ? -stored : stored;
}

db::Money TOpenItemMatch::AppliedSum(TSide side) const
{
    db::Money sum;
    for (const TOpenItem &r : Items(side))
        sum += Shown(side, r, r.mark.value_or(db::Money()));
    return sum;
}

db::Money TOpenItemMatch::OpenSum(TSide side) const
{
    db::Money sum;
    for (const TOpenItem &r : Items(side))
        sum += Shown(side, r, r.bal);
    return sum;
}

// What this row may still take: its own mark is added back, as a new one would replace it. With
// 100 applied and marks of 30 and 50, the row marked 30 gets 100 - 80 + 30 = 50.
db::Money TOpenItemMatch::Left(int appliedToRow) const
{
    return AppliedSum(TSide::Applied) - AppliedSum(TSide::AppliedTo) +
           Item(TSide::AppliedTo, appliedToRow).mark.value_or(db::Money());
}

db::Money TOpenItemMatch::UpToBalance(int appliedToRow) const
{
    const db::Money left = Left(appliedToRow), bal = Item(TSide::AppliedTo, appliedToRow).bal;
    // With 50 left, a balance of 40 gives 40 and one of 70 gives 50. There is no floor at zero: a
    // negative rest comes back as it is, and SetMark refuses it.
    return left >= bal ? bal : left;
}

// Checks the amount as the clerk sees it, then stores it with the ledger's sign. No value clears
// the mark without any check.
void TOpenItemMatch::SetMark(TSide side, int row, std::optional<db::Money> shown)
{
    const TOpenItem &r = Item(side, row);
    // With zeroUnchecked a zero also passes on a row whose shown balance is negative, say -20,
    // where 0 > -20 would be refused as over the balance.
    if (shown && !(ledger_.zeroUnchecked && shown->isZero())) {
        if (*shown < db::Money())
            throw EZarnException(ledger_.wrongSign);
        if (*shown > Shown(side, r, r.bal))
            throw EZarnException(ledger_.overBalance, ledger_.overBalanceTexts);
    }
    if (shown)
        shown = Shown(side, r, *shown);
    Store(side, row, shown);
}

// Writes the table first and the item in memory only after that succeeded. Where the ledger names
// a guard field, the balance as loaded must still stand in the row.
void TOpenItemMatch::Store(TSide side, int row, const std::optional<db::Money> &stored)
{
    TOpenItem &r = items(side).at(std::size_t(row));
    const int changed =
        WriteOnRow(*sys_.MainCon(), ledger_.table, ledger_.markField, r.recNo,
                   stored ? QVariant::fromValue(*stored) : QVariant(), ledger_.guardField, QVariant::fromValue(r.bal));
    if (ledger_.guardField && changed != 1) {
        // Copied before Reload, which empties the lists and leaves `r` dangling.
        const QString invNo = r.invNo.trimmed();
        Reload();
        throw EZarnException(ledger_.changed, {}, {invNo});
    }
    r.mark = stored;
}

void TOpenItemMatch::ClearMarks(bool zeroMarks)
{
    for (TSide side : {TSide::Applied, TSide::AppliedTo})
        for (int row = 0; row < int(Items(side).size()); ++row) {
            const std::optional<db::Money> &mark = Item(side, row).mark;
            // A mark of 0.00 is cleared only with `zeroMarks`; otherwise just the nonzero ones
            // are. A refused Store ends the loop by its exception, after the lists were read
            // again.
            if (zeroMarks ? mark.has_value() : !mark.value_or(db::Money()).isZero())
                Store(side, row, std::nullopt);
        }
}

// Changes the item in memory only; the next Reload replaces it with what the table holds.
void TOpenItemMatch::SetText(TSide side, int row, QString TOpenItem::*member, const QString &text)
{
    items(side).at(std::size_t(row)).*member = text;
}

} // namespace zarn::ledgers
