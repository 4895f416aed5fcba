// The document: its package read and checked, the selection's operations,
// bookmarks, tables, sections, the header picture, and the save.

#include "Edit.h"

#include <zarn/docx/TemplateMaker.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <cmath>

namespace zarn::docx {

namespace {

// Loads a Word package into editable state, changes it through a document, its selection and its
// tables, and writes it out as a copy. load() checks the file, reads the main part into blocks and
// strips macros; the operations then work on the blocks, the relationship and content type trees,
// and the start and end points, all held in one DocumentData. Markup is changed here directly,
// while edits inside paragraphs mostly go through the Editor, which must keep the points right.
// SaveAs puts the source package together with the added, changed and removed parts. Errors leave
// as DocxError, thrown by fail().
const QString kNsW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kNsR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kNsRels = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kRelDocument =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
const QString kRelHeader = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/header");
const QString kRelImage = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
const QString kTypeDocument =
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
const QString kTypeHeader = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml");
// The main part must have one of these types to be accepted. Whichever it is, load() later
// rewrites the part's Override to kTypeDocument.
const QStringList kMainTypes = {
    kTypeDocument,
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"),
    QStringLiteral("application/vnd.ms-word.document.macroEnabled.main+xml"),
    QStringLiteral("application/vnd.ms-word.template.macroEnabledTemplate.main+xml"),
};

// Relationships of a part sit in a `_rels` folder beside it: "word/document.xml" gives
// "word/_rels/document.xml.rels". For a name without a slash the folder part is empty and the
// result starts with "_rels/".
QString relsPartOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// A target written relative to the folder of `fromPart`.
QString relativeTarget(const QString &fromPart, const QString &part)
{
    // From "word/document.xml", the part "word/media/a.png" becomes "media/a.png". A part outside
    // that folder is written from the package root with a leading slash, so no "../" steps are
    // needed.
    const qsizetype slash = fromPart.lastIndexOf(u'/');
    const QString folder = fromPart.left(slash + 1);
    if (!folder.isEmpty() && part.startsWith(folder))
        return part.mid(folder.size());
    return u'/' + part;
}

bool macroType(const QString &type)
{
    return type.contains(QLatin1StringView("vbaProject")) || type.contains(QLatin1StringView("vbaData"))
        || type.contains(QLatin1StringView("keyMapCustomizations"));
}

std::unique_ptr<DocumentData> load(const QString &path, const Limits &limits);

} // namespace

DocumentData::DocumentData() : editor(std::make_unique<Editor>(*this))
{
    // `live` holds the addresses of this object's own points, so that code replacing a paragraph
    // can redirect them. The object must therefore stay where it is; it is kept behind a
    // unique_ptr.
    live = {&start, &end};
}

DocumentData::~DocumentData() = default;

// Does not return. Callers depend on this and go on without a `return`, so a version that came
// back would let them run into null pointers and bad indexes.
void DocumentData::fail(DocxError::Kind kind, const QString &message) const
{
    throw DocxError(kind, fullName.isEmpty() ? sourcePath : fullName, message);
}

QString DocumentData::shown() const
{
    return QDir::toNativeSeparators(fullName.isEmpty() ? sourcePath : fullName);
}

namespace {

// Parses a part, taking the bytes of an added part before those in the package. It does not look
// in partTrees, so a caller whose part may already be parsed and changed has to check there first.
struct PartReader {
    DocumentData &d;
    NodePtr operator()(const QString &part)
    {
        QByteArray data;
        if (auto it = d.added.find(part); it != d.added.end())
            data = it->second;
        else
            data = d.pkg->read(part);
        return ParseXml(data, [&](DocxError::Kind kind, const QString &why) {
            d.fail(kind, QStringLiteral("The document %1 is not read: its part %2 %3.").arg(d.shown(), part, why));
        });
    }
};

// Names are matched by their ending, so a prefix on the element does not matter. The enclosing
// "Relationships" does not match, because it ends in an "s".
std::vector<Relationship> relationships(const Node &rels)
{
    std::vector<Relationship> out;
    for (const NodePtr &k : rels.kids)
        if (!k->isText && k->name.endsWith(QLatin1StringView("Relationship")))
            out.push_back({k->attr(QStringLiteral("Id")), k->attr(QStringLiteral("Type")),
                           k->attr(QStringLiteral("Target")), k->attr(QStringLiteral("TargetMode"))});
    return out;
}

// Appends to the tree and returns the new id. The caller must see to it that the tree is saved:
// docRelsChanged for the main part's relationships, an entry in partTrees for those of a header.
QString addRelationship(Node &rels, const QString &type, const QString &target, const QString &mode = {})
{
    QSet<QString> ids;
    for (const Relationship &r : relationships(rels))
        ids.insert(r.id);
    // Counting from the number of ids usually hits a free one at once. With rId1 and rId3 present,
    // n starts at 3, which is taken, and the answer is rId4.
    int n = int(ids.size()) + 1;
    while (ids.contains(QStringLiteral("rId%1").arg(n)))
        ++n;
    const QString id = QStringLiteral("rId%1").arg(n);
    auto rel = MakeNode(QStringLiteral("Relationship"), {{QStringLiteral("Id"), id},
                                                         {QStringLiteral("Type"), type},
                                                         {QStringLiteral("Target"), target}});
    if (!mode.isEmpty())
        rel->setAttr(QStringLiteral("TargetMode"), mode);
    rels.kids.push_back(rel);
    return id;
}

NodePtr emptyRels()
{
    return MakeNode(QStringLiteral("Relationships"), {{QStringLiteral("xmlns"), kNsRels}});
}

// An Override for the exact part wins over the Default for its extension, as the package format
// asks. Both are compared without regard to case, and the answer is empty when neither is there.
QString contentTypeOf(const Node &types, const QString &part)
{
    for (const NodePtr &k : types.kids)
        if (!k->isText && k->name.endsWith(QLatin1StringView("Override"))
            && k->attr(QStringLiteral("PartName")).compare(u'/' + part, Qt::CaseInsensitive) == 0)
            return k->attr(QStringLiteral("ContentType"));
    const QString ext = part.mid(part.lastIndexOf(u'.') + 1);
    for (const NodePtr &k : types.kids)
        if (!k->isText && k->name.endsWith(QLatin1StringView("Default"))
            && k->attr(QStringLiteral("Extension")).compare(ext, Qt::CaseInsensitive) == 0)
            return k->attr(QStringLiteral("ContentType"));
    return {};
}

// Adds an Override only when the type found for the part differs, so a part already covered by its
// extension adds nothing. An empty type, from a part unknown to its own package, is ignored.
void ensureContentType(DocumentData &d, const QString &part, const QString &type)
{
    if (type.isEmpty() || contentTypeOf(*d.contentTypes, part) == type)
        return;
    d.contentTypes->kids.push_back(MakeNode(QStringLiteral("Override"), {{QStringLiteral("PartName"), u'/' + part},
                                                                         {QStringLiteral("ContentType"), type}}));
    d.contentTypesChanged = true;
}

// The new entry goes to the front, ahead of the Overrides. An extension that is already listed is
// left alone.
void ensureDefault(DocumentData &d, const QString &ext, const QString &type)
{
    for (const NodePtr &k : d.contentTypes->kids)
        if (!k->isText && k->name.endsWith(QLatin1StringView("Default"))
            && k->attr(QStringLiteral("Extension")).compare(ext, Qt::CaseInsensitive) == 0)
            return;
    d.contentTypes->kids.insert(d.contentTypes->kids.begin(),
                                MakeNode(QStringLiteral("Default"), {{QStringLiteral("Extension"), ext},
                                                                     {QStringLiteral("ContentType"), type}}));
    d.contentTypesChanged = true;
}

// Looks at the package together with the changes not saved yet: a removed part counts as absent
// although the source file still has it.
bool partExists(const DocumentData &d, const QString &part)
{
    return !d.removed.contains(part) && (d.added.count(part) || d.pkg->has(part));
}

// Counts up from 1 to the first free name: the stem "word/header" with "xml" gives
// "word/header1.xml", or "word/header2.xml" if that one is taken. The name is not reserved; the
// caller has to add the part.
QString freshPartName(const DocumentData &d, const QString &stem, const QString &ext)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1%2.%3").arg(stem).arg(n).arg(ext);
        if (!partExists(d, name))
            return name;
    }
}

// Code of a macro-enabled file stays out of the letter.
void dropMacros(DocumentData &d)
{
    QSet<QString> gone;
    for (const QString &name : d.pkg->names()) {
        const QString type = contentTypeOf(*d.contentTypes, name);
        if (macroType(type) || name.endsWith(QLatin1StringView("vbaProject.bin"), Qt::CaseInsensitive))
            gone.insert(name);
    }
    // With no macro parts nothing is marked as changed, so SaveAs has no reason to rewrite the
    // content types and relationships on this account.
    if (gone.isEmpty())
        return;
    // The loop runs over a copy, because inserting into a set while iterating over it would break
    // the iteration. The macro parts' own relationship files go too, as they would otherwise be
    // left without their part.
    for (const QString &name : QSet<QString>(gone))
        gone.insert(relsPartOf(name));
    for (const QString &name : gone)
        if (d.pkg->has(name))
            d.removed.insert(name);
    // A part that is gone must not be named anywhere, so its Override, any Default with a macro
    // type and the main part's relationships to it are removed as well. PartName starts with a
    // slash, which mid(1) takes off.
    std::erase_if(d.contentTypes->kids, [&](const NodePtr &k) {
        if (k->isText)
            return false;
        if (k->name.endsWith(QLatin1StringView("Override")))
            return gone.contains(k->attr(QStringLiteral("PartName")).mid(1));
        return k->name.endsWith(QLatin1StringView("Default")) && macroType(k->attr(QStringLiteral("ContentType")));
    });
    d.contentTypesChanged = true;
    // External targets are addresses outside the package and are not resolved as part names.
    std::erase_if(d.docRels->kids, [&](const NodePtr &k) {
        return !k->isText && k->attr(QStringLiteral("TargetMode")) != QLatin1StringView("External")
            && gone.contains(package::ResolvePartName(d.mainPart, k->attr(QStringLiteral("Target"))));
    });
    d.docRelsChanged = true;
}

std::unique_ptr<DocumentData> load(const QString &path, const Limits &limits)
{
    auto d = std::make_unique<DocumentData>();
    d->sourcePath = path;
    d->limits = limits;
    const QFileInfo info(path);
    if (!info.exists())
        d->fail(DocxError::Kind::NotFound, QStringLiteral("The document %1 does not exist.").arg(d->shown()));
    if (!info.isFile())
        d->fail(DocxError::Kind::Foreign, QStringLiteral("%1 is not a file.").arg(d->shown()));
    // Checked before any content is read, so an oversized file costs nothing but a look at its
    // size. The shift by 20 gives whole megabytes rounded down for the message.
    if (info.size() > limits.maxFileBytes)
        d->fail(DocxError::Kind::TooLarge, QStringLiteral("The document %1 is too large to read (%2 MB).")
                                               .arg(d->shown())
                                               .arg(info.size() >> 20));
    {
        // The block closes the file before the package opens the same path. The first bytes are
        // enough to name the two common mistakes, an old binary document and a file of another
        // kind, before zip errors could blur them.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            d->fail(DocxError::Kind::NotFound,
                    QStringLiteral("The document %1 cannot be opened: %2.").arg(d->shown(), f.errorString()));
        const QByteArray head = f.read(8);
        if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
            d->fail(DocxError::Kind::Foreign,
                    QStringLiteral("%1 is a Word 97-2003 file (.doc or .dot) or a protected document; open it in a "
                                   "word processor and save it as .docx or .dotx to use it here.")
                        .arg(d->shown()));
        if (!head.startsWith("PK\x03\x04"))
            d->fail(DocxError::Kind::Foreign,
                    QStringLiteral("%1 is not a Word document (.docx, .dotx, .docm or .dotm).").arg(d->shown()));
    }
    // The package keeps this callback for as long as the document lives. The local `d` is gone by
    // then, so the callback holds the plain pointer, which stays the same when the unique_ptr is
    // returned.
    DocumentData *raw = d.get();
    d->pkg = std::make_unique<package::Package>(
        path, QStringLiteral("document"), d->shown(), limits.caps, [raw](package::Failure failure, const QString &message) {
            switch (failure) {
            case package::Failure::NotFound: raw->fail(DocxError::Kind::NotFound, message);
            case package::Failure::Damaged: raw->fail(DocxError::Kind::Damaged, message);
            case package::Failure::Encrypted: raw->fail(DocxError::Kind::Encrypted, message);
            case package::Failure::TooLarge: raw->fail(DocxError::Kind::TooLarge, message);
            case package::Failure::WriteFailed: raw->fail(DocxError::Kind::WriteFailed, message);
            }
            raw->fail(DocxError::Kind::Damaged, message);
        });
    auto foreign = [&] {
        d->fail(DocxError::Kind::Foreign,
                QStringLiteral("%1 is a zip file but not a Word document (.docx, .dotx, .docm or .dotm).").arg(d->shown()));
    };
    PartReader read{*d};
    if (!d->pkg->has(QStringLiteral("_rels/.rels")) || !d->pkg->has(QStringLiteral("[Content_Types].xml")))
        foreign();
    // The main part is found by its relationship type, as a package is free to place it under
    // another name than "word/document.xml".
    for (const Relationship &r : relationships(*read(QStringLiteral("_rels/.rels"))))
        if (r.type == kRelDocument)
            d->mainPart = package::ResolvePartName(QString(), r.target);
    d->contentTypes = read(QStringLiteral("[Content_Types].xml"));
    if (d->mainPart.isEmpty() || !d->pkg->has(d->mainPart) || !kMainTypes.contains(contentTypeOf(*d->contentTypes, d->mainPart)))
        foreign();
    d->root = read(d->mainPart);
    const QString rootName = d->root->name;
    // The prefix is stored with its colon: "w:document" gives "w:", and the rest must be
    // "document". If the root has no prefix, `w` is empty and names are matched bare.
    d->w = rootName.contains(u':') ? rootName.left(rootName.indexOf(u':') + 1) : QString();
    if (rootName.mid(d->w.size()) != QLatin1StringView("document"))
        foreign();
    Node *body = d->root->child(d->W("body"));
    if (!body)
        d->fail(DocxError::Kind::Damaged, QStringLiteral("The document %1 is damaged: it has no body.").arg(d->shown()));
    // The body goes to the reader child by child in document order, which the placing of markers
    // depends on. finish() has to run before the points are set below, since it may add the
    // paragraph they need.
    BodyReader reader(d->w);
    for (const NodePtr &k : body->kids)
        if (!k->isText)
            reader.read(*k, d->body);
    reader.finish(d->body);
    d->bodySectPr = reader.sectPr;
    // From here on the blocks are the body, and SaveAs writes them in place of these children.
    // Nodes the blocks took over are shared pointers and outlive the clearing.
    body->kids.clear();
    const QString relsPart = relsPartOf(d->mainPart);
    d->docRels = d->pkg->has(relsPart) ? read(relsPart) : emptyRels();
    // Starting at -1 makes the next id 0 when there are no bookmarks; with a highest id of 7 it is
    // 8. AddBookmark and InsertFile take their numbers from this counter.
    int maxId = -1;
    ForEachPara(d->body, [&](Block &p) {
        for (const Item &it : p.items)
            if (it.isMarker())
                maxId = std::max(maxId, it.id);
    });
    d->nextBookmarkId = maxId + 1;
    d->start = d->end = Point{FirstPara(d->body.blocks.front().get()) ? FirstPara(d->body.blocks.front().get())
                                                                       : LastPara(d->body.blocks.back().get()),
                              0, 0};
    // The insertion point stands where a word processor puts it: before the
    // first text, after any bookmark starting there.
    while (d->start.item < int(d->start.para->items.size()) && d->start.para->items[size_t(d->start.item)].isMarker()
           && d->start.para->items[size_t(d->start.item)].kind == Item::BmStart)
        ++d->start.item;
    d->end = d->start;
    // The letter is a document: saved as .docx, with no macros.
    for (const NodePtr &k : d->contentTypes->kids)
        if (!k->isText && k->name.endsWith(QLatin1StringView("Override"))
            && k->attr(QStringLiteral("PartName")).mid(1) == d->mainPart
            && k->attr(QStringLiteral("ContentType")) != kTypeDocument) {
            k->setAttr(QStringLiteral("ContentType"), kTypeDocument);
            d->contentTypesChanged = true;
        }
    // Must come last, since it needs the content types, the main part's name and its
    // relationships. It only records removals and edits the trees; the source file is not touched.
    dropMacros(*d);
    return d;
}

// The places of a bookmark's two markers as paragraph and item index. `sp` is null if there is no
// such bookmark, and `ep` is null if its end was not found. Any insert or erase in those
// paragraphs makes the indexes stale.
struct Found {
    Block *sp = nullptr;
    int si = -1;
    Block *ep = nullptr;
    int ei = -1;
    QString name;
};

// Finds the first start marker with the name, ignoring case, and then the first later end marker
// with the same id. The walk cannot be stopped early, so the tests on `sp` and `ep` keep the first
// match.
Found findBookmark(DocumentData &d, const QString &name)
{
    Found f;
    int id = -1;
    ForEachPara(d.body, [&](Block &p) {
        for (size_t i = 0; i < p.items.size(); ++i) {
            const Item &it = p.items[i];
            if (!f.sp && it.kind == Item::BmStart && it.text.compare(name, Qt::CaseInsensitive) == 0) {
                f.sp = &p;
                f.si = int(i);
                f.name = it.text;
                id = it.id;
            } else if (f.sp && !f.ep && it.kind == Item::BmEnd && it.id == id) {
                f.ep = &p;
                f.ei = int(i);
            }
        }
    });
    return f;
}

// The paragraphs from the selection's start to its end.
std::vector<Block *> selectedParagraphs(DocumentData &d)
{
    // Relies on the start not lying after the end; the size limit and the null test still end the
    // loop if the end is not met. A collapsed selection gives its one paragraph.
    std::vector<Block *> out{d.start.para};
    for (Block *p = d.start.para; p != d.end.para && out.size() < 100000;) {
        p = NextPara(p);
        if (!p)
            break;
        out.push_back(p);
    }
    return out;
}

// Creates the properties on first use, so callers that only want to remove something test pPr
// themselves and leave a bare paragraph bare.
Node &pPrOf(DocumentData &d, Block *p)
{
    if (!p->pPr)
        p->pPr = MakeNode(d.W("pPr"));
    return *p->pPr;
}

// The format measures in twentieths of a point: 12.5 points become "250".
QString twips(double points)
{
    return QString::number(qRound64(points * 20.0));
}

} // namespace

// ---- Document -------------------------------------------------------------------

Document::Document() : selection_(nullptr) {}
Document::~Document() = default;

// fullName stays empty, so Save() refuses to run and the template is not overwritten by accident.
// The selection holds a plain pointer to the data and is usable only while the document lives.
std::unique_ptr<Document> Document::FromTemplate(const QString &templatePath, const Limits &limits)
{
    std::unique_ptr<Document> doc(new Document);
    doc->d_ = load(templatePath, limits);
    doc->selection_ = Selection(doc->d_.get());
    return doc;
}

std::unique_ptr<Document> Document::New(const Limits &limits)
{
    // The blank file is written as a real package and then loaded like a template, so a new
    // document takes the same path as an existing one. Closing it lets the writer open the path,
    // while the object still keeps the file from being deleted.
    auto blank = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("zarn-blank-XXXXXX.docx")));
    if (!blank->open())
        throw DocxError(DocxError::Kind::WriteFailed, blank->fileName(),
                        QStringLiteral("A new document cannot be started: %1.").arg(blank->errorString()));
    blank->close();
    TemplatePackage package;
    package.kind = TemplatePackage::Kind::Document;
    package.bodyXml = QStringLiteral("<w:p/>");
    if (!WriteTemplatePackage(blank->fileName(), package))
        throw DocxError(DocxError::Kind::WriteFailed, blank->fileName(),
                        QStringLiteral("A new document cannot be started: %1 cannot be written.").arg(blank->fileName()));
    auto doc = FromTemplate(blank->fileName(), limits);
    // The document reads and copies its source package until it is saved, and the temporary file
    // is deleted along with its object. Handing the object to the data makes both live equally
    // long.
    doc->d_->blank = std::move(blank);
    return doc;
}

std::unique_ptr<Document> Document::Open(const QString &path, const Limits &limits)
{
    auto doc = FromTemplate(path, limits);
    // This is what sets Open apart from FromTemplate: with a full name, Save() writes back to the
    // same file. The path is made absolute so that a later change of the working folder does not
    // move it.
    doc->d_->fullName = QFileInfo(path).absoluteFilePath();
    return doc;
}

QString Document::FullName() const
{
    return d_->fullName;
}

Selection &Document::selection()
{
    return selection_;
}

bool Document::BookmarkExists(const QString &name) const
{
    return findBookmark(*d_, name).sp != nullptr;
}

// Selects what lies between the two markers, leaving the markers outside. If the name is not
// found, the selection stays as it was.
bool Document::SelectBookmark(const QString &name)
{
    const Found f = findBookmark(*d_, name);
    if (!f.sp)
        return false;
    // With the start marker at item 2 and the end marker at item 5, the selection runs from item 3
    // up to item 5. A bookmark without an end gives an insertion point after its start.
    d_->start = Point{f.sp, f.si + 1, 0};
    d_->end = f.ep ? Point{f.ep, f.ei, 0} : d_->start;
    return true;
}

bool Document::GoToBookmark(const QString &name)
{
    if (!SelectBookmark(name))
        return false;
    d_->end = d_->start;
    return true;
}

void Document::DeleteBookmark(const QString &name)
{
    const Found f = findBookmark(*d_, name);
    if (!f.sp)
        return;
    // The end goes first. When both markers are in one paragraph, erasing the start would shift
    // the end's index by one, while the reverse leaves the start's index right. The text between
    // them stays.
    if (f.ep)
        d_->editor->erase(f.ep, f.ei);
    d_->editor->erase(f.sp, f.si);
}

void Document::AddBookmark(const QString &name)
{
    // The test for empty comes before front(), which may not be called on an empty string.
    bool good = !name.isEmpty() && name.size() <= 40 && name.front().isLetter();
    for (const QChar c : name)
        good = good && (c.isLetterOrNumber() || c == u'_');
    if (!good)
        d_->fail(DocxError::Kind::Usage,
                 QStringLiteral("\"%1\" cannot name a bookmark in %2: a bookmark's name starts with a letter and "
                                "holds at most 40 letters, digits and underscores.")
                     .arg(name, d_->shown()));
    // A name can stand only once, so adding it again moves the bookmark to the current selection.
    DeleteBookmark(name);
    Editor &e = *d_->editor;
    const int id = d_->nextBookmarkId++;
    Item bmEnd;
    bmEnd.kind = Item::BmEnd;
    bmEnd.id = id;
    Item bmStart;
    bmStart.kind = Item::BmStart;
    bmStart.id = id;
    bmStart.text = name;
    // insert() takes an item index and has no place for an offset inside a text, so materialize()
    // comes first. The end marker is inserted before the start marker: a marker put in at the
    // start would shift the end's index within the same paragraph.
    e.materialize(d_->end);
    e.insert(d_->end.para, d_->end.item, bmEnd, false);
    e.materialize(d_->start);
    e.insert(d_->start.para, d_->start.item, bmStart, true);
}

QStringList Document::BookmarkNames() const
{
    QStringList out;
    ForEachPara(d_->body, [&](Block &p) {
        for (const Item &it : p.items)
            if (it.kind == Item::BmStart)
                out << it.text;
    });
    return out;
}

// Joins the text of the paragraphs between the markers with a carriage return, and none after the
// last. A bookmark that is missing or has no end gives an empty string, just as one around nothing
// does.
QString Document::BookmarkText(const QString &name) const
{
    const Found f = findBookmark(*d_, name);
    if (!f.sp || !f.ep)
        return {};
    QString out;
    for (Block *p = f.sp; p;) {
        // The first paragraph begins after the start marker and the last one stops at the end
        // marker; those between are taken whole. If both are in one paragraph, both limits apply
        // to it.
        const int from = p == f.sp ? f.si + 1 : 0;
        const int to = p == f.ep ? f.ei : int(p->items.size());
        out += ItemsText(p->items, from, to, d_->w);
        if (p == f.ep)
            break;
        out += u'\r';
        p = NextPara(p);
    }
    return out;
}

// Replaces the selection with a table of equal columns and leaves the insertion point in its first
// cell. The paragraph is split at the selection and the table goes between the halves, so a
// paragraph follows it in the same list.
Table Document::AddTable(int columns, int rows)
{
    DocumentData &d = *d_;
    if (columns < 1 || rows < 1 || columns > 63)
        d.fail(DocxError::Kind::Usage,
               QStringLiteral("A table of %1 columns and %2 rows cannot be added to %3.").arg(columns).arg(rows).arg(d.shown()));
    Editor &e = *d.editor;
    if (!(d.start == d.end))
        e.eraseContent(d.start, d.end);
    d.end = d.start;
    Block *before = d.start.para;
    const int at = e.materialize(d.start);
    d.end = d.start;
    Block *after = e.split(before, at);
    // The cells take over the paragraph's formatting, but a section mark copied along would put a
    // section break into the cells.
    NodePtr cellPPr = before->pPr ? CloneNode(*before->pPr) : nullptr;
    if (cellPPr)
        cellPPr->removeChildren(d.W("sectPr"));

    auto table = std::make_unique<Block>();
    table->kind = Block::Table;
    table->owner = before->owner;
    // The width used when the section gives no page size or margins, or when the margins leave
    // nothing of the page.
    int textWidth = 9360;
    if (d.bodySectPr) {
        const Node *pgSz = d.bodySectPr->child(d.W("pgSz"));
        const Node *pgMar = d.bodySectPr->child(d.W("pgMar"));
        if (pgSz && pgMar) {
            const int width = pgSz->attr(d.W("w")).toInt() - pgMar->attr(d.W("left")).toInt()
                - pgMar->attr(d.W("right")).toInt();
            if (width > 0)
                textWidth = width;
        }
    }
    // Whole division, so a remainder is left over: a page 11906 wide with margins of 1440 on both
    // sides leaves 9026, and four columns get 2256 each.
    const QString colWidth = QString::number(textWidth / columns);
    table->tblPr = MakeNode(d.W("tblPr"));
    SetChild(*table->tblPr, d.w, "tblW", kTblPrOrder)->attrs = {{d.W("w"), QStringLiteral("0")}, {d.W("type"), QStringLiteral("auto")}};
    Node *borders = SetChild(*table->tblPr, d.w, "tblBorders", kTblPrOrder);
    for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        borders->kids.push_back(MakeNode(d.W(side), {{d.W("val"), QStringLiteral("single")},
                                                     {d.W("sz"), QStringLiteral("4")},
                                                     {d.W("space"), QStringLiteral("0")},
                                                     {d.W("color"), QStringLiteral("auto")}}));
    // A fixed layout makes the widths given here hold; otherwise the columns would be fitted to
    // their content.
    SetChild(*table->tblPr, d.w, "tblLayout", kTblPrOrder)->setAttr(d.W("type"), QStringLiteral("fixed"));
    table->tblGrid = MakeNode(d.W("tblGrid"));
    for (int c = 0; c < columns; ++c)
        table->tblGrid->kids.push_back(MakeNode(d.W("gridCol"), {{d.W("w"), colWidth}}));
    for (int r = 0; r < rows; ++r) {
        auto row = std::make_unique<Row>();
        row->table = table.get();
        row->index = r;
        for (int c = 0; c < columns; ++c) {
            auto cell = std::make_unique<Cell>();
            cell->row = row.get();
            cell->index = c;
            cell->content.cell = cell.get();
            cell->tcPr = MakeNode(d.W("tcPr"));
            SetChild(*cell->tcPr, d.w, "tcW", kTcPrOrder)->attrs = {{d.W("w"), colWidth}, {d.W("type"), QStringLiteral("dxa")}};
            auto p = std::make_unique<Block>();
            p->kind = Block::Para;
            p->owner = &cell->content;
            // Each cell paragraph needs its own copy. With a shared node, aligning one cell would
            // align them all.
            p->pPr = cellPPr ? CloneNode(*cellPPr) : nullptr;
            cell->content.blocks.push_back(std::move(p));
            row->cells.push_back(std::move(cell));
        }
        table->rows.push_back(std::move(row));
    }
    // The address is taken before the table moves into the list. `owner` may be the content of a
    // cell, in which case the new table is nested.
    Block *raw = table.get();
    BlockList *owner = before->owner;
    owner->blocks.insert(owner->blocks.begin() + owner->indexOf(before) + 1, std::move(table));
    Block *first = raw->rows[0]->cells[0]->content.blocks[0].get();
    // A paragraph left with nothing but bookmarks becomes the table: its
    // bookmarks open the first cell.
    bool empty = true;
    for (const Item &it : before->items)
        empty = empty && it.isMarker();
    if (empty) {
        first->items = before->items;
        // Points still in the old paragraph are moved before it is removed, or they would refer to
        // a destroyed block.
        for (Point *q : d.live)
            if (q->para == before)
                *q = Point{first, 0, 0};
        e.removeBlock(before);
    }
    (void)after;
    // The insertion point goes behind bookmarks that open here, so text typed next lands inside
    // them. If the paragraph had text, the cell has no items and `lead` stays 0.
    int lead = 0;
    while (lead < int(first->items.size()) && first->items[size_t(lead)].kind == Item::BmStart)
        ++lead;
    d.start = d.end = Point{first, lead, 0};
    return Table(d_.get(), raw);
}

// Nested tables count too, so the total is the highest number TableAt accepts.
int Document::TableCount() const
{
    int n = 0;
    std::function<void(BlockList &)> count = [&](BlockList &list) {
        for (const auto &b : list.blocks)
            if (b->kind == Block::Table) {
                ++n;
                for (const auto &row : b->rows)
                    for (const auto &cell : row->cells)
                        count(cell->content);
            }
    };
    count(d_->body);
    return n;
}

// Numbers tables from 1 by where they begin: a table inside table 1 is table 2, and the next one
// in the body is 3. Zero and negative numbers match nothing and fail below.
Table Document::TableAt(int index) const
{
    int n = 0;
    Block *hit = nullptr;
    std::function<void(BlockList &)> find = [&](BlockList &list) {
        for (const auto &b : list.blocks)
            if (b->kind == Block::Table && !hit) {
                if (++n == index)
                    hit = b.get();
                for (const auto &row : b->rows)
                    for (const auto &cell : row->cells)
                        find(cell->content);
            }
    };
    find(d_->body);
    if (!hit)
        d_->fail(DocxError::Kind::Usage, QStringLiteral("The document %1 has no table %2.").arg(d_->shown()).arg(index));
    return Table(d_.get(), hit);
}

// Sections are closed by a paragraph carrying sectPr, apart from the last, whose properties belong
// to the body; hence the count starts at 1. Only top-level paragraphs are looked at.
int Document::SectionCount() const
{
    int n = 1;
    for (const auto &b : d_->body.blocks)
        if (b->kind == Block::Para && b->pPr && b->pPr->child(d_->W("sectPr")))
            ++n;
    return n;
}

// Ends the current section at the document's end and opens another with the same page setup, whose
// page numbers start again at 1. Returns the number of the new section.
int Document::AddSection()
{
    DocumentData &d = *d_;
    if (!d.bodySectPr) {
        d.bodySectPr = MakeNode(d.W("sectPr"));
        SetChild(*d.bodySectPr, d.w, "pgSz", kSectPrOrder)->attrs = {{d.W("w"), QStringLiteral("11906")}, {d.W("h"), QStringLiteral("16838")}};
        SetChild(*d.bodySectPr, d.w, "pgMar", kSectPrOrder)->attrs = {
            {d.W("top"), QStringLiteral("1440")},  {d.W("right"), QStringLiteral("1440")}, {d.W("bottom"), QStringLiteral("1440")},
            {d.W("left"), QStringLiteral("1440")}, {d.W("header"), QStringLiteral("708")}, {d.W("footer"), QStringLiteral("708")},
            {d.W("gutter"), QStringLiteral("0")}};
    }
    EnsureParagraph(d.body);
    Block *last = d.body.blocks.back().get();
    Node &pPr = pPrOf(d, last);
    pPr.removeChildren(d.W("sectPr"));
    *SetChild(pPr, d.w, "sectPr", kPPrOrder) = *CloneNode(*d.bodySectPr);
    // The new section starts as a copy, so that later changes to it leave the closed one alone.
    // Without a type element it begins on a new page, which is the format's default.
    NodePtr next = CloneNode(*d.bodySectPr);
    next->removeChildren(d.W("type"));
    SetChild(*next, d.w, "pgNumType", kSectPrOrder)->setAttr(d.W("start"), QStringLiteral("1"));
    d.bodySectPr = next;
    // The paragraph that opens the new section keeps the formatting but not the section mark,
    // which would close the new section right away.
    NodePtr newPPr = CloneNode(pPr);
    newPPr->removeChildren(d.W("sectPr"));
    d.editor->insertParagraphAfter(last, newPPr);
    return SectionCount();
}

// Appends the body of another file at the end of this document, wherever the selection stands.
// Bookmarks and relationship ids are rewritten in the loaded copy before its blocks are moved
// over. The file's final section properties are not taken, so its text falls under this document's
// last section.
void Document::InsertFile(const QString &path)
{
    DocumentData &d = *d_;
    std::unique_ptr<DocumentData> other = load(QFileInfo(path).absoluteFilePath(), d.limits);
    // Nodes carry their names with the prefix written out and are moved unchanged, so both files
    // must use the same prefix.
    if (other->w != d.w)
        d.fail(DocxError::Kind::Foreign,
               QStringLiteral("%1 cannot be inserted into %2: it writes its text under another prefix.")
                   .arg(other->shown(), d.shown()));
    // Bookmarks come in anew: fresh numbers, and a name present moves.
    std::map<int, int> ids;
    ForEachPara(other->body, [&](Block &p) {
        for (Item &it : p.items) {
            if (!it.isMarker())
                continue;
            // Both markers of a bookmark share an id and must get the same new one. If the counter
            // stands at 3, the first marker with id 0 takes 3, and its partner finds 3 in the map.
            if (!ids.count(it.id))
                ids[it.id] = d.nextBookmarkId++;
            if (it.kind == Item::BmStart)
                DeleteBookmark(it.text);
            it.id = ids[it.id];
        }
    });
    // Relationships the inserted text refers to.
    QString otherR;
    // The prefix for relationship attributes is looked up by its namespace, as a file may call it
    // something other than "r". If the root does not declare it, no attribute is rewritten.
    for (const auto &[k, v] : other->root->attrs)
        if (v == kNsR && k.startsWith(QLatin1StringView("xmlns:")))
            otherR = k.mid(6) + u':';
    std::map<QString, Relationship> otherRels;
    for (const Relationship &r : relationships(*other->docRels))
        otherRels[r.id] = r;
    std::map<QString, QString> mapped;
    QSet<const Node *> seen;
    std::function<void(Node &)> remap = [&](Node &n) {
        // Items of one run share their properties node, so a node can be met several times.
        // Rewriting twice could go wrong: if rId5 became rId7 and the file has an rId7 of its own,
        // the second pass would map it again.
        if (!seen.contains(&n)) {
            seen.insert(&n);
            for (auto &[k, v] : n.attrs) {
                if (otherR.isEmpty() || !k.startsWith(otherR) || !otherRels.count(v))
                    continue;
                if (!mapped.count(v)) {
                    const Relationship &r = otherRels[v];
                    QString newId;
                    // An external link has no part behind it, so its target is copied as it is,
                    // with the mode.
                    if (r.mode == QLatin1StringView("External")) {
                        newId = addRelationship(*d.docRels, r.type, r.target, r.mode);
                    } else {
                        const QString part = package::ResolvePartName(other->mainPart, r.target);
                        QString mine = part;
                        const QByteArray bytes = other->pkg->has(part) ? other->pkg->read(part) : QByteArray();
                        // A part of the same name is shared if its bytes are equal. If they
                        // differ, the incoming one gets a fresh name: "word/media/image1.png" is
                        // split at its last dot and becomes, for instance,
                        // "word/media/image11.png".
                        if (partExists(d, part)) {
                            const QByteArray have = d.added.count(part) ? d.added[part] : d.pkg->read(part);
                            if (have != bytes) {
                                const qsizetype dot = part.lastIndexOf(u'.');
                                mine = freshPartName(d, part.left(dot), part.mid(dot + 1));
                            }
                        }
                        // Skipped when the same part is already here, so inserting a letterhead
                        // twice does not store its picture twice.
                        if (mine != part || !partExists(d, mine)) {
                            d.added[mine] = bytes;
                            ensureContentType(d, mine, contentTypeOf(*other->contentTypes, part));
                        }
                        // An existing relationship of the same type to the same part is used
                        // again. Targets are resolved before comparing, because one part can be
                        // written relative or from the root.
                        for (const Relationship &have : relationships(*d.docRels))
                            if (have.type == r.type && have.mode.isEmpty()
                                && package::ResolvePartName(d.mainPart, have.target) == mine)
                                newId = have.id;
                        if (newId.isEmpty())
                            newId = addRelationship(*d.docRels, r.type, relativeTarget(d.mainPart, mine));
                    }
                    d.docRelsChanged = true;
                    // Remembered by the old id, so later references to it in the inserted text
                    // take the new id without handling the part again.
                    mapped[v] = newId;
                }
                v = mapped[v];
            }
        }
        for (const NodePtr &c : n.kids)
            remap(*c);
    };
    // Goes through properties, opaque content and cells of the loaded blocks. This has to happen
    // before they are moved, as afterwards they could not be told from the document's own.
    std::function<void(BlockList &)> walk = [&](BlockList &list) {
        for (const auto &b : list.blocks) {
            for (const NodePtr &n : {b->pPr, b->tblPr, b->node})
                if (n)
                    remap(*n);
            for (Item &it : b->items)
                for (const NodePtr &n : {it.rPr, it.node})
                    if (n)
                        remap(*n);
            for (const auto &row : b->rows) {
                if (row->trPr)
                    remap(*row->trPr);
                for (const auto &cell : row->cells) {
                    if (cell->tcPr)
                        remap(*cell->tcPr);
                    walk(cell->content);
                }
            }
        }
    };
    walk(other->body);
    // Namespaces the inserted text uses.
    for (const auto &[k, v] : other->root->attrs)
        if (k.startsWith(QLatin1StringView("xmlns")) && d.root->attr(k).isEmpty())
            d.root->attrs.emplace_back(k, v);

    EnsureParagraph(d.body);
    Block *last = d.body.blocks.back().get();
    // Whether the document ends in a paragraph with nothing but bookmarks. One carrying a section
    // mark does not qualify, since replacing it would remove a section.
    bool lastEmpty = last->kind == Block::Para && !(last->pPr && last->pPr->child(d.W("sectPr")));
    for (const Item &it : last->items)
        lastEmpty = lastEmpty && it.isMarker();
    // Before the empty last paragraph, so that the file's last one can take its place, or else
    // behind everything.
    const int at = lastEmpty ? int(d.body.blocks.size()) - 1 : int(d.body.blocks.size());
    std::vector<std::unique_ptr<Block>> moved;
    for (auto &b : other->body.blocks) {
        // Only the top-level blocks change lists. Blocks in cells point to the content of their
        // cell, which stays at its address when the table moves.
        b->owner = &d.body;
        moved.push_back(std::move(b));
    }
    const bool endsInParagraph = !moved.empty() && moved.back()->kind == Block::Para;
    Block *lastMoved = moved.empty() ? nullptr : moved.back().get();
    d.body.blocks.insert(d.body.blocks.begin() + at, std::make_move_iterator(moved.begin()),
                         std::make_move_iterator(moved.end()));
    // If the file ends in something other than a paragraph, the empty one stays behind it as the
    // document's last.
    if (lastEmpty && endsInParagraph) {
        // The inserted file's last paragraph takes the place of the empty one.
        for (const Item &it : last->items)
            lastMoved->items.push_back(it);
        if (last->pPr && !lastMoved->pPr)
            lastMoved->pPr = CloneNode(*last->pPr);
        // Points in the vanishing paragraph go to the end of the inserted text. This must be done
        // before the removal, which destroys the block they refer to.
        for (Point *q : d.live)
            if (q->para == last)
                *q = Point{lastMoved, int(lastMoved->items.size()), 0};
        d.editor->removeBlock(last);
    }
}

// Puts a picture, aligned right, into the first-page header of the first section. It touches
// several parts: the section's reference, the header, the header's relationships, the picture
// itself and the content types.
void Document::AddFirstPageHeaderPicture(const QString &picturePath)
{
    DocumentData &d = *d_;
    QImageReader probe(picturePath);
    const QByteArray format = probe.format().toLower();
    auto bad = [&](const QString &why) {
        d.fail(DocxError::Kind::Usage, QStringLiteral("The picture %1 cannot go into the header of %2: %3.")
                                           .arg(QDir::toNativeSeparators(picturePath), d.shown(), why));
    };
    // Comes before the test of the format, because a missing file also has no format and would be
    // reported as the wrong kind of picture.
    if (!QFileInfo(picturePath).isFile())
        bad(QStringLiteral("the file does not exist"));
    if (format != "jpeg" && format != "jpg" && format != "bmp")
        bad(QStringLiteral("it is not a JPEG or BMP picture"));
    QImage image;
    if (!probe.read(&image))
        bad(probe.errorString());
    QByteArray bytes;
    QString ext;
    // The picture has been decoded by now, so an unreadable file has already failed. A BMP is
    // stored as PNG, while a JPEG goes in byte for byte and is not compressed a second time.
    if (format == "bmp") {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        ext = QStringLiteral("png");
        ensureDefault(d, ext, QStringLiteral("image/png"));
    } else {
        QFile f(picturePath);
        if (!f.open(QIODevice::ReadOnly))
            bad(f.errorString());
        bytes = f.readAll();
        ext = QStringLiteral("jpeg");
        ensureDefault(d, ext, QStringLiteral("image/jpeg"));
    }
    // Resolution is stored in dots per metre, and an inch is 0.0254 m. A picture that gives none
    // is taken at 96 dots per inch.
    const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96.0;
    // Sizes are in units of 914400 to the inch. At 96 dots per inch a pixel is 9525 units, so a
    // picture 300 pixels wide gets 2857500.
    const QString cx = QString::number(qRound64(image.width() * 914400.0 / dpiX));
    const QString cy = QString::number(qRound64(image.height() * 914400.0 / dpiY));

    // The first section's properties.
    Node *sectPr = nullptr;
    // The first paragraph that closes a section holds the first section's properties. If there is
    // none, the document is a single section described by the body's own.
    for (const auto &b : d.body.blocks)
        if (!sectPr && b->kind == Block::Para && b->pPr)
            sectPr = b->pPr->child(d.W("sectPr"));
    if (!sectPr) {
        if (!d.bodySectPr)
            d.bodySectPr = MakeNode(d.W("sectPr"));
        sectPr = d.bodySectPr.get();
    }
    // Uses the prefix the root has for relationships and declares "r" only if there is none, as a
    // headerReference with an undeclared prefix would make the part unreadable.
    QString rPrefix;
    for (const auto &[k, v] : d.root->attrs)
        if (v == kNsR && k.startsWith(QLatin1StringView("xmlns:")))
            rPrefix = k.mid(6) + u':';
    if (rPrefix.isEmpty()) {
        d.root->attrs.emplace_back(QStringLiteral("xmlns:r"), kNsR);
        rPrefix = QStringLiteral("r:");
    }
    QString headerPart;
    for (const NodePtr &k : sectPr->kids)
        if (!k->isText && k->name == d.W("headerReference") && k->attr(d.W("type")) == QLatin1StringView("first"))
            for (const Relationship &r : relationships(*d.docRels))
                if (r.id == k->attr(rPrefix + QStringLiteral("id")))
                    headerPart = package::ResolvePartName(d.mainPart, r.target);
    PartReader read{d};
    NodePtr header;
    if (headerPart.isEmpty() || !partExists(d, headerPart)) {
        headerPart = freshPartName(d, d.mainPart.left(d.mainPart.lastIndexOf(u'/') + 1) + QStringLiteral("header"),
                                   QStringLiteral("xml"));
        header = MakeNode(d.W("hdr"), {{QStringLiteral("xmlns:") + d.w.chopped(1), kNsW}});
        if (d.w.isEmpty())
            header->attrs = {{QStringLiteral("xmlns"), kNsW}};
        header->kids.push_back(MakeNode(d.W("p")));
        const QString id = addRelationship(*d.docRels, kRelHeader, relativeTarget(d.mainPart, headerPart));
        d.docRelsChanged = true;
        ensureContentType(d, headerPart, kTypeHeader);
        auto ref = MakeNode(d.W("headerReference"), {{d.W("type"), QStringLiteral("first")}, {rPrefix + QStringLiteral("id"), id}});
        // Header references have to stand at the front of the section properties, before page size
        // and margins.
        sectPr->kids.insert(sectPr->kids.begin(), ref);
    } else if (auto it = d.partTrees.find(headerPart); it != d.partTrees.end()) {
        header = it->second;
    } else {
        header = read(headerPart);
    }
    // SaveAs writes the trees found in partTrees, so this entry is what brings the changes below
    // into the file.
    d.partTrees[headerPart] = header;
    // A header is a part of its own and may use another prefix than the main part, so names in it
    // are built with `hw`.
    const QString hw = header->name.contains(u':') ? header->name.left(header->name.indexOf(u':') + 1) : QString();
    Node *para = header->child(hw + QStringLiteral("p"));
    if (!para) {
        header->kids.push_back(MakeNode(hw + QStringLiteral("p")));
        para = header->kids.back().get();
    }
    Node *pPr = SetChild(*para, hw, "pPr", kPPrOrder);
    // pPr opens the paragraph.
    for (size_t i = 0; i < para->kids.size(); ++i)
        if (para->kids[i].get() == pPr && i != 0) {
            // The extra pointer keeps the node alive between erase and insert, and `pPr` stays
            // valid for the alignment set below.
            NodePtr keep = para->kids[i];
            para->kids.erase(para->kids.begin() + qsizetype(i));
            para->kids.insert(para->kids.begin(), keep);
            break;
        }
    SetChild(*pPr, hw, "jc", kPPrOrder)->setAttr(hw + QStringLiteral("val"), QStringLiteral("right"));

    const QString media = freshPartName(d, d.mainPart.left(d.mainPart.lastIndexOf(u'/') + 1) + QStringLiteral("media/headerpicture"), ext);
    d.added[media] = bytes;
    // An image id in a header is looked up in the header's relationships, not in those of the main
    // part, so the picture must be registered there.
    const QString headerRels = relsPartOf(headerPart);
    NodePtr rels;
    if (auto it = d.partTrees.find(headerRels); it != d.partTrees.end())
        rels = it->second;
    else
        rels = partExists(d, headerRels) ? read(headerRels) : emptyRels();
    d.partTrees[headerRels] = rels;
    const QString imageId = addRelationship(*rels, kRelImage, relativeTarget(headerPart, media));
    // The counter is shared by the whole process and starts at 1001, so pictures added one after
    // another get different ids.
    static int pictureId = 1000;
    const QString docPrId = QString::number(++pictureId);
    const QString name = QFileInfo(picturePath).fileName();
    auto n = [](const QString &nm, std::vector<std::pair<QString, QString>> a = {}) { return MakeNode(nm, std::move(a)); };
    auto run = n(hw + QStringLiteral("r"));
    auto drawing = n(hw + QStringLiteral("drawing"));
    // The drawing declares its namespaces on its own elements, so it does not matter which ones
    // the header's root declares.
    auto inl = n(QStringLiteral("wp:inline"), {{QStringLiteral("xmlns:wp"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")},
                                               {QStringLiteral("distT"), QStringLiteral("0")}, {QStringLiteral("distB"), QStringLiteral("0")},
                                               {QStringLiteral("distL"), QStringLiteral("0")}, {QStringLiteral("distR"), QStringLiteral("0")}});
    inl->kids.push_back(n(QStringLiteral("wp:extent"), {{QStringLiteral("cx"), cx}, {QStringLiteral("cy"), cy}}));
    inl->kids.push_back(n(QStringLiteral("wp:docPr"), {{QStringLiteral("id"), docPrId}, {QStringLiteral("name"), QStringLiteral("Picture ") + docPrId}}));
    auto graphic = n(QStringLiteral("a:graphic"), {{QStringLiteral("xmlns:a"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main")}});
    auto data = n(QStringLiteral("a:graphicData"), {{QStringLiteral("uri"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture")}});
    auto pic = n(QStringLiteral("pic:pic"), {{QStringLiteral("xmlns:pic"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture")}});
    auto nv = n(QStringLiteral("pic:nvPicPr"));
    nv->kids.push_back(n(QStringLiteral("pic:cNvPr"), {{QStringLiteral("id"), QStringLiteral("0")}, {QStringLiteral("name"), name}}));
    nv->kids.push_back(n(QStringLiteral("pic:cNvPicPr")));
    auto fill = n(QStringLiteral("pic:blipFill"));
    fill->kids.push_back(n(QStringLiteral("a:blip"), {{QStringLiteral("xmlns:r"), kNsR}, {QStringLiteral("r:embed"), imageId}}));
    auto stretch = n(QStringLiteral("a:stretch"));
    stretch->kids.push_back(n(QStringLiteral("a:fillRect")));
    fill->kids.push_back(stretch);
    auto sp = n(QStringLiteral("pic:spPr"));
    auto xfrm = n(QStringLiteral("a:xfrm"));
    xfrm->kids.push_back(n(QStringLiteral("a:off"), {{QStringLiteral("x"), QStringLiteral("0")}, {QStringLiteral("y"), QStringLiteral("0")}}));
    xfrm->kids.push_back(n(QStringLiteral("a:ext"), {{QStringLiteral("cx"), cx}, {QStringLiteral("cy"), cy}}));
    sp->kids.push_back(xfrm);
    auto geom = n(QStringLiteral("a:prstGeom"), {{QStringLiteral("prst"), QStringLiteral("rect")}});
    geom->kids.push_back(n(QStringLiteral("a:avLst")));
    sp->kids.push_back(geom);
    // The format fixes this order: identification, then the image fill, then the shape. The size
    // in the shape repeats the one in `wp:extent`.
    pic->kids = {nv, fill, sp};
    data->kids.push_back(pic);
    graphic->kids.push_back(data);
    inl->kids.push_back(graphic);
    drawing->kids.push_back(inl);
    run->kids.push_back(drawing);
    para->kids.push_back(run);
}

int Document::ParagraphCount() const
{
    int n = 0;
    ForEachPara(d_->body, [&](Block &) { ++n; });
    return n;
}

// Paragraphs count from 1 and include those in tables, as in ParagraphCount. The walk runs on past
// the match, so that `n` is the full count for the range test after it.
QString Document::ParagraphText(int index) const
{
    int n = 0;
    QString out;
    ForEachPara(d_->body, [&](Block &p) {
        if (++n == index)
            out = ItemsText(p.items, 0, int(p.items.size()), d_->w);
    });
    if (index < 1 || index > n)
        d_->fail(DocxError::Kind::Usage, QStringLiteral("The document %1 has no paragraph %2.").arg(d_->shown()).arg(index));
    return out;
}

QStringList Document::ParagraphTexts() const
{
    QStringList out;
    ForEachPara(d_->body, [&](Block &p) { out << ItemsText(p.items, 0, int(p.items.size()), d_->w); });
    return out;
}

void Document::Save()
{
    if (d_->fullName.isEmpty())
        d_->fail(DocxError::Kind::Usage, QStringLiteral("The new document from %1 has no file yet; save it under a name.").arg(d_->shown()));
    SaveAs(d_->fullName);
}

// Builds the full set of replaced parts in memory, and only then copies the source package with
// them. Errors are thrown, so returning means the file was written.
void Document::SaveAs(const QString &path)
{
    DocumentData &d = *d_;
    const QString target = QFileInfo(path).absoluteFilePath();
    // Starts from the added parts. Parts serialized below are stored under their names and take
    // precedence over added bytes of the same name.
    std::map<QString, QByteArray> replaced = d.added;
    {
        QByteArray xml;
        QXmlStreamWriter x(&xml);
        x.writeStartDocument(QStringLiteral("1.0"), true);
        x.writeStartElement(d.root->name);
        for (const auto &[k, v] : d.root->attrs)
            x.writeAttribute(k, v);
        BodyWriter writer(d.w);
        // The root's other children are written back as they were. The body is put together from
        // the blocks, because its own children were cleared on loading.
        for (const NodePtr &k : d.root->kids) {
            if (!k->isText && k->name == d.W("body")) {
                x.writeStartElement(k->name);
                for (const auto &[a, v] : k->attrs)
                    x.writeAttribute(a, v);
                for (const auto &b : d.body.blocks)
                    writer.block(x, *b);
                // The body's section properties have to be its last child, after all blocks.
                if (d.bodySectPr)
                    WriteNode(x, *d.bodySectPr);
                x.writeEndElement();
            } else {
                WriteNode(x, *k);
            }
        }
        x.writeEndElement();
        x.writeEndDocument();
        replaced[d.mainPart] = xml;
    }
    // Trees that did not change are not written, and their parts are copied from the source.
    if (d.contentTypesChanged)
        replaced[QStringLiteral("[Content_Types].xml")] = WriteXml(*d.contentTypes);
    if (d.docRelsChanged)
        replaced[relsPartOf(d.mainPart)] = WriteXml(*d.docRels);
    for (const auto &[name, tree] : d.partTrees)
        replaced[name] = WriteXml(*tree);
    const QString shownTarget = QDir::toNativeSeparators(target);
    package::SaveCopy(d.sourcePath, target, replaced, d.removed, [&](const QString &why) {
        throw DocxError(DocxError::Kind::WriteFailed, target,
                        QStringLiteral("The document %1 was not saved (%2); a file of that name is as it was before.")
                            .arg(shownTarget, why));
    });
    // Reached only after a successful save; when saving throws, the document keeps its former
    // name. sourcePath does not change, as the package it names remains the base for later saves.
    d.fullName = target;
}

// ---- Selection -------------------------------------------------------------------

int Selection::Start() const
{
    return d_->editor->positionOf(d_->start);
}

int Selection::End() const
{
    return d_->editor->positionOf(d_->end);
}

// Moving the start beyond the end pulls the end along to an insertion point. Together with SetEnd
// this keeps the start from lying after the end, which the walks from start to end need.
void Selection::SetStart(int position)
{
    d_->start = d_->editor->pointAt(position);
    if (Start() > End())
        d_->end = d_->start;
}

// The counterpart of SetStart: an end placed before the start takes the start with it.
void Selection::SetEnd(int position)
{
    d_->end = d_->editor->pointAt(position);
    if (End() < Start())
        d_->start = d_->end;
}

QString Selection::Text() const
{
    QString out;
    const Point &s = d_->start, &e = d_->end;
    for (Block *p = s.para; p;) {
        const std::vector<Item> &items = p->items;
        int from = p == s.para ? s.item : 0;
        const int to = p == e.para ? e.item : int(items.size());
        if (p == s.para && s.offset > 0 && from < int(items.size())) {
            // A start inside a text gives the rest of that item, or only the piece up to the end
            // if both are in it: in "hello", offsets 1 and 3 give "el". The item is then passed
            // over so it is not added again.
            out += items[size_t(from)].text.mid(s.offset, p == e.para && e.item == from ? e.offset - s.offset : -1);
            ++from;
        }
        out += ItemsText(items, from, to, d_->w);
        if (p == e.para) {
            if (e.offset > 0 && e.item < int(items.size()) && !(p == s.para && s.item == e.item))
                out += items[size_t(e.item)].text.left(e.offset);
            break;
        }
        out += u'\r';
        p = NextPara(p);
    }
    return out;
}

// Replaces the selection with the text and leaves an insertion point after it. Plain characters
// are gathered into one item as long as possible, while breaks, tabs and paragraph ends cut the
// gathering off.
void Selection::TypeText(const QString &text)
{
    DocumentData &d = *d_;
    Editor &e = *d.editor;
    NodePtr base;
    if (!(d.start == d.end)) {
        // The properties are fetched before erasing, since they come from the content about to go.
        // The point lies one item further so that it is the first selected item that counts, not
        // the one before it.
        base = e.typingProperties(Point{d.start.para, d.start.item + 1, 0});
        e.eraseContent(d.start, d.end);
    } else {
        base = e.typingProperties(d.start);
    }
    d.end = d.start;
    // The bold setting is laid over the properties only if SetBold was called; otherwise the text
    // looks like its surroundings.
    const NodePtr rPr = d.bold ? e.withBold(base, *d.bold) : base;
    QString pending;
    // Writes the gathered characters as one item. An empty `pending` returns at once, so it can be
    // called freely and creates no empty text.
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        const int at = e.materialize(d.start);
        Item it;
        it.kind = Item::Text;
        it.text = pending;
        it.rPr = rPr;
        e.insert(d.start.para, at, std::move(it), true);
        pending.clear();
    };
    auto put = [&](Item::Kind kind) {
        // What was typed before the break or tab must go in first, or the order would be turned
        // round.
        flush();
        const int at = e.materialize(d.start);
        Item it;
        it.kind = kind;
        it.rPr = rPr;
        e.insert(d.start.para, at, std::move(it), true);
    };
    // Walks over UTF-16 units. A surrogate is kept only beside its partner, and other control
    // characters are skipped, because XML cannot hold them; the ones with a meaning are caught by
    // the branches before.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            // A carriage return followed by a line feed is one paragraph end, not two: "a\r\nb"
            // gives two paragraphs.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            flush();
            const int at = e.materialize(d.start);
            e.split(d.start.para, at);
        } else if (c == u'\v') {
            put(Item::Break);
        } else if (c == u'\t') {
            put(Item::Tab);
        } else if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF
                   || (c.isHighSurrogate() && !(i + 1 < text.size() && text[i + 1].isLowSurrogate()))
                   || (c.isLowSurrogate() && !(i > 0 && text[i - 1].isHighSurrogate()))) {
            // Not a character a document can hold.
        } else {
            pending += c;
        }
    }
    flush();
    d.end = d.start;
}

void Selection::TypeParagraph()
{
    // Takes the way through TypeText, so a selection is replaced by the new paragraph end as with
    // any typing.
    TypeText(QStringLiteral("\r"));
}

void Selection::ClearText()
{
    if (!(d_->start == d_->end))
        d_->editor->eraseContent(d_->start, d_->end);
    d_->end = d_->start;
}

// Only records the setting for text typed later; text already selected does not change.
void Selection::SetBold(bool bold)
{
    d_->bold = bold;
}

// A recorded setting wins over the formatting at the start of the selection, so the answer matches
// what TypeText would write next.
bool Selection::Bold() const
{
    if (d_->bold)
        return *d_->bold;
    const NodePtr r = d_->editor->typingProperties(d_->start);
    return r && r->child(d_->W("b")) && r->child(d_->W("b"))->attr(d_->W("val")) != QLatin1StringView("0");
}

void Selection::SetAlignment(Alignment alignment)
{
    // Indexed by the enum's value, so the order must follow Alignment. The format's word for
    // justified text is "both".
    static const char *const names[] = {"left", "center", "right", "both"};
    for (Block *p : selectedParagraphs(*d_))
        SetChild(pPrOf(*d_, p), d_->w, "jc", kPPrOrder)
            ->setAttr(d_->W("val"), QString::fromLatin1(names[int(alignment)]));
}

void Selection::ClearTabStops()
{
    for (Block *p : selectedParagraphs(*d_))
        if (p->pPr)
            p->pPr->removeChildren(d_->W("tabs"));
}

// Adds the stop to the selected paragraphs, keeping the others they have. A stop at the same
// position is replaced.
void Selection::AddTabStop(double points, TabAlignment alignment, TabLeader leader)
{
    static const char *const kinds[] = {"left", "center", "right", "decimal"};
    const QString pos = twips(points);
    for (Block *p : selectedParagraphs(*d_)) {
        Node *tabs = SetChild(pPrOf(*d_, p), d_->w, "tabs", kPPrOrder);
        std::erase_if(tabs->kids, [&](const NodePtr &k) { return k->attr(d_->W("pos")) == pos; });
        auto tab = MakeNode(d_->W("tab"), {{d_->W("val"), QString::fromLatin1(kinds[int(alignment)])},
                                           {d_->W("leader"), leader == TabLeader::Dots ? QStringLiteral("dot") : QStringLiteral("none")},
                                           {d_->W("pos"), pos}});
        // Stops are kept in ascending order: with 720 and 2880 present, a stop at 72 points is
        // 1440 and goes between them. Positions are compared as numbers, since as text "1440"
        // would sort before "720".
        size_t at = 0;
        while (at < tabs->kids.size() && tabs->kids[at]->attr(d_->W("pos")).toLongLong() < pos.toLongLong())
            ++at;
        tabs->kids.insert(tabs->kids.begin() + qsizetype(at), tab);
    }
}

// Adds a paragraph with the same formatting after the one where the selection ends; the selection
// itself does not move.
void Selection::AddParagraph()
{
    Block *last = d_->end.para;
    // Copied before the section mark is dealt with, so the copy has it too. One of the two must
    // then lose it, or a section would be added.
    NodePtr pPr = last->pPr ? CloneNode(*last->pPr) : nullptr;
    Block *added = d_->editor->insertParagraphAfter(last, pPr);
    // A section still ends after its last paragraph.
    if (last->pPr && last->pPr->child(d_->W("sectPr")))
        last->pPr->removeChildren(d_->W("sectPr"));
    else if (added->pPr)
        added->pPr->removeChildren(d_->W("sectPr"));
}

// Moves by paragraphs and leaves an insertion point. Forward counts from the end of the selection
// and backward from its start; zero leaves the selection alone.
void Selection::MoveParagraphs(int count)
{
    DocumentData &d = *d_;
    if (count > 0) {
        Block *p = d.end.para;
        for (int i = 0; i < count; ++i) {
            Block *next = NextPara(p);
            if (!next) {
                // When the paragraphs run out, the point goes to the end of the last one instead
                // of its start.
                d.start = d.end = Point{p, int(p->items.size()), 0};
                return;
            }
            p = next;
        }
        d.start = d.end = Point{p, 0, 0};
    } else if (count < 0) {
        Block *p = d.start.para;
        // Bookmark markers take no part here: a point with only markers before it counts as
        // standing at the paragraph's start.
        bool atStart = d.start.offset == 0;
        for (int i = 0; i < d.start.item && atStart; ++i)
            atStart = p->items[size_t(i)].isMarker();
        // Going to the start of the current paragraph uses up one step. From the middle, -1 stays
        // in the same paragraph; from its start, -1 reaches the one before.
        int steps = -count - (atStart ? 0 : 1);
        while (steps-- > 0)
            if (Block *prev = PrevPara(p))
                p = prev;
        d.start = d.end = Point{p, 0, 0};
    }
}

bool Selection::InTable() const
{
    return d_->start.para->owner->cell != nullptr;
}

// Selects the content of the next cell along the row, then of the first cell in the row below.
// Typing afterwards replaces that content, which allows a table to be filled cell by cell.
void Selection::NextCell()
{
    DocumentData &d = *d_;
    Cell *cell = d.start.para->owner->cell;
    if (!cell)
        d.fail(DocxError::Kind::Usage,
               QStringLiteral("The selection in %1 is not in a table; it cannot move to the next cell.").arg(d.shown()));
    Row *row = cell->row;
    Block *table = row->table;
    Cell *next = nullptr;
    if (cell->index + 1 < int(row->cells.size()))
        next = row->cells[size_t(cell->index + 1)].get();
    else if (row->index + 1 < int(table->rows.size()))
        next = table->rows[size_t(row->index + 1)]->cells.front().get();
    else {
        // From the last cell a row is appended, formatted as the last one.
        const Row &last = *table->rows.back();
        auto added = std::make_unique<Row>();
        added->table = table;
        // The index is the count before adding, so it matches the row's later place, as the
        // paragraph walks require.
        added->index = int(table->rows.size());
        added->trPr = last.trPr ? CloneNode(*last.trPr) : nullptr;
        for (const NodePtr &x : last.extras)
            added->extras.push_back(CloneNode(*x));
        for (const auto &c : last.cells) {
            auto nc = std::make_unique<Cell>();
            nc->row = added.get();
            nc->index = int(added->cells.size());
            nc->content.cell = nc.get();
            nc->tcPr = c->tcPr ? CloneNode(*c->tcPr) : nullptr;
            auto p = std::make_unique<Block>();
            p->kind = Block::Para;
            p->owner = &nc->content;
            // Only the formatting of the cell's first paragraph is copied. The new cell has one
            // empty paragraph, however much text the cell above holds.
            Block *first = FirstPara(c->content.blocks.front().get());
            if (first && first->pPr)
                p->pPr = CloneNode(*first->pPr);
            nc->content.blocks.push_back(std::move(p));
            added->cells.push_back(std::move(nc));
        }
        // Taken before the row is moved into the table. The cell is allocated on its own, so the
        // pointer still holds afterwards.
        next = added->cells.front().get();
        table->rows.push_back(std::move(added));
    }
    Block *first = FirstPara(next->content.blocks.front().get());
    Block *lastPara = LastPara(next->content.blocks.back().get());
    if (!first)
        first = lastPara;
    d.start = Point{first, 0, 0};
    d.end = Point{lastPara, int(lastPara->items.size()), 0};
}

// ---- Table -------------------------------------------------------------------

int Table::RowCount() const
{
    return int(block_->rows.size());
}

// Counts the cells of the first row only; other rows may have more or fewer. A table without rows
// has no columns.
int Table::ColumnCount() const
{
    return block_->rows.empty() ? 0 : int(block_->rows.front()->cells.size());
}

void Table::SetLeftIndent(double points)
{
    if (!block_->tblPr)
        block_->tblPr = MakeNode(d_->W("tblPr"));
    SetChild(*block_->tblPr, d_->w, "tblInd", kTblPrOrder)->attrs = {{d_->W("w"), twips(points)}, {d_->W("type"), QStringLiteral("dxa")}};
}

// Replaces the table's border settings for all six kinds of line. To switch them off, each side is
// written as "nil", because leaving it out would let borders from a table style show.
void Table::SetBordersEnabled(bool enabled)
{
    if (!block_->tblPr)
        block_->tblPr = MakeNode(d_->W("tblPr"));
    Node *borders = SetChild(*block_->tblPr, d_->w, "tblBorders", kTblPrOrder);
    borders->kids.clear();
    for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        if (enabled)
            borders->kids.push_back(MakeNode(d_->W(side), {{d_->W("val"), QStringLiteral("single")},
                                                           {d_->W("sz"), QStringLiteral("4")},
                                                           {d_->W("space"), QStringLiteral("0")},
                                                           {d_->W("color"), QStringLiteral("auto")}}));
        else
            borders->kids.push_back(MakeNode(d_->W(side), {{d_->W("val"), QStringLiteral("nil")}}));
    }
    // Borders set on a cell override those of the table, so they are removed for the new setting
    // to reach all cells.
    for (const auto &row : block_->rows)
        for (const auto &cell : row->cells)
            if (cell->tcPr)
                cell->tcPr->removeChildren(d_->W("tcBorders"));
}

// Sets the width in the grid as well as in the cells, so that the two do not contradict each
// other. Columns count from 1 and are checked against the first row.
void Table::SetColumnWidth(int column, double points)
{
    if (column < 1 || column > ColumnCount())
        d_->fail(DocxError::Kind::Usage, QStringLiteral("The table in %1 has no column %2.").arg(d_->shown()).arg(column));
    const QString w = twips(points);
    if (block_->tblGrid) {
        int i = 0;
        for (const NodePtr &k : block_->tblGrid->kids)
            if (!k->isText && ++i == column)
                k->setAttr(d_->W("w"), w);
    }
    for (const auto &row : block_->rows) {
        // A row with fewer cells has nothing in this column and is passed over; indexing it would
        // run past its end.
        if (column > int(row->cells.size()))
            continue;
        Cell &cell = *row->cells[size_t(column - 1)];
        if (!cell.tcPr)
            cell.tcPr = MakeNode(d_->W("tcPr"));
        SetChild(*cell.tcPr, d_->w, "tcW", kTcPrOrder)->attrs = {{d_->W("w"), w}, {d_->W("type"), QStringLiteral("dxa")}};
    }
}

// Row and column count from 1, and the column is checked against that very row, as rows may differ
// in length. The row is tested first, so the lookup of its cells cannot go out of range.
QString Table::CellText(int row, int column) const
{
    if (row < 1 || row > RowCount() || column < 1 || column > int(block_->rows[size_t(row - 1)]->cells.size()))
        d_->fail(DocxError::Kind::Usage, QStringLiteral("The table in %1 has no cell (%2, %3).").arg(d_->shown()).arg(row).arg(column));
    QStringList parts;
    // Paragraphs of a table nested in the cell are part of its text. A cell with two paragraphs
    // "a" and "b" gives "a", a carriage return and "b".
    ForEachPara(block_->rows[size_t(row - 1)]->cells[size_t(column - 1)]->content,
                [&](Block &p) { parts << ItemsText(p.items, 0, int(p.items.size()), d_->w); });
    return parts.join(u'\r');
}

} // namespace zarn::docx
