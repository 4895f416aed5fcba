/*
 * Checks how a document header is filled in, refused and saved. newDocument fills the header from
 * the customer and, unless told not to, saves it; the tests then compare the open dataset with the
 * rows stored by the save. Some stop before the save to spoil a field or plant rows that the save
 * has to cope with. Beyond the header itself they follow what a save writes elsewhere: group
 * members, job status, notes, commissions and the number counters.
 */
#include "EngineFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/ZarnException.h"

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

// The kind of document is the parameter, so the same defaults are checked for each kind with its
// exceptions written into the expectations.
class NewHeader : public EngineTest, public ::testing::WithParamInterface<TDocType> {};

TEST_P(NewHeader, DefaultsComeFromTheCustomerAndEveryBooleanIsWritten)
{
    const TDocType kind = GetParam();
    newDocument(kind, cust("TBUS"));
    db::DataSet &oe = dm->tblOE_;
    EXPECT_EQ(oe[QStringLiteral("TYPE")].asString(), sDocType(kind));
    EXPECT_FALSE(oe[QStringLiteral("NUMBER")].asString().trimmed().isEmpty());
    EXPECT_EQ(oe[QStringLiteral("DATE")].asDate(), QDate::currentDate());
    // A new invoice has no required date; every other kind has today.
    EXPECT_EQ(oe[QStringLiteral("REQDDATE")].asDate(), kind == dtInvoice ? QDate() : QDate::currentDate());
    // The customer completes invoices automatically.
    EXPECT_EQ(oe[QStringLiteral("COMPLETE")].asBoolean(), kind == dtInvoice);
    EXPECT_TRUE(oe[QStringLiteral("ONACCOUNT")].asBoolean());
    EXPECT_EQ(oe[QStringLiteral("TERMS")].asString(), QStringLiteral("20th"));
    EXPECT_EQ(oe[QStringLiteral("CostCenter")].asString(), QStringLiteral("02")); // from the salesperson
    // The columns are looked at in the stored row, where NULL is distinct from false. A column
    // name cannot be bound as a parameter, so it is put into the SQL text.
    const QStringList booleans{"PRINTED", "POSTED", "COMPLETE", "INTERNAL", "STOCKTRANS", "CLOSED", "ONACCOUNT",
                               "TAXINCL", "UseCostPlus", "MessagedLateQuote", "MessagedLateMeasure", "StockReturned"};
    for (const QString &f : booleans)
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T AND %1 IS NULL").arg(f),
                         doc())
                      .toInt(),
                  0)
            << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, NewHeader, ::testing::Values(dtInvoice, dtOrder, dtQuote, dtCreditNote));

class RequiredJob : public EngineTest, public ::testing::WithParamInterface<TDocType> {};

TEST_P(RequiredJob, AHeaderWithoutJobIsNotSaved)
{
    // Counted beforehand because the shop may hold status rows already; a refused save must add
    // none.
    const int statusRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JOBQSTATUS")).toInt();
    newDocument(GetParam(), cust("TBUS"), false);
    dm->tblOE_[QStringLiteral("JOBNO")].clear();
    EXPECT_EQ(raised([&] { dm->SaveHeader(); }), 6009);
    // The header has its number before it is saved, so the search for that number shows that the
    // refusal left no row behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                     {{QStringLiteral("N"), number()}, {QStringLiteral("T"), sDocType(GetParam())}})
                  .toInt(),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM JOBQSTATUS")).toInt(), statusRows);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RequiredJob, ::testing::Values(dtInvoice, dtOrder, dtQuote, dtCreditNote, dtQuoteGroup));

TEST_F(EngineTest, SalespeopleAndJobsMustBeKnownAndCurrent)
{
    newDocument(dtQuote, cust("TBUS"), false);
    db::DataSet &oe = dm->tblOE_;
    // 6006 stands for a name that is not found, 6356 for a salesperson who is found but no longer
    // current. A refused value does not replace the one in the field, so the salesperson and the
    // job from newDocument are still there afterwards.
    EXPECT_EQ(raised([&] { oe[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Nobody")); }), 6006);
    EXPECT_EQ(raised([&] { oe[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Gone Seller")); }), 6356);
    EXPECT_EQ(oe[QStringLiteral("SALESMAN")].asString(), QStringLiteral("Test Seller"));
    EXPECT_EQ(raised([&] { dm->SetJobNoText(QStringLiteral("nojob")); }), 6006);
    EXPECT_EQ(oe[QStringLiteral("JOBNO")].asString(), RightJustify(QStringLiteral("J1"), 6));
    EXPECT_EQ(raised([&] { dm->SetCustomerChoice(QStringLiteral("zzz")); }), 6006);
}

TEST_F(EngineTest, PrivateCustomerWithoutSecondAddressLineGetsTheCityLineThird)
{
    // Chosen before the document is made, because the address is copied while the header is being
    // filled in.
    editor.shipToIndex = 1;
    newDocument(dtQuote, cust("TPRIV"));
    db::DataSet &oe = dm->tblOE_;
    EXPECT_EQ(oe[QStringLiteral("SHIPTO1")].asString(), QStringLiteral("Jo Smith"));
    EXPECT_EQ(oe[QStringLiteral("SHIPTO2")].asString(), QStringLiteral("2 Main Rd"));
    // With no second address line the city line moves up to the third place and the fourth stays
    // empty. In the delivery address test below, 'Lot 4' takes the third place and the city goes
    // to the fourth.
    EXPECT_EQ(oe[QStringLiteral("SHIPTO3")].asString(), QStringLiteral("Papakura, Auckland, 2110"));
    EXPECT_EQ(oe[QStringLiteral("SHIPTO4")].asString(), QString());
    EXPECT_TRUE(oe[QStringLiteral("TAXINCL")].asBoolean());
}

TEST_F(EngineTest, ADeliveryAddressIsCopiedByItsDescription)
{
    // DESC is a keyword in SQL, hence the brackets around the column name.
    exec(QStringLiteral("INSERT INTO SHIPTO (ID, [DESC], COMPANY, ADDR1, ADDR2, CITY, COMMENT1, TAXAUTH) "
                        "VALUES (:I, 'Site', 'Builder Ltd', '9 Site Rd', 'Lot 4', 'Drury', 'Gate code 12', 'NZ')"),
         {{QStringLiteral("I"), cust("TBUS")}});
    newDocument(dtQuote, cust("TBUS"));
    // ApplyShipToChoice takes no arguments: it reads the choice from the editor, so the index and
    // the description must both be set before the call. The description 'Site' picks the row
    // inserted above.
    editor.shipToIndex = 2;
    editor.shipToText = QStringLiteral("Site");
    dm->ApplyShipToChoice();
    db::DataSet &oe = dm->tblOE_;
    EXPECT_EQ(oe[QStringLiteral("SHIPTO1")].asString(), QStringLiteral("Builder Ltd"));
    EXPECT_EQ(oe[QStringLiteral("SHIPTO3")].asString(), QStringLiteral("Lot 4"));
    EXPECT_EQ(oe[QStringLiteral("SHIPTO4")].asString(), QStringLiteral("Drury"));
    EXPECT_EQ(oe[QStringLiteral("SHIPTO5")].asString(), QStringLiteral("Gate code 12"));
}

TEST_F(EngineTest, AQuoteGroupStatusReachesItsMembersAndTheJobStatus)
{
    newDocument(dtQuoteGroup, cust("TBUS"));
    const QString group = number();
    // The member starts with status P, so that finding W later proves the group's save changed it.
    // The row in OEQuoteGrps is what ties it to the group.
    exec(QStringLiteral("INSERT INTO OE (ID, TYPE, NUMBER, STATUS) VALUES (:C, 'M', 'MEMBER1', 'P')"),
         {{QStringLiteral("C"), cust("TBUS")}});
    exec(QStringLiteral("INSERT INTO OEQuoteGrps (PARENT, QUOTE, ParentType, QuoteType) VALUES (:P, 'MEMBER1', 'G', 'M')"),
         {{QStringLiteral("P"), group}});
    // newDocument has saved the header already, so it must be put back into edit before the status
    // changes. The save then carries W to the member and dates WSTATUS for the document's job.
    dm->EditHeader();
    dm->tblOE_[QStringLiteral("STATUS")].setAsString(QStringLiteral("W"));
    dm->SaveHeader();
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATUS FROM OE WHERE NUMBER = 'MEMBER1'")).toString(), QStringLiteral("W"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT WSTATUS FROM JOBQSTATUS WHERE JOBNO = :J"),
                     {{QStringLiteral("J"), RightJustify(QStringLiteral("J1"), 6)}})
                  .toDate(),
              QDate::currentDate());
}

// A new invoice's terms text goes into its notes and its commission row is
// written by the save, once: notes and a commission row left under the
// number by a document removed before are brought up to date, not doubled.
// The notes shown follow the header onto its row.
TEST_F(EngineTest, ANewHeaderWritesItsTermsNoteAndCommissionOnceWhateverItsNumberHeld)
{
    // Terms without a row of their own leave no notes.
    newDocument(dtInvoice, cust("TBUS"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"), doc()).toInt(), 0);
    // Added only after the first invoice was saved without a match, so the invoices below are the
    // first to find a long text for '20th'.
    exec(QStringLiteral("INSERT INTO TERMS ([DESC], LONGDESC) VALUES ('20th', 'The 20th of the month following')"));
    for (bool leftover : {false, true}) {
        SCOPED_TRACE(leftover ? "rows left under the number" : "a fresh number");
        editor.docType = dtInvoice;
        dm->SetCustomerChoice(cust("TBUS"));
        // Called directly instead of through newDocument, which would save at once: the leftover
        // rows must be in place under the new number before the save. The salesperson and job are
        // therefore set by hand below.
        dm->NewDocument(dtInvoice);
        const db::Params key{{QStringLiteral("N"), number()}, {QStringLiteral("T"), QStringLiteral("I")}};
        if (leftover) {
            // Both columns matter: the save has to replace 'old' in TERMS with the text of the
            // terms and leave 'kept' in COMMENTS alone.
            exec(QStringLiteral("INSERT INTO OENOTE (NUMBER, TYPE, TERMS, COMMENTS) VALUES (:N, :T, 'old', 'kept')"), key);
            exec(QStringLiteral("INSERT INTO Commissn (SalesMan, ID, NUMBER, DOCTYPE, Amount) VALUES ('Old Seller', :C, :N, :T, 9)"),
                 {{QStringLiteral("N"), number()}, {QStringLiteral("T"), QStringLiteral("I")}, {QStringLiteral("C"), cust("TBUS")}});
        }
        dm->tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Test Seller"));
        dm->SetJobNoText(QStringLiteral("j1"));
        dm->SaveHeader();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"), key).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT TERMS FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"), key).toString(),
                  QStringLiteral("The 20th of the month following"));
        // Read through the open notes table, not by a query, to show that it has moved to the row
        // of the saved header.
        EXPECT_EQ(dm->tblOENote_[QStringLiteral("TERMS")].asString(), QStringLiteral("The 20th of the month following"));
        if (leftover) {
            EXPECT_EQ(dm->tblOENote_[QStringLiteral("COMMENTS")].asString(), QStringLiteral("kept"));
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Commissn WHERE NUMBER = :N AND DOCTYPE = :T"), key).toInt(), 1);
        // In the leftover round the row held 'Old Seller', so this shows that it was updated as
        // well as not doubled.
        EXPECT_EQ(scalar(QStringLiteral("SELECT SalesMan FROM Commissn WHERE NUMBER = :N AND DOCTYPE = :T"), key).toString().trimmed(),
                  QStringLiteral("Test Seller"));
        // No line was added to this invoice.
        EXPECT_EQ(dm->MaxListOrder(), 0);
    }
}

// An automatic number that is stored already (the counter set back, or a
// number typed elsewhere) gives way at the save to the next free one.
class NumberInUse : public EngineTest, public ::testing::WithParamInterface<TDocType> {};

TEST_P(NumberInUse, AnAutomaticNumberStoredAlreadyGivesWayAtTheSave)
{
    const TDocType kind = GetParam();
    // Invoices and orders are numbered from separate counters in Sys.
    const char *counter = kind == dtInvoice ? "OEINVOICE" : "OEORDER";
    makeModules();
    // Start above every number the shop holds already, whatever the demo grows to.
    // Numbers are stored right-justified, so the greatest string is the greatest number.
    const int base = scalar(QStringLiteral("SELECT MAX(NUMBER) FROM OE")).toString().trimmed().toInt() + 100;
    setSys(QLatin1String(counter), base);
    // Takes the counter's number and the one after it, so a single step forward is not enough.
    // With 1000 as the greatest number, base is 1100, 1100 and 1101 are taken, the document is
    // stored as 1102 and the counter is left at 1103.
    for (int n : {base, base + 1})
        exec(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID) VALUES (:N, :T, :C)"),
             {{QStringLiteral("N"), RightJustify(QString::number(n), 8)}, {QStringLiteral("T"), sDocType(kind)},
              {QStringLiteral("C"), cust("TBUS")}});
    newDocument(kind, cust("TBUS"));
    EXPECT_EQ(number(), RightJustify(QString::number(base + 2), 8));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"), doc()).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(counter))).toInt(), base + 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NumberInUse, ::testing::Values(dtInvoice, dtOrder));

} // namespace
