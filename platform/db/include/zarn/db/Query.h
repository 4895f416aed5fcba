#pragma once
#include "zarn/db/DataSet.h"

#include <QSqlQuery>
#include <memory>
#include <optional>

namespace zarn::db {

class RowReader;

// SQL text in the old dialect with named parameters (":Name"). A SELECT is
// read lazily as the cursor moves; a live query over one table can be edited
// and writes back by record number.
class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(ConnectionPtr con, const QString &sql = {}, QObject *parent = nullptr);
    ~Query() override;

    void setSql(const QString &sql);
    void setSql(const QStringList &lines) { setSql(lines.join(QLatin1Char('\n'))); }
    const QString &sql() const { return sql_; }
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const { return params_.value(name); }
    const Params &params() const { return params_; }
    void clearParams() { params_.clear(); }
    // Editable result of a single-table SELECT.
    void setRequestLive(bool live) { live_ = live; }
    bool requestLive() const { return live_; }
    // A read-only result walked once from its first row to its last (a
    // report gathering its figures): the rows the cursor has left are let go
    // as it moves on, so that a long result is never held whole. It moves
    // forward only (and back to its first row, which reads it again): going
    // back, to the last row or a bookmark, and locating are refused. Set
    // before opening; a live query cannot be one.
    void setForwardOnly(bool on) { forwardOnly_ = on; }
    bool forwardOnly() const { return forwardOnly_; }
    // The rows this query holds now, for tests.
    qint64 heldRows() const { return qint64(cache_.size()); }

    // A live query's rows may carry a few columns of one row of another
    // declared table found by a unique key (each line's item, say), read in
    // the same statement as the rows, never written back and read again
    // whenever the row is. `keyField` of `table` equals this query's
    // `onField`. Set before opening; a select with no plain outer order
    // reads no joined columns.
    void setJoinedRow(const QString &table, const QString &keyField, const QString &onField, const QStringList &columns);
    // The current row's joined columns, as read with it: the key first (null
    // when no row of the table has it), then the columns asked, each as its
    // field's type. Nothing when no columns are joined, no row is current,
    // or this connection has written the key or a column asked of that table
    // since the rows were read.
    const QVariantList *joinedOfCurrent() const;
    // The joined columns of every row, as joinedOfCurrent gives them, once
    // the whole result has been read; false (and nothing given) otherwise.
    // `step`: the change step they were read at.
    bool joinedOfAll(const std::function<void(const QVariantList &)> &each, quint64 *step = nullptr) const;

    // Runs a statement that returns no rows; answers the rows it changed.
    int execSql();

    // Rows the queries of this program have taken straight off the engine's
    // statement (SQLite) instead of through the driver's cache of values.
    static quint64 rowsReadNatively();
    // Values the queries and tables of this program have read by the general
    // conversion to their field's type rather than straight off the engine's
    // own kind of value (SQLite), for tests.
    static quint64 valuesConvertedGenerally();

protected:
    void openSource(std::vector<FieldDef> &dataFields) override;
    void closeSource() override;
    std::vector<Row> fetchFirst(int n) override;
    std::vector<Row> fetchLast(int n) override;
    std::vector<Row> fetchAfter(const Row &r, int n) override;
    std::vector<Row> fetchBefore(const Row &r, int n) override;
    std::vector<Row> fetchAt(qint64 offset, int n) override;
    std::optional<Row> fetchBookmark(Bookmark b) override;
    qint64 countRows() override;
    qint64 countBefore(const Row &r) override { return r.seq; }
    Bookmark bookmarkOf(const Row &r) const override { return r.seq; }
    std::optional<Row> findFirst(const QStringList &fields, const QVariantList &values, LocateOptions opt) override;
    bool canModify() const override { return live_ && !liveTable_.isEmpty(); }
    QString lockTableName() const override { return liveTable_; }
    void insertRow(Row &r) override;
    void updateRow(const Row &oldRow, Row &r) override;
    void deleteRow(const Row &r) override;
    void masterChanged() override;
    void reopenSource() override;
    std::optional<Row> rowAfterWrite(const Row &r) override;

private:
    // What this dataset's own write leaves to do in rowAfterWrite.
    struct OwnWrite {
        qint64 recNo = 0;
        bool deleted = false;
        bool rowsWereCurrent = false; // the rows read were current just before it
        quint64 step = 0;             // the connection's change step just after it
        // An insert that answered the row as the statement shows it: the
        // row, or none where the statement's condition leaves it out.
        bool answered = false;
        std::optional<Row> answer;
    };

    Row readStreamRow() { return readRowOf(*reader_, readEnd()); }
    // The sequence number after the last row read.
    qint64 readEnd() const { return dropped_ + qint64(cache_.size()); }
    // Forward only: lets go of the rows before `seq`; refuses a move to one
    // of them already let go.
    void letGoBefore(qint64 seq);
    void refuseBehind(qint64 seq, const char *move) const;
    // `withJoined` false: a row the statement's own columns alone describe
    // (an insert's answer), its joined part left unread.
    Row readRowOf(const RowReader &rows, qint64 seq, bool withJoined = true);
    // Moves the open result to its next row.
    bool streamNext();
    // Whether the rows read are those the statement would give now: every row
    // read, and none of the tables it names written through this connection since.
    bool rowsCurrent() const;
    void noteOwnWrite(qint64 recNo, bool deleted, bool rowsWereCurrent);
    // Brings the rows read up to this dataset's own write by reading the
    // written row alone; false when only reading the whole result again can.
    bool keepRowsAfter(const OwnWrite &own);
    std::optional<Row> readOneRow(qint64 recNo);
    // What an insert returns so that it answers the written row as this
    // statement shows it (its columns, then whether its condition holds);
    // empty where only reading the row again can.
    QString insertAnswer() const;
    // Where a row of these values stands among the rows read, by the result's
    // order; -1 when that cannot be told here (text, nulls, ties).
    qsizetype orderedPosition(const QVariantList &values) const;
    void renumberFrom(qsizetype at);
    QString nativeSelect() const; // also finds the live table
    QString liveSelect() const;   // nativeSelect made afresh
    bool readUpTo(qint64 seq); // reads the stream until `seq` is cached
    void readPgPage();
    // PostgreSQL: every row past the first page, by one more statement.
    void readPgRest();
    // Whether two reads of a row gave the same row.
    static bool sameRow(const Row &a, const Row &b);
    // Whether two rows stand equal in the result's order (false when the
    // order is not plain columns).
    bool tiesInOrder(const Row &a, const Row &b) const;
    void startStream();
    // Runs the result's statement; on SQLite it stays open while read lazily.
    void runStream(const QString &nativeSql);
    // Runs the statement again and skips the rows already read.
    void resumeStream();
    void dropStream();
    Params boundParams() const;

    QString sql_;
    Params params_;
    bool live_ = false;
    mutable QString liveTable_;
    // The last select made native, by the statement, its liveness and the
    // connection it was made for: a live query re-reads after every write.
    mutable QString nativeOf_, native_, nativeLiveTable_;
    mutable bool nativeLive_ = false;
    mutable const Connection *nativeCon_ = nullptr;
    mutable QString answerOf_, answer_; // insertAnswer() of native_
    std::vector<int> columnMap_; // result column of each field
    bool pgPaged_ = false;
    // PostgreSQL: the rows the first page asks for, and the statement last
    // read past its first page with the rows it then had.
    qint64 pgPage_ = 0;
    QString pgWholeOf_;
    qint64 pgWholeRows_ = 0;
    bool procResult_ = false;
    std::vector<FieldDef> defs_;
    std::vector<Row> cache_;
    bool forwardOnly_ = false;
    qint64 dropped_ = 0; // forward only: the rows let go before cache_'s first
    std::unique_ptr<RowReader> reader_; // the rows being read, while their statement is open
    std::optional<QSqlQuery> execStmt_; // prepared once for repeated execSql
    QString execSql_;
    bool streamDone_ = true;
    int recNoCol_ = -1;
    // What the rows read depend on: the names the statement mentions and the
    // connection's change step when it ran.
    QSet<QString> readTables_;
    QString readTablesOf_;
    quint64 readStep_ = 0;
    std::optional<OwnWrite> ownWrite_;
    // The joined row: its table, key, the field of this query it equals and
    // the columns asked; their definitions (key first) and result columns.
    struct Joined {
        QString table, key, on;
        QStringList columns;
        std::vector<FieldDef> defs;
        QStringList watched; // key and columns, upper case
    };
    std::optional<Joined> joined_;
    std::vector<int> joinedCols_; // result column of each joined value; empty when not read
    mutable QString nativePlain_; // the select without the joined row, for readTables_
    quint64 joinedStep_ = 0;      // the change step when the whole result was last asked for
    // The joined columns of the row read last from the running statement:
    // the next row of the same key shares them (one result is one view).
    QVariantList lastJoined_;
    // The result's order as data fields (index, descending); empty when the
    // statement's order is not plain columns.
    std::vector<std::pair<int, bool>> orderKey_;
};

} // namespace zarn::db
