// The supplier invoice batch window, the tax question and the hold windows
// as their user sees them: worked through the grids and the prompt script,
// read from the widgets, and rendered to PNG files for a person to look at
// ($ZARN_SCREENSHOT_DIR, else zarn-ap-invoice-screens in the temporary
// folder).

#include "zarn/ap/APTaxDefaults.h"
#include "zarn/ap/InvBatch2.h"
#include "zarn/ap/InvoiceDialogs.h"
#include "zarn/ap/InvoiceHold.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/Readable.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/WindowFit.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zarn::ap::windowtest {
namespace {

QString s(const char *t) { return QString::fromLatin1(t); }

// An empty variable counts the same as an unset one, so both fall back to the temporary folder.
// The folder is made here when it is not there yet, because saving a picture does not create
// missing folders.
QString screenFile(const QString &name)
{
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(s("zarn-ap-invoice-screens"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// The checks are EXPECTs, so a picture that cannot be written marks the test failed but lets its
// remaining steps run. The picture format follows from the suffix of `name`, which therefore has
// to carry one.
void shoot(QWidget *w, const QString &name)
{
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(screenFile(name))) << name.toStdString();
}

// Keeps the order in which the prompts came, so a test can compare a whole conversation at once. A
// dialog worked by the script stands in the list too, without a message number: releasing a hold
// gives -1 for the dialog and then 9041 for the question.
QList<int> numbers(const ui::ScopedScriptedPrompter &p)
{
    QList<int> out;
    for (const ui::PromptRecord &r : p->records())
        out << r.number;
    return out;
}

// googletest builds a new fixture object for each test, so each one works on its own dataset
// object and its own TdmSys. What outlives a fixture, such as the module user and the dialog
// answer table, has to be put back by hand.
class APInvoiceWindows : public ::testing::Test {
protected:
    APInvoiceWindows() : dm(TdmSys::Create(made.path()))
    {
        // The NAMES row and the module user set below must carry the same user name, as they
        // describe one person to the program. The row goes in first, so that the user already
        // exists when he becomes the current one.
        con().execute(s("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES ('CLERK', '5', 'Clerk Shown', '01')"));
        SetCurrentModuleUser({s("CLERK"), s("Clerk Shown"), s("01"), QLatin1Char('5')});
    }
    // The module user is held outside the fixture, so it is emptied here; otherwise the next test
    // in the same process would start as CLERK.
    ~APInvoiceWindows() override { SetCurrentModuleUser({}); }
    db::Connection &con() { return *dm->MainCon(); }
    // Reads the text the grid shows, formatted by its model, not the stored value: an amount of 60
    // comes back as "60.00". Padded keys and numbers keep their blanks, which is why many callers
    // trim the result.
    QString cell(ui::DBGrid *grid, int row, int column)
    {
        return grid->model()->data(grid->model()->index(row, column), Qt::DisplayRole).toString();
    }
    // Finds by object name, at any depth below `w`. The answer is null when no button has that
    // name, and the tests use it directly, so a renamed widget needs its new name here as well.
    QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QLatin1String(name)); }
    QString label(QWidget *w, const char *name) { return w->findChild<QLabel *>(QLatin1String(name))->text(); }
    // A new invoice of `vendor` typed into the rules, not yet stored.
    db::Query &typeInvoice(TInvBatchRules &r, const char *vendor, const char *invNo, const char *amount)
    {
        // The row has to be added before the fields are set, because the fields belong to the
        // current row of the rules' own query. The reference returned is to that same query, so it
        // goes on showing whichever invoice is current later.
        r.AddInvoice();
        db::Query &i = r.Invoices();
        i[s("ID")].setText(QLatin1String(vendor));
        i[s("INVNO")].setText(QLatin1String(invNo));
        i[s("DESC")].setText(s("Carpet"));
        i[s("AMT")].setText(QLatin1String(amount));
        return i;
    }

    // Must stay declared before `dm`: members are built in this order and destroyed in reverse, so
    // the dataset is there when TdmSys opens its path and is still there when TdmSys goes.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
};

// Follows one invoice of 100 from typing to stored lines. The tax answer leaves the line for the
// rest open, and PostLine stores it, so the lines then add up to the invoice and the remaining
// amount reads 0.00.
TEST_F(APInvoiceWindows, ANewBatchsKillBatchWaitsForTheFirstStoredInvoice)
{
    TfrmInvBatch2 form(*dm, s("NEW"), true);
    form.show();
    EXPECT_TRUE(form.windowTitle().startsWith(s("Enter / Edit Invoice Batch : ")));
    EXPECT_FALSE(button(&form, "btnKill")->isEnabled());
    EXPECT_TRUE(button(&form, "btnOK")->isEnabled());
    EXPECT_TRUE(form.findChild<QGroupBox *>(s("gbDetails"))->isVisible());
    TInvBatchRules &r = form.Rules();
    r.AddInvoice();
    db::Query &i = r.Invoices();
    i[s("ID")].setText(s("2001"));
    i[s("INVNO")].setText(s("K-1"));
    i[s("DESC")].setText(s("Carpet"));
    i[s("AMT")].setText(s("100"));
    r.PostInvoice();
    r.ApplyTaxAnswer(TInvBatchRules::TaxChoice::TaxDefaults, false);
    r.PostLine();
    // Lets the window deal with pending events before its buttons are read; the rules were worked
    // directly here, not through the window's own controls.
    QCoreApplication::processEvents();
    EXPECT_TRUE(button(&form, "btnKill")->isEnabled()) << "an invoice is stored";
    EXPECT_EQ(label(&form, "lbRemaining"), s("0.00"));
}

TEST_F(APInvoiceWindows, WithoutTheLedgerTheDetailsPeriodAndRemainingAreNotShown)
{
    // The last argument switches the ledger part. Without it some widgets exist but stay hidden,
    // while the period box and the line grid are not there at all, so code using LineGrid() has to
    // allow for null.
    TfrmInvBatch2 form(*dm, s("NEW"), false);
    // Needed for the checks below to mean anything: isVisible() is false for every child of a
    // window that has not been shown.
    form.show();
    EXPECT_FALSE(form.findChild<QGroupBox *>(s("gbDetails"))->isVisible());
    EXPECT_FALSE(form.findChild<QGroupBox *>(s("gbMessages"))->isVisible());
    EXPECT_FALSE(form.findChild<QLabel *>(s("lbRemaining"))->isVisible());
    EXPECT_EQ(form.findChild<ui::DBEdit *>(s("edtPeriod")), nullptr);
    EXPECT_EQ(form.LineGrid(), nullptr);
}

// The invoices of batch 16 add up to 1,265.00. A blank total asks 5186 and a total of 1 asks 5187,
// and answering no keeps the batch open. The matching total has an empty script, because no
// question may come, and the batch can close.
TEST_F(APInvoiceWindows, OKClosesOnAMatchingTotalAndAsksOtherwise)
{
    for (const auto &[total, answers, expected, closes] :
         {std::tuple{"", QStringList{s("no")}, QList<int>{5186}, false}, std::tuple{"1", QStringList{s("no")}, QList<int>{5187}, false},
          std::tuple{"1265.00", QStringList{}, QList<int>{}, true}}) {
        // Each case opens a window of its own, so that a total typed in one case and the refusal
        // that followed do not carry over to the next.
        TfrmInvBatch2 form(*dm, s("16"), true);
        form.show();
        form.Rules().Header()[s("TOTAL")].setText(QLatin1String(total));
        ui::ScopedScriptedPrompter p(answers);
        form.Ok();
        EXPECT_EQ(numbers(p), expected) << total;
        EXPECT_EQ(form.CanCloseBatch(), closes) << total;
    }
}

TEST_F(APInvoiceWindows, AHeldInvoiceIsRedAndItsButtonOffersTheRelease)
{
    TfrmInvBatch2 form(*dm, s("16"), true);
    form.show();
    ui::DBGrid *grid = form.InvoiceGrid();
    QCoreApplication::processEvents();
    for (int row = 0; row < 3; ++row) {
        // A model gives no foreground colour for a cell without one of its own, hence the
        // isValid() test before the value is compared. The result is compared with `held` in both
        // directions, so a red row that is not held fails as well.
        const QVariant colour = grid->model()->data(grid->model()->index(row, 0), Qt::ForegroundRole);
        const bool held = cell(grid, row, 3).trimmed() == s("AB-118");
        EXPECT_EQ(colour.isValid() && colour.value<QColor>() == QColor(Qt::red), held) << row;
    }
    // DAP013 is the reference of the held invoice AB-118. The hold button acts on the current row,
    // so the row is moved first and events are run before the caption is read: 2054 on a held
    // invoice, 2053 once the hold is gone.
    form.Rules().Invoices().locate(s("REFERENCE"), {s("DAP013")});
    QCoreApplication::processEvents();
    EXPECT_EQ(button(&form, "bbnHold")->text(), LoadZarnResString(2054));
    EXPECT_TRUE(button(&form, "bbnEditHold")->isEnabled());
    // Released through the dialog: OK, then 9041 answered Yes.
    ui::ScopedScriptedPrompter p({s("ok"), s("yes")});
    form.Hold();
    EXPECT_EQ(numbers(p), (QList<int>{-1, 9041})) << "the release dialog, then the question";
    EXPECT_EQ(button(&form, "bbnHold")->text(), LoadZarnResString(2053));
    // The release moves the hold's row, so it has to turn up in the history table; a changed
    // caption alone would not prove that.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APHOLDHIST WHERE REFERENCE = 'DAP013'")).toInt(), 1);
}

// The script has just one answer, for the dialog itself, so Cancel there has to end the matter
// without the 9041 question. Both the rules and the APHOLD table are asked, so neither can
// disagree about the hold unnoticed.
TEST_F(APInvoiceWindows, ReleasingAndPressingCancelKeepsTheHold)
{
    TfrmInvBatch2 form(*dm, s("16"), true);
    form.Rules().Invoices().locate(s("REFERENCE"), {s("DAP013")});
    ui::ScopedScriptedPrompter p({s("cancel")});
    form.Hold();
    EXPECT_TRUE(form.Rules().CurrentHeld());
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APHOLD WHERE REFERENCE = 'DAP013'")).toInt(), 1);
}

TEST_F(APInvoiceWindows, FindAgainPastTheLastSays6077)
{
    TfrmInvBatch2 form(*dm, s("16"), true);
    form.show();
    auto *find = form.findChild<QLineEdit *>(s("edFind"));
    find->setText(s("SC-229"));
    ui::ScopedScriptedPrompter p({s("ok")});
    // False starts a new search and true continues from the invoice found. SC-229 belongs to
    // DAP012 only, so the second search runs past the last invoice, says 6077, leaves the current
    // row where it was and turns the button off.
    form.FindInvoice(false);
    EXPECT_EQ(form.Rules().Invoices()[s("REFERENCE")].asString(), s("DAP012"));
    form.FindInvoice(true);
    EXPECT_EQ(numbers(p), QList<int>{6077});
    EXPECT_EQ(form.Rules().Invoices()[s("REFERENCE")].asString(), s("DAP012"));
    EXPECT_FALSE(button(&form, "btnFindAgain")->isEnabled());
}

TEST_F(APInvoiceWindows, ARefusedTypedValueGivesOneRefusalWithOneMessage)
{
    TfrmInvBatch2 form(*dm, s("NEW"), true);
    form.show();
    form.Rules().AddInvoice();
    ui::DBGrid *grid = form.InvoiceGrid();
    ui::DataSetModel *model = grid->dataSetModel();
    // The column is looked up by field name rather than by a fixed position, so a changed column
    // order does not send the text to another field. The -1 stays when there is no such column,
    // and the assertion stops the test there.
    int amt = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldAt(c)->name() == s("AMT"))
            amt = c;
    ASSERT_GE(amt, 0);
    grid->setCurrentIndex(model->index(0, amt));
    // Holds one answer more than expected: should the refused text be applied twice, the second
    // message would be answered and show up as a second 6087 in the list.
    ui::ScopedScriptedPrompter p({s("ok"), s("ok")});
    EXPECT_FALSE(model->setData(grid->currentIndex(), s("abc"), Qt::EditRole));
    EXPECT_EQ(numbers(p), QList<int>{6087}) << "the grid applies a refused text once";
    EXPECT_TRUE(form.Rules().Invoices()[s("AMT")].isNull());
    EXPECT_TRUE(model->setData(grid->currentIndex(), s("12.5"), Qt::EditRole));
    // The records add up over the prompter's life, so the same single number means that the
    // accepted 12.5 raised no message of its own.
    EXPECT_EQ(numbers(p), QList<int>{6087});
}

TEST_F(APInvoiceWindows, UntilTheOrderMatchingIsThereAnOrdinaryInvoiceCannotBeLinked)
{
    // Runs one ordinary invoice with or without the matching dialog and answers two things:
    // whether it is linked to an order, and whether it has lines. The table entry is set before
    // the window is built and emptied afterwards, since the table is shared and outlives the
    // window.
    const auto linked = [&](bool matching, const QStringList &script) {
        APInvoiceDialogAnswers().manageInvoicePOs =
            matching ? std::function<bool(const QString &, const QString &, bool)>([](auto &&...) { return false; }) : nullptr;
        TfrmInvBatch2 form(*dm, s("NEW"), true);
        form.show();
        TInvBatchRules &r = form.Rules();
        r.AddInvoice();
        db::Query &i = r.Invoices();
        i[s("ID")].setText(s("2001"));
        // Both runs work in the same dataset for the same vendor, so each takes an invoice number
        // of its own.
        i[s("INVNO")].setText(matching ? s("L-2") : s("L-1"));
        i[s("DESC")].setText(s("Carpet"));
        i[s("AMT")].setText(s("115"));
        r.PostInvoice();
        ui::ScopedScriptedPrompter p(script);
        form.EnterLines();
        APInvoiceDialogAnswers().manageInvoicePOs = nullptr;
        // Nothing left over proves that each scripted step was really asked for; in the second run
        // that includes the order pick behind the tax question.
        EXPECT_EQ(p->remaining(), 0);
        return std::pair{r.Invoices()[s("HasPO")].asBoolean(), r.InvoiceHasLines()};
    };
    // Without the matching "Has Purchase Order" is unticked and off: the
    // tax defaults make the tax lines at once.
    EXPECT_EQ(linked(false, {s("do bbnStandardGST")}), std::pair(false, true));
    // With it the box starts ticked: the order pick comes (cancelled here).
    EXPECT_EQ(linked(true, {s("do bbnStandardGST"), s("cancel")}), std::pair(true, false));
}

TEST_F(APInvoiceWindows, DetailsAndTheWorkOrderButtonWaitForTheirDialogs)
{
    {
        TfrmInvBatch2 form(*dm, s("16"), true);
        form.show();
        EXPECT_FALSE(button(&form, "bbnDetails")->isEnabled());
        EXPECT_FALSE(button(&form, "bbnWO")->isEnabled());
    }
    QString asked;
    // The function refers to the local `asked`, so the entry must be emptied before the test ends;
    // a later click would otherwise write to a variable that is gone. The vendor arrives padded as
    // it is stored, with two leading blanks.
    APInvoiceDialogAnswers().showAPInvoices = [&](const QString &vendor) { asked = vendor; };
    TfrmInvBatch2 form(*dm, s("16"), true);
    form.show();
    EXPECT_TRUE(button(&form, "bbnDetails")->isEnabled());
    button(&form, "bbnDetails")->click();
    APInvoiceDialogAnswers().showAPInvoices = nullptr;
    EXPECT_EQ(asked, s("  2003"));
}

// The invoice is stored first, answered with no tax and a purchase order, and given one line for
// its whole amount, so that the pick has a stored line to work on. Cancelling the pick must leave
// that line's order number empty.
TEST_F(APInvoiceWindows, TheStockOrderPickListsTheVendorsOrders)
{
    TfrmInvBatch2 form(*dm, s("NEW"), true);
    form.show();
    TInvBatchRules &r = form.Rules();
    r.AddInvoice();
    db::Query &i = r.Invoices();
    i[s("ID")].setText(s("2001"));
    i[s("INVNO")].setText(s("SP-1"));
    i[s("DESC")].setText(s("Stock"));
    i[s("AMT")].setText(s("115"));
    r.PostInvoice();
    r.ApplyTaxAnswer(TInvBatchRules::TaxChoice::NoTax, true);
    r.AddLine();
    db::Query &l = r.Lines();
    l[s("ACCT")].setText(s("01-01-5000"));
    l[s("DESC")].setText(s("Stock"));
    l[s("AMOUNT")].setText(s("115"));
    r.PostLine();
    ui::ScopedScriptedPrompter p({s("cancel")});
    form.StockOrder();
    // An error box would use up the scripted "cancel" just as the pick does, so an empty script
    // alone would not prove that the pick came. Hence the kind of each prompt is checked too.
    for (const ui::PromptRecord &rec : p->records())
        EXPECT_NE(rec.kind, ui::MessageKind::Error) << rec.text.toStdString();
    EXPECT_EQ(p->remaining(), 0) << "the pick was shown";
    EXPECT_TRUE(l[s("STOCKPO")].asString().trimmed().isEmpty());
}

TEST_F(APInvoiceWindows, PickIsOfferedOnlyWhereThereIsAPick)
{
    TfrmInvBatch2 form(*dm, s("16"), true);
    form.show();
    ui::DBGrid *inv = form.InvoiceGrid();
    // Puts the grid on one field of its first row and answers whether Pick is on there. The button
    // depends on both the focused grid and its current cell, so both are set and events are run
    // before it is read. A name without a column leaves the cell unchanged.
    const auto at = [&](ui::DBGrid *grid, const char *field) {
        ui::DataSetModel *m = grid->dataSetModel();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldAt(c)->name() == QLatin1String(field))
                grid->setCurrentIndex(m->index(0, c));
        grid->setFocus();
        QCoreApplication::processEvents();
        return button(&form, "btnPick")->isEnabled();
    };
    EXPECT_TRUE(at(inv, "ID"));
    EXPECT_TRUE(at(inv, "DUEDATE"));
    EXPECT_FALSE(at(inv, "INVNO"));
    EXPECT_FALSE(at(inv, "AMT"));
    EXPECT_TRUE(at(form.LineGrid(), "ACCT"));
    EXPECT_FALSE(at(form.LineGrid(), "AMOUNT"));
}

TEST_F(APInvoiceWindows, PickOnAContractorLinesJobCellOffersTheVendorsJobsAndFillsTheCell)
{
    // Fills the answer table, without which the job cell's Pick would stay off as the entry behind
    // it is empty.
    InstallAPInvoiceDialogs();
    // A job of an order the installer supplies, and one of another supplier's.
    const QString cust = con().scalar(s("SELECT MIN(ID) FROM Cust")).toString();
    // A job reaches a supplier through three tables: the job, an order that names the job, and an
    // order line whose ParentVend is the supplier. JV100 is tied to 2006 in this way and JV200 to
    // 2001, while the invoice below is from 2006.
    const auto job = [&](const char *vendor, const char *jobNo, const char *doc) {
        con().execute(s("INSERT INTO Jobs (JobNo, [Desc]) VALUES (:J, 'Fit-out')"), {{s("J"), s(jobNo)}});
        con().execute(s("INSERT INTO OE (Number, Type, ID, JobNo) VALUES (:N, 'O', :ID, :J)"),
                      {{s("N"), s(doc)}, {s("ID"), cust}, {s("J"), s(jobNo)}});
        con().execute(s("INSERT INTO OEDet (Number, Type, ParentVend) VALUES (:N, 'O', :V)"),
                      {{s("N"), s(doc)}, {s("V"), s(vendor)}});
    };
    job("  2006", " JV100", "JVDOC1");
    job("  2001", " JV200", "JVDOC2");
    TfrmInvBatch2 form(*dm, s("NEW"), true);
    form.show();
    TInvBatchRules &r = form.Rules();
    r.AddInvoice();
    db::Query &i = r.Invoices();
    i[s("ID")].setText(s("2006"));
    i[s("INVNO")].setText(s("JP-1"));
    i[s("DESC")].setText(s("Laying"));
    i[s("AMT")].setText(s("100"));
    r.PostInvoice();
    // The second argument links the invoice to a purchase order, which this contractor's invoice
    // needs for its job column to be shown.
    r.ApplyTaxAnswer(TInvBatchRules::TaxChoice::NoTax, true);
    r.AddLine();
    db::Query &l = r.Lines();
    l[s("ACCT")].setText(s("01-01-5000"));
    l[s("DESC")].setText(s("Laying"));
    l[s("AMOUNT")].setText(s("100"));
    r.PostLine();
    ui::DBGrid *lines = form.LineGrid();
    ui::DataSetModel *m = lines->dataSetModel();
    int jobColumn = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->fieldAt(c)->name() == QLatin1String("JOBNO"))
            jobColumn = c;
    ASSERT_GE(jobColumn, 0) << "a contractor's invoice with a purchase order shows the job column";
    lines->setCurrentIndex(m->index(0, jobColumn));
    lines->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(button(&form, "btnPick")->isEnabled()) << "the job cell has its pick";
    {
        // The pick lists the installer's jobs only.
        ui::ScopedScriptedPrompter p({s("pick JV200")});
        // The scripted pick throws when the wanted row is not in the list, so the exception itself
        // shows that JV200 was left out.
        EXPECT_ANY_THROW(form.Pick()) << "another supplier's job is not offered";
    }
    {
        ui::ScopedScriptedPrompter p({s("pick JV100")});
        form.Pick();
        EXPECT_EQ(p->remaining(), 0);
    }
    // The picked job is only in the line's edit buffer until the line is posted. Afterwards the
    // grid and the table are both read; trimming is needed because the job number is stored with a
    // leading blank.
    r.PostLine();
    EXPECT_EQ(cell(lines, 0, jobColumn).trimmed(), s("JV100"));
    EXPECT_EQ(con().scalar(s("SELECT JOBNO FROM APBtchDT WHERE REFERENCE = :R"), {{s("R"), i[s("REFERENCE")].asString()}})
                  .toString()
                  .trimmed(),
              s("JV100"));
}

TEST_F(APInvoiceWindows, ALinesCellsAreTypedMovedCalculatedPickedAndPutBackAsTheClerkWorksThem)
{
    const QString acct = con().scalar(s("SELECT MIN(ACCT) FROM ACCT WHERE \"DESC\" = 'COS - Floor Coverings'")).toString();
    ASSERT_FALSE(acct.isEmpty());
    TfrmInvBatch2 form(*dm, s("NEW"), true);
    form.show();
    // Keyboard focus belongs to the active window, and the key strokes and focus checks below rely
    // on it.
    QApplication::setActiveWindow(&form);
    TInvBatchRules &r = form.Rules();
    db::Query &i = typeInvoice(r, "2001", "K-1", "115");
    r.PostInvoice();
    // The tax line, and the expense line of the rest left open for the clerk.
    r.ApplyTaxAnswer(TInvBatchRules::TaxChoice::TaxDefaults, false);
    db::Query &l = r.Lines();
    // The tax defaults have stored the tax line and left a second line being inserted, offering
    // 100.00 of the 115. The steps below work on that open line, so the test stops if it is not
    // there.
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    ui::DBGrid *lines = form.LineGrid();
    ui::DataSetModel *m = lines->dataSetModel();
    const auto columnOf = [&](const char *field) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldAt(c)->name() == QLatin1String(field))
                return c;
        return -1;
    };
    const auto at = [&] { return m->fieldAt(lines->currentIndex().column())->name(); };
    // Counts the rows in the table, not those in the grid, so a line still being typed does not
    // count until it is posted.
    const auto stored = [&] {
        return con().scalar(s("SELECT COUNT(*) FROM APBtchDT WHERE REFERENCE = :R"), {{s("R"), i[s("REFERENCE")].asString()}}).toInt();
    };
    const int row = lines->currentIndex().row();
    lines->setFocus();
    lines->setCurrentIndex(m->index(row, columnOf("DESC")));
    // Typed, and Enter moves on; Shift+Enter goes back.
    QTest::keyClicks(lines, s("Underlay"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Typing opened a cell editor that took the focus, which is why Enter went to the focused
    // widget and not to the grid. The text has to be in the field by now, as leaving the cell
    // commits it.
    EXPECT_EQ(l[s("DESC")].asString(), s("Underlay"));
    EXPECT_EQ(at(), s("AMOUNT"));
    QTest::keyClick(lines, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(at(), s("DESC"));
    lines->setCurrentIndex(m->index(row, columnOf("AMOUNT")));
    {
        // F5: the calculator opens on the 100.00 offered and its result lands.
        ui::ScopedScriptedPrompter calc({s("do btnMinus"), s("do btn4"), s("do btn0"), s("do btnEquals"), s("do btnPut")});
        // The keys of the script work out 100.00 - 40 = 60, and the last one puts the result into
        // the cell.
        QTest::keyClick(lines, Qt::Key_F5);
        EXPECT_EQ(calc->remaining(), 0);
    }
    EXPECT_EQ(l[s("AMOUNT")].asMoney(), db::Money(60));
    EXPECT_EQ(cell(lines, row, columnOf("AMOUNT")), s("60.00"));
    {
        // A double click on the account opens its pick; the choice lands.
        ui::ScopedScriptedPrompter pick({s("pick ") + acct});
        // Item views take mouse events on their viewport, and visualRect() answers in the
        // viewport's coordinates, so the click has to be sent there to hit the cell.
        QTest::mouseDClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier,
                           lines->visualRect(m->index(row, columnOf("ACCT"))).center());
        EXPECT_EQ(pick->remaining(), 0);
    }
    EXPECT_EQ(l[s("ACCT")].asString(), acct);
    {
        // Pick clicked with the mouse acts on the line's cell, where the clerk is.
        const QString other = con().scalar(s("SELECT MIN(ACCT) FROM ACCT WHERE \"DESC\" = 'COS - Window Furnishings'")).toString();
        ui::ScopedScriptedPrompter pick({s("pick ") + other});
        QTest::mouseClick(button(&form, "btnPick"), Qt::LeftButton);
        EXPECT_EQ(pick->remaining(), 0);
        EXPECT_EQ(l[s("ACCT")].asString(), other);
        // A mouse click can take the focus to the button. It has to be back on the grid
        // afterwards, so that the clerk can go on typing in the same line.
        EXPECT_EQ(form.focusWidget(), lines);
    }
    // Enter on the line's last column stores it and opens a next line on
    // its account for the 40.00 left.
    EXPECT_EQ(stored(), 1);
    lines->setCurrentIndex(m->index(row, m->columnCount() - 1));
    QTest::keyClick(lines, Qt::Key_Return);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_EQ(at(), s("ACCT"));
    // The join repeats the invoice's BAL on each of its lines, so MAX takes it once while SUM adds
    // the lines: 115 - (15 + 60) = 40. The new line is not stored yet and so does not reduce what
    // is left.
    const double left = con().scalar(s("SELECT MAX(I.BAL) - SUM(L.AMOUNT) FROM APBatch I INNER JOIN APBtchDT L ON "
                                       "L.REFERENCE = I.REFERENCE WHERE I.REFERENCE = :R"),
                                     {{s("R"), i[s("REFERENCE")].asString()}})
                            .toDouble();
    EXPECT_GT(left, 0.0);
    EXPECT_EQ(label(&form, "lbRemaining"), QString::number(left, 'f', 2));
    // Esc with nothing typed puts the new line back: nothing more is stored.
    QTest::keyClick(lines, Qt::Key_Escape);
    EXPECT_EQ(l.state(), db::DataSetState::Browse);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(con().scalar(s("SELECT AMOUNT FROM APBtchDT WHERE REFERENCE = :R AND \"DESC\" = 'Underlay'"),
                           {{s("R"), i[s("REFERENCE")].asString()}})
                  .toDouble(),
              60.0);
}

TEST_F(APInvoiceWindows, EnterOnAnInvoicesLastColumnStoresItAndGoesToItsLines)
{
    // Set up before the window, so that it is there for the tax question whenever the window asks
    // it, and is destroyed only after the window.
    ui::ScopedScriptedPrompter tax({s("cancel")});
    TfrmInvBatch2 form(*dm, s("NEW"), true);
    form.show();
    QApplication::setActiveWindow(&form);
    TInvBatchRules &r = form.Rules();
    db::Query &i = typeInvoice(r, "2001", "K-2", "115");
    ui::DBGrid *inv = form.InvoiceGrid();
    inv->setFocus();
    inv->setCurrentIndex(inv->model()->index(inv->currentIndex().row(), inv->model()->columnCount() - 1));
    QTest::keyClick(inv, Qt::Key_Return);
    EXPECT_EQ(i.state(), db::DataSetState::Browse);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM APBatch WHERE REFERENCE = :R"), {{s("R"), i[s("REFERENCE")].asString()}}).toInt(), 1);
    EXPECT_EQ(QApplication::focusWidget(), form.LineGrid());
    // A question may be put off until the event loop runs, so pending events are handled before
    // the script is checked for leftovers.
    QCoreApplication::processEvents();
    EXPECT_EQ(tax->remaining(), 0) << "the lines ask the tax question of an invoice without lines";
}

TEST_F(APInvoiceWindows, EveryColumnOfALineIsInViewTheDescriptionTakingWhatIsLeft)
{
    TfrmInvBatch2 form(*dm, s("5"), true);
    form.show();
    QCoreApplication::processEvents();
    ui::DBGrid *lines = form.LineGrid();
    QHeaderView *header = lines->horizontalHeader();
    ASSERT_GE(header->count(), 3);
    // A column's right edge is its position plus its width: one starting at 300 and 80 wide ends
    // at 380 and needs a viewport at least that wide. When this holds for each column, the grid
    // needs no sideways scrolling.
    for (int c = 0; c < header->count(); ++c)
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), lines->viewport()->width())
            << lines->dataSetModel()->fieldAt(c)->name().toStdString();
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_EQ(lines->dataSetModel()->fieldAt(1)->name(), s("DESC"));
}

// ---- the tax question -------------------------------------------------------------------------

TEST(APTaxDefaultsDialog, ThePanelAndButtonsFollowTheInvoiceAndRight58)
{
    // The rows also fix which panel wins when several flags are set: service comes before booking,
    // and booking before contractor. Right 58 matters to "No Tax" on the standard panel, while a
    // booking has its tax defaults off even though no tax is offered.
    const struct {
        const char *what;
        bool service, contractor, booking, right58;
        const char *panel, *noTax, *taxDefaults;
        bool noTaxOn, taxOn;
    } cases[] = {
        {"standard without 58", false, false, false, false, "pnlStandard", "bbnStandardNone", "bbnStandardGST", false, true},
        {"standard with 58", false, false, false, true, "pnlStandard", "bbnStandardNone", "bbnStandardGST", true, true},
        {"booking without 58", false, true, true, false, "pnlBooking", "bbnBookingNone", "bbnBookingGST", true, false},
        {"contractor", false, true, false, false, "pnlContractor", "bbnNone", "bbnGST", true, true},
        {"service", true, true, true, false, "pnlService", "bbnServiceNone", "bbnServiceGST", true, true},
    };
    for (const auto &c : cases) {
        TfrmAPTaxDefaults d(c.service, c.contractor, c.booking, c.right58);
        d.show();
        // All four panels are asked in each case, so a second panel left visible fails just as a
        // missing one does.
        for (const char *panel : {"pnlService", "pnlBooking", "pnlContractor", "pnlStandard"})
            EXPECT_EQ(d.findChild<QGroupBox *>(QLatin1String(panel))->isVisible(), QLatin1String(panel) == QLatin1String(c.panel))
                << c.what << " " << panel;
        EXPECT_EQ(d.findChild<QPushButton *>(QLatin1String(c.noTax))->isEnabled(), c.noTaxOn) << c.what;
        EXPECT_EQ(d.findChild<QPushButton *>(QLatin1String(c.taxDefaults))->isEnabled(), c.taxOn) << c.what;
    }
    // Without 58 "No Tax" comes only once "Has Purchase Order" is unticked.
    TfrmAPTaxDefaults d(false, false, false, false);
    d.ckbHasPO->setChecked(false);
    EXPECT_TRUE(d.bbnStandardNone->isEnabled());
    d.ckbHasPO->setChecked(true);
    EXPECT_FALSE(d.bbnStandardNone->isEnabled());
    TfrmAPTaxDefaults with58(false, false, false, true);
    with58.ckbHasPO->setChecked(false);
    with58.ckbHasPO->setChecked(true);
    EXPECT_TRUE(with58.bbnStandardNone->isEnabled()) << "with 58 the box changes nothing";
}

TEST(APTaxDefaultsDialog, ItAnswersTheButtonClickedAndTheLink)
{
    // The choices are 0 for tax defaults, 1 for withholding and 2 for no tax. In the first row
    // "ok" stands for the default button, which on a booking is no tax, hence 2.
    const struct {
        const char *what;
        bool service, contractor, booking;
        QStringList script;
        bool answered;
        int choice;
        bool link;
    } cases[] = {
        {"a booking's default is no tax", false, true, true, {s("ok")}, true, 2, true},
        {"a service invoice has no link", true, false, false, {s("do bbnServiceGST")}, true, 0, false},
        {"withholding", false, true, false, {s("do bbnWithHolding")}, true, 1, true},
        {"closed otherwise", false, false, false, {s("cancel")}, false, 9, false},
    };
    for (const auto &c : cases) {
        ui::ScopedScriptedPrompter p(c.script);
        // 9 is none of the answers. The cancelled case expects it back together with an unset
        // link, which shows that the dialog leaves its caller's variables alone unless it is
        // answered.
        int choice = 9;
        bool link = false;
        EXPECT_EQ(AskTaxDefaults(c.service, c.contractor, c.booking, choice, link), c.answered) << c.what;
        EXPECT_EQ(choice, c.choice) << c.what;
        EXPECT_EQ(link, c.link) << c.what;
    }
}

// ---- what a person looks at -----------------------------------------------------------------

// The batch window opens at its own size wide enough for both grids: every
// column in view, the titles and the demo's texts whole, the whole window
// within the screen and centred on it.
TEST_F(APInvoiceWindows, TheBatchWindowOpensWithBothGridsWholeInTheMiddleOfTheScreen)
{
    test::printPlatform();
    TfrmInvBatch2 form(*dm, s("16"), true);
    form.show();
    // Sizes and positions are settled only once the window system has really put the window up, so
    // nothing is measured before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(cell(form.InvoiceGrid(), 0, 3).trimmed(), s("UL-5520"));
    EXPECT_EQ(test::listed(test::openingFindings(form, {s("dbgBatch"), s("dbgDetail")})), "");
    // The position is checked only where a window system places real frames. The centres may
    // differ by 10 pixels each way: with the screen's centre at 640, anything from 630 to 650
    // passes.
    if (QGuiApplication::platformName() == s("xcb")) {
        const QRect at = form.frameGeometry();
        const QRect screen = form.screen()->availableGeometry();
        EXPECT_LE(std::abs(at.center().x() - screen.center().x()), 10);
        EXPECT_LE(std::abs(at.center().y() - screen.center().y()), 10);
    }
    shoot(&form, s("invoice-batch-opened.png"));
}

// The same on a real display, in the window system's fonts.
TEST(APInvoiceWindowsOnDisplay, TheBatchWindowOpensWithBothGridsWholeInTheMiddleOfTheScreen)
{
    // The string has to match the suite and name of the fixture test above exactly, so renaming
    // that test means changing it here too.
    test::expectPassesOnDisplay(s("APInvoiceWindows.TheBatchWindowOpensWithBothGridsWholeInTheMiddleOfTheScreen"));
}

TEST_F(APInvoiceWindows, TheBatchTaxAndHeldHistoryWindowsAreRenderedForAPersonToLookAt)
{
    {
        TfrmInvBatch2 form(*dm, s("16"), true);
        // A fixed size keeps the pictures comparable from one run to the next, whatever size the
        // window would choose for itself.
        form.resize(900, 640);
        form.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(cell(form.InvoiceGrid(), 0, 3).trimmed(), s("UL-5520"));
        EXPECT_EQ(label(&form, "lblTotalInvoices"), s("1,265.00"));
        ui::DataSetModel *lines = form.LineGrid()->dataSetModel();
        ASSERT_GE(lines->columnCount(), 3);
        EXPECT_EQ(lines->fieldAt(0)->name(), s("ACCT"));
        EXPECT_EQ(lines->fieldAt(1)->name(), s("DESC"));
        EXPECT_EQ(lines->fieldAt(2)->name(), s("AMOUNT"));
        shoot(&form, s("invoice-batch.png"));
    }
    {
        TfrmAPTaxDefaults d(false, true, false, false);
        d.show();
        QCoreApplication::processEvents();
        shoot(&d, s("tax-defaults.png"));
    }
    // One released hold carries only a vendor and the next only a customer, so each setting of the
    // list must show exactly one of the two rows.
    con().execute(s("INSERT INTO APHOLDHIST (REFERENCE, HELDON, HELDBY, REASON, VENDOR, INVNO, BAL, BATCH) "
                    "VALUES ('HH0001', :D, 'Clerk Shown', 'Price to be confirmed', '  2001', 'TM-4000', 230, '      16')"),
                  {{s("D"), QDate::currentDate()}});
    con().execute(s("INSERT INTO APHOLDHIST (REFERENCE, HELDON, HELDBY, REASON, CustID, INVNO, BAL, BATCH) "
                    "VALUES ('HH0002', :D, 'Clerk Shown', 'Refund queried', '  1001', 'RF-1', 40, 'R')"),
                  {{s("D"), QDate::currentDate()}});
    TfrmHeldHistory h(dm->MainCon()->shared_from_this());
    h.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(h.List().recordCount(), 1) << "vendors only";
    EXPECT_EQ(cell(h.dbgList, 0, 1).trimmed(), s("Tasman Carpet Mills Ltd"));
    shoot(&h, s("held-history.png"));
    h.SetShow(1);
    EXPECT_EQ(h.List().recordCount(), 1) << "customers only";
    EXPECT_EQ(h.List()[s("REFERENCE")].asString(), s("HH0002"));
    // The script is empty because the refusal has to come as an exception; no prompt is expected
    // here.
    ui::ScopedScriptedPrompter p(QStringList{});
    try {
        // 2001 is a vendor, so it names nobody while customers are listed. The refusal is 6006
        // with 27 inserted, the customers' word; for vendors it would be 29. An exception of
        // another type is not caught here and fails the test.
        h.SetNumber(s("2001"));
        ADD_FAILURE() << "a vendor's number while customers are shown";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
        EXPECT_EQ(e.inserted(), QList<int>{27});
    }
}

} // namespace
} // namespace zarn::ap::windowtest
