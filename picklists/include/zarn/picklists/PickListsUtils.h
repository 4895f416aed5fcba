#pragma once
// Small helpers shared by the pick forms and by forms that programs derive
// from the pick-form base.

#include "zarn/base/GridUtil.h"
#include "zarn/base/KvoUtil.h"

#include <QString>
#include <QStyledItemDelegate>
#include <functional>

class QPainter;
class QWidget;

namespace zarn::db {
class Field;
}
namespace zarn::ui {
class DBGrid;
}

namespace zarn::picklists {

// S with every single quote doubled, for text that must stand inside a
// quoted SQL literal. Pick forms never need it: their values are bound.
QString AddQuotes(const QString &s);

// The base kit's: the form to the middle of its screen, keeping its size.
using zarn::CenterFormOnScreen;

// The base kit's: index of the grid column showing Field; -1 when none does.
using zarn::GridColIndex;

// Cell drawing of the pick grids (GridPaint): a Boolean cell shows the
// grid's one tick when true and nothing when false; other cells are drawn
// as usual, at the alignment the column asks for.
class TPickGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Answers whether the Boolean cell at (row, column) is ticked.
    using TickTest = std::function<bool(int row, int column)>;
    // Answers the alignment of a column's cells; 0 keeps the model's.
    using ColumnAlignment = std::function<Qt::Alignment(int column)>;

    TPickGridDelegate(ui::DBGrid *grid, TickTest ticked, ColumnAlignment alignment);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    ui::DBGrid *grid_;
    TickTest ticked_;
    ColumnAlignment alignment_;
};

} // namespace zarn::picklists
