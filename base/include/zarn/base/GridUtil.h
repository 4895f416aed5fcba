#pragma once
// Data-grid routines of the base kit that the forms of every program call:
// drawing a logical cell as a tick, stretching one column to fill the grid,
// finding a field's column, key look-ups by field values, the Help button
// rule and the main window's free client area.

#include "zarn/db/Table.h"

#include <QList>
#include <QRect>
#include <QStyledItemDelegate>
#include <QVariant>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QPainter;
class QStyleOptionViewItem;

namespace zarn::ui {
class DBGrid;
}

namespace zarn {

// Draws the cell of a logical field that has no get-text event: the cell's
// background, and the grid's tick when the value is true (in the highlight
// text colour in a selected cell), placed by the column's alignment. Answers
// false, drawing nothing, for any other cell: the grid's default drawing
// takes it.
bool GridPaint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index, const db::Field *field);

// A grid delegate drawing through GridPaint, the default drawing otherwise.
class TGridPaintDelegate : public QStyledItemDelegate {
public:
    explicit TGridPaintDelegate(ui::DBGrid *grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    ui::DBGrid *grid_;
};
// Makes GridPaint draw every cell of the grid.
void InstallGridPaint(ui::DBGrid *grid);

// Widens the column of `field` so that all columns together fill the grid's
// client width; nothing when they fill it already or the field is not shown.
void StretchGridColumn(ui::DBGrid *grid, const db::Field *field);
// The index of the column bound to `field`, -1 when none is.
int GridColIndex(const ui::DBGrid *grid, const db::Field *field);

// `value` as a key field takes it: a right-aligned text field (a fixed-width
// key stored right-justified) gets the value trimmed, in capitals and
// right-justified to its size; any other field the value unchanged.
QVariant SetKeyFieldValue(const db::Field &field, const QVariant &value, bool rightAligned);

// One key field of a look-up and its value.
struct KeyFieldValue {
    QString field;
    QVariant value;
    bool rightAligned = false;
};
// Goes to the row of `table` with these key values on `indexName` (the
// table's own index when empty): exactly, or the nearest with `exact` off.
// The table is opened for the search when it was closed and closed again,
// and its index is restored; any error answers false.
bool FindKeyValues(db::Table &table, const QList<KeyFieldValue> &keys, bool exact, const QString &indexName = {});

// Shows the button only when one of its parents has a help context (a
// non-zero "helpContext" property).
void SetHelpButtonVisible(QAbstractButton *button);

// ---- leaving a key edit -------------------------------------------------------
// A button counts as Cancel when its "modalResult" property is "Cancel", as
// Help when its "buttonKind" property is "Help". A control names the button
// that may take the focus from it without a check (its Tag) in its
// "keyEditButton" property (a QObject pointer).
//
// Whether `control` is being left for Cancel, Help or its own button: false
// unless the focus is now on a button. A Help button also takes the focus
// back to `control` and asks for the help topic of the nearest of the button
// and its parents with a "HelpContext" (through SetHelpTopicShower).
bool CancelOrHelpPressed(QWidget *control);
// How a help topic is shown; none is installed with the programs (no help
// files), so by default nothing opens. Answers the previous one.
using HelpTopicShower = std::function<void(int helpContext)>;
HelpTopicShower SetHelpTopicShower(HelpTopicShower shower);
// On leaving an edit whose text must be a key of `field`'s table: unless
// CancelOrHelpPressed, looks the text up exactly (on `indexName` when given);
// when there is no such row, the focus goes back to the edit and an error
// box says "Invalid " followed by `caption`. Answers whether the text passed.
bool CheckKeyEditOnExit(QLineEdit *edit, db::Field &field, const QString &indexName, const QString &caption,
                        bool rightAligned = false);

// The client area of the program's main window less its tool and status
// bars: the central part that child windows share.
QRect GetMainFormClientArea();

} // namespace zarn
