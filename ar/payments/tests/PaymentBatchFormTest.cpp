// The payment batch window and its dialogs as their user sees them: read
// from the widgets, worked through the prompt script, and rendered to PNG
// files for a person to look at ($ZARN_SCREENSHOT_DIR, else
// zarn-ar-payment-screens in the temporary folder).

#include "zarn/ar/PaymentBatch.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/test/GridFocus.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/Readable.h"
#include "zarn/test/WindowFit.h"
#include "zarn/test/WindowWatcher.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

namespace zarn::ar::windowtest {
namespace {

// Runs the payment batch window and its dialogs against a shop dataset and compares the widgets
// with what the database then holds. The fixture gives a test its own dataset and system object,
// and the tests open either a window or the bare rules on them. A dialog call blocks until it is
// answered, so a window watcher and a scripted prompter are set up before it: the watcher reads or
// works the dialog by object name, and the script presses its buttons and answers its questions.
// Afterwards the tests check which prompts were recorded, what the datasets show and what SQL on
// the same connection finds. Small helpers turn lists into sorted "kind:number" texts, so that
// expectations do not depend on row order or on padded codes.
QString s(const char *t) { return QString::fromLatin1(t); }

// An unset and an empty variable both lead to the temporary folder. The folder is made on each
// call, so a picture can be saved by whichever test runs first, and a second run overwrites files
// of the same name.
QString screenFile(const QString &name)
{
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(s("zarn-ar-payment-screens"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// Every column of `grid` is wide enough for its title.
void expectTitlesWhole(const ui::DBGrid &grid)
{
    // Measured with the header's own font, since the cells may use another. The comparison is
    // strict because a column exactly as wide as its title leaves no room for the header's
    // margins, and it does not stop at the first narrow column, so one run names them all.
    const QFontMetrics titles(grid.horizontalHeader()->font());
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
        const QString title = grid.model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GT(grid.columnWidth(c), titles.horizontalAdvance(title)) << grid.objectName().toStdString() << ": " << title.toStdString();
    }
}

// Saves what the window shows; the picture must not be empty.
void shoot(QWidget *w, const QString &name)
{
    // The widget renders itself, without the frame that the window system adds, so this also works
    // from inside a watcher while a modal dialog is open.
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(screenFile(name))) << name.toStdString();
}

// Gives a test a newly made shop dataset and a system object opened on it, so that a test which
// kills, merges or moves batches leaves nothing behind for the next.
class PaymentWindows : public ::testing::Test {
protected:
    PaymentWindows() : dm(TdmSys::Create(made.path())) {}
    db::Connection &con() { return *dm->MainCon(); }

    // The demo's second payment batch: a cheque over two invoices and a Visa payment.
    QString demoBatch()
    {
        // Found by its description because the code is not fixed here. The code comes back padded
        // as it is stored, so tests trim it before typing it. Once the batch is killed or merged
        // away this answers an empty string, which is why such tests keep the code in a variable
        // first.
        return con().scalar(s("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'PA' AND [DESC] = 'Post and cheques'")).toString();
    }

    // Customer 9902's ledger: a credit balance, a settled invoice and an
    // open one; an unposted order without a job and one with a job (its
    // number answered).
    QString addCustomerDocuments()
    {
        // The customer is stored active, because the payment rules refuse an inactive one and a
        // test later puts this customer on a payment.
        con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, InActive) VALUES (:I, 'Kowhai Interiors', 'Rua', FALSE)"),
                      {{s("I"), customer}});
        // One balance below zero, one at zero and one above: the three cases that the document
        // lists treat differently.
        const struct {
            const char *invNo;
            const char *bal;
        } ledger[] = {{"CR1", "-10.00"}, {"SET1", "0.00"}, {"OPEN1", "40.00"}};
        // Document numbers are stored right-aligned in eight characters, so OPEN1 gets three
        // leading blanks. The same amount serves as balance and original amount. Everything is
        // dated today, which a find by today's date relies on.
        for (const auto &l : ledger)
            con().execute(s("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE]) "
                            "VALUES (:I, :R, :N, :D, 'Invoice', :B, :B, 'IN')"),
                          {{s("I"), customer}, {s("R"), s(l.invNo).left(6)}, {s("N"), s(l.invNo).rightJustified(8)},
                           {s("D"), QDate::currentDate()}, {s("B"), QVariant::fromValue(*db::Money::parse(s(l.bal)))}});
        // Any job will do, so the lowest number is taken. It comes from the dataset instead of
        // being invented, and callers that search by it need it not to be empty.
        const QString job = con().scalar(s("SELECT TOP 1 JOBNO FROM JOBS ORDER BY JOBNO")).toString();
        // Apart from its number and amount this order differs from the next one just in having no
        // job. That isolates the rule under test: the customer's document pick lists both orders,
        // the find of a customer by document just the one with a job.
        con().execute(s("INSERT INTO OE (NUMBER, [TYPE], ID, POSTED, SUBTOTAL, FEDTAX, [DATE], JOBNO) "
                        "VALUES ('  NOJOB1', 'O', :I, FALSE, 50, 0, :D, NULL)"),
                      {{s("I"), customer}, {s("D"), QDate::currentDate()}});
        con().execute(s("INSERT INTO OE (NUMBER, [TYPE], ID, POSTED, SUBTOTAL, FEDTAX, [DATE], JOBNO) "
                        "VALUES ('  JOBO1', 'O', :I, FALSE, 70, 0, :D, :J)"),
                      {{s("I"), customer}, {s("D"), QDate::currentDate()}, {s("J"), job}});
        return job;
    }

    // The order of these members matters: the dataset is made before the system object that opens
    // its path, and destroyed after it. Swapping them would have the constructor read the path of
    // an object not yet built.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    // Customer codes are stored right-aligned in six characters, so a typed 9902 has to become
    // this padded form before it matches.
    const QString customer = s("  9902");
};

// The batch window opens at its own size wide enough for both grids: every
// column in view, the titles and the demo's texts whole, within the screen.
TEST_F(PaymentWindows, TheBatchWindowOpensWithBothGridsWhole)
{
    test::printPlatform();
    // No resize here, unlike in the other window tests: the size the window chooses for itself is
    // what is being judged.
    TfrmPaymentBatch form(*dm, demoBatch());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Required before the measuring below, since an empty grid would have no texts that could be
    // cut off.
    ASSERT_EQ(form.findChild<ui::DBGrid *>(s("dbgPayments"))->model()->rowCount(), 2);
    // Compared as one text, so that a failure prints the findings themselves and not merely their
    // number.
    EXPECT_EQ(test::listed(test::openingFindings(form, {s("dbgPayments"), s("dbgDetails")})), "");
    shoot(&form, s("payment-batch-opened.png"));
}

// The same on a real display, in the window system's fonts.
TEST(PaymentWindowsOnDisplay, TheBatchWindowOpensWithBothGridsWhole)
{
    // The text is the full name of the test above, suite and test joined by a dot, and must follow
    // when either is renamed. This is a plain test without the fixture, so no dataset is made for
    // it here.
    test::expectPassesOnDisplay(s("PaymentWindows.TheBatchWindowOpensWithBothGridsWhole"));
}

// Reads the labels and both grids of the stored batch, then tries the two ways out: the close box,
// which must leave the window open, and OK, which must let it go.
TEST_F(PaymentWindows, TheBatchWindowShowsItsPaymentsAndLeavesOnlyByOk)
{
    const QString batch = demoBatch();
    ASSERT_FALSE(batch.isEmpty()) << "the demo shop has its second payment batch";
    TfrmPaymentBatch form(*dm, batch);
    // A fixed size keeps the saved picture comparable from run to run.
    form.resize(900, 640);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *grid = form.findChild<ui::DBGrid *>(s("dbgPayments"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // Compared through the same numbered text that the program loads, so rewording the resource
    // does not break the test.
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), LoadZarnResString(3026));
    const QString total = form.findChild<QLabel *>(s("lblPaymentsTotal"))->text();
    EXPECT_FALSE(total.isEmpty());
    // The expected text is a zero amount put through the price format of the system object, so
    // this checks both that nothing remains and that the label uses that format.
    EXPECT_EQ(form.findChild<QLabel *>(s("lblRemaining"))->text(),
              db::formatValue(db::FieldType::Money, QVariant::fromValue(db::Money()), dm->GetPriceDisplayFormat()))
        << "the cheque is allocated to the cent";
    EXPECT_FALSE(form.findChild<QLabel *>(s("lblCustomer"))->text().isEmpty());
    auto *details = form.findChild<ui::DBGrid *>(s("dbgDetails"));
    ASSERT_EQ(details->model()->rowCount(), 3) << "the cheque over two posted documents and its unapplied rest";
    // The first column holds the document's kind. Rows 0 and 1 must read "P" for posted documents,
    // and row 2 must be empty because unapplied money has no document.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(details->model()->data(details->model()->index(r, 0), Qt::DisplayRole).toString().trimmed(),
                  r < 2 ? s("P") : QString())
            << r;
    EXPECT_TRUE(form.findChild<QPushButton *>(s("btnOK"))->isEnabled());
    expectTitlesWhole(*grid);
    expectTitlesWhole(*details);
    shoot(&form, s("payment-batch.png"));

    // The close is expected to be refused quietly. The window must survive it in working order,
    // since OK is pressed on the same window next.
    form.close();
    EXPECT_TRUE(form.isVisible()) << "the close box waits for OK or Kill Batch";
    {
        // The script is empty because no question is expected: the batch total equals the sum of
        // its payments, so OK has nothing to ask about.
        ui::ScopedScriptedPrompter script(QStringList{});
        form.Ok();
        EXPECT_TRUE(script->records().isEmpty()) << "the total matches the payments";
    }
    // Both are checked because they can differ: the first says that the batch may be let go, the
    // second that the window really went.
    EXPECT_TRUE(form.CanCloseBatch());
    EXPECT_FALSE(form.isVisible());
}

// Opens the method details on a cheque and on a card payment, where the matching group must show,
// and then on a cash payment, where no dialog may open.
TEST_F(PaymentWindows, MethodDetailsShowTheGroupOfTheMethod)
{
    // No batch window is needed: the dialog takes just the payments dataset, and the rules keep
    // that right by themselves.
    TPaymentBatchRules rules(*dm);
    rules.Open(demoBatch());
    // Rows count from zero in the batch's own order: the cheque is the first payment and the card
    // the second.
    const struct {
        int row;
        const char *group;
    } cases[] = {{0, "Cheque Details"}, {1, "Credit Card Details"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        // Starts from the first payment again in each case, so row 0 takes no step and row 1 takes
        // one, wherever the dialog left the cursor.
        rules.Payments().first();
        for (int i = 0; i < c.row; ++i)
            rules.Payments().next();
        // Declared inside the loop, so that a dialog which fails to open in the second case leaves
        // this empty instead of keeping the first case's title.
        QString shown;
        test::WindowWatcher watcher([&](QWidget *w) {
            if (w->objectName() != QLatin1String("frmPaymentOps"))
                return;
            // Asks whether the group would show within its dialog, which does not depend on the
            // dialog itself being on the screen at that moment.
            for (QGroupBox *g : w->findChildren<QGroupBox *>())
                if (g->isVisibleTo(w))
                    shown = g->title();
            shoot(w, s("payment-details-%1.png").arg(c.row));
        });
        // The prompter has to exist before the call, which does not return until the dialog is
        // answered.
        ui::ScopedScriptedPrompter script({s("do btnOK")});
        ShowPaymentMethodDetails(rules.Payments());
        EXPECT_EQ(shown, s(c.group));
        EXPECT_EQ(rules.Payments().state(), db::DataSetState::Browse) << "stored by the dialog";
    }
    // Relies on the loop ending on row 1, so that the card payment is still the current one.
    EXPECT_EQ(rules.Payments()[s("ACC")].asString(), s("4242")) << "the card's last four digits";
    // Turns the card payment into cash in the edit buffer alone. The cancel at the end drops the
    // change, so the stored card keeps its details.
    rules.Payments().edit();
    rules.Payments()[s("TYPE")].setAsString(s("A"));
    ui::ScopedScriptedPrompter script(QStringList{});
    ShowPaymentMethodDetails(rules.Payments());
    EXPECT_TRUE(script->records().isEmpty()) << "cash has no details";
    rules.Payments().cancel();
}

// The card's expiry is typed through "00/0000", where every digit is
// required: a refused character is dropped, a half-typed date is refused at
// OK with the dialog kept, and the whole one is stored as shown.
TEST_F(PaymentWindows, ACardsExpiryIsTypedThroughItsMaskAndAHalfTypedOneIsRefused)
{
    TPaymentBatchRules rules(*dm);
    rules.Open(demoBatch());
    // Steps to the second payment, the card. The check after it stops the test if the demo's order
    // changes, since the expiry field belongs to card details.
    rules.Payments().first();
    rules.Payments().next();
    ASSERT_EQ(rules.Payments()[s("TYPE")].asString(), s("R"));
    const QString before = rules.Payments()[s("EXPYDATE")].asString();
    ASSERT_EQ(before.size(), 7) << "the demo card's expiry, month and year";
    // Counted from today so that the expiry stays in the future however late the test runs.
    const QString year = QString::number(QDate::currentDate().year() + 3);
    // Traced: "0x" over the selected text leaves 0_/____ because the x is refused. OK then raises
    // a message, which "ok" answers, and the same text must still stand there. Typing goes on at
    // the second digit, so 6 and a year of 2033 give 06/2033, and the second OK stores it.
    ui::ScopedScriptedPrompter script({
        s("focus edtExpiry"),
        s("shows ") + before,
        s("key Ctrl+A"),
        s("type 0x"),
        s("shows 0_/____"),
        s("do btnOK"),
        s("ok"), // half typed
        s("shows 0_/____"),
        s("type 6") + year,
        s("shows 06/") + year,
        s("do btnOK"),
    });
    ShowPaymentMethodDetails(rules.Payments());
    // OK is pressed twice but may raise one message: the half-typed date is refused, the whole one
    // accepted without a word.
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().number, 16065);
    EXPECT_TRUE(script->records().first().text.contains(s("\"0_/____\""))) << script->records().first().text.toStdString();
    // Nothing may be left over, otherwise the later "shows" steps would not have been checked at
    // all.
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_EQ(rules.Payments().state(), db::DataSetState::Browse) << "stored by the dialog";
    EXPECT_EQ(rules.Payments()[s("EXPYDATE")].asString(), s("06/") + year);
    // Read from the table as well as from the dataset, since a value could look right in the
    // dataset without having reached the database. The batch has a single card payment, so the
    // method is enough to find the row.
    EXPECT_EQ(con().scalar(s("SELECT EXPYDATE FROM PAYMENTS WHERE BATCH = :B AND [TYPE] = 'R'"),
                           {{s("B"), demoBatch()}})
                  .toString(),
              s("06/") + year);
}

// Opens the pick twice, first for a customer with an open invoice, which is chosen, and then for
// one without documents, where OK must be off and the results come back empty.
TEST_F(PaymentWindows, TheDocumentPickOffersOpenDocumentsWithTheirPromptPay)
{
    // Takes whichever posted invoice with an open balance comes first by customer, so the test
    // does not depend on a particular demo document.
    db::Query inv(dm->MainCon(), s("SELECT TOP 1 ID, INVNO, REFERENCE FROM AR WHERE [TYPE] = 'IN' AND BAL > 0 ORDER BY ID"));
    inv.open();
    ASSERT_FALSE(inv.isEmpty());
    const QString customer = inv[s("ID")].asString();
    // A debit of 7.50 and a credit of 2.50 on the invoice's reference must appear as a prompt
    // payment of 5.00. Two different amounts are used so that showing either one alone would fail.
    con().execute(s("INSERT INTO ARPromptPay (Reference, [Desc], Debit, Credit) VALUES (:R, 'Prompt payment', 7.5, 2.5)"),
                  {{s("R"), inv[s("REFERENCE")].asString()}});
    // Kept outside the watcher because it runs for both openings: the second overwrites this with
    // false, which the last checks read.
    bool okOn = false;
    QStringList titles;
    QString promptPayShown;
    test::WindowWatcher watcher([&](QWidget *w) {
        if (w->objectName() != QLatin1String("frmPickPaymentInvoice"))
            return;
        okOn = w->findChild<QPushButton *>(s("btnOK"))->isEnabled();
        titles.clear();
        auto *grid = w->findChild<ui::DBGrid *>(s("dbgList"));
        expectTitlesWhole(*grid);
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
            if (titles.last() != QLatin1String("Prompt Pay"))
                continue;
            // The invoice is recognised by its number in column 1, trimmed because the stored
            // number is padded. If no row matches, the text stays empty and the comparison after
            // the dialog fails.
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->data(grid->model()->index(r, 1), Qt::DisplayRole).toString().trimmed() ==
                    inv[s("INVNO")].asString().trimmed())
                    promptPayShown = grid->model()->data(grid->model()->index(r, c), Qt::DisplayRole).toString();
        }
        w->resize(860, 360);
        // The second opening lists nothing, and saving it as well would replace the useful picture
        // with an empty one.
        if (okOn)
            shoot(w, s("payment-document-pick.png"));
    });
    QString invNo, kind, ref;
    {
        // The block ends this script before the next prompter is made for the second opening.
        ui::ScopedScriptedPrompter script({s("pick ") + inv[s("INVNO")].asString().trimmed()});
        ASSERT_TRUE(PickPaymentDocument(customer, QString(), invNo, kind, ref));
    }
    EXPECT_TRUE(okOn);
    EXPECT_TRUE(titles.contains(s("Prompt Pay"))) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(promptPayShown, db::formatValue(db::FieldType::Money, QVariant::fromValue(db::Money(5)),
                                              dm->GetPriceDisplayFormat()))
        << "debits less credits of the invoice's prompt-payment lines";
    EXPECT_EQ(invNo.trimmed(), inv[s("INVNO")].asString().trimmed());
    EXPECT_EQ(kind, s("P"));
    // The pick answers the reference without padding. The allocation that takes it must still
    // store the ledger's padded form, which the keyboard test checks on ARREF.
    EXPECT_EQ(ref, inv[s("REFERENCE")].asString().trimmed());

    // A customer owing nothing: nothing to choose.
    ui::ScopedScriptedPrompter script({s("cancel")});
    // The number still holds the first pick's value on the way in, so finding it empty afterwards
    // shows that a cancelled pick does not hand back an old document.
    EXPECT_FALSE(PickPaymentDocument(s("  ZZZZ"), QString(), invNo, kind, ref));
    EXPECT_FALSE(okOn);
    EXPECT_TRUE(invNo.isEmpty());
}

// The rows a list statement gives, as "kind:number" (the kind column named).
QStringList rows(TdmSys &dm, const QString &sql, const db::Params &params, const char *kind, const char *number)
{
    // The parameters are taken by reference on purpose. Callers build the statement and pass its
    // parameters in one call, where the order of evaluation is not fixed; a copy could be made
    // before the statement's function has filled them. Rows keep the order of the statement.
    db::Query q(dm.MainCon(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q[QLatin1String(kind)].asString().trimmed() + QLatin1Char(':') + q[QLatin1String(number)].asString().trimmed();
    return out;
}

// Runs the two list statements directly, without their dialogs, to see which of the customer's
// documents each one admits.
TEST_F(PaymentWindows, TheDocumentListsFindWhatWasTyped)
{
    const QString job = addCustomerDocuments();
    ASSERT_FALSE(job.isEmpty());

    db::Params p;
    QStringList found = rows(*dm, DocumentCustomerSql(0, s("9902"), 2, false, p), p, "ID", "INVNO");
    // Sorted because this test is about which rows are listed, not about the order asked for.
    found.sort();
    EXPECT_EQ(found, (QStringList{s("9902:CR1"), s("9902:JOBO1"), s("9902:OPEN1")}))
        << "a credit balance is listed; a settled invoice and an order without a job are not";

    // The document pick: by job only unposted documents; a date that does
    // not read gives the whole list.
    db::Params byJob{{s("C"), s("9902")}};
    const QStringList jobs = rows(*dm, PaymentDocumentSql(false, 2, job.trimmed(), 0, false, byJob), byJob, "DOCTYPE", "INVNO");
    EXPECT_EQ(jobs, QStringList{s("O:JOBO1")});
    // The second statement asks for neither a find nor an order, while the first asks for order 0.
    // Equal texts therefore show that an unreadable date drops the ordering along with the find.
    db::Params all{{s("C"), s("9902")}}, notADate{{s("C"), s("9902")}};
    EXPECT_EQ(PaymentDocumentSql(false, 0, s("not a date"), 0, false, notADate),
              PaymentDocumentSql(false, -1, {}, -1, false, all));
    // OPEN1, NOJOB1 and JOBO1. Unlike the find of a customer, this pick takes the order without a
    // job and leaves out the credit balance.
    EXPECT_EQ(rows(*dm, PaymentDocumentSql(false, -1, {}, 1, false, all), all, "DOCTYPE", "INVNO").size(), 3)
        << "the open invoice and both orders";
}

// Adds two banks in one opening of the list and checks that their keys differ from one another and
// from those already in the table, whatever type of row holds them.
TEST_F(PaymentWindows, TwoBanksAddedInTurnGetDistinctKeys)
{
    // Rows whose keys are the record numbers the next rows are likely to get.
    for (int i = 0; i < 2; ++i) {
        // The placeholder goes in with key 0 because its record number is known only afterwards.
        // Its type is not the banks' "C", so it stands for a row of another list that shares the
        // same keys.
        con().execute(s("INSERT INTO PAYOPSDET ([KEY], [TYPE], [DESC]) VALUES (0, 'R', 'Placeholder')"));
        const qint64 recNo = con().scalar(QStringLiteral("SELECT MAX(%1) FROM PAYOPSDET").arg(QLatin1String(db::RecNoColumn))).toLongLong();
        // With placeholders at records 10 and 11 the keys become 12 and 13, just the numbers that
        // the two banks are likely to get. A key copied from the new row's own record number would
        // then collide.
        con().execute(QStringLiteral("UPDATE PAYOPSDET SET [KEY] = :K WHERE %1 = :N").arg(QLatin1String(db::RecNoColumn)),
                      {{s("K"), recNo + 2}, {s("N"), recNo}});
    }
    test::WindowWatcher watcher([&](QWidget *w) {
        if (w->objectName() != QLatin1String("frmEditPayDets"))
            return;
        db::DataSet *list = w->findChild<ui::DBGrid *>(s("dbgList"))->dataSetModel()->dataSet();
        // Each bank is stored before the next is appended, so the second key has to be worked out
        // with the first already in the table.
        for (const char *bank : {"TSB", "Heartland"}) {
            list->append();
            (*list)[s("DESC")].setAsString(s(bank));
            list->post();
        }
        shoot(w, s("payment-bank-list.png"));
    });
    ui::ScopedScriptedPrompter script({s("do btnOK")});
    EditChequeBankList();
    db::Query q(dm->MainCon(), s("SELECT [KEY], [TYPE] FROM PAYOPSDET WHERE [DESC] IN ('TSB', 'Heartland')"));
    q.open();
    QSet<int> keys;
    for (; !q.eof(); q.next()) {
        EXPECT_EQ(q[s("TYPE")].asString(), s("C"));
        keys << q[s("KEY")].asInteger();
    }
    EXPECT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys.contains(0));
    // The groups come largest first, so the single value read is the highest count for any key. A
    // 1 proves that no key repeats in the whole table, placeholders included.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYOPSDET GROUP BY [KEY] ORDER BY COUNT(*) DESC")).toInt(), 1)
        << "no key is used twice";
}

// Types both codes into the merge dialog, confirms, and checks that the payments arrived and that
// the source's header is gone.
TEST_F(PaymentWindows, MergeDialogMovesTheSourceIntoTheDestination)
{
    const QString period = con().scalar(s("SELECT ARPERIOD FROM Sys")).toString();
    // The destination must be a payment batch of the source's period, so it takes the current
    // receivables period. Its code is stored right-aligned in eight characters.
    con().execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], PRNJRNL) VALUES ('    MRG1', 'PA', :P, :D, FALSE)"),
                  {{s("P"), period}, {s("D"), QDate::currentDate()}});
    // Kept in a variable because the merge deletes this batch and it could not be looked up
    // afterwards.
    const QString demo = demoBatch();
    test::WindowWatcher watcher([&](QWidget *w) {
        if (w->objectName() != QLatin1String("frmMergePayments"))
            return;
        auto *from = w->findChild<QLineEdit *>(s("edtFrom"));
        auto *to = w->findChild<QLineEdit *>(s("edtTo"));
        // Setting the text from code does not emit the signal that a user's Enter or leaving the
        // field would, so it is emitted by hand. Without it the source is not checked as a typed
        // code would be.
        from->setText(demo.trimmed());
        emit from->editingFinished();
        EXPECT_TRUE(to->isEnabled());
        // Small letters and no padding, to show that a typed code is brought to its stored form
        // before it is looked up.
        to->setText(s("mrg1"));
        emit to->editingFinished();
        EXPECT_TRUE(w->findChild<QPushButton *>(s("btnOK"))->isEnabled());
        shoot(w, s("payment-merge.png"));
    });
    ui::ScopedScriptedPrompter script({s("do btnOK"), s("ok")});
    ShowMergePaymentBatches();
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().number, 5045);
    // Both payments of the demo batch must have arrived, the destination having started with none.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = '    MRG1'")).toInt(), 2);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), demo}}).toInt(), 0);
}

// The batch codes the base kit's record pick lists, trimmed and sorted.
QStringList pickedBatches(QWidget *w)
{
    // Walks the whole dataset behind the grid, so rows scrolled out of view count too. This leaves
    // the pick's cursor at the end; the script then chooses its batch by code, not by position.
    db::DataSet *ds = w->findChild<ui::DBGrid *>(s("dbgData"))->dataSetModel()->dataSet();
    QStringList out;
    for (ds->first(); !ds->eof(); ds->next())
        out << (*ds)[s("BATCH")].asString().trimmed();
    out.sort();
    return out;
}

// Opens the pick on the destination field, compares its rows with an independent query, and goes
// on to merge into the batch that was picked.
TEST_F(PaymentWindows, TheMergeDestinationPickListsTheSourcesPeriodOnlyAndNotTheSource)
{
    const QString period = con().scalar(s("SELECT ARPERIOD FROM Sys")).toString();
    // Any period but the current one serves, so the lowest is taken.
    const QString other = con().scalar(s("SELECT MIN(PERIOD) FROM PERIODS WHERE PERIOD <> :P"), {{s("P"), period}}).toString();
    // Two empty batches that differ in code and period, so the period alone decides that one is
    // offered and the other is not.
    for (const auto &[code, in] : {std::pair{"    MRG1", period}, std::pair{"    OTH1", other}})
        con().execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], PRNJRNL) VALUES (:B, 'PA', :P, :D, FALSE)"),
                      {{s("B"), s(code)}, {s("P"), in}, {s("D"), QDate::currentDate()}});
    const QString demo = demoBatch();
    // Worked out before the dialog runs, because the merge deletes the source. Asking the table
    // also covers other payment batches that the dataset may hold for this period.
    const QStringList periodBatches = [&] {
        QStringList out;
        db::Query q(dm->MainCon(), s("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'PA' AND PERIOD = :P AND BATCH <> :B"));
        q.setParam(s("P"), period);
        q.setParam(s("B"), demo);
        q.open();
        for (; !q.eof(); q.next())
            out << q[s("BATCH")].asString().trimmed();
        out.sort();
        return out;
    }();
    QStringList offered;
    test::WindowWatcher watcher([&](QWidget *w) {
        if (w->objectName() == QLatin1String("frmDocPick"))
            offered = pickedBatches(w);
    });
    // Moving the focus to the second field ends the entry of the source, and the pick button then
    // serves the field that has the focus. The code after "pick " keeps its four leading blanks,
    // since it is given as stored.
    ui::ScopedScriptedPrompter script({s("focus edtFrom"), s("type ") + demo.trimmed(), s("focus edtTo"), s("do btnPick"),
                                       s("pick     MRG1"), s("do btnOK"), s("ok")});
    ShowMergePaymentBatches();
    EXPECT_EQ(offered, periodBatches);
    EXPECT_TRUE(offered.contains(s("MRG1")));
    EXPECT_FALSE(offered.contains(s("OTH1"))) << "another period";
    EXPECT_FALSE(offered.contains(demo.trimmed())) << "the source itself";
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = '    MRG1'")).toInt(), 2) << "picked and merged";
}

// Sends the current payment to an existing batch through the pop-up menu's command and checks the
// prompts, the target's header and the window's own list.
TEST_F(PaymentWindows, MoveToAnotherBatchAsksWhereAndSaysWhereItWent)
{
    const QString period = con().scalar(s("SELECT ARPERIOD FROM Sys")).toString();
    // Starts with the journal flag set and a total of 10, so that both effects of the move can be
    // seen: the flag must be cleared and the total must grow. A target without a total would not
    // grow.
    con().execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], PRNJRNL, TOTAL) "
                    "VALUES ('    MOV1', 'PA', :P, :D, TRUE, 10)"),
                  {{s("P"), period}, {s("D"), QDate::currentDate()}});
    TfrmPaymentBatch form(*dm, demoBatch());
    // Read before the move, after which the current payment is a different one.
    const db::Money amount = form.Rules().Payments()[s("AMOUNT")].asMoney();
    // Yes to the first question and no to the second lead to the pick of an existing batch, and
    // "ok" closes the last message. The pick takes an answer but is not among the three recorded
    // numbers.
    ui::ScopedScriptedPrompter script({s("yes"), s("no"), s("pick     MOV1"), s("ok")});
    ASSERT_TRUE(form.action(s("mniMoveToBatch"))->isEnabled());
    form.action(s("mniMoveToBatch"))->trigger();
    QList<int> numbers;
    for (const auto &r : script->records())
        numbers << r.number;
    EXPECT_EQ(numbers, (QList<int>{10053, 10054, 10055}));
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = '    MOV1'")).toInt(), 1);
    EXPECT_EQ(db::Money::fromDouble(con().scalar(s("SELECT TOTAL FROM BATCHTTL WHERE BATCH = '    MOV1'")).toDouble()),
              db::Money(10) + amount);
    EXPECT_FALSE(con().scalar(s("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = '    MOV1'")).toBool());
    // One of the two payments is left, which shows that the open window was refreshed and not just
    // the table changed.
    EXPECT_EQ(form.findChild<ui::DBGrid *>(s("dbgPayments"))->model()->rowCount(), 1);
}

// The rows of a list dialog's grid, as "kind:number" (the kind column named).
QStringList listed(QWidget *w, const char *kind, const char *number)
{
    // Reads the dataset behind an open dialog, so it shows what the dialog's present find left in
    // the list. It moves the dialog's cursor, and the result is sorted, so expected lists must be
    // written in sorted order.
    db::DataSet *ds = w->findChild<ui::DBGrid *>(s("dbgList"))->dataSetModel()->dataSet();
    QStringList out;
    for (ds->first(); !ds->eof(); ds->next())
        out << (*ds)[QLatin1String(kind)].asString().trimmed() + QLatin1Char(':') +
                   (*ds)[QLatin1String(number)].asString().trimmed();
    out.sort();
    return out;
}

// Types `text` into the list's find box with the find-by choice `by` and
// presses Find; the rows listed then.
QStringList foundBy(QWidget *w, int by, const QString &text, const char *kind, const char *number)
{
    // The radio buttons are numbered like the find-by values of the list statements, so one number
    // serves both.
    w->findChild<QRadioButton *>(s("rbFind%1").arg(by))->click();
    auto *edit = w->findChild<QLineEdit *>(s("edtFind"));
    edit->setText(text);
    auto *find = w->findChild<QPushButton *>(s("btnFind"));
    // Clicking a disabled button does nothing, and the rows read next would then be those of the
    // previous find passing for a result.
    EXPECT_TRUE(find->isEnabled());
    find->click();
    return listed(w, kind, number);
}

// Runs a series of finds in one opening of the pick, so each must replace the one before it,
// including an empty result followed by another find.
TEST_F(PaymentWindows, TheDocumentPickFindsWhatWasTypedAndADateItCannotReadShowsEverything)
{
    const QString job = addCustomerDocuments();
    // Written in sorted order, as the helper returns them.
    const QStringList all{s("O:JOBO1"), s("O:NOJOB1"), s("P:OPEN1")};
    // OPEN_ would match OPEN1 if the underscore reached SQL as a wildcard, and a quote would end
    // the literal if the text were pasted in. Both must simply find nothing. Today's date finds
    // all three because the documents were dated today.
    struct {
        const char *name;
        int by;
        QString text;
        QStringList expected;
    } cases[] = {
        {"a date it cannot read: everything", 0, s("not a date"), all},
        {"today's date", 0, QDate::currentDate().toString(db::shortDateFormat()), all},
        {"a number in small letters", 1, s("open"), {s("P:OPEN1")}},
        {"a wildcard is a character", 1, s("OPEN_"), {}},
        {"a quote is a character", 1, s("OPEN'"), {}},
        {"by job: unposted only", 2, job.trimmed().toLower(), {s("O:JOBO1")}},
    };
    // Collected with the name of the case and checked once after the dialog closes, so a single
    // run reports all the cases that went wrong.
    QStringList failures;
    test::WindowWatcher watcher([&](QWidget *w) {
        if (w->objectName() != QLatin1String("frmPickPaymentInvoice"))
            return;
        for (const auto &c : cases) {
            const QStringList got = foundBy(w, c.by, c.text, "DOCTYPE", "INVNO");
            if (got != c.expected)
                failures << s("%1: %2").arg(QLatin1String(c.name), got.join(QLatin1Char(',')));
            // Enabled must equal "there are rows": the button goes off for an empty find and must
            // come back on with the next one that finds something.
            if (w->findChild<QPushButton *>(s("btnOK"))->isEnabled() != !c.expected.isEmpty())
                failures << s("%1: OK follows the rows").arg(QLatin1String(c.name));
        }
    });
    ui::ScopedScriptedPrompter script({s("cancel")});
    QString invNo, kind, ref;
    EXPECT_FALSE(PickPaymentDocument(customer, QString(), invNo, kind, ref));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    // An unreadable date widens the list without telling the user, so no prompt may have been
    // recorded.
    EXPECT_TRUE(script->records().isEmpty()) << "no message on the way";
}

// Uses the Doc button on a new payment to find its customer through a document number, and checks
// which documents that list admits on the way.
TEST_F(PaymentWindows, DocFindsTheCustomerOfAnyOpenDocumentForThePayment)
{
    addCustomerDocuments();
    TfrmPaymentBatch form(*dm, s("NEW"));
    QStringList byNumber, byWildcard, whole;
    test::WindowWatcher watcher([&](QWidget *w) {
        if (w->objectName() != QLatin1String("frmFindDoc"))
            return;
        byNumber = foundBy(w, 2, s("open1"), "ID", "INVNO");
        // Both finds must come back empty, so their rows are joined and checked together: a
        // wildcard in the document number and a quote in the company name.
        byWildcard = foundBy(w, 2, s("OPEN_"), "ID", "INVNO") + foundBy(w, 1, s("O'Brien"), "ID", "INVNO");
        // Find is not pressed after this: emptying the box must by itself bring the whole list
        // back.
        w->findChild<QLineEdit *>(s("edtFind"))->clear();
        whole = listed(w, "ID", "INVNO");
        w->resize(760, 420);
        shoot(w, s("payment-find-document.png"));
    });
    // The payment is started first, so the customer that is found lands on it.
    form.findChild<QPushButton *>(s("btnAdd"))->click();
    ui::ScopedScriptedPrompter script({s("pick 9902")});
    form.findChild<QPushButton *>(s("btnDoc"))->click();
    // The one answer can be used up only by the dialog opening, so this also covers a button that
    // does nothing.
    EXPECT_EQ(script->remaining(), 0) << "the find was opened";
    EXPECT_EQ(byNumber, QStringList{s("9902:OPEN1")});
    EXPECT_TRUE(byWildcard.isEmpty());
    EXPECT_TRUE(whole.contains(s("9902:CR1"))) << "a credit balance is listed";
    EXPECT_TRUE(whole.contains(s("9902:JOBO1")));
    EXPECT_FALSE(whole.contains(s("9902:SET1")));
    EXPECT_FALSE(whole.contains(s("9902:NOJOB1")));
    EXPECT_EQ(form.Rules().Payments()[s("ID")].asString(), customer) << "the payment takes the document's customer";
    EXPECT_TRUE(form.findChild<QLabel *>(s("lblCustomer"))->text().contains(s("Kowhai Interiors")))
        << form.findChild<QLabel *>(s("lblCustomer"))->text().toStdString();
    // The unfinished payment is dropped before the batch is killed, so that clearing up starts
    // from a batch with nothing in edit. The two answers are for the two questions that Kill Batch
    // asks.
    form.Rules().CancelPayment();
    ui::ScopedScriptedPrompter kill({s("yes"), s("yes")});
    form.KillBatch();
}

// Tries the three ways of answering the two questions on the same batch, and compares the window's
// state with the rows left in the tables.
TEST_F(PaymentWindows, KillBatchAsksTwiceAndOnlyTwoYesesRemoveTheBatch)
{
    // The case that removes the batch has to come last, since the earlier ones need it to be
    // there.
    const struct {
        QStringList answers;
        bool gone;
    } cases[] = {{{s("no")}, false}, {{s("yes"), s("no")}, false}, {{s("yes"), s("yes")}, true}};
    const QString batch = demoBatch();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answers.join(QLatin1Char(',')).toStdString());
        TfrmPaymentBatch form(*dm, batch);
        form.show();
        ui::ScopedScriptedPrompter script(c.answers);
        form.findChild<QPushButton *>(s("btnKill"))->click();
        QList<int> asked;
        for (const auto &r : script->records())
            asked << r.number;
        // A no at the first question ends the matter, so as many questions are expected as there
        // are answers: 5183 alone for one, 5183 and 5184 for two.
        EXPECT_EQ(asked, (QList<int>{5183, 5184}).mid(0, c.answers.size()));
        EXPECT_EQ(form.CanCloseBatch(), c.gone);
        EXPECT_EQ(form.isVisible(), !c.gone);
        EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), c.gone ? 0 : 1);
        EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), c.gone ? 0 : 2);
        if (!c.gone) {
            ui::ScopedScriptedPrompter ok(QStringList{});
            // A batch that was kept is left through OK, so that its header is let go before the
            // next case opens it again.
            form.Ok();
        }
    }
}

// Gives the amount question three unusable answers and then a good one, and checks what the
// payment and its allocation look like afterwards.
TEST_F(PaymentWindows, ChangeAmountAsksAgainUntilTheAmountReads)
{
    TfrmPaymentBatch form(*dm, demoBatch());
    form.show();
    // Traced: "abc" does not read (6087), 0 is refused as empty (6238) and -4 as negative (6268).
    // The question 5359 returns after each message, so it is asked four times before 150.25 is
    // taken.
    ui::ScopedScriptedPrompter script({s("text abc"), s("ok"), s("text 0"), s("ok"), s("text -4"), s("ok"), s("text 150.25")});
    ASSERT_TRUE(form.action(s("mniChangeAmount"))->isEnabled());
    form.action(s("mniChangeAmount"))->trigger();
    QList<int> asked;
    for (const auto &r : script->records())
        asked << r.number;
    EXPECT_EQ(asked, (QList<int>{5359, 6087, 5359, 6238, 5359, 6268, 5359}));
    EXPECT_EQ(form.Rules().Payments()[s("AMOUNT")].asMoney(), *db::Money::parse(s("150.25")));
    EXPECT_EQ(form.Rules().Allocations().state(), db::DataSetState::Edit) << "the first allocation waits to be balanced";
    // OK must stay off while an allocation is in edit, since the new amount no longer matches what
    // was allocated.
    EXPECT_FALSE(form.findChild<QPushButton *>(s("btnOK"))->isEnabled());
    shoot(&form, s("payment-batch-change-amount.png"));
    // Ends the edit that the command left open before the window is destroyed.
    form.Rules().CancelAllocation();
}

// The keyboard and the mouse in the two grids: Enter and Shift+Enter walk
// the columns, Enter in the hold column stores the payment and goes to the
// allocations, F5 opens the calculator on the cell, a double-click toggles
// the hold flag or opens the document pick, Enter on the amount stores the
// allocation and starts the next payment.
TEST_F(PaymentWindows, TheGridsAreWorkedByEnterDoubleClicksAndTheCalculator)
{
    // Customer 1006 is used throughout this test, and the document has to be posted and open for
    // the pick to offer it as "P".
    const QString invNo =
        con().scalar(s("SELECT INVNO FROM AR WHERE ID = '  1006' AND [TYPE] = 'IN' AND BAL > 0")).toString().trimmed();
    ASSERT_FALSE(invNo.isEmpty()) << "the demo customer owes on a posted invoice";
    TfrmPaymentBatch form(*dm, s("NEW"));
    form.resize(900, 640);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *pay = form.findChild<ui::DBGrid *>(s("dbgPayments"));
    auto *det = form.findChild<ui::DBGrid *>(s("dbgDetails"));
    ASSERT_TRUE(pay && det);
    // Names the column by its dataset field and not by its title or position, so the checks
    // survive a change of wording or order.
    const auto column = [](ui::DBGrid *g) {
        const db::Field *f = g->dataSetModel()->fieldAt(g->currentIndex().column());
        return f ? f->name() : QString();
    };
    const auto cell = [](ui::DBGrid *g, const char *field) {
        // With no current row the index gives -1, which is raised to 0 so that the first row is
        // meant.
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->dataSetModel()->fieldAt(c)->name() == QLatin1String(field))
                return g->model()->index(std::max(0, g->currentIndex().row()), c);
        return QModelIndex();
    };
    const auto doubleClick = [](ui::DBGrid *g, const QModelIndex &at) {
        // The plain click first makes the cell current, as the first half of a real double-click
        // does. Both go to the viewport, because that is the part of an item view that receives
        // the mouse.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(at).center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(at).center());
    };
    // One prompter serves the whole test. Answers are added just before the step that should use
    // them, so a remaining count of zero after that step shows that its dialog opened.
    ui::ScopedScriptedPrompter script(QStringList{});

    form.findChild<QPushButton *>(s("btnAdd"))->click();
    EXPECT_EQ(column(pay), s("ID")) << "a new payment starts at its customer";
    // Types the value and presses Enter, so the next check finds the following column current and
    // the code already padded to six characters.
    form.enterText(s("1006"));
    EXPECT_EQ(column(pay), s("PayMethod"));
    EXPECT_EQ(pay->model()->data(cell(pay, "ID"), Qt::EditRole).toString(), s("  1006"));
    QTest::keyClick(pay, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(column(pay), s("ID"));
    QTest::keyClick(pay, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(column(pay), s("ID")) << "not before the first column";
    QTest::keyClick(pay, Qt::Key_Return);
    EXPECT_EQ(column(pay), s("PayMethod"));
    // Method "A" has no details to ask for, so Enter goes straight on to the date.
    form.enterText(s("A"));
    EXPECT_EQ(column(pay), s("DATE"));
    QTest::keyClick(pay, Qt::Key_Return);
    EXPECT_EQ(column(pay), s("CHECK"));
    QTest::keyClick(pay, Qt::Key_Return);
    form.enterText(s("60"));
    EXPECT_EQ(column(pay), s("HOLD"));

    // F5 on the amount: 60 halved by the calculator.
    QTest::keyClick(pay, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(column(pay), s("AMOUNT"));
    // The calculator starts from the cell's 60: divide, 2 and equals give 30, and the last button
    // puts that back into the cell.
    script->addAnswers({s("do btnDivide"), s("do btn2"), s("do btnEquals"), s("do btnPut")});
    QTest::keyClick(pay, Qt::Key_F5);
    EXPECT_EQ(script->remaining(), 0) << "the calculator was opened";
    EXPECT_EQ(form.Rules().Payments()[s("AMOUNT")].asMoney(), db::Money::fromDouble(30.0));

    // The hold flag, as the grid draws it, toggled by a double-click.
    const bool held = pay->model()->data(cell(pay, "HOLD"), Qt::EditRole).toBool();
    doubleClick(pay, cell(pay, "HOLD"));
    EXPECT_EQ(pay->model()->data(cell(pay, "HOLD"), Qt::EditRole).toBool(), !held);
    doubleClick(pay, cell(pay, "HOLD"));
    EXPECT_EQ(pay->model()->data(cell(pay, "HOLD"), Qt::EditRole).toBool(), held);

    // Enter in the hold column stores the payment; an allocation of what
    // remains waits at its document.
    ASSERT_EQ(column(pay), s("HOLD"));
    QTest::keyClick(pay, Qt::Key_Return);
    EXPECT_EQ(form.Rules().Payments().state(), db::DataSetState::Browse);
    EXPECT_EQ(form.Rules().Allocations().state(), db::DataSetState::Insert);
    EXPECT_EQ(column(det), s("INVNO"));
    // Asks the window for its own focus widget, which does not require the window to be the active
    // one on the desktop.
    EXPECT_EQ(form.focusWidget(), det);

    // A double-click on the document opens the pick.
    script->addAnswers({s("pick ") + invNo});
    doubleClick(det, cell(det, "INVNO"));
    EXPECT_EQ(script->remaining(), 0) << "the pick was opened";
    EXPECT_EQ(det->model()->data(cell(det, "INVNO"), Qt::EditRole).toString().trimmed(), invNo);
    EXPECT_EQ(det->model()->data(cell(det, "OEDT"), Qt::EditRole).toString(), s("P"));
    // Compared without trimming, unlike the number above, because the padding is part of what must
    // be right.
    EXPECT_EQ(form.Rules().Allocations()[s("ARREF")].asString(),
              con().scalar(s("SELECT REFERENCE FROM AR WHERE ID = '  1006' AND [TYPE] = 'IN' AND BAL > 0")).toString())
        << "the invoice's reference as the ledger keeps it, which the posting looks for";
    // A step back and forth across the kind column shows that Enter walks this grid as it walks
    // the other, and returns to the document for the next step.
    QTest::keyClick(det, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(column(det), s("OEDT"));
    QTest::keyClick(det, Qt::Key_Return);
    EXPECT_EQ(column(det), s("INVNO"));
    QTest::keyClick(det, Qt::Key_Return);
    EXPECT_EQ(column(det), s("PDTODAY")) << "a posted document goes on to its amount";
    // The proposed amount is accepted as it stands. It is the lesser of the payment's remaining 30
    // and what is open on the invoice, and storing it leaves nothing to allocate, so a new payment
    // begins.
    QTest::keyClick(det, Qt::Key_Return);
    EXPECT_EQ(form.Rules().Allocations().state(), db::DataSetState::Browse);
    EXPECT_EQ(form.Rules().Payments().state(), db::DataSetState::Insert) << "the payment is allocated: the next one";
    EXPECT_EQ(column(pay), s("ID"));
    EXPECT_EQ(form.findChild<QLabel *>(s("lblPaymentsTotal"))->text(),
              db::formatValue(db::FieldType::Money, QVariant::fromValue(db::Money::fromDouble(30.0)),
                              dm->GetPriceDisplayFormat()));
    // Drops the new payment, which has nothing in it yet. The query that follows then finds the
    // one stored allocation of 30 through its payment's reference.
    form.findChild<QPushButton *>(s("btnDelete"))->click();
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYDET D INNER JOIN PAYMENTS P ON P.REFERENCE = D.PAYREF "
                             "WHERE P.BATCH = :B AND D.PDTODAY = 30"),
                           {{s("B"), form.Rules().Batch()}})
                  .toInt(),
              1);
    shoot(&form, s("payment-batch-keyboard.png"));
}

// Pick serves the control with the focus: the header's date and period, and
// the payment's customer and date; it is off on the other columns. A
// double-click on the header's date or on a payment's date opens the
// calendar, and the day chosen lands there.
TEST_F(PaymentWindows, PickFollowsTheFocusedColumnAndADoubleClickOnADateOpensTheCalendar)
{
    TfrmPaymentBatch form(*dm, s("NEW"));
    form.resize(900, 640);
    form.show();
    // Waits for the window to be active, not merely shown, because the checks below depend on
    // which control has the keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TPaymentBatchRules &rules = form.Rules();
    // Gives the grid a row, without which there would be no cells to put the focus on.
    rules.AddPayment();
    auto *pay = form.findChild<ui::DBGrid *>(s("dbgPayments"));
    auto *pick = form.findChild<QPushButton *>(s("btnPick"));
    // Each entry gives a control, the grid's field or null for a plain control, and whether Pick
    // must be on while the focus is there.
    test::ExpectOnWhereFocused(pick, {{form.findChild<QWidget *>(s("edtDate")), nullptr, true},
                      {form.findChild<QWidget *>(s("edtPeriod")), nullptr, true},
                      {form.findChild<QWidget *>(s("edtTotal")), nullptr, false},
                      {pay, "ID", true},
                      {pay, "PayMethod", false},
                      {pay, "DATE", true},
                      {pay, "CHECK", false},
                      {pay, "AMOUNT", false}});

    // The first day of the batch's own period, so the chosen date falls within it whatever day the
    // test runs.
    const QDate start = con().scalar(s("SELECT START FROM PERIODS WHERE PERIOD = :P"),
                                     {{s("P"), rules.Header()[s("PERIOD")].asString()}})
                            .toDate();
    ui::ScopedScriptedPrompter script({s("date ") + start.toString(Qt::ISODate)});
    const QModelIndex date = test::FieldCell(pay, "DATE");
    QTest::mouseClick(pay->viewport(), Qt::LeftButton, Qt::NoModifier, pay->visualRect(date).center());
    QTest::mouseDClick(pay->viewport(), Qt::LeftButton, Qt::NoModifier, pay->visualRect(date).center());
    EXPECT_EQ(script->remaining(), 0) << "the calendar was opened on the payment's date";
    EXPECT_EQ(rules.Payments()[s("DATE")].asDate(), start);
    // The payment is given up before the header's fields are worked, as it was needed just for its
    // cells.
    rules.CancelPayment();

    script->addAnswers({s("date ") + start.toString(Qt::ISODate)});
    QTest::mouseDClick(form.findChild<QWidget *>(s("edtDate")), Qt::LeftButton);
    EXPECT_EQ(script->remaining(), 0) << "the calendar was opened on the batch date";
    EXPECT_EQ(rules.Header()[s("DATE")].asDate(), start);
    // Picks the period that the batch already has, so the header does not change; what counts is
    // that the list opened and took the answer.
    script->addAnswers({s("pick ") + rules.Header()[s("PERIOD")].asString()});
    form.findChild<QWidget *>(s("edtPeriod"))->setFocus();
    // Clicking from code does not move the focus, so the period field still has it and decides
    // what Pick opens.
    pick->click();
    EXPECT_EQ(script->remaining(), 0) << "Pick on the period opens the open periods";
}

} // namespace
} // namespace zarn::ar::windowtest
