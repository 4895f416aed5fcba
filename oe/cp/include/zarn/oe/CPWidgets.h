#pragma once
// Small pieces the critical-path dialogs share: dates in the system's short
// format, captioned buttons, the read-only list grid, the find condition of
// a find box (bound, never spliced) and running a built query text.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;
class QWidget;

namespace zarn::db {
class Query;
}

namespace zarn::oe {

// Empty for a missing date.
QString CPShortDate(const QDate &date);
// A button captioned with message `caption`.
QPushButton *CPButton(QWidget *parent, int caption, const char *name);
// A read-only grid of whole rows named `name`, with these column headings,
// the customer's ID and company first; the company as wide as it is stored
// and the window as wide as every column.
QTableWidget *CPListGrid(QWidget *parent, const QString &name, const QStringList &headings);
// Appends the find condition on `column`: a date in the short format when
// `byDate` (else EZarnException 6023 naming the format), otherwise the
// upper-cased column containing the upper-cased text.
void AddCPFindCondition(const QString &find, const QString &column, bool byDate, QStringList &sql, db::Params &params);
// Binds `params` to `q`.
void BindCPParams(db::Query &q, const db::Params &params);

} // namespace zarn::oe
