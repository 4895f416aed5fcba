// Return Stock: deleted stock lines listed with their purchase order's
// status, ticked and marked returned in one unit.
#include "StockFixture.h"

#include "zarn/test/Artifacts.h"

#include "zarn/db/Query.h"
#include "zarn/ip/ReturnedStock.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace zarn::iptest {
namespace {

using namespace zarn::ip;

// Literals go through Latin-1 here, so SQL text, field names and expected values share one short
// form.
QString r(const char *t)
{
    return QString::fromLatin1(t);
}

// Each test starts from the same four deleted lines with keys 1 to 4, and the tests name these
// keys and descriptions directly. A row added here changes the counts of 4 and 2 expected below.
class ReturnedStockTest : public StockFixture {
protected:
    ReturnedStockTest()
    {
        // Rows already in the table would be listed too and upset the exact row counts, so they go
        // first.
        con().execute(r("DELETE FROM DelStock"));
        struct Order {
            const char *number;
            // The leading spaces belong to the order number. The same strings are stored in
            // DelStock.PONO, and the status is found only if both match.
            bool posted, received, closed;
        } orders[] = {{" RS-CLOSED", true, true, true}, {"  RS-BACK", true, true, false}};
        for (const Order &o : orders)
            con().execute(r("INSERT INTO IP (NUMBER, ID, TYPE, POSTED, PORECEIPT, CLOSED, CANCELED, APDOCKET) "
                            "VALUES (:N, 'V1', '', :P, :R, :C, FALSE, FALSE)"),
                          {{r("N"), QLatin1String(o.number)}, {r("P"), o.posted}, {r("R"), o.received}, {r("C"), o.closed}});
        line(1, "Closed after receipt", " RS-CLOSED");
        line(2, "Receipted only", "  RS-BACK");
        line(3, "No purchase order", "");
        line(4, "O'Neill offcut", "");
    }
    // RETURNED is not set by the insert, so a seeded line starts out as not yet marked. The
    // description is bound, which lets the apostrophe in "O'Neill offcut" through without
    // escaping.
    void line(double key, const char *desc, const char *po)
    {
        con().execute(r("INSERT INTO DelStock (ITEM, DELDATE, OEDT, OEDOC, OEDTDESC, QTY, PONO, USERNAME, \"KEY\") "
                        "VALUES (:I, :D, 'I', '  T100', :DS, 2, :P, 'ADMIN', :K)"),
                      {{r("I"), kAspenRoll}, {r("D"), QDate::currentDate()}, {r("DS"), QLatin1String(desc)},
                       {r("P"), QLatin1String(po)}, {r("K"), key}});
    }
    // Values come from the grid's model and not from the table, so the checks see what the form
    // lists.
    static QString cell(TfrmReturnedStock &form, int row, const char *field)
    {
        return form.dbgData->dataSetModel()->fieldValueAt(row, QLatin1String(field)).toString();
    }
    // Rows are looked up by description because the tests assume no list order. The result is -1
    // when the description is not listed, which the last check of the first test relies on.
    static int rowOf(TfrmReturnedStock &form, const QString &desc)
    {
        for (int i = 0; i < form.dbgData->model()->rowCount(); ++i)
            if (cell(form, i, "OEDTDESC") == desc)
                return i;
        return -1;
    }
};

TEST_F(ReturnedStockTest, TheListShowsEachRecordsPurchaseOrderStatusAndTheTickedOnesAreMarkedReturnedOnYes)
{
    TfrmReturnedStock form(*dm, r("ADMIN"));
    ASSERT_EQ(form.dbgData->model()->rowCount(), 4);
    // A received and closed order gives "R", a received one still open gives "B", and a line
    // without an order number has an empty status.
    struct Case {
        const char *desc, *status;
    } cases[] = {{"Closed after receipt", "R"}, {"Receipted only", "B"}, {"No purchase order", ""}};
    for (const Case &c : cases) {
        const int row = rowOf(form, QLatin1String(c.desc));
        ASSERT_GE(row, 0) << c.desc;
        EXPECT_EQ(cell(form, row, "POSTATUS"), QLatin1String(c.status)) << c.desc;
    }
    // Unticking the last ticked record turns OK off.
    form.dbgData->setCurrentIndex(form.dbgData->model()->index(rowOf(form, r("Receipted only")), 0));
    // The toggle works on the grid's current row, which is why a current index is set before it.
    form.ToggleCurrent();
    EXPECT_TRUE(form.bbnOK->isEnabled());
    form.ToggleCurrent();
    EXPECT_FALSE(form.bbnOK->isEnabled());
    for (const char *desc : {"Closed after receipt", "Receipted only"}) {
        // The row is looked up anew for each description, so a change of order after a tick would
        // do no harm.
        form.dbgData->setCurrentIndex(form.dbgData->model()->index(rowOf(form, QLatin1String(desc)), 0));
        form.ToggleCurrent();
    }
    form.show();
    EXPECT_TRUE(form.grab().save(test::artifactDir() + r("/returned-stock.png")));
    {
        // Answering "no" must write nothing and must keep the ticks: the "yes" run below marks the
        // same two records without ticking them again.
        ui::ScopedScriptedPrompter script({r("no")});
        form.MarkTicked();
    }
    EXPECT_EQ(con().scalar(r("SELECT COUNT(*) FROM DelStock WHERE RETURNED = TRUE")).toInt(), 0);
    {
        ui::ScopedScriptedPrompter script({r("yes")});
        form.MarkTicked();
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().first().number, 14164);
    }
    // Sorting by key gives the list a fixed order to compare with {1, 2}, the two ticked lines.
    db::Query q(con().shared_from_this(), r("SELECT \"KEY\", RETDATE, RETUSER FROM DelStock WHERE RETURNED = TRUE ORDER BY \"KEY\""));
    q.open();
    QList<int> keys;
    for (q.first(); !q.eof(); q.next()) {
        keys << q[r("KEY")].asInteger();
        EXPECT_EQ(q[r("RETDATE")].asDate(), QDate::currentDate());
        EXPECT_EQ(q[r("RETUSER")].asString(), r("ADMIN"));
    }
    EXPECT_EQ(keys, (QList<int>{1, 2}));
    // A newly opened form leaves out what was marked: 4 lines less 2 returned makes 2.
    TfrmReturnedStock again(*dm, r("ADMIN"));
    EXPECT_EQ(again.dbgData->model()->rowCount(), 2);
    EXPECT_EQ(rowOf(again, r("Receipted only")), -1);
}

TEST_F(ReturnedStockTest, AFindTextIsBoundAndABadDateIsRefusedWith6023)
{
    TReturnChoice c;
    c.findBy = rcDesc;
    // The apostrophe would end a quoted SQL literal, so the text has to travel as a parameter. The
    // stored text is "O'Neill offcut", so the search must also ignore case.
    c.findText = r("o'neill");
    QMap<QString, QVariant> params;
    EXPECT_FALSE(ReturnedStockListSql(c, params).contains(r("NEILL")));
    db::Query q(con().shared_from_this(), ReturnedStockListSql(c, params));
    // Building the SQL also fills params, and these values must be set before the query is opened.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    c.findBy = rcDate;
    c.findText = r("31/02/zz");
    try {
        // The date is checked while the SQL is being built, so the refusal comes before any query
        // exists.
        ReturnedStockListSql(c, params);
        ADD_FAILURE() << "a bad date must be refused";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6023);
    }
    // Two units marking the same record: the second finds nothing left to mark.
    EXPECT_EQ(MarkStockReturned(con(), {4}, r("ADMIN"), QDate::currentDate()), 1);
    // The return value is the number of records changed. It is 0 for KIM, and the first user's
    // name stays on the record.
    EXPECT_EQ(MarkStockReturned(con(), {4}, r("KIM"), QDate::currentDate()), 0);
    EXPECT_EQ(con().scalar(r("SELECT RETUSER FROM DelStock WHERE \"KEY\" = 4")).toString(), r("ADMIN"));
}

} // namespace
} // namespace zarn::iptest

namespace zarn::iptest {
namespace {

// DoReport has to run first, since the lines read here are its output. Joining the cells with "|"
// lets a test match neighbouring columns in one string.
QStringList reportText(TKvoReport &rep)
{
    rep.DoReport(500, 200);
    QStringList out;
    for (int i = 0; i < rep.LineCount(); ++i)
        out << rep.Line(i).texts.join(QLatin1Char('|'));
    return out;
}

TEST_F(ReturnedStockTest, TheReportOfTheSelectedWithNothingTickedHasItsHeadingsOnlyAndOfAllEveryListedRecord)
{
    TfrmReturnedStock form(*dm, r("ADMIN"));
    struct Case {
        bool all;
        int records;
    } cases[] = {{false, 0}, {true, 4}};
    for (const Case &c : cases) {
        TReturnedStockReport rep(form.ReportRows(c.all));
        const QStringList lines = reportText(rep);
        // This counts the lines that contain the text, not how often it occurs within a line.
        const auto count = [&](const QString &what) {
            return int(std::count_if(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(what); }));
        };
        EXPECT_GE(count(r("Item #|Description|Quantity|Date|T|Doc. #|P.O. #|S|User")), 1) << lines.join(r("\n")).toStdString();
        // All four seeded lines use the Aspen roll, so this text counts the records printed: 0 for
        // the ticked ones, 4 for all.
        EXPECT_EQ(count(r("R-ASPEN-01|")), c.records) << lines.join(r("\n")).toStdString();
        EXPECT_EQ(count(r("|Closed after receipt|")), c.all ? 1 : 0);
    }
    // The report rows must follow the grid's order for this index to fit. An index outside the
    // list gives an empty row, which the size check then catches.
    const QStringList closed = form.ReportRows(true).value(rowOf(form, r("Closed after receipt")));
    ASSERT_EQ(closed.size(), 9);
    // Positions follow the headings counted from 0: 6 is "P.O. #" and 7 is "S". The order number
    // is printed without its leading space.
    EXPECT_EQ(closed.at(7), r("R"));
    EXPECT_EQ(closed.at(6), r("RS-CLOSED"));
}

} // namespace
} // namespace zarn::iptest
