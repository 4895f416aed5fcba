#pragma once
// The report library's text-report engine and output dialog: the base kit's
// engine and dialog, extended so that a report can run without any window.
// An unattended run makes the report, writes it as a PDF into a temporary
// folder, mails it, and reports the outcome as a result code and an error
// text instead of message boxes.

#include "zarn/base/KvoRept.h"
#include "zarn/base/Print.h"
#include "zarn/db/Connection.h"

#include <QString>

namespace zarn::db {
class Field;
}

namespace zarn::reports {

enum class TReportResults : quint8 {
    rrNone = 0,
    rrOK = 1,          // lines were made (and, unattended, sent)
    rrNoData = 2,      // the body succeeded without lines
    rrErrorMaking = 3, // the body raised an error
    rrAborted = 4,     // the body was aborted
    rrErrorSending = 5 // made, but the PDF could not be written or mailed
};

// Where an unattended report is mailed. A Port, when given, overrides any
// port in Host.
struct TEmailInfo {
    QString FromAddress;
    QString Port;
    QString ToAddress;
    QString Host;
    void SetFromAddress(const QString &s) { FromAddress = s; }
    void SetPort(const QString &s) { Port = s; }
    void SetToAddress(const QString &s) { ToAddress = s; }
    void SetHost(const QString &s) { Host = s; }
};

// The mail server text for `info`: Host, with Port in place of Host's own
// port when Port is given.
QString EmailServer(const TEmailInfo &info);

class TKvoReport_Package : public TKvoReport {
public:
    explicit TKvoReport_Package(TKvoRptForm *form = nullptr);
    ~TKvoReport_Package() override;

    bool SilentEmail = false;
    TEmailInfo EmailInfo;
    TReportResults Result = TReportResults::rrNone;
    QString ErrorText;
    // The dialog's connection, for the e-mail dialog's Pick button.
    db::ConnectionPtr EmailConnection;

    void SetSilentEmail(bool silent) { SilentEmail = silent; }
    void SetEmailInfo(const TEmailInfo &info) { EmailInfo = info; }

    // Makes the report and records the outcome in Result and ErrorText. A
    // body error is raised as 6005 with the error as its cause, except in a
    // silent run; an abort ends quietly with rrAborted.
    bool DoReport(int linesPerPage, int pageWidth) override;
    // AfterFormShow, then the output dialog; a silent run makes, writes and
    // mails the report without any window and never raises.
    bool RunReportB() override;

    // During a silent run, or for an abort: a quiet abort; otherwise raises
    // `message`.
    void RaiseException(const QString &message, bool abort = false) const;
    // Empty for 0 when `blankZero`; else the amount in the currency format,
    // cut to 15 characters.
    static QString MoneyFmt(double value, bool blankZero);
    // The field's text; message 5023 with the field's name when its dataset
    // has run past its end.
    static QString KvoLookup(const db::Field &field);

    // The report's own progress boxes; nothing during a silent run.
    void ShowWorking(const QString &caption, int max, std::function<void()> onCancel = {});
    bool UpdateWorking(int position);
    bool WorkingCancelled() const { return cancelled_; }
    void WorkingEnd();
    void PleaseWait(const QString &message);
    void PleaseWaitEnd();

protected:
    // Lets a dialog adjust columns and width to the chosen parameters before
    // the report is made.
    virtual void AfterFormShow() {}

private:
    bool working_ = false;
    bool waiting_ = false;
    bool cancelled_ = false;
};

// The library's output dialog: the base kit's, with the unattended e-mail
// output and the library's e-mail dialog.
class TfrmPrint_Package : public TfrmPrint {
    Q_OBJECT
public:
    TfrmPrint_Package(TKvoReport_Package &report, TPrintMode mode, QWidget *parent = nullptr);

    // The e-mail modes lay the report out at 100 lines a page (70 in
    // landscape) without touching the printer.
    void UpdateSize() override;
    void Prepare() override;
    bool PrintIt() override;
    // Writes all pages into a temporary folder and mails them; false (with
    // the report's Result rrErrorSending and its ErrorText) when either
    // fails. The folder goes in every case.
    bool PrintSilentEmail();
    bool MadeOK() const { return madeOK_; }

protected:
    void ShowEmailDialog(const QString &path) override;

private:
    TKvoReport_Package &package_;
    bool madeOK_ = false;
};

// The output dialog for `report`, modally; true when an output finished.
bool Print_bRun(TKvoReport_Package &report);

} // namespace zarn::reports
