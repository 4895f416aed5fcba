// The custom and set-text invoice options: boxes ticked by the user's
// rights, texts from the system setting or the document's note row, and the
// note row saved on OK (or by the silent form) but never on Cancel.
#include "../../picks/tests/OutputFixture.h"

#include "zarn/orders/InvoiceOptions.h"
#include "zarn/orders/OERaveDocs.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace zarn;
using namespace zarn::orders;

namespace {

// Fixture for the two option dialogs. It seeds the system message that both fall back to and reads
// OENOTE with plain SQL, so the tests check what was stored, not what a form shows.
class InvoiceOptionsTest : public OutputTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because setSys and dm are used right after it. Sys is closed
        // and reopened so that its row is read again with the new message.
        OutputTest::SetUp();
        setSys(QStringLiteral("INVMESSAGE"), QStringLiteral("Thank you for choosing us."));
        dm->Sys().close();
        dm->Sys().open();
    }
    QVariant note(const char *column, const char *number)
    {
        // The column name is pasted into the SQL because a name cannot be a bound parameter; pass
        // only literal column names. The number is bound and must keep its padding to eight
        // characters.
        return con->scalar(QStringLiteral("SELECT %1 FROM OENOTE WHERE NUMBER = :N AND TYPE = 'I'").arg(QLatin1String(column)),
                           {{QStringLiteral("N"), QString::fromLatin1(number)}});
    }
    int noteRows(const char *number)
    {
        // Counts rows of any type, unlike note(), so 0 means nothing was saved under this number
        // at all and 1 also rules out a duplicate.
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM OENOTE WHERE NUMBER = :N"),
                           {{QStringLiteral("N"), QString::fromLatin1(number)}})
            .toInt();
    }
};

TEST_F(InvoiceOptionsTest, ColumnBoxesFollowTheUsersRights)
{
    ui::ScopedScriptedPrompter script;
    {
        // The block ends this form before the rights are granted; the next form is built
        // afterwards and shows their effect.
        TfrmCustomInv none;
        for (QCheckBox *b : {none.ckbItem, none.ckbDesc, none.cbUM, none.cbPrice, none.cbOrdered, none.cbShipped,
                             none.cbExtended})
            EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
        EXPECT_EQ(none.mmText->toPlainText(), QStringLiteral("Thank you for choosing us."));
    }
    grant(QStringLiteral("ANN"), 62);
    grant(QStringLiteral("ANN"), 67);
    TfrmCustomInv some;
    EXPECT_EQ((QList<bool>{some.GetItemNo(), some.GetDesc(), some.GetUM(), some.GetPrice(), some.GetOrdered(),
                           some.GetShipped(), some.GetExtended()}),
              (QList<bool>{false, true, false, false, false, false, true}));

    // OK hands back the boxes as the user left them; Cancel nothing.
    script->addAnswers({QStringLiteral("ok"), QStringLiteral("cancel")});
    QStringList text;
    // Each flag starts as the opposite of what the dialog should hand back, so a flag that was not
    // written fails the comparison.
    bool um = true, shipped = true, extended = false, ordered = true, price = true, item = true, desc = false;
    EXPECT_TRUE(ExecuteCustomInvoiceOptions(&text, um, shipped, extended, ordered, price, item, desc));
    EXPECT_EQ(text, QStringList{QStringLiteral("Thank you for choosing us.")});
    EXPECT_EQ((QList<bool>{um, shipped, extended, ordered, price, item, desc}),
              (QList<bool>{false, false, true, false, false, false, true}));
    // The OK run left um false, which is also what the dialog would return again; setting it to
    // true makes a write on Cancel visible.
    um = true;
    EXPECT_FALSE(ExecuteCustomInvoiceOptions(&text, um, shipped, extended, ordered, price, item, desc));
    EXPECT_TRUE(um);
}

TEST_F(InvoiceOptionsTest, SetTextStartsFromTheNoteRowOrTheSystemMessageAndSavesOnOk)
{
    ui::ScopedScriptedPrompter script;
    // A row whose text is only blanks: the description must fall back to the system message while
    // the row's own notes are kept.
    insert(QStringLiteral("OENOTE"), {{"TYPE", QStringLiteral("I")}, {"NUMBER", QStringLiteral("       2")},
                                      {"SETTEXT", QStringLiteral("   ")}, {"DOCDESC", QStringLiteral("Old notes")}});
    insert(QStringLiteral("OENOTE"), {{"TYPE", QStringLiteral("I")}, {"NUMBER", QStringLiteral("       3")},
                                      {"SETTEXT", QStringLiteral("Stored text")}, {"DOCDESC", QStringLiteral("N3")}});
    struct Case {
        const char *number, *desc, *notes;
    } cases[] = {
        {"       1", "Thank you for choosing us.", ""}, // no note row
        {"       2", "Thank you for choosing us.", "Old notes"}, // blanks only
        {"       3", "Stored text", "N3"},
    };
    for (const Case &c : cases) {
        TfrmTextInv form(dtInvoice, QString::fromLatin1(c.number));
        EXPECT_EQ(form.mmDesc->toPlainText(), QLatin1String(c.desc)) << c.number;
        EXPECT_EQ(form.mmNotes->toPlainText(), QLatin1String(c.notes)) << c.number;
    }
    // Cancel leaves the row as it was; OK saves, making the row when missing.
    script->addAnswers({QStringLiteral("cancel")});
    QStringList desc, notes;
    EXPECT_FALSE(ExecuteTextInvoiceOptions(dtInvoice, QStringLiteral("       1"), &desc, &notes));
    // Still no row, although the loop above built a form for this number and the dialog was then
    // cancelled: opening alone saves nothing.
    EXPECT_EQ(noteRows("       1"), 0);
    EXPECT_EQ(note("SETTEXT", "       2").toString(), QStringLiteral("   "));
    script->addAnswers({QStringLiteral("ok")});
    EXPECT_TRUE(ExecuteTextInvoiceOptions(dtInvoice, QStringLiteral("       2"), &desc, &notes));
    EXPECT_EQ(desc, QStringList{QStringLiteral("Thank you for choosing us.")});
    EXPECT_EQ(notes, QStringList{QStringLiteral("Old notes")});
    EXPECT_EQ(note("SETTEXT", "       2").toString(), QStringLiteral("Thank you for choosing us."));

    // The silent form saves what the dialog would open with.
    desc.clear();
    // Both lists are emptied because desc already holds the text expected below and would pass
    // even if the call wrote nothing.
    notes.clear();
    GetTextInvoiceOptions(dtInvoice, QStringLiteral("       1"), &desc, &notes);
    EXPECT_EQ(desc, QStringList{QStringLiteral("Thank you for choosing us.")});
    EXPECT_EQ(noteRows("       1"), 1);
    EXPECT_EQ(note("SETTEXT", "       1").toString(), QStringLiteral("Thank you for choosing us."));
    // Dialog runs are not among the records, only messages are, so this shows that no message came
    // up in the whole test.
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(InvoiceOptionsTest, InstalledBehindOrderDocumentPrinting)
{
    InstallInvoiceOptionDialogs();
    ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
    TCustomInvoiceChoice choice;
    // Stops the test here if the hook is not set, since the next line calls it.
    ASSERT_TRUE(bool(OEDocOptionDialogs().customInvoice));
    EXPECT_FALSE(OEDocOptionDialogs().customInvoice(choice));
    QStringList desc, notes;
    // The script's only answer went to the custom invoice dialog; the stored text has to come
    // without asking anything.
    OEDocOptionDialogs().storedTextInvoice(dtQuote, QStringLiteral("       9"), desc, notes);
    EXPECT_EQ(desc, QStringList{QStringLiteral("Thank you for choosing us.")});
    // The hooks are shared by the whole program and have to be emptied for later tests.
    OEDocOptionDialogs() = {};
}

} // namespace
