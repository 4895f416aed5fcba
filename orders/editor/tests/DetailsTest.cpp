// The Details page of the document editor over the demo shop: its columns,
// keys, order moves, purchase-order mark, installer moves, line menu and
// margin views, and the multi-delete dialog.

#include "EngineFixture.h"
#include "TestFrame.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/ListItemPick.h"
#include "zarn/orders/NewInvPickerLink.h"
#include "zarn/orders/NewInvDetailsPage.h"
#include "zarn/orders/NewInvLineMenu.h"
#include "zarn/orders/NewInvLineRules.h"
#include "zarn/orders/NewInvMarginViews.h"
#include "zarn/orders/NewInvMultiDel.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataForm.h"

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

// Runs the Details page against stored documents and checks both what the page shows and what
// reaches the order lines. open creates a saved document with frame and page over it,
// numberedLines gives lines that are recognised by their quantity, and order reads those
// quantities back in list order, so a move shows as a changed sequence. Keys, actions and the line
// menu are called directly, while dialogs are answered by queued prompts or by functions placed in
// shared answer objects. Those must be set before the call that opens the dialog, and TearDown
// clears the editor's set.
class DetailsTest : public EngineTest {
protected:
    void TearDown() override
    {
        // The page goes before the frame. The frame is also its Qt parent and would delete it,
        // after which the unique_ptr would delete it a second time.
        page.reset();
        frame.reset();
        // The answers are shared between tests and hold lambdas that capture a test's locals by
        // reference, so they must not outlive the test.
        EditorDialogAnswers() = {};
        EngineTest::TearDown();
    }

    // A saved document of `kind` with the page over it.
    void open(TDocType kind)
    {
        // A customer whose invoices are not completed on saving.
        newDocument(kind, cust("TPRIV"));
        frame = std::make_unique<TestFrame>(*dm, kind);
        frame->page = TNewInvPageIndex::Details;
        page = std::make_unique<TNewInvDetailsPage>(*frame, frame.get());
        // DocumentOpened comes before PageEntered, so the page knows its document by the time it
        // is shown.
        page->DocumentOpened();
        page->PageEntered();
    }
    // Lines of TLAB with quantities 1..n, so a line is known by its quantity.
    void numberedLines(int n)
    {
        for (int i = 1; i <= n; ++i)
            addLine(item("TLAB"), i);
        // Tells the module the highest place now in use, which the newly added lines have raised.
        dm->SetMaxListOrder(dm->GetMaxListOrder());
    }
    // Some kinds count the shipped quantity and others the ordered one. The helpers go through
    // this name so that they find a line by the column its kind really fills.
    QString qtyField() const { return CountsQtyShip(editor.docType) ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder"); }
    // The quantities of the top-level lines in ListOrder.
    QList<int> order()
    {
        // Kit components are rows with a ParentRec; they are left out so that the list holds one
        // number for each line a user sees.
        db::Query q(sys->MainCon(), QStringLiteral("SELECT %1 FROM OEDet WHERE Number = :N AND Type = :T AND ParentRec IS NULL "
                                                   "ORDER BY ListOrder")
                                        .arg(qtyField()));
        q.setParam(QStringLiteral("N"), number());
        q.setParam(QStringLiteral("T"), dm->tblOE_[QStringLiteral("TYPE")].asString());
        q.open();
        QList<int> out;
        for (q.first(); !q.eof(); q.next())
            out << int(q.fields().front()->asFloat());
        return out;
    }
    void goToLine(int qty)
    {
        // A failed ASSERT ends only this helper, and the calling test carries on.
        ASSERT_TRUE(dm->qryOEDet_.locate(qtyField(), {double(qty)}));
    }
    bool enabled(const char *action)
    {
        // Actions take their enabled state from an update of the commands. It is forced here, or
        // the answer could belong to the line visited before.
        frame->FrameCommands().updateNow();
        return frame->FrameAction(QLatin1String(action))->isEnabled();
    }

    std::unique_ptr<TestFrame> frame;
    std::unique_ptr<TNewInvDetailsPage> page;
};

TEST_F(DetailsTest, ColumnsFollowTheDocumentKind)
{
    struct Case {
        TDocType kind;
        bool multiLoc;
        QStringList columns;
    };
    const QList<Case> cases{
        {dtQuote, true,
         {"Item", "ImIndex", "Desc", "DspUnitOfM", "QtyOrder", "Price", "ExtendCalc"}},
        {dtInvoice, true,
         {"Item", "ImIndex", "ShortName", "Desc", "POStatus", "DspUnitOfM", "ParentVend", "QtyShip", "Price",
          "ExtendCalc"}},
        {dtInvoice, false,
         {"Item", "ImIndex", "Desc", "POStatus", "DspUnitOfM", "ParentVend", "QtyShip", "Price", "ExtendCalc"}},
        {dtCreditNote, false, {"Item", "ImIndex", "Desc", "DspUnitOfM", "ParentVend", "QtyShip", "Price", "ExtendCalc"}},
    };
    // ShortName appears with several locations on the invoice but not on the quote. POStatus is
    // missing from the credit note and the quote, and the quote shows QtyOrder where the others
    // show QtyShip.
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        // The setting is written before the modules are made, so that the new ones start with it.
        setSys(QStringLiteral("MULTILOC"), c.multiLoc);
        makeModules();
        open(c.kind);
        EXPECT_EQ(page->LineColumns(), c.columns);
        // Page and frame refer to the current data module, so they are released before the next
        // round makes new modules.
        page.reset();
        frame.reset();
    }
}

TEST_F(DetailsTest, ANewDocumentsItemColumnHoldsTheLongestStoredItemWhole)
{
    // Fitted before any line exists, the column must still hold what a clerk
    // types into the first line.
    makeModules();
    open(dtQuote);
    const QString longest = sys->MainCon()
                                ->scalar(QStringLiteral("SELECT ITEM FROM ITEM ORDER BY LENGTH(TRIM(ITEM)) DESC, ITEM"))
                                .toString()
                                .trimmed();
    // Guards the comparison below: with short items only, almost any column width would pass.
    ASSERT_GE(longest.size(), 10);
    const int column = int(page->LineColumns().indexOf(QStringLiteral("Item")));
    ASSERT_GE(column, 0);
    // The text is measured in the grid's own font, in pixels, which is the unit of the column
    // width.
    EXPECT_GE(page->dbgOEDet->columnWidth(column), page->dbgOEDet->fontMetrics().horizontalAdvance(longest))
        << longest.toStdString();
}

TEST_F(DetailsTest, EnterWalksTheLineAndAKitLineGoesOnToTheNextLinesItem)
{
    open(dtInvoice);
    addLine(item("TLAB"), 1);
    addLine(item("TKIT"), 2);
    addLine(item("TKIT"), 3);
    goToLine(1);
    page->FocusLineColumn(QStringLiteral("Item"));
    // On a labour line Enter goes from the item to the quantity and then to the price. A kit line
    // skips the price and goes on to the next line's item, as the second half shows.
    page->GridKey(Qt::Key_Return);
    EXPECT_EQ(page->CurrentColumn(), QStringLiteral("QtyShip"));
    page->GridKey(Qt::Key_Return);
    EXPECT_EQ(page->CurrentColumn(), QStringLiteral("Price"));

    goToLine(2);
    page->FocusLineColumn(QStringLiteral("QtyShip"));
    page->GridKey(Qt::Key_Return);
    EXPECT_EQ(page->CurrentColumn(), QStringLiteral("Item"));
    // Quantity 3 proves that the row changed too, and not just the column.
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("QtyShip")].asFloat(), 3.0);

    // On the last line a new line is appended.
    page->FocusLineColumn(QStringLiteral("QtyShip"));
    page->GridKey(Qt::Key_Return);
    EXPECT_EQ(dm->qryOEDet_.state(), db::DataSetState::Insert);
    EXPECT_EQ(page->CurrentColumn(), QStringLiteral("Item"));
    // Left empty, Esc drops it; appended again and left empty, storing what
    // the page holds (OK, another page) drops it without a complaint.
    const qint64 lines = dm->qryOEDet_.recordCount();
    // A new line without an item is given up in two ways: Esc drops it at once, and PostPending
    // drops it where a filled line would be stored. The record count must be unchanged after both.
    EXPECT_TRUE(page->GridKey(Qt::Key_Escape));
    EXPECT_EQ(dm->qryOEDet_.state(), db::DataSetState::Browse);
    page->FocusLineColumn(QStringLiteral("QtyShip"));
    page->GridKey(Qt::Key_Return);
    ASSERT_EQ(dm->qryOEDet_.state(), db::DataSetState::Insert);
    page->PostPending();
    EXPECT_EQ(dm->qryOEDet_.state(), db::DataSetState::Browse);
    EXPECT_EQ(dm->qryOEDet_.recordCount(), lines);
}

TEST_F(DetailsTest, InsertOnTheThirdOfFiveLinesMakesTheNewLineThird)
{
    open(dtInvoice);
    numberedLines(5);
    goToLine(3);
    // The new line takes the place of the current one and pushes it down, so 9 stands third and
    // the old third line becomes fourth.
    ASSERT_TRUE(page->GridKey(Qt::Key_Insert));
    dm->SetLineItem(QStringLiteral("TLAB"));
    dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(9);
    dm->PostLine();
    EXPECT_EQ(order(), (QList<int>{1, 2, 9, 3, 4, 5}));
}

TEST_F(DetailsTest, OrderButtonsMoveTheLine)
{
    struct Case {
        const char *action;
        int line;
        QList<int> expected;
    };
    const QList<Case> cases{
        {"actTop", 4, {4, 1, 2, 3, 5}},
        {"actBottom", 2, {1, 3, 4, 5, 2}},
        {"actUp", 3, {1, 3, 2, 4, 5}},
        {"actDown", 3, {1, 2, 4, 3, 5}},
    };
    open(dtInvoice);
    numberedLines(5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        // Setting the place equal to the quantity restores the order 1 to 5, so each case starts
        // from the same list whatever the one before it moved.
        exec(QStringLiteral("UPDATE OEDet SET ListOrder = %1 WHERE Number = :N AND Type = :T AND ParentRec IS NULL")
                 .arg(qtyField()),
             doc());
        // The places were changed by SQL, so the lines are read again before one is looked up and
        // moved.
        dm->qryOEDet_.refresh();
        goToLine(c.line);
        ASSERT_TRUE(enabled(c.action));
        frame->FrameAction(QLatin1String(c.action))->trigger();
        EXPECT_EQ(order(), c.expected);
        EXPECT_EQ(dm->qryOEDet_[qtyField()].asFloat(), double(c.line)); // the query stays on the moved line
    }
    goToLine(1);
    exec(QStringLiteral("UPDATE OEDet SET ListOrder = %1 WHERE Number = :N AND Type = :T").arg(qtyField()), doc());
    dm->qryOEDet_.refresh();
    goToLine(1);
    // The first line has nowhere to go upwards, but can still go to the bottom.
    EXPECT_FALSE(enabled("actTop"));
    EXPECT_FALSE(enabled("actUp"));
    EXPECT_TRUE(enabled("actBottom"));
}

// Opened afresh, a document's Down and Bottom are on for every line but the
// last: the lines' highest place is read once, when the buttons first ask.
TEST_F(DetailsTest, AnOpenedDocumentsLastLineAloneCannotMoveDown)
{
    open(dtInvoice);
    for (int i = 1; i <= 4; ++i)
        addLine(item("TLAB"), i);
    // Opening the document again makes the module start without a known highest place, which is
    // the state under test.
    ASSERT_TRUE(dm->OpenDocument(number(), dtInvoice));
    int highestReads = 0;
    sys->MainCon()->watchStatements([&](const QString &sql) {
        // Adds 1 for a statement that has both MAX( and ListOrder, in other words one that looks
        // up the highest place.
        highestReads += sql.contains(QLatin1String("MAX(")) && sql.contains(QLatin1String("ListOrder"), Qt::CaseInsensitive);
    });
    // The lines are visited out of order and the last one second, so a state carried over from the
    // previous line would show.
    for (int line : {2, 4, 1, 3}) {
        SCOPED_TRACE(line);
        goToLine(line);
        EXPECT_EQ(enabled("actDown"), line != 4);
        EXPECT_EQ(enabled("actBottom"), line != 4);
        EXPECT_EQ(enabled("actUp"), line != 1);
    }
    // The watcher refers to a local counter, so it is taken off before the test ends.
    sys->MainCon()->watchStatements({});
    EXPECT_EQ(highestReads, 1);
}

TEST_F(DetailsTest, PurchaseOrderMarkIsRefusedWhereTheLineCannotBeOrdered)
{
    open(dtInvoice);
    // The ban on ordering is set on the item before a line uses it.
    exec(QStringLiteral("UPDATE ITEM SET NoOrdering = :Y WHERE ITEM = :I"), {{"Y", true}, {"I", item("TPROD")}});
    addLine(item("TROLL"), 1);
    addLine(item("TPROD"), 2);
    addLine(item("TLAB"), 3);
    page->FocusLineColumn(QStringLiteral("POStatus"));
    struct Case {
        int line;
        int message;
    };
    // Two different refusals: the roll line gives 6310 and the item barred from ordering gives
    // 6579. In both the mark must stay empty.
    for (const Case &c : {Case{1, 6310}, Case{2, 6579}}) {
        goToLine(c.line);
        EXPECT_EQ(raised([&] { page->TogglePOMarkHere(); }), c.message);
        EXPECT_TRUE(dm->qryOEDet_[QStringLiteral("POStatus")].asString().trimmed().isEmpty());
        // Leaves the edit that the refused mark may have opened, so that the next line can be
        // reached without storing anything.
        dm->qryOEDet_.cancel();
    }
    goToLine(3);
    page->TogglePOMarkHere();
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("POStatus")].asString(), QStringLiteral("T"));
    // The mark is a toggle: T after the first call, empty after the second.
    page->TogglePOMarkHere();
    EXPECT_TRUE(dm->qryOEDet_[QStringLiteral("POStatus")].asString().isEmpty());
    dm->PostLine();

    exec(QStringLiteral("UPDATE OE SET COMPLETE = :Y WHERE NUMBER = :N AND TYPE = :T"), doc({{"Y", true}}));
    // The invoice was completed by SQL; the module sees this only once its header is read again,
    // and the line that could be marked before is then refused with 6519.
    dm->tblOE_.refresh();
    goToLine(3);
    page->FocusLineColumn(QStringLiteral("POStatus"));
    EXPECT_EQ(raised([&] { page->TogglePOMarkHere(); }), 6519);
}

// The line keys and Pick as a user uses them: Space marks a line for ordering
// and moves on, Pick on the item column picks an item, F4 adds a preset's
// lines, F7 reads a bar code into the line, F8 with no template chosen
// leaves template mode off.
TEST_F(DetailsTest, TheLineKeysAndPickFillLines)
{
    open(dtInvoice);
    numberedLines(2);
    // Wraps a key for FormKey, which handles the page's function keys; keys that belong to the
    // line grid go to GridKey. The result tells whether the page took the key.
    const auto key = [&](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        return page->FormKey(&e);
    };

    goToLine(1);
    page->FocusLineColumn(QStringLiteral("POStatus"));
    ASSERT_TRUE(page->GridKey(Qt::Key_Space));
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("QtyShip")].asFloat(), 2.0) << "on to the next line";
    EXPECT_EQ(page->CurrentColumn(), QStringLiteral("POStatus"));
    // Read from the database and not from the data set, which shows that moving on has stored the
    // marked line.
    EXPECT_EQ(sys->MainCon()
                  ->scalar(QStringLiteral("SELECT POStatus FROM OEDet WHERE Number = :N AND Type = 'I' AND QtyShip = 1"),
                           {{QStringLiteral("N"), number()}})
                  .toString(),
              QStringLiteral("T"));

    page->AddLine();
    ASSERT_EQ(page->CurrentColumn(), QStringLiteral("Item"));
    ASSERT_TRUE(page->CanPick());
    // The item pick acts for the logged-on user.
    SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
    (*prompts)->addAnswers({QStringLiteral("pick GRIPPER-LM")});
    page->Pick();
    // The user is shared state, so it is cleared as soon as the pick is over.
    SetCurrentModuleUser({});
    EXPECT_EQ((*prompts)->remaining(), 0);
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Item")].asString().trimmed(), QStringLiteral("GRIPPER-LM"));
    dm->qryOEDet_.cancel();

    int askedFor = 0;
    OrderDialogAnswers().itemPreset = [&](int presetId, QList<TConfigRow> &rows) {
        askedFor = presetId;
        rows = {{QStringLiteral("TLAB"), QStringLiteral("Laying"), 7, true}};
        return true;
    };
    exec(QStringLiteral("INSERT INTO Presets (Descript) VALUES ('Lounge')"));
    // The row was inserted just before, so the highest ID is taken to be its own.
    const int preset = sys->MainCon()->scalar(QStringLiteral("SELECT MAX(PresetID) FROM Presets")).toInt();
    (*prompts)->addAnswers({QStringLiteral("pick %1").arg(preset)});
    ASSERT_TRUE(key(Qt::Key_F4));
    EXPECT_EQ(askedFor, preset);
    EXPECT_EQ(order(), (QList<int>{1, 2, 7}));

    page->AddLine();
    EditorDialogAnswers().upcCode = [&] { return item("TLAB").trimmed(); };
    ASSERT_TRUE(key(Qt::Key_F7));
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Item")].asString().trimmed(), item("TLAB").trimmed());
    dm->qryOEDet_.cancel();

    // -1 means that no template was chosen, and F8 must then leave the mode off although the key
    // itself was handled.
    EditorDialogAnswers().selectInvoiceTemplate = [] { return -1; };
    ASSERT_TRUE(key(Qt::Key_F8));
    EXPECT_FALSE(IsTemplateMode());
    EXPECT_FALSE(key(Qt::Key_F6)) << "not a Details key";
}

// Answers from a script and reads the item list pick as the clerk sees it.
class ItemPickReader : public ui::ScriptedPrompter {
public:
    using ui::ScriptedPrompter::ScriptedPrompter;
    QString findText, currentItem;
    QStringList listed;

protected:
    int doRunModal(QDialog &dialog) override
    {
        // Only the item pick is read; other dialogs go straight on to the scripted answer.
        if (auto *pick = qobject_cast<TfrmListItemPick *>(&dialog)) {
            findText = pick->edFind->text();
            const QModelIndex at = pick->dbgData->currentIndex();
            // Column 0 of the current row is read, or an empty text when no row is current.
            currentItem = at.isValid() ? pick->dbgData->model()->index(at.row(), 0).data().toString().trimmed() : QString();
            for (int r = 0; r < pick->dbgData->model()->rowCount(); ++r)
                listed << pick->dbgData->model()->index(r, 0).data().toString().trimmed();
            // With ZARN_RENDER_DIR set the pick is written there as a picture.
            if (const QString dir = qEnvironmentVariable("ZARN_RENDER_DIR"); !dir.isEmpty())
                pick->grab().save(dir + QStringLiteral("/item-pick-at-typed-text.png"));
        }
        // Comes last, because the base class answers and closes the dialog, and its widgets have
        // to be read before that.
        return ui::ScriptedPrompter::doRunModal(dialog);
    }
};

// A half-typed item number opens the item pick at the typed text: the find
// box holds it and the list shows the items that begin with it.
TEST_F(DetailsTest, AHalfTypedItemOpensThePickAtTheTypedText)
{
    open(dtQuote);
    page->AddLine();
    ASSERT_EQ(page->CurrentColumn(), QStringLiteral("Item"));
    auto reader = std::make_unique<ItemPickReader>(QStringList{QStringLiteral("pick LAM-OAK8")});
    // Ownership passes to the prompter setting in the next line. The plain pointer stays valid
    // until the guard below puts the previous prompter back.
    ItemPickReader *seen = reader.get();
    std::unique_ptr<ui::Prompter> previous = ui::setPrompter(std::move(reader));
    // A guard is used so that prompter, user and pick function are reset even when an ASSERT
    // leaves the test early.
    const auto restore = qScopeGuard([&] {
        ui::setPrompter(std::move(previous));
        SetCurrentModuleUser({});
        NewInvPickers().pickItem = nullptr;
    });
    SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
    InstallNewInvPickers();
    // Setting the text of the field, as typing does, is what starts the lookup; LAM-OA is no
    // complete item here, so the pick opens.
    dm->qryOEDet_[QStringLiteral("Item")].setText(QStringLiteral("LAM-OA"));
    EXPECT_EQ(seen->findText, QStringLiteral("LAM-OA"));
    // Without this the loop below would pass on an empty list.
    EXPECT_FALSE(seen->listed.isEmpty());
    for (const QString &listed : seen->listed)
        EXPECT_TRUE(listed.startsWith(QStringLiteral("LAM-OA"))) << listed.toStdString();
    EXPECT_TRUE(seen->listed.contains(QStringLiteral("LAM-OAK8")));
    // The cursor stands on the first match, so a clerk can accept it straight away.
    EXPECT_EQ(seen->currentItem, seen->listed.value(0));
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Item")].asString().trimmed(), QStringLiteral("LAM-OAK8"));
    dm->qryOEDet_.cancel();
}

// The Aging slot of the Details page: Process PO raises the marked lines'
// purchase orders (a labour line is refused); on a line with a purchase
// order it reprints that order.
TEST_F(DetailsTest, TheAgingSlotProcessesOrReprintsPurchaseOrders)
{
    open(dtInvoice);
    numberedLines(1);
    goToLine(1);
    page->FocusLineColumn(QStringLiteral("POStatus"));
    page->TogglePOMarkHere();
    EXPECT_FALSE(page->AgingSlotIsReprint());
    // The line is marked, so the slot means processing here, and the labour item is refused with
    // 6403.
    EXPECT_EQ(raised([&] { page->AgingSlot(); }), 6403);

    // Status P together with an order number turns the same slot into a reprint.
    exec(QStringLiteral("UPDATE OEDet SET POStatus = 'P', PONumber = '  4711' WHERE Number = :N AND Type = 'I'"),
         {{QStringLiteral("N"), number()}});
    dm->qryOEDet_.refresh();
    // The page decides the slot's meaning again when it is entered, after the lines have been read
    // afresh.
    page->PageEntered();
    ASSERT_TRUE(page->AgingSlotIsReprint());
    QStringList printed;
    EditorDialogAnswers().printPurchaseOrders = [&](const QString &kind, const QString &, const QString &po,
                                                    const QString &, bool preview) {
        printed << kind << po.trimmed() << QString::number(preview);
        return false;
    };
    page->AgingSlot();
    EXPECT_EQ(printed, (QStringList{QStringLiteral("P"), QStringLiteral("4711"), QStringLiteral("0")}));
}

TEST_F(DetailsTest, ANewInstallerFromTheScheduleMovesEveryLineOfTheOldOne)
{
    // A second connection to the same database adds the vendors. It is kept open until the later
    // part of the test closes it.
    db::ConnectionPtr con = db::Connection::open(path);
    for (const char *v : {"NEWI", "OTHER"})
        InsertRow(*con, QStringLiteral("VEND"),
                  {{"ID", vend(v)}, {"COMPANY", QString::fromLatin1(v)}, {"CONTRACTOR", true}, {"COST_CODE", QStringLiteral("C")}});
    setSys(QStringLiteral("NewInvLayers"), 1);
    makeModules();
    open(dtInvoice);
    // Adds a line with its installer set before posting, so that a kit's components can take it
    // over from their parent.
    const auto lineWith = [&](const char *code, double qty, const char *installer) {
        dm->AppendLine();
        dm->SetLineItem(QString::fromLatin1(code));
        dm->SetLineInstaller(QString::fromLatin1(installer));
        dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(qty);
        dm->PostLine();
    };
    lineWith("TLAB", 1, "TINST");
    lineWith("TKIT", 2, "TINST");
    lineWith("TLAB", 3, "OTHER");
    lineWith("TLAB", 4, "TINST");
    const QDate day = QDate::currentDate().addDays(5);
    EditorDialogAnswers().editVendors = [&](int mode, const QString &, const QString &, const QString &, const QDateTime &,
                                            const QString &text, const QString &) {
        EXPECT_EQ(mode, 1);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Inv # : ")));
        // The booking dialog's summary: the begin date third, the start fifth.
        return QStringLiteral("NEWI;New Installer;%1;%2;09:30;11:00")
            .arg(day.toString(db::shortDateFormat()), day.addDays(1).toString(db::shortDateFormat()));
    };
    (*prompts)->addAnswers({QStringLiteral("no"), QStringLiteral("yes")}); // 5232 lay date, 5383 other lines
    goToLine(1);
    page->FocusLineColumn(QStringLiteral("ParentVend"));
    ASSERT_TRUE(page->CanPick());
    page->Pick();
    EXPECT_EQ((*prompts)->remaining(), 0);

    db::Query q(sys->MainCon(), QStringLiteral("SELECT ParentVend, LayDate, LayTime, QtyShip, ParentRec FROM OEDet "
                                               "WHERE Number = :N AND Type = :T ORDER BY RecordNo"));
    q.setParam(QStringLiteral("N"), number());
    q.setParam(QStringLiteral("T"), QStringLiteral("I"));
    q.open();
    int moved = 0, components = 0;
    for (q.first(); !q.eof(); q.next()) {
        // The line of the other installer is known by its quantity 3. Component rows are excluded
        // from the match, since their quantities could be the same.
        const bool other = q[QStringLiteral("ParentRec")].isNull() && q[QStringLiteral("QtyShip")].asFloat() == 3.0;
        SCOPED_TRACE(q[QStringLiteral("QtyShip")].asFloat());
        if (other) {
            EXPECT_EQ(q[QStringLiteral("ParentVend")].asString().trimmed(), QStringLiteral("OTHER"));
            continue;
        }
        EXPECT_EQ(q[QStringLiteral("ParentVend")].asString().trimmed(), QStringLiteral("NEWI"));
        EXPECT_EQ(q[QStringLiteral("LayDate")].asDate(), day);
        // Times of day are stored as minutes since midnight: 09:30 is 9 * 60 + 30 = 570.
        EXPECT_EQ(q[QStringLiteral("LayTime")].asInteger(), 9 * 60 + 30);
        ++moved;
        components += q[QStringLiteral("ParentRec")].isNull() ? 0 : 1;
    }
    EXPECT_EQ(moved, 5); // three lines and the kit's two components
    EXPECT_EQ(components, 2);

    // Another program writes while the lines are shown (the second
    // connection ends its session); the document's next write does not wait.
    con.reset();
    const db::BusyWait saved = db::Connection::busyWait();
    // waited is not negative, so the handler returns false at the first call and a locked database
    // fails at once. With normal waiting, a lock still held would merely slow the test down.
    db::Connection::setBusyWait({60000, [](int waited, int) { return waited < 0; }});
    // The waiting rule applies to all connections, so it is put back even if a check fails.
    const auto restore = qScopeGuard([&] { db::Connection::setBusyWait(saved); });
    const QDate later = day.addDays(1);
    EXPECT_NO_THROW(exec(QStringLiteral("UPDATE OEDet SET LayDate = :D WHERE Number = :N AND Type = :T"),
                         doc({{QStringLiteral("D"), later}})));
    // A fresh connection sees committed data only. The lowest date being the new one shows that no
    // line kept the earlier date.
    EXPECT_EQ(db::Connection::open(path)->scalar(QStringLiteral("SELECT MIN(LayDate) FROM OEDet WHERE Number = :N AND Type = :T"),
                                                  doc()).toDate(),
              later);
}

TEST_F(DetailsTest, ANewTotalIsAcceptedFromATenthToTenTimesTheOld)
{
    struct Case {
        double current, proposed;
        bool accepted;
    };
    // Both limits belong to the range: from 1000, the totals 100 and 10000 pass while 99.99 and
    // 10000.01 do not. An old total of 0 is treated like 1, which gives 0.10 to 10.
    for (const Case &c : {Case{1000, 100, true}, Case{1000, 10000, true}, Case{1000, 99.99, false},
                          Case{1000, 10000.01, false}, Case{0, 0.10, true}, Case{0, 10, true}, Case{0, 0.09, false},
                          Case{0, 10.01, false}, Case{1000000, 99999.99, false}, Case{1000000, 100000, true},
                          Case{1000000, 10000000, true}, Case{1000000, 10000000.01, false}}) {
        SCOPED_TRACE(c.proposed);
        EXPECT_EQ(NewTotalAccepted(Money::fromDouble(c.current), Money::fromDouble(c.proposed)), c.accepted);
    }
}

TEST_F(DetailsTest, RecalculatePricesAsksAgainAfterATotalOutOfBounds)
{
    open(dtQuote);
    addLine(item("TLAB"), 40);
    const double before = headerMoney("TOTAL").toDouble();
    ASSERT_GT(before, 0);
    // One cent below a tenth of the old total, so just outside the accepted range.
    const QString tooLow = QString::number(before / 10 - 0.01, 'f', 2);
    const QString target = QString::number(before * 2, 'f', 2);
    (*prompts)->addAnswers({QStringLiteral("text ") + tooLow, QStringLiteral("ok"), QStringLiteral("text ") + target});
    // Uses the three answers in turn: the low total, OK on the message, and the doubled total when
    // the question comes again.
    page->LineMenu().RecalculatePrices();
    EXPECT_EQ((*prompts)->remaining(), 0);
    bool refused = false;
    // The refusal is not the last prompt on record, so the whole list is searched for it.
    for (const ui::PromptRecord &r : (*prompts)->records())
        refused = refused || r.number == 6423;
    EXPECT_TRUE(refused);
    EXPECT_NEAR(headerMoney("TOTAL").toDouble(), before * 2, 0.05);
}

TEST_F(DetailsTest, MarginsCycleThroughTheViewsTheRightsAllow)
{
    struct Case {
        QSet<int> rights;
        QList<TMarginView> views;
    };
    const QList<Case> cases{
        {{53, 3}, {TMarginView::Margin, TMarginView::Commission, TMarginView::Cost, TMarginView::Plain}},
        {{}, {TMarginView::Margin, TMarginView::Plain}},
        {{3}, {TMarginView::Margin, TMarginView::Cost, TMarginView::Plain}},
    };
    open(dtInvoice);
    // Right 53 adds the commission view and right 3 the cost view; margin and plain are there
    // without either.
    for (const Case &c : cases) {
        frame->rights = c.rights;
        page->PageEntered();
        QList<TMarginView> seen;
        // The step comes before the test because the page starts in the plain view. The limit of 6
        // ends the loop if that view does not come round again.
        do {
            page->NextMarginView();
            seen << page->MarginView();
        } while (page->MarginView() != TMarginView::Plain && seen.size() < 6);
        EXPECT_EQ(seen, c.views);
        EXPECT_EQ(page->MarginsCaption(), 2101);
    }
    frame->rights = {53, 3};
    page->NextMarginView();
    EXPECT_TRUE(page->LineColumns().endsWith(QStringLiteral("Margin")));
    page->NextMarginView();
    EXPECT_TRUE(page->LineColumns().contains(QStringLiteral("Commission")));
    // A view's columns replace those of the view before and do not pile up.
    EXPECT_FALSE(page->LineColumns().contains(QStringLiteral("Margin")));
    page->NextMarginView();
    EXPECT_TRUE(page->LineColumns().contains(QStringLiteral("DispCost")));
    // The cost view takes the sales price away, and the plain view has to bring it back.
    EXPECT_FALSE(page->LineColumns().contains(QStringLiteral("Price")));
    EXPECT_TRUE(page->gbOverAll->isVisibleTo(page.get()));
    page->NextMarginView();
    EXPECT_TRUE(page->LineColumns().contains(QStringLiteral("Price")));
    EXPECT_FALSE(page->LineColumns().contains(QStringLiteral("ExtendCost")));
    EXPECT_FALSE(page->gbOverAll->isVisibleTo(page.get()));
}

TEST_F(DetailsTest, ReplaceWithIsOffOnARollOfACompletedInvoiceAndOnOnAnOrder)
{
    struct Case {
        TDocType kind;
        bool complete;
        bool enabled;
    };
    for (const Case &c : {Case{dtInvoice, true, false}, Case{dtOrder, false, true}, Case{dtInvoice, false, true}}) {
        SCOPED_TRACE(int(c.kind));
        makeModules();
        open(c.kind);
        addLine(item("TROLL"), 1);
        if (c.complete) {
            exec(QStringLiteral("UPDATE OE SET COMPLETE = :Y WHERE NUMBER = :N AND TYPE = :T"), doc({{"Y", true}}));
            // The completion was written by SQL, so the header is read again before the action's
            // state is asked for.
            dm->tblOE_.refresh();
        }
        EXPECT_EQ(enabled("actReplaceWith"), c.enabled);
        page.reset();
        frame.reset();
    }
}

TEST_F(DetailsTest, MultiDeleteOffersOKOnlyWithATickedLineAndNoKeepsTheFormOpen)
{
    open(dtInvoice);
    numberedLines(3);
    const QString type = QStringLiteral("I");
    TfrmNewInvMultiDel form(*dm, type, number());
    EXPECT_FALSE(form.btnOK->isEnabled());
    dm->qryOEDet_.first();
    // Lines are ticked by RecordNo, which identifies them whatever row they are shown on.
    const double first = dm->qryOEDet_[QStringLiteral("RecordNo")].asFloat();
    dm->qryOEDet_.last();
    const double last = dm->qryOEDet_[QStringLiteral("RecordNo")].asFloat();
    form.ToggleLine(first);
    EXPECT_TRUE(form.btnOK->isEnabled());
    // A second toggle takes the tick off again, and with none left OK must go off too.
    form.ToggleLine(first);
    EXPECT_FALSE(form.btnOK->isEnabled());
    form.ToggleLine(last);
    form.ToggleLine(first);
    // The list keeps the order of ticking and not the order of the lines: last was ticked first.
    EXPECT_EQ(form.Ticked(), (QList<double>{last, first}));

    (*prompts)->addAnswers({QStringLiteral("no"), QStringLiteral("yes")});
    // Starts from a result that is not Accepted, so that the check after "no" means something.
    form.setResult(0);
    form.ConfirmOK();
    EXPECT_NE(form.result(), int(QDialog::Accepted));
    // The same form is confirmed again, which works because the first answer did not close it.
    form.ConfirmOK();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    ASSERT_FALSE((*prompts)->records().isEmpty());
    EXPECT_TRUE((*prompts)->records().back().text.contains(QStringLiteral("these 2 lines")));

    dm->DeleteChosenLines(form.Ticked());
    EXPECT_EQ(order(), QList<int>{2});
}

} // namespace
