// Spreading unapplied payments on a demo shop: the marks each side takes and
// refuses, the quick fills, when Post is on, the date checks and the way out.

#include "zarn/ar/Unapplied.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::ar {
namespace {

// Latin-1 literals only: a character outside that set would reach the code under test as something
// else.
QString s(const char *t) { return QString::fromLatin1(t); }
// The text must be valid money, since the parse result is dereferenced without a check.
db::Money m(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

// Turns a refusal into a number the tests can compare: 0 when the call returns, the message number
// when it is positive, and -1 for a refusal that carries only a text. Any other exception type
// passes through and fails the test, so 0 can only mean the call went through.
int raised(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EZarnException &e) {
        return e.number() > 0 ? e.number() : -1;
    }
    return 0;
}

// Keys as a clerk presses them, each to the control of `window` that has
// the focus.
void typeKeys(QWidget &window, const QString &text)
{
    // The focus is looked up again for every character, because the first key can open a cell
    // editor that then takes it. Of "60" the 6 goes to the grid and the 0 to the editor; a target
    // looked up once would send both to the grid.
    for (const QChar c : text)
        QTest::keyClick(window.focusWidget(), c.toLatin1());
}

void press(QWidget &window, Qt::Key key)
{
    // Queued events are run before returning, so that the expectations after a press see the focus
    // and texts it led to.
    QTest::keyClick(window.focusWidget(), key);
    QApplication::processEvents();
}

// Builds a new shop for each test, with one customer whose ledger rows are known to the cent. The
// database handle opens the shop's path, so the shop is declared first and destroyed last; the
// rules borrow the handle and go before it.
class Unapplied : public ::testing::Test {
protected:
    Unapplied() : dm(TdmSys::Create(made.path()))
    {
        // The stored ID is padded on the left to six characters, while the tests pass "9901"
        // without padding and expect the rules to find it.
        con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, TITLE, BUSRES, ENTITY, InActive) "
                        "VALUES ('  9901', 'Kowhai Interiors', 'Mere', 'Ms', FALSE, 'E001', FALSE)"));
        // Differs from the first customer in being inactive, which is a refusal of its own and not
        // the one for an unknown ID.
        con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, TITLE, BUSRES, ENTITY, InActive) "
                        "VALUES ('  9902', 'Closed Shop', 'Ana', 'Ms', FALSE, 'E001', TRUE)"));
        // Payment side: a payment of 100 and a credit invoice of -25; invoice
        // side: 60, 40 and a late charge of 90.
        const struct {
            // The side follows from the type and the sign of the balance: the IN of -25 is listed
            // with the payments, the IN of 60 with the charges. UA0006 has a zero balance and must
            // show up on neither side.
            const char *ref, *type, *bal;
        } rows[] = {{"UA0001", "UN", "100"}, {"UA0002", "IN", "-25"}, {"UA0003", "IN", "60"},
                    {"UA0004", "IN", "40"},  {"UA0005", "LC", "90"},  {"UA0006", "IN", "0"}};
        // The invoice number is the last three characters of the reference padded to eight, so
        // UA0002 gets "     002". AMT and BAL share one parameter, so each row starts wholly open.
        for (const auto &r : rows)
            con().execute(s("INSERT INTO AR (ID, REFERENCE, INVNO, [TYPE], AMT, BAL, [DATE], [DESC], ENTITY) "
                            "VALUES ('  9901', :R, :N, :T, :B, :B, :D, 'Ledger row', 'E001')"),
                          {{s("R"), QLatin1String(r.ref)},
                           {s("N"), s(r.ref).right(3).rightJustified(8)},
                           {s("T"), QLatin1String(r.type)},
                           {s("B"), QVariant::fromValue(m(r.bal))},
                           {s("D"), QDate::currentDate()}});
        rules = std::make_unique<TUnappliedRules>(*dm);
        // Loads both lists, so the tests can ask for rows at once.
        rules->SetCustomer(s("9901"));
    }

    db::Connection &con() { return *dm->MainCon(); }
    // Reads the mark from the AR table and not from the rules' lists, so a test sees what was
    // really written. NULL means the row has no mark.
    QVariant stored(const char *ref)
    {
        return con().scalar(s("SELECT UNAPPLAMT FROM AR WHERE REFERENCE = :R"), {{s("R"), QLatin1String(ref)}});
    }
    // Finds a row by its reference, so that no test depends on the order of the lists. The index
    // holds only for the list as it is loaded now; -1 means the reference is not in it.
    int row(const std::vector<TUnappliedRow> &list, const char *ref)
    {
        for (int i = 0; i < int(list.size()); ++i)
            if (list[std::size_t(i)].reference == QLatin1String(ref))
                return i;
        return -1;
    }

    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    std::unique_ptr<TUnappliedRules> rules;
};

TEST_F(Unapplied, TheListsTakeTheCustomersPaymentsAndCreditsAndItsOpenCharges)
{
    // Payments are UA0001 and UA0002, charges UA0003 to UA0005. The credit counts by its size,
    // giving 100 + 25 = 125 against 60 + 40 + 90 = 190.
    ASSERT_EQ(rules->Payments().size(), 2u);
    ASSERT_EQ(rules->Charges().size(), 3u);
    EXPECT_EQ(rules->TotalPayments(), m("125"));
    EXPECT_EQ(rules->TotalCharges(), m("190"));
    EXPECT_EQ(raised([&] { rules->SetCustomer(s("9999")); }), 6006);
    EXPECT_EQ(raised([&] { rules->SetCustomer(s("9902")); }), 6545);
    // A refused customer must not leave the rows of the customer before it on show, where they
    // could still be marked.
    EXPECT_TRUE(rules->Payments().empty());
}

TEST_F(Unapplied, EachMarkIsCheckedForItsSignAndTheBalance)
{
    const int un = row(rules->Payments(), "UA0001"), credit = row(rules->Payments(), "UA0002");
    const int inv = row(rules->Charges(), "UA0003");
    // The cases run in order on the same rows and build on one another. A credit's mark is typed
    // positive and stored negative, so "10" becomes -10, and the two refusals after it must still
    // find that -10. A null in the last column means the row must have no mark yet.
    const struct {
        bool paymentSide;
        int row;
        const char *typed;
        int refused;
        const char *stored;
    } cases[] = {{true, un, "-1", 6288, nullptr},      {true, un, "100.01", 6289, nullptr},
                 {true, un, "abc", 6087, nullptr},     {true, un, "100", 0, "100"},
                 {true, credit, "10", 0, "-10"},       {true, credit, "-5", 6288, "-10"},
                 {true, credit, "25.01", 6289, "-10"}, {false, inv, "-5", 6288, nullptr},
                 {false, inv, "60.01", 6289, nullptr}, {false, inv, "60", 0, "60"}};
    for (const auto &c : cases) {
        // The number is taken first and the table read afterwards, so each case checks both the
        // answer and that a refusal wrote nothing.
        const int number = raised([&] {
            if (c.paymentSide)
                rules->SetPaymentMark(c.row, QLatin1String(c.typed));
            else
                rules->SetChargeMark(c.row, QLatin1String(c.typed));
        });
        EXPECT_EQ(number, c.refused) << c.typed;
        const std::vector<TUnappliedRow> &list = c.paymentSide ? rules->Payments() : rules->Charges();
        // The reference comes from the list the case belongs to, since the same index means
        // another row on the other side.
        const QVariant v = stored(qPrintable(list[std::size_t(c.row)].reference));
        if (c.stored)
            EXPECT_EQ(db::Money::fromDouble(v.toDouble()), m(c.stored)) << c.typed;
        else
            EXPECT_TRUE(v.isNull()) << c.typed;
    }
    // The credit invoice's 10 counts positive beside the payment's 100.
    EXPECT_EQ(rules->AppliedPayments(), m("110"));
    // Only the last charge case was taken; the refused -5 and 60.01 must add nothing.
    EXPECT_EQ(rules->AppliedCharges(), m("60"));
}

TEST_F(Unapplied, PostIsOnOnlyWhileBothSidesAreEqualAndDated)
{
    // 100 stands against 60 here, so a date alone does not turn Post on.
    rules->SetPaymentMark(row(rules->Payments(), "UA0001"), s("100"));
    rules->SetChargeMark(row(rules->Charges(), "UA0003"), s("60"));
    EXPECT_FALSE(rules->CanPost(s("01/01/2026")));
    // Two charges together make 60 + 30 = 90, still 10 short.
    rules->SetChargeMark(row(rules->Charges(), "UA0005"), s("30"));
    EXPECT_FALSE(rules->CanPost(s("01/01/2026"))) << "100 against 90";
    // An empty text takes the mark away again. Without that the next line would make 60 + 30 + 40
    // = 130 and not the 100 needed.
    rules->SetChargeMark(row(rules->Charges(), "UA0005"), QString());
    rules->SetChargeMark(row(rules->Charges(), "UA0004"), s("40"));
    EXPECT_TRUE(rules->CanPost(s("01/01/2026")));
    // The sides are still equal at 100, so it is the date of blanks alone that keeps Post off.
    EXPECT_FALSE(rules->CanPost(s("  ")));
}

TEST_F(Unapplied, AQuickFillMarksWhatIsLeftAndNothingWhenNothingIs)
{
    // No charge is marked yet, and the payment still takes its whole balance: this fill comes
    // first and gives the charges something to use up.
    rules->FillPayment(row(rules->Payments(), "UA0001"));
    EXPECT_EQ(rules->AppliedPayments(), m("100"));
    // The charge's 90 fits within the 100 applied, so it is filled whole and 10 remains.
    rules->FillCharge(row(rules->Charges(), "UA0005"));
    EXPECT_EQ(db::Money::fromDouble(stored("UA0005").toDouble()), m("90"));
    // 60 is open but only 100 - 90 = 10 is left to spread.
    rules->FillCharge(row(rules->Charges(), "UA0003"));
    EXPECT_EQ(db::Money::fromDouble(stored("UA0003").toDouble()), m("10")) << "only the remainder";
    // With 100 against 100 the fill has to leave the column NULL and not store a zero mark.
    rules->FillCharge(row(rules->Charges(), "UA0004"));
    EXPECT_TRUE(stored("UA0004").isNull()) << "nothing left: nothing marked";
    EXPECT_EQ(rules->AppliedCharges(), m("100"));
}

TEST_F(Unapplied, ADateMustLieInAnOpenPeriodOtherThanAThirteenth)
{
    EXPECT_EQ(raised([&] { rules->CheckDate(s("not a date")); }), 6023);
    // This refusal has a text and no message number, which the helper reports as -1.
    EXPECT_EQ(raised([&] { rules->CheckDate(QDate(1990, 1, 1).toString(db::shortDateFormat())); }), -1);
    // A date only a thirteenth period holds counts as having none.
    con().execute(s("INSERT INTO PERIODS (PERIOD, START, [END], CLOSED) VALUES ('9113', :D, :D, 'N')"),
                  {{s("D"), QDate(1991, 6, 1)}});
    // Caught here by hand, because the refusals for a missing and for a closed period both come
    // out as -1 and only their texts tell them apart.
    try {
        rules->CheckDate(QDate(1991, 6, 1).toString(db::shortDateFormat()));
        ADD_FAILURE() << "a thirteenth period was taken";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), s("There are no Accounting Periods set up for this date."));
    }
    // The same date in an ordinary period that is closed.
    con().execute(s("INSERT INTO PERIODS (PERIOD, START, [END], CLOSED) VALUES ('9106', :D, :D, 'Y')"),
                  {{s("D"), QDate(1991, 6, 1)}});
    // The date now lies in both 9113 and 9106. The ordinary period has to decide, so the text
    // changes from no period to a closed one.
    try {
        rules->CheckDate(QDate(1991, 6, 1).toString(db::shortDateFormat()));
        ADD_FAILURE() << "a closed period was taken";
    } catch (const EZarnException &e) {
        EXPECT_TRUE(e.message().startsWith(s("This date is for a Closed Accounting Period."))) << e.message().toStdString();
    }
    // Relies on the demo shop having an open period for the current day.
    EXPECT_EQ(raised([&] { rules->CheckDate(QDate::currentDate().toString(db::shortDateFormat())); }), 0);
}

TEST_F(Unapplied, OnlyAPaymentOnAccountTakesAnInvoiceNumber)
{
    const int un = row(rules->Payments(), "UA0001"), credit = row(rules->Payments(), "UA0002");
    // The second argument ends up in INVNO and the third in OEDT, both checked in the table below.
    EXPECT_TRUE(rules->SetPaymentInvoice(un, s("     003"), s("I")));
    EXPECT_EQ(con().scalar(s("SELECT INVNO FROM AR WHERE REFERENCE = 'UA0001'")).toString(), s("     003"));
    EXPECT_EQ(con().scalar(s("SELECT OEDT FROM AR WHERE REFERENCE = 'UA0001'")).toString(), s("I"));
    // A credit is turned down by the return value and not by an exception, and keeps the number it
    // was inserted with.
    EXPECT_FALSE(rules->SetPaymentInvoice(credit, s("     009"), s("I")));
    EXPECT_EQ(con().scalar(s("SELECT INVNO FROM AR WHERE REFERENCE = 'UA0002'")).toString(), s("     002"));
    // An empty number is stored as NULL and not as an empty string.
    EXPECT_TRUE(rules->SetPaymentInvoice(un, QString(), QString()));
    EXPECT_TRUE(con().scalar(s("SELECT INVNO FROM AR WHERE REFERENCE = 'UA0001'")).isNull());
}

// A screen reader names the customer box and both grids.
TEST_F(Unapplied, TheCustomerBoxAndBothGridsAreNamed)
{
    TfrmUnapplied dlg(*dm);
    dlg.show();
    // The fit check reports other kinds of fault too; only a control without a name fails this
    // test.
    for (const ui::FitFault &f : ui::fitFaults(dlg))
        EXPECT_NE(f.kind, QStringLiteral("unnamed")) << qPrintable(f.line());
    EXPECT_EQ(dlg.findChild<QTableWidget *>(s("dbgUnapplied"))->accessibleName(), s("Payments and Credits"));
    EXPECT_EQ(dlg.findChild<QTableWidget *>(s("dbgCharges"))->accessibleName(), s("Invoices"));
    EXPECT_FALSE(dlg.findChild<QLineEdit *>(s("medID"))->accessibleName().isEmpty());
}

// Pick is on while the customer or the date edit has the focus; the
// invoice-number menu only on a payment on account.
TEST_F(Unapplied, PickFollowsTheFocusAndTheInvoiceNumberMenuOnlyAPaymentOnAccount)
{
    TfrmUnapplied dlg(*dm);
    dlg.show();
    // Focus checks mean nothing in a window that is not active, so the test stops here if it does
    // not become so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto *id = dlg.findChild<QLineEdit *>(s("medID"));
    id->setText(s("9901"));
    // Setting the text from code does not emit the edit's leaving signal, so the handler that
    // loads the customer is called directly.
    dlg.medIDExit();
    auto *pick = dlg.findChild<QPushButton *>(s("bbnPick"));
    auto *payments = dlg.findChild<QTableWidget *>(s("dbgUnapplied"));
    payments->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(pick->isEnabled());
    for (const char *edit : {"medID", "edDate"}) {
        dlg.findChild<QLineEdit *>(QLatin1String(edit))->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(pick->isEnabled()) << edit;
    }
    auto *change = payments->findChild<QAction *>(s("mniChangeInvNo"));
    ASSERT_TRUE(change);
    // The two rows cover both answers: on for the UN row, off for the credit.
    for (int r = 0; r < payments->rowCount(); ++r) {
        payments->setCurrentCell(r, 4);
        EXPECT_EQ(change->isEnabled(), dlg.Rules().Payments()[std::size_t(r)].type == s("UN")) << r;
    }
}

// Enter in an edit moves on as Tab does and leaving it checks it: a refused
// customer or date takes the focus back with its text selected, a known one
// lets it go; a double-click in either edit opens its pick.
TEST_F(Unapplied, EnterInAnEditMovesOnARefusalTakesTheFocusBackAndADoubleClickPicks)
{
    TfrmUnapplied dlg(*dm);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto *id = dlg.findChild<QLineEdit *>(s("medID"));
    auto *date = dlg.findChild<QLineEdit *>(s("edDate"));
    // Selecting everything first makes the typed text replace what the edit holds, and Return then
    // sets off the check that leaving the edit makes.
    const auto typeInto = [](QLineEdit *edit, const char *text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(text));
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    };
    // The case table keeps plain pointers into these strings, so they must be named locals that
    // outlive the loop.
    const std::string before = QDate(1990, 1, 1).toString(db::shortDateFormat()).toStdString(),
                      today = QDate::currentDate().toString(db::shortDateFormat()).toStdString();
    // The order matters: the refused customers come first and 9901 last, so the date cases and the
    // checks after the loop run with a known customer loaded.
    const struct {
        QLineEdit *edit;
        const char *typed;
        int refused; // 0: taken; -1: a text of its own
    } cases[] = {{id, "9999", 6006},         {id, "9902", 6545},          {id, "9901", 0},
                 {date, "not a date", 6023}, {date, before.c_str(), -1}, {date, today.c_str(), 0}};
    for (const auto &c : cases) {
        const std::string what = c.typed;
        // One answer is scripted for a refusal and none for a taken entry, so the records show
        // whether a message came up.
        ui::ScopedScriptedPrompter p(c.refused ? QStringList{s("ok")} : QStringList{});
        typeInto(c.edit, c.typed);
        if (c.refused) {
            ASSERT_EQ(p->records().size(), 1) << what;
            EXPECT_EQ(p->records()[0].number, c.refused) << what;
            EXPECT_EQ(dlg.focusWidget(), c.edit) << what;
            // The refused text stays in the edit and is wholly selected, so the next key replaces
            // it.
            EXPECT_EQ(c.edit->selectedText(), c.edit->text()) << what;
            EXPECT_EQ(c.edit->text(), QLatin1String(c.typed)) << what;
        } else {
            EXPECT_TRUE(p->records().isEmpty()) << what;
            EXPECT_NE(dlg.focusWidget(), c.edit) << what;
        }
    }
    EXPECT_EQ(dlg.Rules().Customer(), s("  9901"));
    EXPECT_EQ(dlg.findChild<QTableWidget *>(s("dbgUnapplied"))->rowCount(), 2);

    // A double-click picks: the customer from the list, the date from the calendar.
    {
        ui::ScopedScriptedPrompter p({s("pick 1006")});
        QTest::mouseDClick(id, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(p->remaining(), 0) << "the customer pick was opened";
        // The edit shows the ID without padding while the rules hold it padded to six characters.
        EXPECT_EQ(id->text(), s("1006"));
        EXPECT_EQ(dlg.Rules().Customer(), s("  1006"));
        EXPECT_NE(dlg.focusWidget(), id) << "a picked customer moves the focus on";
    }
    {
        ui::ScopedScriptedPrompter p({s("date 2026-03-04")});
        QTest::mouseDClick(date, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(p->remaining(), 0) << "the calendar was opened";
        EXPECT_EQ(date->text(), QDate(2026, 3, 4).toString(db::shortDateFormat()));
    }
}

// A mark is typed as a clerk types it: a key opens the amount cell, Enter
// stores the mark and moves on to the next control, F5 opens the calculator
// on the cell and its result is the mark, Esc drops what is being typed and
// leaves the stored mark; a grid stays on its amount column.
TEST_F(Unapplied, AMarkIsTypedEnteredCalculatedAndEscapedInItsGrid)
{
    TfrmUnapplied dlg(*dm);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.findChild<QLineEdit *>(s("medID"))->setText(s("9901"));
    dlg.medIDExit();
    auto *payments = dlg.findChild<QTableWidget *>(s("dbgUnapplied"));
    auto *charges = dlg.findChild<QTableWidget *>(s("dbgCharges"));
    const int un = row(dlg.Rules().Payments(), "UA0001"), inv = row(dlg.Rules().Charges(), "UA0003");
    payments->setFocus();
    // Column 1 is asked for on purpose; the grid has to move the cell to column 4.
    payments->setCurrentCell(un, 1);
    EXPECT_EQ(payments->currentColumn(), 4) << "the grid stays on its amount column";
    // One script serves the whole test. It starts empty and gets its answers just before each step
    // that opens a prompt.
    ui::ScopedScriptedPrompter script(QStringList{});

    typeKeys(dlg, s("60"));
    press(dlg, Qt::Key_Return);
    EXPECT_EQ(payments->currentRow(), un) << "Enter keeps the grid's line";
    EXPECT_EQ(db::Money::fromDouble(stored("UA0001").toDouble()), m("60"));
    // Both tests are needed: the focus may sit on the grid itself or on a cell editor inside it.
    EXPECT_FALSE(payments->isAncestorOf(dlg.focusWidget()) || dlg.focusWidget() == payments)
        << "Enter moves on to the next control";

    // F5 on the mark: 60 halved by the calculator.
    payments->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(payments->currentRow(), un) << "the grid keeps its line when the focus comes back";
    EXPECT_EQ(payments->currentColumn(), 4);
    // The calculator starts from the cell's 60, so dividing by 2 gives 30, and btnPut hands that
    // back as the mark.
    script->addAnswers({s("do btnDivide"), s("do btn2"), s("do btnEquals"), s("do btnPut")});
    press(dlg, Qt::Key_F5);
    EXPECT_EQ(script->remaining(), 0) << "the calculator was opened";
    EXPECT_EQ(db::Money::fromDouble(stored("UA0001").toDouble()), m("30"));
    QApplication::processEvents();
    EXPECT_EQ(payments->item(un, 4)->text(), s("30.00"));

    // Esc drops what is typed; the stored mark stays.
    payments->setFocus();
    // 99 is within the balance of 100 and would have been accepted, so a stored 30 proves that Esc
    // dropped it.
    typeKeys(dlg, s("99"));
    press(dlg, Qt::Key_Escape);
    EXPECT_EQ(db::Money::fromDouble(stored("UA0001").toDouble()), m("30"));
    EXPECT_EQ(payments->item(un, 4)->text(), s("30.00"));
    EXPECT_TRUE(dlg.isVisible()) << "Esc in the cell closes only the cell";

    // The invoice side takes its mark the same way; a refused one keeps the typing and says why.
    charges->setFocus();
    charges->setCurrentCell(inv, 4);
    // The answer closes the refusal that 61 brings up against a balance of 60.
    script->addAnswers({s("ok")});
    typeKeys(dlg, s("61"));
    press(dlg, Qt::Key_Return);
    ASSERT_FALSE(script->records().isEmpty());
    EXPECT_EQ(script->records().back().number, 6289);
    EXPECT_TRUE(stored("UA0003").isNull());
    // The refused 61 is still in the open editor; without this Esc the next keys would be added to
    // it.
    press(dlg, Qt::Key_Escape);
    typeKeys(dlg, s("30"));
    press(dlg, Qt::Key_Return);
    EXPECT_EQ(db::Money::fromDouble(stored("UA0003").toDouble()), m("30"));
    EXPECT_EQ(dlg.findChild<QLabel *>(s("dbgChargesApplied"))->text(), s("30.00"));
}

// Closing with marks that do not balance asks 10048; No keeps them stored.
TEST_F(Unapplied, ClosingUnbalancedAsksTheResetAndNoKeepsTheMarks)
{
    TfrmUnapplied dlg(*dm);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto *id = dlg.findChild<QLineEdit *>(s("medID"));
    id->setText(s("9901"));
    dlg.medIDExit();
    auto *payments = dlg.findChild<QTableWidget *>(s("dbgUnapplied"));
    ASSERT_EQ(payments->rowCount(), 2);
    payments->setFocus();
    payments->setCurrentCell(row(dlg.Rules().Payments(), "UA0001"), 4);
    typeKeys(dlg, s("100"));
    press(dlg, Qt::Key_Return);
    // Once a mark is stored the customer can no longer be changed, and with 100 against 0 there is
    // nothing to post.
    EXPECT_FALSE(id->isEnabled());
    EXPECT_FALSE(dlg.findChild<QPushButton *>(s("bbnPost"))->isEnabled());
    {
        // Just one question may come up, and the answer refuses the reset.
        ui::ScopedScriptedPrompter p({s("no")});
        dlg.accept();
        ASSERT_EQ(p->records().size(), 1);
        EXPECT_EQ(p->records()[0].number, 10048);
    }
    EXPECT_EQ(db::Money::fromDouble(stored("UA0001").toDouble()), m("100"));
}

} // namespace
} // namespace zarn::ar
