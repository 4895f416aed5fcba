// GL journal posting speed: a stored GL batch of 1,000 lines and one of
// 10,000 lines posted through the posting library, loaded as a program loads
// it, in a demo dataset made by the dataset command (SQLite, offscreen).
// Storing each batch is not measured. Prints the count of runs each figure
// is the best of, then "name: seconds" per size and the ratio.
#include "BestOf.h"
#include "DatasetCommand.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/Posting.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 3;

// A balanced journal of `lines` lines in the GL period; not measured.
void storeBatch(db::Connection &con, const QString &batch, int lines)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, CLOSING, PRNJRNL) "
                               "SELECT :B, 'GL', S.GLPERIOD, P.[START], 'Bench journal', 0, FALSE, TRUE "
                               "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.GLPERIOD"),
                {{QStringLiteral("B"), batch}});
    for (int i = 0; i < lines; ++i) {
        const bool debit = i % 2 == 0;
        con.execute(QStringLiteral("INSERT INTO BatchDet (BATCH, PERIOD, ACCT, [DATE], DEBIT, CREDIT, [DESC], TAXCODE, "
                                   "REVERSING, SOURCE, MISCCASH, USERNAME, ListOrder, ID, INVC, IntID1) "
                                   "SELECT :B, T.PERIOD, :A, T.[DATE], :DR, :CR, 'Bench line', '', FALSE, 'GL', FALSE, "
                                   "'ADMIN', :O, '', '', 0 FROM BATCHTTL T WHERE T.BATCH = :B"),
                    {{QStringLiteral("B"), batch},
                     {QStringLiteral("A"), debit ? QStringLiteral("01-01-1000") : QStringLiteral("01-01-4000")},
                     {QStringLiteral("DR"), debit ? 1.25 : 0.0},
                     {QStringLiteral("CR"), debit ? 0.0 : 1.25},
                     {QStringLiteral("O"), i + 1}});
    }
    tx.commit();
}

double timePosting(db::Connection &con, const QString &path, int lines, int &next)
{
    bench::Best best;
    for (int run = 0; run < kRuns; ++run) {
        const QString batch = QString::number(80000000 + ++next).rightJustified(8);
        storeBatch(con, batch, lines);
        ui::ScopedScriptedPrompter answers({QStringLiteral("yes"), QStringLiteral("ok")});
        QElapsedTimer t;
        t.start();
        const bool posted = CallPostingBatch(QStringLiteral("GLJournalPosting"), batch, QStringLiteral("ADMIN"), path);
        best.take(bench::seconds(t));
        if (!posted) {
            std::fprintf(stderr, "batch %s was not posted\n", qPrintable(batch));
            std::exit(1);
        }
    }
    return best.seconds();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    tools::CreateOptions opt;
    opt.path = dir.filePath(QStringLiteral("bench.db"));
    opt.demo = true;
    opt.adminPassword = QStringLiteral("Bench1");
    tools::createDataset(opt);
    auto sys = TdmSys::Create(opt.path);
    db::Connection &con = *sys->MainCon();
    qputenv(kLogonTicketVariable,
            IssueLogonTicket(con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1)).toUtf8());
    bench::printRepetitions(kRuns);
    int next = 0;
    const double s1000 = timePosting(con, opt.path, 1000, next);
    const double s10000 = timePosting(con, opt.path, 10000, next);
    std::printf("GLJournalPosting 1000 lines: %.4f\n", s1000);
    std::printf("GLJournalPosting 10000 lines: %.4f\n", s10000);
    std::printf("ratio: %.1f\n", s10000 / s1000);
    return 0;
}
