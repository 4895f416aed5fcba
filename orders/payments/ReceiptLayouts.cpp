// The counter receipts: the shop's heading, whom the payment came from, what
// it paid and what is still owed on the document.

#include "zarn/orders/PaymentReceipt.h"

#include "zarn/layout/Layout.h"

#include <mutex>

namespace zarn::orders {

using namespace zarn::layout;

namespace {

// Shared by the two money fields of a slip, Paid and StillOwed, so that both amounts print alike.
const QString kReceiptMoney = QStringLiteral("$#,##0.00");

// A receipt slip: company, customer, the payment, and with a document its
// number and what is still owed on it.
TLayout receiptLayout(const QString &name, bool withDocument)
{
    // The two slips read the customer from differently named views: rvCustomerInfo with a
    // document, rvCustomerInfo1 without. Whoever supplies the data must connect the matching name.
    const QString cust = withDocument ? QStringLiteral("rvCustomerInfo") : QStringLiteral("rvCustomerInfo1");
    const QString pay = QStringLiteral("rvPayDetails");
    TLayout l;
    l.name = name;
    l.title = QStringLiteral("Payment Receipt");
    l.pageSize = QPageSize(QPageSize::A5);
    l.marginLeft = l.marginRight = 0.4;
    l.marginTop = l.marginBottom = 0.4;
    // Taken from the page size and margins, so both must be set before this line. The right-hand
    // column runs from 4.4 to w, so w has to stay above 4.4.
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;

    l.bands.push_back(ReceiptHeaderBand(w, QStringLiteral("RECEIPT")));

    // The customer and the document (one row).
    std::vector<TLayoutItem> who{
        Text(0, 0, QStringLiteral("Received from"), ReceiptFont(8, true)),
        DataText(0, 0.16, 3.0, QStringLiteral("DisplayName"), {}, ReceiptFont(10, true)),
        DataText(0, 0.33, 3.0, QStringLiteral("CustAddr1"), {}, ReceiptFont(9)),
        DataText(0, 0.48, 3.0, QStringLiteral("CustAddr2"), {}, ReceiptFont(9)),
        DataText(0, 0.63, 1.6, QStringLiteral("City"), {}, ReceiptFont(9)),
        DataText(1.6, 0.63, 1.4, withDocument ? QStringLiteral("Area") : QStringLiteral("Zip"), {}, ReceiptFont(9)),
        Text(3.3, 0, QStringLiteral("Customer"), ReceiptFont(8)),
        DataText(4.4, 0, w - 4.4, QStringLiteral("CustNumDSP"), {}, ReceiptFont(9), TJustify::Right),
    };
    // These rows fill the right-hand column under the customer number. The caption of the document
    // number is itself data (DocType), while the salesperson's caption is fixed text.
    if (withDocument) {
        who.push_back(DataText(3.3, 0.16, 1.1, QStringLiteral("DocType"), {}, ReceiptFont(8)));
        who.push_back(DataText(4.4, 0.16, w - 4.4, QStringLiteral("InvoiceDSP"), {}, ReceiptFont(9, true), TJustify::Right));
        who.push_back(Text(3.3, 0.32, QStringLiteral("Salesperson"), ReceiptFont(8)));
        who.push_back(DataText(4.4, 0.32, w - 4.4, QStringLiteral("Salesperson"), {}, ReceiptFont(9), TJustify::Right));
    }
    l.bands.push_back(Band(TBandKind::Data, 0.9, who, cust, QStringLiteral("dbCustomer")));

    // The payment (the row just written).
    std::vector<TLayoutItem> paid{
        Box(0, 0, w, 0.24, 0.01, QColor(230, 230, 230)),
        Text(0.05, 0.05, QStringLiteral("Receipt #"), ReceiptFont(8, true)),
        Text(1.3, 0.05, QStringLiteral("Paid by"), ReceiptFont(8, true)),
        Text(2.9, 0.05, QStringLiteral("Date"), ReceiptFont(8, true)),
        Text(w - 1.45, 0.05, QStringLiteral("Amount Paid"), ReceiptFont(8, true), TJustify::Right, 1.4),
        DataText(0.05, 0.32, 1.2, QStringLiteral("ReceiptNo"), {}, ReceiptFont(10, true)),
        DataText(1.3, 0.32, 1.6, QStringLiteral("PaymentMethod"), {}, ReceiptFont(10)),
        DataText(2.9, 0.32, 1.2, QStringLiteral("PaidDate"), {}, ReceiptFont(10)),
        DataText(w - 1.45, 0.32, 1.4, QStringLiteral("Paid"), kReceiptMoney, ReceiptFont(10, true), TJustify::Right),
    };
    // Both variants use the row at 0.62, so the rule and the thanks below keep their places. The
    // caption starts at w - 3.2 and is 1.7 wide, ending at w - 1.5, just 0.05 before the amount at
    // w - 1.45.
    if (withDocument) {
        paid.push_back(Text(w - 3.2, 0.62, QStringLiteral("Amount still owed"), ReceiptFont(9, true), TJustify::Right, 1.7));
        // StillOwed belongs to the customer view, not to the payment view this band is bound to,
        // hence the explicit cust as the last argument.
        paid.push_back(DataText(w - 1.45, 0.62, 1.4, QStringLiteral("StillOwed"), kReceiptMoney, ReceiptFont(10, true),
                                TJustify::Right, cust));
    } else {
        paid.push_back(Text(0, 0.62, QStringLiteral("Paid on account"), ReceiptFont(9, true)));
    }
    paid.push_back(HLine(0, 0.9, w, 0.01));
    paid.push_back(Text(0, 1.0, QStringLiteral("Thank you for your payment."), ReceiptFont(9)));
    // The height of 1.25 has to cover the lowest item, the thanks at 1.0. Items added further down
    // need a taller band.
    l.bands.push_back(Band(TBandKind::Data, 1.25, paid, pay, QStringLiteral("dbPayment")));
    return l;
}

void declareReceiptLayouts(LayoutRegistry &r)
{
    // The registry gets a builder rather than a finished layout. The name is given twice, as the
    // registry key and as the layout's own name, and the two must agree.
    r.add(kReportReceipt, [] { return receiptLayout(kReportReceipt, true); });
    r.add(kReportReceiptNoDoc, [] { return receiptLayout(kReportReceiptNoDoc, false); });
}

} // namespace

// Sets size and weight only; the other fields keep the defaults of TLayoutFont. The original
// receipts and the reprint both take their fonts from here, so a change shows on all of them.
TLayoutFont ReceiptFont(double size, bool bold)
{
    TLayoutFont f;
    f.size = size;
    f.bold = bold;
    return f;
}

// Shared by the receipts here and the reprinted copy; only the title differs. Item widths scale
// with the width passed in, which should be the page width less its margins.
TLayoutBand ReceiptHeaderBand(double width, const QString &title)
{
    // The band is given no view of its own, so each company field has to name rvSys itself.
    const QString sys = QStringLiteral("rvSys");
    return Band(
        TBandKind::PageHeader, 1.0,
        {DataText(0, 0, width * 0.6, QStringLiteral("CompanyInfo_CompanyName"), {}, ReceiptFont(14, true),
                  TJustify::Left, sys),
         DataText(0, 0.28, width * 0.6, QStringLiteral("CompanyInfo_Address1"), {}, ReceiptFont(8), TJustify::Left, sys),
         DataText(0, 0.42, width * 0.6, QStringLiteral("CompanyInfo_Address2"), {}, ReceiptFont(8), TJustify::Left, sys),
         DataText(0, 0.56, 1.4, QStringLiteral("CompanyInfo_City"), {}, ReceiptFont(8), TJustify::Left, sys),
         DataText(1.4, 0.56, 1.0, QStringLiteral("CompanyInfo_Zip"), {}, ReceiptFont(8), TJustify::Left, sys),
         Text(0, 0.7, QStringLiteral("Phone"), ReceiptFont(8)),
         DataText(0.45, 0.7, 1.6, QStringLiteral("CompanyInfo_PhoneNumber"), {}, ReceiptFont(8), TJustify::Left, sys),
         Text(width * 0.5, 0, title, ReceiptFont(16, true), TJustify::Right, width * 0.5),
         HLine(0, 0.92, width, 0.02)});
}

void EnsureReceiptLayouts()
{
    // Registration happens on the first call only, and simultaneous callers wait for it to finish.
    // If it throws, the flag stays unset and the next call tries again. Call this before running a
    // receipt layout.
    static std::once_flag once;
    std::call_once(once, [] { declareReceiptLayouts(LayoutRegistry::instance()); });
}

} // namespace zarn::orders
