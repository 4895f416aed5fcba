#pragma once
// The stock reports of the report library: the stocktake count sheet (and
// its worksheet), the item activity, the requirements and the requested
// stock reports.

#include "zarn/reports/ReportUnit.h"

#include <QHash>
#include <functional>

class QPushButton;

namespace zarn::reports {

// A column of a line kind, ruled with '=' under its caption.
void AddColumn(TColumns &columns, int width, TAlignment align, const char *caption);

// The writer of a stock report: the engine's header, then the captions
// centred (not cut) and '=' under every column.
class TStockRpt : public TUnitRpt {
public:
    using TUnitRpt::TUnitRpt;

protected:
    void Header() override;
};

// Every stock-holding item by entity, class and family with its on-hand and
// committed quantities, optionally its cost and value, and a ruled
// "Physical" column to count into; or the same rows written as a new
// worksheet that the stock-take load reads back.
class TfrmIpStkRpt : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmIpStkRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

    static void GetReportDefaults(TDefaultList &defaults);
    // The item statement of the dialog's choices, every value bound.
    TReportSql ItemSql() const;

    bool ShowSubTotals() const;
    bool ShowSamples() const;
    bool ShowCosts() const;
    bool OnlyNonZero() const;
    bool TrueCosts() const;

    // Reads the committed quantities and the cost layers, one statement each
    // (again only after ResetReads).
    void OpenReads();
    void ResetReads() { readsOpen_ = false; }
    db::Money GetCommitted(const QString &item, int itemLoc, int itemType) const;
    db::Money GetValue(const QString &item, db::Money cost, db::Money onHand, db::Money committed, int itemType,
                       int itemLoc) const;

    // "Save to &Excel": the rows as a new workbook in the spreadsheet folder
    // (else a temporary one), then shown; the path written, empty when none.
    QString SaveToXL();

    TKvoRptAllCmb *rptCmbClasses;
    TKvoRptRadioGroup *rptrgShowItems;
    TKvoRptRadioGroup *rptrgOrderBy;
    TKvoRptRadioGroup *rptrgCostsOptions;
    TKvoRptCheckGroup *rptckbOptions;
    TKvoRptAllCmb *rptcmbEntity;
    QPushButton *bbnSaveToXL;
    db::Query *qryAnalysis_;
    // How a written sheet is shown; by default the desktop opens it (an
    // unattended run logs it instead).
    std::function<void(const QString &)> ShowSheet;
    // Statements of the committed quantities and cost layers of all runs.
    int CommitReads = 0, LayerReads = 0;
    // Short names of the stock locations by id, and the descriptions.
    QHash<int, QString> LocNames;
    QHash<QString, QString> ClassDescs, EntityDescs;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    void costsVisible();
    bool readsOpen_ = false;
    QHash<QString, db::Money> commit_, commitStock_;
    QHash<QString, db::Money> commitLoc_, commitStockLoc_; // "item|loc"
    struct TLayerSum {
        db::Money True, Buff;
    };
    QHash<QString, TLayerSum> layersLoc_, layersItem_; // "item|loc"; item
};

// What to order, per vendor: the items kept with a minimum whose available
// stock (on hand and on order, less what is reserved) fell below it, with
// the quantity that brings them back to their maximum.
class TfrmItemsNeededReport : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmItemsNeededReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql ItemSql() const;

    TKvoADSRptAllListBox *rptItemClass;
    db::Query *qryItems_;
    // Statements the last run sent (the rolls and reservations come with
    // the items).
    int Statements = 0;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    void setOK();
};

// The stock items last received, sold or adjusted within a range, by class,
// with what customer documents reserve; in the detail form each item's stock
// movements and reserving documents under it.
class TfrmInventoryActivtyReport : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmInventoryActivtyReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql ItemSql(const QStringList &select) const;
    bool Detail() const { return rgType->ItemIndex() == 0; }

    TKvoRptRadioGroup *rgType;
    TKvoRptRadioGroup *rgDateType;
    TKvoRptAllCmb *rptcmbClass;
    TKvoADSRptAllListBox *rptItems;
    db::Query *qryItems_;
    // Statements of the document lines of all runs.
    int ReserveReads = 0;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;

private:
    void classChanged();
    void setOK();
};

// Order-document lines whose stock was requested but not yet ordered, with a
// required date in a range, by required date or by the item's vendor, in
// purchase units.
class TfrmRequestedReport : public TZarnReportUnit {
    Q_OBJECT
public:
    TfrmRequestedReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName);

    static void GetReportDefaults(TDefaultList &defaults);
    TReportSql Statement() const;
    bool ByVendor() const { return rptOrderBy->ItemIndex() == 1; }

    TKvoRptRadioGroup *rptOrderBy;
    db::Query *qryData_;

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

} // namespace zarn::reports
