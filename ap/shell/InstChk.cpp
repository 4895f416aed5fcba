/*
 * Takes an instant cheque from entry through printing to posting. TfrmInstChk collects the fields
 * and has TInstChkRules check them as the user leaves them; bbnOKClick checks them all again,
 * prints the cheque, keeps it in printed_ and only then calls Post. The rules get their input from
 * the caller and refuse it by throwing EZarnException, which the dialog handles through
 * ui::runGuarded. After a failed posting the dialog stays open and printed_ stays filled, so the
 * next OK posts without printing again.
 */
#include "zarn/ap/InstChk.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ap/APMain.h"
#include "zarn/ledgers/BatchRows.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/StatementList.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ap {

namespace instchk {

QString ic(const char *s) { return QString::fromLatin1(s); }

constexpr int kIcNotFound = 6006, kIcVendorText = 29, kIcAccountText = 82, kIcPeriodText = 153, kIcDescText = 162;
constexpr int kIcAmountText = 6, kIcDateText = 4, kIcInactiveVendor = 6564, kIcNotAbove = 6198, kIcHeader = 6062;
constexpr int kIcClosed = 6120, kIcBadDate = 6023, kIcOutside = 6123, kIcNoAmount = 6087, kIcPosted = 5092;
constexpr int kIcChequeBatchText = 253, kIcAlreadyPrinted = 17302;
constexpr int kIcBankLineLength = 40;

const QString kIcPostingFailed = QStringLiteral("Error Posting Instant Cheque");

} // namespace instchk

using namespace instchk;
using db::Money;

TInstChkRules::TInstChkRules(TdmSys &sys) : sys_(sys) {}

// Returns the company name and passes out the id as the table is searched for it: upper case,
// right justified to six. The id is set before the lookup, so it is filled even if the vendor is
// then refused. Blank input is no error here and gives an empty id and name; CheckRequired reports
// it on OK.
QString TInstChkRules::CheckVendor(const QString &typed, QString &id) const
{
    id = typed.trimmed().isEmpty() ? QString() : RightJustify(typed.trimmed().toUpper(), 6);
    if (id.isEmpty())
        return {};
    const QVariantList row =
        sys_.MainCon()->row(ic("SELECT COMPANY, InActive FROM VEND WHERE ID = :I"), {{ic("I"), id}});
    if (row.isEmpty())
        throw EZarnException(kIcNotFound, {kIcVendorText});
    if (row.value(1).toBool())
        throw EZarnException(kIcInactiveVendor);
    return row.value(0).toString();
}

// Keeps "nothing typed" apart from "wrong": blank text gives nullopt, so leaving the empty field
// raises no message, while unreadable text and amounts of zero or less throw. Commas are dropped
// first, so 1,250.50 is read as 1250.50.
std::optional<Money> TInstChkRules::CheckAmount(const QString &typed) const
{
    const QString t = QString(typed).remove(QLatin1Char(',')).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const std::optional<Money> m = Money::parse(t);
    if (!m)
        throw EZarnException(kIcNoAmount);
    if (*m <= Money())
        throw EZarnException(kIcNotAbove);
    return m->rounded(2);
}

QString TInstChkRules::CheckAccount(const QString &acct) const
{
    if (acct.trimmed().isEmpty())
        return {};
    const QVariantList row =
        sys_.MainCon()->row(ic("SELECT \"DESC\", HEADER FROM ACCT WHERE ACCT = :A"), {{ic("A"), acct.trimmed()}});
    if (row.isEmpty())
        throw EZarnException(kIcNotFound, {kIcAccountText});
    if (row.value(1).toBool())
        throw EZarnException(kIcHeader, {kIcAccountText});
    return row.value(0).toString();
}

// Refuses an unknown or closed period and returns the date to propose for an open one.
// periodChanged shows that date; bbnOKClick makes the call only for its refusals. A null CLOSED
// reads as an empty string and counts as open.
QDate TInstChkRules::CheckPeriod(const QString &period) const
{
    const QVariantList row = sys_.MainCon()->row(ic("SELECT START, \"END\", CLOSED FROM PERIODS WHERE PERIOD = :P"),
                                                 {{ic("P"), period.trimmed()}});
    if (row.isEmpty())
        throw EZarnException(kIcNotFound, {kIcPeriodText});
    if (row.value(2).toString().trimmed().toUpper() == ic("Y"))
        throw EZarnException(kIcClosed);
    return PeriodDefaultDate(row.value(0).toDate(), row.value(1).toDate(), QDate::currentDate());
}

QDate TInstChkRules::CheckDate(const QString &text, const QString &period) const
{
    const QDate date = db::readShortDate(text.trimmed()).value_or(QDate());
    if (!date.isValid())
        throw EZarnException(kIcBadDate, {}, {db::shortDateFormat().toUpper()});
    const QVariantList row = sys_.MainCon()->row(ic("SELECT START, \"END\" FROM PERIODS WHERE PERIOD = :P"),
                                                 {{ic("P"), period.trimmed()}});
    // Both ends of the period are allowed. A period without a row sets no limits here; bbnOKClick
    // calls CheckPeriod first, which refuses it.
    if (!row.isEmpty() && (date < row.value(0).toDate() || date > row.value(1).toDate()))
        throw EZarnException(kIcOutside);
    return date;
}

// Collects all the gaps so that the user gets them in one message. An amount that Entry could not
// parse is empty too and is reported as missing. bbnOKClick relies on this check when it later
// dereferences e.amount.
void TInstChkRules::CheckRequired(const TInstantEntry &e) const
{
    QList<int> missing;
    if (e.acct2.trimmed().isEmpty())
        missing << kIcAccountText;
    if (e.desc.trimmed().isEmpty())
        missing << kIcDescText;
    if (!e.amount)
        missing << kIcAmountText;
    if (e.vendor.trimmed().isEmpty())
        missing << kIcVendorText;
    if (e.dateText.trimmed().isEmpty())
        missing << kIcDateText;
    if (e.period.trimmed().isEmpty())
        missing << kIcPeriodText;
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {ledgers::MissingList(missing)});
}

// At a rate of 15, an amount of 115.00 holds 115 x 15 / 115 = 15.00 of tax, and 100.00 holds
// 13.04. A blank or unknown code gives zero, and GLLines then leaves out the tax line.
Money TInstChkRules::TaxOf(Money amount, const QString &taxCode) const
{
    if (taxCode.isEmpty())
        return {};
    const QVariantList row = sys_.MainCon()->row(ic("SELECT RATE FROM GSTRates WHERE ID = :I"), {{ic("I"), taxCode}});
    if (row.isEmpty())
        return {};
    const double rate = row.value(0).toDouble();
    // The amount includes the tax: amount x rate / (rate + 100).
    return amount.multipliedBy(rate).dividedBy(rate + 100.0).rounded(2);
}

// The lines balance: 115.00 with 15.00 of tax gives 100.00 on the expense account and 15.00 on the
// tax account in the first money field, against 115.00 on the bank account in the second. The
// expense is found by subtraction, so rounding the tax cannot lose a cent.
std::vector<TInstantGLLine> TInstChkRules::GLLines(const TInstantEntry &e, const TInstantCheque &cheque) const
{
    const Money amount = e.amount.value_or(Money());
    const Money tax = TaxOf(amount, e.taxCode);
    sys_.Sys().refresh();
    const bool multi = sys_.Sys()[ic("MULTIACCT")].asBoolean();
    const QString entity = EntityOfAccount(e.acct2.trimmed());
    // With several entities the tax and bank accounts are taken in the
    // expense account's entity.
    const auto inEntity = [&](const QString &acct) {
        // Only the entity is replaced; the cost centre and account parts are kept. Without several
        // entities the account is used as it is.
        return multi ? BuildFullAccount(entity, CostCentreOfAccount(acct), AccountOfAccount(acct)) : acct;
    };
    std::vector<TInstantGLLine> lines;
    lines.push_back({e.acct2.trimmed(), e.desc, amount - tax, {}});
    if (!tax.isZero()) {
        // GST paid on a purchase, as a supplier invoice posts it.
        const QString taxAcct = inEntity(sys_.Sys()[ic("FEDTXACCTI")].asString());
        lines.push_back({taxAcct, ic("GST for : ") + EntityOfAccount(taxAcct) + ic(" for : ") + e.desc.trimmed(), tax, {}});
    }
    const QString vendorName =
        sys_.MainCon()->scalar(ic("SELECT COMPANY FROM VEND WHERE ID = :I"), {{ic("I"), e.vendor}}).toString();
    // The vendor name comes last so that the cut to 40 characters shortens it first. With a six
    // digit cheque number the fixed text and the number take 12 + 6 + 9 = 27, which leaves 13 for
    // the name.
    lines.push_back({inEntity(cheque.cashAccount),
                     (ic("## Cheque # ") + cheque.chequeNumber.trimmed() + ic(" for V : ") + vendorName.trimmed())
                         .left(kIcBankLineLength),
                     {},
                     amount});
    return lines;
}

// Expects an entry that has passed the checks, as a missing amount would count as zero. The lines
// and the date are worked out before any number is taken, so a refusal there uses up none. Each
// call takes new numbers, also when the same cheque is posted again. Returns the batch number.
QString TInstChkRules::Post(const TInstantEntry &e, const TInstantCheque &cheque, const QString &userName) const
{
    try {
        const std::vector<TInstantGLLine> gl = GLLines(e, cheque);
        const QDate date = CheckDate(e.dateText, e.period);
        const QString period = e.period.trimmed();
        // The numbers first, each under the Sys row's lock: the unit of work
        // below runs on a connection of its own.
        TSysNumbers numbers(sys_);
        const QString batch = RightJustify(numbers.NextBatchNumber(8), 8);
        // One reference for each GL line, so the two lists passed on below have the same length.
        const std::vector<Money> refs = numbers.NextGLReferences(int(gl.size()));

        const db::ConnectionPtr trans = sys_.MainCon()->clone();
        sqlstatements::TSQLLines lines;
        const Money amount = e.amount.value_or(Money());
        posting::AddInstantChequeSQL(lines, *trans,
                                     {.Batch = batch,
                                      .Period = period,
                                      .Vendor = e.vendor,
                                      .TaxCode = e.taxCode,
                                      .UserName = userName,
                                      .Date = date,
                                      .Amount = amount,
                                      .Tax = TaxOf(amount, e.taxCode),
                                      .Lines = gl,
                                      .Refs = refs});
        try {
            if (AfterStatement)
                sqlstatements::RunSQLLines(lines, *trans, AfterStatement);
            else
                sqlstatements::RunSQLLines(lines, *trans);
        } catch (const db::StatementListError &) {
            // The statement error becomes the cause of this exception, and the outer handler wraps
            // the result once more. An error from before the statements, such as a date outside
            // the period, gets only the outer wrapping, so callers see the same outermost message
            // either way.
            throw EZarnException(ic("No Records Added."), std::current_exception());
        }
        return batch;
    } catch (...) {
        throw EZarnException(kIcPostingFailed, std::current_exception(), -1);
    }
}

// ---- the dialog ------------------------------------------------------------------

TfrmInstChk::TfrmInstChk(TdmSys &sys, QWidget *parent) : QDialog(parent), sys_(sys), rules_(sys)
{
    setObjectName(ic("frmInstChk"));
    setWindowTitle(ic("Instant Cheque"));
    auto *outer = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    const auto edit = [&](const char *name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    edVend = edit("edVend", 6);
    lblVend = new QLabel(this);
    lblVend->setObjectName(ic("lblVend"));
    auto *vendRow = new QHBoxLayout;
    vendRow->addWidget(edVend);
    vendRow->addWidget(lblVend, 1);
    // A row whose field is a layout gets no buddy from QFormLayout, so the label is tied to the
    // edit by hand. The account row needs the same.
    form->addRow(ui::buddyLabel(LoadZarnResString(kIcVendorText), edVend, this), vendRow);
    edDesc = edit("edDesc", 40);
    form->addRow(LoadZarnResString(kIcDescText), edDesc);
    edAmount = edit("edAmount", 0);
    form->addRow(LoadZarnResString(kIcAmountText), edAmount);
    edAcct2 = new ui::MaskEdit(this);
    edAcct2->setObjectName(ic("edAcct2"));
    edAcct2->setEditMask(sys.GetEditMask());
    lblAcct = new QLabel(this);
    lblAcct->setObjectName(ic("lblAcct"));
    auto *acctRow = new QHBoxLayout;
    acctRow->addWidget(edAcct2);
    acctRow->addWidget(lblAcct, 1);
    form->addRow(ui::buddyLabel(LoadZarnResString(kIcAccountText), edAcct2, this), acctRow);
    cmbTaxRate = new QComboBox(this);
    cmbTaxRate->setObjectName(ic("cmbTaxRate"));
    // Index 0 stands for no tax: its empty id makes TaxOf return zero. It stays selected if no
    // rate is marked as default.
    cmbTaxRate->addItem(QString(), QString());
    {
        db::Query q(sys.MainCon(), ic("SELECT ID, TAXDESC, TaxDefault FROM GSTRates ORDER BY ID"));
        q.open();
        int chosen = 0;
        for (; !q.eof(); q.next()) {
            cmbTaxRate->addItem(q[ic("TAXDESC")].asString().trimmed(), q[ic("ID")].asString());
            // The last default row wins.
            if (q[ic("TaxDefault")].asBoolean())
                chosen = cmbTaxRate->count() - 1;
        }
        cmbTaxRate->setCurrentIndex(chosen);
    }
    form->addRow(ic("Tax Rate"), cmbTaxRate);
    sys.Sys().refresh();
    edPD = edit("edPD", 4);
    edPD->setText(sys.Sys()[ic("APPERIOD")].asString().trimmed());
    form->addRow(LoadZarnResString(kIcPeriodText), edPD);
    edChkDate = edit("edChkDate", 0);
    form->addRow(LoadZarnResString(3122), edChkDate);
    outer->addLayout(form);
    lblPrinted = new QLabel(this);
    lblPrinted->setObjectName(ic("lblPrinted"));
    lblPrinted->setVisible(false);
    outer->addWidget(lblPrinted);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, int caption) {
        auto *b = new QPushButton(LoadZarnResString(caption), this);
        b->setObjectName(QLatin1String(name));
        // Buttons in a QDialog are auto default unless told otherwise, and Enter in one of the
        // fields would then press one.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    bbnPick = button("bbnPick", 2002);
    // A click must leave the focus in the field. If the button took it, the focusChanged handler
    // below would see a widget that cannot be picked for and disable the button.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    buttons->addStretch(1);
    bbnOK = button("bbnOK", 2000);
    bbnCancel = button("bbnCancel", 2001);
    bbnHelp = button("bbnHelp", 2003);
    bbnHelp->setEnabled(false);
    outer->addLayout(buttons);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        const bool pickable = now == edVend || now == edAcct2 || now == edChkDate || now == edPD;
        // Only fields that have a picker are remembered, and pick chooses its list by this
        // pointer.
        if (pickable)
            lastEdit_ = now;
        bbnPick->setEnabled(pickable);
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { pick(); }); });
    connect(edVend, &QLineEdit::editingFinished, this, [this] {
        QString id;
        // Cleared first, so that a refused vendor does not leave the name of the previous one
        // standing.
        lblVend->clear();
        if (ui::runGuarded([&] { lblVend->setText(rules_.CheckVendor(edVend->text(), id).trimmed()); }))
            edVend->setText(id.trimmed());
    });
    connect(edAmount, &QLineEdit::editingFinished, this, [this] {
        if (!ui::runGuarded([this] { rules_.CheckAmount(edAmount->text()); }))
            edAmount->selectAll();
    });
    connect(edAcct2, &QLineEdit::editingFinished, this, [this] {
        lblAcct->clear();
        ui::runGuarded([this] { lblAcct->setText(rules_.CheckAccount(edAcct2->value()).trimmed()); });
    });
    connect(edPD, &QLineEdit::editingFinished, this, &TfrmInstChk::periodChanged);
    connect(edChkDate, &QLineEdit::editingFinished, this, [this] {
        if (edChkDate->text().trimmed().isEmpty())
            return;
        // The period is read at this moment, so the date is checked against what the period field
        // holds now. A refused date gets the focus back with its text selected.
        if (!ui::runGuarded([this] { rules_.CheckDate(edChkDate->text(), edPD->text()); })) {
            edChkDate->setFocus();
            edChkDate->selectAll();
        }
    });
    connect(bbnOK, &QPushButton::clicked, this, &TfrmInstChk::bbnOKClick);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Setting text from code does not raise editingFinished, so the date for the initial period is
    // filled in by a direct call.
    periodChanged();
}

// An accepted period replaces whatever date was typed; a refused one leaves the date as it is.
void TfrmInstChk::periodChanged()
{
    ui::runGuarded([this] {
        const QDate d = rules_.CheckPeriod(edPD->text());
        if (d.isValid())
            edChkDate->setText(d.toString(db::shortDateFormat()));
    });
}

void TfrmInstChk::pick()
{
    TdmSys &sys = sys_;
    if (lastEdit_ == edVend) {
        QVariant picked;
        if (PickRecordRes(sys.MainCon(), ic("SELECT V.ID, V.COMPANY FROM VEND V WHERE 0=0"), ic("Vendor"), ic("ID"),
                          picked, 0, {3015, 3016}, {ic("V.ID"), ic("V.COMPANY")}, {3015, 3016})) {
            edVend->setText(picked.toString().trimmed());
            // setText does not raise this signal, so it is sent by hand to run the same check and
            // name lookup as typing does.
            Q_EMIT edVend->editingFinished();
        }
    } else if (lastEdit_ == edAcct2) {
        QString acct;
        acctpick::PickPostingAcct(edAcct2->value().trimmed(), QString(), acct);
        if (!acct.isEmpty()) {
            edAcct2->setValue(acct);
            Q_EMIT edAcct2->editingFinished();
        }
    } else if (lastEdit_ == edChkDate) {
        const QString picked = PickCalendar1(edChkDate->text());
        if (!picked.isEmpty())
            edChkDate->setText(picked);
    } else if (lastEdit_ == edPD) {
        QVariant picked;
        // Treats a null CLOSED as open, in line with CheckPeriod.
        if (PickRecordRes(sys.MainCon(),
                          ic("SELECT P.PERIOD, P.START, P.\"END\" FROM PERIODS P WHERE ((CLOSED <> 'Y') OR (CLOSED IS NULL))"),
                          ic("AP Period"), ic("PERIOD"), picked, 0, {153, 32, 33}, {ic("P.PERIOD")}, {153})) {
            edPD->setText(picked.toString().trimmed());
            periodChanged();
        }
    }
}

// Reads the fields without refusing anything. The vendor id gets the same form as in CheckVendor,
// because GLLines and the posting use it directly, and an amount that cannot be parsed stays empty
// for CheckRequired to report.
TInstantEntry TfrmInstChk::Entry() const
{
    TInstantEntry e;
    e.vendor = edVend->text().trimmed().isEmpty() ? QString() : RightJustify(edVend->text().trimmed().toUpper(), 6);
    e.desc = edDesc->text();
    const QString amount = edAmount->text().remove(QLatin1Char(',')).trimmed();
    if (!amount.isEmpty())
        e.amount = Money::parse(amount);
    e.acct2 = edAcct2->value().trimmed();
    e.period = edPD->text().trimmed();
    e.dateText = edChkDate->text();
    e.taxCode = cmbTaxRate->currentData().toString();
    return e;
}

void TfrmInstChk::bbnOKClick()
{
    const TInstantEntry e = Entry();
    // The checks on leaving a field only show a message, so a refused value can still be there
    // when OK is pressed. CheckRequired goes first because the vendor, amount and account checks
    // let blanks pass. The first refusal ends the sequence.
    bool checked = ui::runGuarded([&] {
        rules_.CheckRequired(e);
        QString id;
        rules_.CheckVendor(e.vendor, id);
        rules_.CheckAmount(edAmount->text());
        rules_.CheckAccount(e.acct2);
        rules_.CheckPeriod(e.period);
        rules_.CheckDate(e.dateText, e.period);
    });
    if (!checked)
        return;
    // Once a cheque is printed, later clicks on OK skip this block and only try the posting again.
    // This keeps a failed posting from leading to a second cheque.
    if (!printed_) {
        TInstantCheque cheque;
        cheque.vendorID = e.vendor;
        cheque.amount = *e.amount;
        cheque.description = e.desc;
        // The cheque is passed by address because printing completes it: GLLines later needs its
        // chequeNumber and cashAccount, which are not set here.
        if (!PrintChequeBatch(true, &cheque)) {
            // Nothing printed: nothing to write.
            reject();
            return;
        }
        printed_ = cheque;
    }
    const TfrmAPMain *main = TfrmAPMain::Instance();
    const QString user = main ? main->FUserName : CurrentModuleUser().userName;
    // On failure the code goes on below instead of closing. Account, tax rate, period and date
    // stay open for correction, and the next OK checks them again before another attempt.
    if (ui::runGuarded([&] { rules_.Post(e, *printed_, user); })) {
        ui::showMessage(ui::MessageKind::Info, kIcPosted, LoadZarnResString(kIcPosted, {kIcChequeBatchText}));
        accept();
        return;
    }
    // The cheque stays printed: what it pays can no longer change.
    for (QLineEdit *fixed : {edVend, edAmount, edDesc})
        fixed->setReadOnly(true);
    const QString said = FormatZarnMessage(kIcAlreadyPrinted, {printed_->chequeNumber.trimmed()});
    lblPrinted->setText(said);
    lblPrinted->setVisible(true);
}

void ShowInstantCheque()
{
    ui::runGuarded([] {
        TdmSys *sys = dmSys();
        if (!sys)
            return;
        // Each call builds a new dialog, so no printed cheque is carried over from an earlier one.
        TfrmInstChk dlg(*sys, ui::dialogOwner());
        ui::prompter().runModal(dlg);
    });
}

} // namespace zarn::ap
