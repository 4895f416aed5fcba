/*
 * Generates and maintains the lines AP writes for an invoice. ApplyTaxAnswer is the entry point:
 * it settles pending edits, picks one set of lines from the vendor, the order link and the answer,
 * and usually leaves an expense line open for the clerk. The generated lines are built around AMT
 * less DISCOUNT, which beforePost stores as BAL. While generating_ is set, the line hooks skip the
 * tax rebalancing and the bars on AP's own accounts. Afterwards rebalanceTax moves tax as lines
 * are posted, measuring from keptLineAmount_ and keptTaxCode_.
 */
#include "InvText.h"
#include "zarn/ap/InvBatchRules.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Schema.h"

#include <QScopeGuard>

namespace zarn::ap {

using invtext::cents;
using invtext::kDiscountText;
using invtext::kTaxText;
using invtext::kWithholdingText;
using invtext::moneyOf;
using invtext::rs;

// The lines AP writes itself: the tax, withholding, no-tax and booking lines
// the tax question's answer generates, the prompt-payment discount lines and
// entries, the tax line kept in step with the lines typed, and the stock
// orders a line is paid through.

double TInvBatchRules::rateOf(const QString &code) const
{
    // The rate is a percentage, so callers divide it by 100.
    return Con().scalar(rs("SELECT RATE FROM GSTRATES WHERE ID = :I"), {{rs("I"), code.trimmed()}}).toDouble();
}

// Shifts tax between existing tax lines after a line is posted: the kept amount's tax comes off
// the line with the old code, and the posted amount's tax goes onto the line with the new one.
// With an unchanged code at 15, going from 100.00 to 200.00 takes 15.00 off and adds 30.00 to the
// same tax line.
void TInvBatchRules::rebalanceTax(const QString &postedCode, db::Money postedAmount, qint64 postedRecNo)
{
    if (taxRight_)
        return;
    // A line that leaves nothing to distribute and keeps its tax code has no tax to move. A
    // changed code still goes on, because the tax then belongs on another line.
    const bool distributed = Remaining().isZero();
    if (distributed && postedCode.trimmed() == keptTaxCode_.trimmed())
        return;
    const QString postedAcct =
        Con()
            .scalar(QStringLiteral("SELECT ACCT FROM APBtchDT WHERE %1 = :I").arg(QLatin1String(db::RecNoColumn)),
                    {{rs("I"), postedRecNo}})
            .toString();
    const QString taxNatural = natural(sys_.Sys()[rs("FEDTXACCTI")].asString());
    // A line on the tax account is itself tax, so posting it must not set off a further
    // adjustment.
    if (postedCode.trimmed().isEmpty() || natural(postedAcct) == taxNatural)
        return;
    db::Query q(sys_.MainCon(), QStringLiteral("SELECT %1 RN, ACCT, TAXCODE, AMOUNT FROM APBtchDT WHERE REFERENCE = :R "
                                               "AND BATCH <> 'D' ORDER BY ListOrder, %1")
                                    .arg(QLatin1String(db::RecNoColumn)));
    q.setParam(rs("R"), (*invoices_)[rs("REFERENCE")].asString());
    q.open();
    // A blank kept code, as on a new line, means there is no earlier tax to take out, so that half
    // counts as done.
    bool reduced = keptTaxCode_.trimmed().isEmpty(), raised = false;
    // Only the first tax line matching each code is changed, in list order, and the loop ends once
    // both halves are done.
    for (; !q.eof() && !(reduced && raised); q.next()) {
        if (natural(q[rs("ACCT")].asString()) != taxNatural)
            continue;
        const QString code = q[rs("TAXCODE")].asString().trimmed();
        db::Money amount = q[rs("AMOUNT")].asMoney();
        bool changed = false;
        if (!reduced && code == keptTaxCode_.trimmed()) {
            amount -= cents(keptLineAmount_.multipliedBy(rateOf(keptTaxCode_) / 100.0));
            reduced = changed = true;
        }
        if (!raised && code == postedCode.trimmed()) {
            amount += cents(postedAmount.multipliedBy(rateOf(postedCode) / 100.0));
            raised = changed = true;
        }
        if (changed) {
            Con().execute(QStringLiteral("UPDATE APBtchDT SET AMOUNT = :A WHERE %1 = :I").arg(QLatin1String(db::RecNoColumn)),
                          {{rs("A"), QVariant::fromValue(cents(amount))}, {rs("I"), q[rs("RN")].asLargeInt()}});
        }
    }
    // The new sum, the line being posted included.
    const QString ref = (*invoices_)[rs("REFERENCE")].asString();
    // The updates above went straight to the table, so the running total is read back from there.
    // The posted values then become the base for the next change.
    linesTotal_ = moneyOf(Con().scalar(rs("SELECT SUM(AMOUNT) FROM APBtchDT WHERE REFERENCE = :R AND BATCH <> 'D'"),
                                       {{rs("R"), ref}}));
    keptLineAmount_ = postedAmount;
    keptTaxCode_ = postedCode;
}

void TInvBatchRules::writePromptPayEntries()
{
    const db::DataSet &inv = *invoices_;
    const QString ref = inv[rs("REFERENCE")].asString();
    // Old entries go first, so the method can run again after each change, and a zero discount
    // leaves none behind. It opens no transaction of its own.
    Con().execute(rs("DELETE FROM APPromptPay WHERE REFERENCE = :R"), {{rs("R"), ref}});
    const db::Money discount = inv[rs("DISCOUNT")].asMoney();
    if (discount.isZero())
        return;
    const TDiscountSplit split = SplitDiscount(discount, sys_.Sys()[rs("FEDTAX")].asFloat());
    const QString desc = (QLatin1String(kDiscountText) + inv[rs("INVNO")].asString().trimmed()).left(40);
    const QString defaultCode = sys_.DefaultGSTCode();
    const QString control = sysAccount("APACCT");
    // Two balanced pairs: the net and the tax part are each debited to their own account and
    // credited to the control account, so debits equal credits for any split.
    const struct {
        db::Money amount;
        QString acct, drcr;
        QVariant taxCode;
    } rows[] = {{split.net, sysAccount("APDiscountAcct"), rs("D"), defaultCode},
                {split.net, control, rs("C"), QVariant()},
                {split.tax, sysAccount("FEDTXACCTI"), rs("D"), defaultCode},
                {split.tax, control, rs("C"), QVariant()}};
    for (const auto &r : rows)
        Con().execute(rs("INSERT INTO APPromptPay (AMOUNT, [DESC], REFERENCE, DRCR, ACCT, TAXCODE) "
                         "VALUES (:A, :D, :R, :C, :T, :X)"),
                      {{rs("A"), QVariant::fromValue(r.amount)},
                       {rs("D"), desc},
                       {rs("R"), ref},
                       {rs("C"), r.drcr},
                       {rs("T"), r.acct},
                       {rs("X"), r.taxCode}});
}

void TInvBatchRules::ClearLines()
{
    if (!lines_)
        return;
    // An open line is dropped rather than stored, since its invoice is about to lose all its
    // lines.
    CancelLine();
    deleting_ = generating_ = true;
    // The guard resets both flags even when the delete throws; a flag left on would switch off the
    // line checks for later typing.
    const auto done = qScopeGuard([this] { deleting_ = generating_ = false; });
    {
        db::Transaction tx(Con());
        const QString ref = (*invoices_)[rs("REFERENCE")].asString();
        Con().execute(rs("DELETE FROM APBtchDT WHERE REFERENCE = :R"), {{rs("R"), ref}});
        deleteLineRows(ref);
        markUnprinted(false);
        commit(tx);
    }
    lines_->refresh();
    sumLines();
    // Marks the tax question as open again. LinesPending reports it once the invoice, put into
    // edit here, is back in browse.
    linesPending_ = true;
    invoices_->edit();
}

void TInvBatchRules::setInvoiceQuietly(const std::function<void(db::DataSet &)> &set)
{
    // The form's own values: the amount's checks and the totals' bookkeeping
    // stand aside, the stored row still passes beforePost.
    changingAmount_ = true;
    settingDefaults_ = true;
    const auto done = qScopeGuard([this] { changingAmount_ = settingDefaults_ = false; });
    // An invoice already in edit or insert keeps its pending values, and they are posted together
    // with the ones set here.
    if (invoices_->state() == db::DataSetState::Browse)
        invoices_->edit();
    set(*invoices_);
    db::Transaction tx(Con());
    invoices_->post();
    commit(tx);
}

void TInvBatchRules::appendLine(const QString &acct, const QString &desc, db::Money amount, const QString &taxCode,
                                bool post)
{
    lines_->append();
    db::DataSet &l = *lines_;
    l[rs("ACCT")].setAsString(acct);
    l[rs("DESC")].setAsString(desc.left(40));
    l[rs("AMOUNT")].setAsMoney(amount);
    // An empty code leaves the field as the append set it.
    if (!taxCode.isEmpty())
        l[rs("TAXCODE")].setAsString(taxCode);
    if (post)
        PostLine();
}

// Opens the line for the part still to be expensed and leaves it unposted for the clerk. The
// vendor's own account is offered only if it exists and is not a header account.
void TInvBatchRules::openExpenseLine(db::Money amount, const QString &taxCode)
{
    const db::DataSet &inv = *invoices_;
    lines_->append();
    db::DataSet &l = *lines_;
    l[rs("DESC")].setAsString(inv[rs("DESC")].asString());
    l[rs("AMOUNT")].setAsMoney(amount);
    if (!taxCode.isEmpty())
        l[rs("TAXCODE")].setAsString(taxCode);
    const TVendor *v = vendor(inv[rs("ID")].asString());
    if (v && !natural(v->acct).isEmpty()) {
        const QVariantList row =
            Con().row(rs("SELECT HEADER FROM ACCT WHERE UPPER(ACCT) = :A"), {{rs("A"), v->acct.toUpper()}});
        if (!row.isEmpty() && !row.value(0).toBool()) {
            const AccountLayout layout = AccountLayout::Of(sys_);
            // With several entities, the vendor's cost centre and natural account are kept and the
            // entity is replaced by the invoice's.
            const QString acct = multiAcct_ ? BuildFullAccount(layout, invoiceEntity(), CostCentreOfAccount(layout, v->acct),
                                                               AccountOfAccount(layout, v->acct))
                                            : v->acct;
            db::Field &f = l[rs("ACCT")];
            ledgers::SetUnchecked(f, [&] { f.setAsString(acct); });
        }
    }
    // The open line starts as the kept line: posting it unchanged moves no tax.
    keptLineAmount_ = amount;
    keptTaxCode_ = l[rs("TAXCODE")].asString();
    editingLine_ = false;
}

// Discount lines are negative because the lines must reach BAL, not AMT. With AMT 115.00 and a
// discount of 11.50 split into 10.00 and 1.50, tax of 15.00 and expense of 100.00 give 115.00 -
// 11.50 = 103.50.
void TInvBatchRules::addPromptPaymentLines()
{
    const TDiscountSplit split =
        SplitDiscount((*invoices_)[rs("DISCOUNT")].asMoney(), sys_.Sys()[rs("FEDTAX")].asFloat());
    if (split.net.isZero())
        return;
    const QString desc = QLatin1String(kDiscountText) + (*invoices_)[rs("INVNO")].asString().trimmed();
    appendLine(sysAccount("APDiscountAcct"), desc, -split.net, QString(), true);
    appendLine(sysAccount("FEDTXACCTI"), desc, -split.tax, QString(), true);
}

void TInvBatchRules::addTaxLines(bool openLine)
{
    addPromptPaymentLines();
    const db::Money amt = (*invoices_)[rs("AMT")].asMoney();
    const db::Money tax = TaxOfInclusive(amt, sys_.Sys()[rs("FEDTAX")].asFloat());
    const QString taxAcct = sysAccount("FEDTXACCTI");
    appendLine(taxAcct,
               QLatin1String(kTaxText) + EntityOfAccount(AccountLayout::Of(sys_), taxAcct) + rs(" for Inv : ") +
                   (*invoices_)[rs("INVNO")].asString().trimmed(),
               tax, QString(), true);
    // FullInv is posted before the expense line opens, so the invoice is not being stored while a
    // line is still unposted.
    setInvoiceQuietly([&](db::DataSet &inv) { inv[rs("FullInv")].setAsMoney(amt); });
    if (openLine)
        openExpenseLine(amt - tax, QString());
}

void TInvBatchRules::addWithholdingLines()
{
    // The amount is read before anything is written, because AMT is lowered further down and the
    // tax and expense must come from the full figure.
    const db::Money amt = (*invoices_)[rs("AMT")].asMoney();
    addTaxLines(false);
    const db::Money tax = TaxOfInclusive(amt, sys_.Sys()[rs("FEDTAX")].asFloat());
    const db::Money expense = amt - tax;
    const db::Money withheld = -cents(expense.multipliedBy(sys_.Sys()[rs("WHOLDTAXPC")].asFloat() / 100.0));
    const QString acct = sysAccount("WHOLDTAXGL");
    appendLine(acct, QLatin1String(kWithholdingText) + acct, withheld, sys_.ZeroGSTCode(), true);
    setInvoiceQuietly([&](db::DataSet &inv) {
        inv[rs("FullInv")].setAsMoney(amt);
        inv[rs("AMT")].setAsMoney(amt + withheld);
    });
    openExpenseLine(expense, QString());
}

// Writes no tax line and opens no expense line; only the discount lines are added, if there is a
// discount.
void TInvBatchRules::addNoTaxLines()
{
    const db::Money amt = (*invoices_)[rs("AMT")].asMoney();
    setInvoiceQuietly([&](db::DataSet &inv) { inv[rs("FullInv")].setAsMoney(amt); });
    addPromptPaymentLines();
}

void TInvBatchRules::addBookingLine(const QString &bookingId)
{
    const QVariantList b = Con().row(rs("SELECT BEGDATE, ENDDATE, STARTTIME, FINISHTIME, OEINV, OEDT FROM Booking WHERE ID = :I"),
                                     {{rs("I"), bookingId}});
    const TVendor *v = vendor((*invoices_)[rs("ID")].asString());
    if (b.isEmpty() || !v)
        return;
    // Both end dates count, so the 3rd to the 5th is 3 days. Times of 540 and 1020 give 8 hours,
    // and at an hourly rate of 50.00 the amount is 50.00 x 8 x 3 = 1200.00.
    const qint64 days = b.value(0).toDate().daysTo(b.value(1).toDate()) + 1;
    const double hours = (b.value(3).toDouble() - b.value(2).toDouble()) / 60.0;
    const db::Money amount = cents(db::Money::fromDouble(v->hourlyRate).multipliedBy(hours * double(days)));
    const bool invoiced = !b.value(4).isNull() && !b.value(4).toString().isEmpty();
    setInvoiceQuietly([&](db::DataSet &inv) {
        inv[rs("FullInv")].setAsMoney(amount);
        inv[rs("AMT")].setAsMoney(amount);
        // A booking already invoiced supplies the invoice number itself, as document type, colon
        // and number.
        if (invoiced)
            inv[rs("INVNO")].setAsString(b.value(5).toString() + rs(":") + b.value(4).toString().trimmed());
    });
    openExpenseLine(amount, sys_.ZeroGSTCode());
    db::DataSet &l = *lines_;
    if (invoiced)
        l[rs("DESC")].setAsString((GetDocName(b.value(5).toString()) + rs(" : ") + b.value(4).toString().trimmed()).left(40));
    l[rs("BookingID")].setAsString(bookingId);
    keptTaxCode_ = l[rs("TAXCODE")].asString();
}

void TInvBatchRules::ApplyTaxAnswer(TaxChoice choice, bool hasLink, const QString &bookingId, const QString &poNumber)
{
    if (!lines_ || invoices_->isEmpty())
        return;
    // Pending edits are settled before the vendor and the amount are read, since every branch
    // below works from the stored invoice.
    lines_->checkBrowseMode();
    invoices_->checkBrowseMode();
    linesPending_ = false;
    const bool service = VendorService(), booking = FromBooking(), contractor = VendorContractor();
    const bool link = !service && hasLink;
    // HasPO is stored before any line is written because checkAccount reads it to decide whether
    // an inventory account is allowed. A service vendor is never linked.
    setInvoiceQuietly([&](db::DataSet &inv) { inv[rs("HasPO")].setAsBoolean(link); });
    {
        generating_ = true;
        const auto done = qScopeGuard([this] { generating_ = false; });
        // The order of the branches matters: a linked booking comes first, then a plain order
        // link, then the answer itself. A withholding answer for a vendor that is not a contractor
        // falls through to the ordinary tax lines.
        if (booking && link) {
            if (!bookingId.isEmpty())
                addBookingLine(bookingId);
        } else if (!service && !contractor && !booking && link) {
            // The purchase-order matching writes the lines; nothing to do
            // here until it has run (see the answer table).
            Q_UNUSED(poNumber);
        } else if (choice == TaxChoice::NoTax) {
            addNoTaxLines();
        } else if (choice == TaxChoice::Withholding && contractor && !booking && !service) {
            addWithholdingLines();
        } else {
            addTaxLines(true);
        }
    }
    sumLines();
    // Browse state means no expense line was left open. Only then can the lines be re-read without
    // disturbing one, and the discount entries written if the invoice already balances.
    if (lines_->state() == db::DataSetState::Browse) {
        lines_->refresh();
        lines_->last();
        sumLines();
        if (Remaining().isZero() && InvoiceHasLines()) {
            db::Transaction tx(Con());
            writePromptPayEntries();
            commit(tx);
        }
    }
}

void TInvBatchRules::LinesRewritten()
{
    if (lines_)
        lines_->refresh();
    sumLines();
}

// Works as a switch: a line that has a stock order loses it, and one without asks pick for a
// number. A line with a job number is refused, and a cancelled pick leaves the fields as they
// were.
void TInvBatchRules::ToggleStockPO(const std::function<bool(QString &)> &pick)
{
    if (!lines_ || lines_->isEmpty())
        return;
    db::Query &l = *lines_;
    if (!l[rs("JOBNO")].asString().trimmed().isEmpty())
        throw EZarnException(6237, {1});
    if (l.state() == db::DataSetState::Browse)
        l.edit();
    if (!l[rs("STOCKPO")].asString().trimmed().isEmpty()) {
        l[rs("STOCKPO")].clear();
        return;
    }
    QString number;
    if (!pick || !pick(number) || number.trimmed().isEmpty())
        return;
    // STOCKPO has to be set before the account, because checkAccount refuses the holding account
    // on a line without a stock order.
    l[rs("STOCKPO")].setAsString(number.trimmed());
    // Paid through the goods-received holding account, by the account rules.
    l[rs("ACCT")].setText(sysAccount("APHoldAcct"));
}

} // namespace zarn::ap
