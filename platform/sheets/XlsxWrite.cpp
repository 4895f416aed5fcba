// Saving written cells into an .xlsx / .xlsm package: each written sheet is
// rewritten where its cells change and copied as it was everywhere else; a
// dropped formula leaves the calculation chain; every other part is copied
// unchanged. The result goes to a temporary file in the workbook's folder
// that replaces the workbook by a rename, so a failure leaves it intact.

#include "Internal.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zarn::sheets {

namespace {

// Works one character at a time, so the ampersand of an escape it has just added is never escaped
// again. The result fits both element text and attribute values in double quotes, the only kind
// written here, which is why an apostrophe can stay as it is.
QString xmlEscaped(const QString &s)
{
    QString out;
    out.reserve(s.size() + 8);
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Keeps the colon, so callers can put the result straight in front of a local name: "x:sheetData"
// gives "x:", and plain "sheetData" gives an empty string.
QString prefixOf(QStringView qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(u':');
    return colon < 0 ? QString() : qualifiedName.left(colon + 1).toString();
}

// What the rewrite of one sheet found and did.
struct SheetRewrite {
    QString xml;
    QSet<QString> formulaCells;  // written cells that held a formula
    // Filled only from formulas that carry a "ref" attribute. When it is not empty, saveXlsx runs
    // a second pass with these ids to drop the formulas that depended on them.
    QSet<QString> sharedMasters; // shared-formula ids whose first cell was written
};

// Merges two ordered sequences in one pass: the sheet's XML and its edits, sorted by row and then
// column. Stretches of the source are copied as text instead of being written anew from parsed
// tokens, so whatever is not edited keeps its exact spelling. An object serves one run, since the
// run uses up the edit iterator and moves the output away.
class SheetRewriter {
public:
    SheetRewriter(WorkbookData &book, const Sheet::Data &sheet, const QString &xml, const QSet<QString> &stripShared)
        : book_(book), sheet_(sheet), xml_(xml), strip_(stripShared), it_(sheet.edits.begin()),
          end_(sheet.edits.end())
    {
    }

    SheetRewrite run()
    {
        QXmlStreamReader r(xml_);
        out_.reserve(xml_.size() + 1024);
        while (!r.atEnd()) {
            const auto token = r.readNext();
            if (token == QXmlStreamReader::DTD)
                book_.checkToken(r, sheet_.part);
            else if (token == QXmlStreamReader::StartElement)
                startElement(r);
            else if (token == QXmlStreamReader::EndElement)
                endElement(r);
        }
        book_.checkEnd(r, sheet_.part);
        // Closing the cell table writes every edit still waiting, so edits can be left here only
        // if no sheetData element was met.
        if (it_ != end_)
            book_.fail(SheetError::Kind::Damaged,
                       QStringLiteral("The workbook %1 is damaged: sheet \"%2\" has no cell table.")
                           .arg(book_.shownPath(), sheet_.name));
        copyTo(xml_.size());
        result_.xml = std::move(out_);
        return std::move(result_);
    }

private:
    // Brings the output up to `pos` in the source. Code that replaces something first copies to
    // its start, then appends the new text, then sets copied_ past the old text, which is thereby
    // left out. A position already passed does nothing.
    void copyTo(qsizetype pos)
    {
        if (pos > copied_) {
            out_ += QStringView(xml_).mid(copied_, pos - copied_);
            copied_ = pos;
        }
    }

    // `end` is the offset just past a tag's closing bracket. XML forbids a raw opening bracket
    // inside attribute values, so the nearest one backwards is where this tag starts.
    qsizetype tagStart(qsizetype end) const { return xml_.lastIndexOf(u'<', end - 1); }

    // `kept` holds the attributes of the cell being replaced, or null for a cell the sheet did not
    // have. Passing them on keeps the style index, and so the formatting; a new cell gets none.
    QString newCell(int row, int column, const QXmlStreamAttributes *kept, const CellEdit &edit) const
    {
        QString s = u'<' + prefix_ + QStringLiteral("c r=\"") + CellAddressText(row, column) + u'"';
        if (kept) {
            for (const QXmlStreamAttribute &a : *kept) {
                const QStringView n = a.qualifiedName();
                // The address is written afresh above, the type follows the new value, and the two
                // metadata indexes described the old content, so none of the four may carry over.
                if (n == u"r" || n == u"t" || n == u"cm" || n == u"vm")
                    continue;
                s += u' ' + n.toString() + QStringLiteral("=\"") + xmlEscaped(a.value().toString()) + u'"';
            }
        }
        // Text is stored inside the cell, so the shared string table needs no change. The space
        // attribute keeps leading and trailing blanks from being dropped by readers.
        if (edit.isText) {
            s += QStringLiteral(" t=\"inlineStr\"><") + prefix_ + QStringLiteral("is><") + prefix_
                + QStringLiteral("t xml:space=\"preserve\">") + xmlEscaped(EncodeXmlEscapes(edit.text)) + QStringLiteral("</")
                + prefix_ + QStringLiteral("t></") + prefix_ + QStringLiteral("is></") + prefix_ + QStringLiteral("c>");
        } else {
            // 17 significant digits are enough for any finite double to read back as the same
            // value; 0.1 is written as 0.10000000000000001.
            s += QStringLiteral("><") + prefix_ + QStringLiteral("v>") + QString::number(edit.number, 'g', 17)
                + QStringLiteral("</") + prefix_ + QStringLiteral("v></") + prefix_ + QStringLiteral("c>");
        }
        return s;
    }

    // New cells of `row` before `beforeColumn`.
    QString cellsOf(int row, int beforeColumn)
    {
        QString s;
        // Uses up the edits it writes. The limit is exclusive, so an edit at `beforeColumn` itself
        // stays for the caller to handle as a replacement; INT_MAX takes the rest of the row.
        while (it_ != end_ && it_->first.first == row && it_->first.second < beforeColumn) {
            s += newCell(row, it_->first.second, nullptr, it_->second);
            ++it_;
        }
        return s;
    }

    // New rows before `beforeRow`.
    QString rowsBefore(int beforeRow)
    {
        QString s;
        // Each turn writes one whole row, and cellsOf moves the iterator past it, which ends the
        // loop. With edits in rows 3, 5 and 8 and a limit of 6, rows 3 and 5 are written and 8
        // waits.
        while (it_ != end_ && it_->first.first < beforeRow) {
            const int row = it_->first.first;
            s += u'<' + prefix_ + QStringLiteral("row r=\"") + QString::number(row) + QStringLiteral("\">")
                + cellsOf(row, INT_MAX) + QStringLiteral("</") + prefix_ + QStringLiteral("row>");
        }
        return s;
    }

    // Looks at the next edit only. That suffices because edits come in row order and rowsBefore
    // has already used up those of earlier rows.
    bool editsInRow(int row) const { return it_ != end_ && it_->first.first == row; }

    static QString withoutSpans(QString tag)
    {
        // the row's column span is a hint that new cells would make wrong
        static const QRegularExpression spans(QStringLiteral("\\s+spans\\s*=\\s*\"[^\"]*\""));
        return tag.remove(spans);
    }

    void startElement(QXmlStreamReader &r)
    {
        const QStringView name = r.name();
        const qsizetype end = r.characterOffset();
        const qsizetype start = tagStart(end);
        // The reader reports an empty element as a start and an end, both from one tag. The slash
        // has to be looked for in the text, because such a tag must be opened up before anything
        // can go inside it.
        const bool selfClosing = end >= 2 && xml_[end - 2] == u'/';
        if (name == u"dimension" && !inData_) {
            // The used range grows to take in the written cells.
            const QString ref = r.attributes().value(QLatin1StringView("ref")).toString();
            // A range of one cell has no colon, so its first and last corner are the same item.
            // For "B2:D5" and an edit in A7 the result is "A2:D7".
            const QStringList corners = ref.split(u':');
            const auto first = ParseCellAddress(corners.value(0));
            const auto last = ParseCellAddress(corners.value(corners.size() - 1));
            if (!first || !last || sheet_.edits.empty())
                return;
            int top = first->row, left = first->column, bottom = last->row, right = last->column;
            for (const auto &[at, edit] : sheet_.edits) {
                top = std::min(top, at.first), bottom = std::max(bottom, at.first);
                left = std::min(left, at.second), right = std::max(right, at.second);
            }
            const QString grown = CellAddressText(top, left) + u':' + CellAddressText(bottom, right);
            const QString tag = xml_.mid(start, end - start);
            const qsizetype at = tag.indexOf(QStringLiteral("\"") + ref + u'"');
            // Returning without touching copied_ leaves the original tag to be copied along with
            // the text that follows it.
            if (at < 0 || grown == ref)
                return;
            copyTo(start);
            out_ += tag.left(at + 1) + grown + tag.mid(at + 1 + ref.size());
            copied_ = end;
        } else if (name == u"sheetData") {
            prefix_ = prefixOf(r.qualifiedName());
            inData_ = true;
            if (selfClosing) {
                copyTo(start);
                QString tag = xml_.mid(start, end - start);
                tag.chop(2);
                out_ += tag.trimmed() + u'>' + rowsBefore(INT_MAX) + QStringLiteral("</") + prefix_
                    + QStringLiteral("sheetData>");
                copied_ = end;
                // The reader still reports an end for this empty element; with the flag cleared,
                // endElement ignores it and does not write the rows again.
                inData_ = false;
            }
        } else if (inData_ && name == u"row") {
            const QStringView ref = r.attributes().value(QLatin1StringView("r"));
            // The row number is optional in the format; a row without one follows the row before
            // it. row_ starts at 0, so a first row without a number is row 1.
            const int row = ref.isEmpty() ? row_ + 1 : ref.toInt();
            copyTo(start);
            out_ += rowsBefore(row);
            row_ = row;
            column_ = 0;
            // Only a row that receives edits has its tag changed. An empty one is opened and gets
            // all its cells here, so its end finds no edit left to write.
            if (editsInRow(row)) {
                QString tag = withoutSpans(xml_.mid(start, end - start));
                if (selfClosing) {
                    tag.chop(2);
                    tag = tag.trimmed() + u'>' + cellsOf(row, INT_MAX) + QStringLiteral("</") + prefix_
                        + QStringLiteral("row>");
                }
                out_ += tag;
                copied_ = end;
            }
        } else if (inData_ && name == u"c") {
            const QXmlStreamAttributes attributes = r.attributes();
            const QStringView ref = attributes.value(QLatin1StringView("r"));
            const auto address = ref.isEmpty() ? std::nullopt : ParseCellAddress(ref);
            column_ = address ? address->column : column_ + 1;
            // The next edit lies in another row or further right, so this cell needs nothing and
            // will be copied with its surroundings.
            if (!editsInRow(row_) || it_->first.second > column_)
                return;
            copyTo(start);
            out_ += cellsOf(row_, column_);
            // New cells to the left may have been all there was to do. With edits in C4 and E4 and
            // existing cells D4 and E4, reaching D4 writes C4 and leaves D4 alone; reaching E4
            // replaces it.
            if (!editsInRow(row_) || it_->first.second != column_)
                return;
            // Replace the whole cell: its value, type and formula go.
            bool formula = false;
            if (!selfClosing) {
                int depth = 1;
                // Reads up to the cell's own end tag, counting nested elements, so the main loop
                // never sees the old content. A parse error also ends the loop and is left to the
                // check at the end of run.
                while (depth > 0 && !r.atEnd()) {
                    r.readNext();
                    if (r.isStartElement()) {
                        ++depth;
                        if (r.name() == u"f") {
                            formula = true;
                            const auto fa = r.attributes();
                            // In a shared formula the first cell carries the range and the formula
                            // text; the others name only its id.
                            if (fa.value(QLatin1StringView("t")) == u"shared" && fa.hasAttribute(QLatin1StringView("ref")))
                                result_.sharedMasters.insert(fa.value(QLatin1StringView("si")).toString());
                        }
                    } else if (r.isEndElement()) {
                        --depth;
                    }
                }
            } else {
                r.readNext(); // the empty element's end
            }
            const qsizetype cellEnd = selfClosing ? end : r.characterOffset();
            if (formula)
                result_.formulaCells.insert(CellAddressText(row_, column_));
            out_ += newCell(row_, column_, &attributes, it_->second);
            copied_ = cellEnd;
            ++it_;
        } else if (inData_ && name == u"f" && !strip_.isEmpty()) {
            // A cell that shared its formula with a written first cell keeps
            // its saved value and loses the formula it can no longer find.
            const auto fa = r.attributes();
            // Formulas with a range are passed over: they are first cells that were not written
            // and still hold their own text.
            if (fa.value(QLatin1StringView("t")) == u"shared" && !fa.hasAttribute(QLatin1StringView("ref"))
                && strip_.contains(fa.value(QLatin1StringView("si")).toString())) {
                copyTo(start);
                if (selfClosing)
                    r.readNext();
                else
                    r.skipCurrentElement();
                copied_ = selfClosing ? end : r.characterOffset();
            }
        }
    }

    void endElement(QXmlStreamReader &r)
    {
        if (!inData_)
            return;
        const QStringView name = r.name();
        const qsizetype end = r.characterOffset();
        // Edits still waiting at the end of a row lie to the right of its last cell, so they go
        // just before the closing tag.
        if (name == u"row" && editsInRow(row_)) {
            copyTo(tagStart(end));
            out_ += cellsOf(row_, INT_MAX);
        } else if (name == u"sheetData") {
            copyTo(tagStart(end));
            out_ += rowsBefore(INT_MAX);
            inData_ = false;
        }
    }

    // These four are references, so the workbook, sheet, XML text and id set must outlive the call
    // to run.
    WorkbookData &book_;
    const Sheet::Data &sheet_;
    const QString &xml_;
    const QSet<QString> &strip_;
    std::map<std::pair<int, int>, CellEdit>::const_iterator it_, end_;
    QString out_;
    // Source offset up to which the text has been either copied or deliberately replaced; it only
    // moves forward.
    qsizetype copied_ = 0;
    QString prefix_;
    bool inData_ = false;
    int row_ = 0, column_ = 0;
    SheetRewrite result_;
};

// The calculation chain without the entries of `cells` (by sheet id); null
// when nothing changes, empty when no entry is left.
std::optional<QByteArray> chainWithout(WorkbookData &book, const QString &part,
                                       const QHash<int, QSet<QString>> &cells)
{
    const QString xml = QString::fromUtf8(book.readPart(part));
    QXmlStreamReader r(xml);
    QString kept, prefix;
    qsizetype rootEnd = -1;
    int sheet = 0;
    int removed = 0;
    while (!r.atEnd()) {
        r.readNext();
        book.checkToken(r, part);
        if (!r.isStartElement())
            continue;
        if (r.name() == u"calcChain") {
            rootEnd = r.characterOffset();
            prefix = prefixOf(r.qualifiedName());
            continue;
        }
        if (r.name() != u"c")
            continue;
        const auto a = r.attributes();
        // An entry without a sheet id belongs to the sheet of the entry before it, so the last id
        // seen carries over, even from an entry that is then removed. If A1 with id 1 goes, a
        // following B1 without an id is written with id 1.
        if (a.hasAttribute(QLatin1StringView("i")))
            sheet = a.value(QLatin1StringView("i")).toInt();
        const QString ref = a.value(QLatin1StringView("r")).toString();
        if (cells.value(sheet).contains(ref)) {
            ++removed;
            continue;
        }
        // Each kept entry names its sheet, since one it leaned on may be gone.
        QString entry = u'<' + prefix + QStringLiteral("c r=\"") + xmlEscaped(ref) + QStringLiteral("\" i=\"")
            + QString::number(sheet) + u'"';
        for (const QXmlStreamAttribute &at : a)
            if (at.qualifiedName() != u"r" && at.qualifiedName() != u"i")
                entry += u' ' + at.qualifiedName().toString() + QStringLiteral("=\"") + xmlEscaped(at.value().toString()) + u'"';
        kept += entry + QStringLiteral("/>");
    }
    book.checkEnd(r, part);
    // Null lets the caller leave the part out of the replacements, so it is copied byte for byte.
    if (removed == 0 || rootEnd < 0)
        return std::nullopt;
    if (kept.isEmpty())
        return QByteArray();
    return (xml.left(rootEnd) + kept + QStringLiteral("</") + prefix + QStringLiteral("calcChain>")).toUtf8();
}

} // namespace

void WorkbookData::saveXlsx()
{
    const QFileInfo before(path);
    // Edits were made against the file as it was opened; merging them into a different one would
    // lose the other program's changes. This comes first, before any part is read for rewriting.
    if (!before.exists() || before.size() != fileSize || before.lastModified() != fileModified)
        fail(SheetError::Kind::Changed,
             QStringLiteral("The workbook %1 was changed by another program after it was opened here; "
                            "nothing was saved.")
                 .arg(shownPath()));

    std::map<QString, QByteArray> replaced;
    QSet<QString> removedParts;
    QHash<int, QSet<QString>> formulaCells; // by sheet id
    for (const auto &s : sheets) {
        Sheet::Data &sheet = *s->d_;
        if (sheet.edits.empty())
            continue;
        // Decoded before parsing, so that the offsets the reader reports index this same string
        // and can be used to cut it.
        const QString xml = QString::fromUtf8(readPart(sheet.part));
        // The empty set is a temporary that the rewriter holds by reference; it lives to the end
        // of this statement, so run has to be called within it.
        SheetRewrite done = SheetRewriter(*this, sheet, xml, {}).run();
        if (!done.sharedMasters.isEmpty()) {
            const QSet<QString> masters = done.sharedMasters;
            const QSet<QString> formulas = done.formulaCells;
            // The ids are complete only once the whole sheet has been read, hence a second pass.
            // It starts again from the original XML and applies the same edits, this time also
            // stripping the dependent formulas.
            done = SheetRewriter(*this, sheet, xml, masters).run();
            done.formulaCells = formulas;
        }
        replaced[sheet.part] = done.xml.toUtf8();
        if (!done.formulaCells.isEmpty())
            formulaCells[sheet.sheetId] = done.formulaCells;
    }
    if (!formulaCells.isEmpty() && !calcChainPart.isEmpty() && hasPart(calcChainPart)) {
        const std::optional<QByteArray> chain = chainWithout(*this, calcChainPart, formulaCells);
        if (chain && chain->isEmpty())
            removedParts.insert(calcChainPart);
        else if (chain)
            replaced[calcChainPart] = *chain;
    }
    if (removedParts.contains(calcChainPart)) {
        // No formula is left to calculate: the chain goes with its references.
        const QString types = QString::fromUtf8(readPart(QStringLiteral("[Content_Types].xml")));
        QString t = types;
        t.remove(QRegularExpression(QStringLiteral("<Override\\b[^>]*PartName=\"/")
                                    + QRegularExpression::escape(calcChainPart) + QStringLiteral("\"[^>]*/>")));
        replaced[QStringLiteral("[Content_Types].xml")] = t.toUtf8();
        const qsizetype slash = workbookPart.lastIndexOf(u'/');
        // The relationships of a part sit in a "_rels" folder beside it: "xl/workbook.xml" gives
        // "xl/_rels/workbook.xml.rels". Without a slash the folder part is empty and the path
        // starts at "_rels/".
        const QString relsPart = workbookPart.left(slash + 1) + QStringLiteral("_rels/") + workbookPart.mid(slash + 1)
            + QStringLiteral(".rels");
        QString rels = QString::fromUtf8(readPart(relsPart));
        // Matched by relationship type rather than target, so it does not matter how the target
        // path is written.
        rels.remove(QRegularExpression(QStringLiteral("<Relationship\\b[^>]*Type=\"[^\"]*/calcChain\"[^>]*/>")));
        replaced[relsPart] = rels.toUtf8();
    }

    auto writeFailed = [&](const QString &why) {
        fail(SheetError::Kind::WriteFailed,
             QStringLiteral("The workbook %1 was not saved (%2); it is as it was before.").arg(shownPath(), why));
    };

    package::SaveCopy(path, path, replaced, removedParts, writeFailed);

    // Read on from the saved file.
    archive->reopen();
    // Takes over the size and time of the file just saved; otherwise the check at the top would
    // take this save for another program's change and refuse the next one.
    fileSize = archive->fileSize();
    fileModified = archive->fileModified();
    // Comes last, since the tests above look the part up by this name. Once cleared, a later save
    // skips the calculation chain.
    if (removedParts.contains(calcChainPart))
        calcChainPart.clear();
}

} // namespace zarn::sheets
