/*
 * Turns plain value structs into SQL statements for posting: journal batches, their history
 * tables, receivables, payables, banking, cheques, job cost and stock. Each function fills the
 * TSQLStatement its caller passes in and runs nothing itself. Apart from one stored procedure
 * call, they all collect columns in a Row and finish with into, which hands the result to the
 * statement. The choice of setter decides whether a column is written in every case or only when
 * its value passes a test; a column left out of an INSERT gets the table's default, or NULL if it
 * has none. No state is kept between calls.
 */
#include "zarn/posting/SQLHelpers.h"

#include "zarn/sqlstatements/InsertRow.h"

namespace zarn::posting {

using sqlstatements::TSQLStatement;

namespace {

using Row = sqlstatements::TInsertRow;

// Shortens s to at most n characters: with n = 40, a text of 45 keeps its first 40 and a text of
// 12 comes back unchanged. QString counts UTF-16 units, so a character outside the basic plane
// counts as two.
QString cut(const QString &s, int n)
{
    return s.left(n);
}

} // namespace

// The open-batch line. Unlike the history version in BatchDetHistInsertSQL, it writes the
// description even when blank and carries no Reversing or MiscCash flag, so a change to one column
// list does not reach the other.
void BatchDetInsertSQL(const TBatchDetInsertValues &v, TSQLStatement &Statement)
{
    // The Row is a temporary that lives only to the end of this statement, so into has to close
    // the same chain. The description is cut to 40 before it is handed over. The raw literals are
    // there so the column name itself carries double quotes, which Desc and Date need as SQL
    // keywords.
    Row("BatchDet")
        .text("Acct", v.Acct)
        .text("UserName", v.UserName)
        .textIfNotBlank("ID", v.ID)
        .textIfNotBlank("InvC", v.InvC)
        .text("Period", v.Period)
        .text("Batch", v.Batch)
        .text("Source", v.Source)
        .text(R"("Desc")", cut(v.Desc, 40))
        .date(R"("Date")", v.Date)
        .moneyIfNotZero("Debit", v.Debit)
        .moneyIfNotZero("Credit", v.Credit)
        .textIfNotBlank("TaxCode", v.TaxCode)
        .integerIfNotZero("IntID1", v.IntID1)
        .into(Statement);
}

void TaxSummaryInsertSQL(const TTaxSummaryInsertValues &v, TSQLStatement &Statement)
{
    // A named row is used because the tax columns depend on conditions that a single chain cannot
    // express. The setters change the row in place, so their results can be dropped between steps.
    Row row("TaxSummary");
    row.text("TaxCode", v.TaxCode).text("Batch", v.Batch).text("Period", v.Period);
    row.moneyIfNotZero("Debit", v.Debit).moneyIfNotZero("Credit", v.Credit);
    // The tax is written when either the base or the tax is non-zero, so a taxable amount with no
    // tax shows an explicit zero. Debit 100 with TaxDebit 0 writes TaxDebit as 0; Debit 0 with
    // TaxDebit 5 writes TaxDebit and leaves Debit out; both zero leaves both out.
    if (!v.Debit.isZero() || !v.TaxDebit.isZero())
        row.money("TaxDebit", v.TaxDebit);
    // The credit side follows the same rule on its own, so a row may carry tax columns for one
    // side only.
    if (!v.Credit.isZero() || !v.TaxCredit.isZero())
        row.money("TaxCredit", v.TaxCredit);
    row.into(Statement);
}

// A batch header, open (BatchTTL) or posted (BatchTTLHIst): the same columns.
static void batchHeaderRow(const char *table, const TBatchTTLHistInsertValues &v, TSQLStatement &Statement)
{
    // Any column added here reaches both tables, so both must have it. The description is not
    // shortened.
    Row(table)
        .text("Batch", v.Batch)
        .text("BatchType", v.BatchType)
        .text("Period", v.Period)
        .textIfNotBlank(R"("Desc")", v.Desc)
        .date(R"("Date")", v.Date)
        .moneyIfNotZero("Total", v.Total)
        .moneyIfNotZero("Debits", v.Debits)
        .moneyIfNotZero("Credits", v.Credits)
        .flag("Closing", v.Closing)
        .flag("PrnJrnl", v.PrnJrnl)
        .into(Statement);
}

void BatchTTLHistInsertSQL(const TBatchTTLHistInsertValues &v, TSQLStatement &Statement)
{
    batchHeaderRow("BatchTTLHIst", v, Statement);
}

// The description is cut first and tested for blank afterwards, so the test sees the shortened
// text, not the full one.
void BatchDetHistInsertSQL(const TBatchDetHistInsertValues &v, TSQLStatement &Statement)
{
    Row("BatchDetHist")
        .textIfNotBlank("ID", v.ID)
        .textIfNotBlank("InvC", v.InvC)
        .text("Period", v.Period)
        .text("Batch", v.Batch)
        .textIfNotBlank(R"("Desc")", cut(v.Desc, 40))
        .text("Acct", v.Acct)
        .text("Source", v.Source)
        .textIfNotBlank("TaxCode", v.TaxCode)
        .text("UserName", v.UserName)
        .date(R"("Date")", v.Date)
        .moneyIfNotZero("Debit", v.Debit)
        .moneyIfNotZero("Credit", v.Credit)
        .flag("Reversing", v.Reversing)
        .flag("MiscCash", v.MiscCash)
        .integerIfNotZero("IntID1", v.IntID1)
        .into(Statement);
}

// Bal and Amt are written even at zero, unlike in APBatchHistInsertSQL, where a zero amount leaves
// its column out. Due may be unset; Date has no such test and is expected to hold a value.
void ARBatchHistInsertSQL(const TARBatchHistInsertValues &v, TSQLStatement &Statement)
{
    Row("ARBatchHist")
        .text("Batch", v.Batch)
        .text("ID", v.ID)
        .text("Reference", v.Reference)
        .text("InvNo", v.InvNo)
        .textIfNotBlank("OEDT", v.OEDT)
        .text("Type", v.Type)
        .textIfNotBlank("Entity", v.Entity)
        .textIfNotBlank(R"("Desc")", v.Desc)
        .date(R"("Date")", v.Date)
        .money("Bal", v.Bal)
        .money("Amt", v.Amt)
        .dateIfSet("Due", v.Due)
        .into(Statement);
}

// Amount is a single column written at zero too, rather than a debit and credit pair. The
// description goes through at full length, so the caller must keep it within the column.
void ARBtchDtHistInsertSQL(const TARBtchDtHistInsertValues &v, TSQLStatement &Statement)
{
    Row("ARBtchDtHist")
        .textIfNotBlank(R"("Desc")", v.Desc)
        .text("Reference", v.Reference)
        .text("Batch", v.Batch)
        .text("Acct", v.Acct)
        .text("Source", v.Source)
        .textIfNotBlank("TaxCode", v.TaxCode)
        .text("UserName", v.UserName)
        .date(R"("Date")", v.Date)
        .money("Amount", v.Amount)
        .into(Statement);
}

// Amt is written at zero too, and only the description is optional.
void JCInsertSQL(const TJCInsertValues &v, TSQLStatement &Statement)
{
    Row("JC")
        .text("JobNo", v.JobNo)
        .text("CstCtr", v.CstCtr)
        .date(R"("Date")", v.Date)
        .textIfNotBlank(R"("Desc")", cut(v.Desc, 40))
        .text(R"("Type")", v.Type)
        .money("Amt", v.Amt)
        .into(Statement);
}

void APInvDetInsertSQL(const TAPInvDetInsertValues &v, TSQLStatement &Statement)
{
    Row("APInvDet").text("Ref", v.Ref).text("Acct", v.Acct).money("Amount", v.Amount).into(Statement);
}

// The four amounts are left out at zero, so a fully settled invoice with Bal 0 gets no Bal value
// from this statement, only what the table supplies.
void APBatchHistInsertSQL(const TAPBatchHistInsertValues &v, TSQLStatement &Statement)
{
    Row("APBatchHist")
        .text("ID", v.ID)
        .text("InvNo", v.InvNo)
        .text("Reference", v.Reference)
        .textIfNotBlank(R"("Desc")", v.Desc)
        .text(R"("Type")", v.Type)
        .text("Batch", v.Batch)
        .textIfNotBlank("Entity", v.Entity)
        .date(R"("Date")", v.Date)
        .dateIfSet("DueDate", v.DueDate)
        .moneyIfNotZero("Bal", v.Bal)
        .moneyIfNotZero("Amt", v.Amt)
        .moneyIfNotZero("Discount", v.Discount)
        .moneyIfNotZero("FullInv", v.FullInv)
        .flag("HasPO", v.HasPO)
        .into(Statement);
}

// The optional columns differ from the receivables counterpart: here TaxCode is written even when
// blank and Source is not, while ARBtchDtHistInsertSQL does the reverse. BookingID is tested with
// textIfNotEmpty, not the blank test used for the other optional texts.
void APBtchDtHistInsertSQL(const TAPBtchDtHistInsertValues &v, TSQLStatement &Statement)
{
    Row("APBTCHDTHIST")
        .textIfNotBlank(R"("Desc")", v.Desc)
        .text("Reference", v.Reference)
        .text("Batch", v.Batch)
        .textIfNotBlank("DRCR", v.DRCR)
        .textIfNotBlank("JobNo", v.JobNo)
        .text("Acct", v.Acct)
        .textIfNotBlank("Source", v.Source)
        .textIfNotBlank("StockPO", v.StockPO)
        .text("TaxCode", v.TaxCode)
        .text("UserName", v.UserName)
        .date(R"("Date")", v.Date)
        .money("Amount", v.Amount)
        .integerIfNotZero("IPDetID", v.IPDetID)
        .integerIfNotZero("IPDetExtraID", v.IPDetExtraID)
        .textIfNotEmpty("BookingID", v.BookingID)
        .flag("IsExtraCharge", v.IsExtraCharge)
        .into(Statement);
}

// Posted is written only when set, so a payment can be recorded before it has a posting date.
void EFTDetailsInsertSQL(const TEFTDetailsInsertValues &v, TSQLStatement &Statement)
{
    Row("EFTDetails")
        .text("Batch", v.Batch)
        .text("VendID", v.VendID)
        .text("Company", v.Company)
        .textIfNotBlank("BankRef", v.BankRef)
        .textIfNotBlank("SmtPrt", v.SmtPrt)
        .textIfNotBlank("SmtRef", v.SmtRef)
        .textIfNotBlank("BankAcct", v.BankAcct)
        .dateIfSet("Posted", v.Posted)
        .moneyIfNotZero("Amount", v.Amount)
        .into(Statement);
}

// Quantities go through the money setters just as costs do. Qty and Cost are written at zero,
// while OldCost and QtyChanged appear only when non-zero.
void ItemActInsertSQL(const TItemActInsertValues &v, TSQLStatement &Statement)
{
    Row("ItemAct")
        .text("Item", v.Item)
        .integerIfNotZero("ItemLoc", v.ItemLoc)
        .text("TransCode", v.TransCode)
        .text(R"("Desc")", v.Desc)
        .date(R"("Date")", v.Date)
        .money("Qty", v.Qty)
        .money("Cost", v.Cost)
        .text("UserName", v.UserName)
        .text("Batch", v.Batch)
        .moneyIfNotZero("OldCost", v.OldCost)
        .moneyIfNotZero("QtyChanged", v.QtyChanged)
        .into(Statement);
}

// Debit and Credit are both written, so a one-sided line still carries an explicit zero on the
// other side: a debit of 25 gives Debit 25 and Credit 0.
void ARPromptPayInsertSQL(const TARPromptPayInsertValues &v, TSQLStatement &Statement)
{
    Row("ARPromptPay")
        .textIfNotBlank("[Desc]", cut(v.Desc, 40))
        .text("[Reference]", v.Reference)
        .text("[Acct]", v.Acct)
        .text("[TaxCode]", v.TaxCode)
        .money("[Debit]", v.Debit)
        .money("[Credit]", v.Credit)
        .into(Statement);
}

// Both dates are optional, so a row may hold neither. All amounts are written at zero, which gives
// a commission not yet paid a definite LastAmt.
void CommissnInsertSQL(const TCommissnInsertValues &v, TSQLStatement &Statement)
{
    Row("Commissn")
        .text("SalesMan", v.SalesMan)
        .text("ID", v.ID)
        .text("Number", v.Number)
        .text("DocType", v.DocType)
        .dateIfSet("PostDate", v.PostDate)
        .dateIfSet("LastPaid", v.LastPaid)
        .money("Amount", v.Amount)
        .money("Cost", v.Cost)
        .money("Commission", v.Commission)
        .money("Bal", v.Bal)
        .money("LastAmt", v.LastAmt)
        .flag("Paid", v.Paid)
        .into(Statement);
}

// Desc is cut to 40 and written even if blank. ExpyDate goes in as text, not through a date
// setter, so its format is whatever the caller supplies.
void BankingInsertSQL(const TBankingInsertValues &v, TSQLStatement &Statement)
{
    Row("Banking")
        .text("ID", v.ID)
        .text("Reference", v.Reference)
        .textIfNotBlank("InvNo", v.InvNo)
        .date("[Date]", v.Date)
        .text("[Desc]", cut(v.Desc, 40))
        .moneyIfNotZero("Amt", v.Amt)
        .text("Batch", v.Batch)
        .text("PayRef", v.PayRef)
        .text("[Type]", v.Type)
        .moneyIfNotZero("Bal", v.Bal)
        .textIfNotBlank("Entity", v.Entity)
        .textIfNotBlank("Acc", v.Acc)
        .textIfNotBlank("AccName", v.AccName)
        .textIfNotBlank("ExpyDate", v.ExpyDate)
        .textIfNotBlank("PayMethod", v.PayMethod)
        .textIfNotBlank("[Name]", v.Name)
        .textIfNotBlank("Receipt", v.Receipt)
        .textIfNotBlank("OEDT", v.OEDT)
        .into(Statement);
}

void ChecksHistInsertSQL(const TChecksHistInsertValues &v, TSQLStatement &Statement)
{
    // Date stands without delimiters here, as the table has always been
    // written; CHECK is a keyword on both servers.
    Row("ChecksHist")
        .textIfNotBlank("ID", v.ID)
        .textIfNotBlank(R"("Check")", v.Check)
        .text("Batch", v.Batch)
        .textIfNotBlank("CustID", v.CustID)
        .textIfNotBlank("InvNumbers", v.InvNumbers)
        .date("Date", v.Date)
        .real("Amount", v.Amount)
        .flag("Manual", v.Manual)
        .into(Statement);
}

// PDToday uses real, as Amount does in ChecksHistInsertSQL, whereas amounts elsewhere here go
// through money.
void ChecksHistInvsInsertSQL(const TChecksHistInvsInsertValues &v, TSQLStatement &Statement)
{
    Row("ChecksHistInvs").text("Batch", v.Batch).text("InvSeq", v.InvSeq).real("PDToday", v.PDToday).into(Statement);
}

void AddToItemCostSQL(const TAddToItemCostValues &v, TSQLStatement &Statement)
{
    // This is a procedure call, not an insert, so Text and Params are assigned directly and
    // replace whatever the statement held.
    Statement.Text = QStringLiteral("EXECUTE PROCEDURE AddToItemCost(:Item, :UnitCost, :UnitBuff, :Date, :Qty, :ItemLoc)");
    // Each name must match a placeholder in the text above, without its colon. All six are bound,
    // zeros included, since the call lists every argument. fromValue stores a value in the variant
    // under its own type.
    Statement.Params = {{QStringLiteral("Item"), v.Item},
                        {QStringLiteral("UnitCost"), QVariant::fromValue(v.UnitCost)},
                        {QStringLiteral("UnitBuff"), QVariant::fromValue(v.UnitBuff)},
                        {QStringLiteral("Date"), v.Date},
                        {QStringLiteral("Qty"), QVariant::fromValue(v.Qty)},
                        {QStringLiteral("ItemLoc"), v.ItemLoc}};
}

// Works because the open header's values can be passed as TBatchTTLHistInsertValues; a field added
// to only one of the two must not break that.
void BatchTTLInsertSQL(const TBatchTTLInsertValues &v, TSQLStatement &Statement)
{
    batchHeaderRow("BatchTTL", v, Statement);
}

void IPAdjustInsertSQL(const TIPAdjustInsertValues &v, TSQLStatement &Statement)
{
    // Qt tells a null QString from an empty one, and only Desc gets the replacement here; the
    // other texts are passed on as they come.
    Row("IPAdjust")
        .text("Batch", v.Batch)
        .text("Item", v.Item)
        .text("TransCode", v.TransCode)
        // Never null: an empty description is written as an empty text.
        .text("[Desc]", v.Desc.isNull() ? QStringLiteral("") : v.Desc)
        .text("Acct", v.Acct)
        .text("UserName", v.UserName)
        .money("Qty", v.Qty)
        .date("[Date]", v.Date)
        .integerIfNotZero("ItemLoc", v.ItemLoc)
        .integerIfNotZero("StockKey", v.StockKey)
        .into(Statement);
}

void ItemInsertSQL(const TItemInsertValues &v, TSQLStatement &Statement)
{
    Row r("Item");
    // These texts are written even when blank. The first entry spells out std::pair so the
    // compiler can deduce the list's type; the rest convert to it, so every value in one list must
    // share a type. The pointers avoid copying and stay valid because v outlives the loop.
    for (const auto &[col, value] : {std::pair{"[Item]", &v.Item}, {"[Desc]", &v.Desc}, {"[Taxable]", &v.Taxable},
                                     {"[TaxableBuy]", &v.TaxableBuy}, {"[Category]", &v.Category}, {"[Class]", &v.Class},
                                     {"[Subclass]", &v.Subclass}, {"[UOFMSales]", &v.UOFMSales}, {"[Vendor]", &v.Vendor},
                                     {"[Desc_A]", &v.Desc_A}, {"[Desc_B]", &v.Desc_B}, {"[Desc_C]", &v.Desc_C},
                                     {"[Desc_D]", &v.Desc_D}, {"[Desc_E]", &v.Desc_E}, {"[SortKey]", &v.SortKey},
                                     {"[SortColour]", &v.SortColour}})
        r.text(col, *value);
    // These texts are left out when blank. Moving an entry between this list and the one above
    // changes what a blank value stores.
    for (const auto &[col, value] :
         {std::pair{"[ItemMstr]", &v.ItemMstr}, {"[UOFMOrders]", &v.UOFMOrders}, {"[RevAcct]", &v.RevAcct},
          {"[InvAcct]", &v.InvAcct}, {"[CosAcct]", &v.CosAcct}, {"[InvAcctS]", &v.InvAcctS}, {"[RevAcctS]", &v.RevAcctS},
          {"[CosAcctS]", &v.CosAcctS}, {"[UPCCode]", &v.UPCCode}, {"[ParentItem]", &v.ParentItem},
          {"[AliasName]", &v.AliasName}, {"[AliasLDesc]", &v.AliasLDesc}, {"[AliasNo]", &v.AliasNo},
          {"[RealName]", &v.RealName}, {"[RealLDesc]", &v.RealLDesc}, {"[RealNo]", &v.RealNo},
          {"[SupplyRFNo]", &v.SupplyRFNo}, {"[SupplyLot]", &v.SupplyLot}, {"[LocalRefNo]", &v.LocalRefNo},
          {"[TypeCode1]", &v.TypeCode1}, {"[TypeCode2]", &v.TypeCode2}, {"[TypeCode3]", &v.TypeCode3},
          {"[ParentVend]", &v.ParentVend}, {"[BinLocation]", &v.BinLocation}, {"[Entity]", &v.Entity},
          {"[XLPriceLst]", &v.XLPriceLst}, {"[Reminder_T]", &v.Reminder_T}})
        r.textIfNotBlank(col, *value);
    r.integer("[Type]", v.Type);
    // Every price and cost is written, zero too: a new item has them all.
    for (const auto &[col, value] :
         {std::pair{"[Factor]", &v.Factor}, {"[Cost]", &v.Cost}, {"[Price]", &v.Price}, {"[Min]", &v.Min},
          {"[Max]", &v.Max}, {"[Price_A]", &v.Price_A}, {"[Price_B]", &v.Price_B}, {"[Price_C]", &v.Price_C},
          {"[Price_D]", &v.Price_D}, {"[Price_E]", &v.Price_E}, {"[Cost_A]", &v.Cost_A}, {"[Cost_B]", &v.Cost_B},
          {"[Cost_C]", &v.Cost_C}, {"[Cost_D]", &v.Cost_D}, {"[Cost_E]", &v.Cost_E}, {"[BuffCost_A]", &v.BuffCost_A},
          {"[BuffCost_B]", &v.BuffCost_B}, {"[BuffCost_C]", &v.BuffCost_C}, {"[BuffCost_D]", &v.BuffCost_D},
          {"[BuffCost_E]", &v.BuffCost_E}, {"[BuffCost]", &v.BuffCost}})
        r.money(col, *value);
    // CommRate is handled as a whole number, not as money.
    r.integerIfNotZero("[CommRate]", v.CommRate).moneyIfNotZero("[XLDisCount]", v.XLDisCount);
    // Debit is a flag in this table, not an amount as in the posting tables. These pairs hold the
    // values themselves, so nothing is dereferenced.
    for (const auto &[col, value] : {std::pair{"[Debit]", v.Debit}, {"[PopUp]", v.PopUp}, {"[PayComm]", v.PayComm},
                                     {"[UseXL]", v.UseXL}, {"[Reminder]", v.Reminder}, {"[CanAppro]", v.CanAppro},
                                     {"[NoOrdering]", v.NoOrdering}, {"[NoPriceBk]", v.NoPriceBk}})
        r.flag(col, value);
    r.into(Statement);
}

void ItemDetInsertSQL(const TItemDetInsertValues &v, TSQLStatement &Statement)
{
    Row r("ItemDet");
    r.text("Item", v.Item).textIfNotEmpty("BinLocation", v.BinLocation).textIfNotEmpty("PONumber", v.PONumber);
    // The location is written even when it is 0, unlike in ItemActInsertSQL and IPAdjustInsertSQL,
    // which leave a zero ItemLoc out.
    r.integer("ItemLoc", v.ItemLoc);
    // Only quantities that are not zero are written. A row with Onhand 5 and nothing else set
    // names just Item, ItemLoc and Onhand.
    for (const auto &[col, value] :
         {std::pair{"Onhand", &v.Onhand}, {"Physical", &v.Physical}, {"InQty", &v.InQty}, {"OutQty", &v.OutQty},
          {"AdjQty", &v.AdjQty}, {"MTD_Issue", &v.MTD_Issue}, {"MTD_Rcpts", &v.MTD_Rcpts}, {"MTD_Adj", &v.MTD_Adj},
          {"YTD_Issue", &v.YTD_Issue}, {"YTD_Rcpts", &v.YTD_Rcpts}, {"YTD_Adj", &v.YTD_Adj}})
        r.moneyIfNotZero(col, *value);
    r.dateIfSet("InDate", v.InDate).dateIfSet("OutDate", v.OutDate).dateIfSet("AdjDate", v.AdjDate);
    r.into(Statement);
}

} // namespace zarn::posting
