#pragma once
// The configuration of a dynamic kit and of an item preset before their
// lines are added to a document: every row can be ticked or unticked (all
// ticked unless the user holds right 54 for kits, 75 for presets); a row
// with PickItem takes another item from its allowed list (KitDetails or
// PresetOptions), a row with PickQty another quantity. A preset is also
// wanted a number of times ("Number Required"); its rows' quantities are
// multiplied by it and rounded to cents. Refused edits keep the old value.
// The grid shows each row's item-type picture; Enter walks right along a row
// and from the quantity to the next row, past the last row to OK; Pick works
// only from a choosable row's item cell of the focused grid.

#include "zarn/db/Connection.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Money.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::orders {

struct TConfigOption {
    QString item, descript;
    int id = 0; // the KITS row's ID or the preset line's LineID
    db::Money qty;
    bool pickItem = false, pickQty = false, ticked = true;
    int itemType = -1;  // ITEM.TYPE of the row's item, -1 without one
    QString uofmSales;  // the item's sales unit, shown for presets
};

// The rows and rules shared by both dialogs, without widgets.
class TConfigOptions {
public:
    enum Kind { Kit, Preset };
    TConfigOptions(const db::ConnectionPtr &con, Kind kind);
    void LoadKit(const QString &kitItem, bool ticked);
    // Raises EZarnException 6006 ("Item Preset") when the preset is missing.
    QString LoadPreset(int presetId, bool ticked);

    // The item typed into a row: blank clears it, otherwise trimmed,
    // upper-cased and right-justified to 15.
    static QString ItemSetText(const QString &text);
    // False (nothing changed) for a row without PickItem; raises 6006 (139)
    // for an unknown item and "Item is not an option for this Kit." (or
    // Preset) for one outside the row's list. Sets the item and its Desc.
    bool SetItem(int row, const QString &typed);
    // False for a row without PickQty; a typed quantity as every line
    // quantity is read (TypedLineQuantity: 6097, 6048, 16041) and, on a kit,
    // 6013 for one not above 0. A kit keeps it per kit to four decimals,
    // a preset to cents.
    bool SetQty(int row, const QString &typed);
    void Toggle(int row);
    void All(bool ticked);
    int TickedCount() const { return ticked_; }
    // The preset's "Number Required": blank changes nothing; read as a line
    // quantity is, to four decimals (6097, 6048, 16041), and 6406 for one
    // not above 0.
    void SetPresetQuantity(const QString &typed);
    db::Money PresetQuantity() const { return presetQty_; }
    // The rows as the caller reads them back (presets multiplied and rounded).
    QList<TConfigRow> Rows() const;

    const QList<TConfigOption> &Options() const { return rows_; }
    QString Item(int row) const;
    const db::ConnectionPtr &Connection() const { return con_; }

private:
    static TConfigOption optionOf(const db::DataSet &q, const QString &idField, bool ticked);
    db::ConnectionPtr con_;
    Kind kind_;
    QList<TConfigOption> rows_;
    int ticked_ = 0;
    db::Money presetQty_ = db::Money(1);
};

class TfrmConfigOptions : public QDialog, public ui::ScriptableInput {
public:
    // A script's `text` is the preset's "Number Required".
    void enterText(const QString &text) override;
    TfrmConfigOptions(const db::ConnectionPtr &con, TConfigOptions::Kind kind, QWidget *parent = nullptr);
    // Builds for a kit (right 54) or a preset (right 75).
    void BuildKit(const QString &kitItem);
    void BuildPreset(int presetId);
    TConfigOptions &Model() { return model_; }
    QTableWidget *grid() const { return grid_; }
    QPushButton *bbnOK() const { return bbnOK_; }
    QPushButton *bbnPick() const { return bbnPick_; }
    // The grid's columns: Item, the type picture, Descript, (presets) the
    // sales unit, Qty and the tick.
    int qtyColumn() const;
    int tickColumn() const;
    // Enter in the grid: one column right, or from Qty to the next row's
    // first column; past the last row OK takes the focus.
    void EnterKey();
    // Pick is offered while the focused grid's current cell is the item of
    // a row with PickItem.
    bool PickAllowed() const;
    QLineEdit *edQuantity() const { return edQuantity_; }
    // Double-click on a row's tick column.
    void ToggleRow(int row);
    // Pick: the row's item chosen from its allowed items.
    void PickRow(int row);
    void AllRows(bool ticked);

private:
    void fill();
    void cellEdited(int row, int column);
    void updateOk();
    void okClicked();
    void updatePick();
    void doubleClicked(int row, int column);
    bool eventFilter(QObject *watched, QEvent *event) override;
    db::ConnectionPtr con() const;
    TConfigOptions model_;
    bool loading_ = false;
    QTableWidget *grid_ = nullptr;
    QPushButton *bbnOK_ = nullptr;
    QPushButton *bbnPick_ = nullptr;
    QLineEdit *edQuantity_ = nullptr;
};

// Installed behind TfrmConfigDynKit and TfrmConfigItemPreset.
bool ConfigDynKitDialog(const QString &kitItem, QList<TConfigRow> &rows);
bool ConfigItemPresetDialog(int presetId, QList<TConfigRow> &rows);

} // namespace zarn::orders
