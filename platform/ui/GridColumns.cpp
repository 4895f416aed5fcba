/*
 * Sets table column widths from character counts, which can be read from a string field's size in
 * the schema. The functions build on one another: a count becomes pixels plus the cell's margin,
 * and a stretched column gets its stored width first.
 */
#include "zarn/ui/GridColumns.h"

#include "zarn/db/Schema.h"
#include "zarn/ui/DataControls.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

namespace zarn::ui {

// The answer is 0 for an unknown table, an unknown field and a field that is not a string.
int storedChars(const QString &table, const QString &field)
{
    const db::TableDef *def = db::SchemaRegistry::instance().find(table);
    const db::FieldDef *f = def ? def->field(field) : nullptr;
    return f && f->type == db::FieldType::String ? f->size : 0;
}

void setColumnChars(QTableView &view, int column, int chars)
{
    // The cell draws its text within the focus frame's margins each side.
    const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    setColumnTextWidth(view, column, textWidthForChars(view.fontMetrics(), chars) + margin);
}

void setColumnStored(QTableView &view, int column, const QString &table, const QString &field)
{
    setColumnChars(view, column, storedChars(table, field));
}

void stretchColumnStored(QTableView &view, int column, const QString &table, const QString &field)
{
    QHeaderView *header = view.horizontalHeader();
    // A stretched section takes its width from the header, so the column is made Interactive to be
    // sized and stretched again only after widenToColumns has run.
    header->setSectionResizeMode(column, QHeaderView::Interactive);
    setColumnStored(view, column, table, field);
    widenToColumns(view);
    header->setSectionResizeMode(column, QHeaderView::Stretch);
}

void fitColumnTitles(QTableView &view)
{
    for (int c = 0; c < view.horizontalHeader()->count(); ++c)
        if (!view.isColumnHidden(c) && view.horizontalHeader()->sectionResizeMode(c) != QHeaderView::Stretch)
            setColumnTextWidth(view, c, view.columnWidth(c));
}

} // namespace zarn::ui
