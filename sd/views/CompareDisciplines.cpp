/*
 * Shows one day of bookings for two lists of contractors side by side and lets a booking be moved
 * to another contractor by dragging. Both sides share the date box and one set of drag fields,
 * while the filter keys, the loaded days and the grid are picked by a side index of 0 or 1.
 * buildSide queries a side's contractors and loads their day; Reload keeps the lists and loads the
 * bookings again. The mouse handlers lead from BeginDrag through DragOver to Drop, which has
 * MoveDroppedBooking write the change. Painting and hit testing both map minutes to pixels through
 * the scheduler's day, so that is read before a side is built.
 */
#include "zarn/sd/CompareDisciplines.h"

#include "zarn/base/ModuleShell.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/scheduling/FilterPicks.h"
#include "zarn/scheduling/ScheduleEditor.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/sd/WeekView.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarn::sd {

namespace {

const QString kCompareKind = QStringLiteral("CompareDisc");

} // namespace

TfrmCompareDisc::TfrmCompareDisc(QWidget *parent) : QWidget(parent), con_(scheduling::ProgramConnection())
{
    setObjectName(QStringLiteral("frmCompareDisc"));
    setWindowTitle(QStringLiteral("Compare Disciplines"));
    // Closing the window, which OK also does, deletes it, so a pointer to it must not be kept past
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *gbDate = new QGroupBox(QStringLiteral("Date"));
    auto *dl = new QHBoxLayout(gbDate);
    dl->addWidget(new QLabel(QStringLiteral("Date :")));
    edDate = new QLineEdit(QDate::currentDate().toString(db::shortDateFormat()));
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->setFixedWidth(80);
    dl->addWidget(edDate);
    const auto flat = [dl](const char *name, const char *text, const char *hint) {
        QToolButton *b = FlatButton(name, text, hint);
        dl->addWidget(b);
        return b;
    };
    sbnFRwndS = flat("sbnFRwndS", "<<", "Prev Week");
    sbnRwndS = flat("sbnRwndS", "<", "Prev Day");
    sbnFwdS = flat("sbnFwdS", ">", "Next Day");
    sbnFFwdS = flat("sbnFFwdS", ">>", "Next Week");
    dl->addStretch();

    // The index used here is the one that keys_, days_, grid() and the mouse handlers take: 0 for
    // the left side, 1 for the right.
    QGroupBox *boxes[2];
    QLineEdit *edits[2];
    TCustGrid *grids[2];
    for (int side = 0; side < 2; ++side) {
        boxes[side] = new QGroupBox(side == 0 ? QStringLiteral("Discipline One") : QStringLiteral("Discipline Two"));
        auto *bl = new QGridLayout(boxes[side]);
        bl->addWidget(new QLabel(QStringLiteral("Discipline :")), 0, 0);
        edits[side] = new QLineEdit(QStringLiteral("Any"));
        edits[side]->setObjectName(side == 0 ? QStringLiteral("edDisciplineOne") : QStringLiteral("edDisciplineTwo"));
        edits[side]->setReadOnly(true);
        edits[side]->setFixedWidth(197);
        bl->addWidget(edits[side], 0, 1);
        grids[side] = new TCustGrid;
        grids[side]->setObjectName(side == 0 ? QStringLiteral("sgDataOne") : QStringLiteral("sgDataTwo"));
        grids[side]->setColumnCount(2);
        // Row 0 is the title row that drawCell paints in place of the hidden header, so a grid
        // without contractors still has two rows: titles and one blank.
        grids[side]->setRowCount(2);
        grids[side]->horizontalHeader()->hide();
        // Read by a screen reader as its box and its columns as they are titled.
        grids[side]->setAccessibleName(boxes[side]->title());
        grids[side]->setHorizontalHeaderLabels({LoadZarnResString(3069), QStringLiteral("Bookings")});
        grids[side]->verticalHeader()->hide();
        grids[side]->verticalHeader()->setDefaultSectionSize(18);
        grids[side]->setColumnWidth(1, 85);
        grids[side]->setMinimumSize(290, 308);
        // The name column gets what the bookings column leaves of the minimum width: 290 - 85 - 4
        // = 201 pixels.
        grids[side]->setColumnWidth(0, 290 - 85 - 4);
        bl->addWidget(grids[side], 1, 0, 1, 2);
    }
    edDisciplineOne = edits[0];
    edDisciplineTwo = edits[1];
    FGridOne = grids[0];
    FGridTwo = grids[1];
    rptDisciplineOne = scheduling::MakeFilterPick(this, con_, false);
    rptDisciplineOne->setObjectName(QStringLiteral("rptDisciplineOne"));
    rptDisciplineTwo = scheduling::MakeFilterPick(this, con_, false);
    rptDisciplineTwo->setObjectName(QStringLiteral("rptDisciplineTwo"));

    QVBoxLayout *buttons = ViewButtons(bbnOK, bbnUpdate, bbnPick, bbnHelp);
    auto *layout = new QGridLayout(this);
    layout->addWidget(gbDate, 0, 0, 1, 2);
    layout->addWidget(boxes[0], 1, 0);
    layout->addWidget(boxes[1], 1, 1);
    layout->addLayout(buttons, 0, 2, 2, 1);
    layout->setRowStretch(1, 1);

    ReadSchedulerDay(con_, FDayStart, FDayFinish);
    FInfo = new TfrmWeekViewInfo(this);
    FInfo->hide();

    for (int side = 0; side < 2; ++side) {
        TCustGrid *g = grids[side];
        g->drawCell = [this, side](QPainter &p, const QRect &r, int row, int col) { drawCell(side, p, r, row, col); };
        g->OnMouseLeave = [this] { FInfo->HideInfo(); };
        // A press merely notes its place. The booking is taken up in OnMouseMove once the pointer
        // has gone the system's drag distance, so a plain click or a double-click starts no drag.
        g->OnMouseDown = [this, side](int x, int y, Qt::MouseButton b) {
            FPressed = b == Qt::LeftButton;
            pressAt_ = QPoint(x, y);
            pressSide_ = side;
            FMouseX = x;
            FMouseY = y;
        };
        g->OnMouseMove = [this, side, g](int x, int y) {
            FInfo->HideInfo();
            FMouseX = x;
            FMouseY = y;
            int row, col, l, r;
            if (FPressed && !FDragging &&
                (QPoint(x, y) - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
                // The booking is looked up where the button went down, not where the pointer is
                // now, since a short bar may already have been left behind.
                if (g->cellAt(pressAt_.x(), pressAt_.y(), row, col, l, r) && col == 1)
                    BeginDrag(pressSide_, row, pressAt_.x() - l);
                // Cleared even if BeginDrag refused, so one press gives one attempt and a booking
                // that must stay is not tried again on later moves.
                FPressed = false;
            }
            if (FDragging)
                DragOver(side, g->cellAt(x, y, row, col, l, r) && col == 1 ? row : -1);
        };
        g->OnMouseUp = [this, side, g](int x, int y) {
            FPressed = false;
            if (!FDragging)
                return;
            // cellAt fills row, col and the cell's left and right edge; they are used only when it
            // returns true.
            int row, col, l, r;
            const bool onCell = g->cellAt(x, y, row, col, l, r) && col == 1;
            ui::runGuarded([&] {
                if (onCell)
                    Drop(side, row);
            });
            // Runs whether Drop moved the booking, was refused or was declined, so the drag bar
            // goes in each case. After a successful Drop it merely resets the same fields again.
            EndDrag();
        };
        g->OnMouseHover = [this, side, g](int x, int y) {
            int row, col, l, r;
            // A box already on show is left alone; the next mouse move hides it, and a new hover
            // can then open another.
            if (FInfo->isVisible() || !g->cellAt(x, y, row, col, l, r) || col != 1)
                return;
            if (const TVendBooking *it = itemAt(side, row, x - l))
                ui::runGuarded([&] { ShowItemInfo(*FInfo, con_, *it, g->viewport()->mapToGlobal(QPoint(x, y)) + QPoint(15, 15)); });
        };
        g->OnDblClick = [this, side, g] {
            int row, col, l, r;
            // The double-click handler is given no position, so it uses the one saved by the
            // latest press or move.
            if (g->cellAt(FMouseX, FMouseY, row, col, l, r) && col == 1)
                ui::runGuarded([&] { OpenAt(side, row, FMouseX - l); });
        };
    }
    const std::pair<QToolButton *, int> steps[] = {{sbnFRwndS, -7}, {sbnRwndS, -1}, {sbnFwdS, 1}, {sbnFFwdS, 7}};
    for (const auto &[b, days] : steps)
        connect(b, &QToolButton::clicked, this, [this, days] { ui::runGuarded([this, days] { SetDate(ShownDate().addDays(days)); }); });
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnUpdate, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Reload(); }); });
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            // pickFor_ is the box that last had the focus, as PickBoxEvent noted it. An empty or
            // unreadable answer from the calendar leaves the date as it was.
            if (pickFor_ == edDate) {
                const QString picked = PickCalendar1(edDate->text());
                if (const std::optional<QDate> d = db::readShortDate(picked); !picked.isEmpty() && d)
                    SetDate(*d);
            } else if (pickFor_ == edDisciplineOne || pickFor_ == edDisciplineTwo) {
                const int side = pickFor_ == edDisciplineOne ? 0 : 1;
                SetDisciplines(side, scheduling::PickFilterKeys(side == 0 ? *rptDisciplineOne : *rptDisciplineTwo, keys_[side]));
            }
        });
    });
    for (QWidget *w : {static_cast<QWidget *>(edDate), static_cast<QWidget *>(edDisciplineOne),
                       static_cast<QWidget *>(edDisciplineTwo)})
        w->installEventFilter(this);
    // OpenAt goes through this function instead of calling the editor itself. Without a main
    // window there is no editor and nothing opens.
    openBooking = [](const QString &id) {
        if (auto *editor = FindOrCreateScheduleEditor())
            editor->ShowBooking(id);
    };
    // Comes last because buildSide needs the grid, the date box and the connection in place.
    buildSide(0);
    buildSide(1);
}

TfrmCompareDisc::~TfrmCompareDisc() = default;

// The text of the date box is the one place the date is kept. Unreadable text counts as today, so
// callers get a date in either case.
QDate TfrmCompareDisc::ShownDate() const
{
    const std::optional<QDate> d = db::readShortDate(edDate->text());
    return d ? *d : QDate::currentDate();
}

void TfrmCompareDisc::SetDate(const QDate &date)
{
    // The text must be set before Reload, which reads the date back out of the box.
    edDate->setText(date.toString(db::shortDateFormat()));
    Reload();
}

// An empty key list means no filter: the side then shows the contractors of all disciplines.
void TfrmCompareDisc::SetDisciplines(int side, const QStringList &keys)
{
    keys_[side] = keys;
    (side == 0 ? edDisciplineOne : edDisciplineTwo)->setText(scheduling::FilterSummary(keys));
    buildSide(side);
}

void TfrmCompareDisc::buildSide(int side)
{
    // The days and the rows go before the query runs. Should the query throw, the side is left as
    // an empty list with a blank row, which drawCell and itemAt both handle.
    days_[side].clear();
    grid(side)->setRowCount(2);
    // Inactive contractors are listed too: a booking may still be theirs.
    QString sql = QStringLiteral("SELECT ID FROM Vend WHERE CONTRACTOR IS TRUE");
    const QStringList &keys = keys_[side];
    QStringList names;
    // Two keys give "DISCIPLINE IN (:D0, :D1)", and the loop further down binds D0 and D1 in the
    // same order. With no keys the clause is left out, as an empty IN list is not valid SQL.
    for (int i = 0; i < keys.size(); ++i)
        names << QStringLiteral(":D%1").arg(i);
    if (!keys.isEmpty())
        sql += QStringLiteral(" AND DISCIPLINE IN (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY COMPANY, ID");
    db::Query q(con_, sql);
    for (int i = 0; i < keys.size(); ++i)
        q.setParam(QStringLiteral("D%1").arg(i), keys.at(i));
    q.open();
    for (; !q.eof(); q.next())
        days_[side].push_back(std::make_unique<TVendSingleDay>(q[QStringLiteral("ID")].asString(), con_));
    // Grid row n shows days_[side][n - 1]: five contractors make six rows, none make two.
    grid(side)->setRowCount(days_[side].empty() ? 2 : int(days_[side].size()) + 1);
    for (auto &d : days_[side]) {
        d->Clear();
        d->Load(ShownDate());
    }
    grid(side)->viewport()->update();
}

void TfrmCompareDisc::Reload()
{
    // Read once, so both sides load the same date. The TVendSingleDay objects stay in place here,
    // unlike in buildSide, which replaces them.
    const QDate d = ShownDate();
    for (int side = 0; side < 2; ++side) {
        for (auto &day : days_[side]) {
            day->Clear();
            day->Load(d);
        }
        grid(side)->viewport()->update();
    }
}

void TfrmCompareDisc::drawCell(int side, QPainter &p, const QRect &r, int row, int col)
{
    const QRect text = r.adjusted(2, 2, -2, -2);
    if (row == 0) {
        p.fillRect(r, palette().button());
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(palette().windowText().color());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, col == 0 ? LoadZarnResString(3069) : QStringLiteral("Bookings"));
        return;
    }
    p.fillRect(r, grid(side)->palette().base());
    // Stops the blank row of an empty side before it is used as an index.
    if (row > int(days_[side].size()))
        return;
    const TVendSingleDay &d = *days_[side][size_t(row - 1)];
    if (col == 0) {
        p.setPen(palette().windowText().color());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(d.Company, Qt::ElideRight, text.width()));
        return;
    }
    for (int i = 0; i < d.Day().Count(); ++i)
        DrawBookingBar(p, r, d.Day().GetItem(i), FDayStart, FDayFinish, false, false);
    // Painted after the bookings so that it lies on top, and just in the cell that DragOver
    // recorded last.
    if (FDragging && FDragItem && side == FDragSide && row == FDragRow)
        DrawBookingBar(p, r, *FDragItem, FDayStart, FDayFinish, true, FDropAllowed);
}

// Finds the booking or down time under a pixel of the bookings column, with x counted from the
// cell's left edge. The first match in the day's own order wins, and nullptr means free time or no
// contractor.
const TVendBooking *TfrmCompareDisc::itemAt(int side, int row, int x) const
{
    if (row < 1 || row > int(days_[side].size()))
        return nullptr;
    const TVendDay &day = days_[side][size_t(row - 1)]->Day();
    const int w = grid(side)->columnWidth(1);
    // With a column of 85 pixels and a day from 480 to 1080, x = 20 gives 480 + 141 = 621, or
    // 10:21.
    const int m = FDayStart + int(double(x) / (double(w) / double(FDayFinish - FDayStart)));
    for (int i = 0; i < day.Count(); ++i)
        if (day.GetItem(i).Covers(m))
            return &day.GetItem(i);
    return nullptr;
}

bool TfrmCompareDisc::BeginDrag(int side, int row, int x)
{
    const TVendBooking *it = itemAt(side, row, x);
    // Down time, a booking over several days and a paid one stay put. DropFits compares minutes
    // within one day, so it could not judge a longer booking.
    if (!it || it->IsDownTime || it->BegDate != it->EndDate || it->PaidFor)
        return false;
    // The booking is copied, so it outlives a Reload; FDragDay points into days_ and holds only
    // until that side is rebuilt.
    FDragItem = *it;
    FDragDay = days_[side][size_t(row - 1)].get();
    FDragging = true;
    return true;
}

bool TfrmCompareDisc::DragOver(int side, int row)
{
    // Reset first, so that a row outside the list, such as the -1 sent for no cell, takes the bar
    // away and allows no drop.
    FDropAllowed = false;
    FDragSide = FDragRow = -1;
    if (FDragging && FDragItem && row >= 1 && row <= int(days_[side].size())) {
        FDropAllowed = DropFits(days_[side][size_t(row - 1)]->Day(), *FDragItem);
        FDragSide = side;
        FDragRow = row;
    }
    // Both grids are repainted, as the bar may have left one and entered the other.
    FGridOne->viewport()->update();
    FGridTwo->viewport()->update();
    return FDropAllowed;
}

void TfrmCompareDisc::EndDrag()
{
    FDragging = false;
    FDragDay = nullptr;
    FDragSide = FDragRow = -1;
    FGridOne->viewport()->update();
    FGridTwo->viewport()->update();
}

void TfrmCompareDisc::Drop(int side, int row)
{
    // DragOver is asked again for the final row; it also checks the range, so the index below is
    // valid.
    if (!FDragItem || !FDragDay || !DragOver(side, row))
        return; // the hatched bar said why
    const TVendSingleDay &target = *days_[side][size_t(row - 1)];
    // Only the contractor changes: the booking keeps its day.
    if (!MoveDroppedBooking(con_, FDragDay->Company, target.VendID, target.Company, FDragItem->ID, QDate(), beforeCommit))
        return;
    FDragItem.reset();
    EndDrag();
    // Both sides are loaded, since their filters can overlap and list the same contractor twice.
    Reload();
}

void TfrmCompareDisc::OpenAt(int side, int row, int x)
{
    const TVendBooking *it = itemAt(side, row, x);
    if (it && !it->IsDownTime)
        openBooking(it->ID);
}

// Called by PickBoxEvent when the date box loses the focus. If CheckDateBox refuses the text, it
// puts the focus back, and that enables the Pick button again.
void TfrmCompareDisc::edDateExit()
{
    bbnPick->setEnabled(false);
    if (const std::optional<QDate> d = CheckDateBox(edDate))
        SetDate(*d); // a valid date always reloads
}

bool TfrmCompareDisc::eventFilter(QObject *watched, QEvent *event)
{
    if (PickBoxEvent(watched, event, pickFor_, bbnPick, edDate, [this] { edDateExit(); }))
        return true;
    if (event->type() == QEvent::KeyPress && watched != edDate) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The boxes take no typing; Backspace sets the side back to "Any".
        if (key == Qt::Key_Backspace)
            SetDisciplines(watched == edDisciplineOne ? 0 : 1, {});
        // Other keys are swallowed here, while Tab and Backtab pass so that the focus can still
        // move on.
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    return QWidget::eventFilter(watched, event);
}

void ShowCompareDisciplines()
{
    ShowTrackedChild<TfrmCompareDisc>(kCompareKind);
}

} // namespace zarn::sd
