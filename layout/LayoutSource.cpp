/*
 * Presents a data set or a group of callbacks as rows that are read forward. A reading goes
 * Restart, NextRow until it returns false, then Finish, which returns a moved data set to where it
 * stood. Values in a row follow the order of Columns.
 */
#include "zarn/layout/LayoutSource.h"

namespace zarn::layout {

namespace {

// Borrows the data set and its field objects, so both have to outlive it; the column list is fixed
// at construction.
class DataSetConnection : public TLayoutSource {
public:
    DataSetConnection(db::DataSet &dataSet, const TAliasMap &aliases, bool currentRowOnly)
        : ds_(dataSet), currentRowOnly_(currentRowOnly)
    {
        // Map keys are field names in any case.
        QMap<QString, QString> byUpper;
        for (auto it = aliases.begin(); it != aliases.end(); ++it)
            byUpper.insert(it.key().toUpper(), it.value());
        for (const auto &field : ds_.fields()) {
            const auto alias = byUpper.constFind(field->name().toUpper());
            const QString name = alias == byUpper.constEnd() ? field->name() : alias.value();
            // An empty alias drops the field from both lists, keeping their indexes in step: A, B,
            // C with B aliased to "" gives columns A, C, and column 1 is C.
            if (name.isEmpty())
                continue;
            columns_ << name;
            fields_.push_back(field.get());
        }
    }

    QStringList Columns() const override { return columns_; }
    db::FieldType ColumnType(int column) const override { return fields_.at(column)->type(); }

    void Restart() override
    {
        // A row being edited or inserted is read alone, without moving the cursor; the state is
        // looked at afresh on each Restart.
        single_ = currentRowOnly_ || ds_.state() == db::DataSetState::Edit
                  || ds_.state() == db::DataSetState::Insert;
        singleDone_ = false;
        if (!single_) {
            // A repeated Restart before Finish keeps the first bookmark, not the place the last
            // reading reached.
            if (!moved_)
                start_ = ds_.bookmark();
            moved_ = true;
            ds_.first();
        }
    }

    bool NextRow(QVariantList &row) override
    {
        if (single_) {
            // An empty set in Browse gives no row, but one in Insert still gives the row being
            // entered.
            if (singleDone_ || !ds_.isActive() || (ds_.isEmpty() && ds_.state() == db::DataSetState::Browse))
                return false;
            singleDone_ = true;
        } else if (ds_.eof()) {
            return false;
        }
        row.clear();
        row.reserve(int(fields_.size()));
        for (const db::Field *f : fields_)
            row.append(f->value());
        if (!single_)
            ds_.next();
        return true;
    }

    void Finish() override
    {
        // When the bookmark is no longer valid the cursor stays where it is.
        if (moved_ && ds_.bookmarkValid(start_))
            ds_.gotoBookmark(start_);
        moved_ = false;
    }

private:
    db::DataSet &ds_;
    bool currentRowOnly_;
    bool single_ = false;
    bool singleDone_ = false;
    bool moved_ = false;
    db::Bookmark start_{};
    QStringList columns_;
    std::vector<const db::Field *> fields_;
};

class CustomConnection : public TLayoutSource {
public:
    explicit CustomConnection(TCustomSource source) : source_(std::move(source)) {}

    QStringList Columns() const override { return source_.columns; }
    db::FieldType ColumnType(int) const override { return db::FieldType::String; }
    void Restart() override { index_ = 0; }
    bool NextRow(QVariantList &row) override
    {
        // Without an endOfData callback there are no rows.
        if (!source_.endOfData || source_.endOfData())
            return false;
        row = source_.row ? source_.row(index_) : QVariantList();
        ++index_;
        // Short rows are filled with null values: one value for three columns gains two. Longer
        // rows are not cut.
        while (row.size() < source_.columns.size())
            row.append(QVariant());
        return true;
    }

private:
    TCustomSource source_;
    int index_ = 0;
};

} // namespace

TLayoutSourcePtr DataSetSource(db::DataSet &dataSet, const TAliasMap &aliases, bool currentRowOnly)
{
    return std::make_shared<DataSetConnection>(dataSet, aliases, currentRowOnly);
}

TLayoutSourcePtr CustomSource(TCustomSource source)
{
    return std::make_shared<CustomConnection>(std::move(source));
}

} // namespace zarn::layout
