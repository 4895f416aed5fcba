#pragma once
// What the contact reports' dialogs share: the date range kept in a
// temporary table of the connection (its checks and its date picker), the
// buttons captioned from the catalogue, and the shares and money texts the
// report lines print.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/reportcontrols/KvoRptDateParams.h"

#include <QDate>
#include <QSize>
#include <QString>
#include <memory>

class QDialog;
class QPushButton;
class QWidget;

namespace zarn::db {
class Query;
class Table;
}
namespace zarn::reportcontrols {
class TKvoRptDateRng;
class TKvoRptAllCmb;
class TKvoRptRadioGroup;
}

namespace zarn::cm {

class TContactRptDates : public reportcontrols::TKvoRptDateParams {
public:
    // First of this month to today.
    TContactRptDates(const db::ConnectionPtr &con, reportcontrols::TKvoRptDateRng &range, const QString &startField,
                     const QString &endField);
};

QPushButton *ContactRptButton(QWidget *parent, int caption, const char *name);
// A radio group of a dialog that steers the dialog only: it adds no line to
// the report's options block.
reportcontrols::TKvoRptRadioGroup *NewChoiceWithoutOption(QWidget *parent, const char *name);
// The "Date Range" box of a dialog.
reportcontrols::TKvoRptDateRng *NewContactDateRange(QWidget *parent, const char *name);
// The entity choice: one line per ENTITY row in key order, "All" ticked;
// shown only with several entities.
reportcontrols::TKvoRptAllCmb *NewEntityChoice(QWidget *parent, const db::ConnectionPtr &con, bool multiAcct);
// The dialog's one-way turn to its chart, from a fixed size to a sizeable one.
void ShowContactChart(QDialog *dialog, QWidget *parameters, QWidget *chart, QSize clientSize);
void BindContactParams(db::Query &q, const db::Params &params);

// A money amount in the price display format; a quantity in the quantity
// display format.
QString PriceText(db::Money value);
QString QtyText(double value);
// A whole number with thousands separators (",0").
QString CountText(qint64 value);

// The dates as the reports' statements take them ("YYYY-MM-DD"), bound.
inline QString IsoDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace zarn::cm
