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
//   Cancelled and QtyRec) and still open to this kind of receipt (not
//   closed; received before only for a back order); another workstation
//   that received it meanwhile makes this one fail with nothing written,
//   told what is left to receive (17322).
// - The period's posted-batch row is inserted only when absent, inside the
//   unit, so two receipts opening a period do not clash.
// - A deadlock (or a clash the server resolves by refusing one side) reruns
//   the whole list before it counts as a failure.
// - Every checked UPDATE must change its row: a location row of a new item is
//   inserted before it is updated, so stock is never lost silently.

#include "zarn/ip/ReceiptWizard.h"
#include "zarn/sqlstatements/SQLLines.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <functional>

namespace zarn::ip {

// One line of a receipt notice: the receiving item, the order line's
// description, the order document and the quantity received (sales units).
struct TMSgInfo {
    QString Number, Type, Item, Desc;
    Money Qty;
};
// The notice lines of one salesperson.
using TMSgInfoList = QList<TMSgInfo>;
// A line of the same item gets the quantity added; else a new line.
void AddNoticeLine(TMSgInfoList &list, const QString &item, const QString &desc, const QString &number, Money qty,
                   const QString &type);
// The notice text of a receipt of `poNumber` listing `list`.
QString ReceiptNoticeText(const QString &poNumber, const TMSgInfoList &list, const QString &qtyFormat);
// Appends the notice row for `toUser` (bound values), from the receiving user.
void AddReceiptNotice(sqlstatements::TSQLLines &lines, const QString &toUser, const QString &fromUser,
                      const QString &poNumber, const TMSgInfoList &list, const QString &qtyFormat);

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
    void ReceiptStockOrder(const TWizardStageTwoStock &data, sqlstatements::TSQLLines &lines);
    // A customer order's (one document) or a multi order's (each line's own
    // document) cuts received onto rolls and taken off for the order lines.
    void ReceiptCustomerOrder(TWizardStageTwoCust &data, sqlstatements::TSQLLines &lines);
    void ReceiptMultiOrder(TWizardStageTwoCust &data, sqlstatements::TSQLLines &lines);
    // Appends the copy of an order line (QtyShip 0) and answers its record
    // number: the document's next one plus `offset`, which then grows.
    double CopyOrderLine(sqlstatements::TSQLLines &lines, const QString &number, int &offset, double recordNo,
                         const QString &type);
    // Keeps the rest of a cut on order: the cut and its PO line now hold
    // what arrived; a new cut on the copy and a new PO line hold the rest.
    void SplitCutBackOrder(qint64 ipDetID, sqlstatements::TSQLLines &lines, double factor, Money rest, Money arrived,
                           double cutID, double newRecordNo);
    // The order line received: its cost, roll and status "R".
    void AssignOrderLine(sqlstatements::TSQLLines &lines, const TWizardStageTwoCust::TOELine &line, const QString &item,
                         bool withLocation);
    // Event 5 (and 6) stages of an order document that this receipt
    // completes.
    void CompleteOrderStages(const QString &oeNumber, const QString &oeType, sqlstatements::TSQLLines &lines);
    // The order documents the receipt touched ("Number;Type"), in the order
    // of their first received cut, and the arrived lines' record numbers.
    QStringList Documents() const { return documents_; }
    QList<double> ArrivedRecordNos() const { return arrivedRecs_; }
    // Notices of the receipt, by salesperson code in the order first met.
    const QList<QPair<QString, TMSgInfoList>> &Notices() const { return notices_; }
    // Appends the statements that make a new roll ("R…") or sample ("Z…")
    // item of `product`; answers its key, `invAcct` its inventory account.
    QString CreateRollItem(sqlstatements::TSQLLines &lines, QString &invAcct, const QString &product, bool sample, int itemLoc,
                           Money price, Money buffCost, Money cost, const QString &costCentre, const QString &entity);
    void SetRollDetails(sqlstatements::TSQLLines &lines, const QString &docket, int itemLoc, const QString &item,
                        const QString &binLoc, const QString &entity, const QString &roll, const QString &dyeBatch);
    void AddGLPair(sqlstatements::TSQLLines &lines, const QString &invAcct, qint64 intID1, Money unitCost, Money qty,
                   const QString &item, const QString &invC, const QString &entity);
    // The period holding `date`; raises "There is no Period set up for the date …".
    QString PeriodOfDate(const QDate &date);

    QString Batch() const { return batch_; }
    QString Period() const { return period_; }

    // Snapshot of the order as stage two loaded it: IP's receipt state and
    // each line's Cancelled and QtyRec, in RecID order.
    static QString OrderState(db::Connection &con, const QString &poNumber);

private:
    // Raises 17322 when the order was received meanwhile as the lines loaded
    // after it no longer show: closed, or received when this is no back order.
    void refuseReceivedMeanwhile(db::Connection &con, const QString &po) const;
    void receiptCuts(TWizardStageTwoCust &data, sqlstatements::TSQLLines &lines, bool multi);
    bool runCustomer(const std::function<void(const QString &)> &progress);
    // Runs the list in one unit of work on `con` after claiming the order
    // (rerun on a clash the server settled); the PO totals are written after
    // line `totalsAfter`, `beforeCommit` runs last inside the unit.
    bool runUnit(const db::ConnectionPtr &con, const QString &po, const sqlstatements::TSQLLines &lines, int totalsAfter,
                 const std::function<void()> &beforeCommit, const std::function<void(const QString &)> &progress);
    void costCheck(sqlstatements::TSQLLines &lines, qint64 ipDetID, Money unitCost, double factor,
                   QMap<qint64, Money> &current);
    void fail(const QString &text, const std::function<void(const QString &)> &progress);

    TWizardDM &dm_;
    QDate today_;
    QString batch_, period_;
    bool haveGL_ = false;
    bool closePO_ = true;
    QString error_;
    QStringList documents_;
    QList<double> arrivedRecs_;
    QList<QPair<QString, TMSgInfoList>> notices_;
    bool collectNotices_ = false;
    QString orderNumber_, orderType_;
    QMap<qint64, Money> changedCosts_;
    int copies_ = 0;
};

// "IP" followed by the trimmed period, right-justified in eight characters.
QString ReceiptBatchOf(const QString &period);

} // namespace zarn::ip
