/*
 * Checks the message catalogue and the count of places against values given. Numbers are loaded,
 * texts are inserted into their places, and the rest is filled with values; a mismatch goes to an
 * exchangeable place check. Tests that expect a mismatch either collect the reports through
 * PlaceReports, expect the failure itself, or remove the check and read the logged warning. The
 * check and Qt's message handler are shared state, so each test that replaces one restores it.
 */
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"

#include <gtest/gtest-spi.h>
#include <tuple>

#include <gtest/gtest.h>

using namespace zarn;

TEST(Messages, NumbersTheBaseKitNeedsHaveTexts)
{
    // number, places its callers fill
    const std::vector<std::pair<int, int>> cases = {
        {6002, 0}, {6004, 1}, {6006, 1}, {6007, 2}, {6017, 0}, {6019, 0}, {6023, 1}, {6034, 1},
        {6038, 1}, {6039, 0}, {6040, 0}, {6041, 0}, {6044, 1}, {6097, 0}, {6323, 1}, {6583, 0},
    };
    for (const auto &[number, placeCount] : cases) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(HasZarnResString(number));
        EXPECT_EQ(ZarnFormatPlaceCount(LoadZarnResString(number)), placeCount);
    }
    // These texts are complete in themselves, with no place to fill; 43, for one, is inserted into
    // 6044 further down.
    for (int name = 34; name <= 44; ++name) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(HasZarnResString(name));
        EXPECT_EQ(ZarnFormatPlaceCount(LoadZarnResString(name)), 0);
    }
    EXPECT_FALSE(LibError());
}

TEST(Messages, UnknownNumberGivesRecognisableFallback)
{
    EXPECT_FALSE(HasZarnResString(99999));
    EXPECT_EQ(LoadZarnResString(99999), QStringLiteral("Message 99999"));
    // Inserted texts are kept even though the fallback has no place for them.
    EXPECT_TRUE(LoadZarnResString(99999, {139}).startsWith(QStringLiteral("Message 99999")));
    EXPECT_TRUE(LoadZarnResString(99999, {139}).contains(LoadZarnResString(139)));
}

TEST(Messages, InsertedTextsFillPlacesInOrder)
{
    struct Case {
        int number;
        QList<int> inserted;
        int placesLeft;
    };
    const std::vector<Case> cases = {
        {6004, {10}, 0},       // purchase-order number already exists
        {6007, {4, 4}, 0},     // dates reversed
        {6007, {4}, 1},        // one place left for the caller
        {6044, {43}, 0},       // module name
        {6310, {139, 387}, 0}, // an item that is a kit
        {6002, {139}, 0},      // more texts than places: the rest is ignored
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const QString text = LoadZarnResString(c.number, c.inserted);
        EXPECT_EQ(ZarnFormatPlaceCount(text), c.placesLeft);
        // Looks only for texts that had a place: 6002 has none, so min(1, 0) = 0 and 139 is not
        // looked for, while 6007 with {4} gives min(1, 2) = 1.
        const qsizetype filled = std::min<qsizetype>(c.inserted.size(), ZarnFormatPlaceCount(LoadZarnResString(c.number)));
        for (qsizetype i = 0; i < filled; ++i)
            EXPECT_TRUE(text.contains(LoadZarnResString(c.inserted[i])));
    }
}

TEST(Messages, InsertionOrderFollowsPlaces)
{
    // 139 and 387 must appear in the order given, which a check of their presence alone would not
    // show.
    const QString text = LoadZarnResString(6310, {139, 387});
    EXPECT_LT(text.indexOf(LoadZarnResString(139)), text.indexOf(LoadZarnResString(387)));
}

namespace {

// A value of the kind a place declares.
QVariant sampleValue(QChar kind)
{
    // The letters are format conversions: whole-number kinds get 7, decimal and money kinds
    // 1234.5, and the rest a text.
    switch (kind.unicode()) {
    case 'd': case 'u': case 'x': case 'p':
        return 7;
    case 'e': case 'f': case 'g': case 'n': case 'm':
        return 1234.5;
    default:
        return QStringLiteral("Sample");
    }
}

// Records place-check reports instead of failing the test.
class PlaceReports {
public:
    // The reports list is declared before previous_, so it exists by the time this initialiser
    // installs the check that appends to it. The check captures this, so the object must not be
    // copied or moved.
    PlaceReports()
        : previous_(SetMessagePlaceCheck([this](int id, int taken, int given) { reports.append({id, taken, given}); }))
    {
    }
    // Runs when a failed ASSERT leaves the test early too, so no check pointing at a dead object
    // stays installed.
    ~PlaceReports() { SetMessagePlaceCheck(previous_); }
    QList<std::tuple<int, int, int>> reports;

private:
    MessagePlaceCheck previous_;
};

} // namespace

TEST(Messages, EveryTextFormatsWithValuesOfItsKinds)
{
    const QList<int> numbers = ZarnResStringNumbers();
    // Guards against an empty or cut-down catalogue, with which the loop would pass having checked
    // little or nothing.
    ASSERT_GT(numbers.size(), 1000);
    for (int number : numbers) {
        SCOPED_TRACE(number);
        const QString text = LoadZarnResString(number);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_TRUE(ZarnFormatPlacesValid(text)) << text.toStdString();
        const QString kinds = ZarnFormatValueKinds(text);
        EXPECT_FALSE(kinds.contains(QLatin1Char('?'))) << "a value no place takes: " << text.toStdString();
        QVariantList values;
        // One value per kind, in the same order, so each place meets a value of its own type.
        for (QChar kind : kinds)
            values.append(sampleValue(kind));
        const QString shown = FormatZarnMessage(number, values);
        EXPECT_EQ(ZarnFormatPlaceCount(shown), 0) << shown.toStdString();
        for (QChar kind : kinds) {
            // The expected text comes from a bare place of the same kind, so a message's own
            // precision must still contain it: %.3d shows 007, which contains 7, but %.0n would
            // show 1,235 and miss 1,234.50.
            const QString sample = ZarnFormat(QStringLiteral("%") + kind, {sampleValue(kind)});
            EXPECT_TRUE(shown.contains(sample)) << shown.toStdString();
        }
    }
}

TEST(Messages, ShownValuesMustMatchThePlaces)
{
    struct Case {
        int number;
        QList<int> inserted;
        QVariantList values;
        int given; // -1: no report
    };
    const std::vector<Case> cases = {
        {6023, {}, {QStringLiteral("DD/MM/YYYY")}, -1},
        {6023, {}, {QStringLiteral("DD/MM/YYYY"), 5}, 2},
        {6023, {}, {}, 0},
        {6310, {139, 387}, {}, -1},
        {6310, {139}, {}, 1},
        {2000, {}, {QStringLiteral("extra")}, 1},
    };
    // The reported count takes inserted texts and values together: 6023 with two values reports 2,
    // and 6310 with text 139 alone reports 1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        PlaceReports check;
        const QString shown = FormatZarnMessage(c.number, c.inserted, c.values);
        if (c.given < 0) {
            EXPECT_TRUE(check.reports.isEmpty());
            continue;
        }
        ASSERT_EQ(check.reports.size(), 1);
        EXPECT_EQ(std::get<0>(check.reports.first()), c.number);
        EXPECT_EQ(std::get<2>(check.reports.first()), c.given);
        // Nothing the caller gave is lost.
        for (const QVariant &v : c.values)
            EXPECT_TRUE(shown.contains(v.toString())) << shown.toStdString();
    }
}

TEST(Messages, AValueTooManyFailsTheTestNamingTheNumber)
{
    // Passes only if the statement raises exactly one non-fatal failure containing this text.
    // PlaceReports is not used here, since it would swallow the failure.
    EXPECT_NONFATAL_FAILURE(FormatZarnMessage(6023, {QStringLiteral("DD/MM/YYYY"), QStringLiteral("more")}),
                            "message 6023 takes 1 value(s) but was shown with 2");
    // Building the exception is enough to trigger the check; it need not be shown.
    EXPECT_NONFATAL_FAILURE(EZarnException(570, {}, {QStringLiteral("more")}), "message 570");
}

TEST(Messages, AnUnfilledTextShownAsItStandsIsReported)
{
    PlaceReports check;
    CheckShownZarnMessage(6023, LoadZarnResString(6023));
    CheckShownZarnMessage(6023, FormatZarnMessage(6023, {QStringLiteral("DD/MM/YYYY")}));
    CheckShownZarnMessage(2000, LoadZarnResString(2000));
    // Only the first call is reported: its place is still open, while the second text is filled
    // and 2000 has none.
    ASSERT_EQ(check.reports.size(), 1);
    EXPECT_EQ(std::get<0>(check.reports.first()), 6023);
}

namespace {
// Global because qInstallMessageHandler takes a plain function pointer, which cannot carry a
// captured list.
QStringList g_warnings;
void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings.append(text);
}
} // namespace

TEST(Messages, OutsideTestsAMismatchIsALoggedWarningAndTheTextStillShows)
{
    // With no check installed, a mismatch is logged through Qt instead of failing the test.
    const MessagePlaceCheck testCheck = SetMessagePlaceCheck(nullptr);
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    const QString shown = FormatZarnMessage(6322, {QStringLiteral("disk full"), QStringLiteral("PO 12")});
    // The handler and the check are both put back before the first ASSERT, so a failure cannot
    // leave later tests without them.
    qInstallMessageHandler(previous);
    SetMessagePlaceCheck(testCheck);
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings.first().contains(QStringLiteral("message 6322"))) << g_warnings.first().toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("disk full")));
    EXPECT_TRUE(shown.contains(QStringLiteral("PO 12")));
}
