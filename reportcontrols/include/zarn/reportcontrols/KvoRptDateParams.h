#pragma once
// The date range of a report dialog: a one-row scratch table of two dates on
// the dialog's connection, edited by a date-range control ("dd MMMM yyyy"
// shown, the short date format typed), and the checks an OK runs on it
// (6042[32] / 6042[33] for a missing date, 6007 with the dialog's arguments,
// [4, 4] unless told, for an end before the start).

#include "zarn/db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class QPushButton;

namespace zarn::db {
class Table;
}

namespace zarn::reportcontrols {

class TKvoRptDateRng;

class TKvoRptDateParams {
public:
    // Creates the table on `con` with the row (start, end) in edit mode and
    // binds `range` to it; one table per dialog, since dialogs may live side
    // by side.
    TKvoRptDateParams(const db::ConnectionPtr &con, TKvoRptDateRng &range, const QString &startField,
                      const QString &endField, const QDate &start, const QDate &end,
                      const QList<int> &backwardsArgs = {4, 4});
    virtual ~TKvoRptDateParams();
    TKvoRptDateParams(const TKvoRptDateParams &) = delete;
    TKvoRptDateParams &operator=(const TKvoRptDateParams &) = delete;

    db::Table &Table() const { return *table_; }
    QDate Start() const;
    QDate End() const;
    void SetRange(const QDate &start, const QDate &end);
    // Takes what is being typed, then raises when a date is missing or the
    // range runs backwards.
    void Check() const;
    // `pick` opens the date picker on the focused date, enabled while a
    // date edit has the focus; a double-click in an edit does the same.
    // Without `clicks` the dialog's own click handler calls the range's pick
    // (a button shared with another control).
    void AttachPick(QPushButton *pick, bool clicks = true);

private:
    db::ConnectionPtr con_;
    TKvoRptDateRng &range_;
    QString name_, start_, end_;
    QList<int> backwardsArgs_;
    std::unique_ptr<db::Table> table_;
};

} // namespace zarn::reportcontrols
