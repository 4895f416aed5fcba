#pragma once
// The memo window "DR/CR Memos" of the payables and the receivables
// program: one vendor's, customer's or debtor's open ledger items with their
// pending memos, which it adds, edits and deletes through the memo dialog
// (MemoEdit.h). The payables form lists AP rows of a vendor or (Select
// "Customers") of a customer and takes memos on invoices only; the
// receivables form lists AR rows of a customer and takes memos on invoices,
// late charges and unapplied payments, showing the balance after a memo.
//
// Enter moves on from the ID box and the Select choice as Tab does, and walks
// the item list's cells; Pick (or a double-click in the ID box) belongs to the
// ID box and opens the vendor or customer pick.
//
// The window is a child of the program's main window and tells it it exists
// (trackWindow "Memo"), so the menu command that opens it is off meanwhile;
// it frees itself on closing.

#include "zarn/db/Money.h"

#include <QDate>
#include <QWidget>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zarn::ui {
class MaskEdit;
}

namespace zarn::ledgers {

class TfrmMemo : public QWidget {
    Q_OBJECT
public:
    TfrmMemo(bool receivables, QWidget *parent = nullptr);

    // One listed item.
    struct Item {
        QString reference, invNo, type, desc, entity, vendor, customer;
        QDate date;
        db::Money amount, balance;
        bool hasMemo = false;
        QString memoDrCr;
        db::Money memoAmount;
    };
    const std::vector<Item> &items() const { return items_; }
    // The code shown (right-justified to six characters); empty before one.
    const QString &code() const { return code_; }
    // Looks up the typed code as leaving the box does: false (and the
    // message shown) when it is unknown or inactive.
    bool enterCode(const QString &typed);
    // Reads the items of the current code again.
    void reload();
    // The selected row; -1 for none.
    int currentRow() const;
    void setCurrentRow(int row);

    QRadioButton *rbVendors = nullptr, *rbCustomers = nullptr;
    ui::MaskEdit *edID = nullptr;
    QLabel *lblCompany = nullptr;
    QTableWidget *dbgItems = nullptr;
    QPushButton *bbnPick = nullptr, *bbnOK = nullptr, *bbnAdd = nullptr, *bbnEdit = nullptr, *bbnDelete = nullptr,
                *bbnHelp = nullptr;
    // The grid's pop-up "Change Invoice Number" (payables, on an invoice).
    QAction *mniChangeInvNo = nullptr;
    void changeInvoiceNumber();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool customers() const;
    bool takesMemo(const Item &item) const;
    void fill();
    void updateButtons();
    void add();
    void edit();
    void remove();
    void pick();

    bool receivables_, showAccount_;
    QString code_;
    std::vector<Item> items_;
};

// Opens the memo window of the program (payables or receivables) in its main
// window.
void OpenDrCrMemos(bool receivables);

} // namespace zarn::ledgers
