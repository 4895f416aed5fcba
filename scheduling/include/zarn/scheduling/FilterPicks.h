#pragma once
// The discipline and area filters of the Scheduler's contractor views: the
// hidden pick controls, a pick that answers the new choice, and the choices
// kept in the settings file (one key per pick, only the values read back,
// values no longer in their table dropped).

#include "zarn/db/Connection.h"

#include <QStringList>

class QWidget;

namespace zarn::reportcontrols {
class TKvoADSRptAllListBox;
}

namespace zarn::scheduling {

// The hidden multi-select pick over the disciplines (not "Accounts Payable")
// or the areas.
reportcontrols::TKvoADSRptAllListBox *MakeFilterPick(QWidget *owner, const db::ConnectionPtr &con, bool areas);
// Runs the pick with `before` ticked; the keys chosen.
QStringList PickFilterKeys(reportcontrols::TKvoADSRptAllListBox &box, const QStringList &before);
// "Any", the single key, or "Various".
QString FilterSummary(const QStringList &keys);
QStringList ReadFilterKeys(const db::ConnectionPtr &con, const QString &section, bool areas);
void WriteFilterKeys(const QString &section, const QStringList &keys);

} // namespace zarn::scheduling
