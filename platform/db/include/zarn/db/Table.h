#pragma once
#include "zarn/db/DataSet.h"

namespace zarn::db {

// A table opened by name, ordered by its active index. Rows are read in
// windows by key, so opening a large table costs one small query.
class RowReader;

class Table : public DataSet {
    Q_OBJECT
public:
    explicit Table(ConnectionPtr con, const QString &tableName = {}, QObject *parent = nullptr);

    const QString &tableName() const { return tableName_; }
    void setTableName(const QString &name);
    // The system's index name (PK_NUMBER_TYPE); may change while open.
    void setIndexName(const QString &name);
    const QString &indexName() const { return indexName_; }
    // The index as field names ("A;B"), e.g. for temporary tables.
    void setIndexFieldNames(const QString &names);
    QStringList indexFields() const { return indexFields_; }

    // Exact search on the leading index fields.
    bool findKey(const QVariantList &values);
    // First row at or after the values in index order.
    void findNearest(const QVariantList &values);
    // Limits the rows to index keys between start and end (prefixes allowed).
    void setRange(const QVariantList &start, const QVariantList &end);
    void cancelRange();
    bool hasRange() const { return rangeActive_; }

    // Deletes every row (inside the caller's transaction, if any).
    void emptyTable();

    // Reads only these columns, with the index's and the master link's: the
    // table's other columns are no fields of this dataset, so a pass that
    // needs a few columns of a wide table reads only those. Set before open;
    // such a table cannot be written (it could not write a whole row).
    void setFieldSubset(const QStringList &names);
    const QStringList &fieldSubset() const { return fieldSubset_; }

protected:
    void openSource(std::vector<FieldDef> &dataFields) override;
    std::optional<bool> declaresDataField(const QString &name) const override;
    std::vector<Row> fetchFirst(int n) override;
    std::vector<Row> fetchLast(int n) override;
    std::vector<Row> fetchAfter(const Row &r, int n) override;
    std::vector<Row> fetchBefore(const Row &r, int n) override;
    std::vector<Row> fetchAt(qint64 offset, int n) override;
    std::optional<Row> fetchBookmark(Bookmark b) override;
    qint64 countRows() override;
    qint64 countBefore(const Row &r) override;
    Bookmark bookmarkOf(const Row &r) const override { return r.recNo; }
    std::optional<Row> findFirst(const QStringList &fields, const QVariantList &values, LocateOptions opt) override;
    bool canModify() const override { return fieldSubset_.isEmpty(); }
    QString lockTableName() const override;
    void insertRow(Row &r) override;
    void updateRow(const Row &oldRow, Row &r) override;
    void deleteRow(const Row &r) override;
    void masterChanged() override;

private:
    struct Where {
        QString sql;
        Params params;
        void add(const QString &cond, const Params &p = {});
    };
    Where baseWhere() const; // range, master link and filter expression
    QString orderBy(bool descending) const;
    QString selectList() const;
    Where keyCompare(const Row &r, bool after) const;
    std::vector<Row> runSelect(const QString &where, const Params &params, const QString &order, int limit,
                               qint64 offset = 0);
    Row readRow(const RowReader &rows) const;
    QString physicalName() const;
    void resolveIndex();
    QVariantList keyOf(const Row &r) const;
    Params rangeParams(const QVariantList &vals, const QString &prefix) const;
    QStringList effectiveRangeFields(int n) const;

    QString tableName_;
    QString indexName_;
    QStringList indexFields_;
    QStringList pendingIndexFields_;
    std::vector<int> keyCols_; // data-field index of each index field
    std::vector<bool> keyDesc_; // each index field ordered downwards
    QString rowCondition_;      // the declared index's row condition
    std::vector<FieldDef> defs_;
    mutable QString selectList_; // selectList() of defs_, made when first asked
    bool rangeActive_ = false;
    QVariantList rangeStart_, rangeEnd_;
    std::optional<QSqlQuery> insertStmt_;
    QByteArray insertSignature_;
    QString insertSql_;
    bool hasGenerated_ = false;
    QString paramPrefix_;
    QStringList fieldSubset_;
};

} // namespace zarn::db
