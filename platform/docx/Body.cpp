// The main document's body read into blocks and written back, and the walks
// over it: positions, paragraphs in order, bookmarks.

#include "Body.h"

#include <QXmlStreamWriter>

namespace zarn::docx {

// Turns the parsed XML of a document body into a tree of blocks, with items inside paragraphs and
// rows and cells inside tables, and turns that tree back into XML. BodyReader::read takes one
// child of the body or of a cell at a time and appends to the list it is given; finish must follow
// the last call, because it places bookmark markers still waiting. BodyWriter walks the same tree
// outward. The free functions move through it, stepping between paragraphs by the owner, cell, row
// and table links set while reading, and relating paragraphs to character positions through one
// shared walk.
int Block::length() const
{
    // The count starts at 1 for the paragraph mark, so an empty paragraph still takes one position
    // and two paragraphs never share a base.
    int n = 1;
    for (const Item &i : items)
        n += i.length();
    return n;
}

// Compares addresses, not content, and searches from the front, so the cost grows with the list.
// Answers -1 for a block that sits in another list, such as one inside a cell of a table in this
// list.
int BlockList::indexOf(const Block *b) const
{
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].get() == b)
            return int(i);
    return -1;
}

// Counts the positions that markup kept as it stands takes up. Text counts only inside the `t`
// element under prefix `w`, one per UTF-16 unit, and a container is the sum of its children: a run
// with the text "ab" and a tab gives 3.
int OpaqueWidth(const Node &n, const QString &w)
{
    if (n.isText)
        return 0;
    const QString local = n.name.mid(n.name.indexOf(u':') + 1);
    if (n.name == w + QLatin1StringView("t")) {
        int k = 0;
        for (const NodePtr &c : n.kids)
            if (c->isText)
                k += int(c->text.size());
        return k;
    }
    // These count as one character whatever they hold. Returning here keeps the recursion out of a
    // drawing, so text inside it adds nothing to the width.
    if (local == QLatin1StringView("tab") || local == QLatin1StringView("br") || local == QLatin1StringView("cr")
        || local == QLatin1StringView("sym") || local == QLatin1StringView("drawing")
        || local == QLatin1StringView("pict") || local == QLatin1StringView("object")
        || local == QLatin1StringView("noBreakHyphen") || local == QLatin1StringView("softHyphen")
        || local == QLatin1StringView("footnoteReference") || local == QLatin1StringView("endnoteReference"))
        return 1;
    int k = 0;
    for (const NodePtr &c : n.kids)
        k += OpaqueWidth(*c, w);
    return k;
}

BodyReader::BodyReader(const QString &w) : w_(w) {}

Item BodyReader::marker(const Node &n) const
{
    Item m;
    if (n.name == w_ + QLatin1StringView("bookmarkStart")) {
        m.kind = Item::BmStart;
        m.text = n.attr(w_ + QLatin1StringView("name"));
    } else {
        m.kind = Item::BmEnd;
    }
    // A missing or unreadable id becomes 0, as toInt answers on failure.
    m.id = n.attr(w_ + QLatin1StringView("id")).toInt();
    return m;
}

bool BodyReader::isMarker(const Node &n) const
{
    return n.name == w_ + QLatin1StringView("bookmarkStart") || n.name == w_ + QLatin1StringView("bookmarkEnd");
}

// Handles a marker met between blocks, rows or cells, where no paragraph is open. An end closes
// the paragraph read last; a start, or an end with no paragraph before it, waits in pending_ for
// the next call of paragraph() or for finish().
void BodyReader::placeMarker(const Node &n)
{
    Item m = marker(n);
    if (m.kind == Item::BmEnd && lastPara_)
        lastPara_->items.push_back(m);
    else
        pending_.push_back(m);
}

// Flattens the runs of a paragraph into one list of items. Waiting markers go in first, so a
// bookmark opened before the paragraph covers it from its first item.
std::unique_ptr<Block> BodyReader::paragraph(const Node &p)
{
    auto b = std::make_unique<Block>();
    b->kind = Block::Para;
    for (Item &m : pending_)
        b->items.push_back(m);
    pending_.clear();
    const QString rName = w_ + QLatin1StringView("r"), tName = w_ + QLatin1StringView("t"),
                  tabName = w_ + QLatin1StringView("tab"), brName = w_ + QLatin1StringView("br"),
                  crName = w_ + QLatin1StringView("cr"), rPrName = w_ + QLatin1StringView("rPr"),
                  typeName = w_ + QLatin1StringView("type");
    for (const NodePtr &k : p.kids) {
        if (k->isText)
            continue;
        if (k->name == w_ + QLatin1StringView("pPr")) {
            b->pPr = k;
        } else if (isMarker(*k)) {
            b->items.push_back(marker(*k));
        } else if (k->name == rName) {
            // The run's properties are looked up before its content, since the items made below
            // share this one node. BodyWriter::items compares that pointer to put the items back
            // into one run.
            NodePtr rPr;
            for (const NodePtr &c : k->kids)
                if (!c->isText && c->name == rPrName)
                    rPr = c;
            for (const NodePtr &c : k->kids) {
                if (c->isText || c->name == rPrName)
                    continue;
                Item it;
                it.rPr = rPr;
                const QString brType = c->attr(typeName);
                if (c->name == tName) {
                    it.kind = Item::Text;
                    for (const NodePtr &t : c->kids)
                        if (t->isText)
                            it.text += t->text;
                    // Empty text makes no item, so no text item of zero length comes out of
                    // reading.
                    if (it.text.isEmpty())
                        continue;
                } else if (c->name == tabName) {
                    it.kind = Item::Tab;
                } else if ((c->name == brName && (brType.isEmpty() || brType == QLatin1StringView("textWrapping")))
                           || c->name == crName) {
                    // Only a plain line break becomes an editable Break. A `br` of another type,
                    // such as a page break, falls to the opaque branch below, which keeps its type
                    // attribute.
                    it.kind = Item::Break;
                } else {
                    it.kind = Item::Opaque;
                    // The child is wrapped in a run of its own with the same attributes and
                    // properties, so it can be written back alone. A run holding text, a drawing
                    // and more text becomes three items: Text, Opaque, Text.
                    auto run = MakeNode(k->name, k->attrs);
                    if (rPr)
                        run->kids.push_back(rPr);
                    run->kids.push_back(c);
                    it.node = run;
                    it.width = OpaqueWidth(*c, w_);
                }
                b->items.push_back(std::move(it));
            }
        } else {
            Item it;
            it.kind = Item::Opaque;
            it.node = k;
            it.width = OpaqueWidth(*k, w_);
            b->items.push_back(std::move(it));
        }
    }
    // A plain pointer to a block that the caller comes to own. It stays good when the unique_ptr
    // moves into a list, because the block itself does not move.
    lastPara_ = b.get();
    return b;
}

std::unique_ptr<Block> BodyReader::table(const Node &t)
{
    auto b = std::make_unique<Block>();
    b->kind = Block::Table;
    for (const NodePtr &k : t.kids) {
        if (k->isText)
            continue;
        if (k->name == w_ + QLatin1StringView("tblPr")) {
            b->tblPr = k;
        } else if (k->name == w_ + QLatin1StringView("tblGrid")) {
            b->tblGrid = k;
        } else if (k->name == w_ + QLatin1StringView("tr")) {
            auto row = std::make_unique<Row>();
            row->table = b.get();
            // Taken before the row is added, so indexes match places in `rows`. A row without
            // cells is not added, and the next row then gets the same index; stepFrom relies on
            // this numbering.
            row->index = int(b->rows.size());
            for (const NodePtr &c : k->kids) {
                if (c->isText)
                    continue;
                if (c->name == w_ + QLatin1StringView("trPr")) {
                    row->trPr = c;
                } else if (c->name == w_ + QLatin1StringView("tc")) {
                    auto cell = std::make_unique<Cell>();
                    cell->row = row.get();
                    cell->index = int(row->cells.size());
                    // Set before the cell's children are read: read() looks at it to tell a cell
                    // from the body, and stepFrom climbs out of the cell through it.
                    cell->content.cell = cell.get();
                    for (const NodePtr &cc : c->kids) {
                        if (cc->isText)
                            continue;
                        if (cc->name == w_ + QLatin1StringView("tcPr"))
                            cell->tcPr = cc;
                        else
                            read(*cc, cell->content);
                    }
                    EnsureParagraph(cell->content);
                    row->cells.push_back(std::move(cell));
                } else if (isMarker(*c)) {
                    placeMarker(*c);
                } else if (row->cells.empty()) {
                    row->extras.push_back(c);
                }
            }
            // Paragraphs are read only inside cells, so dropping a row without cells cannot leave
            // lastPara_ pointing at a destroyed block.
            if (!row->cells.empty())
                b->rows.push_back(std::move(row));
        } else if (isMarker(*k)) {
            placeMarker(*k);
        } else if (b->rows.empty()) {
            b->tableExtras.push_back(k);
        }
    }
    return b;
}

// Sorts one child into a paragraph, a table, a marker, the section properties or an Other block.
// An Other block is kept whole with its width, and the paragraph walks do not look inside it.
void BodyReader::read(const Node &n, BlockList &into)
{
    std::unique_ptr<Block> b;
    if (n.name == w_ + QLatin1StringView("p")) {
        b = paragraph(n);
    } else if (n.name == w_ + QLatin1StringView("tbl")) {
        b = table(n);
        if (b->rows.empty())
            return;
    } else if (isMarker(n)) {
        placeMarker(n);
        return;
    } else if (n.name == w_ + QLatin1StringView("sectPr") && !into.cell) {
        // Kept apart from the blocks, because the body's section properties must stay its last
        // child however many blocks are added later.
        sectPr = std::make_shared<Node>(n);
        return;
    } else {
        b = std::make_unique<Block>();
        b->kind = Block::Other;
        b->node = std::make_shared<Node>(n);
        b->width = OpaqueWidth(n, w_);
    }
    // The block remembers the address of its list, so a list must not be moved or copied while it
    // holds blocks; whoever shifts blocks to another list has to set the owner again.
    b->owner = &into;
    into.blocks.push_back(std::move(b));
}

void BodyReader::finish(BlockList &body)
{
    // Comes first so that a body with no children, or one ending in a table, has a last paragraph
    // to take the waiting markers.
    EnsureParagraph(body);
    if (!pending_.empty()) {
        Block *last = nullptr;
        for (auto it = body.blocks.rbegin(); it != body.blocks.rend() && !last; ++it)
            if ((*it)->kind == Block::Para)
                last = it->get();
        if (last)
            for (Item &m : pending_)
                last->items.push_back(m);
        pending_.clear();
    }
}

void EnsureParagraph(BlockList &list)
{
    // A cell ends in a paragraph, and so does the body after a table.
    if (!list.blocks.empty() && list.blocks.back()->kind != Block::Table)
        return;
    auto p = std::make_unique<Block>();
    p->kind = Block::Para;
    p->owner = &list;
    list.blocks.push_back(std::move(p));
}

// ---- writing -------------------------------------------------------------------

void BodyWriter::items(QXmlStreamWriter &x, const std::vector<Item> &items) const
{
    size_t i = 0;
    while (i < items.size()) {
        const Item &it = items[i];
        if (it.kind == Item::BmStart) {
            x.writeStartElement(w_ + QLatin1StringView("bookmarkStart"));
            x.writeAttribute(w_ + QLatin1StringView("id"), QString::number(it.id));
            x.writeAttribute(w_ + QLatin1StringView("name"), it.text);
            x.writeEndElement();
            ++i;
        } else if (it.kind == Item::BmEnd) {
            x.writeStartElement(w_ + QLatin1StringView("bookmarkEnd"));
            x.writeAttribute(w_ + QLatin1StringView("id"), QString::number(it.id));
            x.writeEndElement();
            ++i;
        } else if (it.kind == Item::Opaque) {
            WriteNode(x, *it.node);
            ++i;
        } else {
            // One run for the items that share their properties.
            x.writeStartElement(w_ + QLatin1StringView("r"));
            if (it.rPr)
                WriteNode(x, *it.rPr);
            // The scan begins at the item that opened the run. That item matches itself, so the
            // run holds at least one item and `i = j` moves the outer loop on.
            size_t j = i;
            for (; j < items.size(); ++j) {
                const Item &r = items[j];
                // Properties are compared by pointer, not by content. Neighbouring runs that only
                // look alike stay apart, while those with no properties at all join into one run.
                if ((r.kind != Item::Text && r.kind != Item::Tab && r.kind != Item::Break) || r.rPr != it.rPr)
                    break;
                if (r.kind == Item::Text) {
                    x.writeStartElement(w_ + QLatin1StringView("t"));
                    // Without this attribute a reader may drop spaces at either end of the text,
                    // which matters because one sentence can be split over several items.
                    x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                    x.writeCharacters(r.text);
                    x.writeEndElement();
                } else if (r.kind == Item::Tab) {
                    x.writeEmptyElement(w_ + QLatin1StringView("tab"));
                } else {
                    x.writeEmptyElement(w_ + QLatin1StringView("br"));
                }
            }
            x.writeEndElement();
            i = j;
        }
    }
}

void BodyWriter::block(QXmlStreamWriter &x, const Block &b) const
{
    if (b.kind == Block::Para) {
        x.writeStartElement(w_ + QLatin1StringView("p"));
        if (b.pPr)
            WriteNode(x, *b.pPr);
        items(x, b.items);
        x.writeEndElement();
    } else if (b.kind == Block::Table) {
        x.writeStartElement(w_ + QLatin1StringView("tbl"));
        if (b.tblPr)
            WriteNode(x, *b.tblPr);
        if (b.tblGrid)
            WriteNode(x, *b.tblGrid);
        // The writing order here is fixed by the format: properties, grid, then rows. Within a row
        // the extras go before trPr, and cells come last, each written by calling block() again
        // for its content.
        for (const NodePtr &e : b.tableExtras)
            WriteNode(x, *e);
        for (const auto &row : b.rows) {
            x.writeStartElement(w_ + QLatin1StringView("tr"));
            for (const NodePtr &e : row->extras)
                WriteNode(x, *e);
            if (row->trPr)
                WriteNode(x, *row->trPr);
            for (const auto &cell : row->cells) {
                x.writeStartElement(w_ + QLatin1StringView("tc"));
                if (cell->tcPr)
                    WriteNode(x, *cell->tcPr);
                for (const auto &c : cell->content.blocks)
                    block(x, *c);
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    } else {
        WriteNode(x, *b.node);
    }
}

// ---- walks -------------------------------------------------------------------

Block *FirstPara(Block *b)
{
    // Looks depth first, so a table answers with the first paragraph of its first cell that has
    // one. An Other block answers null, and the search goes on with its neighbour.
    if (b->kind == Block::Para)
        return b;
    if (b->kind == Block::Table)
        for (const auto &row : b->rows)
            for (const auto &cell : row->cells)
                for (const auto &c : cell->content.blocks)
                    if (Block *p = FirstPara(c.get()))
                        return p;
    return nullptr;
}

Block *LastPara(Block *b)
{
    // The mirror of FirstPara: rows, cells and blocks are taken from the back, which lets a
    // backward step enter a table at its end.
    if (b->kind == Block::Para)
        return b;
    if (b->kind == Block::Table)
        for (auto r = b->rows.rbegin(); r != b->rows.rend(); ++r)
            for (auto c = (*r)->cells.rbegin(); c != (*r)->cells.rend(); ++c)
                for (auto k = (*c)->content.blocks.rbegin(); k != (*c)->content.blocks.rend(); ++k)
                    if (Block *p = LastPara(k->get()))
                        return p;
    return nullptr;
}

namespace {

// The paragraph after (or before) block `b` in document order.
Block *stepFrom(Block *b, int dir)
{
    // Tries the neighbours in the same list first, then the other cells of the table, and then
    // climbs out of it. Needs a block whose owner is set and really holds it.
    BlockList *owner = b->owner;
    const int at = owner->indexOf(b);
    for (int i = at + dir; i >= 0 && i < int(owner->blocks.size()); i += dir) {
        Block *c = owner->blocks[size_t(i)].get();
        if (Block *p = dir > 0 ? FirstPara(c) : LastPara(c))
            return p;
    }
    Cell *cell = owner->cell;
    if (!cell)
        return nullptr;
    Row *row = cell->row;
    Block *table = row->table;
    // The other cells of the row, then the other rows.
    int ci = cell->index + dir, ri = row->index;
    for (;;) {
        // Past either end of a row the walk changes row and tests again. In a table of two by two,
        // going forward from cell 1 of row 0 makes ci 2, so ri becomes 1 and ci 0.
        if (ci < 0 || ci >= int(table->rows[size_t(ri)]->cells.size())) {
            ri += dir;
            if (ri < 0 || ri >= int(table->rows.size()))
                break;
            ci = dir > 0 ? 0 : int(table->rows[size_t(ri)]->cells.size()) - 1;
            continue;
        }
        Cell *c = table->rows[size_t(ri)]->cells[size_t(ci)].get();
        if (dir > 0) {
            for (const auto &k : c->content.blocks)
                if (Block *p = FirstPara(k.get()))
                    return p;
        } else {
            for (auto k = c->content.blocks.rbegin(); k != c->content.blocks.rend(); ++k)
                if (Block *p = LastPara(k->get()))
                    return p;
        }
        ci += dir;
    }
    // The table is used up, so the search goes on from the table itself in the list around it.
    // Nested tables climb one level per call, and the body, which has no cell, ends it with null.
    return stepFrom(table, dir);
}

} // namespace

Block *NextPara(Block *p)
{
    return stepFrom(p, 1);
}

Block *PrevPara(Block *p)
{
    return stepFrom(p, -1);
}

// Visits paragraphs in document order, those in nested tables included. `fn` may change items but
// must not add or remove blocks, rows or cells, as that would upset the loops running here.
void ForEachPara(BlockList &list, const std::function<void(Block &)> &fn)
{
    for (const auto &b : list.blocks) {
        if (b->kind == Block::Para)
            fn(*b);
        else if (b->kind == Block::Table)
            for (const auto &row : b->rows)
                for (const auto &cell : row->cells)
                    ForEachPara(cell->content, fn);
    }
}

namespace {

// Walks positions until `stop` answers true; answers whether it stopped.
bool walkPositions(const BlockList &list, int &pos, const std::function<bool(const Block &, int base)> &stop)
{
    // Defines the position scheme the functions below share, so they cannot disagree. A table of
    // one row and two cells, each with an empty paragraph, takes 1 + 1 + 1 = 3 positions, the last
    // for the end of the row.
    for (const auto &b : list.blocks) {
        if (b->kind == Block::Para) {
            if (stop(*b, pos))
                return true;
            pos += b->length();
        } else if (b->kind == Block::Table) {
            for (const auto &row : b->rows) {
                for (const auto &cell : row->cells)
                    if (walkPositions(cell->content, pos, stop))
                        return true;
                pos += 1; // the end-of-row mark
            }
        } else {
            pos += b->width;
        }
    }
    return false;
}

} // namespace

int ParaBase(const BlockList &body, const Block *para)
{
    int pos = 0;
    int found = -1;
    walkPositions(body, pos, [&](const Block &b, int base) {
        if (&b == para) {
            found = base;
            return true;
        }
        return false;
    });
    return found;
}

// Finds the first paragraph whose span from base to mark covers the position. A negative position
// gives the first paragraph, since it lies before that paragraph's base.
Block *ParaAt(BlockList &body, int position, int &base)
{
    int pos = 0;
    const Block *hit = nullptr;
    const Block *last = nullptr;
    int lastBase = 0;
    walkPositions(body, pos, [&](const Block &b, int at) {
        last = &b;
        lastBase = at;
        if (position <= at + b.length() - 1 && position >= at) {
            hit = &b;
            base = at;
            return true;
        }
        if (position < at) {
            // On an end-of-row mark: the next paragraph's start.
            hit = &b;
            base = at;
            return true;
        }
        return false;
    });
    // A position past the end falls back to the last paragraph met. With no paragraph at all the
    // answer is null and `base` is left untouched.
    if (!hit && last) {
        hit = last;
        base = lastBase;
    }
    return const_cast<Block *>(hit);
}

int DocumentLength(const BlockList &body)
{
    int pos = 0;
    // Never stopping lets the walk run to the end, so `pos` holds the full length, with paragraph
    // marks and row ends counted.
    walkPositions(body, pos, [](const Block &, int) { return false; });
    return pos;
}

// Gives the text of items `from` up to but not including `to`, clamped to the list. Bookmark
// markers add nothing, and no paragraph mark is added; callers put their own separator between
// paragraphs.
QString ItemsText(const std::vector<Item> &items, int from, int to, const QString &w)
{
    QString out;
    for (int i = std::max(0, from); i < to && i < int(items.size()); ++i) {
        const Item &it = items[size_t(i)];
        switch (it.kind) {
        case Item::Text: out += it.text; break;
        case Item::Tab: out += u'\t'; break;
        case Item::Break: out += u'\v'; break;
        case Item::Opaque: out += it.node->texts(w + QLatin1StringView("t")); break;
        default: break;
        }
    }
    return out;
}

} // namespace zarn::docx
