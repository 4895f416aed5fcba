// The e-mail run of unposted purchase orders, against a real SMTP server
// (the mail tests' sink, which refuses recipients starting with "reject"):
// who is mailed, the files and subjects, the layout a vendor's print type
// names, and posting only the orders whose e-mails went out.

#include "ConfigHome.h"
#include "PurchaseOrderFixture.h"
#include "SmtpSink.h"

#include "zarn/base/VemailSetup.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/POPrint.h"
#include "zarn/test/PostingTraceFile.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace zarn;
using namespace zarn::orders;
using zarn::test::SmtpSink;
using zarn::test::strings;

// Runs the purchase-order e-mail batch end to end against a local mail sink. SetUp stores six
// orders, of which four qualify: PO4's vendor has no address and PO6 is already posted. Each test
// builds the form with CreateForEmail, scripts the answers to the dialogs, calls EmailOrders and
// then compares the form's lists with what the sink, the posting hook or the library trace
// recorded. The mail folder and the sink belong to the fixture, so each test starts with fresh
// ones.
class POEmailTest : public PurchaseOrderTest {
protected:
    // Order numbers are stored right-justified to ten characters, so PO1 becomes seven spaces and
    // PO1. Keys need this form, while file names, subjects and messages show the number without
    // the spaces.
    static QString poNo(const char *n) { return QString::fromLatin1(n).rightJustified(10); }
    void SetUp() override
    {
        PurchaseOrderTest::SetUp();
        ASSERT_TRUE(sink.error().isEmpty()) << sink.error().toStdString();
        ASSERT_TRUE(base::WriteSmtpSettings({sink.host(), QStringLiteral("Shop <shop@shop.example>")}));
        insert(QStringLiteral("VEND"), {{"ID", vend("VC")}, {"COMPANY", QStringLiteral("Carpet Co")}, {"EMAIL", QString()}});
        // This vendor has an address, so its order enters the run, but the sink refuses the
        // recipient. That gives the case of a document made and not sent.
        insert(QStringLiteral("VEND"),
               {{"ID", vend("VR")}, {"COMPANY", QStringLiteral("Refusing Rugs")}, {"EMAIL", QStringLiteral("reject@rugs.test")}});
        wool = item(QStringLiteral("WOOLCUT"), 0, 0, {{"FACTOR", 1.0}});
        order("PO1", "VA", QString(), "First stock line");
        order("PO2", "VA", QStringLiteral("M"), "Multi line");
        order("PO3", "VB", QString(), "Beta line");
        order("PO4", "VC", QString(), "No address line");
        order("PO5", "VR", QString(), "Refused line");
        order("PO6", "VA", QString(), "Posted line");
        // Leaves one posted order as the baseline that posted() counts from.
        con->execute(QStringLiteral("UPDATE IP SET POSTED = TRUE WHERE NUMBER = :N"), {{QStringLiteral("N"), poNo("PO6")}});
        setSys(QStringLiteral("MailTemp"), mail.path());
        reloadSys();
    }

    // The type goes on both the header and its line: M for a multi-document order, a null string
    // for a standard one. The amounts agree, 2.0 at 10.0 giving the 20.0 of line and header.
    void order(const char *number, const char *vendor, const QString &type, const char *line)
    {
        insert(QStringLiteral("IP"), {{"NUMBER", poNo(number)}, {"ID", vend(vendor)}, {"TYPE", type},
                                      {"DATE", QDate::currentDate()}, {"COST", 20.0}, {"POSTED", false}});
        insert(QStringLiteral("IPDet"), {{"NUMBER", poNo(number)}, {"TYPE", type}, {"ITEM", wool},
                                         {"DESC", QLatin1String(line)}, {"QTY", 2.0}, {"COST", 10.0},
                                         {"EXTEND", 20.0}, {"Factor", 1.0}, {"CANCELLED", false}});
    }
    int posted() const { return con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP WHERE POSTED = TRUE")).toInt(); }

    ScopedConfigHome home;
    SmtpSink sink;
    QTemporaryDir mail;
    QString wool;
};

TEST_F(POEmailTest, EachOrderWithAnAddressIsMailedToItsVendorAndOnlyThoseThatWentOutArePosted)
{
    // Beta's print type names a declared layout, which replaces the standard one.
    insert(QStringLiteral("POTypes"), {{"TYPE", 4}, {"REPORT", kReportPurchaseOrderMulti}});
    // PO3 is this vendor's one order and has no type of its own, so the multi-document report it
    // gets below can come only from the vendor's print type.
    con->execute(QStringLiteral("UPDATE VEND SET POTYPE = 4 WHERE ID = :V"), {{QStringLiteral("V"), vend("VB")}});

    std::unique_ptr<TfrmPOPrint> form = TfrmPOPrint::CreateForEmail(*dm);
    EXPECT_EQ(form->Orders(), (QStringList{poNo("PO1"), poNo("PO2"), poNo("PO3"), poNo("PO5")}))
        << "no e-mail address, or posted: not in the run";
    QStringList asked;
    // Stands in for the posting library, so no order's POSTED flag changes here. Answering false
    // for PO2 shows that a refused order does not stop the walk, since PO3 is still asked for.
    form->PostOrder = [&](const QString &number) {
        asked << number;
        return number != poNo("PO2"); // the second is not posted
    };
    // Send All: the refused fourth is told and stays listed; the batch is
    // closed; Yes to posting; the posted ones are told.
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnSendAll"), QStringLiteral("yes"), QStringLiteral("ok"),
                                       QStringLiteral("cancel"), QStringLiteral("yes"), QStringLiteral("ok")});
    // The result is true although one e-mail fails, because documents were produced.
    EXPECT_TRUE(form->EmailOrders());
    EXPECT_EQ(script->remaining(), 0);

    // PO1 and PO5 take the standard report, PO2 the multi one by its own type and PO3 by its
    // vendor's print type.
    EXPECT_EQ(form->ReportsRun, (QStringList{kReportPurchaseOrder, kReportPurchaseOrderMulti, kReportPurchaseOrderMulti,
                                             kReportPurchaseOrder}));
    ASSERT_EQ(form->EmailFiles.size(), 4);
    const QStringList names{"PO PO1.pdf", "PO PO2.pdf", "PO PO3.pdf", "PO PO5.pdf"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QFileInfo(form->EmailFiles[i]).fileName(), names[i]);
        EXPECT_TRUE(form->EmailFiles[i].startsWith(mail.path() + QLatin1Char('/')));
    }
    // PO1 and PO2 go to the same vendor and still travel as two e-mails with one file each.
    const struct {
        const char *subject, *to, *file;
    } sent[] = {{"Purchase Order # : PO1", "orders@alpha.test", "PO PO1.pdf"},
                {"Purchase Order # : PO2", "orders@alpha.test", "PO PO2.pdf"},
                {"Purchase Order # : PO3", "sales@beta.test", "PO PO3.pdf"}};
    // The sink counts messages from 1 and the table from 0, hence the n - 1.
    for (int n = 1; n <= 3; ++n) {
        const QJsonObject m = sink.message(n);
        ASSERT_FALSE(m.isEmpty()) << n;
        EXPECT_EQ(m[QStringLiteral("subject")].toString(), QLatin1String(sent[n - 1].subject));
        EXPECT_EQ(strings(m[QStringLiteral("to")]), QStringList{QLatin1String(sent[n - 1].to)});
        const QJsonArray att = m[QStringLiteral("attachments")].toArray();
        ASSERT_EQ(att.size(), 1) << n;
        EXPECT_EQ(att.at(0)[QStringLiteral("filename")].toString(), QLatin1String(sent[n - 1].file));
    }
    // The refused PO5 leaves no fourth message in the sink.
    EXPECT_TRUE(sink.message(4).isEmpty());

    EXPECT_EQ(form->SentOrders, (QStringList{poNo("PO1"), poNo("PO2"), poNo("PO3")}));
    EXPECT_EQ(asked, form->SentOrders) << "the order whose e-mail failed is not offered";
    EXPECT_EQ(form->PostedOrders, (QStringList{poNo("PO1"), poNo("PO3")}));
    QList<int> numbers;
    for (const ui::PromptRecord &r : script->records())
        numbers << r.number;
    // Six answers were scripted but four messages are recorded: pressing Send All and cancelling
    // act on the batch dialog itself, while the two yes and two ok answers each close a message.
    EXPECT_EQ(numbers, (QList<int>{5156, 6026, 5361, 5360}));
    EXPECT_EQ(script->records().last().text, FormatZarnMessage(5360, {QStringLiteral("PO1, PO3.")}));
    EXPECT_TRUE(QDir(mail.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "the run's folder goes with the run";
}

TEST_F(POEmailTest, NoToPostingPostsNothingAndTheLibraryIsCalledOnlyForWhatWentOut)
{
    // The posting library itself, traced: it answers without posting, so
    // nothing is told.
    const test::ScopedPostingTrace library(QStringLiteral("libZarnPostingStandIn.so"));
    // Without this address PO3 drops out, leaving PO1, PO2 and the refused PO5 in the run.
    con->execute(QStringLiteral("UPDATE VEND SET EMAIL = '' WHERE ID = :V"), {{QStringLiteral("V"), vend("VB")}});
    // Neither pass posts anything, so the second starts from the same orders as the first.
    for (const char *answer : {"no", "yes"}) {
        // The trace outlives a pass, so it is emptied to count this pass's calls alone.
        library.clear();
        std::unique_ptr<TfrmPOPrint> form = TfrmPOPrint::CreateForEmail(*dm);
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnSendAll"), QStringLiteral("yes"), QStringLiteral("ok"),
                                           QStringLiteral("cancel"), QLatin1String(answer)});
        EXPECT_TRUE(form->EmailOrders());
        EXPECT_EQ(script->remaining(), 0) << answer;
        EXPECT_EQ(form->SentOrders, (QStringList{poNo("PO1"), poNo("PO2")})) << answer;
        EXPECT_TRUE(form->PostedOrders.isEmpty());
        EXPECT_EQ(posted(), 1) << "only the order posted before";
        const QStringList calls = library.lines();
        if (QLatin1String(answer) == QLatin1String("no")) {
            EXPECT_TRUE(calls.isEmpty());
            continue;
        }
        // PostOrder is left unset, so the library itself is called, once for each order sent and
        // in the order of sending. PO5 causes no call.
        ASSERT_EQ(calls.size(), 2);
        EXPECT_TRUE(calls[0].startsWith(QStringLiteral("IPPurchaseOrderPosting\t") + poNo("PO1"))) << calls[0].toStdString();
        EXPECT_TRUE(calls[1].startsWith(QStringLiteral("IPPurchaseOrderPosting\t") + poNo("PO2"))) << calls[1].toStdString();
    }
}

TEST_F(POEmailTest, NothingToMailAndAMissingMailFolderAreRefusedWithTheirMessages)
{
    // filePath only composes a name, so the folder does not exist.
    setSys(QStringLiteral("MailTemp"), mail.filePath(QStringLiteral("missing")));
    reloadSys();
    // Choosing the orders does not need the mail folder; the refusal comes later, from
    // EmailOrders.
    std::unique_ptr<TfrmPOPrint> form = TfrmPOPrint::CreateForEmail(*dm);
    try {
        form->EmailOrders();
        ADD_FAILURE() << "a missing mail folder must be refused";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6578);
    }
    EXPECT_TRUE(form->EmailFiles.isEmpty());
    EXPECT_EQ(sink.message(1), QJsonObject());

    // An order deleted once the run has begun is told by name of its kind.
    setSys(QStringLiteral("MailTemp"), mail.path());
    reloadSys();
    // The list of orders is taken here, so PO2 is still in it when its row is deleted on the next
    // line.
    std::unique_ptr<TfrmPOPrint> again = TfrmPOPrint::CreateForEmail(*dm);
    con->execute(QStringLiteral("DELETE FROM IP WHERE NUMBER = :N"), {{QStringLiteral("N"), poNo("PO2")}});
    try {
        ui::ScopedScriptedPrompter script;
        again->EmailOrders();
        ADD_FAILURE() << "a vanished order must be told";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6006);
        EXPECT_EQ(e.message(), QStringLiteral("Purchase Order not found."));
    }
    // PO1 stands ahead of the missing order and is not mailed either, so a failure while the
    // documents are being made stops the run before any sending.
    EXPECT_EQ(sink.message(1), QJsonObject()) << "nothing sent";
    // The run's folder must go even when an exception ends the run.
    EXPECT_TRUE(QDir(mail.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // An address of one space has to count as none. VC is left out because its address is already
    // empty; its order is posted on the next line instead.
    con->execute(QStringLiteral("UPDATE VEND SET EMAIL = ' ' WHERE ID <> :V"), {{QStringLiteral("V"), vend("VC")}});
    con->execute(QStringLiteral("UPDATE IP SET POSTED = TRUE WHERE ID = :V"), {{QStringLiteral("V"), vend("VC")}});
    try {
        // Here the factory itself raises the message, so no form is ever returned.
        TfrmPOPrint::CreateForEmail(*dm);
        ADD_FAILURE() << "nothing to mail must be refused";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6554);
    }
}
