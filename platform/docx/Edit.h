#pragma once
// Edits of paragraphs that keep the selection's points right.

#include "Body.h"

namespace zarn::docx {

class Editor {
public:
    explicit Editor(DocumentData &d) : d_(d) {}
    // Splits a Text item so that `p` lies between items; answers the index.
    int materialize(Point &p);
    // Inserts before index `at`; points at `at` move after it when `shiftEqual`.
    void insert(Block *para, int at, Item item, bool shiftEqual);
    void erase(Block *para, int at);
    // Content items of [from, to) go; markers stay (collapsed at `from`).
    void eraseContent(Point from, Point to);
    // A new paragraph after `para` with the items from `at` on.
    Block *split(Block *para, int at);
    // Paragraph `next` (the one after `para` in the same list) joins `para`.
    void join(Block *para, Block *next);
    Block *insertParagraphAfter(Block *para, NodePtr pPr);
    void removeBlock(Block *b);
    // A point placed at `position`, after any markers there.
    Point pointAt(int position);
    int positionOf(const Point &p) const;
    // The run properties typing takes at `p`.
    NodePtr typingProperties(const Point &p) const;
    NodePtr withBold(const NodePtr &base, bool bold);

private:
    DocumentData &d_;
    std::map<std::pair<Node *, bool>, NodePtr> boldCache_;
    std::vector<NodePtr> keep_;
};

// Sets a child in the order the schema asks for; answers it.
Node *SetChild(Node &parent, const QString &w, const char *local, const char *const *order);
extern const char *const kPPrOrder[];
extern const char *const kRPrOrder[];
extern const char *const kTblPrOrder[];
extern const char *const kTcPrOrder[];
extern const char *const kSectPrOrder[];

} // namespace zarn::docx
