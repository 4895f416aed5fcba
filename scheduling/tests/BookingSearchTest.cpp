/*
 * Tests three searches: contractors free in a time window, a customer's booking within a window,
 * and bookings found by name, phone, document or address, live or in history. Bookings and down
 * time are put into the database first and the window is built afterwards, so that it reads them.
 * The tests then compare the listed rows, the state of the OK button and the result handed back.
 * FreeContractors() is also called directly, to check recurring down time and how many rows it
 * reads.
 */
#include "BookingFixture.h"

#include "zarn/scheduling/BookingSearch.h"
#include "zarn/test/Artifacts.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace zarn::scheduling::test {
namespace {

const QDate searchDay = QDate::currentDate().addDays(6);

class BookingSearchTest : public BookingTest {
protected:
    void SetUp() override
    {
        BookingTest::SetUp();
        form->OpenContractors();
    }
    // Column 2 holds the contractor's ID. The order of the rows is kept, so the expected lists fix
    // the sorting too.
    QStringList listed(const TfrmSrchVend &dlg)
    {
        QStringList ids;
        for (int r = 0; r < dlg.sagAvblVend->rowCount(); ++r)
            ids << dlg.sagAvblVend->item(r, 2)->text();
        return ids;
    }
};

// The window is 600 to 660. Bookings of 480 to 600 and 660 to 720 only touch it and leave the
// contractor free, while 630 to 700 shares half an hour with it and does not.
TEST_F(BookingSearchTest, AContractorIsFreeUnlessABookingOrItsDownTimeOverlapsTheWindow)
{
    struct Case {
        const char *name;
        // Held as a function and run inside the loop, because clearSchedule() there would wipe
        // anything booked while the table is being built.
        std::function<void()> before;
        QDate day;
        QStringList free;
    } cases[] = {
        {"a booking ending at the window's start", [this] { book(vend, searchDay, 480, 600, false); }, searchDay,
         {generic, vend, vend2}},
        {"a booking starting at its end", [this] { book(vend, searchDay, 660, 720, false); }, searchDay,
         {generic, vend, vend2}},
        {"a booking over it", [this] { book(vend, searchDay, 630, 700, false); }, searchDay, {generic, vend2}},
        {"down time not covering the day",
         [this] { addDownTime(NextBookingID(con), vend, searchDay.addDays(1), searchDay.addDays(9), 0, 1440, weekly(1, {1, 2, 3, 4, 5, 6, 7})); },
         searchDay,
         {generic, vend, vend2}},
        {"nobody free",
         [this] {
             for (const QString &v : {vend, vend2, generic})
                 book(v, searchDay, 600, 660, false);
         },
         searchDay,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearSchedule();
        c.before();
        ui::ScopedScriptedPrompter prompts;
        TfrmSrchVend dlg(600, *form, 660, c.day);
        EXPECT_EQ(listed(dlg), c.free);
        EXPECT_EQ(dlg.bbnOK->isEnabled(), !c.free.isEmpty());
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Available Contractors for ") + c.day.toString(db::shortDateFormat()));
    }
}

TEST_F(BookingSearchTest, MonthlyDownTimeFromThe25thTo31stMakesAContractorBusyToTheEndOfAShortMonth)
{
    const int year = QDate::currentDate().year() + 1;
    // The range 25 to 31 has to end with the month: in April the 25th and the 30th are busy, and 1
    // May is free again instead of standing in for a 31 April. The hours 480 to 1020 cover the
    // window asked about.
    addDownTime(NextBookingID(con), vend, QDate(year, 1, 1), QDate(year, 12, 31), 480, 1020, monthlyRange(25, 31, 1));
    struct Case {
        QDate day;
        bool busy;
    } cases[] = {{QDate(year, 4, 24), false}, {QDate(year, 4, 25), true}, {QDate(year, 4, 30), true},
                 {QDate(year, 5, 1), false},  {QDate(year, 5, 31), true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(FreeContractors(*con, {vend, vend2}, c.day, 600, 660).contains(vend), !c.busy);
    }
}

TEST_F(BookingSearchTest, TheFreeContractorSearchReadsOnlyWhatCanMeetTheDay)
{
    // Years of past bookings are not read.
    for (int d = 1; d <= 300; ++d)
        book(vend, searchDay.addDays(-d - 400), 600, 660, false);
    book(vend, searchDay, 630, 700, false);
    // Taken after the bookings are in, so only the search is counted. The 300 old ones lie 401 to
    // 700 days back, and reading them would go far beyond the limit of 20.
    quint64 rows = con->rowsRead();
    const QStringList free = FreeContractors(*con, {vend, vend2}, searchDay, 600, 660);
    EXPECT_EQ(free, QStringList{vend2});
    EXPECT_LT(con->rowsRead() - rows, 20u);
}

TEST_F(BookingSearchTest, ACustomersBookingIsFoundOnlyInsideTheWindow)
{
    book(vend2, searchDay, 840, 900, false);
    {
        ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
        TfrmSrchCust dlg(true, *form, searchDay);
        dlg.selectCustomer(customer);
        // The change handlers are called by hand after each selection, so the 09:00 to 12:00
        // window is in force before OK; the booking at 14:00 lies outside it.
        dlg.cbStartTime->setCurrentIndex(dlg.cbStartTime->findText(QStringLiteral("09:00")));
        dlg.cbStartTimeChange();
        dlg.cbFinishTime->setCurrentIndex(dlg.cbFinishTime->findText(QStringLiteral("12:00")));
        dlg.cbFinishTimeChange();
        dlg.bbnOK->click();
        EXPECT_EQ(promptNumbers(prompts), QList<int>{6375});
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
    {
        // The window is left at its defaults here, and these do include 14:00. The own block ends
        // the first prompter before this one starts.
        ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
        TfrmSrchCust dlg(true, *form, searchDay);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Customer Booking Search"));
        dlg.selectCustomer(customer);
        dlg.bbnOK->click();
        EXPECT_EQ(promptNumbers(prompts), QList<int>{18011});
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.FoundContractor, vend2);
        EXPECT_EQ(form->ContractorID(), vend2) << "the editor's contractor follows";
    }
}

TEST_F(BookingSearchTest, TheAvailableContractorsWindowListsTheFreeOnes)
{
    book(vend, searchDay, 630, 700, false);
    ui::ScopedScriptedPrompter prompts;
    TfrmSrchVend dlg(600, *form, 660, searchDay);
    dlg.show();
    // Finds "Layer Two" whatever the case of the letters. The search moves the selection and does
    // not filter, as "Any Layer" is still in the first row.
    dlg.edFind->setText(QStringLiteral("two"));
    EXPECT_EQ(dlg.GetSelectedVendor(), vend2);
    EXPECT_EQ(dlg.sagAvblVend->item(0, 1)->text(), QStringLiteral("Any Layer"));
    const QString png = zarn::test::artifactDir() + QStringLiteral("/available-contractors.png");
    ASSERT_TRUE(dlg.grab().save(png));
}

class FindBookingTest : public BookingTest {
protected:
    QStringList companies(const TfrmFindBooking &dlg)
    {
        QStringList names;
        for (const TFoundBooking &f : dlg.Found())
            names << f.Company;
        return names;
    }
};

TEST_F(FindBookingTest, FindsEachBookingOnceByNamePhoneDocumentAndShipTo)
{
    book(vend, searchDay, 600, 660); // JONES, with the order
    // This booking has a prospect and no customer, so its name and phone must come from the
    // prospect's record.
    const QString prospectBooking = NextBookingID(con);
    con->execute(QStringLiteral("INSERT INTO Booking (ID, VENDID, ProspectID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME) "
                                "VALUES (:I, :V, :P, :D, :D, 540, 600)"),
                 {{QStringLiteral("I"), prospectBooking},
                  {QStringLiteral("V"), vend2},
                  {QStringLiteral("P"), prospect},
                  {QStringLiteral("D"), searchDay.addDays(1)}});
    const QString quoted = NextBookingID(con);
    con->execute(QStringLiteral("INSERT INTO Booking (ID, VENDID, CUSTID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME) "
                                "VALUES (:I, :V, :C, :D, :D, 540, 600)"),
                 {{QStringLiteral("I"), quoted},
                  {QStringLiteral("V"), vend},
                  {QStringLiteral("C"), otherCustomer},
                  {QStringLiteral("D"), searchDay.addDays(2)}});
    ui::ScopedScriptedPrompter prompts;
    TfrmFindBooking dlg(false);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Find Booking."));
    EXPECT_EQ(companies(dlg), QStringList({QStringLiteral("O'BRIEN"), QStringLiteral("SMITH"), QStringLiteral("JONES")}))
        << "newest first, each once";
    // Capitals do not matter, and part of the text is enough. % and _ are wildcards in SQL LIKE
    // but have to be taken literally, so they find nothing; the apostrophe in o'b must not end the
    // SQL string.
    struct Case {
        QLineEdit *box;
        const char *text;
        QStringList found;
    } cases[] = {
        {dlg.edCompany, "smi", {QStringLiteral("SMITH")}},
        {dlg.edCompany, "o'b", {QStringLiteral("O'BRIEN")}},
        {dlg.edCompany, "%", {}},
        {dlg.edPhone, "1234", {QStringLiteral("SMITH")}},
        {dlg.edDoc, "5001", {QStringLiteral("JONES")}},
        {dlg.edAdress, "harbour", {QStringLiteral("JONES")}},
        {dlg.edAdress, "_", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied on each pass, so that one case's text does not narrow the next search.
        for (QLineEdit *b : {dlg.edCompany, dlg.edPhone, dlg.edDoc, dlg.edAdress, dlg.edFirst})
            b->clear();
        c.box->setText(QLatin1String(c.text));
        dlg.Quick();
        EXPECT_EQ(companies(dlg), c.found);
        EXPECT_EQ(dlg.bbnOk->isEnabled(), !c.found.isEmpty());
    }
    dlg.edCompany->clear();
    dlg.edAdress->clear();
    dlg.edDoc->setText(QStringLiteral("5001"));
    dlg.Quick();
    EXPECT_EQ(dlg.lblDocType->text(), QStringLiteral("Order :"));
    EXPECT_EQ(dlg.lblWho->text(), QStringLiteral("JONES"));
    EXPECT_EQ(dlg.lblWhere->text(), QStringLiteral("12 Main Road"));
    dlg.bbnOk->click();
    EXPECT_TRUE(dlg.Result.Chosen);
    EXPECT_EQ(dlg.Result.VendID, vend);
    EXPECT_EQ(dlg.Result.Date.date(), searchDay);
    const QString png = zarn::test::artifactDir() + QStringLiteral("/find-booking.png");
    dlg.edDoc->clear();
    dlg.Quick();
    // OK has closed the window, so it is shown again, with the filter cleared, for the picture.
    dlg.show();
    ASSERT_TRUE(dlg.grab().save(png));
}

TEST_F(FindBookingTest, HistoryShowsDeletedBookingsTicked)
{
    const QString deleted = book(vend, searchDay, 600, 660);
    const QString purged = book(vend2, searchDay, 600, 660, false);
    ASSERT_TRUE(form->MoveBookingToHistory(deleted));
    // Copies the row into the history with Deleted off, so one of the two entries must stay
    // without a tick. The copy selects from Booking and has to come before the delete below.
    con->execute(QStringLiteral("INSERT INTO BookingHist (ID, VENDID, CUSTID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, Deleted) "
                                "SELECT ID, VENDID, CUSTID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, FALSE FROM Booking "
                                "WHERE ID = :I"),
                 {{QStringLiteral("I"), purged}});
    con->execute(QStringLiteral("DELETE FROM Booking WHERE ID = :I"), {{QStringLiteral("I"), purged}});
    ui::ScopedScriptedPrompter prompts;
    TfrmFindBooking dlg(true);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Booking History"));
    // The loop uses the table's row number as an index into Found(), so a wrong size has to stop
    // the test here.
    ASSERT_EQ(dlg.Found().size(), 2u);
    EXPECT_FALSE(dlg.dbgBookings->isColumnHidden(3));
    int ticks = 0;
    for (int r = 0; r < dlg.dbgBookings->rowCount(); ++r) {
        const bool ticked = !dlg.dbgBookings->item(r, 3)->text().isEmpty();
        EXPECT_EQ(ticked, dlg.Found()[size_t(r)].ID == deleted);
        ticks += ticked ? 1 : 0;
    }
    EXPECT_EQ(ticks, 1);
    // Both bookings have left the Booking table, so the live search finds nothing and offers no
    // OK.
    TfrmFindBooking live(false);
    EXPECT_TRUE(live.Found().empty());
    EXPECT_FALSE(live.bbnOk->isEnabled());
}

} // namespace
} // namespace zarn::scheduling::test
