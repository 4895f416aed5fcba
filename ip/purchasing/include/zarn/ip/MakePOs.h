#pragma once
// Multi purchase orders (kind "M") from ticked stock requests: one order per
// vendor of the requested items, one order line per cut piece of each
// requested line, the vendor's extra charges, and each request marked as
// ordered (POStatus "U" with the order number). With Sys.MessageOnMultiOrder
// every salesperson whose documents were served, and who has a user name,
// gets a "Multi Order Raised" notice from the acting user.
//
// Contract:
// - Requests are grouped by vendor, vendors in ascending order, a vendor's
//   requests in the caller's (tick) order.
// - Per cut: f the item's factor, 1 when it is 0; quantity := cut / f (4
//   decimals); unit cost := f x the line's cost (2 decimals); the tax code
//   the line's TaxableBuy, the item's when the line's is blank.
// - A request line or item gone: 6006 (161 or 139) before anything is
//   written. Every statement (orders, lines, marks, notices) runs in one
//   unit of work; a mark finds its line still requested or the run fails.
//   Any failure there: "Error making Purchase Orders." with the cause,
//   nothing written, the result list emptied.
// - Extras and order numbers are asked while the statements are built,
//   before the unit of work.

#include "zarn/ip/POBulk.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace zarn::ip {

struct TLineDetails {
    QString number, type, vendor;
    int recordNo = 0;
};

class TdmMakePOs {
public:
    // Reads every request (6006 with 161 or 139 when one is gone) and sorts
    // them by vendor.
    TdmMakePOs(TdmSys &sys, const QStringList &keys, const TPODispatch &dispatch, const QString &userName);

    TPOBulkAsk &Ask() { return ask_; }
    const QList<TLineDetails> &Requests() const { return requests_; }
    // Writes the orders; `result` receives their numbers (emptied on failure).
    bool Run(QStringList &result);

    // Test seam: called with the finished statement list just before it runs.
    std::function<void(sqlstatements::TSQLLines &)> beforeExecute;

private:
    TdmSys &sys_;
    TPODispatch dispatch_;
    QString userName_;
    TPOBulkAsk ask_;
    QList<TLineDetails> requests_;
};

// The orders for the ticked request keys ("number;type;line"), made with the
// dispatch answers; true when they were written. Errors are raised.
bool MakePOsFromRequests(const QStringList &keys, bool exact, int method, QStringList &result, int warehouse,
                         int shipMode, const QDate &dispatchDate, const QDate &requiredDate);

// "New Purchase Orders": the orders made, number and vendor.
class TfrmNewPOs : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewPOs(const QStringList &numbers, QWidget *parent = nullptr);
    QListWidget *lbPOs = nullptr;
    QPushButton *bbnOK = nullptr;
};
void ShowNewPOs(const QStringList &numbers);

} // namespace zarn::ip
