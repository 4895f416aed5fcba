/*
 * Converts between a QTextDocument and RTF, covering fonts, sizes, bold, italic, underline,
 * alignment, indents and bullets. WriteRichText walks the blocks and their fragments, gathers the
 * font table on the way and puts it in front of the body at the end. ReadRichText hands the text
 * to a Reader, which passes over it once: character state is stacked by group, paragraph state is
 * kept apart, and text waits in runs until the paragraph ends. Indents are twips in the file and
 * points in the document, 20 twips to the point.
 */
#include "zarn/cm/RichText.h"

#include <QFont>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>
#include <utility>
#include <vector>

namespace zarn::cm {

namespace {

// Rounds to the nearest twip: 43 points become 860, and 0.33 becomes 7.
int twips(double points)
{
    return int(std::lround(points * 20));
}

QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\tab ");
        else if (c == QChar::LineSeparator || c == QLatin1Char('\n'))
            out += QStringLiteral("\\line ");
        else if (u > 127)
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        else
            out += c;
    }
    return out;
}

QString familyOf(const QTextCharFormat &cf, const QFont &fallback)
{
    const QStringList families = cf.fontFamilies().toStringList();
    return families.isEmpty() || families.first().isEmpty() ? fallback.family() : families.first();
}

} // namespace

QString WriteRichText(const QTextDocument &doc)
{
    QStringList fonts;
    // Gives a family its number in order of first use. The position in the list is the N of \fN in
    // the body and in the font table, so entries must not be sorted or removed.
    const auto fontIndex = [&fonts](const QString &family) {
        qsizetype i = fonts.indexOf(family);
        if (i < 0) {
            fonts << family;
            i = fonts.size() - 1;
        }
        return int(i);
    };
    const QFont base = doc.defaultFont();
    QString body;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // \pard clears what the previous paragraph set, so each block writes its alignment and
        // indents in full. Reader also takes it as the sign that a paragraph has begun.
        body += QStringLiteral("\\pard");
        const Qt::Alignment h = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (h & Qt::AlignHCenter)
            body += QStringLiteral("\\qc");
        else if (h & Qt::AlignRight)
            body += QStringLiteral("\\qr");
        else if (h & Qt::AlignJustify)
            body += QStringLiteral("\\qj");
        else
            body += QStringLiteral("\\ql");
        body += QStringLiteral("\\fi%1\\li%2\\ri%3")
                    .arg(twips(bf.textIndent()))
                    .arg(twips(bf.leftMargin()))
                    .arg(twips(bf.rightMargin()));
        // Reader recognises the bullet by the word pnlvlblt, even though it stands in a group
        // marked \* that is otherwise skipped.
        if (b.textList())
            body += QStringLiteral("{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}");
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            // A fragment without a point size of its own takes the document's default. \fs counts
            // half points, so 10.5 is written as 21.
            const double size = cf.fontPointSize() > 0 ? cf.fontPointSize() : base.pointSizeF();
            // Each fragment is a group of its own, so its closing brace ends bold, italic and
            // underline and no switching off is needed.
            body += QStringLiteral("{\\f%1\\fs%2").arg(fontIndex(familyOf(cf, base))).arg(int(std::lround(size * 2)));
            if (cf.fontWeight() >= QFont::Bold)
                body += QStringLiteral("\\b");
            if (cf.fontItalic())
                body += QStringLiteral("\\i");
            if (cf.fontUnderline())
                body += QStringLiteral("\\ul");
            // The blank ends the last control word and is not part of the text.
            body += QLatin1Char(' ') + escaped(f.text()) + QLatin1Char('}');
        }
        // \par stands between blocks and not after the last one, where it would end the paragraph
        // before the file does.
        if (b.next().isValid())
            body += QStringLiteral("\\par\n");
    }
    // A document without text has used no font, yet \deff0 needs an entry 0 to point at.
    if (fonts.isEmpty())
        fonts << base.family();
    QString out = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        out += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(escaped(fonts[i]));
    out += QStringLiteral("}\n") + body + QStringLiteral("}\n");
    return out;
}

bool LooksLikeRichText(const QString &text)
{
    return text.trimmed().startsWith(QStringLiteral("{\\rtf"));
}

namespace {

// Formatting that belongs to a group: copied at an opening brace and restored at the closing one.
// As dest is part of it, a font table or a skipped group ends with its own brace.
struct CharState {
    bool bold = false, italic = false, underline = false;
    int font = 0;
    double size = 12;
    enum Dest { Text, FontTable, Skip } dest = Text;
};

// Formatting of the current paragraph, with indents in twips. It is not stacked, so a closing
// brace leaves it alone; it lasts over following paragraphs until \pard resets it.
struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int fi = 0, li = 0, ri = 0;
    bool bullet = false;
};

class Reader {
public:
    // Text and document are held by reference and must outlive the Reader.
    Reader(const QString &rtf, QTextDocument &doc) : s_(rtf), doc_(doc), cur_(&doc) {}

    void run()
    {
        doc_.clear();
        cur_ = QTextCursor(&doc_);
        std::vector<CharState> stack;
        CharState st;
        int fontNumber = 0;
        QString fontName;
        qsizetype i = 0;
        int skipChars = 0;
        while (i < s_.size()) {
            const QChar c = s_[i];
            if (c == QLatin1Char('{')) {
                stack.push_back(st);
                ++i;
                continue;
            }
            if (c == QLatin1Char('}')) {
                // Also accepts a last font name that was closed by the brace without a semicolon.
                if (st.dest == CharState::FontTable && !fontName.trimmed().isEmpty())
                    fonts_[fontNumber] = fontName.trimmed();
                fontName.clear();
                // A closing brace without an opening one ends the reading; what was gathered so
                // far is still flushed below.
                if (stack.empty())
                    break;
                st = stack.back();
                stack.pop_back();
                ++i;
                continue;
            }
            // Raw line breaks mean nothing in RTF. The writer's newline after \par therefore adds
            // no text.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                ++i;
                continue;
            }
            if (c != QLatin1Char('\\')) {
                ++i;
                if (skipChars > 0) {
                    --skipChars;
                    continue;
                }
                // In the font table, text up to a semicolon is a name: {\f1\fnil Arial;} stores
                // Arial under 1.
                if (st.dest == CharState::FontTable) {
                    if (c == QLatin1Char(';')) {
                        fonts_[fontNumber] = fontName.trimmed();
                        fontName.clear();
                    } else {
                        fontName += c;
                    }
                } else if (st.dest == CharState::Text) {
                    text(QString(c), st);
                }
                continue;
            }
            // A control symbol or word.
            ++i;
            if (i >= s_.size())
                break;
            const QChar n = s_[i];
            if (!n.isLetter()) {
                ++i;
                if (n == QLatin1Char('\'')) {
                    // The two hex digits are taken as the character's code directly, so \'e9 gives
                    // U+00E9.
                    const QChar ch(ushort(s_.mid(i, 2).toUShort(nullptr, 16)));
                    i += 2;
                    if (skipChars > 0) {
                        --skipChars;
                        continue;
                    }
                    if (st.dest == CharState::Text)
                        text(QString(ch), st);
                } else if (n == QLatin1Char('*')) {
                    // Skips the rest of the group, whatever destination it names; only the bullet
                    // word is still noticed.
                    st.dest = CharState::Skip;
                } else if (n == QLatin1Char('~')) {
                    if (st.dest == CharState::Text)
                        text(QString(QChar(0xA0)), st);
                } else if (n == QLatin1Char('\\') || n == QLatin1Char('{') || n == QLatin1Char('}')) {
                    if (st.dest == CharState::Text)
                        text(QString(n), st);
                }
                continue;
            }
            const qsizetype start = i;
            while (i < s_.size() && s_[i].isLetter())
                ++i;
            const QString word = s_.mid(start, i - start);
            bool hasArg = false;
            int arg = 0;
            const qsizetype argStart = i;
            if (i < s_.size() && (s_[i] == QLatin1Char('-') || s_[i].isDigit())) {
                ++i;
                while (i < s_.size() && s_[i].isDigit())
                    ++i;
                // A minus sign without digits doesn't convert and counts as 0.
                arg = s_.mid(argStart, i - argStart).toInt();
                hasArg = true;
            }
            // A single blank after a control word belongs to the word. A second one would be text.
            if (i < s_.size() && s_[i] == QLatin1Char(' '))
                ++i;
            // Must come before the test for Skip, because the word normally stands inside a
            // skipped group.
            if (word == QLatin1String("pnlvlblt")) {
                para_.bullet = true;
                continue;
            }
            if (st.dest == CharState::Skip)
                continue;
            // Words such as \fnil are read whole and so are not mistaken for \f with its number.
            if (st.dest == CharState::FontTable) {
                if (word == QLatin1String("f"))
                    fontNumber = arg;
                continue;
            }
            if (word == QLatin1String("fonttbl"))
                st.dest = CharState::FontTable;
            else if (word == QLatin1String("colortbl") || word == QLatin1String("stylesheet") || word == QLatin1String("info")
                     || word == QLatin1String("pict") || word == QLatin1String("pntext") || word == QLatin1String("header")
                     || word == QLatin1String("footer") || word == QLatin1String("listtext"))
                st.dest = CharState::Skip;
            else if (word == QLatin1String("par"))
                flush(true);
            else if (word == QLatin1String("pard")) {
                // Remembers that a paragraph was begun, so that an empty last one is kept by
                // flush.
                para_ = ParaState();
                opened_ = true;
            }
            else if (word == QLatin1String("plain"))
                st = CharState{false, false, false, 0, 12, st.dest};
            else if (word == QLatin1String("b"))
                st.bold = !hasArg || arg != 0;
            else if (word == QLatin1String("i"))
                st.italic = !hasArg || arg != 0;
            else if (word == QLatin1String("ul"))
                st.underline = !hasArg || arg != 0;
            else if (word == QLatin1String("ulnone"))
                st.underline = false;
            else if (word == QLatin1String("f"))
                st.font = arg;
            else if (word == QLatin1String("fs"))
                st.size = arg / 2.0;
            else if (word == QLatin1String("ql"))
                para_.align = Qt::AlignLeft;
            else if (word == QLatin1String("qc"))
                para_.align = Qt::AlignHCenter;
            else if (word == QLatin1String("qr"))
                para_.align = Qt::AlignRight;
            else if (word == QLatin1String("qj"))
                para_.align = Qt::AlignJustify;
            else if (word == QLatin1String("fi"))
                para_.fi = arg;
            else if (word == QLatin1String("li"))
                para_.li = arg;
            else if (word == QLatin1String("ri"))
                para_.ri = arg;
            else if (word == QLatin1String("tab"))
                text(QStringLiteral("\t"), st);
            else if (word == QLatin1String("line"))
                text(QString(QChar::LineSeparator), st);
            else if (word == QLatin1String("u")) {
                // Turns the signed number back into its 16-bit code: -3913 becomes 61623, which is
                // U+F0B7.
                text(QString(QChar(ushort(qint16(arg)))), st);
                skipChars = 1;
            }
        }
        // The last paragraph has no \par behind it and is still waiting in runs_.
        flush(false);
        doc_.setModified(false);
    }

private:
    // Adds text to the waiting paragraph and joins it to the previous run when the formats are
    // equal, as the main loop delivers single characters. A font number missing from the table
    // falls back to the document's default family.
    void text(const QString &t, const CharState &st)
    {
        QTextCharFormat cf;
        cf.setFontFamilies(QStringList{fonts_.value(st.font, doc_.defaultFont().family())});
        cf.setFontPointSize(st.size);
        cf.setFontWeight(st.bold ? QFont::Bold : QFont::Normal);
        cf.setFontItalic(st.italic);
        cf.setFontUnderline(st.underline);
        if (!runs_.empty() && runs_.back().second == cf)
            runs_.back().first += t;
        else
            runs_.emplace_back(t, cf);
    }

    // Writes the waiting runs as one block. For "\pard a\par \pard b" the call at \par formats the
    // block the document already has and inserts "a"; the call at the end inserts a second block
    // for "b".
    void flush(bool paragraphEnds)
    {
        // At the end only a paragraph begun since the last \par counts (one of
        // ours, even when empty); a file ending in \par has none left.
        if (!paragraphEnds && runs_.empty() && !first_ && !opened_)
            return;
        opened_ = false;
        QTextBlockFormat bf;
        bf.setAlignment(para_.align);
        bf.setTextIndent(para_.fi / 20.0);
        bf.setLeftMargin(para_.li / 20.0);
        bf.setRightMargin(para_.ri / 20.0);
        // A cleared document still holds one empty block. The first paragraph uses it, as
        // inserting would leave an empty line on top.
        if (first_)
            cur_.setBlockFormat(bf);
        else
            cur_.insertBlock(bf);
        // A bullet following a bulleted block joins that block's list, so neighbouring bullets
        // form one list instead of one each.
        if (para_.bullet) {
            QTextBlock prev = cur_.block().previous();
            if (!first_ && prev.isValid() && prev.textList() && prev.textList()->format().style() == QTextListFormat::ListDisc)
                prev.textList()->add(cur_.block());
            else
                cur_.createList(QTextListFormat::ListDisc);
        }
        // Cleared only after the list step, which still asks whether this is the first paragraph.
        first_ = false;
        for (const auto &[t, cf] : runs_)
            cur_.insertText(t, cf);
        runs_.clear();
    }

    const QString &s_;
    QTextDocument &doc_;
    QTextCursor cur_;
    QMap<int, QString> fonts_;
    ParaState para_;
    // Text of the paragraph being read, with its formats. It can't be inserted at once, because
    // alignment and indents may still change before \par.
    std::vector<std::pair<QString, QTextCharFormat>> runs_;
    bool first_ = true;
    bool opened_ = false;
};

} // namespace

void ReadRichText(const QString &rtf, QTextDocument &doc)
{
    Reader(rtf, doc).run();
}

} // namespace zarn::cm
