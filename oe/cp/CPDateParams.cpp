#include "zarn/oe/CPDateParams.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QLineEdit>
#include <QPushButton>

namespace zarn::oe {

TCPDateParams::TCPDateParams(const db::ConnectionPtr &con, reportcontrols::TKvoRptDateRng &range, const QDate &start,
                             const QDate &end)
    : con_(con), range_(range)
{
    // A temporary table of the connection, declared so that its columns read
    // as dates on every backend; the dialogs using it are modal, one at a time.
    name_ = QStringLiteral("#CPDates");
    auto &schema = db::SchemaRegistry::instance();
    if (!schema.find(name_))
        schema.add({name_, {{QStringLiteral("START"), db::FieldType::Date}, {QStringLiteral("END"), db::FieldType::Date}}, {}});
    if (con_->tableExists(name_))
        con_->execute(QStringLiteral("DELETE FROM %1").arg(name_));
    else
        schema.createTable(*con_, *schema.find(name_));
    table_ = std::make_unique<db::Table>(con_, name_);
    table_->open();
    table_->append();
    (*table_)[QStringLiteral("START")].setAsDate(start);
    (*table_)[QStringLiteral("END")].setAsDate(end);
    table_->post();
    table_->edit();
    range_.SetDS(table_.get());
    range_.SetStartFld(QStringLiteral("START"));
    range_.SetEndFld(QStringLiteral("END"));
    range_.DisplayFormat = QStringLiteral("dd MMMM yyyy");
    range_.SetEditFormat(QStringLiteral("dd/MM/yyyy"));
}

TCPDateParams::~TCPDateParams()
{
    try {
        range_.SetDS(nullptr);
        table_.reset();
        con_->execute(QStringLiteral("DROP TABLE %1").arg(name_));
    } catch (const std::exception &) {
        // The table goes with its connection anyway.
    }
}

QDate TCPDateParams::Start() const
{
    return (*table_)[QStringLiteral("START")].asDate();
}

QDate TCPDateParams::End() const
{
    return (*table_)[QStringLiteral("END")].asDate();
}

void TCPDateParams::Check() const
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

void TCPDateParams::AttachPick(QPushButton *pick)
{
    // The button must not take the focus from the edit it picks for.
    pick->setFocusPolicy(Qt::NoFocus);
    pick->setEnabled(false);
    range_.OnPick = [this](reportcontrols::TKvoRptDateRng *, reportcontrols::TActiveDate which) {
        ui::runGuarded([&] {
            PickCalendar((*table_)[which == reportcontrols::TActiveDate::adStart ? QStringLiteral("START") : QStringLiteral("END")]);
        });
    };
    range_.OnStartEnter = range_.OnEndEnter = [pick](QObject *) { pick->setEnabled(true); };
    range_.OnStartExit = range_.OnEndExit = [pick](QObject *) { pick->setEnabled(false); };
    range_.OnStartDblClick = [this](QObject *) { range_.OnPick(&range_, reportcontrols::TActiveDate::adStart); };
    range_.OnEndDblClick = [this](QObject *) { range_.OnPick(&range_, reportcontrols::TActiveDate::adEnd); };
    QObject::connect(pick, &QPushButton::clicked, pick, [this] { range_.CallPick(); });
}

} // namespace zarn::oe
