#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"

#include <gtest/gtest.h>

using namespace zarn;

TEST(Messages, NumbersTheBaseKitNeedsHaveTexts)
{
    // number, places its callers fill
    const std::vector<std::pair<int, int>> cases = {
        {6002, 0}, {6004, 1}, {6006, 1}, {6007, 2}, {6017, 0}, {6019, 0}, {6023, 0}, {6034, 1},
        {6038, 1}, {6039, 0}, {6040, 0}, {6041, 0}, {6044, 1}, {6097, 0}, {6323, 0}, {6583, 0},
    };
    for (const auto &[number, placeCount] : cases) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(HasZarnResString(number));
        EXPECT_EQ(ZarnFormatPlaceCount(LoadZarnResString(number)), placeCount);
    }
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
        const qsizetype filled = std::min<qsizetype>(c.inserted.size(), ZarnFormatPlaceCount(LoadZarnResString(c.number)));
        for (qsizetype i = 0; i < filled; ++i)
            EXPECT_TRUE(text.contains(LoadZarnResString(c.inserted[i])));
    }
}

TEST(Messages, InsertionOrderFollowsPlaces)
{
    const QString text = LoadZarnResString(6310, {139, 387});
    EXPECT_LT(text.indexOf(LoadZarnResString(139)), text.indexOf(LoadZarnResString(387)));
}
