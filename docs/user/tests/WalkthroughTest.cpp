// The user guide's walk-throughs, each run as its guide writes it: the
// script beside the guide (docs/user/walkthroughs/) drives the real program
// on a fresh copy of the demo shop, and the test reads back what the guide
// says the user will see: a stored row, a printed page, a message. The
// pictures the scripts take (`shot`) land in ZARN_SHOT_DIR when it is set
// (scripts/guide-screenshots), else in the test's own folder, and each must
// be made.

#include "zarn/db/Query.h"
#include "zarn/launcher/LogOn.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace zarn;

namespace {

const QString kGuideDir = QStringLiteral(ZARN_GUIDE_DIR);

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class Walkthrough : public test::ModuleProgramTest {
protected:
    Walkthrough() : ModuleProgramTest(QStringLiteral("kvomain"), test::ShopDataset::Kind::Shop)
    {
        pdf_ = made.tempDir() + QStringLiteral("/printed.pdf");
    }

    // The walk-through's lines, each {name} replaced by its value.
    static QStringList script(const QString &name, const QMap<QString, QString> &values)
    {
        QString text = readText(kGuideDir + QStringLiteral("/walkthroughs/") + name + QStringLiteral(".script"));
        for (auto it = values.begin(); it != values.end(); ++it)
            text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
        return text.split(QLatin1Char('\n'));
    }

    // Runs the walk-through `name` in `program` (the launcher with no words,
    // a module program as the launcher starts it for the demo's
    // administrator), what it prints going to a PDF. It must end as its
    // script ends, and every picture it takes must be made.
    Run walk(const QString &program, const QString &name, const QMap<QString, QString> &values = {})
    {
        const QStringList lines = script(name, values);
        EXPECT_GT(lines.size(), 2) << qPrintable(name) << ": no script";
        const QString shots = qEnvironmentVariableIsSet("ZARN_SHOT_DIR") ? qEnvironmentVariable("ZARN_SHOT_DIR")
                                                                          : made.tempDir() + QStringLiteral("/shots");
        QStringList pictures;
        for (const QString &l : lines)
            if (l.startsWith(QLatin1String("shot ")))
                pictures << QDir(shots).filePath(l.mid(5).trimmed());
        for (const QString &p : std::as_const(pictures))
            QFile::remove(p);
        QFile::remove(pdf_);
        const bool launcher = program == QLatin1String("kvomain");
        if (launcher) {
            // The dataset listed as ./run lists it, so the launcher takes it
            // without asking.
            IniFile ini(config.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI"));
            ini.writeString(QStringLiteral("AVAILDATASETS_ADS"), QStringLiteral("COUNT"), QStringLiteral("1"));
            ini.writeString(QStringLiteral("AVAILDATASETS_ADS"), QStringLiteral("DS_1"), path);
            ini.writeString(QStringLiteral("AVAILDATASETS_ADS"), QStringLiteral("DSD_1"), QStringLiteral("Demo shop"));
        }
        qputenv("ZARN_PDF_PRINTER", pdf_.toUtf8());
        const bool ownShots = !qEnvironmentVariableIsSet("ZARN_SHOT_DIR");
        if (ownShots)
            qputenv("ZARN_SHOT_DIR", shots.toUtf8());
        Run r = runProgram(program, launcher ? QStringList() : QStringList{QStringLiteral("9"), QStringLiteral("ADMIN")},
                           launcher ? QString() : issueTicket(), lines);
        if (ownShots)
            qunsetenv("ZARN_SHOT_DIR");
        qunsetenv("ZARN_PDF_PRINTER");
        EXPECT_EQ(r.exitCode, 0) << qPrintable(name) << "\n" << qPrintable(said(r));
        for (const QString &p : std::as_const(pictures))
            EXPECT_TRUE(QFileInfo(p).size() > 0) << qPrintable(name) << ": no picture " << qPrintable(p);
        return r;
    }

    // Last year, the one before the current GL period's, as the demo's
    // ledger holds it: its two digits, its final period, and the movement
    // (credits less debits) of each sales, cost and expense account in it,
    // which its closing batch reverses, with their sum, the profit.
    struct LastYear {
        QString digits;
        QString finalPeriod;
        std::map<QString, double> movements;
        double profit = 0;
    };
    LastYear lastYear()
    {
        LastYear y;
        const int year = value(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString().left(2).toInt() - 1;
        y.digits = QStringLiteral("%1").arg(year, 2, 10, QLatin1Char('0'));
        y.finalPeriod = y.digits + QStringLiteral("12");
        db::Query q(con, QStringLiteral("SELECT G.ACCT, SUM(COALESCE(G.CREDIT, 0)) - SUM(COALESCE(G.DEBIT, 0)) AS MOVEMENT "
                                        "FROM GL G, ACCT A WHERE G.ACCT = A.ACCT AND A.\"TYPE\" IN ('EX', 'IN', 'CS') "
                                        "AND G.PERIOD BETWEEN :S AND :E GROUP BY G.ACCT"));
        q.setParam(QStringLiteral("S"), y.digits + QStringLiteral("01"));
        q.setParam(QStringLiteral("E"), y.finalPeriod);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const double movement = q[QStringLiteral("MOVEMENT")].asFloat();
            y.movements[q[QStringLiteral("ACCT")].asString()] = movement;
            y.profit += movement;
        }
        return y;
    }
    static QString amount(double a) { return QLocale(QLocale::English).toString(std::abs(a), 'f', 2); }

    static QString said(const Run &r) { return r.log.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.errors; }
    QVariant value(const QString &sql, const db::Params &params = {}) { return con->scalar(sql, params); }
    QString printed() const { return test::pdfText(pdf_); }

    QString pdf_;
};

} // namespace

namespace {

// Every walk-through: the guide that writes it, its script and the test
// that runs it. docs/dev/guide-tests.md lists the same.
struct GuideWalk {
    const char *guide;
    const char *script;
    const char *test;
};
const GuideWalk kWalks[] = {
    {"launcher", "launcher-log-on", "TheAdministratorLogsOnAndTheModuleButtonsAreOn"},
    {"launcher", "launcher-first-log-on", "ANewUserLogsOnWithHerOneTimePasswordAndChoosesHerOwn"},
    {"order-entry", "order-entry-quote-to-invoice", "AQuoteIsMadeAndTurnedIntoACompletedInvoice"},
    {"order-entry", "order-entry-post-invoices", "TheIntegrityReportFindsTheCompletedInvoicesSoundAndEveryOneIsPosted"},
    {"contact-management", "contact-management-add-a-customer", "ANewCustomerIsAddedWithItsAddress"},
    {"contact-management", "contact-management-lend-a-sample", "ASampleIsLentToACustomerAndLeavesTheStock"},
    {"scheduler", "scheduler-book-an-installer", "AnInstallerIsBookedForACustomer"},
    {"scheduler", "scheduler-give-contractors-time-off", "TheFirstContractorIsGivenSundaysOff"},
    {"inventory-purchasing", "inventory-purchasing-receive-a-stock-order", "AStockOrderIsReceivedAndTheStockOnHandRises"},
    {"inventory-purchasing", "inventory-purchasing-order-stock", "APurchaseOrderIsEnteredForASupplier"},
    {"accounts-payable", "accounts-payable-enter-and-post-an-invoice-batch", "AnInvoiceBatchIsEnteredJournalledAndPosted"},
    {"accounts-payable", "accounts-payable-pay-suppliers-by-cheque", "ASupplierIsPaidByChequeAndTheChequeRunPosted"},
    {"accounts-payable", "accounts-payable-write-an-instant-cheque", "AnInstantChequeIsPostedAndTheTrialBalanceShowsItOnTheBank"},
    {"accounts-payable", "accounts-payable-see-the-cheque-in-the-trial-balance",
     "AnInstantChequeIsPostedAndTheTrialBalanceShowsItOnTheBank"},
    {"accounts-receivable", "accounts-receivable-post-a-payment-batch", "TheCounterPaymentsArePosted"},
    {"accounts-receivable", "accounts-receivable-print-statements", "StatementsArePrintedForEveryCustomer"},
    {"accounts-receivable", "accounts-receivable-clear-small-balances", "TheBalancesThatCancelOutOnADocumentAreCleared"},
    {"general-ledger", "general-ledger-file-a-gst-return", "TheFreightIsPostedAndTheGSTReturnPrinted"},
    {"general-ledger", "general-ledger-close-the-year", "LastYearsClosingBatchIsMadeAndPrinted"},
    {"administration", "administration-add-a-user", "ANewUserIsAddedToAGroup"},
    {"administration", "administration-open-a-closed-period", "LastYearsFinalPeriodIsOpenedAgain"},
    {"general-ledger", "general-ledger-post-the-closing-batch", "TheClosingBatchIsPostedIntoLastYearsReopenedPeriod"},
    {"reports", "reports-print-a-report", "TheSurveyReportIsPrinted"},
    {"reports", "reports-print-the-schedule-report", "TheScheduleReportIsPrintedByContractor"},
};

const char *const kGuides[] = {"launcher",         "order-entry",     "contact-management", "scheduler",
                               "inventory-purchasing", "accounts-payable", "accounts-receivable", "general-ledger",
                               "administration",   "reports"};

// The on-hand figures of the Aspen rolls in a printed item listing, by item.
QMap<QString, double> aspenRollsListed(const QString &listing)
{
    QMap<QString, double> rolls;
    static const QRegularExpression line(
        QStringLiteral("^\\s*(\\S+) Aspen Wool Loop 3\\.66m Oatmeal\\s+Yes\\s+78\\.50\\s+(?:\\d\\d/\\d\\d/\\d{4}\\s+)?(-?[\\d,]+\\.\\d\\d)\\s"));
    for (const QString &l : listing.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch() && m.captured(1) != QLatin1String("ASPEN-OAT"))
            rolls.insert(m.captured(1), m.captured(2).remove(QLatin1Char(',')).toDouble());
    }
    return rolls;
}

} // namespace

// The launcher's guide: ADMIN with the demo's password; the buttons of the
// programs there are on, those of the modules not built stay off.
TEST_F(Walkthrough, TheAdministratorLogsOnAndTheModuleButtonsAreOn)
{
    const Run r = walk(QStringLiteral("kvomain"), QStringLiteral("launcher-log-on"),
                       {{QStringLiteral("password"), test::ShopDataset::adminPassword()}});
    // The log-on asked its two questions and refused nothing.
    QStringList asked;
    for (const QString &l : r.log)
        asked << l.section(QLatin1Char('\t'), 0, 1);
    const QString question = QStringLiteral("input\t%1");
    EXPECT_EQ(asked, (QStringList{question.arg(launcher::kUserNameQuestion), question.arg(launcher::kPasswordQuestion)}))
        << qPrintable(said(r));
}

// Administration adds KIM; at the launcher she logs on with the one-time
// password it showed, is asked for her own, and her group's buttons only
// are on. Then her own password logs her on and the one-time one no more.
TEST_F(Walkthrough, ANewUserLogsOnWithHerOneTimePasswordAndChoosesHerOwn)
{
    const Run added = walk(QStringLiteral("kvoad"), QStringLiteral("administration-add-a-user"));
    ASSERT_FALSE(added.log.isEmpty());
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("^info\t8062\tThe password has been reset to (\\S+)\\.$")).match(added.log.first());
    ASSERT_TRUE(shown.hasMatch()) << qPrintable(said(added));
    const QString oneTime = value(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'KIM'")).toString();
    const Run first = walk(QStringLiteral("kvomain"), QStringLiteral("launcher-first-log-on"),
                           {{QStringLiteral("password"), shown.captured(1)}});
    QStringList asked;
    for (const QString &l : first.log)
        asked << l.section(QLatin1Char('\t'), 0, 1);
    EXPECT_TRUE(asked.contains(QStringLiteral("info\t16007"))) << qPrintable(said(first));
    EXPECT_FALSE(value(QStringLiteral("SELECT MustChange FROM NAMES WHERE USERNAME = 'KIM'")).toBool());
    EXPECT_NE(value(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'KIM'")).toString(), oneTime)
        << "her own password stands in place of the one-time one";
}

// Order Entry's guide: the quote for 1006 with its one line, then the
// invoice made from it, completed, carrying the quote's line and total.
TEST_F(Walkthrough, AQuoteIsMadeAndTurnedIntoACompletedInvoice)
{
    // The numbers the guide names are the fresh demo's next ones.
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = '    9002'")).toInt(), 0);
    const Run r = walk(QStringLiteral("kvooe"), QStringLiteral("order-entry-quote-to-invoice"));
    const QVariantList quote = con->row(QStringLiteral("SELECT ID, SALESMAN, JOBNO, SUBTOTAL FROM OE WHERE NUMBER = '    9002' AND TYPE = 'Q'"));
    ASSERT_EQ(quote.size(), 4) << qPrintable(said(r));
    EXPECT_EQ(quote[0].toString().trimmed(), QStringLiteral("1006"));
    EXPECT_EQ(quote[1].toString().trimmed(), QStringLiteral("Hemi Walker"));
    EXPECT_EQ(quote[2].toString().trimmed(), QStringLiteral("1003"));
    const QVariantList invoice = con->row(QStringLiteral("SELECT ID, COMPLETE, SUBTOTAL FROM OE WHERE NUMBER = '    9002' AND TYPE = 'I'"));
    ASSERT_EQ(invoice.size(), 3) << qPrintable(said(r));
    EXPECT_EQ(invoice[0].toString().trimmed(), QStringLiteral("1006"));
    EXPECT_TRUE(invoice[1].toBool());
    EXPECT_GT(invoice[2].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(invoice[2].toDouble(), quote[3].toDouble());
    const QVariantList line = con->row(QStringLiteral("SELECT ITEM, QTYSHIP FROM OEDet WHERE NUMBER = '    9002' AND TYPE = 'I'"));
    ASSERT_EQ(line.size(), 2);
    EXPECT_EQ(line[0].toString().trimmed(), QStringLiteral("GRIPPER-LM"));
    EXPECT_DOUBLE_EQ(line[1].toDouble(), 12.0);
}

// Order Entry's guide: the integrity report finds the demo's completed
// invoices sound and corrects nothing, then Posting > All posts every
// completed invoice and credit; 9001's receivables row carries its total and
// the posting's ledger batch balances.
TEST_F(Walkthrough, TheIntegrityReportFindsTheCompletedInvoicesSoundAndEveryOneIsPosted)
{
    const QString waiting = QStringLiteral("SELECT COUNT(*) FROM OE WHERE TYPE IN ('I', 'C') AND COMPLETE = TRUE AND POSTED = FALSE");
    ASSERT_GT(value(waiting).toInt(), 1);
    const double before = value(QStringLiteral("SELECT SUBTOTAL + FEDTAX FROM OE WHERE NUMBER = '    9001' AND TYPE = 'I'")).toDouble();
    const Run r = walk(QStringLiteral("kvooe"), QStringLiteral("order-entry-post-invoices"));
    ASSERT_FALSE(r.log.isEmpty());
    EXPECT_EQ(r.log.constLast(), QStringLiteral("info\t5092\tOrder Entry posting completed.")) << qPrintable(said(r));
    EXPECT_EQ(value(waiting).toInt(), 0);
    const double total = value(QStringLiteral("SELECT SUBTOTAL + FEDTAX FROM OE WHERE NUMBER = '    9001' AND TYPE = 'I'")).toDouble();
    EXPECT_NEAR(total, before, 0.0001) << "nothing to correct";
    EXPECT_NEAR(total, 506.00, 0.0001);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT AMT FROM AR WHERE INVNO = '    9001' AND OEDT = 'I' AND ID = '  1008'")).toDouble(),
                     total);
    const QString batch = value(QStringLiteral("SELECT MAX(BATCH) FROM GL WHERE SOURCE = 'OE'")).toString();
    EXPECT_NEAR(value(QStringLiteral("SELECT SUM(COALESCE(DEBIT, 0)) - SUM(COALESCE(CREDIT, 0)) FROM GL WHERE BATCH = :B"),
                      {{QStringLiteral("B"), batch}})
                    .toDouble(),
                0.0, 0.001);
    EXPECT_GT(value(QStringLiteral("SELECT SUM(COALESCE(DEBIT, 0)) FROM GL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).toDouble(),
              total);
}

// Contact Management's guide: the new customer with its address, and the
// balance row a customer needs.
TEST_F(Walkthrough, ANewCustomerIsAddedWithItsAddress)
{
    const Run r = walk(QStringLiteral("kvocm"), QStringLiteral("contact-management-add-a-customer"));
    const QVariantList cust = con->row(QStringLiteral("SELECT ID, ADDR1, CITY, ZIPCODE, PHONE FROM CUST WHERE COMPANY = 'Harbour Flooring'"));
    ASSERT_EQ(cust.size(), 5) << qPrintable(said(r));
    EXPECT_EQ(cust[1].toString(), QStringLiteral("12 Wharf Road"));
    EXPECT_EQ(cust[2].toString(), QStringLiteral("Devonport"));
    EXPECT_EQ(cust[3].toString(), QStringLiteral("0624"));
    EXPECT_EQ(cust[4].toString(), QStringLiteral("09 445 1200"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CustBal WHERE CUSTID = :I"), {{QStringLiteral("I"), cust[0]}}).toInt(), 1);
}

// Contact Management's guide: the sample lent to Waitemata (1007) in the
// salesperson's name, one unit of the laminate out of stock.
TEST_F(Walkthrough, ASampleIsLentToACustomerAndLeavesTheStock)
{
    const QString out = QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  1007' AND TRIM(ITEM) = 'LAM-OAK8' "
                                       "AND DateReturn IS NULL AND Salesman = 'Hemi Walker'");
    const int before = value(out).toInt();
    const double stock = value(QStringLiteral("SELECT ONHAND FROM ITEM WHERE TRIM(ITEM) = 'LAM-OAK8'")).toDouble();
    const Run r = walk(QStringLiteral("kvocm"), QStringLiteral("contact-management-lend-a-sample"));
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(said(r));
    EXPECT_EQ(value(out).toInt(), before + 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ONHAND FROM ITEM WHERE TRIM(ITEM) = 'LAM-OAK8'")).toDouble(), stock - 1);
}

// The Scheduler's guide: Dave Kereama (2006) booked for 1002 on the
// Wednesday two weeks on, at the day's first time.
TEST_F(Walkthrough, AnInstallerIsBookedForACustomer)
{
    QDate wednesday = QDate::currentDate().addDays(14);
    wednesday = wednesday.addDays(-(wednesday.dayOfWeek() % 7) + 3);
    const int before = value(QStringLiteral("SELECT COUNT(*) FROM Booking")).toInt();
    const Run r = walk(QStringLiteral("kvosd"), QStringLiteral("scheduler-book-an-installer"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Booking")).toInt(), before + 1) << qPrintable(said(r));
    const QVariantList booking = con->row(QStringLiteral("SELECT CUSTID, BEGDATE, STARTTIME FROM Booking WHERE VENDID = '  2006' "
                                                         "ORDER BY zrecno DESC"));
    ASSERT_EQ(booking.size(), 3);
    EXPECT_EQ(booking[0].toString(), QStringLiteral("  1002"));
    EXPECT_EQ(booking[1].toDate(), wednesday);
    EXPECT_EQ(booking[2].toInt(), value(QStringLiteral("SELECT SDSTIME FROM Sys")).toInt());
}

// The Scheduler's guide: Dave Kereama (2006, the first contractor) off on
// Sundays from today to the Sunday a week on, by the dialog's defaults.
TEST_F(Walkthrough, TheFirstContractorIsGivenSundaysOff)
{
    const Run r = walk(QStringLiteral("kvosd"), QStringLiteral("scheduler-give-contractors-time-off"));
    const QVariantList row = con->row(QStringLiteral("SELECT VENDID, BEGDATE, ENDDATE, RECURRING FROM Vdowntm WHERE DESCRIPT = 'Family days'"));
    ASSERT_EQ(row.size(), 4) << qPrintable(said(r));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(row[0].toString(), QStringLiteral("  2006"));
    EXPECT_EQ(row[1].toDate(), today);
    EXPECT_EQ(row[2].toDate(), today.addDays(-(today.dayOfWeek() % 7)).addDays(7)) << "the Sunday a week on";
    EXPECT_EQ(quint32(row[3].toDouble()), (3u << 22) | (1u << 4) | (1u << 10)) << "weekly on Sunday";
}

// Inventory/Purchasing's guide: order 5001 received as one roll of 30; the
// item listing printed after it shows the new roll, so the Aspen rolls on
// hand rise by the 30 received, as the item file has them; the order is
// closed and its 2,355.00 debited to stock in the period's receipt batch.
TEST_F(Walkthrough, AStockOrderIsReceivedAndTheStockOnHandRises)
{
    const QString rollsOnHand = QStringLiteral("SELECT SUM(ONHAND) FROM ITEM WHERE PARENTITEM = '      ASPEN-OAT' AND TYPE = 1");
    const double before = value(rollsOnHand).toDouble();
    const Run r = walk(QStringLiteral("kvoip"), QStringLiteral("inventory-purchasing-receive-a-stock-order"));
    const double after = value(rollsOnHand).toDouble();
    EXPECT_NEAR(after, before + 30, 0.001) << qPrintable(said(r));
    const QMap<QString, double> listed = aspenRollsListed(printed());
    double shown = 0;
    for (double q : listed)
        shown += q;
    EXPECT_NEAR(shown, after, 0.001) << qPrintable(printed());
    const QString roll = value(QStringLiteral("SELECT TRIM(ITEM) FROM ITEM WHERE PARENTITEM = '      ASPEN-OAT' AND PONUMBER = '      5001'")).toString();
    EXPECT_EQ(roll, QStringLiteral("R2")) << "the roll the guide names";
    EXPECT_DOUBLE_EQ(listed.value(roll), 30.0) << qPrintable(printed());
    EXPECT_TRUE(value(QStringLiteral("SELECT CLOSED FROM IP WHERE NUMBER = '      5001'")).toBool());
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(DEBIT) FROM GL WHERE SOURCE = 'IP' AND ACCT = "
                                          "(SELECT INVACCT FROM ITEM WHERE ITEM = '      ASPEN-OAT')")).toDouble(),
                     2355.0);
}

// Inventory/Purchasing's guide: the new order for 2001 with its line of 30
// of Aspen at the supplier's 78.50, waiting unposted.
TEST_F(Walkthrough, APurchaseOrderIsEnteredForASupplier)
{
    const Run r = walk(QStringLiteral("kvoip"), QStringLiteral("inventory-purchasing-order-stock"));
    // The order's number is the fresh demo's next one, the number the guide names.
    const QVariantList line = con->row(QStringLiteral("SELECT h.ID, d.ITEM, d.QTY, d.COST, h.POSTED FROM IPDet d INNER JOIN IP h ON h.NUMBER = d.NUMBER "
                                                      "WHERE h.NUMBER = '      8934'"));
    ASSERT_EQ(line.size(), 5) << qPrintable(said(r));
    EXPECT_EQ(line[0].toString(), QStringLiteral("  2001"));
    EXPECT_EQ(line[1].toString().trimmed(), QStringLiteral("ASPEN-OAT"));
    EXPECT_DOUBLE_EQ(line[2].toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(line[3].toDouble(), 78.50);
    EXPECT_FALSE(line[4].toBool()) << "waiting unposted";
}

// Accounts Payable's guide: batch 38 with its one invoice, its journal
// printed, then posted: the invoice stands on the supplier and the ledger's
// batch balances at its total.
TEST_F(Walkthrough, AnInvoiceBatchIsEnteredJournalledAndPosted)
{
    ASSERT_EQ(value(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toInt(), 38) << "the batch the guide names";
    const Run r = walk(QStringLiteral("kvoap"), QStringLiteral("accounts-payable-enter-and-post-an-invoice-batch"));
    EXPECT_TRUE(r.log.contains(QStringLiteral("info\t5092\tAccounts Payable posting completed."))) << qPrintable(said(r));
    const QString journal = printed();
    for (const char *shown : {"A/P Invoice Batch Verification Report", "NI-1125", "Underlay, new stock", "1,125.00"})
        EXPECT_TRUE(journal.contains(QLatin1String(shown))) << shown << "\n" << qPrintable(journal);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT BAL FROM AP WHERE INVNO = 'NI-1125' AND ID = '  2001' AND \"TYPE\" = 'IN'")).toDouble(),
                     1125.0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(CREDIT) FROM GL WHERE BATCH = '      38'")).toDouble(), 1125.0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(DEBIT) FROM GL WHERE BATCH = '      38'")).toDouble(), 1125.0);
}

// Accounts Payable's guide: supplier 2004's two invoices paid by cheque 1001
// on bank 01, the prepared-cheques journal printed and the run posted: the
// invoices are paid and the bank's cash account is credited the cheque.
TEST_F(Walkthrough, ASupplierIsPaidByChequeAndTheChequeRunPosted)
{
    ASSERT_EQ(value(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toInt(), 38) << "the batch the guide names";
    const Run r = walk(QStringLiteral("kvoap"), QStringLiteral("accounts-payable-pay-suppliers-by-cheque"));
    EXPECT_TRUE(printed().contains(QStringLiteral("Cheque Journal (Prepared Cheques)"))) << qPrintable(printed());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ChecksHist WHERE \"CHECK\" = '  1001'")).toInt(), 1) << qPrintable(said(r));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(BAL) FROM AP WHERE ID = '  2004' AND \"TYPE\" = 'IN'")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(COALESCE(CREDIT, 0)) - SUM(COALESCE(DEBIT, 0)) FROM GL WHERE BATCH = '      38' "
                                          "AND ACCT = (SELECT CSHACCT FROM BANKLIST WHERE BANKNO = '01')")).toDouble(),
                     632.50);
}

// Accounts Payable's guide: an instant cheque of 115.00 with GST to
// supplier 2004, printed on bank 01 and posted in batch 38: the cost of
// floor coverings takes 100.00, GST paid 15.00 and the bank's cash account
// is credited 115.00. Then the General Ledger's trial balance shows the
// bank account's movement of the reporting periods as the ledger holds it.
TEST_F(Walkthrough, AnInstantChequeIsPostedAndTheTrialBalanceShowsItOnTheBank)
{
    ASSERT_EQ(value(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toInt(), 38) << "the batch the guide names";
    const QString bank = value(QStringLiteral("SELECT CSHACCT FROM BANKLIST WHERE BANKNO = '01'")).toString();
    const Run r = walk(QStringLiteral("kvoap"), QStringLiteral("accounts-payable-write-an-instant-cheque"));
    EXPECT_TRUE(r.log.contains(QStringLiteral("info\t5092\tCheque Batch posting completed."))) << qPrintable(said(r));
    // The cheque 1001 and its remittance.
    const QString cheque = printed();
    for (const char *shown : {"1001", "One Hundred Fifteen Dollars", "$115.00", "Aotea Blinds & Awnings Ltd", "Blinds, urgent"})
        EXPECT_TRUE(cheque.contains(QLatin1String(shown))) << shown << "\n" << qPrintable(cheque);
    const auto posted = [this](const QString &account) {
        return value(QStringLiteral("SELECT SUM(COALESCE(DEBIT, 0)) - SUM(COALESCE(CREDIT, 0)) FROM GL WHERE BATCH = '      38' "
                                    "AND ACCT = :A"),
                     {{QStringLiteral("A"), account}})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(posted(QStringLiteral("01-01-5000")), 100.0);
    EXPECT_DOUBLE_EQ(posted(value(QStringLiteral("SELECT FEDTXACCTI FROM Sys")).toString()), 15.0);
    EXPECT_DOUBLE_EQ(posted(bank), -115.0);

    walk(QStringLiteral("kvogl"), QStringLiteral("accounts-payable-see-the-cheque-in-the-trial-balance"));
    const QString trial = printed();
    const QRegularExpressionMatch line =
        QRegularExpression(QRegularExpression::escape(bank) +
                           QStringLiteral("\\s+Bank - Cheque Account\\s+([\\d,]+\\.\\d\\d)\\s+([\\d,]+\\.\\d\\d)\\s"))
            .match(trial);
    ASSERT_TRUE(line.hasMatch()) << qPrintable(trial);
    const auto amount = [&](int i) { return line.captured(i).remove(QLatin1Char(',')).toDouble(); };
    // The reporting periods' debits less credits on the bank, the cheque's
    // credit among them, as the GL rows hold them.
    const double ledger = value(QStringLiteral("SELECT SUM(COALESCE(G.DEBIT, 0)) - SUM(COALESCE(G.CREDIT, 0)) FROM GL G, Sys S "
                                               "WHERE G.ACCT = :A AND G.PERIOD BETWEEN S.RPTPDSTART AND S.RPTPDEND"),
                                {{QStringLiteral("A"), bank}})
                              .toDouble();
    EXPECT_NEAR(amount(1) - amount(2), ledger, 0.005) << qPrintable(trial);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GL G, Sys S WHERE G.BATCH = '      38' AND G.ACCT = :A "
                                   "AND G.PERIOD BETWEEN S.RPTPDSTART AND S.RPTPDEND"),
                    {{QStringLiteral("A"), bank}})
                  .toInt(),
              1)
        << "the cheque's credit is in the periods the trial balance shows";
}

// Accounts Receivable's guide: the counter payments of batch 3 posted; the
// batch leaves, the bank's cash account takes its 290.00 and the
// receivables fall by 300.00, the 10.00 of prompt-payment discount with it.
TEST_F(Walkthrough, TheCounterPaymentsArePosted)
{
    const Run r = walk(QStringLiteral("kvoar"), QStringLiteral("accounts-receivable-post-a-payment-batch"));
    EXPECT_TRUE(r.log.contains(QStringLiteral("info\t5092\tAR Payment Batch posting completed."))) << qPrintable(said(r));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = '       3'")).toInt(), 0);
    const auto posted = [this](const char *column, const char *account) {
        return value(QStringLiteral("SELECT SUM(COALESCE(%1, 0)) FROM GL WHERE BATCH = '       3' AND ACCT = %2")
                         .arg(QLatin1String(column), QLatin1String(account)))
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(posted("DEBIT", "(SELECT CSHACCT FROM BANKLIST WHERE BANKNO = '01')"), 290.0);
    EXPECT_DOUBLE_EQ(posted("CREDIT", "(SELECT ARACCT FROM Sys)"), 300.0);
}

// Accounts Receivable's guide: a statement per customer, Harbourside's
// showing what it owes as its receivables do.
TEST_F(Walkthrough, StatementsArePrintedForEveryCustomer)
{
    walk(QStringLiteral("kvoar"), QStringLiteral("accounts-receivable-print-statements"));
    const QString text = printed();
    const qsizetype at = text.indexOf(QStringLiteral("Harbourside Apartments Body Corp"));
    ASSERT_GE(at, 0) << qPrintable(text.left(2000));
    const QString page = text.mid(at, text.indexOf(QStringLiteral("Page "), at) - at);
    // What it owes as its receivables have it: the charges less the
    // payments and credits still open.
    const double owed = value(QStringLiteral("SELECT SUM(CASE WHEN \"TYPE\" IN ('PA', 'UN', 'CR') THEN -BAL ELSE BAL END) "
                                             "FROM AR WHERE ID = '  1005'")).toDouble();
    EXPECT_TRUE(page.contains(QStringLiteral("Balance Due"))) << qPrintable(page);
    EXPECT_TRUE(page.contains(QString::number(owed, 'f', 2))) << owed << "\n" << qPrintable(page);
    EXPECT_TRUE(page.contains(QStringLiteral("AH5002"))) << qPrintable(page);
}

// Accounts Receivable's guide: "Zero AR Balances", all stages: the demo's
// fitting surcharge and its reversal on AR1022 are cleared, each by a row
// of its own; the receivables owe what they owed.
TEST_F(Walkthrough, TheBalancesThatCancelOutOnADocumentAreCleared)
{
    const QString owed = QStringLiteral("SELECT SUM(CASE WHEN \"TYPE\" IN ('PA', 'UN', 'CR') THEN -BAL ELSE BAL END) FROM AR");
    const double before = value(owed).toDouble();
    const QString aged = QStringLiteral("SELECT SUM(BALANCE) FROM CustBal");
    const double agedBefore = value(aged).toDouble();
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE INVNO = '  AR1022' AND \"TYPE\" = 'DR' AND BAL <> 0")).toInt(), 2);
    const Run r = walk(QStringLiteral("kvoar"), QStringLiteral("accounts-receivable-clear-small-balances"));
    EXPECT_TRUE(r.log.contains(QStringLiteral("info\t10004\t1 documents cleared."))) << qPrintable(said(r));
    // AR1022's surcharge and its reversal: both at nothing, each by an
    // adjusting row of its own that is settled itself.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AR WHERE INVNO = '  AR1022' AND BAL <> 0")).toInt(), 0);
    const QString adjusting = QStringLiteral("SELECT COUNT(*) FROM AR WHERE INVNO = '  AR1022' AND \"TYPE\" = 'CR' AND BAL = 0 "
                                             "AND \"DESC\" = 'AR Balance Removed.' AND AMT = %1");
    EXPECT_EQ(value(adjusting.arg(50)).toInt(), 1);
    EXPECT_EQ(value(adjusting.arg(-50)).toInt(), 1);
    // Nothing owed has changed, on the customer's aged balances either.
    EXPECT_DOUBLE_EQ(value(owed).toDouble(), before);
    EXPECT_DOUBLE_EQ(value(aged).toDouble(), agedBefore);
    // The cent short on AR1023 and the cent over on a payment without a
    // document number are on two documents: nothing matches them, they stay.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT BAL FROM AR WHERE INVNO = '  AR1023' AND \"TYPE\" = 'IN'")).toDouble(), 0.01);
}

// The General Ledger's guide: the freight batch posted, then the GST return
// whose box 12 is the period's movement on the GST-paid account, less than
// the GST the month's sales collected.
TEST_F(Walkthrough, TheFreightIsPostedAndTheGSTReturnPrinted)
{
    const Run r = walk(QStringLiteral("kvogl"), QStringLiteral("general-ledger-file-a-gst-return"));
    EXPECT_TRUE(r.log.contains(QStringLiteral("info\t5092\tGeneral Ledger posting completed."))) << qPrintable(said(r));
    const double paid = value(QStringLiteral("SELECT COALESCE(SUM(G.DEBIT), 0) - COALESCE(SUM(G.CREDIT), 0) FROM GL G, Sys S "
                                             "WHERE G.ACCT = S.FEDTXACCTI AND G.PERIOD = S.GLPERIOD")).toDouble();
    const QString ret = printed();
    for (const QString &shown : {QStringLiteral("GST Return"), QStringLiteral("Box 12"), QString::number(paid, 'f', 2),
                                 QStringLiteral("GST to pay")})
        EXPECT_TRUE(ret.contains(shown)) << qPrintable(shown) << "\n" << qPrintable(ret);
}

// The General Ledger's guide: last year's closing batch made, waiting, its
// journal printed in last year's final period: each sales and cost account
// reversed by its movement in the ledger and the profit to retained
// earnings, balanced.
TEST_F(Walkthrough, LastYearsClosingBatchIsMadeAndPrinted)
{
    ASSERT_EQ(value(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toInt(), 38) << "the batch the guide names";
    const LastYear year = lastYear();
    ASSERT_TRUE(year.movements.count(QStringLiteral("01-01-4000"))) << "the demo's floor sales of last year";
    ASSERT_NE(year.profit, 0.0);
    const Run r = walk(QStringLiteral("kvogl"), QStringLiteral("general-ledger-close-the-year"));
    EXPECT_TRUE(r.log.contains(QStringLiteral("info\t13041\tClosing batch 38 has been created."))) << qPrintable(said(r));
    const QString journal = printed();
    for (const QString &shown : {QStringLiteral("General Journal"), QStringLiteral("Batch # : 38"),
                                 QStringLiteral("Period : ") + year.finalPeriod})
        EXPECT_TRUE(journal.contains(shown)) << qPrintable(shown) << "\n" << qPrintable(journal);
    const QString reAcct = value(QStringLiteral("SELECT REACCT FROM Sys")).toString();
    std::map<QString, double> lines = year.movements;
    lines[reAcct] = -year.profit;
    for (const auto &[account, movement] : lines) {
        // The account's closing line: its number, then its reversing amount.
        const QRegularExpression line(QRegularExpression::escape(account) + QStringLiteral("\\s.*\\s") +
                                      QRegularExpression::escape(amount(movement)) + QStringLiteral("\\s"));
        EXPECT_TRUE(line.match(journal).hasMatch()) << qPrintable(account) << " " << qPrintable(amount(movement)) << "\n"
                                                    << qPrintable(journal);
    }
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(DEBIT) - SUM(CREDIT) FROM BatchDet WHERE BATCH = '      38'")).toDouble(), 0.0);
}

// Administration's guide: last year's final period, closed on the demo, is
// open again.
TEST_F(Walkthrough, LastYearsFinalPeriodIsOpenedAgain)
{
    const LastYear year = lastYear();
    const QString closed = QStringLiteral("SELECT CLOSED FROM PERIODS WHERE PERIOD = '%1'").arg(year.finalPeriod);
    ASSERT_EQ(value(closed).toString(), QStringLiteral("Y"));
    const Run r = walk(QStringLiteral("kvoad"), QStringLiteral("administration-open-a-closed-period"),
                       {{QStringLiteral("year"), year.digits}});
    EXPECT_TRUE(r.log.isEmpty()) << qPrintable(said(r));
    EXPECT_NE(value(closed).toString(), QStringLiteral("Y"));
}

// The General Ledger's guide, the year end whole: the period opened in
// Administration, the closing batch made, then posted: the ledger holds in
// last year's final period each sales and cost account's movement of the
// year reversed, and the profit in retained earnings.
TEST_F(Walkthrough, TheClosingBatchIsPostedIntoLastYearsReopenedPeriod)
{
    const LastYear year = lastYear();
    ASSERT_FALSE(year.movements.empty());
    walk(QStringLiteral("kvoad"), QStringLiteral("administration-open-a-closed-period"), {{QStringLiteral("year"), year.digits}});
    walk(QStringLiteral("kvogl"), QStringLiteral("general-ledger-close-the-year"));
    const Run r = walk(QStringLiteral("kvogl"), QStringLiteral("general-ledger-post-the-closing-batch"));
    EXPECT_TRUE(r.log.contains(QStringLiteral("info\t5092\tGeneral Ledger posting completed."))) << qPrintable(said(r));
    // Debits less credits of the batch on an account, in the final period.
    const auto posted = [&](const QString &account) {
        return value(QStringLiteral("SELECT SUM(COALESCE(DEBIT, 0)) - SUM(COALESCE(CREDIT, 0)) FROM GL WHERE BATCH = '      38' "
                                    "AND PERIOD = :P AND ACCT = :A"),
                     {{QStringLiteral("P"), year.finalPeriod}, {QStringLiteral("A"), account}})
            .toDouble();
    };
    for (const auto &[account, movement] : year.movements)
        EXPECT_NEAR(posted(account), movement, 0.005) << qPrintable(account);
    EXPECT_NEAR(posted(value(QStringLiteral("SELECT REACCT FROM Sys")).toString()), -year.profit, 0.005)
        << "the profit to retained earnings";
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GL WHERE BATCH = '      38' AND PERIOD <> :P"),
                    {{QStringLiteral("P"), year.finalPeriod}})
                  .toInt(),
              0);
}

// Administration's guide: KIM at level 3 under her name, in "Sales
// Counter", her one-time password shown once and never stored as typed.
TEST_F(Walkthrough, ANewUserIsAddedToAGroup)
{
    const Run r = walk(QStringLiteral("kvoad"), QStringLiteral("administration-add-a-user"));
    ASSERT_EQ(r.log.size(), 1) << qPrintable(said(r));
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("info\t8062\tThe password has been reset to "))) << qPrintable(said(r));
    const QVariantList kim = con->row(QStringLiteral("SELECT ACLEVEL, DISPLAYNM, MustChange FROM NAMES WHERE USERNAME = 'KIM'"));
    ASSERT_EQ(kim.size(), 3);
    EXPECT_EQ(kim[0].toString(), QStringLiteral("3"));
    EXPECT_EQ(kim[1].toString(), QStringLiteral("Kim Tane"));
    EXPECT_TRUE(kim[2].toBool());
    EXPECT_EQ(value(QStringLiteral("SELECT G.DESCRIPT FROM LEVELS V JOIN UGROUPS G ON G.ID = V.\"GROUP\" WHERE V.USERNAME = 'KIM'")).toString(),
              QStringLiteral("Sales Counter"));
}

// The Reports guide: the survey report of this month's jobs, by contractor.
TEST_F(Walkthrough, TheSurveyReportIsPrinted)
{
    walk(QStringLiteral("kvorp"), QStringLiteral("reports-print-a-report"));
    const QString text = printed();
    for (const char *shown : {"Survey Report", "Contractor : Dave Kereama Flooring Installs", "Priya Raman"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << qPrintable(text);
}

// The Reports guide: the schedule report of today's and tomorrow's
// bookings, a contractor to a page, with the work to do.
TEST_F(Walkthrough, TheScheduleReportIsPrintedByContractor)
{
    walk(QStringLiteral("kvorp"), QStringLiteral("reports-print-the-schedule-report"));
    const QString text = printed();
    for (const char *shown : {"Schedule Report", "Contractor : Any Available Layer (Carpet Layer)", "Raman Priya",
                              "Lay the bedroom carpet"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << qPrintable(text);
}

// The guides and their tests hold together: each guide of the index
// exists and links the scripts of its walk-throughs; every script is in the
// table and run by the test the table names, which the tests page names
// beside it; and every picture a guide shows is taken by a script.
TEST(Guide, EveryWalkthroughIsLinkedFromItsGuideRunByItsTestAndNamedOnTheTestsPage)
{
    const QString index = readText(kGuideDir + QStringLiteral("/README.md"));
    const QString testsPage = readText(QStringLiteral(ZARN_DEV_DOCS_DIR) + QStringLiteral("/guide-tests.md"));
    ASSERT_FALSE(index.isEmpty());
    ASSERT_FALSE(testsPage.isEmpty());
    QSet<QString> tests;
    const ::testing::TestSuite *suite = nullptr;
    for (int i = 0; i < ::testing::UnitTest::GetInstance()->total_test_suite_count(); ++i)
        if (QLatin1String(::testing::UnitTest::GetInstance()->GetTestSuite(i)->name()) == QLatin1String("Walkthrough"))
            suite = ::testing::UnitTest::GetInstance()->GetTestSuite(i);
    ASSERT_TRUE(suite);
    for (int j = 0; j < suite->total_test_count(); ++j)
        tests.insert(QString::fromLatin1(suite->GetTestInfo(j)->name()));

    QString scriptsText;
    QSet<QString> listed;
    for (const GuideWalk &w : kWalks) {
        const QString script = QString::fromLatin1(w.script);
        listed.insert(script);
        const QString guide = readText(kGuideDir + QLatin1Char('/') + QLatin1String(w.guide) + QStringLiteral(".md"));
        EXPECT_TRUE(guide.contains(QStringLiteral("walkthroughs/") + script + QStringLiteral(".script"))) << w.guide << " " << w.script;
        EXPECT_TRUE(tests.contains(QLatin1String(w.test))) << w.test;
        const QRegularExpression row(QStringLiteral("\\| *") + QRegularExpression::escape(script) +
                                     QStringLiteral(".*\\| *`Walkthrough\\.") + QLatin1String(w.test) + QStringLiteral("`"));
        EXPECT_TRUE(row.match(testsPage).hasMatch()) << w.script << " / " << w.test << " not on docs/dev/guide-tests.md";
        scriptsText += readText(kGuideDir + QStringLiteral("/walkthroughs/") + script + QStringLiteral(".script"));
    }
    QDirIterator scripts(kGuideDir + QStringLiteral("/walkthroughs"), {QStringLiteral("*.script")});
    while (scripts.hasNext())
        EXPECT_TRUE(listed.contains(QFileInfo(scripts.next()).completeBaseName())) << qPrintable(scripts.filePath());

    static const QRegularExpression picture(QStringLiteral("\\]\\(images/([^)]+\\.png)\\)"));
    for (const char *g : kGuides) {
        const QString name = QLatin1String(g) + QStringLiteral(".md");
        EXPECT_TRUE(index.contains(QStringLiteral("](") + name)) << g << " is not in the index";
        const QString guide = readText(kGuideDir + QLatin1Char('/') + name);
        ASSERT_FALSE(guide.isEmpty()) << g;
        int pictures = 0;
        for (auto it = picture.globalMatch(guide); it.hasNext(); ++pictures) {
            const QString png = it.next().captured(1);
            EXPECT_TRUE(scriptsText.contains(QStringLiteral("shot ") + png)) << g << ": no script takes " << qPrintable(png);
            EXPECT_TRUE(QFileInfo(kGuideDir + QStringLiteral("/images/") + png).size() > 0) << qPrintable(png);
        }
        EXPECT_GE(pictures, 1) << g << " shows no picture";
    }
}
