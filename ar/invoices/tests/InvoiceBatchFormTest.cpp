// The invoice batch window and the tax question as their user sees them:
// worked through the grids and the prompt script, read from the widgets,
// and rendered to PNG files for a person to look at ($ZARN_SCREENSHOT_DIR,
// else zarn-ar-invoice-screens in the temporary folder).

#include "zarn/ar/InvoiceBatch.h"
#include "zarn/ar/InvoiceRules.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/test/GridFocus.h"
#include "zarn/test/Readable.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/WindowFit.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zarn::ar::windowtest {
namespace {

// Reads the literal as Latin-1, one character for each byte, so a UTF-8 literal with a macron or
// accent would come out garbled.
QString s(const char *t) { return QString::fromLatin1(t); }

// An unset variable and an empty one read alike here, and both fall back to the temporary folder.
// mkpath creates missing parents and accepts a folder that already exists, so every test can call
// this without a set-up step.
QString screenFile(const QString &name)
{
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(s("zarn-ar-invoice-screens"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// Grabs the widget with its children and writes it in the format the name's suffix asks for. A
// second picture of the same name replaces the first, so each call needs its own name. The checks
// are EXPECTs: a picture that cannot be written fails the test but lets the remaining steps run.
void shoot(QWidget *w, const QString &name)
{
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(screenFile(name))) << name.toStdString();
}

// googletest builds a new fixture for each test, so every test gets its own shop data and session,
// and the batches one test writes are not seen by the next.
class InvoiceWindows : public ::testing::Test {
protected:
    InvoiceWindows() : dm(TdmSys::Create(made.path()))
    {
        // The customer is active because the rules refuse an inactive one. Its entity 01 is also
        // the first segment of the accounts typed below, such as 01-01-4000, which have to carry
        // the invoice's entity.
        con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, InActive, BUSRES, ENTITY) VALUES (:I, "
                        "'Kowhai Interiors', 'Rua', FALSE, TRUE, '01')"),
                      {{s("I"), customer}});
    }
    db::Connection &con() { return *dm->MainCon(); }
    // Reads the text the model gives for display, not the stored value, so a comparison covers
    // what the user sees in the cell.
    QString cell(ui::DBGrid *grid, int row, int column)
    {
        return grid->model()->data(grid->model()->index(row, column), Qt::DisplayRole).toString();
    }

    // Must stay declared before dm: members are initialised in this order and dm is created from
    // made.path(). Destruction runs the other way, so the session ends before its data goes.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    // Padded on the left to six characters. The key is compared as stored, so the two blanks
    // belong to it.
    const QString customer = s("  9912");
};

TEST_F(InvoiceWindows, TheTaxQuestionOffersTwoAnswersAndEnterChoosesNoTax)
{
    TfrmTaxDefaults standard(false);
    standard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&standard));
    EXPECT_EQ(standard.windowTitle(), s("Tax Defaults"));
    // findChildren lists the buttons in the order they were added to the dialog, so the indexes
    // below also fix that order: tax first, no tax second. The size is asserted first because a
    // missing button would make them read past the end.
    const auto buttons = standard.findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), LoadZarnResString(2055));
    EXPECT_EQ(buttons[1]->text(), LoadZarnResString(2057));
    EXPECT_TRUE(buttons[1]->isDefault()) << "no tax is the default button";
    shoot(&standard, s("tax-defaults.png"));
    TfrmTaxDefaults withholding(true);
    EXPECT_EQ(withholding.findChildren<QPushButton *>().size(), 3);
    EXPECT_TRUE(withholding.findChild<QPushButton *>(s("bbnNone"))->isDefault());

    // The answers are used up in order, one for each dialog. Return presses the default button, so
    // the first call answers Cancel; the second names its button and answers Yes.
    ui::ScopedScriptedPrompter script({s("key Return"), s("do bbnGST2")});
    EXPECT_EQ(TaxDefaultsDialog(false), int(ui::Button::Cancel));
    EXPECT_EQ(TaxDefaultsDialog(false), int(ui::Button::Yes));
}

// Both forms of the tax question, as the batch opens them: every text whole,
// every control named, within the screen.
TEST_F(InvoiceWindows, TheTaxQuestionShowsItsTextsWholeNamesItsButtonsAndLiesOnTheScreen)
{
    test::printPlatform();
    // SCOPED_TRACE adds the variant to any failure message, since both passes run the same checks.
    for (const bool withholding : {false, true}) {
        SCOPED_TRACE(withholding ? "with withholding tax" : "GST only");
        TfrmTaxDefaults question(withholding);
        question.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
        QStringList found = test::openingFindings(question, {});
        // Adds the fit faults to the opening findings, apart from those of the kind "off screen",
        // so that the single comparison below reports everything at once.
        for (const ui::FitFault &f : ui::fitFaults(question))
            if (f.kind != QLatin1String("off screen"))
                found << f.line();
        // Compared with an empty text instead of tested for emptiness, so a failure prints the
        // findings themselves.
        EXPECT_EQ(test::listed(found), "");
    }
}

TEST(InvoiceWindowsOnDisplay, TheTaxQuestionShowsItsTextsWholeNamesItsButtonsAndLiesOnTheScreen)
{
    // The test to run is named by text, as suite, dot, test. Renaming it means changing this
    // string too, as the compiler cannot notice a mismatch.
    test::expectPassesOnDisplay(s("InvoiceWindows.TheTaxQuestionShowsItsTextsWholeNamesItsButtonsAndLiesOnTheScreen"));
}

// Each title of the lines grid is shown whole, the narrow "Tax Code" too.
// The batch window opens at its own size wide enough for both grids: every
// column in view, the titles and the demo's texts whole, within the screen.
TEST_F(InvoiceWindows, TheBatchWindowOpensWithBothGridsWhole)
{
    test::printPlatform();
    // Finds the batch by type and description, so the test does not depend on the code it was
    // given. DESC is a keyword in SQL and needs the brackets.
    const QString batch = con().scalar(s("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'AR' AND [DESC] = "
                                         "'Sundry invoices and late charges'")).toString();
    ASSERT_FALSE(batch.isEmpty()) << "the demo shop has its invoice batch";
    TfrmInvoiceBatch form(*dm, batch);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // An empty grid would pass the check of its texts without showing any, so rows are required
    // first.
    ASSERT_GT(form.findChild<ui::DBGrid *>(s("dbgBatch"))->model()->rowCount(), 0);
    EXPECT_EQ(test::listed(test::openingFindings(form, {s("dbgBatch"), s("dbgDetail")})), "");
    shoot(&form, s("invoice-batch-opened.png"));
}

// The same on a real display, in the window system's fonts.
TEST(InvoiceWindowsOnDisplay, TheBatchWindowOpensWithBothGridsWhole)
{
    test::expectPassesOnDisplay(s("InvoiceWindows.TheBatchWindowOpensWithBothGridsWhole"));
}

TEST_F(InvoiceWindows, TheLinesGridShowsEveryTitleWhole)
{
    TfrmInvoiceBatch form(*dm, s("NEW"));
    form.show();
    auto *lines = form.findChild<ui::DBGrid *>(s("dbgDetail"));
    ASSERT_TRUE(lines);
    const QStringList titles{s("Account #"), s("Description"), s("Amount"), s("Tax Code")};
    // The count is asserted before the loop, which walks the expected titles: an extra column
    // would otherwise go unnoticed, and a missing one would be reported as a wrong title.
    ASSERT_EQ(lines->model()->columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(lines->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
    // The whole form is examined, but a fault counts here when its object name starts with
    // dbgDetail; the other controls are left to the opening test.
    for (const ui::FitFault &f : ui::fitFaults(form))
        EXPECT_FALSE(f.object.startsWith(s("dbgDetail"))) << qPrintable(f.line());
}

TEST_F(InvoiceWindows, AnInvoiceTypedIntoTheGridsIsSplitByTheTaxQuestionAndLeftByOk)
{
    TfrmInvoiceBatch form(*dm, s("NEW"));
    form.resize(900, 680);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *invoices = form.findChild<ui::DBGrid *>(s("dbgBatch"));
    auto *lines = form.findChild<ui::DBGrid *>(s("dbgDetail"));
    ASSERT_TRUE(invoices && lines);
    EXPECT_EQ(invoices->model()->headerData(1, Qt::Horizontal).toString(), LoadZarnResString(3036));
    EXPECT_FALSE(lines->isEnabled()) << "no invoice yet";
    // Taken before the first invoice is added, to be compared after the grid has reloaded its
    // rows.
    QList<int> widths;
    for (int c = 0; c < invoices->model()->columnCount(); ++c)
        widths << invoices->columnWidth(c);
    QTest::mouseClick(form.findChild<QPushButton *>(s("btnAdd")), Qt::LeftButton);
    // The answer has to be waiting before the typing starts, because the tax question comes up as
    // a result of entering the amount.
    ui::ScopedScriptedPrompter script({s("do bbnGST2")});
    // Each entry ends with Enter, which moves to the next column: customer, number, date,
    // description, amount.
    for (const QString &typed : {customer, s("W1"), QString(), s("Sundry charge"), s("112.50")})
        form.enterText(typed);
    // The move into the lines may need the event loop, which qWait runs. The loop gives it up to
    // 100 × 20 ms, about two seconds, and stops as soon as the remainder line is in insert; the
    // ASSERT below tells success from a timeout.
    for (int i = 0; i < 100 && form.Rules().Lines().state() != db::DataSetState::Insert; ++i)
        QTest::qWait(20);
    ASSERT_EQ(form.Rules().Lines().state(), db::DataSetState::Insert);
    EXPECT_FALSE(form.Rules().TaxSplitPending());
    EXPECT_EQ(script->remaining(), 0) << "the tax question was asked and answered";
    EXPECT_EQ(lines->model()->rowCount(), 2) << "the tax line and the remainder waiting for its account";
    const QString taxAcct = dm->Sys()[s("FEDTXACCT")].asString();
    EXPECT_EQ(cell(lines, 0, 0), taxAcct);
    EXPECT_EQ(cell(lines, 0, 1), s("To GST Account : ") + taxAcct);
    EXPECT_FALSE(form.findChild<QPushButton *>(s("btnOK"))->isEnabled()) << "the lines do not add up yet";
    EXPECT_FALSE(invoices->isEnabled());
    // The typed invoice has the grid read its rows again: its columns keep
    // the room the window gave them and stay within its view.
    for (int c = 0; c < invoices->model()->columnCount(); ++c)
        EXPECT_EQ(invoices->columnWidth(c), widths.value(c)) << c;
    EXPECT_EQ(test::listed(test::fitFindingsOf(form, s("dbgBatch"))), "");
    shoot(&form, s("invoice-batch-split.png"));

    // Account, description, amount and tax code of the remainder line. The account is the one
    // value the split could not supply, and Enter on the tax code stores the line.
    for (const QString &typed : {s("01-01-4000"), QString(), QString(), QString()})
        form.enterText(typed);
    EXPECT_TRUE(form.Rules().LinesBalanced() || form.Rules().Invoices().state() == db::DataSetState::Insert);
    // LinesBalanced also answers true for a new invoice, so it is the Insert state that shows the
    // last Enter moved on.
    EXPECT_EQ(form.Rules().Invoices().state(), db::DataSetState::Insert) << "a balanced invoice goes on to the next";
    // Drops the blank invoice just begun, so that the labels and lines read next belong to the
    // stored one.
    QTest::mouseClick(form.findChild<QPushButton *>(s("btnDelete")), Qt::LeftButton);
    // The expected zero is formatted with the shop's own price format, so the test holds whatever
    // that format is.
    EXPECT_EQ(form.findChild<QLabel *>(s("lbRemaining"))->text(),
              db::formatValue(db::FieldType::Money, QVariant::fromValue(db::Money()), dm->GetPriceDisplayFormat()));
    EXPECT_EQ(form.findChild<QLabel *>(s("lblCustomer"))->text(), s("Kowhai Interiors"));
    EXPECT_EQ(cell(lines, 1, 0), s("01-01-4000"));
    EXPECT_TRUE(form.findChild<QPushButton *>(s("btnOK"))->isEnabled());
    shoot(&form, s("invoice-batch.png"));

    form.close();
    EXPECT_TRUE(form.isVisible()) << "the close box waits for OK or Kill Batch";
    // Queued before Ok(), which asks its question inside the call. No control total was typed,
    // hence 5186 and not 5187.
    script->addAnswers({s("yes")});
    form.Ok();
    EXPECT_EQ(script->records().back().number, 5186) << "asked about the empty control total";
    EXPECT_FALSE(form.isVisible());
    // Hiding the window does not destroy it: the form lives on the stack, so its rules can still
    // name the batch.
    const QString batch = form.Rules().Batch();
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM ARBTCHDT WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 2);
    // Tax and remainder must come back to the full 112.50 at any tax rate. 112.5 has an exact
    // binary form, so comparing doubles for equality works here.
    EXPECT_EQ(con().scalar(s("SELECT SUM(AMOUNT) FROM ARBTCHDT WHERE BATCH = :B"), {{s("B"), batch}}).toDouble(), 112.5);
}

TEST_F(InvoiceWindows, SaveBatchKeepsTheInvoicesAndRecallBatchBringsThemIntoTheOpenBatch)
{
    TfrmInvoiceBatch form(*dm, s("NEW"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TInvoiceBatchRules &rules = form.Rules();
    // The saved batch is expected to take over this description; it is looked up by code further
    // down.
    rules.Header()[s("DESC")].setAsString(s("Quarterly service"));
    {
        // The block ends this script before the next one is installed.
        ui::ScopedScriptedPrompter script({s("ok")});
        QTest::mouseClick(form.findChild<QPushButton *>(s("bbnSave")), Qt::LeftButton);
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].number, 6239) << "an empty batch has nothing to save";
    }
    rules.AddInvoice();
    rules.Invoices()[s("ID")].setText(customer);
    rules.Invoices()[s("INVNO")].setText(s("Q1"));
    rules.Invoices()[s("AMT")].setText(s("80"));
    rules.PostInvoice();
    // Storing the invoice makes the tax question due. NoTax answers it with one line of the whole
    // 80, left in edit, which still needs its account before PostLine can store it.
    rules.ApplyTaxDefaults(TInvoiceBatchRules::TaxAnswer::NoTax);
    rules.Lines()[s("ACCT")].setText(s("01-01-4200"));
    rules.PostLine();
    // Read before saving: the save uses up this code, and the next call would give one higher.
    const QString code = rules.NextSavedCode();
    {
        ui::ScopedScriptedPrompter script({s("yes"), s("ok")}); // a new saved batch; the save dialog's OK
        QTest::mouseClick(form.findChild<QPushButton *>(s("bbnSave")), Qt::LeftButton);
        EXPECT_EQ(script->remaining(), 0);
    }
    EXPECT_EQ(con().scalar(s("SELECT [DESC] FROM RBTCHHD WHERE BATCH = :B"), {{s("B"), code}}).toString(), s("Quarterly service"));
    {
        ui::ScopedScriptedPrompter script({s("pick ") + code});
        QTest::mouseClick(form.findChild<QPushButton *>(s("bbnLoad")), Qt::LeftButton);
        EXPECT_EQ(script->remaining(), 0);
    }
    auto *invoices = form.findChild<ui::DBGrid *>(s("dbgBatch"));
    EXPECT_EQ(invoices->model()->rowCount(), 2) << "the invoice and its recalled copy";
    // Recalling appends to the open batch and replaces nothing, so 80 + 80 = 160.
    EXPECT_EQ(rules.InvoicesTotal(), db::Money(160));
    EXPECT_TRUE(form.findChild<QPushButton *>(s("btnOK"))->isEnabled()) << "the recalled lines add up";
}

TEST_F(InvoiceWindows, KillBatchAsksTwiceAndOnlyTwoYesesRemoveTheBatch)
{
    TfrmInvoiceBatch form(*dm, s("NEW"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString batch = form.Rules().Batch();
    // Counts again in the database at each call, so it sees what the window has stored and not
    // what it shows.
    const auto headers = [&] {
        return con().scalar(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), batch}}).toInt();
    };
    auto *kill = form.findChild<QPushButton *>(s("btnKill"));
    // First a refusal of the first question, then a yes followed by a refusal of the second. Both
    // must use up their answers and leave header and window in place, which also shows that a NEW
    // batch has its header stored from the start.
    for (const QStringList &answers : {QStringList{s("no")}, QStringList{s("yes"), s("no")}}) {
        ui::ScopedScriptedPrompter script(answers);
        QTest::mouseClick(kill, Qt::LeftButton);
        EXPECT_EQ(script->remaining(), 0);
        EXPECT_EQ(headers(), 1);
        EXPECT_TRUE(form.isVisible());
    }
    ui::ScopedScriptedPrompter script({s("yes"), s("yes")});
    QTest::mouseClick(kill, Qt::LeftButton);
    ASSERT_EQ(script->records().size(), 2);
    EXPECT_EQ(script->records()[0].number, 5183);
    EXPECT_EQ(script->records()[1].number, 5184);
    EXPECT_EQ(headers(), 0);
    EXPECT_FALSE(form.isVisible()) << "a killed batch closes its window";
}

TEST_F(InvoiceWindows, PickOnTheInvoiceNumberOffersTheCustomersPostedDocuments)
{
    // Ordered by number, so TOP 1 finds the same document on every run.
    db::Query doc(dm->MainCon(), s("SELECT TOP 1 O.NUMBER, O.ID FROM OE O INNER JOIN JOBS J ON O.JOBNO = J.JOBNO "
                                   "WHERE O.POSTED = TRUE AND O.TYPE IN ('I','C') ORDER BY O.NUMBER"));
    doc.open();
    ASSERT_FALSE(doc.isEmpty()) << "the demo shop has posted order-entry invoices";
    const QString number = doc[s("NUMBER")].asString();
    TfrmInvoiceBatch form(*dm, s("NEW"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Rules().AddInvoice();
    // The invoice takes the document's own customer, since the pick lists that customer's
    // documents.
    form.Rules().Invoices()[s("ID")].setText(doc[s("ID")].asString());
    auto *invoices = form.findChild<ui::DBGrid *>(s("dbgBatch"));
    invoices->setFocus();
    // Column 1 is the invoice number; Pick goes by the grid's current column.
    invoices->setCurrentIndex(invoices->model()->index(0, 1));
    ui::ScopedScriptedPrompter script({s("pick ") + number.trimmed()});
    QTest::mouseClick(form.findChild<QPushButton *>(s("btnPick")), Qt::LeftButton);
    EXPECT_EQ(script->remaining(), 0);
    // Invoice numbers are padded on the left, so both sides are trimmed and the comparison is
    // about the number itself.
    EXPECT_EQ(form.Rules().Invoices()[s("INVNO")].asString().trimmed(), number.trimmed());
    // The invoice has no amount, and an amount of 0 is refused, so it is cancelled and not stored.
    form.Rules().CancelInvoice();
}

// Pick serves the control with the focus: the header's date and period and
// the grid columns that have a pick; it is off elsewhere. A double-click on
// any of them opens the same pick, and the choice lands in the cell; F5 on a
// money cell opens the calculator and its result lands there.
TEST_F(InvoiceWindows, PickFollowsTheFocusedColumnAndADoubleClickOrF5OpensItsPickOrTheCalculator)
{
    TfrmInvoiceBatch form(*dm, s("NEW"));
    form.resize(900, 680);
    form.show();
    // Waits for an active window, not just an exposed one: the Pick button follows the keyboard
    // focus, which widgets get in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TInvoiceBatchRules &rules = form.Rules();
    rules.SetCustomer(customer);
    rules.Invoices()[s("INVNO")].setText(s("PK1"));
    rules.Invoices()[s("DESC")].setText(s("Sundry charge"));
    rules.Invoices()[s("AMT")].setText(s("100"));
    auto *invoices = form.findChild<ui::DBGrid *>(s("dbgBatch"));
    auto *lines = form.findChild<ui::DBGrid *>(s("dbgDetail"));
    auto *pick = form.findChild<QPushButton *>(s("btnPick"));
    // Each entry holds a control, a field of its grid and whether Pick is on there. The invoices
    // grid is tried before the invoice is stored, because it is disabled while its lines do not
    // yet add up.
    test::ExpectOnWhereFocused(pick, {{invoices, "ID", true},
                                      {invoices, "INVNO", true},
                                      {invoices, "DATE", true},
                                      {invoices, "DESC", false},
                                      {invoices, "AMT", false}});
    rules.PostInvoice();
    rules.ApplyTaxDefaults(TInvoiceBatchRules::TaxAnswer::NoTax);
    // Header controls are no grids and so carry no field name. The lines can be tried now that
    // NoTax has left one in edit.
    test::ExpectOnWhereFocused(pick, {{form.findChild<QWidget *>(s("edtDate")), nullptr, true},
                      {form.findChild<QWidget *>(s("edtPeriod")), nullptr, true},
                      {form.findChild<QWidget *>(s("edtDesc")), nullptr, false},
                      {lines, "ACCT", true},
                      {lines, "DESC", false},
                      {lines, "AMOUNT", false},
                      {lines, "TAXCODE", true}});

    // A double-click on the line's tax code: the tax pick, its choice in the cell.
    ui::ScopedScriptedPrompter script({s("pick E")});
    const QModelIndex tax = test::FieldCell(lines, "TAXCODE");
    // The single click makes the tax cell current before the double-click. visualRect answers in
    // viewport coordinates, so the events go to the viewport and not to the grid.
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier, lines->visualRect(tax).center());
    QTest::mouseDClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier, lines->visualRect(tax).center());
    EXPECT_EQ(script->remaining(), 0) << "the tax pick was opened";
    EXPECT_EQ(rules.Lines()[s("TAXCODE")].asString().trimmed(), s("E"));

    // F5 on the line's amount: 100 halved by the calculator.
    lines->setFocus();
    lines->setCurrentIndex(test::FieldCell(lines, "AMOUNT"));
    // The script does not key in 100: the calculator has to start from the cell's value. Then 100
    // ÷ 2 = 50, and btnPut carries it back to the cell.
    script->addAnswers({s("do btnDivide"), s("do btn2"), s("do btnEquals"), s("do btnPut")});
    QTest::keyClick(lines, Qt::Key_F5);
    EXPECT_EQ(script->remaining(), 0) << "the calculator was opened";
    EXPECT_EQ(rules.Lines()[s("AMOUNT")].asMoney(), db::Money::fromDouble(50.0));

    // A double-click on the header's date: the calendar, its day in the header.
    rules.CancelLine();
    // The first day of the batch's own period lies inside that period whatever dates the shop data
    // was built with.
    const QDate start = con().scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"),
                                     {{s("P"), rules.Header()[s("PERIOD")].asString()}})
                            .toDate();
    script->addAnswers({s("date ") + start.toString(Qt::ISODate)});
    QTest::mouseDClick(form.findChild<QWidget *>(s("edtDate")), Qt::LeftButton);
    EXPECT_EQ(script->remaining(), 0) << "the calendar was opened";
    EXPECT_EQ(rules.Header()[s("DATE")].asDate(), start);
}

} // namespace
} // namespace zarn::ar::windowtest
