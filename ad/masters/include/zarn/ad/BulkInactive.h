#pragma once
// Bulk inactivation of customers and of vendors: a loader thread reads every
// customer (vendor) with the date of its last order document into a shared
// list, eight workers take records from it and keep the numbers that pass
// the date rule and the one inactivation check; the window lists them ticked
// and makes the ticked ones inactive, each checked once more inside the
// unit that writes it. The loader and every worker open a clone of the
// program's dataset in their own thread (the log-on of the program's
// connection, nothing built in); stop flags are atomic; closing the window
// during a run stops the threads and waits for them; Get waits for a
// cancelled loader that is still finishing.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QDialog>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <deque>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QGroupBox;

namespace zarn::ad {

// Registers ShowBulkCustInactive and ShowBulkVendInactive.
void InstallADBulkInactive();

// One customer (vendor) as the loader hands it over: an invalid date when
// it has no order document.
struct BulkLoadRecord {
    QString id;
    QDate lastDate;
};

// The lists the threads of one run share, each under its lock.
struct BulkLists {
    QMutex inputLock;
    QWaitCondition inputAdded;
    std::deque<BulkLoadRecord> input;
    QMutex resultLock;
    QStringList results;
    std::atomic<int> processed{0};
    std::atomic<bool> loaderDone{false};
    QString loaderError; // under inputLock
    // Records a worker could not check (its database refused): not listed,
    // and the first cause is reported when the run ends. Under resultLock.
    int failed = 0;
    QString failure;
};

// The data module of one thread: its own connection, opened on first use in
// the thread that uses it.
class TdmBulkMaster {
public:
    explicit TdmBulkMaster(db::ConnectionPtr main);
    virtual ~TdmBulkMaster();
    void SetCutOffDate(const QDate &date) { cutOff_ = date; }
    const QDate &cutOffDate() const { return cutOff_; }
    db::Connection &con();
    // The load statement: LastDate and ID of every row, by ID.
    virtual QString LoadSql() const = 0;
    // True when `id` exists, is active, passes the date rule and the
    // inactivation check.
    bool CanMakeInactive(const QString &id, const QDate &lastDate);

protected:
    virtual QString table() const = 0;
    virtual QString secondDateSql() const = 0;
    // Throws the refusal when the record still has business.
    virtual void check(const QString &id) = 0;

private:
    db::ConnectionPtr main_;
    db::ConnectionPtr con_;
    QDate cutOff_ = QDate::currentDate();
};

class TdmBulkCust : public TdmBulkMaster {
public:
    using TdmBulkMaster::TdmBulkMaster;
    QString LoadSql() const override;

protected:
    QString table() const override { return QStringLiteral("Cust"); }
    QString secondDateSql() const override;
    void check(const QString &id) override;
};

class TdmBulkVendor : public TdmBulkMaster {
public:
    using TdmBulkMaster::TdmBulkMaster;
    QString LoadSql() const override;

protected:
    QString table() const override { return QStringLiteral("Vend"); }
    QString secondDateSql() const override;
    void check(const QString &id) override;
};

using BulkModuleFactory = std::function<std::unique_ptr<TdmBulkMaster>()>;

class TBulkInactiveLoadTh : public QThread {
public:
    TBulkInactiveLoadTh(std::shared_ptr<BulkLists> lists, BulkModuleFactory make);
    void SetStop(bool stop) { stop_ = stop; }

protected:
    void run() override;

private:
    std::shared_ptr<BulkLists> lists_;
    BulkModuleFactory make_;
    std::atomic<bool> stop_{false};
};

class TBulkInactiveTh : public QThread {
public:
    TBulkInactiveTh(std::shared_ptr<BulkLists> lists, BulkModuleFactory make);
    void SetCutOffDate(const QDate &date) { cutOff_ = date; }
    void SetStop(bool stop) { stop_ = stop; }

protected:
    void run() override;

private:
    std::shared_ptr<BulkLists> lists_;
    BulkModuleFactory make_;
    QDate cutOff_ = QDate::currentDate();
    std::atomic<bool> stop_{false};
};

using TBulkCustInactiveLoadTh = TBulkInactiveLoadTh;
using TBulkCustInactiveTh = TBulkInactiveTh;
using TBulkVendInactiveLoadTh = TBulkInactiveLoadTh;
using TBulkVendInactiveTh = TBulkInactiveTh;

// The window of both tools.
class TfrmBulkInactive : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Customers, Vendors };
    TfrmBulkInactive(Kind kind, db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmBulkInactive() override;

    QGroupBox *gbCutOff = nullptr;
    QLineEdit *edtDate = nullptr;
    QPushButton *bbnGet = nullptr;
    QPushButton *bbnOK = nullptr;
    QPushButton *bbnCancel = nullptr;
    QPushButton *bbnPick = nullptr;
    QTableWidget *dbgResult = nullptr;

    void bbnGetClick();
    void bbnOKClick();
    void bbnPickClick();
    // The progress box's Cancel: every thread told to stop.
    void CancelRun();
    bool Running() const { return !workers_.empty(); }
    // Waits until the run has ended and its rows are listed (tests).
    bool WaitForRun(int ms);
    int TickedCount() const;
    void SetAllTicks(bool ticked);
    void ToggleTick(int row);
    void UpdateButtons();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    std::unique_ptr<TdmBulkMaster> makeModule() const;
    void poll();
    void finishRun();
    void stopAndJoin();
    bool makeInactive(const QString &id);
    bool dateValid() const;

    Kind kind_;
    db::ConnectionPtr con_;
    std::shared_ptr<BulkLists> lists_;
    std::unique_ptr<TBulkInactiveLoadTh> loader_;
    std::vector<std::unique_ptr<TBulkInactiveTh>> workers_;
    QTimer *timer_ = nullptr;
    bool started_ = false;
};

class TfrmBulkCustInactive : public TfrmBulkInactive {
    Q_OBJECT
public:
    explicit TfrmBulkCustInactive(db::ConnectionPtr con, QWidget *parent = nullptr)
        : TfrmBulkInactive(Kind::Customers, std::move(con), parent)
    {
    }
};

class TfrmBulkVendInactive : public TfrmBulkInactive {
    Q_OBJECT
public:
    explicit TfrmBulkVendInactive(db::ConnectionPtr con, QWidget *parent = nullptr)
        : TfrmBulkInactive(Kind::Vendors, std::move(con), parent)
    {
    }
};

// Run the tools modally on the program's connection.
void ShowBulkCustInactive();
void ShowBulkVendInactive();

} // namespace zarn::ad
