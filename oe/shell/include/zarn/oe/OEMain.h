#pragma once
// The Order Entry program's main window: the module shell built from the
// OE menu map, the user it serves (taken from the user's NAMES row at
// log-on, never from the command line), the three System switches, the
// posting commands and the main-window context the document editor reads.
//
// Commands whose work belongs to other units run routines registered with
// the shell (ShellRoutines.h) under these names and signatures:
//   int  PrintSeveralDocumentsFromType(QWidget *owner, int kind, int output, int flag, int docType)
//   bool PrintAllDocuments(int docType), bool PrintSelectiveDocuments(int docType)
//   void ShowOEPurge(bool affectStock), bool ShowJobCostReport(bool detail)
//   void RunOEIntegrityReport(), RunOEIntegrityReportByUser(), RunOEIntegrityReportByDepartment(),
//        ShowCommissionPreparation(), ShowSalesItemQuery(), ShowUpdateWIP(), ShowCPBulkUpdate(),
//        ShowCPDelayGraph(), RunJobProgressReport(), RunJobsOnReport(), RunJobsDelayedReport(),
//        RunJobsOverdueReport(), RunJobsInProgressReport(), ShowExpiringQuotesToWord(),
//        ShowExpiringSpecialsToWord(), ShowQuoteConversionRate() and the sales-history
//        Show... routines of the Reports menu
// The commission-preparation window tells the shell it exists with
// trackWindow("CommPrep", window); the document editor through EditorCreated.

#include "zarn/orders/DocumentMainWindow.h"

namespace zarn::oe {

// The report catalogue as the shell's report commands see it.
void InstallOEReportProvider();

class TfrmOEMain : public orders::TDocumentMainWindow {
    Q_OBJECT
public:
    explicit TfrmOEMain(QWidget *parent = nullptr);
    ~TfrmOEMain() override;

    // The user context, fixed at creation.
    QString FUserName;
    QChar FAccessLevel;
    QString FUserEntity;
    QString FDisplayName;

    // While a posting call runs the window refuses to close.
    bool FCanClose() const { return CanClose(); }

    // INewInvMainWindow
    QString UserName() const override { return FUserName; }
    QString UserEntity() const override { return FUserEntity; }
    QChar AccessLevel() const override { return FAccessLevel; }

protected:

private:
    void setHandlers();
    void printAll(int kindMessage, int kind, int docType);
    void post(bool (*routine)(const QString &, const QString &, bool));

};

} // namespace zarn::oe
