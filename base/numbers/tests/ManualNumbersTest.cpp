/*
 * Drives the number getters and their manual-entry dialogs with scripted typing, and checks the
 * number returned, the messages shown and the rows and counters left in the dataset. Numbers are
 * refused at two points: by the dialog itself, which stays open, or by the getter once the dialog
 * has closed, which then opens another. ScopedTypist covers the second case, as it throws when a
 * dialog does not close, while RetypingTypist corrects a refused number within one dialog. Tests
 * that need neither show the dialog directly and click its buttons.
 */
#include "NumbersFixture.h"

#include "zarn/base/ManualNumbers.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Table.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>

using namespace zarn;
using numtest::NumbersTest;
using numtest::ScopedTypist;

namespace {

// Keeps the order in which the messages appeared, so comparing the list with a one-element list
// also proves that nothing else was shown.
QList<int> shownNumbers(const ui::ScriptedPrompter &p)
{
    QList<int> numbers;
    for (const ui::PromptRecord &r : p.records())
        numbers << r.number;
    return numbers;
}

} // namespace

// ---- purchase orders ---------------------------------------------------------------------

TEST_F(NumbersTest, TypedPurchaseOrderNumberInUseIsAskedAgain)
{
    setSys(QStringLiteral("IPPURCHORD"), 50);
    // AB12 is used by a document but is absent from PONOS. The dialog therefore accepts it, and
    // the refusal comes from NextPONumber afterwards.
    insert(QStringLiteral("INSERT INTO IP (NUMBER) VALUES (:N)"), {{QStringLiteral("N"), RightJustify(QStringLiteral("AB12"), 10)}});
    ScopedTypist typist({QStringLiteral("ab12"), QStringLiteral("ab13")}, {QStringLiteral("ok")});

    EXPECT_EQ(numbers.NextPONumber(10), RightJustify(QStringLiteral("AB13"), 10));

    ASSERT_EQ(typist->records().size(), 1);
    EXPECT_EQ(typist->records().first().number, 6004);
    EXPECT_EQ(typist->records().first().text, LoadZarnResString(6004, {10}));
    const QString caption = QStringLiteral("Manual ") + LoadZarnResString(10);
    // Two dialogs for two typed numbers: the first had already closed on AB12 when the number was
    // refused.
    EXPECT_EQ(typist->dialogs, QStringList({caption, caption}));
    // Both typed numbers are kept; the counter is untouched.
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM PONOS WHERE PONO IN ('AB12', 'AB13')")).toInt(), 2);
    EXPECT_EQ(sysValue(QStringLiteral("IPPURCHORD")).toInt(), 50);
}

TEST_F(NumbersTest, AutogenPurchaseOrderNumberInUseTakesTheNextWithoutAsking)
{
    // The counter stands at 7 and document 7 exists, so Autogen has to move on to 8.
    setSys(QStringLiteral("IPPURCHORD"), 7);
    insert(QStringLiteral("INSERT INTO IP (NUMBER) VALUES (:N)"), {{QStringLiteral("N"), NumberText(7, 10)}});
    // No message answers are scripted, because passing over a used counter value must not prompt.
    ScopedTypist typist({QString()});

    EXPECT_EQ(numbers.NextPONumber(10), NumberText(8, 10));
    EXPECT_EQ(typist->dialogs.size(), 1);
    EXPECT_TRUE(typist->records().isEmpty());
    // Numbers drawn from the counter are not recorded in PONOS, unlike typed ones.
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM PONOS")).toInt(), 0);
}

TEST_F(NumbersTest, PurchaseOrderDialogRefusesLongAndKnownNumbers)
{
    insert(QStringLiteral("INSERT INTO PONOS (PONO) VALUES ('P100')"));
    struct Case {
        const char *typed;
        int refused; // message number, 0 when accepted
    };
    // ABCDEFGHIJK has eleven characters, one more than fits. p100 matches the recorded P100 once
    // in capitals, and p101 is new.
    const Case cases[] = {{"ABCDEFGHIJK", 6003}, {"p100", 6004}, {"p101", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // One answer is supplied for each case, so an accepted number must leave it unused.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        TfrmManualPONo dlg(0, data.con);
        dlg.show();
        QTest::keyClicks(dlg.edit, QLatin1String(c.typed));
        dlg.bbnOK->click();
        if (c.refused) {
            EXPECT_EQ(shownNumbers(*script), QList<int>{c.refused});
            EXPECT_NE(dlg.result(), QDialog::Accepted);
            // The refused text is selected as a whole, so the next key typed replaces it.
            EXPECT_EQ(dlg.edit->selectedText(), dlg.edit->text());
        } else {
            EXPECT_EQ(script->remaining(), 1); // nothing shown
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(dlg.Number(), QStringLiteral("P101"));
        }
    }
}

TEST_F(NumbersTest, PurchaseOrderDialogChecksOnLeavingTheEdit)
{
    insert(QStringLiteral("INSERT INTO PONOS (PONO) VALUES ('P100')"));
    ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
    TfrmManualPONo dlg(0, data.con);
    dlg.show();
    // Qt gives keyboard focus only within the active window, so without this the edit would never
    // gain focus, nor lose it below.
    QApplication::setActiveWindow(&dlg);
    dlg.edit->setFocus();
    QTest::keyClicks(dlg.edit, QStringLiteral("p100"));
    // Moving the focus is what triggers the check here, as no button is pressed. The refusal then
    // has to bring the focus back to the edit.
    dlg.bbnAutogen->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(shownNumbers(*script), QList<int>{6004});
    EXPECT_TRUE(dlg.edit->hasFocus());
}

TEST_F(NumbersTest, PurchaseOrderDialogTypesCapitalsAndNeedsANumber)
{
    // The mode selects the resource text, 10 or 570, from which the title, prompt, label and group
    // caption are all built.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        TfrmManualPONo dlg(mode, data.con);
        const QString word = LoadZarnResString(mode == 0 ? 10 : 570);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Manual ") + word);
        EXPECT_EQ(dlg.lbMessage->text(), QStringLiteral("Please enter the ") + word);
        EXPECT_EQ(dlg.lbLabel->text(), word + QStringLiteral(" :"));
        EXPECT_EQ(dlg.group->title(), word);
        // The second mode serves purchase orders and the RMA numbers drawn from the same counter.
        EXPECT_FALSE(dlg.windowTitle().contains(QStringLiteral("Manual Manual")));
        if (mode == 1) {
            EXPECT_TRUE(word.contains(QStringLiteral("Purchase Order")));
            EXPECT_TRUE(word.contains(QStringLiteral("RMA")));
        }
        EXPECT_EQ(dlg.bbnOK->text(), LoadZarnResString(2000));
        EXPECT_EQ(dlg.bbnAutogen->text(), LoadZarnResString(2008));
        EXPECT_FALSE(dlg.bbnOK->isEnabled());
        // Blanks alone do not count as a number, so OK stays disabled.
        QTest::keyClicks(dlg.edit, QStringLiteral("   "));
        EXPECT_FALSE(dlg.bbnOK->isEnabled());
        QTest::keyClicks(dlg.edit, QStringLiteral("ab-1z"));
        // The three blanks typed earlier are still in front: the edit turns letters into capitals
        // but does not trim.
        EXPECT_EQ(dlg.edit->text(), QStringLiteral("   AB-1Z"));
        EXPECT_TRUE(dlg.bbnOK->isEnabled());
    }
}

// ---- invoices ------------------------------------------------------------------------------

TEST_F(NumbersTest, TypedInvoiceNumberOfAQuoteIsTakenButOneOfAnInvoiceIsNot)
{
    // 5001 belongs to a quote and 5002 to an invoice, both already padded to eight.
    for (const auto &[type, number] : {std::pair{"Q", "    5001"}, std::pair{"I", "    5002"}})
        insert(QStringLiteral("INSERT INTO OE (TYPE, NUMBER) VALUES (:T, :N)"),
               {{QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("N"), QLatin1String(number)}});
    setSys(QStringLiteral("OEINVOICE"), 9);
    // 5002 is typed first and refused after its dialog has closed, which uses up the single "ok".
    // 5001 is then accepted although a quote carries it.
    ScopedTypist typist({QStringLiteral("5002"), QStringLiteral("5001")}, {QStringLiteral("ok")});

    EXPECT_EQ(numbers.NextInvoiceNumber(8), QStringLiteral("    5001"));

    ASSERT_EQ(typist->records().size(), 1);
    EXPECT_EQ(typist->records().first().number, 6004);
    EXPECT_EQ(typist->records().first().text, LoadZarnResString(6004, {8}));
    EXPECT_EQ(typist->dialogs.value(0), QStringLiteral("Manual ") + LoadZarnResString(8));
    // With the default register a typed invoice number is not recorded in INVNOS, and the counter
    // is not advanced either.
    EXPECT_EQ(data.con->scalar(QStringLiteral("SELECT COUNT(*) FROM INVNOS")).toInt(), 0);
    EXPECT_EQ(sysValue(QStringLiteral("OEINVOICE")).toInt(), 9);
}

TEST_F(NumbersTest, InvoiceDialogOnTheDocumentsChecksOnlyInvoicesAndRightJustifiesTheNumber)
{
    for (const auto &[type, number] : {std::pair{"I", "     777"}, std::pair{"Q", "     123"}})
        insert(QStringLiteral("INSERT INTO OE (TYPE, NUMBER) VALUES (:T, :N)"),
               {{QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("N"), QLatin1String(number)}});
    struct Case {
        const char *typed;
        int refused; // message number, 0 when accepted
        const char *edit; // the edit's text afterwards
    };
    // 123 is a quote's number, not an invoice's; nine characters are one too many.
    const Case cases[] = {{"123", 0, "     123"}, {"777", 6004, "     777"}, {"123456789", 6003, "123456789"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        // With OEInvoices the dialog itself looks among the documents, so 777 is refused while the
        // dialog is still open.
        TfrmManualInvNo dlg(data.con, nullptr, InvoiceRegister::OEInvoices);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        dlg.edit->setFocus();
        QTest::keyClicks(dlg.edit, QLatin1String(c.typed));
        dlg.bbnOK->click();
        // The text is padded even when the number is refused, as with 777. A text of nine
        // characters does not fit in eight and is left as typed.
        EXPECT_EQ(dlg.edit->text(), QLatin1String(c.edit));
        if (c.refused) {
            ASSERT_EQ(shownNumbers(*script), QList<int>{c.refused});
            if (c.refused == 6003) {
                EXPECT_EQ(script->records().first().text, FormatZarnMessage(6003, {8}, {9}));
            }
            EXPECT_NE(dlg.result(), QDialog::Accepted);
            // The focus must end in the edit although OK was clicked, so that the user can correct
            // the number at once.
            EXPECT_TRUE(dlg.edit->hasFocus());
        } else {
            EXPECT_EQ(script->remaining(), 1);
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
        }
    }
}

// Types each text in turn into one number dialog and presses OK, as a user
// who is refused corrects the number in the same dialog.
class RetypingTypist : public ui::ScriptedPrompter {
public:
    RetypingTypist(QStringList typed, const QStringList &answers) : ScriptedPrompter(answers), typed_(std::move(typed)) {}
    int dialogs = 0;

protected:
    int doRunModal(QDialog &dialog) override
    {
        ++dialogs;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        auto *edit = dialog.findChild<QLineEdit *>();
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("bbnOK"));
        edit->setFocus();
        // Ends when a number is accepted or the texts run out. In the latter case the dialog is
        // still open and its result is returned as it stands.
        while (dialog.isVisible() && !typed_.isEmpty()) {
            // keyClicks adds to what is there, so the refused number has to be removed first.
            edit->clear();
            QTest::keyClicks(edit, typed_.takeFirst());
            ok->click();
            // Only a refusal leaves the dialog visible at this point. Once the focus has been lost
            // after any refusal, focusKept stays false.
            if (dialog.isVisible())
                focusKept = focusKept && edit->hasFocus();
        }
        return dialog.result();
    }

public:
    bool focusKept = true;

private:
    QStringList typed_;
};

TEST_F(NumbersTest, TypedInvoiceNumberOfAnInvoiceOnTheDocumentsIsRefusedInTheDialogAndAutoTakesTheCounter)
{
    insert(QStringLiteral("INSERT INTO OE (TYPE, NUMBER) VALUES ('I', '     777')"));
    setSys(QStringLiteral("OEINVOICE"), 41);
    {
        auto p = std::make_unique<RetypingTypist>(QStringList{QStringLiteral("777"), QStringLiteral("123")},
                                                  QStringList{QStringLiteral("ok")});
        // setPrompter takes over ownership, so this plain pointer is valid only until the previous
        // prompter is put back. The checks on typist must come before that, and they use EXPECT so
        // that a failure still reaches the restoring call.
        RetypingTypist *typist = p.get();
        auto previous = ui::setPrompter(std::move(p));
        const QString number = numbers.NextInvoiceNumber(8, InvoiceRegister::OEInvoices);
        EXPECT_EQ(number, QStringLiteral("     123"));
        EXPECT_EQ(shownNumbers(*typist), QList<int>{6004});
        EXPECT_TRUE(typist->focusKept);
        // 777 was refused and replaced by 123 within a single dialog, so the getter did not have
        // to ask again.
        EXPECT_EQ(typist->dialogs, 1);
        ui::setPrompter(std::move(previous));
    }
    EXPECT_EQ(sysValue(QStringLiteral("OEINVOICE")).toInt(), 41);
    // An empty text presses Autogen: the counter's current value 41 is handed out and 42 is stored
    // for the next call.
    ScopedTypist autogen({QString()});
    EXPECT_EQ(numbers.NextInvoiceNumber(8, InvoiceRegister::OEInvoices), QStringLiteral("      41"));
    EXPECT_EQ(sysValue(QStringLiteral("OEINVOICE")).toInt(), 42);
}

// ---- jobs ------------------------------------------------------------------------------------

TEST_F(NumbersTest, JobDialogOffersOKOnlyForANewNumberThatFits)
{
    insert(QStringLiteral("INSERT INTO JOBS (JOBNO) VALUES (:J)"), {{QStringLiteral("J"), RightJustify(QStringLiteral("J1"), 6)}});
    struct Case {
        const char *typed;
        bool enabled;
    };
    // A job number has room for six characters, so 1234567 is too long and 123456 just fits. j1
    // matches the stored J1 despite its padding and small letter, and the blanks around J2 do no
    // harm.
    const Case cases[] = {{"", false}, {"   ", false}, {"1234567", false}, {"j1", false}, {" J2 ", true}, {"123456", true}};
    // One dialog serves all the cases, so the OK button has to follow each change of the text in
    // both directions.
    TfrmManualJobNo dlg(numbers);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dlg.edJobNumber->setText(QLatin1String(c.typed));
        EXPECT_EQ(dlg.bbnOK->isEnabled(), c.enabled);
    }
}

TEST_F(NumbersTest, JobDialogClosesOnlyThroughItsButtons)
{
    // The counter starts at 1 with jobs 1 and 2 taken, so Autogen yields 3 and leaves 4 as the
    // next value.
    setSys(QStringLiteral("NEXTJOBNUM"), 1);
    for (const char *used : {"     1", "     2"})
        insert(QStringLiteral("INSERT INTO JOBS (JOBNO) VALUES (:J)"), {{QStringLiteral("J"), QLatin1String(used)}});
    TfrmManualJobNo dlg(numbers);
    dlg.show();
    // QDialog calls reject for the Escape key, and close is what the window's close button leads
    // to. Neither may end the dialog without a number.
    dlg.reject();
    dlg.close();
    EXPECT_TRUE(dlg.isVisible());
    // Autogen skips the numbers already in use.
    dlg.bbnAuto->click();
    EXPECT_FALSE(dlg.isVisible());
    // The dialog gives the number unpadded.
    EXPECT_EQ(dlg.Number(), QStringLiteral("3"));
    EXPECT_EQ(sysValue(QStringLiteral("NEXTJOBNUM")).toInt(), 4);
}

TEST_F(NumbersTest, TypedJobNumberIsStoredInCapitalsRightJustified)
{
    ScopedTypist typist({QStringLiteral("j7")});
    db::Table target(data.con, QStringLiteral("OE"));
    target.open();
    // A new row has to be under edit before its JOBNO field can be given a value.
    target.append();
    numbers.SetNextJobNumber(target[QStringLiteral("JOBNO")]);
    // j7 becomes J7 with four blanks in front, filling six characters.
    EXPECT_EQ(target[QStringLiteral("JOBNO")].asString(), QStringLiteral("    J7"));
    EXPECT_EQ(typist->dialogs, QStringList{QStringLiteral("Manual Job Number")});
    // The row was needed only to hold the field, so it is dropped without being stored.
    target.cancel();
}
