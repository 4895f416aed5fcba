/*
 * Queues the SQL for a run of purchase orders as a statement list, then executes that list on a
 * cloned connection inside one transaction. A TPOBatch is driven in order: StartOrder, then
 * AddLine and AddComment for that order, the next StartOrder, and Finish after the last. Cost, tax
 * and comments build up in members while an order is open and are queued as updates when it
 * closes. The other functions supply default callbacks for asking the user and helpers for form
 * actions and child windows.
 */
#include "zarn/ip/POBulk.h"

#include "zarn/ip/EditPORules.h"
#include "zarn/ip/SetIPDispatchDate.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/PurchaseOrderRaise.h"
#include "zarn/picklists/PurchaseOrderPicks.h"

#include <QAction>
#include <QBoxLayout>
#include <QPushButton>

namespace zarn::ip {

namespace {

QString rb(const char *s) { return QLatin1String(s); }

// A null column counts as off, the same as a stored false.
bool sysFlag(TdmSys &sys, const char *field)
{
    const db::Field &f = sys.Sys()[rb(field)];
    return !f.isNull() && f.asBoolean();
}

} // namespace

TdmSys &BulkSys()
{
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(QStringLiteral("No system data module."));
    return *sys;
}

// The callbacks capture sys by reference, so the returned object must not outlive it.
TPOBulkAsk DefaultPOBulkAsk(TdmSys &sys)
{
    TPOBulkAsk ask;
    ask.dispatch = [&sys](TPODispatch &d) {
        // Clears answers left from an earlier call, so the dialog starts from a required date
        // worked out from today and PODAYS.
        d = TPODispatch{};
        d.required = NewPORequiredDate(QDate::currentDate(), sys.Sys()[rb("PODAYS")].asInteger());
        return CallSetIPDispatchDate(d.required, d.exact, d.dispatch, d.method, d.shipMode, d.warehouse);
    };
    ask.extras = [&sys](const QString &vendor, QList<int> &ids) {
        picklists::TIntegerList list;
        if (!picklists::CallPickPOExtras(sys.MainCon(), vendor, &list))
            return false;
        // Appends to ids without clearing it; when the pick returns false, ids is left as it was.
        for (int i = 0; i < list.Count(); ++i)
            ids << list.Get(i);
        return true;
    };
    ask.number = [&sys] { return TSysNumbers(sys).NextPONumber(10); };
    return ask;
}

TPOBatch::TPOBatch(TdmSys &sys, const TPODispatch &dispatch, const QString &kind, const QString &raisedBy, bool showDoc)
    : sys_(sys), dispatch_(dispatch), useDispatches_(sysFlag(sys, "UseIPDispatches")), kind_(kind), raisedBy_(raisedBy),
      showDoc_(showDoc)
{
}

// The rate is a percentage: 200.00 at 5 gives 10.00. A blank code or one without a rate gives
// zero. Rounding is done per amount, so three lines of 0.33 at 5 add up to 0.06, while 0.99 taxed
// once gives 0.05.
Money TPOBatch::TaxOf(Money amount, const QString &code) const
{
    if (code.trimmed().isEmpty())
        return Money();
    const auto rate = orders::PurchaseTaxRate(*sys_.MainCon(), code);
    return rate ? RoundTo2DP(amount.multipliedBy(*rate / 100.0)) : Money();
}

void TPOBatch::StartOrder(const QString &vendor, const QString &number, const QList<int> &extraIds)
{
    // Must come first: closing the previous order still needs its number, totals and comments,
    // which are overwritten below.
    closeOrder();
    sqlstatements::TIPInsertValues h;
    h.ID = vendor;
    h.Type = kind_;
    h.Number = number;
    h.Date = QDate::currentDate();
    h.RequiredDate = dispatch_.required;
    if (useDispatches_) {
        h.DispatchDate = dispatch_.dispatch;
        h.ExactDispatchDate = dispatch_.exact;
        h.DispatchMethod = dispatch_.method;
    }
    h.ShipMode = dispatch_.shipMode;
    // The warehouse is stored for ship mode 1 alone; other modes write 0 even if one was chosen.
    h.WarehouseID = dispatch_.shipMode == 1 ? dispatch_.warehouse : 0;
    h.ShowDoc = showDoc_;
    h.RaisedBy = raisedBy_;
    sqlstatements::TSQLStatement st;
    sqlstatements::IPInsertSQL(h, st);
    // The header is queued ahead of its extras and lines, so it is also executed ahead of them.
    lines_.AddSQL(st);
    number_ = number;
    numbers_ << number;
    vendors_ << vendor;
    cost_ = Money();
    tax_ = Money();
    comments_.clear();
    open_ = true;
    for (int id : extraIds) {
        // The extra's master row is read now, while the batch is being built; just its insert is
        // deferred. An id without a row is skipped.
        const QVariantList x = sys_.MainCon()->row(
            rb("SELECT Descript, Cost, Taxable, Acct FROM IPDetExtraMaster WHERE ID = :I"), {{rb("I"), id}});
        if (x.isEmpty())
            continue;
        sqlstatements::TIPDetExtraInsertValues e;
        e.Number = number;
        e.Descript = x[0].toString();
        e.Cost = Money::fromDouble(x[1].toDouble());
        e.Taxable = x[2].toString();
        e.Acct = x[3].toString();
        sqlstatements::TSQLStatement es;
        sqlstatements::IPDetExtraInsertSQL(e, es);
        lines_.AddSQL(es);
        // Extras count towards the order's cost and tax just as detail lines do.
        cost_ = cost_ + e.Cost;
        tax_ = tax_ + TaxOf(e.Cost, e.Taxable);
    }
}

// Takes a copy because Number and Type are replaced by those of the open order, whatever the
// caller set. Call it between StartOrder and Finish, since the totals are queued at closing.
void TPOBatch::AddLine(sqlstatements::TIPDetInsertValues v)
{
    v.Number = number_;
    v.Type = kind_;
    sqlstatements::TSQLStatement st;
    sqlstatements::IPDetInsertSQL(v, st);
    lines_.AddSQL(st);
    cost_ = cost_ + v.Extend;
    tax_ = tax_ + TaxOf(v.Extend, v.Taxable);
}

void TPOBatch::AddComment(const QString &text) { comments_ << text; }

void TPOBatch::closeOrder()
{
    // Makes closing harmless when nothing is open, as on the first StartOrder or a second Finish.
    if (!open_)
        return;
    open_ = false;
    // Totals go in as an update because the header insert was queued before the lines were known.
    lines_.AddSQL(rb("UPDATE IP SET Cost = :C, FedTax = :T WHERE Number = :N"),
                  {{rb("C"), QVariant::fromValue(RoundTo2DP(cost_))},
                   {rb("T"), QVariant::fromValue(RoundTo2DP(tax_))},
                   {rb("N"), number_}});
    if (!comments_.isEmpty())
        lines_.AddSQL(rb("UPDATE IP SET Comments = :M WHERE Number = :N"),
                      {{rb("M"), comments_.join(QLatin1Char('\n'))}, {rb("N"), number_}});
}

void TPOBatch::Finish() { closeOrder(); }

// The clone keeps the "Program" user name and the transaction off the main connection. The inside
// callback runs after the batch but before the commit, so an exception from either one skips the
// commit for the whole run.
void RunPOBatch(TdmSys &sys, const sqlstatements::TSQLLines &lines, const std::function<void(db::Connection &)> &inside)
{
    const db::ConnectionPtr con = sys.MainCon()->clone();
    con->setUserName(rb("Program"));
    db::Transaction tx(*con);
    sqlstatements::RunSQLLines(lines, *con);
    if (inside)
        inside(*con);
    tx.commit();
}

QAction *AddFormAction(QWidget *owner, const QString &caption, const char *name)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QLatin1String(name));
    owner->addAction(a);
    return a;
}

QPushButton *AddActionButton(QWidget *owner, QBoxLayout *row, QAction *action, const char *name)
{
    auto *b = new QPushButton(action->text(), owner);
    b->setObjectName(QLatin1String(name));
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    // Keeps the button's enabled state in step with the action; b as context drops the connection
    // when the button is destroyed.
    QObject::connect(action, &QAction::changed, b, [action, b] { b->setEnabled(action->isEnabled()); });
    row->addWidget(b);
    return b;
}

// The kind string is the key: if a window is already tracked under it, that one is activated and
// make is not called. Without a main window nothing is tracked, so each call opens another form.
void ShowOneChild(const QString &kind, const std::function<QWidget *()> &make)
{
    TModuleMainWindow *main = TModuleMainWindow::Current();
    if (main) {
        if (QWidget *open = main->trackedWindow(kind)) {
            open->activateWindow();
            return;
        }
    }
    QWidget *form = make();
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (main) {
        main->trackWindow(kind, form);
        main->ShowChildCentred(form);
    } else {
        form->show();
    }
}

} // namespace zarn::ip
