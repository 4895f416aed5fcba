#pragma once
// The inventory and purchasing report units of the report library.

#include "zarn/reports/ReportUnit.h"

#include <QGroupBox>

namespace zarn::ui {
class DBDateEdit;
}
namespace zarn::reportcontrols {
class TKvoRptNVC;
}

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

// The stock listings' controls: a radio group on the unit's panel, item 0
// chosen; the item class combo filled from the classes, "All" ticked.
TKvoRptRadioGroup *AddStockRadio(TZarnReportUnit &form, const QString &name, const QString &caption,
                                 const QString &label, const QStringList &items);
TKvoRptAllCmb *AddClassCombo(TZarnReportUnit &form, const QString &name);

// The items' month- and year-to-date received, sold and adjusted quantities
// and what is on hand, as kept on the item; in the detail form each item
// line is followed by its locations' own figures.
class TfrmHistoryReport : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmHistoryReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

    static void GetReportDefaults(TDefaultList &defaults);
    // The item statement of the dialog's choices, every value bound.
    TReportSql ItemSql(const QStringList &select) const;
    bool Detail() const;

    TKvoRptAllCmb *cmbClasses;
    TKvoRptRadioGroup *rgOptions;
    TKvoRptRadioGroup *rgOrder;
    TKvoRptRadioGroup *rgReportType;
    TKvoRptAllCmb *cmbEntity;
    db::Query *qryData_;
    // Statements the last run sent for its location rows.
    int LocationReads = 0;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// The stock lines taken off deleted document lines: those returned to stock
// in a range of return dates, or those still outstanding deleted in a range.
class TfrmReturnedStockRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmReturnedStockRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

    static void GetReportDefaults(TDefaultList &defaults);

    TKvoRptRadioGroup *rptShowing;
    db::Query *qryData_;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// The items of every class under a heading per class: stock flag, cost for
// the cost right, last receipt, on hand and accounts; with several
// locations each location's last receipt and quantity under the item.
class TfrmItemList : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmItemList(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql ItemSql(const QStringList &select) const;

    TKvoRptAllCmb *acmbClass;
    TKvoRptRadioGroup *rgOrder;
    TKvoRptRadioGroup *rgAcct;
    db::Query *qryItem_;
    // Statements the last run sent for its location rows.
    int LocationReads = 0;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// Roll stock still on hand received on or before a day, per item class and
// oldest first, with each roll's value, a total per class and a grand total.
class TfrmAgedStock : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmAgedStock(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

    static void GetReportDefaults(TDefaultList &defaults);
    QDate OlderThan() const;
    void SetOlderThan(const QDate &day);

    QGroupBox *gbOlderThan;
    ui::DBDateEdit *dbedDate;
    TKvoRptAllCmb *rptClasses;
    reportcontrols::TKvoRptNVC *rptDate;
    db::Query *qryData_;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// Per customer and item the quantity and value on invoices and orders dated
// in a range, summed over the documents, with a total per customer.
class TfrmMovement : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmMovement(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

    static void GetReportDefaults(TDefaultList &defaults);
    db::Query *qrySales_;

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
