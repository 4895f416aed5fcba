// Writing off small balances on a demo shop: which items the limit lists,
// the memo each gets, the account checks, and Make Batch as one unit that
// an item changed meanwhile refuses whole.

#include "zarn/ar/BalanceWriteOff.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/test/Racers.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::ar {
namespace {

QString s(const char *t) { return QString::fromLatin1(t); }
// The parse result is dereferenced unchecked, so pass literals that are valid amounts.
db::Money m(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

// Turns an outcome into a number: that of the EZarnException thrown, or 0 when the call returns
// normally. Other exception types are not caught and fail the test that made the call.
int raised(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

// Builds the ledger anew for each test: one customer, eight open-item rows and one waiting memo,
// with other AR and ARMEMO rows cleared first. The expected lists and counts below depend on these
// rows, so a new row here can change several tests.
class WriteOff : public ::testing::Test {
protected:
    WriteOff() : dm(TdmSys::Create(made.path()))
    {
        con().execute(s("DELETE FROM AR"));
        con().execute(s("DELETE FROM ARMEMO"));
        con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, TITLE, BUSRES, ENTITY, InActive) "
                        "VALUES ('  9901', 'Kowhai Interiors', 'Mere', 'Ms', FALSE, 'E001', FALSE)"));
        // Apart from the plain cases, WO0004 lies above a limit of 0.01, WO0005 has nothing to
        // write off, WO0006 has its type in lower case, WO0007 gets a waiting memo below, and
        // WO0008 has a type that is not listed. That leaves four candidates at 0.01: WO0001,
        // WO0002, WO0003 and WO0006.
        const struct {
            const char *ref, *type, *bal;
        } rows[] = {{"WO0001", "IN", "0.01"}, {"WO0002", "UN", "0.01"}, {"WO0003", "IN", "-0.01"},
                    {"WO0004", "LC", "0.02"}, {"WO0005", "IN", "0"},    {"WO0006", "lc", "-0.01"},
                    {"WO0007", "IN", "0.01"}, {"WO0008", "PA", "0.01"}};
        for (const auto &r : rows)
            con().execute(s("INSERT INTO AR (ID, REFERENCE, INVNO, [TYPE], AMT, BAL, [DATE], [DESC], ENTITY) "
                            "VALUES ('  9901', :R, '   AR700', :T, 10, :B, :D, 'Ledger row', 'E001')"),
                          {{s("R"), QLatin1String(r.ref)},
                           {s("T"), QLatin1String(r.type)},
                           {s("B"), QVariant::fromValue(m(r.bal))},
                           {s("D"), QDate::currentDate()}});
        // A memo already waiting keeps its item out.
        con().execute(s("INSERT INTO ARMEMO (REFERENCE, DRCR, AMT, [DATE], [DESC], ID, ACCT, [TYPE]) "
                        "VALUES ('WO0007', 'C', 0.01, :D, 'Waiting', '  9901', 'X', 'IN')"),
                      {{s("D"), QDate::currentDate()}});
        // A posting account that is neither the control account nor stock.
        const QString control = dm->Sys()[s("ARACCT")].asString();
        db::Query q(dm->MainCon());
        q.setSql(s("SELECT ACCT, HEADER FROM ACCT ORDER BY ACCT"));
        q.open();
        // Fills account with the first usable account and header with the second, then stops.
        // CheckAccount itself acts as the filter, so an account that is already a header is passed
        // over and both start out as accounts that can be posted to.
        for (; !q.eof() && header.isEmpty(); q.next()) {
            const QString a = q[s("ACCT")].asString();
            if (a == control || dm->IsInventoryAccount(a) || raised([&] { WriteOffRules().CheckAccount(a); }) != 0)
                continue;
            (account.isEmpty() ? account : header) = a;
        }
        q.close();
        // The second such account made a header account.
        con().execute(s("UPDATE ACCT SET HEADER = TRUE WHERE ACCT = :A"), {{s("A"), header}});
    }

    db::Connection &con() { return *dm->MainCon(); }
    TBalanceWriteOff WriteOffRules() { return TBalanceWriteOff(*dm); }

    // References are trimmed so that the expected lists need not allow for padding. The order is
    // the one Candidates returns, which the comparisons also check.
    QStringList listed(const char *limit)
    {
        QStringList out;
        for (const TWriteOffItem &i : WriteOffRules().Candidates(m(limit)))
            out << i.reference.trimmed();
        return out;
    }

    // Declared before dm because dm is opened on its path. Members are destroyed in reverse order,
    // so the dataset also outlives the TdmSys that uses it.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    QString account, header;
};

TEST_F(WriteOff, TheLimitListsOpenItemsOfEitherSignUpToItAndNoneWithAMemoWaiting)
{
    EXPECT_EQ(listed("0.01"), (QStringList{s("WO0001"), s("WO0002"), s("WO0003"), s("WO0006")}));
    // A negative limit counts by its size: -0.02 admits balances from -0.02 to 0.02, which adds
    // WO0004 to the list.
    EXPECT_EQ(listed("-0.02"), (QStringList{s("WO0001"), s("WO0002"), s("WO0003"), s("WO0004"), s("WO0006")}));
    // No open balance is this small, and the zero balance of WO0005 must not slip in either.
    EXPECT_TRUE(listed("0.001").isEmpty());
}

TEST_F(WriteOff, EachItemGetsTheMemoThatTakesItsBalanceToZero)
{
    // For invoices and late charges a positive balance needs a credit and a negative one a debit;
    // for UN the two are swapped. The amount carries no sign: LC at 0.02 gives C 0.02, and lc at
    // -0.05 gives D 0.05, which also shows that the case of the type does not matter.
    const struct {
        const char *type, *bal, *drcr, *amount;
    } cases[] = {{"IN", "0.01", "C", "0.01"}, {"UN", "0.01", "D", "0.01"}, {"IN", "-0.01", "D", "0.01"},
                 {"LC", "0.02", "C", "0.02"}, {"UN", "-0.01", "C", "0.01"}, {"lc", "-0.05", "D", "0.05"}};
    for (const auto &c : cases) {
        const TWriteOffMemo memo = WriteOffMemoOf(QLatin1String(c.type), m(c.bal));
        EXPECT_EQ(memo.drcr, QLatin1String(c.drcr)) << c.type << c.bal;
        EXPECT_EQ(memo.amount, m(c.amount)) << c.type << c.bal;
    }
}

TEST_F(WriteOff, TheAccountMustExistBeNoHeaderAndNotTheReceivablesControlAccount)
{
    ASSERT_FALSE(account.isEmpty());
    ASSERT_FALSE(header.isEmpty());
    // The number 0 stands for an account that is accepted, as raised answers when nothing is
    // thrown.
    const struct {
        QString acct;
        int number;
    } cases[] = {{dm->Sys()[s("ARACCT")].asString(), 6202}, {s("ZZ-NOT-THERE"), 6006}, {header, 6062}, {account, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(raised([&] { WriteOffRules().CheckAccount(c.acct); }), c.number) << c.acct.toStdString();
}

TEST_F(WriteOff, MakeBatchWritesOneMemoPerTickedItemAndClearsTheJournalMark)
{
    // The mark is set first, so that finding it FALSE at the end proves that MakeBatch cleared it.
    con().execute(s("UPDATE Sys SET ARMEMOPRN = TRUE"));
    std::vector<TWriteOffItem> items = WriteOffRules().Candidates(m("0.01"));
    ASSERT_EQ(items.size(), 4u);
    // The fourth candidate is WO0006. Unticked, it gets no memo, so the batch answers 3 and the
    // item is still there to be listed at the end.
    items[3].doIt = false;
    EXPECT_EQ(WriteOffRules().MakeBatch(items, account, s("AR Balance Write Off"), QDate(2026, 3, 2)), 3);
    db::Query q(dm->MainCon());
    // WO0007 is left out because its memo comes from the fixture, not from this batch.
    q.setSql(s("SELECT REFERENCE, DRCR, AMT, ACCT, [DESC], [TYPE], [DATE] FROM ARMEMO WHERE REFERENCE <> 'WO0007' "
               "ORDER BY REFERENCE"));
    q.open();
    QStringList memos;
    for (; !q.eof(); q.next()) {
        EXPECT_EQ(q[s("ACCT")].asString(), account);
        EXPECT_EQ(q[s("DESC")].asString(), s("AR Balance Write Off"));
        EXPECT_EQ(q[s("DATE")].asDate(), QDate(2026, 3, 2));
        memos << q[s("REFERENCE")].asString() + QLatin1Char(' ') + q[s("TYPE")].asString() + QLatin1Char(' ') +
                     q[s("DRCR")].asString() + QLatin1Char(' ') + q[s("AMT")].asMoney().toString();
    }
    EXPECT_EQ(memos, (QStringList{s("WO0001 IN C 0.01"), s("WO0002 UN D 0.01"), s("WO0003 IN D 0.01")}));
    EXPECT_FALSE(con().scalar(s("SELECT ARMEMOPRN FROM Sys")).toBool());
    // The three items written off now have memos waiting and drop off the list, although their
    // ledger balances have not been altered here.
    EXPECT_EQ(listed("0.01"), QStringList{s("WO0006")});
}

// A second write-off of the same items (another program listed them too)
// finds the memos already waiting and writes nothing.
TEST_F(WriteOff, AnItemWrittenOffOrChangedMeanwhileRefusesTheWholeBatch)
{
    // Both lists are taken before anything is written, as two sessions would hold them. The second
    // therefore still shows items that the first has since written off.
    const std::vector<TWriteOffItem> first = WriteOffRules().Candidates(m("0.01"));
    const std::vector<TWriteOffItem> second = first;
    EXPECT_EQ(WriteOffRules().MakeBatch(first, account, s("First"), QDate::currentDate()), 4);
    EXPECT_EQ(raised([&] { WriteOffRules().MakeBatch(second, account, s("Second"), QDate::currentDate()); }), 6253);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM ARMEMO WHERE [DESC] = 'Second'")).toInt(), 0);
    // With the first memos gone, the waiting-memo check no longer stands in the way, so only the
    // changed balance of WO0003, listed at -0.01 and now 0.02, can cause the next refusal. The
    // other three items are unchanged, yet no memo may be left for them.
    con().execute(s("DELETE FROM ARMEMO WHERE [DESC] = 'First'"));
    con().execute(s("UPDATE AR SET BAL = 0.02 WHERE REFERENCE = 'WO0003'"));
    EXPECT_EQ(raised([&] { WriteOffRules().MakeBatch(second, account, s("Third"), QDate::currentDate()); }), 6253);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM ARMEMO WHERE [DESC] = 'Third'")).toInt(), 0);
}

// The dialog: Run lists and counts (10040), unticking every row turns
// Make Batch off, Make Batch writes and asks before printing.
TEST_F(WriteOff, TheDialogListsTicksAndMakesTheBatch)
{
    TfrmBalWriteOff dlg(*dm);
    auto *acct = dlg.findChild<QLineEdit *>(s("dbedAccount"));
    auto *run = dlg.findChild<QPushButton *>(s("bbnRun"));
    auto *make = dlg.findChild<QPushButton *>(s("bbnMake"));
    EXPECT_FALSE(run->isEnabled());
    {
        // The prompter answers for the user and records each message. It lives in its own block so
        // that the next step starts with a fresh script and an empty record.
        ui::ScopedScriptedPrompter p({s("ok")});
        acct->setText(dm->Sys()[s("ARACCT")].asString());
        EXPECT_TRUE(run->isEnabled());
        dlg.bbnRunClick();
        // The control account stops the run at the account check: there is one message, no
        // candidate count, and the grid stays empty.
        ASSERT_EQ(p->records().size(), 1);
        EXPECT_EQ(p->records()[0].number, 6202);
        EXPECT_EQ(dlg.findChild<QTableWidget *>(s("dbgRecords"))->rowCount(), 0);
    }
    acct->setText(account);
    {
        ui::ScopedScriptedPrompter p({s("ok")});
        dlg.bbnRunClick();
        EXPECT_EQ(p->records().back().text, s("4 candidates found."));
    }
    auto *grid = dlg.findChild<QTableWidget *>(s("dbgRecords"));
    ASSERT_EQ(grid->rowCount(), 4);
    // Column 6 shows the tick, and rows start out ticked.
    EXPECT_EQ(grid->item(0, 6)->text(), QString(QChar(0x2713)));
    EXPECT_TRUE(make->isEnabled());
    dlg.SetAll(false);
    EXPECT_FALSE(make->isEnabled());
    // After everything was unticked, this leaves row 1, WO0002, as the only ticked item. One
    // ticked row is enough to enable Make Batch.
    dlg.Toggle(1);
    EXPECT_TRUE(make->isEnabled());
    {
        // The first answer declines prompt 10041. Memos are posted only once the journal was
        // printed, so the new one stays in ARMEMO, where the query below can read it.
        ui::ScopedScriptedPrompter p({s("no"), s("ok")});
        dlg.bbnMakeClick();
        EXPECT_EQ(p->records()[0].number, 10041);
    }
    EXPECT_EQ(con().scalar(s("SELECT DRCR FROM ARMEMO WHERE REFERENCE = 'WO0002'")).toString(), s("D"));
    // WO0002 now has a memo waiting and leaves the grid; the three unticked items remain.
    EXPECT_EQ(grid->rowCount(), 3);
}

// Two programs writing off the same items at once: one writes the memos,
// the other finds them waiting and writes nothing.
TEST_F(WriteOff, TwoProgramsWritingOffTheSameItemsWriteEachMemoOnce)
{
    // Each round removes the raced memos, which makes the same four items candidates again for the
    // next one.
    for (int round = 0; round < test::raceRounds(2); ++round) {
        con().execute(s("DELETE FROM ARMEMO WHERE [DESC] = 'Raced'"));
        // Both programs list their items and report ready before they wait for the go. Each thus
        // holds the same four items before either writes, and the loser must be stopped inside
        // MakeBatch, not by an empty list.
        const QStringList said = test::race({{s("zarn_arcleanup_racer"), {made.path(), s("writeoff"), s("0.01"), account}},
                                             {s("zarn_arcleanup_racer"), {made.path(), s("writeoff"), s("0.01"), account}}});
        ASSERT_EQ(said.size(), 2);
        EXPECT_EQ(said.filter(s("done 4")).size(), 1) << qPrintable(said.join(QLatin1Char('|')));
        EXPECT_EQ(said.filter(s("refused 6253")).size(), 1) << qPrintable(said.join(QLatin1Char('|')));
        EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM ARMEMO WHERE [DESC] = 'Raced'")).toInt(), 4);
        // Four memos in all and four different references together show that no item got two memos
        // while another got none.
        EXPECT_EQ(con().scalar(s("SELECT COUNT(DISTINCT REFERENCE) FROM ARMEMO WHERE [DESC] = 'Raced'")).toInt(), 4);
    }
}

} // namespace
} // namespace zarn::ar
