// The complaint editor on a list's live query: the seven fields a new
// complaint waits for, its picks and their refusals, a completed complaint
// reopened, and the printed and e-mailed complaint read back from its PDF.

#include "zarn/cm/Complaints.h"

#include "SmtpSink.h"
#include "zarn/cm/ComplaintReports.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmtpMail.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/PendingRules.h"
#include "zarn/common/DocTypes.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/common/Messages.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zarn;

// Named: its file is built together with others that have helpers of the same names.
namespace complaint_test {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Each test gets its own dataset, connection and live query, and the editor under test shares that
// query. A test can therefore change a field through q and look at the form, or work the form and
// read the field back from q.
class ComplaintEditor : public ::testing::Test {
protected:
    ComplaintEditor() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        // The signed-in user is an ordinary one; whether a form shows the administration notes is
        // settled by the argument each test passes to the form.
        SetCurrentModuleUser({s("CLERK"), s("Clerk"), QString(), QLatin1Char('3')});
        ex("INSERT INTO NAMES (USERNAME, DISPLAYNM, Inactive) VALUES ('CLERK', 'Cleo Clerk', FALSE), "
           "('BOSS', 'Bea Boss', FALSE)");
        ex("INSERT INTO COMPNAT (DESCRIPT) VALUES ('Late delivery'), ('Wrong colour')");
        // IDs and numbers are stored padded with leading blanks, '  2001' to six characters and '
        // 1234' to eight. Tests that set or pick them must use the padded text.
        ex("INSERT INTO CUST (ID, COMPANY, BUSRES) VALUES ('  2001', 'Kauri Homes', TRUE)");
        // This installer is a contractor but inactive, which is what the refusal test needs.
        ex("INSERT INTO Vend (ID, COMPANY, CONTRACTOR, InActive) VALUES ('  INS1', 'Old Layer', TRUE, TRUE)");
        ex("INSERT INTO OE (ID, TYPE, NUMBER, SHIPTO1) VALUES ('  2001', 'I', '    1234', 'Kauri Homes')");
        ex("UPDATE Sys SET MailTemp = :M", {{s("M"), made.tempDir()}});
        names.load(*con);
        q = std::make_unique<db::Query>(con, s("SELECT * FROM COMP"));
        q->setRequestLive(true);
        cm::AddComplaintRules(*q, names);
        q->open();
    }
    // The current user and the mailer outlive the fixture, so both are cleared here. The mailers
    // of some tests capture local variables by reference and must not stay installed once the test
    // has returned.
    ~ComplaintEditor() override
    {
        SetCurrentModuleUser({});
        cm::ComplaintMailer() = {};
    }
    void ex(const char *sql, const db::Params &p = {}) { con->execute(QString::fromLatin1(sql), p); }
    // Leaves the query in insert state with just the customer and the raiser set by hand, so the
    // editor still has fields to wait for.
    void newComplaint()
    {
        q->append();
        (*q)[s("CUSTID")].setAsString(s("  2001"));
        (*q)[s("RAISEDBY")].setAsString(s("CLERK"));
    }
    // A saved complaint, completed or not, put into edit.
    void savedComplaint(bool completed)
    {
        // The row goes in by plain SQL, past the rules on q. That is how the action-by date can
        // lie five days back, which the rules refuse when a complaint is posted. REASON 2 is the
        // sales person, so the detail stands in Reason_SalesPerson.
        ex("INSERT INTO COMP (CUSTID, DT, DOCNO, RAISEDBY, ACTIONBY, DATE_RAISE, DATE_ACTIO, DATE_COMP, COMPLETED, NATURE, "
           "REASON, Reason_SalesPerson, NOTES, ADMINNOTES, ESTCOST) VALUES ('  2001', 'I', '    1234', 'CLERK', 'BOSS', :R, :A, "
           ":C, :D, 'Late delivery', 2, 'Sam Seller', 'Called twice', 'Refund agreed secretly', 12.5)",
           {{s("R"), QDate::currentDate().addDays(-10)},
            {s("A"), QDate::currentDate().addDays(-5)},
            {s("C"), completed ? QVariant(QDate(2026, 12, 1)) : QVariant()},
            {s("D"), completed}});
        // The open query has not seen the inserted row, so it reads again before moving to the
        // last one. It ends in edit state, which the editor needs.
        q->refresh();
        q->last();
        q->edit();
    }
    static bool on(QPushButton *b) { return b->isEnabled(); }

    // The order of these members matters: con comes from dm, which is built on the path of made.
    // Destruction runs backwards, so q goes before names, which its rules still use.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
    cm::TUserNames names;
    std::unique_ptr<db::Query> q;
};

// The steps add up on one complaint: after each one the three buttons are checked, and they may
// come on only after the last.
TEST_F(ComplaintEditor, ANewComplaintWaitsForAllSevenFieldsBeforeOkPrintAndEmail)
{
    // E-mail stays off while no mailer is installed, whatever the fields hold. This one is there
    // for the button alone and is not called in the test.
    cm::ComplaintMailer() = [](const QString &, const QString &, QString &) { return false; };
    newComplaint();
    cm::TfrmComplaints form(*q, false);
    form.show();
    EXPECT_FALSE(form.dbckbComp->isEnabled()) << "a complaint is not created completed";
    const std::function<void()> steps[] = {
        [&] { (*q)[s("ACTIONBY")].setAsString(s("BOSS")); },
        [&] { (*q)[s("DATE_ACTIO")].setAsDate(QDate::currentDate().addDays(3)); },
        [&] {
            (*q)[s("DT")].setAsString(s("I"));
            (*q)[s("DOCNO")].setAsString(s("    1234"));
        },
        [&] {
            // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so
            // the test sends the signal itself. Index 1 is 'Wrong colour', the second of the two
            // natures.
            form.dbcmbNature->setCurrentIndex(1);
            emit form.dbcmbNature->activated(1);
        },
        [&] { form.cmbReason->setCurrentIndex(2); },
        [&] { (*q)[s("Reason_SalesPerson")].setAsString(s("Sam Seller")); },
    };
    EXPECT_FALSE(on(form.bbnOK));
    int step = 0;
    for (const auto &fill : steps) {
        fill();
        ++step;
        // There are six steps, so last is false after steps 1 to 5, where the buttons must be off,
        // and true after step 6, where they must be on.
        const bool last = step == int(std::size(steps));
        EXPECT_EQ(on(form.bbnOK), last) << "after step " << step;
        EXPECT_EQ(on(form.bbnPrint), last) << "after step " << step;
        EXPECT_EQ(on(form.bbnEmail), last) << "after step " << step;
    }
    // Another document: the reason detail goes.
    (*q)[s("DOCNO")].setAsString(s("    1235"));
    EXPECT_TRUE((*q)[s("Reason_SalesPerson")].asString().isEmpty());
    EXPECT_FALSE(on(form.bbnOK));
    // The nature does not depend on the document, so the choice from the fourth step is still
    // there.
    EXPECT_EQ((*q)[s("NATURE")].asString(), s("Wrong colour"));
    form.close();
}

TEST_F(ComplaintEditor, PickFollowsThePickableFocusAndEnteringTheNotesStampsThem)
{
    savedComplaint(false);
    cm::TfrmComplaints edit(*q, false);
    edit.show();
    EXPECT_FALSE(edit.bbnPick->isEnabled());
    // Both forms work on the same query, so the first edit is cancelled before newComplaint
    // appends a row to it.
    edit.bbnCancel->click();

    newComplaint();
    cm::TfrmComplaints form(*q, false);
    form.show();
    // The signal is raised by hand, so the test does not depend on the window system giving the
    // form the focus.
    emit qApp->focusChanged(nullptr, form.dbeTo);
    EXPECT_TRUE(form.bbnPick->isEnabled()) << "the action-by box picks";
    {
        // The script answers prompts while it is in scope: this one chooses BOSS in the pick list
        // that the click opens.
        ui::ScopedScriptedPrompter script({s("pick BOSS")});
        form.bbnPick->click();
    }
    // The field holds the user name BOSS, while the box shows the display name, Bea Boss.
    EXPECT_EQ((*q)[s("ACTIONBY")].asString(), s("BOSS"));
    EXPECT_EQ(form.dbeTo->text(), s("Bea Boss"));
    emit qApp->focusChanged(form.dbeTo, form.dbeCost);
    EXPECT_FALSE(form.bbnPick->isEnabled()) << "the cost is typed, not picked";

    // sendEvent delivers the event before it returns, so the stamp can be checked at once. It is
    // today's date in the short format and a blank, at the start of the notes.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(form.dbmNotes, &in);
    const QString stamp = QDate::currentDate().toString(db::shortDateFormat()) + QLatin1Char(' ');
    EXPECT_TRUE((*q)[s("NOTES")].asString().startsWith(stamp)) << (*q)[s("NOTES")].asString().toStdString();
    form.bbnCancel->click();
}

TEST_F(ComplaintEditor, PicksRefuseAProductWithoutDocumentAndAnInactiveInstaller)
{
    newComplaint();
    cm::TfrmComplaints form(*q, false);
    form.show();
    // Index 0 is the product. The new complaint has no document yet, so there is nothing to pick a
    // product from, and message 6022 comes instead.
    form.cmbReason->setCurrentIndex(0);
    {
        ui::ScopedScriptedPrompter script({s("ok")});
        form.PickFor(form.dbedReason);
        // The count must stop the test when it is wrong, because the next lines index the first
        // record.
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].number, 6022);
        EXPECT_EQ(script->records()[0].text, LoadZarnResString(6022, {26}));
    }
    form.cmbReason->setCurrentIndex(1);
    {
        // One blank follows the word pick and the other two belong to the padded ID '  INS1'. The
        // second answer closes the refusal that follows the pick.
        ui::ScopedScriptedPrompter script({s("pick   INS1"), s("ok")});
        form.PickFor(form.dbedReason);
        ASSERT_FALSE(script->records().isEmpty());
        // The refusal is looked for as the last prompt, whatever was recorded before it.
        EXPECT_EQ(script->records().last().number, 6567);
    }
    EXPECT_TRUE((*q)[s("Reason_Installer")].asString().isEmpty()) << "the detail is not changed";
    form.close();
}

TEST_F(ComplaintEditor, ACompletedComplaintReopensLockedWithAdministrationNotesForTheAdministratorOnly)
{
    // Each round adds a completed complaint of its own and opens it, first as a clerk and then as
    // the administrator.
    for (const bool admin : {false, true}) {
        savedComplaint(true);
        cm::TfrmComplaints form(*q, admin);
        form.show();
        // The label shows the stored completion date, not today's.
        EXPECT_EQ(form.lbCompDate->text(), s("Completed : ") + QDate(2026, 12, 1).toString(db::shortDateFormat()));
        EXPECT_TRUE(form.lbCompDate->isVisible());
        EXPECT_TRUE(form.dbmNotes->isReadOnly());
        EXPECT_FALSE(form.dbckbComp->isEnabled());
        EXPECT_FALSE(form.dbeCost->isEnabled());
        EXPECT_FALSE(form.dbeFrom->isEnabled());
        EXPECT_EQ(form.gbAdminNotes->isVisible(), admin);
        // The administration notes stay writable on a completed complaint although the ordinary
        // notes are locked; for the clerk the box is merely hidden.
        EXPECT_FALSE(form.dbmAdminNotes->isReadOnly());
        EXPECT_TRUE(on(form.bbnOK));
        // Cancel ends the edit, so the next round can refresh the query and put another row into
        // edit.
        form.bbnCancel->click();
    }
}

TEST_F(ComplaintEditor, TheEmailedPdfIsNamedForTheComplaintGoesAfterwardsAndStampsTheAddress)
{
    savedComplaint(false);
    QString sentName, sentText;
    bool existed = false;
    cm::ComplaintMailer() = [&](const QString &file, const QString &subject, QString &address) {
        sentName = QFileInfo(file).fileName();
        existed = QFile::exists(file);
        // The text has to be read inside the mailer, because the PDF is gone once Email returns.
        sentText = test::pdfText(file);
        EXPECT_EQ(subject, s("Customer Complaint"));
        // The address goes back through the reference. Together with the result true it makes the
        // editor add it to the end of NOTES, which is checked below.
        address = s("bea@kauri.example");
        return true;
    };
    cm::TfrmComplaints form(*q, false);
    form.show();
    form.Email();
    // The padding is dropped from the name: '  2001' gives 2001 and '    1234' gives 1234, with
    // the document type in words between them.
    EXPECT_EQ(sentName, s("Complaint Customer 2001 ") + GetDocName(s("I")) + s(" 1234.pdf"));
    EXPECT_TRUE(existed);
    EXPECT_FALSE(QFile::exists(QDir(made.tempDir()).filePath(sentName))) << "the PDF goes after the mail";
    EXPECT_TRUE(sentText.contains(s("Late delivery"))) << sentText.toStdString();
    EXPECT_TRUE(sentText.contains(s("Called twice")));
    EXPECT_FALSE(sentText.contains(s("Refund agreed secretly"))) << "a clerk's PDF carries no administration notes";
    EXPECT_TRUE((*q)[s("NOTES")].asString().endsWith(s("bea@kauri.example")));

    const QString pdf = test::artifactDir() + s("/complaint-admin.pdf");
    // The second form opens on the same row, still in edit, so only the administrator argument
    // differs between the two PDFs.
    cm::TfrmComplaints admin(*q, true);
    admin.show();
    ASSERT_TRUE(admin.PrintTo(pdf));
    EXPECT_TRUE(test::pdfText(pdf).contains(s("Refund agreed secretly")));
    admin.bbnCancel->click();
    form.bbnCancel->click();
}

// With no mail folder set up the PDF goes to a folder of this mail's own in
// the temporary folder: a file planted under the complaint's name in the
// shared folder is left as it was, the server gets the complaint, and the
// folder goes after the mail.
TEST_F(ComplaintEditor, WithNoMailFolderTheComplaintGoesThroughAFolderOfItsOwnAndNothingStays)
{
    test::SmtpSink sink;
    ASSERT_TRUE(sink.error().isEmpty()) << sink.error().toStdString();
    // Takes back the mail folder that the fixture has set.
    ex("UPDATE Sys SET MailTemp = ''");
    savedComplaint(false);
    QTemporaryDir shared;
    // On Unix Qt takes its temporary folder from TMPDIR. Pointing it at a folder of the test's own
    // shows exactly what the editor leaves there.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    const QString name = s("Complaint Customer 2001 ") + GetDocName(s("I")) + s(" 1234.pdf");
    // The planted file bears the very name the editor builds, so a PDF written straight into the
    // shared folder would overwrite it.
    const QString planted = QDir(shared.path()).filePath(name);
    {
        QFile f(planted);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("planted");
    }
    QString attached;
    cm::ComplaintMailer() = [&](const QString &file, const QString &subject, QString &address) {
        attached = file;
        base::MailMessage m;
        m.host = sink.host();
        m.sender = s("shop@tarrowdale.example");
        m.to = QStringList{s("bea@kauri.example")};
        m.subject = subject;
        m.body = s("Please find the complaint attached.");
        m.attachment = file;
        // The message is sent while the mailer still runs, because the attachment does not outlast
        // it.
        base::SendMail(m);
        address = m.to.first();
        return true;
    };
    cm::TfrmComplaints form(*q, false);
    form.show();
    form.Email();
    // The variable holds for the whole process. It is put back before the first ASSERT, which
    // could leave the test early.
    qputenv("TMPDIR", savedTmp);
    ASSERT_FALSE(attached.isEmpty());
    EXPECT_EQ(QFileInfo(attached).fileName(), name);
    EXPECT_NE(QFileInfo(attached).absolutePath(), QDir(shared.path()).absolutePath());
    EXPECT_EQ(test::readAll(planted), QByteArray("planted")) << "the planted file is left as it was";
    // The planted file must be the only entry, which also proves that the mail's own subfolder has
    // been removed.
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{name})
        << "nothing is left behind in the shared folder";
    const QJsonObject sent = sink.message(1);
    const QJsonArray att = sent[s("attachments")].toArray();
    ASSERT_EQ(att.size(), 1);
    EXPECT_EQ(att.at(0)[s("filename")].toString(), name);
    const QString text = test::pdfText(att.at(0)[s("path")].toString());
    EXPECT_TRUE(text.contains(s("Late delivery"))) << text.toStdString();
    EXPECT_TRUE((*q)[s("NOTES")].asString().endsWith(s("bea@kauri.example")));
    form.bbnCancel->click();
}

// Keeps the column lines, the heading among them, with the cells joined by bars. A value that
// wraps gives a further row with the other cells empty. EXPECT is used because ASSERT cannot stand
// in a function that returns a value.
QStringList reportRows(TKvoReport &report)
{
    EXPECT_TRUE(report.DoReport(60, 200));
    QStringList rows;
    for (int i = 0; i < report.LineCount(); ++i)
        if (report.Line(i).kind == TLineType::liColumns)
            rows << report.Line(i).texts.join(QLatin1Char('|'));
    return rows;
}

TEST_F(ComplaintEditor, TheReportsListLateAndOutstandingComplaintsWithTheirReasonAndCustomer)
{
    const QDate due(2026, 11, 10);
    // Every complaint is due on 10 November 2026; a null completion date means it is open. The
    // raise date moves with the length of the nature: ten letters and blanks give 31 October,
    // while the thirteen of "Open prospect" give 3 November.
    const auto add = [&](const char *nature, const QVariant &completed, const QVariant &reason, const char *cust,
                         const char *actionBy) {
        ex("INSERT INTO COMP (CUSTID, DT, DOCNO, RAISEDBY, ACTIONBY, DATE_RAISE, DATE_ACTIO, DATE_COMP, COMPLETED, NATURE, "
           "REASON, NOTES, ESTCOST) VALUES (:C, 'I', '    1234', 'CLERK', :A, :R, :D, :P, :X, :N, :W, 'Note line', 5)",
           {{s("C"), QString::fromLatin1(cust)}, {s("A"), QString::fromLatin1(actionBy)},
            {s("R"), due.addDays(-20 + int(qstrlen(nature)))}, {s("D"), due}, {s("P"), completed},
            {s("X"), completed.isValid()}, {s("N"), QString::fromLatin1(nature)}, {s("W"), reason}});
    };
    // One complaint for each case: completed on the due date, completed a day after it with a null
    // reason, open with reason -1, and open for a customer ID that is not in CUST.
    add("On the day", due, 1, "  2001", "BOSS");
    add("A day late", due.addDays(1), QVariant(), "  2001", "BOSS");
    add("Open minus", QVariant(), -1, "  2001", "BOSS");
    add("Open prospect", QVariant(), 2, "  3001", "CLERK");

    // The range takes in the due date and both completion dates. Only "A day late" is listed,
    // completed on the 11th against the 10th; completion on the due date is not late, and the open
    // complaints are left out.
    cm::TComplaintsReport late({false, {}, QDate(2026, 11, 1), QDate(2026, 11, 30)});
    const QStringList lateRows = reportRows(late);
    ASSERT_EQ(lateRows.size(), 2) << lateRows.join(s("\n")).toStdString(); // the heading and one complaint
    EXPECT_TRUE(lateRows[1].contains(s("A day late")));
    EXPECT_TRUE(lateRows[1].contains(s("|Product|"))) << "a null reason prints as Product";

    cm::TComplaintsReport open({true, {}, {}, {}});
    const QStringList openRows = reportRows(open);
    ASSERT_EQ(openRows.size(), 4) << openRows.join(s("\n")).toStdString(); // the last reason takes two lines
    EXPECT_TRUE(openRows[1].contains(s("Open minus")));
    EXPECT_TRUE(openRows[1].contains(s("Bea Boss|Cleo") ) || openRows[1].startsWith(s("Cleo Clerk|Bea Boss|")));
    // A combo box gives index -1 when nothing is chosen. It prints empty, unlike the null reason
    // above, which counts as 0 and prints as Product.
    EXPECT_TRUE(openRows[1].contains(s("| |")) || openRows[1].contains(s("||"))) << "a reason of -1 prints empty";
    EXPECT_TRUE(openRows[2].contains(s("Open prospect")));
    EXPECT_TRUE(openRows[2].contains(s("|Sales|"))) << "a value longer than its column goes on below";
    // Seven bars before the word put it in the eighth of ten columns, right below "Sales".
    EXPECT_EQ(openRows[3], s("|||||||Person||")) << "and is printed whole";
    EXPECT_FALSE(openRows[2].contains(s("Kauri"))) << "a prospect's complaint prints no customer";

    // Users picked, then "All" ticked again: the users no longer narrow the list.
    cm::TfrmComplaintsReport dialog(true, 186);
    dialog.rptUsers->SetAllChecked(false);
    // The first argument is the name shown and the second the user name; Choice returns the
    // latter.
    dialog.rptUsers->AddItem(s("Cleo Clerk"), s("CLERK"));
    EXPECT_EQ(dialog.Choice().users, QStringList{s("CLERK")});
    dialog.rptUsers->SetAllChecked(true);
    EXPECT_TRUE(dialog.Choice().users.isEmpty());

    // CLERK raised all four complaints, but only "Open prospect" is his to act on. One complaint
    // in the list shows that the choice of users applies to ACTIONBY, not RAISEDBY.
    cm::TComplaintsReport mine({true, {s("CLERK")}, {}, {}});
    const QStringList mineRows = reportRows(mine);
    ASSERT_EQ(mineRows.size(), 3); // the heading and one complaint of two lines
    EXPECT_TRUE(mineRows[1].contains(s("Open prospect")));
}

} // namespace complaint_test

namespace complaint_test {

TEST_F(ComplaintEditor, TheEditorAndTheReportDialogsRenderOffscreen)
{
    savedComplaint(false);
    cm::TfrmComplaints form(*q, true);
    form.show();
    // grab draws the form into an image without a screen. The images are kept among the test's
    // artifacts to be looked at; the checks cover little more than the width and the saving.
    const QImage editor = form.grab().toImage();
    EXPECT_GT(editor.width(), 300);
    EXPECT_TRUE(editor.save(test::artifactDir() + s("/complaint-editor.png")));
    form.bbnCancel->click();
    for (const bool outstanding : {true, false}) {
        cm::TfrmComplaintsReport dialog(outstanding, 186);
        EXPECT_EQ(dialog.windowTitle(), outstanding ? s("Complaints - Outstanding") : s("Complaints - Late Actioned"));
        EXPECT_TRUE(dialog.bbnOK->isEnabled());
        const QString options = dialog.MakeFooterStr();
        EXPECT_TRUE(options.startsWith(s("Report Type"))) << options.toStdString();
        EXPECT_TRUE(options.contains(outstanding ? s("Outstanding Complaints.") : s("Late Actioned.")));
        dialog.show();
        EXPECT_TRUE(dialog.grab().toImage().save(test::artifactDir() + (outstanding ? s("/outstanding.png") : s("/late.png"))));
        dialog.close();
    }
}

} // namespace complaint_test
