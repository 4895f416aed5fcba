#pragma once
// The stock history tools of the main window: rebuilding the item totals of
// rolls from their location rows, the item activity browser, the purge of
// old activity and invoiced purchase orders, and the zeroing of the month-
// and year-to-date movement totals.
//
// Contract:
// - The rebuild looks for a location row without its item first (6353,
//   nothing changed); then it resets and sums the roll items' totals in
//   one unit with grouped statements. Other item types are left as they are.
// - The purge and each zeroing are one unit: a failure shows the database's
//   message and changes nothing. A purged order takes its lines and extra
//   charges with it.
// - Values reach SQL only bound.

#include <QDate>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn {
class TdmSys;
}

namespace zarn::ip {

// The commands.
void ResyncItemFiles();
void ShowItemActivity();
void ShowPurgeDocumentFiles();
void PurgeMTDFigures();
void PurgeYTDFigures();

// The work without a window.
void RebuildItemTotals(TdmSys &sys);
// Activity before `before` goes, and the orders dated before it that were
// invoiced in payables (APDOCKET), with their lines and extra charges; with
// `onlyClosed` only those of them that are closed.
void PurgeDocuments(TdmSys &sys, const QDate &before, bool onlyClosed);
// The month-to-date (or year-to-date) movement totals of every item and
// location row set to 0.
void ZeroMovementTotals(TdmSys &sys, bool yearToDate);
// The item list of the activity browser: roll stock, samples, stock items
// and short ends that are not discontinued; order 0 item, 1 description,
// 2 class; the find text narrows by the same column.
QString ActivityItemListSQL(int order, bool descending, const QString &find, QVariantMap &params);

// "Item Activity": the items and the activity rows of the selected one.
class TfrmDispAct : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDispAct(QWidget *parent = nullptr);
    void RebuildList();
    void ShowActivity();

    QComboBox *cbxOrder = nullptr, *cbxFindBy = nullptr;
    QCheckBox *ckbDescending = nullptr;
    QLineEdit *edtFind = nullptr;
    QPushButton *bbnFind = nullptr, *bbnOK = nullptr;
    QTableWidget *grdItems = nullptr, *grdActivity = nullptr;
    QLabel *lblStatus = nullptr;
};

// "Purge Document Files": the purge date and "Only Closed P.O.s".
class TfrmPurgeDocumentFile : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPurgeDocumentFile(QWidget *parent = nullptr);
    // OK: the question, then the purge; true when it ran.
    bool actOK();
    void actPick();

    QLineEdit *dbePurgeDate = nullptr;
    QCheckBox *ckbOnlyClosed = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnPick = nullptr;
};

// The data form of the zeroing: it holds no window of its own.
class TfrmPurgheTD : public QObject {
    Q_OBJECT
public:
    explicit TfrmPurgheTD(TdmSys &sys, QObject *parent = nullptr);
    // The question, then the zeroing; true when it ran.
    bool Run(bool yearToDate);

private:
    TdmSys &sys_;
};

} // namespace zarn::ip
