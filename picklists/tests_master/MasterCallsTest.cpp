// Every pick call of the purchase-order, document, customer, vendor, item,
// location, preset and kit picks, driven through the scripted prompter on
// one small shop: `pick <key>` gives the chosen row's key, `cancel` gives
// false and leaves the caller's variable as the call promises. Then every
// form: each Find By item filters in the database and each Order By item
// opens in both directions.

#include "MasterData.h"
#include "zarn/common/Messages.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/picklists/ItemPicks.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/picklists/OrderDocumentPicks.h"
#include "zarn/picklists/PurchaseOrderPicks.h"

#include <QCheckBox>
#include <QLineEdit>

#include <functional>

using namespace zarn;
using namespace zarn::picklists;
using zarn::db::ConnectionPtr;
using zarn::ui::ScopedScriptedPrompter;

namespace {

// Runs one call with `out` as the caller's variable: a list is joined with
// "|", an integer written as text, several results joined with "/".
using Call = std::function<bool(const ConnectionPtr &, QString &out)>;

// One row of the table of calls. The name becomes part of the test's name, so it must be unique in
// the table and hold only letters and digits.
struct Case {
    const char *name;
    Call call;
    const char *key;      // the row the script picks
    const char *expected; // what the call gives for it
    bool keptOnCancel;    // else the variable reads empty after a cancel
};

// A call that answers its result instead of taking a variable.
Call answering(const std::function<QString(const ConnectionPtr &)> &call)
{
    // The answer overwrites the variable even after a cancel, when it is empty. An empty answer
    // therefore counts as false, and calls wrapped this way must have keptOnCancel false.
    return [call](const ConnectionPtr &c, QString &out) {
        out = call(c);
        return !out.isEmpty();
    };
}

// Adapts a call that fills an integer. The text is read as a number, passed in and written back,
// so 7 comes out as 7 if the call leaves it alone. Empty text goes in as 0.
Call intoInt(const std::function<bool(const ConnectionPtr &, int &)> &call)
{
    return [call](const ConnectionPtr &c, QString &out) {
        int value = out.toInt();
        const bool ok = call(c, value);
        out = QString::number(value);
        return ok;
    };
}

// Adapts a call that fills a list, either of integers or of strings. The list is built from the
// text before the call and joined again after it, so a cancel that leaves the list alone gives the
// starting text back.
template <typename List>
Call intoList(const std::function<bool(const ConnectionPtr &, List *)> &call)
{
    return [call](const ConnectionPtr &c, QString &out) {
        List list;
        // Skipping empty parts makes an empty text an empty list. Otherwise a string list would
        // start with one blank entry, and the joined result would begin with a separator.
        for (const QString &v : out.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            if constexpr (std::is_same_v<List, TIntegerList>)
                list.Add(v.toInt());
            else
                list << v;
        }
        // The list lives only as long as this call, so its values are copied out as text before
        // returning.
        const bool ok = call(c, &list);
        QStringList values;
        if constexpr (std::is_same_v<List, TIntegerList>)
            for (int i = 0; i < list.Count(); ++i)
                values << QString::number(list.Get(i));
        else
            values = list;
        out = values.join(QLatin1Char('|'));
        return ok;
    };
}

// An empty set asks for no state and refuses none. Both constants must stay above the Forms table,
// whose entries copy them while the program's globals are being set up in the order they are
// written.
const TPOStates NoStates{};
const TDocTypes OrdersAndInvoices{dtOrder, dtInvoice};

// Each key must name a row that the dataset really lists for that call. Where a call gives two
// results, the lambda joins them so that one expected text covers both, as in O/O1 or A123/1.
const Case Cases[] = {
    {"PO", [](const ConnectionPtr &c, QString &out) { return CallPickPO(c, NoStates, NoStates, out, QString()); }, "PO2",
     "PO2", false},
    {"CustPO", answering([](const ConnectionPtr &c) { return CallPickCustPO(c, NoStates, NoStates, {}, {}, {}); }), "PO2",
     "PO2", false},
    {"StockPO", answering([](const ConnectionPtr &c) { return CallPickStockPO(c, NoStates, NoStates); }), "PO1", "PO1", false},
    {"MultiPO", answering([](const ConnectionPtr &c) { return CallPickMultiPO(c, NoStates, NoStates); }), "PO3", "PO3", false},
    {"SeveralPOs",
     intoList<QStringList>([](const ConnectionPtr &c, QStringList *l) { return CallPickMutliPO(c, NoStates, NoStates, l); }),
     "PO1", "PO1", true},
    {"CustWithPO", answering([](const ConnectionPtr &c) { return CallPickCust(c, NoStates, NoStates); }), "C1", "C1", false},
    {"OEDocWithPO",
     answering([](const ConnectionPtr &c) {
         const TOEDoc doc = CallOEDocWithPOPick(c, NoStates, NoStates, {});
         // A cancelled pick gives a document without a number. Joining it anyway would give a lone
         // slash, which is not empty and would count as a successful pick.
         return doc.Number.isEmpty() ? QString() : doc.DocType + QLatin1Char('/') + doc.Number;
     }),
     "O1", "O/O1", false},
    {"POExtras",
     intoList<TIntegerList>([](const ConnectionPtr &c, TIntegerList *l) { return CallPickPOExtras(c, QStringLiteral("V2"), l); }),
     "2", "2", true},
    {"OEDocOfCustomer",
     [](const ConnectionPtr &c, QString &out) {
         // The type starts as dtNone, so the ending in I1/I can only come from the call having set
         // it. It is added on success alone, because after a cancel the text must be empty.
         TDocType type = dtNone;
         const bool ok = CallPickOEDoc(c, QStringLiteral("C1"), OrdersAndInvoices, {}, {}, out, type);
         if (ok)
             out += QLatin1Char('/') + sDocType(type);
         return ok;
     },
     "I1", "I1/I", false},
    {"OEDoc",
     [](const ConnectionPtr &c, QString &out) {
         // Only the number is compared here; the type is passed because the call needs somewhere
         // to put it.
         TDocType type = dtNone;
         return CallPickOEDoc(c, OrdersAndInvoices, {}, {}, out, type);
     },
     "I2", "I2", false},
    {"SeveralOEDocs",
     intoList<QStringList>([](const ConnectionPtr &c, QStringList *l) { return CallPickMultiOEDocs(c, dtInvoice, {}, {}, l); }),
     "I2", "I2", true},
    {"OEMemberOfGroup",
     [](const ConnectionPtr &c, QString &out) {
         return CallPickOEMemberOfGroup(c, QStringLiteral("C1"), QStringLiteral("G1"), out);
     },
     "M1", "M1", false},
    {"OEJob", CallPickOEJob, "J3", "J3", false},
    {"Customer",
     [](const ConnectionPtr &c, QString &out) { return CallCustomerPick(c, out, false, QString(), false, false); }, "C2",
     "C2", true},
    {"CustomerEmail", CallPickCustomerEmailAddress, "bob@smith.test", "bob@smith.test", false},
    {"ProspectEmail", CallPickProspectEmailAddress, "amy@brown.test", "amy@brown.test", false},
    {"Vendor", [](const ConnectionPtr &c, QString &out) { return CallVendorPick(c, out, TVendorWhat::vwVend); }, "V2",
     "V2", true},
    {"VendorEmail", CallVendorEmailsPick, "fit@layers.test", "fit@layers.test", true},
    {"ItemAndLocation",
     [](const ConnectionPtr &c, QString &out) {
         // Starts at 7 while the picked row is at location 1, so A123/1 proves that the call wrote
         // the location. After a cancel nothing is added, or the text would read /7 instead of
         // being empty.
         int loc = 7;
         const bool ok = CallPickItemAndLocation(QStringLiteral("CARPET"), c, out, loc);
         if (ok)
             out += QLatin1Char('/') + QString::number(loc);
         return ok;
     },
     "A123", "A123/1", false},
    {"ItemCat", CallPickItemCat, "VNL", "VNL", false},
    {"ItemClass", CallPickItemClass, "BLD", "BLD", false},
    {"ItemCost", intoInt([](const ConnectionPtr &c, int &key) { return CallPickItemCost(c, QStringLiteral("FIT"), key); }),
     "2", "2", true},
    {"ItemHistPeriod", CallPickItemHistPeriod, "2402", "2402", false},
    {"ItemFactor", intoInt(CallPickItemFactor), "2", "2", true},
    {"ItemLocation",
     intoInt([](const ConnectionPtr &c, int &loc) { return CallPickLocation(QStringLiteral("0123"), c, loc, true); }), "2",
     "2", true},
    {"Location", intoInt([](const ConnectionPtr &c, int &loc) { return CallPickLocation(c, loc, QString()); }), "2", "2", true},
    {"CutLoc", CallPickCutLoc, "RACK A", "RACK A", false},
    {"ItemPreset", intoInt(CallPickItemPreset), "1", "1", true},
    {"PresetDetail", [](const ConnectionPtr &c, QString &out) { return CallPickPresetDetail(c, 1, out); }, "1234", "1234",
     false},
    {"KitDetail", [](const ConnectionPtr &c, QString &out) { return CallPickKitDetail(c, 1, out); }, "0123", "0123", true},
};

// MasterData brings the shop and the connection, WithParamInterface only the parameter, so the
// fixture is set up anew for each row of the table.
class MasterCallTest : public MasterData, public ::testing::WithParamInterface<Case> {};

using Factory = std::function<std::unique_ptr<TDocPickBase>(const ConnectionPtr &)>;

// Turns a form type and its arguments into a factory. The arguments are copied into the lambda,
// since the table is built at program start but the form only when a test runs and has a
// connection to give.
template <typename Form, typename... Args>
Factory make(Args... args)
{
    return [=](const ConnectionPtr &c) -> std::unique_ptr<TDocPickBase> { return TDocPickBase::Create<Form>(c, args...); };
}

// One form to open, with a name that follows the same rule as the names of the calls.
struct FormCase {
    const char *name;
    Factory create;
};

// Some forms appear twice with other arguments because these can change the choices offered:
// TfrmPickOEDoc has different find items with and without a customer. Each entry must list at
// least one row of the shop, or expectEveryChoiceWorks stops at its first count.
const FormCase Forms[] = {
    {"PO", make<TfrmPickPO>(NoStates, NoStates, QString())},
    {"POOfVendor", make<TfrmPickPO>(NoStates, NoStates, QStringLiteral("V2"))},
    {"CustPO", make<TfrmPickCustPO>(NoStates, NoStates, QString(), QString(), QString())},
    {"CustPOOfDocument", make<TfrmPickCustPO>(NoStates, NoStates, QStringLiteral("C1"), QStringLiteral("O1"), QStringLiteral("O"))},
    {"StockPO", make<TfrmPickStockPO>(NoStates, NoStates)},
    {"MultiPO", make<TfrmPickMultiPO>(NoStates, NoStates)},
    {"SeveralPOs", make<TfrmPickMultiPOs>(NoStates, NoStates)},
    {"CustWithPO", make<TfrmPickCustWithPO>(NoStates, NoStates)},
    {"OEDocWithPO", make<TfrmPickOEDocWithPO>(NoStates, NoStates, QString())},
    {"POExtras", make<TfrmPickPOExtras>(QStringLiteral("V2"))},
    {"OEDoc", make<TfrmPickOEDoc>(QString(), OrdersAndInvoices, TOEDocOptions{}, TOEDocOptions{})},
    {"OEDocOfCustomer", make<TfrmPickOEDoc>(QStringLiteral("C1"), OrdersAndInvoices, TOEDocOptions{}, TOEDocOptions{})},
    {"SeveralOEDocs", make<TfrmPickMultiOEDocs>(QString(), dtInvoice, TOEDocOptions{}, TOEDocOptions{})},
    {"OEMemberOfGroup", make<TfrmPickOEMemberOfGroup>(QStringLiteral("C1"), QStringLiteral("G1"))},
    {"OEJob", make<TfrmPickOEJob>()},
    {"Customer", make<TfrmPickCustomer>(false, QString(), true, false)},
    {"CustomerEmails", make<TfrmDocPickCustEmails>(true)},
    {"ProspectEmails", make<TfrmDocPickCustEmails>(false)},
    {"Vendors", make<TfrmPickVendors>(TVendorWhat::vwAll)},
    {"VendorsEmail", make<TfrmPickVendorsEmail>()},
    {"ItemCat", make<TfrmPickItemCat>()},
    {"ItemClass", make<TfrmPickItemClass>()},
    {"ItemCost", make<TfrmPickItemCost>(QStringLiteral("FIT"))},
    {"ItemHistPeriod", make<TfrmPickItemHistPeriod>()},
    {"ItemFactorPreset", make<TfrmPickItemFactorPreset>()},
    {"Location", make<TfrmPickLocation>(QString())},
    {"LocationOfItem", make<TfrmPickLocation>(QStringLiteral("0123"))},
    {"CutLocations", make<TfrmPickCutLocations>()},
    {"ItemPreset", make<TfrmPickItemPreset>()},
    {"PresetDetail", make<TfrmPickItemPresetDetail>(1)},
    {"KitDetail", make<TfrmPickKitDetail>(1)},
};

// The two stock-row forms take the item first.
const FormCase StockForms[] = {
    {"ItemAndLocation",
     [](const ConnectionPtr &c) -> std::unique_ptr<TDocPickBase> {
         // make() passes the connection first, so it cannot build a form whose first argument is
         // the item.
         return TDocPickBase::Create<TfrmPickItemAndLocation>(QStringLiteral("CARPET"), c);
     }},
    {"ItemLocation",
     [](const ConnectionPtr &c) -> std::unique_ptr<TDocPickBase> {
         return TDocPickBase::Create<TfrmPickItemLocation>(QStringLiteral("0123"), c, true);
     }},
};

// Shared by both form tables, which is why the same test can be instantiated twice below.
class MasterFormTest : public MasterData, public ::testing::WithParamInterface<FormCase> {};

TEST_P(MasterCallTest, PicksTheScriptedRowAndKeepsItsPromiseOnCancel)
{
    const Case &c = GetParam();
    // A call that keeps its variable starts empty, so that the result is the pick alone: a number
    // starts at 0 and a list without entries. The others start with a word that the pick has to
    // replace.
    expectPickThenCancel(con, c.call, QLatin1String(c.key), QLatin1String(c.expected), c.keptOnCancel,
                         c.keptOnCancel ? QString() : QStringLiteral("before"));
}

// The name function makes a failing test show the call, such as PO or KitDetail, in place of its
// index in the table.
INSTANTIATE_TEST_SUITE_P(AllCalls, MasterCallTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// A find that matches nothing lists nothing (the fallback would list
// everything), and every order opens with every row.
TEST_P(MasterFormTest, EveryChoiceBuildsAStatementTheDatasetAccepts)
{
    const auto form = GetParam().create(con);
    // Date finds are recognised by their label text. A form with a new date label needs it added
    // here, or its find is given 987654 instead of a date.
    const QStringList dates{LoadZarnResString(3002), LoadZarnResString(3055), LoadZarnResString(3056)};
    // Digits are a number where one is wanted and a text elsewhere.
    expectEveryChoiceWorks(*form, [&](const QString &label) {
        // 2/3/1990 is a real date whether the day or the month comes first, so the find does not
        // depend on the short date format.
        return dates.contains(label) ? QStringLiteral("2/3/1990") : QStringLiteral("987654");
    });
}

INSTANTIATE_TEST_SUITE_P(AllForms, MasterFormTest, ::testing::ValuesIn(Forms),
                         [](const ::testing::TestParamInfo<FormCase> &info) { return std::string(info.param.name); });
// A suite of its own, with its own prefix, so names need to be unique within this table only and
// not across both.
INSTANTIATE_TEST_SUITE_P(StockForms, MasterFormTest, ::testing::ValuesIn(StockForms),
                         [](const ::testing::TestParamInfo<FormCase> &info) { return std::string(info.param.name); });

} // namespace
