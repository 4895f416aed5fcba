/*
 * Gives the order engine's tests a small data set of their own and short ways to drive the
 * document data module. SetUp writes the fixture rows through a plain connection and makes no
 * modules, so a test can still change settings first; makeModules(), or the first newDocument(),
 * then opens them on the same path. The exec() and scalar() helpers use the module's connection
 * once there is one and open their own before that. Many expected figures in the tests follow from
 * the rows here, so a changed price, cost or quantity has to be traced through them.
 */
#include "EngineFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/OrderDialogs.h"

namespace zarn::orders::test {

// Item codes are keyed right-justified in 15 characters, so "TSTK" is stored behind 11 blanks, and
// a query with the bare code would not match it. Customers and vendors use 6.
QString item(const char *code)
{
    return RightJustify(QLatin1String(code), 15);
}

QString cust(const char *code)
{
    return RightJustify(QLatin1String(code), 6);
}

QString vend(const char *code)
{
    return RightJustify(QLatin1String(code), 6);
}

// Gives the number of the EZarnException the work throws, or 0 if it finishes. Other exceptions
// pass through and fail the test, which keeps an unexpected error from being taken for a refusal.
int raised(const std::function<void()> &work)
{
    try {
        work();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

namespace {

const auto insert = InsertRow;

// Wraps an amount as Money, so that price and cost columns are given money and not a bare double.
QVariant m(double v)
{
    return QVariant::fromValue(Money::fromDouble(v));
}

} // namespace

// The codes tie these rows together: items name the tax rate T10, the special and the cost layers
// name their items, and the kit rows name the kit. A code changed in one place must be changed in
// the others.
void addFixtureRows(db::Connection &con)
{
    insert(con, QStringLiteral("GSTRates"), {{"ID", QStringLiteral("T10")}, {"TAXDESC", QStringLiteral("Ten")}, {"RATE", 10.0}});
    // The two customers differ where pricing can branch: TBUS is a business on level b with tax
    // added on top, TPRIV a private customer on level C whose prices include tax. The level is in
    // lower case for one and upper case for the other.
    insert(con, QStringLiteral("CUST"),
           {{"ID", cust("TBUS")}, {"COMPANY", QStringLiteral("Test Business")}, {"BUSRES", true}, {"PRICE_CODE", QStringLiteral("b")},
            {"ADDR1", QStringLiteral("1 Queen St")}, {"CITY", QStringLiteral("Auckland")}, {"TERMS", QStringLiteral("20th")},
            {"ONACCOUNT", true}, {"TAXINC", false}, {"AUTOCOMP", true}, {"TAXAUTH", QStringLiteral("NZ")}});
    insert(con, QStringLiteral("CUST"),
           {{"ID", cust("TPRIV")}, {"COMPANY", QStringLiteral("Smith")}, {"FIRSTNAME", QStringLiteral("Jo")}, {"BUSRES", false},
            {"PRICE_CODE", QStringLiteral("C")}, {"ADDR1", QStringLiteral("2 Main Rd")}, {"CITY", QStringLiteral("Papakura")},
            {"ZIP", QStringLiteral("Auckland")}, {"ZIPCODE", QStringLiteral("2110")}, {"TAXINC", true}});
    insert(con, QStringLiteral("VEND"),
           {{"ID", vend("TINST")}, {"COMPANY", QStringLiteral("Test Installer")}, {"CONTRACTOR", true}, {"COST_CODE", QStringLiteral("b")}});
    insert(con, QStringLiteral("SALESMEN"),
           {{"SALESMAN", QStringLiteral("Test Seller")}, {"COSTCENTER", QStringLiteral("02")}, {"DISCONTD", false}});
    // The discontinued counterpart of the seller that newDocument() uses.
    insert(con, QStringLiteral("SALESMEN"),
           {{"SALESMAN", QStringLiteral("Gone Seller")}, {"COSTCENTER", QStringLiteral("01")}, {"DISCONTD", true}});
    insert(con, QStringLiteral("JOBS"), {{"JOBNO", RightJustify(QStringLiteral("J1"), 6)}, {"DESC", QStringLiteral("Test job")}});
    // Labour costed by level; a product with level prices; an item without a
    // level price; an item on special; a kit and its components.
    insert(con, QStringLiteral("ITEM"),
           {{"ITEM", item("TLAB")}, {"DESC", QStringLiteral("Test labour")}, {"TYPE", 3}, {"COST_A", m(10)}, {"COST_B", m(20)},
            {"COST_C", m(30)}, {"BUFFCOST_A", m(11)}, {"BUFFCOST_B", m(22)}, {"BUFFCOST_C", m(33)}, {"PRICE_A", m(50)},
            {"PRICE_B", m(50)}, {"PRICE_C", m(50)}, {"PRICE", m(5)}, {"TAXABLE", QStringLiteral("T10")}});
    // Each level has its own price and cost, so a figure taken from the wrong level shows in the
    // result.
    insert(con, QStringLiteral("ITEM"),
           {{"ITEM", item("TPROD")}, {"DESC", QStringLiteral("Test product")}, {"TYPE", 0}, {"COST_A", m(40)}, {"BUFFCOST_A", m(80)},
            {"COST_C", m(41)}, {"BUFFCOST_C", m(81)},
            {"PRICE", m(30)}, {"PRICE_A", m(100)}, {"PRICE_B", m(90)}, {"PRICE_C", m(95)}, {"TAXABLE", QStringLiteral("T10")},
            {"ONHAND", 100.0}});
    insert(con, QStringLiteral("ITEM"),
           {{"ITEM", item("TZERO")}, {"DESC", QStringLiteral("No level price")}, {"TYPE", 4}, {"COST_A", m(5)}, {"BUFFCOST_A", m(6)},
            {"PRICE", m(25)}, {"TAXABLE", QStringLiteral("T10")}});
    insert(con, QStringLiteral("ITEM"),
           {{"ITEM", item("TSALE")}, {"DESC", QStringLiteral("On special")}, {"TYPE", 4}, {"COST_A", m(60)}, {"BUFFCOST_A", m(80)},
            {"PRICE_A", m(120)}, {"PRICE", m(1)}, {"TAXABLE", QStringLiteral("T10")}});
    // The kit's own 999 is far from what its parts come to at their A prices, 2 x 5 + 0.5 x 8 =
    // 14, so it is plain which of the two a test got.
    insert(con, QStringLiteral("ITEM"),
           {{"ITEM", item("TKIT")}, {"DESC", QStringLiteral("Test kit")}, {"TYPE", 6}, {"KITNO", QStringLiteral("TKIT")},
            {"PRICE_A", m(999)}, {"PRICE", m(0)}, {"TAXABLE", QStringLiteral("T10")}});
    insert(con, QStringLiteral("ITEM"),
           {{"ITEM", item("TCOMP")}, {"DESC", QStringLiteral("Kit part")}, {"TYPE", 4}, {"COST_A", m(2)}, {"BUFFCOST_A", m(3)},
            {"PRICE_A", m(5)}, {"PRICE", m(1)}, {"TAXABLE", QStringLiteral("T10")}});
    // The rate S is not among the rows inserted here; the data set has to bring it.
    insert(con, QStringLiteral("ITEM"),
           {{"ITEM", item("TINC")}, {"DESC", QStringLiteral("Fifteen percent")}, {"TYPE", 4}, {"COST_A", m(2)},
            {"BUFFCOST_A", m(3)}, {"PRICE_A", m(20)}, {"PRICE", m(1)}, {"TAXABLE", QStringLiteral("S")}});
    insert(con, QStringLiteral("ITEM"),
           {{"ITEM", item("TCOMP2")}, {"DESC", QStringLiteral("Second part")}, {"TYPE", 4}, {"COST_A", m(4)}, {"BUFFCOST_A", m(5)},
            {"PRICE_A", m(8)}, {"PRICE", m(1)}, {"TAXABLE", QStringLiteral("T10")}});
    // The kit: two of the part and half of the second part per kit.
    insert(con, QStringLiteral("KITS"), {{"KITNO", item("TKIT")}, {"ITEM", item("TCOMP")}, {"Qty", 2.0}, {"Descript", QStringLiteral("Kit part")}});
    insert(con, QStringLiteral("KITS"),
           {{"KITNO", item("TKIT")}, {"ITEM", item("TCOMP2")}, {"Qty", 0.5}, {"Descript", QStringLiteral("Second part")}});
    // A stock item issued from cost layers and a roll of the product.
    insert(con, QStringLiteral("ITEM"),
           {{"ITEM", item("TSTK")}, {"DESC", QStringLiteral("Stock item")}, {"TYPE", 5}, {"COST", m(10)}, {"BUFFCOST", m(10)},
            {"PRICE_A", m(20)}, {"PRICE", m(1)}, {"TAXABLE", QStringLiteral("T10")}, {"ONHAND", 10.0}});
    insert(con, QStringLiteral("ITEM"),
           {{"ITEM", item("TROLL")}, {"DESC", QStringLiteral("Roll of product")}, {"TYPE", 1}, {"COST", m(5)}, {"BUFFCOST", m(6)},
            {"PRICE_A", m(15)}, {"PRICE", m(1)}, {"TAXABLE", QStringLiteral("T10")}, {"ONHAND", 20.0},
            {"PARENTITEM", item("TPROD")}});
    // Dates are relative to the day of the run, so the special below is always current, and they
    // are taken once so that all rows agree even if midnight passes.
    const QDate today = QDate::currentDate();
    // The two layers of 5 add up to the item's 10 on hand. The newer one is inserted first, so
    // date order and insertion order differ and a test can tell which was followed.
    insert(con, QStringLiteral("ItemCost"),
           {{"Item", item("TSTK")}, {"Date", today.addDays(-1)}, {"Qty", 5.0}, {"UnitCost", m(10)}, {"UnitBuff", m(10)}});
    insert(con, QStringLiteral("ItemCost"),
           {{"Item", item("TSTK")}, {"Date", today.addDays(-10)}, {"Qty", 5.0}, {"UnitCost", m(12)}, {"UnitBuff", m(12)}});
    // Three days either side of today. The special's 70 and cost of 50 stand against the item's
    // usual 120 and 60.
    insert(con, QStringLiteral("SALE"),
           {{"ITEM", item("TSALE")}, {"STARTDT", today.addDays(-3)}, {"ENDDT", today.addDays(3)},
            {"SALEDESC", QStringLiteral("Spring special")}, {"PRICE_A", m(70)}, {"PER_A", m(10)}, {"COST_A", m(50)},
            {"BUFF_A", m(80)}, {"PricesAsValue", false}});
}

void EngineTest::SetUp()
{
    // Installed before anything else so that questions meet scripted answers and no test waits for
    // a user.
    prompts = std::make_unique<ui::ScopedScriptedPrompter>();
    path = ds.path();
    const db::ConnectionPtr con = db::Connection::open(path);
    addFixtureRows(*con);
    con->execute(QStringLiteral("UPDATE Sys SET AUTOGINVNO = :T"), {{QStringLiteral("T"), true}});
}

void EngineTest::TearDown()
{
    // The data module holds a reference to sys, so it goes first. The dialog answers are shared by
    // all tests and may capture the test object, so they are emptied here and cannot reach the
    // next test.
    dm.reset();
    sys.reset();
    OrderDialogAnswers() = {};
    prompts.reset();
}

void EngineTest::makeModules()
{
    // The old data module must go before sys is replaced, since it refers to the old one. Calling
    // this again drops unsaved edits and opens fresh modules on the same data.
    dm.reset();
    sys = TdmSys::Create(path);
    dm = std::make_unique<TdmNewInv>(*sys, editor, mainWindow);
}

// The column name is put into the SQL as text and only the value is bound, so field must be a
// literal column name. If modules are open, their loaded Sys is refreshed, as the write went
// through another connection.
void EngineTest::setSys(const QString &field, const QVariant &value)
{
    db::ConnectionPtr con = db::Connection::open(path);
    con->execute(QStringLiteral("UPDATE Sys SET [%1] = :V").arg(field), {{QStringLiteral("V"), value}});
    if (sys)
        sys->Sys().refresh();
}

void EngineTest::exec(const QString &sql, const db::Params &params)
{
    (sys ? sys->MainCon() : db::Connection::open(path))->execute(sql, params);
}

QVariant EngineTest::scalar(const QString &sql, const db::Params &params)
{
    return (sys ? sys->MainCon() : db::Connection::open(path))->scalar(sql, params);
}

// Makes the modules if the test has not. The editor's kind and the customer are set before
// NewDocument(), as an editor would have them. With save false the header stays in Insert and its
// row is not stored.
void EngineTest::newDocument(TDocType kind, const QString &customer, bool save)
{
    if (!dm)
        makeModules();
    editor.docType = kind;
    dm->SetCustomerChoice(customer);
    dm->NewDocument(kind);
    db::DataSet &oe = dm->tblOE_;
    oe[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Test Seller"));
    dm->SetJobNoText(QStringLiteral("j1"));
    if (kind == dtQuote || kind == dtQuoteGroup || kind == dtGroupQuote)
        oe[QStringLiteral("STATUS")].setAsString(QStringLiteral("P"));
    if (save)
        dm->SaveHeader();
}

// The quantity goes into QtyShip or QtyOrder as the document's kind counts it, so docType must
// match the open document. A typed price is entered last, over the one the item brought; an empty
// one leaves that price alone.
void EngineTest::addLine(const QString &itemCode, double qty, const QString &typedPrice)
{
    dm->AppendLine();
    dm->SetLineItem(itemCode.trimmed());
    dm->qryOEDet_[CountsQtyShip(editor.docType) ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder")].setAsFloat(qty);
    if (!typedPrice.isEmpty())
        dm->qryOEDet_[QStringLiteral("Price")].setText(typedPrice);
    dm->PostLine();
}

// Reads the header as the module holds it, unsaved changes included; use scalar() for what is
// stored.
Money EngineTest::headerMoney(const char *field)
{
    return dm->tblOE_.fieldByName(QLatin1String(field)).asMoney();
}

// Left untrimmed, since the padded form is the one that matches the key in queries.
QString EngineTest::number() const
{
    return dm->tblOE_[QStringLiteral("NUMBER")].asString();
}

// Adds the current document's key as N and T to the caller's parameters; an N or T passed in is
// replaced.
db::Params EngineTest::doc(db::Params more) const
{
    more.insert(QStringLiteral("N"), number());
    more.insert(QStringLiteral("T"), dm->tblOE_[QStringLiteral("TYPE")].asString());
    return more;
}

} // namespace zarn::orders::test
