// "Select Batch", the printed marks, the batch check and the header rules,
// on the demo shop.

#include "BatchFixture.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/picklists/BatchPick.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Table.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QLineEdit>
#include <QPushButton>

namespace zarn::ledgers {
namespace {

using picklists::TfrmBatchDlg;
using batchtest::BatchShop;
using batchtest::picture;

// Drives the batch selection dialog, the printed marks, the batch type check and the rules behind
// a new batch header against real tables. The selection tests share four known batches and look at
// the dialog in two ways: built with Create and read directly, or run through SelectBatch and
// SelectBatchOrNew with scripted answers. The header tests attach TBatchHeaderRules to a table and
// then work through the table itself, so the defaults and refusals are seen as its users see them.
// Batch codes are eight characters wide and padded on the left, which matters wherever a code is
// compared.
class SelectBatchTest : public BatchShop {
protected:
    SelectBatchTest()
    {
        // The demo shop's own batches go first, so that the lists below can be compared whole.
        // Three of the four are AP; only 43 gets the extra true, and it alone passes the journal
        // filter later on. 44 is AR and shares the total 12.5, so a search that ignored the type
        // would show it.
        con->execute(QStringLiteral("DELETE FROM BATCHTTL"));
        addBatch(QStringLiteral("      42"), QStringLiteral("AP"), QStringLiteral("Rent and leases"), 12.5);
        addBatch(QStringLiteral("     142"), QStringLiteral("AP"), QStringLiteral("O'Brien Carpets invoices"), 980.25);
        addBatch(QStringLiteral("      43"), QStringLiteral("AP"), QStringLiteral("Freight"), 12.5, true);
        addBatch(QStringLiteral("      44"), QStringLiteral("AR"), QStringLiteral("Not payables"), 12.5);
    }
    // Reads the first column from the grid's model in row order, so a comparison checks the
    // sorting as well as the contents. The padding is trimmed off, which makes "      42" read as
    // "42".
    static QStringList listed(const TfrmBatchDlg &dlg)
    {
        QStringList batches;
        const auto *model = dlg.dbgAvail->model();
        for (int r = 0; r < model->rowCount(); ++r)
            batches << model->index(r, 0).data().toString().trimmed();
        return batches;
    }
};

TEST_F(SelectBatchTest, NoBatchLeavesOKOffAndAnswersNothing)
{
    // No batch of type CK is among the four, so the dialog opens on an empty list.
    auto dlg = TfrmBatchDlg::Create(QStringLiteral("CK"), false, false, false);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Select Batch"));
    EXPECT_FALSE(dlg->OkButton()->isEnabled());
    EXPECT_TRUE(dlg->GetBatch().isEmpty());
    // OK forced on an empty list closes nothing; Cancel then answers "".
    ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("cancel")});
    EXPECT_EQ(SelectBatch(QStringLiteral("CK"), false, false), QString());
    // A mark on a code that is not in the table reports false.
    EXPECT_FALSE(MarkBatchJournalPrinted(QStringLiteral("   99999")));
}

TEST_F(SelectBatchTest, NewIsOfferedOnlyWhenAllowed)
{
    auto plain = TfrmBatchDlg::Create(QStringLiteral("AP"), false, false, false);
    EXPECT_FALSE(plain->NewButton()->isVisibleTo(plain.get()));
    EXPECT_FALSE(plain->HelpButton()->isVisibleTo(plain.get()));
    auto withNew = TfrmBatchDlg::Create(QStringLiteral("AP"), false, false, true, 3);
    EXPECT_TRUE(withNew->NewButton()->isVisibleTo(withNew.get()));
    EXPECT_EQ(withNew->NewButton()->text(), LoadZarnResString(2048));
    EXPECT_TRUE(withNew->HelpButton()->isVisibleTo(withNew.get()));
    picture(*withNew, "select-batch-new");
    {
        // Without New allowed, even a forced New answers no batch.
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnNew")});
        EXPECT_EQ(SelectBatchOrNew(QStringLiteral("AP"), false, 0), QString());
    }
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnNew")});
        EXPECT_EQ(SelectBatchOrNew(QStringLiteral("AP"), true, 0), QStringLiteral("NEW"));
    }
    // The pick names the batch without padding, but the answer is the full eight-character code as
    // stored, ready to be used as a key.
    ui::ScopedScriptedPrompter script({QStringLiteral("pick 142")});
    EXPECT_EQ(SelectBatchOrNew(QStringLiteral("AP"), true, 0), QStringLiteral("     142"));
}

TEST_F(SelectBatchTest, ListsTheTypeByDescriptionAndHonoursTheFilters)
{
    auto dlg = TfrmBatchDlg::Create(QStringLiteral("AP"), false, false, false);
    // Sorted by description, ascending, by default.
    EXPECT_EQ(listed(*dlg), (QStringList{QStringLiteral("43"), QStringLiteral("142"), QStringLiteral("42")}));
    EXPECT_EQ(dlg->rgFindBy->ItemIndex(), TfrmBatchDlg::ByDescription);
    EXPECT_EQ(dlg->rgOrderBy->ItemIndex(), TfrmBatchDlg::ByDescription);
    EXPECT_EQ(dlg->dbgAvail->model()->index(0, 2).data().toString(), QStringLiteral("12.50"));
    picture(*dlg, "select-batch");
    // The box reverses the order: Freight, O'Brien, Rent (43, 142, 42) becomes 42, 142, 43. The
    // list is refreshed by hand after the change, before it is read.
    dlg->ckbDesc->setChecked(true);
    dlg->RefreshBatches();
    EXPECT_EQ(listed(*dlg), (QStringList{QStringLiteral("42"), QStringLiteral("142"), QStringLiteral("43")}));
    auto journal = TfrmBatchDlg::Create(QStringLiteral("AP"), true, false, false);
    EXPECT_EQ(listed(*journal), QStringList{QStringLiteral("43")});
    // None of the AP batches has been marked as printed, so this filter leaves nothing, and OK
    // must be off just as it is for a type without batches.
    auto printed = TfrmBatchDlg::Create(QStringLiteral("AP"), false, true, false);
    EXPECT_TRUE(listed(*printed).isEmpty());
    EXPECT_FALSE(printed->OkButton()->isEnabled());
}

TEST_F(SelectBatchTest, FindsByAnyPartOfTheCodeByAmountAndWithAQuote)
{
    auto dlg = TfrmBatchDlg::Create(QStringLiteral("AP"), false, false, false);
    struct Case {
        TfrmBatchDlg::Column by;
        const char *text;
        QStringList found;
    };
    // The searches run in turn on one dialog, so each must replace the one before. "42" matches
    // inside 142 too; 12.5 and 12.50 are the same amount; "o'brien" must match despite its case
    // and without its quote breaking the statement. The found rows keep the description order,
    // which is why 142 comes before 42.
    const Case cases[] = {
        {TfrmBatchDlg::ByBatch, "42", {QStringLiteral("142"), QStringLiteral("42")}},
        {TfrmBatchDlg::ByTotal, "12.5", {QStringLiteral("43"), QStringLiteral("42")}},
        {TfrmBatchDlg::ByTotal, "12.50", {QStringLiteral("43"), QStringLiteral("42")}},
        {TfrmBatchDlg::ByDescription, "o'brien", {QStringLiteral("142")}},
        {TfrmBatchDlg::ByDescription, "50%", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        dlg->SetFindBy(c.by);
        dlg->FindEdit()->setText(QLatin1String(c.text));
        dlg->RefreshBatches();
        EXPECT_EQ(listed(*dlg), c.found);
    }
    // A total that is no number: 6097, and the list stays as it was.
    dlg->SetFindBy(TfrmBatchDlg::ByTotal);
    // A valid search first brings the list to two known rows. If the failed one cleared or
    // refilled the list, the comparison at the end would show it.
    dlg->FindEdit()->setText(QStringLiteral("12.5"));
    dlg->RefreshBatches();
    dlg->FindEdit()->setText(QStringLiteral("abc"));
    try {
        dlg->RefreshBatches();
        // Reached only when nothing was thrown; without it the test would pass when the bad total
        // is accepted.
        ADD_FAILURE() << "no error for a total that is no number";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6097);
    }
    EXPECT_EQ(listed(*dlg), (QStringList{QStringLiteral("43"), QStringLiteral("42")}));
}

TEST_F(SelectBatchTest, MarksSetTheirFlagOnlyOnABatchThatExists)
{
    EXPECT_TRUE(MarkBatchJournalPrinted(QStringLiteral("      42")));
    EXPECT_TRUE(value(QStringLiteral("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = '      42'")).toBool());
    // Marking the journal must leave the batch's own PRINTED flag alone: the two marks are
    // separate columns.
    EXPECT_FALSE(value(QStringLiteral("SELECT PRINTED FROM BATCHTTL WHERE BATCH = '      42'")).toBool());
    EXPECT_TRUE(MarkBatchPrinted(QStringLiteral("     142")));
    EXPECT_TRUE(value(QStringLiteral("SELECT PRINTED FROM BATCHTTL WHERE BATCH = '     142'")).toBool());
    // Without its padding the code matches no row, although batch 42 exists; callers have to pass
    // the full eight characters.
    EXPECT_FALSE(MarkBatchPrinted(QStringLiteral("42")));
}

TEST_F(SelectBatchTest, CheckBatchesOfTypeTellsAnyAndJournalPrinted)
{
    struct Case {
        const char *type;
        bool any, journal;
    };
    // One type for each outcome: CK has no batch, PA has one whose journal is not printed, RE has
    // one whose journal is.
    con->execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PRNJRNL) VALUES ('      50', 'PA', FALSE)"));
    con->execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PRNJRNL) VALUES ('      51', 'RE', TRUE)"));
    for (const Case c : {Case{"CK", false, false}, Case{"PA", true, false}, Case{"RE", true, true}}) {
        // Both start as the opposite of what is expected, so an answer that the function failed to
        // write would be caught.
        bool any = !c.any, journal = !c.journal;
        CheckBatchesOfType(QLatin1String(c.type), any, journal);
        EXPECT_EQ(any, c.any) << c.type;
        EXPECT_EQ(journal, c.journal) << c.type;
    }
}

TEST(BatchTexts, TheBatchWordReadsRightInEachMessageThatCarriesIt)
{
    const QString word = LoadZarnResString(265);
    // The same word is put into three different sentences, so a change to text 265 has to read
    // well in all of them.
    EXPECT_EQ(ZarnFormat(LoadZarnResString(6183), {word}),
              QStringLiteral("The journal could not be marked as printed in AP Batches."));
    EXPECT_EQ(ZarnFormat(LoadZarnResString(6247), {word}), QStringLiteral("This batch is not one of the AP Batches."));
    EXPECT_EQ(ZarnFormat(LoadZarnResString(6047), {LoadZarnResString(29), 3, word}),
              ZarnFormat(LoadZarnResString(6047), {LoadZarnResString(29), 3, QStringLiteral("AP Batches")}));
    EXPECT_TRUE(ZarnFormat(LoadZarnResString(6047), {LoadZarnResString(29), 3, word}).contains(QStringLiteral("3 AP Batches")));
}

// ---- header rules ----------------------------------------------------------------

class HeaderRulesTest : public BatchShop {};

TEST_F(HeaderRulesTest, ANewHeaderTakesTodayThePeriodAndTheNextBatch)
{
    // Taken before the append, so the expected number does not depend on whatever creating the
    // header does to Sys.
    const int next = value(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toInt();
    db::Table header(con, QStringLiteral("BATCHTTL"));
    // The rules are attached before the table is opened, and append() alone then fills in the
    // fields. The module and the batch type are separate arguments: here the period comes from AR
    // while the type stored is PA.
    TBatchHeaderRules rules(header, *dm, QStringLiteral("AR"), QStringLiteral("PA"));
    header.open();
    header.append();
    EXPECT_EQ(header[QStringLiteral("DATE")].asDate(), QDate::currentDate());
    EXPECT_EQ(header[QStringLiteral("PERIOD")].asString(), dm->Sys()[QStringLiteral("ARPERIOD")].asString());
    // The number is padded to eight characters, so 57 would be stored as six spaces and "57".
    EXPECT_EQ(header[QStringLiteral("BATCH")].asString(), QString::number(next).rightJustified(8));
    EXPECT_EQ(header[QStringLiteral("BATCHTYPE")].asString(), QStringLiteral("PA"));
    EXPECT_FALSE(header[QStringLiteral("CLOSING")].asBoolean());
    EXPECT_FALSE(header[QStringLiteral("PRNJRNL")].asBoolean());
    header[QStringLiteral("DESC")].setAsString(QStringLiteral("Counter takings"));
    header.post();
    // For a posted row with today's date in the current period, both check fields are empty,
    // meaning that there is nothing to complain about.
    EXPECT_TRUE(header[QStringLiteral("DateCheck")].asString().isEmpty());
    EXPECT_TRUE(header[QStringLiteral("PerCheck")].asString().isEmpty());

    // A date outside the period is refused and the row keeps its date.
    header.edit();
    try {
        // Three years back lies outside the current period, so the assignment itself raises 6123,
        // before any post.
        header[QStringLiteral("DATE")].setAsDate(QDate::currentDate().addYears(-3));
        ADD_FAILURE() << "a date outside the period was taken";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6123);
    }
    EXPECT_EQ(header[QStringLiteral("DATE")].asDate(), QDate::currentDate());
    // The row is still in edit after the refusal, and cancel ends that without writing.
    header.cancel();
}

TEST_F(HeaderRulesTest, ChecksNameADateOutsideItsPeriodAndAnotherPeriod)
{
    db::Table header(con, QStringLiteral("BATCHTTL"));
    TBatchHeaderRules ap(header, *dm, QStringLiteral("AP"), QStringLiteral("AP"));
    const QString current = ap.CurrentPeriod();
    // The checks can also be called directly, without opening the table. An empty text means the
    // value is fine; otherwise the text is the message to show.
    EXPECT_TRUE(ap.DateCheck(current, QDate::currentDate()).isEmpty());
    EXPECT_EQ(ap.DateCheck(current, QDate::currentDate().addYears(-3)), LoadZarnResString(6123));
    EXPECT_TRUE(ap.PerCheck(current).isEmpty());
    EXPECT_EQ(ap.PerCheck(QStringLiteral("0001")), ZarnFormat(LoadZarnResString(6177), {LoadZarnResString(280)}));
    db::Table arHeader(con, QStringLiteral("BATCHTTL"));
    TBatchHeaderRules ar(arHeader, *dm, QStringLiteral("AR"), QStringLiteral("AR"));
    // The same period check names a different ledger in its message: text 279 for AR, where AP had
    // 280.
    EXPECT_EQ(ar.PerCheck(QStringLiteral("0001")), ZarnFormat(LoadZarnResString(6177), {LoadZarnResString(279)}));
}

} // namespace
} // namespace zarn::ledgers
