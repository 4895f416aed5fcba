#pragma once
// The "Reconcile Cash Account" window, an MDI child of the GL program, one
// at a time (its command is off while it is open).

#include "zarn/db/Connection.h"

#include <QWidget>
#include <memory>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace zarn::gl {

class TChkRecData;

// The bank's cash account, the user's entity put in for a placeholder;
// empty when the user chose no bank (or no entity). 6006 (297) for a bank
// that is gone.
QString ChooseCashAccount(const db::ConnectionPtr &con, const QString &userEntity);

class TfrmChkRec : public QWidget {
    Q_OBJECT
public:
    TfrmChkRec(db::ConnectionPtr con, const QString &cashAcct, QWidget *parent = nullptr);
    ~TfrmChkRec() override;

    TChkRecData &Data() { return *data_; }
    void Refresh();
    void bbnPostClick();
    void bbnCancelClick();
    // "Select Date" for the statement date; the lists and figures follow.
    void bbnPickClick();

    int RowCount(bool deposits) const;
    QTableView *Grid(bool deposits) const;
    // The text a list shows in a cell; the current row of a list.
    QString Cell(bool deposits, int row, int column) const;
    void SetCurrentRow(bool deposits, int row);
    QLineEdit *FindEdit(bool deposits) const;
    QPushButton *FindButton(bool deposits) const;
    // A list's pop-up item by its text ("All", "None", "Move Flagged",
    // "Clear Flags"); the flagged total under a list.
    QAction *PopupItem(bool deposits, const QString &text) const;
    QString FlaggedText(bool deposits) const;

    QLineEdit *dbeBalance = nullptr;
    QDateEdit *dbeDate = nullptr;
    QLabel *lbAcctBal = nullptr, *lbVariance = nullptr, *lbDebits = nullptr, *lbCredits = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnAdjust = nullptr, *bbnPrint = nullptr,
                *bbnPost = nullptr, *bbnRefresh = nullptr, *bbnDetails = nullptr, *bbnChequeDetails = nullptr,
                *bbnPayConf = nullptr, *bbnPick = nullptr;
    // The drill-downs' buttons for the current rows.
    void UpdateDrillDowns();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct List;
    std::unique_ptr<List> makeList(bool deposits, QVBoxLayout *into);
    // Reads the list's rows anew; a new find drops the flags.
    void search(List &l, bool keepFlags = false);
    void toggleTick(List &l, int row);
    void toggleFlag(List &l, int row);
    void tickAll(List &l, bool tick);
    void moveFlagged(List &l);
    void clearFlags(List &l);
    void showSummary();

    db::ConnectionPtr con_;
    std::unique_ptr<TChkRecData> data_;
    std::unique_ptr<List> deposits_, withdrawals_;
    QMetaObject::Connection focusWatch_;
};

} // namespace zarn::gl
