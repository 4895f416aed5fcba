#pragma once
// Locales a test sets for itself over the one the test main fixes for the
// suite, each put back when its guard goes.

#include <QLocale>
#include <clocale>
#include <string>

#include <gtest/gtest.h>

namespace zarn::test {

// A locale whose numbers have a decimal point and a ',' between groups.
inline const QLocale &EnglishLocale()
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}

// A locale whose numbers have a decimal comma and a '.' between groups.
inline const QLocale &GermanLocale()
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german;
}

// QLocale(), what the user reads and types numbers and dates in.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }
    DefaultLocale(const DefaultLocale &) = delete;
    DefaultLocale &operator=(const DefaultLocale &) = delete;

private:
    const QLocale saved_;
};

// The C library's LC_NUMERIC, which printf and strtod follow. The German
// one must exist on the machine: scripts/install-deps generates it.
class CNumericLocale {
public:
    explicit CNumericLocale(const char *name) : saved_(std::setlocale(LC_NUMERIC, nullptr))
    {
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
        EXPECT_TRUE(active_) << "the locale " << name << " is missing (scripts/install-deps generates it)";
    }
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;
    bool active() const { return active_; }

private:
    const std::string saved_;
    bool active_ = false;
};

inline constexpr const char *kGermanCLocale = "de_DE.UTF-8";

} // namespace zarn::test
