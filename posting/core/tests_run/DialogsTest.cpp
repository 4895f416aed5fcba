// The posting library's dialogs: "Period / Date", "Pick Period" and "Select
// Batch", read through their widgets. With ZARN_PNG_DIR set, each is also
// rendered there as a picture to look at.

#include "zarn/posting/BatchSelect.h"
#include "zarn/posting/DatePeriod.h"
#include "zarn/posting/PostingCommon.h"

#include "zarn/picklists/BatchPick.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/test/Pictures.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/YearPeriods.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include "zarn/ui/DataControls.h"
#include <gtest/gtest.h>

namespace zarn::posting {
namespace {

// Without ZARN_PNG_DIR this returns before the widget is shown or grabbed, so no assertion may
// depend on a picture having been taken. With it, the widget stays shown afterwards. The result of
// save() is not looked at: a directory that cannot be written costs the picture, not the test.
void picture(QWidget &w, const char *name)
{
    const QString dir = qEnvironmentVariable("ZARN_PNG_DIR");
    if (dir.isEmpty())
        return;
    w.show();
    w.grab().save(QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png")));
}

class PostingDialogs : public ::testing::Test {
protected:
    // Closing 2601 gives the tests one period that must be refused, while 2602 to 2605, which they
    // also use, stay open.
    PostingDialogs() : con(ds.connect())
    {
        // The date texts typed and expected below, such as 10/03/2026 for 10 March, are read and
        // written in this day-first format.
        db::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        // The dialogs are shown on periods of 2026, January closed.
        test::AddMissingPeriodsOf(*con, 2026);
        con->execute(QStringLiteral("UPDATE PERIODS SET CLOSED = 'Y' WHERE PERIOD = '2601'"));
    }
    // The order matters: con is opened from ds in the constructor's initialiser, and members are
    // destroyed in reverse, so the fixture lets go of its connection before the dataset goes.
    test::ShopDataset ds;
    db::ConnectionPtr con;
};

TEST_F(PostingDialogs, ADateOutsideThePeriodIsRefusedWith6123AndTheDialogStaysOpen)
{
    // The second argument is the current period and the third the one to show, left empty here so
    // that the dialog has to fall back on 2603.
    TfrmDatePeriod dlg(QStringLiteral("Post Memos"), QStringLiteral("2603"), QString(), QDate(2026, 3, 10), 1, 0, con);
    // An empty period shows the current one, and no period warning.
    EXPECT_EQ(dlg.PeriodText(), QStringLiteral("2603"));
    EXPECT_EQ(dlg.DateText(), QStringLiteral("10/03/2026"));
    EXPECT_FALSE(dlg.PeriodCheck()->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.HelpButton()->isVisibleTo(&dlg));
    dlg.show();
    dlg.DateEdit()->setFocus();
    dlg.DateEdit()->setText(QStringLiteral("15/04/2026"));
    // The script has to be in place before OK is clicked, since that click raises the message it
    // answers.
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    dlg.bbnOKClick();
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records()[0].number, 6123);
    EXPECT_TRUE(dlg.isVisible()); // OK after a failed check keeps it open
    EXPECT_EQ(dlg.focusWidget(), dlg.DateEdit());
    // 0 is also QDialog::Rejected, so this line alone could not tell an open dialog from a
    // cancelled one; the isVisible() check above does.
    EXPECT_EQ(dlg.result(), 0);
    // isVisible() needs the dialog itself to be on screen, which it is since show(); the checks
    // before show() use isVisibleTo() instead.
    EXPECT_TRUE(dlg.DateCheck()->isVisible());
    EXPECT_EQ(dlg.DateCheck()->text(), LoadZarnResString(6123));
    picture(dlg, "period-date");
}

TEST_F(PostingDialogs, ChoosingAPeriodFitsTheDateIntoIt)
{
    TfrmDatePeriod dlg(QStringLiteral("Post"), QStringLiteral("2603"), QStringLiteral("2603"), QDate(2026, 3, 10), 1, 0,
                       con);
    // Today is passed in, so the three answers do not depend on the clock. A today after the
    // period gives its last day (17 December for 2602 gives 28 February), one before it gives its
    // first day (2 January for 2605 gives 1 May), and one inside it is kept.
    struct Case {
        const char *period;
        QDate today;
        QDate suggested;
    };
    for (const Case &c : {Case{"2602", QDate(2026, 12, 17), QDate(2026, 2, 28)},
                          Case{"2605", QDate(2026, 1, 2), QDate(2026, 5, 1)},
                          Case{"2603", QDate(2026, 3, 9), QDate(2026, 3, 9)}})
        EXPECT_EQ(dlg.SuggestedDate(QLatin1String(c.period), c.today), c.suggested) << c.period;
    // Today (December) is after February's end: the date becomes its end.
    dlg.PeriodEdit()->setText(QStringLiteral("2602"));
    // The exit handler is called directly, as setText() does not move the focus. Its answer tells
    // whether the period was accepted; on true the date has been fitted to it.
    EXPECT_TRUE(dlg.edPeriodExit());
    // The handler works from the real clock, so the resulting date is known only once February
    // 2026 is over; on an earlier day the check is left out.
    if (QDate::currentDate() > QDate(2026, 2, 28)) {
        EXPECT_EQ(dlg.DateText(), QStringLiteral("28/02/2026"));
    }
    EXPECT_TRUE(dlg.PeriodCheck()->isVisibleTo(&dlg)); // not the GL period
    // A closed period is refused with 6120.
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    dlg.PeriodEdit()->setText(QStringLiteral("2601"));
    EXPECT_FALSE(dlg.edPeriodExit());
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records()[0].number, 6120);
}

TEST_F(PostingDialogs, ShowDatePeriodAnswersTheBoxesOnOKOnly)
{
    QString period = QStringLiteral("2603");
    QDate date(2026, 3, 20);
    {
        // The scripted answer stands for the button that ends the modal dialog. The inner block
        // ends this script before the next one is installed.
        ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
        EXPECT_EQ(ShowDatePeriod(QStringLiteral("Post"), QStringLiteral("2603"), period, date, 1, 0, con),
                  QDialog::Rejected);
        EXPECT_EQ(date, QDate(2026, 3, 20));
    }
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    // period and date are passed in and handed back through the same variables. 20 March lies
    // within 2603, so OK meets no refusal and returns both unchanged.
    EXPECT_EQ(ShowDatePeriod(QStringLiteral("Post"), QStringLiteral("2603"), period, date, 1, 0, con),
              QDialog::Accepted);
    EXPECT_EQ(period, QStringLiteral("2603"));
    EXPECT_EQ(date, QDate(2026, 3, 20));
}

TEST_F(PostingDialogs, PickPeriodListsNoClosedPeriod)
{
    auto dlg = picklists::TDocPickBase::Create<TfrmPickPD>(con);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Pick Period"));
    // The model is fetched once and read again after Refresh(), so this test relies on the dialog
    // refilling its model rather than replacing it.
    const auto *model = dlg->dbgAvail->model();
    QStringList listed;
    for (int r = 0; r < model->rowCount(); ++r)
        listed << model->index(r, 0).data().toString();
    EXPECT_FALSE(listed.contains(QStringLiteral("2601")));
    EXPECT_TRUE(listed.contains(QStringLiteral("2602")));
    // A quote in the find text finds nothing and raises nothing.
    dlg->FindEdit()->setText(QStringLiteral("26'"));
    // A quote pasted unescaped into the SQL would end the string literal early and make the query
    // fail; no exception and no rows show that it was matched as plain text.
    EXPECT_NO_THROW(dlg->Refresh());
    EXPECT_EQ(model->rowCount(), 0);
    dlg->FindEdit()->clear();
    picture(*dlg, "pick-period");
    QString chosen;
    ui::ScopedScriptedPrompter script({QStringLiteral("pick 2605")});
    // PickPeriod() runs a dialog of its own, not the one above; the script picks the row by its
    // text and the period comes back in chosen.
    PickPeriod(con, chosen);
    EXPECT_EQ(chosen, QStringLiteral("2605"));
}

TEST_F(PostingDialogs, SelectBatchHasNoNewButtonAndListsOnlyWhatTheUserMayPost)
{
    // GL batches the dataset may bring along would upset the exact row counts below.
    con->execute(QStringLiteral("DELETE FROM BATCHTTL WHERE BATCHTYPE = 'GL'"));
    // Batch numbers are stored right-aligned in eight characters, here three blanks and five
    // digits. Only 96001 is marked as printed, so a list of printed batches has one row and the
    // full list two.
    for (const auto &[batch, printed] : {std::pair{"   96001", true}, std::pair{"   96002", false}})
        con->execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DESC\", TOTAL, PRNJRNL) "
                                    "VALUES (:B, 'GL', '2603', 'Journal', 12.5, :J)"),
                     {{QStringLiteral("B"), QLatin1String(batch)}, {QStringLiteral("J"), printed}});
    for (bool printedOnly : {true, false}) {
        auto dlg = picklists::TfrmBatchDlg::CreateOnConnection(QStringLiteral("GL"), printedOnly, false, false, con);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Select Batch"));
        EXPECT_FALSE(dlg->NewButton()->isVisibleTo(dlg.get()));
        const auto *model = dlg->dbgAvail->model();
        EXPECT_EQ(model->rowCount(), printedOnly ? 1 : 2);
        // Column 2 is the total: the stored 12.5 has to appear with two decimals. Row 0 may be
        // either batch, as both have the same total.
        EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("12.50"));
        if (!printedOnly)
            picture(*dlg, "select-batch");
    }
    // Starting from a non-empty value proves that a cancelled selection clears the variable, so a
    // caller cannot go on with the batch it held before.
    QString batch = QStringLiteral("old");
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
        SelectPostingBatch(QStringLiteral("GL"), true, con, false, batch);
        EXPECT_TRUE(batch.isEmpty());
    }
    ui::ScopedScriptedPrompter script({QStringLiteral("pick 96001")});
    SelectPostingBatch(QStringLiteral("GL"), true, con, false, batch);
    // The script names the batch without blanks, but the answer is the stored key with its
    // padding, the form a lookup by BATCH needs.
    EXPECT_EQ(batch, QStringLiteral("   96001"));
    // An empty list leaves OK disabled.
    auto none = picklists::TfrmBatchDlg::CreateOnConnection(QStringLiteral("ZZ"), false, false, false, con);
    EXPECT_FALSE(none->OkButton()->isEnabled());
    // With no row to stand on, GetBatch() answers an empty string.
    EXPECT_TRUE(none->GetBatch().isEmpty());
}

TEST(PostingWindowPicture, AfterAFailedRun)
{
    TfrmPostingCommon form;
    form.setWindowTitle(QStringLiteral("Posting GL Journal Batch..."));
    // These flags choose which fields the window shows: the total is among them, so lbTotalDisp is
    // visible below, while lbDRCRDisp, not asked for, stays hidden.
    form.SetInfoItems(TfrmPostingCommon::iiBatch | TfrmPostingCommon::iiTotal | TfrmPostingCommon::iiPeriod);
    form.SetBatchText(QStringLiteral("1 - Cash takings banked"));
    form.SetPeriodText(QStringLiteral("2612"));
    form.SetTotal(db::Money(1150));
    form.AddHeading(QStringLiteral("Verifying GL Batch # 1."));
    form.AddStatus(QStringLiteral("GL  debit 1,150.00"));
    form.AddHeading(QStringLiteral("Running Updates..."));
    form.AddStatus(QStringLiteral("Rolling back changes..."));
    form.AddError(QStringLiteral("SQL Failed."));
    // Finish() uses up both answers after an error, one for the message and one for the window,
    // which the remaining() check confirms.
    ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("ok")});
    form.Finish();
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_EQ(form.Doing()->text(), QStringLiteral("There was an Error posting the batch."));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lbBatchDisp"))->text(), QStringLiteral("1 - Cash takings banked"));
    EXPECT_TRUE(form.findChild<QLabel *>(QStringLiteral("lbTotalDisp"))->isVisibleTo(&form));
    EXPECT_FALSE(form.findChild<QLabel *>(QStringLiteral("lbDRCRDisp"))->isVisibleTo(&form));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lbTotalDisp"))->text(), QStringLiteral("1,150.00"));
    picture(form, "posting-window-failed");
    // With the details ticked, the log shows.
    form.findChild<QCheckBox *>(QStringLiteral("ckbShowDetails"))->setChecked(true);
    EXPECT_TRUE(form.LogList()->isVisibleTo(&form));
    picture(form, "posting-window-failed-details");
}

// What a run passed over keeps the window open on its log, which is shown,
// without calling the run failed; nothing of the kind closes it.
TEST(PostingWindow, FinishStaysOpenOnWhatWasPassedOverWithTheLogShown)
{
    // warning and error are set separately because they decide different things: either keeps the
    // window open, the error wins the caption when both occur, and the warning is what brings up
    // the log.
    struct Case {
        const char *name;
        bool warning, error;
        bool staysOpen;
        QString caption;
    };
    // In the clean run no closing caption replaces the last status, so its text is still the one
    // displayed.
    const Case cases[] = {
        {"a clean run", false, false, false, QStringLiteral("Committing changes...")},
        {"documents passed over", true, false, true, LoadZarnResString(16025)},
        {"passed over and failed", true, true, true, QStringLiteral("There was an Error posting the batch.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfrmPostingCommon form;
        // The heading goes in before anything else, so it must be row 0 of the log when the rows
        // are read at the end.
        if (c.warning) {
            form.AddHeading(LoadZarnResString(16024));
            form.AddWarning(QStringLiteral("Invoice 12 is in use by BOB in another program and was passed over."));
        }
        form.AddStatus(QStringLiteral("Committing changes..."));
        if (c.error)
            form.AddError(QStringLiteral("SQL Failed."));
        // A failed run says so as a message too (17326), before its window.
        QStringList answers{QStringLiteral("ok")};
        if (c.error)
            answers << QStringLiteral("ok");
        ui::ScopedScriptedPrompter script(answers);
        form.Finish();
        // A clean run opens no modal window and leaves its one answer unused, hence 1. The
        // passed-over run uses one answer and the failed run two, hence 0.
        EXPECT_EQ(script->remaining(), c.staysOpen ? 0 : 1);
        // Only the first record counts: 17326 must lead in a failed run and must not in the
        // others, whether or not they recorded anything.
        EXPECT_EQ(!script->records().isEmpty() && script->records().first().number == 17326, c.error);
        EXPECT_EQ(form.Doing()->text(), c.caption);
        EXPECT_EQ(form.HadWarning(), c.warning);
        EXPECT_EQ(form.HadError(), c.error);
        EXPECT_EQ(form.LogList()->isVisibleTo(&form), c.warning);
        if (c.warning) {
            EXPECT_EQ(test::rowTexts(*form.LogList()).value(0), LoadZarnResString(16024));
        }
    }
}

} // namespace
} // namespace zarn::posting
