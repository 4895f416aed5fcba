/*
 * Doubles quotes for SQL text and paints pick-grid cells, with ticks for Boolean fields and an
 * alignment chosen per column.
 */
#include "zarn/picklists/PickListsUtils.h"

#include "zarn/db/DataSet.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/TickPaint.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace zarn::picklists {

QString AddQuotes(const QString &s)
{
    // O'Brien becomes O''Brien; the enclosing quotes are left to the caller.
    QString out = s;
    return out.replace(QLatin1Char('\''), QStringLiteral("''"));
}

TPickGridDelegate::TPickGridDelegate(ui::DBGrid *grid, TickTest ticked, ColumnAlignment alignment)
    : QStyledItemDelegate(grid), grid_(grid), ticked_(std::move(ticked)), alignment_(std::move(alignment))
{
}

void TPickGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A column for which alignment_ returns no flags keeps its default alignment.
    if (alignment_)
        if (const Qt::Alignment a = alignment_(index.column()); a != Qt::Alignment())
            option->displayAlignment = a | Qt::AlignVCenter;
}

void TPickGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const db::Field *field = grid_->dataSetModel() ? grid_->dataSetModel()->fieldAt(index.column()) : nullptr;
    // A Boolean field with its own onGetText shows that text instead of a tick.
    if (!field || field->type() != db::FieldType::Boolean || field->onGetText) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A Boolean cell: the background as usual, then the tick or nothing.
    QStyleOptionViewItem opt = option;
    // The base paint() calls initStyleOption() itself; on this path nothing else would fill in the
    // option.
    initStyleOption(&opt, index);
    ui::paintTickCell(*painter, opt, ticked_ && ticked_(index.row(), index.column()));
}

} // namespace zarn::picklists
