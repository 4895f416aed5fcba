/*
 * Passes order-entry questions to functions held in one program-wide table and turns a missing
 * function into a refusal, an empty value or no action. Most calls are plain forwards. The two
 * configuration classes also keep the rows their answer fills in, so they are shown first and read
 * afterwards.
 */
#include "zarn/orders/OrderDialogs.h"

namespace zarn::orders {

// Gives the live table by reference: a change made through it affects later calls throughout the
// program.
TOrderDialogAnswers &OrderDialogAnswers()
{
    static TOrderDialogAnswers answers;
    return answers;
}

// Without an answer the override is refused and approvedBy is left as it was.
bool ExecuteMarginOverride(QString &approvedBy, db::Money minMargin, db::Money approvedMargin)
{
    const auto &a = OrderDialogAnswers().marginOverride;
    return a ? a(approvedBy, minMargin, approvedMargin) : false;
}

// The old reason is replaced even when there is no answer, so an empty string comes back instead
// of the earlier text.
void AskLostReason(QString &reason)
{
    const auto &a = OrderDialogAnswers().lostReason;
    reason = a ? a() : QString();
}

// A missing answer gives a zero amount, which looks the same as a price of zero.
db::Money PickExcelPrice(const QString &fileName, const QString &item, const QString &description)
{
    const auto &a = OrderDialogAnswers().excelPrice;
    return a ? a(fileName, item, description) : db::Money();
}

int AskDuplicateCuts(db::Money remaining, db::Money cutQty)
{
    const auto &a = OrderDialogAnswers().duplicateCuts;
    // The fallback is -1, not 0, so a caller must not treat the result as a plain yes or no.
    return a ? a(remaining, cutQty) : -1;
}

TfrmConfigDynKit::TfrmConfigDynKit(const QString &kitItem) : kitItem_(kitItem) {}

int TfrmConfigDynKit::ShowModal()
{
    const auto &a = OrderDialogAnswers().dynamicKit;
    // Each showing starts over: rows from an earlier one are dropped and the position goes back to
    // 0, so the two stay in step.
    rows_.clear();
    at_ = 0;
    // 1 means accepted, 2 declined or no answer. Rows the answer added before declining are not
    // removed, so check the result before using them.
    return a && a(kitItem_, rows_) ? 1 : 2;
}

TfrmConfigItemPreset::TfrmConfigItemPreset(int presetId) : presetId_(presetId) {}

int TfrmConfigItemPreset::ShowModal()
{
    const auto &a = OrderDialogAnswers().itemPreset;
    // Same reset as for the kit dialog; without it a second showing would add to the earlier rows.
    rows_.clear();
    at_ = 0;
    return a && a(presetId_, rows_) ? 1 : 2;
}

bool ExecuteDeleteOverride(const QString &docType)
{
    const auto &a = OrderDialogAnswers().deleteOverride;
    // Deleting needs an installed answer that says yes; without one the result is false.
    return a && a(docType);
}

bool ExecuteDeleteDocument(const QString &docNumber, const QString &docType, const QString &userName)
{
    const auto &a = OrderDialogAnswers().deleteDocument;
    return a && a(docNumber, docType, userName);
}

void AskPOCancelReason(QString &reason)
{
    const auto &a = OrderDialogAnswers().poCancelReason;
    reason = a ? a() : QString();
}

bool ExecutePOCancelWarning(const QString &docNumber, const QString &docType, double recordNo)
{
    const auto &a = OrderDialogAnswers().poCancelWarning;
    return a && a(docNumber, docType, recordNo);
}

int ExecutePOOptions(TPOOptions &options, const QString &vendor)
{
    const auto &a = OrderDialogAnswers().poOptions;
    // The options go in by reference, so the answer may change them; with none installed they stay
    // untouched and the result is 2.
    return a ? a(options, vendor) : 2;
}

bool RaisePOsFromLines(const QString &docNumber, const QString &customerId, const QString &docType)
{
    const auto &a = OrderDialogAnswers().raisePOs;
    return a && a(docNumber, customerId, docType);
}

// The limit is only passed along. Nothing here holds the returned quantity to maxQty, so that is
// up to the answer.
db::Money ExecuteChildQty(db::Money qty, db::Money maxQty)
{
    const auto &a = OrderDialogAnswers().childQty;
    return a ? a(qty, maxQty) : db::Money();
}

db::Money ExecuteSplitQty(db::Money qty, db::Money maxQty)
{
    const auto &a = OrderDialogAnswers().splitQty;
    return a ? a(qty, maxQty) : db::Money();
}

// The output code is written only by the answer, so it should be read only after a true result.
bool ExecutePickPriceCode(QChar current, QChar &code)
{
    const auto &a = OrderDialogAnswers().pickPriceCode;
    return a && a(current, code);
}

bool ExecutePriceCategory(QChar current, QChar &level, const QString &item, const QList<db::Money> &prices, bool taxIncl)
{
    const auto &a = OrderDialogAnswers().priceCategory;
    return a && a(current, level, item, prices, taxIncl);
}

bool ExecuteChangeLineUOM(const QString &docNumber, const QString &docType, double recordNo)
{
    const auto &a = OrderDialogAnswers().changeLineUOM;
    return a && a(docNumber, docType, recordNo);
}

void ExecuteExpiredSale(TExpiredSale &Sale)
{
    // Sale is handed over by reference and is the only way a choice gets back; with no answer it
    // returns unchanged.
    if (const auto &a = OrderDialogAnswers().expiredSale)
        a(Sale);
}

} // namespace zarn::orders
