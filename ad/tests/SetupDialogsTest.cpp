// The detail dialogs of item classes, cheque accounts, purchase-order extras
// and account presets, worked from their editors' Add and Edit as a user
// would: what each dialog shows, what its picks offer and what it stores.

#include "ADFixture.h"

#include "zarn/test/Artifacts.h"

#include "zarn/ad/SetupDialogs.h"
#include "zarn/ad/SetupEditor.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zarn;
using namespace zarn::ad;
using zarn::ui::ScopedScriptedPrompter;

namespace setupdialogstest {

// Reads the literal as Latin-1, one character per byte, so literals passed here should stay plain
// ASCII; a UTF-8 accent would turn into two characters.
QString s(const char *t) { return QLatin1String(t); }

// Each test opens an editor through open() and then works in one of two ways. Either it runs the
// editor's Add under a scripted prompter, whose steps fill the dialog and answer its messages, or
// it puts the editor's table in edit or append state and builds the dialog on it directly, to look
// at the widgets. Results are then read back with SQL rather than from the dialog.
class SetupEditorDialogs : public adtest::ADFixture {
protected:
    SetupEditorDialogs() : ADFixture(test::ShopDataset::Kind::Shop) {}
    std::unique_ptr<TfrmSetupEditor> open(const char *form)
    {
        const TSetupMember *m = FindSetupMember(QLatin1String(form));
        EXPECT_NE(m, nullptr) << form;
        auto ed = std::make_unique<TfrmSetupEditor>(*m, dm->MainCon());
        // The returned unique_ptr owns the editor. With delete-on-close left on, closing the
        // window would also delete it and the pointer would free it a second time.
        ed->setAttribute(Qt::WA_DeleteOnClose, false);
        ed->show();
        return ed;
    }
    QVariant scalar(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p); }
    // Turns each recorded error into "NUMBER TEXT" and drops the other kinds of message. Tests
    // match a prefix such as "6009 " with its blank, so a longer number that starts with the same
    // digits does not pass.
    static QStringList errors(const ScopedScriptedPrompter &script)
    {
        QStringList out;
        for (const auto &r : script->records())
            if (r.kind == ui::MessageKind::Error)
                out << QString::number(r.number) + QLatin1Char(' ') + r.text;
        return out;
    }
};

TEST_F(SetupEditorDialogs, AnItemClassDialogGathersTheClassAndRrpGapsInOneListAndStoresTheChosenKind)
{
    // The class must be absent beforehand, because the test adds it and later reads it back by
    // this key.
    con().execute(s("DELETE FROM ITEMCLASS WHERE CLASS = 'ZQY'"));
    auto ed = open("TfrmEditItemClass");
    {
        // No description and an RRP addition of nothing: one list of three.
        ScopedScriptedPrompter script({"focus edCLASS", "type ZQY", "do ckbUseRRP", "do btnOK", "ok", "focus edCLASSDESC",
                                       "type Hall runners", "focus edRRPAmt", "type 5", "do btnOK", "ok",
                                       "focus cmbRRPType", "key Down", "do btnOK"});
        // The script presses OK three times. The first finds the description, amount and kind
        // missing, the second only the kind, and the third stores the row, so exactly two errors
        // are recorded. Each "ok" answers the message before the next field is filled.
        ed->Add();
        const QStringList shown = errors(script);
        ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(shown[0].startsWith(s("6009 "))) << shown[0].toStdString();
        // Missing names are joined by a comma and a carriage return and closed with a full stop,
        // so this one string checks the order as well as the presence of all three.
        EXPECT_TRUE(shown[0].contains(LoadZarnResString(162) + s(",\rRRP Amount,\rRRP Type."))) << shown[0].toStdString();
        EXPECT_TRUE(shown[1].endsWith(s("\rRRP Type."))) << shown[1].toStdString();
        EXPECT_FALSE(shown[1].contains(s("RRP Amount"))) << shown[1].toStdString();
    }
    const QVariantList row = con().row(s("SELECT CLASSDESC, UseRRP, RRPAmt, RRPType FROM ITEMCLASS WHERE CLASS = 'ZQY'"));
    ASSERT_EQ(row.size(), 4);
    EXPECT_EQ(row[0].toString(), s("Hall runners"));
    EXPECT_TRUE(row[1].toBool());
    EXPECT_DOUBLE_EQ(row[2].toDouble(), 5.0);
    // One Down in the unset kind list lands on its first entry, stored as 0; the dialog below
    // shows that same 0 as "Percentage".
    EXPECT_EQ(row[3].toInt(), 0);

    // The amount and its kind show only while the addition is ticked; the
    // kind list shows the stored kind.
    db::Table &t = ed->table();
    // The dialog edits whatever row the table stands on, so the row is located and put in edit
    // state before the form is built.
    ASSERT_TRUE(t.locate(s("CLASS"), {s("ZQY")}));
    t.edit();
    {
        TfrmEditItemClassDetails form(nullptr, t);
        EXPECT_EQ(form.windowTitle(), FormatZarnMessage(5356, {LoadZarnResString(57)}));
        EXPECT_EQ(form.gbDetails->title(), FormatZarnMessage(5226, {LoadZarnResString(57)}));
        // isVisibleTo asks whether the widget would show if the form did. It therefore works here,
        // before form.show(), where isVisible would still be false.
        EXPECT_TRUE(form.edAmount->isVisibleTo(&form));
        EXPECT_EQ(form.cmbKind->currentText(), s("Percentage"));
        form.ckbUseRRP->click();
        EXPECT_FALSE(form.edAmount->isVisibleTo(&form));
        EXPECT_FALSE(form.cmbKind->isVisibleTo(&form));
        EXPECT_FALSE(form.lblAmount->isVisibleTo(&form));
        EXPECT_FALSE(form.bbnPick->isEnabled());
        form.ckbUseRRP->click();
        form.show();
        EXPECT_TRUE(form.grab().save(test::artifactDir() + s("/item-class-details.png")));
        // Leaves the addition unticked for accept(). The row held 5 and kind 0 until now, and
        // accepting must write both back as null, not merely hide them.
        form.ckbUseRRP->click();
        form.accept();
    }
    const QVariantList after = con().row(s("SELECT UseRRP, RRPAmt, RRPType FROM ITEMCLASS WHERE CLASS = 'ZQY'"));
    ASSERT_EQ(after.size(), 3);
    EXPECT_FALSE(after[0].toBool());
    EXPECT_TRUE(after[1].isNull());
    EXPECT_TRUE(after[2].isNull());
}

TEST_F(SetupEditorDialogs, AChequeAccountDialogShowsTheBankDetailsOnlyForLaserChequesAndPicksAnyAccount)
{
    // Starting from a single account numbered ' 1' makes the next number predictable: numbers are
    // right-aligned in two places, so the new row gets ' 2'.
    con().execute(s("DELETE FROM BANKLIST"));
    con().execute(s("INSERT INTO BANKLIST (BANKNO, CSHACCT, BANKNAME, LASERCKS, INUSE) VALUES (' 1', '01-01-1000', 'Bank', :F, :F)"),
                  {{s("F"), false}});
    auto ed = open("TfrmViewAcctsDlg");
    db::Table &t = ed->table();
    t.append();
    {
        TfrmEditChequeAcct form(nullptr, t);
        EXPECT_EQ(form.windowTitle(), s("Edit Cheque Account"));
        EXPECT_EQ(form.edBankNo->text(), s(" 2"));
        EXPECT_FALSE(form.edBankNo->isEnabled());
        EXPECT_FALSE(form.gbBank->isVisibleTo(&form));
        const int shortHeight = form.height();
        form.ckbLaser->click();
        EXPECT_TRUE(form.gbBank->isVisibleTo(&form));
        EXPECT_GT(form.height(), shortHeight);
        // The ruler numbers the 56 places from the right.
        const QStringList ruler = form.lblRuler->text().split(QLatin1Char('\n'));
        // Tens stand on the first line and units on the second. The leftmost places are 56 and 55,
        // giving "55" above "65"; the rightmost is place 1, so the second line ends in "1".
        ASSERT_EQ(ruler.size(), 2);
        EXPECT_EQ(ruler[0].size(), 56);
        EXPECT_EQ(ruler[0].left(2), s("55"));
        EXPECT_EQ(ruler[1].left(2), s("65"));
        EXPECT_EQ(ruler[1].right(1), s("1"));
        EXPECT_EQ(form.edMICR->maxLength(), 56);
        form.show();
        EXPECT_TRUE(form.grab().save(test::artifactDir() + s("/cheque-account.png")));
        // Sets a bank detail while the group is showing, so that unticking can be seen to hide it
        // without clearing it. This differs from the item class dialog, which empties its hidden
        // fields when accepted.
        t.fieldByName(s("BANKBRANCH")).setValue(s("Queen Street"));
        form.ckbLaser->click();
        EXPECT_FALSE(form.gbBank->isVisibleTo(&form));
        EXPECT_EQ(t.fieldByName(s("BANKBRANCH")).asString(), s("Queen Street")) << "hidden, kept";
        // Rejecting drops the appended row, which leaves ' 2' free for the scripted Add that
        // follows.
        form.reject();
    }
    {
        // Pick from the cash account: the account chosen in the picker.
        ScopedScriptedPrompter script({"focus edCSHACCT", "do btnPick", "pick 01-01-1000", "focus edBANKNAME",
                                       "type Harbour Bank", "do btnOK"});
        ed->Add();
        EXPECT_TRUE(errors(script).isEmpty()) << errors(script).join(QLatin1Char('|')).toStdString();
    }
    const QVariantList row = con().row(s("SELECT CSHACCT, BANKNAME, LASERCKS FROM BANKLIST WHERE BANKNO = ' 2'"));
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[0].toString(), s("01-01-1000"));
    EXPECT_EQ(row[1].toString(), s("Harbour Bank"));
    EXPECT_FALSE(row[2].toBool());
    {
        // A blank cash account is listed as missing and the dialog stays.
        ScopedScriptedPrompter script({"do btnOK", "ok", "do btnCancel"});
        ed->Add();
        ASSERT_EQ(errors(script).size(), 1);
        EXPECT_TRUE(errors(script)[0].startsWith(s("6009 ")));
    }
    // Only ' 1' and the stored ' 2' remain; neither the rejected form nor the cancelled Add left a
    // row.
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM BANKLIST")).toInt(), 2);
}

TEST_F(SetupEditorDialogs, AnExtraDialogNamesItsAccountAndVendorAndACancelledAddLeavesNoRow)
{
    const int before = scalar(s("SELECT COUNT(*) FROM IPDetExtraMaster")).toInt();
    auto ed = open("TfrmEditIPDetExtraMaster");
    {
        ScopedScriptedPrompter script({"do btnCancel"});
        ed->Add();
    }
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM IPDetExtraMaster")).toInt(), before);
    db::Table &t = ed->table();
    t.append();
    {
        TfrmEditIPDetExtraMasterDetails form(nullptr, t, LoadZarnResString(578));
        EXPECT_EQ(form.windowTitle(), FormatZarnMessage(5357, {LoadZarnResString(578)}));
        EXPECT_FALSE(form.edID->isEnabled());
        t.fieldByName(s("Acct")).setText(s("01-01-6000"));
        // The number is given with stray blanks on purpose. It has to be trimmed and right-aligned
        // to six characters, '  2001', for the label to find the vendor's company.
        t.fieldByName(s("VendID")).setText(s(" 2001 "));
        EXPECT_EQ(form.lblAcctDesc->text(), scalar(s("SELECT \"Desc\" FROM ACCT WHERE ACCT = '01-01-6000'")).toString());
        // Without this check a missing account would pass, since the label and the query result
        // would both be empty and so equal.
        EXPECT_FALSE(form.lblAcctDesc->text().isEmpty());
        EXPECT_EQ(form.lblVendor->text(), scalar(s("SELECT Company FROM VEND WHERE ID = '  2001'")).toString());
        EXPECT_FALSE(form.lblVendor->text().isEmpty());
        EXPECT_GT(form.cmbTax->count(), 0);
        form.show();
        EXPECT_TRUE(form.grab().save(test::artifactDir() + s("/extra-details.png")));
        form.reject();
    }
    {
        // Typed through the dialog, the account picked among posting ones.
        ScopedScriptedPrompter script({"focus edDescript", "type Courier to site", "focus edCost", "type 12.345",
                                       "focus edAcct", "do btnPick", "pick 01-01-6000", "focus cmbTaxable", "key Down",
                                       "do btnOK"});
        ed->Add();
        EXPECT_TRUE(errors(script).isEmpty()) << errors(script).join(QLatin1Char('|')).toStdString();
    }
    const QVariantList row = con().row(s("SELECT Cost, Acct, Taxable FROM IPDetExtraMaster WHERE Descript = 'Courier to site'"));
    ASSERT_EQ(row.size(), 3);
    // The typed 12.345 is stored to two decimals with the half rounded up, giving 12.35.
    EXPECT_DOUBLE_EQ(row[0].toDouble(), 12.35);
    EXPECT_EQ(row[1].toString(), s("01-01-6000"));
    EXPECT_FALSE(row[2].toString().trimmed().isEmpty());
}

TEST_F(SetupEditorDialogs, APresetDialogShowsOnlyItsKindsAccountsAndPicksCostOfSaleAccounts)
{
    // With the table empty the first preset gets ID 1, which is checked below.
    con().execute(s("DELETE FROM AcctPSet"));
    auto ed = open("TfrmEditAcctPreSets");
    db::Table &t = ed->table();
    t.append();
    {
        TfrmEditAcctPreSetDetails form(nullptr, t);
        EXPECT_FALSE(form.edID->isEnabled());
        EXPECT_EQ(form.edID->text().trimmed(), s("1"));
        const bool shownProducts[] = {true, false, false, false};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(form.gbKinds[k]->isVisibleTo(&form), shownProducts[k]) << k;
        // Changing the kind through the field, not the combo box, shows that the groups follow the
        // table's value. The last kind, index 3, must show its own group and hide the other three.
        t.fieldByName(s("TYPE")).setText(s("Expense Items"));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(form.gbKinds[k]->isVisibleTo(&form), k == 3) << k;
        EXPECT_EQ(form.gbKinds[3]->title(), s("Expense Item Account"));
        form.show();
        EXPECT_TRUE(form.grab().save(test::artifactDir() + s("/preset-details.png")));
        t.fieldByName(s("COSACCT")).setValue(s("01-01-5000"));
        // The label's name is the field name followed by the index of its group, here COSACCT in
        // group 3.
        EXPECT_EQ(form.findChild<QLabel *>(s("lblCOSACCT3"))->text(),
                  scalar(s("SELECT \"Desc\" FROM ACCT WHERE ACCT = '01-01-5000'")).toString());
        form.reject();
    }
    {
        // The cost-of-sale pick lists accounts of type CS only.
        ScopedScriptedPrompter script({"focus edDESCRIPT", "type Install costs", "focus cmbType", "key End",
                                       "focus edCOSACCT3", "do btnPick", "pick 01-01-5000", "do btnOK"});
        // End selects the last kind, stored as 3. That step comes before the account because the
        // group holding edCOSACCT3 is hidden under the starting kind.
        ed->Add();
        EXPECT_TRUE(errors(script).isEmpty()) << errors(script).join(QLatin1Char('|')).toStdString();
    }
    const QVariantList row = con().row(s("SELECT TYPE, COSACCT, REVACCT FROM AcctPSet WHERE DESCRIPT = 'Install costs'"));
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[0].toInt(), 3);
    EXPECT_EQ(row[1].toString(), s("01-01-5000"));
    EXPECT_TRUE(row[2].toString().isEmpty());
    EXPECT_EQ(scalar(s("SELECT COUNT(*) FROM ACCT WHERE ACCT = '01-01-5000' AND \"TYPE\" = 'CS'")).toInt(), 1);
}

TEST_F(SetupEditorDialogs, ASalesPersonDialogOpensTheCommissionOnlyWhileEarningAndTakesColumnLettersAToD)
{
    auto ed = open("TfrmEditSls");
    db::Table &t = ed->table();
    t.append();
    // Declared after the editor, so it is destroyed first, while the table it works on still
    // exists.
    TfrmEditSlsDetails form(nullptr, t);
    form.show();
    EXPECT_FALSE(form.bbnPick->isVisibleTo(&form));
    EXPECT_EQ(form.cmbUser->count(), scalar(s("SELECT COUNT(*) FROM NAMES")).toInt());
    EXPECT_EQ(form.cmbCostCentre->currentText(),
              scalar(s("SELECT \"DESC\" FROM CSTCTR WHERE CSTCTR = :C"), {{s("C"), t.fieldByName(s("COSTCENTER")).asString()}})
                  .toString());
    EXPECT_FALSE(form.cmbCostCentre->currentText().isEmpty());
    EXPECT_FALSE(form.edComs->isEnabled());
    form.ckbEarnsComm->click();
    ASSERT_TRUE(form.edComs->isEnabled());
    form.edComs->setFocus();
    form.edComs->setCursorPosition(0);
    // Mixes column letters with two that are refused; E is the first letter past D and so tests
    // the upper end.
    QTest::keyClicks(form.edComs, s("axbE"));
    const QString typed = form.edComs->text();
    EXPECT_EQ(typed.left(4), s("CABB")) << typed.toStdString();
    EXPECT_FALSE(typed.contains(QLatin1Char('X'))) << typed.toStdString();
    EXPECT_FALSE(typed.contains(QLatin1Char('E'))) << typed.toStdString();
    EXPECT_TRUE(form.grab().save(test::artifactDir() + s("/sales-person-details.png")));
    form.reject();
    // The form itself must cancel the appended row, as the test never touches the table after
    // reject().
    EXPECT_EQ(t.state(), db::DataSetState::Browse);
}

TEST_F(SetupEditorDialogs, TheVendorPicksPutAContractorOnAClassAndASupplierOnAnExtra)
{
    // Takes the lowest-numbered contractor that is neither inactive nor a service; both flags may
    // be null, which counts as false. MIN over no rows yields null, which the assertion below
    // catches.
    const QString contractor =
        scalar(s("SELECT MIN(ID) FROM VEND WHERE CONTRACTOR = :T AND (InActive IS NULL OR InActive = :F) "
                 "AND (SERVICE IS NULL OR SERVICE = :F)"),
               {{s("T"), true}, {s("F"), false}})
            .toString();
    ASSERT_FALSE(contractor.trimmed().isEmpty()) << "the demo's contractors";
    con().execute(s("DELETE FROM ITEMCLASS WHERE CLASS = 'ZQV'"));
    auto classes = open("TfrmEditItemClass");
    {
        ScopedScriptedPrompter script({"focus edCLASS", "type ZQV", "focus edCLASSDESC", "type Vinyl planks", "focus edVENDOR",
                                       "do btnPick", QStringLiteral("pick ") + contractor.trimmed(), "do btnOK"});
        classes->Add();
        EXPECT_TRUE(errors(script).isEmpty()) << errors(script).join(QLatin1Char('|')).toStdString();
    }
    // The pick was made with the trimmed number, but the column must hold the padded ID exactly as
    // VEND has it.
    EXPECT_EQ(scalar(s("SELECT VENDOR FROM ITEMCLASS WHERE CLASS = 'ZQV'")).toString(), contractor);

    auto extras = open("TfrmEditIPDetExtraMaster");
    {
        ScopedScriptedPrompter script({"focus edDescript", "type Pallet return", "focus edCost", "type 8", "focus edAcct",
                                       "type 01-01-6000", "focus cmbTaxable", "key Down", "focus edVendID", "do btnPick",
                                       "pick 2001", "do btnOK"});
        extras->Add();
        EXPECT_TRUE(errors(script).isEmpty()) << errors(script).join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(scalar(s("SELECT VendID FROM IPDetExtraMaster WHERE Descript = 'Pallet return'")).toString(), s("  2001"));
}

} // namespace setupdialogstest
