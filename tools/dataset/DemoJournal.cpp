/*
 * Stores journal and payment batches as table rows, then has the real posting controllers post
 * them, and posts invoices straight from a list of their numbers. All three routes end in
 * RunDemoPosting, which answers prompts from a script and turns a posting that does not happen
 * into an exception with its reason. The batch rows are committed before the controller starts,
 * because posting runs its own unit of work on the same connection.
 */
#include "DemoJournal.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/posting/ARPost3.h"
#include "zarn/posting/GLPost3.h"
#include "zarn/posting/OEPost3.h"
#include "zarn/posting/PostingCommon.h"
#include "zarn/ui/Prompt.h"

#include <stdexcept>

namespace zarn::tools {

namespace {

QString jt(const char *s) { return QString::fromLatin1(s); }

// What a refused posting said: its first error, else the last message it
// tried to show.
QString refusal(const posting::TfrmPostingCommon &form, const ui::ScriptedPrompter &prompter)
{
    // The log is read from its start, so the first error wins over those that followed from it.
    // With no error logged, the last prompt recorded usually tells what stopped the run.
    for (const posting::TLine &l : form.Log())
        if (l.Kind == posting::TLine::Error)
            return l.Text;
    if (!prompter.records().isEmpty())
        return prompter.records().last().text;
    return jt("the posting did not run");
}

} // namespace

QString PostDemoJournal(TdmSys &sys, const DemoJournal &journal)
{
    db::Connection &con = *sys.MainCon();
    QString batch = journal.batch;
    // A batch number given by the caller is used as it stands; only an empty one draws the next
    // number, eight wide.
    if (batch.isEmpty()) {
        TSysNumbers numbers(sys);
        batch = numbers.NextBatchNumber(8);
    }
    // The header's totals are summed from the lines, so they cannot drift from what is stored. One
    // debit of 100 against credits of 60 and 40 gives TOTAL 100, DEBITS 100 and CREDITS 100.
    db::Money debits, credits;
    for (const DemoJournalLine &l : journal.lines) {
        debits += l.debit;
        credits += l.credit;
    }
    {
        // The block ends the transaction's life before the posting below begins. Header and lines
        // are committed together, so the posting finds a whole batch.
        db::Transaction tx(con);
        con.execute(jt("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, DEBITS, CREDITS, CLOSING, "
                       "PRNJRNL) VALUES (:B, 'GL', :P, :D, :X, :T, :T, :C, FALSE, TRUE)"),
                    {{jt("B"), batch}, {jt("P"), journal.period}, {jt("D"), journal.date}, {jt("X"), journal.desc},
                     {jt("T"), QVariant::fromValue(debits)}, {jt("C"), QVariant::fromValue(credits)}});
        // Incremented before use, so the first line has ListOrder 1 and the lines keep the order
        // of the vector.
        int order = 0;
        for (const DemoJournalLine &l : journal.lines)
            con.execute(jt("INSERT INTO BatchDet (BATCH, PERIOD, ACCT, [DATE], DEBIT, CREDIT, [DESC], TAXCODE, REVERSING, "
                           "SOURCE, MISCCASH, USERNAME, ListOrder, ID, INVC, IntID1) VALUES (:B, :P, :A, :D, :DR, :CR, :X, "
                           ":T, FALSE, :S, FALSE, 'ADMIN', :O, :I, :N, 0)"),
                        {{jt("B"), batch}, {jt("P"), journal.period}, {jt("A"), l.acct},
                         {jt("D"), l.date.isValid() ? l.date : journal.date}, {jt("DR"), QVariant::fromValue(l.debit)},
                         {jt("CR"), QVariant::fromValue(l.credit)}, {jt("X"), l.desc}, {jt("T"), l.taxCode},
                         {jt("S"), l.source}, {jt("O"), ++order}, {jt("I"), l.id}, {jt("N"), l.invc}});
        tx.commit();
    }
    PostDemoBatch<posting::TdmGLPost3>(
        sys.MainCon(), QStringLiteral("The demo's journal \"%1\" (batch %2)").arg(journal.desc, batch.trimmed()), batch);
    return batch;
}

void RunDemoPosting(const QString &what, const std::function<bool(posting::TfrmPostingCommon &form)> &post,
                    const QStringList &answers)
{
    // Answers are given in the order the questions come. The prompter must outlive the posting,
    // since its records may supply the reason in the exception below.
    ui::ScopedScriptedPrompter noQuestions(answers);
    posting::TfrmPostingCommon form;
    bool posted = false;
    // A question beyond the script raises PromptScriptError, which counts as a refusal here. Other
    // exceptions pass through to the caller unchanged.
    try {
        posted = post(form);
    } catch (const ui::PromptScriptError &) {
        posted = false;
    }
    if (!posted)
        throw std::runtime_error(
            QStringLiteral("%1 was not posted: %2").arg(what, refusal(form, *noQuestions)).toStdString());
}

void PostDemoDocuments(TdmSys &sys, const QString &what, const QStringList &invoices)
{
    // No invoices is not an error: nothing is opened and nothing is posted.
    if (invoices.isEmpty())
        return;
    posting::TOEDocList docs;
    for (const QString &number : invoices)
        docs.Add(QStringLiteral("I"), number);
    RunDemoPosting(
        what,
        [&](posting::TfrmPostingCommon &form) {
            const db::ConnectionPtr con = sys.MainCon();
            posting::TdmOEPost post(QStringLiteral("ADMIN"), false, true, docs, con->path(), &form, con);
            post.Open();
            // What the run passed over stays unposted: the demo's books
            // would miss it.
            const bool all = post.Loaded() && post.PassedOver().isEmpty() && post.OEBatch()->LineCount() == docs.Count();
            // Execute runs only when the whole list was taken. With three invoices listed and two
            // lines loaded, `all` is false and none of the three is posted by this call.
            const bool posted = all && post.Execute();
            // The documents are released after a refusal as well as after a posting, so the result
            // is kept in a local first.
            post.ReleaseDocuments();
            return posted;
        },
        {QStringLiteral("do bbnOK")});
}

void PostDemoPayments(TdmSys &sys, const QString &what, const QString &batch, const QString &desc, const QDate &day,
                      bool held, const std::vector<DemoPayment> &payments)
{
    db::Connection &con = *sys.MainCon();
    // Header and posting follow the current receivables period, whatever `day` or the payments'
    // own dates say. DemoDayInPeriod can bring a date inside it beforehand.
    const QString period = sys.Sys()[jt("ARPERIOD")].asString();
    db::Money total;
    for (const DemoPayment &p : payments)
        total += p.amount;
    {
        db::Transaction tx(con);
        con.execute(jt("INSERT INTO BATCHTTL (BATCH, TOTAL, [DATE], BATCHTYPE, PERIOD, CLOSING, PRNJRNL, [DESC]) "
                       "VALUES (:B, :A, :D, 'PA', :P, FALSE, TRUE, :X)"),
                    {{jt("B"), batch}, {jt("A"), QVariant::fromValue(total)}, {jt("D"), day}, {jt("P"), period},
                     {jt("X"), desc}});
        int order = 0;
        for (const DemoPayment &p : payments) {
            con.execute(jt("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, [TYPE], [CHECK], AMOUNT, [DATE], ENTITY, HOLD, "
                           "ListOrder) VALUES (:B, :R, :I, :T, :C, :A, :D, (SELECT ENTITY FROM CUST WHERE ID = :I), :H, :L)"),
                        {{jt("B"), batch},
                         {jt("R"), p.reference},
                         {jt("I"), p.customer},
                         {jt("T"), p.method},
                         {jt("C"), p.receipt},
                         {jt("A"), QVariant::fromValue(p.amount)},
                         {jt("D"), p.date},
                         {jt("H"), held},
                         {jt("L"), ++order}});
            // One test decides two fields: a payment with a document number gets FROMPOSTED true
            // and OEDT 'P', one without gets false and no OEDT.
            const bool onDocument = !p.invNo.isEmpty();
            // Each payment has exactly one detail row, tied to it by its reference and taking the
            // full amount with no discount. That is why ListOrder and DetailID can both be a fixed
            // 1.
            con.execute(jt("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, ListOrder, "
                           "DetailID) VALUES (:R, :AR, :N, :A, :Z, :F, :O, 1, 1)"),
                        {{jt("R"), p.reference},
                         {jt("AR"), p.arRef},
                         {jt("N"), p.invNo},
                         {jt("A"), QVariant::fromValue(p.amount)},
                         {jt("Z"), QVariant::fromValue(db::Money())},
                         {jt("F"), onDocument},
                         {jt("O"), onDocument ? jt("P") : QString()}});
        }
        tx.commit();
    }
    PostDemoBatch<posting::TdmARPayPost>(sys.MainCon(), what, batch);
}

// Clamps to the nearer end of the period: for one running 1 to 30 June, 20 May becomes 1 June, 15
// July becomes 30 June, and 10 June stays.
QDate DemoDayInPeriod(TdmSys &sys, const QString &period, const QDate &day)
{
    const QVariantList p = sys.MainCon()->row(jt("SELECT START, [END] FROM PERIODS WHERE PERIOD = :P"), {{jt("P"), period}});
    const QDate start = p.value(0).toDate(), end = p.value(1).toDate();
    // A period that is not found, or lacks a start or end, gives no bounds to clamp to, so the day
    // comes back unchanged.
    if (!start.isValid() || !end.isValid())
        return day;
    return day < start ? start : day > end ? end : day;
}

} // namespace zarn::tools
