/*
 * Splits a bank account text into bank code, branch code, account number and suffix, and tests the
 * digits with a weighted sum that must divide evenly by 11 or 10. Storing a changed part picks the
 * rule again from the bank code and account number, so the checker in place fits the current
 * parts. Checkers hold a pointer back to the validator and read the parts when Check runs. A
 * failed sum answers false, while text that cannot be worked with throws EBankAcctValidate.
 */
#include "zarn/base/BankAcctValidate.h"

#include "zarn/common/Format.h"

namespace zarn {

namespace {

const QString kWhole = QStringLiteral("Bank Account Number");

[[noreturn]] void raise(const char *pattern, const QString &part)
{
    throw EBankAcctValidate(ZarnFormat(QLatin1String(pattern), {part}));
}

// Numbers outside the 32-bit range fail just as letters do.
bool toInt32(const QString &text, int &out)
{
    bool ok = false;
    out = text.toInt(&ok);
    return ok;
}

} // namespace

TAcctCheckerBase::TAcctCheckerBase(const TBankAcctValidator *validator) : validator_(validator)
{
    if (!validator)
        throw EBankAcctValidate(QStringLiteral("Internal error - no Bank Account passed to checker."));
}

// Weights apply from the left. A weight of 0 skips its position without looking at it, characters
// beyond the last weight are ignored, and a missing character under a nonzero weight raises.
int TAcctCheckerBase::WeightedSum(const QString &text, std::initializer_list<int> weights)
{
    int sum = 0, position = 0;
    for (const int weight : weights) {
        ++position;
        if (weight == 0)
            continue;
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value, hence the ASCII limit.
        if (position > text.size() || !text.at(position - 1).isDigit() || text.at(position - 1).unicode() > 0x7f)
            throw EBankAcctValidate(QStringLiteral("Error checking Account."));
        sum += (text.at(position - 1).unicode() - '0') * weight;
    }
    return sum;
}

// Branch 0001 gives 9 and account 0000002 gives 2; the sum of 11 leaves no remainder, so the pair
// passes.
bool TAcctCheckerStandard::Check() const
{
    const int sum = WeightedSum(Validator().BranchCode(), {6, 3, 7, 9}) +
                    WeightedSum(Validator().AccountNumber(), {0, 10, 5, 8, 4, 2, 1});
    return sum % 11 == 0;
}

// The branch code plays no part here: 0990008 gives 90 + 45 + 8 = 143, which is 13 times 11, and
// passes under any branch.
bool TAcctCheckerGL::Check() const
{
    return WeightedSum(Validator().AccountNumber(), {0, 10, 5, 8, 4, 2, 1}) % 11 == 0;
}

bool TAcctChecker08::Check() const
{
    return WeightedSum(Validator().AccountNumber(), {7, 6, 5, 4, 3, 2, 1}) % 11 == 0;
}

// The only rule with modulus 10: 1000009 gives 1 + 9 = 10 and passes.
bool TAcctChecker25::Check() const
{
    return WeightedSum(Validator().AccountNumber(), {1, 7, 3, 1, 7, 3, 1}) % 10 == 0;
}

TBankAcctValidator::TBankAcctValidator(const QString &text, QChar separator) : separator_(separator)
{
    SetAccountText(text);
    // Makes sure a checker exists before IsValid uses it without a null test.
    UpdateChecker();
}

TBankAcctValidator::~TBankAcctValidator() = default;

// Text without enough separators raises instead of answering false, so callers must be ready for
// both.
bool TBankAcctValidator::ValidateText(const QString &text, QChar separator)
{
    const TBankAcctValidator validator(text, separator);
    return validator.IsValid();
}

bool TBankAcctValidator::IsValid() const
{
    return checker_->Check();
}

void TBankAcctValidator::SetAccountText(const QString &text)
{
    if (text.isEmpty())
        raise("No %s.", kWhole);
    QString rest = text;
    // Cuts off the text before the next separator. With '-', 01-0001-0000002-00 yields 01, 0001
    // and 0000002 in three calls, and the remaining 00 becomes the suffix.
    const auto take = [&rest, this]() {
        const qsizetype at = rest.indexOf(separator_);
        if (at < 0)
            raise("Malformed %s.", kWhole);
        const QString part = rest.left(at);
        rest = rest.mid(at + 1);
        return part;
    };
    SetBankCode(take());
    SetBranchCode(take());
    SetAccountNumber(take());
    SetSuffix(rest);
}

void TBankAcctValidator::setPart(QString &part, const QString &v, const char *name)
{
    if (v == part)
        return;
    int value = 0;
    if (v.isEmpty())
        raise("No %s.", QLatin1String(name));
    if (!toInt32(v, value))
        raise("Malformed %s.", QLatin1String(name));
    // Stored only after the tests, so a raise leaves the old part and its checker in place.
    part = v;
    UpdateChecker();
}

void TBankAcctValidator::SetBankCode(const QString &v) { setPart(bankCode_, v, "Bank Code"); }
void TBankAcctValidator::SetBranchCode(const QString &v) { setPart(branchCode_, v, "Branch Code"); }
void TBankAcctValidator::SetAccountNumber(const QString &v) { setPart(accountNumber_, v, "Account Number"); }
void TBankAcctValidator::SetSuffix(const QString &v) { setPart(suffix_, v, "Account Number suffix"); }

// The bank code goes before the account number: bank 08 with account 0990008 uses Bank08, not GL.
// Codes compare as numbers, so 8 and 08 are the same, and 990000 itself is still Standard.
TBankAcctValidator::Rule TBankAcctValidator::CheckerClass() const
{
    int value = 0;
    if (!bankCode_.isEmpty() && toInt32(bankCode_, value) && value == 8)
        return Rule::Bank08;
    if (!bankCode_.isEmpty() && toInt32(bankCode_, value) && value == 25)
        return Rule::Bank25;
    if (!accountNumber_.isEmpty() && toInt32(accountNumber_, value) && value > 990000)
        return Rule::GL;
    return Rule::Standard;
}

void TBankAcctValidator::UpdateChecker()
{
    const Rule wanted = CheckerClass();
    // rule_ means something only once a checker exists, so both are tested. Keeping the checker is
    // enough when the rule is unchanged, as it reads the new parts itself.
    if (checker_ && wanted == rule_)
        return;
    switch (wanted) {
    case Rule::Standard:
        checker_ = std::make_unique<TAcctCheckerStandard>(this);
        break;
    case Rule::GL:
        checker_ = std::make_unique<TAcctCheckerGL>(this);
        break;
    case Rule::Bank08:
        checker_ = std::make_unique<TAcctChecker08>(this);
        break;
    case Rule::Bank25:
        checker_ = std::make_unique<TAcctChecker25>(this);
        break;
    }
    rule_ = wanted;
}

} // namespace zarn
