// Letters from the installation's templates on a dataset made by the dataset
// command: the template pick, the measurer's job sheet, a letter to one
// person, letters to a group and the letters about expiring specials and
// quotes. Every letter is read back from its saved file.
#include "../LetterText.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/DocCreate.h"
#include "zarn/cm/WordLetters.h"
#include "zarn/cm/ZarnWriter.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Money.h"
#include "zarn/scheduling/Booking.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/Python.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <zarn/docx/Document.h>
#include <zarn/docx/TemplateMaker.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;
using zarn::cm::letters::s;
using zarn::ui::MessageKind;
using zarn::ui::ScopedScriptedPrompter;
namespace L = zarn::cm::letters;

namespace {

// A paragraph per line; "{name}" is a bookmark holding "[name]".
QString bodyOf(const QStringList &lines)
{
    // Each line is cut into plain stretches and bookmarks. "Balance {Balance_1}" gives one run
    // "Balance " and then a bookmark Balance_1 around the text "[Balance_1]". Keeping the name in
    // brackets as the placeholder lets a test tell a bookmark the letter filled from one it left
    // alone.
    QString out;
    // The number ties a bookmarkStart to its bookmarkEnd, so it runs on across the lines of one
    // call and does not restart with each paragraph.
    int id = 1;
    for (const QString &line : lines) {
        out += s("<w:p>");
        qsizetype at = 0;
        while (at < line.size()) {
            const qsizetype open = line.indexOf(u'{', at);
            // With no further brace, open is -1 and so is the length, and mid() then takes the
            // rest of the line. The check of open after the text has been written ends the loop.
            const QString text = line.mid(at, open < 0 ? -1 : open - at);
            if (!text.isEmpty())
                out += s("<w:r><w:t xml:space=\"preserve\">") + text.toHtmlEscaped() + s("</w:t></w:r>");
            if (open < 0)
                break;
            // Each '{' needs a '}' later in the same line: the name is cut between the two, and
            // the loop goes on from just past the close.
            const qsizetype close = line.indexOf(u'}', open);
            const QString name = line.mid(open + 1, close - open - 1);
            // The first arg() fills both %1, so start and end carry the same id, and the second
            // fills both %2, the bookmark's name and its bracketed text.
            out += s("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/><w:r><w:t>[%2]</w:t></w:r><w:bookmarkEnd w:id=\"%1\"/>")
                       .arg(id++)
                       .arg(name);
            at = close + 1;
        }
        out += s("</w:p>");
    }
    return out;
}

// Gives the path back so that a template can be written where its path is declared. A function
// that returns a value cannot use ASSERT_TRUE, so a failed write is reported with its path and the
// test goes on.
QString writeTemplate(const QString &path, const QString &bodyXml)
{
    docx::TemplatePackage p;
    p.bodyXml = bodyXml;
    EXPECT_TRUE(docx::WriteTemplatePackage(path, p)) << path.toStdString();
    return path;
}

// Opens the saved file anew, so the tests see what reached the disk. One paragraph becomes one
// line, which lets a test look for a whole paragraph or for the order of the first ones.
QString textOf(const QString &file)
{
    return docx::Document::Open(file)->ParagraphTexts().join(QLatin1Char('\n'));
}

// Sorted by name and without subfolders. The tests of refused letters use an empty list as the
// proof that nothing was left in the folder.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The numbers of the error messages in the order they were shown. Questions and other kinds of
// message are passed over, so a test can compare the list exactly.
QList<int> errors(const ScopedScriptedPrompter &script)
{
    QList<int> out;
    for (const auto &r : script->records())
        if (r.kind == MessageKind::Error)
            out << r.number;
    return out;
}

} // namespace

// Gives each test a dataset of its own with known people, an empty template list and a hook that
// catches the finished letters in place of showing them. A test adds its template rows, runs a
// dialog or a letter function, and reads the result from the folder and from the list of shown
// files.
class WordLetters : public ::testing::Test {
protected:
    // The members are set up in the order they are declared: the dataset must be there before the
    // data module opens its path, and the connection is taken from that module.
    WordLetters() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        folder = QDir(made.tempDir()).filePath(s("letters"));
        templates = QDir(made.tempDir()).filePath(s("templates"));
        QDir().mkpath(folder);
        QDir().mkpath(templates);
        // The hook holds this object, so it must be taken out before the object goes; the
        // destructor does that first.
        docx::SetShowDocumentHook([this](const QString &file) { shown << file; });
        // The dataset brings templates of its own. With them gone, the one row a test adds is the
        // row a dialog starts on, and no test has to pick it.
        con->execute(s("DELETE FROM MACROS"));
        // People of our own, so every value typed is known.
        const auto person = [this](const char *table, const char *id, const char *company, const char *first,
                                   const char *title, bool business, const char *addr2, bool inactive) {
            // A table name cannot be a bound value, so it goes in through arg(), while what
            // differs between people is bound. ZIP stays empty and ZIPCODE holds 7010, so a 7010
            // in a letter's address comes from ZIPCODE.
            con->execute(s("INSERT INTO %1 (ID, COMPANY, FIRSTNAME, TITLE, BUSRES, ADDR1, ADDR2, CITY, STATE, ZIP, ZIPCODE, "
                           "PHONE, EMAIL, InActive) VALUES (:ID, :C, :F, :T, :B, '12 Quay Street', :A2, 'Nelson', 'NSN', "
                           "'', '7010', '03 545 0101', 'mail@example.nz', :I)")
                             .arg(s(table)),
                         {{s("ID"), s(id)}, {s("C"), s(company)}, {s("F"), s(first)}, {s("T"), s(title)},
                          {s("B"), business}, {s("A2"), s(addr2)}, {s("I"), inactive}});
        };
        // For a private person COMPANY holds the surname: Kauri, Mere and Dr become "Mere Kauri"
        // on the job sheet and "Dr Mere Kauri" in a letter.
        person("CUST", "T00001", "Kauri", "Mere", "Dr", false, "", false);
        person("CUST", "T00002", "Harbour Dental", "Ana", "", true, "Level 2", false);
        // The slash is there for the file name: it must stay in the letter's text but cannot stand
        // in the name of the file.
        person("CUST", "T00003", "Smith/Jones Ltd", "", "", true, "", false);
        // The one inactive customer, hidden from the group list until inactive ones are asked for.
        person("CUST", "T00004", "Rimu", "Hone", "", false, "", true);
        person("PROSPECT", "P00001", "Rata", "Tui", "Ms", false, "", false);
        // The contact's telephone differs from the 03 545 0101 every person above has, so a letter
        // shows whose number it took.
        con->execute(s("INSERT INTO CONTACT (ID, CONTACT, TITLE, PHONE, FAX) VALUES ('T00002', 'Sam Tane', 'Manager', "
                       "'03 573 0202', '03 573 0203')"));
        // Only T00001 has an aging row: 100 current and 50 over thirty days make the balance of
        // 150. :Z is bound once and fills both of the older columns. T00002 has no row, and its
        // letter is expected to say 0.00.
        con->execute(s("INSERT INTO ARAGING (ID, Balance, [Current], Over30, Over60, Over90) VALUES ('T00001', :B, :C, :O, :Z, :Z)"),
                     {{s("B"), QVariant::fromValue(db::Money::fromDouble(150))},
                      {s("C"), QVariant::fromValue(db::Money::fromDouble(100))},
                      {s("O"), QVariant::fromValue(db::Money::fromDouble(50))},
                      {s("Z"), QVariant::fromValue(db::Money::fromDouble(0))}});
    }
    // This body runs while the data module and the connection still exist, so the windows a test
    // left open are closed before the data they may use goes away.
    ~WordLetters() override
    {
        docx::SetShowDocumentHook(nullptr);
        orders::CloseDocumentCreate();
        cm::FreeZarnWriter();
    }

    void addTemplate(const QString &descript, const QString &file, const QString &savePath = {})
    {
        // An omitted savePath is a null string and means the fixture's own folder. A test that
        // wants another folder, even one that does not exist, passes it.
        con->execute(s("INSERT INTO MACROS (DESCRIPT, MacroName, SavePath) VALUES (:D, :M, :S)"),
                     {{s("D"), descript}, {s("M"), file}, {s("S"), savePath.isNull() ? folder : savePath}});
    }

    // The order of these three matters: they are destroyed from the last to the first, so the
    // connection is let go, then the data module, and the dataset's files go last.
    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
    QString folder, templates;
    // Every file handed to the show hook, oldest first, so the last entry belongs to the letter
    // just made.
    QStringList shown;
};

TEST_F(WordLetters, ThePickOffersTheTemplatesAndGivesNothingUnlessOKChoseARow)
{
    // OK is expected to be on as soon as there is a row, since the list opens with one chosen. The
    // middle case moves to another row and then cancels: the move alone must not count as a pick.
    const struct {
        const char *name;
        bool rows;
        QStringList script;
        bool okOn;
        QString macro;
    } cases[] = {
        {"no templates", false, {s("cancel")}, false, {}},
        {"cancel after moving", true, {s("focus dbgLetters"), s("key Down"), s("cancel")}, true, {}},
        {"a row picked", true, {s("pick Second letter")}, true, s("second.dotx")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        con->execute(s("DELETE FROM MACROS"));
        if (c.rows) {
            // The two rows differ in their save path too, so getting "second.dotx" together with
            // "two" proves that both values came from the same row.
            addTemplate(s("First letter"), s("first.dotx"), s("one"));
            addTemplate(s("Second letter"), s("second.dotx"), s("two"));
        }
        {
            // This form is built only to look at its buttons and rows. Its block ends before
            // PickLetterTemplate opens a dialog of its own, which the script then answers.
            L::TfrmLetterDoc form(con);
            EXPECT_EQ(form.bbnOK->isEnabled(), c.okOn);
            EXPECT_EQ(form.dbgLetters->rowCount(), c.rows ? 2 : 0);
            EXPECT_EQ(form.dbgLetters->horizontalHeaderItem(0)->text(), s("Letter"));
        }
        ScopedScriptedPrompter script(c.script);
        // Both start with text in them, so the empty strings expected after a cancel show that the
        // function clears them and does not merely leave them as they were.
        QString macro = s("left"), save = s("left");
        EXPECT_EQ(L::PickLetterTemplate(macro, save), !c.macro.isEmpty());
        EXPECT_EQ(macro, c.macro);
        EXPECT_EQ(save, c.macro.isEmpty() ? QString() : s("two"));
    }
}

TEST_F(WordLetters, AJobSheetTakesTheDeliveryAddressSalespersonNotesAndAgingOfItsCase)
{
    // The template has Notes_1 and Notes_3 but no Notes_2. The gap must neither stop the merge nor
    // keep the notes from the later copy.
    const QString tpl = writeTemplate(QDir(templates).filePath(s("sheet.dotx")),
                                      bodyOf({s("{CustID_1}|{FullName_1}"), s("{ShipTo1_1}"), s("{ShipTo2_1}"), s("{ShipTo3_1}"),
                                              s("{ShipTo4_1}"), s("Notes: {Notes_1}"), s("Again: {Notes_3}"),
                                              s("Work: {WorkToDo_1}"), s("Balance {Balance_1}"), s("By {SalesPerson_1}")}));
    addTemplate(s("Job sheet"), tpl);
    // A quote for T00001 whose delivery address differs from the customer's own in every line, so
    // the form's six fields show which of the two was taken. The last two lines are empty and must
    // arrive empty.
    con->execute(s("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], SALESMAN, SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, SHIPTO5, SHIPTO6) "
                   "VALUES ('Q', 'T0000001', 'T00001', :D, 'Hemi Walker', 'Site office', '9 Bridge Street', 'Stoke', "
                   "'Nelson 7011', '', '')"),
                 {{s("D"), QDate::currentDate()}});
    // The first two cases differ only in the document number, the third in being a prospect. An
    // empty salesperson and a prospect's balance are expected to leave their placeholders
    // standing.
    const struct {
        const char *name;
        const char *id;
        const char *doc;
        bool prospect;
        QStringList ship;
        QString salesPerson;
        QString file;
        QString balance;
    } cases[] = {
        {"no document: the customer's own address", "T00001", "", false,
         {s("Mere Kauri"), s("12 Quay Street"), s("Nelson, NSN, 7010"), QString(), QString(), QString()}, QString(),
         s("Work To Do for Customer - T00001.docx"), s("Balance 150.00")},
        {"a document: its delivery address and salesperson", "T00001", "T0000001", false,
         {s("Site office"), s("9 Bridge Street"), s("Stoke"), s("Nelson 7011"), QString(), QString()}, s("Hemi Walker"),
         s("Work To Do for Customer - T00001.docx"), s("Balance 150.00")},
        {"a prospect: no aging", "P00001", "", true,
         {s("Tui Rata"), s("12 Quay Street"), s("Nelson, NSN, 7010"), QString(), QString(), QString()}, QString(),
         s("Work To Do for Prospect - P00001.docx"), s("Balance [Balance_1]")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases save under the same name. Without this the file of the first would
        // satisfy the check that the second one wrote its own.
        QFile::remove(QDir(folder).filePath(c.file));
        L::TfrmMeasurerMerge form(con, s(c.id), s(c.doc), s("Q"), c.prospect);
        QStringList ship;
        for (QLineEdit *e : form.edShipTo)
            ship << e->text();
        EXPECT_EQ(ship, c.ship);
        EXPECT_EQ(form.edSalesPerson->text(), c.salesPerson);
        form.SetNotes({s("Dog on site"), s("Gate code 1234")});
        form.SetWorkToDo({s("Measure lounge")});
        form.bbnOKClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        const QString file = QDir(folder).filePath(c.file);
        EXPECT_EQ(form.SavedFile(), file);
        // Must stop the test here: textOf uses the opened document without looking whether the
        // opening succeeded.
        ASSERT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(shown.value(shown.size() - 1), file);
        const QString text = textOf(file);
        // The template sets a bar straight after the number, so "T00001|" also shows that nothing,
        // such as padding, came in behind it.
        EXPECT_TRUE(text.contains(s(c.id) + s("|"))) << text.toStdString();
        // The template has bookmarks for four of the six address lines. Empty ones are skipped
        // because every text contains the empty string, so the check would say nothing.
        for (int i = 0; i < 4; ++i)
            if (!c.ship[i].isEmpty()) {
                EXPECT_TRUE(text.contains(c.ship[i])) << c.ship[i].toStdString();
            }
        // Both copies of the notes, the missing second copy no error.
        EXPECT_TRUE(text.contains(s("Notes: Dog on site"))) << text.toStdString();
        EXPECT_TRUE(text.contains(s("Again: Dog on site"))) << text.toStdString();
        EXPECT_TRUE(text.contains(s("Gate code 1234")));
        EXPECT_TRUE(text.contains(s("Work: Measure lounge")));
        EXPECT_TRUE(text.contains(c.balance)) << text.toStdString();
        EXPECT_TRUE(text.contains(s("By ") + (c.salesPerson.isEmpty() ? s("[SalesPerson_1]") : c.salesPerson)));
    }
    // An unknown customer is refused while the form is being built, before there is a dialog to
    // fill in.
    EXPECT_THROW(L::TfrmMeasurerMerge(con, s("NOBODY"), {}, {}, false), EZarnException);
}

TEST_F(WordLetters, AJobSheetIsRefusedWithoutTemplateFileFolderOrActiveSalespersonAndAFailedMergeSavesNothing)
{
    const QString good = writeTemplate(QDir(templates).filePath(s("good.dotx")), bodyOf({s("{CustID_1}")}));
    // Notes_1 begins in an ordinary paragraph and ends inside a table cell. Text cannot simply
    // replace a range that crosses into a table, so filling it makes the merge fail halfway, after
    // the checks of template and folder have passed.
    const QString crossing = writeTemplate(
        QDir(templates).filePath(s("crossing.dotx")),
        s("<w:p><w:bookmarkStart w:id=\"2\" w:name=\"Notes_1\"/><w:r><w:t>Before</w:t></w:r></w:p>"
          "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Cell</w:t></w:r><w:bookmarkEnd w:id=\"2\"/></w:p></w:tc></w:tr></w:tbl><w:p/>"));
    // Each row breaks one thing and leaves the rest good, so the number tells which check spoke. A
    // name of two blanks counts as blank, not as a missing file.
    const struct {
        const char *name;
        QString macro, savePath;
        int number;
        QString text;
    } refusals[] = {
        {"blank template", s("  "), folder, 6105, s("The Macro Name must not be blank.")},
        {"missing file", QDir(templates).filePath(s("gone.dotx")), folder, 6102, s("The Macro Name could not be found.")},
        {"missing folder", good, QDir(folder).filePath(s("gone")), 6090, s("The folder does not exist.")},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.name);
        con->execute(s("DELETE FROM MACROS"));
        addTemplate(s("Sheet"), c.macro, c.savePath);
        L::TfrmMeasurerMerge form(con, s("T00001"), {}, {}, false);
        try {
            // Called directly and not through a click, so the exception comes straight to this
            // test and not through Qt's event handling.
            form.bbnOKClick();
            ADD_FAILURE() << "merged";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.message(), c.text);
        }
        EXPECT_EQ(form.result(), 0); // still open
        EXPECT_TRUE(filesIn(folder).isEmpty());
    }
    // Only the discontinued salesperson has to be added. Hemi Walker, who is accepted below, is
    // already in the dataset.
    con->execute(s("INSERT INTO SALESMEN (SALESMAN, DISCONTD) VALUES ('Old Hand', TRUE)"));
    con->execute(s("DELETE FROM MACROS"));
    addTemplate(s("Sheet"), crossing);
    L::TfrmMeasurerMerge form(con, s("T00001"), {}, {}, false);
    {
        // One OK for each of the two refusals. The errors are compared before the third name is
        // tried, which is expected to pass.
        ScopedScriptedPrompter script({s("ok"), s("ok")});
        form.edSalesPerson->setText(s("Old Hand"));
        EXPECT_FALSE(form.CheckSalesPerson());
        form.edSalesPerson->setText(s("Nobody Here"));
        EXPECT_FALSE(form.CheckSalesPerson());
        EXPECT_EQ(errors(script), (QList<int>{6356, 6006}));
        EXPECT_EQ(script->records().value(0).text, s("This Sales Person has been discontinued."));
        EXPECT_EQ(script->records().value(1).text, s("Sales Person not found."));
        form.edSalesPerson->setText(s("Hemi Walker"));
        EXPECT_TRUE(form.CheckSalesPerson());
    }
    // Gives the merge something to put into the crossing bookmark. Afterwards neither a half-made
    // file nor a shown document may remain.
    form.SetNotes({s("Dog on site")});
    EXPECT_THROW(form.bbnOKClick(), docx::DocxError);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(s(", ")).toStdString();
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(WordLetters, ALetterToOnePersonAddressesTheContactLeavesAProspectsAgingAndNeverReplacesAnother)
{
    const QString tpl = writeTemplate(QDir(templates).filePath(s("letter.dotx")),
                                      bodyOf({s("{CUSTID_1} {COMPANY_1}"), s("To {FULLNAME_1}"), s("Again {FULLNAME_2}"),
                                              s("{ADDRESS_LINE1_1}, {ADDRESS_CITY_1}"), s("Owing {BALANCE_1} ({ONEMONTH_1})"),
                                              s("Phone {PHONE_1}")}));
    // A fixed moment gives fixed file names: 4 March 2026, 9:05 becomes "04032026 0905".
    const QDateTime when(QDate(2026, 3, 4), QTime(9, 5, 0));
    // A named contact takes the place of the business throughout: the company bookmark, both full
    // names and the telephone are Sam Tane's, while the number stays T00002. A customer without
    // aging gets zeros, but a prospect keeps the placeholders, so the two cannot be confused.
    const struct {
        const char *name;
        const char *id;
        const char *contact;
        bool customer;
        QString file;
        QStringList lines;
    } cases[] = {
        {"a business's contact", "T00002", "Sam Tane", true, s("Letter for Sam Tane as of 04032026 0905.docx"),
         {s("T00002 Sam Tane"), s("To Sam Tane"), s("Again Sam Tane"), s("Owing 0.00 (0.00)"), s("Phone 03 573 0202")}},
        {"a customer with aging", "T00001", "", true, s("Letter for Dr Mere Kauri as of 04032026 0905.docx"),
         {s("To Dr Mere Kauri"), s("12 Quay Street, Nelson"), s("Owing 150.00 (50.00)")}},
        {"a prospect: aging untouched", "P00001", "", false, s("Letter for Ms Tui Rata as of 04032026 0905.docx"),
         {s("To Ms Tui Rata"), s("Owing [BALANCE_1] ([ONEMONTH_1])")}},
        {"a slash in the name", "T00003", "", true, s("Letter for Smith Jones Ltd as of 04032026 0905.docx"),
         {s("To Smith/Jones Ltd")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = L::MakeReminderLetter(con, s(c.id), s(c.contact), tpl, c.customer, folder, when);
        EXPECT_EQ(file, QDir(folder).filePath(c.file));
        const QString text = textOf(file);
        // Whole paragraphs are compared, not parts of them, so stray text before or after a filled
        // bookmark fails the check.
        for (const QString &line : c.lines)
            EXPECT_TRUE(text.split(QLatin1Char('\n')).contains(line)) << line.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(shown.value(shown.size() - 1), file);
    }
    // The same person twice in one minute: the second keeps the first.
    const QString again = L::MakeReminderLetter(con, s("T00001"), {}, tpl, true, folder, when.addSecs(17));
    // The name normally stops at the minute. At 9:05:17 the name ending in 0905 is already taken
    // by the case above, so the seconds are added and it ends in 090517.
    EXPECT_EQ(QFileInfo(again).fileName(), s("Letter for Dr Mere Kauri as of 04032026 090517.docx"));
    EXPECT_EQ(filesIn(folder).filter(s("Dr Mere Kauri")).size(), 2);
    try {
        L::MakeReminderLetter(con, s("T00001"), {}, QDir(templates).filePath(s("gone.dotx")), true, folder, when);
        ADD_FAILURE() << "made";
    } catch (const EZarnException &e) {
        // A letter to one person reports a missing template under another number than the job
        // sheet, which uses 6102 for it.
        EXPECT_EQ(e.number(), 6435);
    }
    try {
        L::MakeReminderLetter(con, s("NOBODY"), {}, tpl, true, folder, when);
        ADD_FAILURE() << "made";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
    }
}

// A screen reader names the group's customers by their box.
TEST_F(WordLetters, TheGroupsCustomersAreNamedByTheirBox)
{
    L::TfrmLetterToGroup form(con);
    form.show();
    EXPECT_EQ(form.dbgCustomers->accessibleName(), s("Available ") + LoadZarnResString(52));
    // Only controls without a name count here; a fault of another kind does not fail this test.
    for (const ui::FitFault &f : ui::fitFaults(form))
        EXPECT_NE(f.kind, s("unnamed")) << qPrintable(f.line());
}

TEST_F(WordLetters, LettersToAGroupGoToEveryTickedCustomerAndAnotherGroupDropsTheTicks)
{
    // The third address line is the one with town, state and postcode, here with blanks between
    // them, where the job sheet sets commas.
    const QString tpl = writeTemplate(QDir(templates).filePath(s("group.dotx")),
                                      bodyOf({s("{FULLNAME_1}"), s("{ADDRESS_LINE1_1}"), s("{ADDRESS_LINE3_1}"),
                                              s("Dear {FIRSTNAME_1},"), s("From {USERNAME_1}")}));
    addTemplate(s("Mailing"), tpl);
    con->execute(s("INSERT INTO GROUPS ([GROUP], DESCRIPT) VALUES (901, 'Nelson')"));
    // T00004 is inactive, so the group has three members but lists two at first.
    for (const char *id : {"T00001", "T00002", "T00004"})
        con->execute(s("INSERT INTO CustGrps (CUST, [GROUP]) VALUES (:C, 901)"), {{s("C"), s(id)}});
    // The letter's USERNAME_1 comes from the current user, which is shared by the whole program.
    // It is set back at the end of the test so that later tests do not run as this clerk.
    SetCurrentModuleUser(ModuleUser{s("CLERK"), s("Aroha Clerk"), QString(), QLatin1Char('5')});
    L::TfrmLetterToGroup form(con);
    EXPECT_FALSE(form.bbnOK->isEnabled());
    form.cbGroups->setCurrentIndex(form.cbGroups->findText(s("Nelson")));
    // Harbour Dental comes before Kauri, which is why T00002 stands before T00001; Rimu follows
    // once inactive customers are shown.
    EXPECT_EQ(form.ListedIDs(), (QStringList{s("T00002"), s("T00001")})); // by company; the inactive one hidden
    form.TickAll();
    EXPECT_EQ(form.Ticked(), (QStringList{s("T00002"), s("T00001")}));
    EXPECT_TRUE(form.bbnOK->isEnabled());
    // Another group: every tick goes, also of customers in both.
    form.cbGroups->setCurrentIndex(0);
    EXPECT_TRUE(form.Ticked().isEmpty());
    EXPECT_FALSE(form.bbnOK->isEnabled());
    form.cbGroups->setCurrentIndex(form.cbGroups->findText(s("Nelson")));
    form.ckbInactive->setChecked(true);
    EXPECT_EQ(form.ListedIDs(), (QStringList{s("T00002"), s("T00001"), s("T00004")}));
    form.TickAll();
    // "None" under a find unticks only what the find shows.
    form.rbFindBy[1]->setChecked(true);
    form.edFind->setText(s("kau"));
    form.bbnFind->click();
    EXPECT_EQ(form.ListedIDs(), QStringList{s("T00001")});
    form.TickNone();
    // All three were ticked and the find showed one of them, so two ticks are left although their
    // rows were out of sight at the time.
    EXPECT_EQ(form.Ticked(), (QStringList{s("T00002"), s("T00004")}));
    // A find's '%' and '_' are themselves.
    form.edFind->setText(s("%"));
    form.bbnFind->click();
    // Taken as a wildcard the sign would list the whole group. As a plain character it matches
    // none of these customers.
    EXPECT_TRUE(form.ListedIDs().isEmpty());
    form.edFind->clear();
    // This hides T00004 again but does not take its tick away. OK goes by the ticks and not by
    // what is listed, so the two letters below are for T00002 and T00004.
    form.ckbInactive->setChecked(false);
    EXPECT_FALSE(form.ListedIDs().contains(s("T00004")));
    form.bbnOKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(form.SavedFiles().size(), 2);
    const QString today = QDate::currentDate().toString(s("ddMMyyyy"));
    // The time of day follows the date in the name and is not known beforehand, so only the
    // beginning is compared.
    EXPECT_TRUE(QFileInfo(form.SavedFiles()[0]).fileName().startsWith(s("Letter for T00002 as of ") + today));
    EXPECT_TRUE(QFileInfo(form.SavedFiles()[1]).fileName().startsWith(s("Letter for T00004 as of ") + today));
    EXPECT_EQ(shown, form.SavedFiles());
    const QString business = textOf(form.SavedFiles()[0]);
    // A business is addressed by its company but greeted by the first name on its card, "Dear
    // Ana,". A private customer's first line is the person's name.
    EXPECT_TRUE(business.startsWith(s("Harbour Dental\n12 Quay Street\nNelson NSN 7010"))) << business.toStdString();
    EXPECT_TRUE(business.contains(s("Dear Ana,")));
    EXPECT_TRUE(business.contains(s("From Aroha Clerk")));
    EXPECT_TRUE(textOf(form.SavedFiles()[1]).startsWith(s("Hone Rimu")));
    SetCurrentModuleUser(ModuleUser{});
}

TEST_F(WordLetters, ExpiringLettersMakeOneSectionPerCustomerAndSalespersonFromTheRowsInTheirWindow)
{
    const QDate today = QDate::currentDate();
    const QDate end = today.addDays(7);
    // The dataset's own orders and specials go first, so the lists below can be compared exactly
    // and not merely searched.
    con->execute(s("DELETE FROM OEDet"));
    con->execute(s("DELETE FROM OE"));
    con->execute(s("DELETE FROM SALE"));
    const QString item = con->scalar(s("SELECT MIN(ITEM) FROM ITEM")).toString();
    const auto quote = [this](const char *number, const char *id, const char *seller, const QDate &date, double total) {
        con->execute(s("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], SALESMAN, SUBTOTAL, FEDTAX) VALUES ('Q', :N, :C, :D, :S, :T, :Z)"),
                     {{s("N"), s(number)}, {s("C"), s(id)}, {s("D"), date}, {s("S"), s(seller)},
                      {s("T"), QVariant::fromValue(db::Money::fromDouble(total))},
                      {s("Z"), QVariant::fromValue(db::Money::fromDouble(10))}});
    };
    // A quote line marked as on sale. The date it was sold decides whether a special covers it,
    // and its description, not the item's code, is what the letter names.
    const auto line = [this, &item](const char *number, int rec, const char *desc, const QDate &sold) {
        con->execute(s("INSERT INTO OEDet (Type, Number, RecordNo, Item, [Desc], OnSale, SaleDate) "
                       "VALUES ('Q', :N, :R, :I, :D, TRUE, :S)"),
                     {{s("N"), s(number)}, {s("R"), rec}, {s("I"), item}, {s("D"), s(desc)}, {s("S"), sold}});
    };
    // Quotes of one customer by two salespeople, and quotes outside the window.
    quote("Q0000001", "T00001", "Hemi Walker", end.addDays(-30), 100);
    quote("Q0000002", "T00001", "Kiri Brown", end.addDays(-23), 200);
    quote("Q0000003", "T00001", "Kiri Brown", end.addDays(-31), 300);
    quote("Q0000004", "T00002", "Hemi Walker", end.addDays(-22), 400);
    line("Q0000001", 1, "Lounge carpet", today.addDays(-2));
    line("Q0000002", 1, "Hall runner", today.addDays(-2));
    line("Q0000002", 2, "Sold before the special", today.addDays(-9));
    // The special runs from five days ago to three days from now. The lines sold two days ago fall
    // within it, the one sold nine days ago does not.
    con->execute(s("INSERT INTO SALE (ITEM, STARTDT, ENDDT) VALUES (:I, :F, :T)"),
                 {{s("I"), item}, {s("F"), today.addDays(-5)}, {s("T"), today.addDays(3)}});

    const QList<cm::TLetterRow> quotes = L::ExpiringQuotesRows(*con, end);
    QStringList numbers;
    for (const auto &r : quotes)
        numbers << r.Number + s("/") + r.SalesPerson + s("/") + r.EndDate.toString(Qt::ISODate);
    // The end is the quote's date plus thirty days: made at end - 30 it ends on the end date
    // itself, made at end - 23 it ends seven days later.
    EXPECT_EQ(numbers, (QStringList{s("Q0000001/Hemi Walker/") + end.toString(Qt::ISODate),
                                    s("Q0000002/Kiri Brown/") + end.addDays(7).toString(Qt::ISODate)}));
    const QList<cm::TLetterRow> specials = L::ExpiringSpecialsRows(*con, today, end, false);
    QStringList items;
    for (const auto &r : specials)
        items << r.Item + s("/") + r.SalesPerson;
    EXPECT_EQ(items, (QStringList{s("Lounge carpet/Hemi Walker"), s("Hall runner/Kiri Brown")}));
    // The special ends in three days, so a window that closes after two does not reach it.
    EXPECT_TRUE(L::ExpiringSpecialsRows(*con, today, today.addDays(2), false).isEmpty());

    // The template: the address, the item table's first cell, the salesperson.
    const QString tableXml =
        s("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>QUOTE</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>ITEM</w:t></w:r></w:p></w:tc>"
          "<w:tc><w:p><w:r><w:t>ENDS</w:t></w:r></w:p></w:tc></w:tr><w:tr><w:tc><w:p><w:bookmarkStart w:id=\"50\" w:name=\"ITEMS\"/>"
          "<w:r><w:t>[ITEMS]</w:t></w:r><w:bookmarkEnd w:id=\"50\"/></w:p></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>");
    // ITEMS marks the first cell of the row below the headings. The letter fills the row from
    // there: quote, item and end date.
    const QString tpl = writeTemplate(QDir(templates).filePath(s("specials.dotx")),
                                      bodyOf({s("{HEADER_NAME}"), s("{HEADER_BILLTO_1}"), s("{HEADER_BILLTO_3}")}) + tableXml
                                          + bodyOf({s("From {SalesPerson}")}));
    const L::TLetterTemplate letter{s("Specials"), tpl, folder};
    // The date passed here only names the file; the end dates in the table come from the rows. A
    // fixed date makes the name predictable, with blanks between its parts because a slash cannot
    // stand in a file name.
    const QString file = L::MakeExpiringLetters(cm::TLetterKind::Specials, specials, letter, QDate(2024, 6, 5), today);
    EXPECT_EQ(QFileInfo(file).fileName(), s("Specials Ending on 05 06 2024.docx"));
    auto doc = docx::Document::Open(file);
    // Both rows belong to the same customer, but their salespeople differ, so they make two
    // letters and the address appears twice.
    EXPECT_EQ(doc->SectionCount(), 2);
    ASSERT_EQ(doc->TableCount(), 2);
    // Tables, rows and columns count from 1 here. Row 2 is the first below the headings, column 2
    // the item and column 3 the end date.
    EXPECT_EQ(doc->TableAt(1).CellText(2, 2), s("Lounge carpet"));
    EXPECT_EQ(doc->TableAt(2).CellText(2, 2), s("Hall runner"));
    EXPECT_EQ(doc->TableAt(2).CellText(2, 3), today.addDays(3).toString(s("dd/MM/yyyy")));
    EXPECT_EQ(doc->ParagraphTexts().filter(s("Dr Mere Kauri")).size(), 2);
    EXPECT_TRUE(doc->ParagraphTexts().contains(s("From Hemi Walker")));
    EXPECT_TRUE(doc->ParagraphTexts().contains(s("From Kiri Brown")));
    // Each section repeats the template's bookmarks, and names must not occur twice in a document,
    // so none may be left when the letters are done.
    EXPECT_TRUE(doc->BookmarkNames().isEmpty()) << doc->BookmarkNames().join(s(",")).toStdString();
    // The second letter's section numbers its pages from 1.
    const QString starts = test::RunPython(s("docx"), s(R"(
import sys
d = docx.Document(sys.argv[1])
ns = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
print(len(d.sections), d.sections[1]._sectPr.find(ns + 'pgNumType').get(ns + 'start'))
)"),
                                           {file});
    EXPECT_EQ(starts.trimmed(), s("2 1"));
    EXPECT_EQ(shown.value(shown.size() - 1), file);

    // A template our writer cannot read: the same letters as plain text in the writer.
    const QString binary = QDir(templates).filePath(s("old.dot"));
    // The file exists but is no template package, so it is its content that sends the letters the
    // other way, not a missing file.
    QFile old(binary);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
    old.close();
    cm::InstallDocumentCreate();
    // No file is saved this way, so the returned path is empty. The text is looked for on the
    // clipboard instead.
    EXPECT_TRUE(L::MakeExpiringLetters(cm::TLetterKind::Specials, specials, {s("Old"), binary, folder}, end, today).isEmpty());
    const QString pasted = QApplication::clipboard()->text();
    EXPECT_EQ(pasted.count(s("Dear Dr Mere Kauri")), 2);
    // The break stands between letters and not after the last one: two letters, one break.
    EXPECT_EQ(pasted.count(s("----------- Insert Page Break Here ------------")), 1);
    ASSERT_NE(cm::DocCreateForm(), nullptr);
}

TEST_F(WordLetters, TheExpiringDialogsCheckTheEndDateAndSayWhenThereIsNothingToWrite)
{
    // The dialog needs a template to choose, but its file is not there. That does not matter, as
    // these runs end for want of rows before any letter is made.
    addTemplate(s("Letter"), QDir(templates).filePath(s("none.dotx")));
    for (const cm::TLetterKind kind : {cm::TLetterKind::Specials, cm::TLetterKind::Quotes}) {
        SCOPED_TRACE(kind == cm::TLetterKind::Specials ? "specials" : "quotes");
        con->execute(s("DELETE FROM OEDet"));
        con->execute(s("DELETE FROM OE"));
        // Today is the earliest date accepted. The null date stands for text that is no date: "31
        // Feb" is typed in its place and gets a refusal of its own.
        const struct {
            QDate date;
            bool accepted;
            int refusal;
        } dates[] = {{QDate::currentDate(), true, 0}, {QDate::currentDate().addDays(-1), false, 6321}, {{}, false, 6023}};
        for (const auto &d : dates) {
            L::TfrmExpiringToWord form(kind, con);
            EXPECT_EQ(form.windowTitle(), kind == cm::TLetterKind::Specials ? s("Expiring Sales / Specials") : s("Expiring Quotes"));
            form.edEnddt->setText(d.date.isValid() ? d.date.toString(db::shortDateFormat()) : s("31 Feb"));
            ScopedScriptedPrompter script({s("ok")});
            EXPECT_EQ(form.CheckEndDate(), d.accepted);
            EXPECT_EQ(errors(script), d.refusal ? QList<int>{d.refusal} : QList<int>{});
            if (d.refusal == 6321) {
                EXPECT_EQ(script->records().value(0).text, s("The Date must not be before today."));
            }
        }
        L::TfrmExpiringToWord form(kind, con);
        // The label is not on every form, so it may be null. From 5 June 2024, 30 days back is 6
        // May and 23 days back is 13 May, the same window the quote rows are taken from.
        if (form.lblBetween) {
            form.edEnddt->setText(QDate(2024, 6, 5).toString(db::shortDateFormat()));
            EXPECT_EQ(form.lblBetween->text(), s("Made Between : ") + QDate(2024, 5, 6).toString(db::shortDateFormat())
                                                   + s(" and ") + QDate(2024, 5, 13).toString(db::shortDateFormat()));
            // The date from 2024 served the label only. Left in the field it would be refused as
            // being before today, and OK would not get as far as looking for rows.
            form.edEnddt->setText(QDate::currentDate().addDays(7).toString(db::shortDateFormat()));
        }
        ScopedScriptedPrompter script({s("ok")});
        form.bbnOK->click();
        EXPECT_EQ(errors(script), QList<int>{6002});
        // Finding nothing is reported but counts as done: the dialog closes as accepted, while a
        // bad end date is refused.
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_TRUE(filesIn(folder).isEmpty());
    }
}

// The five windows on the demo shop, as a new user first sees them; each is
// also left as a picture to look at.
TEST(WordLettersOnShop, EachLetterWindowOffersTheDemoTemplatesAndIsLeftAsAPicture)
{
    // A plain test with its own dataset, because the fixture above empties the template list that
    // is looked at here.
    test::ShopDataset shop;
    std::unique_ptr<TdmSys> dm(TdmSys::Create(shop.path()));
    db::ConnectionPtr con = dm->MainCon();
    const int templates = con->scalar(s("SELECT COUNT(*) FROM MACROS")).toInt();
    ASSERT_EQ(templates, 8);
    const QString customer = con->scalar(s("SELECT MIN(ID) FROM CUST")).toString();
    // The events are worked off between showing and grabbing, so that the picture holds the laid
    // out window.
    const auto picture = [](QWidget &w, const char *file) {
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(test::artifactDir()).filePath(s(file))));
        w.hide();
    };
    L::TfrmLetterDoc pick(con);
    EXPECT_EQ(pick.windowTitle(), s("Pick Letter Template"));
    EXPECT_EQ(pick.dbgLetters->rowCount(), templates);
    EXPECT_TRUE(pick.bbnOK->isEnabled());
    picture(pick, "pick-letter-template.png");
    L::TfrmMeasurerMerge merge(con, customer, {}, {}, false);
    EXPECT_EQ(merge.windowTitle(), s("Merge"));
    EXPECT_EQ(merge.dbgTemplates->rowCount(), templates);
    EXPECT_FALSE(merge.edShipTo[0]->text().isEmpty());
    picture(merge, "measurer-merge.png");
    L::TfrmLetterToGroup group(con);
    EXPECT_EQ(group.windowTitle(), s("Send Letter To Group"));
    EXPECT_GT(group.dbgCustomers->rowCount(), 2);
    EXPECT_EQ(group.dbgTemplates->rowCount(), templates);
    picture(group, "send-letter-to-group.png");
    for (const auto &[kind, title, file] :
         {std::tuple{cm::TLetterKind::Specials, "Expiring Sales / Specials", "expiring-specials.png"},
          std::tuple{cm::TLetterKind::Quotes, "Expiring Quotes", "expiring-quotes.png"}}) {
        L::TfrmExpiringToWord form(kind, con);
        EXPECT_EQ(form.windowTitle(), s(title));
        EXPECT_EQ(form.edEnddt->text(), QDate::currentDate().addDays(7).toString(db::shortDateFormat()));
        EXPECT_TRUE(form.bbnOK->isEnabled());
        picture(form, file);
    }
    // The demo's rows the letters find: next week's quote letter and the special ending this week.
    const QDate today = QDate::currentDate();
    QStringList numbers;
    // The demo may hold more rows than this one, so the lists are searched and not compared as a
    // whole.
    for (const auto &r : L::ExpiringQuotesRows(*con, today.addDays(7)))
        numbers << r.Number;
    EXPECT_TRUE(numbers.contains(s("7181"))) << numbers.join(s(",")).toStdString();
    QStringList items;
    for (const auto &r : L::ExpiringSpecialsRows(*con, today, today.addDays(7), false))
        items << r.Number + s(" ") + r.Item;
    EXPECT_TRUE(items.contains(s("7182 Venetian blind, bedroom"))) << items.join(s(",")).toStdString();
}

// The demo's account letter, made from the card as the clerk makes it, for a
// business and for a private customer: the name line holds the name alone,
// the greeting names the customer, the number stands in its sentence, and
// no bookmark shows its placeholder (a private customer has no second
// address line).
TEST(WordLettersOnShop, TheDemosAccountLetterGreetsEachCustomerByNameAndKeepsTheNumberInItsSentence)
{
    test::ShopDataset shop;
    std::unique_ptr<TdmSys> dm(TdmSys::Create(shop.path()));
    db::ConnectionPtr con = dm->MainCon();
    const QString tpl = con->scalar(s("SELECT MacroName FROM MACROS WHERE DESCRIPT = 'Your account with us'")).toString();
    ASSERT_FALSE(tpl.isEmpty());
    const QString folder = QDir(shop.tempDir()).filePath(s("account letters"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList shown;
    // The hook refers to the list above, which lives only as long as this test, so it is taken out
    // again at the end.
    docx::SetShowDocumentHook([&](const QString &file) { shown << file; });
    // The first name finds the customer, the second is expected in the letter. For the business
    // they are the same; for the private customer COMPANY holds only the surname, and the letter
    // adds title and first name.
    for (const auto &[company, name] : {std::pair{"Harbourside Apartments Body Corp", "Harbourside Apartments Body Corp"},
                                        std::pair{"Raman", "Ms Priya Raman"}}) {
        SCOPED_TRACE(company);
        const QString id = con->scalar(s("SELECT ID FROM CUST WHERE COMPANY = :C"), {{s("C"), s(company)}}).toString();
        ASSERT_FALSE(id.isEmpty());
        const QString file = L::MakeReminderLetter(con, id, {}, tpl, true, folder, QDateTime::currentDateTime());
        EXPECT_EQ(shown.value(shown.size() - 1), file);
        const QStringList lines = textOf(file).split(QLatin1Char('\n'));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], s(name)) << "the name alone on its line";
        EXPECT_TRUE(lines.contains(s("Dear %1,").arg(s(name)))) << textOf(file).toStdString();
        // The number is trimmed for the comparison: the sentence must close its bracket straight
        // after it, with no padding in between.
        EXPECT_TRUE(textOf(file).contains(s("(number %1)").arg(id.trimmed()))) << textOf(file).toStdString();
        EXPECT_FALSE(textOf(file).contains(QLatin1Char('['))) << textOf(file).toStdString();
    }
    docx::SetShowDocumentHook(nullptr);
}

// A letter the desktop has no program for: the clerk is told where it was
// saved and offered its folder; Yes hands the folder to the desktop, and a
// folder no program opens either is said too. No leaves it there.
TEST(WordLettersInstall, ALetterNoProgramOpensIsNamedWithItsFolderOffered)
{
    // Installs what answers when a document could not be opened. The two slots may be left out, as
    // here.
    L::InstallLetters();
    QStringList asked;
    bool foldersOpen = true;
    docx::SetShowDocumentHook(nullptr);
    // Stands in for the desktop: it notes each path, refuses letters, and opens folders or not as
    // the case says. No show hook may be set, since that would take the letter before the desktop
    // is asked.
    docx::SetDesktopOpener([&](const QString &path) {
        asked << path;
        return path.endsWith(s(".docx")) ? false : foldersOpen;
    });
    QTemporaryDir dir;
    const QString letter = dir.filePath(s("Letter for Kauri as of 30122026 0900.docx"));
    // The messages show paths in the system's own form, while the desktop is handed them
    // unchanged. Hence the texts are compared with these two and the opened paths with the
    // originals.
    const QString shown = QDir::toNativeSeparators(letter), folder = QDir::toNativeSeparators(dir.path());
    struct Case {
        const char *what;
        QStringList answers;
        bool foldersOpen;
        QStringList opened;
        QList<int> said;
    };
    // 19490 is the question that names the letter, 19491 the message that the folder did not open
    // either. That second message needs an answer too, so the last case has two.
    const Case cases[] = {
        {"Yes: the folder opens", {s("yes")}, true, {letter, dir.path()}, {19490}},
        {"No: nothing more", {s("no")}, true, {letter}, {19490}},
        {"Yes, but no program opens folders", {s("yes"), s("ok")}, false, {letter, dir.path()}, {19490, 19491}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        foldersOpen = c.foldersOpen;
        const ScopedScriptedPrompter script(c.answers);
        docx::ShowDocument(letter);
        EXPECT_EQ(asked, c.opened);
        QList<int> said;
        for (const auto &r : script->records())
            said << r.number;
        EXPECT_EQ(said, c.said);
        ASSERT_FALSE(script->records().isEmpty());
        EXPECT_TRUE(script->records().first().text.contains(shown)) << script->records().first().text.toStdString();
        if (c.said.size() > 1) {
            EXPECT_TRUE(script->records().last().text.contains(folder)) << script->records().last().text.toStdString();
        }
    }
    docx::SetDesktopOpener(nullptr);
    docx::SetDocumentNotOpenedHandler(nullptr);
}

// The job sheet's salesperson pick on a shop of several entities: only the
// active salespeople of the user's entity (bound, quote and all) and those
// of none.
TEST(WordLettersOnShop, TheSalespersonPickOffersOnlyActiveSalespeopleOfTheUsersEntityOrNone)
{
    test::ShopDataset shop;
    {
        // The shop is changed before the data module is made, and the check of MultiAcct below
        // confirms that the module sees several entities.
        auto c = shop.connect();
        // Lengths the shop already has are kept. A zero or a null fails the comparison and becomes
        // 2.
        c->execute(s("UPDATE Sys SET MULTIACCT = TRUE, ENTLEN = CASE WHEN ENTLEN > 0 THEN ENTLEN ELSE 2 END, "
                     "CSTCTRLEN = CASE WHEN CSTCTRLEN > 0 THEN CSTCTRLEN ELSE 2 END"));
        // Each name tests one rule: the apostrophe in O'B would break a condition put together as
        // text, North Rep is active but of another entity, and Old Hand has no entity and falls
        // out only for being discontinued.
        for (const auto &[name, entity, gone] : {std::tuple{"Odd Rep", "O'B", false}, std::tuple{"North Rep", "NTH", false},
                                                 std::tuple{"Old Hand", "", true}, std::tuple{"Any Rep", "", false}})
            c->execute(s("INSERT INTO SALESMEN (SALESMAN, ENTITY, DISCONTD) VALUES (:S, :E, :D)"),
                       {{s("S"), s(name)}, {s("E"), s(entity)}, {s("D"), gone}});
    }
    std::unique_ptr<TdmSys> dm(TdmSys::Create(shop.path()));
    ASSERT_TRUE(dm->MultiAcct());
    SetCurrentModuleUser(ModuleUser{s("CLERK"), s("Clerk"), s("O'B"), QLatin1Char('5')});
    L::TfrmMeasurerMerge form(dm->MainCon(), dm->MainCon()->scalar(s("SELECT MIN(ID) FROM CUST")).toString(), {}, {}, false);
    const struct {
        const char *name;
        bool offered;
    } cases[] = {{"Odd Rep", true}, {"Any Rep", true}, {"North Rep", false}, {"Old Hand", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form.edSalesPerson->clear();
        // The script can pick only what the list offers. A name left out of it makes the pick
        // throw, which is how the last two cases show that they were not offered.
        ScopedScriptedPrompter script({s("pick ") + s(c.name)});
        if (c.offered) {
            form.bbnPickClick();
            EXPECT_EQ(form.edSalesPerson->text(), s(c.name));
        } else {
            EXPECT_THROW(form.bbnPickClick(), ui::PromptScriptError);
            EXPECT_TRUE(form.edSalesPerson->text().isEmpty());
        }
    }
    SetCurrentModuleUser(ModuleUser{});
}

// What the programs' start installs: the menus' commands, the booking
// dialog's Merge and the card's two answers.
TEST(WordLettersInstall, TheLettersCommandsTheBookingsMergeAndTheCardsAnswersAreRegistered)
{
    // Both slots start empty, so their being callable afterwards shows that the installation
    // filled them.
    L::TPickLetterSlot pick;
    L::TReminderSlot merge;
    L::InstallLetters(&pick, &merge);
    for (const char *routine : {"ShowLetterToGroup", "ShowExpiringSpecialsToWord", "ShowExpiringQuotesToWord"})
        EXPECT_TRUE(ShellRoutineRegistered(s(routine))) << routine;
    EXPECT_TRUE(scheduling::MeasurerMergeRegistered());
    EXPECT_TRUE(bool(pick));
    EXPECT_TRUE(bool(merge));
}
