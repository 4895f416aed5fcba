// Purchase orders raised in bulk, on a dataset made by the dataset command:
// for a customer document's cuts, below minimum, from stock requests (the
// multi orders and the request window) and from a typed list of stock items.

#include "IPFixture.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Errors.h"
#include "zarn/ip/AutoPO.h"
#include "zarn/ip/CustPO.h"
#include "zarn/ip/MakePOs.h"
#include "zarn/ip/MultiStockOrder.h"
#include "zarn/ip/ProcessRequests.h"
#include "zarn/test/LikeFindCases.h"
#include "zarn/test/Racers.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

using namespace zarn;
using db::Money;

// Named apart from the other files of the program, which share a unity unit.
namespace bulkpotest {
namespace {

// Shortens the many Latin-1 literals of the tests. Text beyond Latin-1 has to go through
// QString::fromUtf8, as the find cases do.
QString rs(const char *s) { return QLatin1String(s); }
// Fills up with blanks on the left. Text that already has the width or more comes back whole and
// is never cut.
QString pad(const QString &s, int width) { return s.size() >= width ? s : QString(width - s.size(), QLatin1Char(' ')) + s; }
// Item keys are compared in their stored form of 15 characters and document numbers in one of 8,
// so doc("200") gives five blanks and 200; a bare code would match no row.
QString key(const char *item) { return pad(QLatin1String(item), 15); }
QString doc(const char *number) { return pad(QLatin1String(number), 8); }

// The message number of what `work` raised (-1 a text, 0 nothing), and its text.
int refusal(const std::function<void()> &work, QString *text = nullptr)
{
    // Just EZarnException is turned into a number; another exception escapes and fails the test.
    // When nothing is raised, the caller's text is left as it was.
    try {
        work();
    } catch (const EZarnException &e) {
        if (text)
            *text = e.message();
        // A message raised by text alone carries the number 0, which would read as no refusal at
        // all, so it is reported as -1.
        return e.number() ? e.number() : -1;
    }
    return 0;
}

// Holds the settings, vendors, tax rates and customers that the tests share, and answers in place
// of the dialogs through ask. The callbacks read dispatch, dispatchOK, extras and numbers when
// they are called, so a test can change these members after the constructor has run. Items,
// documents, lines and cuts are written straight into the tables by the helpers below.
class BulkPO : public iptest::IPFixture {
protected:
    BulkPO()
    {
        SetCurrentModuleUser({rs("BUYER"), rs("Buyer"), rs("E1"), QLatin1Char('7')});
        exec("UPDATE Sys SET AUTOGPONO = TRUE, PODAYS = 7, QTYDEC = 2, MessageOnMultiOrder = TRUE, UseIPDispatches = TRUE");
        // The settings were changed by plain SQL behind the open Sys record, so it has to be read
        // again before the code under test looks at it. Each later change of Sys in these tests is
        // followed by the same call.
        dm->Sys().refresh();
        for (const char *v : {"VA", "VB"})
            con().execute(rs("INSERT INTO VEND (ID, COMPANY, InActive) VALUES (:V, :C, FALSE)"),
                          {{rs("V"), QLatin1String(v)}, {rs("C"), rs("Vendor ") + QLatin1String(v)}});
        exec("INSERT INTO VEND (ID, COMPANY, InActive) VALUES ('VZ', 'Sleeping Vendor', TRUE)");
        exec("INSERT INTO GSTRates (ID, TaxDesc, Rate) VALUES ('T10', 'Ten', 10)");
        exec("INSERT INTO GSTRates (ID, TaxDesc, Rate) VALUES ('T00', 'None', 0)");
        exec("INSERT INTO CUST (ID, COMPANY) VALUES ('C1', 'First Customer')");
        exec("INSERT INTO CUST (ID, COMPANY) VALUES ('C2', 'Second Customer')");
        // Returning false plays a cancelled dispatch dialog and leaves d untouched.
        ask.dispatch = [this](ip::TPODispatch &d) {
            if (!dispatchOK)
                return false;
            d = dispatch;
            return true;
        };
        // The vendor is trimmed because it may come as a padded key. A vendor without an entry
        // gets an empty list, which means no extra charges and not a cancel.
        ask.extras = [this](const QString &vendor, QList<int> &ids) {
            ids = extras.value(vendor.trimmed());
            return true;
        };
        // Numbers count up from 1 in ten characters. Since each call raises the counter, numbers
        // still at 0 proves that no order number was asked for.
        ask.number = [this] { return pad(QString::number(++numbers), 10); };
        // The required and the dispatch date lie nine and three days ahead, so an order that mixed
        // up the two would fail its check.
        dispatch.required = QDate::currentDate().addDays(9);
        dispatch.exact = true;
        dispatch.dispatch = QDate::currentDate().addDays(3);
        dispatch.method = 2;
        // Ship mode 0 goes together with a warehouse on purpose of the checks: the warehouse 4
        // must stay out of the order until a test sets ship mode 1.
        dispatch.shipMode = 0;
        dispatch.warehouse = 4;
    }
    void exec(const char *sql) { con().execute(QLatin1String(sql)); }
    // The one cost is written to both COST and BUFFCOST_A, and the item starts with nothing on
    // hand or on order. Stock, limits and a parent item are added afterwards with set.
    void item(const char *code, const char *vendor, int type, double factor, double cost, const char *tax = "T10")
    {
        con().execute(rs("INSERT INTO ITEM (ITEM, VENDOR, TYPE, \"DESC\", FACTOR, UOFMORDERS, UOFMSales, TaxableBuy, "
                         "COST, BUFFCOST_A, DISCONTD, POPUP, USEXL, NoOrdering, ONORDER, ONHAND) "
                         "VALUES (:I, :V, :T, :D, :F, 'BOX', 'MTR', :X, :C, :C, FALSE, FALSE, FALSE, FALSE, 0, 0)"),
                      {{rs("I"), key(code)},
                       {rs("V"), QLatin1String(vendor)},
                       {rs("T"), type},
                       {rs("D"), QLatin1String(code) + rs(" desc")},
                       {rs("F"), factor},
                       {rs("X"), QLatin1String(tax)},
                       {rs("C"), cost}});
    }
    // The assignments go into the SQL as they are written, so nothing is padded for the caller: a
    // PARENTITEM has to be spelled out with its leading blanks to 15 characters.
    void set(const char *code, const char *assignments)
    {
        con().execute(rs("UPDATE ITEM SET %1 WHERE ITEM = :I").arg(QLatin1String(assignments)), {{rs("I"), key(code)}});
    }
    void document(const char *number, const char *type, const char *customer, bool posted = false, bool complete = false,
                  const char *salesman = "Sam Seller")
    {
        con().execute(rs("INSERT INTO OE (NUMBER, TYPE, ID, POSTED, COMPLETE, SALESMAN, \"DATE\", SUBTOTAL, FEDTAX) "
                         "VALUES (:N, :T, :C, :P, :D, :S, :DT, 0, 0)"),
                      {{rs("N"), doc(number)},
                       {rs("T"), QLatin1String(type)},
                       {rs("C"), QLatin1String(customer)},
                       {rs("P"), posted},
                       {rs("D"), complete},
                       {rs("S"), QLatin1String(salesman)},
                       {rs("DT"), QDate::currentDate()}});
    }
    // An empty status is stored as NULL, not as an empty text. The cost fills both Cost and
    // SalesCost, and PODate lies recordNo days ahead, so the lines of one document have different
    // dates.
    void line(const char *number, const char *type, int recordNo, const char *itemCode, double qty, const char *status = "",
              double cost = 2.0, const char *taxBuy = "")
    {
        con().execute(rs("INSERT INTO OEDet (Number, Type, RecordNo, Item, \"Desc\", QtyShip, POStatus, Cost, SalesCost, "
                         "TaxableBuy, PODate) VALUES (:N, :T, :R, :I, :D, :Q, :S, :C, :C, :X, :PD)"),
                      {{rs("N"), doc(number)},
                       {rs("T"), QLatin1String(type)},
                       {rs("R"), recordNo},
                       {rs("I"), key(itemCode)},
                       {rs("D"), QLatin1String(itemCode) + rs(" line")},
                       {rs("Q"), qty},
                       {rs("S"), *status ? QVariant(QLatin1String(status)) : QVariant(QMetaType(QMetaType::QString))},
                       {rs("C"), cost},
                       {rs("X"), QLatin1String(taxBuy)},
                       {rs("PD"), QDate::currentDate().addDays(recordNo)}});
    }
    // A cut belongs to the document line whose RecordNo equals its ParentRec. Nothing here checks
    // that its quantity fits the line's, so the tests have to keep the two in step.
    void cut(const char *number, const char *type, int recordNo, double qty, int cutId, int trackId = 0)
    {
        con().execute(rs("INSERT INTO ItemCuts (Number, Type, ParentRec, Quantity, CutID, TrackID) "
                         "VALUES (:N, :T, :R, :Q, :C, :K)"),
                      {{rs("N"), doc(number)},
                       {rs("T"), QLatin1String(type)},
                       {rs("R"), recordNo},
                       {rs("Q"), qty},
                       {rs("C"), cutId},
                       {rs("K"), trackId}});
    }
    // NULL comes back as an empty text, so a check against "" covers both. Where the difference
    // matters, a test counts with IS NULL instead.
    QString lineValue(const char *field, const char *number, const char *type, int recordNo)
    {
        return con()
            .scalar(rs("SELECT %1 FROM OEDet WHERE Number = :N AND Type = :T AND RecordNo = :R").arg(QLatin1String(field)),
                    {{rs("N"), doc(number)}, {rs("T"), QLatin1String(type)}, {rs("R"), recordNo}})
            .toString();
    }
    int count(const char *sql) { return con().scalar(QLatin1String(sql)).toInt(); }

    // Tests copy this into the object they drive. The copies still reach this fixture's members,
    // because the callbacks hold its address.
    ip::TPOBulkAsk ask;
    ip::TPODispatch dispatch;
    bool dispatchOK = true;
    // Ids of IPDetExtraMaster rows by trimmed vendor id.
    QHash<QString, QList<int>> extras;
    int numbers = 0;
};

// ---- purchase orders for a customer document ----------------------------------

TEST_F(BulkPO, ACustomerDocumentIsChosenUnlessItIsAPostedInvoice)
{
    // Posting bars an invoice but not an order: 100 is refused and 102, posted as well, is taken.
    // Asking for 101 as an order finds nothing, since the type is part of the key.
    document("100", "I", "C1", true);
    document("101", "I", "C1");
    document("102", "O", "C1", true);
    const struct {
        const char *number, *type;
        int refused;
        const char *text;
    } cases[] = {
        {"100", "I", -1, "Invoice has been posted."},
        {"101", "I", 0, ""},
        {"102", "O", 0, ""},
        {"103", "I", 6006, ""},
        {"101", "O", 6006, ""},
    };
    for (const auto &c : cases) {
        QString text;
        EXPECT_EQ(refusal([&] { ip::CheckCustPODocument(con(), doc(c.number), QLatin1String(c.type)); }, &text), c.refused)
            << c.number << c.type;
        // An empty text in the table means that the wording is not checked, as for 6006, where the
        // number says enough.
        if (*c.text) {
            EXPECT_EQ(text, QLatin1String(c.text));
        }
    }
}

TEST_F(BulkPO, TheDialogRightJustifiesTheNumberAndEnablesOKOnlyAfterTheCheck)
{
    document("123", "I", "C1");
    document("124", "I", "C1", true);
    // One answer is enough, as the valid number 123 must pass in silence and the posted invoice
    // 124 shows a single message.
    ui::ScopedScriptedPrompter p({rs("ok")});
    ip::TfrmCustPO form;
    form.edDocument->setText(rs("123"));
    EXPECT_FALSE(form.bbnOK->isEnabled());
    EXPECT_TRUE(form.ValidateDocument());
    EXPECT_EQ(form.edDocument->text(), rs("     123"));
    EXPECT_TRUE(form.bbnOK->isEnabled());
    // OK was enabled for the number before, so this also shows that a failed check takes the
    // enabling back.
    form.edDocument->setText(rs("124"));
    EXPECT_FALSE(form.ValidateDocument());
    EXPECT_FALSE(form.bbnOK->isEnabled());
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records().first().text, rs("Invoice has been posted."));
    // Changing the source clears the number.
    form.rgSource->button(1)->click();
    EXPECT_TRUE(form.edDocument->text().isEmpty());
}

// Marking depends on the item's kind, on the line having a cut and on its present status. Kinds 0
// and 5 with a cut get T, a T without a cut is taken away, and a line already at U keeps it even
// with a cut.
TEST_F(BulkPO, MarkingTicksCutLinesOfProductsAndStockItemsAndLeavesOthersAlone)
{
    item("PRD", "VA", 0, 1, 5);
    item("STK", "VA", 5, 1, 5);
    item("ROLL", "VA", 1, 1, 5);
    document("200", "O", "C1");
    line("200", "O", 1, "PRD", 4);       // cuts: marked
    line("200", "O", 2, "STK", 2, "T");  // cuts: marked again
    line("200", "O", 3, "PRD", 1, "T");  // no cuts: cleared
    line("200", "O", 4, "PRD", 3, "U");  // ordered: untouched
    line("200", "O", 5, "ROLL", 3);      // a roll: untouched
    cut("200", "O", 1, 4, 901);
    cut("200", "O", 2, 2, 902);
    cut("200", "O", 4, 3, 903);
    cut("200", "O", 5, 3, 904);
    EXPECT_TRUE(ip::MarkCutLinesForPO(con(), doc("200"), rs("O"), QDate()));
    // Indexed by record number less one. The empty texts stand for a cleared or NULL status.
    const char *expected[] = {"T", "T", "", "U", ""};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(lineValue("POStatus", "200", "O", r), QLatin1String(expected[r - 1])) << r;

    document("201", "O", "C1");
    line("201", "O", 1, "PRD", 4);
    // With no cut on the document there is nothing to mark, and the result is false.
    EXPECT_FALSE(ip::MarkCutLinesForPO(con(), doc("201"), rs("O"), QDate()));
}

// ---- automatic purchase orders ---------------------------------------------------

class AutoPO : public BulkPO {
protected:
    // Each item probes one condition of the listing. An item is wanted when on hand less reserved
    // falls below MIN, and the quantity to add then fills it up to MAX.
    AutoPO()
    {
        // Exactly at the minimum, 10 against 10, is not below it, while the next item's 9 is: it
        // needs 30 - 9 = 21.
        item("ATMIN", "VA", 5, 1, 1);
        set("ATMIN", "MIN = 10, MAX = 30, ONHAND = 10");
        item("BELOW", "VA", 5, 1, 1);
        set("BELOW", "MIN = 10, MAX = 30, ONHAND = 9");
        // For a product the stock is that of its rolls, and its own negative on hand counts as
        // reserved: 12 + 8 - 5 = 15 is below 30, so 50 - 15 = 35 are to be added.
        item("PRODUCT", "VA", 0, 1, 1);
        set("PRODUCT", "MIN = 30, MAX = 50, ONHAND = -5");
        item("ROLL1", "VA", 1, 1, 1);
        set("ROLL1", "ONHAND = 12, PARENTITEM = '        PRODUCT'");
        item("ROLL2", "VA", 1, 1, 1);
        set("ROLL2", "ONHAND = 8, PARENTITEM = '        PRODUCT'");
        // The 20 on hand alone would pass the minimum of 15. The item is listed because 9 are
        // reserved, which leaves 11, and 100 - 11 = 89 are to be added.
        item("RESERVE", "VB", 5, 1, 1);
        set("RESERVE", "MIN = 15, MAX = 100, ONHAND = 20");
        item("FACTOR2", "VB", 5, 2, 1.5);
        set("FACTOR2", "MIN = 10, MAX = 20");
        // A factor of 0 must neither be divided by nor make the cost 0; the order of this item
        // shows that it counts as 1.
        item("FACTOR0", "VB", 5, 0, 2);
        set("FACTOR0", "MIN = 1, MAX = 8");
        // Below its minimum but without a vendor to order from, so it is not listed.
        item("NOVEND", "", 5, 1, 1);
        set("NOVEND", "MIN = 5, MAX = 10");
        item("GONE", "VB", 5, 1, 1);
        set("GONE", "MIN = 5, MAX = 10, DISCONTD = TRUE");
        // An open invoice, a completed one, a posted one and a posted order each hold some of
        // RESERVE. The first and the last count, 3 + 6 = 9.
        document("300", "I", "C1");
        document("301", "I", "C1", false, true);
        document("302", "I", "C1", true);
        document("303", "O", "C1", true);
        line("300", "I", 1, "RESERVE", 3);
        line("301", "I", 1, "RESERVE", 4);
        line("302", "I", 1, "RESERVE", 5);
        line("303", "O", 1, "RESERVE", 6);
    }
    // The result points into rows, so it is good for as long as that list lives unchanged. It is
    // null when the item is not listed.
    const ip::TAutoCandidate *find(const QList<ip::TAutoCandidate> &rows, const char *code)
    {
        for (const auto &r : rows)
            if (r.item == key(code))
                return &r;
        return nullptr;
    }
};

TEST_F(AutoPO, AnItemIsListedWhenItsAvailableQuantityIsBelowItsMinimum)
{
    const QList<ip::TAutoCandidate> rows = ip::AutoPOCandidates(con());
    const struct {
        const char *item;
        bool listed;
        double onhand, reserved, toAdd;
    } cases[] = {
        {"ATMIN", false, 0, 0, 0},
        {"BELOW", true, 9, 0, 21},
        // the rolls' 20 on hand, the product's own -5 reserved
        {"PRODUCT", true, 20, 5, 35},
        // the open invoice's 3 and the posted order's 6; completed and posted invoices do not count
        {"RESERVE", true, 20, 9, 89},
        {"FACTOR2", true, 0, 0, 20},
        {"FACTOR0", true, 0, 0, 8},
        {"NOVEND", false, 0, 0, 0},
        {"GONE", false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        const ip::TAutoCandidate *r = find(rows, c.item);
        // Ends the test when the listing is wrong, so that r is not followed below when it is
        // null; the items rightly absent are skipped after it.
        ASSERT_EQ(r != nullptr, c.listed) << c.item;
        if (!r)
            continue;
        EXPECT_DOUBLE_EQ(r->onhand, c.onhand) << c.item;
        EXPECT_DOUBLE_EQ(r->reserved, c.reserved) << c.item;
        EXPECT_DOUBLE_EQ(r->toAdd, c.toAdd) << c.item;
        EXPECT_TRUE(r->ticked);
    }
    // Ordered by vendor.
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().vendor, rs("VA"));
    EXPECT_EQ(rows.last().vendor, rs("VB"));
}

TEST_F(AutoPO, OrdersOfTwoVendorsCarryTheSameDispatchAndFactorsDivideTheQuantity)
{
    QList<ip::TAutoCandidate> rows = ip::AutoPOCandidates(con());
    // One item of VA and two of VB stay ticked, which makes two orders and three lines.
    for (auto &r : rows)
        r.ticked = r.item == key("BELOW") || r.item == key("FACTOR2") || r.item == key("FACTOR0");
    con().execute(rs("INSERT INTO IPDetExtraMaster (Descript, Cost, Taxable, Acct) VALUES ('Freight', 12.5, 'T10', '')"));
    const int freight = con().scalar(rs("SELECT MAX(ID) FROM IPDetExtraMaster")).toInt();
    // Freight is given to VB alone, so its totals show the charge and VA's order carries none.
    extras.insert(rs("VB"), {freight});
    const QStringList made = ip::MakeAutoPOs(*dm, rows, ask, rs("BUYER"));
    ASSERT_EQ(made.size(), 2);
    for (const QString &n : made) {
        const QVariantList h = con().row(rs("SELECT RequiredDate, ExactDispatchDate, DispatchDate, DispatchMethod, "
                                            "ShipMode, WareHouseID, RaisedBy, TYPE, POSTED FROM IP WHERE NUMBER = :N"),
                                         {{rs("N"), n}});
        ASSERT_FALSE(h.isEmpty());
        EXPECT_EQ(h[0].toDate(), dispatch.required);
        EXPECT_TRUE(h[1].toBool());
        EXPECT_EQ(h[2].toDate(), dispatch.dispatch);
        EXPECT_EQ(h[3].toInt(), 2);
        EXPECT_EQ(h[4].toInt(), 0);
        EXPECT_TRUE(h[5].isNull() || h[5].toInt() == 0) << "a warehouse only with ship mode 1";
        EXPECT_EQ(h[6].toString(), rs("BUYER"));
        EXPECT_TRUE(h[7].toString().trimmed().isEmpty());
        EXPECT_FALSE(h[8].toBool());
    }
    // The item alone finds the line, because each item is ordered once here.
    auto lineOf = [&](const char *code) {
        return con().row(rs("SELECT QTY, COST, EXTEND, FEDTAX, NUMBER FROM IPDET WHERE ITEM = :I"), {{rs("I"), key(code)}});
    };
    const QVariantList f2 = lineOf("FACTOR2");
    ASSERT_FALSE(f2.isEmpty());
    EXPECT_DOUBLE_EQ(f2[0].toDouble(), 10);   // 20 wanted, 2 a box
    EXPECT_DOUBLE_EQ(f2[1].toDouble(), 3.0);  // twice the unit cost
    const QVariantList f0 = lineOf("FACTOR0");
    EXPECT_DOUBLE_EQ(f0[0].toDouble(), 8);
    EXPECT_DOUBLE_EQ(f0[1].toDouble(), 2.0); // the item's own cost, not 0
    // VB's order: the freight first, then its lines, in its totals.
    const QString vb = f2[4].toString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM IPDetExtra"), 1);
    // Freight 12.50, ten boxes at 3.00 and eight at 2.00 make 58.50, and the 10 % on each of the
    // three makes 5.85.
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT COST FROM IP WHERE NUMBER = :N"), {{rs("N"), vb}}).toDouble(), 12.5 + 30 + 16);
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT FEDTAX FROM IP WHERE NUMBER = :N"), {{rs("N"), vb}}).toDouble(),
                     1.25 + 3 + 1.6);
    // The freight is held in IPDetExtra and so does not count among the lines of IPDET.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IPDET"), 3);
}

TEST_F(AutoPO, WarehouseOnlyWithShipModeOneAndCancelWritesNothing)
{
    QList<ip::TAutoCandidate> rows = ip::AutoPOCandidates(con());
    // The dispatch is asked for before a number is drawn, so a cancel there leaves both the tables
    // and the counter untouched.
    dispatchOK = false;
    EXPECT_TRUE(ip::MakeAutoPOs(*dm, rows, ask, rs("BUYER")).isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP"), 0);
    EXPECT_EQ(numbers, 0) << "no number taken";
    dispatchOK = true;
    dispatch.shipMode = 1;
    // The rows come ticked from the listing, so the same list now makes one order for each of the
    // two vendors.
    const QStringList made = ip::MakeAutoPOs(*dm, rows, ask, rs("BUYER"));
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(con().scalar(rs("SELECT WareHouseID FROM IP WHERE NUMBER = :N"), {{rs("N"), made.first()}}).toInt(), 4);
}

TEST_F(AutoPO, TheWindowListsTicksAndCountsFromItsWidgets)
{
    ui::ScopedScriptedPrompter p;
    ip::TfrmAutoGenerate form;
    // The answers must be in place before the second OK, which raises the orders and asks for
    // dispatch, extras and numbers.
    form.Ask() = ask;
    EXPECT_TRUE(form.bbnOK->isEnabled()) << "all classes ticked";
    // The first OK leaves the choice of classes for the list of items; the next one, further down,
    // makes the orders from the ticked rows.
    form.bbnOKClick();
    EXPECT_EQ(form.Step(), 2);
    const int listed = form.dbgList->rowCount();
    EXPECT_EQ(listed, 5);
    EXPECT_EQ(form.TickCount(), 5);
    form.mniAllClick(false);
    EXPECT_EQ(form.TickCount(), 0);
    EXPECT_FALSE(form.bbnOK->isEnabled());
    // One tick is enough to enable OK again. Column 9 of the list holds the check box.
    form.ToggleRow(0);
    EXPECT_EQ(form.dbgList->item(0, 9)->checkState(), Qt::Checked);
    EXPECT_TRUE(form.bbnOK->isEnabled());
    form.bbnOKClick();
    EXPECT_EQ(form.Made().size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IPDET"), 1);
}

// ---- multi orders from requests ---------------------------------------------------

class Requests : public BulkPO {
protected:
    // Order 400 belongs to a salesperson with a user name and 401 to one without, which decides
    // who gets a notice. The lines at status Q are the requests; they differ in vendor, factor,
    // tax code and in having cuts.
    Requests()
    {
        exec("INSERT INTO SALESMEN (SALESMAN, UserName) VALUES ('Sam Seller', 'SAM')");
        exec("INSERT INTO SALESMEN (SALESMAN, UserName) VALUES ('No Login', '')");
        item("BITEM", "VB", 0, 1, 5, "T10");
        item("AITEM", "VA", 0, 2, 5, "T00");
        item("STOCK5", "VA", 5, 1, 5);
        document("400", "O", "C1");
        document("401", "O", "C2", false, false, "No Login");
        line("400", "O", 1, "BITEM", 6, "Q", 3.0);        // three cuts
        line("400", "O", 2, "AITEM", 4, "Q", 2.5, "T10"); // factor 2, own tax code
        line("401", "O", 1, "BITEM", 2, "Q", 3.0);        // no cuts
        line("400", "O", 3, "STOCK5", 1, "Q", 1.0);
        // The three cuts add up to the 6 of the line. Cut 502 has no track, so a track must not be
        // carried over from the cut before it.
        cut("400", "O", 1, 1, 501, 7);
        cut("400", "O", 1, 2, 502, 0);
        cut("400", "O", 1, 3, 503, 9);
        cut("400", "O", 2, 4, 504);
        con().execute(rs("INSERT INTO OEDTNote (Number, Type, ParentRec, PODesc) VALUES (:N, 'O', 2, 'Leave at the back door')"),
                      {{rs("N"), doc("400")}});
    }
    // The dispatch goes in with the constructor, so a test has to change it before calling this.
    // The requests are read there too, and a key that no longer exists is refused without Run
    // being called.
    std::unique_ptr<ip::TdmMakePOs> maker(const QStringList &keys)
    {
        auto m = std::make_unique<ip::TdmMakePOs>(*dm, keys, dispatch, rs("BUYER"));
        m->Ask() = ask;
        return m;
    }
    QString k(const char *number, const char *type, int r) { return ip::RequestKey(doc(number), QLatin1String(type), r); }
};

TEST_F(Requests, VendorsBAAndBMakeTwoMultiOrdersAFirstWithBsLinesInTickOrder)
{
    // B is ticked first and yet A's order comes first, so the orders go by vendor and not by the
    // order of ticking.
    auto m = maker({k("400", "O", 1), k("400", "O", 2), k("401", "O", 1)});
    QStringList made;
    ASSERT_TRUE(m->Run(made));
    ASSERT_EQ(made.size(), 2);
    const auto vendorOf = [&](const QString &n) {
        return con().scalar(rs("SELECT ID FROM IP WHERE NUMBER = :N"), {{rs("N"), n}}).toString().trimmed();
    };
    EXPECT_EQ(vendorOf(made[0]), rs("VA"));
    EXPECT_EQ(vendorOf(made[1]), rs("VB"));
    EXPECT_EQ(con().scalar(rs("SELECT TYPE FROM IP WHERE NUMBER = :N"), {{rs("N"), made[1]}}).toString(), rs("M"));
    // A's line: 4 cut at factor 2 -> 2 boxes at 5.00, the line's own tax code.
    const QVariantList a = con().row(rs("SELECT QTY, COST, Taxable, CUTID, PONumber, POType, PORecordNo FROM IPDET "
                                        "WHERE NUMBER = :N"),
                                     {{rs("N"), made[0]}});
    ASSERT_FALSE(a.isEmpty());
    // The line's unit cost of 2.50 times the factor 2 gives 5.00 a box, and the own cost of the
    // item, 5, plays no part since the line carries its own.
    EXPECT_DOUBLE_EQ(a[0].toDouble(), 2);
    EXPECT_DOUBLE_EQ(a[1].toDouble(), 5.0);
    EXPECT_EQ(a[2].toString(), rs("T10"));
    EXPECT_DOUBLE_EQ(a[3].toDouble(), 504);
    EXPECT_EQ(a[4].toString(), doc("400"));
    EXPECT_EQ(a[6].toInt(), 2);
    // The note went into A's comments.
    EXPECT_TRUE(con().scalar(rs("SELECT Comments FROM IP WHERE NUMBER = :N"), {{rs("N"), made[0]}})
                    .toString()
                    .contains(rs("Leave at the back door")));
    // B: three cuts, three lines with their cut and track, the item's tax code.
    db::Query b(conPtr());
    b.setSql(rs("SELECT CUTID, TrackID, QTY, Taxable FROM IPDET WHERE NUMBER = :N ORDER BY CUTID"));
    b.setParam(rs("N"), made[1]);
    b.open();
    QList<int> cuts, tracks;
    // A missing track may be stored as NULL, which is read as 0 for the comparison.
    for (b.first(); !b.eof(); b.next()) {
        cuts << b[rs("CUTID")].asInteger();
        tracks << (b[rs("TrackID")].isNull() ? 0 : b[rs("TrackID")].asInteger());
        EXPECT_EQ(b[rs("Taxable")].asString(), rs("T10")) << "blank TaxableBuy takes the item's";
    }
    // The lines come from the cuts. The request on 401 has none, so it adds no line and its 2 are
    // not in the order's total, although it is marked as ordered below.
    EXPECT_EQ(cuts, (QList<int>{501, 502, 503}));
    EXPECT_EQ(tracks, (QList<int>{7, 0, 9}));
    // Every request marked, the one without cuts too.
    EXPECT_EQ(lineValue("POStatus", "400", "O", 1), rs("U"));
    EXPECT_EQ(lineValue("PONumber", "400", "O", 1), made[1]);
    EXPECT_EQ(lineValue("POStatus", "401", "O", 1), rs("U"));
    EXPECT_EQ(lineValue("PONumber", "401", "O", 1), made[1]);
    // Totals: A 2 x 5.00 at 10 %; B 6 x 3.00 at 10 %.
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT COST FROM IP WHERE NUMBER = :N"), {{rs("N"), made[0]}}).toDouble(), 10);
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT FEDTAX FROM IP WHERE NUMBER = :N"), {{rs("N"), made[1]}}).toDouble(), 1.8);
}

TEST_F(Requests, AFactorOfZeroCountsAsOneForTheQuantityAndTheUnitCost)
{
    item("ZEROF", "VA", 0, 0, 5);
    document("402", "O", "C1");
    line("402", "O", 1, "ZEROF", 3, "Q", 2.0);
    cut("402", "O", 1, 3, 601);
    auto m = maker({k("402", "O", 1)});
    // Filled by Run with the numbers of the orders made. Reading it with value(0) below gives an
    // empty text for an empty list, so a lack of orders fails a check instead of running past the
    // end.
    QStringList made;
    ASSERT_TRUE(m->Run(made));
    const QVariantList d = con().row(rs("SELECT QTY, COST, EXTEND FROM IPDET WHERE NUMBER = :N"), {{rs("N"), made.value(0)}});
    ASSERT_FALSE(d.isEmpty());
    EXPECT_DOUBLE_EQ(d[0].toDouble(), 3);
    EXPECT_DOUBLE_EQ(d[1].toDouble(), 2.0) << "not a zero-cost line";
    EXPECT_DOUBLE_EQ(d[2].toDouble(), 6.0);
}

TEST_F(Requests, OneNoticePerSalespersonSumsItsCutsAndNamesTheActingUser)
{
    // Order 400 is Sam Seller's and 401 that of a salesperson without a user name, so one notice
    // is due for the two requests.
    auto m = maker({k("400", "O", 1), k("401", "O", 1)});
    QStringList made;
    ASSERT_TRUE(m->Run(made));
    ASSERT_EQ(count("SELECT COUNT(*) FROM Pending"), 1) << "the salesperson without a user name gets none";
    const QVariantList n = con().row(rs("SELECT [TO], [FROM], ACTION, NOTES FROM PENDING"));
    EXPECT_EQ(n[0].toString(), rs("SAM"));
    EXPECT_EQ(n[1].toString(), rs("BUYER"));
    EXPECT_EQ(n[2].toString(), rs("Multi Order Raised"));
    const QString notes = n[3].toString();
    // The cuts of 1, 2 and 3 are summed to one entry of 6.00, so the item is named once and not
    // three times.
    EXPECT_EQ(notes.count(rs("of Item #")), 1) << qPrintable(notes);
    EXPECT_TRUE(notes.contains(rs("6.00 of Item # BITEM"))) << qPrintable(notes);
}

TEST_F(Requests, NoticesOffWriteNoPendingRow)
{
    exec("UPDATE Sys SET MessageOnMultiOrder = FALSE");
    // Read again before the maker is built, so that the changed setting is the one it works with.
    dm->Sys().refresh();
    auto m = maker({k("400", "O", 1)});
    QStringList made;
    ASSERT_TRUE(m->Run(made));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Pending"), 0);
    EXPECT_EQ(made.size(), 1);
}

TEST_F(Requests, AFailingLastStatementWritesNothingAndEmptiesTheResult)
{
    auto m = maker({k("400", "O", 1), k("400", "O", 2)});
    // The hook adds a statement after the orders' own. It is valid SQL but changes no row, and the
    // batch takes that as a failure and undoes what came before it.
    m->beforeExecute = [](sqlstatements::TSQLLines &lines) {
        lines.AddSQL(rs("UPDATE OEDet SET POStatus = 'X' WHERE Number = 'NOWHERE'"));
    };
    // Starts with an old entry to show that a failed run empties the list, so a caller cannot
    // mistake earlier numbers for new orders.
    QStringList made{rs("stale")};
    QString text;
    EXPECT_EQ(refusal([&] { m->Run(made); }, &text), -1);
    EXPECT_EQ(text, rs("Error making Purchase Orders."));
    EXPECT_TRUE(made.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IPDET"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Pending"), 0);
    // The request is still at Q and can be ordered again.
    EXPECT_EQ(lineValue("POStatus", "400", "O", 1), rs("Q"));
}

TEST_F(Requests, ARequestGoneIsRefusedBeforeAnythingIsWritten)
{
    // Run is not called here: the refusal already comes while the maker is built from its keys.
    EXPECT_EQ(refusal([&] { maker({k("499", "O", 1)}); }), 6006);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP"), 0);
}

// ---- the request window -------------------------------------------------------------

// The vendor and customer finds of the requests: '_', '%', '\\' and a quote
// match themselves, so only the requests of those holding them are listed.
TEST_F(Requests, TheFindsListOnlyTheRequestsOfThoseHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    int n = 0;
    for (const QString &name : zarn::test::LikeFindRows()) {
        // The first declarator raises n before the second reads it, so id and number share it: L1
        // goes with L41.
        const QByteArray id = "L" + QByteArray::number(++n), number = "L4" + QByteArray::number(n);
        // Vendor and customer get the same name, so one typed text has to find the same request
        // both ways.
        con().execute(rs("INSERT INTO VEND (ID, COMPANY, InActive) VALUES (:V, :C, FALSE)"),
                      {{rs("V"), QString::fromLatin1(id)}, {rs("C"), name}});
        con().execute(rs("INSERT INTO CUST (ID, COMPANY) VALUES (:I, :C)"), {{rs("I"), QString::fromLatin1(id)}, {rs("C"), name}});
        item(("LIKE" + id).constData(), id.constData(), 0, 1, 5);
        document(number.constData(), "O", id.constData());
        line(number.constData(), "O", 1, ("LIKE" + id).constData(), 1, "Q");
    }
    for (const auto &c : zarn::test::kLikeFindCases) {
        const QStringList only{QString::fromUtf8(c.listed)};
        ip::TRequestFilter f;
        f.find = QString::fromUtf8(c.typed);
        for (int by : {ip::TRequestFilter::fbVendor, ip::TRequestFilter::fbCustomer}) {
            f.findBy = by;
            QStringList listed;
            // The requests of the fixture are in the tables as well, so a wildcard taken as such
            // would bring more than the one expected name.
            for (const ip::TRequestRow &r : ip::LoadRequests(con(), f))
                listed << (by == ip::TRequestFilter::fbVendor ? r.vendCompany : r.custCompany).trimmed();
            EXPECT_EQ(listed, only) << (by == ip::TRequestFilter::fbVendor ? "vendors: " : "customers: ") << c.typed;
        }
    }
}

// Adds a roll of BITEM with 8 on hand that can be assigned to a request, and switches stock per
// location off so that the roll's own stock counts.
class RequestWindow : public Requests {
protected:
    RequestWindow()
    {
        item("PIECE", "VB", 1, 1, 4);
        set("PIECE", "ONHAND = 8, PARENTITEM = '          BITEM'");
        exec("UPDATE Sys SET MULTILOC = FALSE");
        dm->Sys().refresh();
    }
    // The position in Rows() serves as the row of the grid, as the two run in step. It has to be
    // looked up again after each reordering, find or reload; -1 means not listed.
    int rowOf(ip::TfrmProcessRequests &w, const QString &keyText)
    {
        for (int i = 0; i < w.Rows().size(); ++i)
            if (w.Rows()[i].Key() == keyText)
                return i;
        return -1;
    }
    // A failed ASSERT in here leaves this helper and not the test, which then goes on without the
    // tick.
    void tick(ip::TfrmProcessRequests &w, const QString &keyText)
    {
        const int r = rowOf(w, keyText);
        ASSERT_GE(r, 0);
        w.dbgRequests->setCurrentCell(r, 0);
        w.ToggleCurrent();
    }
};

TEST_F(RequestWindow, TicksSurviveReorderingAndFindAndSelectedCountsHiddenOnes)
{
    ui::ScopedScriptedPrompter p({rs("ok")});
    ip::TfrmProcessRequests w;
    ASSERT_EQ(w.dbgRequests->rowCount(), 4);
    tick(w, k("400", "O", 1));
    tick(w, k("400", "O", 2));
    EXPECT_EQ(w.lblSelected->text(), rs("2"));
    // Reordering moves the rows, so the tick, held in column 8, is looked for by the request's key
    // and not at its old row.
    w.rgOrder->button(ip::TRequestFilter::obCustomer)->click();
    w.ckbDescending->setChecked(true);
    EXPECT_EQ(w.dbgRequests->item(rowOf(w, k("400", "O", 1)), 8)->checkState(), Qt::Checked);
    // Find by vendor "VENDOR VA": B's rows hidden, still counted.
    w.edFind->setText(rs("dor va"));
    w.actFind->trigger();
    // The find matches inside the name and without regard to case. It leaves the two requests of
    // VA, one of them ticked, while the count still takes in the hidden one of VB.
    EXPECT_EQ(w.dbgRequests->rowCount(), 2);
    EXPECT_EQ(w.lblSelected->text(), rs("2"));
    EXPECT_EQ(w.dbgRequests->item(rowOf(w, k("400", "O", 2)), 8)->checkState(), Qt::Checked);
    // A date find that is no date: 6023, the list as it was.
    w.rgFindBy->button(ip::TRequestFilter::fbRequired)->click();
    w.edFind->setText(rs("xx"));
    w.actFind->trigger();
    EXPECT_EQ(iptest::IPFixture::shown(p), (QList<int>{6023}));
    EXPECT_EQ(w.dbgRequests->rowCount(), 4) << "emptying the find text reloaded the whole list first";
}

TEST_F(RequestWindow, AFailedOrderKeepsTheTicksAndASuccessfulOneClearsThem)
{
    // 14168 asked, the failure told; then 14168 again and the orders listed.
    ui::ScopedScriptedPrompter p({rs("yes"), rs("ok"), rs("yes"), rs("ok")});
    ip::TfrmProcessRequests w;
    w.Ask() = ask;
    tick(w, k("400", "O", 1));
    tick(w, k("400", "O", 2));
    // Makes the batch fail at its end, after the window has asked its question, so the ticks are
    // tested against a real rollback.
    w.beforeOrderExecute = [](sqlstatements::TSQLLines &lines) {
        lines.AddSQL(rs("UPDATE OEDet SET POStatus = 'X' WHERE Number = 'NOWHERE'"));
    };
    w.actOrder->trigger();
    ASSERT_EQ(p->records().size(), 2);
    // The message goes on after its first line, which is the part compared.
    EXPECT_EQ(p->records().last().text.section(QLatin1Char('\n'), 0, 0), rs("Error making Purchase Orders."));
    EXPECT_EQ(w.Ticked().size(), 2);
    EXPECT_EQ(w.lblSelected->text(), rs("2"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP"), 0);
    // Taking the hook away lets the same ticks be ordered again without choosing anew.
    w.beforeOrderExecute = {};
    w.actOrder->trigger();
    EXPECT_TRUE(w.Ticked().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP WHERE TYPE = 'M'"), 2);
    EXPECT_EQ(w.dbgRequests->rowCount(), 2) << "the ordered requests leave the list";
}

TEST_F(RequestWindow, ClearWithdrawsTheTickedRequests)
{
    ui::ScopedScriptedPrompter p({rs("yes")});
    ip::TfrmProcessRequests w;
    // Three of the four requests are ticked, and one of those is ordered by someone else before
    // the clear runs.
    tick(w, k("400", "O", 1));
    tick(w, k("400", "O", 2));
    tick(w, k("401", "O", 1));
    // Another buyer orders one of them meanwhile: its mark stays.
    exec("UPDATE OEDet SET POStatus = 'U', PONumber = '      99' WHERE Number = '     401' AND RecordNo = 1");
    w.actClear->trigger();
    EXPECT_EQ(iptest::IPFixture::shown(p), (QList<int>{14166}));
    // The two withdrawn requests and the one ordered meanwhile are gone, which leaves the stock
    // item's request.
    EXPECT_EQ(w.dbgRequests->rowCount(), 1);
    EXPECT_TRUE(w.Ticked().isEmpty());
    // Withdrawing sets the status to NULL, and it touches just the lines still waiting: the third
    // ticked one keeps its U.
    EXPECT_EQ(count("SELECT COUNT(*) FROM OEDet WHERE POStatus IS NULL"), 2);
    EXPECT_EQ(lineValue("POStatus", "401", "O", 1), rs("U"));
}

TEST_F(RequestWindow, AssignStockIsRefusedOrRolledBackWithNothingWritten)
{
    ui::ScopedScriptedPrompter p({rs("ok"), rs("ok")});
    ip::TfrmProcessRequests w;
    // Replaces the choice of a roll, so each assignment below tries PIECE with its 8 on hand.
    w.pickPiece = [](const QString &, QString &piece, int &loc) {
        piece = key("PIECE");
        loc = 0;
        return true;
    };
    // Other kinds than 0: off.
    w.dbgRequests->setCurrentCell(rowOf(w, k("400", "O", 3)), 0);
    EXPECT_FALSE(w.actAssignStock->isEnabled());
    // 10 wanted from a roll of 8.
    exec("UPDATE OEDet SET QtyShip = 10 WHERE RecordNo = 1 AND Number = '     401'");
    // The quantity was changed by SQL, so the window has to reload to see it, and the row must be
    // found again afterwards.
    w.LoadRequests();
    w.dbgRequests->setCurrentCell(rowOf(w, k("401", "O", 1)), 0);
    EXPECT_TRUE(w.actAssignStock->isEnabled());
    w.actAssignStock->trigger();
    EXPECT_EQ(iptest::IPFixture::shown(p), (QList<int>{6345}));
    // 6 from 8, but another workstation takes 3 between the check and the update.
    exec("UPDATE OEDet SET QtyShip = 6 WHERE RecordNo = 1 AND Number = '     401'");
    w.LoadRequests();
    w.dbgRequests->setCurrentCell(rowOf(w, k("401", "O", 1)), 0);
    // Another workstation (a process of its own) takes 5 of the roll's 8.
    w.beforeAssignUnit = [this] {
        // The hook runs between the check and the update. Six pass the check against 8, then the
        // racer takes 5, and the 3 left are too few for the update.
        QProcess racer;
        test::startRacer(racer, rs("zarn_iproll_racer"), {made.path(), key("PIECE"), rs("5")});
        racer.write("go\n");
        racer.waitForBytesWritten(10000);
        // Waits for the racer's word that it has taken the stock; going on sooner could let the
        // assignment win and prove nothing.
        EXPECT_EQ(test::lastWord(racer), rs("taken"));
    };
    p->clearRecords();
    w.actAssignStock->trigger();
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_TRUE(p->records().first().text.startsWith(rs("Unable to Allocate Stock"))) << qPrintable(p->records().first().text);
    // All parts of the assignment are undone together: the line keeps its status and its item, and
    // BITEM's own stock is back at 0.
    EXPECT_EQ(lineValue("POStatus", "401", "O", 1), rs("Q"));
    EXPECT_EQ(lineValue("Item", "401", "O", 1), key("BITEM"));
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), key("BITEM")}}).toDouble(), 0);
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), key("PIECE")}}).toDouble(), 3)
        << "the other workstation's take stands";
    // Undisturbed, it moves the stock, takes the roll and leaves the list.
    w.beforeAssignUnit = {};
    exec("UPDATE ITEM SET ONHAND = 8 WHERE ITEM = '          PIECE'");
    p->clearRecords();
    w.actAssignStock->trigger();
    EXPECT_TRUE(p->records().isEmpty());
    // The line now names the roll itself and is no request any more, and 8 - 6 = 2 stay on the
    // roll.
    EXPECT_EQ(lineValue("Item", "401", "O", 1), key("PIECE"));
    EXPECT_TRUE(lineValue("POStatus", "401", "O", 1).isEmpty());
    EXPECT_DOUBLE_EQ(con().scalar(rs("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{rs("I"), key("PIECE")}}).toDouble(), 2);
    EXPECT_EQ(rowOf(w, k("401", "O", 1)), -1);
}

// ---- multiple stock orders ------------------------------------------------------------

class MultiStock : public BulkPO {
protected:
    // BONE has no cost of its own and takes it from the order factor chosen; ATWO and BTHREE take
    // theirs from COST_A. The factor is chosen through nextFactor, read at each question, where 0
    // stands for a cancel.
    MultiStock()
    {
        item("BONE", "VB", 5, 1, 0);
        con().execute(rs("INSERT INTO ItemFactors (FactorID, Item, UOFM, Factor, Cost, BuffCost, Descript, MinQty, MaxQty) "
                         "VALUES (71, :I, 'EA', 1, 2.5, 2.5, 'EA', 0, 100000)"),
                      {{rs("I"), key("BONE")}});
        con().execute(rs("INSERT INTO ItemFactors (FactorID, Item, UOFM, Factor, Cost, BuffCost, Descript, MinQty, MaxQty) "
                         "VALUES (72, :I, 'BOX4', 4, 2.0, 2.0, 'BOX4', 0, 100000)"),
                      {{rs("I"), key("BONE")}});
        item("ATWO", "VA", 7, 1, 0);
        set("ATWO", "COST_A = 3");
        item("BTHREE", "VB", 7, 1, 0);
        set("BTHREE", "COST_A = 4");
        rules = std::make_unique<ip::TMultiStockRules>(*dm, rs("BUYER"));
        rules->Ask() = ask;
        rules->ItemAsk().orderFactor = [this](const QString &, int &id) {
            id = nextFactor;
            return id != 0;
        };
    }
    // setText runs the checks of the fields as typing does, unlike setting a value in SQL. The
    // item goes first, since the vendor and the cost come from it.
    void addLine(const char *code, const char *qty)
    {
        db::Table &t = rules->Details();
        t.append();
        t[rs("Item")].setText(QLatin1String(code));
        t[rs("Qty")].setText(QLatin1String(qty));
        t.post();
    }
    std::unique_ptr<ip::TMultiStockRules> rules;
    int nextFactor = 71;
};

TEST_F(MultiStock, QuantitiesAreRoundedRefusedWhenNoNumberOrNotAboveZero)
{
    // The cases run on one and the same line, so what a refused quantity leaves behind shows in
    // the stored column.
    db::Table &t = rules->Details();
    t.append();
    t[rs("Item")].setText(rs("bone"));
    EXPECT_EQ(t[rs("Item")].asString(), key("BONE"));
    EXPECT_EQ(t[rs("Vendor")].asString(), rs("VB"));
    const struct {
        const char *text;
        int refused;
        double stored;
    } cases[] = {{"12.345", 0, 12.35}, {"abc", 6087, 12.35}, {"0", 6013, 12.35}, {"", 0, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(refusal([&] { t[rs("Qty")].setText(QLatin1String(c.text)); }), c.refused) << c.text;
        EXPECT_DOUBLE_EQ(t[rs("Qty")].isNull() ? 0 : t[rs("Qty")].asFloat(), c.stored) << c.text;
    }
    // Nothing missing but the quantity: 6009.
    EXPECT_EQ(refusal([&] { t.post(); }), 6009);
}

TEST_F(MultiStock, AnotherOrderFactorKeepsTheBaseQuantity)
{
    nextFactor = 71;
    addLine("BONE", "100");
    db::Table &t = rules->Details();
    EXPECT_DOUBLE_EQ(t[rs("Cost")].asFloat(), 2.5);
    nextFactor = 72;
    // The 100 single units are kept and counted anew: 100 / 4 = 25 boxes, each at 4 x 2.00 = 8.00,
    // which makes 200.00 for the line.
    rules->PickOrderFactor();
    EXPECT_DOUBLE_EQ(t[rs("Qty")].asFloat(), 25);
    EXPECT_DOUBLE_EQ(t[rs("Factor")].asFloat(), 4);
    EXPECT_DOUBLE_EQ(t[rs("Cost")].asFloat(), 8.0);
    EXPECT_DOUBLE_EQ(t[rs("Extend")].asFloat(), 200.0);
}

TEST_F(MultiStock, VendorsBAAndBGiveBsOrderFirstWithBothBLinesAndNoDispatchWhenNotTracked)
{
    exec("UPDATE Sys SET UseIPDispatches = FALSE");
    dm->Sys().refresh();
    addLine("BONE", "2");
    addLine("ATWO", "3");
    addLine("BTHREE", "4");
    ui::ScopedScriptedPrompter p({rs("yes")});
    const QStringList made = rules->Make();
    ASSERT_EQ(made.size(), 2);
    // Here the orders follow the first appearance of each vendor in the lines, so VB comes first;
    // both its lines go on one order although VA's was typed between them.
    EXPECT_EQ(con().scalar(rs("SELECT ID FROM IP WHERE NUMBER = :N"), {{rs("N"), made[0]}}).toString(), rs("VB"));
    EXPECT_EQ(con().scalar(rs("SELECT COUNT(*) FROM IPDET WHERE NUMBER = :N"), {{rs("N"), made[0]}}).toInt(), 2);
    EXPECT_EQ(con().scalar(rs("SELECT COUNT(*) FROM IPDET WHERE NUMBER = :N"), {{rs("N"), made[1]}}).toInt(), 1);
    const QVariantList h = con().row(rs("SELECT DispatchDate, DispatchMethod, RequiredDate, ShipMode FROM IP WHERE NUMBER = :N"),
                                     {{rs("N"), made[0]}});
    EXPECT_TRUE(h[0].isNull());
    EXPECT_TRUE(h[1].isNull() || h[1].toInt() == 0);
    // The required date is written even when dispatches are not tracked; just the dispatch date
    // and method are left out.
    EXPECT_EQ(h[2].toDate(), dispatch.required);
    EXPECT_TRUE(rules->Details().isEmpty()) << "the lines go once the orders are written";
}

TEST_F(MultiStock, AFailingInsertMakesNoOrderAndKeepsTheLines)
{
    addLine("BONE", "2");
    addLine("ATWO", "3");
    // A statement on a table that does not exist makes the batch fail after the question was
    // answered yes.
    rules->beforeExecute = [](sqlstatements::TSQLLines &lines) {
        lines.AddSQL(rs("INSERT INTO NoSuchTable (X) VALUES (1)"));
    };
    ui::ScopedScriptedPrompter p({rs("yes")});
    QString text;
    EXPECT_EQ(refusal([&] { rules->Make(); }, &text), -1);
    EXPECT_EQ(text, rs("Unable to make Purchase Orders"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP"), 0);
    // Both typed lines are still there, so the orders can be tried again without typing them anew.
    EXPECT_EQ(rules->Details().recordCount(), 2);
}

TEST_F(MultiStock, APrintingFailureAfterTheCommitIsShownAsItselfAndTheOrdersStay)
{
    // Make's question, the list of orders made, the print question, the failure.
    ui::ScopedScriptedPrompter p({rs("yes"), rs("ok"), rs("yes"), rs("ok")});
    ip::TfrmMultiStockOrder w;
    w.Rules().Ask() = ask;
    w.Rules().ItemAsk().orderFactor = rules->ItemAsk().orderFactor;
    // Printing starts when the orders are already committed, so an error from it must not be told
    // as a failure to make them.
    w.printOrder = [](const QString &, const QString &) -> bool { throw EZarnException(QStringLiteral("The printer jammed.")); };
    db::Table &t = w.Rules().Details();
    t.append();
    t[rs("Item")].setText(rs("ATWO"));
    t[rs("Qty")].setText(rs("2"));
    t.post();
    // The line was entered through the rules and not through the window's own widgets, so the
    // commands have to be brought up to date before the action can be used.
    w.RefreshCommands();
    ASSERT_TRUE(w.actMake->isEnabled());
    w.actMake->trigger();
    ASSERT_FALSE(p->records().isEmpty());
    EXPECT_EQ(p->records().last().text, rs("The printer jammed."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP"), 1);
    EXPECT_TRUE(t.isEmpty());
}

TEST_F(MultiStock, ClosingWithLinesAsksAndNoKeepsTheWindow)
{
    ui::ScopedScriptedPrompter p({rs("no"), rs("yes")});
    auto *w = new ip::TfrmMultiStockOrder;
    w->Rules().ItemAsk().orderFactor = rules->ItemAsk().orderFactor;
    w->show();
    db::Table &t = w->Rules().Details();
    t.append();
    t[rs("Item")].setText(rs("ATWO"));
    t[rs("Qty")].setText(rs("1"));
    t.post();
    // close returns false when the answer no keeps the window. The second call uses up the yes.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->close());
    EXPECT_EQ(p->records().size(), 2);
    // The window was made with new and without a parent, so the test has to delete it.
    delete w;
}

} // namespace
} // namespace bulkpotest

namespace bulkpotest {
namespace {

// Runs on the demo shop instead of the small dataset that BulkPO fills, so the checks below rest
// on the shop's own items, vendors and requests.
class BulkPOOnShop : public iptest::IPFixture {
protected:
    BulkPOOnShop() : IPFixture(test::ShopDataset::Kind::Shop) {}
};

// The demo shop as the dataset command makes it: a product held as a roll
// and an underlay its orders reserve, of two vendors, below their minimum;
// and an order's two requests of two vendors, one of them cut three ways.
TEST_F(BulkPOOnShop, TheDemoShopHasItemsBelowMinimumAndRequestsOfTwoVendors)
{
    const QList<ip::TAutoCandidate> rows = ip::AutoPOCandidates(con());
    QStringList items;
    for (const auto &r : rows)
        items << r.item.trimmed() + QLatin1Char('/') + r.vendor.trimmed();
    EXPECT_EQ(items, (QStringList{rs("ASPEN-OAT/2001"), rs("UND-RUBBER11/2003")}));
    // A filter left at its defaults lists all waiting requests.
    const QList<ip::TRequestRow> requests = ip::LoadRequests(con(), ip::TRequestFilter{});
    ASSERT_EQ(requests.size(), 2);
    EXPECT_NE(requests[0].vendor, requests[1].vendor);
}


// The windows rendered on the demo shop to PNG files for a person to look
// at: $ZARN_SCREENSHOT_DIR, else zarn-ip-screens in the temporary folder.
TEST_F(BulkPOOnShop, TheBulkWindowsRenderOnTheDemoShop)
{
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(rs("zarn-ip-screens")));
    QDir().mkpath(dir);
    SetCurrentModuleUser({rs("ADMIN"), rs("Administrator"), rs("E1"), QLatin1Char('9')});
    // No answers are queued, and the last check wants no record: the windows must open and fill
    // without a single message.
    ui::ScopedScriptedPrompter p;
    {
        ip::TfrmAutoGenerate form;
        form.show();
        EXPECT_TRUE(form.grab().save(QDir(dir).filePath(rs("bulk-auto-classes.png"))));
        form.bbnOKClick();
        EXPECT_EQ(form.dbgList->rowCount(), 2);
        EXPECT_EQ(form.dbgList->item(0, 0)->text(), rs("ASPEN-OAT"));
        // Lets the pending layout events run, as the widths measured next are not settled before.
        QCoreApplication::processEvents();
        // Every column, the tick last, inside the list's visible width.
        const QHeaderView *h = form.dbgList->horizontalHeader();
        const int last = form.dbgList->columnCount() - 1;
        // The right edge of the last column, its position plus its width, must not pass the
        // visible width, or the tick would have to be scrolled to.
        EXPECT_LE(h->sectionViewportPosition(last) + h->sectionSize(last), form.dbgList->viewport()->width());
        EXPECT_GE(h->sectionSize(0), form.dbgList->fontMetrics().horizontalAdvance(rs("UND-RUBBER11")));
        EXPECT_TRUE(form.grab().save(QDir(dir).filePath(rs("bulk-auto-list.png"))));
    }
    {
        ip::TfrmProcessRequests w;
        w.show();
        EXPECT_EQ(w.dbgRequests->rowCount(), 2);
        w.dbgRequests->setCurrentCell(0, 0);
        w.ToggleCurrent();
        EXPECT_EQ(w.lblSelected->text(), rs("1"));
        EXPECT_TRUE(w.grab().save(QDir(dir).filePath(rs("bulk-requests.png"))));
    }
    {
        ip::TfrmMultiStockOrder w;
        w.show();
        db::Table &t = w.Rules().Details();
        t.append();
        t[rs("Item")].setText(rs("ASPEN-OAT"));
        t[rs("Qty")].setText(rs("60"));
        t.post();
        w.RefreshCommands();
        EXPECT_EQ(t[rs("Vendor")].asString(), rs("  2001")) << "the vendor's key as stored";
        // The label shows the vendor trimmed and with its name, while the field above keeps the
        // padded key that the table needs.
        EXPECT_EQ(w.lblVendor->text(), rs("2001 - Tasman Carpet Mills Ltd"));
        EXPECT_TRUE(w.grab().save(QDir(dir).filePath(rs("bulk-multistock.png"))));
        t.deleteRecord();
    }
    {
        ip::TfrmCustPO d;
        d.show();
        d.edDocument->setText(rs("7301"));
        // setChecked raises no clicked signal, so the number set just before stays. A real click
        // on another source would clear it, as the dialog's own test shows.
        d.rgSource->button(1)->setChecked(true);
        EXPECT_TRUE(d.ValidateDocument());
        EXPECT_TRUE(d.grab().save(QDir(dir).filePath(rs("bulk-custpo.png"))));
    }
    {
        const QString po = con().scalar(rs("SELECT MIN(NUMBER) FROM IP")).toString();
        ip::TfrmNewPOs d({po});
        d.show();
        EXPECT_EQ(d.lbPOs->count(), 1);
        EXPECT_TRUE(d.grab().save(QDir(dir).filePath(rs("bulk-newpos.png"))));
    }
    EXPECT_TRUE(p->records().isEmpty());
}

} // namespace
} // namespace bulkpotest
