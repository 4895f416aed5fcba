/*
 * Builds one SQL statement from a set of choices and runs it in parallel, with a thread and a
 * connection per period, adding the results into one tree of entities, codes and month cells.
 * BuildSalesQuery gives the text and parameters, PeriodsOf the date ranges, and
 * TSalesGathering::Start takes both. Workers share the tree under its mutex, the failure record
 * under another and an atomic stop flag. They report their end by queued calls, so the counters
 * and signals stay on the gathering object's thread. Finished follows the last report, with an
 * emptied tree if a period failed.
 */
#include "zarn/oe/SalesHistoryEngine.h"

#include "AnalysisKit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"

#include <QMetaObject>
#include <QThread>
#include <algorithm>

namespace zarn::oe {

namespace {

using analysis::s;

// Opens the thread's own connection; twelve threads log on at once and a
// busy dataset may refuse some of them at first.
db::ConnectionPtr openWorkerConnection(const db::Connection &program, const std::atomic<bool> &stop)
{
    // Up to 41 attempts with 50 ms between them, so a lasting refusal costs about two seconds of
    // sleep before the exception reaches runPeriod. A raised stop flag ends the retries at the
    // next refusal.
    for (int attempt = 0;; ++attempt) {
        try {
            return program.clone();
        } catch (const std::exception &) {
            if (attempt >= 40 || stop)
                throw;
            QThread::msleep(50);
        }
    }
}

} // namespace

// ---- tree --------------------------------------------------------------------

TSalesNode &TSalesNode::FindOrAdd(const QString &code)
{
    // The index holds plain pointers. They survive growth and sorting of Children, because the
    // vector moves the unique_ptrs and not the nodes.
    if (TSalesNode *found = index_.value(code))
        return *found;
    Children.push_back(std::make_unique<TSalesNode>(code));
    TSalesNode *added = Children.back().get();
    index_.insert(code, added);
    return *added;
}

// Orders one level only; the nodes further down need their own call.
void TSalesNode::SortByCode()
{
    // Stable, so the order stays the one of arrival where codes are equal.
    std::stable_sort(Children.begin(), Children.end(),
                     [](const auto &a, const auto &b) { return QString::compare(a->Code, b->Code, Qt::CaseSensitive) < 0; });
}

// A month outside 1 to 12, such as 0, asks for the whole year. The year index is not checked here
// and must be 0 or 1. Once a node has children its own cells are left out, so amounts must sit on
// the leaves, which holds while the paths added in a run have one length.
TMonthCell TSalesNode::Sum(int yearIndex, int month) const
{
    TMonthCell total;
    if (Children.empty()) {
        if (month >= 1 && month <= 12)
            return Cells[size_t(yearIndex)][size_t(month - 1)];
        for (const TMonthCell &c : Cells[size_t(yearIndex)])
            total += c;
        return total;
    }
    for (const auto &child : Children)
        total += child->Sum(yearIndex, month);
    return total;
}

// Takes no lock itself: the caller must hold mutex_, as AddSale does. Without a split per entity
// the single root is named after whichever entity arrives first, and later ones fall into it.
TSalesNode *TEntityList::FindEntity(const QString &entity)
{
    if (!perEntity_) {
        if (entities_.empty())
            entities_.push_back(std::make_unique<TSalesNode>(entity));
        return entities_.front().get();
    }
    if (TSalesNode *found = index_.value(entity))
        return found;
    entities_.push_back(std::make_unique<TSalesNode>(entity));
    index_.insert(entity, entities_.back().get());
    return entities_.back().get();
}

// Cost comes before sales here, and both are Money, so a swapped call would still compile.
void TEntityList::AddSale(const QString &entity, const QStringList &path, int yearIndex, db::Money cost,
                          db::Money sales, int month)
{
    // Dropped before a node is made, so a sale out of range leaves no empty branch behind.
    if (month < 1 || month > 12 || yearIndex < 0 || yearIndex > 1)
        return;
    const std::lock_guard lock(mutex_);
    TSalesNode *node = FindEntity(entity);
    for (const QString &code : path)
        node = &node->FindOrAdd(code);
    TMonthCell &cell = node->Cells[size_t(yearIndex)][size_t(month - 1)];
    cell.Sales += sales;
    cell.Cost += cost;
}

// Returns with the mutex held. The same thread must call UnlockList afterwards; until then workers
// wait in AddSale.
std::vector<std::unique_ptr<TSalesNode>> &TEntityList::LockList()
{
    mutex_.lock();
    return entities_;
}

void TEntityList::UnlockList() { mutex_.unlock(); }

void TEntityList::Sort()
{
    const std::lock_guard lock(mutex_);
    std::stable_sort(entities_.begin(), entities_.end(),
                     [](const auto &a, const auto &b) { return QString::compare(a->Code, b->Code, Qt::CaseSensitive) < 0; });
}

void TEntityList::Clear()
{
    const std::lock_guard lock(mutex_);
    entities_.clear();
    // The index must go together with the nodes, or the next lookup would return a pointer to a
    // freed one.
    index_.clear();
}

bool TEntityList::Empty()
{
    const std::lock_guard lock(mutex_);
    return entities_.empty();
}

// ---- the run -----------------------------------------------------------------

TSalesGathering::TSalesGathering(db::ConnectionPtr con, TEntityList &tree, QObject *parent)
    : QObject(parent), con_(std::move(con)), tree_(tree)
{
}

// The threads use this object's members, so they have to end before those are destroyed.
TSalesGathering::~TSalesGathering() { joinAll(); }

// The connection must already be owned by a shared_ptr, since shared_from_this throws otherwise.
std::vector<TPeriodRun> TSalesGathering::PeriodsOf(db::Connection &con, const QString &year, int yearIndex)
{
    std::vector<TPeriodRun> periods;
    db::Query q(std::const_pointer_cast<db::Connection>(con.shared_from_this()),
                s("SELECT PERIOD, START, \"END\" FROM PERIODS WHERE REALPERIOD LIKE :Y AND PERIOD NOT LIKE '__13' "
                  "ORDER BY PERIOD"));
    q.setParam(s("Y"), db::LikePattern::StartsWith(year.trimmed()));
    for (q.open(); !q.eof(); q.next()) {
        TPeriodRun p;
        p.Period = q[s("PERIOD")].asString().trimmed();
        // The third and fourth characters are the month: "2403" gives 3. Text that is no number
        // gives 0 and fails the range test below.
        p.Month = p.Period.mid(2, 2).toInt();
        p.YearIndex = yearIndex;
        p.Start = q[s("START")].asDate();
        p.End = q[s("END")].asDate();
        // Outside the cells of a year: skipped, never written past them.
        if (p.Month >= 1 && p.Month <= 12)
            periods.push_back(p);
    }
    return periods;
}

// Belongs on the object's own thread: the ends are queued to it, so none is counted before control
// returns to the event loop.
void TSalesGathering::Start(const TSalesQuery &query, const std::vector<TPeriodRun> &periods)
{
    // A run never adds into a tree that another run is still filling.
    joinAll();
    tree_.Clear();
    stop_ = false;
    failedPeriod_.clear();
    failureText_.clear();
    started_ = finished_ = 0;
    allStarted_ = false;
    // A new number lets the queued ends of an earlier run be told apart and ignored.
    ++run_;
    running_ = true;
    try {
        for (TPeriodRun p : periods) {
            p.Run = run_;
            threads_.emplace_back([this, query, p] { runPeriod(query, p); });
            ++started_;
        }
    } catch (...) {
        running_ = false;
        joinAll();
        throw;
    }
    allStarted_ = true;
    // With no periods no thread will report, so this call emits Finished at once. Otherwise
    // finished_ is still 0 and it returns without effect.
    threadEnded();
}

void TSalesGathering::runPeriod(TSalesQuery query, TPeriodRun period)
{
    try {
        if (BeforePeriodQuery)
            BeforePeriodQuery(period);
        const db::ConnectionPtr con = openWorkerConnection(*con_, stop_);
        {
            db::Query q(con, query.Sql);
            for (auto it = query.Params.cbegin(); it != query.Params.cend(); ++it)
                q.setParam(it.key(), it.value());
            // BuildSalesQuery leaves these two out of Params because they differ from thread to
            // thread.
            q.setParam(s("PSTART"), period.Start);
            q.setParam(s("PEND"), period.End);
            q.open();
            const QString costField = query.TrueCost ? s("COST") : s("SALESCOST");
            for (; !q.eof() && !stop_; q.next()) {
                const QString entity = q[s("ENTITY")].asString();
                const QString salesman = q[s("SALESMAN")].asString();
                if (query.Rows == TSalesRows::Documents) {
                    tree_.AddSale(entity, {salesman}, period.YearIndex, q[costField].asMoney(), q[s("SUBTOTAL")].asMoney(),
                                  period.Month);
                    continue;
                }
                const bool shipped = CountsQtyShip(GetDocType(q[s("TYPE")].asString()));
                const double qty = shipped ? q[s("QTYSHIP")].asFloat() : q[s("QTYORDER")].asFloat();
                // Rounded per line, before adding up: three lines of 0.333 at 1.00 count 0.33 each
                // and make 0.99, not 1.00.
                const db::Money sales = RoundTo2DP(q[s("PRICE")].asMoney().multipliedBy(qty));
                const db::Money cost = RoundTo2DP(q[costField].asMoney().multipliedBy(qty));
                const QString group = q[query.Rows == TSalesRows::LinesByClass ? s("CLASS") : s("CATEGORY")].asString();
                const QStringList path = query.Rows == TSalesRows::CategoryThenSales ? QStringList{group, salesman}
                                                                                       : QStringList{salesman, group};
                tree_.AddSale(entity, path, period.YearIndex, cost, sales, period.Month);
            }
        }
    } catch (const std::exception &e) {
        const std::lock_guard lock(failMutex_);
        // The first failure is kept. It is recorded before stop_ rises, so a period that gives up
        // because of the flag cannot replace it.
        if (failedPeriod_.isEmpty()) {
            failedPeriod_ = period.Period;
            failureText_ = QString::fromUtf8(e.what());
        }
        // The run is failed already: the other periods need not finish.
        stop_ = true;
    } catch (...) {
        const std::lock_guard lock(failMutex_);
        if (failedPeriod_.isEmpty()) {
            failedPeriod_ = period.Period;
            failureText_ = s("unknown error");
        }
        stop_ = true;
    }
    // Sent after success, failure and stop alike, because threadEnded waits until finished_
    // reaches started_.
    QMetaObject::invokeMethod(
        this,
        [this, run = period.Run] {
            // An end told after its run was stopped belongs to no run.
            if (run != run_)
                return;
            ++finished_;
            threadEnded();
        },
        Qt::QueuedConnection);
}

void TSalesGathering::threadEnded()
{
    if (!running_)
        return;
    if (finished_ > 0)
        emit PeriodEnded(finished_);
    if (!allStarted_ || finished_ < started_)
        return;
    // Every thread has told its end: none touches the tree any more.
    joinAll();
    running_ = false;
    bool ok;
    {
        const std::lock_guard lock(failMutex_);
        ok = failedPeriod_.isEmpty();
    }
    // Part of the periods may have been added already, and such totals would pass for complete
    // ones.
    if (!ok)
        tree_.Clear();
    emit Finished(ok);
}

// Blocks until the workers have left and emits no Finished. Ends still queued find running_ false
// and do nothing; the tree keeps what was added so far.
void TSalesGathering::Stop()
{
    stop_ = true;
    joinAll();
    running_ = false;
}

void TSalesGathering::joinAll()
{
    if (threads_.empty())
        return;
    stop_ = stop_ || running_;
    for (std::thread &t : threads_)
        if (t.joinable())
            t.join();
    threads_.clear();
}

// ---- the statement -----------------------------------------------------------

TSalesQuery BuildSalesQuery(TSalesRows rows, const TSalesChoices &c, bool trueCost)
{
    TSalesQuery q;
    q.Rows = rows;
    q.TrueCost = trueCost;
    QStringList sql;
    const char *dateFields[] = {"O.\"DATE\"", "O.LAYDATE", "O.REQDDATE"};
    // Choices out of range are clamped: a DateType of 7 becomes 2 and selects O.REQDDATE.
    const QString dateField = QLatin1String(dateFields[qBound(0, c.DateType, 2)]);
    const char *docTypes[] = {"('I','C')", "('Q','M')", "('O')"};
    const QString docTypeList = QLatin1String(docTypes[qBound(0, c.DocType, 2)]);
    if (rows == TSalesRows::Documents) {
        sql << s("SELECT O.SUBTOTAL, O.COST, O.SALESCOST, O.SALESMAN, O.ENTITY FROM OE O")
            << s("WHERE ") + dateField + s(" BETWEEN :PSTART AND :PEND") << s("AND O.TYPE IN ") + docTypeList;
    } else {
        // runPeriod reads this column back by its bare name with the same test on the rows, so
        // both places must change together.
        const QString group = rows == TSalesRows::LinesByClass ? s("I.CLASS") : s("I.CATEGORY");
        sql << s("SELECT D.TYPE, D.QTYSHIP, D.QTYORDER, D.PRICE, D.COST, D.SALESCOST, O.SALESMAN, O.ENTITY, ") + group
            << s("FROM OEDET D INNER JOIN OE O ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE INNER JOIN ITEM I ON D.ITEM = I.ITEM")
            << s("WHERE D.TYPE IN ") + docTypeList << s("AND ") + dateField + s(" BETWEEN :PSTART AND :PEND");
        if (!c.Groups.isEmpty())
            sql << s("AND ") + group + s(" IN (") + analysis::BoundList(c.Groups, s("G"), q.Params) + QLatin1Char(')');
        // Kits are priced through their parts: their own lines never count.
        sql << s("AND I.TYPE <> ") + ITToString(itKit);
    }
    // Completed matters for unposted documents only; a Posted value other than 1 or 2 adds no
    // condition.
    if (c.Posted == 1)
        sql << s("AND O.POSTED = TRUE");
    else if (c.Posted == 2)
        sql << s("AND O.POSTED = FALSE") << (c.Completed ? s("AND O.COMPLETE = TRUE") : s("AND O.COMPLETE = FALSE"));
    if (!c.SalesPeople.isEmpty())
        sql << s("AND O.SALESMAN IN (") + analysis::BoundList(c.SalesPeople, s("SP"), q.Params) + QLatin1Char(')');
    if (!c.Entity.isEmpty()) {
        sql << s("AND O.ENTITY = :ENT");
        q.Params.insert(s("ENT"), c.Entity);
    }
    q.Sql = sql.join(QLatin1Char('\n'));
    return q;
}

} // namespace zarn::oe
