// Purchase orders raised from an order's ticked lines: the options dialog as
// the user sees it, the walk vendor by vendor, the prices, taxes, notes and
// specials of what is written, a failure that leaves earlier orders whole,
// and printing and posting each order.

#include "PurchaseOrderFixture.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/db/Query.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/PurchaseOrderRaise.h"
#include "zarn/test/PostingTraceFile.h"
#include "zarn/test/Racers.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;

namespace {

// Uses the same short date format that the tests expect in the dialog's date field, so the text
// serves both for typing and for comparing.
QString dateText(const QDate &d) { return d.toString(db::shortDateFormat()); }

} // namespace

TEST(POOptionsDate, TheDefaultRequiredDateSkipsTheWeekendToMonday)
{
    // This Friday puts one and two days ahead on Saturday and Sunday, and both move to Monday 21.
    // Three days ahead is that Monday already and four is Tuesday 22: only a date that lands on
    // the weekend moves, and weekend days still count towards the total.
    const QDate friday(2026, 12, 18);
    struct Case {
        int days;
        QDate expected;
    } cases[] = {{0, friday}, {1, QDate(2026, 12, 21)}, {2, QDate(2026, 12, 21)}, {3, QDate(2026, 12, 21)}, {4, QDate(2026, 12, 22)}};
    for (const Case &c : cases)
        EXPECT_EQ(DefaultPORequiredDate(friday, c.days), c.expected) << c.days;
}

TEST_F(PurchaseOrderTest, TheOptionsDialogShowsWhatTheSettingsAndRightsAllow)
{
    insert(QStringLiteral("IPDispatchMethods"), {{"Description", QStringLiteral("Courier")}});
    // Each case gives the settings and rights first and the expected state of the dialog after
    // them. Right 12 governs the print and post boxes, DEFPOADDR 2 needs a warehouse row before OK
    // is enabled, and POOPTPOST off reduces the dialog to its date.
    struct Case {
        const char *name;
        bool post, right12, warehouse;
        int defAddr;
        bool printOn, dateOnly, okOn;
    } cases[] = {
        {"with right 12, default address", true, true, false, 0, true, false, true},
        {"no right 12: print and post off", true, false, false, 0, false, false, true},
        {"DEFPOADDR 2 without a warehouse: OK off", true, true, false, 2, true, false, false},
        {"DEFPOADDR 2 with a warehouse", true, true, true, 2, true, false, true},
        {"POOPTPOST off: the date only", false, true, false, 0, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one dataset, so the warehouse and the rights of the case before are
        // removed first. Otherwise the "without a warehouse" and "no right 12" cases would depend
        // on their place in the table.
        con->execute(QStringLiteral("DELETE FROM Warehouse"));
        con->execute(QStringLiteral("DELETE FROM LEVELS"));
        con->execute(QStringLiteral("DELETE FROM LISTS"));
        if (c.warehouse)
            insert(QStringLiteral("Warehouse"), {{"Description", QStringLiteral("Back store")}});
        if (c.right12)
            grant(QStringLiteral("ANN"), 12);
        setSys(QStringLiteral("POOPTPOST"), c.post);
        // Printing is switched on for every case, so an unticked print box in the second one can
        // only come from the missing right.
        setSys(QStringLiteral("POOPTPRINT"), true);
        setSys(QStringLiteral("DEFPOADDR"), c.defAddr);
        // The settings must be read again before the form is made, because the expectations below
        // look at it straight after construction.
        reloadSys();
        TfrmPOOptions form(vend("VB"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Confirm PO Options for : Beta Rugs"));
        EXPECT_EQ(form.DateOnly(), c.dateOnly);
        // The form is never shown, so isVisible() would be false for every child. isVisibleTo()
        // tells whether the group would appear if the form did.
        EXPECT_EQ(form.gbOptions->isVisibleTo(&form), !c.dateOnly);
        EXPECT_EQ(form.gbShipTo->isVisibleTo(&form), !c.dateOnly);
        EXPECT_EQ(form.cbprint->isChecked(), c.printOn);
        EXPECT_EQ(form.cbprint->isEnabled(), c.right12);
        EXPECT_EQ(form.cbPost->isEnabled(), c.right12);
        EXPECT_TRUE(form.ckbGroupCuts->isChecked());
        // The 7 is the PODAYS value stored by SetUp. The expected date goes through the same
        // weekend rule, so the test holds on any day of the week.
        EXPECT_EQ(form.edDate->text(), dateText(DefaultPORequiredDate(QDate::currentDate(), 7)));
        EXPECT_EQ(form.bbnOK->isEnabled(), c.okOn);
        if (c.dateOnly) {
            ui::ScopedScriptedPrompter script;
            form.bbnOK->click();
            // Compared for equality, not tested as a bit: in this mode no print, post or grouping
            // flag may come along, although the grouping box is ticked.
            EXPECT_EQ(form.Options().Flags, int(poDateOnly));
            EXPECT_EQ(form.Options().RequiredDate, DefaultPORequiredDate(QDate::currentDate(), 7));
        }
    }
}

TEST_F(PurchaseOrderTest, ARequiredDateBeforeTodayIsRefusedAndTheDialogStays)
{
    TfrmPOOptions form(vend("VA"));
    form.edDate->setText(dateText(QDate::currentDate().addDays(-1)));
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    form.bbnOK->click();
    // Stops here if no message came, since first() on an empty list is not allowed.
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().number, 6321);
    EXPECT_EQ(script->records().first().text, QStringLiteral("The Date must not be before today."));
    // The dialog was never run, so its result changes only if the click accepts it. Anything but
    // Accepted means that the refused date kept it open.
    EXPECT_NE(form.result(), QDialog::Accepted);
    // No month has the number 31, so this text is no date whether the short format puts the day or
    // the month first. It must be told apart from a past date: message 6023 here, 6321 above.
    form.edDate->setText(QStringLiteral("31/31/2026"));
    script->addAnswers({QStringLiteral("ok")});
    form.bbnOK->click();
    EXPECT_EQ(script->records().last().number, 6023);
    EXPECT_NE(form.result(), QDialog::Accepted);
}

namespace {

// The options the vendors' dialogs answer, in the order they are asked.
struct TAnswers {
    // One entry is used up for each time the dialog is asked, not for each vendor; a vendor asked
    // twice needs two.
    QList<int> results; // 1 OK, 2 Cancel
    QStringList asked;
    int flags = poGroupCuts;
    // Runs before the answer is given, while the raise is waiting, so a test can change the data
    // at that very moment as another user would.
    std::function<void(const QString &vendor)> onAsk;
};

// The installed function keeps a reference to the answers, so they must live until the raise has
// returned. The fixture's TearDown removes the function afterwards.
void answerOptions(TAnswers &a)
{
    OrderDialogAnswers().poOptions = [&a](TPOOptions &o, const QString &vendor) {
        a.asked << vendor.trimmed();
        if (a.onAsk)
            a.onAsk(vendor);
        // When the list has run out the answer is Cancel. An unexpected extra question thus shows
        // up as a wrong result or an extra name in asked, and takeFirst() is never called on an
        // empty list.
        const int r = a.results.isEmpty() ? 2 : a.results.takeFirst();
        // The options are filled in only for OK; after Cancel they stay as they were handed in.
        if (r == 1) {
            o.Flags = a.flags;
            o.RequiredDate = QDate::currentDate().addDays(3);
        }
        return r;
    };
}

} // namespace

TEST_F(PurchaseOrderTest, ALinesCostTimesItsFactorIsWhatTheOrderPaysAndItsTaxesAreRoundedOneByOne)
{
    // With factor 2.5 the order asks for 10 / 2.5 = 4 units at 4.00 x 2.5 = 10.00, which extends
    // to 40.00. The line's tax is that of one unit: 15 % of 10.00 is 1.50. With factor 0 the
    // quantity and cost stay at 10 and 4.00, and the unit tax is 0.60.
    struct Case {
        const char *name;
        double cost, factor, qty;
        double poQty, poCost, poExtend, poTax;
    } cases[] = {
        {"factor 2.5", 4.0, 2.5, 10, 4, 10.0, 40.0, 1.50},
        {"factor 0 counts as 1", 4.0, 0, 10, 10, 4.0, 40.0, 0.60},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Record number 1 is used again in each case, so the old line, cut and order detail go
        // first. The earlier order header stays in IP, which is why the new order is found through
        // the line's own PONumber.
        con->execute(QStringLiteral("DELETE FROM OEDet"));
        con->execute(QStringLiteral("DELETE FROM ItemCuts"));
        con->execute(QStringLiteral("DELETE FROM IPDet"));
        // Items are not deleted between cases, so each gets a new code. The tax code is set on the
        // item and the line is given none, so G15 on the order line shows that the item's code was
        // taken.
        const QString code = item(QStringLiteral("RAISE%1").arg(++n), 0, 0, {{"FACTOR", c.factor}, {"TaxableBuy", QStringLiteral("G15")},
                                                                        {"UOFMORDERS", QStringLiteral("ROLL")}});
        line(1, code, c.cost, c.qty);
        cut(1, code, c.qty, vend("VA"), 100 + n);
        TAnswers a;
    a.results = {1};
        answerOptions(a);
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")}); // the summary
        ASSERT_TRUE(RaisePOsFromLines(docNumber, customer, docType));
        const QString po = poNumberOf(1);
        db::Query d(con, QStringLiteral("SELECT * FROM IPDet WHERE NUMBER = :P"));
        d.setParam(QStringLiteral("P"), po);
        d.open();
        ASSERT_FALSE(d.eof());
        EXPECT_DOUBLE_EQ(d[QStringLiteral("QTY")].asFloat(), c.poQty);
        EXPECT_EQ(d[QStringLiteral("COST")].asMoney(), db::Money::fromDouble(c.poCost));
        EXPECT_EQ(d[QStringLiteral("EXTEND")].asMoney(), db::Money::fromDouble(c.poExtend));
        EXPECT_EQ(d[QStringLiteral("FEDTAX")].asMoney(), db::Money::fromDouble(c.poTax));
        EXPECT_EQ(d[QStringLiteral("UOfM")].asString().trimmed(), QStringLiteral("ROLL"));
        EXPECT_EQ(d[QStringLiteral("Taxable")].asString().trimmed(), QStringLiteral("G15"));
        // The header is the same for both cases, since the factor changes the units but not the
        // amount: 4 x 1.50 and 10 x 0.60 both give 6.00 tax.
        EXPECT_EQ(ip(po, QStringLiteral("COST")).toDouble(), 40.0);
        EXPECT_EQ(ip(po, QStringLiteral("FEDTAX")).toDouble(), 6.0);
        EXPECT_EQ(status(1), QStringLiteral("U"));
    }
}

TEST_F(PurchaseOrderTest, TheHeadersTaxIsTheSumOfTheRoundedTaxes)
{
    const QString code = item(QStringLiteral("CHEAP"), 0, 0, {{"TaxableBuy", QStringLiteral("G15")}});
    // Two separate lines of one unit, not one line of two, so that there are two taxes to round.
    for (double r : {1.0, 2.0}) {
        line(r, code, 0.03, 1);
        cut(r, code, 1, vend("VA"), 200 + r);
    }
    TAnswers a;
    a.results = {1};
    answerOptions(a);
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    ASSERT_TRUE(RaisePOsFromLines(docNumber, customer, docType));
    const QString po = poNumberOf(1);
    // 0.0045 twice: each rounds to 0.00, the exact sum would give 0.01.
    EXPECT_EQ(ip(po, QStringLiteral("COST")).toDouble(), 0.06);
    EXPECT_EQ(ip(po, QStringLiteral("FEDTAX")).toDouble(), 0.0);
}

TEST_F(PurchaseOrderTest, TwoVendorsGetAnOrderEachWithTheirLinesNotesAndSpecials)
{
    const QString a1 = item(QStringLiteral("ALPHA"), 0, 0);
    const QString b1 = item(QStringLiteral("BETA"), 0, 0);
    line(1, a1, 5, 4);
    cut(1, a1, 4, vend("VA"), 301);
    line(2, b1, 6, 3);
    cut(2, b1, 3, vend("VB"), 302);
    line(3, a1, 5, 10);
    cut(3, a1, 6, vend("VA"), 303);
    cut(3, a1, 4, vend("VB"), 304);
    insert(QStringLiteral("OEDTNote"), {{"Type", docType}, {"Number", docNumber}, {"ParentRec", 3.0},
                                        {"PODesc", QStringLiteral("Cut both pieces from one dye lot")}});
    // The dates lie on both sides of today, so the sale is running whenever the test is run.
    insert(QStringLiteral("SALE"), {{"ITEM", a1}, {"SALEDESC", QStringLiteral("Spring sale")},
                                    {"STARTDT", QDate::currentDate().addDays(-2)}, {"ENDDT", QDate::currentDate().addDays(5)}});
    insert(QStringLiteral("IPDetExtraMaster"), {{"Descript", QStringLiteral("Freight")}, {"Cost", 25.0},
                                                {"Taxable", QStringLiteral("G15")}, {"VendID", vend("VA")}});
    // The insert names no ID, so the one the row received is read back; the scripted pick below
    // needs it.
    const QString freight = con->scalar(QStringLiteral("SELECT ID FROM IPDetExtraMaster WHERE Descript = 'Freight'")).toString();
    TAnswers a;
    a.results = {1, 1};
    answerOptions(a);
    // A's extra charges are picked; B has none to offer.
    ui::ScopedScriptedPrompter script({QStringLiteral("pick ") + freight, QStringLiteral("ok")});
    ASSERT_TRUE(RaisePOsFromLines(docNumber, customer, docType));
    EXPECT_EQ(a.asked, (QStringList{QStringLiteral("VA"), QStringLiteral("VB")}));
    const QStringList pos = orders();
    // The checks below index both orders, so the test must stop here unless there are exactly two.
    // They also rely on number order being the order in which the vendors were handled, A first.
    ASSERT_EQ(pos.size(), 2);
    EXPECT_EQ(ip(pos[0], QStringLiteral("ID")).toString(), vend("VA"));
    EXPECT_EQ(ip(pos[1], QStringLiteral("ID")).toString(), vend("VB"));
    for (const QString &po : pos) {
        EXPECT_EQ(ip(po, QStringLiteral("PONUMBER")).toString(), docNumber);
        EXPECT_EQ(ip(po, QStringLiteral("POTYPE")).toString(), docType);
        EXPECT_EQ(ip(po, QStringLiteral("CUSTID")).toString(), customer);
        EXPECT_EQ(ip(po, QStringLiteral("TYPE")).toString(), QStringLiteral("P"));
        EXPECT_TRUE(ip(po, QStringLiteral("GRPCUTS")).toBool());
        EXPECT_EQ(ip(po, QStringLiteral("RaisedBy")).toString().trimmed(), QStringLiteral("ANN"));
    }
    for (double r : {1.0, 2.0, 3.0})
        EXPECT_EQ(status(r), QStringLiteral("U")) << r;
    // A's lines 20.00 and 30.00 and its freight 25.00 with 3.75 tax.
    EXPECT_EQ(ip(pos[0], QStringLiteral("COST")).toDouble(), 75.0);
    EXPECT_EQ(ip(pos[0], QStringLiteral("FEDTAX")).toDouble(), 3.75);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Descript FROM IPDetExtra WHERE Number = :P"), {{QStringLiteral("P"), pos[0]}}).toString(),
              QStringLiteral("Freight"));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDetExtra WHERE Number = :P"), {{QStringLiteral("P"), pos[1]}}).toInt(), 0);
    EXPECT_EQ(poNumberOf(1), pos[0]);
    EXPECT_EQ(poNumberOf(2), pos[1]);
    // The line cut for both keeps the number of the vendor handled last.
    EXPECT_EQ(poNumberOf(3), pos[1]);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER = :P"), {{QStringLiteral("P"), pos[0]}}).toInt(), 2);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER = :P"), {{QStringLiteral("P"), pos[1]}}).toInt(), 2);
    const QString notesA = ip(pos[0], QStringLiteral("COMMENTS")).toString();
    const QString notesB = ip(pos[1], QStringLiteral("COMMENTS")).toString();
    EXPECT_TRUE(notesA.contains(QStringLiteral("Cut both pieces from one dye lot"))) << notesA.toStdString();
    EXPECT_TRUE(notesB.contains(QStringLiteral("Cut both pieces from one dye lot"))) << notesB.toStdString();
    // The notes use a fixed day/month/year format here, unlike the dialog's date, which follows
    // the short date format.
    const QString special = QStringLiteral("ALPHA line is on special today: Spring sale, from %1 to %2.")
                                .arg(QDate::currentDate().addDays(-2).toString(QStringLiteral("dd/MM/yyyy")),
                                     QDate::currentDate().addDays(5).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(notesA.contains(special)) << notesA.toStdString();
    // The shared line is on special for B's order too; A's own line only for A.
    EXPECT_TRUE(notesB.contains(special)) << notesB.toStdString();
    EXPECT_EQ(notesA.count(QStringLiteral("Spring sale")), 2) << notesA.toStdString();
    // The summary names both orders under its heading.
    const ui::PromptRecord &summary = script->records().last();
    EXPECT_EQ(summary.number, 14019);
    EXPECT_TRUE(summary.text.startsWith(QStringLiteral("Purchase orders raised:")));
    EXPECT_TRUE(summary.text.contains(QStringLiteral("Vendor VA: ") + pos[0].trimmed()));
    EXPECT_TRUE(summary.text.contains(QStringLiteral("Vendor VB: ") + pos[1].trimmed()));
}

TEST_F(PurchaseOrderTest, CancelAtAVendorsFirstRowAsksAgainAtItsNextAndLeavesThatLineTicked)
{
    const QString a1 = item(QStringLiteral("ALPHA"), 0, 0);
    const QString b1 = item(QStringLiteral("BETA"), 0, 0);
    line(1, a1, 5, 4);
    cut(1, a1, 4, vend("VA"), 401);
    line(2, b1, 6, 3);
    cut(2, b1, 3, vend("VB"), 402);
    line(3, b1, 6, 2);
    cut(3, b1, 2, vend("VB"), 403);
    TAnswers a;
    a.results = {1, 2, 1};
    answerOptions(a);
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    ASSERT_TRUE(RaisePOsFromLines(docNumber, customer, docType));
    EXPECT_EQ(a.asked, (QStringList{QStringLiteral("VA"), QStringLiteral("VB"), QStringLiteral("VB")}));
    EXPECT_EQ(status(1), QStringLiteral("U"));
    EXPECT_EQ(status(2), QStringLiteral("T"));
    EXPECT_EQ(status(3), QStringLiteral("U"));
    const QStringList pos = orders();
    ASSERT_EQ(pos.size(), 2);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER = :P"), {{QStringLiteral("P"), pos[1]}}).toInt(), 1);
}

TEST_F(PurchaseOrderTest, ADocumentWithoutTickedCutsIsRefusedAndNothingIsWritten)
{
    const QString a1 = item(QStringLiteral("ALPHA"), 0, 0);
    // The line has a cut with a vendor, but its status is U and not T. The refusal must therefore
    // come from the missing tick, not from missing cuts.
    line(1, a1, 5, 4, {}, QStringLiteral("U"));
    cut(1, a1, 4, vend("VA"), 501);
    TAnswers a;
    a.results = {1};
    answerOptions(a);
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    EXPECT_FALSE(RaisePOsFromLines(docNumber, customer, docType));
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().number, 6324);
    // The document number is stored with leading spaces and shown without them.
    EXPECT_TRUE(script->records().first().text.contains(QStringLiteral("Order T00001")));
    // An OK was ready in the answers, so the empty list proves that the refusal comes before any
    // vendor's options are asked.
    EXPECT_TRUE(a.asked.isEmpty());
    EXPECT_TRUE(orders().isEmpty());
}

TEST_F(PurchaseOrderTest, AFailureAtTheLastVendorsLastLineLeavesTheEarlierOrderWholeAndNoneHalfWritten)
{
    const QString a1 = item(QStringLiteral("ALPHA"), 0, 0);
    const QString b1 = item(QStringLiteral("BETA"), 0, 0);
    line(1, a1, 5, 4);
    cut(1, a1, 4, vend("VA"), 601);
    line(2, b1, 6, 3);
    cut(2, b1, 3, vend("VB"), 602);
    line(3, b1, 6, 2);
    cut(3, b1, 2, vend("VB"), 603);
    TAnswers a;
    a.results = {1, 1};
    // Another user orders the last line while B's options are asked.
    a.onAsk = [&](const QString &vendor) {
        if (vendor.trimmed() == QLatin1String("VB"))
            con->execute(QStringLiteral("UPDATE OEDet SET POStatus = 'U', PONumber = 'ELSEWHERE' WHERE RecordNo = 3"));
    };
    answerOptions(a);
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    // The result is false although A's order stays: true means that the whole run went through,
    // not that something was written.
    EXPECT_FALSE(RaisePOsFromLines(docNumber, customer, docType));
    const ui::PromptRecord &error = script->records().last();
    EXPECT_EQ(error.number, 6322);
    EXPECT_TRUE(error.text.contains(QStringLiteral("no longer ticked to order"))) << error.text.toStdString();
    const QStringList pos = orders();
    ASSERT_EQ(pos.size(), 1);
    EXPECT_EQ(ip(pos[0], QStringLiteral("ID")).toString(), vend("VA"));
    EXPECT_EQ(ip(pos[0], QStringLiteral("COST")).toDouble(), 20.0);
    // Counts the whole table, not one order's rows, so a detail line of B left behind without its
    // header would be noticed too.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet")).toInt(), 1);
    EXPECT_EQ(status(1), QStringLiteral("U"));
    EXPECT_EQ(status(2), QStringLiteral("T"));
    // The other user's number must survive; the failed order may not write over it.
    EXPECT_EQ(poNumberOf(3), QStringLiteral("ELSEWHERE"));
}

TEST_F(PurchaseOrderTest, PrintAndPostMarkEachOrderPrintedAndPostEveryOneEvenAfterARefusal)
{
    const QString a1 = item(QStringLiteral("ALPHA"), 0, 0);
    const QString b1 = item(QStringLiteral("BETA"), 0, 0);
    line(1, a1, 5, 4);
    cut(1, a1, 4, vend("VA"), 701);
    line(2, b1, 6, 3);
    cut(2, b1, 3, vend("VB"), 702);
    TAnswers a;
    a.results = {1, 1};
    // The flags are bits joined with OR. Without poPrint and poPost neither the print handler nor
    // the posting library would have anything to record.
    a.flags = poPrint | poPost | poGroupCuts;
    answerOptions(a);
    QStringList printed;
    // Returns true only for a real print, so a call made as a preview would count as not printed
    // and the PRINTED checks below would fail.
    EditorDialogAnswers().printPurchaseOrders = [&](const QString &kind, const QString &vendor, const QString &po,
                                                    const QString &, bool preview) {
        printed << kind + QLatin1Char('/') + vendor.trimmed() + QLatin1Char('/') + po.trimmed();
        return !preview;
    };
    // The stand-in library refuses every posting: each refusal is told and
    // the next order is still posted.
    const test::ScopedPostingTrace library(QStringLiteral("libZarnPostingStandIn.so"));
    // Three messages need an answer: one refusal for each of the two orders, then the summary.
    ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("ok"), QStringLiteral("ok")});
    // True in spite of the refused postings, because the orders themselves have been written by
    // then.
    ASSERT_TRUE(RaisePOsFromLines(docNumber, customer, docType));
    const QStringList pos = orders();
    ASSERT_EQ(pos.size(), 2);
    EXPECT_EQ(printed, (QStringList{QStringLiteral("P/VA/") + pos[0].trimmed(), QStringLiteral("P/VB/") + pos[1].trimmed()}));
    for (const QString &po : pos)
        EXPECT_TRUE(ip(po, QStringLiteral("PRINTED")).toBool());
    const QStringList calls = library.lines();
    // The library writes one tab-separated line for each call, starting with the routine and the
    // padded order number. Two lines in number order show that the first refusal did not end the
    // loop.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].startsWith(QStringLiteral("IPPurchaseOrderPosting\t") + pos[0] + QLatin1Char('\t'))) << calls[0].toStdString();
    EXPECT_TRUE(calls[1].startsWith(QStringLiteral("IPPurchaseOrderPosting\t") + pos[1] + QLatin1Char('\t'))) << calls[1].toStdString();
    int refusals = 0;
    // Counted by message number, since the summary is among the records as well. The comparison
    // adds 1 when it is true and 0 when not.
    for (const ui::PromptRecord &r : script->records())
        refusals += r.number == 6323;
    EXPECT_EQ(refusals, 2);
}

TEST_F(PurchaseOrderTest, TwoUsersOrderingTheSameLinesAtOnceOrderEachLineOnce)
{
    const QString a1 = item(QStringLiteral("ALPHA"), 0, 0);
    const QString b1 = item(QStringLiteral("BETA"), 0, 0);
    for (int round = 0; round < test::raceRounds(3); ++round) {
        SCOPED_TRACE(round);
        // Each round uses the same record and cut numbers, and the counts below cover whole
        // tables, so nothing of the round before may remain.
        for (const char *t : {"OEDet", "ItemCuts", "IP", "IPDet"})
            con->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        line(1, a1, 5, 4);
        cut(1, a1, 4, vend("VA"), 1101);
        line(2, b1, 6, 3);
        cut(2, b1, 3, vend("VB"), 1102);
        // The order is the one the racer program expects: path, number, type, customer.
        // RaisePOsFromLines itself takes the customer before the type.
        const QStringList args{ds.path(), docNumber, docType, customer};
        const QStringList outcomes = test::race({{QStringLiteral("zarn_raise_pos_racer"), args},
                                                 {QStringLiteral("zarn_raise_pos_racer"), args}});
        ASSERT_EQ(outcomes.size(), 2);
        // Exactly one process may win the whole document. Two would mean lines ordered twice, and
        // none would mean that they had blocked each other.
        EXPECT_EQ(outcomes.count(QStringLiteral("raised")), 1) << outcomes.join(QLatin1Char('\n')).toStdString();
        for (const QString &o : outcomes) {
            if (o != QLatin1String("raised")) {
                // The prefix lets in both ways of losing: 6324 when the ticks were already gone at
                // the start, and 6322 when a line lost its tick during the run. A "failed" outcome
                // from an exception does not pass.
                EXPECT_TRUE(o.startsWith(QStringLiteral("refused 632"))) << o.toStdString();
            }
        }
        // Each line on one order, each cut ordered once, no order without lines.
        EXPECT_EQ(orders().size(), 2);
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet")).toInt(), 2);
        // Finds headers without any detail line, which a loser would leave if it wrote its header
        // and then gave up without undoing it.
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP P WHERE NOT EXISTS (SELECT 1 FROM IPDet D WHERE "
                                             "D.NUMBER = P.NUMBER)"))
                      .toInt(),
                  0);
        for (double r : {1.0, 2.0}) {
            EXPECT_EQ(status(r), QStringLiteral("U"));
            // Follows the number stored on the line to its order. With one line for each vendor
            // that order must hold exactly one row; 2 would mean that both users had added theirs,
            // and 0 that the line points to an order that was undone.
            EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER = :P"),
                                  {{QStringLiteral("P"), poNumberOf(r)}})
                          .toInt(),
                      1);
        }
    }
}
