// XML parts as plain element trees: read with no DTD and no entity, written
// back with every name and namespace declaration as it was.

#include "Model.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace zarn::docx {

// Compares the name as written, prefix included. An absent attribute gives a null string, which
// isEmpty() does not tell from one that is present but empty.
QString Node::attr(const QString &qualified) const
{
    for (const auto &[k, v] : attrs)
        if (k == qualified)
            return v;
    return {};
}

// A known attribute is changed where it stands, so the order of attributes survives; a new one
// goes to the end.
void Node::setAttr(const QString &qualified, const QString &value)
{
    for (auto &[k, v] : attrs)
        if (k == qualified) {
            v = value;
            return;
        }
    attrs.emplace_back(qualified, value);
}

// Looks at direct children only and gives the first match. The tree keeps ownership, so the
// pointer lasts only as long as that child stays in it.
Node *Node::child(const QString &qualified) const
{
    for (const NodePtr &k : kids)
        if (!k->isText && k->name == qualified)
            return k.get();
    return nullptr;
}

void Node::removeChildren(const QString &qualified)
{
    std::erase_if(kids, [&](const NodePtr &k) { return !k->isText && k->name == qualified; });
}

// Gathers text in document order at any depth, but inside a tName element only its direct text.
// With "w:t", a run holding "Dear ", a w:tab and "customer" gives "Dear customer": the tab adds
// nothing. Text directly under the starting node is skipped.
QString Node::texts(const QString &tName) const
{
    QString out;
    for (const NodePtr &k : kids) {
        if (k->isText)
            continue;
        if (k->name == tName) {
            for (const NodePtr &t : k->kids)
                if (t->isText)
                    out += t->text;
        } else {
            out += k->texts(tName);
        }
    }
    return out;
}

// Copies the whole subtree into new nodes, so a change to the copy never reaches the original.
NodePtr CloneNode(const Node &n)
{
    auto c = std::make_shared<Node>();
    c->name = n.name;
    c->attrs = n.attrs;
    c->text = n.text;
    c->isText = n.isText;
    c->kids.reserve(n.kids.size());
    for (const NodePtr &k : n.kids)
        c->kids.push_back(CloneNode(*k));
    return c;
}

NodePtr MakeNode(const QString &name, std::vector<std::pair<QString, QString>> attrs)
{
    auto n = std::make_shared<Node>();
    n->name = name;
    n->attrs = std::move(attrs);
    return n;
}

namespace {

// Counts open elements. The root arrives with none open, so level 256 is still accepted and level
// 257 is refused.
constexpr size_t kMaxDepth = 256;

// Names the elements in which text of nothing but spaces is content. The match is case-sensitive:
// "w:delInstrText" does not end in "instrText", so it needs its own entry.
bool keepsSpace(const QString &name)
{
    return name.endsWith(QLatin1StringView(":t")) || name == QLatin1StringView("t")
        || name.endsWith(QLatin1StringView("instrText")) || name.endsWith(QLatin1StringView("delText"))
        || name.endsWith(QLatin1StringView(":delInstrText"));
}

} // namespace

// Nothing here returns after a call to refuse, so the callback has to throw. If it came back,
// parsing would go on, and input without a root would end as a null pointer.
NodePtr ParseXml(const QByteArray &data, const std::function<void(DocxError::Kind, const QString &)> &refuse)
{
    QXmlStreamReader r(data);
    // Names stay as written, prefix and all, which is what lookups such as child("w:p") compare
    // with.
    r.setNamespaceProcessing(false);
    NodePtr root;
    std::vector<Node *> stack;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
            refuse(DocxError::Kind::Dtd, QStringLiteral("declares a DTD, which documents never need"));
            break;
        case QXmlStreamReader::EntityReference:
            refuse(DocxError::Kind::Dtd, QStringLiteral("uses an entity, which documents never need"));
            break;
        case QXmlStreamReader::StartElement: {
            // Deeper than any word processor writes: a hostile file that
            // would exhaust the stack of every walk over the tree.
            if (stack.size() >= kMaxDepth)
                refuse(DocxError::Kind::Damaged, QStringLiteral("nests its elements deeper than %1 levels").arg(kMaxDepth));
            auto n = std::make_shared<Node>();
            n->name = r.qualifiedName().toString();
            for (const auto &d : r.namespaceDeclarations())
                n->attrs.emplace_back(d.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                           : QStringLiteral("xmlns:") + d.prefix().toString(),
                                      d.namespaceUri().toString());
            for (const auto &a : r.attributes()) {
                const QString q = a.qualifiedName().toString();
                // An attribute already gathered from the namespace declarations is skipped, since
                // writing the same name twice would make the element malformed.
                bool seen = false;
                for (const auto &[k, v] : n->attrs)
                    seen = seen || k == q;
                if (!seen)
                    n->attrs.emplace_back(q, a.value().toString());
            }
            // Taken before n is moved into its parent. The node itself does not move, so the stack
            // can hold plain pointers while the tree under root owns the nodes.
            Node *raw = n.get();
            if (stack.empty()) {
                if (root)
                    refuse(DocxError::Kind::Damaged, QStringLiteral("holds more than one root element"));
                root = n;
            } else {
                stack.back()->kids.push_back(std::move(n));
            }
            stack.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stack.empty())
                stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Indentation between elements is dropped, but the single space in <w:t> </w:t> is
            // kept, or two words would run together. Text outside the root is ignored.
            if (!stack.empty() && (!r.isWhitespace() || keepsSpace(stack.back()->name))) {
                auto t = std::make_shared<Node>();
                t->isText = true;
                t->text = r.text().toString();
                stack.back()->kids.push_back(std::move(t));
            }
            break;
        // Comments and processing instructions end up here, so they are not written back.
        default:
            break;
        }
    }
    // An error also ends the loop, so a part that breaks off halfway leaves a partial tree; this
    // check has to come before root is handed out.
    if (r.hasError())
        refuse(DocxError::Kind::Damaged,
               QStringLiteral("is not well-formed XML (%1, line %2)").arg(r.errorString()).arg(r.lineNumber()));
    if (!root)
        refuse(DocxError::Kind::Damaged, QStringLiteral("is empty"));
    return root;
}

// Namespace declarations go out as ordinary attributes, so the writer invents no prefixes of its
// own. writeCharacters escapes the text, which is why nodes hold it unescaped.
void WriteNode(QXmlStreamWriter &w, const Node &n)
{
    if (n.isText) {
        w.writeCharacters(n.text);
        return;
    }
    w.writeStartElement(n.name);
    for (const auto &[k, v] : n.attrs)
        w.writeAttribute(k, v);
    for (const NodePtr &k : n.kids)
        WriteNode(w, *k);
    w.writeEndElement();
}

// Automatic formatting stays off: added line breaks and indentation would be text that the tree
// never held.
QByteArray WriteXml(const Node &root)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    WriteNode(w, root);
    w.writeEndDocument();
    return out;
}

} // namespace zarn::docx
