#pragma once
// The inventory posting runs of the posting library: purchase orders
// (TdmIPPostPO: one order, or several ticked), quantity adjustment batches
// (TdmIPPostAD), value adjustments (TdmIPPostValueAD), the stock wastage of
// one invoice (TdmIPStockWastage) and the roll change of a posted invoice
// line (TdmADChangeRollPost); the library's own purchase-order pick
// ("Select Purchase Order.") and the quantity dialog of a roll change
// ("Assign Quantity"); and the entry routine of each export.
//
// Contract: every question (the pick, the quantity, the period and date, the
// confirmation) is asked before the posting's unit of work; the numbers a
// run needs are taken before it too. Each entry answers true when the run
// posted; a run that loads nothing answers false without a window.

#include "zarn/picklists/DocPickBase.h"
#include "zarn/posting/IPPostingObjs.h"
#include "zarn/posting/PostingFrame.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::posting {

class TdmIPPostPO : public TPostingFrame<TAdsIPPOBatch> {
public:
    enum Mode { One = 0, Picked = 1 };
    TdmIPPostPO(int mode, const QString &number, const QString &userName, const QString &connectPath, bool silent,
                TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});
    TAdsIPPOBatch *POBatch() const { return Posting(); }
    QStringList POList;

protected:
    // One order picked, or several ticked; each claims itself as it posts.
    void SelectBatch(QString &batch) override;
    void LoadPosting(TAdsIPPOBatch &batch) override;
    bool Ask() override;
    QString Caption() const override { return QStringLiteral("Posting Purchase Orders..."); }
    int InfoItems() const override { return TfrmPostingCommon::iiCustom | TfrmPostingCommon::iiTotal; }
    QString CustomCaption() const override;
    QString CustomText() const override;

private:
    int mode_;
};

class TdmIPPostAD : public TPostingFrame<TAdsIPAdjustBatch> {
public:
    using TPostingFrame::TPostingFrame;
    TAdsIPAdjustBatch *AdjustBatch() const { return Posting(); }

protected:
    QString BatchType() const override { return QStringLiteral("IP"); }
    // An adjustment batch has no journal to print first.
    bool JournalPrintedOnly() const override { return false; }
    bool Ask() override;
    // Both say 16030 when another program posted the batch meanwhile.
    bool Post() override;
    bool Verify() override;
    // The batch's number alone, as entered.
    void ShowBatchInfo() override;

private:
    // Says 16030 when another program has posted this very batch since it
    // was loaded: the stock it moved is why the checks or the layers fail.
    bool toldPostedElsewhere();
};

class TdmIPPostValueAD : public TPostingFrame<TAdsIPValueAdjustBatch> {
public:
    TdmIPPostValueAD(const QString &userName, const QString &connectPath, TfrmPostingCommon *form = nullptr,
                     db::ConnectionPtr connection = {});
    TAdsIPValueAdjustBatch *ValueBatch() const { return Posting(); }

protected:
    // The period and date are asked before anything loads.
    void SelectBatch(QString &batch) override;
    void AfterLoad(TAdsIPValueAdjustBatch &batch) override;
    bool Ask() override;
    QString Caption() const override { return QStringLiteral("Posting Value Adjustments..."); }
    int InfoItems() const override { return TfrmPostingCommon::iiCustom | TfrmPostingCommon::iiPeriod; }
    QString CustomCaption() const override { return QStringLiteral("Adjustments"); }
    QString CustomText() const override;

private:
    QString period_;
    QDate date_;
};

class TdmIPStockWastage : public TPostingFrame<TAdsIPStockWastageBatch> {
public:
    TdmIPStockWastage(const QString &userName, const QString &connectPath, const QString &number, const QString &docType,
                      TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});
    TAdsIPStockWastageBatch *WastageBatch() const { return Posting(); }

protected:
    void Prepare(TAdsIPStockWastageBatch &batch) override;
    bool Ask() override;
    QString Caption() const override { return QStringLiteral("Posting Stock Wastage Adjustments..."); }
    int InfoItems() const override { return TfrmPostingCommon::iiCustom; }
    QString CustomCaption() const override;
    QString CustomText() const override { return number_.trimmed(); }

private:
    QString number_, docType_;
};

class TdmADChangeRollPost : public TPostingFrame<TAdsADChangeRoll> {
public:
    TdmADChangeRollPost(const QString &number, int itemLoc, int recordNo, const QString &connectPath, const QString &userName,
                        const QString &newItem, const QString &docType, TfrmPostingCommon *form = nullptr,
                        db::ConnectionPtr connection = {});
    TAdsADChangeRoll *ChangeRoll() const { return Posting(); }

protected:
    // The quantity, period and date are asked before anything loads.
    void SelectBatch(QString &batch) override;
    void Prepare(TAdsADChangeRoll &roll) override;
    // Nothing to read: the line and the item are given.
    void LoadPosting(TAdsADChangeRoll &) override {}
    QString Caption() const override { return QStringLiteral("Posting Changes to Posted Invoice Rolls..."); }
    int InfoItems() const override { return TfrmPostingCommon::iiPeriod; }

private:
    QString number_, newItem_, docType_;
    int itemLoc_, recordNo_;
    QString period_;
    QDate date_;
    Money moved_;
};

// "Select Purchase Order.": one unposted purchase order.
class TfrmPickPO : public picklists::TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickPO(db::ConnectionPtr con);
    QString GetPurchaseOrder() const { return FieldText(QStringLiteral("Number")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// Empties `number`, then on OK sets it to the picked order's number.
void PickPurchaseOrder(const db::ConnectionPtr &con, QString &number);

// "Assign Quantity": how much of a line moves to the new item.
class TfrmChangeProductQty : public QDialog {
    Q_OBJECT
public:
    TfrmChangeProductQty(Money assigned, Money onHand, QWidget *parent = nullptr);
    QLabel *lbAvailQty, *lbOnHandQty;
    QLineEdit *edMove;
    QPushButton *bbnOK, *bbnCancel;
    Money Largest() const { return largest_; }
    // False (told why, the text selected and the focus kept) when the text
    // is no number, not above 0 or above the largest quantity.
    bool edMoveExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Money largest_;
    bool checking_ = false;
};

// Shows "Assign Quantity"; on OK `qty` is the quantity typed.
bool AssignQuantity(Money &qty, Money assigned, Money onHand);

// The entry routines of the exports.
bool IPPurchaseOrderPostingEntry(const QString &number, const QString &userName, const QString &connectPath, bool silent,
                                 TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});
bool IPPurchaseOrderPostingSelectiveEntry(const QString &userName, const QString &connectPath, bool silent,
                                          TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});
bool IPAdjustmentPostingEntry(const QString &batch, const QString &userName, const QString &connectPath,
                              TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});
bool IPPostValueAdjustmentEntry(const QString &userName, const QString &connectPath, TfrmPostingCommon *form = nullptr,
                                db::ConnectionPtr connection = {});
bool IPStockWastageEntry(const QString &userName, const QString &connectPath, const QString &number,
                         const QString &docType, TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});
bool PostRollChange(const QString &number, const QString &docType, const QString &newItem, int itemLoc, int recordNo,
                    const QString &connectPath, const QString &userName, TfrmPostingCommon *form = nullptr,
                    db::ConnectionPtr connection = {});

} // namespace zarn::posting
