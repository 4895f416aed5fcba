// The bulk inactivation tools on the demo shop: what the loader and the
// workers list against the cut-off date, Cancel, OK with ticked and
// unticked rows, and the window closing by itself when nothing is left.

#include "../../tests/ADFixture.h"

#include "zarn/ad/BulkInactive.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

using namespace zarn;
using namespace zarn::ad;
using zarn::ui::ScopedScriptedPrompter;

namespace bulkinactivetest {

// Shorthand for the literals below. The bytes are read as Latin-1, so keep non-ASCII text out of
// them.
QString s(const char *t) { return QLatin1String(t); }

// A fixed day, so the outcome does not depend on when the tests run. The documents and samples the
// tests insert are dated relative to it, on, before or after the limit.
const QDate kCutOff(2024, 6, 30);

// The tests add their own idle customers and vendors to the demo shop, run the search through
// run() and look for their own numbers in the grid. The demo data may add rows of its own, so most
// checks ask whether a number is contained, not what the whole list is.
class BulkInactive : public adtest::ADFixture {
protected:
    BulkInactive() : ADFixture(test::ShopDataset::Kind::Shop) {}
    // The row is written straight into CUST, past the editor's rules, so `id` must come already
    // padded to six, as in "  B001".
    void customer(const QString &id, bool inactive = false)
    {
        con().execute(s("INSERT INTO CUST (ID, COMPANY, TERMS, InActive) VALUES (:I, 'Idle Co', 'Cash', :N)"),
                      {{s("I"), id}, {s("N"), inactive}});
    }
    // The document is a posted invoice. An unposted one would also date the customer, but would
    // then make its inactivation check refuse with 6550.
    void document(const QString &cust, const QString &number, const QDate &date)
    {
        con().execute(s("INSERT INTO OE (ID, TYPE, NUMBER, [DATE], POSTED) VALUES (:C, 'I', :N, :D, TRUE)"),
                      {{s("C"), cust}, {s("N"), number}, {s("D"), date}});
    }
    void vendor(const QString &id)
    {
        con().execute(s("INSERT INTO VEND (ID, COMPANY, DISCIPLINE, CONTRACTOR) VALUES (:I, 'Idle Vend', 'Installer', "
                        "FALSE)"),
                      {{s("I"), id}});
    }
    // The window after a run with the cut-off date typed in.
    std::unique_ptr<TfrmBulkInactive> run(TfrmBulkInactive::Kind kind, bool cancelAtOnce = false)
    {
        auto w = std::make_unique<TfrmBulkInactive>(kind, dm->MainCon());
        // The box is filled in the locale's short format, with a two-digit year widened:
        // "dd/MM/yy" becomes "dd/MM/yyyy", so the century is not left open. A format that already
        // has "yyyy" must be skipped, as the replace would double it to eight letters.
        QString f = QLocale().dateFormat(QLocale::ShortFormat);
        if (!f.contains(s("yyyy")))
            f.replace(s("yy"), s("yyyy"));
        w->edtDate->setText(QLocale().toString(kCutOff, f));
        w->bbnGetClick();
        if (cancelAtOnce)
            w->CancelRun();
        // The search goes on after bbnGetClick returns, so the grid may be read only once the wait
        // has succeeded. This holds for a cancelled run too.
        EXPECT_TRUE(w->WaitForRun(60000));
        return w;
    }
    // Gives the numbers as the grid holds them, leading blanks included, so they compare directly
    // with keys such as "  B001".
    static QStringList listed(const TfrmBulkInactive &w)
    {
        QStringList ids;
        for (int r = 0; r < w.dbgResult->rowCount(); ++r)
            ids << w.dbgResult->item(r, 0)->text();
        return ids;
    }
    // A table name cannot be bound, so it is put into the text; the number is bound as usual.
    bool inactive(const char *table, const QString &id)
    {
        return con().scalar(QStringLiteral("SELECT InActive FROM %1 WHERE ID = :I").arg(QLatin1String(table)),
                            {{s("I"), id}})
            .toBool();
    }
};

TEST_F(BulkInactive, CustomersAreListedByTheirLastDocumentOrLentSampleAgainstTheCutOff)
{
    // The five cases: B001 has a document on the cut-off day itself and counts as idle; B002's is
    // one day later; B003 has no document but a sample lent and returned before the day; B004 has
    // no business at all to date it by; B005 is old enough but inactive already.
    customer(s("  B001"));
    document(s("  B001"), s("  TB0001"), kCutOff);
    customer(s("  B002"));
    document(s("  B002"), s("  TB0002"), kCutOff.addDays(1));
    customer(s("  B003"));
    con().execute(s("INSERT INTO SampleIO (ID, Item, DateOut, DateReturn, Lost) VALUES ('  B003', 'S1', :D, :R, FALSE)"),
                  {{s("D"), kCutOff.addDays(-10)}, {s("R"), kCutOff.addDays(-5)}});
    customer(s("  B004"));
    customer(s("  B005"), true);
    document(s("  B005"), s("  TB0005"), kCutOff.addDays(-100));
    const auto w = run(TfrmBulkInactive::Kind::Customers);
    const QStringList ids = listed(*w);
    struct Case {
        const char *id;
        bool listed;
    } cases[] = {{"  B001", true}, {"  B002", false}, {"  B003", true}, {"  B004", false}, {"  B005", false}};
    for (const Case &c : cases)
        EXPECT_EQ(ids.contains(QLatin1String(c.id)), c.listed) << c.id;
    // Listed ticked, with the company.
    const int row = int(ids.indexOf(s("  B001")));
    ASSERT_GE(row, 0);
    EXPECT_EQ(w->dbgResult->item(row, 1)->text(), s("Idle Co"));
    EXPECT_EQ(w->dbgResult->item(row, 2)->checkState(), Qt::Checked);
    // Rows start ticked, those from the demo data included, so the count equals the whole list.
    EXPECT_EQ(w->TickedCount(), ids.size());
}

TEST_F(BulkInactive, AVendorIsJudgedByItsOrderLineDateDespiteALaterPurchaseOrder)
{
    vendor(s("  V801"));
    // The order line below carries no date. It gets one through this invoice header, which shares
    // its TYPE and NUMBER; the customer on it does not matter here.
    document(s("  1002"), s("  TV0001"), kCutOff.addDays(-30));
    con().execute(s("INSERT INTO OEDet (TYPE, NUMBER, RECORDNO, PARENTVEND) VALUES ('I', '  TV0001', 1, '  V801')"));
    con().execute(s("INSERT INTO IP (ID, NUMBER, [DATE], APDOCKET, CANCELED) VALUES ('  V801', 'P8011', :D, TRUE, FALSE)"),
                  {{s("D"), kCutOff.addDays(30)}});
    // V802 and V803 have no order lines, so their purchase order date decides: 30 days after the
    // cut-off keeps V802 off the list, 30 days before puts V803 on it. V801 has the same late
    // purchase order as V802 and is still listed, because of its older order line.
    vendor(s("  V802"));
    con().execute(s("INSERT INTO IP (ID, NUMBER, [DATE], APDOCKET, CANCELED) VALUES ('  V802', 'P8021', :D, TRUE, FALSE)"),
                  {{s("D"), kCutOff.addDays(30)}});
    vendor(s("  V803"));
    con().execute(s("INSERT INTO IP (ID, NUMBER, [DATE], APDOCKET, CANCELED) VALUES ('  V803', 'P8031', :D, TRUE, FALSE)"),
                  {{s("D"), kCutOff.addDays(-30)}});
    const auto w = run(TfrmBulkInactive::Kind::Vendors);
    const QStringList ids = listed(*w);
    EXPECT_TRUE(ids.contains(s("  V801")));
    EXPECT_FALSE(ids.contains(s("  V802")));
    EXPECT_TRUE(ids.contains(s("  V803")));
    // OK on the first alone makes it inactive; the other stays listed.
    w->SetAllTicks(false);
    w->ToggleTick(int(ids.indexOf(s("  V801"))));
    {
        // The prompter answers the questions asked while it lives, in order, and records them. Its
        // own block ends that before the next step.
        ScopedScriptedPrompter answers({s("yes")});
        w->bbnOKClick();
        EXPECT_EQ(answers->records().value(0).text, FormatZarnMessage(8471, QList<int>{155}, {}));
    }
    EXPECT_TRUE(inactive("VEND", s("  V801")));
    EXPECT_FALSE(inactive("VEND", s("  V803")));
    EXPECT_TRUE(listed(*w).contains(s("  V803")));
}

TEST_F(BulkInactive, OKMakesTheTickedRowsInactiveKeepsTheUntickedListedAndClosesWhenNoneAreLeft)
{
    for (const char *id : {"  B101", "  B102"}) {
        customer(QLatin1String(id));
        document(QLatin1String(id), QStringLiteral("  T%1").arg(QLatin1String(id).trimmed()), kCutOff.addDays(-1));
    }
    const auto w = run(TfrmBulkInactive::Kind::Customers);
    QStringList ids = listed(*w);
    ASSERT_TRUE(ids.contains(s("  B101")) && ids.contains(s("  B102")));
    w->SetAllTicks(false);
    // OK follows the ticks: off with none, on again with the first.
    EXPECT_FALSE(w->bbnOK->isEnabled());
    w->ToggleTick(int(ids.indexOf(s("  B101"))));
    EXPECT_TRUE(w->bbnOK->isEnabled());
    {
        ScopedScriptedPrompter answers({s("yes")});
        w->bbnOKClick();
        EXPECT_EQ(answers->records().value(0).number, 8471);
    }
    EXPECT_TRUE(inactive("CUST", s("  B101")));
    EXPECT_FALSE(inactive("CUST", s("  B102")));
    ids = listed(*w);
    EXPECT_FALSE(ids.contains(s("  B101")));
    EXPECT_TRUE(ids.contains(s("  B102")));
    // With B102 still in the grid the window must not have been accepted; a dialog's result stays
    // Rejected until it is.
    EXPECT_EQ(w->result(), int(QDialog::Rejected));
    // A listed customer that took business since is checked again and stays.
    con().execute(s("INSERT INTO OE (ID, TYPE, NUMBER, POSTED) VALUES ('  B102', 'O', '  TB1020', FALSE)"));
    // The unposted order just added leaves B102 in the grid, since the list is not read again. OK
    // has to repeat the inactivation check for each row, and that check now refuses this one.
    w->SetAllTicks(true);
    {
        ScopedScriptedPrompter answers({s("yes")});
        w->bbnOKClick();
    }
    EXPECT_FALSE(inactive("CUST", s("  B102")));
    EXPECT_TRUE(listed(*w).contains(s("  B102")));
    // Everything left made inactive: the window closes as confirmed.
    con().execute(s("DELETE FROM OE WHERE NUMBER = '  TB1020'"));
    // With the order gone, B102 has just its old posted invoice and passes. Ticking all takes in
    // the remaining demo rows too, which is why the grid can become empty.
    w->SetAllTicks(true);
    {
        ScopedScriptedPrompter answers({s("yes")});
        w->bbnOKClick();
    }
    EXPECT_EQ(w->dbgResult->rowCount(), 0);
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
}

TEST_F(BulkInactive, CancelListsWhatWasFoundAndClosingDuringARunStopsTheThreads)
{
    customer(s("  B201"));
    document(s("  B201"), s("  TB2010"), kCutOff.addDays(-1));
    const auto full = run(TfrmBulkInactive::Kind::Customers);
    const QStringList all = listed(*full);
    const auto cancelled = run(TfrmBulkInactive::Kind::Customers, true);
    EXPECT_FALSE(cancelled->Running());
    // How far a cancelled run gets depends on timing, so the test asks only that each row it lists
    // is also in the full result; an empty list passes.
    for (const QString &id : listed(*cancelled))
        EXPECT_TRUE(all.contains(id)) << qPrintable(id);
    EXPECT_TRUE(cancelled->bbnGet->isEnabled());
    // Get again after the cancel finds everything.
    cancelled->bbnGetClick();
    ASSERT_TRUE(cancelled->WaitForRun(60000));
    // Comparing the lists compares their order too, so a second run must list the rows in the same
    // sequence.
    EXPECT_EQ(listed(*cancelled), all);

    TfrmBulkInactive closing(TfrmBulkInactive::Kind::Customers, dm->MainCon());
    closing.edtDate->setText(full->edtDate->text());
    closing.bbnGetClick();
    EXPECT_TRUE(closing.Running());
    // Running() is asked straight after close(), so closing has to end the run before it returns,
    // not merely request it.
    closing.close();
    EXPECT_FALSE(closing.Running());
}

TEST_F(BulkInactive, ACutOffThatIsNoDateIsRefusedWhenLeftAndGetIsOffWhileItIsBlank)
{
    TfrmBulkInactive w(TfrmBulkInactive::Kind::Customers, dm->MainCon());
    EXPECT_TRUE(w.bbnGet->isEnabled());
    w.edtDate->setText(s("not a date"));
    {
        ScopedScriptedPrompter answers({s("ok")});
        // Setting text from code does not emit editingFinished, so the test emits it to act as the
        // user leaving the box.
        emit w.edtDate->editingFinished();
        ASSERT_EQ(answers->records().size(), 1);
        EXPECT_EQ(answers->records()[0].number, 6023);
    }
    // No editingFinished follows here: the buttons must react to the change of text itself.
    w.edtDate->clear();
    EXPECT_FALSE(w.bbnGet->isEnabled());
    EXPECT_FALSE(w.bbnOK->isEnabled());
}

} // namespace bulkinactivetest
