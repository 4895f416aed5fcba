// Manual cheques on a demo shop: entries on open invoices and their checks,
// the invoices offered, and the rebuild of the manual cheque rows.

#include "APFixture.h"

#include "zarn/ap/ManChk.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/test/Racers.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QTableWidget>

using namespace zarn;

namespace {

// Tests manual cheque entry through the rules object alone and through the window that works on
// such rules. An entry is set on an invoice by its position in the refreshed list and kept on that
// invoice's AP row as MPDToday, Check and CKDate; the rebuild then replaces the manual rows in
// CHECKS with one row for each entry. Results are read back by SQL, so a test sees what was stored
// and not just what is shown. The last test runs the rebuild from two programs at once on the same
// dataset.
QString mt(const char *t) { return QString::fromLatin1(t); }
// The parse result is dereferenced unchecked, so pass only well-formed amounts.
db::Money mm(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

class ManualCheques : public aptest::APMainFixture {
protected:
    ManualCheques() : APMainFixture(test::ShopDataset::Kind::Shop)
    {
        invoice("MC0001", "100", "0", nullptr);
        invoice("MC0002", "250", "0", nullptr);
        invoice("MC0003", "80", "80", nullptr);   // prepared in a cheque run
        invoice("MC0004", "90", "0", "    77");   // taken into cheque batch 77
        // A manual cheque row left by an earlier entry.
        con().execute(mt("INSERT INTO CHECKS (BATCH, ID, \"CHECK\", AMOUNT, \"MANUAL\") VALUES ('   APMAN', '  2001', "
                         "'   999', 5, TRUE)"));
    }
    // Number and sequence come from the reference: MC0001 gives INVNO "    0001" and INVSEQ
    // "8C0001", the value later expected in INVNUMBERS. A null ckBatch is stored as null, meaning
    // the invoice is in no cheque batch.
    void invoice(const char *ref, const char *bal, const char *pdToday, const char *ckBatch)
    {
        con().execute(mt("INSERT INTO AP (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", DUEDATE, \"DESC\", AMT, BAL, ENTITY, "
                         "INVSEQ, PDTODAY, CKBATCH) VALUES ('  2008', :R, :N, 'IN', :D, :D, 'Drapes', :B, :B, '', :S, :P, :K)"),
                      {{mt("R"), QLatin1String(ref)},
                       {mt("N"), mt(ref).right(4).rightJustified(8)},
                       {mt("D"), QDate(2026, 11, 20)},
                       {mt("B"), QVariant::fromValue(mm(bal))},
                       {mt("S"), mt("8") + mt(ref).right(5)},
                       {mt("P"), QVariant::fromValue(mm(pdToday))},
                       {mt("K"), ckBatch ? QVariant(QLatin1String(ckBatch)) : QVariant()}});
    }
    // Gives the position SetEntry expects, or -1 if the invoice is not listed. It holds for the
    // present list, so look it up again after a refresh.
    static int rowOf(const ap::TManChkRules &r, const char *ref)
    {
        for (int i = 0; i < int(r.Invoices().size()); ++i)
            if (r.Invoices()[std::size_t(i)].reference == QLatin1String(ref))
                return i;
        return -1;
    }
    // The batch is left untrimmed, so expected rows begin with the three blanks of "   APMAN".
    // Sorting by INVNUMBERS gives a fixed order even when cheque numbers are equal.
    QStringList manualRows()
    {
        db::Query q(dm->MainCon(), mt("SELECT BATCH, ID, \"CHECK\", AMOUNT, INVNUMBERS FROM CHECKS WHERE \"MANUAL\" = TRUE "
                                      "ORDER BY INVNUMBERS"));
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next())
            rows << QStringList{q[mt("BATCH")].asString(), q[mt("ID")].asString().trimmed(),
                                q[mt("CHECK")].asString().trimmed(), q[mt("AMOUNT")].asMoney().toString(2),
                                q[mt("INVNUMBERS")].asString()}
                        .join(QLatin1Char('|'));
        return rows;
    }
    // Zero means the call went through. Exceptions of other types are not caught and fail the
    // test.
    static int refused(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const EZarnException &e) {
            return e.number();
        }
        return 0;
    }
};

TEST_F(ManualCheques, TwoInvoicesOnOneHandChequeGiveTwoRowsOfOneNumber)
{
    ap::TManChkRules r(*dm);
    r.RefreshInvoices();
    const QDate day(2026, 12, 10);
    r.SetEntry(rowOf(r, "MC0001"), mt("4411"), day, mm("100"));
    // 200 against a balance of 250: part of an invoice may be paid.
    r.SetEntry(rowOf(r, "MC0002"), mt("4411"), day, mm("200"));
    r.BuildManualCheques();
    // Rows are made per invoice and not per cheque, so the shared number 4411 appears twice, each
    // time with its own amount and sequence.
    EXPECT_EQ(manualRows(), (QStringList{mt("   APMAN|2008|4411|100.00|8C0001"), mt("   APMAN|2008|4411|200.00|8C0002")}))
        << "the earlier manual row is gone";
    // The rebuild also has to leave a batch header, dated to the current payables period.
    const QVariantList header = con().row(mt("SELECT BATCHTYPE, \"DESC\", PERIOD FROM BATCHTTL WHERE BATCH = '   APMAN'"));
    ASSERT_FALSE(header.isEmpty());
    EXPECT_EQ(header.value(0).toString(), mt("MC"));
    EXPECT_EQ(header.value(1).toString(), mt("AP Manual Cheques"));
    EXPECT_EQ(header.value(2).toString(), con().scalar(mt("SELECT APPERIOD FROM Sys")).toString());
}

TEST_F(ManualCheques, AnEntryIsCheckedAgainstTheBalanceAndZeroClearsIt)
{
    ap::TManChkRules r(*dm);
    r.RefreshInvoices();
    const int row = rowOf(r, "MC0001");
    const QDate day(2026, 12, 10);
    // The cases run in order on one invoice. The first two are refused, one cent above the balance
    // of 100 and below zero, and must leave nothing stored; then 40 is stored, and 0 takes it away
    // again with its cheque number and date.
    const struct {
        const char *amount;
        int refused;
        const char *stored, *check;
    } cases[] = {{"100.01", 6189, nullptr, nullptr}, {"-1", 6190, nullptr, nullptr}, {"40", 0, "40", "4412"},
                 {"0", 0, nullptr, nullptr}};
    for (const auto &c : cases) {
        EXPECT_EQ(refused([&] { r.SetEntry(row, mt("4412"), day, mm(c.amount)); }), c.refused) << c.amount;
        const QVariantList v =
            con().row(mt("SELECT MPDToday, \"Check\", CKDate FROM AP WHERE REFERENCE = 'MC0001'"));
        if (c.stored) {
            EXPECT_EQ(db::Money::fromDouble(v.value(0).toDouble()), mm(c.stored)) << c.amount;
            EXPECT_EQ(v.value(1).toString().trimmed(), QLatin1String(c.check)) << c.amount;
            EXPECT_EQ(v.value(2).toDate(), day) << c.amount;
        } else {
            EXPECT_TRUE(v.value(0).isNull()) << c.amount;
            // A cleared cheque number may be null or blank; the amount and date must be null.
            EXPECT_TRUE(v.value(1).isNull() || v.value(1).toString().trimmed().isEmpty()) << c.amount;
            EXPECT_TRUE(v.value(2).isNull()) << c.amount;
        }
    }
}

TEST_F(ManualCheques, APreparedInvoiceTakesNoEntryAndOneInAChequeBatchIsNotListed)
{
    ap::TManChkRules r(*dm);
    r.RefreshInvoices();
    // Being in a cheque batch takes MC0004 off the list, while MC0003, prepared but in no batch,
    // is listed and merely takes no entry.
    EXPECT_EQ(rowOf(r, "MC0004"), -1);
    ASSERT_GE(rowOf(r, "MC0003"), 0);
    ap::TfrmManChk w(*dm);
    // Grid rows and the rules' invoices run in the same order, so one index serves both.
    for (int i = 0; i < w.dbgInvoices->rowCount(); ++i)
        if (w.Rules().Invoices()[std::size_t(i)].reference == mt("MC0003")) {
            w.dbgInvoices->setCurrentCell(i, 0);
            // The window is never shown, so isVisible would be false throughout; isVisibleTo tells
            // whether the label would show with its window.
            EXPECT_TRUE(w.lblCantEnter->isVisibleTo(&w));
            EXPECT_EQ(w.lblCantEnter->text(), mt("Can't Enter A Manual Check Against This Invoice"));
        } else if (w.Rules().Invoices()[std::size_t(i)].reference == mt("MC0001")) {
            w.dbgInvoices->setCurrentCell(i, 0);
            EXPECT_FALSE(w.lblCantEnter->isVisibleTo(&w));
            EXPECT_TRUE(w.dbeMPDToday->isVisibleTo(&w));
        }
}

TEST_F(ManualCheques, TheIDFindTakesItsTextAsItselfAndABadDueDateIsRefused)
{
    ap::TManChkRules r(*dm);
    r.RefreshInvoices(ap::TManualFind::ID, mt("2008"));
    // MC0001 to MC0003; MC0004 has the same vendor but is in a cheque batch.
    EXPECT_EQ(r.Invoices().size(), 3u);
    r.RefreshInvoices(ap::TManualFind::ID, mt("%"));
    EXPECT_TRUE(r.Invoices().empty()) << "a % matches only itself";
    // Every open invoice of that balance: this one and the shop's laying
    // contractor's invoice of 250.00.
    r.RefreshInvoices(ap::TManualFind::Balance, mt("250"));
    QStringList found;
    for (const ap::TManualRow &row : r.Invoices())
        found << row.id.trimmed() + QLatin1Char(' ') + row.invNo.trimmed() + QLatin1Char(' ') + row.bal.toString();
    found.sort();
    const QString mc0002 = dm->MainCon()->scalar(mt("SELECT INVNO FROM AP WHERE REFERENCE = 'MC0002'")).toString().trimmed();
    EXPECT_EQ(found, (QStringList{mt("2006 BJ0001 250.00"), mt("2008 ") + mc0002 + mt(" 250.00")}));
    EXPECT_EQ(refused([&] { r.RefreshInvoices(ap::TManualFind::Due, mt("xx")); }), 6023);
}

// A screen reader names every control of the window, its invoices grid too.
TEST_F(ManualCheques, EveryControlOfTheWindowIsNamed)
{
    ap::TfrmManChk w(*dm);
    w.show();
    EXPECT_EQ(w.dbgInvoices->accessibleName(), QStringLiteral("Invoices"));
    // Faults of other kinds are passed over; this test fails for missing names alone.
    for (const ui::FitFault &f : ui::fitFaults(w))
        EXPECT_NE(f.kind, QStringLiteral("unnamed")) << qPrintable(f.line());
}

TEST_F(ManualCheques, TheWindowsOKWithNoEntriesLeavesNoManualRows)
{
    auto *w = new ap::TfrmManChk(*dm);
    w->show();
    w->bbnOKClick();
    // The row for cheque 999 stored by the fixture must go too, although there is no entry to put
    // in its place.
    EXPECT_TRUE(manualRows().isEmpty());
}

TEST_F(ManualCheques, AnEntryTypedInTheWindowIsDatedTodayAndPostedByOK)
{
    auto *w = new ap::TfrmManChk(*dm);
    w->show();
    int row = -1;
    for (int i = 0; i < int(w->Rules().Invoices().size()); ++i)
        if (w->Rules().Invoices()[std::size_t(i)].reference == mt("MC0002"))
            row = i;
    ASSERT_GE(row, 0);
    w->dbgInvoices->setCurrentCell(row, 0);
    w->dbeCheck->setText(mt("5150"));
    // In Qt setText does not emit textEdited, which comes from typing alone, so the test sends it
    // by hand. The window fills in today's date in answer to it.
    Q_EMIT w->dbeCheck->textEdited(w->dbeCheck->text());
    EXPECT_EQ(w->dbeCKDate->text(), QDate::currentDate().toString(db::shortDateFormat()));
    w->dbeMPDToday->setText(mt("250"));
    // OK posts the entry still in the fields before it rebuilds; nothing else here has stored it.
    w->bbnOKClick();
    EXPECT_EQ(manualRows(), QStringList{mt("   APMAN|2008|5150|250.00|8C0002")});
}


TEST_F(ManualCheques, ADoubleClickOnTheChequeDateOpensTheCalendarAsPickDoes)
{
    ap::TfrmManChk w(*dm);
    const int row = rowOf(w.Rules(), "MC0001");
    ASSERT_GE(row, 0);
    w.dbgInvoices->setCurrentCell(row, 0);
    // The answer must be waiting before the double click, since the calendar asks for it during
    // the click.
    ui::ScopedScriptedPrompter script({mt("date 2026-11-27")});
    QTest::mouseDClick(w.dbeCKDate, Qt::LeftButton);
    // Nothing left over shows that the calendar did open and took the date.
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_EQ(w.dbeCKDate->text(), QDate(2026, 11, 27).toString(db::shortDateFormat()));
    w.dbeMPDToday->setText(mt("40"));
    ASSERT_TRUE(w.PostEntry());
    EXPECT_EQ(con().scalar(mt("SELECT CKDate FROM AP WHERE REFERENCE = 'MC0001'")).toDate(), QDate(2026, 11, 27));
}

TEST_F(ManualCheques, F5OnAnInvoicesAmountCellMakesTheCalculatorsResultItsEntry)
{
    ap::TfrmManChk w(*dm);
    const int row = rowOf(w.Rules(), "MC0002");
    const int prepared = rowOf(w.Rules(), "MC0003");
    ASSERT_GE(row, 0);
    ASSERT_GE(prepared, 0);
    const auto amountOf = [&](const char *ref) {
        return con().scalar(mt("SELECT MPDToday FROM AP WHERE REFERENCE = :R"), {{mt("R"), QLatin1String(ref)}});
    };
    // In refused, no value means that no message was recorded; in stored, a null variant means
    // that the invoice has no amount.
    struct Case {
        const char *what;
        int row;
        QStringList keys;
        std::optional<int> refused;
        QVariant stored;
    };
    // The order matters: the first case stores 200.00 and the next two must leave it so, once
    // because the calculator is closed and once because 900 is past the balance of 250. That case
    // needs a last "ok" to answer the message. The prepared invoice has no keys, as the calculator
    // must not open for it.
    const Case cases[] = {
        {"200.00 put", row, {mt("do btn2"), mt("do btn0"), mt("do btn0"), mt("do btnPut")}, std::nullopt, 200.0},
        {"the calculator closed", row, {mt("do btn9"), mt("cancel")}, std::nullopt, 200.0},
        {"past the balance", row, {mt("do btn9"), mt("do btn0"), mt("do btn0"), mt("do btnPut"), mt("ok")}, 6189, 200.0},
        {"an invoice prepared in a cheque run", prepared, {}, std::nullopt, QVariant()},
    };
    for (const Case &c : cases) {
        // Column 5 is the amount column, the same cell whose text is read after the loop.
        w.dbgInvoices->setCurrentCell(c.row, 5);
        ui::ScopedScriptedPrompter script(c.keys);
        QTest::keyClick(w.dbgInvoices, Qt::Key_F5);
        EXPECT_EQ(script->remaining(), 0) << c.what;
        EXPECT_EQ(script->records().isEmpty() ? std::optional<int>() : std::optional<int>(script->records().last().number),
                  c.refused)
            << c.what;
        const QVariant got = amountOf(c.row == row ? "MC0002" : "MC0003");
        // Null is kept apart from 0.0, so an amount of zero stored on the prepared invoice would
        // fail.
        EXPECT_EQ(got.isNull() ? QVariant() : QVariant(got.toDouble()), c.stored) << c.what;
    }
    EXPECT_EQ(w.dbgInvoices->item(row, 5)->text(), mt("200.00"));
    EXPECT_EQ(con().scalar(mt("SELECT CKDate FROM AP WHERE REFERENCE = 'MC0002'")).toDate(), QDate::currentDate())
        << "a new entry is dated today";
}

TEST_F(ManualCheques, EscInTheListPutsBackAnEntryNotYetPosted)
{
    ap::TfrmManChk w(*dm);
    const int row = rowOf(w.Rules(), "MC0001");
    ASSERT_GE(row, 0);
    w.dbgInvoices->setCurrentCell(row, 0);
    w.dbeMPDToday->setText(mt("40"));
    // The signal makes the text count as typed, so that there is a pending entry for Esc to put
    // back.
    Q_EMIT w.dbeMPDToday->textEdited(w.dbeMPDToday->text());
    QTest::keyClick(w.dbgInvoices, Qt::Key_Escape);
    EXPECT_TRUE(w.dbeMPDToday->text().isEmpty());
    // With the entry put back there is nothing to post; that still counts as success and must
    // write nothing.
    EXPECT_TRUE(w.PostEntry());
    EXPECT_TRUE(con().scalar(mt("SELECT MPDToday FROM AP WHERE REFERENCE = 'MC0001'")).isNull());
}

TEST_F(ManualCheques, MovingToAnotherInvoicePostsThePendingEntryAndARefusedOneKeepsTheRow)
{
    auto *w = new ap::TfrmManChk(*dm);
    w->show();
    int first = -1, second = -1;
    for (int i = 0; i < int(w->Rules().Invoices().size()); ++i) {
        if (w->Rules().Invoices()[std::size_t(i)].reference == mt("MC0001"))
            first = i;
        if (w->Rules().Invoices()[std::size_t(i)].reference == mt("MC0002"))
            second = i;
    }
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    w->dbgInvoices->setCurrentCell(first, 0);
    // 500 is past the balance of 100, so the move to the other row has to be refused.
    w->dbeMPDToday->setText(mt("500"));
    Q_EMIT w->dbeMPDToday->textEdited(w->dbeMPDToday->text());
    {
        // The single answer closes the refusal's message; the record count shows that it came once
        // and not again while the row was put back.
        ui::ScopedScriptedPrompter p({mt("ok")});
        w->dbgInvoices->setCurrentCell(second, 0);
        ASSERT_EQ(p->records().size(), 1);
        EXPECT_EQ(p->records()[0].number, 6189);
    }
    EXPECT_EQ(w->dbgInvoices->currentRow(), first) << "refused: the row stays";
    // The refused entry can be corrected in place, and the same move then posts it.
    w->dbeMPDToday->setText(mt("100"));
    Q_EMIT w->dbeMPDToday->textEdited(w->dbeMPDToday->text());
    w->dbgInvoices->setCurrentCell(second, 0);
    EXPECT_EQ(w->dbgInvoices->currentRow(), second);
    EXPECT_EQ(w->dbeMPDToday->text(), QString()) << "the new row's own entry shows";
    EXPECT_DOUBLE_EQ(con().scalar(mt("SELECT MPDToday FROM AP WHERE REFERENCE = 'MC0001'")).toDouble(), 100.0);
    w->close();
}

// Two programs rebuilding the manual cheque rows at once leave one row per
// entry: the second waits for the first and deletes its rows before writing.
TEST_F(ManualCheques, TwoProgramsRebuildingAtOnceLeaveOneRowPerEntry)
{
    ap::TManChkRules r(*dm);
    r.RefreshInvoices();
    // Both entries are stored on the AP rows, which is how the two programs find them in the
    // dataset.
    r.SetEntry(rowOf(r, "MC0001"), mt("4411"), QDate(2026, 12, 10), mm("100"));
    r.SetEntry(rowOf(r, "MC0002"), mt("4412"), QDate(2026, 12, 10), mm("200"));
    for (int round = 0; round < test::raceRounds(2); ++round) {
        SCOPED_TRACE(round);
        const QStringList said = test::race({{mt("zarn_ap_manchk_racer"), {made.path()}},
                                             {mt("zarn_ap_manchk_racer"), {made.path()}}});
        // A program that was refused says so with its reason instead, and the line then differs
        // from "built".
        for (const QString &line : said)
            EXPECT_EQ(line, mt("built")) << qPrintable(said.join(QLatin1Char('|')));
        // The rebuild leaves the entries on the invoices, so each program and each further round
        // must arrive at these same two rows. Four rows would mean that one program wrote without
        // deleting the other's.
        EXPECT_EQ(manualRows(), (QStringList{mt("   APMAN|2008|4411|100.00|8C0001"), mt("   APMAN|2008|4412|200.00|8C0002")}))
            << qPrintable(said.join(QLatin1Char('|')));
        // The batch header must not be doubled either.
        EXPECT_EQ(con().scalar(mt("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = '   APMAN'")).toInt(), 1);
    }
}

} // namespace
