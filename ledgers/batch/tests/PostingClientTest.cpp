// The ledger programs' posting calls: each reaches its export with its
// arguments in order, the logged-on user and the program's dataset path.

#include "BatchFixture.h"

#include "zarn/ledgers/PostingClient.h"
#include "zarn/base/Posting.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/Prompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace zarn::ledgers {
namespace {

using batchtest::BatchShop;

QString inBin(const char *file)
{
    return test::binDir() + QLatin1Char('/') + QLatin1String(file);
}

class PostingClientTest : public BatchShop {
protected:
    PostingClientTest()
    {
        // The library learns where to write from the environment, so this is set before any
        // posting call is made.
        qputenv("ZARN_POSTING_TRACE", dir.filePath(QStringLiteral("trace.txt")).toUtf8());
        SetPostingLibraryFile(inBin("libZarnPostingBatchTrace.so"));
    }
    ~PostingClientTest() override
    {
        // The library choice and the variable belong to the whole process, so both are put back
        // for the tests that follow. The temporary folder is still there at this point, as members
        // are destroyed after this body has run.
        SetPostingLibraryFile({});
        qunsetenv("ZARN_POSTING_TRACE");
    }
    QStringList lines() const
    {
        QFile f(dir.filePath(QStringLiteral("trace.txt")));
        // No file means that no export was reached, which reads as an empty list and not as an
        // error.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QTemporaryDir dir;
};

TEST_F(PostingClientTest, EachWrapperReachesItsExportWithItsArgumentsInOrder)
{
    const QString user = QStringLiteral("MANAGER"), path = con->path();
    // 15 March 2026 is day 46096 after 30 December 1899.
    const QDate day(2026, 3, 15);
    struct Case {
        std::function<bool()> call;
        QString traced;
    };
    // In each text %1 stands for the user and %2 for the dataset path. Two tabs in a row are an
    // empty batch code, as when PostAPInvoices is called without one. The closing 0 says that no
    // window was given.
    const Case cases[] = {
        {[] { return PostAPInvoices(); }, QStringLiteral("APInvoicePosting\t\t%1\t%2\t0")},
        {[] { return PostAPDrCrMemos(); }, QStringLiteral("APDRCRPosting\t%1\t%2\t0")},
        {[] { return PostPreparedCheques(QStringLiteral("      42")); },
         QStringLiteral("APPreparedChequesPosting\t      42\t%1\t%2\t0")},
        {[] { return PostManualCheques(); }, QStringLiteral("APManualChequesPosting\t%1\t%2\t0")},
        {[] { return ApplyAPCredits(QStringLiteral("  2001"), false); },
         QStringLiteral("APApplyCredits\t  2001\t%1\t%2\t0\t0")},
        {[] { return ApplyAPCredits(QStringLiteral("  1009"), true); },
         QStringLiteral("APApplyCredits\t  1009\t%1\t%2\t1\t0")},
        {[] { return PostARPayments(); }, QStringLiteral("ARPaymentPosting\t\t%1\t%2\t0")},
        {[] { return PostARInvoices(); }, QStringLiteral("ARInvoicePosting\t\t%1\t%2\t0")},
        {[] { return PostARDrCrMemos(); }, QStringLiteral("ARDRCRPosting\t%1\t%2\t0")},
        {[] {
             // The export behind this call returns nothing, so the true comes from the lambda and
             // only the traced line tests it.
             PostAllARInvoices();
             return true;
         },
         QStringLiteral("ARInvoiceAllPosting\t%1\t%2\t0")},
        {[] { return PostARRefunds(); }, QStringLiteral("ARRefundPosting\t\t%1\t%2\t0")},
        {[day] { return ApplyARUnapplied(QStringLiteral("  1009"), day); },
         QStringLiteral("ARApplyUN\t  1009\t%1\t%2\t46096.000000\t0")},
        {[day] {
             // Three of the five groups are set and arrive as 10101, that is first, third and
             // fifth. Swapping a set group with an unset one on the way would change the digits.
             PaymentGroups groups;
             groups.cashAndCheques = true;
             groups.creditCards = true;
             groups.finance = true;
             return ConfirmARPayments(day, groups, QStringLiteral("01"), QStringLiteral("2603"));
         },
         QStringLiteral("ARPaymentConfirm\t01\t2603\t%1\t%2\t46096.000000\t10101\t0")},
    };
    for (const Case &c : cases) {
        const QString expected = c.traced.arg(user, path);
        SCOPED_TRACE(expected.left(30).toStdString());
        // The library appends to the file, so a line left from the previous case would spoil the
        // comparison.
        QFile::remove(dir.filePath(QStringLiteral("trace.txt")));
        EXPECT_TRUE(c.call());
        EXPECT_EQ(lines(), QStringList{expected});
    }
}

TEST_F(PostingClientTest, NoExportAnswersFalseSilentlyAndNoLibraryRaises)
{
    // This library loads but lacks the exports. The calls then answer false, and the empty record
    // list proves that no message was shown.
    SetPostingLibraryFile(inBin("libZarnPostingNoExport.so"));
    ui::ScopedScriptedPrompter script;
    EXPECT_FALSE(PostAPInvoices());
    EXPECT_FALSE(ConfirmARPayments(QDate::currentDate(), {}, QStringLiteral("01"), QStringLiteral("2603")));
    EXPECT_TRUE(script->records().isEmpty());

    // A library that cannot be found at all is treated differently: it raises, so it cannot be
    // mistaken for a posting that answered false.
    SetPostingLibraryFile(dir.filePath(QStringLiteral("libNothingHere.so")));
    try {
        PostARInvoices();
        ADD_FAILURE() << "no error without a library";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Zarn Posting DLL not found."));
    }
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(PostingClientTest, ATextTooLongIsRefusedBeforeTheLibraryIsLoaded)
{
    try {
        // The batch code is checked on the way in and raises 6003; the empty trace below confirms
        // that no export saw a shortened text.
        PostAPInvoices(QString(300, QLatin1Char('9')));
        ADD_FAILURE() << "a 300-character batch code was passed on";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6003);
    }
    EXPECT_TRUE(lines().isEmpty());
}

} // namespace
} // namespace zarn::ledgers
