// The invoice enquiry on a demo shop: its finds (bound, and as themselves),
// the purchase-order find that no customer invoice meets, the history read
// positive, and the Edit dialog.

#include "APFixture.h"

#include "zarn/ap/DispInv.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QLineEdit>

using namespace zarn;

namespace {

// Drives the enquiry form over an AP table emptied and refilled with five known rows, so a test
// can state exactly which references a find lists. The tests set the form's own controls, run the
// find, and read the outcome through the grid's model or by SQL on con(). Questions and messages
// the form raises are answered by a scripted prompter, which has to be in scope before the call
// that raises them.
QString qt(const char *t) { return QString::fromLatin1(t); }

class InvoiceEnquiry : public aptest::APMainFixture {
protected:
    InvoiceEnquiry() : APMainFixture(test::ShopDataset::Kind::Shop)
    {
        // The shop's own rows go first, because the tests compare whole lists and not single
        // references.
        con().execute(qt("DELETE FROM AP"));
        // These three rows share reference IE0001 and come to nothing together (100 - 60 - 40);
        // the list shows them as one line, the history as three.
        row("  2005", "", "IE0001", "IN", "DH-100%", "100", "Drapes 50% off");
        row("  2005", "", "IE0001", "PA", "DH-100%", "-60", "Cheque #12");
        row("  2005", "", "IE0001", "CR", "DH-100%", "-40", "Credit note");
        row("  2001", "", "IE0002", "IN", "TM-9", "300", "Carpet");
        // The vendor is null here and the customer is set, which puts IE0003 ahead of vendors 2001
        // and 2005 in the expected order.
        row("", "  1003", "IE0003", "IN", "RF-P1", "85", "Refund P");
        // The purchase order is tied to its invoice by REFERENCE alone; both PurchaseOrder cases
        // depend on this row.
        con().execute(qt("INSERT INTO APBTCHDTHIST (REFERENCE, STOCKPO, AMOUNT) VALUES ('IE0002', 'PO-4471', 300)"));
    }
    // An empty vendor or customer is stored as null, not as blank text. The one amount fills AMT
    // and BAL, and the one date fills DATE and DUEDATE.
    void row(const char *vendor, const char *customer, const char *ref, const char *type, const char *invNo,
             const char *amount, const char *desc)
    {
        con().execute(qt("INSERT INTO AP (ID, CustID, REFERENCE, INVNO, \"TYPE\", \"DATE\", DUEDATE, \"DESC\", AMT, BAL) "
                         "VALUES (:I, :C, :R, :N, :T, :D, :D, :X, :A, :A)"),
                      {{qt("I"), *vendor ? QVariant(QLatin1String(vendor)) : QVariant()},
                       {qt("C"), *customer ? QVariant(QLatin1String(customer)) : QVariant()},
                       {qt("R"), QLatin1String(ref)},
                       {qt("N"), QLatin1String(invNo)},
                       {qt("T"), QLatin1String(type)},
                       {qt("D"), QDate(2026, 11, 5)},
                       {qt("X"), QLatin1String(desc)},
                       {qt("A"), amount}});
    }
    static QStringList listed(ap::TfrmDispInv &f)
    {
        ui::DataSetModel *m = f.dbgInvoices->dataSetModel();
        // Rows are fetched before they are counted, so that rowCount covers the list and not just
        // a part loaded so far.
        m->fetchUpTo(1000);
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->fieldValueAt(r, qt("Reference")).toString();
        return out;
    }
    static void find(ap::TfrmDispInv &f, ap::TInvoiceFind by, const QString &text)
    {
        // The enum value is used as the combo index, so the combo's entries must keep the order of
        // TInvoiceFind.
        f.cbFindBy->setCurrentIndex(int(by));
        f.edFind->setText(text);
        f.Search();
    }
};

TEST_F(InvoiceEnquiry, FindsTakeTheirTextAsItselfAndThePurchaseOrderFindMeetsNoCustomer)
{
    ui::ScopedScriptedPrompter none;
    ap::TfrmDispInv f(*dm, QString());
    EXPECT_EQ(listed(f), (QStringList{qt("IE0003"), qt("IE0002"), qt("IE0001")})) << "ordered by vendor, then customer";
    // "%" must find DH-100% alone and "_" nothing, since no number holds one; as wildcards both
    // would match all the rows. "P" must skip IE0003 although its number and description hold a P,
    // and the quote in "o'b" must not break the statement.
    const struct {
        ap::TInvoiceFind by;
        QString text;
        QStringList refs;
    } cases[] = {
        {ap::TInvoiceFind::PurchaseOrder, qt("P"), {qt("IE0002")}},
        {ap::TInvoiceFind::PurchaseOrder, qt("4471"), {qt("IE0002")}},
        {ap::TInvoiceFind::Invoice, qt("100%"), {qt("IE0001")}},
        {ap::TInvoiceFind::Invoice, qt("%"), {qt("IE0001")}},
        {ap::TInvoiceFind::Invoice, qt("_"), {}},
        {ap::TInvoiceFind::Description, qt("50%"), {qt("IE0001")}},
        {ap::TInvoiceFind::Description, qt("refund"), {qt("IE0003")}},
        {ap::TInvoiceFind::Name, qt("o'b"), {}},
        {ap::TInvoiceFind::Number, qt("1003"), {qt("IE0003")}},
        {ap::TInvoiceFind::Date, QDate(2026, 11, 5).toString(db::shortDateFormat()),
         {qt("IE0003"), qt("IE0002"), qt("IE0001")}},
    };
    for (const auto &c : cases) {
        find(f, c.by, c.text);
        // Order was checked above, so both sides are sorted and compared as sets.
        QStringList got = listed(f), want = c.refs;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << int(c.by) << " " << qPrintable(c.text);
    }
}

TEST_F(InvoiceEnquiry, ADateFindThatIsNoDateIsRefusedNamingTheFormat)
{
    ap::TfrmDispInv f(*dm, QString());
    f.cbFindBy->setCurrentIndex(int(ap::TInvoiceFind::Date));
    f.edFind->setText(qt("xx"));
    try {
        f.BuildList();
        ADD_FAILURE() << "a date that is no date was taken";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6023);
        EXPECT_TRUE(e.message().contains(db::shortDateFormat().toUpper())) << qPrintable(e.message());
    }
    ui::ScopedScriptedPrompter p({qt("ok")});
    // Search turns the exception BuildList throws into a message, so the same 6023 is now read
    // from the prompter's records.
    f.Search();
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records()[0].number, 6023);
}

TEST_F(InvoiceEnquiry, OneVendorsListAndItsHistoryReadPositive)
{
    // The vendor is given without its padding and must still meet the stored "  2005".
    ap::TfrmDispInv f(*dm, qt("2005"));
    EXPECT_EQ(listed(f), QStringList{qt("IE0001")});
    ui::DataSetModel *h = f.dbgHistory->dataSetModel();
    ASSERT_EQ(h->rowCount(), 3);
    QStringList shown;
    for (int r = 0; r < h->rowCount(); ++r)
        shown << h->data(h->index(r, 0)).toString().trimmed() + QLatin1Char('=') + h->data(h->index(r, 3)).toString();
    // The payment stored as -60 shows as 60.00 and the credit of -40 as 40.00.
    EXPECT_EQ(shown, (QStringList{qt("IN=100.00"), qt("PA=60.00"), qt("CR=40.00")}));
}

TEST_F(InvoiceEnquiry, ACancelledEditLeavesTheListAndAPostedOneReturnsToTheInvoice)
{
    ap::TfrmDispInv f(*dm, QString());
    // Edit works on the current record, so the list is positioned on IE0002 first.
    ASSERT_TRUE(f.Invoices().locate(qt("Reference"), {qt("IE0002")}));
    const QStringList before = listed(f);
    {
        ui::ScopedScriptedPrompter p({qt("do bbnCancel")});
        f.Edit();
    }
    EXPECT_EQ(listed(f), before);
    EXPECT_EQ(f.Invoices().fieldByName(qt("Reference")).asString(), qt("IE0002"));
    EXPECT_EQ(con().scalar(qt("SELECT INVNO FROM AP WHERE REFERENCE = 'IE0002'")).toString(), qt("TM-9"));
    {
        ui::ScopedScriptedPrompter p({qt("focus dbeInvno"), qt("type X"), qt("do bbnOK")});
        f.Edit();
    }
    EXPECT_EQ(con().scalar(qt("SELECT INVNO FROM AP WHERE REFERENCE = 'IE0002'")).toString().trimmed(), qt("TM-9X"))
        << "typed after the number shown";
    EXPECT_EQ(f.Invoices().fieldByName(qt("Reference")).asString(), qt("IE0002"));
}

} // namespace
