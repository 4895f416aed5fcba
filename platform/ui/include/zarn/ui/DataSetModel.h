#pragma once
// A Qt table model over a dataset. Only the rows the view asks for are read,
// in pages through DataSet::rowsAt, so a grid over a large table costs a
// count and the rows on screen.

#include "zarn/db/DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <map>
#include <vector>

namespace zarn::ui {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageSize = 64;
    static constexpr int MaxPages = 32; // cached at once; ~2000 rows

    explicit DataSetModel(db::DataSet *ds, QObject *parent = nullptr);

    db::DataSet *dataSet() const { return ds_; }
    // Field names shown, in order; empty shows every visible field.
    void setColumns(const QStringList &fieldNames);
    db::Field *fieldAt(int column) const;
    db::Bookmark bookmarkAt(int row) const;
    // The stored value of a cell (not formatted).
    QVariant valueAt(int row, int column) const;
    // Forgets cached rows and the row count.
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const db::DataSet::RowSnapshot *rowAt(int row) const;
    void rebuildColumns();
    void onStateChanged();
    void onFieldChanged(int fieldIndex);

    QPointer<db::DataSet> ds_;
    QStringList wanted_;
    std::vector<int> columns_; // field indexes
    mutable std::map<qint64, std::vector<db::DataSet::RowSnapshot>> pages_;
    mutable qint64 count_ = -1;
    db::DataSetState lastState_ = db::DataSetState::Inactive;
    int editRow_ = -1; // shown from the edit buffer while the dataset edits it
};

} // namespace zarn::ui
