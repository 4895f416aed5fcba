/*
 * Checks which problem lines TOEIntegrityRpt lists for invoices spoilt in known ways, and which
 * stored amounts it corrects in the database. SetUp writes the rows an invoice refers to, and
 * cleanDoc writes an invoice that agrees with them. A test spoils its documents through cleanDoc's
 * arguments or with SQL, and only then runs DoReport. problemsOf and reportText read what that run
 * left in the report object, while extendOf and the scalar queries read the tables to show whether
 * a correction was really stored.
 */
#include "ToolsFixture.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/common/Messages.h"
#include "zarn/oe/OEIntegrityRpt.h"
#include "zarn/test/RowHolder.h"

namespace zarn::oe::test {
namespace {

class OEIntegrityRptTest : public ToolsTest {
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        addCustomer("  1001", "Harbour Floors");
        con->execute(QStringLiteral("INSERT INTO CstCtr (CSTCTR) VALUES ('100')"));
        con->execute(QStringLiteral("INSERT INTO TERMS ([DESC]) VALUES ('Net 30')"));
        con->execute(QStringLiteral("INSERT INTO JOBS (JOBNO) VALUES ('J1')"));
        // At this rate the 100.00 line of cleanDoc carries 10.00 tax, the FEDTAX its header
        // stores; another rate would make the clean invoice disagree with its own header.
        con->execute(QStringLiteral("INSERT INTO GSTRates (ID, RATE) VALUES ('S', 10)"));
        for (const char *s : {"ANN", "BOB"})
            con->execute(QStringLiteral("INSERT INTO SALESMEN (SALESMAN, DEPARTMENT, DISCONTD) VALUES (:S, 'SALES', FALSE)"),
                         {{QStringLiteral("S"), QLatin1String(s)}});
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], TYPE, REVACCT) VALUES (:I, 'Fitting', 4, '4000')"),
                     {{QStringLiteral("I"), item("FIT")}});
        const AccountLayout layout = AccountLayout::Of(*sys);
        // Joins the entity and account parts of the item's revenue account 4000 with cost centre
        // 100, the centre cleanDoc puts in the header.
        con->execute(QStringLiteral("INSERT INTO ACCT (Acct, Header) VALUES (:A, FALSE)"),
                     {{QStringLiteral("A"), BuildFullAccount(layout, EntityOfAccount(layout, QStringLiteral("4000")),
                                                             QStringLiteral("100"), AccountOfAccount(layout, QStringLiteral("4000")))}});
    }
    // A completed, unposted invoice that passes every check but the ones a
    // case spoils: one line of 2 x 50.00 at 10% tax.
    void cleanDoc(int n, const char *salesman, double extend = 100, const char *code = "FIT", const char *taxable = "S",
                  bool taxIncl = false)
    {
        // The header amounts stay 100 and 10 whatever the arguments say, so another extend puts
        // the line out of step, not the header. ENTITY is left empty, which passes until a test
        // turns MULTIACCT on.
        con->execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, [DATE], SUBTOTAL, FEDTAX, SALESTAX, COST, SALESCOST, "
                                    "POSTED, COMPLETE, SALESMAN, TERMS, JOBNO, ENTITY, CostCenter, TAXINCL) "
                                    "VALUES (:N, 'I', '  1001', :D, 100, 10, 0, 0, 0, FALSE, TRUE, :S, 'Net 30', 'J1', '', '100', :TI)"),
                     {{QStringLiteral("N"), num(n)}, {QStringLiteral("D"), kNew}, {QStringLiteral("S"), QLatin1String(salesman)},
                      {QStringLiteral("TI"), taxIncl}});
        con->execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, Item, [Desc], QtyShip, Price, Extend, Cost, "
                                    "SalesCost, Taxable, Rounding) VALUES (:N, 'I', 1, :I, 'Fitting', 2, 50, :E, 0, 0, :T, 0)"),
                     {{QStringLiteral("N"), num(n)}, {QStringLiteral("I"), item(code)},
                      {QStringLiteral("E"), QVariant::fromValue(db::Money::fromDouble(extend))},
                      {QStringLiteral("T"), QLatin1String(taxable)}});
        // Without this row the report lists message 6105, as the case "no commission row" shows.
        con->execute(QStringLiteral("INSERT INTO Commissn (NUMBER, DOCTYPE) VALUES (:N, 'I')"), {{QStringLiteral("N"), num(n)}});
    }
    // Returns one document's problems in the order the report holds them, with " *" after those it
    // corrected. The number is compared as plain digits, without padding.
    QStringList problemsOf(TOEIntegrityRpt &r, int n)
    {
        QStringList out;
        for (const auto &p : r.Problems())
            if (p.number == QString::number(n))
                out << p.text + (p.fixed ? QStringLiteral(" *") : QString());
        return out;
    }
    QString reportText(TOEIntegrityRpt &r)
    {
        QStringList texts;
        for (int i = 0; i < r.LineCount(); ++i)
            texts << r.Line(i).texts.join(QLatin1Char('|'));
        return texts.join(QLatin1Char('\n'));
    }
    // Selecting by number alone is enough because cleanDoc writes a single line for each number.
    double extendOf(int n)
    {
        return scalarD(QStringLiteral("SELECT Extend FROM OEDet WHERE Number = :N"), {{QStringLiteral("N"), num(n)}});
    }
};

// Documents 2 and 3 differ only in the size of the error. A stored 100.01 against 2 x 50 is off by
// 0.01 and becomes 100; a stored 100.50 is off by 0.50, is listed without the mark and stays as it
// was.
TEST_F(OEIntegrityRptTest, EachCaseGivesItsProblemLinesAndSmallDifferencesAreCorrected)
{
    cleanDoc(1, "ANN");
    cleanDoc(2, "BOB", 100.01);
    cleanDoc(3, "BOB", 100.5);
    cleanDoc(4, "BOB", 100, "GONE");
    cleanDoc(5, "BOB", 100, "FIT", "", true);
    TOEIntegrityRpt report(con);
    ASSERT_TRUE(report.DoReport(60, 200));
    EXPECT_EQ(problemsOf(report, 1), QStringList());
    EXPECT_EQ(problemsOf(report, 2), QStringList{QStringLiteral("The extension 100.00 does not match 100.01. *")});
    EXPECT_DOUBLE_EQ(extendOf(2), 100);
    EXPECT_EQ(problemsOf(report, 3), QStringList{QStringLiteral("The extension 100.00 does not match 100.50.")});
    EXPECT_DOUBLE_EQ(extendOf(3), 100.5);
    // The missing item's amount is missing from the computed subtotal, so
    // the subtotal (and the tax) are then far off and only listed.
    EXPECT_EQ(problemsOf(report, 4), (QStringList{QStringLiteral("Item GONE not found."),
                                                   QStringLiteral("The line totals 0.00 do not match the subtotal 100.00."),
                                                   QStringLiteral("The line taxes 0.00 do not match the tax 10.00.")}));
    // Tax-inclusive without a tax code: rate 0, so the tax of 10 is off.
    EXPECT_EQ(problemsOf(report, 5), (QStringList{QStringLiteral("The tax code of line Fitting is not set."),
                                                   QStringLiteral("The line taxes 0.00 do not match the tax 10.00.")}));
    const QString text = reportText(report);
    // The count takes in the clean document 1 as well, but a salesperson without problems gets no
    // heading, which is why ANN must be absent.
    EXPECT_TRUE(text.contains(QStringLiteral("5 documents")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sales Person : BOB")));
    EXPECT_FALSE(text.contains(QStringLiteral("Sales Person : ANN"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Department : SALES")), 1);
}

// The header, line and total checks beyond the amounts, one spoilt clean
// document each: the problem line the check lists (corrected when a stored
// total is off by less than 0.50), and the system's empty tax account last.
TEST_F(OEIntegrityRptTest, EachFurtherCheckListsItsProblemLine)
{
    addCustomer("  1002", "Closed Account Ltd");
    con->execute(QStringLiteral("UPDATE CUST SET InActive = TRUE WHERE ID = '  1002'"));
    con->execute(QStringLiteral("INSERT INTO SALESMEN (SALESMAN, DEPARTMENT, DISCONTD) VALUES ('OLD', 'SALES', TRUE)"));
    con->execute(QStringLiteral("UPDATE Sys SET FEDTXACCT = ''"));
    const auto msg = [](int n, const QList<int> &inserted = {}, const QVariantList &values = {}) {
        return FormatZarnMessage(n, inserted, values);
    };
    // Turns a statement into a function that runs later, once the document's number is known. The
    // inner lambda keeps only the pointer, which stays valid because the cases pass string
    // literals.
    const auto onDoc = [this](const char *sql) {
        return [this, sql](int n) { con->execute(QLatin1String(sql), {{QStringLiteral("N"), num(n)}}); };
    };
    // Where spoil is empty, the salesperson passed to cleanDoc is itself the fault. The position
    // in the table gives the document number: the first case is 11, the cost case 21.
    const struct {
        const char *name;
        const char *salesman;
        std::function<void(int)> spoil;
        QString expected;
    } cases[] = {
        {"cost centre not on file", "ANN", onDoc("UPDATE OE SET CostCenter = '999' WHERE NUMBER = :N"), msg(6006, {2})},
        {"salesperson not on file", "GHOST", {}, msg(6006, {344})},
        {"salesperson discontinued", "OLD", {}, msg(6356, {344})},
        {"no lines", "ANN", onDoc("DELETE FROM OEDet WHERE Number = :N"), msg(6455)},
        {"terms not on file", "ANN", onDoc("UPDATE OE SET TERMS = 'Net 90' WHERE NUMBER = :N"), msg(6006, {67})},
        {"customer inactive", "ANN", onDoc("UPDATE OE SET ID = '  1002' WHERE NUMBER = :N"), msg(6545)},
        {"customer not on file", "ANN", onDoc("UPDATE OE SET ID = '  9999' WHERE NUMBER = :N"), msg(6006, {27})},
        {"no commission row", "ANN", onDoc("DELETE FROM Commissn WHERE NUMBER = :N"), msg(6105, {378})},
        {"tax code not on file", "ANN", onDoc("UPDATE OEDet SET Taxable = 'Z' WHERE Number = :N"), msg(6006, {258})},
        {"line on a purchase order", "ANN", onDoc("UPDATE OEDet SET POStatus = 'P' WHERE Number = :N"),
         msg(6448, {}, {QStringLiteral("FIT")})},
        {"cost off by 0.30, corrected", "ANN", onDoc("UPDATE OE SET COST = 0.3 WHERE NUMBER = :N"),
         msg(6451, {}, {QStringLiteral("0.00"), QStringLiteral("0.30")}) + QStringLiteral(" *")},
        {"internal with amounts", "ANN", onDoc("UPDATE OE SET INTERNAL = TRUE WHERE NUMBER = :N"), msg(6453)},
    };
    int n = 10;
    for (const auto &c : cases) {
        cleanDoc(++n, c.salesman);
        // Calling an empty std::function throws, so the two salesperson cases skip this step.
        if (c.spoil)
            c.spoil(n);
    }
    TOEIntegrityRpt report(con);
    ASSERT_TRUE(report.DoReport(60, 200));
    // Numbering starts over so that each case meets the document made for it above; both loops
    // must step once per case.
    n = 10;
    for (const auto &c : cases) {
        const QStringList found = problemsOf(report, ++n);
        ASSERT_GT(c.expected.size(), 4) << c.name;
        // Membership is tested, not equality, because one fault can bring further lines: with its
        // lines deleted, for example, a document has nothing to add up to its subtotal of 100.
        EXPECT_TRUE(found.contains(c.expected)) << c.name << ": " << c.expected.toStdString() << " in\n"
                                                << found.join(QLatin1Char('\n')).toStdString();
    }
    // Document 21 is the cost case. Its 0.30 is below the limit, so COST must be back at 0, the
    // cost of its line. A case inserted above that one shifts this number.
    EXPECT_DOUBLE_EQ(scalarD(QStringLiteral("SELECT COST FROM OE WHERE NUMBER = :N"), {{QStringLiteral("N"), num(21)}}), 0);
    EXPECT_TRUE(reportText(report).contains(msg(6105, {256})));
}

TEST_F(OEIntegrityRptTest, AnEmptyEntityOnAMultiEntitySystemGivesTwoLines)
{
    con->execute(QStringLiteral("UPDATE Sys SET MULTIACCT = TRUE"));
    // The setting was changed by SQL, not through the sys object, so its row is read again before
    // the report runs.
    sys->Sys().refresh();
    cleanDoc(1, "ANN");
    TOEIntegrityRpt report(con);
    ASSERT_TRUE(report.DoReport(60, 200));
    const QStringList p = problemsOf(report, 1);
    // Fatal, because p.at(1) would be out of range on a shorter list. Lines after the first two
    // are left open.
    ASSERT_GE(p.size(), 2);
    EXPECT_EQ(p.at(0), QStringLiteral("The Entity must not be blank."));
    EXPECT_EQ(p.at(1), QStringLiteral("Entity not found."));
}

TEST_F(OEIntegrityRptTest, ADepartmentOrUserListIsBoundAndSelectsOnlyItsDocuments)
{
    cleanDoc(1, "ANN", 100.01);
    con->execute(QStringLiteral("UPDATE OE SET CMPLUSER = 'KIM'"));
    // The second department and the last user contain quote characters and must be compared as
    // whole names; neither is on file, so both select 0 documents. The first run corrects document
    // 1, yet the KIM run still counts it, since documents without problems are counted too.
    for (auto [scope, names, count] : std::initializer_list<std::tuple<TOEIntegrityRpt::Scope, QStringList, int>>{
             {TOEIntegrityRpt::Scope::Departments, {QStringLiteral("SALES")}, 1},
             {TOEIntegrityRpt::Scope::Departments, {QStringLiteral("X') OR ('1' = '1")}, 0},
             {TOEIntegrityRpt::Scope::Users, {QStringLiteral("KIM")}, 1},
             {TOEIntegrityRpt::Scope::Users, {QStringLiteral("O'Neil")}, 0}}) {
        TOEIntegrityRpt report(con, scope, names);
        // The report's data form holds the selection; the names are values.
        const auto *form = qobject_cast<const TfrmOEPost2IntegrityReport *>(report.Form());
        ASSERT_NE(form, nullptr);
        // A form made with another name gives the same SQL text, so the name cannot be part of it
        // and has to arrive through parameter P0.
        EXPECT_EQ(form->DocumentSql(), TfrmOEPost2IntegrityReport(scope, {QStringLiteral("Z")}).DocumentSql());
        EXPECT_EQ(form->DocumentParams().value(QStringLiteral("P0")).toString(), names.first());
        ASSERT_TRUE(report.DoReport(60, 200));
        EXPECT_TRUE(reportText(report).contains(QStringLiteral("%1 documents").arg(count))) << names.join(',').toStdString();
    }
}

// A document whose header another program holds keeps what the report would
// have corrected: its problems are listed unmarked and its rows are left as
// they were, while the same problems of a free document are corrected.
TEST_F(OEIntegrityRptTest, ADocumentAnotherProgramHoldsIsListedButNotCorrected)
{
    // Spoils one amount in the line and one in the header, so the test sees that a held header
    // stops corrections in OEDet as well as in OE.
    const auto spoil = [this](int n) {
        cleanDoc(n, "BOB", 100.01);
        con->execute(QStringLiteral("UPDATE OE SET COST = 0.3 WHERE NUMBER = :N"), {{QStringLiteral("N"), num(n)}});
    };
    spoil(1);
    spoil(2);
    const auto cost = [this](int n) {
        return scalarD(QStringLiteral("SELECT COST FROM OE WHERE NUMBER = :N"), {{QStringLiteral("N"), num(n)}});
    };
    QProcess holder;
    zarn::test::holdRow(holder, ds.path(), QStringLiteral("OE"), QStringLiteral("PK_NUMBER_TYPE"),
                        {num(2), QStringLiteral("I")});
    // A fatal failure inside holdRow returns only from that helper, so the test has to leave by
    // itself.
    if (HasFatalFailure())
        return;
    TOEIntegrityRpt report(con);
    // The result is kept and asserted only after the holder has ended, because a failing
    // ASSERT_TRUE leaves the function at once.
    const bool made = report.DoReport(60, 200);
    holder.kill();
    holder.waitForFinished();
    ASSERT_TRUE(made);

    const QString extension = FormatZarnMessage(6447, {}, {QStringLiteral("100.00"), QStringLiteral("100.01")});
    const QString costs = FormatZarnMessage(6451, {}, {QStringLiteral("0.00"), QStringLiteral("0.30")});
    const struct {
        int number;
        QString mark;
        double extend, cost;
    } cases[] = {
        {1, QStringLiteral(" *"), 100, 0},
        {2, QString(), 100.01, 0.3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        // The printed lines: the problem, then the mark in the Fixed column.
        QStringList printed;
        for (int i = 0; i < report.LineCount(); ++i) {
            const QStringList &cols = report.Line(i).texts;
            // The size is tested first, so that shorter rows such as headings are never indexed.
            // Column 1 is the document number, 4 the problem text and 5 the mark.
            if (cols.size() == 6 && cols.at(1) == QString::number(c.number))
                printed << cols.at(4) + (cols.at(5).isEmpty() ? QString() : QLatin1Char(' ') + cols.at(5));
        }
        EXPECT_EQ(printed.join(QLatin1Char('\n')).toStdString(), (extension + c.mark + QLatin1Char('\n') + costs + c.mark).toStdString());
        EXPECT_DOUBLE_EQ(extendOf(c.number), c.extend);
        EXPECT_DOUBLE_EQ(cost(c.number), c.cost);
    }
}

} // namespace
} // namespace zarn::oe::test
