#pragma once
// The Reports menu's "Cash Account Reconciliation": the ledger rows of one
// bank's cash account over a date or period range, all, reconciled or
// unreconciled ("Unreconciled" is REC null or empty), with their mark, and
// the debit and credit totals after the last row. It changes nothing.

#include "zarn/base/KvoRept.h"
#include "zarn/db/Connection.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace zarn::gl {

struct TChequeRecParams {
    enum Show { All, Reconciled, Unreconciled };
    QString cashAcct;
    Show show = All;
    bool byPeriod = false;
    QDate start, end;
    QString startPeriod, endPeriod;
};

// 6042 (32, 33, 510, 511) for a missing bound, 6007 for an inverted range,
// 6006 (153) for a period that is not in PERIODS; equal bounds pass.
void CheckChequeRecParams(const db::ConnectionPtr &con, const TChequeRecParams &p);

class TChequeRecReport : public TKvoReport {
public:
    TChequeRecReport(db::ConnectionPtr con, TChequeRecParams params);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    db::ConnectionPtr con_;
    TChequeRecParams p_;
};

class TfrmChequeRecReport : public QDialog {
    Q_OBJECT
public:
    TfrmChequeRecReport(db::ConnectionPtr con, const QString &cashAcct, QWidget *parent = nullptr);
    TChequeRecParams Params() const;
    // OK: the parameters checked; a refusal is shown and the dialog stays.
    void bbnOKClick();

    QRadioButton *rbAll, *rbReconciled, *rbUnreconciled, *rbDate, *rbPeriod;
    QDateEdit *edSDate, *edEDate;
    QLineEdit *edSPD, *edEPD;

private:
    db::ConnectionPtr con_;
    QString cashAcct_;
};

void RunChequeRecReport();

} // namespace zarn::gl
