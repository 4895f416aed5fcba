// The Header page over the demo shop, in a small frame that opens documents
// as the editor does: read-only when viewing or posted, else with the header
// row in edit.

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/NewInv.h"
#include "zarn/orders/NewInvHeaderPage.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataForm.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;

namespace {

// Right-justifies 1000 + n to six characters, so customer(6) is the number 1006 in a field of six.
// The result is used as it stands against CUST.ID, so the padding is part of the key.
QString customer(int n)
{
    return RightJustify(QString::number(1000 + n), 6);
}

// One object stands behind both interfaces. The data module gets it as its editor and the page
// gets it as its frame, so both read the same kind and flags, and a test steers them by setting
// the public fields before open().
class TestFrame : public ui::DataForm, public INewInvEditor, public INewInvFrame {
public:
    // The data module takes mainWindow by reference in the initializer list. This works because
    // mainWindow is declared before dm and so is constructed first.
    explicit TestFrame(TdmSys &sys) : dm(std::make_unique<TdmNewInv>(sys, *this, mainWindow, this))
    {
        page = new TNewInvHeaderPage(*this, this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(page);
        resize(1000, 480);
    }

    // INewInvEditor
    TDocType DocType() const override { return kind; }
    // With no page set, the ship-to choice falls back to index 0 and an empty text.
    int ShipToChoiceIndex() const override { return page ? page->ShipToChoiceIndex() : 0; }
    QString ShipToChoiceText() const override { return page ? page->ShipToChoiceText() : QString(); }
    bool ItemLocChosen() const override { return false; }
    void SetReloadTree(bool) override {}
    void SetCutTotalText(const QString &) override {}
    QString CutTotalText() const override { return {}; }
    void FocusLineColumn(const QString &) override {}
    void FocusCutColumn(const QString &) override {}

    // INewInvFrame
    TdmNewInv &DataModule() override { return *dm; }
    // Answers from the same field as DocType(), so the page and the data module cannot disagree on
    // the kind of the open document.
    TDocType FrameDocType() const override { return kind; }
    bool ViewOnly() const override { return viewOnly; }
    bool DocumentReadOnly() const override { return readOnly; }
    QString FrameUserName() const override { return mainWindow.userName; }
    QString FrameUserEntity() const override { return {}; }
    QChar FrameAccessLevel() const override { return mainWindow.accessLevel; }
    // Rights are granted for every number asked. The salesperson right alone can be switched by a
    // test, through canChangeSalesman.
    bool HasRight(int) const override { return true; }
    bool CanChangeCost() const override { return true; }
    bool CanChangeSalesman() const override { return canChangeSalesman; }
    bool CanChangeDate() const override { return true; }
    int TemplateKey() const override { return -1; }
    void SetTemplateKey(int) override {}
    void SetFrameReloadTree(bool) override {}
    TNewInvPageIndex CurrentPage() const override { return TNewInvPageIndex::Header; }
    void ShowPage(TNewInvPageIndex) override {}
    void UpdateTabs() override {}
    ui::CommandList &FrameCommands() override { return commands(); }
    // commands() is reached through a non-const object, while the interface declares this lookup
    // const, hence the cast.
    QAction *FrameAction(const QString &objectName) const override
    {
        return const_cast<TestFrame *>(this)->commands().find(objectName);
    }
    QWidget *FrameWidget() override { return this; }
    // Appends rather than overwrites, so a test can check how often the page told the frame as
    // well as the value it told.
    void TaxInclusiveChanged(bool taxInclusive) override { taxInclusiveTold << taxInclusive; }

    // Opens the document as the editor does and enters the page.
    void open(const QString &number, TDocType docKind)
    {
        // Set before any dataset is touched, because DocType() and FrameDocType() both answer from
        // it while the document loads.
        kind = docKind;
        db::Table &oe = dm->tblOE_;
        // A former open() may have left the header in Edit. Cancelling drops those unposted
        // changes, so opening a second time starts again from the stored row.
        if (oe.state() != db::DataSetState::Browse)
            oe.cancel();
        // Asked by a query of its own, because the answer decides how the header table is opened
        // below. A document is found by number and type together.
        const bool posted = oe.connectionPtr()
                                ->scalar(QStringLiteral("SELECT POSTED FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                                         {{QStringLiteral("N"), number}, {QStringLiteral("T"), sDocType(docKind)}})
                                .toBool();
        readOnly = viewOnly || posted;
        // Lists the dependent datasets first and the header last. The loop below closes them in
        // this order, and the one after it walks the list backwards, so the header is open before
        // its lines, notes and cuts.
        const std::initializer_list<db::DataSet *> order{&dm->qryItemCuts_, &dm->tblOEDTNote_, &dm->qryOEDet_, &dm->tblOENote_, &oe};
        for (db::DataSet *ds : order)
            ds->close();
        // Switched between close and open, so the header table opens with the mode this document
        // needs.
        oe.setReadOnly(readOnly);
        for (auto it = std::rbegin(order); it != std::rend(order); ++it)
            (*it)->open();
        // The document is loaded first, then the page is told of it, its address list is refilled,
        // and only then is the page entered. After this an editable header is expected to be in
        // Edit.
        dm->OpenDocument(number, docKind);
        page->DocumentOpened();
        page->RefillCustomerAddresses(false);
        page->PageEntered();
    }

    // Declared before dm so that it is constructed first and destroyed after it; the data module
    // is handed a reference to it.
    THeadlessMainWindow mainWindow;
    std::unique_ptr<TdmNewInv> dm;
    // The layout makes the page a child widget of the frame, so Qt deletes it and this pointer
    // owns nothing.
    TNewInvHeaderPage *page = nullptr;
    TDocType kind = dtQuote;
    // viewOnly and canChangeSalesman are inputs a test sets before open(). readOnly is worked out
    // by open() from viewOnly and the stored POSTED.
    bool viewOnly = false, readOnly = false, canChangeSalesman = true;
    QList<bool> taxInclusiveTold;
};

// Gives each test its own shop, system module and shown frame. The usual path is document() to
// create and save, exec() to put the stored row into the wanted state, then frame->open() to load
// it; header() then reads the live record and stored() the database.
class HeaderPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Invoice numbers are given by the system, not asked.
        ds.connect()->execute(QStringLiteral("UPDATE Sys SET AUTOGINVNO = TRUE"));
        // Created after the update above, so the system module starts with automatic invoice
        // numbers already switched on.
        sys = TdmSys::Create(ds.path());
        frame = std::make_unique<TestFrame>(*sys);
        // In Qt a child of a hidden window reports isVisible() as false. Without showing the
        // frame, each test for a visible control would fail.
        frame->show();
    }
    void TearDown() override
    {
        // The answers may hold lambdas that refer to locals of the finished test, so they are
        // cleared before the next one. The frame goes before the system module because its data
        // module was built on it.
        EditorDialogAnswers() = {};
        frame.reset();
        sys.reset();
    }
    // A saved document of the demo customer, opened on the page.
    QString document(TDocType kind, int cust = 6)
    {
        TdmNewInv &dm = *frame->dm;
        // NewDocument is given the kind too, but callbacks through DocType() read this field, so
        // the two must match.
        frame->kind = kind;
        dm.SetCustomerChoice(customer(cust));
        // As the new-document dialog does: a private customer is delivered
        // to the billing address.
        const bool business =
            sys->MainCon()->scalar(QStringLiteral("SELECT BUSRES FROM CUST WHERE ID = :ID"), {{QStringLiteral("ID"), customer(cust)}}).toBool();
        // The flag is the reverse of BUSRES: true for a private customer, false for a business.
        frame->page->RefillCustomerAddresses(!business);
        dm.NewDocument(kind);
        dm.tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
        dm.SetJobNoText(QStringLiteral("1001"));
        // Code P is the status that the list on the page shows as "Pending".
        if (kind == dtQuote)
            dm.tblOE_[QStringLiteral("STATUS")].setAsString(QStringLiteral("P"));
        // The number is read after saving. The frame is not reopened here; a test calls
        // frame->open() with the returned number to get the page into the state the editor would
        // show.
        dm.SaveHeader();
        return dm.tblOE_[QStringLiteral("NUMBER")].asString();
    }
    // The statement has to name both :N and :T. The type bound is the one the row has before the
    // update, which matters where the statement itself changes TYPE.
    void exec(const QString &sql, const QString &number, TDocType kind)
    {
        sys->MainCon()->execute(sql, {{QStringLiteral("N"), number}, {QStringLiteral("T"), sDocType(kind)}});
    }
    // The column name is spliced into the text because SQL cannot bind a name as a parameter.
    // Reading past the dataset shows what has really been written, not an edit still pending in
    // the header.
    QVariant stored(const char *field, const QString &number, TDocType kind)
    {
        return sys->MainCon()->scalar(QStringLiteral("SELECT %1 FROM OE WHERE NUMBER = :N AND TYPE = :T").arg(QLatin1String(field)),
                                      {{QStringLiteral("N"), number}, {QStringLiteral("T"), sDocType(kind)}});
    }
    // An invoice of the demo customer, on account or not, opened on the page.
    void openInvoice(bool onAccount)
    {
        const QString number = document(dtInvoice);
        // The flag is put into the stored row before the open, so the page meets it as loaded data
        // and no click or question is involved.
        sys->MainCon()->execute(QStringLiteral("UPDATE OE SET ONACCOUNT = :A WHERE NUMBER = :N AND TYPE = 'I'"),
                                {{QStringLiteral("A"), onAccount}, {QStringLiteral("N"), number}});
        frame->open(number, dtInvoice);
    }
    // Returns the field of the live header, so a change made on the page is seen here before it is
    // posted.
    db::Field &header(const char *field) { return frame->dm->tblOE_.fieldByName(QLatin1String(field)); }
    // Every control of the page that edits the header.
    QList<QWidget *> headerControls()
    {
        // Used where the whole header must be locked. A control added to the page that edits the
        // header belongs in this list, or the locked cases will not cover it.
        TNewInvHeaderPage &p = *frame->page;
        QList<QWidget *> out{p.cbShipToDesc, p.dbcPrinted, p.dbcComplete, p.dbcInternal, p.dbcPosted, p.dbcOnAccount,
                             p.dbcStockTrans, p.dbcTaxIncl, p.dbeSalesman, p.dbeJobNo, p.dbeTerms, p.dbdDate,
                             p.dbdReqdDate, p.dbdLayDate, p.dbcCostPlus, p.dbeEntity, p.dbeCostCenter, p.ckbFinance,
                             p.edFinanceDsp, p.dblcStatus, p.cbCostPlusType, p.dbeCostPlusPer, p.edArea};
        for (QWidget *e : p.dbeShipTo)
            out << e;
        return out;
    }
    // Clicks six pixels from the left edge at half height. A check box reacts only over its box
    // and label, so a click in the centre of a wide one could land on empty space.
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    ui::ScriptedPrompter &prompts() { return *scripted; }

    // Members are destroyed in reverse order, so the scripted prompter is in place before the shop
    // and the frame exist and goes after them.
    ui::ScopedScriptedPrompter scripted;
    test::ShopDataset ds;
    std::unique_ptr<TdmSys> sys;
    std::unique_ptr<TestFrame> frame;
};

// One row of the kind table: how the document is stored and opened, then which controls must be
// visible and whether the header may be edited.
struct KindCase {
    const char *name;
    TDocType kind;
    bool posted, viewOnly;
    bool status, complete, layDate, invoiceOptions, area;
    const char *reqdCaption;
    bool editable; // the terms stand for the header's editable controls
};

// The last two rows are locked for different reasons. The posted invoice also changes the date
// caption to " Posted :", while the order opened for viewing keeps " Req'rd :".
const KindCase kindCases[] = {
    {"Quote", dtQuote, false, false, true, false, false, false, false, " Req'rd :", true},
    {"Order", dtOrder, false, false, false, true, true, false, false, " Req'rd :", true},
    {"Invoice", dtInvoice, false, false, false, true, true, true, false, " Req'rd :", true},
    {"CreditNote", dtCreditNote, false, false, false, true, true, false, false, " Req'rd :", true},
    {"PostedInvoice", dtInvoice, true, false, false, true, true, true, false, " Posted :", false},
    {"OrderOpenedForViewing", dtOrder, false, true, false, true, true, false, false, " Req'rd :", false},
};

class HeaderByKind : public HeaderPageTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(HeaderByKind, ThePageShowsWhatTheKindHasAndEnablesWhatTheStateAllows)
{
    const KindCase &c = GetParam();
    const QString number = document(c.kind);
    if (c.posted)
        exec(QStringLiteral("UPDATE OE SET POSTED = TRUE WHERE NUMBER = :N AND TYPE = :T"), number, c.kind);
    // Must be set before open(), which combines it with POSTED into readOnly.
    frame->viewOnly = c.viewOnly;
    frame->open(number, c.kind);
    TNewInvHeaderPage &p = *frame->page;
    EXPECT_EQ(p.dblcStatus->isVisible(), c.status);
    EXPECT_EQ(p.dbcComplete->isVisible(), c.complete);
    EXPECT_EQ(p.dbdLayDate->isVisible(), c.layDate);
    EXPECT_EQ(p.dbcInternal->isVisible(), c.invoiceOptions);
    EXPECT_EQ(p.dbcStockTrans->isVisible(), c.invoiceOptions);
    EXPECT_EQ(p.edArea->isVisible(), c.area);
    EXPECT_EQ(p.lblReqdDate->text(), QLatin1String(c.reqdCaption));
    if (c.status) {
        EXPECT_EQ(p.dblcStatus->currentText(), QStringLiteral("Pending"));
    }
    // Read-only follows posting alone. The order opened for viewing expects false here although
    // the same control must be disabled further down.
    EXPECT_EQ(p.dbdReqdDate->isReadOnly(), c.posted);
    EXPECT_EQ(p.dbeTerms->isEnabled(), c.editable);
    // Compares two booleans: an editable header must be in Edit, a locked one in any other state.
    EXPECT_EQ(frame->dm->tblOE_.state() == db::DataSetState::Edit, c.editable) << "an editable header is locked in edit";
    // Checked for locked documents only, since an editable header may still have single controls
    // disabled or hidden by its kind.
    if (!c.editable) {
        for (QWidget *w : headerControls())
            EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
    }
}

// Names each run after its row, so a failure reads as PostedInvoice rather than as an index.
INSTANTIATE_TEST_SUITE_P(Cases, HeaderByKind, ::testing::ValuesIn(kindCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HeaderPageTest, AMemberQuotesGroupFieldsAreDisabled)
{
    const QString number = document(dtQuote);
    // There is no direct way here to create a member quote, so a plain quote is saved and its
    // stored type changed to M. The update still finds the row by its old type, and the open below
    // uses the new kind.
    exec(QStringLiteral("UPDATE OE SET TYPE = 'M' WHERE NUMBER = :N AND TYPE = :T"), number, dtQuote);
    frame->open(number, dtGroupQuote);
    TNewInvHeaderPage &p = *frame->page;
    // These values come from the group, so the member may not change them. The first and the sixth
    // delivery line stand for the whole address.
    const QList<QWidget *> fromGroup{p.dbeSalesman, p.cbShipToDesc, p.dbeTerms, p.dbeJobNo, p.dbcTaxIncl,
                                     p.dbdDate, p.dbdReqdDate, p.dbcOnAccount, p.dbcPrinted, p.dbcCostPlus,
                                     p.dblcStatus, p.dbeShipTo[0], p.dbeShipTo[5]};
    for (QWidget *w : fromGroup)
        EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
    // Its own: the status shows, and the area is chosen here.
    EXPECT_TRUE(p.dblcStatus->isVisible());
    EXPECT_TRUE(p.edArea->isVisible());
    EXPECT_TRUE(p.edArea->isEnabled());
    EXPECT_TRUE(p.ckbFinance->isEnabled());
}

TEST_F(HeaderPageTest, StockTransferTicksOnAccountAndExcludesCostingOnly)
{
    // Starts off account, so that finding ONACCOUNT true after the click proves that the stock
    // transfer set it.
    openInvoice(false);
    TNewInvHeaderPage &p = *frame->page;
    ASSERT_TRUE(p.dbcInternal->isEnabled());
    click(p.dbcStockTrans);
    EXPECT_TRUE(header("STOCKTRANS").asBoolean());
    EXPECT_TRUE(header("ONACCOUNT").asBoolean());
    EXPECT_TRUE(p.dbcOnAccount->isChecked());
    EXPECT_FALSE(p.dbcInternal->isEnabled());
    // The second click unticks the transfer, which must free the other box again. After that the
    // exclusion is tried from the other side.
    click(p.dbcStockTrans);
    EXPECT_TRUE(p.dbcInternal->isEnabled());
    click(p.dbcInternal);
    EXPECT_TRUE(header("INTERNAL").asBoolean());
    EXPECT_FALSE(p.dbcStockTrans->isEnabled());
}

TEST_F(HeaderPageTest, TakingADocumentOffAccountIsAsked)
{
    openInvoice(true);
    TNewInvHeaderPage &p = *frame->page;
    ASSERT_TRUE(p.dbcOnAccount->isChecked());
    // One answer for each click below: the first question is cancelled, the second accepted.
    prompts().addAnswers({QStringLiteral("cancel"), QStringLiteral("ok")});
    click(p.dbcOnAccount);
    EXPECT_EQ(prompts().records().last().number, 5259);
    EXPECT_TRUE(prompts().records().last().text.contains(QStringLiteral("Invoice")));
    // The click has already toggled the box when the question comes, so after a cancel both the
    // box and the field must be back at ticked.
    EXPECT_TRUE(p.dbcOnAccount->isChecked());
    EXPECT_TRUE(header("ONACCOUNT").asBoolean());
    click(p.dbcOnAccount);
    EXPECT_FALSE(p.dbcOnAccount->isChecked());
    EXPECT_FALSE(header("ONACCOUNT").asBoolean());
    // One question for each click and none besides, so putting the box back after the cancel did
    // not ask again.
    EXPECT_EQ(prompts().records().size(), 2);
}

TEST_F(HeaderPageTest, PressingCompleteDatesTheLayEvenWhenCompletionIsRefused)
{
    const QString number = document(dtOrder);
    TdmNewInv &dm = *frame->dm;
    // Gives the order one line with a shipped quantity of 4 before completion is tried.
    dm.AppendLine();
    dm.SetLineItem(QStringLiteral("LAB-UPLIFT"));
    dm.qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(4);
    dm.PostLine();
    // With CP_ID 1 and CP_STAGE 2 the completion is refused with message 6427. LAYDATE is emptied
    // so that a date found later can only come from the click.
    exec(QStringLiteral("UPDATE OE SET LAYDATE = NULL, CP_ID = 1, CP_STAGE = 2 WHERE NUMBER = :N AND TYPE = :T"), number, dtOrder);
    frame->open(number, dtOrder);
    TNewInvHeaderPage &p = *frame->page;
    ASSERT_TRUE(header("LAYDATE").isNull());
    prompts().addAnswers({QStringLiteral("ok")});
    click(p.dbcComplete);
    EXPECT_EQ(prompts().records().last().number, 6427);
    // The date is kept although the completion failed: box and field go back to unticked, and the
    // header stays in Edit with the new date.
    EXPECT_EQ(header("LAYDATE").asDate(), QDate::currentDate());
    EXPECT_FALSE(p.dbcComplete->isChecked());
    EXPECT_FALSE(header("COMPLETE").asBoolean());
    EXPECT_EQ(frame->dm->tblOE_.state(), db::DataSetState::Edit);

    // Allowed: the box stays ticked and the completion is stored.
    exec(QStringLiteral("UPDATE OE SET CP_ID = NULL, CP_STAGE = NULL WHERE NUMBER = :N AND TYPE = :T"), number, dtOrder);
    // open() cancels the pending edit and loads the row again, so the second try sees the cleared
    // CP_ID and CP_STAGE.
    frame->open(number, dtOrder);
    click(p.dbcComplete);
    EXPECT_TRUE(p.dbcComplete->isChecked());
    EXPECT_TRUE(stored("COMPLETE", number, dtOrder).toBool());
}

// Posted by another program while the invoice is open: unticking Complete
// shows why it is refused, and the box and the stored invoice stay complete.
TEST_F(HeaderPageTest, UntickingCompleteOfAnInvoicePostedMeanwhileShowsWhyItIsRefused)
{
    const QString number = document(dtInvoice);
    TdmNewInv &dm = *frame->dm;
    dm.AppendLine();
    dm.SetLineItem(QStringLiteral("LAB-UPLIFT"));
    dm.qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(4);
    dm.PostLine();
    // Makes sure the invoice starts incomplete, so the first click ticks the box and the second
    // one unticks it.
    exec(QStringLiteral("UPDATE OE SET COMPLETE = FALSE WHERE NUMBER = :N AND TYPE = :T"), number, dtInvoice);
    frame->open(number, dtInvoice);
    TNewInvHeaderPage &p = *frame->page;
    click(p.dbcComplete);
    ASSERT_TRUE(p.dbcComplete->isChecked());
    // Read from the database: the completion has been stored by the click itself, without leaving
    // the page.
    ASSERT_TRUE(stored("COMPLETE", number, dtInvoice).toBool());

    // Written over a separate connection and without reopening the frame, so the page still holds
    // the invoice as unposted and its box still takes the click.
    db::Connection::open(ds.path())
        ->execute(QStringLiteral("UPDATE OE SET POSTED = TRUE WHERE NUMBER = :N AND TYPE = 'I'"), {{QStringLiteral("N"), number}});
    // Drops whatever the first click recorded, so the last record below belongs to the refused
    // untick.
    prompts().clearRecords();
    prompts().addAnswers({QStringLiteral("ok")});
    click(p.dbcComplete);
    // Stops the test here if nothing was shown, because last() on an empty list is not allowed.
    ASSERT_FALSE(prompts().records().isEmpty());
    EXPECT_EQ(prompts().records().last().number, 16040);
    EXPECT_EQ(prompts().records().last().text,
              QStringLiteral("This Invoice has been posted: its lines, prices and completion can no longer be changed."));
    EXPECT_TRUE(p.dbcComplete->isChecked());
    EXPECT_TRUE(stored("COMPLETE", number, dtInvoice).toBool());
}

TEST_F(HeaderPageTest, TheShipToChoiceFillsTheDeliveryLines)
{
    const QString number = document(dtOrder);
    frame->open(number, dtOrder);
    TNewInvHeaderPage &p = *frame->page;
    EXPECT_TRUE(p.lblBillTo->text().startsWith(QStringLiteral("Kauri Point Builders Ltd")));
    // Entry 1 stands for the billing address and entry 2 is the customer's own delivery address.
    // The indexes used below depend on this count and order.
    ASSERT_EQ(p.cbShipToDesc->count(), 3);
    EXPECT_EQ(p.cbShipToDesc->itemText(1), QStringLiteral("*** Same As Bill To ***"));
    EXPECT_EQ(p.cbShipToDesc->itemText(2), QStringLiteral("Show home site"));
    p.cbShipToDesc->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user. The
    // signal is therefore emitted by hand after the index is set.
    emit p.cbShipToDesc->activated(2);
    EXPECT_EQ(header("SHIPTO2").asString(), QStringLiteral("Lot 12 Kauri Point Rise"));
    EXPECT_EQ(header("SHIPTO5").asString(), QStringLiteral("Site office at the gate"));
    // The edits count from 0 and the fields from 1, so dbeShipTo[4] shows SHIPTO5.
    EXPECT_EQ(p.dbeShipTo[4]->text(), QStringLiteral("Site office at the gate"));
    // Going back to the billing address must overwrite the delivery address chosen before, not
    // merely fill empty lines.
    p.cbShipToDesc->setCurrentIndex(1);
    emit p.cbShipToDesc->activated(1);
    EXPECT_EQ(header("SHIPTO2").asString(), QStringLiteral("41 Rosedale Road"));
}

// One conversation after a double-click on the job: the scripted answers in order, the number of
// the first question, and the job and description left behind.
struct JobCase {
    const char *name;
    bool hasJob;
    QStringList answers;
    int question;
    const char *jobAfter;
    const char *descAfter; // of job 1001
};

// Question 5381 comes without a job and 5382 with one. In both, "no" leads to picking an existing
// job. "yes" makes a new one, which the dialog hook below numbers 1003, while "ok" edits the
// description of the present job, where blanks count as no change.
const JobCase jobCases[] = {
    {"NoJobPicksAnExisting", false, {"no", "pick 1002"}, 5381, "1002", "McAllister lounge & hall"},
    {"NoJobMakesANewOne", false, {"yes"}, 5381, "1003", "McAllister lounge & hall"},
    {"NoJobCancelled", false, {"cancel"}, 5381, "", "McAllister lounge & hall"},
    {"AJobGetsANewDescription", true, {"ok", "text Lounge only"}, 5382, "1001", "Lounge only"},
    {"ABlankDescriptionKeepsTheOld", true, {"ok", "text  "}, 5382, "1001", "McAllister lounge & hall"},
    {"AJobIsReplacedByAnExisting", true, {"no", "pick 1003"}, 5382, "1003", "McAllister lounge & hall"},
};

class JobChoice : public HeaderPageTest, public ::testing::WithParamInterface<JobCase> {};

TEST_P(JobChoice, DoubleClickingTheJobOffersNewExistingOrItsDescription)
{
    const JobCase &c = GetParam();
    const QString number = document(dtOrder);
    // document() gives every order job 1001, so it has to be removed for these rows. The delivery
    // lines go too, which leaves no text to propose as a description.
    if (!c.hasJob)
        exec(QStringLiteral("UPDATE OE SET JOBNO = NULL, SHIPTO1 = NULL, SHIPTO2 = NULL WHERE NUMBER = :N AND TYPE = :T"), number,
             dtOrder);
    frame->open(number, dtOrder);
    // A marker that no dialog would propose, so that an empty proposal can be told from a hook
    // that was never called.
    QString proposed = QStringLiteral("(not asked)");
    EditorDialogAnswers().jobDescription = [&](const QString &text) {
        proposed = text;
        return RightJustify(QStringLiteral("1003"), 6);
    };
    prompts().addAnswers(c.answers);
    QTest::mouseDClick(frame->page->dbeJobNo, Qt::LeftButton);
    ASSERT_FALSE(prompts().records().isEmpty());
    EXPECT_EQ(prompts().records().first().number, c.question);
    // Every scripted answer was used, so the conversation took exactly the steps of the row.
    EXPECT_EQ(prompts().remaining(), 0);
    EXPECT_EQ(header("JOBNO").asString().trimmed(), QLatin1String(c.jobAfter));
    // Checked in each case, since picking or making another job must leave the description of 1001
    // alone. The literal carries the two leading blanks of the six-character key, and DESC is
    // bracketed because it is an SQL keyword.
    EXPECT_EQ(sys->MainCon()->scalar(QStringLiteral("SELECT [DESC] FROM JOBS WHERE JOBNO = '  1001'")).toString(),
              QLatin1String(c.descAfter));
    // A business customer without delivery lines is offered no description.
    if (QLatin1String(c.name) == QLatin1String("NoJobMakesANewOne")) {
        EXPECT_EQ(proposed, QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JobChoice, ::testing::ValuesIn(jobCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HeaderPageTest, PicksStoreIntoTheHeaderAndACancelChangesNothing)
{
    const QString number = document(dtOrder);
    frame->open(number, dtOrder);
    TNewInvHeaderPage &p = *frame->page;
    // The first double-click takes the cancel and the second takes the date.
    prompts().addAnswers({QStringLiteral("cancel"), QStringLiteral("date 2027-02-03")});
    QTest::mouseDClick(p.dbdLayDate, Qt::LeftButton);
    EXPECT_TRUE(header("LAYDATE").isNull());
    QTest::mouseDClick(p.dbdLayDate, Qt::LeftButton);
    EXPECT_EQ(header("LAYDATE").asDate(), QDate(2027, 2, 3));
    // The Pick command works on the field picked last.
    EXPECT_TRUE(p.CanPick());
    prompts().addAnswers({QStringLiteral("date 2027-02-04")});
    // Called without a new double-click: the lay date was picked last, so the command changes that
    // field again, from 3 to 4 February.
    p.Pick();
    EXPECT_EQ(header("LAYDATE").asDate(), QDate(2027, 2, 4));

    // Nothing is picked on a document that cannot be changed.
    frame->viewOnly = true;
    // Opening again is what brings viewOnly into force. It also cancels the pending edit that
    // holds the picked dates.
    frame->open(number, dtOrder);
    QTest::mouseDClick(p.dbdLayDate, Qt::LeftButton);
    EXPECT_FALSE(p.CanPick());
    EXPECT_EQ(prompts().remaining(), 0);
}

TEST_F(HeaderPageTest, LeavingThePagePostsTheHeader)
{
    const QString number = document(dtOrder);
    frame->open(number, dtOrder);
    // Changes only the live record. The value reaches the database when the page is left.
    header("TERMS").setAsString(QStringLiteral("Cash"));
    frame->page->PageLeaving();
    // Back in Browse, the header has no pending edit. The check after it reads the stored row to
    // tell a post from a cancel.
    EXPECT_EQ(frame->dm->tblOE_.state(), db::DataSetState::Browse);
    EXPECT_EQ(stored("TERMS", number, dtOrder).toString(), QStringLiteral("Cash"));
}

TEST_F(HeaderPageTest, ThePageDrawsOverTheDemoShop)
{
    // Customer 1 is a private one, so document() refills the addresses with true and the billing
    // street is expected in the second delivery line.
    const QString number = document(dtInvoice, 1);
    frame->open(number, dtInvoice);
    // grab() paints the frame into a pixmap, so the painting code of each visible control runs
    // even without a real screen.
    const QImage image = frame->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(frame->page->dbeShipTo[1]->text(), QStringLiteral("14 Ardmore Road"));
    EXPECT_TRUE(frame->page->lblBillTo->text().startsWith(QStringLiteral("Mrs Sarah McAllister\n14 Ardmore Road\n")))
        << qPrintable(frame->page->lblBillTo->text());
    EXPECT_GT(image.width(), 0);
    // Kept for a look when asked for.
    if (const QByteArray to = qgetenv("ZARN_HEADER_PNG"); !to.isEmpty()) {
        EXPECT_TRUE(image.save(QString::fromLocal8Bit(to)));
    }
}

TEST_F(HeaderPageTest, FinanceCostPlusAndTaxInclusiveBoxesShowWhatBelongsToThem)
{
    const QString number = document(dtOrder);
    // The rate must exist before the document is opened, since the page shows its name for the
    // stored key 3. KEY and PERCENT are bracketed because they can be keywords in SQL.
    sys->MainCon()->execute(QStringLiteral("INSERT INTO FinanceRates ([KEY], NAME, [PERCENT]) VALUES (3, 'Six months free', 0)"));
    exec(QStringLiteral("UPDATE OE SET FINANCE = 3, UseCostPlus = FALSE WHERE NUMBER = :N AND TYPE = :T"), number, dtOrder);
    frame->open(number, dtOrder);
    TNewInvHeaderPage &p = *frame->page;
    EXPECT_TRUE(p.ckbFinance->isChecked());
    EXPECT_TRUE(p.edFinanceDsp->isVisible());
    EXPECT_EQ(p.edFinanceDsp->text(), QStringLiteral("Six months free"));
    // Unticking empties the field to null rather than 0, and the name of the rate disappears with
    // it.
    click(p.ckbFinance);
    EXPECT_TRUE(header("FINANCE").isNull());
    EXPECT_FALSE(p.edFinanceDsp->isVisible());

    EXPECT_FALSE(p.dbeCostPlusPer->isVisible());
    click(p.dbcCostPlus);
    EXPECT_TRUE(header("UseCostPlus").asBoolean());
    EXPECT_TRUE(p.dbeCostPlusPer->isVisible());
    EXPECT_TRUE(p.cbCostPlusType->isVisible());

    // The starting value is read rather than assumed, so the test holds whichever way the document
    // was created.
    const bool was = header("TAXINCL").asBoolean();
    click(p.dbcTaxIncl);
    // Comparing whole lists proves a single notice with the reversed value. A second notice, or
    // one sent on opening, would fail here.
    EXPECT_EQ(frame->taxInclusiveTold, QList<bool>{!was});
}

TEST_F(HeaderPageTest, TheAreaOfAMemberQuoteComesFromTheAreasDialog)
{
    const QString number = document(dtQuote);
    exec(QStringLiteral("UPDATE OE SET TYPE = 'M', AREA = 0 WHERE NUMBER = :N AND TYPE = :T"), number, dtQuote);
    // A code the demo areas leave free.
    const int code = sys->MainCon()->scalar(QStringLiteral("SELECT MAX(CODE) FROM OEArea")).toInt() + 1;
    // The code is one above the highest in use, so it cannot collide with a present area.
    sys->MainCon()->execute(QStringLiteral("INSERT INTO OEArea (CODE, [DESC], BASETYPE) VALUES (:C, 'Master bedroom', FALSE)"),
                            {{QStringLiteral("C"), code}});
    frame->open(number, dtGroupQuote);
    TNewInvHeaderPage &p = *frame->page;
    // Starts at -1, which no area has here, so the check for 0 proves that the dialog was offered
    // the document's present area.
    int offered = -1;
    int answer = -1;
    // Captures answer by reference. The first double-click gets -1, which stands for a cancel and
    // leaves AREA at 0. Changing the variable then makes the second one choose the new code, with
    // no second hook needed.
    EditorDialogAnswers().editAreas = [&](int area) {
        offered = area;
        return answer;
    };
    QTest::mouseDClick(p.edArea, Qt::LeftButton);
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(header("AREA").asInteger(), 0);
    answer = code;
    QTest::mouseDClick(p.edArea, Qt::LeftButton);
    EXPECT_EQ(header("AREA").asInteger(), code);
    EXPECT_EQ(p.edArea->text(), QStringLiteral("Master bedroom"));
}

TEST_F(HeaderPageTest, TheSalespersonIsPickedOnlyWhereItMayChange)
{
    const QString number = document(dtOrder);
    frame->open(number, dtOrder);
    TNewInvHeaderPage &p = *frame->page;
    ASSERT_TRUE(p.dbeSalesman->isEnabled());
    // The cancel has to be used up as well as change nothing: an empty queue afterwards shows that
    // the list was really offered.
    prompts().addAnswers({QStringLiteral("cancel")});
    QTest::mouseDClick(p.dbeSalesman, Qt::LeftButton);
    EXPECT_EQ(header("SALESMAN").asString(), QStringLiteral("Hemi Walker"));
    EXPECT_EQ(prompts().remaining(), 0);

    // An existing document keeps its salesperson unless the user may change it.
    frame->canChangeSalesman = false;
    // The flag takes effect when the page is set up again, so the same order is reopened.
    frame->open(number, dtOrder);
    EXPECT_FALSE(p.dbeSalesman->isEnabled());
    // Shows that only the salesperson is locked and that the header as a whole is still editable.
    EXPECT_TRUE(p.dbeTerms->isEnabled());
}

} // namespace
