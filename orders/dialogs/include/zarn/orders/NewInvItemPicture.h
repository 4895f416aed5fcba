#pragma once
// The pictures of the item types in the grids of order documents (the editor,
// kit and preset options, what-if): a 15 x 15
// picture per type, drawn 2 pixels below the cell's top on the grid colour
// (the highlight colour in the focused selected cell), nothing for a line
// without an item.

#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>

namespace zarn::orders {

// The picture index of an ITEM.TYPE code: types 0 to 6 themselves, a short
// end (8) 7, -1 for no picture.
int ItemPictureIndex(int itemType);
// The picture of an index (transparent where it shows the cell), null for -1.
QPixmap ItemPicture(int index);

class TItemPictureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `pictureOfRow` answers the picture index of a grid row.
    TItemPictureDelegate(QObject *parent, std::function<int(int row)> pictureOfRow);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }

private:
    std::function<int(int row)> pictureOfRow_;
};

} // namespace zarn::orders
