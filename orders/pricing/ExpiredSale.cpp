/*
 * Asks the user what to do with a line whose special has expired: keep the special, keep the
 * current price, go back to the standard price, or enter a new special. The setters load the
 * customer's price level, the item and its special; Prepare then works out the standard values and
 * fills the dialog, and optionChanged and the entry boxes keep the three new values in step with
 * the choice. Choices other than reverting need a manager's password, checked in OkClicked.
 * ExecuteExpiredSaleDialog runs the whole sequence and copies the resulting price and costs back
 * to the caller's record.
 */
#include "zarn/orders/ExpiredSale.h"

#include "PricingSupport.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/orders/OrderUserContext.h"
#include "zarn/orders/OverrideGates.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::orders {

using db::Money;

namespace {




// A value that already is Money is taken as it is, without a detour through double. A null or
// missing value gives 0, which is how an item without a special gets zero special prices.
Money moneyOfValue(const QVariant &v)
{
    return v.userType() == qMetaTypeId<Money>() ? v.value<Money>() : Money::fromDouble(v.toDouble());
}

// The current row, by upper-cased field name.
QVariantMap rowOf(const db::Query &q)
{
    QVariantMap row;
    // QVariantMap keys are case-sensitive, so the rows are read with upper-case names whatever
    // case the database reports.
    for (const auto &f : q.fields())
        row.insert(f->name().toUpper(), f->value());
    return row;
}

// In the order of TBox, since the constructor uses one index for the label, the value box and the
// percent box.
const char *const kSaleBoxNames[3] = {"Price :", "True Cost :", "Buffered Cost :"};

} // namespace

// Builds the widgets and connects them, but selects no option and fills in no amounts; Prepare
// does that once the setters have run.
TfrmExpiredSale::TfrmExpiredSale(const db::ConnectionPtr &con, bool useTrueCost, QWidget *parent)
    : QDialog(parent), con_(con), useTrueCost_(useTrueCost)
{
    setObjectName(s("frmExpiredSale"));
    setWindowTitle(s("Expired Sale / Special"));
    auto *row = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *note = new QPlainTextEdit(this);
    note->setReadOnly(true);
    note->setPlainText(s("This Item was marked as part of a Speical\nThis Special has now expired. \nHow do you wish to proceed?"));
    note->setFixedHeight(60);
    left->addWidget(note);
    auto *facts = new QGridLayout;
    lblSpecial_ = new QLabel(this);
    lblItem_ = new QLabel(this);
    lblEnded_ = new QLabel(this);
    const QList<QPair<const char *, QLabel *>> factRows = {{"Special :", lblSpecial_}, {"Item :", lblItem_}, {"Ended :", lblEnded_}};
    for (int i = 0; i < factRows.size(); ++i) {
        facts->addWidget(new QLabel(QString::fromLatin1(factRows[i].first), this), i, 0);
        facts->addWidget(factRows[i].second, i, 1);
    }
    left->addLayout(facts);

    gbOptions_ = new QGroupBox(s("Options"), this);
    auto *opts = new QVBoxLayout(gbOptions_);
    rgOptions_ = new QButtonGroup(this);
    // The button ids are the option numbers that Option() returns. Three texts stay empty here
    // because they quote prices known only in Prepare.
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(i == NewSpecial ? s("New Special") : QString(), gbOptions_);
        b->setObjectName(s("rbOption%1").arg(i));
        rgOptions_->addButton(b, i);
        opts->addWidget(b);
    }
    left->addWidget(gbOptions_);
    // A change of option signals twice, once for the button going off and once for the one going
    // on; acting on the second alone runs optionChanged once.
    connect(rgOptions_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            optionChanged();
    });

    gbNew_ = new QGroupBox(s("New Special"), this);
    auto *grid = new QGridLayout(gbNew_);
    const char *const valueNames[3] = {"edPrice", "edTrueCost", "edBuffCost"};
    for (int b = 0; b < 3; ++b) {
        valueLabels_[b] = new QLabel(QString::fromLatin1(kSaleBoxNames[b]), gbNew_);
        values_[b] = new QLineEdit(gbNew_);
        values_[b]->setObjectName(QString::fromLatin1(valueNames[b]));
        atLabels_[b] = new QLabel(s("at"), gbNew_);
        percents_[b] = new QLineEdit(gbNew_);
        percents_[b]->setObjectName(QString::fromLatin1(valueNames[b]) + s("Per"));
        grid->addWidget(valueLabels_[b], b, 0);
        grid->addWidget(values_[b], b, 1);
        grid->addWidget(atLabels_[b], b, 2);
        grid->addWidget(percents_[b], b, 3);
        grid->addWidget(new QLabel(s("%"), gbNew_), b, 4);
        const TBox box = TBox(b);
        // editingFinished also comes when focus leaves an untouched box, so isModified picks out
        // real typing. The flag is cleared first, so that a second signal, such as focus leaving
        // after Return, does not handle the same text again.
        connect(values_[b], &QLineEdit::editingFinished, this, [this, box] {
            if (values_[box]->isModified()) {
                values_[box]->setModified(false);
                ui::runGuarded([&] { ValueEntered(box, values_[box]->text()); });
            }
        });
        // Works like the value box above. Text set by the program leaves isModified false, so the
        // two boxes can update each other without going round in a loop.
        connect(percents_[b], &QLineEdit::editingFinished, this, [this, box] {
            if (percents_[box]->isModified()) {
                percents_[box]->setModified(false);
                ui::runGuarded([&] { PercentEntered(box, percents_[box]->text()); });
            }
        });
        for (QLineEdit *e : {values_[b], percents_[b]})
            connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    left->addWidget(gbNew_);

    gbOverride_ = new QGroupBox(s("Manager Override"), this);
    auto *ov = new QGridLayout(gbOverride_);
    cbManager_ = new QComboBox(gbOverride_);
    cbManager_->setObjectName(s("cbManager"));
    edPassword_ = new QLineEdit(gbOverride_);
    edPassword_->setObjectName(s("edPassword"));
    edPassword_->setEchoMode(QLineEdit::Password);
    edPassword_->setMaxLength(kPasswordLength);
    ov->addWidget(new QLabel(s("Authorised by :"), gbOverride_), 0, 0);
    ov->addWidget(cbManager_, 0, 1);
    ov->addWidget(new QLabel(s("Password :"), gbOverride_), 1, 0);
    ov->addWidget(edPassword_, 1, 1);
    left->addWidget(gbOverride_);
    left->addStretch();
    row->addLayout(left, 1);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    btnOK_ = buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    btnOK_->setObjectName(s("btnOK"));
    QPushButton *help = buttons->addButton(LoadZarnResString(2003), QDialogButtonBox::HelpRole);
    help->setObjectName(s("btnHelp"));
    row->addWidget(buttons, 0, Qt::AlignTop);
    connect(btnOK_, &QPushButton::clicked, this, &TfrmExpiredSale::OkClicked);
    // Return in the password box acts as OK, under the same condition as the button.
    connect(edPassword_, &QLineEdit::returnPressed, this, [this] {
        if (btnOK_->isEnabled())
            OkClicked();
    });
    connect(edPassword_, &QLineEdit::textChanged, this, &TfrmExpiredSale::updateOk);
    connect(cbManager_, &QComboBox::currentIndexChanged, this, &TfrmExpiredSale::updateOk);

    // Filled after the connections and the OK button exist, because adding entries can change the
    // current index and so run updateOk, which uses the button.
    LoadManagerList(con_, cbManager_);
    setMinimumWidth(500);
}

// Finds the price level whose letter completes column names such as PRICE_B in itemMoney and
// saleMoney. An empty id leaves the level as it was; an unknown customer throws.
void TfrmExpiredSale::SetCustomerID(const QString &id)
{
    customer_ = id;
    if (id.isEmpty())
        return;
    db::Query q(con_, s("SELECT PRICE_CODE FROM CUST WHERE ID = :I"));
    q.setParam(s("I"), id);
    q.open();
    if (q.isEmpty())
        throw EZarnException(6006, {}, {27});
    // A level outside A to E names no price of its own: level A is used.
    const QString code = q[s("PRICE_CODE")].asString().trimmed().toUpper();
    // "b" has become "B" by now and is used; an empty code, "F" or "AB" gives level A.
    level_ = code.size() == 1 && code[0] >= QLatin1Char('A') && code[0] <= QLatin1Char('E') ? code[0] : QLatin1Char('A');
}

// Must be called before SetItemID, which looks for specials running on this date and finds none
// while the date is not valid.
void TfrmExpiredSale::SetSaleDate(const QDate &date) { saleDate_ = date; }

void TfrmExpiredSale::SetDocument(const QString &docType, const QString &docNumber)
{
    docType_ = docType;
    docNumber_ = docNumber;
}

// Loads the item's row and the special that covers it on the sale date. An item not on file
// throws; an item without a special leaves saleRow_ empty.
void TfrmExpiredSale::SetItemID(const QString &item)
{
    item_ = item;
    if (item.isEmpty())
        return;
    db::Query qi(con_, s("SELECT * FROM ITEM WHERE ITEM = :I"));
    qi.setParam(s("I"), item);
    qi.open();
    if (qi.isEmpty())
        throw EZarnException(6006, {}, {139});
    itemRow_ = rowOf(qi);
    stockItem_ = IsStock(itemRow_.value(s("TYPE")).toInt());
    // Cleared before the search so that the special of an item set earlier cannot remain.
    saleRow_.clear();
    if (!saleDate_.isValid())
        return;
    // The specials running on the sale date, the date bound as a value.
    db::Query qs(con_, s("SELECT S.* FROM SALE S WHERE S.STARTDT <= :D AND S.ENDDT >= :D"));
    qs.setParam(s("D"), saleDate_);
    qs.open();
    // Specials are looked up under the parent item for a stock item and under the item itself
    // otherwise. Both sides are trimmed and compared without regard to case, and the first match
    // in the query's order is taken.
    const QString wanted = (stockItem_ ? itemRow_.value(s("PARENTITEM")).toString() : item).trimmed();
    for (qs.first(); !qs.eof(); qs.next())
        if (qs[s("ITEM")].asString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            saleRow_ = rowOf(qs);
            break;
        }
}

// With level B the prefix COST_ reads COST_B from the item's row.
Money TfrmExpiredSale::itemMoney(const QString &prefix) const
{
    return moneyOfValue(itemRow_.value(prefix.toUpper() + level_));
}

Money TfrmExpiredSale::saleMoney(const QString &prefix) const { return moneyOfValue(saleRow_.value(prefix + level_)); }

// The standard price for this customer, by cost-plus or by price level. It reads stdBuffCost_, so
// Prepare must set that first.
Money TfrmExpiredSale::CurrentPrice() const
{
    Money price;
    if (useCostPlus_) {
        const double per = costPlusPer_.toDouble();
        // Type 0 adds the percentage to the cost: 80 at 25 gives 100. Type 1 makes it a share of
        // the price: 80 at 20 gives 80 / 0.8 = 100. A percentage of 100 or more would divide by
        // zero or less, so the price stays 0 there.
        if (costPlusType_ == 0)
            price = stdBuffCost_.multipliedBy(1 + per / 100);
        else if (costPlusType_ == 1 && per < 100)
            price = stdBuffCost_.dividedBy(1 - per / 100);
    } else {
        price = itemMoney(s("PRICE_"));
    }
    // Catches a level without a price as well as a cost-plus that gave nothing; the item's general
    // PRICE is used instead.
    if (price.isZero())
        price = moneyOfValue(itemRow_.value(s("PRICE")));
    return RoundTo2DP(price);
}

Money TfrmExpiredSale::standard(TBox box) const
{
    return box == PriceBox ? stdPrice_ : box == TrueCostBox ? stdTrueCost_ : stdBuffCost_;
}

// 100 - special / standard x 100; left blank when the standard is 0.
QString TfrmExpiredSale::percentOf(Money special, Money std) const
{
    if (std.isZero())
        return {};
    // A special of 75 against a standard of 100 gives 25. A special above the standard gives a
    // negative percentage.
    return twoPlaces(Money::fromDouble(100 - special.toDouble() / std.toDouble() * 100));
}

// Call after the setters; it throws if the sale date, item or customer is not set. It also gives
// the user a fresh count of three password tries.
void TfrmExpiredSale::Prepare()
{
    attempts_ = 3;
    if (!saleDate_.isValid())
        throw EZarnException(s("Sale Date not set."));
    if (item_.isEmpty())
        throw EZarnException(s("Item not set."));
    if (customer_.isEmpty())
        throw EZarnException(s("Customer not set."));
    // The costs of a stock item are those handed in through the setters; for other items they come
    // from the item's row at the customer's level.
    if (stockItem_) {
        stdTrueCost_ = trueCost_;
        stdBuffCost_ = buffCost_;
    } else {
        stdTrueCost_ = itemMoney(s("COST_"));
        stdBuffCost_ = itemMoney(s("BUFFCOST_"));
    }
    const Money specialCost = stockItem_ ? (useTrueCost_ ? trueCost_ : buffCost_)
                                         : (useTrueCost_ ? saleMoney(s("COST_")) : saleMoney(s("BUFF_")));
    // Comes after the standard costs, since a cost-plus price is built on stdBuffCost_.
    stdPrice_ = CurrentPrice();
    const Money stdCost = useTrueCost_ ? stdTrueCost_ : stdBuffCost_;
    const bool pricesAsValue = saleRow_.value(s("PRICESASVALUE")).toBool();
    const bool costsAsValue = saleRow_.value(s("COSTSASVALUE")).toBool();
    const bool buffsAsValue = saleRow_.value(s("BUFFSASVALUE")).toBool();

    lblSpecial_->setText(saleRow_.value(s("SALEDESC")).toString().trimmed());
    // Shows the item named by the special, which for a stock item is its parent; without a special
    // it falls back to the item that was set.
    lblItem_->setText(saleRow_.value(s("ITEM"), item_).toString().trimmed() + s(" - ")
                      + itemRow_.value(s("DESC")).toString().trimmed());
    lblEnded_->setText(saleRow_.value(s("ENDDT")).toDate().toString(s("dd/MM/yyyy")));

    // A special defined by values is described by price and cost alone; otherwise its percentage
    // is quoted too.
    rgOptions_->button(KeepSpecial)
        ->setText(pricesAsValue ? FormatZarnMessage(5288, {priceText(saleMoney(s("PRICE_"))), priceText(specialCost)})
                                : FormatZarnMessage(5287, {priceText(saleMoney(s("PRICE_"))),
                                                           twoPlaces(saleMoney(s("PER_"))), priceText(specialCost)}));
    rgOptions_->button(KeepCurrent)
        ->setText(s("Keep Current of - Price : %1 Cost : %2").arg(priceText(price_), priceText(stdCost)));
    rgOptions_->button(Revert)->setText(FormatZarnMessage(5289, {priceText(stdPrice_), priceText(stdCost)}));

    // A percentage box appears where the special was not defined by value. Stock items show
    // neither cost row, so their costs cannot be changed here.
    const bool showPer[3] = {!pricesAsValue, !costsAsValue && !stockItem_, !buffsAsValue && !stockItem_};
    const Money specials[3] = {saleMoney(s("PRICE_")), saleMoney(s("COST_")), saleMoney(s("BUFF_"))};
    for (int b = 0; b < 3; ++b) {
        percents_[b]->setVisible(showPer[b]);
        atLabels_[b]->setVisible(showPer[b]);
        const bool valueShown = b == PriceBox || !stockItem_;
        values_[b]->setVisible(valueShown);
        valueLabels_[b]->setVisible(valueShown);
        // The boxes start from the expired special, so choosing New Special begins with its
        // figures.
        values_[b]->setText(priceText(specials[b]));
        percents_[b]->setText(percentOf(specials[b], standard(TBox(b))));
    }
    prepared_ = true;
    // Checking a button that is already checked sends no signal, so optionChanged is called
    // directly when Revert is still selected from an earlier run.
    if (Option() == Revert)
        optionChanged();
    else
        SelectOption(Revert);
}

int TfrmExpiredSale::ShowModal()
{
    Prepare();
    return ui::prompter().runModal(*this);
}

// An unknown option number is ignored. The change reaches optionChanged through the button group's
// signal.
void TfrmExpiredSale::SelectOption(int option)
{
    if (QAbstractButton *b = rgOptions_->button(option))
        b->setChecked(true);
}

// Gives -1 while no button is checked, as before the first Prepare.
int TfrmExpiredSale::Option() const { return rgOptions_->checkedId(); }

QString TfrmExpiredSale::OptionText(int option) const
{
    QAbstractButton *b = rgOptions_->button(option);
    return b ? b->text() : QString();
}

// Sets the three new values for the chosen option and shows the groups that go with it. Values
// from the option chosen before are overwritten.
void TfrmExpiredSale::optionChanged()
{
    const int option = Option();
    // Must come before the NewSpecial case below: its boxes count as hidden while their group is
    // hidden, and the standard values would be taken in place of what they hold.
    gbNew_->setVisible(option == NewSpecial);
    gbOverride_->setVisible(option != Revert);
    switch (option) {
    case KeepSpecial:
        newPrice_ = saleMoney(s("PRICE_"));
        // The special's own costs do not apply to a stock item, which keeps the costs handed in.
        newTrueCost_ = stockItem_ ? stdTrueCost_ : saleMoney(s("COST_"));
        newBuffCost_ = stockItem_ ? stdBuffCost_ : saleMoney(s("BUFF_"));
        break;
    case KeepCurrent:
        newPrice_ = price_;
        newTrueCost_ = stdTrueCost_;
        newBuffCost_ = stdBuffCost_;
        break;
    case Revert:
        newPrice_ = stdPrice_;
        newTrueCost_ = stdTrueCost_;
        newBuffCost_ = stdBuffCost_;
        break;
    case NewSpecial: {
        const auto boxValue = [this](TBox b, Money fallback) {
            const auto v = db::typedMoney(values_[b]->text());
            // isVisibleTo tells whether the box would show once the dialog does, so this also
            // works in Prepare, before the dialog is open. A hidden box or text that is no amount
            // gives the standard value.
            return values_[b]->isVisibleTo(this) && v ? *v : fallback;
        };
        newPrice_ = boxValue(PriceBox, stdPrice_);
        newTrueCost_ = boxValue(TrueCostBox, stdTrueCost_);
        newBuffCost_ = boxValue(BuffCostBox, stdBuffCost_);
        break;
    }
    default: break;
    }
    adjustSize();
    updateOk();
}

// Empty text, text that is no amount, and zero or less throw before anything is changed, so the
// earlier new value stands.
void TfrmExpiredSale::ValueEntered(TBox box, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        throw EZarnException(6098, {6});
    const auto v = db::typedMoney(t);
    if (!v)
        throw EZarnException(6087);
    if (*v <= Money())
        throw EZarnException(6013, {}, {0});
    if (percents_[box]->isVisibleTo(this))
        percents_[box]->setText(percentOf(*v, standard(box)));
    (box == PriceBox ? newPrice_ : box == TrueCostBox ? newTrueCost_ : newBuffCost_) = *v;
}

// Takes a percentage above 0 and up to 100 off the standard: 25 on a standard of 80 gives 60, and
// 100 gives 0. Bad input throws and leaves the earlier value standing.
void TfrmExpiredSale::PercentEntered(TBox box, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        throw EZarnException(6098, {115});
    const auto typed = db::typedDouble(t);
    if (!typed)
        throw EZarnException(6097);
    const double p = *typed;
    if (p <= 0)
        throw EZarnException(6013, {}, {0});
    if (p > 100)
        throw EZarnException(6014, {}, {100});
    const Money value = standard(box).multipliedBy(1 - p / 100);
    // The box shows the value to two places, while the new value set below is the unrounded
    // result.
    values_[box]->setText(twoPlaces(value));
    (box == PriceBox ? newPrice_ : box == TrueCostBox ? newTrueCost_ : newBuffCost_) = value;
}

// Reverting needs no approval. The other options need a manager selected and a password that is
// not blank.
void TfrmExpiredSale::updateOk()
{
    const bool asks = Option() != Revert;
    btnOK_->setEnabled(!asks || (cbManager_->currentIndex() >= 0 && !edPassword_->text().trimmed().isEmpty()));
}

QStringList TfrmExpiredSale::ManagerNames() const { return ManagerListNames(cbManager_); }

bool TfrmExpiredSale::selectKey(const QString &key) { return SelectManagerByKey(cbManager_, key); }

void TfrmExpiredSale::enterText(const QString &text) { edPassword_->setText(text); }

// Sends an accept from elsewhere through OkClicked, so the password check is not skipped. While
// closing_ is set, the check is already done and the dialog may close.
void TfrmExpiredSale::accept()
{
    if (closing_) {
        QDialog::accept();
        return;
    }
    if (btnOK_->isEnabled())
        OkClicked();
}

// The dialog is not closed while an override is asked and none was accepted.
void TfrmExpiredSale::reject()
{
    if (closing_ || Option() == Revert)
        QDialog::reject();
}

// closing_ is set just for the time of closing, so accept and reject let it through and the dialog
// can be shown again afterwards.
void TfrmExpiredSale::finish()
{
    closing_ = true;
    QDialog::accept();
    closing_ = false;
}

// Reverting closes at once. Otherwise the manager's password decides: success closes with the
// chosen values, failure lets the user try again until the tries run out, and then the standard
// values are taken.
void TfrmExpiredSale::OkClicked()
{
    if (Option() == Revert) {
        finish();
        return;
    }
    authorised_ = false;
    const QString user = cbManager_->currentData().toString();
    if (user.isEmpty())
        return;
    const QString hash = con_->scalar(s("SELECT PASSWORD FROM NAMES WHERE UPPER(USERNAME) = :U"), {{s("U"), user.toUpper()}})
                             .toString();
    // A name not found in NAMES ends here, before a try is counted.
    if (con_->scalar(s("SELECT COUNT(*) FROM NAMES WHERE UPPER(USERNAME) = :U"), {{s("U"), user.toUpper()}}).toInt() == 0)
        return;
    TOverrideTries &tries = TOverrideTries::instance();
    const QString typed = edPassword_->text();
    // Clearing the box also runs updateOk through textChanged, so OK stays disabled until a
    // password is typed again.
    edPassword_->clear();
    // MayTry is asked first, so a manager with no tries left is refused without the password being
    // checked. The typed text is upper-cased before it is compared with the stored hash.
    bool granted = tries.MayTry(user) && VerifyPassword(typed.toUpper(), hash);
    if (granted) {
        tries.Succeeded(user);
        authorised_ = true;
        LogOverride(con_, s("S"), user, docType_, docNumber_, customer_, true);
        finish();
        return;
    }
    tries.Failed(user);
    ui::showMessage(ui::MessageKind::Error, 6416, FormatZarnMessage(6416));
    // attempts_ counts for this dialog and TOverrideTries by manager. From 3, the first two
    // failures come back to the dialog and the third goes on below, or sooner if the manager has
    // no tries left.
    if (--attempts_ > 0 && tries.MayTry(user))
        return;
    // Out of tries: the line reverts to the standard price.
    newPrice_ = stdPrice_;
    newTrueCost_ = stdTrueCost_;
    newBuffCost_ = stdBuffCost_;
    ui::showMessage(ui::MessageKind::Info, 5290, FormatZarnMessage(5290));
    // Logged with false, which sets a refused override apart from the granted one logged above.
    LogOverride(con_, s("S"), user, docType_, docNumber_, customer_, false);
    authorised_ = true;
    finish();
}

// The record is written after the dialog has closed, so an exception in a setter or in Prepare
// leaves it unchanged. The modal result is not needed: the dialog can be cancelled just with
// Revert selected, and the new values are then the standard ones.
void ExecuteExpiredSaleDialog(TExpiredSale &sale)
{
    ui::runGuarded([&] {
        TfrmExpiredSale form(programConnection(), ProgramUsesTrueCosts(), ui::dialogOwner());
        form.SetCustomerID(sale.CustomerID);
        form.SetSaleDate(sale.SaleDate);
        form.SetItemID(sale.Item);
        form.SetTrueCost(sale.TrueCost);
        form.SetBuffCost(sale.BuffCost);
        form.SetPrice(sale.Price);
        form.SetUseCostPlus(sale.UseCostPlus);
        form.SetCostPlusPer(Money::fromDouble(sale.CostPlusPer));
        form.SetCostPlusType(sale.CostPlusType);
        form.SetDocument(sale.DocType, sale.DocNumber);
        form.ShowModal();
        sale.Price = form.NewPrice();
        sale.TrueCost = form.NewTrueCost();
        sale.BuffCost = form.NewBufferedCost();
    });
}

} // namespace zarn::orders
