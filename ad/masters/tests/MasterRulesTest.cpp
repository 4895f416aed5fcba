// The customer and vendor rules on the demo shop: numbers, required fields,
// field checks, the delete and inactivation checks, and the walk-in
// conversion as one unit of work.

#include "../../tests/ADFixture.h"

#include "zarn/ad/MasterRules.h"
#include "zarn/cm/ContEditDM.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QDate>

using namespace zarn;
using namespace zarn::ad;
using zarn::ui::ScopedScriptedPrompter;

namespace masterrulestest {

// Each test file has its own namespace, so this helper can share its name with the one in the
// forms test without clashing when both are linked.
QString s(const char *t) { return QLatin1String(t); }

// These tests call the rules directly, without a window. The helpers put rows in with plain SQL,
// so a test can set up states that the save rules would not let through.
class MasterRules : public adtest::ADFixture {
protected:
    MasterRules() : ADFixture(test::ShopDataset::Kind::Shop) {}
    int count(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p).toInt(); }
    QVariant value(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p); }
    // Stores the number just as given, so callers pass it already padded to six characters. It
    // writes to CUST alone and, unlike SaveCustomer, makes no balance row.
    void customer(const QString &id, bool inactive = false)
    {
        con().execute(s("INSERT INTO CUST (ID, COMPANY, TERMS, InActive) VALUES (:I, 'Test Co', 'Cash', :IN)"),
                      {{s("I"), id}, {s("IN"), inactive}});
    }
    void vendor(const QString &id, bool contractor)
    {
        con().execute(s("INSERT INTO VEND (ID, COMPANY, DISCIPLINE, CONTRACTOR) VALUES (:I, 'Test Vend', 'Installer', :C)"),
                      {{s("I"), id}, {s("C"), contractor}});
    }
    // The refusal `work` raises: its number and texts.
    static EZarnException refusal(const std::function<void()> &work)
    {
        // Turns a refusal into a value that can be compared: number 0 means that the work went
        // through. Other exception types are not caught and fail the test.
        try {
            work();
        } catch (const EZarnException &e) {
            return e;
        }
        return EZarnException(0);
    }
    // Has no number and no post code. It is therefore saved with a number from the counter, and
    // only where the post code is not required.
    QVariantMap goodCustomer() const
    {
        return {{s("COMPANY"), s("Fenwick Floors")}, {s("TERMS"), s("Cash")}, {s("ADDR1"), s("2 Pier St")}};
    }
};

TEST_F(MasterRules, ABlankCustomerNumberTakesTheNextUnusedCounterValueWithOneBalanceRow)
{
    // The counter points at numbers already in use: 8000, 8001 and 8002 are taken below, so the
    // save must move on to 8003.
    con().execute(s("UPDATE Sys SET CUSTOMER = 8000"));
    for (const char *id : {"  8000", "  8001", "  8002"})
        customer(QLatin1String(id));
    const QString id = SaveCustomer(dm->MainCon(), goodCustomer(), true, false);
    EXPECT_EQ(id, s("  8003"));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM CustBal WHERE CUSTID = '  8003'")), 1);
    EXPECT_EQ(value(s("SELECT COMPANY FROM CUST WHERE ID = '  8003'")).toString(), s("Fenwick Floors"));
}

TEST_F(MasterRules, TypedCustomerNumbersAreUpperCasedRightJustifiedAndRefusedWhenTaken)
{
    QVariantMap row = goodCustomer();
    row.insert(s("ID"), s("ab1"));
    EXPECT_EQ(SaveCustomer(dm->MainCon(), row, true, false), s("   AB1"));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM CustBal WHERE CUSTID = '   AB1'")), 1);
    // TypedMasterId gives the typed text its stored form first, so "ab1" is compared as '   AB1'
    // and found to be taken.
    const EZarnException e = refusal([&] { CheckNewCustomerId(con(), TypedMasterId(s("ab1"))); });
    EXPECT_EQ(e.number(), 6004);
    EXPECT_EQ(e.inserted(), QList<int>{92});
    // The save checks it again inside its unit.
    EXPECT_EQ(refusal([&] { SaveCustomer(dm->MainCon(), row, true, false); }).number(), 6004);
    // Still one balance row: the refused second save left nothing behind.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM CustBal WHERE CUSTID = '   AB1'")), 1);
}

TEST_F(MasterRules, MissingCustomerFieldsAreNamedInOneMessageOnePerLine)
{
    struct Case {
        QVariantMap row;
        bool postCode;
        QString list;
    } cases[] = {
        {{}, false, s("\nCompany,\nTerms.")},
        {{{s("COMPANY"), s("X")}, {s("TERMS"), s("Cash")}}, true, s("\nPost Code.")},
        {{{s("COMPANY"), s("X")}, {s("TERMS"), s("Cash")}}, false, s("")},
        {{{s("COMPANY"), s("X")}, {s("TERMS"), s("Cash")}, {s("UseDiffCashAcct"), true}}, false, s("\nCash Account.")},
    };
    // Of the four saves below only the third goes through, so the counter moves by one, from 8100
    // to 8101. A number taken before the field check would show up as a higher value.
    con().execute(s("UPDATE Sys SET CUSTOMER = 8100"));
    for (const Case &c : cases) {
        // The last argument says whether the post code is required. The second and third cases
        // have the same row and differ in this alone, and only the second is refused.
        const EZarnException e = refusal([&] { SaveCustomer(dm->MainCon(), c.row, true, c.postCode); });
        if (c.list.isEmpty()) {
            EXPECT_EQ(e.number(), 0);
            continue;
        }
        EXPECT_EQ(e.number(), 6009);
        EXPECT_EQ(e.message(), FormatZarnMessage(6009, {}, {c.list}));
    }
    // The refused saves took no number.
    EXPECT_EQ(value(s("SELECT CUSTOMER FROM Sys")).toInt(), 8101);
}

TEST_F(MasterRules, UntickingUseDifferentCashAccountClearsTheStoredAccount)
{
    QVariantMap row = goodCustomer();
    row.insert(s("UseDiffCashAcct"), true);
    row.insert(s("CashAcct"), s("01"));
    const QString id = SaveCustomer(dm->MainCon(), row, true, false);
    EXPECT_EQ(value(s("SELECT CashAcct FROM CUST WHERE ID = :I"), {{s("I"), id}}).toString(), s("01"));
    row.insert(s("ID"), id);
    // The row still carries CashAcct "01" when it is saved again. The save must clear the account
    // because of the flag, and not because the caller removed it.
    row.insert(s("UseDiffCashAcct"), false);
    SaveCustomer(dm->MainCon(), row, false, false);
    EXPECT_TRUE(value(s("SELECT CashAcct FROM CUST WHERE ID = :I"), {{s("I"), id}}).isNull());
}

TEST_F(MasterRules, CustomerDeleteAndInactivationChecksNameWhatStillHoldsTheCustomer)
{
    // The delete is refused as soon as rows exist, whatever they add up to. Making inactive looks
    // at the amounts: one invoice of 10 with Bal 0 is refused, and so are an invoice and a payment
    // of 10 with a Bal of 0.01, but the same pair with 0.004 passes. A quote group stops the
    // delete alone.
    struct Case {
        const char *name;
        const char *sql; // :I is the customer
        int deleteNumber;  // 0: deleted
        int deleteWord;
        int inactiveNumber; // 0: made inactive
        int rows = 1;       // the rows the delete counts
    } cases[] = {
        {"one AR row", "INSERT INTO AR (ID, TYPE, AMT, BAL, INVNO) VALUES (:I, 'IN', 10, 0, '1')", 6047, 432, 6548},
        {"a quote group only", "INSERT INTO OEQuoteGrps (PARENT, QUOTE, CUSTOMER) VALUES ('G1', 'Q1', :I)", 6047, 135, 0},
        {"AR nets to 0, one Bal 0.01",
         "INSERT INTO AR (ID, TYPE, AMT, BAL, INVNO) VALUES (:I, 'IN', 10, 0.01, '1'), (:I, 'PY', 10, 0, '1')", 6047,
         432, 6548, 2},
        {"AR nets to 0, one Bal 0.004",
         "INSERT INTO AR (ID, TYPE, AMT, BAL, INVNO) VALUES (:I, 'IN', 10, 0.004, '1'), (:I, 'PY', 10, 0, '1')", 6047,
         432, 0, 2},
        {"an unposted order",
         "INSERT INTO OE (ID, TYPE, NUMBER, POSTED) VALUES (:I, 'O', '  T9001', FALSE)", 6047, 135, 6550},
        {"a sample out", "INSERT INTO SampleIO (ID, Item, DateOut, Lost) VALUES (:I, 'S1', '2024-01-02', FALSE)", 6047,
         95, 6551},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own customer, '  C001', '  C002' and so on, six characters wide, so
        // rows of one case cannot cause a refusal in another.
        const QString id = QStringLiteral("  C%1").arg(++n, 3, 10, QLatin1Char('0'));
        customer(id);
        con().execute(QLatin1String(c.sql), {{s("I"), id}});
        {
            ScopedScriptedPrompter answers({s("yes")});
            // The inner check runs only if the toggle returns. When it throws, the number below
            // tells the outcome.
            const EZarnException e = refusal([&] { EXPECT_TRUE(ToggleCustomerInactive(con(), id)); });
            EXPECT_EQ(e.number(), c.inactiveNumber);
            EXPECT_EQ(value(s("SELECT InActive FROM CUST WHERE ID = :I"), {{s("I"), id}}).toBool(), c.inactiveNumber == 0);
        }
        cm::TdmContEdit rules(dm->MainCon(), true);
        ScopedScriptedPrompter answers({s("yes")});
        const EZarnException e = refusal([&] { rules.DeleteCustomer(id); });
        EXPECT_EQ(e.number(), c.deleteNumber);
        // The message names what was to be deleted, how many rows hold it and what they are. The
        // two AR pairs therefore expect a count of 2.
        EXPECT_EQ(e.args(), (QVariantList{LoadZarnResString(27), c.rows, LoadZarnResString(c.deleteWord)}));
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM CUST WHERE ID = :I"), {{s("I"), id}}), 1);
    }
}

TEST_F(MasterRules, MakingAnInactiveCustomerActiveAsksItsOwnQuestionAndRunsNoChecks)
{
    customer(s("  C900"), true);
    // An open balance of 10 would stop this customer from being made inactive. Going the other way
    // it must not matter.
    con().execute(s("INSERT INTO AR (ID, TYPE, AMT, BAL, INVNO) VALUES ('  C900', 'IN', 10, 10, '1')"));
    ScopedScriptedPrompter answers({s("yes")});
    EXPECT_TRUE(ToggleCustomerInactive(con(), s("  C900")));
    EXPECT_FALSE(value(s("SELECT InActive FROM CUST WHERE ID = '  C900'")).toBool());
    ASSERT_EQ(answers->records().size(), 1);
    EXPECT_EQ(answers->records()[0].number, 8460);
}

TEST_F(MasterRules, ADeletedCustomerTakesItsBalanceShipToAndContactRowsWithIt)
{
    // Created through SaveCustomer and not the helper, so that a balance row exists for the delete
    // to remove.
    const QString id = SaveCustomer(dm->MainCon(), goodCustomer(), true, false);
    con().execute(s("INSERT INTO SHIPTO (ID, \"DESC\", COMPANY, ADDR1) VALUES (:I, 'Site', 'X', '1 Rd')"), {{s("I"), id}});
    con().execute(s("INSERT INTO CONTACT (ID, CONTACT) VALUES (:I, 'Ann')"), {{s("I"), id}});
    cm::TdmContEdit rules(dm->MainCon(), true);
    ScopedScriptedPrompter answers({s("yes")});
    EXPECT_TRUE(rules.DeleteCustomer(id));
    for (const char *t : {"SELECT COUNT(*) FROM CUST WHERE ID = :I", "SELECT COUNT(*) FROM CustBal WHERE CUSTID = :I",
                          "SELECT COUNT(*) FROM SHIPTO WHERE ID = :I", "SELECT COUNT(*) FROM CONTACT WHERE ID = :I"})
        EXPECT_EQ(count(QLatin1String(t), {{s("I"), id}}), 0) << t;
}

TEST_F(MasterRules, VendorDeleteAndInactivationChecksFollowTheVendorsKind)
{
    // The same unposted line stops a contractor from being made inactive (6562) but not a
    // supplier, while the delete is refused for both. A recurring batch counts for the delete when
    // its name starts with AP, not with GL.
    struct Case {
        const char *name;
        bool contractor;
        const char *sql;
        int deleteNumber;
        int inactiveNumber;
    } cases[] = {
        {"a recurring GL batch only", false, "INSERT INTO RBATCH (ID, BATCH) VALUES (:I, 'GL000001')", 0, 0},
        {"a recurring AP batch", false, "INSERT INTO RBATCH (ID, BATCH) VALUES (:I, 'AP000001')", 6047, 0},
        {"a supplier as parent vendor of an unposted line", false,
         "INSERT INTO OE (ID, TYPE, NUMBER, POSTED) VALUES ('  1002', 'O', '  T9101', FALSE); "
         "INSERT INTO OEDet (TYPE, NUMBER, RECORDNO, PARENTVEND) VALUES ('O', '  T9101', 1, :I)",
         6047, 0},
        {"a contractor on an unposted line", true,
         "INSERT INTO OE (ID, TYPE, NUMBER, POSTED) VALUES ('  1002', 'O', '  T9102', FALSE); "
         "INSERT INTO OEDet (TYPE, NUMBER, RECORDNO, PARENTVEND) VALUES ('O', '  T9102', 1, :I)",
         6047, 6562},
        {"an open purchase order", false, "INSERT INTO IP (ID, NUMBER, APDOCKET, CANCELED) VALUES (:I, 'P9001', FALSE, FALSE)",
         6047, 6563},
        {"an AP balance", false, "INSERT INTO AP (ID, TYPE, AMT, BAL) VALUES (:I, 'IN', 50, 50)", 6047, 6561},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("  V%1").arg(++n, 3, 10, QLatin1Char('0'));
        vendor(id, c.contractor);
        // A case may hold two statements, run one at a time. They are split at a semicolon
        // followed by a blank, so that pair must not occur inside a statement.
        for (const QString &st : QString::fromLatin1(c.sql).split(QStringLiteral("; ")))
            con().execute(st, {{s("I"), id}});
        {
            ScopedScriptedPrompter answers({s("yes")});
            const EZarnException e = refusal([&] { ToggleVendorInactive(con(), id); });
            EXPECT_EQ(e.number(), c.inactiveNumber);
            EXPECT_EQ(value(s("SELECT InActive FROM VEND WHERE ID = :I"), {{s("I"), id}}).toBool(), c.inactiveNumber == 0);
        }
        ScopedScriptedPrompter answers({s("yes")});
        EXPECT_EQ(refusal([&] { DeleteVendor(con(), id); }).number(), c.deleteNumber);
        // Where no refusal is expected the vendor must really be gone, not just be reported as
        // deleted.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM VEND WHERE ID = :I"), {{s("I"), id}}), c.deleteNumber ? 1 : 0);
    }
}

TEST_F(MasterRules, ADeletedVendorTakesItsContactsWithItInOneUnit)
{
    vendor(s("  V500"), false);
    con().execute(s("INSERT INTO VendContacts (ID, Contact) VALUES ('  V500', 'Ray')"));
    {
        ScopedScriptedPrompter answers({s("yes")});
        // The callback gets the name of the step and throws at the contacts. The contact must
        // still be there afterwards, so the delete has been undone as a whole, also for an
        // exception that is not one of Zarn's own.
        EXPECT_THROW(DeleteVendor(con(), s("  V500"), [](const QString &w) {
                         if (w == s("VendContacts"))
                             throw std::runtime_error("forced");
                     }),
                     std::runtime_error);
    }
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM VendContacts WHERE ID = '  V500'")), 1);
    ScopedScriptedPrompter answers({s("yes")});
    EXPECT_TRUE(DeleteVendor(con(), s("  V500")));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM VendContacts WHERE ID = '  V500'")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM VEND WHERE ID = '  V500'")), 0);
}

TEST_F(MasterRules, VendorFieldsAreCheckedAsEntered)
{
    // Complete but for the mode. The list returned here still ends with a comma, while the
    // finished message in the editor ends with a period.
    QVariantMap layer{{s("COMPANY"), s("Lay")}, {s("DISCIPLINE"), s("Carpet")}, {s("CONTRACTOR"), true},
                      {s("COST_CODE"), s("A")}};
    EXPECT_EQ(VendorMissingFields(layer, false, false), s("\nLayers WO Mode,"));
    // Mode 0 is a real choice, so a missing value and a zero must be told apart.
    layer.insert(s("LayerWOMode"), 0);
    EXPECT_EQ(VendorMissingFields(layer, false, false), s(""));
    QVariantMap wages = layer;
    SetVendorType(wages, 2);
    // A rate of 0 counts as missing, but only when the last argument asks for a rate; the same row
    // passes without it.
    wages.insert(s("HourlyRate"), 0);
    EXPECT_EQ(VendorMissingFields(wages, false, true), s("\nHourly Rate,"));
    EXPECT_EQ(VendorMissingFields(wages, false, false), s(""));
    EXPECT_EQ(VendorTypeIndex(wages), 2);

    // Exactly 100 is still allowed and 100.01 is not. Too high and below zero have separate
    // messages.
    EXPECT_EQ(CheckPromptDiscount(s("100")).toDouble(), 100.0);
    EXPECT_EQ(refusal([] { CheckPromptDiscount(s("100.01")); }).number(), 6014);
    EXPECT_EQ(refusal([] { CheckPromptDiscount(s("-1")); }).number(), 6013);
    // With the second argument true the day is cut to 31, the longest month; with false, 45 stays
    // as a number of days.
    EXPECT_EQ(CheckDueDays(s("45"), true).toInt(), 31);
    EXPECT_EQ(CheckDueDays(s("45"), false).toInt(), 45);

    con().execute(s("INSERT INTO ACCT (Acct, \"Desc\", Header, InvAcct) VALUES ('01-01-9100', 'Heading', TRUE, FALSE), "
                    "('01-01-1250', 'Stock', FALSE, TRUE)"));
    // A heading, a stock account and 01-01-1000 are each refused with a number of their own; 0
    // marks the account that is accepted.
    struct Acct {
        const char *code;
        int number;
    } accounts[] = {{"01-01-9100", 6062}, {"01-01-1250", 6576}, {"01-01-1000", 6202}, {"01-01-6000", 0}};
    for (const Acct &a : accounts)
        EXPECT_EQ(refusal([&] { CheckVendorAccount(*dm, con(), QLatin1String(a.code)); }).number(), a.number) << a.code;

    EXPECT_NO_THROW(CheckEftAccount(s("01-0001-0000010-000")));
    const EZarnException bad = refusal([] { CheckEftAccount(s("01-0001-0000011-000")); });
    EXPECT_EQ(bad.message(), s("Account Number is not valid."));
}

TEST_F(MasterRules, ANewVendorStoresTheDueDayCappedAndGetsTheNextNumber)
{
    QVariantMap row = NewVendorDefaults();
    row.insert(s("COMPANY"), s("Pile Supplies"));
    // Turns the due value into a day of the month, so the 45 below is stored as 31.
    row.insert(s("USEXDATE"), true);
    row.insert(s("DEFAULTDAY"), 45);
    // Numbers as the editor's fields hold them: typed texts.
    row.insert(s("PROMPTDISC"), s("2.5"));
    row.insert(s("UNITPERDAY"), s("40"));
    row.insert(s("HourlyRate"), s("38.50"));
    // An empty text must be stored as NULL, as the last check expects.
    row.insert(s("POTYPE"), s(""));
    const QString id = SaveVendor(dm->MainCon(), row, true, false, false);
    EXPECT_EQ(id.size(), 6);
    EXPECT_EQ(value(s("SELECT DEFAULTDAY FROM VEND WHERE ID = :I"), {{s("I"), id}}).toInt(), 31);
    EXPECT_DOUBLE_EQ(value(s("SELECT PROMPTDISC FROM VEND WHERE ID = :I"), {{s("I"), id}}).toDouble(), 2.5);
    EXPECT_EQ(value(s("SELECT UNITPERDAY FROM VEND WHERE ID = :I"), {{s("I"), id}}).toInt(), 40);
    EXPECT_DOUBLE_EQ(value(s("SELECT HourlyRate FROM VEND WHERE ID = :I"), {{s("I"), id}}).toDouble(), 38.5);
    EXPECT_TRUE(value(s("SELECT POTYPE FROM VEND WHERE ID = :I"), {{s("I"), id}}).isNull());
}

TEST_F(MasterRules, AWalkInBecomesACustomerWithABalanceRowAndAContactOnlyWithASurname)
{
    // The first walk-in has both names and the second has neither. Otherwise the two conversions
    // run the same way.
    con().execute(s("INSERT INTO PSCUST (ID, \"FIRST\", \"LAST\", COMPANY, PHONE) VALUES ('  W901', 'Ada', 'Hart', "
                    "'Hart', '555 1'), ('  W902', '', '', 'Cash Sale', '555 2')"));
    ConvertWalkIn(con(), s("  W901"));
    ConvertWalkIn(con(), s("  W902"));
    // The contact's name is the first name and the surname joined by a blank. The customer keeps
    // the walk-in's number.
    EXPECT_EQ(value(s("SELECT CONTACT FROM CONTACT WHERE ID = '  W901'")).toString(), s("Ada Hart"));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM CONTACT WHERE ID = '  W902'")), 0);
    for (const char *id : {"  W901", "  W902"}) {
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM CustBal WHERE CUSTID = :I"), {{s("I"), QLatin1String(id)}}), 1);
        // The walk-in's own row is gone, so it cannot be listed and converted a second time.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM PSCUST WHERE ID = :I"), {{s("I"), QLatin1String(id)}}), 0);
        EXPECT_EQ(value(s("SELECT PRICE_CODE FROM CUST WHERE ID = :I"), {{s("I"), QLatin1String(id)}}).toString(), s("A"));
    }
}

TEST_F(MasterRules, ACustomerMadeBySaveOrFromAWalkInIsDatedTodayAndAnEditKeepsTheDate)
{
    con().execute(s("INSERT INTO PSCUST (ID, \"FIRST\", \"LAST\", COMPANY) VALUES ('  W911', 'Ida', 'Moss', 'Moss')"));
    ConvertWalkIn(con(), s("  W911"));
    const QString saved = SaveCustomer(dm->MainCon(), goodCustomer(), true, false);
    for (const QString &id : {s("  W911"), saved})
        EXPECT_EQ(value(s("SELECT CreateDate FROM CUST WHERE ID = :I"), {{s("I"), id}}).toDate(), QDate::currentDate())
            << id.toStdString();
    const QDate earlier(2025, 7, 14);
    // Moved back by SQL because the customer was made today: a save that wrongly set the date
    // again would otherwise store the same day and go unnoticed.
    con().execute(s("UPDATE CUST SET CreateDate = :D WHERE ID = :I"), {{s("D"), earlier}, {s("I"), saved}});
    QVariantMap row = goodCustomer();
    row.insert(s("ID"), saved);
    row.insert(s("COMPANY"), s("Fenwick Flooring"));
    SaveCustomer(dm->MainCon(), row, false, false);
    EXPECT_EQ(value(s("SELECT COMPANY FROM CUST WHERE ID = :I"), {{s("I"), saved}}).toString(), s("Fenwick Flooring"));
    EXPECT_EQ(value(s("SELECT CreateDate FROM CUST WHERE ID = :I"), {{s("I"), saved}}).toDate(), earlier);
}

TEST_F(MasterRules, AWalkInConversionThatFailsLeavesNothingWritten)
{
    con().execute(s("INSERT INTO PSCUST (ID, \"FIRST\", \"LAST\", COMPANY) VALUES ('  W903', 'Bo', 'Lane', 'Lane')"));
    const EZarnException forced = refusal([&] {
        // The failure is forced at the PSCUST step, so the checks below show whether the customer
        // and contact rows are taken back along with it.
        ConvertWalkIn(con(), s("  W903"), [](const QString &w) {
            if (w == s("PSCUST"))
                throw EZarnException(s("forced"));
        });
    });
    // The forced exception does not come out as thrown: the conversion reports its failure as
    // 6049.
    EXPECT_EQ(forced.number(), 6049);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM CUST WHERE ID = '  W903'")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM CONTACT WHERE ID = '  W903'")), 0);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM PSCUST WHERE ID = '  W903'")), 1);

    // Without default terms the conversion fails by itself, with no callback. The reason, message
    // 6050, must be found inside the text of the outer 6049, so the user learns what to set up.
    con().execute(s("UPDATE TERMS SET \"DEFAULT\" = FALSE"));
    const EZarnException noTerms = refusal([&] { ConvertWalkIn(con(), s("  W903")); });
    EXPECT_EQ(noTerms.number(), 6049);
    EXPECT_TRUE(noTerms.message().contains(FormatZarnMessage(6050, {67}, {}))) << qPrintable(noTerms.message());
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM CUST WHERE ID = '  W903'")), 0);
}

} // namespace masterrulestest
