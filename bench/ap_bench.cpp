// Payables purge speed: finding the purge candidates among 10,000 and
// 100,000 invoices (each with its payment; a third still owed, a third paid
// after the cut-off), against one raw statement that counts the same
// candidates. Both are one statement, so their ratio should stay near 1 at
// both sizes. Demo dataset made by the dataset command (SQLite). Prints
// "name: seconds" per size, then the ratios.

#include "BestOf.h"
#include "DatasetCommand.h"
#include "zarn/ap/APPurge.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 5;
const QDate kCutOff(2025, 1, 1);

// Invoices `from` to `count` with their payments. Not measured.
void storeInvoices(db::Connection &con, int from, int count)
{
    db::Transaction tx(con);
    const QString sql = QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", \"DESC\", AMT, BAL) "
                                       "VALUES (:I, :R, :N, :T, :D, 'Bench', :A, :B)");
    for (int n = from; n < count; ++n) {
        const QString ref = QStringLiteral("B%1").arg(n, 5, 36, QLatin1Char('0')).toUpper();
        const QString vendor = QStringLiteral("%1").arg(2001 + n % 4, 6);
        const QDate day = QDate(2023, 1, 1).addDays(n % 700);
        const int kind = n % 3; // 0 paid before the cut-off, 1 owed, 2 paid on it
        con.execute(sql, {{QStringLiteral("I"), vendor}, {QStringLiteral("R"), ref}, {QStringLiteral("N"), ref},
                          {QStringLiteral("T"), QStringLiteral("IN")}, {QStringLiteral("D"), day},
                          {QStringLiteral("A"), 100}, {QStringLiteral("B"), kind == 1 ? 100 : 0}});
        if (kind != 1)
            con.execute(sql, {{QStringLiteral("I"), vendor}, {QStringLiteral("R"), ref}, {QStringLiteral("N"), ref},
                              {QStringLiteral("T"), QStringLiteral("PA")}, {QStringLiteral("D"), kind == 2 ? kCutOff : day},
                              {QStringLiteral("A"), -100}, {QStringLiteral("B"), 0}});
    }
    tx.commit();
}

void print(const char *name, int size, double seconds)
{
    std::printf("%s %d: %.4f\n", name, size, seconds);
    std::fflush(stdout);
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
    SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
    ui::ScopedScriptedPrompter quiet;
    bench::printRepetitions(kRuns);

    const QString raw = QStringLiteral(
        "SELECT COUNT(*) FROM AP A WHERE A.\"TYPE\" = 'IN' AND A.BAL = 0 AND A.\"DATE\" < :Cut "
        "AND NOT EXISTS (SELECT 1 FROM AP B WHERE B.REFERENCE = A.REFERENCE "
        "AND (B.\"DATE\" IS NULL OR B.\"DATE\" >= :Cut OR B.BAL IS NULL OR B.BAL <> 0))");
    double found[2] = {}, counted[2] = {};
    int stored = 0, index = 0;
    for (const int size : {10000, 100000}) {
        storeInvoices(con, stored, size);
        stored = size;
        con.execute(QStringLiteral("ANALYZE"));
        qsizetype candidates = 0;
        found[index] = bench::bestOf([&] { candidates = ap::APPurgeCandidates(con, kCutOff).size(); }, kRuns);
        int rawCount = 0;
        counted[index] = bench::bestOf([&] { rawCount = con.scalar(raw, {{QStringLiteral("Cut"), kCutOff}}).toInt(); }, kRuns);
        if (candidates != rawCount || candidates == 0) {
            std::fprintf(stderr, "candidates %lld, raw count %d\n", static_cast<long long>(candidates), rawCount);
            return 1;
        }
        print("purge candidates", size, found[index]);
        print("raw statement", size, counted[index]);
        std::printf("candidates to raw %d: %.2f\n", size, counted[index] > 0 ? found[index] / counted[index] : 0.0);
        ++index;
    }
    std::printf("purge candidates ratio: %.2f\n", found[0] > 0 ? found[1] / found[0] : 0.0);
    return 0;
}
