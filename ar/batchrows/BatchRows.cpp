/*
 * Groups the shared row work of the batch forms: positions in a list, search text and row search,
 * dates and codes, names, and deleting a batch. The list functions build their SQL from table and
 * column names, which pass checkNumbered first, while values go in as parameters. MoveInList takes
 * its highest position from NextListOrder, and FindRow can use what ReadFindText made of the typed
 * text. Several functions run more than one statement, so a caller must hold a unit of work round
 * them.
 */
#include "zarn/ar/BatchRows.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"

#include <QScopeGuard>
#include <utility>

namespace zarn::ar {

namespace {

// Only declared tables and columns reach a statement's text.
void checkNumbered(const QString &table, const QStringList &fields)
{
    // Names cannot be bound as parameters and go into the text as they are, so an undeclared one
    // must stop here.
    const db::TableDef *def = db::SchemaRegistry::instance().find(table);
    bool known = def && def->field(QStringLiteral("ListOrder"));
    for (const QString &f : fields)
        known = known && def->field(f);
    if (!known)
        throw db::DbError(QStringLiteral("%1.%2 cannot be numbered.").arg(table, fields.join(QLatin1Char(','))));
}

} // namespace

bool MoveInList(db::Connection &con, const QString &table, const QString &parentField, const QVariant &parent,
                const QString &keyField, const QVariant &key, int order, ListMove move)
{
    checkNumbered(table, {parentField, keyField});
    const db::Params p{{QStringLiteral("P"), parent}, {QStringLiteral("L"), order}, {QStringLiteral("K"), key}};
    const auto sql = [&](const char *text) {
        return QString::fromLatin1(text)
            .replace(QLatin1String("%1"), table)
            .replace(QLatin1String("%2"), parentField)
            .replace(QLatin1String("%3"), keyField);
    };
    switch (move) {
    case ListMove::First:
        if (order == 1)
            return false;
        // The others shift before the row is set: with 1 to 4 and the row at 3, 1 and 2 become 2
        // and 3, then the row takes 1. Set first, it would be below :L itself and be pushed on to
        // 2.
        con.execute(sql("UPDATE %1 SET ListOrder = ListOrder + 1 WHERE %2 = :P AND ListOrder < :L"), p);
        con.execute(sql("UPDATE %1 SET ListOrder = 1 WHERE %3 = :K"), p);
        return true;
    case ListMove::Last: {
        const int max = NextListOrder(con, table, parentField, parent) - 1;
        if (max <= 0 || max == order)
            return false;
        // With four rows and the row at 2, 3 and 4 become 2 and 3, then the row takes 4. It is
        // found by key, as two rows share a position in between.
        con.execute(sql("UPDATE %1 SET ListOrder = ListOrder - 1 WHERE %2 = :P AND ListOrder > :L"), p);
        con.execute(sql("UPDATE %1 SET ListOrder = :M WHERE %3 = :K"), {{QStringLiteral("M"), max}, {QStringLiteral("K"), key}});
        return true;
    }
    case ListMove::Next:
    case ListMove::Prior: {
        const QVariant other = con.scalar(move == ListMove::Next ? sql("SELECT MIN(ListOrder) FROM %1 WHERE %2 = :P AND ListOrder > :L")
                                                                 : sql("SELECT MAX(ListOrder) FROM %1 WHERE %2 = :P AND ListOrder < :L"),
                                          p);
        if (other.isNull())
            return false;
        const int n = other.toInt();
        // The nearest neighbour, gaps allowed, takes this row's place first. Both then hold the
        // same position, so the row itself must be found by key.
        con.execute(sql("UPDATE %1 SET ListOrder = :L WHERE %2 = :P AND ListOrder = :N"),
                    {{QStringLiteral("L"), order}, {QStringLiteral("P"), parent}, {QStringLiteral("N"), n}});
        con.execute(sql("UPDATE %1 SET ListOrder = :N WHERE %3 = :K"), {{QStringLiteral("N"), n}, {QStringLiteral("K"), key}});
        return true;
    }
    }
    return false;
}

int NextListOrder(db::Connection &con, const QString &table, const QString &parentField, const QVariant &parent)
{
    checkNumbered(table, {parentField});
    return con.scalar(QStringLiteral("SELECT IFNULL(MAX(ListOrder), 0) FROM %1 WHERE %2 = :P").arg(table, parentField),
                      {{QStringLiteral("P"), parent}})
               .toInt() +
           1;
}

TFindValue ReadFindText(const QString &typed, FindKind kind)
{
    TFindValue v;
    // Filled for every kind, while the date and the amount are read from the text as typed.
    v.text = typed.trimmed().toUpper();
    if (kind == FindKind::Date) {
        const auto read = db::readShortDate(typed.trimmed());
        if (!read)
            throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
        v.date = *read;
    } else if (kind == FindKind::Amount) {
        const auto m = db::typedMoney(typed.trimmed());
        if (!m)
            throw EZarnException(6087);
        v.amount = m->rounded(2);
    }
    return v;
}

bool FindRow(db::DataSet &ds, bool again, const std::function<bool(db::DataSet &)> &matches)
{
    const db::Bookmark start = ds.bookmark();
    if (again)
        ds.next();
    else
        ds.first();
    // With `again` on the last row, next() reaches the end and nothing is left to try.
    if (!(again && ds.eof())) {
        for (; !ds.eof(); ds.next())
            if (matches(ds))
                return true;
        if (!ds.isEmpty() && matches(ds))
            return true;
    }
    ds.gotoBookmark(start);
    return false;
}

QDate DateInPeriod(const QDate &date, const QDate &start, const QDate &end, const QDate &today)
{
    // For 1 to 31 March, 15 March stays; otherwise today decides: 10 April gives the 31st, 20
    // March itself, 10 February the 1st.
    if (date.isValid() && date >= start && date <= end)
        return date;
    if (today >= end)
        return end;
    return today > start ? today : start;
}

QString RightAligned(const QString &typed, int width, bool upper)
{
    const QString t = upper ? typed.trimmed().toUpper() : typed.trimmed();
    // The last argument cuts longer text: "123456789" at width 8 becomes "12345678".
    return t.isEmpty() ? QString() : t.rightJustified(width, QLatin1Char(' '), true);
}

bool DeleteBatchRows(db::Connection &con, const QString &batch, const QString &rowTable, const QString &detailTable,
                     const QString &detailKey)
{
    const db::Params b{{QStringLiteral("B"), batch}};
    // Detail rows are found through the row table, so they must go before its rows do.
    con.execute(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT REFERENCE FROM %3 WHERE BATCH = :B)")
                    .arg(detailTable, detailKey, rowTable),
                b);
    con.execute(QStringLiteral("DELETE FROM %1 WHERE BATCH = :B").arg(rowTable), b);
    return con.execute(QStringLiteral("DELETE FROM BATCHTTL WHERE BATCH = :B"), b) == 1;
}

QString BatchCustomerName(db::Connection &con, const QString &id)
{
    db::Query q(con.shared_from_this(), QStringLiteral("SELECT COMPANY, FIRSTNAME, TITLE, BUSRES FROM CUST WHERE ID = :I"));
    q.setParam(QStringLiteral("I"), id);
    q.open();
    if (q.isEmpty())
        return {};
    const QString company = q[QStringLiteral("COMPANY")].asString().trimmed();
    if (q[QStringLiteral("BUSRES")].asBoolean())
        return company;
    QStringList parts;
    for (const QString &p : {q[QStringLiteral("TITLE")].asString().trimmed(), q[QStringLiteral("FIRSTNAME")].asString().trimmed(), company})
        if (!p.isEmpty())
            parts << p;
    return parts.join(QLatin1Char(' '));
}

QString MissingList(const QList<int> &labels)
{
    QString list;
    for (int label : labels)
        list += QLatin1Char('\r') + LoadZarnResString(label) + QLatin1Char(',');
    // Each name was added with a comma behind it; the last one becomes the full stop. An empty
    // list has no last character to change.
    if (!list.isEmpty())
        list.back() = QLatin1Char('.');
    return list;
}

void SetUnchecked(db::Field &f, const std::function<void()> &set)
{
    // Both handlers are taken off and put back by the guard, even when `set` throws.
    const auto check = std::exchange(f.onValidate, nullptr);
    const auto change = std::exchange(f.onChange, nullptr);
    const auto restore = qScopeGuard([&] {
        f.onValidate = check;
        f.onChange = change;
    });
    set();
}

} // namespace zarn::ar
