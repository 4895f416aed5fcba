/*
 * Builds the small world the purchase-order tests share and reads back what the code under test
 * wrote. SetUp stores settings, two vendors, a tax rate, a customer and one order header, then
 * installs the dialogs; a test adds lines and cuts under the same document number and type. A cut
 * finds its line through the record number, which the test passes to both helpers. Dialog answers
 * live outside the fixture object, so TearDown has to reset them.
 */
#include "PurchaseOrderFixture.h"

#include "zarn/db/Query.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/InvType.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/POPrint.h"

using namespace zarn;

void PurchaseOrderTest::SetUp()
{
    // The base fixture is set up first and torn down last, so all the steps in between run within
    // its lifetime.
    OutputTest::SetUp();
    setSys(QStringLiteral("POOPTPOST"), true);
    setSys(QStringLiteral("POOPTPRINT"), false);
    setSys(QStringLiteral("UseIPDispatches"), false);
    setSys(QStringLiteral("DEFPOADDR"), 0);
    setSys(QStringLiteral("PODAYS"), 7);
    setSys(QStringLiteral("AUTOGPONO"), true);
    insert(QStringLiteral("VEND"), {{"ID", vend("VA")}, {"COMPANY", QStringLiteral("Alpha Mills")},
                                    {"ADDR1", QStringLiteral("1 Mill Road")}, {"CITY", QStringLiteral("Riverton")},
                                    {"EMAIL", QStringLiteral("orders@alpha.test")}, {"LayerWOMode", 0}});
    insert(QStringLiteral("VEND"), {{"ID", vend("VB")}, {"COMPANY", QStringLiteral("Beta Rugs")},
                                    {"ADDR1", QStringLiteral("2 Loom Lane")}, {"CITY", QStringLiteral("Lakeside")},
                                    {"EMAIL", QStringLiteral("sales@beta.test")}, {"LayerWOMode", 2}});
    insert(QStringLiteral("GSTRates"), {{"ID", QStringLiteral("G15")}, {"TAXDESC", QStringLiteral("GST")}, {"RATE", 15.0}});
    insert(QStringLiteral("CUST"), {{"ID", customer}, {"COMPANY", QStringLiteral("Harbour Cafe")}});
    insert(QStringLiteral("OE"), {{"NUMBER", docNumber}, {"TYPE", docType}, {"ID", customer},
                                  {"SHIPTO1", QStringLiteral("Harbour Cafe")}, {"SHIPTO2", QStringLiteral("9 Quay Street")},
                                  {"SALESMAN", QStringLiteral("Ann")}, {"DATE", QDate::currentDate()}});
    reloadSys();
    orders::InstallPurchaseOrderOutput();
}

// Closing and opening fetches the system row again. A test that calls setSys after SetUp needs
// this before it makes a form that reads the settings.
void PurchaseOrderTest::reloadSys()
{
    dm->Sys().close();
    dm->Sys().open();
}

void PurchaseOrderTest::TearDown()
{
    // The installed answers can hold references to a test's local variables, so they must not
    // outlive that test.
    orders::OrderDialogAnswers() = {};
    orders::EditorDialogAnswers() = {};
    orders::SetSelectLayersWorkOrder({});
    OutputTest::TearDown();
}

double PurchaseOrderTest::line(double recordNo, const QString &item, double cost, double qty, const QString &taxable,
                               const QString &status, const QString &parentVend)
{
    QVariantMap v{{"Type", docType},   {"Number", docNumber},    {"Item", item},        {"Cost", cost},
                  {"RecordNo", recordNo}, {"Desc", item.trimmed() + QStringLiteral(" line")},
                  {"POStatus", status}, {"QtyShip", qty},         {"SalesCost", cost},   {"Price", cost * 2},
                  {"ListOrder", recordNo}};
    // An empty code is left out of the row, not stored as blank text. The line then names no tax
    // of its own and the item's TaxableBuy can apply.
    if (!taxable.isEmpty())
        v.insert(QStringLiteral("TaxableBuy"), taxable);
    if (!parentVend.isEmpty())
        v.insert(QStringLiteral("ParentVend"), parentVend);
    insert(QStringLiteral("OEDet"), v);
    return recordNo;
}

void PurchaseOrderTest::cut(double recordNo, const QString &item, double qty, const QString &vendor, double cutId,
                            const QString &location)
{
    // Several cuts may share one ParentRec, which is how a line is split between vendors.
    insert(QStringLiteral("ItemCuts"), {{"Type", docType}, {"Number", docNumber}, {"Item", item}, {"Quantity", qty},
                                        {"ParentRec", recordNo}, {"Vendor", vendor}, {"CutID", cutId},
                                        {"LocnDesc", location.isEmpty() ? QStringLiteral("Unassigned") : location}});
}

QString PurchaseOrderTest::status(double recordNo) const
{
    return con->scalar(QStringLiteral("SELECT POStatus FROM OEDet WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                       {{QStringLiteral("N"), docNumber}, {QStringLiteral("T"), docType}, {QStringLiteral("R"), recordNo}})
        .toString()
        .trimmed();
}

QString PurchaseOrderTest::poNumberOf(double recordNo) const
{
    // The number keeps its padding, so it can be compared with orders() and bound as a NUMBER
    // parameter.
    return con->scalar(QStringLiteral("SELECT PONumber FROM OEDet WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                       {{QStringLiteral("N"), docNumber}, {QStringLiteral("T"), docType}, {QStringLiteral("R"), recordNo}})
        .toString();
}

QStringList PurchaseOrderTest::orders() const
{
    db::Query q(con, QStringLiteral("SELECT NUMBER FROM IP ORDER BY NUMBER"));
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q[QStringLiteral("NUMBER")].asString();
    return out;
}

QVariant PurchaseOrderTest::ip(const QString &number, const QString &field) const
{
    // A column name cannot be a bound parameter, so it is put into the SQL text; pass fixed names
    // only. The order number is bound.
    return con->scalar(QStringLiteral("SELECT [%1] FROM IP WHERE NUMBER = :P").arg(field), {{QStringLiteral("P"), number}});
}
