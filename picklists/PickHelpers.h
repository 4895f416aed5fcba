#pragma once
// What several pick forms share beyond the base: small pictures drawn in a
// grid column (purchase-order states and kinds, item types), a grid column
// whose field is switched without a re-query, and reading one value of any
// row of the list.

#include "zarn/picklists/DocPickBase.h"

#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>

class QCheckBox;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::picklists {

// A Find By and Order By item: its label by number, the column a find
// searches and the expression it orders by.
PickChoice Choice(int label, const char *column, const char *sort, FindKind kind = FindKind::Text);

// "AND <column> = :<name>", with the value bound.
void BindEquals(PickStatement &st, const QString &column, const QString &name, const QVariant &value);

// The condition that a Boolean column is set, or that it is not (a flag
// never set reads as not set).
QString FlagLine(const QString &column, bool set);

// "AND UPPER(<column>) LIKE :Find" with the pattern bound: for the finds
// that match otherwise than "contains".
QString LikeLine(const QString &column, const QString &pattern, db::Params &params);

// A statement ready to open: with its sort expression, its own find
// condition (when not empty), GROUP BY and ORDER BY; and the same without the
// find condition, which is opened when the first fails.
struct PickSql {
    QStringList full;
    db::Params fullParams;
    QStringList plain;
};
PickSql BuildPickSql(const PickStatement &st, const QString &sort, const QString &find, const db::Params &findParams,
                     const QString &orderLine);

// A check box of a pick form, named for scripts and tests.
QCheckBox *FilterBox(const QString &caption, const QString &objectName);

// The picture sets of the pick grids, 15 by 15 pixels each.
enum class PickIconSet {
    POState, // 0 open, 1 posted, 2 closed, 3 paid, 4 cancelled, 5 received; 6 to 8 the kind overlays (stock, customer, multi-order)
    POKind,  // 0 stock, 1 customer, 2 multi-order
    ItemType // the item types 0 to 6 of the common package
};
inline constexpr int PickIconSize = 15;

// Picture `index` of a set; a null pixmap for an index the set lacks.
QPixmap PickIcon(PickIconSet set, int index);

// Draws the pictures a row asks for, one over the other, at the left of the
// cell two pixels below its top, on the highlight colour when the row is
// current (and, unless the grid must have the focus, whenever it is
// selected), else on the grid's colour.
class TPickIconDelegate : public QStyledItemDelegate {
public:
    // The pictures of a row, bottom first; empty draws only the cell colour.
    using RowIcons = std::function<QList<int>(int row)>;

    TPickIconDelegate(ui::DBGrid *grid, PickIconSet set, RowIcons icons, bool needsGridFocus);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    ui::DBGrid *grid_;
    PickIconSet set_;
    RowIcons icons_;
    bool needsGridFocus_;
};

// Draws in grid column `column` the pictures that the fields name (bottom
// first; an empty field draws none), unless the row's `keyField` is blank.
void ShowRowIcons(TDocPickBase &form, int column, PickIconSet set, const QString &keyField, const QStringList &fields,
                  bool needsGridFocus);

// One value of row `row` (0-based, in the list's order) without moving the
// list: data, calculated and lookup fields alike.
QVariant RowValue(db::DataSet &list, int row, const QString &field);

// A grid column whose field can be switched without a re-query; the column
// keeps its place and its width, also through later re-queries.
class TSwitchedColumn : public QObject {
public:
    using SetColumns = std::function<void(const QList<PickColumn> &)>;

    TSwitchedColumn(ui::DBGrid *grid, SetColumns setColumns);
    // The columns as designed, and which of them is the switched one.
    void Design(const QList<PickColumn> &columns, int at);
    // Shows `column` at the switched place.
    void Show(const PickColumn &column);
    const PickColumn &Shown() const { return columns_.at(at_); }

private:
    void HoldWidth();

    ui::DBGrid *grid_;
    SetColumns setColumns_;
    QList<PickColumn> columns_;
    int at_ = -1;
    int width_ = -1; // the width the column keeps; -1 until it was switched
};

} // namespace zarn::picklists
