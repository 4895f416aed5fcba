#pragma once
// The shop generator's trading mode: the demonstration shop's books made to
// move as a shop moves them, every document made by the routine a clerk's
// window uses and every batch posted by the posting routine its menu
// command runs, so that what the ledgers hold afterwards is what the
// programs write and nothing written past them.
//
// postWhatWaits() posts what the demo leaves waiting (order-entry invoices,
// AR invoice, payment and refund batches, supplier invoices, memos, GL
// journals, stock and value adjustments, the demo's purchase order).
// trade() then trades the current period and the ones after it: sales with
// stock through the order engine (on a builder's account with a deposit
// taken at the counter on some, and over the counter paid there), receipts
// against what the builder owes and a deposit left unapplied, supplier
// invoices and a cheque run paying some, a stock adjustment and a freight
// journal with GST; the period's GST return printed as the GST return
// window prints it; then the next period opened as each ledger's period
// update opens it (next year's periods made first, as the period editor
// makes them, when the shop has none yet).
//
// Deterministic: the same shop and size trade the same documents on the
// same days. Every run is kept so that it can be made again (a second run
// must post nothing); a run that fails is recorded with what the posting
// window reported, not skipped.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace zarn {
class TdmSys;
}

namespace zarn::posting {
class TfrmPostingCommon;
}

namespace zarn::bench {

// How much trading() makes, spread evenly over the periods.
struct TradingSize {
    int periods = 2;
    int invoices = 50;         // alternately on account and over the counter
    int deposits = 10;         // of the invoices on account, a deposit taken at the counter first
    int receipts = 20;         // cheques against what the builder owes, the last of each period a deposit
    int supplierInvoices = 10; // of two suppliers, the carpet supplier's paid by the period's cheque run
};

// A posting run, kept so that it can be made again.
struct TradingRun {
    QString what;
    std::function<bool()> run;
};
using TradingRuns = std::vector<TradingRun>;

class ShopTrader {
public:
    // `path` is the dataset's connection path, as the posting routines take
    // it; `returns` the folder the GST returns are printed into.
    ShopTrader(TdmSys &sys, const QString &path, const QString &returns);
    ~ShopTrader();

    TradingRuns postWhatWaits();
    TradingRuns trade(const TradingSize &size = {});

    // Each run that failed, with the errors the posting window showed.
    const QStringList &failures() const { return failures_; }
    // The periods traded, in order, and the printed return of each.
    const QStringList &periodsTraded() const { return traded_; }
    QString returnPdf(const QString &period) const;

private:
    struct Period;
    bool keep(TradingRuns &runs, const QString &what, std::function<bool()> run);
    QString errorsSince(qsizetype logged) const;
    QString sysField(const char *field) const;
    QStringList column(const QString &sql) const;
    template <typename Controller>
    bool post(const QString &batch);
    bool postOrderEntry();
    QString batchHeader(const Period &p, const char *type, const char *desc, const QVariant &total);

    void sales(TradingRuns &runs, const Period &p, int count, int deposits, int first);
    void receipts(TradingRuns &runs, const Period &p, int count);
    void supplierInvoices(TradingRuns &runs, const Period &p, int count, int first);
    void stockAdjustment(TradingRuns &runs, const Period &p);
    void journal(TradingRuns &runs, const Period &p);
    void fileReturn(const Period &p);
    void openNextPeriod();

    TdmSys &sys_;
    QString path_, returns_;
    std::unique_ptr<posting::TfrmPostingCommon> window_;
    QStringList failures_, traded_;
};

} // namespace zarn::bench
