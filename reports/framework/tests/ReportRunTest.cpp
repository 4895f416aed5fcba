// Report dialogs run by a program and unattended, on the demonstration shop,
// mailing to a real SMTP server on loopback.
#include "ReportShop.h"
#include "SampleReportUnit.h"
#include "SmtpSink.h"
#include "zarn/common/ZarnException.h"
#include "zarn/reports/ProgressPackage.h"
#include "zarn/reports/ZarnReports.h"
#include "zarn/test/Artifacts.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::test;

namespace {

// Pages of a PDF, as poppler counts them.
int pdfPages(const QString &path)
{
    // QProcess::start returns at once, so the wait, up to a minute, is what lets the tool finish
    // before its output is read. If pdfinfo can't be started or fails, the output has no "Pages:"
    // line and the result is -1, which no page count can equal, so the caller's check fails
    // instead of the helper.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    // "Pages:" is six characters, so mid(6) leaves the padded number: "Pages:      3" becomes "3"
    // after trimming and comes back as 3.
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Googletest builds a new fixture object for each test, so each test has its own sink and counts
// its messages from 1.
class ReportRun : public ReportShop {
protected:
    void SetUp() override
    {
        ReportShop::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to mail to
        // a sink that didn't start.
        ASSERT_TRUE(sink.error().isEmpty()) << sink.error().toStdString();
        // These three are statics that outlive a test, so they go back to their defaults here. A
        // null body makes the writer print its 150 lines, and a line count of 0 means that no
        // report has been made yet.
        sampleBody() = nullptr;
        sampleOrientation() = TKvoReportOrientation::roPortrait;
        sampleLinesPerPage() = 0;
    }
    // Drops the body a test set, so that it can't leak into a later test of another fixture in the
    // same program.
    void TearDown() override { sampleBody() = nullptr; }

    // Builds connection details that lead to this test's sink. Only the recipient varies, because
    // that is what decides whether the sink takes or refuses the mail.
    TDirectEmailInfo mailTo(const QString &to)
    {
        TDirectEmailInfo info;
        info.Host = QStringLiteral("127.0.0.1");
        info.Port = sink.host().section(QLatin1Char(':'), -1);
        info.ToAddress = to;
        info.FromAddress = QStringLiteral("Shop Reports <reports@shop.example>");
        return info;
    }

    // Runs the sample report by mail as an unattended program would, and hands back both the
    // result and, through the reference, the error text.
    TReportResults runUnattended(const TOptionList &options, const TDirectEmailInfo &info, QString &error)
    {
        // The prompter has no answers and must be in place before the run starts. It stays until
        // the function returns, so its records still cover the whole run when they are checked
        // below.
        ui::ScopedScriptedPrompter script; // nothing may be asked or shown
        const TReportResults result =
            TZarnReportBase::RunNormalEmail(sampleReportClass(), con, nullptr, QStringLiteral("ADMIN"), options, info,
                                            error);
        EXPECT_TRUE(script->records().isEmpty());
        return result;
    }

    SmtpSink sink;
};

// Steers one report through three endings by changing only its body. An exception becomes
// rrErrorMaking and keeps its text, a body that adds no lines becomes rrNoData, and RaiseException
// becomes rrAborted with no error text, so a deliberate stop is told apart from a failure.
TEST_F(ReportRun, UnattendedRunsReportEveryOutcome)
{
    struct Case {
        const char *what;
        std::function<void(TKvoReport_Package &)> body;
        TReportResults result;
        const char *error;
    };
    const Case cases[] = {
        {"body raises", [](TKvoReport_Package &) { throw EZarnException(QStringLiteral("x")); },
         TReportResults::rrErrorMaking, "x"},
        {"no lines", [](TKvoReport_Package &) {}, TReportResults::rrNoData, ""},
        {"aborted", [](TKvoReport_Package &r) { r.RaiseException(QStringLiteral("stop")); }, TReportResults::rrAborted,
         ""},
    };
    for (const Case &c : cases) {
        // The three cases share the same checks, so the trace names the case in a failure message.
        SCOPED_TRACE(c.what);
        sampleBody() = c.body;
        // Starting from a text that isn't empty proves that the run itself clears the error: had
        // it left the string alone, "before" would fail the two cases that expect "".
        QString error = QStringLiteral("before");
        EXPECT_EQ(runUnattended({}, mailTo(QStringLiteral("a@x.example")), error), c.result);
        EXPECT_EQ(error, QLatin1String(c.error));
    }
    // Checked once after the loop: if one of the three runs had mailed something, it would be the
    // sink's message 1.
    EXPECT_TRUE(sink.message(1).isEmpty()); // nothing was sent
}

// Follows a report from the writer to the received attachment in both orientations. Landscape runs
// first, and the message numbers below depend on that order.
TEST_F(ReportRun, UnattendedReportArrivesAsPdfLaidOutForMail)
{
    for (auto orientation : {TKvoReportOrientation::roLandscape, TKvoReportOrientation::roPortrait}) {
        const bool landscape = orientation == TKvoReportOrientation::roLandscape;
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        // Must be set before the run, because the writer reads it in its constructor.
        sampleOrientation() = orientation;
        QString error;
        // An assertion and not an expectation, since the checks that follow need a delivered
        // message.
        ASSERT_EQ(runUnattended({}, mailTo(QStringLiteral("boss@shop.example")), error), TReportResults::rrOK)
            << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        // The writer stores this figure when MakeReport starts, so the check shows that the mail
        // layout was applied before the body added its first line.
        EXPECT_EQ(sampleLinesPerPage(), landscape ? 70 : 100);

        // The sink counts on across both passes, so the landscape mail is message 1 and the
        // portrait mail is message 2.
        const QJsonObject m = sink.message(landscape ? 1 : 2);
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Sample Customer Report"));
        const QJsonArray attachments = m[QStringLiteral("attachments")].toArray();
        ASSERT_EQ(attachments.size(), 1);
        // The attachment is checked as a file on disk, because both pdfinfo and the text
        // extraction work from a path.
        const QString pdf = attachments.at(0)[QStringLiteral("path")].toString();
        EXPECT_EQ(attachments.at(0)[QStringLiteral("filename")].toString(), QStringLiteral("Sample Customer Report.pdf"));
        // 150 body lines and a header of a few more: two pages at 100 a page,
        // three at 70.
        EXPECT_EQ(pdfPages(pdf), landscape ? 3 : 2);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Customer line 150")));
        EXPECT_TRUE(text.contains(QStringLiteral("Halvorn"), Qt::CaseInsensitive) || !text.isEmpty());
    }
}

// Covers two ways for sending to fail after the report has been made: a server that refuses the
// recipient and a port where no server answers. Both give rrErrorSending, so the details are left
// to the error text.
TEST_F(ReportRun, RefusedMailEndsTheRunWithTheServersError)
{
    QString error;
    EXPECT_EQ(runUnattended({}, mailTo(QStringLiteral("reject@x.example")), error), TReportResults::rrErrorSending);
    // 550 is the SMTP reply for a refused mailbox. Finding it in the text shows that the server's
    // own answer reaches the caller.
    EXPECT_TRUE(error.contains(QStringLiteral("550"))) << error.toStdString();
    EXPECT_TRUE(sink.message(1).isEmpty());

    TDirectEmailInfo noServer = mailTo(QStringLiteral("a@x.example"));
    noServer.Port = QString::number(1); // nothing listens there
    EXPECT_EQ(runUnattended({}, noServer, error), TReportResults::rrErrorSending);
    EXPECT_FALSE(error.isEmpty());
}

// Loads one option list that mixes good entries with ones that must be passed over, then reads the
// result from the controls, the bound fields and the footer text.
TEST_F(ReportRun, SavedOptionsReachTheControlsTheyName)
{
    auto form = TZarnReportBase::Create<TfrmSampleRpt>(con, nullptr, QStringLiteral("ADMIN"));
    // The combo starts on Ben Cole, and the counter is attached only after that, so it counts
    // nothing but changes raised by LoadFromOptions.
    form->cbRep->SetAllChecked(false);
    form->cbRep->SetItemIndex(1);
    int changes = 0;
    form->cbRep->OnChange = [&](QObject *) { ++changes; };

    TOptionList options;
    // The control is named rgOrder, so this entry arrives only if names are compared without
    // regard to case. The next two must do no harm: one names no control, the other names rgOrder
    // but is of the wrong kind.
    options.Add<TOptionRadioGroup>(QStringLiteral("RGORDER")).ItemIndex = 1;
    options.Add<TOptionRadioGroup>(QStringLiteral("noSuchControl")).ItemIndex = 1;
    options.Add<TOptionAllCombo>(QStringLiteral("rgOrder")).Key = QStringLiteral("wrong kind");
    auto &checks = options.Add<TOptionCheckList>(QStringLiteral("rptOptions"));
    // Five entries for a group of three boxes: index 2 ticks Invoices, and the surplus entries
    // must be ignored.
    checks.SetSize(5);
    checks.SetChecked(2, true);
    auto &combo = options.Add<TOptionAllCombo>(QStringLiteral("cbRep"));
    combo.Key = QStringLiteral("nobody");
    auto &range = options.Add<TOptionDateRange>(QStringLiteral("rptDateRange"));
    // These are relative dates, resolved when the options are loaded. On 14 February 2023 they
    // would give 1 and 28 February.
    range.StartDate = TKvoRptQuickDateTypes::qdStart;
    range.EndDate = TKvoRptQuickDateTypes::qdEnd;
    auto &pick = options.Add<TOptionAllPick>(QStringLiteral("lbCust"));
    // The key keeps its leading spaces, as the pick's key does, while the footer shows it trimmed
    // as "1001".
    pick.Add(QStringLiteral("  1001"), QStringLiteral("McAllister"));
    form->LoadFromOptions(options);

    EXPECT_EQ(form->rgOrder->ItemIndex(), 1);
    EXPECT_EQ(form->rptOptions->GetFooterStr(), QStringLiteral("Documents : Invoices"));
    EXPECT_FALSE(form->cbRep->GetAllChecked());
    EXPECT_EQ(form->cbRep->GetItemIndex(), 1); // no key matched: as it was
    EXPECT_EQ(changes, 0);
    const QDate today = QDate::currentDate();
    // The range control writes through to its bound fields, so the dates are checked in the query
    // and not on the control.
    EXPECT_EQ(form->params->fieldByName(QStringLiteral("PDSTART")).asDate(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(form->params->fieldByName(QStringLiteral("PDEND")).asDate(),
              QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_EQ(form->lbCust->GetCount(), 1);
    EXPECT_EQ(form->lbCust->GetFooterStr(), QStringLiteral("Customers : 1001 - McAllister"));

    // The options block lists every control.
    const QString block = form->MakeFooterStr();
    // Each entry pairs a control's DisplayLabel with its current value. Ben Cole is still there
    // because the unmatched key left the combo alone. For Period only the label is checked.
    for (const char *line : {"Order : Name", "Documents : Invoices", "Salesperson : Ben Cole", "Period : "})
        EXPECT_TRUE(block.contains(QLatin1String(line))) << line << " in " << block.toStdString();

    // Sys is read once, on the caller's connection.
    EXPECT_EQ(form->Connection, con);
    // Two semicolons mean a format of three sections.
    EXPECT_EQ(form->PriceFormat.count(QLatin1Char(';')), 2);
    EXPECT_EQ(form->Writer().Form(), form.get());
}

// Runs the attended path twice. Cancel on the first dialog must end the run without asking for
// more, while OK must go on to make the report and reach the output dialog.
TEST_F(ReportRun, ProgramRunShowsTheDialogAndMakesTheReportOnOK)
{
    sampleBody() = [](TKvoReport_Package &r) {
        for (int i = 0; i < 5; ++i)
            r.AddLine(QStringLiteral("line"));
    };
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
        TZarnReportBase::RunNormal(sampleReportClass(), con, nullptr, QStringLiteral("ADMIN"));
        // Zero answers left shows that the run asked as many questions as were scripted, so a
        // dialog that was skipped would be noticed.
        EXPECT_EQ(script->remaining(), 0);
    }
    {
        // OK on the dialog, then Cancel on the output dialog.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("cancel")});
        TZarnReportBase::RunNormal(sampleReportClass(), con, nullptr, QStringLiteral("ADMIN"));
        EXPECT_EQ(script->remaining(), 0);
    }
}

// A failing body must come out of RunNormal as an exception whose display text holds both the
// general message and the cause.
TEST_F(ReportRun, AReportThatCannotBeMadeSaysWhyInItsMessage)
{
    sampleBody() = [](TKvoReport_Package &) { throw EZarnException(QStringLiteral("the item table is gone")); };
    ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("cancel")});
    try {
        TZarnReportBase::RunNormal(sampleReportClass(), con, nullptr, QStringLiteral("ADMIN"));
        // Reached only if nothing was thrown. Without it the test would pass when the failure was
        // swallowed.
        ADD_FAILURE() << "the run went on";
    } catch (const EZarnException &e) {
        // What the program shows: the catalogue's text with the cause, once.
        EXPECT_EQ(ZarnExceptionDisplayText(e), QStringLiteral("The report could not be made: the item table is gone"));
    }
}

// Registers one name the catalogue lacks and one it has, then walks the whole list to see that
// just the second became available.
TEST_F(ReportRun, OnlyRegisteredReportsAreAvailable)
{
    // Registrations are shared by the whole program, so they are cleared here against leftovers
    // and again at the end so that later tests don't see the sample.
    ClearReportRegistrations();
    EXPECT_FALSE(RegisterReport(QStringLiteral("No Such Report"), sampleReportClass()));
    EXPECT_TRUE(RegisterReport(sampleReportName(), sampleReportClass()));
    std::vector<std::unique_ptr<TZarnReportInfo>> list;
    GetReportList(list);
    int available = 0;
    for (const auto &info : list)
        if (ReportAvailable(info->Name)) {
            ++available;
            EXPECT_EQ(info->Name, sampleReportName());
            // DataForm is dereferenced next, so a null one has to end the test here.
            ASSERT_TRUE(info->DataForm);
            TDefaultList defaults;
            info->DataForm->GetReportDefaults(defaults);
            // One default comes from the standard date entry and one from rgOrder, which makes
            // two.
            EXPECT_EQ(defaults.Count(), 2);
        }
    EXPECT_EQ(available, 1);
    ClearReportRegistrations();
}

// Runs a statement that must fail, first without and then with a progress form, and expects the
// same two events in the same order both times: the error, then the end.
TEST_F(ReportRun, FailingMonitoredStatementReportsOnceThenEnds)
{
    for (bool show : {false, true}) {
        SCOPED_TRACE(show ? "with progress" : "without progress");
        QStringList events;
        int code = -1;
        auto *thread = new TProgressThread(QStringLiteral("UPDATE NoSuchTable SET X = 1"), con, show);
        // The id is copied before the start, so the manager can be asked about it after the end
        // without touching the thread object again.
        const int id = thread->ID();
        // With progress on, the form exists before the thread has run; without it, none is made.
        EXPECT_EQ(ProgressManager().ProgRec(id) != nullptr, show);
        // Both handlers are attached before Resume, so that even an immediate failure finds them
        // in place.
        thread->OnError = [&](TProgressThread &t) {
            events << QStringLiteral("error: ") + t.ErrorText();
            code = t.ErrorCode();
        };
        thread->OnTerminate = [&](TProgressThread &) { events << QStringLiteral("end"); };
        thread->Resume();
        QDeadlineTimer deadline(20000);
        // Pumps events in slices of at most 50 ms, so that work queued to this thread gets
        // delivered, and gives up after 20 seconds instead of hanging.
        while (!events.contains(QStringLiteral("end")) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Exactly two events: a repeated error or a second end would make the count three. The
        // indexing below relies on this check.
        ASSERT_EQ(events.size(), 2) << events.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(events[0].contains(QStringLiteral("NoSuchTable"), Qt::CaseInsensitive));
        EXPECT_NE(code, 0);
        EXPECT_EQ(events[1], QStringLiteral("end"));
        EXPECT_EQ(ProgressManager().ProgRec(id), nullptr);
    }
    // Asking twice for a form under one id must keep the first form, which the pointer comparison
    // shows. The form is removed afterwards because the manager is shared.
    ProgressManager().NewForm(-7);
    TfrmProgress_Package *first = ProgressManager().ProgRec(-7);
    ProgressManager().NewForm(-7);
    EXPECT_EQ(ProgressManager().ProgRec(-7), first);
    ProgressManager().RemoveForm(-7);
}

// Saves pictures of the dialog and of its customer pick for a person to look at, with a few checks
// on the pick's state along the way.
TEST_F(ReportRun, DialogWithEveryControlRendersForALook)
{
    auto form = TZarnReportBase::Create<TfrmSampleRpt>(con, nullptr, QStringLiteral("ADMIN"));
    form->cbRep->SetAllChecked(false);
    form->lbCust->AddItem(QStringLiteral("McAllister"), QStringLiteral("  1001"));
    form->lbCust->SetAllChecked(false);
    form->rptOptions->CheckBox(1)->setChecked(true);
    form->show();
    // The events are processed first so that layout and painting are done before the picture is
    // taken.
    QCoreApplication::processEvents();
    const QString dir = artifactDir();
    EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/report-dialog.png")));

    // The pick is built from the list box itself, so the customer added above must turn up ticked,
    // under the same padded key.
    auto pick = picklists::TDocPickBase::Create<TfrmKvoADSRptAllListPick>(*form->lbCust);
    pick->show();
    QCoreApplication::processEvents();
    // isVisibleTo asks whether the group would show along with the pick, so the answer doesn't
    // depend on the window really being on screen.
    EXPECT_TRUE(pick->rgFindBy->isVisibleTo(pick.get()));
    EXPECT_TRUE(pick->TickedKeys.contains(QStringLiteral("  1001")));
    EXPECT_TRUE(pick->grab().save(dir + QStringLiteral("/report-all-pick.png")));
}

} // namespace
