/*
 * Drives the booking dialog through adding, editing, confirming and deleting, and checks both what
 * the user is asked and what reaches the database. A test sets up bookings and laid order lines,
 * scripts the answers to the prompts, works the dialog through its public methods and buttons,
 * then reads the tables back with SQL. The dialogs share the fixture's data form, whose booking
 * table must stand on the booking before an existing one is opened. Order lines are checked by
 * record number, while the dialog toggles them by grid row; a kit's component has a record but no
 * row, so the two numberings drift apart.
 */
#include "BookingFixture.h"

#include "zarn/cm/CustMod.h"
#include "zarn/common/Messages.h"
#include "zarn/scheduling/Booking.h"
#include "zarn/scheduling/LabourPrice.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/Readable.h"
#include "zarn/test/WindowFit.h"

#include <QLabel>
#include <QScopeGuard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace zarn::scheduling::test {
namespace {

// Days are counted from today because the dialog refuses dates in the past; a fixed date would
// expire and turn the saves below into 6362 refusals.
const QDate dialogToday = QDate::currentDate();
const QDate day = dialogToday.addDays(5);

QString dateText(const QDate &d)
{
    return d.toString(db::shortDateFormat());
}

class BookingDialogTest : public BookingTest {
protected:
    // A shown dialog in Add mode, by default for 10:00 to 11:00 (600 to 660) on `day`, with no
    // document chosen. An empty `cust` gives a dialog that still needs its customer.
    std::unique_ptr<TfrmBooking> adding(int start = 600, int finish = 660, const QString &cust = customer,
                                        const QDate &begin = day, const QDate &end = day)
    {
        auto dlg = std::make_unique<TfrmBooking>(BookingMode::Add, start, finish, begin, end, cust, QString(), QString(),
                                                 QString(), true, true, *form);
        dlg->show();
        return dlg;
    }
    // Opens the booking as the schedule editors do: the data form's booking
    // table stands on it.
    std::unique_ptr<TfrmBooking> opening(BookingMode mode, const QString &id)
    {
        // The refresh comes before the locate so that a booking written after the data form was
        // made is among the table's rows.
        form->tblBooking().refresh();
        EXPECT_TRUE(form->tblBooking().locate(QStringLiteral("ID"), {id}));
        // `id` must name a live booking of a customer: its times, days and customer number are
        // handed to the dialog from this row.
        const std::optional<TBooking> b = form->ReadBooking(id);
        auto dlg = std::make_unique<TfrmBooking>(mode, b->StartTime, b->FinishTime, b->BegDate, b->EndDate, b->CustID, id,
                                                 QString(), QString(), false, true, *form);
        dlg->show();
        return dlg;
    }
};

// OK follows the fields as they change. A finish equal to the start is allowed (10:00 to 10:00),
// while a finish before the start or a begin day after the end day turns it off. The dialog merely
// disables the button: the prompter has no answers and must have been asked nothing.
TEST_F(BookingDialogTest, OkIsOnlyOnForACustomerBothTimesInOrderAndDatesInOrder)
{
    ui::ScopedScriptedPrompter prompts;
    struct Case {
        const char *name;
        int start, finish;
        int beginDays, endDays;
        const char *chooseStart, *chooseFinish;
        bool ok;
    } cases[] = {
        {"no time chosen", 0, 0, 5, 5, nullptr, nullptr, false},
        {"the same start and finish", 0, 0, 5, 5, "10:00", "10:00", true},
        {"finish before start", 0, 0, 5, 5, "11:00", "10:00", false},
        {"begin after end", 600, 660, 6, 5, nullptr, nullptr, false},
        {"a day and an hour", 600, 660, 5, 5, nullptr, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto dlg = adding(c.start, c.finish, customer, dialogToday.addDays(c.beginDays), dialogToday.addDays(c.endDays));
        // A null time leaves the box as the dialog opened it, which is how the case without a
        // chosen time stays incomplete.
        if (c.chooseStart) {
            ASSERT_TRUE(dlg->chooseStart(QLatin1String(c.chooseStart)));
        }
        if (c.chooseFinish) {
            ASSERT_TRUE(dlg->chooseFinish(QLatin1String(c.chooseFinish)));
        }
        EXPECT_EQ(dlg->bbnOK->isEnabled(), c.ok);
    }
    // Starts from a dialog that may be saved and takes away the customer alone, so the disabled OK
    // can have no other cause.
    auto dlg = adding();
    EXPECT_TRUE(dlg->bbnOK->isEnabled());
    dlg->enterCustomer(QString());
    EXPECT_FALSE(dlg->bbnOK->isEnabled()) << "no customer";
    EXPECT_TRUE(prompts->records().isEmpty()) << promptTexts(prompts).toStdString();
}

// Refusals come at two moments. A bad date, customer or document is refused on entry, and `act`
// returns false; a clash is found when OK is pressed. The new window is 600 to 660, so a booking
// of 540 to 600 just touches it and the save goes through, while 540 to 601 shares one minute and
// gives 6373. Number -1 stands for a case that expects no refusal.
TEST_F(BookingDialogTest, ASaveIsRefusedWithItsReasonAndTheDialogStaysOpen)
{
    struct Case {
        const char *name;
        std::function<void()> before;
        std::function<bool(TfrmBooking &)> act; // false: the value itself was refused
        int number;
        const char *text;
        bool saved;
    } cases[] = {
        {"a past begin", {}, [](TfrmBooking &d) { return d.enterBeginDate(dateText(dialogToday.addDays(-1))); }, 6362,
         "The Start Date has expired.", false},
        {"a past end", {}, [](TfrmBooking &d) { return d.enterEndDate(dateText(dialogToday.addDays(-1))); }, 6362,
         "The End Date has expired.", false},
        {"touching another booking", [this] { book(vend, day, 540, 600, false); }, {}, -1, "", true},
        {"overlapping another by a minute", [this] { book(vend, day, 540, 601, false); }, {}, 6373,
         "The contractor is already booked at this time.", false},
        {"overlapping down time",
         [this] { addDownTime(NextBookingID(con), vend, day, day, 630, 700, 0); }, {}, 6373,
         "The contractor is already booked at this time.", false},
        {"an inactive customer", {}, [](TfrmBooking &d) { return d.enterCustomer(inactiveCustomer); }, 6545,
         "This customer is inactive.", false},
        {"another customer's document", {}, [](TfrmBooking &d) { return d.enterDocument(othersOrder); }, 6006,
         "Document not found.", false},
        {"a posted document", {}, [](TfrmBooking &d) { return d.enterDocument(posted); }, 6006, "Document not found.",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty schedule, otherwise the booking saved by the touching
        // case would clash with the ones after it.
        clearSchedule();
        addOrder(order, customer, false);
        addOrder(posted, customer, true);
        addOrder(othersOrder, otherCustomer, false);
        if (c.before)
            c.before();
        // Counted after `before` has run, so the booking a case puts in the way is not taken for
        // one the dialog saved.
        const int before = bookings();
        ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
        auto dlg = adding();
        if (c.act)
            EXPECT_FALSE(c.act(*dlg));
        else
            dlg->bbnOK->click();
        if (c.number >= 0) {
            ASSERT_EQ(promptNumbers(prompts), QList<int>{c.number}) << promptTexts(prompts).toStdString();
            EXPECT_EQ(prompts->records().front().text, QLatin1String(c.text));
        }
        if (c.act) {
            // The refused value is not kept; the rest stays as it was.
            EXPECT_NE(dlg->edStartDt->text(), dateText(dialogToday.addDays(-1)));
            // The customer the dialog opened with must still stand, also after the inactive
            // customer was tried.
            EXPECT_EQ(dlg->workingRow()[QStringLiteral("ID")].asString(), customer);
            EXPECT_EQ(dlg->edNumber->text(), QString());
        }
        EXPECT_EQ(dlg->result() == QDialog::Accepted, c.saved);
        EXPECT_EQ(bookings(), before + (c.saved ? 1 : 0));
    }
}

// Both earlier bookings lie two days before the new one, so no clash can stop the save and what is
// tested is the question about the document. Two prompts are expected: a notice naming the other
// contractor's booking, answered with ok, and a question about this contractor's own, answered
// with no.
TEST_F(BookingDialogTest, ASecondBookingOfTheDocumentForTheContractorAsksAndNoWritesNothing)
{
    const QDate first = dialogToday.addDays(3);
    book(vend, first, 480, 540);
    book(vend2, first, 480, 540);
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok"), QStringLiteral("no")});
    auto dlg = adding();
    ASSERT_TRUE(dlg->enterDocument(order.trimmed()));
    dlg->bbnOK->click();
    ASSERT_EQ(prompts->records().size(), 2) << promptTexts(prompts).toStdString();
    EXPECT_TRUE(prompts->records().at(0).text.contains(QStringLiteral("V2 - Layer Two (Carpet Layer) on the ") + dateText(first)));
    const QString asked = prompts->records().at(1).text;
    EXPECT_TRUE(asked.startsWith(QStringLiteral("There are already Bookings made for Order : 5001 for this Contractor")));
    // The days are listed on lines of their own, each begun by a bare carriage return, with the
    // date in the locale's long form.
    EXPECT_TRUE(asked.contains(QStringLiteral("\ron ") + QLocale().toString(first, QLocale::LongFormat))) << asked.toStdString();
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(dlg->isVisible());
    // The two bookings are those made at the start; after "no" neither an activity nor a
    // work-to-do note may have been written.
    EXPECT_EQ(bookings(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OENOTE")), 0);
}

// One save touches four places: the booking, its activity, the document's OENOTE text and the laid
// lines with the order's lay date.
TEST_F(BookingDialogTest, AddingWritesItsActivityTheWorkToDoNoteAndTheLaidLinesInOneUnit)
{
    // An existing note makes the test tell appending from overwriting: the work to do must follow
    // "Mind the dog" after a blank line.
    con->execute(QStringLiteral("INSERT INTO OENOTE (NUMBER, TYPE, LayDesc) VALUES (:N, 'O', 'Mind the dog')"),
                 {{QStringLiteral("N"), order}});
    ui::ScopedScriptedPrompter prompts;
    auto dlg = adding();
    ASSERT_TRUE(dlg->enterDocument(order.trimmed()));
    EXPECT_EQ(dlg->lines().size(), 5u) << "top-level lines only";
    // Entering the empty memo fills it from the contractor's discipline; without this call the
    // booking would have no work to do to append to the note.
    dlg->memTodoEnter();
    EXPECT_EQ(dlg->memTodo->toPlainText(), QStringLiteral("Lift old carpet\nLay underlay")) << "the discipline's lines";
    // Rows count from 0 and leave out the component: row 0 is record 1 and row 2 is the kit,
    // record 3. Laying the kit also lays its component, record 4, which is why 1, 3 and 4 are
    // expected below.
    dlg->toggleLine(0);
    dlg->toggleLine(2);
    dlg->bbnOK->click();
    ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
    // No WHERE is needed, as the dialog has just saved the only booking in the table.
    const QString id = scalar(QStringLiteral("SELECT ID FROM Booking")).toString();
    EXPECT_EQ(activities(id, QStringLiteral("A")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Desc\" FROM BookingAct WHERE BKID = :I"), {{QStringLiteral("I"), id}}).toString(),
              QStringLiteral("Booking added"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LayDesc FROM OENOTE WHERE NUMBER = :N"), {{QStringLiteral("N"), order}}).toString(),
              QStringLiteral("Mind the dog\r\n\r\nLift old carpet\nLay underlay"));
    for (int rec : {1, 3, 4})
        EXPECT_EQ(layer(rec), vend) << rec;
    for (int rec : {2, 5, 6})
        EXPECT_EQ(layer(rec), QString()) << rec;
    EXPECT_EQ(scalar(QStringLiteral("SELECT LAYDATE FROM OE WHERE NUMBER = :N"), {{QStringLiteral("N"), order}}).toDate(), day);
    // The summary is one text with semicolons between contractor, company, begin, end, start and
    // finish; a caller that splits it depends on this order.
    EXPECT_EQ(dlg->Summary(), QStringList({QStringLiteral("V1"), QStringLiteral("Layer One"), dateText(day), dateText(day),
                                           QStringLiteral("10:00"), QStringLiteral("11:00")})
                                  .join(QLatin1Char(';')));
}

// Two edits of one booking. The first changes just the note and must leave BookingAct empty; the
// second changes day and time and must write one 'E' row with the old and new values.
TEST_F(BookingDialogTest, ChangingOnlyTheNotesWritesNoActivityAndANewDayMovesTheBookingsOwnLines)
{
    const QString id = book(vend, day, 600, 660);
    lay(1, vend, day, 600);
    // Same contractor and same document, but a day later: the lay date alone must keep this line
    // out of the booking being edited.
    lay(6, vend, day.addDays(1), 600); // another booking's
    {
        ui::ScopedScriptedPrompter prompts;
        auto dlg = opening(BookingMode::Edit, id);
        dlg->memNotes->setPlainText(QStringLiteral("Ring first"));
        dlg->bbnOK->click();
        ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct")), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT NOTE FROM Booking")).toString(), QStringLiteral("Ring first"));
    }
    {
        ui::ScopedScriptedPrompter prompts;
        auto dlg = opening(BookingMode::Edit, id);
        EXPECT_TRUE(dlg->isTicked(1));
        EXPECT_FALSE(dlg->isTicked(6));
        // The end day moves first. Moving the begin day first would put it two days after the end
        // until the second entry.
        ASSERT_TRUE(dlg->enterEndDate(dateText(day.addDays(2))));
        ASSERT_TRUE(dlg->enterBeginDate(dateText(day.addDays(2))));
        ASSERT_TRUE(dlg->chooseStart(QStringLiteral("09:00")));
        dlg->bbnOK->click();
        ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
    }
    EXPECT_EQ(activities(id, QStringLiteral("E")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"Desc\" FROM BookingAct WHERE TransCode = 'E'")).toString(),
              QStringLiteral("Moved from %1 10:00 to %2 09:00").arg(dateText(day), dateText(day.addDays(2))));
    // The line laid by this booking follows it to the new day and to 09:00, stored as 540 minutes.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LayDate FROM OEDet WHERE RecordNo = 1")).toDate(), day.addDays(2));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LayTime FROM OEDet WHERE RecordNo = 1")).toInt(), 540);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LayDate FROM OEDet WHERE RecordNo = 6")).toDate(), day.addDays(1))
        << "another booking's line stays";
}

// Confirming is stored at once, without OK. It needs a booking already in the table, so Add mode
// is refused; and a booking that lays an inventory product (record 2) with no stock assigned is
// refused as well, while one that lays labour (record 1) goes through.
TEST_F(BookingDialogTest, ConfirmingActsAtOnceOnlyOnASavedBookingWithItsStock)
{
    struct Case {
        const char *name;
        bool saved;
        int laid; // the line the booking lays
        QStringList answers;
        const char *shown;
        bool confirmed;
    } cases[] = {
        {"add mode", false, 0, {QStringLiteral("ok")}, "Booking not found.", false},
        {"an inventory product laid", true, 2, {QStringLiteral("yes"), QStringLiteral("ok")},
         "There is no stock assigned for this Order, it cannot be confirmed.", false},
        {"labour only", true, 1, {QStringLiteral("yes")}, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearSchedule();
        addOrder(order, customer, false);
        // Takes the laying of the previous case off the lines, so that the booking lays just the
        // line its own case names.
        con->execute(QStringLiteral("UPDATE OEDet SET ParentVend = NULL, LayDate = NULL, LayTime = NULL"));
        ui::ScopedScriptedPrompter prompts(c.answers);
        std::unique_ptr<TfrmBooking> dlg;
        QString id;
        if (c.saved) {
            id = book(vend, day, 600, 660);
            lay(c.laid, vend, day, 600);
            dlg = opening(BookingMode::Edit, id);
        } else {
            dlg = adding();
        }
        dlg->bbnConfirm->click();
        if (*c.shown) {
            ASSERT_FALSE(prompts->records().isEmpty());
            // The last prompt is the one that matters: for a saved booking the confirm question
            // comes before the refusal.
            EXPECT_EQ(prompts->records().last().text, QLatin1String(c.shown)) << promptTexts(prompts).toStdString();
        }
        if (c.saved) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT Confirmed FROM Booking WHERE ID = :I"), {{QStringLiteral("I"), id}}).toBool(),
                      c.confirmed);
            EXPECT_EQ(activities(id, QStringLiteral("C")), c.confirmed ? 1 : 0);
            // The caption shows what the next press would do, so it changes to "Unconfirm" only
            // when the confirmation was stored.
            EXPECT_EQ(dlg->bbnConfirm->text(), c.confirmed ? QStringLiteral("Unconfirm") : QStringLiteral("Confirm"));
        }
        EXPECT_TRUE(dlg->isVisible()) << "confirming does not close the dialog";
    }
}

// Delete mode deletes through the OK button after one question, 5002. The booking must then be in
// history with Deleted set, and its 'D' activity keyed by BKHistID.
TEST_F(BookingDialogTest, DeletingMovesTheBookingToHistoryWithItsActivity)
{
    const QString id = book(vend, day, 600, 660);
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes")});
    auto dlg = opening(BookingMode::Delete, id);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Delete Booking Order # : 5001"));
    dlg->bbnOK->click();
    ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
    EXPECT_EQ(promptNumbers(prompts), QList<int>{5002});
    EXPECT_EQ(bookings(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingHist WHERE ID = :I AND Deleted IS TRUE"),
                    {{QStringLiteral("I"), id}}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct WHERE BKHistID = :I AND TransCode = 'D'"),
                    {{QStringLiteral("I"), id}}),
              1);
}

// Which lines belong to a booking is worked out from contractor, day and time on the lines.
// Records 1 and 3 are ticked; record 2 is laid at the same time but by another contractor, and
// record 4 is a component without a row, so two ticks show although the booking lays three
// records.
TEST_F(BookingDialogTest, EditingTicksTheBookingsOwnLinesAndUntickingReleasesThemWithTheirKitComponents)
{
    const QString id = book(vend, day, 600, 660);
    lay(1, vend, day, 600);
    lay(3, vend, day, 600);
    lay(4, vend, day, 600); // the kit's component
    lay(2, vend2, day, 600);
    ui::ScopedScriptedPrompter prompts;
    auto dlg = opening(BookingMode::Edit, id);
    ASSERT_EQ(dlg->lines().size(), 5u);
    int ticked = 0;
    // Column 5 holds the tick; an empty text means the line is not laid by this booking.
    for (int r = 0; r < dlg->dbgOEDet->rowCount(); ++r)
        ticked += dlg->dbgOEDet->item(r, 5)->text().isEmpty() ? 0 : 1;
    EXPECT_EQ(ticked, 2) << "the grid shows two ticks";
    EXPECT_TRUE(dlg->isTicked(1));
    EXPECT_TRUE(dlg->isTicked(3));
    // Row 2 is record 3. Unticking it must also release the component, which the user cannot
    // untick alone.
    dlg->toggleLine(2); // the kit
    EXPECT_FALSE(dlg->isTicked(3));
    dlg->bbnOK->click();
    ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
    EXPECT_EQ(layer(1), vend);
    // Releasing clears contractor, day and time together. A day or time left behind would still
    // look like a laid line.
    for (int rec : {3, 4}) {
        EXPECT_EQ(layer(rec), QString()) << rec;
        EXPECT_TRUE(scalar(QStringLiteral("SELECT LayDate FROM OEDet WHERE RecordNo = :R"), {{QStringLiteral("R"), rec}}).isNull());
        EXPECT_TRUE(scalar(QStringLiteral("SELECT LayTime FROM OEDet WHERE RecordNo = :R"), {{QStringLiteral("R"), rec}}).isNull());
    }
    EXPECT_EQ(layer(2), vend2) << "another contractor's line stays";
}

// Laying a labour line sets its cost from a price code: the contractor's own if it is a valid
// letter in either case, else the customer's. Code "c" gives 30, while "F" and blank fall back to
// the customer's code and give 10. SalesCost is the same cost with ten per cent added, so 30
// becomes 33 and 10 becomes 11.
TEST_F(BookingDialogTest, LaidLabourLinesArePricedByTheContractorsCostCodeElseTheCustomersPriceCode)
{
    struct Case {
        const char *name;
        const char *code;
        double cost, buffered;
    } cases[] = {
        {"lower-case c", "c", 30, 33},
        {"F is no letter", "F", 10, 11},
        {"blank", "", 10, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearSchedule();
        addOrder(order, customer, false);
        // Both costs start at 1, a value none of the price codes gives here, so a line that was
        // left alone can be told from one that was priced.
        con->execute(QStringLiteral("UPDATE OEDet SET ParentVend = NULL, LayDate = NULL, LayTime = NULL, Cost = 1, SalesCost = 1"));
        con->execute(QStringLiteral("UPDATE Vend SET COST_CODE = :K WHERE ID = :V"),
                     {{QStringLiteral("K"), QLatin1String(c.code)}, {QStringLiteral("V"), vend}});
        ui::ScopedScriptedPrompter prompts;
        auto dlg = adding();
        ASSERT_TRUE(dlg->enterDocument(order));
        // Lays the whole document, which puts stock, a pop-up item and a kit component through the
        // same save as plain labour.
        dlg->mniAllClick();
        dlg->bbnOK->click();
        ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
        EXPECT_EQ(cost(1), c.cost);
        EXPECT_EQ(cost(1, QStringLiteral("SalesCost")), c.buffered);
        EXPECT_EQ(cost(4), c.cost) << "the kit's labour component";
        EXPECT_EQ(cost(2), 1) << "stock keeps its cost";
        EXPECT_EQ(cost(5), 1) << "a pop-up labour item keeps its cost";
        for (int rec = 1; rec <= 6; ++rec)
            EXPECT_EQ(layer(rec), vend) << "All laid every line";
    }
    // A contractor missing from the contractors takes the customer's code.
    EXPECT_EQ(LabourPriceCode(*con, QStringLiteral("LAB1"), QStringLiteral("  NONE"), customer), QStringLiteral("B"));
    // The last case above left this contractor's COST_CODE blank, so the contractor brings no
    // letter of its own here.
    EXPECT_EQ(LabourPriceCode(*con, QStringLiteral("CARPET"), vend, otherCustomer), QStringLiteral("D"));
    // With neither the contractor nor the customer on file the code falls back to "A".
    EXPECT_EQ(LabourPriceCode(*con, QStringLiteral("LAB1"), QStringLiteral("  NONE"), QStringLiteral("  9999")),
              QStringLiteral("A"));
}

// A contractor can have two bookings for one document, told apart by their days. Saving either
// must not release or move lines laid by the other, even though the contractor on all of them is
// the same.
TEST_F(BookingDialogTest, TheSameContractorsSecondBookingOnAnotherDayKeepsTheFirstsLinesLaid)
{
    const QString first = book(vend, day, 600, 660);
    lay(1, vend, day, 600);
    lay(6, vend, day, 600);
    // The document already has a booking for this contractor, so the save asks first; "yes" lets
    // the second one through.
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes")});
    auto dlg = adding(600, 660, customer, day.addDays(1), day.addDays(1));
    ASSERT_TRUE(dlg->enterDocument(order));
    // Record 1 is laid a day earlier than this booking, so it opens without a tick; saving it
    // unticked must not be read as a release.
    EXPECT_FALSE(dlg->isTicked(1));
    dlg->toggleLine(1); // the carpet
    dlg->bbnOK->click();
    ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
    EXPECT_EQ(layer(1), vend);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LayDate FROM OEDet WHERE RecordNo = 1")).toDate(), day) << "the first's line";
    EXPECT_EQ(scalar(QStringLiteral("SELECT LayDate FROM OEDet WHERE RecordNo = 2")).toDate(), day.addDays(1));
    // Editing the first and saving it leaves the second's line alone.
    auto edit = opening(BookingMode::Edit, first);
    EXPECT_FALSE(edit->isTicked(2));
    edit->bbnOK->click();
    ASSERT_EQ(edit->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT LayDate FROM OEDet WHERE RecordNo = 2")).toDate(), day.addDays(1));
    EXPECT_EQ(layer(6), vend);
}

// The save is one unit of work. `beforeCommit` throws at its end, and booking, activity, note,
// laid lines and the order's lay date must all be as they were before. The error's own text is
// shown to the user, and the dialog keeps its entries so that OK can be pressed again.
TEST_F(BookingDialogTest, AFailureInsideTheSaveWritesNothingAndKeepsTheDialogOpen)
{
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
    auto dlg = adding();
    ASSERT_TRUE(dlg->enterDocument(order));
    dlg->mniAllClick();
    // The hook runs inside the save, so clearing it later is enough for the retry to succeed in
    // the same dialog.
    dlg->beforeCommit = [](db::Connection &) { throw std::runtime_error("disk full"); };
    dlg->bbnOK->click();
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(prompts->records().size(), 1);
    EXPECT_EQ(prompts->records().front().text, QStringLiteral("disk full"));
    EXPECT_EQ(bookings(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BookingAct")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OENOTE")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE ParentVend IS NOT NULL")), 0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT LAYDATE FROM OE WHERE NUMBER = :N"), {{QStringLiteral("N"), order}}).isNull());
    // Once the failure is gone the same dialog saves.
    dlg->beforeCommit = nullptr;
    dlg->bbnOK->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(bookings(), 1);
}

// The dialog's New button creates the customer through a registered contact function. The new
// record must carry the user's entity and get one CustBal row, and the dialog must go on with that
// customer.
TEST_F(BookingDialogTest, ANewCustomerMadeInTheDialogGetsItsBalanceRowAndTheUsersEntity)
{
    con->execute(QStringLiteral("UPDATE Sys SET MULTIACCT = TRUE, ENTLEN = 2, CSTCTRLEN = 2"));
    // The data form and the system module are released and made again, form first, so that both
    // are built after the change to the Sys row. The connection is replaced too, and the new form
    // has to be put on the contractor again.
    form.reset();
    sys.reset();
    sys = TdmSys::Create(ds.path());
    con = ds.connect();
    form = std::make_unique<TfrmEditVendDat>();
    ASSERT_TRUE(form->LocateContractor(vend));
    // A clerk without the post-code right.
    con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ENTITY) VALUES ('CLERK', 'E2')"));
    // The entity "E2" given here is the one expected on the new customer further down.
    SetCurrentModuleUser({QStringLiteral("CLERK"), QStringLiteral("Clerk"), QStringLiteral("E2"), QLatin1Char('5')});
    con->execute(QStringLiteral("INSERT INTO TERMS (\"DESC\", \"DEFAULT\") VALUES ('Net 20th', TRUE)"));
    {
        // Until the contact card is registered the dialog's New stays off.
        ui::ScopedScriptedPrompter none;
        // The dialog takes its state when it is built: this one is made before the registration
        // and has New off, and a new dialog is needed to see it on.
        auto off = adding(600, 660, QString());
        EXPECT_FALSE(off->bbnNew->isEnabled());
    }
    SetNewBookingContact(cm::NewCustomerOrProspect);
    // The registration is global, so it is undone on leaving the test, also when an ASSERT returns
    // early; otherwise later tests would find New enabled.
    const auto unregister = qScopeGuard([] { SetNewBookingContact({}); });
    // The script answers the question with yes and then types the company name, which is what
    // CUST.COMPANY must hold afterwards.
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes"), QStringLiteral("text HARBOUR FLOORS")});
    auto dlg = adding(600, 660, QString());
    ASSERT_TRUE(dlg->bbnNew->isEnabled());
    dlg->bbnNew->click();
    const QString id = dlg->workingRow()[QStringLiteral("ID")].asString();
    ASSERT_FALSE(id.trimmed().isEmpty()) << promptTexts(prompts).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), id}}).toString(),
              QStringLiteral("HARBOUR FLOORS"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ENTITY FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), id}}).toString(),
              QStringLiteral("E2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = :I"), {{QStringLiteral("I"), id}}), 1);
    EXPECT_EQ(dlg->lblCompany->text(), QStringLiteral("HARBOUR FLOORS"));
}

// With SDBKFMMORE set the dialog opens expanded, showing the lines and the notes; the More/Less
// button then folds it, and its caption changes from text 2039 to 2038.
TEST_F(BookingDialogTest, TheAddDialogExpandedShowsTheCustomerTheDocumentAndItsLines)
{
    ui::ScopedScriptedPrompter prompts;
    con->execute(QStringLiteral("UPDATE Sys SET SDBKFMMORE = TRUE"));
    // A new data form is made after the setting was changed, and it must be put on the contractor
    // before a dialog can use it.
    form = std::make_unique<TfrmEditVendDat>();
    ASSERT_TRUE(form->LocateContractor(vend));
    auto dlg = adding();
    ASSERT_TRUE(dlg->enterDocument(order));
    dlg->toggleLine(0);
    EXPECT_TRUE(dlg->gbLines->isVisible());
    EXPECT_TRUE(dlg->memNotes->isVisible());
    EXPECT_EQ(dlg->bbnMoreLess->text(), LoadZarnResString(2039));
    // The Merge button depends on a registered function as New does; none is registered in this
    // test.
    EXPECT_FALSE(dlg->bbnMerge->isEnabled()) << "no merge registered";
    EXPECT_EQ(dlg->lblCompany->text(), QStringLiteral("JONES"));
    EXPECT_TRUE(dlg->lblInfo->text().contains(QStringLiteral("4 Harbour View")));
    EXPECT_EQ(dlg->dbgOEDet->item(0, 0)->text(), QStringLiteral("LAB1"));
    EXPECT_FALSE(dlg->dbgOEDet->item(0, 5)->text().isEmpty());
    const QString png = zarn::test::artifactDir() + QStringLiteral("/booking-add.png");
    ASSERT_TRUE(dlg->grab().save(png));
    dlg->bbnMoreLessClick();
    EXPECT_FALSE(dlg->gbLines->isVisible());
    EXPECT_EQ(dlg->bbnMoreLess->text(), LoadZarnResString(2038));
}

// Assistive technology reads each control by its caption, not by the group
// box around it.
TEST_F(BookingDialogTest, EachEditMemoAndTheLinesGridIsNamedByItsCaption)
{
    ui::ScopedScriptedPrompter prompts;
    auto dlg = adding();
    // Pairs each control with the caption a screen reader must announce, including memos and the
    // grid, which have no label of the usual kind beside them.
    const std::pair<QWidget *, const char *> cases[] = {
        {dlg->edCustID, "Customer # :"}, {dlg->edNumber, "Document # :"},   {dlg->edStartDt, "Begin :"},
        {dlg->edEndDt, "End :"},       {dlg->cbStartTime, "Start :"},   {dlg->cbFinishTime, "Finish :"},
        {dlg->memTodo, "Work To Do"},  {dlg->memNotes, "Notes"},        {dlg->dbgOEDet, "Order Entry Details"},
    };
    for (const auto &[widget, caption] : cases)
        EXPECT_EQ(zarn::test::announcedName(widget), QString::fromUtf8(caption)) << widget->objectName().toStdString();
    // Switching to a prospect changes the label, and the announced name must change with it
    // instead of keeping "Customer # :".
    dlg->rbProspect->click();
    EXPECT_EQ(zarn::test::announcedName(dlg->edCustID), LoadZarnResString(28) + QStringLiteral(" # :"));
}

// A prospect's booking stores its number in ProspectID and leaves CUSTID null, and the document
// box is off. The second half opens that booking again as confirmed and takes the confirmation
// back.
TEST_F(BookingDialogTest, AProspectsBookingTakesNoDocumentAndAConfirmedOneCanBeUnconfirmed)
{
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes"), QStringLiteral("yes")});
    auto dlg = adding(600, 660, QString());
    dlg->rbProspect->click();
    EXPECT_EQ(dlg->bbnNew->text(), LoadZarnResString(2088));
    EXPECT_EQ(dlg->lblCustID->text(), QStringLiteral("Prospect # :"));
    ASSERT_TRUE(dlg->enterCustomer(prospect));
    EXPECT_FALSE(dlg->edNumber->isEnabled()) << "a prospect has no documents";
    EXPECT_EQ(dlg->lblCompany->text(), QStringLiteral("SMITH"));
    dlg->bbnOK->click();
    ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
    const QString id = scalar(QStringLiteral("SELECT ID FROM Booking WHERE ProspectID = :P"), {{QStringLiteral("P"), prospect}}).toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT CUSTID FROM Booking WHERE ID = :I"), {{QStringLiteral("I"), id}}).isNull());
    // The flag is set behind the dialog's back, so the booking table has to be refreshed and
    // located again before the Edit dialog reads it.
    con->execute(QStringLiteral("UPDATE Booking SET Confirmed = TRUE WHERE ID = :I"), {{QStringLiteral("I"), id}});
    form->tblBooking().refresh();
    ASSERT_TRUE(form->tblBooking().locate(QStringLiteral("ID"), {id}));
    // Built directly because the `opening` helper passes the booking's CustID, which is empty for
    // a prospect.
    TfrmBooking edit(BookingMode::Edit, 600, 660, day, day, prospect, id, QString(), QString(), false, false, *form);
    edit.show();
    EXPECT_EQ(edit.bbnConfirm->text(), QStringLiteral("Unconfirm"));
    edit.bbnConfirm->click();
    EXPECT_FALSE(scalar(QStringLiteral("SELECT Confirmed FROM Booking WHERE ID = :I"), {{QStringLiteral("I"), id}}).toBool());
    // Unconfirming is stored at once, as confirming is, and leaves an activity of its own with
    // code 'U'.
    EXPECT_EQ(activities(id, QStringLiteral("U")), 1);
    EXPECT_EQ(edit.bbnConfirm->text(), QStringLiteral("Confirm"));
}

// The day's load is the shipped quantity of the lines laid on it, compared with UNITPERDAY. With
// no units there is nothing to compare and 18014 says so; 5 of 20 is within the day; 25 of 20 is
// 25 / 20 = 125% and overbooked.
TEST_F(BookingDialogTest, TheWorkLoadComparesTheDaysLaidQuantityWithTheContractorsUnits)
{
    struct Case {
        const char *name;
        int units;
        double laid;
        int number;
    } cases[] = {{"no units set", 0, 0, 18014}, {"within the day", 20, 5, 18016}, {"overbooked", 20, 25, 18015}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        con->execute(QStringLiteral("UPDATE Vend SET UNITPERDAY = :U WHERE ID = :V"),
                     {{QStringLiteral("U"), c.units}, {QStringLiteral("V"), vend}});
        con->execute(QStringLiteral("UPDATE OEDet SET QtyShip = :Q, QtyOrder = :Q WHERE RecordNo = 2"),
                     {{QStringLiteral("Q"), c.laid}});
        // The line is laid on the day the dialog opens on; on another day its quantity would not
        // count towards the load.
        lay(2, vend, day, 600);
        ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
        auto dlg = adding();
        dlg->bbnWorkload->click();
        ASSERT_EQ(promptNumbers(prompts), QList<int>{c.number}) << promptTexts(prompts).toStdString();
        if (c.number == 18015) {
            EXPECT_EQ(prompts->records().front().text,
                      QStringLiteral("Booked 25.00 of 20.00 units (125.00%). The contractor is overbooked."));
        }
    }
}

// In the Scheduler program a save that re-prices labour must also bring the order's stored totals
// up to date, and afterwards it offers the work order (18013, declined here). Row 1 is stock, so
// nothing is re-priced and SUBTOTAL stays 0; row 0 is labour and the totals follow.
TEST_F(BookingDialogTest, TheSchedulerRecalculatesARepricedDocumentAndOffersTheLayersWorkOrder)
{
    // This flag turns on the behaviour under test; the other tests leave it alone and expect no
    // work-order prompt.
    form->SchedulerProgram = true;
    con->execute(QStringLiteral("UPDATE OEDet SET Price = 100, Extend = 100"));
    struct Case {
        const char *name;
        int line;
    } cases[] = {{"stock only, nothing re-priced", 1}, {"labour re-priced", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearSchedule();
        addOrder(order, customer, false);
        con->execute(QStringLiteral("UPDATE OEDet SET ParentVend = NULL, LayDate = NULL, LayTime = NULL, Cost = 1"));
        ui::ScopedScriptedPrompter prompts({QStringLiteral("no")});
        auto dlg = adding();
        ASSERT_TRUE(dlg->enterDocument(order));
        dlg->toggleLine(c.line);
        dlg->bbnOK->click();
        ASSERT_EQ(dlg->result(), QDialog::Accepted) << promptTexts(prompts).toStdString();
        EXPECT_EQ(promptNumbers(prompts), QList<int>{18013});
        // Despite its name this holds the document's stored SUBTOTAL, not the cost of a line.
        const double cost = scalar(QStringLiteral("SELECT SUBTOTAL FROM OE WHERE NUMBER = :N"), {{QStringLiteral("N"), order}}).toDouble();
        if (c.line == 0) {
            EXPECT_GT(cost, 6) << "the stored totals follow the re-priced labour";
        } else {
            EXPECT_EQ(cost, 0) << "not recalculated";
        }
    }
}

// A booking opened from the schedule, with its document and a laid line:
// every text it shows stands whole in its room, every control has a name a
// screen reader reads, and the dialog lies on the clerk's screen.
TEST_F(BookingDialogTest, ABookingOpenedShowsItsTextsWholeNamesItsControlsAndLiesOnTheScreen)
{
    zarn::test::printPlatform();
    const QString id = book(vend, day, 600, 660);
    lay(1, vend, day, 600);
    ui::ScopedScriptedPrompter prompts;
    auto dlg = opening(BookingMode::Edit, id);
    // Sizes and positions are settled once the window is exposed, so nothing is measured before
    // that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    // Its place is measured against the clerk's screen, not the test's.
    QStringList found = zarn::test::openingFindings(*dlg, {});
    for (const ui::FitFault &f : ui::fitFaults(*dlg))
        if (f.kind != QLatin1String("off screen"))
            found << f.line();
    // Comparing the joined list with an empty text makes a failure print the findings themselves,
    // not just their number.
    EXPECT_EQ(zarn::test::listed(found), "");
}

// The same on a real display, in the window system's fonts.
TEST(BookingDialogOnDisplay, ABookingOpenedShowsItsTextsWholeNamesItsControlsAndLiesOnTheScreen)
{
    // The test is picked by its full name as text, so renaming it means changing this string too;
    // the compiler will not notice a mismatch.
    zarn::test::expectPassesOnDisplay(
        QStringLiteral("BookingDialogTest.ABookingOpenedShowsItsTextsWholeNamesItsControlsAndLiesOnTheScreen"));
}

} // namespace
} // namespace zarn::scheduling::test
