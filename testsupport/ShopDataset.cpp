#include "zarn/test/ShopDataset.h"

#include "DatasetCommand.h"
#include "KeptForTheApplication.h"
#include "zarn/base/MenuMap.h"
#include "zarn/db/Schema.h"
#include "zarn/test/DatasetCache.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

namespace zarn::test {

// A hold on the made datasets of one place and key, and those looked up
// under it: a made dataset stays as long as its key is held.
struct ShopDataset::Hold {
    QString place;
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

void make(const QString &path, ShopDataset::Kind kind)
{
    tools::CreateOptions opt;
    opt.path = path;
    opt.demo = kind == ShopDataset::Kind::Shop;
    opt.adminPassword = ShopDataset::adminPassword();
    tools::createDataset(opt);
}

// Beside the test programs for SQLite files; a name prefix of templates on
// the test server.
QString place()
{
    return onTestServer()
        ? QStringLiteral("zt")
        : QDir(binDir()).filePath(QStringLiteral("test-datasets"));
}

// Within a run of the suite, its made datasets, whatever the day; else this
// program's, of this build and day. The main thread holds them until the
// application ends, so that each test's copy neither holds them anew nor
// looks them up again; a test on another thread holds them for itself.
std::shared_ptr<ShopDataset::Hold> holdMade()
{
    const QString where = place();
    const QString key = DatasetCache::keyOf(suiteRun(), QCoreApplication::applicationFilePath(), QDate::currentDate());
    const auto hold = [&] {
        auto held = std::make_shared<ShopDataset::Hold>();
        held->place = where;
        held->key = key;
        held->cache = std::make_unique<DatasetCache>(where, key);
        return held;
    };
    return KeptForTheApplication<ShopDataset::Hold>::get(
        [&](const ShopDataset::Hold &kept) { return kept.place == where && kept.key == key; }, hold);
}

// A run starts with its first making, which removes what earlier runs left;
// a program started by hand removes only its own earlier datasets.
QString source(ShopDataset::Hold &held, ShopDataset::Kind kind)
{
    const QString name = programName() + QLatin1Char('-') + QLatin1String(kindName(kind));
    auto found = held.sources.find(name);
    if (found == held.sources.end())
        found = held.sources
                    .emplace(name, held.cache->dataset(name,
                                                       suiteRun().isEmpty() ? DatasetCache::Sweep::SameName
                                                                            : DatasetCache::Sweep::EveryKey,
                                                       [kind](const QString &path) { make(path, kind); }))
                    .first;
    return found->second;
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

} // namespace zarn::test
