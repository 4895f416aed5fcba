// "Document Create" on a dataset made by the dataset command: the refusals
// of a paragraph's save, OK while editing, the read-only switch, the delete
// question, Quote Details and the buttons that follow the writer.
#include "../LetterText.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/DocCreate.h"
#include "zarn/cm/ZarnWriter.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace zarn;
using zarn::ui::MessageKind;
using zarn::ui::ScopedScriptedPrompter;

namespace {

using zarn::cm::letters::s;

} // namespace

// Each test gets its own dataset, system module and connection, then drives the real windows. The
// windows are reached through global functions, not members, so the destructor has to clear them
// or one test's form and writer would carry over into the next.
class DocumentCreate : public ::testing::Test {
protected:
    // Members are built in declaration order: the dataset first, because its path opens the system
    // module, whose main connection is then kept in con.
    DocumentCreate() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        // Start from exactly two known paragraphs, whatever the dataset came with; the row lists
        // expected below depend on it.
        con->execute(s("DELETE FROM MSGTEXTS"));
        for (const char *name : {"Thanks", "Warranty"})
            con->execute(s("INSERT INTO MSGTEXTS (SHORTDESC, TEXT) VALUES (:S, :T)"),
                         {{s("S"), s(name)}, {s("T"), s(name) + s(" paragraph.")}});
        cm::InstallDocumentCreate();
    }
    // The form and the writer are closed here, in the body, while the connection and the dataset
    // still exist; the members go only afterwards, in reverse order.
    ~DocumentCreate() override
    {
        orders::CloseDocumentCreate();
        cm::FreeZarnWriter();
    }

    // Key 117 is the one that opens the form; with another key DocCreateForm() can be null and the
    // dereference would be invalid.
    cm::TfrmDocCreate &opened()
    {
        orders::ShowDocumentCreate(117, s("Clear this and press Ctrl + V"));
        return *cm::DocCreateForm();
    }

    // Flips the tick rather than setting it: the form opens with read-only ticked, so one click
    // unlocks it and a second call on the same form would lock it again.
    static cm::TfrmDocCreate &writable(cm::TfrmDocCreate &f)
    {
        f.cbReadOnly->click();
        return f;
    }

    static QList<int> errors(const ScopedScriptedPrompter &script)
    {
        QList<int> out;
        for (const auto &r : script->records())
            if (r.kind == MessageKind::Error)
                out << r.number;
        return out;
    }

    // Probes four fixed names and answers those found in the order of this list, not the table's.
    // A test that saves a paragraph under another name must add it here, or the row goes
    // unnoticed.
    QStringList stored() const
    {
        QStringList out;
        for (const char *name : {"Thanks", "Warranty", "Deposit", "Thanks again"})
            if (con->scalar(s("SELECT COUNT(*) FROM MSGTEXTS WHERE SHORTDESC = :S"), {{s("S"), s(name)}}).toInt())
                out << s(name);
        return out;
    }

    // Keep this declared before dm and con: both are initialised from it and must be gone before
    // it is.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};


TEST_F(DocumentCreate, OnlyKey117OpensItAndTheWriterWithIt)
{
    orders::ShowDocumentCreate(116, s("hint"));
    EXPECT_EQ(cm::DocCreateForm(), nullptr);
    cm::TfrmDocCreate &f = opened();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), s("Document Create"));
    ASSERT_NE(cm::ZarnWriter(), nullptr);
    EXPECT_TRUE(cm::ZarnWriter()->isVisible());
    EXPECT_EQ(f.Rows(), (QStringList{s("Thanks"), s("Warranty")}));
    EXPECT_EQ(f.dbeShortDesc->text(), s("Thanks"));
    EXPECT_EQ(f.bbnQuoteDetails->text(), LoadZarnResString(2113));
    EXPECT_EQ(f.bbnShowWP->text(), LoadZarnResString(2115));
}

TEST_F(DocumentCreate, SavingARowRefusesBlanksInOneListAndAShortDescriptionInUse)
{
    struct Case {
        const char *shortDesc;
        const char *text;
        int number;
        QString message;
    };
    // Blank fields are gathered into one 6009, the names joined by a comma and closed with a full
    // stop. Two spaces count as blank, so "Deposit" with "  " names only Text. "Warranty" with
    // words passes the blank check and meets the existing row, which gives 6004.
    const Case cases[] = {
        {"", "", 6009, FormatZarnMessage(6009, {s("Short Description,Text.")})},
        {"", "words", 6009, FormatZarnMessage(6009, {s("Short Description.")})},
        {"Deposit", "  ", 6009, FormatZarnMessage(6009, {s("Text.")})},
        {"Warranty", "words", 6004, FormatZarnMessage(6004, {362}, {})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shortDesc);
        cm::TfrmDocCreate &f = writable(opened());
        f.bbnNew->click();
        EXPECT_EQ(f.state(), cm::TfrmDocCreate::State::Insert);
        f.dbeShortDesc->setText(s(c.shortDesc));
        f.dbmText->setPlainText(s(c.text));
        {
            ScopedScriptedPrompter script({"ok"});
            f.bbnOK->click();
            EXPECT_EQ(errors(script), QList<int>{c.number});
            // An assertion, not an expectation: it ends the test before records()[0] is read from
            // an empty list.
            ASSERT_EQ(script->records().size(), 1);
            EXPECT_EQ(script->records()[0].text, c.message);
        }
        EXPECT_EQ(f.state(), cm::TfrmDocCreate::State::Insert);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(stored(), (QStringList{s("Thanks"), s("Warranty")}));
        // Closes with the refused row still in insert state, so the next round opens anew with
        // read-only ticked, as writable() needs.
        orders::CloseDocumentCreate();
    }
}

TEST_F(DocumentCreate, OKWhileEditingSavesAndStaysAndASecondOKCloses)
{
    cm::TfrmDocCreate &f = writable(opened());
    f.bbnNew->click();
    f.dbeShortDesc->setText(s("Deposit"));
    f.dbmText->setPlainText(s("A deposit of 20% holds your booking."));
    {
        // No answers are scripted, since a good save must ask and report nothing.
        ScopedScriptedPrompter script;
        f.bbnOK->click();
        EXPECT_TRUE(script->records().isEmpty());
    }
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.state(), cm::TfrmDocCreate::State::Browse);
    EXPECT_EQ(con->scalar(s("SELECT TEXT FROM MSGTEXTS WHERE SHORTDESC = 'Deposit'")).toString(),
              s("A deposit of 20% holds your booking."));
    EXPECT_EQ(f.dbeShortDesc->text(), s("Deposit"));
    // An edit of the row renames it in place.
    f.dbeShortDesc->setText(s("Thanks again"));
    // QLineEdit emits textEdited only for typing, not for setText, so the signal is sent by hand
    // to bring the form from Browse to Edit. After New this isn't needed, as the form is already
    // in Insert.
    emit f.dbeShortDesc->textEdited(f.dbeShortDesc->text());
    EXPECT_EQ(f.state(), cm::TfrmDocCreate::State::Edit);
    f.bbnOK->click();
    EXPECT_TRUE(f.isVisible());
    // "Deposit" missing from the list shows that the row was updated, not a second one inserted.
    EXPECT_EQ(stored(), (QStringList{s("Thanks"), s("Warranty"), s("Thanks again")}));
    f.bbnOK->click();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(DocumentCreate, ReadOnlyTickedTurnsNewAndDeleteOffAndTheFieldsCannotBeTyped)
{
    cm::TfrmDocCreate &f = opened();
    EXPECT_TRUE(f.cbReadOnly->isChecked());
    EXPECT_FALSE(f.bbnNew->isEnabled());
    EXPECT_FALSE(f.bbnDelete->isEnabled());
    EXPECT_TRUE(f.dbmText->isReadOnly());
    f.cbReadOnly->click();
    EXPECT_TRUE(f.bbnNew->isEnabled());
    EXPECT_TRUE(f.bbnDelete->isEnabled());
    EXPECT_FALSE(f.dbmText->isReadOnly());
    // An unfinished insert also turns both buttons off, even with read-only unticked.
    f.bbnNew->click();
    EXPECT_FALSE(f.bbnNew->isEnabled());
    EXPECT_FALSE(f.bbnDelete->isEnabled());
    // Ticking it again saves the row being typed, then locks the fields.
    f.dbeShortDesc->setText(s("Deposit"));
    f.dbmText->setPlainText(s("Twenty per cent."));
    f.cbReadOnly->click();
    EXPECT_EQ(f.state(), cm::TfrmDocCreate::State::Browse);
    EXPECT_EQ(stored(), (QStringList{s("Thanks"), s("Warranty"), s("Deposit")}));
    EXPECT_FALSE(f.bbnNew->isEnabled());
    EXPECT_TRUE(f.dbeShortDesc->isReadOnly());
}

TEST_F(DocumentCreate, DeleteAsks5002AndNoKeepsTheRowWhileYesRemovesIt)
{
    cm::TfrmDocCreate &f = writable(opened());
    {
        ScopedScriptedPrompter script({"no"});
        f.bbnDelete->click();
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].number, 5002);
        EXPECT_EQ(script->records()[0].text, s("Delete this Document?"));
    }
    EXPECT_EQ(stored(), (QStringList{s("Thanks"), s("Warranty")}));
    {
        ScopedScriptedPrompter script({"yes"});
        f.bbnDelete->click();
    }
    EXPECT_EQ(stored(), QStringList{s("Warranty")});
    // The form opened on "Thanks", the first row, so that is the one deleted and the cursor lands
    // on the row left.
    EXPECT_EQ(f.dbeShortDesc->text(), s("Warranty"));
}

TEST_F(DocumentCreate, QuoteDetailsFillsThePageAndCopyTextPastesAtTheCaret)
{
    cm::TfrmDocCreate &f = opened();
    cm::TfrmZarnWP &w = *cm::ZarnWriter();
    w.ThePage->setPlainText(s("old letter"));
    f.bbnQuoteDetails->click();
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
    // The old letter is replaced, not added to. The empty-looking lines each hold one space: four
    // before the date, one between it and the hint.
    EXPECT_EQ(w.ThePage->toPlainText().split(QLatin1Char('\n')),
              (QStringList{s(" "), s(" "), s(" "), s(" "), date, s(" "), s("Clear this and press Ctrl + V")}));
    QTextCursor c = w.ThePage->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(s("\n"));
    // textCursor() gives a copy, so the page's own caret moves only when the copy is set back.
    w.ThePage->setTextCursor(c);
    f.navLast->click();
    f.bbnCopyText->click();
    EXPECT_TRUE(w.ThePage->toPlainText().endsWith(s("Ctrl + V\nWarranty paragraph.")));
    // The paragraph travels by the clipboard, so whatever the user had there is replaced.
    EXPECT_EQ(QApplication::clipboard()->text(), s("Warranty paragraph."));
}

TEST_F(DocumentCreate, TheButtonsThatNeedTheWriterFollowItShownAndClosed)
{
    cm::TfrmDocCreate &f = opened();
    EXPECT_TRUE(f.bbnCopyText->isEnabled());
    EXPECT_TRUE(f.bbnQuoteDetails->isEnabled());
    EXPECT_FALSE(f.bbnShowWP->isEnabled());
    // Closing only hides the writer: ZarnWriter() still answers it below, and Show brings it back.
    cm::ZarnWriter()->close();
    EXPECT_FALSE(f.bbnCopyText->isEnabled());
    EXPECT_FALSE(f.bbnQuoteDetails->isEnabled());
    EXPECT_TRUE(f.bbnShowWP->isEnabled());
    f.bbnShowWP->click();
    EXPECT_TRUE(cm::ZarnWriter()->isVisible());
    EXPECT_TRUE(f.bbnCopyText->isEnabled());
    EXPECT_FALSE(f.bbnShowWP->isEnabled());
}
