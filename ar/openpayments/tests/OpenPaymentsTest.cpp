// The open payments of a payment batch by payment type: groups in the order
// of their payment options, each in its type's layout with its count and
// total, card numbers cut to their last four digits, the batch as typed, and
// the Bank report's cash and cheques only.

#include "zarn/ar/OpenPayments.h"

#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace zarn::ar {
namespace {

QString s(const char *t) { return QString::fromLatin1(t); }

// Gives each test its own shop data: two customers, batch 96 of type PA with five payments, and
// batch 97 of type RE. lines() turns a built report into plain text that the tests compare.
class OpenPayments : public ::testing::Test {
protected:
    OpenPayments() : dm(TdmSys::Create(made.path()))
    {
        const QString period = con().scalar(s("SELECT ARPERIOD FROM Sys")).toString();
        // Three days into the current period, so the tests do not depend on today's date.
        day = con().scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{s("P"), period}}).toDate().addDays(3);
        // Ids are padded to six in the tables and come out trimmed in lines().
        for (const auto &[id, company] : {std::pair{"  9601", "Totara Homes"}, std::pair{"  9602", "Awa Builders"}})
            con().execute(s("INSERT INTO CUST (ID, COMPANY, InActive) VALUES (:I, :C, FALSE)"),
                          {{s("I"), QLatin1String(id)}, {s("C"), QLatin1String(company)}});
        // Stored padded to 8, the form that SetBatchText looks up; without the blanks the batch
        // would not match.
        con().execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], PRNJRNL) VALUES ('      96', 'PA', :P, :D, FALSE)"),
                      {{s("P"), period}, {s("D"), day}});
        // Exists so that a test can show a batch of another type being refused.
        con().execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], PRNJRNL) VALUES ('      97', 'RE', :P, :D, FALSE)"),
                      {{s("P"), period}, {s("D"), day}});
        // Put in out of order: EFTPOS, cheques, a card and cash.
        const struct {
            // For a cheque acc and accName are the account and the branch, for a card its number
            // and its holder.
            const char *ref, *id, *type, *receipt, *acc, *accName, *expiry;
            // Key of the bank or card in PAYOPSDET: 1, 3 and 6 are expected as ANZ, BNZ and Visa.
            // 0 is stored as null, so the outer join finds no detail for it.
            int name;
            double amount;
        } payments[] = {{"JO0001", "  9601", "E", "R-101", "", "", "", 0, 40},
                        {"JO0002", "  9601", "C", "R-102", "12-3456-7", "Queen St", "", 1, 100},
                        {"JO0003", "  9602", "C", "R-103", "02-9999-1", "Lambton Quay", "", 3, 300},
                        {"JO0004", "  9602", "R", "R-104", "4111111111114242", "A Builder", "10/29", 6, 75},
                        {"JO0005", "  9601", "A", "R-105", "", "", "", 0, 20}};
        int order = 0;
        for (const auto &p : payments)
            con().execute(s("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, [TYPE], [CHECK], AMOUNT, [DATE], NAME, ACC, ACCNAME, "
                            "EXPYDATE, ListOrder) VALUES ('      96', :R, :I, :T, :C, :A, :D, :N, :X, :Y, :E, :O)"),
                          {{s("R"), QLatin1String(p.ref)}, {s("I"), QLatin1String(p.id)}, {s("T"), QLatin1String(p.type)},
                           {s("C"), QLatin1String(p.receipt)}, {s("A"), p.amount}, {s("D"), day},
                           {s("N"), p.name ? QVariant(p.name) : QVariant()}, {s("X"), QLatin1String(p.acc)},
                           {s("Y"), QLatin1String(p.accName)}, {s("E"), QLatin1String(p.expiry)}, {s("O"), ++order}});
        // Four different texts, so that each option of the Bank report can be told by its value.
        con().execute(s("UPDATE Sys SET BANKNAME = 'Harbour Bank', BANKBRANCH = 'Quay Street', BANKCODE = 'Tarrowdale Floors', "
                        "BANKENCD = '12-3100-0456789-00'"));
        // The UPDATE went straight to the table, so the record behind Sys() is read again.
        dm->Sys().refresh();
    }

    db::Connection &con() { return *dm->MainCon(); }

    // The report for batch 96 typed as `typed`, ordered by `order`: its lines,
    // columns trimmed and joined by '|'.
    QStringList lines(bool bank, const char *typed = "96", int order = 0)
    {
        TOpenPaymentsReport report(bank);
        report.Dialog()->SetBatchText(QLatin1String(typed));
        // 0 keeps the dialog's default, Customer. 1 chooses Date and 2 Amount, by the text of the
        // radio button.
        if (order > 0) {
            auto radios = report.Dialog()->findChildren<QRadioButton *>();
            for (QRadioButton *r : radios)
                if (r->text() == (order == 2 ? s("Amount") : s("Date")))
                    r->setChecked(true);
        }
        report.DoReport(400, 140);
        QStringList out;
        for (int i = 0; i < report.LineCount(); ++i) {
            // Separator lines carry no text to compare and are left out, so the indexes the tests
            // use count text lines only.
            const TRptLine &l = report.Line(i);
            if (l.kind == TLineType::liSeparators)
                continue;
            QStringList texts;
            // Trimming removes the alignment, while an empty column stays as nothing between two
            // bars. The cash total reads |Totals for Cash (1)|||20.00, with customer number,
            // receipt and date empty.
            for (const QString &t : l.texts)
                texts << t.trimmed();
            out << texts.join(QLatin1Char('|'));
        }
        return out;
    }

    // In the format the report uses for its Date column, to fill %1 in the expected rows.
    QString date() const { return day.toString(db::shortDateFormat()); }

    // Has to be declared before dm: members are initialised in this order and dm is created from
    // made.path(). In reverse, dm is destroyed while the data set still exists.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    QDate day;
};

TEST_F(OpenPayments, EachPaymentTypeIsAGroupInItsOwnLayoutInTheOrderOfItsDescription)
{
    const QStringList all = lines(false);
    const QString text = all.join(QLatin1Char('\n'));
    const QStringList groups{s("Cash Payments."), s("Cheque Payments."), s("Credit Card Payments."), s("EFTPOS Payments.")};
    // indexOf gives -1 for a missing group, which is not greater than this start value, so a
    // missing group fails just as one out of order does.
    qsizetype last = -1;
    for (const QString &g : groups) {
        const qsizetype at = all.indexOf(g);
        EXPECT_GT(at, last) << qPrintable(g) << "\n" << qPrintable(text);
        last = at;
    }
    // One sample row and the totals line for each group. The two cheques add up to 100 + 300 =
    // 400, and the totals text sits in the Customer column of each layout.
    const struct {
        const char *titles, *row, *totals;
    } cases[] = {
        {"Cust #|Customer|Receipt|Date|Amount", "9601|Totara Homes|R-105|%1|20.00", "|Totals for Cash (1)|||20.00"},
        {"Cust #|Customer|Bank|Branch|Account|Receipt|Date|Amount", "9602|Awa Builders|BNZ|Lambton Quay|02-9999-1|R-103|%1|300.00",
         "|Totals for Cheque (2)||||||400.00"},
        {"Cust #|Customer|Card Type|Card Number|Card Holder's Name|Expiry|Receipt|Date|Amount",
         "9602|Awa Builders|Visa|4242|A Builder|10/29|R-104|%1|75.00", "|Totals for Credit Card (1)|||||||75.00"},
        {"Cust #|Customer|Receipt|Date|Amount", "9601|Totara Homes|R-101|%1|40.00", "|Totals for EFTPOS (1)|||40.00"},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(all.contains(QLatin1String(c.titles))) << c.titles << "\n" << qPrintable(text);
        EXPECT_TRUE(all.contains(s(c.row).arg(date()))) << c.row << "\n" << qPrintable(text);
        EXPECT_TRUE(all.contains(QLatin1String(c.totals))) << c.totals << "\n" << qPrintable(text);
    }
    // These are the first digits of the fixture's card and occur in no other value it inserts for
    // a payment.
    EXPECT_FALSE(text.contains(s("4111"))) << "only a card's last four digits print";
    // 20 cash, 400 cheques, 75 card and 40 EFTPOS. The gap between the bars is the empty middle
    // text of the line.
    EXPECT_TRUE(all.contains(s("Grand Total (5)||535.00"))) << qPrintable(text);
}

TEST_F(OpenPayments, OrderedByAmountEachTypeListsItsLargestFirst)
{
    const QStringList all = lines(false, "96", 2);
    // Both rows are cheques and so stand in one group, where the amount decides: 300 before 100.
    const qsizetype large = all.indexOf(s("9602|Awa Builders|BNZ|Lambton Quay|02-9999-1|R-103|%1|300.00").arg(date()));
    const qsizetype small = all.indexOf(s("9601|Totara Homes|ANZ|Queen St|12-3456-7|R-102|%1|100.00").arg(date()));
    // A missing row has index -1 and would pass the comparison below, so that is ruled out first.
    ASSERT_GE(large, 0) << qPrintable(all.join(QLatin1Char('\n')));
    EXPECT_LT(large, small);
}

TEST_F(OpenPayments, TheBankReportTakesOnlyCashAndChequesAndNamesTheCompanysBank)
{
    const QStringList bank = lines(true);
    const QString text = bank.join(QLatin1Char('\n'));
    EXPECT_TRUE(bank.contains(s("Cash Payments."))) << qPrintable(text);
    EXPECT_TRUE(bank.contains(s("Cheque Payments.")));
    EXPECT_FALSE(text.contains(s("Credit Card")));
    EXPECT_FALSE(text.contains(s("EFTPOS")));
    // 20 cash and the cheques of 100 and 300; the card's 75 and the EFTPOS payment's 40 stay out.
    EXPECT_TRUE(bank.contains(s("Grand Total (3)||420.00"))) << qPrintable(text);
    for (const char *option : {"Harbour Bank", "Quay Street", "Tarrowdale Floors", "12-3100-0456789-00"})
        EXPECT_TRUE(text.contains(QLatin1String(option))) << option << "\n" << qPrintable(text);
    TOpenPaymentsReport report(true);
    // Cheque columns of 115 with 7 gaps, or plain ones of 118 with 4. All comes to 3 more, as its
    // Customer column is 3 wider in both of these layouts.
    EXPECT_EQ(report.ReportWidth, 122);
    TOpenPaymentsReport allReport(false);
    EXPECT_EQ(allReport.ReportWidth, 125);
}

TEST_F(OpenPayments, ABatchTypedWithBlanksIsStoredRightAlignedAndOnlyAPaymentBatchEnablesOK)
{
    TfrmPaymentbyTypeAllRpt dialog;
    auto *ok = dialog.findChild<QPushButton *>(s("bbnOK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled());
    // The accepted batch comes first, so the later cases also show OK going off again. 97 exists
    // but has type RE, 12345 is in no PA batch, and empty text is not refused yet does not turn OK
    // on.
    const struct {
        const char *typed, *stored;
        int refused;
        bool okOn;
    } cases[] = {{"  96  ", "      96", 0, true}, {"97", "      97", 6006, false}, {"", "", 0, false}, {"12345", "   12345", 6006, false}};
    for (const auto &c : cases) {
        int refused = 0;
        try {
            dialog.SetBatchText(QLatin1String(c.typed));
        } catch (const EZarnException &e) {
            refused = e.number();
        }
        // Holds for the refused batches too, as the value is stored before the look-up.
        EXPECT_EQ(dialog.Batch(), QLatin1String(c.stored)) << c.typed;
        EXPECT_EQ(refused, c.refused) << c.typed;
        EXPECT_EQ(ok->isEnabled(), c.okOn) << c.typed;
    }
    // Typed with blanks, the report still finds the batch's payments.
    EXPECT_TRUE(lines(false, " 96 ").contains(s("Grand Total (5)||535.00")));
}

TEST_F(OpenPayments, ABatchWithoutPaymentsPrintsNoGroupAndNoGrandTotal)
{
    // The BATCHTTL row stays, so 96 still passes the check in the dialog and it is the report that
    // meets no payments.
    con().execute(s("DELETE FROM PAYMENTS WHERE BATCH = '      96'"));
    const QStringList all = lines(false);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const QString &l) { return l.contains(s("Payments.")) || l.contains(s("Grand Total")); }),
              0)
        << qPrintable(all.join(QLatin1Char('\n')));
}

// As the PDF output writes it: a totals line longer than its column runs on
// over the empty columns beside it and is read whole. The first page is also
// kept as a picture for a person to look at ($ZARN_SCREENSHOT_DIR, else
// zarn-ar-screens in the temporary folder).
TEST_F(OpenPayments, ThePdfReadsEachGroupsTotalsWhole)
{
    TOpenPaymentsReport report(false);
    report.Dialog()->SetBatchText(s("96"));
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(s("zarn-ar-screens"));
    QDir().mkpath(dir);
    const QString pdf = QDir(dir).filePath(s("ar-open-payments-all.pdf"));
    report.SetupPDFWidth(595);
    // Asserted rather than expected, because the PDF below is written from the pages built here.
    ASSERT_TRUE(report.DoReport(60, 132));
    WriteReportPdf(report, pdf, 1, report.PageCount(), true);
    const QString text = test::pdfText(pdf);
    // The credit card line has 26 characters against the 20 of that layout's Customer column, so
    // it reads whole only by running on into the next one.
    for (const char *line : {"Totals for Credit Card (1)", "Totals for Cheque (2)", "Open Payments (All)", "Grand Total (5)"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << qPrintable(text);
    // The exit code is not looked at: the picture is an extra, and the test can pass where
    // pdftoppm is not installed.
    QProcess::execute(s("pdftoppm"), {s("-png"), s("-r"), s("80"), s("-f"), s("1"), s("-l"), s("1"), pdf,
                                      QDir(dir).filePath(s("ar-open-payments-all-page"))});
}

// Pick lists the payment batches and serves the batch edit only.
TEST_F(OpenPayments, PickOffersThePaymentBatchesWhileTheBatchEditHasTheFocus)
{
    TfrmPaymentbyTypeBankRpt dialog;
    dialog.show();
    dialog.activateWindow();
    // Pick is switched by focusChanged, and a widget receives the focus only in an active window,
    // so the test cannot go on without one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *pick = dialog.findChild<QPushButton *>(s("bbnPick"));
    auto *ok = dialog.findChild<QPushButton *>(s("bbnOK"));
    dialog.findChild<QLineEdit *>(s("dbebatch"))->setFocus();
    EXPECT_TRUE(pick->isEnabled());
    {
        // Answers the pick list from a script in place of a user; the block ends its life right
        // after the click.
        ui::ScopedScriptedPrompter p({s("pick 96")});
        pick->click();
    }
    // The picked value went through SetBatchText like a typed one: padded, checked, and OK turned
    // on.
    EXPECT_EQ(dialog.Batch(), s("      96"));
    EXPECT_TRUE(ok->isEnabled());
    // A control other than the batch edit and Pick itself turns Pick off; a radio button of the
    // order group serves here.
    dialog.findChildren<QRadioButton *>().first()->setFocus();
    EXPECT_FALSE(pick->isEnabled());
}

// Uses no fixture, since the function works on its argument alone and needs no database.
TEST(CardNumber, OnlyTheLastFourDigitsPrint)
{
    EXPECT_EQ(CardLastFour(s("4111 1111 1111 4242")), s("4242"));
    EXPECT_EQ(CardLastFour(s("4242")), s("4242"));
    EXPECT_EQ(CardLastFour(s("")), QString());
}

} // namespace
} // namespace zarn::ar
