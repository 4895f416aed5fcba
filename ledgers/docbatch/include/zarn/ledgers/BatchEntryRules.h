#pragma once
// What the rules of every batch entry form of the ledgers keep, whatever its
// rows are (invoices, payments): the batch header (BATCHTTL) kept in edit,
// so locked, while the batch is worked on; a row's place in the list (an
// Insert takes the current row's place, a delete closes the gap, a move
// keeps positions 1 to n); Find over the rows, Kill Batch and OK's question
// on the control total. Each change of the list and Kill Batch is one
// db::Transaction; a refusal is a numbered message. A form's rules derive
// from this class and keep their rows' own rules.

#include "zarn/ledgers/BatchRows.h"
#include "zarn/ledgers/BatchFind.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"

#include <QObject>
#include <QString>
#include <QDate>
#include <functional>
#include <initializer_list>
#include <memory>

namespace zarn {
class TdmSys;
}

namespace zarn::ledgers {

// An amount typed into a row's field (to the cent with `toCents`): blank
// clears it, text that is no amount raises 6087.
void SetTypedMoney(db::Field &f, const QString &typed, bool toCents);

class TBatchEntryRules : public QObject {
    Q_OBJECT
public:
    using Move = ListMove;

    ~TBatchEntryRules() override;

    // Stores the header and lets it go with the rows.
    virtual void Close() = 0;

    TdmSys &Sys() const { return sys_; }
    db::Connection &Con() const;
    db::Table &Header() const { return *header_; }
    QString Batch() const { return batch_; }
    QString Period() const;
    bool MultiAcct() const { return multiAcct_; }

    // Test seam: runs inside a unit of work before it commits.
    std::function<void()> beforeCommit;

    // Close() where nothing may be thrown: a destructor's, the window's
    // going. What is stored stays; the header's lock goes with the session.
    void closeQuietly() noexcept;

signals:
    // The totals shown changed.
    void totalsChanged();

protected:
    explicit TBatchEntryRules(TdmSys &sys, QObject *parent = nullptr);

    void commit(db::Transaction &tx);
    // Stores the row being changed in one unit; true when it took the place
    // Insert was pressed on (the rows after it renumbered): read the list again.
    bool storeRow(db::Query &rows);
    // 6115 naming `label` when the query does not open.
    static void openOrRefuse(db::Query &q, int label);
    // The sum of `field` over the batch's rows of `table`, to the cent.
    db::Money batchSum(const QString &table, const QString &field) const;
    // A row put into edit takes its amount out of `total` until it is
    // stored or given up, when it goes back.
    void takeOut(db::Money &total, db::Money &kept, bool &editing, db::Money amount);
    void putBack(db::Money &total, const db::Money &kept, bool &editing);
    // The batch's journal is to be printed again (and the header's mark
    // with it when `header`).
    void markUnprinted(bool header = true);
    // A new row of `table` (one being inserted) takes position `next`, or
    // the place of the row Insert was pressed on, the rows from there on
    // moving down.
    void placeNewRow(db::DataSet &ds, const QString &table, int next);
    // The rows of `table` after position `order` move up: the list stays
    // numbered from 1 without gaps. Statements only.
    void closeUpList(const QString &table, int order);
    // From the first row (or the one after the current with `again`) to one
    // that `matches`, passing over the rows without the leaving's check;
    // false with the position kept on no match.
    bool findRow(db::DataSet &rows, bool again, const std::function<bool(db::DataSet &)> &matches);
    // A column the find group reads, and what it holds; the rows it matches
    // for `typed` (6023 / 6087 when a date or amount does not read): a text
    // anywhere in it, a date on the day, an amount to the cent.
    struct TFindColumn {
        const char *field;
        FindKind kind = FindKind::Text;
    };
    static std::function<bool(db::DataSet &)> matcher(const TFindColumn &column, const QString &typed);
    // Deletes the batch's `details` rows (by `detailKey`), its `rows` and
    // its header, with what `extra` deletes first, in one unit (6006 (215)
    // when the header is gone); the data sets are closed and the header let
    // go.
    void killRows(db::Query &rows, db::Query *details, const QString &rowTable, const QString &detailTable,
                  const QString &detailKey, const std::function<void()> &extra);
    // A row's field left blank names its label in 6009; `asked` false
    // passes it over.
    struct TRequired {
        const char *field;
        int label;
        bool asked = true;
    };
    static void refuseBlank(const db::DataSet &ds, std::initializer_list<TRequired> required);
    // 6123 when a date set lies outside the batch's period; the text a row
    // shows for such a date.
    void checkInPeriod(const db::Field &date) const;
    QString periodCheck(const QDate &date) const;
    // A receivables row's customer: 6006 (27) when there is none, 6545 when
    // inactive.
    void checkCustomer(const QString &id) const;
    // The current row put into edit, or `add` run when there is none.
    static void editOrAdd(db::Query &rows, const std::function<void()> &add);
    // OK's questions: 5186 on an empty TOTAL, `differs` (with `args`) on one
    // that differs from `total`; false to stay.
    bool confirmTotals(db::Money total, int differs, const QList<int> &args) const;

    TdmSys &sys_;
    std::unique_ptr<db::Table> header_;
    QString batch_;
    bool multiAcct_ = false;
    bool insertPending_ = false;
    int insertPosition_ = 0;
    bool killing_ = false, deleting_ = false, changingAmount_ = false;
};

} // namespace zarn::ledgers
