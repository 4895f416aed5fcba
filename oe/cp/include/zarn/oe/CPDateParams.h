#pragma once
// The date range of the critical-path dialogs: a one-row scratch table with
// the dates START and END, edited by a date-range control, and the checks an
// OK runs on it (6042[32] / 6042[33] for a missing date, 6007[4, 4] for an
// end before the start).

#include "zarn/db/Connection.h"

#include <QDate>
#include <QString>
#include <memory>

class QPushButton;

namespace zarn::db {
class Table;
}
namespace zarn::reportcontrols {
class TKvoRptDateRng;
}

namespace zarn::oe {

class TCPDateParams {
public:
    // Creates the table on `con` with the row (start, end) in edit mode and
    // binds `range` to it.
    TCPDateParams(const db::ConnectionPtr &con, reportcontrols::TKvoRptDateRng &range, const QDate &start,
                  const QDate &end);
    ~TCPDateParams();

    db::Table &Table() const { return *table_; }
    QDate Start() const;
    QDate End() const;
    // Stores the edits and raises when a date is missing or the range runs backwards.
    void Check() const;
    // `pick` opens the date picker on the focused date, enabled while a
    // date edit has the focus; a double-click in an edit does the same.
    void AttachPick(QPushButton *pick);

private:
    db::ConnectionPtr con_;
    reportcontrols::TKvoRptDateRng &range_;
    QString name_;
    std::unique_ptr<db::Table> table_;
};

} // namespace zarn::oe
