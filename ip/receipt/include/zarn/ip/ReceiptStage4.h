#pragma once
// The receipt itself: the statements that book a received stock order (new
// roll and sample items, stock, on order, the receipt log, cost layers, the
// PO line's cost, the GL rows and the movement history), built into one list
// and run in one unit of work on a clone of the main connection.
//
// Contract:
// - Counters (new item keys, GL references), the period and the account
//   checks are taken while the list is built, before the unit of work; a
//   refused check ends the receipt before anything is written.
// - The unit of work first claims the order's IP row and confirms that the
//   order is still as stage two loaded it (its receipt state and each line's
//   Cancelled and QtyRec); another workstation that received it meanwhile
//   makes this one fail with nothing written.
// - The period's posted-batch row is inserted only when absent, inside the
//   unit, so two receipts opening a period do not clash.
// - A deadlock (or a clash the server resolves by refusing one side) reruns
//   the whole list before it counts as a failure.
// - Every checked UPDATE must change its row: a location row of a new item is
//   inserted before it is updated, so stock is never lost silently.

#include "zarn/ip/ReceiptWizard.h"
#include "zarn/statements/SQLLines.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <functional>

namespace zarn::ip {

class TReceiptRun {
public:
    explicit TReceiptRun(TWizardDM &dm);

    // Builds and runs the receipt of the stock stage-two data. Each progress
    // text is handed to `progress` as it is reached (inside the unit of work
    // while the list runs). False when the receipt failed: `Error` then says
    // why, nothing is stored, and `progress` has been given the failure texts.
    bool Run(const std::function<void(const QString &)> &progress);
    QString Error() const { return error_; }
    bool ClosePO() const { return closePO_; }

    // The builders, public for tests.
    void ReceiptStockOrder(const TWizardStageTwoStock &data, posting::TSQLLines &lines);
    // Appends the statements that make a new roll ("R…") or sample ("Z…")
    // item of `product`; answers its key, `invAcct` its inventory account.
    QString CreateRollItem(posting::TSQLLines &lines, QString &invAcct, const QString &product, bool sample, int itemLoc,
                           Money price, Money buffCost, Money cost, const QString &costCentre, const QString &entity);
    void SetRollDetails(posting::TSQLLines &lines, const QString &docket, int itemLoc, const QString &item,
                        const QString &binLoc, const QString &entity, const QString &roll, const QString &dyeBatch);
    void AddGLPair(posting::TSQLLines &lines, const QString &invAcct, qint64 intID1, Money unitCost, Money qty,
                   const QString &item, const QString &invC, const QString &entity);
    // The period holding `date`; raises "There is no Period set up for the date …".
    QString PeriodOfDate(const QDate &date);

    QString Batch() const { return batch_; }
    QString Period() const { return period_; }

    // Snapshot of the order as stage two loaded it: IP's receipt state and
    // each line's Cancelled and QtyRec, in RecID order.
    static QString OrderState(db::Connection &con, const QString &poNumber);

private:
    void costCheck(posting::TSQLLines &lines, qint64 ipDetID, Money unitCost, double factor,
                   QMap<qint64, Money> &current);
    void fail(const QString &text, const std::function<void(const QString &)> &progress);

    TWizardDM &dm_;
    QDate today_;
    QString batch_, period_;
    bool haveGL_ = false;
    bool closePO_ = true;
    QString error_;
};

// "IP" followed by the trimmed period, right-justified in eight characters.
QString ReceiptBatchOf(const QString &period);

} // namespace zarn::ip
