// The item history detail report of one product read back section by
// section, and its dialog's item check.
#include "StockFixture.h"

#include "zarn/ip/ItemHistRpt.h"
#include "zarn/test/Artifacts.h"

#include <QFile>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace zarn::iptest {
namespace {

using namespace zarn::ip;

QString h(const char *t) { return QString::fromLatin1(t); }

// Keys are padded on the left to 15 characters, the form the dialog test below expects back:
// HIST-PROD has nine characters and so gets six leading blanks. An unpadded code would be a
// different key.
const QString kProduct = h("HIST-PROD").rightJustified(15);
const QString kRollA = h("R-HIST-A").rightJustified(15);
const QString kRollB = h("R-HIST-B").rightJustified(15);

// gtest builds a new fixture for each test, so the constructor's rows are in the tables before a
// test body runs. report(), section() and cols() then turn the printed lines back into cells that
// can be compared.
class ItemHistRptTest : public StockFixture {
protected:
    ItemHistRptTest()
    {
        // Must be set before the first order() call, which writes it as the ID of the purchase
        // order. The lowest existing vendor will do, since no check here reads it.
        vendor = con().scalar(h("SELECT MIN(ID) FROM VEND")).toString();
        item(kProduct, 0, QString(), 0, 0);
        item(kRollA, 1, kProduct, 0, 5);  // nothing on hand, 3 committed
        item(kRollB, 1, kProduct, 2, 4);
        // The two customers give two forms of name in the report: "Mrs Ann Harbour" with title and
        // first name, and "Quay Floors" from the company alone.
        con().execute(h("INSERT INTO CUST (ID, COMPANY, TITLE, FIRSTNAME, BUSRES) VALUES ('  HC01', 'Harbour', 'Mrs', 'Ann', FALSE)"));
        con().execute(h("INSERT INTO CUST (ID, COMPANY, BUSRES) VALUES ('  HC02', 'Quay Floors', TRUE)"));
        // The two documents differ in type and in the posted flag: H0001, an unposted O, is
        // expected under Committed Stock, and H0002, a posted I, under Sold Stock.
        document(h("  H0001"), h("O"), h("  HC01"), false);
        document(h("  H0002"), h("I"), h("  HC02"), true);
        // The line costs differ from the roll costs on purpose, to show which one a section uses.
        // Committed stock is expected at the roll's cost, 3 x 5 = 15, not at the line's 9; sold
        // stock at the line's cost, 1 x 7 = 7, not at the roll's 4.
        docLine(h("  H0001"), h("O"), kRollA, 3, 9);
        docLine(h("  H0002"), h("I"), kRollB, 1, 7);
        // Posted, receipted, not closed; 10 ordered, 4 received.
        order(h("  HP1"), h("P"), true, true, false, false, h("  HC02"), h("  H0002"), h("I"));
        // The closed section expects the received part of this line, 4 x 2 = 8, and the open
        // customer section the whole ordered quantity, 10 x 2 = 20.
        line(h("  HP1"), h("P"), 10, 4.0, 2);
        // The empty type puts this order in the stock sections. It appears in both: 4 received are
        // closed, 4 x 2 = 8, and the 6 still to come are open, 6 x 2 = 12.
        order(h("  HP2"), QString(), true, true, false, false, QString(), QString(), QString());
        line(h("  HP2"), QString(), 10, 4.0, 2);
        // A multi order: one line for a document that exists, one for a gone one.
        order(h("  HP3"), h("M"), true, false, false, false, QString(), QString(), QString());
        // The order header names no customer or document, so Mrs Ann Harbour can reach this row
        // only through the document on the line, H0001.
        line(h("  HP3"), h("M"), 5, QVariant(), 3, h("  H0001"), h("O"));
        // No OE row has this number, yet the line must still print, with blank customer cells, and
        // count in the totals: 5 + 6 = 11 and 15 + 18 = 33.
        line(h("  HP3"), h("M"), 6, QVariant(), 3, h("  GONE1"), h("O"));
        // A cancelled order is listed nowhere.
        order(h("  HP4"), QString(), true, false, false, true, QString(), QString(), QString());
        // The total checks would notice this line too: 99 more units would upset the open stock
        // total of 6.
        line(h("  HP4"), QString(), 99, QVariant(), 1);
    }
    // The description is built from the trimmed code, and both the report rows and the dialog's
    // Description() are compared with it, as in "History R-HIST-A".
    void item(const QString &code, int type, const QString &parent, double onHand, double cost)
    {
        con().execute(h("INSERT INTO ITEM (ITEM, [DESC], TYPE, PARENTITEM, ONHAND, COST) VALUES (:I, :D, :T, :P, :O, :C)"),
                      {{h("I"), code}, {h("D"), h("History ") + code.trimmed()}, {h("T"), type}, {h("P"), parent},
                       {h("O"), onHand}, {h("C"), cost}});
    }
    void document(const QString &number, const QString &type, const QString &cust, bool posted)
    {
        con().execute(h("INSERT INTO OE (NUMBER, [TYPE], ID, POSTED) VALUES (:N, :T, :C, :P)"),
                      {{h("N"), number}, {h("T"), type}, {h("C"), cust}, {h("P"), posted}});
    }
    void docLine(const QString &number, const QString &type, const QString &code, double qty, double cost)
    {
        con().execute(h("INSERT INTO OEDet (NUMBER, [TYPE], ITEM, QTYSHIP, COST) VALUES (:N, :T, :I, :Q, :C)"),
                      {{h("N"), number}, {h("T"), type}, {h("I"), code}, {h("Q"), qty}, {h("C"), cost}});
    }
    // All orders share one fixed date, so the expected tables don't depend on the day of the run.
    // The vendor goes into ID, while the customer has a column of its own, CUSTID.
    void order(const QString &number, const QString &type, bool posted, bool received, bool closed, bool cancelled,
               const QString &cust, const QString &doc, const QString &docType)
    {
        con().execute(h("INSERT INTO IP (NUMBER, ID, [TYPE], [DATE], POSTED, PORECEIPT, CLOSED, CANCELED, CUSTID, PONUMBER, "
                        "POTYPE) VALUES (:N, :V, :T, :D, :P, :R, :C, :X, :U, :O, :Y)"),
                      {{h("N"), number}, {h("V"), vendor}, {h("T"), type}, {h("D"), QDate(2030, 2, 3)}, {h("P"), posted},
                       {h("R"), received}, {h("C"), closed}, {h("X"), cancelled}, {h("U"), cust}, {h("O"), doc},
                       {h("Y"), docType}});
    }
    // Purchase lines are always for the product, unlike docLine(), which is given a roll. The
    // received quantity is a QVariant so that a line can be stored with none at all, as the multi
    // order does.
    void line(const QString &number, const QString &type, double qty, const QVariant &rec, double cost,
              const QString &doc = {}, const QString &docType = {})
    {
        con().execute(h("INSERT INTO IPDet (NUMBER, [TYPE], ITEM, QTY, QTYREC, COST, UOfM, PONumber, POType) "
                        "VALUES (:N, :T, :I, :Q, :R, :C, 'MTR', :O, :Y)"),
                      {{h("N"), number}, {h("T"), type}, {h("I"), kProduct}, {h("Q"), qty}, {h("R"), rec}, {h("C"), cost},
                       {h("O"), doc}, {h("Y"), docType}});
    }
    // Joins the cells of each printed line with a bar, so a title stays a plain string that
    // indexOf() can find and cols() can split a row again.
    QStringList report()
    {
        TItemHistReport r(kProduct, h("History HIST-PROD"));
        r.DoReport(500, 250);
        QStringList out;
        for (int i = 0; i < r.LineCount(); ++i)
            out << r.Line(i).texts.join(QLatin1Char('|'));
        return out;
    }
    static bool isRule(const QString &line)
    {
        // The blank check is needed because all_of() is true for an empty string, and a blank line
        // would otherwise end a section.
        return !line.trimmed().isEmpty()
               && std::all_of(line.begin(), line.end(), [](QChar c) { return c == QLatin1Char('=') || c == QLatin1Char(' ') || c == QLatin1Char('|'); });
    }
    // The rows of the section titled `title` (between its two rules), each
    // column trimmed; the totals line last.
    static QList<QStringList> section(const QStringList &lines, const QString &title)
    {
        // Stays empty when the title isn't printed, so a caller sees a missing section as zero
        // rows. The title must match a whole line, not a part of one.
        QList<QStringList> rows;
        const qsizetype at = lines.indexOf(title);
        if (at < 0)
            return rows;
        qsizetype i = at + 4; // blank, headings, rule
        for (; i < lines.size() && !isRule(lines[i]); ++i)
            rows << cols(lines[i]);
        // Here i stands on the closing rule and the totals are one line below it. If the report
        // ended without a rule, i equals the size and no totals are added.
        if (i + 1 < lines.size())
            rows << cols(lines[i + 1]);
        return rows;
    }
    // split() keeps empty parts, so blank cells hold their place and the column numbers still
    // agree with the expected rows.
    static QStringList cols(const QString &line)
    {
        QStringList out;
        for (const QString &c : line.split(QLatin1Char('|')))
            out << c.trimmed();
        return out;
    }
    QString vendor;
};

// Compares each section the fixture's rows should fill, cell by cell, then checks what must be
// absent: a section without rows and the cancelled order.
TEST_F(ItemHistRptTest, EachSectionListsItsRowsWithTheirQuantitiesAndTotals)
{
    const QStringList lines = report();
    // The whole report as one text, added to failure messages so that a wrong cell can be seen in
    // its place.
    const std::string all = lines.join(h("\n")).toStdString();
    // On-hand value counts committed units as well: roll A has (0 + 3) x 5 = 15 although none is
    // on hand, roll B (2 + 0) x 4 = 8, together 23. Cost cells are blank in the totals rows, since
    // unit costs aren't summed.
    const struct {
        const char *title;
        QList<QStringList> rows; // each row, the totals last
    } cases[] = {
        {"Onhand Stock.",
         {{h("R-HIST-A"), h("History R-HIST-A"), h("0.00"), h("3.00"), h("5.00"), h("15.00")},
          {h("R-HIST-B"), h("History R-HIST-B"), h("2.00"), h("0.00"), h("4.00"), h("8.00")},
          {h(""), h(""), h("2.00"), h("3.00"), h(""), h("23.00")}}},
        {"Committed Stock Details",
         {{h("R-HIST-A"), h("O"), h("H0001"), h("3.00"), h("5.00"), h("15.00"), h("HC01"), h("Mrs Ann Harbour")},
          {h(""), h(""), h(""), h("3.00"), h(""), h("15.00"), h(""), h("")}}},
        {"Sold Stock Details",
         {{h("R-HIST-B"), h("I"), h("H0002"), h("1.00"), h("7.00"), h("7.00"), h("HC02"), h("Quay Floors")},
          {h(""), h(""), h(""), h("1.00"), h(""), h("7.00"), h(""), h("")}}},
        {"Closed Stock Purchase Orders",
         {{h("HP2"), h("3/02/2030"), h("4.00"), h("MTR"), h("2.00"), h("8.00")}, {h(""), h(""), h("4.00"), h(""), h(""), h("8.00")}}},
        {"Open Stock Purchase Orders",
         {{h("HP2"), h("3/02/2030"), h("6.00"), h("MTR"), h("2.00"), h("12.00")}, {h(""), h(""), h("6.00"), h(""), h(""), h("12.00")}}},
        {"Closed Customer Purchase Orders",
         {{h("HP1"), h("3/02/2030"), h("I"), h("H0002"), h("4.00"), h("2.00"), h("8.00"), h("HC02"), h("Quay Floors")},
          {h(""), h(""), h(""), h(""), h("4.00"), h(""), h("8.00"), h(""), h("")}}},
        {"Open Customer Purchase Orders",
         {{h("HP1"), h("3/02/2030"), h("I"), h("H0002"), h("10.00"), h("2.00"), h("20.00"), h("HC02"), h("Quay Floors")},
          {h(""), h(""), h(""), h(""), h("10.00"), h(""), h("20.00"), h(""), h("")}}},
        {"Open Multi Purchase Orders",
         {{h("HP3"), h("3/02/2030"), h("O"), h("H0001"), h("5.00"), h("3.00"), h("15.00"), h("HC01"), h("Mrs Ann Harbour")},
          {h("HP3"), h("3/02/2030"), h("O"), h("GONE1"), h("6.00"), h("3.00"), h("18.00"), h(""), h("")},
          {h(""), h(""), h(""), h(""), h("11.00"), h(""), h("33.00"), h(""), h("")}}},
    };
    for (const auto &c : cases) {
        QList<QStringList> want = c.rows;
        QList<QStringList> got = section(lines, QLatin1String(c.title));
        // Dates follow the machine's short format; the other columns are compared.
        ASSERT_EQ(got.size(), want.size()) << c.title << "\n" << all;
        // The size assertion above keeps got[r] in range. A row with too few cells doesn't crash,
        // because value() yields an empty string for a missing column.
        for (qsizetype r = 0; r < want.size(); ++r)
            for (qsizetype k = 0; k < want[r].size(); ++k) {
                // Among the expected cells only the dates contain a slash, so this skips exactly
                // the date columns.
                if (want[r][k].contains(QLatin1Char('/')))
                    continue;
                EXPECT_EQ(got[r].value(k), want[r][k]) << c.title << " row " << r << " column " << k << "\n" << all;
            }
    }
    // The only multi order has nothing received, so the closed counterpart has no row to show.
    EXPECT_EQ(lines.indexOf(h("Closed Multi Purchase Orders")), -1) << "a section without rows prints nothing";
    EXPECT_FALSE(lines.join(h("\n")).contains(h("HP4"))) << "a cancelled order is in no section";
    // Sections after the first are set off by a blank line.
    const qsizetype committed = lines.indexOf(h("Committed Stock Details"));
    EXPECT_TRUE(lines.value(committed - 1).trimmed().isEmpty());
    // Two lines below the title are the headings, which must have as many columns as the rows of
    // this section.
    EXPECT_EQ(lines.value(committed + 2).split(QLatin1Char('|')).size(), 8);
}

TEST_F(ItemHistRptTest, AProductWithNothingToListMakesNoLines)
{
    // This product has no rolls, documents or orders. The test looks for section titles rather
    // than a line count, so the report may still print other lines.
    item(h("EMPTY-PROD").rightJustified(15), 0, QString(), 0, 0);
    TItemHistReport r(h("EMPTY-PROD").rightJustified(15), h("Empty"));
    r.DoReport(500, 250);
    for (int i = 0; i < r.LineCount(); ++i)
        for (const char *title : {"Onhand Stock.", "Sold Stock Details", "Open Stock Purchase Orders"})
            EXPECT_FALSE(r.Line(i).texts.join(QString()).contains(QLatin1String(title)));
}

// Runs the item check through a click on OK for an unknown item, a roll and a product, in that
// order, on the same form.
TEST_F(ItemHistRptTest, TheDialogTakesOnlyAProductAndKeepsTheFocusOnARefusal)
{
    // One "ok" for each of the two refusals; the accepted product must show no message and so
    // needs no answer.
    ui::ScopedScriptedPrompter script({h("ok"), h("ok")});
    TfrmItemHistRpt form;
    EXPECT_FALSE(form.bbnOK->isEnabled());
    EXPECT_FALSE(form.bbnPick->isEnabled());
    form.edItemEnter();
    EXPECT_TRUE(form.bbnPick->isEnabled());
    // A message of 0 means accepted. The stored text is what the field holds after the click, in
    // capitals and padded to 15, and it is expected even when the item is refused.
    const struct {
        const char *typed;
        int message;
        const char *stored;
    } cases[] = {{"no-such", 6006, "        NO-SUCH"}, {"r-hist-a", 6332, "       R-HIST-A"}, {"hist-prod", 0, "      HIST-PROD"}};
    for (const auto &c : cases) {
        // Without this the second case would still see the first one's message, and the count of 1
        // would fail.
        script->clearRecords();
        form.edItem->setText(QLatin1String(c.typed));
        EXPECT_TRUE(form.bbnOK->isEnabled()) << c.typed;
        EXPECT_EQ(form.bbnOKClick(), c.message == 0) << c.typed;
        EXPECT_EQ(form.edItem->text(), QLatin1String(c.stored));
        if (c.message == 0) {
            EXPECT_TRUE(script->records().isEmpty());
            EXPECT_EQ(form.Description(), h("History HIST-PROD"));
            EXPECT_EQ(form.result(), QDialog::Accepted);
        } else {
            ASSERT_EQ(script->records().size(), 1) << c.typed;
            EXPECT_EQ(script->records().at(0).number, c.message);
            EXPECT_EQ(form.edItem->selectedText(), QLatin1String(c.stored)) << "the text is selected again";
        }
        // Pick is off after a refusal as well as after acceptance; edItemEnter(), which turned it
        // on, isn't called again here.
        EXPECT_FALSE(form.bbnPick->isEnabled());
    }
    EXPECT_EQ(script->records().size(), 0);
    // Two blanks are text to the line edit but must count as no item.
    form.edItem->setText(h("  "));
    EXPECT_FALSE(form.bbnOK->isEnabled()) << "a blank item";
    // Saves a picture of the dialog when the variable names a folder; nothing is checked in this
    // part.
    if (!qEnvironmentVariableIsEmpty("ZARN_ARTEFACTS")) {
        form.edItem->setText(h("HIST-PROD"));
        form.show();
        form.grab().save(qEnvironmentVariable("ZARN_ARTEFACTS") + h("/item-history-dialog.png"));
    }
}

// Uses the demo's own product instead of the fixture's rows, so it checks for content and not for
// exact figures.
TEST_F(ItemHistRptTest, TheDemosAspenProductListsItsRollOnHandAndItsPurchaseOrders)
{
    TItemHistReport r(kAspen, h("Aspen Wool Loop 3.66m Oatmeal"));
    r.DoReport(60, 250);
    QStringList lines;
    for (int i = 0; i < r.LineCount(); ++i)
        lines << r.Line(i).texts.join(QLatin1Char('|'));
    const QList<QStringList> onHand = section(lines, h("Onhand Stock."));
    // Two is the least for a filled section: one roll and the totals line. It also makes first()
    // below a real row.
    ASSERT_GE(onHand.size(), 2) << lines.join(h("\n")).toStdString();
    EXPECT_EQ(onHand.first().value(0), kAspenRoll.trimmed());
    EXPECT_FALSE(section(lines, h("Closed Stock Purchase Orders")).isEmpty()) << lines.join(h("\n")).toStdString();
    // Kept for reading by eye. If the file can't be opened the test goes on, as no check depends
    // on it.
    QFile out(test::artifactDir() + h("/item-history-aspen.txt"));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(lines.join(h("\n")).toUtf8());
}

} // namespace
} // namespace zarn::iptest
