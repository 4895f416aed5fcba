/*
 * Presents a dataset to item views as a table, reading stored rows in cached pages and taking the
 * row under edit or insertion from the live fields instead. Dataset signals drive it: a data
 * change resets everything, while entering edit or insert from browse only marks or adds one row.
 * Readers therefore ask liveRow first and fall back to the page cache. Writing goes the other way:
 * setData moves the dataset to the row and then sets the field's text. Row numbers count the row
 * being inserted, so they are translated before a stored row is looked up.
 */
#include "zarn/ui/DataSetModel.h"

#include "zarn/db/NumberText.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/EditMask.h"
#include "zarn/ui/Prompt.h"
#include "zarn/ui/TickPaint.h"

#include <QWidget>
#include <QtDebug>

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

// The form a binder belongs to, for a binding fault's message.
QString formName(const QObject *binder)
{
    const QObject *top = binder;
    if (auto *w = qobject_cast<const QWidget *>(binder))
        top = w->window();
    else
        for (const QObject *o = binder; o; o = o->parent())
            top = o;
    if (!top)
        return QStringLiteral("(no form)");
    return top->objectName().isEmpty() ? QString::fromLatin1(top->metaObject()->className()) : top->objectName();
}

} // namespace

void requireField(const QObject *binder, const DataSet *ds, const QString &fieldName)
{
    // A dataset that cannot yet say whether it has the field gives no answer, and value_or(true)
    // lets the binding pass; only a definite no throws.
    if (!ds || fieldName.isEmpty() || ds->hasField(fieldName).value_or(true))
        return;
    const QString dataSet = ds->objectName().isEmpty() ? QString() : QStringLiteral(" of %1").arg(ds->objectName());
    throw BindingError(QStringLiteral("Form %1 binds the field %2, which the dataset%3 does not have.")
                           .arg(formName(binder), fieldName, dataSet)
                           .toStdString());
}

bool fieldWritable(const db::Field &f)
{
    const DataSet &ds = f.dataSet();
    return !ds.isReadOnly() && ds.canModify() && !f.readOnly && f.kind() == db::FieldKind::Data;
}

QString editText(const db::Field &f)
{
    if (f.onGetText)
        return f.displayText();
    QString t = f.asString();
    // Trims trailing zeros down to two decimals: "12.5000" loses two and stops at "12.50", because
    // the character third from the end is then the point. "12.3450" stops at "12.345", since it no
    // longer ends in a zero.
    if (f.type() == FieldType::Money && t.contains(QLatin1Char('.'))) {
        // Four stored decimals, but no more than two unless they matter.
        while (t.size() > 3 && t.endsWith(QLatin1Char('0')) && t.at(t.size() - 3) != QLatin1Char('.'))
            t.chop(1);
    }
    // A number in the user's notation, which the field reads back.
    if (f.type() == FieldType::Money || f.type() == FieldType::Double)
        return db::shownNumber(t);
    return t;
}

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
    // Each name is checked before wanted_ changes, so a BindingError leaves the model with its
    // previous columns.
    for (const QString &name : fieldNames)
        requireField(QObject::parent() ? QObject::parent() : this, ds_, name);
    wanted_ = fieldNames;
    reload();
}

void DataSetModel::rebuildColumns()
{
    columns_.clear();
    if (!ds_ || !ds_->isActive())
        return;
    const auto &fields = ds_->fields();
    // Without an explicit list the visible fields are shown. Named fields are taken in the order
    // given, even when not visible, and a name the dataset cannot find is left out.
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
    allCounted_ = false;
    rebuildColumns();
    editRow_ = -1;
    // Must be cleared before insertPosition runs: that counts through rowCount, which adds one for
    // as long as insertRow_ is set.
    insertRow_ = -1;
    if (ds_) {
        lastState_ = ds_->state();
        if (lastState_ == DataSetState::Insert)
            insertRow_ = insertPosition();
    }
    endResetModel();
}

void DataSetModel::onStateChanged()
{
    if (!ds_)
        return;
    // Only the moves from Browse into Edit or Insert are handled without a reset. Others, such as
    // Edit back to Browse, fall through to reload, which drops the cached rows and the live row's
    // place.
    const DataSetState s = ds_->state();
    const DataSetState was = lastState_;
    lastState_ = s;
    // recNo counts from one and view rows from zero, so record 5 is row 4. When the place is
    // unknown editRow_ is -1 and no row is treated as live.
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
    if (s == DataSetState::CalcFields)
        return;
    if (s == DataSetState::Insert && was == DataSetState::Browse) {
        // The new row shows from the edit buffer where it is being inserted.
        const int at = insertPosition();
        // The position is worked out before beginInsertRows, and insertRow_ is set between the two
        // calls, so the view sees the old count before and one more after. With no known position
        // no row is announced.
        if (at >= 0) {
            beginInsertRows({}, at, at);
            insertRow_ = at;
            endInsertRows();
        }
        return;
    }
    reload();
}

// Gives the view row for a record being inserted: before record 3 it is row 2, and with no
// following record it is the row after the last one counted. A place beyond the rows counted so
// far yields -1, as does a failure to read it.
int DataSetModel::insertPosition() const
{
    try {
        const std::optional<qint64> before = ds_->insertBeforeRecNo();
        const int stored = rowCount();
        const int at = before ? int(*before) - 1 : stored;
        return at <= stored ? at : -1;
    } catch (const std::exception &e) {
        qWarning() << "grid cannot place the new row:" << e.what();
        return -1;
    }
}

// The row whose values come from the edit buffer, or -1 when there is none or its place is
// unknown. Callers must rule out negative rows before comparing, or row -1 would match.
int DataSetModel::liveRow() const
{
    if (!ds_)
        return -1;
    if (ds_->state() == DataSetState::Insert)
        return insertRow_;
    return ds_->state() == DataSetState::Edit ? editRow_ : -1;
}

void DataSetModel::onFieldChanged(int)
{
    // The field index passed by the signal is ignored and the whole live row is announced as
    // changed.
    const int row = liveRow();
    if (row < 0 || row >= rowCount() || columns_.empty())
        return;
    emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !ds_ || !ds_->isActive())
        return 0;
    // A negative count_ means nothing has been counted since the last reload. When counting as
    // read, the first page stands for the count, and a page shorter than PageSize proves that the
    // data ends there.
    if (count_ < 0) {
        if (countAsRead_) {
            const qint64 first = qint64(storedPage(0).size());
            count_ = first;
            allCounted_ = first < PageSize;
        } else {
            allCounted_ = true;
            try {
                count_ = ds_->recordCount();
            } catch (const std::exception &e) {
                // Not shown from here: a view asks while painting.
                qWarning() << "grid cannot count rows:" << e.what();
                // Stored as a real count, so a failing query is not repeated on each paint; the
                // next reload tries again.
                count_ = 0;
            }
        }
    }
    // count_ holds stored rows only. The row being inserted is added here, so page arithmetic on
    // count_ is not disturbed by it.
    return int(count_) + (insertRow_ >= 0 ? 1 : 0);
}

void DataSetModel::setCountAsRead(bool on)
{
    if (countAsRead_ == on)
        return;
    countAsRead_ = on;
    reload();
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    if (parent.isValid() || !countAsRead_ || !ds_ || !ds_->isActive())
        return false;
    // Called for its effect: after a reload allCounted_ is false until the first page has been
    // read, and this settles it.
    rowCount();
    return !allCounted_;
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Counted rows always end on a page's end until the last page.
    const std::vector<DataSet::RowSnapshot> &rows = storedPage(count_ / PageSize);
    // If the total is an exact multiple of PageSize, the last fetch finds an empty page; it marks
    // the count as complete and announces no rows.
    const int more = int(rows.size());
    allCounted_ = more < PageSize;
    if (more == 0)
        return;
    // The announced range starts after every row on show, the inserted one included: with 100
    // stored rows and one being inserted, the next page starts at row 101.
    const int shown = rowCount();
    beginInsertRows({}, shown, shown + more - 1);
    count_ += more;
    endInsertRows();
}

void DataSetModel::fetchUpTo(int row)
{
    // canFetchMore comes before the count_ test because it makes the first count. Each pass either
    // adds rows or sets allCounted_, so the loop ends even when the row lies past the data.
    while (row >= 0 && canFetchMore() && count_ <= row)
        fetchMore();
}

const std::vector<DataSet::RowSnapshot> &DataSetModel::storedPage(qint64 index) const
{
    // A failed read yields an empty page, which rowAt answers with null and fetchMore takes as the
    // end of the data. The reference returned belongs to the cache, so it must not be kept across
    // a reload.
    return pages_.page(index, [this](qint64 offset, int count) {
        try {
            return ds_->rowsAt(offset, count);
        } catch (const std::exception &e) {
            // Not shown from here: a view asks while painting.
            qWarning() << "grid cannot read rows:" << e.what();
            return std::vector<DataSet::RowSnapshot>();
        }
    });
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
    // The row being inserted has no stored snapshot and yields null. The edited row still yields
    // its stored values, which is why readers test liveRow before coming here.
    if (!ds_ || row < 0 || row >= rowCount() || row == insertRow_)
        return nullptr;
    // Stored rows after the one being inserted sit one place lower.
    const int stored = insertRow_ >= 0 && row > insertRow_ ? row - 1 : row;
    // With a new row at 3, view row 5 is stored row 4, and that number picks the page and the
    // place in it. A page may be shorter than expected, hence the test against its size.
    const std::vector<DataSet::RowSnapshot> &rows = storedPage(stored / PageSize);
    const std::size_t inPage = std::size_t(stored % PageSize);
    return inPage < rows.size() ? &rows[inPage] : nullptr;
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
    if (row >= 0 && row == liveRow())
        return f->value();
    const auto *r = rowAt(row);
    if (!r || f->index() >= r->values.size())
        return {};
    return r->values.at(f->index());
}

QVariant DataSetModel::fieldValueAt(int row, const QString &fieldName) const
{
    // Looks the field up by name in the dataset rather than in columns_, so it also answers for
    // fields that are not shown.
    const db::Field *f = ds_ ? ds_->findField(fieldName) : nullptr;
    if (!f)
        return {};
    if (row >= 0 && row == liveRow())
        return f->value();
    const auto *r = rowAt(row);
    if (!r || f->index() >= r->values.size())
        return {};
    return r->values.at(f->index());
}

bool DataSetModel::isCurrentRow(int row) const
{
    if (!ds_ || row < 0)
        return false;
    // While a row is edited or inserted its place is compared, since a new row has no bookmark
    // here. In Browse the bookmarks are compared, and b >= 0 keeps an unreadable row, with
    // bookmark -1, from matching.
    if (ds_->state() == DataSetState::Edit || ds_->state() == DataSetState::Insert)
        return row == liveRow();
    if (ds_->state() != DataSetState::Browse || ds_->isEmpty())
        return false;
    const db::Bookmark b = bookmarkAt(row);
    return b >= 0 && b == ds_->bookmark();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const db::Field *f = fieldAt(index.column());
    if (!f)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        QString shown;
        if (index.row() == liveRow()) {
            shown = f->displayText();
        } else {
            const auto *r = rowAt(index.row());
            shown = r ? ds_->displayTextOf(*f, *r) : QString();
        }
        // A masked field shows through its mask unless it is formatted
        // otherwise; a value that does not fit shows as stored.
        if (!f->editMask.isEmpty() && !f->onGetText && f->displayFormat.isEmpty())
            return EditMask(f->editMask).shownValue(shown);
        return shown;
    }
    case Qt::EditRole:
        // Logical cells answer their value, for the tick; others the text a
        // user edits, as a data-aware edit offers it.
        if (f->type() != FieldType::Boolean && isCurrentRow(index.row()))
            return editText(*f);
        // Rows other than the current one give their raw value, because editText reads through the
        // field and not from a snapshot.
        return valueAt(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(isNumeric(f->type()) ? Qt::AlignRight | Qt::AlignVCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (rowColour) {
            // An invalid colour from the hook means no opinion, and the view falls back to its own
            // text colour.
            const QColor c = rowColour(*this, index.row());
            if (c.isValid())
                return c;
        }
        return {};
    case Qt::DecorationRole:
        return cellDecoration ? cellDecoration(*this, index.row(), index.column()) : QVariant();
    case Qt::AccessibleTextRole:
        // A logical cell shows a tick or nothing, never its stored word: a
        // screen reader says a box, ticked or not, as it is drawn.
        if (f->type() == FieldType::Boolean && !f->onGetText)
            return tickText(valueAt(index.row(), index.column()).toBool());
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return flags;
    const db::Field *f = fieldAt(index.column());
    // Logical cells show a tick, not text to type.
    if (f && f->type() != FieldType::Boolean && fieldWritable(*f))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !flags(index).testFlag(Qt::ItemIsEditable))
        return false;
    const db::Field *f = fieldAt(index.column());
    // The editable flag is granted only when the column has a field, so f is not null here. The
    // name is copied because the link below finds the field again after a possible move.
    const QString name = f->name();
    const QString text = value.toString();
    if (!isCurrentRow(index.row())) {
        // Onto the row first; leaving another row posts it, as the grid does.
        const db::Bookmark target = bookmarkAt(index.row());
        // The bookmark is taken before checkBrowseMode, since leaving an edited row can reload the
        // model and give rows other numbers. A negative one means the row could not be read, and
        // nothing is moved.
        if (target < 0)
            return false;
        // Stays false unless gotoBookmark reports success, so a post or a move that does not
        // finish keeps the text from landing in another row.
        bool there = false;
        runGuarded([&] {
            ds_->checkBrowseMode();
            there = ds_->gotoBookmark(target);
        });
        if (!there)
            return false;
    }
    FieldLink link;
    link.bind(ds_, name);
    return link.write([&](db::Field &field) { field.setText(text); });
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
