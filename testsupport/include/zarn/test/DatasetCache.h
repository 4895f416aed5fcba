#pragma once
// The made datasets that test processes share, and the holds that keep them
// while they are used. ShopDataset keeps its made datasets here.
//
// A made dataset is filed under a key: the run of the whole suite and the
// day, or for a program started by hand its build and day. The demo is dated
// around the day it is made, so a process started after midnight needs the
// new day's. A process holds its key from the look-up for as long as the
// object lives (a copy of a SQLite dataset names files beside the made one).
// The process that makes a dataset first removes the datasets of other keys
// that no process holds: of every other key when its key is a run's, since a
// run (or its new day) starts there; only those of the same name otherwise.
// So a made dataset never goes while a process holds its key, even one of the
// day before, and a run makes each dataset once a day.
//
// On SQLite the place is a folder: PLACE/KEY/NAME/dataset.db, and each holder
// has PLACE/KEY/hold locked (flock) shared. On PostgreSQL the place is a name
// prefix on the test server: the template PLACE_tpl_NAME_K (K a digest of the
// key), held by session-level advisory locks.

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace zarn::test {

class DatasetCache {
public:
    enum class Sweep {
        EveryKey, // a run starts: the other keys' datasets of every name
        SameName, // a program started by hand: the other keys' of its name
    };

    // Holds `key` in `place`, on the backend ZARN_TEST_DB chooses.
    DatasetCache(const QString &place, const QString &key);
    ~DatasetCache();
    DatasetCache(const DatasetCache &) = delete;
    DatasetCache &operator=(const DatasetCache &) = delete;

    // The made dataset `name` of the key, as TestDataset(source) takes it;
    // when missing, made by `make` given the path or URI to write (on
    // PostgreSQL an empty database), after the sweep. With `from`, another
    // made dataset of the key, what `make` is given starts as a copy of it.
    QString dataset(const QString &name, Sweep sweep, const std::function<void(const QString &)> &make,
                    const QString &from = {});

    // The key of a run of the suite on `today`; for a program started by
    // hand (`run` empty), its build and `today`.
    static QString keyOf(const QString &run, const QString &program, const QDate &today);

    class Store;

private:
    std::unique_ptr<Store> store_;
};

// A short, stable digest of a text, for names.
QString textDigest(const QString &text);

} // namespace zarn::test
