// A new user on the demo shop, with the calls the programs install: the
// editor's F6 opens "Document Create" with the writer; Quote Details, a demo
// paragraph copied in, a bold word saved as letter.rtf and reopened, and the
// writer closed with its later changes thrown away.
#include "../LetterText.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/DocCreate.h"
#include "zarn/cm/RichText.h"
#include "zarn/cm/ZarnWriter.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace zarn;
using zarn::ui::ScopedScriptedPrompter;

namespace {
using zarn::cm::letters::s;
} // namespace

TEST(DemoLetters, AQuoteLetterIsStartedFilledWithADemoParagraphSavedReopenedAndClosed)
{
    test::ShopDataset shop;
    std::unique_ptr<TdmSys> dm(TdmSys::Create(shop.path()));
    cm::InstallDocumentCreate();
    orders::ShowDocumentCreate(117, s("Clear this and press Ctrl + V"));
    cm::TfrmDocCreate &f = *cm::DocCreateForm();
    cm::TfrmZarnWP &w = *cm::ZarnWriter();
    EXPECT_EQ(f.Rows(), (QStringList{s("Deposit"), s("Thank you"), s("Warranty")}));

    f.bbnQuoteDetails->click();
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
    EXPECT_TRUE(w.ThePage->toPlainText().contains(date + s("\n \nClear this and press Ctrl + V")));

    // The caret on a fresh line of its own, then the demo's deposit paragraph.
    QTextCursor c = w.ThePage->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(s("\n"));
    w.ThePage->setTextCursor(c);
    f.navFirst->click();
    EXPECT_EQ(f.dbeShortDesc->text(), s("Deposit"));
    f.bbnCopyText->click();
    const QString deposit = s("A deposit of 20% secures your fitting date; the balance is due on the day the work is finished.");
    EXPECT_EQ(w.ThePage->document()->lastBlock().text(), deposit);

    // One bold word at the end.
    w.ThePage->moveCursor(QTextCursor::End);
    w.ThePage->textCursor().insertText(s(" "));
    w.SetBold(true);
    w.ThePage->textCursor().insertText(s("Thank you."));
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(s("letter.rtf"));
    {
        ScopedScriptedPrompter script({QStringLiteral("file ") + path});
        w.FileSaveAs();
    }
    EXPECT_TRUE(w.windowTitle().startsWith(s("letter.rtf - ")));
    {
        ScopedScriptedPrompter script({QStringLiteral("file ") + path});
        w.FileOpen();
    }
    const QTextBlock last = w.ThePage->document()->lastBlock();
    EXPECT_EQ(last.text(), deposit + s(" Thank you."));
    QTextBlock::iterator it = last.begin();
    ASSERT_FALSE(it.atEnd());
    EXPECT_NE(it.fragment().charFormat().fontWeight(), QFont::Bold);
    QTextFragment boldPart;
    for (; !it.atEnd(); ++it)
        boldPart = it.fragment();
    EXPECT_EQ(boldPart.text(), s("Thank you."));
    EXPECT_EQ(boldPart.charFormat().fontWeight(), QFont::Bold);

    // Both windows as the user sees them.
    w.resize(700, 420);
    f.resize(520, 320);
    w.grab().save(QDir(test::artifactDir()).filePath(s("zarn-writer.png")));
    f.grab().save(QDir(test::artifactDir()).filePath(s("document-create.png")));

    w.ThePage->textCursor().insertText(s(" P.S."));
    {
        ScopedScriptedPrompter script({"no"});
        w.close();
        EXPECT_EQ(script->remaining(), 0);
    }
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(f.bbnCopyText->isEnabled());
    orders::CloseDocumentCreate();
    cm::FreeZarnWriter();
}
