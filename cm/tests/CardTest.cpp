// The customer and prospect cards: the list, the buttons by page and row,
// and the actions that change rows.

#include "zarn/test/ShopDataset.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/ContactEdt.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QHeaderView>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Each test gets a fresh database with three customers and one prospect. Smithers is a prospect on
// purpose: the name also begins with "smith" but must not turn up in the customer list.
class Card : public ::testing::Test {
protected:
    Card() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        add("CUST", "  1501", "Smith", "Margaret", "12 Smith Street");
        add("CUST", "  1502", "Smith", "John", "40 High Street");
        add("CUST", "  1503", "Jones", "Ann", "5 Low Road");
        add("PROSPECT", "  1504", "Smithers", "Kay", "9 Bay View");
        // A prospect's contact is tied to it by ProspectID; after conversion the same contact is
        // looked for by ID.
        con->execute(QStringLiteral("INSERT INTO CONTACT (ProspectID, CONTACT) VALUES ('  1504', 'Kay')"));
    }
    // The current user is process-wide, so it is cleared here for the tests that follow, even if
    // an assertion ended this one early.
    ~Card() override { SetCurrentModuleUser({}); }

    // The table name is put into the statement text because SQL parameters cannot stand for
    // identifiers; the values are bound. BUSRES is false for each row, and such a customer's
    // display name is built as first name then company, "Margaret Smith".
    void add(const char *table, const char *id, const char *company, const char *first, const char *addr)
    {
        con->execute(QStringLiteral("INSERT INTO %1 (ID, COMPANY, FIRSTNAME, BUSRES, ADDR1) VALUES (:I, :C, :F, :B, :A)")
                         .arg(QLatin1String(table)),
                     {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("C"), QLatin1String(company)},
                      {QStringLiteral("F"), QLatin1String(first)}, {QStringLiteral("B"), false},
                      {QStringLiteral("A"), QLatin1String(addr)}});
    }

    static bool on(const cm::TfrmContactEdt &card, const char *name) { return card.button(QLatin1String(name))->isEnabled(); }

    // The order matters: the dataset must exist before dm opens its path, and dm before con is
    // taken from it. They are destroyed in reverse.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

// The card is as wide as its list's columns, a customer's and a
// prospect's alike: none behind a sideways scroll.
TEST_F(Card, TheCardHoldsEveryColumnOfItsList)
{
    for (const bool customer : {true, false}) {
        cm::TfrmContactEdt card(customer, QString());
        // The card must be shown for its layout to give the list's viewport a real width to
        // compare with.
        card.show();
        auto *list = card.findChild<ui::DBGrid *>(QStringLiteral("grdList"));
        ASSERT_NE(list, nullptr);
        // The header's length is the sum of its column widths; within the viewport's width, no
        // column needs a sideways scroll.
        EXPECT_LE(list->horizontalHeader()->length(), list->viewport()->width()) << customer;
        for (const ui::FitFault &f : ui::fitFaults(card))
            EXPECT_NE(f.kind, QStringLiteral("wide")) << qPrintable(f.line());
    }
}

TEST_F(Card, TheListFindsByCompanyAndTheButtonsFollowTheKind)
{
    cm::TfrmContactEdt card(true, QString());
    card.findEdit()->setText(QStringLiteral("smith"));
    card.OpenList();
    // The lower-case search matches both customers named Smith, so case does not count.
    EXPECT_EQ(card.list().recordCount(), 2);
    EXPECT_EQ(card.list().fieldByName(QStringLiteral("DISPLAYNAME")).asString(), QStringLiteral("Margaret Smith"));
    EXPECT_TRUE(on(card, "btnNew"));
    EXPECT_TRUE(on(card, "btnEdit"));
    EXPECT_TRUE(on(card, "btnSales"));
    EXPECT_TRUE(on(card, "bbnCustByDoc"));
    EXPECT_FALSE(on(card, "btnDelete")); // never on the customer list
    EXPECT_FALSE(on(card, "btnConvert"));
    card.SetEditorOpen(true);
    EXPECT_FALSE(on(card, "btnSales"));
    card.SetEditorOpen(false);
    // The page is changed through the tab widget itself, so this also proves that the buttons
    // follow its signal. With no contacts, New stays on while Edit goes off.
    card.pages()->setCurrentIndex(1); // Contacts: none
    EXPECT_TRUE(on(card, "btnNew"));
    EXPECT_FALSE(on(card, "btnEdit"));
    EXPECT_FALSE(on(card, "bbnCustByDoc"));
    // Takes a picture only when the variable names a folder. It clears the search and changes the
    // page, so the lines after it set both again and the test runs the same with or without it.
    if (!qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR")) {
        card.findEdit()->clear();
        card.pages()->setCurrentIndex(0);
        card.resize(760, 420);
        card.show();
        card.grab().save(qEnvironmentVariable("ZARN_SHOT_DIR") + QStringLiteral("/customer-card.png"));
    }
    card.findEdit()->setText(QStringLiteral("50% off")); // typed % matches itself
    card.pages()->setCurrentIndex(0);
    card.OpenList();
    EXPECT_EQ(card.list().recordCount(), 0);
    // With no row found there is nothing to edit, so the button goes off.
    EXPECT_FALSE(on(card, "btnEdit"));
}

TEST_F(Card, AProspectIsDeletedOrConvertedFromItsCard)
{
    cm::TfrmContactEdt card(false, QString());
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Prospects"));
    // The list is filled by the constructor, without a call to OpenList(). The false argument
    // selects prospects, so the three customers are not counted.
    ASSERT_EQ(card.list().recordCount(), 1);
    EXPECT_TRUE(on(card, "btnDelete"));
    EXPECT_TRUE(on(card, "btnConvert"));
    EXPECT_FALSE(on(card, "btnSales"));
    card.pages()->setCurrentIndex(1);
    EXPECT_TRUE(on(card, "btnEdit")); // Kay
    EXPECT_EQ(card.contacts().fieldByName(QStringLiteral("CONTACT")).asString(), QStringLiteral("Kay"));
    card.pages()->setCurrentIndex(0);
    {
        ui::ScopedScriptedPrompter answers({QStringLiteral("yes")});
        card.Convert();
    }
    // Conversion keeps the id: 1504 leaves the prospect list and appears in CUST, and its contact
    // can now be found by the customer ID column.
    EXPECT_EQ(card.list().recordCount(), 0);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CUST WHERE ID = '  1504'")).toInt(), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CONTACT WHERE ID = '  1504'")).toInt(), 1);
}

TEST_F(Card, ANewCustomerIsStoredWithItsBalanceRow)
{
    SetCurrentModuleUser({QStringLiteral("CLERK"), QString(), QString(), QLatin1Char('3')});
    // Default terms are in place before the customer is made. DESC and DEFAULT are SQL keywords
    // and must be quoted as column names.
    con->execute(QStringLiteral("INSERT INTO TERMS (\"DESC\", \"DEFAULT\") VALUES ('Net 30', :T)"), {{QStringLiteral("T"), true}});
    cm::TfrmContactEdt card(true, QString());
    // Answers are used in order: the first prompt gets "yes", the second the company name. A new
    // prompt in New() would need its answer added at the right place.
    ui::ScopedScriptedPrompter answers({QStringLiteral("yes"), QStringLiteral("text Harbour Blinds")});
    card.New();
    // The id is given out by New(), so the test reads it from the card and uses it to find the
    // balance row, which is keyed by CUSTID.
    const QString id = card.CurrentID();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(card.list().fieldByName(QStringLiteral("COMPANY")).asString(), QStringLiteral("Harbour Blinds"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = :I"), {{QStringLiteral("I"), id}}).toInt(), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT CUSTTYPE FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), id}}).toString(),
              QStringLiteral("R"));
    // Cancelled: nothing stored, the number used up all the same.
    answers->addAnswers({QStringLiteral("yes"), QStringLiteral("cancel")});
    // Counted after the first customer was stored, so the comparison covers the cancelled attempt
    // alone.
    const int before = con->scalar(QStringLiteral("SELECT COUNT(*) FROM CUST")).toInt();
    card.New();
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CUST")).toInt(), before);
}

// A lead's time shows through its edit mask: hours without a leading zero
// stand after the mask's blank.
TEST_F(Card, TheLeadGridShowsTheTimeThroughItsMask)
{
    con->execute(QStringLiteral("INSERT INTO CUSTLEAD (ID, DAY, TIME) VALUES ('  1503', 'Monday', '9:30')"));
    cm::TfrmContactEdt card(true, QString());
    // Ann Jones is the only match, so the list stands on 1503 and the lead grid shows that
    // customer's single lead.
    card.findEdit()->setText(QStringLiteral("jones"));
    card.OpenList();
    auto *grid = card.findChild<ui::DBGrid *>(QStringLiteral("grdLead"));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->headerData(5, Qt::Horizontal).toString(), LoadZarnResString(3172));
    EXPECT_EQ(grid->model()->index(0, 5).data().toString(), QStringLiteral("_9:30"));
    // The mask affects the display only: the grid shows "_9:30" while the table still holds "9:30"
    // as it was stored.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT TIME FROM CUSTLEAD WHERE ID = '  1503'")).toString(), QStringLiteral("9:30"));
}

} // namespace
