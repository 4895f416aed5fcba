#pragma once
// The tax returns of the General Ledger program: the GST return (boxes 5 to
// 15) and the activity statement (G1 to G20, 1A to 9, W, T and F boxes),
// both summed from the tax summary that posting writes per batch and tax
// code, over a start period and a number of periods; and the period choice
// the two windows and the GST details report share.
//
// Contract: every box is formed in Money (four decimals) from the TaxSummary
// rows whose PERIOD lies between the start and end period, both inclusive,
// as text; every value reaches SQL bound. The GST return's box 5 holds the
// "S" and "Z" credits (box 7 takes the "Z" ones off again), and boxes 8 and
// 12 take the "S" rate's fraction rate / (100 + rate): one ninth at 12.5 %,
// 3/23 at 15 %; without an "S" rate the fraction is one ninth. Nothing here
// writes to the ledger: a print fills one row of a temporary table and runs
// the layout over it.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QDialog>
#include <QMap>
#include <QString>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn {
class TdmSys;
}

namespace zarn::gl {

// ---- the return period choice ---------------------------------------------------

// The end period of `n` periods from `start` ("YYPP"): year and period
// moved on, period 13 never produced; empty while the start is blank.
QString CalcEndPeriod(const QString &start, int n);
// "1 Period", "2 Periods" ... "12 Periods".
QString PeriodsText(int n);
// The latest period with tax summary rows; empty when there are none.
QString LastTaxSummaryPeriod(const db::ConnectionPtr &con);
// The start period's checks: 0 when it passes, else the message number
// (6042 blank, 6006 not a period, 6300 no tax summary rows for it).
int CheckStartPeriod(const db::ConnectionPtr &con, const QString &start);
// The start period edit's exit check: a refusal is shown, the text
// selected and the focus kept; true when it passes.
bool StartPeriodEditPasses(const db::ConnectionPtr &con, QLineEdit *edit);
// The period drop-down ("1 Period" ... "12 Periods"), the start period edit
// and the OK, Cancel, Pick (off) and Help buttons of a period dialog.
struct TPeriodControls {
    QComboBox *cmbPeriod;
    QLineEdit *edFrom;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnHelp;
};
TPeriodControls MakePeriodControls(QWidget *owner);
// The record pick of the periods with tax summary rows; the picked period,
// empty when cancelled.
QString PickTaxPeriod(const db::ConnectionPtr &con);

// ---- the GST return --------------------------------------------------------------

// The fraction of a tax-inclusive amount that is tax at `rate` percent,
// kept as a reduced numerator and denominator of whole numbers.
struct TTaxFraction {
    qint64 numerator = 1, denominator = 9;
    // The label of the row that applies it: "Divided by 9 :" for 1/9,
    // "Times 3/23 :" otherwise.
    QString Label() const;
    // `amount` x the fraction, rounded to four decimals, half away from zero.
    db::Money Apply(db::Money amount) const;
};
TTaxFraction FractionOfRate(double rate);
// The "S" rate's fraction from GSTRates; one ninth when there is no "S" rate.
TTaxFraction StandardFraction(const db::ConnectionPtr &con);

// Of the tax summary rows that carry the tax they posted: their amounts
// (tax included) and that tax.
struct TPostedTax {
    db::Money amount, tax;
};
struct TNZSums {
    db::Money sCredits, sDebits, zCredits;
    TPostedTax sCreditsTaxed, sDebitsTaxed;
};
TNZSums SumNZTaxSummary(const db::ConnectionPtr &con, const QString &start, const QString &end);

// Box 9 and box 13 hold the adjustments typed and the rounding: what the
// documents posted as GST less the fraction of their sum (box 8, box 12),
// each document having rounded its own. A row that does not carry its tax
// counts at the fraction of its amount. So box 10 and box 14 are the GST
// the documents posted.
struct TNZBoxes {
    db::Money box5, box6, box7, box8, box9, box10, box11, box12, box13, box14, box15;
    db::Money rounding9, rounding13;
    bool refund() const { return box15 < db::Money(); }
    // "Totals : GST to pay of " or "Totals : Refund of " with the amount.
    QString Caption(const QString &priceFormat) const;
};
TNZBoxes ComputeNZBoxes(const TNZSums &sums, db::Money box9Adjust, db::Money box13Adjust,
                        const TTaxFraction &fraction);

// ---- the activity statement --------------------------------------------------------

// What the user types into the activity statement's window.
struct TAUEntries {
    db::Money g7, g18;
    QMap<QString, QString> texts; // W1 .. W4, T1, T2, T3, 5B, F1, F2, F3, 6B as typed
    bool changePAYG = false, changeFringe = false;
    int t4Reason = -1, f4Reason = -1; // chosen list index, -1 none
};
// The statement's money boxes by field name ("G1", "1A", "9" ...) and the
// two reason codes. Raises EZarnException 6006 (258) when "WET", "LCT" or
// "WST" has no rate.
struct TAUReturn {
    QMap<QString, db::Money> boxes;
    QString t4, f4;
    db::Money box(const QString &name) const { return boxes.value(name); }
};
TAUReturn ComputeAUReturn(const db::ConnectionPtr &con, const QString &start, const QString &end, const TAUEntries &entries);

// The thirteen PAYG and seven fringe-benefit reasons, in their order.
const QStringList &PAYGReasons();
const QStringList &FringeReasons();

// ---- the windows ----------------------------------------------------------------------

// What both return windows share: the period choice with its checks and
// pick, the due dates, the money edits, and the print through a layout.
class TfrmReturnBase : public QDialog {
    Q_OBJECT
public:
    ~TfrmReturnBase() override;

    QComboBox *cmbPeriod;
    QLineEdit *edFrom;
    QPushButton *bbnOK, *bbnCancel, *bbnPick, *bbnHelp;

    QString StartPeriod() const;
    QString EndPeriod() const { return endPeriod_; }
    int Periods() const;
    // The start period's exit check; false (message shown, focus back) when
    // refused.
    bool edFromExit();
    void cmbPeriodChange();
    void bbnPickClick();

protected:
    TfrmReturnBase(TdmSys &sys, QWidget *parent);
    // Raises 6002 when there is no tax summary at all.
    void StartPeriodChoice();
    // The end period recomputed; the sums follow in the NZ window.
    virtual void PeriodChanged();
    // Date edits: Pick opens the calendar; leaving checks the date.
    void AddDateEdit(QLineEdit *edit);
    // Money edits: leaving checks the amount (6087), `after` when it passes.
    void AddMoneyEdit(QLineEdit *edit, std::function<void(db::Money)> after = {});
    bool dateExit(QLineEdit *edit);
    bool moneyExit(QLineEdit *edit, const std::function<void(db::Money)> &after);
    // Runs every exit check of the field holding the focus.
    bool CheckFocused();
    bool eventFilter(QObject *watched, QEvent *event) override;
    QWidget *ButtonColumn();

    TdmSys &sys_;
    db::ConnectionPtr con_;
    QString endPeriod_;
    QList<QLineEdit *> dateEdits_;
    QMap<QLineEdit *, std::function<void(db::Money)>> moneyEdits_;
    QLineEdit *lastEdit_ = nullptr;
    bool checking_ = false;
};

class TfrmGSTReturn : public TfrmReturnBase {
    Q_OBJECT
public:
    // Raises 6002 when there is no tax summary.
    explicit TfrmGSTReturn(TdmSys &sys, QWidget *parent = nullptr);
    ~TfrmGSTReturn() override;

    QLineEdit *edDue, *edAddress1, *edAddress2, *edPhone, *edBox9, *edBox13;
    QButtonGroup *rgPayElectronically;
    QGroupBox *gbTotals;
    QLabel *lbCredit, *lbDebit, *lbZero, *lbCreditSub, *lbDebitSub, *lbCRby9, *lbDRby9, *lbCreditAdjust,
        *lbDebitAdjust, *lbCreditGST, *lbDebitGST, *lbCreditBy9Caption, *lbDebitBy9Caption;

    const TNZBoxes &Boxes() const { return boxes_; }
    // OK: 6547 without a printer; otherwise the checks, the row and the
    // print; true when the window closes.
    bool bbnOKClick();
    // The one row handed to the layout, filled from the window.
    void FillReturnData();
    const QString &ReturnDataName() const { return returnData_; }

protected:
    void PeriodChanged() override;

private:
    void SumTaxSummary();
    void ShowTotals();

    TNZSums sums_;
    TTaxFraction fraction_;
    db::Money box9Adjust_, box13Adjust_;
    TNZBoxes boxes_;
    QString returnData_;
};

class TfrmGSTReturnAU : public TfrmReturnBase {
    Q_OBJECT
public:
    // Raises 6547 without a printer, 6002 without a tax summary.
    explicit TfrmGSTReturnAU(TdmSys &sys, QWidget *parent = nullptr);
    ~TfrmGSTReturnAU() override;

    QLineEdit *edStatementDue, *edPaymentDue, *edDocumentID, *edBoxG7, *edBoxG18, *edW1, *edW2, *edW3, *edW4;
    QGroupBox *gbPAYG, *gbFringe;
    QLineEdit *edT1, *edT2, *edT3, *ed5B, *edF1, *edF2, *edF3, *ed6B;
    QCheckBox *ckbChangePAYGInstallment, *ckbChangeFringleBenefits;
    QComboBox *cmbT4, *cmbF4;

    bool OKEnabled() const;
    // OK: the checks, the row and the print; true when the window closes.
    bool actOKExecute();
    void FillReturnData();
    const QString &ReturnDataName() const { return returnData_; }
    TAUReturn Computed() const;

private:
    bool percentExit(QLineEdit *edit);
    void refreshOK();

    db::Money g7_, g18_;
    QString returnData_;
};

// Create the window, show it modally and free it; a refusal says why.
void ShowGSTReturn();
void ShowGSTReturnAU();
// The GST details report: its dialog, then the output dialog.
void RunGSTDetails();

// The layouts "GL_GSTReturn_NZ", "GL_GSTReturn" and "GL_GSTReturn_AU".
void EnsureGSTReturnLayouts();

} // namespace zarn::gl
