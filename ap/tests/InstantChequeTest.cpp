// The instant cheque on a demo shop: printed through the cheque run, then
// its GL batch written whole (or, when the writing fails, not at all and
// written later without a second cheque).

#include "APFixture.h"

#include "zarn/ledgers/BatchRows.h"
#include "zarn/ap/InstChk.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/PdfPrinter.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QTest>
#include <QLabel>
#include <QLineEdit>

using namespace zarn;

namespace {

// Runs the instant cheque dialog, and the rules object behind it, on a demo shop: OK prints
// through the cheque run and then writes a GL batch with its tax summary. form() fills the dialog,
// a scripted prompter answers the run, and glRows() reads the newest batch back as text to
// compare. Cheque numbers are read from BANKLIST before a run, since printing moves the number on.
// Printing and writing are separate steps, so a failed write must leave the cheque remembered and
// the tables unchanged.
QString it(const char *t) { return QString::fromUtf8(t); }

// The run's prompts as a user answers them: bank 01, the number and date as
// offered, Yes to printing, the print dialog's Print, OK to "posted".
const QStringList kPrintAndPost{it("pick 01"), it("do bbnOK"), it("yes"), it("do bbnPrint"), it("ok")};

// Holds the shop's expense, cash and GST-paid accounts, looked up once, so the expected rows need
// not name account numbers.
class InstantCheque : public aptest::APMainFixture {
protected:
    InstantCheque() : APMainFixture(test::ShopDataset::Kind::Shop)
    {
        // Adds a 12.5 per cent rate beside the shop's own code S, so the split is tested at two
        // rates.
        con().execute(it("INSERT INTO GSTRates (ID, TAXDESC, RATE, TaxDefault) VALUES ('T', 'Twelve and half', 12.5, FALSE)"));
        // MIN picks one account should several share the name, and header accounts are left out
        // because they cannot be posted to.
        expense = con().scalar(it("SELECT MIN(ACCT) FROM ACCT WHERE \"DESC\" = 'COS - Floor Coverings' AND HEADER = FALSE")).toString();
        cash = con().scalar(it("SELECT CSHACCT FROM BANKLIST WHERE BANKNO = '01'")).toString();
        // The shop's GST-paid account by its name, not by the setting the
        // code reads.
        taxAcct = con().scalar(it("SELECT MIN(ACCT) FROM ACCT WHERE \"DESC\" = 'GST Paid' AND HEADER = FALSE")).toString();
    }

    std::unique_ptr<ap::TfrmInstChk> form(const char *vendor, const char *desc, const char *amount, const char *tax)
    {
        auto f = std::make_unique<ap::TfrmInstChk>(*dm);
        f->edVend->setText(QLatin1String(vendor));
        f->edDesc->setText(QString::fromUtf8(desc));
        f->edAmount->setText(QLatin1String(amount));
        f->edAcct2->setValue(expense);
        // A code that is not in the list gives index -1, which leaves the combo box with nothing
        // selected.
        f->cmbTaxRate->setCurrentIndex(f->cmbTaxRate->findData(QLatin1String(tax)));
        return f;
    }
    // The GL rows of the newest batch: account|desc|debit|credit|tax code.
    QStringList glRows(QString *batch = nullptr)
    {
        // Newest means the highest batch number as text, among instant cheque batches only, so the
        // shop's own batches are not picked up.
        const QString b = con().scalar(it("SELECT MAX(BATCH) FROM PstdGLBatch WHERE \"DESC\" = 'AP Instant Cheque'")).toString();
        if (batch)
            *batch = b;
        // REF order gives the expense line, then the tax line if there is one, then the bank line;
        // tests index the rows by that.
        db::Query q(dm->MainCon(), it("SELECT ACCT, \"DESC\", DEBIT, CREDIT, TAXCODE, ID, SOURCE FROM GL WHERE BATCH = :B "
                                     "ORDER BY REF"));
        q.setParam(it("B"), b);
        q.open();
        QStringList rows;
        // The vendor and source follow the tax code, so an untaxed row reads
        // account|Call-out|80.00|0.00||2006|AP.
        for (; !q.eof(); q.next())
            rows << QStringList{q[it("ACCT")].asString(), q[it("DESC")].asString(), q[it("DEBIT")].asMoney().toString(2),
                                q[it("CREDIT")].asMoney().toString(2), q[it("TAXCODE")].asString().trimmed(),
                                q[it("ID")].asString().trimmed(), q[it("SOURCE")].asString()}
                        .join(QLatin1Char('|'));
        return rows;
    }
    // A table name cannot be a bound parameter, so it goes into the SQL text. Pass literals only.
    int count(const char *table) { return con().scalar(it("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }

    QString expense, cash, taxAcct;
};

// The amount includes the tax: its GST goes to the GST-paid account as a
// supplier invoice's does, and the tax summary takes the amount including
// it, as every posting writes it.
TEST_F(InstantCheque, TheAmountIncludingTaxGivesNetTaxAndBankLinesAndOneTaxSummary)
{
    // Net is the amount divided by one plus the rate: 100.01 / 1.15 = 86.965, rounded to 86.97,
    // and the tax is the remaining 13.04. Net and tax must add up to the amount or the batch would
    // not balance.
    const struct {
        const char *amount, *code, *net, *tax;
    } cases[] = {{"112.50", "T", "100.00", "12.50"}, {"100.01", "S", "86.97", "13.04"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        // Read before OK is clicked, because the run takes this number and moves the bank on to
        // the next.
        const int checkNo = con().scalar(it("SELECT CHECKNO FROM BANKLIST WHERE BANKNO = '01'")).toInt();
        // Debits less credits on the GST-paid account. The account may hold earlier postings, so
        // the test compares the difference across the run; COALESCE covers an account with none.
        const auto paidOnTaxAccount = [&] {
            return con().scalar(it("SELECT COALESCE(SUM(DEBIT), 0) - COALESCE(SUM(CREDIT), 0) FROM GL WHERE ACCT = :A"),
                                {{it("A"), taxAcct}}).toDouble();
        };
        const double paidBefore = paidOnTaxAccount();
        test::ScopedPdfPrinter printer;
        ui::ScopedScriptedPrompter answers(kPrintAndPost);
        // The apostrophe and comma in the description must reach the GL unchanged.
        auto f = form("2004", "O'Brien's blinds, urgent", c.amount, c.code);
        f->bbnOKClick();
        EXPECT_EQ(f->result(), QDialog::Accepted);
        QString batch;
        // With a four-digit cheque number the 40 characters end in the blank after "Awnings"'
        // ampersand, "Aotea Blinds & ", so the comparison below uses the trimmed text.
        const QString bankDesc = it("## Cheque # %1 for V : Aotea Blinds & Awnings Ltd").arg(checkNo).left(40);
        const QString code = QLatin1String(c.code);
        EXPECT_EQ(glRows(&batch).join(QLatin1Char('\n')).toStdString(),
                  (QStringList{expense + it("|O'Brien's blinds, urgent|%1|0.00|%2|2004|AP").arg(QLatin1String(c.net), code),
                               taxAcct + QLatin1Char('|') +
                                   (it("GST for : ") + EntityOfAccount(taxAcct) + it(" for : O'Brien's blinds, urgent")).left(40) +
                                   it("|%1|0.00|%2|2004|AP").arg(QLatin1String(c.tax), code),
                               cash + QLatin1Char('|') + bankDesc.trimmed() +
                                   it("|0.00|%1|%2|2004|AP").arg(QLatin1String(c.amount), code)})
                      .join(QLatin1Char('\n'))
                      .toStdString());
        // The difference of two doubles is turned back into Money, so the comparison is exact to
        // the currency's precision.
        EXPECT_EQ(db::Money::fromDouble(paidOnTaxAccount() - paidBefore), *db::Money::parse(QString::fromLatin1(c.tax)))
            << "GST paid, from the GL";
        EXPECT_EQ(bankDesc.size(), 40);
        EXPECT_EQ(batch.size(), 8);
        // One row covers the whole cheque: DEBIT holds the amount including tax, such as 112.50,
        // and TAXDEBIT the tax alone, 12.50.
        const QVariantList tax =
            con().row(it("SELECT COUNT(*), SUM(DEBIT), MAX(TAXCODE), SUM(TAXDEBIT) FROM TaxSummary WHERE BATCH = :B"),
                      {{it("B"), batch}});
        EXPECT_EQ(tax.value(0).toInt(), 1);
        EXPECT_DOUBLE_EQ(tax.value(1).toDouble(), QString::fromLatin1(c.amount).toDouble());
        EXPECT_EQ(tax.value(2).toString().trimmed(), code);
        // The tax the cheque posted, as its GST line holds it.
        EXPECT_DOUBLE_EQ(tax.value(3).toDouble(), QString::fromLatin1(c.tax).toDouble());
        EXPECT_TRUE(test::pdfText(printer.path).contains(it("Aotea Blinds & Awnings Ltd")));
        ASSERT_GE(answers->records().size(), 1);
        EXPECT_EQ(answers->records().last().number, 5092);
    }
    EXPECT_EQ(con().scalar(it("SELECT COUNT(*) FROM AP WHERE \"DESC\" LIKE '%O''Brien%'")).toInt(), 0) << "nothing in the ledger";
}

TEST_F(InstantCheque, WithoutATaxRateTwoLinesCarryAnEmptyTaxCode)
{
    test::ScopedPdfPrinter printer;
    ui::ScopedScriptedPrompter answers(kPrintAndPost);
    auto f = form("2006", "Call-out", "80", "");
    f->bbnOKClick();
    const QStringList rows = glRows();
    // The description column holds 40 characters; the bank line is cut so.
    ASSERT_EQ(rows.size(), 2) << qPrintable(rows.join(QLatin1Char('\n')));
    EXPECT_TRUE(rows[0].startsWith(expense + it("|Call-out|80.00|0.00||2006|"))) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[1].contains(it("|0.00|80.00||2006|"))) << qPrintable(rows[1]);
    // The fixed text and a four-digit cheque number take 25 characters, which leaves 15 for the
    // company: "Dave Kereama Fl".
    EXPECT_TRUE(rows[1].contains(it(" for V : Dave Kereama Fl|"))) << "cut to 40: " << qPrintable(rows[1]);
}

TEST_F(InstantCheque, MissingFieldsAreListedInTheirOrderBeforeAnythingPrints)
{
    const int batches = count("PstdGLBatch");
    // A single answer is scripted, as the one message listing the gaps is the only prompt
    // expected; the bank pick must not be reached.
    ui::ScopedScriptedPrompter answers({it("ok")});
    ap::TfrmInstChk f(*dm);
    f.bbnOKClick();
    ASSERT_EQ(answers->records().size(), 1);
    EXPECT_EQ(answers->records()[0].number, 6009);
    // The expected text is built with the same message routines, so this checks which fields are
    // listed and in what order, not the wording.
    EXPECT_EQ(answers->records()[0].text, FormatZarnMessage(6009, {ledgers::MissingList({82, 162, 6, 29})}));
    EXPECT_EQ(count("PstdGLBatch"), batches);
    EXPECT_NE(f.result(), QDialog::Accepted);
}

TEST_F(InstantCheque, TheExpenseAccountIsTypedIntoTheAccountMaskAndShowsItsName)
{
    ap::TfrmInstChk f(*dm);
    // Focus changes need a shown, active window; without them the Tab below would not leave the
    // field.
    f.show();
    QApplication::setActiveWindow(&f);
    EXPECT_TRUE(f.edAcct2->placeholderText().isEmpty()) << "the mask is an input mask, not a hint";
    // The clerk types only the account's letters and digits; the mask puts the separators in.
    QString typed = expense;
    // An account such as 02-01-5000 is typed as 02015000, and the field must read with its hyphens
    // again afterwards.
    typed.remove(QRegularExpression(it("[^0-9A-Za-z]")));
    f.edAcct2->setFocus();
    QTest::keyClicks(f.edAcct2, typed);
    EXPECT_EQ(f.edAcct2->text(), expense);
    // Leaving the field is what brings up the account's name, so the label is checked after the
    // Tab.
    QTest::keyClick(f.edAcct2, Qt::Key_Tab);
    EXPECT_FALSE(f.edAcct2->hasFocus());
    EXPECT_EQ(f.lblAcct->text(), it("COS - Floor Coverings"));
    EXPECT_EQ(f.Entry().acct2, expense);
}

TEST_F(InstantCheque, TheFieldChecksRefuseWhatCannotBePaid)
{
    ap::TInstChkRules r(*dm);
    // Makes one vendor inactive, so that being known but inactive is told apart from being
    // unknown: 6564 against 6006.
    con().execute(it("UPDATE VEND SET InActive = TRUE WHERE ID = '  2009'"));
    // 0 stands for a check that raised nothing, which the last case in the table expects.
    const auto number = [](const std::function<void()> &call) {
        try {
            call();
        } catch (const EZarnException &e) {
            return e.number();
        }
        return 0;
    };
    QString id;
    const struct {
        const char *what;
        std::function<void()> call;
        int refused;
    } cases[] = {
        {"unknown vendor", [&] { r.CheckVendor(it("9999"), id); }, 6006},
        {"inactive vendor", [&] { r.CheckVendor(it("2009"), id); }, 6564},
        {"zero amount", [&] { r.CheckAmount(it("0")); }, 6198},
        {"negative amount", [&] { r.CheckAmount(it("-5")); }, 6198},
        {"no amount", [&] { r.CheckAmount(it("abc")); }, 6087},
        {"unknown account", [&] { r.CheckAccount(it("99-99-9999")); }, 6006},
        {"unknown period", [&] { r.CheckPeriod(it("0101")); }, 6006},
        {"bad date", [&] { r.CheckDate(it("31/31/2026"), it("2612")); }, 6023},
        {"a vendor typed short", [&] { r.CheckVendor(it("2004"), id); }, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(number(c.call), c.refused) << c.what;
    // The accepted vendor is the last case, so id still holds its result: "2004" typed short comes
    // back padded to the stored form.
    EXPECT_EQ(id, it("  2004"));
    const QString header = con().scalar(it("SELECT MIN(ACCT) FROM ACCT WHERE HEADER = TRUE")).toString();
    // MIN over no rows gives NULL and so an empty string; the header check is then skipped.
    if (!header.isEmpty()) {
        EXPECT_EQ(number([&] { r.CheckAccount(header); }), 6062);
    }
}

TEST_F(InstantCheque, AFailedWritingKeepsThePrintedChequeAndOKWritesItWithoutASecondPrint)
{
    const int checkNo = con().scalar(it("SELECT CHECKNO FROM BANKLIST WHERE BANKNO = '01'")).toInt();
    const int gl = count("GL"), batches = count("PstdGLBatch"), taxes = count("TaxSummary");
    // The same dialog object serves both attempts, since it is what remembers the printed cheque.
    auto f = form("2004", "Blinds", "112.50", "T");
    {
        test::ScopedPdfPrinter printer;
        // The third statement fails: the two before it must not stay.
        f->Rules().AfterStatement = [](int line) {
            if (line == 2)
                throw std::runtime_error("disk full");
        };
        // The run is answered as usual, but the last "ok" closes the error message instead of the
        // "posted" one.
        ui::ScopedScriptedPrompter answers({it("pick 01"), it("do bbnOK"), it("yes"), it("do bbnPrint"), it("ok")});
        f->bbnOKClick();
        ASSERT_FALSE(answers->records().isEmpty());
        EXPECT_TRUE(answers->records().last().text.startsWith(it("Error Posting Instant Cheque")))
            << qPrintable(answers->records().last().text);
        EXPECT_TRUE(answers->records().last().text.contains(it("disk full")));
    }
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(count("GL"), gl);
    EXPECT_EQ(count("PstdGLBatch"), batches);
    EXPECT_EQ(count("TaxSummary"), taxes);
    // Must hold before the next line dereferences it.
    ASSERT_TRUE(f->Printed());
    EXPECT_EQ(f->Printed()->chequeNumber.toInt(), checkNo);
    EXPECT_TRUE(f->lblPrinted->isVisibleTo(f.get()));
    // The cheque is already on paper, so its amount may no longer be changed in the dialog.
    EXPECT_TRUE(f->edAmount->isReadOnly());
    // The number counts as used although nothing was posted, because the cheque carrying it has
    // been printed.
    EXPECT_EQ(con().scalar(it("SELECT CHECKNO FROM BANKLIST WHERE BANKNO = '01'")).toInt(), checkNo + 1);

    // Without this the second attempt would fail at the same statement.
    f->Rules().AfterStatement = nullptr;
    // Only the "posted" box: no bank pick, no number, no print.
    ui::ScopedScriptedPrompter again({it("ok")});
    f->bbnOKClick();
    ASSERT_EQ(again->records().size(), 1);
    EXPECT_EQ(again->records()[0].number, 5092);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    const QStringList rows = glRows();
    ASSERT_EQ(rows.size(), 3);
    // The batch written later carries the number of the cheque printed before, and the bank's next
    // number has not moved a second time.
    EXPECT_TRUE(rows[2].contains(it("## Cheque # %1 for V").arg(checkNo))) << qPrintable(rows[2]);
    EXPECT_EQ(con().scalar(it("SELECT CHECKNO FROM BANKLIST WHERE BANKNO = '01'")).toInt(), checkNo + 1);
}

TEST_F(InstantCheque, CancellingTheBankPickClosesTheDialogWritingNothing)
{
    const int gl = count("GL");
    // The bank pick is the first prompt of the run, so cancelling there comes before the print
    // question.
    ui::ScopedScriptedPrompter answers({it("cancel")});
    auto f = form("2004", "Blinds", "50", "S");
    f->bbnOKClick();
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_EQ(count("GL"), gl);
}


TEST_F(InstantCheque, WithSeveralEntitiesTheTaxAndBankLinesTakeTheExpenseAccountsEntity)
{
    con().execute(it("UPDATE Sys SET MULTIACCT = TRUE"));
    // The expense account sits in entity 02, which the other lines must then follow.
    con().execute(it("INSERT INTO ACCT (ACCT, \"DESC\", HEADER) VALUES ('02-01-5000', 'COS - Branch two', FALSE)"));
    ap::TInstChkRules r(*dm);
    // The entry is filled by hand, past the dialog's checks, so the vendor is given in its padded
    // form.
    ap::TInstantEntry e;
    e.vendor = it("  2004");
    e.desc = it("Branch blinds");
    e.amount = db::Money(115);
    e.acct2 = it("02-01-5000");
    e.taxCode = it("S");
    ap::TInstantCheque cheque;
    cheque.cashAccount = cash;
    cheque.chequeNumber = it("1001");
    // The lines are checked as returned, without a print run. Code S splits 115 into 100 and 15.
    const std::vector<ap::TInstantGLLine> lines = r.GLLines(e, cheque);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].acct, it("02-01-5000"));
    EXPECT_EQ(lines[0].debit, db::Money(100));
    // The entity is the first segment: the tax and bank accounts take 02 from the expense account,
    // and the tax description names 02 as well.
    EXPECT_EQ(lines[1].acct, it("02-01-2210")) << "the GST-paid account " << qPrintable(taxAcct) << " in entity 02";
    EXPECT_EQ(lines[1].desc, it("GST for : 02 for : Branch blinds"));
    EXPECT_EQ(lines[1].debit, db::Money(15));
    EXPECT_EQ(lines[2].acct, it("02-01-1000")) << "the bank account " << qPrintable(cash) << " in entity 02";
    EXPECT_EQ(lines[2].credit, db::Money(115));
}

} // namespace
