#include "NumbersFixture.h"

#include "zarn/base/Posting.h"
#include "zarn/common/Messages.h"
#include "zarn/test/Locales.h"
#include "zarn/test/TestDataset.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace zarn;
using numtest::NumbersTest;
using numtest::raisedNumber;
using systest::ScopedEnv;

namespace {

const QString kLibrary = QStringLiteral("libZarnPosting.so");
const QString kStandIn = QStringLiteral("libZarnPostingStandIn.so");
const QString kNoExport = QStringLiteral("libZarnPostingNoExport.so");

QString inBin(const QString &file)
{
    return test::binDir() + QLatin1Char('/') + file;
}

// Whether the library is loaded in this process now.
bool loaded(const QString &file)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // A mapped file's path ends its line, so the leading slash and the closing newline make the
    // whole file name match. Without them a longer name ending in the same text would count too.
    return maps.readAll().contains((QLatin1Char('/') + file + QLatin1Char('\n')).toUtf8());
}

// The file name is a setting for the whole process. Clearing it in the destructor keeps one test's
// library from reaching the next, even when an ASSERT leaves the test early.
class ScopedPostingLibrary {
public:
    explicit ScopedPostingLibrary(const QString &file) { SetPostingLibraryFile(file); }
    ~ScopedPostingLibrary() { SetPostingLibraryFile({}); }
};

// The stand-in library writes each call it receives into this file.
class PostingTrace {
public:
    // dir_ is declared before env_ because its path is needed to build env_. A new object starts
    // with an empty folder, so earlier calls are not seen.
    PostingTrace() : env_("ZARN_POSTING_TRACE", dir_.filePath(QStringLiteral("trace.txt"))) {}
    QStringList lines() const
    {
        QFile f(dir_.filePath(QStringLiteral("trace.txt")));
        // The file does not exist until a call is traced, so failing to open it means that there
        // were no calls.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    ScopedEnv env_;
};

} // namespace

TEST(Posting, LibraryOfTheProgramsFolderIsCalledAndFreedEachTime)
{
    PostingTrace trace;
    ui::ScopedScriptedPrompter script;
    // Has to be read before the override below takes effect, as it checks the default location.
    EXPECT_EQ(PostingLibraryFile(), inBin(kLibrary));
    ScopedPostingLibrary library(inBin(kStandIn));
    // A second call shows that freeing the library does not prevent loading it again. The trace
    // grows by one line each time.
    for (int call = 1; call <= 2; ++call) {
        // The stand-in posts nothing, and says so.
        EXPECT_FALSE(PostPurchaseOrder(QStringLiteral("       PO1"), QStringLiteral("fred"), QStringLiteral("/data/zarn.db"), true));
        EXPECT_FALSE(loaded(kStandIn));
        EXPECT_EQ(trace.lines().size(), call);
    }
    // The fields are separated by tabs, the padding of the order number is kept, and the true
    // argument arrives as 1.
    EXPECT_EQ(trace.lines().value(0), QStringLiteral("IPPurchaseOrderPosting\t       PO1\tfred\t/data/zarn.db\t1\t0"));
    EXPECT_TRUE(script->records().isEmpty());
}

TEST(Posting, MissingLibraryRaisesNotFoundAndCallsNothing)
{
    QTemporaryDir elsewhere;
    // A bare name would be found through the search path, which is never used.
    for (const QString &file : {elsewhere.filePath(kStandIn), kStandIn}) {
        SCOPED_TRACE(file.toStdString());
        PostingTrace trace;
        ScopedPostingLibrary library(file);
        // Only a holder: raisedNumber copies the caught exception into it, so that its message can
        // be compared.
        EZarnException e(QString{});
        raisedNumber([] { PostPurchaseOrder(QStringLiteral("PO1"), QStringLiteral("fred"), QStringLiteral("/d"), true); }, &e);
        EXPECT_EQ(e.message(), QStringLiteral("Zarn Posting DLL not found."));
        EXPECT_TRUE(trace.lines().isEmpty());
        EXPECT_FALSE(loaded(kStandIn));
    }
}

TEST(Posting, LibraryWithoutTheCallAnswersFalseSilently)
{
    // This library does load, which sets the case apart from a missing one: the answer is false
    // and nothing is raised.
    ScopedPostingLibrary library(inBin(kNoExport));
    ui::ScopedScriptedPrompter script;
    EXPECT_FALSE(PostPurchaseOrder(QStringLiteral("PO1"), QStringLiteral("fred"), QStringLiteral("/d"), true));
    EXPECT_TRUE(script->records().isEmpty());
    EXPECT_FALSE(loaded(kNoExport));
}

// A command can ask before it calls whether the library would answer: only a
// library that loads and lacks the export says no, and it is freed again.
TEST(Posting, AnExportIsOfferedUnlessTheLibraryLoadsWithoutIt)
{
    QTemporaryDir elsewhere;
    PostingTrace trace;
    // A file that cannot be loaded counts as offering the export, so the command goes ahead and
    // the call itself reports the missing library.
    const struct {
        QString file;
        const char *exportName;
        bool offered;
    } cases[] = {
        {inBin(kStandIn), "IPAdjustmentPosting", true},
        {inBin(kStandIn), "NoSuchPosting", false},
        {inBin(kNoExport), "IPAdjustmentPosting", false},
        {elsewhere.filePath(kStandIn), "IPAdjustmentPosting", true}, // missing: told when called
        {kStandIn, "IPAdjustmentPosting", true},                      // never through the search path
    };
    for (const auto &c : cases) {
        ScopedPostingLibrary library(c.file);
        EXPECT_EQ(PostingExportOffered(QLatin1String(c.exportName)), c.offered) << c.file.toStdString() << " " << c.exportName;
        // Both names are checked every time, so a library left over from an earlier case would
        // show up as well.
        EXPECT_FALSE(loaded(kStandIn));
        EXPECT_FALSE(loaded(kNoExport));
    }
    EXPECT_TRUE(trace.lines().isEmpty()) << "nothing is called";
}

TEST(Posting, TextTooLongForTheLibraryIsRefusedBeforeLoadingNamingTheValue)
{
    PostingTrace trace;
    // The slash and 255 letters make 256 characters, one more than the longest text accepted. The
    // next constant, with 255, is just within the limit.
    const QString tooLong = QStringLiteral("/") + QString(255, QLatin1Char('d'));
    const QString fits = QString(255, QLatin1Char('d'));
    struct Case {
        QString number, user, path;
        QString named;
    };
    // Each case has exactly one text that is too long, so the name in the message can only refer
    // to that one.
    const std::vector<Case> cases = {
        {QStringLiteral("PO1"), QStringLiteral("fred"), tooLong, QStringLiteral("Data Path")},
        {tooLong, QStringLiteral("fred"), fits, LoadZarnResString(10)},
        {QStringLiteral("PO1"), tooLong, fits, LoadZarnResString(107)},
    };
    for (const Case &c : cases) {
        EZarnException caught(0);
        EXPECT_EQ(raisedNumber([&] { PostPurchaseOrder(c.number, c.user, c.path, true); }, &caught), 6003);
        // The field and the limit, not the value.
        EXPECT_TRUE(caught.message().contains(c.named)) << caught.message().toStdString();
        // The message speaks of 256 although 255 is the longest text that passes.
        EXPECT_TRUE(caught.message().contains(QLatin1String("256"))) << caught.message().toStdString();
        // A run of 40 letters would appear if the refused value itself were quoted.
        EXPECT_FALSE(caught.message().contains(QString(40, QLatin1Char('d'))));
    }
    EXPECT_TRUE(trace.lines().isEmpty());
}

// Each signature of the library's calls reaches its export with every
// argument whole, and answers false where the library lacks the export.
TEST(Posting, EachTypedCallReachesItsExportWithEveryArgumentWhole)
{
    ui::ScopedScriptedPrompter script;
    const QString user = QStringLiteral("fred");
    // Shorter texts would not show a value being cut off at the limit.
    const QString path = QString(255, QLatin1Char('p')); // the longest text arrives whole
    const QDateTime noon(QDate(2026, 3, 1), QTime(12, 0));
    struct Case {
        std::function<bool()> call;
        QString traced;
    };
    const std::vector<Case> cases = {
        {[&] { return CallPostingBatch(QStringLiteral("GLJournalPosting"), QStringLiteral("  7"), user, path); },
         QStringLiteral("GLJournalPosting\t  7\tfred\t%1\t0").arg(path)},
        {[&] { return CallPostingBatch(QStringLiteral("ARRefundPosting"), QString(), user, QString()); },
         QStringLiteral("ARRefundPosting\t\tfred\t\t0")},
        {[&] { return CallPostingUser(QStringLiteral("APDRCRPosting"), user, path); },
         QStringLiteral("APDRCRPosting\tfred\t%1\t0").arg(path)},
        {[&] { return CallPostingUser(QStringLiteral("ARDRCRPosting"), user, path); },
         QStringLiteral("ARDRCRPosting\tfred\t%1\t0").arg(path)},
        {[&] { return CallPostingUserNoResult(QStringLiteral("ARInvoiceAllPosting"), user, path) && false; },
         QStringLiteral("ARInvoiceAllPosting\tfred\t%1\t0").arg(path)},
        {[&] {
             return CallPostingDocument(QStringLiteral("IPStockWastage"), user, path, QStringLiteral("I1"),
                                        QStringLiteral("1"));
         },
         QStringLiteral("IPStockWastage\tfred\t%1\tI1\t1\t0").arg(path)},
        {[&] {
             // The -3 shows that a negative number keeps its sign on the way to the library.
             return CallPostingChangeRoll(user, path, QStringLiteral("I1"), QStringLiteral("1"), QStringLiteral("CARPET"),
                                          -3, 2);
         },
         QStringLiteral("ADChangeRoll\tfred\t%1\tI1\t1\tCARPET\t-3\t2\t0").arg(path)},
        {[&] {
             // The five flags are traced as 10101, in the order given. Noon on 1 March 2026
             // becomes 46082.5, half a day past the whole count.
             return CallPostingPaymentConfirm(noon, {true, false, true, false, true}, QStringLiteral("E1"),
                                              QStringLiteral("202603"), user, path);
         },
         QStringLiteral("ARPaymentConfirm\tE1\t202603\tfred\t%1\t46082.500000\t10101\t0").arg(path)},
        {[&] { return CallPostingApplyUN(QStringLiteral("C1"), user, path, noon); },
         QStringLiteral("ARApplyUN\tC1\tfred\t%1\t46082.500000\t0").arg(path)},
    };
    // Dates are traced with a '.' whatever the C library's LC_NUMERIC.
    for (const char *numeric : {"C", test::kGermanCLocale}) {
        // A German locale writes a decimal comma, which would turn 46082.500000 into 46082,500000
        // if the formatting followed it.
        const test::CNumericLocale locale(numeric);
        // If the locale could not be set, the second round would merely repeat the first, so the
        // test stops instead.
        ASSERT_TRUE(locale.active());
        for (const Case &c : cases) {
            SCOPED_TRACE(numeric + (": " + c.traced.left(40).toStdString()));
            {
                PostingTrace trace;
                ScopedPostingLibrary standIn(inBin(kStandIn));
                EXPECT_FALSE(c.call());
                EXPECT_EQ(trace.lines(), QStringList{c.traced});
                EXPECT_FALSE(loaded(kStandIn));
            }
            ScopedPostingLibrary library(inBin(kNoExport));
            EXPECT_FALSE(c.call());
        }
    }
    // Without the export nothing is called, so nothing reports a call.
    {
        ScopedPostingLibrary library(inBin(kNoExport));
        // Checked here without the "&& false" of the table, which would hide a wrong true.
        EXPECT_FALSE(CallPostingUserNoResult(QStringLiteral("ARInvoiceAllPosting"), user, path));
    }
    {
        PostingTrace trace;
        ScopedPostingLibrary standIn(inBin(kStandIn));
        EXPECT_TRUE(CallPostingUserNoResult(QStringLiteral("ARInvoiceAllPosting"), user, path));
    }
    EXPECT_TRUE(script->records().isEmpty());
}

TEST(Posting, DatesCrossAsDayCountsFrom30December1899)
{
    EXPECT_EQ(PostingDayCount(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // 1 January 1900 is two days after the starting day, and 18:00 is three quarters of a day,
    // which gives 2.75.
    EXPECT_EQ(PostingDayCount(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 2.75);
    EXPECT_EQ(PostingDayCount(QDateTime(QDate(2026, 3, 1), QTime(12, 0))), 46082.5);
    // The way back must restore the time as well as the date.
    const QDateTime back = PostingDateTime(46082.5);
    EXPECT_EQ(back, QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
}

// Raising purchase orders from a document posts each; every one that is not
// posted is reported and the next is still tried.
TEST_F(NumbersTest, EachPurchaseOrderNotPostedIsReportedWith6323)
{
    QTemporaryDir elsewhere;
    for (const QString &po : {QStringLiteral("       PO1"), QStringLiteral("       PO2")})
        insert(QStringLiteral("INSERT INTO IP (NUMBER, POSTED) VALUES (:N, FALSE)"), {{QStringLiteral("N"), po}});
    // The library missing, and the stand-in, which posts nothing.
    for (const QString &file : {elsewhere.filePath(kStandIn), inBin(kStandIn)}) {
        SCOPED_TRACE(file.toStdString());
        ScopedPostingLibrary library(file);
        // One answer for each of the two orders, as each failure brings up its own message.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("ok")});
        for (const QString &po : {QStringLiteral("       PO1"), QStringLiteral("       PO2")})
            EXPECT_FALSE(PostRaisedPurchaseOrder(po, QStringLiteral("fred"), data.ds.path()));
        // Two messages show that the failure of PO1 did not keep PO2 from being tried.
        ASSERT_EQ(script->records().size(), 2);
        for (const ui::PromptRecord &r : script->records()) {
            EXPECT_EQ(r.number, 6323);
            EXPECT_EQ(r.kind, ui::MessageKind::Error);
            // The reason travels with the message: the library's error, or the order left unposted.
            const bool missing = file != inBin(kStandIn);
            EXPECT_TRUE(r.text.contains(missing ? QStringLiteral("Zarn Posting DLL not found.") : QStringLiteral("PO")))
                << r.text.toStdString();
        }
        // Neither way of failing may leave an order marked as posted.
        EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP WHERE POSTED = TRUE")).toInt(), 0);
    }
}
