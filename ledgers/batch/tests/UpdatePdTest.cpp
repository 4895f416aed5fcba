// The period update: the checks of the period typed, the change of Sys and
// the aging-history snapshot of the period being left.

#include "BatchFixture.h"

#include "zarn/ledgers/UpdatePd.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Table.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace zarn::ledgers {
namespace {

using batchtest::BatchShop;
using batchtest::picture;

// Moves a ledger to another period through the dialog and checks three things: the messages shown,
// the period stored in Sys, and the rows of the aging history. The constructor picks the present
// AP period and another open one, and leaves AP with four items of known balance. Most tests then
// set the edit and the history box, script the answers and call bbnOKClick directly. The order of
// the work shows in the results: the period is changed first, and the snapshot of the old period
// is replaced afterwards as a step that can fail on its own.
class UpdatePdTest : public BatchShop {
protected:
    UpdatePdTest()
    {
        current = dm->Sys()[QStringLiteral("APPERIOD")].asString();
        // The lowest period that is neither the current one nor closed, so moving to it is allowed
        // unless a test closes it.
        other = value(QStringLiteral("SELECT MIN(PERIOD) FROM PERIODS WHERE PERIOD <> :P AND CLOSED IS NULL"),
                      {{QStringLiteral("P"), current}})
                    .toString();
        // Two open items, one settled and one never given a balance.
        con->execute(QStringLiteral("DELETE FROM AP"));
        // The last item has a null balance and not a zero, since SQL compares the two differently;
        // neither may reach a snapshot.
        for (const auto &[ref, bal] : {std::pair{"900001", QVariant(125.5)}, std::pair{"900002", QVariant(-20.0)},
                                       std::pair{"900003", QVariant(0.0)}, std::pair{"900004", QVariant()}})
            con->execute(QStringLiteral("INSERT INTO AP (REFERENCE, ID, \"TYPE\", INVNO, BAL, AMT) "
                                        "VALUES (:R, '  2001', 'IN', 'INV1', :B, 200)"),
                         {{QStringLiteral("R"), QLatin1String(ref)}, {QStringLiteral("B"), bal}});
    }
    // The module name is the start of the table name, so "AP" counts rows in APAGEHIST and "AR" in
    // ARAGEHIST.
    int history(const char *module, const QString &period) const
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1AGEHIST WHERE PERIOD = :P").arg(QLatin1String(module)),
                     {{QStringLiteral("P"), period}})
            .toInt();
    }
    QString sysPeriod(const char *module) const
    {
        return value(QStringLiteral("SELECT %1PERIOD FROM Sys").arg(QLatin1String(module))).toString();
    }
    // Puts rows with the ID 'OLD' under the current period. The tests use three, so a kept
    // snapshot (3 rows) cannot be confused with a new one (2 rows).
    void oldSnapshot(int rows)
    {
        for (int i = 0; i < rows; ++i)
            con->execute(QStringLiteral("INSERT INTO APAGEHIST (PERIOD, ID, REFERENCE, BAL) VALUES (:P, 'OLD', :R, 1)"),
                         {{QStringLiteral("P"), current}, {QStringLiteral("R"), QString::number(i)}});
    }
    // The numbers of the messages in the order they were shown; comparing the whole list also
    // catches a message too many.
    static QList<int> numbers(const ui::ScopedScriptedPrompter &script)
    {
        QList<int> n;
        for (const auto &r : script->records())
            n << r.number;
        return n;
    }
    QString current, other;
};

TEST_F(UpdatePdTest, AMissingOrClosedPeriodIsRefusedAndTheEditKeepsTheFocus)
{
    // The demo shop closed last year's final period; a lower-case mark closes too.
    const QString lastYearEnd = QStringLiteral("%1").arg((QDate::currentDate().year() - 1) % 100, 2, 10, QLatin1Char('0')) +
                                QStringLiteral("12");
    con->execute(QStringLiteral("UPDATE PERIODS SET CLOSED = 'y' WHERE PERIOD = :P"), {{QStringLiteral("P"), other}});
    TfrmUpdatePd dlg(QStringLiteral("AP"), 23);
    EXPECT_EQ(dlg.windowTitle(), ZarnFormat(LoadZarnResString(5157), {QStringLiteral("AP")}));
    EXPECT_EQ(dlg.edPeriod->text(), current);
    EXPECT_EQ(dlg.cbHistory->text(), QStringLiteral("Create History for ") + current);
    EXPECT_FALSE(dlg.bbnPick->isEnabled());
    picture(dlg, "update-period");
    dlg.show();
    // A widget has the focus only in the active window, so the check of hasFocus() below depends
    // on this.
    QApplication::setActiveWindow(&dlg);
    struct Case {
        QString period;
        int number;
    };
    // 9999 is not in the table and gives 6006; the other two exist but are closed and give 6120,
    // one of them through the lower-case mark set above.
    for (const Case &c : {Case{QStringLiteral("9999"), 6006}, Case{lastYearEnd, 6120}, Case{other, 6120}}) {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        dlg.edPeriod->setText(c.period);
        dlg.bbnOKClick();
        // This stops the test on a mismatch, because the next lines read the first record and
        // there might be none.
        ASSERT_EQ(numbers(script), QList<int>{c.number});
        if (c.number == 6006) {
            EXPECT_EQ(script->records()[0].text, ZarnFormat(LoadZarnResString(6006), {LoadZarnResString(153)}));
        }
        EXPECT_TRUE(dlg.edPeriod->hasFocus());
        // The refused period is selected in full, so typing replaces it.
        EXPECT_EQ(dlg.edPeriod->selectedText(), c.period);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(sysPeriod("AP"), current);
    }
    dlg.edPeriod->clear();
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
}

TEST_F(UpdatePdTest, TheSamePeriodWithHistoryAsksBeforeReplacingAndNoKeepsTheOldSnapshot)
{
    oldSnapshot(3);
    TfrmUpdatePd dlg(QStringLiteral("AP"), 23);
    dlg.cbHistory->setChecked(true);
    // Answering no to 5158 only skips the snapshot: the three old rows stay, no closing message
    // follows, and the dialog still ends as accepted.
    ui::ScopedScriptedPrompter script({QStringLiteral("no")});
    dlg.bbnOKClick();
    EXPECT_EQ(numbers(script), QList<int>{5158});
    EXPECT_EQ(history("AP", current), 3);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(UpdatePdTest, YesReplacesTheSnapshotWithTheOpenItemsOnly)
{
    oldSnapshot(3);
    TfrmUpdatePd dlg(QStringLiteral("AP"), 23);
    dlg.edPeriod->setText(other);
    dlg.cbHistory->setChecked(true);
    // Two answers are needed: yes to the question about replacing the old rows (5158), then ok to
    // the message that the history was made (5159).
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok")});
    dlg.bbnOKClick();
    EXPECT_EQ(numbers(script), (QList<int>{5158, 5159}));
    EXPECT_EQ(sysPeriod("AP"), other);
    // The snapshot is filed under the period being left, although Sys already holds the new one.
    // The three old rows are gone and two of the four items are in: 125.5 and -20, which sum to
    // 105.5. A negative balance counts as open.
    EXPECT_EQ(history("AP", current), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(BAL) FROM APAGEHIST WHERE PERIOD = :P"), {{QStringLiteral("P"), current}})
                  .toDouble(),
              105.5);
}

TEST_F(UpdatePdTest, NoOpenItemsGiveAnEmptySnapshotAndStillTheMessage)
{
    con->execute(QStringLiteral("UPDATE AR SET BAL = 0"));
    // Read before the dialog runs, so that the count below uses the period the snapshot was made
    // for.
    const QString arPeriod = sysPeriod("AR");
    TfrmUpdatePd dlg(QStringLiteral("AR"), 9);
    dlg.cbHistory->setChecked(true);
    // Only one answer is scripted: with no earlier snapshot for this period there is nothing to
    // replace, and question 5158 is not asked.
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    dlg.bbnOKClick();
    EXPECT_EQ(numbers(script), QList<int>{5159});
    EXPECT_EQ(history("AR", arPeriod), 0);
}

TEST_F(UpdatePdTest, AFailedInsertLeavesTheOldSnapshotWholeAndThePeriodChanged)
{
    oldSnapshot(3);
    TfrmUpdatePd dlg(QStringLiteral("AP"), 23);
    dlg.edPeriod->setText(other);
    dlg.cbHistory->setChecked(true);
    // The hook throws at the moment before the new rows go in, which stands for any database error
    // at that point.
    dlg.beforeHistoryInsert = [] { throw db::DbError(QStringLiteral("disk full")); };
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok")});
    dlg.bbnOKClick();
    // The question is answered yes, then 6180 reports the failure with the database's own text.
    EXPECT_EQ(numbers(script), (QList<int>{5158, 6180}));
    EXPECT_TRUE(script->records()[1].text.contains(QStringLiteral("disk full")));
    EXPECT_EQ(sysPeriod("AP"), other);
    // The removal of the old rows must be undone together with the failed insert, so all three are
    // still there. The period change is not undone with it, and the dialog closes as accepted.
    EXPECT_EQ(history("AP", current), 3);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(UpdatePdTest, TheGeneralLedgerHasNoHistoryBox)
{
    TfrmUpdatePd dlg(QStringLiteral("GL"), 0);
    dlg.show();
    EXPECT_FALSE(dlg.cbHistory->isVisible());
    dlg.edPeriod->setText(other);
    // An empty script, because the general ledger's update is expected to show no message at all.
    ui::ScopedScriptedPrompter script;
    dlg.bbnOKClick();
    EXPECT_TRUE(script->records().isEmpty());
    EXPECT_EQ(sysPeriod("GL"), other);
}

TEST_F(UpdatePdTest, SysHeldByAnotherUserGives6034AndChangesNothing)
{
    // A second connection under another user name has the Sys row in edit, so the dialog cannot
    // change it.
    auto holderCon = ds.connect();
    holderCon->setUserName(QStringLiteral("holder"));
    db::Table holder(holderCon, QStringLiteral("Sys"));
    holder.open();
    holder.edit();
    TfrmUpdatePd dlg(QStringLiteral("AP"), 23);
    dlg.edPeriod->setText(other);
    dlg.cbHistory->setChecked(true);
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    // The click runs under runGuarded, and the refusal is then found among the prompter's records
    // as message 6034.
    ui::runGuarded([&] { dlg.bbnOKClick(); });
    // The other user lets go before the results are read. The period could not be changed, so no
    // history was made either and the dialog was not accepted.
    holder.cancel();
    EXPECT_EQ(numbers(script), QList<int>{6034});
    EXPECT_EQ(sysPeriod("AP"), current);
    EXPECT_EQ(history("AP", current), 0);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(UpdatePdTest, UpdateModulePeriodAnswersWhetherOKClosedIt)
{
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
        EXPECT_FALSE(UpdateModulePeriod(QStringLiteral("AR"), 9));
    }
    // The answer follows the way the dialog was closed: pressing the button named bbnOK gives
    // true, where Cancel gave false above.
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnOK")});
    EXPECT_TRUE(UpdateModulePeriod(QStringLiteral("AR"), 9));
}

} // namespace
} // namespace zarn::ledgers
