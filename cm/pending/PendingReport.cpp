/*
 * Prints one pending action as fixed-width text. PrintPendingAction checks for a printer, then
 * builds the report, whose constructor copies the message's fields into row_ as trimmed text and
 * flags. MakeReport later lays out that copy without going back to the data set.
 */
#include "zarn/cm/PendingReport.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"


namespace zarn::cm {

namespace {

// Widths in characters; with one more added the report is 14 + 1 + 64 = 79 wide.
constexpr quint8 kCaptionWidth = 14;
constexpr quint8 kValueWidth = 64;

QString trimmedText(const db::DataSet &ds, const char *name)
{
    const db::Field *f = ds.findField(QLatin1String(name));
    return f ? f->asString().trimmed() : QString();
}

// Either part may be missing: the outer trim removes the joining blank, so a time without a date
// prints alone.
QString dateTime(const db::DataSet &ds, const char *date, const char *time)
{
    const db::Field *d = ds.findField(QLatin1String(date));
    const QString day = d && !d->isNull() ? d->asDate().toString(db::shortDateFormat()) : QString();
    return (day + QLatin1Char(' ') + trimmedText(ds, time)).trimmed();
}

bool flag(const db::DataSet &ds, const char *name)
{
    const db::Field *f = ds.findField(QLatin1String(name));
    return f && f->asBoolean();
}

// Lines of at most `width` characters, broken at blanks where a line allows.
QStringList wrapped(const QString &text, int width)
{
    QStringList out;
    for (QString line : TextToLines(text)) {
        line.remove(QLatin1Char('\n'));
        while (line.size() > width) {
            // The search starts at index width, since a blank there still leaves a full line
            // before it. At width 11, "hello brave world" is cut at index 11 into "hello brave"
            // and "world".
            qsizetype cut = line.lastIndexOf(QLatin1Char(' '), width);
            // No usable blank was found, so the word itself is split: 100 letters at width 79 give
            // 79 and 21. A cut above zero also ensures that the line gets shorter and the loop
            // ends.
            if (cut <= 0)
                cut = width;
            out << line.left(cut).trimmed();
            line = line.mid(cut).trimmed();
        }
        // Also keeps empty lines, so paragraph breaks in the notes survive.
        out << line;
    }
    return out;
}

} // namespace

TCMMessagesReport::TCMMessagesReport(const db::DataSet &message, bool adminNotes) : adminNotes_(adminNotes)
{
    Title = QStringLiteral("Pending Action");
    ReportWidth = kCaptionWidth + 1 + kValueWidth;
    ShowOptions = false;
    row_.subject = trimmedText(message, "ACTION");
    row_.from = trimmedText(message, "FROM_DSP");
    row_.to = trimmedText(message, "TO_DSP");
    row_.customer = trimmedText(message, "CUST_DSP");
    row_.document = (trimmedText(message, "DOC_DSP") + QLatin1Char(' ') + trimmedText(message, "INVNO")).trimmed();
    row_.created = dateTime(message, "CREATEDATE", "CREATETIME");
    row_.completed = dateTime(message, "COMPDATE", "COMPTIME");
    row_.notes = trimmedText(message, "NOTES");
    row_.adminNotes = trimmedText(message, "ADMINNOTES");
    row_.complete = flag(message, "COMPLETE");
    row_.followUp = flag(message, "FOLLOWUP");
}

// The value is handed over unwrapped; long text belongs in addText, which breaks it at
// ReportWidth.
void TCMMessagesReport::addField(const QString &caption, const QString &value)
{
    AddColsFixedWidths({kCaptionWidth, kValueWidth}, {TAlignment::taLeftJustify, TAlignment::taLeftJustify},
                       {caption, value});
}

void TCMMessagesReport::addText(const QString &caption, const QString &body)
{
    AddLine(QString());
    AddLine(caption);
    for (const QString &line : wrapped(body, ReportWidth))
        AddLine(line);
}

bool TCMMessagesReport::MakeReport()
{
    const QString yes = QStringLiteral("Yes");
    const QString no = QStringLiteral("No");
    addField(QStringLiteral("Subject :"), row_.subject);
    addField(QStringLiteral("From :"), row_.from);
    addField(QStringLiteral("To :"), row_.to);
    addField(QStringLiteral("Customer :"), row_.customer);
    addField(QStringLiteral("Document :"), row_.document);
    addField(QStringLiteral("Date / Time :"), row_.created);
    // The completion date shows only when the flag is set; a completed message without one prints
    // just "Yes".
    addField(QStringLiteral("Completed :"), row_.complete ? (yes + QLatin1Char(' ') + row_.completed).trimmed() : no);
    addField(QStringLiteral("Follow Up :"), row_.followUp ? yes : no);
    addText(QStringLiteral("Notes"), row_.notes);
    if (adminNotes_)
        addText(QStringLiteral("Administrator Notes"), row_.adminNotes);
    return true;
}

// Returns false after telling the user when no printer is installed, otherwise the result of the
// print run.
bool PrintPendingAction(const db::DataSet &message, bool adminNotes)
{
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
        return false;
    }
    TCMMessagesReport report(message, adminNotes);
    return Print_bRun(report);
}

} // namespace zarn::cm
