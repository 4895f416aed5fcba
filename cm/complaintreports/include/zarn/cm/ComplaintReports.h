#pragma once
// The two complaint text reports: "Outstanding Complaints" (open ones,
// optionally only those to be actioned by chosen users) and "Late Actioned
// Complaints" (completed after their required date, within a range of
// completion dates). One report class and one parameter dialog, by mode.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/db/Table.h"

#include <QDate>
#include <memory>

class QPushButton;

namespace zarn::reportcontrols {
class TKvoADSRptAllListBox;
class TKvoRptDateRng;
} // namespace zarn::reportcontrols

namespace zarn::cm {

struct TComplaintsChoice {
    bool outstanding = true;
    QStringList users; // outstanding: empty for all
    QDate start, end;  // late actioned
};

class TComplaintsReport : public TKvoReport {
public:
    explicit TComplaintsReport(TComplaintsChoice choice);

    // The selection and its bound values.
    static QString SelectSql(const TComplaintsChoice &choice, db::Params &params);
    // "Product" for 0 and null, "Installation", "Sales Person"; else empty.
    static QString ReasonText(const QVariant &reason);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TComplaintsChoice choice_;
    TWidths widths_;
    TAligns aligns_;
    QStringList titles_;
};

class TfrmComplaintsReport : public TKvoRptForm {
    Q_OBJECT
public:
    TfrmComplaintsReport(bool outstanding, int reportWidth, QWidget *parent = nullptr);
    ~TfrmComplaintsReport() override;

    // OK: closes when the dates hold; refusals (6042, 6007) keep it open.
    bool Accept();
    TComplaintsChoice Choice() const;
    void SetDates(const QDate &start, const QDate &end);

    reportcontrols::TKvoADSRptAllListBox *rptUsers = nullptr;
    reportcontrols::TKvoRptDateRng *rptDates = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnPick = nullptr;

private:
    void SetOK();
    bool outstanding_;
    std::unique_ptr<db::Table> tblDates_;
    QString tableName_;
};

void ShowOutstandingComplaints();
void ShowLateActionedComplaints();
// Registers both behind the Reports menu's complaint entries.
void InstallComplaintReports();

} // namespace zarn::cm
