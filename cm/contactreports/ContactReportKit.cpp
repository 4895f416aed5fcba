/*
 * Supplies the parts that the contact report dialogs and reports share: captioned buttons, choice
 * and date controls, the switch from parameters to chart, parameter binding and number texts. The
 * control makers hand each new widget to the parent passed in, so callers keep plain pointers and
 * must not delete them. Price and quantity texts ask dmSys() for the display format at each call,
 * while counts use a fixed one.
 */
#include "zarn/cm/ContactReportKit.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/charts/ChartFace.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QPushButton>

namespace zarn::cm {

// The range starts out as the first of the current month up to today, so on 17 May it reads 1 May
// to 17 May.
TContactRptDates::TContactRptDates(const db::ConnectionPtr &con, reportcontrols::TKvoRptDateRng &range,
                                   const QString &startField, const QString &endField)
    : TKvoRptDateParams(con, range, startField, endField,
                        QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1), QDate::currentDate())
{
}

QPushButton *ContactRptButton(QWidget *parent, int caption, const char *name)
{
    auto *b = new QPushButton(LoadZarnResString(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

namespace {

// Turns the base group's footer answer to no. The dispatch dialog uses it for its find and order
// choices, which steer the list on screen.
class TChoiceWithoutOption : public reportcontrols::TKvoRptRadioGroup {
public:
    using TKvoRptRadioGroup::TKvoRptRadioGroup;
    bool FooterIncluded() const override { return false; }
};

} // namespace

reportcontrols::TKvoRptRadioGroup *NewChoiceWithoutOption(QWidget *parent, const char *name)
{
    auto *group = new TChoiceWithoutOption(parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

reportcontrols::TKvoRptDateRng *NewContactDateRange(QWidget *parent, const char *name)
{
    auto *range = new reportcontrols::TKvoRptDateRng(parent);
    range->setObjectName(QLatin1String(name));
    range->setTitle(QStringLiteral("Date Range"));
    range->DisplayLabel = QStringLiteral("Date Range");
    return range;
}

reportcontrols::TKvoRptAllCmb *NewEntityChoice(QWidget *parent, const db::ConnectionPtr &con, bool multiAcct)
{
    auto *entity = new reportcontrols::TKvoRptAllCmb(parent);
    entity->setObjectName(QStringLiteral("rptEntity"));
    entity->setTitle(LoadZarnResString(90));
    entity->DisplayLabel = LoadZarnResString(90);
    entity->SetAllCaption(LoadZarnResString(81));
    // With a single entity the control is still built, with no items, All checked and hidden, so
    // callers can treat it the same way in both cases.
    if (multiAcct) {
        db::Query q(con, QStringLiteral("SELECT ENTITY, \"DESC\" FROM ENTITY ORDER BY ENTITY"));
        for (q.open(); !q.eof(); q.next())
            entity->AddItem(q[QStringLiteral("DESC")].asString(), q[QStringLiteral("ENTITY")].asString());
    }
    entity->SetAllChecked(true);
    entity->setVisible(multiAcct);
    return entity;
}

void ShowContactChart(QDialog *dialog, QWidget *parameters, QWidget *chart, QSize clientSize)
{
    // The dialogs fix their size, which sets minimum and maximum alike; both limits must go before
    // the chart can resize the window.
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    charts::ShowChartFace(dialog, parameters, chart, clientSize, charts::kChartMinimumSize);
}

void BindContactParams(db::Query &q, const db::Params &params)
{
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
}

QString PriceText(db::Money value)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(value), dmSys()->GetPriceDisplayFormat());
}

QString QtyText(double value)
{
    return db::formatValue(db::FieldType::Double, value, dmSys()->GetQtyDisplayFormat());
}

QString CountText(qint64 value)
{
    return db::formatValue(db::FieldType::Double, double(value), QStringLiteral(",0"));
}

} // namespace zarn::cm
