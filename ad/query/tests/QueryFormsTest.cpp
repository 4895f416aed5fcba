// The set-up form, its bracket partner and the table choice as a user works
// them: the boxes check what is typed, the brackets follow the conditions.
#include "QueryFixture.h"

#include "zarn/db/Query.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using namespace zarn;
using namespace zarn::ad;
using zarn::querytest::s;

namespace {

class SQForms : public querytest::QueryFixture {
protected:
    // The form works on the fixture's connection. Held by a local of the test body, it is
    // destroyed before the fixture and its data module.
    std::unique_ptr<TfrmSQMain> setup(const char *table)
    {
        auto f = std::make_unique<TfrmSQMain>(dm->MainCon(), s(table));
        f->show();
        return f;
    }
    // Goes through the list and the button as a user would. The match is exact because field names
    // can be part of one another. A failed ASSERT leaves just this helper, and the test that
    // called it goes on.
    static void add(TfrmSQMain &f, const char *field)
    {
        const auto found = f.lbAvailable->findItems(s(field), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << field;
        f.lbAvailable->setCurrentItem(found.first());
        ASSERT_TRUE(f.bbnAdd->isEnabled());
        f.bbnAdd->click();
    }
    static QStringList searching(const TfrmSQMain &f)
    {
        QStringList out;
        for (int i = 0; i < f.lbSearching->count(); ++i)
            out << f.lbSearching->item(i)->text();
        return out;
    }
    // The brackets as the conditions stand: "(A B) C".
    static QString shape(TfrmSQMain &f)
    {
        // Read from the form's conditions and not from its layout box, so that a fault in the
        // display cannot hide one in the list.
        QString out;
        for (int i = 0; i < f.Conditions().Count(); ++i) {
            const TSQCondition &c = f.Conditions().At(i);
            out += QString(c.Prop.OpenBrackets, QLatin1Char('(')) + c.Field +
                   QString(c.Prop.CloseBrackets, QLatin1Char(')')) + QLatin1Char(' ');
        }
        return out.trimmed();
    }
};

TEST_F(SQForms, TheTableChoiceListsNoSecretTablesAndRefusesANameItDoesNotList)
{
    TfrmSQTable t;
    EXPECT_GE(t.cbTables->findText(s("CUST")), 0);
    for (const char *secret : {"NAMES", "LOGONTICKETS", "LOGONFAILS"})
        EXPECT_EQ(t.cbTables->findText(s(secret), Qt::MatchFixedString), -1) << secret;
    // With nothing chosen or typed there is no table to confirm.
    EXPECT_FALSE(t.bbnOK->isEnabled());
    ui::ScopedScriptedPrompter p({"ok"});
    // The box can be typed in, so a name that the list leaves out still gets this far. Any text
    // enables OK; the refusal comes at the click.
    t.cbTables->setEditText(s("NAMES"));
    ASSERT_TRUE(t.bbnOK->isEnabled());
    t.bbnOK->click();
    EXPECT_EQ(querytest::QueryFixture::numbers(*p), QList<int>{6132});
    // The refusal must also keep the dialog from closing as accepted, or its caller would go on
    // with the table.
    EXPECT_NE(t.result(), int(QDialog::Accepted));
    // Nor does the set-up form take such a table.
    try {
        TfrmSQMain f(dm->MainCon(), s("NAMES"));
        ADD_FAILURE() << "made";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6132);
    }
}

TEST_F(SQForms, OkWithAnIncompleteConditionSays6135AndRunsNothing)
{
    auto f = setup("CUST");
    EXPECT_TRUE(f->lbAvailable->findItems(s("NOTES"), Qt::MatchExactly).isEmpty()); // a memo
    add(*f, "COMPANY");
    // Adding moves a field: it appears among the chosen and is gone from those available.
    EXPECT_EQ(searching(*f), QStringList{s("COMPANY")});
    EXPECT_TRUE(f->lbAvailable->findItems(s("COMPANY"), Qt::MatchExactly).isEmpty());
    {
        ui::ScopedScriptedPrompter p({"ok"});
        f->ShowTableOptions();
    }
    // The grid gets a column before OK is pressed, so that missing columns cannot be the reason
    // for the refusal.
    f->TableOptions()->lbAvailable->setCurrentRow(0);
    f->TableOptions()->bbnAdd->click();
    // The prompter above ended with its block, so this one records just what OK says.
    ui::ScopedScriptedPrompter p({"ok"});
    f->bbnOK->click();
    EXPECT_EQ(querytest::QueryFixture::numbers(*p), QList<int>{6135});
    // The refusal must come before the query is opened and before a statement is recorded.
    EXPECT_FALSE(f->Query().isActive());
    EXPECT_TRUE(f->LastStatement().isEmpty());
}

TEST_F(SQForms, ChoosingAnotherConditionWhileOneIsIncompleteSays6098AndKeepsIt)
{
    auto f = setup("CUST");
    add(*f, "COMPANY");
    add(*f, "CITY");
    f->lbSearching->setCurrentRow(0);
    EXPECT_EQ(f->CurrentIndex(), 0);
    // The group of boxes follows the type of the field: a string shows gbString and hides
    // gbNumber.
    EXPECT_FALSE(f->gbString->isHidden());
    EXPECT_TRUE(f->gbNumber->isHidden());
    ui::ScopedScriptedPrompter p({"ok"});
    f->lbSearching->setCurrentRow(1);
    // By the time the form refuses, the list has already moved its own selection. Both the form's
    // index and the list's row must be back at 0, or the boxes would edit one condition while the
    // list marks another.
    EXPECT_EQ(f->CurrentIndex(), 0);
    EXPECT_EQ(f->lbSearching->currentRow(), 0);
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records().first().number, 6098);
    EXPECT_TRUE(p->records().first().text.contains(LoadZarnResString(217))) << qPrintable(p->records().first().text);
    // Its value typed, the other condition may be chosen.
    f->edString->setText(s("tile"));
    // setText just fills the box. LeaveValueBox checks the text and stores it in the condition,
    // and that is what lets the selection move on.
    EXPECT_TRUE(f->LeaveValueBox(f->edString));
    f->lbSearching->setCurrentRow(1);
    EXPECT_EQ(f->CurrentIndex(), 1);
    EXPECT_EQ(f->Conditions().At(0).Prop.Value1, s("tile"));
}

TEST_F(SQForms, EachValueBoxRefusesWhatIsNoValueOfItsKind)
{
    db::setShortDateFormat(s("dd/MM/yyyy"));
    struct Case {
        const char *table, *field;
        // A pointer to member lets a row name its box before the form exists; each row gets a form
        // of its own.
        QLineEdit *TfrmSQMain::*box;
        const char *typed;
        int refusal; // 0: taken
        const char *shows;
    };
    // Text that is no value gets the number of its kind: 6097 for numbers, 6023 for dates such as
    // 31 February, 6136 for times such as 25:00. An empty box gets 6098. A number that is taken is
    // padded on the left, while a date or time stays as typed.
    const std::vector<Case> cases = {
        {"CustBal", "BALANCE", &TfrmSQMain::edNum1, "abc", 6097, "abc"},
        {"CustBal", "BALANCE", &TfrmSQMain::edNum1, "", 6098, ""},
        {"CustBal", "BALANCE", &TfrmSQMain::edNum1, "12", 0, "              12"},
        {"OE", "DATE", &TfrmSQMain::edDate1, "31/02/2026", 6023, "31/02/2026"},
        {"OE", "DATE", &TfrmSQMain::edDate1, "05/03/2026", 0, "05/03/2026"},
        {"OverrideLog", "LogTime", &TfrmSQMain::edTime1, "25:00", 6136, "25:00"},
        {"OverrideLog", "LogTime", &TfrmSQMain::edTime1, "9:30", 0, "9:30"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        auto f = setup(c.table);
        add(*f, c.field);
        f->lbSearching->setCurrentRow(0);
        // unique_ptr has no ->* operator, so the form is dereferenced first.
        QLineEdit *box = (*f).*(c.box);
        // If the box is hidden, the field has been given the wrong group and the rest of the row
        // would test nothing.
        ASSERT_FALSE(box->isHidden());
        box->setText(s(c.typed));
        ui::ScopedScriptedPrompter p({"ok"});
        EXPECT_EQ(f->LeaveValueBox(box), c.refusal == 0);
        // For a value that is taken the list must be empty, and the scripted answer is left
        // unused.
        EXPECT_EQ(querytest::QueryFixture::numbers(*p), c.refusal ? QList<int>{c.refusal} : QList<int>{});
        if (c.refusal == 6023) {
            EXPECT_TRUE(p->records().first().text.contains(s("DD/MM/YYYY")));
        }
        if (c.refusal == 6136) {
            EXPECT_TRUE(p->records().first().text.contains(s("HH:MM")));
        }
        // After 6098 the box's text is not compared, so the last column of that row has no part in
        // the result.
        if (c.refusal != 6098) {
            EXPECT_EQ(box->text(), s(c.shows));
        }
        // The condition stores the padded text, the same as the box shows.
        if (!c.refusal && s(c.field) == s("BALANCE")) {
            EXPECT_EQ(f->Conditions().At(0).Prop.Value1, s("              12"));
        }
    }
}

TEST_F(SQForms, ADateAndTimeConditionTakesItsValueOnceBothBoxesHoldOne)
{
    db::setShortDateFormat(s("dd/MM/yyyy"));
    auto f = setup("OverrideLog");
    add(*f, "LogTime");
    f->lbSearching->setCurrentRow(0);
    // A date with a time uses the date group under another title. The boxes start with the format
    // written in them as a hint, and that hint does not count as a value.
    EXPECT_EQ(f->gbDate->title(), s("Date Time"));
    EXPECT_EQ(f->edDate1->text(), s("DD/MM/YYYY"));
    EXPECT_EQ(f->edTime1->text(), s("HH:MM"));
    f->edDate1->setText(s("05/03/2026"));
    EXPECT_TRUE(f->LeaveValueBox(f->edDate1));
    // The date is accepted on its own, but the condition stays empty until the time is there too.
    // Half a value stored here would pass for a complete condition.
    EXPECT_TRUE(f->Conditions().At(0).Prop.Value1.isEmpty());
    f->edTime1->setText(s("14:07"));
    EXPECT_TRUE(f->LeaveValueBox(f->edTime1));
    // The two parts are joined by one blank, the form in which the builder reads a date and time.
    EXPECT_EQ(f->Conditions().At(0).Prop.Value1, s("05/03/2026 14:07"));
    // The radio buttons are indexed by the comparison itself. BETWEEN brings up the second date
    // and its time.
    f->rbDate[sqBetween]->click();
    EXPECT_FALSE(f->edDate2->isHidden());
    EXPECT_FALSE(f->edTime2->isHidden());
    f->rbDate[sqNumberEmpty]->click();
    EXPECT_TRUE(f->edDate1->isHidden());
    // Built from the form's own conditions: the value entered earlier leaves no trace once the
    // comparison is with empty.
    EXPECT_EQ(BuildSQStatement(f->TableName(), f->Conditions()).Text,
              s("SELECT * FROM OverrideLog WHERE  OverrideLog.[LogTime]  IS NULL"));
}

TEST_F(SQForms, BracketsAreOfferedFromThreeConditionsAndFollowRemovalButNotMoves)
{
    auto f = setup("CUST");
    add(*f, "ID");
    add(*f, "COMPANY");
    f->lbSearching->setCurrentRow(0);
    // ID needs a value before the selection may leave it; without one the later row changes would
    // be refused with 6098. COMPANY and CITY get theirs below for the same reason.
    f->edString->setText(s("1"));
    ASSERT_TRUE(f->LeaveValueBox(f->edString));
    EXPECT_TRUE(f->bbnAddBracket->isHidden()); // two conditions
    add(*f, "CITY");
    add(*f, "STATE");
    f->lbSearching->setCurrentRow(0);
    EXPECT_FALSE(f->bbnAddBracket->isHidden());
    EXPECT_TRUE(f->bbnRemoveBracket->isHidden());
    {
        // The script picks the partner in the window that the button brings up. Nothing remaining
        // in it proves that the window came and took the answer.
        ui::ScopedScriptedPrompter p({"pick CITY"});
        f->bbnAddBracket->click();
        EXPECT_EQ(p->remaining(), 0);
    }
    EXPECT_EQ(shape(*f), s("(ID COMPANY CITY) STATE"));
    EXPECT_FALSE(f->bbnRemoveBracket->isHidden());
    EXPECT_TRUE(f->mmLayout->toPlainText().startsWith(s("(") + LoadZarnResString(8130) + s("1")))
        << qPrintable(f->mmLayout->toPlainText());
    {
        // The partner offered: the later conditions that open none.
        ui::ScopedScriptedPrompter p({"cancel"});
        // COMPANY lies inside the first pair and may still open one of its own, as four conditions
        // allow two. Cancelling the choice must leave the brackets as they were.
        f->lbSearching->setCurrentRow(1);
        f->edString->setText(s("x"));
        ASSERT_TRUE(f->LeaveValueBox(f->edString));
        ASSERT_FALSE(f->bbnAddBracket->isHidden());
        f->bbnAddBracket->click();
        EXPECT_EQ(shape(*f), s("(ID COMPANY CITY) STATE"));
    }
    // Three conditions allow one pair at most; four allow two.
    EXPECT_EQ(f->Conditions().MaxBracketPairs(), 2);
    // Up and Down move conditions through the brackets.
    f->lbSearching->setCurrentRow(2);
    f->edString->setText(s("y"));
    ASSERT_TRUE(f->LeaveValueBox(f->edString));
    // CITY changes places with STATE, but the closing bracket stays at the third place, so STATE
    // now ends the pair. The selection goes with the moved condition to index 3.
    f->bbnDown->click();
    EXPECT_EQ(shape(*f), s("(ID COMPANY STATE) CITY"));
    EXPECT_EQ(f->CurrentIndex(), 3);
    f->bbnUp->click();
    EXPECT_EQ(shape(*f), s("(ID COMPANY CITY) STATE"));
    // Removing the condition that closes the bracket takes its partner.
    f->lbSearching->setCurrentRow(2);
    // CITY closes the pair at this point, so ID loses its opening bracket too. Afterwards no
    // condition is chosen, the value boxes hide, and the field can be chosen again.
    f->bbnRemove->click();
    EXPECT_EQ(shape(*f), s("ID COMPANY STATE"));
    EXPECT_EQ(f->Conditions().BracketPairs(), 0);
    EXPECT_EQ(f->CurrentIndex(), -1);
    EXPECT_TRUE(f->gbString->isHidden());
    EXPECT_EQ(f->lbAvailable->findItems(s("CITY"), Qt::MatchExactly).size(), 1);
}

} // namespace

namespace {

// These tests need the real focus: keys and focus changes reach the form through Qt's events,
// where the tests above call LeaveValueBox themselves.
class SQFocus : public querytest::QueryFixture {
protected:
    // The query window shown and active, a BALANCE condition chosen and its
    // first number box holding the focus.
    static void focusFirstNumber(TfrmSQMain &f)
    {
        f.show();
        f.activateWindow();
        // The application's focus widget is the one in its active window, so without this the
        // focus checks would not see the box.
        QApplication::setActiveWindow(&f);
        f.lbAvailable->setCurrentItem(f.lbAvailable->findItems(s("BALANCE"), Qt::MatchExactly).first());
        f.bbnAdd->click();
        f.lbSearching->setCurrentRow(0);
        f.edNum1->setFocus();
        // Lets the pending activation and focus events arrive before a test starts to type.
        QCoreApplication::processEvents();
    }
};

TEST_F(SQFocus, ANumberBoxTakesOnlyDigitsTypedAndLeftForOkWithPastedTextSays6097Once)
{
    TfrmSQMain f(dm->MainCon(), s("CustBal"));
    focusFirstNumber(f);
    // Keys that cannot belong to the number are dropped one by one: of 1a2-.5 the letter and the
    // minus go, which leaves 12.5.
    QTest::keyClicks(f.edNum1, s("1a2-.5"));
    EXPECT_EQ(f.edNum1->text(), s("12.5"));
    // setText does not pass through the key filter, so the check on leaving has to catch this
    // text.
    f.edNum1->setText(s("abc")); // pasted
    {
        ui::ScopedScriptedPrompter p({"ok"});
        // Two things could raise the message here, the box losing the focus and the click on OK.
        // The user must see it once, so the list below holds a single 6097.
        f.bbnOK->setFocus();
        QCoreApplication::processEvents();
        f.bbnOK->click();
        EXPECT_EQ(querytest::QueryFixture::numbers(*p), QList<int>{6097});
    }
    // The refusal sends the focus back with the text selected, so that the next key typed replaces
    // it.
    EXPECT_EQ(QApplication::focusWidget(), f.edNum1);
    EXPECT_EQ(f.edNum1->selectedText(), s("abc"));
    EXPECT_FALSE(f.Query().isActive());
}

// Another window taking the focus leaves a box's unfinished text as it is and
// says nothing: the check comes when the focus moves on inside the window.
TEST_F(SQFocus, AnotherWindowTakingTheFocusChecksNothing)
{
    TfrmSQMain f(dm->MainCon(), s("CustBal"));
    focusFirstNumber(f);
    ASSERT_EQ(QApplication::focusWidget(), f.edNum1);
    f.edNum1->setText(s("abc"));
    ui::ScopedScriptedPrompter p({s("ok")});
    // A line edit without a parent is a window of its own, which makes this a change of window and
    // not a move inside the form.
    QLineEdit other;
    other.show();
    QApplication::setActiveWindow(&other);
    other.setFocus();
    QCoreApplication::processEvents();
    // The focus must really have gone, or the silence checked next would prove nothing.
    ASSERT_NE(QApplication::focusWidget(), f.edNum1);
    EXPECT_TRUE(querytest::QueryFixture::numbers(*p).isEmpty());
    EXPECT_EQ(f.edNum1->text(), s("abc"));
}

} // namespace
