#pragma once
// The result query of a pick form. It reads its statement a page at a time
// (LIMIT/OFFSET around the statement, so the database sorts only as far as
// the page needs) and counts without the statement's ORDER BY line, so that
// opening a pick over a large table costs a count and one screen of rows.
// Read-only; positions (bookmarks) are row offsets of the open result.

#include "zarn/db/Query.h"
#include "zarn/db/RowPageCache.h"

namespace zarn::picklists {

class TPickQuery : public db::Query {
public:
    TPickQuery(db::ConnectionPtr con, QObject *parent) : db::Query(std::move(con), {}, parent) {}

protected:
    void openSource(std::vector<db::FieldDef> &dataFields) override;
    void closeSource() override;
    void reopenSource() override;
    std::vector<Row> fetchFirst(int n) override { return fetchAt(0, n); }
    std::vector<Row> fetchLast(int n) override;
    std::vector<Row> fetchAfter(const Row &r, int n) override { return fetchAt(r.seq + 1, n); }
    std::vector<Row> fetchBefore(const Row &r, int n) override;
    std::vector<Row> fetchAt(qint64 offset, int n) override;
    std::optional<Row> fetchBookmark(db::Bookmark b) override;
    qint64 countRows() override;
    qint64 countBefore(const Row &r) override { return r.seq; }
    db::Bookmark bookmarkOf(const Row &r) const override { return r.seq; }
    std::optional<Row> findFirst(const QStringList &fields, const QVariantList &values, db::LocateOptions opt) override;
    bool canModify() const override { return false; }
    QString lockTableName() const override { return {}; }
    void insertRow(Row &r) override;
    void updateRow(const Row &oldRow, Row &r) override;
    void deleteRow(const Row &r) override;
    std::optional<Row> rowAfterWrite(const Row &r) override { return r; }
    void masterChanged() override {}

private:
    static constexpr int PageRows = 64;
    static constexpr std::size_t MaxPages = 64;
    const std::vector<Row> &page(qint64 index);
    std::vector<Row> readRows(qint64 offset, int count);
    void forget();

    db::RowPageCache<Row> pages_{PageRows, MaxPages};
    std::vector<db::FieldDef> defs_;
    qint64 count_ = -1;
};

} // namespace zarn::picklists
