#pragma once
// A Qt table model over a dataset. Only the rows the view asks for are read,
// in pages through DataSet::rowsAt, so a grid over a large table costs a
// count and the rows on screen; one that counts as it reads costs only the
// rows on screen, the rest read a page at a time as the view scrolls. Cells show the field's display text (its
// get-text event or display format); a writable field's cell is edited
// through the field as a data-aware edit does: the dataset moves to the row
// and edits it, the typed text goes through the set-text, validate and
// change events, and the row posts when the grid leaves it.

#include "zarn/db/DataSet.h"
#include "zarn/db/RowPageCache.h"

#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <QPointer>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace zarn::ui {

// A control or grid column bound to a field name its dataset does not have:
// a fault of the form, raised when it binds.
class BindingError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
// Raises BindingError, naming the form of `binder` (its window) and the
// field, when `ds` can tell it has no field `fieldName`.
void requireField(const QObject *binder, const db::DataSet *ds, const QString &fieldName);

// Whether the user may change the field (dataset and field writable, a data
// field).
bool fieldWritable(const db::Field &f);
// The text a user edits for the field's current value: the stored text
// (money with no more than two decimals unless they matter), or the get-text
// event's text when it has one.
QString editText(const db::Field &f);

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageSize = 64;
    static constexpr int MaxPages = 32; // cached at once; ~2000 rows

    explicit DataSetModel(db::DataSet *ds, QObject *parent = nullptr);

    db::DataSet *dataSet() const { return ds_; }
    // Field names shown, in order; empty shows every visible field. A name
    // the dataset does not have raises BindingError.
    void setColumns(const QStringList &fieldNames);
    db::Field *fieldAt(int column) const;
    db::Bookmark bookmarkAt(int row) const;
    // The stored value of a cell (not formatted).
    QVariant valueAt(int row, int column) const;
    // The stored value of any field of a row, shown or not.
    QVariant fieldValueAt(int row, const QString &fieldName) const;
    // The text colour of a row (an invalid colour: the view's own); the
    // rule is asked with the model and the row.
    std::function<QColor(const DataSetModel &, int row)> rowColour;
    // The picture of a cell (an invalid value: none); asked with the model,
    // the row and the column.
    std::function<QVariant(const DataSetModel &, int row, int column)> cellDecoration;
    // The row being inserted, shown where it will stand; -1 when none.
    int insertRow() const { return insertRow_; }
    // Forgets cached rows and the row count.
    void reload();
    // Counts the rows as they are read, a page at a time as the view
    // scrolls to the last one read, instead of counting the whole result
    // first: for a large result whose count costs a pass over it (a pick
    // over every item). Off by default.
    void setCountAsRead(bool on);
    // Reads pages until the 0-based stored row `row` is among the rows
    // counted, or the result ends.
    void fetchUpTo(int row);
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Edit role only; a refusal is shown through the prompt service and
    // answers false, the row keeping what it had.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    const db::DataSet::RowSnapshot *rowAt(int row) const;
    // The stored rows of page `index` (fewer at the end, none on a fault).
    const std::vector<db::DataSet::RowSnapshot> &storedPage(qint64 index) const;
    // Whether the dataset stands on `row` with its live values.
    bool isCurrentRow(int row) const;
    void rebuildColumns();
    void onStateChanged();
    void onFieldChanged(int fieldIndex);
    // Where the dataset's row being inserted stands among the rows shown
    // (insertRow_ not yet counted); -1 when it cannot be placed.
    int insertPosition() const;
    // The row shown from the edit buffer (edited or being inserted); -1.
    int liveRow() const;

    QPointer<db::DataSet> ds_;
    QStringList wanted_;
    std::vector<int> columns_; // field indexes
    mutable db::RowPageCache<db::DataSet::RowSnapshot> pages_{PageSize, MaxPages};
    // Stored rows counted; -1 before the first count.
    mutable qint64 count_ = -1;
    bool countAsRead_ = false;
    mutable bool allCounted_ = false;
    db::DataSetState lastState_ = db::DataSetState::Inactive;
    int editRow_ = -1; // shown from the edit buffer while the dataset edits it
    int insertRow_ = -1; // the row being inserted, shown among the stored ones
};

} // namespace zarn::ui
