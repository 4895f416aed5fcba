// The price-list load: the match by real description as a table of rows and
// products, the saved column B read back, a run that fails half way, the
// entries the dialog refuses, and the products offered for discontinuation
// ticked, printed and discontinued.
#include "LoadFixture.h"

#include "zarn/ad/PriceListForms.h"
#include "zarn/base/Print.h"
#include "zarn/db/Errors.h"
#include "zarn/test/Artifacts.h"
#include "zarn/package/Package.h"
#include "zarn/test/Python.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTableWidget>

using namespace zarn;
using namespace zarn::ad;
using namespace zarn::loadtest;

namespace {

// Each test seeds items, writes a workbook, runs the load either through RunPriceListLoad() or
// through the TfrmPriceLists dialog with scripted answers, and then reads back the item columns
// and the cells of the file. The items added by the constructor are there for every test, so the
// ones a workbook does not name turn up among the products offered for discontinuing. An item
// starts with a PRICE of 1, which is how a test tells that the load left it alone. DiscontList
// builds on the same items and hands the candidates of a real run to the discontinuation dialog.
class PriceListLoad : public LoadFixture {
protected:
    PriceListLoad()
    {
        // After the real description come the kind (1 for a roll, 2 for a sample), the parent
        // product and the discontinued mark. The sample and the roll carry the same real
        // description as their product, yet the row must still count as matching one product.
        addItem("P-BERBER", "Berber Loop 4m Sand", s("BERBER SAND"));
        addItem("S-BERBER", "Berber Loop Sand sample", s("BERBER SAND"), 2, "P-BERBER");
        addItem("R-BERBER", "Berber Loop Sand roll", s("BERBER SAND"), 1, "P-BERBER");
        // These two real descriptions differ only in case and in the number of blanks, so the
        // single row "Twin Loop" fits both products and may update neither.
        addItem("P-TWIN1", "Twin Loop Grey", s("TWIN LOOP"));
        addItem("P-TWIN2", "Twin Loop Grey 5m", s("Twin  Loop"));
        addItem("P-TEXT", "Texture Row", s("TEXT ROW"));
        addItem("P-SKIPPED", "Skipped Row", s("SKIPPED ROW"));
        // An empty QVariant gives the mark a third state beside true and false. The load has to
        // treat it apart: the item takes new prices but is not offered for discontinuing.
        addItem("P-NULLD", "Null Disc", s("NULL DISC"), 0, nullptr, QVariant());
        addItem("P-UNCLAIM", "Unclaimed Product", s("UNCLAIMED"));
        addItem("P-GONE", "Discontinued Product", s("OLD GONE"), 0, nullptr, true);
    }
    // The five rows land on sheet rows 3 to 7. The last argument of priceRow() is the old text of
    // column B, there to show whether the load replaces, clears or keeps it. P-TEXT and P-UNCLAIM
    // are left off on purpose, which makes them the two candidates the DiscontList tests rely on.
    QString standardBook()
    {
        QVariantList text = priceRow(s("SKIPPED ROW"), 30, s("KEEP"));
        text[5] = s("abc"); // E: a text among the numbers
        return write("prices.xlsx", priceSheet({priceRow(s("berber  sand"), 10, s("OLD")),
                                                priceRow(s("Twin Loop"), 20, s("XX")), text,
                                                priceRow(s(" null disc "), 40), priceRow(s("nothing like it"), 50, s("YY"))}));
    }
};

TEST_F(PriceListLoad, RowsMatchTheirOneProductByRealDescriptionAndTheRestIsOfferedOrKept)
{
    const QString book = standardBook();
    const PriceListOutcome out = RunPriceListLoad(con(), kVendor, book);
    // Every row is counted here, also those that match nothing or are passed over. Only the rows
    // for P-BERBER and P-NULLD reach an item, hence 2 updated out of 5.
    EXPECT_EQ(out.rows, 5);
    EXPECT_EQ(out.updated, 2);
    struct Case {
        const char *item;
        double price;    // PRICE after the run (1 when untouched)
        bool offered;    // among the discontinue candidates
    } const cases[] = {
        {"P-BERBER", 10, false},  // blanks and case ignored
        {"P-TWIN1", 1, false},    // two products of one description: neither
        {"P-TWIN2", 1, false},
        {"P-SKIPPED", 1, false},  // a text in D..S: the row is passed over, its product kept off
        {"P-TEXT", 1, true},      // on no row
        {"P-NULLD", 40, false},   // no discontinued mark: updated, never offered
        {"P-UNCLAIM", 1, true},
        {"P-GONE", 1, false},     // discontinued: never offered
    };
    QStringList offered;
    for (const DiscontCandidate &c : out.candidates)
        offered << c.item.trimmed();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(money(c.item, "PRICE"), c.price);
        EXPECT_EQ(offered.contains(s(c.item)), c.offered);
    }
    // Level A stands for cost and buffered cost; the sample follows, the roll does not.
    EXPECT_EQ(money("P-BERBER", "PRICE_A"), 11);
    EXPECT_EQ(money("P-BERBER", "COST_E"), 20);
    EXPECT_EQ(money("P-BERBER", "BUFFCOST_E"), 25);
    EXPECT_EQ(money("P-BERBER", "COST"), money("P-BERBER", "COST_A"));
    EXPECT_EQ(money("P-BERBER", "COST"), 16);
    EXPECT_EQ(money("P-BERBER", "BUFFCOST"), 21);
    for (const char *column : {"PRICE", "PRICE_C", "COST_A", "COST", "BUFFCOST", "BUFFCOST_D"})
        EXPECT_EQ(money("S-BERBER", column), money("P-BERBER", column)) << column;
    EXPECT_EQ(money("R-BERBER", "PRICE"), 1);
    // Column B as the saved file holds it.
    EXPECT_TRUE(out.writtenBack);
    // Row and column are 1-based, so 3, 2 is B3. A matched row gets the item's code in place of
    // "OLD"; a row with two matches or none loses its old "XX" or "YY"; the row passed over keeps
    // "KEEP".
    EXPECT_EQ(cellText(book, 3, 2), s("P-BERBER"));
    EXPECT_EQ(cellText(book, 4, 2), QString());
    EXPECT_EQ(cellText(book, 5, 2), s("KEEP"));
    EXPECT_EQ(cellText(book, 6, 2), s("P-NULLD"));
    EXPECT_EQ(cellText(book, 7, 2), QString());
    EXPECT_EQ(cellText(book, 3, 3), s("berber  sand")) << "C is never written";
}

// Cells libxlsxwriter does not write, put in by our own package writer in
// place of sentinel numbers: an error and a formula saved without a result.
constexpr double kErrorCell = 900001, kNoResultCell = 900002;
// Rewrites the first sheet of a saved book in place. The sentinels must stand in the file as plain
// whole numbers, or the patterns below find nothing and the cells stay ordinary prices. A failure
// to read or save throws, which ends the test there.
void putUnwrittenCells(const QString &book)
{
    const QString member = s("xl/worksheets/sheet1.xml");
    const auto refuse = [](package::Failure, const QString &why) { throw std::runtime_error(why.toStdString()); };
    // The package lives in a block of its own so that it is gone before SaveCopy() writes to the
    // same path; only the text of the sheet outlives it.
    QString xml;
    {
        package::Package pkg(book, s("workbook"), book, {}, refuse);
        xml = QString::fromUtf8(pkg.read(member));
    }
    // The cell reference and the optional style are carried over by the two groups. In the test
    // below G7 holds 900001 and becomes an error cell with the formula 1/0 and the saved value
    // #DIV/0!.
    xml.replace(QRegularExpression(s("<c r=\"([A-Z]+[0-9]+)\"( s=\"[0-9]+\")?><v>900001</v></c>")),
                s("<c r=\"\\1\"\\2 t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"));
    // H8 with 900002 becomes a cell that has a formula but no value at all, as if the book had
    // been saved before it was ever calculated.
    xml.replace(QRegularExpression(s("<c r=\"([A-Z]+[0-9]+)\"( s=\"[0-9]+\")?><v>900002</v></c>")),
                s("<c r=\"\\1\"\\2><f>D3*2</f></c>"));
    package::SaveCopy(book, book, {{member, xml.toUtf8()}}, {}, [](const QString &why) {
        throw std::runtime_error(why.toStdString());
    });
}

// Each price goes through the one rule of typed amounts, rounded half away
// from zero to the cent; a row holding a cell the rule refuses is passed over
// and named with why after "Done.", and its product is never offered for
// discontinuing as if the list had left it out.
TEST_F(PriceListLoad, EveryPriceIsKeptToTheCentOrItsRowIsNamedWithWhyAndNeverOffered)
{
    // Each case spoils or varies one cell of a row that is otherwise valid, so the outcome can
    // only come from that cell. P-ZERO and P-TINY mark the two sides of one limit: 0 is an
    // accepted amount, 0.001 is refused because rounding would turn it into 0.
    const struct Case {
        const char *code, *realDesc;
        int column; // of the sheet, 1-based: D is 4
        QVariant cell;
        const char *stored; // the column read back when the row takes part
        double kept;
        const char *why; // null when the row takes part
    } cases[] = {
        {"P-NEG", "NEGATIVE RETAIL", 4, -5.0, nullptr, 0, "D holds -5, below 0"},
        {"P-HALF", "HALF A CENT", 4, 154.905, "PRICE", 154.91, nullptr},
        {"P-EIGHTH", "AN EIGHTH", 5, 0.125, "PRICE_A", 0.13, nullptr},
        {"P-ZERO", "NOTHING DEAR", 10, 0.0, "COST_A", 0, nullptr},
        {"P-ERROR", "ERROR CELL", 7, kErrorCell, nullptr, 0, "G holds the error #DIV/0!"},
        {"P-NORESULT", "NO RESULT", 8, kNoResultCell, nullptr, 0, "H holds the formula D3*2 without its saved result"},
        {"P-WORD", "WORD CELL", 5, s("abc"), nullptr, 0, "E holds \"abc\", which is no amount"},
        {"P-HUGE", "HUGE PRICE", 4, 1e15, nullptr, 0,
         "D holds 1e+15, beyond the largest amount 9,999,999,999,999.99"},
        {"P-EMPTY", "EMPTY CELL", 19, QVariant(), nullptr, 0, "S is empty"},
        {"P-TINY", "TINY PRICE", 4, 0.001, nullptr, 0, "D holds 0.001, which is not 0 yet less than a cent"},
    };
    QList<QVariantList> rows;
    for (const Case &c : cases) {
        // Every case gets a product with its own real description, so each row has exactly one
        // match and an untouched price means a refused cell, not a failed match.
        addItem(c.code, c.realDesc, s(c.realDesc));
        QVariantList row = priceRow(s(c.realDesc), 10, s("B KEPT"));
        // The column is 1-based and the list 0-based: D, column 4, is entry 3.
        row[c.column - 1] = c.cell;
        rows << row;
    }
    const QString book = write("rules.xlsx", priceSheet(rows));
    // Has to run after the book is written and before the load, as it patches the saved file.
    putUnwrittenCells(book);

    TfrmPriceLists dialog(dm->MainCon());
    ASSERT_TRUE(dialog.SetVendor(kVendor));
    ASSERT_TRUE(dialog.SetWorkbook(book));
    // The first "ok" answers message 5045, the second the warning 17132, and "cancel" closes the
    // list of products to discontinue. That list adds no number, so the check that no answer
    // remains is what proves it was shown.
    ui::ScopedScriptedPrompter p({"ok", "ok", "cancel"});
    dialog.bbnDoitClick();
    EXPECT_EQ(numbers(*p), (QList<int>{5045, 17132}));
    EXPECT_EQ(p->remaining(), 0) << "the products left out are offered";
    ASSERT_TRUE(dialog.lastRun);
    const QString shown = p->records().value(1).text;
    EXPECT_EQ(p->records().value(1).kind, ui::MessageKind::Warning);
    // Seven of the ten cases carry a reason; P-HALF, P-EIGHTH and P-ZERO take part.
    EXPECT_TRUE(shown.startsWith(s("Rows of the price list passed over: 7."))) << qPrintable(shown);
    QStringList offered;
    for (const DiscontCandidate &c : dialog.lastRun->candidates)
        offered << c.item.trimmed();
    EXPECT_TRUE(offered.contains(s("P-UNCLAIM"))) << "a product on no row is offered";
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        // The rows were written in the order of the cases, so the index gives the sheet row:
        // P-ERROR is case 4 and stands on row 7.
        const int row = kPriceListFirstRow + i;
        SCOPED_TRACE(c.code);
        EXPECT_FALSE(offered.contains(s(c.code)));
        // For the first case this reads: Row 3, "NEGATIVE RETAIL": D holds -5, below 0.
        const QString line = s("Row %1, \"%2\": %3.").arg(row).arg(s(c.realDesc), s(c.why ? c.why : ""));
        EXPECT_EQ(shown.contains(line), c.why != nullptr) << qPrintable(line) << "\n" << qPrintable(shown);
        // A refused row leaves both sides alone, the item and column B. An accepted one has its
        // code written over "B KEPT".
        if (c.why) {
            EXPECT_EQ(money(c.code, "PRICE"), 1) << "untouched";
            EXPECT_EQ(cellText(book, row, 2), s("B KEPT"));
        } else {
            EXPECT_EQ(money(c.code, c.stored), c.kept);
            EXPECT_EQ(cellText(book, row, 2), s(c.code));
        }
    }
}

TEST_F(PriceListLoad, ASheetWithoutRowsUpdatesNothingAndOffersEveryProductNotDiscontinued)
{
    const QString book = write("empty.xlsx", priceSheet({}));
    const QByteArray before = bytes(book);
    const PriceListOutcome out = RunPriceListLoad(con(), kVendor, book);
    EXPECT_EQ(out.updated, 0);
    QStringList offered;
    for (const DiscontCandidate &c : out.candidates)
        offered << c.item.trimmed();
    offered.sort();
    // With no row to claim them, all products marked as not discontinued are offered. P-GONE is
    // missing for its mark, P-NULLD for having none, and the roll and the sample because only
    // products are offered.
    EXPECT_EQ(offered,
              (QStringList{s("P-BERBER"), s("P-SKIPPED"), s("P-TEXT"), s("P-TWIN1"), s("P-TWIN2"), s("P-UNCLAIM")}));
    // Comparing the bytes, not the cells, can also catch a save that changes no cell.
    EXPECT_EQ(bytes(book), before) << "nothing written, nothing saved";
}

TEST_F(PriceListLoad, AFailureAtTheFifthRowChangesNoItemLeavesTheFileAndShowsOnlyTheError)
{
    // The items say "ROW 1" and the sheet "row 1"; the match ignores case, so all six rows would
    // update if nothing failed.
    for (int i = 1; i <= 6; ++i) {
        const QString code = s("P-ROW%1").arg(i);
        addItem(code.toLatin1().constData(), "Row product", s("ROW %1").arg(i));
    }
    QList<QVariantList> rows;
    for (int i = 1; i <= 6; ++i)
        rows << priceRow(s("row %1").arg(i), 100 * i);
    const QString book = write("failing.xlsx", priceSheet(rows));
    const QByteArray before = bytes(book);
    int updates = 0;
    con().watchStatements([&updates](const QString &sql) {
        // Only the price updates of the products themselves are counted; statements naming
        // PARENTITEM are left out, so the count equals the row number. The increment stands last
        // in the condition because it may only run once the other tests hold.
        if (sql.startsWith(s("UPDATE")) && sql.contains(s("PRICE_A")) && !sql.contains(s("PARENTITEM")) &&
            ++updates == 5)
            throw db::DbError(s("disk I/O error"));
    });
    TfrmPriceLists dialog(dm->MainCon());
    // A single answer, for the error message. A "Done." or an offer of products would show up as a
    // further record.
    ui::ScopedScriptedPrompter p({"ok"});
    dialog.SetVendor(kVendor);
    dialog.SetWorkbook(book);
    // The button comes on once both vendor and workbook are accepted; with one of them it stays
    // off, as the next test checks.
    ASSERT_TRUE(dialog.bbnDoit->isEnabled());
    dialog.bbnDoitClick();
    // The watcher holds a reference to the local counter, so it must be taken off before the test
    // ends; it would also see the statements used for reading back.
    con().watchStatements({});
    // Exactly 5 shows that the load stopped at the failure and did not go on to the sixth row.
    EXPECT_EQ(updates, 5);
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records()[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(p->records()[0].text.contains(s("disk I/O error"))) << qPrintable(p->records()[0].text);
    EXPECT_FALSE(numbers(*p).contains(5045));
    EXPECT_FALSE(dialog.lastRun);
    // Rows 1 to 4 had been updated when the fifth failed, so a price of 1 throughout means those
    // updates were undone.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(money(s("P-ROW%1").arg(i).toLatin1().constData(), "PRICE"), 1) << i;
    EXPECT_EQ(bytes(book), before);
    EXPECT_TRUE(dialog.bbnOK->isEnabled());
    EXPECT_TRUE(dialog.bbnDoit->isEnabled());
}

TEST_F(PriceListLoad, TheVendorAndWorkbookEntriesAreRefusedWithTheirReasons)
{
    // The IDs are stored right-aligned in six characters while the cases pass "9102", so a lookup
    // only succeeds if the entry is padded first. 9102 is a service vendor and 9103 an inactive
    // one, each refused with its own message.
    exec(s("INSERT INTO Vend (ID, COMPANY, Service, InActive) VALUES ('  9102', 'Freight Co', TRUE, FALSE)"));
    exec(s("INSERT INTO Vend (ID, COMPANY, Service, InActive) VALUES ('  9103', 'Closed Mill', FALSE, TRUE)"));
    const QString txt = path("list.txt");
    {
        QFile f(txt);
        f.open(QIODevice::WriteOnly);
        f.write("not a workbook");
    }
    // Each case sets either the vendor or the workbook and leaves the other null. An empty list of
    // numbers means the entry is accepted, which holds for 9101 alone.
    struct Case {
        const char *vendor, *workbook;
        QList<int> numbers;
        QList<int> inserted;
    } const cases[] = {
        {"9999", nullptr, {6006}, {29}},
        {"9102", nullptr, {6110}, {}},
        {"9103", nullptr, {6564}, {}},
        {"9101", nullptr, {}, {}},
        {nullptr, "no-such.xlsx", {6102}, {5005}},
        {nullptr, "list.txt", {6083}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vendor ? c.vendor : c.workbook);
        TfrmPriceLists dialog(dm->MainCon());
        // An accepted entry gets no scripted answers, since no message may appear.
        ui::ScopedScriptedPrompter p(c.numbers.isEmpty() ? QStringList() : QStringList{s("ok")});
        bool taken = false;
        if (c.vendor) {
            taken = dialog.SetVendor(s(c.vendor));
            // A refused vendor is not left standing in the field: both the ID and the company name
            // end up empty.
            EXPECT_EQ(dialog.edID->text(), taken ? s(c.vendor) : QString());
            EXPECT_EQ(dialog.lblCompany->text(), taken ? s("Loom Test Mills") : QString());
        } else {
            taken = dialog.SetWorkbook(s(c.workbook) == s("list.txt") ? txt : path(c.workbook));
            EXPECT_TRUE(dialog.edEXCEL->text().isEmpty());
        }
        EXPECT_EQ(taken, c.numbers.isEmpty());
        EXPECT_EQ(numbers(*p), c.numbers);
        // The same entry goes through the check function without the dialog, which has to agree
        // with it: an accepted entry must not throw, and a refused one must throw with the number
        // the dialog showed.
        try {
            if (c.vendor)
                CheckLoadVendor(con(), s(c.vendor));
            else
                CheckLoadWorkbook(path(c.workbook));
            // Reached only when the check did not throw, so a refusal that goes missing fails
            // here.
            EXPECT_TRUE(c.numbers.isEmpty());
        } catch (const EZarnException &e) {
            if (s(c.workbook) != s("list.txt")) {
                EXPECT_EQ(e.number(), c.numbers.value(0));
                EXPECT_EQ(e.inserted(), c.inserted);
            }
        }
        // Off in every case, also for the accepted vendor, because no workbook has been chosen.
        EXPECT_FALSE(dialog.bbnDoit->isEnabled());
    }
}

// ---- the products no row claimed ------------------------------------------------

class DiscontList : public PriceListLoad {
protected:
    DiscontList()
    {
        // The three items belong to P-UNCLAIM and differ in stock: a roll with 12, a roll with 0
        // and a sample with 3. They have no real description, so no row can match them, and P-TEXT
        // stays without rolls or samples for comparison.
        addItem("R-UNCL-FULL", "Unclaimed roll with stock", QVariant(), 1, "P-UNCLAIM", false, 12);
        addItem("R-UNCL-EMPTY", "Unclaimed roll used up", QVariant(), 1, "P-UNCLAIM", false, 0);
        addItem("S-UNCL", "Unclaimed sample", QVariant(), 2, "P-UNCLAIM", false, 3);
    }
    // Runs the whole load first, so the prices of the matched items have changed as well by the
    // time the dialog opens. The result is P-TEXT and P-UNCLAIM.
    QList<DiscontCandidate> offered() { return RunPriceListLoad(con(), kVendor, standardBook()).candidates; }
    bool discontinued(const char *code)
    {
        return value(s("SELECT DISCONTD FROM ITEM WHERE ITEM = :i"), {{s("i"), item(code)}}).toBool();
    }
    // The rows are ordered by description, so the tests find a product by the code in column 0
    // instead of by a fixed row. The callers pass the result straight on to Toggle(), so the code
    // must be one that is offered; otherwise it is -1.
    static int rowOf(const TfrmPriceListDiscontList &w, const char *code)
    {
        for (int r = 0; r < w.dbgItems->rowCount(); ++r)
            if (w.dbgItems->item(r, 0)->text() == s(code))
                return r;
        return -1;
    }
};

TEST_F(DiscontList, TicksCountOnceAndOKStaysOffWithNothingTicked)
{
    TfrmPriceListDiscontList w(dm->MainCon(), offered());
    ASSERT_EQ(w.dbgItems->rowCount(), 2);
    EXPECT_EQ(w.dbgItems->item(0, 2)->text(), s("Texture Row")) << "ordered by description";
    EXPECT_FALSE(w.bbnOK->isEnabled());
    w.mniAllClick();
    // Ticking all a second time must leave the count at 2; a counter raised on every click would
    // say 4.
    w.mniAllClick();
    EXPECT_EQ(w.Ticked(), 2);
    EXPECT_EQ(w.dbgItems->item(0, 1)->text(), QString(QChar(0x2713)));
    EXPECT_TRUE(w.bbnOK->isEnabled());
    w.mniNoneClick();
    EXPECT_EQ(w.Ticked(), 0);
    EXPECT_FALSE(w.bbnOK->isEnabled());
    w.Toggle(rowOf(w, "P-UNCLAIM"));
    EXPECT_EQ(w.Ticked(), 1);
    EXPECT_TRUE(w.bbnOK->isEnabled());
}

TEST_F(DiscontList, NoToTheConfirmationChangesNothing)
{
    TfrmPriceListDiscontList w(dm->MainCon(), offered());
    w.mniAllClick();
    ui::ScopedScriptedPrompter p({"no"});
    w.bbnOKClick();
    EXPECT_EQ(numbers(*p), QList<int>{8473});
    EXPECT_FALSE(discontinued("P-UNCLAIM"));
    EXPECT_FALSE(discontinued("P-TEXT"));
    // A dialog's result is 0 until it is accepted, so this shows that "no" did not accept it. The
    // ticks are still there for another try.
    EXPECT_EQ(w.result(), 0) << "the dialog stays open";
    EXPECT_EQ(w.Ticked(), 2);
}

TEST_F(DiscontList, TheTickedProductsAreDiscontinuedWithEmptyRollsAndOnYesTheirSamples)
{
    TfrmPriceListDiscontList w(dm->MainCon(), offered());
    w.Toggle(rowOf(w, "P-UNCLAIM"));
    // The answers confirm the discontinuing (8473), take the samples along (8472) and turn down
    // the report offered at the end.
    ui::ScopedScriptedPrompter p({"yes", "yes", "no"});
    w.bbnOKClick();
    EXPECT_EQ(numbers(*p), (QList<int>{8473, 8472}));
    EXPECT_TRUE(discontinued("P-UNCLAIM"));
    EXPECT_FALSE(discontinued("P-TEXT")) << "unticked";
    EXPECT_FALSE(discontinued("R-UNCL-FULL")) << "a roll holding stock stays active";
    EXPECT_TRUE(discontinued("R-UNCL-EMPTY"));
    EXPECT_TRUE(discontinued("S-UNCL"));
    // The sample had 3 on hand. Stock keeps a roll active, but a sample is discontinued all the
    // same and its stock set to 0.
    EXPECT_EQ(money("S-UNCL", "ONHAND"), 0);
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

TEST_F(DiscontList, AFailingMarkLeavesEveryItemAsItWasAndTheDialogOpen)
{
    TfrmPriceListDiscontList w(dm->MainCon(), offered());
    w.mniAllClick();
    int marks = 0;
    con().watchStatements([&marks](const QString &sql) {
        // Two marks go through before the third fails, so the test covers undoing work already
        // done and not merely a failure at the start.
        if (sql.startsWith(s("UPDATE")) && sql.contains(s("DISCONTD")) && ++marks == 3)
            throw db::DbError(s("disk full"));
    });
    ui::ScopedScriptedPrompter p({"yes", "no", "no", "ok"});
    w.bbnOK->click();
    con().watchStatements({});
    const QList<int> asked = numbers(*p);
    // Only the first two questions are fixed in their order; the error 6573 just has to be among
    // what follows.
    EXPECT_EQ(asked.mid(0, 2), (QList<int>{8473, 8472}));
    EXPECT_TRUE(asked.contains(6573));
    EXPECT_FALSE(discontinued("P-TEXT"));
    EXPECT_FALSE(discontinued("P-UNCLAIM"));
    EXPECT_FALSE(discontinued("R-UNCL-EMPTY"));
    EXPECT_EQ(w.result(), 0);
}

TEST_F(DiscontList, PrintListsEveryRowAndTheReportAfterOKOnlyTheTickedOnes)
{
    TfrmPriceListDiscontList w(dm->MainCon(), offered());
    w.Toggle(rowOf(w, "P-TEXT"));
    const QString pdf = path("discont.pdf");
    DeclarePdfPrinter(pdf);
    {
        // The scripted answer presses the button bbnPrint in the window that the print opens.
        ui::ScopedScriptedPrompter p({"do bbnPrint"});
        w.bbnPrintClick();
        EXPECT_EQ(p->remaining(), 0);
    }
    DeclarePdfPrinter(QString());
    QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(s("Items to be Discontinued."))) << qPrintable(text);
    EXPECT_TRUE(text.contains(s("P-TEXT")));
    EXPECT_TRUE(text.contains(s("P-UNCLAIM"))) << "unticked rows print too";
    EXPECT_TRUE(text.contains(s("Vendor #")));
    EXPECT_TRUE(text.contains(s("9101")));
    // The first report is deleted so that the text read next can only come from the second one.
    QFile::remove(pdf);
    DeclarePdfPrinter(pdf);
    {
        // Confirms, leaves the samples out, accepts the report and prints it. P-TEXT is the one
        // ticked product, so P-UNCLAIM may no longer appear in the text.
        ui::ScopedScriptedPrompter p({"yes", "no", "yes", "do bbnPrint"});
        w.bbnOKClick();
        EXPECT_EQ(p->remaining(), 0);
    }
    DeclarePdfPrinter(QString());
    text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(s("Discontinued Items."))) << qPrintable(text);
    EXPECT_TRUE(text.contains(s("Texture Row")));
    EXPECT_FALSE(text.contains(s("P-UNCLAIM"))) << qPrintable(text);
    EXPECT_TRUE(discontinued("P-TEXT"));
}

} // namespace

namespace {

// An old-format workbook is loaded as any other, its file left as it was:
// our reader writes .xlsx only, and the closing message says so.
TEST_F(PriceListLoad, AnXlsWorkbookUpdatesThePricesWithoutWritingIntoTheFile)
{
    const QString xls = path("old-prices.xls");
    // Rows and columns count from 0 in the script: 2, 2 is C3, the real description, and the
    // sixteen numbers 60 to 75 fill D3 to S3. PRICE is therefore 60 and the level A cost in J is
    // 66. The script uses xlwt without importing it; the module is named to RunPython()
    // separately.
    test::RunPython(s("xlwt"), s("import sys\n"
                                 "wb = xlwt.Workbook()\n"
                                 "ws = wb.add_sheet('Prices')\n"
                                 "ws.write(0, 0, 'Heading')\n"
                                 "ws.write(2, 2, 'berber  sand')\n"
                                 "for i in range(16):\n"
                                 "    ws.write(2, 3 + i, 60 + i)\n"
                                 "wb.save(sys.argv[1])\n"),
                    {xls});
    const QByteArray before = bytes(xls);
    TfrmPriceLists dialog(dm->MainCon());
    ASSERT_TRUE(dialog.SetVendor(kVendor));
    ASSERT_TRUE(dialog.SetWorkbook(xls));
    {
        // Message 17131 stands in for the usual 5045, and the offer of the remaining products
        // follows as for any other workbook.
        ui::ScopedScriptedPrompter p({"ok", "cancel"});
        dialog.bbnDoitClick();
        EXPECT_EQ(numbers(*p), QList<int>{17131});
        EXPECT_EQ(p->remaining(), 0) << "the products left are offered";
    }
    ASSERT_TRUE(dialog.lastRun);
    EXPECT_FALSE(dialog.lastRun->writtenBack);
    EXPECT_EQ(dialog.lastRun->updated, 1);
    EXPECT_EQ(money("P-BERBER", "PRICE"), 60);
    EXPECT_EQ(money("S-BERBER", "COST"), 66) << "J, level A cost";
    EXPECT_EQ(bytes(xls), before);
}

} // namespace
