// The customer and vendor editors, the walk-in window and the bulk tool as
// their user sees them on the demo shop: what the lists show, a save refused
// and then made, a field refused as entered, the inactive toggle from the
// list. Each window is also rendered to a PNG file for a person to look at:
// $ZARN_SCREENSHOT_DIR, else zarn-ad-screens in the temporary folder.

#include "../../tests/ADFixture.h"

#include "zarn/ad/BulkInactive.h"
#include "zarn/ad/MasterForms.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/test/LikeFindCases.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QLabel>
#include <QImage>

using namespace zarn;
using namespace zarn::ad;
using zarn::ui::ScopedScriptedPrompter;

namespace masterformstest {

// Wraps a Latin-1 literal only. Texts that may hold other characters, such as the shared find
// cases further down, go through QString::fromUtf8 instead.
QString s(const char *t) { return QLatin1String(t); }

// The variable wins whenever it is set; the temporary folder is used only when it is not. mkpath
// also makes missing parent folders and succeeds on a folder that already exists, so calling this
// again for each picture does no harm.
QString shotDir()
{
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(s("zarn-ad-screens")));
    QDir().mkpath(dir);
    return dir;
}

// Shows the window and leaves it shown, so the steps after a shot run on a visible window. The
// pending events are handled before the grab, so that layout and painting have caught up with what
// the test just did. The file name's suffix picks the image format, and a picture that cannot be
// saved fails the test without ending it.
void shoot(QWidget &w, const char *name)
{
    w.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QDir(shotDir()).filePath(QLatin1String(name))));
}

// Each test starts from the Shop data set and drives the windows through their own controls.
// Results are then read back with SQL, so an expectation sees what was stored and not what a
// window still happens to hold.
class MasterForms : public adtest::ADFixture {
protected:
    MasterForms() : ADFixture(test::ShopDataset::Kind::Shop) {}
    // Reads the texts of one column from top to bottom. Each cell of that column must hold an
    // item, because item() gives null for a cell that was never filled.
    static QStringList column(const QTableWidget *grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, c)->text();
        return out;
    }
    // Gives the row whose first cell is exactly this text, or -1 when it is not listed. The
    // editors list numbers without padding, while the tables store them right-justified to six
    // characters: look for "7101" here, but for '  7101' in SQL.
    static int rowOf(const QTableWidget *grid, const QString &id)
    {
        return int(column(grid, 0).indexOf(id));
    }
    // Takes finished SQL without parameters. A NULL turns into an empty text or 0 once converted,
    // so a test that means NULL has to ask isNull().
    QVariant value(const QString &sql) { return con().scalar(sql); }
};

TEST_F(MasterForms, TheCustomerEditorListsFindsRefusesAnIncompleteSaveAndSavesANewCustomer)
{
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    EXPECT_EQ(w.windowTitle(), s("Edit Customers"));
    EXPECT_GE(rowOf(w.dbgList, s("7101")), 0);
    // Typed in lower case on purpose: "quiet" must find "Quiet Lane Motel", so the find ignores
    // case. Index 1 of the find choice searches by company, which is also column 1 of the list.
    w.edtFind->setText(s("quiet"));
    w.cbFindBy->setCurrentIndex(1);
    w.bbnFind->click();
    ASSERT_EQ(w.dbgList->rowCount(), 1);
    EXPECT_EQ(w.dbgList->item(0, 1)->text(), s("Quiet Lane Motel"));
    w.edtFind->clear();
    shoot(w, "edit-customers-list.png");

    w.bbnAddClick();
    EXPECT_EQ(w.pgcMain->currentIndex(), 1);
    EXPECT_TRUE(w.edit(s("ID"))->isEnabled());
    // A new customer opens with terms already chosen, so the choice is cleared here to bring Terms
    // into the refusal beside the empty Company and Post Code.
    w.choice(s("TERMS"))->setCurrentIndex(-1);
    {
        ScopedScriptedPrompter answers({s("ok")});
        // Going back to the list page is what saves the row; there is no separate save call in
        // these tests. The one scripted "ok" closes the refusal, after which the page change is
        // undone.
        w.pgcMain->setCurrentIndex(0);
        ASSERT_EQ(answers->records().size(), 1);
        EXPECT_EQ(answers->records()[0].number, 6009);
        // The missing fields travel as one text: each name starts on a new line, a comma follows
        // each but the last, and the last ends with a period.
        EXPECT_EQ(answers->records()[0].text, FormatZarnMessage(6009, {s("\nCompany,\nTerms,\nPost Code.")}))
            << "the administrator holds right 59";
    }
    // The refused save keeps the page.
    EXPECT_EQ(w.pgcMain->currentIndex(), 1);
    w.edit(s("COMPANY"))->setText(s("Kauri Joinery"));
    w.edit(s("ZIPCODE"))->setText(s("8011"));
    w.choice(s("TERMS"))->setCurrentIndex(0);
    w.edit(s("ID"))->setText(s("kj1"));
    shoot(w, "edit-customers-edit.png");
    {
        // No answer is scripted, because this save is expected to ask nothing.
        ScopedScriptedPrompter answers;
        w.pgcMain->setCurrentIndex(0);
    }
    EXPECT_EQ(w.pgcMain->currentIndex(), 0);
    // The typed "kj1" is stored upper-cased and right-justified to six characters: three blanks
    // and then KJ1. The balance row below must carry the same padded number.
    EXPECT_EQ(value(s("SELECT COMPANY FROM CUST WHERE ID = '   KJ1'")).toString(), s("Kauri Joinery"));
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM CustBal WHERE CUSTID = '   KJ1'")).toInt(), 1);
    // CurrentId gives the number as stored, with its blanks, and not the trimmed text of the list.
    // It can therefore go straight into a query.
    EXPECT_EQ(w.CurrentId(), s("   KJ1"));
}

// Every demo customer, 1001 first, is saved in the customer editor without
// a refusal, 1001 unchanged: the demo's suburb, area and state lists hold
// what its customers are stored with.
TEST_F(MasterForms, EveryDemoCustomerIsSavedInTheCustomerEditorAndTheFirstUnchanged)
{
    // The row as the editor shows it: an empty text is shown as no text.
    const auto stored = [this](const QString &id) {
        QStringList shown;
        // The columns come in table order on both reads, so the lists taken before and after a
        // save can be compared position by position.
        for (const QVariant &v : dm->MainCon()->row(s("SELECT * FROM CUST WHERE ID = :I"), {{s("I"), id}}))
            shown << v.toString();
        return shown;
    };
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    w.show();
    // The numbers are copied once, before anything is saved. The loop looks each one up again with
    // rowOf, so it does not rely on rows keeping their places in the list.
    QStringList ids = column(w.dbgList, 0);
    // removeOne also reports whether 1001 was listed at all; it is then put back at the front.
    ASSERT_TRUE(ids.removeOne(s("1001")));
    ids.prepend(s("1001"));
    QStringList noPostCode;
    for (const QString &id : ids) {
        SCOPED_TRACE(qPrintable(id));
        w.pgcMain->setCurrentIndex(0);
        w.dbgList->setCurrentCell(rowOf(w.dbgList, id), 0);
        const QString key = w.CurrentId();
        const QStringList before = stored(key);
        // The administrator must give a post code: a customer without one
        // is refused for that, not for its address.
        if (dm->MainCon()->scalar(s("SELECT ZIPCODE FROM CUST WHERE ID = :I"), {{s("I"), key}}).toString().trimmed().isEmpty()) {
            // The customer is noted and skipped before its edit page is opened, so the next pass
            // starts from the list page with nothing under edit.
            noPostCode << id;
            continue;
        }
        w.pgcMain->setCurrentIndex(1);
        // Typed and taken back: the row is saved as it was shown.
        QLineEdit *phone = w.edit(s("PHONE"));
        phone->setFocus();
        // Moves the cursor to the end without selecting. With the number selected, the "9" would
        // replace it and Backspace would leave the field empty instead of restoring it.
        phone->end(false);
        QTest::keyClicks(phone, s("9"));
        QTest::keyClick(phone, Qt::Key_Backspace);
        // Must hold before the page changes: without an edit under way there would be nothing to
        // save, and the checks below would pass without testing the save.
        ASSERT_TRUE(w.Editing());
        ScopedScriptedPrompter answers;
        w.pgcMain->setCurrentIndex(0);
        // value(0) gives an empty record when there is none, so building the failure text is fine
        // on an empty list too.
        EXPECT_TRUE(answers->records().isEmpty()) << qPrintable(answers->records().value(0).text);
        EXPECT_FALSE(w.Editing());
        // The demo's own customers are stored as the editor writes them
        // (customers added later may hold NULL flags that it writes as false).
        if (id == s("1001")) {
            EXPECT_EQ(stored(key).join(QLatin1Char('|')).toStdString(), before.join(QLatin1Char('|')).toStdString());
        }
    }
    // Keeps the test from passing by skipping. With 20 other customers and 1001, 21 / 2 is 10, so
    // at most 9 may lack a post code.
    EXPECT_LT(noPostCode.size(), ids.size() / 2) << qPrintable(noPostCode.join(QLatin1Char(',')));
}

// What is typed in the find matches itself: "_", "%", "\\" and a quote are
// no wildcards and no quoting, so only the customers holding them are listed.
// The customer, vendor and walk-in finds by company: '_', '%', '\\' and a
// quote match themselves, so only the rows holding them are listed.
TEST_F(MasterForms, TheCustomerVendorAndWalkInFindsListOnlyTheRowsHoldingWhatWasTyped)
{
    const QStringList rows = zarn::test::LikeFindRows();
    for (int i = 0; i < rows.size(); ++i) {
        // A field width of 6 pads on the left, so the first row gets '  9001', the form in which
        // numbers are stored. One parameter set serves the three inserts, although the walk-in
        // statement does not use :F.
        const db::Params p{{s("I"), QStringLiteral("%1").arg(9001 + i, 6)}, {s("C"), rows[i]}, {s("F"), false}};
        con().execute(s("INSERT INTO CUST (ID, COMPANY, INACTIVE) VALUES (:I, :C, :F)"), p);
        con().execute(s("INSERT INTO VEND (ID, COMPANY, INACTIVE) VALUES (:I, :C, :F)"), p);
        con().execute(s("INSERT INTO PSCUST (ID, \"FIRST\", \"LAST\", COMPANY) VALUES (:I, 'Ann', 'Lee', :C)"), p);
    }
    // The windows are opened after the inserts, so the new rows are there from their first load.
    TfrmEditCust cust(*dm, dm->MainCon(), s("ADMIN"));
    TfrmEditVend vend(*dm, dm->MainCon(), s("ADMIN"));
    TfrmConvCust walkIns(dm->MainCon());
    // Borrowed pointers to the controls of the three windows above, which own them and outlive
    // this table. It lets one loop run the same cases through three separate finds.
    const struct {
        const char *find;
        QLineEdit *edit;
        QComboBox *by;
        QPushButton *go;
        QTableWidget *list;
    } finds[] = {{"customers", cust.edtFind, cust.cbFindBy, cust.bbnFind, cust.dbgList},
                 {"vendors", vend.edtFind, vend.cbFindBy, vend.bbnFind, vend.dbgList},
                 {"walk-ins", walkIns.edtFind, walkIns.cbFindBy, walkIns.bbnFind, walkIns.dbgList}};
    for (const auto &f : finds) {
        f.by->setCurrentIndex(1);
        for (const auto &c : zarn::test::kLikeFindCases) {
            f.edit->setText(QString::fromUtf8(c.typed));
            f.go->click();
            QStringList listed = column(f.list, 1);
            for (QString &t : listed)
                t = t.trimmed();
            // Compares the whole list and not just whether the row is in it. A typed "%" or "_"
            // read as a wildcard would list further rows and fail here.
            EXPECT_EQ(listed, QStringList{QString::fromUtf8(c.listed)}) << f.find << ": " << c.typed;
        }
    }
}

TEST_F(MasterForms, ANewCustomersAddressLikeAnExistingOneShowsTheSimilarCustomersWithoutBlocking)
{
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    w.bbnAddClick();
    QLineEdit *addr = w.edit(s("ADDR1"));
    {
        // The list of similar customers is shown (and closed); nothing else is asked.
        ScopedScriptedPrompter answers({s("ok")});
        addr->setText(s("14 Ardmore Rd"));
        // setText clears the modified flag and does not emit editingFinished. The flag is
        // therefore set after the text, and the signal is sent by hand, to act as a user who typed
        // an address and left the field.
        addr->setModified(true);
        emit addr->editingFinished();
        // Zero left means that the one "ok" was used, so the list of similar customers did appear.
        EXPECT_EQ(answers->remaining(), 0);
    }
    {
        // An address like no other must bring up no list, hence the empty script.
        ScopedScriptedPrompter answers;
        addr->setText(s("1 Nowhere Crescent"));
        addr->setModified(true);
        emit addr->editingFinished();
    }
    EXPECT_EQ(addr->text(), s("1 Nowhere Crescent"));
    // Still inserting: the address check neither saved the new row nor dropped it.
    EXPECT_TRUE(w.Inserting());
}

TEST_F(MasterForms, ADoubleClickInTheAreaFieldPicksAnAreaIntoTheEditedCustomer)
{
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    w.show();
    w.dbgList->setCurrentCell(rowOf(w.dbgList, s("7101")), 0);
    w.pgcMain->setCurrentIndex(1);
    // ZIP holds the area, and ZIPCODE is the separate field for the post code.
    QLineEdit *zip = w.edit(s("ZIP"));
    {
        // The scripted answer names the entry to choose in the pick list, so the text must match
        // an area of the demo shop.
        ScopedScriptedPrompter answers({s("pick North Shore")});
        QTest::mouseDClick(zip, Qt::LeftButton);
    }
    EXPECT_EQ(zip->text(), s("North Shore"));
    // A picked value has to count as an edit just as typing does, or going back to the list would
    // not store it.
    EXPECT_TRUE(w.Editing());
    {
        ScopedScriptedPrompter answers;
        w.pgcMain->setCurrentIndex(0);
    }
    EXPECT_EQ(value(s("SELECT ZIP FROM CUST WHERE ID = '  7101'")).toString(), s("North Shore"));
}

TEST_F(MasterForms, ACustomerAnotherUserHoldsIsRefusedWithTheHoldersNameUntilLetGo)
{
    // Locks go by the record number in zrecno and not by the customer number.
    const qint64 recNo = value(s("SELECT zrecno FROM CUST WHERE ID = '  7101'")).toLongLong();
    // A second session is needed, because the lock must be held by someone other than the
    // connection the editor works on.
    const db::ConnectionPtr other = dm->MainCon()->clone();
    other->lockRecord(s("CUST"), recNo);
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    w.show();
    w.dbgList->setCurrentCell(rowOf(w.dbgList, s("7101")), 0);
    // Opening the edit page succeeds although the record is held elsewhere. The lock is asked for
    // at the first change, so the refusal comes with the keystroke below.
    w.pgcMain->setCurrentIndex(1);
    QLineEdit *phone = w.edit(s("PHONE"));
    {
        ScopedScriptedPrompter answers({s("ok")});
        QTest::keyClicks(phone, s("9"));
        ASSERT_EQ(answers->records().size(), 1);
        EXPECT_TRUE(answers->records()[0].text.startsWith(s("Record locked by "))) << qPrintable(answers->records()[0].text);
    }
    // The refused keystroke is not kept either: the field goes back to its empty text and no edit
    // begins.
    EXPECT_EQ(phone->text(), QString());
    EXPECT_FALSE(w.Editing());
    other->unlockRecord(s("CUST"), recNo);
    // The same open page takes the typing once the other session has let go; the window need not
    // be opened again.
    QTest::keyClicks(phone, s("03 555 0101"));
    EXPECT_TRUE(w.Editing());
    // While this editor holds it, the other session cannot.
    EXPECT_THROW(other->lockRecord(s("CUST"), recNo), db::RecordLockedError);
    {
        ScopedScriptedPrompter answers;
        w.pgcMain->setCurrentIndex(0);
    }
    EXPECT_EQ(value(s("SELECT PHONE FROM CUST WHERE ID = '  7101'")).toString(), s("03 555 0101"));
    // The save has also released the editor's lock, so the other session can take the record at
    // once.
    EXPECT_NO_THROW(other->lockRecord(s("CUST"), recNo));
}

TEST_F(MasterForms, WithSeveralEntitiesTheCustomerEditorShowsTheEntityAndOpensOnlyWhenOneIsSetUp)
{
    con().execute(s("UPDATE Sys SET MULTIACCT = TRUE"));
    // The setting is changed in the table after the fixture made its dm, so a new one is created
    // from the same shop for the windows below.
    dm = TdmSys::Create(made.path());
    {
        TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
        ASSERT_TRUE(w.choice(s("ENTITY")));
        EXPECT_GE(w.choice(s("ENTITY"))->count(), 1);
    }
    con().execute(s("DELETE FROM ENTITY"));
    // Written with try and catch because EXPECT_THROW would check the type alone, while the
    // message number and its inserted word matter here. The line after the constructor is reached
    // only if the window opened.
    try {
        TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
        ADD_FAILURE() << "opened without an entity";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6055);
        EXPECT_EQ(e.inserted(), QList<int>{81});
    }
}

TEST_F(MasterForms, AContactAddedOnTheContactsPageIsSavedWithTheCustomerAndNeedsAName)
{
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    w.dbgList->setCurrentCell(rowOf(w.dbgList, s("7101")), 0);
    // Page 3 holds the contacts. The customer chosen in the list stays the current one when the
    // edit page is passed over.
    w.pgcMain->setCurrentIndex(3);
    w.bbnAdd->click();
    // One row after Add means that 7101 had no contacts before, so row 0 below is the new one.
    ASSERT_EQ(w.dbgContacts->rowCount(), 1);
    {
        ScopedScriptedPrompter answers({s("ok")});
        w.pgcMain->setCurrentIndex(0);
        ASSERT_EQ(answers->records().size(), 1);
        EXPECT_EQ(answers->records()[0].text, FormatZarnMessage(6009, {s("\nContact Name.")}));
    }
    // The refusal leaves the user on the contacts page, where the name is missing, and not on the
    // edit page.
    EXPECT_EQ(w.pgcMain->currentIndex(), 3);
    // Column 0 is the contact's name and column 2 the phone. The grid takes ownership of the new
    // items.
    w.dbgContacts->setItem(0, 0, new QTableWidgetItem(s("Mere Tait")));
    w.dbgContacts->setItem(0, 2, new QTableWidgetItem(s("03 555 7788")));
    {
        ScopedScriptedPrompter answers;
        w.pgcMain->setCurrentIndex(0);
    }
    EXPECT_EQ(value(s("SELECT PHONE FROM CONTACT WHERE ID = '  7101' AND CONTACT = 'Mere Tait'")).toString(), s("03 555 7788"));
}

TEST_F(MasterForms, LeavingTheEditPageForTheContactsSavesANewCustomerFirst)
{
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    w.bbnAddClick();
    w.edit(s("COMPANY"))->setText(s("Matai Flooring"));
    w.edit(s("ZIPCODE"))->setText(s("8011"));
    {
        ScopedScriptedPrompter answers;
        // Moves straight from the edit page to the contacts, without passing through the list. A
        // new customer has no stored number until it is saved, so this move has to save it first.
        w.pgcMain->setCurrentIndex(3);
    }
    EXPECT_EQ(w.pgcMain->currentIndex(), 3);
    EXPECT_FALSE(w.Inserting());
    // No number was typed, so this one was given by the save. The field shows it as stored, which
    // the query below depends on.
    const QString id = w.edit(s("ID"))->text();
    EXPECT_EQ(value(s("SELECT COMPANY FROM CUST WHERE ID = '%1'").arg(id)).toString(), s("Matai Flooring"));
}

TEST_F(MasterForms, ACustomersDeliveryAddressesAreListedOnTheShipToPage)
{
    // Takes the lowest customer number that has a delivery address, so the test does not depend on
    // a fixed one. Rows with a NULL or empty number are left out.
    const QString id = value(s("SELECT MIN(ID) FROM SHIPTO WHERE ID IS NOT NULL AND ID <> ''")).toString();
    ASSERT_FALSE(id.isEmpty());
    // The first row by record number is expected at the top of the grid. DESC is a reserved word
    // in SQL, hence the quotes around the column name.
    const QString desc = value(s("SELECT \"DESC\" FROM SHIPTO WHERE ID = '%1' ORDER BY zrecno").arg(id)).toString();
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    w.dbgList->setCurrentCell(rowOf(w.dbgList, id.trimmed()), 0);
    w.pgcMain->setCurrentIndex(2);
    ASSERT_GE(w.dbgShipTo->rowCount(), 1);
    EXPECT_EQ(w.dbgShipTo->item(0, 0)->text(), desc);
}

TEST_F(MasterForms, ADeliveryAddressNeedsItsDescriptionNameAndAddressAndAKnownSuburb)
{
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    w.dbgList->setCurrentCell(rowOf(w.dbgList, s("7101")), 0);
    w.pgcMain->setCurrentIndex(2);
    w.bbnAdd->click();
    ASSERT_EQ(w.dbgShipTo->rowCount(), 1);
    // Add fills in the customer's own company. It is emptied again below so that the first refusal
    // has Company to name.
    EXPECT_EQ(w.dbgShipTo->item(0, 1)->text(), s("Quiet Lane Motel"));
    w.dbgShipTo->item(0, 1)->setText(QString());
    // The cases build on each other in one grid row: what one types stays for the next, so the
    // list of missing fields shrinks from three names to two to one. With the address in, nothing
    // is missing any more, and the unknown suburb gets its own refusal. Changing their order
    // changes the expected texts.
    struct Case {
        int column;
        const char *typed;
        QString refusal;
    } cases[] = {
        {0, "", FormatZarnMessage(6009, {s("\nDescription,\nCompany,\nAddress.")})},
        {0, "Annex", FormatZarnMessage(6009, {s("\nCompany,\nAddress.")})},
        {1, "Quiet Lane Annex", FormatZarnMessage(6009, {s("\nAddress.")})},
        {2, "90 Quiet Lane", QString()},
        {4, "Nowhere Town", FormatZarnMessage(6006, QList<int>{96}, {})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // An empty text leaves the cell alone, so the first case tries the row just as Add left
        // it.
        if (*c.typed)
            w.dbgShipTo->setItem(0, c.column, new QTableWidgetItem(QLatin1String(c.typed)));
        // The address case only fills its cell. Saving here would end the edit before the suburb
        // is tried.
        if (c.refusal.isEmpty())
            continue;
        ScopedScriptedPrompter answers({s("ok")});
        w.pgcMain->setCurrentIndex(0);
        ASSERT_EQ(answers->records().size(), 1);
        EXPECT_EQ(answers->records()[0].text, c.refusal);
        EXPECT_EQ(w.pgcMain->currentIndex(), 2);
    }
    // An empty suburb is accepted, unlike an unknown one, so clearing the cell is enough to save
    // the row.
    w.dbgShipTo->item(0, 4)->setText(QString());
    {
        ScopedScriptedPrompter answers;
        w.pgcMain->setCurrentIndex(0);
    }
    EXPECT_EQ(value(s("SELECT ADDR1 FROM SHIPTO WHERE ID = '  7101' AND \"DESC\" = 'Annex'")).toString(), s("90 Quiet Lane"));
}

TEST_F(MasterForms, ANewLayerWhoseModeWasNeverChosenIsRefusedAlthoughTheChoiceShowsTheFirstMode)
{
    TfrmEditVend w(*dm, dm->MainCon(), s("ADMIN"));
    w.bbnAddClick();
    w.edit(s("COMPANY"))->setText(s("Tui Laying Services"));
    w.edit(s("ZIPCODE"))->setText(s("8011"));
    // Type 1 makes the vendor a contractor, as the CONTRACTOR check at the end confirms. That
    // brings in the further required fields filled here.
    w.cbType->setCurrentIndex(1);
    w.edit(s("DISCIPLINE"))->setText(s("Carpet"));
    w.choice(s("COST_CODE"))->setCurrentIndex(0);
    // The choice displays its first entry although the row holds no mode yet. What is shown is
    // therefore no proof of a value, and the save below has to refuse.
    EXPECT_EQ(w.choice(s("LayerWOMode"))->currentText(), s("Standard Prices"));
    {
        ScopedScriptedPrompter answers({s("ok")});
        w.pgcMain->setCurrentIndex(0);
        ASSERT_EQ(answers->records().size(), 1);
        EXPECT_EQ(answers->records()[0].text, FormatZarnMessage(6009, {s("\nLayers WO Mode.")}));
    }
    w.choice(s("LayerWOMode"))->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt sends for a user's choice, so
    // the test sends it to act as the user.
    emit w.choice(s("LayerWOMode"))->activated(1);
    {
        ScopedScriptedPrompter answers;
        w.pgcMain->setCurrentIndex(0);
    }
    EXPECT_EQ(value(s("SELECT LayerWOMode FROM VEND WHERE COMPANY = 'Tui Laying Services'")).toInt(), 1);
    EXPECT_TRUE(value(s("SELECT CONTRACTOR FROM VEND WHERE COMPANY = 'Tui Laying Services'")).toBool());
}

TEST_F(MasterForms, TheIdleDemoCustomerIsMadeInactiveFromTheListAndActiveAgain)
{
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    w.dbgList->setCurrentCell(rowOf(w.dbgList, s("7101")), 0);
    // The button's text follows the chosen row, so a customer must be current before it means
    // anything.
    EXPECT_EQ(w.bbnInactive->text(), s("Make Inactive"));
    {
        ScopedScriptedPrompter answers({s("yes")});
        w.bbnInactiveClick();
        EXPECT_EQ(answers->records().value(0).number, 8461);
    }
    EXPECT_TRUE(value(s("SELECT InActive FROM CUST WHERE ID = '  7101'")).toBool());
    // The list leaves inactive customers out until cbInactive is ticked, so the row is gone and
    // rowOf gives -1.
    EXPECT_LT(rowOf(w.dbgList, s("7101")), 0);
    w.cbInactive->click();
    // Looked up again and chosen anew, because the list was filled afresh and the earlier row
    // number no longer counts.
    const int row = rowOf(w.dbgList, s("7101"));
    ASSERT_GE(row, 0);
    w.dbgList->setCurrentCell(row, 0);
    EXPECT_EQ(w.bbnInactive->text(), s("Make Active"));
    {
        ScopedScriptedPrompter answers({s("yes")});
        w.bbnInactiveClick();
        // Each direction has its own question: 8461 before making inactive, 8460 before making
        // active.
        EXPECT_EQ(answers->records().value(0).number, 8460);
    }
    EXPECT_FALSE(value(s("SELECT InActive FROM CUST WHERE ID = '  7101'")).toBool());
}

TEST_F(MasterForms, TheVendorEditorRefusesABadBankAccountAsEnteredAndKeepsTheGoodOne)
{
    TfrmEditVend w(*dm, dm->MainCon(), s("ADMIN"));
    EXPECT_EQ(w.windowTitle(), s("Edit Vendors"));
    shoot(w, "edit-vendors-list.png");
    // Contractors are listed on a light grey, suppliers not.
    const QString layer = value(s("SELECT MIN(ID) FROM VEND WHERE CONTRACTOR = TRUE")).toString().trimmed();
    // The layer's number comes from the data, trimmed to match the list. Asserting that it is
    // listed keeps item() below from being asked for row -1.
    ASSERT_GE(rowOf(w.dbgList, layer), 0);
    EXPECT_EQ(w.dbgList->item(rowOf(w.dbgList, layer), 1)->background().color(), QColor(237, 239, 239));
    EXPECT_NE(w.dbgList->item(rowOf(w.dbgList, s("7202")), 1)->background().color(), QColor(237, 239, 239));
    w.dbgList->setCurrentCell(rowOf(w.dbgList, s("7202")), 0);
    w.pgcMain->setCurrentIndex(1);
    EXPECT_EQ(w.windowTitle(), s("Edit Vendor : 7202 - Harbour Underlay Direct"));
    QLineEdit *eft = w.edit(s("EFTACCT"));
    EXPECT_EQ(eft->text(), s("01-0001-0000010-000"));
    // Differs from the stored account in a single digit, the last of its third group, so the
    // account number itself is checked and not just its layout.
    eft->setText(s("01-0001-0000011-000"));
    eft->setModified(true);
    {
        ScopedScriptedPrompter answers({s("ok")});
        emit eft->editingFinished();
        ASSERT_EQ(answers->records().size(), 1);
        EXPECT_EQ(answers->records()[0].text, s("Account Number is not valid."));
    }
    // The field goes back to the account it held before. The bad number never reaches the save.
    EXPECT_EQ(eft->text(), s("01-0001-0000010-000"));
    w.pgcMain->setCurrentIndex(3);
    shoot(w, "edit-vendors-banking.png");
    // Ctrl+Backspace empties the account, which is then kept empty.
    QTest::keyClick(eft, Qt::Key_Backspace, Qt::ControlModifier);
    // The dashes between the groups may stay in the field when it is emptied, so they are taken
    // out before asking whether anything is left.
    EXPECT_TRUE(QString(eft->text()).remove(QLatin1Char('-')).trimmed().isEmpty());
    {
        ScopedScriptedPrompter answers;
        w.pgcMain->setCurrentIndex(0);
    }
    // The emptied account is stored as NULL, not as a row of dashes or an empty text.
    EXPECT_TRUE(value(s("SELECT EFTACCT FROM VEND WHERE ID = '  7202'")).isNull());
    w.dbgList->setCurrentCell(rowOf(w.dbgList, s("7202")), 0);
    w.pgcMain->setCurrentIndex(2);
    shoot(w, "edit-vendors-other.png");
}

TEST_F(MasterForms, TheWalkInWindowListsTheDemoWalkInsAndConvertsTheChosenOne)
{
    TfrmConvCust w(dm->MainCon());
    EXPECT_EQ(column(w.dbgList, 1), (QStringList{s("Petrie"), s("Cash Sale Counter")}));
    shoot(w, "convert-walk-ins.png");
    w.dbgList->setCurrentCell(1, 0);
    {
        // Two answers: "yes" to the question and "ok" to the message that follows the conversion.
        ScopedScriptedPrompter answers({s("yes"), s("ok")});
        w.bbnConvertClick();
    }
    EXPECT_EQ(column(w.dbgList, 1), QStringList{s("Petrie")});
    // This walk-in brings no contact with it, but it does get its one balance row. MasterRulesTest
    // shows that the contact depends on a surname.
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM CONTACT WHERE ID = '  7002'")).toInt(), 0);
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM CustBal WHERE CUSTID = '  7002'")).toInt(), 1);
}

TEST_F(MasterForms, TheBulkCustomerToolListsTheIdleDemoCustomer)
{
    TfrmBulkCustInactive w(dm->MainCon());
    w.bbnGetClick();
    // The click starts the run, and the results are read only after the wait, up to 60000
    // milliseconds, reports its end. Reading earlier could find an unfinished grid.
    ASSERT_TRUE(w.WaitForRun(60000));
    QStringList ids;
    for (int r = 0; r < w.dbgResult->rowCount(); ++r)
        ids << w.dbgResult->item(r, 0)->text();
    // The result grid shows numbers as stored, with their blanks, unlike the trimmed lists of the
    // editors.
    EXPECT_TRUE(ids.contains(s("  7101")));
    shoot(w, "bulk-customer-inactive.png");
    TfrmBulkVendInactive v(dm->MainCon());
    v.bbnGetClick();
    ASSERT_TRUE(v.WaitForRun(60000));
    // The list is used again for the vendors and must not keep customer numbers.
    ids.clear();
    for (int r = 0; r < v.dbgResult->rowCount(); ++r)
        ids << v.dbgResult->item(r, 0)->text();
    EXPECT_TRUE(ids.contains(s("  7201")));
    EXPECT_FALSE(ids.contains(s("  7202")));
    shoot(v, "bulk-vendor-inactive.png");
}

// The picture of one list cell as the grid paints it.
QImage cellImage(QTableWidget *grid, int row, int column)
{
    // The cell is scrolled into view first, because the rectangle below is in viewport coordinates
    // and a cell outside the viewport has nothing to grab. Handling the events lets the scroll
    // take effect.
    grid->scrollToItem(grid->item(row, column));
    QCoreApplication::processEvents();
    return grid->viewport()->grab(grid->visualItemRect(grid->item(row, column))).toImage();
}

TEST_F(MasterForms, TheNotesSwitchShowsOneMemoAtATimeAndEachKeepsItsOwnText)
{
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    w.dbgList->setCurrentCell(rowOf(w.dbgList, s("7101")), 0);
    w.pgcMain->setCurrentIndex(1);
    // These controls are found by object name, so renaming one in the window breaks the test even
    // if everything still works.
    auto *pgcEdit = w.findChild<QTabWidget *>(s("pgcEdit"));
    ASSERT_NE(pgcEdit, nullptr);
    auto *custNotes = w.findChild<QPlainTextEdit *>(s("dbeNOTES"));
    auto *appro = w.findChild<QPlainTextEdit *>(s("dbeAPPRONOTES"));
    ASSERT_TRUE(custNotes && appro);
    // The notes are on the last tab of the edit page, found by count so that a tab added before it
    // does not matter.
    pgcEdit->setCurrentIndex(pgcEdit->count() - 1);
    // isVisible is true only when the parents are shown too, so the window must be shown before
    // the checks on the memos.
    w.show();
    EXPECT_TRUE(w.rbCustNotes->isChecked());
    EXPECT_EQ(w.stkNotes->currentWidget(), custNotes);
    EXPECT_TRUE(custNotes->isVisible());
    EXPECT_FALSE(appro->isVisible());
    custNotes->setPlainText(s("Gate code 4411"));
    w.rbApproNotes->click();
    EXPECT_EQ(w.stkNotes->currentWidget(), appro);
    EXPECT_TRUE(appro->isVisible());
    EXPECT_FALSE(custNotes->isVisible());
    appro->setPlainText(s("Samples out on approval"));
    shoot(w, "edit-customers-notes.png");
    // Coming back to the page shows the customer's notes again.
    pgcEdit->setCurrentIndex(0);
    // Leaving the tab and returning resets the switch to the customer's notes. The text typed into
    // the approval memo must survive this, which the stored values below confirm.
    pgcEdit->setCurrentIndex(pgcEdit->count() - 1);
    EXPECT_TRUE(w.rbCustNotes->isChecked());
    EXPECT_EQ(w.stkNotes->currentWidget(), custNotes);
    {
        ScopedScriptedPrompter answers;
        w.pgcMain->setCurrentIndex(0);
    }
    EXPECT_EQ(value(s("SELECT NOTES FROM CUST WHERE ID = '  7101'")).toString(), s("Gate code 4411"));
    EXPECT_EQ(value(s("SELECT APPRONOTES FROM CUST WHERE ID = '  7101'")).toString(), s("Samples out on approval"));
}

TEST_F(MasterForms, TheBookingColourIsChosenInTheColourDialogShownInItsBoxAndStoredAsAColourNumber)
{
    TfrmEditVend w(*dm, dm->MainCon(), s("ADMIN"));
    w.show();
    w.dbgList->setCurrentCell(rowOf(w.dbgList, s("7202")), 0);
    w.pgcMain->setCurrentIndex(2);
    QLineEdit *colour = w.edit(s("COLOR"));
    ASSERT_NE(colour, nullptr);
    // The box cannot be typed into, so the colour changes only through the double click.
    EXPECT_TRUE(colour->isReadOnly());
    // The box shows its colour as its background, so the palette is where the test reads it.
    const QColor stored = colour->palette().color(QPalette::Base);
    // No chosen colour stands for a dialog that was cancelled. That case comes first, because it
    // must leave both the colour and the editing state as they were, and after a real choice this
    // could no longer be seen.
    struct Case {
        std::optional<QColor> chosen;
        QColor shown;
        bool editing;
    } cases[] = {
        {std::nullopt, stored, false},
        {QColor(10, 20, 30), QColor(10, 20, 30), true},
    };
    for (const Case &c : cases) {
        QColor offered;
        // Takes the place of the colour dialog: it notes the colour it is offered and answers with
        // the one from the case.
        w.ChooseColour = [&](const QColor &current) {
            offered = current;
            return c.chosen;
        };
        QTest::mouseDClick(colour, Qt::LeftButton);
        EXPECT_EQ(offered, stored) << "the dialog starts on the current colour";
        EXPECT_EQ(colour->palette().color(QPalette::Base), c.shown);
        EXPECT_EQ(w.Editing(), c.editing);
    }
    shoot(w, "edit-vendors-colour.png");
    {
        ScopedScriptedPrompter answers;
        w.pgcMain->setCurrentIndex(0);
    }
    // Red is in the lowest byte, then green, then blue: 10 + 5120 + 1966080 = 1971210. Swapping
    // red and blue would give another number, which is why the three parts differ.
    EXPECT_EQ(value(s("SELECT COLOR FROM VEND WHERE ID = '  7202'")).toLongLong(), 10 + 20 * 256 + 30 * 65536);
    w.dbgList->setCurrentCell(rowOf(w.dbgList, s("7202")), 0);
    EXPECT_EQ(colour->palette().color(QPalette::Base), QColor(10, 20, 30));
    // A new vendor starts white.
    w.bbnAddClick();
    EXPECT_EQ(colour->palette().color(QPalette::Base), QColor(255, 255, 255));
    // White in the same number form is 0xFFFFFF, or 16777215. It is in the new row itself and not
    // just on the screen.
    EXPECT_EQ(w.EditedRow().value(s("COLOR")).toLongLong(), 0xFFFFFF);
}

TEST_F(MasterForms, ADeliveryAddressesSuburbStateAndAreaArePickedInItsGrid)
{
    const QString suburb = value(s("SELECT MIN(SUBURB) FROM Suburb")).toString();
    const QString state = value(s("SELECT MIN(STATE) FROM State")).toString();
    const QString area = value(s("SELECT MIN(ZIP) FROM Area")).toString();
    ASSERT_FALSE(suburb.isEmpty() || state.isEmpty() || area.isEmpty());
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    w.show();
    w.dbgList->setCurrentCell(rowOf(w.dbgList, s("7101")), 0);
    w.pgcMain->setCurrentIndex(2);
    w.bbnAdd->click();
    // The description and the address are required for the save further down; Add has already
    // filled in the company.
    w.dbgShipTo->setItem(0, 0, new QTableWidgetItem(s("Annex")));
    w.dbgShipTo->setItem(0, 2, new QTableWidgetItem(s("90 Quiet Lane")));
    const struct {
        int column;
        QString value;
    } cases[] = {{4, suburb}, {5, state}, {6, area}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        // A fresh script for each cell, so that an answer left over from one pick cannot serve the
        // next.
        ScopedScriptedPrompter answers({s("pick ") + c.value.trimmed()});
        emit w.dbgShipTo->cellDoubleClicked(0, c.column);
        EXPECT_EQ(answers->remaining(), 0);
        ASSERT_NE(w.dbgShipTo->item(0, c.column), nullptr);
        EXPECT_EQ(w.dbgShipTo->item(0, c.column)->text().trimmed(), c.value.trimmed());
    }
    {
        ScopedScriptedPrompter answers;
        w.pgcMain->setCurrentIndex(0);
    }
    // Pick is on while the grid holds the focus on one of those cells, and
    // picks into it.
    w.activateWindow();
    // A widget gets the keyboard focus only in an active window, and Pick depends on the focus, so
    // the test waits for the window to become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.dbgShipTo->setFocus();
    w.dbgShipTo->setCurrentCell(0, 2);
    EXPECT_FALSE(w.bbnPick->isEnabled());
    w.dbgShipTo->setCurrentCell(0, 4);
    EXPECT_TRUE(w.bbnPick->isEnabled());
    w.dbgShipTo->item(0, 4)->setText(QString());
    {
        ScopedScriptedPrompter answers({s("pick ") + suburb.trimmed()});
        w.bbnPick->click();
        EXPECT_EQ(answers->remaining(), 0);
    }
    EXPECT_EQ(w.dbgShipTo->item(0, 4)->text().trimmed(), suburb.trimmed());
    const QString where = s(" FROM SHIPTO WHERE ID = '  7101' AND \"DESC\" = 'Annex'");
    // The suburb is stored in CITY and the area in ZIP, so the column names differ from the names
    // of the lists they are picked from.
    EXPECT_EQ(value(s("SELECT CITY") + where).toString().trimmed(), suburb.trimmed());
    EXPECT_EQ(value(s("SELECT STATE") + where).toString().trimmed(), state.trimmed());
    EXPECT_EQ(value(s("SELECT ZIP") + where).toString().trimmed(), area.trimmed());
}

TEST_F(MasterForms, TheInactiveColumnsOfBothListsPaintATickAndHoldNoText)
{
    con().execute(s("UPDATE CUST SET InActive = TRUE WHERE ID = '  7101'"));
    con().execute(s("UPDATE VEND SET InActive = TRUE WHERE ID = '  7202'"));
    TfrmEditCust cust(*dm, dm->MainCon(), s("ADMIN"));
    TfrmEditVend vend(*dm, dm->MainCon(), s("ADMIN"));
    const struct {
        // Both editors share this base class, so one loop can check the two lists.
        TfrmMasterEdit *w;
        QString inactive;
    } cases[] = {{&cust, s("7101")}, {&vend, s("7202")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inactive.toStdString());
        c.w->resize(645, 360);
        c.w->show();
        c.w->cbInactive->click();
        QTableWidget *grid = c.w->dbgList;
        const int last = grid->columnCount() - 1;
        const int on = rowOf(grid, c.inactive);
        ASSERT_GE(on, 0);
        int off = -1;
        // Stops at the first active row, which serves as the picture to compare with.
        for (int r = 0; r < grid->rowCount() && off < 0; ++r)
            if (!grid->item(r, last)->data(Qt::UserRole).toBool())
                off = r;
        ASSERT_GE(off, 0);
        EXPECT_TRUE(grid->item(on, last)->text().isEmpty());
        // The flag is kept in the item's user data and the text stays empty, so code that reads
        // this column's text learns nothing from it.
        EXPECT_TRUE(grid->item(on, last)->data(Qt::UserRole).toBool());
        // Neither row is selected, so only the tick can tell the two apart.
        grid->clearSelection();
        EXPECT_NE(cellImage(grid, on, last), cellImage(grid, off, last));
    }
    shoot(cust, "edit-customers-ticks.png");
}

// Records the text of every please-wait box as it shows.
class WaitBoxWatch : public QObject {
public:
    // Installed on the application object, the filter sees the events of the objects in its
    // thread, so the box need not exist yet. The destructor takes it off again.
    WaitBoxWatch() { qApp->installEventFilter(this); }
    ~WaitBoxWatch() override { qApp->removeEventFilter(this); }
    QStringList shown;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Only a Show event is looked at, and the cast gives null for anything but the please-wait
        // box. The text is read at that moment, so it must be set before the box is shown.
        auto *box = e->type() == QEvent::Show ? qobject_cast<TfrmPlsWait *>(o) : nullptr;
        if (box)
            shown << box->lblStatus->text();
        // False lets each event go on to its receiver; true would swallow it.
        return false;
    }
};

TEST_F(MasterForms, ThePleaseWaitBoxShowsWhileACustomersDeleteChecksRunAndNotWhenTheDeleteIsDeclined)
{
    TfrmEditCust w(*dm, dm->MainCon(), s("ADMIN"));
    w.bbnAddClick();
    w.edit(s("COMPANY"))->setText(s("Kauri Joinery"));
    w.edit(s("ZIPCODE"))->setText(s("8011"));
    w.choice(s("TERMS"))->setCurrentIndex(0);
    w.edit(s("ID"))->setText(s("kj1"));
    {
        ScopedScriptedPrompter answers;
        w.pgcMain->setCurrentIndex(0);
    }
    const QString waitText = FormatZarnMessage(5014, QList<int>{27}, QVariantList{});
    // The order matters: KJ1 is first declined and must still be there to be deleted in the third
    // case. In between, 7101 is confirmed but refused by the checks, so its second answer closes
    // that message.
    const struct {
        const char *id;
        QStringList answers;
        QStringList boxes;
        bool kept;
    } cases[] = {
        {"   KJ1", {s("no")}, {}, true},
        {"  7101", {s("yes"), s("ok")}, {waitText}, true},
        {"   KJ1", {s("yes")}, {waitText}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const int row = rowOf(w.dbgList, QLatin1String(c.id).trimmed());
        ASSERT_GE(row, 0);
        w.dbgList->setCurrentCell(row, 0);
        // Made anew in each pass and before the click, so it holds just the boxes of this one
        // delete.
        WaitBoxWatch watch;
        {
            ScopedScriptedPrompter answers(c.answers);
            w.bbnDelete->click();
            EXPECT_EQ(answers->remaining(), 0);
            // Two answers mean that a refusal follows the question, so record 1 must be message
            // 6047.
            if (c.answers.size() == 2) {
                EXPECT_EQ(answers->records().value(1).number, 6047);
            }
        }
        EXPECT_EQ(watch.shown, c.boxes);
        EXPECT_EQ(PleaseWaitBox(), nullptr) << "the box ends with the checks";
        EXPECT_EQ(value(s("SELECT COUNT(*) FROM CUST WHERE ID = '%1'").arg(QLatin1String(c.id))).toInt(), c.kept ? 1 : 0);
    }
}

} // namespace masterformstest
