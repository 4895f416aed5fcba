// The account detail report: everything with "All", the items of a range
// balanced as at its end, nothing at all when nothing matches, and the
// dialog's customer list and date range.

#include "ARFixture.h"

#include "zarn/ar/ActDtRpt.h"
#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QPushButton>

using namespace zarn;
using namespace zarn::ar;
using db::Money;

namespace {

// One customer with three documents placed around the end of March 2026. Today just R3 is open, so
// the total over everything is 60; as at 31 March R2 was still unpaid, which makes it 80 + 60 =
// 140. The tests below rely on these sums.
class AccountDetailReport : public artest::ARMainFixture {
protected:
    AccountDetailReport()
    {
        con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY, ADDR1, CITY) VALUES ('  1001', 'Kauri Floors', '1 Quay St', 'Nelson')"));
        // Settled before March; paid after the end of March; current.
        row("R1", "IN", "AR0001", 100, 0, QDate(2026, 1, 10));
        // A payment carries the reference of the invoice it settles and a positive amount; the
        // type, not the sign, tells the two apart.
        row("R1", "PA", "", 100, 0, QDate(2026, 2, 1));
        row("R2", "IN", "AR0002", 80, 0, QDate(2026, 2, 10));
        // Paid on 5 April: the stored balance is 0, yet a report as at 31 March has to show the
        // full 80.
        row("R2", "PA", "", 80, 0, QDate(2026, 4, 5));
        row("R3", "IN", "AR0003", 60, 60, QDate(2026, 3, 10));
    }
    // Adds one ledger row for customer 1001. The balance is stored as given and not worked out
    // from other rows, so the caller must pass figures that agree, such as 100 paid by 100 with 0
    // on both.
    void row(const char *ref, const char *type, const char *invNo, int amount, int balance, const QDate &date)
    {
        con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL, \"DATE\", BATCH) "
                                     "VALUES ('  1001', :R, :N, :T, :A, :B, :D, '       9')"),
                      {{QStringLiteral("R"), QLatin1String(ref)}, {QStringLiteral("N"), QLatin1String(invNo)},
                       {QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("A"), QVariant::fromValue(Money(amount))},
                       {QStringLiteral("B"), QVariant::fromValue(Money(balance))}, {QStringLiteral("D"), date}});
    }
    // The body's lines as text (columns joined by '|').
    static QStringList body(TActDtReport &report)
    {
        // DoReport() has to run first, as it produces the lines that LineCount() and Line() give
        // out. Each call of body() runs it again, so a test may change the dialog in between.
        report.DoReport(200, 120);
        QStringList out;
        for (int i = 0; i < report.LineCount(); ++i) {
            const TRptLine &l = report.Line(i);
            // Lines of other kinds are left out, so a count of matches is a count among these two
            // kinds.
            if (l.kind == TLineType::liColumns || l.kind == TLineType::liLine) {
                QStringList texts;
                for (const QString &t : l.texts)
                    texts << t.trimmed();
                // Cells are trimmed, so padded keys and right-aligned amounts compare as plain
                // text. An empty cell still keeps its place between two bars, so the column
                // positions hold.
                out << texts.join(QLatin1Char('|'));
            }
        }
        return out;
    }
};

// Both payments are listed, R1's and R2's, and cancel their invoices: 100 - 100 + 80 - 80 + 60
// leaves the 60.00 of the grand total.
TEST_F(AccountDetailReport, AllPrintsSettledItemsWithTheirPayments)
{
    TActDtReport report;
    const QStringList lines = body(report);
    EXPECT_TRUE(lines.contains(QStringLiteral("Customer : 1001 - Kauri Floors")));
    // Accepts either the exact line or a single line containing the type and invoice number, so
    // the layout of the other columns may vary.
    EXPECT_TRUE(lines.contains(QStringLiteral("9|IN|AR0001|10/01/2026|||")) ||
                lines.filter(QStringLiteral("|IN|AR0001|")).size() == 1);
    EXPECT_EQ(lines.filter(QStringLiteral("|PA|")).size(), 2);
    EXPECT_EQ(lines.filter(QStringLiteral("Grand Total")).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("Grand Total")).first().endsWith(QStringLiteral("60.00")));
}

// R2 is dated 10 February, before the range starts, and is still listed because it was open on 31
// March. R1 was settled on 1 February and drops out. The total is 80 + 60 = 140.
TEST_F(AccountDetailReport, ARangeShowsItsItemsAsAtTheEnd)
{
    TActDtReport report;
    report.Dialog()->SetDateRange(true);
    report.Dialog()->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
    const QStringList lines = body(report);
    // Paid before the end: absent. Paid after: the payment added back, not listed.
    EXPECT_TRUE(lines.filter(QStringLiteral("|AR0001|")).isEmpty());
    // Asserted because first() on the next line needs an element to return.
    ASSERT_EQ(lines.filter(QStringLiteral("|AR0002|")).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("|AR0002|")).first().endsWith(QStringLiteral("80.00|80.00")));
    EXPECT_TRUE(lines.filter(QStringLiteral("|PA|")).isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("Grand Total")).first().endsWith(QStringLiteral("140.00")));
}

// January 2020 lies before all the fixture's documents, so neither a customer heading nor a total
// may appear.
TEST_F(AccountDetailReport, NothingMatchedPrintsNoGrandTotal)
{
    TActDtReport report;
    report.Dialog()->SetDateRange(true);
    report.Dialog()->SetDates(QDate(2020, 1, 1), QDate(2020, 1, 31));
    EXPECT_TRUE(body(report).filter(QStringLiteral("Grand Total")).isEmpty());
    EXPECT_TRUE(body(report).filter(QStringLiteral("Customer :")).isEmpty());
}

// The number of the message `f` raises, 0 when it raises none.
template <typename F>
int raised(F f)
{
    // Just EZarnException is turned into a number; an exception of another type passes through and
    // fails the test. Zero stands for "nothing raised", so it cannot be used to expect a message.
    try {
        f();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

TEST_F(AccountDetailReport, TheRangeDefaultsToTheLast90DaysAndShowsOnlyWhenChosen)
{
    TActDtReport report;
    TActDtRptDlg &dlg = *report.Dialog();
    EXPECT_EQ(dlg.Start(), QDate::currentDate().addDays(-90));
    EXPECT_EQ(dlg.End(), QDate::currentDate());
    EXPECT_EQ(dlg.rptDates->edStart->text(), QDate::currentDate().addDays(-90).toString(QStringLiteral("dd/MM/yyyy")));
    // isHidden() is used because the dialog has not been shown: isVisible() would be false whether
    // or not the range had been chosen.
    EXPECT_TRUE(dlg.rptDates->isHidden());
    EXPECT_FALSE(dlg.MakeFooterStr().contains(QStringLiteral("Date Range")));
    dlg.SetDateRange(true);
    EXPECT_FALSE(dlg.rptDates->isHidden());
    // The C locale gives English month names on any machine, for example "01 March 2026".
    const QLocale c = QLocale::c();
    EXPECT_TRUE(dlg.MakeFooterStr().contains(QStringLiteral("Date Range : ") +
                                             c.toString(dlg.Start(), QStringLiteral("dd MMMM yyyy")) + QStringLiteral(" to ") +
                                             c.toString(dlg.End(), QStringLiteral("dd MMMM yyyy"))))
        << qPrintable(dlg.MakeFooterStr());
}

// Each case starts from 1 to 31 March. A start of 1 April falls after the end and gives 6007, an
// end of 1 February falls before the start and gives 6043, and a field of blanks gives 6042. The
// pair 15 and 20 March is accepted.
TEST_F(AccountDetailReport, ATypedDateThatBreaksTheRangeIsRefusedAndTheFieldKeepsItsValue)
{
    struct Case {
        const char *start, *end;
        int message;
    };
    // Typed into the start edit, then into the end edit.
    for (const Case &c : {Case{"01/04/2026", "", 6007}, Case{"", "01/02/2026", 6043}, Case{"   ", "", 6042},
                          Case{"", "  ", 6042}, Case{"15/03/2026", "20/03/2026", 0}}) {
        TActDtReport report;
        TActDtRptDlg &dlg = *report.Dialog();
        dlg.SetDateRange(true);
        dlg.SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
        reportcontrols::TKvoRptDateRng &range = *dlg.rptDates;
        int got = 0;
        // The test looks for a first character: a text without any leaves the edit alone, while
        // one made of blanks is typed in and committed.
        if (*c.start) {
            range.edStart->setText(QLatin1String(c.start));
            // Setting the text does not commit it, so the commit that a user would trigger is
            // called directly for the field concerned.
            got = raised([&] { range.CommitEdit(reportcontrols::TActiveDate::adStart); });
        }
        // The end is tried just when the start was accepted, so a message from the start is not
        // overwritten.
        if (*c.end && got == 0) {
            range.edEnd->setText(QLatin1String(c.end));
            got = raised([&] { range.CommitEdit(reportcontrols::TActiveDate::adEnd); });
        }
        EXPECT_EQ(got, c.message) << c.start << " / " << c.end;
        if (c.message != 0) {
            EXPECT_EQ(dlg.Start(), QDate(2026, 3, 1));
            EXPECT_EQ(dlg.End(), QDate(2026, 3, 31));
            // The dates have kept their old values, but the refused text still stands in the edit,
            // so the check made for OK must raise the same number again.
            EXPECT_EQ(raised([&] { dlg.CheckDates(); }), c.message) << "OK refuses the edit as well";
        } else {
            EXPECT_EQ(dlg.Start(), QDate(2026, 3, 15));
            EXPECT_EQ(dlg.End(), QDate(2026, 3, 20));
        }
    }
}

// With the second customer's 25 the total over both is 60 + 25 = 85, and 25 when that customer
// alone is listed. Listing both by key must give the same result as "all".
TEST_F(AccountDetailReport, TheCustomerListLimitsTheReport)
{
    con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY, ADDR1, CITY) VALUES ('  1002', 'Aroha Blinds', '2 Hill Rd', 'Motueka')"));
    con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL, \"DATE\", BATCH) "
                                 "VALUES ('  1002', 'R9', 'AR0009', 'IN', 25, 25, :D, '       9')"),
                  {{QStringLiteral("D"), QDate(2026, 3, 12)}});
    struct Case {
        QStringList keys; // none: "all"
        QStringList customers;
        const char *grandTotal;
    };
    // The expected headings put Aroha, 1002, before Kauri, 1001. The lists are compared in order,
    // so this also checks that customers are printed by name and not by key.
    const QString kauri = QStringLiteral("Customer : 1001 - Kauri Floors");
    const QString aroha = QStringLiteral("Customer : 1002 - Aroha Blinds");
    for (const Case &c : {Case{{}, {aroha, kauri}, "85.00"}, Case{{QStringLiteral("  1002")}, {aroha}, "25.00"},
                          Case{{QStringLiteral("  1001"), QStringLiteral("  1002")}, {aroha, kauri}, "85.00"}}) {
        TActDtReport report;
        reportcontrols::TKvoADSRptAllListBox &list = *report.Dialog()->rptCustomers;
        if (!c.keys.isEmpty()) {
            // "All" has to be switched off before keys are added, since it is the starting state
            // of each new dialog.
            list.SetAllChecked(false);
            for (const QString &key : c.keys)
                list.AddItem(key, key);
        }
        // With "all" checked the key list is empty, so an empty list means no limit and not "no
        // customers".
        EXPECT_EQ(report.Dialog()->CustomerKeys(), c.keys);
        const QStringList lines = body(report);
        // The customer headings (the options block names the selection by key).
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Customer : \\d+ - [A-Za-z]"))), c.customers)
            << qPrintable(c.keys.join(QLatin1Char(',')));
        EXPECT_EQ(lines.contains(QStringLiteral("Customer : All Customers")), c.keys.isEmpty());
        ASSERT_EQ(lines.filter(QStringLiteral("Grand Total")).size(), 1);
        EXPECT_TRUE(lines.filter(QStringLiteral("Grand Total")).first().endsWith(QLatin1String(c.grandTotal)));
    }
}

// Walks through the states in turn: all gives OK, an empty list does not, one entry does, and
// going back to all does again.
TEST_F(AccountDetailReport, OKNeedsAllCustomersOrAListedOne)
{
    TActDtReport report;
    TActDtRptDlg &dlg = *report.Dialog();
    reportcontrols::TKvoADSRptAllListBox &list = *dlg.rptCustomers;
    EXPECT_TRUE(list.GetAllChecked());
    EXPECT_TRUE(dlg.bbnOK->isEnabled());
    list.SetAllChecked(false);
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
    list.AddItem(QStringLiteral("Kauri Floors"), QStringLiteral("  1001"));
    EXPECT_TRUE(dlg.bbnOK->isEnabled());
    list.SetAllChecked(true);
    EXPECT_TRUE(dlg.bbnOK->isEnabled());
    EXPECT_FALSE(dlg.bbnPick->isEnabled()) << "Pick waits for a date edit or the list to have the focus";
}

TEST_F(AccountDetailReport, ThePickOffersActiveCustomersAndATickJoinsTheList)
{
    con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY, InActive) VALUES ('  1002', 'Closed Down Ltd', TRUE)"));
    con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY, InActive) VALUES ('  1003', 'Aroha Blinds', FALSE)"));
    TActDtReport report;
    reportcontrols::TKvoADSRptAllListBox &list = *report.Dialog()->rptCustomers;
    list.SetAllChecked(false);
    // The pick is made on the list itself, which is where accept() puts the ticked customer.
    auto pick = picklists::TDocPickBase::Create<reportcontrols::TfrmKvoADSRptAllListPick>(list);
    QStringList offered;
    for (pick->qryList_->first(); !pick->qryList_->eof(); pick->qryList_->next())
        offered << pick->qryList_->fieldByName(QStringLiteral("ID")).asString().trimmed();
    // Sorted so that the check does not depend on the order in which the query returns the
    // customers.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("1001"), QStringLiteral("1003")})) << "the inactive customer is not offered";
    // The key is given with its leading blanks, as stored, unlike the trimmed keys compared above.
    ASSERT_TRUE(pick->selectKey(QStringLiteral("  1003")));
    pick->accept();
    // The pick is destroyed before the list is read, so the chosen key must be held by the
    // report's dialog itself.
    pick.reset();
    EXPECT_EQ(report.Dialog()->CustomerKeys(), QStringList{QStringLiteral("  1003")});
    EXPECT_TRUE(report.Dialog()->bbnOK->isEnabled());
}

} // namespace
