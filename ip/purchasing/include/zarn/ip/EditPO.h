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

#include <QSet>
#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace zarn::db {
class DataSet;
}

namespace zarn::ui {
class DBGrid;
class DBMemo;
class LineGridEditor;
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
    // Space and a double click on the sample column.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    // The keys of both grids: where Enter goes, F5, and each cell's pick.
    void buildGridKeys();
    // The grid editor of the page shown; none on the list and notes pages.
    ui::LineGridEditor *pageEditor() const;
    // Whether the Pick button opens the current cell's pick.
    bool buttonPick(const ui::LineGridEditor *editor) const;
    // Enter past a line's last cell: the row typed saved, a new one added.
    bool appendRow(db::DataSet &rows, bool canAdd);
    std::optional<QString> pickLineItem(const QString &typed);
    // The sample mark of the current line toggled (Space, a double click).
    void toggleSample();
    // Shift+F5 on a quantity: typed in another unit of the item.
    std::optional<QString> convertQuantity();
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
    ui::LineGridEditor *linesEditor_ = nullptr, *extrasEditor_ = nullptr;
    // The current order's lines with a cost correction, drawn in red.
    QSet<qint64> corrected_;
};

} // namespace zarn::ip
