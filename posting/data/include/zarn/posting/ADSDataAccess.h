/*
 * Declares the lookups a posting makes against the database, with the state they keep between
 * calls. Callers use the overrides of TdmCustomDataAccess; the private helpers hand out the two
 * tables, the number source, the period dates and the control account parts. Results come back by
 * return value, through reference parameters, or in a list of SQL lines the caller passes in.
 * Calls on one module share the kept state, and taking a next number can change the settings row
 * that later calls see.
 */
#pragma once
// The database data-access module of a posting run. It reads on a second
// connection of its own, a clone of the calling program's connection (same
// dataset, same credentials), so its reads see committed data only and never
// wait for the posting's transaction, and the numbers it takes are committed
// at once. The tables read on every line (Sys, Periods, Acct, Entity) stay
// open for the module's life: system settings are the Sys row as it was when
// first read or last changed by a next number. Everything else is one bound
// query per call. Keys marked normalised are upper-cased, trimmed and
// right-justified to their column before the lookup, as the programs store
// them.

#include "zarn/db/Connection.h"
#include "zarn/posting/DataAccess.h"

#include <QDate>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zarn {
class TSysNumbers;
}
namespace zarn::db {
class Table;
}

namespace zarn::posting {

class TdmADSDataAccess : public TdmCustomDataAccess {
public:
    // Reads through a clone of `callerCon`.
    explicit TdmADSDataAccess(const db::ConnectionPtr &callerCon);
    // Defined out of line because unique_ptr must see Table and TSysNumbers in full to delete
    // them; with only the forward declarations above, a destructor defaulted here would not
    // compile.
    ~TdmADSDataAccess() override;

    // This is the clone, so a statement run on it stands outside the posting's transaction and is
    // not undone when the posting rolls back.
    const db::ConnectionPtr &Connection() const { return con_; }

    bool GetAllowCustCashAccts() override;
    void GetAPAcct(QString &Acct) override;
    bool GetAPGSTCalc() override;
    void GetAPHoldAcct(QString &Acct) override;
    bool GetAPMemoPrn() override;
    void GetAPPeriod(QString &Period) override;
    void GetARAcct(QString &Acct) override;
    void GetARDiscAcct(QString &Acct) override;
    void GetARHoldAcct(QString &Acct) override;
    bool GetARMemoPrn() override;
    void GetARPeriod(QString &Period) override;
    void GetCSHAcct(QString &Acct) override;
    void GetFedTxAcct(QString &Acct) override;
    void GetFedTxAcctI(QString &Acct) override;
    void GetGLPeriod(QString &Period) override;
    int GetInvValue() override;
    bool GetMultiLoc() override;
    void GetPtyCshAcct(QString &Acct) override;
    bool GetRefToBank() override;
    void GetRptPdStart(QString &Period) override;
    void GetSuspAcct(QString &Acct) override;
    void GetWholdTaxGL(QString &Acct) override;
    void GetInvSrkAcct(QString &Acct) override;
    void GetAPDiscountAcct(QString &Acct) override;
    bool GetWageLayerFromSD() override;
    void GetDefaultEntity(QString &Entity) override;

    // A number is committed as it is taken, so a posting that rolls back later does not give it
    // back. Expect gaps in the sequence, and do not take a number again for work that already
    // holds one.
    void NextBatchNumber(QString &Batch) override;
    Money NextGLReference() override;
    // Takes the references for a whole batch in one call: 40 GL rows need one call with 40, not 40
    // calls of NextGLReference.
    std::vector<Money> NextGLReferences(int count) override;
    void NextSubGroupNumber(QString &Number) override;
    void NextInvoiceNumber(QString &Number) override;
    void NextReference(QString &Reference) override;
    std::vector<QString> NextReferences(int count) override;
    double NextCutID() override;
    // Comes back as a double, while OEDetExists and GetOEDetLine take RecordNo as an int, so
    // passing it on converts it: 12.0 becomes 12, and a fraction would be dropped.
    double NextOEDetRecordNo(const QString &DocType, const QString &Number) override;

    void CheckControlAccounts(const TAccount &Account, int CaptionID, TControlAccounts Allowed,
                              const TAccountInfo &Info) override;
    void VerifyAccount(TAccount &Account, int CaptionID) override;
    // The three overloads are declared together because overriding one alone would hide the base
    // class's others from callers that hold this type.
    bool AccountExists(const QString &Acct) override;
    bool AccountExists(const QString &Acct, bool &Header, bool &InvAcct) override;
    bool AccountExists(const QString &Acct, bool &Header) override;

    bool PeriodExists(const QString &Period) override;
    bool GetPeriodClosed(const QString &Period, bool &Closed) override;
    bool IsDateInPeriod(const QString &Period, const QDate &Date) override;
    void GetPeriodDates(const QString &Period, QDate &Start, QDate &End) override;
    void GetPriorPeriod(const QString &Period, QString &Prior, bool Skip13) override;
    QDate DateInPeriod(const QString &Period) override;

    bool GetBatchTotal(const QString &Batch, Money &Total) override;
    bool CustomerExists(const QString &ID) override;
    bool GetCustomerCompany(const QString &ID, QString &Company) override;
    bool GetCustomerInactive(const QString &ID, bool &Inactive) override;
    // The object handed back belongs to the caller through the unique_ptr. Whatever the pointer
    // held is destroyed when it is replaced, so keep no raw pointer to an earlier Info.
    bool GetCustomerInfo(const QString &ID, std::unique_ptr<TCustomerInfo> &Info) override;
    bool EntityExists(const QString &Entity) override;
    void GetEntityList(QStringList &List) override;
    bool ItemExists(const QString &Item) override;
    bool GetItemType(const QString &Item, int &ItemType) override;
    bool GetItemVendor(const QString &Item, QString &Vendor) override;
    bool GetItemInfo(const QString &Item, std::unique_ptr<TItemInfo> &Info) override;
    // Gives the committed stock: if the posting has lowered 10 to 7 in a transaction still open,
    // the answer is still 10. A caller that moves one item on several lines has to carry its own
    // running quantity.
    Money GetItemOnhand(const QString &Item) override;
    Money GetItemOnhand(const QString &Item, int ItemLoc) override;
    bool JobExists(const QString &JobNo) override;
    bool GetJobDesc(const QString &JobNo, QString &Desc) override;
    bool OEDocExists(const QString &DocType, const QString &Number) override;
    bool GetOEInfo(const QString &DocType, const QString &Number, std::unique_ptr<TOEInfo> &Info) override;
    bool SalesPersonExists(const QString &SalesMan) override;
    bool GetSalesPersonInfo(const QString &SalesMan, std::unique_ptr<TSalesPersonInfo> &Info) override;
    bool GSTCodeExists(const QString &Code) override;
    bool GetGSTRate(const QString &Code, Money &Rate) override;
    bool TermsExist(const QString &Terms) override;
    bool GetTermsMode(const QString &Terms, qint16 &Mode, qint16 &Day) override;
    bool VendorExists(const QString &ID) override;
    bool GetVendorInfo(const QString &ID, std::unique_ptr<TVendorInfo> &Info) override;
    bool CommissionExists(const QString &Number, const QString &DocType) override;
    bool GetSalesPersonDiscontinued(const QString &SalesMan, bool &Discontinued) override;
    bool GetVendorCompany(const QString &ID, QString &Company) override;
    bool GetVendorFlags(const QString &ID, bool &Inactive, bool &Service, bool &Contractor) override;
    bool GetOEJobNo(const QString &DocType, const QString &Number, QString &JobNo) override;
    bool ItemCostExists(int Key) override;
    bool GetItemCostLine(int Key, TItemCostLine &Line) override;
    bool CustBalExists(const QString &CustID) override;
    bool APInvSeqExists(const QString &InvSeq) override;
    bool ARDocExists(const QString &ID, const QString &InvNo, const QString &Reference) override;
    bool GetARDueDate(const QString &ID, const QString &InvNo, const QString &Reference, QDate &Due) override;
    bool POExists(const QString &Number) override;
    bool GetPOReceipt(const QString &Number, bool &POReceipt) override;
    bool POLineExists(int RecID) override;
    bool GetPOLineItem(int RecID, QString &Item) override;
    bool GetPOLineStatus(int RecID, bool &PaidFor, bool &Cancelled) override;
    bool GetPOExtraStatus(int RecID, bool &PaidFor, bool &Cancelled) override;
    bool ItemLocExists(const QString &Item, int ItemLoc) override;
    bool GetItemLocOnhand(const QString &Item, int ItemLoc, Money &OnHand) override;
    bool GetARInfo(const QString &ID, const QString &InvNo, const QString &Reference, quint8 Types,
                   std::unique_ptr<TARInfo> &Info) override;
    bool GetARInfo(const QString &ID, const QString &InvNo, const QString &Reference,
                   std::unique_ptr<TARInfo> &Info) override;
    // Takes many references in one call. The optional keeps two outcomes apart: no value at all is
    // not the same as a vector with no rows, so test for a value before concluding that there are
    // no invoices.
    std::optional<std::vector<TARRow>> ARInvoicesOf(const QStringList &References) override;

    void GetItemCostLayers(const QString &Item, TItemCostLines &List, int ItemLoc) override;
    void GetItemCostLayers(const QString &Item, TItemCostLines &List, const TItemCostLineClass &LineClass,
                           int ItemLoc) override;
    Money GetUnpostedOrderQty(const QString &Item) override;
    Money GetUnpostedOrderQty(const QString &Item, int ItemLoc) override;
    bool HasItemCuts(const QString &Number, const QString &DocType, int ParentRec) override;
    void CountARDocuments(const QString &Reference, const QString &DocType, int &Count) override;

    // The SQL builders from here to AddCompleteCPStageSQL return nothing and take the caller's
    // Lines, so what they add has no effect until that list is run.
    void AddPostedGLBatchSQL(sqlstatements::TSQLLines &Lines, const QString &Batch, const QString &Desc, const QString &Source,
                             const QString &Period, Money Total) override;
    void CopyOEHeaderSQL(const QString &Number, const QString &DocType, const QString &NewNumber,
                         const QString &NewType, const QString &UserName, sqlstatements::TSQLLines &Lines) override;
    void AddItemCopySQL(sqlstatements::TSQLLines &Lines, const QString &SourceItem, const QString &NewItem, int ItemLoc,
                        quint8 ItemType) override;
    void AddCompleteCPStageSQL(const QString &OENumber, const QString &OEDT, int StageID, sqlstatements::TSQLLines &Lines) override;

    // ---- ledgers, payments, lines and small look-up tables
    void GetInvoicePayments(const QString &ID, const QString &InvNo, const QString &OEDT, Money &Paid,
                            Money &Discount) override;
    bool GetPaymentPeriod(const QString &InvNo, const QString &OEDT, QString &Period) override;
    void GetUnappliedPayments(const QString &InvNo, const QString &OEDT, const QString &ID,
                              std::vector<TARInvUNLine> *List) override;
    // Takes a list of documents where GetUnappliedPayments takes one, so 200 documents can be one
    // call. As with ARInvoicesOf, an optional without a value does not mean that nothing is
    // unapplied.
    std::optional<TARUnappliedByDocument> GetUnappliedPaymentsOf(const std::vector<TARDocumentKey> &Documents) override;
    std::optional<TARPaymentPeriods> GetPaymentPeriodsOf(const std::vector<TARDocumentKey> &Documents) override;
    Money GetPromptPayTotal(const QString &Reference) override;
    void GetPromptPayLines(const QString &Reference, std::vector<TPromptPayObj> &List) override;
    // The answer is a set: a reference listed twice appears once at most, and the order of
    // References is lost, so test for membership rather than by position.
    std::optional<QSet<QString>> PromptPayReferences(const QStringList &References) override;
    std::optional<std::vector<TInvoicePaid>> InvoicePaymentsOf(const QStringList &InvNos) override;
    void CountAPInvoices(const QString &Reference, int &Count) override;
    void GetJobNoOfAPDetail(int DetailID, QString &JobNo) override;
    void GetOrderLinesOfPOLine(int RecID, std::vector<TAPInvOEDetLine> &List) override;
    void GetOrderLines(const QString &Number, const QString &DocType, const QString &PONumber,
                       std::vector<TOEDetLine> &List) override;
    bool OEDetExists(const QString &DocType, const QString &Number, int RecordNo) override;
    bool GetOEDetLine(const QString &DocType, const QString &Number, int RecordNo,
                      std::unique_ptr<TOEDetLine> &Line) override;
    bool GetOEDetLineComplete(const QString &DocType, const QString &Number, int RecordNo,
                              std::unique_ptr<TOEDetLineComplete> &Line) override;
    Money GetAPExtraChargeTotal(const QString &Reference) override;
    Money GetAPExtraChargeUsed(const QString &Reference) override;
    bool CPStageExists(const QString &OENumber, const QString &OEDT, int ID) override;
    bool GetCPSystemEventStage(const QString &OENumber, const QString &OEDT, int SysEvent, int &StageID,
                               bool &Complete) override;
    bool BankExists(const QString &BankNo) override;
    bool GetBankCashAccount(const QString &BankNo, QString &CshAcct) override;
    bool CostCentreExists(const QString &CstCtr) override;
    bool LocationExists(int ID) override;
    bool GetLocationShortName(int ID, QString &ShortName) override;
    bool PayOpsDetExists(int Key) override;
    bool GetPayOpsDetDesc(int Key, QString &Desc) override;
    bool PayOpsExists(const QString &PayType) override;
    bool GetPayOpsDesc(const QString &PayType, QString &Desc) override;
    bool BookingExists(const QString &ID) override;
    bool GetBookingVendor(const QString &ID, QString &VendID, bool &PaidFor) override;
    bool GLHistExists(const QString &Acct, const QString &Period) override;
    bool LocatePeriod(const QString &Period) override;
    bool IsInventoryAccount(const TAccount &Account) override;
    bool CheckRights(const QString &UserName, int Menu) override;

private:
    // The account with wildcards for its entity and cost centre, as a LIKE
    // pattern; needs the account layout.
    QString accountPattern(const QString &code);
    // A reference to the one table the module keeps, not a copy: code that moves its current row
    // moves it for whatever reads the table next.
    db::Table &sys();
    db::Table &periods();
    QString sysText(const char *field);
    bool sysFlag(const char *field);
    // Taking a number can renew the settings row, and the control account parts kept from the old
    // row then have to be read again.
    TSysNumbers &numbers();
    // A period's dates as the run first read them: a batch asks of its
    // period on every line, and no run moves a period's dates. A period not
    // found is looked for again next time (the callers raise 6006[153]).
    struct PeriodDates {
        QDate start, end;
    };
    // Callers must test the pointer before use, as a period may not be found. std::map leaves its
    // entries in place when others are added, so a pointer into periodDates_ survives later
    // lookups until that entry is erased or the module ends.
    const PeriodDates *periodDates(const QString &period);
    // The natural part of each control account the settings name, in the
    // order of kControlAccountFields, for `layout`: a batch checks its
    // accounts against them on every line. Read again for another layout
    // and once the settings row is read afresh.
    const std::vector<QString> &controlParts(const TAccountInfo &layout);

    // Declared first, so destroyed last: fields go in reverse order, and the tables and the number
    // source are gone before the module lets go of its connection. Moving it below them would turn
    // that round.
    db::ConnectionPtr con_;
    std::unique_ptr<db::Table> sys_, periods_;
    std::unique_ptr<TSysNumbers> numbers_;
    // Keys compare by exact text, so one period written with and without a leading blank would
    // make two entries unless it is brought to one form first.
    std::map<QString, PeriodDates> periodDates_;
    // Belongs with controlLayout_: change both together, or parts cut for one layout would be
    // compared with accounts cut by another. Position matters too, as each entry answers to the
    // field at the same place in kControlAccountFields.
    std::vector<QString> controlParts_;
    // Having no value marks that no layout has been read yet, a state that cannot be mistaken for
    // a real layout, even a default-made one.
    std::optional<TAccountInfo> controlLayout_;
    // The flag is in the key because one period can have two answers: asked with Skip13 true and
    // then false, it needs two entries. With the period alone as key, the second call would get
    // the first one's answer.
    std::map<std::pair<QString, bool>, QString> priorPeriods_; // (period, skip13) -> prior
};

} // namespace zarn::posting
