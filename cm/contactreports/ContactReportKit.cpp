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

TContactRptDates::TContactRptDates(const db::ConnectionPtr &con, reportcontrols::TKvoRptDateRng &range,
                                   const QString &startField, const QString &endField)
    : con_(con), range_(range), start_(startField), end_(endField)
{
    // A temporary table of the connection, declared so that its columns read
    // as dates on every backend; one per dialog, since a report's dialog may
    // live beside another's.
    static int made = 0;
    name_ = QStringLiteral("#CRDates%1").arg(++made);
    auto &schema = db::SchemaRegistry::instance();
    if (!schema.find(name_))
        schema.add({name_, {{start_, db::FieldType::Date}, {end_, db::FieldType::Date}}, {}});
    if (con_->tableExists(name_))
        con_->execute(QStringLiteral("DELETE FROM %1").arg(name_));
    else
        schema.createTable(*con_, *schema.find(name_));
    table_ = std::make_unique<db::Table>(con_, name_);
    table_->open();
    table_->append();
    const QDate today = QDate::currentDate();
    (*table_)[start_].setAsDate(QDate(today.year(), today.month(), 1));
    (*table_)[end_].setAsDate(today);
    table_->post();
    table_->edit();
    range_.SetDS(table_.get());
    range_.SetStartFld(start_);
    range_.SetEndFld(end_);
    range_.DisplayFormat = QStringLiteral("dd MMMM yyyy");
    range_.SetEditFormat(QStringLiteral("dd/MM/yyyy"));
}

TContactRptDates::~TContactRptDates()
{
    try {
        range_.SetDS(nullptr);
        table_.reset();
        con_->execute(QStringLiteral("DROP TABLE %1").arg(name_));
    } catch (const std::exception &) {
        // The table goes with its connection anyway.
    }
}

QDate TContactRptDates::Start() const
{
    return (*table_)[start_].asDate();
}

QDate TContactRptDates::End() const
{
    return (*table_)[end_].asDate();
}

void TContactRptDates::SetRange(const QDate &start, const QDate &end)
{
    (*table_)[start_].setAsDate(start);
    (*table_)[end_].setAsDate(end);
}

void TContactRptDates::Check() const
{
    range_.CommitEdit(reportcontrols::TActiveDate::adStart);
    range_.CommitEdit(reportcontrols::TActiveDate::adEnd);
    if (!Start().isValid())
        throw EZarnException(6042, {32});
    if (!End().isValid())
        throw EZarnException(6042, {33});
    if (End() < Start())
        throw EZarnException(6007, {4, 4});
}

void TContactRptDates::AttachPick(QPushButton *pick)
{
    // The button must not take the focus from the edit it picks for.
    pick->setFocusPolicy(Qt::NoFocus);
    pick->setEnabled(false);
    range_.OnPick = [this](reportcontrols::TKvoRptDateRng *, reportcontrols::TActiveDate which) {
        ui::runGuarded([&] { PickCalendar((*table_)[which == reportcontrols::TActiveDate::adStart ? start_ : end_]); });
    };
    range_.OnStartEnter = range_.OnEndEnter = [pick](QObject *) { pick->setEnabled(true); };
    range_.OnStartExit = range_.OnEndExit = [pick](QObject *) { pick->setEnabled(false); };
    range_.OnStartDblClick = [this](QObject *) { range_.OnPick(&range_, reportcontrols::TActiveDate::adStart); };
    range_.OnEndDblClick = [this](QObject *) { range_.OnPick(&range_, reportcontrols::TActiveDate::adEnd); };
    QObject::connect(pick, &QPushButton::clicked, pick, [this] { range_.CallPick(); });
}

QPushButton *ContactRptButton(QWidget *parent, int caption, const char *name)
{
    auto *b = new QPushButton(LoadZarnResString(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

namespace {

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
