/*
 * Recomputes the customers' WIP balances in the database and wraps that in a small dialog. The
 * dialog runs modally and waits for its Update button, or is shown by UpdateWIPSilently, which
 * starts the same click handler itself. While an update runs, the disabled bbnOK serves as the
 * busy mark that closeEvent and reject look at, so whatever changes that button's state also
 * decides whether the dialog can be closed.
 */
#include "zarn/oe/UpdateWIP.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::oe {

// An unposted invoice of 100 plus 5 tax and an order of 50 without tax give a WIP of 155; a
// customer without such documents gets 0 through COALESCE.
int UpdateCustomerWIP(db::Connection &con)
{
    db::Transaction tx(con);
    // Must come before the update, which reaches only rows that exist. NOT EXISTS leaves present
    // balance rows untouched.
    con.execute(QStringLiteral(
        "INSERT INTO CustBal (CUSTID, WIP, BALANCE, FUTURE, [CURRENT], OVER30, OVER60, OVER90, CREDIT) "
        "SELECT C.ID, 0, 0, 0, 0, 0, 0, 0, 0 FROM Cust C "
        "WHERE NOT EXISTS (SELECT 1 FROM CustBal B WHERE B.CUSTID = C.ID)"));
    // Documents of customers no longer on file count for nobody.
    const int updated = con.execute(QStringLiteral(
        "UPDATE CustBal SET WIP = COALESCE((SELECT SUM(O.SUBTOTAL + O.FEDTAX) FROM OE O "
        "WHERE O.ID = CustBal.CUSTID AND O.TYPE IN ('I', 'C', 'O') AND (O.POSTED = FALSE OR O.POSTED IS NULL)), 0) "
        "WHERE EXISTS (SELECT 1 FROM Cust C WHERE C.ID = CustBal.CUSTID)"));
    tx.commit();
    return updated;
}

namespace {

QPushButton *wipButton(QWidget *parent, int caption, const char *name)
{
    auto *b = new QPushButton(LoadZarnResString(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

TfrmUpdateWIP::TfrmUpdateWIP(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(QStringLiteral("frmUpdateWIP"));
    setWindowTitle(QStringLiteral("Update WIP"));
    bbnOK = wipButton(this, 2000, "bbnOK");
    bbnUpdate = wipButton(this, 2128, "bbnUpdate");
    bbnHelp = wipButton(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    gbProgress = new QGroupBox(QStringLiteral("Progress"), this);
    gbProgress->setObjectName(QStringLiteral("gbProgress"));
    auto *caption = new QLabel(QStringLiteral("Updating Customer :"), gbProgress);
    lblCustomer = new QLabel(gbProgress);
    lblCustomer->setObjectName(QStringLiteral("lblCustomer"));
    pgProgress = new QProgressBar(gbProgress);
    pgProgress->setObjectName(QStringLiteral("pgProgress"));
    auto *progress = new QVBoxLayout(gbProgress);
    progress->addWidget(caption);
    progress->addWidget(lblCustomer);
    progress->addWidget(pgProgress);
    gbProgress->setMinimumWidth(300);
    // Keeps its place while hidden, so the dialog does not jump.
    QSizePolicy keep = gbProgress->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    gbProgress->setSizePolicy(keep);
    gbProgress->hide();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnUpdate);
    buttons->addWidget(bbnHelp);
    buttons->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addWidget(gbProgress, 1);
    main->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnUpdate, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnUpdateClick(); }); });
}

void TfrmUpdateWIP::bbnUpdateClick()
{
    if (!silent_ && !ui::confirm(17015, LoadZarnResString(17015)))
        return;
    // Its destructor restores the dialog on every way out, also when the update raises. It is
    // created after the question, so a No changes nothing.
    struct Restore {
        TfrmUpdateWIP *form;
        ~Restore()
        {
            form->gbProgress->hide();
            form->bbnOK->setEnabled(true);
            form->bbnUpdate->setEnabled(true);
        }
    } restore{this};
    bbnOK->setEnabled(false);
    bbnUpdate->setEnabled(false);
    // The work is one call without intermediate steps, so the bar has a single step and the label
    // a general text instead of customer names.
    pgProgress->setRange(0, 1);
    pgProgress->setValue(0);
    lblCustomer->setText(LoadZarnResString(5000));
    gbProgress->show();
    // Lets the progress box paint before the blocking call; user input is held back so that no
    // click is handled in between.
    if (isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    UpdateCustomerWIP(*con_);
    pgProgress->setValue(1);
    // The buttons are still disabled while this message is up, as restore runs only on return.
    if (!silent_)
        ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
}

// Calls the handler without a guard, so a failed update reaches the caller as an exception.
void TfrmUpdateWIP::RunSilent()
{
    // Shown without being modal, so the user sees the balances being
    // brought up to date after a purge.
    silent_ = true;
    show();
    bbnUpdateClick();
}

void TfrmUpdateWIP::closeEvent(QCloseEvent *event)
{
    // Not while an update runs.
    if (bbnOK->isEnabled())
        event->accept();
    else
        event->ignore();
}

// Escape arrives here without passing closeEvent, so the busy check is needed in both.
void TfrmUpdateWIP::reject()
{
    if (bbnOK->isEnabled())
        QDialog::reject();
}

void ShowUpdateWIP()
{
    TfrmUpdateWIP form(dmSys()->MainCon(), ui::dialogOwner());
    ui::prompter().runModal(form);
}

// The form is local, so the window disappears as soon as the update has returned.
void UpdateWIPSilently(const db::ConnectionPtr &con)
{
    TfrmUpdateWIP form(con, ui::dialogOwner());
    form.RunSilent();
}

void UpdateWIPSilently()
{
    UpdateWIPSilently(dmSys()->MainCon());
}

} // namespace zarn::oe
