// The document list, the uninvoiced orders and the survey report units on
// the demonstration shop, their reports read back from the PDF they make.
#include "ReportUnitTest.h"

#include "zarn/db/DataSet.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reports/OrderJobReports.h"
#include "zarn/reports/ZarnReports.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>
#include <functional>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Each test writes its own documents into the shop through con, sets up a dialog as a user would,
// runs it through reportText and checks the words of the printed text. The helpers here cover what
// these reports share: entities, a picked item, a ticked option, a document's date and the parsing
// of printed lines.
class DocumentListReports : public ReportUnitTest {
protected:
    // Switches the shop to several entities and adds two whose names sort like their codes, so the
    // order of their pages can be told from the text. A test that calls this sets MultiAcct back
    // to FALSE as its last step.
    void entities()
    {
        con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = TRUE"));
        con->execute(QStringLiteral("INSERT INTO ENTITY (ENTITY, [DESC]) VALUES ('ZE1', 'Zed North'), ('ZE2', 'Zed South')"));
    }

    // Leaves the combo on the item with this key. All is cleared first so that the pick narrows
    // the report; a key that matches no item leaves nothing newly selected.
    static void choose(TKvoRptAllCmb &combo, const QString &key)
    {
        combo.SetAllChecked(false);
        for (int i = 0; i < combo.GetCount(); ++i)
            if (combo.GetItem(i)->Key == key)
                combo.SetItemIndex(i);
    }

    // Reaches the first box of the group only, which is the one option that these dialogs' tests
    // switch.
    static void tick(TKvoRptCheckGroup &group, bool ticked) { group.CheckBox(0)->setChecked(ticked); }

    // Moves a document to a given creation date after it has been made. The row is found by NUMBER
    // alone, whatever its TYPE, so numbers must be unique across the kinds a test creates.
    void dated(const QString &number, const QDate &day)
    {
        con->execute(QStringLiteral("UPDATE OE SET [DATE] = :D WHERE NUMBER = :N"),
                     {{QStringLiteral("D"), day}, {QStringLiteral("N"), number}});
    }

    // The document numbers listed, in order.
    static QStringList numbers(const QString &text, const QString &prefix)
    {
        // Repeats are kept, so a document printed twice appears twice in the result and fails a
        // comparison that expects it once. The survey test relies on this to see one invoice under
        // two contractors.
        QStringList found;
        for (const QString &line : text.split(QLatin1Char('\n')))
            for (const QString &w : words(line))
                if (w.startsWith(prefix))
                    found << w;
        return found;
    }

    // A date as the reports print it.
    static QString shortDate(const QDate &day) { return db::formatValue(db::FieldType::Date, day, {}); }

    // The last word of a total line is its rightmost amount. On an empty line the index is -1, for
    // which value() returns an empty string instead of failing.
    static QString lastWord(const QString &line) { return words(line).value(words(line).size() - 1); }
};

// Checks what installing the units leaves in the registry: each report can be found both by its
// dialog class and by its printed name, and hands over its default controls.
TEST_F(DocumentListReports, InstallingTheUnitsRegistersTheDocumentListUninvoicedOrdersAndSurvey)
{
    // The registry is emptied first, so whatever is found below can only have come from
    // InstallReportUnits.
    ClearReportRegistrations();
    InstallReportUnits();
    const std::tuple<const char *, const char *, TZarnReportCat> cases[] = {
        {"Order Entry Document Report", "TfrmOEList", TZarnReportCat::rcOE},
        {"Uninvoiced Orders", "TfrmUnINvoicedOrders", TZarnReportCat::rcOE},
        {"Survey Report", "TfrmSurveyRpt", TZarnReportCat::rcRP},
    };
    for (const auto &[name, dialogClass, category] : cases) {
        SCOPED_TRACE(name);
        const auto entry = FindReportEntry(QLatin1String(dialogClass));
        // An ASSERT, because the lines after it dereference the entry; a missing one ends the test
        // here.
        ASSERT_TRUE(entry && entry->DataForm);
        EXPECT_EQ(entry->Name, QLatin1String(name));
        EXPECT_EQ(entry->ReportCat, category);
    }
    // String lists compare position by position, so the sequence of the defaults counts as well as
    // their names.
    const std::pair<const char *, QStringList> defaults[] = {
        {"Order Entry Document Report",
         {"rptDateRange", "rptDateType", "rptDocType", "rptPostedStatus", "rptOptions", "rptOrder", "rptEntity"}},
        {"Uninvoiced Orders", {"rptDateRange", "rptSalesPerson", "rptOptions", "rptEntity"}},
        {"Survey Report", {"rptDateRange", "rptlbContractor", "rptOptions"}},
    };
    for (const auto &[name, expected] : defaults) {
        SCOPED_TRACE(name);
        TDefaultList list;
        // This lookup goes by the report's name, where the loop above went by its dialog class.
        FindReportEntry(QLatin1String(name))->DataForm->GetReportDefaults(list);
        EXPECT_EQ(defaultNames(list), expected);
    }
    // Leaves no registrations behind for a test that runs later in the same process.
    ClearReportRegistrations();
}

// One set of nine documents serves the filter cases. Each document differs from the others in
// kind, state, entity or date, so a filter that lets through too much or too little changes both
// the listed numbers and the grand total.
TEST_F(DocumentListReports, TheDocumentListFiltersByKindPostedStateAndTheChosenEntityAndTotalsEachEntity)
{
    clearDocuments();
    entities();
    customer(QStringLiteral("  D901"), QStringLiteral("O'Hara Homes"));
    // All the documents share one existing status, whose description is read back here because the
    // listing prints the text at the end of the line and not the code.
    const QString status = con->scalar(QStringLiteral("SELECT MIN(STATUSCODE) FROM OESTATUS")).toString();
    const QString statusText = con->scalar(QStringLiteral("SELECT FULLDESC FROM OESTATUS WHERE STATUSCODE = :S"),
                                           {{QStringLiteral("S"), status}})
                                   .toString()
                                   .trimmed();
    const QDate day(2026, 4, 14);
    // Makes one document for the customer, then corrects its date and subtotal by direct updates.
    // Entries in more win over the defaults built here.
    const auto doc = [&](const char *type, const char *number, const char *entity, const QVariant &sub, const QVariant &tax,
                         bool posted, bool complete, const QVariantMap &more = {}) {
        QVariantMap m{{QStringLiteral("ENTITY"), QLatin1String(entity)}, {QStringLiteral("FEDTAX"), tax},
                      {QStringLiteral("POSTED"), posted},      {QStringLiteral("COMPLETE"), complete},
                      {QStringLiteral("STATUS"), status},      {QStringLiteral("SALESMAN"), QStringLiteral("Hone O'Brien")}};
        // insert() replaces the value of an existing key, which is what lets a caller override a
        // default field.
        for (auto it = more.begin(); it != more.end(); ++it)
            m.insert(it.key(), it.value());
        document(QLatin1String(type), QLatin1String(number), QStringLiteral("  D901"), 0, m);
        // A document with a lay date, and D0000008, are created 40 days early, on 5 March. The
        // range used below is 13 to 14 April, so D0000009 can only be found through its lay date
        // and D0000008 not at all.
        dated(QLatin1String(number), more.contains(QStringLiteral("LAYDATE")) || QLatin1String(number) == QLatin1String("D0000008")
                                         ? day.addDays(-40)
                                         : day);
        // The subtotal is written separately so that a null QVariant reaches the column as NULL;
        // document() itself was given 0.
        con->execute(QStringLiteral("UPDATE OE SET SUBTOTAL = :S WHERE NUMBER = :N"),
                     {{QStringLiteral("S"), sub}, {QStringLiteral("N"), QLatin1String(number)}});
    };
    // The reports print subtotal plus tax, so this one counts 115.00.
    doc("I", "D0000001", "ZE1", money(100), money(15), true, true);
    doc("C", "D0000002", "ZE1", money(50), QVariant(), false, false); // no tax: counts 0
    doc("I", "D0000003", "ZE2", QVariant(), QVariant(), false, true); // no subtotal: counts 0
    doc("Q", "D0000004", "ZE1", money(10), money(0), false, false);
    doc("G", "D0000005", "ZE2", money(20), money(0), false, false);
    doc("O", "D0000006", "ZE1", money(30), money(0), false, false);
    doc("M", "D0000007", "ZE1", money(40), money(0), false, false); // a group's member: never
    doc("I", "D0000008", "ZE1", money(60), money(0), true, true); // created before the range
    doc("O", "D0000009", "ZE2", money(70), money(0), false, false, {{QStringLiteral("LAYDATE"), day}});

    // The numbers are item positions in the dialog's radio groups. docType: 0 invoices and
    // credits, 1 quotes and groups, 2 orders, 3 all; dateType: 0 created, 1 lay date; posted: 0
    // either, 1 posted, 2 unposted.
    struct Case {
        const char *what;
        int docType, dateType, posted;
        bool completed;
        const char *entity; // empty: all
        QStringList listed;
        const char *grand;
    };
    // A credit adds to the total with the sign it is stored with: 115 + 50 + 0 = 165.00. For all
    // kinds ZE1 gives 115 + 50 + 10 + 30 = 205 and ZE2 0 + 20, together 225.00; the numbers run by
    // entity first, which puts D0000003 after D0000006. Completed does not add to the unposted
    // documents but picks the other half of them: D0000002 without it, D0000003 with it.
    const Case cases[] = {
        {"invoices and credits", 0, 0, 0, false, "", {"D0000001", "D0000002", "D0000003"}, "165.00"},
        {"posted", 0, 0, 1, false, "", {"D0000001"}, "115.00"},
        {"unposted without completed", 0, 0, 2, false, "", {"D0000002"}, "50.00"},
        {"unposted and completed", 0, 0, 2, true, "", {"D0000003"}, "0.00"},
        {"quotes and groups", 1, 0, 0, false, "", {"D0000004", "D0000005"}, "30.00"},
        {"orders", 2, 0, 0, false, "", {"D0000006"}, "30.00"},
        {"orders by lay date", 2, 1, 0, false, "", {"D0000009"}, "70.00"},
        {"all but members", 3, 0, 0, false, "",
         {"D0000001", "D0000002", "D0000004", "D0000006", "D0000003", "D0000005"}, "225.00"},
        {"the chosen entity", 3, 0, 0, false, "ZE2", {"D0000003", "D0000005"}, "20.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh dialog for each case, so that no choice or disabled control carries over from
        // the one before.
        auto form = dialog<TfrmOEList>();
        EXPECT_EQ(form->Writer().ReportWidth, TKvoReport::CalcWidth({10, 10, 4, 8, 35, 12, 25, 25, 6, 8}));
        EXPECT_EQ(form->rptOrder->ItemIndex(), 1) << "by number";
        range(*form, day.addDays(-1), day);
        // The kind comes first because its click handler can reset the posted status and the date
        // type, as the end of this test shows. Set later, it could undo those two choices.
        form->rptDocType->SetItemIndex(c.docType);
        form->rptDocType->OnClick(form->rptDocType);
        form->rptDateType->SetItemIndex(c.dateType);
        form->rptPostedStatus->SetItemIndex(c.posted);
        // The handler is called directly after the index is set, so that the dialog adjusts its
        // Completed option before the box is ticked.
        form->rptPostedStatus->OnClick(form->rptPostedStatus);
        tick(*form->rptOptions, c.completed);
        // Tests the first character: an empty entity string leaves the combo on All.
        if (*c.entity)
            choose(*form->rptEntity, QLatin1String(c.entity));
        const QString text = reportText(*form);
        ASSERT_TRUE(text.contains(QStringLiteral("Order Entry Document Report"))) << text.toStdString();
        EXPECT_EQ(numbers(text, QStringLiteral("D00000")), c.listed) << text.toStdString();
        const QStringList grand = linesWith(text, QStringLiteral("Grand Total"));
        // Guards grand[0] and at the same time requires that the grand total is printed once, not
        // once per entity.
        ASSERT_EQ(grand.size(), 1);
        EXPECT_EQ(lastWord(grand[0]), QLatin1String(c.grand));
        if (*c.entity) {
            EXPECT_FALSE(text.contains(QStringLiteral("Zed North"))) << "only the chosen entity";
            EXPECT_FALSE(linesWith(text, QStringLiteral("Total for : Zed South")).isEmpty());
        }
    }

    // The listing's line and the entity pages, by number within each entity.
    auto form = dialog<TfrmOEList>();
    // Nothing but the range is set, so this part also pins the defaults: invoices and credits,
    // posted or not, by number, for all entities.
    range(*form, day.addDays(-1), day);
    // The text has a form feed between pages; skipping empty parts keeps one at the end from
    // counting as a page.
    const QStringList pages = reportText(*form).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << pages.join(QStringLiteral("<page>")).toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Entity : Zed North")));
    const QStringList north = linesWith(pages[0], QStringLiteral("Total for : Zed North"));
    ASSERT_EQ(north.size(), 1);
    EXPECT_EQ(lastWord(north[0]), QStringLiteral("165.00"));
    const QStringList first = linesWith(pages[0], QStringLiteral("D0000001"));
    ASSERT_EQ(first.size(), 1);
    // simplified() folds the column padding and the blanks in front of the customer's ID into
    // single spaces, so the line can be compared without knowing the column widths.
    const QString line = first[0].simplified();
    EXPECT_TRUE(line.contains(QStringLiteral("D0000001 ") + shortDate(day) +
                              QStringLiteral(" I D901 O'Hara Homes 115.00 Hone O'Brien")))
        << line.toStdString();
    // The two stars are the last two columns, Posted and Complete. The credit below is neither and
    // must show no star at all.
    EXPECT_TRUE(line.endsWith(statusText + QStringLiteral(" * *"))) << "posted and complete";
    const QStringList credit = linesWith(pages[0], QStringLiteral("D0000002"));
    ASSERT_EQ(credit.size(), 1);
    EXPECT_FALSE(credit[0].contains(QLatin1Char('*')));
    const QStringList south = linesWith(pages[1], QStringLiteral("Total for : Zed South"));
    ASSERT_EQ(south.size(), 1);
    EXPECT_EQ(lastWord(south[0]), QStringLiteral("0.00")) << "an empty subtotal counts 0";
    // The last entity's total closes before the grand total. A missing grand total gives index -1
    // and fails here too.
    EXPECT_LT(pages[1].indexOf(QStringLiteral("Total for : Zed South")), pages[1].indexOf(QStringLiteral("Grand Total")));

    // A kind other than invoices: no posted filter, no posted date, and the
    // creation date again.
    form->rptDateType->SetItemIndex(1);
    // Unposted and the lay date are chosen first so that the resets below have something to undo;
    // from the defaults the checks would pass even if the handler did nothing.
    form->rptPostedStatus->SetItemIndex(2);
    form->rptPostedStatus->OnClick(form->rptPostedStatus);
    form->rptDocType->SetItemIndex(1);
    form->rptDocType->OnClick(form->rptDocType);
    EXPECT_EQ(form->rptPostedStatus->ItemIndex(), 0);
    EXPECT_FALSE(form->rptPostedStatus->isEnabled());
    // isHidden() tells whether the control itself was hidden. isVisible() would also be false
    // merely because its dialog is not on screen.
    EXPECT_TRUE(form->rptDateType->Button(2)->isHidden());
    EXPECT_EQ(form->rptDateType->ItemIndex(), 0);
    EXPECT_TRUE(form->rptOptions->isHidden()) << "Completed goes with Unposted";
    EXPECT_EQ(form->rptDocType->Items().value(3), QStringLiteral("All Documents"));
    con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = FALSE"));
}

// Runs the same three invoices through each sort order and compares only the sequence of their
// numbers.
TEST_F(DocumentListReports, TheDocumentListSortsByTheChosenOrderOnTheChosenDate)
{
    clearDocuments();
    const QDate day(2026, 4, 14);
    for (const char *id : {"  D901", "  D902", "  D903"})
        customer(QLatin1String(id), QStringLiteral("Customer ") + QLatin1String(id).trimmed());
    struct Doc {
        const char *number, *cust, *salesman;
        // The offsets stay within 0 to 2 so that both dates of each invoice fall in the range used
        // below, whichever date type is chosen.
        int created, laid; // days before `day`
    };
    // The values are arranged so that the five sorts give five different sequences. By lay date,
    // for example, X0000002 is two days back, X0000003 one and X0000001 none, which gives 2, 3, 1,
    // while creation dates give 3, 2, 1. A report that used the wrong key could not match by
    // chance.
    for (const Doc &d : {Doc{"X0000001", "  D902", "Bea Ngata", 0, 0}, Doc{"X0000002", "  D903", "Ana Rua", 1, 2},
                         Doc{"X0000003", "  D901", "Cara Hohaia", 2, 1}}) {
        document(QStringLiteral("I"), QLatin1String(d.number), QLatin1String(d.cust), 10,
                 {{QStringLiteral("SALESMAN"), QLatin1String(d.salesman)}, {QStringLiteral("LAYDATE"), day.addDays(-d.laid)}});
        dated(QLatin1String(d.number), day.addDays(-d.created));
    }
    struct Case {
        const char *what;
        int order, dateType;
        QStringList listed;
    };
    // Order 0 means by date, and the date type decides which date: the two date cases differ in
    // nothing else.
    const Case cases[] = {
        {"number", 1, 0, {"X0000001", "X0000002", "X0000003"}},
        {"creation date", 0, 0, {"X0000003", "X0000002", "X0000001"}},
        {"lay date", 0, 1, {"X0000002", "X0000003", "X0000001"}},
        {"customer", 2, 0, {"X0000003", "X0000001", "X0000002"}},
        {"salesperson", 3, 0, {"X0000002", "X0000001", "X0000003"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto form = dialog<TfrmOEList>();
        range(*form, day.addDays(-2), day);
        form->rptOrder->SetItemIndex(c.order);
        form->rptDateType->SetItemIndex(c.dateType);
        const QString text = reportText(*form);
        EXPECT_EQ(numbers(text, QStringLiteral("X00000")), c.listed) << text.toStdString();
        EXPECT_TRUE(linesWith(text, QStringLiteral("Entity :")).isEmpty()) << "one entity";
        const QStringList grand = linesWith(text, QStringLiteral("Grand Total"));
        ASSERT_EQ(grand.size(), 1);
        // Three invoices of 10 each, so no sort order may drop or repeat one.
        EXPECT_EQ(lastWord(grand[0]), QStringLiteral("30.00"));
    }
}

// Six open orders, of which four belong in the report. Together they cover the rules for having
// work, for the job's row, for payments and for the nesting of salesperson totals inside entity
// totals.
TEST_F(DocumentListReports, UninvoicedOrdersListEachOrderWithWorkOnceWithItsPaymentsBySalespersonAndEntity)
{
    clearDocuments();
    entities();
    customer(QStringLiteral("  U901"), QStringLiteral("Kauri Court"));
    customer(QStringLiteral("  U902"), QStringLiteral("Beech Lane"));
    con->execute(QStringLiteral("INSERT INTO JOBS (JOBNO, [DESC]) VALUES ('UJ0001', 'Lounge carpet'), ('UJ0002', 'Hall vinyl')"));
    // The item types matter here: roll goods and some labour lines make an order count as work,
    // while U0000005, with a labour line marked O and a miscellaneous item, must stay out.
    con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, [Desc]) VALUES ('UO-ROLL', 1, 'Roll'), ('UO-LAB', 3, 'Labour'), "
                                "('UO-FRT', 5, 'Freight'), ('UO-MISC', 0, 'Misc')"));
    const QDate day(2026, 3, 10);
    // Makes an order on a job with its tax and puts it on the one day that the report is run for.
    const auto order = [&](const char *number, const char *cust, const char *job, const char *salesman, const char *entity,
                           double sub, double tax) {
        document(QStringLiteral("O"), QLatin1String(number), QLatin1String(cust), sub,
                 {{QStringLiteral("JOBNO"), QLatin1String(job)},
                  {QStringLiteral("SALESMAN"), QLatin1String(salesman)},
                  {QStringLiteral("ENTITY"), QLatin1String(entity)},
                  {QStringLiteral("FEDTAX"), money(tax)}});
        dated(QLatin1String(number), day);
    };
    // Adds a receivables row against an order number. The customer is fixed, so it suits only
    // orders of U901.
    const auto payment = [&](const char *invNo, const char *type, const char *oedt, double bal) {
        con->execute(QStringLiteral("INSERT INTO AR (ID, INVNO, TYPE, OEDT, BAL) VALUES ('  U901', :I, :T, :O, :B)"),
                     {{QStringLiteral("I"), QLatin1String(invNo)},
                      {QStringLiteral("T"), QLatin1String(type)},
                      {QStringLiteral("O"), QLatin1String(oedt)},
                      {QStringLiteral("B"), money(bal)}});
    };
    // Prints 100 + 15 = 115.00 with payments of 20 + 5 = 25.00. The PA row of 99 would make it
    // 124.00 if the type were ignored, and joining the two item lines with the payments without
    // care would multiply both amounts.
    order("U0000001", "  U901", "UJ0001", "Ana Rua", "ZE1", 100, 15);
    line(QStringLiteral("O"), QStringLiteral("U0000001"), QStringLiteral("UO-ROLL"), 60);
    line(QStringLiteral("O"), QStringLiteral("U0000001"), QStringLiteral("UO-FRT"), 40); // two lines: listed once
    payment("U0000001", "UN", "O", 20);
    payment("U0000001", "UN", "O", 5);
    payment("U0000001", "PA", "O", 99); // applied: not a payment taken
    order("U0000002", "  U902", "UJ0002", "Ana Rua", "ZE1", 200, 30);
    // The last argument marks the labour line. R here and Z on U0000003 leave the order listed; O
    // on U0000005 does not.
    line(QStringLiteral("O"), QStringLiteral("U0000002"), QStringLiteral("UO-LAB"), 200, QStringLiteral("R"));
    order("U0000003", "  U901", "UJ0001", "Ben Tui", "ZE1", 300, 45);
    line(QStringLiteral("O"), QStringLiteral("U0000003"), QStringLiteral("UO-LAB"), 300, QStringLiteral("Z"));
    order("U0000004", "  U902", "UJ0002", "Ana Rua", "ZE2", 400, 60);
    line(QStringLiteral("O"), QStringLiteral("U0000004"), QStringLiteral("UO-ROLL"), 400);
    order("U0000005", "  U901", "UJ0001", "Ana Rua", "ZE1", 500, 75); // nothing to do: never
    line(QStringLiteral("O"), QStringLiteral("U0000005"), QStringLiteral("UO-LAB"), 250, QStringLiteral("O"));
    line(QStringLiteral("O"), QStringLiteral("U0000005"), QStringLiteral("UO-MISC"), 250);
    order("U0000006", "  U901", "UJ9999", "Ana Rua", "ZE1", 600, 90); // no job row: never
    line(QStringLiteral("O"), QStringLiteral("U0000006"), QStringLiteral("UO-ROLL"), 600);

    struct Case {
        const char *what;
        bool multi, bySalesperson;
        QStringList listed, totals; // the total lines' captions, in order
    };
    // Ana Rua has two totals because her orders lie in two entities: U0000001 and U0000002 in ZE1,
    // U0000004 in ZE2. By company, Beech Lane's U0000002 comes before Kauri Court's two orders,
    // yet Beech Lane's U0000004 is last, since its entity is ZE2.
    const Case cases[] = {
        {"by salesperson in two entities", true, true, {"U0000001", "U0000002", "U0000003", "U0000004"},
         {"Total for : Ana Rua (2)", "Total for : Ben Tui (1)", "Total for : Zed North (3)", "Total for : Ana Rua (1)",
          "Total for : Zed South (1)", "Grand Total (4)"}},
        // Without entities the entity still leads the order.
        {"by salesperson, one entity", false, true, {"U0000001", "U0000002", "U0000003", "U0000004"},
         {"Total for : Ana Rua (2)", "Total for : Ben Tui (1)", "Total for : Ana Rua (1)", "Grand Total (4)"}},
        {"by company, one entity", false, false, {"U0000002", "U0000001", "U0000003", "U0000004"}, {"Grand Total (4)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the dialog is made, so that the dialog and its report both start from the
        // same setting.
        con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = :M"), {{QStringLiteral("M"), c.multi}});
        auto form = dialog<TfrmUnINvoicedOrders>();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Un-Invoiced Orders"));
        EXPECT_EQ(form->Writer().ReportWidth, TKvoReport::CalcWidth({8, 6, 20, 6, 30, 10, 12, 12}));
        EXPECT_TRUE(form->rptOptions->CheckBox(0)->isChecked()) << "grouped by salesperson by default";
        // One day as both ends of the range: the limits are inclusive.
        range(*form, day, day);
        tick(*form->rptOptions, c.bySalesperson);
        const QString text = reportText(*form);
        ASSERT_TRUE(text.contains(QStringLiteral("Uninvoiced Orders"))) << text.toStdString();
        EXPECT_EQ(numbers(text, QStringLiteral("U00000")), c.listed) << text.toStdString();
        // Keeps each total's caption with its count and cuts the amounts: "Grand Total (4)
        // 1,150.00 25.00" becomes "Grand Total (4)". section() drops the bracket it splits at, so
        // it is put back. Requiring an opening bracket passes over lines that merely contain the
        // word Total.
        QStringList totals;
        for (const QString &l : text.split(QLatin1Char('\n')))
            if (l.contains(QStringLiteral("Total")) && l.contains(QLatin1Char('(')))
                totals << l.simplified().section(QLatin1Char(')'), 0, 0) + QLatin1Char(')');
        EXPECT_EQ(totals, c.totals) << text.toStdString();
        if (c.multi) {
            // One page an entity, the same salesperson heading on each.
            const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
            // An ASSERT, because pages[1] is read below. The salesperson heading must be printed
            // anew on the second page although the name has not changed from Ana Rua's last group.
            ASSERT_EQ(pages.size(), 2) << text.toStdString();
            for (const QString &page : pages)
                EXPECT_EQ(linesWith(page, QStringLiteral("Salesperson : Ana Rua")).size(), 1) << page.toStdString();
            EXPECT_TRUE(pages[1].contains(QStringLiteral("Entity : Zed South")));
        }
        const QStringList first = linesWith(text, QStringLiteral("U0000001"));
        ASSERT_EQ(first.size(), 1);
        EXPECT_TRUE(first[0].simplified().endsWith(QStringLiteral("Lounge carpet ") +
                                                    shortDate(day) +
                                                    QStringLiteral(" 115.00 25.00")))
            << first[0].toStdString();
        const QStringList second = linesWith(text, QStringLiteral("U0000002"));
        ASSERT_EQ(second.size(), 1);
        EXPECT_TRUE(second[0].simplified().endsWith(QStringLiteral(" 230.00 0.00"))) << "no unapplied payments";
        const QStringList grand = linesWith(text, QStringLiteral("Grand Total"));
        ASSERT_EQ(grand.size(), 1);
        // The orders come to 115 + 230 + 345 + 460 = 1150, and only U0000001 has payments. Either
        // form of the thousands is accepted.
        EXPECT_TRUE(grand[0].simplified().endsWith(QStringLiteral("1,150.00 25.00")) ||
                    grand[0].simplified().endsWith(QStringLiteral("1150.00 25.00")))
            << grand[0].toStdString();
    }
    // A picked salesperson (a quote in the name is bound, not written in).
    con->execute(QStringLiteral("UPDATE OE SET SALESMAN = 'Ben O''Tui' WHERE NUMBER = 'U0000003'"));
    // The loop ended with MultiAcct off, so this dialog works without entities.
    auto form = dialog<TfrmUnINvoicedOrders>();
    range(*form, day, day);
    form->rptSalesPerson->SetAllChecked(false);
    EXPECT_FALSE(form->pnlButtons->bbnOK->isEnabled()) << "All cleared and nobody picked";
    // The picked name, a caption and a key that are equal here, must find the one order just
    // renamed; the quote has to survive the way into the query.
    form->rptSalesPerson->AddItem(QStringLiteral("Ben O'Tui"), QStringLiteral("Ben O'Tui"));
    EXPECT_EQ(numbers(reportText(*form), QStringLiteral("U00000")), QStringList{QStringLiteral("U0000003")});
    con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = FALSE"));
}

// The survey goes from contractor to invoice through the item lines' ParentVend. S0000001 and
// S0000002 belong in it; the other four each fail one condition: posted, kind (twice) or required
// date.
TEST_F(DocumentListReports, TheSurveyListsPostedInvoicesUnderEachContractorSupplyingThemByRequiredDate)
{
    clearDocuments();
    // Both vendors are active contractors. Their IDs keep the two leading blanks, which the
    // ParentVend values below repeat.
    con->execute(QStringLiteral("INSERT INTO Vend (ID, Company, Contractor, Inactive) VALUES ('  S01', 'Ana''s Laying', TRUE, FALSE), "
                                "('  S02', 'Best Fit Floors', TRUE, FALSE)"));
    customer(QStringLiteral("  S901"), QStringLiteral("Rimu Rise"));
    const QDate day(2026, 2, 17);
    // Makes a document with its ship-to address spread over numbered fields. A list shorter than
    // the others leaves the remaining fields unset, and an empty entry is passed as an empty line.
    const auto invoice = [&](const char *type, const char *number, bool posted, const QDate &required,
                             const QStringList &shipTo, const char *salesman) {
        QVariantMap more{{QStringLiteral("POSTED"), posted},
                         {QStringLiteral("REQDDATE"), required},
                         {QStringLiteral("SALESMAN"), QLatin1String(salesman)}};
        // The fields count from 1, the list from 0.
        for (int i = 0; i < shipTo.size(); ++i)
            more.insert(QStringLiteral("SHIPTO%1").arg(i + 1), shipTo[i]);
        document(QLatin1String(type), QLatin1String(number), QStringLiteral("  S901"), 100, more);
        dated(QLatin1String(number), day.addDays(-60)); // the range is on the required date
    };
    // Adds one item line supplied by the vendor. Called twice with the same values it gives two
    // lines, which must still list the invoice once under that contractor.
    const auto supply = [&](const char *type, const char *number, const char *vendor) {
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, Item, ParentVend) VALUES (:T, :N, 'SV-LAY', :V)"),
                     {{QStringLiteral("T"), QLatin1String(type)},
                      {QStringLiteral("N"), QLatin1String(number)},
                      {QStringLiteral("V"), QLatin1String(vendor)}});
    };
    invoice("I", "S0000001", true, day, {"12 Kowhai Rd", "", "Riccarton", "", "Chch", ""}, "Ana Rua");
    supply("I", "S0000001", "  S01");
    supply("I", "S0000001", "  S01");
    supply("I", "S0000001", "  S02"); // under both contractors
    invoice("I", "S0000002", true, day, {"", "Flat 2", "Sumner"}, "Ben Tui");
    supply("I", "S0000002", "  S01");
    invoice("I", "S0000003", false, day, {"Unposted"}, "Ana Rua");
    supply("I", "S0000003", "  S01");
    invoice("O", "S0000004", false, day, {"An order"}, "Ana Rua");
    supply("O", "S0000004", "  S01");
    invoice("Q", "S0000005", false, day, {"A quote"}, "Ana Rua");
    supply("Q", "S0000005", "  S01");
    invoice("I", "S0000006", true, day.addDays(30), {"Later"}, "Ana Rua"); // required after the range
    supply("I", "S0000006", "  S01");

    struct Case {
        const char *what;
        bool pagePerContractor;
        int pages;
    };
    // Expects the same listing both ways; only the page count changes. The two contractors share a
    // page until the option is ticked.
    for (const Case &c : {Case{"one blank between contractors", false, 1}, Case{"a page per contractor", true, 2}}) {
        SCOPED_TRACE(c.what);
        auto form = dialog<TfrmSurveyRpt>();
        EXPECT_EQ(form->Writer().ReportWidth, 124);
        range(*form, day, day);
        tick(*form->rptOptions, c.pagePerContractor);
        EXPECT_EQ(form->rptOptions->CheckBox(0)->text(), QStringLiteral("One Contractor per page"));
        const QString text = reportText(*form);
        ASSERT_TRUE(text.contains(QStringLiteral("Survey Report"))) << text.toStdString();
        // S0000001 and S0000002 stand under Ana's Laying, then S0000001 again under Best Fit
        // Floors.
        EXPECT_EQ(numbers(text, QStringLiteral("S00000")),
                  (QStringList{QStringLiteral("S0000001"), QStringLiteral("S0000002"), QStringLiteral("S0000001")}))
            << text.toStdString();
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        EXPECT_EQ(pages.size(), c.pages);
        // Line breaks become blanks as well, so a heading can be matched as one string and the
        // positions of headings on different lines compared.
        const QString flat = text.simplified();
        const QString ana = QStringLiteral("Contractor : Ana's Laying Sales Person : Ana Rua");
        const QString ben = QStringLiteral("Sales Person : Ben Tui");
        const QString best = QStringLiteral("Contractor : Best Fit Floors Sales Person : Ana Rua");
        ASSERT_TRUE(flat.contains(ana)) << flat.toStdString();
        // A heading that is missing has index -1, so these two comparisons fail for a lost Ben Tui
        // or Best Fit Floors heading as well as for a wrong order.
        EXPECT_LT(flat.indexOf(ana), flat.indexOf(ben));
        EXPECT_LT(flat.indexOf(ben), flat.indexOf(best)) << "the new contractor's heading names its first salesperson";
        const QStringList first = linesWith(text, QStringLiteral("S0000001"));
        ASSERT_EQ(first.size(), 2);
        // Checked on the raw line, since simplified() would hide a double blank left where an
        // empty address line was skipped.
        EXPECT_TRUE(first[0].contains(QStringLiteral("12 Kowhai Rd Riccarton Chch "))) << "empty lines skipped, single blanks";
        EXPECT_TRUE(first[0].simplified().startsWith(QStringLiteral("Rimu Rise 12 Kowhai Rd Riccarton Chch 03 555 0101 "
                                                                    "S0000001 ") +
                                                     shortDate(day)))
            << first[0].toStdString();
        const QStringList second = linesWith(text, QStringLiteral("S0000002"));
        ASSERT_EQ(second.size(), 1);
        // Also on the raw line: the blank in front of Flat 2 is the trace of the empty SHIPTO1.
        EXPECT_TRUE(second[0].contains(QStringLiteral(" Flat 2 Sumner"))) << "an empty first line still leads";
    }
    // A picked contractor only.
    auto form = dialog<TfrmSurveyRpt>();
    range(*form, day, day);
    EXPECT_EQ(form->rptlbContractor->title(), QStringLiteral("Contractor"));
    EXPECT_EQ(form->rptlbContractor->PickCaption, QStringLiteral("Contractor"));
    EXPECT_EQ(form->rptlbContractor->ckAll->text(), QStringLiteral("All Contractors"));
    form->rptlbContractor->SetAllChecked(false);
    EXPECT_FALSE(form->pnlButtons->bbnOK->isEnabled()) << "All cleared and none picked";
    // The caption is what the list shows, the key is the vendor's ID with its blanks. Adding the
    // item is enough to enable OK again.
    form->rptlbContractor->AddItem(QStringLiteral("Best Fit Floors"), QStringLiteral("  S02"));
    EXPECT_TRUE(form->pnlButtons->bbnOK->isEnabled());
    const QString text = reportText(*form);
    // S0000002 has no line from this vendor, and S0000001 now appears once instead of twice.
    EXPECT_EQ(numbers(text, QStringLiteral("S00000")), QStringList{QStringLiteral("S0000001")}) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ana's Laying")));
    // The same dialog is run again with only its dates moved, so the contractor picked above still
    // applies.
    range(*form, day.addYears(3), day.addYears(3));
    EXPECT_TRUE(reportText(*form).isEmpty()) << "no invoice: no data";
}

TEST_F(DocumentListReports, EachDialogShowsItsControlsAndIsRenderedOffscreen)
{
    // With several entities the entity combo is expected to be on screen in the two order dialogs.
    entities();
    struct Case {
        const char *file, *title;
        // Wraps the three dialog classes behind their common base, so one loop can drive them.
        // Each dialog is made only when its case runs.
        std::function<std::unique_ptr<TZarnReportUnit>()> make;
        QStringList controls;
    };
    const Case cases[] = {
        {"oelist-dialog.png", "Order Entry Document Report",
         [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmOEList>()); },
         {"rptDateRange", "rptDateType", "rptDocType", "rptPostedStatus", "rptOrder", "rptEntity"}},
        {"uninvoiced-dialog.png", "Un-Invoiced Orders",
         [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmUnINvoicedOrders>()); },
         {"rptDateRange", "rptEntity", "rptSalesPerson", "rptOptions"}},
        {"survey-dialog.png", "Survey Report", [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmSurveyRpt>()); },
         {"rptDateRange", "rptlbContractor", "rptOptions"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        auto form = c.make();
        // Must come before the visibility checks: a child of a window that has not been shown is
        // not visible, whatever its own state.
        EXPECT_TRUE(shownAndSaved(*form, QLatin1String(c.file)));
        EXPECT_EQ(form->windowTitle(), QLatin1String(c.title));
        for (const QString &name : c.controls) {
            // Looks controls up by object name, so each must carry the name of its member.
            auto *w = form->findChild<QWidget *>(name);
            ASSERT_TRUE(w) << name.toStdString();
            EXPECT_TRUE(w->isVisible()) << name.toStdString();
        }
        EXPECT_TRUE(form->pnlButtons->bbnOK->isEnabled());
        form->close();
    }
    auto list = dialog<TfrmOEList>();
    list->show();
    // Lets the pending show and layout events run before visibility is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->rptOptions->isVisible()) << "Completed only once Unposted is chosen";
    list->rptPostedStatus->SetItemIndex(2);
    list->rptPostedStatus->OnClick(list->rptPostedStatus);
    EXPECT_TRUE(list->rptOptions->isVisible());
    con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = FALSE"));
}

} // namespace

#include "ProgramPrint.h"

namespace {

// The two reports as a new user meets them in Order Entry's Reports menu.
TEST(DocumentListReportPrograms, TheDocumentListAndTheUninvoicedOrdersPrintFromOrderEntryOnTheDemo)
{
    // The menu entry to trigger and the title that must appear in the print.
    struct Case {
        const char *menu, *title;
    };
    for (const Case &c :
         {Case{"mniRepOEDocument", "Order Entry Document Report"}, Case{"mniRepUninvoicedOrders", "Uninvoiced Orders"}}) {
        SCOPED_TRACE(c.menu);
        // Drives the real program by commands: open the dialog, accept it, print, quit. The text
        // comes from the PDF that this run printed.
        const test::Printed p = test::printFromProgram(
            QStringLiteral("kvooe"), {QStringLiteral("do ") + QLatin1String(c.menu), QStringLiteral("do bbnOK"),
                                      QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
        EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
        EXPECT_TRUE(p.text.contains(QLatin1String(c.title))) << p.text.toStdString() << p.log.toStdString();
        // Wrapped or padded headings are brought into one run of words, so the two marks can be
        // searched for as plain strings.
        const QString flat = p.text.simplified();
        ASSERT_TRUE(flat.contains(QStringLiteral("Grand Total"))) << p.text.toStdString();
        // The lines end in a total that precedes the grand one.
        const QString before = QLatin1String(c.menu) == QLatin1String("mniRepOEDocument")
                                   ? QStringLiteral("Posted Complete")
                                   : QStringLiteral("Total for : ");
        EXPECT_GT(flat.indexOf(QStringLiteral("Grand Total")), flat.indexOf(before));
        // Needed beside the comparison above, which a missing mark would satisfy: its index of -1
        // lies before any grand total.
        EXPECT_GE(flat.indexOf(before), 0) << p.text.toStdString();
        // Quitting with the dialog still open ends cleanly.
        const test::Printed open =
            test::printFromProgram(QStringLiteral("kvooe"), {QStringLiteral("do ") + QLatin1String(c.menu), QStringLiteral("quit")});
        EXPECT_EQ(open.exitCode, 0) << open.log.toStdString();
        // OK was not pressed in this run, so nothing may have been printed.
        EXPECT_TRUE(open.text.isEmpty());
    }
}

} // namespace

#include "DemoOrderDeposit.h"

namespace {

// The demo shop as Order Entry opens it, its rows at hand to the test.
class UninvoicedOrdersOnTheDemo : public zarn::test::ModuleProgramTest {
protected:
    // Binds the inherited run() to Order Entry and the data to the shop set, which con reads
    // directly.
    UninvoicedOrdersOnTheDemo() : ModuleProgramTest(QStringLiteral("kvooe"), zarn::test::ShopDataset::Kind::Shop) {}
};

// The deposit the demo took on an open order stands as the posting left it
// and prints under "Payments" on that order's line and in the totals.
TEST_F(UninvoicedOrdersOnTheDemo, TheDepositTakenOnTheDemoOrderPrintsOnItsLineAndInTheTotals)
{
    using zarn::db::Money;
    const Money deposit = Money::fromRaw(zarn::tools::kDemoOrderDepositCents * (Money::Scale / 100));
    // Two decimals and no thousands separator, the form in which the amount is sought in the
    // printed lines.
    const QString depositText = QStringLiteral("%1").arg(deposit.toDouble(), 0, 'f', 2);
    // Finds unapplied receivables rows taken on orders and joins them to the order itself, so a
    // deposit whose order no longer exists with type O is not returned. The order's own customer
    // comes along to be compared with the one on the payment.
    zarn::db::Query ar(con, QStringLiteral("SELECT A.INVNO, A.BAL, A.AMT, A.BATCH, A.ID, O.ID CUSTOMER FROM AR A "
                                           "INNER JOIN OE O ON O.NUMBER = A.INVNO AND O.TYPE = 'O' "
                                           "WHERE A.TYPE = 'UN' AND A.OEDT = 'O'"));
    ar.open();
    ASSERT_FALSE(ar.isEmpty()) << "no deposit on an open order";
    // The number is trimmed because it is matched against printed text below. The batch stays as
    // stored because it is bound as a key.
    const QString order = ar[QStringLiteral("INVNO")].asString().trimmed();
    const QString batch = ar[QStringLiteral("BATCH")].asString();
    EXPECT_EQ(ar[QStringLiteral("BAL")].asMoney(), deposit);
    EXPECT_EQ(ar[QStringLiteral("AMT")].asMoney(), deposit);
    EXPECT_EQ(ar[QStringLiteral("ID")].asString(), ar[QStringLiteral("CUSTOMER")].asString());
    // Stepping past the first row must reach the end, otherwise the demo holds a second deposit
    // and the expected totals no longer follow from one amount.
    ar.next();
    EXPECT_TRUE(ar.eof()) << "one deposit only";
    // Its batch: the receivables control credited and the cash debited by it,
    // the banking row unapplied and the customer's credit holding it.
    const zarn::db::Params b{{QStringLiteral("B"), batch}};
    // The sums come back as doubles, so they are compared within half a cent.
    EXPECT_NEAR(con->scalar(QStringLiteral("SELECT SUM(G.CREDIT) FROM GL G INNER JOIN Sys S ON G.ACCT = S.ARACCT "
                                           "WHERE G.BATCH = :B"), b)
                    .toDouble(),
                deposit.toDouble(), 0.005);
    EXPECT_NEAR(con->scalar(QStringLiteral("SELECT SUM(G.DEBIT) FROM GL G INNER JOIN Sys S ON G.ACCT = S.CSHACCT "
                                           "WHERE G.BATCH = :B"), b)
                    .toDouble(),
                deposit.toDouble(), 0.005);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PstdGLBatch WHERE BATCH = :B"), b).toInt(), 1);
    EXPECT_NEAR(con->scalar(QStringLiteral("SELECT SUM(BAL) FROM Banking WHERE BATCH = :B AND TYPE = 'UN' AND OEDT = 'O'"), b)
                    .toDouble(),
                deposit.toDouble(), 0.005);
    // At least, not equal: the customer's balance may hold other credit besides this deposit.
    EXPECT_GE(con->scalar(QStringLiteral("SELECT C.CREDIT FROM CustBal C INNER JOIN AR A ON A.ID = C.CUSTID "
                                         "WHERE A.BATCH = :B AND A.TYPE = 'UN'"), b)
                  .toDouble(),
              deposit.toDouble() - 0.005);

    // The directory is removed when out goes out of scope, so the PDF must be read before the test
    // ends.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("printer.pdf"));
    // Set in this process's environment so that the program started by run() finds where to print.
    qputenv("ZARN_PDF_PRINTER", pdf.toLocal8Bit());
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniRepUninvoicedOrders"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"),
                       QStringLiteral("quit")});
    // Cleared before the exit code is asserted, because a failing ASSERT leaves the test at once
    // and the variable would stay set for later ones.
    qunsetenv("ZARN_PDF_PRINTER");
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QString text = zarn::test::pdfText(pdf);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Gives the first line that starts with the text once its padding is folded, or an empty
    // string, which then fails the check on its ending.
    const auto lineOf = [&](const QString &start) {
        for (const QString &l : lines)
            if (l.simplified().startsWith(start))
                return l.simplified();
        return QString();
    };
    // The order's line ends in its payment; no other order's does.
    const QString orderLine = lineOf(order + QLatin1Char(' '));
    ASSERT_FALSE(orderLine.isEmpty()) << text.toStdString();
    EXPECT_TRUE(orderLine.endsWith(QLatin1Char(' ') + depositText)) << orderLine.toStdString();
    const QString grand = lineOf(QStringLiteral("Grand Total"));
    EXPECT_TRUE(grand.endsWith(QLatin1Char(' ') + depositText)) << grand.toStdString();
    // The blank in front of the amount keeps a larger figure that ends in the same digits from
    // being counted.
    const auto endingInDeposit =
        std::count_if(lines.begin(), lines.end(),
                      [&](const QString &l) { return l.simplified().endsWith(QLatin1Char(' ') + depositText); });
    // A fourth line would mean that another order or total also shows the deposit, fewer that one
    // of the three lost it.
    EXPECT_EQ(endingInDeposit, 3) << "the order's line, its salesperson's total and the grand total\n"
        << text.toStdString();
}

} // namespace
