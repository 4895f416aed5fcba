// The customer edit dialog and the contact, lead and ship-to dialogs.

#include "zarn/cm/AddressPickList.h"
#include "zarn/cm/ContactDialogs.h"
#include "zarn/cm/CustMod.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// The fixture gives each test a fresh dataset and connection. A test usually opens a table,
// appends a record and builds the dialog on that table, then works either side: it sets fields and
// looks at the widgets, or clicks widgets and looks at the fields. Rules show up in two ways, as
// an EZarnException thrown from setValue or as a numbered message that a scripted prompter answers
// and records. Tests end by cancelling the pending record where nothing is meant to be saved.
class Dialogs : public ::testing::Test {
protected:
    Dialogs() : dm(TdmSys::Create(made.path())), con(dm->MainCon()) {}
    // The current user is set through a free function and not held by the fixture, so it is reset
    // here to keep one test's rights from reaching the next.
    ~Dialogs() override { SetCurrentModuleUser({}); }

    // A user who holds common right `right`.
    void userWithRight(int right)
    {
        con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL) VALUES ('POSTIE', '5')"));
        // The right is reached through a group: POSTIE belongs to group 77, and the LISTS row
        // below grants the menu number to that same group. The two group numbers must agree.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('POSTIE', 77)"));
        con->execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('QX', :M, 77)"),
                     {{QStringLiteral("M"), right}});
        // The name and level repeat those of the NAMES row inserted above.
        SetCurrentModuleUser({QStringLiteral("POSTIE"), QString(), QString(), QLatin1Char('5')});
    }

    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST_F(Dialogs, RequiredValuesAreListedInOrderWithPostCodeLastForRight59)
{
    userWithRight(59);
    db::Table cust(con, QStringLiteral("CUST"));
    cust.open();
    cust.append();
    // ID and COMPANY are filled so that they stay off the list of missing values.
    cust.fieldByName(QStringLiteral("ID")).setValue(QStringLiteral("   950"));
    cust.fieldByName(QStringLiteral("COMPANY")).setValue(QStringLiteral("Harbour"));
    cm::TfrmCustMod form(cust, QStringLiteral("New Customer."), true);
    // Missing terms and post code do not disable OK; they are reported only on accepting. An empty
    // company does disable it, as the end of this test shows.
    EXPECT_TRUE(form.okButton()->isEnabled());
    // These numbers appear in the message below as Terms and Post Code, in that order.
    EXPECT_EQ(form.MissingValues(), (QList<int>{67, 571}));
    // The prompter must be in place before accept(), which raises the message and needs an answer.
    ui::ScopedScriptedPrompter answers({QStringLiteral("ok")});
    form.accept();
    ASSERT_EQ(answers->records().size(), 1u);
    EXPECT_EQ(answers->records().front().number, 6009);
    EXPECT_EQ(answers->records().front().text,
              FormatZarnMessage(6009, {QStringLiteral("\rTerms,\rPost Code.")}));
    EXPECT_EQ(cust.state(), db::DataSetState::Insert); // still open, nothing posted
    EXPECT_FALSE(con->scalar(QStringLiteral("SELECT 1 FROM CUST WHERE ID = '   950'")).isValid());
    form.edit(QStringLiteral("COMPANY"))->clear();
    EXPECT_FALSE(form.okButton()->isEnabled());
}

TEST_F(Dialogs, APersonShowsLastNameABusinessCompany)
{
    db::Table cust(con, QStringLiteral("CUST"));
    cust.open();
    cust.append();
    // Set before the form is built, so that the form starts out showing a person.
    cust.fieldByName(QStringLiteral("BUSRES")).setValue(false);
    cm::TfrmCustMod form(cust, QStringLiteral("New Customer."), true);
    EXPECT_TRUE(form.edit(QStringLiteral("FIRSTNAME"))->isEnabled());
    // click() acts as a user would and emits clicked, which setChecked() does not.
    form.check(QStringLiteral("BUSRES"))->click();
    EXPECT_FALSE(form.edit(QStringLiteral("FIRSTNAME"))->isEnabled());
    EXPECT_FALSE(form.edit(QStringLiteral("TITLE"))->isEnabled());
    cust.cancel();
}

TEST_F(Dialogs, UntickingOnAccountAsksAndCancelKeepsItTicked)
{
    db::Table cust(con, QStringLiteral("CUST"));
    cust.open();
    cust.append();
    cust.fieldByName(QStringLiteral("ONACCOUNT")).setValue(true);
    cm::TfrmCustMod form(cust, QStringLiteral("New Customer."), true);
    // One answer for each click below: the first is refused with cancel, the second goes through
    // with ok.
    ui::ScopedScriptedPrompter answers({QStringLiteral("cancel"), QStringLiteral("ok")});
    form.check(QStringLiteral("ONACCOUNT"))->click();
    ASSERT_EQ(answers->records().size(), 1u);
    EXPECT_EQ(answers->records().front().number, 5224);
    // Cancelling has to restore both the tick and the field behind it, so both are checked.
    EXPECT_TRUE(form.check(QStringLiteral("ONACCOUNT"))->isChecked());
    EXPECT_TRUE(cust.fieldByName(QStringLiteral("ONACCOUNT")).asBoolean());
    form.check(QStringLiteral("ONACCOUNT"))->click();
    EXPECT_FALSE(cust.fieldByName(QStringLiteral("ONACCOUNT")).asBoolean());
    cust.cancel();
}

TEST_F(Dialogs, AContactNameIsUniquePerOwner)
{
    // The same number is used once as a customer and once as a prospect, to show that the two
    // kinds of owner are kept apart.
    con->execute(QStringLiteral("INSERT INTO CONTACT (ID, CONTACT) VALUES ('   960', 'Pat')"));
    con->execute(QStringLiteral("INSERT INTO CONTACT (ProspectID, CONTACT) VALUES ('   960', 'Lee')"));
    struct Case {
        const char *column, *owner, *name;
        int refused;
    };
    // The last value is the expected message number, with 0 for a name that is accepted.
    const Case cases[] = {
        {"ID", "   960", "Pat", 6004},       // same customer
        {"ID", "   961", "Pat", 0},          // another customer
        {"ProspectID", "   960", "Pat", 0},  // the prospect of the same number
        {"ProspectID", "   960", "Lee", 6004},
    };
    for (const Case &c : cases) {
        db::Table t(con, QStringLiteral("CONTACT"));
        t.open();
        t.append();
        // The owner goes in before the name, because the name is checked against that owner's
        // contacts at the moment it is set.
        t.fieldByName(QLatin1String(c.column)).setValue(QLatin1String(c.owner));
        cm::TfrmContactMod form(t, QStringLiteral("New Contact"));
        int refused = 0;
        try {
            t.fieldByName(QStringLiteral("CONTACT")).setValue(QLatin1String(c.name));
        } catch (const EZarnException &e) {
            refused = e.number();
            EXPECT_EQ(e.inserted(), QList<int>{101});
        }
        EXPECT_EQ(refused, c.refused) << c.column << c.owner << c.name;
        // Dropping the record keeps every case measured against the two inserted contacts alone.
        t.cancel();
    }
    // Saving an existing contact under its own name is no clash.
    db::Table t(con, QStringLiteral("CONTACT"));
    t.open();
    ASSERT_TRUE(t.locate(QStringLiteral("CONTACT"), {QStringLiteral("Pat")}));
    // The record being edited already holds this name in the table, so the check has to leave the
    // record itself out.
    t.edit();
    cm::TfrmContactMod form(t, QStringLiteral("Edit Contact"));
    EXPECT_NO_THROW(t.fieldByName(QStringLiteral("CONTACT")).setValue(QStringLiteral("Pat")));
    t.cancel();
}

TEST_F(Dialogs, ALeadFromTVToNewspaperClearsWhatNewspaperHides)
{
    con->execute(QStringLiteral("INSERT INTO LEADSRCE (LEAD, LEADCODE, LEADDESC) VALUES ('TV1', '1', 'Breakfast TV')"));
    con->execute(QStringLiteral("INSERT INTO CHANNEL (CHANNEL) VALUES ('Ch 3')"));
    db::Table t(con, QStringLiteral("CUSTLEAD"));
    t.open();
    t.append();
    t.fieldByName(QStringLiteral("ID")).setValue(QStringLiteral("   970"));
    cm::TfrmLeadMod form(t, QStringLiteral("New Lead"));
    EXPECT_FALSE(form.okButton()->isEnabled()); // no type chosen yet
    EXPECT_TRUE(form.infoGroup()->isHidden());
    form.ChooseSourceType(0);
    // Fills every detail that a television lead can show, so that the change of type has something
    // to clear.
    for (const auto &[f, v] : {std::pair{"LEADCODE", "TV1"}, {"DAY", "Monday"}, {"TIME", "7:00"}, {"AMPM", "PM"}, {"CHANNEL", "Ch 3"}})
        t.fieldByName(QLatin1String(f)).setValue(QLatin1String(v));
    form.ChooseSourceType(2); // Newspaper
    EXPECT_EQ(t.fieldByName(QStringLiteral("SOURCECODE")).asString(), QStringLiteral("Newspaper"));
    // DAY is absent from this list because Newspaper keeps it: Monday survives the change while
    // the other four are emptied.
    for (const char *f : {"LEADCODE", "TIME", "AMPM", "CHANNEL"})
        EXPECT_TRUE(t.fieldByName(QLatin1String(f)).asString().isEmpty()) << f;
    EXPECT_EQ(t.fieldByName(QStringLiteral("DAY")).asString(), QStringLiteral("Monday"));
    EXPECT_TRUE(form.row(QStringLiteral("TIME"))->isHidden());
    EXPECT_TRUE(form.okButton()->isEnabled());
    form.ChooseSourceType(4); // Yellow Pages
    EXPECT_EQ(t.fieldByName(QStringLiteral("SOURCECODE")).asString(), QStringLiteral("Yellow Pg"));
    EXPECT_TRUE(form.infoGroup()->isHidden());
    // Yellow Pages hides the whole group, so the day that Newspaper had kept is cleared too.
    EXPECT_TRUE(t.fieldByName(QStringLiteral("DAY")).asString().isEmpty());
    t.cancel();
}

TEST_F(Dialogs, AShipToNeedsDescriptionAndAddressAndAKnownSuburb)
{
    db::Table caller(con, QStringLiteral("SHIPTO"));
    caller.open();
    ui::ScopedScriptedPrompter answers({QStringLiteral("ok")});
    db::Table t(con, QStringLiteral("SHIPTO"));
    t.open();
    t.append();
    t.fieldByName(QStringLiteral("ID")).setValue(QStringLiteral("   980"));
    cm::TfrmShipToMod form(t, QStringLiteral("New Address"));
    // An unknown suburb is refused as soon as the field is set, without waiting for the dialog to
    // be accepted.
    EXPECT_THROW(t.fieldByName(QStringLiteral("CITY")).setValue(QStringLiteral("Atlantis")), EZarnException);
    // An empty suburb is allowed, so the lookup applies only to a value that is given.
    EXPECT_NO_THROW(t.fieldByName(QStringLiteral("CITY")).setValue(QString()));
    form.accept();
    // Only accept() prompted; the suburb's refusal was thrown and left no record here.
    ASSERT_EQ(answers->records().size(), 1u);
    EXPECT_EQ(answers->records().front().text, FormatZarnMessage(6009, {QStringLiteral("\rDescription,\rAddress.")}));
    t.cancel();
}

// Shows `dialog`, then for each address field: the Pick List button is off
// until the edit has the focus, picks a known value into the field, and is
// off again once the focus moves to the first address line.
void expectAddressPicks(QDialog &dialog, db::DataSet &ds, cm::TAddressPickList &pickList,
                        const std::function<ui::DBEdit *(const QString &)> &edit)
{
    // The window must be shown and active before a child can really hold the focus, on which the
    // button's state depends.
    dialog.show();
    dialog.activateWindow();
    QPushButton *pick = pickList.button();
    EXPECT_EQ(pick->text(), LoadZarnResString(2002));
    edit(QStringLiteral("ADDR1"))->setFocus();
    // Lets pending window and focus events be handled before the state is read.
    QCoreApplication::processEvents();
    // The skip returns from this helper only, so the caller still runs on and cancels its record.
    if (!edit(QStringLiteral("ADDR1"))->hasFocus())
        GTEST_SKIP() << "no focus on this platform";
    EXPECT_FALSE(pick->isEnabled());
    if (qEnvironmentVariableIsSet("ZARN_SHOT_DIR"))
        dialog.grab().save(qEnvironmentVariable("ZARN_SHOT_DIR") + QLatin1Char('/') + dialog.objectName() + QStringLiteral(".png"));
    // Each value must exist in the lookup table for its field; the calling test inserts them. The
    // ZIP column takes a city name here.
    const std::pair<const char *, const char *> cases[] = {
        {"CITY", "Northcote"}, {"ZIP", "Auckland"}, {"STATE", "AKL"}};
    for (const auto &[field, value] : cases) {
        // Back from the previous pick's own window.
        dialog.activateWindow();
        QCoreApplication::processEvents();
        edit(QLatin1String(field))->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(pick->isEnabled()) << field;
        // A new prompter for each field holds exactly one answer, which picks the expected value
        // by its text.
        ui::ScopedScriptedPrompter answers({QStringLiteral("pick ") + QLatin1String(value)});
        // A click made from code does not move the focus, so the edit is still the focused one
        // when the button acts.
        pick->click();
        // The pick has to reach the record as well as the edit that displays it.
        EXPECT_EQ(ds.fieldByName(QLatin1String(field)).asString(), QLatin1String(value)) << field;
        EXPECT_EQ(edit(QLatin1String(field))->text(), QLatin1String(value)) << field;
        edit(QStringLiteral("ADDR1"))->setFocus();
        QCoreApplication::processEvents();
        EXPECT_FALSE(pick->isEnabled()) << field;
    }
}

TEST_F(Dialogs, PickListIsOnlyForTheFocusedSuburbCityOrStateAndWritesThePickedValue)
{
    con->execute(QStringLiteral("INSERT INTO SUBURB (SUBURB) VALUES ('Northcote')"));
    // A second suburb means the pick has to select by value and not just take the only row.
    con->execute(QStringLiteral("INSERT INTO SUBURB (SUBURB) VALUES ('Takapuna')"));
    con->execute(QStringLiteral("INSERT INTO AREA (ZIP) VALUES ('Auckland')"));
    con->execute(QStringLiteral("INSERT INTO STATE (STATE) VALUES ('AKL')"));
    {
        // The inner block destroys the customer dialog and its table before the ship-to dialog is
        // shown and needs the focus.
        db::Table cust(con, QStringLiteral("CUST"));
        cust.open();
        cust.append();
        cust.fieldByName(QStringLiteral("ID")).setValue(QStringLiteral("   951"));
        cm::TfrmCustMod form(cust, QStringLiteral("New Customer."), true);
        // Stops the test here if there is no pick list, since the pointer is dereferenced next.
        ASSERT_NE(form.pickList(), nullptr);
        expectAddressPicks(form, cust, *form.pickList(), [&](const QString &f) { return form.edit(f); });
        cust.cancel();
    }
    db::Table t(con, QStringLiteral("SHIPTO"));
    t.open();
    t.append();
    t.fieldByName(QStringLiteral("ID")).setValue(QStringLiteral("   951"));
    cm::TfrmShipToMod form(t, QStringLiteral("New Address"));
    ASSERT_NE(form.pickList(), nullptr);
    expectAddressPicks(form, t, *form.pickList(), [&](const QString &f) { return form.edit(f); });
    t.cancel();
}

} // namespace
