#pragma once
// The word processor as the letters drive it: an application holding open
// documents, the active one's selection, "visible" (the saved letters handed
// to the desktop) and quit; and the helper that the letter builders share,
// with its operations under their own names.

#include <zarn/docx/Document.h>

#include <memory>
#include <vector>

namespace zarn::docx {

class WordApplication {
public:
    WordApplication();
    ~WordApplication();
    WordApplication(const WordApplication &) = delete;
    WordApplication &operator=(const WordApplication &) = delete;

    // Documents.Add(Template) and Documents.Open(FileName); the document
    // becomes the active one.
    Document &AddDocument(const QString &templatePath);
    Document &OpenDocument(const QString &path);
    // Documents.Count.
    int DocumentsCount() const;
    // ActiveDocument; null when none is open.
    Document *ActiveDocument() const;
    // The active document's selection; refused when none is open.
    Selection &ActiveSelection();
    // Visible := True: every open document that has a file is shown
    // (ShowDocument), once.
    void SetVisible(bool visible);
    bool Visible() const;
    // Quit(SaveChanges): with true every document that has a file is saved
    // in place first; then all are closed.
    void Quit(bool saveChanges);

private:
    std::vector<std::unique_ptr<Document>> documents_;
    Document *active_ = nullptr;
    bool visible_ = false;
};

// The shared helper of the letter builders. Failures propagate as
// DocxError; a missing bookmark is no error.
class TWordHelper {
public:
    explicit TWordHelper(WordApplication &application) : app_(application) {}

    Document &NewDocument(const QString &templatePath);
    Document &OpenDocument(const QString &path);
    bool SelectBookmark(Document &doc, const QString &name);
    bool SelectBookmark(const QString &name);
    void DeleteBookmark(Document &doc, const QString &name);
    void DeleteBookmark(const QString &name);
    // The table replaces the selection; the insertion point stands in its first cell.
    Table AddTable(Document &doc, quint16 columns, quint16 rows);
    Table AddTable(quint16 columns, quint16 rows);
    void NextCell();
    // Format codes 12 (.docx) and 0 (.doc) both write the .docx format: it
    // is the one format this writer knows, and word processors open it
    // whatever the name.
    void SaveDocumentAs(Document &doc, const QString &path, quint8 format);
    void SaveActiveDocumentAs(const QString &path, quint8 format);
    void Quit(bool saveChanges);

private:
    Document &active();
    WordApplication &app_;
};

} // namespace zarn::docx
