// The tax returns and their details report: every box summed from tax
// summary rows (a small fixture of hand-made rows, and the demo shop's
// posted GST), the period choice and its refusals, the two windows and what
// they print, and the details report's sides, groups and options.

#include "GLFixture.h"

#include "zarn/base/Print.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/gl/GSTDetails.h"
#include "zarn/gl/GSTReturn.h"
#include "zarn/posting/APPost3.h"
#include "zarn/posting/ARPost3.h"
#include "zarn/posting/GLPost3.h"
#include "zarn/posting/OEPost3.h"
#include "zarn/posting/PostingCommon.h"
#include "zarn/test/Artifacts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

using namespace zarn;
using db::Money;

namespace {

using gltest::m;

// Makes a PDF file stand in as the printer for as long as the object lives. The declaration is not
// handed to a window, so the object has to exist before the print call and still exist when text()
// reads the file back.
struct PdfPrinter {
    QTemporaryDir dir;
    // Initialised from dir, so it must stay declared after it: members are built in declaration
    // order.
    QString path = dir.filePath(QStringLiteral("printer.pdf"));
    PdfPrinter() { DeclarePdfPrinter(path); }
    // Withdraws the printer before the members go, so the declaration is gone by the time the
    // temporary folder is deleted.
    ~PdfPrinter() { DeclarePdfPrinter({}); }
    QString text() const { return test::pdfText(path); }
};

// The GST return of `period` printed and read back.
QString printedReturn(TdmSys &dm, const QString &period)
{
    // Lives to the end of the function, because the last line reads the file after the window has
    // printed.
    PdfPrinter printer;
    gl::TfrmGSTReturn w(dm);
    w.edFrom->setText(period);
    // edFromExit() is called directly as the window is not shown here and no focus change would
    // trigger it. A refused period gives a null string, in which printedBox() then finds no box.
    // The number of periods is left at the window's own choice, which is one.
    if (!w.edFromExit())
        return {};
    // Answers the print dialog by pressing its bbnPrint button, and must be in place before
    // bbnOKClick() opens that dialog.
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
    return w.bbnOKClick() ? printer.text() : QString();
}

// The amount at the end of a box's printed line, without its thousands.
QString printedBox(const QString &text, const char *box)
{
    // The space added after the box name keeps "Box 1" from matching "Box 10". simplified() first
    // folds the runs of blanks in the PDF text, so the last blank-separated part is the amount: a
    // line ending in "1,230.00" gives "1230.00". The first matching line wins, and no match gives
    // a null string.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.simplified().startsWith(QLatin1String(box) + QLatin1Char(' ')))
            return line.simplified().section(QLatin1Char(' '), -1).remove(QLatin1Char(','));
    return QString();
}

// A dataset with nothing but the rows a case writes: periods 0601 to 0712,
// the tax codes, and the tax summary and ledger rows of the case.
class GSTFixture : public ::testing::Test {
protected:
    // made is initialised first because the dataset must exist on disk before Create() opens it by
    // path.
    GSTFixture() : made(test::ShopDataset::Kind::FirstStart)
    {
        // The database object opened here is what con() and the windows under test use. It is
        // declared after made, so it is destroyed first and the dataset outlives it.
        dm = TdmSys::Create(made.path());
        // The user is set globally rather than on dm, which is why the destructor has to clear it
        // again for the tests that follow.
        SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
        // Twenty-four periods over two years let a range cross a year end, as 0611 to 0701 does.
        for (int y : {6, 7})
            for (int p = 1; p <= 12; ++p) {
                // The end date is the day before the next month's start, so month lengths and leap
                // years need no table: for period 0602, 2006-02-01 plus one month less one day is
                // 2006-02-28. The period code is year then month, both padded to two digits.
                const QDate start(2000 + y, p, 1);
                con().execute(QStringLiteral("INSERT INTO PERIODS (PERIOD, [START], [END]) VALUES (:P, :S, :E)"),
                              {{QStringLiteral("P"), QStringLiteral("%1%2").arg(y, 2, 10, QLatin1Char('0')).arg(p, 2, 10, QLatin1Char('0'))},
                               {QStringLiteral("S"), start},
                               {QStringLiteral("E"), start.addMonths(1).addDays(-1)}});
            }
        // Whatever the new dataset brings in these two tables is dropped, so the sums and rates a
        // case meets are exactly those it inserts, and a test can rely on a rate being absent.
        con().execute(QStringLiteral("DELETE FROM TaxSummary"));
        con().execute(QStringLiteral("DELETE FROM GSTRates"));
    }
    // Runs before the members are destroyed, so the user is cleared while the database is still
    // open.
    ~GSTFixture() override { SetCurrentModuleUser({}); }

    // Dereferences the connection held by dm; the reference is good only while dm lives.
    db::Connection &con() { return *dm->MainCon(); }
    // Adds a tax code with its percentage, so 12.5 means 12.5 % and not a factor. A case that
    // inserts the same code again deletes the table's rows first.
    void rate(const char *id, const char *desc, double r)
    {
        con().execute(QStringLiteral("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES (:I, :D, :R)"),
                      {{QStringLiteral("I"), QLatin1String(id)}, {QStringLiteral("D"), QLatin1String(desc)},
                       {QStringLiteral("R"), r}});
    }
    // Writes one summary row with its tax-inclusive amounts. It gives no posted GST (TAXCREDIT and
    // TAXDEBIT), so the rows made here bring no document rounding into boxes 9 and 13, and those
    // boxes hold just the typed adjustment.
    void tax(const char *code, const char *period, const char *credit, const char *debit, int batch = 1)
    {
        // An empty string becomes NULL rather than 0, so the sums are also tried on rows with one
        // side missing.
        const auto side = [](const char *t) { return *t ? QVariant::fromValue(m(t)) : QVariant(); };
        con().execute(QStringLiteral("INSERT INTO TaxSummary (TAXCODE, BATCH, PERIOD, CREDIT, DEBIT) VALUES (:C, :B, :P, :CR, :DR)"),
                      {{QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("B"), QString::number(batch).rightJustified(8)},
                       {QStringLiteral("P"), QLatin1String(period)}, {QStringLiteral("CR"), side(credit)},
                       {QStringLiteral("DR"), side(debit)}});
    }
    // Writes a ledger row directly, without any posting, so no tax summary row comes with it; a
    // test that opens a window adds one through tax(). An empty code is stored as NULL.
    void gl(const char *source, const char *period, const char *acct, const char *desc, const char *code,
            const char *debit, const char *credit, int batch = 1)
    {
        // DATE is the same day for each row whatever its period, so a report that picks rows by
        // date instead of by PERIOD would fail: the 0702 row carries a November date too.
        con().execute(QStringLiteral("INSERT INTO GL (ID, INVC, [DATE], DEBIT, CREDIT, PERIOD, BATCH, [DESC], CLOSING, ACCT, "
                                     "SOURCE, TAXCODE, REF, USERNAME, IntID1) VALUES ('', '', :DT, :DR, :CR, :P, :B, :D, "
                                     "FALSE, :A, :S, :T, 0, 'ADMIN', 0)"),
                      {{QStringLiteral("DT"), QDate(2006, 11, 15)}, {QStringLiteral("DR"), QVariant::fromValue(m(debit))},
                       {QStringLiteral("CR"), QVariant::fromValue(m(credit))}, {QStringLiteral("P"), QLatin1String(period)},
                       {QStringLiteral("B"), QString::number(batch).rightJustified(8)}, {QStringLiteral("D"), QLatin1String(desc)},
                       {QStringLiteral("A"), QLatin1String(acct)}, {QStringLiteral("S"), QLatin1String(source)},
                       {QStringLiteral("T"), *code ? QVariant(QLatin1String(code)) : QVariant()}});
    }
    // Lists the message numbers a script has met so far, in order. Comparing the whole list
    // catches an extra message as well as a missing one, and an empty list means that nothing was
    // shown.
    static QList<int> shown(const ui::ScopedScriptedPrompter &p)
    {
        // The prompter's records also hold the message text, which the tests read separately where
        // the wording matters.
        QList<int> numbers;
        for (const auto &r : p->records())
            numbers << r.number;
        return numbers;
    }

    // Has to stay above dm: members are destroyed in reverse order, so the connection closes
    // before the dataset goes.
    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;
};

// Joins boxes 5 to 15 into one string, so a single comparison covers the whole return and a
// failure shows which box moved.
QString boxesText(const gl::TNZBoxes &b)
{
    // Four decimals are kept so that an amount not rounded to the cent shows: 12.3450 and 12.3500
    // differ here but could look alike at two.
    QStringList l;
    for (Money v : {b.box5, b.box6, b.box7, b.box8, b.box9, b.box10, b.box11, b.box12, b.box13, b.box14, b.box15})
        l << v.toString(4);
    return l.join(QLatin1Char(' '));
}

// The start period counts as one of the n, so the month moves on by n - 1. From 0611 with 3 the
// periods are 0611, 0612 and 0701, because month 13 becomes month 1 of the next year.
TEST(GSTPeriodChoice, TheEndPeriodMovesOnByTheNumberOfPeriodsAndNeverReachesThirteen)
{
    // The edges are n = 1, which stays put; 0601 with 12, which ends exactly on month 12 and must
    // not roll over; and 0612 with 12, which reaches 0711. Blanks round the period are dropped,
    // and an empty start gives an empty end.
    const struct {
        const char *start;
        int n;
        const char *end;
    } cases[] = {{"0611", 3, "0701"}, {"0605", 1, "0605"}, {"0612", 12, "0711"}, {"0601", 12, "0612"},
                 {"0610", 3, "0612"}, {" 0611 ", 2, "0612"}, {"", 3, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(gl::CalcEndPeriod(QLatin1String(c.start), c.n), QLatin1String(c.end)) << c.start << " + " << c.n;
    // The singular is a case of its own, and the printed return carries this text.
    EXPECT_EQ(gl::PeriodsText(1), QStringLiteral("1 Period"));
    EXPECT_EQ(gl::PeriodsText(3), QStringLiteral("3 Periods"));
}

TEST(GSTFraction, TheStandardRatesFractionIsRateOverOneHundredPlusRate)
{
    // Apply() keeps four decimals and leaves the cent to its caller: 1000.05 / 11 is 90.91363...,
    // kept as 90.9136. 111.1049 / 9 is 12.34498..., kept as 12.3450, which decides how box 8
    // rounds in the next test.
    const struct {
        double rate;
        qint64 num, den;
        const char *label, *amount, *tax;
    } cases[] = {{12.5, 1, 9, "Divided by 9 :", "900", "100.0000"},
                 {15, 3, 23, "Times 3/23 :", "1150", "150.0000"},
                 {10, 1, 11, "Divided by 11 :", "1000.05", "90.9136"},
                 {12.5, 1, 9, "Divided by 9 :", "111.1049", "12.3450"}};
    // The label has two forms: a numerator of 1 reads "Divided by 9 :", any other reads "Times
    // 3/23 :".
    for (const auto &c : cases) {
        const gl::TTaxFraction f = gl::FractionOfRate(c.rate);
        EXPECT_EQ(f.numerator, c.num) << c.rate;
        EXPECT_EQ(f.denominator, c.den) << c.rate;
        EXPECT_EQ(f.Label(), QLatin1String(c.label));
        EXPECT_EQ(f.Apply(m(c.amount)).toString(4), QLatin1String(c.tax)) << c.amount;
    }
}

// Runs each case twice over the same rows, first through the summing and computing functions and
// then through the window, so a fault in the window's wiring can be told from one in the
// arithmetic.
TEST_F(GSTFixture, EveryNZBoxIsSummedToTheCentFromTheTaxSummaryOfTheChosenPeriods)
{
    // An empty credit or debit reaches tax() as it is and is stored as NULL.
    struct Row {
        const char *code, *period, *credit, *debit;
    };
    // Box 5 is S plus Z credits, 6 the Z part, 7 their difference and 8 its tax; 10 is 8 plus 9.
    // Box 11 is the S debits, 12 its tax, 14 is 12 plus 13, and 15 is 10 less 14. In the first
    // case 900 / 9 = 100.00 and 100 / 9 = 11.11 leave 88.89. Its 0610 and 0702 rows sit just
    // outside the range and would show at once if a bound slipped.
    const struct {
        const char *what;
        double rate;
        std::vector<Row> rows;
        const char *start;
        int n;
        const char *adj9, *adj13;
        const char *boxes; // 5 6 7 8 9 10 11 12 13 14 15
    } cases[] = {
        {"900 S and 90 Z over three periods, 100 S purchases, at 12.5 %", 12.5,
         {{"S", "0611", "400", ""}, {"S", "0612", "500", "100"}, {"Z", "0701", "90", ""},
          {"S", "0610", "5000", "5000"}, {"S", "0702", "7000", "7000"}},
         "0611", 3, "", "",
         "990.0000 90.0000 900.0000 100.0000 0.0000 100.0000 100.0000 11.1100 0.0000 11.1100 88.8900"},
        {"only S and Z count", 12.5,
         {{"S", "0605", "900", "100"}, {"E", "0605", "500", "500"}, {"X", "0605", "1", "1"}, {"Z", "0605", "90", "40"}},
         "0605", 1, "", "",
         "990.0000 90.0000 900.0000 100.0000 0.0000 100.0000 100.0000 11.1100 0.0000 11.1100 88.8900"},
        {"box 7 of 111.1049 gives 12.35", 12.5, {{"S", "0605", "111.1049", ""}}, "0605", 1, "", "",
         "111.1049 0.0000 111.1049 12.3500 0.0000 12.3500 0.0000 0.0000 0.0000 0.0000 12.3500"},
        {"box 7 of 111.11 gives 12.35", 12.5, {{"S", "0605", "111.11", ""}}, "0605", 1, "", "",
         "111.1100 0.0000 111.1100 12.3500 0.0000 12.3500 0.0000 0.0000 0.0000 0.0000 12.3500"},
        {"3/23 at 15 %, with adjustments", 15,
         {{"S", "0605", "1150", "230"}, {"S", "0605", "1150", ""}, {"Z", "0605", "50", ""}}, "0605", 1, "-15", "2.5",
         "2350.0000 50.0000 2300.0000 300.0000 -15.0000 285.0000 230.0000 30.0000 2.5000 32.5000 252.5000"},
        {"more GST paid than collected is a refund", 12.5, {{"S", "0605", "100", "1000"}}, "0605", 1, "", "",
         "100.0000 0.0000 100.0000 11.1100 0.0000 11.1100 1000.0000 111.1100 0.0000 111.1100 -100.0000"},
    };
    // The 111.1049 case depends on rounding twice: the ninth is first 12.3450 at four decimals and
    // then 12.35 at the cent. Rounding 12.34498... straight to the cent would give 12.34.
    for (const auto &c : cases) {
        // The cases share one dataset, so the rows and rates of the previous case are removed
        // first; without this the sums would pile up from case to case.
        con().execute(QStringLiteral("DELETE FROM TaxSummary"));
        con().execute(QStringLiteral("DELETE FROM GSTRates"));
        // The rate has to be in place before StandardFraction() is read and before the window is
        // built, since both take their fraction from it.
        rate("S", "Standard", c.rate);
        rate("Z", "Zero Rated", 0);
        int batch = 0;
        // A batch number of its own for each row keeps two rows of the same code and period apart,
        // as in the 15 % case with its two S rows of 0605.
        for (const Row &r : c.rows)
            tax(r.code, r.period, r.credit, r.debit, ++batch);
        // SumNZTaxSummary() takes both ends of the range, so the end is worked out from the count
        // first, with the function tested above.
        const QString end = gl::CalcEndPeriod(QLatin1String(c.start), c.n);
        const gl::TNZSums sums = gl::SumNZTaxSummary(dm->MainCon(), QLatin1String(c.start), end);
        // An empty adjustment means zero. The 15 % case types -15 and 2.5, giving 300 - 15 = 285
        // in box 10, 30 + 2.5 = 32.5 in box 14, and 252.50 to pay.
        const auto adj = [](const char *t) { return *t ? m(t) : Money(); };
        const gl::TNZBoxes b =
            gl::ComputeNZBoxes(sums, adj(c.adj9), adj(c.adj13), gl::StandardFraction(dm->MainCon()));
        EXPECT_EQ(boxesText(b), QLatin1String(c.boxes)) << c.what;

        // The window shows the same boxes for the same choice.
        gl::TfrmGSTReturn w(*dm);
        w.edFrom->setText(QLatin1String(c.start));
        ASSERT_TRUE(w.edFromExit()) << c.what;
        // The list starts at one period, so its index is the count less one.
        w.cmbPeriod->setCurrentIndex(c.n - 1);
        // The adjustments count as their edits are left.
        w.show();
        w.activateWindow();
        // Focus moves only inside an active window, and the adjustments are taken over on losing
        // the focus, so without this wait the typed amounts might not be counted.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Moving to box 13 is what makes box 9 take its text. The events are processed after each
        // move so that the exit has run before the next text goes in.
        for (auto [e, typed] : {std::pair{w.edBox9, c.adj9}, std::pair{w.edBox13, c.adj13}}) {
            e->setFocus();
            QCoreApplication::processEvents();
            e->setText(QLatin1String(typed));
        }
        // Box 13 has no later adjustment to take the focus from it, so the focus goes to the due
        // date.
        w.edDue->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(boxesText(w.Boxes()), QLatin1String(c.boxes)) << c.what;
        // The expected labels are made with the dataset's own price format, so the check does not
        // fix a number of decimals or a separator.
        const QString f = dm->GetPriceDisplayFormat();
        const auto text = [&](Money v) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(v), f); };
        EXPECT_EQ(w.lbCredit->text(), text(b.box5)) << c.what;
        EXPECT_EQ(w.lbCRby9->text(), text(b.box8)) << c.what;
        EXPECT_EQ(w.lbDRby9->text(), text(b.box12)) << c.what;
        EXPECT_EQ(w.lbCreditBy9Caption->text(), gl::FractionOfRate(c.rate).Label());
        // The refund is box 15 with its sign turned: in the last case 11.11 - 111.11 is -100.00,
        // shown as a refund of 100.00.
        EXPECT_EQ(w.gbTotals->title(), b.refund() ? QStringLiteral("Totals : Refund of ") + text(-b.box15)
                                                  : QStringLiteral("Totals : GST to pay of ") + text(b.box15))
            << c.what;
    }
}

// No tax summary row exists at the start, so the three entry points can be tried for their refusal
// first; the rows for the start period checks are added after that.
TEST_F(GSTFixture, TheStartPeriodIsRefusedBlankUnknownOrWithoutRowsAndNoTaxSummaryOpensNoWindow)
{
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        gl::ShowGSTReturn();
        EXPECT_EQ(shown(script), QList<int>{6002});
    }
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        gl::RunGSTDetails();
        EXPECT_EQ(shown(script), QList<int>{6002});
    }
    {
        // The activity statement asks for a printer first, then for a tax summary.
        DeclarePdfPrinter({});
        // A machine with a printer of its own still has one after the PDF printer is withdrawn, so
        // this part runs only where none is left.
        if (!PrinterInstalled()) {
            ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
            gl::ShowGSTReturnAU();
            EXPECT_EQ(shown(script), QList<int>{6547});
        }
        // With a printer declared the first condition is met, so the message that comes now is the
        // one about the tax summary.
        PdfPrinter printer;
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        gl::ShowGSTReturnAU();
        EXPECT_EQ(shown(script), QList<int>{6002});
    }
    // From here one rate and one row exist, enough for the window to open at 0611.
    rate("S", "Standard", 12.5);
    tax("S", "0611", "100", "");
    gl::TfrmGSTReturn w(*dm);
    EXPECT_EQ(w.StartPeriod(), QStringLiteral("0611"));
    // The checks run in this order: blank, then unknown in PERIODS, then known but without summary
    // rows. 0612 is a valid period of the fixture and fails on the last check alone, while 0611
    // passes with no message.
    const struct {
        const char *typed;
        int message;
        const char *text;
    } cases[] = {{"", 6042, "Please enter the Period."},
                 {"9999", 6006, "Period not found."},
                 {"0612", 6300, "There is no tax summary for this period."},
                 {"0611", 0, ""}};
    for (const auto &c : cases) {
        // A new script for each case, so its records hold that case's messages and nothing from
        // the one before.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        w.edFrom->setText(QLatin1String(c.typed));
        EXPECT_EQ(w.edFromExit(), c.message == 0) << c.typed;
        EXPECT_EQ(shown(script), c.message ? QList<int>{c.message} : QList<int>{}) << c.typed;
        // The accepted case has no record to read, so the text is compared only when a message is
        // expected.
        if (c.message) {
            EXPECT_EQ(script->records().at(0).text, QLatin1String(c.text));
        }
    }
}

// Checks the printed return in two places: the row it was printed from, named by ReturnDataName(),
// and the text of the PDF.
TEST_F(GSTFixture, TheReturnPrintsItsBoxesAndWithoutAPrinterSaysSoAndPrintsNothing)
{
    rate("S", "Standard", 12.5);
    rate("Z", "Zero Rated", 0);
    tax("S", "0611", "900", "100");
    tax("Z", "0611", "90", "");
    {
        DeclarePdfPrinter({});
        // Skipped where the machine has a real printer, since the refusal could not be brought
        // about there.
        if (!PrinterInstalled()) {
            gl::TfrmGSTReturn w(*dm);
            ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
            EXPECT_FALSE(w.bbnOKClick());
            EXPECT_EQ(shown(script), QList<int>{6547});
            // No data name means that the refusal came before the print row was written, not just
            // before printing.
            EXPECT_TRUE(w.ReturnDataName().isEmpty());
        }
    }
    PdfPrinter printer;
    gl::TfrmGSTReturn w(*dm);
    // Address and phone are typed by hand here so that the printed text can be searched for values
    // no other source could supply.
    w.edAddress1->setText(QStringLiteral("PO Box 4410"));
    w.edPhone->setText(QStringLiteral("09 555 0101"));
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
    EXPECT_TRUE(w.bbnOKClick());
    // The table name is known only after bbnOKClick(), and the row can still be read once the
    // printing is done.
    const QString row = QStringLiteral("SELECT PERIOD, BOX5, BOX8, BOX15, ISREFUND FROM %1").arg(w.ReturnDataName());
    const QVariantList values = con().row(row);
    // Stops the test if the row is missing, as the at() calls below need five values.
    ASSERT_EQ(values.size(), 5);
    // PERIOD holds the wording of the number of periods, not a period code.
    EXPECT_EQ(values.at(0).toString().trimmed(), QStringLiteral("1 Period"));
    EXPECT_DOUBLE_EQ(values.at(1).toDouble(), 990.0);
    EXPECT_DOUBLE_EQ(values.at(2).toDouble(), 100.0);
    // 900 / 9 = 100.00 collected less 100 / 9 = 11.11 paid.
    EXPECT_DOUBLE_EQ(values.at(3).toDouble(), 88.89);
    EXPECT_FALSE(values.at(4).toBool());
    const QString text = printer.text();
    for (const char *shownText : {"GST Return", "Box 5", "990.00", "Box 8", "100.00", "Box 12", "11.11", "Box 15",
                                  "88.89", "GST to pay", "PO Box 4410", "09 555 0101"})
        EXPECT_TRUE(text.contains(QLatin1String(shownText))) << shownText << "\n" << qPrintable(text);
    // The printed page has two wordings for box 15, and the other one must not appear beside "GST
    // to pay".
    EXPECT_FALSE(text.contains(QStringLiteral("Refund due")));
}

// The sums here use one eleventh for the GST boxes although no GST rate is inserted: of the codes
// in play, just WET, LCT and WST have a row in GSTRates.
TEST_F(GSTFixture, EveryActivityStatementBoxIsSummedFromItsCodesAndRates)
{
    struct Row {
        const char *code, *credit, *debit;
    };
    // Only the boxes that matter to a case are listed. In the first, G1 is 1100 + 200, G5 takes
    // off the 200 that is free of GST, and G6 = 1100 gives G9 = 1100 / 11 = 100. In the second,
    // G12 = 550 + 330 = 880 gives G20 = 80. INP amounts count in G1 and G11 but are taken off
    // again, so G6 and G17 come to 0.
    const struct {
        const char *what;
        std::vector<Row> rows;
        const char *g7;
        std::vector<std::pair<const char *, const char *>> expected;
    } cases[] = {
        {"GST and FRE credits", {{"GST", "1100", ""}, {"FRE", "200", ""}}, "",
         {{"G1", "1300.0000"}, {"G3", "200.0000"}, {"G5", "200.0000"}, {"G6", "1100.0000"}, {"G9", "100.0000"},
          {"1A", "100.0000"}, {"2A", "100.0000"}, {"3", "100.0000"}, {"8A", "100.0000"}, {"9", "100.0000"}}},
        {"CAP, NCG and GST debits", {{"CAP", "", "550"}, {"NCG", "", "220"}, {"GST", "", "110"}}, "",
         {{"G10", "550.0000"}, {"G11", "330.0000"}, {"G12", "880.0000"}, {"G17", "880.0000"}, {"G20", "80.0000"},
          {"1B", "80.0000"}, {"2B", "80.0000"}, {"3", "80.0000"}, {"8B", "80.0000"}, {"9", "80.0000"}}},
        {"G8 of 1,000.05 keeps four decimals in G9", {{"GST", "1000", ""}}, "0.05",
         {{"G8", "1000.0500"}, {"G9", "90.9136"}, {"1A", "90.9136"}}},
        {"WET at 29 %, LCT and WST at their rates", {{"WET", "1000", "100"}, {"LCT", "200", "40"}, {"WST", "", "50"}}, "",
         {{"1C", "290.0000"}, {"1D", "29.0000"}, {"1E", "50.0000"}, {"1F", "10.0000"}, {"1G", "11.0000"},
          {"2A", "340.0000"}, {"2B", "50.0000"}, {"3", "290.0000"}}},
        {"more paid than collected keeps 3 and 9 as sizes", {{"GST", "1100", "1650"}}, "",
         {{"1A", "100.0000"}, {"1B", "150.0000"}, {"3", "50.0000"}, {"8A", "100.0000"}, {"8B", "150.0000"},
          {"9", "50.0000"}}},
        {"INP credits and debits", {{"INP", "330", "220"}}, "",
         {{"G4", "330.0000"}, {"G1", "330.0000"}, {"G5", "330.0000"}, {"G6", "0.0000"}, {"G13", "220.0000"},
          {"G11", "220.0000"}, {"G16", "220.0000"}, {"G17", "0.0000"}}},
    };
    // These three rates are a plain percentage of the amount, not a share of a tax-inclusive one:
    // WET is 1000 x 29 % = 290 in 1C and 100 x 29 % = 29 in 1D. With LCT 50 and 10 and WST 11, 2A
    // is 290 + 50 = 340 and 2B is 29 + 10 + 11 = 50.
    rate("WET", "Wine", 29);
    rate("LCT", "Luxury car", 25);
    rate("WST", "Wholesale", 22);
    for (const auto &c : cases) {
        // The rates stay for all the cases; the summary rows alone are replaced.
        con().execute(QStringLiteral("DELETE FROM TaxSummary"));
        int batch = 0;
        for (const Row &r : c.rows)
            tax(r.code, "0611", r.credit, r.debit, ++batch);
        tax("GST", "0610", "99999", "99999", ++batch); // outside the range
        gl::TAUEntries entries;
        // The entry is added to the sums and not taken from a table: G6 of 1000 plus 0.05 makes G8
        // 1000.05, and an eleventh of that is 90.9136, which is not rounded to the cent.
        if (*c.g7)
            entries.g7 = m(c.g7);
        const gl::TAUReturn r = gl::ComputeAUReturn(dm->MainCon(), QStringLiteral("0611"), QStringLiteral("0611"), entries);
        // Boxes 3 and 9 come without a sign: 1100 / 11 = 100 against 1650 / 11 = 150 gives 50, so
        // which way the money goes has to be read from 1A and 1B.
        for (const auto &[box, value] : c.expected)
            EXPECT_EQ(r.box(QLatin1String(box)).toString(4), QLatin1String(value)) << c.what << ": " << box;
    }
}

// The first window meets the missing rate, the second runs after the rates are added. The WET row
// of 1000 is what makes the missing rate matter.
TEST_F(GSTFixture, TheActivityStatementNeedsItsRatesAndPrintsItsReasonCodes)
{
    tax("GST", "0611", "1100", "110");
    tax("WET", "0611", "1000", "");
    PdfPrinter printer;
    {
        // No "WET" rate: the refusal names the tax code, nothing is printed
        // and the window stays open.
        gl::TfrmGSTReturnAU w(*dm);
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        EXPECT_FALSE(w.actOKExecute());
        EXPECT_EQ(shown(script), QList<int>{6006});
        EXPECT_EQ(script->records().at(0).text, QStringLiteral("Tax Code not found."));
        // The file would exist if anything had been printed, since the declared printer writes to
        // this path.
        EXPECT_FALSE(QFile::exists(printer.path));
        EXPECT_FALSE(w.result() == QDialog::Accepted);
    }
    rate("WET", "Wine", 29);
    rate("LCT", "Luxury car", 25);
    rate("WST", "Wholesale", 22);
    gl::TfrmGSTReturnAU w(*dm);
    // isVisibleTo() asks whether the group would be visible if the window were. Plain isVisible()
    // would be false in any case, as the window is not shown.
    EXPECT_FALSE(w.gbPAYG->isVisibleTo(&w));
    w.edDocumentID->setText(QStringLiteral("40 123 456 789"));
    w.ckbChangePAYGInstallment->setChecked(true);
    // Ticking the change of instalment makes further fields required: OK stays off with T3 and 5B
    // filled in and comes on once a reason is chosen in T4.
    EXPECT_FALSE(w.OKEnabled());
    w.edT3->setText(QStringLiteral("5"));
    w.ed5B->setText(QStringLiteral("12.50"));
    EXPECT_FALSE(w.OKEnabled());
    // The list counts from 0 and the stored code from 1 with two digits, so index 8 is written as
    // "09" below.
    w.cmbT4->setCurrentIndex(8);
    EXPECT_EQ(w.cmbT4->currentText(), QStringLiteral("Business expansion or contraction"));
    EXPECT_TRUE(w.OKEnabled());
    ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
    ASSERT_TRUE(w.actOKExecute());
    // The column names are in brackets because some of them, such as 1C and 5B, begin with a
    // digit.
    const QVariantList row =
        con().row(QStringLiteral("SELECT [T4], [G1], [G9], [1C], [G2], [5B] FROM %1").arg(w.ReturnDataName()));
    ASSERT_EQ(row.size(), 6);
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("09"));
    EXPECT_DOUBLE_EQ(row.at(1).toDouble(), 1100.0);
    EXPECT_DOUBLE_EQ(row.at(2).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(row.at(3).toDouble(), 290.0);
    // G2 was not filled in and is stored as NULL, so an empty box can be told from one that holds
    // 0.
    EXPECT_TRUE(row.at(4).isNull());
    EXPECT_DOUBLE_EQ(row.at(5).toDouble(), 12.5);
    const QString text = printer.text();
    for (const char *shownText : {"Activity Statement", "G1", "1,100.00", "1C", "290.00", "09", "40 123 456 789"})
        EXPECT_TRUE(text.contains(QLatin1String(shownText))) << shownText << "\n" << qPrintable(text);
}

// Ledger rows are netted by side: on the income side credits less debits, on the expense side
// debits less credits. So a credit note shows as -100 among the income and a supplier credit as
// -15 among the expenses.
TEST_F(GSTFixture, TheDetailsReportListsIncomeThenExpensesByTaxCodeWithTheirTotals)
{
    rate("S", "Standard 15%", 15);
    rate("Z", "Zero Rated", 0);
    // The report's lines come from the ledger rows below; this summary row is there to give the
    // dialog its start period of 0611.
    tax("S", "0611", "100", "100");
    gl("AR", "0611", "01-01-4000", "Invoice AR1001", "S", "0", "100", 1);
    gl("AR", "0611", "01-01-4000", "Credit note AR1002", "S", "100", "0", 2);
    gl("AP", "0612", "01-01-6000", "Supplier invoice", "S", "40", "0", 3);
    gl("AP", "0612", "01-01-6000", "Supplier credit", "S", "0", "15", 4);
    gl("GL", "0701", "01-01-4100", "Journal sale", "Z", "0", "60", 5);
    gl("GL", "0701", "01-01-6000", "Journal cost", "Z", "25", "0", 6);
    // This row has a period in range but a NULL tax code, and the next has a code but lies one
    // period late. Their amounts, 999 and 777, occur nowhere else, so either one slipping in would
    // be seen.
    gl("GL", "0701", "01-01-1000", "No tax code", "", "0", "999", 7);
    gl("AR", "0702", "01-01-4000", "Next period", "S", "0", "777", 8);

    // The order matters as well as the amounts: S comes before Z, and within S the rows follow
    // their batches.
    const struct {
        bool income;
        std::vector<std::pair<const char *, const char *>> lines; // description, amount
    } sides[] = {
        {true, {{"Invoice AR1001", "100.0000"}, {"Credit note AR1002", "-100.0000"}, {"Journal sale", "60.0000"}}},
        {false, {{"Supplier invoice", "40.0000"}, {"Supplier credit", "-15.0000"}, {"Journal cost", "25.0000"}}},
    };
    for (const auto &s : sides) {
        const auto lines = gl::GSTDetailLines(dm->MainCon(), QStringLiteral("0611"), QStringLiteral("0701"), s.income);
        // The sizes must agree before the loop below indexes both lists.
        ASSERT_EQ(lines.size(), s.lines.size()) << s.income;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].desc, QLatin1String(s.lines[i].first));
            EXPECT_EQ(lines[i].amount.toString(4), QLatin1String(s.lines[i].second)) << s.lines[i].first;
        }
    }

    gl::TfrmGSTDetails dialog(*dm);
    EXPECT_EQ(dialog.StartPeriod(), QStringLiteral("0611"));
    // The spelling is the one the report prints, so the text searched for has to match it letter
    // by letter. A single period is named alone, without " to ".
    EXPECT_TRUE(dialog.MakeFooterStr2(0).contains(QStringLiteral("Coverring : 0611")));
    EXPECT_FALSE(dialog.MakeFooterStr2(0).contains(QStringLiteral(" to ")));
    // Index 2 means three periods, which makes the range 0611 to 0701 used for the report below.
    // It has to be set before the report is run from the dialog.
    dialog.cmbPeriod->setCurrentIndex(2);
    const QString options = dialog.MakeFooterStr2(0);
    EXPECT_TRUE(options.contains(QStringLiteral("Period of Return : 3 Periods"))) << qPrintable(options);
    EXPECT_TRUE(options.contains(QStringLiteral("Coverring : 0611 to 0701"))) << qPrintable(options);

    gl::TGSTDetailsReport report(dialog);
    ASSERT_TRUE(report.DoReport(60, 132));
    // In these texts a bar divides the label of a line from its amount, as in "Income Total for :
    // Zero Rated|60.00".
    const QStringList text = gltest::lineTexts(report);
    const QString all = text.join(QLatin1Char('\n'));
    const auto at = [&](const QString &s) { return all.indexOf(s); };
    // The S income is 100 - 100 = 0.00 and still prints its total; the S expenses are 40 - 15 =
    // 25.00.
    for (const char *expected :
         {"Income", "Tax Rate : Standard 15%", "Income Total for : Standard 15%|0.00", "Tax Rate : Zero Rated",
          "Income Total for : Zero Rated|60.00", "Expenses", "Expense Total for : Standard 15%|25.00",
          "Expense Total for : Zero Rated|25.00", "Coverring : 0611 to 0701", "GST Return Details."})
        EXPECT_GE(at(QLatin1String(expected)), 0) << expected << "\n" << qPrintable(all);
    EXPECT_LT(at(QStringLiteral("Income Total for : Zero Rated")), at(QStringLiteral("Expenses")));
    EXPECT_LT(at(QStringLiteral("Invoice AR1001")), at(QStringLiteral("Credit note AR1002")));
    // indexOf() gives -1 for a text that is not there, so below 0 means absent.
    for (const char *never : {"No tax code", "Next period", "999.00", "777.00"})
        EXPECT_LT(at(QLatin1String(never)), 0) << never;
    // Income ends on a total that is not 0: the expenses start a new page.
    const int expensesLine = int(text.indexOf(QStringLiteral("Expenses")));
    EXPECT_GE(expensesLine, report.LinesPerPage());
}

// The demo shop's posted GST, summed by the windows' own steps and checked
// against the ledger rows it was posted from.
using GSTDemo = gltest::GLFixture;

// Every period the demo leaves, alone and together: the return's GST boxes
// (10 and 14) are the GL's movements on the GST collected and paid accounts, and its
// sales box the ledger's tax-coded credits.
TEST_F(GSTDemo, TheDemoReturnsBoxesAreItsGSTAccountsMovementsForEveryPeriod)
{
    // The periods are read from the data and not written down, so the test does not depend on the
    // date the demo was made for.
    QStringList periods;
    db::Query q(dm->MainCon(), QStringLiteral("SELECT DISTINCT PERIOD FROM TaxSummary ORDER BY PERIOD"));
    q.open();
    for (; !q.eof(); q.next())
        periods << q[QStringLiteral("PERIOD")].asString();
    ASSERT_EQ(periods.size(), 4);
    EXPECT_EQ(gl::StandardFraction(dm->MainCon()).Label(), QStringLiteral("Times 3/23 :"));
    std::vector<std::pair<QString, int>> cases;
    for (const QString &p : periods)
        cases.push_back({p, 1});
    // The two longer ranges start at the first period, so CalcEndPeriod() and the summing over
    // several periods are tried on posted data as well.
    cases.push_back({periods.first(), 3});
    cases.push_back({periods.first(), 4});
    // The account column and the sign expression go into the text because neither can be bound as
    // a parameter; the periods are bound. The inner COALESCE counts a NULL side as 0, as otherwise
    // the row's difference would be NULL and SUM would leave it out. The outer one gives 0 when no
    // row matches.
    const auto movement = [&](const char *field, const char *sign, const QString &start, const QString &end) {
        return Money::fromDouble(con().scalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM GL G, Sys S "
                                                             "WHERE G.ACCT = S.%2 AND G.PERIOD BETWEEN :S AND :E")
                                                  .arg(QLatin1String(sign), QLatin1String(field)),
                                              {{QStringLiteral("S"), start}, {QStringLiteral("E"), end}})
                                     .toDouble());
    };
    for (const auto &[start, n] : cases) {
        const QString end = gl::CalcEndPeriod(start, n);
        SCOPED_TRACE(qPrintable(start + QStringLiteral(" to ") + end));
        // No adjustment is typed, so whatever boxes 9 and 13 hold comes from the summary rows
        // themselves.
        const gl::TNZBoxes b = gl::ComputeNZBoxes(gl::SumNZTaxSummary(dm->MainCon(), start, end), {}, {},
                                                  gl::StandardFraction(dm->MainCon()));
        EXPECT_EQ(b.box10, movement("FEDTXACCT", "COALESCE(G.CREDIT, 0) - COALESCE(G.DEBIT, 0)", start, end)) << "GST collected";
        EXPECT_EQ(b.box14, movement("FEDTXACCTI", "COALESCE(G.DEBIT, 0) - COALESCE(G.CREDIT, 0)", start, end)) << "GST paid";
        // The sales boxes are the ledger's tax-coded credits of those periods.
        const double credits = con().scalar(QStringLiteral("SELECT COALESCE(SUM(CREDIT), 0) FROM GL WHERE TAXCODE IN "
                                                           "('S', 'Z') AND PERIOD BETWEEN :S AND :E"),
                                            {{QStringLiteral("S"), start}, {QStringLiteral("E"), end}})
                                   .toDouble();
        EXPECT_DOUBLE_EQ(credits, b.box5.toDouble());
        // A third way to the same figure: the lines of the details report, added up, must give the
        // sales box of the return for the same range.
        const auto income = gl::GSTDetailLines(dm->MainCon(), start, end, true);
        Money listed;
        for (const auto &l : income)
            listed += l.amount;
        EXPECT_EQ(listed, b.box5);
    }
    gl::TfrmGSTReturn w(*dm);
    // A new window starts at the latest period that has summary rows.
    EXPECT_EQ(w.StartPeriod(), periods.last());
    EXPECT_EQ(w.lbCreditBy9Caption->text(), QStringLiteral("Times 3/23 :"));
    // This period's order-entry sales collect more GST than its purchases
    // paid: the return asks for the difference of the GST accounts' movements.
    const Money due = movement("FEDTXACCT", "COALESCE(G.CREDIT, 0) - COALESCE(G.DEBIT, 0)", periods.last(), periods.last()) -
                      movement("FEDTXACCTI", "COALESCE(G.DEBIT, 0) - COALESCE(G.CREDIT, 0)", periods.last(), periods.last());
    // With a negative or zero difference the title would need other words, so the test stops here
    // instead of comparing against the wrong one.
    ASSERT_GT(due, Money());
    EXPECT_EQ(w.gbTotals->title(),
              QStringLiteral("Totals : GST to pay of ") + QLocale(QLocale::English).toString(due.toDouble(), 'f', 2));
}

// The demo posted as it leaves its batches and invoices (GL journals, AR
// invoices and payments, supplier invoices, order-entry invoices), then the
// return of its current period printed and read back: box 10 and box 14 are the period's
// movements on the GST collected and paid accounts.
TEST_F(GSTDemo, TheDemoPostedAsItLeavesPrintsItsPeriodsReturnWhoseGSTIsItsGSTAccountsMovements)
{
    // The posting controllers take the dataset's path as well as the connection, so both come from
    // the same fixture.
    const QString path = made.path();
    const QString demoPeriod = con().scalar(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString();
    // Open() has to come first, as it loads the batch. Execute() runs only if something was
    // loaded, so a batch that is not there gives false.
    const auto run = [&](posting::TPostingBase &controller) {
        controller.Open();
        return controller.Loaded() && controller.Execute();
    };
    // One window serves all the postings and is declared before them, so it outlives each
    // controller that holds its address.
    posting::TfrmPostingCommon window;
    // Batch numbers are kept right-justified in eight characters, so "1" must be padded with
    // blanks to be found.
    for (const char *b : {"1", "4"}) {
        posting::TdmGLPost3 c(QString::fromLatin1(b).rightJustified(8), QStringLiteral("ADMIN"), path, true, &window,
                              dm->MainCon());
        EXPECT_TRUE(run(c)) << "GL " << b;
    }
    {
        posting::TdmARInvPost c(QStringLiteral("2").rightJustified(8), QStringLiteral("ADMIN"), path, true, &window,
                                dm->MainCon());
        EXPECT_TRUE(run(c)) << "AR invoices";
    }
    {
        posting::TdmARPayPost c(QStringLiteral("3").rightJustified(8), QStringLiteral("ADMIN"), path, true, &window,
                                dm->MainCon());
        EXPECT_TRUE(run(c)) << "AR payments";
    }
    {
        posting::TdmAPInvPost c(QStringLiteral("5").rightJustified(8), QStringLiteral("ADMIN"), path, true, &window,
                                dm->MainCon());
        EXPECT_TRUE(run(c)) << "supplier invoices";
    }
    {
        // Order-entry invoices are not named by batch: the pick gathers what can be posted, and
        // its settings have to be made before Run().
        posting::TdmOEPostPick pick(path, dm->MainCon());
        pick.SetUserName(QStringLiteral("ADMIN"));
        pick.SetSilent(true);
        pick.SetPostingForm(&window);
        // The run's period and date as offered.
        ui::ScopedScriptedPrompter confirm({QStringLiteral("do bbnOK")});
        EXPECT_TRUE(pick.Run(posting::TdmOEPostPick::AllPostable)) << "order-entry invoices";
    }
    // The return of the period the demo's documents went into, whichever day
    // it was made for; the postings leave it as it was.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString(), demoPeriod);
    const QString period = demoPeriod;
    // A period missing from PERIODS would be refused by the window and give an empty text, so this
    // stops the test with a clearer failure.
    ASSERT_TRUE(con().scalar(QStringLiteral("SELECT [START] FROM PERIODS WHERE PERIOD = :P"),
                             {{QStringLiteral("P"), period}}).toDate().isValid()) << qPrintable(period);
    // Returns text with two decimals and no thousands separator, the same form that printedBox()
    // leaves, so the two can be compared as strings.
    const auto movement = [&](const char *field, const char *sign) {
        return QString::number(con().scalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM GL G, Sys S "
                                                           "WHERE G.ACCT = S.%2 AND G.PERIOD = :P")
                                                .arg(QLatin1String(sign), QLatin1String(field)),
                                            {{QStringLiteral("P"), period}})
                                   .toDouble(),
                               'f', 2);
    };
    const QString collected = movement("FEDTXACCT", "COALESCE(G.CREDIT, 0) - COALESCE(G.DEBIT, 0)");
    const QString paid = movement("FEDTXACCTI", "COALESCE(G.DEBIT, 0) - COALESCE(G.CREDIT, 0)");
    // Done after all the postings, since the window sums the tax summary as it then stands.
    const QString text = printedReturn(*dm, period);
    EXPECT_EQ(printedBox(text, "Box 10"), collected) << qPrintable(text);
    EXPECT_EQ(printedBox(text, "Box 14"), paid) << qPrintable(text);
    // Guards against a hollow pass: if nothing had been posted, 0.00 would agree with 0.00.
    EXPECT_NE(collected, QStringLiteral("0.00"));
    // Puts the two amounts into the test's result record, where they can be read even when the
    // test passes.
    RecordProperty("box10", collected.toStdString());
    RecordProperty("box14", paid.toStdString());
}

// One journal line: the account's natural part, its debit and credit, and
// its tax code.
struct JournalLine {
    // The part of the account number after the prefix, such as "1000"; postJournal() puts the
    // prefix in front.
    const char *natural;
    // One of the two is 0 in the journals below, and the debits and credits of each journal
    // balance, such as 100 + 15 against 115.
    double debit, credit;
    const char *code;
};

// A journal of `lines` entered as the batch window stores it and posted
// through the GL posting, in `period`.
bool postJournal(const QString &dataset, const db::ConnectionPtr &main, const QString &batch, const QString &period,
                 const std::vector<JournalLine> &lines)
{
    // The same connection writes the batch and is handed to the posting, so the posting sees the
    // rows just inserted.
    db::Connection &con = *main;
    // The prefix comes from the cash account of the dataset: from an account like 01-01-1000 the
    // first six characters are "01-01-".
    const QString prefix = con.scalar(QStringLiteral("SELECT CSHACCT FROM Sys")).toString().left(6);
    // The journal is dated on the first day of its period. The period must exist, as otherwise the
    // date is invalid.
    const QDate date =
        con.scalar(QStringLiteral("SELECT [START] FROM PERIODS WHERE PERIOD = :P"), {{QStringLiteral("P"), period}}).toDate();
    // The header row names the type, period and date of the batch, and the lines below refer to it
    // by the same batch number, which must not be in use yet.
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", \"DESC\", TOTAL, CLOSING, "
                               "PRNJRNL) VALUES (:B, 'GL', :P, :D, 'Journal', 0, FALSE, TRUE)"),
                {{QStringLiteral("B"), batch}, {QStringLiteral("P"), period}, {QStringLiteral("D"), date}});
    int order = 0;
    // ListOrder counts from 1 in the order given. A line without a tax code is stored with an
    // empty string here, not with NULL as in the fixture's gl().
    for (const JournalLine &l : lines)
        con.execute(QStringLiteral("INSERT INTO BatchDet (BATCH, PERIOD, ACCT, \"DATE\", DEBIT, CREDIT, \"DESC\", "
                                   "TAXCODE, REVERSING, SOURCE, MISCCASH, USERNAME, ListOrder, ID, INVC, IntID1) "
                                   "VALUES (:B, :P, :A, :D, :DR, :CR, 'Line', :T, FALSE, 'GL', FALSE, 'ADMIN', :O, "
                                   "'', '', 0)"),
                    {{QStringLiteral("B"), batch},
                     {QStringLiteral("P"), period},
                     {QStringLiteral("A"), prefix + QLatin1String(l.natural)},
                     {QStringLiteral("D"), date},
                     {QStringLiteral("DR"), QVariant::fromValue(Money::fromDouble(l.debit))},
                     {QStringLiteral("CR"), QVariant::fromValue(Money::fromDouble(l.credit))},
                     {QStringLiteral("T"), QLatin1String(l.code)},
                     {QStringLiteral("O"), ++order}});
    posting::TfrmPostingCommon window;
    posting::TdmGLPost3 controller(batch, QStringLiteral("ADMIN"), dataset, true, &window, main);
    controller.Open();
    // False means that the batch did not load or did not post; callers assert on it because the
    // sums after it would mean nothing.
    return controller.Loaded() && controller.Execute();
}

// The net movement of a GST account (Sys field) over the periods: credits
// less debits for GST collected, debits less credits for GST paid.
Money gstMovement(db::Connection &con, const char *field, const QString &start, const QString &end)
{
    // Any field other than FEDTXACCT is taken as the paid side, so a new account field would need
    // a case of its own here.
    const bool collected = QLatin1String(field) == QLatin1String("FEDTXACCT");
    const QString sign = collected ? QStringLiteral("COALESCE(G.CREDIT, 0) - COALESCE(G.DEBIT, 0)")
                                   : QStringLiteral("COALESCE(G.DEBIT, 0) - COALESCE(G.CREDIT, 0)");
    // Both ends of the range count. The periods are four-digit texts, so BETWEEN compares them in
    // time order, with 2612 before 2701.
    return Money::fromDouble(con.scalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM GL G, Sys S "
                                                       "WHERE G.ACCT = S.%2 AND G.PERIOD BETWEEN :S AND :E")
                                            .arg(sign, QLatin1String(field)),
                                        {{QStringLiteral("S"), start}, {QStringLiteral("E"), end}})
                                 .toDouble());
}

// Journals posted for real, each into a period of its own: the return's GST
// boxes are the GL's movements on the GST collected and paid accounts of
// the period, whether the GST line was keyed with its supply's code or not.
TEST_F(GSTDemo, AJournalsGSTBoxesAreTheGSTAccountsMovementsWhetherItsGSTLineCarriesTheCodeOrNot)
{
    // Each journal gets a period to itself, so the boxes of that period come from that journal
    // alone.
    const struct {
        const char *what, *period;
        std::vector<JournalLine> lines;
        // The expected tax is taken from the gross amount: (100 + 15) x 3/23 = 15. The second case
        // shows that coding the GST line does not count it twice. In the third, (1000 + 150) x
        // 3/23 = 150, and the zero-rated 80 adds no tax.
        const char *box8, *box12;
    } cases[] = {
        {"a freight line of 100.00 with 15.00 GST paid", "2606",
         {{"6000", 100, 0, "S"}, {"2210", 15, 0, ""}, {"1000", 0, 115, ""}}, "0.0000", "15.0000"},
        {"the same with the GST line coded", "2607",
         {{"6000", 100, 0, "S"}, {"2210", 15, 0, "S"}, {"1000", 0, 115, ""}}, "0.0000", "15.0000"},
        {"takings with the GST collected and a zero-rated sale", "2608",
         {{"1000", 1230, 0, ""}, {"4000", 0, 1000, "S"}, {"2200", 0, 150, ""}, {"4100", 0, 80, "Z"}}, "150.0000",
         "0.0000"},
    };
    // Raised before each use, so the first batch is 97001; the rounding test starts from 96000.
    int number = 97000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString period = QLatin1String(c.period);
        // Stops at the first journal that fails to post, as the boxes would then be 0 and the
        // failures below misleading.
        ASSERT_TRUE(postJournal(made.path(), dm->MainCon(), QString::number(++number).rightJustified(8), period, c.lines));
        const gl::TNZBoxes b = gl::ComputeNZBoxes(gl::SumNZTaxSummary(dm->MainCon(), period, period), {}, {},
                                                  gl::StandardFraction(dm->MainCon()));
        EXPECT_EQ(b.box10, gstMovement(con(), "FEDTXACCT", period, period)) << "GST collected";
        EXPECT_EQ(b.box14, gstMovement(con(), "FEDTXACCTI", period, period)) << "GST paid";
        EXPECT_EQ(b.box8.toString(4), QLatin1String(c.box8));
        EXPECT_EQ(b.box12.toString(4), QLatin1String(c.box12));
    }
}

// Three sales and three purchases of 10.03 and 15 % GST, each posted as a
// document of its own: each rounds its GST to 1.50 (4.50 in all) where 3/23
// of their 34.59 is 4.51. The return keeps 4.51 in boxes 8 and 12, adjusts
// the cent in boxes 9 and 13, and so boxes 10 and 14, printed and read back,
// are the GST accounts' movements; the details report shows the cent.
TEST_F(GSTDemo, DocumentsRoundingTheirOwnGSTGiveAReturnThatAgreesWithTheGSTAccountsToTheCent)
{
    const QString period = QStringLiteral("2605");
    ASSERT_TRUE(con().scalar(QStringLiteral("SELECT [START] FROM PERIODS WHERE PERIOD = :P"),
                             {{QStringLiteral("P"), period}}).toDate().isValid());
    // The period must start empty, because the expected boxes are built from the six documents
    // alone.
    ASSERT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM TaxSummary WHERE PERIOD = :P"),
                           {{QStringLiteral("P"), period}}).toInt(), 0);
    // 10.03 x 15 % is 1.5045 and posts as 1.50, so the gross is 11.53. Three of them make 34.59,
    // and 34.59 x 3/23 is 4.5117, kept as 4.51: one cent more than 3 x 1.50.
    const std::vector<JournalLine> sale{{"1000", 11.53, 0, ""}, {"4000", 0, 10.03, "S"}, {"2200", 0, 1.50, ""}};
    const std::vector<JournalLine> purchase{{"6000", 10.03, 0, "S"}, {"2210", 1.50, 0, ""}, {"1000", 0, 11.53, ""}};
    int number = 96000;
    // Each journal is a batch of its own, so the rounding happens six times. One batch with the
    // three sales together would not test it.
    for (int i = 0; i < 3; ++i)
        for (const auto *lines : {&sale, &purchase})
            ASSERT_TRUE(postJournal(made.path(), dm->MainCon(), QString::number(++number).rightJustified(8), period, *lines));
    // Each row of the summary carries the GST its document posted.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM TaxSummary WHERE PERIOD = :P AND TAXCODE = 'S' AND "
                                          "(TAXCREDIT = 1.5 AND CREDIT = 11.53 OR TAXDEBIT = 1.5 AND DEBIT = 11.53)"),
                           {{QStringLiteral("P"), period}}).toInt(), 6);

    const Money collected = gstMovement(con(), "FEDTXACCT", period, period);
    const Money paid = gstMovement(con(), "FEDTXACCTI", period, period);
    // Asserted as plain figures first, so the comparisons with box 10 and box 14 below rest on
    // known amounts.
    ASSERT_EQ(collected, m("4.50"));
    ASSERT_EQ(paid, m("4.50"));
    const gl::TNZBoxes b = gl::ComputeNZBoxes(gl::SumNZTaxSummary(dm->MainCon(), period, period), {}, {},
                                              gl::StandardFraction(dm->MainCon()));
    EXPECT_EQ(b.box7, m("34.59"));
    EXPECT_EQ(b.box8, m("4.51"));
    // The GST the documents posted less the tax worked out from the total: 4.50 - 4.51 = -0.01.
    // Box 10 is then 4.51 - 0.01 = 4.50, the movement of the account.
    EXPECT_EQ(b.box9, m("-0.01"));
    EXPECT_EQ(b.box10, collected);
    EXPECT_EQ(b.box12, m("4.51"));
    EXPECT_EQ(b.box13, m("-0.01"));
    EXPECT_EQ(b.box14, paid);
    // An adjustment typed goes beside the rounding, not over it.
    EXPECT_EQ(gl::ComputeNZBoxes(gl::SumNZTaxSummary(dm->MainCon(), period, period), m("2"), m("-3"),
                                 gl::StandardFraction(dm->MainCon()))
                  .box10,
              collected + m("2"));

    {
        gl::TfrmGSTReturn w(*dm);
        w.edFrom->setText(period);
        ASSERT_TRUE(w.edFromExit());
        // The rounding has labels of its own beside the edits for the typed adjustments, so it
        // shows although nothing was typed.
        EXPECT_EQ(w.lbCreditAdjust->text(), QStringLiteral("-0.01"));
        EXPECT_EQ(w.lbDebitAdjust->text(), QStringLiteral("-0.01"));
    }
    const QString text = printedReturn(*dm, period);
    // Box 15 is 4.50 - 4.50 = 0.00; without the two adjustments the boxes would still cancel out,
    // so it is boxes 10 and 14 that prove the cent.
    const struct {
        const char *box;
        QString value;
    } boxes[] = {{"Box 8", QStringLiteral("4.51")},           {"Box 9", QStringLiteral("-0.01")},
                 {"Box 10", collected.toString(2)},           {"Box 12", QStringLiteral("4.51")},
                 {"Box 13", QStringLiteral("-0.01")},         {"Box 14", paid.toString(2)},
                 {"Box 15", QStringLiteral("0.00")}};
    for (const auto &box : boxes)
        EXPECT_EQ(printedBox(text, box.box), box.value) << box.box << "\n" << qPrintable(text);

    // The same rounding must be explained in the details report, which names the box each cent
    // went into.
    gl::TfrmGSTDetails dialog(*dm);
    dialog.edFrom->setText(period);
    ASSERT_TRUE(dialog.edFromExit());
    gl::TGSTDetailsReport report(dialog);
    ASSERT_TRUE(report.DoReport(60, 132));
    const QString all = gltest::lineTexts(report).join(QLatin1Char('\n'));
    for (const char *expected : {"GST rounding of the documents, in Box 9 : |-0.01",
                                 "GST rounding of the documents, in Box 13 : |-0.01"})
        EXPECT_TRUE(all.contains(QLatin1String(expected))) << expected << "\n" << qPrintable(all);
}

// The windows and a printed page of each return, rendered offscreen to PNG
// for a person to look at: $ZARN_SCREENSHOT_DIR, else zarn-gl-screens in the
// temporary folder.
QString gstShotDir()
{
    // The temporary folder is the fallback when the variable is not set at all. The folder is
    // created on each call, so callers can save into it straight away.
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-gl-screens")));
    QDir().mkpath(dir);
    return dir;
}

// Page 1 of a PDF as a PNG beside the window shots.
bool pageToPng(const QString &pdf, const QString &name)
{
    // Needs pdftoppm on the path. It adds ".png" to the name itself, and -singlefile keeps it from
    // adding a page number, so name is given without an ending.
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                         QDir(gstShotDir()).filePath(name)});
    // A tool that cannot be started, takes longer than 30 seconds or ends with an error code gives
    // false, and the test reports it.
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

TEST_F(GSTDemo, TheReturnWindowsTheDetailsDialogAndAPageOfEachReturnRenderedToPng)
{
    PdfPrinter printer;
    // The activity statement is refused without these three rates, and the demo's own tables are
    // not relied on for them.
    con().execute(QStringLiteral("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES ('WET', 'Wine', 29)"));
    con().execute(QStringLiteral("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES ('LCT', 'Luxury car', 25)"));
    con().execute(QStringLiteral("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES ('WST', 'Wholesale', 22)"));
    {
        gl::TfrmGSTReturn w(*dm);
        // Three periods from the first one with summary rows, so the page shows a return with sums
        // over a range.
        w.cmbPeriod->setCurrentIndex(2);
        w.edFrom->setText(con().scalar(QStringLiteral("SELECT MIN(PERIOD) FROM TaxSummary")).toString());
        ASSERT_TRUE(w.edFromExit());
        w.show();
        // The window must have been drawn on screen before grab() can give a true picture of it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.gbTotals->title(), QStringLiteral("Totals : GST to pay of 645.00"));
        EXPECT_TRUE(w.grab().save(QDir(gstShotDir()).filePath(QStringLiteral("gst-return.png"))));
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
        ASSERT_TRUE(w.bbnOKClick());
        EXPECT_TRUE(printer.text().contains(QStringLiteral("930.00"))) << qPrintable(printer.text());
        EXPECT_TRUE(pageToPng(printer.path, QStringLiteral("gst-return-page")));
    }
    {
        // The activity statement sums the code GST, so the demo's standard-rated rows are renamed
        // for it. This has to come after the other return, whose boxes are built from the S rows.
        con().execute(QStringLiteral("UPDATE TaxSummary SET TAXCODE = 'GST' WHERE TAXCODE = 'S'"));
        gl::TfrmGSTReturnAU w(*dm);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(w.grab().save(QDir(gstShotDir()).filePath(QStringLiteral("gst-return-au.png"))));
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
        ASSERT_TRUE(w.actOKExecute());
        EXPECT_TRUE(printer.text().contains(QStringLiteral("150.00"))) << qPrintable(printer.text());
        EXPECT_TRUE(pageToPng(printer.path, QStringLiteral("gst-return-au-page")));
    }
    // Only the dialog's picture is taken here; no report is run, so the renamed codes make no
    // difference to what is checked.
    gl::TfrmGSTDetails d(*dm);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(d.grab().save(QDir(gstShotDir()).filePath(QStringLiteral("gst-details.png"))));
}

TEST_F(GSTFixture, TheReturnsEditsTakeOnlyTheirKeysAndRefuseWhatIsNoAmountOrDate)
{
    rate("S", "Standard", 12.5);
    // Two periods with rows give the pick something to choose from, and show that the later one,
    // 0612, is offered as the start.
    tax("S", "0611", "900", "");
    tax("S", "0612", "90", "");
    gl::TfrmGSTReturn w(*dm);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.StartPeriod(), QStringLiteral("0612"));

    // The start period takes digits, "." and "/" only; Pick serves it and
    // lists the periods with tax summary rows.
    w.edFrom->setFocus();
    // The focus event has to be handled first, since Pick is enabled for the field that holds the
    // focus.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.bbnPick->isEnabled());
    w.edFrom->clear();
    // Key clicks go through the field's filter, unlike setText(): of "0a6x1-1" the letters and the
    // minus are dropped and 0611 is left.
    QTest::keyClicks(w.edFrom, QStringLiteral("0a6x1-1"));
    EXPECT_EQ(w.edFrom->text(), QStringLiteral("0611"));
    {
        // The script chooses 0612 in the pick list, which replaces the 0611 typed before.
        ui::ScopedScriptedPrompter script({QStringLiteral("pick 0612")});
        w.bbnPickClick();
        EXPECT_EQ(w.edFrom->text(), QStringLiteral("0612"));
    }
    // The pick's own window took the focus away; the return has it back.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The cases build on each other: a refused "12..5" leaves box 9 at the -15 of the case before,
    // and the empty text then sets it to 0. A comma is no part of an amount, and 31/02/2027 has
    // the form of a date but is no day of the calendar.
    const struct {
        QLineEdit *edit;
        const char *typed;
        int message;
        const char *box9;
    } cases[] = {{w.edBox9, "-15", 0, "-15.0000"},  {w.edBox9, "12..5", 6087, "-15.0000"},
                 {w.edBox9, "", 0, "0.0000"},       {w.edBox13, "1,5", 6087, "0.0000"},
                 {w.edDue, "31/02/2027", 6023, "0.0000"}, {w.edDue, "01/03/2027", 0, "0.0000"}};
    for (const auto &c : cases) {
        c.edit->setFocus();
        QCoreApplication::processEvents();
        // setText() passes by the key filter, so texts that could not be typed reach the check
        // made on leaving the field.
        c.edit->setText(QLatin1String(c.typed));
        // Placed before the focus moves, because leaving the field is what brings up the message.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        w.edPhone->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(script), c.message ? QList<int>{c.message} : QList<int>{}) << c.typed;
        // After a refusal the focus must be back in the refused field and not in the phone field
        // it was sent to.
        EXPECT_EQ(QApplication::focusWidget() == c.edit, c.message != 0) << c.typed;
        EXPECT_EQ(w.Boxes().box9.toString(4), QLatin1String(c.box9)) << c.typed;
        // A refused text keeps the field until it is put right.
        if (c.message)
            c.edit->setText(c.edit == w.edDue ? QStringLiteral("01/03/2027") : QString());
    }
    // Keys that are no part of an amount never reach the adjustment.
    w.edBox13->setFocus();
    w.edBox13->clear();
    // Unlike the start period, an adjustment may be negative: the minus and the point are kept and
    // the letters are dropped.
    QTest::keyClicks(w.edBox13, QStringLiteral("-1a2.5b"));
    EXPECT_EQ(w.edBox13->text(), QStringLiteral("-12.5"));
}

TEST_F(GSTFixture, TheExpensesFollowOnTheSamePageWhenIncomeIsMissingOrEndsOnZero)
{
    rate("S", "Standard 15%", 15);
    // Gives the dialog its start period; the ledger rows change from case to case but this row
    // stays.
    tax("S", "0611", "100", "100");
    const struct {
        const char *what;
        bool income;
        bool newPage;
    } cases[] = {{"no income lines", false, false}, {"income totalling 0", true, false}};
    for (const auto &c : cases) {
        // Clears the lines of the previous case, as otherwise its rows would be counted again.
        con().execute(QStringLiteral("DELETE FROM GL"));
        if (c.income) {
            // 100 less 100 gives income lines whose total is 0, which has to be treated like no
            // income at all for the page break.
            gl("AR", "0611", "01-01-4000", "Invoice AR1001", "S", "0", "100", 1);
            gl("AR", "0611", "01-01-4000", "Credit note AR1002", "S", "100", "0", 2);
        }
        gl("AP", "0611", "01-01-6000", "Supplier invoice", "S", "40", "0", 3);
        gl::TfrmGSTDetails dialog(*dm);
        gl::TGSTDetailsReport report(dialog);
        ASSERT_TRUE(report.DoReport(60, 132));
        // Stays at -1 until a line consisting of the single text "Expenses" is found; the loop
        // then ends at that first match.
        int expenses = -1;
        for (int i = 0; i < report.LineCount() && expenses < 0; ++i)
            if (report.Line(i).texts == QStringList{QStringLiteral("Expenses")})
                expenses = i;
        ASSERT_GE(expenses, 0) << c.what;
        // Lines below LinesPerPage() are on the first page, so false in both cases means that no
        // break was put in.
        EXPECT_EQ(expenses >= report.LinesPerPage(), c.newPage) << c.what;
        EXPECT_EQ(report.PageCount(), 1) << c.what;
    }
}

} // namespace
