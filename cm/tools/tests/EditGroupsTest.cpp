// "Edit Departments" on a dataset made by the dataset command: adding through
// the field editor, the refusals, the delete of a department still assigned,
// and finds that take the typed text as itself.
#include "zarn/cm/EditGroups.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <QFileInfo>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <gtest/gtest.h>

using namespace zarn;
using zarn::ui::MessageKind;
using zarn::ui::ScopedScriptedPrompter;

// Gives each test a new dataset whose departments are exactly the five inserted here, so the tests
// can compare whole lists and exact counts.
class EditGroups : public ::testing::Test {
protected:
    EditGroups() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        // Whatever departments the new dataset starts with are removed first, otherwise the counts
        // of five and four below would not hold.
        con->execute(QStringLiteral("DELETE FROM GROUPS"));
        // Numbers run from 100 in the order of the list, so Builders is 104, the number the delete
        // test assigns customers to. Two descriptions differ only by underscore against space,
        // which shows up a find that takes the underscore as a wildcard.
        int n = 100;
        for (const char *desc : {"O'Brien's crew", "100% wool", "Tiles_and_more", "Tiles and more", "Builders"})
            con->execute(QStringLiteral("INSERT INTO GROUPS (\"GROUP\", DESCRIPT) VALUES (:G, :D)"),
                         {{QStringLiteral("G"), n++}, {QStringLiteral("D"), QLatin1String(desc)}});
    }

    // The descriptions the grid shows, top to bottom.
    static QStringList shown(cm::TfrmEditGroups &form)
    {
        QStringList out;
        QAbstractItemModel *m = form.grid()->model();
        // The column is found by its heading, so the helper does not depend on where the grid puts
        // it.
        int col = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Description"))
                col = c;
        // A readable marker instead of an empty list, which a test expecting no rows could mistake
        // for a match.
        if (col < 0)
            return {QStringLiteral("<no Description column>")};
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->data(m->index(r, col)).toString();
        return out;
    }

    // Keeps the error numbers in the order they were raised and leaves out confirmations and other
    // kinds of prompt.
    static QList<int> errors(const ScopedScriptedPrompter &script)
    {
        QList<int> out;
        for (const auto &r : script->records())
            if (r.kind == MessageKind::Error)
                out << r.number;
        return out;
    }

    // The order matters: members are built top to bottom, dm opens the path of made, and con comes
    // from dm. They are destroyed in reverse, so the dataset outlives its connection.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};


TEST_F(EditGroups, FindsTakeQuotesPercentAndUnderscoreAsThemselvesAndClearingListsAllInOrder)
{
    ScopedScriptedPrompter script;
    cm::TfrmEditGroups form(con);
    // As wildcards, "%" would list all five and "s_a" would also find "Tiles and more". The
    // lower-case "o'bri" and "tiles" show that case is ignored, and the last case also checks the
    // order of two hits.
    const struct {
        const char *find;
        QStringList expected;
    } cases[] = {
        {"o'bri", {"O'Brien's crew"}},
        {"100%", {"100% wool"}},
        {"s_a", {"Tiles_and_more"}},
        {"%", {"100% wool"}},
        {"tiles", {"Tiles and more", "Tiles_and_more"}},
    };
    for (const auto &c : cases) {
        form.findText()->setText(QLatin1String(c.find));
        EXPECT_TRUE(form.findButton()->isEnabled());
        form.findButton()->click();
        EXPECT_EQ(shown(form), c.expected) << c.find;
    }
    // Clearing the box lists everything again without a click, and an empty box disables the find
    // button.
    form.findText()->clear();
    EXPECT_FALSE(form.findButton()->isEnabled());
    EXPECT_EQ(shown(form), (QStringList{"100% wool", "Builders", "O'Brien's crew", "Tiles and more", "Tiles_and_more"}));
    // Ticking the box re-sorts at once. "Tiles_and_more" was last in ascending order, after the
    // same words with spaces, so it must now be first.
    form.descending()->setChecked(true);
    EXPECT_EQ(shown(form).first(), QStringLiteral("Tiles_and_more"));
    EXPECT_TRUE(errors(script).isEmpty());
}

TEST_F(EditGroups, AddTakesTheNextGroupNumberThroughTheFieldEditorAndTheListStandsOnIt)
{
    // Read before the add, because the new department has to receive the number that was next at
    // that moment.
    const qint64 before = con->scalar(QStringLiteral("SELECT NEXTGROUP FROM SYS")).toLongLong();
    // The replies are used in order inside the field editor: go to the description, type it, press
    // OK. None remaining afterwards proves that the editor opened and took each step.
    ScopedScriptedPrompter script({"focus edDESCRIPT", "type Carpet layers", "do btnOK"});
    cm::TfrmEditGroups form(con);
    form.show();
    form.Add();
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT \"GROUP\" FROM GROUPS WHERE DESCRIPT = 'Carpet layers'")).toLongLong(),
              before);
    EXPECT_TRUE(shown(form).contains(QStringLiteral("Carpet layers")));
    // Checks the list's current record, not just that the new row is somewhere in the grid.
    EXPECT_EQ(form.list().fieldByName(QStringLiteral("DESCRIPT")).asString(), QStringLiteral("Carpet layers"));
    EXPECT_TRUE(form.addButton()->isEnabled());
    EXPECT_TRUE(form.editButton()->isEnabled());
    // The picture goes to the folder in the environment variable, or to one under the temporary
    // directory when it is not set.
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("edit-departments.png"))));
}

TEST_F(EditGroups, ABlankDescriptionIsRefusedWith6009ListingTheDescriptionAndNothingIsStored)
{
    // The typed text is only spaces, which must count as blank. After the refusal "ok" closes the
    // message and the editor is still open, so the script has to cancel it.
    ScopedScriptedPrompter script({"focus edDESCRIPT", "type    ", "do btnOK", "ok", "do btnCancel"});
    cm::TfrmEditGroups form(con);
    form.show();
    form.Add();
    ASSERT_EQ(errors(script), QList<int>{6009});
    for (const auto &r : script->records()) {
        if (r.number == 6009) {
            EXPECT_TRUE(r.text.contains(QStringLiteral("Description."))) << r.text.toStdString();
        }
    }
    // Still the five of the fixture: the refused department was not stored.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GROUPS")).toInt(), 5);
}

TEST_F(EditGroups, ADepartmentOfThreeCustomersIsKeptWith6047AndANoDeletesNothingSilently)
{
    // Customer codes are padded on the left to six characters. Three rows for department 104 give
    // the "3 Customers" of the message.
    for (const char *cust : {"  2001", "  2002", "  2003"})
        con->execute(QStringLiteral("INSERT INTO CUSTGRPS (CUST, \"GROUP\") VALUES (:C, 104)"),
                     {{QStringLiteral("C"), QLatin1String(cust)}});
    cm::TfrmEditGroups form(con);
    // The find narrows the list to one row, so Delete acts on Builders and nothing else.
    form.findText()->setText(QStringLiteral("builders"));
    form.findButton()->click();
    ASSERT_EQ(shown(form), QStringList{"Builders"});
    {
        // Even with "yes" ready as the answer the delete is refused, and the refusal arrives as an
        // exception carrying number and text. FAIL reports the case where nothing is thrown.
        ScopedScriptedPrompter script({"yes"});
        try {
            form.Delete();
            FAIL() << "deleted";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6047);
            EXPECT_EQ(e.message(), QStringLiteral("This Department is used by 3 Customers and cannot be deleted."));
        }
    }
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GROUPS WHERE \"GROUP\" = 104")).toInt(), 1);
    form.findText()->setText(QStringLiteral("wool"));
    form.findButton()->click();
    {
        // No customer is assigned to this department, so the answer alone stops the delete. One
        // record means that question 5002 was asked and nothing was said afterwards.
        ScopedScriptedPrompter script({"no"});
        form.Delete();
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().at(0).number, 5002);
    }
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GROUPS")).toInt(), 5);
    {
        // The same department with the other answer: it goes, and the list drops it without a new
        // search.
        ScopedScriptedPrompter script({"yes"});
        form.Delete();
        EXPECT_TRUE(errors(script).isEmpty());
    }
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GROUPS")).toInt(), 4);
    EXPECT_FALSE(shown(form).contains(QStringLiteral("100% wool")));
}

TEST(EditGroupsOnShop, TheDemoShopsBuildersHoldThreeCustomersAndAreKept)
{
    // The default dataset is the demo shop with its own customers and departments, so nothing is
    // inserted here.
    test::ShopDataset shop;
    std::unique_ptr<TdmSys> dm(TdmSys::Create(shop.path()));
    db::ConnectionPtr con = dm->MainCon();
    cm::TfrmEditGroups form(con);
    form.findText()->setText(QStringLiteral("builders"));
    form.findButton()->click();
    ScopedScriptedPrompter script({"yes"});
    try {
        form.Delete();
        FAIL() << "deleted";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("This Department is used by 3 Customers and cannot be deleted."));
    }
    // The refused delete leaves the other tables alone too: the eight letter documents and three
    // departments are still there.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM MACROS")).toInt(), 8);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GROUPS")).toInt(), 3);
}

// The letter documents' window is as wide as its columns: a template's
// stored path shows as far as the house shows any text, with no sideways
// scroll.
TEST(ListDocumentsOnShop, TheWindowHoldsItsColumns)
{
    test::ShopDataset shop;
    std::unique_ptr<TdmSys> dm(TdmSys::Create(shop.path()));
    cm::TfrmCMPrefs form(dm->MainCon());
    // The window is shown before it is measured, since the viewport gets its real width from the
    // layout.
    form.show();
    // The header's length is the sum of its column widths. If it is more than the viewport's
    // width, the grid scrolls sideways.
    EXPECT_LE(form.grid()->horizontalHeader()->length(), form.grid()->viewport()->width());
    // Faults of other kinds are let through; this test is about width.
    for (const ui::FitFault &f : ui::fitFaults(form))
        EXPECT_NE(f.kind, QStringLiteral("wide")) << qPrintable(f.line());
}

TEST(ListDocumentsOnShop, TheLetterDocumentsListShowsEachTemplateByLetterAndTemplateOnly)
{
    test::ShopDataset shop;
    std::unique_ptr<TdmSys> dm(TdmSys::Create(shop.path()));
    cm::TfrmCMPrefs form(dm->MainCon());
    QAbstractItemModel *m = form.grid()->model();
    // An assertion that ends the test, because the lines below index into both columns.
    ASSERT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Letter"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Template"));
    ASSERT_EQ(m->rowCount(), 8);
    EXPECT_EQ(m->data(m->index(7, 0)).toString(), QStringLiteral("Your quote letter"));
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("Quote follow-up"));
    // The demo writes its templates beside the dataset and stores where it put them.
    const QString stored = m->data(m->index(1, 1)).toString();
    // Only the end of the path is compared, as the folder before it depends on where the dataset
    // was made. The file itself must exist there.
    EXPECT_TRUE(stored.endsWith(QStringLiteral("Templates/Enquiry.dotx"))) << stored.toStdString();
    EXPECT_TRUE(QFileInfo::exists(stored)) << stored.toStdString();
}
