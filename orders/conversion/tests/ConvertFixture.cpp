/*
 * Builds the database rows that the conversion tests start from and gives them short ways to query
 * the result. SetUp() opens a system module on the demo dataset and adds one customer with its tax
 * rate, terms, salesperson, jobs and item. Tests then call addOrder() and addLine(), which write
 * straight to the tables through the shared connection `con`. The keys written here (customer,
 * item, terms, jobs) must match between the rows, because later inserts and expectations refer to
 * them by value.
 */
#include "ConvertFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/db/Money.h"
#include "zarn/orders/DemoDocuments.h"

#include <QDate>

namespace zarn::orders::test {

// The leading space belongs to the key, so rows and parameters should use this constant, not a
// retyped name. The extern declaration in the header gives this const object external linkage;
// without it the other test file could not link to it.
const QString Customer = QStringLiteral(" ZCONV");

// "ZO1" becomes eight characters with five of padding in front. Rows hold this padded form;
// readable texts use the trimmed one.
QString num(const char *number) { return RightJustify(QLatin1String(number), 8); }

namespace {
// Wraps the value as db::Money, so that money columns are bound with that type and not as a plain
// double.
QVariant money(double v) { return QVariant::fromValue(db::Money::fromDouble(v)); }
} // namespace

void ConvertTest::SetUp()
{
    // Installed before the system module is created, so the scripted prompter is already in place
    // for everything that follows.
    prompts = std::make_unique<ui::ScopedScriptedPrompter>();
    // Automatic numbers, set before the system module reads them.
    ds.connect()->execute(QStringLiteral("UPDATE Sys SET AUTOGINVNO = TRUE, GENJOBNO = TRUE, MULTIACCT = FALSE"));
    // `con` is the module's own main connection, so the rows added below are seen by the code
    // under test.
    sys = TdmSys::Create(ds.path());
    con = sys->MainCon();
    InsertRow(*con, QStringLiteral("GSTRATES"), {{"ID", QStringLiteral("ZG")}, {"RATE", 10.0}});
    InsertRow(*con, QStringLiteral("CUST"), {{"ID", Customer}, {"COMPANY", QStringLiteral("Convert Ltd")}, {"BUSRES", true},
                                             {"ADDR1", QStringLiteral("1 Mill Rd")}, {"CITY", QStringLiteral("Hamilton")},
                                             {"TERMS", QStringLiteral("ZTERMS")}, {"TAXINC", false}});
    // The two texts differ on purpose: orders carry the short ZTERMS, while an invoice made from
    // several orders is expected to show "Pay in 7 days" in its notes.
    InsertRow(*con, QStringLiteral("TERMS"), {{"DESC", QStringLiteral("ZTERMS")}, {"LONGDESC", QStringLiteral("Pay in 7 days")}});
    InsertRow(*con, QStringLiteral("CustBal"), {{"CUSTID", Customer}, {"WIP", money(1000)}});
    InsertRow(*con, QStringLiteral("SALESMEN"), {{"SALESMAN", QStringLiteral("Zed Seller")}, {"COSTCENTER", QStringLiteral("CC1")}});
    InsertRow(*con, QStringLiteral("JOBS"), {{"JOBNO", QStringLiteral("   ZJ1")}, {"DESC", QStringLiteral("Lounge")}});
    InsertRow(*con, QStringLiteral("JOBS"), {{"JOBNO", QStringLiteral("   ZJ2")}, {"DESC", QStringLiteral("Hall")}});
    // Item keys are padded to 15, and addLine() has to build the key the same way for its lines to
    // refer to this item.
    InsertRow(*con, QStringLiteral("ITEM"), {{"ITEM", RightJustify(QStringLiteral("ZCARPET"), 15)}, {"DESC", QStringLiteral("Carpet")},
                                             {"TYPE", 0}, {"TAXABLE", QStringLiteral("ZG")}});
}

void ConvertTest::TearDown()
{
    // The connection is let go before the module it came from, and the prompter goes last, so it
    // is still there while the module is torn down.
    con.reset();
    sys.reset();
    prompts.reset();
}

void ConvertTest::addOrder(const QString &number, const QString &jobNo)
{
    // SUBTOTAL is a placeholder of 1 that matches no set of lines in the tests. A later 130 or 40
    // therefore shows that the total was calculated again.
    InsertRow(*con, QStringLiteral("OE"), {{"TYPE", QStringLiteral("O")}, {"NUMBER", number}, {"ID", Customer},
                                           {"DATE", QDate(2026, 11, 2)}, {"SALESMAN", QStringLiteral("Zed Seller")},
                                           {"JOBNO", jobNo}, {"SHIPTO1", QStringLiteral("Site ") + number.trimmed()},
                                           {"TERMS", QStringLiteral("ZTERMS")}, {"TAXINCL", false},
                                           {"SUBTOTAL", money(1)}, {"FEDTAX", money(0)}});
    InsertRow(*con, QStringLiteral("OENOTE"), {{"TYPE", QStringLiteral("O")}, {"NUMBER", number},
                                               {"COMMENTS", QStringLiteral("Call before ") + number.trimmed()},
                                               {"TERMS", QStringLiteral("Order terms")}});
}

void ConvertTest::addLine(const QString &number, int recordNo, double qty, double price, const QList<double> &cuts,
                          const QString &po)
{
    // EXTEND is kept equal to quantity times price, so 2 at 50 is stored as 100. Without a
    // purchase order both PO columns are null, not empty strings.
    InsertRow(*con, QStringLiteral("OEDet"),
              {{"TYPE", QStringLiteral("O")}, {"NUMBER", number}, {"RECORDNO", recordNo}, {"LISTORDER", recordNo},
               {"ITEM", RightJustify(QStringLiteral("ZCARPET"), 15)}, {"DESC", QStringLiteral("Carpet")}, {"QTYSHIP", qty},
               {"PRICE", money(price)}, {"EXTEND", money(qty * price)}, {"TAXABLE", QStringLiteral("ZG")},
               {"POSTATUS", po.isEmpty() ? QVariant() : QVariant(QStringLiteral("U"))},
               {"PONUMBER", po.isEmpty() ? QVariant() : QVariant(po)}});
    InsertRow(*con, QStringLiteral("OEDTNote"), {{"TYPE", QStringLiteral("O")}, {"NUMBER", number},
                                                 {"PARENTREC", recordNo}, {"NOTES", QStringLiteral("line note")}});
    // Inserted once per purchase order number, so several lines can name the same one without a
    // duplicate header.
    if (!po.isEmpty() && !count(QStringLiteral("SELECT COUNT(*) FROM IP WHERE NUMBER = :P"), {{QStringLiteral("P"), po}}))
        InsertRow(*con, QStringLiteral("IP"), {{"NUMBER", po}, {"TYPE", QStringLiteral("P")}, {"PONUMBER", number},
                                               {"POTYPE", QStringLiteral("O")}, {"CUSTID", Customer}});
    for (double q : cuts) {
        // The counter runs on across lines and orders of one test, so cut ids stay unique. The
        // first cut of a test is 900001.
        const double id = nextCut++;
        InsertRow(*con, QStringLiteral("ItemCuts"), {{"CUTID", id}, {"TYPE", QStringLiteral("O")}, {"NUMBER", number},
                                                     {"PARENTREC", recordNo}, {"ITEM", RightJustify(QStringLiteral("ZCARPET"), 15)},
                                                     {"QUANTITY", q}, {"LOCNDESC", QStringLiteral("Room %1").arg(id)}});
        InsertRow(*con, QStringLiteral("tracks"), {{"CUTID", id}, {"OENUMBER", number}, {"OEDT", QStringLiteral("O")}});
        if (!po.isEmpty())
            InsertRow(*con, QStringLiteral("IPDet"), {{"NUMBER", po}, {"CUTID", id}, {"PONUMBER", number},
                                                      {"POTYPE", QStringLiteral("O")}, {"PORECORDNO", recordNo}});
    }
}

QVariant ConvertTest::value(const QString &sql, const db::Params &params) { return con->scalar(sql, params); }

// A null result converts to 0.
int ConvertTest::count(const QString &sql, const db::Params &params) { return con->scalar(sql, params).toInt(); }

int ConvertTest::lastMessage() const
{
    // The first dereference reaches the scoped object, the second the prompter that it holds.
    const auto &r = (**prompts).records();
    for (auto it = r.crbegin(); it != r.crend(); ++it)
        if (it->number >= 0)
            return it->number;
    // Records with a negative number are skipped above, so -1 also comes back when only such
    // records exist.
    return -1;
}

} // namespace zarn::orders::test
