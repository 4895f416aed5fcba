// The item area's windows on the demo shop, driven as a user would and
// rendered offscreen.
#include "ItemFixture.h"

#include "DemoFactorPreset.h"
#include "zarn/ad/ItemFactorForms.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"
#include "zarn/test/Artifacts.h"
#include "zarn/ui/DataControls.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zarn::ad::test {

// Drives the item area's editors on the demo shop by setting their controls, clicking their
// buttons and reading back what they list. A refusal comes up as a message box, so a test queues
// the answer with prompter->addAnswers() before the step that raises it, and afterwards compares
// shown() with the expected message number or text. The fixture's con() and a form work on the
// same data, which lets a test change a table behind an open form or check what the form left
// there. Lock tests add a cloned connection as the second workstation.
class ItemFactorFormsTest : public ItemFixture {
protected:
    // MIN settles on one key when several products match. With no match the scalar is null and the
    // string empty, so callers assert on it before going on.
    QString demoProduct()
    {
        return con()
            .scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 0 AND SORTKEY = :K AND SORTCOLOUR = :C"),
                    {{"K", QStringLiteral("BERBER")}, {"C", QStringLiteral("SAND")}})
            .toString();
    }
    // Gives 0 when the preset is missing, since a null converts to 0. The caller that loads the
    // preset asserts on more than 0 for that reason.
    qint64 demoPreset()
    {
        return con()
            .scalar(QStringLiteral("SELECT ID FROM ItemFactorPresets WHERE Description = :D"),
                    {{"D", QLatin1String(tools::kDemoFactorPresetName)}})
            .toLongLong();
    }
    // Walks the form's own list query, so its cursor stands at the end afterwards. Values are
    // trimmed, so padding in a character column does not matter to the comparison.
    QStringList column(db::Query &q, const char *field)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QLatin1String(field)).value().toString().trimmed();
        return out;
    }
};

TEST_F(ItemFactorFormsTest, TheFactorEditorShowsTheDemoProductsFactorsAndTheDemoPresetLoadsIntoIt)
{
    const QString product = demoProduct();
    ASSERT_FALSE(product.isEmpty());
    ASSERT_GT(demoPreset(), 0);
    TfrmEditItemFactor form(*sys, product);
    EXPECT_EQ(column(form.list(), "Descript"), QStringList{QStringLiteral("Default")});
    EXPECT_EQ(form.grid->model()->rowCount(), 1);

    ASSERT_TRUE(LoadFactorPreset(*sys, product, demoPreset()));
    // The load writes to the table without going through the form, so the open list has to be read
    // again before its rows are compared.
    form.RefreshList();
    EXPECT_EQ(column(form.list(), "Descript"), (QStringList{QStringLiteral("Full roll (30 m)"), QStringLiteral("Half roll (15 m)")}));
    EXPECT_EQ(form.grid->model()->rowCount(), 2);
    save(form, "ItemFactors.png");

    // A find by factor with no number is refused, the list kept.
    form.cbFindBy->setCurrentIndex(2);
    form.edFind->setText(QStringLiteral("x"));
    // The answer must be waiting before the click, because the message is put up and answered
    // inside click().
    prompter->addAnswers({QStringLiteral("ok")});
    form.bbnFind->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("6097")});
    EXPECT_EQ(form.grid->model()->rowCount(), 2);

    // The detail dialog refuses an overlapping range and stays open.
    TFactorLine l;
    l.item = product;
    l.cost = 40.0;
    l.buffCost = 42.0;
    bool stored = false;
    // The dialog does not store by itself but hands the row to this callback. The flag is set
    // after StoreItemFactor() returns, so a refusal thrown from there leaves it false.
    TfrmEditItemFactorsDetails dlg(l, TFactorTable::ItemFactors, LoadZarnResString(208), true,
                                   [&](TFactorLine &row) { StoreItemFactor(*sys, row); stored = true; },
                                   QStringLiteral("MTR"));
    dlg.edUOFM->setText(QStringLiteral("BOX"));
    dlg.edDescript->setText(QStringLiteral("Enclosing"));
    dlg.edFactor->setText(QStringLiteral("30"));
    dlg.cbQtyType->setCurrentIndex(fqRange);
    // isHidden() asks whether the edit itself was hidden, not whether it is on the screen, so it
    // also answers for a dialog that was not shown.
    EXPECT_FALSE(dlg.edMinQty->isHidden());
    EXPECT_TRUE(dlg.edMinQty->text().isEmpty());
    dlg.edMinQty->setText(QStringLiteral("0"));
    dlg.edMaxQty->setText(QStringLiteral("500"));
    save(dlg, "ItemFactorDetails.png");
    prompter->addAnswers({QStringLiteral("ok")});
    dlg.accept();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("There is an overlap with the Quantity range selected.")});
    EXPECT_FALSE(stored);
    // Only the factor changes between the two accepts. The range 0 to 500 overlaps a stored one at
    // factor 30 but none at 5, as ranges are compared within one factor value.
    dlg.edFactor->setText(QStringLiteral("5"));
    dlg.accept();
    EXPECT_TRUE(stored);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Any shows no bounds.
    dlg.cbQtyType->setCurrentIndex(fqAny);
    EXPECT_TRUE(dlg.edMinQty->isHidden());
    EXPECT_TRUE(dlg.edMaxQty->isHidden());
}

TEST_F(ItemFactorFormsTest, APresetNeedsADescriptionAndANewOneCancelledLeavesNoRow)
{
    TfrmEditItemFactorPresets form(*sys);
    // Counted before Add(), so that the count after Cancel() shows whether a row stayed behind.
    const int presets = con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemFactorPresets")).toInt();
    form.Add();
    EXPECT_EQ(form.pages->currentIndex(), 1);
    EXPECT_FALSE(form.bbnAdd->isEnabled());
    prompter->addAnswers({QStringLiteral("ok")});
    EXPECT_FALSE(form.StorePreset());
    EXPECT_EQ(shown(), QStringList{QStringLiteral("6009")});
    form.edDescription->setText(QStringLiteral("Tiles"));
    EXPECT_TRUE(form.bbnAdd->isEnabled());
    save(form, "FactorPresets.png");
    form.Cancel();
    EXPECT_EQ(form.pages->currentIndex(), 0);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemFactorPresets")).toInt(), presets);
}

TEST_F(ItemFactorFormsTest, TheLocationEditorWillNotCloseWithoutADefaultAmongSeveral)
{
    setSys("MULTILOC", true);
    // Made with new because a successful close() deletes the form. It must not be touched after
    // the last line of this test.
    auto *form = new TfrmEditItemLocations(sys->MainCon());
    const int locations = con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemLocations")).toInt();
    ASSERT_GE(locations, 2);
    // Ordered by the long name at first.
    const QStringList names = column(form->list(), "FullName");
    EXPECT_EQ(names.size(), locations);
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, sorted);
    save(*form, "ItemLocations.png");
    form->cbFindBy->setCurrentIndex(0);
    form->edFind->setText(QStringLiteral("x"));
    prompter->addAnswers({QStringLiteral("ok")});
    form->bbnFind->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("6097")});
    EXPECT_EQ(form->grid->model()->rowCount(), locations);
    // Clears the flag in the table while the form is open. The refused close leaves the form
    // alive, so the same form can be closed again once WHSE is the default.
    con().execute(QStringLiteral("UPDATE ItemLocations SET DefaultLoc = :F"), {{"F", false}});
    prompter->addAnswers({QStringLiteral("ok")});
    EXPECT_FALSE(form->close());
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Please set a Location as the Default Location")});
    con().execute(QStringLiteral("UPDATE ItemLocations SET DefaultLoc = :T WHERE ShortName = 'WHSE'"), {{"T", true}});
    EXPECT_TRUE(form->close()); // frees itself
}

TEST_F(ItemFactorFormsTest, TheParentDialogRefusesThePresentParentAndSwitchingWhatEmptiesBothCodes)
{
    const QString product = demoProduct();
    const QString roll =
        con().scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE PARENTITEM = :P AND TYPE = 1"), {{"P", product}}).toString();
    ASSERT_FALSE(roll.isEmpty());
    TfrmChangeStockParent dlg(sys->MainCon());
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
    // A leading blank and lower case are accepted, so the code is matched as a user may type it
    // and not only as stored.
    EXPECT_TRUE(dlg.setChild(QStringLiteral(" ") + roll.trimmed().toLower()));
    prompter->addAnswers({QStringLiteral("ok")});
    EXPECT_FALSE(dlg.setParent(product.trimmed()));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("6542")});
    EXPECT_TRUE(dlg.edParent->text().isEmpty());
    // OK was disabled while both codes were empty. Text in both edits is enough to enable it, even
    // a code such as X that was set without going through setParent().
    dlg.edParent->setText(QStringLiteral("X"));
    EXPECT_TRUE(dlg.bbnOK->isEnabled());
    save(dlg, "ChangeStockParent.png");
    dlg.setWhat(TStockWhat::Samples);
    EXPECT_TRUE(dlg.edStock->text().isEmpty());
    EXPECT_TRUE(dlg.edParent->text().isEmpty());
    EXPECT_EQ(dlg.lbStock->text(), QStringLiteral("Sample # :"));
    prompter->addAnswers({QStringLiteral("ok")});
    // The same roll that was accepted as a child before is refused once the dialog is set to
    // samples.
    EXPECT_FALSE(dlg.setChild(roll));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("6332")});
}

} // namespace zarn::ad::test

namespace zarn::ad::test {

TEST_F(ItemFactorFormsTest, APresetAnotherWorkstationHoldsIsNotOpenedAndItsHolderIsNamed)
{
    const qint64 preset = demoPreset();
    auto second = sys->MainCon()->clone();
    // Locks go by the row's zrecno and not by its ID, so the number is looked up first.
    const qint64 recNo = second->scalar(QStringLiteral("SELECT zrecno FROM ItemFactorPresets WHERE ID = :P"), {{"P", preset}})
                             .toLongLong();
    second->lockRecord(QStringLiteral("ItemFactorPresets"), recNo);
    TfrmEditItemFactorPresets form(*sys);
    prompter->addAnswers({QStringLiteral("ok")});
    // Turning to page 1 is what opens the preset and takes its lock. When that fails the form goes
    // back to page 0, as the index check below shows.
    form.pages->setCurrentIndex(1);
    const QStringList seen = shown();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("Record locked by "))) << qPrintable(seen[0]);
    EXPECT_EQ(form.pages->currentIndex(), 0);
    second->unlockRecord(QStringLiteral("ItemFactorPresets"), recNo);
    form.pages->setCurrentIndex(1);
    EXPECT_EQ(form.pages->currentIndex(), 1);
    EXPECT_EQ(form.edDescription->text(), QLatin1String(tools::kDemoFactorPresetName));
    // The other workstation cannot take it now.
    EXPECT_THROW(second->lockRecord(QStringLiteral("ItemFactorPresets"), recNo), db::RecordLockedError);
    // Going back to the list lets the lock go. The second connection's lockRecord() proves it,
    // since it would throw as it did just above.
    form.pages->setCurrentIndex(0);
    second->lockRecord(QStringLiteral("ItemFactorPresets"), recNo);
    second->unlockRecord(QStringLiteral("ItemFactorPresets"), recNo);
}

} // namespace zarn::ad::test
