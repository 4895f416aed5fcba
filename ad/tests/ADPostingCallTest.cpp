// The Administration program's calls into the posting library, on the demo
// shop: the adjustment batch posts for the log-on's user after the
// confirmation; without the library nothing is posted and the caller is
// told; a library without the exports answers false.

#include "ADFixture.h"

#include "zarn/ad/ADPosting.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/Posting.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

using namespace zarn;

namespace {

class ADPostingCall : public adtest::ADFixture {
protected:
    ADPostingCall() : ADFixture(test::ShopDataset::Kind::Shop) {}
    ~ADPostingCall() override
    {
        SetPostingLibraryFile({});
        qunsetenv(kLogonTicketVariable);
    }
    int rows(const char *table, const QString &batch)
    {
        return con().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BATCH = :B").arg(QLatin1String(table)),
                            {{QStringLiteral("B"), batch}})
            .toInt();
    }
};

TEST_F(ADPostingCall, TheAdjustmentBatchPostsOnlyThroughTheLibraryAndItsExport)
{
    const QString batch = con().scalar(QStringLiteral("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'IP'")).toString();
    ASSERT_FALSE(batch.isEmpty());
    ASSERT_EQ(rows("IPAdjust", batch), 1);
    const QString path = made.path();
    qputenv(kLogonTicketVariable,
            IssueLogonTicket(con(), QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1)).toUtf8());

    // No library: the caller is told, nothing is posted.
    SetPostingLibraryFile(made.tempDir() + QStringLiteral("/no-such-library.so"));
    for (const bool flag : {false, true}) {
        try {
            ad::CallIPAdjustmentPosting(batch, QStringLiteral("ADMIN"), path, flag);
            ADD_FAILURE() << "posted without the library";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Zarn Posting DLL not found."));
        }
    }
    EXPECT_THROW(ad::CallADChangeRoll(QStringLiteral("ADMIN"), path, QStringLiteral("   W7101"), QStringLiteral("I"),
                                      QStringLiteral("R-ASPEN-01"), 1, 0),
                 EZarnException);
    // A library without the exports: false, nothing called. (A copy, so that
    // loading and freeing it leaves the language library this program uses.)
    const QString other = made.tempDir() + QStringLiteral("/libNoPostingExports.so");
    ASSERT_TRUE(QFile::copy(test::binDir() + QStringLiteral("/libZarnEnglish.so"), other));
    SetPostingLibraryFile(other);
    EXPECT_FALSE(ad::CallIPAdjustmentPosting(batch, QStringLiteral("ADMIN"), path, true));
    EXPECT_FALSE(ad::CallADChangeRoll(QStringLiteral("ADMIN"), path, QStringLiteral("   W7101"), QStringLiteral("I"),
                                      QStringLiteral("R-ASPEN-01"), 1, 0));
    EXPECT_EQ(rows("IPAdjust", batch), 1);
    EXPECT_EQ(rows("BATCHTTL", batch), 1);

    // The library itself: asked, then posted.
    SetPostingLibraryFile({});
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok"), QStringLiteral("ok")});
    EXPECT_TRUE(ad::CallIPAdjustmentPosting(batch, QStringLiteral("ADMIN"), path, false));
    ASSERT_FALSE(script->records().isEmpty());
    EXPECT_EQ(script->records().first().number, 5098);
    EXPECT_EQ(rows("IPAdjust", batch), 0);
    EXPECT_EQ(rows("BATCHTTL", batch), 0);
}

} // namespace
