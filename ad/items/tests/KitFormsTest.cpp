// The windows of kits, their line options, item presets, invoice templates
// and item description templates on the demo shop, driven as a user would
// and rendered offscreen.
#include "ItemFixture.h"

#include "DemoKits.h"
#include "zarn/ad/KitForms.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/Pictures.h"
#include "zarn/test/VirtualDisplay.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <QDialog>

namespace zarn::ad::test {

// Gives the tests their starting rows. The helpers make a header through its window, as Add, the
// filled boxes and Post would, but write its lines with the Store functions and let the window
// read them again, so a test of line editing starts from known rows. Grid cells are addressed by
// column title rather than by number, so a moved column does not upset the tests.
class KitFormsTest : public ItemFixture {
protected:
    // The row goes straight into ITEM, past the item windows. The description is "Part " and the
    // number, so a test can tell that a line took its text from the item: picking C-STK must bring
    // "Part C-STK". Class CPT is the same for each item made here; a test that watches the class
    // follow an item has to update it first.
    QString makeItem(const char *number, int type)
    {
        // The key form is what the tables hold and what is returned. A test that types the number
        // into a box or compares it with a shown cell uses the trimmed or bare number instead.
        const QString no = key(QLatin1String(number));
        con().execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], TYPE, DISCONTD, CLASS, UOFMSALES) "
                                     "VALUES (:I, :D, :T, :F, 'CPT', 'EA')"),
                      {{"I", no}, {"D", QStringLiteral("Part ") + QLatin1String(number)}, {"T", type}, {"F", false}});
        return no;
    }
    // The column of a grid whose title is `title`; -1 when none.
    static int column(ui::DBGrid *g, const QString &title)
    {
        // The first match wins. An empty title therefore finds the first column whose header is
        // blank, which is how the tests reach the item type's picture column.
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->model()->headerData(c, Qt::Horizontal).toString().trimmed() == title)
                return c;
        return -1;
    }
    static QString cell(ui::DBGrid *g, int row, const QString &title)
    {
        // This is the text as displayed, without padding. A quantity is thus compared as "2.00",
        // format included; where the stored number itself matters the tests read it by SQL.
        return g->model()->data(g->model()->index(row, column(g, title))).toString().trimmed();
    }
    // Reads the table and not the check box, so a tick that is still waiting for its save can be
    // told from one that has reached the items.
    bool discontinued(const QString &item)
    {
        return con().scalar(QStringLiteral("SELECT DISCONTD FROM ITEM WHERE ITEM = :I"), {{"I", item}}).toBool();
    }
    // A new preset named in its window as a user would, with one line of
    // `item`; the window shows its lines. Answers the line.
    TPresetLine presetWithLine(TfrmItemPresets &form, const QString &name, const QString &item, double qty)
    {
        // The header has to be posted before the line is built, because currentPreset() supplies
        // the id the line is stored under.
        form.Add();
        form.edDescription->setText(name);
        // In Qt setText() does not emit textEdited, which is kept for typing by the user. Emitting
        // it by hand makes whatever the window has connected to that signal run as it would for a
        // clerk.
        emit form.edDescription->textEdited(form.edDescription->text());
        // EXPECT and not ASSERT: a fatal GoogleTest assertion returns without a value and does not
        // compile in a function that answers one.
        EXPECT_TRUE(form.PostPreset());
        TPresetLine l;
        l.presetId = form.currentPreset();
        l.item = item;
        l.descript = QStringLiteral("First");
        l.qty = qty;
        // The store fills in the new line's lineId, which is why the tests can use the returned
        // line in their WHERE clauses.
        StoreItemPresetLine(con(), l);
        // The line was written behind the window's back, so the grid has to be told to read its
        // lines again.
        form.RefreshLines();
        return l;
    }
    // A new template named in its dialog as a user would, with a line of
    // `item` ("Fitted", class CPT) and a line with "P"; the dialog shows them.
    void templateWithTwoLines(TfrmInvTemplateControls &dlg, const QString &name, const QString &item,
                              TInvTemplateLine &fixed, TInvTemplateLine &byPick)
    {
        // The two lines come back through reference parameters because the helper is void, which
        // the ASSERT below needs. A failed ASSERT leaves this helper only; the calling test runs
        // on with lines that were not stored.
        dlg.Add();
        dlg.edDescription->setText(name);
        emit dlg.edDescription->textEdited(dlg.edDescription->text());
        ASSERT_TRUE(dlg.PostTemplate());
        fixed.key = dlg.currentTemplate();
        fixed.desc = QStringLiteral("Fitted");
        fixed.defaultItem = item;
        fixed.cls = QStringLiteral("CPT");
        // Storing sets fixed.dk, the key the tests later read this line back by. It is stored
        // first and so stands in row 0, and the line with "P" in row 1; the tests count on that
        // order.
        StoreInvTemplateLine(con(), fixed);
        byPick = fixed;
        // The copy carries the key the first store has just filled in. Set back to 0 it is stored
        // as a line of its own; with the old key it would name the line already there.
        byPick.dk = 0;
        byPick.desc = QStringLiteral("Chosen at the sale");
        byPick.usePick = true;
        // A line with "P" has no item of its own until the sale. The class CPT, copied from the
        // first line, stays and says what may be chosen from.
        byPick.defaultItem.clear();
        StoreInvTemplateLine(con(), byPick);
        dlg.RefreshLines();
    }
    // A new kit made in its window as a user would, with one line of `qty`
    // of `item` ("Fitting"); the window shows its lines. Answers the line.
    TKitLine kitWithLine(TfrmEditKits &form, const QString &item, double qty)
    {
        form.Add();
        fillKit(form);
        // GoogleTest evaluates the streamed part only when the check fails. That matters here
        // because shown() hands over the messages gathered so far and starts afresh, so a passing
        // check leaves them for the test to look at.
        EXPECT_TRUE(form.PostKit()) << shown().join(QLatin1Char('|')).toStdString();
        TKitLine l;
        l.kitNo = form.currentKit();
        l.item = item;
        l.qty = qty;
        l.descript = QStringLiteral("Fitting");
        StoreKitLine(con(), l);
        // Kits have three pages: 0 the list, 1 the edit page, 2 the lines. Turning to page 2 is
        // what brings the stored line into the grid, so no RefreshLines() is needed. Presets and
        // invoice templates show their lines on page 1, beside the name.
        form.pages->setCurrentIndex(2);
        return l;
    }
    // A line in each of the three lines windows, made by the helpers above:
    // a kit line and a preset line of `item`, a template line of
    // `templateItem` and one with "P".
    struct LinesOfEach {
        // Each member holds the key its store filled in (id, lineId, dk), so a test can check the
        // very row it edited in the database.
        TKitLine kit;
        TPresetLine preset;
        TInvTemplateLine fixed, byPick;
    };
    // The template has an item parameter of its own because the windows take different items: a
    // product is refused on a kit line but may be the default of a template line.
    LinesOfEach linesOfEach(TfrmEditKits &kits, TfrmItemPresets &presets, TfrmInvTemplateControls &dlg,
                            const QString &name, const QString &item, const QString &templateItem)
    {
        // The three windows must outlive the returned lines' use, but the lines themselves are
        // plain copies; later edits in a grid do not change them, so tests read the tables for the
        // current state.
        LinesOfEach l;
        l.kit = kitWithLine(kits, item, 1.0);
        l.preset = presetWithLine(presets, name, item, 1.0);
        templateWithTwoLines(dlg, name + QStringLiteral(" template"), templateItem, l.fixed, l.byPick);
        return l;
    }
    // Fills the kit's edit page as a user would.
    void fillKit(TfrmEditKits &form)
    {
        // The kit number is left alone, so the counter supplies it unless a test types one. The
        // vendor and the three codes below belong to the demo shop's data.
        form.edDesc->setText(QStringLiteral("Stair nosing kit"));
        form.edVendor->setText(QStringLiteral("2001"));
        form.edUOFMSales->setText(QStringLiteral("EA"));
        // The combo boxes are set by the code held as item data, not by the text shown. findData()
        // answers -1 for a code the shop does not have, and setCurrentIndex(-1) then leaves the
        // box without a choice.
        form.cbCategory->setCurrentIndex(form.cbCategory->findData(QStringLiteral("FLR")));
        form.cbClass->setCurrentIndex(form.cbClass->findData(QStringLiteral("CPT")));
        form.cbSubClass->setCurrentIndex(form.cbSubClass->findData(QStringLiteral("WOL")));
        form.edFamily->setText(QStringLiteral("STAIR"));
        form.edColour->setText(QStringLiteral("ANY"));
        // One textEdited is sent after the boxes are filled, standing for the typing that
        // setText() does not report.
        emit form.edDesc->textEdited(form.edDesc->text());
    }
};

namespace {

// Follows one kit from its number to its renumbering. The steps lean on each other: the two lines
// stored early are the parts whose discontinued mark is checked later, and the line with the pick
// flag is the one whose options are opened, changed and finally deleted.
TEST_F(KitFormsTest, AKitIsMadeWithANumberFromItsCounterItsLinesShowTheirTypesAndADiscontinueCancelledChangesNoPart)
{
    // The counter is set to 880 so the outcome is known: PostKit() must give the kit the key form
    // of 880, the number box must show 880, and the box must then be closed for typing, since a
    // stored kit changes its number through Renumber only.
    setSys("NEXTKIT", 880);
    const QString lab = makeItem("F-LAB", itLabour);
    const QString stock = makeItem("F-STOCK", itStockItem);
    TfrmEditKits form(*sys);
    EXPECT_EQ(form.pages->currentIndex(), 0);
    EXPECT_FALSE(form.bbnRenumber->isEnabled());
    form.Add();
    ASSERT_EQ(form.pages->currentIndex(), 1);
    EXPECT_TRUE(form.edItem->isEnabled());
    EXPECT_EQ(form.bbnDelete->text(), LoadZarnResString(2005));
    // Family and UPC take their own characters only, in upper case.
    form.edUPC->setFocus();
    // Real key presses are needed because the check is on what the box lets a user type. From
    // "ab-1.2" the hyphen is dropped, the point stays and the letters turn to capitals, giving
    // "AB1.2".
    QTest::keyClicks(form.edUPC, QStringLiteral("ab-1.2"));
    EXPECT_EQ(form.edUPC->text(), QStringLiteral("AB1.2"));
    fillKit(form);
    ASSERT_TRUE(form.PostKit()) << shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form.currentKit(), key(QStringLiteral("880")));
    EXPECT_EQ(form.edItem->text(), QStringLiteral("880"));
    EXPECT_FALSE(form.edItem->isEnabled());
    EXPECT_TRUE(form.bbnRenumber->isEnabled());

    TKitLine l;
    // The labour line is stored without the pick flag, so it has no default option yet; the second
    // line below is stored with the flag and gets its option with the store.
    l.kitNo = form.currentKit();
    l.item = lab;
    l.qty = 2.0;
    l.descript = QStringLiteral("Fitting");
    StoreKitLine(con(), l);
    // The first store left its key in l.id. It goes back to 0 so that the second call adds a line
    // instead of rewriting the labour line.
    l.id = 0;
    l.item = stock;
    l.qty = 1.0;
    l.pickItem = true;
    l.descript = QStringLiteral("Nosing");
    const qint64 pick = StoreKitLine(con(), l);
    form.pages->setCurrentIndex(2);
    ASSERT_EQ(form.gridLines->model()->rowCount(), 2);
    EXPECT_EQ(cell(form.gridLines, 0, LoadZarnResString(3008)), QStringLiteral("F-LAB"));
    EXPECT_EQ(cell(form.gridLines, 0, LoadZarnResString(3038)), QStringLiteral("2.00"));
    EXPECT_EQ(cell(form.gridLines, 1, LoadZarnResString(3143)), QStringLiteral("EA"));
    // The type column shows a picture and no text.
    const int typeColumn = column(form.gridLines, QString());
    // Asserted before the cell is read: an empty text proves something only if the column is
    // really there.
    ASSERT_GE(typeColumn, 0);
    EXPECT_FALSE(form.gridLines->model()->data(form.gridLines->model()->index(0, typeColumn), Qt::DecorationRole).isNull());
    EXPECT_TRUE(cell(form.gridLines, 0, QString()).isEmpty());
    // A blank on "I" marks the labour line: its item becomes its default
    // option; a double click there takes the mark and the option away.
    const auto defaults = [&](qint64 id) {
        // Counts the options marked as default for one line. It goes to the database because the
        // mark on "I" writes the line and its option together, and the grid shows the line alone.
        return con().scalar(QStringLiteral("SELECT COUNT(*) FROM KitDetails WHERE KitID = :L AND [Default] = :T"),
                            {{"L", id}, {"T", true}})
            .toInt();
    };
    // The lines dataset stands on the grid's first row after the page is turned, so this is the
    // labour line's key. It is taken before the key press, as the count of its options is needed
    // before and after the mark is taken away.
    const qint64 labourLine = form.lines().fieldByName(QStringLiteral("ID")).value().toLongLong();
    form.gridLines->setCurrentIndex(form.gridLines->model()->index(0, column(form.gridLines, QStringLiteral("I"))));
    QTest::keyClick(form.gridLines, Qt::Key_Space);
    EXPECT_EQ(cell(form.gridLines, 0, LoadZarnResString(3008)), QStringLiteral("F-LAB"));
    EXPECT_TRUE(form.lines().fieldByName(QStringLiteral("PickItem")).value().toBool());
    EXPECT_EQ(defaults(labourLine), 1);
    EXPECT_TRUE(form.bbnOptions->isEnabled());
    // ToggleLineFlag() is given a column and answers whether that column is a flag. On "I" it
    // turns the mark over; on the description column further down it answers false and does
    // nothing that is checked here.
    EXPECT_TRUE(form.ToggleLineFlag(column(form.gridLines, QStringLiteral("I"))));
    EXPECT_EQ(defaults(labourLine), 0);
    EXPECT_FALSE(form.ToggleLineFlag(column(form.gridLines, LoadZarnResString(3037))));
    save(form, "Kits.png");

    // Discontinued ticked, Yes to the question, then Cancel: no part changes.
    form.pages->setCurrentIndex(1);
    // Answers are queued before the click because the question is asked inside click(), which does
    // not return until it has been answered.
    prompter->addAnswers({QStringLiteral("yes")});
    form.ckbDiscontd->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("8136")});
    EXPECT_EQ(form.bbnDelete->text(), LoadZarnResString(2005));
    // While an edit is unsaved this button cancels it, so Delete() takes the tick back and the kit
    // stays. The three checks that follow read ITEM: saying Yes to the question must not have
    // reached the parts or the kit before a save.
    form.Delete();
    EXPECT_FALSE(form.ckbDiscontd->isChecked());
    EXPECT_FALSE(discontinued(lab));
    EXPECT_FALSE(discontinued(stock));
    EXPECT_FALSE(discontinued(form.currentKit()));
    // The same with a save: the parts follow.
    prompter->addAnswers({QStringLiteral("yes")});
    form.ckbDiscontd->click();
    // The Yes given at the tick is carried out by the save. The question must have been asked
    // once, at the click, and not again by PostKit(), hence the single message expected.
    ASSERT_TRUE(form.PostKit());
    EXPECT_EQ(shown(), QStringList{QStringLiteral("8136")});
    EXPECT_TRUE(discontinued(lab));
    EXPECT_TRUE(discontinued(stock));

    // The options of the picked line: its item the default, ticked.
    TfrmLineOptions options(sys->MainCon(), TOptionList::Kit, pick);
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Options for Kit line : Nosing"));
    EXPECT_EQ(options.gbOptions->title(), QStringLiteral("Kit Options"));
    ASSERT_EQ(options.grid->model()->rowCount(), 1);
    const int d = column(options.grid, QStringLiteral("D"));
    ASSERT_GE(d, 0);
    EXPECT_TRUE(options.grid->model()->data(options.grid->model()->index(0, d), Qt::EditRole).toBool());
    EXPECT_FALSE(options.bbnDelete->isEnabled());
    // An expense item is taken; a product is refused and shown.
    options.edItem->setText(makeItem("F-EXP", itExpenseItem).trimmed());
    // The expense item is taken without a message. The product that follows is refused with 6310,
    // so the list ends with two rows, the default and F-EXP, and not three.
    options.bbnAdd->click();
    makeItem("F-PROD", itProduct);
    options.edItem->setText(QStringLiteral("f-prod"));
    prompter->addAnswers({QStringLiteral("ok")});
    options.bbnAdd->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("6310")});
    ASSERT_EQ(options.grid->model()->rowCount(), 2);
    // An ordinary option takes another item; the default does not.
    ASSERT_TRUE(options.list().locate(QStringLiteral("Item"), {key(QStringLiteral("F-EXP"))}));
    // The option is replaced and not added to: F-EXP's row takes F-NON, and the count in
    // KitDetails must be exactly one. The same change on the default's row answers false, as the
    // default has to stay the line's own item.
    EXPECT_TRUE(options.ChangeOption(makeItem("F-NON", itNonInventory).trimmed()));
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM KitDetails WHERE KitID = :L AND Item = :I"),
                           {{"L", pick}, {"I", key(QStringLiteral("F-NON"))}})
                  .toInt(),
              1);
    ASSERT_TRUE(options.list().locate(QStringLiteral("Item"), {stock}));
    EXPECT_FALSE(options.ChangeOption(QStringLiteral("F-NON")));
    options.list().locate(QStringLiteral("Item"), {key(QStringLiteral("F-NON"))});
    save(options, "KitOptions.png");

    // A line deleted meanwhile: 6006, and no dialog.
    DeleteKitLine(con(), pick);
    prompter->addAnswers({QStringLiteral("ok")});
    ShowKitOptions(pick);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("6006")});

    // Renumbering to its own number is refused and asked again; Cancel ends.
    prompter->addAnswers({QStringLiteral("yes"), QStringLiteral("text 880"), QStringLiteral("ok"), QStringLiteral("ok"),
                          QStringLiteral("cancel")});
    form.Renumber();
    const QStringList asked = shown();
    // value(0) answers an empty string when nothing was shown, so a failure is reported here
    // instead of reading past the end of the list.
    EXPECT_EQ(asked.value(0), QStringLiteral("8458"));
    EXPECT_TRUE(asked.contains(QStringLiteral("6532"))) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form.currentKit(), key(QStringLiteral("880")));
}

// Checks the arrows by the state of the buttons at both ends of a three-line list and by one move.
// The order is read back from the grid after the move.
TEST_F(KitFormsTest, APresetsLinesMoveByTheArrowsAndTheFirstLineCannotMoveUp)
{
    const QString a = makeItem("G-A", itProduct), b = makeItem("G-B", itLabour), c = makeItem("G-C", itKit);
    TfrmItemPresets form(*sys);
    form.Add();
    ASSERT_EQ(form.pages->currentIndex(), 1);
    // The name has to be posted before lines can be added, as a line needs the preset's id; until
    // then Add is off.
    EXPECT_FALSE(form.bbnAdd->isEnabled());
    form.edDescription->setText(QStringLiteral("Lounge"));
    emit form.edDescription->textEdited(form.edDescription->text());
    ASSERT_TRUE(form.PostPreset());
    for (const QString &item : {a, b, c}) {
        TPresetLine l;
        l.presetId = form.currentPreset();
        l.item = item;
        l.descript = QStringLiteral("Line ") + item.trimmed();
        l.qty = 1.0;
        // l is made anew in each round of the loop, so its key is unset and three separate lines
        // are stored, in the order A, B, C.
        StoreItemPresetLine(con(), l);
    }
    form.RefreshLines();
    ASSERT_EQ(form.gridLines->model()->rowCount(), 3);
    // After the refresh the grid stands on row 0: nothing lies above it, so First and Up are off
    // while Down is on. On the last row below it is the other way round.
    EXPECT_FALSE(form.bbnFirst->isEnabled());
    EXPECT_FALSE(form.bbnUp->isEnabled());
    EXPECT_TRUE(form.bbnDown->isEnabled());
    form.gridLines->setCurrentIndex(form.gridLines->model()->index(2, 1));
    EXPECT_TRUE(form.bbnFirst->isEnabled());
    EXPECT_FALSE(form.bbnDown->isEnabled());
    // First moves the line and shifts the others down; it does not swap. From A, B, C with C
    // current the result is C, A, B, where a swap would have given C, B, A.
    form.bbnFirst->click();
    EXPECT_EQ(cell(form.gridLines, 0, LoadZarnResString(3008)), QStringLiteral("G-C"));
    EXPECT_EQ(cell(form.gridLines, 1, LoadZarnResString(3008)), QStringLiteral("G-A"));
    EXPECT_EQ(cell(form.gridLines, 2, LoadZarnResString(3008)), QStringLiteral("G-B"));
    save(form, "ItemPresets.png");
    form.pages->setCurrentIndex(0);
    EXPECT_GE(form.grid->model()->rowCount(), 1);
}

// Follows the guard against circles through the window. A description made from the family is
// harmless, but once that mask stands, the family may no longer be made from the description: the
// list must stop offering it, and a mask typed by hand must be refused too.
TEST_F(KitFormsTest, TheItemTemplateWindowOffersSafePlaceholdersAddsThemAndRefusesACircle)
{
    TfrmItemTemplate form(sys->MainCon());
    form.Add();
    ASSERT_EQ(form.pages->currentIndex(), 1);
    // The number shown is compared with the one the database would give next, not with a fixed
    // one, since the shop may already have templates.
    EXPECT_EQ(form.edID->text(), NextItemTemplateID(con()).trimmed());
    form.edName->setText(QStringLiteral("Family first"));
    emit form.edName->textEdited(form.edName->text());
    // Reads the list box afresh on each call, because setTarget() changes which placeholders it
    // holds.
    const auto offered = [&] {
        QStringList out;
        for (int i = 0; i < form.lbFields->count(); ++i)
            out << form.lbFields->item(i)->text();
        return out;
    };
    form.setTarget(tfFamily);
    EXPECT_EQ(form.gbAddTo->title(), QStringLiteral("Add to Family"));
    EXPECT_FALSE(offered().contains(QStringLiteral("Family")));
    // Nothing has a mask yet, so the description may still feed the family. Compare the check
    // after the description's mask is filled, where the same placeholder has gone from the list.
    EXPECT_TRUE(offered().contains(QStringLiteral("Description")));
    form.setTarget(tfDesc);
    // setTarget() comes first, as it fills the list for that field; a row looked up before it
    // could point to another placeholder afterwards.
    form.lbFields->setCurrentRow(int(offered().indexOf(QStringLiteral("Family"))));
    form.bbnAddField->click();
    EXPECT_EQ(form.edMasks[tfDesc]->text(), QStringLiteral("<%FAMILY%>"));
    form.lbFields->setCurrentRow(int(offered().indexOf(QStringLiteral("Colour"))));
    form.bbnAddField->click();
    // The second placeholder is added behind the first with one blank between them; the mask
    // already there is kept.
    EXPECT_EQ(form.edMasks[tfDesc]->text(), QStringLiteral("<%FAMILY%> <%COLOUR%>"));
    form.setTarget(tfFamily);
    EXPECT_FALSE(offered().contains(QStringLiteral("Description")));
    prompter->addAnswers({QStringLiteral("ok")});
    // The list no longer offers this placeholder, so the mask is set directly to reach the second
    // guard. It answers false with message 6524 and leaves the box empty: description from family
    // and family from description would feed each other.
    EXPECT_FALSE(form.setMask(tfFamily, QStringLiteral("<%DESC%>")));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("6524")});
    EXPECT_TRUE(form.edMasks[tfFamily]->text().isEmpty());
    save(form, "ItemTemplate.png");
    ASSERT_TRUE(form.PostTemplate());
    // The id box shows the number without padding, while the record is read under its key,
    // right-justified to six places. Reading it back also shows that the refused family mask did
    // not hold up the save.
    EXPECT_EQ(ReadItemTemplate(con(), RightJustify(form.edID->text(), 6)).masks[tfDesc],
              QStringLiteral("<%FAMILY%> <%COLOUR%>"));
}

// Makes a template with one line, returns to the list and copies it there. Counts are compared
// with the one taken at the start, because the demo shop has invoice templates of its own.
TEST_F(KitFormsTest, AnInvoiceTemplateIsMadeAndCopiedThroughItsDialog)
{
    TfrmInvTemplateControls dlg(sys->MainCon());
    const int before = dlg.grid->model()->rowCount();
    dlg.Add();
    ASSERT_EQ(dlg.pages->currentIndex(), 1);
    dlg.edDescription->setText(QStringLiteral("Hallway"));
    emit dlg.edDescription->textEdited(dlg.edDescription->text());
    ASSERT_TRUE(dlg.PostTemplate());
    TInvTemplateLine l;
    l.key = dlg.currentTemplate();
    l.desc = QStringLiteral("Carpet");
    // A line with "P" needs a class and no default item, so this is the least a storable line of
    // that kind carries.
    l.usePick = true;
    l.cls = QStringLiteral("CPT");
    StoreInvTemplateLine(con(), l);
    dlg.RefreshLines();
    EXPECT_EQ(cell(dlg.gridLines, 0, QStringLiteral("Description")), QStringLiteral("Carpet"));
    save(dlg, "InvTemplates.png");
    dlg.pages->setCurrentIndex(0);
    EXPECT_EQ(dlg.grid->model()->rowCount(), before + 1);
    // Copy works on the record the list stands on. The new template is looked up by its key, since
    // the list may stand on another one after the page is turned.
    dlg.list().locate(QStringLiteral("KEY"), {l.key});
    prompter->addAnswers({QStringLiteral("yes")});
    dlg.bbnCopy->click();
    EXPECT_EQ(dlg.grid->model()->rowCount(), before + 2);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM InvTempM WHERE [DESC] = 'Copy of Hallway'")).toInt(), 1);
}

// Shows the window as the active one, so that focus moves are real.
static void activate(QWidget &w)
{
    // The order matters: a window must be shown before it can be active, and the events are
    // processed last so that the activation has arrived before the caller moves the focus. Tests
    // that keep several windows open call this again each time they turn to another one.
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

// The state of Pick depends on two things, the current cell and the focus. For each window the
// cases change one of them at a time: right cell with focus, wrong cell with focus, right cell
// while an edit box has the focus. The line with "P" then adds a third condition.
TEST_F(KitFormsTest, PickIsOnOnlyWhileTheItemCellOfAPresetLineOrTheDefaultCellOfATemplateLineHasTheFocus)
{
    const QString a = makeItem("P-A", itProduct), b = makeItem("P-B", itLabour);
    // makeItem() gives class CPT, the class the template line already has. With LAB on this item
    // it shows whether picking it changes the line's class.
    con().execute(QStringLiteral("UPDATE ITEM SET CLASS = 'LAB' WHERE ITEM = :I"), {{"I", b}});
    TfrmItemPresets presets(*sys);
    const TPresetLine pl = presetWithLine(presets, QStringLiteral("Picked"), a, 2.0);
    activate(presets);
    struct Case {
        const char *what;
        QString column;
        bool gridFocus;
        bool pickOn;
    };
    const QString itemTitle = LoadZarnResString(3008);
    for (const Case &c : {Case{"item cell, grid focused", itemTitle, true, true},
                          Case{"quantity cell, grid focused", LoadZarnResString(3038), true, false},
                          Case{"item cell, focus on the description", itemTitle, false, false}}) {
        // The cell is set before the focus is placed, so in the third case the item cell is still
        // the current one and the missing focus alone must turn Pick off.
        presets.gridLines->setCurrentIndex(presets.gridLines->model()->index(0, column(presets.gridLines, c.column)));
        if (c.gridFocus)
            presets.gridLines->setFocus();
        else
            presets.edDescription->setFocus();
        // Focus changes are delivered as events; the button's state is read after they have been
        // handled.
        QApplication::processEvents();
        EXPECT_EQ(presets.bbnPick->isEnabled(), c.pickOn) << c.what;
    }
    // What Pick brings becomes the line's item with its description; the
    // line keeps its quantity.
    presets.gridLines->setFocus();
    // The number is given in small letters and without padding, as a clerk might type it. The line
    // must hold the item's own form of it, P-B.
    ASSERT_TRUE(presets.PickLineItem(QStringLiteral("p-b")));
    EXPECT_EQ(cell(presets.gridLines, 0, itemTitle), QStringLiteral("P-B"));
    EXPECT_EQ(cell(presets.gridLines, 0, LoadZarnResString(3037)), QStringLiteral("Part P-B"));
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT Qty FROM PresetDetails WHERE LineID = :L"), {{"L", pl.lineId}}).toDouble(), 2.0);
    // An item the line may not have is refused and shown; the line stays.
    const QString roll = makeItem("P-ROLL", itRollStock);
    prompter->addAnswers({QStringLiteral("ok")});
    // runGuarded() turns the refusal into a shown message and answers false, as an event handler
    // of the window would. The queued ok closes that message.
    EXPECT_FALSE(ui::runGuarded([&] { presets.PickLineItem(roll); }));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("6310")});
    EXPECT_EQ(cell(presets.gridLines, 0, itemTitle), QStringLiteral("P-B"));

    TfrmInvTemplateControls dlg(sys->MainCon());
    TInvTemplateLine tl, byPick;
    // a is a product, which a template line may have as its default although the kit lines refuse
    // one. Row 0 holds it, and row 1 is the line with "P".
    templateWithTwoLines(dlg, QStringLiteral("Picked template"), a, tl, byPick);
    activate(dlg);
    const QString defaultTitle = LoadZarnResString(3093);
    for (const Case &c : {Case{"default cell of a line without P", defaultTitle, true, true},
                          Case{"description cell", QStringLiteral("Description"), true, false},
                          Case{"default cell, focus on the name", defaultTitle, false, false}}) {
        dlg.gridLines->setCurrentIndex(dlg.gridLines->model()->index(0, column(dlg.gridLines, c.column)));
        if (c.gridFocus)
            dlg.gridLines->setFocus();
        else
            dlg.edDescription->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(dlg.bbnPick->isEnabled(), c.pickOn) << c.what;
    }
    dlg.gridLines->setFocus();
    // The same column that turned Pick on in row 0. Only the line differs, so the "P" must be the
    // reason that the button is off and that PickLineDefault() answers false.
    dlg.gridLines->setCurrentIndex(dlg.gridLines->model()->index(1, column(dlg.gridLines, defaultTitle)));
    QApplication::processEvents();
    EXPECT_FALSE(dlg.bbnPick->isEnabled()) << "a line with P picks its item at the sale";
    EXPECT_FALSE(dlg.PickLineDefault(b));
    // The first line takes the picked item and the item's class.
    dlg.gridLines->setCurrentIndex(dlg.gridLines->model()->index(0, column(dlg.gridLines, defaultTitle)));
    // The item brings its class along: the line goes from CPT to LAB. Without that the line would
    // name an item of one class and keep the class of another.
    ASSERT_TRUE(dlg.PickLineDefault(b.trimmed()));
    EXPECT_EQ(cell(dlg.gridLines, 0, defaultTitle), QStringLiteral("P-B"));
    EXPECT_EQ(cell(dlg.gridLines, 0, QStringLiteral("Class")), QStringLiteral("LAB"));
    // A blank on "P" turns it over: on, the class is next and Pick goes off;
    // off again without a default item, 6009 says the item is missing.
    dlg.gridLines->setCurrentIndex(dlg.gridLines->model()->index(0, column(dlg.gridLines, LoadZarnResString(3095))));
    QTest::keyClick(dlg.gridLines, Qt::Key_Space);
    // The flag is read from the table, as the key press stores the line at once and does not wait
    // for the row to be left.
    EXPECT_TRUE(con().scalar(QStringLiteral("SELECT USEPICK FROM InvTempD WHERE DK = :D"), {{"D", tl.dk}}).toBool());
    EXPECT_EQ(dlg.gridLines->currentIndex().column(), column(dlg.gridLines, QStringLiteral("Class")));
    EXPECT_FALSE(dlg.bbnPick->isEnabled());
    // Row 1 has had "P" from the start and so has no default item to fall back on. Turning the
    // flag off is refused, and the table must still hold it as on.
    dlg.gridLines->setCurrentIndex(dlg.gridLines->model()->index(1, column(dlg.gridLines, LoadZarnResString(3095))));
    prompter->addAnswers({QStringLiteral("ok")});
    QTest::keyClick(dlg.gridLines, Qt::Key_Space);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("6009")});
    EXPECT_TRUE(con().scalar(QStringLiteral("SELECT USEPICK FROM InvTempD WHERE DK = :D"), {{"D", byPick.dk}}).toBool());
    save(dlg, "InvTemplatePick.png");
}

// Walks each grid one Enter at a time. Every step sets its own starting cell, so a wrong move in
// one step does not carry over into the next.
TEST_F(KitFormsTest, EnterMovesAlongTheLineGridsColumnsAndOnTheLastColumnOpensANewLine)
{
    // row and toRow stay 0 for grids with one line. The template's steps set them to show that
    // Enter on the last column goes to the next line where there is one, and opens a new line only
    // behind the last.
    struct Step {
        QString from, to; // column titles; an empty `to`: a new line is opened
        int row = 0, toRow = 0;
    };
    // Enter from each column, as a user presses it on the grid.
    const auto walk = [&](ui::DBGrid *g, const char *window, const QList<Step> &steps) {
        for (const Step &s : steps) {
            g->setFocus();
            g->setCurrentIndex(g->model()->index(s.row, column(g, s.from)));
            // Rows count from 0, so this number is also the row index a newly opened line must
            // have.
            const int rows = g->model()->rowCount();
            QTest::keyClick(g, Qt::Key_Return);
            if (s.to.isEmpty()) {
                // A new empty row at the grid's end, its first cell in edit;
                // Escape drops it again.
                EXPECT_EQ(g->model()->rowCount(), rows + 1) << window << ": no new row from " << s.from.toStdString();
                EXPECT_EQ(g->currentIndex().row(), rows) << window << ": from " << s.from.toStdString();
                // The cell editor is a child of the viewport, found by its object name. QPointer
                // turns null if the grid deletes it on closing, so it can be looked at afterwards
                // without a dangling pointer.
                QPointer<QLineEdit> editor = g->viewport()->findChild<QLineEdit *>(QStringLiteral("edCell"));
                // The fatal check leaves this lambda and not the test, so a failure in one window
                // still lets the walk through the next one run.
                ASSERT_TRUE(editor && editor->isVisible()) << window << ": from " << s.from.toStdString();
                EXPECT_TRUE(editor->text().isEmpty()) << window;
                // Takes the empty row away before the next step, which counts the rows again and
                // expects the grid as it was.
                QTest::keyClick(editor, Qt::Key_Escape);
                QApplication::processEvents();
                EXPECT_EQ(g->model()->rowCount(), rows) << window << ": Escape drops the new row";
                EXPECT_TRUE(shown().isEmpty()) << window;
            } else {
                EXPECT_EQ(g->currentIndex().column(), column(g, s.to)) << window << ": from " << s.from.toStdString();
                EXPECT_EQ(g->currentIndex().row(), s.toRow) << window << ": from " << s.from.toStdString();
            }
        }
    };
    const QString itemT = LoadZarnResString(3008), descT = LoadZarnResString(3037), unitT = LoadZarnResString(3143),
                  qtyT = LoadZarnResString(3038), i = QStringLiteral("I"), q = QStringLiteral("Q");
    // column() matches this empty title with the untitled picture column, so the type cell can
    // stand in the tables of steps like the others.
    const QString typeT; // the item type's picture column has no title
    const QString lab = makeItem("E-LAB", itLabour);

    TfrmEditKits kits(*sys);
    kitWithLine(kits, lab, 1.0);
    activate(kits);
    // The kit's way goes from item over quantity and "I" to "Q", passing over the cells that come
    // from the item. Enter on description, unit or type therefore counts as the end of the line
    // and opens a new one, whereas the preset's way includes description and unit.
    walk(kits.gridLines, "kit",
         {{itemT, qtyT}, {qtyT, i}, {i, q}, {q, QString()}, {descT, QString()}, {unitT, QString()}, {typeT, QString()}});

    TfrmItemPresets presets(*sys);
    presetWithLine(presets, QStringLiteral("Entered"), lab, 1.0);
    activate(presets);
    walk(presets.gridLines, "preset",
         {{itemT, descT}, {typeT, descT}, {descT, unitT}, {unitT, qtyT}, {qtyT, i}, {i, q}, {q, QString()}});

    TfrmInvTemplateControls dlg(sys->MainCon());
    dlg.Add();
    dlg.edDescription->setText(QStringLiteral("Entered template"));
    emit dlg.edDescription->textEdited(dlg.edDescription->text());
    ASSERT_TRUE(dlg.PostTemplate());
    // Two lines are needed here, to have both a class cell with a line below it and one without.
    for (const char *d : {"One", "Two"}) {
        TInvTemplateLine tl;
        tl.key = dlg.currentTemplate();
        tl.desc = QLatin1String(d);
        tl.usePick = true;
        tl.cls = QStringLiteral("CPT");
        StoreInvTemplateLine(con(), tl);
    }
    dlg.RefreshLines();
    activate(dlg);
    const QString p = LoadZarnResString(3095), def = LoadZarnResString(3093), desc = QStringLiteral("Description"),
                  cls = QStringLiteral("Class");
    // Enter on Class in row 0 goes to Description in row 1; from row 1 it opens a third row. Enter
    // on "P" moves on without turning the flag over, which the blank does.
    walk(dlg.gridLines, "template",
         {{desc, p}, {p, def}, {def, cls}, {cls, desc, 0, 1}, {cls, QString(), 1, 1}});
}

// Drives one table of edits through the three windows by real keys: the first key opens the cell,
// the rest are typed, and Enter or Tab leaves it. After each edit the message, the editor, the
// shown cell and the stored column are checked, so a cell that only looks right does not pass.
TEST_F(KitFormsTest, TypingIntoALineCellStoresTheLineWhenTheCellIsLeftAndARefusedCellKeepsItsEditorAndSaysWhy)
{
    const QString itemT = LoadZarnResString(3008), descT = LoadZarnResString(3037), qtyT = LoadZarnResString(3038),
                  unitT = LoadZarnResString(3143), defT = LoadZarnResString(3093), tdescT = QStringLiteral("Description"),
                  clsT = QStringLiteral("Class");
    const QString lab = makeItem("C-LAB", itLabour), stock = makeItem("C-STK", itStockItem),
                  product = makeItem("C-PROD", itProduct), roll = makeItem("C-ROLL", itRollStock);
    con().execute(QStringLiteral("UPDATE ITEM SET CLASS = 'LAB' WHERE ITEM = :I"), {{"I", lab}});

    TfrmEditKits kits(*sys);
    TfrmItemPresets presets(*sys);
    TfrmInvTemplateControls dlg(sys->MainCon());
    // The template starts with a product as its default and the kit and preset lines with the
    // labour item, so the first case for each window changes the stored item visibly.
    const auto [kl, pl, tl, byPick] = linesOfEach(kits, presets, dlg, QStringLiteral("Typed"), lab, product);

    const QString kitSql = QStringLiteral("SELECT %1 FROM KITS WHERE ID = :I");
    const QString presetSql = QStringLiteral("SELECT %1 FROM PresetDetails WHERE LineID = :I");
    const QString templateSql = QStringLiteral("SELECT %1 FROM InvTempD WHERE DK = :I");
    struct Case {
        const char *what;
        QWidget *window;
        ui::DBGrid *grid;
        int row;
        QString column, typed;
        Qt::Key leaveBy;
        QString refusal;              // the message shown; empty when taken
        QString cellColumn, cellText; // a cell read back afterwards
        QString sql;                  // the stored column, read back
        QVariant id, stored;
        QString movedTo;              // where Enter goes once the cell is taken
    };
    // The order of the cases counts, as each works on the line the earlier ones left. The kit line
    // takes C-STK first, so the refused product must leave C-STK behind; likewise quantity 2 is
    // stored before 0 and "x" are refused, and both must leave 2.00.
    const QList<Case> cases{
        {"kit item: taken with its description", &kits, kits.gridLines, 0, itemT, QStringLiteral("c-stk"), Qt::Key_Return,
         {}, descT, QStringLiteral("Part C-STK"), kitSql.arg(QStringLiteral("ITEM")), kl.id, stock, qtyT},
        {"kit item: a product is refused", &kits, kits.gridLines, 0, itemT, QStringLiteral("c-prod"), Qt::Key_Return,
         QStringLiteral("6310"), itemT, QStringLiteral("C-STK"), kitSql.arg(QStringLiteral("ITEM")), kl.id, stock, {}},
        {"kit quantity: taken", &kits, kits.gridLines, 0, qtyT, QStringLiteral("2"), Qt::Key_Return, {}, qtyT,
         QStringLiteral("2.00"), kitSql.arg(QStringLiteral("Qty")), kl.id, 2.0, QStringLiteral("I")},
        {"kit quantity: 0 is refused", &kits, kits.gridLines, 0, qtyT, QStringLiteral("0"), Qt::Key_Return,
         QStringLiteral("6013"), qtyT, QStringLiteral("2.00"), kitSql.arg(QStringLiteral("Qty")), kl.id, 2.0, {}},
        {"kit quantity: no number is refused", &kits, kits.gridLines, 0, qtyT, QStringLiteral("x"), Qt::Key_Tab,
         QStringLiteral("6097"), qtyT, QStringLiteral("2.00"), kitSql.arg(QStringLiteral("Qty")), kl.id, 2.0, {}},
        {"kit description: taken on Tab", &kits, kits.gridLines, 0, descT, QStringLiteral("Stair fitting"), Qt::Key_Tab,
         {}, descT, QStringLiteral("Stair fitting"), kitSql.arg(QStringLiteral("Descript")), kl.id,
         QStringLiteral("Stair fitting"), {}},
        {"preset item: taken with its description", &presets, presets.gridLines, 0, itemT, QStringLiteral("c-stk"),
         Qt::Key_Return, {}, descT, QStringLiteral("Part C-STK"), presetSql.arg(QStringLiteral("Item")), pl.lineId, stock,
         descT},
        {"preset item: a roll is refused", &presets, presets.gridLines, 0, itemT, QStringLiteral("c-roll"), Qt::Key_Return,
         QStringLiteral("6310"), itemT, QStringLiteral("C-STK"), presetSql.arg(QStringLiteral("Item")), pl.lineId, stock, {}},
        {"preset quantity: 1.236 is stored as 1.24", &presets, presets.gridLines, 0, qtyT, QStringLiteral("1.236"),
         Qt::Key_Return, {}, qtyT, QString(), presetSql.arg(QStringLiteral("Qty")), pl.lineId, 1.24, QStringLiteral("I")},
        {"preset quantity: no number is refused", &presets, presets.gridLines, 0, qtyT, QStringLiteral("abc"),
         Qt::Key_Return, QStringLiteral("6097"), itemT, QStringLiteral("C-STK"), presetSql.arg(QStringLiteral("Qty")),
         pl.lineId, 1.24, {}},
        {"preset description: taken", &presets, presets.gridLines, 0, descT, QStringLiteral("Runner"), Qt::Key_Return, {},
         descT, QStringLiteral("Runner"), presetSql.arg(QStringLiteral("Descript")), pl.lineId, QStringLiteral("Runner"),
         unitT},
        {"template default: taken with the item's class", &dlg, dlg.gridLines, 0, defT, QStringLiteral("c-lab"),
         Qt::Key_Return, {}, clsT, QStringLiteral("LAB"), templateSql.arg(QStringLiteral("[DEFAULT]")), tl.dk, lab, clsT},
        {"template default: a roll is refused", &dlg, dlg.gridLines, 0, defT, QStringLiteral("c-roll"), Qt::Key_Return,
         QStringLiteral("6104"), defT, QStringLiteral("C-LAB"), templateSql.arg(QStringLiteral("[DEFAULT]")), tl.dk, lab, {}},
        {"template description: taken", &dlg, dlg.gridLines, 0, tdescT, QStringLiteral("Fitted stairs"), Qt::Key_Return,
         {}, tdescT, QStringLiteral("Fitted stairs"), templateSql.arg(QStringLiteral("[DESC]")), tl.dk,
         QStringLiteral("Fitted stairs"), LoadZarnResString(3095)},
    };
    // A refused case has to end with its editor closed, or the next case would type into the old
    // one.
    for (const Case &c : cases) {
        activate(*c.window);
        c.grid->setFocus();
        c.grid->setCurrentIndex(c.grid->model()->index(c.row, column(c.grid, c.column)));
        // The first key opens the editor over the cell; the rest go into it.
        QTest::keyClick(c.grid, c.typed.at(0).toLatin1());
        QPointer<QLineEdit> editor = c.grid->viewport()->findChild<QLineEdit *>(QStringLiteral("edCell"));
        ASSERT_TRUE(editor) << c.what;
        QTest::keyClicks(editor, c.typed.mid(1));
        // An answer is queued only where a message is due. One queued for nothing would stay
        // behind and be given to a question in a later case.
        if (!c.refusal.isEmpty())
            prompter->addAnswers({QStringLiteral("ok")});
        // Enter or Tab leaves the cell, which is the moment the line is checked and stored.
        QTest::keyClick(editor, c.leaveBy);
        QApplication::processEvents();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(shown().isEmpty()) << c.what;
            // The grid may delete the editor or merely hide it; either counts as closed, so both
            // are allowed for.
            EXPECT_TRUE(!editor || !editor->isVisible()) << c.what << ": the editor is closed";
            if (!c.movedTo.isEmpty()) {
                EXPECT_EQ(c.grid->currentIndex().column(), column(c.grid, c.movedTo)) << c.what;
            }
        } else {
            EXPECT_EQ(shown(), QStringList{c.refusal}) << c.what;
            ASSERT_TRUE(editor && editor->isVisible()) << c.what << ": the editor stays";
            // The text is still as typed, not turned to capitals and not replaced by the old
            // value, so the clerk can correct it in place.
            EXPECT_EQ(editor->text(), c.typed) << c.what;
            QTest::keyClick(editor, Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_TRUE(!editor || !editor->isVisible()) << c.what << ": Escape drops the typing";
        }
        // Read after Escape, so for a refused case it shows that the cell went back to the value
        // stored before. Cases without a text to compare, such as the one rounded to 1.24, rely on
        // the stored value below.
        if (!c.cellText.isEmpty()) {
            EXPECT_EQ(cell(c.grid, c.row, c.cellColumn), c.cellText) << c.what;
        }
        const QVariant stored = con().scalar(c.sql, {{"I", c.id}});
        // The expected value's type decides. Decimals such as 1.24 have no exact binary form and
        // are compared within 1e-9; item keys are compared without their padding.
        if (c.stored.typeId() == QMetaType::Double) {
            EXPECT_NEAR(stored.toDouble(), c.stored.toDouble(), 1e-9) << c.what;
        } else {
            EXPECT_EQ(stored.toString().trimmed(), c.stored.toString().trimmed()) << c.what;
        }
    }
    // With "P" the item is picked at the sale: keys on its default cell are
    // ignored and open no editor.
    activate(dlg);
    dlg.gridLines->setFocus();
    // Row 1 is the line with "P". The same cell in row 0 took typing in the cases above, so the
    // flag alone makes the difference.
    dlg.gridLines->setCurrentIndex(dlg.gridLines->model()->index(1, column(dlg.gridLines, defT)));
    QTest::keyClick(dlg.gridLines, 'x');
    EXPECT_EQ(dlg.gridLines->viewport()->findChild<QLineEdit *>(QStringLiteral("edCell")), nullptr);
    EXPECT_EQ(dlg.gridLines->currentIndex().row(), 1);
    EXPECT_TRUE(con().scalar(templateSql.arg(QStringLiteral("[DEFAULT]")), {{"I", byPick.dk}}).toString().trimmed().isEmpty());
    // The lines as typed, looked at.
    save(kits, "KitTypedLine.png");
    save(presets, "PresetTypedLine.png");
    save(dlg, "InvTemplateTypedLine.png");
}

// Types whole new lines. Add opens a row that exists in the grid only; it is stored when the line
// has what its window asks for: the item for a kit, item and quantity for a preset, a default item
// or "P" and a class for a template. Until then the stored count must not move, and afterwards it
// must have risen by one.
TEST_F(KitFormsTest, ANewLineIsTypedIntoAnEmptyRowAtTheGridsEndStoredOnceWholeARefusedCellSaysWhyAndEscapeDropsTheRow)
{
    const QString itemT = LoadZarnResString(3008), descT = LoadZarnResString(3037), qtyT = LoadZarnResString(3038),
                  defT = LoadZarnResString(3093), pT = LoadZarnResString(3095), tdescT = QStringLiteral("Description"),
                  clsT = QStringLiteral("Class");
    const QString lab = makeItem("N-LAB", itLabour), stock = makeItem("N-STK", itStockItem),
                  product = makeItem("N-PROD", itProduct), roll = makeItem("N-ROLL", itRollStock);
    con().execute(QStringLiteral("UPDATE ITEM SET CLASS = 'LAB' WHERE ITEM = :I"), {{"I", lab}});

    TfrmEditKits kits(*sys);
    kits.Add();
    fillKit(kits);
    ASSERT_TRUE(kits.PostKit()) << shown().join(QLatin1Char('|')).toStdString();
    kits.pages->setCurrentIndex(2);
    TfrmItemPresets presets(*sys);
    // The preset starts with one stored line, so the typed one must get ListOrder 2. The kit and
    // the template start with none.
    presetWithLine(presets, QStringLiteral("Typed new"), lab, 1.0);
    TfrmInvTemplateControls dlg(sys->MainCon());
    dlg.Add();
    dlg.edDescription->setText(QStringLiteral("Typed new template"));
    emit dlg.edDescription->textEdited(dlg.edDescription->text());
    ASSERT_TRUE(dlg.PostTemplate());

    // From here on the local name key hides the fixture's key() helper, so item keys in this test
    // come from what makeItem() returned.
    const QVariant kitNo = kits.currentKit(), presetId = presets.currentPreset(), key = dlg.currentTemplate();
    const QString kitRows = QStringLiteral("SELECT COUNT(*) FROM KITS WHERE KITNO = :I");
    const QString presetRows = QStringLiteral("SELECT COUNT(*) FROM PresetDetails WHERE PresetID = :I");
    const QString templateRows = QStringLiteral("SELECT COUNT(*) FROM InvTempD WHERE [KEY] = :I");
    // One cell's worth of typing. After a refusal the next entry goes into the same editor, which
    // is how a case shows a wrong value being corrected.
    struct Typing {
        QString column; // empty: the cell Add or the last Enter left the grid on
        QString typed;  // "" with key Space: the key alone, on the grid
        Qt::Key leaveBy = Qt::Key_Return;
        QString refusal; // the message shown; the editor then stays and is typed again
    };
    // countSql and storedSql are asked with the owner, not with the line, because the new line's
    // key is not known here. storedSql sorts the newest line first, and con().row() reads that
    // one.
    struct Case {
        const char *what;
        QWidget *window;
        ui::DBGrid *grid;
        QPushButton *add;
        QList<Typing> typing;
        bool escapeAtEnd;                         // Escape drops the row instead of storing it
        QString countSql;                         // the window's stored lines
        QVariant owner;
        QList<std::pair<QString, QString>> cells; // the new row's cells afterwards (stored or dropped: none)
        QString storedSql;                        // the stored line, read back by its owner
        QVariantList stored;
    };
    // Cases for the same window share its kit, preset or template, so lines pile up; each case
    // therefore measures from the counts taken at its start. The preset's case traced: N-STK waits
    // unstored, "abc" is refused with 6097, and 3 then stores item, text and quantity together.
    const QList<Case> cases{
        {"kit: a product refused, then a stock item stored with quantity 1 and its description",
         &kits, kits.gridLines, kits.bbnAdd,
         {{{}, QStringLiteral("n-prod"), Qt::Key_Return, QStringLiteral("6310")}, {{}, QStringLiteral("n-stk"), Qt::Key_Return, {}}},
         false, kitRows, kitNo,
         {{itemT, QStringLiteral("N-STK")}, {descT, QStringLiteral("Part N-STK")}, {qtyT, QStringLiteral("1.00")}},
         QStringLiteral("SELECT ITEM, Qty, Descript, PickItem FROM KITS WHERE KITNO = :I ORDER BY ID DESC"),
         {stock, 1.0, QStringLiteral("Part N-STK"), false}},
        {"kit: Escape on the typed row drops it", &kits, kits.gridLines, kits.bbnAdd,
         {{{}, QStringLiteral("n-lab"), Qt::Key_Escape, {}}}, true, kitRows, kitNo, {}, {}, {}},
        {"preset: the item waits for its quantity; no number refused, then 3 stores it", &presets, presets.gridLines,
         presets.bbnAdd,
         {{{}, QStringLiteral("n-stk"), Qt::Key_Return, {}},
          {qtyT, QStringLiteral("abc"), Qt::Key_Return, QStringLiteral("6097")},
          {qtyT, QStringLiteral("3"), Qt::Key_Return, {}}},
         false, presetRows, presetId,
         {{itemT, QStringLiteral("N-STK")}, {descT, QStringLiteral("Part N-STK")}, {qtyT, QStringLiteral("3.00")}},
         QStringLiteral("SELECT Item, Qty, Descript, ListOrder FROM PresetDetails WHERE PresetID = :I ORDER BY ListOrder DESC"),
         {stock, 3.0, QStringLiteral("Part N-STK"), 2}},
        {"preset: Escape after the item drops the row", &presets, presets.gridLines, presets.bbnAdd,
         {{{}, QStringLiteral("n-stk"), Qt::Key_Return, {}}}, true, presetRows, presetId, {}, {}, {}},
        {"template: a roll refused as default, the labour item then stored with its class", &dlg, dlg.gridLines, dlg.bbnAdd,
         {{{}, QStringLiteral("Hall"), Qt::Key_Return, {}},
          {defT, QStringLiteral("n-roll"), Qt::Key_Return, QStringLiteral("6104")},
          {defT, QStringLiteral("n-lab"), Qt::Key_Return, {}}},
         false, templateRows, key,
         {{tdescT, QStringLiteral("Hall")}, {defT, QStringLiteral("N-LAB")}, {clsT, QStringLiteral("LAB")}},
         QStringLiteral("SELECT [DESC], [DEFAULT], CLASS, USEPICK FROM InvTempD WHERE [KEY] = :I ORDER BY DK DESC"),
         {QStringLiteral("Hall"), lab, QStringLiteral("LAB"), false}},
        {"template: \"P\" then the class chosen in its cell stores the line", &dlg, dlg.gridLines, dlg.bbnAdd,
         {{{}, QStringLiteral("Chosen at the sale"), Qt::Key_Return, {}}, {pT, QString(), Qt::Key_Space, {}}, {clsT, QStringLiteral("u"), Qt::Key_Tab, {}}},
         false, templateRows, key,
         {{tdescT, QStringLiteral("Chosen at the sale")}, {defT, QString()}, {clsT, QStringLiteral("UND")}},
         QStringLiteral("SELECT [DESC], [DEFAULT], CLASS, USEPICK FROM InvTempD WHERE [KEY] = :I ORDER BY DK DESC"),
         {QStringLiteral("Chosen at the sale"), QString(), QStringLiteral("UND"), true}},
        {"template: Escape after the description drops the row", &dlg, dlg.gridLines, dlg.bbnAdd,
         {{{}, QStringLiteral("Porch"), Qt::Key_Return, {}}}, true, templateRows, key, {}, {}, {}},
    };
    for (const Case &c : cases) {
        activate(*c.window);
        const int before = con().scalar(c.countSql, {{"I", c.owner}}).toInt();
        // The old row count is also the index of the row Add opens: with one line there, the new
        // one is row 1. The checks below use it in both senses.
        const int rows = c.grid->model()->rowCount();
        c.add->click();
        QApplication::processEvents();
        // The new row is the grid's last, its first cell in edit; no dialog.
        EXPECT_EQ(c.grid->model()->rowCount(), rows + 1) << c.what;
        EXPECT_EQ(c.grid->currentIndex().row(), rows) << c.what;
        // Lines are typed in the grid; a modal window at this point would mean that Add had opened
        // a line dialog instead.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
        // Add leaves the new row's first cell in edit, so the first text goes into that editor
        // whole. Later cells may first have to be opened by a key.
        bool first = true;
        for (const Typing &t : c.typing) {
            if (!t.column.isEmpty())
                c.grid->setCurrentIndex(c.grid->model()->index(c.grid->model()->rowCount() - 1, column(c.grid, t.column)));
            // For a flag cell the key is the whole input: Space on "P" turns it on, and no editor
            // is looked for.
            if (t.typed.isEmpty()) {
                QTest::keyClick(c.grid, t.leaveBy);
                QApplication::processEvents();
                continue;
            }
            // Looked up as a plain widget because the class cell's editor is a combo box while the
            // others are line edits.
            QPointer<QWidget> editor = c.grid->viewport()->findChild<QWidget *>(QStringLiteral("edCell"));
            if (!first || !editor) {
                // A cell not yet in edit opens by its first key.
                if (!editor || !editor->isVisible())
                    QTest::keyClick(c.grid, t.typed.at(0).toLatin1());
                editor = c.grid->viewport()->findChild<QWidget *>(QStringLiteral("edCell"));
                ASSERT_TRUE(editor) << c.what << ": " << t.typed.toStdString();
                // If the first key has just opened the cell, it is already in the text: "abc" has
                // its a, and mid(1) adds "bc". If the editor was still open, emptied after a
                // refusal, no key was sent and the whole text is typed. A combo box fails the cast
                // and gets no more keys, as its first key made the choice.
                if (auto *edit = qobject_cast<QLineEdit *>(editor.data()))
                    QTest::keyClicks(edit, t.typed.mid(edit->text().isEmpty() ? 0 : 1));
            } else {
                QTest::keyClicks(editor, t.typed);
            }
            first = false;
            if (!t.refusal.isEmpty())
                prompter->addAnswers({QStringLiteral("ok")});
            QTest::keyClick(editor, t.leaveBy);
            // Storing, moving on and closing the editor may finish in queued events, so these are
            // run before anything is checked.
            QApplication::processEvents();
            if (t.leaveBy == Qt::Key_Escape) {
                // Escape in the new row's editor drops the typing and the row.
                EXPECT_EQ(c.grid->model()->rowCount(), rows) << c.what << ": the row is dropped";
                EXPECT_TRUE(!editor || !editor->isVisible()) << c.what;
            }
            if (t.refusal.isEmpty()) {
                EXPECT_TRUE(shown().isEmpty()) << c.what << ": " << t.typed.toStdString();
            } else {
                EXPECT_EQ(shown(), QStringList{t.refusal}) << c.what;
                // Asserted, since the editor is used again in the next lines and by the corrected
                // text that follows in the case.
                ASSERT_TRUE(editor && editor->isVisible()) << c.what << ": the editor stays";
                if (auto *edit = qobject_cast<QLineEdit *>(editor.data())) {
                    EXPECT_EQ(edit->text(), t.typed) << c.what;
                    // Emptied so that the next entry replaces the refused text; the branch above
                    // sees the empty editor and types its text from the first character.
                    edit->clear();
                }
                // A refused cell must not let half a line through: the stored count is still the
                // old one while the row waits in the grid.
                EXPECT_EQ(con().scalar(c.countSql, {{"I", c.owner}}).toInt(), before) << c.what << ": nothing stored";
                EXPECT_EQ(c.grid->model()->rowCount(), rows + 1) << c.what << ": the new row stays";
            }
        }
        if (c.escapeAtEnd) {
            // Still only typed: nothing is stored; Escape on the grid drops a
            // row still shown.
            EXPECT_EQ(con().scalar(c.countSql, {{"I", c.owner}}).toInt(), before) << c.what;
            // Escape is tested in two places. The kit's case presses it in the open editor, and
            // the row is gone already. The others left the cell by Enter, so the row stands there
            // unstored and needs an Escape on the grid itself.
            if (c.typing.last().leaveBy != Qt::Key_Escape) {
                EXPECT_EQ(c.grid->model()->rowCount(), rows + 1) << c.what;
                // An empty column stands for the cell Add opens, the description for a template
                // and the item otherwise. An item is shown in capitals, "n-stk" as N-STK, while a
                // description such as "Porch" stays as typed, hence the two expected texts.
                EXPECT_EQ(cell(c.grid, rows, c.typing.last().column.isEmpty() ? (c.window == &dlg ? tdescT : itemT)
                                                                              : c.typing.last().column),
                          c.window == &dlg ? c.typing.last().typed : c.typing.last().typed.toUpper())
                    << c.what << ": the row shows what was typed";
                save(*c.window, c.window == &dlg ? "InvTemplateNewRowTyped.png" : "PresetNewRowTyped.png");
                c.grid->setFocus();
                QTest::keyClick(c.grid, Qt::Key_Escape);
                QApplication::processEvents();
            }
            EXPECT_EQ(c.grid->model()->rowCount(), rows) << c.what << ": the row is dropped";
            EXPECT_EQ(con().scalar(c.countSql, {{"I", c.owner}}).toInt(), before) << c.what;
            EXPECT_TRUE(shown().isEmpty()) << c.what;
            continue;
        }
        EXPECT_EQ(con().scalar(c.countSql, {{"I", c.owner}}).toInt(), before + 1) << c.what << ": stored once";
        // One row more than before: the typed row has become the stored one. Two more would mean
        // that the typed copy had been left beside it.
        EXPECT_EQ(c.grid->model()->rowCount(), rows + 1) << c.what << ": no row left to type";
        for (const auto &[col, text] : c.cells)
            EXPECT_EQ(cell(c.grid, rows, col), text) << c.what << ": " << col.toStdString();
        const QVariantList got = con().row(c.storedSql, {{"I", c.owner}});
        ASSERT_EQ(got.size(), c.stored.size()) << c.what;
        // The stored line is compared column by column, by the type of the expected value:
        // decimals within a tolerance, flags as booleans, texts without padding.
        for (int i = 0; i < got.size(); ++i) {
            if (c.stored[i].typeId() == QMetaType::Double) {
                EXPECT_NEAR(got[i].toDouble(), c.stored[i].toDouble(), 1e-9) << c.what << ": column " << i;
            } else if (c.stored[i].typeId() == QMetaType::Bool) {
                EXPECT_EQ(got[i].toBool(), c.stored[i].toBool()) << c.what << ": column " << i;
            } else {
                EXPECT_EQ(got[i].toString().trimmed(), c.stored[i].toString().trimmed()) << c.what << ": column " << i;
            }
        }
    }
    // Leaving the lines with a typed row stores it through the rules: one
    // still without its quantity is refused, naming it, and the page stays.
    activate(presets);
    // No typed row is pending here, so the grid's rows equal the stored lines. The number serves
    // below as the count the table must keep and as the index of the typed row.
    const int presetLines = presets.gridLines->model()->rowCount();
    presets.bbnAdd->click();
    QPointer<QLineEdit> typedItem = presets.gridLines->viewport()->findChild<QLineEdit *>(QStringLiteral("edCell"));
    ASSERT_TRUE(typedItem);
    QTest::keyClicks(typedItem, QStringLiteral("n-lab"));
    QTest::keyClick(typedItem, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(shown().isEmpty());
    prompter->addAnswers({QStringLiteral("ok")});
    // Turning to the list page is what leaves the lines. The typed row is tried for storing, the
    // missing quantity is reported with 6009, and the window goes back to page 1 with the row
    // still there, so that nothing typed is lost unnoticed.
    presets.pages->setCurrentIndex(0);
    QApplication::processEvents();
    const QStringList refused = shown();
    ASSERT_EQ(refused, QStringList{QStringLiteral("6009")});
    EXPECT_TRUE(prompter->records().isEmpty());
    EXPECT_EQ(presets.pages->currentIndex(), 1);
    EXPECT_EQ(presets.gridLines->model()->rowCount(), presetLines + 1);
    EXPECT_EQ(con().scalar(presetRows, {{"I", presetId}}).toInt(), presetLines);
    presets.gridLines->setFocus();
    // The refusal may have left the grid on another cell, so the typed row is made current before
    // Escape is sent to it.
    presets.gridLines->setCurrentIndex(presets.gridLines->model()->index(presetLines, column(presets.gridLines, itemT)));
    QTest::keyClick(presets.gridLines, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(presets.gridLines->model()->rowCount(), presetLines);
    // The same move as before now goes through without a message, as there is no typed row left to
    // store.
    presets.pages->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(presets.pages->currentIndex(), 0);

    // The template's class cell is a choice from the item classes: on a
    // stored line the key chooses the first class it starts, Enter stores it.
    activate(dlg);
    // The last line is the one typed above with "P" and class UND, so choosing CPT is a real
    // change.
    const int last = dlg.gridLines->model()->rowCount() - 1;
    dlg.gridLines->setFocus();
    dlg.gridLines->setCurrentIndex(dlg.gridLines->model()->index(last, column(dlg.gridLines, clsT)));
    // This key both opens the combo box and makes the choice: c selects CPT. The number of entries
    // must equal the rows of ITEMCLASS, so the choice is the shop's full list.
    QTest::keyClick(dlg.gridLines, 'c');
    QPointer<QComboBox> choice = dlg.gridLines->viewport()->findChild<QComboBox *>(QStringLiteral("edCell"));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->count(), con().scalar(QStringLiteral("SELECT COUNT(*) FROM ITEMCLASS")).toInt());
    EXPECT_EQ(choice->currentData().toString().trimmed(), QStringLiteral("CPT"));
    save(dlg, "InvTemplateClassChoice.png");
    QTest::keyClick(choice, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(cell(dlg.gridLines, last, clsT), QStringLiteral("CPT"));
    // Enter on the last line's class went on to a new row, its description in edit.
    EXPECT_EQ(dlg.gridLines->model()->rowCount(), last + 2);
    EXPECT_EQ(dlg.gridLines->currentIndex().row(), last + 1);
    QPointer<QLineEdit> next = dlg.gridLines->viewport()->findChild<QLineEdit *>(QStringLiteral("edCell"));
    ASSERT_TRUE(next && next->isVisible());
    QTest::keyClick(next, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(dlg.gridLines->model()->rowCount(), last + 1);
    // The line is found by its template and description, as its key was never handed to the test.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT CLASS FROM InvTempD WHERE [KEY] = :I AND [DESC] = 'Chosen at the sale'"),
                           {{"I", key}})
                  .toString()
                  .trimmed(),
              QStringLiteral("CPT"));
    save(kits, "KitNewTypedLine.png");
    save(presets, "PresetNewTypedLine.png");
    save(dlg, "InvTemplateNewTypedLine.png");
}

// The kit is new and its vendor box empty, so the 2001 found there at the end can have come only
// from the pick. The focus is set first because Pick is on for a box that has something to pick.
TEST_F(KitFormsTest, ADoubleClickOnTheKitsVendorBoxOpensTheVendorPick)
{
    TfrmEditKits form(*sys);
    form.Add();
    activate(form);
    form.edVendor->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(form.bbnPick->isEnabled());
    // The pick is answered by its key; the vendor box takes it.
    prompter->addAnswers({QStringLiteral("pick 2001")});
    QTest::mouseDClick(form.edVendor, Qt::LeftButton);
    EXPECT_EQ(form.edVendor->text(), QStringLiteral("2001"));
    EXPECT_TRUE(shown().isEmpty());
}

// Pick List (while the item cell has the focus) or a double click on a
// line's item cell opens the item pick, and the item chosen is stored as a
// typed one is, bringing its description or class; a double click on the
// description asks nothing and opens no line dialog, and the line stays.
TEST_F(KitFormsTest, PickOrADoubleClickOnALinesItemCellPicksItsItemAndADoubleClickElsewhereOpensNothing)
{
    const QString itemT = LoadZarnResString(3008), descT = LoadZarnResString(3037), defT = LoadZarnResString(3093),
                  tdescT = QStringLiteral("Description"), clsT = QStringLiteral("Class");
    const QString lab = makeItem("D-LAB", itLabour), stock = makeItem("D-STK", itStockItem),
                  other = makeItem("D-NON", itNonInventory);
    // The item pick serves the logged-on user, finding an item by its place
    // in the tree of categories, classes and families.
    for (const QString &i : {lab, stock, other})
        con().execute(QStringLiteral("UPDATE ITEM SET Category = 'FLR', SUBCLASS = 'WOL', SORTKEY = 'DBL', "
                                     "SORTCOLOUR = 'ANY' WHERE ITEM = :I"),
                      {{"I", i}});
    // The current user is set for the whole process, not for a window. Putting it back in a
    // destructor makes sure that later tests do not run with this user, even when an ASSERT leaves
    // the test early.
    struct LoggedOn {
        LoggedOn() { SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')}); }
        ~LoggedOn() { SetCurrentModuleUser({}); }
    } loggedOn;
    // The two items picked for the template line get different classes, LAB for D-STK and CPT for
    // D-NON, so each pick must change the class as well as the item.
    con().execute(QStringLiteral("UPDATE ITEM SET CLASS = 'LAB' WHERE ITEM = :I"), {{"I", stock}});

    TfrmEditKits kits(*sys);
    TfrmItemPresets presets(*sys);
    TfrmInvTemplateControls dlg(sys->MainCon());
    const auto [kl, pl, tl, byPick] = linesOfEach(kits, presets, dlg, QStringLiteral("Picked by a click"), lab, lab);

    const QString kitSql = QStringLiteral("SELECT ITEM, Descript FROM KITS WHERE ID = :I");
    const QString presetSql = QStringLiteral("SELECT Item, Descript FROM PresetDetails WHERE LineID = :I");
    const QString templateSql = QStringLiteral("SELECT [DEFAULT], CLASS FROM InvTempD WHERE DK = :I");
    // Reads both columns in one query, so the item and the text or class it brought are compared
    // as a pair. Both are trimmed, as the item is stored in its padded key form.
    const auto stored = [&](const QString &sql, const QVariant &id) {
        db::Query q(sys->MainCon(), sql);
        q.setParam(QStringLiteral("I"), id);
        q.open();
        return QStringList{q.fields().at(0)->value().toString().trimmed(), q.fields().at(1)->value().toString().trimmed()};
    };
    struct Case {
        const char *what;
        QWidget *window;
        ui::DBGrid *grid;
        QPushButton *pick; // null: a double click on the cell
        QString itemColumn, otherColumn, picked;
        QString sql;
        QVariant id;
        QStringList after; // the stored item and description (or class)
    };
    // Each window is driven twice on the same line, by a double click and then by its button, with
    // a different item each time. A second pick that did nothing would leave the first one's
    // values and fail.
    const QList<Case> cases{
        {"kit line, a double click", &kits, kits.gridLines, nullptr, itemT, descT, stock, kitSql, kl.id,
         {QStringLiteral("D-STK"), QStringLiteral("Part D-STK")}},
        {"kit line, Pick List", &kits, kits.gridLines, kits.bbnPick, itemT, descT, other, kitSql, kl.id,
         {QStringLiteral("D-NON"), QStringLiteral("Part D-NON")}},
        {"preset line, a double click", &presets, presets.gridLines, nullptr, itemT, descT, stock, presetSql, pl.lineId,
         {QStringLiteral("D-STK"), QStringLiteral("Part D-STK")}},
        {"preset line, Pick", &presets, presets.gridLines, presets.bbnPick, itemT, descT, other, presetSql, pl.lineId,
         {QStringLiteral("D-NON"), QStringLiteral("Part D-NON")}},
        {"template line, a double click", &dlg, dlg.gridLines, nullptr, defT, tdescT, stock, templateSql, tl.dk,
         {QStringLiteral("D-STK"), QStringLiteral("LAB")}},
        {"template line, Pick", &dlg, dlg.gridLines, dlg.bbnPick, defT, tdescT, other, templateSql, tl.dk,
         {QStringLiteral("D-NON"), QStringLiteral("CPT")}},
    };
    // visualRect() answers in the viewport's coordinates, so the clicks below are sent to the
    // viewport and not to the grid.
    const auto at = [](ui::DBGrid *g, int row, int column) { return g->visualRect(g->model()->index(row, column)).center(); };
    for (const Case &c : cases) {
        activate(*c.window);
        c.grid->setFocus();
        const int itemColumn = column(c.grid, c.itemColumn);
        c.grid->setCurrentIndex(c.grid->model()->index(0, itemColumn));
        QApplication::processEvents();
        prompter->addAnswers({QStringLiteral("pick ") + c.picked.trimmed()});
        if (c.pick) {
            ASSERT_TRUE(c.pick->isEnabled()) << c.what;
            c.pick->click();
        } else {
            QTest::mouseDClick(c.grid->viewport(), Qt::LeftButton, {}, at(c.grid, 0, itemColumn));
        }
        QApplication::processEvents();
        // The queue must be empty: an answer left over would mean that no pick was opened and
        // would be taken by the next case.
        EXPECT_EQ(prompter->remaining(), 0) << c.what << ": the item pick was asked";
        EXPECT_TRUE(shown().isEmpty()) << c.what;
        EXPECT_EQ(stored(c.sql, c.id), c.after) << c.what;
        EXPECT_EQ(cell(c.grid, 0, c.itemColumn), c.after.at(0)) << c.what << ": the grid shows it";
        // Elsewhere a double click asks nothing: a dialog would have taken an
        // answer the prompter does not have.
        const int otherColumn = column(c.grid, c.otherColumn);
        // The cell is made current before the double click, so that the state of Pick can be
        // checked on it first.
        c.grid->setCurrentIndex(c.grid->model()->index(0, otherColumn));
        QApplication::processEvents();
        if (c.pick) {
            EXPECT_FALSE(c.pick->isEnabled()) << c.what << ": Pick is off off the item cell";
        }
        QTest::mouseDClick(c.grid->viewport(), Qt::LeftButton, {}, at(c.grid, 0, otherColumn));
        QApplication::processEvents();
        EXPECT_TRUE(shown().isEmpty()) << c.what;
        EXPECT_TRUE(prompter->records().isEmpty()) << c.what;
        // Compared with the values from the pick just made, so a double click that rewrote the
        // line, even with its old text, would have to leave both columns alike to pass.
        EXPECT_EQ(stored(c.sql, c.id), c.after) << c.what << ": the line stays";
    }
    // A template line with "P" picks its item at the sale: a double click on
    // its default cell asks nothing either.
    activate(dlg);
    const int defColumn = column(dlg.gridLines, defT);
    // Row 1 is the line with "P". No answer is queued, and both the list of questions and the
    // stored default must stay empty.
    QTest::mouseDClick(dlg.gridLines->viewport(), Qt::LeftButton, {}, at(dlg.gridLines, 1, defColumn));
    QApplication::processEvents();
    EXPECT_TRUE(prompter->records().isEmpty());
    EXPECT_TRUE(stored(templateSql, byPick.dk).at(0).isEmpty());
}

// F5 on a line's quantity opens the calculator on the quantity shown, and
// its result is stored as a typed quantity is; F5 on the item cell opens
// nothing.
TEST_F(KitFormsTest, F5OnALinesQuantityOpensTheCalculatorOnItAndItsResultIsStoredAsTyped)
{
    const QString itemT = LoadZarnResString(3008), qtyT = LoadZarnResString(3038);
    const QString lab = makeItem("F-LAB", itLabour);
    TfrmEditKits kits(*sys);
    const TKitLine kl = kitWithLine(kits, lab, 2.0);
    TfrmItemPresets presets(*sys);
    const TPresetLine pl = presetWithLine(presets, QStringLiteral("Calculated"), lab, 2.0);

    QStringList asked;
    QString answer;
    const ui::GridCalculator was = ui::gridCalculator();
    ui::SetGridCalculator([&](const QString &start, bool, QString &result) {
        asked << start;
        result = answer;
        return !answer.isEmpty();
    });
    struct Case {
        const char *what;
        QWidget *window;
        ui::DBGrid *grid;
        QString result; // the calculator's; empty: closed without one
        QString sql;
        QVariant id;
        double stored;
        QString refusal;
    };
    // The kit's cases share one line, so their order matters: 7.5 is stored first and must survive
    // both the closed calculator and the refused 0. The preset shows the rounding to two decimals,
    // 3.456 becoming 3.46.
    const QList<Case> cases{
        {"kit quantity", &kits, kits.gridLines, QStringLiteral("7.5"), QStringLiteral("SELECT Qty FROM KITS WHERE ID = :I"),
         kl.id, 7.5, {}},
        {"kit quantity, calculator closed", &kits, kits.gridLines, QString(),
         QStringLiteral("SELECT Qty FROM KITS WHERE ID = :I"), kl.id, 7.5, {}},
        {"preset quantity, to two decimals", &presets, presets.gridLines, QStringLiteral("3.456"),
         QStringLiteral("SELECT Qty FROM PresetDetails WHERE LineID = :I"), pl.lineId, 3.46, {}},
        {"kit quantity, 0 is refused", &kits, kits.gridLines, QStringLiteral("0"),
         QStringLiteral("SELECT Qty FROM KITS WHERE ID = :I"), kl.id, 7.5, QStringLiteral("6013")},
    };
    for (const Case &c : cases) {
        activate(*c.window);
        c.grid->setFocus();
        c.grid->setCurrentIndex(c.grid->model()->index(0, column(c.grid, qtyT)));
        // Taken before F5, as the calculator has to start from the quantity as it is displayed,
        // "2.00" for the first case.
        const QString shownQty = cell(c.grid, 0, qtyT);
        asked.clear();
        answer = c.result;
        if (!c.refusal.isEmpty())
            prompter->addAnswers({QStringLiteral("ok")});
        QTest::keyClick(c.grid, Qt::Key_F5);
        QApplication::processEvents();
        EXPECT_EQ(asked, QStringList{shownQty}) << c.what;
        EXPECT_EQ(shown(), c.refusal.isEmpty() ? QStringList{} : QStringList{c.refusal}) << c.what;
        EXPECT_NEAR(con().scalar(c.sql, {{"I", c.id}}).toDouble(), c.stored, 1e-9) << c.what;
        // An open editor is right only after a refusal. For an accepted or cancelled result this
        // check fails, since nothing should be left in edit.
        if (QPointer<QLineEdit> editor = c.grid->viewport()->findChild<QLineEdit *>(QStringLiteral("edCell"))) {
            // A refused result stays in the cell for the clerk to mend; Esc drops it.
            EXPECT_FALSE(c.refusal.isEmpty()) << c.what;
            QTest::keyClick(editor, Qt::Key_Escape);
            QApplication::processEvents();
        }
        // On the item cell F5 opens nothing.
        c.grid->setCurrentIndex(c.grid->model()->index(0, column(c.grid, itemT)));
        // Cleared because the F5 on the quantity has filled it; what it holds after the next key
        // must come from the item cell.
        asked.clear();
        QTest::keyClick(c.grid, Qt::Key_F5);
        EXPECT_TRUE(asked.isEmpty()) << c.what;
    }
    ui::SetGridCalculator(was);
}

// Plays a second workstation by locking records over a connection of its own and then works the
// windows on the first. Each refusal must name the holder and leave the window on the page or the
// row it had.
TEST_F(KitFormsTest, AKitOrPresetAnotherWorkstationHoldsIsNotOpenedAndItsHolderIsNamed)
{
    TKit k;
    k.desc = QStringLiteral("Held kit");
    k.vendor = RightJustify(QStringLiteral("2001"), 6);
    k.uofmSales = QStringLiteral("EA");
    k.category = QStringLiteral("FLR");
    k.cls = QStringLiteral("CPT");
    k.subClass = QStringLiteral("WOL");
    k.family = QStringLiteral("HELD");
    k.colour = QStringLiteral("ANY");
    // The kit and the preset are stored without their windows, so that no window of this test can
    // hold a record before the second connection locks it.
    const QString kitNo = StoreKit(*sys, k, true, false);
    const qint64 preset = StoreItemPreset(con(), 0, QStringLiteral("Held preset"));
    // A cloned connection counts as another holder. Locks taken over the windows' own connection
    // would not stand for somebody else's.
    auto second = sys->MainCon()->clone();
    // Records are locked by their record number, so it is looked up first. The table and column
    // names are put into the text because names cannot be bound; the value is bound.
    const auto hold = [&](const char *table, const char *column, const QVariant &v) {
        second->lockRecord(QLatin1String(table),
                           second->scalar(QStringLiteral("SELECT zrecno FROM %1 WHERE %2 = :K").arg(QLatin1String(table), QLatin1String(column)),
                                          {{"K", v}})
                               .toLongLong());
    };
    hold("ITEM", "ITEM", kitNo);
    hold("Presets", "PresetID", preset);

    TfrmEditKits kits(*sys);
    ASSERT_TRUE(kits.list().locate(QStringLiteral("ITEM"), {kitNo}));
    prompter->addAnswers({QStringLiteral("ok")});
    // Turning to the edit page tries to take the kit's record. As it is held, the message comes
    // and the window goes back to the list.
    kits.pages->setCurrentIndex(1);
    QStringList said = shown();
    // Asserted before said[0] is read, as an index beyond the list's end is not allowed.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Record locked by "))) << said[0].toStdString();
    EXPECT_EQ(kits.pages->currentIndex(), 0);

    // A line held elsewhere is not deleted: its holder is named.
    second->unlockRecord(QStringLiteral("ITEM"), second->scalar(QStringLiteral("SELECT zrecno FROM ITEM WHERE ITEM = :K"),
                                                                {{"K", kitNo}})
                                                     .toLongLong());
    TKitLine line;
    line.kitNo = kitNo;
    line.item = makeItem("H-LAB", itLabour);
    line.qty = 1.0;
    line.descript = QStringLiteral("Held line");
    const qint64 lineId = StoreKitLine(con(), line);
    hold("KITS", "ID", lineId);
    kits.pages->setCurrentIndex(2);
    ASSERT_EQ(kits.pages->currentIndex(), 2);
    // Two answers for two windows: yes to the question whether to delete, then ok to the message
    // about the lock. The holder is therefore looked for in the second message.
    prompter->addAnswers({QStringLiteral("yes"), QStringLiteral("ok")});
    kits.bbnDelete->click();
    said = shown();
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("Record locked by "))) << said[1].toStdString();
    EXPECT_EQ(kits.gridLines->model()->rowCount(), 1);

    TfrmItemPresets presets(*sys);
    ASSERT_TRUE(presets.list().locate(QStringLiteral("PresetID"), {preset}));
    prompter->addAnswers({QStringLiteral("ok")});
    presets.pages->setCurrentIndex(1);
    said = shown();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Record locked by "))) << said[0].toStdString();
    EXPECT_EQ(presets.pages->currentIndex(), 0);
}

// Each cell's text of a lines grid fits its column, in the grid's font.
void expectEveryCellWhole(const ui::DBGrid &grid)
{
    // Widths are measured in the grid's own font, as the same text takes different room on another
    // platform or with another font.
    const QFontMetrics fm = grid.fontMetrics();
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        for (int c = 0; c < grid.model()->columnCount(); ++c) {
            // A logical cell shows a tick, not its text.
            const db::Field *f = grid.dataSetModel()->fieldAt(c);
            // Hidden columns have nothing to show. A column without a field, such as a picture
            // column, has no type to ask and is measured like a text.
            if (grid.isColumnHidden(c) || (f && f->type() == db::FieldType::Boolean))
                continue;
            const QString text = grid.model()->index(r, c).data(Qt::DisplayRole).toString();
            // Six pixels beyond the text's own width are asked for, so a text of 94 pixels needs a
            // column of at least 100.
            EXPECT_LE(fm.horizontalAdvance(text) + 6, grid.columnWidth(c))
                << qPrintable(grid.model()->headerData(c, Qt::Horizontal).toString()) << ": " << qPrintable(text);
        }
}

// Looks at the data the demo shop comes with, in place of lines made by the helpers. It also
// serves as the test that is run again on a virtual display, so its name and the line it prints
// first are used by that test too.
TEST_F(KitFormsTest, TheDemoShopsStairKitListsItsLinesAndItsPickedLineOffersTwoUnderlays)
{
    // The run on the virtual display searches its output for exactly this text followed by "xcb".
    // A change to the wording here has to be made there as well.
    std::printf("[ lines    ] platform %s\n", qPrintable(QGuiApplication::platformName()));
    // The kit is looked up by its name, since its number depends on the counter at the time the
    // shop was made.
    const QString kitNo = con()
                              .scalar(QStringLiteral("SELECT ITEM FROM ITEM WHERE [DESC] = :D AND TYPE = 6"),
                                      {{"D", QLatin1String(tools::kDemoKitName)}})
                              .toString();
    ASSERT_FALSE(kitNo.trimmed().isEmpty());
    TfrmEditKits form(*sys);
    form.edFind->setText(QStringLiteral("stair"));
    form.bbnFind->click();
    // "stair" must find this one kit and no other, which also makes it the current record for the
    // pages opened next.
    ASSERT_EQ(form.grid->model()->rowCount(), 1);
    EXPECT_EQ(cell(form.grid, 0, LoadZarnResString(3037)), QLatin1String(tools::kDemoKitName));
    form.pages->setCurrentIndex(1);
    EXPECT_EQ(form.edDesc->text(), QLatin1String(tools::kDemoKitName));
    EXPECT_EQ(form.cbClass->currentData().toString().trimmed(), QStringLiteral("UND"));
    save(form, "DemoKitEdit.png");
    form.pages->setCurrentIndex(2);
    ASSERT_EQ(form.gridLines->model()->rowCount(), 3);
    EXPECT_EQ(cell(form.gridLines, 2, LoadZarnResString(3008)), QStringLiteral("UND-FOAM10"));
    expectEveryCellWhole(*form.gridLines);
    // Any of the shop's items may be put on a line: its description column
    // has room for the widest.
    {
        // The widest description is found by its drawn width and not by its number of letters: in
        // a proportional font a shorter text with broad letters can need more room.
        const QFontMetrics fm = form.gridLines->fontMetrics();
        db::Query items(sys->MainCon(), QStringLiteral("SELECT [DESC] FROM ITEM"));
        items.open();
        QString widest;
        for (; !items.eof(); items.next())
            if (fm.horizontalAdvance(items[QStringLiteral("DESC")].asString().trimmed()) > fm.horizontalAdvance(widest))
                widest = items[QStringLiteral("DESC")].asString().trimmed();
        int column = 0;
        // The column is found by its field's name, as its width is the concern here and not its
        // title. Columns without a field are passed over.
        while (column < form.gridLines->model()->columnCount() &&
               (!form.gridLines->dataSetModel()->fieldAt(column) ||
                form.gridLines->dataSetModel()->fieldAt(column)->name().compare(QStringLiteral("Descript"), Qt::CaseInsensitive) != 0))
            ++column;
        ASSERT_LT(column, form.gridLines->model()->columnCount());
        EXPECT_LE(fm.horizontalAdvance(widest) + 6, form.gridLines->columnWidth(column)) << qPrintable(widest);
    }
    form.gridLines->setCurrentIndex(form.gridLines->model()->index(2, 1));
    EXPECT_TRUE(form.bbnOptions->isEnabled());
    save(form, "DemoKit.png");
    // The lines dataset follows the grid's current row, set to the third line above, so the
    // options opened are those of the picked underlay.
    TfrmLineOptions options(sys->MainCon(), TOptionList::Kit, form.lines().fieldByName(QStringLiteral("ID")).value().toLongLong());
    ASSERT_EQ(options.grid->model()->rowCount(), 2);
    QStringList items;
    for (int r = 0; r < 2; ++r)
        items << cell(options.grid, r, LoadZarnResString(3008));
    // Sorted because the check is on which items are offered, not on their order in the list.
    items.sort();
    EXPECT_EQ(items, (QStringList{QStringLiteral("UND-FOAM10"), QStringLiteral("UND-RUBBER11")}));
    save(options, "DemoKitOptions.png");
    // The preset and the template stand in their windows' lists.
    TfrmItemPresets presets(*sys);
    presets.edFind->setText(QLatin1String(tools::kDemoItemPresetName));
    presets.bbnFind->click();
    ASSERT_EQ(presets.grid->model()->rowCount(), 1);
    presets.pages->setCurrentIndex(1);
    EXPECT_EQ(presets.gridLines->model()->rowCount(), 3);
    expectEveryCellWhole(*presets.gridLines);
    TfrmInvTemplateControls templates(sys->MainCon());
    templates.edFind->setText(QLatin1String(tools::kDemoInvTemplateName));
    templates.bbnFind->click();
    ASSERT_EQ(templates.grid->model()->rowCount(), 1);
    templates.pages->setCurrentIndex(1);
    EXPECT_EQ(templates.gridLines->model()->rowCount(), 2);
}

// The demo's lines again on a real display, where the window system's fonts
// are what a clerk reads them in.
TEST(KitFormsOnDisplay, TheDemoShopsKitAndPresetLinesShowEveryCellWhole)
{
    // The display lives as long as this object, so it has to stay in scope while the tests run on
    // it. Where none can be had the test is skipped with the reason and does not fail.
    const zarn::test::VirtualDisplay display;
    if (display.display().isEmpty())
        GTEST_SKIP() << qPrintable(display.why());
    // Runs the named test again on that display. The string has to follow the test's name exactly,
    // as it selects what is run.
    const auto [exitCode, out] = display.runTests(QStringLiteral("KitFormsTest.TheDemoShopsStairKitListsItsLinesAndItsPickedLineOffersTwoUnderlays"));
    EXPECT_EQ(exitCode, 0) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("[ lines    ] platform xcb"))) << qPrintable(out);
    // The exit code alone is not enough: a GoogleTest filter that matches nothing can also end
    // with 0. Requiring one passed test catches a renamed test, and the platform line above it
    // shows that the run was not offscreen again.
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(out);
}

// Compares the chain of controls the Tab key follows, by object name, with the full list for each
// window. A control added, renamed or created in another place in the code shows up here, and the
// list has to be changed with it.
TEST_F(KitFormsTest, TheKitPresetAndInvoiceTemplateWindowsKeepTheTabOrderOfTheirControls)
{
    TfrmEditKits kits(*sys);
    TfrmItemPresets presets(*sys);
    TfrmInvTemplateControls templates(sys->MainCon());
    struct Case {
        const char *window;
        QWidget *form;
        QStringList order;
    };
    // The tab bar and its scroll buttons come first, then each page's
    // controls as they stand on it, then the button row.
    const QStringList tabs{QStringLiteral("qt_tabwidget_tabbar"), QStringLiteral("ScrollLeftButton"),
                           QStringLiteral("ScrollRightButton")};
    // The list page has the same controls in the same order in all three windows, so this part is
    // shared; only what follows it differs.
    const QStringList find{QStringLiteral("grdList"), QStringLiteral("edFind"), QStringLiteral("bbnFind"),
                           QStringLiteral("cbFindBy"), QStringLiteral("cbOrderBy"), QStringLiteral("ckbDesc")};
    for (const Case &c :
         {Case{"kits", &kits,
               tabs + find +
                   QStringList{QStringLiteral("edItem"), QStringLiteral("edDesc"), QStringLiteral("edVendor"),
                               QStringLiteral("edUPC"), QStringLiteral("edUOFMSales"), QStringLiteral("edFamily"),
                               QStringLiteral("edColour"), QStringLiteral("ckbDiscontd"), QStringLiteral("cbCategory"),
                               QStringLiteral("cbClass"), QStringLiteral("cbSubClass"), QStringLiteral("grdLines"),
                               QStringLiteral("bbnOK"), QStringLiteral("bbnAdd"), QStringLiteral("bbnHelp"),
                               QStringLiteral("bbnDelete"), QStringLiteral("bbnRenumber"), QStringLiteral("bbnOptions"),
                               QStringLiteral("bbnEditLine")}},
          Case{"presets", &presets,
               tabs + find +
                   QStringList{QStringLiteral("edDescription"), QStringLiteral("grdLines"), QStringLiteral("bbnFirst"),
                               QStringLiteral("bbnUp"), QStringLiteral("bbnDown"), QStringLiteral("bbnLast"),
                               QStringLiteral("bbnOK"), QStringLiteral("bbnAdd"), QStringLiteral("bbnDelete"),
                               QStringLiteral("bbnOption"), QStringLiteral("bbnHelp"), QStringLiteral("bbnCancel"),
                               QStringLiteral("bbnEditLine")}},
          Case{"templates", &templates,
               tabs + find +
                   QStringList{QStringLiteral("edDescription"), QStringLiteral("grdLines"), QStringLiteral("bbnOK"),
                               QStringLiteral("bbnDelete"), QStringLiteral("bbnHelp"), QStringLiteral("bbnCopy"),
                               QStringLiteral("bbnAdd"), QStringLiteral("bbnEditLine")}}})
        EXPECT_EQ(zarn::test::tabOrder(*c.form), c.order) << c.window;
}

} // namespace
} // namespace zarn::ad::test
