/*
 * Prints the payables journals: supplier invoice batches, debit and credit memos, cheques, and the
 * cash a cheque batch needs. Each Print function settles what to report on, builds the report
 * object and runs it; the journals then mark their source as journaled, but only after RunReportB
 * reports output. The MakeReport bodies run inside building, which owns the wait box and the error
 * handling. They read lookup data into hashes first and then print rows by fixed width and
 * alignment lists that must match their cells in number and order.
 */
#include "zarn/ap/APJournals.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QHash>
#include <algorithm>

namespace zarn::ap {

// Named apart from the other units of the library, which share a unity unit.
namespace journals {

QString ls(const char *text)
{
    return QString::fromLatin1(text);
}

// Asked of ModuleInstalled by the invoice journal; without that module the journal prints neither
// detail lines nor the account summary.
constexpr int kGeneralLedger = 6;
// Label numbers handed to the messages as arguments; the numbers on the next line are the messages
// themselves.
constexpr int kBatchLabel = 215, kAPBatches = 265, kSystemSettings = 223;
constexpr int kNotMarked = 6183, kNoCheques = 6184, kNotPrinted = 6185, kReportFailed = 6005, kPreparing = 5001;

using enum TAlignment;

db::Connection &con()
{
    // Needs dmSys and its main connection to exist already. The queries take shared ownership of
    // the connection through shared_from_this, so it must be held by a shared pointer.
    return *dmSys()->MainCon();
}

QString money(db::Money m)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), dmSys()->GetPriceDisplayFormat());
}

QString shortDate(const QDate &d)
{
    return d.toString(db::shortDateFormat());
}

// Vendors' and customers' companies by "V" or "C" and code, read once.
QHash<QString, QString> companies()
{
    QHash<QString, QString> out;
    for (const auto &[table, key] : {std::pair{"VEND", "V"}, std::pair{"CUST", "C"}}) {
        db::Query q(con().shared_from_this(), ls("SELECT ID, COMPANY FROM %1").arg(QLatin1String(table)));
        q.open();
        // The prefix keeps a vendor and a customer with the same code apart. The code goes into
        // the key untrimmed, so lookups must also use the code as read and trim it only for
        // printing; an unknown code gives an empty name.
        for (; !q.eof(); q.next())
            out.insert(QLatin1String(key) + q[ls("ID")].asString(), q[ls("COMPANY")].asString().trimmed());
    }
    return out;
}

// The option lines of page 1, each a label and its text.
std::unique_ptr<TKvoRptForm> optionsForm(const QList<std::pair<QString, QString>> &lines)
{
    return reportcontrols::OptionLinesForm(lines, ui::dialogOwner());
}

// Runs `make` with the please-wait box; an error becomes 6005.
bool building(TKvoReport &report, const std::function<void()> &make)
{
    PleaseWait(LoadZarnResString(kPreparing));
    try {
        make();
        // Also reached when `make` returns early, so a report without rows is still filled out.
        report.FillOut();
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        // The failure path completes the report and takes the wait box down before throwing, so
        // the box does not stay up behind the error message.
        report.FillOut();
        PleaseWaitEnd();
        throw EZarnException(kReportFailed, {}, {QString::fromUtf8(e.what())});
    }
    // The result is never false: a failure leaves by the exception above.
    return true;
}

const TWidths kMainWidths{6, 31, 10, 10, 10, 31, 12, 12};
const TAligns kMainAligns{taRightJustify, taLeftJustify, taRightJustify, taCenter,
                          taCenter,       taLeftJustify, taRightJustify, taRightJustify};

TWidths detailWidths()
{
    // The account column follows the configured account length, so the widths are worked out on
    // each call and not held in a constant. The clamp keeps the value inside quint8 and no wider
    // than the 40 characters of the ACCT field; a length of 0 becomes 1.
    return {8, 3, quint8(std::clamp(dmSys()->AccountLength(), 1, 40)), 30, 23, 12};
}
const TAligns kDetailAligns{taLeftJustify, taCenter, taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify};

TWidths summaryWidths()
{
    return {quint8(std::clamp(dmSys()->AccountLength(), 1, 40)), 30, 12};
}
const TAligns kSummaryAligns{taLeftJustify, taLeftJustify, taRightJustify};

// A memo takes two printed rows, the invoice by these widths and the memo itself by the second set
// below. Both end in a 12-wide column for the memo amount.
const TWidths kMemoWidths{6, 1, 31, 8, 2, 31, 12, 12, 12};
const TAligns kMemoAligns{taRightJustify, taCenter,       taLeftJustify,  taRightJustify, taCenter,
                          taLeftJustify,  taRightJustify, taRightJustify, taRightJustify};
const TWidths kMemoSecondWidths{18, 10, 11, 10, 28, 28, 12};
const TAligns kMemoSecondAligns{taLeftJustify, taCenter,      taLeftJustify, taLeftJustify,
                                taLeftJustify, taLeftJustify, taRightJustify};

const TWidths kChequeWidths{6, 10, 6, 1, 25, 8, 39, 15, 15};
const TAligns kChequeAligns{taRightJustify, taCenter,       taRightJustify, taCenter,      taLeftJustify,
                            taRightJustify, taLeftJustify, taRightJustify, taRightJustify};

const TWidths kCashWidths{6, 1, 25, 10, 10, 10, 40, 12};
const TAligns kCashAligns{taRightJustify, taCenter, taLeftJustify,  taRightJustify,
                          taCenter,       taCenter, taLeftJustify, taRightJustify};

} // namespace journals

using namespace journals;

// ---- invoice batch journal -------------------------------------------------------

TAPBatchJournal::TAPBatchJournal(const QString &batch) : batch_(batch)
{
    Title = ls("A/P Invoice Batch Verification Report");
    ReportWidth = 129;
    db::Query q(con().shared_from_this(), ls("SELECT BATCHTYPE, PERIOD FROM BATCHTTL WHERE BATCH = :B"));
    q.setParam(ls("B"), batch_);
    q.open();
    // A batch without a header row, or one of another type, stops the constructor, so a report
    // object exists only for a payables invoice batch.
    if (q.eof())
        throw EZarnException(6006, {kBatchLabel});
    if (q[ls("BATCHTYPE")].asString().trimmed() != QLatin1String("AP"))
        throw EZarnException(6247, {kAPBatches});
    period_ = q[ls("PERIOD")].asString();
    // The period read from the header goes on the options page, so the form can only be built
    // after the query.
    AdoptForm(optionsForm({{ls("Batch"), batch_.trimmed()}, {ls("Batch Period"), period_}}));
}

void TAPBatchJournal::Header()
{
    TKvoReport::Header();
    // MakeReport switches summary_ on its way through, so the headings follow the part being
    // printed: invoice columns first, account columns in the summary.
    if (!summary_) {
        AddColsFixedWidths(kMainWidths, kMainAligns,
                           {QString(), QString(), QString(), ls("Invoice"), ls("Invoice"), QString(), QString(), QString()}, true);
        AddColsFixedWidths(kMainWidths, kMainAligns,
                           {ls("Vend #"), ls("Customer"), ls("Invoice #"), ls("Date"), ls("Due Date"), ls("Description"),
                            ls("Amount"), ls("Discount")},
                           true);
        AddSeparators(kMainWidths, ls("========"));
    } else {
        AddColsFixedWidths(summaryWidths(), kSummaryAligns, {ls("Account #"), ls("Account Description"), ls("Amount")}, true);
        AddSeparators(summaryWidths(), ls("==="));
    }
}

bool TAPBatchJournal::MakeReport()
{
    // Reset so that a second run of the same object starts with the invoice headings again.
    summary_ = false;
    return building(*this, [this] {
        const bool ledger = ModuleInstalled(kGeneralLedger);
        const QHash<QString, QString> names = companies();
        struct Entry {
            QString acct, desc;
            db::Money amount;
        };
        // A list and not a hash, so that accounts stay in order of first appearance until the sort
        // by description below.
        std::vector<Entry> entries;
        // The batch's lines at once, by invoice (not one read per invoice).
        struct Line {
            QString acct, acctDesc, desc, tax;
            db::Money amount;
        };
        // Filled only with the general ledger installed; otherwise the detail query is not run at
        // all.
        QHash<QString, std::vector<Line>> lines;
        if (ledger) {
            // The outer join keeps a line whose account is not in ACCT, with an empty description.
            // The ordering by ListOrder is what keeps the lines of an invoice in sequence inside
            // their vector.
            db::Query d(con().shared_from_this(),
                        ls("SELECT D.REFERENCE, D.ACCT, D.AMOUNT, D.\"DESC\", D.TAXCODE, C.\"DESC\" AS ACCTDESC "
                           "FROM APBtchDT D LEFT OUTER JOIN ACCT C ON C.ACCT = D.ACCT WHERE D.BATCH = :B "
                           "ORDER BY D.REFERENCE, D.ListOrder"));
            d.setParam(ls("B"), batch_);
            d.open();
            for (; !d.eof(); d.next())
                lines[d[ls("REFERENCE")].asString()].push_back(
                    {d[ls("ACCT")].asString(), d[ls("ACCTDESC")].asString(), d[ls("DESC")].asString(),
                     d[ls("TAXCODE")].asString(), d[ls("AMOUNT")].asMoney()});
        }
        db::Query q(con().shared_from_this(),
                    ls("SELECT ID, REFERENCE, INVNO, \"DESC\", \"DATE\", AMT, DUEDATE, DISCOUNT FROM APBatch "
                       "WHERE BATCH = :B ORDER BY ListOrder"));
        q.setParam(ls("B"), batch_);
        q.open();
        db::Money amounts, discounts;
        for (; !q.eof(); q.next()) {
            const db::Money amt = q[ls("AMT")].asMoney(), disc = q[ls("DISCOUNT")].asMoney();
            // Kept untrimmed because it forms the key into `names`.
            const QString vendor = q[ls("ID")].asString();
            AddColsFixedWidths(kMainWidths, kMainAligns,
                               {vendor.trimmed(), names.value(ls("V") + vendor), q[ls("INVNO")].asString().trimmed(),
                                shortDate(q[ls("DATE")].asDate()), shortDate(q[ls("DUEDATE")].asDate()),
                                q[ls("DESC")].asString().trimmed(), money(amt), disc.isZero() ? QString() : money(disc)});
            amounts += amt;
            discounts += disc;
            // Also skips the blank line at the end of the loop, so without detail lines the
            // invoices print one under another.
            if (!ledger)
                continue;
            // An invoice without lines gets an empty vector here and prints just its own row.
            for (const Line &l : lines.value(q[ls("REFERENCE")].asString())) {
                AddColsFixedWidths(detailWidths(), kDetailAligns,
                                   {QString(), l.tax.trimmed(), l.acct.trimmed(), l.acctDesc.trimmed(), l.desc.trimmed(),
                                    money(l.amount)});
                // Adds the line to its account's running total: lines of 100.00 and 40.00 on one
                // account, even from different invoices, end as a single entry of 140.00. The
                // description is taken from the first line met.
                auto it = std::find_if(entries.begin(), entries.end(), [&l](const Entry &e) { return e.acct == l.acct; });
                if (it == entries.end())
                    entries.push_back({l.acct, l.acctDesc.trimmed(), l.amount});
                else
                    it->amount += l.amount;
            }
            AddLine(QString());
        }
        // The pattern has one character per column: six blanks, then a double rule over the two
        // totals.
        AddSeparators(kMainWidths, ls("      =="));
        AddColsFixedWidths(kMainWidths, kMainAligns,
                           {QString(), QString(), QString(), QString(), QString(), QString(), money(amounts), money(discounts)});
        // No entries means no ledger module or no detail lines, and the report then ends at the
        // invoice totals.
        if (entries.empty())
            return;
        // Must be set before the summary prints its first line, so that a header produced from
        // here on carries the account columns.
        summary_ = true;
        AddLine(QString());
        AddLine(ls("Summary of Accounts"));
        AddSeparators({quint8(ReportWidth)}, ls("-"));
        AddLine(QString());
        // Equal descriptions keep their order.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &a, const Entry &b) { return a.desc.toUpper() < b.desc.toUpper(); });
        // The headings are printed directly here because the summary begins partway down a page
        // that still carries the invoice headings.
        AddColsFixedWidths(summaryWidths(), kSummaryAligns, {ls("Account #"), ls("Account Description"), ls("Amount")}, true);
        AddSeparators(summaryWidths(), ls("==="));
        for (const Entry &e : entries)
            AddColsFixedWidths(summaryWidths(), kSummaryAligns, {e.acct.trimmed(), e.desc, money(e.amount)});
    });
}

bool PrintAPBatchJournal()
{
    // An empty result means no batch was chosen, and nothing is printed or marked.
    const QString batch = ledgers::SelectBatch(ls("AP"), false, false);
    if (batch.isEmpty())
        return false;
    TAPBatchJournal report(batch);
    const bool output = report.RunReportB();
    // The batch is marked only after output. If marking fails the user is told, but the function
    // still returns true because the report did come out.
    if (output && !ledgers::MarkBatchJournalPrinted(batch))
        ui::showMessage(ui::MessageKind::Error, kNotMarked, FormatZarnMessage(kNotMarked, {kAPBatches}, {}));
    return output;
}

// ---- memo journal ------------------------------------------------------------------

TAPMemoJournal::TAPMemoJournal()
{
    Title = ls("A/P Credit / Debit Memo");
    // The width is taken from the memo row's columns, not from those of the invoice row above it.
    ReportWidth = TKvoReport::CalcWidth(kMemoSecondWidths);
}

void TAPMemoJournal::Header()
{
    TKvoReport::Header();
    // These headings describe the first row of each pair; the only heading that belongs to the
    // second row is "Memo Amt", whose cell stays empty in the first.
    AddColsFixedWidths(kMemoWidths, kMemoAligns,
                       {ls("ID #"), ls("C"), ls("Company"), ls("Inv #"), ls("Ty"), ls("Description"), ls("Invoice Amt"),
                        ls("Invoice Bal"), ls("Memo Amt")},
                       true);
    AddSeparators(kMemoWidths, ls("========="));
}

bool TAPMemoJournal::MakeReport()
{
    return building(*this, [this] {
        const QHash<QString, QString> names = companies();
        // The test for 'IN' stands in the join condition and not in a WHERE clause, so a memo
        // without a matching invoice row is still listed, with no invoice details.
        db::Query q(con().shared_from_this(),
                    ls("SELECT M.ID, M.CUSTID, M.DRCR, M.AMT, M.\"DATE\", M.\"DESC\", M.ACCT, A.INVNO, A.\"TYPE\", "
                       "A.\"DESC\" AS ITEMDESC, A.AMT AS ITEMAMT, A.BAL AS ITEMBAL, C.\"DESC\" AS ACCTDESC "
                       "FROM (APMemo M LEFT OUTER JOIN AP A ON A.REFERENCE = M.REFERENCE AND A.\"TYPE\" = 'IN') "
                       "LEFT OUTER JOIN ACCT C ON C.ACCT = M.ACCT ORDER BY M.ID, M.REFERENCE"));
        q.open();
        db::Money debits, credits;
        for (; !q.eof(); q.next()) {
            const QString vendor = q[ls("ID")].asString(), customer = q[ls("CUSTID")].asString();
            // The vendor code wins when both are filled; with both blank the row counts as a
            // vendor's, with an empty code. The same flag chooses the asterisk and the prefix for
            // the company lookup.
            const bool isCustomer = vendor.trimmed().isEmpty() && !customer.trimmed().isEmpty();
            const QString payee = isCustomer ? customer : vendor;
            AddColsFixedWidths(kMemoWidths, kMemoAligns,
                               {payee.trimmed(), isCustomer ? ls("*") : QString(),
                                names.value((isCustomer ? ls("C") : ls("V")) + payee), q[ls("INVNO")].asString().trimmed(),
                                q[ls("TYPE")].asString().trimmed(), q[ls("ITEMDESC")].asString().trimmed(),
                                money(q[ls("ITEMAMT")].asMoney()), money(q[ls("ITEMBAL")].asMoney()), QString()});
            const bool debit = q[ls("DRCR")].asString().trimmed() == QLatin1String("D");
            // Credits are turned negative here, and anything other than "D" counts as a credit. A
            // debit of 50.00 and a credit of 20.00 give totals of 50.00 and -20.00.
            const db::Money amt = debit ? q[ls("AMT")].asMoney() : -q[ls("AMT")].asMoney();
            (debit ? debits : credits) += amt;
            AddColsFixedWidths(kMemoSecondWidths, kMemoSecondAligns,
                               {QString(), shortDate(q[ls("DATE")].asDate()), debit ? ls("Debit Memo") : ls("Credit Memo"),
                                q[ls("ACCT")].asString().trimmed(), q[ls("ACCTDESC")].asString().trimmed(),
                                q[ls("DESC")].asString().trimmed(), money(amt)});
            AddLine(QString());
        }
        AddSeparators(kMemoWidths, ls("        -"));
        // The labels end where "Invoice Amt" ends: they are wider than it.
        const auto total = [this](const char *label, db::Money m) {
            AddColsFixedWidths({91, 12, 12}, {taRightJustify, taRightJustify, taRightJustify},
                               {QLatin1String(label), QString(), money(m)});
        };
        total("Total Debits :", debits);
        total("Total Credits :", credits);
        // A plain sum, because the credits already carry their minus sign: 50.00 and -20.00 give
        // 30.00.
        total("Total :", debits + credits);
        AddSeparators(kMemoWidths, ls("        ="));
    });
}

bool PrintAPMemoJournal()
{
    TAPMemoJournal report;
    // Without output the flag in Sys stays as it was.
    if (!report.RunReportB())
        return false;
    try {
        // The statement has no WHERE clause, so it sets the flag on the whole table. Zero rows
        // changed counts as a failure, since the flag would then be stored nowhere.
        if (con().execute(ls("UPDATE Sys SET APMEMOPRN = :P"), {{ls("P"), true}}) == 0)
            throw EZarnException(kNotMarked, {kSystemSettings});
    } catch (const EZarnException &) {
        // Passed on unchanged; other standard exceptions are replaced below by the message that
        // the journal could not be marked. Unlike the batch journals, a failed mark leaves this
        // function by exception even though the report was output.
        throw;
    } catch (const std::exception &) {
        throw EZarnException(kNotMarked, {kSystemSettings});
    }
    return true;
}

// ---- cheque journals ---------------------------------------------------------------

TChequeJournal::TChequeJournal(const QString &batch) : batch_(batch)
{
    // An empty batch number is the sign for manual cheques throughout this class and in
    // CheckChequeJournal.
    Title = batch_.isEmpty() ? ls("Cheque Journal (Manual Cheques)") : ls("Cheque Journal (Prepared Cheques)");
    ReportWidth = TKvoReport::CalcWidth(kChequeWidths);
}

void TChequeJournal::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(kChequeWidths, kChequeAligns,
                       {ls("Cheque#"), ls("Cheque Date"), ls("ID #"), ls("C"), ls("Company"), ls("Invoice"), ls("Description"),
                        ls("Inv Amt Paid"), ls("Cheque Amount")},
                       true);
    AddSeparators(kChequeWidths, ls("========="));
}

bool TChequeJournal::MakeReport()
{
    return building(*this, [this] {
        const bool manual = batch_.isEmpty();
        struct Cheque {
            QString id, custId, number, invNumbers, company;
            QDate date;
            db::Money amount;
            // Set from the table the cheque was joined to, not from which code field is filled.
            bool isCustomer = false;
        };
        std::vector<Cheque> cheques;
        // Vendors' cheques, then customers' (refunds), each joined to its payee.
        for (const auto &[table, key] : {std::pair{"VEND", "ID"}, std::pair{"CUST", "CUSTID"}}) {
            // The inner join leaves out a cheque whose code is not in the payee table of this
            // pass. The third placeholder adds the batch condition for prepared cheques only;
            // manual ones are taken from every batch.
            db::Query q(con().shared_from_this(),
                        ls("SELECT C.ID, C.CUSTID, C.VOID, C.AMOUNT, C.INVNUMBERS, C.\"CHECK\", C.\"DATE\", P.COMPANY "
                           "FROM CHECKS C INNER JOIN %1 P ON C.%2 = P.ID AND C.\"MANUAL\" = :M%3")
                            .arg(QLatin1String(table), QLatin1String(key), manual ? QString() : ls(" AND C.BATCH = :B")));
            q.setParam(ls("M"), manual);
            // The statement contains :B only for prepared cheques, so the parameter is set only
            // then.
            if (!manual)
                q.setParam(ls("B"), batch_);
            q.open();
            for (; !q.eof(); q.next()) {
                // Voided cheques are dropped here and so do not reach the total either.
                if (q[ls("VOID")].asBoolean())
                    continue;
                cheques.push_back({q[ls("ID")].asString(), q[ls("CUSTID")].asString(), q[ls("CHECK")].asString(),
                                   q[ls("INVNUMBERS")].asString(), q[ls("COMPANY")].asString().trimmed(),
                                   q[ls("DATE")].asDate(), q[ls("AMOUNT")].asMoney(), QLatin1String(table) == QLatin1String("CUST")});
            }
        }
        // Sorts both groups into one list by company, ignoring case. For equal names the stable
        // sort keeps the order of loading, so a vendor's cheque comes before a customer's.
        std::stable_sort(cheques.begin(), cheques.end(),
                         [](const Cheque &a, const Cheque &b) { return a.company.toUpper() < b.company.toUpper(); });
        // The invoices the cheques pay, by sequence number, read once.
        struct Paid {
            QString invNo, desc;
            db::Money paid;
        };
        QHash<QString, Paid> invoices;
        {
            // Blank sequence numbers are excluded because they could not identify an invoice.
            // Should a number occur twice, the row read last replaces the earlier one. The paid
            // amount is PDTODAY and MPDTODAY together.
            db::Query a(con().shared_from_this(),
                        ls("SELECT INVSEQ, INVNO, \"DESC\", PDTODAY, MPDTODAY FROM AP WHERE INVSEQ IS NOT NULL AND INVSEQ <> ''"));
            a.open();
            for (; !a.eof(); a.next())
                invoices.insert(a[ls("INVSEQ")].asString(),
                                {a[ls("INVNO")].asString(), a[ls("DESC")].asString(),
                                 a[ls("PDTODAY")].asMoney() + a[ls("MPDTODAY")].asMoney()});
        }
        db::Money total;
        for (const Cheque &c : cheques) {
            AddLine(QString());
            QStringList seqs;
            // Cuts the run into six-character numbers: "000012000015" gives "000012" and "000015".
            // The bound ignores a tail shorter than six characters, and an empty run gives no
            // numbers.
            for (int i = 0; i + 6 <= c.invNumbers.size(); i += 6)
                seqs << c.invNumbers.mid(i, 6);
            QList<Paid> found;
            for (const QString &s : seqs)
                if (invoices.contains(s))
                    found << invoices.value(s);
            // A cheque with no known invoice still needs a row for its number and amount, so it
            // gets one blank entry; the empty invoice number then leaves the paid column blank as
            // well.
            if (found.isEmpty())
                found << Paid{};
            const QString payee = c.isCustomer ? c.custId : c.id;
            // The cheque details repeat on each row, but the cheque amount appears only on the
            // last. With three invoices the first two rows leave that cell empty, so the column
            // adds up to the printed total.
            for (int i = 0; i < found.size(); ++i)
                AddColsFixedWidths(kChequeWidths, kChequeAligns,
                                   {c.number.trimmed(), shortDate(c.date), payee.trimmed(), c.isCustomer ? ls("*") : QString(),
                                    c.company, found[i].invNo.trimmed(), found[i].desc.trimmed(),
                                    found[i].invNo.isEmpty() ? QString() : money(found[i].paid),
                                    i == found.size() - 1 ? money(c.amount) : QString()});
            // Adds the amount of the cheque itself, not the amounts paid on its invoices.
            total += c.amount;
        }
        // With no cheques left the report ends without a total line.
        if (cheques.empty())
            return;
        AddSeparators(kChequeWidths, ls("        ="));
        AddColsFixedWidths(kChequeWidths, kChequeAligns,
                           {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), money(total)});
    });
}

void CheckChequeJournal(const QString &batch)
{
    // For manual cheques there is no batch header to test, so it is enough that at least one
    // exists.
    if (batch.isEmpty()) {
        if (con().scalar(ls("SELECT COUNT(*) FROM CHECKS WHERE \"MANUAL\" = TRUE")).toInt() == 0)
            throw EZarnException(kNoCheques);
        return;
    }
    // Prepared cheques must have been printed first: the journal is refused until PRINTED is set
    // on the batch header.
    if (!con().scalar(ls("SELECT PRINTED FROM BATCHTTL WHERE BATCH = :B"), {{ls("B"), batch}}).toBool())
        throw EZarnException(kNotPrinted);
    // A null MANUAL counts as prepared here, hence the two-part condition.
    if (con().scalar(ls("SELECT COUNT(*) FROM CHECKS WHERE BATCH = :B AND (\"MANUAL\" IS NULL OR \"MANUAL\" = FALSE)"),
                     {{ls("B"), batch}})
            .toInt() == 0)
        throw EZarnException(kNoCheques);
}

bool PrintChequeJournalPrepared()
{
    const QString batch = ledgers::SelectBatch(ls("CK"), false, true);
    if (batch.isEmpty())
        return false;
    // Throws when the batch is not ready, before a report is built or anything is marked.
    CheckChequeJournal(batch);
    TChequeJournal report(batch);
    const bool output = report.RunReportB();
    if (output && !ledgers::MarkBatchJournalPrinted(batch))
        ui::showMessage(ui::MessageKind::Error, kNotMarked, FormatZarnMessage(kNotMarked, {kAPBatches}, {}));
    return output;
}

bool PrintChequeJournalManual()
{
    CheckChequeJournal(QString());
    // The braces are needed: with round brackets this line would declare a function named report
    // instead of creating the object.
    TChequeJournal report{QString()};
    if (!report.RunReportB())
        return false;
    // Selects by MANUAL alone and not by what was printed, so voided cheques, which the journal
    // leaves out, are marked as well. It runs only after output, so a cancelled report changes
    // nothing.
    con().execute(ls("UPDATE CHECKS SET JOURNALED = TRUE WHERE \"MANUAL\" = TRUE"));
    return true;
}

// ---- cash requirements ---------------------------------------------------------------

TCashRequirements::TCashRequirements(const QString &batch) : batch_(batch)
{
    Title = ls("Cash Requirements Report");
    ReportWidth = TKvoReport::CalcWidth(kCashWidths);
    AdoptForm(optionsForm({{ls("Batch #"), batch_.trimmed()}}));
}

void TCashRequirements::Header()
{
    TKvoReport::Header();
    // The headings take two rows read downwards, such as "Invoice" over "Due Date" and "Amount"
    // over "To Pay"; both rows must keep the eight columns of kCashWidths.
    AddColsFixedWidths(kCashWidths, kCashAligns,
                       {QString(), QString(), QString(), QString(), ls("Invoice"), ls("Invoice"), QString(), ls("Amount")}, true);
    AddColsFixedWidths(kCashWidths, kCashAligns,
                       {ls("ID #"), ls("C"), ls("Company"), ls("Invoice #"), ls("Date"), ls("Due Date"), ls("Description"),
                        ls("To Pay")},
                       true);
    AddSeparators(kCashWidths, ls("========"));
}

bool TCashRequirements::MakeReport()
{
    return building(*this, [this] {
        const QHash<QString, QString> names = companies();
        struct Invoice {
            QString id, custId, invNo, desc;
            QDate date, due;
            db::Money toPay;
        };
        QHash<QString, Invoice> invoices;
        {
            // Only invoices assigned to this cheque batch by CKBATCH are loaded, and PDTODAY is
            // the amount shown as to be paid.
            db::Query a(con().shared_from_this(),
                        ls("SELECT INVSEQ, ID, CUSTID, INVNO, \"DESC\", \"DATE\", DUEDATE, PDTODAY FROM AP "
                           "WHERE CKBATCH = :B AND INVSEQ IS NOT NULL"));
            a.setParam(ls("B"), batch_);
            a.open();
            for (; !a.eof(); a.next())
                invoices.insert(a[ls("INVSEQ")].asString(),
                                {a[ls("ID")].asString(), a[ls("CUSTID")].asString(), a[ls("INVNO")].asString(),
                                 a[ls("DESC")].asString(), a[ls("DATE")].asDate(), a[ls("DUEDATE")].asDate(),
                                 a[ls("PDTODAY")].asMoney()});
        }
        db::Query q(con().shared_from_this(),
                    ls("SELECT AMOUNT, INVNUMBERS, \"MANUAL\" FROM CHECKS WHERE BATCH = :B ORDER BY %1")
                        .arg(QLatin1String(db::RecNoColumn)));
        q.setParam(ls("B"), batch_);
        q.open();
        db::Money total;
        bool any = false;
        for (; !q.eof(); q.next()) {
            // Only prepared cheques count towards the cash needed; a null MANUAL is not excluded
            // by the query itself but left to this test.
            if (q[ls("MANUAL")].asBoolean())
                continue;
            // The total comes from the cheques, while the rows below show the amounts of their
            // invoices.
            total += q[ls("AMOUNT")].asMoney();
            const QString seqs = q[ls("INVNUMBERS")].asString();
            for (int i = 0; i + 6 <= seqs.size(); i += 6) {
                const auto it = invoices.constFind(seqs.mid(i, 6));
                // A number that is not among this batch's invoices gets no row, though its
                // cheque's amount stays in the total.
                if (it == invoices.constEnd())
                    continue;
                // Same rule as in the memo journal: a customer only when the vendor code is blank
                // and the customer code is not.
                const bool isCustomer = it->id.trimmed().isEmpty() && !it->custId.trimmed().isEmpty();
                const QString payee = isCustomer ? it->custId : it->id;
                AddColsFixedWidths(kCashWidths, kCashAligns,
                                   {payee.trimmed(), isCustomer ? ls("*") : QString(),
                                    names.value((isCustomer ? ls("C") : ls("V")) + payee), it->invNo.trimmed(),
                                    shortDate(it->date), shortDate(it->due), it->desc.trimmed(), money(it->toPay)});
                any = true;
            }
        }
        // If no invoice row was printed, the total is left off too, even when cheque amounts were
        // added up.
        if (!any)
            return;
        AddSeparators(kCashWidths, ls("       -"));
        AddColsFixedWidths(kCashWidths, kCashAligns,
                           {QString(), QString(), QString(), QString(), QString(), QString(), QString(), money(total)});
    });
}

bool PrintCashRequirements()
{
    const QString batch = ledgers::SelectBatch(ls("CK"), false, false);
    if (batch.isEmpty())
        return false;
    // CheckChequeJournal is not called and nothing is marked afterwards, so the report does not
    // depend on the cheques having been printed and can be repeated.
    TCashRequirements report(batch);
    return report.RunReportB();
}

} // namespace zarn::ap
