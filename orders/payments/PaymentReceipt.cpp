// Counter payments: the receipt form, the batch it writes to and the printing.

#include "zarn/orders/PaymentReceipt.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/OrderUserContext.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

namespace zarn::orders {

namespace {

QString rs(const char *s) { return QString::fromLatin1(s); }

QVariant moneyValue(db::Money m) { return QVariant::fromValue(m); }

// Holds the reprint callback in a function-local static, shared by all receipt forms of the
// process. It stays empty until SetReprintCall fills it, so the Reprint button tests it before
// calling.
std::function<void(const QString &)> &reprintCall()
{
    static std::function<void(const QString &)> call;
    return call;
}

// The PAYDET rows already recorded against a document, and the prompt-
// payment discount still open on an AR reference.
db::Money recordedOnDocument(db::Connection &con, const QString &number, const QString &type)
{
    db::Query q(con.shared_from_this(),
                rs("SELECT D.InvNo, SUM(D.PDToday) Paid, SUM(D.Discount) Discount FROM PayDet D "
                   "WHERE D.InvNo = :N AND OEDT = :T GROUP BY InvNo"));
    q.setParam(rs("N"), number);
    q.setParam(rs("T"), type);
    q.open();
    if (q.isEmpty())
        return {};
    // A discount settles the document as money does: 95.00 paid with 5.00 discount counts as
    // 100.00.
    return q[rs("Paid")].asMoney() + q[rs("Discount")].asMoney();
}

// The deposits given to a document that is not posted yet and not used
// elsewhere, as its printed document lists them.
db::Money depositsOnDocument(db::Connection &con, const QString &customerID, const QString &number, const QString &type)
{
    // BAL = AMT picks deposits of which nothing has been used: one of 20.00 with 15.00 left is
    // left out whole, not counted as 15.00.
    db::Query q(con.shared_from_this(), rs("SELECT SUM(AMT) Given FROM AR WHERE ID = :I AND INVNO = :N AND OEDT = :T "
                                           "AND [TYPE] = 'UN' AND BAL = AMT"));
    q.setParam(rs("I"), customerID);
    q.setParam(rs("N"), number);
    q.setParam(rs("T"), type);
    q.open();
    return q.isEmpty() ? db::Money() : q[rs("Given")].asMoney();
}

// Debits less credits on the reference: a debit of 10.00 and a credit of 4.00 leave 6.00 open.
db::Money promptPayOpen(db::Connection &con, const QString &reference)
{
    db::Query q(con.shared_from_this(),
                rs("SELECT SUM(Debit) - SUM(Credit) Total FROM ARPromptPay WHERE Reference = :Reference"));
    q.setParam(rs("Reference"), reference);
    q.open();
    return q.isEmpty() ? db::Money() : q[rs("Total")].asMoney();
}

struct TPostedInvoice {
    bool found = false;
    QString reference;
    db::Money balance;
    QDate due;
};

// Finding no IN row is a normal answer reported through found, not an exception; the reference is
// then empty, the balance zero and the due date invalid.
TPostedInvoice postedInvoice(db::Connection &con, const QString &customerID, const QString &number)
{
    TPostedInvoice r;
    db::Query q(con.shared_from_this(),
                rs("SELECT REFERENCE, BAL, Due FROM AR WHERE ID = :I AND INVNO = :N AND [TYPE] = 'IN'"));
    q.setParam(rs("I"), customerID);
    q.setParam(rs("N"), number);
    q.open();
    if (!q.isEmpty()) {
        r.found = true;
        r.reference = q[rs("REFERENCE")].asString();
        r.balance = q[rs("BAL")].asMoney();
        r.due = q[rs("Due")].asDate();
    }
    return r;
}

QString logonUser()
{
    if (IOrderUserContext *c = ProgramUserContext())
        return c->UserName();
    return CurrentModuleUser().userName;
}

// Unlocks the batch row however recording ends.
struct BatchHold {
    // Points at the caller's table without owning it. Null means no existing batch was taken,
    // which RecordCounterPayment also reads as the sign to create one.
    db::Table *table = nullptr;
    ~BatchHold()
    {
        if (table && table->state() == db::DataSetState::Edit) {
            // This can run while another exception unwinds the stack; a second one leaving the
            // destructor would end the program.
            try {
                table->cancel();
            } catch (...) {
            }
        }
    }
};

} // namespace

// Finds the first period, in PERIOD order, whose dates contain the day, both ends included. If
// none fits or the read fails, ARPERIOD from the system record is the answer, so a failed query is
// not reported here.
QString CurrentARPeriod(TdmSys &sys, const QDate &day)
{
    try {
        db::Query q(sys.MainCon(), rs("SELECT PERIOD, START, [END] FROM PERIODS ORDER BY PERIOD"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const QString period = q[rs("PERIOD")].asString();
            // Periods whose text ends in 13 are passed over even when their dates contain the day.
            if (period.trimmed().endsWith(rs("13")))
                continue;
            const QDate start = q[rs("START")].asDate(), end = q[rs("END")].asDate();
            if (start.isValid() && end.isValid() && start <= day && day <= end)
                return period;
        }
    } catch (const std::exception &) {
    }
    return sys.Sys()[rs("ARPERIOD")].asString();
}

namespace {

// Reports the accepted range, from one cent to kLargestPayment, in the given price format. It
// never returns, which PaymentAmount and CheckPaidAmount count on: neither has a path of its own
// for after the call.
[[noreturn]] void refuseAboveLargest(const QString &priceFormat)
{
    const auto shown = [&](db::Money m) { return db::formatValue(db::FieldType::Money, moneyValue(m), priceFormat); };
    throw EZarnException(6048, {}, {shown(db::Money::fromRaw(db::Money::Scale / 100)), shown(kLargestPayment),
                                    LoadZarnResString(6)});
}

} // namespace

// Rounds to cents before judging the size, so what is tested is what gets stored: 0.004 becomes
// 0.00 and is refused, 0.006 becomes 0.01 and passes. kLargestPayment itself is still accepted.
db::Money PaymentAmount(db::Money amount, const QString &priceFormat)
{
    const db::Money cents = amount.rounded(2);
    if (cents <= db::Money())
        throw EZarnException(6106, {6});
    if (cents > kLargestPayment)
        refuseAboveLargest(priceFormat);
    return cents;
}

// Turns typed text into a payment: parse, round through PaymentAmount, then compare with what is
// owed. The result can differ from the text in its decimals, which the form then corrects through
// showPaid. With checkOwed false, owed is ignored.
db::Money CheckPaidAmount(const QString &text, bool checkOwed, db::Money owed, const QString &priceFormat)
{
    // The one parse of typed amounts: one far beyond what money holds (1e15,
    // 1e308) is out of range, not nothing.
    const db::TypedAmount typed = db::typedAmount(text, kLargestPayment);
    switch (typed.fault) {
    case db::TypedFault::NotANumber:
        throw EZarnException(6087);
    case db::TypedFault::OutOfRange:
        // A huge negative number is below the range, not above it, so it gets the same message as
        // an amount too small.
        if (!typed.negative)
            refuseAboveLargest(priceFormat);
        throw EZarnException(6106, {6});
    case db::TypedFault::BelowSmallest:
        throw EZarnException(6106, {6});
    case db::TypedFault::None:
        break;
    }
    const db::Money amount = PaymentAmount(typed.value, priceFormat);
    // The rounded amount is compared, and paying exactly what is owed is allowed: with 50.00 owed,
    // 50.004 passes as 50.00 and 50.01 is refused.
    if (checkOwed && amount > owed)
        throw EZarnException(6347, {}, {db::formatValue(db::FieldType::Money, moneyValue(owed), priceFormat)});
    return amount;
}

// Documents that are not posted invoices are counted from their total, less deposits and recorded
// payments. Posted invoices are counted from the ledger balance, less recorded payments and any
// open prompt-payment discount; the total argument plays no part there.
TOwed DocumentOwed(db::Connection &con, const QString &customerID, const QString &number, const QString &type,
                   bool posted, db::Money total, const QDate &today)
{
    TOwed r;
    if (type.trimmed() != QLatin1String("I") || !posted) {
        // What the printed document lists under its total: deposits given to
        // it and payments recorded against it.
        r.owed = total - depositsOnDocument(con, customerID, number, type) - recordedOnDocument(con, number, type);
        // With a total of 100.00, a 20.00 deposit and 30.00 recorded, 50.00 is owed. Due date and
        // discount stay at their defaults.
        return r;
    }
    const TPostedInvoice ar = postedInvoice(con, customerID, number);
    // Without a ledger row the count starts from zero, so with nothing recorded the result is 0.00
    // and no payment passes checkStillOwed.
    if (ar.found) {
        r.owed = ar.balance;
        r.due = ar.due;
        // The due day itself still earns the discount; from the next day promptPay stays zero.
        if (r.due.isValid() && today <= r.due)
            r.promptPay = promptPayOpen(con, ar.reference);
    }
    // A balance of 100.00 with 30.00 recorded and 5.00 of open discount leaves 65.00; once the due
    // date has passed the same invoice owes 70.00.
    r.owed = r.owed - recordedOnDocument(con, number, type) - r.promptPay;
    return r;
}

// Accepts one or two month digits, a slash and a four-digit year, with blanks around them. A card
// is good through its whole expiry month: in June 2025, 6/2025 passes and 5/2025 is refused. Empty
// text fails as a wrong format.
void CheckCardExpiry(const QString &text, const QDate &today)
{
    static const QRegularExpression shape(rs("^\\s*(\\d{1,2})\\s*/\\s*(\\d{4})\\s*$"));
    const auto m = shape.match(text);
    const int month = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (!m.hasMatch() || month < 1 || month > 12)
        throw EZarnException(6023, {}, {rs("MM/YYYY")});
    const int year = m.captured(2).toInt();
    if (year < today.year() || (year == today.year() && month < today.month()))
        throw EZarnException(6362, {303});
}

// Drops blanks, dashes and other non-digits before counting, so 1111 2222 3333 4444 gives 4444.
// With fewer than four digits, those there are come back. RecordCounterPayment stores this in
// place of the number typed.
QString CardNumberLastFour(const QString &number)
{
    QString digits;
    for (QChar c : number)
        if (c.isDigit())
            digits += c;
    return digits.right(4);
}

namespace {

// Inside the recording's unit: holds the document's row until the unit
// ends, so that another counter's payment against it waits for this one (or
// this one for it), and reads what is owed after any payment that came first.
void checkStillOwed(db::Connection &con, const TReceiptPayment &p, db::Money amount, const QString &priceFormat)
{
    const db::Params key{{rs("N"), p.docNumber}, {rs("T"), p.docType}, {rs("I"), p.customerID}};
    // The update changes no value; it locks the row inside the caller's transaction and counts it.
    // Any count but one means the document is no longer there for this customer. It must come
    // before the reads below, or two counters could both see the same amount owed.
    if (con.execute(rs("UPDATE OE SET ID = ID WHERE NUMBER = :N AND [TYPE] = :T AND ID = :I"), key) != 1)
        throw EZarnException(kDocumentGoneMessage);
    db::Query doc(con.shared_from_this(),
                  rs("SELECT POSTED, SUBTOTAL, FEDTAX FROM OE WHERE NUMBER = :N AND [TYPE] = :T AND ID = :I"));
    for (auto it = key.begin(); it != key.end(); ++it)
        doc.setParam(it.key(), it.value());
    doc.open();
    const TOwed now = DocumentOwed(con, p.customerID, p.docNumber, p.docType, doc[rs("POSTED")].asBoolean(),
                                   doc[rs("SUBTOTAL")].asMoney() + doc[rs("FEDTAX")].asMoney(), p.today);
    // Two counters each take 60.00 on an invoice with 100.00 owed: the first passes, the second
    // waits, then finds 40.00 owed and is refused with that figure.
    if (amount > now.owed)
        throw EZarnException(kOwedChangedMessage, {},
                             {db::formatValue(db::FieldType::Money, moneyValue(now.owed), priceFormat)});
}

} // namespace

// Holds today's batch or plans a new one, takes the numbers, settles the ledger reference, then
// writes the batch, PAYMENTS and PAYDET rows in one transaction. The batch lock is taken before
// the transaction opens and released after the commit, when hold goes out of scope.
TRecordedPayment RecordCounterPayment(TdmSys &sys, const TReceiptPayment &p)
{
    const QString priceFormat = sys.GetPriceDisplayFormat();
    // Checked outside the try block, so the refusals of PaymentAmount reach the caller with their
    // own numbers and are not wrapped as 6095.
    const db::Money amount = PaymentAmount(p.amount, priceFormat);
    db::ConnectionPtr con = sys.MainCon();
    TRecordedPayment r;
    const bool perUser = sys.Sys()[rs("USEUSRNMPY")].asBoolean();
    const bool genReceipt = sys.Sys()[rs("GENRECEIPT")].asBoolean();
    const QString user = p.userName.trimmed().toUpper();
    db::Table batches(con, rs("BATCHTTL"));
    // Declared after batches so that it is destroyed first, while the table it points at still
    // exists.
    BatchHold hold;
    QString period;
    QDate batchDate = p.today;
    try {
        // The latest "PA" batch of today that can be held (and, per user,
        // carries the user's name); a batch another user holds is passed over.
        batches.setIndexName(rs("PK_BATCH"));
        batches.setFilter(rs("BATCHTYPE = 'PA'"));
        batches.setFiltered(true);
        batches.open();
        for (batches.last(); !batches.bof() && !batches.isEmpty(); batches.prior()) {
            // The walk goes backwards from the last PA batch and ends at the first one of another
            // date, so a payment never joins a batch from another day.
            if (batches[rs("DATE")].asDate() != p.today)
                break;
            if (perUser && batches[rs("DESC")].asString().trimmed() != user)
                continue;
            try {
                batches.edit();
            } catch (const db::RecordLockedError &) {
                continue;
            }
            hold.table = &batches;
            break;
        }
        TSysNumbers numbers = SysNumbers();
        // A held batch brings its own period, which may differ from the one today falls in; a new
        // batch gets the period of today.
        if (hold.table) {
            r.batch = batches[rs("BATCH")].asString();
            period = batches[rs("PERIOD")].asString();
        } else {
            r.newBatch = true;
            r.batch = numbers.NextBatchNumber(8);
            period = CurrentARPeriod(sys, p.today);
        }
        r.reference = numbers.NextReference(6);
        // With generated receipts p.receiptNo is ignored; the form then passes the placeholder
        // text shown in its box.
        r.receiptNo = genReceipt ? NumberText(numbers.TakeSysNumber(rs(counters::Receipt.field),
                                                                    counters::Receipt.limit),
                                              9)
                                 : p.receiptNo.trimmed();

        // A posted invoice of the current receivables period is paid through
        // its own AR reference; everything else gets a new one.
        const bool document = !p.docNumber.trimmed().isEmpty();
        QString entity;
        bool posted = false;
        if (document) {
            db::Query doc(con, rs("SELECT POSTED, ENTITY FROM OE WHERE NUMBER = :N AND [TYPE] = :T"));
            doc.setParam(rs("N"), p.docNumber);
            doc.setParam(rs("T"), p.docType);
            doc.open();
            if (!doc.isEmpty()) {
                posted = doc[rs("POSTED")].asBoolean();
                entity = doc[rs("ENTITY")].asString().trimmed();
            }
        }
        // The period compared is that of the batch, not of the invoice. When it is not ARPERIOD
        // the payment gets a new reference and fromPosted stays false, even if the invoice has a
        // ledger row.
        if (document && posted && period == sys.Sys()[rs("ARPERIOD")].asString()) {
            const TPostedInvoice ar = postedInvoice(*con, p.customerID, p.docNumber);
            if (ar.found) {
                r.arRef = ar.reference;
                r.fromPosted = true;
            }
        }
        if (!r.fromPosted)
            r.arRef = numbers.NextReference(6);
        // No document, a document not found and one with a blank entity all end here with the
        // first entity in ENTITY order.
        if (entity.isEmpty())
            entity = con->scalar(rs("SELECT TOP 1 ENTITY FROM ENTITY ORDER BY ENTITY")).toString();
        const bool holding =
            con->scalar(rs("SELECT UseHolding FROM PAYOPS WHERE [TYPE] = :T"), {{rs("T"), p.payType}}).toBool();
        const bool card = p.payType == QLatin1String("R"), cheque = p.payType == QLatin1String("C");
        const bool typed = p.docType == QLatin1String("O") || p.docType == QLatin1String("I");

        db::Transaction tx(*con);
        // Runs first in the transaction, so a refusal comes before any row is written. A payment
        // on account has no document to lock and no limit from an amount owed.
        if (document)
            checkStillOwed(*con, p, amount, priceFormat);
        if (r.newBatch) {
            // A new batch starts with this payment as its total. In per-user mode DESC gets the
            // user's name, where the search above will look for it at the next payment.
            con->execute(rs("INSERT INTO BATCHTTL (BATCH, TOTAL, DEBITS, CREDITS, [DATE], BATCHTYPE, PERIOD, CLOSING, "
                            "PRNJRNL, [DESC]) VALUES (:B, :A, :Z, :Z, :D, 'PA', :P, FALSE, FALSE, :U)"),
                         {{rs("B"), r.batch}, {rs("A"), moneyValue(amount)}, {rs("Z"), moneyValue({})},
                          {rs("D"), p.today}, {rs("P"), period}, {rs("U"), perUser ? user : QString()}});
        } else {
            batchDate = batches[rs("DATE")].asDate();
            // A NULL total counts as zero, and PRNJRNL goes back to FALSE with each added payment.
            // An update that hits no row means the batch is gone; the 6006 raised here reaches the
            // caller wrapped as 6095.
            if (con->execute(rs("UPDATE BATCHTTL SET TOTAL = IFNULL(TOTAL, 0) + :A, PRNJRNL = FALSE WHERE BATCH = :B"),
                             {{rs("A"), moneyValue(amount)}, {rs("B"), r.batch}}) != 1)
                throw EZarnException(6006, {374});
        }
        // Numbers go on from the highest used, not from the count: after 1, 2 and 5 comes 6, and
        // an empty batch starts at 1.
        const int listOrder =
            con->scalar(rs("SELECT IFNULL(MAX(ListOrder), 0) FROM PAYMENTS WHERE BATCH = :B"), {{rs("B"), r.batch}})
                .toInt() +
            1;
        // Several columns hold other things than their names suggest: [CHECK] takes the receipt
        // number for all methods, and [NAME] the PAYOPSDET key of the bank or card, NULL for other
        // methods. Of a card number the last four digits are stored.
        con->execute(rs("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, [TYPE], [CHECK], AMOUNT, [DATE], ENTITY, [NAME], "
                        "ACC, ACCNAME, EXPYDATE, HOLD, ListOrder) "
                        "VALUES (:B, :R, :I, :T, :C, :A, :D, :E, :K, :ACC, :ACN, :X, :H, :L)"),
                     {{rs("B"), r.batch},
                      {rs("R"), r.reference},
                      {rs("I"), p.customerID},
                      {rs("T"), p.payType},
                      {rs("C"), r.receiptNo},
                      {rs("A"), moneyValue(amount)},
                      {rs("D"), batchDate},
                      {rs("E"), entity},
                      {rs("K"), (card || cheque) && p.detailKey ? QVariant(*p.detailKey) : QVariant()},
                      {rs("ACC"), card ? CardNumberLastFour(p.acc) : cheque ? p.acc : QString()},
                      {rs("ACN"), card || cheque ? p.accName : QString()},
                      {rs("X"), card ? p.expiry.trimmed() : QString()},
                      {rs("H"), holding},
                      {rs("L"), listOrder}});
        // One detail row per payment, so its ListOrder is fixed at 1. DISCOUNT is written as zero
        // even when a prompt-payment discount is open; DocumentOwed has already taken that one off
        // the amount owed.
        con->execute(rs("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, ListOrder) "
                        "VALUES (:R, :AR, :N, :A, :Z, :F, :T, 1)"),
                     {{rs("R"), r.reference},
                      {rs("AR"), r.arRef},
                      {rs("N"), typed ? p.docNumber : QString()},
                      {rs("A"), moneyValue(amount)},
                      {rs("Z"), moneyValue({})},
                      {rs("F"), r.fromPosted},
                      {rs("T"), typed ? p.docType : QString()}});
        // An optional hook that runs with all rows written but not yet committed; an exception
        // from it skips the commit and is reported like a failed write.
        if (p.beforeCommit)
            p.beforeCommit();
        tx.commit();
    } catch (const EZarnException &e) {
        // These three pass through unchanged: the form looks for kOwedChangedMessage to refresh
        // the amount, and a 6095 is not wrapped in another. Other exceptions become 6095 with the
        // original kept inside.
        if (e.number() == 6095 || e.number() == kOwedChangedMessage || e.number() == kDocumentGoneMessage)
            throw;
        throw EZarnException(6095, {374}, {}, std::current_exception());
    } catch (const std::exception &) {
        throw EZarnException(6095, {374}, {}, std::current_exception());
    }
    return r;
}

// ---- the form -------------------------------------------------------------------

TfrmPaymentReceipt::TfrmPaymentReceipt(TdmSys &sys, const QString &customerID, const QString &docNumber,
                                       const QString &docType, QWidget *parent)
    : QDialog(parent), sys_(sys), customerID_(customerID), docNumber_(docNumber), docType_(docType)
{
    setObjectName(rs("frmPaymentReceipt"));
    setWindowTitle(rs("Customer Payment Receipt"));
    priceFormat_ = sys_.GetPriceDisplayFormat();
    genReceipt_ = sys_.Sys()[rs("GENRECEIPT")].asBoolean();
    // The order matters: openCustomer needs priceFormat_ for its fields, build reads the opened
    // query for its labels, fillBoxes fills boxes that build made, and methodChanged hides the
    // detail groups. An exception from openCustomer leaves the constructor, so no form appears.
    openCustomer();
    build();
    fillBoxes();
    methodChanged();
    CenterFormOnScreen(this);
}

TfrmPaymentReceipt::~TfrmPaymentReceipt() = default;

void TfrmPaymentReceipt::SetReprintCall(std::function<void(const QString &)> call)
{
    reprintCall() = std::move(call);
}

// Opens the query and refuses a missing or inactive customer. The query then stays open as the
// source of the labels and of the printed receipt, and owed_ holds the amount that typed payments
// are measured against.
void TfrmPaymentReceipt::openCustomer()
{
    QStringList sql{
        rs("SELECT C.ID, O.NUMBER, O.SALESMAN, O.\"DATE\", O.SHIPTO1, O.SHIPTO2, O.SHIPTO3, O.SHIPTO4, O.SHIPTO5, "
           "O.SHIPTO6,"),
        rs("O.POSTED, O.TERMS, C.COMPANY, C.FIRSTNAME, C.BUSRES, C.ADDR1, C.ADDR2, C.CITY, C.STATE, C.ZIP, "
           "C.CONTACT, C.PHONE, O.ENTITY, O.SUBTOTAL, O.FEDTAX, C.TITLE, C.ZIPCODE, C.Inactive, C.PromptPay AS "
           "HasPromptPay"),
    };
    const bool document = !docNumber_.trimmed().isEmpty() || !docType_.trimmed().isEmpty();
    // The customer with the document, OE named first so that its columns
    // (FEDTAX) are typed as the document's. On account the customer alone:
    // joining every document would give the receipt one row per document.
    sql << (document ? rs("FROM OE O RIGHT OUTER JOIN CUST C ON C.ID = O.ID")
                     : rs("FROM OE O RIGHT OUTER JOIN CUST C ON C.ID = O.ID AND O.NUMBER IS NULL"));
    sql << rs("WHERE C.ID = :ID");
    // Each optional clause has a setParam further down under the same test; the two must be
    // changed together. Being in WHERE, these clauses drop the customer's row too when no document
    // fits, which is caught after opening.
    if (!docType_.trimmed().isEmpty())
        sql << rs("AND O.TYPE = :TYPE");
    if (!docNumber_.trimmed().isEmpty())
        sql << rs("AND O.NUMBER = :NUMBER");
    qryCustInfo_ = std::make_unique<db::Query>(sys_.MainCon());
    db::Query &q = *qryCustInfo_;
    q.setSql(sql);
    q.setParam(rs("ID"), customerID_);
    if (!docType_.trimmed().isEmpty())
        q.setParam(rs("TYPE"), docType_);
    if (!docNumber_.trimmed().isEmpty())
        q.setParam(rs("NUMBER"), docNumber_);
    q.addCalculatedField(rs("CustNumDSP"), db::FieldType::String, 10);
    q.addCalculatedField(rs("CustNameDSP"), db::FieldType::String, 50);
    q.addCalculatedField(rs("InvoiceDSP"), db::FieldType::String, 10);
    q.addCalculatedField(rs("OWED"), db::FieldType::Money).displayFormat = priceFormat_;
    q.addCalculatedField(rs("TYPEDSP"), db::FieldType::String, 15);
    q.addCalculatedField(rs("Due"), db::FieldType::Date);
    q.addCalculatedField(rs("PromptPay"), db::FieldType::Money).displayFormat = priceFormat_;
    // What the receipt says is still owed once this payment is taken.
    q.addCalculatedField(rs("StillOwed"), db::FieldType::Money);
    // OWED is calculated afresh when the query is refreshed, while owed_ keeps the figure last
    // copied from it.
    q.onCalcFields = [this](db::DataSet &) { calcCustomer(*qryCustInfo_); };
    try {
        q.open();
    } catch (const std::exception &) {
        throw EZarnException(6434, {}, {}, std::current_exception());
    }
    // A given number must lead to exactly one document; none or several is refused.
    if (!docNumber_.trimmed().isEmpty() && q.recordCount() != 1)
        throw EZarnException(6006, {26});
    if (q.isEmpty())
        throw EZarnException(6006, {27});
    if (q[rs("Inactive")].asBoolean())
        throw EZarnException(6545);
    owed_ = q[rs("OWED")].asMoney();
}

void TfrmPaymentReceipt::calcCustomer(db::Query &q)
{
    q[rs("CustNumDSP")].setAsString(q[rs("ID")].asString().trimmed());
    q[rs("InvoiceDSP")].setAsString(q[rs("NUMBER")].asString().trimmed());
    const auto t = [&q](const char *f) { return q[QLatin1String(f)].asString().trimmed(); };
    // A business leads with COMPANY and follows with FIRSTNAME; for others COMPANY comes last,
    // after TITLE and FIRSTNAME.
    q[rs("CustNameDSP")].setAsString(q[rs("BUSRES")].asBoolean()
                                         ? ConcatWithSeperator({t("COMPANY"), t("FIRSTNAME")}, rs(" "))
                                         : ConcatWithSeperator({t("TITLE"), t("FIRSTNAME"), t("COMPANY")}, rs(" ")));
    const TOwed owed = DocumentOwed(*sys_.MainCon(), customerID_, q[rs("NUMBER")].asString(), docType_,
                                    q[rs("POSTED")].asBoolean(), q[rs("SUBTOTAL")].asMoney() + q[rs("FEDTAX")].asMoney(),
                                    QDate::currentDate());
    q[rs("OWED")].setAsMoney(owed.owed);
    q[rs("PromptPay")].setAsMoney(owed.promptPay);
    if (owed.due.isValid())
        q[rs("Due")].setAsDate(owed.due);
    q[rs("TYPEDSP")].setAsString(GetDocName(GetDocType(docType_)));
    // Uses the members, not OWED from this row. On the refresh before printing OWED already counts
    // the new payment: with 100.00 owed and 30.00 paid it reads 70.00, and taking paid_ off that
    // would give 40.00 instead of 70.00.
    q[rs("StillOwed")].setAsMoney(owed_ - paid_);
}

void TfrmPaymentReceipt::build()
{
    const auto label = [this](const QString &text, const char *name) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Text boxes made here report their keys and loss of focus to eventFilter and their changes of
    // text to updateOK, the setText calls in this method included.
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, &TfrmPaymentReceipt::updateOK);
        return e;
    };
    const auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    const auto row = [](QFormLayout *form, QLabel *caption, QWidget *field) {
        caption->setBuddy(field);
        field->setAccessibleName(caption->text());
        form->addRow(caption, field);
    };
    db::Query &q = *qryCustInfo_;

    // Who pays, for what, and what is still owed.
    gbReceiptFor_ = new QGroupBox(rs("Receipt For"), this);
    gbReceiptFor_->setObjectName(rs("gbReceiptFor"));
    auto *forForm = new QFormLayout(gbReceiptFor_);
    lblCustomer_ = label(q[rs("CustNumDSP")].asString() + rs("  ") + q[rs("CustNameDSP")].asString(), "lblCustomer");
    forForm->addRow(label(rs("Customer :"), "lblCustomerCaption"), lblCustomer_);
    lblDocument_ = label(docType_.trimmed().isEmpty() ? rs("Document :")
                                                      : GetDocName(GetDocType(docType_)) + rs(" :"),
                         "lblDocument");
    lblDocumentValue_ = label(q[rs("InvoiceDSP")].asString(), "lblDocumentValue");
    forForm->addRow(lblDocument_, lblDocumentValue_);
    lblOwedCaption_ = label(rs("Outstanding :"), "lblOwedCaption");
    lblOwed_ = label(OwedText(), "lblOwed");
    forForm->addRow(lblOwedCaption_, lblOwed_);
    lblDueCaption_ = label(rs("Due By :"), "lblDueCaption");
    const QDate due = q[rs("Due")].asDate();
    lblDue_ = label(due.isValid() ? due.toString(db::shortDateFormat()) : QString(), "lblDue");
    forForm->addRow(lblDueCaption_, lblDue_);
    lblPromptCaption_ = label(rs("Prompt Pay Discount :"), "lblPromptCaption");
    lblPrompt_ = label(q[rs("PromptPay")].displayText(), "lblPrompt");
    forForm->addRow(lblPromptCaption_, lblPrompt_);
    // On account there is no document to show; the due date needs a posted one, and the discount
    // line also needs the customer's HasPromptPay flag.
    const bool document = !docNumber_.trimmed().isEmpty() || !docType_.trimmed().isEmpty();
    for (QLabel *l : {lblDocument_, lblDocumentValue_, lblOwedCaption_, lblOwed_})
        l->setVisible(document);
    const bool posted = document && q[rs("POSTED")].asBoolean();
    for (QLabel *l : {lblDueCaption_, lblDue_})
        l->setVisible(posted);
    for (QLabel *l : {lblPromptCaption_, lblPrompt_})
        l->setVisible(posted && q[rs("HasPromptPay")].asBoolean());

    gbPayment_ = new QGroupBox(rs("Payment Details"), this);
    gbPayment_->setObjectName(rs("gbPaymentDetails"));
    auto *payForm = new QFormLayout(gbPayment_);
    cbPayMethod_ = combo("cbPayMethod");
    row(payForm, label(rs("Payment Method :"), "lblPayMethod"), cbPayMethod_);
    edReceiptNo_ = edit("edReceiptNo");
    row(payForm, label(rs("Receipt # :"), "lblReceiptNo"), edReceiptNo_);
    if (genReceipt_) {
        // The placeholder also keeps the box from being empty, which updateOK would take as a
        // missing receipt number. bbnOKClick puts the real number in its place.
        edReceiptNo_->setText(rs("(Auto Generated.)"));
        edReceiptNo_->setEnabled(false);
    } else {
        edReceiptNo_->setMaxLength(9);
    }
    edPaid_ = edit("edPaid");
    // Digits and the user's decimal point and group separator.
    const QString separators = QLocale().decimalPoint() + QLocale().groupSeparator();
    // The validator holds back keys as they are typed, minus signs included, but not text put in
    // by setText, so CheckPaidAmount still has to judge the result.
    edPaid_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(rs("[0-9") + QRegularExpression::escape(separators) + rs("]*")), edPaid_));
    row(payForm, label(rs("Amount Paid :"), "lblPaid"), edPaid_);

    // The detail groups: a box of choices, then text boxes of 30 characters.
    const auto group = [this](const char *title, const char *name) {
        auto *box = new QGroupBox(QLatin1String(title), this);
        box->setObjectName(QLatin1String(name));
        return std::pair{box, new QFormLayout(box)};
    };
    const auto textRow = [&](QFormLayout *form, const char *caption, const char *editName, int maxLength = 30) {
        QLineEdit *e = edit(editName);
        e->setMaxLength(maxLength);
        row(form, label(QLatin1String(caption), ""), e);
        return e;
    };
    QFormLayout *chequeForm = nullptr;
    std::tie(gbCheque_, chequeForm) = group("Cheque Details", "gbCheque");
    cbBank_ = combo("cbBank");
    row(chequeForm, label(rs("Bank :"), "lblBank"), cbBank_);
    edBranch_ = textRow(chequeForm, "Branch :", "edBranch");
    edChequeName_ = textRow(chequeForm, "Name :", "edChequeName");

    QFormLayout *cardForm = nullptr;
    std::tie(gbCard_, cardForm) = group("Credit Card Details", "gbCard");
    cbCardType_ = combo("cbCardType");
    row(cardForm, label(rs("Type :"), "lblCardType"), cbCardType_);
    edCardNo_ = textRow(cardForm, "Card # :", "edCardNo");
    edCardHolder_ = textRow(cardForm, "Card Holder :", "edCardHolder");
    // Seven characters are just enough for MM/YYYY. The validator below limits the characters;
    // CheckCardExpiry decides whether they make a valid date.
    edExpiry_ = textRow(cardForm, "Expiry Date :", "edExpiry", 7);
    edExpiry_->setPlaceholderText(rs("MM/YYYY"));
    edExpiry_->setValidator(new QRegularExpressionValidator(QRegularExpression(rs("[0-9./]*")), edExpiry_));

    const auto button = [this](int caption, const char *name) {
        auto *b = new QPushButton(LoadZarnResString(caption), this);
        b->setObjectName(QLatin1String(name));
        // In a dialog Enter would otherwise press an auto-default button; here it moves through
        // the boxes by way of eventFilter.
        b->setAutoDefault(false);
        return b;
    };
    bbnOK_ = button(2000, "bbnOK");
    bbnCancel_ = button(2001, "bbnCancel");
    bbnHelp_ = button(2003, "bbnHelp");
    bbnReprint_ = button(2155, "bbnReprint");
    connect(bbnOK_, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(bbnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnReprint_, &QPushButton::clicked, this, [this] {
        if (const auto &call = reprintCall())
            ui::runGuarded([&] { call(customerID_); });
    });
    connect(cbPayMethod_, &QComboBox::currentIndexChanged, this, &TfrmPaymentReceipt::methodChanged);
    connect(cbBank_, &QComboBox::currentIndexChanged, this, &TfrmPaymentReceipt::updateOK);
    connect(cbCardType_, &QComboBox::currentIndexChanged, this, &TfrmPaymentReceipt::updateOK);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {bbnOK_, bbnCancel_, bbnReprint_, bbnHelp_})
        buttons->addWidget(b);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(gbReceiptFor_);
    outer->addWidget(gbPayment_);
    outer->addWidget(gbCheque_);
    outer->addWidget(gbCard_);
    outer->addLayout(buttons);
    // Keeps the dialog at the size its layout asks for, so it grows and shrinks as the cheque and
    // card groups come and go.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    gbReceiptFor_->setMinimumWidth(556); // the form is 576 wide
}

QString TfrmPaymentReceipt::OwedText() const
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(owed_), priceFormat_);
}

void TfrmPaymentReceipt::fillBoxes()
{
    db::Query ops(sys_.MainCon(), rs("SELECT [TYPE], [DESC] FROM PAYOPS ORDER BY [TYPE]"));
    ops.open();
    for (ops.first(); !ops.eof(); ops.next())
        cbPayMethod_->addItem(ops[rs("DESC")].asString().trimmed(),
                              QVariant::fromValue(TPayOp{ops[rs("TYPE")].asString().trimmed()}));
    // Adding to an empty box selects the first item by itself; this undoes it, so the user has to
    // choose a method and OK stays disabled until then.
    cbPayMethod_->setCurrentIndex(-1);
    // The prompts sit at index 0 without data, so an index of 0 or less means nothing chosen;
    // checkFields, enterText and ChooseDetail rely on it.
    cbBank_->addItem(rs("(Pick Bank Name)"));
    cbCardType_->addItem(rs("(Pick Credit Card Type)"));
    db::Query dets(sys_.MainCon(), rs("SELECT [KEY], [TYPE], [DESC] FROM PAYOPSDET ORDER BY [DESC]"));
    dets.open();
    for (dets.first(); !dets.eof(); dets.next()) {
        const QString type = dets[rs("TYPE")].asString().trimmed();
        QComboBox *box = type == QLatin1String("C") ? cbBank_ : type == QLatin1String("R") ? cbCardType_ : nullptr;
        if (box)
            box->addItem(dets[rs("DESC")].asString().trimmed(),
                         QVariant::fromValue(TPayDet{dets[rs("KEY")].asInteger()}));
    }
}

// Empty when no method is selected, as the item data is then an invalid QVariant.
QString TfrmPaymentReceipt::chosenType() const
{
    const QVariant v = cbPayMethod_->currentData();
    return v.canConvert<TPayOp>() ? v.value<TPayOp>().PayType : QString();
}

bool TfrmPaymentReceipt::ChooseMethod(const QString &type)
{
    for (int i = 0; i < cbPayMethod_->count(); ++i)
        if (cbPayMethod_->itemData(i).value<TPayOp>().PayType == type) {
            cbPayMethod_->setCurrentIndex(i);
            return true;
        }
    return false;
}

// One call fills one entry. With receipt numbers typed by hand, the calls R, 1001, 50.00 and Visa
// choose the card method, then fill receipt number, amount and card type. Once all entries are
// filled, further text is dropped.
void TfrmPaymentReceipt::enterText(const QString &text)
{
    if (cbPayMethod_->currentIndex() < 0) {
        // The type letter is tried first, then the description without regard to case; if neither
        // fits, the selection stays empty.
        if (!ChooseMethod(text.trimmed().toUpper()))
            cbPayMethod_->setCurrentIndex(cbPayMethod_->findText(text.trimmed(), Qt::MatchFixedString));
        return;
    }
    const QString type = chosenType();
    QList<QWidget *> entries{edReceiptNo_, edPaid_};
    if (type == QLatin1String("C"))
        entries << cbBank_ << edBranch_ << edChequeName_;
    else if (type == QLatin1String("R"))
        entries << cbCardType_ << edCardNo_ << edCardHolder_ << edExpiry_;
    for (QWidget *w : entries) {
        if (!w->isEnabled())
            continue;
        if (auto *box = qobject_cast<QComboBox *>(w)) {
            if (box->currentIndex() <= 0) {
                // Text that matches no choice leaves the prompt selected, so the next call tries
                // this same box again.
                box->setCurrentIndex(qMax(0, box->findText(text.trimmed(), Qt::MatchFixedString)));
                return;
            }
        } else if (auto *edit = qobject_cast<QLineEdit *>(w); edit->text().isEmpty()) {
            edit->setText(text);
            return;
        }
    }
}

bool TfrmPaymentReceipt::ChooseDetail(const QString &text)
{
    const QString type = chosenType();
    QComboBox *box = type == QLatin1String("R") ? cbCardType_ : type == QLatin1String("C") ? cbBank_ : nullptr;
    const int i = box ? box->findText(text) : -1;
    // Covers three refusals at once: a method without details (-1), a text not listed (-1) and the
    // prompt line itself (0).
    if (i <= 0)
        return false;
    box->setCurrentIndex(i);
    return true;
}

// Shows the group belonging to the method and empties it first, so choosing cheque again after
// card starts with blank cheque boxes. Methods other than C and R show neither group.
void TfrmPaymentReceipt::methodChanged()
{
    const QString type = chosenType();
    gbCheque_->setVisible(false);
    gbCard_->setVisible(false);
    if (type == QLatin1String("C")) {
        cbBank_->setCurrentIndex(0);
        edBranch_->clear();
        edChequeName_->clear();
        gbCheque_->setVisible(true);
    } else if (type == QLatin1String("R")) {
        cbCardType_->setCurrentIndex(0);
        edCardNo_->clear();
        edExpiry_->clear();
        edCardHolder_->clear();
        gbCard_->setVisible(true);
    }
    adjustSize();
    if (isVisible())
        CenterFormOnScreen(this);
    updateOK();
}

bool TfrmPaymentReceipt::OKEnabled() const
{
    return bbnOK_->isEnabled();
}

void TfrmPaymentReceipt::updateOK()
{
    // build sets the text of the receipt box before the buttons exist, and that already lands
    // here.
    if (!bbnOK_)
        return;
    // Tests that entries are present, not that they are right: an amount of 0.00 enables OK and is
    // refused by checkFields.
    bbnOK_->setEnabled(cbPayMethod_->currentIndex() >= 0 && !edReceiptNo_->text().trimmed().isEmpty() &&
                       !edPaid_->text().trimmed().isEmpty());
}

// An empty amount may be left without a message, since OK is disabled then. The limit of the
// amount owed applies when the form has a document number; on account it does not.
bool TfrmPaymentReceipt::PaidLeft()
{
    updateOK();
    if (edPaid_->text().trimmed().isEmpty())
        return true;
    return ui::runGuarded(
        [&] { showPaid(CheckPaidAmount(edPaid_->text(), !docNumber_.trimmed().isEmpty(), owed_, priceFormat_)); });
}

void TfrmPaymentReceipt::showPaid(db::Money amount)
{
    const auto typed = db::typedMoney(edPaid_->text());
    // Rewrites the box if rounding changed the value: 50.004 becomes 50.00, while 50 or 50.0 stays
    // as typed.
    if (typed && *typed != amount)
        edPaid_->setText(db::shownNumber(amount.toString(2)));
}

// The refresh must come first, since it recalculates OWED; owed_ is copied from it and both labels
// follow. The next check of the typed amount then uses the new limit.
void TfrmPaymentReceipt::refreshOwed()
{
    qryCustInfo_->refresh();
    owed_ = (*qryCustInfo_)[rs("OWED")].asMoney();
    lblOwed_->setText(OwedText());
    lblPrompt_->setText((*qryCustInfo_)[rs("PromptPay")].displayText());
}

bool TfrmPaymentReceipt::ExpiryLeft()
{
    updateOK();
    return ui::runGuarded([&] { CheckCardExpiry(edExpiry_->text(), QDate::currentDate()); });
}

bool TfrmPaymentReceipt::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter acts like Tab in the text boxes, except in the amount box, where the key goes on
        // to the box itself.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched != edPaid_) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && isVisible()) {
        // A message box taking the focus is no leaving of the box, and OK
        // and Cancel check (or drop) the box themselves.
        const QWidget *next = QApplication::focusWidget();
        if ((QApplication::activeModalWidget() == this || !QApplication::activeModalWidget()) && next != bbnOK_ &&
            next != bbnCancel_) {
            // The result is not used: a bad amount is reported but the focus still moves on, and
            // checkFields tests it again on OK.
            if (watched == edPaid_)
                PaidLeft();
            else if (watched == edExpiry_ && chosenType() == QLatin1String("R"))
                ExpiryLeft();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Stops at the first problem found. On success paid_ holds the rounded amount that bbnOKClick
// records, so this has to run before the payment is put together.
bool TfrmPaymentReceipt::checkFields()
{
    const bool card = chosenType() == QLatin1String("R"), cheque = chosenType() == QLatin1String("C");
    if (card && cbCardType_->currentIndex() <= 0) {
        ui::showError(EZarnException(6360, {372}));
        return false;
    }
    if (cheque && cbBank_->currentIndex() <= 0) {
        ui::showError(EZarnException(6360, {373}));
        return false;
    }
    if (!ui::runGuarded([&] {
            paid_ = CheckPaidAmount(edPaid_->text(), !docNumber_.trimmed().isEmpty(), owed_, priceFormat_);
            showPaid(paid_);
        }))
        return false;
    if (card && !ExpiryLeft())
        return false;
    // Fails without a message, as updateOK keeps OK disabled in these cases; it guards calls that
    // do not come through the button.
    if (chosenType().isEmpty() || (!genReceipt_ && edReceiptNo_->text().trimmed().isEmpty()))
        return false;
    return true;
}

// Records, then prints, then closes, and returns true once the payment is recorded, whether or not
// the receipt came out. The printer is asked for first, so its absence stops the payment before
// anything is written.
bool TfrmPaymentReceipt::bbnOKClick()
{
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
        return false;
    }
    if (!checkFields())
        return false;
    TReceiptPayment p;
    p.customerID = customerID_;
    p.docNumber = docNumber_;
    p.docType = docType_.trimmed();
    p.payType = chosenType();
    p.receiptNo = edReceiptNo_->text();
    p.amount = paid_;
    const bool card = p.payType == QLatin1String("R"), cheque = p.payType == QLatin1String("C");
    if (card || cheque) {
        const QVariant key = (card ? cbCardType_ : cbBank_)->currentData();
        if (key.canConvert<TPayDet>())
            p.detailKey = key.value<TPayDet>().Key;
    }
    if (card) {
        p.acc = edCardNo_->text();
        p.accName = edCardHolder_->text();
        p.expiry = edExpiry_->text();
    } else if (cheque) {
        // For a cheque acc carries the name and accName the branch, and the payment row stores
        // them in ACC and ACCNAME.
        p.acc = edChequeName_->text();
        p.accName = edBranch_->text();
    }
    p.userName = logonUser();
    const bool ok = ui::runGuarded([&] {
        try {
            recorded_ = RecordCounterPayment(sys_, p);
        } catch (const EZarnException &e) {
            // Another counter was paid first: the refusal comes with what is
            // owed now, and the form keeps everything typed.
            if (e.number() == kOwedChangedMessage)
                refreshOwed();
            throw;
        }
    });
    if (!ok) {
        // Nothing was paid, so paid_ goes back to zero and StillOwed is the whole amount again at
        // the next calculation.
        paid_ = {};
        return false;
    }
    // printReceipt takes RECEIPTNO from this box, so the generated number must replace the
    // placeholder before printing.
    if (genReceipt_)
        edReceiptNo_->setText(recorded_.receiptNo.trimmed());
    paidDate_ = p.today;
    // The payment stands whatever the printing does.
    ui::runGuarded([&] { printReceipt(); });
    accept();
    return true;
}

void TfrmPaymentReceipt::printReceipt()
{
    EnsureReceiptLayouts();
    db::Query det(sys_.MainCon(), rs("SELECT * FROM PAYDET WHERE PAYREF = :R"));
    det.setParam(rs("R"), recorded_.reference);
    det.addCalculatedField(rs("PAYMETHOD"), db::FieldType::String, 35);
    det.addCalculatedField(rs("RECEIPTNO"), db::FieldType::String, 35);
    det.addCalculatedField(rs("PaidDate"), db::FieldType::Date);
    // Method, receipt number and date come from the form, not from the database, so printing has
    // to happen while the form still shows the recorded payment.
    det.onCalcFields = [this](db::DataSet &d) {
        d[rs("PAYMETHOD")].setAsString(cbPayMethod_->currentText());
        d[rs("RECEIPTNO")].setAsString(edReceiptNo_->text().trimmed());
        d[rs("PaidDate")].setAsDate(paidDate_);
    };
    det.open();
    // Recalculates the customer row with paid_ now set, which gives StillOwed its value after this
    // payment.
    qryCustInfo_->refresh();

    static const layout::TAliasMap customer{
        {rs("ID"), rs("CustID")},          {rs("NUMBER"), rs("DocNo")},       {rs("SALESMAN"), rs("Salesperson")},
        {rs("DATE"), rs("Date")},          {rs("SHIPTO1"), rs("ShipAddr1")},  {rs("SHIPTO2"), rs("ShipAddr2")},
        {rs("SHIPTO3"), rs("ShipAddr3")},  {rs("SHIPTO4"), rs("ShipAddr4")},  {rs("SHIPTO5"), rs("ShipAddr5")},
        {rs("SHIPTO6"), rs("ShipAddr6")},  {rs("TERMS"), rs("TermsOfSale")},  {rs("COMPANY"), rs("Company")},
        {rs("FIRSTNAME"), rs("FirstName")}, {rs("BUSRES"), rs("BusinessRes")}, {rs("ADDR1"), rs("CustAddr1")},
        {rs("ADDR2"), rs("CustAddr2")},    {rs("CITY"), rs("City")},          {rs("CONTACT"), rs("Contact")},
        {rs("PHONE"), rs("Phone")},        {rs("CUSTNAMEDSP"), rs("DisplayName")}, {rs("SUBTOTAL"), rs("SubTotal")},
        {rs("FEDTAX"), rs("GST")},         {rs("OWED"), rs("Owed")},          {rs("STATE"), rs("State")},
        {rs("ZIP"), rs("Area")},           {rs("ZIPCODE"), rs("ZipCode")},    {rs("TITLE"), rs("Title")},
        {rs("TYPEDSP"), rs("DocType")},
    };
    // The second connection offers the same row under slightly different names: ZIP is called Zip
    // here and Area in the first, and ZIPCODE and TITLE have no alias.
    layout::TAliasMap customer1 = customer;
    customer1[rs("ZIP")] = rs("Zip");
    customer1.remove(rs("ZIPCODE"));
    customer1.remove(rs("TITLE"));
    static const layout::TAliasMap details{
        {rs("ARREF"), rs("Reference")}, {rs("INVNO"), rs("InvoiceNo")},         {rs("PDTODAY"), rs("Paid")},
        {rs("DISCOUNT"), rs("Discount")}, {rs("PAYMETHOD"), rs("PaymentMethod")}, {rs("RECEIPTNO"), rs("ReceiptNo")},
    };
    layout::TLayoutRun run(&sys_);
    run.SetConnection(rs("rvCustomerInfo"), *qryCustInfo_, customer);
    run.SetConnection(rs("rvCustomerInfo1"), *qryCustInfo_, customer1);
    run.SetConnection(rs("rvPayDetails"), det, details, true);
    // A receipt on account has its own layout, chosen by the blank document number alone.
    run.Execute(docNumber_.trimmed().isEmpty() ? kReportReceiptNoDoc : kReportReceipt);
}

// Does nothing without a TdmSys. The constructor can refuse the customer or document; runGuarded
// then returns false and no dialog is run. The unique_ptr deletes the form on return, whatever Qt
// parent it has.
void ShowPaymentReceiptDialog(const QString &customerID, const QString &docNumber, const QString &docType)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    std::unique_ptr<TfrmPaymentReceipt> form;
    if (!ui::runGuarded(
            [&] { form = std::make_unique<TfrmPaymentReceipt>(*sys, customerID, docNumber, docType, ui::dialogOwner()); }))
        return;
    ui::prompter().runModal(*form);
}

// Connects the dialog to the rest of the program: the callback for the Reprint button and the
// entry through which editors open a receipt. Until a callback is set the button does nothing.
void InstallPaymentReceipt(std::function<void(const QString &customerID)> reprint)
{
    TfrmPaymentReceipt::SetReprintCall(std::move(reprint));
    EditorDialogAnswers().paymentReceipt = ShowPaymentReceiptDialog;
}

} // namespace zarn::orders
