// The Scheduler's report units on the demonstration shop, their reports read
// back from the PDF they make.
#include "ReportUnitTest.h"
#include "SmtpSink.h"

#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QJsonArray>

#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/SchedulerReports.h"
#include "zarn/reports/ZarnReports.h"

#include <QAction>
#include <QMouseEvent>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// The fixture writes its rows straight into the shop's tables with SQL, so a test states the exact
// contractors, parties, bookings and document lines its expectations count. Dialogs are made after
// the rows they should show, and their output is judged as text, either per line with linesWith or
// per occurrence with count.
class SchedulerReports : public ReportUnitTest {
protected:
    // The base SetUp has to come first because the two cleaning steps need its connection.
    // Bookings and documents are emptied because the reports select by date, and a leftover
    // booking inside a tested range would change the counted lines and pages. Vend, Cust and
    // Prospect are not emptied here, so the tests look for their own names instead of comparing
    // whole reports.
    void SetUp() override
    {
        ReportUnitTest::SetUp();
        clearDocuments();
        con->execute(QStringLiteral("DELETE FROM Booking"));
    }

    // Makes a report dialog on the test connection for the operator ADMIN. Extra arguments are
    // forwarded behind the operator, as in dialog<TfrmBookingSheetRpt>(true), which passes the
    // details flag. The caller owns the form, and references taken from it, such as a field of
    // tblUser_, end with it.
    template <typename Form, typename... Args>
    std::unique_ptr<Form> dialog(Args &&...args)
    {
        return TZarnReportBase::Create<Form>(con, nullptr, QStringLiteral("ADMIN"), std::forward<Args>(args)...);
    }

    // Inserts an active contractor. Zip is not written, so a test about areas has to update it
    // afterwards. The generic flag decides whether the booking sheet names the contractor and
    // which unassigned list takes it.
    void contractor(const QString &id, const QString &company, const QString &discipline, bool generic = false,
                    const QString &phone = QStringLiteral("03 555 0199"))
    {
        con->execute(QStringLiteral("INSERT INTO Vend (ID, Company, Contractor, Discipline, GenericContractor, Phone, "
                                    "InActive) VALUES (:I, :C, TRUE, :D, :G, :P, FALSE)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("C"), company},
                      {QStringLiteral("D"), discipline},
                      {QStringLiteral("G"), generic},
                      {QStringLiteral("P"), phone}});
    }

    // Adds a customer or a prospect, two tables that share these columns. The table name is put
    // into the text because SQL cannot bind a name as a parameter, so callers pass a literal,
    // "Cust" or "Prospect". The IDs used are padded on the left to six characters, as in "  T801",
    // and a booking must carry the same padded form to match.
    void person(const char *table, const QString &id, const QString &company, const QString &addr2,
                const QString &phone = QStringLiteral("03 555 0101"))
    {
        con->execute(QStringLiteral("INSERT INTO %1 (ID, Company, BusRes, Addr1, Addr2, City, Phone) "
                                    "VALUES (:ID, :C, TRUE, '1 High St', :A2, 'Tarrow', :P)")
                         .arg(QLatin1String(table)),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("C"), company},
                      {QStringLiteral("A2"), addr2},
                      {QStringLiteral("P"), phone}});
    }

    // Times are minutes after midnight: the defaults 480 and 720 mean 08:00 to 12:00, and 540
    // prints as 09:00. The constructor gives everything after the two dates a default, so a test
    // can brace only the leading values it cares about. A booking here names either a customer or
    // a prospect, with the other left empty.
    struct Booking {
        Booking(QString id_, QString vend_, QString cust_, QString prospect_, QDate beg_, QDate end_, int start_ = 480,
                int finish_ = 720, QString note_ = {}, QString todo_ = {}, QString oeInv_ = {}, QString oeDt_ = {},
                bool confirmed_ = false)
            : id(std::move(id_)), vend(std::move(vend_)), cust(std::move(cust_)), prospect(std::move(prospect_)),
              beg(beg_), end(end_), start(start_), finish(finish_), note(std::move(note_)), todo(std::move(todo_)),
              oeInv(std::move(oeInv_)), oeDt(std::move(oeDt_)), confirmed(confirmed_)
        {
        }
        QString id, vend, cust, prospect;
        QDate beg, end;
        int start, finish;
        QString note, todo, oeInv, oeDt;
        bool confirmed;
    };
    void booking(const Booking &b)
    {
        const auto orNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        con->execute(QStringLiteral("INSERT INTO Booking (ID, VENDID, CUSTID, ProspectID, BEGDATE, ENDDATE, STARTTIME, "
                                    "FINISHTIME, NOTE, TODO, OEINV, OEDT, Confirmed) VALUES (:ID, :V, :C, :P, :B, :E, "
                                    ":S, :F, :N, :T, :O, :D, :K)"),
                     {{QStringLiteral("ID"), b.id},
                      {QStringLiteral("V"), b.vend},
                      {QStringLiteral("C"), orNull(b.cust)},
                      {QStringLiteral("P"), orNull(b.prospect)},
                      {QStringLiteral("B"), b.beg},
                      {QStringLiteral("E"), b.end},
                      {QStringLiteral("S"), b.start},
                      {QStringLiteral("F"), b.finish},
                      {QStringLiteral("N"), b.note},
                      {QStringLiteral("T"), b.todo},
                      {QStringLiteral("O"), orNull(b.oeInv)},
                      {QStringLiteral("D"), orNull(b.oeDt)},
                      {QStringLiteral("K"), b.confirmed}});
    }

    // ParentVend ties the line to a contractor, which is how the reports pick the lines that
    // belong to a booking. Ordered and shipped quantities are separate because the booking sheet
    // prints the shipped one for an order and the ordered one for a quote. [Desc] is bracketed
    // because DESC is an SQL keyword.
    void productLine(const QString &type, const QString &number, const QString &item, const QString &desc,
                     const QString &vend, double qtyOrder, double qtyShip)
    {
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, Item, [Desc], ParentVend, QtyOrder, QtyShip) "
                                    "VALUES (:T, :N, :I, :D, :V, :QO, :QS)"),
                     {{QStringLiteral("T"), type},
                      {QStringLiteral("N"), number},
                      {QStringLiteral("I"), item},
                      {QStringLiteral("D"), desc},
                      {QStringLiteral("V"), vend},
                      {QStringLiteral("QO"), qtyOrder},
                      {QStringLiteral("QS"), qtyShip}});
    }

    // The main product flag sits on the item's class, so each call makes a fresh class, Q1, Q2 and
    // so on, and one item's flag cannot affect another's. The item code is bound for both Item and
    // [Desc], so the description equals the code. SecProd is always FALSE here.
    void item(const QString &item, int type, double onHand, bool mainProduct)
    {
        const QString cls = QStringLiteral("Q%1").arg(++classes_);
        con->execute(QStringLiteral("INSERT INTO ItemClass (Class, ClassDesc, MainProd, SecProd) VALUES (:C, 'T', :M, FALSE)"),
                     {{QStringLiteral("C"), cls}, {QStringLiteral("M"), mainProduct}});
        con->execute(QStringLiteral("INSERT INTO Item (Item, Type, [Desc], Class, OnHand) VALUES (:I, :T, :I, :C, :H)"),
                     {{QStringLiteral("I"), item},
                      {QStringLiteral("T"), type},
                      {QStringLiteral("C"), cls},
                      {QStringLiteral("H"), onHand}});
    }
    int classes_ = 0;

    // Counts occurrences, not lines, and respects case. Two hits on one line count twice, unlike
    // the size of linesWith.
    static int count(const QString &text, const QString &needle) { return int(text.count(needle)); }
};

// Exactly 60 characters, chosen for the break at 35. "Bring the long knee kicker and the" is 34
// long and the next word would make it 39, so the first piece ends there and "seam roller please
// thanks", 25 long, is the second.
const QString kNote60 = QStringLiteral("Bring the long knee kicker and the seam roller please thanks");

// Checks the registry the Scheduler menu reads: each entry's dialog class, its category, whether
// it can run unattended by e-mail, and which options it saves. The registrations are cleared first
// so that what is found comes from InstallReportUnits alone.
TEST_F(SchedulerReports, InstallingTheUnitsRegistersTheSchedulerEntriesWithTheDetailsTwin)
{
    ClearReportRegistrations();
    InstallReportUnits();
    struct Case {
        const char *name, *dialog;
        bool emailRun;
    };
    // The names are lookup keys, so their spelling must equal the registered one letter for
    // letter, "Customter" included. Both booking sheets share one dialog class, and the details
    // entry is the one with an e-mail run.
    const Case cases[] = {
        {"Booking Sheet (Summary)", "TfrmBookingSheetRpt", false},
        {"Booking Sheet (Details)", "TfrmBookingSheetRpt", true},
        {"Bookings without OE Documents Assigned", "TfrmBookingsNoOEDocs", false},
        {"Prospects With Bookings", "TfrmProspectWithBookings", false},
        {"Schedule Report", "TfrmScheduleRpt", false},
        {"Schedule Report (By Customter)", "TfrmScheduleRptByCust", false},
        {"Uninvoiced Bookings", "TfrmUnInvociesBookings", false},
        {"No Stock Assigned Report", "TfrmSDNoStockRpt", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = FindReportEntry(QLatin1String(c.name));
        // Stops the test when an entry or its form is missing, because the next lines dereference
        // both.
        ASSERT_TRUE(entry && entry->DataForm);
        EXPECT_EQ(entry->DataForm->ClassName, QLatin1String(c.dialog));
        EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcSD);
        EXPECT_EQ(bool(entry->EmailReport), c.emailRun);
    }
    // The saved-option items, in form order.
    const std::pair<const char *, QStringList> defaults[] = {
        {"Booking Sheet (Details)", {"rptShowing", "rptcmbDisciplines"}},
        {"Schedule Report", {"rptDateRange", "rptcmbAreas", "rptAllLbDisciplines", "rptlbContractor", "rptOps"}},
        {"Schedule Report (By Customter)", {"rptDateRange", "rptCustomers", "rptcmbAreas", "rptVendArea", "rptOps"}},
        {"Uninvoiced Bookings", {"rptDates", "rptShow", "rptDisciplines"}},
        {"No Stock Assigned Report", {"rptDateRng", "rptItemTypes"}},
    };
    // The lists are compared in order as well as by name, so moving an item in a form's defaults
    // fails here. The names are the object names of the controls.
    for (const auto &[name, items] : defaults) {
        SCOPED_TRACE(name);
        TDefaultList list;
        FindReportEntry(QLatin1String(name))->DataForm->GetReportDefaults(list);
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list.List(i).Name;
        EXPECT_EQ(names, items);
    }
    TDefaultList uninvoiced;
    TfrmUnInvociesBookings::GetReportDefaults(uninvoiced);
    // Index 2 is rptDisciplines, the third item in the table above. The static_cast is not checked
    // at run time, so if the order or the kind of that item changes, this line must change with
    // it.
    EXPECT_EQ(static_cast<TDefaultItemAllPick &>(uninvoiced.List(2)).SQL,
              QStringLiteral("SELECT [Discipline] FROM Discpl WHERE [Discipline] <> 'Installer'"));
    // The registry is shared by the whole process, so it is emptied again for the tests that
    // follow.
    ClearReportRegistrations();
}

// Runs one set of rows through the summary and the details sheet. Four bookings meet the day: TB01
// on an order, TB02 on a quote, and TB03 and TB04 without a document. TV01 and TV02 are booked,
// which leaves TV03 for the plain unassigned list and TV04 for the generic one.
TEST_F(SchedulerReports, BookingSheetListsEachBookingsSiteTimeDocumentAndNotePiecesThenTheUnassigned)
{
    const QDate day(2026, 6, 10);
    contractor(QStringLiteral("TV01"), QStringLiteral("Aardvark Layers"), QStringLiteral("Carpet"));
    contractor(QStringLiteral("TV02"), QStringLiteral("Any Layer"), QStringLiteral("Carpet"), true);
    contractor(QStringLiteral("TV03"), QStringLiteral("Zebra Idle Layers"), QStringLiteral("Carpet"));
    contractor(QStringLiteral("TV04"), QStringLiteral("Zulu Generic"), QStringLiteral("Vinyl"), true);
    person("Cust", QStringLiteral("  T801"), QStringLiteral("Kauri Homes"), QString());
    person("Prospect", QStringLiteral("  P801"), QStringLiteral("Totara Prospect"), QStringLiteral("Unit 2"));
    document(QStringLiteral("O"), QStringLiteral("S0000001"), QStringLiteral("  T801"), 100,
             {{QStringLiteral("SHIPTO1"), QStringLiteral("Site Kauri")},
              {QStringLiteral("SHIPTO2"), QStringLiteral("9 Bay Rd")},
              {QStringLiteral("JOBNO"), QStringLiteral("J801")}});
    document(QStringLiteral("Q"), QStringLiteral("S0000002"), QStringLiteral("  T801"), 100,
             {{QStringLiteral("SHIPTO1"), QStringLiteral("Quote Site")}});
    // CPTWOOL belongs to a main product class and GLUEPOT does not. Both have a line for TV01 on
    // the same order, so only the class can keep Glue Pot off the details sheet.
    item(QStringLiteral("CPTWOOL"), 0, 0, true);
    item(QStringLiteral("GLUEPOT"), 5, 0, false);
    productLine(QStringLiteral("O"), QStringLiteral("S0000001"), QStringLiteral("CPTWOOL"), QStringLiteral("Wool Twist"),
                QStringLiteral("TV01"), 30, 25);
    productLine(QStringLiteral("O"), QStringLiteral("S0000001"), QStringLiteral("GLUEPOT"), QStringLiteral("Glue Pot"),
                QStringLiteral("TV01"), 2, 2);
    // The same item on the same order but for TV03, who has no booking. It must stay off TV01's
    // booking although document and product class both fit.
    productLine(QStringLiteral("O"), QStringLiteral("S0000001"), QStringLiteral("CPTWOOL"), QStringLiteral("Other Layers Wool"),
                QStringLiteral("TV03"), 5, 5);
    // Ordered 12 and shipped 0. Expecting 12 below shows that a quote line prints its ordered
    // quantity, while the order line with 30 ordered and 25 shipped prints 25.
    productLine(QStringLiteral("Q"), QStringLiteral("S0000002"), QStringLiteral("CPTWOOL"), QStringLiteral("Quoted Wool"),
                QStringLiteral("TV02"), 12, 0);
    booking({QStringLiteral("TB01"), QStringLiteral("TV01"), QStringLiteral("  T801"), {}, day, day, 480, 720, kNote60, {},
             QStringLiteral("S0000001"), QStringLiteral("O"), true});
    booking({QStringLiteral("TB02"), QStringLiteral("TV02"), QStringLiteral("  T801"), {}, day, day, 780, 900, {}, {},
             QStringLiteral("S0000002"), QStringLiteral("Q")});
    // TB03 and TB04 begin the day before and end on the tested day, so they appear only if the
    // sheet takes bookings that span the day, not just those that begin on it.
    booking({QStringLiteral("TB03"), QStringLiteral("TV02"), {}, QStringLiteral("  P801"), day.addDays(-1), day, 600, 660});
    booking({QStringLiteral("TB04"), QStringLiteral("TV01"), QStringLiteral("  T801"), {}, day.addDays(-1), day, 400, 420});

    for (const bool details : {false, true}) {
        SCOPED_TRACE(details ? "details" : "summary");
        auto form = dialog<TfrmBookingSheetRpt>(details);
        EXPECT_EQ(form->Details, details);
        EXPECT_EQ(form->Day(), QDate::currentDate().addDays(1));
        EXPECT_EQ(form->Writer().ReportWidth, details ? 203 : 199);
        // Thirty days later nothing is booked, so all four contractors are free, yet the report
        // must be wholly empty. The unassigned lists are therefore not printed on their own.
        form->SetDay(day.addDays(30));
        EXPECT_TRUE(reportText(*form).isEmpty()) << "a day without bookings makes no line";
        form->SetDay(day);
        const QString text = reportText(*form);
        // The booking on an order: its ship-to lines, time, document and job.
        EXPECT_TRUE(text.contains(QStringLiteral("Site Kauri"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("9 Bay Rd")));
        EXPECT_EQ(linesWith(text, QStringLiteral("Order : S0000001")).size(), 1) << text.toStdString();
        EXPECT_EQ(linesWith(text, QStringLiteral("Job Number : J801")).size(), 1);
        // This works as a count of bookings because no name, address or note of the test contains
        // " to ". A new row with that word in its text would upset the number.
        EXPECT_EQ(linesWith(text, QStringLiteral(" to ")).size(), 4) << "a time line for every booking";
        // Without a document: the party's own name and address, the city on
        // the third line when Addr2 is empty.
        qsizetype cities = 0;
        // Compares the whole trimmed line, so a city that shares its line with other text is not
        // counted. The two expected are the addresses of TB03 and TB04, the bookings without a
        // document, while those with one show its ship-to lines.
        for (const QString &l : text.split(QLatin1Char('\n')))
            cities += l.trimmed() == QStringLiteral("Tarrow");
        EXPECT_EQ(cities, 2) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Unit 2")));
        EXPECT_TRUE(text.contains(QStringLiteral("Totara Prospect")));
        // The 60-character note in pieces of at most 35 broken at blanks.
        EXPECT_EQ(linesWith(text, QStringLiteral("Bring the long knee kicker and the")).size(), 1) << text.toStdString();
        EXPECT_EQ(linesWith(text, QStringLiteral("seam roller please thanks")).size(), 1);
        // The generic contractor's bookings leave "Layer" empty.
        EXPECT_FALSE(text.contains(QStringLiteral("Any Layer")));
        // One line each for TB01 and TB04. TV02 is missing from the text altogether: its bookings
        // print no name because it is generic, and being booked keeps it out of the unassigned
        // lists.
        EXPECT_EQ(linesWith(text, QStringLiteral("Aardvark Layers")).size(), 2);
        // Products: only the booked contractor's main or secondary lines.
        EXPECT_EQ(text.contains(QStringLiteral("Wool Twist")), details);
        EXPECT_FALSE(text.contains(QStringLiteral("Glue Pot")));
        EXPECT_FALSE(text.contains(QStringLiteral("Other Layers Wool")));
        if (details) {
            EXPECT_TRUE(linesWith(text, QStringLiteral("Wool Twist"))[0].contains(QStringLiteral("25")));
            ASSERT_EQ(linesWith(text, QStringLiteral("Quoted Wool")).size(), 1);
            EXPECT_TRUE(linesWith(text, QStringLiteral("Quoted Wool"))[0].contains(QStringLiteral("12")));
        }
        // The unassigned: plain, then generic.
        const qsizetype plain = text.indexOf(QStringLiteral("Unassigned Layers."));
        const qsizetype generic = text.indexOf(QStringLiteral("Unassigned Generic Layers."));
        ASSERT_GE(plain, 0);
        ASSERT_GT(generic, plain);
        EXPECT_GT(text.indexOf(QStringLiteral("Zebra Idle Layers")), plain);
        EXPECT_GT(text.indexOf(QStringLiteral("Zulu Generic")), generic);
        // A chosen discipline limits both lists.
        form->rptcmbDisciplines->SetAllChecked(false);
        for (int i = 0; i < form->rptcmbDisciplines->GetCount(); ++i)
            if (form->rptcmbDisciplines->GetItem(i)->Key == QStringLiteral("Carpet"))
                form->rptcmbDisciplines->SetItemIndex(i);
        ASSERT_EQ(form->rptcmbDisciplines->GetKey(), QStringLiteral("Carpet"));
        const QString carpet = reportText(*form);
        EXPECT_TRUE(carpet.contains(QStringLiteral("Zebra Idle Layers")));
        EXPECT_FALSE(carpet.contains(QStringLiteral("Zulu Generic"))) << carpet.toStdString();
    }
}

// The day lives in the DATE field of tblUser_. Typing in the edit, picking from the calendar and
// SetDay are all checked against that one field, and the edit must show what the field holds after
// each pick.
TEST_F(SchedulerReports, TheBookingSheetKeepsItsDayInTheParameterTablePicksItFromTheCalendarAndPrintsItLong)
{
    const QDate day(2026, 6, 11);
    contractor(QStringLiteral("TV41"), QStringLiteral("Kahikatea Layers"), QStringLiteral("Carpet"));
    person("Cust", QStringLiteral("  T841"), QStringLiteral("Rimu Homes"), QString());
    booking({QStringLiteral("TB41"), QStringLiteral("TV41"), QStringLiteral("  T841"), {}, day, day});
    auto form = dialog<TfrmBookingSheetRpt>(false);
    // A reference, not a copy, so each later asDate() reads the current value of the form's own
    // table.
    db::Field &date = form->tblUser_->fieldByName(QStringLiteral("DATE"));
    EXPECT_EQ(date.asDate(), QDate::currentDate().addDays(1)) << "tomorrow by default";
    EXPECT_EQ(form->dbedDate->date(), date.asDate()) << "the edit shows the table's day";
    // Typing a day writes the table.
    form->dbedDate->setDate(day.addDays(3));
    EXPECT_EQ(date.asDate(), day.addDays(3));
    EXPECT_EQ(form->Day(), day.addDays(3));
    // Pick and a double-click run the calendar into the table; the edit follows.
    {
        // The script holds a single answer for the calendar. None remaining afterwards proves that
        // the calendar really asked, and the block ends the script's life before the next one is
        // set up.
        ui::ScopedScriptedPrompter script({QStringLiteral("date 2026-06-11")});
        EXPECT_TRUE(form->PickDay());
        EXPECT_EQ(script->remaining(), 0);
    }
    EXPECT_EQ(form->Day(), day);
    EXPECT_EQ(form->dbedDate->date(), day);
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("date 2026-06-12")});
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack and its effect can be tested on the next line. posted events would need neither to
        // be true.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(form->dbedDate, &click);
        EXPECT_EQ(script->remaining(), 0) << "the double-click asked for a day";
    }
    EXPECT_EQ(form->dbedDate->date(), day.addDays(1));
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
        EXPECT_FALSE(form->PickDay());
    }
    EXPECT_EQ(form->Day(), day.addDays(1)) << "a cancelled pick keeps the day";
    // The footer names the day in the long date format.
    ASSERT_TRUE(form->rptDate);
    // The expectation is built with the same locale call the footer should match, so it holds
    // under any system language. The day is 12 June here, the one left by the double-click,
    // because the cancelled pick changed nothing.
    EXPECT_EQ(form->rptDate->GetFooterStr(), QStringLiteral("Date : ") + QLocale().toString(day.addDays(1), QLocale::LongFormat));
    form->SetDay(day);
    const QString text = reportText(*form);
    EXPECT_TRUE(text.contains(QStringLiteral("Rimu Homes"))) << text.toStdString();
    // Runs of blanks are collapsed first, since text read back from a PDF can have wider gaps
    // between words than the printed date.
    EXPECT_TRUE(text.simplified().contains(QLocale().toString(day, QLocale::LongFormat))) << text.toStdString();
}

// Two list reports share these rows: TfrmBookingsNoOEDocs must show the customer booking without a
// document, and TfrmProspectWithBookings the prospect's. Each must leave out what belongs to the
// other, in all three ranges.
TEST_F(SchedulerReports, BookingListsTakeEveryBookingThatMeetsTheRangeAndCutNotesAtFifty)
{
    contractor(QStringLiteral("TV11"), QStringLiteral("Matai Measures"), QStringLiteral("Measure"));
    person("Cust", QStringLiteral("  T811"), QStringLiteral("Rimu Retail"), QString());
    person("Prospect", QStringLiteral("  P811"), QStringLiteral("Kahikatea Lead"), QString());
    // The note is 122 characters and breaks at blanks into pieces of at most 50. "Measure ...
    // then" is 47 long and the next word would make 51; "the stairs ... from home" is 49 long and
    // the next would make 52; "on Fridays so ring first" is the remaining 24.
    const QString note120 = QStringLiteral("Measure the lounge hall and three bedrooms then the stairs and landing; "
                                           "the owner works from home on Fridays so ring first");
    booking({QStringLiteral("TB11"), QStringLiteral("TV11"), QStringLiteral("  T811"), {}, QDate(2026, 5, 28),
             QDate(2026, 6, 2), 480, 540, note120});
    // Lies inside the second and third range, so there its absence can only come from the document
    // it carries.
    booking({QStringLiteral("TB12"), QStringLiteral("TV11"), QStringLiteral("  T811"), {}, QDate(2026, 5, 29),
             QDate(2026, 5, 29), 480, 540, QStringLiteral("Has a document"), {}, QStringLiteral("S0000011"), QStringLiteral("O")});
    booking({QStringLiteral("TB13"), QStringLiteral("TV11"), {}, QStringLiteral("  P811"), QDate(2026, 5, 28),
             QDate(2026, 6, 2), 600, 660, QStringLiteral("Prospect visit")});
    struct Range {
        QDate start, end;
    };
    // The bookings TB11 and TB13 run from 28 May to 2 June. The first range holds only their end,
    // the second only their start, and the third lies wholly within them. All three must find
    // them, so the rule is overlap: begin no later than the range's end, and end no earlier than
    // its start.
    const Range ranges[] = {{QDate(2026, 6, 1), QDate(2026, 6, 30)},
                            {QDate(2026, 5, 1), QDate(2026, 5, 31)},
                            {QDate(2026, 5, 29), QDate(2026, 6, 1)}};
    for (const Range &r : ranges) {
        SCOPED_TRACE(r.start.toString(Qt::ISODate).toStdString());
        auto noDocs = dialog<TfrmBookingsNoOEDocs>();
        auto prospects = dialog<TfrmProspectWithBookings>();
        // The casts give both pointers the common base type, without which the braced list could
        // not be deduced. The range is written into each form's own parameter table.
        for (TBookingListDialog *form : {static_cast<TBookingListDialog *>(noDocs.get()),
                                         static_cast<TBookingListDialog *>(prospects.get())}) {
            form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(r.start);
            form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(r.end);
            EXPECT_EQ(form->Writer().ReportWidth, 150);
        }
        const QString a = reportText(*noDocs);
        const QString b = reportText(*prospects);
        EXPECT_TRUE(a.contains(QStringLiteral("Rimu Retail"))) << a.toStdString();
        EXPECT_FALSE(a.contains(QStringLiteral("Has a document")));
        EXPECT_FALSE(a.contains(QStringLiteral("Kahikatea Lead")));
        EXPECT_TRUE(b.contains(QStringLiteral("Kahikatea Lead"))) << b.toStdString();
        EXPECT_FALSE(b.contains(QStringLiteral("Rimu Retail")));
        EXPECT_TRUE(b.contains(QStringLiteral("Prospect")));
        // The note: a first piece on the booking's line, the rest in Notes only.
        const QStringList first = linesWith(a, QStringLiteral("Measure the lounge hall and three bedrooms then"));
        ASSERT_EQ(first.size(), 1) << a.toStdString();
        EXPECT_TRUE(first[0].contains(QStringLiteral("Matai Measures")));
        // Start and end in the shop's date format with hours and minutes.
        const QString start = QDate(2026, 5, 28).toString(db::shortDateFormat()) + QStringLiteral(" 08:00");
        const QString end = QDate(2026, 6, 2).toString(db::shortDateFormat()) + QStringLiteral(" 09:00");
        EXPECT_TRUE(first[0].contains(start + QLatin1Char(' ')) && first[0].contains(end + QLatin1Char(' ')))
            << first[0].toStdString();
        const QStringList rest = linesWith(a, QStringLiteral("the stairs and landing;"));
        ASSERT_EQ(rest.size(), 1);
        // The further pieces stand on lines of their own that do not repeat the booking's other
        // columns.
        EXPECT_FALSE(rest[0].contains(QStringLiteral("Rimu")));
        EXPECT_EQ(linesWith(a, QStringLiteral("ring first")).size(), 1);
    }
}

// The range is Tuesday alone, yet TB21 runs Monday to Wednesday and must print all three days: the
// range selects bookings, it does not clip them. TV21 therefore gets four day blocks (Monday,
// Tuesday twice, Wednesday) and TV22 one.
TEST_F(SchedulerReports, ScheduleGivesADayBlockForEveryDayOfABookingSortedByDayAndStart)
{
    const QDate monday(2026, 6, 15);
    // The contractor's phone and the customer's below are blanks, not empty strings, so the report
    // has to trim before it decides whether to print a phone line.
    contractor(QStringLiteral("TV21"), QStringLiteral("beech Layers"), QStringLiteral("Carpet"), false, QStringLiteral("   "));
    contractor(QStringLiteral("TV22"), QStringLiteral("Alder Vinyl"), QStringLiteral("Vinyl"));
    person("Cust", QStringLiteral("  T821"), QStringLiteral("Pohutukawa Place"), QString(), QStringLiteral("   "));
    person("Prospect", QStringLiteral("  P821"), QStringLiteral("Nikau Lead"), QString());
    document(QStringLiteral("O"), QStringLiteral("S0000021"), QStringLiteral("  T821"), 100,
             {{QStringLiteral("SHIPTO1"), QStringLiteral("Site 21")}, {QStringLiteral("JOBNO"), QStringLiteral("J821")}});
    // One order carries a line for each contractor, so a block that printed the whole document
    // would show the other's goods. Unlike the booking sheet test, this one adds no Item rows for
    // these codes.
    productLine(QStringLiteral("O"), QStringLiteral("S0000021"), QStringLiteral("CPT21"), QStringLiteral("Beech Carpet"),
                QStringLiteral("TV21"), 9, 7);
    productLine(QStringLiteral("O"), QStringLiteral("S0000021"), QStringLiteral("VNL21"), QStringLiteral("Alder Vinyl Roll"),
                QStringLiteral("TV22"), 4, 4);
    booking({QStringLiteral("TB21"), QStringLiteral("TV21"), QStringLiteral("  T821"), {}, monday, monday.addDays(2), 480, 720,
             {}, QStringLiteral("Lay the lounge\nthen the hall"), QStringLiteral("S0000021"), QStringLiteral("O")});
    booking({QStringLiteral("TB22"), QStringLiteral("TV21"), {}, QStringLiteral("  P821"), monday.addDays(1),
             monday.addDays(1), 420, 450, {}, QStringLiteral("Early prospect")});
    booking({QStringLiteral("TB23"), QStringLiteral("TV22"), QStringLiteral("  T821"), {}, monday.addDays(1),
             monday.addDays(1), 800, 900, {}, QStringLiteral("Vinyl day")});

    auto form = dialog<TfrmScheduleRpt>();
    EXPECT_EQ(form->Writer().ReportWidth, 96);
    // Either list alone can disable OK, so each is emptied and ticked again in turn. Both end with
    // everything ticked, which the report run below relies on.
    for (TKvoADSRptAllListBox *list : {form->rptlbContractor, form->rptAllLbDisciplines}) {
        list->SetAllChecked(false);
        EXPECT_FALSE(form->pnlButtons->OKEnabled()) << "nothing picked";
        list->SetAllChecked(true);
        EXPECT_TRUE(form->pnlButtons->OKEnabled());
    }
    form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(monday.addDays(1));
    form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(monday.addDays(1));
    form->rptOps->CheckBox(1)->setChecked(true);
    form->rptOps->CheckBox(2)->setChecked(true);
    const QString text = reportText(*form);
    // Contractors by company regardless of case: Alder before beech.
    const qsizetype alder = text.indexOf(QStringLiteral("Contractor : Alder Vinyl (Vinyl)"));
    const qsizetype beech = text.indexOf(QStringLiteral("Contractor : beech Layers (Carpet)"));
    ASSERT_GE(alder, 0) << text.toStdString();
    ASSERT_GT(beech, alder);
    // Monday, Tuesday (the prospect's early booking first), Wednesday.
    const QString b = text.mid(beech);
    const qsizetype mon = b.indexOf(QLocale().toString(monday, QStringLiteral("dddd")));
    const qsizetype tueEarly = b.indexOf(QStringLiteral("Nikau Lead"));
    // Finds the first Tuesday heading. Within that day TB22 starts at 420 minutes and TB21 at 480,
    // so the prospect comes first although its booking was added second.
    const qsizetype tue = b.indexOf(QLocale().toString(monday.addDays(1), QStringLiteral("dddd")));
    const qsizetype wed = b.indexOf(QLocale().toString(monday.addDays(2), QStringLiteral("dddd")));
    ASSERT_GE(mon, 0) << b.toStdString();
    EXPECT_LT(mon, tue);
    EXPECT_LT(tue, tueEarly);
    EXPECT_LT(tueEarly, wed);
    // The fourth block is the prospect's booking, which has no document and so no "Order :" line.
    EXPECT_EQ(count(b, QStringLiteral("Order :")), 3) << "three day blocks of the Monday to Wednesday booking";
    EXPECT_EQ(count(b, QStringLiteral("Beech Carpet")), 3);
    EXPECT_EQ(count(b, QStringLiteral("Alder Vinyl Roll")), 0) << "only the contractor's document lines";
    EXPECT_EQ(count(b, QStringLiteral("Work To Do :")), 4);
    EXPECT_EQ(count(b, QStringLiteral("then the hall")), 3) << "the work to do keeps its line breaks";
    // A blank phone prints no "Phone :" line; the prospect's has one.
    EXPECT_EQ(count(b, QStringLiteral("Phone :")), 1) << b.toStdString();
    // Other contractors: the customer's Tuesday vinyl booking; none for the prospect.
    EXPECT_EQ(count(b, QStringLiteral("Other Vinyl : Alder Vinyl")), 1) << b.toStdString();
    EXPECT_GE(form->Writer().PageCount(), 2) << "a page a contractor";

    // One booking per page: a page per day block.
    form->rptOps->CheckBox(0)->setChecked(true);
    form->rptOps->CheckBox(1)->setChecked(false);
    reportText(*form);
    // Four day blocks for beech Layers and one for Alder Vinyl make five pages.
    EXPECT_EQ(form->Writer().PageCount(), 5);

    // By customer: no prospects, customers follow each other, its own title.
    auto byCust = dialog<TfrmScheduleRptByCust>();
    byCust->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(monday.addDays(1));
    byCust->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(monday.addDays(1));
    const QString c = reportText(*byCust);
    EXPECT_TRUE(c.contains(QStringLiteral("Schedule Report (By Customter)"))) << c.toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("Customer : Pohutukawa Place")));
    EXPECT_FALSE(c.contains(QStringLiteral("Nikau Lead")));
    // The party line names the contractor (its label cut to the column).
    EXPECT_EQ(count(c, QStringLiteral("beech Layers (Carpet)")), 3);
    EXPECT_EQ(count(c, QStringLiteral("Alder Vinyl (Vinyl)")), 1);
    EXPECT_EQ(byCust->Writer().PageCount(), 1);
}

// The contractor and customer lists are filtered by the other controls of the dialog, so a pick
// made under an old filter could lie outside the new one. The test therefore checks two things
// together: that a change clears the picks, and that the pick dialog's query then offers exactly
// the matching keys.
TEST_F(SchedulerReports, TheSchedulesPartyPickOffersOnlyTheChosenAreaAndDisciplinesAndAChangeDropsThePicks)
{
    // The apostrophe in "O'Neil Bay" is deliberate: an area name has to be quoted properly
    // wherever it enters the pick list's SQL. The areas are added before the dialog is made
    // because choose can only select a key that the combo lists.
    for (const char *area : {"O'Neil Bay", "Kowhai Rise"})
        con->execute(QStringLiteral("INSERT INTO Area (ZIP) VALUES (:Z)"), {{QStringLiteral("Z"), QString::fromLatin1(area)}});
    contractor(QStringLiteral("TV31"), QStringLiteral("Bay Carpets"), QStringLiteral("Carpet"));
    contractor(QStringLiteral("TV32"), QStringLiteral("Bay Vinyl"), QStringLiteral("Vinyl"));
    contractor(QStringLiteral("TV33"), QStringLiteral("Rise Carpets"), QStringLiteral("Carpet"));
    contractor(QStringLiteral("TV34"), QStringLiteral("Rise Tiles"), QStringLiteral("Tiling Q"));
    // contractor() writes no Zip, so the area is set here, two contractors in each.
    for (const auto &[id, zip] : {std::pair{"TV31", "O'Neil Bay"}, std::pair{"TV32", "O'Neil Bay"},
                                  std::pair{"TV33", "Kowhai Rise"}, std::pair{"TV34", "Kowhai Rise"}})
        con->execute(QStringLiteral("UPDATE Vend SET Zip = :Z WHERE ID = :I"),
                     {{QStringLiteral("Z"), QString::fromLatin1(zip)}, {QStringLiteral("I"), QString::fromLatin1(id)}});
    person("Cust", QStringLiteral("  T831"), QStringLiteral("Bay Customer"), QString());
    person("Cust", QStringLiteral("  T832"), QStringLiteral("Rise Customer"), QString());
    // person() leaves Inactive unset, so it is given a definite FALSE. The doubled quote is the
    // SQL form of one apostrophe, and the ID keeps its two leading blanks.
    con->execute(QStringLiteral("UPDATE Cust SET Zip = 'O''Neil Bay', Inactive = FALSE WHERE ID = '  T831'"));
    con->execute(QStringLiteral("UPDATE Cust SET Zip = 'Kowhai Rise', Inactive = FALSE WHERE ID = '  T832'"));

    // An empty key means all areas. Otherwise "All" is switched off first and the item with that
    // key selected. A key the combo lacks would select nothing and raise no error here.
    const auto choose = [](TKvoRptAllCmb &combo, const QString &key) {
        combo.SetAllChecked(key.isEmpty());
        for (int i = 0; i < combo.GetCount(); ++i)
            if (combo.GetItem(i)->Key == key)
                combo.SetItemIndex(i);
    };
    // The keys the pick dialog lists, in its order.
    const auto offered = [](TKvoADSRptAllListBox &list, const QString &find = {}) {
        auto pick = picklists::TDocPickBase::Create<reportcontrols::TfrmKvoADSRptAllListPick>(list);
        pick->edFind->setText(find);
        pick->CallSetSQL();
        QStringList keys;
        for (pick->qryList_->first(); !pick->qryList_->eof(); pick->qryList_->next())
            keys << pick->qryList_->fieldByName(list.KeyField()).asString().trimmed();
        return keys;
    };

    auto form = dialog<TfrmScheduleRpt>();
    struct Case {
        const char *area;
        QStringList disciplines;
        QString find;
        QStringList keys;
    };
    // Area, disciplines and search text must all hold at once. In the last case the area and both
    // disciplines allow TV33 and TV34, and "rise c" keeps Rise Carpets but not Rise Tiles,
    // regardless of case. The third case has no area limit and relies on the unusual discipline
    // "Tiling Q" to single out TV34.
    const Case cases[] = {
        {"O'Neil Bay", {}, {}, {QStringLiteral("TV31"), QStringLiteral("TV32")}},
        {"O'Neil Bay", {QStringLiteral("Vinyl")}, {}, {QStringLiteral("TV32")}},
        {"", {QStringLiteral("Tiling Q")}, {}, {QStringLiteral("TV34")}},
        {"Kowhai Rise", {QStringLiteral("Carpet"), QStringLiteral("Tiling Q")}, QStringLiteral("rise c"),
         {QStringLiteral("TV33")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.area);
        // Returns to all areas and then plants a picked contractor, so that the area change that
        // follows has something to drop. The order matters: planted before the reset, the pick
        // could already be gone.
        choose(*form->rptcmbAreas, QString());
        form->rptlbContractor->SetAllChecked(false);
        form->rptlbContractor->AddItem(QStringLiteral("Rise Carpets"), QStringLiteral("TV33"));
        if (*c.area) {
            choose(*form->rptcmbAreas, QString::fromLatin1(c.area));
            EXPECT_TRUE(form->rptlbContractor->GetAllChecked()) << "an area change ticks all contractors again";
            EXPECT_EQ(form->rptlbContractor->GetCount(), 0) << "and drops the picked ones";
        }
        // Disciplines of the previous case are removed before the new ones are set, since the list
        // keeps its items from one case to the next.
        form->rptAllLbDisciplines->Clear();
        form->rptAllLbDisciplines->SetAllChecked(c.disciplines.isEmpty());
        for (const QString &d : c.disciplines) {
            // Planted anew for each discipline, because the one added before has already reset the
            // contractors.
            form->rptlbContractor->SetAllChecked(false);
            form->rptlbContractor->AddItem(QStringLiteral("Bay Vinyl"), QStringLiteral("TV32"));
            form->rptAllLbDisciplines->AddItem(d, d);
            EXPECT_TRUE(form->rptlbContractor->GetAllChecked()) << "a discipline change resets the contractors";
        }
        EXPECT_TRUE(form->pnlButtons->OKEnabled());
        EXPECT_EQ(offered(*form->rptlbContractor, c.find), c.keys);
    }

    // By customer: the customer pick follows the customer's area.
    auto byCust = dialog<TfrmScheduleRptByCust>();
    byCust->rptCustomers->SetAllChecked(false);
    byCust->rptCustomers->AddItem(QStringLiteral("Rise Customer"), QStringLiteral("  T832"));
    EXPECT_FALSE(byCust->rptCustomers->GetAllChecked());
    choose(*byCust->rptcmbAreas, QStringLiteral("O'Neil Bay"));
    EXPECT_TRUE(byCust->rptCustomers->GetAllChecked());
    EXPECT_EQ(byCust->rptCustomers->GetCount(), 0);
    EXPECT_EQ(offered(*byCust->rptCustomers), QStringList{QStringLiteral("T831")});
    // A second change without any picks shows that the list is filtered by the area chosen now and
    // not by the first one.
    choose(*byCust->rptcmbAreas, QStringLiteral("Kowhai Rise"));
    EXPECT_EQ(offered(*byCust->rptCustomers), QStringList{QStringLiteral("T832")});
}

// Runs three dialogs through the same steps by way of their QActions, the path that buttons and
// shortcuts share. Refusals are collected by a handler set for this test, so a refused OK can be
// examined instead of being shown to a user.
TEST_F(SchedulerReports, TheSchedulesAndNoStockDialogsRunOKCancelAndPickThroughTheirActions)
{
    std::vector<EZarnException> refusals;
    const ZarnExceptionHandler kept = SetShowZarnExceptionHandler([&](const EZarnException &e) { refusals.push_back(e); });
    // make builds a fresh form for each case. list may return null, which skips the check that an
    // empty list disables OK, as for the no stock report.
    struct Case {
        const char *unit;
        std::function<std::unique_ptr<TZarnReportUnit>()> make;
        std::function<TKvoADSRptAllListBox *(TZarnReportUnit &)> list; // one that rules OK, or none
    };
    // The casts inside list are unchecked and hold because each function is only given the form
    // that make of the same row has built.
    const Case cases[] = {
        {"schedule", [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmScheduleRpt>()); },
         [](TZarnReportUnit &f) { return static_cast<TfrmScheduleRpt &>(f).rptlbContractor; }},
        {"schedule by customer", [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmScheduleRptByCust>()); },
         [](TZarnReportUnit &f) { return static_cast<TfrmScheduleRptByCust &>(f).rptCustomers; }},
        {"no stock", [&] { return std::unique_ptr<TZarnReportUnit>(dialog<TfrmSDNoStockRpt>()); },
         [](TZarnReportUnit &) { return static_cast<TKvoADSRptAllListBox *>(nullptr); }},
    };
    const QDate day(2026, 6, 16);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        auto form = c.make();
        // The actions are found by object name, so renaming one in a dialog breaks this test.
        QAction *ok = form->findChild<QAction *>(QStringLiteral("actOK"));
        QAction *cancel = form->findChild<QAction *>(QStringLiteral("actCancel"));
        QAction *pick = form->findChild<QAction *>(QStringLiteral("actPick"));
        ASSERT_TRUE(ok && cancel && pick);
        EXPECT_TRUE(form->actions().contains(ok));
        EXPECT_EQ(ok->text(), form->pnlButtons->bbnOK->text());
        EXPECT_EQ(pick->text(), form->pnlButtons->bbnPick->text());
        EXPECT_TRUE(ok->isEnabled());
        if (TKvoADSRptAllListBox *list = c.list(*form)) {
            list->SetAllChecked(false);
            EXPECT_FALSE(ok->isEnabled()) << "nothing picked";
            list->SetAllChecked(true);
            EXPECT_TRUE(ok->isEnabled());
        }
        // The pick state is set directly, so the test does not depend on a window having the
        // keyboard focus.
        form->pnlButtons->SetPick(true);
        EXPECT_TRUE(pick->isEnabled());
        form->pnlButtons->SetPick(false);
        EXPECT_FALSE(pick->isEnabled()) << "only while a date edit or list has the focus";

        // OK refuses an end before the start (the by-customer schedule checks no dates).
        const bool checks = std::string(c.unit) != "schedule by customer";
        refusals.clear();
        // Cleared before each trigger, or an Accepted left by an earlier one would pass for the
        // result of this one.
        form->setResult(0);
        // The range from 16 to 15 June is put into both the parameter table and the edits, so OK
        // meets the same wrong range in either place.
        form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(day);
        form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(day.addDays(-1));
        form->rptDateRange->edStart->setText(day.toString(form->rptDateRange->EditFormat()));
        form->rptDateRange->edEnd->setText(day.addDays(-1).toString(form->rptDateRange->EditFormat()));
        ok->trigger();
        if (checks) {
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0].number(), 6007);
            EXPECT_EQ(refusals[0].inserted(), (QList<int>{4, 4}));
            EXPECT_NE(form->result(), QDialog::Accepted) << "the dialog stays open";
        } else {
            EXPECT_TRUE(refusals.empty());
            EXPECT_EQ(form->result(), QDialog::Accepted);
        }
        form->setResult(0);
        // Only the end edit is corrected, to the same day as the start. OK must accept that, so a
        // range of a single day is valid.
        form->rptDateRange->edEnd->setText(day.toString(form->rptDateRange->EditFormat()));
        ok->trigger();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        form->setResult(0);
        cancel->trigger();
        EXPECT_EQ(form->result(), QDialog::Rejected);
    }
    // Puts back the handler kept at the start. The one set here refers to refusals, a local that
    // ends with this test.
    SetShowZarnExceptionHandler(kept);
}

// Two reports share the rows but use the range differently. Uninvoiced takes TB34, which runs from
// 3 to 9 July around the tested 6 July, while the no stock report leaves it out because it began
// earlier.
TEST_F(SchedulerReports, UninvoicedTakesOrdersOrAlsoInvoicesAndNoStockTakesShortLinesOfBookingsBegunInRange)
{
    const QDate day(2026, 7, 6);
    contractor(QStringLiteral("TV31"), QStringLiteral("Kowhai Carpets"), QStringLiteral("Carpet"));
    person("Cust", QStringLiteral("  T831"), QStringLiteral("Harakeke Ltd"), QString());
    // 100 plus a tax of 15 gives the 115.00 expected on the order's line.
    document(QStringLiteral("O"), QStringLiteral("S0000031"), QStringLiteral("  T831"), 100,
             {{QStringLiteral("FEDTAX"), money(15)}, {QStringLiteral("SHIPTO2"), QStringLiteral("31 Flax Rd")}});
    document(QStringLiteral("I"), QStringLiteral("S0000032"), QStringLiteral("  T831"), 200, {{QStringLiteral("POSTED"), true}});
    document(QStringLiteral("Q"), QStringLiteral("S0000033"), QStringLiteral("  T831"), 300);
    booking({QStringLiteral("TB31"), QStringLiteral("TV31"), QStringLiteral("  T831"), {}, day, day, 480, 540, {}, {},
             QStringLiteral("S0000031"), QStringLiteral("O")});
    booking({QStringLiteral("TB32"), QStringLiteral("TV31"), QStringLiteral("  T831"), {}, day, day.addDays(1), 480, 540, {},
             {}, QStringLiteral("S0000032"), QStringLiteral("I")});
    booking({QStringLiteral("TB33"), QStringLiteral("TV31"), QStringLiteral("  T831"), {}, day, day, 480, 540, {}, {},
             QStringLiteral("S0000033"), QStringLiteral("Q")});
    // No document is made for S0000034, and its line is still expected in the uninvoiced list, so
    // a booking does not vanish because its document is not found.
    booking({QStringLiteral("TB34"), QStringLiteral("TV31"), QStringLiteral("  T831"), {}, day.addDays(-3), day.addDays(3),
             480, 540, {}, {}, QStringLiteral("S0000034"), QStringLiteral("O")});

    auto un = dialog<TfrmUnInvociesBookings>();
    EXPECT_EQ(un->Writer().ReportWidth, 133);
    // OK wants all disciplines or a picked one; the pick leaves out the installers.
    EXPECT_TRUE(un->pnlButtons->OKEnabled());
    // OK is disabled while "All" is off and nothing is picked, and one discipline enables it
    // again. The list is then cleared and "All" restored so that the runs below are not limited.
    un->rptDisciplines->SetAllChecked(false);
    EXPECT_FALSE(un->pnlButtons->OKEnabled());
    un->rptDisciplines->AddItem(QStringLiteral("Carpet"), QStringLiteral("Carpet"));
    EXPECT_TRUE(un->pnlButtons->OKEnabled());
    un->rptDisciplines->Clear();
    un->rptDisciplines->SetAllChecked(true);
    EXPECT_TRUE(un->pnlButtons->OKEnabled());
    un->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(day);
    un->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(day);
    const QString orders = reportText(*un);
    EXPECT_TRUE(orders.contains(QStringLiteral("Discipline : Carpet"))) << orders.toStdString();
    EXPECT_TRUE(orders.contains(QStringLiteral("Contractor : TV31 - Kowhai Carpets")));
    ASSERT_EQ(linesWith(orders, QStringLiteral("S0000031")).size(), 1);
    EXPECT_TRUE(linesWith(orders, QStringLiteral("S0000031"))[0].contains(QStringLiteral("115.00")));
    EXPECT_TRUE(linesWith(orders, QStringLiteral("S0000031"))[0].contains(QStringLiteral("31 Flax Rd")));
    EXPECT_EQ(linesWith(orders, QStringLiteral("S0000034")).size(), 1) << "the whole-range booking";
    EXPECT_TRUE(linesWith(orders, QStringLiteral("S0000032")).isEmpty());
    EXPECT_TRUE(linesWith(orders, QStringLiteral("S0000033")).isEmpty());
    // The second choice adds the invoice to the orders, marked with "*". The quote S0000033 is
    // left out under both choices.
    un->rptShow->SetItemIndex(1);
    const QString all = reportText(*un);
    EXPECT_EQ(linesWith(all, QStringLiteral("S0000032")).size(), 1) << all.toStdString();
    EXPECT_TRUE(linesWith(all, QStringLiteral("S0000032"))[0].contains(QStringLiteral("*")));
    EXPECT_TRUE(linesWith(all, QStringLiteral("S0000033")).isEmpty());

    // STSHORT has 1 on hand for lines of 2 and is reported; STENOUGH has 4 for lines of 4 and is
    // not, so an exact match counts as enough. RLLOOP is expected despite 100 on hand for lines of
    // 3, so for that item the total on hand does not decide.
    item(QStringLiteral("RLLOOP"), 0, 100, true);
    item(QStringLiteral("STSHORT"), 5, 1, false);
    item(QStringLiteral("STENOUGH"), 5, 4, false);
    for (const char *number : {"S0000031", "S0000032", "S0000034"}) {
        // A document is known by type and number together, so the lines of S0000032 must carry the
        // invoice type that its booking has.
        const QString type = QLatin1String(number) == QLatin1String("S0000032") ? QStringLiteral("I") : QStringLiteral("O");
        productLine(type, QLatin1String(number), QStringLiteral("RLLOOP"), QStringLiteral("Loop Pile"),
                    QStringLiteral("TV31"), 3, 3);
        productLine(type, QLatin1String(number), QStringLiteral("STSHORT"), QStringLiteral("Short Stock"),
                    QStringLiteral("TV31"), 2, 2);
        productLine(type, QLatin1String(number), QStringLiteral("STENOUGH"), QStringLiteral("Enough Stock"),
                    QStringLiteral("TV31"), 4, 4);
    }
    auto ns = dialog<TfrmSDNoStockRpt>();
    EXPECT_EQ(ns->Writer().ReportWidth, 137);
    ns->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(day);
    ns->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(day);
    const QString stock = reportText(*ns);
    // Start and end are the same day, and the heading then names it once, in the locale's long
    // format.
    EXPECT_EQ(count(stock, QStringLiteral("Bookings starting on %1.").arg(QLocale().toString(day, QLocale::LongFormat))), 1)
        << stock.toStdString();
    // Two, for S0000031 and S0000032, whose bookings begin on 6 July.
    EXPECT_EQ(count(stock, QStringLiteral("Loop Pile")), 2);
    EXPECT_EQ(count(stock, QStringLiteral("Short Stock")), 2);
    EXPECT_EQ(count(stock, QStringLiteral("Enough Stock")), 0);
    EXPECT_FALSE(stock.contains(QStringLiteral("S0000034"))) << "begun before the range";
    // Each document's first line is full, its further lines item and description only.
    const QStringList shortLines = linesWith(stock, QStringLiteral("Short Stock"));
    ASSERT_EQ(shortLines.size(), 2);
    // Loop Pile, added first, takes the full line of each document. Short Stock comes second and
    // so lacks the contractor, which leaves the two lines with "Kowhai Carpets" checked below, one
    // a document.
    EXPECT_FALSE(shortLines[0].contains(QStringLiteral("Kowhai"))) << shortLines[0].toStdString();
    EXPECT_EQ(linesWith(stock, QStringLiteral("Kowhai Carpets")).size(), 2);
}

// Runs the details sheet as an unattended job does: no dialog is handled by the test, the PDF goes
// out by mail to a local sink, and the sheet is read back from the attachment it received.
TEST_F(SchedulerReports, TheUnattendedDetailsTwinMailsTomorrowsSheetAndAnswersOK)
{
    // Taken from the clock, because the run is given no day and must fall back on the sheet's own
    // default, tomorrow. A fixed date would find no booking.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    contractor(QStringLiteral("TV41"), QStringLiteral("Tomorrow Layers"), QStringLiteral("Carpet"));
    person("Cust", QStringLiteral("  T841"), QStringLiteral("Miro Mansions"), QString());
    document(QStringLiteral("O"), QStringLiteral("S0000041"), QStringLiteral("  T841"), 100,
             {{QStringLiteral("SHIPTO1"), QStringLiteral("Site 41")}});
    item(QStringLiteral("CPT41"), 0, 0, true);
    productLine(QStringLiteral("O"), QStringLiteral("S0000041"), QStringLiteral("CPT41"), QStringLiteral("Miro Twist"),
                QStringLiteral("TV41"), 8, 6);
    booking({QStringLiteral("TB41"), QStringLiteral("TV41"), QStringLiteral("  T841"), {}, tomorrow, tomorrow, 480, 600, {},
             {}, QStringLiteral("S0000041"), QStringLiteral("O")});
    SmtpSink sink;
    ASSERT_TRUE(sink.error().isEmpty());
    const TDirectEmailInfo mail = mailTo(sink.host());
    QString error;
    {
        // Left without answers on purpose. The empty record afterwards proves that the run asked
        // and showed nothing, which matters where nobody is there to answer.
        ui::ScopedScriptedPrompter script; // nothing may be shown
        EXPECT_EQ(TfrmBookingSheetRpt::RunDetailsReport(con, nullptr, QStringLiteral("ADMIN"), {}, mail, error),
                  TReportResults::rrOK)
            << error.toStdString();
        EXPECT_TRUE(script->records().isEmpty());
    }
    // Fixes the number itself, so that reordering the enumeration is noticed here.
    EXPECT_EQ(int(TReportResults::rrOK), 1);
    const QJsonObject m = sink.message(1);
    // Checked before the attachment is opened, so a mail that never arrived fails plainly and not
    // as an unreadable PDF.
    ASSERT_FALSE(m.isEmpty());
    const QString text = pdfText(m[QStringLiteral("attachments")].toArray().at(0)[QStringLiteral("path")].toString());
    EXPECT_TRUE(text.contains(QStringLiteral("Site 41"))) << text.toStdString();
    ASSERT_EQ(linesWith(text, QStringLiteral("Miro Twist")).size(), 1) << "the details mode";
    // 6.00 is the shipped quantity of the line, not the 8 ordered.
    EXPECT_TRUE(linesWith(text, QStringLiteral("Miro Twist"))[0].contains(QStringLiteral("6.00")));
}

// Guards the layout: each named control must exist, be visible and end inside its dialog. A
// picture of each dialog is saved as well for a person to look at.
TEST_F(SchedulerReports, TheBookingSheetAndScheduleDialogsShowTheirControlsWhenRendered)
{
    auto sheet = dialog<TfrmBookingSheetRpt>(true);
    auto schedule = dialog<TfrmScheduleRpt>();
    struct Case {
        // Not owning. The two forms are held by the pointers above, which outlive the table.
        QDialog *form;
        const char *file, *caption;
        QStringList controls;
    };
    const Case cases[] = {
        {sheet.get(), "booking-sheet.png", "Booking Sheet", {"gbDate", "rptShowing", "rptcmbDisciplines"}},
        {schedule.get(), "schedule.png", "Schedule Report",
         {"rptDateRange", "rptcmbAreas", "rptAllLbDisciplines", "rptlbContractor", "rptOps"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        c.form->show();
        // Lets the show and layout events run first. Before that the controls may not have their
        // final sizes, and the position check below would mean nothing.
        QCoreApplication::processEvents();
        EXPECT_EQ(c.form->windowTitle(), QLatin1String(c.caption));
        for (const QString &name : c.controls) {
            auto *w = c.form->findChild<QWidget *>(name);
            ASSERT_TRUE(w) << name.toStdString();
            EXPECT_TRUE(w->isVisible()) << name.toStdString();
            // The control's lower right corner is translated into the dialog's coordinates, so a
            // control cut off at the right or bottom edge fails even though Qt still calls it
            // visible.
            EXPECT_TRUE(c.form->rect().contains(w->mapTo(c.form, w->rect().bottomRight()))) << name.toStdString();
        }
        EXPECT_TRUE(c.form->grab().save(QDir(artifactDir()).filePath(QLatin1String(c.file))));
        c.form->hide();
    }
}

} // namespace
