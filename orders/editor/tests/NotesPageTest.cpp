// The Notes page: stamps on general notes, ready-made texts, the notes
// report and notes that a viewing editor keeps read-only.

#include "NewDocFixture.h"

#include "zarn/orders/DocNoteRpt.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/NewInvNotesPage.h"
#include "zarn/orders/SetTextViewer.h"
#include "zarn/ui/DataControls.h"

#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QRegularExpression>

namespace zarn::orders::test {
namespace {

// Reads the table and not the memo, so a test sees only notes that were posted.
QString storedComments(NewDocTest &, db::Connection &con)
{
    return con.scalar(QStringLiteral("SELECT COMMENTS FROM OENOTE WHERE NUMBER = :N"), {{QStringLiteral("N"), docNo("TQ1")}})
        .toString();
}

// Stamps look like "<date>  <short time> - USER".
bool isStamp(const QString &line)
{
    // A date without blanks, two blanks, the time, then the user that page() signs in: "D  3:15 PM
    // - BOSS" matches, a typed line such as "one" does not.
    static const QRegularExpression stamp(QStringLiteral("^\\S+  \\S.* - BOSS$"));
    return stamp.match(line).hasMatch();
}

class NotesTest : public NewDocTest {
protected:
    // Builds everything a notes test needs in the order it depends on: frame, open quote, page,
    // then the two calls that tell the page its document is open and that it was entered. Tests
    // that call it in a loop reset notes at the end of each round, because the next call replaces
    // the frame the old page was built on.
    TNewInvNotesPage &page(bool viewOnly = false, const QList<QPair<QString, QString>> &lines = {}, bool posted = false)
    {
        makeFrame(QStringLiteral("BOSS"), viewOnly);
        openQuote(lines, posted);
        notes = std::make_unique<TNewInvNotesPage>(*frame);
        notes->DocumentOpened();
        notes->PageEntered();
        return *notes;
    }
    void TearDown() override
    {
        // The page was built on the frame, which the base TearDown destroys, so the page goes
        // first.
        notes.reset();
        NewDocTest::TearDown();
    }
    std::unique_ptr<TNewInvNotesPage> notes;
};

TEST_F(NotesTest, EnteringGeneralNotesTwiceStampsTwiceNewestOnTopWithReverseNotes)
{
    // Expected lines after typing "one" and then "two" in separate visits. In reverse order each
    // entry ends with a line break and a blank line parts the two, so the text S, two, blank, S,
    // one plus its final break splits into six pieces, the last one empty.
    struct Case {
        bool reverse;
        QStringList lines; // "S" a stamp
    } cases[] = {
        {false, {QStringLiteral("S"), QStringLiteral("one"), QStringLiteral("S"), QStringLiteral("two")}},
        {true, {QStringLiteral("S"), QStringLiteral("two"), QString(), QStringLiteral("S"), QStringLiteral("one"), QString()}},
    };
    for (const Case &c : cases) {
        // page() inserts quote TQ1 again in each round, so the rows of the round before have to
        // go.
        exec(QStringLiteral("DELETE FROM OENOTE"));
        exec(QStringLiteral("DELETE FROM OE WHERE NUMBER = :N"), {{QStringLiteral("N"), docNo("TQ1")}});
        exec(QStringLiteral("UPDATE Sys SET ReverseNotes = :R"), {{QStringLiteral("R"), c.reverse}});
        // The setting was changed by SQL behind the open Sys dataset, which has to read it again
        // before the page uses it.
        sys->Sys().refresh();
        TNewInvNotesPage &p = page();
        ASSERT_EQ(p.NoteField(), QStringLiteral("COMMENTS"));
        for (const char *typed : {"one", "two"}) {
            p.NotesEnter();
            // In normal order the caret stands at the end of the stamp, so the typed text brings
            // its own line break. In reverse order the stamp has already put the caret on the line
            // below.
            p.InsertAtCaret((c.reverse ? QString() : QStringLiteral("\n")) + QLatin1String(typed));
            p.NotesExit();
        }
        const QStringList lines = storedComments(*this, *sys->MainCon()).split(QLatin1Char('\n'));
        // The sizes must agree before the loop, which indexes the expected list by the position in
        // the stored one.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.reverse;
        for (int i = 0; i < lines.size(); ++i) {
            if (c.lines[i] == QLatin1String("S"))
                EXPECT_TRUE(isStamp(lines[i])) << lines[i].toStdString();
            else
                EXPECT_EQ(lines[i], c.lines[i]) << c.reverse << " line " << i;
        }
        notes.reset();
    }
}

TEST_F(NotesTest, StampsTheTimeInTheShortTimeFormat)
{
    struct Case {
        QLocale locale;
        // "3:05 PM" fits the first pattern, where \D? lets the separator before AM or PM be one
        // character of some kind or absent. "15:05" fits the second.
        const char *pattern; // the time part as it must read
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "^\\d{1,2}:\\d\\d\\D?[AP]M$"},
        {QLocale(QLocale::German, QLocale::Germany), "^\\d\\d:\\d\\d$"},
    };
    // A default-constructed QLocale takes the current default locale, which is put back after the
    // loop.
    const QLocale saved;
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        exec(QStringLiteral("DELETE FROM OENOTE"));
        exec(QStringLiteral("DELETE FROM OE WHERE NUMBER = :N"), {{QStringLiteral("N"), docNo("TQ1")}});
        exec(QStringLiteral("UPDATE Sys SET ReverseNotes = :R"), {{QStringLiteral("R"), false}});
        sys->Sys().refresh();
        TNewInvNotesPage &p = page();
        // The clock is read on both sides of the stamp because the minute may turn in between; a
        // time equal to either reading passes.
        const QTime before = QTime::currentTime();
        p.NotesEnter();
        const QTime after = QTime::currentTime();
        const QString memo = p.findChild<ui::DBMemo *>(QStringLiteral("dbmDocNotes"))->toPlainText();
        // With ReverseNotes off the stamp is added at the end, so it is the last line of the memo.
        const QString line = memo.split(QLatin1Char('\n')).last();
        const QString prefix = QDate::currentDate().toString(db::shortDateFormat()) + QStringLiteral("  ");
        const QString suffix = QStringLiteral(" - BOSS");
        ASSERT_TRUE(line.startsWith(prefix) && line.endsWith(suffix)) << line.toStdString();
        // Cuts out what lies between date and user. With a one-character date, "D  15:05 - BOSS"
        // has 15 characters, less 3 for the prefix and 7 for the suffix, which leaves the 5 of
        // "15:05".
        const QString time = line.mid(prefix.size(), line.size() - prefix.size() - suffix.size());
        EXPECT_TRUE(time == c.locale.toString(before, QLocale::ShortFormat) || time == c.locale.toString(after, QLocale::ShortFormat))
            << time.toStdString();
        // The comparison above relies on QLocale for both sides; the pattern pins down the visible
        // form as well, without seconds.
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.pattern)).match(time).hasMatch()) << time.toStdString();
        p.NotesExit();
        notes.reset();
    }
    QLocale::setDefault(saved);
}

// Stamps belong to the general notes in COMMENTS. Entering another type must leave its empty field
// empty, or merely looking at it would store text.
TEST_F(NotesTest, OtherNoteTypesAreNotStamped)
{
    TNewInvNotesPage &p = page();
    p.SetNoteType(3);
    EXPECT_EQ(p.NoteField(), QStringLiteral("MEASRDESC"));
    p.NotesEnter();
    EXPECT_EQ(p.NotesText(), QString());
}

// A plain QComboBox jumps to an entry that begins with the typed letter. Here that would switch
// the field being edited, so only the arrow key may move the choice, from type 0 to type 1.
TEST_F(NotesTest, TypedLettersChooseNoNoteTypeArrowsDo)
{
    TNewInvNotesPage &p = page();
    auto *choice = p.findChild<QComboBox *>(QStringLiteral("cmbNoteType"));
    ASSERT_NE(choice, nullptr);
    QTest::keyClick(choice, Qt::Key_T); // "Terms of Sale" were it a search
    EXPECT_EQ(p.NoteType(), 0);
    QTest::keyClick(choice, Qt::Key_Down);
    EXPECT_EQ(p.NoteType(), 1);
    EXPECT_EQ(p.NoteField(), QStringLiteral("DOCDESC"));
}

// The class flags of the items decide where a line goes: TMAIN1 and TMAIN2 come before "on", TSEC
// after it, and "Laying" is left out because the class of TLAB is neither main nor secondary.
TEST_F(NotesTest, SetToDefaultJoinsMainAndSecondaryProductsInLineOrder)
{
    TNewInvNotesPage &p = page(false, {{QStringLiteral("TMAIN1"), QStringLiteral("Wool carpet")},
                                       {QStringLiteral("TLAB"), QStringLiteral("Laying")},
                                       {QStringLiteral("TMAIN2"), QStringLiteral("Nylon carpet")},
                                       {QStringLiteral("TSEC"), QStringLiteral("Felt underlay")}});
    p.SetNoteType(1);
    p.SetToDefault();
    EXPECT_EQ(p.NotesText(), QStringLiteral("To supply and install Wool carpet, and Nylon carpet on Felt underlay."));
    // Building the sentence must not move the current row of the line dataset, which the rest of
    // the editor shares.
    EXPECT_EQ(frame->dm->qryOEDet_[QStringLiteral("Desc")].asString(), QStringLiteral("Wool carpet"))
        << "the current line is kept";
}

TEST_F(NotesTest, TheDefaultSentenceJoinsOneTwoOrMoreProducts)
{
    // Two names are already joined with ", and"; with three, the first two are parted by a plain
    // comma. Secondary products alone take the place of the main ones without "on", and two empty
    // lists give an empty sentence.
    struct Case {
        QStringList main, secondary;
        QString sentence;
    } cases[] = {
        {{}, {}, {}},
        {{QStringLiteral("A")}, {}, QStringLiteral("To supply and install A.")},
        {{}, {QStringLiteral("C")}, QStringLiteral("To supply and install C.")},
        {{QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("C")}, QStringLiteral("To supply and install A, and B on C.")},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}, {QStringLiteral("C"), QStringLiteral("E")},
         QStringLiteral("To supply and install A, B, and D on C, and E.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DefaultNotesSentence(c.main, c.secondary), c.sentence);
}

// Two different items of class TMN share the description "Wool carpet", so the menu must show it
// once. Repeats are judged by text, not by item code.
TEST_F(NotesTest, TheItemMenusHoldEachDescriptionOnceUnderItsClass)
{
    TNewInvNotesPage &p = page(false, {{QStringLiteral("TMAIN1"), QStringLiteral("Wool carpet")},
                                       {QStringLiteral("TMAIN2"), QStringLiteral("Wool carpet")},
                                       {QStringLiteral("TSEC"), QStringLiteral("Felt underlay")}});
    QMenu *desc = nullptr;
    for (QAction *a : p.SetTextMenu()->actions())
        if (a->text() == QLatin1String("Insert Item Description"))
            desc = a->menu();
    ASSERT_NE(desc, nullptr);
    QStringList shown;
    // Flattens the two menu levels into "class/description", so one comparison checks the
    // grouping, the order and the absence of repeats.
    for (QAction *cls : desc->actions())
        for (QAction *item : cls->menu()->actions())
            shown << cls->text() + QStringLiteral("/") + item->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Carpets/Wool carpet"), QStringLiteral("Underlays/Felt underlay")}));
}

TEST_F(NotesTest, TheReportWrapsEachNoteLineAtEightyCharacters)
{
    // 200 characters wrap into lines of 80, 80 and 40. A line break in the note starts a new line,
    // a blank line parts two sections, and a note type without text prints no heading, so empty
    // notes give an empty body.
    struct Case {
        QString comments, terms;
        QStringList body;
    } cases[] = {
        {QString(200, QLatin1Char('x')), {},
         {QStringLiteral("General Notes"), QString(80, QLatin1Char('x')), QString(80, QLatin1Char('x')), QString(40, QLatin1Char('x'))}},
        {QStringLiteral("first\nsecond"), QStringLiteral("Net 20"),
         {QStringLiteral("General Notes"), QStringLiteral("first"), QStringLiteral("second"), QString(),
          QStringLiteral("Terms of Sale"), QStringLiteral("Net 20")}},
        {{}, {}, {}},
    };
    page();
    for (const Case &c : cases) {
        exec(QStringLiteral("UPDATE OENOTE SET COMMENTS = :C, TERMS = :T"),
             {{QStringLiteral("C"), c.comments}, {QStringLiteral("T"), c.terms}});
        // The row was updated by SQL while the quote stayed open, so the dataset is read again
        // before each report.
        frame->dm->tblOENote_.refresh();
        TDocNoteRpt report(*frame);
        ASSERT_TRUE(report.DoReport(60, 100));
        QStringList texts;
        bool body = false;
        for (int i = 0; i < report.LineCount(); ++i) {
            const TRptLine &line = report.Line(i);
            if (line.kind == TLineType::liSeparators) {
                // Text counts as body only after a separator of "=". A separator of another kind
                // ends it, which keeps page headings and footers out of the comparison.
                body = line.texts.value(0) == QLatin1String("=");
                continue;
            }
            if (body)
                texts << line.texts.value(0);
        }
        // Only blank lines at the end are dropped; the one between two sections stays and is
        // compared.
        while (!texts.isEmpty() && texts.last().isEmpty())
            texts.removeLast(); // the last page filled out
        EXPECT_EQ(texts, c.body);
        EXPECT_EQ(report.Title, QStringLiteral("Order Entry Document Notes."));
    }
}

// Cancelling the output dialog must not lose the note: TERMS is read from the table afterwards, so
// the text was posted although nothing was printed. No answers remaining proves that the dialog
// did ask.
TEST_F(NotesTest, PrintOnTheNotesPagePostsTheNotesAndOffersTheNotesReport)
{
    TNewInvNotesPage &p = page();
    p.SetNoteType(6);
    p.InsertAtCaret(QStringLiteral("Net 20"));
    (*prompts)->addAnswers({QStringLiteral("cancel")});
    EXPECT_TRUE(p.PrintPage()) << "the page prints itself, not the document";
    EXPECT_EQ((*prompts)->remaining(), 0) << "the output dialog was shown";
    EXPECT_EQ(scalar(QStringLiteral("SELECT TERMS FROM OENOTE WHERE NUMBER = :N"), {{QStringLiteral("N"), docNo("TQ1")}}).toString(), QStringLiteral("Net 20"));
}

TEST_F(NotesTest, LoadFromTemplateOffersANewSetTextTemplateAndAddsItsComposedText)
{
    TNewInvNotesPage &p = page();
    p.SetNoteType(1);
    // Stored as the Administration program's templates window stores one.
    exec(QStringLiteral("INSERT INTO SetTextTemplates (Descript) VALUES ('Bathroom notes')"));
    // The highest ID is taken as that of the row just inserted, and it links the line and its
    // option to the template.
    const qint64 t = scalar(QStringLiteral("SELECT MAX(ID) FROM SetTextTemplates")).toLongLong();
    exec(QStringLiteral("INSERT INTO SetTextTemplatesLines (TemplateID, Descript, \"Order\", \"Text\") "
                        "VALUES (:T, 'Floor', 1, 'Tiles laid on <Option>.')"),
         {{QStringLiteral("T"), t}});
    const qint64 line = scalar(QStringLiteral("SELECT MAX(ID) FROM SetTextTemplatesLines")).toLongLong();
    exec(QStringLiteral("INSERT INTO SetTextTemplatesOps (TemplateID, LineID, Descript, Checked) VALUES (:T, :L, 'the wet area floor', :C)"),
         {{QStringLiteral("T"), t}, {QStringLiteral("L"), line}, {QStringLiteral("C"), true}});
    // The hook is pointed at the dialog function itself, which the scripted answers then drive:
    // one picks the template by its ID, the next accepts. The checked option's text replaces
    // <Option> in the line.
    const auto saved = EditorDialogAnswers().setTextTemplate;
    EditorDialogAnswers().setTextTemplate = ExecuteSetTextTemplateDialog;
    (*prompts)->addAnswers({QStringLiteral("pick ") + QString::number(t), QStringLiteral("ok")});
    p.LoadFromTemplate();
    EditorDialogAnswers().setTextTemplate = saved;
    EXPECT_EQ((*prompts)->remaining(), 0);
    EXPECT_TRUE(p.NotesText().contains(QStringLiteral("Tiles laid on the wet area floor."))) << p.NotesText().toStdString();
}

TEST_F(NotesTest, AViewingEditorRefusesNoteEditsAPostedDocumentOpenedToWorkOnDoesNot)
{
    // Viewing alone decides: a viewing editor refuses edits whether or not the document is posted,
    // and a posted document opened for work accepts them.
    struct Case {
        bool viewOnly, posted, writable;
    } cases[] = {{true, false, false}, {true, true, false}, {false, true, true}};
    for (const Case &c : cases) {
        exec(QStringLiteral("DELETE FROM OENOTE"));
        // Unlike the other loops, this one gives the quote an item line, so the detail rows are
        // deleted too.
        exec(QStringLiteral("DELETE FROM OEDet WHERE Number = :N"), {{QStringLiteral("N"), docNo("TQ1")}});
        exec(QStringLiteral("DELETE FROM OE WHERE NUMBER = :N"), {{QStringLiteral("N"), docNo("TQ1")}});
        TNewInvNotesPage &p = page(c.viewOnly, {{QStringLiteral("TMAIN1"), QStringLiteral("Wool carpet")}}, c.posted);
        EXPECT_EQ(p.NotesWritable(), c.writable);
        EXPECT_EQ(p.Memo()->isReadOnly(), !c.writable);
        // Tries each way to change a note: the stamp on entering, the default sentence, text at
        // the caret and posting. Switching back to type 0 leaves the field that was edited.
        p.NotesEnter();
        p.SetNoteType(1);
        p.SetToDefault();
        p.InsertAtCaret(QStringLiteral("typed"));
        p.PostPending();
        p.SetNoteType(0);
        // COMMENTS can hold only the stamp from NotesEnter, as the later edits were made under
        // type 1. It must be empty when viewing and filled otherwise.
        EXPECT_EQ(storedComments(*this, *sys->MainCon()).isEmpty(), !c.writable) << c.viewOnly << c.posted;
        notes.reset();
    }
}

} // namespace
} // namespace zarn::orders::test
