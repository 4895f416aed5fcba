// The import wizard worked as its user works it, on a dataset made by the
// dataset command: each stage's controls, checks and refusals, Next and Prev
// with what they keep, and the quote at the end. Each stage is rendered to
// a picture for a person to look at.
#include "zarn/base/ModuleStart.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/FloorPlanTexts.h"
#include "zarn/cm/SkivraImport.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/LikeFindCases.h"
#include "zarn/test/QuantityCases.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::cm;

namespace {

// Drives the real import wizard through its stages by its named controls and checks what is shown,
// refused, kept and finally stored. A test writes a small plan file, opens the wizard on it with
// toStageTwo or toStageThree, and moves with next() and prev(), which also let the stage just left
// be destroyed. Prompts are answered from a script, whose records show which message came up.
// Stages run from 1, the file, to 6, the summary; stage 3 appears just for a new customer.
// Controls must be fetched again after a change of stage.
QString w(const char *t)
{
    return QString::fromLatin1(t);
}

// A file of the design program: the customer's fields as given, and items
// of (name, number, quantity).
QByteArray planText(const QString &customer, const QList<std::tuple<const char *, const char *, const char *>> &items)
{
    // The customer part goes in as ready markup and nothing is escaped here, so a caller passes
    // whole tags and escapes special characters in their values. Unit, cost and price are the same
    // for the items, as the tests vary name, number and quantity.
    QByteArray text = "<?xml version=\"1.0\"?>\n<Skivra_STANDARD><Customer>" + customer.toUtf8() + "</Customer><Estimate_Data>";
    for (const auto &[name, number, qty] : items)
        text += QByteArray("<Item><ItemName>") + name + "</ItemName><ItemNumber>" + number + "</ItemNumber><Quantity>" + qty
                + "</Quantity><UOM>LM</UOM><UnitCost>1</UnitCost><UnitPrice>2</UnitPrice></Item>";
    return text + "</Estimate_Data></Skivra_STANDARD>\n";
}

} // namespace

// Owns the dataset, the plan files and at most one open wizard. The form is a bare pointer because
// the wizard destroys itself after a successful build; a test that opens a second one deletes the
// first.
class SkivraWizard : public ::testing::Test {
protected:
    SkivraWizard() : sys(TdmSys::Create(made.path())), con(sys->MainCon())
    {
        // Shares the demo customer's phone number but is inactive, so the search by phone has to
        // leave it out for its tests to find a single row.
        exec("INSERT INTO CUST (ID, COMPANY, PHONE, INACTIVE, TERMS) VALUES ('  9201', 'Gone Ngata', '09 555 0142', TRUE, "
             "'Net 30 days')");
        exec("INSERT INTO CUST (ID, COMPANY, PHONE, TERMS) VALUES ('  9202', 'O''Brien', '07 000', 'Net 30 days')");
        exec("INSERT INTO JOBS (JOBNO, \"DESC\") VALUES ('     7', 'Short job')");
        exec("INSERT INTO SALESMEN (SALESMAN, DISCONTD) VALUES ('Old Hand', TRUE)");
        // One item that may be mapped and two that may not: ABC is plain, KITX has type 6 and POPX
        // has POPUP set, and the mapping stage refuses those two with different messages.
        exec("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, PRICE, UOFMSALES) VALUES (:I, 'Plain abc', 4, 5, 'EA')",
             {{w("I"), RightJustify(w("ABC"), 15)}});
        exec("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, PRICE) VALUES (:I, 'A kit', 6, 5)", {{w("I"), RightJustify(w("KITX"), 15)}});
        exec("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, PRICE, POPUP) VALUES (:I, 'Special', 4, 5, TRUE)",
             {{w("I"), RightJustify(w("POPX"), 15)}});
        // The wizard asks its surroundings through these callbacks; here cost plus means markup
        // and no quote editor is open. They must be set before open() hands the context over.
        ctx.useMargins = [] { return false; };
        ctx.editorOpen = [] { return false; };
    }
    // The body runs before the members are destroyed, so the form goes while sys and the context
    // still exist. Deleting a null pointer does nothing, which covers a wizard that has closed
    // itself.
    ~SkivraWizard() override { delete form; }

    void exec(const char *sql, const db::Params &p = {}) { con->execute(QLatin1String(sql), p); }
    int count(const char *sql, const db::Params &p = {}) { return con->scalar(QLatin1String(sql), p).toInt(); }

    QString plan(const QString &customer, const QList<std::tuple<const char *, const char *, const char *>> &items)
    {
        // The counter gives each file of a test its own name, so a second plan does not overwrite
        // the first. The file is closed when f goes out of scope, which puts the text on disk
        // before the wizard reads it.
        const QString path = dir.filePath(QStringLiteral("plan%1.XML").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(planText(customer, items));
        return path;
    }
    // The three demo items: two remembered numbers and one not.
    QString demoLike(const QString &customer)
    {
        // The dataset remembers the first two numbers as ASPEN-OAT and UND-RUBBER11. The third has
        // no mapping, so a test has to map it by hand or leave the line off.
        return plan(customer, {{"Wool loop", "SKV-CPT-4410", "5.2"},
                               {"Rubber waffle", "SKV-UND-0011", "19.05"},
                               {"Gripper", "SKV-ACC-0207", "17.4"}});
    }

    void open()
    {
        form = new TfrmSkivraImport(*sys, ctx);
        form->show();
    }
    // Finds a control by its object name among those of the form. It uses EXPECT_NE because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    template <class T> T *child(const char *name) const
    {
        T *c = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QAction *action(const char *name) const { return child<QAction>(name); }
    // The actions are refreshed first, so the answer fits what the fields hold now and not what
    // they held at the last refresh.
    bool nextOn()
    {
        form->updateActions();
        return action("actNext")->isEnabled();
    }
    // A stage left goes once the events are handled, as in the program.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void next()
    {
        // Calls the slot directly, so a disabled button does not stop it and the stage's own
        // refusal can be tested. Afterwards the stage left behind is destroyed; without that, a
        // lookup by name could still find its controls.
        form->actNextExecute();
        settle();
    }
    void prev()
    {
        form->actPrevExecute();
        settle();
    }
    void leaveEdit(const char *name, const QString &text)
    {
        // setText alone does not send editingFinished, which is the signal that runs the check
        // made on leaving the field, so it is sent by hand.
        QLineEdit *e = child<QLineEdit>(name);
        e->setText(text);
        emit e->editingFinished();
    }
    void render(const char *name)
    {
        QApplication::processEvents();
        form->grab().save(test::artifactDir() + QLatin1Char('/') + QLatin1String(name) + w(".png"));
    }
    // Pick follows the focus, which only an active window gives; a pick
    // list closed takes the window's activation with it.
    void focusOn(QWidget *control)
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        control->setFocus();
    }
    // The shop's settings read again after a test changed them.
    void reloadSys()
    {
        // Sys holds the settings row it has read; a direct UPDATE is not seen until it is closed
        // and opened again. Call this before opening the wizard, as the stages set themselves up
        // from these settings.
        sys->Sys().close();
        sys->Sys().open();
    }
    // To the new customer's stage for a company of the file.
    void toStageThree()
    {
        // With "make new" chosen, Next leads from stage 2 to stage 3; with an existing customer it
        // goes straight to 4.
        toStageTwo(plan(w("<CompanyName>Rimu Builders</CompanyName>"), {{"A", "N1", "1"}}));
        child<QRadioButton>("rbMakeNew")->setChecked(true);
        next();
        ASSERT_EQ(form->currentStage(), 3);
    }
    // From the first stage to the second on `file`.
    void toStageTwo(const QString &file)
    {
        open();
        child<QLineEdit>("edFile")->setText(file);
        next();
        ASSERT_EQ(form->currentStage(), 2);
    }

    // The order matters: sys opens the path of the dataset, and con comes from sys.
    zarn::test::ShopDataset made;
    std::unique_ptr<TdmSys> sys;
    db::ConnectionPtr con;
    SkivraContext ctx;
    QTemporaryDir dir;
    int files = 0;
    TfrmSkivraImport *form = nullptr;
};

TEST_F(SkivraWizard, TheFileStageRefusesWithItsTextsAndStaysOnTheStage)
{
    open();
    EXPECT_EQ(form->windowTitle(), w("Import Skivra File Wizard"));
    // With no file named there is nothing to go on to, and the first stage has nothing before it.
    EXPECT_FALSE(nextOn());
    EXPECT_FALSE(action("actPrev")->isEnabled());
    render("floorplan-stage1");
    struct Case {
        QString file;
        int number;
    };
    // The three files fail for different reasons. This one holds a proper plan, so its extension
    // alone is at fault; none.xml is not created at all; other.xml is well-formed but has the
    // wrong root element.
    QFile txt(dir.filePath(w("plan.txt")));
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.write(planText(QString(), {}));
    txt.close();
    QFile other(dir.filePath(w("other.xml")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("<Other/>");
    other.close();
    const Case cases[] = {{dir.filePath(w("plan.txt")), kFpNotSkivraXml},
                          {dir.filePath(w("none.xml")), kFpFileNotFound},
                          {dir.filePath(w("other.xml")), kFpUnableToOpen}};
    for (const Case &c : cases) {
        ui::ScopedScriptedPrompter prompts({w("ok")});
        child<QLineEdit>("edFile")->setText(c.file);
        next();
        EXPECT_EQ(form->currentStage(), 1);
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records()[0].number, c.number);
        // A file that cannot be read also says what the reader found.
        EXPECT_TRUE(prompts->records()[0].text.startsWith(LoadZarnResString(c.number)))
            << prompts->records()[0].text.toStdString();
    }
}

TEST_F(SkivraWizard, AHomePhoneAloneFindsTheActiveCustomersByPhoneAndTheQuoteIsBuiltWithThreeLines)
{
    // The file gives a first name and a phone but no company or last name, which leaves the phone
    // as the value to search by and selects rbFindBy3.
    toStageTwo(demoLike(w("<ContactFirstName>Tane</ContactFirstName><HomePhone>09 555 0142</HomePhone>")));
    EXPECT_TRUE(child<QRadioButton>("rbFindBy3")->isChecked());
    auto *grid = child<QTableWidget>("dbgCust");
    // The inactive customer with the same phone is not listed, so the one row is the demo's own.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 2)->text(), w("Ngata"));
    EXPECT_TRUE(nextOn());
    render("floorplan-stage2");
    next();
    // The customer exists already, so the new customer's stage is passed over.
    ASSERT_EQ(form->currentStage(), 4);
    auto *items = child<QTableWidget>("dbgItems");
    ASSERT_EQ(items->rowCount(), 3);
    EXPECT_EQ(items->item(0, 4)->text(), RightJustify(w("ASPEN-OAT"), 15));
    EXPECT_EQ(items->item(1, 4)->text(), RightJustify(w("UND-RUBBER11"), 15));
    EXPECT_EQ(items->item(2, 4)->text(), QString());
    // Setting the cell's text runs the same check as typing. The code comes back in upper case and
    // padded to 15 characters, and the unit in column 6 is filled from the item. In this grid
    // column 2 is the quantity, 4 the item and 5 the description.
    items->item(2, 4)->setText(w("gripper-lm"));
    EXPECT_EQ(items->item(2, 4)->text(), RightJustify(w("GRIPPER-LM"), 15));
    EXPECT_EQ(items->item(2, 6)->text(), w("LM"));
    render("floorplan-stage4");
    next();
    ASSERT_EQ(form->currentStage(), 5);
    EXPECT_FALSE(nextOn());
    // The name is found whatever its case and is then shown as it is stored. The job number is
    // likewise padded to its stored width, "  1001".
    leaveEdit("edSalesPerson", w("karen whitfield"));
    EXPECT_EQ(child<QLineEdit>("edSalesPerson")->text(), w("Karen Whitfield"));
    leaveEdit("edJobNo", w("1001"));
    EXPECT_EQ(child<QLineEdit>("edJobNo")->text(), w("  1001"));
    EXPECT_EQ(child<QLabel>("lbJobDesc")->text(), w("McAllister lounge & hall"));
    auto *status = child<QComboBox>("cmbStatus");
    status->setCurrentIndex(status->findData(w("H")));
    EXPECT_TRUE(nextOn());
    render("floorplan-stage5");
    next();
    ASSERT_EQ(form->currentStage(), 6);
    render("floorplan-stage6");
    QStringList listed;
    // The summary makes one label per line, and they share an object name, so findChildren
    // collects them; the order compared is that of the file's items.
    for (QLabel *l : form->findChildren<QLabel *>(w("lbSummaryItem")))
        listed << l->text();
    EXPECT_EQ(listed, (QStringList{w("ASPEN-OAT"), w("UND-RUBBER11"), w("GRIPPER-LM")}));
    // Back and forward again keeps what stage 5 held.
    prev();
    ASSERT_EQ(form->currentStage(), 5);
    EXPECT_EQ(child<QLineEdit>("edSalesPerson")->text(), w("Karen Whitfield"));
    EXPECT_EQ(child<QComboBox>("cmbStatus")->currentData().toString(), w("H"));
    next();
    ASSERT_EQ(form->currentStage(), 6);
    const int quotes = count("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q'");
    // A QPointer turns null when its object is destroyed, which is how the test learns that the
    // wizard has gone. The bare form pointer could not tell.
    QPointer<TfrmSkivraImport> alive(form);
    next();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "the wizard closes after the build";
    // Becomes null here, so the fixture's destructor does not delete the form a second time.
    form = alive.data();
    EXPECT_EQ(count("SELECT COUNT(*) FROM OE WHERE TYPE = 'Q'"), quotes + 1);
    const QString number = con->scalar(w("SELECT MAX(NUMBER) FROM OE WHERE TYPE = 'Q'")).toString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM OEDET WHERE TYPE = 'Q' AND NUMBER = :N", {{w("N"), number}}), 3);
    EXPECT_EQ(con->scalar(w("SELECT SALESMAN FROM OE WHERE TYPE = 'Q' AND NUMBER = :N"), {{w("N"), number}}).toString(),
              w("Karen Whitfield"));
}

TEST_F(SkivraWizard, TheCustomerSearchBindsTheFilesValueAndNoValueLeavesOnlyMakeNew)
{
    // The apostrophe would end a text literal in SQL if the value were pasted into the statement;
    // finding 9202 shows that it reaches the search intact. The last name is matched against
    // COMPANY, where that customer's name is stored.
    toStageTwo(plan(w("<ContactLastName>O'Brien</ContactLastName>"), {{"A", "", "1"}}));
    EXPECT_TRUE(child<QRadioButton>("rbFindBy2")->isChecked());
    auto *grid = child<QTableWidget>("dbgCust");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), w("9202"));
    delete form;
    // An e-mail address is not something the search goes by, so the list is empty and Next stays
    // off until "make new" is chosen, which also hides the group for existing customers.
    toStageTwo(plan(w("<Email>x@y</Email>"), {{"A", "", "1"}}));
    EXPECT_EQ(child<QTableWidget>("dbgCust")->rowCount(), 0);
    EXPECT_FALSE(nextOn());
    child<QRadioButton>("rbMakeNew")->setChecked(true);
    EXPECT_TRUE(nextOn());
    EXPECT_FALSE(child<QWidget>("gbExisting")->isVisibleTo(form));
}

// The file's company name is matched as written: '_', '%', '\\' and a quote
// in it match themselves, so only the customers holding them are listed.
TEST_F(SkivraWizard, TheCustomerSearchListsOnlyTheCustomersHoldingTheFilesWildcardsAndQuotesAlike)
{
    // O'Brien holds a quote, so it would turn up as an extra row when the quote case is searched.
    exec("DELETE FROM CUST WHERE ID = '  9202'");
    const QStringList rows = zarn::test::LikeFindRows();
    // The width of 6 pads the number with spaces on the left, giving IDs such as "  9301" in the
    // stored form.
    for (int i = 0; i < rows.size(); ++i)
        exec("INSERT INTO CUST (ID, COMPANY, TERMS) VALUES (:I, :C, 'Net 30 days')",
             {{w("I"), QStringLiteral("%1").arg(9301 + i, 6)}, {w("C"), rows[i]}});
    for (const auto &c : zarn::test::kLikeFindCases) {
        delete form;
        form = nullptr;
        // The name may hold characters that mean something in XML, so it is escaped to arrive in
        // the wizard exactly as the case has it.
        const QString company = QString::fromUtf8(c.typed).toHtmlEscaped();
        toStageTwo(plan(w("<CompanyName>") + company + w("</CompanyName>"), {{"A", "", "1"}}));
        auto *grid = child<QTableWidget>("dbgCust");
        QStringList listed;
        for (int r = 0; r < grid->rowCount(); ++r)
            listed << grid->item(r, 2)->text();
        EXPECT_EQ(listed, QStringList{QString::fromUtf8(c.listed)}) << c.typed;
    }
}

TEST_F(SkivraWizard, TheNewCustomerStageProposesFromTheFileChecksItsEditsAndIsRestoredWithoutAsking)
{
    // A company name ticks the business box and turns off the fields for a person's name and
    // title. The file's city lands in edZip, and a Zipcode of "0" is taken as none given, leaving
    // edZipCode empty.
    toStageTwo(plan(w("<CompanyName>Rimu Builders</CompanyName><City>North Shore</City><Zipcode>0</Zipcode>"),
                    {{"A", "N1", "1"}}));
    child<QRadioButton>("rbMakeNew")->setChecked(true);
    next();
    ASSERT_EQ(form->currentStage(), 3);
    EXPECT_TRUE(child<QCheckBox>("ckbBusRes")->isChecked());
    EXPECT_EQ(child<QLineEdit>("edCompany")->text(), w("Rimu Builders"));
    EXPECT_FALSE(child<QLineEdit>("edFirstName")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("edTitle")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("edZip")->text(), w("North Shore"));
    EXPECT_EQ(child<QLineEdit>("edZipCode")->text(), QString());
    render("floorplan-stage3");
    struct Case {
        const char *edit;
        const char *typed;
        int number;
        int argument;
    };
    // The first two name places the dataset does not know; the third is an ID already in use. Next
    // is refused for each, with one message.
    const Case cases[] = {{"edCity", "Nowhere", 6006, 96}, {"edZip", "Atlantis", 6006, 97}, {"edID", "1001", 6004, 92}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edit);
        ui::ScopedScriptedPrompter prompts({w("ok")});
        child<QLineEdit>(c.edit)->setText(QLatin1String(c.typed));
        next();
        EXPECT_EQ(form->currentStage(), 3);
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records()[0].number, c.number);
        EXPECT_EQ(prompts->records()[0].text, FormatZarnMessage(c.number, {c.argument}, {}));
        // Cleared so that the next case meets its own check and not this one again.
        child<QLineEdit>(c.edit)->clear();
    }
    {
        ui::ScopedScriptedPrompter prompts({w("ok")});
        child<QCheckBox>("ckbOnAccount")->setChecked(false);
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records()[0].number, 5224);
    }
    child<QLineEdit>("edCompanyID")->setText(w("C-77"));
    next();
    ASSERT_EQ(form->currentStage(), 4);
    // A prompter with no answers: putting back the unticked account box must not ask the question
    // again that unticking it by hand did, and the empty records at the end show that it did not.
    ui::ScopedScriptedPrompter none;
    prev();
    ASSERT_EQ(form->currentStage(), 3);
    EXPECT_FALSE(child<QCheckBox>("ckbOnAccount")->isChecked());
    EXPECT_EQ(child<QLineEdit>("edCompanyID")->text(), w("C-77"));
    EXPECT_TRUE(none->records().isEmpty());
}

TEST_F(SkivraWizard, TheMappingStageAppliesTheOwnItemRulesAndItsMappingCommands)
{
    // The first two lines share a remembered number and must both be mapped; the third has no
    // number, and the fourth has one that nobody has mapped yet.
    toStageTwo(plan(w("<HomePhone>09 555 0142</HomePhone>"),
                    {{"Twice", "SKV-CPT-4410", "1"}, {"Again", "SKV-CPT-4410", "2"}, {"Loose", "", "3"}, {"New", "N9", "1"}}));
    next();
    ASSERT_EQ(form->currentStage(), 4);
    auto *items = child<QTableWidget>("dbgItems");
    EXPECT_EQ(items->item(0, 4)->text(), RightJustify(w("ASPEN-OAT"), 15));
    EXPECT_EQ(items->item(1, 4)->text(), RightJustify(w("ASPEN-OAT"), 15));
    struct Case {
        const char *typed;
        int number;
        QList<int> inserted;
        const char *text;
    };
    // The typed codes are a kit, an item with special costing and an unknown one. They go into the
    // same cell in turn, and after a refusal the cell must be empty again.
    const Case cases[] = {{"kitx", 6310, {139, 387}, nullptr},
                          {"popx", kFpSpecialCosting, {}, "Item is set to use Special Costing."},
                          {"nosuch", 6006, {139}, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ui::ScopedScriptedPrompter prompts({w("ok")});
        items->item(2, 4)->setText(QLatin1String(c.typed));
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records()[0].number, c.number);
        EXPECT_EQ(prompts->records()[0].text,
                  c.text ? QLatin1String(c.text) : FormatZarnMessage(c.number, c.inserted, {}));
        EXPECT_EQ(items->item(2, 4)->text(), QString());
    }
    items->item(2, 4)->setText(w("abc"));
    EXPECT_EQ(items->item(2, 4)->text(), RightJustify(w("ABC"), 15));
    // No file number: nothing to remember.
    items->setCurrentCell(2, 4);
    EXPECT_FALSE(action("actCreateMapping")->isEnabled());
    EXPECT_FALSE(action("actRemoveMapping")->isEnabled());
    // Remembered: only Remove.
    items->setCurrentCell(0, 4);
    EXPECT_FALSE(action("actCreateMapping")->isEnabled());
    EXPECT_TRUE(action("actRemoveMapping")->isEnabled());
    // Mapped by hand with a number: Create, which remembers it at once.
    items->item(3, 4)->setText(w("abc"));
    items->setCurrentCell(3, 4);
    EXPECT_TRUE(action("actCreateMapping")->isEnabled());
    action("actCreateMapping")->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SKIVRAMAPPING WHERE SKIVRAITEM = 'N9'"), 1);
    EXPECT_TRUE(action("actRemoveMapping")->isEnabled());
    // Removed here, then remembered by another user while the menu was open:
    // Create is refused with why and writes nothing.
    action("actRemoveMapping")->trigger();
    EXPECT_TRUE(action("actCreateMapping")->isEnabled());
    // Written straight to the table, so the wizard still believes N9 is free and leaves Create
    // enabled. The insert it then tries is refused, the other user's mapping stays, and the wizard
    // catches up by offering Remove.
    exec("INSERT INTO SKIVRAMAPPING (SKIVRAITEM, ITEM) VALUES ('N9', 'ELSEWHERE')");
    {
        ui::ScopedScriptedPrompter prompts({w("ok")});
        action("actCreateMapping")->trigger();
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records()[0].number, 6004);
    }
    EXPECT_EQ(con->scalar(w("SELECT ITEM FROM SKIVRAMAPPING WHERE SKIVRAITEM = 'N9'")).toString(), w("ELSEWHERE"));
    EXPECT_TRUE(action("actRemoveMapping")->isEnabled());

    // Some unmapped, No: stays.
    items->item(3, 4)->setText(QString());
    {
        // One unmapped line among mapped ones is a question, not a refusal; answering no keeps the
        // user on the stage.
        ui::ScopedScriptedPrompter prompts({w("no")});
        next();
        EXPECT_EQ(form->currentStage(), 4);
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records()[0].number, kFpSomeUnmapped);
    }
    // Nothing mapped: refused with why.
    for (int r = 0; r < items->rowCount(); ++r)
        items->item(r, 4)->setText(QString());
    {
        ui::ScopedScriptedPrompter prompts({w("ok")});
        next();
        EXPECT_EQ(form->currentStage(), 4);
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records()[0].text, w("There are no Zarn Items assigned to any of the lines."));
    }
}

// A quantity typed on the mapping stage goes by the one rule of every
// quantity, and a mapped line the quote leaves out is named on the summary.
TEST_F(SkivraWizard, ATypedQuantityIsKeptOrRefusedByTheOneRuleAndALineLeftOffIsNamed)
{
    toStageTwo(demoLike(w("<HomePhone>09 555 0142</HomePhone>")));
    next();
    ASSERT_EQ(form->currentStage(), 4);
    auto *items = child<QTableWidget>("dbgItems");
    for (const zarn::test::QuantityCase &c : zarn::test::kQuantityCases) {
        SCOPED_TRACE(c.typed);
        // Puts back a known quantity before the prompter exists, so that a refused entry has 5.20
        // to return to and the records hold just the message of the case itself.
        items->item(0, 2)->setText(w("5.2"));
        ui::ScopedScriptedPrompter prompts({w("ok")});
        items->item(0, 2)->setText(QLatin1String(c.typed));
        ASSERT_EQ(prompts->records().size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(prompts->records()[0].number, c.refused);
        }
        // An accepted quantity is shown with two decimals; a refused one leaves the earlier 5.20
        // in place.
        EXPECT_EQ(items->item(0, 2)->text(), c.refused ? w("5.20") : db::Money::fromDouble(c.kept).toString(2));
    }
    // The line stays mapped but has no quantity, so it must appear among those left off. The first
    // line still carries what the last quantity case left in it, which has to be above zero for
    // ASPEN-OAT to be listed.
    items->item(1, 2)->setText(w("0"));
    items->item(2, 4)->setText(w("gripper-lm"));
    next();
    ASSERT_EQ(form->currentStage(), 5);
    leaveEdit("edSalesPerson", w("karen whitfield"));
    leaveEdit("edJobNo", w("1001"));
    auto *status = child<QComboBox>("cmbStatus");
    status->setCurrentIndex(status->findData(w("H")));
    next();
    ASSERT_EQ(form->currentStage(), 6);
    const auto listed = [this](const char *name) {
        QStringList out;
        for (QLabel *l : form->findChildren<QLabel *>(QLatin1String(name)))
            out << l->text();
        return out;
    };
    EXPECT_EQ(listed("lbSummaryItem"), (QStringList{w("ASPEN-OAT"), w("GRIPPER-LM")}));
    EXPECT_EQ(listed("lbSummaryLeftOff"), QStringList{LoadZarnResString(kFpLeftOff)});
    EXPECT_EQ(listed("lbSummaryLeftOffItem"), QStringList{w("UND-RUBBER11")});
}

TEST_F(SkivraWizard, ThePricingStageChecksItsEditsAsTheyAreLeft)
{
    toStageTwo(plan(w("<HomePhone>09 555 0142</HomePhone>"), {{"Twice", "SKV-CPT-4410", "1"}}));
    next();
    next();
    ASSERT_EQ(form->currentStage(), 5);
    // Ticked first because the margin cases below are about the cost plus percentage.
    child<QCheckBox>("ckbCostPlus")->setChecked(true);
    struct Case {
        const char *edit;
        const char *typed;
        int number;
        QList<int> inserted;
        QVariantList args;
    };
    // The margin is refused when it is no number, below 0 or above 100, the last with the limit in
    // its text. "old hand" is found despite its case but is discontinued, which has a message of
    // its own, apart from that for an unknown name.
    const Case cases[] = {{"edMargin", "x", 6097, {}, {}},
                          {"edMargin", "-1", 6198, {}, {}},
                          {"edMargin", "101", 6014, {}, {100}},
                          {"edSalesPerson", "old hand", 6356, {344}, {}},
                          {"edSalesPerson", "Nobody", 6006, {344}, {}},
                          {"edJobNo", "99999", 6006, {1}, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ui::ScopedScriptedPrompter prompts({w("ok")});
        leaveEdit(c.edit, QLatin1String(c.typed));
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records()[0].number, c.number);
        EXPECT_EQ(prompts->records()[0].text, FormatZarnMessage(c.number, c.inserted, c.args));
    }
    leaveEdit("edJobNo", w("7"));
    EXPECT_EQ(child<QLineEdit>("edJobNo")->text(), w("     7"));
    EXPECT_EQ(child<QLabel>("lbJobDesc")->text(), w("Short job"));
    // Exactly 100 is accepted: the limit itself is within the range.
    leaveEdit("edMargin", w("100"));
    leaveEdit("edSalesPerson", w("Hemi Walker"));
    auto *status = child<QComboBox>("cmbStatus");
    status->setCurrentIndex(status->findData(w("P")));
    EXPECT_TRUE(nextOn());
    // With the file's own prices there is nothing to set for the shop's pricing, so its group of
    // options is hidden.
    child<QRadioButton>("rbSkivraPricing")->setChecked(true);
    EXPECT_FALSE(child<QWidget>("gbOptions")->isVisibleTo(form));
}

TEST_F(SkivraWizard, WithTheRightThatAsksForAPostCodeNextWaitsUntilOneIsTyped)
{
    // The right is reached in two steps: LEVELS puts the user into group 303, and LISTS ties that
    // group to the menu entry. NOBODY has no such rows and serves as the counter-check.
    exec("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM) VALUES ('PLANNER', '3', 'Planner')");
    exec("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('PLANNER', 303)");
    exec("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('QX', 59, 303)");
    for (const char *user : {"PLANNER", "NOBODY"}) {
        SCOPED_TRACE(user);
        // Set before the wizard is opened, as it is made with this context.
        ctx.userName = QLatin1String(user);
        toStageTwo(plan(w("<CompanyName>Rimu Builders</CompanyName><Zipcode></Zipcode>"), {{"A", "N1", "1"}}));
        child<QRadioButton>("rbMakeNew")->setChecked(true);
        next();
        ASSERT_EQ(form->currentStage(), 3);
        EXPECT_EQ(child<QLineEdit>("edZipCode")->text(), QString());
        // With the post code still empty, Next is on for NOBODY and off for PLANNER; once a code
        // is typed it is on for both.
        EXPECT_EQ(nextOn(), ctx.userName == QLatin1String("NOBODY"));
        child<QLineEdit>("edZipCode")->setText(w("0622"));
        EXPECT_TRUE(nextOn());
        delete form;
        form = nullptr;
    }
}

TEST_F(SkivraWizard, AnOwnCashAccountIsOfferedWhenTheShopAllowsItAndMustThenBeChosen)
{
    exec("UPDATE SYS SET AllowCustCashAccts = TRUE");
    // Without this the wizard would still go by the setting as it was before the UPDATE.
    reloadSys();
    toStageThree();
    auto *own = child<QCheckBox>("ckbUseCashAcct");
    auto *account = child<QComboBox>("cmbAccount");
    EXPECT_TRUE(own->isVisibleTo(form));
    EXPECT_FALSE(account->isVisibleTo(form));
    EXPECT_FALSE(child<QCheckBox>("ckbCreditHold")->isVisibleTo(form));
    // Ticking the box shows the list of accounts and turns Next off until one is chosen, so a
    // customer cannot be kept with the box ticked and no account.
    own->setChecked(true);
    EXPECT_TRUE(account->isVisibleTo(form));
    EXPECT_FALSE(nextOn());
    ASSERT_GT(account->count(), 1) << "the demo shop keeps a bank account";
    account->setCurrentIndex(1);
    // Read before moving on, because the combo box goes with its stage.
    const QString bank = account->itemData(1).toString();
    EXPECT_TRUE(nextOn());
    next();
    ASSERT_EQ(form->currentStage(), 4);
    EXPECT_EQ(form->kept().three.CashAcct, bank);
    EXPECT_TRUE(form->kept().three.UseDiffCashAcct);
}

TEST_F(SkivraWizard, PrevRestoresWhatEachStageHeldWhenItWasLeft)
{
    // A second active customer with the demo's phone makes two rows, so that the choice of the
    // second can be told from a default of the first.
    exec("INSERT INTO CUST (ID, COMPANY, PHONE, TERMS) VALUES ('  9203', 'Ngata Two', '09 555 0142', 'Net 30 days')");
    toStageTwo(demoLike(w("<HomePhone>09 555 0142</HomePhone>")));
    auto *grid = child<QTableWidget>("dbgCust");
    ASSERT_EQ(grid->rowCount(), 2);
    grid->selectRow(1);
    // The cell shows the ID trimmed, while its user data holds the full ID; comparing that finds
    // the same customer even if the row number changes.
    const QString chosen = grid->item(1, 0)->data(Qt::UserRole).toString();
    next();
    ASSERT_EQ(form->currentStage(), 4);
    auto *items = child<QTableWidget>("dbgItems");
    items->item(0, 2)->setText(w("6.5"));
    items->item(0, 5)->setText(w("Lounge carpet"));
    items->item(2, 4)->setText(w("gripper-lm"));
    next();
    ASSERT_EQ(form->currentStage(), 5);
    prev();
    ASSERT_EQ(form->currentStage(), 4);
    // Fetched again, since the earlier pointer belonged to the stage that was destroyed on leaving
    // it.
    items = child<QTableWidget>("dbgItems");
    EXPECT_EQ(items->item(0, 2)->text(), w("6.50"));
    EXPECT_EQ(items->item(0, 5)->text(), w("Lounge carpet"));
    EXPECT_EQ(items->item(2, 4)->text(), RightJustify(w("GRIPPER-LM"), 15));
    prev();
    ASSERT_EQ(form->currentStage(), 2);
    grid = child<QTableWidget>("dbgCust");
    EXPECT_TRUE(child<QRadioButton>("rbFindBy3")->isChecked());
    ASSERT_GE(grid->currentRow(), 0);
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->data(Qt::UserRole).toString(), chosen);
    // Forward again: stage 4 is built afresh from the file and the remembered items.
    next();
    ASSERT_EQ(form->currentStage(), 4);
    items = child<QTableWidget>("dbgItems");
    // The typed 6.5 is gone and the file's 5.2 is back, and the hand-made mapping is gone too.
    // Edits on stage 4 last when coming back to it from stage 5, not when entering it anew from
    // stage 2.
    EXPECT_EQ(items->item(0, 2)->text(), w("5.20"));
    EXPECT_EQ(items->item(2, 4)->text(), QString());
    prev();
    ASSERT_EQ(form->currentStage(), 2);
    prev();
    ASSERT_EQ(form->currentStage(), 1);
    EXPECT_FALSE(child<QLineEdit>("edFile")->text().isEmpty());
    EXPECT_FALSE(action("actPrev")->isEnabled());
}

TEST_F(SkivraWizard, ADoubleClickOnTheSuburbPicksOneFromTheList)
{
    toStageThree();
    auto *city = child<QLineEdit>("edCity");
    // Pick follows the focus, which only an active window has.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // The script stands in for the user's choice in the pick list. That no answer remains shows
    // that the double click really opened the list.
    ui::ScopedScriptedPrompter prompts({w("pick Takapuna")});
    QTest::mouseDClick(city, Qt::LeftButton);
    EXPECT_EQ(city->text(), w("Takapuna"));
    EXPECT_EQ(prompts->remaining(), 0);
}

TEST_F(SkivraWizard, TheNewCustomersEntityPlacePicksAndLikeCustomersAreTheShops)
{
    exec("UPDATE SYS SET MULTIACCT = TRUE");
    // OEDEFAULT marks N1 as the entity proposed for a new customer; S2 is there to show that
    // others are offered as well.
    exec("INSERT INTO ENTITY (ENTITY, \"DESC\", OEDEFAULT) VALUES ('N1', 'North Shop', TRUE)");
    exec("INSERT INTO ENTITY (ENTITY, \"DESC\", OEDEFAULT) VALUES ('S2', 'South Shop', FALSE)");
    exec("INSERT INTO STATE (STATE) VALUES ('NTH')");
    exec("INSERT INTO AREA (ZIP) VALUES ('Rodney')");
    reloadSys();
    toStageThree();
    auto *entity = child<QComboBox>("cmbEntity");
    EXPECT_TRUE(entity->isVisibleTo(form));
    EXPECT_EQ(entity->currentData().toString(), w("N1")) << "the entity of new orders";
    EXPECT_GT(entity->findData(w("S2")), 0);
    // Backspace empties the choice, so a customer can be kept without an entity; the last check
    // confirms that the empty value is what was kept.
    QTest::keyClick(entity, Qt::Key_Backspace);
    EXPECT_EQ(entity->currentData().toString(), QString());
    EXPECT_EQ(entity->currentText(), QString());

    for (const auto &[edit, key] : {std::pair{"edState", "NTH"}, std::pair{"edZip", "Rodney"}}) {
        SCOPED_TRACE(edit);
        // Pick works on the field that has the focus, and a closed list takes the activation with
        // it, so the focus is set anew for each field.
        focusOn(child<QLineEdit>(edit));
        ui::ScopedScriptedPrompter prompts({w("pick ") + QLatin1String(key)});
        form->actPickExecute();
        EXPECT_EQ(child<QLineEdit>(edit)->text(), QLatin1String(key));
        EXPECT_EQ(prompts->remaining(), 0);
    }

    // Leaving a company name like a customer's shows the like ones; an
    // unlike one shows nothing.
    for (const auto &[company, shown] : {std::pair{"O'Brien", true}, std::pair{"Quite Unlike Anyone Ltd", false}}) {
        SCOPED_TRACE(company);
        ui::ScopedScriptedPrompter prompts({w("ok")});
        leaveEdit("edCompany", QLatin1String(company));
        // One answer is on hand in both cases: the like company uses it up to close the list, and
        // the unlike one leaves it unused.
        EXPECT_EQ(prompts->remaining(), shown ? 0 : 1);
    }
    // setText does not send editingFinished, so putting the name back does not bring up the list
    // of like customers.
    child<QLineEdit>("edCompany")->setText(w("Rimu Builders"));
    next();
    ASSERT_EQ(form->currentStage(), 4);
    EXPECT_EQ(form->kept().three.Entity, QString());
}

TEST_F(SkivraWizard, TheMappingStagePicksAnItemAndChangesItsUnitOfMeasure)
{
    // Gives ABC a second unit: it sells by EA and is ordered by BOX, with a factor of 12 between
    // them. Without it there would be no other unit to change to.
    exec("UPDATE ITEM SET UOFMORDERS = 'BOX', FACTOR = 12 WHERE ITEM = :I", {{w("I"), RightJustify(w("ABC"), 15)}});
    // The list picker: a user without the tree picker's right.
    SetCurrentModuleUser({w("ZPICKER"), w("Z Picker"), QString(), QLatin1Char('5')});
    toStageTwo(plan(w("<HomePhone>09 555 0142</HomePhone>"), {{"Thing", "N9", "2"}}));
    next();
    ASSERT_EQ(form->currentStage(), 4);
    auto *items = child<QTableWidget>("dbgItems");
    focusOn(items);
    // Pick acts on the current cell, so it has to be the item column of the line.
    items->setCurrentCell(0, 4);
    EXPECT_FALSE(action("actChangeUof")->isEnabled()) << "nothing mapped yet";
    {
        ui::ScopedScriptedPrompter prompts({w("pick ABC")});
        form->actPickExecute();
        EXPECT_EQ(prompts->remaining(), 0);
    }
    EXPECT_EQ(items->item(0, 4)->text(), RightJustify(w("ABC"), 15));
    EXPECT_EQ(items->item(0, 5)->text(), w("Plain abc"));
    EXPECT_EQ(items->item(0, 6)->text(), w("EA"));
    ASSERT_TRUE(action("actChangeUof")->isEnabled());
    {
        // Chooses the second unit in the dialog and confirms it.
        ui::ScopedScriptedPrompter prompts({w("do rbUOM1"), w("ok")});
        action("actChangeUof")->trigger();
        EXPECT_EQ(prompts->remaining(), 0);
    }
    EXPECT_EQ(items->item(0, 6)->text(), w("BOX"));
    {
        ui::ScopedScriptedPrompter prompts({w("cancel")});
        action("actChangeUof")->trigger();
    }
    EXPECT_EQ(items->item(0, 6)->text(), w("BOX")) << "a cancelled change keeps the unit";
    next();
    ASSERT_EQ(form->currentStage(), 5);
    ASSERT_EQ(form->kept().four.Count(), 1);
    EXPECT_EQ(form->kept().four.Items(0).ZarnUofM, w("BOX"));
    // The factor has to change together with the unit, because the build uses it to turn the
    // file's quantity into the line's.
    EXPECT_EQ(form->kept().four.Items(0).ZarnFactor, db::Money(12));
    // The current user is shared by the whole program, so it is put back for the tests that
    // follow.
    SetCurrentModuleUser({});
}

TEST_F(SkivraWizard, ThePricingStagesJobAndSalespersonPicksOfferWhatTheUserMayTake)
{
    exec("UPDATE SYS SET MULTIACCT = TRUE");
    // One salesperson of the user's entity, one of another entity and one of none: the first and
    // the last are to be offered.
    exec("INSERT INTO SALESMEN (SALESMAN, ENTITY) VALUES ('North Rep', 'N1')");
    exec("INSERT INTO SALESMEN (SALESMAN, ENTITY) VALUES ('South Rep', 'S2')");
    exec("INSERT INTO SALESMEN (SALESMAN) VALUES ('Any Rep')");
    reloadSys();
    ctx.userEntity = w("N1");
    QString offered;
    // Replaces the dialog that describes a new job: it notes the text proposed, adds the job and
    // returns its padded number, as if the user had confirmed it.
    orders::EditorDialogAnswers().jobDescription = [&](const QString &text) {
        offered = text;
        exec("INSERT INTO JOBS (JOBNO, \"DESC\") VALUES ('    42', 'New from the plan')");
        return w("    42");
    };
    toStageTwo(plan(w("<HomePhone>09 555 0142</HomePhone>"), {{"Twice", "SKV-CPT-4410", "1"}}));
    // Read now, because the grid is destroyed when stage 2 is left; it is needed later to work out
    // the proposed description.
    const QString customer = child<QTableWidget>("dbgCust")->item(0, 0)->data(Qt::UserRole).toString();
    next();
    next();
    ASSERT_EQ(form->currentStage(), 5);
    auto *sales = child<QLineEdit>("edSalesPerson");
    for (const char *own : {"North Rep", "Any Rep"}) {
        focusOn(sales);
        ui::ScopedScriptedPrompter prompts({w("pick ") + QLatin1String(own)});
        form->actPickExecute();
        EXPECT_EQ(sales->text(), QLatin1String(own));
    }
    {
        focusOn(sales);
        ui::ScopedScriptedPrompter prompts({w("pick South Rep")});
        // The scripted pick throws when its row is not in the list, which is the proof that South
        // Rep was left out.
        EXPECT_THROW(form->actPickExecute(), ui::PromptScriptError) << "another entity's salesperson is not offered";
    }

    auto *job = child<QLineEdit>("edJobNo");
    {
        focusOn(job);
        // The question before the pick has three ways out: yes makes a new job, no opens the list
        // of existing ones, and cancel leaves the field as it was.
        ui::ScopedScriptedPrompter prompts({w("yes")});
        form->actPickExecute();
        ASSERT_EQ(prompts->records().size(), 1);
        EXPECT_EQ(prompts->records()[0].number, 5381);
    }
    const QList<QVariant> c = {con->scalar(QLatin1String("SELECT COMPANY FROM CUST WHERE ID = :I"), {{w("I"), customer}}),
                               con->scalar(QLatin1String("SELECT ADDR1 FROM CUST WHERE ID = :I"), {{w("I"), customer}})};
    // The description proposed for the new job is the customer's company and first address line,
    // joined by " - ".
    EXPECT_EQ(offered, c[0].toString() + w(" - ") + c[1].toString());
    EXPECT_EQ(job->text(), w("    42"));
    {
        focusOn(job);
        ui::ScopedScriptedPrompter prompts({w("no"), w("pick 7")});
        form->actPickExecute();
        EXPECT_EQ(prompts->remaining(), 0);
    }
    EXPECT_EQ(job->text(), w("     7"));
    {
        focusOn(job);
        ui::ScopedScriptedPrompter prompts({w("cancel")});
        form->actPickExecute();
        EXPECT_EQ(prompts->remaining(), 0);
    }
    EXPECT_EQ(job->text(), w("     7")) << "Cancel keeps the job";
    // The answer is program-wide and its lambda refers to this test's local variables, so it must
    // be taken out before they go.
    orders::EditorDialogAnswers().jobDescription = nullptr;
}
