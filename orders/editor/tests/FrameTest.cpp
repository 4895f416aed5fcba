// The document editor's frame over the demo shop: opening it once per
// program, opening documents editable or read-only, the page-change
// protocol, tabs by document kind, and the document commands.

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Table.h"
#include "zarn/orders/DocTree.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/InvoiceEditor.h"
#include "zarn/orders/NewInvDetailsPage.h"
#include "zarn/orders/NewInvForm.h"
#include "zarn/ui/DataControls.h"
#include "zarn/test/Readable.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QAccessible>
#include <QAction>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QDir>
#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::orders;

namespace {

// The program's main window as the editor sees it: the one editor it keeps.
class TestMainWindow : public THeadlessMainWindow {
public:
    // Becomes null by itself when the widget is destroyed, so a test may delete its editor and
    // OpenEditor() then answers null; TearDown can delete through it without asking first.
    QPointer<QWidget> editor;
    QHash<int, bool> rights; // rights the test decides; the rest as the user's groups say
    bool HasRight(int right) const override
    {
        // A right stored as false is a decision too, so contains() is asked before the value:
        // rights[3] = false refuses right 3, while removing the key hands the question back to the
        // base class.
        return rights.contains(right) ? rights.value(right) : THeadlessMainWindow::HasRight(right);
    }
    // With a live pointer here a further opening is refused, which the 6389 test relies on; null
    // means the program has no editor.
    QWidget *OpenEditor() const override { return editor.data(); }
    // Remembers the newest editor and does not take it over: an earlier one is overwritten here,
    // not deleted.
    void EditorCreated(QWidget *e) override { editor = e; }
    // Does nothing, so a test that needs a visible window has to call show() on its editor itself.
    void ShowEditorWindow(QWidget *) override {}
};

// The key of a demo customer as the tables hold it: demoCustomer(8) is 1008 right-justified to six
// places. Comparisons with stored IDs need this padded form.
QString demoCustomer(int n)
{
    return RightJustify(QString::number(1000 + n), 6);
}

// Gives a test its own shop data, session, main window and scripted prompter. Prompts are answered
// from a queue, so an expected answer has to be added before the call that raises the prompt; what
// was shown is read back afterwards from the records. Editors made through open() are tracked and
// deleted in TearDown.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The prompter comes first, so that it is already in place when the session is created and
        // when an editor's constructor has something to say.
        prompts = std::make_unique<ui::ScopedScriptedPrompter>();
        sys = TdmSys::Create(ds.path());
        // The main window is registered before a test body runs, because editors are built against
        // it: rights and the one-editor rule are answered by this object.
        SetProgramMainWindow(&mainWindow);
    }
    // Undoes SetUp from the outside in: editors first, then the program-wide hooks, then the
    // session, and the prompter last. An editor's data module refers to the session, so an editor
    // left alive past sys.reset() would point at a destroyed object.
    void TearDown() override
    {
        // An editor the test has already deleted shows up here as a null pointer, and deleting
        // null does nothing.
        for (const QPointer<TfrmNewInv> &e : editors)
            delete e.data();
        // Catches the editor opened through OpenInvoiceEditor, which is not in the list above. One
        // that was in both is null by now.
        delete mainWindow.editor.data();
        SetProgramMainWindow(nullptr);
        // The factory, like the main window and the dialog answers, is reached through a free
        // function and not through the fixture, so without this reset it would carry over into the
        // next test.
        SetDocumentEditorFactory({});
        // The test's lambdas capture its local variables by reference. Those are gone once the
        // test body has ended, so the lambdas must not stay installed.
        EditorDialogAnswers() = {};
        sys.reset();
        prompts.reset();
    }

    // Usable only between SetUp and TearDown, as it goes through sys.
    db::Connection &con() { return *sys->MainCon(); }
    // Picks the customer's lowest number of that type, so repeated calls give the same document
    // while the data stands. MIN over no rows is NULL, which comes back as an empty string;
    // callers that cannot do without the document check for that. The number is returned as
    // stored, fit for use as a key, and is trimmed where it is compared with displayed text.
    QString numberOf(int customer, const char *type)
    {
        return con()
            .scalar(QStringLiteral("SELECT MIN(NUMBER) FROM OE WHERE ID = :I AND TYPE = :T"),
                    {{QStringLiteral("I"), demoCustomer(customer)}, {QStringLiteral("T"), QLatin1String(type)}})
            .toString();
    }
    // Reads from the table and not from an editor's buffer, so it shows what was really saved. The
    // column name goes into the SQL text in brackets, since a name cannot be a bound parameter;
    // the values are bound.
    QVariant header(const QString &number, const char *type, const char *field)
    {
        return con().scalar(QStringLiteral("SELECT [%1] FROM OE WHERE NUMBER = :N AND TYPE = :T").arg(QLatin1String(field)),
                            {{QStringLiteral("N"), number}, {QStringLiteral("T"), QLatin1String(type)}});
    }
    // Without type and number the editor stays on its first page; with them the constructor goes
    // on to open the document. Prompts can therefore appear before this returns. The editor is not
    // shown, and the argument order differs from the constructor's, where viewOnly comes second.
    TfrmNewInv *open(int customer, const QString &type = {}, const QString &number = {}, bool viewOnly = false)
    {
        auto *e = new TfrmNewInv(demoCustomer(customer), viewOnly, type, number);
        editors << e;
        return e;
    }
    // The customer's first document of `type` in a shown editor on `page`.
    TfrmNewInv *openShown(int customer, const char *type, TNewInvPageIndex page)
    {
        TfrmNewInv *e = open(customer, QLatin1String(type), numberOf(customer, type));
        e->resize(900, 600);
        e->show();
        // Goes through the page-change protocol like a user's change, so it can be refused; the
        // header must be fit to leave.
        e->ShowPage(page);
        return e;
    }
    // Leaves the document as stored and closes its editor.
    static void discard(TfrmNewInv *e)
    {
        // An editable document has its header in edit from the moment it opens. Cancelling first
        // drops the pending changes, so that nothing is left to be saved when the editor goes.
        e->DataModule().tblOE_.cancel();
        delete e;
    }
    // A quote group of the customer, made as the editor's data module makes it.
    QString makeQuoteGroup(int customer)
    {
        // The headless editor and main window let the data module run without any widgets. The
        // main window here is a local one, so the fixture's rights map has no say in making the
        // group.
        THeadlessEditor editor;
        editor.docType = dtQuoteGroup;
        THeadlessMainWindow main;
        // Declared after the editor and main window it refers to, so it is destroyed before them.
        TdmNewInv dm(*sys, editor, main);
        // The customer comes before NewDocument, since the new header is made for the customer
        // chosen at that time.
        dm.SetCustomerChoice(demoCustomer(customer));
        dm.NewDocument(dtQuoteGroup);
        // Salesperson, status and job number are the same three entries that the test of New fills
        // in before it leaves the Header page.
        dm.tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
        dm.tblOE_[QStringLiteral("STATUS")].setAsString(QStringLiteral("H"));
        dm.SetJobNoText(QStringLiteral("1001"));
        dm.SaveHeader();
        // The stored number, with any padding, is what open() needs to find the group again.
        return dm.tblOE_[QStringLiteral("NUMBER")].asString();
    }
    // Message numbers in the order shown, counted from SetUp or from the last clearRecords().
    // Comparing the whole list therefore also proves that nothing else was shown before.
    QList<int> numbersShown() const
    {
        QList<int> numbers;
        for (const ui::PromptRecord &r : (*prompts)->records())
            numbers << r.number;
        return numbers;
    }

    // Declared first and so destroyed last: the data stays in place until everything working on it
    // is gone.
    test::ShopDataset ds;
    std::unique_ptr<TdmSys> sys;
    TestMainWindow mainWindow;
    // Held by pointer so that SetUp and TearDown decide its lifetime, not the order of the
    // members.
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
    // Guarded pointers, because many tests delete their editor before TearDown does.
    QList<QPointer<TfrmNewInv>> editors;
};

// A tab pressed as a screen reader or a test tool presses it.
void pressTab(QTabBar *bar, int index)
{
    QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(bar);
    // A failed ASSERT in a helper returns from the helper alone; the test that called it is marked
    // as failed but runs on.
    ASSERT_TRUE(tabs);
    // Qt's accessible tab bar lists the tabs first, in tab order, so the tab index serves as the
    // child index.
    QAccessibleInterface *tab = tabs->child(index);
    ASSERT_TRUE(tab && tab->actionInterface());
    // The press reaches the tab bar without a mouse event, which makes it a different way in from
    // a click.
    tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

TEST_F(FrameTest, ASecondEditorIsRefusedWith6389AndTheFirstStays)
{
    InstallInvoiceEditor();
    OpenInvoiceEditor(false, demoCustomer(1), QString());
    // A guarded copy: had the second opening destroyed the first editor, this would be null and
    // the comparison below would show it.
    QPointer<QWidget> first = mainWindow.editor;
    ASSERT_TRUE(first);
    EXPECT_TRUE(numbersShown().isEmpty());

    (*prompts)->addAnswers({QStringLiteral("ok")});
    // Asks for another customer and another document, so that an opening that went through could
    // not be mistaken for the first editor.
    OpenDocumentEditor(demoCustomer(6), numberOf(6, "Q"), QStringLiteral("Q"));
    EXPECT_EQ(numbersShown(), QList<int>{6389});
    EXPECT_EQ(mainWindow.editor.data(), first.data());
    // Counts the real windows as well, which would reveal a second editor that was built but not
    // reported to the main window.
    int editorsMade = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        editorsMade += qobject_cast<TfrmNewInv *>(w) ? 1 : 0;
    EXPECT_EQ(editorsMade, 1);
}

TEST_F(FrameTest, APostedInvoiceOpensForViewingWithLinesNotLive)
{
    const QString number = numberOf(6, "I");
    ASSERT_FALSE(number.isEmpty());
    // Marks the invoice as posted directly in the table, before the editor reads it. The editor is
    // then opened with viewOnly left false, so what is read-only below follows from POSTED.
    con().execute(QStringLiteral("UPDATE OE SET POSTED = :P WHERE NUMBER = :N AND TYPE = 'I'"),
                  {{QStringLiteral("P"), true}, {QStringLiteral("N"), number}});
    TfrmNewInv *e = open(6, QStringLiteral("I"), number);
    EXPECT_EQ(e->CurrentPage(), TNewInvPageIndex::Header);
    EXPECT_TRUE(e->windowTitle().startsWith(QStringLiteral("View Invoice # ") + number.trimmed())) << qPrintable(e->windowTitle());
    EXPECT_TRUE(e->DocumentReadOnly());
    // The lines query has to be not live besides the header being read-only: the two are separate
    // data sets and one does not lock the other.
    EXPECT_FALSE(e->DataModule().qryOEDet_.requestLive());
    EXPECT_EQ(e->DataModule().tblOE_.state(), db::DataSetState::Browse);
    EXPECT_TRUE(e->DataModule().tblOE_.isReadOnly());
    // Brings the command states up to date at once, so the checks need no turn of the event loop.
    e->commands().updateNow();
    for (const char *name : {"actKill", "actDelete"})
        EXPECT_FALSE(e->FrameAction(QLatin1String(name))->isEnabled()) << name;
    // Shows that the commands are switched off one by one: viewing a posted invoice still allows
    // printing it.
    EXPECT_TRUE(e->FrameAction(QStringLiteral("actPrint"))->isEnabled());
    // Its notes stay writable: it was not opened for viewing.
    EXPECT_FALSE(e->DataModule().tblOENote_.isReadOnly());
}

TEST_F(FrameTest, AnEditorOpenedForViewingOpensEveryDocumentReadOnlyNotesToo)
{
    const QString number = numberOf(1, "Q");
    // An ordinary quote that could be edited, so the read-only state comes from the last argument
    // alone.
    TfrmNewInv *e = open(1, QStringLiteral("Q"), number, true);
    EXPECT_TRUE(e->windowTitle().startsWith(QStringLiteral("View Quote # "))) << qPrintable(e->windowTitle());
    EXPECT_TRUE(e->DataModule().tblOENote_.isReadOnly());
    EXPECT_TRUE(e->DataModule().tblOEDTNote_.isReadOnly());
}

TEST_F(FrameTest, AnEditableDocumentOpensWithItsHeaderLockedAndLinesLive)
{
    const QString number = numberOf(1, "Q");
    TfrmNewInv *e = open(1, QStringLiteral("Q"), number);
    EXPECT_EQ(e->CurrentPage(), TNewInvPageIndex::Header);
    // The number is trimmed in the title, though it is stored padded. The trailing separator makes
    // sure the whole number matched: without it, 12 would also match a title with 123.
    EXPECT_TRUE(e->windowTitle().startsWith(QStringLiteral("Edit Quote # ") + number.trimmed() + QStringLiteral(" - ")))
        << qPrintable(e->windowTitle());
    // Opening puts the header in edit straight away; a change of a header field needs no further
    // step.
    EXPECT_EQ(e->DataModule().tblOE_.state(), db::DataSetState::Edit);
    EXPECT_TRUE(e->DataModule().qryOEDet_.requestLive());
    EXPECT_EQ(e->ButtonPanelPage()->objectName(), QStringLiteral("tsHeader"));

    // The row is locked by this session: the lock names its owner.
    EXPECT_TRUE(con().lockOwner(QStringLiteral("OE"), e->DataModule().tblOE_.recordNumber()).found());
}

TEST_F(FrameTest, AHeaderLockedElsewhereNamesItsOwnerAndTheFirstPageStays)
{
    const QString number = numberOf(1, "Q");
    // A second connection to the same data plays the other workstation.
    db::ConnectionPtr other = db::Connection::open(ds.path());
    db::Table oe(other, QStringLiteral("OE"));
    // findKey takes its values in the order of this index: number first, then type.
    oe.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
    oe.open();
    ASSERT_TRUE(oe.findKey({number, QStringLiteral("Q")}));
    // Takes the record lock and holds it until cancel() below, so it is in force during the whole
    // opening.
    oe.edit();
    (*prompts)->addAnswers({QStringLiteral("ok")});
    TfrmNewInv *e = open(1, QStringLiteral("Q"), number);
    // The constructor still yields a usable editor: a header that cannot be locked leaves it on
    // the first page.
    EXPECT_EQ(e->CurrentPage(), TNewInvPageIndex::Edit);
    ASSERT_FALSE((*prompts)->records().isEmpty());
    // The last record is taken, as the wording about the lock is what counts here and not its
    // place among the messages.
    EXPECT_TRUE((*prompts)->records().last().text.contains(QStringLiteral("Record locked by")))
        << qPrintable((*prompts)->records().last().text);
    oe.cancel();
}

TEST_F(FrameTest, ASalespersonMissingFromSalesmenStopsTheOpeningWith6430)
{
    const QString number = numberOf(1, "Q");
    // Gives the document a name that SALESMEN does not hold, and leaves the SALESMEN table itself
    // alone.
    con().execute(QStringLiteral("UPDATE OE SET SALESMAN = 'Left Us' WHERE NUMBER = :N AND TYPE = 'Q'"),
                  {{QStringLiteral("N"), number}});
    (*prompts)->addAnswers({QStringLiteral("ok")});
    TfrmNewInv *e = open(1, QStringLiteral("Q"), number);
    EXPECT_EQ(e->CurrentPage(), TNewInvPageIndex::Edit);
    // The whole list is compared, so 6430 has to be the one message of the opening.
    ASSERT_EQ(numbersShown(), QList<int>{6430});
    EXPECT_TRUE((*prompts)->records().first().text.contains(QStringLiteral("Left Us")));
    // The refused opening must not leave the header in edit, as that would keep the record locked
    // for others.
    EXPECT_NE(e->DataModule().tblOE_.state(), db::DataSetState::Edit);
}

TEST_F(FrameTest, TheGSTTotalShowsFromARateOfFive)
{
    // The pairs stand on both sides of the limit: 4.99 still hides the total and 5.0 itself
    // already shows it.
    const std::pair<double, bool> cases[] = {{4.5, false}, {4.99, false}, {5.0, true}, {12.5, true}};
    for (const auto &[rate, shown] : cases) {
        EXPECT_EQ(TfrmNewInv::GSTTotalShown(rate), shown) << rate;
        con().execute(QStringLiteral("UPDATE Sys SET FEDTAX = :R"), {{QStringLiteral("R"), rate}});
        // The session's Sys table still holds the row it read earlier; without the refresh the new
        // rate would not be seen.
        sys->Sys().refresh();
        // Built anew for each rate and without a customer. It lives on the stack and stays out of
        // the editors list, so it is gone at the end of each turn.
        TfrmNewInv e(QString(), false, QString(), QString());
        EXPECT_EQ(e.FrameShows(TNewInvShow::GSTTotal), shown) << rate;
    }
}

// The show rules as the user sees them on the Details page: read from the
// widgets, not from the rules.
TEST_F(FrameTest, TheShowRulesAreOnTheDetailsPageWidgets)
{
    // Finds the label beside a field through the form layout of its parent. It yields null when
    // the parent has no form layout, and the check below uses the result directly, so dbeGST has
    // to sit in one.
    const auto labelOf = [](QWidget *field) {
        auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout());
        return form ? form->labelForField(field) : nullptr;
    };
    struct Case {
        double gstRate;
        bool extendedDesc, commission, taxIncl;
    };
    // Four of the possible combinations, chosen so that each flag is seen both on and off. Every
    // widget is compared with its own flag.
    const Case cases[] = {{4.5, false, false, false}, {5.0, true, true, true}, {5.0, false, true, false},
                          {4.5, true, false, true}};
    const QString number = numberOf(1, "Q");
    for (const Case &c : cases) {
        const QString at = QStringLiteral("GST %1 ext %2 commission %3 incl %4")
                               .arg(c.gstRate).arg(c.extendedDesc).arg(c.commission).arg(c.taxIncl);
        con().execute(QStringLiteral("UPDATE Sys SET FEDTAX = :R, EXTNDDESC = :E"),
                      {{QStringLiteral("R"), c.gstRate}, {QStringLiteral("E"), c.extendedDesc}});
        // The second tax gets a value of its own, 1.25, so that the sales tax box can be told
        // apart from the box with the GST.
        con().execute(QStringLiteral("UPDATE OE SET TAXINCL = :T, SALESTAX = 1.25 WHERE NUMBER = :N AND TYPE = 'Q'"),
                      {{QStringLiteral("T"), c.taxIncl}, {QStringLiteral("N"), number}});
        sys->Sys().refresh();
        // Set before the editor is opened, so the page is built under the right being tested.
        mainWindow.rights[53] = c.commission;
        TfrmNewInv *e = open(1, QStringLiteral("Q"), number);
        e->resize(900, 600);
        e->show();
        e->ShowPage(TNewInvPageIndex::Details);
        auto *page = e->findChild<TNewInvDetailsPage *>();
        ASSERT_TRUE(page) << qPrintable(at);
        // isVisible() is true only if all parents are visible as well, which is why the editor is
        // shown and turned to the Details page first.
        EXPECT_EQ(page->dbeGST->isVisible(), c.gstRate >= 5.0) << qPrintable(at);
        EXPECT_EQ(labelOf(page->dbeGST)->isVisible(), c.gstRate >= 5.0) << qPrintable(at);
        EXPECT_EQ(page->gbExtDesc->isVisible(), c.extendedDesc) << qPrintable(at);
        EXPECT_EQ(page->dbeSubTotal->isVisible(), !c.taxIncl) << qPrintable(at);
        // The sales tax box: the kept second tax beside the GST, the
        // document's tax where no GST box shows.
        const db::Table &oe = e->DataModule().tblOE_;
        // Makes the comparisons below mean something: with an empty federal tax, a box could show
        // the wrong field unnoticed.
        ASSERT_FALSE(oe[QStringLiteral("FEDTAX")].asMoney().isZero()) << qPrintable(at);
        EXPECT_TRUE(page->dbeSalesTax->isVisible()) << qPrintable(at);
        // At 5.0 the GST box has FEDTAX and this box has SALESTAX, 1.25. At 4.5 no GST box shows
        // and this box takes over FEDTAX.
        EXPECT_EQ(page->dbeSalesTax->text(),
                  oe[c.gstRate >= 5.0 ? QStringLiteral("SALESTAX") : QStringLiteral("FEDTAX")].displayText())
            << qPrintable(at);
        // At 4.5 the hidden GST box still carries its text, so both boxes read the same; from 5.0
        // on they must differ.
        EXPECT_EQ(page->dbeSalesTax->text() == page->dbeGST->text(), c.gstRate < 5.0) << qPrintable(at);
        QHeaderView *header = page->dbgOEDet->horizontalHeader();
        // Looked up by column name because the grid is asked by position. It is used again after
        // the tax box is ticked.
        const int price = int(page->LineColumns().indexOf(QStringLiteral("Price")));
        ASSERT_GE(price, 0);
        EXPECT_EQ(page->dbgOEDet->model()->headerData(price, Qt::Horizontal).toString(),
                  c.taxIncl ? QStringLiteral("Price (Inc.)") : QStringLiteral("Price (Ex.)"))
            << qPrintable(at);
        EXPECT_TRUE(header->isVisible());
        // The over-all figures show in a margin view.
        page->NextMarginView();
        // Has to hold first: inside a hidden group the commission would be invisible whatever the
        // right says.
        ASSERT_TRUE(page->gbOverAll->isVisible()) << qPrintable(at);
        EXPECT_EQ(page->dbeCommission->isVisible(), c.commission) << qPrintable(at);
        // Ticking Tax Inclusive on the Header page re-titles and hides at once.
        e->ShowPage(TNewInvPageIndex::Header);
        auto *taxIncl = e->findChild<QCheckBox *>(QStringLiteral("dbcTaxIncl"));
        ASSERT_TRUE(taxIncl);
        // The click reverses the stored setting, so the expectations below are the reverse of
        // those above. In the first case taxIncl is false; after the click prices are inclusive,
        // the subtotal hides and the title becomes "Price (Inc.)".
        taxIncl->click();
        e->ShowPage(TNewInvPageIndex::Details);
        EXPECT_EQ(page->dbeSubTotal->isVisible(), c.taxIncl) << qPrintable(at);
        EXPECT_EQ(page->dbgOEDet->model()->headerData(price, Qt::Horizontal).toString(),
                  c.taxIncl ? QStringLiteral("Price (Ex.)") : QStringLiteral("Price (Inc.)"))
            << qPrintable(at);
        // Drops the ticked box unsaved, so the next case can set TAXINCL by SQL with no edit
        // pending on the row.
        e->DataModule().tblOE_.cancel();
        delete e;
    }
}

// Right 3 shows the line menu's Change Cost and View Costs; the job number
// stays in sight while no Job Costing program exists.
TEST_F(FrameTest, TheCostCommandsShowWithRightThreeAndTheJobNumberAlways)
{
    // A new editor is opened for each value, as the right is set before opening.
    for (bool costRight : {false, true}) {
        mainWindow.rights[3] = costRight;
        TfrmNewInv *e = openShown(5, "O", TNewInvPageIndex::Header);
        auto *jobNo = e->findChild<QWidget *>(QStringLiteral("dbeJobNo"));
        ASSERT_TRUE(jobNo);
        EXPECT_TRUE(jobNo->isVisible()) << costRight;
        e->ShowPage(TNewInvPageIndex::Details);
        for (const char *name : {"actChangeCost", "actViewCosts"}) {
            QAction *a = e->FrameAction(QLatin1String(name));
            ASSERT_TRUE(a) << name;
            // The action itself is asked, so the menu does not have to be opened.
            EXPECT_EQ(a->isVisible(), costRight) << name;
        }
        discard(e);
    }
    // Hands right 3 back to the base class, where leaving false or true in the map would keep
    // deciding it.
    mainWindow.rights.remove(3);
}

// The Aging slot on an order's line without a purchase order reads as the
// purchase-order command: "Make" with right 12, else "Process".
TEST_F(FrameTest, TheProcessPOSlotReadsAsAPurchaseOrderCommand)
{
    for (bool right12 : {false, true}) {
        mainWindow.rights[12] = right12;
        TfrmNewInv *e = openShown(5, "O", TNewInvPageIndex::Details);
        // A reference into the editor's data module, good until discard() deletes the editor.
        // Moving it moves the editor's own current line, and the slot's caption follows that line.
        db::Query &lines = e->DataModule().qryOEDet_;
        ASSERT_FALSE(lines.isEmpty());
        lines.first();
        // Stops at the first line whose purchase-order number is empty or blank; lines already
        // ordered are passed over.
        while (!lines.eof() && !lines[QStringLiteral("PONumber")].asString().trimmed().isEmpty())
            lines.next();
        // Reaching the end would mean that the shop data has no such line, and the caption would
        // then say nothing about the right.
        ASSERT_FALSE(lines.eof()) << "a line without a purchase order";
        auto *slot = e->findChild<QToolButton *>(QStringLiteral("btnAging"));
        ASSERT_TRUE(slot);
        EXPECT_TRUE(slot->isVisible());
        EXPECT_EQ(slot->text(), right12 ? QStringLiteral("Make") : QStringLiteral("Process")) << right12;
        discard(e);
    }
    mainWindow.rights.remove(12);
}

// At the editor's own size: the Header page's "Other" edits show whole the
// widest value stored in their field or offered by their pick (any
// salesperson, any terms of the shop), the bill-to block shows every
// customer's name line whole, and the Details grid shows Price and Extended
// without scrolling sideways. With ZARN_RENDER_DIR set the pages are written
// there as pictures, to be looked at.
TEST_F(FrameTest, AtTheEditorsSizeThePagesAreReadable)
{
    const QString dir = qEnvironmentVariable("ZARN_RENDER_DIR");
    // Runs the pending layout work whether or not a picture is wanted, so the measurements come
    // out the same with ZARN_RENDER_DIR set or unset.
    const auto render = [&](QWidget *w, const QString &name) {
        QCoreApplication::processEvents();
        if (!dir.isEmpty())
            w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    };
    struct Other {
        // offered is the query behind the field's pick, or null for a field without one; then the
        // stored values alone decide the width.
        const char *name, *field, *offered;
    };
    const Other others[] = {{"dbeSalesman", "SALESMAN", "SELECT SALESMAN FROM SALESMEN"},
                            {"dbeTerms", "TERMS", "SELECT \"DESC\" FROM TERMS"},
                            {"dbeJobNo", "JOBNO", nullptr},
                            {"dbeCostCenter", "CostCenter", nullptr}};
    struct Case {
        int customer;
        const char *type;
    };
    for (const Case &c : {Case{1, "Q"}, Case{5, "O"}, Case{6, "I"}}) {
        TfrmNewInv *e = open(c.customer, QLatin1String(c.type), numberOf(c.customer, c.type));
        // Shown without a resize, since the size the editor gives itself is what is being tested.
        e->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(e->CurrentPage(), TNewInvPageIndex::Header) << c.type;
        render(e, QStringLiteral("header-%1").arg(QLatin1String(c.type)));
        for (const Other &o : others) {
            auto *edit = e->findChild<QLineEdit *>(QLatin1String(o.name));
            ASSERT_TRUE(edit) << o.name;
            // Which of these edits show depends on the document and the user's rights; a hidden
            // one has no width worth measuring.
            if (!edit->isVisible())
                continue;
            // Widest in pixels in the edit's own font, not longest in characters: "WWW" can need
            // more room than "iiiii".
            QString widest = test::widestValue(sys->MainCon(), QStringLiteral("SELECT [%1] FROM OE").arg(QLatin1String(o.field)),
                                               edit->fontMetrics());
            if (o.offered) {
                const QString offered = test::widestValue(sys->MainCon(), QLatin1String(o.offered), edit->fontMetrics());
                // Keeps the wider of the two, so a value that can be picked but is not yet stored
                // on any document has to fit as well.
                if (edit->fontMetrics().horizontalAdvance(offered) > edit->fontMetrics().horizontalAdvance(widest))
                    widest = offered;
            }
            EXPECT_GE(test::textAreaWidth(*edit), edit->fontMetrics().horizontalAdvance(widest))
                << c.type << " " << o.name << " '" << qPrintable(widest) << "'";
        }
        auto *billTo = e->findChild<QLabel *>(QStringLiteral("lblBillTo"));
        ASSERT_TRUE(billTo);
        QString widestName;
        {
            // The inner block closes the customer query before the page is changed.
            db::Query ids(sys->MainCon(), QStringLiteral("SELECT ID FROM CUST"));
            ids.open();
            for (; !ids.eof(); ids.next()) {
                // The bill-to text has its lines parted by CR LF; section 0 to 0 is the first of
                // them, the name line.
                const QString name = e->DataModule().CustomerBillTo(ids.fieldByName(QStringLiteral("ID")).asString())
                                         .section(QStringLiteral("\r\n"), 0, 0);
                if (billTo->fontMetrics().horizontalAdvance(name) > billTo->fontMetrics().horizontalAdvance(widestName))
                    widestName = name;
            }
        }
        // contentsRect() leaves out the label's frame and margins, so this is the width really
        // free for text.
        EXPECT_GE(billTo->contentsRect().width(), billTo->fontMetrics().horizontalAdvance(widestName))
            << c.type << " '" << qPrintable(widestName) << "'";
        e->ShowPage(TNewInvPageIndex::Details);
        auto *page = e->findChild<TNewInvDetailsPage *>();
        QCoreApplication::processEvents();
        // Layout work can post further events of its own; the second round gives them their turn
        // before the columns are measured.
        QCoreApplication::processEvents();
        render(e, QStringLiteral("details-%1").arg(QLatin1String(c.type)));
        QHeaderView *header = page->dbgOEDet->horizontalHeader();
        const QStringList columns = page->LineColumns();
        for (const char *column : {"Price", "ExtendCalc"}) {
            const int i = int(columns.indexOf(QLatin1String(column)));
            ASSERT_GE(i, 0) << column;
            // The column's right edge must lie within the viewport: one that starts at 500 and is
            // 80 wide needs a viewport of at least 580.
            EXPECT_LE(header->sectionViewportPosition(i) + header->sectionSize(i), page->dbgOEDet->viewport()->width())
                << c.type << " " << column;
        }
        // Checks the whole grid, as a column after Extended could still bring up the scroll bar.
        EXPECT_FALSE(page->dbgOEDet->horizontalScrollBar()->isVisible()) << c.type;
        // Among the three kinds opened here, the order is the one with a Critical Path tab, so its
        // pages are rendered here too.
        if (QLatin1String(c.type) == QLatin1String("O")) {
            page->NextMarginView();
            QCoreApplication::processEvents();
            render(e, QStringLiteral("details-margins-%1").arg(QLatin1String(c.type)));
            e->ShowPage(TNewInvPageIndex::CriticalPath);
            QCoreApplication::processEvents();
            render(e, QStringLiteral("critical-path-%1").arg(QLatin1String(c.type)));
        }
        delete e;
    }
}

TEST_F(FrameTest, TabsFollowTheKindOfTheOpenDocument)
{
    // Made before any editor is opened; the headless data module that made it is gone by the time
    // its document is opened.
    const QString group = makeQuoteGroup(1);
    struct Case {
        int customer;
        const char *type;
        QString number;
        bool details, criticalPath;
    };
    // The group has no lines of its own and so no Details tab; of the four kinds, the order alone
    // adds Critical Path.
    const Case cases[] = {{1, "G", group, false, false},
                          {1, "Q", numberOf(1, "Q"), true, false},
                          {5, "O", numberOf(5, "O"), true, true},
                          {6, "I", numberOf(6, "I"), true, false}};
    for (const Case &c : cases) {
        TfrmNewInv *e = open(c.customer, QLatin1String(c.type), c.number);
        ASSERT_EQ(e->CurrentPage(), TNewInvPageIndex::Header) << c.type;
        EXPECT_TRUE(e->TabVisible(TNewInvPageIndex::Header)) << c.type;
        EXPECT_EQ(e->TabVisible(TNewInvPageIndex::Details), c.details) << c.type;
        EXPECT_TRUE(e->TabVisible(TNewInvPageIndex::Notes)) << c.type;
        EXPECT_EQ(e->TabVisible(TNewInvPageIndex::CriticalPath), c.criticalPath) << c.type;
        // Expected to be hidden for all four kinds, so it needs no column in the table.
        EXPECT_FALSE(e->TabVisible(TNewInvPageIndex::Cuts)) << c.type;
        delete e;
    }
}

TEST_F(FrameTest, TheFirstPageShowsTheCustomersDocumentsAndFindsThem)
{
    TfrmNewInv *e = open(1);
    EXPECT_EQ(e->CurrentPage(), TNewInvPageIndex::Edit);
    EXPECT_TRUE(e->windowTitle().startsWith(QStringLiteral("Invoices / Orders / Quotes / Credits - ")));
    EXPECT_FALSE(e->TabVisible(TNewInvPageIndex::Header));
    // Leaving without a document chosen is refused without a message.
    e->ShowPage(TNewInvPageIndex::Header);
    EXPECT_EQ(e->CurrentPage(), TNewInvPageIndex::Edit);
    EXPECT_TRUE(numbersShown().isEmpty());

    auto *find = e->findChild<QLineEdit *>(QStringLiteral("edFind"));
    ASSERT_TRUE(find);
    // Trimmed, as a user would type it; the search has to cope with the missing padding.
    find->setText(numberOf(1, "O").trimmed());
    e->Find();
    // Finding a document is enough to bring up its tabs; the editor itself has not left the first
    // page.
    EXPECT_TRUE(e->TabVisible(TNewInvPageIndex::Header));
    EXPECT_TRUE(e->TabVisible(TNewInvPageIndex::Details));
    find->setText(QStringLiteral("NOSUCH"));
    (*prompts)->addAnswers({QStringLiteral("ok")});
    e->Find();
    // The full list is {6077}, so the successful search before it passed without a message.
    EXPECT_EQ(numbersShown(), QList<int>{6077});

    // A customer-by-document pick moves to the customer and the document.
    const QString invoice = numberOf(6, "I");
    // Plays the user's choice in the dialog: it fills the customer, number and type, and true
    // means that a pick was made. The lambda reads invoice by reference, so it must be used before
    // the test ends.
    EditorDialogAnswers().customerByDocument = [&](const QString &, QString &id, QString &number, QString &type) {
        id = demoCustomer(6);
        number = invoice;
        type = QStringLiteral("I");
        return true;
    };
    e->FindDocument();
    // The editor was opened for customer 1; the pick has to move the customer as well as the
    // document.
    EXPECT_EQ(e->DataModule().CustomerChoice(), demoCustomer(6));
    EXPECT_EQ(e->DataModule().tblOE_[QStringLiteral("NUMBER")].asString(), invoice);
    EXPECT_TRUE(e->TabVisible(TNewInvPageIndex::Header));
}

TEST_F(FrameTest, KillConfirmedShowsTheFirstPageWithTheQuoteGone)
{
    const QString number = numberOf(1, "Q");
    TfrmNewInv *e = open(1, QStringLiteral("Q"), number);
    ASSERT_EQ(e->CurrentPage(), TNewInvPageIndex::Header);
    (*prompts)->addAnswers({QStringLiteral("yes")});
    e->Kill();
    EXPECT_EQ(e->CurrentPage(), TNewInvPageIndex::Edit);
    // Already cleared: the tree was loaded again on the way back, so the checks below look at the
    // new tree.
    EXPECT_FALSE(e->FReloadTree);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'Q'"),
                           {{QStringLiteral("N"), number}})
                  .toInt(),
              0);
    EXPECT_FALSE(e->FDocTree->Locate(number, QStringLiteral("Q")));
    // Guards against an empty tree, in which the quote would be missing as well: the customer's
    // order must still be there.
    EXPECT_TRUE(e->FDocTree->Locate(numberOf(1, "O"), QStringLiteral("O")));
    EXPECT_EQ(e->ButtonPanelPage()->objectName(), QStringLiteral("tsEdit"));
}

TEST_F(FrameTest, KillAnsweredNoKeepsTheDocumentAndThePage)
{
    const QString number = numberOf(1, "Q");
    TfrmNewInv *e = open(1, QStringLiteral("Q"), number);
    (*prompts)->addAnswers({QStringLiteral("no")});
    e->Kill();
    EXPECT_EQ(e->CurrentPage(), TNewInvPageIndex::Header);
    // Read from the table: an unanswered or refused kill must leave the row itself.
    EXPECT_EQ(header(number, "Q", "NUMBER").toString(), number);
}

TEST_F(FrameTest, PrintedIsSetOnlyWhenTheDocumentTypeToPrintPrinted)
{
    const QString number = numberOf(1, "Q");
    // A known start, so that a true found later can only come from this test.
    con().execute(QStringLiteral("UPDATE OE SET PRINTED = :P WHERE NUMBER = :N AND TYPE = 'Q'"),
                  {{QStringLiteral("P"), false}, {QStringLiteral("N"), number}});
    // False comes first on purpose: the flag stays in the table once it is set, so after a true
    // run the false run would prove nothing.
    for (const bool printed : {false, true}) {
        TfrmNewInv *e = open(1, QStringLiteral("Q"), number);
        QList<QString> asked;
        // Takes the place of the print dialog. Its answer says whether anything was printed, and
        // asked records what it was called with.
        EditorDialogAnswers().documentTypeToPrint = [&](TDocType type, const QString &n) {
            asked << sDocType(type) + n;
            return printed;
        };
        e->Print();
        // One entry, so the dialog was asked exactly once and for the open document.
        EXPECT_EQ(asked, QList<QString>{QStringLiteral("Q") + number});
        EXPECT_EQ(e->DataModule().tblOE_.state(), db::DataSetState::Edit);
        e->ShowPage(TNewInvPageIndex::Edit); // the ordinary save
        // Read after the save: until the page is left, the flag sits in the header's edit buffer
        // and the table still has the old value.
        EXPECT_EQ(header(number, "Q", "PRINTED").toBool(), printed);
        delete e;
    }
}

// Pages change only through the protocol, whether the user clicks a tab or
// uses the tab widget's keys: a refused leave keeps the page and its tab.
TEST_F(FrameTest, ARefusedPageChangeByClickOrKeyKeepsThePage)
{
    TfrmNewInv *e = open(1, QStringLiteral("Q"), numberOf(1, "Q"));
    e->show();
    auto *pages = e->findChild<QTabWidget *>(QStringLiteral("pcMain"));
    ASSERT_TRUE(pages);
    QTabBar *bar = pages->tabBar();
    const int details = static_cast<int>(TNewInvPageIndex::Details);
    QWidget *salesman = e->findChild<QWidget *>(QStringLiteral("dbeSalesman"));
    ASSERT_TRUE(salesman);
    db::Table &oe = e->DataModule().tblOE_;
    // Kept so that the quote can be made valid again for the second half of the test.
    const QString status = oe[QStringLiteral("STATUS")].asString();
    oe[QStringLiteral("STATUS")].setAsString(QString()); // a quote must have one
    const auto ctrlPageDown = [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier);
        // sendEvent delivers at once. A key the edit does not use is passed on to its parents,
        // which is how it gets from the field to the tab widget.
        QApplication::sendEvent(salesman, &key);
    };
    // The four ways enter at different places: mouse, keyboard, accessibility and a plain call.
    // Each must end in the same refusal.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"click", [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(details).center()); }},
        {"Ctrl+PgDn", ctrlPageDown},
        {"accessible press", [&] { pressTab(bar, details); }},
        {"setCurrentIndex", [&] { pages->setCurrentIndex(details); }},
    };
    for (const auto &[how, change] : ways) {
        (*prompts)->clearRecords();
        (*prompts)->addAnswers({QStringLiteral("ok")});
        change();
        // An answer used up means that the way tried did run the protocol; exactly one record
        // means that it ran once and not twice.
        EXPECT_EQ((*prompts)->remaining(), 0) << how;
        EXPECT_EQ((*prompts)->records().size(), 1) << how;
        EXPECT_EQ(e->CurrentPage(), TNewInvPageIndex::Header) << how;
        // Checked apart from CurrentPage(), since the tab widget could have moved on while the
        // editor believes it is still on the Header page.
        EXPECT_EQ(pages->currentIndex(), static_cast<int>(TNewInvPageIndex::Header)) << how;
    }
    oe[QStringLiteral("STATUS")].setAsString(status);
    // The same key that was refused above now goes through, so the refusal was due to the status
    // and not to the key.
    ctrlPageDown();
    EXPECT_EQ(e->CurrentPage(), TNewInvPageIndex::Details);
    EXPECT_EQ(e->ButtonPanelPage()->objectName(), QStringLiteral("tsDetails"));
    // Back by the accessible action: the protocol runs and the panel follows.
    pressTab(bar, static_cast<int>(TNewInvPageIndex::Header));
    EXPECT_EQ(e->CurrentPage(), TNewInvPageIndex::Header);
    EXPECT_EQ(e->ButtonPanelPage()->objectName(), QStringLiteral("tsHeader"));
    // The panel page must be visible besides being the right one, since the change came from
    // outside the editor's own ShowPage.
    EXPECT_TRUE(e->ButtonPanelPage()->isVisible());
}

// OK while a new line is still being typed stores the line with the header.
TEST_F(FrameTest, ClosingStoresALineStillBeingTyped)
{
    const QString number = numberOf(1, "Q");
    const auto lines = [&] {
        return con()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'Q' AND Item = :I"),
                    {{QStringLiteral("N"), number}, {QStringLiteral("I"), RightJustify(QStringLiteral("GRIPPER-LM"), 15)}})
            .toInt();
    };
    // Counted beforehand because the quote may already have lines with this item; the test looks
    // for one more.
    const int before = lines();
    TfrmNewInv *e = open(1, QStringLiteral("Q"), number);
    e->ShowPage(TNewInvPageIndex::Details);
    ASSERT_EQ(e->CurrentPage(), TNewInvPageIndex::Details);
    TdmNewInv &dm = e->DataModule();
    dm.AppendLine();
    dm.SetLineItem(QStringLiteral("GRIPPER-LM"));
    dm.qryOEDet_[QStringLiteral("QtyOrder")].setAsFloat(12);
    // The line is still being inserted and has not been posted, so it exists nowhere but in the
    // query's buffer when close() is called.
    ASSERT_EQ(dm.qryOEDet_.state(), db::DataSetState::Insert);
    // close() gives true only if the editor accepts the close event, that is, if saving and
    // validation raised no objection.
    EXPECT_TRUE(e->close());
    EXPECT_EQ(lines(), before + 1);
    EXPECT_TRUE((*prompts)->records().isEmpty()) << numbersShown().size();
}

TEST_F(FrameTest, ClosingValidatesTheDocument)
{
    const QString number = numberOf(1, "Q");
    TfrmNewInv *e = open(1, QStringLiteral("Q"), number);
    // Tells a refused close from one that destroyed the editor; in the second case e must not be
    // touched again.
    QPointer<TfrmNewInv> alive(e);
    // A stored line amount that is far off: validation mends it and shows its
    // log, and the editor stays open.
    con().execute(QStringLiteral("UPDATE OEDet SET EXTEND = EXTEND + 100 WHERE Number = :N AND Type = 'Q' AND ListOrder = 1"),
                  {{QStringLiteral("N"), number}});
    (*prompts)->addAnswers({QStringLiteral("ok")});
    // The one queued answer is for the validation log.
    EXPECT_FALSE(e->close());
    ASSERT_TRUE(alive);
    EXPECT_EQ((*prompts)->remaining(), 0);
    const double mended = con()
                              .scalar(QStringLiteral("SELECT EXTEND FROM OEDet WHERE Number = :N AND Type = 'Q' AND ListOrder = 1"),
                                      {{QStringLiteral("N"), number}})
                              .toDouble();
    // What the amount should be, worked out by the database from price and quantity. For 3 at
    // 10.00 that is 30.00; the update made it 130.00, and mending has to bring it back to 30.00.
    const double computed =
        con()
            .scalar(QStringLiteral("SELECT ROUND(PRICE * QTYORDER, 2) FROM OEDet WHERE Number = :N AND Type = 'Q' AND ListOrder = 1"),
                    {{QStringLiteral("N"), number}})
            .toDouble();
    // Half a cent of room for floating point, far less than the 100 that was added.
    EXPECT_NEAR(mended, computed, 0.005);
    // Now sound: it closes.
    EXPECT_TRUE(e->close());
}

// F6 on the Header or Details page: the quote letter; with nothing in the
// quote-print table the user is told so (6420) and the header stays in edit.
// Pick on the first page opens the customer pick only while the customer
// edit has the focus.
TEST_F(FrameTest, PickOnTheFirstPageNeedsTheCustomerEditFocused)
{
    TfrmNewInv *e = open(1);
    e->show();
    ASSERT_EQ(e->CurrentPage(), TNewInvPageIndex::Edit);
    (*prompts)->addAnswers({QStringLiteral("cancel")});
    // The focus is somewhere other than in the customer edit, so the command must leave the queued
    // answer alone.
    e->findChild<QLineEdit *>(QStringLiteral("edFind"))->setFocus();
    e->FrameAction(QStringLiteral("actPick"))->trigger();
    // The answer is still waiting, so no pick was opened. The same answer then serves the second
    // attempt.
    EXPECT_EQ((*prompts)->remaining(), 1);
    e->findChild<QLineEdit *>(QStringLiteral("dbedCustID"))->setFocus();
    e->FrameAction(QStringLiteral("actPick"))->trigger();
    EXPECT_EQ((*prompts)->remaining(), 0);
}

// F6 with WORDPROC naming our writer (any path, any case) hands the document
// to the letter form; otherwise the plain-text quote goes to the clipboard
// and Document Create opens; a document without lines says so (6420) and a
// credit note does nothing.
TEST_F(FrameTest, FunctionKeySixOpensTheLetterOrPutsThePlainQuoteOnTheClipboard)
{
    // The demo's group of two rooms.
    const QString group = con()
                              .scalar(QStringLiteral("SELECT g.PARENT FROM OEQuoteGrps g JOIN OE o ON o.NUMBER = g.QUOTE "
                                                     "AND o.TYPE = 'M' JOIN OEArea a ON a.CODE = o.AREA "
                                                     "WHERE a.[DESC] = 'Main bedroom'"))
                              .toString();
    ASSERT_FALSE(group.isEmpty()) << "the demo shop holds a quote group of customer 1008";
    // Customer 2's quote is used so that emptying it does not touch the quotes of the other cases.
    const QString emptyQuote = numberOf(2, "Q");
    con().execute(QStringLiteral("DELETE FROM OEDet WHERE NUMBER = :N AND TYPE = 'Q'"), {{QStringLiteral("N"), emptyQuote}});
    struct Case {
        const char *name;
        int customer;
        const char *type;
        QString number;
        const char *wordProc;
        // What F6 should do in this case: at most one of the two is true. A message of 0 means
        // that none is expected.
        bool letter, clipboard;
        int message;
    };
    // The first two cases differ in path and letter case, the next two in a blank setting against
    // a foreign program; the last two have nothing to print.
    const Case cases[] = {
        {"full path to the writer", 8, "G", group, "C:\\Program Files\\Office\\WINWORD.EXE", true, false, 0},
        {"lower case, no path", 1, "Q", numberOf(1, "Q"), "winword.exe", true, false, 0},
        {"blank setting, group", 8, "G", group, "", false, true, 0},
        {"another word processor", 1, "Q", numberOf(1, "Q"), "/usr/bin/soffice", false, true, 0},
        {"quote without lines", 2, "Q", emptyQuote, "", false, false, 6420},
        {"credit note", 1, "C", numberOf(1, "C"), "", false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // numberOf() gives an empty string when the customer has no such document; the case is
        // then passed over.
        if (c.number.isEmpty())
            continue;
        con().execute(QStringLiteral("UPDATE SYS SET WORDPROC = :W"), {{QStringLiteral("W"), QLatin1String(c.wordProc)}});
        // A marker: finding it unchanged afterwards proves that the clipboard was left alone.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QStringList letter;
        QList<std::pair<int, QString>> created;
        EditorDialogAnswers().quoteGroupToWord = [&](const QString &n, TDocType mode) {
            letter << n << sDocType(mode);
        };
        EditorDialogAnswers().documentCreate = [&](int key, const QString &hint) { created.push_back({key, hint}); };
        // The records pile up over the cases, so the place where this case begins is noted. With
        // one message shown earlier, mid(1) below gives the new ones.
        const int shownBefore = int((*prompts)->records().size());
        TfrmNewInv *e = open(c.customer, QLatin1String(c.type), c.number);
        // The setting was changed by SQL, so the Sys row has to be read again before F6 looks at
        // WORDPROC.
        e->DataModule().Sys().Sys().refresh();
        if (c.message)
            (*prompts)->addAnswers({QStringLiteral("ok")});
        QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        // The key is handed to the form's own handler; no window needs to be shown or to have the
        // focus.
        EXPECT_TRUE(e->FormKey(&f6));
        EXPECT_EQ((*prompts)->remaining(), 0);
        EXPECT_EQ(letter, c.letter ? (QStringList{c.number, QLatin1String(c.type)}) : QStringList());
        const QString clip = QApplication::clipboard()->text();
        if (c.clipboard) {
            ASSERT_EQ(created.size(), 1);
            EXPECT_EQ(created.first().first, 117);
            EXPECT_EQ(created.first().second, QStringLiteral("Clear this and press Ctrl + V"));
            const QStringList lines = clip.split(QLatin1Char('\n'));
            EXPECT_TRUE(lines.contains(QStringLiteral("Quote Details")));
            EXPECT_TRUE(lines.contains(QStringLiteral("Totals")));
            EXPECT_TRUE(lines.contains(QStringLiteral("Item\t\tDescription\t\t\tQty\tPrice\t\tTotal")));
            EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("\t\t\t\tQuote # : \t") + c.number.trimmed())) << lines.at(1).toStdString();
            // The grand total is the sum of the printed lines.
            const QString members = QLatin1String(c.type) == QLatin1String("G")
                                        ? QStringLiteral("SELECT QUOTE FROM OEQuoteGrps WHERE PARENT = :N AND ParentType = 'G'")
                                        : QStringLiteral("SELECT :N");
            // The members of a group are stored as type M, not as Q.
            const QString type = QLatin1String(c.type) == QLatin1String("G") ? QStringLiteral("M") : QLatin1String(c.type);
            const double sum = con()
                                   .scalar(QStringLiteral("SELECT SUM(EXTEND) FROM OEDet WHERE TYPE = :T AND ParentRec IS NULL "
                                                          "AND NUMBER IN (%1)")
                                               .arg(members),
                                           {{QStringLiteral("N"), c.number}, {QStringLiteral("T"), type}})
                                   .toDouble();
            // Without this, a quote that adds up to zero would let the comparison of the totals
            // pass too easily.
            EXPECT_GT(sum, 0.0);
            // Formatted with the document's own price format, as the comparison is on text and
            // needs the same decimals and signs.
            EXPECT_EQ(lines.last(), QStringLiteral("\t\t\t\t\t\t\tGrand Total\t") +
                                        db::formatValue(db::FieldType::Money, QVariant::fromValue(db::Money::fromDouble(sum)),
                                                        e->DataModule().PriceDisplayFormat()));
            if (QLatin1String(c.type) == QLatin1String("G")) {
                // One block per member, each titled with its number and area.
                const QStringList titled = lines.filter(QRegularExpression(QStringLiteral("^Quote # \\S+ - ")));
                EXPECT_EQ(titled.filter(QStringLiteral(" - Lounge")).size(), 2) << clip.toStdString(); // block and total
                EXPECT_EQ(titled.filter(QStringLiteral(" - Main bedroom")).size(), 2) << clip.toStdString();
                // The item stands at the start of exactly one line, so no member's lines were
                // printed twice.
                EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^TASMAN-SLATE\t"))).size(), 1);
            }
        } else {
            EXPECT_TRUE(created.isEmpty());
            EXPECT_EQ(clip, QStringLiteral("before"));
        }
        // The messages of this case alone, compared as a whole list.
        const QList<int> shown = numbersShown().mid(shownBefore);
        EXPECT_EQ(shown, c.message ? QList<int>{c.message} : QList<int>());
        if (c.message) {
            EXPECT_EQ((*prompts)->records().last().text, QStringLiteral("There are no Documents for this Quote."));
        }
        // The credit note is left out here; for the other kinds F6 must leave the header in edit,
        // so that the user can go on.
        if (QLatin1String(c.type) != QLatin1String("C")) {
            EXPECT_EQ(e->DataModule().tblOE_.state(), db::DataSetState::Edit);
        }
        discard(e);
        // The pointers are null after discard(), so the list can simply be emptied.
        editors.clear();
    }
}

TEST_F(FrameTest, FunctionKeyNineShowsThePaymentReceiptAndKeepsTheHeaderInEdit)
{
    const QString number = numberOf(1, "O");
    TfrmNewInv *e = open(1, QStringLiteral("O"), number);
    QStringList receipt;
    EditorDialogAnswers().paymentReceipt = [&](const QString &id, const QString &n, const QString &type) {
        receipt << id << n << type;
    };
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    EXPECT_TRUE(e->FormKey(&f9));
    // The three values arrive in the order customer, number, type, and a single time.
    EXPECT_EQ(receipt, (QStringList{demoCustomer(1), number, QStringLiteral("O")}));
    EXPECT_EQ(e->DataModule().tblOE_.state(), db::DataSetState::Edit);
}

TEST_F(FrameTest, TheButtonPanelCarriesTheNumberedCaptions)
{
    TfrmNewInv *e = open(1);
    // Command names with the numbers of their captions.
    const std::pair<const char *, int> captions[] = {{"actPick", 2002}, {"actDelete", 2004}, {"actOK", 2000},
                                                     {"actHelp", 2003}, {"actKill", 2111},   {"actPrint", 2009},
                                                     {"actNew", 2048},  {"actFindDoc", 2116}, {"actFind", 2007},
                                                     {"actFindAgain", 2017}};
    for (const auto &[name, number] : captions) {
        QAction *a = e->FrameAction(QLatin1String(name));
        ASSERT_TRUE(a) << name;
        // Compared with the resource text and not with a literal, so a change of wording does not
        // break the test but a wrong number does.
        EXPECT_EQ(a->text(), LoadZarnResString(number)) << name;
    }
    EXPECT_EQ(e->ButtonPanelPage()->objectName(), QStringLiteral("tsEdit"));
    // The states below are those with no document chosen: a new one can be made, but there is
    // nothing to kill.
    e->commands().updateNow();
    EXPECT_TRUE(e->FrameAction(QStringLiteral("actNew"))->isEnabled());
    EXPECT_FALSE(e->FrameAction(QStringLiteral("actKill"))->isEnabled());
}

TEST_F(FrameTest, NewMakesADocumentOnTheHeaderPageAndTheTreeShowsItAfterwards)
{
    // A salesperson whose rights make quotes.
    con().execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM) VALUES ('QUOTER', '5', 'Quoter')"));
    con().execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('QUOTER', 901)"));
    // The last of three rows that belong together: the user is a member of group 901, and group
    // 901 is given menu 46.
    con().execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('QX', 46, 901)"));
    // The main window has to name this user before the editor is opened, as New is enabled by the
    // user's rights.
    mainWindow.userName = QStringLiteral("QUOTER");
    mainWindow.accessLevel = QLatin1Char('5');
    // Counts the quotes of all customers, so a quote stored under the wrong customer would show up
    // in the total too, but not in this customer's tree.
    const int before = con().scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q'")).toInt();

    TfrmNewInv *e = open(1);
    e->commands().updateNow();
    ASSERT_TRUE(e->FrameAction(QStringLiteral("actNew"))->isEnabled());
    (*prompts)->addAnswers({QStringLiteral("ok"), QStringLiteral("yes")});
    e->FrameAction(QStringLiteral("actNew"))->trigger();
    // Both answers were used, so New asked its two questions.
    EXPECT_EQ((*prompts)->remaining(), 0);
    ASSERT_EQ(e->CurrentPage(), TNewInvPageIndex::Header);
    TdmNewInv &dm = e->DataModule();
    // The new quote has its number already but is not in the table yet; the first save happens
    // when the page is left.
    EXPECT_EQ(dm.tblOE_.state(), db::DataSetState::Insert);
    const QString number = dm.tblOE_[QStringLiteral("NUMBER")].asString();
    EXPECT_TRUE(e->windowTitle().startsWith(QStringLiteral("New Quote # ") + number.trimmed() + QStringLiteral(" - ")))
        << qPrintable(e->windowTitle());
    EXPECT_EQ(e->FDocType, dtQuote);
    // The tree does not know the new document yet. The flag stays up until the first page is shown
    // again, and is down by the end of this test.
    EXPECT_TRUE(e->FReloadTree);
    EXPECT_EQ(e->ShipToChoiceIndex(), 1);
    EXPECT_TRUE(e->TabVisible(TNewInvPageIndex::Details));

    // Filled in so that the header can be left: an empty status, for one, is refused.
    dm.tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
    dm.tblOE_[QStringLiteral("STATUS")].setAsString(QStringLiteral("H"));
    dm.SetJobNoText(QStringLiteral("1001"));
    // Leaving the Header page stores the quote, and arriving on the first page loads the tree
    // again.
    e->ShowPage(TNewInvPageIndex::Edit);
    ASSERT_EQ(e->CurrentPage(), TNewInvPageIndex::Edit);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q'")).toInt(), before + 1);
    EXPECT_FALSE(e->FReloadTree);
    EXPECT_TRUE(e->FDocTree->Locate(number, QStringLiteral("Q")));
}

// Renders the Edit page with the builder's documents, the tree opened on its
// quotes, to a PNG file for a person to look at: $ZARN_SCREENSHOT_DIR, else
// zarn-editor-screens in the temporary folder.
TEST_F(FrameTest, TheEditPageRendersWithTheCustomersTree)
{
    TfrmNewInv *e = open(6);
    const QString quote = numberOf(6, "Q");
    // Done before the window is shown, so the tree has to keep the quote current and in sight
    // through its first layout.
    ASSERT_TRUE(e->FDocTree->Locate(quote, QStringLiteral("Q")));
    e->show();
    QApplication::processEvents();
    const QPixmap shot = e->grab();
    ASSERT_FALSE(shot.isNull());
    // The located quote is the tree's current node, in sight.
    const QTreeWidget *tree = e->FDocTree->TreeView();
    const QTreeWidgetItem *node = tree->currentItem();
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->text(0).contains(quote.trimmed())) << node->text(0).toStdString();
    EXPECT_TRUE(tree->isVisible());
    // Intersecting is enough: part of the node's row must lie in the visible area, not all of it.
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualItemRect(node)));
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("zarn-editor-screens"));
    // Makes missing parent folders too, and a folder that already exists is no error.
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("editor-edit-page.png"));
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    // Tells whoever ran the test where to find the picture and how large it is.
    std::printf("screenshot %s (%dx%d)\n", qPrintable(path), shot.width(), shot.height());
}

} // namespace
