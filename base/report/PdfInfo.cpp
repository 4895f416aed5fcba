/*
 * Adds document information to a finished PDF by appending to it, without touching the bytes
 * already there. It reads the last trailer for the object count, the root and the old information
 * entries, merges the new entries in, and writes one new object with its own cross-reference
 * section and trailer. The offsets written are positions in the whole file, so they rest on the
 * old size plus what has been appended so far.
 */
#include "PdfInfo.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace zarn::reportdetail {

namespace {

// A text string of any characters: UTF-16 with its byte-order mark, in hex.
QByteArray pdfText(const QString &text)
{
    // Each UTF-16 unit becomes four hex digits after the mark: "A" gives <FEFF0041>. A character
    // beyond the basic plane is two units and gives eight digits.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

} // namespace

bool SetPdfDocumentInfo(const QString &path, const QList<QPair<QString, QString>> &entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray pdf = file.readAll();

    // The last cross-reference table and its trailer.
    static const QRegularExpression startxref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    // The pattern is anchored to the end, so the last 64 bytes are enough. The captured number is
    // the offset of the old table and becomes /Prev below.
    const auto end = startxref.match(QString::fromLatin1(pdf.right(64)));
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (!end.hasMatch() || trailerAt < 0)
        return false;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, pdf.lastIndexOf("startxref") - trailerAt));
    static const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootRe(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression infoRe(QStringLiteral("/Info\\s+(\\d+)\\s+(\\d+)\\s+R"));
    const auto size = sizeRe.match(trailer);
    const auto root = rootRe.match(trailer);
    if (!size.hasMatch() || !root.hasMatch())
        return false;

    // The writer's own entries, kept unless replaced.
    QList<QPair<QByteArray, QByteArray>> info;
    if (const auto old = infoRe.match(trailer); old.hasMatch()) {
        const QByteArray head = old.captured(1).toLatin1() + ' ' + old.captured(2).toLatin1() + " obj";
        // The leading newline keeps a search for "5 0 obj" from stopping inside "15 0 obj".
        const qsizetype at = pdf.lastIndexOf("\n" + head);
        const qsizetype open = at < 0 ? -1 : pdf.indexOf("<<", at);
        const qsizetype close = open < 0 ? -1 : pdf.indexOf("endobj", open);
        if (close > 0) {
            const QString dict = QString::fromLatin1(pdf.mid(open + 2, pdf.lastIndexOf(">>", close) - open - 2));
            // A value is a bracketed string with backslash escapes, a hex string, or anything else
            // up to the next slash.
            static const QRegularExpression entryRe(QStringLiteral("/(\\w+)\\s*(\\((?:\\\\.|[^\\\\)])*\\)|<[0-9A-Fa-f\\s]*>|[^/]+)"));
            for (auto it = entryRe.globalMatch(dict); it.hasNext();) {
                const auto m = it.next();
                info.append({m.captured(1).toLatin1(), m.captured(2).trimmed().toLatin1()});
            }
        }
    }
    for (const auto &[name, value] : entries) {
        const QByteArray key = name.toLatin1();
        // Removing before appending leaves one entry per name, and the last of two equal names in
        // entries wins.
        info.erase(std::remove_if(info.begin(), info.end(), [&](const auto &e) { return e.first == key; }), info.end());
        info.append({key, pdfText(value)});
    }

    // /Size is one more than the highest object number, so it is the first free one: /Size 12
    // makes this object 12 and the new /Size 13.
    const int number = size.captured(1).toInt();
    QByteArray update = "\n";
    // The newline already in update is counted, so the offset points at the object number itself.
    const qsizetype objectAt = pdf.size() + update.size();
    update += QByteArray::number(number) + " 0 obj\n<<";
    for (const auto &[name, value] : info)
        update += "\n/" + name + ' ' + value;
    update += "\n>>\nendobj\n";
    const qsizetype xrefAt = pdf.size() + update.size();
    // A table entry is exactly 20 bytes, hence the offset padded to ten digits and the blank
    // before the newline.
    update += "xref\n" + QByteArray::number(number) + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0')
              + " 00000 n \n";
    update += "trailer\n<< /Size " + QByteArray::number(number + 1) + " /Root " + root.captured(1).toLatin1() + " /Info "
              + QByteArray::number(number) + " 0 R /Prev " + end.captured(1).toLatin1() + " >>\n";
    update += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return file.seek(pdf.size()) && file.write(update) == update.size() && file.flush();
}

} // namespace zarn::reportdetail
