#pragma once
// The detail dialogs of the set-up members that add and edit through a
// dialog of their own instead of the field editor: item classes, bank
// (cheque) accounts, purchase-order extras and account presets. Each works
// on the row its caller has put into edit or insert state: OK stores it (a
// refused store keeps the dialog open with the row still in edit), Cancel
// gives the change up.

#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"

#include <QDialog>
#include <QSet>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zarn::ui {
class DBCheckBox;
class DBEdit;
class DBLookupCombo;
} // namespace zarn::ui

namespace zarn::ad {

// What the four dialogs share: the OK / Cancel / Help / Pick buttons, the
// store on OK, and the Pick button that serves the entry with the focus.
class TSetupDetails : public QDialog {
    Q_OBJECT
public:
    // 6470 when the row is neither edited nor inserted.
    TSetupDetails(db::DataSet &ds, QWidget *parent);

    void accept() override;
    void reject() override;
    db::DataSet &row() const { return ds_; }

    QPushButton *bbnOK, *bbnCancel, *bbnHelp, *bbnPick;
    // The text of the last refused store (tests).
    QString lastRefusal;

protected:
    ui::DBEdit *addEdit(QGridLayout *grid, int line, const QString &field, const QString &label, bool picks = false);
    ui::DBCheckBox *addCheck(QGridLayout *grid, int line, const QString &field, const QString &label);
    // Puts the groups left of the buttons, fits and centres the dialog.
    void finish(const QList<QWidget *> &groups);
    void fitAndCentre();
    // The entry `field` asks for its pick list.
    virtual void pick(const QString &field) = 0;
    // Just before the row is stored.
    virtual void beforeStore() {}
    bool eventFilter(QObject *watched, QEvent *event) override;

    db::DataSet &ds_;

private:
    void runPick();
    QSet<QString> pickFields_;
    QString pickField_;
};

class TfrmEditItemClassDetails : public TSetupDetails {
    Q_OBJECT
public:
    TfrmEditItemClassDetails(QWidget *owner, db::DataSet &table);

    QGroupBox *gbDetails;
    ui::DBEdit *edClass, *edDesc, *edVendor, *edAmount;
    ui::DBCheckBox *ckbMain, *ckbSecondary, *ckbUseRRP;
    QLabel *lblAmount;
    QComboBox *cmbKind;

protected:
    void pick(const QString &field) override;
    void beforeStore() override;

private:
    void followUseRRP();
};

// Shows the class's detail dialog over the table's row; its result.
int ShowItemClassDetails(db::DataSet &table);

// The MICR line's ruler: its 56 positions numbered from the right, tens
// over units, to stand over an entry of the same font.
QStringList MicrRuler(int width = 56);

class TfrmEditChequeAcct : public TSetupDetails {
    Q_OBJECT
public:
    TfrmEditChequeAcct(QWidget *owner, db::DataSet &table);

    QGroupBox *gbAccount, *gbBank;
    ui::DBEdit *edBankNo, *edCashAcct, *edChequeNo, *edBankName, *edBranch, *edAddr, *edCode, *edMICR;
    ui::DBCheckBox *ckbLaser;
    QLabel *lblRuler;

protected:
    void pick(const QString &field) override;

private:
    void followLaser();
};

class TfrmEditIPDetExtraMasterDetails : public TSetupDetails {
    Q_OBJECT
public:
    TfrmEditIPDetExtraMasterDetails(QWidget *owner, db::DataSet &table, const QString &title);
    ~TfrmEditIPDetExtraMasterDetails() override;

    QGroupBox *gbDetails;
    ui::DBEdit *edID, *edDesc, *edCost, *edAcct, *edVendor;
    ui::DBLookupCombo *cmbTax;
    QLabel *lblAcctDesc, *lblVendor;

protected:
    void pick(const QString &field) override;

private:
    void showNames();
    std::unique_ptr<db::Query> taxes_;
};

class TfrmEditAcctPreSetDetails : public TSetupDetails {
    Q_OBJECT
public:
    TfrmEditAcctPreSetDetails(QWidget *owner, db::DataSet &table);

    QGroupBox *gbPreset;
    // One group per kind; only the row's kind is shown.
    QGroupBox *gbKinds[4];
    ui::DBEdit *edID, *edDesc;
    QComboBox *cmbType;
    QList<QLabel *> descLabels;

protected:
    void pick(const QString &field) override;

private:
    void followKind();
    void showNames();
    QList<QPair<QLabel *, QString>> names_;
};

// A sales person's details, in place of the list's Edit page: department,
// cost centre and log-on user chosen from lists, the commission format
// typed through its mask and open only while the person earns commission.
class TfrmEditSlsDetails : public TSetupDetails {
    Q_OBJECT
public:
    TfrmEditSlsDetails(QWidget *owner, db::DataSet &table);
    ~TfrmEditSlsDetails() override;

    QGroupBox *gbDetails;
    ui::DBEdit *edName, *edTitle, *edComs, *edExtension, *edEmail;
    ui::DBLookupCombo *cmbDepartment, *cmbCostCentre, *cmbUser;
    ui::DBCheckBox *ckbEarnsComm, *ckbInactive;
    QLabel *lblComs;

protected:
    void pick(const QString &) override {}
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followEarnsComm();
    std::unique_ptr<db::Query> departments_, costCentres_, users_;
};

} // namespace zarn::ad
