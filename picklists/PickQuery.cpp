/*
 * Feeds a pick list from a SELECT, one page of rows at a time. openSource() reads page 0, which
 * also yields the columns; the fetches and the search then go through page(), which gives pages_
 * readRows() as its loader. A row's seq is its position in the whole result, and fetchBefore()
 * reckons with it. Changes to rows are refused.
 */
#include "PickQuery.h"

#include <QRegularExpression>

namespace zarn::picklists {

void TPickQuery::forget()
{
    // Rows and count belong to the same result and so are dropped together; -1 means not yet
    // counted.
    pages_.clear();
    count_ = -1;
}

void TPickQuery::openSource(std::vector<db::FieldDef> &dataFields)
{
    forget();
    // Cleared because readRows() takes the columns only while defs_ is empty. reopenSource()
    // leaves them in place.
    defs_.clear();
    page(0); // runs the statement once, which also gives the columns
    dataFields = defs_;
}

void TPickQuery::closeSource()
{
    forget();
}

void TPickQuery::reopenSource()
{
    forget();
}

const std::vector<TPickQuery::Row> &TPickQuery::page(qint64 index)
{
    return pages_.page(index, [this](qint64 offset, int count) { return readRows(offset, count); });
}

std::vector<TPickQuery::Row> TPickQuery::readRows(qint64 offset, int count)
{
    db::Query q(connectionPtr(), QStringLiteral("SELECT * FROM (%1) zp LIMIT %2 OFFSET %3")
                                     .arg(sql())
                                     .arg(count)
                                     .arg(offset));
    for (auto it = params().begin(); it != params().end(); ++it)
        q.setParam(it.key(), it.value());
    q.setReadOnly(true);
    q.open();
    if (defs_.empty())
        for (const auto &f : q.fields())
            if (f->kind() == db::FieldKind::Data)
                defs_.push_back({f->name(), f->type(), f->size()});
    std::vector<Row> rows;
    for (q.first(); !q.eof(); q.next()) {
        Row r;
        for (int i = 0; i < int(defs_.size()); ++i)
            r.values << q.fields()[std::size_t(i)]->value();
        // With offset 200, the third row finds two before it in `rows` and gets seq 202.
        r.seq = offset + qint64(rows.size());
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<TPickQuery::Row> TPickQuery::fetchAt(qint64 offset, int n)
{
    std::vector<Row> out;
    if (offset < 0)
        return out;
    for (qint64 at = offset; at < offset + n;) {
        const std::vector<Row> &rows = page(at / PageRows);
        const qint64 inPage = at % PageRows;
        // A page that ends before this position is the end of the list, so fewer than n rows may
        // come back.
        if (inPage >= qint64(rows.size()))
            break;
        out.push_back(rows[std::size_t(inPage)]);
        ++at;
    }
    return out;
}

std::vector<TPickQuery::Row> TPickQuery::fetchLast(int n)
{
    const qint64 count = countRows();
    // With 45 rows and n = 20 this starts at 25; with 5 rows it starts at 0 and returns all five.
    return fetchAt(std::max<qint64>(0, count - n), n);
}

std::vector<TPickQuery::Row> TPickQuery::fetchBefore(const Row &r, int n)
{
    // For seq 5 and n = 20 this starts at 0 and returns the five rows ahead of r, without r
    // itself.
    const qint64 from = std::max<qint64>(0, r.seq - n);
    return fetchAt(from, int(r.seq - from));
}

std::optional<TPickQuery::Row> TPickQuery::fetchBookmark(db::Bookmark b)
{
    std::vector<Row> rows = fetchAt(b, 1);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

qint64 TPickQuery::countRows()
{
    if (count_ >= 0)
        return count_;
    // The order does not change the count, and sorting costs most of it.
    QStringList lines = sql().split(QLatin1Char('\n'));
    static const QRegularExpression orderBy(QStringLiteral("^\\s*ORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    // Only lines at the very end are cut, so ORDER BY has to begin the last line to be recognised.
    while (!lines.isEmpty() && orderBy.match(lines.last()).hasMatch())
        lines.removeLast();
    db::Query q(connectionPtr(), QStringLiteral("SELECT COUNT(*) AS N FROM (%1) zc").arg(lines.join(QLatin1Char('\n'))));
    for (auto it = params().begin(); it != params().end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    count_ = q.fields().front()->asLargeInt();
    return count_;
}

std::optional<TPickQuery::Row> TPickQuery::findFirst(const QStringList &fields, const QVariantList &values,
                                                     db::LocateOptions opt)
{
    std::vector<int> cols;
    for (const QString &name : fields) {
        int at = -1;
        for (int i = 0; i < int(defs_.size()); ++i)
            if (defs_[std::size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
                at = i;
        if (at < 0)
            throw db::DbError(QStringLiteral("Field %1 not found.").arg(name));
        cols.push_back(at);
    }
    const Qt::CaseSensitivity cs = opt.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (qint64 p = 0;; ++p) {
        const std::vector<Row> &rows = page(p);
        for (const Row &r : rows) {
            bool match = true;
            for (std::size_t i = 0; i < cols.size() && match; ++i) {
                // Values are compared as text, so a null equals an empty string; a value missing
                // from the list also counts as empty.
                const QString have = r.values[cols[i]].toString();
                const QString want = values.value(int(i)).toString();
                match = opt.partialKey ? have.startsWith(want, cs) : have.compare(want, cs) == 0;
            }
            if (match)
                return r;
        }
        // A short page is the last one. If the number of rows is an exact multiple of PageRows,
        // one further, empty page ends the search.
        if (rows.size() < std::size_t(PageRows))
            return std::nullopt;
    }
}

// Throwing here and in the next two methods keeps a caller from taking a change for stored.
void TPickQuery::insertRow(Row &)
{
    throw db::DbError(QStringLiteral("A pick list cannot be modified."));
}

void TPickQuery::updateRow(const Row &, Row &)
{
    throw db::DbError(QStringLiteral("A pick list cannot be modified."));
}

void TPickQuery::deleteRow(const Row &)
{
    throw db::DbError(QStringLiteral("A pick list cannot be modified."));
}

} // namespace zarn::picklists
