/*
 * Checks the bank account validator in three steps: which rule a number's bank code and account
 * select, whether the weighted digits satisfy that rule, and what is raised when the text cannot
 * be read. A readable number that fails its check digit sum answers false, whereas a malformed one
 * raises EBankAcctValidate. The tests use '-' as the separator throughout and need no dataset.
 */
#include "zarn/base/BankAcctValidate.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

using Rule = TBankAcctValidator::Rule;

// Gives the message of the raised exception, or a fixed text when there is none. The validity
// answer is dropped, so a number that is readable but wrong also counts as nothing raised.
QString raised(const QString &text)
{
    try {
        TBankAcctValidator::ValidateText(text, QLatin1Char('-'));
    } catch (const EBankAcctValidate &e) {
        return e.message();
    }
    return QStringLiteral("(nothing raised)");
}

} // namespace

TEST(BankAcctValidator, TheBankCodeAndAccountNumberChooseTheRule)
{
    struct Case {
        const char *text;
        Rule rule;
    };
    // Leading zeros of the bank code do not matter: 8 and 08 choose the same rule. The GL rule
    // starts just above account 0990000, also with an empty bank code, but bank 08 keeps its own
    // rule even for 0990001.
    const std::vector<Case> cases = {
        {"8-0000-0000000-000", Rule::Bank08},   {"08-0000-0000000-000", Rule::Bank08},
        {"25-0000-0000000-000", Rule::Bank25},  {"025-0000-0000000-000", Rule::Bank25},
        {"01-0000-0990000-000", Rule::Standard}, {"01-0000-0990001-000", Rule::GL},
        {"08-0000-0990001-000", Rule::Bank08},  {"-0000-0990001-000", Rule::GL},
        {"-0000-0000001-000", Rule::Standard},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TBankAcctValidator v(QLatin1String(c.text), QLatin1Char('-'));
        EXPECT_EQ(v.CurrentRule(), c.rule);
    }
}

// The standard rule: branch 6,3,7,9 and account positions 2-7 weighted
// 10,5,8,4,2,1, modulus 11.
TEST(BankAcctValidator, WeightedSumsOfTheStandardRule)
{
    struct Case {
        const char *text;
        int sum;
        bool valid;
    };
    // In the second case the branch gives 1 x 9 and the account 1 x 2, together 11, which 11
    // divides. The fourth adds 1 x 1 for the last digit, and 12 fails.
    const std::vector<Case> cases = {
        {"01-0000-0000000-00", 0, true},   {"01-0001-0000010-00", 11, true},
        {"01-0002-0000020-00", 22, true},  {"01-0001-0000011-00", 12, false},
        {"01-0000-9000000-99", 0, true}, // the account's first digit and the suffix are not read
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TBankAcctValidator::ValidateText(QLatin1String(c.text), QLatin1Char('-')), c.valid);
    }
    // Bank 08: 7..1 over seven digits, modulus 11; bank 25: 1,7,3,1,7,3,1,
    // modulus 10; neither reads the branch.
    const auto valid = [](const char *t) { return TBankAcctValidator::ValidateText(QLatin1String(t), QLatin1Char('-')); };
    // For bank 08 the digits give 1 x 7 + 4 x 1 = 11, and a final 5 makes 12. For bank 25 they
    // give 1 x 1 + 9 x 1 = 10, and a final 8 makes 9.
    EXPECT_TRUE(valid("08-9999-1000004-0"));
    EXPECT_FALSE(valid("08-9999-1000005-0"));
    EXPECT_TRUE(valid("25-9999-1000009-0"));
    EXPECT_FALSE(valid("25-9999-1000008-0"));
}

TEST(BankAcctValidator, MalformedNumbersSayWhichPart)
{
    struct Case {
        const char *text;
        QString message;
    };
    // The last separator is required but the suffix after it may be empty, which is why the second
    // and third texts end differently.
    const std::vector<Case> cases = {
        {"", QStringLiteral("No Bank Account Number.")},
        {"01-0000-0000000", QStringLiteral("Malformed Bank Account Number.")},
        {"01-0000-0000000-", QStringLiteral("(nothing raised)")},
        {"01-0000", QStringLiteral("Malformed Bank Account Number.")},
        {"01-00A0-0000000-00", QStringLiteral("Malformed Branch Code.")},
        // An empty part left as a new validator has it passes the split; the
        // standard rule then cannot read the branch.
        {"01--0000000-00", QStringLiteral("Error checking Account.")},
        {"01-0000-00000-00", QStringLiteral("Error checking Account.")},
        {"01-000-0000000-00", QStringLiteral("Error checking Account.")},
        {"01-0000-0000000-x", QStringLiteral("Malformed Account Number suffix.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(raised(QLatin1String(c.text)), c.message);
    }
}
