// Every report a module program's menus offer, printed one after another in
// one run of the program on the demo shop as a clerk prints it: the command,
// its options taken as they stand (OK), then the printer of the output
// dialog; and before them the documents it prints (order documents,
// purchase orders, cheques, labels). Each document the outputs lay out is
// checked in the report font: no column text of a text report wider than its
// column, no text cut to its column, no field of a band layout wider than its
// item. Each offender is named by report, column and value; one not mended
// yet is listed below with why, as the window check lists its own. Each run
// of a report or document is marked in the fit log, and one whose run lays
// out nothing is named by its command.
//
// The reports come from the program's own menu map, so a new report is
// printed as soon as it is declared; one that is not a printed layout, or is
// off on the demo, is named below with why, and one that asks more than OK
// names its answers.

#include "MenuWalk.h"
#include "SweptPrograms.h"
#include "zarn/base/MenuMap.h"
#include "zarn/orders/DemoPurchaseOrders.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using namespace zarn;
using test::hiddenUnder;
using test::latin;
using test::programOf;

namespace {

// A command of a reports menu that this run leaves out, with why (the
// commands the menu sweep names as off on the demo are checked to be off);
// what a report asks after `do`, when OK and the printer are not the
// answer.
using LeftOut = test::OffCommand;
using test::Answers;

struct PrintedProgram {
    const char *code;         // the launcher's module code
    const char *reportsMenu;  // the menu whose commands are printed, with every report of the catalogue elsewhere
    std::vector<LeftOut> leftOut;
    std::vector<Answers> answers;
    // The documents the program prints (order documents, purchase orders,
    // cheques, receipts, labels), before the reports: the command and its
    // answers. The address labels draw on the printer through their own
    // label sheet, which measures each line against its label.
    std::vector<Answers> documents = {};
};

const char *const kWindow = "it opens a window to work in, not a printed layout";
const char *const kGraph = "it draws a graph, not a column layout";
const char *const kWord = "it writes a Word document, not a printed layout";
const char *const kFile = "it writes a data file, not a printed layout";

const char *const kPrep = "it prepares the figures the financial reports print, and prints nothing";
const char *const kPrintsAtOnce = "it prints without an options form";
const char *const kEmptyOnDemo = "the demo has no rows it prints: its 6002 is acknowledged";

const QStringList kPrint = {QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint")};
const QStringList kPrintAtOnce = {QStringLiteral("do bbnPrint")};
// Its options form stays open for another run once it has printed.
const QStringList kPrintAndClose = {QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("do bbnCancel")};
const char *const kStaysOpen = "its form stays open after printing, for another run: Cancel closes it";
// The demo gives it nothing to print.
const QStringList kNoRows = {QStringLiteral("do bbnOK"), QStringLiteral("ok")};
// The layer's work order of the demo's subcontracted invoice, for its first
// contractor.
const QStringList kWorkOrder = {QStringLiteral("focus edInvoice"), QStringLiteral("type %invoice%"),
                                QStringLiteral("key Return"),      QStringLiteral("focus dbgVendors"),
                                QStringLiteral("key Space"),       QStringLiteral("do bbnOK"),
                                QStringLiteral("do bbnPrint")};
const char *const kWorkOrderWhy = "the work order is of one invoice and its contractor";
// The open payments of the demo's first payment batch.
const QStringList kOpenPayments = {QStringLiteral("focus dbebatch"), QStringLiteral("type %paybatch%"),
                                   QStringLiteral("key Tab"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint")};
const char *const kOpenPaymentsWhy = "the report is of one payment batch";
// A report whose range starts with the month: on the 1st that is one day,
// with none of the demo's rows, so its start is typed back to the first of
// last month, which holds the demo's days before today whatever day it is.
const QStringList kSinceLastMonth = {QStringLiteral("focus edStart"), QStringLiteral("key Ctrl+A"),
                                     QStringLiteral("type %lastmonth%"), QStringLiteral("focus edEnd"),
                                     QStringLiteral("do bbnOK"),        QStringLiteral("do bbnPrint")};
const char *const kSinceLastMonthWhy = "its range is typed to start with last month, which holds the demo's rows";

const std::vector<PrintedProgram> &printedPrograms()
{
    static const std::vector<PrintedProgram> programs = {
        {"ad",
         "",
         {},
         {},
         {
             {"mniBarCoding",
              {"do bbnNext", "focus cbTable", "type ITEM", "focus lbAvailable", "key Home", "do bbnAdd", "focus lbAvailable",
               "key Home", "do bbnAdd", "do cbBarcode", "focus cbBarcodeField", "type ITEM", "do bbnNext", "do bbnPrint"},
              "item labels of two fields with a bar code, from the label wizard"},
             {"mnuLabels", {"do mniSelectAll", "do btnOK"}, "the address labels of every active customer"},
             {"mnuLabels", {"do rgGroup1", "do mniSelectAll", "do btnOK"}, "the address labels of every active vendor"},
             {"mniSuperQuery",
              {"focus cbTables", "type CUST", "do bbnOK", "focus lbAvailable", "type COMPANY", "do bbnAdd",
               "focus lbSearching", "key Down", "do rbString1", "focus edString", "type a", "focus lbAvailable",
               "type CITY", "do bbnAdd", "focus lbSearching", "key Down", "do rbLogic1", "do rbString1",
               "focus edString", "type a", "focus lbAvailable", "type CREDITLMT", "do bbnAdd", "focus lbSearching",
               "key Down", "do rbLogic1", "do rbNumber3", "focus edNum1", "type 0", "focus lbSearching", "do rbReport",
               "do bbnReportOps",
               "focus lbAvailable", "type ID", "do bbnAdd", "focus lbAvailable", "type COMPANY", "do bbnAdd",
               "focus lbAvailable", "type CITY", "do bbnAdd", "focus lbAvailable", "type PHONE", "do bbnAdd",
               "focus lbAvailable", "type CREDITLMT", "do bbnAdd", "focus lbAvailable", "type ONACCOUNT", "do bbnAdd",
               "focus lbAvailable", "type CREATEDATE", "do bbnAdd", "focus edReportTitle", "type Customers",
               "do bbnOK", "do bbnOK", "do bbnPrint", "do bbnCancel"},
              "the demo's customers found by three conditions in the query builder, in the widths it gives"},
         }},
        {"ap",
         "Reports1",
         {
             {"mnuInvDisplay", kWindow},
             {"mniRptHeldHist", kWindow},
         },
         {},
         {
             {"mnuChkPrep",
              {"do bbnNew", "do rbBalanceDue", "focus edID", "type 2004", "do bbnOK", "do bbnOK", "do bbnCancel",
               "do mnuChkChkPrt", "pick %nextbatch%", "pick 01", "do bbnOK", "yes", "do bbnPrint"},
              "the cheques of a run prepared for what a supplier is owed"},
             {"InstantCheck1",
              {"focus edVend", "type 2004", "focus edDesc", "type Awning call-out", "focus edAmount", "type 115.00",
               "focus edAcct2", "type %expense%", "focus edDesc", "do bbnOK", "pick 01", "do bbnOK", "yes", "do bbnPrint",
               "ok"},
              "an instant cheque to a supplier of the demo"},
             {"mniChkRemittFromHIst", {"pick %chequebatch%", "do bbnPrint"},
              "the remittances of the demo's posted cheque batch, from the cheque history"},
         }},
        {"ar",
         "mnuRep",
         {
             {"mnuRptAcctDtlDisp", kWindow},
         },
         {
             {"mnuRptOpenPaymentsAll", kOpenPayments, kOpenPaymentsWhy},
             {"mnuRptOpenPaymentsBank", kOpenPayments, kOpenPaymentsWhy},
         },
         {
             {"mniPaymentsReceipts", {"do bbnOK", "do bbnPrint"}, "the receipt of the first payment listed, printed again"},
         }},
        {"cm",
         "mnuRep",
         {
             {"mniComplaintsByNature", kGraph},
             {"mniComplaintsByReason", kGraph},
             {"mniComplaintsBreakdown", kGraph},
         },
         {
             {"mnuRptMeasurers", kPrintAtOnce, kPrintsAtOnce},
             {"mnuRptConversion", kPrintAndClose, kStaysOpen},
             {"mnuRptLayersVend", kWorkOrder, kWorkOrderWhy},
             {"mnuRptLayersStd", kWorkOrder, kWorkOrderWhy},
             {"nmuRptLayersNo", kWorkOrder, kWorkOrderWhy},
             {"mnuLayersSC", kWorkOrder, kWorkOrderWhy},
         }},
        {"gl",
         "mnuRep",
         {
             {"mnuRepPrep", kPrep},
             {"mniRptAcctDetail", kWindow},
         },
         {
             {"mniReportCashRecReport", {"pick 01", "do bbnOK", "do bbnPrint"}, "the report is of one cash account"},
         },
         {
             // Not only the reconciled rows; then the window is closed, so
             // that no report's button is taken for one of its own.
             {"mnuChkRec", {"pick 01", "do bbnPrint", "no", "do bbnPrint", "do bbnOK"},
              "the reconciliation report of the demo's first bank, printed from its window"},
         }},
        {"ip",
         "mnuRpt",
         {
             {"mnuRptDisplayItemActivity", kWindow},
         },
         {
             {"mniRptCustRecpt", kNoRows, kEmptyOnDemo},
             {"mniRptRequestedStock", kNoRows, kEmptyOnDemo},
             {"mnuRptOpenPurchaseOrderReport", kPrintAtOnce, kPrintsAtOnce},
             {"mniRptItemHistDetails", {"focus edItem", "type %product%", "key Tab", "do bbnOK", "do bbnPrint"},
              "the report is of one item"},
             {"mniReportsDispatch", kSinceLastMonth, kSinceLastMonthWhy},
         },
         {
             {"mnuInvPrintAllPurchaseOrders", {"pick %povendor%", "%poprints%"},
              "the unposted purchase orders of the demo's vendor, each layout to the printer"},
             {"mniInventoryStockLabels", {"focus dbgStock", "key Space", "do bbnOK", "do bbnPrint"},
              "the labels of the first roll listed"},
         }},
        {"oe",
         "mnuRep",
         {
             {"mniRepExpiringQuotes", kWord},
             {"mniRepExpiringSales", kWord},
             {"mniRepSalesGraph", kGraph},
         },
         {
             {"mniRepJobCostDetail", kNoRows, kEmptyOnDemo},
             {"mniRepMeasurers", kPrintAtOnce, kPrintsAtOnce},
             {"mniRepQuoteConversion", kPrintAndClose, kStaysOpen},
             {"mniRepReadyToPost", kPrintAtOnce, kPrintsAtOnce},
             {"InvoiceIntegrityReport1", kPrintAtOnce, kPrintsAtOnce},
             {"mniRepProductMargins", {"focus dbgData", "key Space", "do bbnOK", "do bbnPrint"},
              "the report is of the products ticked"},
             {"mniRepSalesBySpVariance", {"focus edYear2", "do bbnPick", "pick %year2%", "do bbnOK", "do bbnPrint"},
              "its second year is picked from the years of the periods in use"},
         },
         {
             {"mnuSalPrtQte", {"yes", "do bbnPrint"}, "every quote of the demo"},
             {"Credits1", {"yes", "do bbnPrint"}, "every credit note of the demo"},
             // Before the invoices: a printed invoice has no remittance left to print.
             {"mnuSalPrtRmt", {"yes", "do bbnPrint"}, "the remittance of every invoice of the demo"},
             {"mnuSalPrtInv", {"do bbnOK", "do bbnPrint"}, "every invoice of the demo, in the print type the form offers"},
             {"mniPrintSelCredits", {"do bbnPrint", "pick %credit%"}, "a credit note picked, in the print type offered"},
             {"mniPrintSelInvoices", {"do bbnPrint", "pick %oeinvoice%"}, "an invoice picked, in the print type offered"},
             {"mniPrintSelQuotes", {"do bbnPrint", "pick %quote%"}, "a quote picked, in the print type offered"},
         }},
        {"rp", "mnuReports", {}, {}},
        {"sd",
         "mnuReports",
         {
             {"mniRptExportCustsToRuvo", kFile},
         },
         {
             {"mniRptUninvociedBookings", kNoRows, kEmptyOnDemo},
             {"mniRptNoStockAssigned", kNoRows, kEmptyOnDemo},
             {"mniBookingswithoutOEDocuments", kSinceLastMonth, kSinceLastMonthWhy},
             {"mniProspectsWithBookings", kSinceLastMonth, kSinceLastMonthWhy},
             {"mniReportsLWOVendor", kWorkOrder, kWorkOrderWhy},
             {"mniReportsLWOStdPrices", kWorkOrder, kWorkOrderWhy},
             {"mniReportsLWONoPrices", kWorkOrder, kWorkOrderWhy},
             {"mniReportsLWOSubContractor", kWorkOrder, kWorkOrderWhy},
         }},
    };
    return programs;
}

void PrintTo(const PrintedProgram &p, std::ostream *os)
{
    *os << p.code;
}

bool under(const ModuleMenuMap &map, const MenuItemDef &item, const QString &menu)
{
    for (const MenuItemDef *i = map.item(latin(item.parent)); i; i = map.item(latin(i->parent)))
        if (latin(i->name) == menu)
            return true;
    return false;
}

// The reports of a program in its map's order, and the script that prints
// each of them.
struct Printing {
    QStringList script;
    int printed = 0;
    int off = 0;
    int skipped = 0;
    int empty = 0; // run, with nothing on the demo to print
    int documents = 0;
    QStringList problems; // table rows that name no command of the map
    // Each run's mark in the fit log, and whether it must lay out something
    // before the next mark.
    std::vector<std::pair<QString, bool>> marks;

    // The script lines of one run of `command`, after its mark.
    void addRun(const QString &command, const QStringList &lines, bool prints)
    {
        const QString mark = QStringLiteral("%1 %2").arg(marks.size() + 1).arg(command);
        marks.emplace_back(mark, prints);
        script << QStringLiteral("mark ") + mark << QStringLiteral("do ") + command << lines;
    }
};

// The answers with their %name% places filled from `values` (a value of
// several lines gives as many lines).
QStringList filled(const QStringList &lines, const std::map<QString, QString> &values)
{
    QStringList out;
    for (QString line : lines) {
        for (const auto &[key, value] : values)
            line.replace(QLatin1Char('%') + key + QLatin1Char('%'), value);
        out << line.split(QLatin1Char('\n'));
    }
    return out;
}

// `values` fill the %name% places of the answers.
Printing printingOf(const ModuleMenuMap &map, const PrintedProgram &p, const std::map<QString, QString> &values)
{
    Printing s;
    std::map<QString, const char *> leftOut;
    for (const LeftOut &l : p.leftOut)
        leftOut[latin(l.name)] = l.why;
    std::set<QString> off;
    for (const test::SweptProgram &swept : test::sweptPrograms())
        if (latin(swept.code) == latin(p.code))
            for (const test::OffCommand &o : swept.off)
                off.insert(latin(o.name));
    std::map<QString, const Answers *> answers;
    for (const Answers &a : p.answers)
        answers[latin(a.name)] = &a;
    for (const auto &[name, why] : leftOut)
        if (!map.item(name))
            s.problems << QStringLiteral("left out: no command %1").arg(name);
    for (const auto &[name, lines] : answers)
        if (!map.item(name))
            s.problems << QStringLiteral("answers: no command %1").arg(name);
    // The documents first, while no report's window is open.
    for (const Answers &d : p.documents) {
        if (!map.item(latin(d.name)))
            s.problems << QStringLiteral("documents: no command %1").arg(latin(d.name));
        s.addRun(latin(d.name), filled(d.lines, values), true);
        ++s.documents;
    }
    QString exitName;
    for (const MenuItemDef &item : map.items) {
        if (item.kind == MenuKind::Window && latin(item.target) == QLatin1String(kWindowExit))
            exitName = latin(item.name);
        const bool report = item.kind == MenuKind::Report || (item.kind == MenuKind::Command && *p.reportsMenu &&
                                                              under(map, item, latin(p.reportsMenu)));
        if (!report || hiddenUnder(map, item))
            continue;
        const QString name = latin(item.name);
        if (off.count(name)) {
            s.script << QStringLiteral("off ") + name;
            ++s.off;
            continue;
        }
        if (leftOut.count(name)) {
            ++s.skipped;
            continue;
        }
        const auto a = answers.find(name);
        const bool prints = a == answers.end() || a->second->lines != kNoRows;
        s.addRun(name, filled(a == answers.end() ? kPrint : a->second->lines, values), prints);
        ++(prints ? s.printed : s.empty);
    }
    // The last run's layouts end at this mark.
    s.script << QStringLiteral("mark end");
    s.script << (exitName.isEmpty() ? QStringLiteral("quit") : QStringLiteral("do ") + exitName);
    return s;
}

// What the check finds that is not mended yet: program, report title and
// column (the check's key), each with why it stands. A fault not listed
// fails the check; a listed one no longer found is named, to be taken off.
struct KnownFault {
    const char *key;
    const char *why;
};

const std::vector<KnownFault> &knownFaults()
{
    static const std::vector<KnownFault> faults = {};
    return faults;
}

class PrintedFit : public test::ModuleProgramTest, public ::testing::WithParamInterface<PrintedProgram> {
protected:
    PrintedFit() : ModuleProgramTest(programOf(GetParam().code), test::ShopDataset::Kind::Shop) {}
};

TEST_P(PrintedFit, EveryReportOfTheMenusPrintsEachValueWholeInItsColumnOnTheDemo)
{
    const PrintedProgram &p = GetParam();
    const ModuleMenuMap *map = FindMenuMap(latin(p.code).toUpper());
    ASSERT_NE(map, nullptr) << p.code;
    // The demo's vendor of unposted purchase orders: a layout each for its
    // single and its multiple orders.
    const QString poVendor =
        con->scalar(QStringLiteral("SELECT MIN(ID) FROM IP WHERE POSTED IS NOT TRUE AND CANCELED IS NOT TRUE")).toString();
    const QVariantList kinds =
        con->row(QStringLiteral("SELECT SUM(CASE WHEN TYPE = 'M' THEN 1 ELSE 0 END), COUNT(*) FROM IP "
                                "WHERE ID = :V AND POSTED IS NOT TRUE AND CANCELED IS NOT TRUE"),
                 {{QStringLiteral("V"), poVendor}});
    QStringList poPrints;
    if (kinds.value(1).toInt() > kinds.value(0).toInt())
        poPrints << QStringLiteral("do bbnPrint");
    if (kinds.value(0).toInt() > 0)
        poPrints << QStringLiteral("do bbnPrint");
    // The lowest-numbered document of a type.
    const auto firstDocument = [this](const QString &type) {
        return con->scalar(QStringLiteral("SELECT MIN(NUMBER) FROM OE WHERE TYPE = :T"), {{QStringLiteral("T"), type}})
            .toString()
            .trimmed();
    };
    const QString currentYear =
        con->scalar(QStringLiteral("SELECT SUBSTR(P.REALPERIOD, 1, 4) FROM PERIODS P, Sys S WHERE P.PERIOD = S.ARPERIOD"))
            .toString();
    const QDate today = QDate::currentDate();
    const std::map<QString, QString> values = {
        {QStringLiteral("invoice"), orders::DemoContractorsInvoice(*con).trimmed()},
        {QStringLiteral("product"),
         con->scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 0")).toString().trimmed()},
        {QStringLiteral("expense"),
         con->scalar(QStringLiteral("SELECT MIN(ACCT) FROM ACCT WHERE \"DESC\" = 'COS - Floor Coverings'")).toString()},
        {QStringLiteral("nextbatch"), con->scalar(QStringLiteral("SELECT NEXTBATCH FROM Sys")).toString().trimmed()},
        {QStringLiteral("povendor"), poVendor.trimmed()},
        {QStringLiteral("poprints"), poPrints.join(QLatin1Char('\n'))},
        {QStringLiteral("paybatch"),
         con->scalar(QStringLiteral("SELECT MIN(BATCH) FROM BATCHTTL WHERE BATCHTYPE = 'PA'")).toString().trimmed()},
        {QStringLiteral("chequebatch"), con->scalar(QStringLiteral("SELECT MIN(BATCH) FROM CHECKSHIST")).toString().trimmed()},
        {QStringLiteral("credit"), firstDocument(QStringLiteral("C"))},
        {QStringLiteral("oeinvoice"), firstDocument(QStringLiteral("I"))},
        {QStringLiteral("quote"), firstDocument(QStringLiteral("Q"))},
        {QStringLiteral("lastmonth"), QDate(today.year(), today.month(), 1).addMonths(-1).toString(QStringLiteral("d/MM/yyyy"))},
        // The variance's first year is the current period's; the second the
        // year of the periods before it, else after it.
        {QStringLiteral("year2"),
         con->scalar(QStringLiteral("SELECT COALESCE(MAX(CASE WHEN Y < :Y THEN Y END), MIN(CASE WHEN Y > :Y THEN Y END)) "
                                    "FROM (SELECT DISTINCT SUBSTR(REALPERIOD, 1, 4) Y FROM PERIODS) P"),
                     {{QStringLiteral("Y"), currentYear}})
             .toString()},
    };
    const Printing s = printingOf(*map, p, values);
    EXPECT_TRUE(s.problems.isEmpty()) << qPrintable(s.problems.join(QLatin1Char('\n')));
    const QString logFile = made.tempDir() + QStringLiteral("/printfit.log");
    environment = {{QStringLiteral("ZARN_PRINT_FIT_LOG"), logFile},
                   {QStringLiteral("ZARN_PDF_PRINTER"), made.tempDir() + QStringLiteral("/printed.pdf")}};
    QElapsedTimer clock;
    clock.start();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), s.script);
    QFile f(logFile);
    QStringList logLines;
    if (f.open(QIODevice::ReadOnly | QIODevice::Text))
        logLines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The run a failing script stopped in, by its menu command.
    QString lastRun;
    for (const QString &line : logLines)
        if (line.startsWith(QLatin1String("mark\t")))
            lastRun = line.mid(5);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << "\nin the run of " << qPrintable(lastRun) << "\nlast messages:\n"
                             << qPrintable(r.log.mid(std::max<qsizetype>(0, r.log.size() - 5)).join(QLatin1Char('\n')));

    std::map<QString, const char *> known;
    const QString prefix = latin(p.code) + QLatin1Char('\t');
    for (const KnownFault &k : knownFaults())
        if (latin(k.key).startsWith(prefix))
            known[latin(k.key).mid(prefix.size())] = k.why;
    QStringList titles;
    int laidOut = 0;
    QStringList found;
    std::set<QString> seen;
    // The layouts of each run: those after its mark and before the next.
    std::map<QString, int> laidOutBy;
    QString mark;
    for (const QString &line : logLines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.first() == QLatin1String("mark")) {
            mark = parts.mid(1).join(QLatin1Char('\t'));
            laidOutBy[mark];
            continue;
        }
        if (parts.first() == QLatin1String("printed")) {
            titles << parts.value(1);
            ++laidOut;
            ++laidOutBy[mark];
            continue;
        }
        const QString key = parts.mid(0, 2).join(QLatin1Char('\t'));
        seen.insert(key);
        if (!known.count(key) && !found.contains(line))
            found << line;
    }
    titles.removeDuplicates();
    // The count and the time, for the record of what the check covers.
    std::printf("[ printed  ] %s: %d reports printed (%d more with nothing to print), %d documents printed, %lld layouts laid "
                "out, %d off, %d not printed layouts, %lld ms\n",
                p.code, s.printed, s.empty, s.documents, static_cast<long long>(laidOut), s.off, s.skipped,
                static_cast<long long>(clock.elapsed()));
    for (const QString &t : titles)
        std::printf("[ printed  ]   %s\n", qPrintable(t));
    // Each report and document laid out at least once in its own run; one
    // whose run laid out nothing is named, as is a mark the run never reached.
    QStringList silent;
    for (const auto &[m, prints] : s.marks) {
        const auto l = laidOutBy.find(m);
        if (l == laidOutBy.end())
            silent << m + QStringLiteral(": not reached");
        else if (prints && l->second == 0)
            silent << m;
    }
    EXPECT_TRUE(silent.isEmpty()) << "runs that laid out nothing:\n" << qPrintable(silent.join(QLatin1Char('\n')));
    EXPECT_TRUE(laidOutBy.count(QStringLiteral("end"))) << "the script did not reach its end mark";
    EXPECT_TRUE(found.isEmpty()) << "report, column, value, needed, room:\n" << qPrintable(found.join(QLatin1Char('\n')));
    for (const auto &[key, why] : known)
        if (!seen.count(key))
            std::printf("[ printed  ] no longer found, take it off the list: %s\n", qPrintable(key));
}

INSTANTIATE_TEST_SUITE_P(Programs, PrintedFit, ::testing::ValuesIn(printedPrograms()),
                         [](const ::testing::TestParamInfo<PrintedProgram> &info) { return std::string(info.param.code); });

} // namespace
