#include "zarn/test/ShopDataset.h"

#include "DatasetCommand.h"
#include "zarn/base/MenuMap.h"
#include "zarn/db/Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QLockFile>
#include <QRegularExpression>
#include <QUrl>
#include <stdexcept>

namespace zarn::test {

namespace {

const char *kindName(ShopDataset::Kind kind)
{
    return kind == ShopDataset::Kind::Shop ? "shop" : "first";
}

// A short, stable digest of a text, for database names.
QString digest(const QString &text)
{
    const QByteArray sum = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    quint64 n = 0;
    for (int i = 0; i < 8; ++i)
        n = (n << 8) | quint8(sum[i]);
    return QString::number(n, 36);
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

// What the made dataset depends on: the program (its build), or within a run
// of the suite the run itself, and the day the dataset command takes as today.
QString stamp()
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    if (!suiteRun().isEmpty())
        return suiteRun() + QLatin1Char('_') + today;
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return QStringLiteral("%1_%2_%3")
        .arg(QString::number(program.size(), 36), QString::number(program.lastModified().toMSecsSinceEpoch(), 36),
             today);
}

// Whose made dataset this is: the program's own, or within a run of the suite
// the one every program with the same declarations shares, so that it is
// made once per run rather than once per program.
QString programName()
{
    if (!suiteRun().isEmpty())
        return QStringLiteral("suite_") + digest(declarations());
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

// The made dataset file of this program, made by the first process that
// asks; other processes wait on the lock and copy it.
QString sqliteSource(ShopDataset::Kind kind)
{
    const QDir folder(QDir(binDir()).filePath(QStringLiteral("test-datasets")));
    folder.mkpath(QStringLiteral("."));
    const QString prefix = programName() + QLatin1Char('-') + QLatin1String(kindName(kind)) + QLatin1Char('-');
    const QString path = folder.filePath(prefix + stamp() + QStringLiteral(".db"));
    QLockFile lock(folder.filePath(prefix + QStringLiteral("lock")));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        throw std::runtime_error("cannot lock the made test dataset " + path.toStdString());
    if (!QFileInfo::exists(path)) {
        for (const QString &old : folder.entryList({prefix + QStringLiteral("*.db")}))
            QFile::remove(folder.filePath(old));
        const QString part = path + QStringLiteral(".part");
        for (const QString &f : {part, part + QStringLiteral("-wal"), part + QStringLiteral("-shm")})
            QFile::remove(f);
        make(part, kind);
        // Every connection is closed: the file holds the whole dataset.
        if (QFileInfo::exists(part + QStringLiteral("-wal")) || !QFile::rename(part, path))
            throw std::runtime_error("the made test dataset was left incomplete: " + part.toStdString());
    }
    return path;
}

// The template database of this program on the test server. The server cuts
// names to 63 characters: a longer one would never be found again, and every
// process would make the template anew.
QString postgresSource(ShopDataset::Kind kind)
{
    const QString program = programName();
    const QString prefix = (QStringLiteral("zt_tpl_") + program.left(20) + QLatin1Char('_') + digest(program)
                            + QLatin1Char('_') + QLatin1String(kindName(kind)) + QLatin1Char('_'))
                               .toLower();
    const QString name = prefix + digest(stamp());
    if (name.size() > 63)
        throw std::runtime_error("the test template name is too long: " + name.toStdString());
    QLockFile lock(QDir::temp().filePath(QStringLiteral("zarn-%1.lock").arg(prefix)));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        throw std::runtime_error("cannot lock the test template " + name.toStdString());
    const QStringList existing =
        serverColumn(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE '%1%'").arg(prefix));
    QUrl url(qEnvironmentVariable("ZARN_TEST_DB"));
    url.setPath(QLatin1Char('/') + name);
    if (!existing.contains(name)) {
        for (const QString &old : existing)
            serverExec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(old));
        const QString part = name.left(50) + QStringLiteral("_part");
        serverExec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(part));
        serverExec(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(part));
        QUrl partUrl = url;
        partUrl.setPath(QLatin1Char('/') + part);
        make(partUrl.toString(), kind);
        serverExec(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(part, name));
    }
    return url.toString();
}

QString source(ShopDataset::Kind kind)
{
    return qEnvironmentVariable("ZARN_TEST_DB").startsWith(QLatin1String("postgres")) ? postgresSource(kind)
                                                                                      : sqliteSource(kind);
}

} // namespace

ShopDataset::ShopDataset(Kind kind) : ds_(source(kind))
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
