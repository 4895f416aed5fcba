/*
 * Turns a layout's bands and the rows of its connections into finished pages of a document. The
 * constructor reads the columns and resolves fields to indexes; run() then walks the bands. Rows
 * flow from a source through printRow, which finds group breaks, adds to totals and prints the
 * band, its plain children and its matched details. printBand decides where a band goes and when a
 * page ends, and drawBand turns items into primitives. Items read the current row kept in their
 * connection, so the moment it is replaced decides what headers and footers show.
 */
#include "LayoutEngine.h"

#include "zarn/base/KvoRept.h"
#include "zarn/db/Money.h"
#include "zarn/layout/Barcodes.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>
#include <map>

namespace zarn::layout::detail {

namespace {

// Slack in inches for the fit tests, so that rounding in summed heights does not push a band that
// exactly fits onto the next page.
constexpr double kEpsilon = 1e-6;

// row is the current row that items read; it is empty until a first row arrives. types runs
// parallel to the source's columns.
struct Conn {
    TLayoutSourcePtr source;
    QHash<QString, int> columns; // upper-cased
    std::vector<db::FieldType> types;
    QVariantList row;
};

// A field an item reads: connection and column; -1 when missing.
struct Ref {
    int conn = -1;
    int col = -1;
};

// The running total of one Sum or Count item. rows counts for both kinds, while the amount goes to
// moneySum or sum depending on money.
struct Accumulator {
    Ref ref;
    bool count = false;
    bool money = false;
    db::Money moneySum;
    double sum = 0;
    qint64 rows = 0;
};

struct Level {
    std::vector<int> keyCols;
    std::vector<int> headers;
    std::vector<int> footers;
};

// Matched rows of a detail band, by key.
struct Matched {
    bool loaded = false;
    QHash<QString, std::vector<QVariantList>> rows;
};

// Builds a comparable key from some columns of a row. Trailing spaces go, so "AB  " from a padded
// column matches "AB"; the mark after each part keeps ("A", "BC") apart from ("AB", "C"). A
// missing column gives an empty part, and an empty column list gives the same empty key for every
// row.
QString keyText(const QVariantList &row, const std::vector<int> &cols)
{
    QString key;
    for (int c : cols) {
        QString part = c >= 0 ? row.value(c).toString() : QString();
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        key += part + QChar(0x1f);
    }
    return key;
}

// A declared type other than String wins. For String the value's own type decides, so an integer
// in such a column is formatted as LargeInt.
db::FieldType typeOf(const QVariant &v, db::FieldType declared)
{
    if (declared != db::FieldType::String)
        return declared;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return db::FieldType::LargeInt;
    case QMetaType::Double: return db::FieldType::Double;
    case QMetaType::QDate: return db::FieldType::Date;
    case QMetaType::QDateTime: return db::FieldType::DateTime;
    case QMetaType::Bool: return db::FieldType::Boolean;
    default: break;
    }
    if (v.typeId() == qMetaTypeId<db::Money>())
        return db::FieldType::Money;
    return declared;
}

class Engine {
public:
    Engine(const TLayout &layout, const std::map<QString, TLayoutSourcePtr> &connections, TLayoutDocument &doc)
        : L_(layout), doc_(doc)
    {
        for (const auto &[name, source] : connections) {
            Conn c;
            c.source = source;
            const QStringList cols = source->Columns();
            for (int i = 0; i < cols.size(); ++i) {
                c.columns.insert(cols.at(i).toUpper(), i);
                c.types.push_back(source->ColumnType(i));
            }
            connIndex_.insert(name.toUpper(), int(conns_.size()));
            conns_.push_back(std::move(c));
        }
        prepare();
    }

    // Prints report headers, then data and plain bands with no controller in layout order, then
    // report footers. Data and plain bands that name a controller are reached through it. A walked
    // connection has no row yet while report headers print, so its fields are blank there; report
    // footers see the last row of a top-level data band.
    void run()
    {
        // A connection no band walks stands on its first row; the others are
        // read once, by their bands (a custom source may not read twice).
        std::vector<bool> walked(conns_.size(), false);
        for (const auto &band : L_.bands)
            if (band.kind == TBandKind::Data && conn(band.connection) >= 0)
                walked[conn(band.connection)] = true;
        for (size_t i = 0; i < conns_.size(); ++i) {
            if (walked[i])
                continue;
            Conn &c = conns_[i];
            c.source->Restart();
            if (!c.source->NextRow(c.row))
                c.row.clear();
            c.source->Finish();
        }
        for (size_t b = 0; b < L_.bands.size(); ++b)
            if (L_.bands[b].kind == TBandKind::ReportHeader)
                printBand(int(b));
        for (size_t b = 0; b < L_.bands.size(); ++b) {
            const TLayoutBand &band = L_.bands[b];
            if (band.controller.isEmpty() && band.kind == TBandKind::Data)
                printTopData(int(b));
            else if (band.controller.isEmpty() && band.kind == TBandKind::Plain)
                printBand(int(b));
        }
        for (size_t b = 0; b < L_.bands.size(); ++b)
            if (L_.bands[b].kind == TBandKind::ReportFooter)
                printBand(int(b));
        // Gives even a report that printed no band one page, then closes the last page so that its
        // footers are drawn.
        ensurePage();
        finishPage();
    }

private:
    int conn(const QString &name) const { return connIndex_.value(name.toUpper(), -1); }

    Ref resolve(int connIndex, const QString &field) const
    {
        Ref r;
        r.conn = connIndex;
        if (connIndex >= 0)
            r.col = conns_[connIndex].columns.value(field.toUpper(), -1);
        return r;
    }

    int bandIndex(const QString &name) const
    {
        for (size_t i = 0; i < L_.bands.size(); ++i)
            if (!name.isEmpty() && L_.bands[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    // The connection a band's items read by default.
    int defaultConn(int b, int depth = 0) const
    {
        // A connection named by the band is final, even when unknown (-1). Otherwise the
        // controller's is used and, failing a controller, that of the first top-level data band.
        // The limit of 16 steps ends the search when controllers refer to each other in a circle.
        const TLayoutBand &band = L_.bands[b];
        if (!band.connection.isEmpty())
            return conn(band.connection);
        const int controller = bandIndex(band.controller);
        if (controller >= 0 && depth < 16)
            return defaultConn(controller, depth + 1);
        for (const auto &other : L_.bands)
            if (other.kind == TBandKind::Data && other.controller.isEmpty())
                return conn(other.connection);
        return -1;
    }

    // Works out per band and item what printing needs, so that fields are not looked up by name
    // for each row. Each item adds exactly one entry to refs_, shownIf_, hiddenIf_, fonts_ and
    // accOf_; the item's index must fit all five.
    void prepare()
    {
        const size_t n = L_.bands.size();
        refs_.resize(n);
        shownIf_.resize(n);
        hiddenIf_.resize(n);
        fonts_.resize(n);
        accOf_.resize(n);
        children_.resize(n);
        levels_.resize(n);
        matched_.resize(n);
        masterCols_.resize(n);
        detailCols_.resize(n);
        for (size_t b = 0; b < n; ++b) {
            const TLayoutBand &band = L_.bands[b];
            const int def = defaultConn(int(b));
            for (const TLayoutItem &item : band.items) {
                const int c = item.connection.isEmpty() ? def : conn(item.connection);
                const Ref ref = resolve(c, item.field);
                refs_[b].push_back(ref);
                shownIf_[b].push_back(item.showWhen.isEmpty() ? Ref() : resolve(c, item.showWhen));
                hiddenIf_[b].push_back(item.hideWhen.isEmpty() ? Ref() : resolve(c, item.hideWhen));
                fonts_[b].push_back(doc_.FontIndex(item.font));
                int acc = -1;
                if (item.kind == TItemKind::Sum || item.kind == TItemKind::Count) {
                    Accumulator a;
                    a.ref = ref;
                    a.count = item.kind == TItemKind::Count;
                    a.money = ref.col >= 0 && conns_[ref.conn].types[ref.col] == db::FieldType::Money;
                    acc = int(accs_.size());
                    accs_.push_back(a);
                }
                accOf_[b].push_back(acc);
            }
            const int controller = bandIndex(band.controller);
            if (controller < 0)
                continue;
            if (band.kind == TBandKind::Data || band.kind == TBandKind::Plain) {
                children_[controller].push_back(int(b));
                if (band.kind == TBandKind::Data) {
                    // Master keys are looked up in the controller's connection, detail keys in the
                    // band's own. Their values are compared as joined text, so both lists need the
                    // same length and order.
                    const int master = defaultConn(controller);
                    const int own = conn(band.connection);
                    for (const QString &k : band.masterKeys)
                        masterCols_[b].push_back(resolve(master, k).col);
                    for (const QString &k : band.detailKeys)
                        detailCols_[b].push_back(resolve(own, k).col);
                }
            } else if (band.kind == TBandKind::GroupHeader || band.kind == TBandKind::GroupFooter) {
                auto &levels = levels_[controller];
                // Header and footer bands with the same key list share one level, whatever the
                // case of the names. Levels are ordered by first appearance, outermost first:
                // headers on Region and then City, followed by footers on CITY and REGION, give
                // two levels with Region outside.
                const QString key = band.groupKey.join(QLatin1Char(';')).toUpper();
                auto it = std::find(levelKeys_[controller].begin(), levelKeys_[controller].end(), key);
                size_t at = it - levelKeys_[controller].begin();
                if (it == levelKeys_[controller].end()) {
                    levelKeys_[controller].push_back(key);
                    Level level;
                    const int c = defaultConn(controller);
                    for (const QString &k : band.groupKey)
                        level.keyCols.push_back(resolve(c, k).col);
                    levels.push_back(level);
                    at = levels.size() - 1;
                }
                (band.kind == TBandKind::GroupHeader ? levels[at].headers : levels[at].footers).push_back(int(b));
            }
        }
    }

    // ---- rows ------------------------------------------------------------------

    void printTopData(int b)
    {
        const int c = conn(L_.bands[b].connection);
        if (c < 0)
            return;
        // Rows are streamed one at a time. The last group footers can follow Finish because they
        // read the copy of the row kept in the connection.
        TLayoutSource &source = *conns_[c].source;
        source.Restart();
        QVariantList row;
        GroupState state;
        while (source.NextRow(row))
            printRow(b, c, row, state);
        source.Finish();
        endGroups(b, state);
    }

    // The previous row's key for each level; first stays true until a row has been printed.
    struct GroupState {
        bool first = true;
        std::vector<QString> keys;
    };

    // Prints one row with the group bands around it. changed is the outermost level whose key
    // differs from the last row, and levels inside it break too. With levels region and city,
    // going from North/Hill to North/Lake gives 1 and breaks only city; going to South/Hill gives
    // 0 and breaks both. The first row opens all levels and closes none.
    void printRow(int b, int c, const QVariantList &row, GroupState &state)
    {
        auto &levels = levels_[b];
        std::vector<QString> keys;
        keys.reserve(levels.size());
        for (const Level &l : levels)
            keys.push_back(keyText(row, l.keyCols));
        size_t changed = 0;
        if (!state.first)
            while (changed < levels.size() && keys[changed] == state.keys[changed])
                ++changed;
        // Footers close from the innermost level outward, before the new row is stored or counted,
        // so they show the ended group's last row and totals.
        if (!state.first && changed < levels.size())
            for (size_t l = levels.size(); l-- > changed;)
                for (int f : levels[l].footers)
                    printBand(f);
        if (changed < levels.size()) {
            bool newPage = false;
            bool restart = false;
            for (size_t l = changed; l < levels.size(); ++l)
                for (int h : levels[l].headers) {
                    newPage = newPage || L_.bands[h].newPage;
                    restart = restart || L_.bands[h].restartPageNumbers;
                }
            // Closed here, ahead of the row change, so that the old page's footers still read the
            // previous row. The next printBand opens the new page.
            if (newPage && pageOpen_ && bodyUsed_)
                finishPage();
            // When the page was just closed above, the restart waits in pendingRestart_ for
            // ensurePage. On an open page with bodyUsed_ set, the numbering simply runs on.
            if (restart) {
                if (pageOpen_ && !bodyUsed_)
                    doc_.RestartRunAtCurrentPage();
                else if (!pageOpen_)
                    pendingRestart_ = true;
            }
        }
        // From here items see the new row, those in the headers below included.
        conns_[c].row = row;
        if (changed < levels.size())
            for (size_t l = changed; l < levels.size(); ++l)
                for (int h : levels[l].headers)
                    printBand(h);
        // Each total on this connection takes the row, whichever band shows it. The headers are
        // already printed, so a total in a header leaves out the row that opened the group, while
        // one in the data band itself includes it.
        for (Accumulator &a : accs_)
            if (a.ref.conn == c)
                accumulate(a, row);
        printBand(b);
        for (int child : children_[b]) {
            if (L_.bands[child].kind == TBandKind::Plain)
                printBand(child);
            else
                printMatched(child, row);
        }
        state.first = false;
        state.keys = std::move(keys);
    }

    void endGroups(int b, const GroupState &state)
    {
        if (state.first)
            return;
        auto &levels = levels_[b];
        for (size_t l = levels.size(); l-- > 0;)
            for (int f : levels[l].footers)
                printBand(f);
    }

    // Prints the rows of a detail band that belong to one master row. Each goes through printRow,
    // so details can have groups and children of their own, and the fresh GroupState makes those
    // groups start over for every master.
    void printMatched(int b, const QVariantList &masterRow)
    {
        const int c = conn(L_.bands[b].connection);
        if (c < 0)
            return;
        Matched &m = matched_[b];
        if (!m.loaded) {
            // Read once, in the connection's order; each master row then
            // finds its rows by key.
            TLayoutSource &source = *conns_[c].source;
            source.Restart();
            QVariantList row;
            while (source.NextRow(row))
                m.rows[keyText(row, detailCols_[b])].push_back(row);
            source.Finish();
            m.loaded = true;
        }
        const auto it = m.rows.constFind(keyText(masterRow, masterCols_[b]));
        if (it == m.rows.constEnd())
            return;
        // printRow overwrites the connection's row; putting it back gives later bands the row they
        // would have seen without the details.
        const QVariantList saved = conns_[c].row;
        GroupState state;
        for (const QVariantList &row : it.value())
            printRow(b, c, row, state);
        endGroups(b, state);
        conns_[c].row = saved;
    }

    void accumulate(Accumulator &a, const QVariantList &row)
    {
        ++a.rows;
        if (a.count || a.ref.col < 0)
            return;
        const QVariant &v = row.at(a.ref.col);
        if (a.money || v.typeId() == qMetaTypeId<db::Money>()) {
            a.money = true;
            a.moneySum += v.typeId() == qMetaTypeId<db::Money>() ? v.value<db::Money>() : db::Money::fromDouble(v.toDouble());
        } else {
            a.sum += v.toDouble();
        }
    }

    // ---- pages -----------------------------------------------------------------

    double footerHeight() const
    {
        double h = 0;
        for (const auto &band : L_.bands)
            if (band.kind == TBandKind::PageFooter)
                h += band.gap + band.height;
        return h;
    }

    // Opens a page if none is open and resets the positions on it. The body ends above the
    // footers: an 11 inch sheet with a 0.5 bottom margin and 0.3 of footers ends its body at 10.2.
    // Page headers go through drawBand directly, since printBand skips them.
    void ensurePage()
    {
        if (pageOpen_)
            return;
        doc_.NewPage(pendingRestart_);
        pendingRestart_ = false;
        pageOpen_ = true;
        bodyUsed_ = false;
        y_ = L_.marginTop;
        regionY_ = L_.region.top;
        cell_ = 0;
        rowHeight_ = 0;
        bodyBottom_ = L_.PageHeight() - L_.marginBottom - footerHeight();
        for (size_t b = 0; b < L_.bands.size(); ++b)
            if (L_.bands[b].kind == TBandKind::PageHeader) {
                y_ += L_.bands[b].gap;
                y_ += drawBand(int(b), L_.marginLeft, y_, bodyWidth());
            }
    }

    // Draws the page footers at their fixed place, however full the body is, and marks the page
    // closed; a second call does nothing. The next page is not opened here, which avoids a blank
    // one after the last band.
    void finishPage()
    {
        if (!pageOpen_)
            return;
        double y = L_.PageHeight() - L_.marginBottom - footerHeight();
        for (size_t b = 0; b < L_.bands.size(); ++b)
            if (L_.bands[b].kind == TBandKind::PageFooter) {
                y += L_.bands[b].gap;
                y += drawBand(int(b), L_.marginLeft, y, bodyWidth());
            }
        pageOpen_ = false;
    }

    double bodyWidth() const { return L_.PageWidth() - L_.marginLeft - L_.marginRight; }

    void printBand(int b)
    {
        const TLayoutBand &band = L_.bands[b];
        if (band.kind == TBandKind::PageHeader || band.kind == TBandKind::PageFooter)
            return;
        ensurePage();
        if (band.inRegion && L_.hasRegion) {
            const TLayoutRegion &r = L_.region;
            const int cols = std::max(1, r.columns);
            // Cells share what the spacing leaves: 8 inches, 3 columns and 0.25 of spacing give (8
            // - 0.5) / 3 = 2.5 each.
            const double cellWidth = (r.width - (cols - 1) * r.columnSpacing) / cols;
            const double h = bandHeight(b, cellWidth);
            // cell_ counts the cells already placed on this page. At a multiple of cols a new row
            // starts below the tallest cell of the last one; with 3 columns that is at 3, 6 and so
            // on.
            if (cell_ > 0 && cell_ % cols == 0) {
                regionY_ += rowHeight_;
                rowHeight_ = 0;
            }
            // The cell_ > 0 test lets a cell too tall for the region print on a fresh page, where
            // moving on again would not help. ensurePage resets cell_ and regionY_, so the column
            // is worked out only after this.
            if (regionY_ + band.gap + h > r.top + r.height + kEpsilon && cell_ > 0) {
                finishPage();
                ensurePage();
            }
            const int col = cell_ % cols;
            drawBand(b, r.left + col * (cellWidth + r.columnSpacing), regionY_ + band.gap, cellWidth);
            rowHeight_ = std::max(rowHeight_, band.gap + h);
            ++cell_;
            bodyUsed_ = true;
            return;
        }
        const double h = bandHeight(b, bodyWidth());
        // A band that does not fit below others moves to the next page whole. On a fresh page it
        // is drawn even if too tall, and continueOnNextPages then spreads its text.
        if (y_ + band.gap + h > bodyBottom_ + kEpsilon && bodyUsed_) {
            finishPage();
            ensurePage();
        }
        y_ += band.gap;
        const double top = y_;
        // Marks where this band's primitives begin, so that a continuation leaves the page headers
        // and earlier bands alone.
        const size_t firstPrim = doc_.CurrentPage().prims.size();
        y_ = top + drawBand(b, L_.marginLeft, y_, bodyWidth());
        bodyUsed_ = true;
        if (y_ > bodyBottom_ + kEpsilon)
            continueOnNextPages(firstPrim);
    }

    // A band taller than the page: its lines that run past the body go on
    // the next pages, in the same order and spacing.
    void continueOnNextPages(size_t firstPrim)
    {
        std::vector<TPrim> over;
        auto &prims = doc_.CurrentPage().prims;
        std::vector<TPrim> kept(prims.begin(), prims.begin() + qsizetype(firstPrim));
        for (size_t i = firstPrim; i < prims.size(); ++i)
            (prims[i].kind == TPrim::Text && prims[i].rect.bottom() > bodyBottom_ + kEpsilon ? over : kept)
                .push_back(std::move(prims[i]));
        // Must be stored back before finishPage adds the footers to this same list. If no text was
        // left over, y_ at the body's end sends the next band to a new page.
        prims = std::move(kept);
        y_ = bodyBottom_;
        while (!over.empty()) {
            finishPage();
            ensurePage();
            double from = over.front().rect.top();
            for (const TPrim &p : over)
                from = std::min(from, p.rect.top());
            // Moves the topmost leftover line to the top of the body and keeps the spacing: lines
            // at 10.3 and 10.5 with y_ at 1.0 shift by -9.3 to 1.0 and 1.2.
            const double shift = y_ - from;
            std::vector<TPrim> rest;
            double bottom = y_;
            for (TPrim &p : over) {
                // The topmost line lands on y_, so the second test below holds for it and each
                // round places at least one line; that is what ends the loop.
                const QRectF r = p.rect.translated(0, shift);
                // A line taller than the whole body still goes somewhere.
                if (r.bottom() <= bodyBottom_ + kEpsilon || r.top() <= y_ + kEpsilon) {
                    p.rect = r;
                    bottom = std::max(bottom, r.bottom());
                    doc_.CurrentPage().prims.push_back(std::move(p));
                } else {
                    rest.push_back(std::move(p));
                }
            }
            over = std::move(rest);
            y_ = bottom;
        }
    }

    // ---- items -----------------------------------------------------------------

    double lineHeight(quint16 font)
    {
        auto it = lineHeights_.constFind(font);
        if (it == lineHeights_.constEnd())
            it = lineHeights_.insert(font, metrics(font).height() / TLayoutDocument::kUnitsPerInch);
        return it.value();
    }

    // Answers empty text for a missing connection or column, and when the connection has no
    // current row. Bytes are read as UTF-8 and bypass the format.
    QString text(const Ref &r, const QString &format) const
    {
        if (r.conn < 0 || r.col < 0)
            return {};
        const Conn &c = conns_[r.conn];
        if (r.col >= c.row.size())
            return {};
        const QVariant &v = c.row.at(r.col);
        if (v.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(v.toByteArray());
        return db::formatValue(typeOf(v, c.types[r.col]), v, format);
    }

    bool flagOf(const Ref &r) const
    {
        if (r.conn < 0 || r.col < 0 || r.col >= conns_[r.conn].row.size())
            return false;
        return conns_[r.conn].row.at(r.col).toBool();
    }

    // False when the item's conditions leave it out of the current row.
    bool printed(int b, size_t i) const
    {
        // A missing column reads as false, so an unknown showWhen hides the item and an unknown
        // hideWhen leaves it showing.
        const TLayoutItem &item = L_.bands[b].items[i];
        if (!item.showWhen.isEmpty() && !flagOf(shownIf_[b][i]))
            return false;
        return item.hideWhen.isEmpty() || !flagOf(hiddenIf_[b][i]);
    }

    QString itemText(int b, size_t i) const
    {
        const TLayoutItem &item = L_.bands[b].items[i];
        return item.field.isEmpty() ? item.text : text(refs_[b][i], item.format);
    }

    const QFontMetricsF &metrics(quint16 font) const
    {
        auto it = metrics_.find(font);
        if (it == metrics_.end())
            it = metrics_.emplace(font, QFontMetricsF(doc_.Font(font))).first;
        return it->second;
    }

    // The width of `s` in `font`, in the sheet's units. Row after row
    // prints the same texts (descriptions, prices, captions), and shaping
    // one costs far more than looking it up, so each is measured once per
    // font.
    double advance(quint16 font, const QString &s) const
    {
        QHash<QString, double> &known = advances_[font];
        auto it = known.constFind(s);
        if (it == known.constEnd())
            it = known.insert(s, metrics(font).horizontalAdvance(s));
        return it.value();
    }

    // The memo's text in lines that fit its width. A run prints the same
    // texts on row after row (and a memo is wrapped to size its band, then to
    // draw it), so each text is wrapped once per font and width.
    QStringList wrap(const QString &text, double width, quint16 font) const
    {
        QHash<QString, QStringList> &wrapped = wrapped_[{font, width}];
        auto it = wrapped.constFind(text);
        if (it == wrapped.constEnd()) {
            const double limit = width * TLayoutDocument::kUnitsPerInch;
            it = wrapped.insert(text, WrapToFit(text, [&](const QString &line) {
                                    return limit <= 0 || advance(font, line) <= limit;
                                }));
        }
        return it.value();
    }

    // An item without a width takes the rest of the band: x at 2 in a 7.5 inch band leaves 5.5.
    double memoWidth(const TLayoutItem &item, double bandWidth) const
    {
        return item.width > 0 ? item.width : bandWidth - item.x;
    }

    // The band's height with its memos stretched.
    double bandHeight(int b, double bandWidth)
    {
        // This must agree with the height drawBand answers, since printBand picks the page by this
        // one and moves y_ by the other. A memo at y 0.1 with 4 lines of 0.2 stretches a 0.5 band
        // to 0.9; hidden memos do not count.
        const TLayoutBand &band = L_.bands[b];
        double h = band.height;
        for (size_t i = 0; i < band.items.size(); ++i) {
            const TLayoutItem &item = band.items[i];
            if (item.kind != TItemKind::Memo || !printed(b, i))
                continue;
            const quint16 font = fonts_[b][i];
            const int lines = int(wrap(itemText(b, i), memoWidth(item, bandWidth), font).size());
            h = std::max(h, item.y + lines * lineHeight(font));
        }
        return h;
    }

    void addText(double x, double y, double width, const QString &s, quint16 font, TJustify justify,
                 TPrim::Kind kind = TPrim::Text)
    {
        TPrim p;
        p.kind = kind;
        p.font = font;
        // DrawPage takes 1 as centred and 2 as right, so the values of TJustify must keep to that.
        p.align = quint8(justify);
        if (width <= 0)
            width = advance(font, s) / TLayoutDocument::kUnitsPerInch;
        p.rect = QRectF(x, y, width, lineHeight(font));
        p.text = s;
        doc_.CurrentPage().prims.push_back(std::move(p));
    }

    // A value wider than the width its item gives it is told to the
    // document, named by its band and field (a fixed text by itself).
    void checkFit(int b, size_t i, const QString &s)
    {
        const TLayoutItem &item = L_.bands[b].items[i];
        if (item.width <= 0)
            return;
        const double needed = advance(fonts_[b][i], s);
        const double room = item.width * TLayoutDocument::kUnitsPerInch;
        // Half a unit of slack absorbs rounding. The needed width is rounded up and the room down,
        // so 735 units of text in a 1 inch item are told as 74 points against 72.
        if (needed <= room + 0.5)
            return;
        const TLayoutBand &band = L_.bands[b];
        const QString bandName = band.name.isEmpty() ? QStringLiteral("band %1").arg(b + 1) : band.name;
        const QString what = item.field.isEmpty() ? QLatin1Char('"') + item.text + QLatin1Char('"') : item.field;
        // Points: the sheet is kept in tenths of a point.
        doc_.AddFitFault({bandName + QLatin1Char('.') + what, s, int(std::ceil(needed / 10)), int(room / 10)});
    }

    // Draws band `b` with its top left at (x, y); answers its height.
    double drawBand(int b, double x, double y, double width)
    {
        const TLayoutBand &band = L_.bands[b];
        double height = band.height;
        auto &prims = doc_.CurrentPage().prims;
        for (size_t i = 0; i < band.items.size(); ++i) {
            const TLayoutItem &item = band.items[i];
            if (!printed(b, i))
                continue;
            const double ix = x + item.x;
            const double iy = y + item.y;
            switch (item.kind) {
            case TItemKind::Text:
            case TItemKind::DataText: {
                const QString s = itemText(b, i);
                addText(ix, iy, item.width, s, fonts_[b][i], item.justify);
                checkFit(b, i, s);
                break;
            }
            case TItemKind::Memo: {
                const quint16 font = fonts_[b][i];
                const double lh = lineHeight(font);
                const double w = memoWidth(item, width);
                const QStringList lines = wrap(itemText(b, i), w, font);
                for (int l = 0; l < lines.size(); ++l)
                    addText(ix, iy + l * lh, w, lines.at(l), font, item.justify);
                height = std::max(height, item.y + lines.size() * lh);
                break;
            }
            case TItemKind::Picture: {
                const Ref &r = refs_[b][i];
                if (r.conn < 0 || r.col < 0 || r.col >= conns_[r.conn].row.size())
                    break;
                const QImage image = QImage::fromData(conns_[r.conn].row.at(r.col).toByteArray());
                if (image.isNull())
                    break;
                // Kept in proportion inside the item's box.
                QSizeF size(image.width(), image.height());
                // A 400 by 200 picture in a 2 by 2 box becomes 2 by 1, set at the box's top left.
                size.scale(item.width, item.height, Qt::KeepAspectRatio);
                TPrim p;
                p.kind = TPrim::Image;
                p.rect = QRectF(ix, iy, size.width(), size.height());
                p.extra = doc_.AddImage(image);
                prims.push_back(std::move(p));
                break;
            }
            case TItemKind::HLine:
            case TItemKind::VLine: {
                TPrim p;
                p.kind = TPrim::Line;
                p.pen = item.penWidth;
                p.rect = item.kind == TItemKind::HLine ? QRectF(ix, iy, item.width, 0) : QRectF(ix, iy, 0, item.height);
                prims.push_back(std::move(p));
                break;
            }
            case TItemKind::Box: {
                TPrim p;
                p.kind = TPrim::Frame;
                p.pen = item.penWidth;
                p.fill = item.fill;
                p.rect = QRectF(ix, iy, item.width, item.height);
                prims.push_back(std::move(p));
                break;
            }
            case TItemKind::Sum:
            case TItemKind::Count: {
                Accumulator &a = accs_[accOf_[b][i]];
                QString s;
                if (a.count)
                    s = QString::number(a.rows);
                else if (a.money)
                    s = db::formatValue(db::FieldType::Money, QVariant::fromValue(a.moneySum), item.format);
                else
                    s = db::formatValue(db::FieldType::Double, a.sum, item.format.isEmpty() ? QStringLiteral("0.00") : item.format);
                addText(ix, iy, item.width, s, fonts_[b][i], item.justify);
                checkFit(b, i, s);
                break;
            }
            case TItemKind::PageNumber:
                // Stored as the unresolved pattern, because the run's page total is not known
                // while pages are still being added.
                addText(ix, iy, item.width, item.text, fonts_[b][i], item.justify, TPrim::PageNo);
                break;
            case TItemKind::Code39: {
                const QString value = itemText(b, i);
                if (value.trimmed().isEmpty())
                    break;
                QPainterPath path;
                for (const QRectF &bar : Code39Bars(value, item.barWidth, item.height))
                    path.addRect(bar);
                const double barsWidth = Code39Width(value, item.barWidth);
                TPrim p;
                p.kind = TPrim::Path;
                p.rect = QRectF(ix, iy, barsWidth, item.height);
                p.extra = doc_.AddPath(path);
                // DrawPage does not draw this text; it is what Dump lists for the bars.
                p.text = Code39Patterns(value).join(QLatin1Char(' '));
                prims.push_back(std::move(p));
                if (item.showText)
                    addText(ix, iy + item.height, barsWidth, value, fonts_[b][i], TJustify::Center);
                break;
            }
            case TItemKind::Micr: {
                const QString value = itemText(b, i);
                TPrim p;
                p.kind = TPrim::Path;
                p.rect = QRectF(ix, iy, MicrWidth(value), kMicrHeight);
                p.extra = doc_.AddPath(MicrPath(value));
                p.text = value;
                prims.push_back(std::move(p));
                break;
            }
            }
        }
        // Totals start again after the band that showed them.
        for (int acc : accOf_[b])
            if (acc >= 0) {
                // Items left out by their conditions are reset too. This is what makes a Sum in a
                // group footer cover one group, and one in a page footer start over on each page.
                accs_[acc].rows = 0;
                accs_[acc].sum = 0;
                accs_[acc].moneySum = db::Money();
            }
        return height;
    }

    const TLayout &L_;
    TLayoutDocument &doc_;
    std::vector<Conn> conns_;
    QHash<QString, int> connIndex_;
    std::vector<std::vector<Ref>> refs_;
    std::vector<std::vector<Ref>> shownIf_, hiddenIf_; // per band, per item: its conditions
    std::vector<std::vector<quint16>> fonts_; // per band, per item: the document's font
    // Per band, per item: the index into accs_, or -1 when the item is no total.
    std::vector<std::vector<int>> accOf_;
    std::vector<Accumulator> accs_;
    // Per band: the plain and data bands it controls, in layout order.
    std::vector<std::vector<int>> children_;
    std::vector<std::vector<Level>> levels_;
    std::map<int, std::vector<QString>> levelKeys_;
    std::vector<Matched> matched_;
    std::vector<std::vector<int>> masterCols_, detailCols_;
    QHash<quint16, double> lineHeights_;
    mutable std::map<quint16, QFontMetricsF> metrics_;
    mutable std::map<quint16, QHash<QString, double>> advances_;
    mutable std::map<std::pair<quint16, double>, QHash<QString, QStringList>> wrapped_;

    bool pageOpen_ = false;
    bool bodyUsed_ = false;
    // A restart asked for while no page was open; the next ensurePage uses it up.
    bool pendingRestart_ = false;
    double y_ = 0;
    double bodyBottom_ = 0;
    // Top of the current row of region cells; rowHeight_ is the tallest cell in it so far, gap
    // included.
    double regionY_ = 0;
    double rowHeight_ = 0;
    int cell_ = 0;
};

} // namespace

// Fills the document in place. The faults are logged after the run, because checkFit gathers them
// while bands are drawn.
void LayOut(const TLayout &layout, const std::map<QString, TLayoutSourcePtr> &connections, TLayoutDocument &document)
{
    Engine(layout, connections, document).run();
    LogPrintFaults(document.OutputTitle(), document.FitFaults());
}

} // namespace zarn::layout::detail
