#pragma once
// Whether a printed document prints every value whole in its room: the
// columns of a made text report, the fields of a laid-out band layout.
//
// An unattended run with ZARN_PRINT_FIT_LOG=<file> appends, for each
// document an output lays out, a line "printed<TAB><title>" and one line per
// value that does not fit (TPrintFault::line), so that a sweep of every
// report names each offender by document, column and value.

#include <QList>
#include <QString>
#include <QStringList>

namespace zarn {

class TKvoReport;

// One printed value wider than its room.
struct TPrintFault {
    QString column; // the column's heading (else "column N"), or a layout's band and field
    QString text;   // the value as printed
    int needed = 0; // characters of the report font (a layout: points)
    int room = 0;

    // <column>TAB<text>TAB<needed>TAB<room>
    QString line() const;
};

// Each column text of the report's made lines that, drawn in the report font
// as its column aligns it, runs past its column over the next column's text
// (into an empty next column, out of the last column) or back over the
// previous one's; and each text cut to its column (whole, as it was before
// the cut). A text that only takes the blank beside its column is not
// named. The column is named by the heading above it; the room is its width.
QList<TPrintFault> ReportColumnFaultList(const TKvoReport &report);

// Each part of a page heading that runs into the next one (the run's date
// over the shop's name, the name over the page number), named as the part
// before that next part, its room being the characters up to a blank short
// of it; and each plain line wider than the report's width, which rules the
// option block and the columns, named as a line past the rule.
QList<TPrintFault> ReportLineFaultList(const TKvoReport &report);

// The same as "line L, column C: "text" needs N of W characters"; none on a
// layout that prints every value whole.
QStringList ReportColumnFaults(const TKvoReport &report);

// Appends `title` and its faults to the file ZARN_PRINT_FIT_LOG names;
// nothing when it names none.
void LogPrintFaults(const QString &title, const QList<TPrintFault> &faults);

} // namespace zarn
