/*
 * Prints one customer's or prospect's notes as a single left-justified column. The constructor
 * copies the notes and sets up the title and options block; MakeReport later has NoteLines cut
 * that copy and adds one row per piece. Cutting, column and separator share one width, so they
 * stay aligned.
 */
#include "zarn/cm/CustNoteRpt.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptCom.h"

#include <QScopeGuard>

namespace zarn::cm {

namespace {
// Must stay within 255, as it is cast to quint8 for the columns.
constexpr int kWidth = 80;
}

TCustNoteRpt::TCustNoteRpt(int kindWord, const QString &id, const QString &displayName, const QString &notes, QWidget *owner)
    : notes_(notes)
{
    Title = kindWord == 27 ? QStringLiteral("Customer Notes") : QStringLiteral("Prospect Notes");
    ReportWidth = kWidth;
    AdoptForm(reportcontrols::OptionLinesForm(
        {{LoadZarnResString(kindWord), id.trimmed() + QStringLiteral(" - ") + displayName.trimmed()}}, owner));
}

QStringList TCustNoteRpt::NoteLines(const QString &notes)
{
    QStringList out;
    // Either line end, as notes typed here and notes brought in hold them.
    QString text = notes;
    // CRLF goes first: "a\r\nb" gives two lines, whereas replacing the lone CR first would add a
    // blank one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Blank lines keep their row; the loop below would drop an empty one.
        if (line.trimmed().isEmpty()) {
            out << QString();
            continue;
        }
        // Ends only because SplitAtLength takes each piece off `line`.
        while (!line.isEmpty())
            out << SplitAtLength(line, kWidth, false);
    }
    return out;
}

void TCustNoteRpt::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths({quint8(kWidth)}, {TAlignment::taLeftJustify}, {QStringLiteral("Notes")});
    AddSeparators({quint8(kWidth)}, QStringLiteral("="));
}

bool TCustNoteRpt::MakeReport()
{
    PleaseWait(LoadZarnResString(5001));
    // Runs on return and on a throw alike, so the wait message is ended either way.
    const auto ended = qScopeGuard([this] {
        FillOut();
        PleaseWaitEnd();
    });
    try {
        for (const QString &piece : NoteLines(notes_))
            AddColsFixedWidths({quint8(kWidth)}, {TAlignment::taLeftJustify}, {piece});
    } catch (const std::exception &e) {
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

} // namespace zarn::cm
