// Debit/credit memos of both ledger programs: the new-balance rule, the memo
// dialog's defaults and refusals, what a save writes, and the memo window's
// items and buttons.

#include "APFixture.h"

#include "zarn/ledgers/MemBatch.h"
#include "zarn/ledgers/MemoEdit.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace zarn;

namespace {

// Fixture over the shop dataset. The constructor reads accounts and dates from the database, so no
// test hard-codes them, and the helpers insert ledger rows directly. Tests add their rows before
// they open a memo window, since the window is expected to show them once a code is entered.
class Memo : public aptest::APMainFixture {
protected:
    Memo() : APMainFixture(test::ShopDataset::Kind::Shop)
    {
        // MIN makes the choice repeatable where several accounts carry the same description. DESC
        // is quoted because it is an SQL keyword.
        postingAcct = con().scalar(QStringLiteral("SELECT MIN(ACCT) FROM ACCT WHERE \"DESC\" = 'COS - Floor Coverings'")).toString();
        inventoryAcct = con().scalar(QStringLiteral("SELECT MIN(ACCT) FROM ACCT WHERE INVACCT = TRUE")).toString();
        // Taken from the posting account, so that the inserted rows, the dialogs and the account
        // the memos are booked to agree on the entity.
        entity = EntityOfAccount(postingAcct);
        // The start of the payables period serves the receivables rows and memos too, so both
        // ledgers are tested with one date.
        periodStart = con().scalar(QStringLiteral("SELECT P.START FROM PERIODS P INNER JOIN Sys S ON P.PERIOD = S.APPERIOD")).toDate();
    }

    // A posted AP row of vendor 2009 (or customer `customer`).
    void addAP(const QString &reference, const QString &type, int balance, const QString &customer = {})
    {
        // A row belongs to one side only: with a customer given, ID is bound as a null string,
        // otherwise CUSTID stays empty. Codes are right-aligned to six characters, hence the
        // blanks before 2009. T00001 gets the invoice number "  INV001", eight characters wide.
        // AMT and BAL are equal, so the row is wholly open.
        con().execute(QStringLiteral("INSERT INTO AP (ID, CUSTID, REFERENCE, INVNO, \"TYPE\", \"DATE\", \"DESC\", AMT, BAL, ENTITY) "
                                     "VALUES (:ID, :C, :R, :N, :T, :D, 'Carpet', :A, :B, :E)"),
                      {{QStringLiteral("ID"), customer.isEmpty() ? QStringLiteral("  2009") : QString()},
                       {QStringLiteral("C"), customer},
                       {QStringLiteral("R"), reference},
                       {QStringLiteral("N"), QStringLiteral("  INV") + reference.right(3)},
                       {QStringLiteral("T"), type},
                       {QStringLiteral("D"), periodStart},
                       {QStringLiteral("A"), balance},
                       {QStringLiteral("B"), balance},
                       {QStringLiteral("E"), entity}});
    }
    void addAR(const QString &reference, const QString &type, int balance)
    {
        // Unlike the payables helper this one has a fixed customer and invoice number, so its rows
        // can be told apart by reference and type alone.
        con().execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", \"DESC\", AMT, BAL, ENTITY) "
                                     "VALUES ('  1001', :R, '    1', :T, :D, 'Floor', :A, :B, :E)"),
                      {{QStringLiteral("R"), reference},
                       {QStringLiteral("T"), type},
                       {QStringLiteral("D"), periodStart},
                       {QStringLiteral("A"), balance},
                       {QStringLiteral("B"), balance},
                       {QStringLiteral("E"), entity}});
    }
    // A table name can't be a bound parameter, so it goes into the text, and callers pass literals
    // only. The whole table is counted, which relies on the dataset starting without memos: the
    // tests compare with 0 and 1 directly.
    int memos(const char *table) { return con().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }
    bool flag(const char *name)
    {
        return con().scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(name))).toBool();
    }

    QString postingAcct, inventoryAcct, entity;
    QDate periodStart;
};

// A memo's effect depends on the type of the item as well as on debit or credit. For an open
// balance of 100 and a memo of 40, a credit leaves 60 on an invoice but 140 on an unapplied
// payment, and a debit does the reverse. No database is needed, so this is a plain TEST.
TEST(MemoNewBalance, CreditsLowerInvoicesAndRaiseUnappliedPayments)
{
    struct Case {
        const char *type, *drcr;
        int balance, amount;
        // An empty value stands for a type that yields no new balance at all, as PA does, which is
        // different from a balance of zero.
        std::optional<int> want;
    };
    const Case cases[] = {
        {"IN", "C", 100, 40, 60}, {"IN", "D", 100, 40, 140}, {"LC", "C", 15, 5, 10},     {"LC", "D", 15, 5, 20},
        {"UN", "D", 100, 40, 60}, {"UN", "C", 100, 40, 140}, {"PA", "C", 100, 40, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto got = ledgers::MemoNewBalance(QLatin1String(c.type), QLatin1String(c.drcr), db::Money(c.balance), db::Money(c.amount));
        // Whether there is a result is settled before its value is compared, so a missing one ends
        // the test with the type and the side named.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.type << c.drcr;
        if (got) {
            EXPECT_EQ(*got, db::Money(*c.want)) << c.type << c.drcr;
        }
    }
}

TEST_F(Memo, TheDialogShowsTheNewBalanceAsTheAmountAndTypeChange)
{
    // The first flag decides whether the account box is shown, the second selects receivables. The
    // last two strings are the customer and the vendor, of which one is filled. Payables dialogs
    // are given an empty type here, and still start as a credit.
    ledgers::TfrmMemoEdit d(true, false, QStringLiteral("T00001"), entity, QString(), db::Money(100), false, QString(),
                       QStringLiteral("  2009"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Debit/Credit Memo"));
    EXPECT_EQ(d.cbMemoType->currentText(), QStringLiteral("Credit"));
    d.edAmount->setText(QStringLiteral("40"));
    EXPECT_EQ(d.lblNewBal->text(), QStringLiteral("60.00"));
    // The amount is not typed again, so the change of type alone has to refresh the label: 100 +
    // 40 instead of 100 - 40.
    d.cbMemoType->setCurrentIndex(1);
    EXPECT_EQ(d.lblNewBal->text(), QStringLiteral("140.00"));
    // The date defaults into the current period.
    EXPECT_TRUE(d.edDate->date() >= periodStart) << qPrintable(d.edDate->date().toString());
}

TEST_F(Memo, F5InTheAmountPutsTheCalculatorsResultThereUnrounded)
{
    ledgers::TfrmMemoEdit d(true, false, QStringLiteral("T00001"), entity, QString(), db::Money(100), false, QString(),
                       QStringLiteral("  2009"));
    d.edAmount->setText(QStringLiteral("40"));
    // The prompter must be in place before the key is pressed, as it answers the calculator while
    // that is open. The calculator starts from the 40 already in the box, so the steps divide 40
    // by 3 and put the result back.
    ui::ScopedScriptedPrompter calc(
        {QStringLiteral("do btnDivide"), QStringLiteral("do btn3"), QStringLiteral("do btnEquals"), QStringLiteral("do btnPut")});
    QTest::keyClick(d.edAmount, Qt::Key_F5);
    // Nothing remaining means that the calculator did open and took each step, so the text checked
    // next did not come about some other way.
    EXPECT_EQ(calc->remaining(), 0);
    // Only the start is compared, because the number of further threes is not what matters here; a
    // result rounded to 13.33 would fail.
    EXPECT_TRUE(d.edAmount->text().startsWith(QLatin1String("13.3333"))) << qPrintable(d.edAmount->text());
    // The label rounds although the box does not: 100 - 13.3333 is 86.6667, shown as 86.67.
    EXPECT_EQ(d.lblNewBal->text(), QStringLiteral("86.67"));
}

TEST_F(Memo, ADoubleClickOnTheDateOrTheAccountPicksItAsPickDoes)
{
    const QDate day = periodStart.addDays(1);
    ledgers::TfrmMemoEdit d(true, false, QStringLiteral("T00001"), entity, QString(), db::Money(100), false, QString(),
                       QStringLiteral("  2009"));
    {
        // The inner block ends this script before the next one is set up, so each double-click is
        // answered by its own.
        ui::ScopedScriptedPrompter script({QStringLiteral("date ") + day.toString(Qt::ISODate)});
        // A date edit shows its text in an inner line edit that receives the mouse, so the
        // double-click has to be sent to that child.
        QTest::mouseDClick(d.edDate->findChild<QLineEdit *>(), Qt::LeftButton);
        EXPECT_EQ(script->remaining(), 0);
        EXPECT_EQ(d.edDate->date(), day);
    }
    ui::ScopedScriptedPrompter script({QStringLiteral("pick ") + postingAcct});
    QTest::mouseDClick(d.edAcct, Qt::LeftButton);
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_EQ(d.edAcct->value(), postingAcct);
}

TEST_F(Memo, AnUnappliedReceivablesPaymentDefaultsToADebit)
{
    // The default is the side that lowers the balance under the rule tested in MemoNewBalance: a
    // debit for an unapplied payment, a credit for IN and LC.
    for (const auto &[type, debit] : {std::pair{"UN", true}, std::pair{"IN", false}, std::pair{"LC", false}}) {
        ledgers::TfrmMemoEdit d(true, true, QStringLiteral("R00001"), entity, QLatin1String(type), db::Money(100), false,
                           QStringLiteral("  1001"));
        EXPECT_EQ(d.cbMemoType->currentText(), debit ? QStringLiteral("Debit") : QStringLiteral("Credit")) << type;
    }
}

TEST_F(Memo, AnEmptyMemoIsRefusedListingWhatIsMissingAndTheAccountOnlyWhileShown)
{
    // The dialog collects the missing fields into a single message instead of stopping at the
    // first. A hidden account box must not be asked for, as the user could not fill it in. The
    // date is never listed since it has a default.
    for (const bool shown : {true, false}) {
        ledgers::TfrmMemoEdit d(shown, false, QStringLiteral("T00001"), entity, QString(), db::Money(100), false, QString(),
                           QStringLiteral("  2009"));
        EXPECT_EQ(d.edAcct->isVisibleTo(&d), shown);
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        d.bbnOK->click();
        // An ASSERT, because the lines below take the first record and an empty list has none.
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().first().number, 6009);
        EXPECT_EQ(script->records().first().text,
                  shown ? QStringLiteral("The following must be filled in:\rAccount,\rAmount,\rDescription.")
                        : QStringLiteral("The following must be filled in:\rAmount,\rDescription."));
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(memos("APMemo"), 0);
}

TEST_F(Memo, ADateOutsideThePeriodAndAnInventoryHeaderOrUnknownAccountAreRefused)
{
    ASSERT_FALSE(inventoryAcct.isEmpty());
    // Replaces the last four characters of the posting account and keeps the part before them, so
    // an account ending in 1234 would give the same prefix with 5999. The row is then inserted as
    // a header.
    const QString headerAcct = postingAcct.left(postingAcct.size() - 4) + QStringLiteral("5999");
    con().execute(QStringLiteral("INSERT INTO ACCT (ACCT, \"DESC\", \"TYPE\", HEADER) VALUES (:A, 'Cost of Sales', 'CS', TRUE)"),
                  {{QStringLiteral("A"), headerAcct}});
    struct Case {
        const char *what;
        QDate date;
        QString acct;
        int number;
        QString text;
    };
    // Each case spoils one field and leaves the others valid, so the single message expected can
    // only come from the rule under test.
    const Case cases[] = {
        {"a date a year back", periodStart.addYears(-1), postingAcct, 6123, QStringLiteral("The date is outside the period.")},
        {"an inventory account", periodStart, inventoryAcct, -1, QStringLiteral("Account is an Item Inventory Account.")},
        {"no such account", periodStart, QStringLiteral("99-99-9999"), 6006, QStringLiteral("Account not found.")},
        {"a header account", periodStart, headerAcct, 6062, QStringLiteral("The Account is a header account.")},
    };
    for (const Case &c : cases) {
        ledgers::TfrmMemoEdit d(true, false, QStringLiteral("T00001"), entity, QString(), db::Money(100), false, QString(),
                           QStringLiteral("  2009"));
        d.edDate->setDate(c.date);
        d.edAcct->setValue(c.acct);
        d.edAmount->setText(QStringLiteral("40"));
        d.edDesc->setText(QStringLiteral("Short delivery"));
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        d.bbnOK->click();
        ASSERT_EQ(script->records().size(), 1) << c.what;
        EXPECT_EQ(script->records().first().number, c.number) << c.what;
        EXPECT_EQ(script->records().first().text, c.text) << c.what;
    }
    // Counted once after the loop: a memo written by any of the four refused dialogs would show
    // here.
    EXPECT_EQ(memos("APMemo"), 0);
}

TEST_F(Memo, ASavedMemoIsStoredAndClearsThePrintedFlagOfItsLedger)
{
    for (const bool receivables : {false, true}) {
        const char *flagName = receivables ? "ARMEMOPRN" : "APMEMOPRN";
        // Both flags are raised again on each pass, since the pass before has cleared one of them.
        // Only then can the test tell a cleared flag from one left alone.
        con().execute(QStringLiteral("UPDATE Sys SET APMEMOPRN = TRUE, ARMEMOPRN = TRUE"));
        // Receivables gets a type and a customer, payables an empty type and a vendor. The ID
        // stored in the memo has to be the one of these two that was filled.
        ledgers::TfrmMemoEdit d(true, receivables, QStringLiteral("X00001"), entity, receivables ? QStringLiteral("IN") : QString(),
                           db::Money(100), false, receivables ? QStringLiteral("  1001") : QString(),
                           receivables ? QString() : QStringLiteral("  2009"));
        d.edDate->setDate(periodStart);
        d.edAcct->setValue(postingAcct);
        d.edAmount->setText(QStringLiteral("40"));
        d.edDesc->setText(QStringLiteral("Short delivery"));
        // An empty script still records what is asked, so a save that raises any message fails on
        // the next check.
        ui::ScopedScriptedPrompter script;
        d.bbnOK->click();
        EXPECT_TRUE(script->records().isEmpty()) << qPrintable(script->records().value(0).text);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        const QString table = receivables ? QStringLiteral("ARMemo") : QStringLiteral("APMemo");
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT AMT FROM %1 WHERE REFERENCE = 'X00001'").arg(table)).toDouble(), 40.0);
        // The type box was never touched, so the C stored here is the dialog's default of Credit
        // for an invoice.
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT DRCR FROM %1 WHERE REFERENCE = 'X00001'").arg(table)).toString(), QStringLiteral("C"));
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT ID FROM %1 WHERE REFERENCE = 'X00001'").arg(table)).toString(),
                  receivables ? QStringLiteral("  1001") : QStringLiteral("  2009"));
        EXPECT_FALSE(flag(flagName)) << flagName;
        EXPECT_TRUE(flag(receivables ? "APMEMOPRN" : "ARMEMOPRN")) << "the other ledger's flag stays";
    }
}

TEST_F(Memo, TheWindowFindsATypedVendorAndTakesMemosOnInvoicesOnly)
{
    addAP(QStringLiteral("T00001"), QStringLiteral("IN"), 100);
    addAP(QStringLiteral("T00002"), QStringLiteral("PA"), -50);
    addAP(QStringLiteral("T00003"), QStringLiteral("CR"), -20);
    ledgers::TfrmMemo w(false);
    // The code is typed without blanks and looked up in its padded form, so 2009 becomes "  2009".
    ASSERT_TRUE(w.enterCode(QStringLiteral("2009")));
    EXPECT_EQ(w.code(), QStringLiteral("  2009"));
    EXPECT_FALSE(w.lblCompany->text().isEmpty());
    // The dataset itself has no items for this vendor, so the count covers just the three rows
    // inserted above.
    ASSERT_EQ(w.items().size(), 3u);
    for (int r = 0; r < 3; ++r) {
        w.setCurrentRow(r);
        // Rows are recognised by their type and not by position, so the test does not depend on
        // the order in which the window lists them.
        const bool invoice = w.items()[size_t(r)].type == QLatin1String("IN");
        EXPECT_EQ(w.bbnAdd->isEnabled(), invoice) << r;
        // Edit and Delete work on an existing memo, and none of these items has one yet, the
        // invoice included.
        EXPECT_FALSE(w.bbnEdit->isEnabled()) << r;
        EXPECT_FALSE(w.bbnDelete->isEnabled()) << r;
        EXPECT_EQ(w.dbgItems->item(r, 5)->text().isEmpty(), !invoice) << "the balance shows on invoices only";
    }
    // An unknown code is refused and named.
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    EXPECT_FALSE(w.enterCode(QStringLiteral("999999")));
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().text, QStringLiteral("Vendor not found."));
    // A refused code must not replace the current one, or the window would show one vendor's items
    // under another's code.
    EXPECT_EQ(w.code(), QStringLiteral("  2009"));
}

// The items' columns hold the ledger's longest values: a description of its
// full 40 characters, an amount to 9,999,999.99.
TEST_F(Memo, TheItemsShowTheirLongestDescriptionAndAmountWhole)
{
    // The whole amount shows as 9,999,999.00, as many characters as the longest value.
    addAP(QStringLiteral("T00001"), QStringLiteral("IN"), 9999999);
    const QString longest = QStringLiteral("Underlay, booked to the wrong supplier 1");
    ASSERT_EQ(longest.size(), 40);
    // The helper writes a fixed description, so the long one has to be set afterwards, but before
    // the window reads the row.
    con().execute(QStringLiteral("UPDATE AP SET \"DESC\" = :D WHERE REFERENCE = 'T00001'"), {{QStringLiteral("D"), longest}});
    ledgers::TfrmMemo w(false);
    w.show();
    ASSERT_TRUE(w.enterCode(QStringLiteral("2009")));
    ASSERT_EQ(w.items().size(), 1u);
    const QFontMetrics fm = w.dbgItems->fontMetrics();
    for (int c = 0; c < w.dbgItems->columnCount(); ++c) {
        // A table cell without an item returns null, and is measured as empty text.
        const QString text = w.dbgItems->item(0, c) ? w.dbgItems->item(0, c)->text() : QString();
        // Six pixels are added to the text's width, so a column that only just holds the bare text
        // fails.
        EXPECT_LE(fm.horizontalAdvance(text) + 6, w.dbgItems->columnWidth(c)) << c << ": " << qPrintable(text);
    }
    // The width check alone would pass on a shortened text, so the description is also compared in
    // full.
    EXPECT_EQ(w.dbgItems->item(0, 3)->text().trimmed(), longest);
}

// A screen reader names the ID box and the items grid of either ledger's window.
TEST_F(Memo, TheWindowsIDBoxAndItemsAreNamed)
{
    addAP(QStringLiteral("T00001"), QStringLiteral("IN"), 100);
    for (const bool receivables : {false, true}) {
        ledgers::TfrmMemo w(receivables);
        w.show();
        // The check reports faults of several kinds; only controls without a name matter here.
        for (const ui::FitFault &f : ui::fitFaults(w))
            EXPECT_NE(f.kind, QStringLiteral("unnamed")) << qPrintable(f.line());
        EXPECT_FALSE(w.dbgItems->accessibleName().isEmpty());
    }
}

TEST_F(Memo, TheWindowOpensOnTheFirstVendorWithItsFirstItemChosen)
{
    // This row belongs to vendor 2009, while the window opens on 2001. The chosen first row and
    // the enabled Add button therefore depend on an item that the dataset already holds for 2001.
    addAP(QStringLiteral("T00001"), QStringLiteral("IN"), 100);
    ledgers::TfrmMemo w(false);
    EXPECT_EQ(w.code(), QStringLiteral("  2001"));
    EXPECT_EQ(w.edID->value().trimmed(), QStringLiteral("2001"));
    EXPECT_EQ(w.currentRow(), 0);
    EXPECT_TRUE(w.bbnAdd->isEnabled());
}

TEST_F(Memo, TheWindowsPickBelongsToTheIDBoxAndEnterThereLooksTheCodeUpAndMovesOn)
{
    addAP(QStringLiteral("T00001"), QStringLiteral("IN"), 100);
    ledgers::TfrmMemo w(false);
    w.show();
    // Keyboard focus is only reported in the active window, so without this the hasFocus check and
    // the Pick button, which follows the focus, would have nothing to go by.
    QApplication::setActiveWindow(&w);
    w.edID->setFocus();
    EXPECT_TRUE(w.bbnPick->isEnabled());
    // The box opens with the first vendor's code in it, so it is selected for the typed digits to
    // replace it.
    w.edID->selectAll();
    QTest::keyClicks(w.edID, QStringLiteral("2009"));
    QTest::keyClick(w.edID, Qt::Key_Return);
    EXPECT_FALSE(w.edID->hasFocus());
    EXPECT_EQ(w.code(), QStringLiteral("  2009"));
    EXPECT_FALSE(w.bbnPick->isEnabled()) << "Pick is off once the box is left";
    // A double-click in the box opens the vendor pick; its choice is looked up.
    w.edID->setFocus();
    // The first blank ends the word pick; the other two belong to the padded code "  2001".
    ui::ScopedScriptedPrompter script({QStringLiteral("pick   2001")});
    QTest::mouseDClick(w.edID, Qt::LeftButton);
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_EQ(w.code(), QStringLiteral("  2001"));
}

TEST_F(Memo, EnterWalksTheItemListCellByCellAndOnToTheNextItem)
{
    addAP(QStringLiteral("T00001"), QStringLiteral("IN"), 100);
    addAP(QStringLiteral("T00002"), QStringLiteral("PA"), -50);
    ledgers::TfrmMemo w(false);
    ASSERT_TRUE(w.enterCode(QStringLiteral("2009")));
    w.dbgItems->setCurrentCell(0, 0);
    QTest::keyClick(w.dbgItems, Qt::Key_Return);
    EXPECT_EQ(w.dbgItems->currentColumn(), 1);
    // Column 5 is the last one, so Enter wraps from here to the first cell of the next item.
    w.dbgItems->setCurrentCell(0, 5);
    QTest::keyClick(w.dbgItems, Qt::Key_Return);
    EXPECT_EQ(w.dbgItems->currentRow(), 1);
    EXPECT_EQ(w.dbgItems->currentColumn(), 0);
    // F5 writes nothing into the posted items.
    w.dbgItems->setCurrentCell(0, 4);
    // A calculator opened by F5 would leave a record in this empty script.
    ui::ScopedScriptedPrompter none;
    QTest::keyClick(w.dbgItems, Qt::Key_F5);
    EXPECT_TRUE(none->records().isEmpty());
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT AMT FROM AP WHERE REFERENCE = 'T00001'")).toDouble(), 100.0);
}

TEST_F(Memo, TheInvoiceNumberOfAnInvoiceIsChangedFromTheGridsPopUp)
{
    addAP(QStringLiteral("T00001"), QStringLiteral("IN"), 100);
    addAP(QStringLiteral("T00002"), QStringLiteral("PA"), -50);
    ledgers::TfrmMemo w(false);
    ASSERT_TRUE(w.enterCode(QStringLiteral("2009")));
    // The action is a pointer that stays null in the receivables form, so it is checked before
    // use.
    ASSERT_TRUE(w.mniChangeInvNo);
    for (int r = 0; r < 2; ++r) {
        w.setCurrentRow(r);
        EXPECT_EQ(w.mniChangeInvNo->isEnabled(), w.items()[size_t(r)].type == QLatin1String("IN")) << r;
    }
    // Only an invoice enables the action, so the invoice is looked for in either of the two rows
    // before it is triggered.
    w.setCurrentRow(w.items()[0].type == QLatin1String("IN") ? 0 : 1);
    ui::ScopedScriptedPrompter script({QStringLiteral("text tm-4411")});
    w.mniChangeInvNo->trigger();
    // The typed number is upper-cased and right-aligned to eight characters: tm-4411 has seven, so
    // one blank goes in front.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT INVNO FROM AP WHERE REFERENCE = 'T00001'")).toString(), QStringLiteral(" TM-4411"));
    EXPECT_EQ(ledgers::TfrmMemo(true).mniChangeInvNo, nullptr) << "the receivables form has none";
}

TEST_F(Memo, AMemoAddedInTheWindowShowsRedAndTurnsAddOffAndEditAndDeleteOn)
{
    addAP(QStringLiteral("T00001"), QStringLiteral("IN"), 100);
    ledgers::TfrmMemo w(false);
    ASSERT_TRUE(w.enterCode(QStringLiteral("2009")));
    w.setCurrentRow(0);
    // The script fills in the memo dialog that Add opens, addressing boxes by their object names.
    // The date and the type are left alone, so the defaults have to be good enough for the save to
    // succeed.
    ui::ScopedScriptedPrompter script({QStringLiteral("focus dbeAcct"), QStringLiteral("type ") + postingAcct,
                                       QStringLiteral("focus dbeAmount"), QStringLiteral("type 40"),
                                       QStringLiteral("focus dbeDesc"), QStringLiteral("type Short delivery"),
                                       QStringLiteral("do bbnOK")});
    w.bbnAdd->click();
    // If no memo was stored, the first recorded message tells why; value(0) gives an empty record
    // where there was none.
    EXPECT_EQ(memos("APMemo"), 1) << qPrintable(script->records().value(0).text);
    ASSERT_EQ(w.items().size(), 1u);
    EXPECT_TRUE(w.items().front().hasMemo);
    EXPECT_EQ(w.dbgItems->item(0, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(w.bbnAdd->isEnabled());
    EXPECT_TRUE(w.bbnEdit->isEnabled());
    EXPECT_TRUE(w.bbnDelete->isEnabled());
    // Delete asks, and No keeps it.
    {
        // While it lives, this prompter answers in place of the outer one, so its records hold
        // only the delete question.
        ui::ScopedScriptedPrompter no({QStringLiteral("no")});
        w.bbnDelete->click();
        EXPECT_EQ(no->records().value(0).number, 5002);
        EXPECT_EQ(memos("APMemo"), 1);
    }
    ui::ScopedScriptedPrompter yes({QStringLiteral("yes")});
    w.bbnDelete->click();
    EXPECT_EQ(memos("APMemo"), 0);
    // With the memo gone the invoice can take one again, so the buttons return to their first
    // state without the code being entered anew.
    EXPECT_TRUE(w.bbnAdd->isEnabled());
}

TEST_F(Memo, TheReceivablesWindowShowsTheBalanceAMemoLeaves)
{
    addAR(QStringLiteral("R00001"), QStringLiteral("IN"), 100);
    addAR(QStringLiteral("R00002"), QStringLiteral("UN"), 100);
    addAR(QStringLiteral("R00003"), QStringLiteral("PA"), -30);
    // The memo is inserted directly instead of through the dialog, so the 60.00 checked below must
    // be worked out by the window from the stored credit: 100 - 40.
    con().execute(QStringLiteral("INSERT INTO ARMemo (REFERENCE, ID, \"TYPE\", DRCR, AMT, \"DATE\", \"DESC\", ACCT) VALUES "
                                 "('R00001', '  1001', 'IN', 'C', 40, :D, 'Memo', :A)"),
                  {{QStringLiteral("D"), periodStart}, {QStringLiteral("A"), postingAcct}});
    ledgers::TfrmMemo w(true);
    EXPECT_FALSE(w.rbVendors->isVisibleTo(&w));
    ASSERT_TRUE(w.enterCode(QStringLiteral("1001")));
    int mine = 0;
    for (int r = 0; r < int(w.items().size()); ++r) {
        const auto &it = w.items()[size_t(r)];
        if (!it.reference.startsWith(QLatin1Char('R')))
            continue; // the demo's own history of the customer
        ++mine;
        w.setCurrentRow(r);
        if (it.reference == QLatin1String("R00001")) {
            EXPECT_EQ(w.dbgItems->item(r, 5)->text(), QStringLiteral("60.00"));
            EXPECT_TRUE(w.bbnEdit->isEnabled());
        } else if (it.reference == QLatin1String("R00002")) {
            // In receivables an unapplied payment takes a memo as well as an invoice does, while a
            // PA row takes none.
            EXPECT_TRUE(w.bbnAdd->isEnabled());
        } else {
            EXPECT_FALSE(w.bbnAdd->isEnabled());
            EXPECT_FALSE(w.bbnEdit->isEnabled());
        }
    }
    // Without this count the loop would pass even if the window listed none of the inserted rows.
    EXPECT_EQ(mine, 3);
}

} // namespace
