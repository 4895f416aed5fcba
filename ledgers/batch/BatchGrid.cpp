/*
 * Builds and drives the data grids used for entry: a grid is created over a data set, given titled
 * and sized columns, moved to a named field and typed into from code. The functions work on the
 * grid's own model and hold no state.
 */
#include "zarn/ledgers/BatchGrid.h"

#include "zarn/common/Messages.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QStringList>
#include <algorithm>

namespace zarn::ledgers {

ui::DBGrid *EntryGrid(db::DataSet &ds, const QString &name, const QString &caption)
{
    auto *grid = new ui::DBGrid(&ds, caption);
    grid->setObjectName(name);
    // Editing starts from the keyboard; a double click does not open the cell editor.
    grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    return grid;
}

// Labels are set on the fields before the model takes its column list. Widths are in text units or
// plain units as chosen, with 24 added, so 80 becomes 104.
void SetGridColumns(ui::DBGrid *grid, db::DataSet &ds, const QList<TGridColumn> &columns, GridWidth width)
{
    QStringList names;
    for (const TGridColumn &c : columns) {
        ds[c.field].displayLabel = LoadZarnResString(c.title);
        names << c.field;
    }
    grid->dataSetModel()->setColumns(names);
    for (int i = 0; i < columns.size(); ++i) {
        if (width == GridWidth::Text)
            grid->setColumnTextWidth(i, columns[i].width + 24);
        else
            grid->setColumnWidth(i, columns[i].width + 24);
    }
}

ui::DBGrid *EntryGrid(db::DataSet &ds, const QString &name, const QString &caption, const QList<TGridColumn> &columns,
                      GridWidth width)
{
    ui::DBGrid *grid = EntryGrid(ds, name, caption);
    SetGridColumns(grid, ds, columns, width);
    return grid;
}

void ToGridColumn(ui::DBGrid *grid, const QString &field)
{
    ui::DataSetModel *model = grid->dataSetModel();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldAt(c) && model->fieldAt(c)->name() == field) {
            // With no current cell the row is -1, which becomes row 0.
            const int row = std::max(0, grid->currentIndex().row());
            grid->setCurrentIndex(model->index(row, c));
            return;
        }
}

// False means the grid is disabled or the model refused the text. Empty text just focuses the grid
// and counts as success, leaving the cell as it was.
bool TypeIntoGrid(ui::DBGrid *grid, const QString &text)
{
    if (!grid->isEnabled()) {
        ui::showMessage(ui::MessageKind::Error, -1,
                        QStringLiteral("The %1 grid cannot be typed into now.").arg(grid->accessibleName()));
        return false;
    }
    grid->setFocus();
    // A refused text has had its message shown; the cell stays.
    return text.isEmpty() || grid->dataSetModel()->setData(grid->currentIndex(), text, Qt::EditRole);
}

} // namespace zarn::ledgers
