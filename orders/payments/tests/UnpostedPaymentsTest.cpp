// A customer's unposted payments: found, ordered, and reprinted as listed.

#include "../../picks/tests/OutputFixture.h"

#include "zarn/base/Print.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/UnpostedPayments.h"
#include "zarn/test/Artifacts.h"
#include "zarn/ui/Prompt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace zarn;
using namespace zarn::orders;

namespace {

// Six characters wide, padded on the left with blanks. CUST and PAYMENTS rows both carry this
// exact text, so the padding is part of the key and must stay the same in each.
const QString kPayer = QStringLiteral("  3001");

// Reads what the grid shows, top row first, so comparing the result checks the order of the rows
// as well as which ones are listed.
QStringList listColumn(const TfrmCheckPayments &form, int c)
{
    QStringList out;
    for (int r = 0; r < form.grid()->rowCount(); ++r)
        out << form.cell(r, c);
    return out;
}

} // namespace

// Every test starts with one customer and three payments. Several tests count on exactly three
// rows, so adding a payment in SetUp changes their expected results.
class UnpostedPaymentsTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        insert(QStringLiteral("CUST"), {{"ID", kPayer}, {"COMPANY", QStringLiteral("Kowhai Flats")},
                                        {"FIRSTNAME", QStringLiteral("Rangi")}, {"BUSRES", false},
                                        {"CITY", QStringLiteral("Napier")}});
        // The values are picked so that finds and orders tell the rows apart. "ab" is in AB01 and
        // xab2 but not in CD03, and the amounts 40, 250, 90 run in a different order from the
        // dates, which go back one day per row.
        const struct {
            const char *batch, *type, *check;
            int amount;
            int daysAgo;
        } rows[] = {{"    AB01", "A", "R-100", 40, 0},
                    {"    xab2", "C", "R-101", 250, 1},
                    {"    CD03", "X", "R-102", 90, 2}};
        for (const auto &r : rows)
            insert(QStringLiteral("PAYMENTS"),
                   {{"BATCH", QLatin1String(r.batch)}, {"ID", kPayer}, {"TYPE", QLatin1String(r.type)},
                    {"CHECK", QLatin1String(r.check)}, {"AMOUNT", QVariant::fromValue(db::Money(r.amount))},
                    {"DATE", QDate::currentDate().addDays(-r.daysAgo)}, {"REFERENCE", QLatin1String(r.check).right(3)}});
    }
};

// The payer here has no rows in PAYMENTS. One record and no answer left over show that the message
// was the only thing that prompted.
TEST_F(UnpostedPaymentsTest, ACustomerWithoutPaymentsGetsAMessageAndNoDialog)
{
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    ShowUnpostedPayments(QStringLiteral("  9999"));
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().at(0).number, 6002);
    EXPECT_EQ(script->remaining(), 0);
}

TEST_F(UnpostedPaymentsTest, FindByBatchIgnoresCaseAndChangingFindByListsAllAgain)
{
    TfrmCheckPayments form(*dm, kPayer);
    ASSERT_TRUE(form.HasPayments());
    form.RefreshList();
    EXPECT_EQ(form.grid()->rowCount(), 3);
    // With the find box empty there is nothing to look for, so the button stays disabled until
    // SetFindText supplies some text.
    EXPECT_FALSE(form.findButton()->isEnabled());
    form.SetFindBy(TfrmCheckPayments::fbBatch);
    form.SetFindText(QStringLiteral("ab"));
    EXPECT_TRUE(form.findButton()->isEnabled());
    form.Find();
    EXPECT_EQ(listColumn(form, 0), (QStringList{QStringLiteral("AB01"), QStringLiteral("xab2")}));
    // No Find() follows: changing the kind of find must by itself empty the box and bring back the
    // row that "ab" had left out.
    form.SetFindBy(TfrmCheckPayments::fbCheck);
    EXPECT_TRUE(form.findEdit()->text().isEmpty());
    EXPECT_EQ(form.grid()->rowCount(), 3);
    // Emptying the box by hand lists all as well.
    form.SetFindText(QStringLiteral("101"));
    form.Find();
    EXPECT_EQ(form.grid()->rowCount(), 1);
    // Goes from one row (R-101) back to three without Find() being called.
    form.SetFindText(QString());
    EXPECT_EQ(form.grid()->rowCount(), 3);
}

// '%', '_' and '\\' typed into the find match themselves, not any text.
TEST_F(UnpostedPaymentsTest, FindsMatchTypedWildcardsAsThemselves)
{
    // These join the three from SetUp, so a typed character wrongly taken as a wildcard would list
    // up to six rows instead of one.
    const std::pair<const char *, const char *> more[] = {
        {"    Q_01", "O'BRIEN 7"}, {"    P%02", "50%OFF"}, {"    B\\03", "BK\\9"}};
    for (const auto &[batch, check] : more)
        insert(QStringLiteral("PAYMENTS"),
               {{"BATCH", QLatin1String(batch)}, {"ID", kPayer}, {"TYPE", QStringLiteral("C")},
                {"CHECK", QLatin1String(check)}, {"AMOUNT", QVariant::fromValue(db::Money(5))},
                {"DATE", QDate::currentDate()}, {"REFERENCE", QStringLiteral("9")}});
    TfrmCheckPayments form(*dm, kPayer);
    ASSERT_TRUE(form.HasPayments());
    // The expected values are batches even when the find is by check, because column 0 is what
    // gets compared. "_" by check expects an empty list, as no check number contains one;
    // "o'brien" covers both an apostrophe and a difference in case.
    const struct {
        TfrmCheckPayments::TFindBy by;
        const char *typed;
        QStringList batches;
    } cases[] = {
        {TfrmCheckPayments::fbBatch, "_", {QStringLiteral("Q_01")}},
        {TfrmCheckPayments::fbBatch, "%", {QStringLiteral("P%02")}},
        {TfrmCheckPayments::fbBatch, "\\", {QStringLiteral("B\\03")}},
        {TfrmCheckPayments::fbCheck, "_", {}},
        {TfrmCheckPayments::fbCheck, "%", {QStringLiteral("P%02")}},
        {TfrmCheckPayments::fbCheck, "\\", {QStringLiteral("B\\03")}},
        {TfrmCheckPayments::fbCheck, "o'brien", {QStringLiteral("Q_01")}},
    };
    for (const auto &c : cases) {
        form.SetFindBy(c.by);
        form.SetFindText(QLatin1String(c.typed));
        form.Find();
        EXPECT_EQ(listColumn(form, 0), c.batches) << c.typed << " by " << int(c.by);
    }
}

TEST_F(UnpostedPaymentsTest, AmountDescendingPutsTheLargestFirstAndUnknownKindsSaySo)
{
    TfrmCheckPayments form(*dm, kPayer);
    form.RefreshList();
    // The order before any SetOrderBy call: newest payment first, which for these rows is also
    // ascending check number.
    EXPECT_EQ(listColumn(form, 2), (QStringList{QStringLiteral("R-100"), QStringLiteral("R-101"), QStringLiteral("R-102")}));
    form.SetOrderBy(TfrmCheckPayments::fbAmount, true);
    form.show();
    EXPECT_TRUE(form.okButton()->isEnabled());
    form.grab().save(QDir(test::artifactDir()).filePath(QStringLiteral("UnpostedPayments.png")));
    // 250.00 on top shows that amounts compare as numbers; as text in descending order, 90.00
    // would come first and 250.00 last.
    EXPECT_EQ(listColumn(form, 4), (QStringList{QStringLiteral("250.00"), QStringLiteral("90.00"), QStringLiteral("40.00")}));
    // The kinds move with their rows: 250 is type C, 90 is X and 40 is A.
    EXPECT_EQ(listColumn(form, 1), (QStringList{QStringLiteral("Cheque"), QStringLiteral("Unknown"), QStringLiteral("Cash")}));
    // Unrecognised letters and an empty type must still give some text, so no kind is ever shown
    // blank.
    for (const char *t : {"E", "R", "C", "A", "F", "D", "X", ""})
        EXPECT_FALSE(PaymentKindText(QLatin1String(t)).isEmpty());
    EXPECT_EQ(PaymentKindText(QStringLiteral("F")), QStringLiteral("Finance"));
    EXPECT_EQ(PaymentKindText(QStringLiteral("X")), QStringLiteral("Unknown"));
}

TEST_F(UnpostedPaymentsTest, AFindThatIsNoDateOrAmountIsRefusedAndTheListKept)
{
    TfrmCheckPayments form(*dm, kPayer);
    form.RefreshList();
    const struct {
        TfrmCheckPayments::TFindBy by;
        const char *typed;
        int message;
    } cases[] = {{TfrmCheckPayments::fbDate, "31/02", 6023}, {TfrmCheckPayments::fbAmount, "abc", 6087}};
    // 31 February does not exist and "abc" is no number, so each find ends in its own message. The
    // prompter is made anew per case, which keeps record 0 the message of that case.
    for (const auto &c : cases) {
        form.SetFindBy(c.by);
        form.SetFindText(QLatin1String(c.typed));
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        form.Find();
        ASSERT_EQ(script->records().size(), 1) << c.typed;
        EXPECT_EQ(script->records().at(0).number, c.message);
        EXPECT_EQ(form.grid()->rowCount(), 3);
    }
    // The same form still finds properly after two refusals: 90 matches R-102 alone, and today's
    // date R-100 alone.
    form.SetFindBy(TfrmCheckPayments::fbAmount);
    form.SetFindText(QStringLiteral("90"));
    form.Find();
    EXPECT_EQ(listColumn(form, 2), QStringList{QStringLiteral("R-102")});
    form.SetFindBy(TfrmCheckPayments::fbDate);
    // Typed in the program's own short date format, so the text reads back as the same day.
    form.SetFindText(QDate::currentDate().toString(db::shortDateFormat()));
    form.Find();
    EXPECT_EQ(listColumn(form, 2), QStringList{QStringLiteral("R-100")});
}

TEST_F(UnpostedPaymentsTest, ReprintPrintsTheListAsFoundAndOrdered)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printer.pdf"));
    DeclarePdfPrinter(pdf);
    TfrmCheckPayments form(*dm, kPayer);
    form.RefreshList();
    form.SetFindBy(TfrmCheckPayments::fbBatch);
    form.SetFindText(QStringLiteral("ab"));
    form.Find();
    // Ordering after the find must keep the find: AB01 and xab2 remain, now with 250 ahead of 40,
    // the reverse of the default order.
    form.SetOrderBy(TfrmCheckPayments::fbAmount, true);
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
        form.bbnOKClick();
    }
    // Withdraws the printer declared above once the printing is done. The PDF itself stays
    // readable until dir goes out of scope and removes it.
    DeclarePdfPrinter({});
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Rangi Kowhai Flats"))) << text.toStdString();
    // indexOf gives -1 for missing text, so this line alone would pass if R-101 were not printed;
    // the next one rules that out.
    EXPECT_GT(text.indexOf(QStringLiteral("R-100")), text.indexOf(QStringLiteral("R-101")));
    EXPECT_GE(text.indexOf(QStringLiteral("R-101")), 0);
    EXPECT_FALSE(text.contains(QStringLiteral("R-102")));
}

TEST_F(UnpostedPaymentsTest, ReprintWithoutAPrinterSaysSoAndCloses)
{
    // The outcome depends on the machine: the message is only expected where no printer is
    // installed.
    if (PrinterInstalled())
        GTEST_SKIP() << "this machine has a printer";
    TfrmCheckPayments form(*dm, kPayer);
    form.RefreshList();
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    form.bbnOKClick();
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().at(0).number, 6547);
    // Having nothing to print on still closes the form as accepted, not as cancelled.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(UnpostedPaymentsTest, TheEditorsPaymentReceiptOpensTheFormAndItsReprintTheList)
{
    for (const char *t : {"A", "C"})
        insert(QStringLiteral("PAYOPS"), {{"TYPE", QLatin1String(t)}, {"DESC", QLatin1String(t)}, {"UseHolding", false}});
    InstallPaymentReceipts();
    {
        // Answers are used in order: the receipt form gets the reprint button, then one cancel
        // closes the list and the other the receipt.
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnReprint"), QStringLiteral("cancel"),
                                           QStringLiteral("cancel")});
        ShowPaymentReceipt(kPayer, {}, {});
        EXPECT_EQ(script->remaining(), 0);
        ASSERT_FALSE(script->records().isEmpty());
        EXPECT_EQ(script->records().at(0).text, QStringLiteral("Customer Payment Receipt"));
    }
    // InstallPaymentReceipts leaves its handler in shared state, so it is cleared here to keep it
    // from outlasting the test.
    EditorDialogAnswers().paymentReceipt = {};
    // Still the three rows from SetUp: opening the receipt, reprinting and cancelling must not
    // write a payment.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PAYMENTS")).toInt(), 3);
}
