// Budget initialisation and the budget edit dialog.
#include "zarn/gl/Budgets.h"

#include "zarn/base/Calc.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/gl/GLDialogs.h"
#include "zarn/base/DocPick.h"
#include "zarn/gl/GLText.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::gl {

using db::Money;

namespace {

// Lets the user edit one account's budget amounts per period in a dialog, and refills BUDGET from
// the accounts in ACCT. In the dialog, Load fills the period edits and sets current_, and Post
// writes the edits back to the row of current_. edAcctExit ties the two together, so moving to
// another account stores the one being left. OK stores nothing by itself: the destructor makes the
// last Post unless reject has set discard_. The two Run functions start the dialog and the rebuild
// on the main connection.
QString budgetText(Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), rs("0.00")); }

// Gives "PD1, PD2, ..., PD13". Thirteen columns are listed even for a year of 12 periods, so Load
// finds each amount at a fixed offset.
QString periodColumns()
{
    QStringList c;
    for (int pd = 1; pd <= 13; ++pd)
        c << QStringLiteral("PD%1").arg(pd);
    return c.join(QLatin1String(", "));
}

} // namespace

TfrmEditBudget::TfrmEditBudget(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(rs("frmEditBudget"));
    setWindowTitle(rs("Edit Budget Detail"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QVariant first = con_->scalar(rs("SELECT MIN(ACCT) FROM BUDGET"));
    // MIN gives null on an empty table, so the count decides whether there is a first account to
    // show.
    if (con_->scalar(rs("SELECT COUNT(*) FROM BUDGET")).toInt() == 0)
        throw EZarnException(6055, {295});
    // Anything other than 13, a null included, counts as a year of 12 periods.
    periods_ = con_->scalar(rs("SELECT ACCTPDS FROM Sys")).toInt() == 13 ? 13 : 12;

    auto *h = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    h->addLayout(left, 1);
    auto *account = new QGroupBox(rs("Account"), this);
    auto *af = new QFormLayout(account);
    edAcct = new QLineEdit(account);
    edAcct->setObjectName(rs("edAcct"));
    edAcct->installEventFilter(this);
    lblDesc = new QLabel(account);
    lblCat = new QLabel(account);
    lblTotal = new QLabel(account);
    lblDesc->setObjectName(rs("ACCTDESC"));
    lblCat->setObjectName(rs("DSP_CAT"));
    lblTotal->setObjectName(rs("DSP_TOTAL"));
    af->addRow(rs("Account :"), edAcct);
    af->addRow(rs("Description :"), lblDesc);
    af->addRow(rs("Category :"), lblCat);
    af->addRow(rs("Total :"), lblTotal);
    left->addWidget(account);
    auto *detail = new QGroupBox(rs("Budget Detail"), this);
    auto *df = new QFormLayout(detail);
    // Thirteen edits are made whatever the year has, because Load and Post go through edPeriods
    // from 0 to 12 without asking periods_. In a 12-period year the last row is only hidden: its
    // amount is still loaded and written back, but DSP_TOTAL leaves it out.
    for (int pd = 1; pd <= 13; ++pd) {
        auto *e = new QLineEdit(detail);
        e->setObjectName(QStringLiteral("dbePD%1").arg(pd));
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        // textEdited is emitted for typing but not for setText, so Load and the F5 branch of
        // eventFilter call ShowTotal themselves.
        connect(e, &QLineEdit::textEdited, this, [this] { ShowTotal(); });
        edPeriods << e;
        df->addRow(QStringLiteral("Period %1 :").arg(pd), e);
        if (pd == 13 && periods_ == 12)
            df->setRowVisible(e, false);
    }
    left->addWidget(detail);
    const GLButtons b = AddButtonColumn(this, h, {GLButton::Pick, GLButton::OK, GLButton::Cancel, GLButton::Help});
    bbnPick = b.pick;
    bbnOK = b.ok;
    bbnCancel = b.cancel;
    bbnHelp = b.help;
    bbnPick->setEnabled(false);
    connect(bbnPick, &QPushButton::clicked, this, [this] { bbnPickClick(); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &TfrmEditBudget::reject);
    connect(edAcct, &QLineEdit::editingFinished, this, [this] {
        // Leaving the edit with the account unchanged must not post and reload it. The visibility
        // test keeps the signal from acting while the dialog is not on screen.
        if (edAcct->text().trimmed() == current_ || !isVisible())
            return;
        // After a refusal current_ and the period edits still belong to the previous account, so a
        // later Post goes to the right row. The refused text is selected, ready to be typed over.
        if (!ui::runGuarded([this] { edAcctExit(); })) {
            edAcct->setFocus();
            edAcct->selectAll();
        }
    });
    // The first budget row: refused, the dialog is not made.
    edAcct->setText(first.toString());
    // Called directly and not through runGuarded, so a refusal leaves the constructor as an
    // exception. current_ is still empty here, which keeps edAcctExit from posting the empty
    // edits.
    edAcctExit();
}

TfrmEditBudget::~TfrmEditBudget()
{
    // The last account is stored here when the dialog closes without reject. An exception must not
    // leave a destructor, so a failed Post is shown to the user instead.
    if (!discard_ && !current_.isEmpty()) {
        try {
            Post();
        } catch (const std::exception &e) {
            ui::showError(e);
        }
    }
}

bool TfrmEditBudget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edAcct && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        bbnPick->setEnabled(event->type() == QEvent::FocusIn);
    if (watched == edAcct && event->type() == QEvent::MouseButtonDblClick)
        bbnPickClick();
    // F5 in a period edit hands its text to CalcCellText, and the result is taken over only when
    // that returns true. The key is consumed in both cases. In edAcct the cast succeeds but
    // edPeriods does not contain the edit, so the key takes its normal way.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        auto *e = qobject_cast<QLineEdit *>(watched);
        if (e && edPeriods.contains(e)) {
            QString result;
            if (CalcCellText(e->text(), false, result, con_)) {
                e->setText(result);
                ShowTotal();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The order of the checks decides what is stored. An account that is not in ACCT or has another
// category is refused before Post, so nothing is written. An account that passes these but has no
// budget row is refused after Post: the previous account is then already stored, and stays on
// display because Load is not reached.
void TfrmEditBudget::edAcctExit()
{
    bbnPick->setEnabled(false);
    const QString acct = edAcct->text().trimmed();
    const QVariantList a = con_->row(rs("SELECT BDGTCAT FROM ACCT WHERE ACCT = :A"), {{rs("A"), acct}});
    if (a.isEmpty())
        throw EZarnException(6006, {82});
    const QString cat = a[0].toString().trimmed();
    if (cat != rs("IN") && cat != rs("EX"))
        throw EZarnException(6295);
    if (!current_.isEmpty())
        Post();
    if (con_->scalar(rs("SELECT COUNT(*) FROM BUDGET WHERE ACCT = :A"), {{rs("A"), acct}}).toInt() == 0)
        throw EZarnException(6006, {296});
    Load(acct);
}

void TfrmEditBudget::Load(const QString &acct)
{
    // The replace turns "PD1, PD2" into "B.PD1, B.PD2", so the amounts are read from BUDGET. In
    // the result the category is at 0, the description at 1 and PD1 at 2, which is where the loop
    // below starts.
    const QVariantList r = con_->row(rs("SELECT B.BDGTCAT, A.\"DESC\", %1 FROM BUDGET B LEFT JOIN ACCT A ON A.ACCT = B.ACCT "
                                        "WHERE B.ACCT = :A")
                                         .arg(periodColumns().replace(rs("PD"), rs("B.PD"))),
                                     {{rs("A"), acct}});
    current_ = acct;
    category_ = r.value(0).toString().trimmed();
    lblDesc->setText(r.value(1).toString());
    lblCat->setText(DSP_CAT());
    for (int i = 0; i < 13; ++i) {
        const QVariant v = r.value(2 + i);
        // A null amount shows as an empty edit and not as 0.00. Post turns an empty edit back into
        // null, so a period without an amount stays that way when the account is only looked at.
        edPeriods[i]->setText(v.isNull() ? QString() : budgetText(db::coerceToField(db::FieldType::Money, 0, v).value<Money>()));
    }
    ShowTotal();
}

QString TfrmEditBudget::DSP_CAT() const
{
    return category_ == rs("IN") ? rs("Income") : category_ == rs("EX") ? rs("Expense") : rs("Unknown");
}

// Adds up what the edits show now, not what is stored. Commas are dropped before parsing and text
// that cannot be parsed counts as zero: "1,200.50", "300" and an empty edit give 1500.50.
Money TfrmEditBudget::DSP_TOTAL() const
{
    Money total;
    for (int i = 0; i < periods_; ++i)
        total += Money::parse(edPeriods[i]->text().trimmed().remove(QLatin1Char(','))).value_or(Money());
    return total;
}

void TfrmEditBudget::ShowTotal() { lblTotal->setText(budgetText(DSP_TOTAL())); }

// Writes all thirteen periods in one UPDATE without comparing them to the stored values, so an
// account that was only viewed is written too. Raises when the update fails; edAcctExit passes
// that on and the destructor shows it.
void TfrmEditBudget::Post()
{
    if (current_.isEmpty())
        return;
    QStringList sets;
    db::Params p{{rs("A"), current_}};
    for (int i = 0; i < 13; ++i) {
        const QString name = QStringLiteral("PD%1").arg(i + 1);
        // The column name serves as the parameter name too, giving "PD1 = :PD1, PD2 = :PD2" and so
        // on.
        sets << name + rs(" = :") + name;
        const QString text = edPeriods[i]->text().trimmed().remove(QLatin1Char(','));
        const auto m = Money::parse(text);
        // Empty text, or text that is no amount, becomes a null that still carries the Money type.
        // Other amounts are rounded to two decimals.
        p.insert(name, text.isEmpty() || !m ? QVariant(QMetaType::fromType<Money>()) : QVariant::fromValue(m->rounded(2)));
    }
    con_->execute(rs("UPDATE BUDGET SET %1 WHERE ACCT = :A").arg(sets.join(QLatin1String(", "))), p);
}

void TfrmEditBudget::bbnPickClick()
{
    QVariant chosen = edAcct->text().trimmed();
    if (PickRecordRes(con_, rs("SELECT B.ACCT, A.\"DESC\", B.BDGTCAT FROM BUDGET B INNER JOIN ACCT A ON B.ACCT = A.ACCT"),
                      rs("Budget Account"), rs("ACCT"), chosen, 1, {3050, 3051, 3138}, {rs("B.ACCT"), rs("A.\"DESC\"")},
                      {3050, 3051})) {
        // setText alone loads nothing. Moving the focus on lets edAcct finish its editing, so a
        // picked account goes through the same checks as a typed one.
        edAcct->setText(chosen.toString());
        focusNextChild();
    }
}

// QDialog sends Escape and the window's close button here as well, so these discard like Cancel.
// Accounts left earlier in the same dialog were stored on leaving and are not undone.
void TfrmEditBudget::reject()
{
    // Cancel leaves the current account's amounts as they were stored.
    discard_ = true;
    QDialog::reject();
}

TfrmInitialiseBudget::TfrmInitialiseBudget(db::ConnectionPtr con) : con_(std::move(con))
{
    try {
        // Counted before the rebuild starts, because ShowWorking needs the number of steps.
        accounts_ = con_->scalar(rs("SELECT COUNT(*) FROM ACCT")).toInt();
    } catch (const std::exception &) {
        throw EZarnException(6115, {1003}, {}, std::current_exception());
    }
}

void TfrmInitialiseBudget::InitialiseBudgetFile()
{
    if (ui::showMessage(ui::MessageKind::Warning, 13050, LoadZarnResString(13050), ui::Button::Yes | ui::Button::No) !=
        ui::Button::Yes)
        return;
    ShowWorking(LoadZarnResString(13051), accounts_);
    // Declared outside the try so that the handler can close it. It is still null there when clone
    // itself raised.
    db::ConnectionPtr trans;
    try {
        trans = con_->clone();
        // tx lives inside the try block, so on an exception it is destroyed uncommitted before the
        // handler closes its connection.
        db::Transaction tx(*trans);
        try {
            // Only tests that BUDGET can be read, before anything is deleted. The 6115 raised here
            // passes through the outer handler and ends up as the cause of the general message.
            trans->scalar(rs("SELECT COUNT(*) FROM BUDGET"));
        } catch (const std::exception &) {
            throw EZarnException(6115, {1042}, {}, std::current_exception());
        }
        trans->execute(rs("DELETE FROM BUDGET"));
        // The accounts are copied into a list first. The query ends with the lambda, so no cursor
        // is open on this connection while the inserts run.
        const auto accounts = [&] {
            QList<QPair<QString, QString>> out;
            db::Query q(trans, rs("SELECT ACCT, BDGTCAT FROM ACCT ORDER BY ACCT"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                out.append({q[rs("ACCT")].asString(), q[rs("BDGTCAT")].asString().trimmed()});
            return out;
        }();
        int done = 0;
        for (const auto &[acct, cat] : accounts) {
            // An account without a category gets no budget row but still counts as a step. With
            // 1000 (IN), 1010 (blank) and 2000 (EX), two rows are inserted and the progress
            // reaches 3.
            if (!cat.isEmpty())
                trans->execute(rs("INSERT INTO BUDGET (ACCT, BDGTCAT) VALUES (:A, :C)"), {{rs("A"), acct}, {rs("C"), cat}});
            UpdateWorking(++done);
        }
        tx.commit();
    } catch (const std::exception &) {
        if (trans)
            trans->close();
        WorkingEnd();
        throw EZarnException(rs("Error Initialising budget."), std::current_exception());
    }
    trans->close();
    WorkingEnd();
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
}

void RunEditBudget()
{
    RunGLRoutine([](TdmSys &dm) {
        // The form is destroyed when this lambda ends, so the last amounts are stored while
        // RunGLRoutine is still running.
        TfrmEditBudget form(dm.MainCon(), ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

void RunInitialiseBudget()
{
    RunGLRoutine([](TdmSys &dm) { TfrmInitialiseBudget(dm.MainCon()).InitialiseBudgetFile(); });
}

} // namespace zarn::gl
