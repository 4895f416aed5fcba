// The duplicate search of a new customer or prospect and its list.

#include "zarn/cm/DupCust.h"

#include "zarn/base/TblSys.h"
#include "zarn/test/ShopDataset.h"

#include <QTableWidget>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// The address must begin with a number, so "Unit 4" and "Lot 7 Main Road" give std::nullopt, which
// means there is nothing to search by, while "4/12" counts as a number. The pattern is expected in
// capitals.
TEST(DuplicatePattern, TakesTheNumberAndTheNextWord)
{
    struct Case {
        const char *address;
        std::optional<QString> pattern;
    };
    // Two blanks after the number are expected to leave just "12", whereas blanks at either end
    // change nothing.
    const Case cases[] = {
        {"12 Smith Street", QStringLiteral("12 SMITH")},
        {"  12 smith st ", QStringLiteral("12 SMITH")},
        {"Unit 4", std::nullopt},
        {"Lot 7 Main Road", std::nullopt},
        {"", std::nullopt},
        {"12  Smith", QStringLiteral("12")},
        {"12", QStringLiteral("12")},
        {"4/12 O'Neill Ave", QStringLiteral("4/12 O'NEILL")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cm::DuplicateAddressPattern(QLatin1String(c.address)), c.pattern) << c.address;
}

class DupSearch : public ::testing::Test {
protected:
    // The rows are chosen to collide: three share Smith across CUST and PROSPECT, two addresses
    // begin with "12 Smith", and "50% Off Carpets" and "500 Flooring" would both match "50%" if
    // the percent sign were taken as a wildcard.
    DupSearch() : con(made.connect())
    {
        add("CUST", "   801", "Smith", "Margaret", false, "12 Smith Street", "Mrs");
        add("CUST", "   802", "Smith", "John", false, "40 High Street", "");
        add("PROSPECT", "   803", "Smith Interiors", "", true, "7 Quay Road", "");
        add("CUST", "   804", "O'Brien", "Sean", false, "12 Smithfield Lane", "");
        add("CUST", "   805", "50% Off Carpets", "", true, "3 Shore Road", "");
        add("CUST", "   806", "500 Flooring", "", true, "3 Shore Road", "");
    }

    // Adds one row, with the ID padded to six characters by the caller. The table name goes into
    // the SQL text, since a name cannot be bound; the other arguments are bound.
    void add(const char *table, const char *id, const char *company, const char *first, bool busRes, const char *addr,
             const char *title)
    {
        con->execute(QStringLiteral("INSERT INTO %1 (ID, COMPANY, FIRSTNAME, BUSRES, ADDR1, CITY, TITLE) "
                                    "VALUES (:I, :C, :F, :B, :A, 'Riverton', :T)")
                         .arg(QLatin1String(table)),
                     {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("C"), QLatin1String(company)},
                      {QStringLiteral("F"), QLatin1String(first)}, {QStringLiteral("B"), busRes},
                      {QStringLiteral("A"), QLatin1String(addr)}, {QStringLiteral("T"), QLatin1String(title)}});
    }

    // Keeps the IDs as the search returns them, still padded and in its order; the caller evens
    // both out.
    QStringList ids(const char *first, const char *company, const char *address)
    {
        QStringList out;
        for (const cm::DuplicateRow &r :
             cm::FindDuplicateCustomers(*con, QLatin1String(first), QLatin1String(company), QLatin1String(address)))
            out << r.id;
        return out;
    }

    // Declared before con, which is built from it: members are constructed in this order and
    // destroyed in reverse.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
};

TEST_F(DupSearch, FindsCustomersAndProspectsThatLookAlike)
{
    struct Case {
        const char *first, *company, *address;
        QStringList found;
    };
    const Case cases[] = {
        {"", "", "12 Smith Street", {"801", "804"}}, // "12 SMITH" is inside "12 SMITHFIELD"
        {"", "", "Unit 4", {}},
        {"Mary", "Smith", "", {"801"}},
        {"", "smith", "", {"801", "802", "803"}},
        {"", "O'Brien", "", {"804"}},
        {"", "50%", "", {"805"}}, // a typed % matches itself
        {"", "", "", {}},
    };
    for (const Case &c : cases) {
        QStringList got = ids(c.first, c.company, c.address);
        // Trimmed here and sorted below, so that "   804" and "   801" compare equal to {"801",
        // "804"}.
        for (QString &id : got)
            id = id.trimmed();
        got.sort();
        EXPECT_EQ(got, c.found) << c.first << "/" << c.company << "/" << c.address;
    }
}

TEST_F(DupSearch, TheListShowsNamesAddressesAndKind)
{
    const auto dm = TdmSys::Create(made.path());
    cm::TfrmDupCust form(QString(), QStringLiteral("Smith"), QString());
    ASSERT_TRUE(form.FindDuplicates());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Duplicate Customers Found"));
    QTableWidget *grid = form.grid();
    ASSERT_EQ(grid->rowCount(), 3);
    QStringList names;
    // Name, address and tick are joined per row and sorted, so the order of the list does not
    // matter. The business row is the one without a tick.
    for (int r = 0; r < 3; ++r)
        names << grid->item(r, 1)->text() + QLatin1Char('|') + grid->item(r, 2)->text() + QLatin1Char('|') +
                     grid->item(r, 3)->text();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("John Smith|40 High Street Riverton|\u2714"),
                                  QStringLiteral("Mrs Margaret Smith|12 Smith Street Riverton|\u2714"),
                                  QStringLiteral("Smith Interiors|7 Quay Road Riverton|")}));
    // A picture is saved just when the variable names a folder; an ordinary run skips it.
    if (!qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR")) {
        form.show();
        form.grab().save(qEnvironmentVariable("ZARN_SHOT_DIR") + QStringLiteral("/dupcust.png"));
    }
    cm::TfrmDupCust none(QString(), QStringLiteral("Nobody Like This"), QString());
    EXPECT_FALSE(none.FindDuplicates());
}

} // namespace
