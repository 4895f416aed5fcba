// Real descriptions prepared for a vendor's items, and new items made from
// the price-list rows that no product of the vendor claims.
#include "LoadFixture.h"

#include "zarn/ad/PriceListForms.h"
#include "zarn/base/StrUtil.h"
#include "zarn/db/Errors.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/MaskEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace zarn;
using namespace zarn::ad;
using namespace zarn::loadtest;

namespace {

// Three products, of which only P-HAS has a real description, and two children of P-THREE: a
// sample (type 2) and a roll (type 1). The children have no real description either, so a run that
// failed to leave them out would show.
class PrepareItems : public LoadFixture {
protected:
    PrepareItems()
    {
        addItem("P-THREE", "Berber Loop Sand", QVariant());
        addItem("P-SIZED", "Aspen Twist 3.66m Oat", QVariant());
        addItem("P-HAS", "Harbour Pile", s("HARBOUR KEPT"));
        addItem("S-THREE", "Berber Loop Sand sample", QVariant(), 2, "P-THREE");
        addItem("R-THREE", "Berber Loop Sand roll", QVariant(), 1, "P-THREE");
    }
    QString realDesc(const char *code)
    {
        // A null column also reads as an empty string here, so isEmpty covers both a description
        // never set and one that was emptied.
        return value(s("SELECT REALLDESC FROM ITEM WHERE ITEM = :i"), {{s("i"), item(code)}}).toString();
    }
};

TEST_F(PrepareItems, TheTextToRemoveCutsTheDescriptionThereWhateverItsCase)
{
    // An empty text needs its own rule: QString::indexOf finds an empty string at position 0, and
    // a cut there would leave nothing. The expected result is the whole description, as for a text
    // that is not found.
    struct Case {
        const char *desc, *remove, *real;
    } const cases[] = {
        {"Berber Loop Sand", "loop", "Berber "}, // the middle word of three: the first and a blank
        {"Aspen Twist 3.66m Oat", "3.66M", "Aspen Twist "},
        {"Harbour Pile", "twist", "Harbour Pile"}, // not found: the whole description
        {"Harbour Pile", "", "Harbour Pile"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RealDescFrom(s(c.desc), s(c.remove)), s(c.real)) << c.desc << " - " << c.remove;
}

// A screen reader names the items grid and every box of the window.
TEST_F(PrepareItems, TheItemsGridAndEveryBoxAreNamed)
{
    TfrmPrerp w(dm->MainCon());
    w.SetVendor(kVendor);
    w.show();
    EXPECT_EQ(w.dbgItems->accessibleName(), s("Items"));
    // Only faults of the kind unnamed count here. Any other fault the check reports is passed
    // over.
    for (const ui::FitFault &f : ui::fitFaults(w))
        EXPECT_NE(f.kind, s("unnamed")) << qPrintable(f.line());
}

TEST_F(PrepareItems, DoItFillsTheMissingRealDescriptionsOnceAndLeavesChildrenAlone)
{
    TfrmPrerp w(dm->MainCon());
    w.SetVendor(kVendor);
    EXPECT_EQ(w.windowTitle(), s("Prepare Items (3)")) << "children never listed";
    QStringList listed;
    for (int r = 0; r < w.dbgItems->rowCount(); ++r)
        listed << w.dbgItems->item(r, 0)->text();
    // The grid is not in code order, since items without a real description come first, so the
    // codes are sorted before they are compared.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{s("P-HAS"), s("P-SIZED"), s("P-THREE")}));
    EXPECT_FALSE(w.bbnDoit->isEnabled());
    w.edUSERTEXT->setText(s("loop"));
    ASSERT_TRUE(w.bbnDoit->isEnabled());
    {
        ui::ScopedScriptedPrompter p({"ok"});
        w.bbnDoitClick();
        EXPECT_EQ(numbers(*p), QList<int>{5045});
    }
    // Berber Loop Sand is cut at loop, which leaves Berber and a blank. P-SIZED does not contain
    // the word and gets its whole description, and P-HAS keeps what it had.
    EXPECT_EQ(realDesc("P-THREE").trimmed(), s("Berber"));
    EXPECT_EQ(realDesc("P-SIZED"), s("Aspen Twist 3.66m Oat"));
    EXPECT_EQ(realDesc("P-HAS"), s("HARBOUR KEPT"));
    EXPECT_TRUE(realDesc("S-THREE").isEmpty());
    EXPECT_TRUE(realDesc("R-THREE").isEmpty());
    // The result is the number of items changed. After the first run every product has a real
    // description, so even a text that occurs in Harbour Pile finds nothing to do.
    EXPECT_EQ(PrepareRealDescriptions(con(), kVendor, s("Pile")), 0) << "a second Do It changes nothing";
    EXPECT_EQ(realDesc("P-HAS"), s("HARBOUR KEPT"));
}

TEST_F(PrepareItems, ResetEmptiesTheVendorsRealDescriptionsAndCopyCutsTheCurrentRow)
{
    // ASPEN-OAT belongs to another vendor and is given a value that a reset without a vendor
    // condition would wipe. Item codes are stored right-justified to 15 characters, so the key is
    // padded to match.
    exec(s("UPDATE ITEM SET REALLDESC = 'KEEP ME' WHERE ITEM = :i"), {{s("i"), s("ASPEN-OAT").rightJustified(15)}});
    TfrmPrerp w(dm->MainCon());
    w.SetVendor(kVendor);
    {
        // The reset asks first, with question 8102. The answer no must leave everything as it is,
        // without the closing 5045 that follows yes.
        ui::ScopedScriptedPrompter p({"no"});
        w.bbnResetClick();
        EXPECT_EQ(numbers(*p), QList<int>{8102});
    }
    EXPECT_EQ(realDesc("P-HAS"), s("HARBOUR KEPT"));
    {
        ui::ScopedScriptedPrompter p({"yes", "ok"});
        w.bbnResetClick();
        EXPECT_EQ(numbers(*p), (QList<int>{8102, 5045}));
    }
    EXPECT_TRUE(realDesc("P-HAS").isEmpty());
    EXPECT_EQ(value(s("SELECT REALLDESC FROM ITEM WHERE ITEM = :i"), {{s("i"), s("ASPEN-OAT").rightJustified(15)}})
                  .toString(),
              s("KEEP ME"))
        << "another vendor's item";
    // Column 2 shows the real description, so this checks that the grid was read again after the
    // reset and not only that the table changed.
    for (int r = 0; r < w.dbgItems->rowCount(); ++r)
        EXPECT_TRUE(w.dbgItems->item(r, 2)->text().isEmpty());
    // Copy: the current row's real description from its description.
    w.edUSERTEXT->setText(s("twist"));
    // The row is looked up by its code because its position depends on the sort order. Copy works
    // on the current row, so it has to be made current before the click.
    int sized = -1;
    for (int r = 0; r < w.dbgItems->rowCount(); ++r)
        if (w.dbgItems->item(r, 0)->text() == s("P-SIZED"))
            sized = r;
    ASSERT_GE(sized, 0);
    w.dbgItems->setCurrentCell(sized, 2);
    w.bbnCopyClick();
    EXPECT_EQ(realDesc("P-SIZED").trimmed(), s("Aspen"));
}

// ---- new items ---------------------------------------------------------------------

class NewItems : public LoadFixture {
protected:
    NewItems()
    {
        // This product claims the first row of the workbook through its real description. The
        // accounts are read from an existing item, so the template carries ones the shop's data
        // already has.
        addItem("P-EXISTS", "Existing Twist", s("EXISTING TWIST"));
        revenue = value(s("SELECT REVACCT FROM ITEM WHERE ITEM = :i"), {{s("i"), item("ASPEN-OAT")}}).toString();
        inventory = value(s("SELECT INVACCT FROM ITEM WHERE ITEM = :i"), {{s("i"), item("ASPEN-OAT")}}).toString();
        cost = value(s("SELECT COSACCT FROM ITEM WHERE ITEM = :i"), {{s("i"), item("ASPEN-OAT")}}).toString();
    }
    NewItemTemplate tmpl(bool inventoryItems = true)
    {
        // The %realdesc% marks are replaced with the description from each price row: Fresh Loop
        // gives the item description Fresh Loop Twist. makeSample is not set here, so the tests
        // that expect a sample rely on its default being on.
        NewItemTemplate t;
        t.cls = s("FLR");
        t.subClass = s("CPT");
        t.desc = s("%realdesc% Twist");
        t.sortKey = s("%REALDESC%");
        t.sortColour = s("Grey");
        t.uofmSales = s("MTR");
        t.uofmOrders = s("MTR");
        t.factor = 1;
        t.taxable = s("S");
        t.taxableBuy = s("S");
        t.revAcct = t.revAcctS = revenue;
        t.cosAcct = t.cosAcctS = cost;
        t.invAcct = t.invAcctS = inventory;
        t.samClass = s("SAM");
        t.samSubClass = s("SMP");
        t.payComm = false;
        t.inventory = inventoryItems;
        return t;
    }
    QString book()
    {
        // The data starts at sheet row 3. Row 3 differs from the existing product only in case and
        // a double blank, and rows 4 and 5 differ from each other the same way, so matching has to
        // ignore both.
        return write("new.xlsx", priceSheet({priceRow(s("existing  twist"), 10, s("B-KEPT")),
                                             priceRow(s("Fresh Loop"), 20), priceRow(s("Fresh  LOOP"), 30)}));
    }
    // This reads the data module's copy of the Sys row, which is why the test refreshes it before
    // taking the starting number.
    double counter() { return dm->Sys()[s("IPITEMNO")].asFloat(); }
    QString revenue, inventory, cost;
};

TEST_F(NewItems, RowsNoProductClaimsBecomeItemsWithASampleAndAFactorAndASecondRunMakesNothing)
{
    dm->Sys().refresh();
    // The number has to be read before the run, which uses two: one for the item and the next for
    // its sample. Starting at 1000, the item would be 1000 and the sample Z1001, each
    // right-justified to 15 characters.
    const double first = counter();
    const QString b = book();
    const NewItemsOutcome out = RunNewItems(*dm, kVendor, b, tmpl());
    const QString made = NumberText(first, 15);
    ASSERT_EQ(out.made, QStringList{made}) << "one item per real description";
    ASSERT_EQ(out.samples, QStringList{RightJustify(s("Z") + NumberText(first + 1, 15).trimmed(), 15)});
    const QVariantList row = con().row(s("SELECT [DESC], REALLDESC, SORTKEY, [TYPE], VENDOR, PRICE, COST, BUFFCOST, "
                                         "INVACCT FROM ITEM WHERE ITEM = :i"),
                                       {{s("i"), made}});
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row[0].toString(), s("Fresh Loop Twist"));
    EXPECT_EQ(row[1].toString(), s("Fresh Loop"));
    EXPECT_EQ(row[2].toString(), s("FRESH LOOP"));
    EXPECT_EQ(row[3].toInt(), 0);
    EXPECT_EQ(row[4].toString(), kVendor);
    // Rows 4 and 5 share one description at prices 20 and 30. The first row wins, so the item
    // costs 20 and the second price is not used.
    EXPECT_EQ(row[5].toDouble(), 20);
    EXPECT_EQ(row[6].toDouble(), 26) << "COST = COST_A";
    EXPECT_EQ(row[7].toDouble(), 31) << "BUFFCOST = BUFFCOST_A";
    EXPECT_EQ(row[8].toString(), inventory);
    const QVariantList sample = con().row(s("SELECT PARENTITEM, [TYPE], ONHAND, CLASS, PRICE FROM ITEM WHERE ITEM = :i"),
                                          {{s("i"), out.samples.first()}});
    ASSERT_FALSE(sample.isEmpty());
    EXPECT_EQ(sample[0].toString(), made);
    EXPECT_EQ(sample[1].toInt(), 2);
    // A new sample starts with one piece on hand and takes its class from the template's sample
    // class, while its price is that of the item.
    EXPECT_EQ(sample[2].toDouble(), 1);
    EXPECT_EQ(sample[3].toString(), s("SAM"));
    EXPECT_EQ(sample[4].toDouble(), 20);
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM ItemFactors WHERE Item = :i AND Descript = 'Default' AND Cost = 26"),
                    {{s("i"), made}})
                  .toInt(),
              1);
    // The sheet: the made row marked, the existing product's row untouched.
    EXPECT_EQ(cellText(b, 4, 1), s("Yes"));
    EXPECT_EQ(cellText(b, 4, 2), made.trimmed());
    // Row 3 belongs to an existing product, so it is neither marked nor given another number, and
    // B-KEPT stays in its second column.
    EXPECT_EQ(cellText(b, 3, 1), QString());
    EXPECT_EQ(cellText(b, 3, 2), s("B-KEPT"));
    EXPECT_EQ(cellText(b, 5, 1), QString()) << "the second row of one description";
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM ITEM WHERE REALLDESC = 'EXISTING TWIST'")).toInt(), 1);
    // Row 5 was left unmarked by the first run, so the mark alone can't keep it out now. The item
    // made from row 4 holds that description and claims it.
    const NewItemsOutcome again = RunNewItems(*dm, kVendor, b, tmpl());
    EXPECT_TRUE(again.made.isEmpty());
    // The three are P-EXISTS, the new item and its sample, so the sample carries the vendor as
    // well.
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM ITEM WHERE VENDOR = :v"), {{s("v"), kVendor}}).toInt(), 3);
}

TEST_F(NewItems, WithoutInventoryTheItemsAreNonInventoryWithTheRevenueAccountOnlyAndNoFactor)
{
    NewItemTemplate t = tmpl(false);
    t.makeSample = false;
    const NewItemsOutcome out = RunNewItems(*dm, kVendor, book(), t);
    ASSERT_EQ(out.made.size(), 1);
    EXPECT_TRUE(out.samples.isEmpty());
    const QVariantList row = con().row(s("SELECT [TYPE], REVACCT, INVACCT, COSACCT, REVACCTS FROM ITEM WHERE ITEM = :i"),
                                       {{s("i"), out.made.first()}});
    EXPECT_EQ(row[0].toInt(), 4);
    EXPECT_EQ(row[1].toString(), revenue);
    // The template still holds all the accounts. For a non-inventory item, type 4, only the
    // revenue account is carried over and the others must stay empty.
    EXPECT_TRUE(row[2].isNull() || row[2].toString().isEmpty());
    EXPECT_TRUE(row[3].isNull() || row[3].toString().isEmpty());
    EXPECT_TRUE(row[4].isNull() || row[4].toString().isEmpty());
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM ItemFactors WHERE Item = :i"), {{s("i"), out.made.first()}}).toInt(), 0);
}

TEST_F(NewItems, DoItWaitsForACompleteTemplateAndAMaximumNotBelowTheMinimum)
{
    TfrmNewItem w(*dm);
    EXPECT_FALSE(w.bbnDoit->isEnabled());
    w.SetVendor(kVendor);
    w.SetWorkbook(book());
    const NewItemTemplate t = tmpl();
    const std::pair<const char *, QString> fields[] = {
        {"CLASS", t.cls},         {"SUBCLASS", t.subClass},     {"DESC", t.desc},
        {"SORTKEY", t.sortKey},   {"SORTCOLOUR", t.sortColour}, {"UOFMSALES", t.uofmSales},
        {"UOFMORDERS", t.uofmOrders}, {"REVACCT", revenue},    {"REVACCTS", revenue},
        {"COSACCT", cost},        {"COSACCTS", cost},           {"INVACCT", inventory},
        {"INVACCTS", inventory},  {"SAM_CLASS", t.samClass},    {"SAM_SUBCLASS", t.samSubClass}};
    w.ckbPayComm->setChecked(false);
    for (const auto &[field, v] : fields) {
        ASSERT_TRUE(w.edit(s(field))) << field;
        // The account boxes are masked edits and take their value through setValue, while the rest
        // are plain line edits. The cast gives null for a plain one, which selects the other
        // branch.
        if (auto *m = qobject_cast<ui::MaskEdit *>(w.edit(s(field))))
            m->setValue(v);
        else
            w.edit(s(field))->setText(v);
    }
    // The button should be on at this point. If it is not, the failure prints what the template
    // still lacks.
    EXPECT_TRUE(w.bbnDoit->isEnabled()) << qPrintable(NewItemsMissing(con(), w.Template(), w.Vendor(), w.Workbook(), 0));
    w.edit(s("MIN"))->setText(s("5"));
    w.edit(s("MAX"))->setText(s("2"));
    EXPECT_FALSE(w.bbnDoit->isEnabled());
    // Equal limits are allowed: 5 and 2 turn the button off, 5 and 5 turn it on again.
    w.edit(s("MAX"))->setText(s("5"));
    EXPECT_TRUE(w.bbnDoit->isEnabled());
    // Entries refused as they are left, each with its reason.
    struct Entry {
        const char *field, *typed;
        int number;
        QList<int> inserted;
    } const entries[] = {{"FACTOR", "abc", 6097, {}},
                         {"MIN", "-2", 6198, {}},
                         {"COSACCT", "99-99-9999", 6006, {120}}};
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.field);
        ui::ScopedScriptedPrompter p({"ok"});
        QLineEdit *edit = w.edit(s(e.field));
        if (auto *m = qobject_cast<ui::MaskEdit *>(edit))
            m->setValue(s(e.typed));
        else
            edit->setText(s(e.typed));
        // Setting a text from code does not emit editingFinished, so the signal is sent by hand to
        // run the check that leaving the box would run.
        emit edit->editingFinished();
        ASSERT_EQ(p->records().size(), 1);
        EXPECT_EQ(p->records()[0].number, e.number);
        EXPECT_EQ(p->records()[0].text, LoadZarnResString(e.number, e.inserted));
        EXPECT_FALSE(w.bbnDoit->isEnabled());
    }
    // The three refused boxes have to be given good values again before the button can come back.
    // MAX still holds 5, so a minimum of 0 fits.
    w.edit(s("FACTOR"))->setText(s("1"));
    w.edit(s("MIN"))->setText(s("0"));
    qobject_cast<ui::MaskEdit *>(w.edit(s("COSACCT")))->setValue(cost);
    EXPECT_TRUE(w.bbnDoit->isEnabled());
    w.ckbMakeSample->setChecked(false);
    // The window is never shown in this test, so isVisible would be false for every box. isHidden
    // tells whether this one was hidden explicitly.
    EXPECT_TRUE(w.gbSample->isHidden());
    w.ckbInventory->setChecked(false);
    EXPECT_TRUE(w.gbStock->isHidden());
    // Even with sample and inventory switched off the revenue account is still required, so
    // emptying it must turn the button off.
    qobject_cast<ui::MaskEdit *>(w.edit(s("REVACCT")))->setValue(QString());
    EXPECT_FALSE(w.bbnDoit->isEnabled());
}

TEST_F(NewItems, ALookUpRefusesACodeItsTableDoesNotHoldAsItIsLeftAndKeepsAKnownOne)
{
    // This gives the CatID case a code to find with its MIN query below.
    con().execute(s("INSERT INTO ItemCat (CatID, Descript) VALUES ('CQ1', 'Carpet')"));
    TfrmNewItem w(*dm);
    w.show();
    // Keyboard focus needs a shown and active window. Without both, setFocus and the Tab key would
    // not make the boxes gain and lose focus as they do for a clerk.
    QApplication::setActiveWindow(&w);
    const struct {
        const char *field, *known;
        int what;
    } lookups[] = {{"CLASS", "SELECT MIN(CLASS) FROM ITEMCLASS", 57},
                   {"SUBCLASS", "SELECT MIN(SUBCLASS) FROM SUBCLASS", 49},
                   {"CatID", "SELECT MIN(CatID) FROM ItemCat", 518},
                   {"SAM_SUBCLASS", "SELECT MIN(SUBCLASS) FROM SUBCLASS", 49},
                   {"TAXABLE", "SELECT MIN(ID) FROM GSTRATES", 219}};
    // The list of codes closes, as a click beside it would close it, and the clerk tabs on.
    const auto leave = [](QLineEdit *edit) {
        edit->completer()->popup()->hide();
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_FALSE(edit->hasFocus());
    };
    for (const auto &l : lookups) {
        SCOPED_TRACE(l.field);
        QLineEdit *edit = w.edit(s(l.field));
        ASSERT_TRUE(edit);
        edit->setFocus();
        // Some boxes may open with a value, so the box is emptied first and the typed letters
        // stand alone.
        edit->clear();
        {
            ui::ScopedScriptedPrompter p({"ok"});
            QTest::keyClicks(edit, s("ZQ"));
            leave(edit);
            ASSERT_EQ(p->records().size(), 1);
            EXPECT_EQ(p->records()[0].number, 6006);
            EXPECT_EQ(p->records()[0].text, LoadZarnResString(6006, {l.what}));
            EXPECT_TRUE(edit->text().isEmpty()) << "the unknown code is not kept";
        }
        {
            // The script is empty because no message is expected. The known code is accepted in
            // small letters and stays as typed, not turned into the table's spelling.
            ui::ScopedScriptedPrompter p(QStringList{});
            edit->setFocus();
            // A known code, typed in small letters.
            const QString known = value(s(l.known)).toString().trimmed().toLower();
            ASSERT_FALSE(known.isEmpty());
            QTest::keyClicks(edit, known);
            leave(edit);
            EXPECT_TRUE(p->records().isEmpty());
            EXPECT_EQ(edit->text(), known);
        }
    }
}

} // namespace

namespace {

// Both bulk runs are one unit of work: a failure part way leaves every item
// as it was, and the new-items workbook as it was.
TEST_F(NewItems, AFailingRunOfPrepareOrNewItemsChangesNothing)
{
    addItem("P-BARE1", "Bare One 4m", QVariant());
    addItem("P-BARE2", "Bare Two 4m", QVariant());
    int writes = 0;
    // One counter serves both runs. In the first it counts updates of REALLDESC, in the second the
    // inserts into ItemFactors, and the second match throws. One item has then been dealt with
    // already, so its change has to be rolled back too.
    con().watchStatements([&writes](const QString &sql) {
        if ((sql.startsWith(s("UPDATE")) && sql.contains(s("REALLDESC"), Qt::CaseInsensitive)) ||
            (sql.startsWith(s("INSERT")) && sql.contains(s("ItemFactors"), Qt::CaseInsensitive)))
            if (++writes == 2)
                throw db::DbError(s("disk I/O error"));
    });
    // Only P-EXISTS may have a real description afterwards. A count of 2 would mean that the first
    // update had stayed.
    EXPECT_THROW(PrepareRealDescriptions(con(), kVendor, s("4m")), db::DbError);
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM ITEM WHERE VENDOR = :v AND REALLDESC IS NOT NULL AND REALLDESC <> ''"),
                    {{s("v"), kVendor}})
                  .toInt(),
              1)
        << "only the product that had one";
    // Without this reset the counter would already be past 2, the comparison would never be true
    // again, and the second run would go through without an error.
    writes = 0;
    const QString b = write("failing-new.xlsx", priceSheet({priceRow(s("First New"), 10), priceRow(s("Second New"), 20)}));
    // The workbook is compared byte for byte, so a file saved again with the same cells could
    // still fail. A run that breaks off must not write it.
    const QByteArray before = bytes(b);
    const int items = value(s("SELECT COUNT(*) FROM ITEM")).toInt();
    // The template has to keep inventory on. Without it no factor rows are inserted, and the hook
    // would have nothing to fail on.
    EXPECT_THROW(RunNewItems(*dm, kVendor, b, tmpl()), db::DbError);
    con().watchStatements({});
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM ITEM")).toInt(), items);
    EXPECT_EQ(bytes(b), before);
}

} // namespace
