/*
 * Adds or edits a single debit or credit memo in a dialog and writes it to ARMemo or APMemo, as
 * the receivables flag decides. The two entry functions at the end build the dialog and run it
 * modally; the constructor fills the fields from the stored row or from defaults, and typing feeds
 * recalc, which shows the balance the memo would leave. OK runs save, which repeats the checks,
 * writes inside one transaction and closes the dialog as its last step, so a thrown error leaves
 * it open. Pick works on pickTarget_, which the focus handler and the double-click filter keep up
 * to date.
 */
#include "zarn/ledgers/MemoEdit.h"

#include "MemoText.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/Calc.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ledgers {

// Named apart from the other units of the library, which share a unity unit.
namespace memoedit {

using namespace memotext;


// Message numbers of the labels and captions.
constexpr int kLabelDate = 4, kLabelAmount = 6, kLabelAccount = 82, kLabelDescription = 162;
constexpr int kCaptionOK = 2000, kCaptionCancel = 2001, kCaptionPick = 2002, kCaptionHelp = 2003;

// The result is spliced into SQL text, since a table name cannot be a bound parameter. It must
// stay one of these fixed names and never come from input.
QString memoTable(bool receivables)
{
    return receivables ? rs("ARMemo") : rs("APMemo");
}


// The current period of one ledger. Both dates are null when PERIODS has no row for the code, so
// users of start and end test isValid first.
struct Period {
    QString code;
    QDate start, end;
};

// Refreshes the Sys row before reading it, so a period changed since the last read is seen. The
// constructor uses this for the default date, and save calls it again because the period may have
// moved while the dialog was open.
Period currentPeriod(TdmSys &sys, bool receivables)
{
    sys.Sys().refresh();
    Period p;
    p.code = sys.Sys()[receivables ? rs("ARPERIOD") : rs("APPERIOD")].asString();
    db::Connection &con = *sys.MainCon();
    const QVariant start = con.scalar(rs("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), p.code}});
    // END is a reserved word in SQL, hence the quotes around the column name.
    const QVariant end = con.scalar(rs("SELECT \"END\" FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), p.code}});
    p.start = start.toDate();
    p.end = end.toDate();
    return p;
}


} // namespace memoedit

using namespace memoedit;

// Works out the balance after the memo without touching the database. With a balance of 100 and an
// amount of 30, a credit on IN or LC gives 70 and a debit 130; on UN the signs turn round, so a
// credit gives 130 and a debit 70.
std::optional<db::Money> MemoNewBalance(const QString &itemType, const QString &drcr, db::Money balance,
                                        db::Money amount)
{
    const QString type = itemType.trimmed().toUpper();
    // Anything but D counts as a credit, an empty value included. The constructor selects the memo
    // type of a stored row by the same rule.
    const bool credit = drcr.trimmed().toUpper() != QLatin1String("D");
    if (type == QLatin1String("IN") || type == QLatin1String("LC"))
        return credit ? balance - amount : balance + amount;
    if (type == QLatin1String("UN"))
        return credit ? balance + amount : balance - amount;
    // No balance can be told for other item types; recalc then leaves the label blank rather than
    // showing a wrong figure.
    return std::nullopt;
}

// Collects the labels of all missing fields before throwing, so the user sees them in one message.
// A zero amount counts as missing. On return memo.amount is sure to hold a value, which save
// relies on.
void CheckMemoComplete(const MemoValues &memo, bool accountShown)
{
    QString missing;
    const auto need = [&missing](bool absent, int label) {
        if (absent)
            missing += QLatin1Char('\r') + LoadZarnResString(label) + QLatin1Char(',');
    };
    need(!memo.date.isValid(), kLabelDate);
    // A hidden account cannot be typed: it is not asked for then.
    need(accountShown && memo.acct.trimmed().isEmpty(), kLabelAccount);
    need(!memo.amount || memo.amount->isZero(), kLabelAmount);
    need(memo.desc.trimmed().isEmpty(), kLabelDescription);
    if (missing.isEmpty())
        return;
    // Each entry ends in a comma; the last one is dropped and a full stop takes its place. Date
    // and amount missing thus read as the two labels on separate lines, the first ending in a
    // comma and the second in a full stop.
    missing.chop(1);
    throw EZarnException(6009, {}, {missing + QLatin1Char('.')});
}

// Returns the account in the form to be stored, or throws when it cannot take a memo. An empty
// entry passes through unchecked, because CheckMemoComplete decides whether an account is
// required. Callers must go on with the returned text, not with what was typed.
QString CheckMemoAccount(TdmSys &sys, const QString &typed, const QString &entity)
{
    QString acct = typed.trimmed();
    if (acct.isEmpty())
        return acct;
    // With several entities, the account is rebuilt from the memo's own entity plus the cost
    // centre and account parts of what was typed, so an entity segment typed by the user is
    // replaced.
    if (sys.MultiAcct())
        acct = BuildFullAccount(entity, CostCentreOfAccount(acct), AccountOfAccount(acct));
    db::Connection &con = *sys.MainCon();
    const QVariant header = con.scalar(rs("SELECT HEADER FROM ACCT WHERE ACCT = :A"), {{rs("A"), acct}});
    // The count tells a missing account from one whose HEADER is null or false. The header query
    // alone yields a null value for a missing account, which toBool would turn into false and let
    // through.
    if (con.scalar(rs("SELECT COUNT(*) FROM ACCT WHERE ACCT = :A"), {{rs("A"), acct}}).toInt() == 0)
        throw EZarnException(6006, {kLabelAccount});
    // A header account is refused.
    if (header.toBool())
        throw EZarnException(6062, {kLabelAccount});
    if (sys.IsInventoryAccount(acct))
        throw EZarnException(rs("Account is an Item Inventory Account."));
    return acct;
}

// Builds the form, fills it, and only then connects the signals. The item type passed in matters
// for receivables only: payables are always treated as IN, and for an existing receivables memo
// the type is replaced by the one in its row.
TfrmMemoEdit::TfrmMemoEdit(bool showAccount, bool receivables, const QString &reference, const QString &entity,
                           const QString &itemType, db::Money balance, bool existing, const QString &customer,
                           const QString &vendor, QWidget *parent)
    : QDialog(parent), showAccount_(showAccount), receivables_(receivables), existing_(existing),
      reference_(reference), entity_(entity), itemType_(receivables ? itemType : rs("IN")), customer_(customer),
      vendor_(vendor), balance_(balance)
{
    setObjectName(rs("frmMemoEdit"));
    setWindowTitle(rs("Edit Debit/Credit Memo"));
    TdmSys &sys = *dmSys();
    const Period period = currentPeriod(sys, receivables_);

    auto *group = new QGroupBox(rs("Memo"));
    auto *form = new QFormLayout(group);
    edDate = new QDateEdit;
    edDate->setObjectName(rs("dbeDate"));
    edDate->setDisplayFormat(db::shortDateFormat());
    edDate->setCalendarPopup(false);
    form->addRow(LoadZarnResString(kLabelDate), edDate);
    cbMemoType = new QComboBox;
    cbMemoType->setObjectName(rs("dbcMemoType"));
    cbMemoType->addItem(rs("Credit"), rs("C"));
    cbMemoType->addItem(rs("Debit"), rs("D"));
    form->addRow(rs("Memo Type"), cbMemoType);
    edAcct = new ui::MaskEdit;
    edAcct->setObjectName(rs("dbeAcct"));
    edAcct->setEditMask(sys.GetEditMask());
    lblAcct = new QLabel(LoadZarnResString(kLabelAccount));
    form->addRow(lblAcct, edAcct);
    lblAcctDesc = new QLabel;
    lblAcctDesc->setObjectName(rs("lblAcctDesc"));
    form->addRow(QString(), lblAcctDesc);
    edAmount = new QLineEdit;
    edAmount->setObjectName(rs("dbeAmount"));
    form->addRow(LoadZarnResString(kLabelAmount), edAmount);
    lblNewBal = new QLabel;
    lblNewBal->setObjectName(rs("lblNewBal"));
    form->addRow(rs("New Balance"), lblNewBal);
    edDesc = new QLineEdit;
    edDesc->setObjectName(rs("dbeDesc"));
    edDesc->setMaxLength(40);
    form->addRow(LoadZarnResString(kLabelDescription), edDesc);
    // The account widgets are created even when hidden, so the rest of the class can use them
    // without null tests. CheckMemoComplete is told about the hiding through showAccount_.
    for (QWidget *w : {static_cast<QWidget *>(lblAcct), static_cast<QWidget *>(edAcct), static_cast<QWidget *>(lblAcctDesc)})
        w->setVisible(showAccount_);

    bbnPick = button("bbnPick", kCaptionPick);
    bbnOK = button("bbnOK", kCaptionOK);
    bbnCancel = button("bbnCancel", kCaptionCancel);
    bbnHelp = button("bbnHelp", kCaptionHelp);
    bbnHelp->setEnabled(false);
    // Pick stays off until the focus handler finds a field it can serve.
    bbnPick->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {bbnPick, bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addLayout(buttons);

    if (existing_) {
        db::Connection &con = *sys.MainCon();
        const QString table = memoTable(receivables_);
        // Reads one column of the memo per call. The column names are literals that carry their
        // own quotes where SQL reserves the word, as with DATE and DESC.
        const auto field = [&](const char *name) {
            return con.scalar(rs("SELECT %1 FROM %2 WHERE REFERENCE = :R").arg(QLatin1String(name), table),
                              {{rs("R"), reference_}});
        };
        // Has to come before the field reads: a memo that is gone would otherwise give null values
        // and open as a blank form.
        if (con.scalar(rs("SELECT COUNT(*) FROM %1 WHERE REFERENCE = :R").arg(table), {{rs("R"), reference_}}).toInt() == 0)
            throw EZarnException(6006, {kMemo});
        edDate->setDate(field("\"DATE\"").toDate());
        cbMemoType->setCurrentIndex(field("DRCR").toString().trimmed() == QLatin1String("D") ? 1 : 0);
        edAcct->setValue(field("ACCT").toString());
        const QVariant amt = field("AMT");
        // A null amount shows as an empty field, while a stored zero shows as a number with two
        // decimals.
        edAmount->setText(amt.isNull() ? QString() : db::Money::fromDouble(amt.toDouble()).toString(2));
        edDesc->setText(field("\"DESC\"").toString());
        if (receivables_)
            itemType_ = field("\"TYPE\"").toString();
    } else {
        // Today, else the nearer end of the current period.
        QDate day = QDate::currentDate();
        // For a period of 1 to 31 March, 10 April becomes 31 March, 20 February becomes 1 March,
        // and 15 March stays. An end of the period that is null is left out of the comparison.
        if (period.end.isValid() && day >= period.end)
            day = std::max(period.start, std::min(day, period.end));
        else if (period.start.isValid() && day < period.start)
            day = period.start;
        if (period.end.isValid() && day > period.end)
            day = period.end;
        edDate->setDate(day);
        // The default is the direction that lowers the balance: a debit for UN, a credit for the
        // others, matching the signs in MemoNewBalance for IN and LC.
        cbMemoType->setCurrentIndex(itemType_.trimmed() == QLatin1String("UN") ? 1 : 0);
    }

    // Connected after the fields are filled, so loading does not trigger a recalculation per
    // field; the call at the end of the constructor does it once.
    connect(edAmount, &QLineEdit::textChanged, this, &TfrmMemoEdit::recalc);
    connect(cbMemoType, &QComboBox::currentIndexChanged, this, &TfrmMemoEdit::recalc);
    // Leaving the account field checks it, writes back the completed account and shows its
    // description. If the check throws, neither the field nor the description is changed.
    connect(edAcct, &QLineEdit::editingFinished, this, [this] {
        ui::runGuarded([this] {
            const QString acct = CheckMemoAccount(*dmSys(), edAcct->value(), entity_);
            edAcct->setValue(acct);
            lblAcctDesc->setText(dmSys()->MainCon()->scalar(rs("SELECT \"DESC\" FROM ACCT WHERE ACCT = :A"), {{rs("A"), acct}}).toString());
        });
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Clicking Pick moves the focus to the button itself. Returning here keeps the field that
        // had the focus before as the target; otherwise the click would find none.
        if (now == bbnPick)
            return;
        pickTarget_ = (now == edDate || (now == edAcct && showAccount_)) ? now : nullptr;
        bbnPick->setEnabled(pickTarget_ != nullptr);
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { pick(); }); });
    // A double-click on the date or the account picks as Pick does; F5 in
    // the amount opens the calculator on it.
    for (QObject *o : {static_cast<QObject *>(edDate), static_cast<QObject *>(edDate->findChild<QLineEdit *>()),
                       static_cast<QObject *>(edAcct), static_cast<QObject *>(edAmount)})
        if (o)
            o->installEventFilter(this);
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { save(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    recalc();
}

// Takes the fields as they stand, without checking them. A blank amount leaves v.amount unset,
// which CheckMemoComplete reports as missing and recalc takes as zero. Thousands commas are
// removed before parsing, so 1,250.00 is read as 1250.00.
MemoValues TfrmMemoEdit::values() const
{
    MemoValues v;
    v.date = edDate->date();
    v.drcr = cbMemoType->currentData().toString();
    v.acct = edAcct->value().trimmed();
    if (!edAmount->text().trimmed().isEmpty())
        v.amount = db::Money::parse(QString(edAmount->text()).remove(QLatin1Char(',')).trimmed());
    v.desc = edDesc->text();
    return v;
}

QString TfrmMemoEdit::newBalanceText() const
{
    return lblNewBal->text();
}

// With no amount typed yet, the amount counts as zero and the label shows the present balance for
// the known item types.
void TfrmMemoEdit::recalc()
{
    const MemoValues v = values();
    const std::optional<db::Money> nb = MemoNewBalance(itemType_, v.drcr, balance_, v.amount.value_or(db::Money()));
    lblNewBal->setText(nb ? moneyText(*nb) : QString());
}

// Acts on pickTarget_, set either by the focus handler or by a double-click; with no target it
// does nothing. An invalid date from the calendar leaves the field as it was.
void TfrmMemoEdit::pick()
{
    if (pickTarget_ == edDate) {
        const QDate d = PickCalendar2(edDate->date().toString(db::shortDateFormat()));
        if (d.isValid())
            edDate->setDate(d);
    } else if (pickTarget_ == edAcct) {
        QString acct = edAcct->value();
        // The entity is passed on only when accounts carry one; otherwise it is left empty.
        acctpick::PickPostingAcct(acct, dmSys()->MultiAcct() ? entity_ : QString(), acct);
        edAcct->setValue(acct);
        // Returning the focus makes the account the pick target again through the focus handler,
        // so Pick can be used twice in a row.
        edAcct->setFocus();
    }
}

// F5 in the amount is consumed here. A double-click sets pickTarget_ itself, so it does not depend
// on which field the focus handler saw last.
bool TfrmMemoEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edAmount && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        ui::runGuarded([this] { calculateAmount(); });
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The date editor contains its own line edit, and that child gets the mouse events.
        // Comparing the parent maps it back to edDate.
        QWidget *target = watched == edAcct ? static_cast<QWidget *>(edAcct)
                          : watched == edDate || (watched && watched->parent() == edDate) ? static_cast<QWidget *>(edDate)
                                                                                           : nullptr;
        if (target && (target != edAcct || showAccount_)) {
            pickTarget_ = target;
            ui::runGuarded([this] { pick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The commas are removed for the same reason as in values. Setting the text fires textChanged, so
// the new balance follows by itself.
void TfrmMemoEdit::calculateAmount()
{
    QString result;
    // Unrounded, as a typed amount is taken.
    if (CalcCellText(QString(edAmount->text()).remove(QLatin1Char(',')), false, result, dmSys()->MainCon()))
        edAmount->setText(result);
}

// The order matters: the completeness check runs first, since the amount is dereferenced below,
// then the period and the account, and only then is a transaction opened. Each failure throws
// before accept, so the typed values stay on screen.
void TfrmMemoEdit::save()
{
    TdmSys &sys = *dmSys();
    MemoValues v = values();
    CheckMemoComplete(v, showAccount_);
    const Period period = currentPeriod(sys, receivables_);
    if (!IsDateInPeriod(sys.Periods(), period.code, v.date))
        throw EZarnException(6123);
    // Repeats the check made on leaving the field, because the field may still hold an unchecked
    // account when OK runs. The completed account replaces the typed one in the values to store.
    v.acct = CheckMemoAccount(sys, v.acct, entity_);

    db::Connection &con = *sys.MainCon();
    const QString table = memoTable(receivables_);
    // Parameters shared by the update and both inserts. The inserts add their own below; the
    // update leaves owner and item type of the memo untouched.
    db::Params p{{rs("R"), reference_}, {rs("DR"), v.drcr},       {rs("AM"), QVariant::fromValue(*v.amount)},
                 {rs("DT"), v.date},    {rs("DS"), v.desc.trimmed()}, {rs("AC"), v.acct}};
    db::Transaction tx(con);
    if (existing_) {
        // The memo may have been posted meanwhile: the guarded update says so.
        const int changed = con.execute(
            rs("UPDATE %1 SET DRCR = :DR, AMT = :AM, \"DATE\" = :DT, \"DESC\" = :DS, ACCT = :AC WHERE REFERENCE = :R").arg(table), p);
        if (changed == 0)
            throw EZarnException(6006, {kMemo});
    } else if (receivables_) {
        p.insert(rs("ID"), customer_);
        p.insert(rs("TY"), itemType_);
        con.execute(rs("INSERT INTO ARMemo (REFERENCE, ID, \"TYPE\", DRCR, AMT, \"DATE\", \"DESC\", ACCT) "
                       "VALUES (:R, :ID, :TY, :DR, :AM, :DT, :DS, :AC)"),
                    p);
    } else {
        // A payables memo belongs to either a vendor or a customer. When a customer is given it
        // wins: CUSTID gets it and ID stays empty. Without one, ID gets the vendor and CUSTID
        // stays empty.
        p.insert(rs("ID"), customer_.isEmpty() ? vendor_ : QString());
        p.insert(rs("CU"), customer_.isEmpty() ? QString() : customer_);
        con.execute(rs("INSERT INTO APMemo (REFERENCE, ID, CUSTID, DRCR, AMT, \"DATE\", \"DESC\", ACCT) "
                       "VALUES (:R, :ID, :CU, :DR, :AM, :DT, :DS, :AC)"),
                    p);
    }
    // The flag of this ledger is cleared in the same transaction as the memo, so the two are
    // committed together. It is cleared for edits as well as for new memos.
    con.execute(rs("UPDATE Sys SET %1 = :F").arg(receivables_ ? rs("ARMEMOPRN") : rs("APMEMOPRN")), {{rs("F"), false}});
    tx.commit();
    accept();
}

// Returns true only when the memo was written, since save is the one place that accepts the
// dialog.
bool AddDrCrMemo(bool showAccount, bool receivables, const QString &customer, const QString &vendor,
                 const QString &reference, const QString &entity, const QString &itemType, db::Money balance)
{
    TfrmMemoEdit form(showAccount, receivables, reference, entity, itemType, balance, false, customer, vendor,
                      ui::dialogOwner());
    return ui::prompter().runModal(form) == QDialog::Accepted;
}

// The item type, customer and vendor are passed empty: the type comes from the stored row or is
// fixed to IN, and the update does not write the owner. Throws from the constructor if the memo no
// longer exists.
bool EditDrCrMemo(bool showAccount, bool receivables, const QString &reference, const QString &entity,
                  db::Money balance)
{
    TfrmMemoEdit form(showAccount, receivables, reference, entity, QString(), balance, true, QString(), QString(),
                      ui::dialogOwner());
    return ui::prompter().runModal(form) == QDialog::Accepted;
}

} // namespace zarn::ledgers
