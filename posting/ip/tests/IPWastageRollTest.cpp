// Posting the stock wastage of a posted invoice and changing the roll of a
// posted invoice line, on the demo shop.
#include "IPPostingFixture.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/Posting.h"
#include "zarn/base/TblSys.h"
#include "DemoIPPosting.h"

#include <QLabel>
#include <QLineEdit>

namespace zarn::posting::iptest {
namespace {

// Drives wastage posting and roll changes through scripted prompts, then checks the stock, invoice
// lines, layers and cuts that are left in the database. A typical test inserts a finished one-line
// invoice with invoice(), notes the stock, runs post() or change(), and compares the stock again.
// The answers must be listed in the order in which the prompts appear, so a helper has to know
// beforehand which prompts a run will raise. Both helpers leave the prompts they met in records,
// which the next run overwrites. The dialog tests need no invoice and work on the quantity form
// alone.
class IPWastage : public IPPostingFixture {
public:
    // A posted invoice (or another document type) of one line.
    void invoice(const QString &n, const QString &it, double shipped, double cost, const QVariant &taken, const QVariant &back,
                 const QString &type = QStringLiteral("I"))
    {
        // The header goes in already posted and complete, with StockReturned still false, which is
        // the state a wastage run starts from. The rows are written directly, without a posting
        // run, so inserting the invoice moves no stock by itself.
        exec(QStringLiteral("INSERT INTO OE (NUMBER, \"TYPE\", ID, SALESMAN, COSTCENTER, \"DATE\", POSTED, COMPLETE, StockReturned) "
                            "VALUES (:N, :T, '  1005', 'Hemi Walker', '01', :D, TRUE, TRUE, FALSE)"),
             {{"N", n}, {"T", type}, {"D", day}});
        // The single line gets RECORDNO 1, which cut() and the roll change checks rely on. One
        // cost fills both COST and SALESCOST. ActualTaken and ActualReturned, set against QTYSHIP,
        // decide the wastage.
        exec(QStringLiteral("INSERT INTO OEDet (NUMBER, \"TYPE\", ITEM, \"DESC\", QTYSHIP, COST, SALESCOST, RECORDNO, LISTORDER, "
                            "ActualTaken, ActualReturned, TAXABLE, TaxableBuy) VALUES (:N, :T, :I, 'Job line', :Q, :C, :C, 1, 1, :A, :R, "
                            "'S', 'S')"),
             {{"N", n}, {"T", type}, {"I", it}, {"Q", shipped}, {"C", m(cost)}, {"A", taken}, {"R", back}});
    }
    // The confirmation, the invoice number of the costing-only invoice when
    // there is one (the shop types its invoice numbers: the counter's is
    // taken), the closing message.
    bool post(const QString &n, const QString &type = QStringLiteral("I"), bool costing = true)
    {
        QStringList answers{QStringLiteral("yes")};
        // The extra answer belongs only to runs that make a costing-only invoice. Pass false when
        // taken minus shipped minus returned is zero, since the number prompt does not come up
        // then.
        if (costing)
            answers << QStringLiteral("cancel");
        answers << QStringLiteral("ok");
        ui::ScopedScriptedPrompter script(answers);
        const bool r = IPStockWastageEntry(QStringLiteral("ADMIN"), ds.path(), n, type, &newForm(), con);
        // Copied while the script is still in scope, so that tests can look at the prompts after
        // it has ended.
        records = script->records();
        return r;
    }
    bool returned(const QString &n, const QString &type = QStringLiteral("I"))
    {
        // A null flag counts as not returned.
        return value(QStringLiteral("SELECT COALESCE(StockReturned, FALSE) FROM OE WHERE NUMBER = :N AND \"TYPE\" = :T"),
                     {{"N", n}, {"T", type}})
            .toBool();
    }
    // The costing-only invoice's lines made for the item: quantity each.
    QList<double> costing(const QString &it)
    {
        // The query has no invoice number to go by, so it finds costing lines by item and status.
        // The null ActualTaken keeps out the job line itself, for which the tests here give a
        // taken quantity. RECORDNO order matters because callers compare the list as it stands,
        // for example 5 before 1.
        db::Query q(con, QStringLiteral("SELECT QtyShip FROM OEDet WHERE ITEM = :I AND POSTATUS = 'Z' AND \"TYPE\" = 'I' AND "
                                        "\"DESC\" = 'Job line' AND ActualTaken IS NULL ORDER BY RECORDNO"));
        q.setParam(QStringLiteral("I"), it);
        q.open();
        QList<double> out;
        for (; !q.eof(); q.next())
            out << q[QStringLiteral("QtyShip")].asFloat();
        return out;
    }
    QList<ui::PromptRecord> records;
    std::unique_ptr<zarn::TdmSys> sys = zarn::TdmSys::Create(ds.path());
};

TEST_F(IPWastage, WhatTheWastageOfAJobLinePostsTable)
{
    struct Case {
        const char *name;
        const char *item;
        double shipped, taken, back;
        QList<double> layers;    // before, of a stock item
        double stockChange;
        QList<double> costing;   // quantities of the costing lines
        QList<double> layersAfter;
    };
    // Wastage is taken minus shipped minus returned, and stock changes by its negative. The roll
    // gives 12 - 10 - 1 = 1, so stock falls by 1. The second case gives 10 - 10 - 2 = -2: stock
    // rises by 2, as a new layer of 2 beside the 20. The third gives 6, which uses up the layer of
    // 5 and takes 1 from the layer of 2, making one costing line per layer touched.
    const Case cases[] = {
        {"a roll: 10 shipped, 12 taken, 1 back", "R-TASMAN-01", 10, 12, 1, {}, -1, {1}, {}},
        {"a stock item: 10 shipped and taken, 2 back", "TRACK-ALU", 10, 10, 2, {20}, 2, {-2}, {20, 2}},
        {"a stock item over two layers, newest first", "TRACK-ALU", 10, 16, 0, {2, 5}, -6, {5, 1}, {1}},
        {"no wastage", "R-TASMAN-01", 10, 10, 0, {}, 0, {}, {}},
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString it = item(c.item);
        if (!c.layers.isEmpty())
            layers(it, c.layers);
        // Read after the layers are set up, so that their quantities are not counted as part of
        // the wastage.
        const double before = onHand(it);
        // A fresh number for each case, padded on the left to the eight characters that the
        // literal invoice numbers in the other tests also have.
        const QString n = RightJustify(QStringLiteral("W%1").arg(++i), 8);
        invoice(n, it, c.shipped, 10.0, c.taken, c.back);
        ASSERT_TRUE(post(n, QStringLiteral("I"), !c.costing.isEmpty())) << errors().toStdString();
        // The flag is set even when there was no wastage to post, as the last case shows.
        EXPECT_TRUE(returned(n));
        EXPECT_DOUBLE_EQ(onHand(it), before + c.stockChange);
        EXPECT_EQ(costing(it), c.costing);
        if (!c.layers.isEmpty()) {
            // Both lists are sorted because only the remaining quantities matter here, not the
            // order in which the layers are read.
            QList<double> after = layerQtys(it);
            std::sort(after.begin(), after.end());
            QList<double> want = c.layersAfter;
            std::sort(want.begin(), want.end());
            EXPECT_EQ(after, want);
        }
        EXPECT_EQ(records.constLast().number, 5045);
        // Items repeat between cases and costing() searches by item. Without this, the third case
        // would also read the -2 left by the second, and the last would find the first one's 1
        // instead of nothing.
        exec(QStringLiteral("DELETE FROM OEDet WHERE ITEM = :I AND POSTATUS = 'Z' AND ActualTaken IS NULL"), {{"I", it}});
    }
}

TEST_F(IPWastage, ACreditNoteIsRefusedAndASecondRunOfOneInvoiceIsToo)
{
    // The quantities would give a wastage of 1 on an invoice, so the refusal comes from the
    // document type and not from having nothing to post.
    invoice(QStringLiteral("   W9001"), item("R-TASMAN-01"), 10, 10, 12, 1, QStringLiteral("C"));
    EXPECT_FALSE(post(QStringLiteral("   W9001"), QStringLiteral("C"), false));
    EXPECT_EQ(errors(), message(6332, {26, 7}));
    EXPECT_FALSE(returned(QStringLiteral("   W9001"), QStringLiteral("C")));

    invoice(QStringLiteral("   W9002"), item("R-TASMAN-01"), 10, 10, 12, 1);
    ASSERT_TRUE(post(QStringLiteral("   W9002")));
    // Taken after the first run, which has already moved the stock; the refused second run must
    // leave exactly this figure.
    const double after = onHand(item("R-TASMAN-01"));
    EXPECT_FALSE(post(QStringLiteral("   W9002"), QStringLiteral("I"), true));
    // The message shows the invoice number without its leading blanks.
    EXPECT_EQ(errors(), message(16026, {}, {QStringLiteral("Invoice"), QStringLiteral("W9002")}));
    EXPECT_DOUBLE_EQ(onHand(item("R-TASMAN-01")), after);
}

TEST_F(IPWastage, TheDemoJobPostsItsWastage)
{
    const tools::DemoIPPostingKeys keys = tools::FindDemoIPPosting(*sys);
    // Stops here if the demo job is not in the data, before an empty number is posted.
    ASSERT_FALSE(keys.invoice.isEmpty());
    // The job wastes two items by different amounts, one of them a fraction, so each is followed
    // separately.
    const double track = onHand(item("TRACK-ALU")), roll = onHand(item("R-ASPEN-01"));
    ASSERT_TRUE(post(keys.invoice)) << errors().toStdString();
    EXPECT_DOUBLE_EQ(onHand(item("TRACK-ALU")), track - 1);
    EXPECT_DOUBLE_EQ(onHand(item("R-ASPEN-01")), roll - 0.5);
    EXPECT_TRUE(returned(keys.invoice));
}

// ---- roll change ------------------------------------------------------------------------

class IPChangeRoll : public IPWastage {
public:
    bool change(const QString &n, const QString &newItem, const QStringList &answers)
    {
        ui::ScopedScriptedPrompter script(answers);
        const bool r = PostRollChange(n, QStringLiteral("I"), newItem, 0, 1, ds.path(), QStringLiteral("ADMIN"), &newForm(), con);
        records = script->records();
        return r;
    }
    void cut(const QString &n, const QString &it, double qty)
    {
        // PARENTREC 1 ties the cut to the line that invoice() writes. CUTID is fixed, so this
        // suits one cut per test.
        exec(QStringLiteral("INSERT INTO ItemCuts (\"TYPE\", NUMBER, ITEM, QUANTITY, CUTID, PARENTREC) VALUES ('I', :N, :I, :Q, 900, 1)"),
             {{"N", n}, {"I", it}, {"Q", qty}});
    }
};

TEST_F(IPChangeRoll, TheQuantityDialogProposesWhatCanMoveAndRefusesMore)
{
    struct Case {
        double onHand, assigned;
        const char *proposed;
        const char *typed;
        int refusal; // 0: accepted
    };
    // The proposal is the smaller of stock and assigned quantity: 10 for 10 and 12, 12 for 20 and
    // 12. Typing 11 is refused although 12 are assigned, because only 10 are on hand; typing
    // exactly the limit of 12 is accepted. Zero and text that is not a number each have their own
    // message.
    const Case cases[] = {{10, 12, "10.00", "11", 6016}, {20, 12, "12.00", "12", 0}, {10, 12, "10.00", "0", 6013},
                          {10, 12, "10.00", "x", 6097}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The form takes the assigned quantity first and the stock second, the reverse of the
        // order in Case.
        TfrmChangeProductQty dlg(Money::fromDouble(c.assigned), Money::fromDouble(c.onHand));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Assign Quantity"));
        EXPECT_EQ(dlg.edMove->text(), QLatin1String(c.proposed));
        dlg.edMove->setText(QLatin1String(c.typed));
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        // The check is called directly, so the form need not be shown or hold the focus.
        EXPECT_EQ(dlg.edMoveExit(), c.refusal == 0);
        if (c.refusal) {
            ASSERT_EQ(script->records().size(), 1);
            EXPECT_EQ(script->records()[0].number, c.refusal);
        }
        const QString dir = qEnvironmentVariable("ZARN_PNG_DIR");
        // A picture is saved only when the variable names a folder, and only for the one case with
        // refusal 6016. The proposed quantity is put back first so that the picture does not show
        // the refused entry.
        if (!dir.isEmpty() && c.refusal == 6016) {
            dlg.edMove->setText(QLatin1String(c.proposed));
            dlg.show();
            dlg.grab().save(QDir(dir).filePath(QStringLiteral("ip-assign-quantity.png")));
        }
    }
}

// Typed as a user would: too much, Enter, told once and the dialog stays;
// then a quantity that fits, Enter, and it is taken.
TEST_F(IPChangeRoll, EnterInTheQuantityChecksOnceAndTakesWhatFits)
{
    // Ctrl+A before each entry selects what is there, so that 11 replaces the proposal and 4 later
    // replaces the 11. The ok between them closes the refusal.
    ui::ScopedScriptedPrompter script({QStringLiteral("focus edMove"), QStringLiteral("key Ctrl+A"), QStringLiteral("type 11"),
                                       QStringLiteral("key Return"), QStringLiteral("ok"), QStringLiteral("key Ctrl+A"),
                                       QStringLiteral("type 4"), QStringLiteral("key Return")});
    Money qty;
    ASSERT_TRUE(AssignQuantity(qty, Money(12), Money(10)));
    EXPECT_EQ(qty, Money(4));
    // Counted rather than just looked for: a check that ran both for the key and for leaving the
    // field would tell the user twice.
    int told = 0;
    for (const ui::PromptRecord &r : script->records())
        told += r.number == 6016 ? 1 : 0;
    EXPECT_EQ(told, 1);
}

TEST_F(IPChangeRoll, MovingPartOfALineMakesANewLineThatOwnsTheNewCut)
{
    const QString old = item("R-TASMAN-01"), other = item("R-ASPEN-01");
    const QString n = QStringLiteral("   R7001");
    invoice(n, old, 10, 66.00, 10, 0);
    cut(n, old, 10);
    const double oldStock = onHand(old), newStock = onHand(other);
    // 4 of the 10 move to the Aspen roll: the quantity typed, then the period.
    ASSERT_TRUE(change(n, other, {QStringLiteral("focus edMove"), QStringLiteral("key Ctrl+A"), QStringLiteral("type 4"),
                                  QStringLiteral("do bbnOK"), QStringLiteral("ok")}))
        << errors().toStdString();
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT QTYSHIP FROM OEDet WHERE NUMBER = :N AND RECORDNO = 1"), {{"N", n}}), 6);
    EXPECT_EQ(value(QStringLiteral("SELECT ITEM FROM OEDet WHERE NUMBER = :N AND RECORDNO = 2"), {{"N", n}}).toString(), other);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT QTYSHIP FROM OEDet WHERE NUMBER = :N AND RECORDNO = 2"), {{"N", n}}), 4);
    // Each line its own cut: the new line the new roll's 4, the old the 6 left.
    EXPECT_EQ(value(QStringLiteral("SELECT ITEM FROM ItemCuts WHERE NUMBER = :N AND PARENTREC = 2"), {{"N", n}}).toString(), other);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT QUANTITY FROM ItemCuts WHERE NUMBER = :N AND PARENTREC = 2"), {{"N", n}}), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT ITEM FROM ItemCuts WHERE NUMBER = :N AND PARENTREC = 1"), {{"N", n}}).toString(), old);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT QUANTITY FROM ItemCuts WHERE NUMBER = :N AND PARENTREC = 1"), {{"N", n}}), 6);
    // No third cut may remain: the original 10 is split into 6 and 4, not kept beside them.
    EXPECT_EQ(count(QStringLiteral("ItemCuts"), QStringLiteral("NUMBER = :N"), {{"N", n}}), 2);
    // The old roll gets back only the 4 that moved, and the new roll gives up the same 4.
    EXPECT_DOUBLE_EQ(onHand(old), oldStock + 4);
    EXPECT_DOUBLE_EQ(onHand(other), newStock - 4);
}

TEST_F(IPChangeRoll, TheSameItemAtTheSameLocationIsRefused)
{
    const QString roll = item("R-TASMAN-01");
    const QString n = QStringLiteral("   R7002");
    invoice(n, roll, 10, 66.00, 10, 0);
    const double stock = onHand(roll);
    EXPECT_FALSE(change(n, roll, {QStringLiteral("ok"), QStringLiteral("ok")}));
    EXPECT_EQ(errors(), QStringLiteral("Old and New Items are the same."));
    EXPECT_DOUBLE_EQ(onHand(roll), stock);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT QTYSHIP FROM OEDet WHERE NUMBER = :N"), {{"N", n}}), 10);
}

// The two exports as a program calls them: for the ticket's user they post;
// for another name nothing is posted and the user is told whose ticket the
// program holds.
TEST_F(IPChangeRoll, TheWastageAndRollChangeExportsPostForTheTicketsUserOnly)
{
    const QString ticket = IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1));
    // The exports are given a user name but no ticket, so the ticket reaches them through the
    // environment. That is shared by the whole process, which is why the test removes it at the
    // end.
    qputenv(kLogonTicketVariable, ticket.toUtf8());
    const QString roll = item("R-TASMAN-01"), other = item("R-ASPEN-01");
    invoice(QStringLiteral("   W7101"), roll, 10, 66.00, 12, 1);
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        EXPECT_FALSE(CallPostingDocument(QStringLiteral("IPStockWastage"), QStringLiteral("SOMEONE"), ds.path(),
                                         QStringLiteral("   W7101"), QStringLiteral("I")));
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].text, message(16033, {}, {QStringLiteral("ADMIN"), QStringLiteral("SOMEONE")}));
        EXPECT_FALSE(returned(QStringLiteral("   W7101")));
    }
    {
        // Here 12 - 10 - 1 leaves a wastage of 1, so the invoice number prompt appears and needs
        // its cancel.
        ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("cancel"), QStringLiteral("ok")});
        EXPECT_TRUE(CallPostingDocument(QStringLiteral("IPStockWastage"), QStringLiteral("ADMIN"), ds.path(),
                                        QStringLiteral("   W7101"), QStringLiteral("I")));
        EXPECT_EQ(script->records().constLast().number, 5045);
        EXPECT_TRUE(returned(QStringLiteral("   W7101")));
    }
    // Read after the wastage run, so that only the roll change counts in the comparison below.
    const double stock = onHand(other);
    {
        // The whole line moves: the proposed quantity, the period offered.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("ok")});
        EXPECT_TRUE(CallPostingChangeRoll(QStringLiteral("ADMIN"), ds.path(), QStringLiteral("   W7101"), QStringLiteral("I"), other,
                                          1, 0));
    }
    // A whole move changes the item on the existing line, where a partial move adds a second line.
    EXPECT_EQ(value(QStringLiteral("SELECT ITEM FROM OEDet WHERE NUMBER = '   W7101' AND RECORDNO = 1")).toString(), other);
    // The new roll gives up the 10 shipped, not the 12 that were taken for the job.
    EXPECT_DOUBLE_EQ(onHand(other), stock - 10);
    qunsetenv(kLogonTicketVariable);
}

} // namespace
} // namespace zarn::posting::iptest
