#pragma once
// Dialogs of order entry that the document data module opens while lines are
// priced and documents saved. Each is one call; until its dialog is built it
// answers as Cancel would, showing nothing. Tests and later code install
// other answers through OrderDialogAnswers().

#include "zarn/db/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace zarn::orders {

// Manager override for a sales margin below the minimum; `approvedBy` comes
// in as the manager who approved before (empty when none did) and
// `approvedMargin` is -1 when none was approved before. True, with the
// approving manager's name in `approvedBy`, when a manager approves.
bool ExecuteMarginOverride(QString &approvedBy, db::Money minMargin, db::Money approvedMargin);

// "Select Job Lost Reason": the chosen reason, empty when cancelled.
void AskLostReason(QString &reason);

// The price picked from a spreadsheet price list for the item; 0 when nothing
// is picked or the file does not exist.
db::Money PickExcelPrice(const QString &fileName, const QString &item, const QString &description);

// "How Many Cuts": `remaining` is the line quantity not covered by its cuts
// (the one being posted included), `cutQty` that cut's length. The number of
// cuts of that length to make; -1 when cancelled, when it is 1 or when no
// further cut fits.
int AskDuplicateCuts(db::Money remaining, db::Money cutQty);

// One row of a configured kit or item preset: the component, its
// description, its quantity and whether it is ticked.
struct TConfigRow {
    QString item, descript;
    double qty = 0;
    bool ticked = true;
};

// The chosen rows of a configuration dialog, walked after ShowModal.
class TConfigRows {
public:
    void First() { at_ = 0; }
    bool IsEof() const { return at_ >= rows_.size(); }
    void Next() { ++at_; }
    QString GetItem() const { return rows_.value(at_).item; }
    QString GetDescript() const { return rows_.value(at_).descript; }
    double GetQty() const { return rows_.value(at_).qty; }
    bool IsTicked() const { return rows_.value(at_).ticked; }

protected:
    QList<TConfigRow> rows_;
    qsizetype at_ = 0;
};

// The configuration of a kit whose components are chosen when it is used.
class TfrmConfigDynKit : public TConfigRows {
public:
    explicit TfrmConfigDynKit(const QString &kitItem);
    int ShowModal();

private:
    QString kitItem_;
};

// The configuration of an item preset; ShowModal gives 1 (OK) to use it.
// GetQty is the preset quantity times the row quantity, to 2 decimals.
class TfrmConfigItemPreset : public TConfigRows {
public:
    explicit TfrmConfigItemPreset(int presetId);
    int ShowModal();

private:
    int presetId_;
};

// Manager override before a document of the type may be deleted.
bool ExecuteDeleteOverride(const QString &docType);
// "Delete Invoice": records the deletion with its reason; True on OK.
bool ExecuteDeleteDocument(const QString &docNumber, const QString &docType, const QString &userName);
// "Reason for Cancelling Purchase Order.": the reason typed (the dialog
// closes only with one); empty when it could not be asked.
void AskPOCancelReason(QString &reason);
// "Warning" before a line on a purchase order goes: on OK the purchase order
// is cancelled with the reason typed and its lines ticked to order again;
// True on OK. The line is given by its document and record number.
bool ExecutePOCancelWarning(const QString &docNumber, const QString &docType, double recordNo);
// "Confirm PO Options": the options of one vendor's purchase order, copied
// back only on OK (1). Fields the dialog does not set stay zero.
enum TPOOption { poPrint = 0x01, poPost = 0x02, poShowDocNo = 0x04, poGroupCuts = 0x08, poDateOnly = 0x10 };
struct TPOOptions {
    int Flags = 0; // TPOOption bits; poDateOnly alone when only a date was asked
    QDate RequiredDate;
    bool ExactDispatchDate = false;
    QDate DispatchDate;     // the exact day, or the first day of the chosen month
    qint32 DispatchMethod = 0; // IPDispatchMethods.ID; 0 when dispatches are not in use
    qint32 ShipMode = 0;       // 0 default address, 1 a warehouse, 2 the customer's ship-to
    qint32 WareHouseID = 0;    // with ship mode 1
    bool Has(TPOOption o) const { return (Flags & o) != 0; }
};
int ExecutePOOptions(TPOOptions &options, const QString &vendor);
// One purchase order per vendor of the ticked lines' cuts, each confirmed
// with its options; True when the document had a ticked cut to order.
bool RaisePOsFromLines(const QString &docNumber, const QString &customerId, const QString &docType);
// "Assign Child Item Quantity": `qty` is what the line needs, `maxQty` what
// is available; the quantity to assign, 0 when cancelled.
db::Money ExecuteChildQty(db::Money qty, db::Money maxQty);
// "Split Item": the quantity to split off, 0 when cancelled.
db::Money ExecuteSplitQty(db::Money qty, db::Money maxQty);

// "Pick Price Code A to E": True and the letter on OK.
bool ExecutePickPriceCode(QChar current, QChar &code);
// "Select Price Category.": the five prices shown; True and the letter on OK.
bool ExecutePriceCategory(QChar current, QChar &level, const QString &item, const QList<db::Money> &prices, bool taxIncl);
// "Change Unit Of Measure" for one document line; True when it changed.
bool ExecuteChangeLineUOM(const QString &docNumber, const QString &docType, double recordNo);

// "Expired Sale / Special": a line priced on a special that has ended,
// from the document editor (Print, Complete) and from a document copy. The
// caller fills the line's values (costs as positive amounts); the new price
// and costs come back in Price, TrueCost and BuffCost. Cancel keeps them.
struct TExpiredSale {
    QString CustomerID;
    QDate SaleDate;
    QString Item;
    db::Money TrueCost, BuffCost, Price;
    bool UseCostPlus = false;
    double CostPlusPer = 0;
    int CostPlusType = 0;
    // The document, for the override's audit row; empty when not yet saved.
    QString DocType, DocNumber;
};
void ExecuteExpiredSale(TExpiredSale &Sale);

// The answers the calls above give; an empty function keeps the Cancel answer.
struct TOrderDialogAnswers {
    std::function<bool(QString &approvedBy, db::Money minMargin, db::Money approvedMargin)> marginOverride;
    std::function<QString()> lostReason;
    std::function<db::Money(const QString &fileName, const QString &item, const QString &description)> excelPrice;
    std::function<int(db::Money remaining, db::Money cutQty)> duplicateCuts;
    // The chosen rows of a kit or a preset; False is Cancel.
    std::function<bool(const QString &kitItem, QList<TConfigRow> &rows)> dynamicKit;
    std::function<bool(int presetId, QList<TConfigRow> &rows)> itemPreset;
    std::function<bool(const QString &docType)> deleteOverride;
    std::function<bool(const QString &docNumber, const QString &docType, const QString &userName)> deleteDocument;
    std::function<QString()> poCancelReason;
    std::function<bool(const QString &docNumber, const QString &docType, double recordNo)> poCancelWarning;
    std::function<int(TPOOptions &options, const QString &vendor)> poOptions;
    std::function<bool(const QString &docNumber, const QString &customerId, const QString &docType)> raisePOs;
    std::function<db::Money(db::Money qty, db::Money maxQty)> childQty;
    std::function<db::Money(db::Money qty, db::Money maxQty)> splitQty;
    std::function<bool(QChar current, QChar &code)> pickPriceCode;
    std::function<bool(QChar current, QChar &level, const QString &item, const QList<db::Money> &prices, bool taxIncl)>
        priceCategory;
    std::function<bool(const QString &docNumber, const QString &docType, double recordNo)> changeLineUOM;
    std::function<void(TExpiredSale &sale)> expiredSale;
};
TOrderDialogAnswers &OrderDialogAnswers();

} // namespace zarn::orders
