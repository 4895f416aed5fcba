#pragma once
// "Enter / Edit Value Adjustments": the waiting lines of IPAdjustV (shared by
// every user, no batch) on four pages: Roll Stock, the split of a roll into
// a new roll or short end, Stock Items (one cost layer a line) and Zero
// Length Rolls. Nothing but IPAdjustV is written here; "Post Value
// Adjustments" applies the lines.
//
// Contract:
// - Cost and BuffCost hold the change of the unit cost. Typed with "Enter
//   Costs as Adjustments" off, the text is the new unit cost and the stored
//   change is new minus current (the column shows current plus change);
//   with it on, the text is the change and is stored and shown as typed.
//   A text that is no amount is refused with 6097 on every page; a change
//   that would make the cost negative with 6496.
// - A line is saved only whole (6009 with the missing labels); every page,
//   Zero Length Rolls too, has an account column and its Pick.
// - The split page takes rolls only; its quantity is negative (6494) and at
//   most the on hand of the roll (of its location under MULTILOC, 6348).
// - Every refusal is an EZarnException with its message number; values
//   reach SQL only bound.

#include "zarn/db/Money.h"
#include "zarn/db/Table.h"

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace zarn {
class TdmSys;
}
namespace zarn::ui {
class DBGrid;
}

namespace zarn::ip {

using db::Money;

enum class TValuePage { RollStock = 0, RollSplit = 1, StockItems = 2, Zero = 3 };

// The command: the one value-adjustment window of the program.
void OpenValueAdjustments();

// The item pick of this program over one item type (no vendor): the tree
// for a holder of common right 5, else the list; empty when cancelled.
void PickItemOfType(const QString &start, int itemType, QString &item);

// The account a new line of `item` is offered: the shrinkage account's
// natural segment with the item's cost centre, in the item's entity under
// MULTIACCT; empty when that entity is blank or an "E" entity.
QString DefaultValueAccount(TdmSys &sys, const QString &item);

// The rules of one page's lines, attached to its dataset (a table on
// IPAdjustV): field texts, checks, defaults and the save checks.
class TValueAdjustRules {
public:
    TValueAdjustRules(db::DataSet &lines, TdmSys &sys, TValuePage page, const QString &userName,
                      const bool &asAdjustments);

    TValuePage Page() const { return page_; }
    // Whether a stored line belongs on this page.
    bool Shows(db::DataSet &ds) const;
    // The unit cost and buffered cost the current line changes.
    Money CurrentCost(db::DataSet &ds, bool buffered) const;
    // The quantity the line's value is taken over: on hand of the item, of
    // the layer, or (split) of the roll at its location.
    Money OnHand(db::DataSet &ds) const;
    // Saves the line in edit (checks first).
    void PostLine();

private:
    void attach();
    void checkItem(const QString &item) const;
    void itemEntered(db::Field &f);
    void setCost(db::Field &f, const QString &text, bool buffered);
    QString costText(const db::Field &f, bool buffered) const;
    void checkLine(db::DataSet &ds) const;

    db::DataSet &lines_;
    TdmSys &sys_;
    TValuePage page_;
    QString userName_;
    const bool &asAdjustments_;
    QString lastDesc_;
};

class TfrmAdjustmentValue : public QDialog {
    Q_OBJECT
public:
    TfrmAdjustmentValue(const QString &userName, QWidget *parent = nullptr);
    ~TfrmAdjustmentValue() override;

    db::Table &Lines(TValuePage page) { return *tables_[int(page)]; }
    TValueAdjustRules &Rules(TValuePage page) { return *rules_[int(page)]; }
    ui::DBGrid *Grid(TValuePage page) { return grids_[int(page)]; }
    TValuePage ActivePage() const;
    void SetActivePage(TValuePage page);

    void actAdd();
    void actDelete();
    void actPick();
    void actOK();
    // Saves every page in edit, in page order.
    void SaveAll();
    void SetAsAdjustments(bool on);

    QTabWidget *pgcPages = nullptr;
    QCheckBox *ckbAdjust = nullptr;
    QLabel *lblInfo = nullptr;
    QPushButton *bbnPick = nullptr, *bbnOK = nullptr, *bbnAdd = nullptr, *bbnDelete = nullptr, *bbnHelp = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void refresh();

    QString userName_;
    bool asAdjustments_ = false;
    bool done_ = false;
    std::array<std::unique_ptr<db::Table>, 4> tables_;
    std::array<std::unique_ptr<TValueAdjustRules>, 4> rules_;
    std::array<ui::DBGrid *, 4> grids_{};
};

} // namespace zarn::ip
