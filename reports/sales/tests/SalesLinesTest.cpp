// The one-level sales details by department and salesperson and the posted
// sales report with its payments, read back from the PDF they make.
#include "ReportUnitTest.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/SalesLineReports.h"
#include "zarn/reports/ZarnReports.h"
#include "zarn/test/Artifacts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

// Texts compared as standard strings, so that a failure prints them.
#define EXPECT_QEQ(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

namespace salesLinesTest {

// Drives the report dialogs against a test database: each test writes its documents, lines and
// payments through the helpers, makes a form for a named user whose rights decide the cost column,
// and compares the text read back from the PDF or the writer's own lines. Refusals do not reach a
// message box; the handler set in SetUp collects them for refusedWith. Rows must be written before
// the form's report is made, since the text holds what the tables held at that moment.
class SalesLines : public ReportUnitTest {
protected:
    // The base fixture goes first because the connection used below comes from it. The old
    // documents are cleared before any are written, since the tests compare exact line counts and
    // grand totals that a leftover document would change.
    void SetUp() override
    {
        ReportUnitTest::SetUp();
        // The handler captures this fixture, so it may only stay installed while the fixture
        // lives. The one it replaces is kept for TearDown to put back.
        kept = SetShowZarnExceptionHandler([this](const EZarnException &e) { refusals.push_back(e); });
        clearDocuments();
        // COSTS holds rights 3 and 4, BUFFER right 3 only, PLAIN neither.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 971), ('BUFFER', 972)"));
        con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (971, 'QX', 3), (971, 'QX', 4), "
                                    "(972, 'QX', 3)"));
        // One salesperson to each department, so both detail reports split the same documents into
        // the same groups and can share one set of expected figures. A salesperson missing from
        // this table has no department.
        con->execute(QStringLiteral("INSERT INTO SALESMEN (SALESMAN, DEPARTMENT) VALUES ('Ana Zed', 'Zretail'), "
                                    "('Bo Yee', 'Ztrade')"));
        // The two leading blanks belong to the customer code. header and payment write the same
        // padded text, and the three must stay equal for the name and the payments to be found.
        customer(QStringLiteral("  Z901"), QStringLiteral("Rimu Homes"));
        // ZA1 is the ordinary item and ZK1, of type 6, the kit whose lines the detail reports
        // leave out. Tests also use ZGONE, which has no row here on purpose.
        for (const auto &[code, type] : {std::pair{"ZA1", 0}, std::pair{"ZK1", 6}})
            con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, [Desc]) VALUES (:I, :T, :I)"),
                         {{QStringLiteral("I"), QLatin1String(code)}, {QStringLiteral("T"), type}});
    }
    // Restores the earlier handler before this fixture is destroyed, as the installed one would
    // otherwise point at a dead object.
    void TearDown() override { SetShowZarnExceptionHandler(kept); }

    // A document of today for the customer.
    void header(const QString &type, const QString &number, double subTotal, const QVariantMap &more = {})
    {
        // These are only defaults. The loop below inserts the caller's values under the same keys,
        // and insert replaces, so posted(...) turns POSTED to true while the rest stay as they
        // are.
        QVariantMap h{{QStringLiteral("SALESMAN"), QStringLiteral("Ana Zed")},
                      {QStringLiteral("POSTED"), false},
                      {QStringLiteral("COMPLETE"), false}};
        for (auto it = more.begin(); it != more.end(); ++it)
            h.insert(it.key(), it.value());
        document(type, number, QStringLiteral("  Z901"), subTotal, h);
    }

    // One document line as the tests write it: quantities first, then the price and cost of a
    // single unit. The reports multiply these, so {"ZA1", 2, 2, 50, 20} prints an amount of 100.00
    // and a cost of 40.00.
    struct Line {
        const char *item;
        double ship, order, price, cost;
    };
    // Adds lines to a document that header has written under the same type and number. Neither the
    // document's subtotal nor its cost is worked out from them, so a test that compares both must
    // pass figures that agree.
    void lines(const QString &type, const QString &number, std::initializer_list<Line> ls)
    {
        // The cost goes into both Cost and SalesCost, so the detail figures do not depend on which
        // of the two a user is shown. The record number runs on across documents and does not
        // restart, which keeps it unique within a test.
        for (const Line &l : ls)
            con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, Item, [Desc], QtyShip, QtyOrder, "
                                        "Price, Cost, SalesCost) VALUES (:T, :N, :R, :I, :D, :S, :O, :P, :C, :C)"),
                         {{QStringLiteral("T"), type},
                          {QStringLiteral("N"), number},
                          {QStringLiteral("R"), ++record},
                          {QStringLiteral("I"), QLatin1String(l.item)},
                          {QStringLiteral("D"), QLatin1String(l.item) + QStringLiteral(" line")},
                          {QStringLiteral("S"), money(l.ship)},
                          {QStringLiteral("O"), money(l.order)},
                          {QStringLiteral("P"), money(l.price)},
                          {QStringLiteral("C"), money(l.cost)}});
    }

    // Adds a receivables row for the fixture's customer. Whether it counts as a payment depends on
    // its type and invoice number: PA and CR rows are summed in the posted sales report, an IN row
    // is not. The amount is stored with the sign given, so one against a credit is passed as
    // negative.
    void payment(const QString &type, const QString &invoice, double amount, const QDate &day)
    {
        con->execute(QStringLiteral("INSERT INTO AR (ID, Reference, Type, InvNo, [Date], Amt, Bal) "
                                    "VALUES ('  Z901', 'ZREF', :T, :N, :D, :A, 0)"),
                     {{QStringLiteral("T"), type},
                      {QStringLiteral("N"), invoice},
                      {QStringLiteral("D"), day},
                      {QStringLiteral("A"), money(amount)}});
    }

    // Makes either detail dialog behind their common base, so one test body can run over both. The
    // user's name is what selects the rights set up in LEVELS and LISTS.
    std::unique_ptr<TOneLevelDetailDialog> detail(TOneLevelDetailDialog::TKind kind, const char *user)
    {
        if (kind == TOneLevelDetailDialog::TKind::Department)
            return TZarnReportBase::Create<TfrmSalesByDepartment>(con, nullptr, QLatin1String(user));
        return TZarnReportBase::Create<TfrmSalesBySalesperson>(con, nullptr, QLatin1String(user));
    }

    // The lines holding `needle`, blanks squeezed before they are searched.
    static QStringList simpleLines(const QString &text, const QString &needle)
    {
        QStringList found;
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.simplified().contains(needle))
                found << line.simplified();
        return found;
    }
    // Gives the line only when exactly one holds the needle. Otherwise it gives a text such as "<2
    // lines>", which equals no expected line, so a missing or repeated line fails the comparison
    // and the message tells how many were found.
    static QString oneLine(const QString &text, const QString &needle)
    {
        const QStringList found = simpleLines(text, needle);
        return found.size() == 1 ? found[0].simplified() : QStringLiteral("<%1 lines>").arg(found.size());
    }

    // The writer's lines as texts: a column line its texts joined by "|".
    static QStringList writerLines(TZarnReportBase &form)
    {
        QStringList out;
        const TKvoReport_Package &r = form.Writer();
        for (int i = 0; i < r.LineCount(); ++i) {
            const TRptLine &l = r.Line(i);
            out << (l.kind == TLineType::liSeparators ? QStringLiteral("<rule>") : l.texts.join(QLatin1Char('|')));
        }
        return out;
    }

    // Presses OK with the given dates and expects exactly one refusal with this number and these
    // inserted values. The form must really be a TZarnReportUnit, as the cast is unchecked.
    // Callers pass a temporary form, which lives until the call returns, so each refusal starts
    // from a fresh dialog.
    void refusedWith(TZarnReportBase &form, const QDate &start, const QDate &end, int number, QList<int> inserted)
    {
        auto &unit = static_cast<TZarnReportUnit &>(form);
        // Emptied first so that the single entry expected below can only come from this press.
        refusals.clear();
        // The dates go into both the user's record and the two edits, in the format the edits use,
        // so the record and the screen agree whichever of them the check reads.
        unit.tblUser_->fieldByName(QStringLiteral("START")).setAsDate(start);
        unit.tblUser_->fieldByName(QStringLiteral("END")).setAsDate(end);
        unit.rptDateRange->edStart->setText(start.toString(unit.rptDateRange->EditFormat()));
        unit.rptDateRange->edEnd->setText(end.toString(unit.rptDateRange->EditFormat()));
        EXPECT_FALSE(unit.PressOK());
        // The entry is read right after this, so an empty list has to stop here. The assertion
        // leaves only this helper; the calling test goes on.
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0].number(), number);
        EXPECT_EQ(refusals[0].inserted(), inserted);
    }

    // Formats through the database layer instead of a fixed pattern, so the expected lines follow
    // the same date format as the values the reports print.
    static QString shortDate(const QDate &day)
    {
        return db::formatValue(db::FieldType::Date, QVariant(day), {});
    }

    // Filled by the handler from SetUp and emptied by refusedWith before each press.
    std::vector<EZarnException> refusals;
    ZarnExceptionHandler kept;
    // The last record number used by lines. It starts at 0 for each test, since the framework
    // builds a new fixture for each.
    int record = 0;
};

using TDetailKind = TOneLevelDetailDialog::TKind;

// What differs between the two detail reports when they print the same documents: heading is the
// line above a group, group the name inside its total line.
struct DetailMember {
    TDetailKind kind;
    const char *title, *heading, *group, *profitCaption;
};

// Both rows describe the same group of documents, since Ana Zed is the one salesperson in Zretail.
// That is why the figures below are shared and only the texts are listed here.
const DetailMember detailMembers[] = {
    {TDetailKind::Department, "Department Detail Report", "Department : Zretail", "Zretail", "Profit (excl)"},
    {TDetailKind::Salesperson, "Salesperson Detail Report", "Salesperson : Ana Zed", "Ana Zed", "Profit (excl)"},
};

// Checks the layout and the arithmetic of both detail reports, once with the cost column and once
// without. Margins are profit over amount, and "*****" stands where the amount or the cost is
// zero.
TEST_F(SalesLines, EachDetailPrintsADocumentsLinesOnceWithAnUnlabelledTotalAndCountsLinesInItsGroup)
{
    // Three accepted lines each (a missing item among them) and a kit line
    // that never prints.
    header(QStringLiteral("I"), QStringLiteral("ZI000071"), 130);
    // The accepted lines give amounts 100 + 30 + 0 = 130 and costs 40 + 0 + 10 = 50, so the profit
    // is 80 and the margin 80 / 130 = 61.54. The kit's 999 would show at once in these totals if
    // it were let in.
    lines(QStringLiteral("I"), QStringLiteral("ZI000071"),
          {{"ZA1", 2, 2, 50, 20}, {"ZK1", 1, 1, 999, 1}, {"ZGONE", 1, 1, 30, 0}, {"ZA1", 1, 1, 0, 10}});
    header(QStringLiteral("I"), QStringLiteral("ZI000072"), 100);
    // Amounts 100 + 100 + 5 = 205 and costs 40 + 95 + 1 = 136 leave 69, a margin of 33.66. With
    // the first document the group comes to 335, 186 and 149, a margin of 44.48 over six lines.
    lines(QStringLiteral("I"), QStringLiteral("ZI000072"), {{"ZA1", 1, 1, 100, 40}, {"ZA1", 1, 1, 100, 95}, {"ZA1", 1, 1, 5, 1}});
    // A document of only a kit line prints nothing and counts not.
    header(QStringLiteral("I"), QStringLiteral("ZI000073"), 10);
    lines(QStringLiteral("I"), QStringLiteral("ZI000073"), {{"ZK1", 1, 1, 10, 1}});
    for (const DetailMember &m : detailMembers) {
        SCOPED_TRACE(m.title);
        // The width tells the two layouts apart: without the rights to costs the report is 13
        // narrower, and the cost column is missing from every expected line below.
        for (const auto &[user, width] : {std::pair{"COSTS", 139}, std::pair{"PLAIN", 126}}) {
            SCOPED_TRACE(user);
            const bool costs = width == 139;
            // The blank belongs to the cost, so that for the user without the column the whole
            // piece vanishes and the expected line is left with single blanks.
            const auto c = [costs](const char *cost) { return costs ? QLatin1Char(' ') + QLatin1String(cost) : QString(); };
            auto form = detail(m.kind, user);
            EXPECT_EQ(form->Writer().ReportWidth, width);
            const QString text = reportText(*form);
            EXPECT_TRUE(text.contains(QLatin1String(m.title))) << text.toStdString();
            EXPECT_EQ(linesWith(text, QLatin1String(m.heading)).size(), 1u) << text.toStdString();
            EXPECT_EQ(linesWith(text, QLatin1String(m.profitCaption)).size(), 1u);
            // The document number, type and date print on the first line only. Finding one line
            // for a document with three printed lines proves it, and 2 x 50 less 2 x 20 gives the
            // 60.00 and its margin.
            EXPECT_QEQ(oneLine(text, QStringLiteral("ZI000071")),
                      QStringLiteral("ZI000071 I %1 ZA1 ZA1 line 2.00 100.00%2 60.00 60.00")
                          .arg(shortDate(QDate::currentDate()), c("40.00")));
            // An item missing from ITEM still prints, with the description stored on the line. Its
            // cost is zero, so the margin is masked although the profit is 30.00.
            EXPECT_QEQ(oneLine(text, QStringLiteral("ZGONE")), QStringLiteral("ZGONE ZGONE line 1.00 30.00%1 30.00 *****").arg(c("0.00")));
            EXPECT_TRUE(linesWith(text, QStringLiteral("ZK1")).isEmpty()) << text.toStdString();
            EXPECT_TRUE(linesWith(text, QStringLiteral("ZI000073")).isEmpty()) << text.toStdString();
            // Two from the first document and three from the second.
            EXPECT_EQ(linesWith(text, QStringLiteral("ZA1 line")).size(), 5u);
            EXPECT_EQ(simpleLines(text, QStringLiteral("ZA1 line 1.00 0.00")).size(), 1u) << text.toStdString();
            // A zero amount cannot be divided by, so the margin is masked while the profit still
            // shows the cost of 10 as a loss.
            EXPECT_TRUE(oneLine(text, QStringLiteral("ZA1 line 1.00 0.00")).endsWith(QStringLiteral("-10.00 *****")));
            // The document totals: unlabelled, then a blank line.
            const QStringList w = writerLines(*form);
            const QString docTotal = costs ? QStringLiteral("|130.00|50.00|80.00|61.54")
                                           : QStringLiteral("|130.00|80.00|61.54");
            const auto at = w.indexOf(docTotal);
            // At least 1, not 0, because the line before the total is read next.
            ASSERT_GE(at, 1) << w.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(w[at - 1], QStringLiteral("<rule>"));
            EXPECT_EQ(w[at + 1], QString());
            EXPECT_TRUE(w.contains(costs ? QStringLiteral("|205.00|136.00|69.00|33.66") : QStringLiteral("|205.00|69.00|33.66")));
            // Only the salesperson report keeps a blank line between the
            // last group total and the grand total's rule.
            const auto group = w.indexOf(QRegularExpression(QStringLiteral("^Total for : .*\\(6\\)\\|.*")));
            ASSERT_GE(group, 0) << w.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(w[group + 1], m.kind == TDetailKind::Salesperson ? QString() : QStringLiteral("<rule>"));
            EXPECT_QEQ(oneLine(text, QStringLiteral("Total for :")),
                      QStringLiteral("Total for : %1 (6) 335.00%2 149.00 44.48").arg(QLatin1String(m.group), c("186.00")));
            // Equal to the group's figures, as the documents of this test belong to a single
            // group.
            EXPECT_QEQ(oneLine(text, QStringLiteral("Grand Total")),
                      QStringLiteral("Grand Total (6) 335.00%1 149.00 44.48").arg(c("186.00")));
        }
    }
}

// A quote has shipped nothing, so its amounts must come from the ordered quantity. The two reports
// also differ in how they treat an unknown salesperson and in how wide they write a margin.
TEST_F(SalesLines, TheDetailsValueQuotesOnTheOrderedQuantityAndMarkZeroAmountsInTheMembersMask)
{
    header(QStringLiteral("Q"), QStringLiteral("ZQ000074"), 0);
    // 3 x 20 = 60 against 3 x 19 = 57 leaves 3.00, a margin of 5.00. The second line, 2 x 10 at no
    // cost, has its margin masked. With the shipped quantity of 0 both amounts would be zero.
    lines(QStringLiteral("Q"), QStringLiteral("ZQ000074"), {{"ZA1", 0, 3, 20, 19}, {"ZA1", 0, 2, 10, 0}});
    // A salesperson without a row of their own: only the department
    // report leaves the document out.
    header(QStringLiteral("Q"), QStringLiteral("ZQ000075"), 0, {{QStringLiteral("SALESMAN"), QStringLiteral("Nobody")}});
    lines(QStringLiteral("Q"), QStringLiteral("ZQ000075"), {{"ZA1", 0, 1, 10, 5}});
    // What sets the two reports apart here: the text of a five per cent margin and whether the
    // quote by Nobody is listed.
    struct Case {
        TDetailKind kind;
        const char *margin;
        bool nobody;
    };
    for (const Case &k : {Case{TDetailKind::Department, "5.00", false}, Case{TDetailKind::Salesperson, " 5.00", true}}) {
        auto form = detail(k.kind, "COSTS");
        // The second document type selects quotes; it has to be chosen before the report is made.
        form->rptDocType->Button(1)->click();
        const QString text = reportText(*form);
        EXPECT_TRUE(oneLine(text, QStringLiteral("ZQ000074")).endsWith(QStringLiteral("3.00 60.00 57.00 3.00 5.00")))
            << text.toStdString();
        EXPECT_TRUE(oneLine(text, QStringLiteral("2.00 20.00")).endsWith(QStringLiteral("20.00 0.00 20.00 *****")));
        EXPECT_EQ(linesWith(text, QStringLiteral("ZQ000075")).size(), k.nobody ? 1u : 0u) << text.toStdString();
        // The masks differ only in a leading blank, which the squeezed lines above cannot show, so
        // the margin text is asked for directly: (100 - 95) / 100 gives "5.00" for the department
        // and " 5.00" for the salesperson.
        EXPECT_EQ(OneLevelMarginText(k.kind == TDetailKind::Department ? TOneLevelSummaryDialog::TKind::Department
                                                                       : TOneLevelSummaryDialog::TKind::Salesperson,
                                     db::Money(100), db::Money(95)),
                  QLatin1String(k.margin));
    }
}

// Follows the dialogs through a change of document type and back, then checks the refused dates,
// the registration of the three reports and the names of their stored defaults.
TEST_F(SalesLines, TheDetailDialogsFollowTheDocumentTypeRefuseZeroDatesAndAreRegistered)
{
    for (const DetailMember &m : detailMembers) {
        SCOPED_TRACE(m.title);
        auto form = detail(m.kind, "COSTS");
        // The posted status is moved off its first choice beforehand, so that the reset to 0 after
        // the next click can be seen.
        form->rptPostedStatus->Button(2)->click();
        EXPECT_FALSE(form->rptOptions->isHidden());
        form->rptDocType->Button(2)->click();
        EXPECT_EQ(form->rptPostedStatus->ItemIndex(), 0);
        EXPECT_FALSE(form->rptPostedStatus->isEnabled());
        EXPECT_TRUE(form->rptOptions->isHidden());
        EXPECT_TRUE(form->rptDateType->Button(2)->isHidden());
        // Going back to the first document type brings the third date choice back; the date type
        // itself stands at its first choice.
        form->rptDocType->Button(0)->click();
        EXPECT_FALSE(form->rptDateType->Button(2)->isHidden());
        EXPECT_EQ(form->rptDateType->ItemIndex(), 0);
        EXPECT_TRUE(form->pnlButtons->OKEnabled());
        // The list is unchecked and emptied, then its change handler is called by hand so that the
        // form looks at it again. With no group to report on, OK must be disabled.
        form->GroupList->SetAllChecked(false);
        form->GroupList->Clear();
        form->GroupList->OnChange(form->GroupList);
        EXPECT_FALSE(form->pnlButtons->OKEnabled());

        // 30 December 1899 is day zero of the OLE date count and stands here for a date that was
        // not filled in. A zero start is refused with 32 and a zero end with 33, both under 6042;
        // an end before the start gives 6007.
        const QDate zero(1899, 12, 30), today = QDate::currentDate();
        refusedWith(*detail(m.kind, "COSTS"), zero, today, 6042, {32});
        refusedWith(*detail(m.kind, "COSTS"), today, zero, 6042, {33});
        refusedWith(*detail(m.kind, "COSTS"), today, today.addDays(-1), 6007, {4, 4});
    }
    // Cleared before installing, so that the entries found below come from this call and not from
    // an earlier one.
    ClearReportRegistrations();
    InstallReportUnits();
    for (const auto &[entry, cat] : {std::pair{"Department Detail Report", TZarnReportCat::rcOE},
                                     std::pair{"Salesperson Detail Report", TZarnReportCat::rcOE},
                                     std::pair{"Posted Sales", TZarnReportCat::rcShared}}) {
        SCOPED_TRACE(entry);
        EXPECT_TRUE(ReportAvailable(QLatin1String(entry)));
        const auto info = FindReportEntry(QLatin1String(entry));
        // The entry is read through on the next line, so a missing one has to stop the test here.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->ReportCat, cat);
    }
    // Lists the names in the order a form's static function adds them, without making the form.
    const auto names = [](void (*fill)(TDefaultList &)) {
        TDefaultList defaults;
        fill(defaults);
        QStringList n;
        for (int i = 0; i < defaults.Count(); ++i)
            n << defaults.List(i).Name;
        return n;
    };
    // From the sixth name to the end, so a default added, dropped or moved after the first five
    // fails the comparison.
    EXPECT_EQ(names(&TfrmSalesByDepartment::GetReportDefaults).mid(5),
              (QStringList{QStringLiteral("rptDepartment"), QStringLiteral("rptOrder"), QStringLiteral("rptEntity")}));
    EXPECT_EQ(names(&TfrmSalesBySalesperson::GetReportDefaults).mid(5),
              (QStringList{QStringLiteral("rptSalesPerson"), QStringLiteral("rptOrder"), QStringLiteral("rptEntity")}));
    EXPECT_EQ(names(&TfrmPostedSales::GetReportDefaults).last(), QStringLiteral("rptEntity"));
}

// Checks each figure of the posted sales report: the total is the subtotal plus GST, the balance
// the total less the payments, and the last payment the latest of their dates.
TEST_F(SalesLines, PostedSalesShowEachInvoicesPaymentsBalanceAndLastPaymentAPagePerSalesperson)
{
    const QDate today = QDate::currentDate();
    // The cost goes into both cost fields, so at first users with either right see the same
    // figure. The two are set apart only near the end of the test.
    const auto posted = [](double gst, double cost, double commission, const char *salesman = "Ana Zed") {
        return QVariantMap{{QStringLiteral("POSTED"), true},
                           {QStringLiteral("FEDTAX"), money(gst)},
                           {QStringLiteral("COST"), money(cost)},
                           {QStringLiteral("SALESCOST"), money(cost)},
                           {QStringLiteral("SALESCOMIS"), money(commission)},
                           {QStringLiteral("SALESMAN"), QLatin1String(salesman)}};
    };
    // 100 + 10 GST = 110, less payments of 40 and 60, leaves 10. The later payment is yesterday's,
    // so that is the date expected on the line.
    header(QStringLiteral("I"), QStringLiteral("ZI000081"), 100, posted(10, 50, 5));
    payment(QStringLiteral("PA"), QStringLiteral("ZI000081"), 40, today.addDays(-3));
    payment(QStringLiteral("CR"), QStringLiteral("ZI000081"), 60, today.addDays(-1));
    // Neither an invoice's own row nor another invoice's payment counts.
    payment(QStringLiteral("IN"), QStringLiteral("ZI000081"), 110, today.addDays(-5));
    payment(QStringLiteral("PA"), QStringLiteral("ZI000099"), 7, today);
    // An invoice without payments: the paid and last payment columns stay empty, so its full
    // 220.00 appears twice in a row, as total and as balance.
    header(QStringLiteral("I"), QStringLiteral("ZI000082"), 200, posted(20, 50, 8));
    // A credit carries negative amounts throughout. Its payment of -55 settles the total of -50 -
    // 5, which leaves a balance of 0.00.
    header(QStringLiteral("C"), QStringLiteral("ZC000083"), -50, posted(-5, -20, 0, "Bo Yee"));
    payment(QStringLiteral("CR"), QStringLiteral("ZC000083"), -55, today);
    // Never listed: unposted, a quote, an order.
    header(QStringLiteral("I"), QStringLiteral("ZI000084"), 70);
    header(QStringLiteral("Q"), QStringLiteral("ZQ000085"), 70, posted(0, 0, 0));
    header(QStringLiteral("O"), QStringLiteral("ZO000086"), 70, posted(0, 0, 0));
    const QString day = shortDate(today);
    for (const auto &[user, width] : {std::pair{"COSTS", 188}, std::pair{"PLAIN", 175}}) {
        SCOPED_TRACE(user);
        const bool costs = width == 188;
        const auto c = [costs](const char *cost) { return costs ? QLatin1Char(' ') + QLatin1String(cost) : QString(); };
        auto form = TZarnReportBase::Create<TfrmPostedSales>(con, nullptr, QLatin1String(user));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Posted Sales"));
        EXPECT_EQ(form->Writer().ReportWidth, width);
        EXPECT_EQ(form->Writer().Orientation(), TKvoReportOrientation::roLandscape);
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Posted Sales."))) << text.toStdString();
        EXPECT_QEQ(oneLine(text, QStringLiteral("ZI000081")),
                  QStringLiteral("ZI000081 I Rimu Homes %1 100.00 110.00 100.00 10.00 %2 10.00%3 50.00 50.00 5.00")
                      .arg(day, shortDate(today.addDays(-1)), c("50.00")));
        EXPECT_QEQ(oneLine(text, QStringLiteral("ZI000082")),
                  QStringLiteral("ZI000082 I Rimu Homes %1 200.00 220.00 220.00 20.00%2 150.00 75.00 8.00").arg(day, c("50.00")));
        EXPECT_QEQ(oneLine(text, QStringLiteral("ZC000083")),
                  QStringLiteral("ZC000083 C Rimu Homes %1 -50.00 -55.00 -55.00 0.00 %1 -5.00%2 -30.00 -60.00 0.00")
                      .arg(day, c("-20.00")));
        for (const char *never : {"ZI000084", "ZQ000085", "ZO000086"})
            EXPECT_TRUE(linesWith(text, QLatin1String(never)).isEmpty()) << never;
        // The margin of a total from the summed price and cost, not averaged.
        EXPECT_QEQ(oneLine(text, QStringLiteral("Totals For : Ana Zed")),
                  QStringLiteral("Totals For : Ana Zed (2) 300.00 330.00 100.00 230.00 30.00%1 200.00 66.67 13.00").arg(c("100.00")));
        // The credit is taken off: 100 + 200 - 50 = 250 and costs 50 + 50 - 20 = 80, so the profit
        // is 170 and the margin 68.00. Payments are 100 - 55 = 45.
        EXPECT_QEQ(oneLine(text, QStringLiteral("Grand Total")),
                  QStringLiteral("Grand Total 250.00 275.00 45.00 230.00 25.00%1 170.00 68.00 13.00").arg(c("80.00")));
        // Each salesperson on a page of their own.
        const QStringList pages = text.split(QLatin1Char('\f'));
        ASSERT_GE(pages.size(), 2);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Salesperson : Ana Zed")));
        EXPECT_FALSE(pages[0].contains(QStringLiteral("Bo Yee")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Salesperson : Bo Yee")));
        // The grand total's double rule under the four totals and GST to commission.
        const TKvoReport_Package &r = form->Writer();
        QString rule;
        // Each rule overwrites the one before, so the last in the report remains, which is the
        // grand total's. Its gap is the last payment date, and the cost column adds the fifth mark
        // on the right.
        for (int i = 0; i < r.LineCount(); ++i)
            if (r.Line(i).kind == TLineType::liSeparators)
                rule = r.Line(i).texts.join(QString());
        EXPECT_EQ(rule, costs ? QStringLiteral("    ==== =====") : QStringLiteral("    ==== ===="));
    }
    // Without right 4 the sales cost is shown and the margins follow it.
    con->execute(QStringLiteral("UPDATE OE SET SALESCOST = :C WHERE NUMBER = 'ZI000082'"), {{QStringLiteral("C"), money(80)}});
    for (const auto &[user, cost] : {std::pair{"BUFFER", "80.00 120.00 60.00"}, std::pair{"COSTS", "50.00 150.00 75.00"}}) {
        SCOPED_TRACE(user);
        auto form = TZarnReportBase::Create<TfrmPostedSales>(con, nullptr, QLatin1String(user));
        const QString text = reportText(*form);
        EXPECT_TRUE(oneLine(text, QStringLiteral("ZI000082")).endsWith(QLatin1String(cost) + QStringLiteral(" 8.00")))
            << text.toStdString();
        // The report names the kind of cost it shows. The first letter of the user is enough to
        // tell the two cases apart.
        EXPECT_TRUE(oneLine(text, QStringLiteral("Costs :")).endsWith(QLatin1String(*user == 'B' ? "Buffered" : "True")))
            << text.toStdString();
    }
}

// Covers the three ways a run ends without a report: dates refused, no data in the range, and
// Cancel.
TEST_F(SalesLines, PostedSalesRefuseBadDatesFilterOnTheChosenDateAndCancelEndsTheRunAsAborted)
{
    const QDate today = QDate::currentDate();
    // Dated today but required a year ago, so the date type chosen decides whether the default
    // range finds it.
    header(QStringLiteral("I"), QStringLiteral("ZI000091"), 100,
           {{QStringLiteral("POSTED"), true}, {QStringLiteral("REQDDATE"), today.addYears(-1)}});
    const QDate zero(1899, 12, 30);
    refusedWith(*TZarnReportBase::Create<TfrmPostedSales>(con, nullptr, QStringLiteral("COSTS")), zero, today, 6042, {32});
    refusedWith(*TZarnReportBase::Create<TfrmPostedSales>(con, nullptr, QStringLiteral("COSTS")), today,
                today.addDays(-1), 6007, {4, 4});

    auto form = TZarnReportBase::Create<TfrmPostedSales>(con, nullptr, QStringLiteral("COSTS"));
    // Cut to the number's length; if the invoice were missing, the "<0 lines>" text would be
    // compared instead and fail.
    EXPECT_QEQ(oneLine(reportText(*form), QStringLiteral("ZI000091")).left(8), QStringLiteral("ZI000091"));
    form->rptDateType->Button(2)->click();
    EXPECT_TRUE(reportText(*form).isEmpty());
    EXPECT_EQ(form->Writer().Result, TReportResults::rrNoData);

    // Back to the date that finds the invoice, since the run needs data to be cancelled instead of
    // ending as empty.
    form->rptDateType->Button(0)->click();
    // Cancel pressed as soon as the working box shows.
    bool pressed = false;
    QTimer press;
    // An interval of 0 fires whenever events are handled. DoReport does not return until the run
    // is over, so the press has to come from the events it handles meanwhile.
    press.setInterval(0);
    QObject::connect(&press, &QTimer::timeout, [&] {
        // The flag limits this to one press, as the timer keeps firing while the box is closing.
        if (TfrmWorking *box = WorkingBox(); box && !pressed) {
            box->bbnCancel->click();
            pressed = true;
        }
    });
    press.start();
    EXPECT_FALSE(form->Writer().DoReport(70, 0));
    EXPECT_TRUE(pressed);
    EXPECT_EQ(form->Writer().Result, TReportResults::rrAborted);
    // The box must be gone after an aborted run too, not only after a finished one.
    EXPECT_EQ(WorkingBox(), nullptr);
}

// Renders each dialog to a picture and checks its caption and that the named controls show.
TEST_F(SalesLines, ThePostedSalesAndDetailDialogsShowTheirControlsWhenRendered)
{
    auto posted = TZarnReportBase::Create<TfrmPostedSales>(con, nullptr, QStringLiteral("COSTS"));
    auto department = TZarnReportBase::Create<TfrmSalesByDepartment>(con, nullptr, QStringLiteral("COSTS"));
    auto salesperson = TZarnReportBase::Create<TfrmSalesBySalesperson>(con, nullptr, QStringLiteral("COSTS"));
    // Only borrows the dialog; the three owners above outlive the table.
    struct Case {
        QDialog *form;
        const char *file, *caption;
        QStringList controls;
    };
    const Case cases[] = {
        {posted.get(), "posted-sales.png", "Posted Sales", {QStringLiteral("rptDateRange"), QStringLiteral("rptDateType")}},
        {department.get(), "sales-by-department-detail.png", "Sales By Department",
         {QStringLiteral("rptDateRange"), QStringLiteral("rptDocType"), QStringLiteral("rptOrder"), QStringLiteral("rptDepartment")}},
        {salesperson.get(), "sales-by-salesperson-detail.png", "Sales By Salesperson",
         {QStringLiteral("rptDateRange"), QStringLiteral("rptOrder"), QStringLiteral("rptSalesPerson")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.form->windowTitle(), QLatin1String(c.caption));
        expectRendered(*c.form, c.file, c.controls);
    }
    // Only the date range and date type: no document choices.
    EXPECT_EQ(posted->findChild<QWidget *>(QStringLiteral("rptDocType")), nullptr);
    // findChild searches by object name and gives null when there is none, so this checks that the
    // control does not exist, not merely that it is hidden.
    EXPECT_EQ(posted->findChild<QWidget *>(QStringLiteral("rptPostedStatus")), nullptr);
}

// Three invoices over two entities, the second with two salespeople, show where a page breaks: the
// details break per entity only, the posted sales per salesperson as well.
TEST_F(SalesLines, WithSeveralEntitiesEachEntityStartsAPageWithItsHeadingAndTotalsAndAChosenEntityNarrowsTheRun)
{
    // Turns on several entities. It must be set before the forms are made, and the last line of
    // the test sets it back.
    con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = TRUE"));
    con->execute(QStringLiteral("INSERT INTO ENTITY (ENTITY, [DESC]) VALUES ('ZE1', 'Zed North'), ('ZE2', 'Zed South')"));
    const auto in = [](const char *entity, const char *salesman = "Ana Zed") {
        return QVariantMap{{QStringLiteral("ENTITY"), QLatin1String(entity)},
                           {QStringLiteral("POSTED"), true},
                           {QStringLiteral("SALESMAN"), QLatin1String(salesman)}};
    };
    header(QStringLiteral("I"), QStringLiteral("ZI000061"), 10, in("ZE1"));
    lines(QStringLiteral("I"), QStringLiteral("ZI000061"), {{"ZA1", 1, 1, 10, 1}});
    header(QStringLiteral("I"), QStringLiteral("ZI000062"), 20, in("ZE2"));
    lines(QStringLiteral("I"), QStringLiteral("ZI000062"), {{"ZA1", 1, 1, 20, 1}});
    header(QStringLiteral("I"), QStringLiteral("ZI000063"), 30, in("ZE2", "Bo Yee"));
    lines(QStringLiteral("I"), QStringLiteral("ZI000063"), {{"ZA1", 1, 1, 30, 1}});
    // Each page is squeezed into one line, so a search is not hindered by column widths. Empty
    // parts are skipped, because a form feed at the end of the text would otherwise count as a
    // page.
    const auto pagesOf = [this](TZarnReportBase &form) {
        QStringList pages = reportText(form).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        for (QString &p : pages)
            p = p.simplified();
        return pages;
    };
    // The details: an entity a page, its total before the next one's heading.
    for (const DetailMember &m : detailMembers) {
        SCOPED_TRACE(m.title);
        auto form = detail(m.kind, "COSTS");
        const QStringList pages = pagesOf(*form);
        ASSERT_EQ(pages.size(), 2) << pages.join(QStringLiteral("<page>")).toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Entity : Zed North"))) << pages[0].toStdString();
        EXPECT_TRUE(pages[0].contains(QLatin1String(m.heading)));
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Total for : Zed North (1)"))) << pages[0].toStdString();
        EXPECT_FALSE(pages[0].contains(QStringLiteral("Zed South")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Entity : Zed South"))) << pages[1].toStdString();
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Total for : Zed South (2)"))) << pages[1].toStdString();
        // Amounts 10 + 20 + 30 = 60 at a cost of 1 each leave 57, a margin of 95.00. The grand
        // total counts the lines of both entities.
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Grand Total (3) 60.00 3.00 57.00 95.00"))) << pages[1].toStdString();
    }
    // Posted sales: a page per salesperson, each repeating its entity.
    auto posted = TZarnReportBase::Create<TfrmPostedSales>(con, nullptr, QStringLiteral("COSTS"));
    EXPECT_FALSE(posted->rptEntity->isHidden());
    QStringList pages = pagesOf(*posted);
    ASSERT_EQ(pages.size(), 3) << pages.join(QStringLiteral("<page>")).toStdString();
    // One row per page in printed order: entity, salesperson and the total that closes the page.
    const QString expected[][3] = {
        {QStringLiteral("Entity : Zed North"), QStringLiteral("Salesperson : Ana Zed"), QStringLiteral("Totals For : Zed North (1)")},
        {QStringLiteral("Entity : Zed South"), QStringLiteral("Salesperson : Ana Zed"), QStringLiteral("Totals For : Ana Zed (1)")},
        {QStringLiteral("Entity : Zed South"), QStringLiteral("Salesperson : Bo Yee"), QStringLiteral("Totals For : Zed South (2)")},
    };
    for (int p = 0; p < 3; ++p)
        for (const QString &e : expected[p])
            EXPECT_TRUE(pages[p].contains(e)) << p << " " << e.toStdString() << "\n" << pages[p].toStdString();
    // The entity's total waits for its last salesperson, so it must not stand on Ana Zed's page.
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Totals For : Zed South")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Grand Total 60.00")));
    // One entity chosen: only its invoices.
    posted->rptEntity->SetAllChecked(false);
    for (int i = 0; i < posted->rptEntity->GetCount(); ++i) {
        posted->rptEntity->SetItemIndex(i);
        if (posted->rptEntity->GetKey().trimmed() == QStringLiteral("ZE1"))
            break;
    }
    pages = pagesOf(*posted);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ZI000061")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("ZI000062")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Grand Total 10.00")));
    con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = FALSE"));
}

} // namespace salesLinesTest

#undef EXPECT_QEQ
