// A posted document keeps its completion, prices and lines whoever asks the
// engine to change them: a module that read the document before another
// program posted it is refused inside its unit of work, against the stored
// flag; one that opens it posted is refused before any question. Either way
// the user is told why and nothing stored changes.

#include "EngineFixture.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/orders/OrderDialogs.h"

#include <functional>
#include <tuple>

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

// What a change of the invoice could move: its lines, completion and totals,
// the stock item's on hand and issue rows, the customer's work in progress.
struct Stored {
    QStringList lines;
    QString header;
    double onHand = 0, issued = 0;
    int issueRows = 0;
    QString wip;
    bool operator==(const Stored &o) const
    {
        return std::tie(lines, header, onHand, issued, issueRows, wip)
            == std::tie(o.lines, o.header, o.onHand, o.issued, o.issueRows, o.wip);
    }
};

std::ostream &operator<<(std::ostream &os, const Stored &s)
{
    return os << s.header.toStdString() << " | " << s.lines.join(QLatin1Char(';')).toStdString() << " | on hand " << s.onHand
              << ", issued " << s.issued << " in " << s.issueRows << ", WIP " << s.wip.toStdString();
}

struct Change {
    const char *name;
    std::function<void(TdmNewInv &dm)> run;
};

class PostedDocumentTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setSys(QStringLiteral("INVVALUE"), 0);
        exec(QStringLiteral("UPDATE CUST SET AUTOCOMP = FALSE"));
        // A completed invoice: stock issued from the layers, and labour.
        newDocument(dtInvoice, cust("TBUS"));
        addLine(QStringLiteral("TSTK"), 3);
        addLine(QStringLiteral("TLAB"), 2, QStringLiteral("40"));
        dm->CompleteDocument(true);
        dm->SaveHeader();
        invoice = number();
        dm.reset();
        other = db::Connection::open(path);
    }
    // Another program posts the invoice (or takes the mark back).
    void markPosted(bool posted)
    {
        other->execute(QStringLiteral("UPDATE OE SET POSTED = :P WHERE NUMBER = :N AND TYPE = 'I'"),
                       {{QStringLiteral("P"), posted}, {QStringLiteral("N"), invoice}});
    }
    void open()
    {
        makeModules();
        editor.docType = dtInvoice;
        ASSERT_TRUE(dm->OpenDocument(invoice, dtInvoice));
    }
    Stored stored()
    {
        Stored s;
        const db::Params n{{QStringLiteral("N"), invoice}};
        db::Query q(other, QStringLiteral("SELECT RecordNo, Item, QtyShip, Price, Extend, Cost FROM OEDet "
                                          "WHERE Number = :N AND Type = 'I' ORDER BY RecordNo"));
        q.setParam(QStringLiteral("N"), invoice);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (const auto &f : q.fields())
                row << f->asString().trimmed();
            s.lines << row.join(QLatin1Char(','));
        }
        const QVariantList h = other->row(
            QStringLiteral("SELECT COMPLETE, POSTED, SUBTOTAL, FEDTAX, COST FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), n);
        for (const QVariant &v : h)
            s.header += v.toString() + QLatin1Char(',');
        const db::Params i{{QStringLiteral("I"), item("TSTK")}};
        s.onHand = other->scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), i).toDouble();
        s.issued = other->scalar(QStringLiteral("SELECT SUM(QTY) FROM IssuedStock WHERE ITEM = :I"), i).toDouble();
        s.issueRows = other->scalar(QStringLiteral("SELECT COUNT(*) FROM IssuedStock WHERE ITEM = :I"), i).toInt();
        s.wip = other->scalar(QStringLiteral("SELECT WIP FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), cust("TBUS")}})
                    .toString();
        return s;
    }
    // The labour line, current.
    void onLabour()
    {
        ASSERT_TRUE(dm->qryOEDet_.locate(QStringLiteral("Item"), {item("TLAB")}));
    }
    // Runs the change, answering Yes to what it asks; the number refused.
    int refusal(const Change &c, QString *message)
    {
        prompts.reset();
        prompts = std::make_unique<ui::ScopedScriptedPrompter>(QStringList{QStringLiteral("yes"), QStringLiteral("yes")});
        try {
            c.run(*dm);
        } catch (const EZarnException &e) {
            *message = e.message();
            return e.number();
        }
        return 0;
    }

    QString invoice;
    db::ConnectionPtr other;
};

TEST_F(PostedDocumentTest, EveryChangeOfAPostedInvoiceIsRefusedWithAMessageAndNothingStoredMoves)
{
    OrderDialogAnswers().splitQty = [](Money, Money) { return Money(1); };
    const Change changes[] = {
        {"un-complete", [](TdmNewInv &dm) { dm.CompleteDocument(false); }},
        {"complete again", [](TdmNewInv &dm) { dm.CompleteDocument(true); }},
        {"re-price to a total",
         [](TdmNewInv &dm) {
             if (dm.tblOE_.state() == db::DataSetState::Browse)
                 dm.EditHeader();
             dm.RepriceToTotal(Money(200), Money(100));
         }},
        {"add a line",
         [](TdmNewInv &dm) {
             dm.AppendLine();
             dm.SetLineItem(QStringLiteral("TLAB"));
             dm.qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(1);
             dm.PostLine();
         }},
        {"change a line's quantity",
         [this](TdmNewInv &dm) {
             onLabour();
             dm.qryOEDet_.edit();
             dm.qryOEDet_[QStringLiteral("QtyShip")].setText(QStringLiteral("5"));
             dm.PostLine();
         }},
        {"delete a line",
         [this](TdmNewInv &dm) {
             onLabour();
             dm.DeleteLine();
         }},
        {"delete chosen lines",
         [this](TdmNewInv &dm) {
             onLabour();
             dm.DeleteChosenLines({dm.qryOEDet_[QStringLiteral("RecordNo")].asFloat()});
         }},
        {"split a line",
         [this](TdmNewInv &dm) {
             onLabour();
             dm.SplitLine();
         }},
    };
    for (const bool openedBeforePosting : {true, false}) {
        for (const Change &c : changes) {
            SCOPED_TRACE(std::string(c.name) + (openedBeforePosting ? ", opened before it was posted" : ", opened posted"));
            markPosted(false);
            if (openedBeforePosting) {
                // As on a user's screen while the posting ran: the header in edit.
                open();
                dm->EditHeader();
                markPosted(true);
            } else {
                markPosted(true);
                open();
            }
            const Stored before = stored();
            QString message;
            EXPECT_EQ(refusal(c, &message), 16040);
            EXPECT_EQ(message, QStringLiteral("This Invoice has been posted: its lines, prices and completion can no longer be "
                                              "changed."));
            EXPECT_EQ(stored(), before);
            dm.reset();
        }
    }
}

// The posting's mark lands between the completion's questions and its unit:
// the unit reads the stored flag, not the one the module read.
TEST_F(PostedDocumentTest, AnUncompletionWhoseDocumentIsPostedAfterItsChecksIsRefusedInItsUnit)
{
    open();
    dm->EditHeader();
    const Stored before = stored();
    dm->onCompletionChecked = [&] { markPosted(true); };
    bool wrote = false;
    dm->onCompletionWrites = [&] { wrote = true; };
    EXPECT_EQ(raised([&] { dm->CompleteDocument(false); }), 16040);
    EXPECT_FALSE(wrote);
    Stored expected = before;
    expected.header = stored().header; // the posting's own mark
    EXPECT_EQ(stored(), expected);
    EXPECT_TRUE(dm->tblOE_[QStringLiteral("COMPLETE")].asBoolean());
}

// The completion set on the header and saved, without CompleteDocument:
// refused for a posted invoice too.
TEST_F(PostedDocumentTest, AHeaderSaveThatWouldUncompleteAPostedInvoiceIsRefused)
{
    open();
    dm->EditHeader();
    markPosted(true);
    const Stored before = stored();
    dm->tblOE_[QStringLiteral("COMPLETE")].setAsBoolean(false);
    EXPECT_EQ(raised([&] { dm->SaveHeader(); }), 16040);
    EXPECT_EQ(stored(), before);
}

// What the header itself may still take (a delivery note) saves while the
// invoice is posted meanwhile, and leaves the customer's work in progress as
// the posting left it.
TEST_F(PostedDocumentTest, AHeaderSavedAfterThePostingKeepsTheWorkInProgressThePostingLeft)
{
    open();
    dm->EditHeader();
    markPosted(true);
    const Stored before = stored();
    dm->tblOE_[QStringLiteral("SHIPTO5")].setAsString(QStringLiteral("Leave at the back door"));
    EXPECT_EQ(raised([&] { dm->SaveHeader(); }), 0);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SHIPTO5 FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), {{QStringLiteral("N"), invoice}})
                  .toString(),
              QStringLiteral("Leave at the back door"));
}

} // namespace
