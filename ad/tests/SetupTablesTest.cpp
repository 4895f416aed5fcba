// The set-up table editors on a dataset made by the dataset command: the
// one pattern over its members (finds, refusals, references, buttons,
// closing) and the members' own rules, read from the window's widgets and
// the rows stored.

#include "ADFixture.h"

#include "zarn/ad/SetupEditor.h"
#include "zarn/base/EditFields.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"
#include "zarn/test/LikeFindCases.h"
#include "zarn/test/Racers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

using namespace zarn;
using namespace zarn::ad;
using zarn::ui::ScopedScriptedPrompter;

namespace setuptablestest {

// Drives the set-up table editors against a database and judges them by their widgets, the
// scripted prompts and the rows stored. A typical test seeds rows with SQL, opens the editor of
// one member by its form name, and works it through its buttons and scripted dialogs or straight
// through its table dataset. The editor's table() takes append, edit, post and cancel, while
// list() is what finds, filters and sorting leave on show. Rows are seeded before the editor opens
// where the first listing must hold them, and a scripted prompter must exist before the call that
// asks something. Two tests start a second process to act as another workstation.
class SetupTables : public adtest::ADFixture {
protected:
    // Builds the editor for one member on the main connection, looked up by a form name such as
    // "TfrmEditArea". The caller owns the window and gets it hidden, so a test that needs it on
    // screen calls show() itself.
    std::unique_ptr<TfrmSetupEditor> open(const char *form)
    {
        const TSetupMember *m = FindSetupMember(QLatin1String(form));
        EXPECT_NE(m, nullptr) << form;
        auto ed = std::make_unique<TfrmSetupEditor>(*m, dm->MainCon());
        // The unique_ptr deletes the editor. With this attribute on, close() would have Qt delete
        // the same object, and a test that still holds the pointer afterwards would be left with a
        // dead one.
        ed->setAttribute(Qt::WA_DeleteOnClose, false);
        return ed;
    }
    void exec(const QString &sql, const db::Params &p = {}) { con().execute(sql, p); }
    // Turns the first value of the query into a number. A NULL comes out as 0, so this suits
    // COUNT(*) and is no test of whether a value is there.
    qint64 count(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p).toLongLong(); }

    // Finds the column by its heading, so callers load the title from the resource strings rather
    // than spell it out. The texts come in the order shown, which lets one comparison check both
    // filtering and sorting.
    static QStringList column(TfrmSetupEditor &ed, const QString &title) { return gridColumn(*ed.grid, title); }
    // Keeps the numbers of one kind of message in the order they were raised. Comparing the result
    // with a whole list such as {6009} therefore also fails when a second message of that kind
    // appeared.
    static QList<int> numbers(const ScopedScriptedPrompter &script, ui::MessageKind kind)
    {
        QList<int> out;
        for (const auto &r : script->records())
            if (r.kind == kind)
                out << r.number;
        return out;
    }
    // Gives the text of the first message with this number, or an empty string if it was not
    // raised.
    static QString textOf(const ScopedScriptedPrompter &script, int number)
    {
        for (const auto &r : script->records())
            if (r.number == number)
                return r.text;
        return {};
    }
    // Types into the find edit and presses Find only if the typing switched it on. For blank text
    // nothing is pressed, so whatever the list then shows comes from the change of text alone.
    static void find(TfrmSetupEditor &ed, const QString &text)
    {
        ed.edFind->setText(text);
        if (ed.bbnFind->isEnabled())
            ed.bbnFind->click();
    }
};

// The four areas go in unsorted and are expected back in alphabetical order. One editor serves all
// cases in turn, so each find has to replace the result of the one before: the last case lists
// nothing, yet clearing the edit brings all four rows back.
TEST_F(SetupTables, FindsBindTheTypedTextAsItselfQuotesAndWildcardsAlikeAndABlankFindStaysOff)
{
    for (const char *zip : {"O'Brien", "Hillside", "Northcote", "Mt Eden"})
        exec(QStringLiteral("INSERT INTO AREA (ZIP) VALUES (:Z)"), {{QStringLiteral("Z"), QLatin1String(zip)}});
    // Installed before the editor opens and kept to the end, so the closing check for errors
    // covers every find, including the one made of SQL text.
    ScopedScriptedPrompter script;
    auto ed = open("TfrmEditArea");
    EXPECT_EQ(ed->windowTitle(), LoadZarnResString(5356, {366}));
    EXPECT_EQ(ed->gbAvailable->title(), LoadZarnResString(5380, {366}));
    const QString title = LoadZarnResString(3041);
    const struct {
        const char *typed;
        bool findOn;
        QStringList shown;
    } cases[] = {
        {"   ", false, {"Hillside", "Mt Eden", "Northcote", "O'Brien"}},
        {"O'B", true, {"O'Brien"}},
        {"o'b", true, {"O'Brien"}},
        {"'; DROP TABLE AREA; --", true, {}},
    };
    for (const auto &c : cases) {
        find(*ed, QLatin1String(c.typed));
        EXPECT_EQ(ed->bbnFind->isEnabled(), c.findOn) << c.typed;
        EXPECT_EQ(column(*ed, title), c.shown) << c.typed;
    }
    ed->edFind->clear();
    EXPECT_EQ(column(*ed, title).size(), 4);
    // "O'Brien" is the last of the four in ascending order, so finding it first shows that the
    // order was really turned round.
    ed->ckbDesc->setChecked(true);
    EXPECT_EQ(column(*ed, title).first(), QStringLiteral("O'Brien"));
    EXPECT_TRUE(numbers(script, ui::MessageKind::Error).isEmpty());
}

// '_', '%', '\\' and a quote typed in a find match themselves, so only the
// rows holding them are listed.
TEST_F(SetupTables, AFindListsOnlyTheRowsHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    for (const QString &zip : zarn::test::LikeFindRows())
        exec(QStringLiteral("INSERT INTO AREA (ZIP) VALUES (:Z)"), {{QStringLiteral("Z"), zip}});
    auto ed = open("TfrmEditArea");
    const QString title = LoadZarnResString(3041);
    // Each case expects exactly one row. A typed '%' or '_' acting as a wildcard and bringing in a
    // second row would break the comparison.
    for (const auto &c : zarn::test::kLikeFindCases) {
        find(*ed, QString::fromUtf8(c.typed));
        EXPECT_EQ(column(*ed, title), QStringList{QString::fromUtf8(c.listed)}) << c.typed;
    }
}

// Takes one area through a refused delete and another through a declined and then a confirmed one,
// with the same editor throughout. Delete is called directly, so the refusal reaches the test as
// an exception with its arguments rather than as a message box.
TEST_F(SetupTables, AnAreaOfTwoCustomersIsKeptWith6047NamingTheCustomersAndANoDeletesNothingSilently)
{
    exec(QStringLiteral("INSERT INTO AREA (ZIP) VALUES ('Hillside')"));
    exec(QStringLiteral("INSERT INTO AREA (ZIP) VALUES ('Empty Bay')"));
    for (const char *id : {"  9001", "  9002"})
        exec(QStringLiteral("INSERT INTO CUST (ID, COMPANY, ZIP) VALUES (:I, 'Co', 'Hillside')"), {{QStringLiteral("I"), QLatin1String(id)}});
    // A vendor uses the area too, under the same ID as one of the customers. The refusal still has
    // to say 2 and not 3, so references are counted for one table at a time and the customers are
    // the ones reported.
    exec(QStringLiteral("INSERT INTO VEND (ID, COMPANY, ZIP) VALUES ('  9001', 'V', 'Hillside')"));
    auto ed = open("TfrmEditArea");
    find(*ed, QStringLiteral("Hillside"));
    {
        ScopedScriptedPrompter script({"yes"});
        try {
            ed->Delete();
            FAIL() << "deleted";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6047);
            EXPECT_EQ(e.args(), (QVariantList{LoadZarnResString(97), QStringLiteral("2"), LoadZarnResString(52)}));
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AREA WHERE ZIP = 'Hillside'")), 1);
    find(*ed, QStringLiteral("Empty"));
    {
        ScopedScriptedPrompter script({"no"});
        ed->Delete();
        // One question and no other message: after "no" the editor says nothing more, and the row
        // is still there.
        EXPECT_EQ(numbers(script, ui::MessageKind::Confirm), QList<int>{5002});
        EXPECT_EQ(script->records().size(), 1);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AREA WHERE ZIP = 'Empty Bay'")), 1);
    {
        // No new find is made here. The row declined a moment ago must still be the current one
        // for this delete to hit 'Empty Bay'.
        ScopedScriptedPrompter script({"yes"});
        ed->Delete();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AREA WHERE ZIP = 'Empty Bay'")), 0);
    // After a delete the list stands on its first row.
    ed->edFind->clear();
    EXPECT_EQ(ed->list().recNo(), 1);
}

TEST_F(SetupTables, EveryMembersReferenceChecksRunOnTheDatasetAndAnUnusedRowDeletes)
{
    // Each member's statements name real tables and columns: a row nobody
    // uses goes through every check and is deleted.
    for (const TSetupMember &m : SetupMembers()) {
        // The check needs a member whose rows may be both added and deleted; the others are passed
        // over.
        if (!m.canDelete || !m.canAdd)
            continue;
        auto ed = std::make_unique<TfrmSetupEditor>(m, dm->MainCon());
        ed->setAttribute(Qt::WA_DeleteOnClose, false);
        // The window's object name is the form name without its first letter, "TfrmEditArea"
        // giving "frmEditArea". The menu test further down finds open windows by that name.
        EXPECT_EQ(ed->objectName(), m.form.mid(1));
        // With no row there is nothing to delete, so a member whose table the dataset leaves empty
        // is not exercised beyond opening it.
        if (ed->list().isEmpty())
            continue;
        const qint64 before = ed->list().recordCount();
        ScopedScriptedPrompter script({"yes"});
        try {
            ed->Delete();
            EXPECT_EQ(ed->list().recordCount(), before - 1) << m.form.toStdString();
        } catch (const EZarnException &e) {
            // A row that is in use may be refused with 6047. Any other number fails with the
            // form's name, and an exception of another type, as a wrong column name might raise,
            // leaves the loop and fails the test.
            EXPECT_TRUE(e.number() == 6047) << m.form.toStdString() << " " << e.what();
        }
    }
}

// Works the modal field editor by script: a blank row, a key already taken, then an edit that
// leaves the key alone. Inside that dialog a refusal is a message to be answered with "ok", and
// the dialog stays up, which is why the first two scripts end by pressing Cancel.
TEST_F(SetupTables, TheFieldEditorRefusesMissingValuesInTheMembersOrderAndDuplicatesButNotTheRowsOwnKey)
{
    exec(QStringLiteral("DELETE FROM Location"));
    exec(QStringLiteral("INSERT INTO Location (LOCN, \"DESC\") VALUES ('RACK', 'Rack A')"));
    exec(QStringLiteral("INSERT INTO Location (LOCN, \"DESC\") VALUES ('FLOOR', 'Shop floor')"));
    auto ed = open("TfrmEditLoction");
    ed->show();
    {
        ScopedScriptedPrompter script({"do btnOK", "ok", "do btnCancel"});
        ed->Add();
        ASSERT_EQ(numbers(script, ui::MessageKind::Error), QList<int>{6009});
        // The message lists the missing fields one to a line, each after a carriage return, with a
        // comma between them and a full stop at the end. Text 393 comes before 392, so it is the
        // member's field order that counts and not the resource numbers.
        EXPECT_EQ(textOf(script, 6009),
                  LoadZarnResString(6009).replace(QStringLiteral("%s"), QStringLiteral("\r") + LoadZarnResString(393) +
                                                                            QStringLiteral(",\r") + LoadZarnResString(392) +
                                                                            QStringLiteral(".")));
    }
    {
        // The description is new and only the code RACK is taken, so the one expected error comes
        // from the key.
        ScopedScriptedPrompter script({"focus edLOCN", "type RACK", "focus edDESC", "type Second rack", "do btnOK", "ok",
                                       "do btnCancel"});
        ed->Add();
        EXPECT_EQ(numbers(script, ui::MessageKind::Error), QList<int>{6004});
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Location")), 2);
    find(*ed, QStringLiteral("rack"));
    {
        // LOCN stays RACK here, so a duplicate check that counted the edited row itself would
        // refuse it. The typed text lands at the end of what the edit holds: "Rack A" and "-back"
        // are stored as "Rack A-back".
        ScopedScriptedPrompter script({"focus edDESC", "type -back", "do btnOK"});
        ed->Edit();
        EXPECT_TRUE(numbers(script, ui::MessageKind::Error).isEmpty());
    }
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT \"DESC\" FROM Location WHERE LOCN = 'RACK'")).toString().trimmed(),
              QStringLiteral("Rack A-back"));
    EXPECT_TRUE(ed->bbnEdit->isEnabled());
}

// The table dataset is used without the dialog so that the database's own refusal can be seen. The
// code R2 is free, so the editor's check lets the row through and the unique description stops it
// afterwards, when the write has already begun.
TEST_F(SetupTables, AWriteTheDatabaseRefusesAfterTheChecksGivesUpItsUnitAndTheRowCanBeMended)
{
    exec(QStringLiteral("DELETE FROM Location"));
    exec(QStringLiteral("INSERT INTO Location (LOCN, \"DESC\") VALUES ('RACK', 'Rack A')"));
    auto ed = open("TfrmEditLoction");
    ed->table().append();
    ed->table().fieldByName(QStringLiteral("LOCN")).setValue(QStringLiteral("R2"));
    // The name is unique too, which the code's duplicate check does not ask.
    ed->table().fieldByName(QStringLiteral("DESC")).setValue(QStringLiteral("Rack A"));
    EXPECT_ANY_THROW(ed->table().post());
    // Lets queued events run first, so that the next check sees the connection as it is once
    // everything set off by the failed post has finished.
    QCoreApplication::processEvents();
    // The transaction must be over by now. One left open could hold up the insert that the second
    // connection makes next.
    EXPECT_FALSE(con().inTransaction());
    // Another workstation writes meanwhile.
    auto other = dm->MainCon()->clone();
    other->execute(QStringLiteral("INSERT INTO Location (LOCN, \"DESC\") VALUES ('FLOOR', 'Shop floor')"));
    // The refused row is still being inserted with its values, so only the description is changed
    // below. R2 is not set again, yet the list is found on it after the post.
    ASSERT_EQ(ed->table().state(), db::DataSetState::Insert);
    ed->table().fieldByName(QStringLiteral("DESC")).setValue(QStringLiteral("Rack B"));
    ed->table().post();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Location")), 3);
    EXPECT_EQ(ed->list().fieldByName(QStringLiteral("LOCN")).asString().trimmed(), QStringLiteral("R2"));
}

// The table is emptied before the editor opens, since the button states are checked on the very
// first load. Edit, Delete and Find come off together when there is no row to work on, and storing
// the first one turns Edit and Delete on without a new find.
TEST_F(SetupTables, AnEmptyTableOffersOnlyAddAndItsFirstRowIsSelectedOnceStored)
{
    exec(QStringLiteral("DELETE FROM CHANNEL"));
    auto ed = open("TfrmEditChannel");
    EXPECT_TRUE(ed->bbnAdd->isEnabled());
    EXPECT_FALSE(ed->bbnEdit->isEnabled());
    EXPECT_FALSE(ed->bbnDelete->isEnabled());
    EXPECT_FALSE(ed->bbnFind->isEnabled());
    ScopedScriptedPrompter script({"focus edCHANNEL", "type Radio", "do btnOK"});
    ed->show();
    ed->Add();
    EXPECT_EQ(column(*ed, LoadZarnResString(3170)), QStringList{"Radio"});
    EXPECT_EQ(ed->list().fieldByName(QStringLiteral("CHANNEL")).asString().trimmed(), QStringLiteral("Radio"));
    EXPECT_TRUE(ed->bbnEdit->isEnabled());
    EXPECT_TRUE(ed->bbnDelete->isEnabled());
}

// Both halves leave an appended row pending and close the window. The first row has its value and
// close() stores it; the second has none, so the store is refused, the reason is shown as a
// message and close() returns false.
TEST_F(SetupTables, ClosingStoresAPendingRowAndARefusedStoreKeepsTheWindowOpen)
{
    auto ed = open("TfrmEditSuburb");
    ed->show();
    ed->table().append();
    ed->table().fieldByName(QStringLiteral("SUBURB")).setValue(QStringLiteral("Ponsonby"));
    EXPECT_TRUE(ed->close());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SUBURB WHERE SUBURB = 'Ponsonby'")), 1);

    auto again = open("TfrmEditSuburb");
    again->show();
    again->table().append();
    ScopedScriptedPrompter script({"ok"});
    EXPECT_FALSE(again->close());
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(numbers(script, ui::MessageKind::Error), QList<int>{6009});
    // Gives up the blank row. The scripted prompter is destroyed before the editor, so a further
    // message about this row would find no answer waiting.
    again->table().cancel();
}

TEST_F(SetupTables, PercentagesAreTypedAsNumbersFromNoughtToAHundredAndARefusedTextKeepsTheValue)
{
    exec(QStringLiteral("DELETE FROM GSTRates"));
    exec(QStringLiteral("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES ('S', 'Standard', 15)"));
    auto ed = open("TfrmEditTaxRates");
    ASSERT_FALSE(ed->list().isEmpty());
    EXPECT_FALSE(ed->bbnAdd->isVisible() && ed->bbnAdd->isEnabled());
    ed->table().edit();
    // The reference is used for the whole table of cases, all within one edit of the same row.
    // Text goes in through setText because that is where typed input is converted and checked.
    db::Field &rate = ed->table().fieldByName(QStringLiteral("RATE"));
    const struct {
        const char *typed;
        int refusal;
        // The value the field must hold after the typing. The cases build on each other: 100 is
        // accepted, the four refusals that follow must leave it at 100, and then 0 and 12.5
        // replace it. Both ends of the range are allowed, while 100.0001 and -0.0001 fall just
        // outside.
        double kept;
    } cases[] = {{"100", 0, 100}, {"100.0001", 6014, 100}, {"-0.0001", 6013, 100}, {"abc", 6097, 100}, {"", 6097, 100},
                 {"0", 0, 0},     {"12.5", 0, 12.5}};
    for (const auto &c : cases) {
        // Stays 0 when setText does not throw, which is how the cases mark an accepted text.
        int got = 0;
        try {
            rate.setText(QLatin1String(c.typed));
        } catch (const EZarnException &e) {
            got = e.number();
        }
        EXPECT_EQ(got, c.refusal) << c.typed;
        EXPECT_DOUBLE_EQ(rate.asFloat(), c.kept) << c.typed;
    }
    // Drops the 12.5 left by the last case, so the stored rate stays 15 and the next edit starts
    // afresh.
    ed->table().cancel();
    // Editing the description writes the three columns only.
    exec(QStringLiteral("UPDATE GSTRates SET TaxDefault = :T"), {{QStringLiteral("T"), true}});
    ed->table().edit();
    ed->table().fieldByName(QStringLiteral("TAXDESC")).setValue(QStringLiteral("GST 15%"));
    ed->table().post();
    // The flag was set by SQL after the editor had opened. A post that wrote an older value of it
    // along with the description would make this read false.
    EXPECT_TRUE(con().scalar(QStringLiteral("SELECT TaxDefault FROM GSTRates WHERE ID = 'S'")).toBool());
    EXPECT_EQ(column(*ed, LoadZarnResString(3128)), QStringList{"GST 15%"});
}

// The key is left unset and the database numbers the row. The editor has to learn that number
// after the post, since its list must stand on the new row.
TEST_F(SetupTables, IntegerKeyedMembersStandOnTheNumberTheDatabaseGave)
{
    for (const char *form : {"TfrmEditIPDispatchMethods", "TfrmEditWordExtra"}) {
        auto ed = open(form);
        const QString desc = ed->member().fields.first().name;
        ed->table().append();
        ed->table().fieldByName(desc).setValue(QStringLiteral("Courier"));
        ed->table().post();
        // Nothing else writes to the table during the test, so the highest ID belongs to the row
        // just stored.
        const qint64 id = con().scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(ed->member().table)).toLongLong();
        EXPECT_GT(id, 0) << form;
        EXPECT_EQ(ed->list().fieldByName(QStringLiteral("ID")).asLargeInt(), id) << form;
        EXPECT_EQ(ed->list().fieldByName(desc).asString().trimmed(), QStringLiteral("Courier")) << form;
    }
}

// The bands go in out of order and are chosen so that treating them as text would give different
// answers from treating them as numbers, for finding as well as for sorting.
TEST_F(SetupTables, CommissionBandsFindAndSortAsNumbersAndASecondBandOfTwentyIsRefused)
{
    exec(QStringLiteral("DELETE FROM MARGINS"));
    const double bands[][5] = {{20, 10, 8, 6, 4}, {10, 5, 4, 3, 2}, {30, 12, 10, 8, 6}};
    for (const auto &b : bands)
        exec(QStringLiteral("INSERT INTO MARGINS (MARGIN, COMA, COMB, COMC, COMD) VALUES (:M, :A, :B, :C, :D)"),
             {{"M", b[0]}, {"A", b[1]}, {"B", b[2]}, {"C", b[3]}, {"D", b[4]}});
    auto ed = open("TfrmEditMargins");
    const QString margin = LoadZarnResString(3211), a = LoadZarnResString(3212);
    const struct {
        const char *typed;
        int findBy;
        // How many rows the find must leave. "2" matches none although 20 starts with it, because
        // the whole number is compared. "5" by the second button matches the band of 10 through
        // its COMA, text that is no number matches nothing, and a blank shows all three.
        int rows;
    } finds[] = {{"2", 0, 0}, {"20", 0, 1}, {"abc", 0, 0}, {"5", 1, 1}, {"", 0, 3}};
    for (const auto &f : finds) {
        ed->findBy->button(f.findBy)->click();
        find(*ed, QLatin1String(f.typed));
        EXPECT_EQ(ed->list().recordCount(), f.rows) << f.typed;
    }
    ed->orderBy->button(1)->click();
    // The COMA values are 10, 5 and 12. Sorted as text, "10.00" would come first; as numbers, 5.00
    // does.
    EXPECT_EQ(column(*ed, a).first(), QStringLiteral("5.00"));
    ed->table().append();
    // Every column gets 20, but only MARGIN has to be unique, so the refusal is about the band.
    for (const char *f : {"MARGIN", "COMA", "COMB", "COMC", "COMD"})
        ed->table().fieldByName(QLatin1String(f)).setText(QStringLiteral("20"));
    try {
        ed->table().post();
        FAIL() << "stored";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6004);
        EXPECT_EQ(e.inserted(), QList<int>{394});
    }
    ed->table().cancel();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MARGINS")), 3);
}

// An item type is looked up in the item column that belongs to its class. 'AB' is of class 1 and
// two items hold it in TYPECODE1; 'ZZ' is of class 3 and is found in that same column, which is
// not the one its class uses.
TEST_F(SetupTables, AnItemTypesClassChangeIsRefusedWhileItemsHoldItAndADeleteSearchesOnlyItsClassColumn)
{
    exec(QStringLiteral("DELETE FROM ITEMTYPE"));
    exec(QStringLiteral("INSERT INTO ITEMTYPE (TYPE, TYPECODE, TYPEDESC) VALUES ('AB', '1', 'Broadloom')"));
    exec(QStringLiteral("INSERT INTO ITEMTYPE (TYPE, TYPECODE, TYPEDESC) VALUES ('ZZ', '3', 'Offcut')"));
    for (const char *item : {"T-AB-1", "T-AB-2"})
        exec(QStringLiteral("INSERT INTO ITEM (ITEM, TYPECODE1) VALUES (:I, 'AB')"), {{QStringLiteral("I"), QLatin1String(item)}});
    // This item does hold 'ZZ', but in the column of class 1. The delete at the end must succeed
    // all the same, because only the column for class 3 is searched.
    exec(QStringLiteral("INSERT INTO ITEM (ITEM, TYPECODE1) VALUES ('T-ZZ-1', 'ZZ')"));
    auto ed = open("TfrmEditItemTypes");
    EXPECT_EQ(ed->windowTitle(), QStringLiteral("Edit Item Types"));
    EXPECT_EQ(column(*ed, LoadZarnResString(3217)), (QStringList{"Type 1", "Type 3"}));
    auto *kind = ed->findChild<QComboBox *>(QStringLiteral("cmbType"));
    ASSERT_NE(kind, nullptr);
    // The position in the combo box picks the class, and position 0 shows all of them. It is put
    // back to 0 before the find, or the filter on class 3 would hide 'AB'.
    kind->setCurrentIndex(3);
    EXPECT_EQ(column(*ed, LoadZarnResString(3216)), QStringList{"ZZ"});
    kind->setCurrentIndex(0);

    find(*ed, QStringLiteral("AB"));
    ed->table().edit();
    ed->table().fieldByName(QStringLiteral("TYPECODE")).setValue(QStringLiteral("2"));
    try {
        ed->table().post();
        FAIL() << "stored";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6467);
        // The argument is the number of items that hold the type: T-AB-1 and T-AB-2.
        EXPECT_EQ(e.args(), QVariantList{2});
    }
    ed->table().cancel();
    // With the class untouched, the same row may be changed although items still use it.
    ed->table().edit();
    ed->table().fieldByName(QStringLiteral("TYPEDESC")).setValue(QStringLiteral("Broadloom wide"));
    ed->table().post();
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT TYPECODE FROM ITEMTYPE WHERE TYPE = 'AB'")).toString(), QStringLiteral("1"));

    find(*ed, QStringLiteral("ZZ"));
    ScopedScriptedPrompter script({"yes"});
    ed->Delete();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ITEMTYPE WHERE TYPE = 'ZZ'")), 0);
}

// Each row's code differs from its place in the insert order, so a list that kept the stored order
// would not pass for one sorted by code.
TEST_F(SetupTables, LeadSourcesShowTheirKindNamesFilterByKindAndOrderByTheStoredCode)
{
    exec(QStringLiteral("DELETE FROM CUSTLEAD"));
    exec(QStringLiteral("DELETE FROM LEADSRCE"));
    const struct {
        const char *lead, *code, *desc;
    } rows[] = {{"WEB", "4", "Web site"}, {"NEW", "1", "Newspaper"}, {"TV", "3", "Television"}, {"REF", "2", "Referral"}};
    for (const auto &r : rows)
        exec(QStringLiteral("INSERT INTO LEADSRCE (LEAD, LEADCODE, LEADDESC) VALUES (:L, :C, :D)"),
             {{"L", QLatin1String(r.lead)}, {"C", QLatin1String(r.code)}, {"D", QLatin1String(r.desc)}});
    auto ed = open("TfrmEditLeadSources");
    EXPECT_EQ(ed->windowTitle(), QStringLiteral("Edit Lead Sources"));
    EXPECT_EQ(ed->gbAvailable->title(), QStringLiteral("Available ") + LoadZarnResString(343));
    ed->orderBy->button(1)->click();
    EXPECT_EQ(column(*ed, LoadZarnResString(3096)), (QStringList{"NEW", "REF", "TV", "WEB"}));
    // The names follow the codes 1 to 4, and their resource numbers do not run in step: code 2
    // shows text 8112 and code 3 shows 8111.
    EXPECT_EQ(column(*ed, LoadZarnResString(3097)),
              (QStringList{LoadZarnResString(8110), LoadZarnResString(8112), LoadZarnResString(8111), LoadZarnResString(8113)}));
    auto *kind = ed->findChild<QComboBox *>(QStringLiteral("cmbType"));
    ASSERT_NE(kind, nullptr);
    kind->setCurrentIndex(2);
    EXPECT_EQ(column(*ed, LoadZarnResString(3096)), QStringList{"REF"});
    ed->findBy->button(1)->click(); // by description
    // "tele" matches Television, which is of kind 3, while the filter still stands at kind 2.
    find(*ed, QStringLiteral("tele"));
    EXPECT_TRUE(ed->list().isEmpty()); // the filter and the find combine
    // Taking the filter off leaves the find in force, so one row is listed and not four.
    kind->setCurrentIndex(0);
    EXPECT_EQ(column(*ed, LoadZarnResString(3096)), QStringList{"TV"});
}

// '30 Days' starts as the default and 'Cash' takes its place. One post both stores the new row and
// clears the old tick, so the count of defaults is 1 straight afterwards.
TEST_F(SetupTables, StoringADefaultTermLeavesItTheOnlyDefaultInTheSameUnit)
{
    exec(QStringLiteral("DELETE FROM TERMS"));
    exec(QStringLiteral("INSERT INTO TERMS (\"DESC\", \"DEFAULT\", Mode, Day) VALUES ('30 Days', :T, 0, 30)"),
         {{QStringLiteral("T"), true}});
    exec(QStringLiteral("INSERT INTO TERMS (\"DESC\", \"DEFAULT\", Mode, Day) VALUES ('20th', :F, 1, 20)"),
         {{QStringLiteral("F"), false}});
    auto ed = open("TfrmEditTerms");
    ed->table().append();
    ed->table().fieldByName(QStringLiteral("DESC")).setValue(QStringLiteral("Cash"));
    ed->table().fieldByName(QStringLiteral("DEFAULT")).setValue(true);
    ed->table().post();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TERMS WHERE \"DEFAULT\" = :T"), {{QStringLiteral("T"), true}}), 1);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT \"DESC\" FROM TERMS WHERE \"DEFAULT\" = :T"), {{QStringLiteral("T"), true}})
                  .toString()
                  .trimmed(),
              QStringLiteral("Cash"));
    EXPECT_EQ(ed->list().fieldByName(QStringLiteral("DESC")).asString().trimmed(), QStringLiteral("Cash"));
    // Storing without the tick leaves the others as they are.
    ed->table().append();
    ed->table().fieldByName(QStringLiteral("DESC")).setValue(QStringLiteral("EOM"));
    ed->table().post();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TERMS WHERE \"DEFAULT\" = :T"), {{QStringLiteral("T"), true}}), 1);
}

TEST_F(SetupTables, KeysTheProgramGivesNeverRepeat)
{
    // Purchase-order types: the highest plus one.
    exec(QStringLiteral("DELETE FROM POTypes"));
    for (int t : {1, 2, 7})
        exec(QStringLiteral("INSERT INTO POTypes (TYPE, \"DESC\", REPORT) VALUES (:T, 'Type', 'PO')"), {{QStringLiteral("T"), t}});
    auto po = open("TfrmEditPOTypes");
    po->table().append();
    // The number is there as soon as the row is appended, before any post. With 1, 2 and 7 in use
    // it is 8, so the gap at 3 is not filled.
    EXPECT_EQ(po->table().fieldByName(QStringLiteral("TYPE")).asInteger(), 8);
    po->table().cancel();
    find(*po, QStringLiteral("7"));
    EXPECT_EQ(po->list().recordCount(), 1);
    find(*po, QStringLiteral("x"));
    EXPECT_EQ(po->list().recordCount(), 0);

    // Payment options: the first number from the record number up that no
    // option of either kind holds.
    exec(QStringLiteral("DELETE FROM PAYMENTS"));
    exec(QStringLiteral("DELETE FROM PAYOPSDET"));
    auto cards = open("TfrmEditCreditCards");
    cards->table().append();
    cards->table().fieldByName(QStringLiteral("DESC")).setValue(QStringLiteral("Visa"));
    cards->table().post();
    const qint64 visaRec = con().scalar(QStringLiteral("SELECT zrecno FROM PAYOPSDET WHERE \"DESC\" = 'Visa'")).toLongLong();
    const qint64 visa = con().scalar(QStringLiteral("SELECT \"KEY\" FROM PAYOPSDET WHERE \"DESC\" = 'Visa'")).toLongLong();
    // With both payment tables emptied no key is taken, so the card's key is simply its record
    // number, but at least 1.
    EXPECT_EQ(visa, std::max<qint64>(visaRec, 1));
    EXPECT_EQ(cards->list().fieldByName(QStringLiteral("KEY")).asLargeInt(), visa);
    // A bank name whose record number a card holds as its key goes up.
    exec(QStringLiteral("INSERT INTO PAYOPSDET (\"KEY\", TYPE, \"DESC\") VALUES (:K, 'R', 'Amex')"), {{QStringLiteral("K"), visaRec + 2}});
    // The 'Amex' row was given the key visaRec + 2. If record numbers go up by one, 'Westpac' gets
    // just that record number and has to take a higher key. With Visa at record 5, Amex is record
    // 6 with key 7, and Westpac, record 7, must go on to 8.
    auto banks = open("TfrmEditBankNames");
    banks->table().append();
    banks->table().fieldByName(QStringLiteral("DESC")).setValue(QStringLiteral("Westpac"));
    banks->table().post();
    const qint64 bankRec = con().scalar(QStringLiteral("SELECT zrecno FROM PAYOPSDET WHERE \"DESC\" = 'Westpac'")).toLongLong();
    const qint64 bank = con().scalar(QStringLiteral("SELECT \"KEY\" FROM PAYOPSDET WHERE \"DESC\" = 'Westpac'")).toLongLong();
    EXPECT_GE(bank, bankRec);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAYOPSDET")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT \"KEY\") FROM PAYOPSDET")), 3);
    // Cards and bank names lie in the same table, which now has three rows. The bank editor lists
    // its own kind only, though the keys must differ across both.
    EXPECT_EQ(column(*banks, LoadZarnResString(3007)), QStringList{"Westpac"});

    // Finance rates: the same rule, and an edit keeps the key.
    exec(QStringLiteral("DELETE FROM FinanceRates"));
    exec(QStringLiteral("INSERT INTO FinanceRates (\"KEY\", \"NAME\", PERCENT) VALUES (1, 'Old', 1)"));
    const qint64 oldRec = con().scalar(QStringLiteral("SELECT zrecno FROM FinanceRates")).toLongLong();
    // Puts the old rate's key one above its own record number, where the next row's record number
    // is expected to fall. The new rate then cannot use its record number as it is.
    exec(QStringLiteral("UPDATE FinanceRates SET \"KEY\" = :K"), {{QStringLiteral("K"), oldRec + 1}});
    auto rates = open("TfrmEditFinanceRate");
    rates->table().append();
    rates->table().fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("Twelve month"));
    rates->table().fieldByName(QStringLiteral("PERCENT")).setValue(9.5);
    rates->table().post();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT \"KEY\") FROM FinanceRates")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FinanceRates WHERE \"KEY\" = 0")), 0);
}

TEST_F(SetupTables, AFinanceRateOnADocumentIsKeptWith6047NamingTheRate)
{
    exec(QStringLiteral("DELETE FROM FinanceRates"));
    exec(QStringLiteral("INSERT INTO FinanceRates (\"KEY\", \"NAME\", PERCENT) VALUES (4, 'Easy pay', 5)"));
    // The document refers to the rate by its key 4, and that reference is what makes the delete
    // fail.
    exec(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, FINANCE) VALUES ('X1', 'Q', 4)"));
    auto ed = open("TfrmEditFinanceRate");
    ScopedScriptedPrompter script({"yes"});
    try {
        ed->Delete();
        FAIL() << "deleted";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6047);
        EXPECT_EQ(e.args().value(0).toString(), LoadZarnResString(406));
        EXPECT_EQ(e.args().value(2).toString(), LoadZarnResString(94));
    }
}

// Runs the whole shell, because the rule sits between a menu item and the windows open in it. The
// area editor allows a single window and gets its menu item back on closing, while the states
// editor opens another window at each trigger and keeps its item on.
TEST_F(SetupTables, AnEditorsMenuItemIsOffWhileItsWindowIsOpenAndStatesOpenOneMoreWindowEachTime)
{
    addUser(QStringLiteral("CLERK"), allMenus());
    InstallADSetupTables();
    const adtest::ScopedRoutines routines;
    const adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    const auto w = start(QStringLiteral("CLERK"), folders.bin());
    // Counts the MDI frames whose inner widget has the given object name. A frame that has already
    // lost its widget is not counted.
    const auto windows = [&](const char *name) {
        int n = 0;
        for (QMdiSubWindow *sub : w->findChildren<QMdiSubWindow *>())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String(name))
                ++n;
        return n;
    };
    ASSERT_TRUE(on(*w, "mnuGenArea"));
    w->action(QStringLiteral("mnuGenArea"))->trigger();
    EXPECT_EQ(windows("frmEditArea"), 1);
    EXPECT_FALSE(on(*w, "mnuGenArea"));
    w->action(QStringLiteral("mniGenEditState"))->trigger();
    w->action(QStringLiteral("mniGenEditState"))->trigger();
    EXPECT_EQ(windows("frmEditStates"), 2);
    EXPECT_TRUE(on(*w, "mniGenEditState"));
    for (QMdiSubWindow *sub : w->findChildren<QMdiSubWindow *>())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmEditArea"))
            sub->widget()->close();
    // The form goes, then its frame.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows("frmEditArea"), 0);
    EXPECT_TRUE(on(*w, "mnuGenArea"));
    // Takes out the routines registered for the members, so that they do not linger for tests run
    // later in the same process. The three names after this loop are not members and have to be
    // removed one by one.
    for (const TSetupMember &m : SetupMembers())
        UnregisterShellRoutine(m.routine);
    for (const char *r : {"ShowCPDesigner", "ShowNonWorkingDays", "OpenDisciplines"})
        UnregisterShellRoutine(QLatin1String(r));
}

TEST_F(SetupTables, TheTermsEditorAndItsFieldEditorShowTheirLabelsTickAndModePick)
{
    exec(QStringLiteral("DELETE FROM TERMS"));
    exec(QStringLiteral("INSERT INTO TERMS (\"DESC\", \"DEFAULT\", Mode, Day) VALUES ('20th of Following Month', :T, 1, 20)"),
         {{QStringLiteral("T"), true}});
    exec(QStringLiteral("INSERT INTO TERMS (\"DESC\", \"DEFAULT\", Mode, Day) VALUES ('Cash on Completion', :F, 0, 0)"),
         {{QStringLiteral("F"), false}});
    auto ed = open("TfrmEditTerms");
    ed->resize(560, 420);
    ed->show();
    EXPECT_EQ(ed->windowTitle(), QStringLiteral("Edit ") + LoadZarnResString(67));
    EXPECT_EQ(column(*ed, LoadZarnResString(3007)), (QStringList{"20th of Following Month", "Cash on Completion"}));
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
    QDir().mkpath(dir);
    EXPECT_TRUE(ed->grab().save(QDir(dir).filePath(QStringLiteral("edit-terms.png"))));
    {
        // Cancel is the only step, so a script used up to the last entry shows that Edit really
        // opened its dialog. The table must then be back in Browse, or the edit() that follows
        // would start from a row still being edited.
        ScopedScriptedPrompter script({"do btnCancel"});
        ed->Edit();
        EXPECT_EQ(script->remaining(), 0);
    }
    EXPECT_EQ(ed->table().state(), db::DataSetState::Browse);
    ed->table().edit();
    // Builds the field editor directly on the row in edit and shows it without a modal loop, so
    // its controls can be inspected here.
    TfrmEditFields fields(ed->table(), LoadZarnResString(67), 0, {});
    fields.show();
    auto *mode = qobject_cast<QComboBox *>(fields.controlFor(QStringLiteral("ModeDSP")));
    ASSERT_NE(mode, nullptr);
    QStringList modes;
    for (int i = 0; i < mode->count(); ++i)
        modes << mode->itemText(i);
    EXPECT_TRUE(modes.contains(QStringLiteral("Nth of Next Month"))) << modes.join(QLatin1Char(',')).toStdString();
    // The first row has Mode 1, and the combo box shows the wording for it. The raw Mode column
    // has no control of its own; ModeDSP stands in for it.
    EXPECT_EQ(mode->currentText(), QStringLiteral("Nth of Next Month"));
    EXPECT_NE(fields.controlFor(QStringLiteral("LONGDESC")), nullptr);
    EXPECT_EQ(fields.controlFor(QStringLiteral("Mode")), nullptr);
    EXPECT_TRUE(fields.grab().save(QDir(dir).filePath(QStringLiteral("edit-terms-fields.png"))));
    fields.reject();
}

TEST_F(SetupTables, ARowAnotherWorkstationEditsIsReportedAsLockedByItsHolderAndEditsOnceReleased)
{
    exec(QStringLiteral("DELETE FROM AREA"));
    exec(QStringLiteral("INSERT INTO AREA (ZIP) VALUES ('Hillside')"));
    auto ed = open("TfrmEditArea");
    // The row is held by a separate process, so the lock the editor meets belongs to somebody
    // else. The process announces each step on a line of output, and the test waits for that line
    // instead of for a length of time.
    QProcess racer;
    test::startRacer(racer, QStringLiteral("zarn_ad_setup_racer"), {QStringLiteral("hold"), made.path(), QStringLiteral("AREA")});
    try {
        ed->Edit();
        FAIL() << "edited a held row";
    } catch (const EZarnException &e) {
        // Only the start of the message is compared, since the holder named after it depends on
        // where the test runs.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Record locked by"))) << e.what();
    }
    EXPECT_EQ(ed->table().state(), db::DataSetState::Browse);
    racer.write("go\n");
    racer.waitForBytesWritten(10000);
    // The editor may try again only after this line. Before it the row could still be held, and
    // the second edit would fail now and then.
    EXPECT_EQ(test::nextLine(racer), "released");
    racer.waitForFinished(60000);
    ScopedScriptedPrompter script({"focus edZIP", "type  West", "do btnOK"});
    ed->show();
    ed->Edit();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AREA WHERE ZIP LIKE 'Hillside%West'")), 1);
}

// The number given on append is not reserved. Both sides see 1 as the highest and arrive at 2, so
// the clash can only be found when the row is posted, and the first to store keeps the number.
TEST_F(SetupTables, TwoWorkstationsAddingAPurchaseOrderTypeTogetherGetTheSameNumberAndTheSecondStoreIsRefused)
{
    exec(QStringLiteral("DELETE FROM POTypes"));
    exec(QStringLiteral("INSERT INTO POTypes (TYPE, \"DESC\", REPORT) VALUES (1, 'Stock', 'PO')"));
    auto ed = open("TfrmEditPOTypes");
    ed->table().append();
    ASSERT_EQ(ed->table().fieldByName(QStringLiteral("TYPE")).asInteger(), 2);
    ed->table().fieldByName(QStringLiteral("DESC")).setValue(QStringLiteral("Customer"));
    ed->table().fieldByName(QStringLiteral("REPORT")).setValue(QStringLiteral("CUSTPO"));
    QProcess racer;
    test::startRacer(racer, QStringLiteral("zarn_ad_setup_racer"),
                     {QStringLiteral("run"), made.path(),
                      QStringLiteral("INSERT INTO POTypes (TYPE, \"DESC\", REPORT) VALUES (2, 'Other desk', 'PO')")});
    racer.write("go\n");
    racer.waitForBytesWritten(10000);
    // Waits until the other process has stored its row. A post made earlier could win the number
    // and turn the outcome round.
    EXPECT_EQ(test::nextLine(racer), "changed");
    racer.waitForFinished(60000);
    try {
        ed->table().post();
        FAIL() << "stored";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6004);
        EXPECT_EQ(e.inserted(), QList<int>{3236});
    }
    ed->table().cancel();
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT \"DESC\" FROM POTypes WHERE TYPE = 2")).toString().trimmed(),
              QStringLiteral("Other desk"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM POTypes")), 2);
}

} // namespace setuptablestest
