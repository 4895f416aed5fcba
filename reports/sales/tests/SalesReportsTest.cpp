// The sales report units on the demonstration shop, their reports read
// back from the PDF they make.
#include "ReportUnitTest.h"

#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/SalesReports.h"
#include "zarn/reports/ZarnReports.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/LikeFindCases.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Builds each report dialog on a database cleared of documents, fills in a few items, sales or
// commissions, and compares the text read back from the report's PDF with figures worked out by
// hand. A test usually calls item() and sale() first, then dialog() for a user whose rights decide
// the costs shown, then sets the dialog's controls and reads reportText(). Lines are picked out of
// that text by line(). Refused input does not stop a test: the handler set in SetUp gathers the
// exceptions in refusals, where they can be counted and read.
class SalesReports : public ReportUnitTest {
protected:
    // The base SetUp must run first, because every statement after it uses the connection.
    // Documents and commissions are emptied so that totals come from the test's own rows alone.
    void SetUp() override
    {
        ReportUnitTest::SetUp();
        // The handler that was in place is kept for TearDown. The new one captures this fixture,
        // so it must not stay set once the test is over.
        kept = SetShowZarnExceptionHandler([this](const EZarnException &e) { refusals.push_back(e); });
        clearDocuments();
        con->execute(QStringLiteral("DELETE FROM Commissn"));
        // COSTS holds rights 3 and 4, BUFFER right 3 only, PLAIN neither.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 951), ('BUFFER', 952)"));
        // Rights hang on the group: COSTS is in 951, which has both rows, and BUFFER in 952, which
        // has one. PLAIN gets no row in either table.
        con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (951, 'QX', 3), (951, 'QX', 4), "
                                    "(952, 'QX', 3)"));
        con->execute(QStringLiteral("INSERT INTO ItemClass (Class, ClassDesc) VALUES ('ZC', 'Zed Carpets'), "
                                    "('ZV', 'Zed Vinyl')"));
        // The leading blanks are part of the id, so item() must be given the same padded text for
        // a vendor to be found. The second vendor is inactive on purpose: reports and picks are
        // expected to include it all the same.
        con->execute(QStringLiteral("INSERT INTO Vend (ID, Company, Inactive) VALUES ('  Z01', 'Kiwi Looms', FALSE), "
                                    "('  Z02', 'Old Mill', TRUE)"));
        customer(QStringLiteral("  Z901"), QStringLiteral("Rimu Homes"));
    }
    void TearDown() override { SetShowZarnExceptionHandler(kept); }

    // The user name is what separates the expected results, as it decides which costs and columns
    // a report has. The caller owns the dialog.
    template <typename Form>
    std::unique_ptr<Form> dialog(const char *user = "COSTS")
    {
        return TZarnReportBase::Create<Form>(con, nullptr, QLatin1String(user));
    }

    // An empty parent is stored as NULL, not as an empty string, so an item counts as a child only
    // when a parent code is passed. Here type 0 is an ordinary item and type 6 a kit.
    void item(const QString &code, int type, const QString &cls, const QString &family, const QString &vendor,
              const QString &desc, bool discontinued = false, const QString &parent = {})
    {
        con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, Class, SortKey, Vendor, [Desc], DiscontD, ParentItem) "
                                    "VALUES (:I, :T, :C, :S, :V, :D, :X, :P)"),
                     {{QStringLiteral("I"), code},
                      {QStringLiteral("T"), type},
                      {QStringLiteral("C"), cls},
                      {QStringLiteral("S"), family},
                      {QStringLiteral("V"), vendor},
                      {QStringLiteral("D"), desc},
                      {QStringLiteral("X"), discontinued},
                      {QStringLiteral("P"), parent.isEmpty() ? QVariant() : QVariant(parent)}});
    }

    // A document of today with one line.
    void sale(const QString &type, const QString &number, const QString &code, double ship, double order,
              double extend, double cost, double buffered, const QString &salesman = QStringLiteral("Ana Rewi"),
              bool posted = false)
    {
        // The header is written only for the first line of a number and type. A second call with
        // the same pair adds just a line, and its salesman and posted flag are ignored, while the
        // header's total stays the first line's amount.
        if (!con->scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                         {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}})
                 .toInt())
            document(type, number, QStringLiteral("  Z901"), extend,
                     {{QStringLiteral("SALESMAN"), salesman}, {QStringLiteral("POSTED"), posted},
                      {QStringLiteral("COMPLETE"), false}});
        // Cost and SalesCost are stored side by side so that a test can tell which of them a
        // report used: with 30 and 40 on two units, the cost is 60 or 80.
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, Item, QtyShip, QtyOrder, Extend, Cost, SalesCost) "
                                    "VALUES (:T, :N, :I, :S, :O, :E, :C, :B)"),
                     {{QStringLiteral("T"), type},
                      {QStringLiteral("N"), number},
                      {QStringLiteral("I"), code},
                      {QStringLiteral("S"), money(ship)},
                      {QStringLiteral("O"), money(order)},
                      {QStringLiteral("E"), money(extend)},
                      {QStringLiteral("C"), money(cost)},
                      {QStringLiteral("B"), money(buffered)}});
    }

    // Insists on exactly one matching line. With none or several it returns a text such as "<2
    // lines>", so the comparison fails and its message shows how many were found.
    static QString line(const QString &text, const QString &needle)
    {
        const QStringList found = linesWith(text, needle);
        return found.size() == 1 ? found[0].simplified() : QStringLiteral("<%1 lines>").arg(found.size());
    }

    std::vector<EZarnException> refusals;
    ZarnExceptionHandler kept;
};

using Maker = std::function<std::unique_ptr<TSalesReportDialog>(db::ConnectionPtr, const char *)>;
// Wraps the typed factory in one signature that returns the common base, so a single table can
// hold dialogs of different classes.
template <typename Form>
Maker maker()
{
    return [](db::ConnectionPtr c, const char *user) -> std::unique_ptr<TSalesReportDialog> {
        return TZarnReportBase::Create<Form>(std::move(c), nullptr, QLatin1String(user));
    };
}

// Works through five dialogs in one table: first the two refused date ranges, then the OK button
// against each list, then, for dialogs with a document type, the controls that depend on it.
TEST_F(SalesReports, EachDialogChecksItsDatesFollowsTheDocumentTypeAndNeedsEveryListToAllowSomething)
{
    struct Case {
        const char *unit;
        Maker make;
        // How many pick lists the dialog must have. The test finds them by class, so a list added
        // to a dialog has to be counted here as well.
        int lists;
        bool documents;
    };
    const Case cases[] = {
        {"sales analysis", maker<TfrmAnalyseSales>(), 1, true},
        {"product analysis", maker<TfrmAnalyseProducts>(), 3, true},
        {"item sales", maker<TfrmItemsSales>(), 2, true},
        {"commission detail", maker<TfrmCommRptDet>(), 1, false},
        {"commission summary", maker<TfrmCommRptSumm>(), 1, false},
    };
    const QDate day(2026, 3, 10);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        // In the first pair the end lies one day before the start, 9 March after 10 March. In the
        // second the start is well before the end, so it is the start date itself that is refused,
        // with a different message number.
        for (const auto &[start, end, message, inserted] :
             {std::tuple{day, day.addDays(-1), 6007, QList<int>{4, 4}}, std::tuple{QDate(1899, 12, 30), day, 6042, QList<int>{32}}}) {
            refusals.clear();
            auto form = c.make(con, "COSTS");
            // The dates go into the user's table and into the edit boxes alike, so the two cannot
            // disagree when PressOK checks them. The edits need the range control's own format.
            form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(start);
            form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(end);
            form->rptDateRange->edStart->setText(start.toString(form->rptDateRange->EditFormat()));
            form->rptDateRange->edEnd->setText(end.toString(form->rptDateRange->EditFormat()));
            EXPECT_FALSE(form->PressOK());
            // An ASSERT, because refusals[0] is read next. The list is cleared before each dialog,
            // so the one entry belongs to this PressOK.
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0].number(), message);
            EXPECT_EQ(refusals[0].inserted(), inserted);
        }
        auto form = c.make(con, "COSTS");
        const auto lists = form->findChildren<TKvoADSRptAllListBox *>();
        ASSERT_EQ(lists.size(), c.lists);
        for (TKvoADSRptAllListBox *list : lists) {
            SCOPED_TRACE(list->objectName().toStdString());
            EXPECT_TRUE(form->pnlButtons->OKEnabled());
            // All is switched off and the list emptied, which leaves nothing allowed, and OK must
            // go off even though the other lists still allow everything. OnChange is called by
            // hand after each change. All is then set again so that the next list starts with OK
            // enabled.
            list->SetAllChecked(false);
            list->Clear();
            list->OnChange(list);
            EXPECT_FALSE(form->pnlButtons->OKEnabled());
            list->SetAllChecked(true);
            list->OnChange(list);
        }
        EXPECT_TRUE(form->pnlButtons->OKEnabled());
        // The commission dialogs stop here, as they have no document type, posted status or
        // options to follow.
        if (!c.documents)
            continue;
        // Quotes are never posted: status back to All and off, no posted date.
        form->rptPostedStatus->Button(2)->click();
        EXPECT_FALSE(form->rptOptions->isHidden());
        // The posted date is chosen before switching to quotes so that the return to index 0 below
        // proves a reset. Had it been left at 0, that check would pass without one.
        form->rptDateType->Button(2)->click();
        form->rptDocType->Button(1)->click();
        EXPECT_EQ(form->rptPostedStatus->ItemIndex(), 0);
        EXPECT_FALSE(form->rptPostedStatus->isEnabled());
        EXPECT_TRUE(form->rptOptions->isHidden());
        EXPECT_EQ(form->rptDateType->ItemIndex(), 0);
        EXPECT_TRUE(form->rptDateType->Button(2)->isHidden());
        EXPECT_FALSE(form->rptDateType->Button(1)->isHidden());
        // Going back to the first document type enables the status again. The options then follow
        // the status: its third button shows them, its second hides them.
        form->rptDocType->Button(0)->click();
        EXPECT_TRUE(form->rptPostedStatus->isEnabled());
        form->rptPostedStatus->Button(2)->click();
        EXPECT_FALSE(form->rptOptions->isHidden());
        form->rptPostedStatus->Button(1)->click();
        EXPECT_TRUE(form->rptOptions->isHidden());
        // The costs line says which costs the user's report takes.
        for (const auto &[user, text] : {std::pair{"COSTS", 5072}, std::pair{"PLAIN", 5073}}) {
            auto f = c.make(con, user);
            // The label is used on the next line, so a missing one has to end the test here rather
            // than crash it.
            ASSERT_TRUE(f->KvoRptNVC1);
            EXPECT_TRUE(f->KvoRptNVC1->GetFooterStr().endsWith(LoadZarnResString(text))) << f->KvoRptNVC1->GetFooterStr().toStdString();
        }
    }
}

TEST_F(SalesReports, EachUnitIsRegisteredUnderItsEntryWithTheSavedDefaultsOfItsControls)
{
    // Registrations outlive a single test, so they are cleared before installing, to see only what
    // InstallReportUnits adds, and again at the end, to leave nothing for later tests.
    ClearReportRegistrations();
    InstallReportUnits();
    struct Case {
        const char *entry, *dialog;
        QStringList defaults; // besides the order-entry standard ones
    };
    // The names are compared as a list, so their order counts: these five come first, followed by
    // the dialog's own in the order given in the table.
    const QStringList standard{QStringLiteral("rptDateRange"), QStringLiteral("rptDateType"), QStringLiteral("rptDocType"),
                               QStringLiteral("rptPostedStatus"), QStringLiteral("rptOptions")};
    const Case cases[] = {
        {"Sales Analysis", "TfrmAnalyseSales", standard + QStringList{QStringLiteral("rptItemClass"), QStringLiteral("rptEntity")}},
        {"Analyse Products Report", "TfrmAnalyseProducts",
         standard + QStringList{QStringLiteral("rptItemClass"), QStringLiteral("rptVendors"), QStringLiteral("rptProducts"),
                                QStringLiteral("rptEntity")}},
        {"Item Sales Report", "TfrmItemsSales",
         standard + QStringList{QStringLiteral("rptOrderBy"), QStringLiteral("rptItems"), QStringLiteral("rptSalesPerson"),
                                QStringLiteral("rptItemOrder"), QStringLiteral("rptEntity")}},
        {"Commission Detail Report", "TfrmCommRptDet", {QStringLiteral("rptDates"), QStringLiteral("rptSalesPerson")}},
        {"Commission Summary Report", "TfrmCommRptSumm", {QStringLiteral("rptDates"), QStringLiteral("rptSalesPerson")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // The search goes by the dialog's class name, and the entry's display name is checked
        // afterwards, so a mix-up between the two shows.
        const auto entry = FindReportEntry(QLatin1String(c.dialog));
        ASSERT_TRUE(entry && entry->DataForm);
        EXPECT_EQ(entry->Name, QLatin1String(c.entry));
        EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcOE);
        TDefaultList defaults;
        entry->DataForm->GetReportDefaults(defaults);
        QStringList names;
        for (int i = 0; i < defaults.Count(); ++i)
            names << defaults.List(i).Name;
        EXPECT_EQ(names, c.defaults);
        // The position in names is also the position in defaults, since one was filled from the
        // other in order. The commission dialogs have no rptEntity and skip this check.
        if (names.contains(QStringLiteral("rptEntity"))) {
            EXPECT_TRUE(defaults.List(int(names.indexOf(QStringLiteral("rptEntity")))).OnlyMultiAcct);
        }
    }
    ClearReportRegistrations();
}

// Each family's line reads quantity, cost, sales, profit, margin and average cost. Profit is sales
// less cost, and the cost is the quantity times the unit cost that the user's rights select.
TEST_F(SalesReports, AnalysisSumsFamiliesByClassWithTheUsersCostsAndLeavesKitLinesOut)
{
    item(QStringLiteral("ZA1"), 0, QStringLiteral("ZC"), QStringLiteral("Berber"), QStringLiteral("  Z01"), QStringLiteral("Berber Sand"));
    item(QStringLiteral("ZA2"), 0, QStringLiteral("ZC"), QStringLiteral("Loop"), QStringLiteral("  Z01"), QStringLiteral("Loop Pile"));
    item(QStringLiteral("ZK1"), 6, QStringLiteral("ZC"), QStringLiteral("Kitset"), QStringLiteral("  Z01"), QStringLiteral("Kit"));
    item(QStringLiteral("ZV1"), 0, QStringLiteral("ZV"), QStringLiteral("Sheet"), QStringLiteral("  Z02"), QStringLiteral("Sheet Grey"));
    item(QStringLiteral("ZN1"), 0, QString(), QString(), QString(), QStringLiteral("Nothing"));
    // The quantities shipped and ordered differ, 2 and 9, so the expected 2.00 shows that an
    // invoice counts what was shipped. The quote further down ships 0 and orders 3, and is
    // expected to show 3.00.
    sale(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZA1"), 2, 9, 100, 30, 40);
    sale(QStringLiteral("C"), QStringLiteral("ZC000001"), QStringLiteral("ZA2"), -1, 0, -50, 20, 20);
    sale(QStringLiteral("I"), QStringLiteral("ZI000002"), QStringLiteral("ZK1"), 1, 1, 999, 1, 1);
    sale(QStringLiteral("I"), QStringLiteral("ZI000003"), QStringLiteral("ZV1"), 0, 0, 0, 10, 10);
    sale(QStringLiteral("Q"), QStringLiteral("ZQ000001"), QStringLiteral("ZA1"), 0, 3, 60, 10, 10);
    // An order whose only line has nothing at all.
    con->execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, [DATE]) VALUES ('O', 'ZO000001', '  Z901', :D)"),
                 {{QStringLiteral("D"), QDate::currentDate()}});
    // Quantities and amounts are left NULL, and the item has no class or family, so summing this
    // order yields a row without any value.
    con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, Item) VALUES ('O', 'ZO000001', 'ZN1')"));
    struct Case {
        const char *user;
        int docType, width;
        const char *family, *expected; // the family's line, blanks squeezed
    };
    // Berber for COSTS: 2 x 30 = 60 cost, 100 - 60 = 40 profit, 40 percent. For BUFFER the unit
    // cost is 40, so 80, 20 and 20 percent, and PLAIN sees that same profit without the cost. The
    // Loop credit loses 30 on sales of -50 and shows -60.00, keeping the sign of the loss. Sheet
    // has zero sales and quantity, and must print zeros rather than divide by them.
    const Case cases[] = {
        {"COSTS", 0, 107, "Berber", "Berber 2.00 60.00 100.00 40.00 40.00 30.00"},
        {"COSTS", 0, 107, "Loop", "Loop -1.00 -20.00 -50.00 -30.00 -60.00 20.00"},
        {"COSTS", 0, 107, "Sheet", "Sheet 0.00 0.00 0.00 0.00 0.00 0.00"},
        {"BUFFER", 0, 107, "Berber", "Berber 2.00 80.00 100.00 20.00 20.00 40.00"},
        // Without right 3 the cost columns go; profit and margin stay.
        {"PLAIN", 0, 81, "Berber", "Berber 2.00 100.00 20.00 20.00"},
        {"COSTS", 1, 107, "Berber", "Berber 3.00 30.00 60.00 30.00 50.00 10.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.family);
        auto form = dialog<TfrmAnalyseSales>(c.user);
        // The type is clicked before the report is made, and index 0 takes invoices and credits
        // together, which is why the Loop credit appears beside the invoices.
        form->rptDocType->Button(c.docType)->click();
        EXPECT_EQ(form->Writer().ReportWidth, c.width);
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Sales Analysis."))) << text.toStdString();
        EXPECT_EQ(line(text, QLatin1String(c.family) + QLatin1Char(' ')), QString::fromLatin1(c.expected))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Kitset")));
        EXPECT_FALSE(text.contains(QStringLiteral("999")));
        // The average cost heading comes and goes with the width: 107 with the cost columns, 81
        // without them.
        EXPECT_EQ(text.contains(QStringLiteral("Avge Cost")), c.width == 107);
        EXPECT_TRUE(text.contains(QStringLiteral("Item Class : Zed Carpets")));
        EXPECT_TRUE(text.contains(QStringLiteral("Grand Total")));
    }
    // Sales of 10 (with the sheet's 0 and the credit) against costs of 70.
    auto form = dialog<TfrmAnalyseSales>("COSTS");
    const QString text = reportText(*form);
    // The class total adds Berber and Loop: quantity 2 - 1 = 1, cost 60 - 20 = 40, sales 100 - 50
    // = 50, so profit is 10 and margin 10 / 50 = 20 percent. The margin is worked out from the
    // sums, not from the families' margins.
    EXPECT_EQ(line(text, QStringLiteral("Total for Class : Zed Carpets")),
              QStringLiteral("Total for Class : Zed Carpets 1.00 40.00 50.00 10.00 20.00"));
    // The grand total repeats the class figures because the only other class, with the sheet, adds
    // zeros. Only the start of the line is compared.
    EXPECT_TRUE(line(text, QStringLiteral("Grand Total")).startsWith(QStringLiteral("Grand Total 1.00 40.00 50.00 10.00 20.00")))
        << text.toStdString();
    // The one all-empty aggregate row prints nothing.
    auto orders = dialog<TfrmAnalyseSales>("COSTS");
    orders->rptDocType->Button(2)->click();
    EXPECT_TRUE(reportText(*orders).isEmpty());
}

// Covers the printed figures and page breaks first, then the way the class, vendor and family
// lists narrow each other.
TEST_F(SalesReports, ProductAnalysisGroupsFamiliesByVendorAPageEachWithItsMarginRules)
{
    item(QStringLiteral("ZP1"), 0, QStringLiteral("ZC"), QStringLiteral("Berber"), QStringLiteral("  Z01"), QStringLiteral("Berber Sand"));
    item(QStringLiteral("ZP2"), 0, QStringLiteral("ZC"), QStringLiteral("Berber"), QStringLiteral("  Z01"), QStringLiteral("Berber Stone"));
    item(QStringLiteral("ZP3"), 0, QStringLiteral("ZV"), QStringLiteral("Sheet"), QStringLiteral("  Z02"), QStringLiteral("Sheet Grey"));
    item(QStringLiteral("ZP4"), 0, QStringLiteral("ZC"), QStringLiteral("Berber"), QStringLiteral("  Z01"), QStringLiteral("Berber Gone"), true);
    item(QStringLiteral("ZP5"), 0, QStringLiteral("ZC"), QStringLiteral("Twist"), QStringLiteral("  Z02"), QStringLiteral("Twist Old"));
    // Cost and SalesCost are equal on every line here, so both users get the same profit and only
    // the cost column differs between them.
    sale(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZP1"), 1, 1, 80, 0, 0);
    sale(QStringLiteral("I"), QStringLiteral("ZI000002"), QStringLiteral("ZP2"), 2, 2, 60, 30, 30);
    sale(QStringLiteral("C"), QStringLiteral("ZC000001"), QStringLiteral("ZP3"), -1, 0, -40, 25, 25);
    sale(QStringLiteral("I"), QStringLiteral("ZI000003"), QStringLiteral("ZP4"), 1, 1, 77, 1, 1);
    for (const auto &[user, width] : {std::pair{"COSTS", 100}, std::pair{"PLAIN", 87}}) {
        SCOPED_TRACE(user);
        auto form = dialog<TfrmAnalyseProducts>(user);
        EXPECT_EQ(form->Writer().ReportWidth, width);
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Analyse Products Report."))) << text.toStdString();
        // Thirteen characters separate the two widths, and the cost is the one figure that drops
        // out. Berber Sand has no cost and gets a margin of 100.00. Sheet Grey costs -1 x 25 = -25
        // against sales of -40, a result of -15, and its margin prints as 0.00 where the sales
        // analysis would show a negative one.
        const bool costs = width == 100;
        EXPECT_EQ(line(text, QStringLiteral("Berber Sand")),
                  costs ? QStringLiteral("Berber Sand 1.00 0.00 80.00 80.00 100.00") : QStringLiteral("Berber Sand 1.00 80.00 80.00 100.00"));
        // Sold at cost: 2 x 30 = 60 against sales of 60, so profit and margin are both zero.
        EXPECT_TRUE(line(text, QStringLiteral("Berber Stone")).endsWith(QStringLiteral(" 0.00 0.00")));
        EXPECT_EQ(line(text, QStringLiteral("Sheet Grey")),
                  costs ? QStringLiteral("Sheet Grey -1.00 -25.00 -40.00 -15.00 0.00") : QStringLiteral("Sheet Grey -1.00 -40.00 -15.00 0.00"));
        EXPECT_FALSE(text.contains(QStringLiteral("Berber Gone")));
        // A page per vendor.
        const QStringList pages = text.split(QLatin1Char('\f'));
        // The text is split without dropping empty parts, so a form feed at the end may add one.
        // That is why at least two pages are asked for, not exactly two.
        ASSERT_GE(pages.size(), 2);
        // (the PDF's text squeezes the heading's two blanks)
        EXPECT_TRUE(pages[0].simplified().contains(QStringLiteral("Vendor : Z01 - Kiwi Looms"))) << text.toStdString();
        EXPECT_FALSE(pages[0].contains(QStringLiteral("Old Mill")));
        EXPECT_TRUE(pages[1].simplified().contains(QStringLiteral("Vendor : Z02 - Old Mill")));
        // Two families and two vendors have sales. Twist has none, and so gets no total of its
        // own.
        EXPECT_EQ(linesWith(text, QStringLiteral("Family Total")).size(), 2);
        EXPECT_EQ(linesWith(text, QStringLiteral("Vendor Total")).size(), 2);
    }
    // The cascade: a class change opens vendors and families again.
    auto form = dialog<TfrmAnalyseProducts>();
    // Both lists are first narrowed to a made-up entry, so that finding them on All and empty
    // afterwards shows that the class change did it.
    for (TKvoADSRptAllListBox *list : {form->rptVendors, form->rptProducts}) {
        list->SetAllChecked(false);
        list->AddItem(QStringLiteral("x"), QStringLiteral("x"));
    }
    form->rptItemClass->SetAllChecked(false);
    form->rptItemClass->AddItem(QStringLiteral("Zed Carpets"), QStringLiteral("ZC"));
    form->rptItemClass->OnChange(form->rptItemClass);
    for (TKvoADSRptAllListBox *list : {form->rptVendors, form->rptProducts}) {
        EXPECT_TRUE(list->GetAllChecked());
        EXPECT_EQ(list->GetCount(), 0);
    }
    // The vendors of the class's items, the inactive one too; finds bound.
    const auto offered = [&](const QString &find) {
        // Builds the vendor pick's statement, runs it with its parameters and returns the trimmed
        // ids in the order the query gives them.
        QStringList sql;
        db::Params params;
        form->VendorPickSql(find, 1, 1, false, sql, params);
        // The typed text must not occur in the statement itself. With nothing typed there must be
        // no quote character at all, so the class key has to be a parameter too.
        EXPECT_FALSE(sql.join(QLatin1Char(' ')).contains(find.isEmpty() ? QStringLiteral("'") : find));
        db::Query q(con, sql.join(QLatin1Char('\n')));
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        QStringList ids;
        for (; !q.eof(); q.next())
            ids << q[QStringLiteral("ID")].asString().trimmed();
        return ids;
    };
    // The class list still holds ZC alone. Vendor Z02 qualifies through Twist Old, an item without
    // any sales, as its other item is in class ZV.
    EXPECT_EQ(offered({}), (QStringList{QStringLiteral("Z01"), QStringLiteral("Z02")}));
    // The quote in the typed text must neither break the statement nor match a vendor, and the
    // lower-case "mill" below must find "Old Mill".
    EXPECT_EQ(offered(QStringLiteral("o'm")), QStringList());
    EXPECT_EQ(offered(QStringLiteral("mill")), QStringList{QStringLiteral("Z02")});
    QStringList sql;
    db::Params params;
    form->rptVendors->SetAllChecked(false);
    form->rptVendors->AddItem(QStringLiteral("Old Mill"), QStringLiteral("  Z02"));
    // The family pick obeys both lists above it. With class ZC and vendor Z02 only Twist remains:
    // Berber belongs to Z01, and Sheet to class ZV.
    form->FamilyPickSql(QStringLiteral("tw"), false, sql, params);
    db::Query families(con, sql.join(QLatin1Char('\n')));
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        families.setParam(it.key(), it.value());
    families.open();
    ASSERT_FALSE(families.eof());
    EXPECT_EQ(families[QStringLiteral("SORTKEY")].asString().trimmed(), QStringLiteral("Twist"));
    families.next();
    EXPECT_TRUE(families.eof());

    // Saves a picture of the dialog among the test artifacts. Only the saving is checked, not what
    // the picture looks like.
    form->show();
    const QString png = QDir(artifactDir()).filePath(QStringLiteral("product-analysis-dialog.png"));
    EXPECT_TRUE(form->grab().save(png));
}

// The vendor and family picks' finds: '_', '%', '\\' and a quote match
// themselves, so only the vendors and families holding them are offered.
TEST_F(SalesReports, ProductAnalysisPickFindsOfferOnlyWhatHoldsTheTypedTextWildcardsAndQuotesAlike)
{
    // A class of its own keeps these rows apart from the shop's other vendors and families, so
    // each find can be compared with an exact list.
    con->execute(QStringLiteral("INSERT INTO ItemClass (Class, ClassDesc) VALUES ('ZL', 'Zed Like')"));
    int n = 0;
    for (const QString &text : LikeFindRows()) {
        // The counter makes both the vendor id and the item code, and the same text becomes the
        // vendor's name and the item's family, so one set of cases serves both picks.
        const QString vendor = QStringLiteral("Y%1").arg(++n).rightJustified(6);
        con->execute(QStringLiteral("INSERT INTO Vend (ID, Company, Inactive) VALUES (:V, :C, FALSE)"),
                     {{QStringLiteral("V"), vendor}, {QStringLiteral("C"), text}});
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, CLASS, VENDOR, SORTKEY, UOFMSALES) "
                                    "VALUES (:I, 'Like', 0, 'ZL', :V, :F, 'M')"),
                     {{QStringLiteral("I"), QStringLiteral("LIKE-%1").arg(n).rightJustified(15)},
                      {QStringLiteral("V"), vendor}, {QStringLiteral("F"), text}});
    }
    auto form = dialog<TfrmAnalyseProducts>();
    form->rptItemClass->SetAllChecked(false);
    form->rptItemClass->AddItem(QStringLiteral("Zed Like"), QStringLiteral("ZL"));
    // Takes the statement builder as an argument, so both picks run through the same steps and
    // differ only in the column read back.
    const auto offered = [&](const std::function<void(QStringList &, db::Params &)> &build, const char *column) {
        QStringList sql;
        db::Params params;
        build(sql, params);
        db::Query q(con, sql.join(QLatin1Char('\n')));
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << q[QLatin1String(column)].asString().trimmed();
        return out;
    };
    for (const auto &c : kLikeFindCases) {
        const QString typed = QString::fromUtf8(c.typed);
        // Exactly one row may come back. If a wildcard character in the typed text were taken as a
        // wildcard, further rows could match and the lists would differ.
        const QStringList only{QString::fromUtf8(c.listed)};
        EXPECT_EQ(offered([&](QStringList &sql, db::Params &p) { form->VendorPickSql(typed, 1, 1, false, sql, p); },
                          "COMPANY"),
                  only)
            << "vendors: " << c.typed;
        EXPECT_EQ(offered([&](QStringList &sql, db::Params &p) { form->FamilyPickSql(typed, false, sql, p); }, "SORTKEY"),
                  only)
            << "families: " << c.typed;
    }
}

// A child item's sales are listed twice, on its parent's page and on a page of its own, and the
// counts in the totals follow from that.
TEST_F(SalesReports, ItemSalesListsAnItemsAndItsChildrensLinesPerSalespersonBeforeTheItemTotal)
{
    item(QStringLiteral("ZS1"), 0, QStringLiteral("ZC"), QStringLiteral("Berber"), QStringLiteral("  Z01"), QStringLiteral("Berber Sand"));
    item(QStringLiteral("ZS1C"), 0, QStringLiteral("ZC"), QStringLiteral("Berber"), QStringLiteral("  Z01"), QStringLiteral("Berber Sand Cut"),
         false, QStringLiteral("ZS1"));
    item(QStringLiteral("ZS2"), 0, QStringLiteral("ZC"), QStringLiteral("Loop"), QStringLiteral("  Z01"), QStringLiteral("Loop Idle"));
    item(QStringLiteral("ZS3"), 0, QStringLiteral("ZV"), QStringLiteral("Sheet"), QStringLiteral("  Z01"), QStringLiteral("Sheet Grey"));
    item(QStringLiteral("ZK1"), 6, QStringLiteral("ZC"), QStringLiteral("Kit"), QStringLiteral("  Z01"), QStringLiteral("Kit Set"));
    item(QStringLiteral("ZT8"), 8, QStringLiteral("ZC"), QStringLiteral("Eight"), QStringLiteral("  Z01"), QStringLiteral("Type Eight"));
    sale(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZS1"), 1, 1, 100, 0, 0, QStringLiteral("Ana Rewi"));
    sale(QStringLiteral("I"), QStringLiteral("ZI000002"), QStringLiteral("ZS1C"), 1, 1, 50, 20, 20, QStringLiteral("Ben Tui"));
    sale(QStringLiteral("C"), QStringLiteral("ZC000003"), QStringLiteral("ZS1"), -2, 0, -10, 5, 5, QStringLiteral("Ana Rewi"));
    sale(QStringLiteral("I"), QStringLiteral("ZI000004"), QStringLiteral("ZS3"), 1, 1, 30, 10, 10, QStringLiteral("Ana Rewi"));
    sale(QStringLiteral("I"), QStringLiteral("ZI000005"), QStringLiteral("ZK1"), 1, 1, 999, 1, 1, QStringLiteral("Ana Rewi"));
    for (const auto &[user, width] : {std::pair{"COSTS", 137}, std::pair{"PLAIN", 124}}) {
        SCOPED_TRACE(user);
        auto form = dialog<TfrmItemsSales>(user);
        EXPECT_EQ(form->Writer().ReportWidth, width);
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Item Sales Report."))) << text.toStdString();
        // Empty parts are dropped here, so the page count can be exact: one for each item with
        // lines to show.
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        // By description: the parent, the child as an item of its own, the
        // sheet; Loop Idle, without lines, has no page.
        ASSERT_EQ(pages.size(), 3) << text.toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Item : ZS1 - Berber Sand")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Item : ZS1C - Berber Sand Cut")));
        EXPECT_TRUE(pages[2].contains(QStringLiteral("Item : ZS3 - Sheet Grey")));
        EXPECT_FALSE(text.contains(QStringLiteral("Loop Idle")));
        EXPECT_FALSE(text.contains(QStringLiteral("Kit Set")));
        // Sales without cost: no margin.
        EXPECT_TRUE(line(text, QStringLiteral("ZI000001")).endsWith(QStringLiteral("***"))) << text.toStdString();
        // The child's line under its parent.
        EXPECT_TRUE(line(pages[0], QStringLiteral("ZI000002")).endsWith(QStringLiteral("60.00 %")));
        // The credit's cost follows its negative quantity.
        EXPECT_TRUE(line(text, QStringLiteral("ZC000003")).contains(width == 137 ? QStringLiteral("-10.00 -10.00 -2.00 0.00")
                                                                                  : QStringLiteral("-10.00 -2.00 0.00")));
        // indexOf gives -1 for a missing text, so the chain of comparisons below proves both that
        // all three totals are present and that the item total follows the salespeople's.
        const qsizetype ana = pages[0].indexOf(QStringLiteral("Total for : Ana Rewi (2)"));
        const qsizetype ben = pages[0].indexOf(QStringLiteral("Total for : Ben Tui (1)"));
        const qsizetype itemTotal = pages[0].indexOf(QStringLiteral("Total for : ZS1 - Berber Sand (3)"));
        EXPECT_GE(ana, 0) << text.toStdString();
        EXPECT_GT(ben, ana);
        EXPECT_GT(itemTotal, ben);
        // The parent's page has three lines, the child's own page one and the sheet's one, which
        // makes 5. The child's invoice is therefore counted twice, although only four different
        // documents are listed.
        EXPECT_TRUE(text.contains(QStringLiteral("Grand Total (5)")));
    }
    // The item pick offers what the report lists: no kit, no type 8.
    auto form = dialog<TfrmItemsSales>();
    // Runs the item list's own statement as it stands, without setting any parameter, to see what
    // the user could pick.
    db::Query offered(con, form->rptItems->SQL().join(QLatin1Char('\n')));
    offered.open();
    QStringList items;
    for (; !offered.eof(); offered.next())
        items << offered[QStringLiteral("ITEM")].asString().trimmed();
    EXPECT_TRUE(items.contains(QStringLiteral("ZS1")));
    EXPECT_FALSE(items.contains(QStringLiteral("ZK1")));
    EXPECT_FALSE(items.contains(QStringLiteral("ZT8")));
    // One picked item, its key bound.
    form->rptItems->SetAllChecked(false);
    form->rptItems->AddItem(QStringLiteral("Sheet Grey"), QStringLiteral("ZS3"));
    // The picked key must not appear in the statement's text. The report made next then shows that
    // the pick still reached the query.
    const TReportSql sql = form->Statement();
    EXPECT_FALSE(sql.Text().contains(QStringLiteral("ZS3")));
    const QString text = reportText(*form);
    EXPECT_TRUE(text.contains(QStringLiteral("Item : ZS3 - Sheet Grey")));
    EXPECT_FALSE(text.contains(QStringLiteral("Berber Sand")));
}

// The dialogs' dates are left as they open. Paid rows are expected to be held to that range by
// their last payment, and unpaid rows to ignore it.
TEST_F(SalesReports, CommissionsListUnpaidRowsWhateverTheDatesAndPaidOnesByTheirLastPayment)
{
    const QDate today = QDate::currentDate();
    struct Row {
        const char *salesman, *number;
        bool paid;
        QDate lastPaid;
        bool listed;
    };
    // The first row is unpaid with a payment three years back and the fourth has no date at all,
    // yet both are listed. Of the paid rows, today's is listed and the one from two years ago is
    // not.
    const Row rows[] = {
        {"Ana Rewi", "ZN000001", false, today.addYears(-3), true},
        {"Ana Rewi", "ZN000002", true, today, true},
        {"Ben Tui", "ZN000003", true, today.addYears(-2), false},
        {"Ben Tui", "ZN000004", false, {}, true},
    };
    // Every row has the same amounts, and the paid flag moves the 8.00 between the balance and the
    // last payment. An invalid date is stored as NULL.
    for (const Row &r : rows)
        con->execute(QStringLiteral("INSERT INTO Commissn (SalesMan, ID, Number, DocType, Amount, Cost, Commission, Bal, "
                                    "LastAmt, LastPaid, Paid) VALUES (:S, '  Z901', :N, 'I', :A, :C, :M, :B, :L, :D, :P)"),
                     {{QStringLiteral("S"), QLatin1String(r.salesman)},
                      {QStringLiteral("N"), QLatin1String(r.number)},
                      {QStringLiteral("A"), money(200)},
                      {QStringLiteral("C"), money(120)},
                      {QStringLiteral("M"), money(8)},
                      {QStringLiteral("B"), money(r.paid ? 0 : 8)},
                      {QStringLiteral("L"), money(r.paid ? 8 : 0)},
                      {QStringLiteral("D"), r.lastPaid.isValid() ? QVariant(r.lastPaid) : QVariant()},
                      {QStringLiteral("P"), r.paid}});
    // The width is the one before the type column is widened, and the check below adds the
    // difference. The total line is that of the first salesperson, who has one unpaid and one paid
    // row.
    struct Case {
        const char *unit;
        Maker make;
        const char *user;
        int width;
        const char *anaTotal;
    };
    // Two rows give 2 x 200 = 400.00, 2 x 120 = 240.00 and 2 x 8 = 16.00. The two amounts of 8.00
    // are the unpaid row's balance and the paid row's last payment. PLAIN loses the 240.00 and
    // with it 13 characters of width, while the summary has no cost total even for COSTS.
    const Case cases[] = {
        {"detail", maker<TfrmCommRptDet>(), "COSTS", 122, "Total for Ana Rewi 400.00 240.00 16.00 8.00 8.00"},
        {"detail", maker<TfrmCommRptDet>(), "PLAIN", 109, "Total for Ana Rewi 400.00 16.00 8.00 8.00"},
        {"summary", maker<TfrmCommRptSumm>(), "COSTS", 96, "Total for Ana Rewi 400.00 16.00 8.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.user);
        auto form = c.make(con, c.user);
        // The type column is widened to hold its letter.
        EXPECT_EQ(form->Writer().ReportWidth, c.width + TKvoReport::CodeWidth(1) - 1);
        const QString text = reportText(*form);
        // Only the digits are searched for, so "ZN000001" is looked up as "000001". The row left
        // out is checked as well as those listed.
        for (const Row &r : rows)
            EXPECT_EQ(text.contains(QLatin1String(r.number).mid(2)), r.listed) << r.number << text.toStdString();
        EXPECT_EQ(line(text, QStringLiteral("Total for Ana Rewi")), QLatin1String(c.anaTotal));
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        // One page for each salesperson. The second still gets a page although one of that
        // person's two rows is left out, and the grand total shares that last page.
        ASSERT_EQ(pages.size(), 2);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Salesperson : Ana Rewi")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Salesperson : Ben Tui")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Grand Total")));
    }
    // One salesperson picked: only that one's rows, paid and unpaid.
    auto form = dialog<TfrmCommRptDet>();
    form->rptSalesPerson->SetAllChecked(false);
    form->rptSalesPerson->AddItem(QStringLiteral("Ben Tui"), QStringLiteral("Ben Tui"));
    // Picking one salesperson must keep the other's rows out entirely, while the unpaid row
    // without a date still appears.
    const QString text = reportText(*form);
    EXPECT_FALSE(text.contains(QStringLiteral("Ana Rewi")));
    EXPECT_TRUE(text.contains(QStringLiteral("N000004")));
}

} // namespace
