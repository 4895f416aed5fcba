#include "DatasetCommand.h"

#include "zarn/base/MenuMap.h"
#include "zarn/base/TblSys.h"
#include "zarn/orders/CPDailyUpdate.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/orders/NewInvCopyDoc.h"
#include "../DemoData.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Schema.h"
#include "zarn/db/StatementList.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace zarn::tools {

using namespace zarn::db;

namespace {

constexpr int SchemaVersion = 1;
const QString AdminUser = QStringLiteral("ADMIN");
constexpr qint64 AdminGroup = 1;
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

QString generatePassword()
{
    // Letters and digits that cannot be mistaken for one another.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString pw;
    for (int i = 0; i < 12; ++i)
        pw += alphabet.at(int(QRandomGenerator::system()->bounded(alphabet.size())));
    return pw;
}

bool datasetExists(const QString &path)
{
    if (!path.startsWith(QLatin1String("postgres"))) {
        const QString file = path.startsWith(QLatin1String("sqlite:")) ? path.mid(7) : path;
        return QFileInfo::exists(file);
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
        {QStringLiteral("YEARSTART"), 1},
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
    for (const char *counter : {"REFERENCE", "NEXTBATCH", "VENDOR", "CUSTOMER", "ITEM", "OEQUOTE", "OEORDER", "OEINVOICE", "OEBKORDER",
                                "OECREDIT", "IPRECEIPT", "IPPURCHORD", "CHECKNO", "NEXTKIT", "NEXTJOBNUM", "NEXTAPPNUM", "NEXTGROUP",
                                "NXTRECEIPT", "NEXTCUT", "NEXTBOOKID", "NEXTGLREF", "IPSUBGRPNO", "IPITEMNO", "NextOEDetRecNo"})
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

CreateResult createDataset(const CreateOptions &opt)
{
    if (datasetExists(opt.path))
        throw DatasetCommandError(QStringLiteral("The dataset %1 already exists; nothing was changed.").arg(opt.path).toStdString());
    CreateResult result;
    result.adminUser = AdminUser;
    result.adminPassword = opt.adminPassword.isEmpty() ? generatePassword() : opt.adminPassword;
    result.passwordGenerated = opt.adminPassword.isEmpty();

    const bool sqlite = !opt.path.startsWith(QLatin1String("postgres"));
    const QString file = opt.path.startsWith(QLatin1String("sqlite:")) ? opt.path.mid(7) : opt.path;
    try {
        auto con = Connection::open(opt.path, true);
        Transaction tx(*con);
        SchemaRegistry::instance().createAll(*con);
        writeMeta(*con);
        writeSystemRow(con, opt);
        writeVersionRows(con);
        writePeriods(con, opt.today);
        writeAdministrator(con, result.adminPassword);
        WriteMenuDesc(*con);
        if (opt.demo)
            fillDemoData(*con);
        tx.commit();
        if (opt.demo) {
            // The demo documents are made as a user would make them.
            auto sys = TdmSys::Create(opt.path);
            orders::AddDemoDocuments(*sys);
            orders::AddDemoCriticalPath(*sys->MainCon(), orders::AddDemoCopy(*sys));
        }
    } catch (...) {
        // A half-made SQLite file would be refused as existing next time.
        if (sqlite) {
            for (const QString &f : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")})
                QFile::remove(f);
        }
        throw;
    }
    return result;
}

QStringList upgradeDataset(const QString &path)
{
    auto con = Connection::open(path);
    Transaction tx(*con);
    QStringList changes = SchemaRegistry::instance().upgrade(*con);
    writeMeta(*con);
    // The menus of this release's programs, for the group-rights dialog.
    WriteMenuDesc(*con);
    tx.commit();
    return changes;
}

} // namespace zarn::tools
