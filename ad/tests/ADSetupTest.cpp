// The set-up tools on a dataset made by the dataset command: the periods
// with their checks and the statement balances, the system defaults window
// read from its controls, the letter template dialog, and the backup with
// the reindex of chosen tables.

#include "ADFixture.h"

#include "zarn/ad/SetupForms.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/OverrideGates.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"
#include "zarn/test/Racers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <sys/stat.h>

using namespace zarn;
using namespace zarn::ad;

namespace adsetuptest {

// Gives the numbers of the messages shown, in the order they came and with repeats kept, so
// comparing it with a list checks both which messages came and how often. Input prompts are left
// out, so they never count in an expected list.
QList<int> setupNumbers(const ui::ScriptedPrompter &p)
{
    QList<int> out;
    for (const ui::PromptRecord &r : p.records())
        if (r.kind != ui::MessageKind::Input)
            out << r.number;
    return out;
}

// Fixture for the set-up tests on the base fixture's default dataset. Its helpers go straight to
// the tables by SQL, so a test sees what a window really stored and not what its controls still
// hold.
class ADSetup : public adtest::ADFixture {
protected:
    // Pastes the assignments into the statement as SQL, so text values need their own quotes
    // unless they are bound through p. There is no WHERE: each row of Sys is changed, and an empty
    // Sys stays empty. Call it before making a window that should show the new values.
    void setSys(const QString &assignments, const db::Params &p = {})
    {
        con().execute(QStringLiteral("UPDATE Sys SET ") + assignments, p);
    }
    // The column name is quoted as an identifier, so a name that is also an SQL word is still read
    // as a column.
    QVariant sys(const QString &column)
    {
        return con().scalar(QStringLiteral("SELECT %1 FROM Sys").arg(con().quoteIdent(column)));
    }
    // A NULL balance reads as 0 here, and so does a customer that does not exist. A test that
    // expects 0 must therefore add the customer first with some other balance.
    double balance(const QString &id)
    {
        return con().scalar(QStringLiteral("SELECT STMTOBAL FROM Cust WHERE ID = :I"), {{QStringLiteral("I"), id}}).toDouble();
    }
    // The opening balance given should differ from the one the test expects afterwards, or a
    // recalculation that did nothing would pass.
    void addCustomer(const QString &id, double stmtobal)
    {
        con().execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY, STMTOBAL) VALUES (:I, :C, :B)"),
                      {{QStringLiteral("I"), id}, {QStringLiteral("C"), QStringLiteral("Co ") + id}, {QStringLiteral("B"), stmtobal}});
    }
    // Runs the work and turns a thrown EZarnException into its number, or gives 0 when nothing is
    // thrown. Other exception types pass through and fail the test, so a number from here also
    // proves that the error arrived as an EZarnException.
    int errorNumber(const std::function<void()> &work)
    {
        try {
            work();
        } catch (const EZarnException &e) {
            lastText = e.message();
            return e.number();
        }
        return 0;
    }
    // Text of the last exception errorNumber caught. A call that returns 0 leaves it alone, so
    // read it only after a call that gave a number.
    QString lastText;
};

} // namespace adsetuptest

using adsetuptest::ADSetup;
using adsetuptest::setupNumbers;

// YEARSTART counts months from 0, so 6 is July. On 15 March 2026 the July of 2026 has not come
// yet, so the year in progress is the one that began in July 2025.
TEST_F(ADSetup, AYearStartingInJulyOpenedInMarchShowsTheYearBeforeWithItsTwelveMonths)
{
    setSys(QStringLiteral("YEARSTART = 6, ACCTPDS = 12"));
    // With the periods of year 25 gone, the twelve rows found below can only have been made by
    // opening the window.
    con().execute(QStringLiteral("DELETE FROM PERIODS WHERE PERIOD LIKE '25%'"));
    // The year is the calendar year, less one when the date's month lies before the starting
    // month: March before July gives 2025, a January start gives 2026, and 29 February 2028 with
    // an April start (3) gives 2027.
    EXPECT_EQ(FiscalYear(QDate(2026, 3, 15), 6), 2025);
    EXPECT_EQ(FiscalYear(QDate(2026, 3, 15), 0), 2026);
    EXPECT_EQ(FiscalYear(QDate(2028, 2, 29), 3), 2027);
    ui::ScopedScriptedPrompter p;
    TfrmPerEdit w(dm->MainCon(), QDate(2026, 3, 15));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("GL Year 2025"));
    EXPECT_EQ(w.edYear->text(), QStringLiteral("25"));
    ASSERT_EQ(w.dbgPeriods->rowCount(), 12);
    const QString f = db::shortDateFormat();
    // A period is named by its fiscal year and its place in that year, not by the calendar month.
    // Row 5 is still December 2025, row 6 is 2507 but covers January 2026, and row 7 ends on the
    // 28th because 2026 is no leap year.
    const struct {
        int row;
        const char *period, *start, *end;
    } cases[] = {
        {0, "2501", "2025-07-01", "2025-07-31"},
        {5, "2506", "2025-12-01", "2025-12-31"},
        {6, "2507", "2026-01-01", "2026-01-31"},
        {7, "2508", "2026-02-01", "2026-02-28"},
        {11, "2512", "2026-06-01", "2026-06-30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(w.dbgPeriods->item(c.row, 0)->text(), QLatin1String(c.period));
        // The expected dates are written in ISO form and turned into the program's short date
        // format, so the test holds whatever that format is.
        EXPECT_EQ(w.dbgPeriods->item(c.row, 1)->text(), QDate::fromString(QLatin1String(c.start), Qt::ISODate).toString(f));
        EXPECT_EQ(w.dbgPeriods->item(c.row, 2)->text(), QDate::fromString(QLatin1String(c.end), Qt::ISODate).toString(f));
    }
    // The fourth column joins the full fiscal year with the period's place, so January 2026 reads
    // 202507 and not 202601.
    EXPECT_EQ(w.dbgPeriods->item(6, 3)->text(), QStringLiteral("202507"));
    // Making the missing year is silent: no question and no message.
    EXPECT_TRUE(p->records().isEmpty());
}

// A screen reader names the year box by its label and the periods grid by
// its box.
TEST_F(ADSetup, TheYearBoxAndThePeriodsGridAreNamed)
{
    ui::ScopedScriptedPrompter p;
    TfrmPerEdit w(dm->MainCon(), QDate(2026, 3, 15));
    w.show();
    EXPECT_EQ(w.dbgPeriods->accessibleName(), QStringLiteral("Periods"));
    EXPECT_EQ(w.edYear->accessibleName(), QStringLiteral("Year :"));
    // Only faults of the kind "unnamed" fail here; other kinds of fit fault are not this test's
    // concern.
    for (const ui::FitFault &f : ui::fitFaults(w))
        EXPECT_NE(f.kind, QStringLiteral("unnamed")) << qPrintable(f.line());
}

// The cases share one year of thirteen periods starting in January, and each looks at 2702 with
// its neighbours 2701 and 2703. After a refusal both dates of 2702 must be as they were.
TEST_F(ADSetup, ThePeriodChecksRefuseWithTheirMessagesAndKeepTheDates)
{
    con().execute(QStringLiteral("DELETE FROM PERIODS WHERE PERIOD LIKE '27%'"));
    TPeriods periods(dm->MainCon());
    // The second argument is the starting month counted from 0, the third the number of periods.
    periods.CreateYearPeriods(QStringLiteral("27"), 0, 13);
    ASSERT_EQ(periods.Year(QStringLiteral("27")).size(), 13);
    const QDate janEnd(2027, 1, 31);
    // The order matters. The first case moves the start of 2702 back to 31 January and that stays,
    // so each later case expects that start. The comparisons are strict: a start equal to the
    // previous end is allowed, while 30 January gives 6052. An end of 2 March passes the start of
    // 2703 and gives 6053, and 20 January lies before the period's own start and gives 6043.
    const struct {
        const char *what;
        std::function<void()> work;
        int message;
        QDate start, end; // of 2702 afterwards
    } cases[] = {
        {"a start on the previous end is kept", [&] { periods.SetStart(QStringLiteral("2702"), janEnd); }, 0, janEnd,
         QDate(2027, 2, 28)},
        {"a day earlier overlaps", [&] { periods.SetStart(QStringLiteral("2702"), janEnd.addDays(-1)); }, 6052, janEnd,
         QDate(2027, 2, 28)},
        {"an end after the next start overlaps", [&] { periods.SetEnd(QStringLiteral("2702"), QDate(2027, 3, 2)); }, 6053,
         janEnd, QDate(2027, 2, 28)},
        {"an end before the start", [&] { periods.SetEnd(QStringLiteral("2702"), QDate(2027, 1, 20)); }, 6043, janEnd,
         QDate(2027, 2, 28)},
        {"a start after the end", [&] { periods.SetStart(QStringLiteral("2702"), QDate(2027, 3, 5)); }, 6007, janEnd,
         QDate(2027, 2, 28)},
        {"an empty end", [&] { periods.SetEnd(QStringLiteral("2702"), QDate()); }, 6009, janEnd, QDate(2027, 2, 28)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorNumber(c.work), c.message);
        // Message 6009 carries a second text, resource 33, on a line of its own and closed by a
        // full stop.
        if (c.message == 6009) {
            EXPECT_TRUE(lastText.endsWith(QStringLiteral("\n") + LoadZarnResString(33) + QLatin1Char('.'))) << lastText.toStdString();
        }
        // Read again through Year after each case, so the check is on the periods as they now
        // stand; index 1 is 2702.
        const QList<TPeriods::Row> year = periods.Year(QStringLiteral("27"));
        EXPECT_EQ(year[1].start, c.start);
        EXPECT_EQ(year[1].end, c.end);
    }
    // The thirteenth period checks only its own order.
    EXPECT_EQ(errorNumber([&] { periods.SetStart(QStringLiteral("2713"), QDate(2027, 12, 1)); }), 0);
    // Two-digit years wrap, so the period before 0001 is 9912. Stepping back over a year's start
    // always lands on period 12, since the function is given only the period and cannot know of a
    // thirteenth.
    EXPECT_EQ(PreviousPeriod(QStringLiteral("0001")), QStringLiteral("9912"));
    EXPECT_EQ(PreviousPeriod(QStringLiteral("2701")), QStringLiteral("2612"));
    EXPECT_EQ(PreviousPeriod(QStringLiteral("2710")), QStringLiteral("2709"));
}

TEST_F(ADSetup, ACurrentPeriodCannotBeClosedAndAClosedPeriodRecomputesTheOpeningBalances)
{
    // Year 99 is needed as well as 27, because the recalculation for period 0001 further down
    // takes its cut-off from the end of 9912.
    con().execute(QStringLiteral("DELETE FROM PERIODS WHERE PERIOD LIKE '27%' OR PERIOD LIKE '00%' OR PERIOD LIKE '99%'"));
    TPeriods periods(dm->MainCon());
    periods.CreateYearPeriods(QStringLiteral("27"), 0, 12);
    periods.CreateYearPeriods(QStringLiteral("00"), 0, 12);
    periods.CreateYearPeriods(QStringLiteral("99"), 0, 12);
    // Three different periods, so each refusal below can come from only one of the ledgers.
    setSys(QStringLiteral("ARPERIOD = '2703', APPERIOD = '2704', GLPERIOD = '2705'"));
    // Message 6552 has another resource text set into it that tells which ledger holds the period:
    // 157 for ARPERIOD, 156 for APPERIOD and 158 for GLPERIOD.
    for (const auto &[period, text] : {std::pair{"2703", 157}, {"2704", 156}, {"2705", 158}}) {
        SCOPED_TRACE(period);
        EXPECT_EQ(errorNumber([&] { periods.ToggleClosed(QLatin1String(period)); }), 6552);
        EXPECT_EQ(lastText, LoadZarnResString(6552, {text}));
    }
    // Index 2 is 2703: the refused toggle must not have closed it.
    EXPECT_FALSE(periods.Year(QStringLiteral("27"))[2].closed);
    // ToggleClosed returns the new state, so the same call gives true when it closes and false
    // when it opens again.
    EXPECT_TRUE(periods.ToggleClosed(QStringLiteral("2702")));
    EXPECT_FALSE(periods.ToggleClosed(QStringLiteral("2702")));

    // Balances: the aging's balance, less invoices and plus payments after the cut-off.
    con().execute(QStringLiteral("DELETE FROM ARAGING"));
    // ZZ0001 gets an aging row of 500 and ZZ0002 gets none. The starting 77 and 55 match no
    // expected result, so a balance left untouched is noticed.
    addCustomer(QStringLiteral("ZZ0001"), 77);
    addCustomer(QStringLiteral("ZZ0002"), 55);
    con().execute(QStringLiteral("INSERT INTO ARAGING (ID, BALANCE) VALUES ('ZZ0001', 500)"));
    // Amounts are entered as positive figures for invoices and payments alike; the sign they take
    // in the recalculation comes from the type.
    const auto ar = [&](const char *type, double amt, const QDate &date) {
        con().execute(QStringLiteral("INSERT INTO Ar (ID, \"DATE\", AMT, \"TYPE\") VALUES ('ZZ0001', :D, :A, :T)"),
                      {{QStringLiteral("D"), date}, {QStringLiteral("A"), amt}, {QStringLiteral("T"), QLatin1String(type)}});
    };
    con().execute(QStringLiteral("DELETE FROM Ar WHERE ID = 'ZZ0001'"));
    ar("IN", 120.5, QDate(2027, 3, 10));  // after February: taken off
    ar("PA", 20.25, QDate(2027, 3, 11));  // paid after: added back
    ar("IN", 999, QDate(2027, 2, 10));    // before the cut-off: counted in
    ar("XX", 1000, QDate(2027, 3, 12));   // another type: skipped
    // Period 2703 opens with what was owed at the end of 2702, 28 February 2027. The entries of 10
    // and 11 March are undone from the aging's balance: 500 - 120.5 + 20.25 = 399.75.
    periods.RecalcStatementOpeningBalances(QStringLiteral("2703"));
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("ZZ0001")), 500 - 120.5 + 20.25);
    // A customer without an aging row does not keep the old 55 but goes to 0.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("ZZ0002")), 0);

    // Period 0001 cuts off at the end of 9912: every 2027 entry counts.
    periods.RecalcStatementOpeningBalances(QStringLiteral("0001"));
    // The sum starts again from the aging's 500 and not from the 399.75 stored a moment ago. Now
    // the February invoice lies after the cut-off too, so 399.75 - 999 gives -599.25; a negative
    // opening balance is stored as it is.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("ZZ0001")), 500 - 120.5 + 20.25 - 999 - 0);

    // A failure on the way leaves every balance as it was.
    con().execute(QStringLiteral("UPDATE Cust SET STMTOBAL = 42 WHERE ID = 'ZZ0002'"));
    // The hook runs inside the recalculation, once the balances have been cleared. It throws a
    // plain runtime_error, which must come out as message 6051 with the original text inside.
    periods.afterClearing = [] { throw std::runtime_error("disk gone"); };
    EXPECT_EQ(errorNumber([&] { periods.RecalcStatementOpeningBalances(QStringLiteral("2703")); }), 6051);
    EXPECT_TRUE(lastText.contains(QStringLiteral("disk gone")));
    // Without the roll-back this would read 0, as ZZ0002 has no aging row to restore it from.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("ZZ0002")), 42);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("ZZ0001")), 500 - 120.5 + 20.25 - 999);
}

TEST_F(ADSetup, TheDefaultsWindowShowsNormalisedValuesAndWritesOnlyWhatDiffersKeepingAnothersChanges)
{
    // Each value is one the window cannot show as it stands: no starting month, no number of
    // periods, a start time of 1440 minutes that is past the end of the day, no finish time, and
    // 150 where the box stops at 100.
    setSys(QStringLiteral("YEARSTART = NULL, ACCTPDS = 0, SDSTIME = 1440, SDFTIME = NULL, SAMDAYS = 150, "
                          "ARPERIOD = '2601', OEQUOTE = 100, QuoteToOrderDays = 14, PDFPath = NULL"));
    ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
    auto *w = new TfrmPrefs(dm->MainCon());
    // A missing month is not replaced by a default. The box has no choice made and shows a
    // placeholder, since a guessed year start would shift the periods.
    auto *month = qobject_cast<QComboBox *>(w->ControlOf(QStringLiteral("YEARSTART")));
    EXPECT_EQ(month->currentIndex(), -1);
    EXPECT_EQ(month->placeholderText(), LoadZarnResString(8090));
    EXPECT_FALSE(qobject_cast<QCheckBox *>(w->ControlOf(QStringLiteral("ACCTPDS")))->isChecked());
    // Times are kept as minutes after midnight: the default start of 09:00 is 540 and the default
    // finish of 17:00 is 1020, the figures looked for in the table after the save.
    EXPECT_EQ(qobject_cast<QComboBox *>(w->ControlOf(QStringLiteral("SDSTIME")))->currentText(), QStringLiteral("09:00"));
    EXPECT_EQ(qobject_cast<QComboBox *>(w->ControlOf(QStringLiteral("SDFTIME")))->currentText(), QStringLiteral("17:00"));
    EXPECT_EQ(qobject_cast<QSpinBox *>(w->ControlOf(QStringLiteral("SAMDAYS")))->value(), 100);
    EXPECT_TRUE(qobject_cast<QCheckBox *>(w->ControlOf(QStringLiteral("QuoteToOrderDays")))->isChecked());
    // The current AR period is shown but cannot be changed from this window.
    EXPECT_FALSE(w->ControlOf(QStringLiteral("ARPERIOD"))->isEnabled());
    EXPECT_TRUE(w->ControlOf(QStringLiteral("PDFPath"))->isEnabled());

    // No start month: OK refuses with 6089 and writes nothing.
    EXPECT_FALSE(w->Save());
    EXPECT_EQ(setupNumbers(*p), QList<int>{6089});
    // The corrected start time was already on show, yet the refused save must leave even that one
    // unwritten.
    EXPECT_EQ(sys(QStringLiteral("SDSTIME")).toInt(), 1440);
    delete w;

    // The window reads Sys when it is made, so the month is set first and a new window is built.
    setSys(QStringLiteral("YEARSTART = 6"));
    p->clearRecords();
    w = new TfrmPrefs(dm->MainCon());
    QTemporaryDir pdf;
    auto *pdfEdit = qobject_cast<QLineEdit *>(w->ControlOf(QStringLiteral("PDFPath")));
    pdfEdit->setText(pdf.path());
    // Another administrator's program changes the period and takes quotes meanwhile.
    {
        // Another program moves the period and takes quotes meanwhile.
        QProcess racer;
        // A separate process on the same dataset makes the change, so it shares neither connection
        // nor memory with the window. It is told to go only after the window has loaded its
        // values.
        test::startRacer(racer, QStringLiteral("zarn_ad_setup_racer"), {QStringLiteral("sys"), made.path()});
        racer.write("go\n");
        racer.waitForBytesWritten(10000);
        // Reading this answer proves the other change is in the table before Save runs; without
        // the wait the two could pass each other and the test would show nothing.
        EXPECT_EQ(test::nextLine(racer), "changed");
        racer.waitForFinished(60000);
    }
    EXPECT_TRUE(w->Save());
    EXPECT_TRUE(p->records().isEmpty());
    // Three kinds of result: corrected values are written because they differ from the stored ones
    // (12, 540, 1020, 100); the other program's 2602 and 250 stay, though the window loaded 2601
    // and 100; and QuoteToOrderDays stays 14, since its ticked box must not replace the number
    // with a 1.
    const struct {
        const char *column;
        QVariant stored;
    } after[] = {
        {"ACCTPDS", 12}, {"SDSTIME", 540}, {"SDFTIME", 1020}, {"SAMDAYS", 100}, {"QuoteToOrderDays", 14},
        {"ARPERIOD", QStringLiteral("2602")}, {"OEQUOTE", 250}, {"YEARSTART", 6}, {"PDFPath", pdf.path()},
    };
    for (const auto &a : after) {
        SCOPED_TRACE(a.column);
        // Compared as text, so the number type the database returns does not matter.
        EXPECT_EQ(sys(QLatin1String(a.column)).toString(), a.stored.toString());
    }
    delete w;
}

TEST_F(ADSetup, ATypedValueAnotherAdministratorChangedMeanwhileIsNotOverwritten)
{
    // With hourly steps 1010 minutes is not on the list: 16 * 60 + 50, so it must appear as 16:50
    // and not be rounded to 17:00.
    setSys(QStringLiteral("YEARSTART = 0, PDFPath = NULL, SDINTERVAL = 60, SDFTIME = 1010"));
    ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
    auto *w = new TfrmPrefs(dm->MainCon());
    // A finish off the hourly steps shows as stored.
    EXPECT_EQ(qobject_cast<QComboBox *>(w->ControlOf(QStringLiteral("SDFTIME")))->currentText(), QStringLiteral("16:50"));
    QTemporaryDir mine;
    qobject_cast<QLineEdit *>(w->ControlOf(QStringLiteral("PDFPath")))->setText(mine.path());
    // The clone is a second connection, so the change comes from outside the window's own. Both
    // sides have now changed the same column, unlike the test before, where they touched different
    // ones.
    dm->MainCon()->clone()->execute(QStringLiteral("UPDATE Sys SET PDFPath = '/srv/theirs'"));
    EXPECT_FALSE(w->Save());
    // Save stops with 8081 and returns false, so the user learns of the clash instead of losing
    // either value silently.
    EXPECT_EQ(setupNumbers(*p), QList<int>{8081});
    EXPECT_EQ(sys(QStringLiteral("PDFPath")).toString(), QStringLiteral("/srv/theirs"));
    delete w;
}

TEST_F(ADSetup, DuplicateAccountsWarnAndAMissingFolderIsRefusedOnLeaving)
{
    // Two accounts set alike are enough for the warning.
    setSys(QStringLiteral("YEARSTART = 0, CSHACCT = '01-00-1000', ARACCT = '01-00-1000', WHOLDTAXGL = NULL"));
    ui::ScopedScriptedPrompter p({QStringLiteral("ok"), QStringLiteral("ok"), QStringLiteral("ok")});
    auto *w = new TfrmPrefs(dm->MainCon());
    // The check runs when a tab is left, so the GL tab has to be opened before it can be left.
    w->pcMain->setCurrentIndex(1);
    w->pcMain->setCurrentIndex(2); // leaving "GL"
    EXPECT_EQ(setupNumbers(*p), QList<int>{8089});
    p->clearRecords();
    // 8089 only warns: it comes again on saving, but Save still returns true. The missing folder
    // below is a refusal, with 6090 and a false result.
    EXPECT_TRUE(w->Save()); // warned, saved all the same
    EXPECT_EQ(setupNumbers(*p), QList<int>{8089});
    p->clearRecords();
    auto *pdf = qobject_cast<QLineEdit *>(w->ControlOf(QStringLiteral("PDFPath")));
    pdf->setText(QStringLiteral("/no/such/folder/here"));
    EXPECT_FALSE(w->CheckFolder(pdf));
    EXPECT_EQ(setupNumbers(*p), QList<int>{6090});
    delete w;
}

// The delivery address, the sales-tax account, batch mode, the printing
// groups and the payroll tab are never shown, but each control holds its
// column as stored and a first row is written from them with the others.
TEST_F(ADSetup, TheHiddenGroupsAndThePayrollTabHoldTheirColumnsUnseenAndAFirstRowTakesThem)
{
    setSys(QStringLiteral("YEARSTART = 0, PDFPath = NULL, SprdSheet = NULL, MailTemp = NULL, XLPriceLst = NULL, "
                          "PlanPath = NULL, WADDRESS1 = '12 Dock Road', WCITY = 'Onehunga', SLSTXACCT = '01-00-2290', "
                          "BATCH = TRUE, ICPI1 = 12, INVJOURNAL = TRUE, STATTYPE = 3, STATEID = 'ST-0042', "
                          "SSRATE = 6.2, SUTAWGLMT = 7000, LIABACCT = '01-00-2400', SUTAACCT = '01-00-2450', "
                          "LENGTH = 10, EDITMASK = NULL"));
    dm->Sys().refresh(); // the account edits take their length from it
    ui::ScopedScriptedPrompter p({QStringLiteral("ok"), QStringLiteral("ok")}); // a duplicate account's warning
    auto *w = new TfrmPrefs(dm->MainCon());
    // The window has to be on screen, because isVisible is false for each control of a window not
    // shown and the checks below would then pass without proving anything.
    w->show();
    QStringList tabs;
    for (int i = 0; i < w->pcMain->count(); ++i)
        tabs << w->pcMain->tabText(i);
    EXPECT_EQ(tabs.size(), 10);
    EXPECT_FALSE(tabs.contains(QStringLiteral("Payroll")));
    // The text expected in each control, with the decimals the edits add: 6.2 shows as 6.200 and
    // 7000 as 7000.00.
    const struct {
        const char *column;
        const char *shown;
    } cases[] = {
        {"WADDRESS1", "12 Dock Road"}, {"WCITY", "Onehunga"}, {"SLSTXACCT", "01-00-2290"}, {"BATCH", "true"},
        {"ICPI1", "12"},               {"INVJOURNAL", "true"}, {"STATTYPE", "3"},           {"STATEID", "ST-0042"},
        {"SSRATE", "6.200"},           {"SUTAWGLMT", "7000.00"}, {"LIABACCT", "01-00-2400"}, {"SUTAACCT", "01-00-2450"},
    };
    // Handles check boxes and line edits only; a column added to the cases must have one of these
    // two as its control.
    const auto text = [](QWidget *c) {
        if (auto *box = qobject_cast<QCheckBox *>(c))
            return QString::fromLatin1(box->isChecked() ? "true" : "false");
        return qobject_cast<QLineEdit *>(c)->text();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        QWidget *control = w->ControlOf(QLatin1String(c.column));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(text(control), QLatin1String(c.shown));
        // Not on any tab the user can open.
        for (int i = 0; i < w->pcMain->count(); ++i) {
            // A control on a tab behind another counts as not visible, so each tab is brought to
            // the front in turn before asking.
            w->pcMain->setCurrentIndex(i);
            EXPECT_FALSE(control->isVisible()) << "shown on " << qPrintable(w->pcMain->tabText(i));
        }
    }
    w->pcMain->setCurrentIndex(0);
    // The counter-check: an ordinary control is visible on its tab, so the refusals above come
    // from hiding and not from the window.
    EXPECT_TRUE(w->ControlOf(QStringLiteral("COMPANY"))->isVisible());

    // A first row is written from every control, the hidden ones too.
    con().execute(QStringLiteral("DELETE FROM Sys"));
    // With no row to compare against, Save cannot write just the differences and has to insert a
    // full row, which is how the hidden controls' values reach the table.
    EXPECT_TRUE(w->Save());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        const QVariant v = sys(QLatin1String(c.column));
        bool number = false;
        // Text that reads as a number is compared as a number, since 7000.00 on the screen comes
        // back as 7000. Values such as 01-00-2290 or 12 Dock Road do not parse and are compared as
        // text.
        const double figure = QString::fromLatin1(c.shown).toDouble(&number);
        if (QLatin1String(c.shown) == QLatin1String("true"))
            EXPECT_TRUE(v.toBool());
        else if (number)
            EXPECT_DOUBLE_EQ(v.toDouble(), figure);
        else
            EXPECT_EQ(v.toString().trimmed(), QLatin1String(c.shown));
    }
    delete w;
}

// Two payroll accounts alike warn on OK only where the payroll program is
// installed (here a stand-in where the module rules look for it).
TEST_F(ADSetup, TwoPayrollAccountsAlikeWarnOnOKOnlyWithThePayrollProgram)
{
    setSys(QStringLiteral("YEARSTART = 0, PDFPath = NULL, SprdSheet = NULL, MailTemp = NULL, XLPriceLst = NULL, "
                          "PlanPath = NULL, LIABACCT = '01-00-2400', FUTAACCT = '01-00-2400', LENGTH = 10, EDITMASK = NULL"));
    dm->Sys().refresh();
    // Opens and saves the defaults in a temporary folder tree and returns the messages shown. The
    // working folder is set to its bin folder, so a program beside it is looked for as
    // ../pr/kvopr.
    const auto warnings = [&](bool payroll) {
        QTemporaryDir stand;
        QDir(stand.path()).mkpath(QStringLiteral("bin"));
        if (payroll) {
            QDir(stand.path()).mkpath(QStringLiteral("pr"));
            // An empty file will do, because the rule asks only whether the program is there.
            QFile standIn(stand.path() + QStringLiteral("/pr/kvopr"));
            EXPECT_TRUE(standIn.open(QIODevice::WriteOnly));
        }
        // The working folder belongs to the whole process. It is put back after the window is gone
        // and before the temporary tree is removed, so later tests do not run in a deleted folder.
        const QString was = QDir::currentPath();
        QDir::setCurrent(stand.path() + QStringLiteral("/bin"));
        ui::ScopedScriptedPrompter p({QStringLiteral("ok"), QStringLiteral("ok")});
        auto *w = new TfrmPrefs(dm->MainCon());
        const bool saved = w->Save();
        delete w;
        QDir::setCurrent(was);
        EXPECT_TRUE(saved) << "warned, saved all the same";
        return setupNumbers(*p);
    };
    EXPECT_EQ(warnings(false), QList<int>{});
    // One warning exactly, although two answers were ready.
    EXPECT_EQ(warnings(true), QList<int>{8089});
}

TEST_F(ADSetup, AFolderRefusedOnLeavingItsEditIsRefusedAgainByOKAndNeverStored)
{
    setSys(QStringLiteral("YEARSTART = 0, PDFPath = NULL, SprdSheet = NULL, MailTemp = NULL, XLPriceLst = NULL, PlanPath = NULL"));
    ui::ScopedScriptedPrompter p({QStringLiteral("ok"), QStringLiteral("ok"), QStringLiteral("ok")});
    auto *w = new TfrmPrefs(dm->MainCon());
    w->show();
    // Qt sends focus events only in the active window; without this, leaving the edit would not
    // set off the folder check.
    QApplication::setActiveWindow(w);
    auto *pdf = qobject_cast<QLineEdit *>(w->ControlOf(QStringLiteral("PDFPath")));
    // The page must be in front, as a widget that is not visible cannot take the focus.
    w->pcMain->setCurrentWidget(w->pcMain->findChild<QWidget *>(QStringLiteral("tsOutput")));
    // The clerk types a folder that is not there and leaves the edit: refused.
    pdf->setFocus();
    QTest::keyClicks(pdf, QStringLiteral("/no/such/folder/here"));
    // Moving the focus away is what leaves the edit; the Cancel button is only a place to go and
    // is not pressed.
    w->actCancel->setFocus();
    EXPECT_EQ(setupNumbers(*p), QList<int>{6090});
    p->clearRecords();
    // OK from the edit: refused once, the window stays open on the edit, nothing is stored.
    pdf->setFocus();
    // A mouse click on OK moves the focus first, while click() alone does not, so both steps are
    // made. Each could refuse the folder, and the user must still see only one message.
    w->actOK->setFocus();
    w->actOK->click();
    EXPECT_EQ(setupNumbers(*p), QList<int>{6090});
    EXPECT_TRUE(w->isVisible());
    // The refusal brings the focus back to the edit, so the clerk can correct the folder at once.
    EXPECT_EQ(w->focusWidget(), pdf);
    EXPECT_TRUE(sys(QStringLiteral("PDFPath")).isNull());
    // A folder that is there is stored and the window closes.
    p->clearRecords();
    QTemporaryDir there;
    pdf->setText(there.path());
    // The edit still has the focus and click() does not take it away, so here OK itself checks the
    // folder.
    w->actOK->click();
    EXPECT_TRUE(setupNumbers(*p).isEmpty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(sys(QStringLiteral("PDFPath")).toString(), there.path());
    delete w;
}

TEST_F(ADSetup, ATemplateIsStoredOnlyWhenAllThreeFieldsHoldTextAndCancelLeavesTheTableAsItWas)
{
    con().execute(QStringLiteral("DELETE FROM MACROS"));
    con().execute(QStringLiteral("INSERT INTO MACROS (DESCRIPT, MacroName, SavePath) VALUES ('Old', 'a.dotx', 'L')"));
    db::Table macros(dm->MainCon(), QStringLiteral("MACROS"));
    // Takes one slash off the end of the path before the record is stored, so "/tmp/" becomes
    // "/tmp"; a path without one, such as "L", is not touched.
    macros.beforePost = [](db::DataSet &ds) {
        QString path = ds[QStringLiteral("SavePath")].asString();
        if (path.endsWith(QLatin1Char('/')))
            path.chop(1), ds[QStringLiteral("SavePath")].setAsString(path);
    };
    macros.open();
    // Reads the rows with a query of its own and not from the macros table object, so an edit
    // begun but not posted there does not appear.
    const auto rows = [&] {
        QStringList out;
        db::Query q(dm->MainCon(), QStringLiteral("SELECT DESCRIPT, MacroName, SavePath FROM MACROS ORDER BY DESCRIPT"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q[QStringLiteral("DESCRIPT")].asString() + QLatin1Char('|') + q[QStringLiteral("MacroName")].asString() +
                       QLatin1Char('|') + q[QStringLiteral("SavePath")].asString();
        return out;
    };
    const QStringList before = rows();
    // Text of blanks alone counts as empty. The last case enables OK but is cancelled like the
    // others, so it shows that Cancel drops even a complete template.
    const struct {
        const char *descript, *macro, *save;
        bool ok;
    } cases[] = {
        {"", "", "", false}, {"Letter", "", "", false}, {"Letter", "t.dotx", "   ", false},
        {"  ", "t.dotx", "/tmp", false}, {"Letter", "t.dotx", "/tmp/", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.descript + std::string("|") + c.macro + "|" + c.save);
        TfrmPrefMod d(LoadZarnResString(11000), true, macros);
        d.dbeDescript->setText(QLatin1String(c.descript));
        d.dbeMacroName->setText(QLatin1String(c.macro));
        d.dbeSavePath->setText(QLatin1String(c.save));
        EXPECT_EQ(d.bbnOK->isEnabled(), c.ok);
        d.bbnCancel->click();
        EXPECT_EQ(rows(), before);
    }
    {
        // Closed by its close box after typing: nothing stored.
        TfrmPrefMod d(LoadZarnResString(11000), true, macros);
        d.dbeDescript->setText(QStringLiteral("Typed"));
        // Setting the text changes only the edit; writing through its link also puts the value
        // into the record, so closing the dialog has a real change to discard.
        d.dbeDescript->link().write([](db::Field &f) { f.setAsString(QStringLiteral("Typed")); });
        d.close();
    }
    EXPECT_EQ(rows(), before);
    {
        TfrmPrefMod d(LoadZarnResString(11000), true, macros);
        // Both halves are needed: the link fills the record that OK posts, and the edit's text is
        // what enables OK.
        for (auto [edit, text] : {std::pair{d.dbeDescript, "Letter"}, {d.dbeMacroName, "t.dotx"}, {d.dbeSavePath, "/tmp/"}})
            edit->link().write([&](db::Field &f) { f.setAsString(QLatin1String(text)); }), edit->setText(QLatin1String(text));
        ASSERT_TRUE(d.bbnOK->isEnabled());
        d.bbnOK->click();
    }
    // The new row's path has lost its slash, which shows that the dialog posts through the table's
    // beforePost. The old row is unchanged.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Letter|t.dotx|/tmp"), QStringLiteral("Old|a.dotx|L")}));
}

TEST_F(ADSetup, WithoutAWordProcessorAddSaysSoAndDeleteAnsweredNoKeepsTheRow)
{
    ui::ScopedScriptedPrompter p({QStringLiteral("ok"), QStringLiteral("no")});
    // SetWordVersion returns the setting it replaces. It outlives the window, so it is kept here
    // and put back below.
    const int was = SetWordVersion(-1);
    auto *w = new TfrmPrefs(dm->MainCon());
    w->pcMain->setCurrentIndex(6);
    const qint64 count = w->Templates().recordCount();
    w->AddTemplate();
    ASSERT_EQ(p->records().size(), 1);
    // Add stops at this one message and does not open the template dialog.
    EXPECT_EQ(p->records().first().text, QStringLiteral("MS Word is not installed."));
    SetWordVersion(was);
    // Deleting needs a row to ask about; on a dataset without templates this part is passed over
    // and the second answer stays unused.
    if (count > 0) {
        w->DeleteTemplate();
        EXPECT_EQ(setupNumbers(*p).last(), 5002);
        EXPECT_EQ(w->Templates().recordCount(), count);
    }
    delete w;
}

TEST_F(ADSetup, AReindexSkipsATableAnotherProgramHoldsRebuildsTheNextAndLogsTheEnd)
{
    QTemporaryDir dir;
    const QString log = QDir(dir.path()).filePath(QStringLiteral("ReIndex.log"));
    // Another program holds a row of the first table.
    QProcess racer;
    // The lock has to come from another process to be a real conflict with this connection.
    test::startRacer(racer, QStringLiteral("zarn_ad_setup_racer"),
                     {QStringLiteral("hold"), made.path(), QStringLiteral("UGROUPS")});
    // The held table comes first on purpose: only then does PERIODS in the log prove that the run
    // goes on after a failure.
    ReindexTables(con(), {QStringLiteral("UGROUPS"), QStringLiteral("PERIODS")}, false, log);
    // The other program is told to let go only after the reindex has returned, so its hold covers
    // the whole run.
    racer.write("go\n");
    racer.waitForBytesWritten(10000);
    EXPECT_EQ(test::nextLine(racer), "released");
    racer.waitForFinished(60000);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Failure on table : UGROUPS"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Failure on table : PERIODS")));
    EXPECT_TRUE(text.contains(QStringLiteral("Section - Table           : PERIODS")));
    const QStringList lines = text.trimmed().split(QLatin1Char('\n'));
    // Guards the index of the last line but one below.
    ASSERT_GE(lines.size(), 2);
    // The spelling is the one written to the log and must match it letter for letter. The closing
    // line holds a time, so only its beginning is compared.
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("Section - Finnished"));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Section Started at : ")));
}

TEST_F(ADSetup, NoToTheFirstQuestionDoesNothingAndCancelToTheSecondLeavesOnlyTheBackup)
{
    const QString folder = BackupFolder(con());
    // A backup left from an earlier run would spoil both the check that no folder is made and the
    // count of one file.
    QDir(folder).removeRecursively();
    {
        ui::ScopedScriptedPrompter p({QStringLiteral("no")});
        RunReindex();
        EXPECT_EQ(setupNumbers(*p), QList<int>{8000});
        EXPECT_FALSE(QDir(folder).exists());
    }
    ui::ScopedScriptedPrompter p({QStringLiteral("yes"), QStringLiteral("cancel")});
    RunReindex();
    // The backup is made between the two questions, so Cancel at 8002 comes too late to prevent it
    // but stops the reindex.
    EXPECT_EQ(setupNumbers(*p), (QList<int>{8000, 8002}));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // A whole copy of the dataset: it and its folder give nothing to group
    // or others.
    for (const auto &[path, mode] : {std::pair{folder, 0700u}, std::pair{QDir(folder).filePath(files.first()), 0600u}}) {
        // lstat looks at the path itself and does not follow a link. The mask 07777 takes in the
        // set-id and sticky bits too, so the mode must match exactly.
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
        EXPECT_EQ(st.st_mode & 07777, mode) << qPrintable(path);
    }
    // No log means the reindex never began.
    EXPECT_FALSE(QFile::exists(QDir(DataFolder(con())).filePath(QStringLiteral("ReIndex.log"))));
    // Only with SQLite is the backup file itself a database that can be opened.
    if (con().backend() == db::Backend::SQLite) {
        // The copy opens as a dataset with the same customers.
        const db::ConnectionPtr copy = db::Connection::open(QDir(folder).filePath(files.first()));
        EXPECT_EQ(copy->scalar(QStringLiteral("SELECT COUNT(*) FROM Cust")).toInt(),
                  con().scalar(QStringLiteral("SELECT COUNT(*) FROM Cust")).toInt());
    }
    QDir(folder).removeRecursively();
}

TEST_F(ADSetup, ThePeriodsWindowClosesAPeriodInRedRecomputesOnTwoYesesAndRefusesTheCurrentOne)
{
    // The AP and GL periods are set to 0000, which no row of the year has, so only 2703 can be
    // refused, and only for the AR ledger.
    setSys(QStringLiteral("YEARSTART = 0, ACCTPDS = 12, ARPERIOD = '2703', APPERIOD = '0000', GLPERIOD = '0000'"));
    con().execute(QStringLiteral("DELETE FROM PERIODS WHERE PERIOD LIKE '27%'"));
    addCustomer(QStringLiteral("ZW0001"), 9);
    con().execute(QStringLiteral("DELETE FROM ARAGING"));
    con().execute(QStringLiteral("INSERT INTO ARAGING (ID, BALANCE) VALUES ('ZW0001', 300)"));
    ui::ScopedScriptedPrompter p;
    TfrmPerEdit w(dm->MainCon(), QDate(2027, 5, 1));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("GL Year 2027"));
    // The cases follow one another in the same window: row 1 is closed, opened and closed again.
    // The balance stays 9 until the last case, where two yeses run the recalculation and 5032
    // reports it. The customer has no Ar entries, so the new balance is the aging's 300.
    const struct {
        int row;
        QStringList answers;
        QList<int> shown;
        bool closed;
        double balance;
    } cases[] = {
        {2, {QStringLiteral("ok")}, {6552}, false, 9},                                   // the AR period
        {1, {QStringLiteral("no")}, {8026}, true, 9},                                     // closed, not recomputed
        {1, {}, {}, false, 9},                                                            // reopened, nothing asked
        {1, {QStringLiteral("yes"), QStringLiteral("yes"), QStringLiteral("ok")}, {8026, 5031, 5032}, true, 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        p->clearRecords();
        p->addAnswers(c.answers);
        // ClosePeriod works on the grid's current row, so the row is chosen first.
        w.dbgPeriods->setCurrentCell(c.row, 1);
        w.ClosePeriod();
        EXPECT_EQ(setupNumbers(*p), c.shown);
        if (c.shown == QList<int>{6552}) {
            EXPECT_EQ(p->records().first().text, LoadZarnResString(6552, {157}));
        }
        // The red must be there when the period is closed and gone when it is open; the button's
        // caption follows the same state.
        EXPECT_EQ(w.dbgPeriods->item(c.row, 1)->foreground().color() == QColor(Qt::red), c.closed);
        EXPECT_EQ(w.bbnClose->text(), LoadZarnResString(c.closed ? 2014 : 2013));
        EXPECT_DOUBLE_EQ(balance(QStringLiteral("ZW0001")), c.balance);
    }
    // Dates typed into the grid: refused ones put the stored date back.
    const QString f = db::shortDateFormat();
    // 30 January lies before the end of 2701 and is refused with 6052, "xx" is no date and gives
    // 6023, and 31 January equals that end and is kept. Period 2702 is closed by now, which does
    // not stop its dates being edited.
    const struct {
        const char *typed;
        QList<int> shown;
        QDate start;
    } typed[] = {
        {"30/01/2027", {6052}, QDate(2027, 2, 1)},
        {"xx", {6023}, QDate(2027, 2, 1)},
        {"31/01/2027", {}, QDate(2027, 1, 31)},
    };
    for (const auto &t : typed) {
        SCOPED_TRACE(t.typed);
        p->clearRecords();
        for (int i = 0; i < t.shown.size(); ++i)
            p->addAnswers({QStringLiteral("ok")});
        // Real dates are rewritten in the program's short format, as a user would type them; the
        // text without a slash goes in unchanged.
        const QString text = QLatin1String(t.typed).contains(QLatin1Char('/'))
                                 ? QDate::fromString(QLatin1String(t.typed), QStringLiteral("dd/MM/yyyy")).toString(f)
                                 : QLatin1String(t.typed);
        // Setting the item's text makes the grid report a change, just as typing into the cell
        // does.
        w.dbgPeriods->item(1, 1)->setText(text);
        EXPECT_EQ(setupNumbers(*p), t.shown);
        EXPECT_EQ(w.dbgPeriods->item(1, 1)->text(), t.start.toString(f));
    }
}

// The credit-hold password is set in the system defaults, stored only as its
// hash and never shown again; the credit-hold question on a customer on hold
// then passes with it and is refused with any other.
class ADSetupShop : public adtest::ADFixture {
protected:
    // The Shop dataset is asked for because the test needs its customer 1010.
    ADSetupShop() : ADFixture(test::ShopDataset::Kind::Shop) {}
};

TEST_F(ADSetupShop, ACreditHoldPasswordSetInTheDefaultsPassesTheCreditHoldQuestion)
{
    const db::ConnectionPtr shopCon = dm->MainCon();
    // The ID is found trimmed but used as stored, so any padding in the column still matches in
    // the update and in the form.
    const QString customer = shopCon->scalar(QStringLiteral("SELECT ID FROM CUST WHERE TRIM(ID) = '1010'")).toString();
    ASSERT_FALSE(customer.isEmpty());
    shopCon->execute(QStringLiteral("UPDATE CUST SET CREDITHOLD = :H WHERE ID = :I"),
                     {{QStringLiteral("H"), true}, {QStringLiteral("I"), customer}});
    shopCon->execute(QStringLiteral("UPDATE Sys SET MGROVRRIDE = NULL"));
    const auto secret = [](TfrmPrefs &w) { return qobject_cast<QLineEdit *>(w.ControlOf(QStringLiteral("MGROVRRIDE"))); };
    {
        ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
        auto w = std::make_unique<TfrmPrefs>(shopCon);
        ASSERT_TRUE(secret(*w));
        EXPECT_EQ(secret(*w)->text(), QString());
        // The placeholder tells the two states apart: the "not set" text here, and a fixed row of
        // asterisks once a password is stored. The row of asterisks does not match the password's
        // length, so it gives nothing away.
        EXPECT_EQ(secret(*w)->placeholderText(), LoadZarnResString(8090));
        EXPECT_EQ(secret(*w)->echoMode(), QLineEdit::Password);
        secret(*w)->setText(QStringLiteral("letmein"));
        ASSERT_TRUE(w->Save()) << setupNumbers(*p).size();
    }
    const QString stored = shopCon->scalar(QStringLiteral("SELECT MGROVRRIDE FROM Sys")).toString();
    // The prefix marks an Argon2id hash, which carries its own salt and settings in the same text.
    EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2id$"))) << "only its hash is stored";
    EXPECT_FALSE(stored.contains(QLatin1String("LETMEIN"), Qt::CaseInsensitive));
    {
        // Opened again: the password is not shown, and saving leaves it.
        ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
        auto w = std::make_unique<TfrmPrefs>(shopCon);
        EXPECT_EQ(secret(*w)->text(), QString());
        EXPECT_EQ(secret(*w)->placeholderText(), QStringLiteral("********"));
        ASSERT_TRUE(w->Save());
        // Hashing again would use a new salt and give a different text, so equality proves that an
        // empty password edit leaves the stored hash alone.
        EXPECT_EQ(shopCon->scalar(QStringLiteral("SELECT MGROVRRIDE FROM Sys")).toString(), stored);
    }
    // Upper and lower case are treated alike, and an empty answer is refused like a wrong one.
    const struct {
        const char *typed;
        bool granted;
    } cases[] = {{"letmein", true}, {"LETMEIN", true}, {"letmeout", false}, {"", false}};
    for (const auto &c : cases) {
        // The tries are counted in one object shared by all such forms, so they are cleared to
        // keep a refusal in one case from affecting the next.
        orders::TOverrideTries::instance().Reset();
        orders::TfrmCreditHold form(shopCon, customer);
        EXPECT_TRUE(form.IsOnHold());
        form.enterText(QLatin1String(c.typed));
        form.accept();
        // Calling accept is only a request: the form checks the password itself, and a refused one
        // leaves the result short of Accepted.
        EXPECT_EQ(form.result() == QDialog::Accepted, c.granted) << c.typed;
    }
}

