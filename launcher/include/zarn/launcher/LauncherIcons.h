#pragma once
// The launcher's pictures, drawn in code: the module buttons and the small
// pictures of the message and complaint lists.

#include <QIcon>
#include <QStyledItemDelegate>

namespace zarn::launcher {

// A 48 x 48 picture for module row `index`.
QIcon ModuleIcon(int index);

enum class ListPicture { Message, DocMessage, Complaint };
QPixmap ListPixmap(ListPicture picture);

// Draws a list picture in place of a cell's text; `choose` picks it from the
// cell's text.
class TPictureDelegate : public QStyledItemDelegate {
public:
    using Chooser = ListPicture (*)(const QString &cellText);
    TPictureDelegate(Chooser choose, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Chooser choose_;
};

} // namespace zarn::launcher
