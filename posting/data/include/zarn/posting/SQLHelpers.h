#pragma once
// Statements that add one row to the ledgers, histories and stock tables a
// posting writes. Each builder takes the row's values as a struct and answers
// one INSERT with every value bound (so texts are stored as typed and numbers
// and dates do not depend on the locale). Columns stand in a fixed order;
// a column marked below is left out, name and value, when:
//   ?  a text that is empty once blanks are trimmed (the text itself is
//      written untrimmed),
//   !  an empty text (blanks count as content),
//   #  a number that is 0 or a date that is not set (negatives are written).
// Descriptions marked 40 or 35 are cut to that many characters. A text longer
// than its column is cut to the column's declared size, as every write is.
//
// PstdGLBatchInsertSQL reads first: it appends its statement to the list
// only for a batch the posted-batch register does not hold yet.
// AddToItemCostSQL answers the call of the database procedure that adds a
// cost layer, with its six arguments bound. What builds more than one row
// (GL rows with their account sums, an instant cheque, an expired discount)
// has a header of its own beside this one.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/sqlstatements/LedgerSQL.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QString>
#include <vector>

namespace zarn::posting {

using db::Money;

// The ledger rows the order and stock areas write too (AR, GL, the
// posted-batch register, an open item's balance) are built in the statement
// layer; named here as the engine has always named them.
using sqlstatements::TARInsertValues;
using sqlstatements::ARInsertSQL;
using sqlstatements::TGLInsertValues;
using sqlstatements::GLInsertSQL;
using sqlstatements::TPstdGLBatchInsertValues;
using sqlstatements::PstdGLBatchInsertSQL;

// BatchDet (one journal line of an unposted batch): Acct, UserName, ID?,
// InvC?, Period, Batch, Source, Desc (40), Date, Debit#, Credit#, TaxCode?,
// IntID1#
struct TBatchDetInsertValues {
    QString Acct, ID, InvC, Period, Batch, Source, Desc, UserName, TaxCode;
    QDate Date;
    Money Debit, Credit;
    qint32 IntID1 = 0;
};
void BatchDetInsertSQL(const TBatchDetInsertValues &v, sqlstatements::TSQLStatement &Statement);

// TaxSummary: TaxCode, Batch, Period, Debit#, Credit#, TaxDebit, TaxCredit.
// Debit and Credit are the code's amounts including their tax; TaxDebit and
// TaxCredit the part of each posted as tax, written beside a side that is
// written (0 included: a side that posted no tax says so).
struct TTaxSummaryInsertValues {
    QString TaxCode, Batch, Period;
    Money Debit, Credit;
    Money TaxDebit, TaxCredit;
};
void TaxSummaryInsertSQL(const TTaxSummaryInsertValues &v, sqlstatements::TSQLStatement &Statement);

// BatchTTLHIst: Batch, BatchType, Period, Desc?, Date, Total#, Debits#,
// Credits#, Closing, PrnJrnl
struct TBatchTTLHistInsertValues {
    QString Batch, BatchType, Period, Desc;
    QDate Date;
    Money Total, Debits, Credits;
    bool Closing = false, PrnJrnl = false;
};
void BatchTTLHistInsertSQL(const TBatchTTLHistInsertValues &v, sqlstatements::TSQLStatement &Statement);

// BatchDetHist: ID?, InvC?, Period, Batch, Desc? (40), Acct, Source,
// TaxCode?, UserName, Date, Debit#, Credit#, Reversing, MiscCash, IntID1#
struct TBatchDetHistInsertValues {
    QString ID, InvC, Period, Batch, Desc, Acct, Source, TaxCode, UserName;
    QDate Date;
    Money Debit, Credit;
    bool Reversing = false, MiscCash = false;
    qint32 IntID1 = 0;
};
void BatchDetHistInsertSQL(const TBatchDetHistInsertValues &v, sqlstatements::TSQLStatement &Statement);

// ARBatchHist: Batch, ID, Reference, InvNo, OEDT?, Type, Entity?, Desc?,
// Date, Bal, Amt, Due#
struct TARBatchHistInsertValues {
    QString Batch, ID, Reference, InvNo, OEDT, Type, Entity, Desc;
    QDate Date;
    Money Bal, Amt;
    QDate Due;
};
void ARBatchHistInsertSQL(const TARBatchHistInsertValues &v, sqlstatements::TSQLStatement &Statement);

// ARBtchDtHist: Desc?, Reference, Batch, Acct, Source, TaxCode?, UserName,
// Date, Amount
struct TARBtchDtHistInsertValues {
    QString Desc, Reference, Batch, Acct, Source, TaxCode, UserName;
    QDate Date;
    Money Amount;
};
void ARBtchDtHistInsertSQL(const TARBtchDtHistInsertValues &v, sqlstatements::TSQLStatement &Statement);

// JC: JobNo, CstCtr, Date, Desc? (40), Type, Amt
struct TJCInsertValues {
    QString JobNo, CstCtr;
    QDate Date;
    QString Desc, Type;
    Money Amt;
};
void JCInsertSQL(const TJCInsertValues &v, sqlstatements::TSQLStatement &Statement);

// APInvDet: Ref, Acct, Amount
struct TAPInvDetInsertValues {
    QString Ref, Acct;
    Money Amount;
};
void APInvDetInsertSQL(const TAPInvDetInsertValues &v, sqlstatements::TSQLStatement &Statement);

// APBatchHist: ID, InvNo, Reference, Desc?, Type, Batch, Entity?, Date,
// DueDate#, Bal#, Amt#, Discount#, FullInv#, HasPO
struct TAPBatchHistInsertValues {
    QString ID, InvNo, Reference, Desc, Type, Batch, Entity;
    QDate Date, DueDate;
    Money Bal, Amt, Discount, FullInv;
    bool HasPO = false;
};
void APBatchHistInsertSQL(const TAPBatchHistInsertValues &v, sqlstatements::TSQLStatement &Statement);

// APBTCHDTHIST: Desc?, Reference, Batch, DRCR?, JobNo?, Acct, Source?,
// StockPO?, TaxCode, UserName, Date, Amount, IPDetID#, IPDetExtraID#,
// BookingID!, IsExtraCharge
struct TAPBtchDtHistInsertValues {
    QString Desc, Reference, Batch, DRCR, JobNo, Acct, Source, StockPO, TaxCode, UserName;
    QDate Date;
    Money Amount;
    qint32 IPDetID = 0, IPDetExtraID = 0;
    QString BookingID;
    bool IsExtraCharge = false;
};
void APBtchDtHistInsertSQL(const TAPBtchDtHistInsertValues &v, sqlstatements::TSQLStatement &Statement);

// EFTDetails: Batch, VendID, Company, BankRef?, SmtPrt?, SmtRef?, BankAcct?,
// Posted#, Amount#
struct TEFTDetailsInsertValues {
    QString Batch, VendID, Company, BankRef, SmtPrt, SmtRef, BankAcct;
    QDate Posted;
    Money Amount;
};
void EFTDetailsInsertSQL(const TEFTDetailsInsertValues &v, sqlstatements::TSQLStatement &Statement);

// ItemAct: Item, ItemLoc#, TransCode, Desc (always, not cut here), Date, Qty,
// Cost, UserName, Batch, OldCost#, QtyChanged#
struct TItemActInsertValues {
    QString Item;
    qint32 ItemLoc = 0;
    QString TransCode, Desc;
    QDate Date;
    Money Qty, Cost;
    QString UserName, Batch;
    Money OldCost, QtyChanged;
};
void ItemActInsertSQL(const TItemActInsertValues &v, sqlstatements::TSQLStatement &Statement);

// ARPromptPay: [Desc]? (40), [Reference], [Acct], [TaxCode], [Debit], [Credit]
struct TARPromptPayInsertValues {
    QString Desc, Reference, Acct, TaxCode;
    Money Debit, Credit;
};
void ARPromptPayInsertSQL(const TARPromptPayInsertValues &v, sqlstatements::TSQLStatement &Statement);

// Commissn: SalesMan, ID, Number, DocType, PostDate#, LastPaid#, Amount,
// Cost, Commission, Bal, LastAmt, Paid
struct TCommissnInsertValues {
    QString SalesMan, ID, Number, DocType;
    QDate PostDate, LastPaid;
    Money Amount, Cost, Commission, Bal, LastAmt;
    bool Paid = false;
};
void CommissnInsertSQL(const TCommissnInsertValues &v, sqlstatements::TSQLStatement &Statement);

// Banking: ID, Reference, InvNo?, [Date], [Desc] (always, 40), Amt#, Batch,
// PayRef, [Type], Bal#, Entity?, Acc?, AccName?, ExpyDate?, PayMethod?,
// [Name]?, Receipt?, OEDT?
struct TBankingInsertValues {
    QString ID, Reference, InvNo;
    QDate Date;
    QString Desc;
    Money Amt;
    QString Batch, PayRef, Type;
    Money Bal;
    QString Entity, Acc, AccName, ExpyDate, PayMethod, Name, Receipt, OEDT;
};
void BankingInsertSQL(const TBankingInsertValues &v, sqlstatements::TSQLStatement &Statement);

// ChecksHist: ID?, Check?, Batch, CustID?, InvNumbers?, Date, Amount, Manual
struct TChecksHistInsertValues {
    QString ID, Check, Batch, CustID, InvNumbers;
    QDate Date;
    double Amount = 0;
    bool Manual = false;
};
void ChecksHistInsertSQL(const TChecksHistInsertValues &v, sqlstatements::TSQLStatement &Statement);

// ChecksHistInvs: Batch, InvSeq, PDToday
struct TChecksHistInvsInsertValues {
    QString Batch, InvSeq;
    double PDToday = 0;
};
void ChecksHistInvsInsertSQL(const TChecksHistInvsInsertValues &v, sqlstatements::TSQLStatement &Statement);

// EXECUTE PROCEDURE AddToItemCost(item, unit cost, unit buffer cost, date,
// quantity, location)
struct TAddToItemCostValues {
    QString Item;
    Money UnitCost, UnitBuff;
    QDate Date;
    Money Qty;
    qint32 ItemLoc = 0;
};
void AddToItemCostSQL(const TAddToItemCostValues &v, sqlstatements::TSQLStatement &Statement);

// BatchTTL (the header of an unposted batch): the columns of BatchTTLHIst.
using TBatchTTLInsertValues = TBatchTTLHistInsertValues;
void BatchTTLInsertSQL(const TBatchTTLInsertValues &v, sqlstatements::TSQLStatement &Statement);

// IPAdjust (one pending stock adjustment line): Batch, Item, TransCode,
// [Desc] (always, also when empty), Acct, UserName, Qty, [Date], ItemLoc#,
// StockKey#
struct TIPAdjustInsertValues {
    QString Batch, Item, TransCode, Desc, Acct, UserName;
    Money Qty;
    QDate Date;
    qint32 ItemLoc = 0, StockKey = 0;
};
void IPAdjustInsertSQL(const TIPAdjustInsertValues &v, sqlstatements::TSQLStatement &Statement);

// Item (a new item master row), every column in brackets: [Item], [Desc],
// [Taxable], [TaxableBuy], [Category], [Class], [Subclass], [UOFMSales],
// [Vendor], [Desc_A] to [Desc_E], [SortKey], [SortColour]; then ? each of
// [ItemMstr], [UOFMOrders], [RevAcct], [InvAcct], [CosAcct], [InvAcctS],
// [RevAcctS], [CosAcctS], [UPCCode], [ParentItem], [AliasName],
// [AliasLDesc], [AliasNo], [RealName], [RealLDesc], [RealNo], [SupplyRFNo],
// [SupplyLot], [LocalRefNo], [TypeCode1] to [TypeCode3], [ParentVend],
// [BinLocation], [Entity], [XLPriceLst], [Reminder_T]; [Type]; every price,
// cost and buffered cost, [Factor], [Min], [Max] (zero too); [CommRate]#,
// [XLDisCount]#; the flags [Debit], [PopUp], [PayComm], [UseXL],
// [Reminder], [CanAppro], [NoOrdering], [NoPriceBk].
struct TItemInsertValues {
    QString Item, ItemMstr, Desc, Taxable, TaxableBuy, Category, Class, Subclass, UOFMSales, UOFMOrders, Vendor;
    QString RevAcct, InvAcct, CosAcct, InvAcctS, RevAcctS, CosAcctS;
    QString Desc_A, Desc_B, Desc_C, Desc_D, Desc_E;
    QString UPCCode, ParentItem, AliasName, AliasLDesc, AliasNo, RealName, RealLDesc, RealNo, SupplyRFNo, SupplyLot,
        LocalRefNo, TypeCode1, TypeCode2, TypeCode3, ParentVend, SortKey, SortColour, BinLocation, Entity, XLPriceLst,
        Reminder_T;
    quint8 Type = 0, CommRate = 0;
    Money Factor, Cost, Price, Min, Max;
    Money Price_A, Price_B, Price_C, Price_D, Price_E;
    Money Cost_A, Cost_B, Cost_C, Cost_D, Cost_E;
    Money BuffCost_A, BuffCost_B, BuffCost_C, BuffCost_D, BuffCost_E, BuffCost;
    Money XLDisCount;
    bool Debit = false, PopUp = false, PayComm = false, UseXL = false, Reminder = false, CanAppro = false,
         NoOrdering = false, NoPriceBk = false;
};
void ItemInsertSQL(const TItemInsertValues &v, sqlstatements::TSQLStatement &Statement);

// ItemDet (an item's stock at one location): Item, BinLocation!, PONumber!,
// ItemLoc, Onhand#, Physical#, InQty#, OutQty#, AdjQty#, MTD_Issue#,
// MTD_Rcpts#, MTD_Adj#, YTD_Issue#, YTD_Rcpts#, YTD_Adj#, InDate#,
// OutDate#, AdjDate#
struct TItemDetInsertValues {
    QString Item, BinLocation, PONumber;
    qint32 ItemLoc = 0;
    Money Onhand, Physical, InQty, OutQty, AdjQty, MTD_Issue, MTD_Rcpts, MTD_Adj, YTD_Issue, YTD_Rcpts, YTD_Adj;
    QDate InDate, OutDate, AdjDate;
};
void ItemDetInsertSQL(const TItemDetInsertValues &v, sqlstatements::TSQLStatement &Statement);

} // namespace zarn::posting
