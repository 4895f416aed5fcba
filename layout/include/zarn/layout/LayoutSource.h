#pragma once
// The data connections a layout reads, by name: over any dataset (table,
// query, temporary table, or a caller's row in edit, whose unsaved values
// print) or over a custom source that answers columns, rows and end of data.
// A connection offers a dataset's fields under the names of an alias map
// (field -> name the layouts use; an empty name hides the field; fields not
// in the map keep their names); a name a layout asks for that no column has
// prints empty. A connection may offer only the dataset's current row.

#include "zarn/db/DataSet.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace zarn::layout {

class TLayoutSource {
public:
    virtual ~TLayoutSource() = default;
    // The names the layouts see, in the order of the row values.
    virtual QStringList Columns() const = 0;
    virtual db::FieldType ColumnType(int column) const = 0;
    // Starts reading at the first row.
    virtual void Restart() = 0;
    // The next row's values; false at the end.
    virtual bool NextRow(QVariantList &row) = 0;
    // Reading is over: a dataset goes back to the row it stood on.
    virtual void Finish() {}
};

using TLayoutSourcePtr = std::shared_ptr<TLayoutSource>;

// Field -> name the layouts use.
using TAliasMap = QMap<QString, QString>;

// A dataset's rows (or its current row only) under an alias map. A dataset
// being edited or inserted always gives its current row, unsaved values
// included, and is never moved.
TLayoutSourcePtr DataSetSource(db::DataSet &dataSet, const TAliasMap &aliases = {}, bool currentRowOnly = false);

// Rows made by the caller: `endOfData` is asked before every row and
// `row(index)` gives the values of row `index` (0-based) in column order.
struct TCustomSource {
    QStringList columns;
    std::function<bool()> endOfData;
    std::function<QVariantList(int index)> row;
};
TLayoutSourcePtr CustomSource(TCustomSource source);

} // namespace zarn::layout
