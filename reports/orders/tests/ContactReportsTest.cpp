// The Contact Management program's sample reports on the demonstration
// shop, their reports read back from the PDF they make.
#include "ReportUnitTest.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reports/ContactReports.h"
#include "zarn/reports/ZarnReports.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRegularExpression>
#include <functional>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Runs seven contact report dialogs against a database, turns each report into text with
// reportText and checks the lines that come back. SetUp empties SAMPLEIO, and the loan tests fill
// it again through borrower, sampleItem and lend, mostly by way of lendTheShop. The tests on other
// tables clear or reset those tables themselves before they insert rows. The dialogs work on the
// same connection as the fixture, so a report reads the rows a test has just written, and daysOut
// sees what a report stores. Dates and names are chosen so that each check can tell one row or
// rule from its neighbour.
class ContactReports : public ReportUnitTest {
protected:
    void SetUp() override
    {
        // The connection is inherited, not made in this class, so the base set-up must run before
        // the statement that uses it.
        ReportUnitTest::SetUp();
        // Many checks expect exactly one line, heading or page. Loans already in the table would
        // add to those counts, so each test starts with none.
        con->execute(QStringLiteral("DELETE FROM SAMPLEIO"));
    }

    // Makes a dialog of the given type for the user ADMIN without an owner. The returned pointer
    // is its owner, so the dialog goes when the test ends.
    template <typename Form>
    std::unique_ptr<Form> dialog()
    {
        return TZarnReportBase::Create<Form>(con, nullptr, QStringLiteral("ADMIN"));
    }

    // A borrower in Cust or Prospect with its own type.
    void borrower(const char *table, const QString &id, const QString &company, const QString &type,
                  const QString &addr2 = {}, const QString &phone = QStringLiteral("03 555 0101"))
    {
        // A table name can't be bound as a parameter, so it is put into the text, while every
        // value that varies is bound. The statement serves both tables because both have these
        // columns.
        con->execute(QStringLiteral("INSERT INTO %1 (ID, Company, BusRes, Addr1, Addr2, City, Phone, CustType) "
                                    "VALUES (:ID, :C, TRUE, '1 High St', :A2, 'Tarrow', :P, :T)")
                         .arg(QLatin1String(table)),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("C"), company},
                      {QStringLiteral("A2"), addr2},
                      {QStringLiteral("P"), phone},
                      {QStringLiteral("T"), type}});
    }

    void sampleItem(const QString &item, const QString &cls, const QString &classDesc, const QString &family)
    {
        // Several items may share a class, so the class row is added only when no row has its code
        // yet. The description is therefore taken from the first call for a class; a later one
        // with another text changes nothing.
        if (!con->scalar(QStringLiteral("SELECT COUNT(*) FROM ItemClass WHERE Class = :C"), {{QStringLiteral("C"), cls}})
                 .toInt())
            con->execute(QStringLiteral("INSERT INTO ItemClass (Class, ClassDesc) VALUES (:C, :D)"),
                         {{QStringLiteral("C"), cls}, {QStringLiteral("D"), classDesc}});
        con->execute(QStringLiteral("INSERT INTO Item (Item, Type, [Desc], Class, SortKey) VALUES (:I, 2, :I, :C, :F)"),
                     {{QStringLiteral("I"), item}, {QStringLiteral("C"), cls}, {QStringLiteral("F"), family}});
    }

    // One loan, filled by position in the order of the fields. The tests fill either cust or
    // prospect and leave the other empty. An invalid due date stands for a loan without one, and
    // the price is a QVariant so that a null can be passed.
    struct Loan {
        QString cust, prospect, item, desc, salesman;
        QDate out, due;
        QVariant price;
        QString appro = {};
    };
    // Inserts one loan and returns the highest RecordID in the table, which is the new row's as
    // long as the numbers rise.
    qint64 lend(const Loan &l)
    {
        // A loan has either a customer or a prospect, so the empty one of the two is written as
        // NULL and not as an empty string.
        const auto orNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        // DaysOut starts at 0 whatever the loan date is. A loan lent yesterday that later holds 1
        // has therefore been refreshed by the report and did not get that value here.
        con->execute(QStringLiteral("INSERT INTO SAMPLEIO (ID, ProspectID, Item, [Desc], DateOut, Due, Salesman, Price, "
                                    "ApproDockt, DaysOut) VALUES (:C, :P, :I, :D, :O, :U, :S, :R, :A, 0)"),
                     {{QStringLiteral("C"), orNull(l.cust)},
                      {QStringLiteral("P"), orNull(l.prospect)},
                      {QStringLiteral("I"), l.item},
                      {QStringLiteral("D"), l.desc},
                      {QStringLiteral("O"), l.out},
                      {QStringLiteral("U"), l.due.isValid() ? QVariant(l.due) : QVariant(QMetaType::fromType<QDate>())},
                      {QStringLiteral("S"), l.salesman},
                      {QStringLiteral("R"), l.price},
                      {QStringLiteral("A"), l.appro}});
        return con->scalar(QStringLiteral("SELECT MAX(RecordID) FROM SAMPLEIO")).toLongLong();
    }

    // Takes a snapshot of every loan's stored days out. It is keyed by RecordID, so two snapshots
    // compare equal only if the same rows hold the same values, whatever order the database
    // returns them in.
    QMap<qint64, double> daysOut()
    {
        QMap<qint64, double> m;
        db::Query q(con, QStringLiteral("SELECT RecordID, DaysOut FROM SAMPLEIO"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            m.insert(q[QStringLiteral("RecordID")].asInteger(), q[QStringLiteral("DaysOut")].asFloat());
        q.close();
        return m;
    }

    // Two salespersons' loans: to a customer and to a prospect, due today,
    // tomorrow and never, one without a price, one class with nothing due.
    void lendTheShop()
    {
        // All loan dates are counted from the current day, so the days out are known in advance:
        // lent on today - 1 gives 1, lent on today - 5 gives 5.
        const QDate today = QDate::currentDate();
        // IDs are padded on the left to six characters, here two blanks and "S901". The reports
        // are searched for the ID without the padding.
        borrower("Cust", QStringLiteral("  S901"), QStringLiteral("Kauri Homes"), QStringLiteral("R"));
        // The prospect differs from the customer in type (T against R), second address line and
        // phone, so a test can see which table a printed or filtered value came from.
        borrower("Prospect", QStringLiteral("  S902"), QStringLiteral("Totara Prospect"), QStringLiteral("T"),
                 QStringLiteral("Unit 2"), QStringLiteral("03 555 0202"));
        sampleItem(QStringLiteral("SMPWOOL"), QStringLiteral("SW"), QStringLiteral("Wool Samples"), QStringLiteral("Wools"));
        sampleItem(QStringLiteral("SMPVINYL"), QStringLiteral("SV"), QStringLiteral("Vinyl Samples"), QStringLiteral("Vinyls"));
        // The edge of "overdue": a loan due today already counts, so this one must stay when only
        // overdue loans are listed.
        lend({QStringLiteral("  S901"), {}, QStringLiteral("SMPWOOL"), QStringLiteral("Due Today Board"),
              QStringLiteral("ANNA"), today.addDays(-1), today, money(12.5)});
        // The other side of that edge. A loan due tomorrow is the nearest one that must be left
        // out of an overdue listing.
        lend({QStringLiteral("  S901"), {}, QStringLiteral("SMPWOOL"), QStringLiteral("Due Tomorrow Board"),
              QStringLiteral("ANNA"), today.addDays(-3), today.addDays(1), money(8)});
        // No due date and no price, both bound as typed nulls. In an overdue listing the missing
        // date counts as overdue, and the missing price prints as "(N/A)".
        lend({{}, QStringLiteral("  S902"), QStringLiteral("SMPWOOL"), QStringLiteral("Undated Board"),
              QStringLiteral("ANNA"), today.addDays(-5), QDate(), QVariant(QMetaType::fromType<double>())});
        // ANNA's single vinyl loan, due in nine days. With overdue loans only it disappears and
        // leaves her vinyl class empty, which is the case the heading check needs.
        lend({QStringLiteral("  S901"), {}, QStringLiteral("SMPVINYL"), QStringLiteral("Later Vinyl Board"),
              QStringLiteral("ANNA"), today.addDays(-2), today.addDays(9), money(4)});
        // A second salesperson gives the page-per-salesperson option something to separate. This
        // is also the last loan inserted and the one with an approval number.
        lend({{}, QStringLiteral("  S902"), QStringLiteral("SMPVINYL"), QStringLiteral("Bruce Vinyl Board"),
              QStringLiteral("BRUCE"), today.addDays(-4), today.addDays(-1), money(6), QStringLiteral("A0000007")});
    }
};

TEST_F(ContactReports, InstallingTheUnitsRegistersBothSampleReportsUnderContactManagement)
{
    // Registrations are shared by the whole process. Clearing them first means that an entry found
    // below comes from InstallReportUnits, and clearing them again at the end leaves nothing for
    // later tests.
    ClearReportRegistrations();
    InstallReportUnits();
    // The first text is the name a report is registered under, which need not be its window title:
    // "Lead Details" opens a dialog titled "Lead Detail Report".
    const std::pair<const char *, const char *> cases[] = {{"Samples Due Back Report", "TfrmSamplesRpt"},
                                                           {"Samples Out", "TfrmSamplesOutRpt"},
                                                           {"Pending Messages Report", "TfrmPendRpt"},
                                                           {"Prospect Master List", "TfrmProspectRpt"},
                                                           {"Lead Details", "TfrmLeadDetailsRpt"},
                                                           {"Converted Prospects", "TfrmConvertedCustomers"},
                                                           {"Customers Created Report", "TfrmCustCreateRpt"}};
    for (const auto &[name, dialogClass] : cases) {
        SCOPED_TRACE(name);
        const auto entry = FindReportEntry(QLatin1String(name));
        // A missing entry or form must stop the test here, because the next lines read through
        // both.
        ASSERT_TRUE(entry && entry->DataForm);
        EXPECT_EQ(entry->DataForm->ClassName, QLatin1String(dialogClass));
        EXPECT_EQ(entry->ReportCat, TZarnReportCat::rcCM);
    }
    TDefaultList due;
    TfrmSamplesRpt::GetReportDefaults(due);
    QStringList names;
    for (int i = 0; i < due.Count(); ++i)
        names << due.List(i).Name;
    // The lists are compared in order, so moving a default fails this check just as dropping one
    // does.
    EXPECT_EQ(names, (QStringList{QStringLiteral("rptSalesPerson"), QStringLiteral("rptItemClass"),
                                  QStringLiteral("rptCustomerTypes"), QStringLiteral("cmbOptions"),
                                  QStringLiteral("rptrgOrder")}));
    TDefaultList out;
    TfrmSamplesOutRpt::GetReportDefaults(out);
    ASSERT_EQ(out.Count(), 1);
    // The cast is not checked at run time, so entry 0 has to be a TDefaultItemAllPick. The
    // grouping offers a family once although many items can share it.
    EXPECT_EQ(static_cast<TDefaultItemAllPick &>(out.List(0)).GroupBySQL, QStringLiteral("GROUP BY SORTKEY"));
    TDefaultList pending;
    TfrmPendRpt::GetReportDefaults(pending);
    ASSERT_EQ(pending.Count(), 5);
    EXPECT_EQ(pending.List(4).Name, QStringLiteral("rptFrom"));
    EXPECT_EQ(pending.List(4).Caption, QStringLiteral("Form")) << "the sender's caption is kept as the form has it";
    ClearReportRegistrations();
}

TEST_F(ContactReports, SamplesDueBackListsOverdueLoansWithFreshDaysOutAndKeepsEveryClassHeading)
{
    lendTheShop();
    auto form = dialog<TfrmSamplesRpt>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Samples Due Back Report"));
    EXPECT_EQ(form->Writer().ReportWidth, 155);
    // The boxes are addressed by position from here on: 0 lists overdue loans only, 1 starts a
    // page for each salesperson. Changing their order would make the tests tick the wrong one.
    ASSERT_EQ(form->cmbOptions->Count(), 2);
    EXPECT_EQ(form->cmbOptions->CheckBox(1)->text(), QStringLiteral("One Sales Person per page"));

    struct Case {
        const char *name;
        bool overdueOnly;
        QStringList shown, hidden;
    };
    // The first case lists all five loans. The second keeps three, and the two it hides are due
    // one and nine days from now.
    const Case cases[] = {
        {"every loan",
         false,
         {QStringLiteral("Due Today Board"), QStringLiteral("Due Tomorrow Board"), QStringLiteral("Undated Board"),
          QStringLiteral("Later Vinyl Board"), QStringLiteral("Bruce Vinyl Board")},
         {}},
        {"overdue only: due today and undated are overdue, tomorrow is not",
         true,
         {QStringLiteral("Due Today Board"), QStringLiteral("Undated Board"), QStringLiteral("Bruce Vinyl Board")},
         {QStringLiteral("Due Tomorrow Board"), QStringLiteral("Later Vinyl Board")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->cmbOptions->CheckBox(0)->setChecked(c.overdueOnly);
        const QString text = reportText(*form);
        // Exactly one line is expected per loan, so a join that returns a loan twice fails as
        // surely as one that loses it.
        for (const QString &s : c.shown)
            EXPECT_EQ(linesWith(text, s).size(), 1) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.hidden)
            EXPECT_TRUE(linesWith(text, s).isEmpty()) << s.toStdString();
        // The vinyl class of ANNA has nothing due, yet its heading stays.
        EXPECT_EQ(linesWith(text, QStringLiteral("Class : Vinyl Samples")).size(), 2) << text.toStdString();
        // Both salespersons keep their heading in both cases: ANNA still has the loan due today
        // and the undated one when only overdue loans are listed, and BRUCE's single loan was due
        // yesterday.
        EXPECT_EQ(linesWith(text, QStringLiteral("Sales Person : ANNA")).size(), 1);
        EXPECT_EQ(linesWith(text, QStringLiteral("Sales Person : BRUCE")).size(), 1);
        // Lent yesterday: one day out, printed and stored.
        const QString today = linesWith(text, QStringLiteral("Due Today Board")).value(0);
        // The blank before the digit matters: without it 11 or 21 days would pass as 1.
        EXPECT_TRUE(today.trimmed().endsWith(QStringLiteral(" 1"))) << today.toStdString();
        // A prospect's loan shows the prospect's company and address; no
        // price shows as not applicable.
        const QString undated = linesWith(text, QStringLiteral("Undated Board")).value(0);
        EXPECT_TRUE(undated.contains(QStringLiteral("Totara Prospect"))) << undated.toStdString();
        // Addr1, Addr2 and City are joined with one blank between them, and the second part exists
        // only on the prospect's row.
        EXPECT_TRUE(undated.contains(QStringLiteral("1 High St Unit 2 Tarrow")));
        EXPECT_TRUE(undated.contains(QStringLiteral("(N/A)")));
        EXPECT_TRUE(undated.trimmed().endsWith(QStringLiteral(" 5")));
    }
    // Reads the table and not the printed text: preparing the report also writes the days out back
    // to the loans, and this row went in with 0.
    const double stored = con->scalar(QStringLiteral("SELECT DaysOut FROM SAMPLEIO WHERE [Desc] = 'Due Today Board'"))
                              .toDouble();
    EXPECT_EQ(stored, 1.0);
    // A second preparation gives the same figures.
    const auto before = daysOut();
    // The text is thrown away; the run is made for what it writes. Days must be counted from
    // DateOut each time. If a run added to the stored value, the loan lent yesterday would go from
    // 1 to 2.
    reportText(*form);
    EXPECT_EQ(daysOut(), before);
}

TEST_F(ContactReports, SamplesDueBackFiltersProspectsByTheirOwnTypeAndPagesPerSalesperson)
{
    lendTheShop();
    auto form = dialog<TfrmSamplesRpt>();
    form->rptCustomerTypes->SetAllChecked(false);
    EXPECT_FALSE(form->pnlButtons->OKEnabled()) << "a list in pick mode without entries holds OK back";
    // The entry's caption is "Trade" and its key "T", the type given to the prospect. One picked
    // entry is enough to make OK available again.
    form->rptCustomerTypes->AddItem(QStringLiteral("Trade"), QStringLiteral("T"));
    EXPECT_TRUE(form->pnlButtons->OKEnabled());
    QString text = reportText(*form);
    // Both lines found belong to the prospect S902, whose type T is held in Prospect and not in
    // Cust. A filter that looked at the customer's type alone would lose them.
    EXPECT_EQ(linesWith(text, QStringLiteral("Undated Board")).size(), 1) << text.toStdString();
    EXPECT_EQ(linesWith(text, QStringLiteral("Bruce Vinyl Board")).size(), 1);
    EXPECT_TRUE(linesWith(text, QStringLiteral("Due Today Board")).isEmpty()) << "the customer is of another type";

    form->rptCustomerTypes->SetAllChecked(true);
    // The same five loans fill one page when they run on. With the option set BRUCE starts a page
    // of his own, which makes two.
    for (const bool perPage : {false, true}) {
        SCOPED_TRACE(perPage ? "page per salesperson" : "one run");
        form->cmbOptions->CheckBox(1)->setChecked(perPage);
        reportText(*form);
        EXPECT_EQ(form->Writer().PageCount(), perPage ? 2 : 1);
    }
}

TEST_F(ContactReports, AFailedDaysOutRefreshChangesNoRowAndFailsTheRun)
{
    lendTheShop();
    // The loan with the highest RecordID is the one made to refuse the update, so that the others
    // can already have been changed when the error comes.
    const qint64 last = con->scalar(QStringLiteral("SELECT MAX(RecordID) FROM SAMPLEIO")).toLongLong();
    const auto before = daysOut();
    // The last loan refuses the change, after the others were changed.
    if (con->backend() == db::Backend::PostgreSQL) {
        // PostgreSQL needs a function behind a trigger. RETURN NEW lets the update of every other
        // loan through, and the quoted column name keeps its mixed case, which would otherwise be
        // folded to lower case. The record number is written into the text because the function
        // body takes no bound values.
        con->execDirect(QStringLiteral("CREATE FUNCTION zt_refuse() RETURNS trigger AS $f$ BEGIN IF OLD.%1 = %2 THEN "
                                       "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $f$ LANGUAGE plpgsql")
                            .arg(con->quoteIdent(QStringLiteral("RecordID")))
                            .arg(last),
                        {});
        // FOR EACH ROW is what gives the function an OLD row to compare; a trigger for the whole
        // statement would have none.
        con->execDirect(QStringLiteral("CREATE TRIGGER zt_refuse BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION zt_refuse()")
                            .arg(con->quoteIdent(QStringLiteral("SAMPLEIO"))),
                        {});
    } else {
        // In SQLite, RAISE(ABORT) undoes the current statement but leaves earlier statements of
        // the transaction in place. Loans changed by statements before the refused one go back
        // only if the refresh rolls back, so the comparison of days out below tests that too.
        con->execDirect(QStringLiteral("CREATE TRIGGER zt_refuse BEFORE UPDATE ON SAMPLEIO WHEN OLD.RecordID = %1 "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(last),
                        {});
    }
    auto form = dialog<TfrmSamplesRpt>();
    // As an unattended run: the outcome and the error are kept, not shown.
    form->Writer().SetSilentEmail(true);
    EXPECT_FALSE(form->Writer().DoReport(70, 0));
    // In the silent run the failure is reported three ways: DoReport returns false, Result holds
    // the kind of failure, and ErrorText carries the database's own message.
    EXPECT_EQ(form->Writer().Result, TReportResults::rrErrorMaking);
    EXPECT_TRUE(form->Writer().ErrorText.contains(QStringLiteral("refused"))) << form->Writer().ErrorText.toStdString();
    EXPECT_EQ(form->Writer().LineCount(), 0) << "nothing listed after a failed refresh";
    EXPECT_EQ(daysOut(), before);
    // Run by the user: the run ends with 6005 saying why, and again no row
    // changed.
    auto shown = dialog<TfrmSamplesRpt>();
    // ADD_FAILURE is reached only when DoReport returns normally, so a run that merely answers
    // false here fails the test as well.
    try {
        shown->Writer().DoReport(70, 0);
        ADD_FAILURE() << "the run went on";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6005);
        const QString text = ZarnExceptionDisplayText(e);
        // The display text has to open with the plain sentence and still hold the trigger's word,
        // so the user learns both that the report failed and why.
        EXPECT_TRUE(text.startsWith(QStringLiteral("The report could not be made: "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("refused"))) << text.toStdString();
    }
    // Result is set even though the call ended in an exception, so a caller that catches it can
    // still read the outcome.
    EXPECT_EQ(shown->Writer().Result, TReportResults::rrErrorMaking);
    EXPECT_EQ(daysOut(), before);
    // PostgreSQL names a trigger together with its table, SQLite by itself, hence the added ON
    // part. Without the drop, later updates of that loan would go on being refused.
    con->execDirect(QStringLiteral("DROP TRIGGER zt_refuse") +
                        (con->backend() == db::Backend::PostgreSQL
                             ? QStringLiteral(" ON ") + con->quoteIdent(QStringLiteral("SAMPLEIO"))
                             : QString()),
                    {});
}

TEST_F(ContactReports, SamplesOutListsProspectLoansByTheirOwnIdAndLimitsBothPartsToTheFamily)
{
    lendTheShop();
    // The short date format is a setting of the whole process, so it is kept here and put back at
    // the end. The test uses EXPECT and no ASSERT in between, because an ASSERT would leave the
    // function before the format is restored.
    const QString format = db::shortDateFormat();
    // A format unlike the report's own. The loan date must still print as dd/MM/yyyy, so 5 March
    // 2026 has to read 05/03/2026 and not 03-05-26.
    db::setShortDateFormat(QStringLiteral("MM-dd-yy"));
    auto form = dialog<TfrmSamplesOutRpt>();
    EXPECT_EQ(form->Writer().ReportWidth, 159);
    struct Case {
        const char *name;
        QStringList families;
        QStringList shown, hidden;
    };
    // An empty family list stands for all families. In the vinyl case one customer loan and one
    // prospect loan are shown, and one of each is hidden, so a filter applied to only one of the
    // two kinds is caught.
    const Case cases[] = {
        {"every family", {}, {QStringLiteral("Undated Board"), QStringLiteral("Later Vinyl Board")}, {}},
        {"vinyls only",
         {QStringLiteral("Vinyls")},
         {QStringLiteral("Later Vinyl Board"), QStringLiteral("Bruce Vinyl Board")},
         {QStringLiteral("Undated Board"), QStringLiteral("Due Today Board")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->rptFamilies->SetAllChecked(c.families.isEmpty());
        for (const QString &f : c.families)
            form->rptFamilies->AddItem(f, f);
        const QString text = reportText(*form);
        for (const QString &s : c.shown)
            EXPECT_EQ(linesWith(text, s).size(), 1) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.hidden)
            EXPECT_TRUE(linesWith(text, s).isEmpty()) << s.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(" Appro #")));
        // BRUCE's loan is a vinyl and is listed in both cases, so these checks can stand inside
        // the loop. Its customer ID is NULL, so S902 can only have come from ProspectID.
        const QString bruce = linesWith(text, QStringLiteral("Bruce Vinyl Board")).value(0);
        EXPECT_TRUE(bruce.contains(QStringLiteral("S902"))) << bruce.toStdString();
        EXPECT_TRUE(bruce.contains(QStringLiteral("Totara Prospect")));
        EXPECT_TRUE(bruce.contains(QStringLiteral("03 555 0202")));
        EXPECT_TRUE(bruce.contains(QStringLiteral("A0000007")));
        EXPECT_TRUE(bruce.contains(QDate::currentDate().addDays(-4).toString(QStringLiteral("dd/MM/yyyy"))))
            << bruce.toStdString();
    }
    db::setShortDateFormat(format);
}

TEST_F(ContactReports, SamplesOutPrintsEveryValueAtItsLongestWholeInItsOwnColumn)
{
    // Each value as long as its field holds.
    const QString company = QStringLiteral("Harbourside Apartments Body Corp 12"), phone = QStringLiteral("021 555 0199"),
                  salesman = QStringLiteral("Margaret Wilhelmina Fotheringh"), item = QStringLiteral("HARBOUR-NAVY366"),
                  family = QStringLiteral("Commercial Loop Pile Carpet Tiles 5"),
                  desc = QStringLiteral("Harbour Navy Loop Pile Sample Board"), appro = QStringLiteral("A0012345");
    borrower("Cust", QStringLiteral("S90001"), company, QStringLiteral("R"), {}, phone);
    sampleItem(item, QStringLiteral("SN"), QStringLiteral("Navy Samples"), family);
    // A fixed date, so its printed text is known. Day 30 can't be a month, which makes a swap of
    // day and month visible.
    const QDate out(2026, 11, 30);
    lend({QStringLiteral("S90001"), {}, item, desc, salesman, out, {}, money(5), appro});
    auto form = dialog<TfrmSamplesOutRpt>();
    const QString text = reportText(*form);
    const QStringList lines = text.split(QLatin1Char('\n'));
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size() && first < 0; ++i)
        if (lines[i].contains(QStringLiteral("S90001")))
            first = i;
    ASSERT_GE(first, 0) << text.toStdString();
    // A row may take up to three lines. mid gives fewer when the text ends sooner, so a value that
    // needs a fourth line is not found.
    const QStringList block = lines.mid(first, 3);
    // A value stands whole: its words, in order, over one or more lines of
    // the row, each part starting where the first does and apart from its
    // neighbours by a blank.
    const auto bounded = [](const QString &line, qsizetype at, qsizetype size) {
        // True when the part stands between blanks or the ends of the line. It reads the character
        // before the part, so the caller must first make sure that the part was found.
        return (at == 0 || line[at - 1] == QLatin1Char(' ')) && (at + size == line.size() || line[at + size] == QLatin1Char(' '));
    };
    // Places the words from the given line down, near the given column, and calls itself for the
    // rest; a std::function is used because a lambda held in auto can't name itself. "Harbourside
    // Apartments Body Corp 12" may, for instance, stand as "Harbourside Apartments" with "Body
    // Corp 12" below it.
    std::function<bool(const QStringList &, qsizetype, int)> placed = [&](const QStringList &words, qsizetype column, int line) {
        if (words.isEmpty())
            return true;
        if (line >= block.size())
            return false;
        // The longest part is tried first, then one word fewer each time. If the remaining words
        // don't fit below, the loop goes on with a shorter part, so every way of breaking the
        // value is tried.
        for (qsizetype n = words.size(); n > 0; --n) {
            const QString part = words.mid(0, n).join(QLatin1Char(' '));
            // A part may start up to two characters either side of the column: for column 10,
            // positions 8 to 12 pass. The lower end is held at 0 because indexOf counts a negative
            // start from the end of the string.
            const qsizetype at = block[line].indexOf(part, std::max<qsizetype>(0, column - 2));
            if (at >= 0 && at <= column + 2 && bounded(block[line], at, part.size()) && placed(words.mid(n), at, line + 1))
                return true;
        }
        return false;
    };
    // Starts at -1 so that the first search begins at position 0.
    qsizetype previous = -1;
    for (const QString &value : {QStringLiteral("S90001"), company, phone, salesman, item, family, desc,
                                 QStringLiteral("30/11/2026"), appro}) {
        const QStringList words = value.split(QLatin1Char(' '));
        bool found = false;
        // Its first part on the row's first line, right of the column before.
        for (qsizetype at = block[0].indexOf(words[0], previous + 1); at >= 0 && !found;
             at = block[0].indexOf(words[0], at + 1))
            if (bounded(block[0], at, block[0].indexOf(QLatin1Char(' '), at) < 0 ? block[0].size() - at : block[0].indexOf(QLatin1Char(' '), at) - at)
                && placed(words, at, 0)) {
                found = true;
                // The next value must start to the right of this one, which makes the order of the
                // list above the required order of the columns.
                previous = at;
            }
        EXPECT_TRUE(found) << value.toStdString() << "\n" << block.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ContactReports, PendingMessagesMatchTheRecipientWithoutCaseAndCountANullCompleteAsPending)
{
    con->execute(QStringLiteral("DELETE FROM PENDING"));
    con->execute(QStringLiteral("DELETE FROM NAMES WHERE USERNAME IN ('BOB', 'CAROL')"));
    con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, DISPLAYNM) VALUES ('BOB', 'Bob Builder'), "
                                "('CAROL', 'Carol Counter')"));
    const QDate today = QDate::currentDate();
    // The first of the current month. The test sets no date range, so both this date and today
    // have to fall within the range the form opens with.
    const QDate start(today.year(), today.month(), 1);
    struct Msg {
        const char *to, *from, *action;
        QVariant complete;
        QDate created, completed;
    };
    // A null of type bool. In SQL a comparison of NULL with FALSE is not true, so a plain test for
    // an incomplete message would drop this row; it has to be listed as pending.
    const QVariant none(QMetaType::fromType<bool>());
    const Msg msgs[] = {
        {"BOB", "CAROL", "Null complete message", none, today, {}},
        {"bob", "CAROL", "Older pending message", QVariant(false), start, {}},
        {"CAROL", "BOB", "Completed message", QVariant(true), today, today},
        {"CAROL", "GONE", "Undated message", QVariant(false), {}, {}},
    };
    // Each row gets the completion time 10:30, also the pending ones. A pending line without it
    // therefore shows that the report holds the time back, not that there was none.
    for (const Msg &m : msgs)
        con->execute(QStringLiteral("INSERT INTO PENDING ([TO], [FROM], ACTION, COMPLETE, CREATEDATE, CREATETIME, "
                                    "COMPDATE, COMPTIME, FOLLOWUP) VALUES (:T, :F, :A, :C, :D, '09:15', :E, '10:30', FALSE)"),
                     {{QStringLiteral("T"), QLatin1String(m.to)},
                      {QStringLiteral("F"), QLatin1String(m.from)},
                      {QStringLiteral("A"), QLatin1String(m.action)},
                      {QStringLiteral("C"), m.complete},
                      {QStringLiteral("D"), m.created.isValid() ? QVariant(m.created) : QVariant(QMetaType::fromType<QDate>())},
                      {QStringLiteral("E"), m.completed.isValid() ? QVariant(m.completed) : QVariant(QMetaType::fromType<QDate>())}});
    auto form = dialog<TfrmPendRpt>();
    EXPECT_EQ(form->Writer().ReportWidth, 151);
    QString text = reportText(*form);
    ASSERT_EQ(linesWith(text, QStringLiteral("Null complete message")).size(), 1) << text.toStdString();
    const QString pending = linesWith(text, QStringLiteral("Null complete message"))[0];
    // The messages store user names. The full names can only come from the DISPLAYNM values put
    // into NAMES above.
    EXPECT_TRUE(pending.contains(QStringLiteral("Carol Counter")));
    EXPECT_TRUE(pending.contains(QStringLiteral("Bob Builder")));
    EXPECT_TRUE(pending.contains(db::formatValue(db::FieldType::Date, today, {}) + QStringLiteral(" 09:15"))) << pending.toStdString();
    EXPECT_FALSE(pending.contains(QStringLiteral("10:30"))) << "a pending message has no completion";
    EXPECT_LT(text.indexOf(QStringLiteral("Null complete message")), text.indexOf(QStringLiteral("Older pending message")))
        << "the newest day comes first";
    EXPECT_TRUE(linesWith(text, QStringLiteral("Completed message")).isEmpty());

    // "bob" picked finds both messages to BOB, whatever their case.
    form->rptTo->SetAllChecked(false);
    form->rptTo->SetItemIndex(form->rptTo->AddItem(QStringLiteral("bob"), QStringLiteral("bob")));
    // Makes sure that the picked key is still in lower case. If the list turned it into "BOB", the
    // search below would no longer test a difference in case.
    ASSERT_EQ(form->rptTo->GetKey(), QStringLiteral("bob"));
    text = reportText(*form);
    EXPECT_EQ(linesWith(text, QStringLiteral("Null complete message")).size(), 1) << text.toStdString();
    EXPECT_EQ(linesWith(text, QStringLiteral("Older pending message")).size(), 1);
    // The completed message is addressed to CAROL, so the pick of "bob" has to go before the next
    // part looks for it.
    form->rptTo->SetAllChecked(true);

    // Entry 0 turns the listing round: the completed message appears with its time, and the
    // pending one is gone.
    form->rptStatus->SetItemIndex(0);
    text = reportText(*form);
    ASSERT_EQ(linesWith(text, QStringLiteral("Completed message")).size(), 1) << text.toStdString();
    EXPECT_TRUE(linesWith(text, QStringLiteral("Completed message"))[0].contains(QStringLiteral("10:30")));
    EXPECT_TRUE(linesWith(text, QStringLiteral("Null complete message")).isEmpty());
}

TEST_F(ContactReports, ProspectListShowsInactiveOnlyWhenAskedAndJoinsAddressesWithoutBlanks)
{
    // Every prospect already in the table is made active, so the option that adds inactive ones is
    // tested on the one inserted next.
    con->execute(QStringLiteral("UPDATE Prospect SET InActive = FALSE"));
    con->execute(QStringLiteral("INSERT INTO Prospect (ID, Company, BusRes, Addr1, Addr2, City, Zip, State, Phone, InActive) "
                                "VALUES ('   001', 'Zed Inactive Prospect', TRUE, '5 Low Rd', '', 'Tarrow', '', '', '1', TRUE), "
                                "('   002', 'Aaa Only City Prospect', TRUE, '', '', 'Ashby', '', '', '2', FALSE)"));
    auto form = dialog<TfrmProspectRpt>();
    EXPECT_EQ(form->Writer().ReportWidth, 137);
    struct Case {
        const char *name;
        bool inactive;
        int order;
    };
    // The two orders must give opposite results to prove anything: by company "Aaa" comes before
    // "Zed", while by ID 001 (Zed) comes before 002 (Aaa).
    for (const Case &c : {Case{"active by company", false, 0}, Case{"all by ID", true, 1}}) {
        SCOPED_TRACE(c.name);
        form->rptOptions->CheckBox(0)->setChecked(c.inactive);
        form->rgOrder->SetItemIndex(c.order);
        const QString text = reportText(*form);
        const QStringList zed = linesWith(text, QStringLiteral("Zed Inactive Prospect"));
        ASSERT_EQ(zed.size(), c.inactive ? 1 : 0) << text.toStdString();
        if (c.inactive) {
            EXPECT_TRUE(zed[0].contains(QStringLiteral("5 Low Rd"))) << zed[0].toStdString();
            // Only blanks may stand between the street and the phone number, which is "1". An
            // empty second address line must leave no trace there.
            EXPECT_TRUE(zed[0].contains(QRegularExpression(QStringLiteral("5 Low Rd +1 ")))) << "Addr1 alone";
            EXPECT_TRUE(zed[0].trimmed().endsWith(QStringLiteral("*")));
            EXPECT_LT(text.indexOf(QStringLiteral("Zed Inactive")), text.indexOf(QStringLiteral("Aaa Only City")))
                << "ID order";
        }
        QString city;
        for (const QString &l : text.split(QLatin1Char('\n')))
            if (l.contains(QStringLiteral("Ashby")))
                city = l;
        // This prospect has a city and nothing else, so its address line must be that word alone.
        // If no line holds it, the string stays empty and the check fails.
        EXPECT_TRUE(city.trimmed() == QStringLiteral("Ashby")) << city.toStdString();
    }
}

TEST_F(ContactReports, LeadDetailsWrapTheCommentInWholeWordsAndMarkOnlyCustomers)
{
    con->execute(QStringLiteral("DELETE FROM CustLead"));
    borrower("Cust", QStringLiteral("  L901"), QStringLiteral("Kauri Homes"), QStringLiteral("R"));
    borrower("Prospect", QStringLiteral("  L902"), QStringLiteral("Totara Prospect"), QStringLiteral("R"));
    con->execute(QStringLiteral("INSERT INTO Prospect (ID, Company, BusRes, FirstName) VALUES ('  L903', 'Smith', FALSE, 'Jo')"));
    const QString long120 = QStringLiteral("Wants wool carpet through the lounge and hall, vinyl in the laundry, "
                                           "a quote by Friday and a measure early next week, ok");
    // At 50 characters a line two lines hold 100, so a comment of 120 needs at least three. The
    // count of pieces below depends on this length.
    ASSERT_EQ(long120.size(), 120);
    const QDate today = QDate::currentDate();
    struct Lead {
        const char *id, *prospect, *source, *comment;
    };
    // The array must outlive the list of leads, which keeps only a pointer to its characters.
    const QByteArray c120 = long120.toUtf8();
    // A null pointer marks the ID that a lead does not have. The first comment carries its own
    // line break after ten characters, to show that such a break is kept well before the wrapping
    // width.
    const Lead leads[] = {{"  L901", nullptr, "Walk-in", "Ten chars!\nthe rest after the break"},
                          {nullptr, "  L902", "Radio", c120.constData()},
                          {nullptr, "  L903", "Radio", "Residential"}};
    for (const Lead &l : leads)
        con->execute(QStringLiteral("INSERT INTO CustLead (ID, ProspectID, [Date], SourceCode, LeadCode, Comments) "
                                    "VALUES (:I, :P, :D, :S, 'TV1', :C)"),
                     {{QStringLiteral("I"), l.id ? QVariant(QLatin1String(l.id)) : QVariant(QMetaType::fromType<QString>())},
                      {QStringLiteral("P"), l.prospect ? QVariant(QLatin1String(l.prospect)) : QVariant(QMetaType::fromType<QString>())},
                      {QStringLiteral("D"), today},
                      {QStringLiteral("S"), QLatin1String(l.source)},
                      {QStringLiteral("C"), QString::fromUtf8(l.comment)}});
    auto form = dialog<TfrmLeadDetailsRpt>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Lead Detail Report"));
    EXPECT_EQ(form->Writer().ReportWidth, 154);
    QString text = reportText(*form);
    // The long comment: three or more pieces of at most 50, words whole.
    const QStringList words = long120.split(QLatin1Char(' '));
    const QString first = linesWith(text, QStringLiteral("Totara Prospect")).value(0);
    QStringList pieces{first.mid(first.indexOf(QStringLiteral("Wants"))).trimmed()};
    // Collects the continuation lines: any line that is not blank and whose trimmed text occurs in
    // the comment. The first piece shares its line with the prospect's name and was cut out above
    // from the word "Wants".
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.contains(QStringLiteral("Totara")) && !line.trimmed().isEmpty() && long120.contains(line.trimmed()))
            pieces << line.trimmed();
    ASSERT_GE(pieces.size(), 3) << text.toStdString();
    // Joined with single blanks the pieces must give back the whole comment, so no word is lost,
    // repeated or moved.
    EXPECT_EQ(pieces.join(QLatin1Char(' ')), long120);
    for (const QString &piece : pieces) {
        EXPECT_LE(piece.size(), 50);
        // Each word has to be one of the original ones, so a word broken across two lines is
        // caught.
        for (const QString &w : piece.split(QLatin1Char(' ')))
            EXPECT_TRUE(words.contains(w)) << w.toStdString();
    }
    const QString prospectLine = linesWith(text, QStringLiteral("Totara Prospect")).value(0);
    EXPECT_TRUE(prospectLine.contains(QStringLiteral("L902"))) << prospectLine.toStdString();
    EXPECT_FALSE(prospectLine.contains(QLatin1Char('*')));
    const QString customerLine = linesWith(text, QStringLiteral("Kauri Homes")).value(0);
    // The mark stands between the ID and the name. The prospect's line above must have no asterisk
    // anywhere.
    EXPECT_TRUE(customerLine.contains(QStringLiteral("L901 * Kauri Homes"))) << customerLine.toStdString();
    EXPECT_TRUE(customerLine.trimmed().endsWith(QStringLiteral("Ten chars!")));
    EXPECT_EQ(linesWith(text, QStringLiteral("the rest after the break")).size(), 1);
    EXPECT_EQ(linesWith(text, QStringLiteral("Jo Smith")).size(), 1) << "no title: one blank between the names";

    // Picking no source holds OK back. "Walk-in" belongs to the customer's lead alone, so the two
    // "Radio" leads must drop out.
    form->rptSource->SetAllChecked(false);
    EXPECT_FALSE(form->pnlButtons->OKEnabled());
    form->rptSource->AddItem(QStringLiteral("Walk-in"), QStringLiteral("Walk-in"));
    text = reportText(*form);
    EXPECT_EQ(linesWith(text, QStringLiteral("Kauri Homes")).size(), 1);
    EXPECT_TRUE(linesWith(text, QStringLiteral("Totara Prospect")).isEmpty());
}

TEST_F(ContactReports, ConvertedProspectsNameWithoutStrayBlanksAndTakeTheLastDayOfTheRange)
{
    // Removes the conversion dates of customers already in the table, so that those inserted below
    // are the ones that can be listed.
    con->execute(QStringLiteral("UPDATE Cust SET CONVERTED = NULL"));
    auto form = dialog<TfrmConvertedCustomers>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Converted Prospects"));
    EXPECT_EQ(form->Writer().ReportWidth, 125);
    // The range is the one the form opens with. The cases are placed on its first day, its last
    // day and the day after.
    const QDate end = form->EndDate();
    struct Case {
        const char *id, *company, *first;
        bool business;
        QDate converted;
        const char *shown; // nullptr: not listed
    };
    // Harper has no first name and must not get a blank in its place. For a business the second
    // part follows the company, giving "Nikau Builders Ltd".
    const Case cases[] = {
        {"  K901", "Harper", "", false, end, "Harper"},
        {"  K902", "Nikau Builders", "Ltd", true, form->StartDate(), "Nikau Builders Ltd"},
        {"  K903", "Outside", "Range", false, end.addDays(1), nullptr},
    };
    for (const Case &c : cases)
        con->execute(QStringLiteral("INSERT INTO Cust (ID, Company, FirstName, BusRes, Addr1, City, Phone, CONVERTED) "
                                    "VALUES (:I, :C, :F, :B, '1 High St', 'Tarrow', '03 555 0101', :D)"),
                     {{QStringLiteral("I"), QLatin1String(c.id)},
                      {QStringLiteral("C"), QLatin1String(c.company)},
                      {QStringLiteral("F"), QLatin1String(c.first)},
                      {QStringLiteral("B"), c.business},
                      {QStringLiteral("D"), c.converted}});
    const QString text = reportText(*form);
    EXPECT_TRUE(text.contains(QStringLiteral("Converted Prospects."))) << text.toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const QStringList lines = linesWith(text, QString::fromLatin1(c.id).trimmed());
        ASSERT_EQ(lines.size(), c.shown ? 1 : 0) << text.toStdString();
        if (c.shown) {
            // ID, one blank, the name, one blank: a stray blank before the name or a doubled one
            // inside it would break this run of text.
            EXPECT_TRUE(lines[0].contains(QString::fromLatin1(c.id).trimmed() + QStringLiteral(" ") + QLatin1String(c.shown) +
                                          QStringLiteral(" ")))
                << lines[0].toStdString();
            EXPECT_TRUE(lines[0].contains(c.converted.toString(QStringLiteral("dd/MM/yyyy"))));
        }
    }
}

TEST_F(ContactReports, CustomersCreatedNameWithoutStrayBlanksAndTakeBothEndsOfTheRangeInDayOrder)
{
    con->execute(QStringLiteral("UPDATE Cust SET CreateDate = NULL"));
    auto form = dialog<TfrmCustCreateRpt>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Customers Created Report"));
    EXPECT_EQ(form->Writer().ReportWidth, 125);
    EXPECT_EQ(form->rptDateRange->EditFormat(), QStringLiteral("d/MM/yyyy"));
    EXPECT_EQ(form->rptDateRange->DisplayFormat, QStringLiteral("dddd, d MMMM yyyy"));
    // The control's object name is "rptDates", unlike the member rptDateRange. The saved default
    // goes by the same name, so the two have to stay equal.
    ASSERT_TRUE(form->findChild<QWidget *>(QStringLiteral("rptDates")));
    TDefaultList defaults;
    TfrmCustCreateRpt::GetReportDefaults(defaults);
    ASSERT_EQ(defaults.Count(), 1);
    EXPECT_EQ(defaults.List(0).Name, QStringLiteral("rptDates"));
    EXPECT_EQ(defaults.List(0).Caption, QStringLiteral("Date Range"));

    const QDate start(2026, 3, 1), end(2026, 3, 31);
    // The range is set through the START and END fields of the form's own table and not through
    // the control.
    form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(start);
    form->tblUser_->fieldByName(QStringLiteral("END")).setAsDate(end);
    struct Case {
        const char *id, *title, *first, *company;
        bool business;
        QDate made;
        const char *shown; // nullptr: not listed
    };
    // Harper and Lane fall on the last day, Nikau on the first, and two others one day outside on
    // either side; a customer without a date is not listed. Here a business prints its company
    // alone: "Ltd" is left out, while the converted prospects report adds it.
    const Case cases[] = {
        {"  K911", "", "", "Harper", false, end, "Harper"},
        {"  K912", "Mrs", "", "Lane", false, end, "Mrs Lane"},
        {"  K913", "Dr", "Ann", "Tui", false, start.addDays(3), "Dr Ann Tui"},
        {"  K914", "", "Ltd", "Nikau Builders", true, start, "Nikau Builders"},
        {"  K915", "", "Late", "Outside", false, end.addDays(1), nullptr},
        {"  K916", "", "Early", "Outside", false, start.addDays(-1), nullptr},
        {"  K917", "", "Never", "Undated", false, QDate(), nullptr},
    };
    for (const Case &c : cases)
        con->execute(QStringLiteral("INSERT INTO Cust (ID, Title, FirstName, Company, BusRes, Addr1, City, Phone, CreateDate) "
                                    "VALUES (:I, :T, :F, :C, :B, '1 High St', 'Tarrow', '03 555 0101', :D)"),
                     {{QStringLiteral("I"), QLatin1String(c.id)},
                      {QStringLiteral("T"), QLatin1String(c.title)},
                      {QStringLiteral("F"), QLatin1String(c.first)},
                      {QStringLiteral("C"), QLatin1String(c.company)},
                      {QStringLiteral("B"), c.business},
                      {QStringLiteral("D"), c.made.isValid() ? QVariant(c.made) : QVariant(QMetaType::fromType<QDate>())}});
    const QString text = reportText(*form);
    EXPECT_TRUE(text.contains(QStringLiteral("Customers Created Report."))) << text.toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id).trimmed();
        const QStringList lines = linesWith(text, id + QLatin1Char(' '));
        // The lines are counted before the first is read, so a missing customer ends the test
        // instead of reading past an empty list.
        ASSERT_EQ(lines.size(), c.shown ? 1 : 0) << text.toStdString();
        if (!c.shown)
            continue;
        // The name alone between the ID and the address column: no blank
        // before it, none doubled inside.
        const QRegularExpression named(QRegularExpression::escape(id + QLatin1Char(' ') + QLatin1String(c.shown)) +
                                       QStringLiteral("\\s{2,}1 High St"));
        // At least two blanks are required between the name and the address. That separates the
        // column gap from the single blanks inside a name such as "Dr Ann Tui".
        EXPECT_TRUE(lines[0].contains(named)) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(db::formatValue(db::FieldType::Date, c.made, {}))) << lines[0].toStdString();
    }
    // By the day each was made: the first of the month before the last.
    EXPECT_LT(text.indexOf(QStringLiteral("K914 ")), text.indexOf(QStringLiteral("K913 ")));
    // The days are 1, 4 and 31 March for K914, K913 and K911. The rows were inserted with K911
    // first, so neither the order of insertion nor that of the IDs would pass.
    EXPECT_LT(text.indexOf(QStringLiteral("K913 ")), text.indexOf(QStringLiteral("K911 ")));
}

TEST_F(ContactReports, TheSampleReportDialogsShowTheirControlsWhenRendered)
{
    auto due = dialog<TfrmSamplesRpt>();
    auto out = dialog<TfrmSamplesOutRpt>();
    auto created = dialog<TfrmCustCreateRpt>();
    // The form is a plain pointer; the dialogs belong to the three variables above and outlive the
    // list.
    struct Case {
        QDialog *form;
        const char *file, *caption;
        QStringList controls;
    };
    const Case cases[] = {
        {due.get(), "samples-due-back.png", "Samples Due Back Report",
         {"cmbOptions", "rptrgOrder", "rptSalesPerson", "rptItemClass", "rptCustomerTypes"}},
        {out.get(), "samples-out.png", "Samples Out", {"rptFamilies"}},
        {created.get(), "customers-created.png", "Customers Created Report", {"rptDates", "bbnOK", "bbnCancel"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        c.form->show();
        // Lets Qt handle the pending show and layout events, so that the sizes and positions read
        // below are the final ones.
        QCoreApplication::processEvents();
        EXPECT_EQ(c.form->windowTitle(), QLatin1String(c.caption));
        for (const QString &name : c.controls) {
            auto *w = c.form->findChild<QWidget *>(name);
            ASSERT_TRUE(w) << name.toStdString();
            EXPECT_TRUE(w->isVisible()) << name.toStdString();
            // The control's lower right corner, turned into the form's coordinates, must lie
            // inside the form. A control that runs over the right or bottom edge fails.
            EXPECT_TRUE(c.form->rect().contains(w->mapTo(c.form, w->rect().bottomRight()))) << name.toStdString();
        }
        // Keeps a picture of each dialog among the test's artifacts. save returns false when the
        // file can't be written, and that fails the test too.
        EXPECT_TRUE(c.form->grab().save(QDir(artifactDir()).filePath(QLatin1String(c.file))));
        c.form->hide();
    }
}

} // namespace
