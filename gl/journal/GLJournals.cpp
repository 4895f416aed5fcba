/*
 * Builds three ledger printouts: one General Ledger batch still in entry, one posted batch, and
 * the cash received but not yet posted. The two batch reports share one base, whose MakeReport
 * asks the derived class for its rows through ReadRows, prints them, and totals them once for the
 * batch and once per account. Their constructors look up the batch and fill the options block
 * before anything runs. The cash journal stands apart and adds up three queries itself. Every path
 * takes its connection and price format from the one data module.
 */
#include "zarn/gl/GLJournals.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

namespace zarn::gl {

namespace {

using db::Money;
using enum TAlignment;

// Gives a reference, so callers need no null check: without a data module, 6017 is raised here
// before any query or formatting starts.
TdmSys &journalSys()
{
    TdmSys *dm = dmSys();
    if (!dm)
        throw EZarnException(6017);
    return *dm;
}

// Amounts as the price display format shows them; zero prints blank.
QString amountText(Money m)
{
    // Each ledger line normally carries a debit or a credit, and blanking the zero keeps the other
    // column empty. Totals go through totalText instead.
    if (m.isZero())
        return QString();
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), journalSys().GetPriceDisplayFormat());
}

// Unlike amountText, a zero is printed as a formatted amount, so a total or a summary line never
// looks as if its figure were left out.
QString totalText(Money m)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), journalSys().GetPriceDisplayFormat());
}

QString shortDate(const QDate &d)
{
    // An invalid date, such as one made from a NULL value, prints as an empty cell.
    return d.isValid() ? d.toString(db::shortDateFormat()) : QString();
}

quint8 accountWidth()
{
    // A length of zero or less falls back to 20, and anything above 40 is cut to 40, so 12 stays
    // 12 and 60 becomes 40. The result always fits the quint8 that column widths are made of.
    const int w = journalSys().AccountLength();
    return quint8(std::clamp(w > 0 ? w : 20, 1, 40));
}

// The options block of a batch report: label and text, in order.
std::unique_ptr<TKvoRptForm> optionsForm(const QList<std::pair<QString, QString>> &items)
{
    auto form = std::make_unique<TKvoRptForm>();
    for (const auto &[label, text] : items) {
        auto *nvc = new reportcontrols::TKvoRptNVC(form.get());
        nvc->DisplayLabel = label;
        // The text is captured by value because the handler is called after this loop, and its
        // references, are gone.
        nvc->OnGetFooter = [text](QObject *, QString &out) { out = text; };
    }
    return form;
}

// NULL counts as zero, so the sums can add each column without testing it first.
Money moneyOf(const QVariant &v)
{
    return v.isNull() ? Money() : v.value<Money>();
}

// The account and amounts every batch report row carries; the caller adds its texts.
TGLBatchReport::Row accountRow(db::Query &q)
{
    // Reads by column name, so a query passed in must supply ACCT, ACCTDESC, DEBIT and CREDIT.
    // Both ReadRows queries alias the account table's description to ACCTDESC for this.
    TGLBatchReport::Row r;
    r.acct = q[QStringLiteral("ACCT")].asString();
    r.acctDesc = q[QStringLiteral("ACCTDESC")].asString();
    r.debit = moneyOf(q[QStringLiteral("DEBIT")].value());
    r.credit = moneyOf(q[QStringLiteral("CREDIT")].value());
    return r;
}

} // namespace

// Compares without regard to case. Accounts differing only in case are separate records in
// MakeReport; here they end up side by side, and the stable sort keeps them in the order they
// first appeared.
void SortAccountRecords(std::vector<TAcctRec> &records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const TAcctRec &a, const TAcctRec &b) { return a.acct.toUpper() < b.acct.toUpper(); });
}

TGLBatchReport::TGLBatchReport(const QString &batch, TWidths rowWidths, TAligns rowAligns, int amountColumn,
                               TWidths summaryWidths, QStringList rowTitles)
    : batch_(batch), rowWidths_(std::move(rowWidths)), summaryWidths_(std::move(summaryWidths)),
      rowAligns_(std::move(rowAligns)), amountColumn_(amountColumn), rowTitles_(std::move(rowTitles))
{
    // Must use the member: the parameter of nearly the same name has already been moved from. The
    // summary widths play no part in the report width.
    ReportWidth = CalcWidth(rowWidths_);
}

void TGLBatchReport::Header()
{
    TKvoReport::Header();
    // The flag is set by MakeReport when the rows are done, so a header produced during the
    // summary carries the four summary titles instead of the row titles.
    if (inSummary_) {
        AddColsFixedWidths(summaryWidths_, {taLeftJustify, taLeftJustify, taRightJustify, taRightJustify},
                           {QStringLiteral("Account #"), QStringLiteral("Account Description"), QStringLiteral("Debit"),
                            QStringLiteral("Credit")},
                           true);
        AddSeparators(summaryWidths_, QStringLiteral("===="));
    } else {
        AddColsFixedWidths(rowWidths_, rowAligns_, rowTitles_, true);
        // The separator string holds one character per column, so its length follows the number of
        // row widths.
        AddSeparators(rowWidths_, QString(rowWidths_.size(), QLatin1Char('=')));
    }
}

// Prints the rows while collecting one record per account, then the totals line, then the account
// summary. ReadRows supplies the data, and the class differences lie in the widths, the titles and
// amountColumn_.
bool TGLBatchReport::MakeReport()
{
    // Cleared at the start so that a second run of the same report begins with the row titles
    // again.
    inSummary_ = false;
    try {
        // All rows are read before the first line is added, so a failing query leaves no
        // half-printed rows behind.
        const std::vector<Row> rows = ReadRows();
        std::vector<TAcctRec> records;
        Money debits, credits;
        for (const Row &r : rows) {
            debits += r.debit;
            credits += r.credit;
            // Accounts match on their exact text. The description kept is the one from the first
            // row of that account.
            auto found = std::find_if(records.begin(), records.end(), [&](const TAcctRec &a) { return a.acct == r.acct; });
            if (found == records.end()) {
                records.push_back({r.acct, r.acctDesc, {}, {}});
                found = records.end() - 1;
            }
            found->credit += r.credit;
            found->debit += r.debit;
            QStringList texts = r.texts;
            // The row's texts come without the amounts, which are slotted in here, debit first. In
            // the general journal, with amountColumn_ 4, the debit lands at 4, the credit at 5,
            // and the tax code moves from 4 to 6. In the posted batch report, with 6, both simply
            // go on the end.
            texts.insert(amountColumn_, amountText(r.debit));
            texts.insert(amountColumn_ + 1, amountText(r.credit));
            AddColsFixedWidths(rowWidths_, rowAligns_, texts);
        }
        // For a batch without rows, TotalsWhenEmpty decides whether the rule and the totals line
        // still appear.
        if (!rows.empty() || TotalsWhenEmpty()) {
            QString rules(rowWidths_.size(), QLatin1Char(' '));
            // Only the debit and its neighbour the credit get a rule. With eight columns and
            // amountColumn_ 4, the string is four blanks, two equal signs and two blanks.
            rules[amountColumn_] = QLatin1Char('=');
            rules[amountColumn_ + 1] = QLatin1Char('=');
            AddSeparators(rowWidths_, rules);
            QStringList totals;
            for (int i = 0; i < rowWidths_.size(); ++i)
                totals << QString();
            // Without rows the totals line stays blank; it does not show zeros.
            if (!rows.empty()) {
                totals[amountColumn_] = totalText(debits);
                totals[amountColumn_ + 1] = totalText(credits);
            }
            AddColsFixedWidths(rowWidths_, rowAligns_, totals);
        }
        if (!records.empty()) {
            // Set before the first summary line is added, so that any header from here on has the
            // summary titles.
            inSummary_ = true;
            AddLine(QString());
            AddLine(QStringLiteral("Summary of Accounts"));
            // Column widths are quint8, so a wider report gets a dashed line of 255 at most; a
            // plain conversion would wrap round to a small width.
            AddSeparators({quint8(std::min(ReportWidth, 255))}, QStringLiteral("-"));
            AddLine(QString());
            SortAccountRecords(records);
            AddColsFixedWidths(summaryWidths_, {taLeftJustify, taLeftJustify, taRightJustify, taRightJustify},
                               {QStringLiteral("Account #"), QStringLiteral("Account Description"), QStringLiteral("Debit"),
                                QStringLiteral("Credit")},
                               true);
            AddSeparators(summaryWidths_, QStringLiteral("===="));
            for (const TAcctRec &a : records)
                AddColsFixedWidths(summaryWidths_, {taLeftJustify, taLeftJustify, taRightJustify, taRightJustify},
                                   {a.acct, a.desc, totalText(a.debit), totalText(a.credit)});
        }
    } catch (const EZarnException &) {
        // Passed on untouched to keep its message number. Other standard exceptions become 6005
        // with their text, and the original is attached.
        throw;
    } catch (const std::exception &e) {
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
    FillOut();
    return true;
}

TGenJournalReport::TGenJournalReport(const QString &batch)
    : TGLBatchReport(batch, {30, accountWidth(), 30, 10, 14, 14, 3, 25},
                     {taLeftJustify, taLeftJustify, taLeftJustify, taCenter, taRightJustify, taRightJustify, taCenter,
                      taLeftJustify},
                     4, {accountWidth(), 30, 14, 14},
                     {QStringLiteral("Transaction Description"), QStringLiteral("Account #"),
                      QStringLiteral("Account Description"), QStringLiteral("Date"), QStringLiteral("Debit"),
                      QStringLiteral("Credit"), QStringLiteral("T"), QStringLiteral("User")})
{
    Title = QStringLiteral("General Journal");
    SetOrientation(TKvoReportOrientation::roPortrait);
    db::Query header(journalSys().MainCon(),
                     QStringLiteral("SELECT BATCH, BATCHTYPE, PERIOD, \"DATE\", TOTAL FROM BATCHTTL WHERE BATCH = :Batch"));
    header.setParam(QStringLiteral("Batch"), batch);
    header.open();
    // The batch is checked on construction, so a bad one is refused before any output: 6006 when
    // it has no header row, 6246 when its type is not GL.
    if (header.isEmpty())
        throw EZarnException(6006, {215});
    if (header[QStringLiteral("BATCHTYPE")].asString() != QLatin1String("GL"))
        throw EZarnException(6246, {39});
    // A NULL total prints blank, while a stored zero prints as an amount.
    const db::Field &total = header[QStringLiteral("TOTAL")];
    AdoptForm(optionsForm({{QStringLiteral("Batch #"), batch.trimmed()},
                           {QStringLiteral("Period"), header[QStringLiteral("PERIOD")].asString()},
                           {QStringLiteral("Batch Total"), total.isNull() ? QString() : totalText(total.asMoney())},
                           {QStringLiteral("Batch Date"),
                            QLocale().toString(header[QStringLiteral("DATE")].asDate(), QLocale::LongFormat)}}));
}

std::vector<TGLBatchReport::Row> TGenJournalReport::ReadRows()
{
    // The left joins keep a line whose account or user name is not found; only its description or
    // display name is then empty. DetailID settles the order of lines that share a ListOrder.
    db::Query lines(journalSys().MainCon(),
                    QStringLiteral("SELECT D.ACCT, D.\"DESC\", D.\"DATE\", D.DEBIT, D.CREDIT, D.TAXCODE, D.USERNAME,"
                                   " A.\"Desc\" AS ACCTDESC, N.DISPLAYNM"
                                   " FROM BATCHDET D LEFT JOIN ACCT A ON A.Acct = D.ACCT"
                                   " LEFT JOIN NAMES N ON UPPER(N.USERNAME) = UPPER(D.USERNAME)"
                                   " WHERE D.BATCH = :Batch ORDER BY D.ListOrder, D.DetailID"));
    lines.setParam(QStringLiteral("Batch"), batch_);
    lines.open();
    std::vector<Row> rows;
    for (lines.first(); !lines.eof(); lines.next()) {
        Row r = accountRow(lines);
        // Six texts in column order, with the debit and credit left out between the date and the
        // tax code. Changing the columns means changing this list, the widths, aligns and titles,
        // and the amount column together.
        r.texts = {lines[QStringLiteral("DESC")].asString(), r.acct, r.acctDesc,
                   shortDate(lines[QStringLiteral("DATE")].asDate()), lines[QStringLiteral("TAXCODE")].asString(),
                   lines[QStringLiteral("DISPLAYNM")].asString()};
        rows.push_back(std::move(r));
    }
    return rows;
}

TPostedBatchReport::TPostedBatchReport(const QString &batch)
    : TGLBatchReport(batch, {30, 40, 15, 8, accountWidth(), 25, 14, 14},
                     {taLeftJustify, taLeftJustify, taRightJustify, taRightJustify, taLeftJustify, taLeftJustify,
                      taRightJustify, taRightJustify},
                     6, {accountWidth(), 25, 14, 14},
                     {QStringLiteral("User"), QStringLiteral("Transaction Description"), QStringLiteral("ID #"),
                      QStringLiteral("Inv. #"), QStringLiteral("Account #"), QStringLiteral("Account Description"),
                      QStringLiteral("Debit"), QStringLiteral("Credit")})
{
    Title = QStringLiteral("General Ledger Posted Batch Report");
    SetOrientation(TKvoReportOrientation::roLandscape);
    db::Connection &con = *journalSys().MainCon();
    const db::Params p{{QStringLiteral("Batch"), batch}};
    const QVariant desc = con.scalar(QStringLiteral("SELECT \"Desc\" FROM PstdGLBatch WHERE Batch = :Batch"), p);
    // MIN reduces the batch's ledger rows to one value, so the lowest period and the earliest date
    // stand for the batch. With no rows both are NULL and print as empty text.
    const QVariant period = con.scalar(QStringLiteral("SELECT MIN(PERIOD) FROM GL WHERE BATCH = :Batch"), p);
    const QVariant date = con.scalar(QStringLiteral("SELECT MIN(\"DATE\") FROM GL WHERE BATCH = :Batch"), p);
    QList<std::pair<QString, QString>> items{{QStringLiteral("Batch Number"), batch.trimmed()}};
    // The description line is left out altogether when the lookup gives no valid value, whereas
    // the period and date lines are always there.
    if (desc.isValid())
        items.append({QStringLiteral("Batch Description"), desc.toString()});
    items.append({QStringLiteral("Batch Period"), period.toString()});
    items.append({QStringLiteral("Batch Date"), shortDate(date.toDate())});
    AdoptForm(optionsForm(items));
}

std::vector<TGLBatchReport::Row> TPostedBatchReport::ReadRows()
{
    db::Query rows(journalSys().MainCon(),
                   QStringLiteral("SELECT G.ID, G.INVC, G.ACCT, G.\"DESC\", G.DEBIT, G.CREDIT, G.USERNAME,"
                                  " A.\"Desc\" AS ACCTDESC, N.DISPLAYNM"
                                  " FROM GL G LEFT JOIN ACCT A ON A.Acct = G.ACCT"
                                  " LEFT JOIN NAMES N ON UPPER(N.USERNAME) = UPPER(G.USERNAME)"
                                  " WHERE G.BATCH = :Batch"));
    rows.setParam(QStringLiteral("Batch"), batch_);
    rows.open();
    std::vector<Row> out;
    for (rows.first(); !rows.eof(); rows.next()) {
        Row r = accountRow(rows);
        const QString user = rows[QStringLiteral("USERNAME")].asString().trimmed();
        // A row with a blank user name prints no user, even if the join happened to match a blank
        // entry in NAMES.
        r.texts = {user.isEmpty() ? QString() : rows[QStringLiteral("DISPLAYNM")].asString(),
                   rows[QStringLiteral("DESC")].asString(), rows[QStringLiteral("ID")].asString(),
                   rows[QStringLiteral("INVC")].asString(), r.acct, r.acctDesc};
        out.push_back(std::move(r));
    }
    return out;
}

namespace {
// Widths and alignments run in parallel, so every line the cash journal adds must pass exactly six
// texts.
const TWidths kCashWidths{10, 6, 35, 9, 35, 12};
const TAligns kCashAligns{taCenter, taRightJustify, taLeftJustify, taRightJustify, taLeftJustify, taRightJustify};
} // namespace

TCashJournalReport::TCashJournalReport()
{
    Title = QStringLiteral("Cash Journal Report");
    ReportWidth = CalcWidth(kCashWidths);
    SetOrientation(TKvoReportOrientation::roPortrait);
}

void TCashJournalReport::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(kCashWidths, kCashAligns,
                       {QStringLiteral("Date"), QStringLiteral("Cust#"), QStringLiteral("Customer Name"),
                        QStringLiteral("Chk/Inv#"), QStringLiteral("Description"), QStringLiteral("Amount")},
                       true);
    AddSeparators(kCashWidths, QStringLiteral("======"));
}

// A NULL ONACCOUNT counts as not on account, but a NULL COMPLETE fails the test and drops the
// invoice.
QString TCashJournalReport::CashSalesSql()
{
    // POSTED is compared as a column (not through IFNULL) so that the index
    // on posted and type finds the few unposted invoices among the many. An
    // invoice still being worked on is no sale yet.
    return QStringLiteral("SELECT O.ID, O.NUMBER, O.\"DATE\", O.SUBTOTAL, O.SALESTAX, O.FEDTAX, C.COMPANY"
                          " FROM OE O LEFT JOIN CUST C ON C.ID = O.ID"
                          " WHERE O.\"TYPE\" = 'I' AND (O.POSTED = FALSE OR O.POSTED IS NULL)"
                          " AND IFNULL(O.ONACCOUNT, FALSE) = FALSE AND O.COMPLETE = TRUE");
}

// UNION ALL matters here: two deposits of 50.00 on one invoice are equal rows, and a plain UNION
// would merge them and count 50.00 instead of 100.00.
QString TCashJournalReport::CashSaleDepositsSql()
{
    // Deposits waiting in a payment batch (the journal lists them as the
    // payments they are) and deposits whose batch was posted.
    return QStringLiteral("SELECT D.INVNO, D.PDTODAY AS PAID FROM PAYDET D INNER JOIN PAYMENTS P ON P.REFERENCE = D.PAYREF"
                          " WHERE D.OEDT = 'I' AND IFNULL(D.FROMPOSTED, FALSE) = FALSE"
                          " UNION ALL SELECT A.INVNO, A.AMT AS PAID FROM AR A WHERE A.\"TYPE\" = 'UN' AND A.OEDT = 'I'");
}

// Lists miscellaneous cash, then payments, then cash sales, all feeding one total. The sales come
// after the deposits have been gathered, since each sale is reduced by them.
bool TCashJournalReport::MakeReport()
{
    try {
        const db::ConnectionPtr &con = journalSys().MainCon();
        Money total;
        db::Query misc(con, QStringLiteral("SELECT A.\"DATE\", A.DEBIT, A.\"DESC\" FROM BATCHDET A"
                                           " WHERE IFNULL(A.MISCCASH, FALSE) = TRUE AND A.DEBIT > 0"));
        misc.open();
        for (misc.first(); !misc.eof(); misc.next()) {
            const Money amount = moneyOf(misc[QStringLiteral("DEBIT")].value());
            AddColsFixedWidths(kCashWidths, kCashAligns,
                               {shortDate(misc[QStringLiteral("DATE")].asDate()), QString(), QString(), QString(),
                                misc[QStringLiteral("DESC")].asString(), totalText(amount)});
            total += amount;
        }
        // No filter is applied, so payments that are deposits on invoices are listed and counted
        // here in full. That is why the sales below must leave them out.
        db::Query payments(con, QStringLiteral("SELECT A.ID, A.\"CHECK\", A.AMOUNT, A.\"DATE\", C.COMPANY"
                                               " FROM PAYMENTS A LEFT JOIN CUST C ON C.ID = A.ID"));
        payments.open();
        for (payments.first(); !payments.eof(); payments.next()) {
            const Money amount = moneyOf(payments[QStringLiteral("AMOUNT")].value());
            AddColsFixedWidths(kCashWidths, kCashAligns,
                               {shortDate(payments[QStringLiteral("DATE")].asDate()), payments[QStringLiteral("ID")].asString(),
                                payments[QStringLiteral("COMPANY")].asString(), payments[QStringLiteral("CHECK")].asString(),
                                QStringLiteral("Payment on Account"), totalText(amount)});
            total += amount;
        }
        // Deposits are summed per invoice number. The number is trimmed both when stored and when
        // looked up, since padding on one side would make the lookup miss and count the deposit
        // twice.
        QHash<QString, Money> deposits;
        db::Query paid(con, CashSaleDepositsSql());
        paid.open();
        for (paid.first(); !paid.eof(); paid.next())
            deposits[paid[QStringLiteral("INVNO")].asString().trimmed()] += moneyOf(paid[QStringLiteral("PAID")].value());
        db::Query sales(con, CashSalesSql());
        sales.open();
        for (sales.first(); !sales.eof(); sales.next()) {
            // A deposit is counted once, as the payment it is: the sale
            // brings in only what is left to pay.
            const Money amount = (moneyOf(sales[QStringLiteral("SUBTOTAL")].value()) +
                                  moneyOf(sales[QStringLiteral("SALESTAX")].value()) +
                                  moneyOf(sales[QStringLiteral("FEDTAX")].value()))
                                     .rounded(2) -
                                 deposits.value(sales[QStringLiteral("NUMBER")].asString().trimmed());
            // The three parts are summed and rounded to cents before the deposits come off: 100.00
            // plus 12.50 tax less 40.00 paid lists 72.50. An invoice paid in full or beyond is
            // skipped, so an overpayment does not lower the total.
            if (amount <= Money())
                continue;
            AddColsFixedWidths(kCashWidths, kCashAligns,
                               {shortDate(sales[QStringLiteral("DATE")].asDate()), sales[QStringLiteral("ID")].asString(),
                                sales[QStringLiteral("COMPANY")].asString(), sales[QStringLiteral("NUMBER")].asString(),
                                QStringLiteral("Cash Sale"), totalText(amount)});
            total += amount;
        }
        // Five blanks and one equal sign put the rule above the amount column only.
        AddSeparators(kCashWidths, QStringLiteral("     ="));
        AddColsFixedWidths(kCashWidths, kCashAligns,
                           {QString(), QString(), QString(), QString(), QStringLiteral("Total Receipts"), totalText(total)});
    } catch (const EZarnException &) {
        throw;
    } catch (const std::exception &e) {
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
    FillOut();
    return true;
}

// Asks for a GL batch when none is given, and returns false if none is chosen. Otherwise the
// result tells whether the report was printed.
bool PrintGeneralJournal(const QString &batch)
{
    QString chosen = batch;
    if (chosen.trimmed().isEmpty())
        chosen = ledgers::SelectBatch(QStringLiteral("GL"), false, false);
    if (chosen.trimmed().isEmpty())
        return false;
    TGenJournalReport report(chosen);
    const bool printed = report.RunReportB();
    // The batch is marked only after a successful print. If marking fails, the user sees 6183, but
    // the result stays true because the paper exists.
    if (printed && !ledgers::MarkBatchJournalPrinted(chosen))
        ui::showMessage(ui::MessageKind::Error, 6183, LoadZarnResString(6183, {39}));
    return printed;
}

void PrintCashJournal()
{
    TCashJournalReport report;
    report.RunReportB();
}

void PrintPostedBatchReport()
{
    QString batch;
    // A cancelled pick or an empty batch number ends quietly, before the report's constructor runs
    // its queries.
    if (!picklists::CallPickPostedBatch(journalSys().MainCon(), batch) || batch.isEmpty())
        return;
    TPostedBatchReport report(batch);
    report.RunReportB();
}

} // namespace zarn::gl
