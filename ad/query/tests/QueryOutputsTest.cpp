// The builder's two outputs: the grid and its column choice, the text report
// and its options, read back from the widgets, the report's lines and its PDF.
#include "QueryFixture.h"

#include "zarn/base/Print.h"
#include "zarn/base/ReportFit.h"
#include "zarn/db/Query.h"
#include "zarn/test/Artifacts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QRegularExpression>

using namespace zarn;
using namespace zarn::ad;
using zarn::querytest::s;

namespace {

// Serves the grid's options and the report's alike, since both have a list of fields and a button
// to add. The order of the fields becomes the order of the columns. A failed ASSERT leaves just
// this function, not the test.
void choose(QListWidget *list, QPushButton *add, const QStringList &fields)
{
    for (const QString &f : fields) {
        const auto found = list->findItems(f, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << qPrintable(f);
        list->setCurrentItem(found.first());
        add->click();
    }
}

class SQOutputs : public querytest::QueryFixture {
protected:
    // The form uses the fixture's connection, so the test that receives it must let go of it
    // before the fixture ends, as a local in the test body does.
    std::unique_ptr<TfrmSQMain> setup(const char *table)
    {
        auto f = std::make_unique<TfrmSQMain>(dm->MainCon(), s(table));
        f->show();
        return f;
    }
    // A search of COMPANY like `text`, output as a report; whether the value was taken.
    static bool reportOfCompaniesLike(TfrmSQMain &f, const QString &text)
    {
        // The steps keep a user's order: choose the field, select the condition, set the
        // comparison, type the value, then leave the box. Leaving it is what stores the text, so a
        // test can expect a statement only if this answers true.
        f.lbAvailable->setCurrentItem(f.lbAvailable->findItems(s("COMPANY"), Qt::MatchExactly).first());
        f.bbnAdd->click();
        f.lbSearching->setCurrentRow(0);
        f.rbString[sqLike]->click();
        f.edString->setText(text);
        const bool taken = f.LeaveValueBox(f.edString);
        f.rbReport->setChecked(true);
        return taken;
    }
    // The report's lines as laid out, trimmed, columns joined by "|".
    static QStringList lines(TKvoReport &r)
    {
        // The lines exist once the report has been laid out, so this comes before any of them is
        // read.
        r.DoReport(60, 200);
        QStringList out;
        for (int i = 0; i < r.LineCount(); ++i) {
            QStringList texts;
            for (const QString &t : r.Line(i).texts)
                texts << t.trimmed();
            // Separator lines hold no columns and are left out. The others become texts such as
            // "9901|O'Brien's Tiles".
            if (r.Line(i).kind != TLineType::liSeparators)
                out << texts.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(SQOutputs, EachOutputWithoutColumnsSaysSoAndRunsNothing)
{
    auto f = setup("CUST");
    struct Case {
        QRadioButton *TfrmSQMain::*output;
        int refusal;
    };
    // Each output shows its own options button and hides the other's. The refusal number tells the
    // cases apart: for 6133 the grid's button shows and the report's is hidden, for 6134 the other
    // way round.
    for (const Case &c : {Case{&TfrmSQMain::rbTable, 6133}, Case{&TfrmSQMain::rbReport, 6134}}) {
        ((*f).*(c.output))->setChecked(true);
        EXPECT_EQ(f->bbnTableOps->isHidden(), c.refusal == 6134);
        EXPECT_EQ(f->bbnReportOps->isHidden(), c.refusal == 6133);
        // A new prompter for each output, so that the second comparison does not see the first
        // message.
        ui::ScopedScriptedPrompter p({"ok"});
        f->bbnOK->click();
        EXPECT_EQ(querytest::QueryFixture::numbers(*p), QList<int>{c.refusal});
        EXPECT_FALSE(f->Query().isActive());
    }
}

TEST_F(SQOutputs, TheReportOptionsCountTheCharactersLeftAndRefuseMoreThanFit)
{
    TfrmReportOps ops(s("CustBal"), nullptr);
    // An empty choice leaves the whole line free, and yet OK stays off: a report needs at least
    // one column.
    EXPECT_EQ(ops.lblRemaining->text(), s("130"));
    EXPECT_FALSE(ops.bbnOK->isEnabled());
    choose(ops.lbAvailable, ops.bbnAdd, {s("BALANCE"), s("CREDIT")});
    EXPECT_EQ(ops.lblRemaining->text(), s("104"));
    EXPECT_TRUE(ops.bbnOK->isEnabled());
    // The chosen column's width through the up-down control.
    ops.lbSelected->setCurrentRow(0);
    EXPECT_FALSE(ops.gbOptions->isHidden());
    EXPECT_EQ(ops.edWidth->text(), s("   12"));
    // At a width of 12 there were 104 characters left, so 104 + 12 = 116 is the widest that this
    // column can be. At 117 the count falls to -1, turns red and OK goes off; at 116 it is exactly
    // 0, which still fits.
    ops.udWidth->setValue(117);
    EXPECT_EQ(ops.lblRemaining->text(), s("-1"));
    EXPECT_FALSE(ops.bbnOK->isEnabled());
    EXPECT_TRUE(ops.lblRemaining->styleSheet().contains(s("red")));
    ops.udWidth->setValue(116);
    EXPECT_EQ(ops.lblRemaining->text(), s("0"));
    EXPECT_TRUE(ops.bbnOK->isEnabled());
    EXPECT_FALSE(ops.lblRemaining->styleSheet().contains(s("red")));
    // Removed, the settings go with the field and the group hides.
    ops.bbnRemove->click();
    EXPECT_TRUE(ops.gbOptions->isHidden());
    EXPECT_EQ(ops.lblRemaining->text(), s("118"));
    // The remaining column moves up to index 0, so an index is good only until the next removal.
    EXPECT_EQ(ops.FieldName(0), s("CREDIT"));
    try {
        // One column is left, so index 1 is past the end, and the answer is an exception and not
        // an empty name.
        ops.FieldName(1);
        ADD_FAILURE() << "answered";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6140);
    }
}

TEST_F(SQOutputs, NoMoreThanTwentyEightColumnsCanBeChosen)
{
    TfrmReportOps ops(s("CUST"), nullptr);
    // The table must have more fields than the limit, or the loop would run out of them before the
    // limit is reached.
    ASSERT_GT(ops.lbAvailable->count(), kSQMaxReportColumns);
    for (int i = 0; i < kSQMaxReportColumns; ++i) {
        // Row 0 each time, because adding a field takes it out of this list and the next one moves
        // up.
        ops.lbAvailable->setCurrentRow(0);
        ASSERT_TRUE(ops.bbnAdd->isEnabled()) << i;
        ops.bbnAdd->click();
    }
    ops.lbAvailable->setCurrentRow(0);
    EXPECT_FALSE(ops.bbnAdd->isEnabled());
    // click() on a disabled button does nothing, so the count must stay where it is.
    ops.bbnAdd->click();
    EXPECT_EQ(ops.FieldCount(), kSQMaxReportColumns);
    // Should a 29th column reach the list another way, the report refuses it.
    ops.lbSelected->addItem(ops.lbAvailable->takeItem(0));
    // The count is read from the list of chosen fields, which is why a row put there by hand
    // counts as a column.
    ASSERT_EQ(ops.FieldCount(), kSQMaxReportColumns + 1);
    db::Query q(dm->MainCon(), s("SELECT * FROM CUST"));
    try {
        // The limit is checked again when the report is made, before the query has been opened.
        sqrpt::TRpt r(&q, &ops);
        ADD_FAILURE() << "made";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6131);
        EXPECT_TRUE(e.message().contains(s("28"))) << qPrintable(e.message());
    }
}

TEST_F(SQOutputs, TheReportCutsLongTitlesToTheirColumnsAndPrintsTheStatementOnPageOne)
{
    exec(s("INSERT INTO CUST (ID, COMPANY) VALUES ('  9901', 'O''Brien''s Tiles')"));
    auto f = setup("CUST");
    ASSERT_TRUE(reportOfCompaniesLike(*f, s("o'brien")));
    {
        // The script closes the options window with OK, but the form keeps the object, so the test
        // can go on setting it through ReportOptions.
        ui::ScopedScriptedPrompter p({"ok"});
        f->ShowReportOptions();
    }
    TfrmReportOps &ops = *f->ReportOptions();
    choose(ops.lbAvailable, ops.bbnAdd, {s("ID"), s("COMPANY")});
    // The title box edits the selected column, here ID.
    ops.lbSelected->setCurrentRow(0);
    ops.edTitle->setText(s("Customer Number"));
    ops.edReportTitle->setText(s("Tile Customers"));
    ops.accept();
    // The options keep the title whole; it is cut when the report is laid out.
    EXPECT_EQ(ops.FieldTitle(0), s("Customer Number"));

    // The folder is deleted when this goes out of scope, so the PDF has to be read before the test
    // ends.
    QTemporaryDir out;
    const QString pdf = out.filePath(s("query.pdf"));
    DeclarePdfPrinter(pdf);
    {
        // OK on the form brings up a window, and the script presses its print button. Nothing
        // remaining in the script and no numbered message mean that the report went through.
        ui::ScopedScriptedPrompter p({"do bbnPrint"});
        f->bbnOK->click();
        EXPECT_EQ(p->remaining(), 0);
        EXPECT_TRUE(querytest::QueryFixture::numbers(*p).isEmpty());
    }
    // Taken back at once, so that a later print does not go to a file in a folder that is gone.
    DeclarePdfPrinter(QString());
    const QString statement =
        s("SELECT * FROM CUST WHERE  UPPER(CUST.[COMPANY])  LIKE '%O''BRIEN%'");
    EXPECT_EQ(f->LastStatement(), statement);
    // The report opened the query to print it and must leave it closed again.
    EXPECT_FALSE(f->Query().isActive());
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(s("Super Query Custom Report."))) << qPrintable(text);
    EXPECT_TRUE(text.contains(s("Tile Customers"))) << qPrintable(text);
    // The PDF's text runs blanks together.
    EXPECT_TRUE(text.simplified().contains(statement.simplified())) << qPrintable(text);
    EXPECT_TRUE(text.contains(s("O'Brien's Tiles"))) << qPrintable(text);
    // The title of the six-character column is cut to six.
    EXPECT_TRUE(text.contains(s("Custom "))) << qPrintable(text);
    EXPECT_FALSE(text.contains(s("Customer Number"))) << qPrintable(text);

    // The same lines as the engine lays them out, the query found closed.
    db::Query q(dm->MainCon(), s("SELECT * FROM CUST WHERE ID = '  9901'"));
    // The same options over another query: the columns come from the options, the rows from the
    // query passed in.
    sqrpt::TRpt r(&q, &ops);
    EXPECT_EQ(r.Orientation(), TKvoReportOrientation::roLandscape);
    // ID takes six places and COMPANY 35, with one between them: 42 in all.
    EXPECT_EQ(r.ReportWidth, 6 + 35 + 1);
    const QStringList l = lines(r);
    EXPECT_TRUE(l.contains(s("Custom|COMPANY"))) << qPrintable(l.join(QLatin1Char('\n')));
    EXPECT_TRUE(l.contains(s("9901|O'Brien's Tiles"))) << qPrintable(l.join(QLatin1Char('\n')));
    EXPECT_FALSE(q.isActive());
}

TEST_F(SQOutputs, ANarrowReportKeepsItsHeadingApartAndWrapsTheStatementWithinItsRule)
{
    // The shop's name and the searched text at their longest, one narrow column.
    exec(s("UPDATE SYS SET COMPANY = 'Tarrowdale Floors and Blinds Ltd.'"));
    // The data module has already read the Sys row. Opening it again makes the changed shop name
    // reach the report's heading.
    dm->Sys().close();
    dm->Sys().open();
    const QString company = s("Harbourside Apartments Body Corp 12");
    exec(s("INSERT INTO CUST (ID, COMPANY) VALUES ('  9902', 'Harbourside Apartments Body Corp 12')"));
    auto f = setup("CUST");
    ASSERT_TRUE(reportOfCompaniesLike(*f, company));
    {
        ui::ScopedScriptedPrompter p({"ok"});
        f->ShowReportOptions();
    }
    TfrmReportOps &ops = *f->ReportOptions();
    // A single column of six places, far narrower than the heading or the statement, so the
    // report's width cannot simply be that of its columns.
    choose(ops.lbAvailable, ops.bbnAdd, {s("ID")});
    ops.edReportTitle->setText(s("Body Corporates"));
    ops.accept();

    QTemporaryDir out;
    const QString pdf = out.filePath(s("query.pdf"));
    DeclarePdfPrinter(pdf);
    {
        ui::ScopedScriptedPrompter p({"do bbnPrint"});
        f->bbnOK->click();
    }
    DeclarePdfPrinter(QString());
    const QString text = test::pdfText(pdf);
    // This local hides the fixture's lines() for the rest of the test; here the lines come from
    // the PDF's text.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The heading: the run's date and time, the shop and the page, each whole and apart.
    const QStringList heading = lines.filter(s("Tarrowdale Floors and Blinds Ltd."));
    // One line with the name means that it was neither broken over two lines nor cut.
    ASSERT_EQ(heading.size(), 1) << qPrintable(text);
    // Parts are split where two or more blanks meet. The single blanks inside the shop's name keep
    // it whole, so three parts mean that date and time, shop and page stand apart.
    const QStringList parts = heading[0].trimmed().split(QRegularExpression(s("\\s{2,}")));
    ASSERT_EQ(parts.size(), 3) << qPrintable(heading[0]);
    // The first part reads date, dash, time; what stands before the dash must be a date in the
    // program's format.
    EXPECT_TRUE(QDate::fromString(parts[0].section(s(" - "), 0, 0), db::shortDateFormat()).isValid()) << qPrintable(parts[0]);
    EXPECT_EQ(parts[2], s("Page 1"));
    // The statement whole, over lines none longer than the rule under it.
    const QString statement = f->LastStatement();
    EXPECT_TRUE(text.simplified().contains(statement.simplified())) << qPrintable(text);
    const qsizetype from = lines.indexOf(QRegularExpression(s("\\s*Query : .*")));
    ASSERT_GE(from, 0) << qPrintable(text);
    // The statement runs on from its first line until a blank line or one holding ID, the column's
    // title.
    qsizetype to = from;
    while (to + 1 < lines.size() && !lines[to + 1].trimmed().isEmpty() && !lines[to + 1].contains(s("ID")))
        ++to;
    // The heading spans the report's width from its first place to its last.
    const qsizetype rule = heading[0].size();
    // Lines are measured with their leading blanks, so an indented continuation has to stay within
    // the width as well.
    for (qsizetype i = from; i <= to; ++i)
        EXPECT_LE(lines[i].size(), rule) << qPrintable(lines[i]) << "\n" << qPrintable(text);
}

// Each column starts as wide as its kind needs and as its title, the
// field's name, so the demo's customers print with every heading and value
// whole; a column the clerk narrows keeps the clerk's width and cuts its
// values to it, and the fit check names each one cut.
TEST_F(SQOutputs, AReportInTheWidthsGivenPrintsEveryHeadingAndValueWholeAndANarrowedColumnIsCut)
{
    struct Case {
        const char *field;
        int kindWidth; // the width of its kind
    };
    // The fields are chosen in this order, so column i of the options is row i here.
    const Case cases[] = {{"ID", 6},         {"COMPANY", 35},   {"CITY", 21},       {"PHONE", 15},
                          {"CREDITLMT", 12}, {"ONACCOUNT", 5}, {"CreateDate", 10}};
    TfrmReportOps ops(s("CUST"), nullptr);
    for (const Case &c : cases)
        choose(ops.lbAvailable, ops.bbnAdd, {s(c.field)});
    // The seven columns must fit together in the widths they start with, before any is changed.
    ASSERT_TRUE(ops.bbnOK->isEnabled()) << qPrintable(ops.lblRemaining->text());
    for (int i = 0; i < ops.FieldCount(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(ops.FieldTitle(i), s(c.field));
        // ID fits its title into six places and stays at six. ONACCOUNT has nine letters for a
        // kind that needs five, so its column has to start wider.
        EXPECT_GE(ops.FieldWidth(i), c.kindWidth) << c.field;
        // Wider than its kind only where its name needs it.
        EXPECT_EQ(ops.FieldWidth(i) > c.kindWidth, !TKvoReport::FitsColumn(s(c.field), c.kindWidth)) << c.field;
    }
    ops.edReportTitle->setText(s("Customers"));
    db::Query q(dm->MainCon(), s("SELECT * FROM CUST"));
    // Joins the faults of the columns and those of the lines into readable text, so that a failure
    // prints what was cut.
    const auto faults = [](const TKvoReport &r) {
        QStringList out;
        for (const TPrintFault &f : ReportColumnFaultList(r) + ReportLineFaultList(r))
            out << f.line();
        return out;
    };
    {
        sqrpt::TRpt r(&q, &ops);
        // The layout has to run before the faults are asked for, since they are found in a report
        // already laid out.
        const QStringList l = lines(r);
        EXPECT_TRUE(l.contains(s("ID|COMPANY|CITY|PHONE|CREDITLMT|ONACCOUNT|CreateDate"))) << qPrintable(l.join(QLatin1Char('\n')));
        EXPECT_TRUE(faults(r).isEmpty()) << qPrintable(faults(r).join(QLatin1Char('\n')));
    }
    // COMPANY narrowed to ten characters.
    ops.lbSelected->setCurrentRow(1);
    ops.udWidth->setValue(10);
    ops.accept();
    // The first row is the longest name without its padding, with the ID deciding between equals.
    const QString longest =
        value(s("SELECT COMPANY FROM CUST ORDER BY LENGTH(RTRIM(COMPANY)) DESC, ID")).toString().trimmed();
    // A name that fits into ten characters would not be cut, and the checks below would have
    // nothing to find.
    ASSERT_GT(longest.size(), 10);
    sqrpt::TRpt r(&q, &ops);
    const QStringList l = lines(r);
    // The bars on both sides show that the cell ends after the ten characters. The cut text is
    // trimmed because lines() trims its cells, and the cut may fall just after a blank.
    EXPECT_FALSE(l.filter(s("|") + longest.left(10).trimmed() + s("|")).isEmpty()) << qPrintable(l.join(QLatin1Char('\n')));
    EXPECT_TRUE(l.filter(longest).isEmpty()) << qPrintable(l.join(QLatin1Char('\n')));
    const QList<TPrintFault> cut = ReportColumnFaultList(r);
    ASSERT_FALSE(cut.isEmpty());
    bool named = false;
    for (const TPrintFault &f : cut) {
        // The other columns kept their widths, so a fault in any of them is an error, and the room
        // reported must be the ten characters set.
        EXPECT_EQ(f.column, s("COMPANY")) << qPrintable(f.line());
        EXPECT_EQ(f.room, 10) << qPrintable(f.line());
        named = named || f.text == longest;
    }
    EXPECT_TRUE(named) << qPrintable(longest);
}

TEST_F(SQOutputs, AGridWiderThanTheScreenNarrowsOnlyLongTextColumnsAndLeavesTheQueryAsFound)
{
    TfrmSQTableOps ops(nullptr, s("CUST"));
    EXPECT_FALSE(ops.bbnOK->isEnabled());
    choose(ops.lbAvailable, ops.bbnAdd, {s("ID"), s("COMPANY"), s("ONACCOUNT"), s("ADDR1"), s("CONVERTED")});
    EXPECT_TRUE(ops.bbnOK->isEnabled());
    db::Query q(dm->MainCon(), s("SELECT * FROM CUST"));
    // The output window is given just the query and the options; this property carries the name of
    // the table with the query.
    q.setProperty(kSQTable, s("CUST"));
    QList<int> wide;
    {
        TfrmOutput_Table out(&q, &ops);
        // The query came in closed, so the window opens it, and closes it again when it goes. Had
        // it been open, as in the second window, it would stay open.
        EXPECT_TRUE(q.isActive());
        wide = out.ColumnWidths();
        EXPECT_GT(out.dbgResults->model()->rowCount(), 0);
        EXPECT_EQ(out.dbgResults->model()->headerData(1, Qt::Horizontal).toString(), s("COMPANY"));
    }
    EXPECT_FALSE(q.isActive());
    // Pretends a screen of 500 so that the columns cannot all keep their widths. The setting
    // outlives the window, so it is put back to 0 below.
    SQScreenWidthOverride() = 500;
    q.open();
    {
        TfrmOutput_Table out(&q, &ops);
        const QList<int> narrow = out.ColumnWidths();
        EXPECT_EQ(narrow[0], wide[0]); // ID, six characters
        EXPECT_LT(narrow[1], wide[1]); // COMPANY, 35
        EXPECT_EQ(narrow[2], wide[2]); // a flag
        EXPECT_LT(narrow[3], wide[3]); // ADDR1, 35
        EXPECT_EQ(narrow[4], wide[4]); // a date
        test::artifactDir();
        out.grab().save(test::artifactDir() + s("/sq-table-output.png"));
    }
    SQScreenWidthOverride() = 0;
    EXPECT_TRUE(q.isActive());
    try {
        // Both arguments are required, and each has its own number: 6137 without a query, 6138
        // without options.
        TfrmOutput_Table none(nullptr, &ops);
        ADD_FAILURE() << "made";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6137);
    }
    try {
        TfrmOutput_Table none(&q, nullptr);
        ADD_FAILURE() << "made";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6138);
    }
}

} // namespace
