// The item detail window on the demo shop: the activity views and repair,
// regrouping, rights, the Detail page's layout and cascades, discontinuing,
// pictures and presets.
#include "ItemFixture.h"
#include "zarn/db/Query.h"

#include "zarn/ad/ItemDetail.h"
#include "zarn/ad/ItemDetailForm.h"
#include "zarn/ad/ItemNewDialogs.h"
#include "zarn/base/GridUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/MenuMap.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/common/Messages.h"
#include "zarn/test/Racers.h"
#include "zarn/ui/DataControls.h"

#include <QAction>
#include <QButtonGroup>
#include <QListWidget>
#include <QDir>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QToolButton>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace zarn::ad::test {
namespace {

// Latin-1 maps each byte to one character, so control characters such as "\x03" in the key tests
// come through unchanged.
QString s(const char *t)
{
    return QLatin1String(t);
}

// The helpers write rows straight to the tables, past the module's own saving. A test therefore
// sets up its rows first and then calls dm->FindItem or SelectItem, so that the module and the
// window read what is already there.
class ItemDetailFixture : public ItemFixture {
protected:
    // actAs sets the user through a free function and not in the fixture, so that user would
    // otherwise stay current for the next test.
    ~ItemDetailFixture() override { SetCurrentModuleUser({}); }

    void exec(const QString &sql, const db::Params &p = {}) { con().execute(sql, p); }
    // Changes the total on the item row alone: no ItemDet row is written. The multi-location test
    // depends on this to get a roll that has stock but no location.
    void setOnHand(const QString &itemNo, double q)
    {
        exec(s("UPDATE ITEM SET ONHAND = :Q WHERE ITEM = :I"), {{s("Q"), q}, {s("I"), key(itemNo)}});
    }
    // A user of `level` holding `menus` of the common rights.
    void actAs(const QString &name, QChar level, const QList<int> &menus)
    {
        // Removing the name first lets a test set up a user that is already there without leaving
        // a second NAMES row.
        exec(s("DELETE FROM NAMES WHERE USERNAME = :N"), {{s("N"), name}});
        exec(s("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY, InActive) VALUES (:N, :L, :N, 'E1', FALSE)"),
             {{s("N"), name}, {s("L"), QString(level)}});
        // Every call takes a group of its own, so one user's rights do not reach another's within
        // a test: the first user gets group 701, the second 702, and so on. The count starts again
        // with each fixture.
        const qint64 group = 700 + ++groups_;
        exec(s("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:U, :G)"), {{s("U"), name}, {s("G"), group}});
        // An empty `menus` writes no LISTS rows, which gives a user with an access level but none
        // of the rights.
        for (int m : menus)
            exec(s("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('QX', :M, :G)"), {{s("M"), m}, {s("G"), group}});
        // Made current last, when the name, the group and the rights are all in the tables.
        SetCurrentModuleUser({name, name, s("E1"), level});
    }
    // Writes a posted, open purchase order with one line. `qty` and `rec` are in the order's own
    // unit and `factor` turns them into sales units. A null `rec` stands for a line on which
    // nothing has been received. Each call inserts a header as well, so a test gives each call a
    // different number.
    void purchaseLine(const char *po, const QString &itemNo, char type, double qty, const QVariant &rec,
                      double factor, bool receipted)
    {
        exec(s("INSERT INTO IP (NUMBER, ID, POSTED, CLOSED, PORECEIPT, CANCELED, APDOCKET) "
               "VALUES (:N, '  2001', TRUE, FALSE, :R, FALSE, FALSE)"),
             {{s("N"), RightJustify(QLatin1String(po), 10)}, {s("R"), receipted}});
        exec(s("INSERT INTO IPDET (NUMBER, ITEM, TYPE, QTY, QTYREC, FACTOR, COST, CANCELLED) "
               "VALUES (:N, :I, :T, :Q, :R, :F, 10, FALSE)"),
             {{s("N"), RightJustify(QLatin1String(po), 10)},
              {s("I"), key(itemNo)},
              {s("T"), QString(QLatin1Char(type))},
              {s("Q"), qty},
              {s("R"), rec},
              {s("F"), factor}});
    }
    // Adds one line to a sales document, whose type is part of its key: 'I', 'O' and 'Q' are used
    // here. The quantity goes into QTYSHIP alone, for quotes too; QTYORDER is not written.
    void documentLine(const char *number, char type, const QString &itemNo, double qty, bool posted = false)
    {
        const QString n = RightJustify(QLatin1String(number), 8), t = QString(QLatin1Char(type));
        // The header is inserted for the first line of a type and number. A further call with the
        // same pair adds just a line, and its `posted` then has no effect because the header is
        // already there.
        if (con().scalar(s("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"), {{s("N"), n}, {s("T"), t}}).toInt() == 0)
            exec(s("INSERT INTO OE (TYPE, NUMBER, POSTED, COMPLETE, SHIPTO1) VALUES (:T, :N, :P, FALSE, 'Harbour Homes')"),
                 {{s("T"), t}, {s("N"), n}, {s("P"), posted}});
        exec(s("INSERT INTO OEDET (TYPE, NUMBER, ITEM, QTYSHIP) VALUES (:T, :N, :I, :Q)"),
             {{s("T"), t}, {s("N"), n}, {s("I"), key(itemNo)}, {s("Q"), qty}});
    }
    // A product with its rolls, saved through the module.
    QString productWithRolls(const QList<double> &stock, const QString &family = s("BERBER"))
    {
        const QString product = newItem(itProduct, {}, {}, family);
        for (double q : stock) {
            // newItem takes no quantity, so the stock is written after the roll is saved. A 0 in
            // `stock` gives a roll that exists but is empty.
            const QString roll = newItem(itRollStock, {}, product, family);
            setOnHand(roll, q);
        }
        // Goes back to the product after the rolls were saved, so that a caller can open the stock
        // views at once.
        dm->FindItem(product);
        return product;
    }
    // Joins the five grouping columns as they stand in the table, so it shows what a regrouping
    // really wrote and not what the module holds. A null column becomes an empty part: a product
    // without a family reads FLR/HRD/LAM//SAND.
    QString grouping(const QString &itemNo)
    {
        const QVariantList r = con().row(s("SELECT Category, CLASS, SUBCLASS, SORTKEY, SORTCOLOUR FROM ITEM WHERE ITEM = :I"),
                                         {{s("I"), key(itemNo)}});
        QStringList parts;
        for (const QVariant &v : r)
            parts << v.toString().trimmed();
        return parts.join(QLatin1Char('/'));
    }
    // Builders that only record what they were handed.
    struct Recorded {
        // `calls` keeps the order of the builder calls as text, while the three infos keep just
        // the last one handed over. An empty `calls` is how the dialog tests prove that nothing
        // was started.
        QStringList calls;
        TNewFamilyInfo family;
        TNewRollsInfo rolls;
        TNewSamplesInfo samples;
    };
    std::shared_ptr<Recorded> recordBuilders()
    {
        // Each builder holds its own copy of the shared pointer, so the record lives as long as
        // the builders do. Tests that merely need builders to be registered can drop the result.
        auto r = std::make_shared<Recorded>();
        TItemBuilders &b = ItemBuilders();
        b.NewBlankItem = [r](TDMItemDet &, int type) { r->calls << s("blank %1").arg(type); };
        b.NewItemFromExisting = [r](TDMItemDet &, const QString &src, int type, bool copy) {
            // The source is trimmed and the flag is written as 1 or 0, so copying an item X as
            // type 3 with its prices reads "copy X 3 1".
            r->calls << s("copy %1 %2 %3").arg(src.trimmed()).arg(type).arg(copy);
            return true;
        };
        b.MakeFamily = [r](TDMItemDet &, const TNewFamilyInfo &i) {
            r->calls << s("family");
            r->family = i;
        };
        b.MakeRolls = [r](TDMItemDet &, const TNewRollsInfo &i) {
            r->calls << s("rolls");
            r->rolls = i;
        };
        b.MakeSamples = [r](TDMItemDet &, const TNewSamplesInfo &i) {
            r->calls << s("samples");
            r->samples = i;
        };
        return r;
    }
    // The builders are shared by the whole program. Emptying them here also covers a test that
    // stopped at a failed assertion, and the test that New is off without builders needs this
    // clean start.
    void TearDown() override { ItemBuilders() = {}; }

    // What was asked so far, for a failure's message.
    std::string asked() const
    {
        QStringList lines;
        for (const auto &r : prompter->records())
            lines << QString::number(r.number) + s(": ") + r.text;
        return lines.join(QLatin1Char('\n')).toStdString();
    }
    int groups_ = 0;
};

// ------------------------------------------------------------------ views

// Edit Item as the Administration window runs it: the item window opens
// with Edit Item and its button off, and its OK closes it for good, its
// frame with it, the command on again.
TEST_F(ItemDetailFixture, EditItemsWindowKeepsTheCommandOffAndItsOKTakesItsFrameAlong)
{
    // OpenItemDetail is given no session, so this makes sure that the program-wide one is the
    // fixture's before a window is opened on it.
    ASSERT_EQ(dmSys(), sys.get());
    actAs(s("ITEMS"), QLatin1Char('9'), {});
    TModuleMainWindow w(*FindMenuMap(s("AD")), s("Administration"));
    w.resize(1400, 900);
    w.show();
    // The menu command and the toolbar button are separate actions, so both are asked; one left on
    // would still open a second window.
    const auto off = [&w] {
        return !w.action(s("mnuItemItemEdit"))->isEnabled() && !w.action(s("sbItems"))->isEnabled();
    };
    OpenItemDetail();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.mdiArea()->subWindowList().size(), 1);
    auto *form = w.mdiArea()->subWindowList().first()->findChild<TfrmItemDetail *>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(w.trackedWindow(s("ItemDetail")), nullptr);
    EXPECT_TRUE(off()) << "one item window at a time";
    // A QPointer turns null when its object is destroyed, which tells a freed window from one that
    // is merely closed or hidden.
    QPointer<TfrmItemDetail> gone(form);
    form->btnOK->click();
    // No event loop runs in the test, so deletions put off with deleteLater happen only when they
    // are sent by hand. The second pass takes those that were posted while the first was being
    // carried out, as may happen between the window and its frame.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull()) << "freed, not hidden";
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty()) << "no empty frame is left";
    EXPECT_EQ(w.trackedWindow(s("ItemDetail")), nullptr);
}

TEST_F(ItemDetailFixture, TheStockViewLeavesOutEmptyRollsAndTotalsTheRest)
{
    // One roll has 30 and the other nothing. The view must show a single row, and the total must
    // be 30.
    const QString product = productWithRolls({30, 0});
    dm->OpenStock();
    EXPECT_EQ(dm->qryStock_.recordCount(), 1);
    EXPECT_DOUBLE_EQ(dm->qryStock_["ONHAND"].asFloat(), 30);
    EXPECT_DOUBLE_EQ(dm->StockOnHandTotal.toDouble(), 30);
    (void)product;
}

TEST_F(ItemDetailFixture, APurchaseLineShowsWhatIsStillToComeByTypeInSalesUnits)
{
    // Three open lines cover the quantity rules: type S shows what is left, 100 - 40 = 60; type P
    // shows the 40 received; and a null received quantity counts as zero, so 10 stays 10. The
    // history keeps the order's own unit, which is why PO3 shows 10 there despite its factor.
    const QString product = newItem(itProduct);
    purchaseLine("PO1", product, 'S', 100, 40, 1, false);
    purchaseLine("PO2", product, 'P', 100, 40, 1, false);
    purchaseLine("PO3", product, 'S', 10, QVariant(), 3.6576, false);
    dm->FindItem(product);
    const struct {
        int type;
        const char *po;
        double calc;
    } cases[] = {{2, "PO1", 60}, {0, "PO2", 40}, {2, "PO3", 10}};
    for (const auto &c : cases) {
        // Both choices have to be set before OpenIPHist, which builds the rows from them. PO2 is
        // found under type 0 and the two S lines under type 2.
        dm->IPHistType = c.type;
        dm->IPHistStatus = 1;
        dm->OpenIPHist();
        // Purchase order numbers are stored right-justified to ten characters, so the search value
        // is padded the same way.
        ASSERT_TRUE(dm->qryIPHist_.locate(s("NUMBER"), {RightJustify(QLatin1String(c.po), 10)})) << c.po;
        EXPECT_DOUBLE_EQ(dm->qryIPHist_["CALCQTY"].asFloat(), c.calc) << c.po;
        EXPECT_EQ(dm->qryIPHist_["STATUS"].asString(), s("P")) << c.po;
    }
    dm->OpenOnOrder();
    ASSERT_TRUE(dm->qryOnOrder_.locate(s("NUMBER"), {RightJustify(s("PO3"), 10)}));
    // The on-order view converts to sales units and rounds to two places: 10 x 3.6576 = 36.576,
    // shown as 36.58.
    EXPECT_DOUBLE_EQ(dm->qryOnOrder_["SALEQTY"].asFloat(), 36.58);
    EXPECT_EQ(dm->qryOnOrder_["TYPE"].displayText(), s("S"));
    // Here the P line counts with what is still to come, 100 - 40 = 60, unlike the 40 it shows in
    // the history. The three lines make 60 + 60 + 36.58 = 156.58.
    EXPECT_NEAR(dm->OnOrderTotal.toDouble(), 60 + 60 + 36.58, 0.001);
    EXPECT_TRUE(dm->OnOrderTotalCaption.contains(s("3 rows"))) << dm->OnOrderTotalCaption.toStdString();
}

TEST_F(ItemDetailFixture, ReservedLinesOfARollCountInBothTotalsThoseOfTheProductInTheFirstOnly)
{
    const QString product = newItem(itProduct);
    const QString roll = newItem(itRollStock, {}, product);
    // The product has 4 on order and its roll 6, so the first total is 10 and the roll total 6.
    // The quote for 50 reserves nothing: it is in neither total and gives no row, which leaves two
    // rows.
    documentLine("900001", 'O', product, 4);
    documentLine("900002", 'O', roll, 6);
    documentLine("900003", 'Q', roll, 50);
    dm->FindItem(product);
    dm->OpenReserved();
    EXPECT_EQ(dm->qryReserved_.recordCount(), 2);
    EXPECT_DOUBLE_EQ(dm->ReservedTotal.toDouble(), 10);
    EXPECT_DOUBLE_EQ(dm->ReservedRollTotal.toDouble(), 6);
}

TEST_F(ItemDetailFixture, TheDemoRollProductShowsItsUnpostedInvoiceLinesReservedAndItsOpenOrderOnOrder)
{
    ASSERT_TRUE(dm->FindItem(key(s("ASPEN-OAT"))));
    // The expected numbers are read from the dataset by a query of their own, so the test does not
    // depend on fixed document numbers. DISTINCT is there because one invoice may hold several
    // lines of the item. A header whose POSTED is null is left out, since NOT of an unknown
    // comparison is not true in SQL.
    const QStringList unposted = [this] {
        QStringList out;
        db::Query q(sys->MainCon());
        q.setSql(s("SELECT DISTINCT D.NUMBER FROM OEDET D INNER JOIN OE O ON O.TYPE = D.TYPE AND O.NUMBER = D.NUMBER "
                   "WHERE D.TYPE = 'I' AND D.ITEM = :I AND NOT (O.POSTED = TRUE) ORDER BY D.NUMBER"));
        q.setParam(s("I"), key(s("ASPEN-OAT")));
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q[s("NUMBER")].asString();
        return out;
    }();
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(unposted.isEmpty()) << "the demo holds unposted invoice lines of the roll product";
    dm->OpenReserved();
    for (const QString &number : unposted)
        EXPECT_TRUE(dm->qryReserved_.locate(s("NUMBER"), {number})) << number.toStdString();
    EXPECT_GT(dm->ReservedTotal.toDouble(), 0);
    dm->OpenOnOrder();
    ASSERT_TRUE(dm->qryOnOrder_.locate(s("NUMBER"), {RightJustify(s("5001"), 10)}));
    EXPECT_DOUBLE_EQ(dm->qryOnOrder_["CALCQTY"].asFloat(), 30);
}

TEST_F(ItemDetailFixture, TheRepairSetsOnHandToMinusTheUnpostedSalesAndOnOrderToWhatIsOpen)
{
    const QString product = newItem(itProduct);
    // The unposted invoices of 2 and 3 give an on-hand quantity of -5, as this product has no
    // stock to set against them; the posted 7 must not count. The open purchase of 10 with factor
    // 2 and nothing received gives 20 on order.
    documentLine("900011", 'I', product, 2);
    documentLine("900012", 'I', product, 3);
    documentLine("900013", 'I', product, 7, true);
    purchaseLine("PO9", product, 'S', 10, QVariant(), 2, false);
    dm->FindItem(product);
    // A declined question returns false and leaves the row as it was. The accepted run needs two
    // answers, the yes and an OK for the message that follows.
    prompter->addAnswers({s("no")});
    EXPECT_FALSE(dm->RecalcOnHandOnOrder());
    EXPECT_DOUBLE_EQ(itemValue(product, "ONHAND").toDouble(), 0);
    prompter->addAnswers({s("yes"), s("ok")});
    EXPECT_TRUE(dm->RecalcOnHandOnOrder());
    EXPECT_DOUBLE_EQ(itemValue(product, "ONHAND").toDouble(), -5);
    EXPECT_DOUBLE_EQ(itemValue(product, "ONORDER").toDouble(), 20);
}

TEST_F(ItemDetailFixture, TheSalesHistoryFollowsDocTypeAndStatus)
{
    const QString product = newItem(itProduct);
    // The three documents are an unposted invoice, a posted invoice and an unposted quote. Each
    // case counts the rows that one choice of type and status leaves.
    documentLine("900021", 'I', product, 2);
    documentLine("900022", 'I', product, 3, true);
    documentLine("900023", 'Q', product, 9);
    dm->FindItem(product);
    const struct {
        int doc, status;
        int rows;
    } cases[] = {{1, 0, 1}, {1, 1, 1}, {3, 0, 1}, {4, 0, 2}, {0, 0, 0}};
    // Type 1 finds one invoice under either status and type 3 finds the quote. Type 4 with status
    // 0 takes the unposted invoice and the quote together, so two rows. Type 0 finds none.
    for (const auto &c : cases) {
        dm->RollHistDocType = c.doc;
        dm->RollHistStatus = c.status;
        dm->OpenRollHistory();
        EXPECT_EQ(dm->qryRollHistory_.recordCount(), c.rows) << c.doc << "/" << c.status;
    }
}

// ------------------------------------------------------------ regrouping

TEST_F(ItemDetailFixture, RegroupingAFamilyMovesAllItsColoursInOneStatementKeepingFamilyAndColour)
{
    const QString sand = newItem(itProduct, {}, {}, s("QUARTZ"));
    // newItem has no argument for the colour and makes SAND, so the second colour of the family is
    // filled and posted by hand. The new number is then read from the module, because the save may
    // give it.
    item().append();
    fill(itProduct, {}, s("QUARTZ"), s("STONE"));
    prompter->addAnswers({s("ok")});
    dm->Post();
    const QString stone = dm->CurrentItem();
    const QString other = newItem(itProduct, {}, {}, s("ZEPHYR"));
    // A path is filled down to the level that the kind beside it names: the source to its family,
    // the target to its subclass. The empty parts below that level take no part in the move.
    orders::TItemTreePath source{s("FLR"), s("CPT"), s("WOL"), s("Q"), s("QUARTZ"), {}};
    orders::TItemTreePath target{s("FLR"), s("HRD"), s("LAM"), {}, {}, {}};
    // The result is the number of items moved: the two QUARTZ colours. ZEPHYR shares their old
    // subclass and must stay there.
    EXPECT_EQ(RegroupItems(sys->MainCon(), source, orders::inkFamily, target, orders::inkSubClass), 2);
    EXPECT_EQ(grouping(sand), s("FLR/HRD/LAM/QUARTZ/SAND"));
    EXPECT_EQ(grouping(stone), s("FLR/HRD/LAM/QUARTZ/STONE"));
    EXPECT_EQ(grouping(other), s("FLR/CPT/WOL/ZEPHYR/SAND"));
    // Builds the statement without running it. A subclass as target sets three columns, so family
    // and colour are never written; the values are bound, so a family name with a quote in it
    // could not break the SQL.
    const TRegroupStatement st = RegroupStatement(source, orders::inkFamily, target, orders::inkSubClass);
    EXPECT_TRUE(st.Sql.startsWith(s("UPDATE Item SET Category = :New1, Class = :New2, SubClass = :New3 WHERE")));
    EXPECT_FALSE(st.Sql.contains(s("QUARTZ"))) << "values are bound";
}

TEST_F(ItemDetailFixture, RegroupingALetterOntoAClassMovesThatSubclassesItemsOfTheLetterOnly)
{
    const QString berber = newItem(itProduct, {}, {}, s("BERBER"));
    const QString boucle = newItem(itProduct, {}, {}, s("BOUCLE"));
    const QString zephyr = newItem(itProduct, {}, {}, s("ZEPHYR"));
    // BERBER and BOUCLE share the letter B and move together; ZEPHYR does not. The target names no
    // subclass, so the items keep theirs and end as FLR/HRD/WOL.
    orders::TItemTreePath source{s("FLR"), s("CPT"), s("WOL"), s("B"), {}, {}};
    orders::TItemTreePath target{s("FLR"), s("HRD"), {}, {}, {}, {}};
    RegroupItems(sys->MainCon(), source, orders::inkLetter, target, orders::inkClass);
    EXPECT_EQ(grouping(berber), s("FLR/HRD/WOL/BERBER/SAND"));
    EXPECT_EQ(grouping(boucle), s("FLR/HRD/WOL/BOUCLE/SAND"));
    EXPECT_EQ(grouping(zephyr), s("FLR/CPT/WOL/ZEPHYR/SAND"));
}

TEST_F(ItemDetailFixture, TheNoFamilyLetterMovesBlankFamiliesNotFamiliesBeginningNS)
{
    const QString blank = newItem(itProduct, {}, {}, s("BERBER"));
    // The family is emptied after the save, directly in the table, to get a row with a null
    // SORTKEY.
    exec(s("UPDATE ITEM SET SORTKEY = NULL WHERE ITEM = :I"), {{s("I"), key(blank)}});
    const QString nsw = newItem(itProduct, {}, {}, s("NSW WOOL"));
    // NoSortKeyLetter fills the letter level for items that have no family. The result of 1 and
    // the unchanged NSW WOOL show that it is matched against missing families and not against the
    // first letters of a name.
    orders::TItemTreePath source{s("FLR"), s("CPT"), s("WOL"), orders::NoSortKeyLetter, {}, {}};
    orders::TItemTreePath target{s("FLR"), s("HRD"), s("LAM"), {}, {}, {}};
    EXPECT_EQ(RegroupItems(sys->MainCon(), source, orders::inkLetter, target, orders::inkSubClass), 1);
    EXPECT_EQ(grouping(blank), s("FLR/HRD/LAM//SAND"));
    EXPECT_EQ(grouping(nsw), s("FLR/CPT/WOL/NSW WOOL/SAND"));
}

TEST_F(ItemDetailFixture, AFailedRegroupingSaysUnableToUpdateItemsAndChangesNothing)
{
    const QString sand = newItem(itProduct, {}, {}, s("BERBER"));
    // The fail point is called with the connection during the regrouping and raises there, which
    // stands for a failing database. Any exception type will do: the caller must see an
    // EZarnException with the module's own text.
    RegroupFailPoint() = [](db::Connection &) { throw std::runtime_error("disk full"); };
    // The fail point is shared by the whole program. The guard clears it on every way out of the
    // test, so a failed check cannot make later regroupings fail.
    const auto restore = qScopeGuard([] { RegroupFailPoint() = {}; });
    orders::TItemTreePath source{s("FLR"), s("CPT"), s("WOL"), s("B"), s("BERBER"), {}};
    orders::TItemTreePath target{s("FLR"), s("HRD"), s("LAM"), {}, {}, {}};
    EZarnException caught(s(""));
    refusal([&] { RegroupItems(sys->MainCon(), source, orders::inkFamily, target, orders::inkSubClass); }, &caught);
    EXPECT_EQ(caught.message(), s("Unable to update Items."));
    EXPECT_EQ(grouping(sand), s("FLR/CPT/WOL/BERBER/SAND"));
}

TEST_F(ItemDetailFixture, DroppingAFamilyOnAnotherClassesSubClassShowsItThereAndRefusesLettersItemsAndItself)
{
    // Runs the move through the window: which targets CanDrop accepts, then DropOn answered with
    // No and with Yes.
    actAs(s("ZADMIN"), QLatin1Char('9'), {18, 22, 23, 24});
    const QString sand = newItem(itProduct, {}, {}, s("BERBER"));
    TfrmItemDetail w(*sys);
    QTreeWidgetItem *family = w.NodeAt({s("FLR"), s("CPT"), s("WOL"), s("B"), s("BERBER"), {}}, orders::inkFamily);
    ASSERT_TRUE(family);
    QTreeWidgetItem *letter = family->parent();
    QTreeWidgetItem *item = nullptr;
    ASSERT_TRUE(w.SelectItem(sand));
    item = w.tvItems->currentItem();
    // Nodes are looked up again after each step that may rebuild part of the tree, because a
    // pointer to a deleted tree item must not be used. `item` is the one pointer kept from the
    // selection above.
    family = w.NodeAt({s("FLR"), s("CPT"), s("WOL"), s("B"), s("BERBER"), {}}, orders::inkFamily);
    letter = family->parent();
    QTreeWidgetItem *sub = w.NodeAt({s("FLR"), s("HRD"), s("LAM"), {}, {}, {}}, orders::inkSubClass);
    family = w.NodeAt({s("FLR"), s("CPT"), s("WOL"), s("B"), s("BERBER"), {}}, orders::inkFamily);
    ASSERT_TRUE(sub && family && letter && item);
    // The refused targets are the family's own letter, an item and the family itself. A subclass
    // under another class is accepted.
    EXPECT_FALSE(w.CanDrop(family, letter));
    EXPECT_FALSE(w.CanDrop(family, item));
    EXPECT_FALSE(w.CanDrop(family, family));
    ASSERT_TRUE(w.CanDrop(family, sub));
    // DropOn asks first, and No must leave the items where they were. The nodes are then fetched
    // anew for the second attempt.
    prompter->addAnswers({s("no")});
    w.DropOn(family, sub);
    EXPECT_EQ(grouping(sand), s("FLR/CPT/WOL/BERBER/SAND"));
    family = w.NodeAt({s("FLR"), s("CPT"), s("WOL"), s("B"), s("BERBER"), {}}, orders::inkFamily);
    sub = w.NodeAt({s("FLR"), s("HRD"), s("LAM"), {}, {}, {}}, orders::inkSubClass);
    family = w.NodeAt({s("FLR"), s("CPT"), s("WOL"), s("B"), s("BERBER"), {}}, orders::inkFamily);
    prompter->addAnswers({s("yes")});
    w.DropOn(family, sub);
    EXPECT_EQ(grouping(sand), s("FLR/HRD/LAM/BERBER/SAND"));
    // After the move the tree must stand on the family at its new place. Kind and key alone would
    // fit the old node as well, so the subclass in its path is checked too.
    const orders::TItemNodeData *shown = orders::TdmItemTree::NodeData(w.tvItems->currentItem());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Kind, orders::inkFamily);
    EXPECT_EQ(shown->Key, s("BERBER"));
    EXPECT_EQ(w.Tree().PathOf(w.tvItems->currentItem()).SubClass, s("LAM"));
}

// ------------------------------------------------------------------ rights

TEST_F(ItemDetailFixture, TheRightsHeldDecideFindByAndWhatCostsShow)
{
    // These two settings are the shop's own defaults for the search. ZNONE and ZLOW show them
    // unchanged as type 2 and place 0, while the rights of the other two users lead to different
    // starting choices.
    setSys("DEFFINDTYP", 2);
    setSys("DEFFINDIN", 0);
    // New is off for everybody while no builders are registered, so without this line the `newOn`
    // column would not test the access level.
    const auto recorded = recordBuilders();
    // Each row gives a user, the level and the rights held, then the three search choices and what
    // must be on. ZLOW holds the three rights that go with the costs and so sees them, yet at
    // level 4 may not start a new item. ZFULL has level 9 but just one of those three, so the
    // costs stay hidden.
    const struct {
        const char *user;
        char level;
        QList<int> menus;
        int findBy, findType, findIn;
        bool newOn, subCost, special;
    } cases[] = {
        {"ZNONE", '9', {}, 1, 2, 0, true, false, false},
        {"ZITEM", '9', {18, 22, 23, 24}, 0, 0, 1, true, true, true},
        {"ZFULL", '9', {78, 22}, 6, 1, 0, true, false, false},
        {"ZLOW", '4', {22, 23, 24}, 1, 2, 0, false, true, true},
    };
    for (const auto &c : cases) {
        actAs(QLatin1String(c.user), QLatin1Char(c.level), c.menus);
        // Each user gets a new window, made after actAs has set the user.
        TfrmItemDetail w(*sys);
        w.show();
        EXPECT_EQ(w.bgFindBy->checkedId(), c.findBy) << c.user;
        EXPECT_EQ(w.bgFindType->checkedId(), c.findType) << c.user;
        EXPECT_EQ(w.bgFindIn->checkedId(), c.findIn) << c.user;
        EXPECT_EQ(w.btnNew->isEnabled(), c.newOn) << c.user;
        // The row may lie on a page that is not in front, where it is not visible although nothing
        // has hidden it. Asking isHidden as well tells a row hidden for lack of rights from one
        // merely on another page.
        EXPECT_EQ(w.FieldRow(s("SUBCOST"))->isVisibleTo(&w) || !w.FieldRow(s("SUBCOST"))->isHidden(), c.subCost)
            << c.user;
        EXPECT_EQ(w.cbSpecialCosting->isEnabled(), c.special) << c.user;
        EXPECT_EQ(w.cbUseExcel->isEnabled(), c.special) << c.user;
    }
}

TEST_F(ItemDetailFixture, FindingNothingSays6077)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {19});
    TfrmItemDetail w(*sys);
    w.bgFindIn->button(1)->click();
    w.edFind->setText(s("NO SUCH THING"));
    prompter->addAnswers({s("ok")});
    w.Find();
    // last() must not be called on an empty list, so a search that asked nothing ends the test
    // here.
    ASSERT_FALSE(prompter->records().isEmpty());
    EXPECT_EQ(prompter->records().last().number, 6077);
    // Find Again has no hit to go on from, so it must stay off.
    EXPECT_FALSE(w.btnFindAgain->isEnabled());
}

// --------------------------------------------------------------- detail page

TEST_F(ItemDetailFixture, TheDetailPageLaysOutByTypeAndStock)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    const QString product = newItem(itProduct);
    const QString roll = newItem(itRollStock, {}, product);
    TfrmItemDetail w(*sys);
    w.show();
    // An edit is asked whether it takes input and its row whether it has been hidden. isHidden is
    // used and not isVisible, since the Detail page itself is not in front here.
    const auto enabled = [&](const char *c) { return w.FieldEdit(QLatin1String(c))->isEnabled(); };
    const auto shown = [&](const char *c) { return !w.FieldRow(QLatin1String(c))->isHidden(); };
    // The second argument is the quantity on hand. With 12 in stock the inventory account and the
    // entity of a roll are locked; with 0, below, both open again.
    w.SetupForItemType(itRollStock, 12);
    EXPECT_FALSE(enabled("INVACCT"));
    EXPECT_FALSE(enabled("ENTITY"));
    EXPECT_FALSE(enabled("CLASS"));
    EXPECT_TRUE(shown("PARENTITEM"));
    w.SetupForItemType(itRollStock, 0);
    EXPECT_TRUE(enabled("INVACCT"));
    EXPECT_TRUE(enabled("ENTITY"));
    // An expense item has no sales side: its prices are off, and the revenue account and the sales
    // unit are hidden, while the ordering unit stays.
    w.SetupForItemType(itExpenseItem, 0);
    EXPECT_FALSE(enabled("PRICE_A"));
    EXPECT_FALSE(enabled("PRICE"));
    EXPECT_FALSE(shown("REVACCT"));
    EXPECT_TRUE(shown("UOFMORDERS"));
    EXPECT_FALSE(shown("UOFMSALES"));
    w.SetupForItemType(itProduct, 0);
    EXPECT_FALSE(w.gbProductCosting->isHidden());
    EXPECT_TRUE(shown("POPUP"));
    // Convert and Details wait for the routines that do their work.
    ASSERT_TRUE(w.SelectItem(product));
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgDetail)) << asked();
    EXPECT_FALSE(w.btnConvert->isEnabled());
    // Repair is part of the item module itself and needs no registered routine, so it is on while
    // Convert is off.
    EXPECT_TRUE(w.btnRepair->isEnabled());
    (void)roll;
}

TEST_F(ItemDetailFixture, ANewItemsOldNumberStartsAsItsNumber)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    TfrmItemDetail w(*sys);
    w.show();
    // The old number is filled in for a new row, so the test starts one with append and not with
    // an item that is already saved.
    w.DM().tblItem_.append();
    auto *edit = qobject_cast<QLineEdit *>(w.FieldEdit(s("ITEM")));
    ASSERT_TRUE(edit);
    w.DM().tblItem_["ITEM"].setText(s("nb-100"));
    // Setting the field from code is not typing and does not finish the edit, so the signal is
    // raised by hand to run what follows leaving it. The number arrives in capitals: nb-100
    // becomes NB-100 in ITEMMSTR.
    QMetaObject::invokeMethod(edit, "editingFinished");
    EXPECT_EQ(w.DM().tblItem_["ITEMMSTR"].asString().trimmed(), s("NB-100"));
    // Drops the appended row, which has no more than a number and is not meant to be saved.
    w.DM().tblItem_.cancel();
}

TEST_F(ItemDetailFixture, TheSalesDetailShowsTheOrderedQuantityOfQuotesAndTheShippedOneOtherwise)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    const QString product = newItem(itProduct);
    documentLine("900031", 'Q', product, 9);
    TfrmItemDetail w(*sys);
    w.show();
    ASSERT_TRUE(w.SelectItem(product));
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgSalesDetail)) << asked();
    // The column is found through the field's index in the query, so the check does not depend on
    // the order of the columns in the grid.
    const auto hidden = [&](const char *f) {
        return w.grdRollHistory->isColumnHidden(w.DM().qryRollHistory_[QLatin1String(f)].index());
    };
    EXPECT_FALSE(hidden("QTYSHIP"));
    EXPECT_TRUE(hidden("QTYORDER"));
    // The third choice is the quotes. The grid swaps the shipped quantity for the ordered one, and
    // the query is opened again with the single quote in it.
    w.bgDocType->button(3)->click();
    EXPECT_TRUE(hidden("QTYSHIP"));
    EXPECT_FALSE(hidden("QTYORDER"));
    EXPECT_EQ(w.DM().qryRollHistory_.recordCount(), 1);
    w.bgIPType->button(1)->click();
    // Choosing type 1 sets the status to 2 by itself and switches its group off, so no other
    // status can be combined with it. The group is reached as the parent of one of its buttons.
    EXPECT_EQ(w.bgIPStatus->checkedId(), 2) << "a back order is receipted";
    EXPECT_FALSE(w.bgIPStatus->button(0)->parentWidget()->isEnabled());
}

TEST_F(ItemDetailFixture, ThePostedCellsOfTheDocumentGridShowATickForPostedLinesOnly)
{
    // Paints the posted cell of each row through the grid's delegate into a small image and counts
    // the pixels in the text colour. This tests what the user sees, which the cell's data alone
    // would not show.
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    const QString product = newItem(itProduct);
    documentLine("900041", 'I', product, 2, true);
    documentLine("900042", 'I', product, 3, false);
    TfrmItemDetail w(*sys);
    w.resize(1100, 800);
    w.show();
    ASSERT_TRUE(w.SelectItem(product));
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgSalesDetail)) << asked();
    db::Query &q = w.DM().qryRollHistory_;
    ASSERT_EQ(q.recordCount(), 2);
    const int posted = GridColIndex(w.grdRollHistory, q.findField(s("POSTED")));
    // A missing column would give a negative index, and painting it would show no tick in either
    // row.
    ASSERT_GE(posted, 0);
    QAbstractItemDelegate *delegate = w.grdRollHistory->itemDelegate();
    // Fails at once when the grid has lost its painting delegate, which is a clearer message than
    // a missing tick.
    ASSERT_NE(dynamic_cast<TGridPaintDelegate *>(delegate), nullptr);
    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = w.grdRollHistory->model()->index(row, posted);
        // A view prepares this option for each cell it paints. Outside a view the widget, the
        // rectangle and the alignment have to be set by hand; initFrom brings the palette whose
        // text colour is looked for below.
        QStyleOptionViewItem option;
        option.initFrom(w.grdRollHistory);
        option.widget = w.grdRollHistory;
        option.rect = QRect(0, 0, 40, 22);
        option.displayAlignment = Qt::AlignCenter;
        QImage image(40, 22, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        delegate->paint(&painter, option, index);
        painter.end();
        const QColor tick = option.palette.color(QPalette::Text);
        int inked = 0;
        // QColor::rgb leaves out the alpha, so an untouched transparent pixel reads as black. With
        // black text all 40 x 22 = 880 pixels would count as ink without the check on alpha.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixelColor(x, y).rgb() == tick.rgb() && image.pixelColor(x, y).alpha() > 0;
        // The rows are told apart by their document number, so the test does not depend on the
        // order in which the query returns them.
        const bool isPosted = w.grdRollHistory->model()->index(row, GridColIndex(w.grdRollHistory, q.findField(s("NUMBER"))))
                                  .data()
                                  .toString()
                                  .trimmed() == s("900041");
        // More than three pixels must match, so a few stray ones do not pass for a tick. Pixels
        // smoothed into another shade are not counted.
        EXPECT_EQ(inked > 3, isPosted) << row;
    }
}

TEST_F(ItemDetailFixture, PrintOnTheSalesDetailPageRunsTheSalesDetailReportOfTheItemOnceItIsRegistered)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    const QString product = newItem(itProduct);
    // The routine may be registered already by other code, so it is removed first to get a known
    // start without a report.
    UnregisterShellRoutine(s("RunSalesDetailReport"));
    TfrmItemDetail w(*sys);
    w.show();
    ASSERT_TRUE(w.SelectItem(product));
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgSalesDetail)) << asked();
    // UpdateActions is called by hand after each change, so the button is checked in its new state
    // without waiting for the window to do it.
    w.UpdateActions();
    EXPECT_FALSE(w.btnPrint->isEnabled()) << "no report to run";
    QStringList printed;
    // The routine is looked up by name and takes one QString. It writes to a local list by
    // reference, so it has to be removed before the test ends.
    RegisterShellRoutine(s("RunSalesDetailReport"), std::function<void(QString)>([&](QString item) { printed << item; }));
    w.UpdateActions();
    ASSERT_TRUE(w.btnPrint->isEnabled());
    w.btnPrint->click();
    // The report gets the item's stored key, padding included; the typed number is compared
    // trimmed.
    EXPECT_EQ(printed, QStringList{w.DM().CurrentItem()});
    EXPECT_EQ(printed.value(0).trimmed(), product.trimmed());
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgEdit)) << asked();
    EXPECT_FALSE(w.btnPrint->isEnabled()) << "Print belongs to the sales detail page";
    UnregisterShellRoutine(s("RunSalesDetailReport"));
}

TEST_F(ItemDetailFixture, PickIsOnInTheVendorEditAndOffElsewhere)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    const QString product = newItem(itProduct);
    TfrmItemDetail w(*sys);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(w.SelectItem(product));
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgDetail)) << asked();
    w.FieldEdit(s("DESC"))->setFocus();
    w.UpdateActions();
    EXPECT_FALSE(w.btnPick->isEnabled());
    w.FieldEdit(s("VENDOR"))->setFocus();
    w.UpdateActions();
    // Compared with the window's focus widget and not with true, so the check also holds where the
    // edit could not take the focus.
    EXPECT_EQ(w.btnPick->isEnabled(), w.focusWidget() == w.FieldEdit(s("VENDOR")));
    // A button that took the focus on a click would take it away from the edit, and Pick would no
    // longer know which field it is for.
    EXPECT_EQ(w.btnPick->focusPolicy(), Qt::NoFocus);
    // Without the program's account picks the account edits offer no Pick.
    UnregisterShellRoutine(s("PickAcctOfType"));
    UnregisterShellRoutine(s("PickInventoryAcct"));
    w.FieldEdit(s("REVACCT"))->setFocus();
    w.UpdateActions();
    EXPECT_FALSE(w.btnPick->isEnabled());
    // Which edits hold an account does not depend on the registered routines: the field is named
    // even while Pick is off, and an ordinary edit gives an empty name.
    EXPECT_EQ(w.ItemAccountPickFor(w.FieldEdit(s("REVACCT"))), s("REVACCT"));
    EXPECT_TRUE(w.ItemAccountPickFor(w.FieldEdit(s("DESC"))).isEmpty());
}

// Registers two recording picks, runs PickAccount for each field and checks which routine was
// called, with what, and what came back into the row.
TEST_F(ItemDetailFixture, AccountPicksRunThroughTheProgramsRoutinesWithTheTypeAndTheEntityOfRollsAndSamples)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    struct Call {
        QString routine, start, entity, typeCode;
    };
    std::vector<Call> calls;
    // Both routines hold references to this test's locals, so a call after the test would reach
    // dead variables.
    const auto unregister = [] {
        UnregisterShellRoutine(s("PickAcctOfType"));
        UnregisterShellRoutine(s("PickInventoryAcct"));
    };
    // The recording picks go again however the test ends.
    const std::shared_ptr<void> guard(nullptr, [&](void *) { unregister(); });
    QString answer = acct("4200");
    // The arguments are the account to start from, the entity and the code of the account type.
    // `answer` is read at the call, so each case can choose what the user picks.
    RegisterShellRoutine(s("PickAcctOfType"),
                         std::function<QString(QString, QString, QString)>([&](QString a, QString e, QString t) {
                             calls.push_back({s("PickAcctOfType"), a, e, t});
                             return answer;
                         }));
    // The inventory pick takes no type code, so an empty one is recorded and compared with the ""
    // in the table.
    RegisterShellRoutine(s("PickInventoryAcct"), std::function<QString(QString, QString)>([&](QString a, QString e) {
                             calls.push_back({s("PickInventoryAcct"), a, e, QString()});
                             return answer;
                         }));
    // Revenue fields ask for IN and cost fields for EX; inventory fields go to their own routine.
    // The entity is handed over just with MULTIACCT on, and then for the roll's or sample's own
    // accounts: a product's fields and the roll's INVACCTS go without it.
    const struct {
        int type;
        bool multiAcct;
        const char *field;
        const char *routine;
        const char *typeCode;
        bool withEntity;
        const char *chosen;
    } cases[] = {
        {itProduct, true, "REVACCT", "PickAcctOfType", "IN", false, "4200"},
        {itProduct, true, "COSACCTS", "PickAcctOfType", "EX", false, "5100"},
        {itRollStock, true, "COSACCT", "PickAcctOfType", "EX", true, "5100"},
        {itRollStock, true, "INVACCT", "PickInventoryAcct", "", true, "1300"},
        {itRollStock, true, "INVACCTS", "PickInventoryAcct", "", false, "1300"},
        {itRollStock, false, "REVACCT", "PickAcctOfType", "IN", false, "4200"},
        {itSample, true, "REVACCT", "PickAcctOfType", "IN", true, "4200"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        // The items are made in a one-set shop; the case's setting applies to the pick.
        setSys("MULTIACCT", false);
        // Rolls and samples need a parent, so a product is made for them first.
        const QString no = c.type == itProduct ? newItem(itProduct) : newItem(c.type, {}, newItem(itProduct));
        setSys("MULTIACCT", c.multiAcct);
        TfrmItemDetail w(*sys);
        w.show();
        ASSERT_TRUE(w.DM().FindItem(key(no)));
        db::Table &t = w.DM().tblItem_;
        ASSERT_EQ(t["TYPE"].asInteger(), c.type);
        sys->EditRecord(t);
        // The users here belong to E1. Setting E2 in the row shows that the pick takes the entity
        // from the item and not from the user.
        t["ENTITY"].setAsString(s("E2"));
        // The pick must show in the row, so the chosen account is not the one there.
        if (t[QLatin1String(c.field)].asString() == acct(c.chosen))
            t[QLatin1String(c.field)].clear();
        // Read after the clearing above, so an account that was already the chosen one is expected
        // as an empty start.
        const QString before = t[QLatin1String(c.field)].asString();
        calls.clear();
        answer = acct(c.chosen);
        w.PickAccount(QLatin1String(c.field));
        // Checked before calls[0] is used: a field without a pick would leave the list empty.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].routine, QLatin1String(c.routine));
        EXPECT_EQ(calls[0].start, before);
        EXPECT_EQ(calls[0].typeCode, QLatin1String(c.typeCode));
        EXPECT_EQ(calls[0].entity, c.withEntity ? s("E2") : QString());
        EXPECT_EQ(t[QLatin1String(c.field)].asString(), acct(c.chosen));
        // A cancelled pick leaves the account as it was.
        answer.clear();
        w.PickAccount(QLatin1String(c.field));
        EXPECT_EQ(t[QLatin1String(c.field)].asString(), acct(c.chosen));
        // Gives up the edit, the changed entity included, so nothing of the case is saved.
        t.cancel();
    }
}

TEST_F(ItemDetailFixture, TheFilteredEditsTakeOnlyTheirCharactersInCapitalsAndBackspaceClearsTheLists)
{
    const QString product = newItem(itProduct);
    TfrmItemDetail w(*sys);
    w.show();
    ASSERT_TRUE(w.SelectItem(product));
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgDetail)) << asked();
    db::Table &t = w.DM().tblItem_;
    // Each row gives the keys typed and what must remain. In UPCCODE ab-1.c/9 loses the hyphen and
    // the slash and becomes AB1.C9; in SORTKEY just the percent sign is dropped; XLDISCOUNT keeps
    // digits and the point, so 1a2.5% gives 12.5. DESC is not filtered and keeps its small
    // letters.
    const struct {
        const char *column;
        const char *typed;
        const char *shown;
    } cases[] = {
        {"UPCCODE", "ab-1.c/9", "AB1.C9"},
        {"SORTKEY", "lo %p(2)@#", "LO P(2)@#"},
        {"SORTCOLOUR", "sand-1/b", "SAND-1/B"},
        {"XLDISCOUNT", "1a2.5%", "12.5"},
        {"DESC", "abc-1", "abc-1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        sys->EditRecord(t);
        auto *edit = qobject_cast<QLineEdit *>(w.FieldEdit(QLatin1String(c.column)));
        ASSERT_NE(edit, nullptr);
        // The page may have switched the edit off for this item, and a disabled widget takes no
        // key presses.
        edit->setEnabled(true);
        edit->clear();
        QTest::keyClicks(edit, QLatin1String(c.typed));
        EXPECT_EQ(edit->text(), QLatin1String(c.shown));
        t.cancel();
    }
    {
        // Copy and paste reach the family edit; other control keys do not.
        auto *family = w.FieldEdit(s("SORTKEY"));
        // Ctrl+C and Ctrl+Z arrive with the control characters 3 and 26 as their text, so the
        // events are built that way. DetailKey returns true for a key it keeps from the edit: the
        // family lets copy through, the UPC code does not.
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, s("\x03"));
        QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, s("\x1a"));
        EXPECT_FALSE(w.DetailKey(family, s("SORTKEY"), &copy));
        EXPECT_TRUE(w.DetailKey(family, s("SORTKEY"), &undo));
        EXPECT_TRUE(w.DetailKey(w.FieldEdit(s("UPCCODE")), s("UPCCODE"), &copy));
    }
    for (const char *list : {"Category", "CLASS", "SUBCLASS", "ENTITY"}) {
        SCOPED_TRACE(list);
        QWidget *combo = w.FieldEdit(QLatin1String(list));
        ASSERT_NE(combo, nullptr);
        combo->setEnabled(true);
        sys->EditRecord(t);
        // Gives the list a value first, so that the null checked below can come only from the
        // Backspace.
        t[QLatin1String(list)].setAsString(s("X1"));
        QTest::keyClick(combo, Qt::Key_Backspace);
        EXPECT_TRUE(t[QLatin1String(list)].isNull());
        t.cancel();
    }
    // F5 on a price runs the calculator and stores its result; on the
    // family it does nothing.
    prompter->addAnswers({s("do btnPlus"), s("do btn2"), s("do btn5"), s("do btnEquals"), s("do btnPut")});
    // The answers above press plus, 2, 5, equals and put in the calculator, which starts from the
    // price in the row: 90 + 25 = 115.
    QTest::keyClick(w.FieldEdit(s("PRICE_B")), Qt::Key_F5);
    // The row was not being edited after the last cancel, so the calculator itself must have begun
    // the edit.
    EXPECT_EQ(t.state(), db::DataSetState::Edit);
    EXPECT_DOUBLE_EQ(t["PRICE_B"].asFloat(), 115);
    t.cancel();
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // False means that the key was not used here and goes on to the edit.
    EXPECT_FALSE(w.DetailKey(w.FieldEdit(s("SORTKEY")), s("SORTKEY"), &f5));
}

TEST_F(ItemDetailFixture, AtAccessLevelFourTheCostingGroupsAreHidden)
{
    // The rights are the same three that show the costs at level 9, so the hidden groups come from
    // the access level alone.
    actAs(s("ZLOW"), QLatin1Char('4'), {22, 23, 24});
    newItem(itProduct);
    TfrmItemDetail w(*sys);
    w.show();
    w.SetupForItemType(itProduct, 0);
    EXPECT_TRUE(w.gbProductCosting->isHidden());
    EXPECT_TRUE(w.gbStockCosting->isHidden());
    // Laying out the page for another type must not bring the costing group back.
    w.SetupForItemType(itShortEnd, 0);
    EXPECT_TRUE(w.gbStockCosting->isHidden());
}

TEST_F(ItemDetailFixture, PriceAWithTheOthersZeroFillsAllFiveAndStopsAtAValue)
{
    const QString product = newItem(itProduct);
    // Each price that is zero takes the one before it. From 25, 0, 0, 0, 0 all five become 25.
    // From 25, 12, 0, 0, 0 the 12 stays and is what C, D and E get, so the 25 stops at B.
    const struct {
        double b;
        double c;
        double expectB, expectC;
    } cases[] = {{0, 0, 25, 25}, {12, 0, 12, 12}};
    for (const auto &c : cases) {
        dm->FindItem(product);
        sys->EditRecord(item());
        item()["PRICE_A"].setAsFloat(25);
        item()["PRICE_B"].setAsFloat(c.b);
        for (const char *f : {"PRICE_C", "PRICE_D", "PRICE_E"})
            item()[QLatin1String(f)].setAsFloat(c.c);
        CascadeLettered(item(), s("PRICE_"), QLatin1Char('A'), false);
        EXPECT_DOUBLE_EQ(item()["PRICE_B"].asFloat(), c.expectB);
        EXPECT_DOUBLE_EQ(item()["PRICE_C"].asFloat(), c.expectC);
        EXPECT_DOUBLE_EQ(item()["PRICE_E"].asFloat(), c.expectC);
        item().cancel();
    }
}

TEST_F(ItemDetailFixture, UseExcelZeroesPricesAndCostsSpecialCostingOnlyCosts)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    const QString product = newItem(itProduct);
    // Pass 0 clicks Use Excel and pass 1 Special Costing. Both zero the costs and lock their
    // edits; the price of 90 becomes 0 just in pass 0.
    for (int box = 0; box < 2; ++box) {
        TfrmItemDetail w(*sys);
        w.show();
        ASSERT_TRUE(w.SelectItem(product));
        ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgDetail)) << asked();
        // The casts give both branches one pointer type, which the conditional operator needs.
        QCheckBox *cb = box == 0 ? static_cast<QCheckBox *>(w.cbUseExcel) : static_cast<QCheckBox *>(w.cbSpecialCosting);
        cb->click();
        EXPECT_DOUBLE_EQ(w.DM().tblItem_["COST_A"].asFloat(), 0) << box;
        EXPECT_DOUBLE_EQ(w.DM().tblItem_["BUFFCOST_E"].asFloat(), 0) << box;
        EXPECT_DOUBLE_EQ(w.DM().tblItem_["PRICE_A"].asFloat(), box == 0 ? 0 : 90) << box;
        EXPECT_FALSE(w.FieldEdit(s("COST_A"))->isEnabled()) << box;
        // Cancelling keeps the zeroes out of the table, so the second pass starts from the same
        // prices and costs.
        w.DM().tblItem_.cancel();
    }
}

TEST_F(ItemDetailFixture, AMultiLocationRollWithoutStockRowsAsksBeforeLeavingDetailAndNoStays)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    const QString product = newItem(itProduct);
    const QString roll = newItem(itRollStock, {}, product);
    // Takes away the roll's location rows and then gives it 5 on hand, so there is stock that
    // belongs to no location. MULTILOC is turned on after the items are made, so their own save is
    // not affected by it.
    exec(s("DELETE FROM ItemDet WHERE Item = :I"), {{s("I"), key(roll)}});
    setOnHand(roll, 5);
    setSys("MULTILOC", true);
    TfrmItemDetail w(*sys);
    w.show();
    ASSERT_TRUE(w.SelectItem(roll));
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgDetail)) << asked();
    prompter->addAnswers({s("no")});
    // A refused change of page returns false and leaves the window on Detail, so a caller has to
    // look at the result before using the next page.
    EXPECT_FALSE(w.GoToPage(TfrmItemDetail::pgEdit));
    EXPECT_EQ(w.CurrentPage(), TfrmItemDetail::pgDetail);
    EXPECT_EQ(prompter->records().last().text,
              s("There are no Locations set up for this Item.\rAre you sure you want to continue?"));
    // Yes lets the page change although the roll still has no location: the question warns and
    // does not forbid.
    prompter->addAnswers({s("yes")});
    EXPECT_TRUE(w.GoToPage(TfrmItemDetail::pgEdit));
}

TEST_F(ItemDetailFixture, TheDetailVisitHoldsTheRowAgainstASecondWorkstation)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    const QString product = newItem(itProduct);
    TfrmItemDetail w(*sys);
    w.show();
    ASSERT_TRUE(w.SelectItem(product));
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgDetail)) << asked();
    // Opening Detail puts the row into Edit at once, before anything is typed, and that is what
    // holds the lock.
    EXPECT_EQ(w.DM().tblItem_.state(), db::DataSetState::Edit);
    // A second session on the same dataset, as another workstation.
    auto other = TdmSys::Create(made.path());
    TDMItemDet second(*other);
    // Finding and reading the row works for the second session; just its attempt to edit is
    // refused.
    ASSERT_TRUE(second.FindItem(product));
    EZarnException caught(s(""));
    refusal([&] { other->EditRecord(second.tblItem_); }, &caught);
    EXPECT_TRUE(caught.message().startsWith(s("Record locked by"))) << caught.message().toStdString();
    // Leaving Detail ends the edit and gives the row free. refusal returns 0 when nothing was
    // refused.
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgEdit)) << asked();
    EXPECT_EQ(refusal([&] { other->EditRecord(second.tblItem_); }), 0);
    // The second session now holds the row itself and lets it go before it is destroyed.
    second.tblItem_.cancel();
}

TEST_F(ItemDetailFixture, ASecondWorkstationIsToldWhoHoldsTheRowWhileDetailIsOpen)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    const QString product = newItem(itProduct);
    TfrmItemDetail w(*sys);
    w.show();
    ASSERT_TRUE(w.SelectItem(product));
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgDetail)) << asked();
    // Runs the same attempt through a separate racer, which gets the dataset's path and the item.
    // value(0) gives an empty text when no result came back, so the checks below fail with a
    // message and not with a bad index.
    const auto other = [&] {
        return zarn::test::race({{s("zarn_aditemdetail_racer"), {made.path(), product}}}).value(0);
    };
    const QString whileOpen = other();
    EXPECT_TRUE(whileOpen.startsWith(s("refused Record locked by"))) << whileOpen.toStdString();
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgEdit)) << asked();
    // The same attempt succeeds once Detail is left, so it was the open page that held the row.
    EXPECT_EQ(other(), s("held"));
}

TEST_F(ItemDetailFixture, DiscontinuingFollowsWithEmptyRollsAndSamplesOnYesAtTheSaveAndCancelChangesNothing)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    const QString product = newItem(itProduct);
    // The product has an empty roll, a roll with 20 and a sample. Discontinuing it may take the
    // empty roll and the sample along, but never the roll that still has stock.
    const QString empty = newItem(itRollStock, {}, product);
    const QString stocked = newItem(itRollStock, {}, product);
    setOnHand(stocked, 20);
    const QString sample = newItem(itSample, {}, product);
    const auto discontinued = [&](const QString &i) { return itemValue(i, "DISCONTD").toBool(); };
    // Cancel has to come before yes: the second pass changes the rows for good, and the first
    // needs them unchanged.
    for (const char *answer : {"cancel", "yes"}) {
        TfrmItemDetail w(*sys);
        w.show();
        ASSERT_TRUE(w.SelectItem(product));
        ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgDetail)) << asked();
        // Answers the question whether the rolls and samples follow. The answer is kept until the
        // row is saved, which happens on leaving Detail.
        prompter->addAnswers({s("yes")});
        w.cbDiscontd->click();
        EXPECT_FALSE(discontinued(empty)) << "nothing is written at the click";
        if (QLatin1String(answer) == s("cancel")) {
            w.btnCancel->click();
            // Leaves the page after Cancel to show that the remembered yes is not carried out by a
            // later change of page.
            w.GoToPage(TfrmItemDetail::pgEdit);
            EXPECT_FALSE(discontinued(product));
            EXPECT_FALSE(discontinued(empty));
            EXPECT_FALSE(discontinued(sample));
        } else {
            ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgEdit)) << asked();
            EXPECT_TRUE(discontinued(product));
            EXPECT_TRUE(discontinued(empty));
            EXPECT_FALSE(discontinued(stocked));
            EXPECT_TRUE(discontinued(sample));
        }
    }
}

TEST_F(ItemDetailFixture, PicturesAreStoredAsPngAndOnlyKnownExtensionsLoad)
{
    QTemporaryDir dir;
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The extension decides, whatever its case: .JPG, .png and .Bmp load. The .jpeg file holds a
    // good picture too, yet gives an empty result.
    const struct {
        const char *name;
        const char *format;
        bool stored;
    } cases[] = {{"a.JPG", "JPG", true}, {"b.jpeg", "JPG", false}, {"c.png", "PNG", true}, {"d.Bmp", "BMP", true}};
    for (const auto &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(image.save(path, c.format));
        const QByteArray png = PictureAsPng(path);
        EXPECT_EQ(!png.isEmpty(), c.stored) << c.name;
        if (c.stored) {
            // Every PNG begins with these four bytes, so a JPEG or bitmap passed through unchanged
            // would fail here. The decoded size shows that the picture survived the conversion.
            EXPECT_TRUE(png.startsWith("\x89PNG")) << c.name;
            EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(8, 6)) << c.name;
        }
    }
}

TEST_F(ItemDetailFixture, APresetCopiesTheAccountsOfItsGroupAndAVanishedOneSays6006)
{
    const QString product = newItem(itProduct);
    // All six accounts are filled and differ from the item's own, so an account copied by mistake
    // would show. The ID is padded to six characters, as is the missing one used below.
    exec(s("INSERT INTO ACCTPSET (ID, DESCRIPT, TYPE, REVACCT, COSACCT, INVACCT, REVACCTS, COSACCTS, INVACCTS) "
           "VALUES ('    P1', 'Rolls', 1, '01-01-4100', '01-01-5100', '01-01-1310', '01-01-4999', '01-01-5999', "
           "'01-01-1999')"));
    dm->FindItem(product);
    // The group comes back as text: 1 for a roll, 0 for a product and 3 for an expense item.
    EXPECT_EQ(PresetGroup(itRollStock), s("1"));
    EXPECT_EQ(PresetGroup(itProduct), s("0"));
    EXPECT_EQ(PresetGroup(itExpenseItem), s("3"));
    // The row is a product while the preset has type 1, so what is copied follows the preset. It
    // fills the three plain accounts and leaves REVACCTS at the item's 01-01-4000.
    ApplyAccountPreset(*sys, item(), s("    P1"));
    EXPECT_EQ(item()["REVACCT"].asString().trimmed(), s("01-01-4100"));
    EXPECT_EQ(item()["COSACCT"].asString().trimmed(), s("01-01-5100"));
    EXPECT_EQ(item()["INVACCT"].asString().trimmed(), s("01-01-1310"));
    EXPECT_EQ(item()["REVACCTS"].asString().trimmed(), s("01-01-4000")) << "type 1 leaves stock accounts";
    // The accounts were put into the row but not saved, so cancelling is enough to undo them.
    item().cancel();
    EZarnException caught(s(""));
    // A preset may have been deleted since it was listed. The refusal then has number 6006 and
    // names what was not found by the text of resource 508.
    EXPECT_EQ(refusal([&] { ApplyAccountPreset(*sys, item(), s("  GONE")); }, &caught), 6006);
    EXPECT_TRUE(caught.message().contains(LoadZarnResString(508)));
}

TEST_F(ItemDetailFixture, TheAvailabilityOfARollHidesOnOrder)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23, 24});
    const QString product = productWithRolls({30});
    const QString roll = con().scalar(s("SELECT ITEM FROM ITEM WHERE PARENTITEM = :I"), {{s("I"), key(product)}}).toString();
    for (const QString &i : {product, roll}) {
        TfrmItemDetail w(*sys);
        w.show();
        ASSERT_TRUE(w.SelectItem(i));
        ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgAvailability));
        // Compared with the product's number, so one line checks both passes: shown for the
        // product and hidden for the roll. The stock grid must have a row for either.
        EXPECT_EQ(w.gbOnOrder->isVisible(), i == product) << i.toStdString();
        EXPECT_GE(w.grdStock->model()->rowCount(), 1) << i.toStdString();
    }
}

TEST_F(ItemDetailFixture, ThePagesAndTheLegendRenderWithTheirControls)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {19, 22, 23, 24});
    const QString product = productWithRolls({30, 12});
    // The pictures go to the folder named in the environment, or to a fixed one under the
    // temporary folder, so a run without the variable works too.
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(s("zarn-item-detail")));
    QDir().mkpath(dir);
    TfrmItemDetail w(*sys);
    w.resize(1100, 720);
    w.show();
    ASSERT_TRUE(w.SelectItem(product));
    EXPECT_FALSE(w.pnlItemDetails->isHidden());
    EXPECT_EQ(w.findChild<QLabel *>(s("lblLITEM"))->text(), product);
    const struct {
        int page;
        const char *file;
    } pages[] = {{TfrmItemDetail::pgEdit, "edit.png"},
                 {TfrmItemDetail::pgDetail, "detail.png"},
                 {TfrmItemDetail::pgHistory, "history.png"},
                 {TfrmItemDetail::pgSalesDetail, "sales.png"},
                 {TfrmItemDetail::pgAvailability, "availability.png"}};
    for (const auto &p : pages) {
        ASSERT_TRUE(w.GoToPage(p.page)) << p.file << asked();
        // grab renders the widget into a picture itself, so nothing has to be in front on a
        // screen.
        const QImage shot = w.grab().toImage();
        EXPECT_FALSE(shot.isNull()) << p.file;
        EXPECT_TRUE(shot.save(QDir(dir).filePath(QLatin1String(p.file)))) << p.file;
    }
    // Starts at 1 because the first tab of Detail is already in detail.png.
    for (int sub = 1; sub < 4; ++sub) {
        ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgDetail));
        w.pcDetail->setCurrentIndex(sub);
        w.grab().toImage().save(QDir(dir).filePath(s("detail-%1.png").arg(sub)));
    }
    ASSERT_TRUE(w.GoToPage(TfrmItemDetail::pgEdit));
    w.ShowLegend();
    // The legend is found as a child of the window after ShowLegend has returned, so it stays open
    // beside the window and does not wait for an answer.
    auto *legend = w.findChild<TfrmItemLegend *>();
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->windowTitle(), s("Item Legend"));
    EXPECT_TRUE(legend->grab().toImage().save(QDir(dir).filePath(s("legend.png"))));
    TfrmItemDetNewDlg newItem(w.DM(), true);
    // This type with an existing item as source is the choice for which the box with the things to
    // make is shown.
    newItem.rgType->button(0)->click();
    newItem.rgSource->button(1)->click();
    newItem.show();
    EXPECT_FALSE(newItem.gbMake->isHidden());
    EXPECT_TRUE(newItem.grab().toImage().save(QDir(dir).filePath(s("new-item.png"))));
    TfrmItemDetNewSamples samples(w.DM());
    samples.show();
    EXPECT_TRUE(samples.grab().toImage().save(QDir(dir).filePath(s("new-samples.png"))));
}

// ------------------------------------------------------------ new dialogs

TEST_F(ItemDetailFixture, NewIsOffUntilTheBuildersAreRegistered)
{
    actAs(s("ZADMIN"), QLatin1Char('9'), {22, 23});
    {
        // The first window goes before the builders are registered. The second finds them while it
        // is being made, so no update is needed to switch New on.
        TfrmItemDetail w(*sys);
        EXPECT_FALSE(w.btnNew->isEnabled());
    }
    const auto recorded = recordBuilders();
    TfrmItemDetail w(*sys);
    EXPECT_TRUE(w.btnNew->isEnabled());
}

TEST_F(ItemDetailFixture, ChoosingSampleMakesSourceExistingAndOkOpensMakeNewSamples)
{
    const auto recorded = recordBuilders();
    TfrmItemDetNewDlg d(*dm, true);
    bool samplesShown = false;
    // Takes the place of the samples dialog and answers as if it had been closed with OK, so no
    // second window waits for input.
    d.showSamples = [&] {
        samplesShown = true;
        return true;
    };
    d.rgType->button(3)->click();
    // Samples are made from existing products, so the source is set and locked. The single source
    // item is hidden, because the samples dialog has its own choice of products.
    EXPECT_EQ(d.rgSource->checkedId(), 1);
    EXPECT_FALSE(d.gbSource->isEnabled());
    EXPECT_TRUE(d.gbSourceItem->isHidden());
    ASSERT_TRUE(d.bbnOK->isEnabled());
    d.bbnOK->click();
    EXPECT_TRUE(samplesShown);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(ItemDetailFixture, WithoutBothCostRightsOnlyAnExistingItemWithCopiedPricesMayBeStarted)
{
    const auto recorded = recordBuilders();
    const QString labour = newItem(itLabour);
    // Without the right to costs a new item could show or set prices unchecked, so just one way is
    // open: source 1, an existing item, with copy choice 0, which takes its prices over. With the
    // right both kinds of source are allowed.
    const struct {
        bool mayCost;
        int source, copy;
        bool ok;
    } cases[] = {{false, 0, 0, false}, {false, 1, 1, false}, {false, 1, 0, true}, {true, 0, 0, true}, {true, 1, 1, true}};
    for (const auto &c : cases) {
        TfrmItemDetNewDlg d(*dm, c.mayCost);
        d.rgType->button(2)->click(); // Labour
        d.rgSource->button(c.source)->click();
        // The source number and the copy choice are set just for an existing item; a blank one
        // needs neither.
        if (c.source == 1) {
            d.edSourceItem->setText(labour);
            d.rgCopyPrice->button(c.copy)->click();
        }
        EXPECT_EQ(d.bbnOK->isEnabled(), c.ok) << c.mayCost << c.source << c.copy;
    }
    TfrmItemDetNewDlg d(*dm, false);
    d.rgType->button(2)->click();
    d.rgSource->button(1)->click();
    d.edSourceItem->setText(labour);
    d.rgCopyPrice->button(0)->click();
    prompter->addAnswers({s("yes")});
    d.bbnOK->click();
    // The third type button, Labour, reaches the builder as item type 3, and copy choice 0 as
    // true. The question answered with yes comes before the builder is called.
    EXPECT_EQ(recorded->calls, QStringList{s("copy %1 3 1").arg(labour)});
}

TEST_F(ItemDetailFixture, AFamilyEntryWithAnExistingItemNumberIsRefusedWith6004)
{
    const auto recorded = recordBuilders();
    const QString product = newItem(itProduct);
    TfrmItemDetNewFamily d(*dm, key(product));
    d.edColour->setText(s("SAND"));
    d.edNumber->setText(s("101"));
    d.edItem->setText(product);
    // The number belongs to a saved product, so Add refuses and lists nothing.
    EXPECT_EQ(refusal([&] { d.Add(); }), 6004);
    EXPECT_TRUE(d.entries.isEmpty());
    d.edItem->setText(s("NEWBERBER"));
    d.Add();
    d.edColour->setText(s("STONE"));
    d.edNumber->setText(s("102"));
    d.edItem->setText(s("NEWBERBER"));
    EXPECT_EQ(refusal([&] { d.Add(); }), 6004) << "listed already";
    // A refused Add leaves the edits as typed. Clearing just the number is enough for STONE and
    // 102 to be listed, and an entry without an item number is allowed.
    d.edItem->clear();
    d.Add();
    ASSERT_EQ(d.entries.size(), 2);
    // An entry is one line of text with fixed columns: the number starts at position 37 and the
    // item number at 54. Code that reads an entry back depends on these positions.
    EXPECT_EQ(d.entries.first().mid(37, 3), s("101"));
    EXPECT_EQ(d.entries.first().mid(54).trimmed(), s("NEWBERBER"));
    prompter->addAnswers({s("yes")});
    d.accept();
    // accept turns the lines of text back into products in the order in which they were listed,
    // with the source item beside them.
    ASSERT_EQ(recorded->family.Products.size(), 2);
    EXPECT_EQ(recorded->family.Products.at(0).Item, s("NEWBERBER"));
    EXPECT_EQ(recorded->family.Products.at(1).Colour, s("STONE"));
    EXPECT_EQ(recorded->family.SourceItem, key(product));
}

TEST_F(ItemDetailFixture, ARollQuantityOutsideTwoToAHundredIsRefused)
{
    const auto recorded = recordBuilders();
    const QString product = newItem(itProduct);
    TfrmItemDetNewStock d(*dm, key(product));
    // 101 is above the range, 1 is below it and x is no number; each has a message of its own.
    const struct {
        const char *typed;
        int message;
    } cases[] = {{"101", 6014}, {"1", 6013}, {"x", 6097}};
    for (const auto &c : cases) {
        // Clears the earlier cases' messages, so that last() can only be the one from this case.
        prompter->clearRecords();
        d.edQuantity->setText(QLatin1String(c.typed));
        prompter->addAnswers({s("ok")});
        EXPECT_FALSE(d.CheckQuantity()) << c.typed;
        ASSERT_FALSE(prompter->records().isEmpty());
        EXPECT_EQ(prompter->records().last().number, c.message) << c.typed;
    }
    d.edQuantity->setText(s("5"));
    prompter->addAnswers({s("yes")});
    d.accept();
    EXPECT_EQ(recorded->rolls.Quantity, 5);
    EXPECT_EQ(recorded->rolls.SourceItem, key(product));
}

TEST_F(ItemDetailFixture, TheRollQuantitysUpDownStepsWithinTwoToAHundred)
{
    recordBuilders();
    const QString product = newItem(itProduct);
    TfrmItemDetNewStock d(*dm, key(product));
    // A step never leaves the range: down from 2 stays at 2 and up from 100 stays at 100. Text
    // that is no number ends at the lower limit, 2.
    const struct {
        const char *start;
        QToolButton *button;
        const char *shown;
    } cases[] = {{"2", d.udQuantityUp, "3"},  {"2", d.udQuantityDown, "2"}, {"100", d.udQuantityUp, "100"},
                 {"50", d.udQuantityDown, "49"}, {"x", d.udQuantityUp, "2"}};
    EXPECT_EQ(d.edQuantity->text(), s("2"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        d.edQuantity->setText(QLatin1String(c.start));
        c.button->click();
        EXPECT_EQ(d.edQuantity->text(), QLatin1String(c.shown));
    }
}

TEST_F(ItemDetailFixture, TheSamplesFindIsEmptyUntilClassAndSubclassAreChosen)
{
    newItem(itProduct);
    TfrmItemDetNewSamples d(*dm);
    EXPECT_EQ(d.grdAvailable->rowCount(), 0);
    d.cbSelClass->setCurrentIndex(d.cbSelClass->findData(s("CPT")));
    // The class alone must not fill the grid; the products appear when the subclass is chosen as
    // well.
    EXPECT_EQ(d.grdAvailable->rowCount(), 0);
    d.cbSelSubClass->setCurrentIndex(d.cbSelSubClass->findData(s("WOL")));
    EXPECT_GT(d.grdAvailable->rowCount(), 0);
    QAction *addAll = d.findChild<QAction *>(s("mniAddAll"));
    ASSERT_TRUE(addAll);
    // Triggered twice, so a second run that added the products again would make the selected grid
    // longer than the available one.
    addAll->trigger();
    addAll->trigger();
    EXPECT_EQ(d.grdSelected->rowCount(), d.grdAvailable->rowCount()) << "each product once";
}

TEST_F(ItemDetailFixture, TheFamilyListsDeleteAsksAndRemovesOnlyTheSelectedEntry)
{
    recordBuilders();
    const QString product = newItem(itProduct);
    TfrmItemDetNewFamily d(*dm, key(product));
    EXPECT_FALSE(d.mniDelete->isEnabled()) << "nothing listed";
    for (const char *colour : {"SAND", "STONE"}) {
        d.edColour->setText(QLatin1String(colour));
        d.edNumber->setText(s("7"));
        d.Add();
    }
    ASSERT_EQ(d.lbEntries->count(), 2);
    EXPECT_TRUE(d.mniDelete->isEnabled());
    // Selects the first entry, so a delete that took the last one or all of them would be noticed.
    d.lbEntries->setCurrentRow(0);
    prompter->clearRecords();
    prompter->addAnswers({s("no")});
    d.mniDelete->trigger();
    // The answer No must keep both entries; the same selection is then deleted with yes.
    EXPECT_EQ(d.lbEntries->count(), 2) << "No keeps it";
    ASSERT_FALSE(prompter->records().isEmpty());
    EXPECT_EQ(prompter->records().last().number, 5002);
    EXPECT_TRUE(prompter->records().last().text.contains(s("Delete this Item?"))) << asked();
    prompter->addAnswers({s("yes")});
    d.mniDelete->trigger();
    // The visible list and `entries` are two separate lists and must lose the same row. STONE has
    // to be left in both, or the dialog would build something other than what it shows.
    ASSERT_EQ(d.lbEntries->count(), 1);
    EXPECT_EQ(d.entries.size(), 1);
    EXPECT_TRUE(d.lbEntries->item(0)->text().startsWith(s("STONE, ")));
    EXPECT_TRUE(d.entries.first().startsWith(s("STONE")));
}

TEST_F(ItemDetailFixture, TheSamplesDialogShowsTheVendorAsksTheEntityAndChangesTheSelectedColourAndDescription)
{
    const auto recorded = recordBuilders();
    newItem(itProduct);
    // Set before the dialog is made, so that it comes up with its list of entities.
    setSys("MULTIACCT", true);
    TfrmItemDetNewSamples d(*dm);
    d.show();
    EXPECT_FALSE(d.cbEntity->isHidden());
    d.cbSelClass->setCurrentIndex(d.cbSelClass->findData(s("CPT")));
    d.cbSelSubClass->setCurrentIndex(d.cbSelSubClass->findData(s("WOL")));
    ASSERT_GT(d.grdAvailable->rowCount(), 0);
    d.grdAvailable->setCurrentCell(0, 0);
    // The grid cell keeps the item's key as user data. The expected vendor name is read from the
    // tables with it, so the test does not depend on which product comes first.
    const QString vendor = con().scalar(s("SELECT V.COMPANY FROM ITEM I INNER JOIN VEND V ON V.ID = I.VENDOR WHERE I.ITEM = :I"),
                                        {{s("I"), d.grdAvailable->item(0, 0)->data(Qt::UserRole)}})
                               .toString()
                               .trimmed();
    EXPECT_FALSE(vendor.isEmpty());
    EXPECT_EQ(d.lblVendor->text(), vendor);
    // Raises the grid's signal directly, which does the same as a double-click on the first row:
    // it moves the product to the selected grid.
    emit d.grdAvailable->cellDoubleClicked(0, 0);
    ASSERT_EQ(d.grdSelected->rowCount(), 1);
    d.grdAvailable->setFocus();
    d.UpdateMenu();
    EXPECT_FALSE(d.mniChangeColour->isEnabled()) << "only from the selected grid";
    d.grdSelected->setCurrentCell(0, 0);
    d.activateWindow();
    d.grdSelected->setFocus();
    d.UpdateMenu();
    // Whether the grid really gets the focus depends on the window being active, so the commands
    // are compared with the focus it has and not with true.
    EXPECT_EQ(d.mniChangeColour->isEnabled(), d.grdSelected->hasFocus());
    EXPECT_EQ(d.mniChangeDesc->isEnabled(), d.grdSelected->hasFocus());
    // Column 2 is the colour: a number is right-justified with blanks and a word is put in
    // capitals. Column 1 is the description, which stays as typed. Each has its own prompt number.
    const struct {
        int column;
        const char *typed;
        int message;
        const char *stored;
    } cases[] = {
        {2, "12", 8072, "             12"},
        {2, "grey", 8072, "GREY"},
        {1, "Loop Sample", 8074, "Loop Sample"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        prompter->clearRecords();
        prompter->addAnswers({s("text ") + QLatin1String(c.typed)});
        d.ChangeSelected(c.column);
        ASSERT_FALSE(prompter->records().isEmpty());
        EXPECT_EQ(prompter->records().last().number, c.message);
        EXPECT_EQ(d.grdSelected->item(0, c.column)->text(), QLatin1String(c.stored));
    }
    d.edCopies->setText(s("1"));
    d.cbCategory->setCurrentIndex(d.cbCategory->findData(s("FLR")));
    d.cbClass->setCurrentIndex(d.cbClass->findData(s("CPT")));
    d.cbSubClass->setCurrentIndex(d.cbSubClass->findData(s("WOL")));
    // No entity is chosen although several sets of accounts are in use, so accept must stop before
    // any builder is called.
    d.cbEntity->setCurrentIndex(-1);
    d.accept();
    EXPECT_TRUE(recorded->calls.isEmpty()) << "no entity chosen";
    ASSERT_GT(d.cbEntity->count(), 0);
    d.cbEntity->setCurrentIndex(d.cbEntity->count() - 1);
    prompter->addAnswers({s("yes")});
    d.accept();
    ASSERT_EQ(recorded->calls, QStringList{s("samples")});
    // The entity's code is kept as the entry's data, and that is what goes to the builder, not the
    // text shown.
    EXPECT_EQ(recorded->samples.Entity, d.cbEntity->currentData().toString());
    EXPECT_FALSE(recorded->samples.Entity.isEmpty());
}

TEST_F(ItemDetailFixture, WithStockByLocationRollsAreMadeAtTheLocationsTicked)
{
    const auto recorded = recordBuilders();
    const QString product = newItem(itProduct);
    // Turned on after the product is made and before the dialog, which then lists the locations.
    setSys("MULTILOC", true);
    TfrmItemDetNewStock d(*dm, key(product));
    ASSERT_GT(d.lbLocations->count(), 0);
    d.edQuantity->setText(s("3"));
    d.accept();
    // No answer was prepared for this accept: it must stop at the missing location before it asks
    // whether to go on.
    EXPECT_TRUE(recorded->calls.isEmpty()) << "no location ticked";
    d.lbLocations->item(0)->setCheckState(Qt::Checked);
    // With several sets of accounts an entity is required too, so one is chosen when the shop uses
    // them.
    if (sys->MultiAcct())
        d.cbEntity->setCurrentIndex(1);
    prompter->addAnswers({s("yes")});
    d.accept();
    ASSERT_EQ(recorded->calls, QStringList{s("rolls")});
    // The builder gets the location's number from the entry's data. Just the ticked one may be in
    // the list, however many are shown.
    EXPECT_EQ(recorded->rolls.Locations, QList<int>{d.lbLocations->item(0)->data(Qt::UserRole).toInt()});
    EXPECT_EQ(recorded->rolls.Quantity, 3);
}

TEST(ItemConvertTargets, EachTypeOffersItsTargets)
{
    // The lists are compared with their order. A sample has no target at all, so its list is empty
    // and not missing.
    EXPECT_EQ(ConvertTargets(itProduct), (QList<int>{itLabour, itNonInventory, itStockItem, itExpenseItem}));
    EXPECT_EQ(ConvertTargets(itRollStock), (QList<int>{itShortEnd}));
    EXPECT_TRUE(ConvertTargets(itSample).isEmpty());
    QString name = s("x");
    orders::ItemTreeKindName(3, name);
    EXPECT_EQ(name, s("Sub Class"));
    // After kind 9 the name still reads as kind 3 left it, so a caller sees its own earlier text
    // for such a kind.
    orders::ItemTreeKindName(9, name);
    EXPECT_EQ(name, s("Sub Class"));
}

} // namespace
} // namespace zarn::ad::test
