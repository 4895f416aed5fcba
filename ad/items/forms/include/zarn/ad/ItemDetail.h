#pragma once
// The item detail window of the Administration program: the item file as a
// tree (find, filters, regrouping by Ctrl-drag), the editing pages of the
// selected item and its activity pages, the legend and the "Convert To..."
// choice. The window owns one item data module and one item tree.
//
// Contract:
// - Rights come from the logged-on user's NAMES row (access level and menu
//   rights), never from the command line.
// - The Detail page is one visit of the item row: the row is locked when the
//   page is entered and saved (or cancelled) when it is left; a second
//   workstation on the row is told who holds it and stays on Edit.
// - A regrouping is one bound UPDATE of ITEM on a second connection in one
//   unit of work; the tree is rebuilt only after the commit.

#include "zarn/ad/ItemDetDM.h"
#include "zarn/orders/ItemTree.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ad {

// The assignments and the condition of a regrouping: every item under the
// source node (its path `sourceDepth` levels deep) takes the keys of the
// target node's levels. Values bound, one statement.
struct TRegroupStatement {
    QString Sql;
    db::Params Params;
};
TRegroupStatement RegroupStatement(const orders::TItemTreePath &source, int sourceKind,
                                   const orders::TItemTreePath &target, int targetKind);
// Whether a drop of `sourceKind` on `targetKind` may regroup (the target is
// no Letter and no Item; the same node is refused by the caller).
bool RegroupTargetAccepted(int targetKind);
// Runs the statement on a second connection to the dataset of `mainCon` in
// one unit of work; answers the items moved. Any failure rolls back and
// raises "Unable to update Items." with the cause inside.
int RegroupItems(const db::ConnectionPtr &mainCon, const orders::TItemTreePath &source, int sourceKind,
                 const orders::TItemTreePath &target, int targetKind);
// Called inside the unit of work after the statement ran (tests force a
// failure with it); none by default.
std::function<void(db::Connection &)> &RegroupFailPoint();
// The path the moved branch is found at: the target's keys where it has
// them, the source's below.
orders::TItemTreePath MovedPath(const orders::TItemTreePath &source, const orders::TItemTreePath &target,
                                int targetKind);

// "Convert To...": the target types offered for a type.
QList<int> ConvertTargets(int fromType);
// Shows "Convert To..." modally; true on OK with toType set (255 when none
// was chosen).
bool SelectConvertType(quint8 fromType, quint8 &toType);

// Cascading values: each following letter up to E takes the value of the
// letter before it when it is empty, null or zero.
void CascadeLettered(db::DataSet &item, const QString &prefix, QChar from, bool text);

// The account preset group of an item type ("0" Product, "1" stock kinds,
// "2" Labour and Non Inventory, "3" Expense Item).
QString PresetGroup(int itemType);
// The character an edit of the item's `column` takes for `typed`: the
// character itself, upper-cased where the column wants capitals, or a null
// character when the edit refuses it. Columns without a rule take anything.
QChar ItemKeyFilter(const QString &column, QChar typed);
// Copies the accounts of preset `id` into the item row (put into edit);
// EZarnException 6006 (508) when the preset is gone.
void ApplyAccountPreset(TdmSys &sys, db::DataSet &item, const QString &id);

// A picture file as the item stores it: PNG bytes, decoded and encoded in
// memory; empty for an extension other than .png, .jpg or .bmp (any case)
// or a file that does not decode.
QByteArray PictureAsPng(const QString &fileName);

class TfrmItemDetail;

// Opens one more item detail window in the main window, freed when closed;
// the main window's Edit Item is off while it is open.
void OpenItemDetail();
// Registers "Edit &Item" / "Edit Item File" with the Administration shell.
void InstallADItemDetail();

} // namespace zarn::ad
