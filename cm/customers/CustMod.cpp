/*
 * Edits one customer or prospect row in a form bound to a data set, and creates new ones.
 * NewCustomerOrProspect() appends a row, fills in defaults and a number, attaches field checks and
 * runs TfrmCustMod modally. The form keeps its widgets in edits_ and checks_ by upper-case field
 * name, and their signals keep the captions and the OK button current. storeRow() is the last
 * gate: it refuses the row if MissingValues() finds gaps, then posts it and runs the optional
 * extra step in one transaction. While busy_ is set, questions and duplicate checks are held back.
 */
#include "zarn/cm/CustMod.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/AddressPickList.h"
#include "zarn/cm/ContEditDM.h"
#include "zarn/cm/DupCust.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

// The right that makes the post code compulsory: MissingValues() demands ZIPCODE from users for
// whom CheckRights() confirms it.
constexpr int kRightPostCode = 59;

} // namespace

// Puts a carriage return before each text and a comma after it, then turns the last comma into a
// full stop. Texts A and B give two lines, "A," and "B."; an empty list gives an empty string.
QString MissingValuesText(const QList<int> &items)
{
    QString list;
    for (int n : items)
        list += QLatin1Char('\r') + LoadZarnResString(n) + QLatin1Char(',');
    if (!list.isEmpty())
        list[list.size() - 1] = QLatin1Char('.');
    return list;
}

// Returns the new ID, or an empty string if the form is cancelled. The number is drawn before the
// form opens because the form shows it and the balance row needs it. names is declared before dm
// and edit, so the table outlives both.
QString NewCustomerOrProspect(const db::ConnectionPtr &con, bool isCustomer, QWidget *parent)
{
    const int word = isCustomer ? 27 : 28;
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(6006, {27});
    db::Table names(con, isCustomer ? QStringLiteral("CUST") : QStringLiteral("PROSPECT"));
    names.setIndexName(QStringLiteral("PK_ID"));
    names.open();
    names.append();
    QString entity;
    if (sys->MultiAcct())
        entity = con->scalar(QStringLiteral("SELECT ENTITY FROM NAMES WHERE USERNAME = :U"),
                             {{QStringLiteral("U"), CurrentModuleUser().userName}})
                     .toString();
    const TdmContEdit dm(con, isCustomer);
    const QVariantMap defaults = dm.NewRowDefaults(entity);
    // A default for a column this table lacks is passed over.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        if (names.findField(it.key()))
            names.fieldByName(it.key()).setValue(it.value());
    TSysNumbers(*sys).SetNextCustomerNumber(names.fieldByName(QStringLiteral("ID")));
    const QString id = names.fieldByName(QStringLiteral("ID")).asString();
    // The checks are attached after the defaults and the number are in, so those first values do
    // not pass through them. They hold dm by reference, which works because the form runs to its
    // end inside this function.
    names.fieldByName(QStringLiteral("CITY")).onValidate = [&dm](db::Field &f) { dm.CheckCity(f.asString()); };
    names.fieldByName(QStringLiteral("STATE")).onValidate = [&dm](db::Field &f) { dm.CheckState(f.asString()); };
    names.fieldByName(QStringLiteral("ZIP")).onValidate = [&dm](db::Field &f) { dm.CheckZip(f.asString()); };
    TfrmCustMod edit(names, QStringLiteral("New ") + LoadZarnResString(word) + QStringLiteral("."), isCustomer, parent);
    // The balance row of a new customer is stored in the same unit.
    if (isCustomer)
        edit.setAlsoStore([con, id] {
            con->execute(QStringLiteral("INSERT INTO CustBal (CUSTID) VALUES (:ID)"), {{QStringLiteral("ID"), id}});
        });
    return ui::prompter().runModal(edit) == QDialog::Accepted ? id : QString();
}

// The building order matters: the address edits come first because the pick list and the
// connections further down look them up by name.
TfrmCustMod::TfrmCustMod(db::DataSet &ds, const QString &caption, bool isCustomer, QWidget *parent)
    : TRowEditor(ds, parent ? parent : ui::dialogOwner()), isCustomer_(isCustomer)
{
    setObjectName(QStringLiteral("frmCustMod"));
    setWindowTitle(caption);
    db::Connection &con = ds.connection();
    const bool multiAcct = con.scalar(QStringLiteral("SELECT MULTIACCT FROM Sys")).toBool();
    allowCashAccounts_ = con.scalar(QStringLiteral("SELECT AllowCustCashAccts FROM Sys")).toBool();
    const int word = isCustomer ? 27 : 28;

    auto *layout = new QHBoxLayout;
    auto *address = new QGroupBox(FormatZarnMessage(5227, QList<int>{word}, QVariantList{}), this);
    address->setObjectName(QStringLiteral("gbAddress"));
    auto *addressForm = new QFormLayout(address);
    // Makes one bound edit, limited to the column's size where the field is found, and files it
    // under the upper-case name that edit() looks up. An empty label puts a null QLabel in the
    // pair, so the second half is for captioned fields.
    const auto addEdit = [&](QFormLayout *form, const QString &field, const QString &label) {
        auto *e = new ui::DBEdit(&ds, field, label, this);
        e->setObjectName(QStringLiteral("dbed") + field);
        if (db::Field *f = ds.findField(field); f && f->size() > 0) {
            e->setMaxLength(f->size());
            ui::fitToChars(e, f->size()); // a stored value shows whole
        }
        edits_.insert(field.toUpper(), e);
        if (label.isEmpty()) { // a further line of the field above: no label of its own
            form->addRow(QString(), e);
            return std::make_pair(e, static_cast<QLabel *>(nullptr));
        }
        return std::make_pair(e, ui::addLabeled(form, label, e));
    };
    addEdit(addressForm, QStringLiteral("ID"), QStringLiteral("ID :")).first->setReadOnly(true);
    titleLabel_ = addEdit(addressForm, QStringLiteral("TITLE"), QStringLiteral("Title :")).second;
    firstLabel_ = addEdit(addressForm, QStringLiteral("FIRSTNAME"), QStringLiteral("First/Other :")).second;
    companyLabel_ = addEdit(addressForm, QStringLiteral("COMPANY"), QStringLiteral("Company :")).second;
    addEdit(addressForm, QStringLiteral("ADDR1"), QStringLiteral("Address :"));
    // The address's second line has no caption of its own.
    addEdit(addressForm, QStringLiteral("ADDR2"), QString()).first->setAccessibleName(QStringLiteral("Address line 2"));
    // Column names and captions part ways here: CITY holds the suburb, ZIP the city and ZIPCODE
    // the post code. The pick list below follows the columns, offering SUBURB values for CITY and
    // AREA values for ZIP.
    addEdit(addressForm, QStringLiteral("CITY"), QStringLiteral("Suburb :"));
    addEdit(addressForm, QStringLiteral("ZIP"), QStringLiteral("City :"));
    addEdit(addressForm, QStringLiteral("STATE"), QStringLiteral("State :"));
    addEdit(addressForm, QStringLiteral("ZIPCODE"), QStringLiteral("Post Code :"));
    addEdit(addressForm, QStringLiteral("PHONE"), QStringLiteral("Phone :"));
    addEdit(addressForm, QStringLiteral("FAX"), QStringLiteral("Fax :"));
    addEdit(addressForm, QStringLiteral("PHONEW"), QStringLiteral("Alt. Phone :"));
    addEdit(addressForm, QStringLiteral("ALTPHONE"), QStringLiteral("Mobile :"));
    addEdit(addressForm, QStringLiteral("EMAIL"), QStringLiteral("Email :"));
    addEdit(addressForm, QStringLiteral("CONTACT"), QStringLiteral("Contact :"));
    layout->addWidget(address);

    auto *options = new QGroupBox(FormatZarnMessage(5226, QList<int>{word}, QVariantList{}), this);
    options->setObjectName(QStringLiteral("gbOptions"));
    auto *optionsForm = new QFormLayout(options);
    terms_ = new ui::DBComboBox(&ds, QStringLiteral("TERMS"), QStringLiteral("Terms :"), this);
    terms_->setObjectName(QStringLiteral("dbcbTerms"));
    {
        db::Query q(ds.connectionPtr(), QStringLiteral("SELECT \"DESC\" FROM TERMS ORDER BY \"DESC\""));
        q.open();
        for (; !q.eof(); q.next())
            terms_->addItem(q.fieldByName(QStringLiteral("DESC")).asString().trimmed());
    }
    ui::addLabeled(optionsForm, QStringLiteral("Terms :"), terms_);
    auto *price = new ui::DBComboBox(&ds, QStringLiteral("PRICE_CODE"), QStringLiteral("Price Code :"), this);
    price->setObjectName(QStringLiteral("dbcbPriceCode"));
    price->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")});
    ui::addLabeled(optionsForm, QStringLiteral("Price Code :"), price);
    addEdit(optionsForm, QStringLiteral("COMPANYID"), QStringLiteral("Comp. No :"));
    // Adds a combo box fed from another table, or returns null when the schema registry does not
    // know that table, so a caller must test the result before using it. The box gets a raw
    // pointer to the list; moving the owner into lookups_ keeps the table alive after this lambda
    // ends.
    const auto lookup = [&](const QString &table, const QString &field, const QString &key, const QString &shown,
                            const QString &label) -> ui::DBLookupCombo * {
        if (!db::SchemaRegistry::instance().find(table))
            return nullptr;
        auto list = std::make_unique<db::Table>(ds.connectionPtr(), table);
        list->open();
        auto *box = new ui::DBLookupCombo(&ds, field, label, this);
        box->setObjectName(QStringLiteral("dblc") + field);
        box->setListSource(list.get(), key, shown);
        lookups_.push_back(std::move(list));
        ui::addLabeled(optionsForm, label, box);
        return box;
    };
    lookup(QStringLiteral("CUSTTYPE"), QStringLiteral("CUSTTYPE"), QStringLiteral("TYPECODE"), QStringLiteral("FULLDESC"),
           QStringLiteral("Cust Type :"));
    if (multiAcct)
        if (auto *entity = lookup(QStringLiteral("ENTITY"), QStringLiteral("ENTITY"), QStringLiteral("ENTITY"),
                                  QStringLiteral("DESC"), QStringLiteral("Entity :")))
            entity->setAllowNull(true);
    // Keys are upper-cased here too: UseDiffCashAcct is filed as USEDIFFCASHACCT, the spelling
    // UpdateOK() and MissingValues() look for.
    const auto addCheck = [&](const QString &field, const QString &label) {
        auto *c = new ui::DBCheckBox(&ds, field, QString(), this);
        c->setObjectName(QStringLiteral("dbcb") + field);
        checks_.insert(field.toUpper(), c);
        ui::addLabeled(optionsForm, label, c);
        return c;
    };
    addCheck(QStringLiteral("TAXABLE"), QStringLiteral("Taxable :"));
    addCheck(QStringLiteral("LATE"), QStringLiteral("Late Charges :"));
    addCheck(QStringLiteral("BUSRES"), QStringLiteral("Comp.Name First :"));
    addCheck(QStringLiteral("ONACCOUNT"), QStringLiteral("On Account :"));
    addCheck(QStringLiteral("TAXINC"), QStringLiteral("GST Inc :"));
    addCheck(QStringLiteral("PromptPay"), QStringLiteral("Prompt Payment :"));
    addCheck(QStringLiteral("AUTOCOMP"), QStringLiteral("Mark Invoices Complete :"));
    if (allowCashAccounts_) {
        QCheckBox *diff = addCheck(QStringLiteral("UseDiffCashAcct"), QStringLiteral("Use Different Cash Acct. :"));
        cashAcct_ = lookup(QStringLiteral("BankList"), QStringLiteral("CashAcct"), QStringLiteral("BankNo"),
                           QStringLiteral("BankName"), QStringLiteral("Cash Account :"));
        // Shows the account row just while the box is ticked. It is called once by hand below,
        // since connecting the signal does not report the present state.
        const auto showCash = [this, diff, optionsForm] {
            if (cashAcct_)
                optionsForm->setRowVisible(cashAcct_, diff->isChecked());
            UpdateOK();
        };
        connect(diff, &QCheckBox::toggled, this, showCash);
        if (cashAcct_)
            connect(cashAcct_, &QComboBox::currentTextChanged, this, [this] { UpdateOK(); });
        showCash();
    }
    layout->addWidget(options, 0, Qt::AlignTop);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(layout);
    auto *buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("btnOK"));
    QPushButton *cancel = buttons->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    pickList_ = new TAddressPickList(this, ds.connectionPtr(),
                                     {{edit(QStringLiteral("CITY")), "SELECT S.SUBURB FROM SUBURB S WHERE 0=0", 96, "SUBURB",
                                       "S.SUBURB", 3044},
                                      {edit(QStringLiteral("ZIP")), "SELECT A.ZIP FROM AREA A WHERE 0=0", 97, "ZIP", "A.ZIP", 3059},
                                      {edit(QStringLiteral("STATE")), "SELECT S.STATE FROM STATE S WHERE 0=0", 448, "STATE",
                                       "S.STATE", 3223}});
    buttons->addButton(pickList_->button(), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);

    connect(edits_.value(QStringLiteral("COMPANY")), &QLineEdit::textChanged, this, [this] { UpdateOK(); });
    connect(checks_.value(QStringLiteral("BUSRES")), &QCheckBox::toggled, this, [this] { busResChanged(); });
    // Only the user unticking it asks; a row being shown does not.
    connect(checks_.value(QStringLiteral("ONACCOUNT")), &QCheckBox::clicked, this, [this](bool on) { onAccountToggled(on); });
    // A new data set state, such as the start of an insert, runs the same refresh of captions and
    // enabled fields as the tick box.
    connect(&ds, &db::DataSet::stateChanged, this, [this] { busResChanged(); });
    edits_.value(QStringLiteral("COMPANY"))->installEventFilter(this);
    edits_.value(QStringLiteral("ADDR1"))->installEventFilter(this);
    busResChanged();
    UpdateOK();
    // From here on the duplicate checks and the On Account question are live.
    busy_ = false;
}

// Focus may still move while the child widgets are destroyed; setting busy_ first keeps a
// duplicate check from starting then.
TfrmCustMod::~TfrmCustMod()
{
    busy_ = true;
}

// Enters a name and accepts the form from code. The field is written through the link because
// QLineEdit::setText() does not count as typing and sends no textEdited; setText() then updates
// the visible text and, through textChanged, the OK button.
void TfrmCustMod::enterText(const QString &text)
{
    ui::DBEdit *company = edits_.value(QStringLiteral("COMPANY"));
    company->setFocus();
    company->link().write([&](db::Field &f) { f.setValue(text); });
    company->setText(text);
    accept();
}

// Field names match in either case; a name without an edit gives null.
ui::DBEdit *TfrmCustMod::edit(const QString &field) const
{
    return edits_.value(field.toUpper());
}

ui::DBCheckBox *TfrmCustMod::check(const QString &field) const
{
    return checks_.value(field.toUpper());
}

bool TfrmCustMod::inserting() const
{
    return ds_.state() == db::DataSetState::Insert;
}

// BUSRES ticked means a business: title and first name are greyed and COMPANY is captioned
// Company. Unticked means a person, and the same COMPANY column holds the last name. Text in the
// greyed fields is kept.
void TfrmCustMod::busResChanged()
{
    const bool person = !checks_.value(QStringLiteral("BUSRES"))->isChecked();
    for (const char *f : {"TITLE", "FIRSTNAME"})
        edits_.value(QLatin1String(f))->setEnabled(person);
    titleLabel_->setEnabled(person);
    firstLabel_->setEnabled(person);
    companyLabel_->setText(person ? QStringLiteral("Last Name :") : QStringLiteral("Company :"));
}

// Taking On Account off needs a confirmation, putting it on does not. An answer other than OK
// restores the tick.
void TfrmCustMod::onAccountToggled(bool on)
{
    if (on || busy_)
        return;
    const ui::Button answer = ui::prompter().message(
        ui::MessageKind::Warning, 5224, FormatZarnMessage(5224, QList<int>{isCustomer_ ? 27 : 28}, QVariantList{}),
        ui::Button::Ok | ui::Button::Cancel);
    if (answer != ui::Button::Ok) {
        ui::DBCheckBox *box = checks_.value(QStringLiteral("ONACCOUNT"));
        // Field and box are set back separately. setChecked() emits toggled but not clicked, so
        // this does not ask the question again.
        box->link().write([](db::Field &f) { f.setValue(true); });
        box->setChecked(true);
    }
}

// OK needs a name and, if a different cash account is ticked, an account too. A tick with no
// account box, as when BankList is not in the schema, keeps OK off. Terms and post code do not
// count here and are left to MissingValues().
void TfrmCustMod::UpdateOK()
{
    const bool named = !edits_.value(QStringLiteral("COMPANY"))->text().trimmed().isEmpty();
    QCheckBox *diff = checks_.value(QStringLiteral("USEDIFFCASHACCT"));
    const bool cashOk = !diff || !diff->isChecked() || (cashAcct_ && !cashAcct_->currentText().trimmed().isEmpty());
    // The cash-account row asks before the buttons are made.
    if (ok_)
        ok_->setEnabled(named && cashOk);
}

// Collects the numbers of the texts to show, in the order of the tests: a row with neither name
// nor terms gives 91 and 67. The cash account is tested only where the system allows one per
// customer, and an empty result means the row may be stored.
QList<int> TfrmCustMod::MissingValues() const
{
    QList<int> missing;
    if (edits_.value(QStringLiteral("COMPANY"))->text().trimmed().isEmpty())
        missing << 91;
    if (terms_->currentText().trimmed().isEmpty())
        missing << 67;
    if (allowCashAccounts_) {
        QCheckBox *diff = checks_.value(QStringLiteral("USEDIFFCASHACCT"));
        if (diff && diff->isChecked() && (!cashAcct_ || cashAcct_->currentText().trimmed().isEmpty()))
            missing << 251;
    }
    if (CheckRights(CurrentModuleUser().userName, kRightPostCode) &&
        edits_.value(QStringLiteral("ZIPCODE"))->text().trimmed().isEmpty())
        missing << 571;
    return missing;
}

// Throws before the transaction starts when something is missing, so nothing is written. The row
// is posted ahead of alsoStore_, whose CustBal insert refers to the new customer; if either step
// throws, commit() is not reached.
void TfrmCustMod::storeRow()
{
    const QList<int> missing = MissingValues();
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {MissingValuesText(missing)});
    db::Transaction tx(ds_.connection());
    ds_.post();
    if (alsoStore_)
        alsoStore_();
    tx.commit();
}

// Duplicates are looked for only while a row is being inserted. Leaving ADDR1 checks the address
// alone; leaving COMPANY checks first name and company without the address. The event is then
// handed on, so the edit still does its own focus-out work.
bool TfrmCustMod::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && inserting() && !busy_) {
        if (watched == edits_.value(QStringLiteral("ADDR1")))
            CheckDuplicateCustomers(QString(), QString(), edits_.value(QStringLiteral("ADDR1"))->text());
        else if (watched == edits_.value(QStringLiteral("COMPANY")))
            CheckDuplicateCustomers(edits_.value(QStringLiteral("FIRSTNAME"))->text(),
                                    edits_.value(QStringLiteral("COMPANY"))->text(), QString());
    }
    return TRowEditor::eventFilter(watched, event);
}

} // namespace zarn::cm
