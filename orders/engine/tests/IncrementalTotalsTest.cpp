// A line post adjusts the header's totals by that line's share: after every
// edit of a table of them the totals equal a whole pass over the stored
// lines, to the cent, and the stored header row holds them too.

#include "EngineFixture.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/db/KeyLookup.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/CommCalc.h"
#include "zarn/test/TestDataset.h"
#include "zarn/test/WatchedStatements.h"
#include "zarn/orders/DocumentTotals.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <functional>
#include <map>
#include <numeric>

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

// Header columns the line posts keep, with the whole pass's figure of each.
const std::pair<const char *, Money TDocumentTotals::*> Figures[] = {
    {"SUBTOTAL", &TDocumentTotals::subTotal},   {"FEDTAX", &TDocumentTotals::tax},
    {"COST", &TDocumentTotals::cost},           {"SALESCOST", &TDocumentTotals::salesCost},
    {"INSTALL_TC", &TDocumentTotals::installTC}, {"INSTALL_BC", &TDocumentTotals::installBC},
    {"INSTALL_P", &TDocumentTotals::installP},   {"COMM_TC", &TDocumentTotals::commTC},
    {"COMM_BC", &TDocumentTotals::commBC},       {"COMM_P", &TDocumentTotals::commP},
    {"COSTFEDTAX", &TDocumentTotals::costTax},   {"BUFFFEDTAX", &TDocumentTotals::buffTax},
};

// A whole pass over a document's stored lines on tables of the test's own.
TDocumentTotals wholePassOf(const db::ConnectionPtr &con, const QString &number, const QString &type, bool taxInclusive)
{
    db::Table lines(con, QStringLiteral("OEDet")), kits(con, QStringLiteral("OEDet")), items(con, QStringLiteral("ITEM")),
        rates(con, QStringLiteral("GSTRates"));
    lines.setIndexName(QStringLiteral("FK_NUMBER_TYPE"));
    kits.setIndexName(QStringLiteral("FK_NUMBER_TYPE_PARENTREC"));
    items.setIndexName(QStringLiteral("PK_ITEM"));
    rates.setIndexName(QStringLiteral("PK_ID"));
    const QVariantList key{number, type};
    lines.setRange(key, key);
    for (db::Table *t : {&lines, &kits, &items, &rates})
        t->open();
    TDocumentTotalsWalk walk(lines, kits, items, rates);
    return walk.Walk(taxInclusive, type, nullptr);
}

struct Edit {
    const char *name;
    std::function<void()> run;
};

class IncrementalTotals : public EngineTest, public ::testing::WithParamInterface<const char *> {
protected:
    TDocumentTotals wholePass()
    {
        return wholePassOf(sys->MainCon(), number(), dm->tblOE_[QStringLiteral("TYPE")].asString(),
                           dm->tblOE_[QStringLiteral("TAXINCL")].asBoolean());
    }

    Money stored(const char *field)
    {
        return Money::fromDouble(
            scalar(QStringLiteral("SELECT [%1] FROM OE WHERE NUMBER = :N AND TYPE = :T").arg(QLatin1String(field)), doc())
                .toDouble());
    }

    void expectAgree(const char *step)
    {
        const TDocumentTotals whole = wholePass();
        for (const auto &[field, figure] : Figures) {
            EXPECT_EQ(headerMoney(field), whole.*figure) << step << ' ' << field;
            EXPECT_EQ(stored(field), headerMoney(field)) << step << " stored " << field;
        }
    }

    void editLine(const char *code, const char *field, const QString &typed)
    {
        ASSERT_TRUE(dm->qryOEDet_.locate(QStringLiteral("Item"), {item(code)}));
        dm->qryOEDet_.edit();
        dm->qryOEDet_[QLatin1String(field)].setText(typed);
        dm->PostLine();
    }
};

TEST_P(IncrementalTotals, EveryEditLeavesTheTotalsOfAWholePass)
{
    newDocument(dtOrder, cust(GetParam()));
    // The fifteen-percent item costs the same at every level.
    exec(QStringLiteral("UPDATE ITEM SET COST_B = COST_A, COST_C = COST_A, BUFFCOST_B = BUFFCOST_A, BUFFCOST_C = BUFFCOST_A "
                        "WHERE ITEM = :I"),
         {{QStringLiteral("I"), item("TINC")}});
    const char *qty = CountsQtyShip(dtOrder) ? "QtyShip" : "QtyOrder";
    const Edit edits[] = {
        {"add labour", [&] { addLine(QStringLiteral("TLAB"), 3, QStringLiteral("50.01")); }},
        {"add product", [&] { addLine(QStringLiteral("TPROD"), 2); }},
        {"add kit", [&] { addLine(QStringLiteral("TKIT"), 2); }},
        {"add fifteen percent", [&] { addLine(QStringLiteral("TINC"), 7, QStringLiteral("23.33")); }},
        {"change labour quantity", [&] { editLine("TLAB", qty, QStringLiteral("5")); }},
        {"change product price", [&] { editLine("TPROD", "Price", QStringLiteral("112.34")); }},
        {"change kit quantity", [&] { editLine("TKIT", qty, QStringLiteral("3")); }},
        {"change odd price", [&] { editLine("TINC", "Price", QStringLiteral("27.77")); }},
        {"delete labour",
         [&] {
             ASSERT_TRUE(dm->qryOEDet_.locate(QStringLiteral("Item"), {item("TLAB")}));
             (*prompts)->addAnswers({QStringLiteral("yes")});
             dm->DeleteLine();
         }},
        {"add labour again", [&] { addLine(QStringLiteral("TLAB"), 1, QStringLiteral("50.07")); }},
    };
    for (const Edit &e : edits) {
        e.run();
        expectAgree(e.name);
    }
    // What the line posts stored is what the saved document keeps.
    dm->SaveHeader();
    expectAgree("saved");
}

INSTANTIATE_TEST_SUITE_P(Customers, IncrementalTotals, ::testing::Values("TBUS", "TPRIV"),
                         [](const auto &info) { return std::string(info.param); });

class LineStatements : public EngineTest {
protected:
    // A new invoice: the customer read with the choice, its number taken in
    // one statement, salesman and job checked by key; in one unit the
    // customer's row held (no delete slips in), the number checked (with what
    // else is stored under it), the notes written with the terms' text in one
    // statement, the row written, its lines followed (none: no last list
    // place to read), its commission row written.
    static constexpr quint64 NewHeaderStatements = 12;
    // The header and its lines (on PostgreSQL a first page, then the rest
    // in one read); their last list place waits until it is asked for.
    static constexpr quint64 OpenStatements = 3;
    // A line posted after the first (its number and list place follow the
    // last line's while the header stays locked): the line's cuts checked,
    // the line written (the write answering the row shown), the header's
    // stored share read and its totals and work in progress written, the
    // item's stock moved (the write answering the figure the item's row
    // shows), in one unit.
    static constexpr quint64 PostStatements = 9;
    // An order of `count` labour lines, stored at once, open in the editor.
    void orderOf(int count)
    {
        newDocument(dtOrder, cust("TBUS"));
        addLine(QStringLiteral("TLAB"), 1, QStringLiteral("51.11"));
        const db::ConnectionPtr con = sys->MainCon();
        db::Transaction tx(*con);
        for (int i = 2; i <= count; ++i)
            con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], QtyShip, QtyOrder, "
                                        "Price, Extend, Cost, SalesCost, Taxable) SELECT Type, Number, :R, :R, Item, [Desc], "
                                        "QtyShip, QtyOrder, Price, Extend, Cost, SalesCost, Taxable FROM OEDet "
                                        "WHERE Number = :N AND Type = :T AND RecordNo = 1"),
                         doc({{QStringLiteral("R"), i}}));
        tx.commit();
        dm->qryOEDet_.refresh();
        dm->RecalcTotals();
        ASSERT_EQ(headerMoney("SUBTOTAL"), Money::fromDouble(51.11 * count));
    }
    quint64 counted(const std::function<void()> &work)
    {
        const quint64 before = sys->MainCon()->statementCount();
        work();
        return sys->MainCon()->statementCount() - before;
    }
};

TEST_F(LineStatements, ATotalsPassReadsTheLinesNotALookUpPerLine)
{
    std::map<int, quint64> pass;
    for (int lines : {30, 300}) {
        orderOf(lines);
        pass[lines] = counted([&] { dm->RecalcTotals(); });
        dm.reset();
        sys.reset();
    }
    // Ten times the lines: a few more pages of lines, no more look-ups.
    EXPECT_LE(pass[300], pass[30] + 6) << pass[30] << " then " << pass[300];
    EXPECT_LE(pass[300], 30u); // not a look-up per line
}

TEST_F(LineStatements, APostedLineCostsTheSameInAShortAndALongDocument)
{
    std::map<int, quint64> post, rows;
    for (int lines : {30, 300}) {
        orderOf(lines);
        addLine(QStringLiteral("TLAB"), 2, QStringLiteral("52.22")); // the first post after opening sums the rest once
        const quint64 rowsBefore = sys->MainCon()->rowsRead();
        post[lines] = counted([&] { addLine(QStringLiteral("TLAB"), 3, QStringLiteral("53.33")); });
        rows[lines] = sys->MainCon()->rowsRead() - rowsBefore;
        EXPECT_EQ(headerMoney("SUBTOTAL"), Money::fromDouble(51.11 * lines + 104.44 + 159.99)) << lines;
        // The lines shown are the stored ones, the new line last.
        dm->qryOEDet_.last();
        EXPECT_EQ(dm->qryOEDet_.recordCount(), lines + 2);
        EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Price")].asMoney(), Money::fromDouble(53.33));
        dm.reset();
        sys.reset();
    }
    EXPECT_LE(post[300], post[30] + 2) << post[30] << " then " << post[300];
    EXPECT_LE(post[300], PostStatements) << post[300];
    // The document's other lines are not read again.
    EXPECT_EQ(rows[300], rows[30]);
}

TEST_F(LineStatements, ATotalsPassReadsKitComponentsWithTheLinesNotPerKit)
{
    std::map<int, quint64> pass;
    std::map<int, Money> subTotal;
    for (int kits : {2, 12}) {
        newDocument(dtOrder, cust("TBUS"));
        for (int i = 0; i < kits; ++i)
            addLine(QStringLiteral("TKIT"), 2);
        const Money posted = headerMoney("SUBTOTAL");
        pass[kits] = counted([&] { dm->RecalcTotals(); });
        subTotal[kits] = headerMoney("SUBTOTAL");
        EXPECT_EQ(subTotal[kits], posted) << kits;
        dm.reset();
        sys.reset();
    }
    EXPECT_GT(subTotal[2], Money());
    EXPECT_EQ(subTotal[12], subTotal[2].multipliedBy(6));
    EXPECT_LE(pass[12], pass[2] + 2) << pass[2] << " then " << pass[12];
}

// A new header's save: the number taken and checked, the row written, the
// customer's work in progress moved, in a fixed few statements, and the
// header leaves with every rule applied (number, customer's terms, WIP).
TEST_F(LineStatements, ANewHeaderRunsAFixedFewStatements)
{
    newDocument(dtOrder, cust("TBUS")); // the modules' first use opens what they keep
    std::map<TDocType, quint64> made;
    for (TDocType kind : {dtOrder, dtInvoice}) {
        editor.docType = kind;
        made[kind] = counted([&] { newDocument(kind, cust("TBUS")); });
        EXPECT_FALSE(number().trimmed().isEmpty());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"), doc()).toInt(), 1);
        EXPECT_EQ(dm->tblOE_[QStringLiteral("TERMS")].asString().trimmed(),
                  scalar(QStringLiteral("SELECT TERMS FROM CUST WHERE ID = :C"), {{QStringLiteral("C"), cust("TBUS")}})
                      .toString()
                      .trimmed());
    }
    EXPECT_LE(made[dtOrder], NewHeaderStatements) << made[dtOrder];
    EXPECT_LE(made[dtInvoice], NewHeaderStatements) << made[dtInvoice];
}

// Opening a document reads its header and its lines; what the lines' walk
// never reads opens when first used, so 30 and 300 lines cost the same.
TEST_F(LineStatements, OpeningADocumentCostsTheSameWhateverItsLines)
{
    std::map<int, quint64> opened;
    for (int lines : {30, 300}) {
        orderOf(lines);
        const QString order = number();
        newDocument(dtOrder, cust("TBUS"));
        opened[lines] = counted([&] {
            ASSERT_TRUE(dm->OpenDocument(order, dtOrder));
            int walked = 0;
            for (dm->qryOEDet_.first(); !dm->qryOEDet_.eof(); dm->qryOEDet_.next())
                ++walked;
            EXPECT_EQ(walked, lines);
        });
        dm.reset();
        sys.reset();
    }
    EXPECT_LE(opened[300], opened[30] + 1) << opened[30] << " then " << opened[300];
    EXPECT_LE(opened[300], OpenStatements) << opened[300];
}

// Opening a document and walking its lines with the fields the grid shows
// reads the header, the lines with their items and the customer's kind, one
// statement each whatever the document's length; the lines' last list place is read when the line
// menu first asks for it, once, and is the stored one.
TEST_F(LineStatements, OpeningAndWalkingADocumentReadsTheHeaderItsLinesAndWhatTheyLookUpOnly)
{
    static const char *const shown[] = {"Item", "Desc", "DSPQty", "Price", "CostCalc", "DispCost", "ExtendCalc", "Margin",
                                        "Commission", "RollDSP", "BinLocation", "CalcDesc", "ImIndex"};
    const std::vector<zarn::test::WatchedKinds::Kind> kinds{
        {"header", "\\bFROM\\s+[\"\\[]?OE[\"\\]]?\\s"},
        {"lines", "\\bFROM\\s+[\"\\[]?OEDet[\"\\]]?\\s+WHERE.*ORDER\\s+BY\\s+ListOrder"},
        {"items", "\\bFROM\\s+[\"\\[]?ITEM[\"\\]]?(\\s|\\))"},
        {"the customer's kind, for the commission", "\\bFROM\\s+[\"\\[]?CUST[\"\\]]?\\s"},
        {"every statement", "."},
    };
    std::map<int, std::vector<int>> counts;
    for (int lines : {30, 300}) {
        orderOf(lines);
        const QString order = number();
        newDocument(dtOrder, cust("TBUS"));
        {
            zarn::test::WatchedKinds watched(kinds, {sys->MainCon().get()});
            ASSERT_TRUE(dm->OpenDocument(order, dtOrder));
            int walked = 0;
            qsizetype read = 0;
            for (dm->qryOEDet_.first(); !dm->qryOEDet_.eof(); dm->qryOEDet_.next(), ++walked) {
                for (const char *field : shown)
                    read += dm->qryOEDet_[QLatin1String(field)].asString().size();
                EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Item")].asString().trimmed(), QStringLiteral("TLAB"));
                EXPECT_DOUBLE_EQ(dm->qryOEDet_[QStringLiteral("ExtendCalc")].asFloat(), 51.11);
            }
            EXPECT_EQ(walked, lines);
            EXPECT_GT(read, walked * 10);
            counts[lines] = watched.counts();
        }
        // The items come in the lines' own statement.
        EXPECT_EQ(counts[lines], (std::vector<int>{1, 1, 1, 1, 3})) << lines << " lines";
        // The line menu's last place: the stored highest, read once.
        const quint64 before = sys->MainCon()->statementCount();
        EXPECT_EQ(dm->MaxListOrder(), lines);
        EXPECT_EQ(dm->MaxListOrder(), lines);
        EXPECT_EQ(sys->MainCon()->statementCount() - before, 1u);
        dm.reset();
        sys.reset();
    }
    zarn::test::ExpectSameCounts(kinds, counts[30], counts[300]);
}

// Walking a document with the fields its grid shows figures each line once
// however many of them are read, and finds the lines' fields (and the
// commission its header's and lines') once whatever the document's length; the lines read again after their dataset closed
// find them afresh and show the same.
TEST_F(LineStatements, AWalkFiguresEachLineOnceAndFindsItsFieldsOnce)
{
    static const char *const shown[] = {"Item", "DSPQty", "CostCalc", "DispCost", "ExtendCalc", "Margin", "Commission",
                                        "RollDSP", "BinLocation", "CalcDesc", "ImIndex"};
    const auto walk = [&](int lines) {
        QStringList texts;
        int walked = 0;
        for (dm->qryOEDet_.first(); !dm->qryOEDet_.eof(); dm->qryOEDet_.next(), ++walked)
            for (int pass = 0; pass < 2; ++pass)
                for (const char *field : shown)
                    texts << dm->qryOEDet_[QLatin1String(field)].asString();
        EXPECT_EQ(walked, lines);
        return texts;
    };
    std::map<int, int> finds, commissionFinds;
    for (int lines : {30, 300}) {
        orderOf(lines);
        const QString order = number();
        newDocument(dtOrder, cust("TBUS"));
        ASSERT_TRUE(dm->OpenDocument(order, dtOrder));
        const int findsBefore = dm->LineCalcFieldFinds(), runsBefore = dm->LineCalcRuns();
        const int commissionFindsBefore = dm->FCommCalc->FieldFinds();
        const QStringList first = walk(lines);
        finds[lines] = dm->LineCalcFieldFinds() - findsBefore;
        commissionFinds[lines] = dm->FCommCalc->FieldFinds() - commissionFindsBefore;
        EXPECT_EQ(dm->LineCalcRuns() - runsBefore, lines) << "each line figured once for all its fields";
        // Every labour line shows the one price at quantity one.
        const QString desc = dm->qryOEDet_[QStringLiteral("Desc")].asString();
        for (int line = 0; line < lines; ++line) {
            EXPECT_EQ(first[line * 22 + 0].trimmed(), QStringLiteral("TLAB"));
            EXPECT_EQ(first[line * 22 + 1], QStringLiteral("1"));
            EXPECT_DOUBLE_EQ(first[line * 22 + 4].toDouble(), 51.11);
            EXPECT_EQ(first[line * 22 + 9], desc);
            EXPECT_EQ(first[line * 22 + 11], first[line * 22]) << "read again, the same";
        }
        dm->qryOEDet_.close();
        dm->qryOEDet_.open();
        const int findsReopened = dm->LineCalcFieldFinds();
        EXPECT_EQ(walk(lines), first) << "the reopened lines show what they showed";
        EXPECT_EQ(dm->LineCalcFieldFinds() - findsReopened, 1) << "found afresh once after reopening";
        dm.reset();
        sys.reset();
    }
    EXPECT_LE(finds[30], 2) << "the lines' and the header's";
    EXPECT_EQ(finds[300], finds[30]) << "not per line";
    // The commission of every line reads the header and the line by kept fields too.
    EXPECT_LE(commissionFinds[30], 2) << commissionFinds[30];
    EXPECT_EQ(commissionFinds[300], commissionFinds[30]) << "not per line";
}

// Opening a document reads each of its lines once, whatever their number,
// each taken straight off the engine's statement or the client's whole
// result, with the values the grid shows as stored.
TEST_F(LineStatements, OpeningADocumentReadsEachLineOnceOffTheEngine)
{
    std::map<int, quint64> rows, native;
    quint64 again = 0;
    for (int lines : {30, 300}) {
        orderOf(lines);
        const QString order = number();
        newDocument(dtOrder, cust("TBUS"));
        const db::ConnectionPtr con = sys->MainCon();
        // PostgreSQL reads a long result's rest from the last row of its
        // first page, that row again to see that nothing moved.
        again = con->backend() == db::Backend::PostgreSQL ? 1 : 0;
        const quint64 rowsBefore = con->rowsRead();
        const quint64 nativeBefore = db::Query::rowsReadNatively();
        ASSERT_TRUE(dm->OpenDocument(order, dtOrder));
        int walked = 0;
        for (dm->qryOEDet_.first(); !dm->qryOEDet_.eof(); dm->qryOEDet_.next(), ++walked) {
            EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Price")].asMoney(), Money::fromDouble(51.11)) << walked;
            EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Item")].asString().trimmed(), item("TLAB").trimmed()) << walked;
        }
        EXPECT_EQ(walked, lines);
        rows[lines] = con->rowsRead() - rowsBefore;
        native[lines] = db::Query::rowsReadNatively() - nativeBefore;
        dm.reset();
        sys.reset();
    }
    // Ten times the lines: each of the 270 more read once, nothing else more.
    EXPECT_EQ(rows[300] - rows[30], 270u + again) << rows[30] << " then " << rows[300];
    EXPECT_EQ(native[300] - native[30], 270u + again) << native[30] << " then " << native[300];
    EXPECT_GE(native[30], 30u);
}

// A document of a different item on every line, as a shop keys them:
// opening it, walking its lines with the fields the grid shows, and a whole
// totals pass read each item once, all of them in one statement; walking
// and summing it again read none. Each item's row comes straight off the
// engine.
TEST_F(LineStatements, AWalkAndAPassOfDistinctItemsReadEachItemOnce)
{
    constexpr int Lines = 300;
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TPROD"), 1);
    const QString order = number();
    const Money extend = dm->qryOEDet_[QStringLiteral("Extend")].asMoney();
    const db::ConnectionPtr con = sys->MainCon();
    {
        // Lines 2 on each of another copy of the product.
        QStringList columns, copied;
        for (const db::FieldDef &f : db::SchemaRegistry::instance().find(QStringLiteral("ITEM"))->fields) {
            columns << QLatin1Char('[') + f.name + QLatin1Char(']');
            copied << (f.name.compare(QLatin1String("ITEM"), Qt::CaseInsensitive) == 0 ? QStringLiteral(":NEW") : columns.last());
        }
        const QString copyItem = QStringLiteral("INSERT INTO ITEM (%1) SELECT %2 FROM ITEM WHERE ITEM = :SRC")
                                     .arg(columns.join(QLatin1Char(',')), copied.join(QLatin1Char(',')));
        db::Transaction tx(*con);
        for (int i = 2; i <= Lines; ++i) {
            const QString code = RightJustify(QStringLiteral("TD%1").arg(i, 4, 10, QLatin1Char('0')), 15);
            con->execute(copyItem, {{QStringLiteral("NEW"), code}, {QStringLiteral("SRC"), item("TPROD")}});
            con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], QtyShip, QtyOrder, "
                                        "Price, Extend, Cost, SalesCost, Taxable) SELECT Type, Number, :R, :R, :I, [Desc], "
                                        "QtyShip, QtyOrder, Price, Extend, Cost, SalesCost, Taxable FROM OEDet "
                                        "WHERE Number = :N AND Type = :T AND RecordNo = 1"),
                         doc({{QStringLiteral("R"), i}, {QStringLiteral("I"), code}}));
        }
        tx.commit();
    }
    newDocument(dtOrder, cust("TBUS"));
    static const QRegularExpression readsItem(QStringLiteral("\\b(FROM|JOIN)\\s+[\"\\[]?ITEM[\"\\]]?(\\s|,|\\)|$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression readsLines(QStringLiteral("\\bFROM\\s+[\"\\[]?OEDet[\"\\]]?\\s+WHERE.*ORDER\\s+BY\\s+ListOrder"),
                                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    int itemReads = 0, itemsAlone = 0;
    con->watchStatements([&](const QString &sql) {
        const bool items = readsItem.match(sql).hasMatch();
        itemReads += items ? 1 : 0;
        itemsAlone += items && !readsLines.match(sql).hasMatch() ? 1 : 0;
    });
    const auto walkAndSum = [&] {
        int walked = 0;
        QStringList shown;
        for (dm->qryOEDet_.first(); !dm->qryOEDet_.eof(); dm->qryOEDet_.next(), ++walked)
            for (const char *field : {"Item", "DSPQty", "CostCalc", "DispCost", "ExtendCalc", "Margin", "Commission",
                                      "RollDSP", "BinLocation", "CalcDesc", "ImIndex"})
                shown << dm->qryOEDet_[QLatin1String(field)].asString();
        EXPECT_EQ(walked, Lines);
        EXPECT_FALSE(shown.isEmpty());
        dm->RecalcTotals();
        EXPECT_EQ(headerMoney("SUBTOTAL"), extend.multipliedBy(Lines));
    };
    const quint64 nativeBefore = db::KeyLookup::rowsReadNatively();
    ASSERT_TRUE(dm->OpenDocument(order, dtOrder));
    const quint64 keptBefore = dm->LineItemsKept();
    walkAndSum();
    const int firstTime = itemReads;
    // Each item's row taken straight off the engine's statement or the
    // client's whole result: with the lines (and kept from them), else by the look-up.
    const auto itemRows = [&] { return db::KeyLookup::rowsReadNatively() - nativeBefore + dm->LineItemsKept() - keptBefore; };
    EXPECT_EQ(itemRows(), quint64(Lines));
    walkAndSum();
    con->watchStatements({});
    EXPECT_EQ(itemRows(), quint64(Lines)) << "none read again";
    EXPECT_GE(firstTime, 1);
    EXPECT_LE(firstTime, Lines) << "at most once per distinct item";
    // On PostgreSQL a long document's lines come as a first page and the rest.
    EXPECT_EQ(firstTime, con->backend() == db::Backend::PostgreSQL ? 2 : 1) << "the items of every line read with the lines";
    EXPECT_EQ(itemsAlone, 0) << "no item read on its own";
    EXPECT_EQ(itemReads, firstTime) << "nothing read again for the same document";
}

// Totals passes over one document ask the items once: a pass again asks
// none, while another user's change to an item counts once the document is
// opened again and this program's own at once.
TEST_F(LineStatements, PassesOverADocumentAskItsItemsOnceUntilOpenedAgainOrWritten)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TLAB"), 1);
    addLine(QStringLiteral("TPROD"), 1);
    const QString order = number();
    ASSERT_TRUE(dm->OpenDocument(order, dtOrder));
    dm->RecalcTotals();
    const Money labour = headerMoney("INSTALL_P");
    const Money product = headerMoney("SUBTOTAL") - labour;
    ASSERT_NE(product, Money());
    const auto setType = [&](const db::ConnectionPtr &con, int type) {
        con->execute(QStringLiteral("UPDATE ITEM SET TYPE = :T WHERE ITEM = :I"),
                     {{QStringLiteral("T"), type}, {QStringLiteral("I"), item("TPROD")}});
    };
    const struct {
        const char *step;
        std::function<void()> run;
        Money installP;
        bool asks; // whether the pass asks the item look-up
    } cases[] = {
        {"a pass again", [] {}, labour, false},
        {"another user makes the product labour", [&] { setType(db::Connection::open(path), 3); }, labour, false},
        {"opened again", [&] { ASSERT_TRUE(dm->OpenDocument(order, dtOrder)); }, labour + product, true},
        {"a pass after it", [] {}, labour + product, false},
        {"this program makes it a product again", [&] { setType(sys->MainCon(), 0); }, labour, true},
    };
    for (const auto &c : cases) {
        c.run();
        const quint64 finds = dm->LineItemFinds();
        dm->RecalcTotals();
        EXPECT_EQ(headerMoney("INSTALL_P"), c.installP) << c.step;
        if (c.asks)
            EXPECT_GT(dm->LineItemFinds(), finds) << c.step;
        else
            EXPECT_EQ(dm->LineItemFinds(), finds) << c.step << ": no item asked again";
    }
}

// Walking a document's lines shows each line's item as it stands without
// looking any item up: the items come with the lines. Another user's change
// shows once the document is opened again, this program's own at once, and a
// line whose item is being changed shows the new item's.
TEST_F(LineStatements, AWalkShowsEachLinesItemAsItStandsWithoutLookingItUp)
{
    newDocument(dtOrder, cust("TBUS"));
    for (const char *code : {"TLAB", "TPROD", "TZERO"})
        addLine(QLatin1String(code), 1);
    const QString order = number();
    newDocument(dtOrder, cust("TBUS"));
    ASSERT_TRUE(dm->OpenDocument(order, dtOrder));
    // Each line's item and the picture index its type gives, with the commission shown.
    const auto walk = [&] {
        std::map<QString, int> shown;
        for (dm->qryOEDet_.first(); !dm->qryOEDet_.eof(); dm->qryOEDet_.next()) {
            (void)dm->qryOEDet_[QStringLiteral("Commission")].asMoney();
            shown[dm->qryOEDet_[QStringLiteral("Item")].asString().trimmed()] = dm->qryOEDet_[QStringLiteral("ImIndex")].asInteger();
        }
        return shown;
    };
    const auto setType = [&](const db::ConnectionPtr &con, const char *code, int type) {
        con->execute(QStringLiteral("UPDATE ITEM SET TYPE = :T WHERE ITEM = :I"), {{QStringLiteral("T"), type}, {QStringLiteral("I"), item(code)}});
    };
    const struct {
        const char *step;
        std::function<void()> run;
        std::map<QString, int> shown;
        bool looksUp; // whether an item is looked up again
    } cases[] = {
        {"as stored", [] {}, {{"TLAB", 3}, {"TPROD", 0}, {"TZERO", 4}}, false},
        {"another user's change, before opening again", [&] { setType(db::Connection::open(path), "TZERO", 1); },
         {{"TLAB", 3}, {"TPROD", 0}, {"TZERO", 4}}, false},
        {"opened again", [&] { ASSERT_TRUE(dm->OpenDocument(order, dtOrder)); }, {{"TLAB", 3}, {"TPROD", 0}, {"TZERO", 1}}, false},
        {"this program's own change", [&] { setType(sys->MainCon(), "TPROD", 2); }, {{"TLAB", 3}, {"TPROD", 2}, {"TZERO", 1}}, true},
        {"opened after it", [&] { ASSERT_TRUE(dm->OpenDocument(order, dtOrder)); }, {{"TLAB", 3}, {"TPROD", 2}, {"TZERO", 1}}, false},
    };
    // Statements that read items on their own.
    static const QRegularExpression itemsAlone(QStringLiteral("\\bFROM\\s+[\"\\[]?ITEM[\"\\]]?\\s+WHERE"),
                                               QRegularExpression::CaseInsensitiveOption);
    int itemReads = 0;
    sys->MainCon()->watchStatements([&](const QString &sql) { itemReads += itemsAlone.match(sql).hasMatch() ? 1 : 0; });
    for (const auto &c : cases) {
        c.run();
        const quint64 finds = dm->LineItemFinds();
        itemReads = 0;
        EXPECT_EQ(walk(), c.shown) << c.step;
        if (c.looksUp) {
            EXPECT_GT(dm->LineItemFinds(), finds) << c.step;
            EXPECT_GE(itemReads, 1) << c.step;
        } else {
            EXPECT_EQ(dm->LineItemFinds(), finds) << c.step << ": no line's item looked up, for its fields nor its commission";
            EXPECT_EQ(itemReads, 0) << c.step << ": no item read but with the lines";
        }
    }
    sys->MainCon()->watchStatements({});
    // The labour line given the product while being edited shows the product's.
    ASSERT_TRUE(dm->qryOEDet_.locate(QStringLiteral("Item"), {item("TLAB")}));
    dm->qryOEDet_.edit();
    dm->qryOEDet_[QStringLiteral("Item")].setAsString(item("TPROD"));
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("ImIndex")].asInteger(), 2);
    dm->qryOEDet_.cancel();
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("ImIndex")].asInteger(), 3);
}

// Kills in the middle of line entry: after each, the stored header's totals
// are those of a whole pass over the stored lines, and the customer's work in
// progress is the stored document's total.
TEST_F(EngineTest, AKilledLineEntryLeavesTheStoredTotalsOfTheStoredLines)
{
    newDocument(dtOrder, cust("TBUS"));
    const QString order = number();
    const auto wip = [&](const db::ConnectionPtr &con) {
        return Money::fromDouble(
            con->scalar(QStringLiteral("SELECT WIP FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), cust("TBUS")}}).toDouble());
    };
    const Money wipBefore = wip(sys->MainCon()) - headerMoney("SUBTOTAL") - headerMoney("FEDTAX");
    dm.reset();
    sys.reset();
    QRandomGenerator rng(32);
    const int rounds = qEnvironmentVariableIntValue("ZARN_KILL_ROUNDS") > 0 ? qEnvironmentVariableIntValue("ZARN_KILL_ROUNDS") : 30;
    for (int round = 0; round < rounds; ++round) {
        QProcess keyer;
        keyer.start(zarn::test::binDir() + QStringLiteral("/zarn_orders_wip_editor"),
                    {path, order, QStringLiteral("--key-lines"), QString::number(round + 1)});
        ASSERT_TRUE(keyer.waitForStarted());
        QByteArray out;
        while (!out.contains('\n') && keyer.waitForReadyRead(30000))
            out += keyer.readAllStandardOutput();
        ASSERT_TRUE(out.startsWith("ready")) << out.toStdString() << keyer.readAllStandardError().toStdString();
        QThread::msleep(rng.bounded(20, 700));
        keyer.kill(); // SIGKILL, wherever the post is
        keyer.waitForFinished();

        const db::ConnectionPtr con = db::Connection::open(path);
        const TDocumentTotals whole = wholePassOf(con, order, QStringLiteral("O"), false);
        for (const auto &[field, figure] : Figures) {
            const Money stored = Money::fromDouble(
                con->scalar(QStringLiteral("SELECT [%1] FROM OE WHERE NUMBER = :N AND TYPE = 'O'").arg(QLatin1String(field)),
                            {{QStringLiteral("N"), order}})
                    .toDouble());
            EXPECT_EQ(stored, whole.*figure) << "round " << round << ' ' << field;
        }
        EXPECT_EQ(wip(con), wipBefore + whole.subTotal + whole.tax) << "round " << round;
    }
    const db::ConnectionPtr con = db::Connection::open(path);
    EXPECT_GT(con->scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = 'O'"), {{QStringLiteral("N"), order}})
                  .toInt(),
              10);
}

// The customer's price code, the sales person, the margin bands, the tax
// rates and the item's class are read once for the document: the lines after
// the first read none of them, and the price code written here is the next
// line's.
TEST_F(LineStatements, APostedLineReadsTheDocumentsLookUpsOnce)
{
    newDocument(dtOrder, cust("TPRIV"));
    // The first post after opening sums the document once, reading what the
    // lines look up afresh; the next reads what the pass left to it.
    addLine(QStringLiteral("TPROD"), 1);
    addLine(QStringLiteral("TPROD"), 1);
    const quint64 steady = counted([&] { addLine(QStringLiteral("TPROD"), 1); });
    EXPECT_LE(steady, PostStatements);
    EXPECT_EQ(counted([&] { addLine(QStringLiteral("TPROD"), 1); }), steady);
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Price")].asMoney(), Money(95)); // level C
    exec(QStringLiteral("UPDATE CUST SET PRICE_CODE = 'A' WHERE ID = :C"), {{QStringLiteral("C"), cust("TPRIV")}});
    addLine(QStringLiteral("TPROD"), 1);
    EXPECT_EQ(dm->qryOEDet_[QStringLiteral("Price")].asMoney(), Money(100));
    EXPECT_EQ(headerMoney("SUBTOTAL"), Money(95 * 4 + 100));
    // Each line took the next number and list place.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT RecordNo) + COUNT(DISTINCT ListOrder) FROM OEDet WHERE Number = :N AND Type = :T"),
                     doc())
                  .toInt(),
              10);
    EXPECT_EQ(dm->MaxListOrder(), 5);
}

// A line that moves its item's stock shows the item's new quantity on hand
// from the figure its write answers: the item's row is not read again. A line
// moved from one item to another moves both, and the row shown is read again.
TEST_F(LineStatements, APostedLineShowsItsItemsNewStockWithoutReadingTheItemAgain)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TPROD"), 1); // the first post after opening sums the document once
    const auto stored = [&](const char *code) {
        return scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item(code)}}).toDouble();
    };
    const struct {
        const char *what;
        std::function<void()> keyed; // the line as typed
        const char *shownItem;
        double tprodMoves, aspenMoves;
        bool readAgain;
    } cases[] = {
        {"a new line",
         [&] {
             dm->AppendLine();
             dm->SetLineItem(QStringLiteral("TPROD"));
             dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(2);
         },
         "TPROD", -2, 0, false},
        {"its quantity changed",
         [&] {
             dm->qryOEDet_.edit();
             dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(5);
         },
         "TPROD", -3, 0, false},
        {"its item changed",
         [&] {
             dm->qryOEDet_.edit();
             dm->SetLineItem(QStringLiteral("ASPEN-OAT"));
             dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(4);
         },
         "ASPEN-OAT", 5, -4, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const double tprod = stored("TPROD"), aspen = stored("ASPEN-OAT");
        c.keyed();
        int reads = 0;
        {
            const zarn::test::WatchedStatements itemReads(
                QRegularExpression(QStringLiteral("^SELECT .* FROM \\W?ITEM\\W?( |$)"), QRegularExpression::CaseInsensitiveOption),
                {sys->MainCon().get()});
            dm->PostLine();
            reads = itemReads.count();
        }
        if (c.readAgain)
            EXPECT_GE(reads, 1);
        else
            EXPECT_EQ(reads, 0);
        EXPECT_DOUBLE_EQ(stored("TPROD"), tprod + c.tprodMoves);
        EXPECT_DOUBLE_EQ(stored("ASPEN-OAT"), aspen + c.aspenMoves);
        // The row shown is the item's as stored now, every column of it.
        ASSERT_EQ(dm->tblItem_[QStringLiteral("ITEM")].asString(), item(c.shownItem));
        const QVariantList row = sys->MainCon()->row(QStringLiteral("SELECT ONHAND, [DESC], PRICE_A, TYPE FROM ITEM WHERE ITEM = :I"),
                                                     {{QStringLiteral("I"), item(c.shownItem)}});
        ASSERT_EQ(row.size(), 4);
        EXPECT_DOUBLE_EQ(dm->tblItem_[QStringLiteral("ONHAND")].asFloat(), row[0].toDouble());
        EXPECT_EQ(dm->tblItem_[QStringLiteral("DESC")].asString(), row[1].toString());
        EXPECT_EQ(dm->tblItem_[QStringLiteral("PRICE_A")].asMoney(), Money::fromDouble(row[2].toDouble()));
        EXPECT_EQ(dm->tblItem_[QStringLiteral("TYPE")].asInteger(), row[3].toInt());
    }
}

// A new line is shown as its insert answers it, with the values the database
// gave it: every field the same as a fresh read of the stored line gives,
// and no statement reads the line back. A line edited in place is read again.
TEST_F(LineStatements, ANewLineIsShownAsItsInsertAnswersItWithoutReadingItBack)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TPROD"), 1); // the first post after opening sums the document once
    const auto fresh = [&](const QVariant &recordNo) {
        db::Query q(sys->MainCon(), QStringLiteral("SELECT * FROM OEDet WHERE Number = :N AND Type = :T AND RecordNo = :R"));
        q.setRequestLive(true); // named as the lines' own fields are
        q.setParam(QStringLiteral("N"), number());
        q.setParam(QStringLiteral("T"), dm->tblOE_[QStringLiteral("TYPE")].asString());
        q.setParam(QStringLiteral("R"), recordNo);
        q.open();
        QStringList values;
        for (const auto &f : q.fields())
            values << f->name() + QLatin1Char('=') + (f->isNull() ? QStringLiteral("<null>") : f->asString());
        return values;
    };
    const auto shown = [&] {
        QStringList values;
        for (const auto &f : dm->qryOEDet_.fields())
            if (f->kind() == db::FieldKind::Data)
                values << f->name() + QLatin1Char('=') + (f->isNull() ? QStringLiteral("<null>") : f->asString());
        return values;
    };
    const struct {
        const char *what;
        std::function<void()> keyed;
        int readBacks;
    } cases[] = {
        {"a product line", [&] {
             dm->AppendLine();
             dm->SetLineItem(QStringLiteral("TPROD"));
             dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(2);
         }, 0},
        {"a labour line at a typed price", [&] {
             dm->AppendLine();
             dm->SetLineItem(QStringLiteral("TLAB"));
             dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(3);
             dm->qryOEDet_[QStringLiteral("Price")].setText(QStringLiteral("53.33"));
         }, 0},
        {"a line edited in place", [&] {
             dm->qryOEDet_.edit();
             dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(4);
         }, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.keyed();
        int readBacks = 0;
        {
            const zarn::test::WatchedStatements lineReads(
                QRegularExpression(QStringLiteral("^SELECT .* FROM \\W?OEDet\\W? .*zarn_recno ="), QRegularExpression::CaseInsensitiveOption),
                {sys->MainCon().get()});
            dm->PostLine();
            readBacks = lineReads.count();
        }
        EXPECT_EQ(readBacks, c.readBacks);
        const QStringList now = shown();
        ASSERT_FALSE(now.isEmpty());
        EXPECT_EQ(now, fresh(dm->qryOEDet_[QStringLiteral("RecordNo")].value()));
    }
}

// A product line keyed after the first, item chosen and posted, against the
// plain writes it needs: in one unit the line's cuts checked, its item's
// stock moved, the line written (answering the row shown) and the header's
// totals written with the customer's work in progress (on PostgreSQL by the
// same statement). Nothing else: no read back of what a write answered.
TEST_F(LineStatements, AKeyedLinePostsWithTheRoundTripsOfItsChecksAndWritesOnly)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TPROD"), 1); // the first post after opening sums the document once
    addLine(QStringLiteral("TPROD"), 1);
    const bool pg = ds.isPostgres();
    const std::vector<zarn::test::WatchedKinds::Kind> kinds = {
        {"cut check", "FROM ItemCuts "},
        {"stock moved", "^UPDATE ITEM SET ONHAND"},
        {"line written", "^INSERT INTO \\W?OEDet\\W? "},
        {"stored header read", "^SELECT ID, TYPE, SUBTOTAL, FEDTAX, POSTED FROM OE "},
        {"totals written", "UPDATE OE SET "},
        {"work in progress by its own statement", "^UPDATE CustBal SET WIP"},
    };
    const std::vector<int> expected = {1, 1, 1, pg ? 0 : 1, 1, pg ? 0 : 1};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const double onHand =
            scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item("TPROD")}}).toDouble();
        std::vector<int> counts;
        const quint64 all = counted([&] {
            const zarn::test::WatchedKinds watched(kinds, {sys->MainCon().get()});
            dm->AppendLine();
            dm->SetLineItem(QStringLiteral("TPROD"));
            dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(2);
            dm->PostLine();
            counts = watched.counts();
        });
        EXPECT_EQ(counts, expected);
        // Those, with the unit's begin and commit, are every statement.
        EXPECT_EQ(all, quint64(std::accumulate(expected.begin(), expected.end(), 0) + 2));
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item("TPROD")}})
                             .toDouble(),
                         onHand - 2);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T"), doc()).toInt(), 4);
}

// A posted line stores the header's totals by a write guarded on the stored
// header being unposted, and moves the customer's work in progress by the
// stored share's change. On PostgreSQL, where every statement is a round trip,
// that write holds and reads the stored header itself; on SQLite the header is
// read first. A header posted meanwhile by another program refuses the line.
TEST_F(LineStatements, APostedLinesTotalsWriteReadsTheStoredHeaderItselfOnPostgreSQL)
{
    newDocument(dtOrder, cust("TBUS"));
    addLine(QStringLiteral("TLAB"), 1, QStringLiteral("51.11"));
    addLine(QStringLiteral("TLAB"), 2, QStringLiteral("52.22"));
    const auto wip = [&] {
        return Money::fromDouble(
            scalar(QStringLiteral("SELECT WIP FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), cust("TBUS")}}).toDouble());
    };
    const auto storedShare = [&] {
        const QVariantList r =
            sys->MainCon()->row(QStringLiteral("SELECT SUBTOTAL, FEDTAX FROM OE WHERE NUMBER = :N AND TYPE = :T"), doc());
        return Money::fromDouble(r.value(0).toDouble()) + Money::fromDouble(r.value(1).toDouble());
    };
    const std::vector<zarn::test::WatchedKinds::Kind> kinds = {
        {"stored header read", "SELECT ID, TYPE, SUBTOTAL, FEDTAX, POSTED FROM OE "},
        {"guarded totals write", "^(WITH zw AS \\()?UPDATE OE SET .*SUBTOTAL.*POSTED IS NULL"},
        {"work in progress moved by a statement of its own", "^UPDATE CustBal SET WIP"},
        {"work in progress moved", "UPDATE CustBal SET WIP"},
    };
    const Money wipBefore = wip(), shareBefore = storedShare();
    std::vector<int> counts;
    {
        const zarn::test::WatchedKinds watched(kinds, {sys->MainCon().get()});
        addLine(QStringLiteral("TLAB"), 3, QStringLiteral("53.33"));
        counts = watched.counts();
    }

    // On PostgreSQL the totals write moves the work in progress itself.
    EXPECT_EQ(counts, (std::vector<int>{ds.isPostgres() ? 0 : 1, 1, ds.isPostgres() ? 0 : 1, 1}));
    EXPECT_EQ(headerMoney("SUBTOTAL"), Money::fromDouble(51.11 + 104.44 + 159.99));
    EXPECT_EQ(storedShare(), headerMoney("SUBTOTAL") + headerMoney("FEDTAX"));
    EXPECT_EQ(wip() - wipBefore, storedShare() - shareBefore);
    EXPECT_GT(storedShare(), shareBefore);

    // A customer without a balance row yet: the line's change makes it.
    exec(QStringLiteral("DELETE FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), cust("TBUS")}});
    const Money shareUnbalanced = storedShare();
    addLine(QStringLiteral("TLAB"), 1, QStringLiteral("10.00"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = :C"), {{QStringLiteral("C"), cust("TBUS")}}).toInt(), 1);
    EXPECT_EQ(wip(), storedShare() - shareUnbalanced);
    EXPECT_GT(wip(), Money());

    // Posted by another program meanwhile: the next line is refused and
    // nothing of it is stored.
    const Money wipPosted = wip(), sharePosted = storedShare();
    db::Connection::open(path)->execute(QStringLiteral("UPDATE OE SET POSTED = :P WHERE NUMBER = :N AND TYPE = :T"),
                                        doc({{QStringLiteral("P"), true}}));
    EXPECT_EQ(raised([&] { addLine(QStringLiteral("TLAB"), 4, QStringLiteral("54.44")); }), 16040);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND Type = :T"), doc()).toInt(), 4);
    EXPECT_EQ(wip(), wipPosted);
    EXPECT_EQ(storedShare(), sharePosted);
}

} // namespace
