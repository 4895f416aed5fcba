// Laying out: the sample document's pages as primitives (groups on pages of
// their own numbered from 1, matched lines, totals, a stretching memo, a
// picture), the connections' alias rules, label regions and the bar codes.
#include "LayoutFixture.h"

#include "zarn/db/Table.h"
#include "zarn/layout/Barcodes.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::layout;
using namespace zarn::test;

namespace {

// The texts of the page's text primitives, in order.
QStringList texts(const TLayoutDocument &doc, int page)
{
    // `page` counts from 1 while the page list counts from 0. A page number is kept as a pattern
    // and turned into text for the page asked, so Page 2 of 2 can be compared like any other text.
    QStringList out;
    for (const TPrim &p : doc.Pages().at(page - 1).prims)
        if (p.kind == TPrim::Text)
            out << p.text;
        else if (p.kind == TPrim::PageNo)
            out << doc.PageNoText(p.text, page);
    return out;
}

// The pointer leads into the document's own list, so it must not be used after the document is
// gone. It is null when the page has no primitive of that kind.
const TPrim *firstOf(const TLayoutDocument &doc, int page, TPrim::Kind kind)
{
    for (const TPrim &p : doc.Pages().at(page - 1).prims)
        if (p.kind == kind)
            return &p;
    return nullptr;
}

} // namespace

// Document 1 has 60 lines of 0.25 inch, 15 inches in all, and takes two pages; document 2 has 3
// lines and takes one. This gives the three pages and their numbers: 1 of 2, 2 of 2, 1 of 1.
TEST(LayoutPages, GroupsStartPagesNumberedFromOneWithMatchedLinesAndTotals)
{
    Shop shop;
    shop.makeDocuments(2, [](int d) { return d == 1 ? 60 : 3; });
    SampleConnections data(shop);
    TLayoutRun run(shop.dm.get());
    data.bind(run);
    const auto doc = run.LayOut(SampleLayout());

    // Stops the test before the pages are read one by one, as they would not all be there with a
    // lower count.
    ASSERT_EQ(doc->OutputPageCount(), 3);
    const QStringList p1 = texts(*doc, 1), p2 = texts(*doc, 2), p3 = texts(*doc, 3);
    EXPECT_TRUE(p1.contains(shop.company())) << p1.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p1.contains(QStringLiteral("Page 1 of 2")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Page 2 of 2")));
    EXPECT_TRUE(p3.contains(QStringLiteral("Page 1 of 1")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Q00001")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Customer 1")));
    EXPECT_TRUE(p3.contains(QStringLiteral("Q00002")));
    // Each document's own lines only, in key order.
    EXPECT_FALSE(p3.filter(QStringLiteral("ITEM1-")).size());
    EXPECT_EQ(p3.filter(QStringLiteral("ITEM2-")).size(), 3);
    // The lines are counted over both pages together, because where the page breaks depends on the
    // heights of the bands above them. None may be lost or printed twice at the break.
    EXPECT_EQ((p1 + p2).filter(QStringLiteral("ITEM1-")).size(), 60);
    EXPECT_TRUE(p1.contains(QStringLiteral("1.50")));
    EXPECT_TRUE(p1.contains(QStringLiteral("$10.25")));
    // Totals per document: the count and the sum restart after the footer.
    EXPECT_TRUE(p2.contains(QStringLiteral("60")));
    // 60 x 10.25 = 615.00 for the first document and 3 x 10.25 = 30.75 for the second; a sum that
    // ran on would print 645.75 there. A string list compares whole entries, so the counts 60 and
    // 3 must stand as texts of their own and are not found inside another number.
    EXPECT_TRUE(p2.contains(QStringLiteral("$615.00")));
    EXPECT_TRUE(p3.contains(QStringLiteral("3")));
    EXPECT_TRUE(p3.contains(QStringLiteral("$30.75")));
    // The memo wraps within its 3 inches onto several lines; the picture keeps
    // its proportions within its box.
    EXPECT_GE(p1.filter(QStringLiteral("fitters")).size() + p1.filter(QStringLiteral("stairs")).size(), 1);
    // Counts texts at the left margin of 0.5 inch that are 3 inches wide. The customer name has
    // the same place and width and is counted too, so three means that the memo takes at least two
    // lines.
    int memoLines = 0;
    for (const TPrim &p : doc->Pages()[0].prims)
        if (p.kind == TPrim::Text && qAbs(p.rect.x() - 0.5) < 1e-9 && p.rect.width() == 3.0)
            ++memoLines;
    EXPECT_GE(memoLines, 3);
    const TPrim *picture = firstOf(*doc, 1, TPrim::Image);
    ASSERT_NE(picture, nullptr);
    // The logo is 80 by 40 pixels, the same 2 to 1 proportion as its box, so it fills the box in
    // both directions.
    EXPECT_NEAR(picture->rect.width(), 2.0, 1e-9);
    EXPECT_NEAR(picture->rect.height(), 1.0, 1e-9);
    // The header stays where it was read from.
    EXPECT_EQ(data.header.recNo(), 1);
}

TEST(LayoutPages, MemoStretchesItsBandAndPushesTheNextBandDown)
{
    TLayout l;
    l.name = QStringLiteral("Memo");
    // With the band 0.2 inch high, the top margin of 1 puts its unstretched bottom at 1.2 inches,
    // the figure used in the check below.
    l.marginTop = 1;
    const QString longText = QString(QStringLiteral("word ")).repeated(200);
    l.bands.push_back(Band(TBandKind::Plain, 0.2, {Memo(0, 0, 2, {}, {})}));
    // The memo is made without a field, so its text is set on the item itself.
    l.bands.back().items[0].text = longText;
    l.bands.push_back(Band(TBandKind::Plain, 0.2, {Text(0, 0, QStringLiteral("after"))}));
    TLayoutRun run(nullptr);
    const auto doc = run.LayOut(l);
    double lastMemoBottom = 0, afterTop = 0;
    for (const TPrim &p : doc->Pages()[0].prims) {
        // The word of the second band is a text primitive as well, so it is sorted out first;
        // otherwise it would raise the memo's bottom edge.
        if (p.text == QLatin1String("after"))
            afterTop = p.rect.top();
        else if (p.kind == TPrim::Text)
            lastMemoBottom = std::max(lastMemoBottom, p.rect.bottom());
    }
    // The memo must reach at least half an inch below the 1.2 inches where its band would end
    // without stretching.
    EXPECT_GT(lastMemoBottom, 1.2 + 0.5);
    // No gap is set, so the second band has to start exactly where the last memo line ends.
    EXPECT_NEAR(afterTop, lastMemoBottom, 1e-6);
}

// The fit check of a laid-out layout names a value wider than its item by
// its band and field, with the points it needs and has; the same text in a
// memo of that width wraps and is not named, nor is a text sized to itself.
TEST(LayoutPages, AValueWiderThanItsItemIsNamedAndAWrappedOneIsNot)
{
    const QString company = QStringLiteral("Harbourside Apartments Body Corp");
    TLayout l;
    l.name = QStringLiteral("Fit");
    // The same text stands three times: in a box of 1 inch, in a memo of 1 inch, and as a text
    // without a width. The first alone may be reported.
    l.bands.push_back(Band(TBandKind::Plain, 0.2,
                           {Text(0, 0, company, Font(10), TJustify::Left, 1), Memo(2, 0, 1, {}, Font(10)),
                            Text(4, 0, company, Font(10))},
                           {}, QStringLiteral("dbHeader")));
    l.bands.back().items[1].text = company;
    TLayoutRun run(nullptr);
    const auto doc = run.LayOut(l);
    ASSERT_EQ(doc->FitFaults().size(), 1);
    const TPrintFault &fault = doc->FitFaults().first();
    // The item has no field, so the fault is named by the band and the text itself in quotes.
    EXPECT_EQ(fault.column, QStringLiteral("dbHeader.\"") + company + QLatin1Char('"'));
    EXPECT_EQ(fault.text, company);
    // The room is in points, 1 inch being 72. The text needs more than twice that at size 10, so
    // the result does not hang on small differences between fonts.
    EXPECT_EQ(fault.room, 72);
    EXPECT_GT(fault.needed, 2 * 72) << fault.needed;
}

TEST(LayoutPages, MemoLongerThanAPageGoesOnOverTheNextPages)
{
    TLayout l;
    l.name = QStringLiteral("Notes");
    l.bands.push_back(Band(TBandKind::PageHeader, 0.3, {Text(0, 0, QStringLiteral("Notes header"))}));
    l.bands.push_back(Band(TBandKind::Plain, 0.2, {Memo(0, 0, 3, {}, {})}));
    QStringList words;
    // Numbered words make a lost, repeated or misplaced word show up in the comparison at the end,
    // which equal words would hide.
    for (int i = 1; i <= 1500; ++i)
        words << QStringLiteral("w%1").arg(i);
    l.bands.back().items[0].text = words.join(QLatin1Char(' '));
    TLayoutRun run(nullptr);
    const auto doc = run.LayOut(l);
    ASSERT_GE(doc->OutputPageCount(), 2);
    QStringList printed;
    // The lowest place a primitive may reach, in inches from the top of the sheet.
    const double bodyBottom = l.PageHeight() - l.marginBottom;
    for (int page = 1; page <= doc->OutputPageCount(); ++page) {
        const QStringList t = texts(*doc, page);
        // value(0) gives an empty string for a page without texts, so such a page fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(t.value(0), QStringLiteral("Notes header"));
        // Drops the page header and keeps the memo lines, which follow it in print order.
        printed += t.mid(1);
        for (const TPrim &p : doc->Pages()[page - 1].prims)
            EXPECT_LE(p.rect.bottom(), bodyBottom + 1e-6);
    }
    // A memo line breaks at a blank, so joining the lines of every page with blanks must give back
    // the original text, whatever the line lengths were.
    EXPECT_EQ(printed.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
}

// Primitives dumped as text: positions in inches from the sheet's corner,
// a gap above a band, items at their band offsets.
TEST(LayoutPages, PrimitivesAtTheirPlaces)
{
    TLayout l;
    l.name = QStringLiteral("Golden");
    l.pageSize = QPageSize(QPageSize::Letter);
    l.marginLeft = 1;
    l.marginTop = 1;
    TLayoutBand band = Band(TBandKind::Data, 0.5,
                            {Box(0, 0, 2, 0.4), HLine(0, 0.45, 6.5), VLine(3, 0, 0.4),
                             DataText(0.1, 0.1, 1.8, QStringLiteral("AMOUNT"), QStringLiteral("$#,##0.00"), {},
                                      TJustify::Right)},
                            QStringLiteral("rows"));
    // The gap comes before every row: the first band starts at 1 + 0.25 = 1.25 inches and the
    // second at 1.25 + 0.5 + 0.25 = 2.0.
    band.gap = 0.25;
    l.bands.push_back(band);
    TLayoutRun run(nullptr);
    auto next = std::make_shared<int>(0);
    run.SetConnection(QStringLiteral("rows"),
                      CustomSource({{QStringLiteral("AMOUNT")}, [next] { return *next >= 2; }, [next](int) {
                                        // The counter is raised inside the product, so the first
                                        // row is 1234.50 and the second 2 x 1234.50 = 2469.00. The
                                        // same counter then ends the data.
                                        return QVariantList{QVariant::fromValue(db::Money::fromDouble(1234.5 * ++*next))};
                                    }}));
    const auto doc = run.LayOut(l);
    QString dump = doc->Dump(1);
    // Text heights follow the font; the rest is exact.
    dump.replace(QRegularExpression(QStringLiteral("(text \\S+ \\S+ \\S+) \\S+")), QStringLiteral("\\1 h"));
    // After the kind come the left, top, width and height. The amount, for example, stands at 1 +
    // 0.1 = 1.1 from the left and 1.25 + 0.1 = 1.35 from the top. Lines have a width or a height
    // of zero.
    EXPECT_EQ(dump, QStringLiteral("1 frame 1.000 1.250 2.000 0.400 \n"
                                   "1 line 1.000 1.700 6.500 0.000 \n"
                                   "1 line 4.000 1.250 0.000 0.400 \n"
                                   "1 text 1.100 1.350 1.800 h $1,234.50\n"
                                   "1 frame 1.000 2.000 2.000 0.400 \n"
                                   "1 line 1.000 2.450 6.500 0.000 \n"
                                   "1 line 4.000 2.000 0.000 0.400 \n"
                                   "1 text 1.100 2.100 1.800 h $2,469.00\n"));
}

// An item with conditions prints only on the rows they allow; the row's
// other items print as ever.
TEST(LayoutPages, ItemsWithConditionsPrintOnlyOnTheRowsTheyAllow)
{
    TLayout l;
    l.name = QStringLiteral("Conditions");
    TLayoutItem amount = DataText(2, 0, 1, QStringLiteral("AMOUNT"), QStringLiteral("$#,##0.00"));
    // The amount and the mark use the same field in opposite ways, so each row prints exactly one
    // of the two.
    amount.hideWhen = QStringLiteral("PART");
    TLayoutItem mark = Text(3.5, 0, QStringLiteral("part of the above"));
    // Written in small letters while the column is PART, so the test also covers that a condition
    // finds its field whatever the case.
    mark.showWhen = QStringLiteral("part");
    l.bands.push_back(Band(TBandKind::Data, 0.3, {DataText(0, 0, 1.8, QStringLiteral("NAME")), amount, mark},
                           QStringLiteral("rows")));
    // The last row has a null PART, which must count as not set: its amount prints and its mark
    // does not.
    const QList<QVariantList> rows = {{QStringLiteral("Carpet"), QVariant::fromValue(db::Money(100)), false},
                                      {QStringLiteral("Lounge"), QVariant::fromValue(db::Money(60)), true},
                                      {QStringLiteral("Hall"), QVariant::fromValue(db::Money(40)), true},
                                      {QStringLiteral("Underlay"), QVariant::fromValue(db::Money(20)), QVariant()}};
    TLayoutRun run(nullptr);
    // The rows are taken by this counter and not by the index passed in; it moves on as a row is
    // handed out, so the end is reached after the last one.
    auto next = std::make_shared<int>(0);
    run.SetConnection(QStringLiteral("rows"),
                      CustomSource({{QStringLiteral("NAME"), QStringLiteral("AMOUNT"), QStringLiteral("PART")},
                                    [next, rows] { return *next >= rows.size(); },
                                    [next, rows](int) { return rows.at((*next)++); }}));
    const auto doc = run.LayOut(l);
    // A hidden item leaves no text at all, not an empty one, or the list would have more entries.
    EXPECT_EQ(texts(*doc, 1), QStringList({QStringLiteral("Carpet"), QStringLiteral("$100.00"), QStringLiteral("Lounge"),
                                           QStringLiteral("part of the above"), QStringLiteral("Hall"),
                                           QStringLiteral("part of the above"), QStringLiteral("Underlay"),
                                           QStringLiteral("$20.00")}));
}

// One table of the alias rules of a connection over a dataset.
TEST(LayoutConnections, AliasCases)
{
    Shop shop;
    shop.con().execute(QStringLiteral("CREATE TABLE #Temp3 (ID INTEGER, REASON CHAR(20), NOTE CHAR(20))"));
    for (int i = 1; i <= 3; ++i)
        shop.con().execute(QStringLiteral("INSERT INTO #Temp3 (ID, REASON, NOTE) VALUES (:i, :r, :n)"),
                           {{QStringLiteral("i"), i},
                            {QStringLiteral("r"), QStringLiteral("reason %1").arg(i)},
                            {QStringLiteral("n"), QStringLiteral("note %1").arg(i)}});
    struct Case {
        const char *what;
        TAliasMap aliases;
        bool currentRowOnly;
        // Counted from 1, as recNo() is; it is both the starting row and the row the dataset must
        // stand on afterwards.
        int onRow;         // the dataset's current row
        bool editUnsaved;  // the current row in edit with an unsaved REASON
        QString field;
        QStringList printed;
    };
    const TAliasMap typo{{QStringLiteral("REASON"), QStringLiteral("RessonExtra")}};
    const TAliasMap hidden{{QStringLiteral("NOTE"), QString()}};
    // Three empty strings and not an empty list: the rows are still read and printed, but the item
    // finds no column and prints empty on each.
    const QStringList none{QString(), QString(), QString()};
    // The field names are used exactly as spelt in the map, so the layout has to ask for
    // RessonExtra. The lower-case id must find the ID column. The last case leaves currentRowOnly
    // false and still expects a single text, because a dataset in edit gives just its current row.
    const std::vector<Case> cases{
        {"typo alias is the name", typo, false, 1, false, QStringLiteral("RessonExtra"),
         {QStringLiteral("reason 1"), QStringLiteral("reason 2"), QStringLiteral("reason 3")}},
        {"aliased field not under its own name", typo, false, 1, false, QStringLiteral("REASON"), none},
        {"empty alias is not offered", hidden, false, 1, false, QStringLiteral("NOTE"), none},
        {"unlisted field keeps its name", hidden, false, 1, false, QStringLiteral("id"),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {"missing field prints empty", typo, false, 1, false, QStringLiteral("NOSUCH"), none},
        {"current row only", typo, true, 2, false, QStringLiteral("RessonExtra"), {QStringLiteral("reason 2")}},
        {"unsaved value of a row in edit", typo, false, 3, true, QStringLiteral("RessonExtra"),
         {QStringLiteral("changed")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Opened anew for every case, so the position and edit state of one case do not carry over
        // to the next.
        db::Table table(shop.dm->MainCon(), QStringLiteral("#Temp3"));
        table.open();
        table.first();
        // The table stands on row 1 after first(), so reaching row 3 means moving by 2.
        table.moveBy(c.onRow - 1);
        if (c.editUnsaved) {
            table.edit();
            // Set but not posted, so the stored row still says reason 3. The printed text can come
            // only from the edit buffer.
            table.fieldByName(QStringLiteral("REASON")).setAsString(QStringLiteral("changed"));
        }
        TLayout l;
        l.name = QStringLiteral("Aliases");
        l.bands.push_back(Band(TBandKind::Data, 0.2, {DataText(0, 0, 2, c.field)}, QStringLiteral("rvOEDocsPyaments")));
        TLayoutRun run(shop.dm.get());
        run.SetConnection(QStringLiteral("rvOEDocsPyaments"), table, c.aliases, c.currentRowOnly);
        const auto doc = run.LayOut(l);
        EXPECT_EQ(texts(*doc, 1), c.printed);
        // The dataset is where the caller left it, an edit still pending.
        EXPECT_EQ(table.recNo(), c.onRow);
        if (c.editUnsaved) {
            // Reading must not post or cancel the caller's edit, as would happen if the dataset
            // were moved. The test then cancels it, which leaves the stored row unchanged.
            EXPECT_EQ(table.state(), db::DataSetState::Edit);
            table.cancel();
        }
    }
}

TEST(LayoutConnections, SystemRowIsInEveryRun)
{
    Shop shop;
    TLayout l;
    l.name = QStringLiteral("Sys");
    l.bands.push_back(Band(TBandKind::Plain, 0.2,
                           {DataText(0, 0, 4, QStringLiteral("CompanyInfo_CompanyName"), {}, {}, TJustify::Left,
                                     QStringLiteral("rvSys"))}));
    // No connection is set here: rvSys comes with the data module the run is built on.
    TLayoutRun run(shop.dm.get());
    EXPECT_EQ(texts(*run.LayOut(l), 1), QStringList{shop.company()});
}

namespace {

// Cells of the 3 x 8 label sheet that texts printed `text` in, 1-based.
QList<int> labelsOf(const TLayoutDocument &doc, const QString &text, const TLayoutRegion &r)
{
    // With a region 7.5 inches wide in 3 columns and 10 inches high in 8 rows, a cell is 2.5 by
    // 1.25 inches. A text at x 3.1 and y 1.85 lies 2.6 and 1.35 inches inside the region, so it is
    // in column 1 and row 1 counted from 0, which is label 1 x 3 + 1 + 1 = 5.
    QList<int> out;
    const double cellWidth = (r.width - (r.columns - 1) * r.columnSpacing) / r.columns;
    const double cellHeight = r.height / 8;
    for (const TPrim &p : doc.Pages()[0].prims)
        if (p.kind == TPrim::Text && p.text == text) {
            // The small addend keeps a position that rounding has put just short of a cell's edge
            // from being counted in the cell before it.
            const int col = int((p.rect.x() - r.left + 1e-6) / (cellWidth + r.columnSpacing));
            const int row = int((p.rect.y() - r.top + 1e-6) / cellHeight);
            out << row * r.columns + col + 1;
        }
    return out;
}

TLayout labelSheet(int labelsEach)
{
    TLayout l;
    l.name = QStringLiteral("Labels");
    l.pageSize = QPageSize(QPageSize::Letter);
    l.hasRegion = true;
    // Half an inch from the left and the top, 7.5 by 10 inches, in 3 columns with no space between
    // them.
    l.region = {0.5, 0.5, 7.5, 10, 3, 0};
    // Eight rows of 1.25 inches fill the 10 inches of the region exactly; a larger height would
    // leave room for seven.
    const double height = Round4(10.0 / 8);
    // Prints nothing but is as high as a label, so each of its rows uses up one cell. It stands
    // before the label band so that the used cells are passed over first.
    TLayoutBand skip = Band(TBandKind::Data, height, {}, QStringLiteral("rvConSkip"), QStringLiteral("dbSkip"));
    skip.inRegion = true;
    l.bands.push_back(skip);
    TLayoutBand label = Band(TBandKind::Data, height, {DataText(0.1, 0.1, 2, QStringLiteral("NAME"))},
                             QStringLiteral("rvConData"), QStringLiteral("dbLabel"));
    label.inRegion = true;
    l.bands.push_back(label);
    // Starts at 1 because the data band itself prints the first label; labelsEach of 1 adds no
    // copy.
    for (int i = 1; i < labelsEach; ++i) {
        TLayoutBand copy = label;
        // A copy must not read rows of its own, or it would use up the next name. As a plain band
        // without a connection, controlled by dbLabel, it prints the current row once more.
        copy.kind = TBandKind::Plain;
        // The name is cleared so that dbLabel still means the one band that reads the data.
        copy.name.clear();
        copy.connection.clear();
        copy.controller = QStringLiteral("dbLabel");
        l.bands.push_back(copy);
    }
    return l;
}

} // namespace

TEST(LayoutRegions, SkippedLabelsAndControlledBandsFillAcrossThenDown)
{
    struct Case {
        int skip;
        int labelsEach;
        QStringList names;
        QList<QList<int>> labels;
    };
    // Four skipped cells put the names in labels 5, 6 and 7. With nothing skipped and three labels
    // each, A takes 1 to 3, the whole first row, and B takes 4 to 6.
    const std::vector<Case> cases{
        {4, 1, {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")}, {{5}, {6}, {7}}},
        {0, 3, {QStringLiteral("A"), QStringLiteral("B")}, {{1, 2, 3}, {4, 5, 6}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.labelsEach);
        TLayoutRun run(nullptr);
        // Every end-of-data question lowers the count, as the wizard's skip
        // connection does.
        auto count = std::make_shared<int>(c.skip);
        // With a skip of 4 the questions see 4, 3, 2 and 1 and allow a row each, and the fifth
        // sees 0 and ends the data. This holds only as long as the question is asked once for each
        // row; asking twice would skip half as many labels.
        run.SetConnection(QStringLiteral("rvConSkip"),
                          CustomSource({{QStringLiteral("SkipFld")}, [count] { return (*count)-- <= 0; },
                                        [](int i) { return QVariantList{QString::number(i)}; }}));
        const QStringList names = c.names;
        auto next = std::make_shared<int>(0);
        run.SetConnection(QStringLiteral("rvConData"),
                          CustomSource({{QStringLiteral("NAME")}, [names, next] { return *next >= names.size(); },
                                        [names, next](int) { return QVariantList{names.at((*next)++)}; }}));
        const TLayout l = labelSheet(c.labelsEach);
        const auto doc = run.LayOut(l);
        // labelsOf looks at the first page alone, so a second page would hide misplaced labels.
        ASSERT_EQ(doc->OutputPageCount(), 1);
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(labelsOf(*doc, names.at(i), l.region), c.labels.at(i)) << names.at(i).toStdString();
    }
}

TEST(LayoutBarcodes, Code39OfA1IsStartCharactersStopWithNarrowGaps)
{
    // The start and stop characters are added to the text, so A1 gives four patterns. Each has
    // nine digits, one for each bar or space in turn, and 1 marks a wide one.
    EXPECT_EQ(Code39Patterns(QStringLiteral("A1")).join(QLatin1Char(' ')),
              QStringLiteral("010010100 100001001 100100001 010010100"));
    const double narrow = 0.01;
    const auto bars = Code39Bars(QStringLiteral("A1"), narrow, 0.75);
    // Nine elements that begin and end with a bar are five bars and four spaces, so four
    // characters have 20 bars.
    ASSERT_EQ(bars.size(), 4u * 5u);
    // Bar first; the first character's bars: narrow, narrow, wide, narrow, narrow.
    EXPECT_DOUBLE_EQ(bars[0].x(), 0);
    EXPECT_DOUBLE_EQ(bars[0].width(), narrow);
    // Bars take every other digit, so bars[2] is the fifth digit of 010010100, a 1, and therefore
    // wide.
    EXPECT_DOUBLE_EQ(bars[2].width(), narrow * kCode39WideRatio);
    // The next character starts one narrow gap after the last bar.
    EXPECT_NEAR(bars[5].x() - bars[4].right(), narrow, 1e-12);
    // n + 2 characters fit in 15.6 narrow widths each.
    for (const QString &text : {QStringLiteral("A1"), QStringLiteral("ITEM-0042"), QStringLiteral("CARPET 12")}) {
        // The two extra characters are the start and the stop. For A1 the limit is 4 x 15.6 x 0.01
        // = 0.624 inch.
        const int chars = int(text.size()) + 2;
        EXPECT_LE(Code39Width(text, narrow), chars * 15.6 * narrow) << text.toStdString();
        // The width and the bars are worked out by separate calls and must agree: the last bar
        // ends at the given width, with no gap after it.
        EXPECT_NEAR(Code39Bars(text, narrow, 1).back().right(), Code39Width(text, narrow), 1e-9);
    }

    // On a layout, text off: bars only.
    TLayout l;
    l.name = QStringLiteral("Bars");
    l.bands.push_back(Band(TBandKind::Plain, 1, {Code39(0, 0, {}, narrow, 0.75, false)}));
    l.bands.back().items[0].text = QStringLiteral("A1");
    TLayoutRun run(nullptr);
    const auto doc = run.LayOut(l);
    const TPrim *path = firstOf(*doc, 1, TPrim::Path);
    ASSERT_NE(path, nullptr);
    // The bars are drawn as one path, whose text carries the patterns, so the drawn code can be
    // checked without measuring the bars.
    EXPECT_EQ(path->text, QStringLiteral("010010100 100001001 100100001 010010100"));
    EXPECT_EQ(firstOf(*doc, 1, TPrim::Text), nullptr);
}

TEST(LayoutBarcodes, MicrLineIsEightCharactersToTheInch)
{
    // The line is 37 characters long, so leftJustified with truncation cuts it to 30 instead of
    // padding it. At eight characters to the inch that makes 30 / 8 = 3.75 inches.
    const QString line = QStringLiteral(":123456789:  001234567<  ;0000012500;").leftJustified(30, QLatin1Char(' '), true);
    ASSERT_EQ(line.size(), 30);
    EXPECT_DOUBLE_EQ(MicrWidth(line), 3.75);
    const QRectF bounds = MicrPath(line).boundingRect();
    // The bounds cover the inked shapes and not the full character cells, so they are somewhat
    // narrower than 3.75. The cut line begins with a symbol and ends with a digit, so no blanks
    // shorten them.
    EXPECT_GT(bounds.width(), 3.5);
    EXPECT_LE(bounds.right(), 3.75 + 1e-9);
    EXPECT_NEAR(bounds.height(), kMicrHeight, 1e-9);
    // Every digit and symbol has a glyph of its own.
    QSet<QString> shapes;
    // Ten digits and four symbols. Each is drawn alone from the same starting point, so equal
    // shapes would give equal coordinates.
    for (const QChar c : QStringLiteral("0123456789:=<;")) {
        const QPainterPath p = MicrPath(QString(c));
        EXPECT_FALSE(p.isEmpty()) << QString(c).toStdString();
        // The coordinates of the outline, to four decimals, serve as the key. The set keeps equal
        // keys once, so 14 entries prove 14 different glyphs.
        QString key;
        for (int i = 0; i < p.elementCount(); ++i)
            key += QStringLiteral("%1,%2;").arg(p.elementAt(i).x, 0, 'f', 4).arg(p.elementAt(i).y, 0, 'f', 4);
        shapes.insert(key);
    }
    EXPECT_EQ(shapes.size(), 14);
}

TEST(LayoutRegistry, NamedLayoutsAreFoundWhateverTheCase)
{
    // The layout is registered without a name, so the name checked below must come from the
    // registry.
    LayoutRegistry::instance().add(QStringLiteral("Test_Registered"), [] {
        TLayout l;
        l.bands.push_back(Band(TBandKind::Plain, 0.2, {Text(0, 0, QStringLiteral("registered"))}));
        return l;
    });
    TLayoutRun run(nullptr);
    EXPECT_TRUE(run.HasReport(QStringLiteral("TEST_registered")));
    EXPECT_FALSE(run.HasReport(QStringLiteral("No_Such_Report")));
    const TLayout made = LayoutRegistry::instance().make(QStringLiteral("test_registered"));
    // The layout gets the name as it was asked for, not in the spelling it was registered under.
    EXPECT_EQ(made.name, QStringLiteral("test_registered"));
    EXPECT_EQ(texts(*run.LayOut(made), 1), QStringList{QStringLiteral("registered")});
}
