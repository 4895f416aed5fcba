#pragma once
// Our own word-processing documents (.docx), made from a template (.dotx,
// .docx, or their macro-enabled kin, whose code is never carried over) or
// opened, filled through a selection as a word processor's automation fills
// them, and saved as .docx. Every part the writer does not touch (styles,
// numbering, pictures, fields, headers) is kept byte for byte.
//
// Positions count as the word processor counts them: one for each character,
// tab, line break and picture, one for each paragraph mark (a cell's last
// mark is its end-of-cell mark) and one for the end of each table row.

#include <zarn/package/Package.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace zarn::docx {

class DocxError : public std::runtime_error {
public:
    enum class Kind {
        NotFound,    // the file does not exist or cannot be read
        Foreign,     // not a Word package: a binary .doc or .dot, another zip, anything else
        Damaged,     // a package cut short, or a part that is not well-formed
        Encrypted,   // protected by a password
        TooLarge,    // over one of the caps
        Dtd,         // a part declares a DTD or uses an entity
        WriteFailed, // the save could not be completed
        Usage,       // a call the document cannot carry out (not in a table, a bad bookmark name)
    };
    DocxError(Kind kind, const QString &path, const QString &message)
        : std::runtime_error(message.toStdString()), kind_(kind), path_(path), message_(message) {}
    Kind kind() const { return kind_; }
    const QString &path() const { return path_; }
    const QString &message() const { return message_; }

private:
    Kind kind_;
    QString path_;
    QString message_;
};

struct Limits {
    qint64 maxFileBytes = 256ll << 20;
    package::Caps caps;
};

enum class Alignment { Left, Center, Right, Justify };
enum class TabAlignment { Left, Center, Right, Decimal };
enum class TabLeader { Spaces, Dots };

class Document;
struct DocumentData;
struct Block;

// A table of the document; valid while the document lives.
class Table {
public:
    int RowCount() const;
    int ColumnCount() const;
    // Rows.LeftIndent, in points (negative reaches into the left margin).
    void SetLeftIndent(double points);
    // Borders.Enable: false takes every border off the table and its cells.
    void SetBordersEnabled(bool enabled);
    // Columns.Item(column).Width, in points; column counts from 1.
    void SetColumnWidth(int column, double points);
    // The text of cell (row, column), both from 1, paragraphs joined by "\r".
    QString CellText(int row, int column) const;

private:
    friend class Document;
    friend class Selection;
    Table(DocumentData *d, Block *b) : d_(d), block_(b) {}
    DocumentData *d_;
    Block *block_;
};

// The document's one selection: a range from Start to End (equal for an
// insertion point). Typing replaces the range.
class Selection {
public:
    int Start() const;
    int End() const;
    // Setting the start past the end moves the end with it.
    void SetStart(int position);
    void SetEnd(int position);
    QString Text() const;
    // TypeText: "\v" is a line break, "\r" (or "\n", or "\r\n") a new
    // paragraph with the same properties, "\t" a tab; other control
    // characters are dropped. Text never becomes markup.
    void TypeText(const QString &text);
    void TypeParagraph();
    // Selection.Text := empty.
    void ClearText();
    // Font.Bold: for what is typed next, until set again.
    void SetBold(bool bold);
    bool Bold() const;
    // Paragraphs.Alignment of every paragraph the selection touches.
    void SetAlignment(Alignment alignment);
    // Paragraphs.TabStops.ClearAll (ParagraphFormat.TabStops.ClearAll alike).
    void ClearTabStops();
    // Paragraphs.TabStops.Add(position in points, alignment, leader).
    void AddTabStop(double points, TabAlignment alignment = TabAlignment::Left, TabLeader leader = TabLeader::Spaces);
    // Paragraphs.Add: an empty paragraph after the selection's last one; the
    // selection stays.
    void AddParagraph();
    // Move(wdParagraph, count): forward to the start of the count-th next
    // paragraph, or back to the start of this one and then earlier ones.
    void MoveParagraphs(int count);
    // MoveRight(wdCell): the next cell's content; from the last cell of the
    // table a new row is appended (formatted as the last) and its first cell taken.
    void NextCell();
    bool InTable() const;

private:
    friend class Document;
    explicit Selection(DocumentData *d) : d_(d) {}
    DocumentData *d_;
};

class Document {
public:
    // Documents.Add(Template): a new document from a .dotx, .dotm, .docx or
    // .docm file, its content type turned to a document's, macros left out.
    static std::unique_ptr<Document> FromTemplate(const QString &templatePath, const Limits &limits = {});
    // FileNew without a template: an empty document of one A4 page.
    static std::unique_ptr<Document> New(const Limits &limits = {});
    // Documents.Open: an existing document to change and save in place.
    static std::unique_ptr<Document> Open(const QString &path, const Limits &limits = {});
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // The file it was opened from or last saved to; empty for a new document.
    QString FullName() const;
    Selection &selection();

    // Bookmarks: names compared without regard to case.
    bool BookmarkExists(const QString &name) const;
    // Selects the bookmark's range; false (selection untouched) when absent.
    bool SelectBookmark(const QString &name);
    // The bookmark goes, its text stays; nothing when absent.
    void DeleteBookmark(const QString &name);
    // GoTo(What = bookmark, Name): the insertion point at the bookmark's
    // start; false (selection untouched) when absent.
    bool GoToBookmark(const QString &name);
    // Bookmarks.Add(name, Selection.Range); a bookmark of that name elsewhere moves here.
    void AddBookmark(const QString &name);
    QStringList BookmarkNames() const;
    QString BookmarkText(const QString &name) const;

    // Tables.Add(Selection.Range, rows, columns): the table replaces the
    // selection, the insertion point stands in cell (1,1).
    Table AddTable(int columns, int rows);
    int TableCount() const;
    Table TableAt(int index) const; // from 1

    // Sections.Add at the end, the new section's page numbers starting at 1
    // (primary header and footer); answers the new section count.
    int AddSection();
    int SectionCount() const;
    // InsertFile into the last section's range: the file's body with its
    // bookmarks (a name already present moves to the inserted copy).
    void InsertFile(const QString &path);
    // Sections(1).Headers(first page).Range: right-aligned, with the picture
    // (JPEG kept as it is, BMP stored as PNG) added at its end.
    void AddFirstPageHeaderPicture(const QString &picturePath);

    // Paragraphs.Count and Paragraphs.Item(index).Range.Text (without the mark).
    int ParagraphCount() const;
    QString ParagraphText(int index) const; // from 1
    QStringList ParagraphTexts() const;

    // Save: in place (an opened document, or one saved before).
    void Save();
    // SaveAs: always the .docx format, whatever the name.
    void SaveAs(const QString &path);

private:
    Document();
    std::unique_ptr<DocumentData> d_;
    Selection selection_;
};

// "Word left visible": the saved file opened with the desktop's program for
// it. Under ZARN_PROMPT_SCRIPT nothing is launched: the file is recorded
// (ShownDocuments, and a line in ZARN_PROMPT_LOG when set). A hook set by
// tests replaces both. When the desktop has no program for it, the handler
// the program installed is told the file (nothing else is done without one).
void ShowDocument(const QString &path);
void SetShowDocumentHook(std::function<void(const QString &path)> hook);
QStringList ShownDocuments();
void SetDocumentNotOpenedHandler(std::function<void(const QString &path)> handler);

// A file or folder handed to the desktop's program for it; false when no
// program took it. Tests may replace the opener (null restores the desktop).
bool OpenOnDesktop(const QString &path);
void SetDesktopOpener(std::function<bool(const QString &path)> opener);

} // namespace zarn::docx
