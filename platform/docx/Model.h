#pragma once
// The document held in memory: XML parts as plain element trees, the main
// document's body as blocks (paragraphs with their items, tables, anything
// else kept whole), the selection as points between items.

#include <zarn/docx/Document.h>

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <map>
#include <optional>
#include <memory>
#include <vector>

class QTemporaryFile;
class QXmlStreamWriter;

namespace zarn::docx {

// An element (or, with isText, a text) of an XML part, names as written.
struct Node {
    QString name;
    std::vector<std::pair<QString, QString>> attrs;
    std::vector<std::shared_ptr<Node>> kids;
    QString text;
    bool isText = false;

    QString attr(const QString &qualified) const;
    void setAttr(const QString &qualified, const QString &value);
    // The first child of that name, or null.
    Node *child(const QString &qualified) const;
    void removeChildren(const QString &qualified);
    // All text of w:t descendants.
    QString texts(const QString &tName) const;
};
using NodePtr = std::shared_ptr<Node>;

NodePtr CloneNode(const Node &n);
NodePtr MakeNode(const QString &name, std::vector<std::pair<QString, QString>> attrs = {});

// Parses a part; `refuse` raises for a DTD, an entity or bad XML.
NodePtr ParseXml(const QByteArray &data, const std::function<void(DocxError::Kind, const QString &)> &refuse);
QByteArray WriteXml(const Node &root);
void WriteNode(QXmlStreamWriter &w, const Node &n);

struct Item {
    enum Kind { Text, Tab, Break, BmStart, BmEnd, Opaque };
    Kind kind = Text;
    QString text;  // Text: its characters; BmStart: the name
    int id = 0;    // bookmarks
    NodePtr rPr;   // Text, Tab, Break: the run's properties (shared)
    NodePtr node;  // Opaque: the element as read
    int width = 0; // Opaque: positions it takes
    bool isMarker() const { return kind == BmStart || kind == BmEnd; }
    int length() const
    {
        switch (kind) {
        case Text: return int(text.size());
        case Tab:
        case Break: return 1;
        case Opaque: return width;
        default: return 0;
        }
    }
};

struct Row;
struct Cell;
struct BlockList;

struct Block {
    enum Kind { Para, Table, Other };
    Kind kind = Para;
    BlockList *owner = nullptr;
    // Para
    NodePtr pPr;
    std::vector<Item> items;
    // Table
    NodePtr tblPr;
    NodePtr tblGrid;
    std::vector<NodePtr> tableExtras; // other children before the rows
    std::vector<std::unique_ptr<Row>> rows;
    // Other
    NodePtr node;
    int width = 0;

    int length() const; // a paragraph's positions, its mark included
};

struct BlockList {
    std::vector<std::unique_ptr<Block>> blocks;
    Cell *cell = nullptr; // the cell that holds it; null for the body
    int indexOf(const Block *b) const;
};

struct Row {
    Block *table = nullptr;
    int index = 0;
    NodePtr trPr;
    std::vector<NodePtr> extras; // tblPrEx and the like, before the cells
    std::vector<std::unique_ptr<Cell>> cells;
};

struct Cell {
    Row *row = nullptr;
    int index = 0;
    NodePtr tcPr;
    BlockList content;
};

// A place between items of a paragraph: before item `item`, or inside a
// Text item at `offset`.
struct Point {
    Block *para = nullptr;
    int item = 0;
    int offset = 0;
    bool operator==(const Point &) const = default;
};

struct Relationship {
    QString id, type, target, mode;
};

class Editor;

struct DocumentData {
    DocumentData();
    ~DocumentData();
    std::unique_ptr<Editor> editor;
    // The empty package a document without a template starts from.
    std::unique_ptr<QTemporaryFile> blank;
    QString sourcePath; // the package read (template or document)
    QString fullName;   // where it was opened from or last saved
    Limits limits;
    std::unique_ptr<package::Package> pkg;
    QString mainPart;
    QString w; // the prefix of the main namespace, with its colon
    NodePtr root;       // w:document without its body's content
    BlockList body;
    NodePtr bodySectPr;
    NodePtr contentTypes;
    NodePtr docRels;
    bool contentTypesChanged = false;
    bool docRelsChanged = false;
    std::map<QString, QByteArray> added; // parts written anew (headers, pictures, copies)
    QSet<QString> removed;
    std::map<QString, NodePtr> partTrees; // parts read to change, by name
    int nextBookmarkId = 0;

    // The selection.
    Point start, end;
    std::optional<bool> bold;
    std::vector<Point *> live; // points kept right through edits

    [[noreturn]] void fail(DocxError::Kind kind, const QString &message) const;
    QString shown() const;
    QString W(const char *local) const { return w + QLatin1StringView(local); }
};

} // namespace zarn::docx
