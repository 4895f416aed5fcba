#pragma once
// The data-access module every posting object reads through, and the info
// records its lookups fill. The posting objects never touch the database:
// reads, next numbers, account checks and the few operations that add
// statements to a posting's list go through TdmCustomDataAccess. This base
// declares the operations and implements none: each raises "Abstract Error"
// until a data layer (TdmADSDataAccess) overrides it, so a posting object
// can be tried with a module that answers only what it needs.
//
// Conventions: a lookup answers true when its key was found and writes its
// out values only then (an out text marked "cleared" is emptied first); a
// lookup given an empty info pointer creates the object when the key is
// found and leaves it empty otherwise. The next-number operations take the
// number at once on the module's own connection, so a number stays used when
// the posting rolls back.

#include "zarn/db/Money.h"
#include "zarn/posting/LedgerDataAccess.h"
#include "zarn/posting/PostingObjs.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace zarn::sqlstatements {
class TSQLLines;
}

namespace zarn::posting {


// The control accounts of the system record, in their order (bit n of the
// set is ordinal n).
enum TControlAccount : quint8 {
    caCSHAcct, caPtyCshAcct, caREAcct, caInvSrkAcct, caSuspAcct, caFedTxAcctI, caFedTxAcct, caWholdTaxGL, caARAcct,
    caLateAcct, caARDiscAcct, caARHoldAcct, caAPAcct, caAPDiscountAcct, caAPHoldAcct
};
class TControlAccounts {
public:
    TControlAccounts() = default;
    TControlAccounts(std::initializer_list<TControlAccount> accounts)
    {
        for (TControlAccount a : accounts)
            bits_ |= quint16(1u << a);
    }
    bool Contains(TControlAccount a) const { return bits_ & (1u << a); }
    void Include(TControlAccount a) { bits_ |= quint16(1u << a); }
    quint16 Bits() const { return bits_; }

private:
    quint16 bits_ = 0;
};

struct TItemInfo {
    QString Taxable;
    int ItemType = 0;
    QString TaxableBuy, UOFMSales;
    bool PayComm = false;
    QString InvAcct, RevAcct, CosAcct, Entity;
    Money Cost, BuffCost;
    bool DisContD = false;
    QString ParentItem, Desc, Vendor;
    bool NoOrdering = false;
};

struct TOEInfo {
    QString SalesMan, ID;
    bool Posted = false;
    QString Entity;
    Money SubTotal, FedTax;
    Money Total() const { return SubTotal + FedTax; }
};

struct TSalesPersonInfo {
    QString CostCenter;
    bool DiscontD = false;
};

struct TCustomerInfo {
    bool PromptPay = false, Inactive = false, UseDiffCashAcct = false;
    QString CashAcct;
};

struct TVendorInfo {
    bool WageContractor = false, Contractor = false, Service = false, Inactive = false;
    QString Company, EFTAcct, EFTSmtRef, EFTCode, EFTSmtPrt;
    Money HourlyRate;
};

struct TARInfo {
    Money Bal;
    QDate Due;
    QString Entity, DocType;
    Money Amt;
    QString InvNo, OEDT, Reference;
    QDate Date;
};

// A receivables row with the customer it is stored under.
struct TARRow {
    QString ID;
    TARInfo Info;
};

// One cost layer. The layer lookups fill it only through the setters, so a
// subclass can watch each change; ItemLoc is set directly.
class TItemCostLine {
public:
    virtual ~TItemCostLine() = default;
    int Key = 0;
    Money UnitCost;
    QDate Date;
    Money Qty;
    QString Item;
    Money UnitBuff;
    int ItemLoc = 0;

    virtual void SetDate(const QDate &v) { Date = v; }
    virtual void SetItem(const QString &v) { Item = v; }
    virtual void SetKey(int v) { Key = v; }
    virtual void SetQty(Money v) { Qty = v; }
    virtual void SetUnitBuff(Money v) { UnitBuff = v; }
    virtual void SetUnitCost(Money v) { UnitCost = v; }
};
using TItemCostLines = std::vector<std::unique_ptr<TItemCostLine>>;
using TItemCostLineClass = std::function<std::unique_ptr<TItemCostLine>()>;

// Bit 0 IN, bit 1 LC, bit 2 UN; 0 selects every type.
enum : quint8 { arInvoices = 1, arLateCharges = 2, arUnapplied = 4 };

class TdmCustomDataAccess : public TLedgerDataAccess {
public:
    ~TdmCustomDataAccess() override = default;
    // The account layout the account checks and patterns split codes by;
    // the batch hands it over with itself.
    const TAccountInfo *AccountInfo() const { return accountInfo_; }
    virtual void SetAccountInfo(const TAccountInfo *info) { accountInfo_ = info; }

    // ---- system settings: the Sys columns as stored
    virtual bool GetAllowCustCashAccts();
    virtual void GetAPAcct(QString &Acct);
    virtual bool GetAPGSTCalc();
    virtual void GetAPHoldAcct(QString &Acct);
    virtual bool GetAPMemoPrn();
    virtual void GetAPPeriod(QString &Period);
    virtual void GetARAcct(QString &Acct);
    virtual void GetARDiscAcct(QString &Acct);
    virtual void GetARHoldAcct(QString &Acct);
    virtual bool GetARMemoPrn();
    virtual void GetARPeriod(QString &Period);
    virtual void GetCSHAcct(QString &Acct);
    virtual void GetFedTxAcct(QString &Acct);
    virtual void GetFedTxAcctI(QString &Acct);
    virtual void GetGLPeriod(QString &Period);
    // 0 uses the newest cost layers first, anything else the oldest.
    virtual int GetInvValue();
    virtual bool GetMultiLoc();
    virtual void GetPtyCshAcct(QString &Acct);
    virtual bool GetRefToBank();
    virtual void GetRptPdStart(QString &Period);
    virtual void GetSuspAcct(QString &Acct);
    virtual void GetWholdTaxGL(QString &Acct);
    virtual void GetInvSrkAcct(QString &Acct);
    virtual void GetAPDiscountAcct(QString &Acct);
    virtual bool GetWageLayerFromSD();
    // The entity marked as the order-entry default; empty when none.
    virtual void GetDefaultEntity(QString &Entity);

    // ---- next numbers (EZarnException 6034 naming Sys when it stays locked)
    virtual void NextBatchNumber(QString &Batch);           // 8 characters
    virtual Money NextGLReference();
    // `count` references at once, in the order NextGLReference would hand
    // them out; this one asks NextGLReference for each.
    virtual std::vector<Money> NextGLReferences(int count);
    virtual void NextSubGroupNumber(QString &Number);       // 15 characters
    // 8 characters, never an invoice's number; typed by the user when
    // automatic invoice numbers are off (asked before any transaction).
    virtual void NextInvoiceNumber(QString &Number);
    virtual void NextReference(QString &Reference);         // 6 characters
    // `count` references at once, in the order NextReference would hand
    // them out; this one asks NextReference for each.
    virtual std::vector<QString> NextReferences(int count);
    virtual double NextCutID();
    // The document's highest line RecordNo + 1; 1 without lines.
    virtual double NextOEDetRecordNo(const QString &DocType, const QString &Number);

    // ---- account checks (EPostingVerifyFail)
    // Refuses (6202) an account whose account segment is that of a control
    // account outside `Allowed`; suspense always passes.
    virtual void CheckControlAccounts(const TAccount &Account, int CaptionID, TControlAccounts Allowed,
                                      const TAccountInfo &Info);
    // The account must exist and be no header account (6006 / 6062); for an
    // entity placeholder in a multi-entity ledger, in every entity (6108 /
    // 6109 naming the entity). The account keeps the last entity set.
    virtual void VerifyAccount(TAccount &Account, int CaptionID);
    virtual bool AccountExists(const QString &Acct);
    virtual bool AccountExists(const QString &Acct, bool &Header, bool &InvAcct);
    virtual bool AccountExists(const QString &Acct, bool &Header);

    // ---- periods (a missing period raises 6006[153] where noted)
    virtual bool PeriodExists(const QString &Period);
    virtual bool GetPeriodClosed(const QString &Period, bool &Closed);
    virtual bool IsDateInPeriod(const QString &Period, const QDate &Date);               // raises
    virtual void GetPeriodDates(const QString &Period, QDate &Start, QDate &End);       // raises
    virtual void GetPriorPeriod(const QString &Period, QString &Prior, bool Skip13);    // raises
    // Today inside the period (or when it is missing), else its nearer end.
    virtual QDate DateInPeriod(const QString &Period);

    // ---- lookups by key (N: the key is normalised: upper case, trimmed and
    // right-justified to the key column)
    virtual bool GetBatchTotal(const QString &Batch, Money &Total); // N
    virtual bool CustomerExists(const QString &ID);                 // N
    virtual bool GetCustomerCompany(const QString &ID, QString &Company);
    virtual bool GetCustomerInactive(const QString &ID, bool &Inactive);
    virtual bool GetCustomerInfo(const QString &ID, std::unique_ptr<TCustomerInfo> &Info);
    virtual bool EntityExists(const QString &Entity);
    virtual void GetEntityList(QStringList &List);
    virtual bool ItemExists(const QString &Item);                    // N
    virtual bool GetItemType(const QString &Item, int &ItemType);    // N
    virtual bool GetItemVendor(const QString &Item, QString &Vendor); // N, cleared
    virtual bool GetItemInfo(const QString &Item, std::unique_ptr<TItemInfo> &Info); // key as given
    virtual Money GetItemOnhand(const QString &Item);                // 6006[139]
    virtual Money GetItemOnhand(const QString &Item, int ItemLoc);   // 6006[325]
    virtual bool JobExists(const QString &JobNo);                    // N
    virtual bool GetJobDesc(const QString &JobNo, QString &Desc);    // N, cleared
    virtual bool OEDocExists(const QString &DocType, const QString &Number); // N
    virtual bool GetOEInfo(const QString &DocType, const QString &Number, std::unique_ptr<TOEInfo> &Info);
    virtual bool SalesPersonExists(const QString &SalesMan);
    virtual bool GetSalesPersonInfo(const QString &SalesMan, std::unique_ptr<TSalesPersonInfo> &Info);
    virtual bool GSTCodeExists(const QString &Code);
    virtual bool GetGSTRate(const QString &Code, Money &Rate);
    virtual bool TermsExist(const QString &Terms);
    virtual bool GetTermsMode(const QString &Terms, qint16 &Mode, qint16 &Day);
    virtual bool VendorExists(const QString &ID);                    // N
    virtual bool GetVendorInfo(const QString &ID, std::unique_ptr<TVendorInfo> &Info);
    virtual bool CommissionExists(const QString &Number, const QString &DocType);
    virtual bool GetSalesPersonDiscontinued(const QString &SalesMan, bool &Discontinued);
    virtual bool GetVendorCompany(const QString &ID, QString &Company); // N, cleared
    virtual bool GetVendorFlags(const QString &ID, bool &Inactive, bool &Service, bool &Contractor); // N
    virtual bool GetOEJobNo(const QString &DocType, const QString &Number, QString &JobNo); // N, cleared
    virtual bool ItemCostExists(int Key);
    // The layer through its setters, then its location.
    virtual bool GetItemCostLine(int Key, TItemCostLine &Line);
    virtual bool CustBalExists(const QString &CustID);               // N
    virtual bool APInvSeqExists(const QString &InvSeq);              // N
    virtual bool ARDocExists(const QString &ID, const QString &InvNo, const QString &Reference);
    virtual bool GetARDueDate(const QString &ID, const QString &InvNo, const QString &Reference, QDate &Due);
    virtual bool POExists(const QString &Number);                    // N
    virtual bool GetPOReceipt(const QString &Number, bool &POReceipt); // N
    virtual bool POLineExists(int RecID);
    virtual bool GetPOLineItem(int RecID, QString &Item);            // cleared
    virtual bool GetPOLineStatus(int RecID, bool &PaidFor, bool &Cancelled);
    virtual bool GetPOExtraStatus(int RecID, bool &PaidFor, bool &Cancelled);
    virtual bool ItemLocExists(const QString &Item, int ItemLoc);
    virtual bool GetItemLocOnhand(const QString &Item, int ItemLoc, Money &OnHand);
    // The AR row by customer, invoice and reference (by reference alone when
    // ID and InvNo are empty), among the types `Types` selects.
    virtual bool GetARInfo(const QString &ID, const QString &InvNo, const QString &Reference, quint8 Types,
                           std::unique_ptr<TARInfo> &Info);
    virtual bool GetARInfo(const QString &ID, const QString &InvNo, const QString &Reference,
                           std::unique_ptr<TARInfo> &Info);
    // The invoices and late charges (types IN, LC) stored under any of
    // `References`, read in a few statements for a whole batch, each with the
    // customer it belongs to; nothing when this data access cannot tell, and
    // each is then asked alone.
    virtual std::optional<std::vector<TARRow>> ARInvoicesOf(const QStringList &References) { return std::nullopt; }

    // ---- queries
    // The item's cost layers in valuation order, of the location when stock
    // is kept per location and ItemLoc is not 0.
    virtual void GetItemCostLayers(const QString &Item, TItemCostLines &List, int ItemLoc);
    virtual void GetItemCostLayers(const QString &Item, TItemCostLines &List, const TItemCostLineClass &LineClass,
                                   int ItemLoc);
    // QtyShip on unposted quotes... of types O, I and C.
    virtual Money GetUnpostedOrderQty(const QString &Item);
    virtual Money GetUnpostedOrderQty(const QString &Item, int ItemLoc);
    virtual bool HasItemCuts(const QString &Number, const QString &DocType, int ParentRec);
    virtual void CountARDocuments(const QString &Reference, const QString &DocType, int &Count);

    // ---- statements added to the posting's list
    virtual void AddPostedGLBatchSQL(sqlstatements::TSQLLines &Lines, const QString &Batch, const QString &Desc,
                                     const QString &Source, const QString &Period, Money Total);
    // A new header copied from Number/DocType (6006[43] when missing).
    virtual void CopyOEHeaderSQL(const QString &Number, const QString &DocType, const QString &NewNumber,
                                 const QString &NewType, const QString &UserName, sqlstatements::TSQLLines &Lines);
    // A new item copied from SourceItem (6006[139] when missing).
    virtual void AddItemCopySQL(sqlstatements::TSQLLines &Lines, const QString &SourceItem, const QString &NewItem, int ItemLoc,
                                quint8 ItemType);
    // The statements that complete stage StageID of an order's critical path
    // (and the stages before it), for the caller's own transaction.
    virtual void AddCompleteCPStageSQL(const QString &OENumber, const QString &OEDT, int StageID, sqlstatements::TSQLLines &Lines);

private:
    const TAccountInfo *accountInfo_ = nullptr;
};

} // namespace zarn::posting
