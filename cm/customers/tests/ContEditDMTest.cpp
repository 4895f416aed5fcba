// The data rules of the customer and prospect cards: names, defaults,
// groups, deletes with their reference checks, and the conversion of a
// prospect into a customer.

#include "zarn/cm/ContEditDM.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Table.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Runs the rules of TdmContEdit against a dataset made for each test, with the module's second
// constructor argument choosing customers (true) or prospects (false). Rows are planted by SQL,
// the module is called, and the tables are counted by SQL, so the checks see what was really
// stored and not what the module reports. Refusals come as EZarnException, whose number, arguments
// and text are compared. Deletes ask for confirmation first; a scripted prompter supplies the
// answers in order and has to be in place before the call.
class ContEdit : public ::testing::Test {
protected:
    ContEdit() : con(made.connect()) {}

    // The statement has to carry an :ID placeholder, as the number is the one value bound here.
    int count(const QString &sql, const QString &id) const
    {
        return con->scalar(sql, {{QStringLiteral("ID"), id}}).toInt();
    }

    // Works for CUST and PROSPECT alike, since both have these columns. The row is a person and
    // not a business, with the first name Ann, which the conversion test looks for afterwards.
    void addNames(const QString &table, const QString &id, const QString &company)
    {
        con->execute(QStringLiteral("INSERT INTO %1 (ID, COMPANY, FIRSTNAME, BUSRES) VALUES (:ID, :C, 'Ann', :B)").arg(table),
                     {{QStringLiteral("ID"), id}, {QStringLiteral("C"), company}, {QStringLiteral("B"), false}});
    }

    // One row of each kind that hangs under a prospect (or a customer).
    void addDetails(const QString &id, bool prospect)
    {
        const QString owner = prospect ? QStringLiteral("ProspectID") : QStringLiteral("ID");
        const db::Params p{{QStringLiteral("ID"), id}};
        con->execute(QStringLiteral("INSERT INTO CONTACT (%1, CONTACT) VALUES (:ID, 'Pat')").arg(owner), p);
        con->execute(QStringLiteral("INSERT INTO SHIPTO (%1, \"DESC\") VALUES (:ID, 'Site')").arg(owner), p);
        con->execute(QStringLiteral("INSERT INTO CUSTLEAD (%1, LEADCODE) VALUES (:ID, 'TV1')").arg(owner), p);
        // The group table calls its customer column CUST where the other three use ID; for a
        // prospect all four use ProspectID.
        con->execute(QStringLiteral("INSERT INTO CustGrps (%1, \"GROUP\") VALUES (:ID, 1)")
                         .arg(prospect ? QStringLiteral("ProspectID") : QStringLiteral("CUST")),
                     p);
    }

    // Adds up the rows in the four tables that addDetails fills, so 4 means one of each is there
    // and 0 that none is left. A caller passes "ID" for a customer, and the group table's own
    // column name is put in its place.
    int details(const QString &column, const QString &id) const
    {
        int n = 0;
        for (const char *t : {"CONTACT", "SHIPTO", "CUSTLEAD"})
            n += count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :ID").arg(QLatin1String(t), column), id);
        n += count(QStringLiteral("SELECT COUNT(*) FROM CustGrps WHERE %1 = :ID")
                       .arg(column == QLatin1String("ID") ? QStringLiteral("CUST") : column),
                   id);
        return n;
    }

    // Comes before the connection, which the constructor opens on it.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
};

TEST_F(ContEdit, DisplayNamesLeaveNoStrayBlank)
{
    struct Case {
        bool busRes;
        const char *company, *first, *shown;
    };
    // A person shows the first name and then the company field, a business the reverse. A blank
    // part or a stray space must not show: "Smith " with no first name gives "Smith", and " John"
    // with no company gives "John".
    const Case cases[] = {
        {false, "Smith", "Margaret", "Margaret Smith"},
        {true, "Smith Flooring", "Ltd", "Smith Flooring Ltd"},
        {false, "Smith ", "", "Smith"},
        {true, "", " John", "John"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cm::TdmContEdit::DisplayName(c.busRes, QLatin1String(c.company), QLatin1String(c.first)),
                  QLatin1String(c.shown));
}

TEST_F(ContEdit, ANewRowWithoutEntityOrMultiAccountGetsNoEntity)
{
    // Multiple accounts are switched off so that nothing but the argument can supply an entity.
    con->execute(QStringLiteral("UPDATE Sys SET MULTIACCT = :F"), {{QStringLiteral("F"), false}});
    const cm::TdmContEdit dm(con, true);
    const QVariantMap row = dm.NewRowDefaults(QString());
    // The field must be missing from the map, not present and empty. An entity passed in is used
    // even with multiple accounts off, as the last check shows.
    EXPECT_FALSE(row.contains(QStringLiteral("ENTITY")));
    EXPECT_EQ(row.value(QStringLiteral("CUSTTYPE")).toString(), QStringLiteral("R"));
    EXPECT_EQ(row.value(QStringLiteral("PRICE_CODE")).toString(), QStringLiteral("A"));
    EXPECT_TRUE(row.value(QStringLiteral("ONACCOUNT")).toBool());
    EXPECT_EQ(dm.NewRowDefaults(QStringLiteral("E2")).value(QStringLiteral("ENTITY")).toString(), QStringLiteral("E2"));
}

// The late charge, prompt payment, business and tax settings of a new row,
// each on and off: the same whether the settings row is given (the system
// data module's) or read.
TEST_F(ContEdit, ANewRowTakesItsAccountFlagsFromTheSettingsRowGivenOrRead)
{
    const struct {
        const char *setting;
        const char *field;
    } cases[] = {{"DefaultLateCharge", "LATE"}, {"DefaultPromptPay", "PROMPTPAY"}, {"DEFBUSRES", "BUSRES"}, {"USEGST", "TAXINC"}};
    // Built once, before the settings change, so the checks also prove that the defaults are read
    // at each call and not kept from construction.
    const cm::TdmContEdit dm(con, true);
    db::Table sys(con, QStringLiteral("Sys"));
    sys.open();
    for (const auto &c : cases)
        for (const bool on : {true, false}) {
            con->execute(QStringLiteral("UPDATE Sys SET %1 = :V").arg(QLatin1String(c.setting)), {{QStringLiteral("V"), on}});
            // The open table still holds the row as it was read before the update; without a
            // refresh the overload that is given the row would answer with the old setting.
            sys.refresh();
            EXPECT_EQ(dm.NewRowDefaults(QString()).value(QLatin1String(c.field)).toBool(), on) << c.setting << on;
            EXPECT_EQ(dm.NewRowDefaults(QString(), sys).value(QLatin1String(c.field)).toBool(), on) << c.setting << on;
        }
}

TEST_F(ContEdit, UnknownSuburbStateOrAreaIsRefused)
{
    const cm::TdmContEdit dm(con, true);
    // Returns the first number inserted into the message, which is what tells the three refusals
    // apart, or 0 when nothing is raised.
    const auto refused = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const EZarnException &e) {
            return e.inserted().value(0);
        }
        return 0;
    };
    EXPECT_EQ(refused([&] { dm.CheckCity(QStringLiteral("Nowhere At All")); }), 96);
    EXPECT_EQ(refused([&] { dm.CheckState(QStringLiteral("ZZ")); }), 448);
    EXPECT_EQ(refused([&] { dm.CheckZip(QStringLiteral("No Area")); }), 97);
    // A suburb of blanks counts as not filled in and passes; it is not looked up.
    EXPECT_EQ(refused([&] { dm.CheckCity(QStringLiteral("  ")); }), 0);
}

TEST_F(ContEdit, TickingTwiceLeavesNoMembershipAndAProspectIsKeptByProspectID)
{
    addNames(QStringLiteral("PROSPECT"), QStringLiteral("   901"), QStringLiteral("Pratt"));
    cm::TdmContEdit dm(con, false);
    // The first call adds the membership and the second removes it. In prospect mode the number
    // goes into ProspectID and CUST stays null, so the row can't be taken for the customer with
    // the same number.
    dm.ToggleGroup(QStringLiteral("   901"), 3);
    EXPECT_TRUE(dm.InGroup(QStringLiteral("   901"), 3));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustGrps WHERE ProspectID = :ID AND CUST IS NULL"), QStringLiteral("   901")), 1);
    dm.ToggleGroup(QStringLiteral("   901"), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustGrps WHERE ProspectID = :ID"), QStringLiteral("   901")), 0);
}

// Rows of other areas that keep a customer: the table, its customer column
// and the word the refusal names it by.
struct Keeper {
    const char *table;
    const char *column;
    // A number for LoadZarnResString, not the word itself.
    int word;
};

// Reuses the fixture above and adds a parameter to it, so the test below runs once for each
// Keeper.
class ContEditKeeper : public ContEdit, public ::testing::WithParamInterface<Keeper> {};

TEST_P(ContEditKeeper, ACustomerReferencedThereIsNotDeleted)
{
    const Keeper k = GetParam();
    const QString id = QStringLiteral("   903");
    addNames(QStringLiteral("CUST"), id, QStringLiteral("Quarry"));
    // A balance row and the details are added so that a delete which removed them before finding
    // the reference would be noticed.
    con->execute(QStringLiteral("INSERT INTO CustBal (CUSTID) VALUES (:ID)"), {{QStringLiteral("ID"), id}});
    con->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (:ID)").arg(QLatin1String(k.table), QLatin1String(k.column)),
                 {{QStringLiteral("ID"), id}});
    addDetails(id, false);
    cm::TdmContEdit dm(con, true);
    // The user agrees to the delete, so the refusal comes from the reference and not from the
    // answer.
    ui::ScopedScriptedPrompter answers({QStringLiteral("yes")});
    try {
        dm.DeleteCustomer(id);
        // FAIL returns from the test at once and is not an exception, so the handler below doesn't
        // catch it and the later checks are skipped.
        FAIL() << "deleted";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6047);
        // The kind's word, the count and the table's word.
        EXPECT_EQ(e.args(), (QVariantList{LoadZarnResString(27), 1, LoadZarnResString(k.word)}));
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("This Customer is used by 1 "))) << qPrintable(e.message());
    }
    // Nothing deleted, the rows under the customer neither.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CUST WHERE ID = :ID"), id), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = :ID"), id), 1);
    EXPECT_EQ(details(QStringLiteral("ID"), id), 4);
}

// Some tables share a word, such as APAging and APHold, so the message can't identify the case.
// The table's name therefore becomes the end of the test's name, which must be unique and contain
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, ContEditKeeper,
                         ::testing::Values(Keeper{"APAging", "CUSTID", 234}, Keeper{"APHold", "CUSTID", 234},
                                           Keeper{"APMemo", "CUSTID", 223}, Keeper{"ARAgeHist", "ID", 432},
                                           Keeper{"ARBatch", "ID", 432}, Keeper{"ARMemo", "ID", 222},
                                           Keeper{"CustTran", "ID", 299}, Keeper{"Payments", "ID", 282},
                                           Keeper{"Refunds", "ID", 286}, Keeper{"Stmt", "ID", 93}),
                         [](const auto &info) { return std::string(info.param.table); });

TEST_F(ContEdit, AProspectWithABookingIsNotDeletedOneWithContactsAndLeadsIs)
{
    const QString booked = QStringLiteral("   903"), plain = QStringLiteral("   904");
    addNames(QStringLiteral("PROSPECT"), booked, QStringLiteral("Booked"));
    addNames(QStringLiteral("PROSPECT"), plain, QStringLiteral("Plain"));
    con->execute(QStringLiteral("INSERT INTO Booking (ID, ProspectID) VALUES ('B00001', :ID)"), {{QStringLiteral("ID"), booked}});
    addDetails(plain, true);
    // A balance row under the same number does not keep a prospect from being deleted.
    con->execute(QStringLiteral("INSERT INTO CustBal (CUSTID) VALUES (:ID)"), {{QStringLiteral("ID"), plain}});
    cm::TdmContEdit dm(con, false);
    // One answer for each delete below, in order. The booked prospect uses the first "yes", so the
    // question is put before the references are checked; the plain one gets "no" and then "yes".
    ui::ScopedScriptedPrompter answers({QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("yes")});
    try {
        dm.DeleteCustomer(booked);
        FAIL() << "deleted";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6047);
        EXPECT_EQ(e.message(), QStringLiteral("This Prospect is used by 1 Bookings and cannot be deleted."));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROSPECT WHERE ID = :ID"), booked), 1);
    EXPECT_FALSE(dm.DeleteCustomer(plain)); // No: nothing happens
    // After "no", the four rows under the prospect are still there.
    EXPECT_EQ(details(QStringLiteral("ProspectID"), plain), 4);
    EXPECT_TRUE(dm.DeleteCustomer(plain));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROSPECT WHERE ID = :ID"), plain), 0);
    // After "yes", the contact, the site, the lead and the group go together with the prospect.
    EXPECT_EQ(details(QStringLiteral("ProspectID"), plain), 0);
}

TEST_F(ContEdit, ConversionMovesEverythingUnderTheProspect)
{
    const QString id = QStringLiteral("   905");
    addNames(QStringLiteral("PROSPECT"), id, QStringLiteral("Mover"));
    addDetails(id, true);
    const db::Params p{{QStringLiteral("ID"), id}};
    // These four tables are not covered by addDetails, so the conversion is checked on them one by
    // one further down.
    con->execute(QStringLiteral("INSERT INTO SampleIO (ProspectID, Item) VALUES (:ID, 'S1')"), p);
    con->execute(QStringLiteral("INSERT INTO Booking (ID, ProspectID) VALUES ('B00002', :ID)"), p);
    con->execute(QStringLiteral("INSERT INTO BookingHist (ID, ProspectID) VALUES ('B00003', :ID)"), p);
    con->execute(QStringLiteral("INSERT INTO Pending (ProspectID, ACTION) VALUES (:ID, 'Call')"), p);
    cm::TdmContEdit dm(con, false);
    dm.ConvertProspect(id);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROSPECT WHERE ID = :ID"), id), 0);
    // The customer keeps the prospect's number and names.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CUST WHERE ID = :ID AND COMPANY = 'Mover' AND FIRSTNAME = 'Ann'"), id), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT CONVERTED FROM CUST WHERE ID = :ID"), p).toDate(), QDate::currentDate());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT CreateDate FROM CUST WHERE ID = :ID"), p).toDate(), QDate::currentDate());
    // The prospect had no balance row, so the conversion has to create one for the new customer.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = :ID"), id), 1);
    // The sum is 4 under the customer and 0 under the prospect: the rows were moved, neither
    // copied nor left behind.
    EXPECT_EQ(details(QStringLiteral("ID"), id), 4);
    EXPECT_EQ(details(QStringLiteral("ProspectID"), id), 0);
    // SampleIO holds the customer in ID, the other three in CUSTID. ProspectID must be null
    // afterwards, or a row would belong to both.
    for (const char *check : {"SELECT COUNT(*) FROM SampleIO WHERE ID = :ID AND ProspectID IS NULL",
                              "SELECT COUNT(*) FROM Booking WHERE CUSTID = :ID AND ProspectID IS NULL",
                              "SELECT COUNT(*) FROM BookingHist WHERE CUSTID = :ID AND ProspectID IS NULL",
                              "SELECT COUNT(*) FROM Pending WHERE CUSTID = :ID AND ProspectID IS NULL"})
        EXPECT_EQ(count(QLatin1String(check), id), 1) << check;
}

TEST_F(ContEdit, AProspectWithoutContactsConvertsAndATakenNumberChangesNothing)
{
    const QString bare = QStringLiteral("   906"), taken = QStringLiteral("   907");
    addNames(QStringLiteral("PROSPECT"), bare, QStringLiteral("Bare"));
    addNames(QStringLiteral("PROSPECT"), taken, QStringLiteral("Taken"));
    // Number 907 now exists as a prospect and as a customer, so the conversion has no free number
    // to move to.
    addNames(QStringLiteral("CUST"), taken, QStringLiteral("Already"));
    addDetails(taken, true);
    cm::TdmContEdit dm(con, false);
    // Nothing hangs under this prospect, and finding no rows to move must not count as a failure.
    dm.ConvertProspect(bare);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CUST WHERE ID = :ID"), bare), 1);
    try {
        dm.ConvertProspect(taken);
        FAIL() << "converted";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Failed to convert Prospect."));
        // The message shown is the general one; the cause of the failure is kept in the inner
        // message.
        EXPECT_FALSE(e.innerMessage().isEmpty());
    }
    // A failed conversion must be undone as a whole: the prospect and its four rows remain, the
    // customer "Already" is not overwritten, and no balance row is left behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROSPECT WHERE ID = :ID"), taken), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CUST WHERE ID = :ID AND COMPANY = 'Already'"), taken), 1);
    EXPECT_EQ(details(QStringLiteral("ProspectID"), taken), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = :ID"), taken), 0);
    try {
        dm.ConvertProspect(QStringLiteral("   999"));
        FAIL();
    } catch (const EZarnException &e) {
        // An unknown prospect is refused with its own number, 6006.
        EXPECT_EQ(e.number(), 6006);
    }
}

} // namespace
