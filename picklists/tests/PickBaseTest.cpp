// The pick-form base and the multi-select base, driven through real pick
// forms on a small dataset.

#include "PickFixture.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/picklists/ZarnPickLists.h"
#include "zarn/test/Readable.h"
#include "zarn/test/WindowFit.h"
#include "zarn/ui/DataControls.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTest>

using namespace zarn::picklists;
using zarn::ui::ScopedScriptedPrompter;

namespace {

// Rows of the open list, as the grid shows the given field.
QStringList shown(const TDocPickBase &f, const QString &field)
{
    // Goes through the grid's model, so the text is what the user sees, number formats included.
    // The field has to be a grid column.
    const zarn::ui::DataSetModel *m = f.dbgAvail->dataSetModel();
    const int column = GridColIndex(f.dbgAvail, f.qryList_->findField(field));
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, column)).toString();
    return out;
}

// Rows of the open list, as the query holds the given field.
QStringList rows(const TDocPickBase &f, const QString &field)
{
    // Walks the query itself, so it also reads fields that the grid leaves out. It ends behind the
    // last row; a test that needs a current row must move the query afterwards.
    QStringList out;
    for (f.qryList_->first(); !f.qryList_->eof(); f.qryList_->next())
        out << f.qryList_->fieldByName(field).asString();
    return out;
}

// Types the text and presses Enter.
void find(TDocPickBase &f, const QString &text)
{
    // Setting the text does not run the find by itself, the key press does. The find is finished
    // when keyClick returns, so callers can check the rows at once.
    f.edFind->setText(text);
    QTest::keyClick(f.edFind, Qt::Key_Return);
}

bool okEnabled(const TDocPickBase &f)
{
    QCoreApplication::processEvents(); // commands are looked at once idle
    return f.actOK->isEnabled();
}

} // namespace

TEST_F(PickTest, AnEmptyListIsNotShownWhenTheFormSaysSo)
{
    ScopedScriptedPrompter script; // no answers: a dialog would fail the test
    auto form = TDocPickBase::Create<TfrmPickCity>(con);
    // This test inserts no cities, so the list is empty. The setting has to be made before
    // ShowPick, which decides whether to open the dialog.
    form->SetShowIfEmpty(false);
    EXPECT_FALSE(form->ShowPick());
    // A cancelled dialog would answer false as well; the empty record shows that none came up.
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(PickTest, AnEmptyListIsShownWithOKRefused)
{
    // The list has no rows, so the first answer must leave the dialog open. The second one is used
    // up only if the dialog is still there, which makes the count of remaining answers a real
    // check.
    ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("cancel")});
    QString city = QStringLiteral("before");
    EXPECT_FALSE(CallPickCity(con, city));
    EXPECT_EQ(script->remaining(), 0); // the OK answer did not close it
    // The variable held "before", so this shows that the call empties it even when nothing can be
    // picked.
    EXPECT_TRUE(city.isEmpty());
}

TEST_F(PickTest, ADateFindThatIsNoDateShows6023AndKeepsTheRows)
{
    for (const auto &[period, start] : {std::pair{"2401", QDate(2024, 1, 1)}, {"2402", QDate(2024, 2, 1)}, {"2403", QDate(2024, 3, 1)}})
        insert(QStringLiteral("Periods"), {{"PERIOD", period}, {"START", start}, {"END", start.addMonths(1).addDays(-1)}});
    auto form = TDocPickBase::Create<TfrmPickPeriods>(con, PeriodScope::IncludeClosed);
    form->rgFindBy->SetItemIndex(1); // Start
    {
        // The script lives only for this block, because the refused find needs its message closed;
        // the valid find further down runs without a scripted answer.
        ScopedScriptedPrompter script({QStringLiteral("ok")});
        // February has no day 31 in any year, so the text looks like a date but can never become
        // one.
        find(*form, QStringLiteral("31/02"));
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().first().number, 6023);
        // The message names the date format the find expects.
        EXPECT_TRUE(script->records().first().text.contains(zarn::db::shortDateFormat().toUpper()))
            << script->records().first().text.toStdString();
    }
    // The refused text must not reach the statement: the three rows listed before are still there.
    EXPECT_EQ(form->qryList_->recordCount(), 3);
    // The same check called directly reports the bad date by throwing, which leaves it to the
    // caller to show the message.
    EXPECT_THROW(TDocPickBase::CheckDate(QStringLiteral("31/02")), zarn::EZarnException);

    // Read day first this is 1 February, the start of 2402. Read month first it would be 2
    // January, which no period starts on, so the order of day and month is checked too.
    find(*form, QStringLiteral("1/2/2024"));
    EXPECT_EQ(shown(*form, QStringLiteral("Period")), QStringList{QStringLiteral("2402")});
}

TEST_F(PickTest, TextFindsAreBoundMatchTypedTextAsItselfAndSurviveReordering)
{
    // The names hold the characters that can go wrong in a search: a quote ends an SQL literal,
    // the percent sign is a LIKE wildcard, the backslash is a common LIKE escape, and Ü needs case
    // folding beyond ASCII.
    for (const char *s : {"O'BRIEN PARK", "OAKS", "BRIGHTON", "50% BAY", "MÜNCHEN", "BACK\\SLASH"})
        insert(QStringLiteral("Suburb"), {{"SUBURB", s}});
    auto form = TDocPickBase::Create<TfrmPickSuburb>(con);
    EXPECT_EQ(shown(*form, QStringLiteral("Suburb")).size(), 6);

    // Typed wildcards have to count as plain characters. As a pattern, "b%n" would find BRIGHTON
    // and O'BRIEN PARK, and "_" would find all six names; taken literally, neither finds anything.
    // "%" finds just the one name that contains it.
    const struct {
        const char *typed;
        QStringList found;
    } cases[] = {
        {"o'b", {QStringLiteral("O'BRIEN PARK")}}, {"b%n", {}},     {"%", {QStringLiteral("50% BAY")}},
        {"_", {}},                                 {"münchen", {QStringLiteral("MÜNCHEN")}},
        {"\\", {QStringLiteral("BACK\\SLASH")}},
    };
    for (const auto &c : cases) {
        // The typed texts are UTF-8, so they are decoded as such; read as Latin-1, the ü would
        // become two characters and match nothing.
        find(*form, QString::fromUtf8(c.typed));
        EXPECT_EQ(shown(*form, QStringLiteral("Suburb")), c.found) << c.typed;
    }

    // The text may stand anywhere in the name: BRIGHTON starts with it, O'BRIEN PARK has it in the
    // middle.
    find(*form, QStringLiteral("br"));
    EXPECT_EQ(shown(*form, QStringLiteral("Suburb")), (QStringList{QStringLiteral("BRIGHTON"), QStringLiteral("O'BRIEN PARK")}));
    // Reversing the order runs the statement again, and the find has to stay in it: the same two
    // names come back the other way round, not all six.
    form->ckbDesc->click();
    EXPECT_EQ(shown(*form, QStringLiteral("Suburb")), (QStringList{QStringLiteral("O'BRIEN PARK"), QStringLiteral("BRIGHTON")}));

    form->edFind->setText(QStringLiteral("   "));
    // The Find command is enabled or disabled during event handling, so without this call the
    // check could read the state from before the blanks were typed. Blanks alone count as nothing
    // to find.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->actFind->isEnabled());
    form->edFind->clear(); // the full list comes back without Find
    EXPECT_EQ(shown(*form, QStringLiteral("Suburb")).size(), 6);
}

TEST_F(PickTest, MultiPickNeedsATickAndANewFindClearsTheTicks)
{
    for (const char *d : {"A", "B", "C"})
        insert(QStringLiteral("Dept"), {{"DEPARTMENT", d}});
    auto form = TDocPickBase::Create<TfrmPickDepartments>(con);
    // A current row is not enough here: with no tick there is nothing to return, so OK stays
    // disabled.
    EXPECT_FALSE(okEnabled(*form));
    // ToggleCurrent works on the query's current row, so the query is placed on a row first.
    form->qryList_->first();
    form->ToggleCurrent();
    EXPECT_TRUE(okEnabled(*form));
    form->ToggleCurrent(); // a second toggle unticks
    EXPECT_FALSE(okEnabled(*form));

    // Starts the tick-all from the last row, so that the check after it can tell whether the query
    // was left where it stood.
    form->qryList_->last();
    form->mniAllClick();
    EXPECT_EQ(form->TickedCount(), 3);
    // Still on C: ticking all rows must not move the user's current row.
    EXPECT_EQ(form->qryList_->fieldByName(QStringLiteral("Department")).asString(), QStringLiteral("C"));
    // Department A matches the find and was ticked before. A count of 0 therefore shows that the
    // ticks are dropped altogether, not merely cut down to the rows still listed.
    find(*form, QStringLiteral("a"));
    EXPECT_EQ(form->TickedCount(), 0);
    EXPECT_FALSE(okEnabled(*form));
}

TEST_F(PickTest, ClickingTheChosenFindByOrOrderByIsNoChange)
{
    for (const char *d : {"A", "B", "C"})
        insert(QStringLiteral("Dept"), {{"DEPARTMENT", d}});
    auto form = TDocPickBase::Create<TfrmPickDepartments>(con);
    form->mniAllClick();
    // Text is typed but not searched for, so the three ticks are still there when the buttons are
    // clicked.
    form->edFind->setText(QStringLiteral("B"));
    const auto chosen = [](TPickRadioGroup *group) {
        // Finds the button by the index of the chosen item, which holds as long as the group
        // creates its buttons in the order of its items.
        return group->findChildren<QRadioButton *>().at(group->ItemIndex());
    };
    // Clicking a radio button that is already checked emits clicked but not toggled. Code that
    // took this click for a change would run the list again and lose the ticks.
    chosen(form->rgOrderBy)->click();
    EXPECT_EQ(form->TickedCount(), 3);
    chosen(form->rgFindBy)->click();
    // The typed text and the ticks both survive, so the click was not handled as a new choice.
    EXPECT_EQ(form->edFind->text(), QStringLiteral("B"));
    EXPECT_EQ(form->TickedCount(), 3);
}

TEST_F(PickTest, DepartmentsAsQuotedLiterals)
{
    for (const char *d : {"A", "B", "C"})
        insert(QStringLiteral("Dept"), {{"DEPARTMENT", d}});
    // Starts with old content, so a call that merely appended to the variable would fail the
    // check.
    QString depts = QStringLiteral("old");
    {
        // Two answers are needed: the first runs the menu command that ticks all rows, the second
        // closes the dialog with OK.
        ScopedScriptedPrompter script({QStringLiteral("do mniAll"), QStringLiteral("ok")});
        EXPECT_TRUE(CallDepartmentsPick(depts, con));
    }
    EXPECT_EQ(depts, QStringLiteral("'A', 'B', 'C'"));

    insert(QStringLiteral("Dept"), {{"DEPARTMENT", "O'NEIL"}});
    {
        // Picks by key and accepts in one answer. The variable still holds the three departments
        // from the first call, so the result must replace them.
        ScopedScriptedPrompter script({QStringLiteral("pick O'NEIL")});
        EXPECT_TRUE(CallDepartmentsPick(depts, con));
    }
    // The quote inside the name is doubled, which keeps the text one literal when it is placed in
    // an SQL list.
    EXPECT_EQ(depts, QStringLiteral("'O''NEIL'"));
}

TEST_F(PickTest, BookingsShowTheirHoursDocumentsAndFilters)
{
    insert(QStringLiteral("Vend"), {{"ID", "V1"}, {"COMPANY", "LAYERS"}, {"CONTRACTOR", true}});
    insert(QStringLiteral("Cust"), {{"ID", "C1"}, {"COMPANY", "SMITH"}});
    insert(QStringLiteral("Prospect"), {{"ID", "P1"}, {"COMPANY", "JONES"}});
    insert(QStringLiteral("OE"), {{"NUMBER", "D1"}, {"TYPE", "O"}, {"JOBNO", "J7"}, {"SHIPTO2", "1 HIGH ST"}});
    const QDate monday(2024, 3, 4);
    // Times are minutes after midnight: 540 is 09:00 and 750 is 12:30, so a day has 3.5 hours.
    // From 4 to 6 March makes three days, and 3 times 3.5 gives the length of 10.50 expected
    // below.
    insert(QStringLiteral("Booking"), {{"ID", "BK1"}, {"VENDID", "V1"}, {"CUSTID", "C1"}, {"BEGDATE", monday},
                                       {"ENDDATE", monday.addDays(2)}, {"STARTTIME", 540}, {"FINISHTIME", 750},
                                       {"OEINV", "D1"}, {"OEDT", "O"}, {"PaidFor", false}});
    // Differs from BK1 where the list has to cope: it belongs to a prospect instead of a customer,
    // has no document and is paid. One day from 08:00 to 09:00 gives a length of 1.00.
    insert(QStringLiteral("Booking"), {{"ID", "BK2"}, {"VENDID", "V1"}, {"ProspectID", "P1"}, {"BEGDATE", monday},
                                       {"ENDDATE", monday}, {"STARTTIME", 480}, {"FINISHTIME", 540}, {"PaidFor", true}});
    // Ties BK1 to an AP batch. The two filters thus hide different bookings: hiding the paid ones
    // leaves BK1, hiding those in a batch leaves BK2.
    insert(QStringLiteral("APBtchDT"), {{"REFERENCE", "R1"}, {"BATCH", "AP1"}, {"BookingID", "BK1"}});

    auto all = TDocPickBase::Create<TfrmPickBooking>(con, TBookingPickOps{}, QString());
    all->rgOrderBy->SetItemIndex(3); // customer name
    // Builds the list again, so the new order is in force before the rows are read.
    all->CallSetSQL();
    // Customer and prospect names share one column and sort together. JONES comes first, so BK2 is
    // the first row in the checks that follow.
    EXPECT_EQ(shown(*all, QStringLiteral("CustCompany")), (QStringList{QStringLiteral("JONES"), QStringLiteral("SMITH")}));
    EXPECT_EQ(shown(*all, QStringLiteral("Length")), (QStringList{QStringLiteral("1.00"), QStringLiteral("10.50")}));
    // BK2 has no document but must stay in the list with an empty job number; a join that demanded
    // a document would lose the row.
    EXPECT_EQ(shown(*all, QStringLiteral("JobNo")), (QStringList{QString(), QStringLiteral("J7")}));
    EXPECT_EQ(shown(*all, QStringLiteral("ShipTo2")), (QStringList{QString(), QStringLiteral("1 HIGH ST")}));
    // Reads the current row, BK2, whose stored 480 minutes are shown as a time of day.
    EXPECT_EQ(all->qryList_->fieldByName(QStringLiteral("StartTime")).displayText(), QStringLiteral("08:00"));

    auto unpaid = TDocPickBase::Create<TfrmPickBooking>(con, TBookingPickOps{TBookingPickOp::boHidePaid}, QString());
    EXPECT_EQ(rows(*unpaid, QStringLiteral("ID")), QStringList{QStringLiteral("BK1")});
    auto open = TDocPickBase::Create<TfrmPickBooking>(con, TBookingPickOps{TBookingPickOp::boNotInAPBatch}, QString());
    EXPECT_EQ(rows(*open, QStringLiteral("ID")), QStringList{QStringLiteral("BK2")});

    auto ofVendor = TDocPickBase::Create<TfrmPickBooking>(con, TBookingPickOps{}, QStringLiteral("V1"));
    EXPECT_EQ(ofVendor->rgFindBy->Count(), 6);
    EXPECT_EQ(ofVendor->rgFindBy->Items().at(ofVendor->rgFindBy->ItemIndex()), zarn::LoadZarnResString(3027));
    // An answer of -1 means the grid has no such column; with the vendor given, it would repeat
    // the same value in all rows.
    EXPECT_EQ(GridColIndex(ofVendor->dbgAvail, ofVendor->qryList_->findField(QStringLiteral("VendID"))), -1);
    ofVendor->rgFindBy->SetItemIndex(2); // begin date
    // Day first this is 4 March, the begin date of both bookings.
    find(*ofVendor, QStringLiteral("4/3/2024"));
    EXPECT_EQ(ofVendor->qryList_->recordCount(), 2);
}

TEST_F(PickTest, InvoiceAmountFindsNeedANumber)
{
    for (const auto &[inv, amt] : {std::pair{"I1", 100}, {"I2", 250}, {"I3", 100}})
        insert(QStringLiteral("AR"), {{"ID", "C1"}, {"INVNO", inv}, {"TYPE", "IN"}, {"AMT", amt}, {"BAL", amt}, {"OEDT", "I"}});
    // Paid in full, so it stays out of the list until zero balances are asked for.
    insert(QStringLiteral("AR"), {{"ID", "C1"}, {"INVNO", "I4"}, {"TYPE", "IN"}, {"AMT", 80}, {"BAL", 0}});
    // Has the amount searched for below but belongs to another customer. If the find replaced the
    // customer condition instead of adding to it, I5 would turn up beside I1 and I3.
    insert(QStringLiteral("AR"), {{"ID", "C2"}, {"INVNO", "I5"}, {"TYPE", "IN"}, {"AMT", 100}, {"BAL", 100}});
    auto form = TDocPickBase::Create<TfrmPickARInvoice>(con, TARInvoiceOps{}, QStringLiteral("C1"), QString());
    EXPECT_EQ(form->qryList_->recordCount(), 3);
    EXPECT_EQ(GridColIndex(form->dbgAvail, form->qryList_->findField(QStringLiteral("Entity"))), -1);
    form->rgFindBy->SetItemIndex(4); // amount
    find(*form, QStringLiteral("100"));
    EXPECT_EQ(shown(*form, QStringLiteral("InvNo")), (QStringList{QStringLiteral("I1"), QStringLiteral("I3")}));
    {
        ScopedScriptedPrompter script({QStringLiteral("ok")});
        // The text has two letters O in place of zeros, so it is not a number.
        find(*form, QStringLiteral("1OO"));
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().first().number, 6097);
    }
    // I1 and I3 from the last valid find are still listed. A refused find goes back neither to the
    // full three rows nor to an empty list.
    EXPECT_EQ(form->qryList_->recordCount(), 2);
    auto every = TDocPickBase::Create<TfrmPickARInvoice>(
        con, TARInvoiceOps{TARInvoiceOp::aoIncZeroBal, TARInvoiceOp::aoIncCredits}, QStringLiteral("C1"), QString());
    // I4 joins the three open invoices; I5 stays out, because the options do not lift the limit to
    // customer C1.
    EXPECT_EQ(every->qryList_->recordCount(), 4);
}

TEST_F(PickTest, EFTBatchesAreSummedAndProcessedOnesHidden)
{
    insert(QStringLiteral("PstdGLBatch"), {{"BATCH", "B1"}, {"DESC", "FIRST"}});
    insert(QStringLiteral("PstdGLBatch"), {{"BATCH", "B2"}, {"DESC", "SECOND"}});
    const QDate posted(2024, 5, 1);
    insert(QStringLiteral("EFTDetails"), {{"BATCH", "B1"}, {"AMOUNT", 10}, {"POSTED", posted}, {"Processed", false}});
    // Leaves Processed unset, which has to count as not yet processed. If the row were missed, B1
    // would total 10.000 instead of 10 + 5 = 15.000.
    insert(QStringLiteral("EFTDetails"), {{"BATCH", "B1"}, {"AMOUNT", 5}, {"POSTED", posted}});
    insert(QStringLiteral("EFTDetails"), {{"BATCH", "B2"}, {"AMOUNT", 7}, {"POSTED", posted}, {"Processed", true}});
    // The total is shown with the number of decimals set here, so this has to be stored before the
    // form is created and reads it.
    con->execute(QStringLiteral("UPDATE Sys SET PrcDec = 3"));
    auto form = TDocPickBase::Create<TfrmPickEFTBatch>(con);
    EXPECT_EQ(shown(*form, QStringLiteral("Batch")), QStringList{QStringLiteral("B1")});
    EXPECT_EQ(shown(*form, QStringLiteral("Total")), QStringList{QStringLiteral("15.000")});
    form->ckbProcessed->click();
    // Ticking the box adds the processed batch to the others; it does not switch to processed ones
    // alone.
    EXPECT_EQ(shown(*form, QStringLiteral("Batch")), (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
}

TEST_F(PickTest, AListLongerThanAPageReadsEveryRowOnceInOrder)
{
    // Three display names over 150 users: the sort ties across pages.
    for (int i = 0; i < 150; ++i)
        insert(QStringLiteral("Names"), {{"USERNAME", QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0'))},
                                         {"DISPLAYNM", QStringLiteral("NAME %1").arg(i % 3)}});
    auto form = TDocPickBase::Create<TfrmPickMultiUsers>(con);
    EXPECT_EQ(form->qryList_->recordCount(), 150);
    const QStringList users = rows(*form, QStringLiteral("UserName"));
    // The count alone would not notice a row read twice in place of another. Where tied rows have
    // no fixed order, one can show up on two pages and another on none; 150 distinct names rule
    // that out.
    EXPECT_EQ(QSet<QString>(users.begin(), users.end()).size(), 150);
    const QStringList names = rows(*form, QStringLiteral("DisplayNm"));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    form->qryList_->last();
    // Reaching the end directly and stepping back from it must agree with the order of the forward
    // walk, ties included.
    EXPECT_EQ(form->qryList_->fieldByName(QStringLiteral("UserName")).asString(), users.last());
    form->qryList_->prior();
    EXPECT_EQ(form->qryList_->fieldByName(QStringLiteral("UserName")).asString(), users.at(148));
    EXPECT_TRUE(form->selectKey(users.at(130)));
    // Record numbers start at 1 and list positions at 0, so the user at position 130 is record
    // 131.
    EXPECT_EQ(form->qryList_->recNo(), 131);

    form->mniAllClick();
    EXPECT_EQ(form->TickedCount(), 151 - 1);
    QStringList picked;
    form->GetPicked(picked);
    // Compares the order too: the picked names come in the order of the list on the screen.
    EXPECT_EQ(picked, users);
}

TEST_F(PickTest, UsersAndSalespeopleKeepTheirFilters)
{
    // ANN has no InActive value at all, CAL has false. Both have to count as active, so a filter
    // that compared with false alone would lose ANN.
    insert(QStringLiteral("Names"), {{"USERNAME", "ANN"}, {"ENTITY", "E1"}});
    insert(QStringLiteral("Names"), {{"USERNAME", "BOB"}, {"ENTITY", "E2"}, {"InActive", true}});
    insert(QStringLiteral("Names"), {{"USERNAME", "CAL"}, {"ENTITY", "E2"}, {"InActive", false}});
    auto everyEntity = TDocPickBase::Create<TfrmPickUserName>(con, QString());
    EXPECT_EQ(rows(*everyEntity, QStringLiteral("UserName")), (QStringList{QStringLiteral("ANN"), QStringLiteral("CAL")}));
    everyEntity->ckbInactive->click();
    EXPECT_EQ(rows(*everyEntity, QStringLiteral("UserName")).size(), 3);
    auto ofE2 = TDocPickBase::Create<TfrmPickUserName>(con, QStringLiteral("E2"));
    // BOB is of E2 as well but inactive: the entity and the active filter apply together.
    EXPECT_EQ(rows(*ofE2, QStringLiteral("UserName")), QStringList{QStringLiteral("CAL")});
    auto multi = TDocPickBase::Create<TfrmPickMultiUsers>(con);
    EXPECT_EQ(multi->qryList_->recordCount(), 3); // inactive users at once

    insert(QStringLiteral("SalesMen"), {{"SALESMAN", "SAM"}, {"ENTITY", "E1"}});
    insert(QStringLiteral("SalesMen"), {{"SALESMAN", "SUE"}, {"ENTITY", "E2"}});
    insert(QStringLiteral("SalesMen"), {{"SALESMAN", "SID"}, {"ENTITY", "E1"}, {"DISCONTD", true}});
    auto single = TDocPickBase::Create<TfrmPickSalesPerson>(con, QStringLiteral("E1"));
    // E1 is given, yet SUE of E2 is listed, because the entity counts only when the installation
    // keeps several accounts. SID is left out as discontinued.
    EXPECT_EQ(rows(*single, QStringLiteral("SalesMan")), (QStringList{QStringLiteral("SAM"), QStringLiteral("SUE")}));
    EXPECT_EQ(single->rgFindBy->Items().first(), zarn::LoadZarnResString(3025));
    // Switched on before the second form is created; the same entity now narrows the list to SAM.
    con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = TRUE"));
    auto several = TDocPickBase::Create<TfrmPickSalesPerson>(con, QStringLiteral("E1"));
    EXPECT_EQ(rows(*several, QStringLiteral("SalesMan")), QStringList{QStringLiteral("SAM")});
}

// The company column holds the longest name a customer may have, wherever
// it stands in the list: here below the first screen of rows; the pick
// stays whole on the screen.
TEST_F(PickTest, TheCustomerPicksCompanyColumnShowsTheLongestStoredNameWhole)
{
    zarn::test::printPlatform();
    for (int n = 1; n <= 20; ++n)
        insert(QStringLiteral("CUST"), {{"ID", QStringLiteral("%1").arg(1000 + n, 6)},
                                        {"COMPANY", QStringLiteral("Customer %1").arg(n)},
                                        {"InActive", false},
                                        {"ENTITY", "01"}});
    const QString longest = QStringLiteral("Waitemata Property Management Ltd");
    insert(QStringLiteral("CUST"),
           {{"ID", QStringLiteral("  1099")}, {"COMPANY", longest}, {"InActive", false}, {"ENTITY", "01"}});
    auto form = TDocPickBase::Create<TfrmPickCustomer>(con, false, QString(), false, false);
    form->show();
    // Widths are measured on the window as it is really laid out, so the test waits until it is on
    // the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const zarn::ui::DataSetModel *model = form->dbgAvail->dataSetModel();
    int company = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldAt(c) && model->fieldAt(c)->name().compare(QStringLiteral("Company"), Qt::CaseInsensitive) == 0)
            company = c;
    ASSERT_GE(company, 0);
    // Makes sure of the premise first: index 20 is the twenty-first row, below the twenty short
    // names. A long name near the top would not show whether the later rows count for the column
    // width.
    ASSERT_EQ(model->index(20, company).data().toString().trimmed(), longest) << "the longest name is the last row";
    // The name in the grid's own font plus 6 pixels for the cell's margins must fit in the column.
    EXPECT_LE(form->dbgAvail->fontMetrics().horizontalAdvance(longest) + 6, form->dbgAvail->columnWidth(company));
    // The helper's findings are joined to one text, so an empty text means none, and a failure
    // prints what was found.
    EXPECT_EQ(zarn::test::listed(zarn::test::openingFindings(*form, {QStringLiteral("dbgAvail")})), "");
}

// The same on a real display, in the window system's fonts.
TEST(PickOnDisplay, TheCustomerPicksCompanyColumnShowsTheLongestStoredNameWhole)
{
    // Names the test above by suite and test name as text. Renaming that test means changing this
    // string too, which the compiler will not point out.
    zarn::test::expectPassesOnDisplay(QStringLiteral("PickTest.TheCustomerPicksCompanyColumnShowsTheLongestStoredNameWhole"));
}
