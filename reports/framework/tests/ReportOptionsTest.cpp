// Saved options as bytes, defaults, the catalogue and the small routines.
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/reports/ReportDefaults.h"
#include "zarn/reports/ReportOptions.h"
#include "zarn/reports/ReportUtils.h"
#include "zarn/reports/ZarnReports.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::reports;
using QD = TKvoRptQuickDateTypes;

namespace {

// The spaces only group the bytes for the reader: "01 00 00 00" gives four bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A string in the stream is a four-byte length, lowest byte first, and then its bytes: "rgOrder"
// becomes 07 00 00 00 and seven letters. Only the lowest byte is filled here, so the text must be
// shorter than 256 bytes.
QByteArray lengthPrefixed(const char *text)
{
    const QByteArray s(text);
    QByteArray out(4, '\0');
    out[0] = char(s.size());
    return out + s;
}

// One item of every class, with values in every field.
TOptionList everyKind()
{
    // The order counts: the tests below expect five items with lbCust last, at index 4.
    TOptionList list;
    list.Add<TOptionRadioGroup>(QStringLiteral("rgOrder")).ItemIndex = 2;
    auto &checks = list.Add<TOptionCheckList>(QStringLiteral("rptOptions"));
    checks.SetSize(3);
    // Item 1 stays unticked between two ticked ones, so that a shift by one place would show.
    checks.SetChecked(0, true);
    checks.SetChecked(2, true);
    auto &combo = list.Add<TOptionAllCombo>(QStringLiteral("cbRep"));
    combo.Key = QStringLiteral("BC");
    auto &range = list.Add<TOptionDateRange>(QStringLiteral("rptDateRange"));
    range.StartDate = QD::qdCurrent;
    range.EndDate = QD::qdEnd;
    auto &pick = list.Add<TOptionAllPick>(QStringLiteral("lbCust"));
    // The keys begin with blanks and one description is not plain ASCII, so trimming or a lossy
    // encoding would show when they are read back.
    pick.Add(QStringLiteral("  1001"), QStringLiteral("McAllister"));
    pick.Add(QStringLiteral("  1003"), QStringLiteral("Raman \u00e9"));
    return list;
}

} // namespace

TEST(OptionStream, WritesTheBytesOfTheOldFormat)
{
    TOptionList radio;
    radio.Add<TOptionRadioGroup>(QStringLiteral("rgOrder")).ItemIndex = 1;
    // The layout is the item count, then for each item its class name, its own name and its
    // values, here the item index in four bytes.
    const QByteArray expected = hex("01 00 00 00") + lengthPrefixed("TOptionRadioGroup") + lengthPrefixed("rgOrder")
                                + hex("01 00 00 00");
    EXPECT_EQ(radio.SaveToBytes(), expected);
    // 4 for the count, 4 + 17 for the class name, 4 + 7 for the name and 4 for the index make 40.
    EXPECT_EQ(expected.size(), 40);

    EXPECT_EQ(TOptionList().SaveToBytes(), hex("00 00 00 00"));

    TOptionList range;
    auto &r = range.Add<TOptionDateRange>(QStringLiteral("d"));
    r.StartDate = QD::qdEnd;
    r.EndDate = QD::qdStart;
    // Start comes before end and each takes one byte: qdEnd is written as 2 and qdStart as 0.
    EXPECT_EQ(range.SaveToBytes().right(2), hex("02 00"));

    TOptionList noTicks;
    noTicks.Add<TOptionCheckList>(QStringLiteral("c"));
    // After the name (4 + 1 bytes) a check list without items adds just two zero bytes, 7 in all.
    EXPECT_EQ(noTicks.SaveToBytes().right(7), lengthPrefixed("c") + hex("00 00"));
}

TEST(OptionStream, ReadsBackWhatItWrote)
{
    const TOptionList written = everyKind();
    const QByteArray bytes = written.SaveToBytes();
    TOptionList read;
    read.LoadFromBytes(bytes);
    ASSERT_EQ(read.Count(), written.Count());
    for (int i = 0; i < read.Count(); ++i)
        EXPECT_STREQ(read.List(i).ClassName(), written.List(i).ClassName());
    // Saving again and comparing the bytes covers the fields of all classes at once, without a
    // getter for each.
    EXPECT_EQ(read.SaveToBytes(), bytes);
    const auto &pick = dynamic_cast<const TOptionAllPick &>(read.List(4));
    EXPECT_EQ(pick.GetDescriptions(1), QStringLiteral("Raman \u00e9"));

    TOptionList copy;
    copy.Add<TOptionRadioGroup>(QStringLiteral("kept"));
    // Assign adds to what the list already holds: one item kept and five copied give 6, and lbCust
    // moves from index 4 to 5. Into an empty list it gives an equal copy.
    copy.Assign(read);
    EXPECT_EQ(copy.Count(), 6);
    EXPECT_EQ(copy.List(0).Name, QStringLiteral("kept"));
    EXPECT_EQ(copy.List(5).Name, QStringLiteral("lbCust"));
    TOptionList reassigned;
    reassigned.Assign(read);
    EXPECT_EQ(reassigned.SaveToBytes(), bytes);
    // Slot 0 holds a radio group and item 1 is a check list; putting one in the place of the other
    // throws.
    EXPECT_THROW(read.SetList(0, read.List(1)), EZarnException);
}

TEST(OptionStream, EveryCutOrDamagedStreamIsRefusedClearly)
{
    const QByteArray bytes = everyKind().SaveToBytes();
    // Tries each shorter length from 0 up to one byte less than the whole, so a cut inside a
    // count, a length, a name or a value is met in turn.
    for (int n = 0; n < bytes.size(); ++n) {
        TOptionList list;
        EXPECT_THROW(list.LoadFromBytes(bytes.left(n)), EZarnException) << n << " of " << bytes.size() << " bytes";
    }
    // A length far past the end, a negative count.
    TOptionList list;
    // One item whose class name claims 0x7fffffff bytes, then a count that reads as -1 when
    // signed. Both have to be refused before the number is used to allocate or loop.
    EXPECT_THROW(list.LoadFromBytes(hex("01 00 00 00 ff ff ff 7f")), EZarnException);
    EXPECT_THROW(list.LoadFromBytes(hex("ff ff ff ff")), EZarnException);

    // An unknown class: the items before it stay.
    QByteArray unknown = everyKind().SaveToBytes();
    // The count is stored lowest byte first, so changing byte 0 from 5 to 6 announces the item
    // appended below.
    unknown[0] = 6;
    unknown += lengthPrefixed("TOptionSomething") + lengthPrefixed("x");
    try {
        list.LoadFromBytes(unknown);
        FAIL() << "no error";
    } catch (const EZarnException &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("TOptionSomething"))) << e.message().toStdString();
    }
    EXPECT_EQ(list.Count(), 5);
}

TEST(ReportDefaults, StandardOrderEntryParameters)
{
    TDefaultList onlyOptions;
    AddOEStandard(onlyOptions, {TOEStandard::osOptions});
    // The checks below index the list, so a wrong count stops the test here.
    ASSERT_EQ(onlyOptions.Count(), 1);
    auto &options = dynamic_cast<TDefaultItemCheckList &>(onlyOptions.List(0));
    EXPECT_EQ(options.Name, QStringLiteral("rptOptions"));
    ASSERT_EQ(options.Count(), 1);
    EXPECT_FALSE(options.List(0).Visible);
    EXPECT_FALSE(options.List(0).Checked);

    TDefaultList all;
    // The items come in this order, and the indexes 2 (document type) and 3 (posted status) used
    // below rely on it.
    AddOEStandard(all, {TOEStandard::osDate, TOEStandard::osDateType, TOEStandard::osDocType, TOEStandard::osPosted,
                        TOEStandard::osOptions});
    QStringList names;
    for (int i = 0; i < all.Count(); ++i)
        names << all.List(i).Name;
    EXPECT_EQ(names, (QStringList{"rptDateRange", "rptDateType", "rptDocType", "rptPostedStatus", "rptOptions"}));
    auto &docType = dynamic_cast<TDefaultItemRadioGroup &>(all.List(2));
    EXPECT_EQ(docType.Lines, (QStringList{LoadZarnResString(5282), LoadZarnResString(5283), LoadZarnResString(5284)}));
    // Each document type carries two dependent settings: first the posted status, enabled only for
    // choice 0, then the date types, of which choice 0 offers three and the others two.
    for (int choice = 0; choice <= 2; ++choice) {
        const TRGOption *option = docType.Options.OptionByItemIndex(choice);
        ASSERT_NE(option, nullptr);
        ASSERT_EQ(option->Optionals.Count(), 2);
        const auto *posted = dynamic_cast<TDefaultItemRadioGroup *>(
            option->Optionals.List(0).DataAs<TOptionalDataProperties>().Item());
        ASSERT_NE(posted, nullptr);
        EXPECT_EQ(posted->Enabled, choice == 0);
        const auto *dateType = dynamic_cast<TDefaultItemRadioGroup *>(
            option->Optionals.List(1).DataAs<TOptionalDataProperties>().Item());
        EXPECT_EQ(dateType->Lines.size(), choice == 0 ? 3 : 2);
    }
    auto &posted = dynamic_cast<TDefaultItemRadioGroup &>(all.List(3));
    // The completed check, hidden by default as seen above, is shown only for posted choice 2.
    for (int choice = 0; choice <= 2; ++choice) {
        const auto *check = dynamic_cast<TDefaultItemCheckList *>(
            posted.Options.OptionByItemIndex(choice)->Optionals.List(0).DataAs<TOptionalDataProperties>().Item());
        EXPECT_EQ(check->List(0).Visible, choice == 2);
    }
    // Asking for an option that exists returns its index and adds nothing, so the count stays at
    // 3.
    EXPECT_EQ(posted.Options.New(1), 1);
    EXPECT_EQ(posted.Options.Count(), 3);

    TDefaultItemAllCombo combo;
    combo.TableInfo.Name = QStringLiteral("CUST");
    combo.SQLInfo.SQL = QStringLiteral("SELECT 1");
    combo.ValueInfo.Add(QStringLiteral("K"), QStringLiteral("Key"));
    // Choosing a mode clears the sources of the other modes; the values just added stay.
    combo.SetMode(TComboMode::cmValues);
    EXPECT_TRUE(combo.TableInfo.Name.isEmpty());
    EXPECT_TRUE(combo.SQLInfo.SQL.isEmpty());
    EXPECT_EQ(combo.ValueInfo.GetCount(), 1);
}

TEST(ReportCatalogue, ListsEveryReportByCategory)
{
    std::vector<std::unique_ptr<TZarnReportInfo>> list;
    GetReportList(list);
    // The vector still holds the first call's entries; adding to them would give 268 instead of
    // 134.
    GetReportList(list); // a second call starts afresh
    ASSERT_EQ(list.size(), 134u);
    const TZarnReportCat order[] = {TZarnReportCat::rcAD, TZarnReportCat::rcAP, TZarnReportCat::rcAR,
                                    TZarnReportCat::rcGL, TZarnReportCat::rcIP, TZarnReportCat::rcJC,
                                    TZarnReportCat::rcOE, TZarnReportCat::rcRP, TZarnReportCat::rcCM,
                                    TZarnReportCat::rcSD, TZarnReportCat::rcShared};
    // Paired by index with the categories above. The counts add up to 134, the size asserted
    // before, so the walk ends exactly at the end of the list. The 0 belongs to rcJC, which has no
    // report.
    const int counts[] = {9, 12, 5, 9, 28, 0, 46, 1, 7, 8, 9};
    size_t at = 0;
    for (int c = 0; c < 11; ++c) {
        for (int i = 0; i < counts[c]; ++i, ++at)
            EXPECT_EQ(list[at]->ReportCat, order[c]) << list[at]->Name.toStdString();
    }
    QMap<QString, int> numbers;
    for (const auto &info : list) {
        EXPECT_NE(info->ReportCat, TZarnReportCat::rcJC);
        numbers[info->Name] = info->ReportNumber;
    }
    // The map is keyed by name, so 134 keys mean that no two reports share a name.
    EXPECT_EQ(numbers.size(), 134);
    EXPECT_EQ(numbers.value(QStringLiteral("Quote Summary")), 2);
    EXPECT_EQ(numbers.value(QStringLiteral("Work in Progress Summary")), 3);
    EXPECT_EQ(numbers.value(QStringLiteral("A/P Aging Report")), 1);
    EXPECT_TRUE(numbers.contains(QStringLiteral("Schedule Report (By Customter)")));
    EXPECT_EQ(GetNameOfReportCat(TZarnReportCat::rcIP), QStringLiteral("Inventory Purchasing"));
    EXPECT_EQ(GetNameOfReportCat(TZarnReportCat::rcShared), QStringLiteral("Shared Reports"));
}

TEST(ReportUtils, SmallRoutines)
{
    struct Y2KCase {
        const char *in, *out;
    };
    // Empty and blank become "99", a single digit gets a leading zero, and two digits or a letter
    // pass unchanged.
    for (const Y2KCase &c : {Y2KCase{"", "99"}, {"5", "05"}, {"05", "05"}, {"A", "A"}, {" ", "99"}})
        EXPECT_EQ(Y2K(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
    // Three blanks are left over: one goes to the left and the odd one to the right. A text that
    // is too long is trimmed first and then cut, hence "abc" below.
    EXPECT_EQ(Center(QStringLiteral("ab"), 5), QStringLiteral(" ab  "));
    EXPECT_EQ(Center(QStringLiteral(" abcdef "), 3), QStringLiteral("abc"));
    EXPECT_EQ(DayWithSuffix(11), QStringLiteral("11th"));
    EXPECT_EQ(DayWithSuffix(22), QStringLiteral("22nd"));
    EXPECT_EQ(DayWithSuffix(31), QStringLiteral("31st"));
    EXPECT_EQ(CalcMarkUp(db::Money(120), db::Money(100)), db::Money(20));
    // With no cost there is nothing to divide by, and the markup is zero.
    EXPECT_EQ(CalcMarkUp(db::Money(120), db::Money()), db::Money());
    db::Money dr(10), cr(10);
    // Debit and credit are set off against each other in place; equal amounts leave both at zero.
    NormalizeCurrDRCR(dr, cr);
    EXPECT_TRUE(dr.isZero() && cr.isZero());
    EXPECT_EQ(RemoveSysChars(QStringLiteral("A/B: c.d\\e")), QStringLiteral("A B  c d e"));
    EXPECT_EQ(ItemMixedCase(QStringLiteral("BERBER TBC ROLL ii")), QStringLiteral("Berber TBC Roll II"));
    EXPECT_EQ(MinutesToTime(615), QTime(10, 15));

    try {
        // 5 is still refused and 6, used below, is accepted.
        MakeRandDir(QStringLiteral("/tmp/x"), 5);
        ADD_FAILURE() << "no error";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Enter a length greater then 5"));
    }
    QTemporaryDir base;
    const QString dir = MakeRandDir(base.path() + QLatin1Char('/'), 6);
    // The slash and six characters are added to the base path. Only a name is returned: the
    // directory itself is not there yet.
    EXPECT_EQ(dir.size(), base.path().size() + 7);
    EXPECT_FALSE(QDir(dir).exists());

    const QString a = NextTempTableName(), b = NextTempTableName();
    EXPECT_TRUE(a.startsWith(QStringLiteral("#RPT_")));
    // The prefix takes 5 characters and 10 follow.
    EXPECT_EQ(a.size(), 15);
    EXPECT_NE(a, b);
}
