/*
 * Checks what an exception keeps from its construction, by number or by text, and how it is shown.
 * Inner exceptions are made by a real throw and catch, because std::current_exception gives a null
 * pointer outside a handler. The last test swaps the shared show handler and has to put the old
 * one back.
 */
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"

#include "zarn/db/Errors.h"

#include <gtest/gtest.h>

using namespace zarn;

TEST(EZarnException, CarriesNumbersValuesAndCode)
{
    try {
        throw EZarnException(6006, {139});
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
        EXPECT_EQ(e.inserted(), QList<int>{139});
        EXPECT_EQ(e.code(), -1);
        EXPECT_EQ(e.message(), LoadZarnResString(6006, {139}));
        EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
    }
    // Inserted texts take the first places, values the rest.
    const EZarnException e(6007, {4}, {QStringLiteral("the end")});
    EXPECT_EQ(e.number(), 6007);
    // Only the value counts as an argument; the inserted number 4 is kept apart in inserted().
    EXPECT_EQ(e.args().size(), 1);
    // Text 4 fills the first of the two places in 6007 and "the end" the second, so none is left.
    EXPECT_EQ(ZarnFormatPlaceCount(e.message()), 0);
    EXPECT_TRUE(e.message().contains(QStringLiteral("the end")));
}

TEST(EZarnException, TextConstructors)
{
    const EZarnException plain(QStringLiteral("Posting Completed."));
    EXPECT_EQ(plain.number(), 0);
    EXPECT_EQ(plain.message(), QStringLiteral("Posting Completed."));

    const EZarnException formatted(QStringLiteral("Record locked by %s"), {QStringLiteral("ann")});
    EXPECT_EQ(formatted.message(), QStringLiteral("Record locked by ann"));
    EXPECT_EQ(formatted.code(), -1);
}

TEST(EZarnException, InnerExceptionIsCarried)
{
    std::exception_ptr inner;
    try {
        throw zarn::db::DbError(QStringLiteral("disk full"));
    } catch (...) {
        // The exception_ptr keeps the DbError alive after this block ends.
        inner = std::current_exception();
    }
    const EZarnException e(QStringLiteral("Failed to move Booking."), inner);
    EXPECT_EQ(e.innerMessage(), QStringLiteral("disk full"));
    EXPECT_FALSE(e.isSilentAbort());
    EXPECT_TRUE(ZarnExceptionDisplayText(e).contains(QStringLiteral("disk full")));
}

TEST(EZarnException, ShowGoesThroughHandlerAndSilentAbortShowsNothing)
{
    QStringList shown;
    auto previous = SetShowZarnExceptionHandler([&](const EZarnException &e) { shown.append(e.message()); });

    ShowZarnException(EZarnException(6002));

    std::exception_ptr abort;
    try {
        throw zarn::db::SilentAbort();
    } catch (...) {
        abort = std::current_exception();
    }
    const EZarnException silent(QStringLiteral("Failed to convert Prospect."), abort);
    EXPECT_TRUE(silent.isSilentAbort());
    ShowZarnException(silent);

    // Restored before the ASSERT below, which leaves the test on failure: the lambda refers to the
    // local list and must not stay installed after it is gone.
    SetShowZarnExceptionHandler(previous);
    // One entry, from 6002; the silent exception never reached the handler.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), LoadZarnResString(6002));
}
