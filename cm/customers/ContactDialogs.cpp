/*
 * Provides the modal dialogs that add or edit a contact, a lead or a ship-to address. The New and
 * Edit functions go through runNew and runEdit, which open a separate cursor on the table, put it
 * in insert or edit state and only then build the dialog on it. The controls are bound to that
 * cursor's fields, and field validators and storeRow enforce the rules before a row is posted.
 * When the dialog is accepted the caller's data set is refreshed to show the result; after a
 * cancel it is left alone.
 */
#include "zarn/cm/ContactDialogs.h"

#include "zarn/cm/AddressPickList.h"
#include "zarn/cm/ContEditDM.h"
#include "zarn/cm/CustMod.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

// Returns the OK button so that a dialog can enable and disable it. The button's parent is the
// button box, which the ship-to dialog relies on to add a button of its own.
QPushButton *addButtons(QDialog *dialog, QVBoxLayout *layout)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton *cancel = buttons->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return ok;
}

ui::DBEdit *addEdit(QDialog *dialog, QFormLayout *form, db::DataSet &ds, const QString &field, const QString &label)
{
    auto *e = new ui::DBEdit(&ds, field, label, dialog);
    e->setObjectName(QStringLiteral("dbed") + field);
    // The column size limits the typing. A field that is missing or reports size 0 gets no limit
    // here.
    if (db::Field *f = ds.findField(field); f && f->size() > 0) {
        e->setMaxLength(f->size());
        ui::fitToChars(e, f->size()); // a stored value shows whole
    }
    ui::addLabeled(form, label, e);
    return e;
}

// The dialog's own cursor on `table`, open.
std::unique_ptr<db::Table> openCursor(db::DataSet &caller, const QString &table)
{
    // Shares the caller's connection but not its cursor, so editing does not move the caller off
    // its row or change its state.
    auto cursor = std::make_unique<db::Table>(caller.connectionPtr(), table);
    cursor->open();
    return cursor;
}

// Enough for CONTACT, CUSTLEAD and SHIPTO, the tables edited here. CustGrps uses another customer
// column, which TdmContEdit::OwnerColumn knows about.
QString ownerColumn(bool isCustomer)
{
    return isCustomer ? QStringLiteral("ID") : QStringLiteral("ProspectID");
}

// The row is appended and given its owner before the form exists, because the forms read the
// cursor: the lead dialog takes its source type from it while being built, and the contact check
// needs the owner. An empty setUp is allowed.
template <typename Form, typename... Extra>
bool runNew(db::DataSet &caller, const QString &table, const QString &caption, const QString &ownerID, bool isCustomer,
            const std::function<void(db::Table &)> &setUp)
{
    const std::unique_ptr<db::Table> cursor = openCursor(caller, table);
    cursor->append();
    cursor->fieldByName(ownerColumn(isCustomer)).setValue(ownerID);
    if (setUp)
        setUp(*cursor);
    // Declared after the cursor and so destroyed before it; the form's controls point into the
    // cursor.
    Form form(*cursor, caption);
    const bool ok = ui::prompter().runModal(form) == QDialog::Accepted;
    if (ok)
        caller.refresh();
    return ok;
}

// False covers a caller without a current row, a row that can no longer be found and a cancelled
// dialog alike. The row is located by the caller's record number, so the caller has to be a data
// set whose record numbers are those of this table.
template <typename Form>
bool runEdit(db::DataSet &caller, const QString &table, const QString &caption)
{
    if (!caller.isActive() || caller.isEmpty())
        return false;
    const std::unique_ptr<db::Table> cursor = openCursor(caller, table);
    if (!cursor->gotoBookmark(caller.recordNumber()))
        return false;
    // Has to come before the form is built, since the dialogs ask the cursor's state to tell
    // editing from inserting.
    cursor->edit();
    Form form(*cursor, caption);
    const bool ok = ui::prompter().runModal(form) == QDialog::Accepted;
    if (ok)
        caller.refresh();
    return ok;
}

} // namespace

// ---- contact ------------------------------------------------------------

TfrmContactMod::TfrmContactMod(db::Table &cursor, const QString &caption, QWidget *parent)
    : TRowEditor(cursor, parent ? parent : ui::dialogOwner())
{
    setObjectName(QStringLiteral("frmContactMod"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Contact Information"), this);
    auto *form = new QFormLayout(group);
    contact_ = addEdit(this, form, cursor, QStringLiteral("CONTACT"), QStringLiteral("Contact :"));
    addEdit(this, form, cursor, QStringLiteral("TITLE"), QStringLiteral("Title :"));
    auto *phones = new QWidget(group);
    auto *phoneLayout = new QHBoxLayout(phones);
    phoneLayout->setContentsMargins(0, 0, 0, 0);
    // Phone and extension share one form row, so they are built by hand instead of by addEdit,
    // with fixed limits of 15 and 6 characters.
    auto *phone = new ui::DBEdit(&cursor, QStringLiteral("PHONE"), QStringLiteral("Phone :"), phones);
    phone->setObjectName(QStringLiteral("dbedPHONE"));
    phone->setMaxLength(15);
    auto *ext = new ui::DBEdit(&cursor, QStringLiteral("EXT"), QStringLiteral("Ext :"), phones);
    ext->setObjectName(QStringLiteral("dbedEXT"));
    ext->setMaxLength(6);
    phoneLayout->addWidget(phone, 3);
    phoneLayout->addWidget(ext, 1);
    ui::addLabeled(form, QStringLiteral("Phone / Ext :"), phones);
    addEdit(this, form, cursor, QStringLiteral("FAX"), QStringLiteral("Fax :"));
    addEdit(this, form, cursor, QStringLiteral("AltPhone"), QStringLiteral("Mobile Phone :"));
    addEdit(this, form, cursor, QStringLiteral("Email"), QStringLiteral("Email :"));
    layout->addWidget(group);
    ok_ = addButtons(this, layout);
    // The handler holds a pointer to this dialog, so CONTACT must not be validated through this
    // cursor once the dialog is gone. The cursors of runNew and runEdit serve one dialog each.
    cursor.fieldByName(QStringLiteral("CONTACT")).onValidate = [this](db::Field &f) { CheckContactName(f.asString()); };
    const auto update = [this] { ok_->setEnabled(!contact_->text().trimmed().isEmpty()); };
    connect(contact_, &QLineEdit::textChanged, this, update);
    // The signal reports later changes only; this call sets the button for the text already there,
    // so a new contact starts with OK disabled.
    update();
}

// A contact name may occur once per owner. The owner is the customer if ID is filled, otherwise
// the prospect, and the same name under another owner is no conflict.
void TfrmContactMod::CheckContactName(const QString &name) const
{
    const QString id = ds_.fieldByName(QStringLiteral("ID")).asString();
    const QString prospect = ds_.fieldByName(QStringLiteral("ProspectID")).asString();
    const bool customer = !id.trimmed().isEmpty();
    const QVariant other = ds_.connection().scalar(
        QStringLiteral("SELECT zrecno FROM CONTACT WHERE %1 = :O AND CONTACT = :N").arg(ownerColumn(customer)),
        {{QStringLiteral("O"), customer ? id : prospect}, {QStringLiteral("N"), name}});
    // A row being edited may find itself. Editing record 12 and finding 12 passes; finding 15, or
    // finding 12 while inserting, is refused.
    if (other.isValid() && !(ds_.state() == db::DataSetState::Edit && other.toLongLong() == ds_.recordNumber()))
        throw EZarnException(6004, {101});
}

// Repeats the blank test behind the OK button, so a store that does not come from that button is
// held to the same rule. A throw leaves the row unposted.
void TfrmContactMod::storeRow()
{
    if (contact_->text().trimmed().isEmpty())
        throw EZarnException(6009, {}, {MissingValuesText({101})});
    ds_.post();
}

bool NewContact(db::DataSet &callerTable, const QString &ownerID, bool isCustomer)
{
    return runNew<TfrmContactMod>(callerTable, QStringLiteral("CONTACT"), QStringLiteral("New Contact"), ownerID,
                                  isCustomer, {});
}

bool EditContact(db::DataSet &callerTable)
{
    return runEdit<TfrmContactMod>(callerTable, QStringLiteral("CONTACT"), QStringLiteral("Edit Contact"));
}

// ---- lead -----------------------------------------------------------------

namespace {

// One radio button of the lead dialog, the code it saves and the detail rows it shows. The dialog
// takes its behaviour from this table, so a new type needs an entry here and a caption that fits.
struct SourceType {
    const char *caption;
    // Written to SOURCECODE and compared exactly when a lead is loaded. Changing one would leave
    // existing leads without a selected type. The caption can change freely.
    const char *stored;
    int listCode; // LEADSRCE.LEADCODE; 0: no information group
    // The TIME row also holds AMPM, and timeAndChannel shows or hides it together with CHANNEL.
    bool day, timeAndChannel;
};

// The position of an entry is also its button id and its index in SourceTypes. All three come from
// this array and so stay in step when entries are added or moved.
constexpr SourceType kSourceTypes[] = {
    {"TV", "TV", 1, true, true},
    {"Radio", "Radio", 2, true, true},
    {"Newspaper", "Newspaper", 3, true, false},
    {"Other", "Other", 4, false, false},
    {"Yellow Pages", "Yellow Pg", 0, false, false},
};

} // namespace

const QStringList &TfrmLeadMod::SourceTypes()
{
    static const QStringList stored = [] {
        QStringList l;
        for (const SourceType &t : kSourceTypes)
            l << QLatin1String(t.stored);
        return l;
    }();
    return stored;
}

TfrmLeadMod::TfrmLeadMod(db::Table &cursor, const QString &caption, QWidget *parent)
    : TRowEditor(cursor, parent ? parent : ui::dialogOwner())
{
    setObjectName(QStringLiteral("frmLeadMod"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *typeBox = new QGroupBox(QStringLiteral("Source Type"), this);
    auto *typeLayout = new QVBoxLayout(typeBox);
    types_ = new QButtonGroup(this);
    int i = 0;
    for (const SourceType &t : kSourceTypes) {
        auto *b = new QRadioButton(QLatin1String(t.caption), typeBox);
        b->setObjectName(QStringLiteral("rbSource%1").arg(i));
        types_->addButton(b, i++);
        typeLayout->addWidget(b);
    }
    layout->addWidget(typeBox);

    info_ = new QGroupBox(QStringLiteral("Lead Information"), this);
    auto *form = new QFormLayout(info_);
    // Opened without a filter; sourceTypeChanged narrows it to the chosen type and only then
    // attaches it to the combo, so no list is set on the combo here.
    sources_ = std::make_unique<db::Table>(cursor.connectionPtr(), QStringLiteral("LEADSRCE"));
    sources_->open();
    source_ = new ui::DBLookupCombo(&cursor, QStringLiteral("LEADCODE"), QStringLiteral("Source Name :"), info_);
    source_->setObjectName(QStringLiteral("dblcLeadCode"));
    source_->setAllowNull(true);
    ui::addLabeled(form, QStringLiteral("Source Name :"), source_);
    // rows_ is keyed by upper-case field name and holds the widget that stands in the form row,
    // because setRowVisible finds the row by that widget. For TIME it is the container around both
    // combos.
    rows_.insert(QStringLiteral("LEADCODE"), source_);
    auto *day = new ui::DBComboBox(&cursor, QStringLiteral("DAY"), QStringLiteral("Day :"), info_);
    day->setObjectName(QStringLiteral("dbcbDay"));
    day->addItems({QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                   QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")});
    ui::addLabeled(form, QStringLiteral("Day :"), day);
    rows_.insert(QStringLiteral("DAY"), day);
    auto *times = new QWidget(info_);
    auto *timeLayout = new QHBoxLayout(times);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    auto *time = new ui::DBComboBox(&cursor, QStringLiteral("TIME"), QStringLiteral("Time :"), times);
    time->setObjectName(QStringLiteral("dbcbTime"));
    // Offers 1:00 to 12:00 in whole hours; the half of the day is kept separately in AMPM.
    for (int h = 1; h <= 12; ++h)
        time->addItem(QStringLiteral("%1:00").arg(h));
    auto *ampm = new ui::DBComboBox(&cursor, QStringLiteral("AMPM"), QStringLiteral("AM/PM"), times);
    ampm->setObjectName(QStringLiteral("dbcbAmPm"));
    ampm->addItems({QStringLiteral("AM"), QStringLiteral("PM")});
    timeLayout->addWidget(time);
    timeLayout->addWidget(ampm);
    ui::addLabeled(form, QStringLiteral("Time :"), times);
    rows_.insert(QStringLiteral("TIME"), times);
    channels_ = std::make_unique<db::Table>(cursor.connectionPtr(), QStringLiteral("CHANNEL"));
    channels_->open();
    auto *channel = new ui::DBLookupCombo(&cursor, QStringLiteral("CHANNEL"), QStringLiteral("Channel :"), info_);
    channel->setObjectName(QStringLiteral("dblcChannel"));
    channel->setListSource(channels_.get(), QStringLiteral("CHANNEL"), QStringLiteral("CHANNEL"));
    channel->setAllowNull(true);
    ui::addLabeled(form, QStringLiteral("Channel :"), channel);
    rows_.insert(QStringLiteral("CHANNEL"), channel);
    layout->addWidget(info_);

    comments_ = new QGroupBox(QStringLiteral("Comments"), this);
    auto *commentsLayout = new QVBoxLayout(comments_);
    auto *memo = new ui::DBMemo(&cursor, QStringLiteral("COMMENTS"), QStringLiteral("Comments"), comments_);
    memo->setObjectName(QStringLiteral("dbmComments"));
    commentsLayout->addWidget(memo);
    layout->addWidget(comments_);
    ok_ = addButtons(this, layout);

    // Blank or unknown codes give -1, and no button is checked. "Yellow Pg" gives 4, which is the
    // button captioned Yellow Pages.
    const int stored = int(SourceTypes().indexOf(cursor.fieldByName(QStringLiteral("SOURCECODE")).asString().trimmed()));
    if (stored >= 0)
        types_->button(stored)->setChecked(true);
    // Needs the groups, the lists and the OK button, so it comes after they are built. Loading is
    // true so that the details saved with the lead are shown and not cleared.
    sourceTypeChanged(true);
    connect(types_, &QButtonGroup::idClicked, this, [this](int id) { ChooseSourceType(id); });
}

// The index must be that of an existing button, 0 to 4. The button is checked first because
// sourceTypeChanged reads the checked id. Checking it from code does not emit idClicked, so this
// does not call itself again.
void TfrmLeadMod::ChooseSourceType(int index)
{
    types_->button(index)->setChecked(true);
    ds_.fieldByName(QStringLiteral("SOURCECODE")).setValue(SourceTypes().at(index));
    sourceTypeChanged(false);
}

// Gives null for a field without a form row of its own, AMPM among them.
QWidget *TfrmLeadMod::row(const QString &field) const
{
    return rows_.value(field.toUpper());
}

void TfrmLeadMod::sourceTypeChanged(bool loading)
{
    const int index = types_->checkedId();
    // Without a source type there is nothing to describe or store, so the details are hidden and
    // OK is disabled.
    if (index < 0) {
        info_->hide();
        comments_->hide();
        ok_->setEnabled(false);
        adjustSize();
        return;
    }
    const SourceType &t = kSourceTypes[index];
    const bool editing = ds_.state() == db::DataSetState::Edit || ds_.state() == db::DataSetState::Insert;
    if (!loading && editing) {
        // A new type makes the old source name and the details it hides meaningless.
        QStringList cleared{QStringLiteral("LEADCODE")};
        // Going from TV to Radio clears only the source name. Going from TV to Newspaper clears
        // time, AM/PM and channel as well but keeps the day; Other and Yellow Pages clear the day
        // too.
        if (!t.timeAndChannel && t.listCode != 1 && t.listCode != 2)
            cleared << QStringLiteral("TIME") << QStringLiteral("AMPM") << QStringLiteral("CHANNEL");
        if (!t.day)
            cleared << QStringLiteral("DAY");
        for (const QString &f : cleared)
            ds_.fieldByName(f).clear();
    }
    // The code is captured by value, since the filter goes on being used after this call returns.
    // For Newspaper it lets through the sources whose LEADCODE is 3.
    sources_->setFilterCallback([code = QString::number(t.listCode)](db::DataSet &d) {
        return d.fieldByName(QStringLiteral("LEADCODE")).asString().trimmed() == code;
    });
    sources_->setFiltered(true);
    source_->setListSource(sources_.get(), QStringLiteral("LEAD"), QStringLiteral("LEADDESC"));
    // Without a reload the combo could go on offering the sources of the type chosen before.
    source_->reloadList();
    auto *form = static_cast<QFormLayout *>(info_->layout());
    form->setRowVisible(rows_.value(QStringLiteral("DAY")), t.day);
    form->setRowVisible(rows_.value(QStringLiteral("TIME")), t.timeAndChannel);
    form->setRowVisible(rows_.value(QStringLiteral("CHANNEL")), t.timeAndChannel);
    // Yellow Pages has list code 0 and no details, so the whole group goes and only the comments
    // remain.
    info_->setVisible(t.listCode != 0);
    comments_->show();
    ok_->setEnabled(true);
    adjustSize();
}

// A new lead starts with today's date, set before the dialog opens; the dialog has no control for
// it.
bool NewLead(db::DataSet &callerTable, const QString &ownerID, bool isCustomer)
{
    return runNew<TfrmLeadMod>(callerTable, QStringLiteral("CUSTLEAD"), QStringLiteral("New Lead"), ownerID, isCustomer,
                               [](db::Table &t) { t.fieldByName(QStringLiteral("DATE")).setValue(QDate::currentDate()); });
}

bool EditLead(db::DataSet &callerTable)
{
    return runEdit<TfrmLeadMod>(callerTable, QStringLiteral("CUSTLEAD"), QStringLiteral("Edit Lead"));
}

// ---- ship-to --------------------------------------------------------------

TfrmShipToMod::TfrmShipToMod(db::Table &cursor, const QString &caption, QWidget *parent)
    : TRowEditor(cursor, parent ? parent : ui::dialogOwner())
{
    setObjectName(QStringLiteral("frmShipToMod"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Address Information"), this);
    auto *form = new QFormLayout(group);
    // The second lines stand under the first without a label of their own;
    // a screen reader reads them by these names.
    const struct {
        const char *field, *label, *name;
    } fields[] = {
        {"DESC", "Description :", nullptr},   {"ADDR1", "Address :", nullptr},   {"ADDR2", "", "Address line 2"},
        {"CITY", "Suburb / City :", nullptr}, {"ZIP", "Area :", nullptr},        {"STATE", "State :", nullptr},
        {"ZIPCODE", "Zip Code :", nullptr},   {"COMMENT1", "Comments :", nullptr}, {"COMMENT2", "", "Comments line 2"},
    };
    for (const auto &f : fields) {
        ui::DBEdit *e = addEdit(this, form, cursor, QLatin1String(f.field), QLatin1String(f.label));
        if (f.name)
            e->setAccessibleName(QLatin1String(f.name));
        // Keyed by column name, so that the pick list and the validators below refer to the same
        // CITY, ZIP and STATE.
        edits_.insert(QLatin1String(f.field), e);
    }
    layout->addWidget(group);
    ok_ = addButtons(this, layout);
    pickList_ = new TAddressPickList(this, cursor.connectionPtr(),
                                     {{edit(QStringLiteral("CITY")), "SELECT S.SUBURB FROM SUBURB S WHERE 0=0", 96, "SUBURB",
                                       "S.SUBURB", 3200},
                                      {edit(QStringLiteral("ZIP")), "SELECT A.ZIP FROM AREA A WHERE 0=0", 97, "ZIP", "A.ZIP", 3041},
                                      {edit(QStringLiteral("STATE")), "SELECT S.STATE FROM STATE S WHERE 0=0", 448, "STATE",
                                       "S.STATE", 3223}});
    // The OK button's parent is the button box made in addButtons, which puts the pick list button
    // in the same row as OK and Cancel.
    if (auto *box = qobject_cast<QDialogButtonBox *>(ok_->parent()))
        box->addButton(pickList_->button(), QDialogButtonBox::ActionRole);
    // Suburb, area and state must be known ones; blank passes.
    auto rules = std::make_shared<TdmContEdit>(cursor.connectionPtr(), true);
    // The three handlers share one rules object, which lives as long as any of them does. The
    // customer flag it was made with does not matter, because the address checks do not read it.
    cursor.fieldByName(QStringLiteral("CITY")).onValidate = [rules](db::Field &f) { rules->CheckCity(f.asString()); };
    cursor.fieldByName(QStringLiteral("ZIP")).onValidate = [rules](db::Field &f) { rules->CheckZip(f.asString()); };
    cursor.fieldByName(QStringLiteral("STATE")).onValidate = [rules](db::Field &f) { rules->CheckState(f.asString()); };
}

// Collects what is missing before throwing, so that one message names both the description and the
// address if both are blank. A value of spaces counts as missing.
void TfrmShipToMod::storeRow()
{
    QList<int> missing;
    if (ds_.fieldByName(QStringLiteral("DESC")).asString().trimmed().isEmpty())
        missing << 3007;
    if (ds_.fieldByName(QStringLiteral("ADDR1")).asString().trimmed().isEmpty())
        missing << 3168;
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {MissingValuesText(missing)});
    ds_.post();
}

void TfrmShipToMod::closeEvent(QCloseEvent *e)
{
    // The close box keeps what was typed: it stores like OK.
    if (editing()) {
        // The event is turned down first, so that it does not close the window by itself; whether
        // the dialog closes is left to accept. Once the row is no longer being edited, closing
        // takes the normal way.
        e->ignore();
        accept();
        return;
    }
    TRowEditor::closeEvent(e);
}

// COMPANY has no edit in the dialog, so it has to be filled in here. The name is captured by
// value.
bool NewShipTo(db::DataSet &callerTable, const QString &ownerID, const QString &company, bool isCustomer)
{
    return runNew<TfrmShipToMod>(callerTable, QStringLiteral("SHIPTO"), QStringLiteral("New Address"), ownerID, isCustomer,
                                 [company](db::Table &t) { t.fieldByName(QStringLiteral("COMPANY")).setValue(company); });
}

bool EditShipTo(db::DataSet &callerTable)
{
    return runEdit<TfrmShipToMod>(callerTable, QStringLiteral("SHIPTO"), QStringLiteral("Edit Address"));
}

} // namespace zarn::cm
