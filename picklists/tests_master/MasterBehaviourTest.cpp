// What the purchase-order, document, customer, item and location picks add
// to the pick-form base: state filters, the customer's own document list,
// balances, finds that match the end of a value, and a refused location
// number.

#include "MasterData.h"
#include "zarn/common/Messages.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/picklists/ItemPicks.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/picklists/OrderDocumentPicks.h"
#include "zarn/picklists/PickListsUtils.h"
#include "zarn/picklists/PurchaseOrderPicks.h"
#include "zarn/ui/DataControls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace zarn;
using namespace zarn::picklists;
using zarn::ui::ScopedScriptedPrompter;

namespace {

// Gives the grid position of the column that shows a field. The tests read -1 as a field that has
// no column.
int column(const TDocPickBase &form, const QString &field)
{
    return GridColIndex(form.dbgAvail, form.qryList_->findField(field));
}

QString chosen(const TPickRadioGroup *group)
{
    // value() gives an empty string when no button is chosen (index -1), so a comparison fails
    // cleanly instead of reading outside the list.
    return group->Items().value(group->ItemIndex());
}

} // namespace

// The first set names the states an order must have, the second the states it must not have. PO2
// and PO3 are posted; refusing received and cancelled orders then drops PO3 and leaves PO2.
TEST_F(MasterData, PurchaseOrderStatesFilterAndContradictionsListNothing)
{
    using enum TPOState;
    const auto posted = TDocPickBase::Create<TfrmPickPO>(con, TPOStates{poPosted}, TPOStates{}, QString());
    EXPECT_EQ(rows(*posted, QStringLiteral("Number")), (QStringList{QStringLiteral("PO2"), QStringLiteral("PO3")}));
    const auto notReceived =
        TDocPickBase::Create<TfrmPickPO>(con, TPOStates{poPosted}, TPOStates{poReceipted, poCancelled}, QString());
    EXPECT_EQ(rows(*notReceived, QStringLiteral("Number")), QStringList{QStringLiteral("PO2")});
    // A flag never set reads as not set: the stock order is unposted.
    const auto open = TDocPickBase::Create<TfrmPickPO>(con, TPOStates{poUnposted}, TPOStates{}, QString());
    EXPECT_EQ(rows(*open, QStringLiteral("Number")), QStringList{QStringLiteral("PO1")});

    // Asking for a state and refusing it at once must still open the query, with no rows. The
    // check on isActive tells an empty answer from a query that never ran.
    const auto both = TDocPickBase::Create<TfrmPickPO>(con, TPOStates{poPosted}, TPOStates{poPosted}, QString());
    EXPECT_TRUE(both->qryList_->isActive());
    EXPECT_EQ(both->qryList_->recordCount(), 0);
    const auto several = TDocPickBase::Create<TfrmPickMultiPOs>(con, TPOStates{poPosted}, TPOStates{poPosted});
    EXPECT_EQ(several->qryList_->recordCount(), 0);
}

// The lists are compared in row order, so this test also relies on the order in which the form
// opens: the stock order first, then the customer order, then the multi-order.
TEST_F(MasterData, AnyPurchaseOrderShowsItsStateAndItsCostWithTax)
{
    const auto form = TDocPickBase::Create<TfrmPickPO>(con, TPOStates{}, TPOStates{}, QString());
    // Open stock order, posted customer order, received multi-order.
    EXPECT_EQ(rows(*form, QStringLiteral("IMIndex")), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("5")}));
    EXPECT_EQ(rows(*form, QStringLiteral("IMOverlay")), (QStringList{QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}));

    // Position and width are taken before the box is clicked, because the checks below prove that
    // the cost with tax takes over the same column: its title changes, its place and width do not.
    const int at = column(*form, QStringLiteral("Cost"));
    const int width = form->dbgAvail->columnWidth(at);
    EXPECT_EQ(shown(*form, QStringLiteral("Cost")).first(), QStringLiteral("80.00"));
    form->ckbIncGST->click();
    EXPECT_EQ(column(*form, QStringLiteral("CostInc")), at);
    // The first row goes from 80.00 to 92.00, which is 15 percent on top (80 x 1.15).
    EXPECT_EQ(shown(*form, QStringLiteral("CostInc")).first(), QStringLiteral("92.00"));
    EXPECT_EQ(form->dbgAvail->model()->headerData(at, Qt::Horizontal).toString(), LoadZarnResString(3024));
    EXPECT_EQ(form->dbgAvail->columnWidth(at), width);
    // A second click has to bring the plain cost back to the same position, so the switch works
    // both ways.
    form->ckbIncGST->click();
    EXPECT_EQ(column(*form, QStringLiteral("Cost")), at);
}

TEST_F(MasterData, OneCustomersDocumentsLoseTheCustomerColumnsAndStartOnNumber)
{
    const auto mine = TDocPickBase::Create<TfrmPickOEDoc>(con, QStringLiteral("C1"), TDocTypes{dtOrder, dtInvoice},
                                                          TOEDocOptions{TOEDocOption::ooPosted}, TOEDocOptions{});
    EXPECT_EQ(rows(*mine, QStringLiteral("Number")), QStringList{QStringLiteral("O1")});
    // With the customer fixed by the call, its ID and company would repeat on each row, and so
    // neither has a column.
    EXPECT_EQ(column(*mine, QStringLiteral("ID")), -1);
    EXPECT_EQ(column(*mine, QStringLiteral("Company")), -1);
    EXPECT_EQ(mine->rgFindBy->Items(), (QStringList{LoadZarnResString(3147), LoadZarnResString(3000), LoadZarnResString(3001),
                                                    LoadZarnResString(3021), LoadZarnResString(3002)}));
    // The number is the fourth find item, not the first, so this proves that the form chooses it
    // on purpose and does not just open on the top button.
    EXPECT_EQ(chosen(mine->rgFindBy), LoadZarnResString(3021));
    EXPECT_EQ(chosen(mine->rgOrderBy), LoadZarnResString(3021));
    EXPECT_EQ(shown(*mine, QStringLiteral("Total")), QStringList{QStringLiteral("115.00")});

    // A date typed in the short date format finds that day's documents.
    const auto every = TDocPickBase::Create<TfrmPickOEDoc>(con, QString(), TDocTypes{dtOrder, dtInvoice}, TOEDocOptions{},
                                                           TOEDocOptions{});
    // Without a customer the find list starts with a different item, so positions differ between
    // the two uses of this form. Index 5 below holds for this longer list only; the customer's
    // list ends at index 4.
    EXPECT_EQ(every->rgFindBy->Items().first(), LoadZarnResString(3027));
    EXPECT_GE(column(*every, QStringLiteral("Company")), 0);
    every->rgFindBy->SetItemIndex(5);
    find(*every, QStringLiteral("11/1/2024"));
    EXPECT_EQ(rows(*every, QStringLiteral("Number")), QStringList{QStringLiteral("I1")});

    // The same option is both required and refused here, which must list nothing, as with the
    // purchase-order states.
    const auto none = TDocPickBase::Create<TfrmPickOEDoc>(con, QString(), TDocTypes{dtOrder, dtInvoice},
                                                          TOEDocOptions{TOEDocOption::ooInternal},
                                                          TOEDocOptions{TOEDocOption::ooInternal});
    EXPECT_EQ(none->qryList_->recordCount(), 0);
}

TEST_F(MasterData, BalancesShowWhatTheCustomerOwesAndCancelKeepsTheCustomer)
{
    const auto form = TDocPickBase::Create<TfrmPickCustomer>(con, false, QString(), false, false);
    EXPECT_FALSE(form->ckbInactive->isVisibleTo(form.get()));
    EXPECT_EQ(shown(*form, QStringLiteral("Company")), (QStringList{QStringLiteral("JONES"), QStringLiteral("SMITH")}));
    EXPECT_EQ(shown(*form, QStringLiteral("Addr")), (QStringList{QStringLiteral("SOUTH"), QStringLiteral("1 HIGH ST - NORTH")}));
    // Column 4 is the one that shows the balance once the box is ticked. Its width is measured
    // first, so that the swap and the later find can be checked against it.
    const int width = form->dbgAvail->columnWidth(4);
    form->ckbBalance->click();
    EXPECT_EQ(form->dbgAvail->dataSetModel()->fieldAt(4)->name(), QStringLiteral("Balance"));
    // 1,200.50 less 50.25 of credit; no balance row, no amount.
    EXPECT_EQ(shown(*form, QStringLiteral("Balance")), (QStringList{QString(), QStringLiteral("1,150.25")}));
    EXPECT_EQ(form->dbgAvail->columnWidth(4), width);
    // The find leaves SMITH alone in the list, so the checks after it expect one value where the
    // earlier ones expected two.
    find(*form, QStringLiteral("smi")); // a re-query keeps the column as it is
    EXPECT_EQ(shown(*form, QStringLiteral("Balance")), QStringList{QStringLiteral("1,150.25")});
    EXPECT_EQ(form->dbgAvail->columnWidth(4), width);
    form->ckbBalance->click();
    EXPECT_EQ(shown(*form, QStringLiteral("Phone")), QStringList{QStringLiteral("555 1000")});

    // The variable starts with a value, since an empty one could not show whether a cancel kept it
    // or cleared it.
    QString custID = QStringLiteral("C9");
    {
        ScopedScriptedPrompter script({QStringLiteral("cancel")});
        EXPECT_FALSE(CallCustomerPick(con, custID, false, QString(), false, true));
    }
    EXPECT_EQ(custID, QStringLiteral("C9"));
}

// The find compares the end of the item number: 123 finds 0123 and A123 but not 1234, which has
// the same digits at its start.
TEST_F(MasterData, ItemAndLocationFindsMatchTheEndOfTheValue)
{
    const auto form = TDocPickBase::Create<TfrmPickItemAndLocation>(QStringLiteral("CARPET"), con);
    EXPECT_EQ(form->qryList_->recordCount(), 3); // nothing on hand at the yard
    form->rgFindBy->SetItemIndex(0);
    find(*form, QStringLiteral("123"));
    QStringList items = rows(*form, QStringLiteral("Item"));
    // Sorting keeps the check independent of the order in which the form lists the rows.
    items.sort();
    EXPECT_EQ(items, (QStringList{QStringLiteral("0123"), QStringLiteral("A123")}));

    // The find text is still in place when the zero-stock rows are let in, so the count goes from
    // the two rows found to three, and not to the full list.
    form->ckbZero->click();
    EXPECT_EQ(form->qryList_->recordCount(), 3); // the yard's 0123 joins; 1234 still does not end in 123
}

// A good number comes first and narrows the list to one row. That way the two rows counted after
// the refusal show that the filter was really dropped.
TEST_F(MasterData, ALocationNumberThatIsNoNumberIsRefusedAndAllAreListed)
{
    const auto form = TDocPickBase::Create<TfrmPickLocation>(con, QString());
    form->rgFindBy->SetItemIndex(0);
    find(*form, QStringLiteral("2"));
    EXPECT_EQ(rows(*form, QStringLiteral("ID")), QStringList{QStringLiteral("2")});
    {
        ScopedScriptedPrompter script({QStringLiteral("ok")});
        find(*form, QStringLiteral("1x"));
        // This has to be an ASSERT, because first() on an empty list of records is not allowed.
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().first().number, 6097);
    }
    EXPECT_EQ(form->qryList_->recordCount(), 2);
    // The refused text stays in the box and is selected, so that typing replaces it.
    EXPECT_EQ(form->edFind->selectedText(), QStringLiteral("1x"));
}

TEST_F(MasterData, OptionPicksOpenOnTheDefaultOption)
{
    QString item = QStringLiteral("before");
    {
        // The script only answers ok and picks no row, so the result is whatever row the form
        // opened on. That must be the default option, A123.
        ScopedScriptedPrompter script({QStringLiteral("ok")});
        EXPECT_TRUE(CallPickPresetDetail(con, 1, item));
    }
    EXPECT_EQ(item, QStringLiteral("A123"));
    const auto kit = TDocPickBase::Create<TfrmPickKitDetail>(con, 1);
    EXPECT_EQ(kit->windowTitle(), QStringLiteral("Select Kit Option for : CARPET ROLL"));
    // No prompter is needed for the kit: the form is asked directly for the row it stands on after
    // Create.
    EXPECT_EQ(kit->GetSelectedItem(), QStringLiteral("A123"));
    EXPECT_EQ(kit->qryList_->fieldByName(QStringLiteral("TypeIndex")).asInteger(), 1); // a roll
}

TEST_F(MasterData, OptionPicksFindItemNumbersAsStored)
{
    // The same lower-case item goes into the kit and into the preset, so one table of cases serves
    // both forms.
    insert(QStringLiteral("KitDetails"), {{QStringLiteral("KitID"), 1}, {QStringLiteral("Item"), QStringLiteral("a9")}});
    insert(QStringLiteral("PresetOptions"), {{QStringLiteral("LineID"), 1}, {QStringLiteral("Item"), QStringLiteral("a9")}});
    struct Case {
        const char *typed;
        // Must be written in sorted order, since the rows read from the form are sorted before
        // they are compared.
        QStringList found;
    };
    // The typed text is taken in capitals, as every find text is; the item
    // numbers are compared as they are stored.
    const std::vector<Case> cases = {
        {"a", {QStringLiteral("A123")}},
        {"A1", {QStringLiteral("A123")}},
        {"9", {QStringLiteral("a9")}},
        {"23", {QStringLiteral("0123"), QStringLiteral("1234"), QStringLiteral("A123")}},
    };
    const auto kit = TDocPickBase::Create<TfrmPickKitDetail>(con, 1);
    const auto preset = TDocPickBase::Create<TfrmPickItemPresetDetail>(con, 1);
    // The two forms have different types, so the loop goes over base pointers. The forms stay
    // owned by kit and preset.
    for (TDocPickBase *form : {static_cast<TDocPickBase *>(kit.get()), static_cast<TDocPickBase *>(preset.get())}) {
        form->rgFindBy->SetItemIndex(0);
        for (const Case &c : cases) {
            // Typing a searches for A, which finds A123 but not a9, while 9 finds a9 because
            // digits have no case. Typing 23 also finds 1234, so these two forms match anywhere in
            // the number and not just at its end.
            find(*form, QLatin1String(c.typed));
            QStringList items = rows(*form, QStringLiteral("Item"));
            items.sort();
            EXPECT_EQ(items, c.found) << form->windowTitle().toStdString() << " / " << c.typed;
        }
    }
}
