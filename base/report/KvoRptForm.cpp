/*
 * Builds a report's footer text from the option objects found below the form. MakeFooterStr2 joins
 * the lines of those that belong in the footer and sends the wrappable ones through BreakString. A
 * width of zero turns wrapping off, which is how MakeFooterStr asks for plain lines.
 */
#include "zarn/base/KvoRptForm.h"

namespace zarn {

TKvoRptForm::TKvoRptForm(QWidget *parent) : QDialog(parent) {}

QString TKvoRptForm::MakeFooterStr() const
{
    return MakeFooterStr2(0);
}

QString TKvoRptForm::MakeFooterStr2(int width) const
{
    QString block;
    bool first = true;
    for (QObject *child : findChildren<QObject *>()) {
        // The cast picks the options out of all the form's descendants, nested ones included,
        // since findChildren searches recursively by default.
        const auto *option = dynamic_cast<const TKvoRptOption *>(child);
        if (!option || !option->FooterIncluded())
            continue;
        QString line = option->GetFooterStr();
        if (width != 0 && option->FooterWrapped())
            line = BreakString(line, width);
        // An empty first line still counts, so test `first`, not the text.
        if (!first)
            block += kOptionLineSeparator;
        block += line;
        first = false;
    }
    return block;
}

QString TKvoRptForm::BreakString(const QString &s, int width)
{
    QString result;
    bool emitted = false;
    auto emitLine = [&](const QString &line) {
        if (emitted)
            result += kOptionLineSeparator;
        result += line;
        emitted = true;
    };

    QString line;
    QString rest = s;
    while (!rest.isEmpty()) {
        QString word;
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank < 0) {
            word = rest;
            rest.clear();
        } else {
            word = rest.left(blank);
            rest.remove(0, blank + 1);
        }

        // With width 5, "abcdefgh" gives n = 4: "abcd-" is emitted and "efgh" stays in line for
        // the words that follow.
        if (word.size() > width) {
            // The head goes on this line with a hyphen; the tail starts the
            // next one and is not split again.
            qsizetype n;
            if (line.isEmpty()) {
                n = qMax<qsizetype>(0, width - 1);
                line = word.left(n);
            } else {
                n = qMax<qsizetype>(0, width - (line.size() + 2));
                line += QLatin1Char(' ') + word.left(n);
            }
            line += QLatin1Char('-');
            emitLine(line);
            line = word.mid(n);
        } else if (line.size() + word.size() > width) {
            emitLine(line);
            line = word;
        } else {
            line = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        }
    }
    // The last line is still pending when the words run out. For an empty string this emits one
    // empty line, so the result is empty too.
    emitLine(line);
    return result;
}

} // namespace zarn
