// The letters' helper over the application: a letter made from a template,
// filled, saved and shown; in unattended runs showing launches nothing and
// is recorded.
#include "DocxFixtures.h"

#include <zarn/docx/WordHelper.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarn::docx;
using namespace zarn::docx::test;

namespace {

// Sets an environment variable for the length of a scope and puts the earlier state back at its
// end. The name is kept as a pointer, so it must outlive the object, as a string literal does.
class ScopedEnv {
public:
    // The old state is read in the initialisers, before the body overwrites it.
    ScopedEnv(const char *name, const QByteArray &value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // A variable that was not set is removed again; putting back its empty old value would
        // leave it defined.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    QByteArray old_;
};

TEST(DocxWordHelper, FillsALetterFromItsTemplateAndVisibleHandsTheSavedFileToTheDesktopOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tpl = dir.filePath(QStringLiteral("Work sheet.dotx"));
    WriteTemplate(tpl, BookmarkParagraph(QStringLiteral("Header_addr_1"), 1, QStringLiteral("ADDRESS"))
                           + BookmarkParagraph(QStringLiteral("ITEMS"), 2, QStringLiteral("ITEMS")));
    QStringList shown;
    // The hook holds a reference to the local list, so it is taken away again before the test
    // ends.
    SetShowDocumentHook([&](const QString &path) { shown << path; });

    WordApplication word;
    TWordHelper helper(word);
    Document &doc = helper.NewDocument(tpl);
    EXPECT_EQ(word.DocumentsCount(), 1);
    EXPECT_EQ(word.ActiveDocument(), &doc);
    ASSERT_TRUE(helper.SelectBookmark(QStringLiteral("header_addr_1")));
    word.ActiveSelection().TypeText(QStringLiteral("12 Kauri Road"));
    // A bookmark that the template lacks is answered with false, not with an exception.
    EXPECT_FALSE(helper.SelectBookmark(QStringLiteral("FirstName_2")));
    ASSERT_TRUE(helper.SelectBookmark(doc, QStringLiteral("Items")));
    Table table = helper.AddTable(2, 2);
    // Six texts for a table made with four cells: the move after the fourth appends the third row,
    // and no move follows the sixth, so the count stays at three.
    const char *cells[] = {"Uplift old floor", "1", "Lay carpet", "2", "Trim and finish", "3"};
    for (int i = 0; i < 6; ++i) {
        word.ActiveSelection().TypeText(QString::fromLatin1(cells[i]));
        if (i < 5)
            helper.NextCell();
    }
    EXPECT_EQ(table.RowCount(), 3);
    // Only the bookmarks go: the saved file must have no names left but still hold the address and
    // the table.
    helper.DeleteBookmark(QStringLiteral("ITEMS"));
    helper.DeleteBookmark(doc, QStringLiteral("Header_addr_1"));
    const QString letter = dir.filePath(QStringLiteral("Work To Do for Customer - 1001.docx"));
    helper.SaveActiveDocumentAs(letter, 12);

    word.SetVisible(true);
    // The second call must not show the letter again; the list below expects it once.
    word.SetVisible(true);
    EXPECT_EQ(shown, QStringList{letter});
    // Leaves no document open, so doc is not used from here on.
    helper.Quit(false);
    EXPECT_EQ(word.DocumentsCount(), 0);
    EXPECT_EQ(word.ActiveDocument(), nullptr);
    SetShowDocumentHook(nullptr);

    // Read from disk again, so the checks below see what was saved and not what was in memory.
    auto saved = Document::Open(letter);
    EXPECT_TRUE(saved->BookmarkNames().isEmpty());
    EXPECT_EQ(saved->ParagraphText(1), QStringLiteral("12 Kauri Road"));
    ASSERT_EQ(saved->TableCount(), 1);
    EXPECT_EQ(saved->TableAt(1).CellText(3, 1), QStringLiteral("Trim and finish"));
    EXPECT_EQ(saved->TableAt(1).CellText(3, 2), QStringLiteral("3"));
}

TEST(DocxWordHelper, ANewDocumentWithoutTemplateTakesTheWritersLinesAsParagraphs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto doc = Document::New();
    const QStringList lines = {QStringLiteral("Quote Q1234 for the Tipene family"), QString(), QStringLiteral("Lounge\t12.5 m2")};
    // The \r ends each paragraph, so three lines make four paragraphs, the last one empty.
    for (const QString &line : lines)
        doc->selection().TypeText(line + u'\r');
    const QString path = dir.filePath(QStringLiteral("TempDoc.docx"));
    doc->SaveAs(path);
    const QString seen = RunPython(QStringLiteral("docx"), QStringLiteral(R"(
import sys
for p in docx.Document(sys.argv[1]).paragraphs:
    print(repr(p.text))
)"), {path});
    // repr writes the tab as \t and shows the two empty paragraphs as ''.
    EXPECT_EQ(seen, QStringLiteral("'Quote Q1234 for the Tipene family'\n''\n'Lounge\\t12.5 m2'\n''\n"));
}

TEST(DocxWordHelper, UnderAPromptScriptShowingALetterLaunchesNothingAndIsLogged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("prompts.log"));
    const ScopedEnv script("ZARN_PROMPT_SCRIPT", QFile::encodeName(dir.filePath(QStringLiteral("answers"))));
    const ScopedEnv logged("ZARN_PROMPT_LOG", QFile::encodeName(log));
    const QString letter = dir.filePath(QStringLiteral("Quote 1234.docx"));
    // With no hook set, ShowDocument takes its own course, which the two variables above govern.
    SetShowDocumentHook(nullptr);
    ShowDocument(letter);
    // Asks only that the letter is among those recorded, so other entries do not matter.
    EXPECT_TRUE(ShownDocuments().contains(letter));
    EXPECT_TRUE(QString::fromUtf8(FileBytes(log)).contains(QStringLiteral("document shown: ") + QDir::toNativeSeparators(letter)));
}

} // namespace
