// The data-access module's reads over payments, receivables, payables,
// order and purchase-order lines, extra charges and the small look-up
// tables, on the demo shop on both backends.

#include "DataAccessFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/db/Transaction.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <gtest/gtest.h>

namespace zarn::posting {

using sqlstatements::TSQLLines;
namespace {

// Gives a key the leading spaces it is stored with: pad("Z01", 6) is three spaces and Z01, the
// same text as the literals written out in the seed rows. A key of the wrong width would not match
// those rows.
QString pad(const char *key, int width)
{
    return RightJustify(QLatin1String(key), width);
}

// ---- payments and receivables ------------------------------------------------------------

class Payments : public DataAccess {
protected:
    // Every detail row is for invoice 9001, so the tests tell payments apart by customer, document
    // letter and amount alone. Customer Z01 holds P90001 and P90002, and Z02 holds P90003.
    void SetUp() override
    {
        DataAccess::SetUp();
        // The payments carry no period themselves. It sits on their batch, so the period test has
        // to go from payment to batch to reach 2612.
        exec(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD) VALUES ('   B9001', 'AR', '2612')"));
        for (const auto &[ref, id] : {std::pair{"P90001", "   Z01"}, std::pair{"P90002", "   Z01"}, std::pair{"P90003", "   Z02"}})
            exec(QStringLiteral("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID) VALUES ('   B9001', :R, :I)"),
                 {{QStringLiteral("R"), QLatin1String(ref)}, {QStringLiteral("I"), QLatin1String(id)}});
        struct Line {
            const char *ref, *oedt;
            double paid, discount;
        };
        // Raised before each use, so the four detail rows get ListOrder 1 to 4 in the order they
        // are written below.
        int order = 0;
        for (const Line &l : {Line{"P90001", "I", 100, 2.5}, Line{"P90002", "I", 50, 0}, Line{"P90003", "I", 30, 1},
                              Line{"P90002", "C", 7, 0}})
            exec(QStringLiteral("INSERT INTO PAYDET (PAYREF, INVNO, OEDT, PDTODAY, DISCOUNT, ListOrder) "
                                "VALUES (:R, '    9001', :T, :P, :D, :O)"),
                 {{QStringLiteral("R"), QLatin1String(l.ref)}, {QStringLiteral("T"), QLatin1String(l.oedt)},
                  {QStringLiteral("P"), l.paid}, {QStringLiteral("D"), l.discount}, {QStringLiteral("O"), ++order}});
    }
};

// The detail rows name no customer, only a payment reference, so the sum for one customer depends
// on the header row in PAYMENTS that the reference leads to.
TEST_F(Payments, InvoicePaymentsAddTheCustomersPaymentLinesAndAreZeroWithoutAny)
{
    struct Case {
        const char *id, *invNo, *oedt;
        double paid, discount;
    };
    // Without a letter Z01 gets 100 + 50 + 7 = 157, with I 150 and with C only 7. Z03 is a
    // customer with no payment at all, while 9999 is an invoice nobody paid; both must give zero
    // and not an error.
    const Case cases[] = {
        {"   Z01", "    9001", "", 157, 2.5},  // every document type
        {"   Z01", "    9001", "I", 150, 2.5},
        {"   Z01", "    9001", " C ", 7, 0},   // trimmed
        {"   Z02", "    9001", "I", 30, 1},    // another customer's payment
        {"   Z01", "    9999", "", 0, 0},      // no payments
        {"   Z03", "    9001", "", 0, 0},
    };
    auto da = module();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.id) + c.invNo + "/" + c.oedt);
        // Both start at -1, a value no case expects, so the zero cases pass only if the call
        // really writes its results.
        Money paid = Money::fromDouble(-1), discount = Money::fromDouble(-1);
        da->GetInvoicePayments(QLatin1String(c.id), QLatin1String(c.invNo), QLatin1String(c.oedt), paid, discount);
        EXPECT_EQ(paid, Money::fromDouble(c.paid));
        EXPECT_EQ(discount, Money::fromDouble(c.discount));
    }
}

// Checks the single read and the read for many documents against the same seed, so the two must
// agree on both a paid and an unpaid document.
TEST_F(Payments, ThePaymentPeriodIsThatOfTheFirstPaymentsBatch)
{
    auto da = module();
    // The old text shows that a found period replaces what the caller passed in.
    QString period = QStringLiteral("old");
    EXPECT_TRUE(da->GetPaymentPeriod(QStringLiteral("    9001"), QStringLiteral("I"), period));
    EXPECT_EQ(period, QStringLiteral("2612"));
    // Letter O has no payment lines on this invoice. The variable still holds 2612 from the call
    // above, so the emptiness check below proves that a failed read leaves no earlier answer
    // behind.
    EXPECT_FALSE(da->GetPaymentPeriod(QStringLiteral("    9001"), QStringLiteral("O"), period));
    EXPECT_TRUE(period.isEmpty()); // cleared first
    // Read for many documents at once, each answer is the one alone.
    const auto periods = da->GetPaymentPeriodsOf({{QStringLiteral("    9001"), QStringLiteral("I"), QStringLiteral("   Z01")},
                                                  {QStringLiteral("    9001"), QStringLiteral("O"), QStringLiteral("   Z01")},
                                                  {QStringLiteral("    9999"), QStringLiteral("I"), QStringLiteral("   Z01")}});
    // The result must hold a value before it is dereferenced below, so this stops the test instead
    // of merely recording a failure.
    ASSERT_TRUE(periods);
    // Three documents are asked and one comes back: those without a period are left out, not
    // stored with an empty text. The key is invoice number and letter only, although the question
    // also names the customer.
    EXPECT_EQ(*periods, (TARPaymentPeriods{{{QStringLiteral("    9001"), QStringLiteral("I")}, QStringLiteral("2612")}}));
}

TEST_F(Payments, UnappliedPaymentsAreTheCustomersOpenUNRowsOfTheInvoice)
{
    struct Row {
        const char *id, *ref, *type, *oedt;
        double bal;
    };
    // Only U90001 and U90003 pass every condition. U90002 has no balance left, R90001 is of type
    // IN, U90004 belongs to Z02 and U90005 has letter C. Each rejected row differs in one respect,
    // so dropping one condition from the read adds a row and fails the size check.
    for (const Row &r : {Row{"   Z01", "U90001", "UN", "I", 20}, Row{"   Z01", "U90002", "UN", "I", 0},
                         Row{"   Z01", "R90001", "IN", "I", 100}, Row{"   Z02", "U90004", "UN", "I", 9},
                         Row{"   Z01", "U90005", "UN", "C", 9}, Row{"   Z01", "U90003", "UN", "I", 5}})
        exec(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"Type\", OEDT, BAL, ENTITY, [DATE]) "
                            "VALUES (:I, :R, '    9001', :T, :O, :B, '01', '2026-11-02')"),
             {{QStringLiteral("I"), QLatin1String(r.id)}, {QStringLiteral("R"), QLatin1String(r.ref)},
              {QStringLiteral("T"), QLatin1String(r.type)}, {QStringLiteral("O"), QLatin1String(r.oedt)},
              {QStringLiteral("B"), r.bal}});
    auto da = module();
    std::vector<TARInvUNLine> lines;
    da->GetUnappliedPayments(QStringLiteral("    9001"), QStringLiteral("I"), QStringLiteral("   Z01"), &lines);
    // Stops here on a wrong count, because the lines below index the vector without checking it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Reference, QStringLiteral("U90001"));
    EXPECT_EQ(lines[0].Bal, Money::fromDouble(20));
    EXPECT_EQ(lines[0].Date, QDate(2026, 11, 2));
    EXPECT_EQ(lines[0].Entity, QStringLiteral("01"));
    EXPECT_EQ(lines[1].Reference, QStringLiteral("U90003"));
    // Without a list there is nothing to fill.
    EXPECT_NO_THROW(da->GetUnappliedPayments(QStringLiteral("    9001"), QStringLiteral("I"), QStringLiteral("   Z01"), nullptr));
    // A start of -1 separates a real count from a call that wrote nothing. The count is taken by
    // reference and type, without a customer or invoice.
    int count = -1;
    da->CountARDocuments(QStringLiteral("U90001"), QStringLiteral("UN"), count);
    EXPECT_EQ(count, 1);
}

// The waiting payments of a batch's many documents, read together, are for
// each document what asking for it alone gives: its own rows in reference
// order, none of another customer, letter or invoice, whichever part of the
// batch it is read in; a document named twice is answered once, and one
// without a letter is left out.
TEST_F(Payments, WaitingPaymentsOfManyDocumentsAreThoseEachAskedAloneGives)
{
    const QString customers[] = {pad("Z01", 6), pad("Z02", 6), pad("Z03", 6)};
    std::vector<TARDocumentKey> documents;
    int ref = 0;
    // Adds one UN row. The running number is subtracted from 700, so early references fall as rows
    // are added: document A0000002 gets W00695 and then W00694. A read that returned them in
    // insertion order would fail the comparison of references further down.
    const auto waiting = [&](const QString &invNo, const QString &id, const char *oedt, double bal) {
        exec(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"Type\", OEDT, BAL, ENTITY, [DATE]) "
                            "VALUES (:I, :R, :N, 'UN', :O, :B, '01', '2026-11-02')"),
             {{QStringLiteral("I"), id}, {QStringLiteral("R"), QStringLiteral("W%1").arg(700 - ++ref, 5, 10, QLatin1Char('0'))},
              {QStringLiteral("N"), invNo}, {QStringLiteral("O"), QLatin1String(oedt)}, {QStringLiteral("B"), bal}});
    };
    {
        // All the inserts, 600 wanted rows and 360 that must be ignored, go into one transaction,
        // which is committed and closed by the end of this block, before the module reads
        // anything.
        db::Transaction tx(*con);
        for (int i = 0; i < 600; ++i) {
            const QString invNo = QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0'));
            // The same remainder picks the customer and the number of rows below, so documents of
            // Z01 have none waiting, those of Z02 one and those of Z03 two.
            const QString &id = customers[i % 3];
            documents.push_back({invNo, QStringLiteral("I"), id});
            // The balances are 5 and then 6, so two rows of the same document can be told apart by
            // amount as well as by reference.
            for (int r = 0; r < i % 3; ++r)
                waiting(invNo, id, "I", 5 + r);
            // Every fifth document also gets three rows that must not be returned, each wrong in
            // one way. For A0000005, a document of Z03, the first of them goes to Z01, since (5 +
            // 1) % 3 is 0.
            if (i % 5 == 0) {
                waiting(invNo, customers[(i + 1) % 3], "I", 7); // another customer's
                waiting(invNo, id, "C", 7);                     // another letter
                waiting(invNo, id, "I", 0);                     // nothing left
            }
        }
        tx.commit();
    }
    // Adds the two odd requests: the first document a second time, and A0000001 without its
    // letter. The list now has 602 entries, and the letterless one must stay last because it is
    // looked up through back() below.
    documents.push_back(documents.front());
    documents.push_back({QStringLiteral("A0000001"), QString(), customers[1]});
    auto da = module();
    const std::optional<TARUnappliedByDocument> all = da->GetUnappliedPaymentsOf(documents);
    ASSERT_TRUE(all.has_value());
    // The repeated document adds no entry and the letterless one is skipped, so 602 requests give
    // 600 answers. The 200 documents with nothing waiting are counted too, each with an empty
    // list.
    EXPECT_EQ(all->size(), 600u);
    EXPECT_EQ(all->count(documents.back()), 0u);
    int rows = 0;
    // Runs over the 600 generated documents only and leaves out the two requests added after them.
    for (size_t i = 0; i < 600; ++i) {
        const TARDocumentKey &k = documents[i];
        SCOPED_TRACE(k.InvNo.toStdString());
        std::vector<TARInvUNLine> alone;
        da->GetUnappliedPayments(k.InvNo, k.OEDT, k.ID, &alone);
        const auto it = all->find(k);
        // A document without rows must still be found in the map, so a missing entry is a failure
        // here and not a way of saying nothing is waiting. The iterator is used just below, hence
        // the stop.
        ASSERT_NE(it, all->end());
        ASSERT_EQ(it->second.size(), alone.size());
        // Ties the single read to the seed as well. Comparing the two reads with each other alone
        // would miss a mistake that both share.
        ASSERT_EQ(alone.size(), i % 3);
        for (size_t r = 0; r < alone.size(); ++r) {
            EXPECT_EQ(it->second[r].Reference, alone[r].Reference);
            EXPECT_EQ(it->second[r].Bal, alone[r].Bal);
            EXPECT_EQ(it->second[r].Date, alone[r].Date);
            EXPECT_EQ(it->second[r].Entity, alone[r].Entity);
        }
        if (alone.size() == 2) {
            // Only documents with two rows can show the order, and there the lower reference must
            // come first.
            EXPECT_LT(alone[0].Reference, alone[1].Reference);
        }
        rows += int(alone.size());
    }
    // 200 documents with none, 200 with one and 200 with two make 0 + 200 + 400 = 600 rows. This
    // also shows that the loop did not compare empty lists throughout.
    EXPECT_EQ(rows, 600);
}

TEST_F(Payments, PromptPaymentRowsOfAReference)
{
    // One row has only a debit and the other only a credit, so the total shows the sign each side
    // takes.
    for (const auto &[desc, debit, credit] : {std::tuple{"Discount", 10.0, 0.0}, std::tuple{"GST on discount", 0.0, 2.5}})
        exec(QStringLiteral("INSERT INTO ARPromptPay (REFERENCE, [DESC], ACCT, TAXCODE, DEBIT, CREDIT) "
                            "VALUES ('P90001', :D, '4800-100-01', 'G', :Dr, :Cr)"),
             {{QStringLiteral("D"), QLatin1String(desc)}, {QStringLiteral("Dr"), debit}, {QStringLiteral("Cr"), credit}});
    auto da = module();
    // Debits less credits: 10 - 2.5 = 7.5. A reference without rows gives zero.
    EXPECT_EQ(da->GetPromptPayTotal(QStringLiteral("P90001")), Money::fromDouble(7.5));
    EXPECT_EQ(da->GetPromptPayTotal(QStringLiteral("P90009")), Money());
    std::vector<TPromptPayObj> lines;
    da->GetPromptPayLines(QStringLiteral("P90009"), lines);
    EXPECT_TRUE(lines.empty());
    da->GetPromptPayLines(QStringLiteral("P90001"), lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Desc, QStringLiteral("Discount"));
    EXPECT_EQ(lines[0].Debit, Money::fromDouble(10));
    EXPECT_EQ(lines[1].Credit, Money::fromDouble(2.5));
    EXPECT_EQ(lines[1].Acct, QStringLiteral("4800-100-01"));
    EXPECT_EQ(lines[1].TaxCode, QStringLiteral("G"));
    EXPECT_EQ(lines[1].Reference, QStringLiteral("P90001"));
    // The lines come back in the order they were entered, with the detail number rising.
    EXPECT_GT(lines[1].DetailID, lines[0].DetailID);
}

TEST_F(DataAccess, APInvoicesAreCountedByReferenceAmongInvoicesOnly)
{
    // Two IN rows share the reference in different entities and both count; the CR row with the
    // same reference does not. The expected count is therefore 2 and not 3.
    for (const auto &[type, entity] : {std::pair{"IN", "01"}, std::pair{"IN", "02"}, std::pair{"CR", "01"}})
        exec(QStringLiteral("INSERT INTO AP (REFERENCE, ID, \"Type\", INVNO, ENTITY) VALUES ('A90001', '   V01', :T, 'X1', :E)"),
             {{QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("E"), QLatin1String(entity)}});
    auto da = module();
    for (const auto &[ref, expected] : {std::pair{"A90001", 2}, std::pair{"A90009", 0}}) {
        int count = -1;
        da->CountAPInvoices(QLatin1String(ref), count);
        EXPECT_EQ(count, expected) << ref;
    }
}

// ---- order and purchase-order lines ---------------------------------------------------------

class OrderLines : public DataAccess {
protected:
    void SetUp() override
    {
        DataAccess::SetUp();
        // The item's vendor is V01 while the order lines below carry V02 as POVendor, so a read
        // that mixes up the two is noticed.
        exec(QStringLiteral("INSERT INTO Item (Item, \"Type\", Vendor, [Desc]) VALUES (:I, 1, '   V01', 'Carpet')"),
             {{QStringLiteral("I"), item}});
        exec(QStringLiteral("INSERT INTO OE (Number, \"Type\", ID, JobNo) VALUES ('    Z700', 'O', '   Z01', '   J77')"));
        struct Line {
            int recordNo;
            QString item;
            const char *po, *desc;
        };
        for (const Line &l : {Line{1, item, "PO1", "Hall"}, Line{2, QStringLiteral("GONE"), "PO2", "Lost item"},
                              Line{3, item, "PO1", "Stairs"}})
            exec(QStringLiteral("INSERT INTO OEDet (Number, \"Type\", RecordNo, Item, PONumber, POVendor, [Desc], QtyShip, "
                                "QtyOrder, Price, ItemLoc, Taxable) VALUES ('    Z700', 'O', :R, :I, :P, '   V02', :D, 3, "
                                "4, 10, 1, 'G')"),
                 {{QStringLiteral("R"), l.recordNo}, {QStringLiteral("I"), l.item}, {QStringLiteral("P"), QLatin1String(l.po)},
                  {QStringLiteral("D"), QLatin1String(l.desc)}});
        for (const auto &[parent, cut] : {std::pair{1, 99001}, std::pair{3, 99002}})
            exec(QStringLiteral("INSERT INTO ItemCuts (\"Type\", Number, ParentRec, CutID, Item) VALUES ('O', '    Z700', :P, :C, :I)"),
                 {{QStringLiteral("P"), parent}, {QStringLiteral("C"), cut}, {QStringLiteral("I"), item}});
        exec(QStringLiteral("INSERT INTO IPDet (NUMBER, ITEM, CUTID) VALUES ('PO1', :I, 99001)"), {{QStringLiteral("I"), item}});
        // The insert gives no RecID, so the number is read back through the cut. The AP detail
        // below needs it as its link, so the order of these statements matters.
        poLine = value(QStringLiteral("SELECT RecID FROM IPDet WHERE CUTID = 99001")).toInt();
        exec(QStringLiteral("INSERT INTO APBtchDT (REFERENCE, AMOUNT, IPDetID) VALUES ('A90002', 30, :P)"),
             {{QStringLiteral("P"), poLine}});
        apLine = value(QStringLiteral("SELECT DetailID FROM APBtchDT WHERE REFERENCE = 'A90002'")).toInt();
    }
    // Shared by the inserts in SetUp and set when the fixture is built, so it is ready before
    // SetUp runs.
    const QString item = pad("ZCARP", 15);
    int poLine = 0, apLine = 0;
};

TEST_F(OrderLines, APurchaseOrderLineLeadsToTheOrderItsCutWasBoughtFor)
{
    auto da = module();
    QString job = QStringLiteral("old");
    da->GetJobNoOfAPDetail(apLine, job);
    EXPECT_EQ(job, QStringLiteral("   J77"));
    // An unknown detail number must empty the text, since J77 from the call above is still in it.
    da->GetJobNoOfAPDetail(apLine + 1000, job);
    EXPECT_TRUE(job.isEmpty());

    std::vector<TAPInvOEDetLine> lines;
    da->GetOrderLinesOfPOLine(poLine + 1000, lines);
    EXPECT_TRUE(lines.empty());
    da->GetOrderLinesOfPOLine(poLine, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Number, QStringLiteral("    Z700"));
    EXPECT_EQ(lines[0].Type, QStringLiteral("O"));
    EXPECT_EQ(lines[0].RecordNo, 1);
    EXPECT_EQ(lines[0].POVendor, QStringLiteral("   V02"));
    // This vendor comes from the item, whereas POVendor above comes from the order line itself.
    EXPECT_EQ(lines[0].Vendor, QStringLiteral("   V01"));
    EXPECT_EQ(lines[0].Desc, QStringLiteral("Hall"));
}

TEST_F(OrderLines, DocumentLinesCarryTheirItemsTypeAndFollowThePurchaseOrderAsked)
{
    struct Case {
        const char *po;
        std::vector<int> itemTypes; // 0: the item is missing
    };
    auto da = module();
    for (const Case &c : {Case{"", {1, 0, 1}}, Case{"PO1", {1, 1}}, Case{"PO9", {}}}) {
        SCOPED_TRACE(c.po);
        std::vector<TOEDetLine> lines;
        da->GetOrderLines(QStringLiteral("    Z700"), QStringLiteral("O"), QLatin1String(c.po), lines);
        std::vector<int> types;
        for (const TOEDetLine &l : lines)
            types.push_back(l.ItemType);
        EXPECT_EQ(types, c.itemTypes);
    }
    std::vector<TOEDetLine> lines;
    da->GetOrderLines(QStringLiteral("    Z700"), QStringLiteral("O"), QString(), lines);
    ASSERT_EQ(lines.size(), 3u);
    // Shipped and ordered quantities are seeded differently, 3 and 4, so a swap of the two columns
    // would show.
    EXPECT_EQ(lines[0].QtyShip, Money::fromDouble(3));
    EXPECT_EQ(lines[0].QtyOrder, Money::fromDouble(4));
    EXPECT_EQ(lines[0].PONumber, QStringLiteral("PO1"));
    EXPECT_EQ(lines[0].ItemLoc, 1);
}

// The order is stored as Z700 behind four spaces, but the caller may pass it in lower case,
// unpadded or with stray spaces. Record number and letter must still match exactly.
TEST_F(OrderLines, OneLineByNormalisedNumberCreatesItsRecordOnlyWhenFound)
{
    auto da = module();
    std::unique_ptr<TOEDetLine> line;
    // Record 9 does not exist, so the call answers false and leaves the pointer null. Callers can
    // rely on either sign.
    EXPECT_FALSE(da->GetOEDetLine(QStringLiteral("O"), QStringLiteral("z700"), 9, line));
    EXPECT_EQ(line, nullptr);
    EXPECT_TRUE(da->GetOEDetLine(QStringLiteral("O"), QStringLiteral(" z700 "), 1, line));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->ItemType, 1);
    EXPECT_EQ(line->Price, Money::fromDouble(10));
    EXPECT_EQ(line->Taxable, QStringLiteral("G"));
    EXPECT_TRUE(da->OEDetExists(QStringLiteral("O"), QStringLiteral("Z700"), 2));
    EXPECT_FALSE(da->OEDetExists(QStringLiteral("I"), QStringLiteral("Z700"), 2));

    std::unique_ptr<TOEDetLineComplete> full;
    EXPECT_FALSE(da->GetOEDetLineComplete(QStringLiteral("O"), QStringLiteral("z700"), 9, full));
    EXPECT_EQ(full, nullptr);
    EXPECT_TRUE(da->GetOEDetLineComplete(QStringLiteral("O"), QStringLiteral("z700"), 3, full));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->Desc, QStringLiteral("Stairs"));
    EXPECT_EQ(full->RecordNo, 3);
    EXPECT_EQ(full->DocType, QStringLiteral("O"));
    EXPECT_EQ(full->QtyOrder, Money::fromDouble(4));
    EXPECT_EQ(full->POVendor, QStringLiteral("   V02"));
}

// ---- extra charges and inventory accounts ---------------------------------------------------

TEST_F(AccountChecks, ExtraChargesLeaveOutGoodsGSTAndDiscountLinesInEveryEntity)
{
    struct Line {
        double amount;
        const char *acct;
        bool extra;
        bool goods; // tied to a purchase-order line
    };
    // Only the first two lines count: 40 + 12.35 = 52.35. Three flagged lines drop out because of
    // their account, the 25 is not flagged as an extra charge, and the 60 is flagged but tied to a
    // purchase-order line.
    for (const Line &l : {Line{40, "6100-200-02", true, false}, Line{12.35, "6300-100-01", true, false},
                          Line{4, "2200-300-03", true, false},   // GST in another entity
                          Line{3, "2210-100-01", true, false},   // input GST
                          Line{1.5, "5900-100-01", true, false}, // AP discount
                          Line{25, "6100-100-01", false, false}, Line{60, "6200-100-01", true, true}}) {
        exec(QStringLiteral("INSERT INTO APBtchDT (REFERENCE, AMOUNT, ACCT, IsExtraCharge, IPDetID) VALUES ('A90003', :A, "
                            ":C, :X, :P)"),
             {{QStringLiteral("A"), l.amount}, {QStringLiteral("C"), QLatin1String(l.acct)}, {QStringLiteral("X"), l.extra},
              {QStringLiteral("P"), l.goods ? QVariant(5) : QVariant()}});
    }
    // The smallest detail number belongs to the first line inserted. The charges below use first +
    // 1 for the second line, so the numbers must follow one another without a gap.
    const int first = value(QStringLiteral("SELECT MIN(DetailID) FROM APBtchDT WHERE REFERENCE = 'A90003'")).toInt();
    exec(QStringLiteral("INSERT INTO APBtchDT (REFERENCE, AMOUNT) VALUES ('A90004', 1)"));
    const int other = value(QStringLiteral("SELECT DetailID FROM APBtchDT WHERE REFERENCE = 'A90004'")).toInt();
    // Each charged item rounded to cents before the sum.
    for (const auto &[detail, ship, cost] : {std::tuple{first, 2.0, 1.333}, std::tuple{first + 1, 1.5, 10.0},
                                             std::tuple{other, 1.0, 99.0}})
        exec(QStringLiteral("INSERT INTO APBtchDtOEDet (APBatchDetID, Ship, Cost) VALUES (:D, :S, :C)"),
             {{QStringLiteral("D"), detail}, {QStringLiteral("S"), ship}, {QStringLiteral("C"), cost}});

    auto da = module();
    QString text;
    // The total depends on the account layout to recognise the accounts it leaves out, so asking
    // before SetAccountInfo raises an error instead of returning a wrong sum.
    raised([&] { da->GetAPExtraChargeTotal(QStringLiteral("A90003")); }, &text);
    EXPECT_EQ(text, QStringLiteral("Account information not set"));
    da->SetAccountInfo(&layout);
    EXPECT_EQ(da->GetAPExtraChargeTotal(QStringLiteral("A90003")), Money::fromDouble(52.35));
    EXPECT_EQ(da->GetAPExtraChargeTotal(QStringLiteral("A90009")), Money());
    EXPECT_EQ(da->GetAPExtraChargeUsed(QStringLiteral("A90003")), Money::fromDouble(17.67));
    EXPECT_EQ(da->GetAPExtraChargeUsed(QStringLiteral("A90009")), Money());
}

TEST_F(AccountChecks, AnInventoryAccountIsFoundInAnyEntityAndCostCentre)
{
    // Each account tests one source: 8810 is flagged in the account table, 8820 and 8830 are named
    // only by an item, in InvAcct and InvAcctS, 8840 is in the table but not flagged, and 8850 is
    // nowhere.
    exec(QStringLiteral("INSERT INTO Acct (Acct, Header, InvAcct) VALUES ('8810-100-01', FALSE, TRUE)"));
    exec(QStringLiteral("INSERT INTO Acct (Acct, Header, InvAcct) VALUES ('8840-100-01', FALSE, FALSE)"));
    exec(QStringLiteral("INSERT INTO Item (Item, InvAcct, InvAcctS) VALUES ('ZINV1', '8820-300-03', '8830-100-01')"));
    auto da = module();
    da->SetAccountInfo(&layout);
    for (const auto &[natural, inventory] : {std::pair{"8810", true}, std::pair{"8820", true}, std::pair{"8830", true},
                                             std::pair{"8840", false}, std::pair{"8850", false}})
        EXPECT_EQ(da->IsInventoryAccount(account(natural)), inventory) << natural;
}

// ---- small look-up tables ---------------------------------------------------------------------

TEST_F(DataAccess, SmallLookupsFindTheirKeyAnswerFalseOtherwiseAndClearTheirText)
{
    exec(QStringLiteral("INSERT INTO CstCtr (CstCtr, [Desc]) VALUES ('ZC1', 'Zed centre')"));
    exec(QStringLiteral("INSERT INTO ItemLocations (ShortName, FullName) VALUES ('ZLOC', 'Zed store')"));
    // The database assigns the location number, so it is read back, and the missing case uses a
    // number 100 above it.
    const int location = value(QStringLiteral("SELECT ID FROM ItemLocations WHERE ShortName = 'ZLOC'")).toInt();
    exec(QStringLiteral("INSERT INTO PayOps (\"Type\", [Desc]) VALUES ('Z', 'Zed card')"));
    exec(QStringLiteral("INSERT INTO PayOpsDet ([Key], \"Type\", [Desc]) VALUES (901, 'Z', 'Zed gold')"));
    // The leading spaces are part of this key. The booking case finds it with them and misses BK90
    // without them, so unlike order numbers it is not normalised.
    exec(QStringLiteral("INSERT INTO Booking (ID, VendID, PaidFor) VALUES ('  BK90', '   V01', TRUE)"));
    exec(QStringLiteral("INSERT INTO CPOEDetails (OENumber, OEDT, ID, Complete, SysEvent) VALUES ('    Z700', 'O', 4, TRUE, 7)"));
    exec(QStringLiteral("INSERT INTO Periods (Period) VALUES ('9913')"));
    auto da = module();

    // One row per look-up: a call that must succeed and one that must fail, both with the same
    // signature so that a single loop can run them. Look-ups without a text result ignore the
    // second argument.
    struct Case {
        const char *what;
        std::function<bool(TdmADSDataAccess &, QString &)> found, missing;
        const char *text; // the out text when found; nullptr: no text
    };
    // Some of these lambdas capture the location number by reference, so the table must be used
    // within this test.
    const Case cases[] = {
        {"cost centre", [](auto &d, QString &) { return d.CostCentreExists(QStringLiteral("ZC1")); },
         [](auto &d, QString &) { return d.CostCentreExists(QStringLiteral("ZC2")); }, nullptr},
        {"location", [&](auto &d, QString &t) { return d.GetLocationShortName(location, t); },
         [&](auto &d, QString &t) { return d.GetLocationShortName(location + 100, t); }, "ZLOC"},
        {"location exists", [&](auto &d, QString &) { return d.LocationExists(location); },
         [&](auto &d, QString &) { return d.LocationExists(-1); }, nullptr},
        {"payment option", [](auto &d, QString &t) { return d.GetPayOpsDesc(QStringLiteral("Z"), t); },
         [](auto &d, QString &t) { return d.GetPayOpsDesc(QStringLiteral("Y"), t); }, "Zed card"},
        {"payment option exists", [](auto &d, QString &) { return d.PayOpsExists(QStringLiteral("Z")); },
         [](auto &d, QString &) { return d.PayOpsExists(QStringLiteral("Y")); }, nullptr},
        {"option detail", [](auto &d, QString &t) { return d.GetPayOpsDetDesc(901, t); },
         [](auto &d, QString &t) { return d.GetPayOpsDetDesc(902, t); }, "Zed gold"},
        {"option detail exists", [](auto &d, QString &) { return d.PayOpsDetExists(901); },
         [](auto &d, QString &) { return d.PayOpsDetExists(902); }, nullptr},
        {"booking", [](auto &d, QString &t) { bool paid = false; return d.GetBookingVendor(QStringLiteral("  BK90"), t, paid) && paid; },
         [](auto &d, QString &t) { bool paid = false; return d.GetBookingVendor(QStringLiteral("BK90"), t, paid); }, "   V01"},
        {"booking exists", [](auto &d, QString &) { return d.BookingExists(QStringLiteral("  BK90")); },
         [](auto &d, QString &) { return d.BookingExists(QStringLiteral("  BK91")); }, nullptr},
        {"stage", [](auto &d, QString &) { return d.CPStageExists(QStringLiteral("    Z700"), QStringLiteral("O"), 4); },
         [](auto &d, QString &) { return d.CPStageExists(QStringLiteral("    Z700"), QStringLiteral("I"), 4); }, nullptr},
        {"system event stage",
         [](auto &d, QString &) {
             // Both results start at values that fail the check, so the case succeeds only if the
             // call fills in stage 4 and its completed flag. Event 7 and stage 4 differ, so
             // returning the event number would fail.
             int id = 0;
             bool complete = false;
             return d.GetCPSystemEventStage(QStringLiteral("    Z700"), QStringLiteral("O"), 7, id, complete) && id == 4 &&
                    complete;
         },
         [](auto &d, QString &) {
             int id = 0;
             bool complete = false;
             return d.GetCPSystemEventStage(QStringLiteral("    Z700"), QStringLiteral("O"), 8, id, complete);
         },
         nullptr},
        {"period", [](auto &d, QString &) { return d.LocatePeriod(QStringLiteral("9913")); },
         [](auto &d, QString &) { return d.LocatePeriod(QStringLiteral("9914")); }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString text = QStringLiteral("old");
        EXPECT_TRUE(c.found(*da, text));
        if (c.text) {
            EXPECT_EQ(text, QLatin1String(c.text));
        }
        // Set back to a non-empty text, since otherwise the result of the successful call would be
        // what the failing call is judged by.
        text = QStringLiteral("old");
        EXPECT_FALSE(c.missing(*da, text));
        if (c.text) {
            EXPECT_TRUE(text.isEmpty()); // cleared first
        }
    }
}

TEST_F(DataAccess, BankAndLedgerHistoryLookupsFindTheirKeys)
{
    auto da = module();
    QString cash = QStringLiteral("old");
    exec(QStringLiteral("INSERT INTO BankList (BankNo, CshAcct) VALUES ('Z9', '1010-100-01')"));
    EXPECT_TRUE(da->BankExists(QStringLiteral("Z9")));
    EXPECT_TRUE(da->GetBankCashAccount(QStringLiteral("Z9"), cash));
    EXPECT_EQ(cash, QStringLiteral("1010-100-01"));
    EXPECT_FALSE(da->BankExists(QStringLiteral("Z8")));
    exec(QStringLiteral("INSERT INTO GLHist (Acct, Period) VALUES ('1010-100-01', '2612')"));
    EXPECT_TRUE(da->GLHistExists(QStringLiteral("1010-100-01"), QStringLiteral("2612")));
    // The account has history, but for 2612 only, so account and period must match together.
    EXPECT_FALSE(da->GLHistExists(QStringLiteral("1010-100-01"), QStringLiteral("2611")));
}

TEST_F(DataAccess, CriticalPathStagesAreCompletedByTheOrdersOwnRules)
{
    auto da = module();
    // Taken from the demo data, not inserted here. Without any such order the result would be
    // empty and the last two cases would mean nothing, hence the check below.
    const QString order = con->scalar(QStringLiteral("SELECT MIN(OENumber) FROM CPOEDetails WHERE OEDT = 'O'")).toString();
    ASSERT_FALSE(order.isEmpty());
    const QString quote = con->scalar(QStringLiteral("SELECT MIN(Number) FROM OE WHERE Type = 'Q'")).toString();
    const struct {
        QString number, type;
        // The error number expected, with 0 meaning that the call returns normally.
        int stage, raised;
    } cases[] = {
        {quote, QStringLiteral("Q"), 1, 6282},
        {RightJustify(QStringLiteral("9999999"), 8), QStringLiteral("O"), 1, 6118},
        {order, QStringLiteral("O"), 99, 6284},
        {order, QStringLiteral("O"), 1, 0}, // complete already: nothing to add
    };
    // The four cases are a quote, an order number that is not there, a stage the order lacks and a
    // stage already completed. The first three raise, each with its own number.
    for (const auto &c : cases) {
        TSQLLines lines;
        EXPECT_EQ(raised([&] { da->AddCompleteCPStageSQL(c.number, c.type, c.stage, lines); }), c.raised)
            << c.number.trimmed().toStdString() << ' ' << c.stage;
        // Holds for the raising cases too: no statement may be left in the list when the call
        // fails.
        EXPECT_EQ(lines.Count(), 0);
    }
}

TEST_F(DataAccess, RightsAreTheCommonMenuRightsOfTheUsersGroup)
{
    // Rights run from user to group and from group to menu entries, so the user and both entries
    // share group 77.
    exec(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('ZRIGHTS', 77)"));
    for (const auto &[module, menu] : {std::pair{"QX", 14}, std::pair{"OE", 15}})
        exec(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES (:M, :N, 77)"),
             {{QStringLiteral("M"), QLatin1String(module)}, {QStringLiteral("N"), menu}});
    auto da = module();
    struct Case {
        const char *user;
        int menu;
        bool granted;
    };
    // Menu 15 is refused although the group has it, because its entry is under OE and not QX. The
    // user name matches in either case, and a name containing quotes is compared as plain text, so
    // it finds no user.
    for (const Case &c : {Case{"ZRIGHTS", 14, true}, Case{"zrights", 14, true}, Case{"ZRIGHTS", 15, false},
                          Case{"NOBODY", 14, false}, Case{"X' OR '1'='1", 14, false}})
        EXPECT_EQ(da->CheckRights(QLatin1String(c.user), c.menu), c.granted) << c.user << ' ' << c.menu;
}

} // namespace
} // namespace zarn::posting
