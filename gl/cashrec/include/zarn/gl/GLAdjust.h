#pragma once
// The GL adjustment: a bank-statement item missing from the ledger (fees,
// interest) written straight as posted ledger rows of one new batch: the
// cash account's row, the offsetting row and, with a GST rate, the tax row,
// with the posted-batch register and the tax totals.
//
// Contract: everything is checked before anything is taken or written: the
// entry complete (6009, the missing items listed), the period known (6006
// (153)) and open (6120), the date a date (6023), the offsetting account an
// account and no header (6006 / 6062 (82)), the rate known (6006 (258)).
// Then the batch number and the references are taken, and every row is
// written in one unit of work: a failure leaves none of them.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QDialog>
#include <optional>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zarn::gl {

struct TGLAdjustment {
    QString cashAcct, desc, acct2, desc2;
    std::optional<db::Money> amount; // empty: not entered
    bool withdrawal = false;
    QString taxCode; // empty: no GST
    QString dateText; // short date format
    QString period;
};

// Checks and writes `a`; answers the new batch's number.
QString WriteGLAdjustment(const db::ConnectionPtr &con, const TGLAdjustment &a, const QString &userName);

class TfrmGLAdjust : public QDialog {
    Q_OBJECT
public:
    TfrmGLAdjust(db::ConnectionPtr con, const QString &cashAcct, const QString &userName, QWidget *parent = nullptr);

    TGLAdjustment Entry() const;
    // OK: writes the entry and closes; a refusal is shown and the dialog stays.
    void bbnOKClick();
    const QString &Batch() const { return batch_; }

    QLineEdit *dbeDesc, *dbeAmount, *dbeAcct2, *dbeDesc2, *edDate, *edPeriod;
    QComboBox *cbDC, *cmbGST;
    QLabel *lbAcct2Desc;

private:
    db::ConnectionPtr con_;
    QString cashAcct_, userName_, batch_;
};

// Opens the dialog for the cash account; true when it wrote an adjustment.
bool CreateGLAdjustment(const QString &cashAcct);

} // namespace zarn::gl
