// The maintenance moves on the demo shop: a quote group copied to another
// customer, issued samples moved, a purchase order given to another vendor
// and the product of a posted invoice line changed, each a unit of work that
// keeps all or nothing.

#include "ADFixture.h"

#include "zarn/ad/MaintTransfers.h"
#include "zarn/ad/Transfers.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/NewInvItemPicture.h"
#include "zarn/db/Query.h"
#include "zarn/test/PostingTraceFile.h"
#include "zarn/test/Racers.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include "zarn/base/StrUtil.h"

#include <QDate>
#include <QSet>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace zarn;
using namespace zarn::ad;
using zarn::ui::ScopedScriptedPrompter;

namespace mainttransferstest {

// Turns a Latin-1 literal into a QString with its blanks intact. The leading blanks in the
// literals are part of the keys: customers and vendors fill 6 characters ("  T901"), quotes and
// invoices 8 ("  QG9001", "   IZ901"), purchase orders 10 ("    PZ9001"). The SQL here compares
// the padded text, so a key with a blank dropped would find nothing.
QString s(const char *t) { return QLatin1String(t); }

// Base of the other three fixtures in this file, so the customers added here are there for the
// sample, purchase order and change product tests too. Its helpers write straight to the tables,
// without going through the moves under test.
class MaintTransfers : public adtest::ADFixture {
protected:
    MaintTransfers() : ADFixture(test::ShopDataset::Kind::Shop)
    {
        // Each customer differs in what a move has to look at: T901 is a business with one address
        // line, T902 is residential and so is known by first name and company, T903 has a second
        // address line, and T904 is inactive and must be refused as a receiver. They share one
        // city, so the last ship-to line comes out the same for T902 and T903.
        customer(s("  T901"), s("Harbour Tiles"), s("Ann"), true, s("1 Quay St"), s(""));
        customer(s("  T902"), s("Lund"), s("Mia"), false, s("9 Elm Rd"), s(""));
        customer(s("  T903"), s("Corner Carpets"), s("Bo"), true, s("4 Main St"), s("Unit 2"));
        customer(s("  T904"), s("Gone Ltd"), s(""), true, s("1 Old Rd"), s(""), true);
    }
    void customer(const QString &id, const QString &company, const QString &first, bool business,
                  const QString &addr1, const QString &addr2, bool inactive = false)
    {
        // The tax authority and the town are fixed because the tests compare them as literals:
        // 'GST' and "Ashby 2040 NSW". Changing them here means changing the expected ship-to lines
        // below.
        con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, BUSRES, ADDR1, ADDR2, CITY, STATE, ZIP, TAXAUTH, "
                        "InActive) VALUES (:I, :C, :F, :B, :A1, :A2, 'Ashby', 'NSW', '2040', 'GST', :IN)"),
                      {{s("I"), id},
                       {s("C"), company},
                       {s("F"), first},
                       {s("B"), business},
                       {s("A1"), addr1},
                       {s("A2"), addr2},
                       {s("IN"), inactive}});
    }
    // Writes one whole document: a header, two lines, two notes on the first line and a header
    // note. The type letter goes into the key of each of these rows, so the same number can be
    // stored under two types, as a later test does with QG9001.
    void doc(const QString &number, const QString &type, const QString &cust, double subtotal = 100)
    {
        // PRINTED, COMPLETE and CP_ID are set to values a blank row would not have, so a copy can
        // be seen to reset the first and carry the other two over.
        con().execute(s("INSERT INTO OE (ID, TYPE, NUMBER, [DATE], SALESMAN, SUBTOTAL, FEDTAX, PRINTED, POSTED, "
                        "COMPLETE, CP_ID) VALUES (:C, :T, :N, :D, 'Pat', :S, 10, TRUE, FALSE, TRUE, 3)"),
                      {{s("C"), cust}, {s("T"), type}, {s("N"), number}, {s("D"), QDate(2020, 1, 2)}, {s("S"), subtotal}});
        con().execute(s("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], QtyShip, Price, Extend, "
                        "PONumber) VALUES (:T, :N, 1, 1, 'CARPET', 'Broadloom', 3, 20, 60, 'P1')"),
                      {{s("T"), type}, {s("N"), number}});
        con().execute(s("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], ParentRec) "
                        "VALUES (:T, :N, 2, 2, 'UNDERLAY', 'Felt', 1)"),
                      {{s("T"), type}, {s("N"), number}});
        // Both notes belong to the same line, so that a test can tell a copy of the first note
        // alone from a copy of both.
        for (const char *note : {"first note", "second note"})
            con().execute(s("INSERT INTO OEDTNote (Type, Number, ParentRec, Item, Notes) VALUES (:T, :N, 1, 'CARPET', "
                            ":X)"),
                          {{s("T"), type}, {s("N"), number}, {s("X"), QLatin1String(note)}});
        con().execute(s("INSERT INTO OENOTE (TYPE, NUMBER, COMMENTS) VALUES (:T, :N, 'Lounge and hall')"),
                      {{s("T"), type}, {s("N"), number}});
    }
    // A group with two members, and a member row whose quote is gone.
    void group()
    {
        // The group's subtotal of 300 stands apart from the members' default of 100, so a header
        // copied from the wrong document would show.
        doc(s("  QG9001"), s("G"), s("  T901"), 300);
        doc(s("  QG9002"), s("M"), s("  T901"));
        doc(s("  QG9003"), s("M"), s("  T901"));
        // Three group rows but only two member documents: QG9009 has a row here and none in OE. A
        // copy of this group therefore makes three documents, the group itself and two members.
        for (const char *m : {"  QG9002", "  QG9003", "  QG9009"})
            con().execute(s("INSERT INTO OEQuoteGrps (PARENT, QUOTE, CUSTOMER, ParentType, QuoteType) "
                            "VALUES ('  QG9001', :Q, '  T901', 'G', 'M')"),
                          {{s("Q"), QLatin1String(m)}});
    }
    // Reads any whole number from a one-value query, not only a COUNT. A null result comes back as
    // 0.
    int count(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p).toInt(); }
    // Counts headers of every type, so a group with two members counts as 3.
    int docs(const QString &cust) { return count(s("SELECT COUNT(*) FROM OE WHERE ID = :C"), {{s("C"), cust}}); }
    static void enter(QLineEdit *edit, const QString &text)
    {
        // setText() alone does not emit editingFinished(), and the dialogs do their checking and
        // padding on that signal. Emitting it by hand stands for the user leaving the edit.
        edit->setText(text);
        emit edit->editingFinished();
    }
    // Returns the message number a refusal carries, or 0 when the call went through. Only
    // EZarnException is caught, so any other exception goes on to fail the test instead of passing
    // for a refusal.
    static int numberOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const EZarnException &e) {
            return e.number();
        }
        return 0;
    }
};

TEST_F(MaintTransfers, ACopiedGroupGetsNewQuoteNumbersAndGroupRowsOfItsKindsForTheQuoteTransfer)
{
    group();
    // The quote counter is read before the copy because the copy is expected to start at this very
    // number. With a counter of 500 the three new documents would be 500, 501 and 502, with the
    // group first in the list.
    const int before = con().scalar(s("SELECT OEQUOTE FROM Sys")).toInt();
    const QStringList made = CopyQuoteGroup(dm->MainCon(), s("  T901"), s("  T902"), s("  QG9001"));
    ASSERT_EQ(made.size(), 3); // the group and its two members; the missing member is skipped
    for (int i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i].trimmed().toInt(), before + i) << made[i].toStdString();
    // The columns are checked by position below, so a column added in the middle of this list
    // shifts every index after it.
    const QVariantList head =
        con().row(s("SELECT ID, TYPE, SUBTOTAL, PRINTED, POSTED, COMPLETE, CP_ID, SHIPTO1, SHIPTO3, SHIPTO4, [DATE] "
                    "FROM OE WHERE NUMBER = :N AND TYPE = 'G'"),
                  {{s("N"), made[0]}});
    ASSERT_FALSE(head.isEmpty());
    EXPECT_EQ(head[0].toString(), s("  T902"));
    EXPECT_DOUBLE_EQ(head[2].toDouble(), 300);
    // The source was stored with PRINTED true, so false here shows that the copy starts unprinted,
    // not that the flag was merely carried over.
    EXPECT_FALSE(head[3].toBool());
    EXPECT_FALSE(head[4].toBool());
    EXPECT_TRUE(head[5].toBool());
    EXPECT_EQ(head[6].toInt(), 3);
    EXPECT_EQ(head[7].toString(), s("Mia Lund")); // residential: first name and company
    EXPECT_EQ(head[8].toString(), s("Ashby 2040 NSW")); // no second address line
    EXPECT_TRUE(head[9].toString().isEmpty());
    EXPECT_EQ(head[10].toDate(), QDate::currentDate());
    // The rows the quote transfer reads: parent kind G, member kind M.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OEQuoteGrps WHERE PARENT = :P AND ParentType = 'G' AND QuoteType = 'M' "
                      "AND CUSTOMER = '  T902' AND QUOTE IN (:A, :B)"),
                    {{s("P"), made[0]}, {s("A"), made[1]}, {s("B"), made[2]}}),
              2);
    // Lines keep their numbers and kit links, only the first line note travels,
    // the purchase-order fields stay behind.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'M' AND ((RecordNo = 1 AND "
                      "PONumber IS NULL) OR (RecordNo = 2 AND ParentRec = 1))"),
                    {{s("N"), made[1]}}),
              2);
    // scalar() gives one value only, so this alone would not notice a second note in the copy. The
    // count that follows settles that there is just one.
    EXPECT_EQ(con().scalar(s("SELECT Notes FROM OEDTNote WHERE Number = :N AND Type = 'M'"), {{s("N"), made[2]}})
                  .toString(),
              s("first note"));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OEDTNote WHERE Number = :N"), {{s("N"), made[2]}}), 1);
    EXPECT_EQ(con().scalar(s("SELECT COMMENTS FROM OENOTE WHERE NUMBER = :N AND TYPE = 'G'"), {{s("N"), made[0]}})
                  .toString(),
              s("Lounge and hall"));
    // The source stays as it was.
    EXPECT_EQ(docs(s("  T901")), 3);
}

// The copy's group rows are what the quote transfer reads: the copied group
// moves on to a third customer whole, members and group rows with it, and
// the original group stays where it was.
TEST_F(MaintTransfers, TheQuoteTransferMovesACopiedGroupOnToAThirdCustomerWithItsMembers)
{
    group();
    const QStringList made = CopyQuoteGroup(dm->MainCon(), s("  T901"), s("  T902"), s("  QG9001"));
    // Guards the made[0] to made[2] used below; an ASSERT ends the test here where an EXPECT would
    // let it read past the end of the list.
    ASSERT_EQ(made.size(), 3);
    ARTransferInput in;
    in.mode = TransferMode::Quotes;
    in.from = s("  T902");
    in.to = s("  T903");
    in.docs = LoadTransferDocs(con(), in.mode, in.from, made[0]);
    ASSERT_EQ(in.docs.size(), 1u);
    EXPECT_EQ(in.docs[0].Type, s("G"));
    sqlstatements::TSQLLines lines;
    TransferJournal journal;
    // The transfer takes two steps: the statements are gathered in lines first and then run in
    // order by RunTransferLines. The journal is filled on the way and is not looked at here.
    BuildARTransfer(*dm, in, lines, journal);
    RunTransferLines(lines, con());
    // Ordering by number puts the group first, because the copy gave it the lowest of three
    // numbers in a row. The expected list of one G and two M relies on that.
    db::Query q(dm->MainCon(), s("SELECT NUMBER, TYPE, ID FROM OE WHERE NUMBER IN (:A, :B, :C) ORDER BY NUMBER"));
    q.setParam(s("A"), made[0]);
    q.setParam(s("B"), made[1]);
    q.setParam(s("C"), made[2]);
    q.open();
    QStringList got;
    for (q.first(); !q.eof(); q.next())
        got << q[s("TYPE")].asString() + QLatin1Char('@') + q[s("ID")].asString().trimmed();
    EXPECT_EQ(got, (QStringList{s("G@T903"), s("M@T903"), s("M@T903")}));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OEQuoteGrps WHERE PARENT = :P AND CUSTOMER = '  T903'"), {{s("P"), made[0]}}),
              2);
    EXPECT_EQ(docs(s("  T902")), 0);
    EXPECT_EQ(docs(s("  T901")), 3);
    // Three, not two: the row for the absent QG9009 belongs to the original group as well and must
    // not be touched by a transfer of the copy.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OEQuoteGrps WHERE PARENT = '  QG9001' AND CUSTOMER = '  T901'")), 3);
}

TEST_F(MaintTransfers, TheCopyTakesTheGroupForANumberHeldTwiceAndTheSecondAddressLineForABusiness)
{
    group();
    // The same number now exists as a group and as a plain quote. Three documents made show that
    // the group was taken, since a plain quote copies as one document.
    doc(s("  QG9001"), s("Q"), s("  T901"));
    const QStringList made = CopyQuoteGroup(dm->MainCon(), s("  T901"), s("  T903"), s("  QG9001"));
    ASSERT_EQ(made.size(), 3);
    // The number alone is enough to find the header, because a freshly made number is not shared
    // with a document of another type.
    const QVariantList head = con().row(s("SELECT TYPE, SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, TAXAUTH FROM OE "
                                          "WHERE NUMBER = :N"),
                                        {{s("N"), made[0]}});
    // The replace() turns the first customer's street into "4 Main St", so the expected address is
    // that of the receiver T903 and not of T901, whose quote was copied. With a second address
    // line present, "Unit 2" takes SHIPTO3 and the town moves down to SHIPTO4.
    EXPECT_EQ(head, (QVariantList{s("G"), s("Corner Carpets"), s("1 Quay St").replace(s("1 Quay St"), s("4 Main St")),
                                  s("Unit 2"), s("Ashby 2040 NSW"), s("GST")}));
    // A single quote copies alone.
    doc(s("  QS9100"), s("Q"), s("  T901"));
    EXPECT_EQ(CopyQuoteGroup(dm->MainCon(), s("  T901"), s("  T903"), s("  QS9100")).size(), 1);
}

TEST_F(MaintTransfers, AFailureMidCopyLeavesNoNewDocumentAndRefusalsSayWhy)
{
    group();
    const int before = count(s("SELECT COUNT(*) FROM OE"));
    const int groups = count(s("SELECT COUNT(*) FROM OEQuoteGrps"));
    int seen = 0;
    // The callback is called as the copy goes along, and throwing from its second call stops the
    // copy with work already begun. The exception must reach the caller unchanged, and the counts
    // of headers and group rows must be what they were before.
    EXPECT_THROW(CopyQuoteGroup(dm->MainCon(), s("  T901"), s("  T902"), s("  QG9001"),
                                [&seen](const QString &) {
                                    if (++seen == 2)
                                        throw std::runtime_error("disk full");
                                }),
                 std::runtime_error);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OE")), before);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OEQuoteGrps")), groups);
    EXPECT_EQ(docs(s("  T902")), 0);

    // One refusal: who copies what to whom, and the message number it must carry.
    struct Case {
        const char *from, *to, *number;
        int message;
    };
    // In order: the same customer on both sides, an inactive receiver, a receiver that does not
    // exist, a group that belongs to T901 but is asked for under T902, and a member quote named on
    // its own. Unknown receiver and lone member share message 6006, so the values printed with a
    // failure are needed to tell them apart.
    for (const Case &c : {Case{"  T901", "  T901", "  QG9001", 6088}, Case{"  T901", "  T904", "  QG9001", 6545},
                          Case{"  T901", "  T999", "  QG9001", 6006}, Case{"  T902", "  T903", "  QG9001", 6336},
                          Case{"  T901", "  T902", "  QG9002", 6006}})
        EXPECT_EQ(numberOf([&] { CopyQuoteGroup(dm->MainCon(), QLatin1String(c.from), QLatin1String(c.to),
                                                QLatin1String(c.number)); }),
                  c.message)
            << c.from << c.to << c.number;
}

TEST_F(MaintTransfers, CopyQuotesAsksFirstCopiesOnYesAndSaysDone)
{
    group();
    TfrmCopyQuoteGroup form(dm->MainCon());
    form.show();
    EXPECT_FALSE(form.bbnOK->isEnabled());
    EXPECT_FALSE(form.dbeInv->isEnabled());
    // From and To are entered before the number, since the number's edit starts out disabled and
    // the quote is looked up for a customer. The lower case, unpadded text is deliberate: the
    // dialog has to turn "t901" into "  T901" itself.
    for (auto [edit, text] : {std::pair{form.dbeFrom, "t901"}, std::pair{form.dbeTo, "t902"},
                              std::pair{form.dbeInv, "qg9001"}})
        enter(edit, QLatin1String(text));
    // Only one answer is put in for now. The rest are added after the first click, so that the No
    // is checked on its own.
    ScopedScriptedPrompter script({"no"});
    EXPECT_EQ(form.dbeFrom->text(), s("  T901"));
    ASSERT_TRUE(form.bbnOK->isEnabled());
    form.bbnOKClick(); // No: nothing copied, the dialog stays
    EXPECT_EQ(docs(s("  T902")), 0);
    EXPECT_FALSE(form.result() == QDialog::Accepted);
    script->addAnswers({"yes", "ok"});
    form.bbnOKClick();
    EXPECT_EQ(docs(s("  T902")), 3);
    QList<int> asked;
    for (const auto &r : script->records())
        asked << r.number;
    // The question 8139 appears twice, once for the No and once for the Yes, and 5045 follows only
    // the second. A done message after the No would make the list longer.
    EXPECT_EQ(asked, (QList<int>{8139, 8139, 5045}));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Two programs copying the same group at once: each copy that says so is
// whole, with quote numbers of its own; one that fails leaves nothing.
TEST_F(MaintTransfers, TwoProgramsCopyingOneGroupAtOnceMakeWholeCopiesWithNumbersOfTheirOwn)
{
    group();
    for (int round = 0; round < test::raceRounds(3); ++round) {
        // Taken anew in each round, as the sum at the end of the round is measured against it.
        const int before = count(s("SELECT COUNT(*) FROM OE"));
        // Two separate programs run the copy against the same shop, and each gives back one line
        // of text. The answers keep the order of the commands, so said[0] belongs to the copy for
        // T902 and said[1] to the one for T903. Here made is the fixture's own, not the list of
        // numbers that other tests keep in a local of that name.
        const QStringList said =
            test::race({{s("zarn_ad_setup_racer"), {s("copy"), made.path(), s("  T901"), s("  T902"), s("  QG9001")}},
                        {s("zarn_ad_setup_racer"), {s("copy"), made.path(), s("  T901"), s("  T903"), s("  QG9001")}}});
        QStringList numbers;
        int copies = 0;
        for (int i = 0; i < said.size(); ++i) {
            const QString &w = said[i];
            // Being refused is a fair outcome for a program that lost the race. What it may have
            // left behind is caught by the header count at the end of the round.
            if (w.startsWith(s("refused")))
                continue;
            ASSERT_TRUE(w.startsWith(s("copied "))) << w.toStdString();
            ++copies;
            // Cuts off the 7 characters of "copied " and splits the rest, so "copied 501,502,503"
            // gives three numbers with the group first.
            const QStringList copy = w.mid(7).split(QLatin1Char(','));
            ASSERT_EQ(copy.size(), 3) << w.toStdString();
            const QString to = i == 0 ? s("  T902") : s("  T903");
            // Pads the number back to the 8 characters it is stored with: "501" becomes five
            // blanks and 501.
            const QString parent = RightJustify(copy[0], 8);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'G' AND ID = :C"),
                            {{s("N"), parent}, {s("C"), to}}),
                      1);
            // Starts at 1 because entry 0 is the group. The join asks for the member's group row
            // and its document together, both under the same customer, so a row without a document
            // or a document left with the other customer gives 0.
            for (int m = 1; m < 3; ++m)
                EXPECT_EQ(count(s("SELECT COUNT(*) FROM OEQuoteGrps G JOIN OE O ON O.NUMBER = G.QUOTE AND O.TYPE = 'M' "
                                  "WHERE G.PARENT = :P AND G.QUOTE = :Q AND G.CUSTOMER = :C AND O.ID = :C"),
                                {{s("P"), parent}, {s("Q"), RightJustify(copy[m], 8)}, {s("C"), to}}),
                          1)
                    << w.toStdString();
            numbers << copy;
        }
        // Both programs being refused would pass every other check of the round, so at least one
        // copy is demanded.
        EXPECT_GE(copies, 1) << said.join(s(" / ")).toStdString();
        // A set drops duplicates, so equal sizes mean that no number was given out twice, within a
        // copy or between the two.
        EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size())
            << said.join(s(" / ")).toStdString();
        // Each copy that reported success adds exactly three headers. With one copied and one
        // refused the total must be before + 3; anything more was left by the refused one.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM OE")), before + 3 * copies) << said.join(s(" / ")).toStdString();
        // Takes away the copies' group rows and headers so that the next round finds the two
        // receivers without quotes again. The original group's rows are spared, as every round
        // copies from them.
        con().execute(s("DELETE FROM OEQuoteGrps WHERE PARENT <> '  QG9001'"));
        con().execute(s("DELETE FROM OE WHERE ID IN ('  T902', '  T903')"));
    }
}

class MaintSamples : public MaintTransfers {
protected:
    // Adds one sample that went out on 1 March 2020 and returns its record number. An empty
    // returned value makes a sample that is still out.
    qint64 sample(const QString &cust, const char *item, const QVariant &returned)
    {
        // The company name is stored on the sample row itself, so moving a sample has to rewrite
        // it along with the customer. The address and phone are stored there too, but stay as they
        // were.
        con().execute(s("INSERT INTO SAMPLEIO (ID, Item, [Desc], DateOut, Due, DateReturn, Salesman, Company, Price, "
                        "ApproDockt, ApproDate, Lost, [Return], DaysOut, Address, Phone) VALUES (:C, :I, 'Swatch', :O, "
                        ":DU, :R, 'Pat', 'Harbour Tiles', 12.5, 'AP1001', :O, FALSE, TRUE, 7, '1 Quay St', '555')"),
                      {{s("C"), cust},
                       {s("I"), QLatin1String(item)},
                       {s("O"), QDate(2020, 3, 1)},
                       {s("DU"), QDate(2020, 3, 8)},
                       {s("R"), returned}});
        // The highest RecordID is taken for the row just added. That holds as long as the ids rise
        // and nothing else inserts between the two statements.
        return con().scalar(s("SELECT MAX(RecordID) FROM SAMPLEIO")).toLongLong();
    }
};

TEST_F(MaintSamples, AMovedSampleKeepsItsDatesAndDocketOnlyTheCustomerAndCompanyChange)
{
    // Two ways in which a sample can have no return date: a null here and the zero date on the
    // next one. Both have to move. The third sample has a real return date and is not in the list
    // given to the move, so it must stay.
    const qint64 a = sample(s("  T901"), "S-OAK", QVariant(QMetaType::fromType<QDate>()));
    const qint64 b = sample(s("  T901"), "S-ASH", QDate(1899, 12, 30)); // a zero date
    const qint64 c = sample(s("  T901"), "S-ELM", QDate(2020, 3, 5));
    EXPECT_EQ(MoveSamples(dm->MainCon(), s("  T901"), s("  T902"), {a, b}), 2);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  T901'")), 1);
    db::Query q(dm->MainCon(), s("SELECT Item, Company, DateOut, Due, ApproDockt, ApproDate, Salesman, Price, Address, "
                                 "Phone, DateReturn FROM SAMPLEIO WHERE ID = '  T902' ORDER BY Item"));
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        // Joins every field into one text per row, with "-" for a null, so a single comparison
        // covers all the columns that must keep their value. The zero date of S-ASH has to read as
        // "-" as well.
        for (const auto &f : q.fields())
            cells << (f->isNull() ? s("-") : f->value().toString());
        // Cell 7 is the price in the order of the SELECT. It is written again from the plain
        // number so that the text is "12.5" however the field's own value is rendered.
        cells[7] = QString::number(q[s("Price")].asFloat());
        rows << cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(rows.join(QLatin1Char('\n')).toStdString(),
              "S-ASH|Lund|2020-03-01|2020-03-08|AP1001|2020-03-01|Pat|12.5|1 Quay St|555|-\n"
              "S-OAK|Lund|2020-03-01|2020-03-08|AP1001|2020-03-01|Pat|12.5|1 Quay St|555|-");
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM SAMPLEIO WHERE RecordID = :R AND ID = '  T901'"), {{s("R"), c}}), 1);
}

TEST_F(MaintSamples, AFailedMoveLeavesEverySampleUnderFromAndTheDialogSaysNoDone)
{
    const qint64 a = sample(s("  T901"), "S-OAK", QVariant());
    const qint64 b = sample(s("  T901"), "S-ASH", QVariant());
    int seen = 0;
    // Both samples are handed over and the second call of the callback throws. The counts after it
    // show that the sample already dealt with went back under T901 too.
    EXPECT_THROW(MoveSamples(dm->MainCon(), s("  T901"), s("  T902"), {a, b},
                             [&seen](const QString &) {
                                 if (++seen == 2)
                                     throw std::runtime_error("lost connection");
                             }),
                 std::runtime_error);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  T901'")), 2);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  T902'")), 0);
    EXPECT_EQ(numberOf([&] { MoveSamples(dm->MainCon(), s("  T901"), s("  T901"), {a}); }), 6088);
    // numberOf() gives only the number, so the same refusal is caught once more here to look at
    // the values inserted in its message.
    try {
        MoveSamples(dm->MainCon(), s("  T901"), s("  T901"), {a});
        ADD_FAILURE() << "the same customer twice was let through";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.inserted(), QList<int>{27}); // "customer" named in the refusal
    }

    // The dialog: OK only with From, To and a tick; the same customer refused.
    TfrmTransferSamples form(dm->MainCon());
    form.show();
    ScopedScriptedPrompter script({"ok"});
    enter(form.dbedFrom, s("t901"));
    // The refusal comes as soon as the edit is left, not on OK, and empties the edit. The one "ok"
    // in the script answers that message.
    enter(form.dbedTo, s("t901"));
    EXPECT_TRUE(form.dbedTo->text().isEmpty()); // the entry is refused
    ASSERT_FALSE(script->records().isEmpty());
    EXPECT_EQ(script->records().last().number, 6088);
    // The grid is filled from From alone; it lists both samples while To is still empty.
    EXPECT_EQ(form.dbgSamples->rowCount(), 2);
    EXPECT_FALSE(form.bbnOK->isEnabled());
    enter(form.dbedTo, s("t902"));
    EXPECT_FALSE(form.bbnOK->isEnabled());
    // Stands for a click that ticks the first row. Column 7 holds the tick, and only now, with
    // both customers and a ticked row, does OK open.
    form.Toggle(0);
    EXPECT_EQ(form.dbgSamples->item(0, 7)->text(), QString(QChar(0x2714)));
    EXPECT_TRUE(form.bbnOK->isEnabled());
    // Another program moves the sample away first: the move keeps nothing half done.
    con().execute(s("UPDATE SAMPLEIO SET ID = '  T903'"));
    script->addAnswers({"yes", "ok"});
    form.bbnOKClick();
    QList<int> said;
    for (const auto &r : script->records())
        said << r.number;
    // The last two records are the question and the done message. The tick still points at a
    // sample that T901 no longer holds, so the move finds nothing to change and yet ends normally,
    // without an error.
    EXPECT_EQ(said.mid(said.size() - 2), (QList<int>{8141, 5045})) << "nothing was ticked that From still holds";
}

TEST_F(MaintSamples, ASampleMovedThroughTheDialogGoesUnderToAfterYes)
{
    sample(s("  T901"), "S-OAK", QVariant());
    TfrmTransferSamples form(dm->MainCon());
    form.show();
    form.dbedFrom->setText(s("t901"));
    emit form.dbedFrom->editingFinished();
    form.dbedTo->setText(s("t902"));
    emit form.dbedTo->editingFinished();
    form.Toggle(0);
    // While it moves the wait box says so; it is gone before anything else is told.
    QStringList waiting;
    // The hook runs while the move is under way, the only moment at which the wait box can be seen
    // from here. It notes the box's text, or "no box" so that an absent box fails the comparison
    // later instead of crashing on a null pointer.
    form.MoveStep = [&](const QString &) {
        waiting << (PleaseWaitBox() ? PleaseWaitBox()->lblStatus->text() : s("no box"));
    };
    ScopedScriptedPrompter script({"yes", "ok"});
    form.bbnOKClick();
    EXPECT_EQ(script->records().first().text, s("Move the records from Harbour Tiles to Lund?"));
    EXPECT_EQ(script->records().last().number, 5045);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  T902' AND Company = 'Lund'")), 1);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // One entry, because one sample was ticked and the hook ran once for it.
    EXPECT_EQ(waiting, QStringList{s("Processing samples, please wait...")});
    EXPECT_EQ(PleaseWaitBox(), nullptr);
    // A move that fails: the box closes, the refusal is told, no 5045.
    sample(s("  T901"), "S-ASH", QVariant());
    // S-OAK has gone to T902 by now, so S-ASH is the only sample left under T901 and row 0 of the
    // new dialog is certain to be that one.
    TfrmTransferSamples failing(dm->MainCon());
    failing.show();
    enter(failing.dbedFrom, s("t901"));
    enter(failing.dbedTo, s("t902"));
    failing.Toggle(0);
    // Throws the program's own exception type, which the dialog is expected to turn into a
    // message. The click returns normally and the second answer, "ok", closes that message.
    failing.MoveStep = [](const QString &) { throw EZarnException(6006, {27}); };
    script->addAnswers({"yes", "ok"});
    failing.bbnOKClick();
    EXPECT_EQ(PleaseWaitBox(), nullptr);
    EXPECT_EQ(script->records().last().number, 6006);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  T901'")), 1);
    EXPECT_NE(failing.result(), QDialog::Accepted);
}

TEST_F(MaintSamples, TwoProgramsMovingOneSampleAtOnceLeaveItUnderExactlyOneCustomer)
{
    for (int round = 0; round < test::raceRounds(3); ++round) {
        const qint64 id = sample(s("  T901"), "S-RACE", QVariant());
        const QString rec = QString::number(id);
        const QStringList said =
            test::race({{s("zarn_ad_setup_racer"), {s("samples"), made.path(), s("  T901"), s("  T902"), rec}},
                        {s("zarn_ad_setup_racer"), {s("samples"), made.path(), s("  T901"), s("  T903"), rec}}});
        // Exactly one program may claim the sample. The other finds nothing left under T901 and
        // says "moved 0", or is refused; two claims would mean that one move had overwritten the
        // other.
        EXPECT_EQ(said.count(s("moved 1")), 1) << said.join(s(" / ")).toStdString();
        for (const QString &w : said)
            EXPECT_TRUE(w == s("moved 1") || w == s("moved 0") || w.startsWith(s("refused")))
                << w.toStdString();
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM SAMPLEIO WHERE Item = 'S-RACE'")), 1);
        // Together with the count before it this says that there is still one row and that it has
        // left T901, so the claim of "moved 1" was true.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM SAMPLEIO WHERE Item = 'S-RACE' AND ID = '  T901'")), 0);
        con().execute(s("DELETE FROM SAMPLEIO WHERE Item = 'S-RACE'"));
    }
}

// Adds the vendors and the helpers for orders and their items. Every order and item starts under
// V901, so a vendor other than that can only come from a move.
class MaintPurchaseOrders : public MaintTransfers {
protected:
    MaintPurchaseOrders()
    {
        // V901 and V902 are ordinary vendors. Each of the other three has a single mark set,
        // contractor, service or inactive, so that each refusal has just one possible cause.
        vendor(s("  V901"), false, false, false);
        vendor(s("  V902"), false, false, false);
        vendor(s("  V903"), true, false, false);
        vendor(s("  V904"), false, true, false);
        vendor(s("  V905"), false, false, true);
    }
    void vendor(const QString &id, bool contractor, bool service, bool inactive)
    {
        con().execute(s("INSERT INTO VEND (ID, COMPANY, CONTRACTOR, SERVICE, InActive) VALUES (:I, 'V', :C, :S, :N)"),
                      {{s("I"), id}, {s("C"), contractor}, {s("S"), service}, {s("N"), inactive}});
    }
    void po(const QString &number, const char *flag = nullptr)
    {
        con().execute(s("INSERT INTO IP (NUMBER, ID, TYPE, POSTED, PORECEIPT, CLOSED, APDOCKET, CANCELED) "
                        "VALUES (:N, '  V901', 'P', FALSE, FALSE, FALSE, FALSE, FALSE)"),
                      {{s("N"), number}});
        // A column name cannot be bound as a parameter, so it is put into the statement as text.
        // The flag must therefore be a column of IP written as a literal in the tests.
        if (flag)
            con().execute(s("UPDATE IP SET %1 = TRUE WHERE NUMBER = :N").arg(QLatin1String(flag)), {{s("N"), number}});
    }
    void item(const char *item, int type, const QString &po)
    {
        con().execute(s("INSERT INTO ITEM (ITEM, TYPE, PONUMBER, VENDOR) VALUES (:I, :T, :P, '  V901')"),
                      {{s("I"), QLatin1String(item)}, {s("T"), type}, {s("P"), po}});
    }
    // An order that does not exist gives an empty text, which the checks below rely on for PZ9099.
    QString vendorOf(const QString &po)
    {
        return con().scalar(s("SELECT ID FROM IP WHERE NUMBER = :N"), {{s("N"), po}}).toString();
    }
};

TEST_F(MaintPurchaseOrders, TheChecksRefuseWhatCannotMoveAndLetPostedReceiptedAndClosedOrdersGo)
{
    // One attempt: the order, the vendor it is to go to, the message number expected (0 when it
    // must go through) and the values inserted in that message.
    struct Case {
        const char *number, *flag, *vendor;
        int message;
        QList<int> inserted;
    };
    po(s("    PZ9001"), "CANCELED");
    po(s("    PZ9002"), "APDOCKET");
    po(s("    PZ9003"));
    // The order itself has no mark against it; a payables batch line naming it is what stops the
    // move, with message 6574.
    con().execute(s("INSERT INTO APBtchDT (BATCH, STOCKPO) VALUES ('B1', '    PZ9003')"));
    po(s("    PZ9004"));
    // Here one of the order's lines is the obstacle: its item is of type 5, which gives message
    // 6575.
    con().execute(s("INSERT INTO IPDet (Number, Item) VALUES ('    PZ9004', 'STK5')"));
    item("STK5", 5, s(""));
    po(s("    PZ9005"), "POSTED");
    po(s("    PZ9006"), "PORECEIPT");
    po(s("    PZ9007"), "CLOSED");
    // The order of the rows matters. PZ9005 is used for all the vendor refusals first and goes to
    // V902 only after them, because each refusal is followed by a check that the order is still
    // under V901. Message 6006 is used twice and told apart by its inserted value, 9 for an
    // unknown order and 29 for an unknown vendor.
    for (const Case &c : {Case{"    PZ9001", "", "  V902", 6351, {9, 5062}}, Case{"    PZ9002", "", "  V902", 6351, {9, 5058}},
                          Case{"    PZ9003", "", "  V902", 6574, {}}, Case{"    PZ9004", "", "  V902", 6575, {}},
                          Case{"    PZ9099", "", "  V902", 6006, {9}}, Case{"    PZ9005", "", "  V903", 6310, {29, 45}},
                          Case{"    PZ9005", "", "  V904", 6110, {}}, Case{"    PZ9005", "", "  V905", 6564, {}},
                          Case{"    PZ9005", "", "  V999", 6006, {29}}, Case{"    PZ9005", "", "  V901", 6553, {}},
                          Case{"    PZ9005", "", "  V902", 0, {}}, Case{"    PZ9006", "", "  V902", 0, {}},
                          Case{"    PZ9007", "", "  V902", 0, {}}}) {
        QList<int> inserted;
        int number = 0;
        try {
            TransferPurchaseOrder(dm->MainCon(), QLatin1String(c.number), QLatin1String(c.vendor));
        } catch (const EZarnException &e) {
            number = e.number();
            inserted = e.inserted();
        }
        EXPECT_EQ(number, c.message) << c.number << c.vendor;
        EXPECT_EQ(inserted, c.inserted) << c.number << c.vendor;
        // The vendor is checked after every attempt: nothing for the order that does not exist,
        // V901 after a refusal and V902 after a move. A refusal that had already changed the
        // header would show here.
        EXPECT_EQ(vendorOf(QLatin1String(c.number)).isEmpty() ? s("") : vendorOf(QLatin1String(c.number)),
                  QLatin1String(c.number) == s("    PZ9099") ? s("") : (c.message ? s("  V901") : s("  V902")))
            << c.number;
    }
}

TEST_F(MaintPurchaseOrders, TypeOneItemsFollowTheOrderAndAFailedItemUpdateLeavesTheHeaderAlone)
{
    // Of the three items only ROLL-1 may follow the order: PROD-1 is on it but has type 0, and
    // ROLL-2 has type 1 but names another order.
    po(s("    PZ9010"));
    item("ROLL-1", 1, s("    PZ9010"));
    item("PROD-1", 0, s("    PZ9010"));
    item("ROLL-2", 1, s("    PZ9011"));
    // The callback is handed a text at each step, and the throw waits for the one equal to the new
    // vendor. Afterwards neither the header nor any item may be under V902, so whatever was
    // written before the throw has been taken back.
    EXPECT_THROW(TransferPurchaseOrder(dm->MainCon(), s("    PZ9010"), s("  V902"),
                                       [](const QString &what) {
                                           if (what == s("  V902"))
                                               throw std::runtime_error("item update failed");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(vendorOf(s("    PZ9010")), s("  V901"));
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM ITEM WHERE VENDOR = '  V902'")), 0);
    // The same move without the callback goes through, which shows that the failed attempt left
    // nothing in its way.
    TransferPurchaseOrder(dm->MainCon(), s("    PZ9010"), s("  V902"));
    EXPECT_EQ(vendorOf(s("    PZ9010")), s("  V902"));
    db::Query q(dm->MainCon(), s("SELECT ITEM, VENDOR FROM ITEM WHERE ITEM IN ('ROLL-1', 'PROD-1', 'ROLL-2') "
                                 "ORDER BY ITEM"));
    q.open();
    QStringList got;
    for (q.first(); !q.eof(); q.next())
        got << q[s("ITEM")].value().toString() + QLatin1Char('=') + q[s("VENDOR")].value().toString();
    EXPECT_EQ(got, (QStringList{s("PROD-1=  V901"), s("ROLL-1=  V902"), s("ROLL-2=  V901")}));

    // The dialog refuses the same vendor only on OK.
    TfrmTransferPO form(dm->MainCon());
    form.show();
    form.dbedPO->setText(s("pz9010"));
    emit form.dbedPO->editingFinished();
    form.dbedVend->setText(s("v902"));
    emit form.dbedVend->editingFinished();
    EXPECT_EQ(form.dbedVend->text(), s("  V902"));
    // The order is already with V902 after the move above, and still OK is enabled: the dialog
    // accepts each entry by itself and compares the two only when OK is pressed.
    EXPECT_TRUE(form.btnOK->isEnabled());
    ScopedScriptedPrompter script({"ok"});
    form.actOKExecute();
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().number, 6553);
}

// Two programs giving one order to two vendors at once: however they run,
// the order and its roll items end under the same vendor, one that said so.
TEST_F(MaintPurchaseOrders, TwoProgramsMovingOneOrderAtOnceLeaveItsItemsWithItsVendor)
{
    po(s("    PZ9020"));
    item("ROLL-R1", 1, s("    PZ9020"));
    item("ROLL-R2", 1, s("    PZ9020"));
    for (int round = 0; round < test::raceRounds(3); ++round) {
        // Puts the order and both rolls back under V901, so that every round starts the same
        // whichever program won the last one.
        con().execute(s("UPDATE IP SET ID = '  V901' WHERE NUMBER = '    PZ9020'"));
        con().execute(s("UPDATE ITEM SET VENDOR = '  V901' WHERE PONUMBER = '    PZ9020'"));
        // The second program asks for V901, where the order already is. It is refused if it comes
        // first and can only move the order if the first has already taken it to V902.
        const QStringList said =
            test::race({{s("zarn_ad_setup_racer"), {s("po"), made.path(), s("    PZ9020"), s("  V902")}},
                        {s("zarn_ad_setup_racer"), {s("po"), made.path(), s("    PZ9020"), s("  V901")}}});
        for (const QString &w : said)
            EXPECT_TRUE(w == s("moved") || w.startsWith(s("refused"))) << w.toStdString();
        const QString vendor = vendorOf(s("    PZ9020"));
        // Both rolls must stand under the vendor the header names. A count of 0 or 1 would mean
        // that the two moves had mixed, one winning the header and the other an item.
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM ITEM WHERE PONUMBER = '    PZ9020' AND VENDOR = :V"), {{s("V"), vendor}}),
                  2)
            << said.join(s(" / ")).toStdString();
        // The vendor it ends with is one a program gave it (the second
        // program's V901 can only win after the first moved it away).
        if (vendor == s("  V902"))
            EXPECT_EQ(said[0], s("moved")) << said.join(s(" / ")).toStdString();
        else
            EXPECT_TRUE(said[1] == s("moved") || said[0].startsWith(s("refused")))
                << said.join(s(" / ")).toStdString();
    }
}

// Adds two rolls of the same parent item, a labour item, a posted invoice IZ901 with two lines and
// an unposted one, IZ902. The lines have record numbers 4 and 5 but stand in grid rows 0 and 1, so
// a row number sent in place of a record number would show.
class MaintChangeProduct : public MaintTransfers {
protected:
    MaintChangeProduct()
    {
        con().execute(s("INSERT INTO ITEM (ITEM, TYPE, PARENTITEM, ONHAND, [DESC]) VALUES ('ZR-1', 1, 'ZP', 10, 'Roll "
                        "one'), ('ZR-2', 1, 'ZP', 5, 'Roll two'), ('ZLAB', 3, '', 0, 'Labour')"));
        con().execute(s("INSERT INTO OE (ID, TYPE, NUMBER, POSTED) VALUES ('  T901', 'I', '   IZ901', TRUE), "
                        "('  T901', 'I', '   IZ902', FALSE)"));
        con().execute(s("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], QtyShip) VALUES "
                        "('I', '   IZ901', 4, 1, 'ZR-1', 'Roll one', 2), ('I', '   IZ901', 5, 2, 'ZLAB', 'Labour', 1)"));
    }
};

TEST_F(MaintChangeProduct, ChangeRollCallsThePostingLibraryWithTheLineAndLocationZeroAndOnlyForStockLines)
{
    // The arguments of one call to the posting library, kept so that they can be compared after
    // the dialog is done.
    struct Call {
        QString number, type, item;
        int rec, loc;
    };
    QList<Call> calls;
    // The third argument takes the place of the call into the posting library. Returning true says
    // that the line was changed.
    TfrmChangeProduct form(dm->MainCon(), nullptr, [&](const QString &n, const QString &t, const QString &i, int r, int l) {
        calls.append({n, t, i, r, l});
        return true;
    });
    form.show();
    {
        ScopedScriptedPrompter script({"ok"});
        // IZ902 exists but is not posted, so it is refused with 6094 and the grid stays empty.
        form.dbeInvNo->setText(s("iz902"));
        emit form.dbeInvNo->editingFinished();
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().first().number, 6094);
        EXPECT_EQ(form.dbgOEDet->rowCount(), 0);
    }
    form.dbeInvNo->setText(s("iz901"));
    emit form.dbeInvNo->editingFinished();
    ASSERT_EQ(form.dbgOEDet->rowCount(), 2);
    form.SelectLine(1); // labour: no stock
    EXPECT_FALSE(form.mniChangeRoll->isEnabled());
    EXPECT_FALSE(form.mniReplaceWith->isEnabled());
    form.SelectLine(0);
    EXPECT_TRUE(form.mniChangeRoll->isEnabled());
    {
        ScopedScriptedPrompter script({"cancel"});
        form.mniChangeRollClick();
        EXPECT_TRUE(calls.isEmpty()); // a cancelled pick calls nothing
    }
    {
        ScopedScriptedPrompter script({"pick ZR-2"});
        form.mniChangeRollClick();
    }
    ASSERT_EQ(calls.size(), 1);
    {
        ScopedScriptedPrompter script({"cancel"});
        form.mniReplaceWithClick();
        EXPECT_EQ(calls.size(), 1); // nothing picked, nothing called
    }
    EXPECT_EQ(calls[0].number, s("   IZ901"));
    EXPECT_EQ(calls[0].type, s("I"));
    EXPECT_EQ(calls[0].item, s("ZR-2"));
    // The stored record number, not the grid row, which is 0 for this line.
    EXPECT_EQ(calls[0].rec, 4);
    EXPECT_EQ(calls[0].loc, 0);
    // A customer typed afterwards clears the invoice and its lines.
    enter(form.dbeCustomer, s("t902"));
    EXPECT_TRUE(form.dbeInvNo->text().isEmpty());
    EXPECT_EQ(form.dbgOEDet->rowCount(), 0);
    EXPECT_EQ(form.lblCompany->text(), s("Lund"));
}

TEST_F(MaintChangeProduct, TheRealCallReachesTheTraceLibraryOrSaysTheLibraryIsMissing)
{
    // For the rest of the test the posting calls go to a library that writes each call to a trace.
    // The dialog is made without a function of its own, so it takes the real way into that
    // library.
    test::ScopedPostingTrace trace(s("libZarnPostingStandIn.so"));
    TfrmChangeProduct form(dm->MainCon());
    form.show();
    form.dbeInvNo->setText(s("iz901"));
    emit form.dbeInvNo->editingFinished();
    form.SelectLine(0);
    {
        ScopedScriptedPrompter script({"pick ZR-2"});
        form.mniChangeRollClick();
    }
    const QStringList lines = trace.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(s("ADChangeRoll"))) << lines[0].toStdString();
    // The values are separated by tabs in the order of the call: number, type, new item, record
    // number and location. The 0 at the end is the location sent while stock is not held by
    // location.
    EXPECT_TRUE(lines[0].contains(s("   IZ901\tI\tZR-2\t4\t0"))) << lines[0].toStdString();
    SetPostingLibraryFile(trace.path(s("missing.so")));
    // Two answers are needed, because the roll is picked first and the absent library is noticed
    // only when the call is made.
    ScopedScriptedPrompter script({"pick ZR-2", "ok"});
    form.mniChangeRollClick();
    ASSERT_FALSE(script->records().isEmpty());
    EXPECT_EQ(script->records().last().text, s("Zarn Posting DLL not found."));
}

// What a Change Roll or Replace With hands the posting library, with stock
// held by location and without, picks answered or cancelled on the way.
TEST_F(MaintChangeProduct, BothCommandsSendThePickedItemAndWithStockByLocationThePickedLocation)
{
    // The ids of the locations are read from the shop instead of being assumed, and must differ,
    // or the cases below could not tell the picked location from the line's own.
    const int show = con().scalar(s("SELECT ID FROM ItemLocations WHERE ShortName = 'SHOW'")).toInt();
    const int whse = con().scalar(s("SELECT ID FROM ItemLocations WHERE ShortName = 'WHSE'")).toInt();
    ASSERT_NE(show, whse);
    // ZR-1 lies in SHOW, where the line also has it, and ZR-2 in WHSE. A call that sent the line's
    // old location instead of the picked one would therefore give the wrong id.
    con().execute(s("INSERT INTO ItemDet (Item, ItemLoc, OnHand) VALUES ('ZR-1', :S, 10), ('ZR-2', :W, 5)"),
                  {{s("S"), show}, {s("W"), whse}});
    con().execute(s("UPDATE OEDet SET ItemLoc = :S WHERE Number = '   IZ901' AND RecordNo = 4"), {{s("S"), show}});
    // The list picker of the items: a user without the tree picker's right.
    SetCurrentModuleUser({s("ZPICKER"), s("Z Picker"), s("E1"), QLatin1Char('5')});
    // One run of a command: whether stock is held by location, which of the two commands is used,
    // the answers to its pickers and the call that must come out of it.
    struct Case {
        const char *name;
        bool byLocation;
        bool replace;
        QStringList answers;
        QString called; // "item/location", empty when nothing is called
    };
    const QString w = QString::number(whse);
    // With stock by location Change Roll asks once, and the location comes with the picked roll;
    // Replace With asks for the item and then for the location. Without it both send location 0. A
    // cancel at either question means no call at all, even when the item had already been picked.
    const Case cases[] = {
        {"roll, one stock", false, false, {s("pick ZR-2")}, s("ZR-2/0")},
        {"roll by location", true, false, {s("pick ZR-2")}, s("ZR-2/") + w},
        {"roll by location cancelled", true, false, {s("cancel")}, QString()},
        {"replace, one stock", false, true, {s("pick ZR-2")}, s("ZR-2/0")},
        {"replace by location", true, true, {s("pick ZR-2"), s("pick ") + w}, s("ZR-2/") + w},
        {"replace, location cancelled", true, true, {s("pick ZR-2"), s("cancel")}, QString()},
        {"replace, item cancelled", true, true, {s("cancel")}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        con().execute(s("UPDATE Sys SET MULTILOC = :M"), {{s("M"), c.byLocation}});
        // The settings are held in dm, so a change made straight in the table is not seen until
        // they are read again. The dialog is made after this, so that it starts with the new
        // setting.
        dm->Sys().refresh();
        // Undoes what the function below did to the line in the case before, so each case starts
        // from ZR-1.
        con().execute(s("UPDATE OEDet SET Item = 'ZR-1' WHERE Number = '   IZ901' AND RecordNo = 4"));
        QStringList calls;
        // Stands for the posting library: it changes the line and says so.
        TfrmChangeProduct form(dm->MainCon(), nullptr,
                               [&](const QString &n, const QString &t, const QString &i, int r, int l) {
                                   EXPECT_EQ(n, s("   IZ901"));
                                   EXPECT_EQ(t, s("I"));
                                   EXPECT_EQ(r, 4);
                                   calls << i.trimmed() + QLatin1Char('/') + QString::number(l);
                                   con().execute(s("UPDATE OEDet SET Item = :I WHERE Number = :N AND RecordNo = :R"),
                                                 {{s("I"), i}, {s("N"), n}, {s("R"), r}});
                                   return true;
                               });
        form.show();
        enter(form.dbeInvNo, s("iz901"));
        ASSERT_EQ(form.dbgOEDet->rowCount(), 2);
        // The location column only where stock is held by location.
        EXPECT_EQ(form.dbgOEDet->isColumnHidden(2), !c.byLocation);
        // The cell is filled even in the cases where its column is hidden, so hiding the column is
        // all that the setting changes here.
        EXPECT_EQ(form.dbgOEDet->item(0, 2)->text(), s("SHOW"));
        form.SelectLine(0);
        ScopedScriptedPrompter script(c.answers);
        if (c.replace)
            form.mniReplaceWithClick();
        else
            form.mniChangeRollClick();
        EXPECT_EQ(calls, c.called.isEmpty() ? QStringList() : QStringList{c.called});
        // A change the library made shows at once.
        EXPECT_EQ(form.dbgOEDet->item(0, 0)->text(), c.called.isEmpty() ? s("ZR-1") : s("ZR-2"));
        // The pickers are recorded too, with no positive message number, so anything above 0 would
        // be a message nobody expected.
        for (const auto &r : script->records())
            EXPECT_LE(r.number, 0) << "no message on the way: " << r.text.toStdString();
    }
}

// A line whose item was deleted after the lines were read: Change Roll
// says the item is gone and calls nothing; a library that changed nothing
// leaves the grid as it was.
TEST_F(MaintChangeProduct, AGoneItemIsRefusedAndAnUnchangedLineLeavesTheGridAsItWas)
{
    int calls = 0;
    // Returning false says that the library changed nothing. The dialog then has no reason to read
    // the lines again, which the altered description further down makes visible.
    TfrmChangeProduct form(dm->MainCon(), nullptr, [&](auto &&...) {
        ++calls;
        return false;
    });
    form.show();
    enter(form.dbeInvNo, s("iz901"));
    form.SelectLine(0);
    {
        ScopedScriptedPrompter script({"pick ZR-2"});
        form.mniChangeRollClick();
        EXPECT_EQ(calls, 1);
    }
    // Not refreshed: a line changed meanwhile by someone else still shows as read.
    con().execute(s("UPDATE OEDet SET [Desc] = 'Changed elsewhere' WHERE Number = '   IZ901' AND RecordNo = 4"));
    {
        ScopedScriptedPrompter script({"pick ZR-2"});
        form.mniChangeRollClick();
        EXPECT_EQ(calls, 2);
    }
    // The table already says 'Changed elsewhere', so the old text proves that the grid was not
    // read again after the second call.
    EXPECT_EQ(form.dbgOEDet->item(0, 3)->text(), s("Roll one"));
    con().execute(s("DELETE FROM ITEM WHERE ITEM = 'ZR-1'"));
    // No pick is scripted, only an "ok": the item of the line is looked up before the picker would
    // open, and the refusal comes at once.
    ScopedScriptedPrompter script({"ok"});
    form.mniChangeRollClick();
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().number, 6006);
}

// A double click in an edit of any of the four dialogs picks for it as the
// Pick button does; in the copy, Enter keeps an entry and goes on to the
// next edit, and a refused entry keeps the focus.
TEST_F(MaintChangeProduct, ADoubleClickInAnEditPicksForItAndEnterMovesOnInTheCopy)
{
    group();
    // Takes the first vendor that is not marked service, contractor or inactive, with a null mark
    // counted as not set, so that the vendor picker can be asked for one that an order may go to.
    const QString vendor = con().scalar(s("SELECT MIN(ID) FROM VEND WHERE (SERVICE IS NULL OR SERVICE = :F) AND "
                                          "(CONTRACTOR IS NULL OR CONTRACTOR = :F) AND (InActive IS NULL OR InActive = :F)"),
                                        {{s("F"), false}})
                               .toString();
    ASSERT_FALSE(vendor.isEmpty());
    // Sends a double click to the edit with one scripted answer for the picker it opens.
    // sendEvent() returns only after the event has been handled, so the text read afterwards is
    // already the picked one.
    const auto doubleClick = [](QLineEdit *e, const QString &answer) {
        ScopedScriptedPrompter script({answer});
        e->setFocus();
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), e->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e, &click);
        return e->text();
    };
    TfrmCopyQuoteGroup copy(dm->MainCon());
    copy.show();
    copy.activateWindow();
    EXPECT_EQ(doubleClick(copy.dbeFrom, s("pick T901")), s("  T901"));
    EXPECT_EQ(copy.lblFromDsp->text(), s("Harbour Tiles"));
    EXPECT_EQ(doubleClick(copy.dbeInv, s("pick QG9001")), s("  QG9001"));
    TfrmTransferSamples samples(dm->MainCon());
    samples.show();
    EXPECT_EQ(doubleClick(samples.dbedTo, s("pick T902")), s("  T902"));
    EXPECT_EQ(samples.lblToDsp->text(), s("Lund"));
    TfrmTransferPO po(dm->MainCon());
    po.show();
    EXPECT_EQ(doubleClick(po.dbedVend, s("pick ") + vendor.trimmed()), vendor);
    TfrmChangeProduct change(dm->MainCon(), nullptr, [](auto &&...) { return false; });
    change.show();
    EXPECT_EQ(doubleClick(change.dbeInvNo, s("pick IZ901")), s("   IZ901"));
    EXPECT_EQ(change.dbgOEDet->rowCount(), 2);

    // Enter in the copy: on to To; a refused To keeps the focus.
    TfrmCopyQuoteGroup typed(dm->MainCon());
    // The focus checks below need this window to be the active one, since focusWidget() answers
    // for the active window. Hence the activation and the pass through the event loop before the
    // first key.
    typed.show();
    typed.activateWindow();
    QApplication::processEvents();
    const auto enterIn = [](QLineEdit *e, const QString &text) {
        e->setFocus();
        e->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(e, &enter);
    };
    enterIn(typed.dbeFrom, s("t901"));
    EXPECT_EQ(typed.dbeFrom->text(), s("  T901"));
    // Enter has padded the entry and moved on as well. The first edit asks nothing, so the script
    // is set up only after it, for the refusal of T999.
    EXPECT_EQ(QApplication::focusWidget(), typed.dbeTo);
    ScopedScriptedPrompter script({"ok"});
    enterIn(typed.dbeTo, s("t999"));
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().number, 6006);
    EXPECT_EQ(QApplication::focusWidget(), typed.dbeTo);
}

// Each line shows the picture of its item's kind beside the item number;
// a line without an item shows none.
TEST_F(MaintChangeProduct, EachLineShowsThePictureOfItsItemsKind)
{
    // A line with an empty item number, for which no kind can be found.
    con().execute(s("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc]) VALUES "
                    "('I', '   IZ901', 6, 3, '', 'Note line')"));
    TfrmChangeProduct form(dm->MainCon(), nullptr, [](auto &&...) { return false; });
    form.resize(900, 400);
    form.show();
    enter(form.dbeInvNo, s("iz901"));
    ASSERT_EQ(form.dbgOEDet->rowCount(), 3);
    EXPECT_EQ(form.dbgOEDet->horizontalHeaderItem(1)->text().trimmed(), QString());
    EXPECT_EQ(form.dbgOEDet->columnWidth(1), 16);
    // The pictures follow the item types given in the fixture, 1 for the roll and 3 for labour; -1
    // stands for no picture.
    EXPECT_EQ((QList<int>{form.PictureOf(0), form.PictureOf(1), form.PictureOf(2)}), (QList<int>{1, 3, -1}));
    // Drawn: the roll's picture in its cell, the labour line's its own, the
    // note line's cell left plain.
    form.dbgOEDet->clearSelection();
    // Selected and current cells are painted with a highlight or a frame, which would change the
    // colours compared below.
    form.dbgOEDet->setCurrentItem(nullptr);
    const QImage shot = form.dbgOEDet->viewport()->grab().toImage();
    const auto at = [&](int row) {
        const QRect r = form.dbgOEDet->visualItemRect(form.dbgOEDet->item(row, 1));
        // Reads the spot where pixel (2, 7) of the picture lands when the picture is drawn 1 to
        // the right of and 2 below the corner of the cell. The same pixel is taken from the
        // pictures themselves for comparison. Cell positions count from the viewport, and that is
        // why the viewport is grabbed and not the whole grid.
        return shot.pixelColor(r.left() + 1 + 2, r.top() + 2 + 7);
    };
    const QColor roll = orders::ItemPicture(1).toImage().pixelColor(2, 7);
    const QColor labour = orders::ItemPicture(3).toImage().pixelColor(2, 7);
    EXPECT_EQ(at(0), roll);
    EXPECT_EQ(at(1), labour);
    EXPECT_NE(at(2), roll);
    EXPECT_NE(at(2), labour);
}

TEST_F(MaintTransfers, TheDemoShopsQuoteGroupCopiesWithBothMembersAndItsSampleMovesShownInTheDialogs)
{
    // Takes the customer's lowest group number from the demo data instead of a fixed one; the
    // ASSERT after it stops the test if there is none.
    const QString group = con().scalar(s("SELECT MIN(NUMBER) FROM OE WHERE ID = '  1006' AND TYPE = 'G'")).toString();
    ASSERT_FALSE(group.isEmpty());
    const QStringList made = CopyQuoteGroup(dm->MainCon(), s("  1006"), s("  T902"), group);
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OEQuoteGrps WHERE PARENT = :P AND ParentType = 'G' AND QuoteType = 'M'"),
                    {{s("P"), made[0]}}),
              2);
    EXPECT_GT(count(s("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'M'"), {{s("N"), made[1]}}), 0);

    // The dialogs as the user sees them, with the demo's customers entered.
    const QString dir = QDir::temp().filePath(s("zarn-ad-screens"));
    // The folder must exist before the first picture is saved, because save() does not create it
    // and would return false.
    QDir().mkpath(dir);
    TfrmCopyQuoteGroup copy(dm->MainCon());
    copy.show();
    enter(copy.dbeFrom, s("1006"));
    enter(copy.dbeTo, s("t902"));
    enter(copy.dbeInv, group);
    EXPECT_TRUE(copy.bbnOK->isEnabled());
    EXPECT_TRUE(copy.grab().save(QDir(dir).filePath(s("ad-copy-quotes.png"))));
    TfrmTransferSamples samples(dm->MainCon());
    samples.show();
    enter(samples.dbedFrom, s("1007"));
    enter(samples.dbedTo, s("t902"));
    ASSERT_GE(samples.dbgSamples->rowCount(), 2);
    samples.Toggle(0);
    EXPECT_TRUE(samples.bbnOK->isEnabled());
    EXPECT_TRUE(samples.grab().save(QDir(dir).filePath(s("ad-transfer-samples.png"))));
    ScopedScriptedPrompter script({"yes", "ok"});
    samples.bbnOKClick();
    // T902 had no samples in this test, so the single row is the one that was ticked; the
    // customer's other samples stayed.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  T902'")), 1);
    TfrmTransferPO po(dm->MainCon());
    po.show();
    EXPECT_TRUE(po.grab().save(QDir(dir).filePath(s("ad-transfer-po.png"))));
    const QString invoice =
        con().scalar(s("SELECT MIN(NUMBER) FROM OE WHERE TYPE = 'I' AND POSTED = TRUE")).toString();
    // The function changes nothing and returns false, so the dialog can be shown on a demo invoice
    // without any posting.
    TfrmChangeProduct change(dm->MainCon(), nullptr, [](auto &&...) { return false; });
    change.show();
    enter(change.dbeInvNo, invoice);
    ASSERT_GT(change.dbgOEDet->rowCount(), 0);
    // The first line as stored: its number, quantity, price and amount.
    const QVariantList line = con().row(s("SELECT Item, QtyShip, Price, Extend FROM OEDet WHERE Type = 'I' AND Number = "
                                          ":N ORDER BY ListOrder, RecordNo LIMIT 1"),
                                        {{s("N"), invoice}});
    ASSERT_EQ(line.size(), 4);
    EXPECT_EQ(change.dbgOEDet->item(0, 0)->text(), line[0].toString().trimmed());
    // Columns 4, 5 and 6 of the grid hold quantity, price and amount, the values 1, 2 and 3 of the
    // stored line. Column 5, say, must contain the price with two decimals, 20 as "20.00";
    // contains() leaves room for other characters around the figure.
    for (int col : {1, 2, 3})
        EXPECT_TRUE(change.dbgOEDet->item(0, col + 3)->text().contains(QString::number(line[col].toDouble(), 'f', 2)))
            << change.dbgOEDet->item(0, col + 3)->text().toStdString() << " for " << line[col].toDouble();
    // A price of 0 would make the comparison above say little, as "0.00" turns up easily.
    EXPECT_GT(line[2].toDouble(), 0);
    EXPECT_TRUE(change.grab().save(QDir(dir).filePath(s("ad-change-product.png"))));
    // With stock held by location the lines name their location.
    con().execute(s("UPDATE Sys SET MULTILOC = :T"), {{s("T"), true}});
    // Needed before the next dialog is made, so that it sees the setting just written to the
    // table.
    dm->Sys().refresh();
    TfrmChangeProduct byLocation(dm->MainCon(), nullptr, [](auto &&...) { return false; });
    byLocation.show();
    enter(byLocation.dbeInvNo, invoice);
    EXPECT_FALSE(byLocation.dbgOEDet->isColumnHidden(2));
    EXPECT_TRUE(byLocation.grab().save(QDir(dir).filePath(s("ad-change-product-by-location.png"))));
}

// A screen reader names the issued samples and the document's lines by the
// boxes they stand in.
TEST_F(MaintTransfers, TheSamplesAndTheLinesGridsAreNamedByTheirBoxes)
{
    TfrmTransferSamples samples(dm->MainCon());
    TfrmChangeProduct change(dm->MainCon());
    for (QWidget *w : std::initializer_list<QWidget *>{&samples, &change}) {
        w->show();
        // Looks at every fault the check reports but fails only for a widget without a name, and
        // prints that fault's line. Faults of other kinds are let pass here.
        for (const ui::FitFault &f : ui::fitFaults(*w))
            EXPECT_NE(f.kind, s("unnamed")) << qPrintable(f.line());
    }
    EXPECT_EQ(samples.dbgSamples->accessibleName(), s("Issued Samples"));
    EXPECT_EQ(change.dbgOEDet->accessibleName(), s("OE Detail Lines"));
}

} // namespace mainttransferstest
