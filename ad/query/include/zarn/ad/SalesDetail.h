#pragma once
// The sales detail report of one stock item: its purchase lines in four
// groups, the order-document lines that carry it and its stock figures.

#include "zarn/base/KvoRept.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/db/DataSet.h"

#include <QString>
#include <memory>

namespace zarn::db {
class Query;
}

namespace zarn::ad {

// The parameter form: the item, and which part is being written.
class TfrmSalesDetailReport : public TKvoRptForm {
    Q_OBJECT
public:
    // An item not in ITEM raises message 6006 (argument 139).
    TfrmSalesDetailReport(db::ConnectionPtr con, const QString &item, QWidget *parent = nullptr);
    ~TfrmSalesDetailReport() override;

    // Rebuilds the purchase query for group 0 to 3 and opens it.
    void SetPurchaseGroup(int group);
    // Rebuilds the order query and opens it.
    void OpenOrderLines();

    int PurchaseGroup = 0;
    int Section = 0; // 0 purchase lines, 1 order lines, 2 stock summary
    QString Item;     // as stored
    db::Query &Purchases() const { return *purchases_; }
    db::Query &Orders() const { return *orders_; }
    db::Query &ItemRow() const { return *item_; }
    QString VendorName(const QString &id) const;
    QString CustomerName(const QString &id) const;

    QString QtyFormat, PriceFormat;

private:
    db::ConnectionPtr con_;
    std::unique_ptr<db::Query> item_, purchases_, orders_;
};

namespace salesdetail {

class TRpt : public TKvoReport {
public:
    TRpt(db::ConnectionPtr con, const QString &item);
    int Stage = 0;
    bool ReprintOptions = false;

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TfrmSalesDetailReport *form_;
};

} // namespace salesdetail

// The report's print dialog on this connection.
void RunSalesDetailReportOn(db::ConnectionPtr con, const QString &item);

} // namespace zarn::ad
