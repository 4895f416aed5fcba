#include "DemoJournal.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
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
    if (batch.isEmpty()) {
        TSysNumbers numbers(sys);
        batch = numbers.NextBatchNumber(8);
    }
    db::Money debits, credits;
    for (const DemoJournalLine &l : journal.lines) {
        debits += l.debit;
        credits += l.credit;
    }
    {
        db::Transaction tx(con);
        con.execute(jt("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, DEBITS, CREDITS, CLOSING, "
                       "PRNJRNL) VALUES (:B, 'GL', :P, :D, :X, :T, :T, :C, FALSE, TRUE)"),
                    {{jt("B"), batch}, {jt("P"), journal.period}, {jt("D"), journal.date}, {jt("X"), journal.desc},
                     {jt("T"), QVariant::fromValue(debits)}, {jt("C"), QVariant::fromValue(credits)}});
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
    ui::ScopedScriptedPrompter noQuestions(answers);
    posting::TfrmPostingCommon form;
    bool posted = false;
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
            const bool posted = all && post.Execute();
            post.ReleaseDocuments();
            return posted;
        },
        {QStringLiteral("do bbnOK")});
}

QDate DemoDayInPeriod(TdmSys &sys, const QString &period, const QDate &day)
{
    const QVariantList p = sys.MainCon()->row(jt("SELECT START, [END] FROM PERIODS WHERE PERIOD = :P"), {{jt("P"), period}});
    const QDate start = p.value(0).toDate(), end = p.value(1).toDate();
    if (!start.isValid() || !end.isValid())
        return day;
    return day < start ? start : day > end ? end : day;
}

} // namespace zarn::tools
