#include "zarn/reportcontrols/KvoRptDateParams.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QPushButton>

namespace zarn::reportcontrols {

TKvoRptDateParams::TKvoRptDateParams(const db::ConnectionPtr &con, TKvoRptDateRng &range, const QString &startField,
                                     const QString &endField, const QDate &start, const QDate &end,
                                     const QList<int> &backwardsArgs)
    : con_(con), range_(range), start_(startField), end_(endField), backwardsArgs_(backwardsArgs)
{
    // A temporary table of the connection, declared so that its columns read
    // as dates on every backend.
    static int made = 0;
    name_ = QStringLiteral("#RptDates%1").arg(++made);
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
    (*table_)[start_].setAsDate(start);
    (*table_)[end_].setAsDate(end);
    table_->post();
    table_->edit();
    range_.SetDS(table_.get());
    range_.SetStartFld(start_);
    range_.SetEndFld(end_);
    range_.DisplayFormat = QStringLiteral("dd MMMM yyyy");
    range_.SetEditFormat(db::shortDateFormat());
}

TKvoRptDateParams::~TKvoRptDateParams()
{
    try {
        range_.SetDS(nullptr);
        table_.reset();
        con_->execute(QStringLiteral("DROP TABLE %1").arg(name_));
    } catch (const std::exception &) {
        // The table goes with its connection anyway.
    }
}

QDate TKvoRptDateParams::Start() const
{
    return (*table_)[start_].asDate();
}

QDate TKvoRptDateParams::End() const
{
    return (*table_)[end_].asDate();
}

void TKvoRptDateParams::SetRange(const QDate &start, const QDate &end)
{
    (*table_)[start_].setAsDate(start);
    (*table_)[end_].setAsDate(end);
}

void TKvoRptDateParams::Check() const
{
    range_.CommitEdit(TActiveDate::adStart);
    range_.CommitEdit(TActiveDate::adEnd);
    if (!Start().isValid())
        throw EZarnException(6042, {32});
    if (!End().isValid())
        throw EZarnException(6042, {33});
    if (End() < Start())
        throw EZarnException(6007, backwardsArgs_);
}

void TKvoRptDateParams::AttachPick(QPushButton *pick, bool clicks)
{
    // The button must not take the focus from the edit it picks for.
    pick->setFocusPolicy(Qt::NoFocus);
    pick->setEnabled(false);
    range_.OnPick = [this](TKvoRptDateRng *, TActiveDate which) {
        ui::runGuarded([&] { PickCalendar((*table_)[which == TActiveDate::adStart ? start_ : end_]); });
    };
    range_.OnStartEnter = range_.OnEndEnter = [pick](QObject *) { pick->setEnabled(true); };
    range_.OnStartExit = range_.OnEndExit = [pick](QObject *) { pick->setEnabled(false); };
    range_.OnStartDblClick = [this](QObject *) { range_.OnPick(&range_, TActiveDate::adStart); };
    range_.OnEndDblClick = [this](QObject *) { range_.OnPick(&range_, TActiveDate::adEnd); };
    if (clicks)
        QObject::connect(pick, &QPushButton::clicked, pick, [this] { range_.CallPick(); });
}

} // namespace zarn::reportcontrols
