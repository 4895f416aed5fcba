#pragma once
// "Enter/Edit Purchase Orders": the purchase-order editor, a child window
// of the program's main window (one at a time). Four pages: the order tree
// with its find, the lines, the extra charges and the notes. Its rules are
// TEditPORules (EditPORules.h); the window shows their tables and turns
// its commands on and off by their conditions.
//
// Contract:
// - Leaving a page saves it first (a pending line or charge, then the
//   header); a refused save keeps the page and shows why.
// - Closing (also when the program closes) saves a pending charge, line
//   and header in that order; a refused save keeps the window open.
// - "Request RMA" stays off until the returns form registers
//   "ExecuteReturnsForOrder" (void(QString number)) with the shell.

#include "zarn/ip/EditPORules.h"

#include <QModelIndex>
#include <QSet>
#include <QWidget>
#include <memory>

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace zarn::db {
class Field;
}

namespace zarn::ui {
class DBGrid;
class DBMemo;
} // namespace zarn::ui

namespace zarn::ip {

class TIPTree;

// The command: the editor shown in the main window (or brought forward).
void ShowPurchaseOrderEditor();
// Registers the command's routine with the shell ("ShowPurchaseOrderEditor").
void InstallPurchaseOrderEditor();

class TfrmEditPO : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEditPO(QWidget *parent = nullptr);
    ~TfrmEditPO() override;

    TEditPORules &Rules() { return *rules_; }
    // Opens the order on the Items page.
    bool ShowOrder(const QString &number);

    enum Page { pgPOs = 0, pgItems = 1, pgExtras = 2, pgNotes = 3 };
    // Saves the page (as leaving it does); false (error shown) when refused.
    bool SavePage(int page);
    void actNew();
    void actAdd();
    void actDelete();
    void actKill();
    void actPrint();
    void actPick();
    void actCancelLine();
    void actChange();
    void actRMA();
    void actAddPreset();
    void actCorrectCost();
    void actFind();
    void actFindAgain();
    // Re-decides every command.
    void RefreshCommands();

    QTabWidget *pcMain = nullptr;
    QWidget *tsPOs = nullptr, *tsItems = nullptr, *tsExtras = nullptr, *tsNotes = nullptr;
    QTreeWidget *tvPurchaseOrders = nullptr;
    QLineEdit *edFind = nullptr;
    QButtonGroup *rgFind = nullptr;
    QPushButton *bbnFind = nullptr, *bbnFindAgain = nullptr;
    QLabel *lblStatus = nullptr, *lblVendor = nullptr, *lblNumber = nullptr, *lblSubTotal = nullptr, *lblTax = nullptr,
           *lblTotal = nullptr, *lblFactor = nullptr, *lblDates = nullptr;
    ui::DBGrid *dbgItems = nullptr, *dbgExtras = nullptr;
    // "Current Vendor": shown on the Items and Extras pages.
    QWidget *gbCurrentVendor = nullptr;
    ui::DBMemo *dbmNotes = nullptr;
    QAction *actOKA = nullptr, *actNewA = nullptr, *actAddA = nullptr, *actDeleteA = nullptr, *actKillA = nullptr,
            *actPrintA = nullptr, *actPickA = nullptr, *actHelpA = nullptr, *actCancelLineA = nullptr,
            *actChangeA = nullptr, *actRMAA = nullptr, *actAddPresetA = nullptr, *actCorrectCostA = nullptr,
            *mniPickCost = nullptr, *mniPickOrderFactor = nullptr;
    QMenu *pmCosting = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    // The line grid's own keys; true when the key was taken.
    bool lineGridKey(int key, Qt::KeyboardModifiers modifiers);
    // The charge grid's own keys; true when the key was taken.
    bool extraGridKey(int key, Qt::KeyboardModifiers modifiers);
    // Enter on `grid`: on to the column `next` names for the current one,
    // or, past the last, a new row (the one typed saved first).
    void gridEnter(ui::DBGrid *grid, const int *next, int columns, bool canAdd);
    // A double click on a cell of either grid: the sample mark toggled on
    // its column, the pick command anywhere else.
    void gridDoubleClick(ui::DBGrid *grid, const QModelIndex &at);
    void toggleSample();
    // The field of the grid's current column, none when there is none.
    db::Field *currentField(ui::DBGrid *grid) const;
    // Moves the grid's cursor to `column` of its current row.
    void goToColumn(ui::DBGrid *grid, int column);
    void pageChanging(int to);
    void refreshHeader();
    void refreshList();
    void nodeChosen();

    std::unique_ptr<TEditPORules> rules_;
    std::unique_ptr<TIPTree> tree_;
    int page_ = pgPOs;
    bool newOrder_ = false;
    bool listOutOfDate_ = false;
    bool switching_ = false;
    // The current order's lines with a cost correction, drawn in red.
    QSet<qint64> corrected_;
};

} // namespace zarn::ip
