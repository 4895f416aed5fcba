// The card's "Messages" and "Complaints" pages: each filtered by status and
// user, each row written in its own dialog.

#include "zarn/cm/ContactEdt.h"

#include "CardPageParts.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CardAccounts.h"
#include "zarn/cm/Complaints.h"
#include "zarn/cm/PendEdt.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::cm {

using namespace cardparts;

// Builds either page from the same code, with complaints choosing the controls, the query, the
// names and the grid. The query is not opened here; openMessages() and openComplaints() read the
// controls made here.
void TfrmContactEdt::buildMessagePage(QWidget *page, bool complaints)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    // A reference, so that the widgets made below land in the card's own member, where the methods
    // that open the pages look for them.
    UserChoice &c = complaints ? complaintChoice_ : messageChoice_;
    auto *top = new QHBoxLayout;
    auto *userBox = new QGroupBox(QStringLiteral("Select User"), page);
    auto *ul = new QHBoxLayout(userBox);
    ul->setContentsMargins(6, 2, 6, 2);
    c.all = new QCheckBox(QStringLiteral("Users"), userBox);
    c.all->setObjectName(complaints ? QStringLiteral("cbComplaintAllUsers") : QStringLiteral("cbMessageAllUsers"));
    // Ticked before the signal is connected, so it does not open the query while the page is still
    // being built.
    c.all->setChecked(true);
    c.user = new QComboBox(userBox);
    c.user->setObjectName(complaints ? QStringLiteral("cbComplaintUser") : QStringLiteral("cbMessageUser"));
    {
        db::Query q(dmSys()->MainCon(), QStringLiteral("SELECT USERNAME, DISPLAYNM FROM NAMES ORDER BY DISPLAYNM"));
        q.open();
        // The display name is what the user sees; the user name kept as the item's data is what
        // the query is given.
        for (; !q.eof(); q.next())
            c.user->addItem(q[QStringLiteral("DISPLAYNM")].asString().trimmed(), q[QStringLiteral("USERNAME")].asString().trimmed());
    }
    c.user->setEnabled(false);
    ul->addWidget(c.all);
    ul->addWidget(c.user, 1);
    top->addWidget(userBox, 1);
    c.status = new QComboBox(page);
    c.status->setObjectName(complaints ? QStringLiteral("cbComplaintStatus") : QStringLiteral("cbMessageStatus"));
    // The order matters: the methods that open the pages take index 1 for completed and anything
    // else for pending.
    c.status->addItems({QStringLiteral("Pending"), QStringLiteral("Completed")});
    top->addWidget(ui::buddyLabel(QStringLiteral("Status"), c.status, page));
    top->addWidget(c.status);
    l->addLayout(top);
    db::Query *ds = complaints ? complaints_.get() : messages_.get();
    auto *grid = makeGrid(ds, complaints ? QStringLiteral("Complaints") : QStringLiteral("Messages"),
                          complaints ? QStringLiteral("grdComplaints") : QStringLiteral("grdMessages"), page);
    grids_.insert(int(complaints ? CardPage::Complaints : CardPage::Messages), grid);
    l->addWidget(grid, 1);
    const auto reopen = [this, complaints] { ui::runGuarded([this, complaints] { complaints ? openComplaints() : openMessages(); }); };
    // The copy of c holds the pointers as they are at this moment, so the widgets have to be made
    // before this line. The user's combo box can be used only while "Users" is unticked.
    connect(c.all, &QCheckBox::toggled, this, [c, reopen](bool all) {
        c.user->setEnabled(!all);
        reopen();
    });
    connect(c.user, &QComboBox::currentIndexChanged, this, reopen);
    connect(c.status, &QComboBox::currentIndexChanged, this, reopen);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this, complaints] {
        // Edits the row under the same condition as the Edit button, by asking that button.
        if (buttons_.value(QStringLiteral("btnEdit"))->isEnabled())
            ui::runGuarded([this, complaints] { editRow(complaints, false); });
    });
    // The buttons follow the query here as it opens, goes into editing and comes back.
    connect(ds, &db::DataSet::stateChanged, this, [this] { updateButtons(); });
}

void TfrmContactEdt::openMessages()
{
    // Messages are opened for customers alone; for a prospect the query is left untouched.
    if (!IsCustomer())
        return;
    const UserChoice &c = messageChoice_;
    // Needs the box unticked and a user actually chosen. With no names in the combo box the index
    // is -1, and the messages of all users are shown. The same flag picks the statement and sets
    // the User parameter, so the two agree.
    const bool oneUser = !c.all->isChecked() && c.user->currentIndex() >= 0;
    messages_->close();
    messages_->setSql(CardMessagesSql(c.status->currentIndex() == 1, oneUser));
    messages_->clearParams();
    messages_->setParam(QStringLiteral("ID"), CurrentID());
    // The name is passed in upper case, so the statement has to compare it with upper-case names.
    if (oneUser)
        messages_->setParam(QStringLiteral("User"), c.user->currentData().toString().toUpper());
    messages_->open();
    label(*messages_, "DOC_DSP2", 3021, {}, 10);
    label(*messages_, "TO_DSP", 3177, {}, 14);
    label(*messages_, "FROM_DSP", 3178, {}, 14);
    label(*messages_, "CREATEDATE", 3002, db::shortDateFormat(), 10);
    label(*messages_, "CREATETIME", 3172, {}, 5);
    label(*messages_, "ACTION", 3179, {}, 30);
    grids_.value(int(CardPage::Messages))
        ->dataSetModel()
        ->setColumns({QStringLiteral("DOC_DSP2"), QStringLiteral("TO_DSP"), QStringLiteral("FROM_DSP"), QStringLiteral("CREATEDATE"),
                      QStringLiteral("CREATETIME"), QStringLiteral("ACTION")});
    updateButtons();
}

// Works as openMessages() does, from its own set of controls, but has no test for a customer.
void TfrmContactEdt::openComplaints()
{
    const UserChoice &c = complaintChoice_;
    const bool oneUser = !c.all->isChecked() && c.user->currentIndex() >= 0;
    complaints_->close();
    complaints_->setSql(CardComplaintsSql(c.status->currentIndex() == 1, oneUser));
    complaints_->clearParams();
    complaints_->setParam(QStringLiteral("ID"), CurrentID());
    if (oneUser)
        complaints_->setParam(QStringLiteral("User"), c.user->currentData().toString().toUpper());
    complaints_->open();
    label(*complaints_, "DOC_DSP2", 3021, {}, 10);
    label(*complaints_, "ACTIONBY_DSP", 3181, {}, 16);
    label(*complaints_, "RAISEDBY_DSP", 3180, {}, 16);
    label(*complaints_, "DATE_RAISE", 3112, db::shortDateFormat(), 10);
    label(*complaints_, "DATE_ACTIO", 3113, db::shortDateFormat(), 10);
    // The grid below does not list ESTCOST; the format serves whatever else shows this field of
    // the data set. It turns 1234.5 into 1,234.50.
    if (db::Field *cost = complaints_->findField(QStringLiteral("ESTCOST")))
        cost->displayFormat = QStringLiteral("#,##0.00");
    grids_.value(int(CardPage::Complaints))
        ->dataSetModel()
        ->setColumns({QStringLiteral("DOC_DSP2"), QStringLiteral("ACTIONBY_DSP"), QStringLiteral("RAISEDBY_DSP"),
                      QStringLiteral("DATE_RAISE"), QStringLiteral("DATE_ACTIO")});
    updateButtons();
}

// Puts the page's own query into insert or edit state and lets the dialog work on that row. The
// dialog has to post what is to be kept, because a change still pending when it closes is
// cancelled.
void TfrmContactEdt::editRow(bool complaint, bool isNew)
{
    db::Query &ds = complaint ? *complaints_ : *messages_;
    const QString user = CurrentModuleUser().userName;
    if (isNew) {
        // The new row is tied to the one chosen in the list and to the current user before the
        // dialog opens, so both are there from the start.
        ds.append();
        ds[QStringLiteral("CUSTID")].setAsString(CurrentID());
        // The one who writes it is the one it comes from.
        ds[complaint ? QStringLiteral("RAISEDBY") : QStringLiteral("FROM")].setAsString(user);
    } else {
        // With no row there is nothing to edit, so it leaves before a dialog is made or the page
        // is reopened.
        if (ds.isEmpty())
            return;
        ds.edit();
    }
    // The access level is one character, and '9' alone opens the dialog with the admin flag set.
    const bool admin = CurrentModuleUser().accessLevel == QLatin1Char('9');
    const QString caption = QString(isNew ? QStringLiteral("New ") : QStringLiteral("Edit ")) +
                            (complaint ? QStringLiteral("Complaint") : QStringLiteral("Message"));
    if (complaint) {
        TfrmComplaints form(ds, admin, this);
        form.setWindowTitle(caption);
        CenterForm(&form);
        ui::prompter().runModal(form);
    } else {
        TfrmPendEdt form(ds, admin, this);
        form.setWindowTitle(caption);
        CenterForm(&form);
        ui::prompter().runModal(form);
    }
    // Browse means that the dialog posted or cancelled by itself. Any other state is undone here,
    // so that the query is not closed with a half-written row.
    if (ds.state() != db::DataSetState::Browse)
        ds.cancel();
    // Opened anew because the row may no longer fit the choices above the grid: one set to
    // completed leaves the pending list.
    complaint ? openComplaints() : openMessages();
}

} // namespace zarn::cm
