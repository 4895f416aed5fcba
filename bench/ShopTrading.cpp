/*
 * Trades a shop through its periods: documents and batch rows go into the tables, and the
 * programs' own posting controllers then post them. keep joins the steps: it stores each posting
 * as a callable in the TradingRuns handed back, runs it at once and puts what went wrong in
 * failures_ instead of stopping. The postings share one window, whose log supplies the error
 * texts. Within a period sales come before the receipts that pay them, and the GST return comes
 * last, before openNextPeriod moves the ledgers on. The stored runs hold this trader's pointer, so
 * it must outlive them.
 */
#include "ShopTrading.h"

#include "DemoIPPosting.h"
#include "DemoOEPosting.h"
#include "SupplierInvoiceBatch.h"
#include "zarn/ad/SetupForms.h"
#include "zarn/ledgers/UpdatePd.h"
#include "zarn/base/Print.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/gl/GSTReturn.h"
#include "zarn/orders/PaymentReceipt.h"
#include "zarn/posting/APPost3.h"
#include "zarn/posting/ARAdjustPost.h"
#include "zarn/posting/ARPost3.h"
#include "zarn/posting/GLPost3.h"
#include "zarn/posting/IPPost3.h"
#include "zarn/posting/OEPost3.h"
#include "zarn/posting/PostingCommon.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <algorithm>
#include <tuple>

namespace zarn::bench {

using db::Money;

namespace {

QString s(const char *t) { return QString::fromLatin1(t); }

// The first cheque of the trading's cheque runs; each run starts past the
// supplier invoices traded before it, so no two runs share a number.
constexpr int kFirstCheque = 6001;

} // namespace

// A traded period: its code, its first day and the last day traded in it
// (today while today lies in it, else the day the programs offer: its end
// once past, its start while to come).
struct ShopTrader::Period {
    QString code;
    // day(n) wraps round these bounds, both included. From 1 to 10 March there are 9 + 1 = 10
    // days, so n = 12 gives 12 % 10 = 2, the 3rd. The floor of 1 keeps the remainder from dividing
    // by zero.
    QDate start, last;
    int index; // from 0
    // The n-th trading day, spread over the days traded.
    QDate day(int n) const { return start.addDays(n % std::max<qint64>(1, start.daysTo(last) + 1)); }
};

// The one posting window is made here and lent to each controller as a plain pointer, so it has to
// live as long as the trader.
ShopTrader::ShopTrader(TdmSys &sys, const QString &path, const QString &returns)
    : sys_(sys), path_(path), returns_(returns), window_(std::make_unique<posting::TfrmPostingCommon>())
{
}

// Defined here, where the posting window's type is complete, as destroying window_ needs.
ShopTrader::~ShopTrader() = default;

// The code is trimmed, so a padded code from the table and a bare one name the same file: 2603
// gives gst-return-2603.pdf.
QString ShopTrader::returnPdf(const QString &period) const
{
    return QDir(returns_).filePath(s("gst-return-%1.pdf").arg(period.trimmed()));
}

// Gives the error lines from index `logged` on, one to a row, and an empty string when there are
// none. The caller notes the log's length before its run, so earlier errors are not blamed on it.
QString ShopTrader::errorsSince(qsizetype logged) const
{
    QStringList out;
    const QList<posting::TLine> &log = window_->Log();
    for (qsizetype i = logged; i < log.size(); ++i)
        if (log[i].Kind == posting::TLine::Error)
            out << log[i].Text;
    return out.join(QLatin1Char('\n'));
}

// A run counts as failed when it returns false or throws a std::exception. It stays in `runs`
// either way, so the list shows what was tried and not just what succeeded.
bool ShopTrader::keep(TradingRuns &runs, const QString &what, std::function<bool()> run)
{
    // The callable is moved into the list, so from here it must be called through runs.back();
    // `run` itself may be empty.
    runs.push_back({what, std::move(run)});
    const qsizetype logged = window_->Log().size();
    bool done = false;
    QString why;
    try {
        done = runs.back().run();
    } catch (const std::exception &e) {
        why = QString::fromUtf8(e.what());
    }
    // The exception's text comes first; a run that merely returned false is explained by what the
    // window logged since the mark.
    if (!done)
        failures_ << what + s(": ") + (why.isEmpty() ? errorsSince(logged) : why);
    return done;
}

// A column name cannot be bound as a parameter, so it is pasted into the statement: pass fixed
// names and no outside text. The value is queried at each call, so a period update shows at once.
QString ShopTrader::sysField(const char *field) const
{
    return sys_.MainCon()->scalar(s("SELECT %1 FROM Sys").arg(QLatin1String(field))).toString();
}

// Reads the first column of the whole result before returning, so a caller can post, and so change
// the same tables, while it walks the list.
QStringList ShopTrader::column(const QString &sql) const
{
    db::Query q(sys_.MainCon(), sql);
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.fields().at(0)->asString();
    return out;
}

template <typename Controller>
bool ShopTrader::post(const QString &batch)
{
    // Batch keys are eight wide: 12 becomes six spaces and 12, while a key read from the table at
    // full width passes unchanged.
    Controller c(batch.rightJustified(8), s("ADMIN"), path_, true, window_.get(), sys_.MainCon());
    c.Open();
    // Execute is reached only when Open has loaded the batch; otherwise the result is false and
    // keep reports it.
    return c.Loaded() && c.Execute();
}

// Posting > All of Order Entry, the run's period and date as offered.
bool ShopTrader::postOrderEntry()
{
    posting::TdmOEPostPick pick(path_, sys_.MainCon());
    pick.SetUserName(s("ADMIN"));
    pick.SetSilent(true);
    pick.SetPostingForm(window_.get());
    // With nothing waiting it only says so.
    const bool waiting = sys_.MainCon()->scalar(s("SELECT COUNT(*) FROM OE WHERE [TYPE] IN ('I', 'C') AND COMPLETE = TRUE AND "
                                                  "POSTED = FALSE")).toInt() > 0;
    // The answer must fit the question Run will ask, hence the count taken beforehand. The
    // prompter stays in force until the function returns, so it covers the whole of Run.
    ui::ScopedScriptedPrompter confirm({waiting ? s("do bbnOK") : s("ok")});
    return pick.Run(posting::TdmOEPostPick::AllPostable);
}

// Writes the header of a new batch and returns its number, which the caller puts on the detail
// rows. The batch is dated on the period's last traded day, and the journal is marked as printed
// from the start.
QString ShopTrader::batchHeader(const Period &p, const char *type, const char *desc, const QVariant &total)
{
    TSysNumbers numbers(sys_);
    const QString batch = numbers.NextBatchNumber(8);
    sys_.MainCon()->execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, CLOSING, PRNJRNL) "
                              "VALUES (:B, :T, :P, :D, :X, :M, FALSE, TRUE)"),
                            {{s("B"), batch}, {s("T"), QLatin1String(type)}, {s("P"), p.code}, {s("D"), p.last},
                             {s("X"), QLatin1String(desc)}, {s("M"), total}});
    return batch;
}

// ---- what the demo leaves waiting ---------------------------------------------------------

TradingRuns ShopTrader::postWhatWaits()
{
    TradingRuns runs;
    db::Connection &con = *sys_.MainCon();
    // Called anew just before each type is posted, so a list also holds batches that an earlier
    // posting may have added, yet stays fixed while its own batches are posted.
    const auto batches = [&](const char *type) {
        return column(s("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = '%1' ORDER BY BATCH").arg(QLatin1String(type)));
    };
    keep(runs, s("order-entry invoices"), [this] { return postOrderEntry(); });
    const auto each = [&](const char *what, const QStringList &keys, auto poster) {
        // The key and the member pointer are captured by value, because the stored run outlives
        // this loop and the list it walks.
        for (const QString &b : keys)
            keep(runs, QLatin1String(what) + QLatin1Char(' ') + b, [this, b, poster] { return (this->*poster)(b); });
    };
    each("AR invoices", batches("AR"), &ShopTrader::post<posting::TdmARInvPost>);
    each("AR payments", batches("PA"), &ShopTrader::post<posting::TdmARPayPost>);
    each("supplier invoices", batches("AP"), &ShopTrader::post<posting::TdmAPInvPost>);
    each("refunds", batches("RE"), &ShopTrader::post<posting::TdmARRefund3>);
    // The memos waiting, into the ledgers' own periods, on today.
    const auto memos = [&](const char *what, const char *table, auto makeController) {
        // An empty table adds no run at all, so the list holds no memo step that had nothing to
        // do.
        if (con.scalar(s("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt() == 0)
            return;
        // The maker is copied into the run and not called before it, so each call gets a new
        // controller with the period and date of that moment.
        keep(runs, QLatin1String(what), [makeController] {
            auto c = makeController();
            c->Open();
            return c->Loaded() && c->Execute();
        });
    };
    memos("AR memos", "ARMemo", [this] {
        return std::make_unique<posting::TdmARDRCRPost3>(s("ADMIN"), path_, true, window_.get(), sys_.MainCon(),
                                                         sysField("ARPERIOD"), QDate::currentDate());
    });
    memos("AP memos", "APMemo", [this] {
        return std::make_unique<posting::TdmAPDRCRPost>(s("ADMIN"), path_, true, window_.get(), sys_.MainCon(),
                                                        sysField("APPERIOD"), QDate::currentDate());
    });
    // The journals printed, as Entry > General Journal marks them.
    con.execute(s("UPDATE BATCHTTL SET PRNJRNL = TRUE WHERE BATCHTYPE = 'GL'"));
    each("GL journal", batches("GL"), &ShopTrader::post<posting::TdmGLPost3>);
    each("stock adjustments", batches("IP"), &ShopTrader::post<posting::TdmIPPostAD>);
    // The order is looked up once, before its run, and copied into it; a later call of the run
    // names the same order.
    const QString order = tools::FindDemoIPPosting(sys_).purchaseOrder;
    keep(runs, s("purchase order ") + order, [this, order] {
        posting::TdmIPPostPO c(posting::TdmIPPostPO::Picked, s("BATCH"), s("ADMIN"), path_, true, window_.get(),
                               sys_.MainCon());
        // The constructor is told Picked but not which order, so the list is filled before Open.
        c.POList = QStringList{order};
        c.Open();
        return c.Loaded() && c.Execute();
    });
    keep(runs, s("value adjustments"), [this] {
        // With nothing waiting it only says so.
        const bool waiting = sys_.MainCon()->scalar(s("SELECT COUNT(*) FROM IPAdjustV")).toInt() > 0;
        // The yes belongs to the case with rows waiting. The count is taken inside the run, so a
        // second call, with the table perhaps empty by then, picks the script that fits.
        ui::ScopedScriptedPrompter script(waiting ? QStringList{s("ok"), s("yes"), s("ok")} : QStringList{s("ok"), s("ok")});
        return posting::IPPostValueAdjustmentEntry(s("ADMIN"), path_, window_.get(), sys_.MainCon());
    });
    return runs;
}

// ---- trading ---------------------------------------------------------------------------------

TradingRuns ShopTrader::trade(const TradingSize &size)
{
    TradingRuns runs;
    // At least one period, since share divides by this number.
    const int periods = std::max(1, size.periods);
    // The n-th of `total` things that falls to period `i`.
    const auto share = [&](int total, int i) { return total / periods + (i < total % periods ? 1 : 0); };
    // Running totals over the periods, passed on as `first`, so that the mix of sales, the
    // supplier invoice numbers and the cheque numbers carry on where the last period stopped.
    int invoices = 0, bills = 0;
    for (int i = 0; i < periods; ++i) {
        // The first pass trades in the period the shop already stands in.
        if (i > 0)
            openNextPeriod();
        Period p;
        // Read after the move above, so this is the period just opened.
        p.code = sysField("GLPERIOD");
        p.index = i;
        const db::Params key{{s("P"), p.code}};
        p.start = sys_.MainCon()->scalar(s("SELECT [START] FROM PERIODS WHERE PERIOD = :P"), key).toDate();
        const QDate end = sys_.MainCon()->scalar(s("SELECT [END] FROM PERIODS WHERE PERIOD = :P"), key).toDate();
        // For a period from 1 to 31 March, 15 March stays as it is, 10 April gives the 31st and 20
        // February gives the 1st. The clamp needs a start no later than the end.
        p.last = std::clamp(QDate::currentDate(), p.start, end);

        // Ten invoices over three periods are shared as 4, 3 and 3: each gets 10 / 3 = 3 and the
        // remainder of 1 goes to the first. The shares add up to the total exactly.
        const int sold = share(size.invoices, i);
        sales(runs, p, sold, share(size.deposits, i), invoices);
        invoices += sold;
        receipts(runs, p, share(size.receipts, i));
        const int billed = share(size.supplierInvoices, i);
        supplierInvoices(runs, p, billed, bills);
        bills += billed;
        stockAdjustment(runs, p);
        journal(runs, p);
        // Comes after the period's postings, so the return can take them in, and before the next
        // pass changes the period.
        fileReturn(p);
        traded_ << p.code;
    }
    return runs;
}

// Sales: laminate over the counter, paid there on the day; vinyl plank laid
// on a builder's account, some with a deposit taken at the counter first.
// The counter's payments are posted with the day's payment batch before the
// invoices, as a shop posts its till before its sales.
void ShopTrader::sales(TradingRuns &runs, const Period &p, int count, int deposits, int first)
{
    std::vector<tools::DemoSale> made;
    // n counts across periods, so a period with first = 5 opens with a counter sale. Odd n are
    // counter sales of one to three boxes: n = 1 gives 2, n = 3 gives 1 and n = 5 gives 3.
    for (int n = first; n < first + count; ++n) {
        if (n % 2)
            made.push_back({QLatin1String(tools::kDemoCashSaleCustomer), s("4501"), {{"LAM-OAK8", 1.0 + n % 3, ""}}});
        else
            made.push_back({QLatin1String(tools::kDemoOnAccountCustomer), s("4502"),
                            {{"LVP-GREYASH", 1.0 + n % 2, ""}, {"LAB-VINYL", 4.4, "2006"}}});
    }
    // The numbers are matched to `made` by position below, so both must keep the same order.
    const QStringList numbers = tools::AddCompletedDemoInvoices(sys_, p.last, made);
    int receipt = 0;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const bool overTheCounter = made[size_t(i)].customer == QLatin1String(tools::kDemoCashSaleCustomer);
        // Counter sales are paid whatever the number of deposits; once the deposits are used up,
        // further invoices on account stay wholly owed and are left for receipts.
        if (!overTheCounter && deposits <= 0)
            continue;
        // The sum is read back as a floating number, so it is rounded to cents before it is paid
        // or halved: 230.00 gives a deposit of 115.00.
        const Money total = Money::fromDouble(sys_.MainCon()->scalar(s("SELECT 1.0 * (SUBTOTAL + FEDTAX) FROM OE WHERE "
                                                                        "NUMBER = :N AND [TYPE] = 'I'"),
                                                                      {{s("N"), numbers[i]}}).toDouble()).rounded(2);
        // A deposit of half, the counter's sale in full.
        const Money amount = overTheCounter ? total : total.dividedBy(2).rounded(2);
        if (!overTheCounter)
            --deposits;
        orders::TReceiptPayment pay;
        pay.customerID = made[size_t(i)].customer;
        pay.docNumber = numbers[i];
        pay.docType = s("I");
        pay.payType = s("A");
        // The period's number leads, so receipts do not repeat when the count restarts: the third
        // of the first period is T10003, the first of the second T20001.
        pay.receiptNo = s("T%1%2").arg(p.index + 1).arg(++receipt, 4, 10, QLatin1Char('0'));
        pay.amount = amount;
        pay.userName = s("ADMIN");
        pay.today = p.last;
        // Caught for each payment, so one that is refused is noted and the others are still taken.
        try {
            orders::RecordCounterPayment(sys_, pay);
        } catch (const std::exception &e) {
            failures_ << s("counter payment on invoice ") + numbers[i].trimmed() + s(": ") + QString::fromUtf8(e.what());
        }
    }
    // Asked after the payments are recorded. It takes whatever PA batches wait, not just those
    // made above.
    for (const QString &b : column(s("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'PA' ORDER BY BATCH")))
        keep(runs, s("the counter's payments, batch ") + b.trimmed(), [this, b] { return post<posting::TdmARPayPost>(b); });
    keep(runs, s("the sales of ") + p.code, [this] { return postOrderEntry(); });
}

// Receipts: the builder pays its invoices posted without a deposit, one
// cheque each, oldest first; the last receipt is a deposit left unapplied
// by another customer for work to come.
void ShopTrader::receipts(TradingRuns &runs, const Period &p, int count)
{
    if (count <= 0)
        return;
    db::Connection &con = *sys_.MainCon();
    std::vector<std::tuple<QString, QString, Money>> owed; // AR reference, invoice, balance
    {
        // A UN row against the same invoice marks a deposit taken on it, and such invoices are
        // left out.
        db::Query q(sys_.MainCon(), s("SELECT A.REFERENCE, A.INVNO, 1.0 * A.BAL FROM AR A WHERE A.ID = :C AND A.[TYPE] = 'IN' "
                                      "AND A.BAL > 0 AND NOT EXISTS (SELECT 1 FROM AR U WHERE U.ID = A.ID AND "
                                      "U.[TYPE] = 'UN' AND U.INVNO = A.INVNO) ORDER BY A.REFERENCE"));
        q.setParam(s("C"), QLatin1String(tools::kDemoOnAccountCustomer));
        q.open();
        // Stops at count - 1, which keeps one receipt for the deposit: a count of 4 pays at most
        // three invoices, fewer when fewer are owed.
        for (; !q.eof() && int(owed.size()) < count - 1; q.next())
            owed.push_back({q.fields().at(0)->asString(), q.fields().at(1)->asString(),
                            Money::fromDouble(q.fields().at(2)->asFloat()).rounded(2)});
    }
    if (owed.empty())
        failures_ << s("receipts of %1: the builder owes nothing").arg(p.code);
    // 80 in the first period, 160 in the second and so on.
    const Money deposit = Money::fromDouble(80.0 * (p.index + 1));
    // Added up before any payment is written, because the header goes in first and its total has
    // to match the payments under it.
    Money total = deposit;
    for (const auto &o : owed)
        total += std::get<2>(o);
    const QString batch = batchHeader(p, "PA", "Receipts of the month", QVariant::fromValue(total));
    TSysNumbers numbers(sys_);
    int order = 0;
    const auto payment = [&](const QString &id, const char *type, Money amount, const QString &cheque) {
        const QString ref = numbers.NextReference(6);
        // The date entry raises `order`, and a braced list is evaluated from left to right, so the
        // ListOrder after it gets the raised number. The first payment thus has order 1 and falls
        // on day(1), the day after the start.
        con.execute(s("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, [TYPE], [CHECK], AMOUNT, [DATE], HOLD, ListOrder) "
                      "VALUES (:B, :R, :I, :T, :C, :A, :D, FALSE, :O)"),
                    {{s("B"), batch}, {s("R"), ref}, {s("I"), id}, {s("T"), QLatin1String(type)}, {s("C"), cheque},
                     {s("A"), QVariant::fromValue(amount)}, {s("D"), p.day(++order)}, {s("O"), order}});
        return ref;
    };
    for (const auto &[arRef, invNo, bal] : owed) {
        const QString ref = payment(QLatin1String(tools::kDemoOnAccountCustomer), "A", bal, s("CHQ") + arRef.trimmed());
        // Pays the whole balance, tied to the payment by PAYREF and to the posted invoice by
        // ARREF. `order` still holds the number its payment took.
        con.execute(s("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, ListOrder, DetailID) "
                      "VALUES (:P, :A, :I, :M, 0, TRUE, 'I', :O, :O)"),
                    {{s("P"), ref}, {s("A"), arRef}, {s("I"), invNo}, {s("M"), QVariant::fromValue(bal)}, {s("O"), order}});
    }
    // Its allocation is the unapplied payment the posting makes of it.
    const QString depositRef = payment(s("  1003"), "C", deposit, s("DEP1003-%1").arg(p.index + 1));
    // No invoice stands behind this line, so INVNO is empty, FROMPOSTED is FALSE and ARREF is a
    // reference drawn new.
    con.execute(s("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, ListOrder, DetailID) "
                  "VALUES (:P, :A, '', :M, 0, FALSE, '', :O, :O)"),
                {{s("P"), depositRef}, {s("A"), numbers.NextReference(6)}, {s("M"), QVariant::fromValue(deposit)},
                 {s("O"), ++order}});
    keep(runs, s("the receipts of ") + p.code, [this, batch] { return post<posting::TdmARPayPost>(batch); });
}

// Supplier invoices: carpet bought with GST, freight without; then a cheque
// run paying the carpet supplier's invoices of the period, one cheque each,
// as the printed cheques leave it.
void ShopTrader::supplierInvoices(TradingRuns &runs, const Period &p, int count, int first)
{
    if (count <= 0)
        return;
    db::Connection &con = *sys_.MainCon();
    struct Bill {
        const char *vendor;
        double net, gst;
    };
    std::vector<Bill> bills;
    // Every third bill is freight of 85 without GST, the others carpet with 15 percent: n = 0 is
    // 400 and 60, n = 1 is 420 and 63, n = 2 is freight, n = 3 is 460 and 69.
    for (int n = first; n < first + count; ++n)
        bills.push_back(n % 3 == 2 ? Bill{"  2002", 85, 0} : Bill{"  2001", 400.0 + 20 * n, (400.0 + 20 * n) * 0.15});
    tools::SupplierInvoiceBatch invoices{{}, s("Supplier invoices of the month"), p.code, p.last, {}};
    int order = 0;
    for (const Bill &b : bills) {
        ++order;
        // Numbered on from earlier periods: with first = 5 the first bill here is TM-6.
        tools::SupplierInvoice inv{QLatin1String(b.vendor), s("TM-%1").arg(first + order), s("Month's supply"),
                                   p.day(order), p.day(order).addDays(20), {}};
        inv.lines.push_back({s("01-01-5000"), s("Carpet"), s(b.gst > 0 ? "S" : "E"), Money::fromDouble(b.net).rounded(2)});
        // GST is a line of its own beside the net, left out when there is none; the net line's tax
        // code, S or E, follows the same test.
        if (b.gst > 0)
            inv.lines.push_back({s("01-01-2210"), s("GST"), s("S"), Money::fromDouble(b.gst).rounded(2)});
        invoices.invoices.push_back(std::move(inv));
    }
    const QString batch = tools::SaveSupplierInvoiceBatch(sys_, invoices);
    keep(runs, s("the supplier invoices of ") + p.code, [this, batch] { return post<posting::TdmAPInvPost>(batch); });

    const QString run = batchHeader(p, "CK", "Cheques of the month", QVariant::fromValue(Money()));
    con.execute(s("UPDATE BATCHTTL SET PRINTED = TRUE WHERE BATCH = :B"), {{s("B"), run}});
    std::vector<std::pair<QString, Money>> toPay;
    {
        // Read after the posting above and limited to its batch and the carpet supplier, so
        // freight and earlier bills are not paid. The rows are gathered first because the loop
        // below updates the same table.
        db::Query q(sys_.MainCon(), s("SELECT INVSEQ, 1.0 * BAL FROM AP WHERE BATCH = :B AND ID = '  2001' AND [TYPE] = 'IN' "
                                      "ORDER BY INVSEQ"));
        q.setParam(s("B"), batch);
        q.open();
        for (; !q.eof(); q.next())
            toPay.push_back({q.fields().at(0)->asString(), Money::fromDouble(q.fields().at(1)->asFloat()).rounded(2)});
    }
    if (toPay.empty())
        failures_ << s("cheque run of %1: nothing owed to the carpet supplier").arg(p.code);
    // With first = 4 the run starts at 6005. A bill takes at most one cheque, so a run cannot
    // reach the next one's first number.
    int cheque = kFirstCheque + first;
    for (const auto &[seq, bal] : toPay) {
        // Marks the invoice as paid in full by this run; the cheque row below names the same
        // invoice in INVNUMBERS, so the two must agree on run, amount and invoice.
        con.execute(s("UPDATE AP SET PDTODAY = BAL, CKBATCH = :B WHERE INVSEQ = :S"), {{s("B"), run}, {s("S"), seq}});
        con.execute(s("INSERT INTO CHECKS (BATCH, ID, [CHECK], AMOUNT, [DATE], INVNUMBERS, MANUAL, VOID, REPRINT) "
                      "VALUES (:B, '  2001', :C, :A, :D, :S, FALSE, FALSE, FALSE)"),
                    {{s("B"), run}, {s("C"), QString::number(cheque++)}, {s("A"), QVariant::fromValue(bal)}, {s("D"), p.last},
                     {s("S"), seq}});
    }
    // Copied out of `p`, which ends with its pass of the loop in trade while the run is kept for
    // the caller.
    const QString period = p.code;
    const QDate date = p.last;
    keep(runs, s("the cheque run of ") + p.code, [this, run, period, date] {
        posting::TdmAPPreparedCheques c(run, true, path_, s("ADMIN"), true, window_.get(), sys_.MainCon(),
                                        {sysField("CSHACCT"), false, period, date});
        c.Open();
        return c.Loaded() && c.Execute();
    });
}

// A stock adjustment: laminate boxes found damaged.
void ShopTrader::stockAdjustment(TradingRuns &runs, const Period &p)
{
    const QString batch = batchHeader(p, "IP", "Damaged in the month", QVariant::fromValue(Money()));
    // The quantity is negative because a box leaves the stock. The item key is padded to fifteen,
    // the width it is stored in.
    sys_.MainCon()->execute(s("INSERT INTO IPAdjust (BATCH, ITEM, [DATE], [DESC], QTY, ACCT, TRANSCODE, USERNAME, StockKey) "
                              "VALUES (:B, :I, :D, 'Damaged boxes', :Q, '01-01-5300', 'A', 'ADMIN', 0)"),
                            {{s("B"), batch}, {s("I"), s("LAM-OAK8").rightJustified(15)}, {s("D"), p.last}, {s("Q"), -1.0}});
    keep(runs, s("the stock adjustment of ") + p.code, [this, batch] { return post<posting::TdmIPPostAD>(batch); });
}

// A GL journal: freight paid from the bank with its GST.
void ShopTrader::journal(TradingRuns &runs, const Period &p)
{
    // The amounts grow with the period and the journal balances: 60 + 9 against 69 in the first,
    // 120 + 18 against 138 in the second.
    const Money net = Money::fromDouble(60.0 * (p.index + 1)), gst = Money::fromDouble(9.0 * (p.index + 1));
    const QString batch = batchHeader(p, "GL", "Freight of the month", QVariant::fromValue(net + gst));
    const struct {
        const char *acct, *desc, *tax;
        Money debit, credit;
    } lines[] = {{"01-01-6000", "Freight inwards", "S", net, Money()},
                 {"01-01-2210", "GST on freight", "", gst, Money()},
                 {"01-01-1000", "Freight paid from bank", "", Money(), net + gst}};
    int order = 0;
    for (const auto &l : lines)
        sys_.MainCon()->execute(s("INSERT INTO BatchDet (BATCH, PERIOD, ACCT, [DATE], DEBIT, CREDIT, [DESC], TAXCODE, REVERSING, "
                                  "SOURCE, MISCCASH, USERNAME, ListOrder, ID, INVC, IntID1) VALUES (:B, :P, :A, :D, :DR, :CR, "
                                  ":X, :T, FALSE, 'GL', FALSE, 'ADMIN', :O, '', '', 0)"),
                                {{s("B"), batch}, {s("P"), p.code}, {s("A"), QLatin1String(l.acct)}, {s("D"), p.last},
                                 {s("DR"), QVariant::fromValue(l.debit)}, {s("CR"), QVariant::fromValue(l.credit)},
                                 {s("X"), QLatin1String(l.desc)}, {s("T"), QLatin1String(l.tax)}, {s("O"), ++order}});
    keep(runs, s("the journal of ") + p.code, [this, batch] { return post<posting::TdmGLPost3>(batch); });
}

// The period's GST return, printed by the GST return window into the
// returns folder, as the shop files it.
void ShopTrader::fileReturn(const Period &p)
{
    // An old file is removed first, so that finding one afterwards proves this return was printed.
    const QString pdf = returnPdf(p.code);
    QFile::remove(pdf);
    DeclarePdfPrinter(pdf);
    try {
        gl::TfrmGSTReturn w(sys_);
        w.edFrom->setText(p.code);
        ui::ScopedScriptedPrompter script({s("do bbnPrint")});
        // The order matters: leaving the From field takes in the period, and OK is pressed only if
        // that was accepted. The file's existence is the final test, since the window could report
        // success without one.
        if (!w.edFromExit() || !w.bbnOKClick() || !QFile::exists(pdf))
            failures_ << s("the GST return of %1 was not printed").arg(p.code);
    } catch (const std::exception &e) {
        failures_ << s("the GST return of %1: ").arg(p.code) + QString::fromUtf8(e.what());
    }
    // Reached after an exception too, as those are caught above, so later printing does not go to
    // this return's file.
    DeclarePdfPrinter({});
}

// The period after the current one, each ledger moved there by its period
// update; next year's periods made first when the shop has none yet.
void ShopTrader::openNextPeriod()
{
    const QString current = sysField("GLPERIOD").trimmed();
    // Codes are a two-digit year and a two-digit period, so text order is time order. Thirteenth
    // periods are passed over: after 2612 comes 2701, even where 2613 exists. An empty string
    // means no later period is there.
    const auto next = [&] {
        for (const QString &p : column(s("SELECT PERIOD FROM PERIODS WHERE PERIOD > '%1' ORDER BY PERIOD").arg(current)))
            if (p.trimmed().mid(2, 2) != QLatin1String("13"))
                return p.trimmed();
        return QString();
    };
    QString period = next();
    if (period.isEmpty()) {
        // From 2612 the year made is 26 + 1 = 27; the padding keeps the zero of a year such as 09.
        // It gets thirteen periods if the shop is set so, otherwise twelve.
        ad::TPeriods(sys_.MainCon())
            .CreateYearPeriods(QString::number(current.left(2).toInt() + 1).rightJustified(2, QLatin1Char('0')),
                               sysField("YEARSTART").toInt(), sysField("ACCTPDS").toInt() == 13 ? 13 : 12);
        period = next();
    }
    for (const char *module : {"GL", "AR", "AP"}) {
        ledgers::TfrmUpdatePd update(QLatin1String(module), 0);
        update.edPeriod->setText(period);
        // The receivables and payables keep what was open at the period's end.
        update.cbHistory->setChecked(QLatin1String(module) != QLatin1String("GL"));
        // One answer for each module's update, in force until this pass ends.
        ui::ScopedScriptedPrompter answers({s("ok")});
        try {
            update.bbnOKClick();
        } catch (const std::exception &e) {
            failures_ << s("the %1 period update to %2: ").arg(QLatin1String(module), period) + QString::fromUtf8(e.what());
        }
        // The period is read back from Sys whether or not the update threw, so an update that
        // returns quietly without moving its ledger is noted as well. One that threw can leave two
        // entries.
        const QByteArray field = QByteArray(module) + "PERIOD";
        if (const QString now = sysField(field.constData()).trimmed(); now != period)
            failures_ << s("the %1 period update left the period at %2, not %3").arg(QLatin1String(module), now, period);
    }
}

} // namespace zarn::bench
