#pragma once
// The item area's windows: the order factor editor of one item and its
// detail dialog, the factor preset editor, the stock parent dialog and the
// location editor. Every store goes through the rules of ItemFactorRules.h,
// each in its own unit of work; a refusal is shown and the window stays.

#include "zarn/ad/ItemFactorRules.h"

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
class QTabWidget;

namespace zarn::db {
class Query;
}
namespace zarn::ui {
class DBGrid;
}

namespace zarn::ad {

// The detail dialog of one factor row or preset line: unit, description,
// factor, (costs for factors), the quantity rule and its bounds. OK runs
// `store` (the row rules); a refusal is shown and the dialog stays open.
class TfrmEditItemFactorsDetails : public QDialog {
    Q_OBJECT
public:
    TfrmEditItemFactorsDetails(TFactorLine &line, TFactorTable table, const QString &caption, bool inserting,
                               std::function<void(TFactorLine &)> store, const QString &salesUnit = {},
                               QWidget *parent = nullptr);
    void accept() override;
    // The rule choice changed: only the bounds it needs shown, its defaults.
    void setRule(int qtyType);

    QGroupBox *gbDetails;
    QLineEdit *edUOFM, *edDescript, *edFactor, *edCost, *edBuffCost, *edMinQty, *edMaxQty;
    QComboBox *cbQtyType;
    QLabel *lbMinQty, *lbMaxQty;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp;

private:
    void showBounds(int qtyType);
    TFactorLine &line_;
    std::function<void(TFactorLine &)> store_;
};

// Shows the detail dialog modally; answers true when the row was stored.
bool EditFactorDetails(TFactorLine &line, TFactorTable table, const QString &caption, bool inserting,
                       const std::function<void(TFactorLine &)> &store, const QString &salesUnit = {});

// The order factors of one item.
class TfrmEditItemFactor : public QDialog {
    Q_OBJECT
public:
    // Refuses before showing: an unknown item (6006, 139), one that is no
    // product or stock item (6557).
    TfrmEditItemFactor(TdmSys &sys, const QString &item, QWidget *parent = nullptr);
    ~TfrmEditItemFactor() override;

    void RefreshList();
    void Add();
    void Edit();
    void Delete();
    void LoadPreset();
    db::Query &list() const { return *list_; }

    QGroupBox *gbList, *gbFind;
    ui::DBGrid *grid;
    QLineEdit *edFind;
    QComboBox *cbFindBy, *cbOrderBy;
    QCheckBox *ckbDesc;
    QPushButton *bbnFind, *bbnOK, *bbnAdd, *bbnEdit, *bbnDelete, *bbnLoad, *bbnHelp;

private:
    TFactorLine current() const;
    void updateButtons();
    TdmSys &sys_;
    QString item_;
    QString salesUnit_;
    std::unique_ptr<db::Query> list_;
};

// Creates the editor for the item, shows it modally and frees it; a refusal
// is shown.
void ShowItemFactors(TdmSys &sys, const QString &item);

// The factor presets: the list page and the details page with the lines.
class TfrmEditItemFactorPresets : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEditItemFactorPresets(TdmSys &sys, QWidget *parent = nullptr);
    ~TfrmEditItemFactorPresets() override;

    void RefreshList();
    void RefreshLines();
    // The page actions of the button panel.
    void Add();
    void Edit();
    void Delete();
    void Cancel();
    // Stores a preset being described; false (shown) when refused.
    bool StorePreset();
    qint64 currentPreset() const { return preset_; }
    bool editingPreset() const { return editing_; }

    QTabWidget *pages;
    QWidget *tsList, *tsDetails;
    QGroupBox *gbAvailable, *gbFind, *gbDetails, *gbLines;
    ui::DBGrid *grid, *gridLines;
    QLineEdit *edFind, *edDescription;
    QCheckBox *ckbDesc;
    QPushButton *bbnFind, *bbnOK, *bbnAdd, *bbnEdit, *bbnDelete, *bbnCancel, *bbnHelp;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void updateButtons();
    void showPage(int page);
    TdmSys &sys_;
    std::unique_ptr<db::Query> list_, lines_;
    // An existing preset's row is held while its page is open.
    std::unique_ptr<TRowLock> presetLock_;
    qint64 preset_ = 0;
    bool editing_ = false;
    bool inserting_ = false;
};

// Moves a roll or a sample under another product.
class TfrmChangeStockParent : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChangeStockParent(db::ConnectionPtr con, QWidget *parent = nullptr);
    void setWhat(TStockWhat what);
    // A typed code, as the field keeps it; a refusal is shown and the field
    // keeps nothing.
    bool setChild(const QString &typed);
    bool setParent(const QString &typed);
    void Pick();
    void accept() override;

    QGroupBox *gbItems, *rgWhat;
    QLabel *lbStock, *lbParent;
    QLineEdit *edStock, *edParent;
    QButtonGroup *what;
    QPushButton *bbnPick, *bbnOK, *bbnCancel, *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateButtons();
    db::ConnectionPtr con_;
    TStockWhat what_ = TStockWhat::RollStock;
    QString child_, parent_;
    QLineEdit *lastField_ = nullptr;
};

void ShowChangeStockParent(db::ConnectionPtr con);

// The stock locations.
class TfrmEditItemLocations : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEditItemLocations(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmEditItemLocations() override;

    void RefreshList();
    void Add();
    void Edit();
    void Delete();
    db::Query &list() const { return *list_; }

    QGroupBox *gbAvailable, *gbFind;
    ui::DBGrid *grid;
    QLineEdit *edFind;
    QComboBox *cbFindBy, *cbOrderBy;
    QCheckBox *ckbDesc;
    QPushButton *bbnFind, *bbnOK, *bbnAdd, *bbnEdit, *bbnDelete, *bbnHelp;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool editLocation(TLocation &loc, bool inserting);
    void updateButtons();
    db::ConnectionPtr con_;
    std::unique_ptr<db::Query> list_;
};

// The Administration program's commands of the item area.
void InstallADItemForms();

} // namespace zarn::ad
