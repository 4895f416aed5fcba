#pragma once
// What the sales analysis windows share: their list and combo set-ups, the
// program's cost switch, figures as text and small look-ups.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QString>

class QPushButton;
class QWidget;

namespace zarn {
class TdmSys;
}
namespace zarn::reportcontrols {
class TKvoADSRptAllListBox;
class TKvoRptAllCmb;
} // namespace zarn::reportcontrols

namespace zarn::oe::analysis {

inline QString s(const char *text) { return QString::fromLatin1(text); }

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

} // namespace zarn::oe::analysis
