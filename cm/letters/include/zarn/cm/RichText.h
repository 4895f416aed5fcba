#pragma once
// A small rich-text (.rtf) writer and reader of our own, for what the writer
// formats: bold, italic, underline, font and size of each run; alignment,
// bullets and the first, left and right indents (points) of each paragraph;
// tabs and line breaks. Anything else a foreign file carries is skipped.

#include <QString>

class QTextDocument;

namespace zarn::cm {

QString WriteRichText(const QTextDocument &doc);
// Replaces the document's content with the text read.
void ReadRichText(const QString &rtf, QTextDocument &doc);
// True when the text starts as a rich-text file does.
bool LooksLikeRichText(const QString &text);

} // namespace zarn::cm
