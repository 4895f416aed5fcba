#pragma once
// "Item Pick List" as a category tree (TdmItemTree): a find box that walks
// the tree open to each hit, switches for zero-stock lots, discontinued items
// and samples, a summary of the selected node, the details of the selected
// item, a legend, and the Availability page of the item.

#include "zarn/common/ItemTypes.h"
#include "zarn/db/Connection.h"
#include "zarn/orders/OutputSettings.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace zarn::picklists {
class TPickRadioGroup;
}

namespace zarn::orders {

class TdmItemTree;
class TAvailabilityPage;
class TItemDetails;

class TfrmTreeItemPick : public QDialog, public ui::ScriptablePick {
    Q_OBJECT
public:
    // `userName` decides the default Find By. An error while positioning on
    // Start (6142) is raised: the picker does not open.
    TfrmTreeItemPick(db::ConnectionPtr con, const QString &userName, const QString &Start, const TItemTypes &Types,
                     bool NoOrderingOnly, bool ShowZeroStock, const QString &Vendor, QWidget *parent = nullptr);
    ~TfrmTreeItemPick() override;

    // ITEM of the selected item node as stored; empty when none is selected.
    void GetItem(QString &Item) const;
    // The item whose number (trimmed, any case) is the key is selected.
    bool selectKey(const QString &key) override;

    TdmItemTree &Tree() const { return *FTree; }
    // The Find button's action: searches and reports 6077 when nothing is found.
    void Find();
    void FindAgain();
    void FindNextFamily();
    // Moves to the Availability page when the selected item has one.
    bool ShowAvailability();

    QTabWidget *pcMain;
    QTreeWidget *tvItems;
    QLineEdit *edFind;
    QPushButton *bbnFind;
    QPushButton *bbnFindAgain;
    QPushButton *bbnFindFamily;
    picklists::TPickRadioGroup *rgType;
    picklists::TPickRadioGroup *rgFindIn;
    picklists::TPickRadioGroup *rgFind;
    QCheckBox *ckbZero;
    QCheckBox *ckbDiscontinued;
    QCheckBox *ckbShowSamples;
    QWidget *pnlSummary;
    TItemDetails *pnlDetails;
    QLabel *lblClass, *lblSubClass, *lblFamily, *lblColour;
    QLabel *lblClassCaption, *lblSubClassCaption, *lblFamilyCaption, *lblColourCaption;
    TAvailabilityPage *tsAvailability;
    QPushButton *bbnOK;
    QPushButton *bbnCancel;
    QPushButton *bbnHelp;

private:
    void BuildItemsPage(QWidget *page);
    void TreeClick();
    void FillSummary();
    void SwitchClick();
    void rgFindClick();
    void ClearFind();
    void PageChanging(int index);
    bool eventFilter(QObject *watched, QEvent *event) override;

    db::ConnectionPtr con_;
    TOutputSettings settings_;
    TdmItemTree *FTree = nullptr;
    bool settingUp_ = false;
};

} // namespace zarn::orders
