#pragma once
// The pictures of the item pickers: one per item type, three state overlays
// (discontinued, zero on hand, on special), and the legend that explains them.

#include <QList>
#include <QPixmap>
#include <QWidget>

namespace zarn::db {
class DataSet;
}
namespace zarn::ui {
class DBGrid;
}

namespace zarn::orders {

enum TItemOverlay { ovNone = -1, ovDiscontinued = 0, ovZeroOnHand = 1, ovOnSpecial = 2 };

// The picture of an item type code (any other code: a plain folder picture).
QPixmap ItemKindPicture(int typeCode, int size);
QPixmap ItemOverlayPicture(int overlay, int size);
// The kind picture with the overlay drawn over it.
QPixmap ItemPicture(int typeCode, int overlay, int size);
// The folder picture of the tree's grouping nodes.
QPixmap FolderPicture(int size);

// Shows the grid's column of `typeField` (an item type code) as the kind's
// picture of `size` pixels: no text, a blank title, the column as wide as
// the picture and its margins.
void ShowItemTypePictures(ui::DBGrid &grid, db::DataSet &ds, const QString &typeField, int size);

// One legend row: a kind (type code) or an overlay, and its text.
struct TLegendEntry {
    int typeCode = -1; // -1: an overlay
    int overlay = ovNone;
    QString text;
};

// Two columns of six 16-pixel rows on a white field.
class TItemLegend : public QWidget {
    Q_OBJECT
public:
    TItemLegend(QList<TLegendEntry> entries, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    const QList<TLegendEntry> &Entries() const { return entries_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<TLegendEntry> entries_;
};

} // namespace zarn::orders
