// The cheque support dialogs: the pick of vendors with open invoices and
// its marks, and the edit of an invoice's due date and number.

#include "APFixture.h"

#include "zarn/ap/ChequeDialogs.h"
#include "zarn/db/Query.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace zarn;

namespace {

class ChequeDialogs : public aptest::APMainFixture {
protected:
    ChequeDialogs() : APMainFixture(test::ShopDataset::Kind::Shop)
    {
        // The demo's own payables history set aside: the pick is read
        // against these rows alone.
        con().execute(QStringLiteral("DELETE FROM AP"));
        // 2001 owes 100 with 40 to pay in batch C1; 2002 owes 50, nothing
        // to pay; 2003's invoice is paid.
        invoice("C00001", "  2001", 100, 40);
        invoice("C00002", "  2002", 50, 0);
        invoice("C00003", "  2003", 0, 0);
    }
    // The amount is 100 for every row; only the balance and the sum to pay differ. All rows belong
    // to batch C1, the batch the tests open the pick with. The vendor code must be passed with its
    // leading spaces, as VEND stores it.
    void invoice(const char *ref, const char *vendor, int balance, int toPay)
    {
        con().execute(QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", DUEDATE, \"DESC\", AMT, BAL, "
                                     "CKBATCH, PDTODAY) VALUES (:I, :R, '   TM-77', 'IN', :D, :D, 'Carpet', 100, :B, 'C1', :P)"),
                      {{QStringLiteral("I"), QLatin1String(vendor)}, {QStringLiteral("R"), QLatin1String(ref)},
                       {QStringLiteral("D"), QDate(2026, 11, 1)}, {QStringLiteral("B"), balance}, {QStringLiteral("P"), toPay}});
    }
    // Turns the list into text: column 0 is the vendor code, trimmed, with a star when HasCheque
    // is true for that row. Sorting makes the comparison independent of the order on screen.
    static QStringList listed(ap::TfrmChequePickVendor &form)
    {
        QStringList out;
        auto *model = form.dbgAvail->dataSetModel();
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->valueAt(r, 0).toString().trimmed() + (form.HasCheque(r) ? QStringLiteral("*") : QString());
        out.sort();
        return out;
    }
};

TEST_F(ChequeDialogs, ThePickListsVendorsWithOpenInvoicesAndMarksThoseWithAChequeAmount)
{
    auto form = picklists::TDocPickBase::Create<ap::TfrmChequePickVendor>(con().shared_from_this(), QStringLiteral("C1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Select Vendor"));
    EXPECT_EQ(listed(*form), (QStringList{"2001*", "2002"}));
    form->ckbDone->setChecked(true);
    // The list is rebuilt by hand after the box is ticked. Vendor 2002 then drops out, because its
    // invoice is open but has 0 to pay.
    form->CallSetSQL();
    EXPECT_EQ(listed(*form), (QStringList{"2001*"}));
}

TEST_F(ChequeDialogs, TheFindTextIsBoundWithItsWildcardsTakenAsTyped)
{
    auto form = picklists::TDocPickBase::Create<ap::TfrmChequePickVendor>(con().shared_from_this(), QStringLiteral("C1"));
    // The name is read from the data, so the test does not depend on how the demo spells it. Its
    // first six characters must match this vendor alone.
    const QString company = con().scalar(QStringLiteral("SELECT COMPANY FROM VEND WHERE ID = '  2001'")).toString().trimmed();
    // As wildcards, "%" and "_" would match both vendors; taken as typed they match no company, so
    // the list is empty. The quoted text is likewise just something to look for and does not
    // become part of the statement.
    const std::pair<QString, QStringList> cases[] = {
        {company.left(6), {"2001*"}},
        {QStringLiteral("%"), {}},
        {QStringLiteral("_"), {}},
        {QStringLiteral("' OR 1=1 --"), {}},
    };
    for (const auto &[text, want] : cases) {
        form->edFind->setText(text);
        form->CallSetSQL();
        EXPECT_EQ(listed(*form), want) << text.toStdString();
    }
}

TEST_F(ChequeDialogs, PickChequeVendorAnswersThePickedCodeAndEmptiesItOnCancel)
{
    // Starts with a value so that the cancel can be seen to empty it.
    QString vendor = QStringLiteral("stale");
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
        EXPECT_FALSE(ap::PickChequeVendor(con().shared_from_this(), QStringLiteral("C1"), vendor));
        EXPECT_TRUE(vendor.isEmpty());
    }
    ui::ScopedScriptedPrompter script({QStringLiteral("pick 2002")});
    EXPECT_TRUE(ap::PickChequeVendor(con().shared_from_this(), QStringLiteral("C1"), vendor));
    // The script picks the trimmed code, but the answer comes back padded with spaces, ready to be
    // compared with the stored column.
    EXPECT_EQ(vendor, QStringLiteral("  2002"));
}

TEST_F(ChequeDialogs, TheInvoiceInfoDialogSavesOnOKAndLeavesTheRowOnCancel)
{
    db::Query q(con().shared_from_this(), QStringLiteral("SELECT * FROM AP WHERE REFERENCE = 'C00001'"));
    // The dialog edits the query's current row, so an editable result is asked for before the
    // query is opened.
    q.setRequestLive(true);
    q.open();
    const QDate due(2026, 12, 24);
    {
        ap::TfrmNumDue d(q, false);
        // isVisibleTo tells whether the field would show if the dialog did. isVisible would be
        // false in both cases, as the dialog is never shown here.
        EXPECT_FALSE(d.dbeInvno->isVisibleTo(&d));
        d.dbeDue->setDate(due);
        d.bbnCancel->click();
    }
    // Read through a separate statement, so it is the table that is checked and not the query's
    // own copy of the row.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT DUEDATE FROM AP WHERE REFERENCE = 'C00001'")).toDate(), QDate(2026, 11, 1));
    ap::TfrmNumDue d(q, true);
    EXPECT_TRUE(d.dbeInvno->isVisibleTo(&d));
    // Typed in lower case without padding; it must be stored in capitals and filled on the left to
    // 8 characters, three spaces and "TM-78".
    d.dbeInvno->setText(QStringLiteral("tm-78"));
    d.dbeDue->setDate(due);
    d.bbnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT DUEDATE FROM AP WHERE REFERENCE = 'C00001'")).toDate(), due);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT INVNO FROM AP WHERE REFERENCE = 'C00001'")).toString(), QStringLiteral("   TM-78"));
    // Back in Browse, so the change has been posted and no edit is left open on the caller's
    // query.
    EXPECT_EQ(q.state(), db::DataSetState::Browse);
}

} // namespace
