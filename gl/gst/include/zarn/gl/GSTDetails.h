#pragma once
// The GST return details report: every ledger row with a tax code over the
// periods a return covers, the income side then the expense side, grouped
// by tax code with a total per group, behind the return windows' figures.
//
// Contract: the income side holds the rows not from AP that come from AR or
// carry a credit, each amount minus the debit when there is one, else the
// credit; the expense side the rows not from AR that come from AP or carry
// a debit, minus the credit when there is one, else the debit. The period
// range reaches SQL bound. With no tax summary at all the dialog is not made
// (6002).

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zarn {
class TdmSys;
}
namespace zarn::reportcontrols {
class TKvoRptNVC;
}

namespace zarn::gl {

class TfrmGSTDetails : public TKvoRptForm {
    Q_OBJECT
public:
    // Raises 6002 when there is no tax summary.
    explicit TfrmGSTDetails(TdmSys &sys, QWidget *parent = nullptr);
    ~TfrmGSTDetails() override;

    QComboBox *cmbPeriod;
    QLineEdit *edFrom;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnHelp;
    reportcontrols::TKvoRptNVC *rptNVCPeriods, *rptnvcLength;

    QString StartPeriod() const;
    QString EndPeriod() const { return endPeriod_; }
    int Periods() const;
    bool edFromExit();
    void bbnOKClick();
    void bbnPickClick();
    TdmSys &Sys() const { return sys_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CalcEndPeriod();

    TdmSys &sys_;
    db::ConnectionPtr con_;
    QString endPeriod_;
    bool checking_ = false;
};

// One line of either side, as printed.
struct TGSTDetailLine {
    QString batch, period, date, desc, acct, acctDesc, taxCode, taxDesc;
    db::Money amount;
};
// The lines of one side over the range, in tax code, period and batch order.
std::vector<TGSTDetailLine> GSTDetailLines(const db::ConnectionPtr &con, const QString &start, const QString &end,
                                           bool income);

class TGSTDetailsReport : public TKvoReport {
public:
    explicit TGSTDetailsReport(TfrmGSTDetails &dialog);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    // Prints one side; its last group's total.
    db::Money PrintSide(const std::vector<TGSTDetailLine> &lines, const QString &heading, const QString &totalLabel);
    // The line that shows where the GST return's box 9 or box 13 holds the
    // documents' own rounding of their GST; nothing when it is 0.
    void PrintRounding(const QString &label, db::Money rounding);

    TfrmGSTDetails &dialog_;
    TWidths widths_, totalWidths_;
    TAligns aligns_;
};

} // namespace zarn::gl
