// Data-aware controls and a form driven headless against a real dataset.
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/test/Locales.h"
#include "zarn/test/Readable.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataForm.h"
#include "zarn/ui/Prompt.h"
#include "UiTestTables.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QAbstractItemModelTester>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarn::db;
using namespace zarn::ui;
using zarn::test::TestDataset;
using zarn::ui::tests::declareTables;

namespace {

// Drives data-aware edits, boxes, grids and a form with key presses and model calls, then checks
// the control, the dataset's state and the stored row. The fixture gives every test its own tables
// with three customers and two reps, and an open customer table ordered by ID. Input goes from the
// control into the field's buffer and reaches the database at post. Checks on stored data
// therefore read through a second connection, where an unposted buffer cannot pass for a saved
// value. Where messages matter, a scripted prompter answers them and its records are counted.
class DataControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: the results of find() below are dereferenced without a check, so both
        // tables have to be declared by then.
        declareTables();
        con = data.connect();
        auto &reg = SchemaRegistry::instance();
        reg.createTable(*con, *reg.find(QStringLiteral("UiCust")));
        reg.createTable(*con, *reg.find(QStringLiteral("UiRep")));
        addCustomer(1, "Alpha", true, "CD");
        addCustomer(2, "Beta", false, "AB");
        // The empty rep is stored as NULL. The lookup and choice box tests rely on this third row
        // having no rep.
        addCustomer(3, "Gamma", true, {});
        for (auto [code, name] : {std::pair{"AB", "Anne Bell"}, {"CD", "Carl Dunn"}})
            con->execute(QStringLiteral("INSERT INTO UiRep (Code, RepName) VALUES (:c, :n)"),
                         {{QStringLiteral("c"), QLatin1String(code)}, {QStringLiteral("n"), QLatin1String(name)}});
        cust = std::make_unique<Table>(con, QStringLiteral("UiCust"));
        // Ordering by ID lets the tests take grid row n as customer n + 1: row 2, for example, is
        // Gamma with ID 3. The table opens after the inserts, so it needs no refresh to see these
        // rows.
        cust->setIndexName(QStringLiteral("PK_ID"));
        cust->open();
    }

    // Writes by SQL, past the table and its events, so an already open table needs refresh() to
    // see the row. Notes, Due and Balance are left out, which is why a test can expect an empty
    // memo and a null date at the start.
    void addCustomer(int id, const QString &name, bool active, const QString &rep)
    {
        con->execute(QStringLiteral("INSERT INTO UiCust (ID, Name, Active, Rep) VALUES (:i, :n, :a, :r)"),
                     {{QStringLiteral("i"), id},
                      {QStringLiteral("n"), name},
                      {QStringLiteral("a"), active},
                      {QStringLiteral("r"), rep.isEmpty() ? QVariant() : QVariant(rep)}});
    }

    // The stored value, read back on a second connection.
    QVariant stored(const QString &field, int id)
    {
        auto other = data.connect();
        // The column name is put into the SQL text because a parameter can stand only for a value;
        // the id is bound. Callers pass ids that exist, so the value can be read straight after
        // open().
        Query q(other, QStringLiteral("SELECT %1 FROM UiCust WHERE ID = :id").arg(field));
        q.setParam(QStringLiteral("id"), id);
        q.open();
        return q.fieldByName(field).value();
    }

    // Replaces the text as a user would: select all, delete, type. Going through key events
    // matters, since a bound edit reacts to each key; "Zeta" thus passes through the field as an
    // empty text, "Z", "Ze" and so on. An empty `text` leaves the control emptied.
    static void retype(QWidget *w, const QString &text)
    {
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(w, text);
    }

    // Members are destroyed in reverse order: the table goes before the connection pointer, and
    // that before the dataset it came from. Keep this order when adding members.
    TestDataset data;
    ConnectionPtr con;
    std::unique_ptr<Table> cust;
};

TEST_F(DataControlsTest, EditFollowsTheRowAndTypingIsPosted)
{
    // No answers are scripted because no message is expected; the empty records at the end confirm
    // that nothing was asked.
    ScopedScriptedPrompter script;
    QWidget form;
    auto *layout = new QFormLayout(&form);
    auto *name = new DBEdit(cust.get(), QStringLiteral("Name"), QStringLiteral("Customer &name"));
    QLabel *label = addLabeled(layout, QStringLiteral("Customer &name"), name);

    // The label points at the edit, so its shortcut leads there, and the accessible name is the
    // caption without its & mark.
    EXPECT_EQ(label->buddy(), name);
    EXPECT_EQ(name->accessibleName(), QStringLiteral("Customer name"));
    // No length is passed to the edit, so the limit of 20 has to come from the bound field.
    EXPECT_EQ(name->maxLength(), 20);
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_EQ(name->text(), QStringLiteral("Alpha"));
    cust->next();
    EXPECT_EQ(name->text(), QStringLiteral("Beta"));

    // The test does not call edit(): the first key has to start the edit itself. It lands after
    // the existing text, so Beta becomes BetaZ in the control and in the buffer, while the
    // database changes only at post().
    QTest::keyClicks(name, QStringLiteral("Z"));
    EXPECT_EQ(cust->state(), DataSetState::Edit);
    EXPECT_EQ(name->text(), QStringLiteral("BetaZ"));
    EXPECT_EQ(cust->fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("BetaZ"));
    cust->post();
    EXPECT_EQ(cust->state(), DataSetState::Browse);
    EXPECT_EQ(stored(QStringLiteral("Name"), 2).toString(), QStringLiteral("BetaZ"));

    // Cancel puts the stored value back in the control.
    retype(name, QStringLiteral("Other"));
    cust->cancel();
    EXPECT_EQ(name->text(), QStringLiteral("BetaZ"));
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(DataControlsTest, RefusalInBeforePostKeepsTheEditAndIsShown)
{
    // One answer for the one expected refusal. The later, valid post must succeed without asking
    // anything, as no second answer is there.
    ScopedScriptedPrompter script({"ok"});
    // Runs before the row is written; throwing here stops the post. The text is trimmed first, so
    // a name of blanks is refused like an empty one.
    cust->beforePost = [](DataSet &d) {
        if (d.fieldByName(QStringLiteral("Name")).asString().trimmed().isEmpty())
            throw DbError(QStringLiteral("Name is required"));
    };
    DataForm form;
    auto *layout = new QFormLayout(&form);
    auto *name = new DBEdit(cust.get(), QStringLiteral("Name"), QStringLiteral("&Name"));
    addLabeled(layout, QStringLiteral("&Name"), name);
    form.commands().watch(cust.get());
    // The second function decides whether the command is on: off while the table is in Browse, on
    // once an edit or insert has begun.
    form.addCommand(QStringLiteral("actPost"), QStringLiteral("&Save"), [this] { cust->post(); },
                    [this] { return cust->state() != DataSetState::Browse; });
    QAction *post = form.findChild<QAction *>(QStringLiteral("actPost"));
    ASSERT_NE(post, nullptr);
    // Brings the action's state up to date before it is read, as this test runs no event loop in
    // between.
    form.commands().updateNow();
    EXPECT_FALSE(post->isEnabled());

    retype(name, {});
    EXPECT_EQ(cust->state(), DataSetState::Edit);
    form.commands().updateNow();
    EXPECT_TRUE(post->isEnabled());
    // A disabled QAction ignores trigger(), so the check above that it is enabled matters. The
    // exception from post() does not come out of this call; the form's command turns it into the
    // error message recorded below.
    post->trigger();

    // The refusal leaves the table in Edit, so the user can correct the name, while the database
    // still holds Alpha.
    EXPECT_EQ(cust->state(), DataSetState::Edit);
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records()[0].kind, MessageKind::Error);
    EXPECT_EQ(script->records()[0].text, QStringLiteral("Name is required"));
    EXPECT_EQ(stored(QStringLiteral("Name"), 1).toString(), QStringLiteral("Alpha"));

    // The edit is still empty after the refusal, so typing gives exactly "Omega". The record count
    // stays at 1 afterwards because the second post shows no message.
    QTest::keyClicks(name, QStringLiteral("Omega"));
    post->trigger();
    EXPECT_EQ(cust->state(), DataSetState::Browse);
    EXPECT_EQ(stored(QStringLiteral("Name"), 1).toString(), QStringLiteral("Omega"));
    EXPECT_EQ(script->records().size(), 1);
}

TEST_F(DataControlsTest, GridShowsRowsAndMovesWithTheDataSet)
{
    ScopedScriptedPrompter script;
    // Set before the grid is made. The heading uses this label, while ID, which has none set,
    // falls back to the field's name.
    cust->fieldByName(QStringLiteral("Name")).displayLabel = QStringLiteral("Customer");
    DBGrid grid(cust.get(), QStringLiteral("&Customers"));
    DataSetModel *model = grid.dataSetModel();

    EXPECT_EQ(grid.accessibleName(), QStringLiteral("Customers"));
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("1"));
    EXPECT_EQ(model->data(model->index(2, 1)).toString(), QStringLiteral("Gamma"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Customer"));
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // The position is followed both ways: moving the dataset moves the grid's current row, and
    // choosing row 2 in the grid moves the dataset to ID 3.
    cust->next();
    EXPECT_EQ(grid.currentIndex().row(), 1);
    grid.setCurrentIndex(model->index(2, 1));
    EXPECT_EQ(cust->fieldByName(QStringLiteral("ID")).asInteger(), 3);

    // The row being edited shows the edit buffer before it is posted.
    DBEdit name(cust.get(), QStringLiteral("Name"), QStringLiteral("Name"));
    // The edit is bound to the same table, so the key goes into the shared buffer. The grid must
    // show "Gamma!" for that row although nothing is posted yet.
    QTest::keyClicks(&name, QStringLiteral("!"));
    EXPECT_EQ(model->data(model->index(2, 1)).toString(), QStringLiteral("Gamma!"));
    // Picking another row posts the edit first.
    grid.setCurrentIndex(model->index(0, 0));
    // Browse shows that the move itself ended the edit; the test made no call to post(). The
    // second connection already sees the new name.
    EXPECT_EQ(cust->state(), DataSetState::Browse);
    EXPECT_EQ(cust->fieldByName(QStringLiteral("ID")).asInteger(), 1);
    EXPECT_EQ(stored(QStringLiteral("Name"), 3).toString(), QStringLiteral("Gamma!"));
    EXPECT_EQ(model->data(model->index(2, 1)).toString(), QStringLiteral("Gamma!"));
    EXPECT_TRUE(script->records().isEmpty());
}

// A logical cell, drawn as a tick or as nothing, is read by assistive
// technology as a ticked or an empty box, never as "True" or "False".
TEST_F(DataControlsTest, ALogicalCellIsReadAsATickedOrAnEmptyBox)
{
    DBGrid grid(cust.get(), QStringLiteral("Customers"));
    grid.show();
    DataSetModel *model = grid.dataSetModel();
    // The column is looked up by name, so the test does not depend on the order of the fields. If
    // it is not found, -1 stops the test before a cell is asked for.
    int active = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldAt(c)->name().compare(QLatin1String("Active"), Qt::CaseInsensitive) == 0)
            active = c;
    ASSERT_GE(active, 0);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    // Goes through the accessible table to the cell's own interface, the way a screen reader does,
    // and not through the model's display text.
    const auto read = [&](int row) { return table->tableInterface()->cellAt(row, active)->text(QAccessible::Name); };
    EXPECT_EQ(read(0), QString(QChar(0x2611))); // Alpha, active
    EXPECT_EQ(read(1), QString(QChar(0x2610))); // Beta, not
    // Other cells read as they show.
    EXPECT_EQ(table->tableInterface()->cellAt(0, 1)->text(QAccessible::Name), model->index(0, 1).data().toString());
}

// A row being inserted shows where it will stand, from the edit buffer, and
// Enter in a cell's editor stores the typed value before the grid sees the
// key.
TEST_F(DataControlsTest, GridShowsTheRowBeingInsertedAndEnterStoresATypedCell)
{
    ScopedScriptedPrompter script;
    DBGrid grid(cust.get(), QStringLiteral("Customers"));
    grid.setEditing(true);
    grid.show();
    DataSetModel *model = grid.dataSetModel();
    // Watches the model's row signals for the rest of the test and aborts on an inconsistent one.
    // It is attached before append() so that it sees the insert, post and cancel below.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    cust->append();
    cust->fieldByName(QStringLiteral("ID")).setAsInteger(4);
    // Three stored rows and the unposted one: the model counts the row being inserted.
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    EXPECT_EQ(model->data(model->index(3, 0)).toString(), QStringLiteral("4"));

    // Notes what the Name field holds when the grid receives Return. It returns false so that the
    // grid still handles the key. If the editor stored its text only after passing the key on, the
    // note would not be "Delta".
    struct EnterProbe : QObject {
        Table *t;
        QString nameAtEnter;
        explicit EnterProbe(Table *table) : t(table) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Return)
                nameAtEnter = t->fieldByName(QStringLiteral("Name")).asString();
            return false;
        }
    } probe(cust.get());
    grid.installEventFilter(&probe);
    grid.setCurrentIndex(model->index(3, 1));
    // The key both opens the editor and becomes its first character, so only "elta" is typed next.
    QTest::keyClick(&grid, 'D'); // opens the cell's editor
    // An item view makes its cell editors children of the viewport, so the open editor is found
    // there.
    auto *editor = grid.viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("elta"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(probe.nameAtEnter, QStringLiteral("Delta"));
    // Return moves the text into the edit buffer but does not post the row, so the table is still
    // inserting.
    EXPECT_EQ(cust->state(), DataSetState::Insert);
    EXPECT_EQ(model->data(model->index(3, 1)).toString(), QStringLiteral("Delta"));

    cust->post();
    // Still 4: the posted row takes the place of the one shown while inserting, instead of adding
    // a fifth.
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(stored(QStringLiteral("Name"), 4).toString(), QStringLiteral("Delta"));

    // Inserted before the second row, the new row is second until cancelled.
    cust->first();
    cust->next();
    // The current row is Beta at index 1. insert() places the new row there and pushes Beta to
    // index 2; the cancel below undoes both.
    cust->insert();
    ASSERT_EQ(model->rowCount(), 5);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QString());
    EXPECT_EQ(model->data(model->index(2, 1)).toString(), QStringLiteral("Beta"));
    // A row that is not stored yet has no bookmark, which the model reports as -1.
    EXPECT_EQ(model->bookmarkAt(1), -1);
    cust->cancel();
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QStringLiteral("Beta"));
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(DataControlsTest, GridReadsLargeTablesInPages)
{
    // Continues from the fixture's three customers to 300 in total. The rows are written by SQL,
    // so the open table must be refreshed before the grid is built.
    for (int i = 4; i <= 300; ++i)
        addCustomer(i, QStringLiteral("Name%1").arg(i), false, {});
    cust->refresh();
    DBGrid grid(cust.get(), QStringLiteral("Customers"));
    DataSetModel *model = grid.dataSetModel();
    ASSERT_EQ(model->rowCount(), 300);
    // Row n must show ID n + 1. The order jumps forward to the last row and then back to 5, so a
    // row must still be right after distant ones have been read.
    for (int row : {0, 63, 64, 150, 299, 5}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(model->data(model->index(row, 0)).toString(), QString::number(row + 1));
    }
    // Row 250 is customer 251; choosing a row far down must bring the dataset to that very record.
    grid.setCurrentIndex(model->index(250, 0));
    EXPECT_EQ(cust->fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Name251"));
    cust->last();
    EXPECT_EQ(grid.currentIndex().row(), 299);
}

// A grid that counts as it reads shows a page without counting the whole
// result, reads on as it is asked for more or follows its dataset further,
// and knows the end once it reads it.
TEST_F(DataControlsTest, AGridThatCountsAsItReadsReadsAPageAndOnlyAsFarAsItIsTaken)
{
    for (int i = 4; i <= 300; ++i)
        addCustomer(i, QStringLiteral("Name%1").arg(i), false, {});
    Query q(con, QStringLiteral("SELECT ID, Name FROM UiCust ORDER BY ID"));
    q.open();
    DBGrid grid(&q, QStringLiteral("Customers"));
    DataSetModel *model = grid.dataSetModel();
    // The number of statements sent measures whether a count was run. reload() makes the model
    // find its row count afresh, so the plain grid's count falls after this reading.
    const quint64 plainCount = con->statementCount();
    model->reload();
    EXPECT_EQ(model->rowCount(), 300);
    EXPECT_GT(con->statementCount(), plainCount); // the plain grid counts first

    model->setCountAsRead(true);
    // Read after the mode is switched, so statements sent by the switch itself do not count.
    const quint64 before = con->statementCount();
    EXPECT_EQ(model->rowCount(), DataSetModel::PageSize);
    EXPECT_EQ(con->statementCount(), before); // the open result's first page, no count
    EXPECT_TRUE(model->canFetchMore());
    // One call adds one page. The last row then read has index 2 * PageSize - 1 and so ID 2 *
    // PageSize, whose name is built from that number.
    model->fetchMore();
    EXPECT_EQ(model->rowCount(), 2 * DataSetModel::PageSize);
    EXPECT_EQ(model->data(model->index(2 * DataSetModel::PageSize - 1, 1)).toString(),
              QStringLiteral("Name%1").arg(2 * DataSetModel::PageSize));

    // Following the dataset to a row not read yet reads on to it.
    q.first();
    // 199 steps from the first row lead to index 199, the 200th row. The model may have read
    // further than that, hence the check for at least 200 rows.
    q.moveBy(199);
    EXPECT_EQ(grid.currentIndex().row(), 199);
    EXPECT_GE(model->rowCount(), 200);
    // Going to the last row makes the model read to the end, so from here on it knows the true
    // count of 300 and offers no more.
    q.last();
    EXPECT_EQ(grid.currentIndex().row(), 299);
    EXPECT_EQ(model->rowCount(), 300);
    EXPECT_FALSE(model->canFetchMore());
    EXPECT_EQ(model->data(model->index(299, 0)).toString(), QStringLiteral("300"));

    // A result of less than a page is whole at once.
    q.close();
    // The same grid and model, still counting as they read, now get a new result. Three rows do
    // not fill a page, so the end is known without a further fetch.
    q.setSql(QStringLiteral("SELECT ID, Name FROM UiCust WHERE ID <= 3"));
    q.open();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_FALSE(model->canFetchMore());
}

TEST_F(DataControlsTest, CheckMemoDateAndLookupWriteTheirFields)
{
    ScopedScriptedPrompter script;
    // Ordered by code, so the list runs Anne Bell (AB), Carl Dunn (CD). Declared before the lookup
    // box that uses it, so it outlives that box.
    Table reps(con, QStringLiteral("UiRep"));
    reps.setIndexName(QStringLiteral("PK_CODE"));
    reps.open();

    DBCheckBox active(cust.get(), QStringLiteral("Active"), QStringLiteral("&Active"));
    DBMemo notes(cust.get(), QStringLiteral("Notes"), QStringLiteral("Notes"));
    DBDateEdit due(cust.get(), QStringLiteral("Due"), QStringLiteral("Due date"));
    DBLookupCombo rep(cust.get(), QStringLiteral("Rep"), QStringLiteral("Sales rep"));
    // The customer stores the code while the box shows the name: the stored CD appears as "Carl
    // Dunn".
    rep.setListSource(&reps, QStringLiteral("Code"), QStringLiteral("RepName"));

    EXPECT_TRUE(active.isChecked());
    EXPECT_EQ(active.accessibleName(), QStringLiteral("Active"));
    EXPECT_TRUE(notes.toPlainText().isEmpty());
    EXPECT_TRUE(due.isNull());
    EXPECT_EQ(rep.count(), 2);
    EXPECT_EQ(rep.currentText(), QStringLiteral("Carl Dunn"));

    // The click alone must start the edit. The memo, date and lookup changes that follow join the
    // same edit, and one post() writes them together.
    active.click();
    EXPECT_EQ(cust->state(), DataSetState::Edit);
    notes.setPlainText(QStringLiteral("Line one\nLine two"));
    due.setDate(QDate(2024, 3, 15));
    // Up goes from the second entry to the first, so the code to be stored changes from CD to AB.
    QTest::keyClick(&rep, Qt::Key_Up); // the user moves to the previous entry
    EXPECT_EQ(rep.currentText(), QStringLiteral("Anne Bell"));
    cust->post();

    EXPECT_FALSE(stored(QStringLiteral("Active"), 1).toBool());
    EXPECT_EQ(stored(QStringLiteral("Notes"), 1).toString(), QStringLiteral("Line one\nLine two"));
    EXPECT_EQ(stored(QStringLiteral("Due"), 1).toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(stored(QStringLiteral("Rep"), 1).toString(), QStringLiteral("AB"));

    // Moving on shows the next row; Ctrl+Delete empties a date.
    cust->next();
    EXPECT_FALSE(active.isChecked());
    EXPECT_EQ(rep.currentText(), QStringLiteral("Anne Bell"));
    cust->next();
    // Gamma has no rep, so no entry is selected; the box must not keep the previous row's name.
    EXPECT_EQ(rep.currentIndex(), -1);
    cust->first();
    EXPECT_EQ(due.date(), QDate(2024, 3, 15));
    // The key clears both the control and the field. After the post the database holds NULL, not
    // some placeholder date.
    QTest::keyClick(&due, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(due.isNull());
    EXPECT_TRUE(cust->fieldByName(QStringLiteral("Due")).isNull());
    cust->post();
    EXPECT_TRUE(stored(QStringLiteral("Due"), 1).isNull());
    EXPECT_TRUE(script->records().isEmpty());
}

// A choice box filled after it is bound, as forms fill it: it shows the
// stored value, not its first item, in every row and in a new row; what it
// shows is what is stored, whether picked or typed; a value it does not
// offer still shows and stays stored.
TEST_F(DataControlsTest, AChoiceBoxShowsTheStoredValueAndStoresWhatItShows)
{
    ScopedScriptedPrompter script;
    struct Case {
        bool editable;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        // The first pass ends with EF stored for this customer, so the second needs CD put back.
        con->execute(QStringLiteral("UPDATE UiCust SET Rep = 'CD' WHERE ID = 1"));
        cust->refresh();
        cust->first();
        DBComboBox rep(cust.get(), QStringLiteral("Rep"), QStringLiteral("Rep"));
        rep.setEditable(c.editable);
        // Adding the first item to an empty QComboBox makes that item current by itself. This must
        // neither reach the field nor hide the stored CD.
        rep.addItems({QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF")});
        EXPECT_EQ(cust->state(), DataSetState::Browse) << c.editable; // filling wrote nothing
        EXPECT_EQ(rep.currentText(), QStringLiteral("CD")) << c.editable;
        cust->next();
        EXPECT_EQ(rep.currentText(), QStringLiteral("AB")) << c.editable;
        cust->next(); // none stored
        EXPECT_TRUE(rep.currentText().isEmpty()) << c.editable;

        cust->first();
        // Down moves from CD, the second item, to EF, the third. The field follows at once, before
        // the post.
        QTest::keyClick(&rep, Qt::Key_Down);
        EXPECT_EQ(rep.currentText(), QStringLiteral("EF")) << c.editable;
        EXPECT_EQ(cust->fieldByName(QStringLiteral("Rep")).asString(), QStringLiteral("EF")) << c.editable;
        cust->post();
        EXPECT_EQ(stored(QStringLiteral("Rep"), 1).toString(), QStringLiteral("EF")) << c.editable;
        EXPECT_EQ(rep.currentText(), QStringLiteral("EF")) << c.editable;

        // A new row shows its default.
        cust->append();
        // The row added in the first pass stays in the table, so the second pass needs another ID:
        // 10 for the fixed box, 11 for the editable one.
        cust->fieldByName(QStringLiteral("ID")).setAsInteger(c.editable ? 11 : 10);
        cust->fieldByName(QStringLiteral("Rep")).setAsString(QStringLiteral("AB"));
        EXPECT_EQ(rep.currentText(), QStringLiteral("AB")) << c.editable;
        cust->post();
        EXPECT_EQ(stored(QStringLiteral("Rep"), c.editable ? 11 : 10).toString(), QStringLiteral("AB")) << c.editable;

        // Not offered: shown all the same, and kept.
        con->execute(QStringLiteral("UPDATE UiCust SET Rep = 'ZZ' WHERE ID = 2"));
        cust->refresh();
        cust->locate(QStringLiteral("ID"), {2}, {});
        // A fixed box can show only its own items as current text, so a stored value outside the
        // list appears as its placeholder. An editable box shows it as plain text.
        const QString shown = rep.isEditable() ? rep.currentText() : rep.placeholderText();
        EXPECT_EQ(shown, QStringLiteral("ZZ")) << c.editable;
        EXPECT_EQ(cust->state(), DataSetState::Browse) << c.editable;
        // Restores the second customer, whose AB the next pass expects to find.
        con->execute(QStringLiteral("UPDATE UiCust SET Rep = 'AB' WHERE ID = 2"));
        cust->refresh();
    }
    EXPECT_TRUE(script->records().isEmpty());
}

// An edit is as wide as its field's stored width, and a grid's text
// column too, whatever the font: a value filling the field shows whole.
TEST_F(DataControlsTest, EditsAndColumnsAreAsWideAsTheStoredWidth)
{
    // The form and its controls are made anew for each size, so their widths are worked out from
    // that font.
    for (const int points : {7, 9, 14}) {
        QWidget form;
        QFont font = form.font();
        font.setPointSize(points);
        form.setFont(font);
        auto *layout = new QFormLayout(&form);
        auto *name = new DBEdit(cust.get(), QStringLiteral("Name"), QStringLiteral("Name"));
        addLabeled(layout, QStringLiteral("Name"), name);
        auto *grid = new DBGrid(cust.get(), QStringLiteral("Customers"));
        layout->addRow(grid);
        form.show();
        // Lets pending layout and resize events run; before that the widths may not be final.
        QCoreApplication::processEvents();
        int column = -1;
        for (int c = 0; c < grid->dataSetModel()->columnCount(); ++c)
            if (grid->dataSetModel()->fieldAt(c)->name() == QLatin1String("Name"))
                column = c;
        ASSERT_GE(column, 0);
        // Twenty characters of ordinary text, of capitals, and of digits.
        for (const QString &full : {QStringLiteral("Kauri Point Flooring"), QStringLiteral("KAURI POINT FLOORING"),
                                    QStringLiteral("09876543210987654321")}) {
            // Guards the samples: 20 is the edit's length limit, so a shorter text would not show
            // that a full field fits.
            ASSERT_EQ(full.size(), 20);
            EXPECT_GE(zarn::test::textAreaWidth(*name), name->fontMetrics().horizontalAdvance(full)) << points << qPrintable(full);
            // A cell draws its text inside margins, so the column must be at least six pixels
            // wider than the text itself.
            EXPECT_GE(grid->columnWidth(column), grid->fontMetrics().horizontalAdvance(full) + 6) << points << qPrintable(full);
        }
    }
}

// A narrow column keeps room for its title as the header draws it while the
// column holds the selection: in bold.
TEST(ColumnTitles, ANarrowColumnHoldsItsTitleInBold)
{
    QTableWidget grid(1, 1);
    grid.setHorizontalHeaderLabels({QStringLiteral("Secondary Product")});
    // The 10 asked for is far less than the title needs, so it is the title that has to decide the
    // width.
    setColumnTextWidth(grid, 0, 10);
    // Bold text is usually wider than plain, so a width measured with the header's normal font
    // could cut the title off once the column is selected.
    QFont bold = grid.horizontalHeader()->font();
    bold.setBold(true);
    EXPECT_GT(grid.columnWidth(0), QFontMetrics(bold).horizontalAdvance(QStringLiteral("Secondary Product")));
}

// A column the window gave its own room keeps it when the grid reads its
// rows again (an edit cancelled, the set reopened); the others take their
// stored widths again.
TEST_F(DataControlsTest, AColumnGivenItsRoomKeepsItWhenTheRowsAreReadAgain)
{
    DBGrid grid(cust.get(), QStringLiteral("Customers"));
    grid.show();
    // `other` ends as a sized text column besides Name. Such a column has a stored width to return
    // to, which the last check needs.
    int name = -1, other = -1;
    for (int c = 0; c < grid.dataSetModel()->columnCount(); ++c) {
        const Field *f = grid.dataSetModel()->fieldAt(c);
        if (f->name() == QLatin1String("Name"))
            name = c;
        else if (f->type() == FieldType::String && f->size() > 0)
            other = c;
    }
    ASSERT_GE(name, 0);
    ASSERT_GE(other, 0);
    // This local hides the fixture's stored() for the rest of the test.
    const int stored = grid.columnWidth(name);
    grid.setColumnTextWidth(name, stored + 60);
    // The width reached is read back instead of worked out, since the column need not be exactly
    // as wide as the value asked for.
    const int given = grid.columnWidth(name);
    ASSERT_GT(given, stored);
    // Plain setColumnWidth() does not count as giving the column its room, unlike
    // setColumnTextWidth() above. The 3 must therefore be gone after the reopening.
    grid.setColumnWidth(other, 3);
    cust->close();
    cust->open();
    // Width changes that wait for the event loop are done before the columns are measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.columnWidth(name), given);
    EXPECT_GT(grid.columnWidth(other), 3) << "not given its room by the window";
}

TEST_F(DataControlsTest, RefusedEditIsShownAndLeavesTheDataSet)
{
    ScopedScriptedPrompter script({"ok"});
    // A second connection plays another user; its edit is what stands in the way of the one tried
    // through `cust`.
    auto con2 = data.connect();
    Table other(con2, QStringLiteral("UiCust"));
    other.setIndexName(QStringLiteral("PK_ID"));
    other.open();
    other.edit(); // holds the lock on row 1

    DBEdit name(cust.get(), QStringLiteral("Name"), QStringLiteral("Name"));
    // The key tries to start an edit and is refused. The X is dropped, the edit shows Alpha again,
    // and one message is recorded for the one key.
    QTest::keyClicks(&name, QStringLiteral("X"));
    EXPECT_EQ(cust->state(), DataSetState::Browse);
    EXPECT_EQ(name.text(), QStringLiteral("Alpha"));
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records()[0].kind, MessageKind::Error);
    other.cancel();
}

// An amount is shown and typed in the user's notation. A '.' or ',' that the
// locale reads as grouping of fewer than three digits is refused with the
// field's message, the typed text kept to correct, rather than read as
// thousands; a whole group of three is a thousand.
TEST_F(DataControlsTest, AnAmountIsShownAndTypedInTheUsersNotation)
{
    struct Case {
        const char *typed;
        const char *english, *german; // shown once stored; "!" when refused
    };
    // Worked through for "1.150": in English the dot is the decimal sign, giving 1.15; in German
    // it groups three whole digits, giving 1150,00. "11,50" is refused in English because only two
    // digits follow the grouping comma, and is plain 11,50 in German.
    const Case cases[] = {
        {"11,50", "!", "11,50"}, {"1.150", "1.15", "1150,00"}, {"11.50", "11.50", "!"}, {"1,150", "1150.00", "1,15"},
    };
    for (const QLocale &locale : {zarn::test::EnglishLocale(), zarn::test::GermanLocale()}) {
        // Made before the edit, so that showing and reading the amount both use this pass's
        // notation.
        const zarn::test::DefaultLocale chosen(locale);
        const bool german = locale.language() == QLocale::German;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (german ? " German" : " English"));
            const QString shown = QLatin1String(german ? c.german : c.english);
            ScopedScriptedPrompter script({QStringLiteral("ok")});
            DBEdit balance(cust.get(), QStringLiteral("Balance"), QStringLiteral("Balance"));
            retype(&balance, QLatin1String(c.typed));
            // Return finishes the entry. A refused amount must give one message in total, not one
            // for each key typed.
            QTest::keyClick(&balance, Qt::Key_Return);
            if (shown == QLatin1String("!")) {
                ASSERT_EQ(script->records().size(), 1);
                EXPECT_EQ(script->records()[0].kind, MessageKind::Error);
                const QString message = script->records()[0].text;
                EXPECT_TRUE(message.contains(QLatin1String(c.typed))) << message.toStdString();
                EXPECT_EQ(balance.text(), QLatin1String(c.typed));
                // Dropping the comma from "11,50" would give 1150, and this is the misreading
                // ruled out here.
                EXPECT_NE(cust->fieldByName(QStringLiteral("Balance")).asMoney(), Money(1150));
                // Ends the open edit so that the next case starts from the stored row.
                cust->cancel();
                continue;
            }
            EXPECT_TRUE(script->records().isEmpty());
            cust->post();
            EXPECT_EQ(balance.text(), shown);
            const QVariant kept = stored(QStringLiteral("Balance"), 1);
            // The stored value may come back as Money or as something to be parsed from text. Both
            // branches give an optional, so one comparison serves for either.
            const auto amount = kept.metaType() == QMetaType::fromType<Money>() ? std::optional(kept.value<Money>())
                                                                                : Money::parse(kept.toString());
            // Compares amounts, not strings: the expected text is read back in the same locale
            // that showed it.
            EXPECT_EQ(amount, typedMoney(shown, locale));
        }
    }
}

TEST_F(DataControlsTest, ReadOnlySourcesCannotBeTypedInto)
{
    // The bound field itself is not marked read-only; the edit has to take this from its source, a
    // query.
    Query q(con, QStringLiteral("SELECT ID, Name FROM UiCust ORDER BY ID"));
    q.open();
    DBEdit name(&q, QStringLiteral("Name"), QStringLiteral("Name"));
    EXPECT_TRUE(name.isReadOnly());
    EXPECT_EQ(name.text(), QStringLiteral("Alpha"));

    // Set before the edit is made. Here the table can be edited and the single field is what
    // blocks typing, so the key below must not start an edit.
    cust->fieldByName(QStringLiteral("Name")).readOnly = true;
    DBEdit locked(cust.get(), QStringLiteral("Name"), QStringLiteral("Name"));
    EXPECT_TRUE(locked.isReadOnly());
    QTest::keyClicks(&locked, QStringLiteral("X"));
    EXPECT_EQ(cust->state(), DataSetState::Browse);
}

// Waits for DataSet::setFilter/setFiltered to emit dataChanged.
TEST_F(DataControlsTest, GridFollowsFilters)
{
    DBGrid grid(cust.get(), QStringLiteral("Customers"));
    DataSetModel *model = grid.dataSetModel();
    ASSERT_EQ(model->rowCount(), 3);
    // Setting the text does not filter yet; setFiltered(true) applies it and leaves IDs 2 and 3.
    // The counts are read directly, without running events, so the model has to follow at once.
    cust->setFilter(QStringLiteral("ID > 1"));
    cust->setFiltered(true);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("Beta"));
    cust->setFiltered(false);
    EXPECT_EQ(model->rowCount(), 3);
}

// The customer table with a calculated amount (ID x 1234.5) and a doubled
// ID, and events that note what they saw.
struct CalcCustomers {
    std::unique_ptr<Table> table;
    // What the events saw, in order. The handlers below capture `this` to append here, so the
    // object must stay where it was built and not be moved.
    QStringList events;

    explicit CalcCustomers(const ConnectionPtr &con)
    {
        table = std::make_unique<Table>(con, QStringLiteral("UiCust"));
        table->setIndexName(QStringLiteral("PK_ID"));
        // Calculated fields are added, and their handler set, before open(), so that the first row
        // shown already has its values.
        table->addCalculatedField(QStringLiteral("Amount"), FieldType::Double).displayFormat = QStringLiteral("#,##0.00");
        table->addCalculatedField(QStringLiteral("Doubled"), FieldType::Integer);
        table->onCalcFields = [](DataSet &ds) {
            const int id = ds[QStringLiteral("ID")].asInteger();
            ds[QStringLiteral("Amount")].setAsFloat(id * 1234.5);
            ds[QStringLiteral("Doubled")].setAsInteger(id * 2);
        };
        table->open();
        Field &n = table->fieldByName(QStringLiteral("Name"));
        // Changes the displayed text only: asString() still gives the name as stored, and the
        // database keeps its case.
        n.onGetText = [](const Field &f) { return f.asString().toUpper(); };
        // The value is noted before it is refused, so "bad" leaves a "validate" entry with no
        // "change" after it.
        n.onValidate = [this](Field &f) {
            events << QStringLiteral("validate ") + f.asString();
            if (f.asString() == QLatin1String("bad"))
                throw DbError(QStringLiteral("Not a name."));
        };
        n.onChange = [this](Field &f) { events << QStringLiteral("change ") + f.asString(); };
        table->beforePost = [this](DataSet &ds) { events << QStringLiteral("post ") + ds[QStringLiteral("Name")].asString(); };
    }
};

TEST_F(DataControlsTest, GridCellsShowTheFieldsDisplayText)
{
    ScopedScriptedPrompter script;
    CalcCustomers c(con);
    DBGrid grid(c.table.get(), QStringLiteral("Customers"));
    DataSetModel *model = grid.dataSetModel();
    // Fixes the column order for the checks below: 2 is Amount and 3 is Active.
    model->setColumns({QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Active")});
    struct Case {
        int row, column;
        QString shown;
    };
    // The amounts follow from the ID: 1 x 1234.5 shows as 1,234.50 and 2 x 1234.5 as 2,469.00.
    // Rows other than the current one must be calculated and formatted too.
    const Case cases[] = {
        {0, 2, QStringLiteral("1,234.50")}, {1, 2, QStringLiteral("2,469.00")}, // display format
        {0, 1, QStringLiteral("ALPHA")},    {2, 1, QStringLiteral("GAMMA")},    // get-text, current row or not
    };
    for (const Case &k : cases)
        EXPECT_EQ(model->data(model->index(k.row, k.column)).toString(), k.shown) << k.row << "," << k.column;
    // Logical cells answer their value for the tick and cannot be typed into.
    EXPECT_TRUE(model->data(model->index(0, 3), Qt::EditRole).toBool());
    EXPECT_FALSE(model->data(model->index(1, 3), Qt::EditRole).toBool());
    // The cell answers an edit value but does not carry the editable flag, so no text editor opens
    // on it.
    EXPECT_FALSE(model->flags(model->index(0, 3)).testFlag(Qt::ItemIsEditable));
    EXPECT_NE(qobject_cast<DataGridDelegate *>(grid.itemDelegate()), nullptr);
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(DataControlsTest, AControlOnACalculatedFieldFollowsTheFieldItDependsOn)
{
    ScopedScriptedPrompter script;
    CalcCustomers c(con);
    DBEdit id(c.table.get(), QStringLiteral("ID"), QStringLiteral("ID"));
    DBEdit doubled(c.table.get(), QStringLiteral("Doubled"), QStringLiteral("Doubled"));
    DBEdit amount(c.table.get(), QStringLiteral("Amount"), QStringLiteral("Amount"));
    EXPECT_EQ(doubled.text(), QStringLiteral("2"));
    // Only ID is typed, yet the other two edits must change at once: 7 x 2 = 14 and 7 x 1234.5 =
    // 8,641.50. The cancel brings ID back to 1 and with it the 2.
    retype(&id, QStringLiteral("7"));
    EXPECT_EQ(c.table->state(), DataSetState::Edit);
    EXPECT_EQ(doubled.text(), QStringLiteral("14"));
    EXPECT_EQ(amount.text(), QStringLiteral("8,641.50"));
    c.table->cancel();
    EXPECT_EQ(doubled.text(), QStringLiteral("2"));
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(DataControlsTest, TypingIntoAGridCellGoesThroughTheFieldAsAnEditDoes)
{
    struct Case {
        bool inGrid;
        QString typed;
        QString stored;
        QStringList events;
        int messages;
    };
    // The first two rows expect the same events from a grid cell and from an edit. The third shows
    // a refusal: one message, no "change", no "post", and Beta kept.
    const Case cases[] = {
        {true, QStringLiteral("Zeta"), QStringLiteral("Zeta"), {"validate Zeta", "change Zeta", "post Zeta"}, 0},
        {false, QStringLiteral("Zeta"), QStringLiteral("Zeta"), {"validate Zeta", "change Zeta", "post Zeta"}, 0},
        {true, QStringLiteral("bad"), QStringLiteral("Beta"), {"validate bad"}, 1},
    };
    for (const Case &k : cases) {
        // Earlier cases store Zeta here. The reset comes before CalcCustomers opens its table, so
        // no refresh is needed.
        con->execute(QStringLiteral("UPDATE UiCust SET Name = 'Beta' WHERE ID = 2"));
        ScopedScriptedPrompter script({QStringLiteral("ok")});
        CalcCustomers c(con);
        DBGrid grid(c.table.get(), QStringLiteral("Customers"));
        grid.setEditing(true);
        DataSetModel *model = grid.dataSetModel();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const int nameColumn = 1;
        ASSERT_EQ(model->fieldAt(nameColumn)->name(), QStringLiteral("Name"));
        EXPECT_TRUE(model->flags(model->index(1, nameColumn)).testFlag(Qt::ItemIsEditable));
        if (k.inGrid) {
            // The table stands on its first row, so setData() has to bring it to the second before
            // writing. It answers false when the field refuses the value.
            EXPECT_EQ(model->setData(model->index(1, nameColumn), k.typed), k.messages == 0) << k.typed.toStdString();
        } else {
            // An edit writes to the current row, so the table is first moved to Beta, the row the
            // grid case addresses by index.
            c.table->next();
            DBEdit name(c.table.get(), QStringLiteral("Name"), QStringLiteral("Name"));
            name.setFocus();
            retype(&name, k.typed);
        }
        // Leaving the row posts it, in the grid as anywhere.
        if (c.table->state() == DataSetState::Edit && k.messages == 0)
            grid.setCurrentIndex(model->index(0, 0));
        else
            c.table->cancel();
        EXPECT_EQ(stored(QStringLiteral("Name"), 2).toString(), k.stored) << k.typed.toStdString();
        // Typing in a data-aware edit validates at each key; the last of them is what counts.
        QStringList events = c.events;
        // Clearing and typing "Zeta" note a validate and a change at several steps. The last three
        // entries are the final validate, its change, and the post.
        if (!k.inGrid)
            events = events.mid(events.size() - 3);
        EXPECT_EQ(events, k.events) << k.inGrid << k.typed.toStdString();
        EXPECT_EQ(script->records().size(), k.messages) << k.typed.toStdString();
        // The cell shows the name through the field's get-text handler, hence capitals: ZETA after
        // a success, BETA after the refusal.
        EXPECT_EQ(model->data(model->index(1, nameColumn)).toString(), k.stored.toUpper());
    }
}

// Showing a record never rewrites it: a masked cell opened and left with
// nothing typed keeps what the row holds, whether the value fits the mask
// ("9:30", whose edit text would be " 9:30") or not ("Beta").
TEST_F(DataControlsTest, AMaskedCellOpenedAndLeftUntypedLeavesTheRowAsStored)
{
    con->execute(QStringLiteral("UPDATE UiCust SET Name = '9:30' WHERE ID = 1"));
    cust->refresh();
    (*cust)[QStringLiteral("Name")].editMask = QStringLiteral("!90:00;1;_");
    ScopedScriptedPrompter script;
    DBGrid grid(cust.get(), QStringLiteral("Customers"));
    grid.setEditing(true);
    DataSetModel *model = grid.dataSetModel();
    const int nameColumn = 1;
    ASSERT_EQ(model->fieldAt(nameColumn)->name(), QStringLiteral("Name"));
    grid.show();
    grid.activateWindow();
    // QApplication::focusWidget() reports a widget only while its window is active, and the editor
    // is found that way below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    // The stored text and the shown text are kept apart: "9:30" lacks a digit the mask has a place
    // for, so it shows as "_9:30". Writing back what is shown would change the row.
    const struct {
        int row;
        const char *stored, *shown;
    } cells[] = {{0, "9:30", "_9:30"}, {1, "Beta", "Beta"}};
    for (const auto &c : cells) {
        SCOPED_TRACE(c.stored);
        const QModelIndex cell = model->index(c.row, nameColumn);
        EXPECT_EQ(cell.data().toString(), QString::fromLatin1(c.shown));
        grid.setFocus();
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto *editor = qobject_cast<MaskEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.shown));
        // Tab closes the editor, the moment at which a typed value would be stored. With nothing
        // typed, the table must stay in Browse.
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), editor);
        EXPECT_EQ(cust->state(), DataSetState::Browse);
        EXPECT_EQ((*cust)[QStringLiteral("Name")].asString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(stored(QStringLiteral("Name"), c.row + 1).toString(), QString::fromLatin1(c.stored));
    }
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(DataControlsTest, ABindingToAMissingFieldFailsNamingTheFormAndTheField)
{
    QWidget form;
    // The form's object name must appear in the error, so that a maintainer can find the faulty
    // binding.
    form.setObjectName(QStringLiteral("TfrmCustomerEdit"));
    // Left closed on purpose: a table can refuse a wrong field name without being open, while the
    // closed query below accepts one.
    Table closed(con, QStringLiteral("UiCust"));
    Query query(con, QStringLiteral("SELECT ID, Name FROM UiCust"));
    struct Case {
        const char *what;
        std::function<void()> bind;
        bool fails;
    };
    // "Nmae" is misspelt on purpose, while "NAME" differs from the field only in case and must
    // bind. Controls that are made successfully belong to the form and are deleted with it.
    const Case cases[] = {
        {"edit on an open table", [&] { new DBEdit(cust.get(), QStringLiteral("Nmae"), QStringLiteral("Name"), &form); }, true},
        {"edit on a closed table", [&] { new DBEdit(&closed, QStringLiteral("Nmae"), QStringLiteral("Name"), &form); }, true},
        {"check box", [&] { new DBCheckBox(cust.get(), QStringLiteral("Nmae"), QStringLiteral("Active"), &form); }, true},
        {"grid column", [&] { (new DBGrid(cust.get(), QStringLiteral("Grid"), &form))->dataSetModel()->setColumns({QStringLiteral("Nmae")}); }, true},
        {"field of any case", [&] { new DBEdit(&closed, QStringLiteral("NAME"), QStringLiteral("Name"), &form); }, false},
        // A closed query knows its columns only once it runs.
        {"closed query", [&] { new DBEdit(&query, QStringLiteral("Nmae"), QStringLiteral("Name"), &form); }, false},
    };
    for (const Case &c : cases) {
        try {
            c.bind();
            // Reached only when the binding raised nothing, so a case that should fail is caught
            // here. An exception of another type is not handled below and fails the test.
            EXPECT_FALSE(c.fails) << c.what;
        } catch (const BindingError &e) {
            EXPECT_TRUE(c.fails) << c.what;
            const QString message = QString::fromStdString(e.what());
            EXPECT_TRUE(message.contains(QStringLiteral("TfrmCustomerEdit"))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("Nmae"))) << message.toStdString();
        }
    }
}

} // namespace
