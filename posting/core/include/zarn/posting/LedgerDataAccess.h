#pragma once
// The second half of the posting data-access module: reads over the
// receivables and payables ledgers, payments and prompt-payment rows, order
// and purchase-order lines, critical-path stages, the small look-up tables
// (banks, cost centres, stock locations, payment options, bookings) and the
// user's rights. TdmCustomDataAccess derives from it, so a posting object
// reaches every operation through the one module it was given. Like the
// first half, each operation raises "Abstract Error" until a data layer
// overrides it.
//
// The records these reads fill are plain values the posting objects copy;
// the list reads append to the caller's list and leave it as it was when no
// row matches.

#include "zarn/common/ZarnException.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace zarn::posting {

using db::Money;
class TAccount;

// One order line, short form.
struct TOEDetLine {
    QString DocType, POStatus, Number, PONumber;
    int ItemType = 0; // the item master's type; 0 when the item is missing
    QString Item;
    Money QtyOrder, QtyShip;
    int ItemLoc = 0;
    Money Price;
    QString TaxableBuy, Taxable;
};

// One order line, long form.
struct TOEDetLineComplete {
    QString ParentVend;
    Money Cost;
    QDate LayDate;
    int ItemLoc = 0;
    Money RRP, Price;
    int ListOrder = 0;
    Money SalesCost;
    QString DocType, POStatus, PONumber;
    Money ActualReturned, Discount;
    QString POVendor, DspUnitOfM;
    Money DspFactor;
    QString TaxableBuy, Item, Number;
    Money ActualTaken;
    quint8 LayTime = 0;
    double ParentRec = 0;
    Money QtyOrder;
    QDate SaleDate;
    QString PODesc;
    double Rounding = 0;
    Money Extend;
    QString Desc;
    bool OnSale = false;
    int RecordNo = 0;
    QString Taxable;
    Money QtyShip, POCost;
    bool QGConfirm = false;
    QDate PODate;
};

// An order line whose cut a purchase-order line of an AP invoice supplies.
struct TAPInvOEDetLine {
    QString Type, Number;
    int RecordNo = 0;
    QString POVendor, Vendor, Desc; // Vendor: the item's vendor
};

// An unapplied payment waiting for an invoice.
struct TARInvUNLine {
    QDate Date;
    Money Bal;
    QString Reference, Entity;
};

// The invoice number, order-document letter and customer that find the
// unapplied payments waiting for a document.
struct TARDocumentKey {
    QString InvNo, OEDT, ID;
    bool operator<(const TARDocumentKey &o) const { return std::tie(InvNo, OEDT, ID) < std::tie(o.InvNo, o.OEDT, o.ID); }
    // A part of NULL finds nothing, as "= NULL" matches no row.
    bool FindsNothing() const { return InvNo.isNull() || OEDT.isNull() || ID.isNull(); }
};
using TARUnappliedByDocument = std::map<TARDocumentKey, std::vector<TARInvUNLine>>;
// The period GetPaymentPeriod gives each (InvNo, OEDT) a payment line covers.
using TARPaymentPeriods = std::map<std::pair<QString, QString>, QString>;

// One prompt-payment discount row of a payment.
struct TPromptPayObj {
    Money Debit;
    QString Desc;
    int DetailID = 0;
    Money Credit;
    QString Acct, Reference, TaxCode;
};

// What the stored payments of one customer pay of the invoices of one
// number and document type (HasOEDT false: the type is not set).
struct TInvoicePaid {
    QString ID, InvNo, OEDT;
    bool HasOEDT = false;
    Money Paid, Discount;
};

class TLedgerDataAccess {
public:
    virtual ~TLedgerDataAccess() = default;

    // ---- receivables, payments and prompt payments
    // The customer's payments on the invoice (OEDT only when not empty);
    // both 0 when there are none.
    virtual void GetInvoicePayments(const QString &ID, const QString &InvNo, const QString &OEDT, Money &Paid,
                                    Money &Discount) { abstract(); }
    // Whether a payment line covers the invoice, and the period of the
    // batch of the first one (cleared first).
    virtual bool GetPaymentPeriod(const QString &InvNo, const QString &OEDT, QString &Period) { abstract(); }
    // The customer's unapplied payments (UN, balance left) for the invoice;
    // nothing when List is null.
    virtual void GetUnappliedPayments(const QString &InvNo, const QString &OEDT, const QString &ID,
                                      std::vector<TARInvUNLine> *List) { abstract(); }
    // GetUnappliedPayments of many documents, read in a few statements for
    // a whole batch: every key of `Documents` that can find rows is in the
    // answer, with the rows (maybe none) GetUnappliedPayments would give
    // it; one that FindsNothing is left out. Nothing when
    // this data access cannot tell, and each is then asked alone.
    virtual std::optional<TARUnappliedByDocument> GetUnappliedPaymentsOf(const std::vector<TARDocumentKey> &Documents)
    {
        return std::nullopt;
    }
    // GetPaymentPeriod of many documents, read in a few statements for a
    // whole batch: every key of `Documents` with a number and a letter that
    // a payment line covers is in the answer with its period; one not there
    // is covered by none. Nothing when this data access cannot tell, and
    // each is then asked alone.
    virtual std::optional<TARPaymentPeriods> GetPaymentPeriodsOf(const std::vector<TARDocumentKey> &Documents)
    {
        return std::nullopt;
    }
    // Debit - Credit over the reference's prompt-payment rows; 0 when none.
    virtual Money GetPromptPayTotal(const QString &Reference) { abstract(); }
    virtual void GetPromptPayLines(const QString &Reference, std::vector<TPromptPayObj> &List) { abstract(); }
    // Which of `References` have prompt-payment rows, read in a few
    // statements for a whole batch; nothing when this data access cannot
    // tell, and each is then asked alone.
    virtual std::optional<QSet<QString>> PromptPayReferences(const QStringList &References) { return std::nullopt; }
    // GetInvoicePayments' sums for every customer and document type of the
    // invoices numbered any of `InvNos`, read in a few statements for a
    // whole batch; nothing when this data access cannot tell, and each is
    // then asked alone.
    virtual std::optional<std::vector<TInvoicePaid>> InvoicePaymentsOf(const QStringList &InvNos) { return std::nullopt; }
    // AP invoice rows (type IN) with the reference.
    virtual void CountAPInvoices(const QString &Reference, int &Count) { abstract(); }

    // ---- order and purchase-order lines
    // The job of the order whose cut the purchase-order line of the AP
    // batch line supplies; empty when there is none.
    virtual void GetJobNoOfAPDetail(int DetailID, QString &JobNo) { abstract(); }
    virtual void GetOrderLinesOfPOLine(int RecID, std::vector<TAPInvOEDetLine> &List) { abstract(); }
    // The document's lines (of that purchase order when PONumber is set).
    virtual void GetOrderLines(const QString &Number, const QString &DocType, const QString &PONumber,
                               std::vector<TOEDetLine> &List) { abstract(); }
    virtual bool OEDetExists(const QString &DocType, const QString &Number, int RecordNo) { abstract(); } // N
    virtual bool GetOEDetLine(const QString &DocType, const QString &Number, int RecordNo,
                              std::unique_ptr<TOEDetLine> &Line) { abstract(); } // N
    virtual bool GetOEDetLineComplete(const QString &DocType, const QString &Number, int RecordNo,
                                      std::unique_ptr<TOEDetLineComplete> &Line) { abstract(); } // N
    // The batch's extra charges not tied to a purchase-order line nor
    // posted to a GST or AP discount account, and what is already spread
    // over order lines.
    virtual Money GetAPExtraChargeTotal(const QString &Reference) { abstract(); }
    virtual Money GetAPExtraChargeUsed(const QString &Reference) { abstract(); }

    // ---- critical path
    virtual bool CPStageExists(const QString &OENumber, const QString &OEDT, int ID) { abstract(); }
    // The stage a system event completes, its identifier and whether done.
    virtual bool GetCPSystemEventStage(const QString &OENumber, const QString &OEDT, int SysEvent, int &StageID,
                                       bool &Complete) { abstract(); }

    // ---- small look-up tables (out texts are cleared first)
    virtual bool BankExists(const QString &BankNo) { abstract(); }
    virtual bool GetBankCashAccount(const QString &BankNo, QString &CshAcct) { abstract(); }
    virtual bool CostCentreExists(const QString &CstCtr) { abstract(); }
    virtual bool LocationExists(int ID) { abstract(); }
    virtual bool GetLocationShortName(int ID, QString &ShortName) { abstract(); }
    virtual bool PayOpsDetExists(int Key) { abstract(); }
    virtual bool GetPayOpsDetDesc(int Key, QString &Desc) { abstract(); }
    virtual bool PayOpsExists(const QString &PayType) { abstract(); }
    virtual bool GetPayOpsDesc(const QString &PayType, QString &Desc) { abstract(); }
    virtual bool BookingExists(const QString &ID) { abstract(); }
    virtual bool GetBookingVendor(const QString &ID, QString &VendID, bool &PaidFor) { abstract(); }
    virtual bool GLHistExists(const QString &Acct, const QString &Period) { abstract(); }
    // Positions the period table on the period.
    virtual bool LocatePeriod(const QString &Period) { abstract(); }

    // ---- accounts and rights
    // Whether the account's natural account, in any entity and cost centre,
    // is an inventory account or an item's inventory account.
    virtual bool IsInventoryAccount(const TAccount &Account) { abstract(); }
    // Whether the user's group holds the menu right; false on any failure.
    virtual bool CheckRights(const QString &UserName, int Menu) { abstract(); }

protected:
    [[noreturn]] static void abstract() { throw EZarnException(QStringLiteral("Abstract Error")); }
};

} // namespace zarn::posting
