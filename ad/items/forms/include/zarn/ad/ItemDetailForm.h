#pragma once
// The item detail window and its legend (see ItemDetail.h for the rules).

#include "zarn/ad/ItemDetail.h"

#include <QHash>
#include <QPoint>
#include <QPointer>

class QHBoxLayout;
class QKeyEvent;
class QTabWidget;

namespace zarn::ui {
class DBCheckBox;
class DBEdit;
}

namespace zarn::ad {

class TfrmItemLegend : public QWidget {
    Q_OBJECT
public:
    explicit TfrmItemLegend(QWidget *parent = nullptr);
    QGroupBox *gbLegend;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// Whether the program has registered both account picks.
bool AccountPicksRegistered();

class TfrmItemDetail : public QWidget {
    Q_OBJECT
public:
    enum Page { pgEdit = 0, pgDetail, pgHistory, pgSalesDetail, pgAvailability };

    explicit TfrmItemDetail(TdmSys &sys, QWidget *parent = nullptr);
    ~TfrmItemDetail() override;

    TDMItemDet &DM() const { return *dm_; }
    orders::TdmItemTree &Tree() const { return *tree_; }
    int AccessLevel() const { return accessLevel_; }

    // Moves to a page through the leave and enter rules; false when refused
    // (the refusal shown).
    bool GoToPage(int page);
    int CurrentPage() const;
    // Lays the Detail page out for a type and on-hand quantity.
    void SetupForItemType(int itemType, double onHand);
    // Selects the tree node of an item (true when found) and runs the click.
    bool SelectItem(const QString &item);
    // The Find button.
    void Find();
    // Regrouping: whether `target` accepts a drag of `source`, and the drop
    // itself (asks, moves, rebuilds the tree and shows the moved branch).
    bool CanDrop(QTreeWidgetItem *source, QTreeWidgetItem *target) const;
    void DropOn(QTreeWidgetItem *source, QTreeWidgetItem *target);
    // The tree node of a path, opened; null when not shown.
    QTreeWidgetItem *NodeAt(const orders::TItemTreePath &path, int kind);
    void NewItem();
    // The account column whose edit `w` is, or empty: Pick runs the account
    // picks (registered by the program as "PickAcctOfType", taking the start
    // account, entity and type code, and "PickInventoryAcct", the start account
    // and entity; each answers the account chosen, empty when cancelled).
    QString ItemAccountPickFor(const QWidget *w) const;
    // A key pressed in the Detail page's edit of `column`: true when the
    // window took it (calculator, refused or re-typed character, cleared list).
    bool DetailKey(QWidget *edit, const QString &column, QKeyEvent *k);
    // Pick on the edit of an account column.
    void PickAccount(const QString &field);
    void ShowLegend();
    void UpdateActions();
    // The control of an item column on the Detail pages (its row widget holds
    // the label), by the column name.
    QWidget *FieldRow(const QString &column) const { return rows_.value(column.toUpper()); }
    QWidget *FieldEdit(const QString &column) const { return edits_.value(column.toUpper()); }
    // Loads a picture file into the item (Load without a picture).
    void LoadPictureFile(const QString &fileName);
    // The Discontinued box clicked on the Detail page.
    void DiscontinuedClicked(bool ticked);

    QTabWidget *pcMain, *pcDetail;
    QTreeWidget *tvItems;
    QGroupBox *pnlItemSummary, *pnlItemDetails, *gbLocations, *gbFind, *rgFindBy, *rgFindType, *rgFindIn, *gbShow;
    QLabel *lbClass, *lbSubClass, *lbFamily, *lbColour;
    QLabel *lbSumClass, *lbSumSubClass, *lbSumFamily, *lbSumColour;
    QLineEdit *edFind;
    QButtonGroup *bgFindBy, *bgFindType, *bgFindIn;
    QCheckBox *cbZeroStock, *cbDiscontinued;
    QPushButton *btnFind, *btnFindAgain, *btnNextFamily;
    QPushButton *btnNew, *btnOK, *btnPick, *btnCancel, *btnDelete, *btnPrint, *btnLoad, *btnPreset, *btnConvert,
        *btnRenumber, *btnDetails, *btnFactors, *btnRepair, *btnLegend, *btnHelp;
    QGroupBox *gbProductCosting, *gbStockCosting, *gbStockAccounts, *gbExcel, *gbReminder;
    ui::DBCheckBox *cbSpecialCosting, *cbUseExcel, *cbDiscontd;
    QLabel *lbImage;
    QCheckBox *cbStretch;
    ui::DBGrid *grdIPHist, *grdRollHistory, *grdReserved, *grdOnOrder, *grdStock, *grdLocations;
    QButtonGroup *bgIPType, *bgIPStatus, *bgDocType, *bgDocStatus;
    QGroupBox *gbReserved, *gbOnOrder, *gbStock;
    QLabel *lbAvailHeader, *lbPhysical, *lbOnOrderFig, *lbReservedFig, *lbForecast, *lbAvailable, *lbOnOrderTotal;
    QHash<QString, QLabel *> itemPanel;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildEditPage(QWidget *page);
    void buildDetailPage(QWidget *page);
    void buildHistoryPage(QWidget *page);
    void buildSalesPage(QWidget *page);
    void buildAvailabilityPage(QWidget *page);
    void buildButtons();
    QWidget *addField(QWidget *box, const char *column, const QString &caption, bool readOnly = false);
    // A row of the label and `control` (made in its row widget) in `box`.
    QHBoxLayout *addRow(QWidget *box, const char *column, const QString &caption, QWidget *control);
    QWidget *addLookup(QWidget *box, const char *column, const QString &caption, db::DataSet &list, const char *key,
                       const char *display);
    ui::DBCheckBox *addCheck(QWidget *box, const char *column, const QString &caption);
    void applyRights();
    void treeClicked();
    void fillSummary();
    void showDetailTabs(bool shown, bool availability);
    bool leavePage(int page);
    void enterPage(int page);
    bool missingLocationsRefused();
    void specialCostingShown();
    void useExcelShown();
    void refreshPicture();
    void pick();
    void preset();
    void convert();
    void repair();
    void cancelEdit();
    void deleteItem();
    void loadPicture();
    void showAvailability();
    void openSalesLists();
    void findTextChanged();
    void setFindBy(int index);

    TdmSys &sys_;
    std::unique_ptr<TDMItemDet> dm_;
    std::unique_ptr<orders::TdmItemTree> tree_;
    int accessLevel_ = 0;
    bool mayCost_ = false;
    bool costsTrue_ = true, costsBuffered_ = true;
    int page_ = pgEdit;
    int layoutType_ = -1;
    bool switching_ = false;
    QPoint dragStart_;
    QTreeWidgetItem *dragSource_ = nullptr;
    QHash<QString, QWidget *> rows_, edits_;
    QPointer<TfrmItemLegend> legend_;
    QPixmap picture_;
};

} // namespace zarn::ad
