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

namespace zarn::reports {

// Posted, unclosed purchase orders on which receipting has begun, newest
// first, in sections for stock, customer and multi orders; with "Show
// Details" each order's received lines and what is still outstanding. Costs
// only for users holding the cost right.
class TfrmBackOrders : public TZarnReportUnit {
    Q_OBJECT
public:
    enum class TReportStage { rsStock, rsCustomer, rsMulti };

    TfrmBackOrders(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);

    // The kind of order listed while "All" is chosen.
    void SetStage(TReportStage stage) { stage_ = stage; }
    TReportStage Stage() const { return stage_; }
    // The kind the current choice and stage list.
    TReportStage Kind() const;
    bool ShowDetails() const;
    // The orders of the current kind, and their received lines in one go.
    TReportSql Statement() const;
    TReportSql LinesStatement() const;

    TKvoRptRadioGroup *rgType = nullptr;
    TKvoRptCheckGroup *ckbOptions = nullptr;
    db::Query *qryIP_ = nullptr;
    db::Query *tblIPDet_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    // The order conditions both statements share.
    void andOrders(TReportSql &sql) const;
    TReportStage stage_ = TReportStage::rsStock;
};

} // namespace zarn::reports

namespace zarn::reports {

// The cancellations of purchase orders within a range of the cancelling
// date, oldest first, each with the reason given word-wrapped under it.
class TfrmCancelledRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmCancelledRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql Statement() const;
    db::Query *qryData_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

} // namespace zarn::reports

namespace zarn::reports {

// Purchase-order lines whose cost was changed after ordering, current, old
// and variance, by order date or change date, by vendor name or number.
class TfrmCostChangedRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmCostChangedRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql Statement() const;
    TKvoRptRadioGroup *rptrgDateType = nullptr;
    TKvoRptRadioGroup *rptrgOrderBy = nullptr;
    db::Query *qryData_ = nullptr;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

} // namespace zarn::reports
