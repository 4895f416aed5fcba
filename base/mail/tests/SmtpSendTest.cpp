// Sends through a real SMTP server (aiosmtpd, started per test on a free
// loopback port) and reads back what arrived.
#include "ConfigHome.h"
#include "SmtpSink.h"
#include "zarn/base/KvoRepEmail.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn::base;
using zarn::test::readAll;
using zarn::test::SmtpSink;
using zarn::test::strings;

namespace {

// Each test gets its own server, a folder of files and a small PDF to attach; send() drives one
// dialog and hands back its outcome, log and error, and the test then compares these with what the
// server stored.
class SmtpSendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sink_.error().isEmpty()) << sink_.error().toStdString();
        pdf_ = files_.filePath(QStringLiteral("x.pdf"));
        QPdfWriter writer(pdf_);
        QPainter painter(&writer);
        painter.drawText(QPointF(200, 200), QStringLiteral("Sales by month"));
        // The PDF is completed by end(); writer is still alive at the size check below, so without
        // this call the file could be read half written.
        painter.end();
        ASSERT_GT(readAll(pdf_).size(), 100);
        // The host text carries the port, which differs from run to run. The sender has a display
        // name here; the tests expect the bare address in the envelope.
        ASSERT_TRUE(WriteSmtpSettings({sink_.host(), QStringLiteral("Shop Reports <reports@shop.example>")}));
    }

    // The dialogs under test: the program's, sent from its Send button, and
    // the report library's, sent unattended without being shown.
    enum class Way { Program, LibraryHidden };

    // Fills a dialog of that kind and sends; answers whether it was sent and
    // the dialog's log.
    bool send(Way way, const QString &to, QStringList *log, int *errorNumber, QString *errorText)
    {
        zarn::ui::ScopedScriptedPrompter script; // no question may be asked
        std::unique_ptr<TfrmKvoRepEmail> dlg;
        if (way == Way::Program)
            dlg = std::make_unique<TfrmKvoRepEmail>(pdf_, subject_);
        else
            dlg = std::make_unique<TfrmKvoRepEmail_Package>(pdf_, subject_, nullptr);
        dlg->SetToField(to);
        dlg->SetCCField(QStringLiteral("c@z.example"));
        dlg->SetBCCField(QStringLiteral("d@w.example"));
        dlg->mmMessage->setPlainText(QStringLiteral("Line one\nLine two"));
        EXPECT_TRUE(dlg->bbnOK->isEnabled());
        bool sent = false;
        // The two ways report failure differently: bbnOKClick() throws, while Send() returns false
        // and leaves its text in LastError(). So errorNumber is filled on the program's way only,
        // and stays as the caller set it on the other.
        if (way == Way::Program) {
            try {
                dlg->bbnOKClick();
                sent = true;
            } catch (const zarn::EZarnException &e) {
                *errorNumber = e.number();
                *errorText = e.message();
                EXPECT_TRUE(dlg->gbLog->isHidden()); // the dialog is as it was
                EXPECT_FALSE(dlg->pnlButtons->isHidden());
                EXPECT_FALSE(dlg->pnlForm->isHidden());
            }
        } else {
            sent = static_cast<TfrmKvoRepEmail_Package &>(*dlg).Send();
            *errorText = static_cast<TfrmKvoRepEmail_Package &>(*dlg).LastError();
        }
        EXPECT_EQ(dlg->result() == QDialog::Accepted, sent);
        for (int i = 0; i < dlg->lbLog->count(); ++i)
            *log << dlg->lbLog->item(i)->text();
        EXPECT_TRUE(script->records().isEmpty());
        return sent;
    }

    SmtpSink sink_;
    ScopedConfigHome home_;
    QTemporaryDir files_;
    // send() attaches this file; a test may point it at another one before calling.
    QString pdf_;
    // The dash and the umlaut are outside ASCII, so the subject must be encoded on the way and
    // decoded again to compare equal.
    const QString subject_ = QStringLiteral("Sales \u2013 M\u00e4rz report");
};

TEST_F(SmtpSendTest, ReportArrivesWithItsAttachmentAtEveryRecipient)
{
    const QByteArray pdfBytes = readAll(pdf_);
    // Both ways send to the same server, so the message number runs on: 1 is the program's, 2 the
    // library's.
    int n = 0;
    for (Way way : {Way::Program, Way::LibraryHidden}) {
        SCOPED_TRACE(way == Way::Program ? "program" : "library, hidden");
        QStringList log;
        int number = 0;
        QString error;
        // The semicolon at the end must not add an empty third address; the To list expected below
        // holds exactly two.
        ASSERT_TRUE(send(way, QStringLiteral("a@x.example; b@y.example;"), &log, &number, &error))
            << error.toStdString();
        // The program's dialog shows the conversation, the hidden one nothing.
        EXPECT_EQ(log.filter(QStringLiteral("< 250")).isEmpty(), way == Way::LibraryHidden) << log.join('\n').toStdString();

        const QJsonObject m = sink_.message(++n);
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m[QStringLiteral("mail_from")].toString(), QStringLiteral("reports@shop.example"));
        // The envelope names all four recipients, the blind copy included, while the headers must
        // not reveal that one: hence the has_bcc_header check below.
        EXPECT_EQ(strings(m[QStringLiteral("rcpt_tos")]),
                  (QStringList{"a@x.example", "b@y.example", "c@z.example", "d@w.example"}));
        EXPECT_EQ(strings(m[QStringLiteral("to")]), (QStringList{"a@x.example", "b@y.example"}));
        EXPECT_EQ(strings(m[QStringLiteral("cc")]), QStringList{"c@z.example"});
        EXPECT_FALSE(m[QStringLiteral("has_bcc_header")].toBool());
        EXPECT_EQ(strings(m[QStringLiteral("from")]), QStringList{"reports@shop.example"});
        EXPECT_EQ(m[QStringLiteral("subject")].toString(), subject_);
        EXPECT_FALSE(m[QStringLiteral("date")].toString().isEmpty());
        // Line ends arrive as CR LF and the text may end in an extra one, so both are evened out
        // before comparing.
        EXPECT_EQ(m[QStringLiteral("body")].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(),
                  QStringLiteral("Line one\nLine two"));

        const QJsonArray attachments = m[QStringLiteral("attachments")].toArray();
        ASSERT_EQ(attachments.size(), 1);
        const QJsonObject a = attachments.at(0).toObject();
        EXPECT_EQ(a[QStringLiteral("filename")].toString(), QStringLiteral("x.pdf"));
        EXPECT_EQ(a[QStringLiteral("content_type")].toString(), QStringLiteral("application/pdf"));
        EXPECT_EQ(a[QStringLiteral("transfer_encoding")].toString(), QStringLiteral("base64"));
        // Compared inside EXPECT_TRUE, so a mismatch does not print two whole PDFs into the test
        // output.
        EXPECT_TRUE(readAll(a[QStringLiteral("path")].toString()) == pdfBytes);
    }
}

TEST_F(SmtpSendTest, RefusedRecipientIsReportedAndNothingIsSent)
{
    for (Way way : {Way::Program, Way::LibraryHidden}) {
        SCOPED_TRACE(way == Way::Program ? "program" : "library, hidden");
        QStringList log;
        int number = 0;
        QString error;
        // The first address is acceptable and only the second is refused, so this shows that one
        // refusal stops the message for everybody.
        EXPECT_FALSE(send(way, QStringLiteral("a@x.example;reject@y.example"), &log, &number, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("550"))) << error.toStdString();
        if (way == Way::Program) {
            EXPECT_EQ(number, 6026);
        }
    }
    EXPECT_TRUE(sink_.message(1).isEmpty());
}

TEST_F(SmtpSendTest, ServerCertificateIsCheckedBeforeAnythingIsSent)
{
    // A server offering STARTTLS with a certificate nobody vouches for.
    QProcess openssl;
    const QString cert = files_.filePath(QStringLiteral("cert.pem"));
    const QString key = files_.filePath(QStringLiteral("key.pem"));
    // The certificate is self-signed and valid for one day; -nodes leaves the key without a
    // passphrase, so the server can load it unattended.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                   "-keyout", key, "-out", cert});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0)
        << openssl.readAllStandardError().toStdString();
    SmtpSink tlsSink({QStringLiteral("--starttls"), cert, key});
    ASSERT_TRUE(tlsSink.error().isEmpty()) << tlsSink.error().toStdString();
    // Replaces the settings from SetUp(), so that send() talks to the TLS server rather than to
    // sink_.
    ASSERT_TRUE(WriteSmtpSettings({tlsSink.host(), QStringLiteral("reports@shop.example")}));

    QStringList log;
    int number = 0;
    QString error;
    EXPECT_FALSE(send(Way::Program, QStringLiteral("a@x.example"), &log, &number, &error));
    EXPECT_EQ(number, 6026);
    EXPECT_TRUE(error.contains(QStringLiteral("certificate"), Qt::CaseInsensitive)) << error.toStdString();
    // STARTTLS in the log together with no MAIL FROM places the failure between the two:
    // encryption was asked for, and the sending stopped before the envelope began.
    EXPECT_FALSE(log.filter(QStringLiteral("> STARTTLS")).isEmpty()) << log.join('\n').toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("MAIL FROM")).isEmpty()) << log.join('\n').toStdString();
    EXPECT_TRUE(tlsSink.message(1).isEmpty());
}

TEST_F(SmtpSendTest, ControlCharactersInTheFileNameStayInsideIt)
{
    // Written into a header as it is, the CR LF in this name would end the line and turn the rest
    // into a Bcc header of its own.
    const QString odd = files_.filePath(QStringLiteral("r\r\nBcc: v@x.example.pdf"));
    ASSERT_TRUE(QFile::copy(pdf_, odd));
    pdf_ = odd;
    QStringList log;
    int number = 0;
    QString error;
    ASSERT_TRUE(send(Way::LibraryHidden, QStringLiteral("a@x.example"), &log, &number, &error)) << error.toStdString();
    const QJsonObject m = sink_.message(1);
    EXPECT_FALSE(m[QStringLiteral("has_bcc_header")].toBool());
    EXPECT_EQ(strings(m[QStringLiteral("rcpt_tos")]), (QStringList{"a@x.example", "c@z.example", "d@w.example"}));
    const QJsonArray attachments = m[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    // CR and LF each become one underscore, which gives the two after the r; the rest of the name
    // is kept.
    EXPECT_EQ(attachments.at(0)[QStringLiteral("filename")].toString(), QStringLiteral("r__Bcc: v@x.example.pdf"));
    EXPECT_TRUE(readAll(attachments.at(0)[QStringLiteral("path")].toString()) == readAll(odd));
}

} // namespace
