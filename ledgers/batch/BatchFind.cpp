/*
 * Stateless helpers for batch entry. ReadFindText turns typed text into a value to compare, while
 * FindRow takes the row test as a function, so its walk needs no knowledge of the kind of value
 * sought. The others fit a date into a period, delete a batch with its rows, and read a customer's
 * name or let the user pick an entity.
 */
#include "zarn/ledgers/BatchFind.h"

#include "zarn/base/DocPick.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"


namespace zarn::ledgers {

// The upper-cased text is filled for every kind; a date or amount is added to it. Input that
// cannot be read throws, so a value that comes back is ready to compare.
TFindValue ReadFindText(const QString &typed, FindKind kind)
{
    TFindValue v;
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

// Leaves the cursor on the match and returns true, or puts it back on the starting row and returns
// false.
bool FindRow(db::DataSet &ds, bool again, const std::function<bool(db::DataSet &)> &matches)
{
    const db::Bookmark start = ds.bookmark();
    // A repeated search steps off the current row first, otherwise it would find the same row
    // again.
    if (again)
        ds.next();
    else
        ds.first();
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

// Keeps a valid date inside the period; otherwise today is clamped to it. For 1 to 31 March, today
// 10 April gives 31 March, 15 February gives 1 March and 12 March stays.
QDate DateInPeriod(const QDate &date, const QDate &start, const QDate &end, const QDate &today)
{
    if (date.isValid() && date >= start && date <= end)
        return date;
    if (today >= end)
        return end;
    return today > start ? today : start;
}

// The details go first, because their subquery finds them through the batch's rows. The result
// tells whether exactly one BATCHTTL row was deleted.
bool DeleteBatchRows(db::Connection &con, const QString &batch, const QString &rowTable, const QString &detailTable,
                     const QString &detailKey)
{
    const db::Params b{{QStringLiteral("B"), batch}};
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
    // Blank parts are dropped so that no double space appears: "Mr", "" and "Smith" give "Mr
    // Smith".
    QStringList parts;
    for (const QString &p : {q[QStringLiteral("TITLE")].asString().trimmed(), q[QStringLiteral("FIRSTNAME")].asString().trimmed(), company})
        if (!p.isEmpty())
            parts << p;
    return parts.join(QLatin1Char(' '));
}

std::optional<QString> PickBatchEntity(const db::ConnectionPtr &con)
{
    DocPickSetup setup;
    setup.sql = QStringLiteral("SELECT E.ENTITY, E.\"DESC\" FROM ENTITY E  WHERE 0=0");
    setup.title = QStringLiteral("Entity");
    setup.keyFields = QStringLiteral("ENTITY");
    setup.columnTitles = ResStrings({3006, 3007});
    setup.findFields = {QStringLiteral("ENTITY"), QStringLiteral("DESC")};
    setup.findCaptions = setup.columnTitles;
    setup.radioCaptions = setup.findCaptions;
    QVariant picked;
    if (!RunDocPick(con, setup, picked))
        return std::nullopt;
    return picked.toString();
}

} // namespace zarn::ledgers
