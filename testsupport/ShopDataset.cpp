#include "zarn/test/ShopDataset.h"

#include "DatasetCommand.h"
#include "DemoOEDocuments.h"
#include "KeptForTheApplication.h"
#include "zarn/base/MenuMap.h"
#include "zarn/base/StrUtil.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/DatasetCache.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <stdexcept>

namespace zarn::test {

// A hold on the made datasets of one place and key, and those looked up
// under it: a made dataset stays as long as its key is held.
struct ShopDataset::Hold {
    QString place;
    QDate day; // the demo's day: of the key, not of the clock when it is made
    QString key;
    std::unique_ptr<DatasetCache> cache;
    std::map<QString, QString> sources;
};

namespace {

const char *kindName(ShopDataset::Kind kind)
{
    return kind == ShopDataset::Kind::Shop ? "shop" : "first";
}

// The run of the whole suite (./test) this process belongs to; empty when a
// test program runs on its own.
QString suiteRun()
{
    return qEnvironmentVariable("ZARN_TEST_DATASET_RUN");
}

// Everything of this program that the dataset command writes from: the
// declared tables and the registered menus. Programs of one build that agree
// on it make the same dataset.
QString declarations()
{
    QString text = QString::number(tools::currentSchemaVersion());
    for (const db::TableDef *t : db::SchemaRegistry::instance().tables()) {
        text += QLatin1Char('\n') + t->name;
        for (const db::FieldDef &f : t->fields)
            text += QStringLiteral(" %1:%2:%3").arg(f.name).arg(int(f.type)).arg(f.size);
        for (const db::IndexDef &i : t->indexes)
            text += QStringLiteral(" %1(%2)%3").arg(i.name, i.fields.join(QLatin1Char(',')), QLatin1String(i.unique ? "u" : ""));
    }
    for (const ModuleMenuMap *m : MenuMaps()) {
        text += QLatin1Char('\n') + m->module;
        for (const MenuItemDef &i : m->items)
            text += QStringLiteral(" %1/%2/%3/%4").arg(QLatin1String(i.parent), QLatin1String(i.name), QLatin1String(i.caption)).arg(i.number);
    }
    return text;
}

// Whose made dataset this is: the program's own, or within a run of the suite
// the one every program with the same declarations shares, so that it is
// made once per run rather than once per program.
QString programName()
{
    if (!suiteRun().isEmpty())
        return QStringLiteral("suite_") + textDigest(declarations());
    static const QRegularExpression other(QStringLiteral("[^a-z0-9]"));
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower().replace(other, QStringLiteral("_"));
}

// The dataset command beside the test programs.
QString command()
{
    return QDir(binDir()).filePath(QStringLiteral("zarn-dataset"));
}

// The dataset as the dataset command makes it for a shop, with what this
// build's programs declare and no more; the password given on its input, so
// that no process list shows it.
void makeWithCommand(const QString &path, ShopDataset::Kind kind, const QDate &day)
{
    QStringList args{QStringLiteral("create"), path, QStringLiteral("--admin-password-file"), QStringLiteral("-"),
                     QStringLiteral("--today"), day.toString(Qt::ISODate)};
    if (kind == ShopDataset::Kind::Shop)
        args << QStringLiteral("--demo");
    QProcess p;
    p.start(command(), args);
    p.write((ShopDataset::adminPassword() + QLatin1Char('\n')).toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("the dataset command could not make the test dataset " + path.toStdString() + ": " +
                                 (p.error() == QProcess::FailedToStart ? p.errorString() : QString::fromLocal8Bit(p.readAllStandardError()))
                                     .toStdString());
}

// A copy of the command's dataset completed with what only this program
// declares (its tests' own tables and menus), as the command would have made
// it here: empty tables, and the menus' descriptions.
void addOwnDeclarations(const QString &path)
{
    const db::ConnectionPtr con = db::Connection::open(path);
    {
        db::Transaction tx(*con);
        const db::SchemaRegistry &schema = db::SchemaRegistry::instance();
        for (const db::TableDef *t : schema.tables())
            if (!con->tableExists(t->name))
                schema.createTable(*con, *t);
        tx.commit();
    }
    WriteMenuDesc(*con);
}

// Beside the test programs for SQLite files; a name prefix of templates on
// the test server.
QString place()
{
    return onTestServer()
        ? QStringLiteral("zt")
        : QDir(binDir()).filePath(QStringLiteral("test-datasets"));
}

// Today's made datasets of the run of the suite, or else of this program's
// build. The main thread holds them until the application ends or the day
// changes, so that each test's copy neither holds them anew nor looks them up
// again; a test on another thread holds them for itself. A test started after
// midnight gets the new day's, as a program started then would; the day
// before's stay while a copy of them lives.
std::shared_ptr<ShopDataset::Hold> holdMade()
{
    const QString where = place();
    const QDate today = QDate::currentDate();
    const QString key = DatasetCache::keyOf(suiteRun(), QCoreApplication::applicationFilePath(), today);
    const auto hold = [&] {
        auto held = std::make_shared<ShopDataset::Hold>();
        held->place = where;
        held->day = today;
        held->key = key;
        held->cache = std::make_unique<DatasetCache>(where, key);
        return held;
    };
    return KeptForTheApplication<ShopDataset::Hold>::get(
        [&](const ShopDataset::Hold &kept) { return kept.place == where && kept.key == key; }, hold);
}

// The made dataset `name` of the hold, made by `make` (from `from`) when
// missing. A run starts with its first making, which removes what earlier
// runs left; a program started by hand removes only its own earlier datasets.
QString madeDataset(ShopDataset::Hold &held, const QString &name, const std::function<void(const QString &)> &make,
                    const QString &from = {})
{
    auto found = held.sources.find(name);
    if (found == held.sources.end())
        found = held.sources
                    .emplace(name, held.cache->dataset(name,
                                                       suiteRun().isEmpty() ? DatasetCache::Sweep::SameName
                                                                            : DatasetCache::Sweep::EveryKey,
                                                       make, from))
                    .first;
    return found->second;
}

// The dataset command makes each kind once per key, for every program of
// the build (named after the command's own build); each program's dataset
// is a copy of it with the program's own declarations added, which costs a
// fraction of making the demo again.
QString source(ShopDataset::Hold &held, ShopDataset::Kind kind)
{
    const QFileInfo tool(command());
    const QString kindText = QLatin1Char('-') + QLatin1String(kindName(kind));
    const QString base = madeDataset(
        held,
        QStringLiteral("command_") +
            textDigest(QStringLiteral("%1 %2").arg(tool.size()).arg(tool.lastModified().toMSecsSinceEpoch())) + kindText,
        [kind, day = held.day](const QString &path) { makeWithCommand(path, kind, day); });
    return madeDataset(held, programName() + kindText, addOwnDeclarations, base);
}

} // namespace

ShopDataset::ShopDataset(Kind kind) : held_(holdMade()), ds_(source(*held_, kind))
{
}

ShopDataset::~ShopDataset() = default;

QString ShopDataset::adminUser()
{
    return QStringLiteral("ADMIN");
}

QString ShopDataset::adminPassword()
{
    return QStringLiteral("letmein");
}

void ShopDataset::PutDemoToolsInvoiceACentOff(db::Connection &con)
{
    const QString invoice = RightJustify(QLatin1String(tools::kDemoToolsInvoice), 8);
    const db::Params line{{QStringLiteral("N"), invoice}, {QStringLiteral("I"), RightJustify(QStringLiteral("LAB-CARPET"), 15)}};
    db::Transaction tx(con);
    con.execute(QStringLiteral("UPDATE OEDet SET Extend = Extend + 0.01 WHERE Number = :N AND Type = 'I' AND Item = :I"), line);
    con.execute(QStringLiteral("UPDATE OE SET SUBTOTAL = SUBTOTAL + 0.01 WHERE NUMBER = :N AND TYPE = 'I'"),
                {{QStringLiteral("N"), invoice}});
    tx.commit();
}

} // namespace zarn::test
