// The payables exports as the Accounts Payable program will call them: a new
// user posting the demo's invoice batch, two programs posting one batch at
// the same moment, and the cheque-account choice on screen.

#include "APPostingFixture.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/Posting.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/posting/PickBankAcct.h"
#include "zarn/test/Racers.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace zarn::posting::aptest {
namespace {

class APPostingCaller : public APPostingFixture {
protected:
    APPostingCaller() : sys(zarn::TdmSys::Create(ds.path()))
    {
        ticket = IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1));
        qputenv(kLogonTicketVariable, ticket.toUtf8());
    }
    ~APPostingCaller() override { qunsetenv(kLogonTicketVariable); }

    // Two programs posting `batch` through `call`, let go at once (held at
    // the confirmation until both reach it with `hold`); each one's last line.
    QStringList race(const QString &call, const QString &batch, bool hold)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kLogonTicketVariable), ticket);
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->start(zarn::test::binDir() + QStringLiteral("/zarn_posting_ar_racer"),
                     {ds.path(), batch, QStringLiteral("ADMIN"), hold ? QStringLiteral("hold") : QStringLiteral("go"), call});
            EXPECT_TRUE(p->waitForStarted(60000)) << p->errorString().toStdString();
            programs.push_back(std::move(p));
        }
        for (auto &p : programs)
            EXPECT_EQ(QString::fromStdString(zarn::test::nextLine(*p)), QStringLiteral("ready"));
        zarn::test::letGo(programs);
        if (hold) {
            for (auto &p : programs)
                EXPECT_EQ(QString::fromStdString(zarn::test::nextLine(*p)), QStringLiteral("asked"));
            zarn::test::letGo(programs);
        }
        QStringList results;
        for (auto &p : programs) {
            const QString said = QString::fromStdString(zarn::test::nextLine(*p));
            p->waitForFinished(120000);
            results << (said.isEmpty() ? QStringLiteral("(nothing) ") + QString::fromUtf8(p->readAllStandardError().right(400))
                                       : said);
        }
        return results;
    }
    void expectOnePosted(const QStringList &results, const QString &batch)
    {
        EXPECT_EQ(results.count(QStringLiteral("posted")), 1) << results.join(QLatin1Char('|')).toStdString();
        for (const QString &r : results)
            EXPECT_TRUE(r == QLatin1String("posted") ||
                        (r.startsWith(QLatin1String("refused ")) && r.contains(message(16030, {}, {batch.trimmed()}))))
                << r.toStdString();
    }

    // The AP invoice posting in a program of its own, run unattended as the
    // payables program is: the answers `script` gives, the `extra`
    // environment; what it said on its output and the messages it logged.
    struct Unattended {
        int exitCode = -1;
        QStringList said, shown;
        QString err;
    };
    Unattended postUnattended(const QByteArray &script, const QList<std::pair<QString, QString>> &extra = {})
    {
        Unattended u;
        QTemporaryDir dir;
        const QString scriptPath = dir.filePath(QStringLiteral("script.txt")), logPath = dir.filePath(QStringLiteral("prompts.log"));
        QFile answers(scriptPath);
        if (!answers.open(QIODevice::WriteOnly) || answers.write(script) != script.size())
            return u;
        answers.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kLogonTicketVariable), ticket);
        env.insert(QStringLiteral("ZARN_PROMPT_SCRIPT"), scriptPath);
        env.insert(QStringLiteral("ZARN_PROMPT_LOG"), logPath);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const auto &[name, value] : extra)
            env.insert(name, value);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(zarn::test::binDir() + QStringLiteral("/zarn_posting_ar_racer"),
                      {ds.path(), QString(), QStringLiteral("ADMIN"), QStringLiteral("script"), QStringLiteral("APInvoicePosting")});
        if (!program.waitForFinished(120000))
            return u;
        u.exitCode = program.exitCode();
        u.err = QString::fromUtf8(program.readAllStandardError());
        u.said = QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QFile log(logPath);
        if (log.open(QIODevice::ReadOnly))
            u.shown = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return u;
    }

    std::unique_ptr<zarn::TdmSys> sys;
    QString ticket;
};

// As a new user would: no batch given, the demo's "AP" batch picked, Yes.
TEST_F(APPostingCaller, TheDemoInvoiceBatchPostsThroughTheExport)
{
    exec(QStringLiteral("UPDATE Sys SET APPERIOD = :p"), {{QStringLiteral("p"), demoPeriod}});
    const QString batch = QStringLiteral("       5");
    ASSERT_EQ(count(QStringLiteral("APBatch"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), batch}}), 2);
    ui::ScopedScriptedPrompter script({QStringLiteral("pick 5"), QStringLiteral("yes"), QStringLiteral("ok")});
    EXPECT_TRUE(CallPostingBatch(QStringLiteral("APInvoicePosting"), QString(), QStringLiteral("ADMIN"), ds.path()));
    ASSERT_FALSE(script->records().isEmpty());
    EXPECT_EQ(script->records().constLast().number, 5092);
    EXPECT_EQ(script->records().constLast().text, message(5092, {35}));
    const db::Params b{{QStringLiteral("b"), batch}};
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), b), 0);
    EXPECT_EQ(count(QStringLiteral("APBatch"), QStringLiteral("BATCH = :b"), b), 0);
    EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("BATCH = :b"), b), 3);
    EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("BATCH = :b AND \"TYPE\" = 'CR'"), b), 1);
}

// The same in a program of its own, run unattended as the payables program
// will be: the answers from ZARN_PROMPT_SCRIPT, the forms it showed named on
// its output, the messages it showed in ZARN_PROMPT_LOG.
TEST_F(APPostingCaller, TheDemoInvoiceBatchPostsInAProgramUnderAPromptScript)
{
    exec(QStringLiteral("UPDATE Sys SET APPERIOD = :p"), {{QStringLiteral("p"), demoPeriod}});
    const QString batch = QStringLiteral("       5");
    const double total = money(QStringLiteral("SELECT TOTAL FROM BATCHTTL WHERE BATCH = :b"), {{QStringLiteral("b"), batch}});
    const QString period =
        value(QStringLiteral("SELECT PERIOD FROM BATCHTTL WHERE BATCH = :b"), {{QStringLiteral("b"), batch}}).toString().trimmed();
    const Unattended run = postUnattended("pick 5\nyes\nok\n");
    const QString err = run.err;
    EXPECT_EQ(run.exitCode, 0) << err.toStdString();
    const QStringList said = run.said;
    ASSERT_FALSE(said.isEmpty()) << err.toStdString();
    // The batch picked in Select Batch, then the posting window (a wait
    // window of the pick may come first).
    const qsizetype picked = said.indexOf(QStringLiteral("form Select Batch")),
                    posting = said.indexOf(QStringLiteral("form Posting AP Invoice Batch..."));
    EXPECT_GE(picked, 0) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_GT(posting, picked) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(said.last(), QStringLiteral("posted"));

    const QStringList shown = run.shown;
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    const QString asked = FormatZarnMessage(5097, {LoadZarnResString(35), LoadZarnResString(215), QStringLiteral("5"),
                                                   ZarnFormat(QStringLiteral("%.2n"), {total}), period});
    EXPECT_EQ(shown[0], QStringLiteral("confirm\t5097\t") + QString(asked).replace(QLatin1Char('\n'), QLatin1String("\\n")));
    EXPECT_EQ(shown[1], QStringLiteral("info\t5092\t") + message(5092, {35}));

    const db::Params b{{QStringLiteral("b"), batch}};
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), b), 0);
    EXPECT_EQ(count(QStringLiteral("APBatch"), QStringLiteral("BATCH = :b"), b), 0);
    EXPECT_EQ(count(QStringLiteral("APBtchDT"), QStringLiteral("BATCH = :b"), b), 0);
    EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("BATCH = :b"), b), 3);
    EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("BATCH = :b AND \"TYPE\" = 'IN'"), b), 2);
    EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT AMT FROM AP WHERE BATCH = :b AND \"TYPE\" = 'CR'"), b), 5.00);
    EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = :b"), b), 1);
    const auto [debits, credits] = glSums(batch);
    EXPECT_DOUBLE_EQ(debits, credits);
}

// The demo's invoice batch posted unattended on a disk that fills during the
// posting: the user is told, the program does not end as if it posted, and
// nothing of the batch is written.
TEST_F(APPostingCaller, ABatchPostedOnAFullDiskSaysSoAndWritesNothing)
{
    if (ds.isPostgres())
        GTEST_SKIP() << "the server's disk is not this test's to fill";
    exec(QStringLiteral("UPDATE Sys SET APPERIOD = :p"), {{QStringLiteral("p"), demoPeriod}});
    const QString batch = QStringLiteral("       5");
    const db::Params b{{QStringLiteral("b"), batch}};
    const int gl = count(QStringLiteral("GL"), QStringLiteral("1 = 1"));
    // Every page written so far is in the dataset file: the posting's are
    // the only ones its log will take.
    con->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const Unattended run =
        postUnattended("pick 5\nyes\nok\nok\nok\n", {{QStringLiteral("ZARN_RACER_FILE_LIMIT"), QStringLiteral("131072")}});
    const QStringList &said = run.said, &shown = run.shown;
    EXPECT_NE(said.value(said.size() - 1), QStringLiteral("posted")) << said.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(shown.isEmpty()) << said.join(QLatin1Char('|')).toStdString() << " " << run.err.toStdString();
    // The window's first error as a message: the disk's, or the file's
    // system error where the limit stands in for the full disk.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString &l) { return l.startsWith(QLatin1String("error\t17326\t")); }))
        << shown.join(QLatin1Char('|')).toStdString() << " / " << said.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(std::any_of(shown.begin(), shown.end(), [](const QString &l) { return l.contains(QLatin1String("\t5092\t")); }))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), b), 1);
    EXPECT_EQ(count(QStringLiteral("APBatch"), QStringLiteral("BATCH = :b"), b), 2);
    EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("1 = 1")), gl);
}

TEST_F(APPostingCaller, OfTwoProgramsPostingOneBatchOnePosts)
{
    const int n = zarn::test::raceRounds(2);
    for (int round = 0; round < 2 * n; ++round) {
        const bool hold = round % 2 == 1;
        SCOPED_TRACE(QStringLiteral("round %1").arg(round).toStdString());
        // An invoice batch.
        const QString batch = QStringLiteral("   74%1").arg(round, 3, 10, QLatin1Char('0'));
        const QString ref = QStringLiteral("RA%1").arg(round, 4, 10, QLatin1Char('0'));
        header(batch, "AP", 100);
        invoice(batch, {ref, ref, 100}, 1);
        detail(batch, ref, {Expense, 100}, 1);
        expectOnePosted(race(QStringLiteral("APInvoicePosting"), batch, hold), batch);
        EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("REFERENCE = :r"), {{QStringLiteral("r"), ref}}), 1);
        EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), batch}}), 1);
        const auto [debits, credits] = glSums(batch);
        EXPECT_DOUBLE_EQ(debits, 100);
        EXPECT_DOUBLE_EQ(credits, 100);

        // A prepared cheque batch paying one invoice.
        const QString ck = QStringLiteral("   75%1").arg(round, 3, 10, QLatin1Char('0'));
        const QString seq = QStringLiteral("RS%1").arg(round, 4, 10, QLatin1Char('0'));
        const QString paid = QStringLiteral("RP%1").arg(round, 4, 10, QLatin1Char('0'));
        chequeHeader(ck, true);
        posted(V1, paid, seq, 70, 70, 70, ck);
        cheque(ck, V1, QStringLiteral("9%1").arg(round), 70, seq);
        expectOnePosted(race(QStringLiteral("APPreparedChequesPosting"), ck, hold), ck);
        EXPECT_DOUBLE_EQ(apBal(paid), 0);
        EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("REFERENCE = :r AND \"TYPE\" = 'PA'"), {{QStringLiteral("r"), paid}}),
                  1);
        EXPECT_EQ(count(QStringLiteral("ChecksHist"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), ck}}), 1);
    }
}

// The prepared cheques' questions as the clerk reads them: the batch named
// once, by its kind and then its number, and what "by payee" does to the
// bank lines.
TEST_F(APPostingCaller, PostingChequesNamesTheBatchOnceAndSaysWhatPostingByPayeeDoes)
{
    const QString ck = QStringLiteral("   76001");
    chequeHeader(ck, true);
    posted(V1, QStringLiteral("RQ0001"), QStringLiteral("RQS001"), 70, 70, 70, ck);
    cheque(ck, V1, QStringLiteral("9901"), 70, QStringLiteral("RQS001"));
    // The bank's cash account, Yes to the batch, No to by payee, OK to the end.
    ui::ScopedScriptedPrompter script(
        {QStringLiteral("pick ") + acct("1000"), QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("ok")});
    CallPostingBatch(QStringLiteral("APPreparedChequesPosting"), ck, QStringLiteral("ADMIN"), ds.path());
    QMap<int, QString> asked;
    for (const auto &r : script->records())
        asked.insert(r.number, r.text);
    ASSERT_TRUE(asked.contains(5097)) << asked.keys().size();
    ASSERT_TRUE(asked.contains(9034));
    const QString batch = asked.value(5097);
    EXPECT_TRUE(batch.startsWith(LoadZarnResString(249) + QStringLiteral(": post ") + LoadZarnResString(215) +
                                 QStringLiteral(" 76001, total ")))
        << batch.toStdString();
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\\b(\\w+) \\1\\b"), QRegularExpression::CaseInsensitiveOption)
                     .match(batch)
                     .hasMatch())
        << "no word twice: " << batch.toStdString();
    const QString byPayee = asked.value(9034);
    EXPECT_TRUE(byPayee.contains(QStringLiteral("payee")) && byPayee.contains(QStringLiteral("cheque"))) << byPayee.toStdString();
}

// "Select Cheque Account": its captions and rows, a find that takes "%" and
// "_" literally, and a picture of it for the eye (ZARN_PNG_DIR).
TEST_F(APPostingCaller, SelectChequeAccountFindsLiterally)
{
    exec(QStringLiteral("INSERT INTO BankList (BankNo, CshAcct, BankName) VALUES ('2', :a, '100% Trust')"),
         {{QStringLiteral("a"), acct("1010")}});
    auto form = picklists::TDocPickBase::Create<TfrmPickBankAcct>(con);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Select Cheque Account"));
    EXPECT_EQ(form->gbList->title(), QStringLiteral("Available Cheque Accounts"));
    // With the demo's own banks: the cheque account and a customer's cash account.
    EXPECT_EQ(form->qryList_->recordCount(), 4);
    const QString dir = qEnvironmentVariable("ZARN_PNG_DIR");
    if (!dir.isEmpty()) {
        form->show();
        form->grab().save(QDir(dir).filePath(QStringLiteral("select-cheque-account.png")));
    }
    struct Case {
        const char *find;
        int rows;
    };
    for (const Case &c : {Case{"%", 1}, Case{"_", 0}, Case{"trust", 1}, Case{"", 4}}) {
        SCOPED_TRACE(c.find);
        form->edFind->setText(QLatin1String(c.find));
        form->CallSetSQL();
        EXPECT_EQ(form->qryList_->recordCount(), c.rows);
    }
    form->edFind->setText(QStringLiteral("100%"));
    form->CallSetSQL();
    EXPECT_EQ(form->CashAccount(), acct("1010"));
}

} // namespace
} // namespace zarn::posting::aptest
