/*
 * Builds four printed receivables journals and records that a batch has been printed. A Print
 * function asks for a batch where one is needed, and constructing the report refuses an unsuitable
 * batch before any dialog opens. When the engine asks for the lines, build first stores a text
 * image of the rows in content_ and then runs the journal's own lambda to lay them out. After an
 * output has finished, RunAndMark hands that image to MarkJournalPrinted, which reads the rows
 * again and sets the mark only if both texts are equal. This depends on content_ being taken
 * before the lines are read.
 */
#include "zarn/ar/ARJournals.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QScopeGuard>
#include <algorithm>
#include <vector>

namespace zarn::ar {

namespace {

QString js(const char *s) { return QString::fromLatin1(s); }

constexpr int kGeneralLedger = 6; // the module table's index of the GL program
constexpr int kBatchLabel = 215, kInvoices = 266, kPaymentReport = 284, kSystemSettings = 223;
constexpr int kNotMarked = 6183, kReportFailed = 6005, kLoading = 5000, kPreparing = 5001;

using enum TAlignment;

// Queries here call shared_from_this() on the result, which requires the main connection to be
// owned by a shared_ptr. The reference is fetched anew on each call and not kept.
db::Connection &con()
{
    return *dmSys()->MainCon();
}

// Amounts follow the system's price display format, so a change of that setting changes each
// amount in these journals together.
QString money(db::Money m)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), dmSys()->GetPriceDisplayFormat());
}

// A null or invalid date prints as an empty column.
QString shortDate(const QDate &d)
{
    return d.isValid() ? d.toString(db::shortDateFormat()) : QString();
}

// For display only: keys are stored padded, so '  9801' prints as 9801. A value used to look up
// other rows must be taken untrimmed, as the REFERENCE parameters below are.
QString text(db::Query &q, const char *field)
{
    return q[QLatin1String(field)].asString().trimmed();
}

// Every value of every row of `sql`, one line per row.
QString rowsText(const QString &sql, const QString &batch)
{
    // Columns end with a tab and rows with a line feed, in the order of the query. Values stay
    // untrimmed and unformatted, so a change of padding alone already makes the text differ.
    db::Query q(con().shared_from_this(), sql);
    // Tests for null, not for empty: the memo query has no :B and is called with a null QString,
    // while an empty but non-null batch would still be bound.
    if (!batch.isNull())
        q.setParam(js("B"), batch);
    q.open();
    QString out;
    for (; !q.eof(); q.next()) {
        for (const auto &f : q.fields())
            out += f->asString() + QLatin1Char('\t');
        out += QLatin1Char('\n');
    }
    return out;
}

// The option lines of page 1, each a label and its text.
std::unique_ptr<TKvoRptForm> optionsForm(const QList<std::pair<QString, QString>> &lines)
{
    return reportcontrols::OptionLinesForm(lines, ui::dialogOwner());
}

// The invoice journal's layouts.
const TWidths kInvWidths{6, 35, 10, 10, 35, 15};
// Alignments pair with the widths by position, so a column added to one list needs its partner in
// the other and in each row that uses them.
const TAligns kInvAligns{taRightJustify, taLeftJustify, taRightJustify, taCenter, taLeftJustify, taRightJustify};
// Lines up under the invoice row. Counting one character between columns, tax code and account
// take 1 + 1 + 55 = 57, the same as customer, number and date with 35 + 10 + 10 + 2, so
// description and amount share their columns.
const TWidths kDistWidths{6, 1, 55, 35, 15};
const TAligns kDistAligns{taRightJustify, taCenter, taLeftJustify, taLeftJustify, taRightJustify};
// A function rather than a constant because the account length comes from the system data, which
// does not exist yet when namespace constants are initialised. The clamp keeps the column between
// 1 and 40: a length of 0 gives {1, 35, 15}, a length of 10 gives {10, 35, 15}.
TWidths summaryWidths()
{
    return {quint8(std::clamp(dmSys()->AccountLength(), 1, 40)), 35, 15};
}
const TAligns kSummaryAligns{taLeftJustify, taLeftJustify, taRightJustify};

// The payment journal's.
const TWidths kPayWidths{6, 35, 10, 9, 12, 12, 12, 12, 12};
const TAligns kPayAligns{taRightJustify, taLeftJustify,  taCenter,       taRightJustify, taRightJustify,
                         taRightJustify, taRightJustify, taRightJustify, taRightJustify};
// The second column spans customer, date, receipt number and amount of the payment row: 35 + 10 +
// 9 + 12 and three gaps of one make 69. The four amounts then stand under Inv Total, Prev Bal,
// Disc Given and Amt Paid.
const TWidths kAllocWidths{6, 69, 12, 12, 12, 12};
const TAligns kAllocAligns{taLeftJustify,  taLeftJustify,  taRightJustify,
                           taRightJustify, taRightJustify, taRightJustify};

// The memo journal's.
const TWidths kMemoWidths{6, 35, 8, 2, 35, 12, 12, 12};
const TAligns kMemoAligns{taRightJustify, taLeftJustify,  taRightJustify, taCenter,
                          taLeftJustify,  taRightJustify, taRightJustify, taRightJustify};
// The first five columns fill the same room as the first seven of the memo row, counting one
// character between columns, so the memo's amount falls under Memo Amt.
const TWidths kMemoDetailWidths{6, 25, 11, 35, 35, 12};
const TAligns kMemoDetailAligns{taLeftJustify, taLeftJustify, taCenter, taLeftJustify, taLeftJustify, taRightJustify};

// The refund journal's.
const TWidths kRefundWidths{6, 30, 8, 10, 35, 12};
const TAligns kRefundAligns{taRightJustify, taLeftJustify, taRightJustify, taCenter, taLeftJustify, taRightJustify};

// The kind of document a payment goes to, as the journal names it.
QString documentKind(const QString &oedt, bool fromPosted, const QString &arType)
{
    // Case and padding of the code do not matter. An unknown or empty code gives an empty name,
    // which the caller places into its sentence as it is.
    const QString o = oedt.trimmed().toUpper();
    if (o == QLatin1String("O"))
        return LoadZarnResString(19);
    if (o == QLatin1String("C"))
        return LoadZarnResString(17);
    if (o == QLatin1String("I"))
        return LoadZarnResString(7);
    // For this code the ledger type decides, but only when the allocation came from a posted
    // document: IN and LC have names of their own, and anything else, including the null type of
    // an unmatched join, takes the general one.
    if (o == QLatin1String("P")) {
        if (!fromPosted)
            return LoadZarnResString(285);
        const QString t = arType.trimmed().toUpper();
        return LoadZarnResString(t == QLatin1String("IN") ? 231 : t == QLatin1String("LC") ? 268 : 285);
    }
    return {};
}

void showNotMarked(int label)
{
    ui::showMessage(ui::MessageKind::Error, kNotMarked, FormatZarnMessage(kNotMarked, {label}, {}));
}

} // namespace

// ---- what a journal reads, and its mark --------------------------------------------

QString JournalContent(const QString &kind, const QString &batch)
{
    // The texts are compared for equality, so each query needs a fixed row order; without ORDER BY
    // an unchanged batch could read differently the second time. ListOrder is selected as well, so
    // that reordering the entries counts as a change.
    if (kind == QLatin1String("AR"))
        return rowsText(js("SELECT ID, REFERENCE, INVNO, [DESC], [DATE], AMT, ListOrder FROM ARBatch WHERE BATCH = :B "
                           "ORDER BY ListOrder, REFERENCE"),
                        batch) +
               rowsText(js("SELECT D.REFERENCE, D.ACCT, D.[DESC], D.AMOUNT, D.TAXCODE, D.ListOrder FROM ARBTCHDT D "
                           "WHERE D.REFERENCE IN (SELECT REFERENCE FROM ARBatch WHERE BATCH = :B) "
                           "ORDER BY D.REFERENCE, D.ListOrder"),
                        batch);
    if (kind == QLatin1String("PA"))
        return rowsText(js("SELECT ID, REFERENCE, [CHECK], AMOUNT, [DATE], ListOrder FROM PAYMENTS WHERE BATCH = :B "
                           "ORDER BY ListOrder, REFERENCE"),
                        batch) +
               rowsText(js("SELECT D.PAYREF, D.ARREF, D.INVNO, D.PDTODAY, D.DISCOUNT, D.FROMPOSTED, D.OEDT, D.ListOrder "
                           "FROM PAYDET D WHERE D.PAYREF IN (SELECT REFERENCE FROM PAYMENTS WHERE BATCH = :B) "
                           "ORDER BY D.PAYREF, D.ListOrder"),
                        batch);
    // The column name goes in through arg because a parameter can carry only a value, not an
    // identifier. The :B marker is left alone by arg and bound later.
    if (kind == QLatin1String("RE"))
        return rowsText(js("SELECT ID, REFERENCE, INVNO, AMT, [DATE], [DESC] FROM REFUNDS WHERE BATCH = :B ORDER BY %1")
                            .arg(QLatin1String(db::RecNoColumn)),
                        batch);
    // Reached for every kind other than the three above, not just MEMO, so a new kind needs its
    // own branch before this line. The batch is ignored because the journal covers the whole
    // ARMemo table.
    return rowsText(js("SELECT REFERENCE, ID, DRCR, AMT, [DATE], [DESC], ACCT, [TYPE] FROM ARMemo ORDER BY REFERENCE, %1")
                        .arg(QLatin1String(db::RecNoColumn)),
                    QString());
}

bool MarkJournalPrinted(const QString &kind, const QString &batch, const QString &content)
{
    // Each early return leaves the transaction uncommitted, and an exception from the database,
    // such as a header row held elsewhere, also ends as false. Callers therefore cannot tell a
    // changed batch from a failed update.
    db::Connection &c = con();
    try {
        db::Transaction tx(c);
        // The header first: a batch window saving meanwhile waits, or has
        // saved before the batch is read again.
        const int taken = kind == QLatin1String("MEMO")
                              ? c.execute(js("UPDATE Sys SET ARMEMOPRN = ARMEMOPRN"))
                              : c.execute(js("UPDATE BATCHTTL SET PRNJRNL = PRNJRNL WHERE BATCH = :B"), {{js("B"), batch}});
        // A count of 0 means that the update found no header row, so the batch is gone. The
        // content is read only after the update has taken the row; comparing first would let
        // another window save between the comparison and the mark.
        if (taken == 0 || JournalContent(kind, batch) != content)
            return false;
        // The memos have no batch header, so their mark lives in the system row.
        if (kind == QLatin1String("MEMO")) {
            c.execute(js("UPDATE Sys SET ARMEMOPRN = :P"), {{js("P"), true}});
        } else if (!ledgers::MarkBatchJournalPrinted(batch)) {
            return false;
        }
        tx.commit();
    } catch (const std::exception &) {
        return false;
    }
    // Runs after the commit so that the open system dataset picks up the stored mark instead of
    // keeping its earlier value. Only the memo mark is held in that row.
    if (TdmSys *dm = dmSys(); dm && kind == QLatin1String("MEMO") && dm->SysOpen())
        dm->Sys().refresh();
    return true;
}

// ---- the family --------------------------------------------------------------------

TARJournal::TARJournal(const QString &kind, const QString &batch) : kind_(kind), batch_(batch) {}

// Called from the constructors, so a refusal leaves no report object and no dialog. The batch is
// looked up with its stored padding; the type is trimmed before an exact comparison, and an empty
// expected type skips that test.
QString TARJournal::checkBatch(const QString &type, int typeLabel) const
{
    db::Query q(con().shared_from_this(), js("SELECT BATCHTYPE, PERIOD FROM BATCHTTL WHERE BATCH = :B"));
    q.setParam(js("B"), batch_);
    q.open();
    if (q.eof())
        throw EZarnException(6006, {kBatchLabel});
    if (!type.isEmpty() && q[js("BATCHTYPE")].asString().trimmed() != type)
        throw EZarnException(6247, {typeLabel});
    return q[js("PERIOD")].asString().trimmed();
}

// Returns true or throws; it does not answer false. Returning early from the lambda ends only the
// lines, and FillOut still follows.
bool TARJournal::build(const std::function<void()> &lines)
{
    PleaseWait(LoadZarnResString(kLoading));
    // Closes the please-wait box on both ways out, the normal return and the exception.
    const auto closed = qScopeGuard([] { PleaseWaitEnd(); });
    try {
        // Must come before lines(). If another window saves between the two reads, the stored text
        // is the older one, the later comparison fails and the batch stays unmarked. In the
        // opposite order the journal could show old rows while the text already held the new ones.
        content_ = JournalContent(kind_, batch_);
        PleaseWait(LoadZarnResString(kPreparing));
        lines();
        FillOut();
    } catch (const std::exception &e) {
        // The lines added before the error are still filled out before the exception goes on, now
        // carrying the cause as its text.
        FillOut();
        throw EZarnException(kReportFailed, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

// The result tells whether an output finished, not whether the mark was set: a batch that changed
// meanwhile shows the message and still answers true. The content compared is that of the last
// build, since each build overwrites it.
bool TARJournal::RunAndMark(int markLabel)
{
    if (!RunReportB())
        return false;
    if (!MarkJournalPrinted(kind_, batch_, content_))
        showNotMarked(markLabel);
    return true;
}

// ---- invoice batch -------------------------------------------------------------------

TARInvoiceBatchJournal::TARInvoiceBatchJournal(const QString &batch) : TARJournal(js("AR"), batch)
{
    Title = js("A/R Invoice Batch Verification Report");
    ReportWidth = CalcWidth(kInvWidths);
    // Throws for a missing batch or one of another type, so the options form below is made only
    // for a batch that can be printed.
    const QString period = checkBatch(js("AR"), kInvoices);
    // A public member set once here; it can be changed between construction and the build, and
    // MakeReport reads it for each invoice.
    GLInstalled = ModuleInstalled(kGeneralLedger);
    AdoptForm(optionsForm({{js("Batch"), batch_.trimmed()}, {js("Period"), period}}));
}

// The column titles depend on how far the build has come: pages begun after summary_ is set carry
// the account titles, earlier ones the invoice titles.
void TARInvoiceBatchJournal::Header()
{
    TKvoReport::Header();
    if (summary_) {
        AddColsFixedWidths(summaryWidths(), kSummaryAligns, {js("Account #"), js("Account Description"), js("Amount")}, true);
        AddSeparators(summaryWidths(), js("==="));
        return;
    }
    AddColsFixedWidths(kInvWidths, kInvAligns, {QString(), QString(), QString(), js("Invoice"), QString(), QString()}, true);
    AddColsFixedWidths(kInvWidths, kInvAligns,
                       {js("Cust #"), js("Customer"), js("Invoice #"), js("Date"), js("Description"), js("Amount")}, true);
    AddSeparators(kInvWidths, js("======"));
}

bool TARInvoiceBatchJournal::MakeReport()
{
    // The same object can be built more than once, and the previous build may have ended in the
    // summary. Without this reset the first page would carry the account titles.
    summary_ = false;
    return build([this] {
        struct Entry {
            QString acct, desc;
            db::Money amount;
        };
        std::vector<Entry> entries;
        // The outer join keeps an invoice whose customer is missing: it prints with an empty name
        // and still counts in the total.
        db::Query q(con().shared_from_this(),
                    js("SELECT A.ID, A.REFERENCE, A.INVNO, A.[DESC], A.[DATE], A.AMT, C.COMPANY FROM ARBatch A "
                       "LEFT OUTER JOIN CUST C ON C.ID = A.ID WHERE A.BATCH = :B ORDER BY A.ListOrder, A.REFERENCE"));
        q.setParam(js("B"), batch_);
        q.open();
        db::Money total;
        for (; !q.eof(); q.next()) {
            const db::Money amt = q[js("AMT")].asMoney();
            total += amt;
            AddColsFixedWidths(kInvWidths, kInvAligns,
                               {text(q, "ID"), text(q, "COMPANY"), text(q, "INVNO"), shortDate(q[js("DATE")].asDate()),
                                text(q, "DESC"), money(amt)});
            // Skips the account lines and also the blank line after them, so invoices follow each
            // other directly. The entries stay empty, which later drops the summary too.
            if (!GLInstalled)
                continue;
            // One query per invoice, bound to the untrimmed REFERENCE. An account missing from
            // ACCT still prints its code, with nothing after the dash.
            db::Query d(con().shared_from_this(),
                        js("SELECT D.AMOUNT, D.[DESC], D.ACCT, D.TAXCODE, C.[DESC] AS ACCTDESC FROM ARBTCHDT D "
                           "LEFT OUTER JOIN ACCT C ON C.ACCT = D.ACCT WHERE D.REFERENCE = :R ORDER BY D.ListOrder"));
            d.setParam(js("R"), q[js("REFERENCE")].asString());
            d.open();
            for (; !d.eof(); d.next()) {
                const QString acct = d[js("ACCT")].asString().trimmed(), acctDesc = text(d, "ACCTDESC");
                const db::Money amount = d[js("AMOUNT")].asMoney();
                AddColsFixedWidths(kDistWidths, kDistAligns,
                                   {QString(), text(d, "TAXCODE"), acct + js(" - ") + acctDesc, text(d, "DESC"), money(amount)});
                // Sums by exact account code and keeps the description met first. With lines of
                // 100 and 15 in one invoice and 50 in the next, where 100 and 50 share an account,
                // the entries become 150 and 15.
                auto it = std::find_if(entries.begin(), entries.end(), [&acct](const Entry &e) { return e.acct == acct; });
                if (it == entries.end())
                    entries.push_back({acct, acctDesc, amount});
                else
                    it->amount += amount;
            }
            AddLine(QString());
        }
        // The pattern has one character for each of the six columns; the five blanks leave only
        // the amount ruled.
        AddSeparators(kInvWidths, js("     ="));
        // Adds up the invoice amounts, not the account lines, so the summary below is an
        // independent sum of the same batch.
        AddColsFixedWidths(kInvWidths, kInvAligns, {QString(), js("Batch Total"), QString(), QString(), QString(), money(total)});
        if (entries.empty())
            return;
        // Set before any summary line is added, so that a page break from here on already brings
        // the account titles.
        summary_ = true;
        AddLine(QString());
        AddLine(js("Summary of Accounts"));
        AddSeparators({quint8(ReportWidth)}, js("-"));
        AddLine(QString());
        // By code, whatever order they were met in; equal codes keep theirs.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &a, const Entry &b) { return a.acct.toUpper() < b.acct.toUpper(); });
        // The current page was begun with the invoice titles, so the account titles are printed
        // here once by hand. Later pages get them from Header.
        AddColsFixedWidths(summaryWidths(), kSummaryAligns, {js("Account #"), js("Account Description"), js("Amount")}, true);
        AddSeparators(summaryWidths(), js("==="));
        for (const Entry &e : entries)
            AddColsFixedWidths(summaryWidths(), kSummaryAligns, {e.acct, e.desc, money(e.amount)});
    });
}

bool PrintARInvoiceBatchJournal()
{
    // An empty answer means that no batch was chosen; the report is then not constructed, since
    // its constructor would refuse an empty batch.
    const QString batch = ledgers::SelectBatch(js("AR"), false, false);
    if (batch.isEmpty())
        return false;
    TARInvoiceBatchJournal report(batch);
    return report.RunAndMark(kInvoices);
}

// ---- payment batch --------------------------------------------------------------------

TARPaymentBatchJournal::TARPaymentBatchJournal(const QString &batch) : TARJournal(js("PA"), batch)
{
    Title = js("A/R Payment Batch Verification Report");
    ReportWidth = CalcWidth(kPayWidths);
    const QString period = checkBatch(js("PA"), kPaymentReport);
    AdoptForm(optionsForm({{js("Batch"), batch_.trimmed()}, {js("Period"), period}}));
}

void TARPaymentBatchJournal::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(kPayWidths, kPayAligns,
                       {js("Cust #"), js("Customer"), js("Date"), js("Receipt #"), js("Amount"), js("Inv Total"),
                        js("Prev Bal"), js("Disc Given"), js("Amt Paid")},
                       true);
    AddSeparators(kPayWidths, js("========="));
}

bool TARPaymentBatchJournal::MakeReport()
{
    // Two levels: one row for each payment, followed by one for each of its allocations. The
    // payment's own amount is shown but not added up, because the total below concerns discounts
    // and paid amounts.
    return build([this] {
        db::Query p(con().shared_from_this(),
                    js("SELECT P.ID, P.REFERENCE, P.[CHECK], P.AMOUNT, P.[DATE], C.COMPANY FROM PAYMENTS P "
                       "LEFT OUTER JOIN CUST C ON C.ID = P.ID WHERE P.BATCH = :B ORDER BY P.ListOrder, P.REFERENCE"));
        p.setParam(js("B"), batch_);
        p.open();
        db::Money discounts, paid;
        for (; !p.eof(); p.next()) {
            AddColsFixedWidths(kPayWidths, kPayAligns,
                               {text(p, "ID"), text(p, "COMPANY"), shortDate(p[js("DATE")].asDate()), text(p, "CHECK"),
                                money(p[js("AMOUNT")].asMoney()), QString(), QString(), QString(), QString()});
            // Only invoices and late charges of the ledger show their amount and balance.
            db::Query a(con().shared_from_this(),
                        js("SELECT D.INVNO, D.PDTODAY, D.DISCOUNT, D.FROMPOSTED, D.OEDT, A.AMT, A.BAL, A.[TYPE] "
                           "FROM PAYDET D LEFT OUTER JOIN AR A ON A.REFERENCE = D.ARREF AND A.[TYPE] IN ('IN', 'LC') "
                           "WHERE D.PAYREF = :R ORDER BY D.ListOrder"));
            a.setParam(js("R"), p[js("REFERENCE")].asString());
            a.open();
            for (; !a.eof(); a.next()) {
                const bool posted = a[js("FROMPOSTED")].asBoolean();
                const QString invNo = text(a, "INVNO");
                const QString kind = documentKind(a[js("OEDT")].asString(), posted, a[js("TYPE")].asString());
                // Three wordings: a posted allocation reads "Payment for Posted Invoice - AR8001",
                // an unposted one with a number "Unapplied Payment for Invoice 9002", and one
                // without a number just "Unapplied Payment".
                const QString what = posted            ? js("Payment for ") + kind + js(" - ") + invNo
                                     : !invNo.isEmpty() ? js("Unapplied Payment for ") + kind + js(" ") + invNo
                                                        : js("Unapplied Payment");
                // A posted allocation whose ledger row was not found, or is of another type,
                // leaves both columns empty instead of printing zero amounts that would look like
                // real balances.
                const bool onLedger = posted && !a[js("TYPE")].isNull() && !text(a, "TYPE").isEmpty();
                const db::Money disc = a[js("DISCOUNT")].asMoney(), today = a[js("PDTODAY")].asMoney();
                discounts += disc;
                paid += today;
                AddColsFixedWidths(kAllocWidths, kAllocAligns,
                                   {QString(), what, onLedger ? money(a[js("AMT")].asMoney()) : QString(),
                                    onLedger ? money(a[js("BAL")].asMoney()) : QString(), money(disc), money(today)});
            }
        }
        AddSeparators(kAllocWidths, js("    =="));
        AddColsFixedWidths(kAllocWidths, kAllocAligns,
                           {QString(), js("Batch Total"), QString(), QString(), money(discounts), money(paid)});
    });
}

bool PrintARPaymentBatchJournal()
{
    const QString batch = ledgers::SelectBatch(js("PA"), false, false);
    if (batch.isEmpty())
        return false;
    TARPaymentBatchJournal report(batch);
    return report.RunAndMark(283);
}

// ---- debit/credit memos -------------------------------------------------------------------

TARMemoJournal::TARMemoJournal() : TARJournal(js("MEMO"), QString())
{
    Title = js("A/R Debit / Credit Batch Verification Report");
    ReportWidth = CalcWidth(kMemoWidths);
}

void TARMemoJournal::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(kMemoWidths, kMemoAligns,
                       {js("Cust #"), js("Customer"), js("Inv #"), js("Ty"), js("Invoice Description"), js("Invoice Amt"),
                        js("Invoice Bal"), js("Memo Amt")},
                       true);
    AddSeparators(kMemoWidths, js("========"));
}

bool TARMemoJournal::MakeReport()
{
    // With no memo pending the three totals still print, unlike the refund journal, which leaves
    // its total out.
    return build([this] {
        // A memo is matched by reference and type together, as one reference alone need not name a
        // single ledger row. All joins are outer, so a memo without its invoice, customer or
        // account is still listed and summed.
        db::Query q(con().shared_from_this(),
                    js("SELECT M.ID, M.DRCR, M.AMT, M.[DESC], M.[DATE], M.ACCT, A.INVNO, A.[TYPE], A.[DESC] AS ARDESC, "
                       "A.AMT AS ARAMT, A.BAL AS ARBAL, C.COMPANY, G.[DESC] AS ACCTDESC "
                       "FROM ((ARMemo M LEFT OUTER JOIN AR A ON A.REFERENCE = M.REFERENCE AND A.[TYPE] = M.[TYPE]) "
                       "LEFT OUTER JOIN CUST C ON C.ID = M.ID) LEFT OUTER JOIN ACCT G ON G.ACCT = M.ACCT "
                       "ORDER BY M.REFERENCE, M.%1")
                        .arg(QLatin1String(db::RecNoColumn)));
        q.open();
        db::Money debits, credits;
        bool first = true;
        for (; !q.eof(); q.next()) {
            if (!first)
                AddLine(QString());
            first = false;
            // Only D counts as a debit; any other value, an empty one included, is printed and
            // summed as a credit.
            const bool debit = text(q, "DRCR").toUpper() == QLatin1String("D");
            const db::Money amt = q[js("AMT")].asMoney();
            (debit ? debits : credits) += amt;
            AddColsFixedWidths(kMemoWidths, kMemoAligns,
                               {text(q, "ID"), text(q, "COMPANY"), text(q, "INVNO"), text(q, "TYPE"), text(q, "ARDESC"),
                                money(q[js("ARAMT")].asMoney()), money(q[js("ARBAL")].asMoney()), QString()});
            AddColsFixedWidths(kMemoDetailWidths, kMemoDetailAligns,
                               {QString(), (debit ? js("Debit") : js("Credit")) + js(" Memo"),
                                shortDate(q[js("DATE")].asDate()), text(q, "ACCT") + js(" - ") + text(q, "ACCTDESC"),
                                text(q, "DESC"), money(amt)});
        }
        AddSeparators(kMemoDetailWidths, js("     ="));
        const auto total = [this](const char *label, db::Money m) {
            AddColsFixedWidths(kMemoDetailWidths, kMemoDetailAligns,
                               {QString(), QString(), QString(), QString(), QLatin1String(label), money(m)});
        };
        total("Total Debits", debits);
        total("Total Credits", credits);
        // Debits less credits, so credits of 15 and 5 without a debit give -20.
        total("Total ", debits - credits);
    });
}

bool PrintARMemoJournal()
{
    TARMemoJournal report;
    return report.RunAndMark(kSystemSettings);
}

// ---- refund batch ----------------------------------------------------------------------------

TRefundBatchJournal::TRefundBatchJournal(const QString &batch) : TARJournal(js("RE"), batch)
{
    Title = js("Accounts Receivable Refund Batch Journal");
    ReportWidth = CalcWidth(kRefundWidths);
    // The empty type asks only that the batch exists, so a batch of any type is accepted here and
    // the label 0 is not used. The period is not shown on this journal.
    checkBatch(QString(), 0);
    AdoptForm(optionsForm({{js("Batch # "), batch_.trimmed()}}));
}

void TRefundBatchJournal::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(kRefundWidths, kRefundAligns,
                       {js("Cust#"), js("Company"), js("Inv#"), js("Date"), js("Description"), js("Amount")}, true);
    AddSeparators(kRefundWidths, js("======"));
}

bool TRefundBatchJournal::MakeReport()
{
    return build([this] {
        db::Query q(con().shared_from_this(),
                    js("SELECT R.ID, R.INVNO, R.AMT, R.[DATE], R.[DESC], C.COMPANY FROM REFUNDS R "
                       "LEFT OUTER JOIN CUST C ON C.ID = R.ID WHERE R.BATCH = :B ORDER BY R.%1")
                        .arg(QLatin1String(db::RecNoColumn)));
        q.setParam(js("B"), batch_);
        q.open();
        int count = 0;
        db::Money total;
        for (; !q.eof(); q.next()) {
            const db::Money amt = q[js("AMT")].asMoney();
            ++count;
            total += amt;
            AddColsFixedWidths(kRefundWidths, kRefundAligns,
                               {text(q, "ID"), text(q, "COMPANY"), text(q, "INVNO"), shortDate(q[js("DATE")].asDate()),
                                text(q, "DESC"), money(amt)});
        }
        // Without refunds: the page header alone, without the total.
        if (count == 0) {
            // The return leaves just the lambda: build still fills out the page and MakeReport
            // answers true, so an empty batch can be printed and marked as well.
            NewPage();
            return;
        }
        AddSeparators(kRefundWidths, js("     ="));
        AddColsFixedWidths(kRefundWidths, kRefundAligns,
                           {QString(), QString(), QString(), QString(), js("Total Refund (%1)").arg(count), money(total)});
    });
}

bool PrintRefundBatchJournal()
{
    const QString batch = ledgers::SelectBatch(js("RE"), false, false);
    if (batch.isEmpty())
        return false;
    TRefundBatchJournal report(batch);
    return report.RunAndMark(269);
}

} // namespace zarn::ar
