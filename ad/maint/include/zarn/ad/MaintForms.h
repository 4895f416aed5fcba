#pragma once
// The windows of the posted-data corrections: the batch mover and the cheque
// batch dates (modal dialogs), and the window changing the invoice an
// unapplied receipt names (one child window at a time).

#include "zarn/ad/PostedCorrections.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::picklists {
class TPickRadioGroup;
}

namespace zarn::ad {

class TfrmBatchMover : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBatchMover(db::ConnectionPtr con, QWidget *parent = nullptr);

    // What leaving each edit does; false when the entry was refused (the
    // edit then shows its old value again).
    bool SetFrom(const QString &typed);
    bool SetTo(const QString &typed);
    bool SetBatch(const QString &typed);
    bool SetDate(const QString &typed);
    void bbnOKClick();
    // Picks for the focused edit: an open period, a batch of the
    // from-period, or a date from the calendar.
    void bbnPickClick();

    QLineEdit *edFrom, *edTo, *edBatch, *edDate;
    QLabel *lblBatch, *lblDate, *lblOldDate;
    QPushButton *bbnOK, *bbnCancel, *bbnPick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateOK();
    bool guard(QLineEdit *edit, QString &kept, const std::function<QString()> &accept);
    db::ConnectionPtr con_;
    QString from_, to_, batch_, date_;
};

class TfrmChequeDateMaint : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChequeDateMaint(db::ConnectionPtr con, QWidget *parent = nullptr);

    bool edBatchExit();
    bool edNewDateExit();
    void actOKExecute();
    bool OKEnabled() const;

    QLineEdit *edBatch, *edNewDate;
    QLabel *lblOldDate, *lblNewDate;
    QPushButton *bbnOK, *bbnCancel, *bbnPick;

private:
    void updateOK();
    db::ConnectionPtr con_;
    std::optional<ChequeBatch> batch_;
};

class TfrmARUNInvNoChange : public QWidget {
    Q_OBJECT
public:
    explicit TfrmARUNInvNoChange(db::ConnectionPtr con, QWidget *parent = nullptr);

    void edCustIDExit();
    void LoadPayments();
    void actChangeExecute();
    void actClearExecute();
    // The selected row's payment; null when none.
    const UnappliedPayment *Current() const;

    QLineEdit *edCustID, *edFind;
    QLabel *lblName;
    picklists::TPickRadioGroup *rgFind, *rgOrder;
    QCheckBox *cbDescending;
    QTableWidget *dbgUN;
    QPushButton *bbnOK, *bbnFind, *bbnPick, *bbnChange, *bbnClear;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateActions();
    void showRows(const QString &reference);
    db::ConnectionPtr con_;
    QString custID_;
    QList<UnappliedPayment> rows_;
};

// Assign Missing Job Numbers: the vendor's lines without a job or stock
// order; assignments stay pending until Post.
class TfrmNoJobPurchasesMaint : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNoJobPurchasesMaint(db::ConnectionPtr con, const QString &userName, QWidget *parent = nullptr);

    bool SetVendor(const QString &typed);
    // The current row's pending job (contractor) or stock order.
    void Assign(const QString &value);
    void bbnClearClick();
    void bbnPostClick();
    int PendingCount() const { return int(pending_.size()); }

    // Picks a vendor for the vendor edit, or a job (contractor) or stock
    // order for the current row when the grid has the focus.
    void bbnPickClick();
    // Loads the vendor's lines by the find and order choices; pending
    // assignments are dropped.
    void reload();

    QLineEdit *edVendor, *edFind;
    QLabel *lblCompany;
    QTableWidget *dbgData;
    picklists::TPickRadioGroup *rgFindBy, *rgOrderBy;
    QCheckBox *cbDescending;
    QPushButton *bbnOK, *bbnPick, *bbnPost, *bbnClear, *bbnClearAll, *bbnFind;

protected:
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updatePick();
    void setPurchaseTitles(bool contractor);
    void showRows();
    db::ConnectionPtr con_;
    QString userName_;
    std::optional<NoJobVendor> vendor_;
    QList<NoJobPurchase> rows_;
    QMap<qint64, JobAssignment> pending_;
};

} // namespace zarn::ad
