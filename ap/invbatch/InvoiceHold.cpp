/*
 * Shows and edits the hold on an invoice, releases a hold into history, and browses that history.
 * One dialog serves both editing and releasing and is bound to the caller's dataset; a confirmed
 * release then copies the APHOLD row to APHOLDHIST and deletes it in one transaction. The history
 * window keeps a single query whose SQL is rebuilt when the kind or the number changes. Its map of
 * names has to be loaded before the list opens, because the number check and the calculated
 * columns both look names up there.
 */
#include "InvText.h"
#include "zarn/ap/InvoiceHold.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"
#include "zarn/ui/ValueLabel.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <iterator>

namespace zarn::ap {

namespace {
using invtext::res;
using invtext::rs;
} // namespace

// ---- Invoice Hold --------------------------------------------------------------------

TfrmChqHold::TfrmChqHold(db::DataSet &holds, bool release, QWidget *parent) : QDialog(parent), holds_(&holds)
{
    setObjectName(rs("frmChqHold"));
    setWindowTitle(release ? rs("Release Invoice Hold") : rs("Invoice Hold"));
    // The labels below read the current row, so the dataset has to be open first; one that is
    // already open is left where it stands.
    if (!holds.isActive())
        holds.open();
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    lblHeldOn = new QLabel(holds[rs("HELDON")].asDate().toString(db::shortDateFormat()));
    lblHeldOn->setObjectName(rs("lblHeldOn"));
    lblHeldBy = new QLabel(holds[rs("HELDBY")].asString());
    lblHeldBy->setObjectName(rs("lblHeldBy"));
    form->addRow(rs("Held On :"), lblHeldOn);
    form->addRow(rs("Held By :"), lblHeldBy);
    lay->addLayout(form);
    // Edit state is entered only from Browse, so a row already being inserted or edited keeps its
    // pending values.
    if (!release && holds.state() == db::DataSetState::Browse)
        holds.edit();
    dbmReason = new ui::DBMemo(&holds, rs("REASON"), rs("Reason"));
    dbmReason->setObjectName(rs("dbmReason"));
    dbmReason->setMinimumSize(360, 120);
    // The read-only flag also tells enterText that this is a release.
    dbmReason->setReadOnly(release);
    if (release)
        dbmReason->setStyleSheet(rs("background: #d4d0c8"));
    lay->addWidget(dbmReason);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnOK = new QPushButton(res(2000));
    bbnOK->setObjectName(rs("bbnOK"));
    bbnCancel = new QPushButton(res(2001));
    bbnCancel->setObjectName(rs("bbnCancel"));
    // Cancel appears only for a release, where refusing means something; when editing, the reason
    // is kept whichever way the dialog closes.
    bbnCancel->setVisible(release);
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    lay->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog takes the size its layout asks for and cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    CenterFormOnScreen(this);
}

// Replaces the reason as if it had been typed and writes the field at once when the dataset is
// being edited. During a release it does nothing.
void TfrmChqHold::enterText(const QString &text)
{
    if (dbmReason->isReadOnly())
        return;
    dbmReason->setPlainText(text);
    // The memo writes its field when it is left; a typed answer is the reason now.
    if (holds_->state() != db::DataSetState::Browse)
        (*holds_)[rs("REASON")].setAsString(text);
}

// Returns the dialog's result code. Nothing is posted here, so saving or cancelling the row is
// left to the caller.
int EditInvoiceHold(db::DataSet &holds)
{
    TfrmChqHold dialog(holds, false, ui::dialogOwner());
    const int result = ui::prompter().runModal(dialog);
    // The reason as shown is the reason kept, however the dialog was left.
    if (holds.state() != db::DataSetState::Browse)
        holds[rs("REASON")].setAsString(dialog.dbmReason->toPlainText());
    return result;
}

// Runs two statements without a transaction of its own, so the caller must supply one. The copy
// comes first because it reads the row that the delete removes. An unknown reference copies
// nothing, deletes nothing and returns false.
bool MoveHoldToHistory(db::Connection &con, const QString &reference)
{
    // History keeps a vendor or a customer, not both. A blank VENDOR with CustID '    12' is
    // stored as NULL and '    12'; VENDOR '   345' is kept and CustID becomes NULL. The WHERE
    // clauses in openList() tell the two kinds apart by this.
    con.execute(rs("INSERT INTO APHOLDHIST (REFERENCE, HELDON, HELDBY, REASON, VENDOR, INVNO, BAL, BATCH, CustID) "
                   "SELECT REFERENCE, HELDON, HELDBY, REASON, CASE WHEN TRIM(VENDOR) = '' THEN NULL ELSE VENDOR END, "
                   "INVNO, BAL, BATCH, CASE WHEN VENDOR IS NULL OR TRIM(VENDOR) = '' THEN CustID ELSE NULL END "
                   "FROM APHOLD WHERE REFERENCE = :R"),
                {{rs("R"), reference}});
    return con.execute(rs("DELETE FROM APHOLD WHERE REFERENCE = :R"), {{rs("R"), reference}}) > 0;
}

// Releases the current row after two consents, the dialog and then a confirmation; refusing either
// returns false before anything is written. Otherwise the result tells whether a hold row was
// really removed.
bool ReleaseInvoiceHold(db::DataSet &holds)
{
    TfrmChqHold dialog(holds, true, ui::dialogOwner());
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return false;
    if (!ui::confirm(9041, res(9041)))
        return false;
    // Read before the move, while the dataset still stands on the row to be released.
    const QString ref = holds[rs("REFERENCE")].asString();
    db::Connection &con = holds.connection();
    bool moved = false;
    {
        db::Transaction tx(con);
        moved = MoveHoldToHistory(con, ref);
        tx.commit();
    }
    // The row was deleted by SQL behind the dataset's back, so it is reread once the transaction
    // is over.
    holds.refresh();
    return moved;
}

// ---- Held History ----------------------------------------------------------------------

TfrmHeldHistory::TfrmHeldHistory(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(rs("frmHeldHistory"));
    setWindowTitle(rs("Held History"));
    resize(573, 407);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    cmbShow = new QComboBox;
    cmbShow->setObjectName(rs("cmbShow"));
    // The order matters: index 0 is vendors and index 1 customers, as customers() and SetShow()
    // read it.
    cmbShow->addItems({res(29), res(27)});
    cmbShow->setAccessibleName(rs("Show"));
    lblNumber = new QLabel(res(29));
    edtNumber = new QLineEdit;
    edtNumber->setObjectName(rs("edtNumber"));
    edtNumber->setAccessibleName(res(29));
    lblNumber->setBuddy(edtNumber);
    top->addWidget(new QLabel(rs("Show :")));
    top->addWidget(cmbShow);
    top->addWidget(lblNumber);
    top->addWidget(edtNumber, 1);
    lay->addLayout(top);

    pages = new QTabWidget;
    pages->setObjectName(rs("pgcHeld"));
    // A query that returns no rows, used only to construct the object; openList() puts in the real
    // SQL.
    list_ = std::make_unique<db::Query>(con_, rs("SELECT A.REFERENCE FROM APHOLDHIST A WHERE 0=1"));
    list_->addCalculatedField(rs("COMPANY"), db::FieldType::String, 35);
    list_->addCalculatedField(rs("DSP"), db::FieldType::String, 70);
    list_->addCalculatedField(rs("NUMBER"), db::FieldType::String, 6);
    // Fills the three calculated columns from names_. The lookup uses the number with its padding,
    // and only the display text is trimmed: '    42' with the name 'North' gives '42 : North'. A
    // number without a name leaves COMPANY empty.
    list_->onCalcFields = [this](db::DataSet &ds) {
        const QString number = ds[customers() ? rs("CustID") : rs("VENDOR")].asString();
        const QString name = names_.value(number);
        ds[rs("NUMBER")].setAsString(number);
        ds[rs("COMPANY")].setAsString(name);
        ds[rs("DSP")].setAsString(number.trimmed() + rs(" : ") + name.trimmed());
    };
    dbgList = new ui::DBGrid(list_.get(), rs("Held History"));
    dbgList->setObjectName(rs("dbgList"));
    pages->addTab(dbgList, rs("List"));
    auto *details = new QWidget;
    details->setObjectName(rs("tsDetails"));
    auto *df = new QFormLayout(details);
    for (QLabel **l : {&lblDHeldOn, &lblDHeldBy, &lblDName, &lblDInvNo, &lblDBatch, &lblDBal, &lblDReason})
        *l = ui::newValueLabel(details);
    lblDReason->setWordWrap(true);
    df->addRow(res(3225), lblDHeldOn);
    df->addRow(rs("Held By :"), lblDHeldBy);
    df->addRow(res(29), lblDName);
    df->addRow(res(3036), lblDInvNo);
    df->addRow(res(3079), lblDBatch);
    df->addRow(res(3076), lblDBal);
    df->addRow(rs("Reason :"), lblDReason);
    pages->addTab(details, rs("Details"));
    lay->addWidget(pages, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnPick = new QPushButton(res(2002));
    bbnPick->setObjectName(rs("bbnPick"));
    bbnPick->setEnabled(false);
    // Without this, Enter in the number box could press Pick as the dialog's default button.
    bbnPick->setAutoDefault(false);
    bbnOK = new QPushButton(res(2000));
    bbnOK->setObjectName(rs("bbnOK"));
    bbnHelp = new QPushButton(res(2003));
    bbnHelp->setObjectName(rs("bbnHelp"));
    bbnHelp->setEnabled(false); // no help file is installed
    for (QPushButton *b : {bbnPick, bbnOK, bbnHelp})
        buttons->addWidget(b);
    lay->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnPick, &QPushButton::clicked, this, &TfrmHeldHistory::pick);
    connect(cmbShow, &QComboBox::currentIndexChanged, this, [this](int kind) { SetShow(kind); });
    // Reacts to typing only, not to setText() or clear(). A half-typed number closes the list so
    // that it doesn't show rows for another number; emptying the box brings back the whole list at
    // once.
    connect(edtNumber, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.trimmed().isEmpty())
            SetNumber(QString());
        else
            list_->close();
    });
    // SetNumber() throws on an unknown number, so the call is guarded inside the slot.
    connect(edtNumber, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([this] { SetNumber(edtNumber->text()); }); });
    // Details needs a current row. With no open list or no rows the tab jumps back to page 0; that
    // change calls this handler again, which then returns at its first test.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page != 1)
            return;
        if (!list_->isActive() || list_->isEmpty()) {
            pages->setCurrentIndex(0);
            return;
        }
        showDetails();
    });
    edtNumber->installEventFilter(this);
    // The combo box already stands at index 0 after its items were added, so this goes straight on
    // to load the vendor names and the list.
    SetShow(0);
    CenterFormOnScreen(this);
}

bool TfrmHeldHistory::customers() const
{
    return cmbShow->currentIndex() == 1;
}

// Enables Pick while the number box has the focus and makes a double click there run it. When the
// focus goes to Pick itself the button stays enabled, or it would be off before its click arrived.
// Events are only watched, and go on to the base class.
bool TfrmHeldHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtNumber) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut && focusWidget() != bbnPick)
            bbnPick->setEnabled(false);
        else if (event->type() == QEvent::MouseButtonDblClick)
            pick();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmHeldHistory::SetShow(int kind)
{
    if (cmbShow->currentIndex() != kind) {
        // Returning here avoids loading twice, since the signal runs SetShow() again with the
        // index already set.
        cmbShow->setCurrentIndex(kind); // signals back here
        return;
    }
    // A number of one kind means nothing for the other, so the filter is dropped along with the
    // old list.
    list_->close();
    edtNumber->clear();
    number_.clear();
    const int label = kind == 1 ? 27 : 29;
    lblNumber->setText(res(label));
    edtNumber->setAccessibleName(res(label));
    // The names of one kind, read once for the list's rows.
    names_.clear();
    db::Query names(con_, kind == 1 ? rs("SELECT ID, COMPANY FROM CUST") : rs("SELECT ID, COMPANY FROM VEND"));
    names.open();
    for (; !names.eof(); names.next())
        names_.insert(names[rs("ID")].asString(), names[rs("COMPANY")].asString());
    openList();
}

// Filters the list by one number, or shows all rows when the text is blank. An unknown number
// closes the list, selects the text for retyping and throws.
void TfrmHeldHistory::SetNumber(const QString &typed)
{
    const QString number = typed.trimmed().toUpper();
    if (number.isEmpty()) {
        number_.clear();
        openList();
        return;
    }
    // Numbers are compared in a six-character, right-aligned form: ' 42 ' becomes '    42'. The
    // IDs in names_ must have the same form to match.
    const QString id = number.rightJustified(6, QLatin1Char(' '), true);
    if (!names_.contains(id)) {
        list_->close();
        edtNumber->selectAll();
        edtNumber->setFocus();
        throw EZarnException(6006, {customers() ? 27 : 29});
    }
    number_ = id;
    openList();
}

void TfrmHeldHistory::openList()
{
    list_->close();
    QString sql = rs("SELECT A.REFERENCE, A.HELDON, A.HELDBY, A.REASON, A.VENDOR, A.INVNO, A.BAL, A.BATCH, A.CustID "
                     "FROM APHOLDHIST A ");
    sql += customers() ? rs("WHERE A.CustID IS NOT NULL AND (A.VENDOR IS NULL OR A.VENDOR = '')")
                       : rs("WHERE (A.CustID IS NULL OR A.CustID = '') AND A.VENDOR IS NOT NULL");
    // The condition and the parameter set further down depend on the same test, so :N is bound
    // exactly when the SQL contains it.
    if (!number_.isEmpty())
        sql += customers() ? rs(" AND A.CustID = :N") : rs(" AND A.VENDOR = :N");
    sql += rs(" ORDER BY A.HELDON");
    list_->setSql(sql);
    if (!number_.isEmpty())
        list_->setParam(rs("N"), number_);
    list_->open();
    const QString format = dmSys() ? dmSys()->GetPriceDisplayFormat() : rs("0.00");
    (*list_)[rs("BAL")].displayFormat = format;
    // The order here is the order of the grid's columns; widths are applied by index once
    // setColumns() has put the columns in place.
    const struct {
        const char *field;
        int title, width;
    } columns[] = {{"NUMBER", 3119, 60}, {"COMPANY", 3121, 160}, {"HELDON", 3225, 90},
                   {"BATCH", 3079, 65},  {"INVNO", 3036, 70},    {"BAL", 3076, 70}};
    QStringList names;
    for (const auto &c : columns) {
        (*list_)[QLatin1String(c.field)].displayLabel = res(c.title);
        names << QLatin1String(c.field);
    }
    dbgList->dataSetModel()->setColumns(names);
    for (int i = 0; i < int(std::size(columns)); ++i)
        dbgList->setColumnWidth(i, columns[i].width);
}

void TfrmHeldHistory::pick()
{
    ui::runGuarded([this] {
        QString picked;
        if (customers()) {
            picked = edtNumber->text().trimmed();
            if (!picklists::CallCustomerPick(con_, picked, dmSys() && dmSys()->MultiAcct(), CurrentModuleUser().entity, false,
                                             false))
                return;
        } else {
            QVariant result;
            if (!PickRecordRes(con_, rs("SELECT ID, COMPANY, ADDR1 FROM VEND WHERE 0=0"), res(29), rs("ID"), result, 0,
                               {3015, 3016, 3017}, {rs("ID"), rs("COMPANY"), rs("ADDR1")}, {3015, 3016, 3017}))
                return;
            picked = result.toString();
        }
        // Setting the text in code does not raise textEdited, so SetNumber() is called directly to
        // reopen the list.
        edtNumber->setText(picked.trimmed());
        SetNumber(picked);
        dbgList->setFocus();
    });
}

void TfrmHeldHistory::showDetails()
{
    const db::Query &l = *list_;
    lblDHeldOn->setText(l[rs("HELDON")].asDate().toString(db::shortDateFormat()));
    lblDHeldBy->setText(l[rs("HELDBY")].asString());
    lblDName->setText(l[rs("DSP")].asString());
    lblDInvNo->setText(l[rs("INVNO")].asString());
    lblDBatch->setText(l[rs("BATCH")].asString());
    // Uses the display text so that the balance has the price format openList() gave the field.
    lblDBal->setText(l[rs("BAL")].displayText());
    lblDReason->setText(l[rs("REASON")].asString());
}

// Does nothing without a system module. The form is built inside the guard because its constructor
// already runs queries.
void ShowHeldHistory()
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    ui::runGuarded([&] {
        TfrmHeldHistory form(sys->MainCon()->shared_from_this(), ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

} // namespace zarn::ap
