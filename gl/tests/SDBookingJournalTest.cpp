// The booking journals: each ticked payables row reversed on the from-account
// and repeated on the to-account in one new batch, the accounts' refusals,
// OK's conditions, a failed run that writes nothing and keeps the ticks, and
// the demo's paid bookings shown, moved and printed in the General Journal.

#include "GLFixture.h"

#include "zarn/base/Print.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/gl/GLJournals.h"
#include "zarn/gl/GLMain.h"
#include "zarn/gl/GLText.h"
#include "zarn/gl/SDBookingJournal.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/Readable.h"
#include "zarn/ui/MaskEdit.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace zarn;
using gltest::GLFixture;
using db::Money;

namespace {

using gl::rs;
using gltest::m;

// Anchor for all the dates these tests choose: apRow counts its days from here and window() lists
// 10 to 21 February, so a row is in or out of the list purely by its offset.
const QDate kDay(2019, 2, 11);
// kFrom and kTo share the leading 01-01 and differ in the last segment. That difference matters,
// because OK stays off while the last segments are equal, even when the full accounts differ.
const QString kFrom = QStringLiteral("01-01-5200");
const QString kTo = QStringLiteral("01-01-6000");

// Rows go in by SQL on one side and the created batch is read back by SQL on the other, so what
// the window shows and writes is checked against the tables and not against its own state.
class SDBookingJournal : public GLFixture {
protected:
    // A payables row of `acct` on kDay + `days`.
    void apRow(int ref, const QString &acct, const char *debit, const char *credit, int days = 0,
               const char *id = "  2085", const char *invc = "INV1")
    {
        // The row goes through the posting layer's own GL insert, so its columns are filled the
        // way that layer fills them and the list query meets a normal row.
        posting::TGLInsertValues v;
        v.Acct = acct;
        v.ID = rs(id);
        v.InvC = rs(invc);
        // Batch keys are eight characters wide with leading blanks: ref 1 gives "    8801". The
        // same padding appears in every batch lookup below.
        v.Batch = QStringLiteral("%1").arg(8800 + ref, 8);
        v.Desc = QStringLiteral("Contractor invoice %1").arg(ref);
        v.Source = rs("AP");
        v.Period = rs("1902");
        v.UserName = rs("ADMIN");
        v.Date = kDay.addDays(days);
        v.Debit = m(debit);
        v.Credit = m(credit);
        // Distinct for each ref: ref 3 gives 900003. Callers that add several rows must therefore
        // pass a new ref each time to keep batch, description and Ref apart.
        v.Ref = Money(900000 + ref);
        sqlstatements::TSQLStatement s;
        posting::GLInsertSQL(v, s);
        con().execute(s.Text, s.Params);
    }

    std::unique_ptr<gl::TfrmSDBookingJournal> window()
    {
        // The window's user is CLERK while apRow stamps ADMIN, so a batch line that copied the
        // user from the payables row would fail the USERNAME check.
        auto w = std::make_unique<gl::TfrmSDBookingJournal>(dm->MainCon(), rs("CLERK"));
        // The unique_ptr owns the window. With delete-on-close left on, a run that closes it would
        // also delete it, and the tests still read CreatedBatch() and the widgets afterwards.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->SetDateRange(kDay.addDays(-1), kDay.addDays(10));
        return w;
    }

    // The batch's lines in the order written: account, debit, credit.
    QStringList lines(const QString &batch)
    {
        // DetailID order stands for the order of writing, so the expected lists check the sequence
        // as well as the amounts. A line reads like "01-01-5200 0.00 250.00".
        QStringList out;
        db::Query q(dm->MainCon(), rs("SELECT ACCT, DEBIT, CREDIT, ID, INVC, USERNAME, SOURCE FROM BatchDet "
                                      "WHERE BATCH = :B ORDER BY DetailID"));
        // The stored key is padded to eight, so the number is padded before it is compared. A
        // string that already has eight characters passes through unchanged.
        q.setParam(rs("B"), batch.rightJustified(8));
        for (q.open(); !q.eof(); q.next())
            out << q[rs("ACCT")].asString() + rs(" ") + q[rs("DEBIT")].asMoney().toString(2) + rs(" ") +
                       q[rs("CREDIT")].asMoney().toString(2);
        return out;
    }
};

// Each ticked row becomes two lines: first the from-account with debit and credit swapped, then
// the to-account with the sides as they were. Every case runs the full path from listing to OK and
// then reads both batch tables.
TEST_F(SDBookingJournal, EachTickedRowIsReversedOnTheFromAccountAndRepeatedOnTheToAccount)
{
    const struct {
        const char *name;
        std::vector<std::pair<const char *, const char *>> rows; // debit, credit
        QStringList lines;
        // One figure serves for TOTAL, DEBITS and CREDITS, since each pair of lines balances. In
        // the second case the debits are 100.00 on the to-account plus 40.00 on the from-account,
        // 140.00, and the credits come to the same.
        const char *total;
    } cases[] = {
        {"a debit of 250.00", {{"250.00", "0"}},
         {kFrom + rs(" 0.00 250.00"), kTo + rs(" 250.00 0.00")}, "250.00"},
        {"100.00 Dr and 40.00 Cr", {{"100.00", "0"}, {"0", "40.00"}},
         {kFrom + rs(" 0.00 100.00"), kTo + rs(" 100.00 0.00"), kFrom + rs(" 40.00 0.00"), kTo + rs(" 0.00 40.00")},
         "140.00"},
    };
    // Runs on across the cases and is never reset, so the second case's rows get descriptions and
    // refs of their own.
    int ref = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so payables rows already in the listed range are cleared
        // first; otherwise the row count below would include those of the previous case. The row
        // dated 30 days on survives, but it lies outside the range.
        con().execute(rs("DELETE FROM GL WHERE SOURCE = 'AP' AND \"DATE\" BETWEEN :S AND :E"),
                      {{rs("S"), kDay.addDays(-1)}, {rs("E"), kDay.addDays(10)}});
        // Successive days give the rows a definite date order, so the first one added is expected
        // at the top of the list.
        int day = 0;
        for (const auto &[debit, credit] : c.rows)
            apRow(++ref, kFrom, debit, credit, day++);
        // Another account's row and one outside the range are not listed.
        apRow(++ref, kTo, "99.00", "0");
        // Thirty days on is 13 March, past the range's end on 21 February, though the account is
        // the right one.
        apRow(++ref, kFrom, "77.00", "0", 30);

        auto w = window();
        w->SetFromAcct(kFrom);
        ASSERT_EQ(w->RowCount(), int(c.rows.size()));
        // Steps ref back over the two unlisted rows and the listed ones to the first listed. In
        // the first case ref ends at 3, and 3 - 1 - 1 is invoice 1; in the second it ends at 7,
        // and 7 - 1 - 2 is invoice 4.
        EXPECT_EQ(w->Cell(0, 4), QStringLiteral("Contractor invoice %1").arg(ref - 1 - int(c.rows.size())));
        w->TickAll(true);
        w->SetToAcct(kTo);
        w->SetBatchDesc(rs("Contractor costs moved"));
        ASSERT_TRUE(w->bbnOK->isEnabled());

        // The answers are used in order: "yes" to the question 18300, then "ok" to the closing
        // message 18302. Exactly two records also shows that nothing else was asked.
        ui::ScopedScriptedPrompter p({rs("yes"), rs("ok")});
        ASSERT_TRUE(w->actOKExecute());
        ASSERT_EQ(p->records().size(), 2);
        EXPECT_EQ(p->records().at(0).number, 18300);
        EXPECT_EQ(p->records().at(1).number, 18302);
        const QString batch = w->CreatedBatch();
        EXPECT_EQ(p->records().at(1).text,
                  rs("Created Journal Batch # : ") + batch + rs(".\rThis Batch can now be printed and posted."));
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(lines(batch), c.lines);
        const QVariantList h = con().row(rs("SELECT TOTAL, DEBITS, CREDITS, BATCHTYPE, \"DESC\", PERIOD, PRNJRNL, CLOSING "
                                            "FROM BATCHTTL WHERE BATCH = :B"),
                                         {{rs("B"), batch.rightJustified(8)}});
        ASSERT_FALSE(h.isEmpty());
        // The first three columns of the header row are TOTAL, DEBITS and CREDITS. They are turned
        // into Money so that the comparison is between amounts and not between doubles.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Money::fromDouble(h.value(i).toDouble()), m(c.total)) << i;
        EXPECT_EQ(h.value(3).toString(), rs("GL"));
        EXPECT_EQ(h.value(4).toString(), rs("Contractor costs moved"));
        // The batch is expected in the period glPeriod() gives, not in the period text apRow put
        // on the payables rows.
        EXPECT_EQ(h.value(5).toString(), glPeriod());
        EXPECT_FALSE(h.value(6).toBool());
        EXPECT_FALSE(h.value(7).toBool());
        // Every line carries the row's contractor and invoice and the user.
        EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM BatchDet WHERE BATCH = :B AND ID = '  2085' AND INVC = 'INV1' AND "
                            "USERNAME = 'CLERK' AND SOURCE = 'GL' AND PERIOD = :P"),
                         {{rs("B"), batch.rightJustified(8)}, {rs("P"), glPeriod()}})
                      .toInt(),
                  c.lines.size());
    }
}

// The check runs when editing finishes, so the test sets a value and raises that signal itself. A
// refusal shows one message and puts the previous account back; an accepted account stays without
// any message.
TEST_F(SDBookingJournal, AnAccountThatMayNotTakeTheMoveIsRefusedAndTheFieldKeepsItsValue)
{
    // HEADER is true here, which is what the refusal 6062 is about: the account exists but is a
    // heading.
    con().execute(rs("INSERT INTO ACCT (ACCT, \"DESC\", \"TYPE\", HEADER) VALUES ('01-01-5999', 'Costs', 'CS', :T)"),
                  {{rs("T"), true}});
    const QString apControl = scalar(rs("SELECT APACCT FROM Sys")).toString();
    const QString suspense = scalar(rs("SELECT SUSPACCT FROM Sys")).toString();
    // A blank suspense account would turn the accepted case below into a test of an empty field.
    ASSERT_FALSE(suspense.trimmed().isEmpty());
    const struct {
        QString acct;
        // Message number expected, with 0 for an account that is accepted.
        int refused;
        QList<int> inserted;
    } cases[] = {
        {rs("01-01-9999"), 6006, {82}},  {rs("01-01-5999"), 6062, {82}}, {rs("01-01-1300"), 6576, {82}},
        {apControl, 6202, {82}},         {suspense, 0, {}},              {kTo, 0, {}},
    };
    using EditOf = ui::MaskEdit *gl::TfrmSDBookingJournal::*;
    // A pointer to member lets the same cases run on both account fields, each time in a fresh
    // window so that no earlier value is carried over.
    for (EditOf edit : {&gl::TfrmSDBookingJournal::edFromAcct, &gl::TfrmSDBookingJournal::edToAcct})
        for (const auto &c : cases) {
            SCOPED_TRACE(c.acct.toStdString());
            auto w = window();
            ui::MaskEdit *e = (*w).*edit;
            // The shop's account mask is on the field.
            EXPECT_TRUE(e->isMasked());
            // A good account is entered and confirmed first, so that a refusal has a known value
            // to return to. Starting from an empty field could not tell "restored" from "cleared".
            e->setValue(kFrom);
            ui::ScopedScriptedPrompter first;
            emit e->editingFinished();
            ASSERT_EQ(e->value(), kFrom);
            ui::ScopedScriptedPrompter p({rs("ok")});
            e->setValue(c.acct);
            emit e->editingFinished();
            if (c.refused == 0) {
                EXPECT_EQ(e->value(), c.acct);
                EXPECT_EQ(p->records().size(), 0);
                continue;
            }
            EXPECT_EQ(e->value(), kFrom);
            ASSERT_EQ(p->records().size(), 1);
            EXPECT_EQ(p->records().at(0).number, c.refused);
            if (c.refused == 6202) {
                EXPECT_TRUE(p->records().at(0).text.contains(LoadZarnResString(228))) << qPrintable(p->records().at(0).text);
            }
            // The same account is put to the check directly, without a window, and must give the
            // number the field reported.
            const int n = refused([&] { gl::CheckSDJournalAcct(dm->MainCon(), c.acct); });
            EXPECT_EQ(n, c.refused);
        }
}

// The rule is tested twice: on SDJournalReady with plain values, then through the window, where
// each change of tick or account must switch the button.
TEST_F(SDBookingJournal, OKWantsTicksEveryFieldAndTwoDifferentAccountSegments)
{
    // Complete and valid as it stands, so with one tick it is ready. Each case below spoils a copy
    // in one field only, and a refusal can then come from nothing else.
    gl::TSDJournalBatch b{kFrom, kTo, rs("1902"), rs("Move"), rs("ADMIN"), kDay};
    EXPECT_TRUE(gl::SDJournalReady(b, 1));
    EXPECT_FALSE(gl::SDJournalReady(b, 0));
    // Accounts are compared by their last segment: 01-01-5200 against 02-01-5200 is refused
    // although the full strings differ. Blanks count as empty, both for a segment ("01-01-    ")
    // and for a period.
    const struct {
        const char *name;
        std::function<void(gl::TSDJournalBatch &)> change;
    } cases[] = {
        {"one account segment in two entities", [](gl::TSDJournalBatch &x) { x.toAcct = rs("02-01-5200"); }},
        {"the same account", [](gl::TSDJournalBatch &x) { x.toAcct = kFrom; }},
        {"no to-account", [](gl::TSDJournalBatch &x) { x.toAcct.clear(); }},
        {"no account segment", [](gl::TSDJournalBatch &x) { x.fromAcct = rs("01-01-    "); }},
        {"no period", [](gl::TSDJournalBatch &x) { x.period = rs("  "); }},
        {"no description", [](gl::TSDJournalBatch &x) { x.desc.clear(); }},
        {"no date", [](gl::TSDJournalBatch &x) { x.date = QDate(); }},
    };
    for (const auto &c : cases) {
        gl::TSDJournalBatch x = b;
        c.change(x);
        EXPECT_FALSE(gl::SDJournalReady(x, 1)) << c.name;
    }

    // In the window: the same segment in another entity keeps OK off.
    con().execute(rs("INSERT INTO ACCT (ACCT, \"DESC\", \"TYPE\", HEADER) VALUES ('02-01-5200', 'Installers', 'CS', :F)"),
                  {{rs("F"), false}});
    apRow(1, kFrom, "250.00", "0");
    auto w = window();
    w->SetFromAcct(kFrom);
    w->SetBatchDesc(rs("Move"));
    w->ToggleTick(0);
    // This account was inserted above so that it exists; what keeps OK off is the shared segment
    // 5200 and not an unknown account.
    w->SetToAcct(rs("02-01-5200"));
    EXPECT_FALSE(w->bbnOK->isEnabled());
    w->SetToAcct(kTo);
    EXPECT_TRUE(w->bbnOK->isEnabled());
    // Ticked twice is unticked.
    w->ToggleTick(0);
    // Column 5 holds the tick mark and is empty for a row that is not ticked.
    EXPECT_EQ(w->Cell(0, 5), QString());
    EXPECT_FALSE(w->bbnOK->isEnabled());
    // A range running backwards, or no from-account, lists nothing.
    w->ToggleTick(0);
    w->SetDateRange(kDay.addDays(5), kDay);
    EXPECT_EQ(w->RowCount(), 0);
    // The row was ticked again just before the range changed, so zero here shows that ticks go
    // with the rows they belonged to.
    EXPECT_EQ(w->TickedCount(), 0);
    EXPECT_EQ(gl::SDJournalRows(dm->MainCon(), kDay, kDay, QString()).size(), 0u);
    // Both ends of the range are inclusive: from kDay to kDay still finds the row dated kDay.
    EXPECT_EQ(gl::SDJournalRows(dm->MainCon(), kDay, kDay, kFrom).size(), 1u);
}

// A refused period must leave the field as it was, while an accepted change empties the date,
// because the old date may not lie in the new period.
TEST_F(SDBookingJournal, TheBatchPeriodIsCheckedAndAChangeClearsTheDate)
{
    auto w = window();
    const QString open = glPeriod();
    EXPECT_EQ(w->edBatchPeriod->text(), open);
    EXPECT_FALSE(w->edBatchDate->text().isEmpty());
    EXPECT_EQ(refused([&] { w->SetBatchPeriod(rs("0099")); }), 6006);
    // Closes the earliest period, which must not be the one the window opened on, since that one
    // has to be accepted again further down.
    con().execute(rs("UPDATE PERIODS SET CLOSED = 'Y' WHERE PERIOD = (SELECT MIN(PERIOD) FROM PERIODS)"));
    const QString closed = scalar(rs("SELECT MIN(PERIOD) FROM PERIODS")).toString();
    EXPECT_EQ(refused([&] { w->SetBatchPeriod(closed); }), 6120);
    EXPECT_EQ(w->edBatchPeriod->text(), open);
    const QVariantList p = con().row(rs("SELECT \"START\", \"END\" FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), open}});
    // The field already shows the open period, so it is emptied first to make the next call a real
    // change.
    w->SetBatchPeriod(rs(""));
    w->SetBatchPeriod(open);
    EXPECT_TRUE(w->edBatchDate->text().isEmpty());
    // A date outside the period is asked about; No keeps the date empty.
    {
        ui::ScopedScriptedPrompter a({rs("no")});
        // The day after the period's END is the nearest date that is outside it, so this tests the
        // boundary itself.
        EXPECT_FALSE(w->SetBatchDate(p.value(1).toDate().addDays(1)));
        ASSERT_EQ(a->records().size(), 1);
        EXPECT_EQ(a->records().at(0).number, 18304);
        EXPECT_TRUE(w->edBatchDate->text().isEmpty());
    }
    {
        ui::ScopedScriptedPrompter a;
        // The period's START counts as inside. No answer is scripted, as no question is expected.
        EXPECT_TRUE(w->SetBatchDate(p.value(0).toDate()));
        EXPECT_EQ(w->edBatchDate->text(), p.value(0).toDate().toString(db::shortDateFormat()));
    }
}

// The database is made to refuse a line late in the batch, when others have been written, so
// unchanged counts prove that the whole run was rolled back.
TEST_F(SDBookingJournal, AFailedRunWritesNothingAndKeepsTheWindowAndItsTicks)
{
    apRow(1, kFrom, "250.00", "0");
    apRow(2, kFrom, "0", "40.00", 1);
    // The trigger refuses a credit of 40. In writing order the lines are 0/250, 250/0, 40/0 and
    // 0/40, so the fourth fails after three have gone in. In SQLite, ABORT undoes only the failing
    // statement, which leaves the earlier lines for the run's own rollback.
    if (con().backend() == db::Backend::SQLite) {
        QSqlQuery q = con().execDirect(
            rs("CREATE TRIGGER batchdet_refuse BEFORE INSERT ON BatchDet WHEN NEW.CREDIT = 40 BEGIN "
               "SELECT RAISE(ABORT, 'refused'); END"),
            rs("test"));
    } else {
        // PostgreSQL needs the trigger's body as a separate function, created before the trigger
        // that names it. The condition is the same as for SQLite.
        QSqlQuery q = con().execDirect(
            rs("CREATE FUNCTION batchdet_refuse() RETURNS trigger AS $f$ BEGIN IF NEW.credit = 40 THEN RAISE EXCEPTION "
               "'refused'; END IF; RETURN NEW; END $f$ LANGUAGE plpgsql"),
            rs("test"));
        QSqlQuery t = con().execDirect(rs("CREATE TRIGGER batchdet_refuse BEFORE INSERT ON batchdet FOR EACH ROW "
                                          "EXECUTE FUNCTION batchdet_refuse()"),
                                       rs("test"));
    }
    // Counted before the run, since the tables may already hold batches; the test compares with
    // these figures and not with zero.
    const int headers = scalar(rs("SELECT COUNT(*) FROM BATCHTTL")).toInt();
    const int details = scalar(rs("SELECT COUNT(*) FROM BatchDet")).toInt();
    auto w = window();
    // Shown for real, so that the later isVisible() check means the failed run left the window
    // open.
    w->show();
    w->SetFromAcct(kFrom);
    w->SetToAcct(kTo);
    w->SetBatchDesc(rs("Move"));
    w->TickAll(true);
    // The second row is made current because row 0 would not show whether the position was kept or
    // merely reset to the top.
    w->SetCurrentRow(1);
    ui::ScopedScriptedPrompter p({rs("yes"), rs("ok")});
    EXPECT_FALSE(w->actOKExecute());
    ASSERT_EQ(p->records().size(), 2);
    EXPECT_EQ(p->records().at(1).number, 18301);
    EXPECT_TRUE(p->records().at(1).text.startsWith(rs("Unable to create Journal Batch."))) << qPrintable(p->records().at(1).text);
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM BATCHTTL")).toInt(), headers);
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM BatchDet")).toInt(), details);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->TickedCount(), 2);
    EXPECT_EQ(w->Cell(0, 5), QString(QChar(0x2713)));
    EXPECT_EQ(w->dbgGL->currentIndex().row(), 1);
    // The list must be usable again after the failure, so that the user can correct and retry with
    // the same ticks.
    EXPECT_TRUE(w->dbgGL->isEnabled());
    // Declined: nothing is asked further and nothing written.
    ui::ScopedScriptedPrompter no({rs("no")});
    EXPECT_FALSE(w->actOKExecute());
    EXPECT_EQ(scalar(rs("SELECT COUNT(*) FROM BATCHTTL")).toInt(), headers);
}

// Works on the demo's data instead of rows from apRow: reads the booking details beside each row,
// then moves one booking and follows it into the printed journal.
TEST_F(SDBookingJournal, TheDemosPaidBookingsShowTheirDetailsAndTheirMoveIsPrintedInTheGeneralJournal)
{
    const QString costs = scalar(rs("SELECT ACCT FROM GL WHERE BATCH = '    9804' AND INVC = 'BJ0001' AND DEBIT > 0")).toString();
    const QString suspense = scalar(rs("SELECT SUSPACCT FROM Sys")).toString();
    ASSERT_FALSE(costs.isEmpty());
    // Built here and not by window(), which sets its own date range and would hide the range the
    // window opens with.
    auto w = std::make_unique<gl::TfrmSDBookingJournal>(dm->MainCon(), rs("ADMIN"));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // Opened on the last week, as a user finds it.
    EXPECT_EQ(w->edEnd->date(), QDate::currentDate());
    EXPECT_EQ(w->edStart->date(), QDate::currentDate().addDays(-7));
    w->SetFromAcct(costs);
    // Row positions are not fixed, so the descriptions are collected in list order and a row is
    // later found by the index of its text.
    QStringList descs;
    for (int r = 0; r < w->RowCount(); ++r)
        descs << w->Cell(r, 4);
    const QStringList demo{rs("Laying invoice - lounge and hall"), rs("Measure fee - bedrooms"),
                           rs("Credit note - unused underlay")};
    for (const QString &d : demo)
        EXPECT_TRUE(descs.contains(d)) << qPrintable(descs.join(QLatin1Char('|')));

    // The ID is kept as stored, padding included, for the lookup in VEND, and trimmed only for the
    // label text.
    const QString vendId = scalar(rs("SELECT VENDID FROM Booking WHERE ID = 'BJ0001'")).toString();
    const QString vend = vendId.trimmed();
    const QString company = scalar(rs("SELECT COMPANY FROM VEND WHERE ID = :I"), {{rs("I"), vendId}}).toString().trimmed();
    ASSERT_FALSE(company.isEmpty());
    const QString invoice = scalar(rs("SELECT OEINV FROM Booking WHERE ID = 'BJ0001'")).toString().trimmed();
    const QDate begin = scalar(rs("SELECT BEGDATE FROM Booking WHERE ID = 'BJ0001'")).toDate();
    // An empty contractor here means that the label is only checked for having some text. Times
    // and doc are compared exactly, even when empty.
    const struct {
        QString desc;
        QString contractor, dates, times, doc;
    } shown[] = {
        {demo[0], vend + rs(" - ") + company,
         QLocale().toString(begin, rs("dddd dd 'of' MMMM yyyy")) + rs(" to ") +
             QLocale().toString(begin.addDays(1), rs("dddd dd 'of' MMMM yyyy")),
         rs("08:00 to 17:00"), rs("Invoice : ") + invoice},
        {demo[1], QString(), QString(), rs("09:00 to 10:00"), QString()},
        {demo[2], vend + rs(" - ") + company, QString(), QString(), QString()},
    };
    for (const auto &s : shown) {
        SCOPED_TRACE(s.desc.toStdString());
        const int row = int(descs.indexOf(s.desc));
        ASSERT_GE(row, 0);
        w->SetCurrentRow(row);
        if (!s.contractor.isEmpty())
            EXPECT_EQ(w->lblContractor->text(), s.contractor) << qPrintable(w->lblContractor->text());
        else
            EXPECT_FALSE(w->lblContractor->text().isEmpty());
        EXPECT_EQ(w->lblBookingTimes->text(), s.times);
        EXPECT_EQ(w->lblBookingDoc->text(), s.doc);
        // Dates are compared exactly when given, or when there are no times either. So the laying
        // invoice must show its two days, the credit note must show none, and the measure fee,
        // with times but no expected dates, need only show something.
        if (!s.dates.isEmpty() || s.times.isEmpty())
            EXPECT_EQ(w->lblBookingDates->text(), s.dates);
        else
            EXPECT_FALSE(w->lblBookingDates->text().isEmpty());
    }

    // The laying invoice moved to the suspense account and printed.
    w->ToggleTick(int(descs.indexOf(demo[0])));
    w->SetToAcct(suspense);
    w->SetBatchDesc(rs("Laying to suspense"));
    ui::ScopedScriptedPrompter p({rs("yes"), rs("ok")});
    ASSERT_TRUE(w->actOKExecute());
    const QString batch = w->CreatedBatch();
    // The demo row is a debit of 250.00, so it leaves the cost account as a credit and arrives on
    // suspense as a debit.
    EXPECT_EQ(lines(batch), (QStringList{costs + rs(" 0.00 250.00"), suspense + rs(" 250.00 0.00")}));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(rs("journal.pdf"));
    DeclarePdfPrinter(pdf);
    // The script names the control to press in the print window, so the journal is printed without
    // a user.
    ui::ScopedScriptedPrompter print({rs("do bbnPrint")});
    EXPECT_TRUE(gl::PrintGeneralJournal(batch.rightJustified(8)));
    DeclarePdfPrinter(QString());
    // The description is looked for twice, once for each line of the move. The pattern's dot does
    // not match a line break, so 250.00 has to stand on the same text line as the description.
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(rs("General Journal"))) << qPrintable(text);
    // The journal cuts the description to its column.
    EXPECT_EQ(text.count(QRegularExpression(rs("Laying invoice - lounge and ha .*250\\.00"))), 2) << qPrintable(text);
    EXPECT_TRUE(text.contains(costs)) << qPrintable(text);
    EXPECT_TRUE(text.contains(suspense)) << qPrintable(text);
}

TEST_F(SDBookingJournal, TheCommandIsOnOnceRegisteredAndItsWindowRendersReadably)
{
    // Removed first, because the routine may be registered already; only then does the later check
    // prove that InstallGLRoutines() does it.
    UnregisterShellRoutine(rs("ShowSDBookingJournals"));
    EXPECT_FALSE(ShellRoutineRegistered(rs("ShowSDBookingJournals")));
    gl::InstallGLRoutines();
    EXPECT_TRUE(ShellRoutineRegistered(rs("ShowSDBookingJournals")));

    const QString costs = scalar(rs("SELECT ACCT FROM GL WHERE BATCH = '    9804' AND INVC = 'BJ0001' AND DEBIT > 0")).toString();
    gl::TfrmSDBookingJournal w(dm->MainCon(), rs("ADMIN"));
    // The window lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.SetFromAcct(costs);
    w.ToggleTick(0);
    w.SetBatchDesc(rs("Laying to suspense"));
    w.resize(1000, 520);
    w.show();
    w.activateWindow();
    // Focus changes take effect only in an active window, and the Pick button checks below depend
    // on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Pick is on only for the fields it serves.
    w.edFromAcct->setFocus();
    // Lets pending events run, so that the button's state is read after the focus change has been
    // handled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.bbnPick->isEnabled());
    w.edBatchDesc->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.bbnPick->isEnabled());
    // The date pick stores the date picked for the batch.
    w.edBatchDate->setFocus();
    QCoreApplication::processEvents();
    // The date already in the field is picked again, since it is one the window proposed for the
    // current period and so should raise no question about being outside it.
    const QDate inPeriod = db::readShortDate(w.edBatchDate->text()).value_or(QDate());
    {
        ui::ScopedScriptedPrompter p({rs("date ") + inPeriod.toString(Qt::ISODate)});
        w.bbnPick->click();
        EXPECT_EQ(w.edBatchDate->text(), inPeriod.toString(db::shortDateFormat()));
    }
    w.dbgGL->setFocus();
    // The laying invoice current: its booking's details above the list.
    for (int r = 0; r < w.RowCount(); ++r)
        if (w.Cell(r, 4).startsWith(rs("Laying invoice")))
            w.SetCurrentRow(r);
    EXPECT_FALSE(w.lblBookingDates->text().isEmpty());
    // Compared with an empty list, so a failure prints the names of the offending controls.
    EXPECT_EQ(test::listed(test::unnamedControls(&w)), "");
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(rs("zarn-gl-screens")));
    // Saving an image does not create folders, so the target directory has to exist first.
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(QDir(dir).filePath(rs("gl-sd-booking-journals.png"))));
}

} // namespace
