/*
 * Finds customers or vendors whose last document is not later than a cut-off date and makes the
 * ones the user leaves ticked inactive. A loader thread queues each ID with its latest order date,
 * eight workers take IDs off that queue and test them on connections of their own, and a timer in
 * the window's thread collects finished threads and then fills the grid. They share one BulkLists
 * per run: the queue, loaderDone and loaderError are guarded by inputLock, the results and
 * failures by resultLock. The threads call back into the window to make their modules, so they
 * must be joined before it is destroyed.
 */
#include "MasterText.h"
#include "zarn/ad/BulkInactive.h"

#include "zarn/ad/MasterRules.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zarn::ad {

using masters::s;

namespace {

// Each worker opens a connection of its own, so this number also sets how many logons a run adds
// to the loader's.
constexpr int kWorkers = 8;

// A date as the backends hand back an aggregate of a date column.
QDate dateOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // A text value counts by its first ten characters: "2023-04-05 00:00:00" is read as
    // 2023-04-05, and anything not in ISO form gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The short date format with the full year, so that a typed date never
// lands in another century.
QString shortDateFormat()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // The test comes first because replacing "yy" inside "yyyy" would double it to eight letters.
    // "d/M/yy" becomes "d/M/yyyy".
    if (!f.contains(s("yyyy")))
        f.replace(s("yy"), s("yyyy"));
    return f;
}

// Empty or incomplete text gives an invalid date, which callers must test for.
QDate typedDate(const QString &text) { return QLocale().toDate(text.trimmed(), shortDateFormat()); }

// Opens the module's connection, trying again for a while: the loader and
// eight workers log on at the same moment, and a busy dataset may refuse
// some of them at first.
void connectModule(TdmBulkMaster &dm, const std::atomic<bool> &stop)
{
    // Attempts 0 to 40 make 41 tries with 40 pauses of 50 ms, about two seconds besides the time
    // the logons take.
    for (int attempt = 0;; ++attempt) {
        try {
            dm.con();
            return;
        } catch (const std::exception &) {
            // The last error goes on to the caller, which records it for the user. A stop request
            // ends the retries after the current failure.
            if (attempt >= 40 || stop)
                throw;
            QThread::msleep(50);
        }
    }
}

} // namespace

// ---- data modules -----------------------------------------------------------

TdmBulkMaster::TdmBulkMaster(db::ConnectionPtr main) : main_(std::move(main)) {}
TdmBulkMaster::~TdmBulkMaster() = default;

// A clone that throws leaves con_ empty, so the next call tries again; connectModule relies on
// this. The first call must come from the thread that will use the module.
db::Connection &TdmBulkMaster::con()
{
    // Opened in the thread that uses it: a clone of the program's dataset
    // under the program's user.
    if (!con_)
        con_ = main_->clone();
    return *con_;
}

// Tests one ID from the cheapest question to the dearest. The cut-off day itself still passes:
// with a cut-off of 2023-06-30, a last order on that day is accepted and one on 2023-07-01 is
// refused. SetCutOffDate must have been called before.
bool TdmBulkMaster::CanMakeInactive(const QString &id, const QDate &lastDate)
{
    db::Connection &c = con();
    // The record is read afresh, since it may have been deleted or made inactive after the loader
    // queued it.
    const QVariantList r = c.row(QStringLiteral("SELECT InActive FROM %1 WHERE ID = :ID").arg(table()), {{s("ID"), id}});
    if (r.isEmpty() || r.value(0).toBool())
        return false;
    if (lastDate.isValid()) {
        if (lastDate > cutOff_)
            return false;
    } else {
        // Without an order document the second date decides; neither: kept.
        const QDate second = dateOf(c.scalar(secondDateSql(), {{s("ID"), id}}));
        // An ID with neither date is left out of the results, so a new record without documents is
        // not offered.
        if (!second.isValid() || second > cutOff_)
            return false;
    }
    // The check refuses by throwing EZarnException, which here means no. Other exceptions pass
    // through to the worker, which counts the record as failed.
    try {
        check(id);
    } catch (const EZarnException &) {
        return false;
    }
    return true;
}

QString TdmBulkCust::LoadSql() const
{
    // The outer join keeps customers without orders; their LastDate is null and arrives as an
    // invalid date, which sends CanMakeInactive to the second date. The loader reads the columns
    // by the names LastDate and ID, so every LoadSql has to supply both.
    return s("SELECT MAX(O.[Date]) LastDate, C.ID FROM Cust C LEFT OUTER JOIN OE O ON C.ID = O.ID GROUP BY C.ID "
             "ORDER BY C.ID");
}

QString TdmBulkCust::secondDateSql() const { return s("SELECT MAX(DateOut) FROM SampleIO WHERE ID = :ID"); }

void TdmBulkCust::check(const QString &id) { CheckCustomerCanBeInactive(con(), id); }

QString TdmBulkVendor::LoadSql() const
{
    // A vendor has no order of its own: the date comes from orders with a detail line naming it in
    // ParentVend. Header and line are matched on both Number and Type.
    return s("SELECT MAX(O.[Date]) LastDate, V.ID FROM Vend V LEFT OUTER JOIN OEDet D ON V.ID = D.ParentVend "
             "LEFT OUTER JOIN OE O ON D.Number = O.Number AND D.\"Type\" = O.\"Type\" GROUP BY V.ID ORDER BY V.ID");
}

QString TdmBulkVendor::secondDateSql() const { return s("SELECT MAX(I.[Date]) FROM IP I WHERE I.ID = :ID"); }

void TdmBulkVendor::check(const QString &id) { CheckVendorCanBeInactive(con(), id, VendorDocs::Both); }

// ---- threads ----------------------------------------------------------------

TBulkInactiveLoadTh::TBulkInactiveLoadTh(std::shared_ptr<BulkLists> lists, BulkModuleFactory make)
    : lists_(std::move(lists)), make_(std::move(make))
{
}

// Fills the queue in the loader's thread. Whatever happens, the end of the method must be reached
// with loaderDone set, or workers facing an empty queue would go on waiting.
void TBulkInactiveLoadTh::run()
{
    try {
        const std::unique_ptr<TdmBulkMaster> dm = make_();
        connectModule(*dm, stop_);
        db::Connection &c = dm->con();
        db::Query q(c.clone(), dm->LoadSql());
        q.open();
        for (q.first(); !q.eof() && !stop_ && !isInterruptionRequested(); q.next()) {
            // The lock is held for one record at a time, so workers can start on the first IDs
            // while the rest are still being read.
            QMutexLocker lock(&lists_->inputLock);
            lists_->input.push_back({q[s("ID")].value().toString(), dateOf(q[s("LastDate")].value())});
            lists_->inputAdded.wakeOne();
        }
    } catch (const std::exception &e) {
        QMutexLocker lock(&lists_->inputLock);
        lists_->loaderError = QString::fromUtf8(e.what());
    }
    QMutexLocker lock(&lists_->inputLock);
    lists_->loaderDone = true;
    // Every idle worker has to learn that no more records come, so all are woken, not one.
    lists_->inputAdded.wakeAll();
}

TBulkInactiveTh::TBulkInactiveTh(std::shared_ptr<BulkLists> lists, BulkModuleFactory make)
    : lists_(std::move(lists)), make_(std::move(make))
{
}

// Takes records until the queue is empty and the loader is done, or until a stop. The module is
// made inside this method so that its connection belongs to this thread.
void TBulkInactiveTh::run()
{
    std::unique_ptr<TdmBulkMaster> dm;
    try {
        dm = make_();
        dm->SetCutOffDate(cutOff_);
        connectModule(*dm, stop_);
    } catch (const std::exception &e) {
        // This worker ends; the others take the records.
        QMutexLocker lock(&lists_->resultLock);
        if (lists_->failure.isEmpty())
            lists_->failure = QString::fromUtf8(e.what());
        return;
    }
    while (!stop_ && !isInterruptionRequested()) {
        std::optional<BulkLoadRecord> rec;
        {
            // Held only while taking a record; the database checks below run unlocked, otherwise
            // the workers would go one after another.
            QMutexLocker lock(&lists_->inputLock);
            if (lists_->input.empty()) {
                // loaderDone counts only once the queue is empty, so records left when the loader
                // ends are still worked off.
                if (lists_->loaderDone)
                    break;
                // An idle worker looks again when the loader adds a record,
                // at the latest after half a second.
                lists_->inputAdded.wait(&lists_->inputLock, 500);
                // wait releases inputLock while it sleeps. Going back to the loop head tests stop_
                // again and looks at the queue afresh, as another worker may have taken the
                // record.
                continue;
            }
            rec = std::move(lists_->input.front());
            lists_->input.pop_front();
        }
        try {
            if (dm->CanMakeInactive(rec->id, rec->lastDate)) {
                QMutexLocker lock(&lists_->resultLock);
                lists_->results << rec->id;
            }
        } catch (const std::exception &e) {
            QMutexLocker lock(&lists_->resultLock);
            // A record that could not be checked is counted and the worker goes on with the next.
            // Only the first message is kept, to be shown when the run is over.
            ++lists_->failed;
            if (lists_->failure.isEmpty())
                lists_->failure = QString::fromUtf8(e.what());
        }
        // Counts accepted, refused and failed records alike, so the progress follows the queue and
        // not the results.
        ++lists_->processed;
    }
}

// ---- the window -------------------------------------------------------------

TfrmBulkInactive::TfrmBulkInactive(Kind kind, db::ConnectionPtr con, QWidget *parent)
    : QDialog(parent), kind_(kind), con_(std::move(con))
{
    const bool cust = kind_ == Kind::Customers;
    setObjectName(cust ? s("frmBulkCustInactive") : s("frmBulkVendInactive"));
    setWindowTitle(cust ? s("Bulk Customer Inactive") : s("Bulk Vendor Inactive"));
    auto *top = new QVBoxLayout(this);
    gbCutOff = new QGroupBox(s("Cut off Date"), this);
    auto *dateRow = new QHBoxLayout(gbCutOff);
    dateRow->addWidget(new QLabel(s("Date :"), gbCutOff));
    // Starts 365 days back, in the same format typedDate reads: opened on 2023-06-30 it proposes
    // 2022-06-30.
    edtDate = new QLineEdit(QLocale().toString(QDate::currentDate().addDays(-365), shortDateFormat()), gbCutOff);
    edtDate->setObjectName(s("edtDate"));
    dateRow->addWidget(edtDate);
    bbnPick = new QPushButton(LoadZarnResString(2002), gbCutOff);
    bbnPick->setObjectName(s("bbnPick"));
    dateRow->addWidget(bbnPick);
    bbnGet = new QPushButton(cust ? s("Get Customers") : s("Get Vendors"), gbCutOff);
    bbnGet->setObjectName(s("bbnGet"));
    dateRow->addWidget(bbnGet);
    top->addWidget(gbCutOff);

    auto *gbList = new QGroupBox(cust ? s("Customers that can be made Inactive") : s("Vendors that can be made Inactive"), this);
    auto *listBox = new QVBoxLayout(gbList);
    dbgResult = new QTableWidget(0, 3, gbList);
    dbgResult->setObjectName(s("dbgResult"));
    dbgResult->setAccessibleName(gbList->title());
    dbgResult->setHorizontalHeaderLabels({LoadZarnResString(cust ? 3026 : 3015), LoadZarnResString(cust ? 3027 : 3016),
                                          LoadZarnResString(3202)});
    dbgResult->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgResult->setContextMenuPolicy(Qt::CustomContextMenu);
    listBox->addWidget(dbgResult);
    top->addWidget(gbList, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    // Names of their own: the editors and the progress box have an OK and a
    // Cancel too.
    bbnOK->setObjectName(s("bbnBulkOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(s("bbnBulkCancel"));
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    top->addLayout(buttons);
    resize(520, 420);

    // Runs only during a run: bbnGetClick starts it, finishRun or stopAndJoin stops it.
    timer_ = new QTimer(this);
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, [this] { poll(); });
    // Handlers that may throw go through runGuarded, because an exception must not escape from a
    // slot into Qt's event loop.
    connect(bbnGet, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnGetClick(); }); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { bbnPickClick(); });
    connect(edtDate, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(edtDate, &QLineEdit::editingFinished, this, [this] {
        // Empty text draws no message; UpdateButtons disables Get for it instead.
        if (!edtDate->text().trimmed().isEmpty() && !dateValid()) {
            edtDate->setFocus();
            edtDate->selectAll();
            ui::showMessage(ui::MessageKind::Error, 6023, FormatZarnMessage(6023, {shortDateFormat().toUpper()}));
        }
    });
    connect(dbgResult, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ToggleTick(row); });
    connect(dbgResult, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(s("&All"), this, [this] { SetAllTicks(true); });
        menu.addAction(s("&None"), this, [this] { SetAllTicks(false); });
        // The position arrives in viewport coordinates, below the header, so it is mapped from the
        // viewport and not from the table.
        menu.exec(dbgResult->viewport()->mapToGlobal(at));
    });
    UpdateButtons();
}

TfrmBulkInactive::~TfrmBulkInactive() { stopAndJoin(); }

// Runs in the loader and worker threads through the factory given to them. It may therefore read
// only members that stay unchanged during a run, here kind_ and con_.
std::unique_ptr<TdmBulkMaster> TfrmBulkInactive::makeModule() const
{
    if (kind_ == Kind::Customers)
        return std::make_unique<TdmBulkCust>(con_);
    return std::make_unique<TdmBulkVendor>(con_);
}

bool TfrmBulkInactive::dateValid() const
{
    return typedDate(edtDate->text()).isValid();
}

void TfrmBulkInactive::bbnPickClick()
{
    const QDate current = typedDate(edtDate->text());
    if (const std::optional<QDate> d = ui::prompter().pickDate(s("Cut off Date"), current))
        edtDate->setText(QLocale().toString(*d, shortDateFormat()));
}

// Starts a run and returns at once; the results arrive later through poll.
void TfrmBulkInactive::bbnGetClick()
{
    if (Running())
        return;
    // Tested before anything is disabled or cleared, so a bad date leaves the window as it was.
    const QDate cutOff = typedDate(edtDate->text());
    if (!cutOff.isValid())
        throw EZarnException(6023, {}, {shortDateFormat().toUpper()});
    // A cancelled loader may still be reading: this run starts after it.
    if (loader_) {
        // finishRun stops the timer as soon as the workers are gone, so a loader that outlived
        // them is not collected by poll and is joined here.
        loader_->SetStop(true);
        loader_->wait();
        loader_.reset();
    }
    started_ = false;
    edtDate->setEnabled(false);
    dbgResult->setEnabled(false);
    dbgResult->setRowCount(0);
    const int total = con_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1")
                                       .arg(kind_ == Kind::Customers ? s("Cust") : s("Vend")))
                          .toInt();
    // The maximum is capped: 80,000 records give 65,535.
    ShowWorking(LoadZarnResString(5000), std::min(total, 65535), [this] { CancelRun(); });
    // Each run gets new lists, so nothing from an earlier run can mix in. The threads share
    // ownership and keep them alive as long as they need them.
    lists_ = std::make_shared<BulkLists>();
    const BulkModuleFactory make = [this] { return makeModule(); };
    loader_ = std::make_unique<TBulkInactiveLoadTh>(lists_, make);
    loader_->start();
    for (int i = 0; i < kWorkers; ++i) {
        auto w = std::make_unique<TBulkInactiveTh>(lists_, make);
        // Must come before start, because run reads the date at its beginning.
        w->SetCutOffDate(cutOff);
        w->start();
        workers_.push_back(std::move(w));
    }
    // Set only when all workers are in the list; poll takes an empty list together with started_
    // as the end of the run.
    started_ = true;
    UpdateButtons();
    timer_->start();
}

void TfrmBulkInactive::CancelRun()
{
    // Only raises flags and does not wait. The timer goes on, so a run cancelled this way still
    // ends in finishRun, which lists what was found up to then.
    for (const auto &w : workers_)
        w->SetStop(true);
    if (loader_)
        loader_->SetStop(true);
}

// Runs in the window's thread, the one place where threads are collected during a run and the
// widgets may be touched.
void TfrmBulkInactive::poll()
{
    if (!lists_)
        return;
    UpdateWorking(lists_->processed);
    for (auto it = workers_.begin(); it != workers_.end();)
        if ((*it)->isFinished()) {
            (*it)->wait();
            it = workers_.erase(it);
        } else
            ++it;
    if (loader_ && loader_->isFinished()) {
        loader_->wait();
        loader_.reset();
    }
    // The workers decide the end, not the loader: after a cancel it may still sit in its query,
    // and the user need not wait for that.
    if (workers_.empty() && started_)
        finishRun();
}

void TfrmBulkInactive::finishRun()
{
    // Timer and flag are cleared first, so that no event handled further down, such as in a
    // message box, can finish the same run twice.
    timer_->stop();
    started_ = false;
    QStringList found;
    int failed = 0;
    QString failure, loaderError;
    {
        QMutexLocker lock(&lists_->resultLock);
        found = lists_->results;
        lists_->results.clear();
        failed = lists_->failed;
        failure = lists_->failure;
    }
    {
        // After a cancel the loader can still be running and writing here, so the lock is needed
        // even though the workers have ended.
        QMutexLocker lock(&lists_->inputLock);
        loaderError = lists_->loaderError;
    }
    // Eight workers deliver in no fixed order; sorting brings the IDs back into sequence.
    found.sort();
    dbgResult->setRowCount(0);
    for (const QString &id : found) {
        const int row = dbgResult->rowCount();
        dbgResult->insertRow(row);
        dbgResult->setItem(row, 0, new QTableWidgetItem(id));
        // The names are read here on the window's own connection, one query for each ID found.
        dbgResult->setItem(row, 1,
                           new QTableWidgetItem(con_->scalar(QStringLiteral("SELECT Company FROM %1 WHERE ID = :ID")
                                                                 .arg(kind_ == Kind::Customers ? s("Cust") : s("Vend")),
                                                             {{s("ID"), id}})
                                                    .toString()));
        auto *tick = new QTableWidgetItem;
        // Every row starts ticked, so the user unticks what is to stay active.
        tick->setCheckState(Qt::Checked);
        dbgResult->setItem(row, 2, tick);
    }
    if (dbgResult->rowCount())
        dbgResult->setCurrentCell(0, 0);
    WorkingEnd();
    edtDate->setEnabled(true);
    dbgResult->setEnabled(true);
    UpdateButtons();
    // What could not be read or checked is said, not silently left out.
    if (!loaderError.isEmpty())
        ui::showMessage(ui::MessageKind::Error, 6049, FormatZarnMessage(6049, {loaderError}));
    else if (failed > 0)
        ui::showMessage(ui::MessageKind::Error, 6049, FormatZarnMessage(6049, {failure}));
}

// Handles events while it waits, because the run can only end through the timer's poll. started_
// is tested too: it stays set after the last worker ends until finishRun has its turn. Returns
// false when ms runs out first.
bool TfrmBulkInactive::WaitForRun(int ms)
{
    QElapsedTimer t;
    t.start();
    while ((Running() || started_) && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return !Running() && !started_;
}

int TfrmBulkInactive::TickedCount() const
{
    int n = 0;
    // Relies on every row having an item in column 2, as finishRun gives it; a row added without
    // one would be a null pointer here.
    for (int r = 0; r < dbgResult->rowCount(); ++r)
        n += dbgResult->item(r, 2)->checkState() == Qt::Checked ? 1 : 0;
    return n;
}

void TfrmBulkInactive::SetAllTicks(bool ticked)
{
    PleaseWait(LoadZarnResString(5003));
    const int current = dbgResult->currentRow();
    for (int r = 0; r < dbgResult->rowCount(); ++r)
        dbgResult->item(r, 2)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    if (current >= 0)
        dbgResult->setCurrentCell(current, 0);
    PleaseWaitEnd();
    UpdateButtons();
}

void TfrmBulkInactive::ToggleTick(int row)
{
    if (row < 0 || row >= dbgResult->rowCount())
        return;
    QTableWidgetItem *tick = dbgResult->item(row, 2);
    tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    UpdateButtons();
}

// Has to be called after each change of the ticks, the date text or the run state, since the
// buttons don't follow by themselves.
void TfrmBulkInactive::UpdateButtons()
{
    const bool running = Running();
    bbnGet->setEnabled(!running && !edtDate->text().trimmed().isEmpty());
    bbnOK->setEnabled(!running && TickedCount() > 0);
    // During a run the way to cancel is the progress box, which calls CancelRun.
    bbnCancel->setEnabled(!running);
    bbnPick->setEnabled(!running);
}

bool TfrmBulkInactive::makeInactive(const QString &id)
{
    return MakeInactiveWhenIdle(*con_, kind_ == Kind::Vendors, id);
}

void TfrmBulkInactive::bbnOKClick()
{
    // Asked again here, so a call that does not come from the enabled button is harmless too.
    if (Running() || TickedCount() == 0)
        return;
    const QString text = FormatZarnMessage(8471, QList<int>{kind_ == Kind::Customers ? 52 : 155}, {});
    if (ui::showMessage(ui::MessageKind::Confirm, 8471, text, ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    // r stays put after a removal because the next row moves up into its place. With A and B
    // ticked, removing A at 0 brings B to 0, and counting on would skip it.
    for (int r = 0; r < dbgResult->rowCount();) {
        // A row whose ID could not be made inactive stays in the list with its tick, so the user
        // sees it and can try again.
        if (dbgResult->item(r, 2)->checkState() == Qt::Checked && makeInactive(dbgResult->item(r, 0)->text()))
            dbgResult->removeRow(r);
        else
            ++r;
    }
    if (dbgResult->rowCount())
        dbgResult->setCurrentCell(0, 0);
    UpdateButtons();
    // Closes only when no row is left; unticked or refused rows keep the window open.
    if (dbgResult->rowCount() == 0)
        accept();
}

// Ends a run for good and drops its results, unlike CancelRun. It does nothing when no run is
// open, which matters because closing the dialog can lead through closeEvent, reject and the
// destructor in turn.
void TfrmBulkInactive::stopAndJoin()
{
    // All threads get the flag before the first wait, so they wind down side by side.
    CancelRun();
    for (const auto &w : workers_)
        w->wait();
    workers_.clear();
    if (loader_) {
        loader_->wait();
        loader_.reset();
    }
    if (timer_)
        timer_->stop();
    // Closes the progress display only if finishRun has not already done so.
    if (started_) {
        started_ = false;
        WorkingEnd();
    }
}

void TfrmBulkInactive::closeEvent(QCloseEvent *event)
{
    // The close box during a run: the threads are stopped and waited for.
    stopAndJoin();
    QDialog::closeEvent(event);
}

void TfrmBulkInactive::reject()
{
    stopAndJoin();
    QDialog::reject();
}

namespace {

void runModal(TfrmBulkInactive::Kind kind)
{
    TdmSys *dm = dmSys();
    if (!dm)
        return;
    // The form lives on the stack, so its destructor has joined the threads before this function
    // returns.
    TfrmBulkInactive form(kind, dm->MainCon(), ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace

void ShowBulkCustInactive() { runModal(TfrmBulkInactive::Kind::Customers); }
void ShowBulkVendInactive() { runModal(TfrmBulkInactive::Kind::Vendors); }

// Makes both windows reachable by name; call it before the shell looks these routines up.
void InstallADBulkInactive()
{
    RegisterShellRoutine(s("ShowBulkCustInactive"), std::function<void()>([] { ShowBulkCustInactive(); }));
    RegisterShellRoutine(s("ShowBulkVendInactive"), std::function<void()>([] { ShowBulkVendInactive(); }));
}

} // namespace zarn::ad
