// The one-level sales summaries by customer type, department and
// salesperson, read back from the PDF they make.
#include "ReportUnitTest.h"

#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/SalesReports.h"
#include "zarn/reports/ZarnReports.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace oneLevelSalesTest {

using TKind = TOneLevelSummaryDialog::TKind;

// Runs the three one-level summaries against a small set of documents made here and compares the
// text of the printed report with exact figures. SetUp seeds one salesperson, department and
// customer type that all belong to the same sale, so a single document must show up in each of the
// three reports under a different heading. The tests add documents with sale, build a dialog with
// make and read single lines with oneLine. Refused dialogs do not show a message but land in
// refusals.
class OneLevelSales : public ReportUnitTest {
protected:
    // The base runs first because the statements below use its connection. The former exception
    // handler is kept so that TearDown can put it back: the new one captures this fixture and must
    // not outlive it.
    void SetUp() override
    {
        ReportUnitTest::SetUp();
        kept = SetShowZarnExceptionHandler([this](const EZarnException &e) { refusals.push_back(e); });
        clearDocuments();
        // COSTS holds rights 3 and 4, PLAIN neither.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 961)"));
        // LEVELS puts COSTS into group 961 and these rows give that group its rights. PLAIN needs
        // no row, as a user without a group has neither right.
        con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (961, 'QX', 3), (961, 'QX', 4)"));
        con->execute(QStringLiteral("INSERT INTO SALESMEN (SALESMAN, DEPARTMENT) VALUES ('Ana Zed', 'Zretail')"));
        con->execute(QStringLiteral("INSERT INTO CUSTTYPE (TYPECODE, FULLDESC) VALUES ('Z', 'Zed Trade')"));
        customer(QStringLiteral("  Z901"), QStringLiteral("Rimu Homes"));
        // The two leading blanks belong to the key and must match the customer number that sale
        // passes. Expected lines show plain Z901 because oneLine strips the padding.
        con->execute(QStringLiteral("UPDATE Cust SET CustType = 'Z' WHERE ID = '  Z901'"));
    }
    void TearDown() override { SetShowZarnExceptionHandler(kept); }

    // COST and SALESCOST get the same amount, so a printed margin does not depend on which of the
    // two costs the user's rights select.
    void sale(const QString &number, double price, double cost, const QString &type = QStringLiteral("I"))
    {
        document(type, number, QStringLiteral("  Z901"), price,
                 {{QStringLiteral("SALESMAN"), QStringLiteral("Ana Zed")},
                  {QStringLiteral("POSTED"), false},
                  {QStringLiteral("COMPLETE"), false},
                  {QStringLiteral("COST"), money(cost)},
                  {QStringLiteral("SALESCOST"), money(cost)}});
    }

    // The salesperson case leaves the switch and is served by the return after it, so a path
    // without a return value cannot arise.
    std::unique_ptr<TOneLevelSummaryDialog> make(TKind kind, const char *user)
    {
        const QString u = QLatin1String(user);
        switch (kind) {
        case TKind::CustomerType:
            return TZarnReportBase::Create<TfrmSalesByCustomerTypeSummary>(con, nullptr, u);
        case TKind::Department:
            return TZarnReportBase::Create<TfrmSalesByDepartmentSummary>(con, nullptr, u);
        case TKind::Salesperson:
            break;
        }
        return TZarnReportBase::Create<TfrmSalesBySalespersonSummary>(con, nullptr, u);
    }

    // Gives the one line holding the needle with its column padding collapsed. With no match or
    // several it gives a text such as <2 lines>, so a failed comparison shows the number found.
    static QString oneLine(const QString &text, const QString &needle)
    {
        const QStringList found = linesWith(text, needle);
        return found.size() == 1 ? found[0].simplified() : QStringLiteral("<%1 lines>").arg(found.size());
    }

    std::vector<EZarnException> refusals;
    ZarnExceptionHandler kept;
};

// What one member is expected to print. The margin texts are kept per member because the customer
// type summary computes a figure where the other two print a mask.
struct OneLevelMember {
    TKind kind;
    const char *title, *heading, *groupName;
    // Margins of a zero-cost row, a zero-price row and of their total.
    const char *zeroCost, *zeroPrice, *zeroTotal;
    bool zeroDateRefused;
};

// With a zero cost the customer type summary prints 100.00 and with a zero price 0.00. Department
// and salesperson print ***** as soon as either amount is zero.
const OneLevelMember oneLevelMembers[] = {
    {TKind::CustomerType, "Customer Type Summary Report", "Customer Type : Zed Trade", "Zed Trade", "100.00", "0.00",
     "100.00", false},
    {TKind::Department, "Department Summary Report", "Department : Zretail", "Zretail", "*****", "*****", "*****", true},
    {TKind::Salesperson, "Salesperson Summary Report", "Salesperson : Ana Zed", "Ana Zed", "*****", "*****", "*****",
     true},
};

// Two documents, 100 at cost 0 and 0 at cost 10, each hit a zero case on their own line. Their
// sums, 100 and 10, are both non-zero, so the total is (100 - 10) / 100 = 90.00 for all three
// members.
TEST_F(OneLevelSales, EachSummaryPrintsOneLinePerDocumentUnderItsGroupWithItsOwnMarginRule)
{
    sale(QStringLiteral("ZI000051"), 100, 0);
    sale(QStringLiteral("ZI000052"), 0, 10);
    for (const OneLevelMember &m : oneLevelMembers) {
        SCOPED_TRACE(m.title);
        for (const auto &[user, width] : {std::pair{"COSTS", 107}, std::pair{"PLAIN", 94}}) {
            SCOPED_TRACE(user);
            auto form = make(m.kind, user);
            // The cost column takes 13 characters: 107 with it, 94 without.
            EXPECT_EQ(form->Writer().ReportWidth, width);
            const QString text = reportText(*form);
            EXPECT_TRUE(text.contains(QLatin1String(m.title))) << text.toStdString();
            EXPECT_EQ(linesWith(text, QLatin1String(m.heading)).size(), 1u) << text.toStdString();
            const bool costs = width == 107;
            // Only the end of the line is compared, since the columns before the customer are not
            // under test. For the department member COSTS gets 100.00 0.00 ***** and PLAIN gets
            // 100.00 *****.
            EXPECT_TRUE(oneLine(text, QStringLiteral("ZI000051"))
                            .endsWith(QStringLiteral("Z901 Rimu Homes 100.00 %1%2").arg(costs ? "0.00 " : "", m.zeroCost)))
                << text.toStdString();
            EXPECT_TRUE(oneLine(text, QStringLiteral("ZI000052"))
                            .endsWith(QStringLiteral("Rimu Homes 0.00 %1%2").arg(costs ? "10.00 " : "", m.zeroPrice)))
                << text.toStdString();
            EXPECT_EQ(oneLine(text, QStringLiteral("Total for :")),
                      QStringLiteral("Total for : %1 (2) 100.00 %2%3").arg(QLatin1String(m.groupName), costs ? "10.00 " : "",
                                                                           "90.00"))
                << text.toStdString();
        }
    }
    // A zero summed cost: the total's margin follows the member's rule; the
    // counts count documents.
    clearDocuments();
    sale(QStringLiteral("ZI000051"), 100, 0);
    // A document without price or cost still adds one to the count, hence (3) with a sum of
    // 300.00.
    sale(QStringLiteral("ZI000053"), 0, 0);
    sale(QStringLiteral("ZI000054"), 200, 0);
    for (const OneLevelMember &m : oneLevelMembers) {
        SCOPED_TRACE(m.title);
        auto form = make(m.kind, "COSTS");
        const QString text = reportText(*form);
        EXPECT_EQ(oneLine(text, QStringLiteral("Total for :")),
                  QStringLiteral("Total for : %1 (3) 300.00 0.00 %2").arg(QLatin1String(m.groupName), m.zeroTotal))
            << text.toStdString();
        EXPECT_EQ(oneLine(text, QStringLiteral("Grand Total")),
                  QStringLiteral("Grand Total (3) 300.00 0.00 %1").arg(m.zeroTotal));
    }
}

// Calls the margin function directly, so the blank in " 5.00" counts here, which the report tests
// would collapse.
TEST_F(OneLevelSales, TheMarginOfARowOrTotalFollowsTheMembersMask)
{
    struct Case {
        TKind kind;
        double sell, cost;
        const char *text;
    };
    // The ordinary case is (200 - 50) / 200 = 75.00. A cost of 0.004 is masked like a zero cost,
    // although 5 against 0.004 would work out at 99.92.
    const Case cases[] = {
        {TKind::CustomerType, 200, 50, "75.00"},  {TKind::Department, 200, 50, "75.00"},
        {TKind::Salesperson, 200, 50, "75.00"},   {TKind::Salesperson, 100, 95, " 5.00"},
        {TKind::Department, 0.004, 5, "*****"},   {TKind::Salesperson, 5, 0.004, "*****"},
        {TKind::CustomerType, 0, 5, "0.00"},      {TKind::CustomerType, 5, 0, "100.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OneLevelMarginText(c.kind, db::Money::fromDouble(c.sell), db::Money::fromDouble(c.cost)),
                  QLatin1String(c.text));
    }
}

TEST_F(OneLevelSales, TheDialogsFollowTheDocumentTypeAndRefuseAZeroStartWhereTheMemberDoes)
{
    for (const OneLevelMember &m : oneLevelMembers) {
        SCOPED_TRACE(m.title);
        auto form = make(m.kind, "COSTS");
        EXPECT_EQ(form->rptDateType->ItemIndex(), 0);
        // Posted status and date type are first moved off index 0. Otherwise the later checks that
        // choosing quotes sets both back to 0 would prove nothing.
        form->rptPostedStatus->Button(2)->click();
        EXPECT_FALSE(form->rptOptions->isHidden());
        form->rptDateType->Button(2)->click();
        form->rptDocType->Button(1)->click();
        EXPECT_EQ(form->rptPostedStatus->ItemIndex(), 0);
        EXPECT_FALSE(form->rptPostedStatus->isEnabled());
        EXPECT_TRUE(form->rptOptions->isHidden());
        EXPECT_TRUE(form->rptDateType->Button(2)->isHidden());
        EXPECT_EQ(form->rptDateType->ItemIndex(), 0);
        form->rptDocType->Button(0)->click();
        EXPECT_TRUE(form->rptPostedStatus->isEnabled());
        EXPECT_FALSE(form->rptDateType->Button(2)->isHidden());
        // Returning to the first document type shows the third date button again but does not
        // restore the earlier choice of it.
        EXPECT_EQ(form->rptDateType->ItemIndex(), 0);

        // "All" cleared with nothing picked: OK off.
        EXPECT_TRUE(form->pnlButtons->OKEnabled());
        form->GroupList->SetAllChecked(false);
        form->GroupList->Clear();
        form->GroupList->OnChange(form->GroupList);
        EXPECT_FALSE(form->pnlButtons->OKEnabled());

        refusals.clear();
        // A fresh dialog is needed, as the one above was left with an empty list and its OK button
        // off.
        auto zero = make(m.kind, "COSTS");
        const QDate day(1899, 12, 30);
        // The stored start and the text in the edit box are set to the same day, so the check
        // meets the zero date in both places.
        zero->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(day);
        zero->rptDateRange->edStart->setText(day.toString(zero->rptDateRange->EditFormat()));
        EXPECT_EQ(zero->PressOK(), !m.zeroDateRefused);
        if (m.zeroDateRefused) {
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0].number(), 6042);
            EXPECT_EQ(refusals[0].inserted(), QList<int>{32});
        } else {
            EXPECT_TRUE(refusals.empty());
        }
    }
}

// The quote of 80 at cost 20 must end in (80 - 20) / 80 = 75.00, while the invoice stays off the
// list.
TEST_F(OneLevelSales, QuotesAreListedOnlyWhenQuotesAreChosenAndEachSummaryIsRegistered)
{
    sale(QStringLiteral("ZI000061"), 100, 40);
    sale(QStringLiteral("ZQ000062"), 80, 20, QStringLiteral("Q"));
    for (const OneLevelMember &m : oneLevelMembers) {
        SCOPED_TRACE(m.title);
        auto form = make(m.kind, "COSTS");
        form->rptDocType->Button(1)->click();
        const QString text = reportText(*form);
        EXPECT_TRUE(linesWith(text, QStringLiteral("ZI000061")).isEmpty()) << text.toStdString();
        EXPECT_TRUE(oneLine(text, QStringLiteral("ZQ000062")).endsWith(QStringLiteral("80.00 20.00 75.00"))) << text.toStdString();
    }
    // Registrations are emptied first, so that an entry found below can only come from
    // InstallReportUnits.
    ClearReportRegistrations();
    InstallReportUnits();
    for (const char *entry : {"Customer Type Summary Report", "Department Summary Report", "Salesperson Summary Report"}) {
        SCOPED_TRACE(entry);
        EXPECT_TRUE(ReportAvailable(QLatin1String(entry)));
        const auto info = FindReportEntry(QLatin1String(entry));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->ReportCat, TZarnReportCat::rcOE);
    }
    // The saved defaults: the salesperson member puts its order first.
    const auto names = [](void (*fill)(TDefaultList &)) {
        // Takes the last three saved names, the part in which the members differ.
        TDefaultList defaults;
        fill(defaults);
        QStringList n;
        for (int i = 0; i < defaults.Count(); ++i)
            n << defaults.List(i).Name;
        return n.mid(n.size() - 3);
    };
    EXPECT_EQ(names(&TfrmSalesByCustomerTypeSummary::GetReportDefaults),
              (QStringList{QStringLiteral("rptCustomerTypes"), QStringLiteral("rptOrder"), QStringLiteral("rptEntity")}));
    EXPECT_EQ(names(&TfrmSalesByDepartmentSummary::GetReportDefaults),
              (QStringList{QStringLiteral("rptDepartment"), QStringLiteral("rptOrder"), QStringLiteral("rptEntity")}));
    EXPECT_EQ(names(&TfrmSalesBySalespersonSummary::GetReportDefaults),
              (QStringList{QStringLiteral("rptOrder"), QStringLiteral("rptSalesPerson"), QStringLiteral("rptEntity")}));
}

} // namespace oneLevelSalesTest
