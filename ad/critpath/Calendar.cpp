// "Set Non Working Days": a month calendar whose days switch between
// working and non-working with the mouse; each switch is stored at once.
#include "zarn/ad/CritPath.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

QPushButton *calendarButton(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// An invalid date is replaced by today, so shown_ is valid from here on and the other methods
// build dates from it unchecked. ShowMonth comes last because it fills the label and cells created
// above.
TfrmCalander::TfrmCalander(db::ConnectionPtr con, const QDate &shown, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), shown_(shown.isValid() ? shown : QDate::currentDate())
{
    setObjectName(QStringLiteral("frmCalander"));
    setWindowTitle(QStringLiteral("Set Non Working Days"));
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("gbCalander"));
    lblMonth = new QLabel(group);
    lblMonth->setObjectName(QStringLiteral("lblMonth"));
    lblMonth->setAlignment(Qt::AlignCenter);
    QFont bold = lblMonth->font();
    bold.setBold(true);
    lblMonth->setFont(bold);
    bbnPrevYear = calendarButton(QStringLiteral("<<"), "bbnPrevYear", group);
    bbnPrev = calendarButton(QStringLiteral("<"), "bbnPrev", group);
    bbnNext = calendarButton(QStringLiteral(">"), "bbnNext", group);
    bbnNextYear = calendarButton(QStringLiteral(">>"), "bbnNextYear", group);
    // One row of day names and six of weeks. Five would not do: a month of 31 days that starts on
    // a Saturday has 6 blank cells before it and so needs 37.
    Calander = new QTableWidget(7, 7, group);
    Calander->setObjectName(QStringLiteral("Calander"));
    Calander->setAccessibleName(QStringLiteral("Non Working Days"));
    Calander->horizontalHeader()->hide();
    Calander->verticalHeader()->hide();
    Calander->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table's own selection is off because paintCells colours the dragged days itself.
    Calander->setSelectionMode(QAbstractItemView::NoSelection);
    // The keyboard works it too: the arrows move, the space bar switches.
    Calander->setFocusPolicy(Qt::StrongFocus);
    // Keys arrive at the table, mouse events at its viewport, so the filter has to be installed on
    // both.
    Calander->installEventFilter(this);
    Calander->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Calander->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Calander->viewport()->installEventFilter(this);
    Calander->setMouseTracking(true);
    Calander->setMinimumSize(7 * 40, 7 * 26);
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 7; ++r) {
            // Every cell gets its item here, once, so ShowMonth and paintCells can use item()
            // without testing for null.
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            Calander->setItem(r, c, item);
        }
    // The first row shows the days' names; the hidden titles give them to a
    // screen reader, which reads a column by its title.
    QStringList days;
    for (int c = 0; c < 7; ++c) {
        // The seven texts from 5064 on must run from Sunday to Saturday, the order in which DayOf
        // lays out the columns.
        days << LoadZarnResString(5064 + c);
        Calander->item(0, c)->setText(days.last());
    }
    Calander->setHorizontalHeaderLabels(days);
    auto *nav = new QHBoxLayout;
    nav->addWidget(bbnPrevYear);
    nav->addWidget(bbnPrev);
    nav->addWidget(lblMonth, 1);
    nav->addWidget(bbnNext);
    nav->addWidget(bbnNextYear);
    auto *gl = new QVBoxLayout(group);
    gl->addLayout(nav);
    gl->addWidget(Calander, 1);

    bbnOK = calendarButton(LoadZarnResString(2000), "bbnOK", this);
    bbnHelp = calendarButton(LoadZarnResString(2003), "bbnHelp", this);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnHelp);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->addWidget(group, 1);
    top->addLayout(buttons);

    connect(bbnPrevYear, &QPushButton::clicked, this, [this] { MoveView(-1, true); });
    connect(bbnPrev, &QPushButton::clicked, this, [this] { MoveView(-1, false); });
    connect(bbnNext, &QPushButton::clicked, this, [this] { MoveView(1, false); });
    connect(bbnNextYear, &QPushButton::clicked, this, [this] { MoveView(1, true); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    ShowMonth();
}

// Cells count in reading order from 0. In March 2024, which starts on a Friday, lead is 5: cell 12
// gives 12 - 7 - 5 + 1 = 1, cell 42 gives 31, while cells 11 and 43 give 0 and 32 and so answer 0.
// Numbers outside the grid, such as -1, also answer 0, which the keyboard code relies on.
int TfrmCalander::DayOf(int cell) const
{
    if (cell < 7 || cell >= 49)
        return 0;
    const QDate first(shown_.year(), shown_.month(), 1);
    // Qt numbers the days from Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves
    // the others as they are.
    const int lead = first.dayOfWeek() % 7; // 0 = Sunday
    const int day = cell - 7 - lead + 1;
    return day >= 1 && day <= first.daysInMonth() ? day : 0;
}

// Knows just the month last read by ShowMonth; a date of another month answers false whatever is
// stored.
bool TfrmCalander::IsNonWorking(const QDate &d) const
{
    return marked_.contains(d);
}

// Reads the month from the database each time. The toggle methods end here, so the colours show
// what was really stored, even after a failure half way.
void TfrmCalander::ShowMonth()
{
    const QDate first(shown_.year(), shown_.month(), 1);
    const QDate last(shown_.year(), shown_.month(), first.daysInMonth());
    lblMonth->setText(QLocale::c().toString(first, QStringLiteral("MMMM yyyy")));
    for (int cell = 7; cell < 49; ++cell) {
        const int day = DayOf(cell);
        Calander->item(cell / 7, cell % 7)->setText(day ? QString::number(day) : QString());
    }
    // The keyboard cell stays where it is while it holds a day, so a switch does not move it.
    // Otherwise it goes to the day of shown_: today when the window opens, the 1st after MoveView.
    if (!DayOf(keyCell_)) {
        const int day = std::min(shown_.day(), first.daysInMonth());
        for (int cell = 7; cell < 49; ++cell)
            if (DayOf(cell) == day)
                keyCell_ = cell;
    }
    Calander->setCurrentCell(keyCell_ / 7, keyCell_ % 7);
    // Emptied first, as marked_ holds one month at a time. BETWEEN takes in both ends, so the 1st
    // and the last day are found too.
    marked_.clear();
    db::Query q(con_, QStringLiteral("SELECT D.UNUSED FROM NONWORKING D WHERE D.UNUSED BETWEEN :F AND :L"));
    q.setParam(QStringLiteral("F"), first);
    q.setParam(QStringLiteral("L"), last);
    q.open();
    for (q.first(); !q.eof(); q.next())
        marked_ << q[QStringLiteral("UNUSED")].asDate();
    paintCells();
}

void TfrmCalander::MoveView(int step, bool years)
{
    // From the 1st, so that a short next month is never skipped.
    const QDate first(shown_.year(), shown_.month(), 1);
    shown_ = years ? first.addYears(step) : first.addMonths(step);
    // Without this the old cell would be kept whenever it also holds a day in the new month; -1
    // makes ShowMonth place it on the 1st.
    keyCell_ = -1;
    ShowMonth();
}

// A row in NONWORKING means the date is non-working, no row means it is a working day. Each call
// is a unit of its own, and an exception leaves before the commit.
void TfrmCalander::toggle(const QDate &d)
{
    // Read and written in one unit: a day another workstation switched
    // meanwhile is switched from what it is now.
    db::Transaction unit(*con_);
    const db::Params p{{QStringLiteral("D"), d}};
    if (con_->scalar(QStringLiteral("SELECT COUNT(*) FROM NONWORKING WHERE UNUSED = :D"), p).toLongLong() > 0)
        con_->execute(QStringLiteral("DELETE FROM NONWORKING WHERE UNUSED = :D"), p);
    else
        con_->execute(QStringLiteral("INSERT INTO NONWORKING (UNUSED) VALUES (:D)"), p);
    unit.commit();
}

void TfrmCalander::ToggleDay(int cell)
{
    const int day = DayOf(cell);
    if (!day)
        return;
    try {
        toggle(QDate(shown_.year(), shown_.month(), day));
    } catch (const std::exception &e) {
        ui::showError(e);
    }
    // Runs after an error as well, so the cell goes back to its stored state.
    ShowMonth();
}

// Each day is flipped by itself, so a column of mixed days comes out reversed, not all alike. In
// March 2024 column 5 switches the 1st, 8th, 15th, 22nd and 29th. An error stops the loop, but the
// days before it stay switched.
void TfrmCalander::ToggleWeekday(int column)
{
    try {
        for (int row = 1; row < 7; ++row)
            if (const int day = DayOf(column + 7 * row))
                toggle(QDate(shown_.year(), shown_.month(), day));
    } catch (const std::exception &e) {
        ui::showError(e);
    }
    ShowMonth();
}

// The ends may come in either order, and a plain click is a range of one cell. The range follows
// reading order, not a rectangle: from 13 to 15 it takes 13, 14 and 15, across the end of a week.
// As with a column, an error keeps the days already switched.
void TfrmCalander::ToggleRange(int anchor, int current)
{
    const int from = std::min(anchor, current), to = std::max(anchor, current);
    try {
        // Starting at 7 at the least keeps the row of day names out.
        for (int cell = std::max(from, 7); cell <= to; ++cell)
            if (const int day = DayOf(cell))
                toggle(QDate(shown_.year(), shown_.month(), day));
    } catch (const std::exception &e) {
        ui::showError(e);
    }
    ShowMonth();
}

// Works from marked_ and the drag cells alone, without the database, so it can run at each step of
// a drag.
void TfrmCalander::paintCells()
{
    // With no drag both ends are -1, and no cell can lie between them.
    const int from = anchor_ < 0 ? -1 : std::min(anchor_, current_);
    const int to = anchor_ < 0 ? -1 : std::max(anchor_, current_);
    for (int cell = 0; cell < 49; ++cell) {
        QTableWidgetItem *item = Calander->item(cell / 7, cell % 7);
        if (cell < 7) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            item->setBackground(palette().button());
            item->setForeground(Qt::black);
            continue;
        }
        const int day = DayOf(cell);
        const bool selected = day && cell >= from && cell <= to;
        const bool off = day && IsNonWorking(QDate(shown_.year(), shown_.month(), day));
        // A non-working day keeps its grey text and gets a paler yellow while selected, so its
        // state can still be seen during the drag.
        if (off) {
            item->setBackground(selected ? QColor(255, 255, 128) : QColor(218, 218, 218));
            item->setForeground(Qt::gray);
        } else {
            item->setBackground(selected ? QColor(Qt::yellow) : QColor(Qt::white));
            item->setForeground(Qt::black);
        }
    }
}

// A press sets anchor_, moves extend current_, and the release switches the range. Answering true
// keeps the event from the table's own handling.
bool TfrmCalander::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Calander && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Left and right are steps of one cell, so they run on across weeks: from cell 14 left
        // goes to 13, the last column of the row above.
        const int move = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : key == Qt::Key_Up ? -7 : key == Qt::Key_Down ? 7 : 0;
        if (move && DayOf(keyCell_ + move)) {
            keyCell_ += move;
            Calander->setCurrentCell(keyCell_ / 7, keyCell_ % 7);
            return true;
        }
        if (key == Qt::Key_Space) {
            ToggleDay(keyCell_);
            return true;
        }
        // An arrow that would leave the month is swallowed; otherwise the table would move its own
        // current cell away from keyCell_.
        return move != 0;
    }
    if (watched != Calander->viewport())
        return QDialog::eventFilter(watched, event);
    const auto cellAt = [this](const QPoint &pos) {
        const QModelIndex index = Calander->indexAt(pos);
        return index.isValid() ? index.column() + 7 * index.row() : -1;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(event);
        const int cell = cellAt(m->position().toPoint());
        if (cell < 0)
            return true;
        // A day's name switches its column on the press. No anchor is set, so the release that
        // follows does nothing.
        if (cell < 7) {
            ToggleWeekday(cell);
            return true;
        }
        anchor_ = current_ = cell;
        paintCells();
        return true;
    }
    case QEvent::MouseMove: {
        auto *m = static_cast<QMouseEvent *>(event);
        if (anchor_ < 0 || !(m->buttons() & Qt::LeftButton))
            return false;
        const int cell = cellAt(m->position().toPoint());
        // Over the day names or outside the cells the range keeps its last day cell; painting is
        // needed only when the cell changes.
        if (cell >= 7 && cell != current_) {
            current_ = cell;
            paintCells();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *m = static_cast<QMouseEvent *>(event);
        if (anchor_ < 0)
            return true;
        const int cell = cellAt(m->position().toPoint());
        if (cell >= 7)
            current_ = cell;
        const int a = anchor_, c = current_;
        // Cleared before the switch, because ToggleRange ends by painting the cells and would
        // still show the range as selected.
        anchor_ = current_ = -1;
        ToggleRange(a, c);
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void ShowNonWorkingDays(db::ConnectionPtr con)
{
    TfrmCalander form(std::move(con), QDate::currentDate(), ui::dialogOwner());
    form.adjustSize();
    CenterForm(&form);
    // The result is not looked at: each switch is already stored, and closing the window undoes
    // nothing.
    ui::prompter().runModal(form);
}

} // namespace zarn::ad
