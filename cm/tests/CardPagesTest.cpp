// The card's pages beyond the list: which buttons each page turns on, the
// page order of each kind, the notes and their stamps and report, the
// account, documents and plans, messages and complaints, and the customer
// relations.

#include "zarn/test/ShopDataset.h"
#include "zarn/test/VirtualDisplay.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CardAccounts.h"
#include "zarn/cm/CardRules.h"
#include "zarn/cm/ContactEdt.h"
#include "zarn/cm/CustNoteRpt.h"
#include "zarn/cm/CustRelation.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/InvoiceEditor.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace zarn;
using cm::CardPage;

namespace {

// The texts of one column of a grid, row by row.
QStringList column(ui::DBGrid *grid, int col)
{
    // Reads the model's default data, which is the displayed text and not the stored value, so
    // callers compare formatted strings such as "55.00" in the order the grid shows its rows.
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, col).data().toString();
    return out;
}

// ---- the button rule, as the table of pages gives it ------------------------

TEST(CardButtonRule, EachPageTurnsOnItsOwnButtonsAndTheCustomerListNeverDeletes)
{
    // One row of the page table. The string in on has nine positions, one per button in the order
    // of the heading below, with the button's letter where it must be enabled and a dot where it
    // must not. "NE.SL.RPB" therefore means that Delete and Convert are off and the other seven
    // are on.
    struct Case {
        bool customer;
        CardPage page;
        // Whether the page under test has any rows. On the List page this is the list itself; on
        // the other pages it is the page's own grid.
        bool rows;
        // New Edit Delete Sales Letter Convert Related Process customer-By-document
        const char *on;
        // Resource numbers of the captions Convert and Process must carry. Convert differs from
        // 2012 on the documents page, and Process differs from 2139 on Notes and Samples, because
        // the same two buttons do another job there.
        int convert, process;
    };
    // Letter is registered in every case, and was on before the change.
    const Case cases[] = {
        {true, CardPage::List, true, "NE.SL.RPB", 2012, 2139},
        {true, CardPage::List, false, "N......PB", 2012, 2139},
        {false, CardPage::List, true, "NED.LC.P.", 2012, 2139},
        {true, CardPage::Contacts, true, "NED.L....", 2012, 2139},
        {true, CardPage::Contacts, false, "N........", 2012, 2139},
        {true, CardPage::Addresses, true, "NED......", 2012, 2139},
        {true, CardPage::Lead, true, "NED......", 2012, 2139},
        {true, CardPage::AR, true, "....L....", 2012, 2139},
        {true, CardPage::IP, true, "....L....", 2012, 2139},
        {true, CardPage::OE, true, "....LC...", 2131, 2139},
        {true, CardPage::OE, false, "....L....", 2131, 2139},
        {true, CardPage::Notes, true, "....L..P.", 2012, 2009},
        {true, CardPage::Groups, true, "....L....", 2012, 2139},
        {true, CardPage::Messages, true, "NE.......", 2012, 2139},
        {true, CardPage::Messages, false, "N........", 2012, 2139},
        {true, CardPage::Complaints, true, "NE.......", 2012, 2139},
        {true, CardPage::Samples, true, ".ED......", 2012, 2094},
        {true, CardPage::Samples, false, ".........", 2012, 2094},
    };
    for (const Case &c : cases) {
        cm::CardState s;
        s.customer = c.customer;
        s.page = c.page;
        // The list's own row count varies only in the List cases. For the other pages it is held
        // at true, since the card refuses to leave an empty list and a page standing over one does
        // not arise.
        s.listRows = c.page == CardPage::List ? c.rows : true;
        s.pageRows = c.rows;
        s.letterRegistered = true;
        s.previousLetter = true;
        // CardButtonRule works from the CardState alone, so the whole table is checked without a
        // card, a dataset or a logged-on user.
        const cm::CardButtons b = cm::CardButtonRule(s);
        // The order of these nine flags, the letters in names and the positions in the table's
        // strings must agree, and the loop bound of 9 goes with them. A button added to the rule
        // has to be added in the same place in all of them.
        const bool flags[] = {b.newOn, b.editOn, b.deleteOn, b.salesOn, b.letterOn, b.convertOn, b.relatedOn, b.processOn, b.custByDocOn};
        const char *const names = "NEDSLCRPB";
        QString got;
        for (int i = 0; i < 9; ++i)
            got += flags[i] ? QLatin1Char(names[i]) : QLatin1Char('.');
        // The table's letters, one column each (B: customer by document).
        const QString want = QLatin1String(c.on);
        // The pattern is compared as one string, so a failure shows the state of all nine buttons
        // at once, for example "NED.L...." against "NE..L....".
        EXPECT_EQ(got, want) << cm::CardPageCaption(c.page).toStdString() << (c.customer ? " customer" : " prospect")
                             << (c.rows ? " rows" : " empty");
        EXPECT_EQ(b.convertCaption, c.convert) << cm::CardPageCaption(c.page).toStdString();
        EXPECT_EQ(b.processCaption, c.process) << cm::CardPageCaption(c.page).toStdString();
        // Checked apart from the table, so that a D written by mistake into a customer List row of
        // the table would still fail here.
        if (c.customer && c.page == CardPage::List) {
            EXPECT_FALSE(b.deleteOn);
        }
    }
    // Until the letters are registered, Letter stays off.
    cm::CardState s;
    // Rows are present in both the list and the page, so missing rows cannot be the reason that
    // Letter is off; the unregistered letters are.
    s.listRows = s.pageRows = true;
    EXPECT_FALSE(cm::CardButtonRule(s).letterOn);
    s.page = CardPage::OE;
    // A document that already has a plan turns Convert's caption from 2131, as in the table above,
    // into 2132.
    s.documentPlan = true;
    EXPECT_EQ(cm::CardButtonRule(s).convertCaption, 2132);
    // The samples' Process: on the customer card with sample stock kept and
    // the process dialog registered; Pick List while a row is typed.
    s.page = CardPage::Samples;
    // Each row after the first takes away one condition of Process: sample stock not kept, the
    // dialog not registered, or a prospect's card. The third row also has a sample being typed,
    // which turns Pick List on while Process stays off.
    const struct {
        bool customer, invSample, registered, typing, process, pick;
    } samples[] = {{true, true, true, false, true, false},
                   {true, false, true, false, false, false},
                   {true, true, false, true, false, true},
                   {false, true, true, false, false, false}};
    // The state is reused from the checks above, so each field that varies is written again for
    // each row and nothing carries over from the case before.
    for (const auto &c : samples) {
        s.customer = c.customer;
        s.invSample = c.invSample;
        s.processRegistered = c.registered;
        s.samplePick = c.typing;
        EXPECT_EQ(cm::CardButtonRule(s).processOn, c.process);
        EXPECT_EQ(cm::CardButtonRule(s).pickListOn, c.pick);
    }
}

// Checks the wrapping on its own, without a report or a dataset. A run longer than the line is cut
// hard, so 200 letters give 80, 80 and 40, while text with blanks is broken between words.
TEST(CustNoteRpt, ANoteLineWithoutBlanksIsCutAtEightyAndWordsStayWhole)
{
    const QString word200(200, QLatin1Char('x'));
    QStringList lines = cm::TCustNoteRpt::NoteLines(word200);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 80);
    EXPECT_EQ(lines[1].size(), 80);
    EXPECT_EQ(lines[2].size(), 40);
    // Twenty words make 99 characters once the last blank is trimmed. Sixteen of them take 16 * 5
    // - 1 = 79, and a seventeenth would make 84, so four words go to the second line. The line
    // feed then starts the third, although the second still has room.
    lines = cm::TCustNoteRpt::NoteLines(QString(QStringLiteral("word ")).repeated(20).trimmed() + QStringLiteral("\nnext"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 79); // sixteen words, the next would pass 80
    EXPECT_EQ(lines[2], QStringLiteral("next"));
}

// Checks how one signed total is split over two columns. An IN of 70 is a debit of 70, and an IN
// of -50 is a credit of 50 with the sign dropped. A PA of 100 is a credit, while a PA of -100
// fills neither column. Several types are given with a trailing blank, so the match must allow for
// padding.
TEST(CardAccounts, TheDebitAndCreditColumnsFollowTheTypeAndTheSign)
{
    const struct {
        const char *type;
        int total;
        // An empty optional means that the column stays blank, which is not the same as an amount
        // of zero.
        std::optional<int> debit, credit;
        int text; // 0: the row's own description
    } cases[] = {
        {"PA", 100, {}, 100, 0}, {"PA", -100, {}, {}, 0},  {"IN", -50, {}, 50, 0},    {"IN", 70, 70, {}, 0},
        {"DR", 20, 20, {}, 0},   {"CR", 30, {}, 30, 0},    {"UN", 15, {}, 15, 0},     {"PP ", 5, {}, 5, 0},
        {"I ", 80, 80, {}, 11003}, {"C ", -45, {}, 45, 11004}, {"O", 60, 60, {}, 11014},
    };
    for (const auto &c : cases) {
        const cm::AccountColumns a = cm::AccountRowColumns(QLatin1String(c.type), db::Money(c.total), QStringLiteral("Own"));
        EXPECT_EQ(a.debit, c.debit ? std::optional(db::Money(*c.debit)) : std::nullopt) << c.type << c.total;
        EXPECT_EQ(a.credit, c.credit ? std::optional(db::Money(*c.credit)) : std::nullopt) << c.type << c.total;
        // The unposted document types take their description from a resource text, and the ledger
        // types keep the row's own, here "Own".
        EXPECT_EQ(a.dsp, c.text ? LoadZarnResString(c.text) : QStringLiteral("Own")) << c.type;
    }
}

// ---- the card on a dataset ---------------------------------------------------

class CardPages : public ::testing::Test {
protected:
    // Seeds three customers with a balance of 55 each and one prospect without a balance row.
    // Tests rely on these figures, for example for the 55.00 shown as owed, so a change here
    // reaches far beyond the constructor.
    CardPages() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        // The current user is set before any card is made, because the notes' stamps and the
        // sender of a message are taken from it.
        SetCurrentModuleUser({QStringLiteral("CLERK"), QStringLiteral("Clerk"), QString(), QLatin1Char('3')});
        con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, DISPLAYNM) VALUES ('CLERK', 'Clerk'), ('BOSS', 'Boss')"));
        // Numbers are stored right-aligned in six characters, so "  1601" has two leading blanks.
        // Queries and OpenList need the padded form, while captions such as "1602 - Birch Blinds"
        // show it trimmed.
        add("CUST", "  1601", "Alder Floors");
        add("CUST", "  1602", "Birch Blinds");
        add("CUST", "  1603", "Cedar Carpets");
        add("PROSPECT", "  1604", "Dune Tiles");
        for (const char *id : {"  1601", "  1602", "  1603"})
            con->execute(QStringLiteral("INSERT INTO CustBal (CUSTID, BALANCE) VALUES (:I, 55)"), {{QStringLiteral("I"), QLatin1String(id)}});
    }
    // The user is set through a free function and would outlast the fixture, so it is cleared for
    // whichever test runs next in the same process.
    ~CardPages() override { SetCurrentModuleUser({}); }

    // The table name is put into the text because a name cannot be bound as a parameter; the
    // values are bound. It serves CUST and PROSPECT alike, as both have these three columns.
    void add(const char *table, const char *id, const char *company)
    {
        con->execute(QStringLiteral("INSERT INTO %1 (ID, COMPANY, BUSRES) VALUES (:I, :C, :B)").arg(QLatin1String(table)),
                     {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("C"), QLatin1String(company)}, {QStringLiteral("B"), true}});
    }
    // Writes a document header with both taxes at zero, so its total is the subtotal. The date is
    // counted back from today, which keeps tests of a document's age valid on whatever day they
    // run.
    void document(const char *id, const char *type, const char *number, int subtotal, bool posted, int daysAgo = 0)
    {
        con->execute(QStringLiteral("INSERT INTO OE (ID, TYPE, NUMBER, \"DATE\", SUBTOTAL, SALESTAX, FEDTAX, POSTED) "
                                    "VALUES (:I, :T, :N, :D, :S, 0, 0, :P)"),
                     {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("T"), QLatin1String(type)},
                      {QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("D"), QDate::currentDate().addDays(-daysAgo)},
                      {QStringLiteral("S"), QVariant::fromValue(db::Money(subtotal))}, {QStringLiteral("P"), posted}});
    }
    // Being enabled does not depend on being shown, so the buttons can be checked on a card that
    // was never put on the screen.
    static bool on(const cm::TfrmContactEdt &card, const char *name) { return card.button(QLatin1String(name))->isEnabled(); }
    static QStringList tabs(const cm::TfrmContactEdt &card)
    {
        QStringList t;
        for (int i = 0; i < card.pages()->count(); ++i)
            t << card.pages()->tabText(i);
        return t;
    }
    // Puts the card on one customer and checks that it got there. ASSERT_EQ needs a function
    // returning void, and when it fails it leaves this helper and not the test that called it.
    void stand(cm::TfrmContactEdt &card, const char *id)
    {
        card.OpenList(QLatin1String(id));
        ASSERT_EQ(card.CurrentID(), QLatin1String(id));
    }

    // The order of these three members matters. They are initialised from top to bottom, the
    // dataset before the data module opened on its path, and the connection last, as it comes from
    // that module. Destruction runs the other way, so the dataset's files outlive what uses them.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST_F(CardPages, TheProspectCardHasSevenPagesAndRightOnTheLastShowsTheList)
{
    cm::TfrmContactEdt prospect(false, QString());
    EXPECT_EQ(tabs(prospect), (QStringList{QStringLiteral("List"), QStringLiteral("Contacts"), QStringLiteral("Addresses"),
                                           QStringLiteral("Lead"), QStringLiteral("Notes"), QStringLiteral("Groups"),
                                           QStringLiteral("Samples")}));
    // The card is not shown in this test, so isVisible would be false for everything. isVisibleTo
    // asks whether the control would appear if the card did.
    EXPECT_FALSE(prospect.showBalance()->isVisibleTo(&prospect));
    ASSERT_TRUE(prospect.ShowPage(CardPage::Samples));
    // The key goes straight to the tab bar with sendEvent, so no focus or shown window is needed.
    // The call is synchronous and does not take the event over, which is why it can live on the
    // stack.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(prospect.pages()->tabBar(), &right);
    EXPECT_EQ(prospect.currentPage(), CardPage::List);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(prospect.pages()->tabBar(), &left);
    // Left on the first page goes round to the last, the mirror of Right on the last page above.
    EXPECT_EQ(prospect.currentPage(), CardPage::Samples);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(prospect.pages()->tabBar(), &down);
    // Down is not a page key: the card has to stay where it is, here on the last page, where a
    // step onwards would have shown as the list.
    EXPECT_EQ(prospect.currentPage(), CardPage::Samples);

    cm::TfrmContactEdt customer(true, QString());
    EXPECT_EQ(tabs(customer).size(), 12);
    EXPECT_EQ(tabs(customer).at(11), QStringLiteral("Samples"));
    // Every page but the list and samples names the chosen customer.
    stand(customer, "  1602");
    // Any page with the box would do; Groups stands for them, and Samples is checked below for
    // having no such box.
    customer.ShowPage(CardPage::Groups);
    auto *box = customer.pageWidget(CardPage::Groups)->findChild<QGroupBox *>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title(), QStringLiteral("Current Company"));
    EXPECT_EQ(customer.findChild<QLabel *>(QStringLiteral("lbCurrentGroups"))->text(), QStringLiteral("Birch Blinds"));
    EXPECT_FALSE(customer.pageWidget(CardPage::Samples)->findChild<QGroupBox *>());
}

TEST_F(CardPages, TheButtonsOfEachPageAreThoseOfTheRuleAndTheCustomerListNeverDeletes)
{
    // The rule alone is checked by the table test; here it is the card that must gather the right
    // state for it and put the result on the buttons after each change of page.
    cm::TfrmContactEdt card(true, QString());
    stand(card, "  1601");
    EXPECT_FALSE(on(card, "btnDelete"));
    EXPECT_TRUE(on(card, "btnRelated"));
    EXPECT_FALSE(on(card, "btnLetter")); // the letters are not registered
    EXPECT_TRUE(on(card, "btnProcess"));
    ASSERT_TRUE(card.ShowPage(CardPage::Notes));
    EXPECT_EQ(card.button(QStringLiteral("btnProcess"))->text(), LoadZarnResString(2009));
    EXPECT_FALSE(on(card, "btnNew"));
    EXPECT_FALSE(on(card, "btnRelated"));
    // A customer without messages may still be given one, so New is on while Edit and Delete have
    // no row to work on.
    ASSERT_TRUE(card.ShowPage(CardPage::Messages));
    EXPECT_TRUE(on(card, "btnNew"));
    EXPECT_FALSE(on(card, "btnEdit")); // none yet
    EXPECT_FALSE(on(card, "btnDelete"));
    ASSERT_TRUE(card.ShowPage(CardPage::List));
    // Notes changed the caption to 2009, so coming back must put 2139 there again, not just leave
    // it alone.
    EXPECT_EQ(card.button(QStringLiteral("btnProcess"))->text(), LoadZarnResString(2139));
    EXPECT_FALSE(on(card, "btnDelete"));
    // An empty list is not left.
    card.findEdit()->setText(QStringLiteral("nobody"));
    // No company or number matches "nobody", so the list reopens without rows. ShowPage then
    // answers false and the card stays on the list, since the other pages need a current customer.
    card.OpenList();
    EXPECT_FALSE(card.ShowPage(CardPage::Contacts));
    EXPECT_EQ(card.currentPage(), CardPage::List);
}

TEST_F(CardPages, EnteringTheNotesTwiceWithReverseNotesWritesTwoStampsOnTopAndTheReportPrintsThem)
{
    con->execute(QStringLiteral("UPDATE Sys SET ReverseNotes = :T"), {{QStringLiteral("T"), true}});
    // The row in Sys was changed by SQL behind the data module's back, so its open query is
    // refreshed before the card is made; otherwise the card would work with the old setting.
    dm->Sys().refresh();
    con->execute(QStringLiteral("UPDATE CUST SET NOTES = 'Old line' WHERE ID = '  1603'"));
    {
        cm::TfrmContactEdt card(true, QString());
        stand(card, "  1603");
        ASSERT_TRUE(card.ShowPage(CardPage::Notes));
        card.EnterNotes();
        card.EnterNotes();
        const QStringList lines = card.notesMemo()->toPlainText().split(QLatin1Char('\n'));
        // Two entries each put a stamp and two empty lines on top of "Old line", which gives 3 + 3
        // + 1 = 7 lines. The stamps are therefore at 0 and 3, and the stored text comes last.
        ASSERT_GE(lines.size(), 7);
        const QString stamp = cm::CardNotesStamp(QDateTime::currentDateTime(), QStringLiteral("clerk"));
        // Only the part of the stamp before its first blank is compared, so what follows may
        // differ between the stamp EnterNotes wrote and the one made here a little later.
        EXPECT_TRUE(lines[0].startsWith(stamp.left(stamp.indexOf(QLatin1Char(' '))))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" - CLERK")));
        EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" - CLERK")));
        // Both stamps are made within moments of each other and may read the same, so equality has
        // to pass as well.
        EXPECT_GE(lines[0], lines[3]); // the newer stamp first
        EXPECT_EQ(lines[1], QString());
        EXPECT_EQ(lines[2], QString());
        EXPECT_EQ(lines.last(), QStringLiteral("Old line"));
        // The caret stands under the newest stamp.
        EXPECT_EQ(card.notesMemo()->textCursor().blockNumber(), 1);
        ASSERT_TRUE(card.ShowPage(CardPage::List)); // leaving keeps the notes
    }
    // Read after the card has been destroyed. A count of exactly two shows that neither leaving
    // the page nor closing the card dropped a stamp or added one.
    const QString stored = con->scalar(QStringLiteral("SELECT NOTES FROM CUST WHERE ID = '  1603'")).toString();
    EXPECT_EQ(stored.count(QStringLiteral(" - CLERK")), 2);
    // The printed notes: the header's column and its double rule, then the
    // notes, the options block naming the customer.
    cm::TCustNoteRpt report(27, QStringLiteral("  1603"), QStringLiteral("Cedar Carpets"), stored, nullptr);
    ASSERT_TRUE(report.DoReport(60, 100));
    QStringList printed;
    // Each printed line's cells are joined with a bar and the lines with line feeds, so a text can
    // be looked for anywhere in the report without knowing its column or row.
    for (int i = 0; i < report.LineCount(); ++i)
        printed << report.Line(i).texts.join(QLatin1Char('|'));
    const QString all = printed.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Customer Notes")) || report.Title == QStringLiteral("Customer Notes"));
    EXPECT_TRUE(all.contains(QStringLiteral("Old line")));
    EXPECT_TRUE(all.contains(QStringLiteral("1603 - Cedar Carpets"))) << all.toStdString();
}

TEST_F(CardPages, TheAccountShowsLedgerRowsAndUnpostedDocumentsByTheShowChoice)
{
    // Adds an account row for the first customer, dated five days back. The amount and the open
    // balance are given apart, since the Show choice goes by the balance: an invoice of 100 with
    // 40 left is still outstanding.
    const auto ledger = [&](const char *type, const char *inv, int amt, int bal) {
        con->execute(QStringLiteral("INSERT INTO AR (ID, TYPE, INVNO, \"DATE\", \"DESC\", AMT, BAL) VALUES ('  1601', :T, :N, :D, 'Row', :A, :B)"),
                     {{QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("N"), QLatin1String(inv)},
                      {QStringLiteral("D"), QDate::currentDate().addDays(-5)}, {QStringLiteral("A"), QVariant::fromValue(db::Money(amt))},
                      {QStringLiteral("B"), QVariant::fromValue(db::Money(bal))}});
    };
    ledger("IN", "I0000001", 100, 40);
    ledger("PA", "I0000001", 100, 0);
    ledger("PA", "I0000002", -100, 0);
    ledger("IN", "I0000003", -50, -50);
    document("  1601", "C", "C0000001", -45, false);
    document("  1601", "I", "I0000009", 80, true); // posted: not an unposted row
    cm::TfrmContactEdt card(true, QString());
    stand(card, "  1601");
    ASSERT_TRUE(card.ShowPage(CardPage::AR));
    ui::DBGrid *grid = card.grid(CardPage::AR);
    // Four ledger rows and the unposted credit make five. The posted invoice I0000009 is left out
    // of the documents, as posting is what moves a document into the ledger.
    EXPECT_EQ(grid->model()->rowCount(), 5);
    EXPECT_FALSE(card.agingBox()->isVisibleTo(&card)); // no aging row
    EXPECT_TRUE(column(grid, 2).contains(LoadZarnResString(11004)));
    db::Query &acc = card.accounts();
    // Walks the query behind the grid to read the exact amounts, which the displayed text could
    // hide. The check before it has already shown that the credit's row is there for the loop to
    // meet.
    for (acc.first(); !acc.eof(); acc.next())
        if (acc[QStringLiteral("INVNO")].asString() == QLatin1String("C0000001")) {
            // The document was stored with a subtotal of -45; the account shows it as a credit of
            // 45 without the sign.
            EXPECT_EQ(acc[QStringLiteral("CREDIT")].asMoney(), db::Money(45));
            EXPECT_TRUE(acc[QStringLiteral("DEBIT")].isNull());
        }
    card.accountShow()->setCurrentIndex(2); // Zero Balance
    // Only the two payments have a balance of 0. The invoice paid in part has 40 left, and the one
    // for -50 counts as open because its balance is not zero.
    EXPECT_EQ(column(grid, 0), (QStringList{QStringLiteral("I0000001"), QStringLiteral("I0000002")}));
    card.accountShow()->setCurrentIndex(1); // Outstanding
    QStringList outstanding = column(grid, 0);
    // Sorted first, so that this check is about which rows are listed and not about their order.
    outstanding.sort();
    EXPECT_EQ(outstanding, (QStringList{QStringLiteral("C0000001"), QStringLiteral("I0000001"), QStringLiteral("I0000003")}));
    con->execute(QStringLiteral("INSERT INTO ARAGING (ID, LastPmt) VALUES ('  1601', :D)"), {{QStringLiteral("D"), QDate(2026, 1, 2)}});
    // The aging row was inserted while the card was open. Leaving the page and coming back makes
    // it read the account again, and only then can the box appear.
    ASSERT_TRUE(card.ShowPage(CardPage::List));
    ASSERT_TRUE(card.ShowPage(CardPage::AR));
    EXPECT_TRUE(card.agingBox()->isVisibleTo(&card));
    EXPECT_EQ(card.findChild<QLabel *>(QStringLiteral("lbOwed"))->text(), QStringLiteral("55.00"));
    // What the customer owes is its balance less its credit.
    con->execute(QStringLiteral("UPDATE CustBal SET CREDIT = 15 WHERE CUSTID = '  1601'"));
    ASSERT_TRUE(card.ShowPage(CardPage::List));
    ASSERT_TRUE(card.ShowPage(CardPage::AR));
    // The balance of 55 less the credit of 15 that was just stored.
    EXPECT_EQ(card.findChild<QLabel *>(QStringLiteral("lbOwed"))->text(), QStringLiteral("40.00"));
}

// On the demo shop, whose builder's invoice 7741 was paid in part by the
// payment posting while the shop was made: its two payments are settled
// rows and show under "Zero Balance", the invoice still owing under
// "Outstanding".
class CardAccountOfTheShop : public ::testing::Test {
protected:
    // Works on the finished demonstration shop instead of a seeded empty one, so the payment rows
    // under test are those the payment posting itself wrote.
    CardAccountOfTheShop() : dm(TdmSys::Create(made.path()))
    {
        SetCurrentModuleUser({QStringLiteral("CLERK"), QStringLiteral("Clerk"), QString(), QLatin1Char('3')});
    }
    ~CardAccountOfTheShop() override { SetCurrentModuleUser({}); }

    // Declared before the data module, which is opened on its path and must be gone before the
    // dataset is.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
};

TEST_F(CardAccountOfTheShop, PaymentsPostedByThePaymentPostingShowUnderZeroBalance)
{
    // Takes the list by value and trims the copy, so that padding in the stored numbers and texts
    // does not matter to the comparisons.
    const auto trimmed = [](QStringList texts) {
        for (QString &t : texts)
            t = t.trimmed();
        return texts;
    };
    cm::TfrmContactEdt card(true, QString());
    card.OpenList(QStringLiteral("  9372"));
    ASSERT_EQ(card.CurrentID(), QStringLiteral("  9372"));
    ASSERT_TRUE(card.ShowPage(CardPage::AR));
    ui::DBGrid *grid = card.grid(CardPage::AR);
    card.accountShow()->setCurrentIndex(2); // Zero Balance
    // Both payments carry the number of the invoice they were made against, so 7741 appears twice;
    // the descriptions checked next tell the two apart.
    EXPECT_EQ(trimmed(column(grid, 0)), (QStringList{QStringLiteral("7741"), QStringLiteral("7741")}));
    EXPECT_EQ(trimmed(column(grid, 2)),
              (QStringList{QStringLiteral("Payment Ref CHQ 3318"), QStringLiteral("Payment Ref EFT 88120")}));
    card.accountShow()->setCurrentIndex(1); // Outstanding
    EXPECT_EQ(trimmed(column(grid, 2)), QStringList{QStringLiteral("Order Entry Invoice 7741")});
}

TEST_F(CardPages, APlanIsStoredAsPngOrPdfViewedInItsViewerAndRemoved)
{
    document("  1602", "O", "O0000021", 200, false);
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString jpeg = dir.filePath(QStringLiteral("plan.jpg"));
    ASSERT_TRUE(picture.save(jpeg, "JPEG"));
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    {
        // The writer and the painter live in a block of their own. The painter is destroyed first
        // and the writer after it, which completes the PDF before the card is asked to read it.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Plan"));
    }
    // The temporary folder of this test alone: nothing may be left in it.
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    // A scope guard puts the variable back even when an ASSERT leaves the test early, so later
    // tests in this process do not inherit a folder that has been deleted.
    const auto restoreTemp = qScopeGuard([&] { qputenv("TMPDIR", oldTemp); });
    const QStringList tempBefore = QDir::temp().entryList(QDir::Files);
    // Makes sure that the temporary path really follows TMPDIR here. Without this, the check for
    // files left behind could be watching the wrong folder and pass for nothing.
    ASSERT_EQ(QDir::tempPath(), temp.path());
    cm::TfrmContactEdt card(true, QString());
    stand(card, "  1602");
    ASSERT_TRUE(card.ShowPage(CardPage::OE));
    EXPECT_TRUE(on(card, "btnConvert"));
    EXPECT_EQ(card.button(QStringLiteral("btnConvert"))->text(), LoadZarnResString(2131));
    {
        // The prompter answers the file dialog with the path and is taken away at the end of the
        // block. Convert works in both directions: with no plan on the document it asks for a
        // file, and with one it asks whether to remove it.
        ui::ScopedScriptedPrompter answers({QStringLiteral("file ") + jpeg});
        card.Convert();
    }
    const QByteArray stored =
        con->scalar(QStringLiteral("SELECT IMAGE FROM OENOTE WHERE NUMBER = 'O0000021' AND TYPE = 'O'")).toByteArray();
    // These are the first four bytes of every PNG file, so the stored data was converted and not
    // just copied from the JPEG. The size check below shows that the whole picture came through.
    EXPECT_TRUE(stored.startsWith("\x89PNG")) << "a JPEG is kept as PNG";
    EXPECT_EQ(QImage::fromData(stored, "PNG").size(), QSize(40, 30));
    EXPECT_EQ(QDir::temp().entryList(QDir::Files), tempBefore) << "no file is left behind";
    EXPECT_TRUE(card.documents()[QStringLiteral("HASIMAGE")].asBoolean());
    EXPECT_EQ(card.button(QStringLiteral("btnConvert"))->text(), LoadZarnResString(2132));
    // A PDF is kept as it is and opens in the PDF viewer.
    {
        // Two answers for two calls: "yes" confirms removing the picture, and the path is used up
        // by the second Convert, which finds the document without a plan and attaches the PDF.
        ui::ScopedScriptedPrompter answers({QStringLiteral("yes"), QStringLiteral("file ") + pdf});
        card.Convert(); // removes the picture
        EXPECT_EQ(card.button(QStringLiteral("btnConvert"))->text(), LoadZarnResString(2131));
        EXPECT_FALSE(card.documents()[QStringLiteral("HASIMAGE")].asBoolean());
        card.Convert(); // attaches the PDF
    }
    // PlanOf reads the database by type and number, so this checks what was stored and not what
    // the card shows.
    EXPECT_TRUE(cm::PlanOf(*con, QStringLiteral("O"), QStringLiteral("O0000021")).isPdf);
    {
        ui::ScopedScriptedPrompter answers({QStringLiteral("focus lblPage"), QStringLiteral("cancel")});
        card.ViewPlan();
        // No answer left over means that the viewer really opened and had the page label to focus;
        // had ViewPlan returned without a dialog, both answers would still be waiting.
        EXPECT_EQ(answers->remaining(), 0);
    }
    // Removed: no plan, and the button attaches again.
    {
        ui::ScopedScriptedPrompter answers({QStringLiteral("yes")});
        card.Convert();
    }
    EXPECT_FALSE(cm::PlanOf(*con, QStringLiteral("O"), QStringLiteral("O0000021")).hasImage);
    EXPECT_FALSE(card.documents()[QStringLiteral("HASIMAGE")].asBoolean());
    EXPECT_EQ(card.button(QStringLiteral("btnConvert"))->text(), LoadZarnResString(2131));
}

TEST_F(CardPages, AUserOfOneEntitySeesOnlyThatEntitysDocumentsAndPurchaseOrders)
{
    document("  1601", "O", "O0000041", 10, false);
    document("  1601", "O", "O0000042", 20, false);
    con->execute(QStringLiteral("UPDATE OE SET ENTITY = '01' WHERE NUMBER = 'O0000041'"));
    con->execute(QStringLiteral("UPDATE OE SET ENTITY = '02' WHERE NUMBER = 'O0000042'"));
    con->execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY) VALUES ('  V001', 'Tufted Mills')"));
    for (const char *po : {"O0000041", "O0000042"})
        con->execute(QStringLiteral("INSERT INTO IP (NUMBER, ID, PONUMBER, POTYPE, CUSTID, \"DATE\", COST, FEDTAX) "
                                    "VALUES (:P, '  V001', :N, 'O', '  1601', :D, 10, 1)"),
                     {{QStringLiteral("P"), QStringLiteral("P") + QLatin1String(po).right(4)}, {QStringLiteral("N"), QLatin1String(po)},
                      {QStringLiteral("D"), QDate::currentDate()}});
    // With several entities switched off in Sys, the user's entity is ignored and both orders are
    // listed. With them switched on, a user of entity 01 sees one order and the one purchase order
    // raised for it.
    const struct {
        bool multi;
        const char *entity;
        int rows;
    } cases[] = {{false, "01", 2}, {true, "01", 1}, {true, "", 2}};
    for (const auto &c : cases) {
        con->execute(QStringLiteral("UPDATE Sys SET MULTIACCT = :M"), {{QStringLiteral("M"), c.multi}});
        dm->Sys().refresh();
        // The user's entity is handed over when the card is made, and the Sys setting has just
        // changed, so each case needs a card of its own.
        cm::TfrmContactEdt card(true, QLatin1String(c.entity));
        stand(card, "  1601");
        ASSERT_TRUE(card.ShowPage(CardPage::OE));
        EXPECT_EQ(card.grid(CardPage::OE)->model()->rowCount(), c.rows) << c.multi << c.entity;
        ASSERT_TRUE(card.ShowPage(CardPage::IP));
        // The purchase orders were stored without an entity. Each names its order in PONUMBER, and
        // the counts can only match those of the orders if the filter goes through that order's
        // entity.
        EXPECT_EQ(card.grid(CardPage::IP)->model()->rowCount(), c.rows) << c.multi << c.entity;
        // The purchase order's cost includes its tax: 10 + 1 = 11.
        EXPECT_DOUBLE_EQ(card.purchaseOrders()[QStringLiteral("POCost")].asMoney().toDouble(), 11.0);
    }
}

TEST_F(CardPages, AMessageComesFromTheUserAndItsCompletionWithFollowUpAnswersTheSenderOnce)
{
    cm::TfrmContactEdt card(true, QString());
    stand(card, "  1601");
    ASSERT_TRUE(card.ShowPage(CardPage::Messages));
    db::Query &m = card.messages();
    const auto count = [&](const char *where) {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM PENDING WHERE %1").arg(QLatin1String(where))).toInt();
    };
    // Completing the message with follow-up ticked must write one answer, and completing it
    // without must write none.
    const struct {
        bool followUp;
        int answers;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto &c : cases) {
        con->execute(QStringLiteral("DELETE FROM PENDING"));
        // Written through the editor: the sender is the one logged on.
        {
            ui::ScopedScriptedPrompter answers({QStringLiteral("focus dbeSubject"), QStringLiteral("type Call back"), QStringLiteral("ok")});
            card.New();
        }
        ASSERT_EQ(count("1=1"), 1);
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT \"FROM\" FROM PENDING")).toString(), QStringLiteral("CLERK"));
        // The page's own query must hold the new message straight after the editor closes, without
        // the page being left and entered again, because the edit below works on it.
        ASSERT_EQ(m.recordCount(), 1);
        EXPECT_TRUE(on(card, "btnEdit"));
        m.edit();
        m[QStringLiteral("TO")].setAsString(QStringLiteral("BOSS"));
        m[QStringLiteral("NOTES")].setAsString(QStringLiteral("Measured."));
        m[QStringLiteral("FOLLOWUP")].setAsBoolean(c.followUp);
        m[QStringLiteral("COMPLETE")].setAsBoolean(true);
        // Posting goes through PostPending, as the answer to the sender is a second row in PENDING
        // besides the edited one.
        cm::PostPending(m);
        // The answer turns the message round: CLERK wrote to BOSS, so the answer is from BOSS to
        // CLERK.
        EXPECT_EQ(count("\"FROM\" = 'BOSS' AND \"TO\" = 'CLERK'"), c.answers);
        if (c.answers) {
            EXPECT_EQ(con->scalar(QStringLiteral("SELECT ACTION FROM PENDING WHERE \"TO\" = 'CLERK'")).toString(),
                      QStringLiteral("Follow Up to : Call back"));
            EXPECT_TRUE(con->scalar(QStringLiteral("SELECT NOTES FROM PENDING WHERE \"TO\" = 'CLERK'"))
                            .toString()
                            .startsWith(QStringLiteral("Marked Completed at : ")));
        }
        // Posted again once complete: nothing changes, nothing more is written.
        const QVariant moment = con->scalar(QStringLiteral("SELECT COMPTIME FROM PENDING WHERE ACTION = 'Call back'"));
        // Counted after the first completion, so it includes the answer, if there was one. Posting
        // again must add nothing to it.
        const int before = count("1=1");
        db::Query again(con, QStringLiteral("SELECT * FROM PENDING WHERE ACTION = 'Call back'"));
        // The message is opened a second time through a query of its own, as a later edit would
        // be. It must be made live to accept edits, and it gets the pending rules before it is
        // opened.
        again.setRequestLive(true);
        new cm::TPendingRules(again);
        again.open();
        again.edit();
        again[QStringLiteral("NOTES")].setAsString(QStringLiteral("Measured twice."));
        cm::PostPending(again);
        EXPECT_EQ(count("1=1"), before);
        // The completion time belongs to the first completion, so editing the notes of a completed
        // message must not move it.
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COMPTIME FROM PENDING WHERE ACTION = 'Call back'")), moment);
    }
}

TEST_F(CardPages, CompletedAndOneUserListsOnlyTheCompletedMessagesToThatUserInAnyCase)
{
    const auto message = [&](const char *to, bool complete, const char *action) {
        con->execute(QStringLiteral("INSERT INTO PENDING (\"TO\", \"FROM\", ACTION, CUSTID, COMPLETE, CREATEDATE, CREATETIME) "
                                    "VALUES (:T, 'CLERK', :A, '  1601', :C, :D, '10:00')"),
                     {{QStringLiteral("T"), QLatin1String(to)}, {QStringLiteral("A"), QLatin1String(action)},
                      {QStringLiteral("C"), complete}, {QStringLiteral("D"), QDate::currentDate()}});
    };
    // One name is stored in small letters and one in capitals on purpose: picking BOSS in the user
    // list has to find both spellings.
    message("boss", true, "Done for the boss");
    message("BOSS", false, "Open for the boss");
    message("CLERK", true, "Done for the clerk");
    cm::TfrmContactEdt card(true, QString());
    stand(card, "  1601");
    ASSERT_TRUE(card.ShowPage(CardPage::Messages));
    ui::DBGrid *grid = card.grid(CardPage::Messages);
    // The page starts on the messages still open, so the two completed ones are hidden until the
    // status is changed below.
    EXPECT_EQ(column(grid, 5), QStringList{QStringLiteral("Open for the boss")});
    card.findChild<QComboBox *>(QStringLiteral("cbMessageStatus"))->setCurrentIndex(1);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    auto *user = card.findChild<QComboBox *>(QStringLiteral("cbMessageUser"));
    // The user picked in the list counts only while "all users" is off, so the box is cleared
    // before the choice is made.
    card.findChild<QCheckBox *>(QStringLiteral("cbMessageAllUsers"))->setChecked(false);
    // The entry is found by its data, the user name, because the text it shows is the display
    // name.
    user->setCurrentIndex(user->findData(QStringLiteral("BOSS")));
    EXPECT_EQ(column(grid, 5), QStringList{QStringLiteral("Done for the boss")});
    // The row holds "boss", yet the grid shows the display name "Boss" from NAMES, so the lookup
    // of the name ignores case too.
    EXPECT_EQ(column(grid, 1), QStringList{QStringLiteral("Boss")});
}

TEST_F(CardPages, AComplaintsActionByDateMayNotBePastAndAnEmptyOnePasses)
{
    cm::TfrmContactEdt card(true, QString());
    stand(card, "  1601");
    ASSERT_TRUE(card.ShowPage(CardPage::Complaints));
    db::Query &c = card.complaints();
    c.append();
    c[QStringLiteral("CUSTID")].setAsString(QStringLiteral("  1601"));
    EXPECT_EQ(c[QStringLiteral("DATE_RAISE")].asDate(), QDate::currentDate());
    // The date is refused as soon as it is put into the field, before any post. Reaching
    // ADD_FAILURE means that it was accepted.
    try {
        c[QStringLiteral("DATE_ACTIO")].setAsDate(QDate::currentDate().addDays(-1));
        ADD_FAILURE() << "a past date was taken";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6321);
        EXPECT_EQ(e.inserted(), QList<int>{4});
    }
    // An empty date is not a past date; clearing the field must get through the same check.
    EXPECT_NO_THROW(c[QStringLiteral("DATE_ACTIO")].clear());
    EXPECT_NO_THROW(c[QStringLiteral("DATE_ACTIO")].setAsDate(QDate::currentDate().addDays(3)));
    // Raw money counts ten-thousandths, so 123456 is 12.3456. The amount has more than two
    // decimals on purpose: rounding it to cents on the way to the table would show in the
    // comparison below.
    c[QStringLiteral("ESTCOST")].setAsMoney(db::Money::fromRaw(123456)); // 12.3456
    c[QStringLiteral("COMPLETED")].setAsBoolean(true);
    c.post();
    // Completing the complaint fills in its completion date, which the test did not set itself.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT DATE_COMP FROM COMP")).toDate(), QDate::currentDate());
    db::Query read(con, QStringLiteral("SELECT ESTCOST FROM COMP"));
    read.open();
    EXPECT_EQ(read[QStringLiteral("ESTCOST")].asMoney(), db::Money::fromRaw(123456)) << "an exact amount";
    // A completed one edited, then a new one completed: the new one is stamped.
    con->execute(QStringLiteral("UPDATE COMP SET DATE_COMP = :D"), {{QStringLiteral("D"), QDate(2020, 1, 1)}});
    // Once completed, the complaint is no longer on the list of open ones, so the status is
    // switched to have it as the current row for the edit.
    card.findChild<QComboBox *>(QStringLiteral("cbComplaintStatus"))->setCurrentIndex(1);
    ASSERT_EQ(c.recordCount(), 1);
    c.edit();
    c[QStringLiteral("NATURE")].setAsString(QStringLiteral("Looked at again"));
    c.post();
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT DATE_COMP FROM COMP")).toDate(), QDate(2020, 1, 1)) << "kept";
    c.append();
    c[QStringLiteral("CUSTID")].setAsString(QStringLiteral("  1601"));
    c[QStringLiteral("COMPLETED")].setAsBoolean(true);
    c.post();
    // The older complaint was dated 2020, so the one match for today can only be the new record.
    // It shows that editing a completed complaint on the same query does not keep the next one
    // from being stamped.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM COMP WHERE DATE_COMP = :D"), {{QStringLiteral("D"), QDate::currentDate()}}).toInt(), 1);
}

TEST_F(CardPages, ALinkShowsBothWaysIsRemovedFromEitherSideAndIsNotMadeTwice)
{
    // One call writes a row for each direction, hence two rows for one link; each customer's form
    // then needs to look only for its own number.
    cm::LinkCustomers(*con, QStringLiteral("  1601"), QStringLiteral("  1602"));
    const auto links = [&] { return con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustRelate")).toInt(); };
    EXPECT_EQ(links(), 2);
    {
        cm::TfrmCustomerRelations a(QStringLiteral("  1601"));
        ASSERT_EQ(a.tree()->topLevelItemCount(), 1);
        EXPECT_EQ(a.tree()->topLevelItem(0)->text(0), QStringLiteral("1602 - Birch Blinds"));
        EXPECT_TRUE(a.bbnDelete->isEnabled());
        EXPECT_TRUE(a.bbnSales->isEnabled());
        EXPECT_EQ(a.tree()->topLevelItem(0)->childCount(), 0); // no documents: no expand button
    }
    {
        cm::TfrmCustomerRelations b(QStringLiteral("  1602"));
        ASSERT_EQ(b.tree()->topLevelItemCount(), 1);
        EXPECT_EQ(b.tree()->topLevelItem(0)->text(0), QStringLiteral("1601 - Alder Floors"));
        ui::ScopedScriptedPrompter answers({QStringLiteral("yes")});
        // The link was made from 1601 and is removed from 1602. Both rows must go, or the other
        // customer would still show the relation.
        b.DeleteRelation();
        EXPECT_EQ(b.tree()->topLevelItemCount(), 0);
        EXPECT_FALSE(b.bbnDelete->isEnabled());
    }
    EXPECT_EQ(links(), 0);
    cm::LinkCustomers(*con, QStringLiteral("  1602"), QStringLiteral("  1601"));
    try {
        // The pair already exists but was made the other way round. The order of the two numbers
        // must not matter, and the refusal names the related customer without padding.
        cm::LinkCustomers(*con, QStringLiteral("  1601"), QStringLiteral("  1602"));
        ADD_FAILURE() << "linked twice";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6433);
        EXPECT_EQ(e.args(), QVariantList{QStringLiteral("1602")});
    }
    // The refused attempt must leave nothing half written: the two rows of the existing link and
    // no more.
    EXPECT_EQ(links(), 2);
    EXPECT_THROW(cm::TfrmCustomerRelations(QStringLiteral("  9999")), EZarnException);
    // A customer deleted takes its links both ways.
    con->execute(QStringLiteral("INSERT INTO CustRelate (CUSTID, RELATED) VALUES ('  1603', '  1602'), ('  1602', '  1603')"));
    cm::TdmContEdit data(con, true);
    ui::ScopedScriptedPrompter answers({QStringLiteral("yes")});
    ASSERT_TRUE(data.DeleteCustomer(QStringLiteral("  1603")));
    // Four rows were there before, two for each link. Deleting 1603 takes its own two and leaves
    // the link between 1601 and 1602 alone.
    EXPECT_EQ(links(), 2);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustRelate WHERE CUSTID = '  1603' OR RELATED = '  1603'")).toInt(), 0);
    // A prospect deleted takes a balance row left under its number.
    con->execute(QStringLiteral("INSERT INTO CustBal (CUSTID) VALUES ('  1604')"));
    cm::TdmContEdit prospects(con, false);
    // The prompter from the customer's deletion is still in place and its one answer is used up,
    // so a second "yes" is added for the prospect.
    answers->addAnswers({QStringLiteral("yes")});
    ASSERT_TRUE(prospects.DeleteCustomer(QStringLiteral("  1604")));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = '  1604'")).toInt(), 0);
}

TEST_F(CardPages, ShowBalPutsTheBalanceInThePhonesPlaceAndAGroupTickedComesBackToTheSameRow)
{
    con->execute(QStringLiteral("INSERT INTO GROUPS (\"GROUP\", DESCRIPT) VALUES (7, 'Trade'), (8, 'Retail')"));
    con->execute(QStringLiteral("INSERT INTO CustGrps (CUST, \"GROUP\") VALUES ('  1601', 7), ('  1602', 7)"));
    cm::TfrmContactEdt card(true, QString());
    auto *grid = card.findChild<ui::DBGrid *>(QStringLiteral("grdList"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), LoadZarnResString(3045));
    // Gives the three customers different cases for the balance column: 55 with no credit stays
    // 55.00, 55 less 5.5 becomes 49.50, and the one without a balance row must remain in the list
    // with an empty cell.
    con->execute(QStringLiteral("UPDATE CustBal SET CREDIT = 5.5 WHERE CUSTID = '  1602'"));
    con->execute(QStringLiteral("DELETE FROM CustBal WHERE CUSTID = '  1603'"));
    card.showBalance()->setChecked(true);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), LoadZarnResString(3076));
    // What each owes: the balance less the credit; no balance row, nothing.
    EXPECT_EQ(column(grid, 4).mid(0, 3), (QStringList{QStringLiteral("55.00"), QStringLiteral("49.50"), QString()}));
    card.showBalance()->setChecked(false);
    card.groups()->setCurrentIndex(card.groups()->findText(QStringLiteral("Trade")));
    // Narrowed to the Trade group, which has 1601 and 1602 as members. The rest of the test runs
    // with this filter on.
    ASSERT_EQ(card.list().recordCount(), 2);
    stand(card, "  1602");
    ASSERT_TRUE(card.ShowPage(CardPage::Groups));
    // ToggleGroup works on the current row of the groups, so the row for group 8 is sought first.
    ASSERT_TRUE(card.groupRows().locate(QStringLiteral("GROUP"), {8}));
    card.ToggleGroup();
    EXPECT_TRUE(card.dm().InGroup(QStringLiteral("  1602"), 8));
    EXPECT_TRUE(card.groupRows()[QStringLiteral("TICKED")].asBoolean());
    ASSERT_TRUE(card.ShowPage(CardPage::List));
    // Ticking a group can make the list read again, with the Trade filter still on; the customer
    // must be found again and not replaced by the first row.
    EXPECT_EQ(card.CurrentID(), QStringLiteral("  1602"));
}

TEST_F(CardPages, SalesInTheRelationsOpensANewInvoiceForTheRelatedCustomer)
{
    cm::LinkCustomers(*con, QStringLiteral("  1601"), QStringLiteral("  1603"));
    QStringList opened;
    // Replaces the document editor with a recorder of its arguments. Returning a null pointer
    // means that no window opens, so the test needs no dialog to close.
    orders::SetDocumentEditorFactory([&](bool viewOnly, const QString &customer, const QString &number, const QString &type) -> QWidget * {
        opened << QStringLiteral("%1 %2 [%3] %4").arg(viewOnly).arg(customer, number, type);
        return nullptr;
    });
    // The factory is set for the whole process, and this one holds references to local variables,
    // so it must be removed when the test ends, also after a failed ASSERT.
    const auto reset = qScopeGuard([] { orders::SetDocumentEditorFactory({}); });
    {
        ui::ScopedScriptedPrompter answers({QStringLiteral("do bbnSales")});
        cm::ShowCustomerRelations(QStringLiteral("  1601"));
    }
    ASSERT_EQ(opened.size(), 1);
    // The leading 0 is the view-only flag, so the document may be edited. One separating blank and
    // the two of the padded number make the three before 1603, and the empty brackets mean that no
    // existing document was named.
    EXPECT_TRUE(opened.first().startsWith(QStringLiteral("0   1603 []"))) << opened.first().toStdString();
    // OK does nothing more.
    {
        ui::ScopedScriptedPrompter answers({QStringLiteral("do bbnOK")});
        cm::ShowCustomerRelations(QStringLiteral("  1601"));
    }
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(CardPages, ARelatedCustomerWithOnlyOrdersOpensOnFiveTypesAndSplitsOrdersByAge)
{
    cm::LinkCustomers(*con, QStringLiteral("  1601"), QStringLiteral("  1602"));
    // The two orders lie on either side of the limit: one 30 days old still counts as current, and
    // one of 31 days as old.
    document("  1602", "O", "O0000030", 10, false, 30);
    document("  1602", "O", "O0000031", 10, false, 31);
    cm::TfrmCustomerRelations form(QStringLiteral("  1601"));
    QTreeWidgetItem *customer = form.tree()->topLevelItem(0);
    ASSERT_TRUE(customer);
    // A single empty child gives the customer an expand button without reading its documents.
    // Expanding the node replaces it with the five document types.
    ASSERT_EQ(customer->childCount(), 1); // the placeholder
    customer->setExpanded(true);
    ASSERT_EQ(customer->childCount(), 5);
    QStringList names;
    for (int i = 0; i < 5; ++i) {
        names << customer->child(i)->text(0);
        // All five types are listed even when empty, but only the orders, at index 2, have
        // anything below them.
        EXPECT_EQ(customer->child(i)->childCount() > 0, i == 2) << names.last().toStdString();
    }
    EXPECT_EQ(names, (QStringList{LoadZarnResString(247), LoadZarnResString(246), LoadZarnResString(353), LoadZarnResString(355),
                                  LoadZarnResString(356)}));
    QTreeWidgetItem *orders = customer->child(2);
    orders->setExpanded(true);
    ASSERT_EQ(orders->childCount(), 2);
    QTreeWidgetItem *current = orders->child(0), *old = orders->child(1);
    EXPECT_EQ(current->text(0), LoadZarnResString(359));
    current->setExpanded(true);
    old->setExpanded(true);
    ASSERT_EQ(current->childCount(), 1);
    ASSERT_EQ(old->childCount(), 1);
    EXPECT_EQ(current->child(0)->text(0), QStringLiteral("O0000030"));
    EXPECT_EQ(old->child(0)->text(0), QStringLiteral("O0000031"));
    // A type or subgroup hides the panel and turns Delete and Sales off; a
    // document shows its header.
    form.Select(orders);
    EXPECT_FALSE(form.infoPanel()->isVisibleTo(&form));
    EXPECT_FALSE(form.bbnSales->isEnabled());
    // Picks a document after the type above, so the panel has to come back from hidden and be
    // filled with that document's header.
    form.Select(old->child(0));
    EXPECT_TRUE(form.infoPanel()->isVisibleTo(&form));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lbNUMBERDSP"))->text(), QStringLiteral("O0000031"));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lbTYPEDSP"))->text(), LoadZarnResString(19) + QStringLiteral(" :"));
}

} // namespace

namespace {

// The demo shop's property manager on the card, every page as a new user
// finds it (and, with ZARN_SHOT_DIR set, each page rendered to a picture).
class CardOnShop : public ::testing::Test {
protected:
    CardOnShop() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
    }
    ~CardOnShop() override { SetCurrentModuleUser({}); }

    // Does nothing unless the variable is set, so normal runs write no files. The folder must
    // exist already, since saving a picture does not create it.
    static void shoot(QWidget &w, const QString &name)
    {
        if (qEnvironmentVariableIsEmpty("ZARN_SHOT_DIR"))
            return;
        w.grab().save(qEnvironmentVariable("ZARN_SHOT_DIR") + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST_F(CardOnShop, TheDemoCustomerShowsItsAccountDocumentsPlanMessagesComplaintAndRelatedCustomer)
{
    cm::TfrmContactEdt card(true, QString());
    // A fixed size keeps the pictures comparable. The card is then really shown, so the checks
    // below can use isVisible directly.
    card.resize(900, 460);
    card.show();
    card.OpenList(QStringLiteral("  1007"));
    ASSERT_EQ(card.CurrentID(), QStringLiteral("  1007"));
    shoot(card, QStringLiteral("card-list"));
    const auto rows = [](ui::DBGrid *g) { return g->model()->rowCount(); };
    ASSERT_TRUE(card.ShowPage(CardPage::AR));
    EXPECT_EQ(rows(card.grid(CardPage::AR)), 7);
    EXPECT_TRUE(card.agingBox()->isVisible());
    shoot(card, QStringLiteral("card-ar"));
    ASSERT_TRUE(card.ShowPage(CardPage::OE));
    ASSERT_EQ(rows(card.grid(CardPage::OE)), 2);
    EXPECT_TRUE(card.documents()[QStringLiteral("HASIMAGE")].asBoolean());
    EXPECT_EQ(card.documents()[QStringLiteral("MESSAGES")].asString(), QStringLiteral("x"));
    EXPECT_EQ(card.documents()[QStringLiteral("COMPLAINTS")].asString(), QStringLiteral("x"));
    EXPECT_EQ(card.button(QStringLiteral("btnConvert"))->text(), LoadZarnResString(2132));
    shoot(card, QStringLiteral("card-oe"));
    // Its one purchase order has no supplier yet: the page lists those
    // raised from a supplier (the builder down the list has one).
    ASSERT_TRUE(card.ShowPage(CardPage::IP));
    EXPECT_EQ(rows(card.grid(CardPage::IP)), 0);
    ASSERT_TRUE(card.ShowPage(CardPage::Notes));
    EXPECT_TRUE(card.notesMemo()->toPlainText().contains(QStringLiteral("Michelle Tan")));
    shoot(card, QStringLiteral("card-notes"));
    ASSERT_TRUE(card.ShowPage(CardPage::Groups));
    EXPECT_EQ(rows(card.grid(CardPage::Groups)), 3);
    ASSERT_TRUE(card.groupRows().locate(QStringLiteral("DESCRIPT"), {QStringLiteral("Repeat clients")}));
    EXPECT_TRUE(card.groupRows()[QStringLiteral("TICKED")].asBoolean());
    shoot(card, QStringLiteral("card-groups"));
    ASSERT_TRUE(card.ShowPage(CardPage::Messages));
    EXPECT_EQ(rows(card.grid(CardPage::Messages)), 2);
    shoot(card, QStringLiteral("card-messages"));
    ASSERT_TRUE(card.ShowPage(CardPage::Complaints));
    EXPECT_EQ(rows(card.grid(CardPage::Complaints)), 1);
    shoot(card, QStringLiteral("card-complaints"));
    ASSERT_TRUE(card.ShowPage(CardPage::Samples));
    // Two samples out, the laminate on a docket.
    ASSERT_EQ(rows(card.grid(CardPage::Samples)), 2);
    QStringList lent = column(card.grid(CardPage::Samples), 0);
    for (QString &item : lent)
        item = item.trimmed();
    lent.sort();
    EXPECT_EQ(lent, (QStringList{QStringLiteral("LAM-OAK8"), QStringLiteral("Z-ASPEN-OAT")}));
    // Docket numbers are stored right-aligned in eight characters, so 101 needs five leading
    // blanks to be found.
    ASSERT_TRUE(card.samples().locate(QStringLiteral("ApproDockt"), {QStringLiteral("     101")}));
    shoot(card, QStringLiteral("card-samples"));
    for (CardPage p : {CardPage::Contacts, CardPage::Addresses, CardPage::Lead}) {
        ASSERT_TRUE(card.ShowPage(p));
        shoot(card, QStringLiteral("card-") + cm::CardPageCaption(p).toLower());
    }
    // Another customer is chosen from the list page, so each change of customer goes back there
    // before OpenList.
    ASSERT_TRUE(card.ShowPage(CardPage::List));
    card.OpenList(QStringLiteral("  1008"));
    ASSERT_TRUE(card.ShowPage(CardPage::IP));
    EXPECT_EQ(rows(card.grid(CardPage::IP)), 1);
    EXPECT_EQ(column(card.grid(CardPage::IP), 4), QStringList{QStringLiteral("Tasman Carpet Mills Ltd")});
    shoot(card, QStringLiteral("card-ip"));
    // The builder holds the demo's unposted credit note.
    ASSERT_TRUE(card.ShowPage(CardPage::List));
    card.OpenList(QStringLiteral("  1006"));
    ASSERT_TRUE(card.ShowPage(CardPage::AR));
    EXPECT_TRUE(column(card.grid(CardPage::AR), 2).contains(LoadZarnResString(11004)));

    cm::TfrmCustomerRelations relations(QStringLiteral("  1007"));
    relations.show();
    ASSERT_EQ(relations.tree()->topLevelItemCount(), 1);
    QTreeWidgetItem *builder = relations.tree()->topLevelItem(0);
    EXPECT_TRUE(builder->text(0).startsWith(QStringLiteral("1006 - ")));
    builder->setExpanded(true);
    for (int i = 0; i < builder->childCount(); ++i)
        builder->child(i)->setExpanded(true);
    // The steps down to the first order serve the picture and are guarded one by one, so a builder
    // without current orders is drawn with nothing chosen and is not a failure.
    if (QTreeWidgetItem *orders = builder->child(2); orders && orders->childCount() > 0) {
        orders->child(0)->setExpanded(true);
        if (orders->child(0)->childCount() > 0)
            relations.Select(orders->child(0)->child(0));
    }
    shoot(relations, QStringLiteral("customer-relations"));
    EXPECT_EQ(builder->childCount(), 5);
}

// The aging detail of every aged demo customer, as a clerk sees it: each
// value shows what the customer's stored rows hold, whole (the day of a
// date too), and has room for the longest text of it anywhere in the demo
// and for the widest its kind holds (a date, an amount to 9,999,999.99
// either way), in the value's own font; C.I.V. is the balance row's
// balance, future and work in progress less its credit.
TEST_F(CardOnShop, TheAgingDetailHasRoomForEveryDemoValueAndShowsTheCivOfTheBalanceRow)
{
    // CardOnDisplay runs this test in a process of its own and looks for this exact line to learn
    // which platform it used, so the wording must stay the same in both places.
    std::printf("[ aging    ] platform %s\n", qPrintable(QGuiApplication::platformName()));
    const QString money = dm->GetPriceDisplayFormat();
    // Formats amounts with the program's own price format, so the expected texts follow the
    // dataset's settings and are not written out by hand.
    const auto amount = [&](db::Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), money); };
    const QStringList dates{QStringLiteral("LASTPMT"), QStringLiteral("LASTSALEDT")};
    const QStringList agedAmounts{QStringLiteral("LSTSALEAMT"), QStringLiteral("YTDSLS")};
    const QStringList balances{QStringLiteral("CURRENT"), QStringLiteral("BALANCE"), QStringLiteral("OVER30"), QStringLiteral("OVER60"),
                               QStringLiteral("OVER90"),  QStringLiteral("FUTURE"),  QStringLiteral("CREDIT"), QStringLiteral("WIP")};
    // What each aged customer's values read, from its stored rows.
    std::map<QString, std::map<QString, QString>> expected;
    std::map<QString, QString> owed;
    // The inner join takes only customers with both an aging row and a balance row, so a value can
    // be expected for each label below.
    db::Query aged(con, QStringLiteral("SELECT G.ID, G.LASTPMT, G.LASTSALEDT, G.LSTSALEAMT, G.YTDSLS, B.\"CURRENT\", B.BALANCE, B.OVER30, "
                                       "B.OVER60, B.OVER90, B.FUTURE, B.CREDIT, B.WIP FROM ARAGING G "
                                       "INNER JOIN CustBal B ON B.CUSTID = G.ID ORDER BY G.ID"));
    aged.open();
    for (; !aged.eof(); aged.next()) {
        std::map<QString, QString> &row = expected[aged[QStringLiteral("ID")].asString()];
        owed[aged[QStringLiteral("ID")].asString()] = amount(aged[QStringLiteral("BALANCE")].asMoney() - aged[QStringLiteral("CREDIT")].asMoney());
        for (const QString &f : dates)
            row[f] = aged[f].asDate().toString(db::shortDateFormat());
        for (const QString &f : agedAmounts + balances)
            row[f] = amount(aged[f].asMoney());
        row[QStringLiteral("TOTAL")] = amount(aged[QStringLiteral("BALANCE")].asMoney() + aged[QStringLiteral("FUTURE")].asMoney() +
                                              aged[QStringLiteral("WIP")].asMoney() - aged[QStringLiteral("CREDIT")].asMoney());
    }
    ASSERT_GE(expected.size(), 5u);
    // The demo's customer 1002 owes more than ten thousand once its work in
    // progress is invoiced.
    ASSERT_EQ(expected[QStringLiteral("  1002")][QStringLiteral("TOTAL")], amount(db::Money(10104) + db::Money::fromRaw(9900)));

    cm::TfrmContactEdt card(true, QString());
    card.show();
    // The labels are found by name, "lbAging" followed by the column's name in capitals. A label
    // renamed without its column would end the test at the null check below.
    const auto value = [&](const QString &field) { return card.findChild<QLabel *>(QStringLiteral("lbAging") + field); };
    // The width left for text: the contents rectangle less the label's margin on both sides.
    const auto room = [](const QLabel *l) { return l->contentsRect().width() - 2 * l->margin(); };
    std::map<QString, QString> longest;
    for (const auto &[id, row] : expected) {
        card.OpenList(id);
        ASSERT_EQ(card.CurrentID(), id);
        ASSERT_TRUE(card.ShowPage(CardPage::AR));
        ASSERT_TRUE(card.agingBox()->isVisible()) << qPrintable(id);
        // "Outstanding Balance" is what it owes now: the balance less its credit.
        EXPECT_EQ(card.findChild<QLabel *>(QStringLiteral("lbOwed"))->text(),
                  owed.at(id))
            << qPrintable(id);
        for (const auto &[field, text] : row) {
            const QLabel *l = value(field);
            ASSERT_NE(l, nullptr) << qPrintable(field);
            EXPECT_TRUE(l->isVisible()) << qPrintable(field);
            EXPECT_EQ(l->text(), text) << qPrintable(id) << " " << qPrintable(field);
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), room(l)) << qPrintable(id) << " " << qPrintable(field);
            // Widths are compared in pixels of the label's own font, not in characters. A field
            // met for the first time starts with an empty text of no width, so its first value is
            // taken.
            if (l->fontMetrics().horizontalAdvance(text) > l->fontMetrics().horizontalAdvance(longest[field]))
                longest[field] = text;
        }
        // The fit check of the programs finds nothing cut in the box.
        for (const ui::FitFault &f : ui::fitFaults(card))
            EXPECT_FALSE(f.object.startsWith(QLatin1String("lbAging")) || f.object == QLatin1String("gbAging")) << qPrintable(f.line());
        ASSERT_TRUE(card.ShowPage(CardPage::List));
    }
    const QString widestDate = QDate(2026, 12, 28).toString(db::shortDateFormat());
    const QString widestAmount = amount(db::Money(-9999999) - db::Money::fromRaw(9900));
    // Seven nines before the point and two after it. The check makes sure that the format drops
    // neither digits nor decimals, as the width test would otherwise measure a shorter text than
    // intended.
    ASSERT_EQ(widestAmount.count(QLatin1Char('9')), 9);
    for (const auto &[field, text] : longest) {
        const QLabel *l = value(field);
        // Besides the widest value found in the demo, each label must hold the widest of its kind.
        // The margin therefore does not depend on the demo's data.
        for (const QString &needed : {text, dates.contains(field) ? widestDate : widestAmount})
            EXPECT_LE(l->fontMetrics().horizontalAdvance(needed), room(l)) << qPrintable(field) << " " << qPrintable(needed);
    }
    shoot(card, QStringLiteral("card-aging"));
}

// The same on a real display of 1600x1200, with the window system's fonts
// and sizes, as the sweep of the programs' windows sees them.
TEST(CardOnDisplay, TheAgingDetailHasRoomForEveryDemoValueOnARealDisplay)
{
    const test::VirtualDisplay display;
    // Without a virtual display the test is skipped with the reason given, as there is nothing to
    // measure on.
    if (display.display().isEmpty())
        GTEST_SKIP() << qPrintable(display.why());
    // The test is named by a string that the compiler cannot check, so renaming the fixture or the
    // test above means changing it here too.
    const auto [exitCode, out] =
        display.runTests(QStringLiteral("CardOnShop.TheAgingDetailHasRoomForEveryDemoValueAndShowsTheCivOfTheBalanceRow"));
    EXPECT_EQ(exitCode, 0) << qPrintable(out);
    // Shows that the run really used the X display. On another platform the fonts would differ,
    // and passing there would say nothing about a real screen.
    EXPECT_TRUE(out.contains(QStringLiteral("[ aging    ] platform xcb"))) << qPrintable(out);
    // A filter that matches no test also ends with exit code 0, so the count of one passed test is
    // checked as well.
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(out);
}

} // namespace
