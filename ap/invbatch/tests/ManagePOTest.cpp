// The purchase-order matching of a supplier invoice on the demo shop: which
// lines and extras are offered, the accounts they take, and the lines OK
// writes in one unit of work.

#include "zarn/ap/CutCharge.h"
#include "zarn/ap/InvBatchRules.h"
#include "zarn/ap/ManagePO.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/Racers.h"
#include "zarn/test/Readable.h"
#include "zarn/test/ShopDataset.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include "zarn/ui/Prompt.h"
#include "InvTestText.h"

#include <gtest/gtest.h>
#include <memory>

namespace zarn::ap::pomatch {
namespace {

using invtest::m;
using invtest::raised;
using invtest::s;

// Keys are stored right-aligned with leading blanks, a vendor six wide and an order number ten
// wide, so the blanks belong to the value and a lookup without them finds nothing.
const QString kVendor = s("  2001");
const QString kPO = s("    PO9101");

// Gives each test its own demo dataset, a signed-in clerk, an order header without lines and one
// posted invoice of 550.00. A test first puts rows on the order with line() and extra(), then
// calls open(), because the matching offers what is there when it opens. What OK wrote is read
// back from the database through written().
class POMatching : public ::testing::Test {
protected:
    POMatching() : dm(TdmSys::Create(made.path()))
    {
        // Tax at 10 percent on code S is what the expected tax amounts rest on, such as 45.00 on
        // 450.00. The settings are changed by plain SQL, so Sys has to be refreshed before the
        // rules use it.
        con().execute(s("UPDATE Sys SET FEDTAX = 10, AUTOGINVNO = TRUE"));
        con().execute(s("UPDATE GSTRates SET RATE = 10 WHERE ID = 'S'"));
        dm->Sys().refresh();
        // The clerk gets no right 58 here. The test of the tax and discount lines grants it
        // through LEVELS and LISTS.
        con().execute(s("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES ('POCLERK', '5', 'Clerk', '01')"));
        // The current user is state outside the fixture and outlives it, which is why the
        // destructor sets it back to an empty one.
        SetCurrentModuleUser({s("POCLERK"), s("Clerk"), s("01"), QLatin1Char('5')});
        // The vendor's own account serves as an account known to exist, and hold is the one from
        // the settings. Tests tell a preset account apart by comparing it with these two.
        expense = con().scalar(s("SELECT ACCT FROM VEND WHERE ID = :V"), {{s("V"), kVendor}}).toString();
        hold = dm->Sys()[s("APHoldAcct")].asString();
        // Our own items, one of each kind the accounts depend on.
        const struct {
            const char *item;
            int type;
        } items[] = {{"POT-NONINV", 4}, {"POT-EXPENSE", 7}, {"POT-PRODUCT", 0}};
        // All three items carry the same COSACCT. A line that opens with an empty or a hold
        // account therefore shows that its item's kind decided, not a missing account on the item.
        for (const auto &i : items)
            con().execute(s("INSERT INTO ITEM (ITEM, [DESC], TYPE, COSACCT) VALUES (:I, :I, :T, :C)"),
                          {{s("I"), s(i.item)}, {s("T"), i.type}, {s("C"), expense}});
        // Only the header is written. The demo orders used by some tests, such as 5006, come with
        // the dataset and already have lines.
        con().execute(s("INSERT INTO IP (NUMBER, TYPE, ID) VALUES (:N, 'P', :V)"), {{s("N"), kPO}, {s("V"), kVendor}});
        // The batch and the invoice the lines are matched for.
        rules = std::make_unique<TInvBatchRules>(*dm, true);
        // The user is set and the batch opened before an invoice is added, and the fields are
        // filled before PostInvoice. The amount 550.00 reads as 500.00 plus 50.00 tax at 10
        // percent, which the tests of the tax lines count on.
        rules->SetUserName(s("POCLERK"));
        rules->Open(s("NEW"));
        rules->AddInvoice();
        db::Query &inv = rules->Invoices();
        inv[s("ID")].setText(kVendor);
        inv[s("INVNO")].setText(s("SUP-77"));
        inv[s("DESC")].setText(s("Goods"));
        inv[s("AMT")].setText(s("550.00"));
        inv[s("DISCOUNT")].setText(s("0"));
        rules->PostInvoice();
        // REFERENCE ties everything together later on: the matching is opened by it, and the
        // invoice's rows in APBtchDT and APBtchDtOE are found by it.
        reference = inv[s("REFERENCE")].asString();
    }
    ~POMatching() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }
    // Puts one line on the order and returns its RecID. QTY 99 and EXTEND 12345 fit no expected
    // figure, so a rule that read them instead of QtyArrived and COST would fail the amount
    // checks. By default the line is unpaid, not cancelled and has no received quantity, which
    // makes it one that is offered.
    qint64 line(const char *item, const char *cost, const QVariant &arrived, const QVariant &paid = false,
                const QVariant &cancelled = false, const QVariant &qtyRec = {})
    {
        con().execute(s("INSERT INTO IPDet (NUMBER, TYPE, ITEM, [DESC], QTY, COST, EXTEND, Taxable, QtyArrived, PaidFor, "
                        "CANCELLED, QtyRec) VALUES (:N, 'P', :I, :I, 99, :C, 12345, 'S', :A, :P, :X, :R)"),
                      {{s("N"), kPO}, {s("I"), s(item)}, {s("C"), s(cost)}, {s("A"), arrived}, {s("P"), paid},
                       {s("X"), cancelled}, {s("R"), qtyRec}});
        // The highest RecID is the new row's only while ids rise and no other session inserts in
        // between. The race test keeps to this by adding its line before the racers start.
        return con().scalar(s("SELECT MAX(RecID) FROM IPDet")).toLongLong();
    }
    // Puts an extra charge on the order and returns its RecID. Cancelled is left NULL, which the
    // matching takes as not cancelled.
    qint64 extra(const char *desc, const char *cost, const QString &acct, const QVariant &paid = false)
    {
        con().execute(s("INSERT INTO IPDetExtra (Number, Descript, Cost, Taxable, Acct, PaidFor, Cancelled) "
                        "VALUES (:N, :D, :C, 'S', :A, :P, NULL)"),
                      {{s("N"), kPO}, {s("D"), s(desc)}, {s("C"), s(cost)}, {s("A"), acct}, {s("P"), paid}});
        return con().scalar(s("SELECT MAX(RecID) FROM IPDetExtra")).toLongLong();
    }
    // Each call builds a new matching from the present state of the order. Refusals of an opening
    // come out of the constructor, so tests wrap this call in raised().
    std::unique_ptr<TManagePORules> open(bool hasTax = false)
    {
        return std::make_unique<TManagePORules>(*dm, reference, kPO, hasTax, s("POCLERK"));
    }
    struct TWritten {
        QString acct;
        db::Money amount;
        qint64 ipDet, ipExtra;
    };
    // Lists all lines of the invoice in the order of DetailID, including rows a test inserted
    // itself before OK. The tests use the positions in this list as the order of writing: tax and
    // discount lines first, then order lines, then extras.
    QList<TWritten> written()
    {
        QList<TWritten> out;
        db::Query q(dm->MainCon(), s("SELECT ACCT, AMOUNT, IPDetID, IPDetExtraID FROM APBtchDT WHERE REFERENCE = :R "
                                     "ORDER BY DetailID"));
        q.setParam(s("R"), reference);
        q.open();
        for (; !q.eof(); q.next())
            out.append({q[s("ACCT")].asString(), q[s("AMOUNT")].asMoney(), q[s("IPDetID")].asInteger(),
                        q[s("IPDetExtraID")].asInteger()});
        return out;
    }

    // The order of these members matters: dm is created from the path of made, and rules works on
    // dm. They are built from top to bottom and destroyed from bottom to top, so the dataset
    // outlasts everything that uses it.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    std::unique_ptr<TInvBatchRules> rules;
    QString reference, expense, hold;
};

TEST_F(POMatching, OnlyOpenUnmatchedLinesAreOfferedWithArrivedQuantityAndCost)
{
    const qint64 open1 = line("POT-PRODUCT", "10.00", 3.0);
    const qint64 nullFlags = line("POT-PRODUCT", "2.50", 4.0, QVariant(), QVariant());
    line("POT-PRODUCT", "1.00", 1.0, true);
    line("POT-PRODUCT", "1.00", 1.0, false, true);
    line("POT-PRODUCT", "1.00", 1.0, false, false, 1.0);
    const qint64 onAP = line("POT-PRODUCT", "1.00", 1.0);
    // A row in APBtchDT that names the order line is enough to take it off the offer, even when it
    // belongs to another invoice, here ELSE.
    con().execute(s("INSERT INTO APBtchDT (REFERENCE, AMOUNT, IPDetID) VALUES ('ELSE', 1, :D)"), {{s("D"), onAP}});
    const auto r = open();
    ASSERT_EQ(r->Lines().size(), 2) << "paid, cancelled, receipted and matched lines are not offered";
    EXPECT_EQ(r->Lines()[0].recId, open1);
    EXPECT_EQ(r->Lines()[1].recId, nullFlags) << "empty flags count as unpaid and not cancelled";
    // 10.00 x 3 arrived gives 30.00, and the second line's 2.50 x 4 gives 10.00. The stored 12345
    // would show up here.
    EXPECT_EQ(r->Lines()[0].extend, m("30.00")) << "cost x arrived, not the stored extend";
    EXPECT_DOUBLE_EQ(r->Lines()[0].qty, 3.0);
    EXPECT_EQ(r->Lines()[1].extend, m("10.00"));
}

TEST_F(POMatching, TheWorkTablesHoldTheOfferedRowsWithTheirTicksAndAccountsAndGoWithTheWindow)
{
    line("POT-NONINV", "5.00", 2.0);
    line("POT-PRODUCT", "1.00", 1.0);
    extra("Freight", "5.00", expense);
    auto r = open();
    // The names are copied because r is destroyed further down, and the last check still needs the
    // name of a table that is gone by then.
    const QString lines = r->LinesTable(), extras = r->ExtrasTable();
    EXPECT_TRUE(lines.startsWith(s("#Temp")) && extras.startsWith(s("#Temp")) && lines != extras);
    // A table name cannot be a bound parameter in SQL, so it is put into the text. The count runs
    // on the fixture's own connection, the one the matching was opened with.
    const auto count = [&](const QString &table, const char *where) {
        return con().scalar(s("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, s(where))).toInt();
    };
    EXPECT_EQ(count(lines, "1 = 1"), 2);
    EXPECT_EQ(count(extras, "1 = 1"), 1);
    EXPECT_EQ(count(lines, "[Extend] = 10 AND [Qty] = 2"), 1) << "what the grid shows";
    r->ToggleLine(0);
    r->SetLineAcct(0, expense);
    r->ToggleExtra(0);
    EXPECT_EQ(count(lines, "[Selected] = TRUE"), 1);
    EXPECT_EQ(con().scalar(s("SELECT [Acct] FROM %1 WHERE [RecID] = :R").arg(lines), {{s("R"), r->Lines()[0].recId}})
                  .toString()
                  .trimmed(),
              expense.trimmed());
    EXPECT_EQ(count(extras, "[Selected] = TRUE"), 1);
    // Taking the ticks off is checked in the table as well as setting them, so the work table has
    // to follow each change and not only the first.
    r->NoLines();
    EXPECT_EQ(count(lines, "[Selected] = TRUE"), 0);
    r.reset();
    // The statement has to fail, since counting rows in a dropped table is an error. A result of
    // true would mean that the table was left behind.
    EXPECT_FALSE(con().executeIgnoringError(s("SELECT COUNT(*) FROM %1").arg(lines))) << "gone with the window";
}

TEST_F(POMatching, TheDemoSuppliersReceiptedOrderOffersItsArrivedLinesAndOKWritesThem)
{
    TManagePORules r(*dm, reference, s("      5006"), false, s("POCLERK"));
    ASSERT_FALSE(r.Lines().isEmpty());
    const auto &l = r.Lines().first();
    EXPECT_EQ(l.item.trimmed(), s("ASPEN-OAT"));
    EXPECT_EQ(l.extend, m("785.00")) << "78.50 x 10 arrived";
    EXPECT_EQ(l.acct, hold) << "a stocked product waits on the hold account";
    r.AllLines();
    r.Ok();
    const auto w = written();
    // At least a tax line and the goods line are expected. The goods line is compared as the last
    // one, which relies on the demo order offering a single line and no extra being ticked.
    ASSERT_GE(w.size(), 2);
    EXPECT_EQ(w.last().ipDet, l.recId);
    EXPECT_EQ(w.last().amount, m("785.00"));
}

TEST_F(POMatching, TheDemoBlindsOrderOffersItsFreightAndCarriesItsCostCorrection)
{
    // The order is looked up by its item and an arrived quantity instead of by a fixed number. The
    // blanks before the item code are part of the stored key.
    const QString blinds = con().scalar(s("SELECT MIN(NUMBER) FROM IPDet WHERE ITEM = '    BLD-VENET50' AND QtyArrived > 0")).toString();
    ASSERT_FALSE(blinds.isEmpty());
    TManagePORules r(*dm, reference, blinds, false, s("POCLERK"));
    ASSERT_EQ(r.Lines().size(), 1);
    EXPECT_EQ(r.Lines()[0].extend, m("390.00"));
    ASSERT_EQ(r.Extras().size(), 1);
    EXPECT_EQ(r.Extras()[0].cost, m("45.00"));
    // OK refuses a ticked row without an account with 6105, so an account is given when the item's
    // kind left it empty.
    if (r.Lines()[0].acct.isEmpty())
        r.SetLineAcct(0, expense);
    r.AllLines();
    r.ToggleExtra(0);
    r.Ok();
    // The count covers the whole table, not just this order, so it also relies on the demo data
    // holding no pending correction for other orders.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBtchDtExtra")).toInt(), 0) << "the demo's correction is carried over";
    // Only the header APBtchDtOE knows the invoice, in APBatchRef. The detail rows are reached
    // from it by Number and Type together.
    const QVariantList link = con().row(s("SELECT D.Cost, D.Ship, H.NumberFrom FROM APBtchDtOEDet D INNER JOIN APBtchDtOE H "
                                          "ON H.Number = D.Number AND H.Type = D.Type WHERE H.APBatchRef = :R"),
                                        {{s("R"), reference}});
    ASSERT_FALSE(link.isEmpty());
    EXPECT_DOUBLE_EQ(link.value(0).toDouble(), 12.5);
    EXPECT_EQ(link.value(2).toString(), s("    7001"));
    QList<db::Money> amounts;
    for (const TWritten &w : written())
        amounts << w.amount;
    // The amounts are looked for anywhere in the list, because tax lines stand among them and
    // their number is not the point here.
    EXPECT_TRUE(amounts.contains(m("390.00")) && amounts.contains(m("45.00")));
}

TEST_F(POMatching, TheWindowShowsTheOrdersLinesAndTurnsOKOnWithATick)
{
    TManagePORules r(*dm, reference, s("      5006"), false, s("POCLERK"));
    const auto dialog = MakeManagePODialog(r);
    auto *grid = dialog->findChild<QTableWidget *>(s("grdLines"));
    auto *ok = dialog->findChild<QPushButton *>(s("btnOK"));
    ASSERT_TRUE(grid && ok);
    EXPECT_EQ(dialog->windowTitle(), s("Manage P.O.s"));
    ASSERT_GE(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), s("ASPEN-OAT"));
    EXPECT_EQ(grid->item(0, 5)->text(), s("785.00"));
    EXPECT_FALSE(ok->isEnabled());
    auto *pick = dialog->findChild<QPushButton *>(s("btnPick"));
    ASSERT_TRUE(pick);
    EXPECT_FALSE(pick->isEnabled()) << "no account cell of a line without one in focus";
    // The signal is emitted directly instead of simulating a mouse, so the test depends on the
    // tick being in column 6 and on the window handling a double click there.
    emit grid->cellDoubleClicked(0, 6);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(grid->item(0, 6)->text().isEmpty()) << "the tick is shown";
    dialog->resize(900, 560);
    const QString png = QDir::temp().filePath(s("ManagePOs.png"));
    EXPECT_TRUE(dialog->grab().save(png));
}

TEST_F(POMatching, BothGridsAreNamedByTheirCaptions)
{
    TManagePORules r(*dm, reference, s("      5006"), false, s("POCLERK"));
    const auto dialog = MakeManagePODialog(r);
    const std::pair<const char *, const char *> cases[] = {{"grdLines", "PO Details"}, {"grdExtras", "PO Extras"}};
    for (const auto &[name, caption] : cases) {
        auto *grid = dialog->findChild<QTableWidget *>(s(name));
        ASSERT_TRUE(grid) << name;
        EXPECT_EQ(zarn::test::announcedName(grid), s(caption)) << name;
    }
}

// Pick is on only while the current cell is an account the user may give. A stocked product's
// account is fixed, while an extra's account stays open to change even though it came filled in
// from the order.
TEST_F(POMatching, PickOffersAnAccountOnlyWhereTheUserGivesOneAndStoresThePickedAccount)
{
    line("POT-NONINV", "5.00", 2.0);
    line("POT-PRODUCT", "1.00", 1.0);
    extra("Freight", "5.00", expense);
    const auto r = open();
    const auto dialog = MakeManagePODialog(*r);
    dialog->show();
    // Keyboard focus is given only inside the active window. Without this setFocus() would not
    // take effect and Pick could stay off for the wrong reason.
    QApplication::setActiveWindow(dialog.get());
    auto *lines = dialog->findChild<QTableWidget *>(s("grdLines"));
    auto *extras = dialog->findChild<QTableWidget *>(s("grdExtras"));
    auto *pick = dialog->findChild<QPushButton *>(s("btnPick"));
    ASSERT_TRUE(lines && extras && pick);
    const struct {
        QTableWidget *grid;
        int row, col;
        bool on;
        const char *what;
    } cases[] = {{lines, 0, 3, true, "a non-inventory line's account"},
                 {lines, 1, 3, false, "a stocked product's account"},
                 {lines, 0, 2, false, "a description"},
                 {extras, 0, 2, true, "an extra's account"}};
    for (const auto &c : cases) {
        c.grid->setFocus();
        c.grid->setCurrentCell(c.row, c.col);
        // Focus and activation changes may still be queued as events, so they are worked off
        // before the state of the button is read.
        QApplication::processEvents();
        EXPECT_EQ(pick->isEnabled(), c.on) << c.what;
    }
    lines->setFocus();
    lines->setCurrentCell(0, 3);
    QApplication::processEvents();
    ASSERT_TRUE(pick->isEnabled());
    {
        // The prompter answers the account choice with the scripted text while it is in scope. No
        // answers remaining proves that the choice really came up, and the braces end the script
        // before the checks below.
        ui::ScopedScriptedPrompter p({s("pick ") + expense});
        pick->click();
        EXPECT_EQ(p->remaining(), 0);
    }
    EXPECT_EQ(r->Lines()[0].acct, expense);
    EXPECT_EQ(lines->item(0, 3)->text(), expense);
}

// Dropping an index stands in for a dataset made before it existed. The upgrade must then report
// exactly one change that names the index, and build it on the same fields.
TEST_F(POMatching, TheLinkItemsAreIndexedByInvoiceAndAnOlderDatasetGetsTheIndexOnUpgrade)
{
    const struct {
        const char *table, *index;
        QStringList fields;
    } cases[] = {{"APBtchDtOEDet", "FK_NUMBER_TYPE", {s("Number"), s("Type")}},
                 {"APBtchDT", "FK_IPDETID", {s("IPDetID")}}};
    for (const auto &c : cases) {
        EXPECT_EQ(con().indexFields(s(c.table), s(c.index)), c.fields) << c.index;
        // In the database the index is called by table and index name joined with an underscore,
        // such as APBtchDT_FK_IPDETID, while indexFields() takes the two parts separately.
        con().execute(s("DROP INDEX %1_%2").arg(s(c.table), s(c.index)));
        QStringList changes;
        {
            // The upgrade runs inside a transaction that the caller opens and commits.
            db::Transaction tx(con());
            changes = db::SchemaRegistry::instance().upgrade(con());
            tx.commit();
        }
        EXPECT_EQ(changes.filter(s(c.index)).size(), 1) << changes.join(s("; ")).toStdString();
        EXPECT_EQ(con().indexFields(s(c.table), s(c.index)), c.fields) << c.index;
    }
}

TEST_F(POMatching, AccountsArePresetByItemKind)
{
    line("POT-NONINV", "1.00", 1.0);
    line("POT-EXPENSE", "1.00", 1.0);
    line("POT-PRODUCT", "1.00", 1.0);
    const auto r = open();
    ASSERT_EQ(r->Lines().size(), 3);
    // POT-NONINV has a COSACCT too, so the empty account shows that the matching does not take it
    // over for this kind. POT-EXPENSE does get it, and POT-PRODUCT gets the hold account instead.
    EXPECT_TRUE(r->Lines()[0].acct.isEmpty()) << "a non-inventory item's account is the user's to give";
    EXPECT_EQ(r->Lines()[1].acct, expense);
    EXPECT_EQ(r->Lines()[2].acct, hold);
    EXPECT_TRUE(r->LineAcctEditable(0));
    EXPECT_FALSE(r->LineAcctEditable(2));
}

TEST_F(POMatching, AnExpenseItemOnTheAPControlAccountStopsTheOpeningWith6202)
{
    // The expense line would be preset with this account, so the clash is met while the order
    // opens and before anything can be ticked. The change must therefore come before open().
    con().execute(s("UPDATE ITEM SET COSACCT = :A WHERE ITEM = 'POT-EXPENSE'"),
                  {{s("A"), dm->Sys()[s("APACCT")].asString()}});
    line("POT-EXPENSE", "1.00", 1.0);
    QList<int> with;
    // raised() returns 0 when nothing is refused, so an opening that goes through fails this check
    // as well. The second list holds the numbers of the texts inserted into the message.
    EXPECT_EQ(raised([&] { open(); }, &with), 6202);
    EXPECT_EQ(with, (QList<int>{82, 35}));
}

TEST_F(POMatching, TickedRowWithoutAccountIsRefusedWith6105AndNothingIsWritten)
{
    line("POT-NONINV", "5.00", 2.0);
    // This row of 1.00 is a witness. If a refused OK had removed or added lines of the invoice,
    // the list below would differ from this single row.
    con().execute(s("INSERT INTO APBtchDT (REFERENCE, AMOUNT, ACCT) VALUES (:R, 1, :A)"),
                  {{s("R"), reference}, {s("A"), expense}});
    const auto r = open();
    EXPECT_FALSE(r->CanOk());
    r->ToggleLine(0);
    // A tick alone turns OK on. The missing account is found only when Ok() runs.
    EXPECT_TRUE(r->CanOk());
    QList<int> with;
    EXPECT_EQ(raised([&] { r->Ok(); }, &with), 6105);
    EXPECT_EQ(with, QList<int>{82});
    ASSERT_EQ(written().size(), 1) << "the invoice's lines are as they were";
    EXPECT_EQ(written()[0].amount, m("1.00"));
}

TEST_F(POMatching, NoneZeroesTheTotalsAndTurnsOKOff)
{
    line("POT-PRODUCT", "10.00", 3.0);
    line("POT-PRODUCT", "5.00", 2.0);
    const auto r = open();
    r->AllLines();
    EXPECT_DOUBLE_EQ(r->TickedQty(), 5.0);
    EXPECT_EQ(r->TickedExtend(), m("40.00"));
    // The lines come to 30.00 + 10.00 = 40.00, and 10 percent tax makes 44.00, so 506.00 of the
    // invoice's 550.00 remains.
    EXPECT_EQ(r->Remaining(), m("550.00") - m("44.00")) << "the remaining amount less lines and their tax";
    r->NoLines();
    EXPECT_DOUBLE_EQ(r->TickedQty(), 0.0);
    EXPECT_TRUE(r->TickedExtend().isZero());
    EXPECT_FALSE(r->CanOk());
    EXPECT_EQ(r->Remaining(), m("550.00"));
}

TEST_F(POMatching, OKWritesTaxLinesAndExtrasAndCarriesPendingCorrections)
{
    const qint64 l1 = line("POT-PRODUCT", "100.00", 4.0);
    const qint64 x1 = extra("Freight", "50.00", expense);
    // DetailID in APBtchDtExtra holds the RecID of the purchase-order line, not the DetailID of an
    // invoice line in APBtchDT. With another id the correction would not be carried over.
    con().execute(s("INSERT INTO APBtchDtExtra (NumberFrom, TypeFrom, Item, Descript, QtyShip, Cost, DetailID) "
                    "VALUES ('  DEMO01', 'O', 'POT-PRODUCT', 'Cost correction', 1, 7.5, :D)"),
                  {{s("D"), l1}});
    const auto r = open();
    r->ToggleLine(0);
    r->ToggleExtra(0);
    r->Ok();
    const auto w = written();
    ASSERT_EQ(w.size(), 3) << "one tax line without right 58, the line and the extra";
    EXPECT_EQ(w[0].amount, m("45.00")) << "tax of both rows on their code";
    EXPECT_EQ(w[1].amount, m("400.00"));
    EXPECT_EQ(w[1].ipDet, l1);
    EXPECT_EQ(w[2].amount, m("50.00"));
    EXPECT_EQ(w[2].ipExtra, x1);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBtchDtExtra WHERE DetailID = :D"), {{s("D"), l1}}).toInt(), 0)
        << "the pending correction is gone";
    // The correction moves to a new document of type I. Its number is not known beforehand, so it
    // is read here and used to find the detail row.
    const QVariantList link = con().row(s("SELECT Number, Type, NumberFrom FROM APBtchDtOE WHERE APBatchRef = :R"),
                                        {{s("R"), reference}});
    ASSERT_FALSE(link.isEmpty());
    EXPECT_EQ(link.value(1).toString(), s("I"));
    EXPECT_FALSE(link.value(0).toString().trimmed().isEmpty());
    EXPECT_EQ(con().scalar(s("SELECT Cost FROM APBtchDtOEDet WHERE Number = :N"), {{s("N"), link.value(0)}}).toDouble(),
              7.5);
}

// The ticked line is the same 100.00 in all cases, and only the right, the tax answer and the
// discount change. With right 58 the tax is taken out of the invoice amount: 550.00 x 10 / 110 =
// 50.00. A discount of 11.00 splits the same way into 10.00 and 1.00, both written as negative
// amounts, even when the tax answer is no.
TEST_F(POMatching, TheTaxAndDiscountLinesFollowRight58AndTheTaxAnswer)
{
    line("POT-PRODUCT", "100.00", 1.0);
    // The item has no tax code and the line gets ZZ, so the ticked line brings no tax of its own.
    // Any tax line below then comes from the invoice amount or the discount.
    con().execute(s("UPDATE Item SET Taxable = NULL WHERE ITEM = 'POT-PRODUCT'"));
    con().execute(s("UPDATE IPDet SET Taxable = 'ZZ' WHERE NUMBER = :N"), {{s("N"), kPO}});
    const struct {
        bool right, hasTax;
        const char *discount;
        QList<db::Money> amounts;
    } cases[] = {
        // Without 58 a code giving no tax writes no tax line.
        {false, true, "0", {m("100.00")}},
        // With 58 and the tax defaults: one line from the invoice amount 550 at 10%.
        {true, true, "0", {m("50.00"), m("100.00")}},
        {true, false, "0", {m("100.00")}},
        // A discount of 11.00: 1.00 tax, 10.00 without.
        {true, false, "11.00", {m("-10.00"), m("-1.00"), m("100.00")}},
    };
    for (const auto &c : cases) {
        // The previous case left the order line matched to the invoice, and a matched line is not
        // offered again. Without this delete the next matching would open with nothing to tick.
        con().execute(s("DELETE FROM APBtchDT WHERE REFERENCE = :R"), {{s("R"), reference}});
        con().execute(s("DELETE FROM LEVELS WHERE USERNAME = 'POCLERK'"));
        if (c.right) {
            // The right comes in two steps: LEVELS puts the clerk into group 959, and LISTS gives
            // that group menu 58. Deleting the LEVELS row above is enough to take it away again
            // for the next case.
            con().execute(s("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('POCLERK', 959)"));
            con().execute(s("DELETE FROM LISTS WHERE \"GROUP\" = 959"));
            con().execute(s("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('QX', 58, 959)"));
        }
        // The discount is set before open(), so the matching made for this case finds it on the
        // invoice.
        con().execute(s("UPDATE APBatch SET DISCOUNT = :D WHERE REFERENCE = :R"),
                      {{s("D"), s(c.discount)}, {s("R"), reference}});
        const auto r = open(c.hasTax);
        r->AllLines();
        r->Ok();
        QList<db::Money> got;
        for (const TWritten &w : written())
            got << w.amount;
        EXPECT_EQ(got, c.amounts) << c.right << c.hasTax << c.discount;
    }
}

TEST_F(POMatching, AFailureOnTheLastWriteLeavesTheInvoiceAsItWas)
{
    line("POT-PRODUCT", "100.00", 1.0);
    con().execute(s("INSERT INTO APBtchDT (REFERENCE, AMOUNT, ACCT) VALUES (:R, 3, :A)"),
                  {{s("R"), reference}, {s("A"), expense}});
    const auto r = open();
    r->ToggleLine(0);
    // The hook runs inside Ok() after the writes and before the commit, so the exception has to
    // undo all of them. Only the earlier row of 3.00 may be left.
    r->beforeCommit = [] { throw std::runtime_error("forced"); };
    EXPECT_THROW(r->Ok(), std::runtime_error);
    const auto w = written();
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0].amount, m("3.00"));
}

TEST_F(POMatching, ACorrectionAnotherSessionCarriedOverMeanwhileIsRefusedAndNothingIsWritten)
{
    const qint64 l1 = line("POT-PRODUCT", "100.00", 1.0);
    con().execute(s("INSERT INTO APBtchDtExtra (NumberFrom, TypeFrom, Item, Descript, QtyShip, Cost, DetailID) "
                    "VALUES ('  DEMO01', 'O', 'POT-PRODUCT', 'Cost correction', 1, 7.5, :D)"),
                  {{s("D"), l1}});
    const auto r = open();
    r->ToggleLine(0);
    // The hook runs inside Ok() before its unit of work. The matching has already seen the
    // correction when it opened, and now finds it gone, just as if another workstation had carried
    // it over in between.
    r->beforeUnit = [&] { con().execute(s("DELETE FROM APBtchDtExtra WHERE DetailID = :D"), {{s("D"), l1}}); };
    try {
        r->Ok();
        // Reached only when Ok() did not refuse, since a refusal leaves the try block at the call.
        ADD_FAILURE() << "written twice";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 8081);
        EXPECT_TRUE(e.message().contains(s("cost correction of POT-PRODUCT"))) << e.message().toStdString();
    }
    // The refusal covers the whole match: neither the order line nor the header for the correction
    // may be written.
    EXPECT_TRUE(written().isEmpty());
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBtchDtOE WHERE APBatchRef = :R"), {{s("R"), reference}}).toInt(), 0);
}

// Two separate programs work on one dataset, each for its own invoice, and both tick the same
// order line before either runs OK. One has to match and the other has to be refused with 8081, in
// whichever order they finish.
TEST_F(POMatching, TwoWorkstationsMatchingOneOrderAtOnceCarryItsCorrectionOnce)
{
    const int rounds = zarn::test::raceRounds(2);
    for (int round = 0; round < rounds; ++round) {
        // Clears the order line of the round before, so each round starts with exactly one line
        // and one pending correction.
        con().execute(s("DELETE FROM IPDet WHERE NUMBER = :N"), {{s("N"), kPO}});
        const qint64 l1 = line("POT-PRODUCT", "100.00", 1.0);
        con().execute(s("INSERT INTO APBtchDtExtra (NumberFrom, TypeFrom, Item, Descript, QtyShip, Cost, DetailID) "
                        "VALUES ('  DEMO01', 'O', 'POT-PRODUCT', 'Cost correction', 1, 7.5, :D)"),
                      {{s("D"), l1}});
        // The round is padded to three digits, giving POR000, POR001 and so on, so each round has
        // an invoice reference of its own.
        const QString other = QStringLiteral("POR%1").arg(round, 3, 10, QLatin1Char('0'));
        // The second invoice is a copy of the first in the same batch, with its own reference and
        // invoice number and no discount.
        con().execute(s("INSERT INTO APBatch (REFERENCE, BATCH, ID, INVNO, AMT, BAL, DISCOUNT) "
                        "SELECT :O, BATCH, ID, 'SUP-78', AMT, BAL, 0 FROM APBatch WHERE REFERENCE = :R"),
                      {{s("O"), other}, {s("R"), reference}});
        const QStringList results =
            zarn::test::race({{s("zarn_pomatch_racer"), {made.path(), reference, kPO, s("POCLERK")}},
                              {s("zarn_pomatch_racer"), {made.path(), other, kPO, s("POCLERK")}}});
        ASSERT_EQ(results.size(), 2);
        // Results are counted and not compared by position, because either program may win.
        EXPECT_EQ(results.count(s("matched")), 1) << results.join(s(" | ")).toStdString();
        EXPECT_EQ(results.count(s("refused 8081")), 1) << results.join(s(" | ")).toStdString();
        EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBtchDT WHERE IPDetID = :D"), {{s("D"), l1}}).toInt(), 1)
            << "the line on one invoice only";
        // The carried corrections are not deleted between rounds, so their number grows by one
        // each time: 1 after the first round, 2 after the second. A correction carried twice would
        // put the count ahead.
        EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBtchDtOEDet WHERE Cost = 7.5 AND Item = 'POT-PRODUCT'")).toInt(),
                  round + 1)
            << "the correction carried once";
        EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBtchDtExtra WHERE DetailID = :D"), {{s("D"), l1}}).toInt(), 0);
        con().execute(s("DELETE FROM APBtchDT WHERE IPDetID = :D"), {{s("D"), l1}});
    }
}

TEST_F(POMatching, AnExtraOnAnInventoryAccountStopsTheOpeningWith6576)
{
    const QString inventory = con().scalar(s("SELECT MIN(INVACCT) FROM ITEM WHERE INVACCT IS NOT NULL AND INVACCT <> ''")).toString();
    ASSERT_FALSE(inventory.isEmpty());
    extra("Freight", "5.00", inventory);
    // The extra is refused while the order opens, although nobody has ticked it. The inventory
    // account is taken from an item of the demo data.
    EXPECT_EQ(raised([&] { open(); }), 6576);
}

} // namespace
} // namespace zarn::ap::pomatch

namespace zarn::ap::pomatch {
namespace {

// A cut of a customer order bought on a purchase-order line the invoice
// pays for: its extend is 4 x 25.00.
class CutCharge : public POMatching {
protected:
    // Runs after the base fixture, whose invoice and accounts it uses. The cut is found along a
    // chain: invoice line to order line by IPDetID, order line to cut by CUTID, and cut to the
    // customer's line by ParentRec and RecordNo. Quantity 4 at that line's cost of 25 gives
    // 100.00, while the purchase order itself charges 4 x 20.00 = 80.00.
    CutCharge()
    {
        con().execute(s("INSERT INTO OE (Number, Type) VALUES ('  CUT001', 'O')"));
        con().execute(s("INSERT INTO OEDet (Number, Type, RecordNo, Item, [Desc], Cost) "
                        "VALUES ('  CUT001', 'O', 1, 'POT-PRODUCT', 'Carpet cut', 25)"));
        con().execute(s("INSERT INTO ItemCuts (Type, Number, Item, Quantity, ParentRec, CutID) "
                        "VALUES ('O', '  CUT001', 'POT-PRODUCT', 4, 1, 8801)"));
        const qint64 rec = line("POT-PRODUCT", "20.00", 4.0);
        con().execute(s("UPDATE IPDet SET CUTID = 8801 WHERE RecID = :R"), {{s("R"), rec}});
        con().execute(s("INSERT INTO APBtchDT (REFERENCE, AMOUNT, ACCT, IPDetID) VALUES (:R, 80, :A, :I)"),
                      {{s("R"), reference}, {s("A"), hold}, {s("I"), rec}});
        // Has to be read before the freight row is inserted, or the highest DetailID would be the
        // freight's and the tests would open on a line without a cut.
        detail = con().scalar(s("SELECT MAX(DetailID) FROM APBtchDT")).toLongLong();
        // This row has no IPDetID, so it belongs to no order line. It is the one the window offers
        // to mark as an extra charge.
        con().execute(s("INSERT INTO APBtchDT (REFERENCE, AMOUNT, ACCT, [DESC]) VALUES (:R, 30, :A, 'Freight')"),
                      {{s("R"), reference}, {s("A"), expense}});
    }
    // Returns the stored charge of the cut's invoice line, or an empty list when there is none.
    QVariantList charge()
    {
        return con().row(s("SELECT Ship, Cost FROM APBtchDTOEDet WHERE APBatchDetID = :D"), {{s("D"), detail}});
    }
    qint64 detail = 0;
};

TEST_F(CutCharge, TheNewExtendBecomesTheLinesSignedChargeAndASecondAddReplacesIt)
{
    TCutChargeRules r(*dm, reference, detail);
    ASSERT_TRUE(r.HasCut());
    EXPECT_EQ(r.CutExtend(), m("100.00"));
    ASSERT_EQ(r.Lines().size(), 1) << "only the invoice's own charge lines";
    EXPECT_TRUE(r.Available().isZero());
    // The new extend may differ from the cut's 100.00 only as far as marked charges cover it. With
    // nothing marked, 100.00 fits, 100.01 does not, and text that is no amount is turned down too.
    EXPECT_TRUE(r.CanAdd(s("100.00"))) << "no charge: only no difference fits";
    EXPECT_FALSE(r.CanAdd(s("100.01")));
    EXPECT_FALSE(r.CanAdd(s("abc")));
    r.ToggleExtra(0);
    // Marking the freight row makes its 30.00 available, which leaves room for the 112.50 typed
    // below.
    EXPECT_EQ(r.Available(), m("30.00"));
    const struct {
        const char *typed;
        // The sign of the difference goes into Ship and its size into Cost. 112.50 is 12.50 over
        // the extend and gives 1 and 12.5, 90.00 is 10.00 under it and gives -1 and 10, and no
        // difference gives 1 and 0.
        double ship, cost;
    } cases[] = {{"100.00", 1, 0}, {"112.50", 1, 12.5}, {"90.00", -1, 10}};
    for (const auto &c : cases) {
        ASSERT_TRUE(r.Add(s(c.typed)));
        const QVariantList row = charge();
        ASSERT_FALSE(row.isEmpty()) << c.typed;
        EXPECT_DOUBLE_EQ(row.value(0).toDouble(), c.ship) << c.typed;
        EXPECT_DOUBLE_EQ(row.value(1).toDouble(), c.cost) << c.typed;
        EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBtchDTOEDet WHERE APBatchDetID = :D"), {{s("D"), detail}}).toInt(),
                  1)
            << "a second Add replaces";
    }
    // The three calls of Add share one header for the invoice, so repeating Add must not create a
    // new one each time.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBtchDtOE WHERE APBatchRef = :R AND Type = 'I'"),
                           {{s("R"), reference}})
                  .toInt(),
              1);
}

TEST_F(CutCharge, TheWindowTurnsAddOnForAFittingExtendAndShowsTheCharge)
{
    TCutChargeRules r(*dm, reference, detail);
    const auto dialog = MakePOExtraChargesDialog(r);
    auto *edit = dialog->findChild<QLineEdit *>(s("edtNewExtend"));
    auto *add = dialog->findChild<QPushButton *>(s("btnAdd"));
    auto *current = dialog->findChild<QLabel *>(s("lblCurrent"));
    ASSERT_TRUE(edit && add && current);
    EXPECT_EQ(current->text(), s("(None)"));
    edit->setText(s("100.01"));
    EXPECT_FALSE(add->isEnabled()) << "nothing marked as extra charge";
    edit->setText(s("100.00"));
    EXPECT_TRUE(add->isEnabled());
    ASSERT_TRUE(r.Add(edit->text()));
    // The charge was added on the rules directly, past the window. Changing the text makes the
    // window look again, and it has to be a different text, because a line edit reports no change
    // when the same one is set.
    static_cast<QLineEdit *>(edit)->setText(s("100"));
    EXPECT_EQ(current->text(), s("100.00"));
    const QString png = QDir::temp().filePath(s("POExtraCharges.png"));
    EXPECT_TRUE(dialog->grab().save(png));
}

TEST_F(CutCharge, TheNewExtendTakesDigitsOnlyAndF5AndEnterWorkItAsTheButtonsDo)
{
    TCutChargeRules r(*dm, reference, detail);
    const auto dialog = MakePOExtraChargesDialog(r);
    dialog->show();
    auto *edit = dialog->findChild<QLineEdit *>(s("edtNewExtend"));
    auto *document = dialog->findChild<QLabel *>(s("lblDocument"));
    ASSERT_TRUE(edit && document);
    EXPECT_EQ(document->text(), s("Order # :")) << "the cut's document by name";
    // The letters, the minus sign and the comma are dropped while typing, which leaves 50. A
    // decimal point is let through, as the next keys show: 50 loses its 0 and becomes 50.0.
    QTest::keyClicks(edit, s("5a0-x,"));
    EXPECT_EQ(edit->text(), s("50"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, s("0.0"));
    EXPECT_EQ(edit->text(), s("50.0"));
    {
        // F5 opens the calculator on the typed 50.0. The script multiplies it by 2 and puts the
        // result back, so the field shows 100.00.
        ui::ScopedScriptedPrompter p({s("do btnTimes"), s("do btn2"), s("do btnEquals"), s("do btnPut")});
        QTest::keyClick(edit, Qt::Key_F5);
        EXPECT_EQ(p->remaining(), 0);
    }
    EXPECT_EQ(edit->text(), s("100.00")) << "the calculator's result in the price format";
    {
        // Enter asks for confirmation before it stores anything, so the script needs one yes. The
        // charge found afterwards shows that the answer led to an Add.
        ui::ScopedScriptedPrompter p({s("yes")});
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(p->remaining(), 0) << "Enter asks as Add does";
    }
    EXPECT_FALSE(charge().isEmpty());
    EXPECT_DOUBLE_EQ(charge().value(0).toDouble(), 1.0);
}

TEST_F(CutCharge, ClearWithoutAChargeIsRefusedWith6006AndClearLeavesTheHeader)
{
    TCutChargeRules r(*dm, reference, detail);
    EXPECT_EQ(raised([&] { r.Clear(); }), 6006);
    try {
        // The first call checked the number, and this one is made again only to read the text of
        // the message, which raised() does not hand back.
        r.Clear();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), s("Extra Charge not found."));
    }
    ASSERT_TRUE(r.Add(s("100.00")));
    EXPECT_TRUE(r.HasCharge());
    r.Clear();
    EXPECT_FALSE(r.HasCharge());
    EXPECT_TRUE(charge().isEmpty());
    // Clear removes the charge row only. The header made by Add stays with the invoice, so the
    // count is 1 and not 0.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBtchDtOE WHERE APBatchRef = :R"), {{s("R"), reference}}).toInt(), 1);
}

} // namespace
} // namespace zarn::ap::pomatch
