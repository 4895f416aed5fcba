#include "zarn/ui/DataSetModel.h"

#include <QtDebug>
#include <cstdlib>

namespace zarn::ui {

using db::DataSet;
using db::DataSetState;
using db::FieldType;

namespace {

bool isNumeric(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
    case FieldType::Double:
    case FieldType::Money: return true;
    default: return false;
    }
}

} // namespace

DataSetModel::DataSetModel(DataSet *ds, QObject *parent) : QAbstractTableModel(parent), ds_(ds)
{
    if (!ds)
        return;
    connect(ds, &DataSet::dataChanged, this, &DataSetModel::reload);
    connect(ds, &DataSet::stateChanged, this, &DataSetModel::onStateChanged);
    connect(ds, &DataSet::fieldChanged, this, &DataSetModel::onFieldChanged);
    lastState_ = ds->state();
    rebuildColumns();
}

void DataSetModel::setColumns(const QStringList &fieldNames)
{
    wanted_ = fieldNames;
    reload();
}

void DataSetModel::rebuildColumns()
{
    columns_.clear();
    if (!ds_ || !ds_->isActive())
        return;
    const auto &fields = ds_->fields();
    if (wanted_.isEmpty()) {
        for (const auto &f : fields)
            if (f->visible)
                columns_.push_back(f->index());
        return;
    }
    for (const QString &name : wanted_)
        if (const db::Field *f = ds_->findField(name))
            columns_.push_back(f->index());
}

void DataSetModel::reload()
{
    beginResetModel();
    pages_.clear();
    count_ = -1;
    rebuildColumns();
    editRow_ = -1;
    if (ds_)
        lastState_ = ds_->state();
    endResetModel();
}

void DataSetModel::onStateChanged()
{
    if (!ds_)
        return;
    const DataSetState s = ds_->state();
    const DataSetState was = lastState_;
    lastState_ = s;
    if (s == DataSetState::Edit && was == DataSetState::Browse) {
        // The edited row shows the edit buffer; the stored rows stay cached.
        try {
            editRow_ = int(ds_->recNo()) - 1;
        } catch (const std::exception &e) {
            qWarning() << "grid cannot place the edited row:" << e.what();
            editRow_ = -1;
        }
        return;
    }
    if (s == DataSetState::Insert || s == DataSetState::CalcFields)
        return; // the new row appears once posted
    reload();
}

void DataSetModel::onFieldChanged(int)
{
    if (editRow_ < 0 || editRow_ >= rowCount() || columns_.empty())
        return;
    emit dataChanged(index(editRow_, 0), index(editRow_, int(columns_.size()) - 1));
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !ds_ || !ds_->isActive())
        return 0;
    if (count_ < 0) {
        try {
            count_ = ds_->recordCount();
        } catch (const std::exception &e) {
            // Not shown from here: a view asks while painting.
            qWarning() << "grid cannot count rows:" << e.what();
            count_ = 0;
        }
    }
    return int(count_);
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

db::Field *DataSetModel::fieldAt(int column) const
{
    if (!ds_ || column < 0 || column >= int(columns_.size()))
        return nullptr;
    const auto &fields = ds_->fields();
    const int i = columns_[std::size_t(column)];
    return i >= 0 && i < int(fields.size()) ? fields[std::size_t(i)].get() : nullptr;
}

const DataSet::RowSnapshot *DataSetModel::rowAt(int row) const
{
    if (!ds_ || row < 0 || row >= rowCount())
        return nullptr;
    const qint64 page = row / PageSize;
    auto it = pages_.find(page);
    if (it == pages_.end()) {
        if (int(pages_.size()) >= MaxPages) {
            // Drop the page farthest from the one wanted: views move locally.
            auto far = pages_.begin();
            for (auto p = pages_.begin(); p != pages_.end(); ++p)
                if (std::llabs(p->first - page) > std::llabs(far->first - page))
                    far = p;
            pages_.erase(far);
        }
        std::vector<DataSet::RowSnapshot> rows;
        try {
            rows = ds_->rowsAt(page * PageSize, PageSize);
        } catch (const std::exception &e) {
            qWarning() << "grid cannot read rows:" << e.what();
        }
        it = pages_.emplace(page, std::move(rows)).first;
    }
    const std::size_t at = std::size_t(row - page * PageSize);
    return at < it->second.size() ? &it->second[at] : nullptr;
}

db::Bookmark DataSetModel::bookmarkAt(int row) const
{
    const auto *r = rowAt(row);
    return r ? r->bookmark : -1;
}

QVariant DataSetModel::valueAt(int row, int column) const
{
    const db::Field *f = fieldAt(column);
    if (!f)
        return {};
    if (row == editRow_ && ds_->state() == DataSetState::Edit)
        return f->value();
    const auto *r = rowAt(row);
    if (!r || f->index() >= r->values.size())
        return {};
    return r->values.at(f->index());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const db::Field *f = fieldAt(index.column());
    if (!f)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return db::formatValue(f->type(), valueAt(index.row(), index.column()), f->displayFormat);
    case Qt::EditRole:
        return valueAt(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(isNumeric(f->type()) ? Qt::AlignRight | Qt::AlignVCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (const db::Field *f = fieldAt(section))
            return f->displayLabel.isEmpty() ? f->name() : f->displayLabel;
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace zarn::ui
