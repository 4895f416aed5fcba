// The GL adjustment: checked whole first, then written in one unit of work.
#include "zarn/gl/GLAdjust.h"

#include "zarn/ledgers/BatchRows.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/gl/GLMain.h"
#include "zarn/gl/GLText.h"
#include "zarn/posting/GLRowsSQL.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::gl {

using db::Money;

namespace {

// Turns a bank-statement item into a posted ledger batch and runs the dialog that collects it.
// CreateGLAdjustment opens the dialog; its OK gathers the fields through Entry and hands them to
// WriteGLAdjustment, whose batch number the dialog keeps. WriteGLAdjustment refuses by throwing,
// and its checks of the entry come before any number is taken. After that it collects SQL
// statements in one list and runs them together at the end. A refusal leaves the dialog open with
// its fields as typed, so the entry can be corrected and sent again.
constexpr int kAdjustNotFound = 6006;
// These text numbers travel as arguments of a message and say which field it is about, so 6006
// serves accounts, periods and tax codes alike.
constexpr int kAdjustAccountText = 82;
constexpr int kAdjustPeriodText = 153;
constexpr int kAdjustTaxCodeText = 258;

// amount x 100 / (100 + rate), to the four decimals of money.
Money netOf(Money amount, double rate) { return amount.dividedBy(1.0 + rate / 100.0).rounded(4); }

} // namespace

QString WriteGLAdjustment(const db::ConnectionPtr &con, const TGLAdjustment &a, const QString &userName)
{
    // Gaps are collected before throwing, so one refusal lists them all. For the account, just its
    // account segment has to be filled; the entity is replaced further down.
    QList<int> missing;
    if (AccountOfAccount(a.acct2).trimmed().isEmpty())
        missing << 13055;
    if (a.desc.trimmed().isEmpty())
        missing << 162;
    if (a.desc2.trimmed().isEmpty())
        missing << 13054;
    // Tests whether an amount was entered, not its value: an entered zero passes.
    if (!a.amount)
        missing << 6;
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {ledgers::MissingList(missing)});

    const QVariantList period =
        con->row(rs("SELECT PERIOD, CLOSED FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), a.period.trimmed()}});
    if (period.isEmpty())
        throw EZarnException(kAdjustNotFound, {kAdjustPeriodText});
    // Trimmed and upper-cased first, so a padded or lower-case flag also counts as closed.
    if (period.value(1).toString().trimmed().toUpper() == rs("Y"))
        throw EZarnException(6120);
    // The text must follow the default locale's short format, the one the dialog fills its date
    // field with. The refusal quotes that format back to the user.
    const QDate date = QLocale().toDate(a.dateText.trimmed(), QLocale::ShortFormat);
    if (!date.isValid())
        throw EZarnException(6023, {}, {QLocale().dateFormat(QLocale::ShortFormat).toUpper()});

    // The offsetting row is kept in the cash account's entity: cost centre and account come from
    // the entry, and an entity typed there is dropped. The lookup that follows therefore tests the
    // rebuilt account, not the typed one.
    const QString cashEntity = EntityOfAccount(a.cashAcct);
    const QString offset = BuildFullAccount(cashEntity, CostCentreOfAccount(a.acct2), AccountOfAccount(a.acct2));
    const QVariantList acct = con->row(rs("SELECT ACCT, HEADER FROM ACCT WHERE ACCT = :A"), {{rs("A"), offset}});
    if (acct.isEmpty())
        throw EZarnException(kAdjustNotFound, {kAdjustAccountText});
    if (acct.value(1).toBool())
        throw EZarnException(6062, {kAdjustAccountText});
    double rate = 0;
    if (!a.taxCode.isEmpty()) {
        // The rate is a percentage. An unknown code is refused here, while a code whose rate is 0
        // passes and later yields no tax row.
        const QVariantList r = con->row(rs("SELECT RATE FROM GSTRates WHERE ID = :I"), {{rs("I"), a.taxCode}});
        if (r.isEmpty())
            throw EZarnException(kAdjustNotFound, {kAdjustTaxCodeText});
        rate = r.value(0).toDouble();
    }

    const Money amount = *a.amount;
    const bool withTax = !a.taxCode.isEmpty();
    // The entered amount includes tax. At 5 percent, 105.00 splits into net 100.00 and tax 5.00;
    // 10.00 gives 9.5238 and 0.4762. Tax is the remainder after rounding, not a second rounded
    // product, so the two parts add up to the amount exactly.
    const Money net = withTax ? netOf(amount, rate) : amount;
    const Money tax = amount - net;
    QString taxAcct;
    if (withTax && !tax.isZero()) {
        taxAcct = con->scalar(a.withdrawal ? rs("SELECT FEDTXACCTI FROM Sys") : rs("SELECT FEDTXACCT FROM Sys")).toString();
        // An entity segment beginning with E or e gives way to the cash account's entity; any
        // other tax account is used as Sys holds it.
        if (EntityOfAccount(taxAcct).toUpper().startsWith(QLatin1Char('E')))
            taxAcct = BuildFullAccount(cashEntity, CostCentreOfAccount(taxAcct), AccountOfAccount(taxAcct));
    }

    // The numbers first, each under the Sys row's lock; a failure here has
    // written nothing.
    TSysNumbers numbers(con);
    const QString batch = numbers.NextBatchNumber(8);
    // Must count exactly the row() calls made below, under the same conditions, because each call
    // takes one reference and refs.at throws when they run out. An untaxed entry needs 2, a taxed
    // one with net and tax rows 3, and a zero amount with a tax code 1.
    const int rows = 1 + (taxAcct.isEmpty() ? 0 : 1) + (net.isZero() && withTax ? 0 : 1);
    const std::vector<Money> refs = numbers.NextGLReferences(rows);

    sqlstatements::TSQLLines lines;
    size_t next = 0;
    Money taxDebit, taxCredit;
    std::vector<posting::TGLInsertValues> gl;
    // Appends one ledger row and takes the next reference, so the order of the calls decides which
    // row gets which number. Rows with a tax code also add to the tax totals; the cash row passes
    // an empty code and stays out of them.
    auto row = [&](const QString &account, const QString &desc, Money value, bool debit, const QString &code) {
        posting::TGLInsertValues &v = gl.emplace_back();
        v.Acct = account;
        v.Batch = batch;
        v.Desc = desc;
        v.Source = rs("GL");
        v.Period = a.period.trimmed();
        v.TaxCode = code;
        v.UserName = userName;
        v.Date = date;
        (debit ? v.Debit : v.Credit) = value;
        v.Ref = refs.at(next++);
        if (!code.isEmpty())
            (debit ? taxDebit : taxCredit) += value;
    };
    // The bank's side: a deposit debits it, a withdrawal credits it.
    row(a.cashAcct, a.desc, amount, !a.withdrawal, QString());
    // The register entry carries the full amount, tax included.
    posting::PstdGLBatchInsertSQL(lines, *con, {batch, rs("GL Adjustment"), rs("GL"), a.period.trimmed(), amount});
    if (!taxAcct.isEmpty())
        row(taxAcct, a.desc2, tax, a.withdrawal, a.taxCode);
    // Tax and offsetting rows go on the side opposite the cash row. A withdrawal of 105.00 at 5
    // percent credits cash 105.00 and debits tax 5.00 and the offset 100.00.
    if (!withTax || !net.isZero())
        row(offset, a.desc2, net, a.withdrawal, a.taxCode);
    posting::AddGLRowsSQL(lines, *con, gl);
    if (withTax && !(taxDebit.isZero() && taxCredit.isZero())) {
        sqlstatements::TSQLStatement s;
        // The tax row's amount is the part posted as tax, on its own side.
        const Money posted = taxAcct.isEmpty() ? Money() : tax;
        // For that withdrawal the summary gets a debit total of 105.00, net and tax together, and
        // 5.00 as the tax part on the debit side; both credit figures are zero.
        posting::TaxSummaryInsertSQL({a.taxCode, batch, a.period.trimmed(), taxDebit, taxCredit,
                                      a.withdrawal ? posted : Money(), a.withdrawal ? Money() : posted},
                                     s);
        lines.AddSQL(s);
    }
    // Nothing above has run the collected statements; this call does.
    sqlstatements::RunSQLLines(lines, *con);
    return batch;
}

// Builds the form and fills its defaults: today's date, the GL period from Sys and no tax.
TfrmGLAdjust::TfrmGLAdjust(db::ConnectionPtr con, const QString &cashAcct, const QString &userName, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), cashAcct_(cashAcct), userName_(userName)
{
    setObjectName(rs("frmGLAdjust"));
    setWindowTitle(rs("Create Adjustment"));
    auto *v = new QVBoxLayout(this);
    auto *cash = new QGroupBox(rs("Cash Account"), this);
    auto *cf = new QFormLayout(cash);
    const QString cashDesc =
        con_->scalar(rs("SELECT \"DESC\" FROM ACCT WHERE ACCT = :A"), {{rs("A"), cashAcct}}).toString();
    cf->addRow(rs("Account :"), new QLabel(cashAcct + rs("   ") + cashDesc, cash));
    dbeDesc = new QLineEdit(cash);
    dbeDesc->setMaxLength(40);
    cf->addRow(rs("Description :"), dbeDesc);
    dbeAmount = new QLineEdit(cash);
    cf->addRow(rs("Amount :"), dbeAmount);
    cbDC = new QComboBox(cash);
    cbDC->addItems({rs("Deposit"), rs("Withdrawal")});
    cf->addRow(rs("Type :"), cbDC);
    cmbGST = new QComboBox(cash);
    // The first choice carries an empty code as its data, which WriteGLAdjustment takes as no tax.
    cmbGST->addItem(rs("(None)"), QString());
    db::Query q(con_, rs("SELECT ID, TAXDESC FROM GSTRates ORDER BY ID"));
    q.open();
    for (; !q.eof(); q.next())
        cmbGST->addItem(q[rs("TAXDESC")].asString(), q[rs("ID")].asString());
    cf->addRow(rs("GST Rate :"), cmbGST);
    v->addWidget(cash);

    auto *other = new QGroupBox(rs("Offsetting Account"), this);
    auto *of = new QFormLayout(other);
    dbeAcct2 = new QLineEdit(other);
    lbAcct2Desc = new QLabel(other);
    of->addRow(rs("Account :"), dbeAcct2);
    of->addRow(QString(), lbAcct2Desc);
    dbeDesc2 = new QLineEdit(other);
    dbeDesc2->setMaxLength(40);
    of->addRow(rs("Description :"), dbeDesc2);
    edDate = new QLineEdit(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat), other);
    of->addRow(rs("Date :"), edDate);
    edPeriod = new QLineEdit(con_->scalar(rs("SELECT GLPERIOD FROM Sys")).toString(), other);
    of->addRow(rs("Period :"), edPeriod);
    v->addWidget(other);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    auto *cancel = buttons->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole);
    ok->setObjectName(rs("bbnOK"));
    cancel->setObjectName(rs("bbnCancel"));
    v->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Leaving a filled first description copies it over the second, whatever that held; a blank
    // one changes nothing.
    connect(dbeDesc, &QLineEdit::editingFinished, this, [this] {
        if (!dbeDesc->text().trimmed().isEmpty())
            dbeDesc2->setText(dbeDesc->text());
    });
    // Runs a lookup on every change of the text, so the label goes blank while the typed account
    // matches no row.
    connect(dbeAcct2, &QLineEdit::textChanged, this, [this](const QString &t) {
        lbAcct2Desc->setText(
            con_->scalar(rs("SELECT \"DESC\" FROM ACCT WHERE ACCT = :A"), {{rs("A"), t.trimmed()}}).toString());
    });
}

TGLAdjustment TfrmGLAdjust::Entry() const
{
    TGLAdjustment a;
    a.cashAcct = cashAcct_;
    a.desc = dbeDesc->text();
    a.acct2 = dbeAcct2->text().trimmed();
    a.desc2 = dbeDesc2->text();
    // Commas are dropped as thousands separators, so 1,234.50 is parsed as 1234.50. A blank field
    // leaves the amount unset, which the writer reports as missing.
    const QString amount = dbeAmount->text().remove(QLatin1Char(',')).trimmed();
    if (!amount.isEmpty())
        a.amount = Money::parse(amount);
    // Depends on the order in which the constructor adds the types: index 1 is Withdrawal.
    a.withdrawal = cbDC->currentIndex() == 1;
    a.taxCode = cmbGST->currentData().toString();
    a.dateText = edDate->text();
    a.period = edPeriod->text();
    return a;
}

void TfrmGLAdjust::bbnOKClick()
{
    // Entry is read inside the guard too, so an exception from parsing the amount is handled like
    // one from the writer.
    if (ui::runGuarded([this] { batch_ = WriteGLAdjustment(con_, Entry(), userName_); }))
        accept();
}

// Without the system data module no dialog opens and the answer is false. The user name comes from
// the main window when there is one, otherwise from the module's current user.
bool CreateGLAdjustment(const QString &cashAcct)
{
    TdmSys *dm = dmSys();
    if (!dm)
        return false;
    TfrmGLMain *main = TfrmGLMain::Instance();
    TfrmGLAdjust form(dm->MainCon(), cashAcct, main ? main->FUserName : CurrentModuleUser().userName, main);
    return ui::prompter().runModal(form) == QDialog::Accepted;
}

} // namespace zarn::gl
