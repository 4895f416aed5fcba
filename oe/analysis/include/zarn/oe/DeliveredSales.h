#pragma once
// The delivered sales report of the Order Entry program: per salesperson
// the count, sales, average, gross profit, margin and commission of the
// documents delivered in a period and in the year to date, posted ones
// first, then the work in progress with its pending invoice payments.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QHash>
#include <memory>

class QLineEdit;
class QPushButton;

namespace zarn::orders {
class TdmCommCalcBase;
}
namespace zarn::db {
class Query;
}
namespace zarn::reportcontrols {
class TKvoRptAllCmb;
class TKvoRptNVC;
} // namespace zarn::reportcontrols

namespace zarn::oe {

// The figures of a salesperson, a block, a section or the whole report.
struct TSummaryObj {
    db::Money PeriodSales, PeriodCost, YtdSales, YtdCost, PeriodComm, YtdComm;
    int PeriodCount = 0, YtdCount = 0;
    void Clear() { *this = TSummaryObj(); }
    void Add(const TSummaryObj &o);
};

class TfrmDeliveredSales : public TKvoRptForm {
    Q_OBJECT
public:
    // Refuses to open (6560) when the installation's commission mode is
    // neither 0 nor 1.
    explicit TfrmDeliveredSales(QWidget *parent = nullptr);
    ~TfrmDeliveredSales() override;

    QString Period() const;
    void SetPeriod(const QString &period);
    // 6042 for a blank period, 6006 for one not in PERIODS.
    void bbnOKClick();
    QString EntityKey() const;

    // The range of the selected period's year to date and of the period.
    QDate PeriodEnd() const;
    QDate YearStart() const;

    // The main query of a section, its lines and the calculator over both.
    std::unique_ptr<db::Query> Header;
    std::unique_ptr<db::Query> Lines;
    std::unique_ptr<orders::TdmCommCalcBase> CommCalc;

    reportcontrols::TKvoRptAllCmb *rptEntity;
    QLineEdit *dbedPD;
    QPushButton *bbnPick, *bbnOK, *bbnCancel, *bbnHelp;
    reportcontrols::TKvoRptNVC *rptPD, *KvoRptNVC1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick();
    bool multiAcct_ = false;
};

class TDeliveredSalesReport : public TKvoReport {
public:
    TDeliveredSalesReport();
    TfrmDeliveredSales *Dialog() const { return dialog_; }

protected:
    void Header() override;
    bool MakeReport() override;

private:
    void section(bool posted, TSummaryObj &overall, QHash<QString, TSummaryObj> &entities);
    void line(const QString &label, const TSummaryObj &o);
    void pending(const QString &entity);
    TfrmDeliveredSales *dialog_ = nullptr;
    QString format_;
};

bool ShowDeliveredSalesReport();

} // namespace zarn::oe
