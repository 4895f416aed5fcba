#pragma once
// The period gathering of the sales history reports: one thread per
// accounting period, each on a connection of its own to the program's
// dataset, adding its rows into one tree of accumulators under one lock.
// The end of the run is told on the main thread, once every thread of it has
// ended; a failed period ends the run as failed, so that nothing partial is
// ever printed as complete.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zarn::oe {

struct TMonthCell {
    db::Money Cost;
    db::Money Sales;
    TMonthCell &operator+=(const TMonthCell &o)
    {
        Cost += o.Cost;
        Sales += o.Sales;
        return *this;
    }
};

// One object of the tree: an entity, a group below it or a leaf. Leaves hold
// the cells: two years of twelve periods.
class TSalesNode {
public:
    explicit TSalesNode(QString code) : Code(std::move(code)) {}
    QString Code;
    std::array<std::array<TMonthCell, 12>, 2> Cells{};
    std::vector<std::unique_ptr<TSalesNode>> Children;

    // The child of exactly that code, else a new one appended; found by key,
    // so a long list costs no walk.
    TSalesNode &FindOrAdd(const QString &code);
    // Children ascending by code, ordinal comparison.
    void SortByCode();
    // Period 1 to 12, or 0 for the whole year: the leaf's own cells, else
    // the sum over everything below.
    TMonthCell Sum(int yearIndex, int month) const;

private:
    QHash<QString, TSalesNode *> index_;
};

class TEntityList {
public:
    // On: a group per entity code. Off: every row into one group, headed by
    // the entity of the first row.
    void SetGroupByEntity(bool on) { perEntity_ = on; }
    bool GroupByEntity() const { return perEntity_; }

    // Adds one row along `path` (one or two codes below the entity); safe
    // from any thread. A period outside 1 to 12 is refused.
    void AddSale(const QString &entity, const QStringList &path, int yearIndex, db::Money cost, db::Money sales,
                 int month);

    std::vector<std::unique_ptr<TSalesNode>> &LockList();
    void UnlockList();
    void Sort();
    void Clear();
    bool Empty();

private:
    TSalesNode *FindEntity(const QString &entity);
    std::mutex mutex_;
    std::vector<std::unique_ptr<TSalesNode>> entities_;
    QHash<QString, TSalesNode *> index_;
    bool perEntity_ = false;
};

// One period of a run.
struct TPeriodRun {
    QString Period; // "YYMM"
    int Month = 0;  // 1 to 12
    int YearIndex = 0;
    QDate Start, End;
    int Run = 0; // the run it was started in
};

// What a run reads: the statement (dates bound as :PSTART and :PEND, every
// key bound too), how its rows are added, and the cost column.
enum class TSalesRows {
    Documents,        // SubTotal and cost of headers, by salesperson
    LinesByClass,     // line values, by salesperson then item class
    LinesByCategory,  // line values, by salesperson then item category
    CategoryThenSales // line values, by item category then salesperson
};

struct TSalesQuery {
    QString Sql;
    db::Params Params;
    TSalesRows Rows = TSalesRows::Documents;
    bool TrueCost = false;
};

class TSalesGathering : public QObject {
    Q_OBJECT
public:
    TSalesGathering(db::ConnectionPtr con, TEntityList &tree, QObject *parent = nullptr);
    // Asks every thread to stop and waits for it: nothing outlives the tree.
    ~TSalesGathering() override;

    // Periods 01 to 12 of a year (its REALPERIOD year), in period order.
    static std::vector<TPeriodRun> PeriodsOf(db::Connection &con, const QString &year, int yearIndex);

    // Starts one thread per period into a cleared tree; a run without
    // periods ends at once. A failure while starting stops and joins what
    // was started, then passes on.
    void Start(const TSalesQuery &query, const std::vector<TPeriodRun> &periods);
    bool Running() const { return running_; }
    int StartedThreads() const { return started_; }
    int FinishedThreads() const { return finished_; }
    // Asks the threads to stop and waits for every one.
    void Stop();

    // The first failed period of the run and what failed.
    QString FailedPeriod() const { return failedPeriod_; }
    QString FailureText() const { return failureText_; }

    // Runs in each thread before its query; a throw fails that period.
    std::function<void(const TPeriodRun &)> BeforePeriodQuery;

signals:
    void PeriodEnded(int finished);
    // On the main thread, once per run, after the last thread has ended.
    void Finished(bool ok);

private:
    void runPeriod(TSalesQuery query, TPeriodRun period);
    void threadEnded();
    void joinAll();

    db::ConnectionPtr con_;
    TEntityList &tree_;
    std::vector<std::thread> threads_;
    std::atomic<bool> stop_{false};
    std::mutex failMutex_;
    QString failedPeriod_, failureText_;
    bool running_ = false;
    bool allStarted_ = false;
    int started_ = 0;
    int finished_ = 0;
    int run_ = 0;
};

// The template of a run, built from the dialog's choices.
struct TSalesChoices {
    int DateType = 0;   // 0 creation, 1 lay, 2 posted (required)
    int DocType = 0;    // 0 invoices and credits, 1 quotes, 2 orders
    int Posted = 0;     // 0 all, 1 posted, 2 unposted
    bool Completed = false;
    QStringList SalesPeople; // empty: all
    QString Entity;          // empty: all
    QStringList Groups;      // classes or categories; empty: all
};
TSalesQuery BuildSalesQuery(TSalesRows rows, const TSalesChoices &choices, bool trueCost);

} // namespace zarn::oe
