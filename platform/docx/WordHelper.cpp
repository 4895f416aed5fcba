/*
 * Keeps the open documents with a pointer to the active one, and gives letter builders short calls
 * on them. Adding or opening a document makes it active; helper calls that name no document fetch
 * it through active(), which throws when there is none. Quit destroys the documents, which ends
 * every reference handed out before.
 */
#include <zarn/docx/WordHelper.h>

namespace zarn::docx {

WordApplication::WordApplication() = default;
WordApplication::~WordApplication() = default;

Document &WordApplication::AddDocument(const QString &templatePath)
{
    // If this throws, nothing was added and the former document stays active. The vector holds
    // pointers, so references given out earlier survive its growth.
    documents_.push_back(Document::FromTemplate(templatePath));
    active_ = documents_.back().get();
    return *active_;
}

Document &WordApplication::OpenDocument(const QString &path)
{
    documents_.push_back(Document::Open(path));
    active_ = documents_.back().get();
    return *active_;
}

int WordApplication::DocumentsCount() const
{
    return int(documents_.size());
}

Document *WordApplication::ActiveDocument() const
{
    return active_;
}

Selection &WordApplication::ActiveSelection()
{
    if (!active_)
        throw DocxError(DocxError::Kind::Usage, QString(), QStringLiteral("No document is open, so there is no selection."));
    return active_->selection();
}

void WordApplication::SetVisible(bool visible)
{
    // Acts only on the change from hidden to visible: a second call with true shows nothing again,
    // and a document first saved after that call is not shown by it.
    if (visible && !visible_)
        for (const auto &doc : documents_)
            if (!doc->FullName().isEmpty())
                ShowDocument(doc->FullName());
    visible_ = visible;
}

bool WordApplication::Visible() const
{
    return visible_;
}

void WordApplication::Quit(bool saveChanges)
{
    // Saving comes before clearing, so a Save that throws leaves the documents open. One that has
    // no file is dropped unsaved.
    if (saveChanges)
        for (const auto &doc : documents_)
            if (!doc->FullName().isEmpty())
                doc->Save();
    documents_.clear();
    active_ = nullptr;
    visible_ = false;
}

Document &TWordHelper::active()
{
    if (Document *doc = app_.ActiveDocument())
        return *doc;
    throw DocxError(DocxError::Kind::Usage, QString(), QStringLiteral("No document is open."));
}

Document &TWordHelper::NewDocument(const QString &templatePath)
{
    return app_.AddDocument(templatePath);
}

Document &TWordHelper::OpenDocument(const QString &path)
{
    return app_.OpenDocument(path);
}

bool TWordHelper::SelectBookmark(Document &doc, const QString &name)
{
    return doc.BookmarkExists(name) && doc.SelectBookmark(name);
}

bool TWordHelper::SelectBookmark(const QString &name)
{
    return SelectBookmark(active(), name);
}

void TWordHelper::DeleteBookmark(Document &doc, const QString &name)
{
    doc.DeleteBookmark(name);
}

void TWordHelper::DeleteBookmark(const QString &name)
{
    DeleteBookmark(active(), name);
}

// Columns come before rows, and both are quint16, so swapped arguments would compile unnoticed.
Table TWordHelper::AddTable(Document &doc, quint16 columns, quint16 rows)
{
    return doc.AddTable(columns, rows);
}

Table TWordHelper::AddTable(quint16 columns, quint16 rows)
{
    return AddTable(active(), columns, rows);
}

void TWordHelper::NextCell()
{
    active().selection().NextCell();
}

void TWordHelper::SaveDocumentAs(Document &doc, const QString &path, quint8)
{
    doc.SaveAs(path);
}

void TWordHelper::SaveActiveDocumentAs(const QString &path, quint8 format)
{
    SaveDocumentAs(active(), path, format);
}

void TWordHelper::Quit(bool saveChanges)
{
    app_.Quit(saveChanges);
}

} // namespace zarn::docx
