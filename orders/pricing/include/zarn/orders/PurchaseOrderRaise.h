#pragma once
// Purchase orders raised from the ticked lines of an order document and
// cancelled when those lines go.
//
// "Confirm PO Options" asks one vendor's print, post, document-number and
// group-cuts choices, the required date, the dispatch details and where the
// goods go (or, with Sys.POOPTPOST off, only the required date).
//
// TfrmNewInvPO (never shown) walks the document's ticked cuts vendor by
// vendor: at a vendor's first row it asks that vendor's options (Cancel asks
// again at the vendor's next row; the rows passed stay ticked), the extra
// charges and the purchase-order number; then it writes the header, the
// extras, the lines and the document lines' marks in one unit of work, so
// that a failure leaves the orders already written whole and none half
// written. The orders are then printed and posted as their options say.
//
// The cancel warning and the reason dialog serve line and document deletes.
// The entry routines of OrderDialogs.h answer through these once
// InstallPurchaseOrderDialogs has run.

#include "zarn/db/Money.h"
#include "zarn/orders/OrderDialogs.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace zarn {
class TdmSys;
}
namespace zarn::db {
class Connection;
}

namespace zarn::orders {

// Shared by the purchase-order and work-order forms: the program's system
// data module (raises when there is none), and the rate of a tax code in per
// cent (none for a blank code or one GSTRATES does not hold).
TdmSys &PurchaseSysModule();
std::optional<double> PurchaseTaxRate(db::Connection &con, const QString &code);

// The default required date: today + Sys.PODAYS; a Sunday moves on one day,
// a Saturday two.
QDate DefaultPORequiredDate(const QDate &today, int poDays);

class TfrmPOOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOOptions(const QString &vendor, QWidget *parent = nullptr);

    bool DateOnly() const { return dateOnly_; }
    const TPOOptions &Options() const { return options_; }

    // OK enabled as the boxes stand.
    void SetOK();
    // The exit check of a date box; false (told) when the text is no date or
    // lies before today.
    bool CheckDateBox(QLineEdit *box);
    void bbnOKClick();
    void bbnPickClick();
    void ckbUseExactDateClick();

    QGroupBox *gbOptions, *gbDate, *gbDispatch, *gbShipTo;
    QCheckBox *cbprint, *cbPost, *cbDocNumber, *ckbGroupCuts, *ckbUseExactDate;
    QLineEdit *edDate, *edExact, *edYear;
    QComboBox *cmbMonth, *cmbMethod, *cmbShipTo;
    QPushButton *bbnPick, *bbnOK, *bbnCancel, *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool dateOnly_ = false;
    bool useDispatches_ = false;
    QLineEdit *pickTarget_ = nullptr;
    TPOOptions options_;
};

// Raising the purchase orders of one document; one object per call.
class TfrmNewInvPO {
public:
    TfrmNewInvPO();
    bool RaisePOs(const QString &docNumber, const QString &customerID, const QString &docType);

    // Print and post choices per order, in creation order.
    struct TPrintPostOps {
        bool Print = false;
        bool Post = false;
    };
    const QStringList &PONumbers() const { return poNumbers_; }
    const QStringList &Vendors() const { return vendors_; }
    const QString &Summary() const { return summary_; }

private:
    QStringList poNumbers_, vendors_;
    QList<TPrintPostOps> ops_;
    QString summary_;
};

// "Warning" on the line `recordNo` of the document; raises 6006 (purchase
// order) when the line's purchase order is not there.
class TfrmPOCancel : public QDialog {
    Q_OBJECT
public:
    TfrmPOCancel(const QString &docNumber, const QString &docType, double recordNo, QWidget *parent = nullptr);

    const QString &PONumber() const { return poNumber_; }
    bool Receipted() const { return receipted_; }
    void mmReasonChange();
    void bbnViewClick();
    // Cancels the purchase order in one unit of work; refused (told, the
    // dialog stays) when it was received or cancelled meanwhile.
    void bbnOKClick();

    QTextEdit *reWarning;
    QGroupBox *gbReason;
    QPlainTextEdit *mmReason;
    QPushButton *bbnOK, *bbnView, *bbnCancel;

private:
    QString poNumber_, vendor_;
    bool receipted_ = false;
};

// "Reason for Cancelling Purchase Order.": closes only through OK, which
// needs a reason.
class TfrmOEKillReasons : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOEKillReasons(QWidget *parent = nullptr);
    QString Reason() const;
    void mmReasonChange();
    void bbnOKClick();
    void reject() override;

    QGroupBox *gbReason;
    QPlainTextEdit *mmReason;
    QPushButton *bbnOK, *bbnHelp;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool okPressed_ = false;
};

// Puts the dialogs above behind ExecutePOOptions, RaisePOsFromLines,
// ExecutePOCancelWarning and AskPOCancelReason.
void InstallPurchaseOrderDialogs();

} // namespace zarn::orders
