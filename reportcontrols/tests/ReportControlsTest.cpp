// The date, choice and button controls of report dialogs, and the database
// "all" list box with its pick dialog, on the demonstration shop.
#include "ReportShop.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::reportcontrols;
using QD = TKvoRptQuickDateTypes;

namespace {

QStringList endChoices(const TKvoRptQuickDate &q)
{
    QStringList out;
    for (int i = 0; i < q.cbEnd->count(); ++i)
        out << q.cbEnd->itemText(i);
    return out;
}

// The text of the exception `work` raises; empty when none.
QString raised(const std::function<void()> &work)
{
    // Only EZarnException is caught, so any other exception leaves this helper and fails the
    // calling test. An EZarnException with an empty message would look the same as no exception.
    try {
        work();
    } catch (const EZarnException &e) {
        return e.message();
    }
    return {};
}

// The all-edit types through its field's edit mask: a character the mask
// does not take is dropped, and the field receives the edit's text.
class AllEditMask : public test::ReportShop {
protected:
    // The all-edit on the parameters' COMPANY, shown with its field's mask.
    bool showWith(const QString &mask)
    {
        q = paramTable();
        (*q)[QStringLiteral("COMPANY")].editMask = mask;
        all.SetDataSource(q.get());
        all.SetEditData(QStringLiteral("COMPANY"));
        all.SetAllChecked(false);
        all.show();
        all.activateWindow();
        // Keyboard focus needs an active window, and both tests set the focus and type. When
        // activation times out this returns false and the caller's ASSERT_TRUE ends the test
        // there.
        return QTest::qWaitForWindowActive(&all);
    }
    // Members are destroyed in reverse order of declaration, so this one has to stay above the
    // control.
    std::unique_ptr<db::Query> q; // outlives the control bound to it
    TKvoRptAllEdit all;
};

TEST_F(AllEditMask, ACharacterTheFieldsMaskRefusesIsDropped)
{
    ASSERT_TRUE(showWith(QStringLiteral("999999;0; ")));
    all.edValue->setFocus();
    all.edValue->selectAll();
    // The x is dropped and the digits close up: 1234 takes the first four of six places, and the
    // edit shows two blanks for the rest. The field is compared trimmed, so its padding is not
    // fixed here, but the option line must end right after the 4.
    QTest::keyClicks(all.edValue, QStringLiteral("12x34"));
    EXPECT_EQ(all.edValue->text(), QStringLiteral("1234  "));
    all.CommitEdit();
    EXPECT_EQ((*q)[QStringLiteral("COMPANY")].asString().trimmed(), QStringLiteral("1234"));
    EXPECT_TRUE(all.GetFooterStr().endsWith(QStringLiteral(" : 1234"))) << qPrintable(all.GetFooterStr());
    q->cancel();
}

// Showing a value never rewrites it: one that fits the mask with an edit
// text of its own (" 9:30") and one that does not fit, each shown, focused
// and left with nothing typed.
TEST_F(AllEditMask, AValueShownAndLeftUntypedIsNotRewritten)
{
    ASSERT_TRUE(showWith(QStringLiteral("!90:00;1;_")));
    db::Field &company = (*q)[QStringLiteral("COMPANY")];
    const QString shopName = company.asString();
    // The first value fits the mask and is shown with a filler in front, "_9:30" for a stored
    // "9:30"; the shop's name does not fit and is shown as it is. In both cases the shown text may
    // differ from what a commit would write, so CommitEdit must tell an untouched edit from a
    // typed one.
    for (const auto &[stored, shown] : {std::pair{QStringLiteral("9:30"), QStringLiteral("_9:30")}, {shopName, shopName}}) {
        SCOPED_TRACE(stored.toStdString());
        q->edit();
        company.setText(stored);
        all.edValue->setFocus();
        EXPECT_EQ(all.edValue->text(), shown);
        all.CommitEdit();
        EXPECT_EQ(company.asString(), stored);
        EXPECT_EQ(all.edValue->text(), shown);
        // Drops the value set in this pass, so the next one starts again from the stored row.
        q->cancel();
    }
    // Typed, it is written as the mask gives it.
    all.edValue->setFocus();
    all.edValue->selectAll();
    QTest::keyClicks(all.edValue, QStringLiteral("9:45"));
    all.CommitEdit();
    // The same kind of time that stayed "9:30" when untouched gains a leading blank once typed,
    // because now the edit's masked text is written.
    EXPECT_EQ(company.asString(), QStringLiteral(" 9:45"));
    q->cancel();
}

} // namespace

// Drives both lists through a chain of choices and checks after each one the two stored types, the
// choices offered for the end and the end's shown text.
TEST(QuickDate, EndNeverComesBeforeStart)
{
    const QString som = QStringLiteral("Start of the Month"), cur = QStringLiteral("Current Date"),
                  eom = QStringLiteral("End of the Month");
    // Each step starts from the state the one before it left, so the order of the rows matters. In
    // the third, the end stands at End of the Month and Start of the Month is asked for; with the
    // start at Current Date the end becomes Current Date. In the fifth, the start moves back and
    // the end keeps End of the Month while its list grows from one choice to three.
    struct Step {
        bool start; // the start list, else the end list
        QD value;
        QD expectStart, expectEnd;
        QStringList offered;
    };
    // One user's way through the two lists, each choice checked as it goes.
    const Step steps[] = {
        {true, QD::qdCurrent, QD::qdCurrent, QD::qdCurrent, {cur, eom}},
        {false, QD::qdEnd, QD::qdCurrent, QD::qdEnd, {cur, eom}},
        {false, QD::qdStart, QD::qdCurrent, QD::qdCurrent, {cur, eom}},
        {true, QD::qdEnd, QD::qdEnd, QD::qdEnd, {eom}},
        {true, QD::qdStart, QD::qdStart, QD::qdEnd, {som, cur, eom}},
        {false, QD::qdStart, QD::qdStart, QD::qdStart, {som, cur, eom}},
    };
    TKvoRptQuickDate q;
    q.DisplayLabel = QStringLiteral("Period");
    EXPECT_EQ(q.GetFooterStr(), QStringLiteral("Period : Start of the Month To Current Date"));
    for (const Step &s : steps) {
        SCOPED_TRACE(QString("%1 %2").arg(s.start ? "start" : "end").arg(int(s.value)).toStdString());
        QComboBox *list = s.start ? q.cbStart : q.cbEnd;
        // A choice the list does not offer gives -1 and goes through the setter instead. That is
        // the third step's way: the end list then holds only Current Date and End of the Month, so
        // a user could not pick the earlier value, but code can still ask for it.
        const int index = list->findText(QuickDateText(s.value));
        if (index >= 0) {
            list->setCurrentIndex(index);
            // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the
            // test sends it itself.
            emit list->activated(index);
        } else {
            s.start ? q.SetStartDateType(s.value) : q.SetEndDateType(s.value);
        }
        EXPECT_EQ(q.StartDateType(), s.expectStart);
        EXPECT_EQ(q.EndDateType(), s.expectEnd);
        EXPECT_EQ(endChoices(q), s.offered);
        EXPECT_EQ(q.cbEnd->currentText(), QuickDateText(s.expectEnd));
    }
}

class DateRange : public test::ReportShop {};

TEST_F(DateRange, StoresTypedDatesAndRefusesOthers)
{
    // No SetEditFormat call follows, so the typed dates, the texts shown again and the error
    // message below all depend on this short date format.
    db::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    auto params = paramTable();
    TKvoRptDateRng range;
    // The three refusals run from no dataset, through an unknown field, to a field that holds no
    // date. The valid fields are bound afterwards on the same control, so a refusal must not leave
    // it unusable.
    EXPECT_EQ(raised([&] { range.SetStartFld(QStringLiteral("PDSTART")); }),
              QStringLiteral("Data Sourse must be set first."));
    range.SetDS(params.get());
    EXPECT_EQ(raised([&] { range.SetStartFld(QStringLiteral("Nope")); }), QStringLiteral("Field not found in Data Source"));
    EXPECT_EQ(raised([&] { range.SetStartFld(QStringLiteral("COMPANY")); }),
              QStringLiteral("Field is not a Date / DateTime Field"));
    range.SetStartFld(QStringLiteral("PDSTART"));
    range.SetEndFld(QStringLiteral("PDEND"));
    range.DisplayFormat = QStringLiteral("d MMM yyyy");

    // Setting the text does not store it; CommitEdit does, as leaving the edit would. "1/7/07" is
    // read day first with the year as 2007, and the edit is then rewritten in full as 01/07/2007.
    range.edStart->setText(QStringLiteral("1/7/07"));
    range.CommitEdit(TActiveDate::adStart);
    range.edEnd->setText(QStringLiteral("31/07/2007"));
    range.CommitEdit(TActiveDate::adEnd);
    EXPECT_EQ((*params)[QStringLiteral("PDSTART")].asDate(), QDate(2007, 7, 1));
    EXPECT_EQ(range.edStart->text(), QStringLiteral("01/07/2007"));
    // A range writes "to"; a quick date "To".
    EXPECT_EQ(range.GetFooterStr(), QStringLiteral("Date Range : 1 Jul 2007 to 31 Jul 2007"));

    // There is no month 13, so the commit raises and the field keeps the 31 July stored before.
    range.edEnd->setText(QStringLiteral("31/13/2007"));
    EXPECT_EQ(raised([&] { range.CommitEdit(TActiveDate::adEnd); }),
              QStringLiteral("Invalid Date. Please enter the date as dd/MM/yyyy"));
    EXPECT_EQ((*params)[QStringLiteral("PDEND")].asDate(), QDate(2007, 7, 31));

    // An empty edit is not an invalid date: it makes the field null without raising.
    range.edStart->clear();
    range.CommitEdit(TActiveDate::adStart);
    EXPECT_TRUE((*params)[QStringLiteral("PDSTART")].isNull());
    EXPECT_TRUE(range.edStart->text().isEmpty());

    // Pick does nothing while neither edit has the focus.
    int picks = 0;
    range.OnPick = [&](TKvoRptDateRng *, TActiveDate) { ++picks; };
    range.CallPick();
    EXPECT_EQ(picks, 0);
}

TEST(ChoiceControls, OptionLines)
{
    TKvoRptCheckGroup checks;
    checks.DisplayLabel = QStringLiteral("Documents");
    checks.SetItems({QStringLiteral("Quotes"), QStringLiteral("Orders"), QStringLiteral("Invoices")});
    EXPECT_EQ(checks.GetFooterStr(), QStringLiteral("Documents : No Options selected."));
    checks.CheckBox(0)->setChecked(true);
    checks.CheckBox(2)->setChecked(true);
    EXPECT_EQ(checks.GetFooterStr(), QStringLiteral("Documents : Quotes, Invoices"));
    // An index past the last box gives a null pointer rather than an exception, unlike GetKey of
    // TKvoRptValue at the end of this test.
    EXPECT_EQ(checks.CheckBox(3), nullptr);
    checks.SetItems({QStringLiteral("Quotes"), QStringLiteral("Orders")});
    // Setting the items again drops the ticks, even for an item of the same text in the same
    // place: Quotes was ticked before.
    EXPECT_FALSE(checks.CheckBox(0)->isChecked());

    TKvoRptRadioGroup radio;
    radio.DisplayLabel = QStringLiteral("Order");
    radio.SetItems({QStringLiteral("Code"), QStringLiteral("Name")});
    EXPECT_EQ(radio.GetFooterStr(), QStringLiteral("Order : Nothing Selected."));
    radio.SetItemIndex(1);
    EXPECT_EQ(radio.GetFooterStr(), QStringLiteral("Order : Name"));

    TKvoRptAllCmb combo;
    combo.DisplayLabel = QStringLiteral("Salesperson");
    // With no items "all" is ticked and its check box disabled, since there is nothing else to
    // choose; the first items enable it.
    EXPECT_TRUE(combo.GetAllChecked());
    EXPECT_FALSE(combo.ckAll->isEnabled());
    combo.AddItem(QStringLiteral("Anna"), QStringLiteral("A1"));
    combo.AddItem(QStringLiteral("Ben"), QStringLiteral("B2"));
    EXPECT_TRUE(combo.ckAll->isEnabled());
    int changes = 0;
    combo.OnChange = [&](QObject *) { ++changes; };
    combo.SetAllChecked(false);
    // Unticking "all" reports one change, shows the list and already has a key, that of the first
    // item, though nobody picked one.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(combo.cbList->isHidden());
    EXPECT_EQ(combo.GetKey(), QStringLiteral("A1"));
    combo.SetAllCaption(QStringLiteral("Salespersons"));
    combo.SetAllChecked(true);
    // An empty key stands for "all", so callers must not look it up as an item's key.
    EXPECT_TRUE(combo.GetKey().isEmpty());
    EXPECT_EQ(combo.GetFooterStr(), QStringLiteral("Salesperson : All Salespersons"));

    TKvoRptValue values;
    values.Add(QStringLiteral("K"), QStringLiteral("Key"));
    EXPECT_EQ(raised([&] { values.GetKey(1); }), QStringLiteral("Index out of bounds."));
}

TEST(ButtonPanel, ButtonsStackFromTheTopAndPickKeepsTheFocus)
{
    // Buttons stand 26 apart from 4 downwards in the order OK, Cancel, Pick, Help. One that is
    // left out leaves no gap: without OK, Cancel moves up to 4 and Pick to 30.
    struct Case {
        int options;
        QList<int> okCancelPickHelpY; // -1: not there
    };
    const Case cases[] = {
        {TKvoButtons::btOK | TKvoButtons::btCancel | TKvoButtons::btPick | TKvoButtons::btHelp, {4, 30, 56, 82}},
        {TKvoButtons::btCancel | TKvoButtons::btPick, {-1, 4, 30, -1}},
        {TKvoButtons::btOK | TKvoButtons::btHelp, {4, -1, -1, 30}},
    };
    for (const Case &c : cases) {
        TKvoButtons panel;
        panel.SetOps(c.options);
        // Same order as the expected positions, which are matched by index. A button not asked for
        // is a null pointer, so it is tested before y() is read.
        const QPushButton *buttons[] = {panel.bbnOK, panel.bbnCancel, panel.bbnPick, panel.bbnHelp};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(buttons[i] ? buttons[i]->y() : -1, c.okCancelPickHelpY[i]) << c.options << " button " << i;
        if (panel.bbnPick) {
            // Pick acts on the edit that has the focus. If a click moved the focus to the button,
            // there would be no edit left to pick for.
            EXPECT_EQ(panel.bbnPick->focusPolicy(), Qt::NoFocus);
            EXPECT_FALSE(panel.bbnPick->isEnabled());
        }
    }
}

// ---- the all-list box --------------------------------------------------------------

class AllListBox : public test::ReportShop {
protected:
    // Customers by ID, found by company.
    void configure(TKvoADSRptAllListBox &box)
    {
        // The connection, the statement and Loaded come before the fields, because SetKeyField
        // raises when no connection is set. The condition 0=0 holds for every row, so the
        // statement filters nothing by itself, and its ordering is kept apart in GroupBySQL.
        box.SetADSConnection(con);
        box.SetSQL({QStringLiteral("SELECT ID, COMPANY FROM CUST WHERE 0=0")});
        box.GroupBySQL = QStringLiteral("ORDER BY ID");
        box.Loaded();
        box.SetKeyField(QStringLiteral("ID"));
        box.SetDescField(QStringLiteral("COMPANY"));
        box.DisplayFields.Add(QStringLiteral("ID"), QStringLiteral("Code"));
        box.DisplayFields.Add(QStringLiteral("COMPANY"), QStringLiteral("Company"));
        box.FindByFields.Add(QStringLiteral("COMPANY"), QStringLiteral("Company"));
        box.PickCaption = QStringLiteral("Customers");
        box.SetAllCaption(QStringLiteral("Customers"));
    }
    QStringList idsInOrder()
    {
        QStringList ids;
        // Sorted by the database just as the box's own statement is, so the two orders can be
        // compared without knowing the shop's IDs.
        db::Query q(con, QStringLiteral("SELECT ID FROM CUST ORDER BY ID"));
        for (q.open(); !q.eof(); q.next())
            ids << q[QStringLiteral("ID")].asString();
        return ids;
    }
};

TEST_F(AllListBox, MissingSettingsAreNamedInOneMessage)
{
    TKvoADSRptAllListBox box;
    box.SetSQL({QStringLiteral("SELECT ID, COMPANY FROM CUST")});
    box.Loaded();
    EXPECT_EQ(raised([&] { box.SetKeyField(QStringLiteral("ID")); }), QStringLiteral("Connection is not set."));
    box.SetADSConnection(con);
    box.SetKeyField(QStringLiteral("ID"));
    box.SetDescField(QStringLiteral("COMPANY"));
    EXPECT_EQ(raised([&] { box.SetDescField(QStringLiteral("NOPE")); }), QStringLiteral("Field not found."));
    // The refused name leaves the earlier field in place.
    EXPECT_EQ(box.DescriptionField(), QStringLiteral("COMPANY"));
    box.SetADSConnection(nullptr);
    // Only what is lacking is listed: the statement, key and description fields are set by now,
    // while the connection was just taken away and no display field was ever added.
    EXPECT_EQ(raised([&] { box.CallPick(); }),
              QStringLiteral("The following information is needed to show the pick list.\nConnection,\nDisplay Fields."));
    EXPECT_EQ(raised([&] { box.SetPickFindIndex(0); }), QStringLiteral("There are no Find By fields set."));

    box.AddItem(QStringLiteral("A"), QStringLiteral("1"));
    box.AddItem(QStringLiteral("B"), QStringLiteral("2"));
    box.AddItem(QStringLiteral("C"), QStringLiteral("3"));
    // AddItem takes the description first and the key second. Indexes run from 0, so with three
    // items 3 and -1 are both outside.
    EXPECT_EQ(box.GetKeyValue(2), QStringLiteral("3"));
    EXPECT_EQ(raised([&] { box.GetKeyValue(3); }), QStringLiteral("Out of Bounds."));
    EXPECT_EQ(raised([&] { box.GetDescValue(-1); }), QStringLiteral("Out of Bounds."));
}

TEST_F(AllListBox, TicksAreKeysThatSurviveAFindAndComeBackInQueryOrder)
{
    // Added before the IDs are read, so the expected order includes it. The apostrophe in the name
    // also tests the find below, where a text pasted unescaped into the SQL would end the string
    // early.
    con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY) VALUES (:id, :company)"),
                 {{QStringLiteral("id"), QStringLiteral("  9001")}, {QStringLiteral("company"), QStringLiteral("O'Brien Flooring")}});
    TKvoADSRptAllListBox box;
    box.DisplayLabel = QStringLiteral("Customers");
    configure(box);
    const QStringList ids = idsInOrder();
    // The test uses rows 0, 2 and 4, so it needs at least five.
    ASSERT_GE(ids.size(), 5);

    auto form = picklists::TDocPickBase::Create<TfrmKvoADSRptAllListPick>(box);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Select Customers"));
    // Ticked last-first; they come back in the query's order.
    for (const QString &id : {ids[4], ids[0], ids[2]})
        ASSERT_TRUE(form->selectKey(id));

    form->edFind->setText(QStringLiteral("O'Brien"));
    form->CallSetSQL();
    ASSERT_EQ(form->qryList_->recordCount(), 1);
    EXPECT_EQ(form->qryList_->fieldByName(QStringLiteral("COMPANY")).asString(), QStringLiteral("O'Brien Flooring"));
    // The find leaves one row in the list, yet all three ticks remain, because they are held as
    // keys and not as marks on the rows shown.
    EXPECT_EQ(form->TickedKeys.size(), 3);
    form->edFind->clear();
    form->CallSetSQL();
    // selectKey on a ticked key must not act as a toggle and take the tick away.
    ASSERT_TRUE(form->selectKey(ids[2])); // already ticked: stays ticked
    EXPECT_TRUE(form->IsTicked());
    form->accept();
    form.reset();

    // Accepting fills the box in the query's order, rows 0, 2, 4, although they were ticked as 4,
    // 0, 2.
    ASSERT_EQ(box.GetCount(), 3);
    EXPECT_EQ(box.GetKeyValue(0), ids[0]);
    EXPECT_EQ(box.GetKeyValue(1), ids[2]);
    EXPECT_EQ(box.GetKeyValue(2), ids[4]);

    // Opened again, the three are ticked.
    form = picklists::TDocPickBase::Create<TfrmKvoADSRptAllListPick>(box);
    EXPECT_EQ(form->TickedKeys, (QStringList{ids[0], ids[2], ids[4]}));
    form->reject();
    form.reset();
    // Rejecting leaves the box's items as they were.
    EXPECT_EQ(box.GetCount(), 3);

    box.SetAllChecked(false);
    // With "all" off, the line begins with the first item's key, without its padding, then a dash.
    // With "all" on, the three items are not named.
    EXPECT_TRUE(box.GetFooterStr().startsWith(QStringLiteral("Customers : ") + ids[0].trimmed() + QStringLiteral(" - ")));
    box.SetAllChecked(true);
    EXPECT_EQ(box.GetFooterStr(), QStringLiteral("Customers : All Customers"));
}

TEST_F(AllListBox, OwnerBuiltStatementsBindTheirValuesAndFallBackToAllRows)
{
    TKvoADSRptAllListBox box;
    configure(box);
    int builds = 0;
    // The handler fills both the statement and its parameters. The find text is passed as the
    // value of :Name, so the apostrophe in O'Sullivan needs no quoting.
    box.OnSQLBuild = [&](QObject *, const QString &findText, int, int, bool, QStringList &sql, db::Params &params) {
        ++builds;
        sql << QStringLiteral("SELECT ID, COMPANY FROM CUST WHERE COMPANY = :Name");
        params.insert(QStringLiteral("Name"), findText);
        // A column that does not exist makes the statement fail when it is run.
        if (findText == QStringLiteral("broken"))
            sql << QStringLiteral("AND NoSuchColumn = 1");
    };
    auto form = picklists::TDocPickBase::Create<TfrmKvoADSRptAllListPick>(box);
    form->edFind->setText(QStringLiteral("O'Sullivan"));
    form->CallSetSQL();
    EXPECT_EQ(form->qryList_->recordCount(), 1);
    form->edFind->setText(QStringLiteral("broken"));
    form->CallSetSQL();
    // The failed statement does not raise out of CallSetSQL; the list falls back to the box's own
    // statement and shows every customer.
    EXPECT_EQ(form->qryList_->recordCount(), idsInOrder().size()); // every row
    // A lower bound, as the two finds account for two builds and creating the form may add its
    // own.
    EXPECT_GE(builds, 2);
}
