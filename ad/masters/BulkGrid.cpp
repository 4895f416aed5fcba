/*
 * Builds and fills table grids whose cells can't be edited, keeps their tick boxes in step with
 * lists of ticked texts, and checks vendor IDs against the Vend table. A grid comes from makeGrid,
 * gets its rows from fillGrid, and only then can setTick, showTicks or setTypePicture do anything,
 * since they work on cells that already exist. The ticked state a caller keeps is a QStringList:
 * toggle changes that list and showTicks paints it into the grid. Key handling hangs on an event
 * filter owned by the watched widget.
 */
#include "BulkGrid.h"
#include "MasterText.h"

#include "zarn/ad/ADMain.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/ItemPictures.h"
#include "zarn/db/Money.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"

#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>

namespace zarn::ad::bulk {

using masters::s;

namespace {

// One key of one widget, watched through its events so that scripted and
// real key presses take the same way.
class KeyWatch : public QObject {
public:
    // The widget is the QObject parent, so Qt deletes the watch together with it and nobody has to
    // keep the pointer.
    KeyWatch(QWidget *w, int key, std::function<void()> action) : QObject(w), key_(key), action_(std::move(action))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the key code is compared, so the action also runs with Shift or Ctrl held and on
        // auto-repeat.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == key_) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int key_;
    std::function<void()> action_;
};

} // namespace

void onKey(QWidget *widget, int key, std::function<void()> action) { new KeyWatch(widget, key, std::move(action)); }

QTableWidget *makeGrid(const QStringList &titles, QWidget *parent)
{
    auto *grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(false);
    // A grid alone in its box is read by the box's title.
    if (auto *box = qobject_cast<QGroupBox *>(parent))
        grid->setAccessibleName(ui::plainCaption(box->title()));
    return grid;
}

void fitColumns(QTableWidget *grid, const QList<int> &chars)
{
    // A stretched column is sized as any other for the sum, then stretched again.
    QHeaderView *header = grid->horizontalHeader();
    QList<int> stretched;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (header->sectionResizeMode(c) == QHeaderView::Stretch) {
            stretched << c;
            header->setSectionResizeMode(c, QHeaderView::Interactive);
        }
    const QFontMetrics fm = grid->fontMetrics();
    // A list shorter than the grid yields 0 for the missing columns, which leaves their width
    // alone.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (chars.value(c) > 0)
            ui::setColumnTextWidth(*grid, c, ui::textWidthForChars(fm, chars.value(c)) + 12);
    ui::widenToColumns(*grid);
    for (int c : stretched)
        header->setSectionResizeMode(c, QHeaderView::Stretch);
}

void fillGrid(QTableWidget *grid, const QList<QStringList> &rows, int tickColumn)
{
    // Handlers of the grid's change signals stay quiet while the cells are built.
    const QSignalBlocker block(grid);
    grid->clearContents();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            auto *item = new QTableWidgetItem(rows[r].value(c));
            // Without Qt::ItemIsUserCheckable a click on the box changes nothing; ticks move only
            // through code such as setTick.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Column 0 stays left-aligned even when its text is a number, so an ID of digits is
            // not laid out like an amount.
            if (c == tickColumn)
                item->setCheckState(Qt::Unchecked);
            else if (c > 0 && !rows[r].value(c).isEmpty() && db::Money::parse(rows[r].value(c)))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter); // amounts and quantities
            grid->setItem(r, c, item);
        }
}

void setTick(QTableWidget *grid, int row, int column, bool ticked)
{
    if (QTableWidgetItem *item = grid->item(row, column))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool ticked(const QTableWidget *grid, int row, int column)
{
    // A cell that was never filled counts as unticked.
    const QTableWidgetItem *item = grid->item(row, column);
    return item && item->checkState() == Qt::Checked;
}

void setTypePicture(QTableWidget *grid, int row, int column, int type)
{
    QTableWidgetItem *item = grid->item(row, column);
    // fillGrid replaces the items, so pictures have to be set again after each fill.
    if (!item || type < 0 || type > itShortEnd)
        return;
    item->setIcon(QIcon(orders::ItemKindPicture(type, 15)));
    item->setToolTip(GetItemTypeName(type));
}

void toggle(QStringList &ticked, const QStringList &items, int row)
{
    if (row < 0 || row >= items.size())
        return;
    // Works by text, not by row: equal entries in items share one tick, and removeAll clears
    // repeated ones.
    if (ticked.contains(items[row]))
        ticked.removeAll(items[row]);
    else
        ticked << items[row];
}

void showTicks(QTableWidget *grid, int column, const QStringList &items, const QStringList &ticked)
{
    // Row r of the grid must show items[r]; a sorted or filtered grid would get its ticks on the
    // wrong rows.
    for (int r = 0; r < items.size(); ++r)
        setTick(grid, r, column, ticked.contains(items[r]));
}

QString checkVendor(db::Connection &con, const QString &typed, bool refuseInactive, QString *company)
{
    // Typed " ab12 " becomes AB12 with two places of padding in front, the form used for the
    // look-up and returned to the caller.
    const QString id = RightJustify(typed.trimmed().toUpper(), 6);
    const QVariantList r = con.row(s("SELECT COMPANY, InActive FROM Vend WHERE ID = :ID"), {{s("ID"), id}});
    if (r.isEmpty())
        throw EZarnException(6006, {29});
    if (refuseInactive && r.value(1).toBool())
        throw EZarnException(6564);
    // Written only after both checks, so a refused ID leaves the caller's text untouched.
    if (company)
        *company = r.value(0).toString();
    return id;
}

void showChild(QWidget *form)
{
    if (TfrmAdMain *main = TfrmAdMain::Instance())
        main->ShowChildCentred(form);
    else
        form->show();
}

} // namespace zarn::ad::bulk
