// The e-mail dialog for generated files, against a real SMTP server (the
// mail tests' aiosmtpd sink): addressees, recipients, attachments, the batch
// with Send and Send All, and a refused e-mail in the middle of a batch.
#include "ConfigHome.h"
#include "../../picks/tests/OutputFixture.h"
#include "SmtpSink.h"

#include "zarn/base/VemailSetup.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/RaveEmail.h"
#include "zarn/ui/Prompt.h"

#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace zarn;
using namespace zarn::orders;
using zarn::test::readAll;
using zarn::test::SmtpSink;
using zarn::test::strings;

namespace {

// Drives the dialog and the sending code behind it, then compares three results: what the widgets
// show, what the sink received and which files remain on disk. SetUp points the SMTP settings at
// the sink and adds the persons that the tests look up. Tests press buttons through scripted
// answers when a dialog runs modally, or call the click methods directly. Each test gets a fresh
// fixture, so the sink's messages count from 1 in every test.
class RaveEmailTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a sink that did not start
        // is reported here rather than as missing messages later.
        ASSERT_TRUE(sink.error().isEmpty()) << sink.error().toStdString();
        ASSERT_TRUE(base::WriteSmtpSettings({sink.host(), QStringLiteral("Shop <shop@shop.example>")}));
        // The four persons differ on purpose: C1 has a title and an address, C2 is a business with
        // blanks around its name and no address, P1 has an empty title, V1 a trailing blank.
        insert(QStringLiteral("Cust"), {{"ID", QStringLiteral("C1")}, {"COMPANY", QStringLiteral("Smith")},
                                        {"FIRSTNAME", QStringLiteral("Jo")}, {"TITLE", QStringLiteral("Mrs")},
                                        {"BUSRES", false}, {"EMAIL", QStringLiteral("jo@smith.example")}});
        insert(QStringLiteral("Cust"), {{"ID", QStringLiteral("C2")}, {"COMPANY", QStringLiteral(" Acme Floors ")},
                                        {"FIRSTNAME", QStringLiteral("Al")}, {"BUSRES", true}});
        insert(QStringLiteral("PROSPECT"), {{"ID", QStringLiteral("P1")}, {"COMPANY", QStringLiteral("Brown")},
                                            {"FIRSTNAME", QStringLiteral("Bo")}, {"TITLE", QString()},
                                            {"BUSRES", false}});
        insert(QStringLiteral("Vend"), {{"ID", QStringLiteral("V1")}, {"COMPANY", QStringLiteral("Mills ")},
                                        {"EMAIL", QStringLiteral("orders@mills.example")}});
    }

    // A generated file of its own, with bytes a text conversion would spoil.
    QString file(const QString &name)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes("%PDF-1.4\r\n");
        // 600 bytes run through all 256 values twice and then from 0 to 87, so zero bytes, lone
        // line ends and bytes above 127 are all included.
        for (int i = 0; i < 600; ++i)
            bytes.append(char(i % 256));
        // The name at the end makes each file's content different, so two attachments swapped on
        // the way would fail the byte comparison.
        bytes.append(name.toUtf8());
        f.write(bytes);
        return path;
    }

    ScopedConfigHome home;
    SmtpSink sink;
    // Removes its directory with everything left in it when the fixture is destroyed, so a test
    // need not delete the files it keeps.
    QTemporaryDir files;
};

TEST_F(RaveEmailTest, AddresseeShowsItsNameAndAddressOrIsRefused)
{
    struct Case {
        int kind;
        const char *id, *name, *email;
    } cases[] = {
        {epkCustomer, "C1", "Mrs Jo Smith", "jo@smith.example"},
        {epkCustomer, "C2", "Acme Floors", ""},
        {epkProspect, "P1", "Bo Brown", ""}, // no title: no double blank
        {epkVendor, "V1", "Mills", "orders@mills.example"},
    };
    for (const Case &c : cases) {
        // C1 gives title, first name and company; C2, with BUSRES set, gives the trimmed company
        // alone although it has a first name.
        const TEmailPerson p = FindEmailPerson(c.kind, QString::fromLatin1(c.id));
        EXPECT_EQ(p.DSP_NAME, QString::fromLatin1(c.name)) << c.id;
        EXPECT_EQ(p.EMAIL, QString::fromLatin1(c.email)) << c.id;
    }
    ui::ScopedScriptedPrompter script;
    const QString pdf = file(QStringLiteral("a.pdf"));
    TfrmRaveEmail dialog(pdf, QStringLiteral("Invoice 1"), QStringLiteral("C1"), epkCustomer);
    EXPECT_EQ(dialog.edTo->text(), QStringLiteral("jo@smith.example"));
    EXPECT_EQ(dialog.lblName->text(), QStringLiteral("Mrs Jo Smith"));
    EXPECT_EQ(dialog.gbPerson->title(), LoadZarnResString(5153, {27}));
    EXPECT_EQ(dialog.edAttachments->text(), QStringLiteral("a.pdf"));
    // The dialog is never shown here, so isVisible() would be false for every child. isVisibleTo()
    // tells whether the box would appear once the dialog is shown.
    EXPECT_FALSE(dialog.gbEmails->isVisibleTo(&dialog));
    TfrmRaveEmail none(pdf, QStringLiteral("Cost Sheet"), {}, epkNone);
    EXPECT_FALSE(none.gbPerson->isVisibleTo(&none));
    EXPECT_TRUE(none.edTo->text().isEmpty());
    // Without a person no address is filled in, so Send starts disabled.
    EXPECT_FALSE(none.bbnOK->isEnabled());
    for (int kind : {epkCustomer, epkProspect, epkVendor}) {
        try {
            // The constructor itself must throw; the failure below is reached only when it returns
            // normally.
            TfrmRaveEmail missing(pdf, QStringLiteral("x"), QStringLiteral("NOBODY"), kind);
            ADD_FAILURE() << "a missing addressee must raise 6006";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6006);
            // The argument follows the kind, so each pass expects the text for its own sort of
            // person.
            EXPECT_EQ(e.message(), LoadZarnResString(6006, {26 + kind}));
        }
    }
    EXPECT_TRUE(QFile::exists(pdf)); // single mode leaves the file to its caller
}

TEST_F(RaveEmailTest, OneEmailGoesToEachAddressWithAllItsAttachmentsIntact)
{
    const QString pdf = file(QStringLiteral("Invoice 7.pdf"));
    const QString extra = file(QStringLiteral("plan.bin"));
    // The answer is used up by runModal below, which presses the button of that object name.
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnOK")});
    QString address;
    {
        TfrmRaveEmail dialog(pdf, QStringLiteral("Invoice 7"), {}, epkNone);
        // Splitting at the semicolons gives three parts; the blanks around the first are dropped
        // and so is the blank last one, which leaves the two recipients checked below.
        dialog.edTo->setText(QStringLiteral(" a@x.example;b@y.example; "));
        dialog.mmMessage->setPlainText(QStringLiteral("Your invoice"));
        dialog.CurrentAttachments() << extra;
        // The list was changed directly, so the box shows the extra file only after this call.
        dialog.ShowAttachments();
        EXPECT_EQ(dialog.edAttachments->text(), QStringLiteral("Invoice 7.pdf;plan.bin"));
        ASSERT_TRUE(dialog.bbnOK->isEnabled());
        EXPECT_EQ(ui::prompter().runModal(dialog), QDialog::Accepted);
        EXPECT_GT(dialog.lbLog->count(), 0); // the conversation was logged
    }
    const QJsonObject m = sink.message(1);
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(strings(m[QStringLiteral("rcpt_tos")]), (QStringList{"a@x.example", "b@y.example"}));
    EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Invoice 7"));
    const QJsonArray att = m[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(att.size(), 2);
    EXPECT_EQ(att.at(0)[QStringLiteral("filename")].toString(), QStringLiteral("Invoice 7.pdf"));
    // Compared inside EXPECT_TRUE so that a difference does not print the whole binary content.
    EXPECT_TRUE(readAll(att.at(0)[QStringLiteral("path")].toString()) == readAll(pdf));
    EXPECT_EQ(att.at(1)[QStringLiteral("filename")].toString(), QStringLiteral("plan.bin"));
    EXPECT_TRUE(readAll(att.at(1)[QStringLiteral("path")].toString()) == readAll(extra));
    EXPECT_TRUE(QFile::exists(pdf));

    // The address the e-mail went to comes back; none when it was not sent.
    script->addAnswers({QStringLiteral("do bbnOK"), QStringLiteral("yes")}); // yes: no message text
    EXPECT_TRUE(ShowEmailDocumentGetAddress(pdf, QStringLiteral("Complaint"), QStringLiteral("C1"), address, epkCustomer));
    EXPECT_EQ(address, QStringLiteral("jo@smith.example"));
    script->addAnswers({QStringLiteral("cancel")});
    // Starts with a text so that a cancelled dialog that emptied it could be told from one that
    // left it alone.
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(ShowEmailDocumentGetMessage(pdf, QStringLiteral("Complaint"), QStringLiteral("C1"), 1, text));
    EXPECT_EQ(text, QStringLiteral("kept"));
}

TEST_F(RaveEmailTest, BatchSendsEachEmailWithItsOwnValuesAndDeletesSentFiles)
{
    ui::ScopedScriptedPrompter script;
    // The factory returns a plain pointer that the caller owns; the unique_ptr deletes the dialog.
    std::unique_ptr<TfrmRaveEmail> batch(NewEmailBatch());
    QStringList pdfs;
    for (int i = 1; i <= 3; ++i) {
        pdfs << file(QStringLiteral("Invoice %1.pdf").arg(i));
        batch->AddEmail(pdfs.last(), QStringLiteral("Invoice %1").arg(i), QStringLiteral("C1"), epkCustomer);
        // E-mails are indexed from 0 in the order they were added. With a body set, the question
        // about an empty message does not come up.
        batch->Email(i - 1)->Body = {QStringLiteral("Thank you")};
    }
    EXPECT_EQ(batch->lbMultiEmails->count(), 3);
    // Selecting a row puts that e-mail into the edit fields, so the later edits and Send apply to
    // it.
    batch->lbMultiEmails->setCurrentRow(0);
    EXPECT_TRUE(batch->bbnSendAll->isEnabled());
    // The picture is taken only when the variable names a directory; the checks do not depend on
    // it.
    if (!qEnvironmentVariableIsEmpty("ZARN_ARTEFACTS")) {
        batch->show();
        batch->grab().save(qEnvironmentVariable("ZARN_ARTEFACTS") + QStringLiteral("/rave-email-batch.png"));
        batch->hide();
    }
    // An e-mail without recipient elsewhere in the list holds Send All back.
    batch->Email(2)->SetEMailAddress(QStringLiteral(" "));
    // The address was set on the e-mail and not typed into the field, so the buttons are brought
    // up to date by hand.
    batch->UpdateEnabling();
    // Send looks at the selected e-mail alone, which still has its address.
    EXPECT_TRUE(batch->bbnOK->isEnabled());
    EXPECT_FALSE(batch->bbnSendAll->isEnabled());
    batch->Email(2)->SetEMailAddress(QStringLiteral("c@z.example"));

    // Send the first after editing it: it leaves the list, its file goes.
    batch->edSubject->setText(QStringLiteral("Your invoice 1"));
    batch->bbnOKClick();
    EXPECT_EQ(batch->EmailCount(), 2);
    EXPECT_FALSE(QFile::exists(pdfs[0]));
    // Two e-mails are left, so sending one must not end the dialog with Accepted.
    EXPECT_TRUE(batch->isVisible() || batch->result() != QDialog::Accepted);

    // Edit the shown one, then Send All sends the edited values.
    ASSERT_EQ(batch->lbMultiEmails->currentRow(), 0);
    batch->edCC->setText(QStringLiteral("boss@shop.example"));
    batch->bbnSendAllClick();
    EXPECT_EQ(batch->result(), QDialog::Accepted);
    EXPECT_EQ(batch->EmailCount(), 0);
    // The list covers the single Send and Send All together, in the order of sending.
    EXPECT_EQ(batch->SentFiles(), pdfs);
    for (const QString &p : pdfs)
        EXPECT_FALSE(QFile::exists(p));

    const QStringList subjects{"Your invoice 1", "Invoice 2", "Invoice 3"};
    const QStringList to{"jo@smith.example", "jo@smith.example", "c@z.example"};
    for (int n = 1; n <= 3; ++n) {
        const QJsonObject m = sink.message(n);
        ASSERT_FALSE(m.isEmpty()) << n;
        EXPECT_EQ(m[QStringLiteral("subject")].toString(), subjects[n - 1]);
        EXPECT_EQ(strings(m[QStringLiteral("to")]), QStringList{to[n - 1]});
        // Only message 2 may have a copy address: for n = 2 both sides are false, for 1 and 3 both
        // are true.
        EXPECT_EQ(strings(m[QStringLiteral("cc")]).isEmpty(), n != 2);
        const QJsonArray att = m[QStringLiteral("attachments")].toArray();
        ASSERT_EQ(att.size(), 1) << n; // only its own file
        EXPECT_EQ(att.at(0)[QStringLiteral("filename")].toString(), QStringLiteral("Invoice %1.pdf").arg(n));
    }
    // No question or error was put to the user during the whole batch.
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(RaveEmailTest, RefusedThirdOfFiveLeavesThreeToFiveListedWithTheirFilesAndTheDialogOpen)
{
    QStringList pdfs;
    std::unique_ptr<TfrmRaveEmail> batch(NewEmailBatch());
    for (int i = 1; i <= 5; ++i) {
        pdfs << file(QStringLiteral("Quote %1.pdf").arg(i));
        batch->AddEmail(pdfs.last(), QStringLiteral("Quote %1").arg(i), {}, epkNone);
        // The sink refuses this one address; the other four are accepted.
        batch->Email(i - 1)->SetEMailAddress(i == 3 ? QStringLiteral("reject@x.example")
                                                    : QStringLiteral("q%1@x.example").arg(i));
        batch->Email(i - 1)->Body = {QStringLiteral("Your quote")};
    }
    // Send All; the failure is told (ok); the dialog is still open and is
    // closed with Cancel.
    ui::ScopedScriptedPrompter script(
        {QStringLiteral("do bbnSendAll"), QStringLiteral("ok"), QStringLiteral("cancel")});
    // The result is Rejected although two e-mails went out; SentFiles tells which.
    EXPECT_EQ(batch->ShowBatch(), QDialog::Rejected);
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().at(0).number, 6026);
    EXPECT_EQ(batch->EmailCount(), 3);
    // Row 0 must be Quote 3, the refused one, followed by 4 and 5 in their old order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(batch->lbMultiEmails->item(i)->text(), QStringLiteral("Quote %1").arg(i + 3));
    EXPECT_FALSE(QFile::exists(pdfs[0]));
    EXPECT_FALSE(QFile::exists(pdfs[1]));
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(QFile::exists(pdfs[i])) << i;
    EXPECT_EQ(batch->SentFiles(), (QStringList{pdfs[0], pdfs[1]}));
    // The user must be able to correct the address or try again after the failure.
    EXPECT_TRUE(batch->gbDetails->isEnabled());
    EXPECT_TRUE(batch->pnlButtons->isEnabled());
    EXPECT_FALSE(sink.message(2).isEmpty());
    // Sending stops at the refusal. Had it gone on to Quote 4, that would be message 3.
    EXPECT_TRUE(sink.message(3).isEmpty());
    // Closing with Cancel deletes the generated files still listed.
    batch.reset();
    for (const QString &p : pdfs)
        EXPECT_FALSE(QFile::exists(p));
}

TEST_F(RaveEmailTest, AttachmentsBoxBlankSettingsAndEmptyBatch)
{
    ui::ScopedScriptedPrompter script;
    const QString a = file(QStringLiteral("a.pdf")), b = file(QStringLiteral("b.pdf")),
                  c = file(QStringLiteral("c.pdf")), d = file(QStringLiteral("d.pdf"));
    TfrmRaveEmail dialog(a, QStringLiteral("x"), {}, epkNone);
    dialog.CurrentAttachments() << b << c << d;
    dialog.ShowAttachments();
    const QString text = dialog.edAttachments->text(); // a.pdf;b.pdf;c.pdf;d.pdf
    // The semicolons stand at 5 and 11, so this is 12, the first character of c.pdf.
    const int afterSecond = int(text.indexOf(QLatin1Char(';'), text.indexOf(QLatin1Char(';')) + 1)) + 1;
    dialog.RemoveAttachmentAt(afterSecond);
    EXPECT_EQ(dialog.edAttachments->text(), QStringLiteral("a.pdf;b.pdf;d.pdf"));
    // The position after the last character, 17 here, still counts as the last attachment.
    dialog.RemoveAttachmentAt(int(dialog.edAttachments->text().size()));
    EXPECT_EQ(dialog.edAttachments->text(), QStringLiteral("a.pdf;b.pdf"));
    dialog.RemoveAttachmentAt(0);
    EXPECT_EQ(dialog.edAttachments->text(), QStringLiteral("b.pdf"));
    dialog.RemoveAttachmentAt(0);
    EXPECT_TRUE(dialog.edAttachments->text().isEmpty());

    // A missing attachment sends nothing.
    dialog.CurrentAttachments() << files.filePath(QStringLiteral("gone.pdf"));
    dialog.edTo->setText(QStringLiteral("a@x.example"));
    // A message text keeps the empty-message question out of the way, so the missing file is what
    // stops the sending.
    dialog.mmMessage->setPlainText(QStringLiteral("m"));
    try {
        dialog.bbnOKClick();
        ADD_FAILURE() << "a missing attachment must be refused";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Attachment for email not found."));
    }
    EXPECT_TRUE(sink.message(1).isEmpty());

    // Blank sender: neither Send nor Send All whatever the addresses.
    ASSERT_TRUE(base::WriteSmtpSettings({sink.host(), QStringLiteral(" ")}));
    std::unique_ptr<TfrmRaveEmail> batch(NewEmailBatch());
    // C1 has an address, so only the blank sender can keep the buttons disabled.
    batch->AddEmail(a, QStringLiteral("x"), QStringLiteral("C1"), epkCustomer);
    batch->lbMultiEmails->setCurrentRow(0);
    EXPECT_FALSE(batch->bbnOK->isEnabled());
    EXPECT_FALSE(batch->bbnSendAll->isEnabled());
    try {
        std::unique_ptr<TfrmRaveEmail> empty(NewEmailBatch());
        empty->ShowBatch();
        ADD_FAILURE() << "an empty batch must raise 6179";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6179);
    }
}

} // namespace
