// The customer and vendor files as a new user meets them, in the real
// Administration program driven by a script: a customer added in the
// customer editor that Contact Management's search then lists, the idle
// demo customer made inactive by the bulk tool, and the program quit with
// both editors open.

#include "zarn/cm/DupCust.h"
#include "zarn/test/ModuleProgramTest.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Each test hands the real program a script, waits for run() to come back, and then reads the
// result with value() over the fixture's own connection, so the checks see what reached the
// database, not what a window showed.
class ADMastersProgram : public test::ModuleProgramTest {
protected:
    ADMastersProgram() : ModuleProgramTest(QStringLiteral("kvoad"), test::ShopDataset::Kind::Shop) {}
    QVariant value(const QString &sql) { return con->scalar(sql); }
};

TEST_F(ADMastersProgram, ACustomerAddedInTheEditorIsListedByContactManagementAndTheIdleDemoCustomerMadeInactive)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mnuGenCustEdit"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("focus dbeCOMPANY"),
                          QStringLiteral("type Wren Interiors"),
                          QStringLiteral("focus dbeADDR1"),
                          QStringLiteral("type 5 Wren Close"),
                          QStringLiteral("focus dbeZIPCODE"), // the administrator holds right 59
                          QStringLiteral("type 8041"),
                          QStringLiteral("do tsList"),
                          QStringLiteral("do mniCustBulkInactive"),
                          QStringLiteral("do bbnGet"),
                          QStringLiteral("focus bbnBulkOK"), // waits for the run to end
                          QStringLiteral("do bbnBulkOK"),
                          QStringLiteral("yes"), // 8471
                          QStringLiteral("do mnuGenVendEdit"),
                          QStringLiteral("do mnuGenCustEdit"),
                          QStringLiteral("quit"),
                      });
    // ASSERT stops the test here: after a script that broke off, the queries below would report
    // missing rows and hide the real cause, which is in r.errors.
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors);
    const QString id = value(QStringLiteral("SELECT ID FROM CUST WHERE COMPANY = 'Wren Interiors'")).toString();
    // The script types no customer number, so this one was handed out by the program. Numbers are
    // right-justified to six, so a short one still has size 6 through its leading blanks.
    ASSERT_EQ(id.size(), 6);
    // SaveCustomer adds the CustBal row in the same unit as the customer, so exactly one must
    // exist.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = '%1'").arg(id)).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT ADDR1 FROM CUST WHERE ID = '%1'").arg(id)).toString(),
              QStringLiteral("5 Wren Close"));
    bool listed = false;
    // The search runs on the company name alone. It gives the number without its leading blanks,
    // hence the trimmed comparison, and isCust tells a customer from other kinds of match.
    for (const cm::DuplicateRow &row : cm::FindDuplicateCustomers(*con, {}, QStringLiteral("Wren Interiors"), {}))
        listed = listed || (row.id == id.trimmed() && row.isCust);
    EXPECT_TRUE(listed);
    // The two blanks belong to the stored key; '7101' without them would match no row.
    EXPECT_TRUE(value(QStringLiteral("SELECT InActive FROM CUST WHERE ID = '  7101'")).toBool());
    // A customer with business stays active.
    EXPECT_FALSE(value(QStringLiteral("SELECT InActive FROM CUST WHERE ID = '  1002'")).toBool());
}

TEST_F(ADMastersProgram, TheDemoWalkInWithASurnameIsConvertedWithItsContact)
{
    // No walk-in is chosen in the script, so the conversion takes the one the window offers on
    // opening, and the checks expect that to be 7001.
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mnuConvCust"),
                          QStringLiteral("do bbnConvert"),
                          QStringLiteral("yes"), // 8024
                          QStringLiteral("ok"),  // 8025
                          QStringLiteral("quit"),
                      });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors);
    // The walk-in keeps its number as a customer. With no company of its own it is filed under the
    // surname, while the CONTACT row carries the full name.
    EXPECT_EQ(value(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = '  7001'")).toString(), QStringLiteral("Petrie"));
    EXPECT_EQ(value(QStringLiteral("SELECT CONTACT FROM CONTACT WHERE ID = '  7001'")).toString(),
              QStringLiteral("Rhona Petrie"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PSCUST WHERE ID = '  7001'")).toInt(), 0);
    // The other demo walk-in must survive: the conversion deletes just the row it converted.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PSCUST")).toInt(), 1);
}

} // namespace
