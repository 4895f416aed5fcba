// The plain-text letters of expiring specials and quotes, read back line by
// line, and their hand-over through the clipboard to "Document Create".
#include "../LetterText.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/DocCreate.h"
#include "zarn/cm/PlainLetters.h"
#include "zarn/cm/ZarnWriter.h"
#include "zarn/db/DataSet.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/test/ShopDataset.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

using zarn::cm::letters::s;

// A fixed date keeps the expected text constant; 5 June 2026 is a Friday, which header() spells
// out.
const QDate Today(2026, 6, 5);

// Makes one quote line for the customer Ames Flooring. The parameters are what the tests vary:
// customer ID and salesperson decide where a letter ends, and number, item and end date show in
// the lines. Address, phone, sale date and total stay fixed, and header() must agree with them.
cm::TLetterRow row(const char *id, const char *sales, const char *number, const char *item, QDate end)
{
    cm::TLetterRow r;
    r.ID = s(id);
    r.Type = s("Q");
    r.Number = s(number);
    r.Item = s(item);
    r.SaleDate = QDate(2026, 5, 1);
    r.EndDate = end;
    r.Cust = s("Ames Flooring");
    r.Addr1 = s("1 Main St");
    r.Addr2 = s("Unit 2");
    r.Addr3 = s("Tarrow");
    r.Phone = s("555 0101");
    r.SalesPerson = s(sales);
    r.Total = db::Money::fromDouble(1234.5);
    return r;
}

// The lines that open each expected letter, up to the blank line after the salutation. The address
// repeats the values set in row(); change both together.
QStringList header(const char *cust)
{
    return {s("Friday, 5 June 2026"), QString(), s("1 Main St"), s("Unit 2"), s("Tarrow"), s("555 0101"), QString(),
            s("Dear ") + s(cust), QString()};
}

// The end of a letter: a blank line, the sentence, six empty lines and the salesperson's name.
// That is nine list entries, compared one by one by the tests.
QStringList closing(const QString &sentence, const char *sales)
{
    return QStringList{QString(), sentence} + QStringList(6, QString()) + QStringList{s(sales)};
}

const QString SpecialsClose =
    s("If you would like to take advantage of these specials please get in contact with me before the dates shown.");
const QString QuotesClose = s("If you would like to follow up with these quotes please get in contact with me before the dates shown.");

} // namespace

TEST(PlainTextLetters, SpecialsOfOneCustomerAndTwoSalespeopleMakeTwoLettersSplitByThePageBreakLine)
{
    const QList<cm::TLetterRow> rows = {row("C1", "Bea", "Q100", "Wool twist", QDate(2026, 6, 9)),
                                        row("C1", "Bea", "Q101", "Oak plank", QDate(2026, 6, 10)),
                                        row("C1", "Cal", "Q102", "Vinyl", QDate(2026, 6, 11))};
    // Splitting by line makes blank lines count as entries, so a missing or extra one fails the
    // comparison.
    const QStringList lines = cm::PlainTextLetters(cm::TLetterKind::Specials, rows, Today).split(QLatin1Char('\n'));
    const QString opening = s("We are just letting you know that the Items listed below for these Quotes were on special when "
                              "we quoted you for them and that those specials are about to expire.");
    const QString columns = s("QUOTE\t\tITEM\t\t\t\t\tENDS");
    QStringList expected = header("Ames Flooring");
    expected << opening << QString() << columns << QString();
    expected << s("Q100\t\t\tWool twist\t\t\t\t09/06/2026") << s("Q101\t\t\tOak plank\t\t\t\t10/06/2026");
    // Bea's two quotes share one letter. Cal's quote starts another one although the customer is
    // the same, with the page break line and its blank lines between them.
    expected << closing(SpecialsClose, "Bea");
    expected << QString() << s("----------- Insert Page Break Here ------------") << QString();
    expected << header("Ames Flooring") << opening << QString() << columns << QString();
    expected << s("Q102\t\t\tVinyl\t\t\t\t11/06/2026") << closing(SpecialsClose, "Cal");
    EXPECT_EQ(lines, expected);
}

TEST(PlainTextLetters, QuotesShowNumberTotalQuoteDateAndEndTwoTabsApart)
{
    // Set before the text is built, so that the quote date of 1 May 2026 prints day first as
    // 01/05/2026.
    db::setShortDateFormat(s("dd/MM/yyyy"));
    // The quote ended on 31 May, five days before Today, and is still expected in the letter:
    // PlainTextLetters prints the rows it is given and leaves the choice of rows to its caller.
    const QList<cm::TLetterRow> rows = {row("C7", "Bea", "Q200", "", QDate(2026, 5, 31))};
    const QStringList lines = cm::PlainTextLetters(cm::TLetterKind::Quotes, rows, Today).split(QLatin1Char('\n'));
    QStringList expected = header("Ames Flooring");
    expected << s("We are just letting you know that the following Quotes that you request from us will expire on the date "
                  "shown.")
             << QString() << s("QUOTE\t\tFOR\t\tQUOTED ON\t\tENDS ON") << QString();
    expected << s("Q200\t\t$1,234.50\t\t01/05/2026\t\t31/05/2026") << closing(QuotesClose, "Bea");
    EXPECT_EQ(lines, expected);
}

TEST(PlainTextLettersOnShop, TheLettersGoToTheClipboardAndDocumentCreateShowsWithThePasteHint)
{
    test::ShopDataset shop(test::ShopDataset::Kind::FirstStart);
    std::unique_ptr<TdmSys> dm(TdmSys::Create(shop.path()));
    // Comes before the hand-over, which is expected to bring up the window that DocCreateForm()
    // then returns.
    cm::InstallDocumentCreate();
    const QString text = cm::PlainTextLetters(cm::TLetterKind::Quotes, {row("C7", "Bea", "Q200", "", Today)}, Today);
    cm::HandPlainTextLetters(text);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    ASSERT_NE(cm::DocCreateForm(), nullptr);
    EXPECT_TRUE(cm::DocCreateForm()->isVisible());
    // Opens the writer, whose page must end with the paste hint. The letter itself is still only
    // on the clipboard, and EditPaste brings it onto the page.
    cm::DocCreateForm()->bbnQuoteDetails->click();
    EXPECT_TRUE(cm::ZarnWriter()->ThePage->toPlainText().endsWith(s("\nClear this and press Ctrl + V")));
    cm::ZarnWriter()->EditPaste();
    EXPECT_TRUE(cm::ZarnWriter()->ThePage->toPlainText().contains(s("Dear Ames Flooring")));
    // Both windows are closed while dm is still alive. The locals go in reverse order at the end
    // of the test, dm first and the dataset after it.
    orders::CloseDocumentCreate();
    cm::FreeZarnWriter();
}
