#pragma once
// The windows of the spreadsheet loads, each a modal dialog opened by its
// entry routine from the Administration program's "&Load from Excel" menu
// and "Load Opening Stock": "Excel Price Lists", "Prepare Items", "New
// Items", "Load Stock", and "Items to Discontinue" after a price-list run.
// The dialogs only gather what the user chose and show what the routines of
// PriceListLoads.h and OpeningStock.h did; a refusal or failure is shown as
// its numbered message.

#include "zarn/ad/PriceListLoads.h"
#include "zarn/db/Table.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace zarn::ui {
class DBEdit;
class DBGrid;
}

namespace zarn::ad {

class TLoadOpenStockRules;

// Entry routines.
void ShowPriceLists();
void ShowPrepareItems();
void ShowNewItems();
void ShowLoadOpeningStock();
// Registers them for the Administration program's commands.
void InstallADPriceLists();

// The vendor and workbook edits every load dialog shares, with "&Pick"
// serving the one that has the focus.
class TLoadDialog : public QDialog {
    Q_OBJECT
public:
    TLoadDialog(db::ConnectionPtr con, QWidget *parent);
    QLineEdit *edID = nullptr;
    QLabel *lblCompany = nullptr;
    QLineEdit *edEXCEL = nullptr; // null where a dialog has no workbook edit
    QPushButton *bbnOK = nullptr, *bbnPick = nullptr, *bbnDoit = nullptr;
    QGroupBox *gbWhat = nullptr, *gbProgress = nullptr;
    QProgressBar *gauge = nullptr;

    // The vendor typed: normalised and checked (6006, 6110, 6564); a refused
    // number is emptied. Answers whether it was taken.
    bool SetVendor(const QString &typed);
    QString Vendor() const { return vendor_; }
    bool SetWorkbook(const QString &path);
    QString Workbook() const;
    void bbnPickClick();

protected:
    void buildWhat(bool workbook, const QList<QPair<QString, QLineEdit *>> &more = {});
    virtual void updateDoIt() = 0;
    virtual void vendorChanged() {}
    // "&OK" off while a run lasts: the dialog cannot close then.
    void setRunning(bool running);
    LoadProgress progress();
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;
    db::ConnectionPtr con_;
    QString vendor_;
    QWidget *focusedPick_ = nullptr;
};

class TfrmPriceLists : public TLoadDialog {
    Q_OBJECT
public:
    explicit TfrmPriceLists(db::ConnectionPtr con, QWidget *parent = nullptr);
    void bbnDoitClick();
    // What the last run did; empty before one.
    std::optional<PriceListOutcome> lastRun;

protected:
    void updateDoIt() override;
};

class TfrmPrerp : public TLoadDialog {
    Q_OBJECT
public:
    explicit TfrmPrerp(db::ConnectionPtr con, QWidget *parent = nullptr);
    QLineEdit *edUSERTEXT = nullptr;
    QPushButton *bbnReset = nullptr, *bbnCopy = nullptr;
    QTableWidget *dbgItems = nullptr;
    void bbnDoitClick();
    void bbnResetClick();
    void bbnCopyClick();
    void Reload();

protected:
    void updateDoIt() override;
    void vendorChanged() override;

private:
    void runBulk(const std::function<void()> &work);
    bool loading_ = false;
};

class TfrmNewItem : public TLoadDialog {
    Q_OBJECT
public:
    TfrmNewItem(TdmSys &sys, QWidget *parent = nullptr);
    // The template's edits by field name ("CLASS", "DESC", "REVACCT", ...).
    QLineEdit *edit(const QString &field) const;
    QCheckBox *ckbInventory = nullptr, *ckbMakeSample = nullptr, *ckbDebit = nullptr, *ckbPayComm = nullptr;
    QPushButton *bbnPutMask = nullptr;
    QGroupBox *gbSample = nullptr, *gbStock = nullptr;
    NewItemTemplate Template() const;
    void bbnDoitClick();
    void bbnPutMaskClick();
    std::optional<NewItemsOutcome> lastRun;

protected:
    void updateDoIt() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TdmSys &sys_;
    QMap<QString, QLineEdit *> edits_;
    QLineEdit *lastMask_ = nullptr;
};

class TfrmLoadOpeningStock : public QDialog {
    Q_OBJECT
public:
    TfrmLoadOpeningStock(TdmSys &sys, QWidget *parent = nullptr);
    ~TfrmLoadOpeningStock() override;
    db::Table &Staging() { return tblToAdd_; }
    ui::DBGrid *dbgItems = nullptr;
    QGroupBox *gbDetails = nullptr;
    QMap<QString, ui::DBEdit *> edits;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnPost = nullptr, *bbnPick = nullptr, *bbnAdd = nullptr,
                *bbnDelete = nullptr, *bbnImport = nullptr, *bbnClear = nullptr;
    void actAdd();
    void actCancel();
    void actDelete();
    void actClear();
    void actImport();
    void Import(const QString &path);
    void actPost();
    void actOK();
    void actPick();
    std::optional<OpeningStockPost> lastPost;

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void updateActions();
    TdmSys &sys_;
    db::Table tblToAdd_;
    std::unique_ptr<TLoadOpenStockRules> rules_;
    QWidget *pickFor_ = nullptr;
    bool closing_ = false;
};

class TfrmPriceListDiscontList : public QDialog {
    Q_OBJECT
public:
    TfrmPriceListDiscontList(db::ConnectionPtr con, const QList<DiscontCandidate> &candidates,
                             QWidget *parent = nullptr);
    QTableWidget *dbgItems = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnPrint = nullptr;
    QLabel *lblInfo = nullptr;
    int Ticked() const { return ticked_; }
    const QList<DiscontCandidate> &Candidates() const { return rows_; }
    void Toggle(int row);
    void mniAllClick();
    void mniNoneClick();
    void bbnPrintClick();
    void bbnOKClick();
    // The report's lines as the printer gets them, for the numbers given.
    QStringList ReportLines(const QStringList &items, const QString &title);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void showRow(int row);
    void printItems(const QStringList &items, const QString &title);
    db::ConnectionPtr con_;
    QList<DiscontCandidate> rows_;
    int ticked_ = 0;
};

} // namespace zarn::ad
