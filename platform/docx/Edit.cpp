// Paragraph edits: items inserted, erased, split and joined, with the
// selection's points kept on the same content.

#include "Edit.h"

#include <cstring>

namespace zarn::docx {

// Edits a paragraph's items in the block tree and corrects the points registered in d_.live, so
// that they survive index shifts and moved items. Insert, erase and split work on whole item
// indexes, so a point inside a text first goes through materialize, which cuts the text there.
// eraseContent builds on this: it materializes both ends, erases between them and joins what is
// left. pointAt and positionOf translate between points and document positions. The name tables
// give SetChild the order in which property elements must stand, and withBold relies on it.
const char *const kPPrOrder[] = {"pStyle", "keepNext", "keepLines", "pageBreakBefore", "framePr", "widowControl",
                                 "numPr", "suppressLineNumbers", "pBdr", "shd", "tabs", "suppressAutoHyphens",
                                 "kinsoku", "wordWrap", "overflowPunct", "topLinePunct", "autoSpaceDE",
                                 "autoSpaceDN", "bidi", "adjustRightInd", "snapToGrid", "spacing", "ind",
                                 "contextualSpacing", "mirrorIndents", "suppressOverlap", "jc", "textDirection",
                                 "textAlignment", "textboxTightWrap", "outlineLvl", "divId", "cnfStyle", "rPr",
                                 "sectPr", "pPrChange", nullptr};
// A name's index is its rank, so the sequence matters; the closing nullptr is what stops the loop
// in rank.
const char *const kRPrOrder[] = {"rStyle", "rFonts", "b", "bCs", "i", "iCs", "caps", "smallCaps", "strike",
                                 "dstrike", "outline", "shadow", "emboss", "imprint", "noProof", "snapToGrid",
                                 "vanish", "webHidden", "color", "spacing", "w", "kern", "position", "sz", "szCs",
                                 "highlight", "u", "effect", "bdr", "shd", "fitText", "vertAlign", "rtl", "cs",
                                 "em", "lang", "eastAsianLayout", "specVanish", "oMath", nullptr};
const char *const kTblPrOrder[] = {"tblStyle", "tblpPr", "tblOverlap", "bidiVisual", "tblStyleRowBandSize",
                                   "tblStyleColBandSize", "tblW", "jc", "tblCellSpacing", "tblInd", "tblBorders",
                                   "shd", "tblLayout", "tblCellMar", "tblLook", "tblCaption", "tblDescription",
                                   nullptr};
const char *const kTcPrOrder[] = {"cnfStyle", "tcW", "gridSpan", "hMerge", "vMerge", "tcBorders", "shd", "noWrap",
                                  "tcMar", "textDirection", "tcFitText", "vAlign", "hideMark", nullptr};
const char *const kSectPrOrder[] = {"headerReference", "footerReference", "footnotePr", "endnotePr", "type",
                                    "pgSz", "pgMar", "paperSrc", "pgBorders", "lnNumType", "pgNumType", "cols",
                                    "formProt", "vAlign", "noEndnote", "titlePg", "textDirection", "bidi",
                                    "rtlGutter", "docGrid", "printerSettings", "sectPrChange", nullptr};

namespace {

// Gives the place of a prefixed name in one of the order tables. A name with another prefix, or
// one the table lacks, gets 1000, which is above any index in the tables and so sorts last.
int rank(const QString &name, const QString &w, const char *const *order)
{
    if (!name.startsWith(w))
        return 1000;
    const QByteArray local = name.mid(w.size()).toLatin1();
    for (int i = 0; order[i]; ++i)
        if (local == order[i])
            return i;
    return 1000;
}

} // namespace

// Finds or creates the child and returns a pointer that the parent owns. An existing child comes
// back with its attributes untouched. A new one goes before the first element of higher rank: "b"
// (2) added to rFonts (1), i (4) lands between them. With no higher rank present, or for an
// unlisted name, it is appended.
Node *SetChild(Node &parent, const QString &w, const char *local, const char *const *order)
{
    const QString name = w + QLatin1StringView(local);
    if (Node *c = parent.child(name))
        return c;
    const int mine = rank(name, w, order);
    size_t at = parent.kids.size();
    for (size_t i = 0; i < parent.kids.size(); ++i)
        if (!parent.kids[i]->isText && rank(parent.kids[i]->name, w, order) > mine) {
            at = i;
            break;
        }
    auto n = MakeNode(name);
    Node *raw = n.get();
    parent.kids.insert(parent.kids.begin() + qsizetype(at), std::move(n));
    return raw;
}

// Leaves p at offset 0 and returns its item index. With "Hello" as item 3 and offset 2, item 3
// becomes "He", item 4 "llo", and p is (4, 0). An offset at the text's end needs no cut and just
// steps to the next item.
int Editor::materialize(Point &p)
{
    Block *para = p.para;
    if (p.item < int(para->items.size()) && p.offset > 0) {
        Item &it = para->items[size_t(p.item)];
        if (it.kind == Item::Text && p.offset < it.text.size()) {
            const int i = p.item, off = p.offset;
            Item tail = it;
            tail.text = it.text.mid(off);
            // Must come before the insert below, which may reallocate the items and leave this
            // reference dangling.
            it.text.truncate(off);
            para->items.insert(para->items.begin() + i + 1, std::move(tail));
            for (Point *q : d_.live) {
                if (q->para != para || q == &p)
                    continue;
                if (q->item > i)
                    ++q->item;
                else if (q->item == i && q->offset >= off) {
                    // The point follows its character: after a cut at 2, offset 4 becomes offset 2
                    // of the tail, while offset 1 stays in the head.
                    q->item = i + 1;
                    q->offset -= off;
                }
            }
            p.item = i + 1;
            p.offset = 0;
            return p.item;
        }
        p.item += 1;
        p.offset = 0;
    }
    p.offset = 0;
    return p.item;
}

void Editor::insert(Block *para, int at, Item item, bool shiftEqual)
{
    para->items.insert(para->items.begin() + at, std::move(item));
    for (Point *q : d_.live)
        if (q->para == para && (q->item > at || (q->item == at && shiftEqual)))
            ++q->item;
}

// Points behind the item slide down by one; a point inside it falls to offset 0, in front of
// whatever item takes its index.
void Editor::erase(Block *para, int at)
{
    para->items.erase(para->items.begin() + at);
    for (Point *q : d_.live)
        if (q->para == para && q->item > at)
            --q->item;
        else if (q->para == para && q->item == at)
            q->offset = 0;
}

// The index is an item boundary, from 0 to the item count. Both halves keep the paragraph's
// properties, the new one through a clone, so later changes to one do not reach the other.
Block *Editor::split(Block *para, int at)
{
    auto next = std::make_unique<Block>();
    next->kind = Block::Para;
    next->owner = para->owner;
    if (para->pPr) {
        next->pPr = CloneNode(*para->pPr);
        // A section ends with the second half.
        para->pPr->removeChildren(d_.W("sectPr"));
    }
    next->items.assign(std::make_move_iterator(para->items.begin() + at),
                       std::make_move_iterator(para->items.end()));
    para->items.erase(para->items.begin() + at, para->items.end());
    Block *raw = next.get();
    BlockList *owner = para->owner;
    owner->blocks.insert(owner->blocks.begin() + owner->indexOf(para) + 1, std::move(next));
    for (Point *q : d_.live)
        if (q->para == para && q->item >= at) {
            q->para = raw;
            // Indexes restart in the new paragraph: with a split at 3, a point at item 5 becomes
            // item 2.
            q->item -= at;
        }
    return raw;
}

// Of the second paragraph's properties only a sectPr survives, replacing the first one's; the rest
// go with the block. The second block is destroyed here, so pointers to it are dead afterwards.
void Editor::join(Block *para, Block *next)
{
    // Taken before the items are appended, since it is the shift for the moved points: with 4
    // items here, item 2 of the second paragraph becomes item 6.
    const int base = int(para->items.size());
    for (Item &it : next->items)
        para->items.push_back(std::move(it));
    if (next->pPr && next->pPr->child(d_.W("sectPr"))) {
        if (!para->pPr)
            para->pPr = MakeNode(d_.W("pPr"));
        para->pPr->removeChildren(d_.W("sectPr"));
        para->pPr->kids.push_back(CloneNode(*next->pPr->child(d_.W("sectPr"))));
    }
    for (Point *q : d_.live)
        if (q->para == next) {
            q->para = para;
            q->item += base;
        }
    BlockList *owner = next->owner;
    owner->blocks.erase(owner->blocks.begin() + owner->indexOf(next));
}

// Stores the given node without cloning it, so a node still used by another paragraph would be
// shared with it.
Block *Editor::insertParagraphAfter(Block *para, NodePtr pPr)
{
    auto p = std::make_unique<Block>();
    p->kind = Block::Para;
    p->owner = para->owner;
    p->pPr = std::move(pPr);
    Block *raw = p.get();
    para->owner->blocks.insert(para->owner->blocks.begin() + para->owner->indexOf(para) + 1, std::move(p));
    return raw;
}

// Destroys the block without touching any point; live points in it must be moved away first, as
// eraseContent does.
void Editor::removeBlock(Block *b)
{
    BlockList *owner = b->owner;
    owner->blocks.erase(owner->blocks.begin() + owner->indexOf(b));
}

// Expects from at or before to, as the walk over the blocks only goes forward.
void Editor::eraseContent(Point from, Point to)
{
    // Both parameters are registered so that materializing one end and each erase correct the
    // other. They are locals, so they must leave the list again on every way out.
    d_.live.push_back(&from);
    d_.live.push_back(&to);
    const int s = materialize(from);
    materialize(to);
    (void)s;
    Block *a = from.para;
    if (to.para == a) {
        // Runs backwards so that an erase does not shift the items still to be visited.
        for (int i = to.item - 1; i >= from.item; --i)
            if (!a->items[size_t(i)].isMarker())
                erase(a, i);
    } else {
        if (a->owner != to.para->owner) {
            // fail does not return, so the two pointers are taken off before the call.
            d_.live.pop_back();
            d_.live.pop_back();
            d_.fail(DocxError::Kind::Usage,
                    QStringLiteral("The selection of %1 crosses a table's edge; its text cannot be replaced.")
                        .arg(d_.shown()));
        }
        for (int i = int(a->items.size()) - 1; i >= from.item; --i)
            if (!a->items[size_t(i)].isMarker())
                erase(a, i);
        // Blocks between: their bookmarks join the first paragraph.
        BlockList *owner = a->owner;
        while (owner->blocks[size_t(owner->indexOf(a) + 1)].get() != to.para) {
            Block *mid = owner->blocks[size_t(owner->indexOf(a) + 1)].get();
            if (mid->kind == Block::Para)
                for (const Item &it : mid->items)
                    if (it.isMarker())
                        a->items.push_back(it);
            // Has to happen before removeBlock frees the paragraph these points refer to.
            for (Point *q : d_.live)
                if (q->para == mid) {
                    q->para = a;
                    q->item = int(a->items.size());
                    q->offset = 0;
                }
            removeBlock(mid);
        }
        Block *b = to.para;
        for (int i = to.item - 1; i >= 0; --i)
            if (!b->items[size_t(i)].isMarker())
                erase(b, i);
        // Carries over the markers left in front of the end point along with the content behind
        // it.
        join(a, b);
    }
    d_.live.pop_back();
    d_.live.pop_back();
}

// Adds item lengths to the paragraph's start. Markers count 0, so for "abc", a bookmark start and
// a tab, a point at item 3 lies 4 past the start.
int Editor::positionOf(const Point &p) const
{
    int pos = ParaBase(d_.body, p.para);
    for (int i = 0; i < p.item && i < int(p.para->items.size()); ++i)
        pos += p.para->items[size_t(i)].length();
    return pos + p.offset;
}

Point Editor::pointAt(int position)
{
    // The upper limit is the last position rather than the length, and an empty document gives 0.
    position = std::clamp(position, 0, std::max(0, DocumentLength(d_.body) - 1));
    int base = 0;
    Block *para = ParaAt(d_.body, position, base);
    Point p{para, 0, 0};
    int left = std::max(0, position - base);
    for (size_t i = 0; i < para->items.size(); ++i) {
        const Item &it = para->items[i];
        if (it.isMarker()) {
            // Stepping over markers even when nothing is left to count puts the point behind them:
            // in "ab", bookmark end, "cd", offset 2 gives item 2, not 1.
            p.item = int(i) + 1;
            continue;
        }
        const int len = it.length();
        if (left == 0) {
            p.item = int(i);
            return p;
        }
        if (left < len) {
            if (it.kind == Item::Text) {
                p.item = int(i);
                p.offset = left;
                return p;
            }
            // A position within an opaque item cannot be expressed as an offset, so it moves to
            // just behind the item.
            p.item = int(i) + 1;
            return p;
        }
        left -= len;
        p.item = int(i) + 1;
    }
    return p;
}

NodePtr Editor::typingProperties(const Point &p) const
{
    const auto &items = p.para->items;
    // Looks backwards first, so typing continues the run before the point. With an offset the
    // point is inside its item, which then counts itself; otherwise the search starts one item
    // earlier. Markers and opaque items are skipped. The result is the run's own shared node,
    // possibly null.
    for (int i = std::min(p.item, int(items.size())) - (p.offset > 0 ? 0 : 1); i >= 0; --i)
        if (i < int(items.size()) && (items[size_t(i)].kind == Item::Text || items[size_t(i)].kind == Item::Tab
                                      || items[size_t(i)].kind == Item::Break))
            return items[size_t(i)].rPr;
    for (size_t i = size_t(std::max(0, p.item)); i < items.size(); ++i)
        if (items[i].kind == Item::Text || items[i].kind == Item::Tab || items[i].kind == Item::Break)
            return items[i].rPr;
    // An empty paragraph types with its mark's properties.
    if (p.para->pPr)
        if (Node *mark = p.para->pPr->child(d_.W("rPr"))) {
            auto r = CloneNode(*mark);
            // These elements record tracked changes to the paragraph mark and must not pass to
            // newly typed text.
            for (const char *gone : {"ins", "del", "moveFrom", "moveTo", "rPrChange"})
                r->removeChildren(d_.W(gone));
            return r;
        }
    return nullptr;
}

NodePtr Editor::withBold(const NodePtr &base, bool bold)
{
    // The key is the base node's address, not its content, so equal calls share one result.
    // Changing that node in place would affect every run holding it.
    const auto key = std::make_pair(base.get(), bold);
    if (auto it = boldCache_.find(key); it != boldCache_.end())
        return it->second;
    NodePtr r = base ? CloneNode(*base) : MakeNode(d_.W("rPr"));
    // SetChild would hand back an existing element with its old val, so both are removed to start
    // afresh; an element without val means on.
    r->removeChildren(d_.W("b"));
    r->removeChildren(d_.W("bCs"));
    if (bold) {
        SetChild(*r, d_.w, "b", kRPrOrder);
        SetChild(*r, d_.w, "bCs", kRPrOrder);
    } else if (base && base->child(d_.W("b"))) {
        // An explicit 0 also overrides bold coming from a style. A base without b gets no element,
        // which leaves the matter to the styles.
        SetChild(*r, d_.w, "b", kRPrOrder)->setAttr(d_.W("val"), QStringLiteral("0"));
        SetChild(*r, d_.w, "bCs", kRPrOrder)->setAttr(d_.W("val"), QStringLiteral("0"));
    }
    boldCache_[key] = r;
    // The base is kept alive by the cache key's owner: hold it too.
    keep_.push_back(base);
    return r;
}

} // namespace zarn::docx
