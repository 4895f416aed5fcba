#include "zarn/test/PasswordHash.h"

#include "zarn/base/KvoUtil.h"

#include <gtest/gtest.h>

using zarn::test::passwordHash;

// The kept hash logs its own text on and no other, and a fixture asking for
// the same text again gets the same hash rather than a new one.
TEST(PasswordHash, AKeptHashVerifiesItsOwnTextOnlyAndIsMadeOncePerText)
{
    const QString secret = passwordHash(QStringLiteral("SECRET"));
    EXPECT_TRUE(zarn::VerifyPassword(QStringLiteral("SECRET"), secret));
    EXPECT_FALSE(zarn::VerifyPassword(QStringLiteral("SECRET2"), secret));
    EXPECT_EQ(passwordHash(QStringLiteral("SECRET")), secret);
}
