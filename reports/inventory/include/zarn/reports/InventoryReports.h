#pragma once
// The inventory and purchasing report units of the report library.

#include "zarn/reports/ReportUnit.h"

namespace zarn::reports {

// Closed purchase orders not yet docketed in payables nor cancelled, oldest
// first; their costs and a total for users holding the cost right. No
// parameters.
class TfrmOpenPORpt : public TZarnNoDialogReport {
    Q_OBJECT
public:
    TfrmOpenPORpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    db::Query *qryIP_;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

} // namespace zarn::reports
