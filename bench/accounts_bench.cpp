// Chart-of-accounts speed: the totals of a header with 1,000 posting
// accounts below it (two levels of headers) over 1,000,000 ledger rows,
// added up the way the chart window's thread does, against one grouped sum
// of the same rows; and opening a chart of 5,000 accounts, which reads only
// the top level. Demo dataset made by the dataset command (SQLite,
// offscreen). Prints "name: ours raw ratio" in seconds.

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/ad/AcctDM.h"
#include "zarn/db/Transaction.h"

#include <QElapsedTimer>
#include <QTreeWidget>
#include <cstdio>

using namespace zarn;

namespace {

QString s(const char *t) { return QLatin1String(t); }

// 01-02-7000 over ten headers B00n, each over 100 posting accounts; every
// posting account gets 1,000 ledger rows. Not measured.
void storeChart(db::Connection &con)
{
    db::Transaction tx(con);
    const auto add = [&con](const QString &acct, bool header, const QVariant &parent) {
        con.execute(s("INSERT INTO ACCT (Acct, [Desc], [Type], Header, InvAcct, Parent) VALUES (:A, 'Bench', 'EX', :H, FALSE, :P)"),
                    {{s("A"), acct}, {s("H"), header}, {s("P"), parent}});
    };
    add(s("01-02-7000"), true, QVariant(QMetaType::fromType<QString>()));
    for (int h = 0; h < 10; ++h) {
        const QString code = s("01-02-B%1").arg(h, 3, 10, QLatin1Char('0'));
        add(code, true, s("01-02-7000"));
        for (int a = 0; a < 100; ++a)
            add(s("01-02-%1%2").arg(QChar(u'C' + h)).arg(a, 3, 10, QLatin1Char('0')), false, code);
    }
    for (int i = 0; i < 1000; ++i)
        con.execute(s("INSERT INTO GL (ACCT, DEBIT, CREDIT) SELECT A.Acct, 1.5, 0.5 FROM ACCT A "
                      "WHERE A.Parent LIKE '01-02-B%' AND A.Header = FALSE"));
    // 5,000 more accounts: 50 top-level headers of 99 each.
    for (int h = 0; h < 50; ++h) {
        const QString code = s("01-09-H%1").arg(h, 3, 10, QLatin1Char('0'));
        add(code, true, QVariant(QMetaType::fromType<QString>()));
        for (int a = 0; a < 99; ++a)
            add(s("01-09-%1").arg(h * 100 + a, 4, 10, QLatin1Char('0')), false, code);
    }
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = 3});
    db::Connection &con = shop.con();
    storeChart(con);

    bench::Best ours, raw;
    double debits = 0, credits = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        auto *thread = new ad::TAcctThread(con.path(), s("01-02-7000"));
        thread->setHeader(true);
        QObject::connect(thread, &ad::TAcctThread::Totals, thread,
                         [&](ad::TAcctThread *, double d, double c) { debits = d, credits = c; }, Qt::DirectConnection);
        thread->start();
        thread->wait();
        ours.take(t.nsecsElapsed() / 1e9);
        delete thread;
        t.restart();
        const QVariantList sums = con.row(s("SELECT SUM(G.DEBIT), SUM(G.CREDIT) FROM GL G INNER JOIN ACCT A ON A.Acct = G.ACCT "
                                            "WHERE A.Parent LIKE '01-02-B%'"));
        raw.take(t.nsecsElapsed() / 1e9);
        if (sums.value(0).toDouble() != debits || sums.value(1).toDouble() != credits)
            std::printf("totals differ: %f/%f against %f/%f\n", debits, credits, sums.value(0).toDouble(), sums.value(1).toDouble());
    }
    std::printf("header totals (1,000 accounts, 1,000,000 rows): %.3f %.3f %.1f\n", ours.seconds(), raw.seconds(),
                ours.seconds() / raw.seconds());

    bench::Best open;
    int read = 0;
    for (int run = 0; run < 3; ++run) {
        QTreeWidget tree;
        QElapsedTimer t;
        t.start();
        ad::TdmAcct dm(nullptr, &tree, shop.sys->MainCon());
        dm.LoadTree();
        open.take(t.nsecsElapsed() / 1e9);
        read = dm.RowsRead();
    }
    const int all = con.scalar(s("SELECT COUNT(*) FROM ACCT")).toInt();
    std::printf("opening the chart (%d accounts): %.3f s, %d rows read\n", all, open.seconds(), read);
    return 0;
}
