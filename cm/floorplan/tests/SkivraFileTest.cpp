// The floor-plan file as the import reads it: names, roots and caps refused
// with their reasons, a missing customer read as empty, reals to four
// decimals.
#include "zarn/cm/FloorPlanTexts.h"
#include "zarn/cm/SkivraFile.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/DocumentGuards.h"
#include "zarn/test/Locales.h"
#include "zarn/test/QuantityCases.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::cm;

namespace {

// A plan that loads, with the awkward spots the tests rely on: an empty CompanyName, no
// AccountNumber, ContactLastName given twice, a quantity with six decimals, and a second item
// without prices or unit.
const char *const kPlan = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skivra_STANDARD>
  <Header><Transaction_Number>7</Transaction_Number></Header>
  <Customer>
    <CompanyName></CompanyName>
    <ContactFirstName>Mary</ContactFirstName>
    <ContactLastName>O'Brien</ContactLastName>
    <ContactLastName>Second</ContactLastName>
    <Zipcode>4000</Zipcode>
    <HomePhone>07 5555 0101</HomePhone>
  </Customer>
  <Floor_Plan_Data><Room RoomName="Lounge" Area="20"/></Floor_Plan_Data>
  <Estimate_Data>
    <Item><ItemName>Carpet</ItemName><ItemNumber>abc</ItemNumber><Quantity>2.345678</Quantity>
      <UOM>SQM</UOM><UnitCost>7.005</UnitCost><UnitPrice>12.345</UnitPrice></Item>
    <Item><ItemName>Underlay</ItemName><ItemNumber></ItemNumber><Quantity>3</Quantity></Item>
  </Estimate_Data>
</Skivra_STANDARD>
)";

} // namespace

// Each test gets its own fixture object and so its own temporary directory, removed with
// everything in it when the test ends. The tests go through real files because the loader takes a
// file name.
class SkivraFileRead : public ::testing::Test {
protected:
    // Opening with WriteOnly truncates, so a loop may write the same name again and again. The
    // local QFile closes on return, which flushes the text before the reader opens the path.
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // Turns an outcome into a number: 0 when `work` returns, otherwise the message number of the
    // EZarnException. Another kind of exception passes through and fails the test. `text` is
    // written only on a refusal, so callers use a fresh string for each case.
    static int numberOf(const std::function<void()> &work, QString *text = nullptr)
    {
        try {
            work();
        } catch (const EZarnException &e) {
            if (text)
                *text = e.message();
            return e.number();
        }
        return 0;
    }
    QTemporaryDir dir;
};

// plan.txt and plan hold the same good content as plan.xml, so only their names can get them
// refused. The other root and the broken document pass the name check and fail in the read, which
// is why they share one wrapped text.
TEST_F(SkivraFileRead, NamesAndContentsArePassedOrRefusedWithTheFirstStagesTexts)
{
    struct Case {
        const char *name;
        QByteArray text;
        bool create;
        int number;
        // Empty for an accepted file, since `shown` then stays as it was constructed.
        const char *shown;
    };
    const Case cases[] = {
        {"plan.XML", kPlan, true, 0, ""},
        {"plan.xml", kPlan, true, 0, ""},
        {"plan.txt", kPlan, true, kFpNotSkivraXml, "File is not a Skivra xml file."},
        {"plan", kPlan, true, kFpNotSkivraXml, "File is not a Skivra xml file."},
        {"missing.xml", "", false, kFpFileNotFound, "File not found."},
        {"other.xml", "<Other_Root><Customer/></Other_Root>", true, kFpUnableToOpen,
         "Unable to open file.\rPlease make sure that it is a Skivra xml file."},
        {"broken.xml", "<Skivra_STANDARD><Customer>", true, kFpUnableToOpen,
         "Unable to open file.\rPlease make sure that it is a Skivra xml file."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With `create` false the path points into the directory but nothing is written there.
        const QString path = c.create ? write(QLatin1String(c.name), c.text) : dir.filePath(QLatin1String(c.name));
        QString shown;
        EXPECT_EQ(numberOf([&] { ValidateSkivraFile(path); }, &shown), c.number);
        EXPECT_EQ(shown, QLatin1String(c.shown));
    }
}

TEST_F(SkivraFileRead, ADocumentTypeDeclarationIsRefusedAndNoEntityIsExpanded)
{
    // The document is otherwise well formed with the right root, so the declaration is the only
    // ground for refusal. Entity b stands for eight copies of a, the kind of growth that refusing
    // the declaration rules out.
    const QByteArray bomb = R"(<?xml version="1.0"?>
<!DOCTYPE Skivra_STANDARD [ <!ENTITY a "aaaaaaaaaaaaaaaa"> <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;"> ]>
<Skivra_STANDARD><Customer><CompanyName>&b;</CompanyName></Customer></Skivra_STANDARD>
)";
    const QString path = write(QStringLiteral("bomb.xml"), bomb);
    QString shown;
    EXPECT_EQ(numberOf([&] { LoadSkivraFile(path); }, &shown), kFpDocumentType);
    EXPECT_EQ(shown, LoadZarnResString(kFpDocumentType));
    // The first stage shows its own text, with the reason inside.
    EXPECT_EQ(numberOf([&] { ValidateSkivraFile(path); }), kFpUnableToOpen);

    // No document type declaration here, so that refusal cannot be what stops the file: a
    // reference to an unknown entity has to fail by itself. Only a refusal is required, not a
    // particular number.
    const QString undeclared =
        write(QStringLiteral("undeclared.xml"), "<Skivra_STANDARD><Customer><CompanyName>&x;</CompanyName></Customer></Skivra_STANDARD>");
    EXPECT_NE(numberOf([&] { LoadSkivraFile(undeclared); }), 0);
}

TEST_F(SkivraFileRead, TheFileSizeAndTheItemCountAreCapped)
{
    QByteArray many = "<Skivra_STANDARD><Estimate_Data>";
    // The `<=` makes 2001 items, one more than the cap of 2000.
    for (int i = 0; i <= kSkivraMaxItems; ++i)
        many += "<Item><ItemNumber>x</ItemNumber></Item>";
    many += "</Estimate_Data></Skivra_STANDARD>";
    const QString tooMany = write(QStringLiteral("many.xml"), many);
    EXPECT_EQ(numberOf([&] { LoadSkivraFile(tooMany); }), kFpTooManyItems);

    QByteArray big = "<Skivra_STANDARD><Header>";
    // The padding alone is the full 8 MiB, so the tags around it push the file over the cap. It
    // stays well formed, leaving size as the only reason to refuse it.
    big += QByteArray(kSkivraMaxFileBytes, ' ');
    big += "</Header></Skivra_STANDARD>";
    const QString tooBig = write(QStringLiteral("big.xml"), big);
    EXPECT_EQ(numberOf([&] { LoadSkivraFile(tooBig); }), kFpFileTooLarge);
}

// Nesting is read in a loop, so no depth can exhaust the stack; past the cap
// the file is refused, wherever the nest sits, with the caps' kind of text.
TEST_F(SkivraFileRead, ElementsNestedPastTheDepthCapAreRefusedWhereverTheyStand)
{
    // `levels` elements inside `around`, whose first element stands at
    // `first` (the root being level 1).
    const auto nested = [](const QByteArray &open, const QByteArray &close, int levels) {
        // Every opened element is closed again, so depth is the only thing wrong with the result.
        // The word "deep" sits in the innermost element.
        QByteArray b = open;
        for (int i = 0; i < levels; ++i)
            b += "<a>";
        b += "deep";
        for (int i = 0; i < levels; ++i)
            b += "</a>";
        return b + close;
    };
    // "note " stands before the nest, so the text read back later must join both sides of the
    // nested tags.
    const QByteArray memoOpen = "<Skivra_STANDARD><Customer><MemoNotes>note ";
    const QByteArray memoClose = "</MemoNotes></Customer></Skivra_STANDARD>";
    const QByteArray itemOpen = "<Skivra_STANDARD><Estimate_Data><Item><ItemName>";
    const QByteArray itemClose = "</ItemName></Item></Estimate_Data></Skivra_STANDARD>";
    const QByteArray planOpen = "<Skivra_STANDARD><Floor_Plan_Data>";
    const QByteArray planClose = "</Floor_Plan_Data></Skivra_STANDARD>";
    const QByteArray estimateOpen = "<Skivra_STANDARD><Estimate_Data><Other>";
    const QByteArray estimateClose = "</Other></Estimate_Data></Skivra_STANDARD>";
    // The allowed count is the cap of 256 less the level of the element around the nest. MemoNotes
    // is at level 3, so 253 reach 256 and 254 make 257. ItemName is at level 4, so 253 are already
    // too many; Floor_Plan_Data is at level 2, so 254 pass and 255 do not. Parts the import does
    // not keep count as well.
    const struct {
        const char *name;
        QByteArray text;
        int number;
    } cases[] = {
        // MemoNotes stands at level 3: 253 levels inside it reach the cap.
        {"memo at the cap", nested(memoOpen, memoClose, kSkivraMaxDepth - 3), 0},
        {"memo past the cap", nested(memoOpen, memoClose, kSkivraMaxDepth - 2), kFpTooDeep},
        {"memo 100,000 deep", nested(memoOpen, memoClose, 100000), kFpTooDeep},
        {"item field past the cap", nested(itemOpen, itemClose, kSkivraMaxDepth - 3), kFpTooDeep},
        {"unread plan past the cap", nested(planOpen, planClose, kSkivraMaxDepth - 1), kFpTooDeep},
        {"unread plan at the cap", nested(planOpen, planClose, kSkivraMaxDepth - 2), 0},
        {"other estimate element past the cap", nested(estimateOpen, estimateClose, kSkivraMaxDepth - 2), kFpTooDeep},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("deep.xml"), c.text);
        QString shown;
        EXPECT_EQ(numberOf([&] { LoadSkivraFile(path); }, &shown), c.number);
        if (c.number) {
            // The catalogue text holds %d where the cap goes, so the message must say 256.
            EXPECT_EQ(shown, LoadZarnResString(kFpTooDeep).replace(QStringLiteral("%d"), QString::number(kSkivraMaxDepth)));
            // The first stage shows its own text with this reason inside.
            try {
                // Called directly rather than through numberOf, because the inner message is
                // needed too; ADD_FAILURE catches the case where nothing is thrown.
                ValidateSkivraFile(path);
                ADD_FAILURE() << "accepted";
            } catch (const EZarnException &e) {
                EXPECT_EQ(e.number(), kFpUnableToOpen);
                EXPECT_EQ(e.innerMessage(), shown);
            }
        }
    }
    // Text inside a nest at the cap is read as the element's text.
    const SkivraFile f = LoadSkivraFile(write(QStringLiteral("memo.xml"), nested(memoOpen, memoClose, kSkivraMaxDepth - 3)));
    EXPECT_EQ(f.Customer.MemoNotes, QStringLiteral("note deep"));
}

// An item's quantity comes in by the one rule of every quantity, read in the
// file's C notation: what the quote line would keep, or the file refused
// naming the item and why.
TEST_F(SkivraFileRead, AnItemsQuantityIsKeptOrRefusedByTheOneRuleOfQuantities)
{
    const test::DefaultLocale german(test::GermanLocale()); // the file's notation is never the user's
    // In each shared case `typed` is the text, `refused` the message number expected, or 0, and
    // `kept` the value that remains when it is accepted.
    for (const test::QuantityCase &c : test::kQuantityCases) {
        SCOPED_TRACE(c.typed);
        // The tested quantity belongs to the second item, which has a name but no number. A
        // refusal must therefore say position 2, counted from 1, and fall back to the name. The
        // first item shows that a missing quantity does not refuse the file.
        const QByteArray plan = QByteArray("<Skivra_STANDARD><Estimate_Data><Item><ItemNumber>one</ItemNumber></Item>"
                                           "<Item><ItemName>Second item</ItemName><Quantity>")
            + c.typed + "</Quantity></Item></Estimate_Data></Skivra_STANDARD>";
        const QString path = write(QStringLiteral("quantity.xml"), plan);
        QString shown;
        const int number = numberOf([&] { LoadSkivraFile(path); }, &shown);
        // Here the file's number differs from the rule's own: text that is no number is refused as
        // kFpNotNumber, without naming the item.
        if (c.refused == 6097) {
            EXPECT_EQ(number, kFpNotNumber);
        } else if (c.refused) {
            QString rule;
            try {
                // Runs the rule itself on the same text, in C notation, to obtain the reason that
                // the file's message must carry inside it.
                orders::TypedLineQuantity(QString::fromLatin1(c.typed), orders::kLineQtyDecimals, 1, QLocale::c());
            } catch (const EZarnException &e) {
                EXPECT_EQ(e.number(), c.refused);
                rule = e.message();
            }
            EXPECT_EQ(number, kFpBadQuantity);
            EXPECT_EQ(shown, FormatZarnMessage(kFpBadQuantity, {2, QStringLiteral("Second item"), rule}));
        } else {
            // Stops the test before the second load, which would throw outside numberOf if the
            // file had been refused.
            ASSERT_EQ(number, 0) << qPrintable(shown);
            const SkivraFile f = LoadSkivraFile(path);
            ASSERT_EQ(f.Items.size(), 2);
            // The file keeps four decimals, so its value is brought to two before it is compared
            // with what the rule keeps.
            EXPECT_EQ(f.Items[1].Quantity.rounded(2), db::Money::fromDouble(c.kept));
        }
    }
}

TEST_F(SkivraFileRead, TheFirstElementOfANameIsReadAndRealsKeepFourDecimals)
{
    const SkivraFile f = LoadSkivraFile(write(QStringLiteral("plan.xml"), kPlan));
    // The later "Second" is ignored, not appended and not taken instead.
    EXPECT_EQ(f.Customer.ContactLastName, QStringLiteral("O'Brien"));
    EXPECT_EQ(f.Customer.ContactFirstName, QStringLiteral("Mary"));
    // An element that is present but empty and one that is absent, like AccountNumber below, read
    // alike.
    EXPECT_EQ(f.Customer.CompanyName, QString());
    EXPECT_EQ(f.Customer.AccountNumber, QString());
    EXPECT_EQ(f.Customer.Zipcode, 4000);
    // Phone numbers are kept as text, so the leading zero and the spaces survive.
    EXPECT_EQ(f.Customer.HomePhone, QStringLiteral("07 5555 0101"));
    ASSERT_EQ(f.Items.size(), 2);
    EXPECT_EQ(f.Items[0].ItemNumber, QStringLiteral("abc"));
    // 2.345678 is rounded at the fourth decimal, not cut off, which would give 2.3456. The cost
    // 7.005 keeps its third decimal instead of being taken to cents.
    EXPECT_EQ(f.Items[0].Quantity.toString(4), QStringLiteral("2.3457"));
    EXPECT_EQ(f.Items[0].UnitCost.toString(4), QStringLiteral("7.0050"));
    EXPECT_EQ(f.Items[0].UnitPrice.toString(4), QStringLiteral("12.3450"));
    EXPECT_EQ(f.Items[0].UOM, QStringLiteral("SQM"));
    EXPECT_EQ(f.Items[1].ItemName, QStringLiteral("Underlay"));
    // This item has no UnitPrice element; a missing amount reads as zero and is not refused as a
    // bad number.
    EXPECT_EQ(f.Items[1].UnitPrice.toString(2), QStringLiteral("0.00"));
}

TEST_F(SkivraFileRead, AFileWithoutCustomerReadsEmptyLabelsAndZipZero)
{
    // Neither a missing Customer nor an Estimate_Data without items is an error to the loader.
    const SkivraFile f = LoadSkivraFile(
        write(QStringLiteral("bare.xml"), "<Skivra_STANDARD><Estimate_Data/></Skivra_STANDARD>"));
    EXPECT_EQ(f.Customer.CompanyName, QString());
    EXPECT_EQ(f.Customer.HomePhone, QString());
    EXPECT_EQ(f.Customer.Zipcode, 0);
    EXPECT_TRUE(f.Items.isEmpty());
    // Here Zipcode is present but empty, which must also give 0 rather than the refusal for text
    // that is no number.
    const SkivraFile empty = LoadSkivraFile(
        write(QStringLiteral("zip.xml"), "<Skivra_STANDARD><Customer><Zipcode></Zipcode></Customer></Skivra_STANDARD>"));
    EXPECT_EQ(empty.Customer.Zipcode, 0);
}
