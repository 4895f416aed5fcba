// The work-order check of the demo installer's invoice line: the job's
// order he lays 20 m2 of carpet laying on at 14.00 (a work order of
// 280.00), the charge rows that balance a difference, and the refusals of
// what a charge row may hold.

#include "zarn/ap/InvoiceDialogs.h"
#include "zarn/ap/WorkOrderCheck.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/test/Racers.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"
#include "zarn/posting/APPost3.h"
#include "zarn/posting/PostingCommon.h"
#include "zarn/ap/CutCharge.h"
#include "zarn/ap/ManagePO.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QApplication>
#include "InvTestText.h"

#include <gtest/gtest.h>
#include <memory>

namespace zarn::ap::wocheck {
namespace {

using invtest::m;
using invtest::raised;
using invtest::s;

// Keys are stored padded with blanks on the left: eight characters for an order or batch number,
// fifteen for an item. SQL written straight to the tables has to use the padded form, while
// SetItem takes "lab-carpet" and arrives at this one.
const QString kOrder = s("    7101");
const QString kLabour = s("     LAB-CARPET");

// Googletest builds this fixture anew for each test, so a test starts from its own shop dataset
// and its writes never reach another. The constructor prepares an empty invoice header, open()
// adds a line to it and builds the rules on that line, and charge() and chargeRows() then work on
// the line opened last.
class WorkOrderCheck : public ::testing::Test {
protected:
    WorkOrderCheck() : dm(TdmSys::Create(made.path()))
    {
        // The setting is changed by plain SQL, past the Sys object, so Sys is refreshed before a
        // test builds its rules.
        con().execute(s("UPDATE Sys SET AUTOGINVNO = TRUE"));
        dm->Sys().refresh();
        // The installer is taken from the labour line of the order, not written down as a
        // constant. The value stays untrimmed because it is later used as a key and compared with
        // ContractorId().
        contractor = con().scalar(s("SELECT MIN(ParentVend) FROM OEDet WHERE NUMBER = :N AND ITEM = :I"),
                                  {{s("N"), kOrder}, {s("I"), kLabour}})
                         .toString();
        job = con().scalar(s("SELECT JOBNO FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), {{s("N"), kOrder}}).toString();
        // The header's amount stays 0; only the lines that invoiceLine() adds carry amounts. The
        // batch is padded like the other keys, and the adjustment test expects the same value on
        // the charge row.
        con().execute(s("INSERT INTO APBatch (REFERENCE, BATCH, ID, INVNO, AMT) VALUES ('WOT001', '  WOTEST', :V, 'LAY-1', 0)"),
                      {{s("V"), contractor}});
    }

    db::Connection &con() { return *dm->MainCon(); }
    // The installer's invoice line for the job.
    qint64 invoiceLine(const char *amount)
    {
        // Each call adds one more line to WOT001, so tests that loop leave the earlier lines, with
        // their charges, in place.
        con().execute(s("INSERT INTO APBtchDT (REFERENCE, BATCH, AMOUNT, JOBNO, [DESC]) VALUES ('WOT001', '  WOTEST', :A, :J, 'Laying')"),
                      {{s("A"), s(amount)}, {s("J"), job}});
        // The highest DetailID is the new line because nothing else inserts between the two
        // statements.
        return con().scalar(s("SELECT MAX(DetailID) FROM APBtchDT")).toLongLong();
    }
    std::unique_ptr<TWorkOrderRules> open(const char *amount)
    {
        // The id is kept in the fixture, so from here on chargeRows() and the tests' own queries
        // mean this line and no longer an earlier one.
        detail = invoiceLine(amount);
        return std::make_unique<TWorkOrderRules>(*dm, s("WOT001"), detail);
    }
    int chargeRows()
    {
        // The invoice line is named only on the link header, so the rows are reached through it,
        // by number and type together. Counting in the database shows what was really written,
        // whatever the rules object holds in memory.
        return con().scalar(s("SELECT COUNT(*) FROM APBtchDtOEDet D INNER JOIN APBtchDtOE H ON H.Number = D.Number "
                              "AND H.Type = D.Type WHERE H.APDetailID = :D"),
                            {{s("D"), detail}})
            .toInt();
    }
    void charge(TWorkOrderRules &r, const char *ship, const char *cost)
    {
        // The order of the calls matters. SetItem sets the quantity to 1, so a ship of "-1" given
        // before it would be lost, and without an item SetShip refuses the quantity.
        r.Append();
        r.SetItem(s("lab-carpet"));
        r.SetShip(s(ship));
        r.SetCost(s(cost));
        r.Post();
    }

    // Declared before dm, since dm opens the dataset's path while the fixture is constructed.
    // Members are destroyed in reverse, so dm is gone before the dataset is.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    // No question is expected: one would fail the test rather than wait.
    ui::ScopedScriptedPrompter prompts;
    QString contractor, job;
    // The DetailID of the line opened last; 0 until open() is called.
    qint64 detail = 0;
};

TEST_F(WorkOrderCheck, TheJobsOrderGivesTheWorkOrderTotalOfTheLabourHeLays)
{
    ASSERT_FALSE(contractor.trimmed().isEmpty());
    const auto r = open("280.00");
    ASSERT_EQ(r->Documents().size(), 1);
    EXPECT_EQ(r->Documents()[0].number, kOrder);
    ASSERT_EQ(r->DocLines().size(), 2) << "only the lines he lays";
    EXPECT_FALSE(r->DocLines()[0].labour) << "the carpet itself";
    EXPECT_TRUE(r->DocLines()[1].labour);
    EXPECT_EQ(r->WorkOrderTotal(), m("280.00"));
    EXPECT_EQ(r->ContractorId(), contractor);
}

TEST_F(WorkOrderCheck, TheDemoInstallersInvoiceIsTwentyAboveHisWorkOrder)
{
    const qint64 line = con().scalar(s("SELECT MIN(DetailID) FROM APBtchDT WHERE REFERENCE = 'DAP014'")).toLongLong();
    ASSERT_NE(line, 0);
    TWorkOrderRules r(*dm, s("DAP014"), line);
    EXPECT_EQ(r.ContractorId(), contractor);
    EXPECT_EQ(r.JobDesc().trimmed(), s("Kowhai Street carpet"));
    EXPECT_EQ(r.Amount(), m("300.00"));
    EXPECT_EQ(r.WorkOrderTotal(), m("280.00"));
    EXPECT_TRUE(r.ChargesOn());
    r.SetCurrentLine(1);
    // Adjust takes what the labour line should come to, not the difference. For 300.00 it records
    // a charge of 300.00 - 280.00 = 20.00, which is just what the invoice is above the work order.
    // The labour line has to be the current one first.
    r.Adjust(s("300.00"));
    EXPECT_TRUE(r.Difference().isZero());
    EXPECT_TRUE(r.OkOn());
}

TEST_F(WorkOrderCheck, PickLabourItemAnswersThePickedLabourItemAndNothingOnCancel)
{
    SetCurrentModuleUser({s("ADMIN"), s("Administrator"), QString(), QLatin1Char('9')});
    // A value is put in beforehand to show that cancelling empties the item and does not merely
    // leave it alone.
    QString item = s("stale");
    {
        // This prompter stands in for the fixture's within the block and has one answer ready.
        // None remaining afterwards proves that the picker really asked.
        ui::ScopedScriptedPrompter p({s("cancel")});
        PickLabourItem(QString(), item);
        EXPECT_EQ(p->remaining(), 0) << "the picker was shown";
    }
    EXPECT_TRUE(item.isEmpty());
    {
        // The answer names the item as it is displayed, without padding; what comes back is the
        // padded key.
        ui::ScopedScriptedPrompter p({s("pick ") + kLabour.trimmed()});
        PickLabourItem(QString(), item);
        EXPECT_EQ(p->remaining(), 0);
    }
    EXPECT_EQ(item, kLabour);
    // The user is not part of the fixture, so it is cleared by hand for the tests that follow. The
    // checks above are EXPECTs, which do not leave the test early.
    SetCurrentModuleUser({});
}

TEST_F(WorkOrderCheck, TheChargesGridAndOKFollowTheDifference)
{
    // OK goes off only when there are charges that fail to balance; a difference with no charges
    // at all is accepted. With the work order at 280.00, an invoice of 300.00 and a charge of 5.00
    // leave 15.00, and a further 15.00 leaves nothing. An invoice of 250.00 is 30.00 below, which
    // a quantity of -1 at 30.00 makes up.
    const struct {
        const char *what, *amount;
        QList<std::pair<const char *, const char *>> rows;
        bool chargesOn, ok;
        const char *difference;
    } cases[] = {
        {"line equal to the work order", "280.00", {}, false, true, "0.00"},
        {"a difference, no charges", "300.00", {}, true, true, "20.00"},
        {"charges not balancing", "300.00", {{"1", "5.00"}}, true, false, "15.00"},
        {"charges balancing", "300.00", {{"1", "5.00"}, {"1", "15.00"}}, true, true, "0.00"},
        {"a lower invoice balanced by a credit", "250.00", {{"-1", "30.00"}}, true, true, "0.00"},
    };
    for (const auto &c : cases) {
        const auto r = open(c.amount);
        // Asked before any charge is entered, so it depends on the invoice amount against the work
        // order alone.
        EXPECT_EQ(r->ChargesOn(), c.chargesOn) << c.what;
        for (const auto &[ship, cost] : c.rows)
            charge(*r, ship, cost);
        EXPECT_EQ(r->OkOn(), c.ok) << c.what;
        EXPECT_EQ(r->Close(), c.ok) << c.what << ": the dialog closes only while OK is on";
        EXPECT_EQ(r->Difference(), m(c.difference)) << c.what;
        EXPECT_EQ(chargeRows(), int(c.rows.size())) << c.what;
        // Adjusting a line must not be offered where the charges grid is off.
        EXPECT_FALSE(r->AdjustOn() && !c.chargesOn) << c.what;
    }
}

TEST_F(WorkOrderCheck, AChargeRowRefusesWhatItMayNotHold)
{
    con().execute(s("INSERT INTO ITEM (ITEM, [DESC], TYPE, DISCONTD) VALUES ('        LAB-OLD', 'Old laying', 3, TRUE)"));
    const auto r = open("300.00");
    r->Append();
    // The cases share one row under edit and run in order. The first gives it LAB-CARPET, which
    // the 0.5 case needs, because without an item SetShip returns false and raises no message.
    // "inserted" lists the numbers of the texts placed inside the main message.
    const struct {
        const char *what;
        std::function<void()> call;
        int number;
        QList<int> inserted;
    } cases[] = {
        {"quantity 2", [&] {
             r->SetItem(s("LAB-CARPET"));
             r->SetShip(s("2"));
         }, 6525, {}},
        {"quantity 0.5", [&] { r->SetShip(s("0.5")); }, 6525, {}},
        {"no such item", [&] { r->SetItem(s("NO-SUCH")); }, 6006, {139}},
        {"not labour", [&] { r->SetItem(s("HARBOUR-NAVY")); }, 6332, {139, 145}},
        {"discontinued", [&] { r->SetItem(s("lab-old")); }, 6356, {139}},
        {"negative cost", [&] { r->SetCost(s("-1")); }, 6198, {}},
        {"cost no number", [&] { r->SetCost(s("abc")); }, 6097, {}},
    };
    for (const auto &c : cases) {
        QList<int> with;
        EXPECT_EQ(raised(c.call, &with), c.number) << c.what;
        EXPECT_EQ(with, c.inserted) << c.what;
    }
    EXPECT_EQ(r->Editing().item, kLabour) << "a refused item keeps the one given before";
    // The refused quantities 2 and 0.5 left no trace: the 1 that SetItem put there still stands.
    EXPECT_DOUBLE_EQ(r->Editing().ship.toDouble(), 1.0) << "the item sets the quantity to 1";
    EXPECT_EQ(r->Editing().itemDesc.trimmed(), s("Carpet laying per m2"));
    // An empty item is accepted and clears the field, unlike an unknown one. The cost was never
    // given, as both attempts were refused, so with the description cleared Post has three values
    // to complain of.
    r->SetItem(QString());
    EXPECT_FALSE(r->SetShip(s("1"))) << "without an item the quantity is refused silently";
    r->SetDesc(QString());
    try {
        r->Post();
        ADD_FAILURE() << "posted without values";
    } catch (const EZarnException &e) {
        // One message names the missing values together, each on a line of its own. The item's
        // caption may read either way, so both are allowed.
        EXPECT_EQ(e.number(), 6009);
        EXPECT_TRUE(e.message().contains(s("\rItem #,\rDescription,")) || e.message().contains(s("\rItem,\rDescription,")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(s("Cost."))) << e.message().toStdString();
    }
    EXPECT_EQ(chargeRows(), 0);
}

TEST_F(WorkOrderCheck, AdjustRecordsTheCorrectionOfTheLabourLine)
{
    const auto r = open("250.00");
    r->SetCurrentLine(0);
    EXPECT_FALSE(r->AdjustOn()) << "the carpet is no labour line";
    r->SetCurrentLine(1);
    ASSERT_TRUE(r->AdjustOn());
    // Text that is no number and an amount of zero are refused with the same numbers as a charge
    // row's cost, and neither leaves a row behind.
    EXPECT_EQ(raised([&] { r->Adjust(s("abc")); }), 6097);
    EXPECT_EQ(raised([&] { r->Adjust(s("0")); }), 6198);
    EXPECT_EQ(chargeRows(), 0);
    // 250.00 - 280.00 = -30.00 is kept as a quantity of -1 at a cost of 30.00. The sign sits in
    // the quantity because a cost may not be negative, so code that reads these rows has to
    // multiply the two.
    r->Adjust(s("250.00"));
    ASSERT_EQ(r->Charges().size(), 1);
    EXPECT_DOUBLE_EQ(r->Charges()[0].ship.toDouble(), -1.0) << "below the line";
    EXPECT_EQ(r->Charges()[0].Total(), m("-30.00"));
    EXPECT_EQ(r->Charges()[0].item, kLabour);
    const QVariantList row = con().row(s("SELECT D.Cost, D.ParentVend, D.Batch, H.Type, H.APBatchRef, H.NumberFrom "
                                         "FROM APBtchDtOEDet D INNER JOIN APBtchDtOE H ON H.Number = D.Number "
                                         "AND H.Type = D.Type WHERE H.APDetailID = :D"),
                                       {{s("D"), detail}});
    ASSERT_FALSE(row.isEmpty());
    EXPECT_DOUBLE_EQ(row.value(0).toDouble(), 30.0);
    EXPECT_EQ(row.value(1).toString(), contractor);
    EXPECT_EQ(row.value(2).toString(), s("  WOTEST"));
    EXPECT_EQ(row.value(3).toString(), s("I"));
    // A charge hangs on the invoice line through APDetailID and leaves APBatchRef blank. The cut
    // charge in the posting test is found the other way, by APBatchRef.
    EXPECT_TRUE(row.value(4).isNull() || row.value(4).toString().trimmed().isEmpty())
        << "a charge of the line, not of the whole invoice";
    EXPECT_EQ(row.value(5).toString(), kOrder);
    EXPECT_TRUE(r->OkOn());
}

TEST_F(WorkOrderCheck, TheHeaderAndItsFirstChargeAreOneUnitAndADeleteKeepsTheRest)
{
    const auto r = open("300.00");
    // The hook runs inside Post before the commit, so throwing here stands for a failure after the
    // writes have begun. Both the header and the row have to be rolled back.
    r->beforeCommit = [] { throw std::runtime_error("forced"); };
    r->Append();
    r->SetItem(s("LAB-CARPET"));
    r->SetCost(s("20"));
    EXPECT_THROW(r->Post(), std::runtime_error);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBtchDtOE WHERE APDetailID = :D"), {{s("D"), detail}}).toInt(), 0)
        << "no header without its charge";
    r->beforeCommit = nullptr;
    // No new Append is needed: the row under edit survived the failed Post with its values and is
    // posted as it stands.
    r->Post();
    // The second charge joins the header of the first, so the count of headers at the end is 1,
    // not 2. Deleting one row must leave that header, as the other row still hangs on it.
    charge(*r, "-1", "4.00");
    EXPECT_EQ(chargeRows(), 2);
    r->Delete(0);
    EXPECT_EQ(chargeRows(), 1);
    ASSERT_EQ(r->Charges().size(), 1);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBtchDtOE WHERE APDetailID = :D"), {{s("D"), detail}}).toInt(), 1);
}

TEST_F(WorkOrderCheck, AnotherSessionsChangeMeanwhileIsRefusedAndNothingIsWritten)
{
    const auto r = open("300.00");
    charge(*r, "1", "5.00");
    // Changes the stored 5.00 to 9 without r knowing. The next Post has to notice that the line's
    // charges are no longer those it read, or it would balance against a stale amount.
    con().execute(s("UPDATE APBtchDtOEDet SET Cost = 9 WHERE ParentVend = :V"), {{s("V"), contractor}});
    r->Append();
    r->SetItem(s("LAB-CARPET"));
    r->SetCost(s("15"));
    EXPECT_EQ(raised([&] { r->Post(); }), 8081);
    // Only the earlier row is there; the refused one for 15 was not written.
    EXPECT_EQ(chargeRows(), 1);
}

TEST_F(WorkOrderCheck, TwoWorkstationsPostingARowOnOneLineAtOnceKeepOnlyTheOneThatWasFirst)
{
    const int rounds = zarn::test::raceRounds(2);
    for (int round = 0; round < rounds; ++round) {
        // A new invoice line for each round, so the count of two rows below holds for that round
        // alone.
        const auto r = open("300.00");
        charge(*r, "1", "5.00");
        const QString id = QString::number(detail);
        // Each program opens its check before the start signal, so both have read the same single
        // charge of 5.00. Whichever writes second finds the line changed and is refused with 8081.
        // The costs 7 and 8 differ so that the stored sum tells who won.
        const QStringList results = zarn::test::race({{s("zarn_wocharge_racer"), {made.path(), s("WOT001"), id, s("7")}},
                                                      {s("zarn_wocharge_racer"), {made.path(), s("WOT001"), id, s("8")}}});
        ASSERT_EQ(results.size(), 2);
        EXPECT_EQ(results.count(s("posted")), 1) << results.join(s(" | ")).toStdString();
        EXPECT_EQ(results.count(s("refused 8081")), 1) << results.join(s(" | ")).toStdString();
        EXPECT_EQ(chargeRows(), 2) << "the first row and the winner's, none lost or doubled";
        // The results come in the order the programs were listed, so a first result of "posted"
        // means the cost of 7 was kept and the sum is 5 + 7 = 12; otherwise it is 13.
        const double winner = results.first() == QLatin1String("posted") ? 7 : 8;
        EXPECT_DOUBLE_EQ(con().scalar(s("SELECT SUM(D.Cost) FROM APBtchDtOEDet D INNER JOIN APBtchDtOE H ON H.Number = D.Number "
                                        "AND H.Type = D.Type WHERE H.APDetailID = :D"),
                                      {{s("D"), detail}})
                             .toDouble(),
                         5 + winner);
    }
}

TEST_F(WorkOrderCheck, TheWindowGreysTheCarpetAndKeepsOKOffUntilTheChargesBalance)
{
    InstallAPInvoiceDialogs();
    EXPECT_TRUE(bool(APInvoiceDialogAnswers().checkWorkOrder)) << "the work-order button comes on";
    const auto r = open("300.00");
    // The dialog works on r itself, so charges posted through r show up in it. It is declared
    // after r and therefore destroyed first.
    const auto dialog = MakeAPWorkOrderCheckDialog(*r);
    dialog->show();
    auto *docs = dialog->findChild<QTableWidget *>(s("grdInvoices"));
    auto *lines = dialog->findChild<QTableWidget *>(s("grdWorkOrder"));
    auto *extras = dialog->findChild<QTableWidget *>(s("grdExtras"));
    auto *ok = dialog->findChild<QPushButton *>(s("btnOK"));
    auto *add = dialog->findChild<QPushButton *>(s("btnAdd"));
    auto *difference = dialog->findChild<QLabel *>(s("lblDifference"));
    ASSERT_TRUE(docs && lines && extras && ok && add && difference);
    EXPECT_EQ(dialog->windowTitle(), s("Check Work Order"));
    ASSERT_EQ(docs->rowCount(), 1);
    EXPECT_EQ(docs->item(0, 1)->text(), kOrder.trimmed());
    ASSERT_EQ(lines->rowCount(), 2);
    EXPECT_TRUE(lines->item(0, 5)->text().isEmpty()) << "no cost shown for the carpet";
    EXPECT_EQ(lines->item(1, 6)->text(), s("280.00"));
    EXPECT_EQ(difference->text(), s("20.00"));
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    // Posted through the rules and not through the grid. It leaves 300.00 - 280.00 - 5.00 = 15.00
    // open, enough to block closing.
    charge(*r, "1", "5.00");
    // Escape in a QDialog also ends in reject(), so this shows that leaving by that way is held
    // back just as OK is.
    static_cast<QDialog *>(dialog.get())->reject();
    EXPECT_TRUE(dialog->isVisible()) << "not closed while the charges do not balance";
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(docs->isEnabled());
    EXPECT_EQ(difference->text(), s("15.00"));
    // A second row typed into the grid, Enter past the cost posts it.
    add->click();
    ASSERT_EQ(extras->rowCount(), 2) << "the posted row and a new one";
    extras->item(1, 0)->setText(s("lab-carpet"));
    // Lets pending events run before the cells that depend on the item are read.
    QApplication::processEvents();
    EXPECT_EQ(extras->item(1, 2)->text(), s("Carpet laying per m2"));
    extras->item(1, 4)->setText(s("15"));
    QApplication::processEvents();
    // The key press acts on the current cell, so the cost cell has to be current for Enter to post
    // the row.
    extras->setCurrentCell(1, 4);
    QTest::keyClick(extras, Qt::Key_Return);
    ASSERT_EQ(extras->rowCount(), 3) << "posted, and a new row begun";
    EXPECT_EQ(extras->item(1, 5)->text(), s("15.00"));
    EXPECT_EQ(chargeRows(), 2);
    dialog->resize(820, 640);
    QApplication::processEvents();
    EXPECT_TRUE(dialog->grab().save(QDir::temp().filePath(s("CheckWorkOrder.png"))));
    // The third row was begun by Enter and never filled in. OK must drop it without asking for its
    // missing values; the posted 5.00 and 15.00 make up the 20.00.
    ok->click();
    EXPECT_FALSE(dialog->isVisible()) << "the untouched new row is dropped and the charges balance";
    EXPECT_EQ(chargeRows(), 2);
}

// The demo's installer invoice and a blinds invoice matched to its order,
// posted as the payables program posts a batch.
class ChargePosting : public WorkOrderCheck {
protected:
    bool postBatch(const QString &batch)
    {
        // The form is a member because its log is read after the controller has gone. A new one
        // for each run keeps the messages of an earlier run out.
        form = std::make_unique<posting::TfrmPostingCommon>();
        posting::TdmAPInvPost controller(batch, s("ADMIN"), made.path(), true, form.get(), dm->MainCon());
        controller.Open();
        // Execute is reached only if the batch loaded, so false can mean a failure in either step;
        // errors() tells which messages were logged.
        return controller.Loaded() && controller.Execute();
    }
    // Needs an earlier postBatch(), which creates the form.
    QString errors() const
    {
        QStringList out;
        for (const auto &l : form->Log())
            if (l.Kind == posting::TLine::Error)
                out << l.Text;
        return out.join(s(" | "));
    }
    // The customer invoice a link header became: its lines' items and
    // extends, and its cost total.
    struct TMade {
        QStringList items;
        QList<db::Money> extends;
        // The total stored on the invoice header, not a sum of the extends, so a test can hold one
        // against the other.
        db::Money cost;
        int headers = 0;
    };
    TMade made_(const QString &number)
    {
        TMade out;
        out.headers = con().scalar(s("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), {{s("N"), number}}).toInt();
        out.cost = db::Money::fromDouble(
            con().scalar(s("SELECT Cost FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), {{s("N"), number}}).toDouble());
        // Read in record order, so that the tests can compare items and extends by position.
        db::Query q(dm->MainCon(), s("SELECT ITEM, QTYSHIP, COST FROM OEDet WHERE NUMBER = :N AND TYPE = 'I' ORDER BY RECORDNO"));
        q.setParam(s("N"), number);
        q.open();
        for (; !q.eof(); q.next()) {
            out.items << q[s("ITEM")].asString().trimmed();
            // Quantity times cost, rounded to cents. The sign of a credit comes from its quantity,
            // so -1 at 30.00 gives -30.00.
            out.extends << q[s("COST")].asMoney().multipliedBy(q[s("QTYSHIP")].asFloat()).rounded(2);
        }
        return out;
    }
    std::unique_ptr<posting::TfrmPostingCommon> form;
};

TEST_F(ChargePosting, ACutChargeAndAWorkOrderChargeBecomeInvoicesWithTheirCostsAndAnEmptiedHeaderNone)
{
    const QString batch = s("      17");
    const qint64 line = con().scalar(s("SELECT MIN(DetailID) FROM APBtchDT WHERE REFERENCE = 'DAP014'")).toLongLong();
    TWorkOrderRules r(*dm, s("DAP014"), line);
    r.SetCurrentLine(1);
    // 290.00 - 280.00 records a first charge of 10.00; the second one of 10.00 completes the 20.00
    // by which the invoice is above the work order.
    r.Adjust(s("290.00"));
    charge(r, "1", "10.00");
    ASSERT_TRUE(r.OkOn());
    // Read now for two reasons: the next insert puts a second header on the same line, and posting
    // removes the link headers of the batch.
    const QString number = con().scalar(s("SELECT Number FROM APBtchDtOE WHERE APDetailID = :D"), {{s("D"), line}}).toString();
    // A header whose charges were all cleared.
    con().execute(s("INSERT INTO APBtchDtOE (Number, Type, NumberFrom, TypeFrom, Batch, APDetailID) "
                    "VALUES ('EMPTY001', 'I', :N, 'O', :B, :D)"),
                  {{s("N"), kOrder}, {s("B"), batch}, {s("D"), line}});
    // The blinds of customer order 7001, cut from its second line, on a
    // supplier invoice in the same batch: matched to their purchase order
    // (with its freight and the pending correction of 12.50), then the cut
    // charged 20.00 in all out of the freight.
    const QString doc = s("    7001"), blindsItem = s("    BLD-VENET50");
    const QVariantList blinds = con().row(s("SELECT NUMBER, RecID FROM IPDet WHERE ITEM = :I AND QtyArrived > 0"),
                                          {{s("I"), blindsItem}});
    ASSERT_FALSE(blinds.isEmpty());
    // Two at 195 give the 390.00 that CutExtend() is checked against. Record number 9 is what the
    // cut's ParentRec refers to.
    con().execute(s("INSERT INTO OEDet (NUMBER, TYPE, RECORDNO, ITEM, [DESC], QTYSHIP, COST) "
                    "VALUES (:N, 'O', 9, :I, 'Venetian blinds', 2, 195)"),
                  {{s("N"), doc}, {s("I"), blindsItem}});
    con().execute(s("INSERT INTO ItemCuts (Type, Number, Item, Quantity, ParentRec, CutID) VALUES ('O', :N, :I, 2, 9, 9931)"),
                  {{s("N"), doc}, {s("I"), blindsItem}});
    con().execute(s("UPDATE IPDet SET CUTID = 9931 WHERE RecID = :R"), {{s("R"), blinds.value(1)}});
    const QString supplier = con().scalar(s("SELECT VENDOR FROM ITEM WHERE ITEM = :I"), {{s("I"), blindsItem}}).toString();
    // The new header copies batch and dates from DAP014, so both invoices are posted together. Its
    // 500 is provisional and is replaced once the matched lines are known.
    con().execute(s("INSERT INTO APBatch (BATCH, ID, REFERENCE, INVNO, [DESC], [DATE], DUEDATE, AMT, DISCOUNT, BAL, [TYPE], "
                    "ENTITY, FullInv, ListOrder, HasPO) SELECT BATCH, :V, 'WOT002', 'BL-77', 'Blinds', [DATE], DUEDATE, "
                    "500, 0, 500, 'IN', '', 500, 2, TRUE FROM APBatch WHERE REFERENCE = 'DAP014'"),
                  {{s("V"), supplier}});
    TManagePORules po(*dm, s("WOT002"), blinds.value(0).toString(), false, s("ADMIN"));
    ASSERT_EQ(po.Lines().size(), 1);
    // A line that brings no account of its own gets the supplier's.
    if (po.Lines()[0].acct.isEmpty())
        po.SetLineAcct(0, con().scalar(s("SELECT ACCT FROM VEND WHERE ID = :V"), {{s("V"), supplier}}).toString());
    po.AllLines();
    po.AllExtras();
    po.Ok();
    const double total = con().scalar(s("SELECT SUM(AMOUNT) FROM APBtchDT WHERE REFERENCE = 'WOT002'")).toDouble();
    // The invoice is set to the sum of its lines, and the batch total is raised by the same amount
    // to stay in step with it.
    con().execute(s("UPDATE APBatch SET AMT = :T, BAL = :T, FullInv = :T WHERE REFERENCE = 'WOT002'"), {{s("T"), total}});
    con().execute(s("UPDATE BATCHTTL SET TOTAL = TOTAL + :T WHERE BATCH = :B"), {{s("T"), total}, {s("B"), batch}});
    // The match also writes lines for the extras, so the blinds' line is picked by the purchase
    // order line it came from.
    const qint64 blindsLine = con().scalar(s("SELECT DetailID FROM APBtchDT WHERE REFERENCE = 'WOT002' AND IPDetID = :R"),
                                           {{s("R"), blinds.value(1)}})
                                  .toLongLong();
    TCutChargeRules cut(*dm, s("WOT002"), blindsLine);
    ASSERT_EQ(cut.CutExtend(), m("390.00"));
    // Ticks the extra of 45.00, the freight that the charge is to be taken from.
    for (int i = 0; i < cut.Lines().size(); ++i)
        if (cut.Lines()[i].amount == m("45.00"))
            cut.ToggleExtra(i);
    EXPECT_EQ(cut.Current(), m("12.50")) << "the carried correction is the line's charge so far";
    // Like Adjust, this takes the amount wanted in the end: 410.00 - 390.00 = 20.00. That replaces
    // the 12.50 carried so far; adding to it would give 32.50.
    ASSERT_TRUE(cut.CanAdd(s("410.00")));
    ASSERT_TRUE(cut.Add(s("410.00")));
    const QString cutNumber = con().scalar(s("SELECT Number FROM APBtchDtOE WHERE APBatchRef = 'WOT002'")).toString();

    ASSERT_TRUE(postBatch(batch)) << errors().toStdString();
    const TMade cutInvoice = made_(cutNumber);
    EXPECT_EQ(cutInvoice.headers, 1);
    // A single line of 20.00 is expected. A second item here would mean that the correction was
    // posted beside the new charge.
    EXPECT_EQ(cutInvoice.items, QStringList{s("BLD-VENET50")}) << "the cut's new charge took the correction's place";
    EXPECT_EQ(cutInvoice.extends, QList<db::Money>{m("20.00")});
    EXPECT_EQ(cutInvoice.cost, m("20.00"));
    EXPECT_EQ(con().scalar(s("SELECT TYPE FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), {{s("N"), cutNumber}}).toString(), s("I"));
    const TMade got = made_(number);
    EXPECT_EQ(got.headers, 1);
    EXPECT_EQ(got.items, (QStringList{s("LAB-CARPET"), s("LAB-CARPET")}));
    EXPECT_EQ(got.extends, (QList<db::Money>{m("10.00"), m("10.00")}));
    EXPECT_EQ(got.cost, m("20.00")) << "the charges' cost total";
    // The header without charges produces no invoice, yet it is cleared away with the others, as
    // the count for the batch shows.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM OE WHERE NUMBER = 'EMPTY001'")).toInt(), 0) << "no invoice of nothing";
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBtchDtOE WHERE Batch = :B"), {{s("B"), batch}}).toInt(), 0);
}

} // namespace
} // namespace zarn::ap::wocheck
