#include "DatasetCommand.h"

#include "zarn/ar/UpdateARBalances.h"
#include "zarn/base/MenuMap.h"
#include "zarn/base/TblSys.h"
#include "zarn/orders/DemoLineOptions.h"
#include "zarn/orders/CPDailyUpdate.h"
#include "zarn/orders/ConvertOrders.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/DemoPrintDocuments.h"
#include "zarn/orders/DemoPayments.h"
#include "zarn/orders/DemoPurchaseOrders.h"
#include "zarn/orders/NewInvCopyDoc.h"
#include "../DemoData.h"
#include "DemoJournal.h"
#include "DemoOETools.h"
#include "DemoLedgerOpening.h"
#include "DemoPostedBatches.h"
#include "DemoCashRec.h"
#include "DemoBookingJournal.h"
#include "DemoGLReports.h"
#include "DemoSalesHistory.h"
#include "DemoChartGroup.h"
#include "DemoMailingLabels.h"
#include "DemoARAdjustments.h"
#include "DemoARCleanup.h"
#include "DemoARInvoices.h"
#include "DemoPaymentBatch.h"
#include "DemoSalesAging.h"
#include "DemoOEDocuments.h"
#include "DemoIPPosting.h"
#include "DemoStockReturns.h"
#include "DemoItemFile.h"
#include "DemoOrderFactors.h"
#include "DemoFactorPreset.h"
#include "DemoKits.h"
#include "DemoStockTake.h"
#include "DemoSalesDetail.h"
#include "DemoStockReserve.h"
#include "DemoOEPosting.h"
#include "DemoPostedSales.h"
#include "DemoARAging.h"
#include "DemoAPHistory.h"
#include "DemoChequeRun.h"
#include "DemoAPCredits.h"
#include "DemoGSTHistory.h"
#include "DemoBanking.h"
#include "DemoReportLib.h"
#include "DemoOrderJobReports.h"
#include "DemoPurchaseReports.h"
#include "DemoOrderDeposit.h"
#include "DemoFloorPlan.h"
#include "DemoLetterTemplates.h"
#include "DemoWordLetters.h"
#include "DemoQuoteLetter.h"
#include "DemoCustomerCard.h"
#include "DemoPriceLists.h"
#include "DemoSamples.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Schema.h"
#include "zarn/db/StatementList.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"

#include "zarn/db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zarn::tools {

using namespace zarn::db;

namespace {

constexpr int SchemaVersion = 1;
const QString AdminUser = QStringLiteral("ADMIN");
// The administrators' group, which the group editors keep from being
// deleted and emptied.
constexpr qint64 AdminGroup = 0;
const QString DemoClerk = QStringLiteral("AROHA");
// This release's version numbers: major, minor, release, update, SQL number.
constexpr int Version[5] = {5, 4, 9, 1, 2};

// Dataset bookkeeping of our own: the schema version.
void declareMetaTable(SchemaRegistry &r)
{
    r.add({QStringLiteral("ZarnMeta"),
           {{QStringLiteral("MetaKey"), FieldType::String, 40}, {QStringLiteral("MetaValue"), FieldType::String, 200}},
           {{QStringLiteral("PK_METAKEY"), {QStringLiteral("MetaKey")}, true}}});
}
ZARN_REGISTER_TABLES(declareMetaTable)

// The counters of Sys.
const char *const kCounters[] = {"REFERENCE", "NEXTBATCH", "VENDOR", "CUSTOMER", "ITEM", "OEQUOTE", "OEORDER", "OEINVOICE",
                                 "OEBKORDER", "OECREDIT", "IPRECEIPT", "IPPURCHORD", "CHECKNO", "NEXTKIT", "NEXTJOBNUM",
                                 "NEXTAPPNUM", "NEXTGROUP", "NXTRECEIPT", "NEXTCUT", "NEXTBOOKID", "NEXTGLREF", "IPSUBGRPNO",
                                 "IPITEMNO", "NextOEDetRecNo", "NEXTFACTOR"};

QString generatePassword()
{
    return GeneratePassword();
}

QString sqliteFile(const QString &path)
{
    return path.startsWith(QLatin1String("sqlite:")) ? path.mid(7) : path;
}

DatasetCommandError existsError(const QString &path)
{
    return DatasetCommandError(
        QStringLiteral("The dataset %1 already exists; nothing was changed.").arg(displayPath(path)).toStdString());
}

bool datasetExists(const QString &path)
{
    if (!isServerPath(path)) {
        const QFileInfo fi(sqliteFile(path));
        return fi.exists() || fi.isSymLink();
    }
    auto con = Connection::open(path);
    for (const TableDef *t : SchemaRegistry::instance().tables())
        if (con->tableExists(t->name))
            return true;
    return false;
}

void setFields(Table &t, const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        t.fieldByName(it.key()).setValue(it.value());
}

void appendRow(Table &t, const QVariantMap &values)
{
    t.append();
    setFields(t, values);
    t.post();
}

QString periodCode(int year, int period)
{
    return QStringLiteral("%1%2").arg(year % 100, 2, 10, QLatin1Char('0')).arg(period, 2, 10, QLatin1Char('0'));
}

void writeSystemRow(const ConnectionPtr &con, const CreateOptions &opt)
{
    Table sys(con, QStringLiteral("Sys"));
    sys.open();
    const QString period = periodCode(opt.today.year(), opt.today.month());
    QVariantMap v{
        {QStringLiteral("COMPANY"), opt.demo ? QStringLiteral("Tarrowdale Floors & Blinds") : QStringLiteral("New Company")},
        {QStringLiteral("DATEFORMAT"), QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("QTYDEC"), 2},
        {QStringLiteral("PRCDEC"), 2},
        {QStringLiteral("ACCTPDS"), 12},
        // January (0), as the periods below run: the period editor makes a
        // new year's periods from this month.
        {QStringLiteral("YEARSTART"), 0},
        {QStringLiteral("GLPERIOD"), period},
        {QStringLiteral("APPERIOD"), period},
        {QStringLiteral("ARPERIOD"), period},
        {QStringLiteral("USEGST"), true},
        {QStringLiteral("MULTIACCT"), false},
        {QStringLiteral("MULTILOC"), false},
        {QStringLiteral("SDSTIME"), 480},
        {QStringLiteral("SDFTIME"), 1020},
        {QStringLiteral("SDINTERVAL"), 30},
        {QStringLiteral("NEXTCP"), 1},
        {QStringLiteral("ZarnMajor"), Version[0]},
        {QStringLiteral("ZarnMinor"), Version[1]},
        {QStringLiteral("ZarnRelease"), Version[2]},
        {QStringLiteral("ZarnUpdateNo"), Version[3]},
        {QStringLiteral("ZarnSQLNo"), Version[4]},
    };
    // Every counter starts at 1.
    for (const char *counter : kCounters)
        v.insert(QLatin1String(counter), 1);
    v.insert(QStringLiteral("NEXTGROUP"), AdminGroup + 1);
    if (opt.demo) {
        const QVariantMap shop = demoSysSettings();
        for (auto it = shop.begin(); it != shop.end(); ++it)
            v.insert(it.key(), it.value());
        v.insert(QStringLiteral("ADDRESS1"), QStringLiteral("214 Great South Road"));
        v.insert(QStringLiteral("CITY"), QStringLiteral("Auckland"));
        v.insert(QStringLiteral("ZIP"), QStringLiteral("1051"));
        v.insert(QStringLiteral("PHONE"), QStringLiteral("09 520 4410"));
        v.insert(QStringLiteral("FEDID"), QStringLiteral("112-334-556"));
        v.insert(QStringLiteral("FEDTAX"), 15.0);
    }
    appendRow(sys, v);
}

void writeVersionRows(const ConnectionPtr &con)
{
    Table mv(con, QStringLiteral("ModVers"));
    mv.open();
    for (const QString &code : moduleCodes())
        appendRow(mv, {{QStringLiteral("Module"), code},
                       {QStringLiteral("MajorNo"), Version[0]},
                       {QStringLiteral("MinorNo"), Version[1]},
                       {QStringLiteral("ReleaseNo"), Version[2]},
                       {QStringLiteral("UpdateNo"), Version[3]},
                       {QStringLiteral("SQLNo"), Version[4]}});
}

void writePeriods(const ConnectionPtr &con, const QDate &today)
{
    Table p(con, QStringLiteral("Periods"));
    p.open();
    for (int m = 1; m <= 12; ++m) {
        const QDate start(today.year(), m, 1);
        appendRow(p, {{QStringLiteral("PERIOD"), periodCode(today.year(), m)},
                      {QStringLiteral("START"), start},
                      {QStringLiteral("END"), start.addMonths(1).addDays(-1)}});
    }
}

void writeAdministrator(const ConnectionPtr &con, const QString &password)
{
    Table names(con, QStringLiteral("NAMES"));
    names.open();
    appendRow(names, {{QStringLiteral("USERNAME"), AdminUser},
                      {QStringLiteral("ACLEVEL"), QStringLiteral("9")},
                      {QStringLiteral("DISPLAYNM"), QStringLiteral("Administrator")},
                      {QStringLiteral("PASSWORD"), EncodePassword(password.toUpper())}});
    Table groups(con, QStringLiteral("UGROUPS"));
    groups.open();
    appendRow(groups, {{QStringLiteral("ID"), AdminGroup}, {QStringLiteral("DESCRIPT"), QStringLiteral("Administrators")}});
    Table levels(con, QStringLiteral("LEVELS"));
    levels.open();
    appendRow(levels, {{QStringLiteral("USERNAME"), AdminUser}, {QStringLiteral("GROUP"), AdminGroup}});
    // The administrator's group holds every menu of every module, and the
    // common rights that start the modules and change the dataset.
    StatementList rights;
    QStringList modules = moduleCodes();
    modules << QStringLiteral("QX");
    for (const QString &module : modules)
        for (int menu = 1; menu < 200; ++menu)
            rights.add(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (:g, :m, :n)"),
                       {{QStringLiteral("g"), AdminGroup}, {QStringLiteral("m"), module}, {QStringLiteral("n"), menu}});
    rights.run(*con);
}

// The demo's counter clerk: a level-3 user in a group of its own that
// starts Order Entry and Contact Management and holds their counter items.
void writeDemoClerk(const ConnectionPtr &con, const QString &password)
{
    // The group number from the counter, as the group editor takes one.
    const qint64 group = con->scalar(QStringLiteral("SELECT NEXTGROUP FROM Sys")).toLongLong();
    con->execute(QStringLiteral("UPDATE Sys SET NEXTGROUP = :N"), {{QStringLiteral("N"), group + 1}});
    con->execute(QStringLiteral("INSERT INTO NAMES (USERNAME, PASSWORD, ACLEVEL, DISPLAYNM, InActive, MustChange) "
                                "VALUES (:U, :P, '3', :D, :F, :F)"),
                 {{QStringLiteral("U"), DemoClerk},
                  {QStringLiteral("P"), EncodePassword(password.toUpper())},
                  {QStringLiteral("D"), QStringLiteral("Aroha Ngata")},
                  {QStringLiteral("F"), false}});
    con->execute(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (:G, 'Sales Counter')"), {{QStringLiteral("G"), group}});
    con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:U, :G)"),
                 {{QStringLiteral("U"), DemoClerk}, {QStringLiteral("G"), group}});
    // The launcher's Contact Management and Order Entry buttons; in Order
    // Entry the Sales menu, documents and the item query; in Contact
    // Management the General menu, the cards, documents and the item query.
    const std::pair<const char *, QList<int>> rights[] = {{"QX", {10, 14}}, {"OE", {1, 2, 5}}, {"CM", {1, 2, 4, 7}}};
    for (const auto &[module, menus] : rights)
        for (int menu : menus)
            con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (:G, :M, :N)"),
                         {{QStringLiteral("G"), group}, {QStringLiteral("M"), QLatin1String(module)}, {QStringLiteral("N"), menu}});
}

void writeMeta(Connection &con)
{
    con.execute(QStringLiteral("DELETE FROM ZarnMeta WHERE MetaKey = 'SchemaVersion'"));
    con.execute(QStringLiteral("INSERT INTO ZarnMeta (MetaKey, MetaValue) VALUES ('SchemaVersion', :v)"),
                {{QStringLiteral("v"), QString::number(SchemaVersion)}});
}

} // namespace

int currentSchemaVersion()
{
    return SchemaVersion;
}

const QStringList &moduleCodes()
{
    static const QStringList codes = {QStringLiteral("MN"), QStringLiteral("AD"), QStringLiteral("AP"), QStringLiteral("AR"),
                                      QStringLiteral("CM"), QStringLiteral("GL"), QStringLiteral("IP"), QStringLiteral("JC"),
                                      QStringLiteral("OE"), QStringLiteral("RP"), QStringLiteral("SD")};
    return codes;
}

namespace {

void liftCountersAboveNumbersInUse(const ConnectionPtr &con);

// Everything a new dataset holds, written in one transaction on `path`.
void fillNewDataset(const QString &path, const CreateOptions &opt, const CreateResult &made, bool server)
{
    {
        auto con = Connection::open(path, true);
        Transaction tx(*con);
        if (server) {
            // Two creations of one database at once: the second waits here
            // for the first and then finds its tables.
            con->scalar(QStringLiteral("SELECT pg_advisory_xact_lock(7419023)"));
            if (con->tableExists(QStringLiteral("Sys")))
                throw existsError(path);
        }
        SchemaRegistry::instance().createAll(*con);
        writeMeta(*con);
        writeSystemRow(con, opt);
        writeVersionRows(con);
        writePeriods(con, opt.today);
        writeAdministrator(con, made.adminPassword);
        WriteMenuDesc(*con);
        if (opt.demo) {
            fillDemoData(*con, opt.today);
            writeDemoClerk(con, made.clerkPassword);
        }
        tx.commit();
    }
    if (opt.demo) {
        // The demo documents are made as a user would make them on the day
        // the dataset is made for, which need not be the clock's.
        const QDate &today = opt.today;
        auto sys = TdmSys::Create(path);
        AddDemoPostedBatches(*sys);
        PostDemoDocuments(*sys, QStringLiteral("The builder's earlier invoice"),
                          {orders::AddDemoDocuments(*sys, today)});
        orders::AddDemoCriticalPath(*sys->MainCon(), orders::AddDemoCopy(*sys, today), today);
        orders::AddDemoEditorDocuments(*sys, today);
        orders::AddDemoTrackOrder(*sys, today);
        orders::AddDemoConversionOrders(*sys, today);
        orders::AddDemoCriticalPathReports(*sys->MainCon(), today);
        orders::AddDemoPrintDocuments(*sys, today);
        // Kits, presets, set texts and line templates; the price workbook
        // beside a dataset file (a server's dataset: a folder of the user's).
        orders::AddDemoLineOptions(*sys->MainCon(), QFileInfo::exists(path) ? QFileInfo(path).absolutePath()
                                                                            : demoUserFolder(QStringLiteral("Price lists")));
        // The letter templates beside the dataset, as the price workbook.
        AddDemoLetterTemplates(*sys->MainCon(), QFileInfo::exists(path) ? QFileInfo(path).absolutePath()
                                                                      : demoUserFolder(QStringLiteral("Letter templates")));
        // The floor-plan import's file beside the dataset, as the templates.
        AddDemoFloorPlan(*sys, QFileInfo::exists(path) ? QFileInfo(path).absolutePath()
                                                       : demoUserFolder(QStringLiteral("Floor plans")));
        orders::AddDemoPayments(*sys, today);
        AddDemoSalesAging(*sys, today);
        // Before the payment batch: the new home's open invoice is one it
        // pays.
        AddDemoPostedSales(*sys, today);
        AddDemoPaymentBatch(*sys, today);
        AddDemoARAdjustments(*sys, today);
        AddDemoARCleanup(*sys, today);
        AddDemoARInvoices(*sys, today);
        AddDemoOEToolDocuments(*sys, today);
        AddDemoOEPosting(*sys, today);
        AddDemoIPPosting(*sys, today);
        AddDemoStockReturns(*sys, today);
        AddDemoStockTake(*sys, today);
        AddDemoStockReserve(*sys, today);
        AddDemoChequeRun(*sys, today);
        AddDemoAPHistory(*sys, today);
        AddDemoAPCredits(*sys, today);
        // An item made through the item file's save, under a description template.
        AddDemoItemFile(*sys);
        AddDemoFactorPreset(*sys->MainCon());
        AddDemoKits(*sys);
        // The price-list loads' real descriptions, and their workbooks beside
        // the dataset as the price workbook.
        AddDemoPriceLists(*sys->MainCon(), QFileInfo::exists(path) ? QFileInfo(path).absolutePath()
                                                                   : demoUserFolder(QStringLiteral("Price lists")),
                          today);
        orders::AddDemoPurchaseOrders(*sys, today);
        // Last: it turns the sales checks on for the shop.
        orders::AddDemoPricing(*sys, made.managerPassword, today);
        // Rows the Order Entry tools show their work on.
        AddDemoOETools(sys->MainCon(), today);
        // The period postings from here on move the account totals of.
        SetDemoReportingPeriod(*sys);
        // Posted GST of the three periods before the current one.
        AddDemoGSTHistory(*sys);
        // Today's posted payments the banking prints list.
        AddDemoBanking(*sys, today);
        // A quote awaiting measure and one out of balance with its lines.
        AddDemoReportLib(sys->MainCon(), today);
        // Last year's posted invoices and today's one on finance.
        AddDemoSalesSummaries(sys->MainCon(), today);
        // A killed invoice and lost jobs of this month and last.
        AddDemoOrderJobReports(sys->MainCon(), today);
        // A deposit taken on an open order, posted: the order lists show it paid.
        AddDemoOrderDeposit(*sys, today);
        // The customer card's messages, complaint, plan and related customer.
        AddDemoCustomerCard(sys->MainCon(), today);
        // Two samples out with the card's customer, one on a docket.
        AddDemoCardSamples(sys->MainCon(), today);
        // More loans of the card's customer, complaint natures and complaints.
        AddDemoSamplesAndComplaints(sys->MainCon(), today);
        // The bank reconciliation's open rows and last year's for the close.
        AddDemoCashRec(*sys, today);
        // Paid bookings' contractor invoices to move by a booking journal.
        AddDemoBookingJournal(*sys, today);
        // Header accounts above the chart, the budget, the statements prepared.
        AddDemoGLReports(*sys);
        // The sales detail report's item moved this month.
        AddDemoSalesDetail(*sys, today);
        // The workroom's headers for the chart-of-accounts editor.
        AddDemoChartGroup(*sys->MainCon());
        // A customer marked inactive, whom the mailing labels leave out.
        AddDemoInactiveCustomer(*sys->MainCon());
        // A quote and a special line for the letters about what expires.
        AddDemoWordLetters(*sys->MainCon(), today);
        // Two years of sales, job costs and specials for the sales analysis reports.
        AddDemoSalesHistory(*sys, today);
        // A quote group of two rooms for the grouped quote letter, its template and extra texts.
        AddDemoQuoteLetter(*sys, today, QFileInfo::exists(path) ? QFileInfo(path).absolutePath()
                                                                : demoUserFolder(QStringLiteral("Letter templates")));
        // Orders in every state the purchase-order reports list.
        AddDemoPurchaseReports(*sys->MainCon(), today);
        // After every row that adds items: each the shop buys can be ordered.
        AddDemoDefaultOrderFactors(*sys);
        // After every other ledger row: the books brought into balance, and
        // each customer's stored balance rebuilt from its receivables.
        AddDemoLedgerOpening(*sys);
        ar::RecomputeCustomerARBalances(*sys->MainCon());
        // After every row that adds customers: their suburbs, areas and states listed.
        coverDemoAddresses(*sys->MainCon());
        // Last: the aging of every receivable above.
        RunDemoARAging(*sys->MainCon());
        liftCountersAboveNumbersInUse(sys->MainCon());
    }
}

// A file name beside `file` that no one else uses, made empty and exclusively.
QString claimBuildFile(const QString &file)
{
    const QFileInfo fi(file);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = fi.absolutePath() + QStringLiteral("/.%1.%2.creating")
                                                     .arg(fi.fileName())
                                                     .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        QFile f(name);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        if (!QFileInfo(fi.absolutePath()).isDir())
            break;
    }
    throw DatasetCommandError(
        QStringLiteral("Cannot make a new file in the folder of %1; nothing was changed.").arg(file).toStdString());
}

void removeSqliteFiles(const QString &file)
{
    for (const QString &f : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral("-journal")})
        QFile::remove(f);
}

// A SQLite dataset is built under a name of its own and then linked into
// place, which fails rather than replace a file another run made meanwhile.
void createSqliteDataset(const CreateOptions &opt, const CreateResult &made)
{
    const QString file = sqliteFile(opt.path);
    if (!QFileInfo(QFileInfo(file).absolutePath()).isDir())
        throw DatasetCommandError(QStringLiteral("The folder of the dataset %1 does not exist.").arg(file).toStdString());
    const QString building = claimBuildFile(file);
    try {
        fillNewDataset(building, opt, made, false);
        // Every connection is closed: the last one folded the log back in.
        if (QFileInfo(building + QStringLiteral("-wal")).size() > 0)
            throw DatasetCommandError(
                QStringLiteral("The new dataset %1 could not be completed; nothing was changed.").arg(file).toStdString());
        if (::link(QFile::encodeName(building).constData(), QFile::encodeName(file).constData()) != 0) {
            if (errno == EEXIST)
                throw existsError(opt.path);
            throw DatasetCommandError(QStringLiteral("Cannot put the new dataset in place as %1: %2; nothing was changed.")
                                          .arg(file, QString::fromLocal8Bit(std::strerror(errno)))
                                          .toStdString());
        }
    } catch (...) {
        removeSqliteFiles(building);
        throw;
    }
    removeSqliteFiles(building);
}

} // namespace

CreateResult createDataset(const CreateOptions &opt)
{
    if (!opt.adminPassword.isEmpty() && !PasswordLengthFits(opt.adminPassword))
        throw DatasetCommandError(QStringLiteral("The administrator password is longer than %1 characters, more than "
                                                 "the log-on takes; nothing was made.")
                                      .arg(kPasswordLength)
                                      .toStdString());
    if (datasetExists(opt.path))
        throw existsError(opt.path);
    CreateResult result;
    result.adminUser = AdminUser;
    result.adminPassword = opt.adminPassword.isEmpty() ? generatePassword() : opt.adminPassword;
    result.passwordGenerated = opt.adminPassword.isEmpty();
    if (opt.demo) {
        result.managerUser = orders::DemoManager;
        result.managerPassword = generatePassword();
        result.clerkUser = DemoClerk;
        result.clerkPassword = generatePassword();
    }
    if (isServerPath(opt.path))
        fillNewDataset(opt.path, opt, result, true);
    else
        createSqliteDataset(opt, result);
    return result;
}

namespace {

// Where the numbers of each Sys counter end up. A counter column that an
// upgrade adds back starts above the highest of them, so that no number is
// handed out twice.
struct NumberUse {
    const char *table = nullptr; // none: no further use
    const char *column = nullptr;
};
struct CounterUses {
    const char *counter;
    NumberUse uses[3];
};
const CounterUses kCounterUses[] = {
    {"OEQUOTE", {{"OE", "NUMBER"}}},
    {"OEORDER", {{"OE", "NUMBER"}}},
    {"OEINVOICE", {{"OE", "NUMBER"}, {"INVNOS", "INVNO"}}},
    {"OEBKORDER", {{"OE", "NUMBER"}}},
    {"OECREDIT", {{"OE", "NUMBER"}}},
    {"IPPURCHORD", {{"IP", "PONUMBER"}, {"PONOS", "PONO"}}},
    {"NEXTCUT", {{"ItemCuts", "CutID"}, {"tracks", "CutID"}, {"IPDet", "CUTID"}}},
    {"IPRESERVE", {{"IPReserve", "RESERVENO"}}},
    {"NEXTBOOKID", {{"Booking", "ID"}, {"BookingHist", "ID"}, {"Vdowntm", "ID"}}},
    {"NEXTGROUP", {{"UGROUPS", "ID"}, {"GROUPS", "GROUP"}}},
    {"NEXTJOBNUM", {{"OE", "JOBNO"}}},
    {"CUSTOMER", {{"CUST", "ID"}, {"PROSPECT", "ID"}}},
    {"VENDOR", {{"VEND", "ID"}}},
    {"NEXTFACTOR", {{"ItemFactors", "FactorID"}}},
};

bool hasColumn(const QString &table, const QString &column)
{
    const TableDef *def = SchemaRegistry::instance().find(table);
    return def && def->field(column);
}

// The highest whole number held in any of the counter's columns; 0 for none.
qint64 highestNumberInUse(const ConnectionPtr &con, const CounterUses &c)
{
    qint64 highest = 0;
    for (const NumberUse &u : c.uses) {
        if (!u.table)
            continue;
        const QString table = QLatin1String(u.table), column = QLatin1String(u.column);
        if (!hasColumn(table, column) || !con->tableExists(table))
            continue;
        Query q(con, QStringLiteral("SELECT [%1] AS N FROM %2 WHERE [%1] IS NOT NULL").arg(column, table));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            bool ok = false;
            const qint64 n = qint64(q[QStringLiteral("N")].asString().trimmed().toDouble(&ok));
            if (ok && n > highest)
                highest = n;
        }
        q.close();
    }
    return highest;
}

// Counter columns of Sys that this upgrade added: each starts above the
// highest number in use (at 1 when none is known).
void restoreCounters(const ConnectionPtr &con, const QStringList &changes)
{
    QStringList counters;
    for (const CounterUses &c : kCounterUses)
        counters << QLatin1String(c.counter);
    for (const char *name : kCounters)
        if (!counters.contains(QLatin1String(name)))
            counters << QLatin1String(name);
    for (const QString &counter : counters) {
        if (!changes.contains(QStringLiteral("column Sys.%1 added").arg(counter), Qt::CaseInsensitive))
            continue;
        qint64 next = 1;
        for (const CounterUses &c : kCounterUses)
            if (counter == QLatin1String(c.counter))
                next = highestNumberInUse(con, c) + 1;
        con->execute(QStringLiteral("UPDATE Sys SET %1 = :n WHERE %1 IS NULL").arg(counter), {{QStringLiteral("n"), next}});
    }
}

// Each part of the demo numbers its own rows; a counter left at a number
// another part has used would hand it out again.
void liftCountersAboveNumbersInUse(const ConnectionPtr &con)
{
    for (const CounterUses &c : kCounterUses) {
        const qint64 next = highestNumberInUse(con, c) + 1;
        con->execute(QStringLiteral("UPDATE Sys SET %1 = :n WHERE %1 IS NULL OR %1 < :n").arg(QLatin1String(c.counter)),
                     {{QStringLiteral("n"), next}});
    }
}

// Documents whose top-level lines carry no ListOrder (copies made before the
// copy wrote it), or whose kit components carry none (kits exploded before
// the explosion wrote it): their top-level lines are numbered 1, 2, 3 ... in
// RecordNo order, lines that were numbered already (added later) after them
// in their order, and each kit component takes its kit line's place.
// Answers the number of documents numbered.
int numberUnorderedLines(Connection &con)
{
    // A component whose kit line is gone has no place to take.
    Query docs(con.shared_from_this(),
               QStringLiteral("SELECT DISTINCT Number, Type FROM OEDet WHERE ListOrder IS NULL AND (ParentRec IS NULL "
                              "OR EXISTS (SELECT 1 FROM OEDet K WHERE K.Number = OEDet.Number AND K.Type = OEDet.Type "
                              "AND K.RecordNo = OEDet.ParentRec))"));
    docs.open();
    QList<std::pair<QVariant, QVariant>> keys;
    for (docs.first(); !docs.eof(); docs.next())
        keys.append({docs[QStringLiteral("Number")].value(), docs[QStringLiteral("Type")].value()});
    docs.close();
    for (const auto &[number, type] : keys) {
        const Params key{{QStringLiteral("N"), number}, {QStringLiteral("T"), type}};
        Query lines(con.shared_from_this(), QStringLiteral("SELECT RecordNo FROM OEDet WHERE Number = :N AND Type = :T "
                                                            "AND ParentRec IS NULL ORDER BY CASE WHEN ListOrder IS NULL "
                                                            "THEN 0 ELSE 1 END, ListOrder, RecordNo"));
        lines.setParam(QStringLiteral("N"), number);
        lines.setParam(QStringLiteral("T"), type);
        lines.open();
        QVariantList recordNos;
        for (lines.first(); !lines.eof(); lines.next())
            recordNos << lines[QStringLiteral("RecordNo")].value();
        lines.close();
        int order = 0;
        for (const QVariant &recordNo : recordNos) {
            Params p = key;
            p.insert(QStringLiteral("R"), recordNo);
            p.insert(QStringLiteral("O"), ++order);
            con.execute(QStringLiteral("UPDATE OEDet SET ListOrder = :O WHERE Number = :N AND Type = :T AND RecordNo = :R"), p);
        }
        con.execute(QStringLiteral("UPDATE OEDet SET ListOrder = (SELECT K.ListOrder FROM OEDet K WHERE K.Number = OEDet.Number "
                                   "AND K.Type = OEDet.Type AND K.RecordNo = OEDet.ParentRec) "
                                   "WHERE Number = :N AND Type = :T AND ParentRec IS NOT NULL"),
                    key);
    }
    return int(keys.size());
}

DatasetCommandError notOurs(const QString &path, const QString &why)
{
    return DatasetCommandError(QStringLiteral("%1 is not a dataset of this program (%2); nothing was changed.")
                                   .arg(displayPath(path), why)
                                   .toStdString());
}

// The schema version of a dataset of ours; refuses anything else, and a
// dataset newer than this program, without changing it.
int checkUpgradable(Connection &con, const QString &path)
{
    if (!con.tableExists(QStringLiteral("Sys")) || !con.tableExists(QStringLiteral("ZarnMeta")))
        throw notOurs(path, QStringLiteral("it has no system tables"));
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys")).toInt() < 1)
        throw notOurs(path, QStringLiteral("it has no system row"));
    const QVariant mark = con.scalar(QStringLiteral("SELECT MetaValue FROM ZarnMeta WHERE MetaKey = 'SchemaVersion'"));
    bool ok = false;
    const int version = mark.toString().trimmed().toInt(&ok);
    if (!ok || version < 1)
        throw notOurs(path, QStringLiteral("it has no version mark"));
    if (version > SchemaVersion)
        throw DatasetCommandError(QStringLiteral("The dataset %1 was made by a newer program (schema version %2; this "
                                                 "program knows up to %3); nothing was changed.")
                                      .arg(displayPath(path))
                                      .arg(version)
                                      .arg(SchemaVersion)
                                      .toStdString());
    return version;
}

} // namespace

// The credit-hold override password was kept in the clear in a column of
// 10: the column is widened to hold a hash and a value in the clear is
// replaced by its Argon2id hash, exactly as stored (so a lower-case value
// still never matches the upper-cased entry).
static void hashOverridePassword(Connection &con, QStringList &changes)
{
    if (con.backend() == Backend::PostgreSQL) {
        const int width = con.scalar(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                                    "WHERE table_name = 'sys' AND column_name = 'mgrovrride' "
                                                    "AND table_schema = current_schema()"))
                              .toInt();
        if (width > 0 && width < 128) {
            con.execDirect(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(128) COLLATE \"C\"")
                               .arg(con.quoteIdent(QStringLiteral("Sys")), con.quoteIdent(QStringLiteral("MGROVRRIDE"))),
                           QStringLiteral("Sys"));
            changes << QStringLiteral("column Sys.MGROVRRIDE widened");
        }
    }
    const QString stored = con.scalar(QStringLiteral("SELECT MGROVRRIDE FROM Sys")).toString();
    if (stored.isEmpty() || stored.startsWith(QLatin1String("$argon2")))
        return;
    con.execute(QStringLiteral("UPDATE Sys SET MGROVRRIDE = :H"), {{QStringLiteral("H"), EncodePassword(stored)}});
    changes << QStringLiteral("credit-hold password hashed");
}

// APAging kept the last payments as amounts; they are dates. Its rows are
// what the last payables aging prepared and the next one prepares again, so
// a table of the old kind is dropped and made anew with its lines.
static void retypeAgingPaymentDates(Connection &con, QStringList &changes)
{
    if (!con.tableExists(QStringLiteral("APAging")))
        return;
    const bool pg = con.backend() == Backend::PostgreSQL;
    const QString type =
        con.scalar(pg ? QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_name = 'apaging' "
                                       "AND column_name = 'lastpmt' AND table_schema = current_schema()")
                      : QStringLiteral("SELECT type FROM pragma_table_info('APAging') WHERE lower(name) = 'lastpmt'"))
            .toString()
            .toLower();
    if (!type.startsWith(QLatin1String("numeric")))
        return;
    con.execDirect(QStringLiteral("DROP TABLE %1").arg(con.quoteIdent(QStringLiteral("APAging"))), QStringLiteral("APAging"));
    if (con.tableExists(QStringLiteral("APAgingDet")))
        con.execute(QStringLiteral("DELETE FROM APAgingDet"));
    changes << QStringLiteral("table APAging made anew with payment dates");
}

// Memos kept before ARMemo named its document's type name their document
// by reference alone: each takes the type of the one invoice, late charge
// or unapplied payment of that reference (a memo whose reference names none,
// or several, keeps none and is refused by the posting until entered again).
static void typeMemosByTheirDocument(Connection &con, QStringList &changes)
{
    const QString named = QStringLiteral("FROM AR A WHERE A.REFERENCE = ARMemo.REFERENCE AND A.\"TYPE\" IN ('IN', 'LC', 'UN')");
    const QString untyped = QStringLiteral("(ARMemo.\"TYPE\" IS NULL OR ARMemo.\"TYPE\" = '') AND (SELECT COUNT(*) %1) = 1")
                                .arg(named);
    const int memos = con.scalar(QStringLiteral("SELECT COUNT(*) FROM ARMemo WHERE %1").arg(untyped)).toInt();
    if (memos == 0)
        return;
    con.execute(QStringLiteral("UPDATE ARMemo SET \"TYPE\" = (SELECT MIN(A.\"TYPE\") %1) WHERE %2").arg(named, untyped));
    changes << QStringLiteral("%1 AR memos given their document's type").arg(memos);
}

// A refund's entity was kept in 3 characters and cut the ledger row's 4.
// SQLite keeps text whole; a PostgreSQL column of the old width is widened.
static void widenRefundEntity(Connection &con, QStringList &changes)
{
    if (con.backend() != Backend::PostgreSQL)
        return;
    const int width = con.scalar(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                                "WHERE table_name = 'refunds' AND column_name = 'entity' "
                                                "AND table_schema = current_schema()"))
                          .toInt();
    if (width <= 0 || width >= 4)
        return;
    con.execDirect(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(4) COLLATE \"C\"")
                       .arg(con.quoteIdent(QStringLiteral("REFUNDS")), con.quoteIdent(QStringLiteral("ENTITY"))),
                   QStringLiteral("REFUNDS"));
    changes << QStringLiteral("column REFUNDS.ENTITY widened");
}

// Cut locations held their name alone; each gets a short code of its own,
// the first ten letters of its name in capitals, numbered when taken.
static void codeCutLocations(Connection &con, QStringList &changes)
{
    Query rows(con.shared_from_this(), QStringLiteral("SELECT zrecno AS RN, \"DESC\" FROM Location WHERE LOCN IS NULL OR LOCN = ''"));
    rows.open();
    QList<std::pair<qint64, QString>> todo;
    for (rows.first(); !rows.eof(); rows.next())
        todo.append({rows.fieldByName(QStringLiteral("RN")).asLargeInt(), rows.fieldByName(QStringLiteral("DESC")).asString()});
    rows.close();
    for (const auto &[recNo, desc] : todo) {
        const QString base = desc.trimmed().toUpper().left(10);
        QString code = base.isEmpty() ? QStringLiteral("LOC") : base;
        for (int n = 2; con.scalar(QStringLiteral("SELECT COUNT(*) FROM Location WHERE LOCN = :C"), {{QStringLiteral("C"), code}}).toInt() > 0; ++n) {
            const QString suffix = QString::number(n);
            code = (base.isEmpty() ? QStringLiteral("LOC") : base).left(10 - suffix.size()) + suffix;
        }
        con.execute(QStringLiteral("UPDATE Location SET LOCN = :C WHERE zrecno = :R"), {{QStringLiteral("C"), code}, {QStringLiteral("R"), recNo}});
    }
    if (!todo.isEmpty())
        changes << QStringLiteral("%1 cut locations given a code").arg(todo.size());
}

// The administrators' group was group 1; the group editors keep group 0.
// When no group 0 exists, group 1 becomes it with its rights and members.
static void moveAdministratorsToGroupZero(Connection &con, QStringList &changes)
{
    const Params none;
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM UGROUPS WHERE ID = 0"), none).toInt() > 0
        || con.scalar(QStringLiteral("SELECT COUNT(*) FROM UGROUPS WHERE ID = 1"), none).toInt() == 0)
        return;
    for (const char *table : {"UGROUPS", "LISTS", "LEVELS"}) {
        const QString column = QLatin1String(table) == QLatin1String("UGROUPS") ? QStringLiteral("ID") : QStringLiteral("\"GROUP\"");
        con.execute(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 = 1").arg(QLatin1String(table), column));
    }
    changes << QStringLiteral("the administrators' group made group 0");
}

// Department numbers come from the NEXTGROUP counter, which runs past 32
// bits: the department columns of an older PostgreSQL dataset are widened to
// hold it (SQLite's integers hold 64 bits already).
static void widenDepartmentNumbers(Connection &con, QStringList &changes)
{
    if (con.backend() != Backend::PostgreSQL)
        return;
    for (const char *table : {"GROUPS", "CustGrps"}) {
        if (!con.tableExists(QLatin1String(table)))
            continue;
        const QString type = con.scalar(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_name = :T "
                                                       "AND column_name = 'group' AND table_schema = current_schema()"),
                                        {{QStringLiteral("T"), QString::fromLatin1(table).toLower()}})
                                 .toString()
                                 .toLower();
        if (type != QLatin1String("integer"))
            continue;
        con.execDirect(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE BIGINT")
                           .arg(con.quoteIdent(QLatin1String(table)), con.quoteIdent(QStringLiteral("GROUP"))),
                       QLatin1String(table));
        changes << QStringLiteral("column %1.GROUP widened").arg(QLatin1String(table));
    }
}

// Amounts that were kept as floating-point numbers become exact money
// columns, each value rounded to the cent's hundredth.
static void makeColumnMoney(Connection &con, const QString &tableName, const QString &columnName, QStringList &changes)
{
    if (!con.tableExists(tableName))
        return;
    const bool pg = con.backend() == Backend::PostgreSQL;
    const QString type =
        con.scalar(pg ? QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_name = :T "
                                       "AND column_name = :C AND table_schema = current_schema()")
                      : QStringLiteral("SELECT type FROM pragma_table_info(:T) WHERE lower(name) = :C"),
                   {{QStringLiteral("T"), pg ? tableName.toLower() : tableName}, {QStringLiteral("C"), columnName.toLower()}})
            .toString()
            .toLower();
    if (type.isEmpty() || type.startsWith(QLatin1String("numeric")))
        return;
    const QString table = con.quoteIdent(tableName), column = con.quoteIdent(columnName);
    if (pg) {
        con.execDirect(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE NUMERIC(19,4) USING ROUND(%2::numeric, 4)")
                           .arg(table, column),
                       tableName);
    } else {
        // SQLite keeps a column's type: the values move to a new column that
        // takes the old one's name.
        const QString moved = con.quoteIdent(columnName + QStringLiteral("_MONEY"));
        con.execDirect(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 NUMERIC(19,4)").arg(table, moved), tableName);
        con.execDirect(QStringLiteral("UPDATE %1 SET %2 = ROUND(%3, 4)").arg(table, moved, column), tableName);
        con.execDirect(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column), tableName);
        con.execDirect(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(table, moved, column), tableName);
    }
    changes << QStringLiteral("column %1.%2 made a money column").arg(tableName, columnName);
}

// A complaint's estimated cost and a sample loan's price are amounts.
static void makeComplaintCostMoney(Connection &con, QStringList &changes)
{
    makeColumnMoney(con, QStringLiteral("COMP"), QStringLiteral("ESTCOST"), changes);
    makeColumnMoney(con, QStringLiteral("SAMPLEIO"), QStringLiteral("Price"), changes);
}

QStringList upgradeDataset(const QString &path)
{
    // Looked at first without writing anything: a file that is not ours
    // must stay exactly as it was.
    checkUpgradable(*Connection::openReadOnly(path), path);
    auto con = Connection::open(path);
    Transaction tx(*con);
    checkUpgradable(*con, path);
    QStringList changes;
    retypeAgingPaymentDates(*con, changes);
    widenDepartmentNumbers(*con, changes);
    makeComplaintCostMoney(*con, changes);
    changes << SchemaRegistry::instance().upgrade(*con);
    widenRefundEntity(*con, changes);
    codeCutLocations(*con, changes);
    typeMemosByTheirDocument(*con, changes);
    restoreCounters(con, changes);
    hashOverridePassword(*con, changes);
    moveAdministratorsToGroupZero(*con, changes);
    if (const int numbered = numberUnorderedLines(*con))
        changes << QStringLiteral("lines of %1 documents put in order").arg(numbered);
    writeMeta(*con);
    // The menus of this release's programs, for the group-rights dialog.
    WriteMenuDesc(*con);
    tx.commit();
    return changes;
}

} // namespace zarn::tools
