#include "zarn/picklists/PickListsUtils.h"

#include "zarn/db/DataSet.h"
#include "zarn/ui/DataControls.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

namespace zarn::picklists {

QString AddQuotes(const QString &s)
{
    QString out = s;
    return out.replace(QLatin1Char('\''), QStringLiteral("''"));
}

void CenterFormOnScreen(QWidget *form)
{
    QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = form->frameGeometry().size().expandedTo(form->size());
    form->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

int GridColIndex(const ui::DBGrid *grid, const db::Field *field)
{
    if (!grid || !field || !grid->dataSetModel())
        return -1;
    const ui::DataSetModel *model = grid->dataSetModel();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldAt(c) == field)
            return c;
    return -1;
}

void GridPaintTick(QPainter *painter, const QRect &rect, Qt::Alignment alignment, bool selected)
{
    // The tick of the old bitmap: 11 by 17 pixels, black, or the highlight
    // text colour on a selected row.
    constexpr int W = 11, H = 17;
    int x = rect.left() + (rect.width() - W) / 2;
    if (alignment & Qt::AlignLeft)
        x = rect.left() + 2;
    else if (alignment & Qt::AlignRight)
        x = rect.right() - W - 1;
    const int y = rect.top() + (rect.height() - H) / 2;
    QPainterPath tick;
    tick.moveTo(x + 1, y + 9);
    tick.lineTo(x + 4, y + 13);
    tick.lineTo(x + 10, y + 4);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor colour = selected ? QApplication::palette().color(QPalette::HighlightedText) : QColor(Qt::black);
    painter->setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(tick);
    painter->restore();
}

TPickGridDelegate::TPickGridDelegate(ui::DBGrid *grid, TickTest ticked, ColumnAlignment alignment)
    : QStyledItemDelegate(grid), grid_(grid), ticked_(std::move(ticked)), alignment_(std::move(alignment))
{
}

void TPickGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (alignment_)
        if (const Qt::Alignment a = alignment_(index.column()); a != Qt::Alignment())
            option->displayAlignment = a | Qt::AlignVCenter;
}

void TPickGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const db::Field *field = grid_->dataSetModel() ? grid_->dataSetModel()->fieldAt(index.column()) : nullptr;
    if (!field || field->type() != db::FieldType::Boolean || field->onGetText) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A Boolean cell: the background as usual, then the tick or nothing.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget *view = opt.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
    if (ticked_ && ticked_(index.row(), index.column()))
        GridPaintTick(painter, opt.rect, opt.displayAlignment, opt.state & QStyle::State_Selected);
}

} // namespace zarn::picklists
