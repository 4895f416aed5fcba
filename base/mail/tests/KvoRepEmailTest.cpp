/*
 * Tests the report e-mail dialog, its report library variant, the SMTP set-up dialog and the
 * parsing of addresses and server names, without delivering any mail. The fixture gives each test
 * an empty settings folder and no address picker. Scripted prompters stand in for the user,
 * answering questions and modal dialogs and recording the message numbers asked, while FakePicker
 * stands in for the pick lists. Most tests walk a table of cases and build a new dialog per row,
 * so whatever the dialog reads on construction, such as settings or the picker, must be in place
 * before it.
 */
#include "ConfigHome.h"
#include "zarn/base/KvoRepEmail.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/Prompt.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarn::base;
using zarn::EZarnException;
using zarn::ui::ScopedScriptedPrompter;

namespace {

// Registers a picker for one test and records what it was asked.
class FakePicker {
public:
    // The registered function captures this, so the object must stay where it was built and
    // outlive its registration. The destructor therefore removes the picker, and a test declares
    // its FakePicker before the dialogs that use it.
    explicit FakePicker(QString answer) : answer_(std::move(answer))
    {
        setEmailAddressPicker([this](const EmailPickRequest &r) {
            requests.append(r);
            return answer_;
        });
    }
    ~FakePicker() { setEmailAddressPicker({}); }
    QList<EmailPickRequest> requests;

private:
    QString answer_;
};

// Answers the set-up dialog by typing the values and pressing OK.
class SetupTypist : public zarn::ui::ScriptedPrompter {
public:
    SetupTypist(QString host, QString sender) : host_(std::move(host)), sender_(std::move(sender)) {}

protected:
    // Other dialogs fall through to the scripted answers. For the set-up dialog the OK click runs
    // the real accept rule: with a value missing the button is disabled, the click does nothing,
    // and result() still reports a dialog that was not accepted.
    int doRunModal(QDialog &dialog) override
    {
        auto *setup = qobject_cast<TfrmVemailSetup *>(&dialog);
        if (!setup)
            return ScriptedPrompter::doRunModal(dialog);
        setup->edSMTPServer->setText(host_);
        setup->edEmailAddress->setText(sender_);
        setup->bbnOK->click();
        return setup->result();
    }

private:
    QString host_, sender_;
};

// googletest builds a new fixture for each test, so settings saved by one test are not seen by the
// next. home_ is a member and is therefore in place before the test body runs.
class KvoRepEmailTest : public ::testing::Test {
protected:
    // The kit's pick lists answer the Pick button from the moment the kit is
    // loaded; each test starts as a program without them and sets its own.
    KvoRepEmailTest() { setEmailAddressPicker({}); }
    ScopedConfigHome home_;
};

// Gives the focus to an address field, as a user's click would.
void focusOn(TfrmKvoRepEmail &dlg, QLineEdit *edit)
{
    // The window must be active before setFocus, or the field would not really receive the focus
    // that the Pick button follows. An ASSERT in this helper returns from the helper only; the
    // calling test carries on after the failure.
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, 5000));
    edit->setFocus();
    ASSERT_EQ(dlg.focusWidget(), edit);
}

// Rows one to four each leave out one of host, sender and recipient, with blanks counting as
// missing: the host " " keeps Send disabled although sender and recipient are given. The last row
// has all three.
TEST_F(KvoRepEmailTest, SendNeedsRecipientHostAndSender)
{
    const struct {
        const char *host, *sender, *to;
        bool enabled;
    } cases[] = {
        {"", "me@shop.example", "a@x.example", false},
        {"mail.example", "", "a@x.example", false},
        {"mail.example", "me@shop.example", "  ", false},
        {" ", "me@shop.example", "a@x.example", false},
        {"mail.example", "me@shop.example", "a@x.example", true},
    };
    for (const auto &c : cases) {
        // Saved before the dialog is built, because the test never calls LoadINI itself and relies
        // on the constructor to pick the values up.
        ASSERT_TRUE(WriteSmtpSettings({QString::fromUtf8(c.host), QString::fromUtf8(c.sender)}));
        TfrmKvoRepEmail dlg(QStringLiteral("/tmp/r.pdf"), QStringLiteral("Report"));
        dlg.edTo->setText(QString::fromUtf8(c.to));
        EXPECT_EQ(dlg.bbnOK->isEnabled(), c.enabled) << c.host << "|" << c.sender << "|" << c.to;
    }
}

// The settings start out empty, so a recipient alone does not enable Send. After the set-up the
// typed host " mail.example:2525 " must appear without its blanks both in the dialog and in the
// settings file.
TEST_F(KvoRepEmailTest, SetupSuppliesTheServerAndSavesIt)
{
    TfrmKvoRepEmail dlg(QStringLiteral("/tmp/r.pdf"), QStringLiteral("Report"));
    dlg.edTo->setText(QStringLiteral("a@x.example"));
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
    EXPECT_EQ(dlg.windowTitle(), zarn::LoadZarnResString(5015) + QStringLiteral("Report"));
    EXPECT_EQ(dlg.edSubject->text(), QStringLiteral("Report"));

    // The swap is undone by hand after the click. Nothing that can return early may stand between
    // the two setPrompter calls, or the typist would stay installed for later tests.
    auto previous = zarn::ui::setPrompter(
        std::make_unique<SetupTypist>(QStringLiteral(" mail.example:2525 "), QStringLiteral("me@shop.example")));
    dlg.bbnSetupClick();
    zarn::ui::setPrompter(std::move(previous));

    EXPECT_TRUE(dlg.bbnOK->isEnabled());
    EXPECT_EQ(dlg.host(), QStringLiteral("mail.example:2525"));
    const SmtpSettings saved = ReadSmtpSettings();
    EXPECT_EQ(saved.host, QStringLiteral("mail.example:2525"));
    EXPECT_EQ(saved.sender, QStringLiteral("me@shop.example"));
}

TEST_F(KvoRepEmailTest, SetupDialogOkNeedsBothValues)
{
    const struct {
        const char *host, *sender;
        bool ok;
    } cases[] = {
        {"", "", false}, {"mail.example", "", false}, {"", "me@shop.example", false},
        {"  ", "me@shop.example", false}, {"mail.example", "me@shop.example", true},
    };
    for (const auto &c : cases) {
        // The braces matter: with parentheses, dlg(QString(), QString()) would declare a function
        // instead of a dialog.
        TfrmVemailSetup dlg{QString(), QString()};
        dlg.edSMTPServer->setText(QString::fromUtf8(c.host));
        dlg.edEmailAddress->setText(QString::fromUtf8(c.sender));
        EXPECT_EQ(dlg.bbnOK->isEnabled(), c.ok) << c.host << "|" << c.sender;
        // A scripted "ok" cannot get round the rule either.
        dlg.accept();
        // accept() is called directly and so bypasses the disabled button. A refused call leaves
        // the result at its initial value, which is not Accepted.
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.ok) << c.host << "|" << c.sender;
    }
}

// Blanks around a piece go, but a line break must survive: "a@x\n;b@y" gives "a@x\n" and "b@y".
// Stripping the break here would hide it from the check made when the message is sent.
TEST_F(KvoRepEmailTest, AddEmailsToListCutsAtSemicolons)
{
    const struct {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"a@x;b@y", {"a@x", "b@y"}},
        {"a@x;", {"a@x"}},
        {" a@x ; b@y ", {"a@x", "b@y"}},
        {"a@x;;b@y", {"a@x", "b@y"}},
        {"a@x\n;b@y", {"a@x\n", "b@y"}}, // kept for the send to refuse
        {"", {}},
    };
    for (const auto &c : cases) {
        // The list starts with one entry so that the comparison also proves that new addresses are
        // appended and earlier ones kept.
        QStringList list{QStringLiteral("kept@z")};
        TfrmKvoRepEmail::AddEmailsToList(QString::fromUtf8(c.text), list);
        EXPECT_EQ(list, QStringList{QStringLiteral("kept@z")} + c.expected) << c.text;
    }
}

TEST_F(KvoRepEmailTest, PickFillsTheActiveAddressField)
{
    const struct {
        const char *answer;
        PickSource source;
        const char *before, *picked, *after;
    } cases[] = {
        {"yes", PickSource::Customer, "old@x.example", "new@y.example", "old@x.example;new@y.example"},
        {"no", PickSource::Vendor, "", "new@y.example", "new@y.example"},
        {"cancel", PickSource::Prospect, "  ", "new@y.example", "new@y.example"},
        {"yes", PickSource::Customer, "", "", ""},
        {"yes", PickSource::Customer, "old@x.example", "", "old@x.example"},
    };
    for (const auto &c : cases) {
        FakePicker picker(QString::fromUtf8(c.picked));
        ScopedScriptedPrompter script({QString::fromUtf8(c.answer)});
        TfrmKvoRepEmail dlg(QStringLiteral("/tmp/r.pdf"), QStringLiteral("Report"));
        ASSERT_FALSE(dlg.bbnPick->isHidden());
        dlg.edCC->setText(QString::fromUtf8(c.before));
        focusOn(dlg, dlg.edCC);
        // A programmatic click does not move the focus, so CC is still the active field when the
        // handler looks for it.
        dlg.bbnPick->click();
        EXPECT_EQ(dlg.edCC->text(), QString::fromUtf8(c.after)) << c.answer << "|" << c.before;
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().at(0).number, 5016);
        ASSERT_EQ(picker.requests.size(), 1);
        EXPECT_EQ(picker.requests.at(0).source, c.source);
        EXPECT_EQ(picker.requests.at(0).connection, nullptr);
        EXPECT_FALSE(picker.requests.at(0).reportLibrary);
        // To stays empty, which shows that the address went to the focused field and not to a
        // fixed one.
        EXPECT_TRUE(dlg.edTo->text().isEmpty());
    }
}

TEST_F(KvoRepEmailTest, PickRunsOnlyFromAnAddressField)
{
    FakePicker picker(QStringLiteral("new@y.example"));
    ScopedScriptedPrompter script;
    TfrmKvoRepEmail dlg(QStringLiteral("/tmp/r.pdf"), QStringLiteral("Report"));
    focusOn(dlg, dlg.edSubject);
    EXPECT_FALSE(dlg.bbnPick->isEnabled());
    // Calls the handler directly, since a click on the disabled button would do nothing. The
    // handler must itself notice that the subject is no address field and leave before asking the
    // question or calling the picker.
    dlg.bbnPickClick();
    EXPECT_TRUE(picker.requests.isEmpty());
    EXPECT_TRUE(script->records().isEmpty());
    dlg.edBCC->setFocus();
    EXPECT_TRUE(dlg.bbnPick->isEnabled());
    dlg.mmMessage->setFocus();
    EXPECT_FALSE(dlg.bbnPick->isEnabled());
}

// Covers the button's conditions in turn: no picker hides it, a picker without a connection still
// hides it in the library variant, and both together show it. isHidden() is used because it also
// answers for a dialog that has not been shown.
TEST_F(KvoRepEmailTest, PickButtonNeedsAPickerAndInTheLibraryAConnection)
{
    {
        TfrmKvoRepEmail dlg(QStringLiteral("/tmp/r.pdf"), QStringLiteral("Report"));
        EXPECT_TRUE(dlg.bbnPick->isHidden());
    }
    FakePicker picker(QStringLiteral("v@x.example"));
    {
        TfrmKvoRepEmail_Package dlg(QStringLiteral("/tmp/r.pdf"), QStringLiteral("Report"), nullptr);
        EXPECT_TRUE(dlg.bbnPick->isHidden());
    }
    // The dialog gets a bare pointer to the connection. Declaring dataset, conn and dlg in this
    // order destroys the dialog first and the dataset last.
    zarn::test::TestDataset dataset;
    const auto conn = dataset.connect();
    TfrmKvoRepEmail_Package dlg(QStringLiteral("/tmp/r.pdf"), QStringLiteral("Report"), conn.get());
    EXPECT_FALSE(dlg.bbnPick->isHidden());
    ScopedScriptedPrompter script({QStringLiteral("no")});
    focusOn(dlg, dlg.edTo);
    dlg.bbnPickClick();
    EXPECT_EQ(dlg.GetToField(), QStringLiteral("v@x.example"));
    ASSERT_EQ(picker.requests.size(), 1);
    EXPECT_EQ(picker.requests.at(0).source, PickSource::Vendor);
    EXPECT_EQ(picker.requests.at(0).connection, conn.get());
    EXPECT_TRUE(picker.requests.at(0).reportLibrary);
}

// The subject is asked about before the body, and "no" ends the send at once. In the last row both
// are blank: "yes" to 5017 leads on to 5018, and "no" there stops it. In the first row the body
// question is not reached.
TEST_F(KvoRepEmailTest, EmptySubjectOrBodyAsksFirst)
{
    const struct {
        const char *subject, *body;
        QStringList answers;
        QList<int> asked;
    } cases[] = {
        {" ", "Text", {"no"}, {5017}},
        {"Report", "", {"no"}, {5018}},
        {"", " ", {"yes", "no"}, {5017, 5018}},
    };
    for (const auto &c : cases) {
        // The host and sender complete the Send rule and must be saved before the dialog is built,
        // as in the first test.
        ASSERT_TRUE(WriteSmtpSettings({QStringLiteral("127.0.0.1:1"), QStringLiteral("me@shop.example")}));
        ScopedScriptedPrompter script(c.answers);
        TfrmKvoRepEmail dlg(QStringLiteral("/tmp/r.pdf"), QString::fromUtf8(c.subject));
        dlg.SetToField(QStringLiteral("a@x.example"));
        dlg.mmMessage->setPlainText(QString::fromUtf8(c.body));
        dlg.bbnOKClick();
        QList<int> asked;
        for (const auto &r : script->records())
            asked << r.number;
        EXPECT_EQ(asked, c.asked) << c.subject << "|" << c.body;
        EXPECT_EQ(dlg.lbLog->count(), 0); // nothing was sent
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
}

// Starts from a message whose fields are all acceptable and spoils one per row, so a refusal can
// be traced to that field. The attachment really exists for the same reason: a missing file would
// make every row fail, whatever its address or subject. A break inside a header value matters
// because it would end that header and begin another, such as a Bcc line.
TEST_F(KvoRepEmailTest, LineBreaksInAddressesOrSubjectAreRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.pdf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    const struct {
        const char *field, *text;
    } cases[] = {
        {"subject", "Report\r\nBcc: victim@x.example"},
        {"subject", "Report\nX"},
        {"to", "a@x.example\r\nRCPT TO:<b@y.example>"},
        {"cc", "c@x.example\n"},
        {"bcc", "d@x\r.example"},
        {"sender", "me@shop.example\r\nX: y"},
        {"sender", "me@shop.example\n"},
        {"host", "127.0.0.1:1\n"},
        {"to", "two words@x.example"},
        {"attachment", "/no/such/file.pdf"},
    };
    for (const auto &c : cases) {
        // The script holds no answers: subject and body are filled in, so no question is expected
        // before the refusal.
        ScopedScriptedPrompter script;
        TfrmKvoRepEmail dlg(file, QStringLiteral("Report"));
        dlg.SetHost(QStringLiteral("127.0.0.1:1"));
        dlg.SetSender(QStringLiteral("me@shop.example"));
        dlg.SetToField(QStringLiteral("a@x.example"));
        dlg.mmMessage->setPlainText(QStringLiteral("Body"));
        const QString text = QString::fromUtf8(c.text);
        const QString field = QString::fromUtf8(c.field);
        if (field == QLatin1String("subject"))
            dlg.edSubject->setText(text);
        else if (field == QLatin1String("to"))
            dlg.SetToField(text);
        else if (field == QLatin1String("cc"))
            dlg.SetCCField(text);
        else if (field == QLatin1String("bcc"))
            dlg.SetBCCField(text);
        else if (field == QLatin1String("sender"))
            dlg.SetSender(text);
        else if (field == QLatin1String("host"))
            dlg.SetHost(text);
        else
            dlg.SetAttachment(text);
        if (field == QLatin1String("subject")) { // reached the message unchanged: the refusal is ours
            EXPECT_EQ(dlg.ComposeMessage().subject, text);
        }
        try {
            dlg.bbnOKClick();
            ADD_FAILURE() << "not refused: " << c.field << " " << c.text;
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6026) << c.text;
        }
        // A failed connection would also raise 6026, so the number alone does not prove an early
        // refusal. The empty log does, as it shows that no conversation with the server was begun.
        EXPECT_EQ(dlg.lbLog->count(), 0) << c.text; // refused before connecting
        // The dialog must be usable again after the error, with the log view away and the buttons
        // back, so that the user can correct the field and retry.
        EXPECT_TRUE(dlg.gbLog->isHidden());
        EXPECT_FALSE(dlg.pnlButtons->isHidden());
        EXPECT_TRUE(script->records().isEmpty());
    }
}

// Without a port, 25 is filled in. The bare address "::1" must not be cut at its colons: it
// becomes host ::1 with port 25 and gains brackets in the URL. Ports 0 and 70000 are refused as
// outside 1 to 65535, and blanks, a slash or "@" inside the host are refused too.
TEST_F(KvoRepEmailTest, ServerNamesAndPorts)
{
    const struct {
        const char *text;
        const char *url; // null: refused
    } cases[] = {
        {"mail.example.com", "smtp://mail.example.com:25"},
        {" mail.example.com:587 ", "smtp://mail.example.com:587"},
        {"127.0.0.1:2525", "smtp://127.0.0.1:2525"},
        {"[::1]:2525", "smtp://[::1]:2525"},
        {"::1", "smtp://[::1]:25"},
        {"", nullptr},
        {"mail.example.com:0", nullptr},
        {"mail.example.com:x", nullptr},
        {"mail.example.com:70000", nullptr},
        {"mail example.com", nullptr},
        {"mail.example.com/evil", nullptr},
        {"user@mail.example.com", nullptr},
    };
    for (const auto &c : cases) {
        if (c.url) {
            EXPECT_EQ(ParseSmtpServer(QString::fromUtf8(c.text)).url, QString::fromUtf8(c.url)) << c.text;
        } else {
            EXPECT_THROW(ParseSmtpServer(QString::fromUtf8(c.text)), MailError) << c.text;
        }
    }
}

// The dialog is never shown, so Send takes its unattended path: the unreadable attachment gives
// false and a text in LastError() instead of an exception. The null connection does not matter
// here because it serves only the Pick button.
TEST_F(KvoRepEmailTest, HiddenLibrarySendFailsQuietly)
{
    ScopedScriptedPrompter script;
    TfrmKvoRepEmail_Package dlg(QStringLiteral("/no/such/file.pdf"), QStringLiteral("Report"), nullptr);
    dlg.SetHost(QStringLiteral("127.0.0.1:1"));
    dlg.SetSender(QStringLiteral("me@shop.example"));
    dlg.SetToField(QStringLiteral("a@x.example"));
    EXPECT_FALSE(dlg.Send());
    EXPECT_TRUE(dlg.LastError().contains(QStringLiteral("/no/such/file.pdf")));
    EXPECT_TRUE(script->records().isEmpty());
    EXPECT_EQ(dlg.lbLog->count(), 0);
}

TEST_F(KvoRepEmailTest, EntryPointsRunThroughThePromptService)
{
    {
        ScopedScriptedPrompter script({QStringLiteral("cancel")});
        RunKvoRepEmail(QStringLiteral("/tmp/r.pdf"), QStringLiteral("Report"));
        // Nothing remaining means that the dialog really was run through the prompter and used up
        // the answer.
        EXPECT_EQ(script->remaining(), 0);
    }
    const struct {
        QStringList answers;
        const char *host, *sender;
        bool ok;
        const char *hostAfter;
    } cases[] = {
        {{"ok"}, " mail.example ", "me@shop.example", true, "mail.example"},
        {{"cancel"}, "mail.example", "me@shop.example", false, "mail.example"},
        // OK cannot close the dialog without both values: the next answer does.
        {{"ok", "cancel"}, "", "me@shop.example", false, ""},
    };
    // In the last row "ok" is refused because the host is empty, so the dialog stays open and
    // takes "cancel". The function then answers false and leaves the host as passed in, whereas
    // the accepted row hands " mail.example " back trimmed.
    for (const auto &c : cases) {
        ScopedScriptedPrompter script(c.answers);
        QString host = QString::fromUtf8(c.host);
        QString sender = QString::fromUtf8(c.sender);
        EXPECT_EQ(RunVemailSetup(host, sender), c.ok) << c.answers.join(',').toStdString();
        EXPECT_EQ(host, QString::fromUtf8(c.hostAfter));
        EXPECT_EQ(script->remaining(), 0);
    }
}

} // namespace
