// The contractors' booking e-mails: the body, the file it is kept in, and
// sending through a real SMTP server, with the refusals before it.
#include "ToolsFixture.h"

#include "ConfigHome.h"
#include "SmtpSink.h"
#include "zarn/base/SmtpMail.h"
#include "zarn/base/VemailSetup.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/sd/Vemail.h"
#include "zarn/test/Artifacts.h"
#include "zarn/ui/FitCheck.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace zarn;
using namespace zarn::sd;
using namespace zarn::scheduling;
using namespace zarn::scheduling::test;

namespace {

// Fixture for the e-mail tests. It gives vend an e-mail address and points the mail folder setting
// at a temporary folder, so that the body files are written there. A test that needs an address
// for vend2 sets it itself.
class Vemail : public sd::test::ToolsTest {
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        con->execute(QStringLiteral("UPDATE Vend SET EMAIL = 'one@layers.example' WHERE ID = :V"), {{QStringLiteral("V"), vend}});
        con->execute(QStringLiteral("UPDATE Sys SET MailTemp = :M"), {{QStringLiteral("M"), mail.path()}});
    }
    // Writes a day in the program's own short format, so that the expected texts follow that
    // format if it changes.
    QString d(const QDate &day) const { return day.toString(db::shortDateFormat()); }
    QTemporaryDir mail;
    ScopedConfigHome config;
    const QDate start = QDate::currentDate().addDays(30);
};

TEST_F(Vemail, TwoBookingsMakeOneBodyWithTheSeparatorAndTheirDays)
{
    const QString one = book(vend, start, 540, 600, false);
    // Made second but dated first, so the expected body also proves that the order comes from the
    // dates and not from the order of entry. It begins a day before the span and still belongs to
    // it.
    book(vend, start.addDays(-1), 780, 840, false, start.addDays(1)); // three days
    con->execute(QStringLiteral("UPDATE Booking SET TODO = 'Bring the stretcher' WHERE ID = :I"), {{QStringLiteral("I"), one}});
    const QStringList body = VemailBody(con, vend, QStringLiteral("Layer One"), start, start.addDays(1), false);
    // The rules the body keeps: an empty address line still has its label, a booking of one day
    // says Day and a longer one Days with both dates, the dashes stand between bookings but not
    // after the last, and Work To Do appears only for the booking that has a text. The minutes 780
    // and 840 are written as 13:00 and 14:00.
    const QStringList expected{
        QStringLiteral("Layer One - bookings for ") + d(start) + QStringLiteral(" to ") + d(start.addDays(1)),
        QString(),
        QStringLiteral("Company    : JONES"),
        QStringLiteral("Address1   : 12 Main Road"),
        QStringLiteral("Address2   : "),
        QStringLiteral("City       : "),
        QStringLiteral("Phone      : 555 0001"),
        QString(),
        QStringLiteral("From       : 13:00"),
        QStringLiteral("To         : 14:00"),
        QStringLiteral("Days       : ") + d(start.addDays(-1)) + QStringLiteral(" to ") + d(start.addDays(1)),
        QString(),
        QString(32, QLatin1Char('-')),
        QString(),
        QStringLiteral("Company    : JONES"),
        QStringLiteral("Address1   : 12 Main Road"),
        QStringLiteral("Address2   : "),
        QStringLiteral("City       : "),
        QStringLiteral("Phone      : 555 0001"),
        QString(),
        QStringLiteral("From       : 09:00"),
        QStringLiteral("To         : 10:00"),
        QStringLiteral("Day        : ") + d(start),
        QStringLiteral("Work To Do : Bring the stretcher"),
    };
    EXPECT_EQ(body, expected) << qPrintable(body.join(QLatin1Char('\n')));
}

TEST_F(Vemail, OnlyTheBookingsContractorsLinesAreDetailedAndOnlyWhenAsked)
{
    const QString id = book(vend, start, 540, 600, true);
    lay(1, vend, start, 540);
    lay(6, vend2, start, 540);
    // Without the last argument the same bookings give a body that does not mention the item at
    // all.
    const QStringList plain = VemailBody(con, vend, QStringLiteral("Layer One"), start, start.addDays(1), false);
    EXPECT_FALSE(plain.join(QLatin1Char('\n')).contains(QStringLiteral("LAB1")));
    const QStringList detailed = VemailBody(con, vend, QStringLiteral("Layer One"), start, start.addDays(1), true);
    const QStringList lab = detailed.filter(QStringLiteral("LAB1"));
    // Lines were laid for both contractors, but the body is for vend, so LAB1 may appear once
    // only.
    ASSERT_EQ(lab.size(), 1) << qPrintable(detailed.join(QLatin1Char('\n')));
    // The detail line is set in columns by padding: the first text fills 16 characters and the
    // second 36, so whatever follows starts at character 52.
    EXPECT_TRUE(lab.first().startsWith(QStringLiteral("LAB1").leftJustified(16) + QStringLiteral("LAB1").leftJustified(36)));
    (void)id;
}

TEST_F(Vemail, TheBodyFileNameKeepsOnlySafeCharactersAndStaysInTheMailFolder)
{
    // A fixed date, so that the expected names can be written out: the month and day make 0220,
    // and the year is not part of the name.
    const QDate feb20(2031, 2, 20);
    const struct {
        // Blanks become underscores, while slashes, colons, stars and the leading dots are
        // dropped. The second name would lead to the parent folder if it were used as it stands.
        const char *company, *file;
    } cases[] = {{"ABC Flooring Ltd", "ABC_Flooring_Ltd_0220.vml"}, {"../x", "x_0220.vml"}, {"A/B:C*", "ABC_0220.vml"}};
    for (const auto &c : cases) {
        const QString path = VemailBodyFileName(mail.path(), QLatin1String(c.company), feb20);
        EXPECT_EQ(QFileInfo(path).fileName(), QLatin1String(c.file)) << c.company;
        // Compares the folder as well as the name, since a company name must not be able to move
        // the file elsewhere.
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(mail.path()).absolutePath()) << c.company;
    }
}

// A screen reader names the list of prepared e-mails, the body and the
// server's log.
TEST_F(Vemail, TheListTheBodyAndTheServerLogAreNamed)
{
    TfrmVemail window(start);
    window.show();
    EXPECT_EQ(window.lbVemails->accessibleName(), QStringLiteral("Prepared e-mails"));
    EXPECT_EQ(window.MemoBody->accessibleName(), QStringLiteral("Body"));
    EXPECT_EQ(window.MemoServerStatus->accessibleName(), QStringLiteral("Server status"));
    // The check reports several kinds of fault, and only controls without a name matter in this
    // test.
    for (const ui::FitFault &f : ui::fitFaults(window))
        EXPECT_NE(f.kind, QStringLiteral("unnamed")) << qPrintable(f.line());
}

TEST_F(Vemail, CreateListsOnlyContractorsWithAnAddressAndABookingThatMeetsTheSpan)
{
    con->execute(QStringLiteral("UPDATE Vend SET COMPANY = 'ABC Flooring Ltd' WHERE ID = :V"), {{QStringLiteral("V"), vend}});
    // Begins before the span and ends after it, so neither of its ends lies inside; meeting the
    // span is enough to be listed.
    book(vend, start.addDays(-2), 540, 600, false, start.addDays(5)); // covers the whole span
    book(vend2, start, 540, 600, false);                              // no address
    TfrmVemail window(start);
    window.actCreateExecute();
    ASSERT_EQ(window.lbVemails->count(), 1);
    EXPECT_EQ(window.lbVemails->item(0)->text(), QStringLiteral("ABC Flooring Ltd"));
    const TVemail &e = window.Emails().first();
    EXPECT_EQ(e.To, QStringLiteral("one@layers.example"));
    EXPECT_EQ(e.Subject, QStringLiteral("Bookings for ") + d(start) + QStringLiteral(" to ") + d(start.addDays(1)));
    // The name is made from the company and the first day of the span, not from the day the
    // booking begins.
    EXPECT_EQ(QFileInfo(e.BodyFile).fileName(), QStringLiteral("ABC_Flooring_Ltd_") + start.toString(QStringLiteral("MMdd")) +
                                                    QStringLiteral(".vml"));
    // The fields show the new e-mail straight after Create, with no row picked by hand.
    EXPECT_EQ(window.MemoTo->toPlainText(), e.To);
    // The body gives the booking's own first day, two days before the span, and does not cut it to
    // the span.
    EXPECT_TRUE(window.MemoBody->toPlainText().contains(QStringLiteral("Days       : ") + d(start.addDays(-2))));
    window.grab().save(zarn::test::artifactDir() + QStringLiteral("/vemail.png"));
    window.actCreateExecute();
    EXPECT_EQ(window.lbVemails->count(), 2) << "Create adds to the list";
}

TEST_F(Vemail, SendingRefusesWithoutRecipientOrServerAndThenReachesTheServer)
{
    book(vend, start, 540, 600, false);
    TfrmVemail window(start);
    window.actCreateExecute();
    ASSERT_EQ(window.lbVemails->count(), 1);
    // Each case lacks one thing: first the recipient with a server set, then the server with a
    // recipient. A null text means that only the message number is compared.
    const struct {
        const char *host, *to;
        int number;
        const char *text;
    } refusals[] = {{"127.0.0.1:1", "", 6022, "Please enter the E-mail Address."}, {"", "one@layers.example", 6378, nullptr}};
    for (const auto &r : refusals) {
        window.SetSmtp({QLatin1String(r.host), QStringLiteral("office@shop.example")});
        window.MemoTo->setPlainText(QLatin1String(r.to));
        ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
        ui::runGuarded([&] { window.actSendExecute(); });
        EXPECT_EQ(promptNumbers(prompts), QList<int>{r.number});
        if (r.text) {
            EXPECT_EQ(prompts->records().first().text, QLatin1String(r.text));
        }
        // A refused e-mail has to stay listed, so that it can be sent once the missing entry is
        // made.
        EXPECT_EQ(window.lbVemails->count(), 1) << "still listed";
    }
    zarn::test::SmtpSink sink;
    // Checked first, because without a running server each later check would fail for a reason
    // that has nothing to do with the window.
    ASSERT_TRUE(sink.error().isEmpty()) << qPrintable(sink.error());
    window.SetSmtp({sink.host(), QStringLiteral("office@shop.example")});
    window.MemoTo->setPlainText(QStringLiteral("one@layers.example"));
    window.MemoCC->setPlainText(QStringLiteral("boss@shop.example"));
    window.actSendExecute();
    EXPECT_EQ(window.lbVemails->count(), 0) << "a sent e-mail leaves the list";
    ASSERT_FALSE(window.ProgressShown.isEmpty()) << "the transfer was shown";
    // The whole is not known before a message of parts is sent: 5222 with
    // the bytes sent, else 5223 with both.
    const QRegularExpression sent(QStringLiteral("^([1-9]\\d*)( of \\1)? records$"));
    // The pattern accepts "812 records" or "812 of 812 records". The back reference makes both
    // numbers equal, so a last text such as "10 of 40 records" fails as an unfinished transfer.
    EXPECT_TRUE(sent.match(window.ProgressShown.last()).hasMatch()) << qPrintable(window.ProgressShown.join(" | "));
    // A total of 0 stands for one that is not known yet, and the text then leaves it out.
    EXPECT_EQ(TransferText(10, 0), QStringLiteral("10 records"));
    EXPECT_EQ(TransferText(10, 40), QStringLiteral("10 of 40 records"));
    EXPECT_TRUE(window.lblProgress->text().isEmpty()) << "emptied after the transfer";
    EXPECT_GT(window.MemoServerStatus->toPlainText().count(QLatin1Char('\n')), 2) << "the conversation is logged";
    const QJsonObject m = sink.message(1);
    // The sink counts its messages from 1. The address typed as a copy must not turn up among the
    // "to" addresses.
    EXPECT_EQ(zarn::test::strings(m[QStringLiteral("to")]), QStringList{QStringLiteral("one@layers.example")});
    EXPECT_TRUE(m[QStringLiteral("body")].toString().contains(QStringLiteral("Layer One - bookings for ")))
        << qPrintable(QJsonDocument(m).toJson());
}

TEST_F(Vemail, SendAllSendsEveryListedEmailInTurnAndATypedOneGoesWithoutAList)
{
    // SetUp gives only vend an address, and Create passes over a contractor without one.
    con->execute(QStringLiteral("UPDATE Vend SET EMAIL = 'two@layers.example' WHERE ID = :V"), {{QStringLiteral("V"), vend2}});
    book(vend, start, 540, 600, false);
    // On the last day of the window's span, which runs from start to the day after, so it is still
    // included.
    book(vend2, start.addDays(1), 600, 660, false);
    zarn::test::SmtpSink sink;
    ASSERT_TRUE(sink.error().isEmpty()) << qPrintable(sink.error());
    TfrmVemail window(start);
    window.SetSmtp({sink.host(), QStringLiteral("office@shop.example")});
    window.actCreateExecute();
    ASSERT_EQ(window.lbVemails->count(), 2);
    window.actSendAllExecute();
    EXPECT_EQ(window.lbVemails->count(), 0);
    QStringList to;
    // Read in the order of arrival, which must be the order of the list.
    for (int n = 1; n <= 2; ++n)
        to << zarn::test::strings(sink.message(n)[QStringLiteral("to")]);
    EXPECT_EQ(to, (QStringList{QStringLiteral("one@layers.example"), QStringLiteral("two@layers.example")}));
    EXPECT_TRUE(sink.message(2)[QStringLiteral("body")].toString().contains(QStringLiteral("Layer Two - bookings for ")));
    // Nothing listed: what is typed is sent, and the fields empty after.
    window.MemoTo->setPlainText(QStringLiteral("three@layers.example"));
    window.edSubject->setText(QStringLiteral("Gate code"));
    window.MemoBody->setPlainText(QStringLiteral("The gate code is 1234."));
    // With the list empty the window sends what stands in its fields. The sink goes on counting,
    // so this is its third message.
    window.actSendExecute();
    EXPECT_EQ(zarn::test::strings(sink.message(3)[QStringLiteral("to")]), QStringList{QStringLiteral("three@layers.example")});
    EXPECT_TRUE(window.MemoTo->toPlainText().isEmpty());
    EXPECT_TRUE(window.MemoBody->toPlainText().isEmpty());
}

TEST_F(Vemail, CreateWithoutAMailFolderSays6376AndWithOneThatCannotBeMade6377)
{
    book(vend, start, 540, 600, false);
    // A plain file at a place where the second case needs a folder. No folder can be made below a
    // file, whatever rights the test runs with, so creating "inner" is sure to fail.
    QFile blocker(mail.filePath(QStringLiteral("plain-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        QString folder;
        int number;
    } cases[] = {{QString(), 6376}, {mail.filePath(QStringLiteral("plain-file/inner")), 6377}};
    for (const auto &c : cases) {
        // Replaces the folder that SetUp stored, before the window is made.
        con->execute(QStringLiteral("UPDATE Sys SET MailTemp = :M"), {{QStringLiteral("M"), c.folder}});
        TfrmVemail window(start);
        ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
        ui::runGuarded([&] { window.actCreateExecute(); });
        EXPECT_EQ(promptNumbers(prompts), QList<int>{c.number}) << promptTexts(prompts).toStdString();
        // A Create that fails must not leave an entry behind whose body file was never written.
        EXPECT_EQ(window.lbVemails->count(), 0);
    }
}

TEST_F(Vemail, APickedWorkingDateIsTakenACancelledPickGivesTodayAndEnterMovesToTheCopies)
{
    TfrmVemail window(start);
    // The window opens on a span of two days, the given day and the one after it.
    EXPECT_EQ(window.edWorkingStart->text(), d(start));
    EXPECT_EQ(window.edWorkingEnd->text(), d(start.addDays(1)));
    {
        // The script answers the date picker with a day in ISO form. The argument false picks the
        // end of the span and true the start.
        ui::ScopedScriptedPrompter prompts({QStringLiteral("date ") + start.addDays(4).toString(Qt::ISODate)});
        window.PickWorkingDate(false);
    }
    EXPECT_EQ(window.WorkingEnd(), start.addDays(4));
    {
        // Cancelling does not keep the old date: the start was thirty days ahead and becomes
        // today.
        ui::ScopedScriptedPrompter prompts({QStringLiteral("cancel")});
        window.PickWorkingDate(true);
    }
    EXPECT_EQ(window.WorkingStart(), QDate::currentDate());
    EXPECT_EQ(window.edWorkingStart->text(), d(QDate::currentDate()));
    window.show();
    window.MemoTo->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the checks can follow at once.
    QCoreApplication::sendEvent(window.MemoTo, &enter);
    EXPECT_TRUE(window.MemoTo->toPlainText().isEmpty()) << "the key is swallowed";
    // Asks the window which of its children was given the focus. That answer does not depend on
    // the window being the active one on the desktop.
    EXPECT_EQ(window.focusWidget(), window.MemoCC);
}

TEST_F(Vemail, ALineBreakInTheSubjectIsRefusedBeforeAnythingIsSent)
{
    try {
        // A line break ends a mail header, so the rest of this subject would become a Bcc header
        // of its own and add a recipient.
        SendVemail({QStringLiteral("127.0.0.1:1"), QStringLiteral("office@shop.example")}, {QStringLiteral("a@b.example")}, {},
                   QStringLiteral("Bookings\r\nBcc: x@y.example"), QStringLiteral("body"));
        ADD_FAILURE() << "sent";
    } catch (const zarn::base::MailError &) {
    }
}

} // namespace
