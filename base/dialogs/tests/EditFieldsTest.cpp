// The field editor over a row of a small table: one control per visible
// field by its kind, memo boxes below, and the row posted or cancelled.
#include "Fixtures.h"
#include "zarn/base/EditFields.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Table.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zarn;

// Checks how the field editor turns the current row of a table into controls, and how closing the
// form ends the edit. SetUp creates a table of kinds and a table of rows, ties them together by a
// lookup field, then sets labels and hides two fields. A test puts the row table into insert or
// edit state before it builds the form, because the title depends on that state; accept posts the
// row and reject drops it, and both bring the table back to browse state. The last test stays in
// browse state, which the editor must refuse.
class EditFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = data.connect();
        createFixtureTable(*con, {QStringLiteral("EFKINDS"),
                                  {{QStringLiteral("CODE"), db::FieldType::String, 3},
                                   {QStringLiteral("TITLE"), db::FieldType::String, 20}},
                                  {{QStringLiteral("PK_CODE"), {QStringLiteral("CODE")}, true}}});
        createFixtureTable(*con, {QStringLiteral("EFROWS"),
                                  {{QStringLiteral("NAME"), db::FieldType::String, 20},
                                   {QStringLiteral("ACTIVE"), db::FieldType::Boolean},
                                   {QStringLiteral("KIND"), db::FieldType::String, 3},
                                   {QStringLiteral("NOTES"), db::FieldType::Memo},
                                   {QStringLiteral("SECRET"), db::FieldType::String, 10}},
                                  {}});
        // Inserted before the table of kinds is opened, so both kinds are there for the lookup
        // from the start.
        con->execute(QStringLiteral("INSERT INTO EFKINDS (CODE, TITLE) VALUES ('R', 'Retail'), ('T', 'Trade')"));
        kinds = std::make_unique<db::Table>(con, QStringLiteral("EFKINDS"));
        kinds->open();
        rows = std::make_unique<db::Table>(con, QStringLiteral("EFROWS"));
        // KINDNAME is not a column of EFROWS. Its value is the TITLE of the EFKINDS row whose CODE
        // equals KIND, so a KIND of T reads as Trade. It is added while the table is still closed.
        rows->addLookupField(QStringLiteral("KINDNAME"), db::FieldType::String, 20, kinds.get(), QStringLiteral("KIND"),
                             QStringLiteral("CODE"), QStringLiteral("TITLE"))
            .displayLabel = QStringLiteral("Kind");
        rows->open();
        rows->fieldByName(QStringLiteral("NAME")).displayLabel = QStringLiteral("Name");
        rows->fieldByName(QStringLiteral("ACTIVE")).displayLabel = QStringLiteral("Active");
        rows->fieldByName(QStringLiteral("NOTES")).displayLabel = QStringLiteral("Notes");
        // Hiding a field only takes its control away. The field stays in the table and code can
        // still set it, as the OK test does with KIND.
        rows->fieldByName(QStringLiteral("KIND")).visible = false;
        rows->fieldByName(QStringLiteral("SECRET")).visible = false;
    }

    test::TestDataset data;
    db::ConnectionPtr con;
    // rows holds a plain pointer to kinds through its lookup field. Members are destroyed in
    // reverse order, so rows goes first and the pointer stays good.
    std::unique_ptr<db::Table> kinds, rows;
};


TEST_F(EditFieldsTest, ALogicalALookUpAndAMemoGetACheckBoxADropDownAndAMemoBoxBelowAndAHiddenFieldNothing)
{
    rows->append();
    TfrmEditFields form(*rows, QStringLiteral("Row"), 0, {});
    // Shown before the checks because isVisible is false for every child of a hidden form, so the
    // pick button check further down would pass whatever the form did.
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New Row"));
    EXPECT_EQ(form.detailsBox()->title(), QStringLiteral("Row Details"));
    EXPECT_NE(qobject_cast<QLineEdit *>(form.controlFor(QStringLiteral("NAME"))), nullptr);
    EXPECT_NE(qobject_cast<QCheckBox *>(form.controlFor(QStringLiteral("ACTIVE"))), nullptr);
    auto *combo = qobject_cast<QComboBox *>(form.controlFor(QStringLiteral("KINDNAME")));
    // The casts give null for a missing control or one of another type; asserting stops the test
    // before the pointer is used.
    ASSERT_NE(combo, nullptr);
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    EXPECT_TRUE(offered.contains(QStringLiteral("Trade"))) << offered.join(QLatin1Char(',')).toStdString();
    auto *memo = qobject_cast<QPlainTextEdit *>(form.controlFor(QStringLiteral("NOTES")));
    ASSERT_NE(memo, nullptr);
    auto *memoBox = qobject_cast<QGroupBox *>(memo->parentWidget());
    ASSERT_NE(memoBox, nullptr);
    EXPECT_EQ(memoBox->title(), QStringLiteral("Notes"));
    // geometry is given in the parent's coordinates and bottom() is the last row inside the box,
    // so a box placed directly below has a top one greater.
    EXPECT_GE(memoBox->geometry().top(), form.detailsBox()->geometry().bottom());
    EXPECT_EQ(memo->parentWidget()->parentWidget(), &form);
    EXPECT_EQ(form.controlFor(QStringLiteral("SECRET")), nullptr);
    EXPECT_EQ(form.controlFor(QStringLiteral("KIND")), nullptr);
    // No pick lists: the Pick List button is not offered.
    EXPECT_FALSE(form.pickButton()->isVisible());
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
    // save does not create folders, so the folder is made first. The picture stays there after the
    // test.
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("edit-fields.png"))));
    form.reject();
    EXPECT_EQ(rows->state(), db::DataSetState::Browse);
    // The appended row was never posted, so rejecting the form leaves nothing behind.
    EXPECT_TRUE(rows->isEmpty());
}

TEST_F(EditFieldsTest, OkPostsTheRowTypedAndTheTitleSaysEditForARowBeingEdited)
{
    rows->append();
    rows->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("First"));
    rows->post();
    // The row is posted and then reopened, because the title says Edit only for a row that already
    // exists.
    rows->edit();
    TfrmEditFields form(*rows, QStringLiteral("Row"), 0, {});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Row"));
    auto *name = qobject_cast<QLineEdit *>(form.controlFor(QStringLiteral("NAME")));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("First"));
    // Set on the table while the form is open, not through the controls: KIND has none, and the
    // check box for ACTIVE has to follow its field, as the last check shows.
    rows->fieldByName(QStringLiteral("KIND")).setAsString(QStringLiteral("T"));
    rows->fieldByName(QStringLiteral("ACTIVE")).setAsBoolean(true);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(rows->state(), db::DataSetState::Browse);
    // Read back by SQL and not from the open table, to show that accept really wrote the row.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT KIND FROM EFROWS WHERE NAME = 'First'")).toString(), QStringLiteral("T"));
    auto *check = qobject_cast<QCheckBox *>(form.controlFor(QStringLiteral("ACTIVE")));
    EXPECT_TRUE(check->isChecked());
}

TEST_F(EditFieldsTest, ARowNeitherEditedNorInsertedIsRefusedWith6470AndNothingShows)
{
    ui::ScopedScriptedPrompter script;
    try {
        // SetUp only opened the table, so no row is being inserted or edited. The refusal has to
        // come before any form is shown.
        ShowEditFields(*rows, QStringLiteral("Row"));
        FAIL() << "no refusal";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6470);
    }
    EXPECT_TRUE(script->records().isEmpty());
}
