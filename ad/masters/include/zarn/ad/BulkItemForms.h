#pragma once
// The windows of the bulk item tools: the bulk price update by family, by
// vendor and by class (children of the main window, several at once), the
// item details box they show, the specials dialog, bulk discontinue, the bin
// location update and the bulk reminder. The windows hold no rules beyond
// enabling: what they write goes through BulkItemRules.h. Controls are
// public members so that tests and scripts work them as a user would.

#include "zarn/ad/BulkItemRules.h"
#include "zarn/db/Connection.h"

#include <QDialog>
#include <QWidget>
#include <array>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QVBoxLayout;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace zarn::reportcontrols {
class TKvoRptAllCmb;
}

namespace zarn::ad {

// Registers the entry routines the menu map names for these tools.
void InstallADBulkItems();

// ---- bulk price update -----------------------------------------------------

class TfrmBulkItemBase : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBulkItemBase(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmBulkItemBase() override;

    // Rewrites and opens the family list for the variant's filters.
    virtual void BuildQueries();
    // The new value of one numeric column for the chosen change kind.
    virtual Money NewPrice(Money change, Money old);

    QTabWidget *pgcMain = nullptr;
    QWidget *tsPrices = nullptr;
    QWidget *tsItems = nullptr;
    QGroupBox *rgChangeType = nullptr;
    std::array<QRadioButton *, 3> rbChange{};
    QGroupBox *rgWhat = nullptr;
    std::array<QRadioButton *, 3> rbWhat{};
    QGroupBox *gbFilters = nullptr; // the variant's own controls
    QListWidget *clbPrices = nullptr;
    QGroupBox *gbNewValues = nullptr;
    std::array<QLineEdit *, kBulkColumns> edValues{};
    QTableWidget *dbgFamilies = nullptr;
    QTableWidget *dbgItems = nullptr;
    QPushButton *bbnOK = nullptr;
    QPushButton *bbnRun = nullptr;
    QPushButton *bbnClear = nullptr;
    QPushButton *bbnHelp = nullptr;
    QAction *actRun = nullptr;
    QAction *actClear = nullptr;
    QAction *actOK = nullptr;
    QAction *actItemsAll = nullptr;
    QAction *actItemsNone = nullptr;
    QAction *actDetails = nullptr;
    QAction *actFamiliesAll = nullptr;
    QAction *actFamiliesNone = nullptr;

    const QList<BulkFamily> &selection() const { return selection_; }
    const BulkNewValues &values() const { return values_; }
    // Ticks or unticks the item of `row` in the items grid.
    void ToggleItem(int row);
    void ItemsAll();
    void ItemsNone();
    void FamiliesAll();
    void FamiliesNone();
    void ShowFamily(int row);
    // Whether `column` of the list is ticked (its entry box shown).
    bool ColumnTicked(int column) const;
    void SetColumnTicked(int column, bool ticked);
    // Stores what the entry box of `column` holds (as leaving it does).
    void EnterValue(int column);
    void SetChangeKind(ChangeKind kind);
    void actRunExecute();
    void actClearExecute();
    void UpdateActions();

protected:
    // The variant's filter lines with their values; false when the variant
    // has not what it needs yet (the lists stay closed).
    virtual bool FilterLines(QStringList &lines, db::Params &params);
    void CloseFamilies();
    void CloseItems();
    void layOut();
    db::ConnectionPtr con_;
    QVBoxLayout *filterLayout_ = nullptr;

private:
    void refreshValues();
    void refreshFamilyTicks();
    void refreshItemTicks();
    QStringList typeLines() const;
    BulkFamily *familyOf(const QString &sortKey);
    QString currentFamily() const;
    void columnChanged();

    BulkNewValues values_;
    QList<BulkFamily> selection_;
    QStringList familyKeys_;
    QStringList itemCodes_;
    QStringList filterSql_;
    db::Params filterParams_;
};

// Families whose name starts with a typed text, optionally of one class.
class TfrmBulkItemUpdate : public TfrmBulkItemBase {
    Q_OBJECT
public:
    explicit TfrmBulkItemUpdate(db::ConnectionPtr con, QWidget *parent = nullptr);
    Money NewPrice(Money change, Money old) override;
    QLineEdit *edLike = nullptr;
    reportcontrols::TKvoRptAllCmb *rptItemClass = nullptr;
    QPushButton *bbnGetItems = nullptr;
    QAction *actGetItems = nullptr;

protected:
    bool FilterLines(QStringList &lines, db::Params &params) override;
};

// One vendor's items, optionally of one class.
class TfrmBulkItemUpdateByVendor : public TfrmBulkItemBase {
    Q_OBJECT
public:
    explicit TfrmBulkItemUpdateByVendor(db::ConnectionPtr con, QWidget *parent = nullptr);
    Money NewPrice(Money change, Money old) override;
    QLineEdit *dbedID = nullptr;
    QLabel *lblCompany = nullptr;
    reportcontrols::TKvoRptAllCmb *rptItemClass = nullptr;
    QPushButton *btnPick = nullptr;
    // Takes the typed ID: 6006 (29) when not on file, 6564 when inactive.
    void EnterVendor();
    void actPickExecute();
    const QString &vendorId() const { return vendor_; }

protected:
    bool FilterLines(QStringList &lines, db::Params &params) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString vendor_;
};

// One item class.
class TfrmBulkItemUpdateByClass : public TfrmBulkItemBase {
    Q_OBJECT
public:
    explicit TfrmBulkItemUpdateByClass(db::ConnectionPtr con, QWidget *parent = nullptr);
    QComboBox *cmbClass = nullptr;

protected:
    bool FilterLines(QStringList &lines, db::Params &params) override;
};

class TfrmPriceUpdateDetails : public QDialog {
    Q_OBJECT
public:
    // 6006 (139) when the item is not on file.
    TfrmPriceUpdateDetails(db::Connection &con, const QString &item, QWidget *parent = nullptr);
    // Item #, Description, Vendor, Class, Sub Class, Family, Colour.
    std::array<QLabel *, 7> values{};
};

void ShowPriceUpdateDetails(const QString &item);

// ---- specials --------------------------------------------------------------

class TfrmSpecials : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSpecials(db::ConnectionPtr con, QWidget *parent = nullptr);

    QTabWidget *pgcMain = nullptr;
    QComboBox *cmbMakeBy = nullptr; // "Item", "Vendor"
    QLabel *lblFirst = nullptr;
    QLineEdit *edFirst = nullptr;
    QLineEdit *edStart = nullptr;
    QLineEdit *edEnd = nullptr;
    QLineEdit *edDesc = nullptr;
    // Per group (prices, true costs, buffered): level boxes, "% :" and entries.
    std::array<std::array<QCheckBox *, 5>, 3> ckLevel{};
    std::array<QCheckBox *, 3> ckPercent{};
    std::array<std::array<QLineEdit *, 5>, 3> edLevel{};
    QComboBox *cmbShow = nullptr; // "Prices", "True Costs", "Buff Costs"
    QCheckBox *ckIncGst = nullptr;
    QTableWidget *dbgAvailable = nullptr;
    QPushButton *bbnPick = nullptr;
    QPushButton *bbnMake = nullptr;
    QPushButton *bbnOK = nullptr;
    QPushButton *bbnDelete = nullptr;
    QCheckBox *ckShowAll = nullptr;
    QComboBox *cmbOrderBy = nullptr;
    QCheckBox *ckDescending = nullptr;
    QTableWidget *dbgSales = nullptr;
    QTableWidget *dbgDetails = nullptr;

    // Takes what the first box and the date boxes hold (as leaving them does).
    void EnterFirst();
    void EnterStart();
    void EnterEnd();
    // Stores the entry of `level` of `group`.
    void EnterLevel(int group, int level);
    void SetLevelTicked(int group, int level, bool ticked);
    void SetPercentMode(int group, bool percent);
    void TogglePicked(int row);
    void SetAllPicked(bool picked);
    void RebuildAvailable();
    void actMakeExecute();
    void ListSpecials();
    void ShowSpecial(int row);
    void bbnDeleteClick();
    void UpdateActions();
    const std::array<SpecialGroupEntry, 3> &groups() const { return groups_; }
    QDate startDate() const { return start_; }
    QDate endDate() const { return end_; }

private:
    void refreshAvailable();
    void refreshDetails();
    QString shown(Money amount, const QString &taxCode) const;
    static QString dateText(const QDate &d);
    static QDate typedDate(const QString &text);

    db::ConnectionPtr con_;
    std::array<SpecialGroupEntry, 3> groups_{};
    QDate start_, end_;
    QString vendor_;
    QList<SpecialItem> available_;
    QList<bool> picked_;
    QList<SpecialHeader> specials_;
    QList<SpecialItem> details_;
    QMap<QString, Money> rates_;
};

void ShowSpecials();

// ---- discontinue, bins, reminders ------------------------------------------

class TfrmBulkItemDiscontinue : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBulkItemDiscontinue(db::ConnectionPtr con, QWidget *parent = nullptr);
    QComboBox *cmbCategory = nullptr;
    QComboBox *cmbClass = nullptr;
    QComboBox *cmbSubClass = nullptr;
    QTableWidget *dbgFamilies = nullptr;
    QTableWidget *dbgItems = nullptr;
    QPushButton *bbnDiscontinue = nullptr;
    QPushButton *bbnOK = nullptr;
    void CategoryChanged();
    void ClassChanged();
    void SubClassChanged();
    void ShowFamily(int row);
    void ToggleItem(int row);
    void SetAll(bool ticked);
    void actDiscontinueExecute();
    const QStringList &ticked() const { return ticked_; }

private:
    void refreshTicks();
    db::ConnectionPtr con_;
    QStringList families_, items_, ticked_;
};

class TfrmItemBinShuffler : public QDialog {
    Q_OBJECT
public:
    explicit TfrmItemBinShuffler(db::ConnectionPtr con, bool multiLoc, QWidget *parent = nullptr);
    QLineEdit *edBin = nullptr;
    QPushButton *bbnFind = nullptr;
    QPushButton *bbnUpdate = nullptr;
    QPushButton *bbnOK = nullptr;
    QTableWidget *dbgItems = nullptr;
    void actFindExecute();
    void actUpdateExecute();
    // The grid column of the new bin.
    int newBinColumn() const;
    const QList<BinRow> &rows() const { return rows_; }

private:
    void updateActions();
    db::ConnectionPtr con_;
    bool multiLoc_;
    QList<BinRow> rows_;
};

class TfrmBulkItemReminder : public QWidget {
    Q_OBJECT
public:
    // The class of a class-list entry.
    struct TInfo {
        QString code;
    };
    explicit TfrmBulkItemReminder(db::ConnectionPtr con, QWidget *parent = nullptr);
    QLineEdit *edVend = nullptr;
    QLabel *lblCompany = nullptr;
    QComboBox *cmbClass = nullptr;
    QTableWidget *dbgFamilies = nullptr;
    QTableWidget *dbgItems = nullptr;
    QPlainTextEdit *memReminder = nullptr;
    QPushButton *bbnPick = nullptr;
    QPushButton *bbnUpdate = nullptr;
    QPushButton *bbnOK = nullptr;
    void edVendExit();
    void cmbClassChange();
    void ShowFamily(int row);
    void ToggleItem(int row);
    void SetAll(bool ticked);
    void actUpdateExecute();
    void UpdateActions();
    const QStringList &ticked() const { return ticked_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshTicks();
    void actPickExecute();
    db::ConnectionPtr con_;
    QString vendor_;
    QList<TInfo> classes_;
    QStringList families_, items_, ticked_;
};

} // namespace zarn::ad
