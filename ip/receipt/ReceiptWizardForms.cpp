// The receipt wizard's stage-form base, stage one and the review.

#include "zarn/ip/ReceiptWizardForms.h"
#include "zarn/ip/ReceiptStage4.h"
#include "zarn/ip/ReceiptRelated.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Table.h"
#include "zarn/picklists/PurchaseOrderPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

QString fs(const char *s)
{
    return QLatin1String(s);
}

QPushButton *button(QWidget *parent, const char *name, int caption)
{
    auto *b = new QPushButton(LoadZarnResString(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an entry
    // would then press one. The entries handle Enter themselves in eventFilter.
    b->setAutoDefault(false);
    return b;
}

// Widths of the entry row's keys, as the database keeps them.
constexpr int kPOWidth = 10, kCustWidth = 6, kDocWidth = 8;

// Indexed by the choice number, which is also the button's id in the group, so the sequence must
// follow the rc values.
const char *const kChoiceCaptions[] = {
    "Any",
    "Stock / Sample / RMA",
    "Multi. Orders  / RMA",
    "Customer / RMA",
    "Stock / Sample / RAM Back Order",
    "Multi. / RMA Back Order",
    "Customer / RMA Back Order",
};

using picklists::TPOState;
// The pick lists filter by the states an order must have and those it must not have. Ordinary
// receipts want orders that are posted and neither receipted nor cancelled; back orders want
// posted and receipted ones that are neither closed nor cancelled. These sets mirror the rules of
// ValidateReceiptPO, so a change there belongs here too.
const picklists::TPOStates kMustOrdinary{TPOState::poPosted};
const picklists::TPOStates kNotOrdinary{TPOState::poReceipted, TPOState::poCancelled};
const picklists::TPOStates kMustBack{TPOState::poPosted, TPOState::poReceipted};
const picklists::TPOStates kNotBack{TPOState::poClosed, TPOState::poCancelled};

} // namespace

// Must run before stage one is built, because its radio buttons ask ChoiceAvailable which makers
// exist. The casts are unchecked and rely on TWizardDM::dataOf giving each stage its own data
// type. Review and receipt take the base type, since their data may be that of either second
// stage.
void InstallReceiptWizardForms(TWizardDM &wizard)
{
    wizard.SetStageMaker(wsSelect, [](TWizardDM &dm, TWizardData &data) {
        return std::make_unique<TfrmWizardStage1>(dm, static_cast<TWizardStageOne &>(data));
    });
    wizard.SetStageMaker(wsReview,
                         [](TWizardDM &dm, TWizardData &data) { return std::make_unique<TfrmWizardStage3>(dm, data); });
    wizard.SetStageMaker(wsStock, [](TWizardDM &dm, TWizardData &data) {
        return std::make_unique<TfrmWizardStage2Stock>(dm, static_cast<TWizardStageTwoStock &>(data));
    });
    wizard.SetStageMaker(wsReceipt,
                         [](TWizardDM &dm, TWizardData &data) { return std::make_unique<TfrmWizardStage4>(dm, data); });
    InstallCustomerReceiptStages(wizard);
}

// ---- the base ------------------------------------------------------------------

TWizardForm::TWizardForm(TWizardDM &dm, TWizardData &data, QWidget *parent)
    : QDialog(parent ? parent : ui::dialogOwner()), dm_(dm), data_(data)
{
}

// Blocks until the dialog closes. When it was closed without finish(), the answer is whatever
// result was set before.
TWizardResult TWizardForm::Execute()
{
    ui::prompter().runModal(*this);
    return result_;
}

void TWizardForm::finish(TWizardResult code)
{
    result_ = code;
    // Only wrNext copies the entries into the stage data; going back or cancelling leaves that
    // data as it was. Saving comes before done(), so the dialog does not close when saving throws.
    if (code == wrNext)
        SaveStage();
    done(code == wrCancel ? QDialog::Rejected : QDialog::Accepted);
}

// ---- stage one -----------------------------------------------------------------

TfrmWizardStage1::TfrmWizardStage1(TWizardDM &dm, TWizardStageOne &data, QWidget *parent) : TWizardForm(dm, data, parent)
{
    setObjectName(fs("frmWizardStage1"));
    setWindowTitle(fs("IP Receipting Wizard - Select Purchase Order"));
    // The table must exist before the entries are made, because each DBEdit below is bound to it
    // in its constructor.
    declareSource();

    auto *top = new QVBoxLayout(this);
    auto *upper = new QHBoxLayout;
    rgType = new QGroupBox(fs("Type"), this);
    rgType->setObjectName(fs("rgType"));
    typeButtons = new QButtonGroup(this);
    auto *typeLayout = new QVBoxLayout(rgType);
    for (int i = 0; i <= rcCustomerBackOrder; ++i) {
        auto *r = new QRadioButton(QLatin1String(kChoiceCaptions[i]), rgType);
        r->setObjectName(QStringLiteral("rgType%1").arg(i));
        // A choice whose stage two is not there yet could not finish.
        r->setEnabled(dm.ChoiceAvailable(i));
        typeButtons->addButton(r, i);
        typeLayout->addWidget(r);
        typeChoices << r;
    }
    // The signal comes from a click, not from setChecked(), which is why LoadStage calls
    // rgTypeClick itself. The new choice is stored first, since the handler reads it.
    connect(typeButtons, &QButtonGroup::idClicked, this, [this](int id) {
        choice_ = id;
        ui::runGuarded([this] { rgTypeClick(); });
    });
    upper->addWidget(rgType);

    auto *entries = new QGridLayout;
    const auto entry = [&](int row, const char *caption, const char *name, const QString &field) {
        auto *label = new QLabel(QLatin1String(caption), this);
        auto *e = new ui::DBEdit(tblSource_.get(), field, QLatin1String(caption), this);
        e->setObjectName(QLatin1String(name));
        label->setBuddy(e);
        // The filter is what switches the Pick button on and off, opens a pick on double click and
        // moves on with Enter.
        e->installEventFilter(this);
        entries->addWidget(label, row, 0);
        entries->addWidget(e, row, 1);
        return e;
    };
    dbeCustID = entry(0, "Customer :", "dbeCustID", fs("CustID"));
    dbeInvNO = entry(1, "OE Document :", "dbeInvNO", fs("InvNO"));
    dbePONO = entry(2, "Puchase Order :", "dbePONO", fs("PONO"));
    dbeBackNo = entry(3, "Back Order PO :", "dbeBackNo", fs("BackNo"));
    dbePONO->setAlignment(Qt::AlignRight);
    dbeBackNo->setAlignment(Qt::AlignRight);
    // Next follows the text while it is being typed, before the field behind the entry has taken
    // it.
    for (auto *e : {dbePONO, dbeBackNo})
        connect(e, &QLineEdit::textChanged, this, &TfrmWizardStage1::EnableNext);
    upper->addLayout(entries);
    top->addLayout(upper);

    gbInfo = new QGroupBox(fs("Information"), this);
    gbInfo->setObjectName(fs("gbInfo"));
    auto *info = new QGridLayout(gbInfo);
    int row = 0;
    const auto infoLine = [&](const char *caption, const char *name, bool document) {
        auto *label = new QLabel(QLatin1String(caption), gbInfo);
        auto *value = new QLabel(gbInfo);
        value->setObjectName(QLatin1String(name));
        value->setMinimumWidth(260);
        info->addWidget(label, row, 0, Qt::AlignTop);
        info->addWidget(value, row, 1);
        ++row;
        // A ship-to line under the first is read by the first's caption.
        infoCaptions_.append({value, *caption || infoCaptions_.isEmpty() ? ui::plainCaption(QLatin1String(caption)).trimmed()
                                                                         : infoCaptions_.last().second});
        value->setAccessibleName(infoCaptions_.last().second);
        // Caption and value are collected together so that ShowChoice can hide both when the
        // choice has no customer document.
        if (document)
            docInfo << label << value;
        return value;
    };
    lblInvDsp = infoLine("OE Doc # :", "lblInvDsp", true);
    lblDTDsp = infoLine("OE Doc Type :", "lblDTDsp", true);
    lblPODsp = infoLine("Purchase Order :", "lblPODsp", false);
    lblVendor = infoLine("Vendor :", "lblVendor", false);
    lblCustomer = infoLine("Customer :", "lblCustomer", true);
    lblSalesPerson = infoLine("Sales Person :", "lblSalesPerson", true);
    // Six labels for the six SHIPTO columns; CalcInformation fills them by index, so their number
    // must match the loop there. Only the first has a visible caption.
    for (int i = 1; i <= 6; ++i) {
        lblShips << infoLine(i == 1 ? "Ship to :" : "", "", true);
        lblShips.last()->setObjectName(QStringLiteral("lblShip_%1").arg(i));
    }
    top->addWidget(gbInfo);

    auto *buttons = new QHBoxLayout;
    bbnPick = button(this, "bbnPick", 2002);
    bbnClear = button(this, "bbnClear", 2033);
    bbnHelp = button(this, "bbnHelp", 2003);
    bbnNext = button(this, "bbnNext", 2040);
    bbnCancel = button(this, "bbnCancel", 2001);
    // Without a focused entry there is nothing to pick for, so the button starts disabled and
    // eventFilter enables it when an entry gets the focus.
    bbnPick->setEnabled(false);
    // Pressing it must not take the focus from the entry it picks for.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnHelp->setEnabled(false);
    buttons->addWidget(bbnPick);
    buttons->addWidget(bbnClear);
    buttons->addStretch();
    buttons->addWidget(bbnHelp);
    buttons->addWidget(bbnNext);
    buttons->addWidget(bbnCancel);
    top->addLayout(buttons);
    // A failure (a pick's list, a table) is shown and the stage stays open.
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    connect(bbnClear, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnClearClick(); }); });
    connect(bbnNext, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnNextClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, [this] { finish(wrCancel); });

    typeChoices[choice_]->setChecked(true);
    ShowChoice();
    EnableNext();
    adjustSize();
    CenterFormOnScreen(this);
}

TfrmWizardStage1::~TfrmWizardStage1()
{
    try {
        // The dataset is let go before the table it reads is dropped. A database error must not
        // leave the destructor, so it ends here.
        tblSource_.reset();
        dm_.MainCon().execute(QStringLiteral("DROP TABLE %1").arg(tempName_));
    } catch (const std::exception &) {
        // the table goes with its connection anyway
    }
}

// Sets up a temporary table with one row that holds the entries of this form, and hangs the form's
// rules on its fields: conversion of typed text, validation, and filling in the rest from a chosen
// order. Typed, picked and loaded values thus pass through the same handlers. The single row is
// appended last, when all handlers are in place.
void TfrmWizardStage1::declareSource()
{
    tempName_ = dm_.Sys().NextTempTableName();
    db::Connection &con = dm_.MainCon();
    con.execute(QStringLiteral("CREATE TABLE %1 (PONO VARCHAR(10), CustID VARCHAR(6), InvNO VARCHAR(8), "
                               "InvType VARCHAR(1), BackNo VARCHAR(10), RMA BOOLEAN)")
                    .arg(tempName_));
    tblSource_ = std::make_unique<db::Table>(con.shared_from_this(), tempName_);
    tblSource_->open();
    db::Table &t = *tblSource_;
    const struct {
        const char *name;
        int width;
    } keys[] = {{"PONO", kPOWidth}, {"CustID", kCustWidth}, {"InvNO", kDocWidth}, {"BackNo", kPOWidth}};
    for (const auto &k : keys) {
        db::Field &f = t[QLatin1String(k.name)];
        const int width = k.width;
        f.onGetText = [](const db::Field &field) { return field.asString().trimmed(); };
        // Keys are stored upper-cased and right-justified to their column width, as the queries
        // need them, and shown trimmed. Typing 1234 as an order number stores six spaces and 1234,
        // ten characters in all. Blank text becomes NULL, not a run of spaces.
        f.onSetText = [width](db::Field &field, const QString &text) {
            if (text.trimmed().isEmpty())
                field.clear();
            else
                field.setAsString(RightJustify(text.trimmed().toUpper(), width));
        };
    }
    t[fs("CustID")].onValidate = [this](db::Field &f) {
        if (f.asString().trimmed().isEmpty())
            return;
        if (!dm_.MainCon().row(fs("SELECT ID FROM CUST WHERE ID = :I"), {{fs("I"), f.asString()}}).size())
            throw EZarnException(6006, {27});
    };
    // Makes sure that the document exists and that InvType fits it. A blank number clears the type
    // as well, so no type remains without its document.
    t[fs("InvNO")].onValidate = [this](db::Field &f) {
        db::Table &src = *tblSource_;
        const QString number = f.asString();
        if (number.trimmed().isEmpty()) {
            src[fs("InvType")].clear();
            return;
        }
        const auto exists = [this, &number](const QString &type) {
            return !dm_.MainCon()
                        .row(fs("SELECT NUMBER FROM OE WHERE NUMBER = :N AND TYPE = :T"), {{fs("N"), number}, {fs("T"), type}})
                        .isEmpty();
        };
        // The flag says that the type was set just before the number, by a pick, a chosen order or
        // LoadStage. Only that type is then accepted. Without the flag, picking an invoice whose
        // number also belongs to an order would turn into the order.
        if (knownType_) {
            const QString type = src[fs("InvType")].asString();
            if (!exists(type))
                throw EZarnException(6006, {}, {GetDocName(type)});
            return;
        }
        // Typed by hand: an order before an invoice of the same number.
        for (const QString &type : {fs("O"), fs("I")})
            if (exists(type)) {
                src[fs("InvType")].setAsString(type);
                return;
            }
        throw EZarnException(6006, {26});
    };
    // The full receivability check runs as soon as the number enters the field, against the choice
    // set at that moment. An order that cannot be received is therefore refused on this form,
    // before the wizard tries to hold it.
    t[fs("PONO")].onValidate = [this](db::Field &f) {
        if (!f.asString().trimmed().isEmpty())
            ValidateReceiptPOForChoice(dm_, f.asString(), choice_, false);
    };
    t[fs("BackNo")].onValidate = [this](db::Field &f) {
        if (!f.asString().trimmed().isEmpty())
            ValidateReceiptPOForChoice(dm_, f.asString(), choice_, true);
    };
    // Once an order number is in, its customer and document replace whatever those entries held.
    // The type is written before the number because the validation of InvNO reads it while
    // knownType_ is set.
    const auto chosen = [this](db::Field &f) {
        const QString number = f.asString();
        if (number.trimmed().isEmpty())
            return;
        const QVariantList ip = dm_.MainCon().row(fs("SELECT CUSTID, POTYPE, PONUMBER, RMA FROM IP WHERE NUMBER = :N"),
                                                  {{fs("N"), number}});
        if (ip.isEmpty())
            return;
        // The old value of the flag is put back on both ways out, so an error cannot leave it set
        // for a number typed by hand later, and a caller that had set it already finds it
        // unchanged.
        const bool was = std::exchange(knownType_, true);
        try {
            db::Table &src = *tblSource_;
            src[fs("CustID")].setValue(ip[0].toString().trimmed().isEmpty() ? QVariant() : ip[0]);
            src[fs("InvType")].setValue(ip[1]);
            src[fs("InvNO")].setValue(ip[2].toString().trimmed().isEmpty() ? QVariant() : ip[2]);
            src[fs("RMA")].setAsBoolean(ip[3].toBool());
        } catch (...) {
            knownType_ = was;
            throw;
        }
        knownType_ = was;
    };
    t[fs("PONO")].onChange = chosen;
    t[fs("BackNo")].onChange = chosen;
    for (const char *name : {"PONO", "CustID", "InvNO", "InvType", "BackNo"}) {
        db::Field &f = t[QLatin1String(name)];
        // The handler already on the field is kept and runs first, so the information is worked
        // out after an order has filled in customer and document. This loop has to follow the
        // assignments above, or they would overwrite the wrapper.
        auto previous = f.onChange;
        f.onChange = [this, previous](db::Field &field) {
            if (previous)
                previous(field);
            sourceChanged();
        };
    }
    t.append();
}

void TfrmWizardStage1::sourceChanged()
{
    CalcInformation();
    EnableNext();
}

int TfrmWizardStage1::Choice() const
{
    return choice_;
}

// setText runs the same conversion as typing does, so a picked value is upper-cased and justified
// too. After a post the row is back in browse state and has to be put into edit before it takes a
// value.
void TfrmWizardStage1::setField(const QString &field, const QString &value)
{
    db::Table &src = *tblSource_;
    if (src.state() == db::DataSetState::Browse)
        src.edit();
    src[field].setText(value);
}

void TfrmWizardStage1::bbnClearClick()
{
    db::Table &src = *tblSource_;
    if (src.state() == db::DataSetState::Browse)
        src.edit();
    for (const char *name : {"CustID", "InvNO", "PONO", "BackNo", "InvType"})
        src[QLatin1String(name)].clear();
    CalcInformation();
    EnableNext();
}

// The order entry and the back order entry exclude each other, while customer and document are
// open only for the two customer choices. "Any" keeps those two closed but still shows the
// document information, because the order entered may turn out to have one.
void TfrmWizardStage1::ShowChoice()
{
    const int c = choice_;
    const bool customer = c == rcCustomer || c == rcCustomerBackOrder;
    // Choices from rcStockBackOrder upward are the back orders. This comparison recurs throughout
    // the form, so the back order choices must stay last in the enumeration.
    const bool back = c >= rcStockBackOrder;
    dbeCustID->setEnabled(customer);
    dbeInvNO->setEnabled(customer);
    dbePONO->setEnabled(!back);
    dbeBackNo->setEnabled(back);
    const bool showDoc = c == rcAny || customer;
    for (QWidget *w : docInfo)
        w->setVisible(showDoc);
}

void TfrmWizardStage1::rgTypeClick()
{
    // The entries are emptied on each change of type: a number accepted under one choice need not
    // be valid under another, and validation runs only when a field changes.
    bbnClearClick();
    ShowChoice();
}

void TfrmWizardStage1::EnableNext()
{
    // The text of the entries is looked at, not the fields, so the button is ready before the
    // typed number is checked. bbnNextClick makes up for that with CommitEntries.
    bbnNext->setEnabled(!dbePONO->text().trimmed().isEmpty() || !dbeBackNo->text().trimmed().isEmpty());
}

// A business customer is shown by company alone, any other by title, first name and company column
// in that sequence. An unknown customer gives an empty string.
QString TfrmWizardStage1::displayName(const QString &custID)
{
    const QVariantList c = dm_.MainCon().row(fs("SELECT COMPANY, FIRSTNAME, BUSRES, TITLE FROM CUST WHERE ID = :I"),
                                             {{fs("I"), custID}});
    if (c.isEmpty())
        return {};
    if (c[2].toBool())
        return c[0].toString().trimmed();
    return ConcatWithSeperator(QStringList{c[3].toString().trimmed(), c[1].toString().trimmed(), c[0].toString().trimmed()},
                               fs(" "));
}

void TfrmWizardStage1::CalcInformation()
{
    db::Table &src = *tblSource_;
    // All values are emptied first, so details of a former order do not linger when a query below
    // finds nothing.
    for (QLabel *l : {lblInvDsp, lblDTDsp, lblPODsp, lblVendor, lblCustomer, lblSalesPerson})
        l->clear();
    for (QLabel *l : lblShips)
        l->clear();
    const QString po = src[choice_ >= rcStockBackOrder ? fs("BackNo") : fs("PONO")].asString();
    lblPODsp->setText(po.trimmed());
    if (!po.trimmed().isEmpty()) {
        const QVariant vendor = dm_.MainCon().scalar(
            fs("SELECT V.COMPANY FROM IP P INNER JOIN VEND V ON V.ID = P.ID WHERE P.NUMBER = :N"), {{fs("N"), po}});
        lblVendor->setText(vendor.toString().trimmed());
    }
    const QString cust = src[fs("CustID")].asString();
    if (!cust.trimmed().isEmpty())
        lblCustomer->setText(displayName(cust));
    const QString number = src[fs("InvNO")].asString(), type = src[fs("InvType")].asString();
    // A document is identified by number and type together, so nothing is looked up until both are
    // there.
    if (!number.trimmed().isEmpty() && !type.trimmed().isEmpty()) {
        lblDTDsp->setText(GetDocName(type));
        const QVariantList oe = dm_.MainCon().row(fs("SELECT SALESMAN, SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, SHIPTO5, SHIPTO6, "
                                                     "NUMBER, ID FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                                                  {{fs("N"), number}, {fs("T"), type}});
        if (!oe.isEmpty()) {
            lblSalesPerson->setText(oe[0].toString().trimmed());
            for (int i = 0; i < 6; ++i)
                lblShips[i]->setText(oe[1 + i].toString().trimmed());
            lblInvDsp->setText(oe[7].toString().trimmed());
            // The customer entry takes precedence; the customer of the document is shown only when
            // that entry is blank.
            if (cust.trimmed().isEmpty())
                lblCustomer->setText(displayName(oe[8].toString()));
        }
    }
    // Read as caption and value; an empty value as its caption alone, never
    // as the box's title.
    for (const auto &[label, caption] : std::as_const(infoCaptions_))
        label->setAccessibleName(label->text().isEmpty() ? caption : caption + QLatin1Char(' ') + label->text());
}

// Puts the saved selection back into the entries, as when the user returns from stage two or the
// order could not be held. rgTypeClick empties all fields first, so they have to be filled after
// it.
void TfrmWizardStage1::LoadStage()
{
    TWizardStageOne &s = one();
    const int choice = s.TypeChoice >= rcAny && s.TypeChoice <= rcCustomerBackOrder ? s.TypeChoice : int(rcCustomer);
    choice_ = choice;
    typeChoices[choice]->setChecked(true);
    rgTypeClick();
    db::Table &src = *tblSource_;
    const bool was = std::exchange(knownType_, true);
    try {
        if (src.state() == db::DataSetState::Browse)
            src.edit();
        src[fs("CustID")].setValue(s.CustID.isEmpty() ? QVariant() : QVariant(s.CustID));
        // The type goes in before the number, and with knownType_ set the saved pair is checked as
        // it is instead of being guessed from the number.
        src[fs("InvType")].setValue(s.OEDocType.isEmpty() ? QVariant() : QVariant(s.OEDocType));
        src[fs("InvNO")].setValue(s.OEDocNo.isEmpty() ? QVariant() : QVariant(s.OEDocNo));
        // The order number goes in last because its change handler reads customer and document
        // from the order again and so has the final word on both.
        src[s.BackOrder || choice >= rcStockBackOrder ? fs("BackNo") : fs("PONO")].setValue(
            s.PONumber.isEmpty() ? QVariant() : QVariant(s.PONumber));
        src.post();
    } catch (...) {
        knownType_ = was;
        throw;
    }
    knownType_ = was;
    CalcInformation();
    EnableNext();
}

void TfrmWizardStage1::SaveStage()
{
    TWizardStageOne &s = one();
    db::Table &src = *tblSource_;
    s.TypeChoice = choice_;
    s.CustID = src[fs("CustID")].asString();
    s.OEDocNo = src[fs("InvNO")].asString();
    s.OEDocType = src[fs("InvType")].asString();
    s.RMA = src[fs("RMA")].asBoolean();
    // Only the entry that belongs to the choice is read; the other one is disabled.
    s.PONumber = src[choice_ >= rcStockBackOrder ? fs("BackNo") : fs("PONO")].asString();
    // Kind and back order state are taken from the order, not from the radio choice, which is what
    // lets "Any" lead to the right second stage. Run branches on POKind straight after this. For
    // an order not found the values are set here, because GetPOKind leaves them alone.
    if (!dm_.GetPOKind(s.PONumber, s.POKind, s.BackOrder)) {
        s.POKind = 0;
        s.BackOrder = false;
    }
}

// Writes typed text that has not reached its field yet and reports whether everything was
// accepted. Customer and document come before the order numbers, so the values an order brings
// along replace what was typed there. At the first refusal the focus goes to that entry and the
// rest is not tried.
bool TfrmWizardStage1::CommitEntries()
{
    for (ui::DBEdit *e : {dbeCustID, dbeInvNO, dbePONO, dbeBackNo}) {
        if (!e->isEnabled())
            continue;
        db::Field &f = (*tblSource_)[e->link().fieldName()];
        // Unchanged entries are passed over, which saves their validation queries. The comparison
        // uses the trimmed display text, since the stored key is padded.
        if (e->text().trimmed() == f.displayText())
            continue;
        // The text is copied first, so the write does not depend on what the entry shows while the
        // field's handlers run.
        const QString typed = e->text();
        if (!e->link().write([&typed](db::Field &field) { field.setText(typed); })) {
            e->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmWizardStage1::bbnNextClick()
{
    if (!CommitEntries())
        return;
    db::Table &src = *tblSource_;
    // Posting is needed only while the row is being edited; after LoadStage without further
    // changes it is already in browse state.
    if (src.state() != db::DataSetState::Browse)
        src.post();
    finish(wrNext);
}

// The entry with the focus decides which list opens, so the focus must still be there when the
// button is pressed. An empty answer means that nothing was picked and leaves the entry as it is.
void TfrmWizardStage1::bbnPickClick()
{
    QWidget *focused = QApplication::focusWidget();
    const auto con = dm_.Sys().MainCon();
    // Customer and document entries are enabled only for the two customer choices, so for them it
    // is enough to tell rcCustomer from its back order.
    const bool ordinary = choice_ == rcCustomer;
    const auto &must = choice_ <= rcCustomer ? kMustOrdinary : kMustBack;
    const auto &must_not = choice_ <= rcCustomer ? kNotOrdinary : kNotBack;
    db::Table &src = *tblSource_;
    if (focused == dbeCustID) {
        const QString id = picklists::CallPickCust(con, ordinary ? kMustOrdinary : kMustBack,
                                                   ordinary ? kNotOrdinary : kNotBack);
        if (!id.trimmed().isEmpty())
            setField(fs("CustID"), id);
    } else if (focused == dbeInvNO) {
        const picklists::TOEDoc d = picklists::CallOEDocWithPOPick(con, ordinary ? kMustOrdinary : kMustBack,
                                                                   ordinary ? kNotOrdinary : kNotBack,
                                                                   src[fs("CustID")].asString());
        if (!d.Number.trimmed().isEmpty()) {
            // The list returns the type along with the number, so it is written first and the flag
            // keeps the validation from trying other types.
            const bool was = std::exchange(knownType_, true);
            try {
                if (src.state() == db::DataSetState::Browse)
                    src.edit();
                src[fs("InvType")].setAsString(d.DocType);
                src[fs("InvNO")].setText(d.Number);
            } catch (...) {
                knownType_ = was;
                throw;
            }
            knownType_ = was;
        }
    } else if (focused == dbePONO) {
        QString number;
        // Each choice has its own list, so only orders of the fitting kind are offered. The
        // customer list is narrowed further by the customer and document already entered.
        if (choice_ == rcAny)
            picklists::CallPickPO(con, must, must_not, number, QString());
        else if (choice_ == rcCustomer)
            number = picklists::CallPickCustPO(con, must, must_not, src[fs("CustID")].asString(),
                                               src[fs("InvNO")].asString(), src[fs("InvType")].asString());
        else if (choice_ == rcMulti)
            number = picklists::CallPickMultiPO(con, must, must_not);
        else
            number = picklists::CallPickStockPO(con, must, must_not);
        if (!number.trimmed().isEmpty())
            setField(fs("PONO"), number);
    } else if (focused == dbeBackNo) {
        QString number;
        if (choice_ == rcCustomerBackOrder)
            number = picklists::CallPickCustPO(con, must, must_not, src[fs("CustID")].asString(),
                                               src[fs("InvNO")].asString(), src[fs("InvType")].asString());
        else if (choice_ == rcMultiBackOrder)
            number = picklists::CallPickMultiPO(con, must, must_not);
        else
            number = picklists::CallPickStockPO(con, must, must_not);
        if (!number.trimmed().isEmpty())
            setField(fs("BackNo"), number);
    }
}

bool TfrmWizardStage1::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<ui::DBEdit *>(watched);
    if (edit) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut)
            bbnPick->setEnabled(false);
        else if (event->type() == QEvent::MouseButtonDblClick) {
            // bbnPickClick goes by the focused widget, so the entry must have the focus before it
            // is called.
            edit->setFocus();
            ui::runGuarded([this] { bbnPickClick(); });
            return true;
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Enter in a filled customer or document entry leads to the order number entry that is
            // open for the choice; from an order number it leads to Next. It only moves the focus
            // and does not press the button. In an empty entry the key is passed on as usual.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !edit->text().trimmed().isEmpty()) {
                if (edit == dbeCustID || edit == dbeInvNO)
                    (choice_ == rcCustomer ? dbePONO : dbeBackNo)->setFocus();
                else
                    bbnNext->setFocus();
                return true;
            }
        }
    }
    return TWizardForm::eventFilter(watched, event);
}

// ---- the review ----------------------------------------------------------------

TfrmWizardStage3::TfrmWizardStage3(TWizardDM &dm, TWizardData &data, QWidget *parent) : TWizardForm(dm, data, parent)
{
    setObjectName(fs("frmWizardStage3"));
    setWindowTitle(fs("IP Receipting Wizard - Review Changes"));
    auto *top = new QVBoxLayout(this);
    gbChanges = new QGroupBox(fs("Changes about to be made"), this);
    gbChanges->setObjectName(fs("gbChanges"));
    auto *inner = new QVBoxLayout(gbChanges);
    lbToDo = new QListWidget(gbChanges);
    lbToDo->setObjectName(fs("lbToDo"));
    lbToDo->setAccessibleName(gbChanges->title());
    lbToDo->setMinimumSize(480, 360);
    inner->addWidget(lbToDo);
    top->addWidget(gbChanges);
    auto *buttons = new QHBoxLayout;
    bbnHelp = button(this, "bbnHelp", 2003);
    bbnHelp->setEnabled(false);
    bbnPrev = button(this, "bbnPrev", 2041);
    bbnNext = button(this, "bbnNext", 2080);
    bbnCancel = button(this, "bbnCancel", 2001);
    buttons->addWidget(bbnHelp);
    buttons->addStretch();
    buttons->addWidget(bbnPrev);
    buttons->addWidget(bbnNext);
    buttons->addWidget(bbnCancel);
    top->addLayout(buttons);
    // Next leads to stage four, which starts the receipt as soon as it is shown. This is therefore
    // the last place where the user can go back or cancel.
    connect(bbnNext, &QPushButton::clicked, this, [this] { finish(wrNext); });
    connect(bbnPrev, &QPushButton::clicked, this, [this] { finish(wrBack); });
    connect(bbnCancel, &QPushButton::clicked, this, [this] { finish(wrCancel); });
    adjustSize();
    CenterFormOnScreen(this);
}

// Lists the changes as text and carries none of them out. The review serves all kinds of order, so
// the actual type of the data decides which overload of ReviewLines describes it.
void TfrmWizardStage3::LoadStage()
{
    lbToDo->clear();
    QList<TReviewLine> lines;
    if (auto *cust = dynamic_cast<TWizardStageTwoCust *>(&data_))
        lines = ReviewLines(dm_, *cust);
    else if (auto *stock = dynamic_cast<TWizardStageTwoStock *>(&data_))
        lines = ReviewLines(dm_, *stock);
    for (const TReviewLine &l : lines)
        lbToDo->addItem(l.text);
}

} // namespace zarn::ip

namespace zarn::ip {

// ---- stage four ----------------------------------------------------------------

TfrmWizardStage4::TfrmWizardStage4(TWizardDM &dm, TWizardData &data, QWidget *parent) : TWizardForm(dm, data, parent)
{
    setObjectName(fs("frmWizardStage4"));
    setWindowTitle(fs("IP Receipting Wizard - Receipting Stock In..."));
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    gbProgress = new QGroupBox(fs("Progress"), this);
    gbProgress->setObjectName(fs("gbProgress"));
    auto *inner = new QVBoxLayout(gbProgress);
    lbToDo = new QListWidget(gbProgress);
    lbToDo->setObjectName(fs("lbToDo"));
    lbToDo->setAccessibleName(gbProgress->title());
    lbToDo->setMinimumSize(480, 360);
    inner->addWidget(lbToDo);
    top->addWidget(gbProgress);
    auto *buttons = new QHBoxLayout;
    bbnHelp = button(this, "bbnHelp", 2003);
    bbnHelp->setEnabled(false);
    bbnDone = button(this, "bbnDone", 2100);
    bbnRunAgain = button(this, "bbnRunAgain", 2081);
    buttons->addWidget(bbnHelp);
    buttons->addStretch();
    buttons->addWidget(bbnRunAgain);
    buttons->addWidget(bbnDone);
    top->addLayout(buttons);
    connect(bbnDone, &QPushButton::clicked, this, [this] { finish(wrDone); });
    connect(bbnRunAgain, &QPushButton::clicked, this, [this] { finish(wrRunAgain); });
    // Closed by its frame before the receipt ran, the wizard leaves.
    SetWizardResult(wrDone);
    adjustSize();
    CenterFormOnScreen(this);
}

// A dialog can be shown more than once, for example after being minimised, but the receipt must
// run a single time. The flag is set before the run because the run processes events, among which
// another show event could arrive.
void TfrmWizardStage4::showEvent(QShowEvent *event)
{
    TWizardForm::showEvent(event);
    if (!started_) {
        started_ = true;
        FormShow();
    }
}

void TfrmWizardStage4::closeEvent(QCloseEvent *event)
{
    // The run handles pending events between its steps, so the close box can be clicked in the
    // middle of it. The request is dropped, as the dialog and its list are still in use by the
    // running receipt.
    if (running_) {
        event->ignore();
        return;
    }
    TWizardForm::closeEvent(event);
}

// Escape arrives here too, and during the run it is ignored for the same reason.
void TfrmWizardStage4::reject()
{
    // The close box leaves the wizard once the receipt is over, as "Done".
    if (!running_)
        finish(wrDone);
}

// Runs the receipt, shows each step in the list as it is reported and returns whether it
// succeeded. All the work happens inside this call, and the buttons stay disabled until it is
// over, because clicks are delivered while it runs.
bool TfrmWizardStage4::FormShow()
{
    started_ = true;
    running_ = true;
    bbnDone->setEnabled(false);
    bbnRunAgain->setEnabled(false);
    lbToDo->clear();
    TReceiptRun run(dm_);
    succeeded_ = run.Run([this](const QString &text) {
        lbToDo->addItem(text);
        lbToDo->scrollToBottom();
        // The receipt runs in the thread of the user interface, so the new line would not be
        // painted before the end without this call.
        QCoreApplication::processEvents();
    });
    running_ = false;
    bbnDone->setEnabled(true);
    bbnRunAgain->setEnabled(true);
    // After a failure only the error is shown and related stock is not touched. The form stays
    // open in both cases, so the user can read the list before choosing Done or Run Again.
    if (!succeeded_)
        ui::showError(EZarnException(6341, {}, {run.Error()}));
    else if (dm_.StageOne.POKind == 1 && !run.Documents().isEmpty()) {
        // The order's other product lines can now take stock of their own.
        const QString doc = run.Documents().first();
        // The document text has two parts separated by a semicolon, and the call wants them the
        // other way round: "X;1234" passes "1234" and then "X". The first section call takes
        // everything after the first semicolon.
        AssignRelatedStock(dm_.Sys(), doc.section(QLatin1Char(';'), 1), doc.section(QLatin1Char(';'), 0, 0),
                           run.ArrivedRecordNos());
    }
    return succeeded_;
}

} // namespace zarn::ip
