/*
 * Pins the results of the KvoUtil routines, largely through tables of inputs and expected values:
 * rounding, margins, working days, random names, passwords, window layout and text rules. The
 * tests share no state and need no order. Two helpers turn literals and thrown exceptions into
 * values that EXPECT_EQ can compare, and the working-day cases come from a shared header that is
 * handed the two routines to check.
 */
#include "WorkingDayCases.h"
#include "zarn/base/KvoUtil.h"

#include "zarn/common/ZarnException.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Gives the number of the EZarnException that f raises, or 0 if f returns normally. An exception
// of another type passes through and fails the test.
template <typename F>
int raisedNumber(F f)
{
    try {
        f();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(KvoUtil, RoundingHalfAwayFromZero)
{
    struct Case {
        double value;
        int digits;
        double expected;
    };
    // The double nearest to 1.005 lies slightly below it, so a plain multiply and round would give
    // 1.00; the expected 1.01 needs a rounding that allows for this. Negative halves also move
    // away from zero: -2.5 gives -3.
    const std::vector<Case> cases = {
        {1.005, 2, 1.01},   {-2.5, 0, -3.0},   {0.125, 2, 0.13}, {2.345, 2, 2.35},  {-2.345, 2, -2.35},
        {2.5, 0, 3.0},      {-0.005, 2, -0.01}, {1.2344, 3, 1.234}, {1.2345, 3, 1.235}, {0.0, 2, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(RoundToXDP(c.value, c.digits), c.expected);
        const Money m = Money::fromDouble(c.value);
        EXPECT_EQ(RoundToXDP(m, c.digits), Money::fromDouble(c.expected));
        if (c.digits == 2) {
            EXPECT_DOUBLE_EQ(RoundTo2DP(c.value), c.expected);
            EXPECT_DOUBLE_EQ(RoundFloat2DP(c.value), c.expected);
            EXPECT_EQ(RoundTo2DP(m), Money::fromDouble(c.expected));
        }
    }
}

TEST(KvoUtil, Margins)
{
    struct Case {
        const char *sell;
        const char *cost;
        const char *margin;
    };
    // The figures fit (sell - cost) / |sell| * 100 to four decimals: 30 and 40 give -10 / 30, or
    // -33.3333. Dividing by the size of sell keeps the sign of the difference, so -100 and -60
    // give -40. A sell of 0 gives 0.
    const std::vector<Case> cases = {
        {"100", "60", "40"},     {"0", "60", "0"},    {"100", "0", "100"}, {"-100", "-60", "-40"},
        {"-100", "0", "-100"},   {"0", "0", "0"},     {"3", "1", "66.6667"}, {"30", "40", "-33.3333"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sell) + "/" + c.cost);
        EXPECT_EQ(CalcMargin(money(c.sell), money(c.cost)), money(c.margin));
    }
}

TEST(KvoUtil, WorkingDays)
{
    const QSet<QDate> listed(kListedDays.begin(), kListedDays.end());
    const NonWorkingDay nonWorking = [&](const QDate &d) { return listed.contains(d); };
    // Both lambdas use the same days-off test, so adding days and counting them work from one
    // calendar.
    checkWorkingDays([&](int days, const QDate &from) { return AddWorkingDays(days, from, nonWorking); },
                     [&](const QDate &from, const QDate &to) { return WorkingDaysBetween(from, to, nonWorking); });
}

TEST(KvoUtil, SameAmount)
{
    struct Case {
        double a, b;
        bool same;
    };
    // In doubles 0.29 * 100 falls just under 29, so cutting both amounts to whole hundredths would
    // make 0.29 and 0.28 equal. And -1.005 matches -1.0, which it would not if both were first
    // rounded half away from zero.
    const std::vector<Case> cases = {
        {1.004, 1.0, true}, {1.02, 1.0, false}, {0.29, 0.28, false}, {1.0, 1.0, true}, {-1.005, -1.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(SameAmount(c.a, c.b), c.same);
    }
}

TEST(KvoUtil, RandomNames)
{
    // Each kind of bad argument has its own number: 6038 a length that is too short, 6039 an empty
    // folder, 6040 a folder that doesn't exist, 6041 an empty extension.
    EXPECT_EQ(raisedNumber([] { MakeRandDir(QStringLiteral("/tmp/"), 5); }), 6038);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(raisedNumber([&] { MakeRandFile(dir.path(), QStringLiteral("pdf"), 5); }), 6038);
    EXPECT_EQ(raisedNumber([&] { MakeRandFile(QString(), QStringLiteral("pdf"), 8); }), 6039);
    EXPECT_EQ(raisedNumber([&] { MakeRandFile(dir.filePath(QStringLiteral("none")), QStringLiteral("pdf"), 8); }),
              6040);
    EXPECT_EQ(raisedNumber([&] { MakeRandFile(dir.path(), QString(), 8); }), 6041);

    const QString file = MakeRandFile(dir.path(), QStringLiteral("pdf"), 8);
    // Eight random characters, the dot and pdf make 12. MakeRandFile returns the bare name, while
    // MakeRandDir puts its name behind the given prefix, hence the slash plus six below. Neither
    // creates anything on disk.
    EXPECT_EQ(file.size(), 12);
    EXPECT_TRUE(file.endsWith(QStringLiteral(".pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath(file)));

    const QString folder = MakeRandDir(dir.path() + QLatin1Char('/'), 6);
    EXPECT_TRUE(folder.startsWith(dir.path() + QLatin1Char('/')));
    EXPECT_EQ(folder.size(), dir.path().size() + 7);
    EXPECT_FALSE(QDir(folder).exists());
}

TEST(KvoUtil, Passwords)
{
    const QString stored = EncodePassword(QStringLiteral("SECRET"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    // Because of the salt, a password has to be checked with VerifyPassword; encoding it again and
    // comparing the strings would fail.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("SECRET"), stored));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("secret"), stored));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("SECRET"), QStringLiteral("SECRET")));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("SECRET"), QString()));
    EXPECT_NE(EncodePassword(QStringLiteral("SECRET")), stored); // salted
    EXPECT_FALSE(PasswordNeedsRehash(stored));
}

TEST(KvoUtil, TextsAndLayout)
{
    EXPECT_EQ(RemoveFileNameChars(QStringLiteral("a/b:c*d?e\"f<g>h|i\\j.k")), QStringLiteral("a b c d e f g h i j k"));
    EXPECT_EQ(TextToLines(QStringLiteral("one\rtwo\r\nthree")), (QStringList{"one", "two", "three"}));
    EXPECT_EQ(TextToLines(QStringLiteral("one\r")), (QStringList{"one", ""}));
    // The second argument is the 1-based place where the version starts: "Word.Application." is 17
    // characters long, so 11 starts at 18.
    EXPECT_EQ(ProgIdVersion(QStringLiteral("Word.Application.11"), 18), 11);
    EXPECT_EQ(ProgIdVersion(QStringLiteral("Excel.Application.12"), 19), 12);
    EXPECT_EQ(ProgIdVersion(QStringLiteral("Word.Application"), 18), -1);
    // The workbook reader serves both file kinds, as a version above 11 does.
    EXPECT_EQ(InstalledExcelVersion(), 16);
    // Letters are written by our own .docx writer: callers name them "docx".
    EXPECT_EQ(GetWordVersion(), 16);
    // The buttons stand 25 apart and make a block of 275; (400 - 275) / 2 = 62.5 puts the first at
    // 63.
    EXPECT_EQ(SpreadButtonLefts(400, {75, 75, 75}), (QList<int>{63, 163, 263}));
    EXPECT_EQ(CenteredTopLeft(QSize(200, 100), QRect(0, 0, 1000, 500)), QPoint(400, 200));
    // Plain centring would give (200 - 300) / 2 = -50; with the last argument true, the position
    // stops at the area's edge.
    EXPECT_EQ(CenteredTopLeft(QSize(300, 100), QRect(0, 0, 200, 500), true), QPoint(0, 200));
    // With false the height is set, 36 * 96 / 72 = 48, and the width follows from the shape. With
    // true, as further down, the width is set, 72 * 96 / 72 = 96, and the height follows.
    EXPECT_EQ(ScaledBitmapSize(QSize(100, 50), 96, 36, 72, false), QSize(96, 48));
    {
        // Centred from its constructor, before its layout has sized it: it
        // is shown in the middle all the same, at its layout's size.
        QDialog form;
        auto *layout = new QVBoxLayout(&form);
        auto *body = new QWidget(&form);
        body->setMinimumSize(300, 200);
        layout->addWidget(body);
        CenterFormOnScreen(&form);
        form.show();
        const QRect area = form.screen()->availableGeometry();
        EXPECT_LE(std::abs(form.geometry().center().x() - area.center().x()), 8) << form.geometry().x();
        EXPECT_LE(std::abs(form.geometry().center().y() - area.center().y()), 16) << form.geometry().y();
    }
    EXPECT_EQ(ScaledBitmapSize(QSize(100, 50), 96, 72, 72, true), QSize(96, 48));

    QList<int> list = {5, 3, 9, 1};
    // The comparison tells whether a belongs after b, the reverse of what std::sort takes; a
    // less-than here would sort downwards.
    BubbleSort(list, [](int a, int b) { return a > b; });
    EXPECT_EQ(list, (QList<int>{1, 3, 5, 9}));

    EXPECT_EQ(FirstOfThisMonth(QDate(2024, 2, 29)), QDate(2024, 2, 1));
    EXPECT_TRUE(LeapYear(2000));
    EXPECT_FALSE(LeapYear(1900));
    EXPECT_EQ(DivideOK(0.0), 1.0);
    EXPECT_EQ(DivideOK(Money()), Money(1));
}

TEST(KvoUtil, ModuleTable)
{
    EXPECT_STREQ(ModuleTableEntry(4).program, "kvorp");
    EXPECT_STREQ(ModuleTableEntry(4).fallbackPath, "../di/kvorp");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(ModuleInstalled(9, dir.path()));
    QFile program(dir.filePath(QStringLiteral("kvooe")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    // An empty file under the program's name is enough: the check looks neither at its content nor
    // for execute permission.
    EXPECT_TRUE(ModuleInstalled(9, dir.path()));
    EXPECT_FALSE(ModuleInstalled(12, dir.path()));
}

TEST(KvoUtilText, TwoDigitYearsAndMixedCaseFollowTheirRules)
{
    // Y2K pads a single digit, turns blank text into 99 and leaves the other inputs alone.
    // MixedCase raises a letter that follows a non-letter, so 1st becomes 1St. ItemMixedCase keeps
    // TBC in capitals and raises the numeral ii to II.
    const struct {
        QString (*routine)(const QString &);
        const char *in, *out;
    } cases[] = {
        {&Y2K, "", "99"},          {&Y2K, " ", "99"},       {&Y2K, "5", "05"},
        {&Y2K, "05", "05"},        {&Y2K, "A", "A"},        {&Y2K, "123", "123"},
        {&MixedCase, "HELLO WORLD", "Hello World"},          {&MixedCase, "(abc) def", "(Abc) Def"},
        {&MixedCase, "1st floor", "1St Floor"},              {&ItemMixedCase, "PLANK TBC", "Plank TBC"},
        {&ItemMixedCase, "STYLE III", "Style III"},          {&ItemMixedCase, "BERBER TBC ROLL ii", "Berber TBC Roll II"},
        {&ItemMixedCase, "OAK VINYL", "Oak VInyl"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.routine(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}

TEST(KvoUtilText, TheAccountEditMaskSplitsIntoItsSegmentsMasks)
{
    // Without entity1st the segments run cost centre, entity, account; with it the first two
    // change places. The part from the first semicolon on goes to each mask. A backslash makes the
    // next character a literal, so 9\A9 stays one segment.
    const struct {
        const char *mask;
        bool entity1st;
        const char *account, *costCentre, *entity;
    } cases[] = {
        {"999\\-99\\-9999;1;_", false, "9999;1;_", "999;1;_", "99;1;_"},
        {"99\\-999\\-9999;1;_", true, "9999;1;_", "999;1;_", "99;1;_"},
        {"00\\-00\\-0000;1;_", false, "0000;1;_", "00;1;_", "00;1;_"},
        {"9\\A9\\-99\\-9999", false, "9999", "9\\A9", "99"},
        {"999\\-9!9\\-9999;0; ", false, "!9999;0; ", "!;0; ", "!9;0; "},
    };
    for (const auto &c : cases) {
        const AcctEditMasks m = SplitAcctEditMask(QLatin1String(c.mask), QLatin1Char('-'), c.entity1st);
        EXPECT_EQ(m.account, QLatin1String(c.account)) << c.mask;
        EXPECT_EQ(m.costCentre, QLatin1String(c.costCentre)) << c.mask;
        EXPECT_EQ(m.entity, QLatin1String(c.entity)) << c.mask;
    }
}
