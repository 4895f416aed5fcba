#pragma once
// A bounded cache of row pages for readers that show a window of a large
// result (a grid, a pick list): rows are read a page at a time, and when the
// cache is full the page farthest from the one wanted is dropped, since
// readers move locally.

#include <QtGlobal>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace zarn::db {

template <class Row>
class RowPageCache {
public:
    // Reads up to `count` rows from 0-based `offset`; fewer at the end.
    using Reader = std::function<std::vector<Row>(qint64 offset, int count)>;

    RowPageCache(int pageRows, std::size_t maxPages) : pageRows_(pageRows), maxPages_(maxPages) {}

    int pageRows() const { return pageRows_; }

    // The rows of page `index`, read when not cached. A reader's exception
    // passes on and caches nothing.
    const std::vector<Row> &page(qint64 index, const Reader &read)
    {
        if (auto it = pages_.find(index); it != pages_.end())
            return it->second;
        std::vector<Row> rows = read(index * pageRows_, pageRows_);
        if (pages_.size() >= maxPages_) {
            auto far = pages_.begin();
            for (auto p = pages_.begin(); p != pages_.end(); ++p)
                if (std::llabs(p->first - index) > std::llabs(far->first - index))
                    far = p;
            pages_.erase(far);
        }
        return pages_.emplace(index, std::move(rows)).first->second;
    }

    // The row at 0-based `at`; null past the end of the result.
    const Row *row(qint64 at, const Reader &read)
    {
        if (at < 0)
            return nullptr;
        const std::vector<Row> &rows = page(at / pageRows_, read);
        const std::size_t inPage = std::size_t(at % pageRows_);
        return inPage < rows.size() ? &rows[inPage] : nullptr;
    }

    void clear() { pages_.clear(); }

private:
    int pageRows_;
    std::size_t maxPages_;
    std::map<qint64, std::vector<Row>> pages_;
};

} // namespace zarn::db
