// Samples after the card has lent them: a customer's loans made into a quote
// or an invoice in one unit of work, loans booked back in with their stock,
// the appro docket read back from its PDF, and which product a sample
// stands for.

#include "zarn/cm/Samples.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/InvoiceEditor.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/Racers.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <gtest/gtest.h>

using namespace zarn;
using cm::samples::TSampleMake;

namespace {

// Turns a literal into a QString. It reads the bytes as Latin-1, so the literals in these tests
// must keep to that character set.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Builds an item code as the tables hold it: right-justified with spaces to 15 characters, so
// "RUG" becomes twelve spaces and RUG. Statements that match on the item column need this padded
// form; a bare "RUG" would be a different string.
QString sampleKey(const char *item)
{
    return QString::fromLatin1(item).rightJustified(15);
}

// Reads an amount through the database layer's own conversion to Double, so a test can compare a
// column without caring which type the query handed back for it.
double num(const QVariant &v)
{
    return db::coerceToField(db::FieldType::Double, 0, v).toDouble();
}

// Runs the work and gives the number of the EZarnException it threw, or 0 when it threw none, so
// one comparison covers both refusal and success. An exception of another type passes through and
// fails the test.
int numberRaisedBy(const std::function<void()> &work)
{
    try {
        work();
    } catch (const EZarnException &e) {
        return e.number();
    }
    return 0;
}

// The small shop most of these tests run on: two customers, one prospect, one job and three items,
// with a fresh dataset for each test. CARPET sells at 50 and costs 40, BOARD is its sample and
// costs 7, and RUG stands for itself at 90 and 60. The expected amounts further down are worked
// out from these figures and the 15% tax rate.
class Samples : public ::testing::Test {
protected:
    // Sys must be updated before the second TdmSys::Create, and con must then be taken again from
    // the new module. The helpers below all go through con, so the remaining rows are written over
    // the new connection.
    Samples() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        SetCurrentModuleUser({s("CLERK"), s("Clerk"), QString(), QLatin1Char('3')});
        ex("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES ('G15', 'GST', 15)");
        ex("INSERT INTO SALESMEN (SALESMAN, DISCONTD) VALUES ('Sam Seller', FALSE)");
        // The counters start at different values, so a number found in a result shows which
        // counter it came from. The docket tests rely on NEXTAPPNUM being 40 here.
        ex("UPDATE Sys SET AUTOGINVNO = TRUE, OEINVOICE = 500, OEQUOTE = 700, NEXTAPPNUM = 40");
        // The system row is read when the data module is made.
        dm.reset();
        dm = TdmSys::Create(made.path());
        con = dm->MainCon();
        ex("INSERT INTO JOBS (JOBNO, \"DESC\") VALUES ('   900', 'Showroom')");
        // The two customers differ in TAXINC: 2001 is priced without tax and 2002 with it. Tests
        // choose the borrower by which of the two they need.
        ex("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, BUSRES, ADDR1, CITY, PRICE_CODE, TAXINC, InActive) VALUES "
           "('  2001', 'Kauri Homes', 'Ann', TRUE, '1 Bay Rd', 'Nelson', 'A', FALSE, FALSE), "
           "('  2002', 'Rimu Flats', 'Bo', TRUE, '2 Hill St', 'Motueka', 'A', TRUE, FALSE)");
        // This borrower has a row in PROSPECT and none in CUST, which is what makes ID 3001 unfit
        // for a quote or an invoice.
        ex("INSERT INTO PROSPECT (ID, COMPANY, BUSRES) VALUES ('  3001', 'Maybe Ltd', TRUE)");
        // A carpet, its sample board, and a rug lent as itself.
        item("CARPET", 0, 10, "", 50, 40);
        item("BOARD", 2, 0, "CARPET", 0, 7);
        item("RUG", 5, 2, "", 90, 60);
    }
    // The module user and the document editor factory are set for the whole program, not for one
    // fixture. They are cleared here because a factory set by a test may hold references to that
    // test's local variables.
    ~Samples() override
    {
        SetCurrentModuleUser({});
        orders::SetDocumentEditorFactory({});
    }

    void ex(const char *sql, const db::Params &p = {}) { con->execute(QString::fromLatin1(sql), p); }
    // Adds one item at price level A. The one cost goes into both COST_A and BUFFCOST_A, so these
    // tests do not tell the two columns apart. An empty parent means the item stands for no other
    // product.
    void item(const char *code, int type, double onHand, const char *parent, double priceA, double cost)
    {
        con->execute(s("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, PARENTITEM, PRICE_A, COST_A, BUFFCOST_A, TAXABLE, "
                       "UOFMSALES) VALUES (:I, :D, :T, :O, :P, :A, :C, :C, 'G15', 'EA')"),
                     {{s("I"), sampleKey(code)},
                      {s("D"), s("%1 desc").arg(QLatin1String(code))},
                      {s("T"), type},
                      {s("O"), onHand},
                      {s("P"), QString(*parent ? sampleKey(parent) : QString())},
                      {s("A"), QVariant::fromValue(db::Money::fromDouble(priceA))},
                      {s("C"), QVariant::fromValue(db::Money::fromDouble(cost))}});
    }
    // Writes a loan straight into SAMPLEIO, going round the code that normally lends, and gives
    // back its RecordID. The loan went out three days ago and is due in four; a returned one came
    // back yesterday. An empty customer, prospect or docket is stored as NULL. Price is left NULL,
    // so whatever shows a price has to find one elsewhere or show that there is none.
    qint64 lend(const char *cust, const char *code, bool returned = false, bool lost = false, const char *docket = "",
                const char *prospect = "")
    {
        con->execute(s("INSERT INTO SAMPLEIO (ID, ProspectID, Item, \"Desc\", DateOut, Due, DateReturn, Lost, \"Return\", "
                       "Salesman, ApproDockt, Price, ItemLoc) VALUES (:C, :R, :I, :D, :O, :U, :B, :L, FALSE, 'Sam Seller', :K, "
                       "NULL, 1)"),
                     {{s("C"), *cust ? QVariant(QString::fromLatin1(cust)) : QVariant()},
                      {s("R"), *prospect ? QVariant(QString::fromLatin1(prospect)) : QVariant()},
                      {s("I"), sampleKey(code)},
                      {s("D"), s("%1 lent").arg(QLatin1String(code))},
                      {s("O"), QDate::currentDate().addDays(-3)},
                      {s("U"), QDate::currentDate().addDays(4)},
                      {s("B"), returned ? QVariant(QDate::currentDate().addDays(-1)) : QVariant()},
                      {s("L"), lost},
                      {s("K"), *docket ? QVariant(QString::fromLatin1(docket)) : QVariant()}});
        // The highest RecordID is taken to be the row just inserted. That holds while no other
        // program adds loans, so the racing tests lend before they start their racers.
        return con->scalar(s("SELECT MAX(RecordID) FROM SAMPLEIO")).toLongLong();
    }
    double onHand(const char *code)
    {
        return con->scalar(s("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{s("I"), sampleKey(code)}}).toDouble();
    }
    int count(const char *sql) { return con->scalar(QString::fromLatin1(sql)).toInt(); }
    // Makes a processor on the current connection. The constructor itself checks the customer, so
    // a bad ID throws here, before Process is called.
    cm::samples::TSampleProcessor processor(const char *cust)
    {
        return cm::samples::TSampleProcessor(con, QString::fromLatin1(cust), s("Sam Seller"), {});
    }

    // The order of these members matters. The dataset is made first because dm opens its path, and
    // con is taken from dm. Destruction runs the other way: con goes first, then dm, and the
    // dataset last.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST_F(Samples, ProcessingRefusesAnEmptyIdAndABorrowerWhoIsNoCustomer)
{
    // An ID of blanks counts as empty and gets its own number, 6105, while an ID that is filled in
    // but not found among the customers gets 6006.
    EXPECT_EQ(numberRaisedBy([&] { processor("  "); }), 6105);
    EXPECT_EQ(numberRaisedBy([&] { processor("  3001"); }), 6006);
    EXPECT_EQ(numberRaisedBy([&] { processor("  2001"); }), 0);
}

TEST_F(Samples, AQuoteOfTwoLoansOfOneSampleMakesTwoLinesOfItsProductAndOpensTheEditor)
{
    const qint64 a = lend("  2002", "BOARD");
    const qint64 b = lend("  2002", "BOARD", true);
    lend("  2002", "RUG");
    QStringList opened;
    // Stands in for the document editor: it records what it was asked to open and returns no
    // widget, so the test sees the customer, number and type without a window.
    orders::SetDocumentEditorFactory([&](bool, const QString &cust, const QString &number, const QString &type) -> QWidget * {
        opened << cust << number.trimmed() << type;
        return nullptr;
    });
    cm::samples::TfrmProcessSamples form(con, s("  2002"), s("Sam Seller"), {});
    EXPECT_EQ(form.samples().recordCount(), 2) << "returned loans of samples are listed too; the rug is no sample";
    EXPECT_FALSE(form.bbnOK->isEnabled());
    // ToggleTick works on the current row, so the cursor has to be moved between the two calls.
    // Without next() the second call would untick the first loan.
    form.samples().first();
    form.ToggleTick();
    form.samples().next();
    form.ToggleTick();
    EXPECT_TRUE(form.bbnOK->isEnabled());
    {
        // The answers are used in the order the questions come: yes to going ahead, no to a new
        // job, then the existing job 900 from the list. The script covers only this block, and
        // remaining() being 0 shows that every answer was called for.
        ui::ScopedScriptedPrompter script({s("yes"), s("no"), s("pick    900")});
        form.bbnOK->click();
        EXPECT_EQ(script->remaining(), 0);
    }
    const QString number = form.MadeNumber();
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(opened, (QStringList{s("  2002"), number.trimmed(), s("Q")}));
    const QVariantList header = con->row(s("SELECT TYPE, JOBNO, TAXINCL, SHIPTO1, SHIPTO2, SUBTOTAL FROM OE WHERE NUMBER = :N"),
                                         {{s("N"), number}});
    ASSERT_FALSE(header.isEmpty());
    EXPECT_EQ(header.value(0).toString(), s("Q"));
    EXPECT_EQ(header.value(1).toString().trimmed(), s("900"));
    EXPECT_EQ(header.value(3).toString(), s("Rimu Flats"));
    EXPECT_EQ(header.value(4).toString(), s("2 Hill St"));
    // Two lines of one carpet at 50 each make 100. The board's own price is 0, so a subtotal of 0
    // would mean the sample had been priced instead of its product.
    EXPECT_DOUBLE_EQ(num(header.value(5)), 100.0);
    // A document is found by its number together with its type, so both are in the condition. Two
    // loans of the same board must stay two lines of quantity 1 and not be merged into one line of
    // 2.
    db::Query lines(con, s("SELECT Item, QtyOrder, Price, Rounding FROM OEDet WHERE Number = :N AND Type = 'Q' ORDER BY RecordNo"));
    lines.setParam(s("N"), number);
    lines.open();
    int n = 0;
    for (; !lines.eof(); lines.next(), ++n) {
        EXPECT_EQ(lines[s("Item")].asString(), sampleKey("CARPET"));
        EXPECT_DOUBLE_EQ(num(lines[s("QtyOrder")].value()), 1.0);
        EXPECT_DOUBLE_EQ(num(lines[s("Price")].value()), 50.0);
        EXPECT_FALSE(lines[s("Rounding")].isNull()) << "a tax-inclusive quote's lines carry their rounding";
    }
    EXPECT_EQ(n, 2);
    Q_UNUSED(a);
    Q_UNUSED(b);
}

TEST_F(Samples, InvoicingLostSamplesMarksOnlyTheTickedLoanSoldAtCostWithWorkInProgress)
{
    const qint64 ticked = lend("  2001", "BOARD");
    // A second loan of the same board to the same customer. It would be marked too if Process
    // picked loans by item or customer and not by RecordID.
    const qint64 other = lend("  2001", "BOARD");
    QString number;
    {
        ui::ScopedScriptedPrompter script({s("yes"), s("no"), s("pick    900")});
        number = processor("  2001").Process(TSampleMake::InvoiceLost, {ticked});
    }
    ASSERT_FALSE(number.isEmpty());
    EXPECT_TRUE(con->scalar(s("SELECT Lost FROM SAMPLEIO WHERE RecordID = :R"), {{s("R"), ticked}}).toBool());
    EXPECT_FALSE(con->scalar(s("SELECT Lost FROM SAMPLEIO WHERE RecordID = :R"), {{s("R"), other}}).toBool());
    const QVariantList line = con->row(s("SELECT Price, RRP, Cost, QtyShip, Rounding FROM OEDet WHERE Number = :N AND Type = 'I'"),
                                       {{s("N"), number}});
    ASSERT_FALSE(line.isEmpty());
    // Price, RRP and cost are all 7, the board's own cost. Taking the carpet's figures, as a quote
    // does, would give 50 and 40.
    EXPECT_DOUBLE_EQ(num(line.value(0)), 7.0);
    EXPECT_DOUBLE_EQ(num(line.value(1)), 7.0);
    EXPECT_DOUBLE_EQ(num(line.value(2)), 7.0);
    EXPECT_DOUBLE_EQ(num(line.value(3)), 1.0);
    EXPECT_TRUE(line.value(4).isNull() || num(line.value(4)) == 0) << "invoice lines get no rounding";
    // The invoice's 7.00 with 15% tax is 8.05, so the customer's work in progress is held with tax
    // even though 2001 is priced without it.
    EXPECT_DOUBLE_EQ(num(con->scalar(s("SELECT WIP FROM CustBal WHERE CUSTID = '  2001'"))), 8.05);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Commissn WHERE ID = '  2001' AND DOCTYPE = 'I'"), 1);
}

TEST_F(Samples, InvoicingOthersTakesTheUnitOffTheItemAndItsLocation)
{
    ex("UPDATE Sys SET MULTILOC = TRUE");
    ex("UPDATE ITEM SET TYPE = 1 WHERE ITEM = :I", {{s("I"), sampleKey("RUG")}});
    // ItemDet starts at 2 to agree with the rug's ONHAND of 2. With MULTILOC on, the stock is kept
    // in both places and one unit must leave each, so both end at 1.
    ex("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, 1, 2)", {{s("I"), sampleKey("RUG")}});
    const qint64 loan = lend("  2001", "RUG", true);
    {
        ui::ScopedScriptedPrompter script({s("yes"), s("no"), s("pick    900")});
        EXPECT_FALSE(processor("  2001").Process(TSampleMake::InvoiceOthers, {loan}).isEmpty());
    }
    EXPECT_DOUBLE_EQ(onHand("RUG"), 1.0);
    EXPECT_DOUBLE_EQ(con->scalar(s("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = 1"), {{s("I"), sampleKey("RUG")}}).toDouble(), 1.0);
}

TEST_F(Samples, ATypedCostIsAskedAgainWhenNegativeAndTakenWithoutTaxForATaxInclusiveCustomer)
{
    // POPUP on the product, not on the sample, is what makes Process ask for a cost.
    ex("UPDATE ITEM SET POPUP = TRUE WHERE ITEM = :I", {{s("I"), sampleKey("CARPET")}});
    const qint64 loan = lend("  2002", "BOARD");
    QString number;
    {
        // Six answers but five records: picking the job uses up an answer without leaving a prompt
        // record. The -1 is answered by message 6106 and its ok, after which the cost question
        // 11010 comes a second time and takes 23.
        ui::ScopedScriptedPrompter script({s("yes"), s("no"), s("pick    900"), s("text -1"), s("ok"), s("text 23")});
        number = processor("  2002").Process(TSampleMake::Quote, {loan});
        QList<int> asked;
        for (const ui::PromptRecord &r : script->records())
            asked << r.number;
        EXPECT_EQ(asked, (QList<int>{11005, 5381, 11010, 6106, 11010}));
    }
    ASSERT_FALSE(number.isEmpty());
    const QVariantList line = con->row(s("SELECT Cost, SalesCost FROM OEDet WHERE Number = :N AND Type = 'Q'"), {{s("N"), number}});
    // The typed cost counts as including tax for customer 2002, so it is stored as 23 / 1.15 = 20.
    EXPECT_DOUBLE_EQ(num(line.value(0)), 20.0) << "23 with 15% tax";
    EXPECT_DOUBLE_EQ(num(line.value(1)), 20.0);
}

TEST_F(Samples, APriceListPriceIsTakenWithoutTaxAndAZeroOneFallsBackToTheLevelPrice)
{
    ex("UPDATE ITEM SET USEXL = TRUE, XLPRICELST = 'carpet.xlsx', XLDISCOUNT = 40 WHERE ITEM = :I", {{s("I"), sampleKey("CARPET")}});
    const struct {
        double picked;
        // A picked 115 includes tax, so price and RRP are 115 / 1.15 = 100, and the cost is that
        // less the 40% XLDISCOUNT, which is 60. A picked 0 counts as no price, and the carpet's
        // own 50 and 40 are used.
        double price, rrp, cost;
    } cases[] = {{115, 100, 100, 60}, {0, 50, 50, 40}}; // the product's own level cost when no list price
    for (const auto &c : cases) {
        // Answers the price list dialog in place of a user and checks on the way that the
        // product's file and padded code are asked for, not the sample's. It holds c by reference,
        // so it is set afresh for each case.
        orders::OrderDialogAnswers().excelPrice = [&](const QString &file, const QString &item, const QString &) {
            EXPECT_EQ(file, s("carpet.xlsx"));
            EXPECT_EQ(item, sampleKey("CARPET"));
            return db::Money::fromDouble(c.picked);
        };
        const qint64 loan = lend("  2002", "BOARD");
        QString number;
        {
            ui::ScopedScriptedPrompter script({s("yes"), s("no"), s("pick    900"), s("ok")});
            number = processor("  2002").Process(TSampleMake::Quote, {loan});
            ASSERT_GE(script->records().size(), 3);
            EXPECT_EQ(script->records()[2].number, 11006) << "a tax-inclusive customer is told the list includes tax";
        }
        const QVariantList line = con->row(s("SELECT Price, RRP, Cost FROM OEDet WHERE Number = :N AND Type = 'Q'"), {{s("N"), number}});
        EXPECT_DOUBLE_EQ(num(line.value(0)), c.price) << c.picked;
        EXPECT_DOUBLE_EQ(num(line.value(1)), c.rrp) << c.picked;
        EXPECT_DOUBLE_EQ(num(line.value(2)), c.cost) << c.picked;
    }
    // The answers are shared by the whole program. This one refers to a loop variable that no
    // longer exists, so it must not outlive the loop.
    orders::OrderDialogAnswers().excelPrice = {};
}

TEST_F(Samples, AReservedProductTellsItsReservationsOrThatNoneAreRecorded)
{
    ex("UPDATE ITEM SET RESERVED = 3 WHERE ITEM = :I", {{s("I"), sampleKey("CARPET")}});
    // The order of the two passes matters, because the reservation row added in the second stays
    // in the table. The first pass has to see a product with RESERVED = 3 and no row to explain
    // it, which gives 5236; the second lists the row and gives 5237.
    for (const bool recorded : {false, true}) {
        if (recorded)
            ex("INSERT INTO IPReserve (RESERVENO, ITEM, QUANTITY, RESDATE, EXPIRYDATE, NOTES, UserName) "
               "VALUES (1, :I, 3, :D, :D, 'Hold for Rimu', 'CLERK')",
               {{s("I"), sampleKey("CARPET")}, {s("D"), QDate::currentDate()}});
        const qint64 loan = lend("  2001", "BOARD");
        ui::ScopedScriptedPrompter script({s("yes"), s("no"), s("pick    900"), s("ok")});
        EXPECT_FALSE(processor("  2001").Process(TSampleMake::Quote, {loan}).isEmpty());
        ASSERT_EQ(script->records().size(), 3);
        // Index 2 is the third message shown, the one answered by ok. The picked job leaves no
        // record, so it does not shift the count.
        EXPECT_EQ(script->records()[2].number, recorded ? 5237 : 5236);
        EXPECT_EQ(script->records()[2].text.contains(s("Hold for Rimu")), recorded);
    }
}

TEST_F(Samples, AStoppedProcessingWritesNothing)
{
    ex("UPDATE ITEM SET POPUP = TRUE WHERE ITEM = :I", {{s("I"), sampleKey("CARPET")}});
    const qint64 loan = lend("  2001", "BOARD");
    // A refusal of 0 means Process came back quietly with an empty number, as when the user says
    // no or cancels. The cost that is no number throws 6097 instead, after the job has been
    // chosen, so that case shows that a late stop leaves nothing behind either.
    const struct {
        const char *what;
        QStringList answers;
        int refusal;
    } cases[] = {
        {"No to the go-ahead", {s("no")}, 0},
        {"Cancel at the job", {s("yes"), s("cancel")}, 0},
        {"a cost that is no number", {s("yes"), s("no"), s("pick    900"), s("text abc")}, 6097},
    };
    for (const auto &c : cases) {
        ui::ScopedScriptedPrompter script(c.answers);
        QString number;
        // If Process throws, the assignment never happens and number keeps its empty start value,
        // so the check after it holds for both kinds of stop. The same loan serves every case
        // because none of them may change it.
        EXPECT_EQ(numberRaisedBy([&] { number = processor("  2001").Process(TSampleMake::Quote, {loan}); }), c.refusal) << c.what;
        EXPECT_TRUE(number.isEmpty()) << c.what;
        EXPECT_EQ(count("SELECT COUNT(*) FROM OE"), 0) << c.what;
        EXPECT_EQ(count("SELECT COUNT(*) FROM OEDet"), 0) << c.what;
    }
}

// A borrower's company and a sample's description of their full stored
// thirty-five characters show whole, and the dialog holds every column.
TEST_F(Samples, TheReturnsShowAStoredWidthCompanyAndDescriptionWholeInADialogThatHoldsThem)
{
    const qint64 loan = lend("  2001", "RUG");
    // Both texts are exactly 35 characters, and the size checks below guard that. A shorter text
    // would still pass the width checks while proving nothing about a full column.
    const QString company = s("Waitemata Property Management Group"), desc = s("Laminate 8mm Natural Oak 2.22m2 box");
    ASSERT_EQ(company.size(), 35);
    ASSERT_EQ(desc.size(), 35);
    con->execute(s("UPDATE SAMPLEIO SET Company = :C, \"Desc\" = :D WHERE RecordID = :R"),
                 {{s("C"), company}, {s("D"), desc}, {s("R"), loan}});
    cm::samples::TfrmReturnSamples form(con, {}, true, false);
    form.show();
    QAbstractItemModel *m = form.dbgReturns->model();
    const QFontMetrics fm(form.dbgReturns->font());
    int checked = 0;
    // The two columns are found by their text and not by position, so the test survives a change
    // in column order. The count of 2 afterwards is needed: if neither text were found, no width
    // would have been compared and the loop would pass in silence.
    for (int c = 0; c < m->columnCount(); ++c)
        for (const QString &text : {company, desc})
            if (m->data(m->index(0, c)).toString() == text) {
                ++checked;
                EXPECT_GT(form.dbgReturns->columnWidth(c), fm.horizontalAdvance(text)) << qPrintable(text);
            }
    EXPECT_EQ(checked, 2);
    // The columns together must fit the visible part of the grid, so that widening one for its
    // text does not push another out of sight.
    EXPECT_LE(form.dbgReturns->horizontalHeader()->length(), form.dbgReturns->viewport()->width());
    for (const ui::FitFault &f : ui::fitFaults(form))
        EXPECT_TRUE(f.kind != s("cut") && f.kind != s("wide")) << qPrintable(f.line());
}

TEST_F(Samples, AScanTicksTheOneLoanItMatchesAndReturnsItWithItsStock)
{
    const qint64 rug = lend("  2001", "RUG");
    lend("  2001", "BOARD");
    lend("  2002", "BOARD");
    const qint64 lostRug = lend("  2001", "RUG", false, true);
    {
        cm::samples::TfrmReturnSamples form(con, {}, true, false);
        // Four loans were made, and the lost rug is left out, which gives 3. The empty customer ID
        // passed to the form is what brings in the loans of both borrowers.
        EXPECT_EQ(form.returns().recordCount(), 3) << "every borrower's loans still out, not the lost one";
        // The code is typed in lower case and without padding, as a person would enter it, and
        // must still find the stored RUG. One match is ticked at once and the box is emptied for
        // the next scan.
        form.edSample->setText(s("rug"));
        form.SampleEntered();
        EXPECT_EQ(form.TickCount(), 1);
        EXPECT_TRUE(form.edSample->text().isEmpty());
        EXPECT_TRUE(form.bbnReturn->isEnabled());
        // Two loans of the board: the list stays narrowed until First Found.
        form.edSample->setText(s("board"));
        form.SampleEntered();
        EXPECT_EQ(form.returns().recordCount(), 2);
        // The rug ticked before is no longer in the narrowed list but still counts. Ticks belong
        // to the loans and not to the rows on show.
        EXPECT_EQ(form.TickCount(), 1);
        // The board is not typed again. With First Found on, the same entry now settles on one of
        // the two loans, and the count goes from 1 to 2.
        form.ckbReturnFirst->setChecked(true);
        form.SampleEntered();
        EXPECT_EQ(form.TickCount(), 2);
        {
            ui::ScopedScriptedPrompter script({s("no")});
            form.bbnOK->click();
            EXPECT_TRUE(form.isVisible() || form.result() != QDialog::Accepted) << "No keeps the dialog open";
            ASSERT_EQ(script->records().size(), 1);
            EXPECT_EQ(script->records()[0].number, 11012);
        }
        // Books back both ticked loans, including the rug that the narrowed list had hidden. Of
        // the three loans listed at the start one board remains.
        form.ReturnTicked();
        EXPECT_EQ(form.TickCount(), 0);
        EXPECT_EQ(form.returns().recordCount(), 1);
    }
    EXPECT_DOUBLE_EQ(onHand("RUG"), 3.0) << "the rug's unit came back";
    EXPECT_TRUE(con->scalar(s("SELECT DateReturn FROM SAMPLEIO WHERE RecordID = :R"), {{s("R"), rug}}).isValid());
    // lend writes this flag as FALSE, so a TRUE here could only have been left by the form after
    // its ticked loans were booked back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SAMPLEIO WHERE \"Return\" = TRUE"), 0);

    // A lost loan booked back gives no unit back.
    ex("UPDATE Sys SET INVSAMPLE = TRUE");
    {
        cm::samples::TfrmReturnSamples form(con, s("  2001"), true, false);
        // Switches the list to lost loans. Customer 2001 has one, the second rug, since the other
        // rug has come back and was never lost.
        form.rbLost->setChecked(true);
        EXPECT_EQ(form.returns().recordCount(), 1);
        form.returns().first();
        form.ToggleTick();
        form.ReturnTicked();
    }
    // Still 3: two at the start and one for the rug that came back. The lost one gets its return
    // date but adds nothing to the stock.
    EXPECT_DOUBLE_EQ(onHand("RUG"), 3.0);
    EXPECT_TRUE(con->scalar(s("SELECT DateReturn FROM SAMPLEIO WHERE RecordID = :R"), {{s("R"), lostRug}}).isValid());
}

TEST_F(Samples, TwoProgramsBookingBackOneLoanPutItsUnitBackOnce)
{
    const qint64 loan = lend("  2001", "RUG");
    const double before = onHand("RUG");
    const QString racer = s("zarn_cm_samples_racer");
    const QStringList args{made.path(), QString::number(loan)};
    QStringList said = test::race({{racer, args}, {racer, args}});
    // Either program may win, so the answers are sorted before they are compared. One must say
    // returned and the other passed; two returned would mean the unit had been put back twice.
    said.sort();
    EXPECT_EQ(said, (QStringList{s("passed"), s("returned")}));
    EXPECT_DOUBLE_EQ(onHand("RUG"), before + 1);
}

TEST_F(Samples, ALoanBookedBackWhileAnotherProgramInvoicesItAsLostEndsOneWayOnly)
{
    const QString racer = s("zarn_cm_samples_racer");
    for (int round = 0; round < test::raceRounds(3); ++round) {
        const qint64 loan = lend("  2001", "BOARD");
        // Counted anew in each round, because a round won by the invoice leaves its document
        // behind for the next one.
        const int documents = count("SELECT COUNT(*) FROM OE"), lines = count("SELECT COUNT(*) FROM OEDet");
        // The invoicing racer is listed first, and its answer is read from said[0] below. Here the
        // order tells the two apart, so this list must not be sorted.
        const QStringList said = test::race({{racer, {s("lost"), made.path(), s("  2001"), QString::number(loan)}},
                                             {racer, {made.path(), QString::number(loan)}}});
        ASSERT_EQ(said.size(), 2);
        const bool invoiced = said[0] == s("made");
        const QVariantList row = con->row(s("SELECT Lost, DateReturn FROM SAMPLEIO WHERE RecordID = :R"), {{s("R"), loan}});
        // Both outcomes are right, but the loan's row, the two answers and the document counts
        // must all tell the same story. Lost with no return date goes with one more invoice; a
        // return date without Lost goes with refusal 11030 and no new document or line.
        if (invoiced) {
            EXPECT_EQ(said[1], s("passed")) << "round " << round;
            EXPECT_TRUE(row.value(0).toBool());
            EXPECT_TRUE(row.value(1).isNull());
            EXPECT_EQ(count("SELECT COUNT(*) FROM OE"), documents + 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM OEDet"), lines + 1);
        } else {
            EXPECT_TRUE(said[0].startsWith(s("refused 11030"))) << said[0].toStdString();
            EXPECT_EQ(said[1], s("returned"));
            EXPECT_FALSE(row.value(0).toBool());
            EXPECT_FALSE(row.value(1).isNull());
            EXPECT_EQ(count("SELECT COUNT(*) FROM OE"), documents) << "nothing of the refused invoice is left";
            EXPECT_EQ(count("SELECT COUNT(*) FROM OEDet"), lines);
        }
    }
}

TEST_F(Samples, TheBulkReturnShowsAProspectsIdAndAMissingPriceAsNotApplicable)
{
    // A loan with a prospect's ID and no customer ID. The form has to take the ID it shows from
    // the prospect, and since lend stores no price, the price column has nothing to show.
    lend("", "RUG", false, false, "", "  3001");
    cm::samples::TfrmReturnSamples form(con, {}, true, false);
    QAbstractItemModel *model = form.dbgReturns->model();
    ASSERT_EQ(model->rowCount(), 1);
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    // Columns are looked up by their translated titles. indexOf gives -1 for a title that is
    // missing, so the two checks below must stop the test before the numbers are used as columns.
    const int id = int(titles.indexOf(LoadZarnResString(3026))), price = int(titles.indexOf(LoadZarnResString(3205)));
    ASSERT_GE(id, 0) << titles.join(s(",")).toStdString();
    ASSERT_GE(price, 0);
    EXPECT_EQ(model->index(0, id).data().toString().trimmed(), s("3001"));
    EXPECT_EQ(model->index(0, price).data().toString(), s("(N/A)"));
}

TEST_F(Samples, ANewDocketRenumbersEveryOutLoanAndAReprintChangesNothing)
{
    // Three loans for the three cases: one still out on docket 12, one out with no docket yet, and
    // one from docket 12 that has already come back.
    const qint64 old = lend("  2002", "BOARD", false, false, "      12");
    const qint64 fresh = lend("  2002", "RUG");
    const qint64 back = lend("  2002", "CARPET", true, false, "      12");
    const QString pdf = test::artifactDir() + s("/appro-new.pdf");
    // An empty docket number asks for a new docket. It takes 40 from the counter, moves it to 41,
    // and gives 40 to both loans still out, including the one that was on 12.
    ASSERT_TRUE(cm::samples::RunApproDocket(*dm, s("  2002"), {}, true, true, pdf));
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(s("BOARD lent"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("RUG lent")));
    EXPECT_FALSE(text.contains(s("CARPET lent"))) << "returned loans are not on a new docket";
    EXPECT_TRUE(text.contains(s("40")));
    // No price on the loan: the level-A price, with tax for this tax-inclusive borrower.
    EXPECT_TRUE(text.contains(s("103.50"))) << text.toStdString();
    for (qint64 r : {old, fresh})
        EXPECT_EQ(con->scalar(s("SELECT ApproDockt FROM SAMPLEIO WHERE RecordID = :R"), {{s("R"), r}}).toString().trimmed(), s("40"));
    EXPECT_EQ(con->scalar(s("SELECT NEXTAPPNUM FROM Sys")).toInt(), 41);

    const QString again = test::artifactDir() + s("/appro-again.pdf");
    // A given docket number prints that docket again. Number 12 now holds only the returned
    // carpet, because the board moved to 40, and the counter stays at 41.
    ASSERT_TRUE(cm::samples::RunApproDocket(*dm, s("  2002"), s("      12"), true, true, again));
    const QString reprint = test::pdfText(again);
    EXPECT_TRUE(reprint.contains(s("CARPET lent"))) << "a loan returned since keeps its docket";
    EXPECT_FALSE(reprint.contains(s("BOARD lent"))) << "renumbered since";
    EXPECT_EQ(con->scalar(s("SELECT NEXTAPPNUM FROM Sys")).toInt(), 41);
    EXPECT_EQ(con->scalar(s("SELECT ApproDockt FROM SAMPLEIO WHERE RecordID = :R"), {{s("R"), back}}).toString().trimmed(), s("12"));

    // Nobody's loans: no number used, no lines.
    const QString none = test::artifactDir() + s("/appro-none.pdf");
    ASSERT_TRUE(cm::samples::RunApproDocket(*dm, s("  2001"), {}, true, true, none));
    EXPECT_FALSE(test::pdfText(none).contains(s(" lent")));
    EXPECT_EQ(con->scalar(s("SELECT NEXTAPPNUM FROM Sys")).toInt(), 41);
}

TEST_F(Samples, WithoutAPrinterANewDocketIsRefusedAndTakesNoNumber)
{
    const qint64 loan = lend("  2002", "BOARD");
    // On a machine with a printer the call below would go on to print a real docket, so the test
    // is left out there.
    if (PrinterInstalled())
        GTEST_SKIP() << "this machine has a printer";
    ui::ScopedScriptedPrompter script({s("ok")});
    EXPECT_FALSE(cm::samples::RunApproDocket(*dm, s("  2002"), {}, true, true));
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records()[0].number, 6547);
    // The printer is checked before anything is written: the counter is still 40 and the loan has
    // no docket number, so a refused docket leaves no gap in the numbering.
    EXPECT_EQ(con->scalar(s("SELECT NEXTAPPNUM FROM Sys")).toInt(), 40);
    EXPECT_TRUE(con->scalar(s("SELECT ApproDockt FROM SAMPLEIO WHERE RecordID = :R"), {{s("R"), loan}}).isNull());
}

TEST_F(Samples, SampleInformationShowsTheProductASampleStandsForAndRefusesWrongNumbers)
{
    item("NOPARENT", 2, 0, "", 0, 0);
    // Makes the parent a true NULL, whatever the empty parent given to item was stored as. A
    // sample with no product behind it is what the first case needs.
    ex("UPDATE ITEM SET PARENTITEM = NULL WHERE ITEM = :I", {{s("I"), sampleKey("NOPARENT")}});
    // A sale that started yesterday and runs five more days, so it is in force today. Its 40 takes
    // the place of the carpet's usual 50 in the price shown at the end.
    ex("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC, PRICE_A) VALUES (:I, :S, :E, 'Winter', 40)",
       {{s("I"), sampleKey("CARPET")}, {s("S"), QDate::currentDate().addDays(-1)}, {s("E"), QDate::currentDate().addDays(5)}});
    cm::samples::TfrmSampleInfo form(con);
    const struct {
        const char *typed;
        bool items;
        // The same code can be right or wrong depending on the chosen button: board is refused as
        // an item with 6310 and accepted as a sample. The accepted case must stay last, because
        // the checks after the loop read what that Confirm filled in.
        int refusal;
    } cases[] = {
        {"noparent", false, 6105}, {"carpet", false, 6332}, {"board", true, 6310}, {"nothing", false, 6006}, {"board", false, 0},
    };
    for (const auto &c : cases) {
        (c.items ? form.rbItems : form.rbSamples)->setChecked(true);
        form.dbeItem->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(numberRaisedBy([&] { form.Confirm(); }), c.refusal) << c.typed;
    }
    EXPECT_EQ(form.detail(s("ITEM"))->text(), s("CARPET"));
    EXPECT_TRUE(form.detail(s("DSP_SPECIAL"))->text().startsWith(s("Winter from "))) << form.detail(s("DSP_SPECIAL"))->text().toStdString();
    // The sale price of 40 with 15% tax is 46.00. One click on the tax box takes the tax off again
    // and leaves 40.00, without another Confirm.
    EXPECT_TRUE(form.detail(s("DSP_PRICE"))->text().contains(s("46.00"))) << form.detail(s("DSP_PRICE"))->text().toStdString();
    form.ckbGST->click();
    EXPECT_TRUE(form.detail(s("DSP_PRICE"))->text().contains(s("40.00"))) << form.detail(s("DSP_PRICE"))->text().toStdString();
}

} // namespace

namespace {

// The same kind of fixture on the filled demonstration shop, for a test against data that it did
// not write itself. The data module is made twice here too, so that it sees GENJOBNO switched on.
class SamplesOnShop : public ::testing::Test {
protected:
    SamplesOnShop() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        SetCurrentModuleUser({s("MANAGER"), s("Manager"), QString(), QLatin1Char('9')});
        // Job numbers from the counter; the system row is read when the data module is made.
        con->execute(s("UPDATE Sys SET GENJOBNO = TRUE"));
        dm.reset();
        dm = TdmSys::Create(made.path());
        con = dm->MainCon();
    }
    ~SamplesOnShop() override { SetCurrentModuleUser({}); }

    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST_F(SamplesOnShop, TheDemoCustomersTwoOatmealBoardsQuoteAsTwoCarpetLinesAndItsDocketListsWhatIsOut)
{
    cm::samples::TSampleProcessor processor(con, s("  1003"), s("Hemi Walker"), {});
    // Runs the list query the way a caller would, with the SQL and its parameters both asked for
    // the same TSampleMake. The parameters are set by name before the query is opened.
    db::Query loans(con, cm::samples::TSampleProcessor::ListSql(TSampleMake::Quote));
    const db::Params p = processor.ListParams(TSampleMake::Quote);
    for (auto it = p.begin(); it != p.end(); ++it)
        loans.setParam(it.key(), it.value());
    loans.open();
    QList<qint64> oatmeal;
    for (; !loans.eof(); loans.next())
        if (loans[s("ITEM")].asString().trimmed() == s("Z-ASPEN-OAT"))
            oatmeal << loans[s("RecordID")].value().toLongLong();
    ASSERT_EQ(oatmeal.size(), 2) << "the demo lends the oatmeal board twice";
    QString number;
    {
        // The second yes asks for a new job, where the other tests say no and pick one. The text
        // that follows becomes the new job's description.
        ui::ScopedScriptedPrompter script({s("yes"), s("yes"), s("text Oatmeal hall")});
        number = processor.Process(TSampleMake::Quote, oatmeal);
    }
    ASSERT_FALSE(number.isEmpty());
    // The loans are of Z-ASPEN-OAT, but the lines must carry ASPEN-OAT, the carpet that the board
    // stands for.
    EXPECT_EQ(con->scalar(s("SELECT COUNT(*) FROM OEDet WHERE Type = 'Q' AND Number = :N AND Item = :I"),
                          {{s("N"), number}, {s("I"), sampleKey("ASPEN-OAT")}})
                  .toInt(),
              2);
    EXPECT_EQ(con->scalar(s("SELECT J.\"DESC\" FROM JOBS J INNER JOIN OE O ON O.JOBNO = J.JOBNO WHERE O.TYPE = 'Q' AND O.NUMBER = :N"),
                          {{s("N"), number}})
                  .toString()
                  .trimmed(),
              s("Oatmeal hall")) << "the new job is written with the document";

    const QString pdf = test::artifactDir() + s("/appro-demo.pdf");
    ASSERT_TRUE(cm::samples::RunApproDocket(*dm, s("  1003"), {}, true, true, pdf));
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(s("Aspen Wool Loop Oatmeal sample"))) << text.toStdString();
    EXPECT_FALSE(text.contains(s("Vinyl Plank Grey Ash"))) << "returned loans are not on a new docket";
    EXPECT_TRUE(text.contains(s("102")));
}

} // namespace

namespace {

TEST_F(Samples, EachSamplesDialogRendersItsControlsOffscreen)
{
    lend("  2001", "BOARD");
    lend("  2001", "RUG");
    // Shows a dialog, saves its picture among the test artifacts and closes it. The width check
    // catches a dialog that came out with hardly any layout, and a picture that cannot be written
    // fails the test under the dialog's name.
    const auto save = [](QWidget &w, const char *name) {
        w.show();
        const QImage image = w.grab().toImage();
        EXPECT_GT(image.width(), 200) << name;
        EXPECT_TRUE(image.save(test::artifactDir() + QLatin1Char('/') + QLatin1String(name))) << name;
        w.close();
    };
    cm::samples::TfrmProcessSamples process(con, s("  2001"), s("Sam Seller"), {});
    EXPECT_EQ(process.rgWhat->button(0)->text(), LoadZarnResString(11));
    save(process, "process-samples.png");
    cm::samples::TfrmReturnSamples returns(con, {}, true, true);
    EXPECT_TRUE(returns.ckbReturnFirst->isChecked()) << "with the right, First Found starts ticked";
    save(returns, "return-samples.png");
    cm::samples::TfrmSampleInfo info(con);
    info.dbeItem->setText(s("board"));
    // Confirm fills in the product's details, so it has to run before the picture is taken;
    // otherwise the image would show an empty form.
    info.Confirm();
    save(info, "sample-info.png");
}

} // namespace
