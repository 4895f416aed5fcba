/*
 * Two small dialogs for paying invoices: a vendor list that shows who is already paid in a given
 * batch, and an editor for an invoice's number and due date. The vendor list builds its statement
 * anew from its Done box and ticks vendors from a set read once, when it is created. The editor
 * keeps what is typed in its own widgets and touches the caller's dataset when OK is pressed. Each
 * has a plain function that runs it modally, and for the editor that function also leaves the
 * dataset out of edit mode.
 */
#include "zarn/ap/ChequeDialogs.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ap {

// The connection has been moved into the base class, so the query takes it back from qryList_. The
// set of vendors with an amount to pay in this batch is read here once; changes made while the
// list is open do not show in it.
TfrmChequePickVendor::TfrmChequePickVendor(db::ConnectionPtr conn, const QString &batch)
    : TDocPickBase(std::move(conn)), ckbDone(new QCheckBox(QStringLiteral("Done"))), batch_(batch)
{
    ckbDone->setObjectName(QStringLiteral("ckbDone"));
    AddFilterBox(ckbDone);
    db::Query cheques(qryList_->connection().shared_from_this(),
                      QStringLiteral("SELECT ID FROM AP WHERE CKBatch = :Batch AND PDToday <> 0 GROUP BY ID"));
    cheques.setParam(QStringLiteral("Batch"), batch_);
    cheques.open();
    for (; !cheques.eof(); cheques.next())
        withCheque_.insert(cheques[QStringLiteral("ID")].asString());
}

void TfrmChequePickVendor::SetUpColumns()
{
    const QString id = LoadZarnResString(3015), company = LoadZarnResString(3016);
    ApplyDesign({LoadZarnResString(29),
                 LoadZarnResString(155),
                 QStringLiteral("ID"),
                 {{QStringLiteral("ID"), 0, Qt::AlignRight | Qt::AlignVCenter},
                  {QStringLiteral("Company"), 150},
                  {QStringLiteral("Total"), 0, Qt::AlignRight | Qt::AlignVCenter},
                  {QStringLiteral("HasCheque"), 16, Qt::AlignCenter, Qt::AlignCenter}},
                 {{QStringLiteral("ID"), id},
                  {QStringLiteral("Company"), company},
                  {QStringLiteral("Total"), LoadZarnResString(3023)},
                  {QStringLiteral("HasCheque"), QStringLiteral("D")}},
                 {{id, QStringLiteral("A.ID"), picklists::FindKind::Text, QStringLiteral("UPPER(A.ID)")},
                  {company, QStringLiteral("V.Company"), picklists::FindKind::Text, QStringLiteral("UPPER(V.Company)")}},
                 1});
    SetFieldFormat(QStringLiteral("Total"), PriceFormat);
}

// One row per vendor with the sum of the open invoices. HasCheque is a constant placeholder that
// gives the grid its column; the tick comes from CellTicked. With Done checked just the invoices
// marked in this batch count, both for the choice of vendors and for the total.
void TfrmChequePickVendor::SetSQL()
{
    picklists::PickStatement st{QStringLiteral("SELECT A.ID, V.Company, SUM(A.Bal) Total, FALSE HasCheque, "),
                                {QStringLiteral("FROM AP A INNER JOIN Vend V ON A.ID = V.ID"),
                                 QStringLiteral("WHERE A.\"TYPE\" = 'IN'"), QStringLiteral("AND A.Bal <> 0")},
                                true,
                                QStringLiteral("GROUP BY A.ID, V.Company")};
    if (ckbDone->isChecked()) {
        st.from << QStringLiteral("AND A.CKBatch = :Batch") << QStringLiteral("AND A.PDToday <> 0");
        st.params.insert(QStringLiteral("Batch"), batch_);
    }
    OpenStatement(st);
}

// Answers for the HasCheque column from the set and leaves the other columns to the base class.
bool TfrmChequePickVendor::CellTicked(int row, int column) const
{
    const db::Field *f = dbgAvail->dataSetModel()->fieldAt(column);
    if (!f || f->name().compare(QLatin1String("HasCheque"), Qt::CaseInsensitive) != 0)
        return TDocPickBase::CellTicked(row, column);
    return HasCheque(row);
}

// Relies on ID being column 0, as SetUpColumns lists it. The set holds the IDs as they are stored,
// so the value is compared untrimmed.
bool TfrmChequePickVendor::HasCheque(int row) const
{
    return withCheque_.contains(dbgAvail->dataSetModel()->valueAt(row, 0).toString());
}

// The vendor is emptied first, so a cancelled pick leaves no old ID behind.
bool PickChequeVendor(const db::ConnectionPtr &conn, const QString &batch, QString &vendor)
{
    vendor.clear();
    auto form = picklists::TDocPickBase::Create<TfrmChequePickVendor>(conn, batch);
    if (!form->ShowPick())
        return false;
    vendor = form->VendorID();
    return true;
}

// The dataset must stand on the invoice to edit and must outlive the dialog, which keeps a
// reference to it.
TfrmNumDue::TfrmNumDue(db::DataSet &invoice, bool showInvoiceNumber, QWidget *parent)
    : QDialog(parent), invoice_(invoice)
{
    setObjectName(QStringLiteral("frmNumDue"));
    setWindowTitle(QStringLiteral("Edit Invoice Information"));
    auto *form = new QFormLayout;
    dbeInvno = new QLineEdit(invoice_[QStringLiteral("INVNO")].asString().trimmed());
    dbeInvno->setObjectName(QStringLiteral("dbeInvno"));
    dbeInvno->setMaxLength(8);
    lblInvno = new QLabel(LoadZarnResString(3036));
    lblInvno->setBuddy(dbeInvno);
    dbeDue = new QDateEdit(invoice_[QStringLiteral("DUEDATE")].asDate());
    dbeDue->setObjectName(QStringLiteral("dbeDue"));
    dbeDue->setDisplayFormat(db::shortDateFormat());
    lblDue = new QLabel(QStringLiteral("Due Date"));
    lblDue->setBuddy(dbeDue);
    // Without the number the due date moves up into its place.
    if (showInvoiceNumber)
        form->addRow(lblInvno, dbeInvno);
    else {
        lblInvno->hide();
        dbeInvno->hide();
    }
    form->addRow(lblDue, dbeDue);
    bbnPick = new QPushButton(LoadZarnResString(2002));
    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnCancel = new QPushButton(LoadZarnResString(2005));
    bbnHelp = new QPushButton(LoadZarnResString(2003));
    bbnHelp->setEnabled(false);
    bbnPick->setEnabled(false);
    for (auto [b, name] : {std::pair{bbnPick, "bbnPick"}, std::pair{bbnOK, "bbnOK"}, std::pair{bbnCancel, "bbnCancel"},
                           std::pair{bbnHelp, "bbnHelp"}}) {
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {bbnPick, bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    // Clicking the button moves the focus onto it. Leaving its state alone in that case keeps it
    // from being disabled before its own click arrives.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now != bbnPick)
            bbnPick->setEnabled(now == dbeDue);
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        const QDate d = PickCalendar2(dbeDue->date().toString(db::shortDateFormat()));
        if (d.isValid())
            dbeDue->setDate(d);
    });
    // An exception from the edit or the post skips accept, so the dialog stays open with what was
    // typed.
    connect(bbnOK, &QPushButton::clicked, this, [this, showInvoiceNumber] {
        ui::runGuarded([&] {
            invoice_.edit();
            if (showInvoiceNumber)
                invoice_[QStringLiteral("INVNO")].setAsString(dbeInvno->text().trimmed().toUpper().rightJustified(8));
            invoice_[QStringLiteral("DUEDATE")].setValue(dbeDue->date());
            invoice_.post();
            accept();
        });
    });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// After a failed post the dataset may still be in edit mode when the dialog is closed; it is
// cancelled here, so the caller gets it back in Browse. Handlers that the caller has set on the
// dataset run during the edit and the post.
void EditInvoiceInfo(db::DataSet &invoice, bool showInvoiceNumber, int helpContext)
{
    Q_UNUSED(helpContext);
    TfrmNumDue form(invoice, showInvoiceNumber, ui::dialogOwner());
    ui::prompter().runModal(form);
    if (invoice.state() != db::DataSetState::Browse)
        invoice.cancel();
}

} // namespace zarn::ap
