#pragma once
// The demo's general-ledger entries, made as a shop makes them: each is a
// journal batch saved as the General Journal saves a clerk's batch (printed,
// so ready to post) and then posted by the GL posting routine the menu
// command runs, so that every ledger row, account total, posted-batch row
// and tax total is the posting's own.
//
// Contract: call outside any open transaction of the dataset's connection
// (the posting runs its own unit of work on it). A posting that refuses the
// batch throws, with the posting's reason; the stored batch is then left
// unposted, nothing of it in the ledger.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace zarn {
class TdmSys;
}

namespace zarn::posting {
class TfrmPostingCommon;
}

namespace zarn::tools {

struct DemoJournalLine {
    // `source`: the line's source ledger; `id` and `invc`: the customer or
    // supplier and the document it names there; an invalid `date`: the
    // batch's date.
    DemoJournalLine(QString acct, QString desc, db::Money debit, db::Money credit,
                    QString source = QStringLiteral("GL"), QString taxCode = {}, QString id = {}, QString invc = {},
                    QDate date = {})
        : acct(std::move(acct)), desc(std::move(desc)), debit(debit), credit(credit), source(std::move(source)),
          taxCode(std::move(taxCode)), id(std::move(id)), invc(std::move(invc)), date(date)
    {
    }
    QString acct, desc;
    db::Money debit, credit;
    QString source, taxCode, id, invc;
    QDate date;
};

struct DemoJournal {
    // Empty: the next batch number.
    QString batch;
    QString desc, period;
    QDate date;
    std::vector<DemoJournalLine> lines;
};

// Saves and posts `journal`; answers its batch number.
QString PostDemoJournal(TdmSys &sys, const DemoJournal &journal);

// Runs `post` (a posting controller opened and executed silently on the
// window given, as the clerk confirms it) with only `answers` given: any
// other question it would ask is a refusal. Throws, naming `what` and the
// posting's reason, when the posting does not post.
void RunDemoPosting(const QString &what, const std::function<bool(posting::TfrmPostingCommon &form)> &post,
                    const QStringList &answers = {});

// Posts `batch` by the posting controller `Controller` (one a clerk runs on a
// batch from its menu command), silently, as RunDemoPosting runs it.
template <typename Controller>
void PostDemoBatch(const db::ConnectionPtr &con, const QString &what, const QString &batch)
{
    RunDemoPosting(what, [&](posting::TfrmPostingCommon &form) {
        Controller post(batch, QStringLiteral("ADMIN"), con->path(), true, &form, con);
        post.Open();
        return post.Loaded() && post.Execute();
    });
}

// Posts the completed order-entry invoices numbered `invoices` by the invoice posting
// the clerk runs from Posting, confirmed in the period and on the date it
// offers (the receivables period), silently, as RunDemoPosting runs it.
// Every document must post: one passed over or refused throws.
void PostDemoDocuments(TdmSys &sys, const QString &what, const QStringList &invoices);

// One payment of a demo receivables payment batch, as the batch entry
// saves it: taken from `customer` by `method` (a payment option's type)
// with the receipt number `receipt`, applied in full to the posted
// document `arRef` numbered `invNo`, or, with no `invNo`, left unapplied
// under the reference `arRef`.
struct DemoPayment {
    QString customer, method, receipt, reference, arRef, invNo;
    db::Money amount;
    QDate date;
};

// Saves `payments` as the payment batch `batch` of the receivables period,
// dated `day`, its journal printed and each payment held in the holding
// account when `held`, and posts it by the payment posting the clerk runs,
// silently, as PostDemoBatch posts.
void PostDemoPayments(TdmSys &sys, const QString &what, const QString &batch, const QString &desc, const QDate &day,
                      bool held, const std::vector<DemoPayment> &payments);

// `day` moved into `period` where it falls outside it: a posting refuses a
// line dated outside its batch's period.
QDate DemoDayInPeriod(TdmSys &sys, const QString &period, const QDate &day);

} // namespace zarn::tools
