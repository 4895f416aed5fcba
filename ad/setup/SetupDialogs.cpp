// The detail dialogs of item classes, cheque accounts, purchase-order
// extras and account presets. The rules sit on the table's fields (the
// members' hooks); the dialogs show the row, offer the picks and store it.
#include "zarn/ad/SetupDialogs.h"
#include "zarn/ad/SetupAccounts.h"
#include "zarn/ad/SetupParts.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

QString sd(const char *t) { return QLatin1String(t); }

// The object name is set apart from the caption, so a box can still be looked up by name when its
// caption comes from a message text.
QGroupBox *group(const QString &caption, const char *name, QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QGridLayout *gridOf(QGroupBox *box)
{
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 16, 6, 6);
    grid->setVerticalSpacing(3);
    return grid;
}

// The description of an account, empty when the code is none.
QString accountName(db::DataSet &ds, const QString &code)
{
    if (code.trimmed().isEmpty())
        return {};
    // The code goes in as a bound parameter, so quotes in what was typed stay plain characters. A
    // code with no row in ACCT comes back as an empty text, and the label beside the entry goes
    // blank.
    return ds.connectionPtr()->scalar(sd("SELECT \"Desc\" FROM ACCT WHERE ACCT = :A"), {{sd("A"), code}}).toString();
}

// Stores a pick's choice in the field, putting the row into edit first;
// a refused value is shown and the field keeps what it had.
void storePicked(db::DataSet &ds, const QString &field, const QString &value)
{
    // Both edit() and setValue() can throw. The exception stops here, so a pick that ends in a
    // refusal leaves the dialog open and usable.
    try {
        if (!Changing(ds))
            ds.edit();
        ds.fieldByName(field).setValue(value);
    } catch (const std::exception &e) {
        ui::showError(e);
    }
}

} // namespace

// ---- shared ------------------------------------------------------------------

TSetupDetails::TSetupDetails(db::DataSet &ds, QWidget *parent) : QDialog(parent), ds_(ds)
{
    // The dialogs work on a row that is already in edit or insert; the caller has to call edit()
    // or append() first. In any other state the constructor throws before a button exists.
    if (!Changing(ds))
        throw EZarnException(6470);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(sd("btnOK"));
    bbnOK->setDefault(true);
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(sd("btnCancel"));
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    bbnHelp->setObjectName(sd("btnHelp"));
    bbnPick = new QPushButton(LoadZarnResString(2002), this);
    bbnPick->setObjectName(sd("btnPick"));
    bbnPick->setEnabled(false);
    // The pick serves the entry that had the focus.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    // Derived constructors add their groups and entries after these connections and then call
    // finish(), which lays the buttons out. The clicks go to accept() and reject() of this class,
    // so OK stores the row and Cancel drops its changes.
    connect(bbnOK, &QPushButton::clicked, this, &TSetupDetails::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &TSetupDetails::reject);
    connect(bbnPick, &QPushButton::clicked, this, &TSetupDetails::runPick);
}

// Puts the label in column 0 and the entry in column 1 of the given row. Some constructors fetch
// the label again by that position, so a changed row number has to be changed there too. The
// returned entry belongs to the widget the grid lies in.
ui::DBEdit *TSetupDetails::addEdit(QGridLayout *grid, int line, const QString &field, const QString &label, bool picks)
{
    auto *edit = new ui::DBEdit(&ds_, field, label, grid->parentWidget());
    edit->setObjectName(sd("ed") + field);
    // Text fields with a known size limit the typing: a field of size 10 takes no eleventh
    // character. Other types and fields without a size keep the entry's own limit.
    if (const db::Field *f = ds_.findField(field); f && f->type() == db::FieldType::String && f->size() > 0)
        edit->setMaxLength(f->size());
    grid->addWidget(ui::buddyLabel(label, edit, grid->parentWidget()), line, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(edit, line, 1);
    // The filter is what tells the dialog which entry has the focus and when one is
    // double-clicked. Without it the pick button would stay disabled.
    edit->installEventFilter(this);
    // Names are kept in capitals, and eventFilter() looks them up the same way. A field added as
    // "Acct" therefore reaches pick() as "ACCT", which is the spelling the overrides must compare
    // with.
    if (picks)
        pickFields_.insert(field.toUpper());
    return edit;
}

ui::DBCheckBox *TSetupDetails::addCheck(QGridLayout *grid, int line, const QString &field, const QString &label)
{
    auto *check = new ui::DBCheckBox(&ds_, field, label, grid->parentWidget());
    check->setObjectName(sd("ckb") + field);
    grid->addWidget(check, line, 1);
    return check;
}

// Has to be the last step of building, after the groups are filled: it installs the dialog's one
// top layout and measures the result. The groups stand on the left in list order, the buttons in a
// column on the right.
void TSetupDetails::finish(const QList<QWidget *> &groups)
{
    auto *left = new QVBoxLayout;
    for (QWidget *g : groups)
        left->addWidget(g);
    left->addStretch();
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp, bbnPick})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 6);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    // With a fixed-size constraint the dialog follows the size hint of its content, so hiding or
    // showing a group changes the window as well and the user can't resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);
    fitAndCentre();
}

// Called once from finish() and again when a group appears or goes, since the new size would
// otherwise leave the window off centre. As an example, a 400 by 300 dialog on a free area of 1920
// by 1040 starting at 0,0 goes to 760,370.
void TSetupDetails::fitAndCentre()
{
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

// Remembers the entry that last took the focus and enables the pick button just while that entry
// has a pick. On FocusOut the button goes grey, but pickField_ keeps its value until another entry
// takes the focus.
bool TSetupDetails::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *edit = qobject_cast<ui::DBEdit *>(watched)) {
        const QString field = edit->link().fieldName().toUpper();
        if (event->type() == QEvent::FocusIn) {
            pickField_ = field;
            bbnPick->setEnabled(pickFields_.contains(field));
        } else if (event->type() == QEvent::FocusOut) {
            bbnPick->setEnabled(false);
        } else if (event->type() == QEvent::MouseButtonDblClick && pickFields_.contains(field)) {
            pickField_ = field;
            // The pick opens a window of its own, so it is queued until the double click has been
            // fully delivered. The event still goes on to the entry through the return below.
            QMetaObject::invokeMethod(this, &TSetupDetails::runPick, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSetupDetails::runPick()
{
    // pickField_ may be empty or name an entry without a pick, as FocusIn records the field of
    // whichever entry was entered.
    if (!pickFields_.contains(pickField_))
        return;
    try {
        pick(pickField_);
    } catch (const std::exception &e) {
        ui::showError(e);
    }
}

// Order matters here: the focused entry writes its text, beforeStore() adjusts the row, post()
// runs the table's checks, and the dialog closes only after that. A refusal at any step leaves it
// open with the row still at hand for correction.
void TSetupDetails::accept()
{
    // What the entry with the focus holds is written before the store.
    if (QWidget *w = focusWidget())
        w->clearFocus();
    try {
        // A row that is no longer in edit or insert has nothing to store, and the dialog then
        // simply closes as accepted.
        if (Changing(ds_)) {
            beforeStore();
            ds_.post();
        }
    } catch (const db::SilentAbort &) {
        // A silent abort has no message to show, so it must be caught ahead of the general
        // handler, which would put up an error window. The dialog stays open in both cases.
        return;
    } catch (const std::exception &e) {
        lastRefusal = QString::fromUtf8(e.what());
        ui::showError(e);
        return;
    }
    QDialog::accept();
}

// Qt sends Escape and the window's close button through reject() too, so those ways out also
// cancel the pending row.
void TSetupDetails::reject()
{
    if (Changing(ds_))
        ds_.cancel();
    QDialog::reject();
}

// ---- item classes --------------------------------------------------------------

TfrmEditItemClassDetails::TfrmEditItemClassDetails(QWidget *owner, db::DataSet &table) : TSetupDetails(table, owner)
{
    setObjectName(sd("frmEditItemClassDetails"));
    // The title depends on the table's state: message 5357 for a row being inserted, 5356 for one
    // being edited.
    setWindowTitle(FormatZarnMessage(table.state() == db::DataSetState::Insert ? 5357 : 5356, {LoadZarnResString(57)}));
    gbDetails = group(FormatZarnMessage(5226, {LoadZarnResString(57)}), "gbDetails", this);
    QGridLayout *g = gridOf(gbDetails);
    edClass = addEdit(g, 0, sd("CLASS"), sd("Class :"));
    edDesc = addEdit(g, 1, sd("CLASSDESC"), sd("Description :"));
    edVendor = addEdit(g, 2, sd("VENDOR"), sd("Contractor :"), true);
    ckbMain = addCheck(g, 3, sd("MAINPROD"), sd("Main Product :"));
    ckbSecondary = addCheck(g, 4, sd("SECPROD"), sd("Secondary Product :"));
    ckbUseRRP = addCheck(g, 5, sd("UseRRP"), sd("Use RRP Additions"));
    edAmount = addEdit(g, 6, sd("RRPAmt"), sd("Amount To Add :"));
    // Fetches the label that addEdit() placed at row 6, column 0, because followUseRRP() has to
    // hide it together with its entry.
    lblAmount = qobject_cast<QLabel *>(g->itemAtPosition(6, 0)->widget());
    cmbKind = new QComboBox(gbDetails);
    cmbKind->setObjectName(sd("cmbRRPType"));
    cmbKind->addItems({sd("Percentage"), sd("Dollar")});
    const db::Field &kind = table.fieldByName(sd("RRPType"));
    // The list index is the stored number: 0 shows Percentage and 1 shows Dollar. A null field
    // selects nothing (-1). The box is not bound to the table, so beforeStore() has to carry its
    // choice back.
    cmbKind->setCurrentIndex(kind.isNull() ? -1 : kind.asInteger());
    g->addWidget(cmbKind, 7, 1);
    connect(ckbUseRRP, &QCheckBox::toggled, this, &TfrmEditItemClassDetails::followUseRRP);
    finish({gbDetails});
    // The toggled signal comes only on a change, so the first display has to be set by hand to
    // match the row.
    followUseRRP();
}

void TfrmEditItemClassDetails::followUseRRP()
{
    const bool used = ckbUseRRP->isChecked();
    lblAmount->setVisible(used);
    edAmount->setVisible(used);
    cmbKind->setVisible(used);
}

// The vendor is the one entry here with a pick, so the field name is not looked at. The present
// vendor goes in as the starting point, and a blank result leaves the field alone.
void TfrmEditItemClassDetails::pick(const QString &)
{
    QString vendor = ds_.fieldByName(sd("VENDOR")).asString();
    if (picklists::CallVendorPick(ds_.connectionPtr(), vendor, picklists::TVendorWhat::vwContractor) &&
        !vendor.trimmed().isEmpty())
        storePicked(ds_, sd("VENDOR"), vendor);
}

void TfrmEditItemClassDetails::beforeStore()
{
    // The choice is written first and wiped afterwards when the additions are off. With Dollar
    // selected and the box unticked, RRPType becomes 1 and is then cleared with RRPAmt, so no
    // leftover amount or kind is stored. In the other order the 1 would remain.
    if (cmbKind->currentIndex() >= 0)
        ds_.fieldByName(sd("RRPType")).setValue(cmbKind->currentIndex());
    if (!ds_.fieldByName(sd("UseRRP")).asBoolean()) {
        ds_.fieldByName(sd("RRPType")).clear();
        ds_.fieldByName(sd("RRPAmt")).clear();
    }
}

int ShowItemClassDetails(db::DataSet &table)
{
    // The table must already be in edit or insert, or the constructor throws. The form lives just
    // for this call, and the result is what the modal run returns.
    TfrmEditItemClassDetails form(ui::dialogOwner(), table);
    return ui::prompter().runModal(form);
}

// ---- cheque accounts -----------------------------------------------------------

QStringList MicrRuler(int width)
{
    // Builds two lines that number the positions from the right, with width at the left end and 1
    // at the right. For a width of 12 the tens are "111" and nine blanks, the units
    // "210987654321". A width of 0 gives two empty lines. The tens hold a single character per
    // position, so widths above 99 would no longer print as digits.
    QString tens, units;
    for (int p = width; p >= 1; --p) {
        tens += p >= 10 ? QChar(u'0' + p / 10) : QChar(u' ');
        units += QChar(u'0' + p % 10);
    }
    return {tens, units};
}

TfrmEditChequeAcct::TfrmEditChequeAcct(QWidget *owner, db::DataSet &table) : TSetupDetails(table, owner)
{
    setObjectName(sd("frmEditChequeAcct"));
    setWindowTitle(sd("Edit Cheque Account"));
    setProperty("HelpContext", 1112);
    bbnPick->setText(LoadZarnResString(2002));
    gbAccount = group(sd("Account Information"), "gbAccount", this);
    QGridLayout *a = gridOf(gbAccount);
    edBankNo = addEdit(a, 0, sd("BANKNO"), sd("Bank # :"));
    // The bank number is shown for reference; being disabled and read-only, it can't take typing.
    edBankNo->setEnabled(false);
    edBankNo->setReadOnly(true);
    edCashAcct = addEdit(a, 1, sd("CSHACCT"), sd("Cash Account :"), true);
    edChequeNo = addEdit(a, 2, sd("CHECKNO"), sd("Cheque # :"));
    ckbLaser = addCheck(a, 3, sd("LASERCKS"), sd("Laser Cheques"));
    edBankName = addEdit(a, 4, sd("BANKNAME"), sd("Bank Name :"));

    gbBank = group(sd("Bank Information"), "gbBank", this);
    QGridLayout *b = gridOf(gbBank);
    edBranch = addEdit(b, 0, sd("BANKBRANCH"), sd("Bank Branch :"));
    edAddr = addEdit(b, 1, sd("BANKADDR"), sd("Bank City/State/ZIP :"));
    edCode = addEdit(b, 2, sd("BANKCODE"), sd("Routing Fraction :"));
    // The ruler stands over the MICR entry in the same fixed-width font.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lblRuler = new QLabel(MicrRuler().join(QLatin1Char('\n')), gbBank);
    lblRuler->setObjectName(sd("lblRuler"));
    lblRuler->setFont(fixed);
    b->addWidget(lblRuler, 3, 1);
    edMICR = addEdit(b, 4, sd("BANKENCD"), sd("MICR Codes :"));
    edMICR->setFont(fixed);
    edMICR->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(58, QLatin1Char('M'))));
    // An entry's text begins a little inside its frame, while a label's begins at its edge. The
    // left margin moves the ruler's digits over to meet the characters below.
    lblRuler->setContentsMargins(QFontMetrics(fixed).horizontalAdvance(QLatin1Char(' ')) / 2 + 3, 0, 0, 0);
    const struct {
        const char *text, *symbol;
    } legend[] = {{"For Transit && Routing Symbol Use", ":"},
                  {"For Dash Or Hyphen Symbol Use", "="},
                  {"For On-Us Symbol Use", "<"},
                  {"For Amount Symbol Use", ";"},
                  {"For Six Digit Check Number Use", "CCCCCC"}};
    // Rows 0 to 4 hold the entries and the ruler, so the legend begins at row 5. Another entry in
    // this group would need this start moved.
    int line = 5;
    for (const auto &l : legend) {
        // A label without a buddy shows ampersands as they are, so the doubled one is reduced:
        // "Transit && Routing" is shown as "Transit & Routing".
        auto *text = new QLabel(QString::fromLatin1(l.text).replace(sd("&&"), sd("&")), gbBank);
        auto *symbol = new QLabel(QLatin1String(l.symbol), gbBank);
        symbol->setFont(fixed);
        b->addWidget(text, line, 0, Qt::AlignRight);
        b->addWidget(symbol, line, 1);
        ++line;
    }
    connect(ckbLaser, &QCheckBox::toggled, this, &TfrmEditChequeAcct::followLaser);
    finish({gbAccount, gbBank});
    followLaser();
}

void TfrmEditChequeAcct::followLaser()
{
    // The bank's details stay in the row while they are hidden.
    gbBank->setVisible(ckbLaser->isChecked());
    // The bank group takes up much of the window, so the dialog is fitted and centred again each
    // time it appears or goes.
    fitAndCentre();
}

void TfrmEditChequeAcct::pick(const QString &)
{
    // The row is put into edit before the list opens, so a refusal to edit is shown by runPick()
    // before the user has spent time choosing.
    if (!Changing(ds_))
        ds_.edit();
    const QString start = ds_.fieldByName(sd("CSHACCT")).asString();
    QString chosen = start;
    acctpick::PickAnyAcct(start, chosen);
    // The pick starts with the present account in chosen. If it comes back the same, nothing is
    // written and the field's hooks don't run.
    if (chosen != start)
        storePicked(ds_, sd("CSHACCT"), chosen);
}

// ---- purchase-order extras -----------------------------------------------------

TfrmEditIPDetExtraMasterDetails::TfrmEditIPDetExtraMasterDetails(QWidget *owner, db::DataSet &table,
                                                                 const QString &title)
    : TSetupDetails(table, owner)
{
    setObjectName(sd("frmEditIPDetExtraMasterDetails"));
    setWindowTitle(FormatZarnMessage(table.state() == db::DataSetState::Insert ? 5357 : 5356, {title}));
    gbDetails = group(FormatZarnMessage(5226, {title}), "gbDetails", this);
    QGridLayout *g = gridOf(gbDetails);
    edID = addEdit(g, 0, sd("ID"), sd("ID # :"));
    edID->setEnabled(false);
    edDesc = addEdit(g, 1, sd("Descript"), sd("Description :"));
    edCost = addEdit(g, 2, sd("Cost"), sd("Cost :"));
    edAcct = addEdit(g, 3, sd("Acct"), sd("Account :"), true);
    lblAcctDesc = new QLabel(gbDetails);
    lblAcctDesc->setObjectName(sd("lblAcctDesc"));
    g->addWidget(lblAcctDesc, 3, 2);
    // The dialog owns this query and the combo box merely points to it. It is opened before the
    // box is bound to it, and it has to stay alive as long as the box uses it.
    taxes_ = std::make_unique<db::Query>(table.connectionPtr(), sd("SELECT ID, TaxDesc FROM GSTRates ORDER BY ID"));
    taxes_->open();
    cmbTax = new ui::DBLookupCombo(sd("GST Code :"), gbDetails);
    cmbTax->setObjectName(sd("cmbTaxable"));
    cmbTax->bind(&table, sd("Taxable"));
    cmbTax->setListSource(taxes_.get(), sd("ID"), sd("TaxDesc"));
    g->addWidget(ui::buddyLabel(sd("GST Code :"), cmbTax, gbDetails), 4, 0, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(cmbTax, 4, 1);
    edVendor = addEdit(g, 5, sd("VendID"), sd("Vendor :"), true);
    lblVendor = new QLabel(gbDetails);
    lblVendor->setObjectName(sd("lblVendor"));
    g->addWidget(lblVendor, 5, 2);
    g->setColumnMinimumWidth(2, 180);
    // Names follow any change of the row, whether typed or picked. The connection has the dialog
    // as its receiver, so Qt drops it when the dialog goes, although the table lives on.
    connect(&table, &db::DataSet::fieldChanged, this, &TfrmEditIPDetExtraMasterDetails::showNames);
    finish({gbDetails});
    showNames();
}

// Members are destroyed before the base QWidget deletes its child widgets. Without this step the
// query would be gone while the box still pointed to it.
TfrmEditIPDetExtraMasterDetails::~TfrmEditIPDetExtraMasterDetails()
{
    // The box lets go of its list before the list goes.
    cmbTax->setListSource(nullptr, {}, {});
}

void TfrmEditIPDetExtraMasterDetails::showNames()
{
    // Runs on each field change, so a filled account or vendor costs a lookup every time. Blank
    // codes are answered without asking the database.
    lblAcctDesc->setText(accountName(ds_, ds_.fieldByName(sd("Acct")).asString()));
    const QString vend = ds_.fieldByName(sd("VendID")).asString();
    lblVendor->setText(vend.trimmed().isEmpty()
                           ? QString()
                           : ds_.connectionPtr()
                                 ->scalar(sd("SELECT Company FROM Vend WHERE ID = :V"), {{sd("V"), vend}})
                                 .toString());
}

void TfrmEditIPDetExtraMasterDetails::pick(const QString &field)
{
    // The name arrives in capitals, as addEdit() registered it. The other entry with a pick is
    // VendID, so whatever is not ACCT is handled as the vendor.
    if (field == sd("ACCT")) {
        const QString start = ds_.fieldByName(sd("Acct")).asString();
        QString chosen = start;
        acctpick::PickPostingAcct(start, QString(), chosen);
        if (!chosen.trimmed().isEmpty() && chosen != start)
            storePicked(ds_, sd("Acct"), chosen);
        return;
    }
    QString vendor = ds_.fieldByName(sd("VendID")).asString();
    if (picklists::CallVendorPick(ds_.connectionPtr(), vendor, picklists::TVendorWhat::vwVend))
        storePicked(ds_, sd("VendID"), vendor);
}

// ---- account presets -----------------------------------------------------------

namespace {

struct TKindGroup {
    const char *caption, *name;
    QList<const char *> fields;
};

// The position in this table is the number in the TYPE field and the index into gbKinds, and it
// has to match the order of PresetKindText(). Type 3, for instance, shows the expense group with
// COSACCT alone.
const TKindGroup kKindGroups[4] = {
    {"Products Accounts", "gbProducts", {"REVACCT", "COSACCT", "INVACCT", "REVACCTS", "COSACCTS", "INVACCTS"}},
    {"Stock Accounts", "gbStock", {"REVACCT", "COSACCT", "INVACCT"}},
    {"Non-Inventory Account", "gbNonInventory", {"REVACCT"}},
    {"Expense Item Account", "gbExpense", {"COSACCT"}},
};

QString presetLabel(const QString &field)
{
    if (field == sd("REVACCT"))
        return LoadZarnResString(119) + sd(" :");
    if (field == sd("COSACCT"))
        return LoadZarnResString(120) + sd(" :");
    if (field == sd("INVACCT"))
        return LoadZarnResString(121) + sd(" :");
    if (field == sd("REVACCTS"))
        return sd("Revenue (S) :");
    if (field == sd("COSACCTS"))
        return sd("Cost of Sale (S) :");
    // INVACCTS is the one field of the groups left at this point. A new field in kKindGroups needs
    // its own case, or it would get this label.
    return sd("Inventory (S) :");
}

} // namespace

TfrmEditAcctPreSetDetails::TfrmEditAcctPreSetDetails(QWidget *owner, db::DataSet &table) : TSetupDetails(table, owner)
{
    setObjectName(sd("frmEditAcctPreSetDetails"));
    setWindowTitle(sd("Edit ") + LoadZarnResString(509));
    gbPreset = group(sd("Preset"), "gbPreset", this);
    QGridLayout *p = gridOf(gbPreset);
    edID = addEdit(p, 0, sd("ID"), LoadZarnResString(3241) + sd(" :"));
    edID->setEnabled(false);
    edDesc = addEdit(p, 1, sd("DESCRIPT"), LoadZarnResString(3242) + sd(" :"));
    // The kind is chosen by its text; the field keeps its number.
    cmbType = new QComboBox(gbPreset);
    cmbType->setObjectName(sd("cmbType"));
    for (int k = 0; k < 4; ++k)
        cmbType->addItem(PresetKindText(k));
    cmbType->setCurrentIndex(table.fieldByName(sd("TYPE")).asInteger());
    // The activated signal comes from a choice by the user, not from setCurrentIndex().
    // followKind() can therefore move the box to match the row without starting another write.
    connect(cmbType, &QComboBox::activated, this, [this](int index) {
        if (ds_.fieldByName(sd("TYPE")).asInteger() == index)
            return;
        try {
            if (!Changing(ds_))
                ds_.edit();
            ds_.fieldByName(sd("TYPE")).setText(PresetKindText(index));
        } catch (const std::exception &e) {
            ui::showError(e);
        }
    });
    p->addWidget(ui::buddyLabel(sd("Type :"), cmbType, gbPreset), 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    p->addWidget(cmbType, 2, 1);
    QList<QWidget *> groups{gbPreset};
    for (int k = 0; k < 4; ++k) {
        gbKinds[k] = group(QLatin1String(kKindGroups[k].caption), kKindGroups[k].name, this);
        QGridLayout *g = gridOf(gbKinds[k]);
        int line = 0;
        for (const char *name : kKindGroups[k].fields) {
            const QString field = QLatin1String(name);
            ui::DBEdit *edit = addEdit(g, line, field, presetLabel(field), true);
            // A field can stand in several groups: REVACCT is in the first three. The group number
            // makes the names distinct, giving edREVACCT0, edREVACCT1 and edREVACCT2 in place of
            // the one name addEdit() gave.
            edit->setObjectName(sd("ed") + field + QString::number(k));
            auto *desc = new QLabel(gbKinds[k]);
            desc->setObjectName(sd("lbl") + field + QString::number(k));
            desc->setMinimumWidth(180);
            g->addWidget(desc, line, 2);
            // Pairs the label with its field, so showNames() can refresh the labels without
            // knowing the groups.
            names_.append({desc, field});
            descLabels.append(desc);
            ++line;
        }
        groups.append(gbKinds[k]);
    }
    connect(&table, &db::DataSet::fieldChanged, this, [this] {
        followKind();
        showNames();
    });
    finish(groups);
    followKind();
    showNames();
}

void TfrmEditAcctPreSetDetails::followKind()
{
    const int kind = ds_.fieldByName(sd("TYPE")).asInteger();
    if (cmbType->currentIndex() != kind)
        cmbType->setCurrentIndex(kind);
    bool changed = false;
    for (int k = 0; k < 4; ++k) {
        // Compared before the change, and with isVisibleTo() because isVisible() is false for
        // everything until the dialog itself is shown. Going from type 0 to 3 flips two groups and
        // the window is fitted again; a change of the description flips none and the window stays
        // where it is.
        changed = changed || gbKinds[k]->isVisibleTo(this) != (k == kind);
        gbKinds[k]->setVisible(k == kind);
    }
    if (changed)
        fitAndCentre();
}

void TfrmEditAcctPreSetDetails::showNames()
{
    for (const auto &[label, field] : names_)
        label->setText(accountName(ds_, ds_.fieldByName(field).asString()));
}

void TfrmEditAcctPreSetDetails::pick(const QString &field)
{
    const QString start = ds_.fieldByName(field).asString();
    QString chosen;
    // The prefix decides, so REVACCT and REVACCTS share one pick, as do COSACCT and COSACCTS. What
    // remains are the two inventory fields.
    if (field.startsWith(sd("REV")))
        acctpick::PickAcctOfType(start, QString(), sd("IN"), chosen);
    else if (field.startsWith(sd("COS")))
        acctpick::PickAcctOfType(start, QString(), sd("CS"), chosen);
    else
        acctpick::PickInventoryAcct(start, QString(), chosen);
    // chosen starts out empty, so a pick that sets nothing leaves the field as it was.
    if (!chosen.trimmed().isEmpty())
        storePicked(ds_, field, chosen);
}

// ---- sales people --------------------------------------------------------------

namespace {

// Binds one combo box to a field of the row and to a list query. The list belongs to the caller,
// who must keep it alive until the box is given another source.
ui::DBLookupCombo *listCombo(db::DataSet &table, const char *field, db::Query &list, const char *key, const char *shown,
                             const QString &label, QGridLayout *grid, int line)
{
    auto *combo = new ui::DBLookupCombo(label, grid->parentWidget());
    combo->setObjectName(sd("cmb") + QLatin1String(field));
    combo->bind(&table, QLatin1String(field));
    combo->setListSource(&list, QLatin1String(key), QLatin1String(shown));
    grid->addWidget(ui::buddyLabel(label, combo, grid->parentWidget()), line, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(combo, line, 1);
    return combo;
}

} // namespace

TfrmEditSlsDetails::TfrmEditSlsDetails(QWidget *owner, db::DataSet &table) : TSetupDetails(table, owner)
{
    setObjectName(sd("frmEditSlsDetails"));
    setWindowTitle(sd("Edit Sales People"));
    // None of the entries below is added with a pick, so the button would have nothing to do.
    bbnPick->setVisible(false);
    db::ConnectionPtr con = table.connectionPtr();
    departments_ = std::make_unique<db::Query>(con, sd("SELECT DEPARTMENT FROM DEPT ORDER BY DEPARTMENT"));
    costCentres_ = std::make_unique<db::Query>(con, sd("SELECT CSTCTR, \"DESC\" FROM CSTCTR ORDER BY CSTCTR"));
    users_ = std::make_unique<db::Query>(con, sd("SELECT n.UserName FROM Names n ORDER BY n.UserName"));
    for (db::Query *q : {departments_.get(), costCentres_.get(), users_.get()})
        q->open();
    gbDetails = group(sd("Details"), "gbDetails", this);
    QGridLayout *g = gridOf(gbDetails);
    edName = addEdit(g, 0, sd("SALESMAN"), sd("Name :"));
    cmbDepartment = listCombo(table, "DEPARTMENT", *departments_, "DEPARTMENT", "DEPARTMENT", sd("Department :"), g, 1);
    cmbDepartment->setAllowNull(true);
    edTitle = addEdit(g, 2, sd("TITLE"), sd("Title :"));
    edComs = addEdit(g, 3, sd("COMS"), sd("Commission :"));
    lblComs = qobject_cast<QLabel *>(g->itemAtPosition(3, 0)->widget());
    auto *legend = new QLabel(sd("Commission Format C?B?D?R? where:-\nC = Commercial\nB = Builder\n"
                                 "D = Domestic (New)\nR = Domestic (Refurb)\n? = Commission column A-D"),
                              gbDetails);
    legend->setObjectName(sd("lblComsFormat"));
    g->addWidget(legend, 4, 1);
    cmbCostCentre = listCombo(table, "COSTCENTER", *costCentres_, "CSTCTR", "DESC", sd("Cost Centre :"), g, 5);
    edExtension = addEdit(g, 6, sd("EXTENSION"), sd("Extension :"));
    edEmail = addEdit(g, 7, sd("EMAIL"), sd("Email :"));
    cmbUser = listCombo(table, "UserName", *users_, "UserName", "UserName", sd("Zarn User :"), g, 8);
    ckbEarnsComm = addCheck(g, 9, sd("EarnsComm"), sd("Earns Comm. :"));
    ckbInactive = addCheck(g, 10, sd("DISCONTD"), sd("Inactive :"));
    connect(ckbEarnsComm, &QCheckBox::toggled, this, &TfrmEditSlsDetails::followEarnsComm);
    finish({gbDetails});
    followEarnsComm();
}

// The three queries are members and go before the child widgets do, so the boxes must drop their
// lists first.
TfrmEditSlsDetails::~TfrmEditSlsDetails()
{
    for (ui::DBLookupCombo *c : {cmbDepartment, cmbCostCentre, cmbUser})
        c->setListSource(nullptr, {}, {});
}

void TfrmEditSlsDetails::followEarnsComm()
{
    // Only the controls are switched. A commission already in the row stays there when the box is
    // unticked.
    lblComs->setEnabled(ckbEarnsComm->isChecked());
    edComs->setEnabled(ckbEarnsComm->isChecked());
}

bool TfrmEditSlsDetails::eventFilter(QObject *watched, QEvent *event)
{
    // The commission columns take A to D only (a to d as capitals).
    if (watched == edComs && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Editing and moving keys pass through untested; any other key is judged by the text it
        // carries.
        const bool control = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Escape ||
                             key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab ||
                             key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
        if (!control) {
            // A key without text gives the null character, which lies below 'A' and is swallowed
            // here. The text.at(0) further down is therefore reached only when there is a first
            // character. The full stop is let through beside A to D.
            const QChar c = text.isEmpty() ? QChar() : text.at(0).toUpper();
            if (c != QLatin1Char('.') && (c < QLatin1Char('A') || c > QLatin1Char('D')))
                return true;
            if (text.at(0) != c) {
                // A typed "b" is swallowed and sent again as "B". That second event comes back
                // through this filter, now equals its capital, and goes on to the entry, so the
                // resending ends after one round.
                QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), QString(c));
                QCoreApplication::sendEvent(edComs, &upper);
                return true;
            }
        }
    }
    // The base filter still has to see the events, as it keeps track of the focused entry.
    return TSetupDetails::eventFilter(watched, event);
}

} // namespace zarn::ad
