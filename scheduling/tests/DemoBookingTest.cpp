// The booking windows on the demo shop the dataset command makes.
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/scheduling/Booking.h"
#include "zarn/scheduling/BookingMove.h"
#include "zarn/scheduling/BookingSearch.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace zarn::scheduling::test {
namespace {

// The contractor ID is padded to six characters and the document number to eight, as they are
// stored.
const QString demoBookingLayer = QStringLiteral("  2006");
const QString demoDocument = QStringLiteral("    7101");

class DemoBookingTest : public ::testing::Test {
protected:
    // The bookings listed are those of the current contractor, so the layer is located before
    // booking LB0001.
    void SetUp() override
    {
        sys = TdmSys::Create(shop.path());
        con = shop.connect();
        // The signed-in user outlasts the fixture, so TearDown clears it again for the tests that
        // follow.
        SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
        form = std::make_unique<TfrmEditVendDat>();
        ASSERT_TRUE(form->LocateContractor(demoBookingLayer));
        form->tblBooking().refresh();
        ASSERT_TRUE(form->tblBooking().locate(QStringLiteral("ID"), {QStringLiteral("LB0001")}));
    }
    void TearDown() override
    {
        // The form goes first, while the shop, the system data and the connection still exist.
        form.reset();
        SetCurrentModuleUser({});
    }
    // The shop is the first member, so it is made before the others and destroyed after them.
    zarn::test::ShopDataset shop;
    std::unique_ptr<TdmSys> sys;
    db::ConnectionPtr con;
    std::unique_ptr<TfrmEditVendDat> form;
};

TEST_F(DemoBookingTest, TheDemoLayersBookingTicksItsLaidLinesAndCannotBeConfirmedWithoutStock)
{
    const std::optional<TBooking> b = form->ReadBooking(QStringLiteral("LB0001"));
    ASSERT_TRUE(b);
    // The answers are used in order: "yes" to the question that Confirm asks, then "ok" to the
    // refusal checked below.
    ui::ScopedScriptedPrompter prompts({QStringLiteral("yes"), QStringLiteral("ok")});
    TfrmBooking dlg(BookingMode::Edit, b->StartTime, b->FinishTime, b->BegDate, b->EndDate, b->CustID, b->ID, QString(),
                    QString(), false, true, *form);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Edit Booking Order # : 7101"));
    ASSERT_EQ(dlg.lines().size(), 3u);
    EXPECT_TRUE(dlg.isTicked(1));
    EXPECT_TRUE(dlg.isTicked(2));
    EXPECT_FALSE(dlg.isTicked(3));
    EXPECT_FALSE(dlg.StockFlag()) << "the carpet is an inventory product";
    dlg.bbnConfirm->click();
    ASSERT_EQ(prompts->records().size(), 2);
    EXPECT_EQ(prompts->records().at(1).text, QStringLiteral("There is no stock assigned for this Order, it cannot be confirmed."));
    // The measurer's booking of the same order is listed when another is
    // added for it.
    dlg.toggleLine(2);
    // toggleLine counts from zero where isTicked goes by record number, so the 2 above ticks the
    // line with record number 3. OK then writes the layer into that line.
    dlg.bbnOK->click();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT ParentVend FROM OEDet WHERE Number = :N AND RecordNo = 3"),
                          {{QStringLiteral("N"), demoDocument}})
                  .toString(),
              demoBookingLayer);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Cost FROM OEDet WHERE Number = :N AND RecordNo = 2"),
                          {{QStringLiteral("N"), demoDocument}})
                  .toDouble(),
              13.0)
        << "the layer's cost letter B";
}

TEST_F(DemoBookingTest, TheDemoHistoryHoldsTheDeletedBookingAndTheFindListsTheLayersBooking)
{
    ui::ScopedScriptedPrompter prompts;
    // The history window has its rows as soon as it is made. The search window further down needs
    // its text set and then a call of Quick.
    TfrmFindBooking history(true);
    bool deleted = false;
    // Only LH0001 is looked for, so other rows in the history do not matter.
    for (const TFoundBooking &f : history.Found())
        deleted = deleted || (f.ID == QStringLiteral("LH0001") && f.Deleted);
    EXPECT_TRUE(deleted);
    TfrmFindBooking find(false);
    // The number is typed without its leading blanks, yet it must find the padded document number.
    find.edDoc->setText(QStringLiteral("7101"));
    find.Quick();
    EXPECT_EQ(find.Found().size(), 2u) << "the layer's and the measurer's";
}

TEST_F(DemoBookingTest, TheDemoLayersBookingMovesADayWithItsLines)
{
    const std::optional<TBooking> b = form->ReadBooking(QStringLiteral("LB0001"));
    ui::ScopedScriptedPrompter prompts;
    TfrmMoveBooking dlg(demoBookingLayer, {}, *form, b->StartTime, b->BegDate, b->EndDate);
    dlg.show();
    // One click moves the booking on by one day; the expected lay date below is therefore the old
    // first day plus one.
    dlg.spFowardDay->click();
    // A click on a disabled button does nothing in Qt, so this is checked before OK is pressed.
    ASSERT_TRUE(dlg.bbnOK->isEnabled());
    dlg.bbnOK->click();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    // Both lines of the layer must have moved with the booking. The order's third line is not this
    // layer's and is not counted.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND LayDate = :D"),
                          {{QStringLiteral("N"), demoDocument}, {QStringLiteral("D"), b->BegDate.addDays(1)}})
                  .toInt(),
              2);
}

} // namespace
} // namespace zarn::scheduling::test
