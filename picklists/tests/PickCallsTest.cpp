// Every pick call of the library, driven through the scripted prompter on one
// small dataset: `pick <key>` gives the chosen row's key, `cancel` gives
// false and leaves the caller's variable as the call promises.

#include "PickFixture.h"
#include "zarn/common/Messages.h"
#include "zarn/picklists/ZarnPickLists.h"

#include <QCheckBox>
#include <QLineEdit>

#include <functional>

using namespace zarn::picklists;
using zarn::db::ConnectionPtr;
using zarn::ui::ScopedScriptedPrompter;

namespace {

// Runs one call with `out` as the caller's variable (a list is joined with
// "|", an integer written as text, several results joined with "/").
using Call = std::function<bool(const ConnectionPtr &, QString &out)>;

// One row of the call table. The name becomes part of the test's name, where GoogleTest accepts
// letters, digits and underscores and wants no duplicates.
struct Case {
    const char *name;
    Call call;
    const char *key;      // the row the script picks
    const char *expected; // what the call gives for it
    bool keptOnCancel;    // else the variable reads empty after a cancel
};

// Turns a call that fills a list into one that fills a text. The old text goes in as the list's
// content, and whatever the call leaves there is joined again, so a list kept on cancel gives back
// the same text. An empty text becomes a list with one empty entry, which joins to an empty text
// again.
Call intoList(const std::function<bool(QStringList &, const ConnectionPtr &)> &call)
{
    return [call](const ConnectionPtr &c, QString &out) {
        QStringList list = out.split(QLatin1Char('|'));
        const bool ok = call(list, c);
        out = list.join(QLatin1Char('|'));
        return ok;
    };
}

// Calls whose signature fits stand here by name. A lambda is used where a call takes more
// arguments, has another result type or is overloaded, as CallPickEntity is: its bare name would
// not tell which version is meant.
const Case Cases[] = {
    {"City", CallPickCity, "SOUTH", "SOUTH", false},
    {"CostCenter", CallPickCostCenter, "200", "200", false},
    {"EFTBatch", CallEFTBatchPick, "B2", "B2", false},
    {"Entity", [](const ConnectionPtr &c, QString &out) { return CallPickEntity(c, out); }, "E2", "E2", false},
    {"EntityText",
     [](const ConnectionPtr &c, QString &out) {
         out = CallPickEntity(c);
         // This version has no true or false of its own, so an empty text stands for the cancel.
         return !out.isEmpty();
     },
     "E1", "E1", false},
    {"FinanceRate",
     [](const ConnectionPtr &c, QString &out) {
         // The key travels as text: "7" becomes 7 for the call and "7" again after it, so a key
         // left alone on cancel compares equal. An empty text starts as 0.
         int key = out.isEmpty() ? 0 : out.toInt();
         const bool ok = CallPickFinanceRate(c, key);
         out = QString::number(key);
         return ok;
     },
     "2", "2", true},
    {"GSTRate", CallPickGSTRate, "F", "F", false},
    {"OpenPeriod", [](const ConnectionPtr &c, QString &out) { return CallPickPeriod(c, PeriodScope::OpenOnly, out); },
     "2402", "2402", false},
    {"AnyPeriod", [](const ConnectionPtr &c, QString &out) { return CallPickPeriod(c, PeriodScope::IncludeClosed, out); },
     "2312", "2312", false},
    {"PostedBatch", CallPickPostedBatch, "B3", "B3", false},
    {"PostedChequeBatch", CallPickPostedChequeBatch, "B3", "B3", false},
    {"State", CallPickState, "NSW", "NSW", false},
    {"Suburb", CallPickSuburb, "BETA", "BETA", false},
    {"Terms", CallPickTerms, "COD", "COD", false},
    {"UsedPeriodYear", CallPickUsedPeriodYear, "2023", "2023", false},
    {"APAgeHistPeriod", CallAPAgeHistPeriodPick, "2401", "2401", true},
    {"Booking", [](const ConnectionPtr &c, QString &out) { return CallPickBooking(c, {}, QStringLiteral("V1"), out); },
     "BK2", "BK2", false},
    {"ARInvoice",
     [](const ConnectionPtr &c, QString &out) {
         // Both results start with the caller's text, so if either one were not emptied on cancel,
         // the joined text would show it.
         QString invNo = out, docType = out;
         const bool ok = CallARInvoicePick(c, {}, QStringLiteral("C1"), QString(), invNo, docType);
         // With both parts empty, joining them would give "/" and not the empty text expected
         // after a cancel.
         out = invNo.isEmpty() && docType.isEmpty() ? QString() : invNo + QLatin1Char('/') + docType;
         return ok;
     },
     "INV2", "INV2/C", false},
    {"JobNo", CallPickJobNo, "J2", "J2", false},
    {"User", [](const ConnectionPtr &c, QString &out) { return CallPickUser(c, out, QString()); }, "BOB", "BOB", false},
    {"MultiUsers", intoList(CallMultiUsersPick), "ANN", "ANN", true},
    {"DepartmentsList",
     intoList([](QStringList &l, const ConnectionPtr &c) { return CallDepartmentsPick(&l, c); }), "B", "B", true},
    {"DepartmentsText",
     [](const ConnectionPtr &c, QString &out) { return CallDepartmentsPick(out, c); }, "C", "'C'", false},
    {"MultiDepartments",
     intoList([](QStringList &l, const ConnectionPtr &c) { return CallMultiDepartmentsPick(&l, c); }), "A", "A", true},
    {"SalesPerson", [](const ConnectionPtr &c, QString &out) { return CallPickSalesPerson(c, out, QString()); }, "SUE",
     "SUE", false},
};

// The same small dataset for every pick form.
class PickDataTest : public PickTest {
protected:
    // GoogleTest runs this before each test, so every row of the two tables below starts from the
    // same data. The base comes first, because the inserts use what it prepares.
    void SetUp() override
    {
        PickTest::SetUp();
        const QDate jan(2024, 1, 1);
        for (const char *z : {"NORTH", "SOUTH"})
            insert("Area", {{"ZIP", z}});
        for (const char *s : {"ALPHA", "BETA"})
            insert("Suburb", {{"SUBURB", s}});
        for (const char *s : {"VIC", "NSW"})
            insert("State", {{"STATE", s}});
        for (const char *t : {"NET 30", "COD"})
            insert("Terms", {{"DESC", t}});
        for (const char *d : {"A", "B", "C"})
            insert("Dept", {{"DEPARTMENT", d}});
        for (const char *cc : {"100", "200"})
            insert("CstCtr", {{"CSTCTR", cc}, {"DESC", QStringLiteral("CENTRE %1").arg(cc)}});
        for (const char *e : {"E1", "E2"})
            insert("Entity", {{"ENTITY", e}, {"DESC", QStringLiteral("ENTITY %1").arg(e)}});
        insert("FinanceRates", {{"KEY", 1}, {"NAME", "EASY"}, {"PERCENT", 2.5}});
        insert("FinanceRates", {{"KEY", 2}, {"NAME", "HARD"}, {"PERCENT", 9}});
        insert("GSTRates", {{"ID", "G"}, {"TAXDESC", "GST"}, {"RATE", 15}});
        insert("GSTRates", {{"ID", "F"}, {"TAXDESC", "FREE"}, {"RATE", 0}});
        // The one closed period, running from 1 to 31 December 2023. AnyPeriod picks it to show
        // that closed periods are offered, and it is what makes 2023 a year to pick.
        insert("Periods", {{"PERIOD", "2312"}, {"START", jan.addMonths(-1)}, {"END", jan.addDays(-1)}, {"CLOSED", "Y"}, {"REALPERIOD", "202312"}});
        insert("Periods", {{"PERIOD", "2401"}, {"START", jan}, {"END", jan.addMonths(1).addDays(-1)}, {"REALPERIOD", "202401"}});
        insert("Periods", {{"PERIOD", "2402"}, {"START", jan.addMonths(1)}, {"END", jan.addMonths(2).addDays(-1)}, {"REALPERIOD", "202402"}});
        insert("APAgeHist", {{"PERIOD", "2401"}, {"ID", "V1"}});
        // A second vendor in the same period, so that the list has a duplicate to fold into one
        // row.
        insert("APAgeHist", {{"PERIOD", "2401"}, {"ID", "V2"}});
        for (const char *b : {"B1", "B2", "B3"}) {
            insert("PstdGLBatch", {{"BATCH", b}, {"DESC", QStringLiteral("BATCH %1").arg(b)}, {"PERIOD", "2401"}, {"SOURCE", "AP"}});
            // Processed is not set, so all three batches are offered without ticking the box.
            insert("EFTDetails", {{"BATCH", b}, {"AMOUNT", 10}, {"POSTED", jan}});
        }
        // B3 alone gets a ledger row, and the posted batch case picks that one.
        insert("GL", {{"BATCH", "B3"}, {"DATE", jan}, {"PERIOD", "2401"}, {"SOURCE", "AP"}, {"DEBIT", 10}});
        // The posted cheque batch case needs a payment row, which of the three batches only B3
        // has.
        insert("AP", {{"BATCH", "B3"}, {"TYPE", "PA"}, {"ID", "V1"}});
        insert("Vend", {{"ID", "V1"}, {"COMPANY", "LAYERS"}, {"CONTRACTOR", true}});
        insert("Cust", {{"ID", "C1"}, {"COMPANY", "SMITH"}});
        insert("Prospect", {{"ID", "P1"}, {"COMPANY", "JONES"}});
        insert("Booking", {{"ID", "BK1"}, {"VENDID", "V1"}, {"CUSTID", "C1"}, {"BEGDATE", jan}, {"ENDDATE", jan}});
        // Belongs to a prospect, not a customer. The booking case picks this one, so a list that
        // demanded a customer would fail it.
        insert("Booking", {{"ID", "BK2"}, {"VENDID", "V1"}, {"ProspectID", "P1"}, {"BEGDATE", jan}, {"ENDDATE", jan}});
        insert("AR", {{"ID", "C1"}, {"INVNO", "INV1"}, {"TYPE", "IN"}, {"AMT", 50}, {"BAL", 50}, {"OEDT", "I"}});
        // The document type C is the second half of the expected "INV2/C"; the other invoice has
        // I, so a type taken from the wrong row would be noticed.
        insert("AR", {{"ID", "C1"}, {"INVNO", "INV2"}, {"TYPE", "IN"}, {"AMT", 70}, {"BAL", 20}, {"OEDT", "C"}});
        for (const char *j : {"J1", "J2"})
            insert("Jobs", {{"JOBNO", j}, {"DESC", QStringLiteral("JOB %1").arg(j)}});
        for (const char *u : {"ANN", "BOB"})
            insert("Names", {{"USERNAME", u}, {"DISPLAYNM", QStringLiteral("%1 USER").arg(u)}});
        for (const char *s : {"SAM", "SUE"})
            insert("SalesMen", {{"SALESMAN", s}, {"DEPARTMENT", "A"}});
    }
};

class PickCallTest : public PickDataTest, public ::testing::WithParamInterface<Case> {};

using Factory = std::function<std::unique_ptr<TDocPickBase>(const ConnectionPtr &)>;

template <typename Form, typename... Args>
Factory make(Args... args)
{
    // Captures the arguments by value, because the factory runs long after make has returned.
    // Nothing is built before that: the table is filled at program start, when there is neither a
    // connection nor the application object that widgets need. The return type is written out so
    // that the pointer to the form converts to one to the base.
    return [=](const ConnectionPtr &c) -> std::unique_ptr<TDocPickBase> { return TDocPickBase::Create<Form>(c, args...); };
}

struct FormCase {
    const char *name;
    Factory create;
};

// The forms are created with filters where they take some, so that a find condition is also tried
// next to other conditions. TfrmPickUsedPeriod has no row, as it offers no find and no order to go
// through.
const FormCase Forms[] = {
    {"City", make<TfrmPickCity>()},
    {"CostCenter", make<TfrmPickCostCenter>()},
    {"EFTBatch", make<TfrmPickEFTBatch>()},
    {"Entity", make<TfrmPickEntity>()},
    {"Finance", make<TfrmPickFinance>()},
    {"GSTRate", make<TfrmPickGSTRate>()},
    {"Periods", make<TfrmPickPeriods>(PeriodScope::OpenOnly)},
    {"PostedBatch", make<TfrmPickPostedBatch>()},
    {"PostedChequeBatch", make<TfrmPickPostedChequeBatch>()},
    {"State", make<TfrmPickState>()},
    {"Suburb", make<TfrmPickSuburb>()},
    {"Terms", make<TfrmPickTerms>()},
    {"APAgeHist", make<TfrmPickAPAgeHist>()},
    {"Booking", make<TfrmPickBooking>(TBookingPickOps{TBookingPickOp::boHidePaid, TBookingPickOp::boNotInAPBatch}, QString())},
    {"BookingOfVendor", make<TfrmPickBooking>(TBookingPickOps{}, QStringLiteral("V1"))},
    {"ARInvoice", make<TfrmPickARInvoice>(TARInvoiceOps{}, QStringLiteral("C1"), QStringLiteral("E1"))},
    {"Job", make<TfrmPickJob>()},
    {"UserName", make<TfrmPickUserName>(QString())},
    {"MultiUsers", make<TfrmPickMultiUsers>()},
    {"Departments", make<TfrmPickDepartments>()},
    {"MultiDepartments", make<TfrmPickMultiDepartments>()},
    {"SalesPerson", make<TfrmPickSalesPerson>(QStringLiteral("E1"))},
};

class PickFormTest : public PickDataTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(PickCallTest, PicksTheScriptedRowAndKeepsItsPromiseOnCancel)
{
    const Case &c = GetParam();
    // The text "7" works for all calls that keep their variable: it can be read as an integer key,
    // as a period or as a list with one entry. The other calls have to end up empty.
    expectPickThenCancel(con, c.call, QLatin1String(c.key), QLatin1String(c.expected), c.keptOnCancel,
                         c.keptOnCancel ? QStringLiteral("7") : QString());
}

// Names the tests after the table rows, so a failure shows the call and one call can be run alone
// by its name.
INSTANTIATE_TEST_SUITE_P(AllCalls, PickCallTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// Every Find By item filters in the database (a find that matches nothing
// lists nothing, where the fallback would list everything), and every Order
// By item opens in both directions.
TEST_P(PickFormTest, EveryChoiceBuildsAStatementTheDatasetAccepts)
{
    const auto form = GetParam().create(con);
    expectEveryChoiceWorks(*form, [](const QString &label) {
        // The labels are compared with the same resource strings the forms load, not with fixed
        // words. A new Find By item on a date needs its number here; otherwise it gets the plain
        // text, which a date find refuses with a message.
        const bool date = label == zarn::LoadZarnResString(3055) || label == zarn::LoadZarnResString(3056)
                          || label == zarn::LoadZarnResString(3209) || label == zarn::LoadZarnResString(3002)
                          || label == zarn::LoadZarnResString(32) || label == zarn::LoadZarnResString(33);
        const bool number = label == zarn::LoadZarnResString(3003);
        // Each text is valid for its kind but matches no row: the date lies long before the
        // dataset's, the number is above its amounts, and no name contains QQ'Z. The quote in it
        // would also break a statement that pasted the text in.
        return date ? QStringLiteral("2/3/1990") : number ? QStringLiteral("12345.5") : QStringLiteral("QQ'Z");
    });
}

INSTANTIATE_TEST_SUITE_P(AllForms, PickFormTest, ::testing::ValuesIn(Forms),
                         [](const ::testing::TestParamInfo<FormCase> &info) { return std::string(info.param.name); });

} // namespace
