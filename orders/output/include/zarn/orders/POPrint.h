#pragma once
// Printing one purchase order through its layout. The form copies what the
// layout prints (vendor, the customer document's ship-to, job and
// salesperson, warehouse, dispatch details, lines with item names, track
// pictures and roll references, extra charges) into flat rows under the
// layouts' connection names and field aliases, then runs the layout: the
// standard order "IP_PurchaseOrders" (lines grouped into identical cuts when
// its GRPCUTS is set) or the multi-document order "IP_PurchaseOrderMulti"
// (IP.TYPE "M", customer and job on each line), or instead the report a
// vendor's POTYPE names in POTypes when it is declared. Cancelled lines and
// extra charges never print.

#include "zarn/layout/Layout.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/layout/LayoutSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace zarn {
class TdmSys;
}

namespace zarn::orders {

inline const QString kReportPurchaseOrder = QStringLiteral("IP_PurchaseOrders");
inline const QString kReportPurchaseOrderMulti = QStringLiteral("IP_PurchaseOrderMulti");

// Rows made for a layout: named columns (the names the layout reads) and
// their values per row; a column a row lacks reads empty.
struct TPrintRows {
    QStringList columns;
    QList<QVariantMap> rows;
    layout::TLayoutSourcePtr Source() const;
    // The value of `column` in row `row`; invalid when there is none.
    QVariant Value(int row, const QString &column) const;
};

// The number of carriage returns that make a band as tall as a track
// picture `heightPixels` high at 96 pixels per inch: one per 4 mm step up to
// the height, plus one.
int TrackPictureLines(int heightPixels);

class TfrmPOPrint {
public:
    // Raises 6006 (purchase order) when there is no such purchase order.
    TfrmPOPrint(TdmSys &sys, const QString &poNumber, bool preview);
    ~TfrmPOPrint();
    // All unposted orders of the vendor in one run, stock and customer
    // orders in one layout and multi orders in the other; nothing is marked
    // printed. None: 6306.
    static std::unique_ptr<TfrmPOPrint> CreateForVendor(TdmSys &sys, const QString &vendorId);
    // Every unposted order whose vendor has an e-mail address, each printed
    // on its own. None: 6554.
    static std::unique_ptr<TfrmPOPrint> CreateForEmail(TdmSys &sys);
    // The orders the run prints.
    const QStringList &Orders() const { return orders_; }

    // Prepares the rows and runs the layout(s); true when they went to a
    // printer or a file.
    bool Execute();
    void OpenData();
    // OpenData under the wait text.
    void OpenDataWaiting();

    // The e-mail run: each order's PDF, "PO " and its number, in a folder
    // of this run inside Sys.MailTemp (missing: 6578), one e-mail each to its
    // vendor in the batch dialog; then, when any went out, 5361 and on Yes
    // the orders whose e-mails went out are posted. True when at least one
    // document was produced.
    bool EmailOrders();
    // Posts the orders whose e-mails went out, one by one; the posted ones
    // are told in 5360. An order that fails stays unposted; an exception ends
    // the walk after the ones posted so far are told.
    void PostEmailedOrders();
    // How one order is posted; empty: the posting library, silently, for
    // the program's user on the main connection.
    std::function<bool(const QString &number)> PostOrder;
    // What the last e-mail run did: each order's file, the orders whose
    // e-mails went out, and those of them that were posted.
    QStringList EmailFiles, SentOrders, PostedOrders;

    // The report run for the standard, or the multi-document, rows.
    QString ReportFor(const TPrintRows &header) const;

    TPrintRows Header, Details, MultiHeader, MultiDetails, Extras;
    // The reports the last Execute ran.
    QStringList ReportsRun;

private:
    TfrmPOPrint(TdmSys &sys, const QStringList &orders, bool preview);
    void FillSinglePO();
    void FillMultiPO();
    void FillExtras();
    QVariantMap CommonHeader() const;
    void DeliverToInto(QVariantMap &h) const;
    void DocumentInto(QVariantMap &to, const QVariantMap &oe) const;
    QVariantMap DocumentOf(const QVariant &number, const QVariant &type) const;
    QList<QVariantMap> OpenLines() const;
    void AddLine(TPrintRows &to, const QVariantMap &line, bool grouped, bool multi);
    void Bind(layout::TLayoutRun &run) const;

    TdmSys &sys_;
    QString poNumber_;
    QStringList orders_;
    bool preview_;
    bool printed_ = false;
    QVariantMap ip_; // the purchase order's row
};

// Layouts of the standard and the multi-document purchase order.
layout::TLayout POStandardLayout();
layout::TLayout POMultiLayout();
void EnsurePOLayouts();

// Puts the purchase-order and work-order dialogs behind the editors'
// entry routines and registers the "ExecuteLayersWorkOrder" routine of the
// main windows: the purchase-order options, raising, cancel warning and
// reason, printing and preview of purchase orders and the layer work
// orders.
void InstallPurchaseOrderOutput();

} // namespace zarn::orders
