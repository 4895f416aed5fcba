#pragma once
// Reading the body into blocks, writing it back, and the walks over it.

#include "Model.h"


namespace zarn::docx {

// Reads body (or cell) children; bookmarks outside paragraphs join the
// nearest paragraph (starts the next, ends the last).
class BodyReader {
public:
    explicit BodyReader(const QString &w);
    void read(const Node &n, BlockList &into);
    // Places what is left over; every list ends in a paragraph.
    void finish(BlockList &body);
    NodePtr sectPr;

private:
    std::unique_ptr<Block> paragraph(const Node &p);
    std::unique_ptr<Block> table(const Node &t);
    bool isMarker(const Node &n) const;
    Item marker(const Node &n) const;
    void placeMarker(const Node &n);
    QString w_;
    std::vector<Item> pending_;
    Block *lastPara_ = nullptr;
};

class BodyWriter {
public:
    explicit BodyWriter(const QString &w) : w_(w) {}
    void block(QXmlStreamWriter &x, const Block &b) const;
    void items(QXmlStreamWriter &x, const std::vector<Item> &items) const;

private:
    QString w_;
};

int OpaqueWidth(const Node &n, const QString &w);
void EnsureParagraph(BlockList &list);
Block *FirstPara(Block *b);
Block *LastPara(Block *b);
Block *NextPara(Block *p);
Block *PrevPara(Block *p);
void ForEachPara(BlockList &list, const std::function<void(Block &)> &fn);
// The position of a paragraph's first item; -1 when not in the body.
int ParaBase(const BlockList &body, const Block *para);
// The paragraph holding `position` and its base.
Block *ParaAt(BlockList &body, int position, int &base);
int DocumentLength(const BlockList &body);
QString ItemsText(const std::vector<Item> &items, int from, int to, const QString &w);

} // namespace zarn::docx
