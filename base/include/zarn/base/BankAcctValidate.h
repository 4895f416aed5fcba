#pragma once
// Check digits of a bank account number written as four numeric parts joined
// by a separator: bank code, branch code, account number and suffix (the
// vendor editor keeps "00-0000-0000000-000" and checks with '-').
//
// Contract: ValidateText answers whether a well-formed number passes the
// check-digit rule its bank code and account number select; a malformed
// number (a missing separator, a part that is empty or not a number, a part
// too short for the rule) raises EBankAcctValidate saying which part. The
// suffix is never checked.

#include "zarn/common/ZarnException.h"

#include <QString>
#include <memory>

namespace zarn {

class EBankAcctValidate : public EZarnException {
public:
    using EZarnException::EZarnException;
};

class TBankAcctValidator;

class TAcctCheckerBase {
public:
    // "Internal error - no Bank Account passed to checker." without one.
    explicit TAcctCheckerBase(const TBankAcctValidator *validator);
    virtual ~TAcctCheckerBase() = default;
    virtual bool Check() const = 0;

protected:
    const TBankAcctValidator &Validator() const { return *validator_; }
    // The weighted digit sum of `text` at positions 1..weights.size()
    // (a weight of 0 reads nothing); "Error checking Account." when a
    // position read is past the end or not a digit.
    static int WeightedSum(const QString &text, std::initializer_list<int> weights);

private:
    const TBankAcctValidator *validator_;
};

class TAcctCheckerStandard : public TAcctCheckerBase {
public:
    using TAcctCheckerBase::TAcctCheckerBase;
    bool Check() const override;
};
class TAcctCheckerGL : public TAcctCheckerBase {
public:
    using TAcctCheckerBase::TAcctCheckerBase;
    bool Check() const override;
};
class TAcctChecker08 : public TAcctCheckerBase {
public:
    using TAcctCheckerBase::TAcctCheckerBase;
    bool Check() const override;
};
class TAcctChecker25 : public TAcctCheckerBase {
public:
    using TAcctCheckerBase::TAcctCheckerBase;
    bool Check() const override;
};

class TBankAcctValidator {
public:
    enum class Rule { Standard, GL, Bank08, Bank25 };

    TBankAcctValidator(const QString &text, QChar separator);
    virtual ~TBankAcctValidator();
    TBankAcctValidator(const TBankAcctValidator &) = delete;
    TBankAcctValidator &operator=(const TBankAcctValidator &) = delete;

    static bool ValidateText(const QString &text, QChar separator);

    bool IsValid() const;
    virtual void SetAccountText(const QString &text);
    void SetBankCode(const QString &v);
    void SetBranchCode(const QString &v);
    void SetAccountNumber(const QString &v);
    void SetSuffix(const QString &v);

    const QString &BankCode() const { return bankCode_; }
    const QString &BranchCode() const { return branchCode_; }
    const QString &AccountNumber() const { return accountNumber_; }
    const QString &Suffix() const { return suffix_; }
    QChar Separator() const { return separator_; }
    // The rule the current parts select.
    virtual Rule CheckerClass() const;
    Rule CurrentRule() const { return rule_; }

private:
    void UpdateChecker();
    void setPart(QString &part, const QString &v, const char *name);

    std::unique_ptr<TAcctCheckerBase> checker_;
    Rule rule_ = Rule::Standard;
    QString bankCode_, branchCode_, accountNumber_, suffix_;
    QChar separator_;
};

} // namespace zarn
