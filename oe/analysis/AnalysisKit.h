#pragma once
// What the sales analysis windows share: their list and combo set-ups, the
// program's cost switch, figures as text and small look-ups.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/reportcontrols/KvoRptDateParams.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

#include <QDate>
#include <functional>
#include <memory>

class QPushButton;
class QWidget;

namespace zarn {
class TdmSys;
}
namespace zarn::db {
class Table;
}
namespace zarn::reportcontrols {
class TKvoADSRptAllListBox;
class TKvoRptAllCmb;
class TKvoRptDateRng;
} // namespace zarn::reportcontrols

namespace zarn::oe::analysis {

inline QString s(const char *text) { return QString::fromLatin1(text); }
// The texts of message numbers, in order.
QStringList Messages(std::initializer_list<int> numbers);

reportcontrols::TKvoADSRptAllListBox *ItemClassList(QWidget *parent, const db::ConnectionPtr &con);
reportcontrols::TKvoADSRptAllListBox *ItemCategoryList(QWidget *parent, const db::ConnectionPtr &con);
// Salespersons still working; `unmarkedToo` also offers those never marked
// either way.
reportcontrols::TKvoADSRptAllListBox *SalesPersonList(QWidget *parent, const db::ConnectionPtr &con, bool unmarkedToo);
// One line per ENTITY row, "all" ticked.
reportcontrols::TKvoRptAllCmb *EntityCombo(QWidget *parent, db::Connection &con, const QString &allCaption);
QPushButton *Button(QWidget *parent, int message, const char *name);

// "Use True Cost for Margin Reports" of the program's main window.
bool UseTrueCosts();
// The year of the current receivables period, else this year.
QString DefaultYear(TdmSys &sys);

QString MoneyText(db::Money value, const QString &format);
// A percentage with two decimals and " %".
QString PercentText(db::Money value);
// One text column of the row whose key column holds `key`; empty when none.
QString LookupText(const db::Connection &con, const QString &table, const QString &keyColumn, const QString &column,
                   const QString &key);
// The keys as bound values named prefix0, prefix1 ...: the IN list of them.
QString BoundList(const QStringList &keys, const QString &prefix, db::Params &params);

// Runs a report body between the wait boxes: 5000 while it reads, then
// 5001; the page is filled out and the box removed in every case, and a
// failure passes on as 6005 with its own text. `fillOut` pads the page.
void GuardedBody(const std::function<void()> &body, const std::function<void()> &fillOut);

// The START and END of a dialog's date range: a one-row table of the
// connection that the range control edits, and what OK checks of it
// (6042 [32] or [33] for a missing date, 6007 for an end before the start).
class TDateRange : public reportcontrols::TKvoRptDateParams {
public:
    TDateRange(const db::ConnectionPtr &con, reportcontrols::TKvoRptDateRng &range, const QDate &start,
               const QDate &end)
        : TKvoRptDateParams(con, range, QStringLiteral("START"), QStringLiteral("END"), start, end, {32, 33})
    {
    }
    void Set(const QDate &start, const QDate &end) { SetRange(start, end); }
    // The dialogs' Pick also serves their other controls.
    void AttachPick(QPushButton *pick) { TKvoRptDateParams::AttachPick(pick, false); }
};

} // namespace zarn::oe::analysis
