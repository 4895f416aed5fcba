/*
 * Checks SQL builders by comparing the statements they produce and the rows those statements leave
 * behind. One table of cases pairs filled value structs with the expected table, column list and
 * bound values; a single loop builds each statement, compares it, runs it and reads the row back
 * column by column. Separate tests follow the posted batch register, the expiry of a supplier
 * discount and a procedure call. The tests that touch the database take their connection from one
 * fixture, and all of them share the constants and comparison helpers at the top.
 */
#include "zarn/sqlstatements/SQLBuilders.h"
#include "zarn/posting/SQLHelpers.h"
#include "zarn/posting/ExpiredDiscountSQL.h"
#include "zarn/sqlstatements/APInsertSQL.h"

#include "zarn/db/DataSet.h"
#include "zarn/db/Procedures.h"
#include "zarn/db/Query.h"
#include "zarn/db/StatementList.h"
#include "zarn/test/ShopDataset.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace zarn::posting {

using sqlstatements::APInsertSQL;
using sqlstatements::AddItemCutsInsertSQL;
using sqlstatements::OEDetInsertSQL;
using sqlstatements::OEInsertSQL;
using sqlstatements::RunSQLLines;
using sqlstatements::TAPInsertValues;
using sqlstatements::TItemCutInsertValues;
using sqlstatements::TOEDetInsertValues;
using sqlstatements::TOEInsertValues;
using sqlstatements::TSQLLine;
using sqlstatements::TSQLLines;
using sqlstatements::TSQLStatement;
namespace {

// 18 characters holding an apostrophe, a percent sign and double quotes. Text pasted into a
// statement instead of bound would show up through the apostrophe, and the readback proves that
// the marks survive storage.
const QString obrien = QStringLiteral("O'Brien 100% \"fit\"");
// Longer than the 40 characters most description columns keep here, so left(40) ends in "every o"
// and left(30) in "descriptio". A missing or wrong cut therefore changes the compared value.
const QString fifty = QStringLiteral("Fifty characters of description, every one kept..");
// Day and month are both 12 or less on purpose of the check: read with the two swapped, 4 March
// would still be a valid date, 3 April, and the comparison would catch it.
const QDate when(2026, 3, 4);

Money m(double v)
{
    return Money::fromDouble(v);
}

// One builder's statement: its table, the column list exactly as written and
// the values bound in column order.
struct Case {
    const char *name;
    // Runs the builder on its own copy of the values and returns the finished statement. Nothing
    // is built until the test loop calls it.
    std::function<TSQLStatement()> build;
    // Compared with the exact spelling and case in the statement text, so odd forms such as
    // BatchTTLHIst and APBTCHDTHIST must stay as they are.
    const char *table;
    // A bare pointer, not a copy: the text must outlive the Case. Literals do; a computed list has
    // to be kept in static storage, as the Item cases do. Names are separated by a comma and one
    // space, because the readback splits on exactly that.
    const char *columns;
    // One value per column, in the same order as the column list. The type held decides how
    // sameValue compares it, so an amount belongs here as Money or double, not as an int.
    QVariantList values;
};

// Binds a builder to a value struct and gives back a call without arguments. Both are captured by
// copy, which is why cases() can go on changing one struct between entries: the GL case built with
// Credit 125.5 keeps it although gl.Credit is reset right afterwards.
template <typename V, typename F>
std::function<TSQLStatement()> call(F builder, V values)
{
    return [builder, values] {
        TSQLStatement s;
        builder(values, s);
        return s;
    };
}

// Wraps the amount as Money inside a QVariant, which sends sameValue down its amount branch, where
// a NULL does not pass for 0.
QVariant money(double v)
{
    return QVariant::fromValue(m(v));
}

// Lists the cases in the order they run. Several entries reuse the struct before them and change a
// few fields, so a field set early carries into the later cases unless it is reset; moving or
// removing an assignment can alter more than one expectation.
QList<Case> cases()
{
    QList<Case> c;

    TGLInsertValues gl;
    gl.ID = QStringLiteral("  1001");
    gl.Acct = QStringLiteral("01-100-4000");
    gl.Batch = QStringLiteral("     701");
    gl.Desc = obrien;
    gl.Source = QStringLiteral("GL");
    gl.Period = QStringLiteral("2603");
    gl.UserName = QStringLiteral("ANNE");
    gl.Date = when;
    gl.Credit = m(125.5);
    gl.Ref = Money(90001);
    // Debit, InvC, TaxCode and IntID1 are unset and have no column, while Closing is written even
    // when false.
    c << Case{"GL credit only", call(GLInsertSQL, gl), "GL",
              R"(ID, Acct, Batch, "Desc", Source, Period, UserName, "Date", Credit, Ref, Closing)",
              {gl.ID, gl.Acct, gl.Batch, obrien, gl.Source, gl.Period, gl.UserName, when, money(125.5), money(90001), false}};
    // An empty ID drops its column; the cleared Credit does the same, leaving a row with neither
    // amount.
    gl.ID.clear();
    gl.Credit = Money();
    gl.Desc = fifty;
    gl.InvC = QStringLiteral("A");
    gl.TaxCode = QStringLiteral("X");
    gl.Closing = true;
    gl.IntID1 = -3;
    c << Case{"GL neither amount, description cut to 40", call(GLInsertSQL, gl), "GL",
              R"(Acct, InvC, Batch, "Desc", Source, Period, TaxCode, UserName, "Date", Ref, Closing, IntID1)",
              {gl.Acct, gl.InvC, gl.Batch, fifty.left(40), gl.Source, gl.Period, gl.TaxCode, gl.UserName, when,
               money(90001), true, -3}};
    gl.Desc = QStringLiteral("   ");
    // The builder has to test for nonzero, not for greater than zero: -2.25 is expected in Debit
    // with its sign, not moved to Credit as 2.25.
    gl.Debit = m(-2.25);
    c << Case{"GL blank description left out, negative debit written", call(GLInsertSQL, gl), "GL",
              R"(Acct, InvC, Batch, Source, Period, TaxCode, UserName, "Date", Debit, Ref, Closing, IntID1)",
              {gl.Acct, gl.InvC, gl.Batch, gl.Source, gl.Period, gl.TaxCode, gl.UserName, when, money(-2.25),
               money(90001), true, -3}};

    TBatchDetHistInsertValues bd;
    bd.InvC = QStringLiteral("D");
    bd.Period = QStringLiteral("2603");
    bd.Batch = QStringLiteral("     701");
    bd.Desc = fifty;
    bd.Acct = QStringLiteral("01-100-4000");
    bd.Source = QStringLiteral("GL");
    bd.UserName = QStringLiteral("ANNE");
    bd.Date = when;
    bd.Debit = m(10.1);
    bd.Reversing = true;
    // Credit is zero and gets no column, but both flags are listed, MiscCash as false.
    c << Case{"BatchDetHist", call(BatchDetHistInsertSQL, bd), "BatchDetHist",
              R"(InvC, Period, Batch, "Desc", Acct, Source, UserName, "Date", Debit, Reversing, MiscCash)",
              {bd.InvC, bd.Period, bd.Batch, fifty.left(40), bd.Acct, bd.Source, bd.UserName, when, money(10.1), true,
               false}};

    TItemActInsertValues ia;
    ia.Item = QStringLiteral("CARPET-01");
    ia.TransCode = QStringLiteral("I");
    ia.Desc = fifty;
    ia.Date = when;
    ia.Qty = m(-2.5);
    // Four decimals, the finest step sameValue tells apart, so a cost rounded to the cent would
    // fail.
    ia.Cost = m(12.3456);
    ia.UserName = QStringLiteral("ANNE");
    ia.Batch = QStringLiteral("     701");
    ia.QtyChanged = m(1.5);
    // Not cut to 40 by the builder; the column holds 30, as every write cuts.
    c << Case{"ItemAct", call(ItemActInsertSQL, ia), "ItemAct",
              R"(Item, TransCode, "Desc", "Date", Qty, Cost, UserName, Batch, QtyChanged)",
              {ia.Item, ia.TransCode, fifty.left(30), when, money(-2.5), money(12.3456), ia.UserName, ia.Batch, money(1.5)}};
    // A nonzero location adds its column directly after Item. Below, OldCost appears because it is
    // set and QtyChanged disappears because it is zero again.
    ia.ItemLoc = 2;
    ia.Desc = QStringLiteral("Invoice 42");
    ia.OldCost = m(3);
    ia.QtyChanged = Money();
    c << Case{"ItemAct at a location", call(ItemActInsertSQL, ia), "ItemAct",
              R"(Item, ItemLoc, TransCode, "Desc", "Date", Qty, Cost, UserName, Batch, OldCost)",
              {ia.Item, 2, ia.TransCode, ia.Desc, when, money(-2.5), money(12.3456), ia.UserName, ia.Batch, money(3)}};

    TARInsertValues ar;
    ar.Batch = QStringLiteral("     702");
    ar.ID = QStringLiteral("  1001");
    ar.Reference = QStringLiteral("  9001");
    ar.Type = QStringLiteral("CR");
    ar.Desc = obrien;
    ar.Date = when;
    ar.Amt = m(-40);
    ar.Bal = m(-40);
    // A single blank counts as no entity here, so the first AR case lists no Entity column; the
    // next case sets "01" and gets one.
    ar.Entity = QStringLiteral(" ");
    c << Case{"AR negative balance", call(ARInsertSQL, ar), "AR",
              R"(Batch, ID, Reference, "Type", "Desc", "Date", Amt, Bal)",
              {ar.Batch, ar.ID, ar.Reference, ar.Type, obrien, when, money(-40), money(-40)}};
    ar.Entity = QStringLiteral("01");
    ar.InvNo = QStringLiteral("      42");
    // A zero balance is left out although Amt is written, unlike ARBatchHist further down, where
    // both are written as 0.
    ar.Bal = Money();
    ar.OEDT = QStringLiteral("I");
    ar.Due = when.addDays(30);
    c << Case{"AR zero balance with due date", call(ARInsertSQL, ar), "AR",
              R"(Batch, Entity, ID, InvNo, Reference, "Type", "Desc", "Date", Amt, OEDT, Due)",
              {ar.Batch, ar.Entity, ar.ID, ar.InvNo, ar.Reference, ar.Type, obrien, when, money(-40), ar.OEDT,
               when.addDays(30)}};

    // The side written carries the tax it posted; the other side neither.
    TTaxSummaryInsertValues ts{QStringLiteral("X"), QStringLiteral("     701"), QStringLiteral("2603"), Money(), m(7),
                               Money(), m(0.91)};
    // The fields run Debit, Credit, TaxDebit, TaxCredit after the period, so 7 lands in Credit and
    // 0.91 in TaxCredit, and the two debit columns are absent.
    c << Case{"TaxSummary", call(TaxSummaryInsertSQL, ts), "TaxSummary", "TaxCode, Batch, Period, Credit, TaxCredit",
              {ts.TaxCode, ts.Batch, ts.Period, money(7), money(0.91)}};
    // A side that posted no tax says so with 0.
    TTaxSummaryInsertValues untaxed{QStringLiteral("Z"), QStringLiteral("     701"), QStringLiteral("2603"), m(5), Money(),
                                    Money(), Money()};
    c << Case{"TaxSummary untaxed", call(TaxSummaryInsertSQL, untaxed), "TaxSummary",
              "TaxCode, Batch, Period, Debit, TaxDebit", {untaxed.TaxCode, untaxed.Batch, untaxed.Period, money(5), money(0)}};

    TBatchTTLHistInsertValues bt;
    bt.Batch = QStringLiteral("     701");
    bt.BatchType = QStringLiteral("GL");
    bt.Period = QStringLiteral("2603");
    bt.Desc = obrien;
    bt.Date = when;
    bt.Total = m(125.5);
    bt.Debits = m(125.5);
    bt.Credits = m(-125.5);
    bt.PrnJrnl = true;
    // Credits keeps its negative sign, and both flags are written whether set or not.
    c << Case{"BatchTTLHIst", call(BatchTTLHistInsertSQL, bt), "BatchTTLHIst",
              R"(Batch, BatchType, Period, "Desc", "Date", Total, Debits, Credits, Closing, PrnJrnl)",
              {bt.Batch, bt.BatchType, bt.Period, obrien, when, money(125.5), money(125.5), money(-125.5), false, true}};

    TARBatchHistInsertValues ab;
    ab.Batch = QStringLiteral("     702");
    ab.ID = QStringLiteral("  1001");
    ab.Reference = QStringLiteral("  9001");
    ab.InvNo = QStringLiteral("      42");
    ab.Type = QStringLiteral("IN");
    ab.Date = when;
    // Bal and Amt were not set above, yet both columns are expected with 0. For this table a zero
    // amount is written rather than skipped.
    c << Case{"ARBatchHist", call(ARBatchHistInsertSQL, ab), "ARBatchHist",
              R"(Batch, ID, Reference, InvNo, Type, "Date", Bal, Amt)",
              {ab.Batch, ab.ID, ab.Reference, ab.InvNo, ab.Type, when, money(0), money(0)}};

    TARBtchDtHistInsertValues ad;
    ad.Desc = obrien;
    ad.Reference = QStringLiteral("  9001");
    ad.Batch = QStringLiteral("     702");
    ad.Acct = QStringLiteral("01-100-4000");
    ad.Source = QStringLiteral("AR");
    ad.TaxCode = QStringLiteral("X");
    ad.UserName = QStringLiteral("ANNE");
    ad.Date = when;
    ad.Amount = m(99.99);
    // The whole text of 18 characters is expected, with its quotes, in a column that is itself a
    // quoted word.
    c << Case{"ARBtchDtHist", call(ARBtchDtHistInsertSQL, ad), "ARBtchDtHist",
              R"("Desc", Reference, Batch, Acct, Source, TaxCode, UserName, "Date", Amount)",
              {obrien, ad.Reference, ad.Batch, ad.Acct, ad.Source, ad.TaxCode, ad.UserName, when, money(99.99)}};

    TAPInsertValues ap;
    ap.ID = QStringLiteral("   501");
    ap.InvNo = QStringLiteral("INV-7");
    ap.Reference = QStringLiteral("  8001");
    ap.InvSeq = QStringLiteral("  8001");
    ap.Desc = obrien;
    ap.Type = QStringLiteral("IN");
    ap.Batch = QStringLiteral("     703");
    ap.Check = QStringLiteral("   123");
    ap.Date = when;
    ap.DueDate = when.addDays(20);
    ap.Bal = m(50);
    ap.Amt = m(50);
    // Discount and FullInv are unset and still written as 0, whereas CustID and Entity, equally
    // unset, get no column.
    c << Case{"AP", call(APInsertSQL, ap), "AP",
              R"(ID, InvNo, Reference, InvSeq, "Desc", "Type", Batch, "Check", "Date", DueDate, Bal, Amt, Discount, FullInv)",
              {ap.ID, ap.InvNo, ap.Reference, ap.InvSeq, obrien, ap.Type, ap.Batch, ap.Check, when, when.addDays(20),
               money(50), money(50), money(0), money(0)}};

    // Filled by position, so the order of the struct's fields matters: job, cost centre, date,
    // description, type, amount.
    TJCInsertValues jc{QStringLiteral("    J1"), QStringLiteral("100"), when, fifty, QStringLiteral("IN"), m(12.5)};
    c << Case{"JC", call(JCInsertSQL, jc), "JC", R"(JobNo, CstCtr, "Date", "Desc", "Type", Amt)",
              {jc.JobNo, jc.CstCtr, when, fifty.left(40), jc.Type, money(12.5)}};

    // One cent below zero, the smallest amount in cents that could be lost to rounding or to a
    // check for positive values.
    TAPInvDetInsertValues id{QStringLiteral("  8001"), QStringLiteral("01-100-5000"), m(-0.01)};
    c << Case{"APInvDet", call(APInvDetInsertSQL, id), "APInvDet", "Ref, Acct, Amount", {id.Ref, id.Acct, money(-0.01)}};

    TAPBatchHistInsertValues ah;
    ah.ID = QStringLiteral("   501");
    ah.InvNo = QStringLiteral("INV-7");
    ah.Reference = QStringLiteral("  8001");
    ah.Type = QStringLiteral("IN");
    ah.Batch = QStringLiteral("     703");
    ah.Entity = QStringLiteral("01");
    ah.Date = when;
    ah.Amt = m(50);
    ah.HasPO = true;
    c << Case{"APBatchHist", call(APBatchHistInsertSQL, ah), "APBatchHist",
              R"(ID, InvNo, Reference, "Type", Batch, Entity, "Date", Amt, HasPO)",
              {ah.ID, ah.InvNo, ah.Reference, ah.Type, ah.Batch, ah.Entity, when, money(50), true}};

    TAPBtchDtHistInsertValues ahd;
    ahd.Reference = QStringLiteral("  8001");
    ahd.Batch = QStringLiteral("     703");
    ahd.Acct = QStringLiteral("01-100-5000");
    // A blank tax code is written for this table, in contrast to GL, where an empty one drops the
    // column. The blank BookingID is treated the same way.
    ahd.TaxCode = QStringLiteral(" ");
    ahd.UserName = QStringLiteral("ANNE");
    ahd.Date = when;
    ahd.Amount = m(50);
    ahd.IPDetID = 17;
    ahd.BookingID = QStringLiteral(" ");
    // IsExtraCharge was not set and is expected as false, so its column is part of the fixed list.
    c << Case{"APBTCHDTHIST", call(APBtchDtHistInsertSQL, ahd), "APBTCHDTHIST",
              R"(Reference, Batch, Acct, TaxCode, UserName, "Date", Amount, IPDetID, BookingID, IsExtraCharge)",
              {ahd.Reference, ahd.Batch, ahd.Acct, ahd.TaxCode, ahd.UserName, when, money(50), 17, ahd.BookingID, false}};

    TEFTDetailsInsertValues ef;
    ef.Batch = QStringLiteral("     704");
    ef.VendID = QStringLiteral("   501");
    ef.Company = obrien;
    ef.BankRef = QStringLiteral("REF1");
    ef.Amount = m(50);
    c << Case{"EFTDetails", call(EFTDetailsInsertSQL, ef), "EFTDetails", "Batch, VendID, Company, BankRef, Amount",
              {ef.Batch, ef.VendID, obrien, ef.BankRef, money(50)}};

    TARPromptPayInsertValues pp{fifty, QStringLiteral("  9001"), QStringLiteral("01-100-4100"), QStringLiteral("X"),
                                m(5), Money()};
    // This builder writes its names in square brackets, and the list is compared character by
    // character. Both sides are written, the unused Credit as 0.
    c << Case{"ARPromptPay", call(ARPromptPayInsertSQL, pp), "ARPromptPay",
              "[Desc], [Reference], [Acct], [TaxCode], [Debit], [Credit]",
              {fifty.left(40), pp.Reference, pp.Acct, pp.TaxCode, money(5), money(0)}};

    TCommissnInsertValues cm;
    cm.SalesMan = obrien;
    cm.ID = QStringLiteral("  1001");
    cm.Number = QStringLiteral("      42");
    cm.DocType = QStringLiteral("I");
    cm.PostDate = when;
    cm.Cost = m(80);
    // Only Cost carries an amount; the other money columns are expected as 0 and Paid as false,
    // not omitted.
    c << Case{"Commissn", call(CommissnInsertSQL, cm), "Commissn",
              "SalesMan, ID, Number, DocType, PostDate, Amount, Cost, Commission, Bal, LastAmt, Paid",
              {obrien, cm.ID, cm.Number, cm.DocType, when, money(0), money(80), money(0), money(0), money(0), false}};

    TBankingInsertValues bk;
    bk.ID = QStringLiteral("  1001");
    bk.Reference = QStringLiteral("  9001");
    bk.Date = when;
    bk.Desc = fifty;
    bk.Amt = m(105);
    bk.Batch = QStringLiteral("     705");
    bk.PayRef = QStringLiteral("  9002");
    bk.Type = QStringLiteral("PA");
    bk.ExpyDate = QStringLiteral("03/27");
    bk.Name = obrien;
    // The description is cut to 40 while the name is expected whole, and just the names given in
    // brackets are quoted.
    c << Case{"Banking", call(BankingInsertSQL, bk), "Banking",
              "ID, Reference, [Date], [Desc], Amt, Batch, PayRef, [Type], ExpyDate, [Name]",
              {bk.ID, bk.Reference, when, fifty.left(40), money(105), bk.Batch, bk.PayRef, bk.Type, bk.ExpyDate, obrien}};

    TChecksHistInsertValues ch;
    ch.ID = QStringLiteral("   501");
    ch.Check = QStringLiteral("   123");
    ch.Batch = QStringLiteral("     706");
    ch.InvNumbers = QStringLiteral("  8001  8002");
    ch.Date = when;
    // A plain double in this struct, not Money. sameValue converts both sides to Money before
    // comparing, so the check is the same as for other amounts.
    ch.Amount = 1234.5;
    ch.Manual = true;
    c << Case{"ChecksHist", call(ChecksHistInsertSQL, ch), "ChecksHist",
              R"(ID, "Check", Batch, InvNumbers, Date, Amount, Manual)",
              {ch.ID, ch.Check, ch.Batch, ch.InvNumbers, when, 1234.5, true}};

    TChecksHistInvsInsertValues ci{QStringLiteral("     706"), QStringLiteral("  8001"), 1234.5};
    c << Case{"ChecksHistInvs", call(ChecksHistInvsInsertSQL, ci), "ChecksHistInvs", "Batch, InvSeq, PDToday",
              {ci.Batch, ci.InvSeq, 1234.5}};

    // The three builders of order documents, as they stand.
    TOEDetInsertValues od;
    od.Number = QStringLiteral("   90042");
    od.Type = QStringLiteral("O");
    od.Item = QStringLiteral("CARPET-01");
    od.Desc = obrien;
    od.Taxable = QStringLiteral("S");
    od.Price = m(12.5);
    od.RecordNo = 1;
    // Fields left unset still have columns here: RRP and DspFactor as 0, DspUnitOfM as empty text,
    // OnSale as false. The null QString matches a stored NULL as well as an empty text, since both
    // convert to "".
    c << Case{"OEDet", call(OEDetInsertSQL, od), "OEDet",
              R"(Number, "Type", Item, "Desc", Taxable, Price, RecordNo, RRP, DspFactor, DspUnitOfM, OnSale)",
              {od.Number, od.Type, od.Item, obrien, od.Taxable, money(12.5), 1.0, money(0), 0.0, QString(), false}};

    TItemCutInsertValues cut;
    cut.Type = QStringLiteral("O");
    cut.Number = QStringLiteral("   90042");
    cut.Item = QStringLiteral("CARPET-01");
    cut.Vendor = QStringLiteral(" ");
    cut.Quantity = 2.5;
    cut.CutID = 9;
    cut.ParentRec = 1;
    // Quantity, CutID and ParentRec are expected as doubles, so they too are compared as amounts
    // and a NULL in their place fails.
    c << Case{"ItemCuts", call(AddItemCutsInsertSQL, cut), "ItemCuts",
              "[Type], [Number], [Item], [Vendor], [Quantity], [CutID], [ParentRec]",
              {cut.Type, cut.Number, cut.Item, cut.Vendor, 2.5, 9.0, 1.0}};

    TOEInsertValues oe;
    oe.Number = QStringLiteral("   90042");
    oe.Type = QStringLiteral("O");
    oe.ID = QStringLiteral("  1001");
    oe.SalesMan = obrien;
    oe.Terms = QStringLiteral("20th");
    oe.Date = when;
    // The full column list is written whatever is set: JobNo and CostCenter stay empty, the two
    // numbers are 0 and the flags are false.
    c << Case{"OE", call(OEInsertSQL, oe), "OE",
              R"(Number, "Type", JobNo, ID, SalesMan, CostCenter, Terms, DefPOAddr, "Date", Internal, Complete, Posted, Printed, Closed, StockTrans, OnAccount, TaxIncl, UseCostPlus, CostPlusType)",
              {oe.Number, oe.Type, QString(), oe.ID, obrien, QString(), oe.Terms, 0, when, false, false, false, false,
               false, false, false, false, false, 0}};
    // A batch header of blank description and no totals: the six columns
    // that are always written, nothing else.
    TBatchTTLInsertValues hdr;
    hdr.Batch = QStringLiteral("     703");
    hdr.BatchType = QStringLiteral("IP");
    hdr.Period = QStringLiteral("2603");
    hdr.Desc = QStringLiteral("   ");
    hdr.Date = when;
    c << Case{"BatchTTL blank and zero", call(BatchTTLInsertSQL, hdr), "BatchTTL",
              R"(Batch, BatchType, Period, "Date", Closing, PrnJrnl)", {hdr.Batch, hdr.BatchType, hdr.Period, when, false, false}};
    // Starts from the blank header and fills it, so the two cases show which columns depend on
    // content: Desc, Total, Debits and Credits.
    TBatchTTLInsertValues full = hdr;
    full.Batch = QStringLiteral("     704");
    full.Desc = obrien;
    full.Total = m(12.5);
    full.Debits = m(1000.25);
    full.Credits = m(-3);
    full.Closing = true;
    c << Case{"BatchTTL full", call(BatchTTLInsertSQL, full), "BatchTTL",
              R"(Batch, BatchType, Period, "Desc", "Date", Total, Debits, Credits, Closing, PrnJrnl)",
              {full.Batch, full.BatchType, full.Period, obrien, when, money(12.5), money(1000.25), money(-3), true, false}};

    // An adjustment line without location or cost layer leaves both out; an
    // empty description is still written.
    TIPAdjustInsertValues adj;
    adj.Batch = QStringLiteral("     703");
    adj.Item = QStringLiteral("     R-ASPEN-01");
    adj.TransCode = QStringLiteral("A");
    adj.Acct = QStringLiteral("01-100-5300");
    adj.UserName = QStringLiteral("ADMIN");
    adj.Qty = m(-2.5);
    adj.Date = when;
    c << Case{"IPAdjust at item level", call(IPAdjustInsertSQL, adj), "IPAdjust",
              "Batch, Item, TransCode, [Desc], Acct, UserName, Qty, [Date]",
              {adj.Batch, adj.Item, adj.TransCode, QString(), adj.Acct, adj.UserName, money(-2.5), when}};
    // Adds a location and a cost layer to the same line; their two columns come at the end, after
    // the date. The text has 18 characters, so the cut at 30 leaves it unchanged.
    TIPAdjustInsertValues at = adj;
    at.Desc = obrien;
    at.ItemLoc = 2;
    at.StockKey = 7;
    c << Case{"IPAdjust at a location and layer", call(IPAdjustInsertSQL, at), "IPAdjust",
              "Batch, Item, TransCode, [Desc], Acct, UserName, Qty, [Date], ItemLoc, StockKey",
              {at.Batch, at.Item, at.TransCode, obrien.left(30), at.Acct, at.UserName, money(-2.5), when, 2, 7}};



    // A new location row of an item: only the item and the location.
    TItemDetInsertValues bare;
    bare.Item = QStringLiteral("GRIPPER-LM");
    bare.ItemLoc = 7;
    c << Case{"ItemDet of item and location", call(ItemDetInsertSQL, bare), "ItemDet", "Item, ItemLoc", {bare.Item, 7}};
    TItemDetInsertValues det = bare;
    det.ItemLoc = 8;
    // A single blank is written as a bin, while the case before, with the bin unset, has no such
    // column.
    det.BinLocation = QStringLiteral(" ");
    det.Onhand = m(12.5);
    det.AdjQty = m(-2);
    det.InDate = when;
    c << Case{"ItemDet with stock", call(ItemDetInsertSQL, det), "ItemDet",
              "Item, BinLocation, ItemLoc, Onhand, AdjQty, InDate", {det.Item, det.BinLocation, 8, money(12.5), money(-2), when}};

    // A new item: every price and cost, zero too; blank optional texts and a
    // commission rate of 0 left out.
    TItemInsertValues item;
    item.Item = QStringLiteral("NEW-O'B-ITEM");
    item.Desc = obrien;
    item.Taxable = QStringLiteral("S");
    item.Class = QStringLiteral("CPT");
    item.UOFMSales = QStringLiteral("M2");
    // Two blanks count as empty, so no UOFMOrders column is expected in the list built below.
    item.UOFMOrders = QStringLiteral("  ");
    item.Vendor = QStringLiteral("  V001");
    item.RevAcct = QStringLiteral("01-100-4000");
    item.Type = 2;
    item.Factor = m(1);
    item.Price_A = m(49.95);
    item.Cost = m(21.1);
    item.UseXL = true;
    // Columns and values are appended in step, one value for each name. Their common index is what
    // lets the second Item case insert into both lists at one position.
    QStringList columns;
    QVariantList values;
    // The first element spells out std::pair so that the braces after it take the same type, a
    // name with a QString. The unset texts in this loop are still expected as columns, empty.
    for (const auto &[col, value] :
         {std::pair{"Item", item.Item}, {"Desc", item.Desc}, {"Taxable", item.Taxable}, {"TaxableBuy", QString()},
          {"Category", QString()}, {"Class", item.Class}, {"Subclass", QString()}, {"UOFMSales", item.UOFMSales},
          {"Vendor", item.Vendor}, {"Desc_A", QString()}, {"Desc_B", QString()}, {"Desc_C", QString()},
          {"Desc_D", QString()}, {"Desc_E", QString()}, {"SortKey", QString()}, {"SortColour", QString()},
          {"RevAcct", item.RevAcct}}) {
        columns << QStringLiteral("[%1]").arg(QLatin1String(col));
        values << value;
    }
    // Stands between the texts and the amounts because the column order is compared as well as the
    // set of names.
    columns << QStringLiteral("[Type]");
    values << 2;
    // Covers the prices and costs, zeros included. Three differ from zero: Factor 1, Cost 21.1 and
    // Price_A 49.95.
    for (const auto &[col, value] :
         {std::pair{"Factor", 1.0}, {"Cost", 21.1}, {"Price", 0.0}, {"Min", 0.0}, {"Max", 0.0}, {"Price_A", 49.95},
          {"Price_B", 0.0}, {"Price_C", 0.0}, {"Price_D", 0.0}, {"Price_E", 0.0}, {"Cost_A", 0.0}, {"Cost_B", 0.0},
          {"Cost_C", 0.0}, {"Cost_D", 0.0}, {"Cost_E", 0.0}, {"BuffCost_A", 0.0}, {"BuffCost_B", 0.0},
          {"BuffCost_C", 0.0}, {"BuffCost_D", 0.0}, {"BuffCost_E", 0.0}, {"BuffCost", 0.0}}) {
        columns << QStringLiteral("[%1]").arg(QLatin1String(col));
        values << money(value);
    }
    // The comparison yields true for UseXL, the one flag set on the item, and false for the other
    // seven.
    for (const char *flag : {"Debit", "PopUp", "PayComm", "UseXL", "Reminder", "CanAppro", "NoOrdering", "NoPriceBk"}) {
        columns << QStringLiteral("[%1]").arg(QLatin1String(flag));
        values << (QLatin1String(flag) == QLatin1String("UseXL"));
    }
    // Static because the Case keeps just the pointer. It is filled on the first call and then
    // reused, which holds as long as the list is built from constants.
    static const QByteArray itemColumns = columns.join(QStringLiteral(", ")).toLatin1();
    c << Case{"Item", call(ItemInsertSQL, item), "Item", itemColumns.constData(), values};
    item.Item = QStringLiteral("NEW-COMM-ITEM");
    item.CommRate = 12;
    item.XLDisCount = m(5);
    // Looked up before anything is inserted. With 17 texts, the type and 21 amounts, [BuffCost]
    // sits at index 38, so both new columns go in at 39.
    const int afterBuffCost = int(columns.indexOf(QStringLiteral("[BuffCost]"))) + 1;
    columns.insert(afterBuffCost, QStringLiteral("[XLDisCount]"));
    // Inserted second at the same index, it pushes [XLDisCount] one place on, giving BuffCost,
    // CommRate, XLDisCount. The values below go in by the same reverse order, 5 first and then 12.
    columns.insert(afterBuffCost, QStringLiteral("[CommRate]"));
    values.insert(afterBuffCost, money(5));
    values.insert(afterBuffCost, 12);
    // The item code is the first column, so index 0 holds it; the remaining values stay those of
    // the case before.
    values[0] = item.Item;
    static const QByteArray commColumns = columns.join(QStringLiteral(", ")).toLatin1();
    c << Case{"Item with a commission rate", call(ItemInsertSQL, item), "Item", commColumns.constData(), values};
    return c;
}

// Takes the column list out of an INSERT, with or without the conflict clause at its end. A text
// of any other shape comes back prefixed with "(no insert)", so the comparison fails and its
// message shows the statement.
QString columnsOf(const TSQLStatement &s)
{
    static const QRegularExpression re(QStringLiteral(R"(^INSERT INTO (\S+) \((.*)\) VALUES \((.*)\)( ON CONFLICT DO NOTHING)?$)"));
    const auto match = re.match(s.Text);
    return match.hasMatch() ? match.captured(2) : QStringLiteral("(no insert) ") + s.Text;
}

// Collects the parameters p0, p1 and so on, which relies on builders numbering them from 0 in
// column order. A gap in the numbering leaves an invalid QVariant in its place, so the later
// values keep their positions.
QVariantList boundOf(const TSQLStatement &s)
{
    QVariantList v;
    for (int i = 0; i < s.Params.size(); ++i)
        v << s.Params.value(QStringLiteral("p%1").arg(i));
    return v;
}

// Equal as the database keeps them: texts without trailing blanks, amounts
// to the ten-thousandth, dates as dates, flags as flags.
bool sameValue(const QVariant &expected, const QVariant &actual)
{
    // Brings either side to Money: a Money variant is unpacked, anything else, such as a number
    // read from the database, goes through double.
    const auto amount = [](const QVariant &v) {
        return v.userType() == qMetaTypeId<Money>() ? v.value<Money>() : Money::fromDouble(v.toDouble());
    };
    // The null test comes first because a NULL converts to 0.0 and would otherwise pass for an
    // expected amount of 0.
    if (expected.userType() == qMetaTypeId<Money>() || expected.typeId() == QMetaType::Double)
        return !actual.isNull() && amount(actual) == amount(expected);
    switch (expected.typeId()) {
    case QMetaType::QDate:
        // The second attempt parses the first ten characters as an ISO date, which covers a text
        // that carries a time after the day.
        return actual.toDate() == expected.toDate()
               || QDate::fromString(actual.toString().left(10), Qt::ISODate) == expected.toDate();
    case QMetaType::Bool:
        return actual.toBool() == expected.toBool();
    case QMetaType::Int:
        return actual.toInt() == expected.toInt();
    default: {
        // Trailing blanks alone are dropped. Leading ones count, since keys such as "     701" are
        // padded on the left and must come back that way.
        static const QRegularExpression trailing(QStringLiteral(" +$"));
        return actual.toString().remove(trailing) == expected.toString().remove(trailing);
    }
    }
}

// Makes a readable line for failure messages, with amounts at four decimals so that a difference
// sameValue reports can also be seen.
QString show(const QVariantList &values)
{
    QStringList s;
    for (const QVariant &v : values)
        s << (v.userType() == qMetaTypeId<Money>() ? v.value<Money>().toString(4) : v.toString());
    return s.join(QStringLiteral(" | "));
}

// Googletest makes a new fixture object for each test, so each gets its own dataset object and
// connection. The connection is declared after the dataset and is therefore released before it.
class LedgerRows : public ::testing::Test {
protected:
    void SetUp() override { con = ds.connect(); }
    zarn::test::ShopDataset ds;
    db::ConnectionPtr con;
};

// Takes each case through two checks: the statement alone, then the stored row. The expectations
// inside the loop are nonfatal, so one bad column does not hide the others, and the trace names
// the case.
TEST_F(LedgerRows, EachBuilderWritesItsColumnsInOrderWithEveryValueBoundAndTheRowReadsBack)
{
    // Built and run while dates read day-first and numbers take a decimal
    // comma: nothing of either may reach the stored row.
    struct DayFirstDecimalComma {
        DayFirstDecimalComma()
        {
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            db::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        }
        // Restores both process-wide settings when the test ends, also if a builder or the
        // database throws, so that tests run later do not inherit them.
        ~DayFirstDecimalComma()
        {
            QLocale::setDefault(locale);
            db::setShortDateFormat(format);
        }
        // Members are initialized before the constructor body runs, so these two hold the settings
        // from before the change. Saving them inside the body after the change would restore the
        // wrong ones.
        const QLocale locale;
        const QString format = db::shortDateFormat();
    } dayFirst;

    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        const TSQLStatement s = c.build();
        EXPECT_TRUE(s.Text.startsWith(QStringLiteral("INSERT INTO %1 (").arg(QLatin1String(c.table)))) << s.Text.toStdString();
        EXPECT_EQ(columnsOf(s), QLatin1String(c.columns));
        const QVariantList bound = boundOf(s);
        EXPECT_EQ(bound.size(), c.values.size()) << show(bound).toStdString();
        EXPECT_FALSE(s.Text.contains(QLatin1Char('\''))) << s.Text.toStdString(); // no literal values
        // The size mismatch above does not stop the test, so the loop runs to the shorter length
        // and does not index past either list.
        for (int i = 0; i < qMin(bound.size(), c.values.size()); ++i)
            EXPECT_TRUE(sameValue(c.values[i], bound[i])) << i << ": " << show({c.values[i]}).toStdString() << " / "
                                                          << show({bound[i]}).toStdString();

        TSQLLines lines;
        lines.AddSQL(s);
        RunSQLLines(lines, *con);
        // Takes the highest zrecno as the row just written, so no other insert into this table may
        // come between the run and this read.
        const QVariant rec = con->scalar(QStringLiteral("SELECT MAX(zrecno) FROM %1").arg(QLatin1String(c.table)));
        const QStringList columns = QString::fromLatin1(c.columns).split(QStringLiteral(", "));
        for (int i = 0; i < qMin(columns.size(), c.values.size()); ++i) {
            // The column name goes into the text as the builder wrote it, quotes or brackets
            // included, because identifiers cannot be bound; the record number can and is.
            const QVariant stored = con->scalar(
                QStringLiteral("SELECT %1 FROM %2 WHERE zrecno = :r").arg(columns[i], QLatin1String(c.table)),
                {{QStringLiteral("r"), rec}});
            EXPECT_TRUE(sameValue(c.values[i], stored)) << columns[i].toStdString() << ": stored "
                                                        << stored.toString().toStdString();
        }
    }
    // The description of blanks only was left out of its GL row.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE Batch = :b AND IntID1 = -3 AND Debit < 0 AND [Desc] IS NULL"),
                          {{QStringLiteral("b"), QStringLiteral("     701")}})
                  .toInt(),
              1);
}

// Follows one batch through four situations: no record yet, a record already there, a record that
// appears between building and running, and a second batch with other optional fields.
TEST_F(LedgerRows, ThePostedBatchRegisterGetsOneRowHoweverOftenTheBatchIsBuilt)
{
    TPstdGLBatchInsertValues v{QStringLiteral("     801"), QStringLiteral("   "), QStringLiteral("GL"),
                               QStringLiteral("2603"), Money()};
    TSQLLines lines;
    PstdGLBatchInsertSQL(lines, *con, v);
    ASSERT_EQ(lines.Count(), 1);
    const TSQLLine &line = lines.Line(0);
    EXPECT_EQ(line.Kind(), TSQLLine::Statement);
    // Built from a read before the unit: a record another program wrote
    // meanwhile is no failure.
    EXPECT_TRUE(line.NoCheck());
    // A description of blanks is content here; Total 0 is left out.
    EXPECT_EQ(columnsOf({line.Text(), line.Params()}), QStringLiteral("Batch, [Desc], Source, Period"));
    RunSQLLines(lines, *con);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PstdGLBatch WHERE Batch = :b AND [Desc] IS NOT NULL"),
                          {{QStringLiteral("b"), v.Batch}})
                  .toInt(),
              1);

    TSQLLines again;
    // The builder reads the table through the connection. The record for batch 801 now exists, so
    // it adds no line at all.
    PstdGLBatchInsertSQL(again, *con, v);
    EXPECT_EQ(again.Count(), 0);
    // Built before another program wrote the record, it runs and adds none.
    TSQLLines before;
    TPstdGLBatchInsertValues meanwhile = v;
    meanwhile.Batch = QStringLiteral("     803");
    // Built while batch 803 has no record, so one line is added. The plain insert below then plays
    // the other program, and running the older line must neither fail nor add a second row.
    PstdGLBatchInsertSQL(before, *con, meanwhile);
    ASSERT_EQ(before.Count(), 1);
    con->execute(QStringLiteral("INSERT INTO PstdGLBatch (Batch) VALUES (:b)"), {{QStringLiteral("b"), meanwhile.Batch}});
    RunSQLLines(before, *con);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PstdGLBatch WHERE Batch = :b"), {{QStringLiteral("b"), meanwhile.Batch}})
                  .toInt(),
              1);
    // Returns to batch 801, which still has its single row after the second build.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM PstdGLBatch WHERE Batch = :b"), {{QStringLiteral("b"), v.Batch}})
                  .toInt(),
              1);

    v.Batch = QStringLiteral("     802");
    // Twice 18 is 36 characters, one more than the column keeps, so just the closing quotation
    // mark is lost.
    v.Desc = obrien + obrien; // cut to 35
    v.Source.clear();
    // A negative total is written, where the zero total of the first batch left its column out.
    // The cleared Source drops its column too.
    v.Total = m(-12.5);
    TSQLLines other;
    PstdGLBatchInsertSQL(other, *con, v);
    ASSERT_EQ(other.Count(), 1);
    EXPECT_EQ(columnsOf({other.Line(0).Text(), other.Line(0).Params()}), QStringLiteral("Batch, [Desc], Period, Total"));
    RunSQLLines(other, *con);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT [Desc] FROM PstdGLBatch WHERE Batch = :b"), {{QStringLiteral("b"), v.Batch}})
                  .toString(),
              (obrien + obrien).left(35));
    EXPECT_EQ(Money::fromDouble(con->scalar(QStringLiteral("SELECT Total FROM PstdGLBatch WHERE Batch = :b"),
                                            {{QStringLiteral("b"), v.Batch}})
                                    .toDouble()),
              m(-12.5));
}

// The rows a query answers, one line each, cells joined by "|": per column
// its kind in `kinds` (t text, trailing blanks dropped; m an amount to the
// cent; d a day), NULL as "NULL".
QStringList rowsOf(const db::ConnectionPtr &con, const QString &sql, const db::Params &params, const char *kinds)
{
    db::Query q(con, sql);
    // Parameters are set before the query is opened, since opening is what runs it.
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QStringList out;
    for (; !q.eof(); q.next()) {
        QStringList cells;
        // The length of `kinds` decides how many columns are read, so it needs one letter for each
        // selected column.
        for (int i = 0; kinds[i]; ++i) {
            const db::Field &f = *q.fields().at(size_t(i));
            const QVariant v = f.value();
            // Tested ahead of the conversions so that a missing amount shows as NULL and is not
            // mistaken for 0.00.
            if (v.isNull())
                cells << QStringLiteral("NULL");
            else if (kinds[i] == 'm')
                cells << f.asMoney().toString(2);
            else if (kinds[i] == 'd')
                cells << f.asDate().toString(Qt::ISODate);
            else
                cells << v.toString().remove(QRegularExpression(QStringLiteral(" +$")));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// For each case, stores an invoice of 100.00 with 90.00 open and its discount lines, expires the
// discount, and checks the GL rows, the invoice, the added DR row and the removed discount lines.
// Then it tries the same expiry again and expects it to change nothing.
TEST_F(LedgerRows, AnExpiredDiscountWritesItsGLRowsRaisesTheInvoiceAndAddsItsDRRowOnce)
{
    const QDate today(2026, 3, 20);
    const struct {
        const char *what;
        const char *id, *custID, *reference;
        std::vector<TExpiredDiscountLine> lines;
        // In the supplier case the lines marked D or d carry the party and the "Expird Disc"
        // prefix, and those marked C or c carry neither. The line of -1 marked d becomes a credit
        // of 1.00, not a negative debit.
        QStringList gl;   // ID|ACCT|DEBIT|CREDIT|DESC|TAXCODE, by reference
        // The open 90.00 plus the D lines: 8.70 - 1.00 = 7.70 gives 97.70 for the supplier, and
        // 5.00 gives 95.00 for the customer. The C lines, 7.91 + 0.79 = 8.70, do not enter into
        // it.
        const char *bal;  // the invoice's BAL after
        // Carries the same 7.70 or 5.00 as its amount, with a zero balance and the invoice's date,
        // not today's. "Expired Discount for " takes 21 characters, leaving 19 of the invoice's
        // text before the cut at 40.
        const char *dr;   // the DR row
    } cases[] = {
        {"a supplier's invoice",
         "V1",
         "",
         "EX0001",
         {{m(8.7), QStringLiteral("Disc"), QStringLiteral("01-01-2000"), QStringLiteral("D"), QStringLiteral("G")},
          {m(7.91), QStringLiteral("Disc net"), QStringLiteral("01-01-5000"), QStringLiteral("C"), QString()},
          {m(0.79), QStringLiteral("Disc tax"), QStringLiteral("01-01-2100"), QStringLiteral("c"), QStringLiteral("G")},
          {m(-1), QStringLiteral("Back"), QStringLiteral("01-01-2000"), QStringLiteral("d"), QString()}},
         {QStringLiteral("V1|01-01-2000|8.70|NULL|Expird Disc Disc|G"),
          QStringLiteral("NULL|01-01-5000|NULL|7.91|Disc net|NULL"),
          QStringLiteral("NULL|01-01-2100|NULL|0.79|Disc tax|G"),
          QStringLiteral("V1|01-01-2000|NULL|1.00|Expird Disc Back|NULL")},
         "97.70",
         "V1|NULL|INV-1|2026-02-01|Expired Discount for Carpet for the fron|7.70|0.00|0.00|0.00|NULL|E1|      38"},
        {"a refund owed to a customer",
         "",
         "C1",
         "EX0002",
         {{m(5), QStringLiteral("Disc"), QStringLiteral("01-01-2000"), QStringLiteral("D"), QString()}},
         {QStringLiteral("C1|01-01-2000|5.00|NULL|Expird Disc Disc|NULL")},
         "95.00",
         "NULL|C1|INV-1|2026-02-01|Expired Discount for Carpet for the fron|5.00|0.00|0.00|0.00|NULL|E1|      38"},
    };
    const QString batch = QStringLiteral("      38");
    // Runs on across both cases and both attempts, so no GL reference is used twice and a range of
    // references picks out the rows of one unit.
    double ref = 70001;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TAPInsertValues inv;
        inv.ID = QLatin1String(c.id);
        inv.CustID = QLatin1String(c.custID);
        inv.Reference = QLatin1String(c.reference);
        inv.InvNo = QStringLiteral("INV-1");
        inv.InvSeq = QLatin1String(c.reference);
        inv.Desc = QStringLiteral("Carpet for the front hall and stairs");
        inv.Type = QStringLiteral("IN");
        inv.Batch = batch;
        inv.Entity = QStringLiteral("E1");
        inv.Date = QDate(2026, 2, 1);
        inv.DueDate = QDate(2026, 3, 1);
        inv.Amt = m(100);
        inv.Bal = m(90);
        inv.Discount = m(10);
        TSQLStatement s;
        APInsertSQL(inv, s);
        TSQLLines setup;
        // The invoice and its APPromptPay lines go into one list, which must have run before the
        // expiry is built, because that builder is given the connection to read from.
        setup.AddSQL(s);
        for (const TExpiredDiscountLine &l : c.lines)
            setup.AddSQL(QStringLiteral("INSERT INTO APPromptPay (REFERENCE, AMOUNT, \"DESC\", ACCT, DRCR, TAXCODE) "
                                        "VALUES (:R, :A, :D, :C, :K, :T)"),
                         {{QStringLiteral("R"), inv.Reference},
                          {QStringLiteral("A"), QVariant::fromValue(l.Amount)},
                          {QStringLiteral("D"), l.Desc},
                          {QStringLiteral("C"), l.Acct},
                          {QStringLiteral("K"), l.DRCR},
                          {QStringLiteral("T"), l.TaxCode}});
        RunSQLLines(setup, *con);

        TExpiredDiscountValues v;
        v.Reference = inv.Reference;
        v.ID = inv.ID;
        v.CustID = inv.CustID;
        v.InvNo = inv.InvNo;
        v.Batch = inv.Batch;
        v.Entity = inv.Entity;
        v.Desc = inv.Desc;
        v.Date = inv.Date;
        v.Today = today;
        v.Period = QStringLiteral("2603");
        // Longer than the column keeps: the GL rows are expected with the ten characters
        // "ANNE-MARIE".
        v.UserName = QStringLiteral("ANNE-MARIE-LONGNAME");
        v.Lines = c.lines;
        // Gives each line its own reference. The supplier's four lines get 70001 to 70004 and
        // leave ref at 70005, the exclusive upper bound of the queries below.
        for (size_t i = 0; i < c.lines.size(); ++i)
            v.Refs.push_back(Money::fromDouble(ref++));
        TSQLLines lines;
        AddExpiredDiscountSQL(lines, *con, v);
        // "Expir" matches both spellings used in the descriptions, and "01-01-" matches the
        // accounts, so either one pasted into a statement's text is caught.
        for (int i = 0; i < lines.Count(); ++i)
            EXPECT_FALSE(lines.Line(i).Text().contains(QStringLiteral("Expir")) ||
                         lines.Line(i).Text().contains(QStringLiteral("01-01-")))
                << "bound, not written: " << lines.Line(i).Text().toStdString();
        RunSQLLines(lines, *con);

        EXPECT_EQ(rowsOf(con,
                         QStringLiteral("SELECT ID, ACCT, DEBIT, CREDIT, \"DESC\", TAXCODE FROM GL WHERE REF >= :F "
                                        "AND REF < :L ORDER BY REF"),
                         {{QStringLiteral("F"), v.Refs.front().toDouble()}, {QStringLiteral("L"), ref}}, "ttmmtt"),
                  c.gl);
        // Every GL row of the invoice's batch, source, period, day and user,
        // none a closing row.
        const db::Params written{{QStringLiteral("F"), v.Refs.front().toDouble()}, {QStringLiteral("L"), ref}};
        EXPECT_EQ(rowsOf(con,
                         QStringLiteral("SELECT DISTINCT INVC, BATCH, SOURCE, PERIOD, \"DATE\", USERNAME FROM GL "
                                        "WHERE REF >= :F AND REF < :L"),
                         written, "ttttdt"),
                  QStringList{QStringLiteral("INV-1|      38|AP|2603|2026-03-20|ANNE-MARIE")});
        db::Params closing = written;
        closing.insert(QStringLiteral("C"), false);
        // Counting rows whose flag equals false also catches a flag left NULL, since NULL does not
        // match. The count must reach the number of GL rows expected.
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GL WHERE REF >= :F AND REF < :L AND CLOSING = :C"),
                              closing)
                      .toInt(),
                  int(c.gl.size()));
        // The invoice's discount must drop to 0.00 in the same unit that raises its balance.
        EXPECT_EQ(rowsOf(con, QStringLiteral("SELECT BAL, DISCOUNT FROM AP WHERE REFERENCE = :R AND \"TYPE\" = 'IN'"),
                         {{QStringLiteral("R"), inv.Reference}}, "mm"),
                  QStringList{QLatin1String(c.bal) + QStringLiteral("|0.00")});
        EXPECT_EQ(rowsOf(con,
                         QStringLiteral("SELECT ID, CustID, INVNO, \"DATE\", \"DESC\", AMT, BAL, DISCOUNT, FullInv, "
                                        "INVSEQ, ENTITY, BATCH FROM AP WHERE REFERENCE = :R AND \"TYPE\" = 'DR'"),
                         {{QStringLiteral("R"), inv.Reference}}, "tttdtmmmmttt"),
                  QStringList{QLatin1String(c.dr)});
        // The discount lines stored during setup are used up by the expiry; none may remain for
        // this invoice.
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM APPromptPay WHERE REFERENCE = :R"),
                              {{QStringLiteral("R"), inv.Reference}})
                      .toInt(),
                  0);

        // Expired once: a second unit for it (another program's, say) fails
        // on the invoice and leaves every row as it was.
        const int glRows = con->scalar(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt();
        // Repeats the same expiry with unused references, so its failure cannot come from a GL
        // reference that is already taken.
        TExpiredDiscountValues again = v;
        again.Refs.clear();
        for (size_t i = 0; i < c.lines.size(); ++i)
            again.Refs.push_back(Money::fromDouble(ref++));
        TSQLLines twice;
        AddExpiredDiscountSQL(twice, *con, again);
        // Building the second unit goes through; running it is what throws. The counts that follow
        // show that its GL rows were not kept either, so the list takes effect as a whole or not
        // at all.
        EXPECT_THROW(RunSQLLines(twice, *con), db::StatementListError);
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt(), glRows);
        // Two rows, the invoice and the one DR row from the first run.
        EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM AP WHERE REFERENCE = :R"),
                              {{QStringLiteral("R"), inv.Reference}})
                      .toInt(),
                  2);
    }
}

// The builder reads on a connection; the refusal comes before any reading.
using ExpiredDiscount = LedgerRows;

// One line and no entry in Refs. The builder has to throw before it adds anything, so that a
// caller does not run a half-built list.
TEST_F(ExpiredDiscount, ALineWithoutItsGLReferenceIsRefusedBeforeAnythingIsBuilt)
{
    TExpiredDiscountValues v;
    v.Reference = QStringLiteral("EX0003");
    v.Lines = {{m(1), QStringLiteral("Disc"), QStringLiteral("01-01-2000"), QStringLiteral("D"), QString()}};
    TSQLLines lines;
    EXPECT_THROW(AddExpiredDiscountSQL(lines, *con, v), std::invalid_argument);
    EXPECT_EQ(lines.Count(), 0);
}

// Needs no database: the call is parsed back into its name and arguments, and each argument must
// be a placeholder whose bound value matches the struct field at that position.
TEST(AddToItemCost, TheProcedureCallBindsItsSixArgumentsInOrder)
{
    const TAddToItemCostValues v{QStringLiteral("O'Brien-1"), m(12.5), m(13.75), when, m(2.5), 3};
    TSQLStatement s;
    AddToItemCostSQL(v, s);
    QString name;
    QStringList args;
    // Asserted because name and args mean nothing if the text is not a procedure call; the size
    // check below guards the indexing in the same way.
    ASSERT_TRUE(db::parseProcedureCall(s.Text, name, args));
    EXPECT_EQ(name, QStringLiteral("AddToItemCost"));
    ASSERT_EQ(args.size(), 6);
    const QVariantList expected{v.Item, money(12.5), money(13.75), when, money(2.5), 3};
    for (int i = 0; i < 6; ++i) {
        // Must hold before the first character is dropped to get the parameter's name. A name that
        // was not bound gives an invalid QVariant, which fails the comparison with the value
        // expected there.
        ASSERT_TRUE(args[i].startsWith(QLatin1Char(':'))) << args[i].toStdString();
        EXPECT_TRUE(sameValue(expected[i], s.Params.value(args[i].mid(1)))) << i;
    }
}

} // namespace
} // namespace zarn::posting
