#pragma once
// The conversions of one item that change many rows together: a product to
// a stock item and back, a roll to a short end; and the stock-per-location
// views with the move of stock between locations. Each write runs in one
// transaction on a second connection; the counters it needs (roll codes,
// batch numbers) are taken on the program's connection before it begins and
// stay taken after a rollback.

#include "zarn/db/Money.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn {
class TdmSys;
}
namespace zarn::ui {
class MaskEdit;
}

namespace zarn::ad {

class TDMItemDet;

// The latest movement of one kind with its month and year totals.
class TStatLine {
public:
    QDate Date;
    db::Money Qty, MTD, YTD;
    void Assign(const TStatLine &other) { *this = other; }
    // Adds the totals; the quantity and date follow only a later date.
    void AddMovement(db::Money mtd, db::Money ytd, db::Money qty, const QDate &date);
};

class TItemDetSimple {
public:
    explicit TItemDetSimple(int itemLoc = 0) : ItemLoc(itemLoc) {}
    virtual ~TItemDetSimple() = default;
    int ItemLoc = 0;
    db::Money Onhand;
};

class TItemDet : public TItemDetSimple {
public:
    using TItemDetSimple::TItemDetSimple;
    TStatLine Rcpts, Issues, Adjustments;
};

// The entry of `list` for `itemLoc`, appended when there is none.
template <class Entry>
Entry &FindLocationEntry(int itemLoc, std::vector<std::unique_ptr<Entry>> &list)
{
    for (auto &e : list)
        if (e->ItemLoc == itemLoc)
            return *e;
    list.push_back(std::make_unique<Entry>(itemLoc));
    return *list.back();
}

// One conversion of one item between Product (0) and Stock Item (5). Reads
// on the program's connection; every write is a line of one statement list
// run in one transaction on a second connection. Optional lines may fail
// without ending the run (each under a savepoint); a required one that fails
// rolls everything back with "Error converting Item." (the cause inside).
class TDMType5Conversion {
public:
    // 6006 (139) when no item has the code.
    TDMType5Conversion(TdmSys &sys, const QString &item);
    ~TDMType5Conversion();

    bool ToType5();
    // False when the user declined.
    bool FromType5();
    void CheckToType5();
    void CheckFromType5();
    // Appends the statements of one new child roll; its code in `newItem`.
    void AddNewRollSQL(sqlstatements::TSQLLines &lines, QString &newItem);

    // Test seam: called with the complete list before it runs.
    static std::function<void(sqlstatements::TSQLLines &)> &BeforeRun();

private:
    // `first` runs in the unit before the lines, `last` after them; either
    // refuses by raising.
    void run(sqlstatements::TSQLLines &lines, const std::function<void(db::Connection &)> &first = {},
             const std::function<void(db::Connection &)> &last = {});
    void ensureBatch(sqlstatements::TSQLLines &lines);
    QString nextFreeCode(const QString &prefix);
    struct Impl;
    std::unique_ptr<Impl> d;
};

bool ConvertToType5(TdmSys &sys, const QString &item);
bool ConvertFromType5(TdmSys &sys, const QString &item);

// "Convert Roll to Short End".
class TfrmConvertRollToShortEnd : public QDialog {
    Q_OBJECT
public:
    // Refuses before showing: 6006 (139), 6332 (139, 143), no stock.
    TfrmConvertRollToShortEnd(TdmSys &sys, const QString &item, QWidget *parent = nullptr);
    ~TfrmConvertRollToShortEnd() override;
    void UpdateOk();
    // The field rules of leaving cost, price and account; false (and the
    // refusal shown) when refused.
    bool LeaveCost();
    bool LeavePrice();
    bool LeaveInv();
    void Pick();
    // OK: asks, converts, posts; closes with the new code.
    void actOKExecute();
    const QString &NewItem() const { return newItem_; }
    // F5 in cost or price runs the calculator; a double-click in the
    // account runs Pick; entering cost or price selects it.
    bool eventFilter(QObject *watched, QEvent *event) override;

    QComboBox *cmbCat, *cmbClass, *cmbSubClass;
    ui::MaskEdit *edInv;
    QLineEdit *edPrice, *edCost;
    QPushButton *btnOK, *btnCancel, *btnPick;
    QGroupBox *gbDetails;

private:
    bool leaveAmount(QLineEdit *ed, bool zeroAllowed);
    void convert();
    TdmSys &sys_;
    QString item_, entity_, newItem_;
    QString rollInvAcct_;
};

// True with the new short end's code when the dialog closed with OK.
bool ConvertRollToShortEnd(QWidget *owner, TdmSys &sys, const QString &item, QString &newItem);

// "Location Details for %s.": the item's stock rows per location.
class TfrmMutliLocDetails : public QDialog {
    Q_OBJECT
public:
    // 6006 (139) when no item has the code.
    TfrmMutliLocDetails(TdmSys &sys, const QString &item, QWidget *parent = nullptr);
    ~TfrmMutliLocDetails() override;
    void Refresh();
    void SelectRow(int row);
    void Add();
    void Move();
    void Details();
    // The move itself, in one transaction; "Unable to move Stock." with the
    // cause inside on any failure.
    void MoveStock(int fromLoc, int toLoc, double qty);
    int CurrentLoc() const;

    QTableWidget *grdRolls, *grdDocs;
    QLabel *lblMovement[3][4];
    QLineEdit *edBin;
    QPushButton *btnOK, *btnAdd, *btnMove, *btnDetails;

private:
    void saveBin();
    TdmSys &sys_;
    QString item_;
    int type_ = 0;
    QList<int> locs_;
    int binRow_ = -1;
};

// "Details for : %s": the item's cost layers (of one location with stock
// per location).
class TfrmItemStockDetails : public QDialog {
    Q_OBJECT
public:
    TfrmItemStockDetails(TdmSys &sys, const QString &item, int itemLoc, QWidget *parent = nullptr);
    QTableWidget *grdLayers;
    QPushButton *btnOK;
};

void ShowMultiLocDetails(TdmSys &sys, const QString &item);
void ShowItemCostLayers(TdmSys &sys, const QString &item, int itemLoc);

// Registers the item builders, the type changes and the stock views with the
// item detail window, and the conversions with the item data module.
void InstallItemMaking();

} // namespace zarn::ad
