// The writer as its user works it: names asked on save, the save check on
// close, overwrites, rich text kept through a save and reopen, plain text
// files, the default paragraph of a fresh page and Copy to Word.
#include "../LetterText.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/cm/RichText.h"
#include "zarn/cm/ZarnWriter.h"
#include "zarn/docx/Document.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/PdfPrinter.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarn;
using zarn::ui::MessageKind;
using zarn::ui::ScopedScriptedPrompter;

namespace {

using zarn::cm::letters::s;

// Returns the texts of the confirmations, notices and errors, in the order they were shown;
// records of other kinds are left out. Tests compare the whole list, so an extra or repeated
// message fails them as much as a missing one.
QStringList confirms(const ScopedScriptedPrompter &script)
{
    QStringList out;
    for (const auto &r : script->records())
        if (r.kind == MessageKind::Confirm || r.kind == MessageKind::Info || r.kind == MessageKind::Error)
            out << r.text;
    return out;
}

// A file that can't be opened reads as empty text, so comparing it with expected words fails
// instead of stopping the test.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// GoogleTest builds a new fixture for each test, and the destructor body runs before the members
// go. The writer window is therefore freed while the temporary folder still exists, and no text or
// file name passes from one test to the next.
class Writer : public ::testing::Test {
protected:
    // The title checks expect this name after the file name, as in "letter.rtf - Zarn Test".
    Writer() { QGuiApplication::setApplicationDisplayName(s("Zarn Test")); }
    ~Writer() override { cm::FreeZarnWriter(); }

    // Shows the writer first and only then takes the pointer, which is dereferenced without a
    // check. Calling it again after a close shows the same window object again.
    cm::TfrmZarnWP &shown()
    {
        cm::ShowZarnWriter();
        return *cm::ZarnWriter();
    }

    // Inserts at the page's cursor through the document, not through key events. A read-only page
    // would not stop it, which is why the read-only test sends real key clicks instead. A "\n" in
    // the text starts a new paragraph.
    static void type(cm::TfrmZarnWP &w, const QString &text) { w.ThePage->textCursor().insertText(text); }

    // A file written outside the writer, for it to open.
    QString written(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT and not ASSERT, since ASSERT returns without a value and so can't stand in a
        // function that returns one. The file is closed when f goes out of scope, so the bytes are
        // on disk before the writer opens it.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};


TEST_F(Writer, AnUntitledTextAsksANameOnSaveAndATitledTextIsSavedWithoutAsking)
{
    cm::TfrmZarnWP &w = shown();
    type(w, s("Dear Ms Ames"));
    const QString path = dir.filePath(s("letter.rtf"));
    {
        // A script lists the answers in the order the prompts will use them; "file " plus a path
        // picks that file. Its block ends before the next script begins.
        ScopedScriptedPrompter script({QStringLiteral("file ") + path});
        w.FileSave();
        // An answer left over would mean that the save never asked for a name.
        EXPECT_EQ(script->remaining(), 0);
    }
    EXPECT_EQ(w.windowTitle(), s("letter.rtf - Zarn Test"));
    EXPECT_EQ(w.ModifiedPanel->text(), QString());
    // The save leaves the cursor behind the text, so this lands after "Dear Ms Ames".
    type(w, s(", again"));
    EXPECT_EQ(w.ModifiedPanel->text(), s("Modified"));
    {
        // With no answers given, the records alone show whether the second save asked anything.
        ScopedScriptedPrompter script;
        w.FileSave();
        EXPECT_TRUE(script->records().isEmpty());
    }
    // Read into a document of its own, so the check covers what is on disk and not what the window
    // still holds.
    QTextDocument back;
    cm::ReadRichText(readAll(path), back);
    EXPECT_EQ(back.toPlainText(), s("Dear Ms Ames, again"));
}

TEST_F(Writer, ClosingChangedTextAsksAndCancelKeepsTheWindowWhileNoShowsAnEmptyUntitledNextTime)
{
    cm::TfrmZarnWP &w = shown();
    type(w, s("Unsaved words"));
    {
        ScopedScriptedPrompter script({"cancel"});
        w.close();
        EXPECT_EQ(confirms(script), QStringList{s("Save changes to Untitled?")});
    }
    // Cancel has to stop the close itself as well as keep the words.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ThePage->toPlainText(), s("Unsaved words"));
    {
        ScopedScriptedPrompter script({"no"});
        w.close();
    }
    EXPECT_FALSE(w.isVisible());
    cm::TfrmZarnWP &again = shown();
    // The same address shows that closing only hides the window. The empty page and the "Untitled"
    // name must therefore come from the writer clearing its state, not from a new object.
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(again.ThePage->toPlainText(), QString());
    EXPECT_EQ(again.FileName(), s("Untitled"));
    EXPECT_TRUE(again.windowTitle().startsWith(s("Untitled - ")));
}

TEST_F(Writer, SaveAsOntoAnExistingFileAsksAndNoWritesNothing)
{
    cm::TfrmZarnWP &w = shown();
    type(w, s("New text"));
    const QString path = dir.filePath(s("kept.rtf"));
    {
        // The inner block closes the file, so its old content is written out before the writer
        // looks at it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content");
    }
    {
        // Two answers in the order needed: first the file, then the overwrite question.
        ScopedScriptedPrompter script({QStringLiteral("file ") + path, "no"});
        w.FileSaveAs();
        EXPECT_EQ(confirms(script), QStringList{QStringLiteral("OK to overwrite %1").arg(path)});
    }
    EXPECT_EQ(readAll(path), s("old content"));
    // A refused overwrite must not take over the chosen name either, or the next plain save would
    // go to that file.
    EXPECT_EQ(w.FileName(), s("Untitled"));
    {
        ScopedScriptedPrompter script({QStringLiteral("file ") + path, "yes"});
        w.FileSaveAs();
    }
    EXPECT_TRUE(cm::LooksLikeRichText(readAll(path)));
    // FileName holds the whole path once a file is chosen, while the window title shows only the
    // last part of it.
    EXPECT_EQ(w.FileName(), path);
}

TEST_F(Writer, ATxtNameStillHoldsRichTextAndATxtFileOpensAsPlainText)
{
    cm::TfrmZarnWP &w = shown();
    type(w, s("Bold {braces} and \\ too"));
    // The capitals in both names check that the ending is matched without regard to case and that
    // it alone does not decide how a save is written.
    const QString saved = dir.filePath(s("NOTE.TXT"));
    {
        ScopedScriptedPrompter script({QStringLiteral("file ") + saved});
        w.FileSaveAs();
    }
    EXPECT_TRUE(cm::LooksLikeRichText(readAll(saved)));
    // Braces and "\b" are RTF syntax. Read as rich text they would vanish or turn the words bold;
    // as plain text each character has to come back.
    const QString plain = written(s("plain.TXT"), "{\\b not bold}\nsecond line");
    {
        // Only the file is scripted: the text was just saved, so no save question is expected
        // before the open.
        ScopedScriptedPrompter script({QStringLiteral("file ") + plain});
        w.FileOpen();
    }
    EXPECT_EQ(w.ThePage->toPlainText(), s("{\\b not bold}\nsecond line"));
    EXPECT_EQ(w.windowTitle(), s("plain.TXT - Zarn Test"));
    EXPECT_EQ(w.ModifiedPanel->text(), QString());
}

TEST_F(Writer, AFileOpenedWithTheReadOnlyBoxTickedTakesNoTypingAndTheNextOpenIsWritableAgain)
{
    cm::TfrmZarnWP &w = shown();
    const QString path = written(s("terms.txt"), "Terms stay as they are");
    {
        ScopedScriptedPrompter script({QStringLiteral("file-read-only ") + path});
        w.FileOpen();
        EXPECT_EQ(script->remaining(), 0);
    }
    // Key clicks go through the page's own input handling, where read-only takes effect; type()
    // would change the text regardless.
    w.ThePage->setFocus();
    QTest::keyClicks(w.ThePage, s("XYZ"));
    EXPECT_TRUE(w.ThePage->isReadOnly());
    EXPECT_EQ(w.ThePage->toPlainText(), s("Terms stay as they are"));
    EXPECT_EQ(w.ModifiedPanel->text(), QString());

    {
        // The same file is opened again without the box, so only the way of opening differs. The
        // cursor starts at the top, which puts "New " before the old words.
        ScopedScriptedPrompter script({QStringLiteral("file ") + path});
        w.FileOpen();
    }
    w.ThePage->setFocus();
    QTest::keyClicks(w.ThePage, s("New "));
    EXPECT_FALSE(w.ThePage->isReadOnly());
    EXPECT_EQ(w.ThePage->toPlainText(), s("New Terms stay as they are"));
    EXPECT_EQ(w.ModifiedPanel->text(), s("Modified"));
}

TEST_F(Writer, AFontSizeThatIsNoWholeNumberIsIgnoredWithoutAMessageAndCutAndCopyWaitForASelection)
{
    cm::TfrmZarnWP &w = shown();
    type(w, s("Some words"));
    // Lives to the end of the test, so a message from a rejected size would be recorded here.
    ScopedScriptedPrompter script;
    // Covers letters, zero, a negative, empty text and a fraction. The size must stay at the
    // default 10 after each one.
    for (const char *bad : {"abc", "0", "-3", "", "9.5"}) {
        w.SetFontSizeText(s(bad));
        EXPECT_EQ(w.ThePage->currentCharFormat().fontPointSize(), 10) << bad;
    }
    EXPECT_TRUE(script->records().isEmpty());
    EXPECT_FALSE(w.actCut->isEnabled());
    EXPECT_FALSE(w.actCopy->isEnabled());
    EXPECT_FALSE(w.CutButton->isEnabled());
    QTextCursor c = w.ThePage->textCursor();
    c.movePosition(QTextCursor::Start);
    // Selects "Some " with its trailing space: the anchor stays at 0 and the cursor moves to 5.
    c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    w.ThePage->setTextCursor(c);
    EXPECT_TRUE(w.actCut->isEnabled());
    EXPECT_TRUE(w.CopyButton->isEnabled());
    w.SetFontSizeText(s("14"));
    EXPECT_EQ(w.ThePage->currentCharFormat().fontPointSize(), 14);
    // The cursor's moving end is at offset 5, yet the expected column is 1, where the selection
    // starts, counting from 1.
    EXPECT_EQ(w.PositionPanel->text(), s("Line:   1   Col:   1"));
}

TEST_F(Writer, FormattingSurvivesAnRtfSaveAndOpen)
{
    cm::TfrmZarnWP &w = shown();
    // Paragraph by paragraph: text, its char setting, alignment, bullets, indents.
    struct Para {
        const char *text;
        // A plain function pointer is enough because the lambdas below capture nothing; they get
        // the window as an argument.
        void (*format)(cm::TfrmZarnWP &);
        Qt::Alignment align;
        bool bullet;
        // Indents in points, in the order SetIndents takes them.
        double first, left, right;
    };
    const Para paras[] = {
        {"bold line", [](cm::TfrmZarnWP &x) { x.SetBold(true); }, Qt::AlignLeft, false, 43, 0, 43},
        {"italic centred", [](cm::TfrmZarnWP &x) { x.SetItalic(true); }, Qt::AlignHCenter, false, 10, 20, 30},
        {"underlined right", [](cm::TfrmZarnWP &x) { x.SetUnderline(true); }, Qt::AlignRight, false, 0, 36, 0},
        {"Courier 16 bullet",
         [](cm::TfrmZarnWP &x) {
             x.SetFontName(s("Courier New"));
             x.SetFontSizeText(s("16"));
         },
         Qt::AlignLeft, true, 5, 15, 25},
    };
    bool firstPara = true;
    for (const Para &p : paras) {
        // The page already has one empty paragraph, so only the later three need a new block.
        // Inserting one each time would give five.
        if (!firstPara)
            w.ThePage->textCursor().insertBlock();
        firstPara = false;
        // A new block carries on the character format before it. Setting every property back keeps
        // the bold of the first paragraph out of the second, and so on; p.format then changes only
        // what its paragraph is about.
        QTextCharFormat plain;
        plain.setFontWeight(QFont::Normal);
        plain.setFontItalic(false);
        plain.setFontUnderline(false);
        plain.setFontFamilies(QStringList{s("Arial")});
        plain.setFontPointSize(10);
        w.ThePage->setCurrentCharFormat(plain);
        p.format(w);
        w.SetAlignment(p.align);
        w.SetIndents(p.first, p.left, p.right);
        // The bulleted paragraph comes last, since a block inserted after it would continue the
        // list.
        if (p.bullet)
            w.SetBullets(true);
        w.ThePage->textCursor().insertText(s(p.text));
    }
    const QString path = dir.filePath(s("formats.rtf"));
    {
        ScopedScriptedPrompter script({QStringLiteral("file ") + path});
        w.FileSaveAs();
    }
    {
        // "no" would drop the text if the writer asked; whether the answer is used is not checked.
        ScopedScriptedPrompter script({"no"});
        w.FileNew();
    }
    // The page must be empty here, so that what is checked below can only come from the file.
    EXPECT_EQ(w.ThePage->toPlainText(), QString());
    {
        ScopedScriptedPrompter script({QStringLiteral("file ") + path});
        w.FileOpen();
    }
    QTextDocument &doc = *w.ThePage->document();
    // ASSERT, because the loop reads four blocks and the first fragment of each.
    ASSERT_EQ(doc.blockCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const QTextBlock b = doc.findBlockByNumber(i);
        const Para &p = paras[i];
        SCOPED_TRACE(p.text);
        EXPECT_EQ(b.text(), s(p.text));
        // The mask drops the vertical alignment bits, which would otherwise spoil the comparison.
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, p.align);
        EXPECT_EQ(b.textList() != nullptr, p.bullet);
        EXPECT_EQ(b.blockFormat().textIndent(), p.first);
        EXPECT_EQ(b.blockFormat().leftMargin(), p.left);
        EXPECT_EQ(b.blockFormat().rightMargin(), p.right);
        const QTextCharFormat cf = b.begin().fragment().charFormat();
        // Bold, italic and underline are each expected in one paragraph and refused in the other
        // three, so a setting that leaks into a neighbour fails too.
        EXPECT_EQ(cf.fontWeight() >= QFont::Bold, i == 0);
        EXPECT_EQ(cf.fontItalic(), i == 1);
        EXPECT_EQ(cf.fontUnderline(), i == 2);
        EXPECT_EQ(cf.fontFamilies().toStringList().value(0), i == 3 ? s("Courier New") : s("Arial"));
        EXPECT_EQ(cf.fontPointSize(), i == 3 ? 16 : 10);
    }
}

TEST_F(Writer, AfterACloseTheNextShowingStartsAtTheDefaultIndentsInArialTen)
{
    cm::TfrmZarnWP &w = shown();
    // Each value differs from its default of 43, 0 and 43, so an indent that is not reset shows
    // up.
    w.SetIndents(5, 6, 7);
    w.SetFontName(s("Courier New"));
    type(w, s("changed"));
    {
        ScopedScriptedPrompter script({"no"});
        w.close();
    }
    cm::TfrmZarnWP &again = shown();
    const QTextBlockFormat bf = again.ThePage->textCursor().blockFormat();
    EXPECT_EQ(bf.textIndent(), 43);
    EXPECT_EQ(bf.leftMargin(), 0);
    EXPECT_EQ(bf.rightMargin(), 43);
    const QTextCharFormat cf = again.ThePage->currentCharFormat();
    EXPECT_EQ(cf.fontFamilies().toStringList().value(0), s("Arial"));
    EXPECT_EQ(cf.fontPointSize(), 10);
    EXPECT_EQ(again.FontSize->text(), s("10"));
    // Markers from the default paragraph: 43 points are 57 pixels, plus 2.
    EXPECT_EQ(again.findChild<QWidget *>(s("FirstInd"))->x(), 59);
}

TEST_F(Writer, CopyToWordWritesEachLinesPlainTextIntoANewDocxOfTheUsersOwnAndClearsTheModifiedMark)
{
    QStringList shownDocs;
    // The hook collects the path of each document that would be shown. It refers to the local
    // list, so it is cleared below before the first ASSERT can end the test.
    docx::SetShowDocumentHook([&](const QString &p) { shownDocs << p; });
    cm::TfrmZarnWP &w = shown();
    w.SetBold(true);
    // A tab and an empty line are included because each must reach the document: four paragraphs,
    // the third one empty.
    type(w, s("First line\nSecond\tline\n\nLast"));
    {
        ScopedScriptedPrompter script({"ok"});
        w.CopytoWord1Click();
        EXPECT_EQ(confirms(script), QStringList{s("Word Transfer Completed")});
    }
    docx::SetShowDocumentHook(nullptr);
    ASSERT_EQ(shownDocs.size(), 1);
    EXPECT_TRUE(shownDocs[0].endsWith(s(".docx")));
    EXPECT_FALSE(shownDocs[0].contains(s("TempDoc")));
    // Masks out all but the read and write bits for others and expects neither to be set.
    EXPECT_EQ(QFile(shownDocs[0]).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    auto doc = docx::Document::Open(shownDocs[0]);
    EXPECT_EQ(doc->ParagraphTexts(), (QStringList{s("First line"), s("Second\tline"), QString(), s("Last")}));
    // The transfer clears the mark even though the writer has saved no file of its own.
    EXPECT_EQ(w.ModifiedPanel->text(), QString());
    // The copy lies outside the fixture's folder, so nothing else in this test removes it.
    QDir(QFileInfo(shownDocs[0]).absolutePath()).removeRecursively();
}

// Another local user made the folder the copy once used, with a link in it
// where a letter would go: the copy goes to a new folder of this user's
// own, and the file the link names is left as it was.
TEST_F(Writer, CopyToWordNeverUsesAFolderOfAnotherOwnerNorWritesThroughALink)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Temporary paths follow TMPDIR, so the copy is steered into a folder that the test has
    // prepared.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString victim = tmp.filePath(s("victims-own.docx"));
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the victim's own file");
    }
    const QString theirs = tmp.filePath(s("zarn-writer-") + qEnvironmentVariable("USER", s("user")));
    ASSERT_TRUE(QDir().mkpath(theirs));
    ASSERT_TRUE(QFile::link(victim, QDir(theirs).filePath(s("Letter.docx"))));
    // Only root may give a folder away, and && skips the chown for other users. Without root the
    // folder keeps this user as owner, but the checks on the link and the new folder still hold.
    const bool chowned = ::geteuid() == 0 && ::chown(QFile::encodeName(theirs).constData(), 12345, 12345) == 0;
    QStringList shownDocs;
    docx::SetShowDocumentHook([&](const QString &p) { shownDocs << p; });
    cm::TfrmZarnWP &w = shown();
    type(w, s("Private letter"));
    {
        ScopedScriptedPrompter script({"ok"});
        w.CopytoWord1Click();
    }
    docx::SetShowDocumentHook(nullptr);
    // Hook and TMPDIR are both put back before the next ASSERT, which could otherwise leave them
    // changed for later tests.
    qputenv("TMPDIR", savedTmp);
    ASSERT_EQ(shownDocs.size(), 1);
    const QString folder = QFileInfo(shownDocs[0]).absolutePath();
    // Canonical paths resolve links, so the same folder under another spelling would not count as
    // a different one.
    EXPECT_NE(QDir(folder).canonicalPath(), QDir(theirs).canonicalPath());
    struct stat st {};
    // lstat looks at the entry itself. With stat, a link to a folder would pass as a folder.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    // The mask also takes in the setuid, setgid and sticky bits, so the mode must be exactly 0700:
    // access for the owner and no one else.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::lstat(QFile::encodeName(shownDocs[0]).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "a file of its own, not a link";
    EXPECT_EQ(docx::Document::Open(shownDocs[0])->ParagraphTexts(), QStringList{s("Private letter")});
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the victim's own file"));
    EXPECT_EQ(QDir(theirs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList{s("Letter.docx")})
        << "nothing went into the other owner's folder";
    // As root the change of owner must have worked, or the test would have run without the foreign
    // folder it is about.
    if (::geteuid() == 0) {
        EXPECT_TRUE(chowned);
    }
    QDir(folder).removeRecursively();
}

TEST_F(Writer, ACommandsHintTakesTheStatusBarInPlaceOfItsPanelsWhilePointedAt)
{
    cm::TfrmZarnWP &w = shown();
    EXPECT_EQ(w.statusBar()->currentMessage(), QString());
    EXPECT_EQ(w.PositionPanel->text(), s("Line:   1   Col:   1"));
    // Sends the page a status tip event, as pointing at the command does; it climbs through the
    // parents to the window, which puts the text in its status bar.
    w.actPaste->showStatusText(w.ThePage);
    EXPECT_EQ(w.statusBar()->currentMessage(), s("Paste"));
    w.findChild<QAction *>(s("CopytoWord1Click"))->showStatusText(w.ThePage);
    EXPECT_EQ(w.statusBar()->currentMessage(), s("Copy to Word"));
    w.statusBar()->clearMessage();
    EXPECT_EQ(w.statusBar()->currentMessage(), QString());
}

TEST_F(Writer, DraggingTheFirstIndentMarkerSetsTheIndentsFromWhereItIsLetGo)
{
    cm::TfrmZarnWP &w = shown();
    QWidget *ruler = w.findChild<QWidget *>(s("Ruler"));
    QWidget *first = w.findChild<QWidget *>(s("FirstInd"));
    ASSERT_TRUE(ruler && first);
    // Sends one mouse event to the marker. The local point stays at the marker's centre, while the
    // global point is worked out from rulerX, so rulerX says where on the ruler the mouse is.
    // sendEvent returns after the event is handled, so each step sees the result of the one
    // before.
    const auto send = [&](QEvent::Type type, int rulerX) {
        const QPointF local(first->width() / 2.0, first->height() / 2.0);
        const QPointF global = ruler->mapToGlobal(QPointF(rulerX, first->y() + local.y()));
        // On release the left button is still the one that caused the event but is no longer held,
        // hence NoButton in the state.
        QMouseEvent e(type, local, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(first, &e);
    };
    send(QEvent::MouseButtonPress, first->x() + 4);
    send(QEvent::MouseMove, 100);
    send(QEvent::MouseButtonRelease, 100);
    // Its centre under x 100: left 96, half width 4; (96 + 4 - 6) * 3/4 = 70.5.
    const QTextBlockFormat bf = w.ThePage->textCursor().blockFormat();
    EXPECT_EQ(bf.textIndent(), 70);
    // The left marker stayed at 59: (59 + 4 - 6) * 3/4 = 42.75, less the first indent.
    EXPECT_EQ(bf.leftMargin(), 42 - 70);
    EXPECT_EQ(bf.rightMargin(), 43);
    // The marker is placed again from the stored whole points: 70 * 4 / 3 is 93 in integers, plus
    // 2 gives 95, one pixel left of the 96 where it was dropped.
    EXPECT_EQ(first->x(), int(70 * 4 / 3) + 2);
}

TEST_F(Writer, DraggingTheLeftOrRightIndentMarkerSetsOnlyItsOwnIndentFromWhereItIsLetGo)
{
    cm::TfrmZarnWP &w = shown();
    QWidget *ruler = w.findChild<QWidget *>(s("Ruler"));
    ASSERT_TRUE(ruler);
    // The right marker is measured from the ruler's right end, so its case is worked out from the
    // real width and holds for any window size.
    const int width = ruler->width();
    struct Case {
        const char *marker;
        int letGoAt; // the marker's centre, in ruler pixels
        double first, left, right;
        int markerX;
    };
    // Left: (96 + 4 - 6) * 3/4 = 70.5, less the first indent 43; back at trunc(70 * 4/3) + 2.
    // Right: (width + 4 - (width - 104) - 2) * 3/4 = 79.5, less 12; back at width - trunc(73 * 4/3) - 6.
    const Case cases[] = {
        {"LeftInd", 100, 43, 27, 43, 95},
        {"RightInd", width - 100, 43, 0, 67, width - 103},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.marker);
        // Starts each case from 43, 0 and 43. Without it the left indent of 27 from the first case
        // would still be there when the second expects 0.
        w.ResetPage();
        QWidget *m = w.findChild<QWidget *>(s(c.marker));
        ASSERT_TRUE(m);
        const auto send = [&](QEvent::Type type, int rulerX) {
            const QPointF local(m->width() / 2.0, m->height() / 2.0);
            const QPointF global = ruler->mapToGlobal(QPointF(rulerX, m->y() + local.y()));
            QMouseEvent e(type, local, global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m, &e);
        };
        send(QEvent::MouseButtonPress, m->x() + 4);
        send(QEvent::MouseMove, c.letGoAt);
        send(QEvent::MouseButtonRelease, c.letGoAt);
        const QTextBlockFormat bf = w.ThePage->textCursor().blockFormat();
        EXPECT_EQ(bf.textIndent(), c.first);
        EXPECT_EQ(bf.leftMargin(), c.left);
        EXPECT_EQ(bf.rightMargin(), c.right);
        EXPECT_EQ(m->x(), c.markerX);
    }
}

TEST_F(Writer, PrintCancelledPrintsNothingAndPrintAcceptedPutsThePageOnThePrinter)
{
    struct Case {
        const char *answer;
        bool printed;
    };
    const Case cases[] = {{"cancel", false}, {"ok", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case has its own printer, so a file from one can't be taken for the output of
        // another.
        test::ScopedPdfPrinter printer;
        cm::TfrmZarnWP &w = shown();
        type(w, s("Dear Ms Ames,\nyour quote 1042 is ready."));
        {
            ScopedScriptedPrompter script({QString::fromUtf8(c.answer)});
            w.FilePrint();
            EXPECT_EQ(script->remaining(), 0);
        }
        EXPECT_EQ(QFile::exists(printer.path), c.printed);
        if (c.printed) {
            const QString text = test::pdfText(printer.path);
            // The two lines are looked for separately, so the check does not depend on how the PDF
            // text joins them.
            EXPECT_TRUE(text.contains(s("Dear Ms Ames,"))) << text.toStdString();
            EXPECT_TRUE(text.contains(s("your quote 1042 is ready."))) << text.toStdString();
        }
        // The next case needs a new window; in the old one its text would be added to what is
        // already there.
        cm::FreeZarnWriter();
    }
}

TEST_F(Writer, QuittingTheProgramWithAnUnsavedLetterAsksAndCancelKeepsTheProgramOpen)
{
    struct Case {
        QStringList answers;
        bool programOpen;
        bool saved;
    };
    const QString path = dir.filePath(s("quit.rtf"));
    // The saving case stands last because the cases share one path and the first two expect no
    // file there. "yes" needs a second answer, as the text has no name yet.
    const Case cases[] = {
        {{s("cancel")}, true, false},
        {{s("no")}, false, false},
        {{s("yes"), QStringLiteral("file ") + path}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers.join(QLatin1Char('|')).toStdString());
        // The program window exists before the writer is shown, so that the writer becomes its
        // child, which the ASSERT below confirms.
        TModuleMainWindow program(ModuleMenuMap{s("TS"), {}, {}}, s("Test"));
        program.show();
        cm::ShowZarnWriter();
        cm::TfrmZarnWP &w = *cm::ZarnWriter();
        ASSERT_EQ(w.parentWidget(), &program);
        type(w, s("Dear Ms Ames"));
        {
            ScopedScriptedPrompter script(c.answers);
            // close() returns false when the window refuses, so after "cancel" the result must be
            // false and the program must stay visible.
            EXPECT_EQ(program.close(), !c.programOpen);
            EXPECT_EQ(script->remaining(), 0);
            EXPECT_EQ(confirms(script), QStringList{s("Save changes to Untitled?")});
        }
        EXPECT_EQ(program.isVisible(), c.programOpen);
        EXPECT_EQ(w.isVisible(), c.programOpen);
        if (c.programOpen) {
            EXPECT_EQ(w.ThePage->toPlainText(), s("Dear Ms Ames"));
        }
        if (c.saved) {
            // Searches the raw RTF, which works because these plain letters and spaces are stored
            // as they are.
            EXPECT_TRUE(readAll(path).contains(s("Dear Ms Ames")));
        }
        EXPECT_EQ(QFile::exists(path), c.saved);
        // Frees the writer while its parent still lives; program would delete its child windows
        // itself at the end of this pass.
        cm::FreeZarnWriter();
    }
}

// Needs no window: text goes straight from WriteRichText to ReadRichText.
TEST(WriterRichText, EmptyParagraphsTabsBreaksAndOtherAlphabetsComeBackAsWritten)
{
    // The last text joins accented letters, the euro sign, which is outside Latin-1, and the
    // braces and backslash that RTF uses for itself.
    const char *texts[] = {"one\n\nthree", "ends empty\n", "\nstarts empty", "tab\there", "\u00e9t\u00e9 \u20ac5 {x} \\"};
    for (const char *text : texts) {
        QTextDocument doc;
        doc.setPlainText(QString::fromUtf8(text));
        QTextDocument back;
        cm::ReadRichText(cm::WriteRichText(doc), back);
        EXPECT_EQ(back.toPlainText(), QString::fromUtf8(text)) << text;
        // toPlainText gives "\n" for a line break inside a paragraph as well as for a paragraph
        // end. Only the count tells them apart: "one\n\nthree" must come back as three paragraphs.
        EXPECT_EQ(back.blockCount(), doc.blockCount()) << text;
    }
}
