/*
 * Runs a report either through a modal output dialog or, when SilentEmail is set, unattended to a
 * mailed PDF. RunReportB picks the path; both print through TfrmPrint_Package, whose silent
 * Prepare calls DoReport to make the lines before PrintSilentEmail writes and sends them. Failures
 * of making and sending are left in Result and ErrorText, which is how an unattended caller learns
 * of them. The progress helpers show nothing in a silent run.
 */
#include "zarn/reports/KvoReptPackage.h"

#include "zarn/base/KvoRepEmail.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/SmtpMail.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Errors.h"
#include "zarn/reports/ReportUtils.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace zarn::reports {

// A blank port leaves the host setting exactly as entered. Otherwise the parsed host is joined to
// the separate port, which then takes the place of one given with the host.
QString EmailServer(const TEmailInfo &info)
{
    const QString port = info.Port.trimmed();
    if (port.isEmpty())
        return info.Host;
    const base::SmtpServer server = base::ParseSmtpServer(info.Host);
    // An IPv6 address holds colons itself, so it is bracketed to keep the port apart: host "::1"
    // with port "25" gives "[::1]:25".
    const QString host = server.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + server.host + QLatin1Char(']')
                                                                : server.host;
    return host + QLatin1Char(':') + port;
}

// ---- engine ----------------------------------------------------------------------

TKvoReport_Package::TKvoReport_Package(TKvoRptForm *form)
{
    SetForm(form);
}

// Closes windows a failed or aborted run left open. It also keeps the cancel callback, which holds
// this object's pointer, from outliving it.
TKvoReport_Package::~TKvoReport_Package()
{
    WorkingEnd();
    PleaseWaitEnd();
}

// EndReport is reached only when MakeReport returns; an abort or error leaves before it. A report
// with no lines still returns true, with rrNoData, so callers that need content must check
// LineCount as well.
bool TKvoReport_Package::DoReport(int linesPerPage, int pageWidth)
{
    BeginReport(linesPerPage, pageWidth);
    ErrorText.clear();
    bool made = false;
    try {
        made = MakeReport();
        if (made)
            Result = LineCount() > 0 ? TReportResults::rrOK : TReportResults::rrNoData;
    } catch (const db::SilentAbort &) {
        Result = TReportResults::rrAborted;
        return false;
    } catch (const EZarnException &e) {
        // A ZarnException can also stand for a quiet abort; it then gets the same result as
        // db::SilentAbort, with ErrorText left empty.
        if (e.isSilentAbort()) {
            Result = TReportResults::rrAborted;
            return false;
        }
        Result = TReportResults::rrErrorMaking;
        ErrorText = e.message();
        // Attended runs rethrow as message 6005 with the first exception kept as its cause. A
        // throw from this handler is not caught by the std::exception handler below, so the text
        // is wrapped once.
        if (!SilentEmail)
            throw EZarnException(6005, {}, {ErrorText}, std::current_exception());
        return false;
    } catch (const std::exception &e) {
        Result = TReportResults::rrErrorMaking;
        const auto *db = dynamic_cast<const db::DbError *>(&e);
        ErrorText = db ? db->message() : QString::fromLocal8Bit(e.what());
        if (!SilentEmail)
            throw EZarnException(6005, {}, {ErrorText}, std::current_exception());
        return false;
    }
    EndReport(made);
    return made;
}

bool TKvoReport_Package::RunReportB()
{
    AfterFormShow();
    if (!SilentEmail)
        return Print_bRun(*this);
    try {
        TfrmPrint_Package dialog(*this, TPrintMode::pmSilentEmail);
        return dialog.PrintIt();
    } catch (const std::exception &e) {
        // Nothing escapes an unattended run; the outcome is in Result.
        if (ErrorText.isEmpty())
            ErrorText = QString::fromLocal8Bit(e.what());
        return false;
    }
}

// In a silent run the message is dropped and a SilentAbort raised, which DoReport turns into
// rrAborted. Attended, the same call ends as rrErrorMaking with the message shown.
void TKvoReport_Package::RaiseException(const QString &message, bool abort) const
{
    if (SilentEmail || abort)
        throw db::SilentAbort();
    throw EZarnException(message);
}

// Only an exact zero is blanked; 0.001 is still formatted. The result is at most 15 characters.
QString TKvoReport_Package::MoneyFmt(double value, bool blankZero)
{
    if (value == 0 && blankZero)
        return {};
    return ZarnFormat(QStringLiteral("%m"), {value}).left(15);
}

// A lookup that found no row leaves its dataset at the end, so the report prints message 5023 with
// the field name instead of a value.
QString TKvoReport_Package::KvoLookup(const db::Field &field)
{
    if (field.dataSet().eof())
        return ZarnFormat(LoadZarnResString(5023), {field.name().trimmed()});
    return field.asString();
}

void TKvoReport_Package::ShowWorking(const QString &caption, int max, std::function<void()> onCancel)
{
    if (SilentEmail)
        return;
    cancelled_ = false;
    working_ = true;
    zarn::ShowWorking(caption, max, [this, onCancel] {
        // Set before onCancel runs, so the handler already sees the report as cancelled.
        cancelled_ = true;
        if (onCancel)
            onCancel();
    });
}

bool TKvoReport_Package::UpdateWorking(int position)
{
    if (SilentEmail || !working_)
        return false;
    return zarn::UpdateWorking(position);
}

void TKvoReport_Package::WorkingEnd()
{
    // The window belongs to free functions, so the flag ensures that only a window opened through
    // this object is closed.
    if (working_)
        zarn::WorkingEnd();
    working_ = false;
}

void TKvoReport_Package::PleaseWait(const QString &message)
{
    if (SilentEmail)
        return;
    waiting_ = true;
    zarn::PleaseWait(message);
}

void TKvoReport_Package::PleaseWaitEnd()
{
    if (waiting_)
        zarn::PleaseWaitEnd();
    waiting_ = false;
}

// ---- output dialog ----------------------------------------------------------------

TfrmPrint_Package::TfrmPrint_Package(TKvoReport_Package &report, TPrintMode mode, QWidget *parent)
    : TfrmPrint(report, mode, parent), package_(report)
{
}

// For email the page length is fixed at 100 lines portrait or 70 landscape. Clearing Prepared
// makes the next Prepare lay the report out again at that length.
void TfrmPrint_Package::UpdateSize()
{
    if (PrintMode() != TPrintMode::pmEmail && PrintMode() != TPrintMode::pmSilentEmail) {
        TfrmPrint::UpdateSize();
        return;
    }
    TPrinterGeometry g;
    g.linesPerPage = package_.Orientation() == TKvoReportOrientation::roPortrait ? 100 : 70;
    SetGeometry(g);
    SetPrepared(false);
}

void TfrmPrint_Package::Prepare()
{
    if (PrintMode() != TPrintMode::pmSilentEmail) {
        TfrmPrint::Prepare();
        madeOK_ = Prepared();
        return;
    }
    if (Geometry().linesPerPage == 0)
        UpdateSize();
    if (!Prepared()) {
        // DoReport also succeeds with no lines, so the line count is tested to keep an empty
        // report from being mailed.
        madeOK_ = package_.DoReport(Geometry().linesPerPage, Geometry().charsPerLine) && package_.LineCount() > 0;
        // Set even after a failure, so the report is not made twice; madeOK_ carries the outcome.
        SetPrepared(true);
    }
}

bool TfrmPrint_Package::PrintIt()
{
    if (PrintMode() != TPrintMode::pmSilentEmail)
        return TfrmPrint::PrintIt();
    if (!Prepared())
        Prepare();
    if (!madeOK_)
        return false;
    return PrintSilentEmail();
}

bool TfrmPrint_Package::PrintSilentEmail()
{
    const QString title = RemoveSysChars(package_.Title.isEmpty() ? QStringLiteral("Untitled Report") : package_.Title);
    // Removes itself and the PDF when this function returns, so it has to live until Send is done.
    const QTemporaryDir folder;
    const auto fail = [this](const QString &why) {
        package_.Result = TReportResults::rrErrorSending;
        package_.ErrorText = why;
        return false;
    };
    if (!folder.isValid())
        return fail(folder.errorString());
    // The title may still hold characters a file name cannot.
    const QString path = QDir(folder.path()).filePath(package_.OutputFileTitle() + QStringLiteral(".pdf"));
    try {
        WriteReportPdf(package_, path, 1, package_.PageCount(),
                       package_.Orientation() == TKvoReportOrientation::roPortrait);
    } catch (const EZarnException &e) {
        return fail(e.message());
    } catch (const std::exception &e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
    try {
        base::TfrmKvoRepEmail_Package mail(path, title, nullptr);
        mail.SetHost(EmailServer(package_.EmailInfo));
        mail.SetSender(package_.EmailInfo.FromAddress);
        mail.SetToField(package_.EmailInfo.ToAddress);
        if (!mail.Send())
            return fail(mail.LastError());
    } catch (const base::MailError &e) {
        return fail(e.text());
    }
    return true;
}

void TfrmPrint_Package::ShowEmailDialog(const QString &path)
{
    base::RunKvoRepEmail_Package(path, package_.Title, package_.EmailConnection.get());
}

bool Print_bRun(TKvoReport_Package &report)
{
    TfrmPrint_Package dialog(report, TPrintMode::pmPrinter, ui::dialogOwner());
    dialog.Initialise();
    return ui::prompter().runModal(dialog) == QDialog::Accepted;
}

} // namespace zarn::reports
