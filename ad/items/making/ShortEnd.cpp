// A roll's remaining stock becomes a short end: a new item and an
// adjustment batch written together, then posted.

#include "zarn/ui/MaskEdit.h"
#include "zarn/ad/ItemConversions.h"

#include "MakingText.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/Calc.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Posting.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zarn::ad {

using db::Money;

namespace {

// An amount as typed; false when it does not read as one.
bool readAmount(const QString &text, double &value)
{
    // Group commas and dollar signs are dropped before parsing, so "$1,234.50" reads as 1234.5.
    // Blank text fails to parse, which is what lets UpdateOk treat an empty amount as not ready.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QLatin1Char('$'));
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}

QString amountText(double v)
{
    return QString::number(v, 'f', 2);
}

// The query's first column becomes the item data that convert() later stores, and the second is
// the text shown. Keys are compared trimmed, since either side may carry padding blanks.
void fillList(QComboBox *cb, const db::ConnectionPtr &con, const QString &sql, const QString &current)
{
    db::Query q(con, sql);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString key = q.fields()[0]->asString();
        cb->addItem(q.fields()[1]->asString(), key);
        if (key.trimmed() == current.trimmed() && !current.trimmed().isEmpty())
            cb->setCurrentIndex(cb->count() - 1);
    }
    // A combo box selects the first entry added to it by itself. With no current key that choice
    // is undone, so the user has to pick one and UpdateOk keeps OK off until then.
    if (current.trimmed().isEmpty())
        cb->setCurrentIndex(-1);
}

// One ITEM row held in memory by column name. Names are upper-cased both when stored and when
// looked up, so "Category" and "CATEGORY" find the same value. A column that is absent gives empty
// text, false or a zero amount and raises no error.
struct TRoll {
    QVariantMap row;
    QVariant v(const char *c) const { return row.value(QString::fromLatin1(c).toUpper()); }
    QString t(const char *c) const { return v(c).toString(); }
    Money m(const char *c) const { return moneyOf(v(c)); }
};

// An item that does not exist gives an empty row map, which the dialog's constructor tests for.
// The item number must already be justified as ITEM stores it.
TRoll readRoll(const db::ConnectionPtr &con, const QString &item)
{
    db::Query q(con, s("SELECT * FROM ITEM WHERE ITEM = :I"));
    q.setParam(s("I"), item);
    q.open();
    TRoll r;
    if (!q.eof())
        for (const auto &f : q.fields())
            r.row.insert(f->name().toUpper(), f->value());
    return r;
}

} // namespace

TfrmConvertRollToShortEnd::TfrmConvertRollToShortEnd(TdmSys &sys, const QString &item, QWidget *parent)
    : QDialog(parent), sys_(sys), item_(RightJustify(item.trimmed().toUpper(), 15))
{
    // The three checks run before any widget is built and throw out of the constructor, so the
    // caller of ConvertRollToShortEnd gets the error and no dialog appears. The item must exist,
    // be of a stock type and have more than zero on hand.
    const TRoll roll = readRoll(sys.MainCon(), item_);
    if (roll.row.isEmpty())
        throw EZarnException(6006, {139});
    if (!IsStock(roll.v("TYPE").toInt()))
        throw EZarnException(6332, {139, 143});
    if (roll.m("ONHAND") <= Money())
        throw EZarnException(s("There is no Stock to convert to a Short End."));
    entity_ = roll.t("ENTITY");
    rollInvAcct_ = roll.t("INVACCT");
    setObjectName(s("frmConvertRollToShortEnd"));
    setWindowTitle(s("Convert Roll to Short End"));
    auto *outer = new QHBoxLayout(this);
    gbDetails = new QGroupBox(s("Short End Details"), this);
    auto *form = new QFormLayout(gbDetails);
    cmbCat = new QComboBox(gbDetails);
    cmbClass = new QComboBox(gbDetails);
    cmbSubClass = new QComboBox(gbDetails);
    cmbCat->setObjectName(s("cmbCat"));
    cmbClass->setObjectName(s("cmbClass"));
    cmbSubClass->setObjectName(s("cmbSubClass"));
    edInv = new ui::MaskEdit(gbDetails);
    edInv->setEditMask(sys.GetEditMask());
    edPrice = new QLineEdit(gbDetails);
    edCost = new QLineEdit(gbDetails);
    edInv->setObjectName(s("edInv"));
    edPrice->setObjectName(s("edPrice"));
    edCost->setObjectName(s("edCost"));
    form->addRow(s("Category :"), cmbCat);
    form->addRow(s("Class :"), cmbClass);
    form->addRow(s("Subclass :"), cmbSubClass);
    form->addRow(s("Inventory Acct :"), edInv);
    form->addRow(s("Price :"), edPrice);
    form->addRow(s("Cost :"), edCost);
    outer->addWidget(gbDetails);
    auto *panel = new QVBoxLayout;
    btnOK = new QPushButton(LoadZarnResString(2000), this);
    btnCancel = new QPushButton(LoadZarnResString(2001), this);
    btnPick = new QPushButton(LoadZarnResString(2002), this);
    // Without a focus of its own the button leaves edInv focused when it is clicked. Otherwise the
    // focusChanged handler below would disable the button before the click could arrive.
    btnPick->setFocusPolicy(Qt::NoFocus);
    btnOK->setObjectName(s("btnOK"));
    btnCancel->setObjectName(s("btnCancel"));
    btnPick->setObjectName(s("btnPick"));
    for (QPushButton *b : {btnOK, btnCancel, btnPick})
        panel->addWidget(b);
    panel->addStretch();
    outer->addLayout(panel);
    fillList(cmbCat, sys.MainCon(), s("SELECT CatID, Descript FROM ItemCat ORDER BY CatID"), roll.t("Category"));
    fillList(cmbClass, sys.MainCon(), s("SELECT Class, ClassDesc FROM ItemClass ORDER BY Class"), roll.t("CLASS"));
    fillList(cmbSubClass, sys.MainCon(), s("SELECT SubClass, ClassDesc FROM SubClass ORDER BY SubClass"),
             roll.t("SUBCLASS"));
    edInv->setValue(rollInvAcct_);
    edPrice->setText(amountText(roll.m("PRICE_A").toDouble()));
    edCost->setText(amountText(roll.m("COST").toDouble()));
    // Connected after the lists and edits are filled, so loading them does not run UpdateOk for
    // every value. The call at the end of the constructor sets the button once.
    for (QComboBox *c : {cmbCat, cmbClass, cmbSubClass})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdateOk(); });
    for (QLineEdit *e : {static_cast<QLineEdit *>(edInv), edPrice, edCost})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(edCost, &QLineEdit::editingFinished, this, [this] { LeaveCost(); });
    connect(edPrice, &QLineEdit::editingFinished, this, [this] { LeavePrice(); });
    connect(edInv, &QLineEdit::editingFinished, this, [this] { LeaveInv(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { actOKExecute(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPick, &QPushButton::clicked, this, [this] { Pick(); });
    connect(qApp, &QApplication::focusChanged, this, [this] { btnPick->setEnabled(edInv->hasFocus()); });
    btnPick->setEnabled(false);
    for (QLineEdit *e : {static_cast<QLineEdit *>(edInv), edPrice, edCost})
        e->installEventFilter(this);
    UpdateOk();
}

// Adds three habits to the edits: F5 opens the calculator on an amount, entering an amount selects
// it whole, and a double click on the account opens the pick list.
bool TfrmConvertRollToShortEnd::eventFilter(QObject *watched, QEvent *event)
{
    auto *ed = qobject_cast<QLineEdit *>(watched);
    const bool amount = ed && (ed == edCost || ed == edPrice);
    if (amount && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        // The calculator starts from the typed amount, or from 0 when the text does not read as
        // one. The edit changes only if the calculator reports a result, and the key is swallowed
        // either way.
        double v = 0;
        if (!readAmount(ed->text(), v))
            v = 0;
        if (ShowCalculator(v, sys_.MainCon()))
            ed->setText(amountText(v));
        return true;
    }
    // Selecting is put off until the event loop runs again, because the mouse press that gave the
    // focus would otherwise place the cursor and clear the selection.
    if (amount && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, ed, &QLineEdit::selectAll);
    if (ed == edInv && event->type() == QEvent::MouseButtonDblClick) {
        Pick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TfrmConvertRollToShortEnd::~TfrmConvertRollToShortEnd() = default;

// Tests only that each field is filled and readable. Whether the account exists and whether a cost
// of zero is allowed is left to the leaving rules, which actOKExecute runs again before
// converting.
void TfrmConvertRollToShortEnd::UpdateOk()
{
    double v = 0;
    btnOK->setEnabled(cmbCat->currentIndex() >= 0 && cmbClass->currentIndex() >= 0 && cmbSubClass->currentIndex() >= 0 &&
                      readAmount(edCost->text(), v) && readAmount(edPrice->text(), v) &&
                      !AccountOfAccount(edInv->value()).trimmed().isEmpty());
}

// Returns false after showing the error and putting the focus back. A blank passes, so the user
// can move on, and UpdateOk holds OK back instead. An accepted amount is rewritten to two
// decimals: "$1,234.567" gives 123456.7 hundredths, rounds to 123457 and shows as 1234.57.
bool TfrmConvertRollToShortEnd::leaveAmount(QLineEdit *ed, bool zeroAllowed)
{
    if (ed->text().trimmed().isEmpty())
        return true;
    double v = 0;
    try {
        if (!readAmount(ed->text(), v))
            throw EZarnException(6097);
        if (v < 0 || (!zeroAllowed && v == 0))
            throw EZarnException(6198);
    } catch (const EZarnException &e) {
        ed->setFocus();
        ui::showError(e);
        return false;
    }
    ed->setText(amountText(qRound64(v * 100) / 100.0));
    return true;
}

bool TfrmConvertRollToShortEnd::LeaveCost()
{
    return leaveAmount(edCost, false);
}

bool TfrmConvertRollToShortEnd::LeavePrice()
{
    return leaveAmount(edPrice, true);
}

// A blank account passes, as in leaveAmount. Otherwise the account has to exist, must not be a
// header, must be flagged as an inventory account and must not be a control account. The first
// test that fails decides the message.
bool TfrmConvertRollToShortEnd::LeaveInv()
{
    QString text = edInv->value();
    if (AccountOfAccount(text).trimmed().isEmpty())
        return true;
    try {
        if (sys_.MultiAcct()) {
            // An account typed without its entity takes the roll's.
            AssignAcctNo(text, entity_, CostCentreOfAccount(text), AccountOfAccount(text));
            edInv->setValue(text);
        }
        const QVariantList acct = sys_.MainCon()->row(s("SELECT HEADER, INVACCT FROM ACCT WHERE ACCT = :A"), {{s("A"), text}});
        if (acct.isEmpty())
            throw EZarnException(6006, {82});
        if (acct.at(0).toBool())
            throw EZarnException(6062, {82});
        if (!acct.at(1).toBool())
            throw EZarnException(6577, {82});
        QString label;
        if (sys_.IsControlAcct(text, {}, label))
            throw EZarnException(6202, {82}, {label});
    } catch (const EZarnException &e) {
        edInv->setFocus();
        ui::showError(e);
        return false;
    }
    return true;
}

// The pick list is found by name at run time, so the button does nothing when no module has
// registered it. An empty answer leaves the account as it was.
void TfrmConvertRollToShortEnd::Pick()
{
    if (!ShellRoutineRegistered(s("PickInventoryAcct")))
        return;
    const QString chosen = CallShellRoutine<QString, QString, QString>(s("PickInventoryAcct"), edInv->value(), entity_);
    if (!chosen.trimmed().isEmpty())
        edInv->setValue(chosen);
}

void TfrmConvertRollToShortEnd::actOKExecute()
{
    // The field being left runs its rule first.
    if (!LeaveCost() || !LeavePrice() || !LeaveInv())
        return;
    // The leaving rules let blanks pass and may have rewritten the texts, so the button's
    // condition is worked out again and used as the last check for missing fields.
    UpdateOk();
    if (!btnOK->isEnabled())
        return;
    if (ui::showMessage(ui::MessageKind::Confirm, -1,
                        s("Are you sure you wish to convert the remaining onhand stock for this Item to a Short End."),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    // A failure here comes from before the commit, as convert() handles posting errors itself. The
    // dialog stays open for another try, which takes new item and batch numbers.
    try {
        convert();
    } catch (const std::exception &) {
        ui::showError(EZarnException(s("Failed to convert Item to a Short End."), std::current_exception()));
        return;
    }
    // Written and committed: whatever the posting says, the short end exists,
    // so the dialog closes with it; an unposted batch waits for the posting
    // of adjustments.
    accept();
}

void TfrmConvertRollToShortEnd::convert()
{
    const db::ConnectionPtr main = sys_.MainCon();
    // Read again rather than kept from the constructor, so the quantities are those at the time of
    // the confirmation and not those from when the dialog opened.
    const TRoll roll = readRoll(main, item_);
    // The counters are taken on the program's connection before the
    // transaction: the second connection then holds the only write lock.
    TSysNumbers numbers(sys_);
    // Counter values are taken until no item has the number. A value of 1234 becomes "S1234" with
    // ten blanks in front, since ITEM is compared at its full width of 15.
    QString code;
    do
        code = RightJustify(s("S") + numbers.NextSubGroupNumber(15).trimmed(), 15);
    while (main->scalar(s("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{s("I"), code}}).toInt() > 0);
    const QString batch = numbers.NextBatchNumber(8);
    double cost = 0, price = 0;
    // The results are not checked because actOKExecute goes on only when UpdateOk found both texts
    // readable.
    readAmount(edCost->text(), cost);
    readAmount(edPrice->text(), price);
    const Money mc = Money::fromDouble(cost), mp = Money::fromDouble(price);

    // Descriptive fields, vendor and accounts are copied from the roll, while category, class,
    // subclass, inventory account, cost and price come from the dialog. No quantity is set here:
    // the stock arrives through the adjustment batch.
    posting::TItemInsertValues v;
    v.Item = code;
    v.Desc = roll.t("DESC");
    v.Taxable = roll.t("TAXABLE");
    v.TaxableBuy = roll.t("TaxableBuy");
    v.UOFMSales = roll.t("UOFMSALES");
    v.UOFMOrders = roll.t("UOFMSALES");
    v.Vendor = roll.t("VENDOR");
    v.RevAcct = roll.t("REVACCT");
    v.CosAcct = roll.t("COSACCT");
    v.Desc_A = roll.t("DESC_A");
    v.Desc_B = roll.t("DESC_B");
    v.Desc_C = roll.t("DESC_C");
    v.Desc_D = roll.t("DESC_D");
    v.Desc_E = roll.t("DESC_E");
    v.AliasName = roll.t("ALIASNAME");
    v.AliasLDesc = roll.t("ALIASLDESC");
    v.AliasNo = roll.t("ALIASNO");
    v.RealName = roll.t("REALNAME");
    v.RealLDesc = roll.t("REALLDESC");
    v.RealNo = roll.t("REALNO");
    v.SupplyRFNo = roll.t("SUPPLYRFNO");
    v.SupplyLot = roll.t("SUPPLYLOT");
    v.LocalRefNo = roll.t("LOCALREFNO");
    v.TypeCode1 = roll.t("TYPECODE1");
    v.TypeCode2 = roll.t("TYPECODE2");
    v.TypeCode3 = roll.t("TYPECODE3");
    v.SortKey = roll.t("SORTKEY");
    v.SortColour = roll.t("SORTCOLOUR");
    v.Entity = roll.t("ENTITY");
    v.PayComm = roll.v("PAYCOMM").toBool();
    v.NoPriceBk = roll.v("NOPRICEBK").toBool();
    v.Debit = roll.v("DEBIT").toBool();
    v.Category = cmbCat->currentData().toString();
    v.Class = cmbClass->currentData().toString();
    v.Subclass = cmbSubClass->currentData().toString();
    v.InvAcct = edInv->value().trimmed();
    v.Type = itShortEnd;
    // Sales and order unit both come from the roll's sales unit, so one equals the other and the
    // factor is 1.
    v.Factor = Money::fromDouble(1);
    v.Cost = v.Cost_A = v.Cost_B = v.Cost_C = v.Cost_D = v.Cost_E = mc;
    v.BuffCost = v.BuffCost_A = v.BuffCost_B = v.BuffCost_C = v.BuffCost_D = v.BuffCost_E = mc;
    v.Price = mc; // the sales minimum is the cost
    v.Price_A = v.Price_B = v.Price_C = v.Price_D = v.Price_E = mp;
    v.NoOrdering = true;

    const QString period = sys_.Sys()[s("GLPERIOD")].asString();
    const QDate date = sys_.DateInPeriod(period);
    const QString user = CurrentModuleUser().userName;
    const QString shrink = sys_.Sys()[s("INVSRKACCT")].asString();
    // The adjustment account combines the entity of the roll's own inventory account with the cost
    // centre and account of the system's INVSRKACCT. The lines out of the roll and the line into
    // the short end all use it.
    const QString adjAcct = BuildFullAccount(EntityOfAccount(roll.t("INVACCT")), CostCentreOfAccount(shrink),
                                             AccountOfAccount(shrink));

    // Statements are collected first and run later in this order: the new item, the batch header,
    // then the adjustment lines that refer to both.
    sqlstatements::TSQLLines lines;
    sqlstatements::TSQLStatement st;
    posting::ItemInsertSQL(v, st);
    lines.AddSQL(st);
    posting::TBatchTTLInsertValues b;
    b.Batch = batch;
    b.BatchType = s("IP");
    b.Period = period;
    b.Desc = s("Roll to Short End");
    b.Date = date;
    b.PrnJrnl = true;
    posting::BatchTTLInsertSQL(b, st);
    lines.AddSQL(st);
    // Adds one line to the batch. A negative quantity takes stock out of an item and a positive
    // one puts it in.
    const auto adjust = [&](const QString &item, const QString &desc, Money qty, int loc) {
        posting::TIPAdjustInsertValues a;
        a.Batch = batch;
        a.Item = item;
        a.TransCode = s("A");
        a.Desc = desc;
        a.Acct = adjAcct;
        a.UserName = user;
        a.Qty = qty;
        a.Date = date;
        a.ItemLoc = loc;
        sqlstatements::TSQLStatement line;
        posting::IPAdjustInsertSQL(a, line);
        lines.AddSQL(line);
    };
    // `moved` is what the roll lines really take out, so both sides of the batch agree. With 30 at
    // location 1 and 20 at location 4 the lines are -30 and -20 for the roll and +50 for the short
    // end at location 0. Locations with nothing on hand get no line.
    Money moved;
    const QString toShort = s("To Short End ") + code.trimmed();
    if (sys_.MultiLoc()) {
        db::Query det(main, s("SELECT ItemLoc, Onhand FROM ItemDet WHERE Item = :I AND Onhand > 0 ORDER BY ItemLoc"));
        det.setParam(s("I"), item_);
        det.open();
        for (; !det.eof(); det.next()) {
            const Money q = det[s("Onhand")].asMoney();
            adjust(item_, toShort, Money() - q, det[s("ItemLoc")].asInteger());
            moved += q;
        }
    } else {
        moved = roll.m("ONHAND");
        adjust(item_, toShort, Money() - moved, 0);
    }
    adjust(code, s("From Roll ") + item_.trimmed(), moved, 0);

    // Item, header and lines are committed together on a second connection, so an error part way
    // cannot leave an item without its batch. The inner block ends the transaction before the
    // posting starts.
    const db::ConnectionPtr adsCon = main->clone();
    {
        db::Transaction tx(*adsCon);
        sqlstatements::RunSQLLines(lines, *adsCon);
        tx.commit();
    }
    main->noteChange();
    newItem_ = code;
    // Posting errors are shown here and not passed on. If they reached actOKExecute it would
    // report a failed conversion and keep the dialog open, though the short end already exists,
    // and a second try would convert again.
    try {
        if (!CallPostingBatch(s("IPAdjustmentPosting"), batch, user, main->path()))
            ui::showMessage(ui::MessageKind::Warning, 6695, FormatZarnMessage(6695, {batch.trimmed()}));
    } catch (const std::exception &e) {
        ui::showError(e);
    }
}

bool ConvertRollToShortEnd(QWidget *owner, TdmSys &sys, const QString &item, QString &newItem)
{
    // Cleared first, so a cancelled dialog or an exception from the constructor leaves no old
    // number with the caller.
    newItem.clear();
    TfrmConvertRollToShortEnd dlg(sys, item, owner);
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    newItem = dlg.NewItem();
    return !newItem.isEmpty();
}

} // namespace zarn::ad
