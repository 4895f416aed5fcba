/*
 * Makes a test dataset once per place, key and name, and gives later callers the path or URI of
 * the finished one. DatasetCache passes each request to a store chosen at construction: SQLite
 * files, or databases on the test server. Both stores take a shared hold on their key for as long
 * as they live, let one process at a time make a dataset, and build it under a temporary name that
 * is renamed when complete. Before making one, they remove datasets of other keys that nobody
 * holds.
 */
#include "zarn/test/DatasetCache.h"

#include "zarn/test/TestDataset.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace zarn::test {

QString textDigest(const QString &text)
{
    // The first eight bytes, high byte first, become one number written in base 36: at most 13
    // characters from 0-9 and a-z. ServerStore relies on that length and on the digest having no
    // underscore.
    const QByteArray sum = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    quint64 n = 0;
    for (int i = 0; i < 8; ++i)
        n = (n << 8) | quint8(sum[i]);
    return QString::number(n, 36);
}

class DatasetCache::Store {
public:
    virtual ~Store() = default;
    // make gets a temporary path or URI and must have closed its connections to it on return; an
    // empty from starts from nothing.
    virtual QString dataset(const QString &name, Sweep sweep, const std::function<void(const QString &)> &make,
                            const QString &from) = 0;
};

namespace {

// Waits for the lock; one left by a process that is gone is taken over.
void take(QLockFile &lock, const QString &what)
{
    // Zero turns off Qt's expiry by age, 30 seconds by default, so a slow make() keeps its lock.
    lock.setStaleLockTime(0);
    if (!lock.lock())
        throw std::runtime_error("cannot lock " + what.toStdString());
}

// PLACE/KEY/NAME/dataset.db. Holds are taken, and keys removed, only under
// the place's lock, so that no one takes a hold on a key being removed.
class FileStore : public DatasetCache::Store {
public:
    FileStore(const QString &place, const QString &key) : place_(place), key_(key)
    {
        place_.mkpath(QStringLiteral("."));
        // Held until the shared flock is taken: otherwise a sweep could delete the key's folder in
        // between and leave this hold on a file no longer in it.
        QLockFile lock(placeLockPath());
        take(lock, place_.path());
        place_.mkpath(key_);
        hold_ = openHold(key_);
        if (hold_ < 0 || ::flock(hold_, LOCK_SH) != 0) {
            if (hold_ >= 0)
                ::close(hold_);
            throw std::runtime_error("cannot hold the made test datasets of " + key.toStdString());
        }
    }

    ~FileStore() override
    {
        if (hold_ >= 0)
            ::close(hold_);
    }

    QString dataset(const QString &name, DatasetCache::Sweep sweep, const std::function<void(const QString &)> &make,
                    const QString &from) override
    {
        const QDir folder(place_.filePath(key_ + QLatin1Char('/') + name));
        folder.mkpath(QStringLiteral("."));
        const QString path = folder.filePath(QStringLiteral("dataset.db"));
        QLockFile lock(folder.path() + QStringLiteral(".lock"));
        take(lock, path);
        // Another process may have made it during the wait. Only the final rename creates this
        // name, so a file found here is complete.
        if (QFileInfo::exists(path))
            return path;
        // This takes the place's lock while the dataset's is held; no code here takes them in the
        // reverse order, which could deadlock.
        removeUnheld(name, sweep);
        const QString part = path + QStringLiteral(".part");
        // Leftovers of a make that died: QFile::copy refuses an existing target, and SQLite could
        // read an old -wal into the new file.
        for (const QString &f : {part, part + QStringLiteral("-wal"), part + QStringLiteral("-shm")})
            QFile::remove(f);
        if (!from.isEmpty() && !QFile::copy(from, part))
            throw std::runtime_error("cannot copy the made test dataset " + from.toStdString());
        make(part);
        // Every connection is closed: the file holds the whole dataset.
        if (QFileInfo::exists(part + QStringLiteral("-wal")) || !QFile::rename(part, path))
            throw std::runtime_error("the made test dataset was left incomplete: " + part.toStdString());
        return path;
    }

private:
    QString placeLockPath() const { return place_.filePath(QStringLiteral("holds.lock")); }

    int openHold(const QString &key) const
    {
        // O_CLOEXEC matters because a child process that inherited the descriptor would keep the
        // lock alive after this store closes it.
        return ::open(QFile::encodeName(place_.filePath(key + QStringLiteral("/hold"))).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    }

    void removeUnheld(const QString &name, DatasetCache::Sweep sweep)
    {
        QLockFile lock(placeLockPath());
        take(lock, place_.path());
        for (const QString &key : place_.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (key == key_)
                continue;
            const int hold = openHold(key);
            if (hold < 0)
                continue;
            const auto close = qScopeGuard([hold] { ::close(hold); });
            // flock belongs to each separate open, so a second store in this same process counts
            // as a holder too.
            if (::flock(hold, LOCK_EX | LOCK_NB) != 0)
                continue; // a process holds it
            QDir folder(place_.filePath(key));
            // With names a and b under a key, sweeping a leaves b and hold, so the folder stays;
            // once only hold is left, it goes too.
            if (sweep == DatasetCache::Sweep::SameName) {
                QDir(folder.filePath(name)).removeRecursively();
                if (folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot) != QStringList{QStringLiteral("hold")})
                    continue;
            }
            folder.removeRecursively();
        }
        // Files at the top were made by an earlier layout, which kept no holds.
        if (sweep == DatasetCache::Sweep::EveryKey)
            for (const QString &f : place_.entryList(QDir::Files | QDir::Hidden))
                if (!f.startsWith(QLatin1String("holds.lock")))
                    place_.remove(f);
    }

    QDir place_;
    QString key_;
    int hold_ = -1;
};

// Templates PLACE_tpl_NAME_K, made as PLACE_prt_NAME_K; K digests the key.
// A hold is a shared advisory lock on the place and K, taken on a session
// that lasts as long as the store; removing takes it exclusively.
class ServerStore : public DatasetCache::Store {
public:
    ServerStore(const QString &place, const QString &key) : place_(place), keyDigest_(textDigest(key))
    {
        // Waits while a sweep has this key locked exclusively, so no template is looked up while
        // it is being dropped.
        session_.column(QStringLiteral("SELECT pg_advisory_lock_shared(%1)").arg(holdLock(keyDigest_)));
    }

    QString dataset(const QString &name, DatasetCache::Sweep sweep, const std::function<void(const QString &)> &make,
                    const QString &from) override
    {
        static const QRegularExpression other(QStringLiteral("[^a-z0-9_]"));
        // A name over 30 characters becomes its first 17 plus a digest of up to 13, so 30 at most.
        // With the place zt a template name then has at most 7 + 30 + 1 + 13 = 51 characters.
        const QString shortName = (name.size() <= 30 ? name : name.left(17) + textDigest(name)).toLower().replace(other, QStringLiteral("_"));
        const QString tpl = place_ + QStringLiteral("_tpl_") + shortName + QLatin1Char('_') + keyDigest_;
        const QString part = place_ + QStringLiteral("_prt_") + shortName + QLatin1Char('_') + keyDigest_;
        // The server cuts names to 63 characters: a longer one would never be
        // found again, and every process would make the template anew.
        if (tpl.size() > 63)
            throw std::runtime_error("the test template name is too long: " + tpl.toStdString());
        const QString making = QStringLiteral("hashtext('zarn test dataset making'), hashtext('%1')").arg(tpl);
        session_.column(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(making));
        // The session outlives this call, so the lock must be given back when make() throws too.
        // An exception escaping the guard would end the program.
        const auto unlock = qScopeGuard([&] {
            try {
                session_.column(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(making));
            } catch (...) {
                // The lock goes with the session.
            }
        });
        if (session_.column(QStringLiteral("SELECT datname FROM pg_database WHERE datname = '%1'").arg(tpl)).isEmpty()) {
            removeUnheld(shortName, sweep);
            // FORCE ends sessions left on a half-made database; the making lock keeps other stores
            // from filling it at this moment.
            session_.column(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(part));
            if (from.isEmpty())
                session_.column(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(part));
            else
                session_.column(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\" STRATEGY FILE_COPY")
                                    .arg(part, QUrl(from).path().mid(1)));
            make(uri(part));
            // PostgreSQL refuses to rename a database with open sessions, so a connection left by
            // make() fails here. The template name appears only once make() has finished.
            session_.column(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(part, tpl));
        }
        return uri(tpl);
    }

private:
    QString holdLock(const QString &keyDigest) const
    {
        return QStringLiteral("hashtext('zarn test dataset holds'), hashtext('%1/%2')").arg(place_, keyDigest);
    }

    static QString uri(const QString &database)
    {
        QUrl url(qEnvironmentVariable("ZARN_TEST_DB"));
        url.setPath(QLatin1Char('/') + database);
        return url.toString();
    }

    void removeUnheld(const QString &shortName, DatasetCache::Sweep sweep)
    {
        const QString tplPrefix = place_ + QStringLiteral("_tpl_"), partPrefix = place_ + QStringLiteral("_prt_");
        // left() compares the prefix literally; in a LIKE pattern each underscore would match any
        // character.
        const QStringList databases = session_.column(
            QStringLiteral("SELECT datname FROM pg_database WHERE left(datname, %1) IN ('%2', '%3')")
                .arg(tplPrefix.size())
                .arg(tplPrefix, partPrefix));
        for (const QString &database : databases) {
            const QString rest = database.mid(tplPrefix.size());
            // For a rest of first_shop_1k2 the digest is 1k2 and the short name first_shop; the
            // split works because a digest has no underscore.
            const QString keyDigest = rest.section(QLatin1Char('_'), -1);
            if (keyDigest == keyDigest_ ||
                (sweep == DatasetCache::Sweep::SameName && rest.section(QLatin1Char('_'), 0, -2) != shortName))
                continue;
            if (session_.column(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(holdLock(keyDigest))).value(0) !=
                QLatin1String("true"))
                continue; // a process holds it
            try {
                session_.column(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(database));
            } catch (const std::exception &) {
                // Someone is connected after all: it stays for a later sweep.
            }
            session_.column(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(holdLock(keyDigest)));
        }
    }

    ServerSession session_;
    QString place_;
    QString keyDigest_;
};

} // namespace

DatasetCache::DatasetCache(const QString &place, const QString &key)
{
    if (onTestServer())
        store_ = std::make_unique<ServerStore>(place, key);
    else
        store_ = std::make_unique<FileStore>(place, key);
}

DatasetCache::~DatasetCache() = default;

QString DatasetCache::dataset(const QString &name, Sweep sweep, const std::function<void(const QString &)> &make,
                              const QString &from)
{
    return store_->dataset(name, sweep, make, from);
}

QString DatasetCache::keyOf(const QString &run, const QString &program, const QDate &today)
{
    // The day comes last, always eight digits, so that no run and day give
    // the key of another.
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    if (!run.isEmpty()) {
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,40}$"));
        return QStringLiteral("run_%1_%2").arg(plain.match(run).hasMatch() ? run : textDigest(run), day);
    }
    // Size and modification time stand for the build, so a rebuilt program gets a new key; a size
    // of 1000 is written rs in base 36.
    const QFileInfo file(program);
    return QStringLiteral("p_%1_%2_%3")
        .arg(QString::number(file.size(), 36), QString::number(file.lastModified().toMSecsSinceEpoch(), 36), day);
}

} // namespace zarn::test
