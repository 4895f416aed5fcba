// "Save Recurring <kind> Batch": when OK may be pressed, how the mode resets
// the rule, and what the dialog answers.

#include "BatchFixture.h"

#include "zarn/ledgers/SaveBtch.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace zarn::ledgers {
namespace {

using batchtest::BatchShop;
using batchtest::picture;

// Works the dialog that saves a recurring batch, first by setting its controls directly and then
// through SaveRecurringBatchDialog with scripted answers. The controls feed a recurrence rule that
// is packed into one word; Rule() gives it as it stands and Reminder() gives it together with the
// owner and the days of warning. The tests follow how the OK button depends on the description,
// owner and day, how a change of mode starts the rule afresh, and what the caller gets back after
// OK or Cancel.
class SaveBtchTest : public BatchShop {};

TEST_F(SaveBtchTest, OKNeedsADescriptionAndWithAReminderAnOwnerAndADay)
{
    TfrmSaveBtch dlg(QStringLiteral("AR"), QString(), 13);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Save Recurring AR Batch"));
    EXPECT_FALSE(dlg.pnlReminder->isVisible());
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
    dlg.edDesc->setText(QStringLiteral("Monthly rent"));
    // Without a reminder, the description alone is enough for OK.
    EXPECT_TRUE(dlg.bbnOK->isEnabled());
    dlg.ckbUse->setChecked(true);
    EXPECT_TRUE(dlg.pnlReminder->isVisible());
    EXPECT_TRUE(dlg.cklDays->isVisible());
    EXPECT_EQ(dlg.lblUnit->text(), QStringLiteral("Weeks"));
    EXPECT_EQ(dlg.cmbEvery->count(), 52);
    // Weekly without an owner or a day: OK stays off.
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
    dlg.edWho->setText(QStringLiteral("MANAGER"));
    // The owner is now filled in, but the weekly rule still has no day, so working out the button
    // again must leave it off.
    dlg.SetOK();
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
    // Row 1 of the day list is Monday, which is why the first date worked out below must fall on
    // one.
    dlg.cklDays->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(dlg.bbnOK->isEnabled());
    const QDate first = dlg.Rule().NextDate(QDate::currentDate());
    EXPECT_EQ(first.dayOfWeek(), Qt::Monday);
    EXPECT_EQ(dlg.lblFirstDate->text(), QLocale().toString(first, QLocale::LongFormat));
    EXPECT_EQ(dlg.cmbFirstLast->itemText(3), QStringLiteral("Forth"));
    picture(dlg, "save-recurring-ar-batch");
    dlg.edDesc->clear();
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
}

TEST_F(SaveBtchTest, ChangingTheModeResetsTheRule)
{
    TfrmSaveBtch dlg(QStringLiteral("AP"), QStringLiteral("Leases"), 3);
    dlg.show();
    dlg.ckbUse->setChecked(true);
    dlg.cmbMode->setCurrentIndex(2); // "Monthly by Date"
    EXPECT_FALSE(dlg.cklDays->isVisible());
    EXPECT_TRUE(dlg.cmbDate->isVisible());
    EXPECT_EQ(dlg.lblUnit->text(), QStringLiteral("Months"));
    EXPECT_EQ(dlg.cmbEvery->count(), 12);
    // The list counts from 0, so row 19 is the 20th of the month.
    dlg.cmbDate->setCurrentIndex(19);
    EXPECT_EQ(dlg.Rule().GetDayOfMonth(), 20);
    dlg.cmbMode->setCurrentIndex(0);
    // Going back to weekly drops the 20th: the word holds nothing but bit 4, with no day ticked.
    EXPECT_EQ(dlg.Rule().word(), 0x10u);
    dlg.cmbMode->setCurrentIndex(2);
    // Returning to the monthly mode does not bring the 20th back; the date starts again at the
    // 1st, in the list and in the rule alike.
    EXPECT_EQ(dlg.cmbDate->currentText(), QStringLiteral("1st"));
    EXPECT_EQ(dlg.Rule().GetDayOfMonth(), 1);
    dlg.cmbMode->setCurrentIndex(1); // "Monthly by Day"
    EXPECT_TRUE(dlg.cmbFirstLast->isVisible());
    EXPECT_TRUE(dlg.cklDays->isVisible());
    EXPECT_EQ(dlg.cmbFirstLast->currentText(), QStringLiteral("First"));
    EXPECT_EQ(dlg.Rule().GetKind(), TRecurring::MonthlyByWeek);
}

TEST_F(SaveBtchTest, TheOwnerIsPickedNeverTypedAndTheAnswersComeBackOnOK)
{
    QString description = QStringLiteral("Rent");
    RecurringBatchReminder reminder;
    // A leftover value, to show that the dialog call clears the caller's reminder even when it is
    // cancelled.
    reminder.who = QStringLiteral("stale");
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
        EXPECT_EQ(SaveRecurringBatchDialog(QStringLiteral("AP"), description, 3, reminder), QDialog::Rejected);
        EXPECT_TRUE(reminder.who.isEmpty());
    }
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        // The spaces show that OK hands back the trimmed description through the same variable.
        description = QStringLiteral(" Rent ");
        EXPECT_EQ(SaveRecurringBatchDialog(QStringLiteral("AP"), description, 3, reminder), QDialog::Accepted);
        EXPECT_EQ(description, QStringLiteral("Rent"));
        EXPECT_FALSE(reminder.useReminder);
    }
    TfrmSaveBtch dlg(QStringLiteral("AP"), description, 3);
    dlg.show();
    dlg.ckbUse->setChecked(true);
    // Keys typed into the owner box have no effect; an owner can come only from the pick list.
    QTest::keyClicks(dlg.edWho, QStringLiteral("JOE"));
    EXPECT_TRUE(dlg.edWho->text().isEmpty());
    {
        // The script has to be in place before the click, because the pick list opens and is
        // answered inside it. The button is enabled first, as click() does nothing on a disabled
        // one.
        ui::ScopedScriptedPrompter script({QStringLiteral("pick MANAGER")});
        dlg.bbnPick->setEnabled(true);
        dlg.bbnPick->click();
    }
    EXPECT_EQ(dlg.edWho->text(), QStringLiteral("MANAGER"));
    // A single Backspace removes the whole name, not just its last letter, so half an owner cannot
    // be left behind.
    QTest::keyClick(dlg.edWho, Qt::Key_Backspace);
    EXPECT_TRUE(dlg.edWho->text().isEmpty());
}

TEST_F(SaveBtchTest, AReminderIsAnsweredWithItsWordOwnerAndWarning)
{
    TfrmSaveBtch dlg(QStringLiteral("GL"), QStringLiteral("Depreciation"), 0);
    // With 0 as the third argument the dialog offers no Help button.
    EXPECT_FALSE(dlg.bbnHelp->isVisibleTo(&dlg));
    dlg.ckbUse->setChecked(true);
    dlg.cmbMode->setCurrentIndex(1);
    dlg.cmbFirstLast->setCurrentIndex(4);
    dlg.cklDays->item(5)->setCheckState(Qt::Checked);
    dlg.edWho->setText(QStringLiteral("MANAGER"));
    dlg.cmbBefore->setCurrentIndex(3);
    const RecurringBatchReminder r = dlg.Reminder();
    EXPECT_TRUE(r.useReminder);
    EXPECT_EQ(r.who, QStringLiteral("MANAGER"));
    EXPECT_EQ(r.before, 3);
    // Mode row 1 gives 1, row 4 of the first/last list gives 4 shifted by 1 (8), bit 4 is the one
    // a fresh rule also has (16), and day row 5 gives bit 15 (32768): 32793 in all.
    EXPECT_EQ(r.word, 1u | (4u << 1) | (1u << 4) | (1u << 15));
}

} // namespace
} // namespace zarn::ledgers
