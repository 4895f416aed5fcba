// The card's samples page: issuing from the grid with the salesperson chosen,
// the refusals before it begins, the stock of a row stored and deleted, the
// price shown with tax, the dockets and the buttons that follow the rows.

#include "zarn/test/ShopDataset.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CardRules.h"
#include "zarn/cm/ContactEdt.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace zarn;
using cm::CardPage;

namespace {

// Reads the display text of a grid cell, so the result is what the clerk sees: a price formatted
// to two decimals and, for a tax-inclusive customer, with the tax added. Compare with the samples
// dataset's field when the stored value is what matters.
QString cell(ui::DBGrid *grid, int row, int col)
{
    return grid->model()->index(row, col).data().toString();
}

// GoogleTest builds a new fixture for each test, so each one starts from its own database with the
// same seed rows and stock. What outlives a test is the process-wide state, the current user and
// the registered card answers, which the destructor resets.
class CardSamplesPage : public ::testing::Test {
protected:
    CardSamplesPage() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        // The user is set process-wide before any card is built; the destructor puts an empty one
        // back.
        SetCurrentModuleUser({QStringLiteral("CLERK"), QStringLiteral("Clerk"), QString(), QLatin1Char('3')});
        // The rate behind the tax sums below: 115 without tax shows as 132.25, and 115 typed with
        // tax is stored as 100.
        con->execute(QStringLiteral("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES ('G15', 'GST', 15)"));
        // One current and one discontinued salesperson. With the discontinued one left out and the
        // "no salesperson" entry at index 0, index 1 in the combo box is Sam Seller, which the
        // tests rely on when they select by position.
        con->execute(QStringLiteral("INSERT INTO SALESMEN (SALESMAN, DISCONTD) VALUES ('Sam Seller', FALSE), ('Old Hand', TRUE)"));
        // Ids are padded on the left to six characters, and the tests must pass them with their
        // blanks. The three customers differ in what matters here: 1701 buys without tax, 1702 has
        // TAXINC set, and 1703 is inactive.
        con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, BUSRES, PRICE_CODE, TAXINC, InActive) VALUES "
                                    "('  1701', 'Rata Rugs', TRUE, 'A', FALSE, FALSE), "
                                    "('  1702', 'Totara Tiles', TRUE, 'A', TRUE, FALSE), "
                                    "('  1703', 'Matai Mats', TRUE, 'A', FALSE, TRUE)"));
        // Item numbers are right-justified to 15 characters, so RUG is stored behind 12 blanks.
        // The rug is its own parent item, and its three on hand are the starting point of each
        // stock check.
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, PARENTITEM, PRICE_A, TAXABLE) "
                                    "VALUES (:I, 'Wool rug', 0, 3, :I, 115, 'G15')"),
                     {{QStringLiteral("I"), QStringLiteral("RUG").rightJustified(15)}});
    }
    // Runs even when an assertion ends the test early. Clearing the answers matters because the
    // docket test registers lambdas that capture its local list by reference; they must not be
    // called once that test has returned.
    ~CardSamplesPage() override
    {
        SetCurrentModuleUser({});
        cm::CardAnswers() = {};
    }

    // Asks the database rather than the card, so it shows stock movements actually written, not
    // values pending in a row being edited. TRIM removes the padding of the item number.
    double rugs() { return con->scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE TRIM(ITEM) = 'RUG'")).toDouble(); }
    // Brings the card to one customer's samples page, checking that the customer was really found
    // before the page is shown. A failed ASSERT returns from this helper only, and the calling
    // test carries on with the failure recorded.
    void stand(cm::TfrmContactEdt &card, const char *id)
    {
        card.OpenList(QLatin1String(id));
        ASSERT_EQ(card.CurrentID(), QLatin1String(id));
        ASSERT_TRUE(card.ShowPage(CardPage::Samples));
    }
    static bool on(const cm::TfrmContactEdt &card, const char *name) { return card.button(QLatin1String(name))->isEnabled(); }

    // Declaration order is construction order: the dataset supplies the path for dm, and dm
    // supplies con. Destruction runs in reverse, so the connection pointer and the data module go
    // before the dataset they use.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

// Follows one loan through its whole life, with the stock as witness: 3 at the start, 2 once the
// row is stored, still 2 after an edit without changes, and 3 again after the delete.
TEST_F(CardSamplesPage, AnIssueTypedInTheGridIsStoredWithItsStockAndDeletedOnlyOnYes)
{
    cm::TfrmContactEdt card(true, QString());
    stand(card, "  1701");
    ui::DBGrid *grid = card.grid(CardPage::Samples);
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    // Comparing the whole list fixes the number and order of the columns too; the tests address
    // them by index, 0 for the item and 2 for the price.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Item #"), QStringLiteral("Description"), QStringLiteral("Price (Ex.)"),
                                   QStringLiteral("Date Out"), QStringLiteral("Due"), QStringLiteral("Date Returned"),
                                   QStringLiteral("Lost")}));
    EXPECT_EQ(card.salesperson()->count(), 2) << "the discontinued salesperson is left out";
    EXPECT_EQ(card.salesperson()->itemText(0), QStringLiteral("* No SalesPerson *"));
    EXPECT_FALSE(on(card, "btnEdit"));
    EXPECT_FALSE(on(card, "btnDelete"));
    EXPECT_FALSE(on(card, "btnAppro")) << "off until the dockets are registered";
    EXPECT_FALSE(on(card, "btnProcess"));
    EXPECT_EQ(card.button(QStringLiteral("btnProcess"))->text(), LoadZarnResString(2094));

    // No salesperson: refused, nothing appended.
    try {
        // Issue() is a toggle: the first call begins issuing, and a call while Issuing() is true
        // stores the pending row and ends it. The salesperson is checked before anything begins,
        // so the dataset stays in Browse.
        card.Issue();
        ADD_FAILURE() << "issued without a salesperson";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6360);
        EXPECT_EQ(e.inserted(), QList<int>{344});
    }
    EXPECT_EQ(card.samples().state(), db::DataSetState::Browse);

    card.salesperson()->setCurrentIndex(1);
    card.Issue();
    EXPECT_TRUE(card.Issuing());
    EXPECT_EQ(card.button(QStringLiteral("btnIssue"))->text(), LoadZarnResString(2100));
    // The chosen salesperson is written into the row, as the Salesman check below shows, and the
    // choice is locked while issuing goes on.
    EXPECT_FALSE(card.salesperson()->isEnabled());
    EXPECT_TRUE(on(card, "btnPickList"));
    // The item typed in the grid's first column fills the row.
    const QModelIndex item = grid->model()->index(grid->model()->rowCount() - 1, 0);
    // Goes through the model's edit role, as an in-place editor does. The typed " rug " is
    // trimmed, upper-cased and padded to the stored form, and the description and price are then
    // filled in from the item.
    ASSERT_TRUE(grid->model()->setData(item, QStringLiteral(" rug "), Qt::EditRole));
    EXPECT_EQ(card.samples()[QStringLiteral("Item")].asString(), QStringLiteral("RUG").rightJustified(15));
    EXPECT_EQ(card.samples()[QStringLiteral("Desc")].asString(), QStringLiteral("Wool rug"));
    EXPECT_EQ(card.samples()[QStringLiteral("Salesman")].asString(), QStringLiteral("Sam Seller"));
    EXPECT_EQ(card.samples()[QStringLiteral("Price")].asMoney(), db::Money::fromDouble(115));
    EXPECT_EQ(rugs(), 3) << "nothing moves before the row is stored";
    card.Issue(); // Done
    EXPECT_FALSE(card.Issuing());
    EXPECT_EQ(card.button(QStringLiteral("btnIssue"))->text(), LoadZarnResString(2097));
    // The row being inserted has become the stored one; no blank row is left in the grid after
    // issuing ends.
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, 0).trimmed(), QStringLiteral("RUG"));
    EXPECT_EQ(cell(grid, 0, 2), QStringLiteral("115.00"));
    EXPECT_EQ(rugs(), 2);
    EXPECT_TRUE(on(card, "btnEdit"));
    EXPECT_TRUE(on(card, "btnDelete"));

    // Edit then leave the page with nothing changed: the stock stays.
    card.Edit();
    EXPECT_EQ(card.samples().state(), db::DataSetState::Edit);
    // Leaving the page must succeed with the row still in Edit state. Had the unchanged row been
    // counted as a new loan, the stock would read 1 here.
    ASSERT_TRUE(card.ShowPage(CardPage::Contacts));
    EXPECT_EQ(rugs(), 2);
    ASSERT_TRUE(card.ShowPage(CardPage::Samples));

    {
        // The scripted prompter holds only for its block, so each answer serves one delete and the
        // record count covers that prompt alone.
        ui::ScopedScriptedPrompter answers({QStringLiteral("no")});
        ui::runGuarded([&] { card.Delete(); });
        ASSERT_EQ(answers->records().size(), 1);
        EXPECT_EQ(answers->records().at(0).number, 5002);
        EXPECT_EQ(answers->records().at(0).text, QStringLiteral("Delete this Sample Loan?"));
    }
    EXPECT_EQ(grid->model()->rowCount(), 1);
    {
        ui::ScopedScriptedPrompter answers({QStringLiteral("yes")});
        card.Delete();
    }
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // Deleting the loan puts its unit back on hand, from 2 to 3.
    EXPECT_EQ(rugs(), 3);
    EXPECT_FALSE(on(card, "btnEdit"));
    EXPECT_FALSE(on(card, "btnDelete"));
}

// Uses a separate card for each customer, the first closed at the end of its block before the
// second is built.
TEST_F(CardSamplesPage, AnInactiveCustomerIsRefusedAndATaxInclusiveOneSeesAndTypesPricesWithTax)
{
    {
        // Made inactive while the card shows it: the page reads it again.
        cm::TfrmContactEdt card(true, QString());
        // The customer is seeded inactive, so it is made active for the card to open on, then
        // switched back by SQL behind the card's back. Going to Contacts and returning makes the
        // page read the new value.
        con->execute(QStringLiteral("UPDATE CUST SET InActive = FALSE WHERE ID = '  1703'"));
        stand(card, "  1703");
        con->execute(QStringLiteral("UPDATE CUST SET InActive = TRUE WHERE ID = '  1703'"));
        ASSERT_TRUE(card.ShowPage(CardPage::Contacts));
        ASSERT_TRUE(card.ShowPage(CardPage::Samples));
        // A salesperson is chosen so that the refusal for a missing one, 6360, cannot come first
        // and hide the one tested here.
        card.salesperson()->setCurrentIndex(1);
        try {
            card.Issue();
            ADD_FAILURE() << "issued to an inactive customer";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6545);
        }
        EXPECT_FALSE(card.Issuing());
        EXPECT_EQ(card.samples().state(), db::DataSetState::Browse);
        EXPECT_EQ(card.grid(CardPage::Samples)->model()->rowCount(), 0);
    }
    cm::TfrmContactEdt card(true, QString());
    stand(card, "  1702");
    ui::DBGrid *grid = card.grid(CardPage::Samples);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), LoadZarnResString(3186));
    card.salesperson()->setCurrentIndex(1);
    card.Issue();
    // The row that Issue() has just begun is the last in the grid.
    const int row = grid->model()->rowCount() - 1;
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(row, 0), QStringLiteral("RUG"), Qt::EditRole));
    EXPECT_EQ(cell(grid, row, 2), QStringLiteral("132.25")) << "the parent's price with 15 %";
    // Text set on the price field is taken as including tax for this customer: 115.00 / 1.15 =
    // 100, the amount the field then holds.
    card.samples()[QStringLiteral("Price")].setText(QStringLiteral("115.00"));
    EXPECT_EQ(card.samples()[QStringLiteral("Price")].asMoney(), db::Money::fromDouble(100));
    card.Issue();
    // The scalar comes back as a plain variant, so it is coerced to Money to compare amounts
    // exactly. The table holds the price without tax, while the grid below shows 100 x 1.15 =
    // 115.00.
    EXPECT_EQ(db::coerceToField(db::FieldType::Money, 0, con->scalar(QStringLiteral("SELECT Price FROM SAMPLEIO WHERE ID = '  1702'")))
                  .value<db::Money>(),
              db::Money::fromDouble(100));
    EXPECT_EQ(cell(grid, 0, 2), QStringLiteral("115.00"));
}

TEST_F(CardSamplesPage, DocketsAreAskedOfTheRegisteredRoutinesAndARowWithoutOneSaysSo)
{
    QStringList asked;
    // The callbacks must be registered before the card is built and shown. Each notes its
    // arguments in the shared list, with ids trimmed and flags printed as 1 or 0, so the final
    // comparison proves both the values passed and the order of calls.
    cm::CardAnswers().printApproDocket = [&](const QString &id, bool customer, bool prices) {
        asked << QStringLiteral("print %1 %2 %3").arg(id.trimmed()).arg(customer).arg(prices);
        return false;
    };
    cm::CardAnswers().reprintApproDocket = [&](const QString &id, const QString &docket, bool, bool) {
        asked << QStringLiteral("reprint %1 %2").arg(id.trimmed(), docket.trimmed());
        return true;
    };
    cm::CardAnswers().showReturnSamples = [&](const QString &id, bool) { asked << QStringLiteral("return ") + id.trimmed(); };
    cm::CardAnswers().showProcessSamples = [&](const QString &id, const QString &seller) {
        asked << QStringLiteral("process %1 %2").arg(id.trimmed(), seller);
    };
    // Samples are processed where sample items keep stock.
    con->execute(QStringLiteral("UPDATE Sys SET INVSAMPLE = TRUE"));
    // The setting was changed by SQL, so the loaded Sys dataset is refreshed before the card reads
    // it.
    dm->Sys().refresh();
    // Two loans of the same item, one with docket 501 padded to eight characters and one with no
    // docket, give the double click its two cases.
    con->execute(QStringLiteral("INSERT INTO SAMPLEIO (ID, Item, \"Desc\", DateOut, Due, Price, ApproDockt, Lost) VALUES "
                                "('  1701', :I, 'Wool rug', :D, :D, 10, '     501', FALSE), "
                                "('  1701', :I, 'Wool rug', :D, :D, 10, NULL, FALSE)"),
                 {{QStringLiteral("I"), QStringLiteral("RUG").rightJustified(15)}, {QStringLiteral("D"), QDate::currentDate()}});
    cm::TfrmContactEdt card(true, QString());
    stand(card, "  1701");
    EXPECT_TRUE(on(card, "btnAppro"));
    EXPECT_TRUE(on(card, "btnReturn"));
    card.showPrices()->setChecked(true);
    {
        ui::ScopedScriptedPrompter answers({QStringLiteral("ok")});
        card.Appro();
        ASSERT_EQ(answers->records().size(), 1);
        EXPECT_EQ(answers->records().at(0).number, 6388);
    }
    ASSERT_TRUE(card.samples().locate(QStringLiteral("ApproDockt"), {QStringLiteral("     501")}));
    card.SamplesDoubleClick();
    // Moves to the row without a docket whatever the order of the rows: if the first has one, the
    // next of the two does not.
    card.samples().first();
    if (!card.samples()[QStringLiteral("ApproDockt")].isNull())
        card.samples().next();
    {
        ui::ScopedScriptedPrompter answers({QStringLiteral("ok")});
        card.SamplesDoubleClick();
        ASSERT_EQ(answers->records().size(), 1);
        EXPECT_EQ(answers->records().at(0).number, 6387);
    }
    card.Return();
    EXPECT_TRUE(on(card, "btnProcess"));
    EXPECT_EQ(card.button(QStringLiteral("btnProcess"))->text(), LoadZarnResString(2094));
    try {
        card.Process();
        ADD_FAILURE() << "processed without a salesperson";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6360);
        EXPECT_EQ(e.inserted(), QList<int>{344});
    }
    card.salesperson()->setCurrentIndex(1);
    card.Process();
    // One entry per successful request. The double click on the row without a docket and the
    // refused Process() add nothing.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("print 1701 1 1"), QStringLiteral("reprint 1701 501"), QStringLiteral("return 1701"),
                                  QStringLiteral("process 1701 Sam Seller")}));
}

TEST_F(CardSamplesPage, ThePickListOffersTheSamplesOfTheUsersEntityAndAnotherEntitysItemIsRefused)
{
    con->execute(QStringLiteral("UPDATE Sys SET MULTIACCT = TRUE"));
    dm->Sys().refresh();
    // Gives the seeded customers the entity the card is opened with below.
    con->execute(QStringLiteral("UPDATE CUST SET ENTITY = 'E1'"));
    // One item belongs to entity E2 and the other has no entity. The NULL one counts as open to
    // E1's user, so only TILEB can be picked.
    con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, PARENTITEM, PRICE_A, ENTITY) VALUES "
                                "(:A, 'Board of another entity', 2, 0, :A, 5, 'E2'), (:B, 'Tile board', 2, 0, :B, 6, NULL)"),
                 {{QStringLiteral("A"), QStringLiteral("BOARD").rightJustified(15)},
                  {QStringLiteral("B"), QStringLiteral("TILEB").rightJustified(15)}});
    cm::TfrmContactEdt card(true, QStringLiteral("E1"));
    stand(card, "  1701");
    card.salesperson()->setCurrentIndex(1);
    card.Issue();
    ASSERT_TRUE(on(card, "btnPickList"));
    {
        ui::ScopedScriptedPrompter answers({QStringLiteral("pick BOARD")});
        // The scripted pick throws when its choice is not in the list. The row under insertion
        // survives, and the next PickList() fills it.
        EXPECT_ANY_THROW(card.PickList()) << "another entity's board is not offered";
    }
    {
        ui::ScopedScriptedPrompter answers({QStringLiteral("pick TILEB")});
        card.PickList();
    }
    EXPECT_EQ(card.samples()[QStringLiteral("Item")].asString(), QStringLiteral("TILEB").rightJustified(15));
    EXPECT_EQ(card.samples()[QStringLiteral("Desc")].asString(), QStringLiteral("Tile board"));
    EXPECT_EQ(card.samples()[QStringLiteral("Price")].asMoney(), db::Money::fromDouble(6));
    try {
        // Typing goes round the pick list, so the field makes its own check of the entity and
        // refuses with 6108.
        card.samples()[QStringLiteral("Item")].setText(QStringLiteral("board"));
        ADD_FAILURE() << "another entity's item was taken";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6108);
    }
    card.Issue();
    // The refused text has not spoilt the row: it is stored with the item picked before.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE TRIM(Item) = 'TILEB'")).toInt(), 1);
}

TEST_F(CardSamplesPage, EnterStoresTheRowAndBeginsTheNextAndLeavingThePageEndsTheIssue)
{
    cm::TfrmContactEdt card(true, QString());
    stand(card, "  1701");
    card.salesperson()->setCurrentIndex(1);
    card.Issue();
    ui::DBGrid *grid = card.grid(CardPage::Samples);
    card.samples()[QStringLiteral("Item")].setText(QStringLiteral("rug"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key at once and leaves ownership with the caller, so the event can
    // live on the stack and the result be checked on the next line.
    QCoreApplication::sendEvent(grid, &enter);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  1701'")).toInt(), 1);
    EXPECT_EQ(card.samples().state(), db::DataSetState::Insert) << "the next row begun";
    EXPECT_EQ(rugs(), 2);
    card.samples()[QStringLiteral("Item")].setText(QStringLiteral("RUG"));
    // Changing page stores the pending second row and ends the issue, as Done would: two loans,
    // and stock from 3 to 1.
    ASSERT_TRUE(card.ShowPage(CardPage::Notes));
    EXPECT_FALSE(card.Issuing());
    EXPECT_EQ(card.button(QStringLiteral("btnIssue"))->text(), LoadZarnResString(2097));
    EXPECT_TRUE(card.salesperson()->isEnabled());
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  1701'")).toInt(), 2);
    EXPECT_EQ(rugs(), 1);
}

} // namespace
