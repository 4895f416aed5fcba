#pragma once
// A dataset made by the dataset command, for one test, on the backend chosen
// by ZARN_TEST_DB. The dataset command (the program zarn-dataset beside the
// test programs) makes it once per run of the suite (ZARN_TEST_DATASET_RUN,
// set by ./test) and day, or for a program started by hand once per build
// and day, with the demo dated around that day; a program then adds to a
// copy of it what only it declares (its tests' own tables and menus), and
// every test gets a copy of that: a file copy on SQLite, a database made from
// a template on PostgreSQL. So each test runs on the tables and rows a real
// shop has, at the price of a copy.
//
// The made datasets are kept beside the test programs (SQLite) or as
// template databases on the server (PostgreSQL), see DatasetCache: within a
// run's day, every program shares the command's made dataset of each kind,
// those that declare the same tables and menus share one completed copy, and
// the first making of a run (or of its next day) removes what earlier ones
// left, but nothing a process still holds. Tests that need an empty dataset
// keep TestDataset.

#include "zarn/test/TestDataset.h"

#include <memory>

namespace zarn::test {

class ShopDataset {
public:
    enum class Kind {
        Shop,       // the demonstration shop: customers, items, documents
        FirstStart, // what a new dataset holds before anyone works in it
    };
    explicit ShopDataset(Kind kind = Kind::Shop);
    ~ShopDataset();
    ShopDataset(const ShopDataset &) = delete;
    ShopDataset &operator=(const ShopDataset &) = delete;

    const QString &path() const { return ds_.path(); }
    bool isPostgres() const { return ds_.isPostgres(); }
    db::ConnectionPtr connect() const { return ds_.connect(); }
    QString tempDir() const { return ds_.tempDir(); }

    // The administrator the dataset command wrote, and the password it was
    // given.
    static QString adminUser();
    static QString adminPassword();

    // The demo's Order Entry tools invoice put a cent off, as an older
    // release rounded it: its laying line's amount up a cent and its
    // sub-total summed from it, for the integrity report to correct and the
    // posting to refuse until then.
    static void PutDemoToolsInvoiceACentOff(db::Connection &con);

    struct Hold;

private:
    // Holds the made dataset (and what lies beside it) for as long as the
    // copy is used, and longer: see holdMade.
    std::shared_ptr<Hold> held_;
    TestDataset ds_;
};

} // namespace zarn::test
